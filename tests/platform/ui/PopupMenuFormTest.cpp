/*
 * Pins down a popup menu form that is built from a list of captions and gives the choice back as
 * text in its tag. Where a menu pops up, a scripted chooser is put in force first and given its
 * steps; the popup takes those steps instead of waiting for a user, and the test then reads the
 * result and the chooser's record. Other tests cover restoring changed items and a form kept in a
 * slot between calls.
 */
#include "platform/ui/PopupMenuForm.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

using namespace zav::ui;

namespace {

// Items 0, 2 and 4 can be chosen, 1 and 3 are separators; the tests below use these positions as
// bare numbers.
const QStringList kCaptions{"New", "-", "Edit", "-", "Send"};

TEST(PopupMenuForm, CaptionsBecomeNamedItemsAndDashesSeparators)
{
    PopupMenuForm form(QStringLiteral("frmTestPopup"), kCaptions);
    EXPECT_EQ(form.objectName(), QStringLiteral("frmTestPopup"));
    EXPECT_EQ(form.mnuMenu()->objectName(), QStringLiteral("mnuMenu"));
    ASSERT_EQ(form.itemCount(), 5);
    for (int i = 0; i < form.itemCount(); ++i) {
        EXPECT_EQ(form.mnushortcut(i)->objectName(), QStringLiteral("mnushortcut(%1)").arg(i));
        EXPECT_EQ(form.mnushortcut(i)->isSeparator(), kCaptions.at(i) == QLatin1String("-")) << i;
    }
    EXPECT_EQ(form.mnushortcut(2)->text(), QStringLiteral("Edit"));
    EXPECT_EQ(form.mnushortcut(5), nullptr);
    EXPECT_EQ(form.mnushortcut(-1), nullptr);
    EXPECT_TRUE(form.tag().isEmpty());
}

// What a scripted choice leaves in Tag: the index of an item that can be
// chosen, nothing for a dismissal or an item that cannot.
TEST(PopupMenuForm, ChoosingLeavesTheIndexInTagOnlyForAnItemThatCanBeChosen)
{
    struct Case
    {
        int choice;  // -1 dismisses
        int disabled;
        int hidden;
        const char* tag;
        // A dismissal leaves the tag empty too; only the plan error tells a refused step from it.
        bool refused;
    };
    const Case cases[] = {
        {0, -1, -1, "0", false}, {4, -1, -1, "4", false}, {-1, -1, -1, "", false},
        {2, 2, -1, "", true},    {4, -1, 4, "", true},    {1, -1, -1, "", true},  // a separator
        {7, -1, -1, "", true},   // an index the menu lacks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        PopupMenuForm form(QStringLiteral("frmTestPopup"), kCaptions);
        if (c.disabled >= 0)
            form.mnushortcut(c.disabled)->setEnabled(false);
        if (c.hidden >= 0)
            form.mnushortcut(c.hidden)->setVisible(false);
        // A new form's tag is already empty, so without an old value here the empty cases would
        // not show that popUp clears it.
        form.setTag(QStringLiteral("stale"));
        ScopedScriptedPopupChooser menu;
        if (c.choice >= 0)
            menu->queueChoice(c.choice);
        else
            menu->queueDismiss();
        EXPECT_EQ(form.popUp(QPoint(5, 7)), QLatin1String(c.tag));
        EXPECT_EQ(form.tag(), QLatin1String(c.tag));
        EXPECT_EQ(!menu->planErrors().isEmpty(), c.refused);
        ASSERT_EQ(menu->popups().size(), 1);
        EXPECT_EQ(menu->popups().at(0).menu, QStringLiteral("mnuMenu"));
        EXPECT_EQ(menu->popups().at(0).position, QPoint(5, 7));
        // The record lists disabled and hidden items as well: with item 4 hidden there are still
        // five.
        EXPECT_EQ(menu->popups().at(0).items.size(), 5);
    }
}

TEST(PopupMenuForm, RestoreShowsAndEnablesEveryItemAgain)
{
    PopupMenuForm form(QStringLiteral("frmTestPopup"), kCaptions);
    form.mnushortcut(0)->setEnabled(false);
    form.mnushortcut(4)->setVisible(false);
    form.restoreItems();
    for (int i = 0; i < form.itemCount(); ++i) {
        EXPECT_TRUE(form.mnushortcut(i)->isEnabled()) << i;
        EXPECT_TRUE(form.mnushortcut(i)->isVisible()) << i;
    }
}

TEST(PopupMenuForm, AKeptFormIsMadeOnceAndAgainAfterItWasDeleted)
{
    // QPointer turns null when the form is deleted, which is how the slot shows that a new one is
    // needed: made then goes from 1 to 2.
    static QPointer<PopupMenuForm> slot;
    int made = 0;
    const auto make = [&made] {
        ++made;
        return new PopupMenuForm(QStringLiteral("frmKeptPopup"), kCaptions);
    };
    PopupMenuForm& first = KeptPopupForm(slot, make);
    EXPECT_EQ(&KeptPopupForm(slot, make), &first);
    EXPECT_EQ(made, 1);
    delete &first;
    KeptPopupForm(slot, make);
    EXPECT_EQ(made, 2);
    delete slot.data();
}

TEST(PopupMenuForm, WithThePlanEmptyTheMenuIsDismissedAndTheChooserRanDry)
{
    PopupMenuForm form(QStringLiteral("frmTestPopup"), kCaptions);
    ScopedScriptedPopupChooser menu;
    EXPECT_EQ(form.popUp({}), QString());
    EXPECT_TRUE(menu->ranDry());
    // No step is left over, yet running dry is enough for the plan not to count as used exactly.
    EXPECT_FALSE(menu->planUsedExactly());
}

TEST(PopupMenuForm, AStepOnAnItemWithASubMenuOpensIt)
{
    PopupMenuForm form(QStringLiteral("frmTestPopup"), kCaptions);
    auto* sub = new QMenu(form.mnuMenu());
    sub->setObjectName(QStringLiteral("mnuSub"));
    QAction* inner = sub->addAction(QStringLiteral("Inner"));
    form.mnushortcut(0)->setMenu(sub);
    ScopedScriptedPopupChooser menu;
    // The first 0 is item 0 of mnuMenu, which opens mnuSub; the second 0 is Inner, the first entry
    // there.
    menu->queueChoice(0).queueChoice(0);
    EXPECT_EQ(popupChooser().choose(*form.mnuMenu(), {}), inner);
    ASSERT_EQ(menu->popups().size(), 2);
    EXPECT_EQ(menu->popups().at(1).menu, QStringLiteral("mnuSub"));
    EXPECT_TRUE(menu->planUsedExactly());
}

}  // namespace
