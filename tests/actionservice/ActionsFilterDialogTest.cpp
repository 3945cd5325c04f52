/*
 * Drives the actions filter dialog through its real widgets, found by object name, and compares
 * what they show with the global filter records and the remembered settings. SetUp seeds lookup
 * rows and puts the shared records into a known state; open() then shows a dialog in corrective or
 * review mode and notes it in dialog_, where the widget helpers search, so open() has to come
 * before them. A record flows into the inputs on opening and back on Run, which also passes the
 * location and job number on to other filters. Reset changes the inputs alone, and closing the
 * window stores nothing.
 */
#include "ActionsFixture.h"
#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVFilterActions.h"
#include "core/ConfigStores.h"
#include "equipment/IMTEFilter.h"
#include "improvements/SIRFilter.h"
#include "lists/ConfigState.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Twips.h"
#include "support/ComboDriver.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include "platform/ui/DateEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace zav;
using namespace actionstest;

namespace {

// Every field of a record in one text, to see that nothing moved.
QString dump(const ActionsFilter& r)
{
    // The order is fixed and an empty field still takes up its place between the bars, so two
    // dumps match only when the same values sit in the same fields.
    QStringList parts{r.ActionTitle,
                      r.ActionType,
                      r.PrioritySet,
                      r.Reference,
                      QString::number(r.LocationID),
                      QString::number(r.DepartmentID),
                      QString::number(r.ParentID),
                      r.ProjectNo,
                      r.ProjectName,
                      r.AssignedTo,
                      r.ByDepartment};
    // An invalid date gives empty text but still adds a part, so the fields after it keep their
    // positions.
    for (const QDate& d : {r.RaisedFrom, r.RaisedTo, r.ActionByFrom, r.ActionByTo, r.ClosedFrom, r.ClosedTo})
        parts << d.toString(Qt::ISODate);
    parts << QString::number(r.OutstandingOnly) + QString::number(r.ShowOverdue) + QString::number(r.IncludeClosed);
    QString flags;
    // The whole array is walked, including flags such as 16 and 20 that boxes() doesn't cover, so
    // a change to one of those shows up in a comparison too.
    for (bool f : r.Flags)
        flags += f ? QLatin1Char('1') : QLatin1Char('0');
    return parts.join(QLatin1Char('|')) + QLatin1Char('|') + flags;
}

class ActionsFilterDialogTest : public ActionsTest
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be tested here before rows are inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each lookup table gets an active and an inactive row; the inactive one must never be
        // offered. Albany has a higher ID than Perth (3 against 2) but is expected ahead of it,
        // which shows that the list is ordered by name.
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 3}, {"Location", "Albany"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 4}, {"Location", "Closed Site"}, {"Active", 0}});
        insert(QStringLiteral("tblZAV_OfficeDepartments"), {{"DepartmentID", 2}, {"DepartmentName", "Audit"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_OfficeDepartments"), {{"DepartmentID", 3}, {"DepartmentName", "Old"}, {"Active", 0}});
        // ArisingFrom decides the mode that offers a type: the row with 1 is expected in review
        // mode only, the row with 3 in corrective mode only. The inactive row with 2 appears in
        // neither.
        insert(QStringLiteral("tblZAV_ActionsType"),
               {{"ActionTypeID", 2}, {"ActionType", "Review only"}, {"ArisingFrom", 1}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ActionsType"),
               {{"ActionTypeID", 3}, {"ActionType", "Safety walk"}, {"ArisingFrom", 3}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ActionsType"),
               {{"ActionTypeID", 4}, {"ActionType", "Retired"}, {"ArisingFrom", 2}, {"Active", 0}});
        // The records are globals and outlive a test, so what an earlier test stored has to be
        // wiped before the next one opens a dialog.
        for (ActionsFilter* f : {&gCorrectiveActionsFilter, &gReviewActionsFilter, &gSIRActionsFilter,
                                       &gHSEActionsFilter, &gRiskActionsFilter})
            *f = ActionsFilter();
        gSIRFilter = {};
        gIMTEFilter = {};
        // Values that no test types into the dialog, so that a Run which wrongly overwrote the
        // location here would be noticed.
        gIMTEFilter.Location = QStringLiteral("Store 7");
        gIMTEFilter.Project = QStringLiteral("IMTE-1");
        // The two records the dialog edits start from their reset defaults instead of blank ones.
        // That is why a corrective dialog opens with boxes 12, 13 and 14 ticked and the priorities
        // set.
        ResetCorrectiveActionsFilter();
        ResetReviewActionsFilter();
    }

    void TearDown() override
    {
        // The help test installs a handler that refers to a list on its own stack, so the handler
        // must not stay in place for later tests.
        SetHelpContextHandler({});
        ActionsTest::TearDown();
    }

    // The caller owns the dialog, and dialog_ merely points at the one opened last. A second
    // open() moves the helpers to the new dialog even while the earlier one is still alive.
    std::unique_ptr<frmZAVFilterActions> open(bool review)
    {
        auto dialog = std::make_unique<frmZAVFilterActions>(review);
        dialog->show();
        // Simulated mouse and key events and the isVisible() checks need a window that is really
        // on the screen, so nothing goes on until it is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog_ = dialog.get();
        return dialog;
    }

    // EXPECT is used because ASSERT can't be used in a function that returns a value. A wrong name
    // is therefore reported by name, and the caller still receives null.
    template <typename T>
    T* child(const QString& name) const
    {
        T* widget = dialog_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QCheckBox* box(int i) const { return child<QCheckBox>(QStringLiteral("chkFilter(%1)").arg(i)); }
    QCheckBox* check(const QString& name) const { return child<QCheckBox>(name); }
    QCheckBox* check(const char* name) const { return check(QString::fromLatin1(name)); }
    QCheckBox* priority(int i) const { return check(QStringLiteral("chkActionPriority(%1)").arg(i)); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(QString::fromLatin1(name)); }
    ui::DataCombo* list(const char* name) const { return child<ui::DataCombo>(QString::fromLatin1(name)); }
    ui::DatePicker* picker(const char* name) const { return child<ui::DatePicker>(QString::fromLatin1(name)); }

    // Inputs on another page are hidden until that page is current, so a test selects the page
    // before it types or clicks there.
    void page(int index) const { child<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(index); }
    void click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    void click(const char* button) const { click(child<QPushButton>(QString::fromLatin1(button))); }

    // The names a list offers, in order.
    static QStringList names(const ui::DataCombo* combo) { return zavtest::ComboNames(combo); }
    static void pick(ui::DataCombo* combo, int row) { zavtest::PickComboRow(combo, row); }

    // Reads boxes 0 to 15 as one value. Flags from 16 up are checked in the record itself.
    std::array<bool, 16> boxes() const
    {
        std::array<bool, 16> out{};
        for (int i = 0; i < 16; ++i)
            out[size_t(i)] = box(i)->isChecked();
        return out;
    }

    // Builds the full pattern from the ticked indices, so comparing it with boxes() also proves
    // that the remaining boxes are clear: only({12, 13, 14}) expects thirteen unticked ones.
    // Indices must stay below 16.
    static std::array<bool, 16> only(std::initializer_list<int> on)
    {
        std::array<bool, 16> out{};
        for (int i : on)
            out[size_t(i)] = true;
        return out;
    }

    // Not owned, and valid only while the dialog returned by the latest open() lives.
    frmZAVFilterActions* dialog_ = nullptr;
};

TEST_P(ActionsFilterDialogTest, EachModeOffersItsTypesAndShowsItsModuleBoxes)
{
    struct Case
    {
        bool review;
        const char* caption;
        QStringList types;
    };
    const Case cases[] = {
        {false, "ZAV - Corrective Actions Filter", {"", "Corrective", "Safety walk"}},
        {true, "ZAV - Review Actions Filter", {"", "Corrective", "Review only"}},
    };
    // The dialog is destroyed at the end of each pass, so the two modes are never open together.
    for (const Case& k : cases) {
        auto dialog = open(k.review);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(k.caption));
        EXPECT_EQ(names(list("sscboActionType")), k.types);
        // Row 0 is the blank choice, and the tests that pick by row count from it: Perth is row 3
        // here and Works is row 2 in the departments. Closed Site and Old are inactive and must be
        // absent.
        EXPECT_EQ(names(list("sscboLocation")), (QStringList{"", "Albany", "Head Office Location", "Perth"}));
        EXPECT_EQ(names(list("sscboDepartment")), (QStringList{"", "Audit", "Works"}));
        auto* tabs = child<QTabWidget>(QStringLiteral("SSTab1"));
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("By What"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("By Where"));
        EXPECT_EQ(tabs->tabText(2), QStringLiteral("By Status"));
        for (int i : {12, 13, 14})
            EXPECT_EQ(box(i)->isVisible(), !k.review) << i;
        EXPECT_EQ(box(12)->text(), QStringLiteral("NCR/Improvement Actions"));
        // Hidden in both modes, but flag 4 still travels with the record, so a stored value can be
        // in force without being seen until Reset clears it.
        EXPECT_FALSE(box(4)->isVisible());
        // The block of title, reference, type and priority: in the place of
        // the module boxes in review mode, below them otherwise.
        QLineEdit* title = edit("txtActionTitle");
        // The title's position is converted to page coordinates because its own y is relative to
        // its direct parent, which need not be the page.
        const int top = title->mapTo(tabs->widget(0), QPoint(0, 0)).y();
        const int moduleBottom = box(14)->geometry().bottom();
        // Hidden widgets keep their geometry, so box 12 can serve as the mark in review mode as
        // well: the block has to start above its lower edge there, and below box 14 in corrective
        // mode.
        if (k.review)
            EXPECT_LT(top, box(12)->geometry().bottom());
        else
            EXPECT_GT(top, moduleBottom);
        EXPECT_EQ(title->toolTip(), QStringLiteral("Like this text "));
        EXPECT_EQ(child<QLabel>(QStringLiteral("lblPriorityLevel"))->text(), QStringLiteral("Critical"));
        EXPECT_TRUE(dialog->width() >= dialog->minimumSizeHint().width() &&
                    dialog->height() >= dialog->minimumSizeHint().height())
            << "at least as large as its text needs";
        // text() returns the raw caption with its ampersand, so these lines also pin the keyboard
        // shortcuts, R for Run and S for Reset.
        EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdActionsRun"))->text(), QStringLiteral("&Run"));
        EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdActionsReset"))->text(), QStringLiteral("Re&set"));
    }
}

TEST_P(ActionsFilterDialogTest, TheDialogOpensShowingTheRecord)
{
    ActionsFilter& r = gCorrectiveActionsFilter;
    r.ActionTitle = QStringLiteral("pump");
    r.Reference = QStringLiteral("IR-5");
    r.ActionType = QStringLiteral("Safety walk");
    // Written out of order and without blanks on purpose: the digits alone decide, so boxes 1 and
    // 3 must open ticked and boxes 0 and 2 clear.
    r.PrioritySet = QStringLiteral("31");
    r.LocationID = 3;
    r.DepartmentID = 2;
    r.ProjectNo = QStringLiteral("J-100");
    r.ProjectName = QStringLiteral("Bridge");
    r.AssignedTo = QStringLiteral("Ann");
    r.ByDepartment = QStringLiteral("Perth office");
    r.RaisedFrom = QDate(2024, 2, 3);
    r.RaisedTo = QDate(2024, 3, 4);
    r.ActionByFrom = QDate(2024, 4, 5);
    r.ActionByTo = QDate(2024, 5, 6);
    r.ClosedFrom = QDate(2024, 6, 7);
    r.ClosedTo = QDate(2024, 7, 8);
    // Overdue together with closed actions and a ticked range is a state that clicking would not
    // allow. A record may still hold it, and opening must show it as it is.
    r.ShowOverdue = true;
    r.IncludeClosed = true;
    // Drops the default flags 12 to 14 so that just the ones listed below are set. Flag 5 stays
    // off although there is a title, which proves that opening takes the boxes from the record and
    // doesn't work them out from the inputs.
    r.Flags = {};
    for (int i : {0, 1, 3, 4, 7, 10, 12, 15})
        r.Flags[size_t(i)] = true;
    // Taken before the dialog opens, so a change made by opening would be caught as well as one
    // made by Run.
    const QString before = dump(r);

    auto dialog = open(false);
    EXPECT_EQ(edit("txtActionTitle")->text(), QStringLiteral("pump"));
    EXPECT_EQ(edit("txtReference")->text(), QStringLiteral("IR-5"));
    EXPECT_EQ(list("sscboActionType")->text(), QStringLiteral("Safety walk"));
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Albany"));
    EXPECT_EQ(list("sscboDepartment")->text(), QStringLiteral("Audit"));
    EXPECT_EQ(edit("txtProjectNo")->text(), QStringLiteral("J-100"));
    EXPECT_EQ(edit("txtActionProjectName")->text(), QStringLiteral("Bridge"));
    EXPECT_EQ(edit("txtActionAssignedTo")->text(), QStringLiteral("Ann"));
    EXPECT_EQ(edit("txtActionDepartment")->text(), QStringLiteral("Perth office"));
    EXPECT_EQ(picker("dtpActionRaisedFrom")->date(), QDate(2024, 2, 3));
    EXPECT_EQ(picker("dtpActionRaisedTo")->date(), QDate(2024, 3, 4));
    EXPECT_EQ(picker("dtpActionActionedFrom")->date(), QDate(2024, 4, 5));
    EXPECT_EQ(picker("dtpActionActionedTo")->date(), QDate(2024, 5, 6));
    EXPECT_EQ(picker("dtpActionClosedFrom")->date(), QDate(2024, 6, 7));
    EXPECT_EQ(picker("dtpActionClosedTo")->date(), QDate(2024, 7, 8));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(priority(i)->isChecked(), i == 1 || i == 3) << i;
    EXPECT_TRUE(check("chkShowOverdue")->isChecked()) << "loading applies no rule";
    EXPECT_TRUE(check("chkShowClosed")->isChecked());
    EXPECT_EQ(boxes(), only({0, 1, 3, 4, 7, 10, 12, 15}));

    // Run without a change stores the record as it came, but for the
    // priorities' form and the trimmed defaults.
    click("cmdActionsRun");
    EXPECT_FALSE(dialog->isVisible());
    // Run writes the ticked priorities in ascending order with a blank before each, so 31 would
    // come back as " 1 3". The old text is put back to leave this known difference out of the
    // comparison.
    r.PrioritySet = QStringLiteral("31");
    EXPECT_EQ(dump(r), before);
    // The location is remembered by name, not by ID: LocationID 3 is saved as Albany.
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral("Albany"));
    EXPECT_TRUE(prompt().boxes().isEmpty());
}

TEST_P(ActionsFilterDialogTest, ValuesMissingFromTheListsOpenBlank)
{
    ActionsFilter& r = gReviewActionsFilter;
    r.LocationID = 4;  // inactive
    r.DepartmentID = 9;  // gone
    r.ActionType = QStringLiteral("Safety walk");  // not a review type
    // An empty job number has the same effect on box 1 as a missing location has on box 0: the
    // stored flag is dropped on opening.
    r.ProjectNo.clear();
    for (int i : {0, 1, 10, 15})
        r.Flags[size_t(i)] = true;

    auto dialog = open(true);
    EXPECT_EQ(list("sscboLocation")->currentRow(), 0);
    EXPECT_EQ(list("sscboDepartment")->currentRow(), 0);
    EXPECT_EQ(list("sscboActionType")->currentRow(), 0);
    // Boxes 10 and 15 stay ticked although the type and the department opened blank, so the
    // clearing applies to location and job number and not to every list.
    EXPECT_EQ(boxes(), only({10, 15})) << "location and job boxes cleared, the others as stored";

    click("cmdActionsRun");
    // The blank rows are written back as 0 and empty text, so Run replaces the stale IDs in the
    // record.
    EXPECT_EQ(r.LocationID, 0);
    EXPECT_EQ(r.DepartmentID, 0);
    EXPECT_EQ(r.ActionType, QString());
    EXPECT_TRUE(r.Flags[10]);
    EXPECT_TRUE(r.Flags[15]);
    EXPECT_FALSE(r.Flags[0]);
}

TEST_P(ActionsFilterDialogTest, CriterionBoxesFollowTheirInputs)
{
    auto dialog = open(false);
    EXPECT_EQ(boxes(), only({12, 13, 14}));

    QLineEdit* title = edit("txtActionTitle");
    QTest::keyClicks(title, QStringLiteral("a"));
    EXPECT_TRUE(box(5)->isChecked());
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_FALSE(box(5)->isChecked());
    QTest::keyClick(title, Qt::Key_Space);
    EXPECT_TRUE(box(5)->isChecked()) << "a blank counts as text";

    QTest::keyClicks(edit("txtReference"), QStringLiteral("IR"));
    EXPECT_TRUE(box(3)->isChecked());

    pick(list("sscboActionType"), 2);
    EXPECT_EQ(list("sscboActionType")->text(), QStringLiteral("Safety walk"));
    EXPECT_TRUE(box(10)->isChecked());
    // Going back to the blank row takes the criterion away again, just as deleting the last
    // character of the title does.
    pick(list("sscboActionType"), 0);
    EXPECT_FALSE(box(10)->isChecked());

    page(1);
    pick(list("sscboLocation"), 3);
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Perth"));
    EXPECT_TRUE(box(0)->isChecked());
    pick(list("sscboDepartment"), 2);
    EXPECT_TRUE(box(15)->isChecked());
    QTest::keyClicks(edit("txtProjectNo"), QStringLiteral("J"));
    QTest::keyClicks(edit("txtActionProjectName"), QStringLiteral("B"));
    EXPECT_TRUE(box(1)->isChecked());
    EXPECT_TRUE(box(2)->isChecked());

    page(2);
    QTest::keyClicks(edit("txtActionAssignedTo"), QStringLiteral("Ann"));
    QTest::keyClicks(edit("txtActionDepartment"), QStringLiteral("W"));
    EXPECT_TRUE(box(6)->isChecked());
    EXPECT_TRUE(box(11)->isChecked());

    // Boxes are also the user's own to set.
    page(0);
    // Unticking a box by hand leaves its input alone, so a criterion can be switched off while its
    // text is kept. The link runs from input to box only.
    click(box(5));
    EXPECT_FALSE(box(5)->isChecked());
    EXPECT_EQ(title->text(), QStringLiteral(" "));
    // Box 5 was unticked by hand, 10 by the blank type, and 7, 8 and 9 belong to the date ranges,
    // which this test leaves alone.
    EXPECT_EQ(boxes(), only({0, 1, 2, 3, 6, 11, 12, 13, 14, 15}));
}

TEST_P(ActionsFilterDialogTest, OverdueExcludesClosedActionsAndTheDateRanges)
{
    auto dialog = open(false);
    page(2);
    click(box(7));
    click(box(8));
    click(check("chkShowClosed"));
    // The starting state is asserted because the next step is meant to clear these very boxes; had
    // they never been ticked, it would prove nothing.
    ASSERT_EQ(boxes(), only({7, 8, 12, 13, 14}));

    click(check("chkShowOverdue"));
    EXPECT_TRUE(check("chkShowOverdue")->isChecked());
    EXPECT_FALSE(check("chkShowClosed")->isChecked());
    // Overdue clears the ranges in boxes 7 and 8 but not the module boxes, which have nothing to
    // do with dates.
    EXPECT_EQ(boxes(), only({12, 13, 14}));

    click(check("chkShowClosed"));
    EXPECT_FALSE(check("chkShowOverdue")->isChecked()) << "closed against overdue";
    EXPECT_TRUE(check("chkShowClosed")->isChecked());

    click(check("chkShowOverdue"));
    // A raised date changed by the user ticks its range, which ends overdue.
    zav::ui::DateEdit* raised = picker("dtpActionRaisedFrom")->dateEdit();
    raised->setFocus();
    // The key steps the date as a user would, so the change goes through the same path as real
    // input.
    QTest::keyClick(raised, Qt::Key_Up);
    EXPECT_TRUE(box(7)->isChecked());
    EXPECT_FALSE(check("chkShowOverdue")->isChecked());

    // A closing date ticks its box and clears both status boxes; closed
    // actions are then included by hand.
    click(check("chkShowClosed"));
    // Ticking overdue once more clears box 7, which the raised date had just ticked, so the
    // closing date is tested with no other range in force.
    click(check("chkShowOverdue"));
    ASSERT_FALSE(box(7)->isChecked());
    click(check("chkShowClosed"));
    ASSERT_TRUE(check("chkShowClosed")->isChecked());
    zav::ui::DateEdit* closedTo = picker("dtpActionClosedTo")->dateEdit();
    closedTo->setFocus();
    QTest::keyClick(closedTo, Qt::Key_Up);
    EXPECT_TRUE(box(9)->isChecked());
    EXPECT_FALSE(check("chkShowClosed")->isChecked());
    EXPECT_FALSE(check("chkShowOverdue")->isChecked());
    // Including closed actions is at odds with overdue but not with a closing range, so box 9
    // survives.
    click(check("chkShowClosed"));
    EXPECT_TRUE(box(9)->isChecked());


    // A record may hold overdue with a range; any box changed then ends
    // overdue, and a box changed without a range keeps it.
    dialog.reset();
    // Set straight in the record, since clicking can't produce overdue together with a range.
    // Loading applies no rule, so the pair is still there when the dialog opens.
    gCorrectiveActionsFilter.ShowOverdue = true;
    gCorrectiveActionsFilter.Flags[9] = true;
    auto again = open(false);
    page(2);
    ASSERT_TRUE(check("chkShowOverdue")->isChecked());
    // Box 6 isn't a date box. Changing it still makes the dialog look at all the ranges, and the
    // ticked box 9 ends overdue.
    click(box(6));
    EXPECT_FALSE(check("chkShowOverdue")->isChecked());
    EXPECT_TRUE(box(9)->isChecked());
    // Destroying the dialog without Run leaves the record alone, so ShowOverdue is still true
    // there and only flag 9 has to be cleared for the opposite case.
    again.reset();
    gCorrectiveActionsFilter.Flags[9] = false;
    auto third = open(false);
    page(2);
    click(box(6));
    EXPECT_TRUE(check("chkShowOverdue")->isChecked());
}

TEST_P(ActionsFilterDialogTest, RunStoresTheInputsThePreferencesAndEveryFiltersDefaults)
{
    struct Case
    {
        bool review;
        ActionsFilter* edited;
        ActionsFilter* other;
    };
    const Case cases[] = {{false, &gCorrectiveActionsFilter, &gReviewActionsFilter},
                          {true, &gReviewActionsFilter, &gCorrectiveActionsFilter}};
    for (const Case& k : cases) {
        // None of these values is changed through the dialog in this test, so they must come out
        // of Run as they went in. This catches a Run that builds a fresh record instead of
        // updating the old one.
        k.edited->OutstandingOnly = true;
        k.edited->Flags[16] = true;
        k.edited->Flags[20] = true;
        k.edited->ParentID = 12;
        k.other->ActionTitle = QStringLiteral("other");
        // What the other record should hold: its own values with the new
        // location and job number.
        ActionsFilter otherExpected = *k.other;
        otherExpected.LocationID = 2;
        otherExpected.ProjectNo = QStringLiteral("J-7");

        auto dialog = open(k.review);
        QTest::keyClicks(edit("txtActionTitle"), QStringLiteral("O'Brien 50%"));
        pick(list("sscboActionType"), 1);
        // All four priorities are ticked after a reset, so these clicks untick 0 and 1 and leave 2
        // and 3, stored as " 2 3".
        for (int i : {0, 1})
            click(priority(i));
        page(1);
        pick(list("sscboLocation"), 3);  // Perth
        pick(list("sscboDepartment"), 1);  // Audit
        QLineEdit* projectNo = edit("txtProjectNo");
        QTest::keyClick(projectNo, Qt::Key_A, Qt::ControlModifier);  // typed over what it shows
        QTest::keyClicks(projectNo, QStringLiteral("  J-7 "));
        page(2);
        zav::ui::DateEdit* from = picker("dtpActionActionedFrom")->dateEdit();
        // A date set by code counts as a change too and ticks box 8. The other end of the range
        // keeps its default, today.
        from->setDate(QDate(2025, 1, 1));
        click(check("chkShowClosed"));
        click("cmdActionsRun");

        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        const ActionsFilter& r = *k.edited;
        EXPECT_EQ(r.ActionTitle, QStringLiteral("O'Brien 50%"));
        EXPECT_EQ(r.ActionType, QStringLiteral("Corrective"));
        EXPECT_EQ(r.PrioritySet, QStringLiteral(" 2 3"));
        EXPECT_EQ(r.LocationID, 2);
        EXPECT_EQ(r.DepartmentID, 2);
        EXPECT_EQ(r.ProjectNo, QStringLiteral("J-7")) << "trimmed by the defaults";
        EXPECT_EQ(r.ActionByFrom, QDate(2025, 1, 1));
        EXPECT_EQ(r.ActionByTo, zav::sys::today());
        EXPECT_EQ(r.ClosedTo, QDate(2029, 1, 1));
        EXPECT_TRUE(r.IncludeClosed);
        EXPECT_FALSE(r.ShowOverdue);
        // These flags were not clicked. Each follows from an input: 8 from the date, 5 from the
        // title, 10 from the type and 0 from the location.
        EXPECT_EQ(r.Flags[8], true);
        EXPECT_EQ(r.Flags[5], true);
        EXPECT_EQ(r.Flags[10], true);
        EXPECT_EQ(r.Flags[0], true);
        EXPECT_EQ(r.Flags[12], !k.review);
        EXPECT_TRUE(r.OutstandingOnly);
        EXPECT_TRUE(r.Flags[16]);
        EXPECT_TRUE(r.Flags[20]);
        EXPECT_EQ(r.ParentID, 12);

        EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral("Perth"));
        EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral("J-7"));
        // The other register filters take the location and the job number
        // and keep everything else.
        for (const ActionsFilter* f : {&gSIRActionsFilter, &gHSEActionsFilter, &gRiskActionsFilter, k.other}) {
            EXPECT_EQ(f->LocationID, 2);
            EXPECT_EQ(f->ProjectNo, QStringLiteral("J-7"));
        }
        EXPECT_EQ(gSIRFilter.LocationID, 2);
        EXPECT_EQ(gSIRFilter.ProjectNo, QStringLiteral("J-7"));
        EXPECT_EQ(gIMTEFilter.Location, QStringLiteral("Store 7"));
        // The dump covers the fields not named above, so it proves that the filter of the other
        // mode took nothing but the location and the job number.
        EXPECT_EQ(dump(*k.other), dump(otherExpected));
        // The roles swap in the second pass, so both records go back to their defaults first.
        ResetCorrectiveActionsFilter();
        ResetReviewActionsFilter();
    }
}

