/*
 * Tests the popup menu of an actions grid, whose items live on one shared form and are
 * re-captioned, hidden or disabled for each call. A scripted chooser stands in for the user in
 * most tests: choices are queued first, each popup takes the next one, and the popups it saw are
 * checked afterwards. The last test opens the real menu instead. Because the form is shared, the
 * tests also check that its items and tag are restored.
 */
#include "actionservice/frmZAVPopupActions.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zav::frmZAVPopupActions;
using zav::PopupActionsItems;
using zav::PopUpActionsMenu;
using zav::ui::ScopedScriptedPopupChooser;

// Writes each item as its caption plus its state, for example "Edit Corrective Action off" when
// disabled. Hidden wins over disabled, so an item that is both reads " hidden".
QStringList offered(const zav::ui::ScriptedPopupChooser::Popup& popup)
{
    QStringList out;
    for (const auto& item : popup.items)
        out << item.caption + (item.visible ? (item.enabled ? QString() : QStringLiteral(" off")) : QStringLiteral(" hidden"));
    return out;
}

// The position in this list is the index a choice returns, so the separators at 1 and 3 count and
// the commands are 0, 2 and 4.
const QStringList kStandard{"New Corrective Action", "-", "Edit Corrective Action", "-", "Send All Actions"};

TEST(PopupActions, TheFormHoldsTheFiveItemsAndAnEmptyTag)
{
    frmZAVPopupActions& form = frmZAVPopupActions::instance();
    EXPECT_EQ(&form, &frmZAVPopupActions::instance());
    EXPECT_EQ(form.objectName(), QStringLiteral("frmZAVPopupActions"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.mnuMenu()->objectName(), QStringLiteral("mnuMenu"));
    ASSERT_EQ(form.mnuMenu()->actions().size(), frmZAVPopupActions::kItemCount);
    for (int i = 0; i < frmZAVPopupActions::kItemCount; ++i) {
        EXPECT_EQ(form.mnushortcut(i)->objectName(), QStringLiteral("mnushortcut(%1)").arg(i));
        EXPECT_EQ(form.mnushortcut(i), form.mnuMenu()->actions().at(i));
    }
    EXPECT_EQ(form.mnushortcut(5), nullptr);
    EXPECT_EQ(form.tag(), QString());
}

TEST(PopupActions, TheChosenIndexComesBackAndTheItemsAreRestored)
{
    ScopedScriptedPopupChooser menu;
    menu->queueChoice(0).queueChoice(2).queueChoice(4).queueDismiss();
    const QPoint at(40, 50);
    EXPECT_EQ(PopUpActionsMenu(at), 0);
    EXPECT_EQ(PopUpActionsMenu(at), 2);
    EXPECT_EQ(PopUpActionsMenu(at), 4);
    EXPECT_EQ(PopUpActionsMenu(at), -1);
    ASSERT_TRUE(menu->planUsedExactly());
    EXPECT_EQ(menu->popups().front().position, at);
    for (const auto& popup : menu->popups())
        EXPECT_EQ(offered(popup), kStandard);
    EXPECT_EQ(frmZAVPopupActions::instance().tag(), QString());
}

// Another register's actions grid re-captions its items and has no mailer.
TEST(PopupActions, AnotherGridsCaptionsLastOnlyWhileItsMenuIsOpen)
{
    ScopedScriptedPopupChooser menu;
    // One choice per popup, in call order: 2 is accepted, 4 is hidden, 2 is disabled, 1 is a
    // separator and 0 is accepted. The three rejected ones return -1 and are the three plan errors
    // counted below.
    menu->queueChoice(2).queueChoice(4).queueChoice(2).queueChoice(1).queueChoice(0);
    PopupActionsItems review;
    review.newCaption = QStringLiteral("New Review Action");
    review.editCaption = QStringLiteral("Edit Review Action");
    // Hides the separator in front of the send item as well, so the menu does not end in a line.
    review.showSend = false;
    EXPECT_EQ(PopUpActionsMenu({}, review), 2);
    EXPECT_EQ(PopUpActionsMenu({}, review), -1) << "a hidden item cannot be chosen";

    PopupActionsItems empty;
    empty.canEdit = empty.canSend = false;
    EXPECT_EQ(PopUpActionsMenu({}, empty), -1) << "a disabled item cannot be chosen";
    EXPECT_EQ(PopUpActionsMenu({}, empty), -1) << "nor a separator";
    EXPECT_EQ(PopUpActionsMenu({}, empty), 0);

    ASSERT_EQ(menu->popups().size(), 5);
    EXPECT_EQ(offered(menu->popups().at(0)),
              (QStringList{"New Review Action", "-", "Edit Review Action", "- hidden", "Send All Actions hidden"}));
    EXPECT_EQ(offered(menu->popups().at(2)), (QStringList{"New Corrective Action", "-", "Edit Corrective Action off",
                                                          "-", "Send All Actions off"}));
    EXPECT_EQ(menu->planErrors().size(), 3);
    EXPECT_FALSE(menu->ranDry());

    frmZAVPopupActions& form = frmZAVPopupActions::instance();
    for (int i = 0; i < frmZAVPopupActions::kItemCount; ++i) {
        EXPECT_EQ(form.mnushortcut(i)->isSeparator() ? QStringLiteral("-") : form.mnushortcut(i)->text(), kStandard[i]);
        EXPECT_TRUE(form.mnushortcut(i)->isEnabled());
        EXPECT_TRUE(form.mnushortcut(i)->isVisible());
    }
}

TEST(PopupActions, AnEmptyPlanDismissesTheMenu)
{
    ScopedScriptedPopupChooser menu;
    // With nothing queued the popup counts as dismissed, which popUp reports as an empty text.
    EXPECT_EQ(frmZAVPopupActions::instance().popUp({}), QString());
    EXPECT_TRUE(menu->ranDry());
    EXPECT_FALSE(menu->planUsedExactly());
}

// The real chooser: the menu pops up and an item is picked with the keyboard.
TEST(PopupActions, TheRealMenuLeavesTheChosenIndexInTag)
{
    frmZAVPopupActions& form = frmZAVPopupActions::instance();
    form.restoreItems();
    form.mnushortcut(0)->setEnabled(false);
    bool shown = false;
    // Queued before popUp, which returns only once the menu has closed; the timer fires while the
    // menu is open and picks the item from inside.
    QTimer::singleShot(0, [&] {
        QMenu* open = form.mnuMenu();
        shown = open->isVisible();
        open->setActiveAction(form.mnushortcut(4));
        QTest::keyClick(open, Qt::Key_Return);
    });
    EXPECT_EQ(form.popUp(QPoint(10, 10)), QStringLiteral("4"));
    EXPECT_TRUE(shown);
    // popUp itself leaves the choice in the tag until restoreItems clears it, whereas after
    // PopUpActionsMenu the tag is already empty.
    EXPECT_EQ(form.tag(), QStringLiteral("4"));
    form.restoreItems();
    EXPECT_EQ(form.tag(), QString());
    EXPECT_TRUE(form.mnushortcut(0)->isEnabled());
}

}  // namespace