TEST_P(ActionsFilterDialogTest, ResetSetsTheInputsOnlyAndTheCloseBoxStoresNothing)
{
    // The value comes first and the setting's name second. The blanks and the small letter are
    // deliberate: the location must still be matched to Perth.
    SaveRegSetting(QStringLiteral(" perth "), QStringLiteral("Location"));
    SaveRegSetting(QStringLiteral(" J-9 "), QStringLiteral("ProjectNo"));
    for (bool review : {false, true}) {
        ActionsFilter& r = review ? gReviewActionsFilter : gCorrectiveActionsFilter;
        r.ActionTitle = QStringLiteral("pump");
        r.ActionType = QStringLiteral("Corrective");
        r.DepartmentID = 1;
        // Albany, not the remembered Perth, so the row shown after Reset can only have come from
        // the setting.
        r.LocationID = 3;
        r.ShowOverdue = true;
        r.PrioritySet = QStringLiteral("2");
        r.RaisedFrom = QDate(2024, 1, 1);
        r.Flags[4] = true;
        r.Flags[7] = true;
        const QString before = dump(r);
        const QString othersBefore = dump(gSIRActionsFilter);

        auto dialog = open(review);
        click("cmdActionsReset");
        EXPECT_EQ(edit("txtActionTitle")->text(), QString());
        EXPECT_EQ(list("sscboActionType")->currentRow(), 0);
        EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Perth")) << "the row of the remembered name";
        EXPECT_EQ(list("sscboLocation")->currentId(), 2);
        EXPECT_EQ(list("sscboDepartment")->currentRow(), 0);
        // The job number is shown with its blanks, unlike the location, which is matched to a list
        // row. Trimming happens when Run stores the defaults.
        EXPECT_EQ(edit("txtProjectNo")->text(), QStringLiteral(" J-9 "));
        EXPECT_EQ(picker("dtpActionRaisedFrom")->date(), QDate(1930, 1, 1));
        EXPECT_EQ(picker("dtpActionRaisedTo")->date(), zav::sys::today());
        EXPECT_EQ(picker("dtpActionClosedTo")->date(), QDate(2029, 1, 1));
        EXPECT_FALSE(check("chkShowOverdue")->isChecked());
        EXPECT_FALSE(check("chkShowClosed")->isChecked());
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(priority(i)->isChecked());
        // Reset changes nearly all the inputs, yet box 0 stays clear although Perth is now
        // selected, because the criterion boxes don't follow these changes.
        EXPECT_EQ(boxes(), review ? only({}) : only({12, 13, 14})) << "no rule answers a reset";
        EXPECT_EQ(dump(r), before) << "nothing is stored until Run";

        dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        // Closing the window counts as a rejection, which lets a caller tell it from Run, where
        // the result is Accepted.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(dump(r), before);
        EXPECT_EQ(dump(gSIRActionsFilter), othersBefore);
        // The remembered texts keep their blanks and letter case: neither Reset nor closing writes
        // a tidied form back.
        EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral(" perth "));
        EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral(" J-9 "));
    }
}

TEST_P(ActionsFilterDialogTest, ResetThenRunStoresTheRememberedLocationsId)
{
    SaveRegSetting(QStringLiteral("Albany"), QStringLiteral("Location"));
    gCorrectiveActionsFilter.Flags[4] = true;
    auto dialog = open(false);
    click("cmdActionsReset");
    click("cmdActionsRun");
    const ActionsFilter& r = gCorrectiveActionsFilter;
    EXPECT_EQ(r.LocationID, 3);
    EXPECT_FALSE(r.Flags[0]) << "the location shows, no criterion applies";
    EXPECT_FALSE(r.Flags[4]) << "Reset clears the hidden switch";
    EXPECT_EQ(r.PrioritySet, QStringLiteral(" 0 1 2 3"));
    // The ID is passed on even though box 0 is clear: the shared location follows the list, not
    // the criterion.
    EXPECT_EQ(gHSEActionsFilter.LocationID, 3);

    // A remembered location that is gone selects the blank row.
    SaveRegSetting(QStringLiteral("Nowhere"), QStringLiteral("Location"));
    // The first dialog is merely hidden by its Run, but the helpers now act on this new one.
    auto again = open(false);
    click("cmdActionsReset");
    EXPECT_EQ(list("sscboLocation")->currentRow(), 0);
    click("cmdActionsRun");
    EXPECT_EQ(gCorrectiveActionsFilter.LocationID, 0);
    EXPECT_EQ(gHSEActionsFilter.LocationID, 0);
    // Running with the blank row selected overwrites the remembered name, so Nowhere isn't looked
    // up again next time.
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QString());
}

TEST_P(ActionsFilterDialogTest, ThePriorityLabelNamesTheBoxUnderTheMouse)
{
    auto dialog = open(false);
    auto* label = child<QLabel>(QStringLiteral("lblPriorityLevel"));
    const char* const names[] = {"Low", "Medium", "High", "Critical"};
    // The label opens on Critical, so box 3 comes last. In this order every step has to change the
    // text, and none can pass on what was already there.
    for (int i : {1, 0, 2, 3}) {
        QCheckBox* hovered = priority(i);
        QTest::mouseMove(hovered, hovered->rect().center());
        EXPECT_EQ(label->text(), QString::fromLatin1(names[i]));
        // The label moves as well as changing its text: its centre has to line up with the centre
        // of the box under the mouse.
        EXPECT_EQ(label->x() + label->width() / 2, hovered->x() + hovered->width() / 2) << i;
    }
}

TEST_P(ActionsFilterDialogTest, HelpOpensItsTopicInBothModes)
{
    QList<int> topics;
    // The list is captured by reference, so the handler is good only while this test runs;
    // TearDown removes it.
    SetHelpContextHandler([&topics](int id) { topics << id; });
    for (bool review : {false, true}) {
        auto dialog = open(review);
        EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdHelp"))->toolTip(), QStringLiteral("Help on NRV setup "));
        click("cmdHelp");
    }
    EXPECT_EQ(topics, (QList<int>{890, 890}));
}

TEST_P(ActionsFilterDialogTest, ShownModallyForTheTagsMode)
{
    struct Case
    {
        const char* tag;
        bool review;
    };
    // Only the exact word selects review mode: a small first letter or a trailing blank falls back
    // to the corrective filter.
    const Case cases[] = {{"Meeting", true}, {"meeting", false}, {"", false}, {"Meeting ", false}, {"Risk", false}};
    for (const Case& k : cases)
        EXPECT_EQ(IsReviewActionsFilterTag(QString::fromLatin1(k.tag)), k.review) << k.tag;

    QString caption;
    // The call below blocks in its own event loop until the dialog closes, so the work is queued
    // beforehand and runs once that loop is going.
    QTimer::singleShot(0, [&caption] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The dialog is created inside ShowActionsFilter and never reaches dialog_, so it is
            // looked up by object name among the top-level windows.
            if (w->objectName() == QLatin1String("frmZAVFilterActions") && w->isVisible()) {
                caption = w->windowTitle();
                QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtActionTitle")), QStringLiteral("modal"));
                // This click closes the dialog and so ends the modal loop; without it the call
                // below would not return.
                w->findChild<QPushButton*>(QStringLiteral("cmdActionsRun"))->click();
            }
        }
    });
    ShowActionsFilter(nullptr, IsReviewActionsFilterTag(QStringLiteral("Meeting")));
    EXPECT_EQ(caption, QStringLiteral("ZAV - Review Actions Filter"));
    EXPECT_EQ(gReviewActionsFilter.ActionTitle, QStringLiteral("modal"));
    // The typed title ticked box 5 in the modal dialog as well, and Run stored it in the review
    // record alone.
    EXPECT_TRUE(gReviewActionsFilter.Flags[5]);
    EXPECT_EQ(gCorrectiveActionsFilter.ActionTitle, QString());
}

// A TEST_P suite runs nothing until it is instantiated, so without this line none of the tests
// above would be executed.
ZAV_INSTANTIATE_DB_TEST(ActionsFilterDialogTest);

}  // namespace
