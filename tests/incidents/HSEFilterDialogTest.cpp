// The incident filter: its rules tested bare, and the dialog driven through
// its named controls on both engines (opening, the boxes following the
// inputs, the system's lists, Reset, Run and the close box).
#include "IncidentsFixture.h"

#include "actionservice/ActionsFilter.h"
#include "core/ConfigStores.h"
#include "incidents/HSEFilter.h"
#include "incidents/HSEFilterInputs.h"
#include "incidents/IncidentReferenceLists.h"
#include "incidents/frmZAVFilterHSE.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "support/ComboDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace zav;
using namespace incidentstest;

namespace {

using Boxes = std::array<bool, kHSECriterionBoxes>;

// Builds a set of boxes with just the listed ones ticked: only({0, 16}) sets entries 0 and 16. The
// braces on out matter, as a plain std::array of bool would start with undefined values. The index
// is not checked, so it must stay below kHSECriterionBoxes.
Boxes only(std::initializer_list<int> on)
{
    Boxes out{};
    for (int b : on)
        out[size_t(b)] = true;
    return out;
}

// --- the rules ---------------------------------------------------------------------

TEST(HSEFilterInputsTest, StoringWritesTheEncodingsTheLoaderReads)
{
    // The job number and the date given here come out again below, as ProjectNo with its blanks
    // kept and as OccurredTo. The target date's upper end is not passed in; the reset sets it to 1
    // January 2029.
    HSEFilterInputs in = ResetHSEFilterInputs(QStringLiteral(" Perth "), QStringLiteral(" J-1 "), QDate(2026, 5, 4));
    in.SystemName = QStringLiteral(" Safety ");
    in.SystemID = 2;
    in.Severities = {3, 5};
    in.DocumentID = 11;
    // The array counts from 0 but the stored text from 1: entries 0 and 2 are written as " 1 3".
    in.Status = {true, false, true, false, false, false, false};
    in.Level = {};
    in.Boxes = only({0, 16});
    HSEFilter r;
    // Set beforehand as a marker. The record has more switches than the dialog has boxes, so
    // storing must copy the boxes one by one and leave the rest of the array as it was.
    r.CriterionOn[19] = true;
    StoreHSEFilter(in, false, r);
    EXPECT_EQ(r.SystemName, QStringLiteral("Safety"));
    // Each id stands between semicolons, so a search for ";3;" can't match 13. With no severity
    // chosen the text is a single ";" and not empty, as the second store shows.
    EXPECT_EQ(r.Severities, QStringLiteral(";3;5;"));
    EXPECT_EQ(r.Statuses, QStringLiteral(" 1 3"));
    EXPECT_EQ(r.RiskLevels, QString());
    EXPECT_EQ(r.QADocID, 11);
    EXPECT_EQ(r.ProjectNo, QStringLiteral(" J-1 "));
    EXPECT_EQ(r.OccurredTo.date(), QDate(2026, 5, 4));
    EXPECT_EQ(r.TargetTo.date(), QDate(2029, 1, 1));
    EXPECT_TRUE(r.CriterionOn[0] && r.CriterionOn[16] && !r.CriterionOn[1]);
    EXPECT_TRUE(r.CriterionOn[19]) << "switches 18-20 are never written";
    in.Severities.clear();
    // The flag marks the document as a vault one, and the sign of the id carries that in the
    // record: 11 is stored as 11 without the flag and as -11 with it. Reading back drops the sign,
    // so DocumentID alone no longer tells which kind it was.
    StoreHSEFilter(in, true, r);
    EXPECT_EQ(r.Severities, QStringLiteral(";"));
    EXPECT_EQ(r.QADocID, -11) << "a vault document";

    // And back: the record opens as stored, the vault id positive.
    r.CriterionOn[HSEFilter::kClosed] = true;
    // Overdue and the closed-date switch contradict each other. With both in the record, closed
    // wins and Overdue is read as false.
    r.OverdueOnly = true;
    // Written without the blanks that storing puts in. Each digit counts by itself, so "12" means
    // statuses 1 and 2, not a twelfth one.
    r.Statuses = QStringLiteral("12");
    const HSEFilterInputs back = HSEFilterInputsFrom(r);
    EXPECT_EQ(back.DocumentID, 11);
    EXPECT_TRUE(back.Status[6]) << "the closed-date criterion shows Closed";
    EXPECT_FALSE(back.Overdue);
    EXPECT_TRUE(back.Status[0] && back.Status[1] && !back.Status[2]);
}

// Each case changes fresh inputs as the dialog would, calls one Follow function and checks the
// outcome with its own predicate. The first field is printed when a case fails.
TEST(HSEFilterInputsTest, TheBoxesFollowTheInputs)
{
    struct Case
    {
        const char* what;
        std::function<void(HSEFilterInputs&)> change;
        std::function<bool(const HSEFilterInputs&)> expected;
    };
    // A filled-in start, so that clearing can be seen: box 1 is the system, 2 the type, 16 the
    // severities and 14 the closed date, and Status[6] is Closed. A case that expects something to
    // be switched on has to switch it off first.
    const auto base = [] {
        HSEFilterInputs in;
        in.SystemName = QStringLiteral("Safety");
        in.Boxes = only({1, 2, 14, 16});
        in.Status.fill(true);
        return in;
    };
    const QList<Case> cases = {
        {"text on", [](HSEFilterInputs& in) { FollowHSEText(in, 5, QStringLiteral("x")); }, [](const HSEFilterInputs& in) { return in.Boxes[5]; }},
        {"text off", [](HSEFilterInputs& in) { FollowHSEText(in, 2, QString()); }, [](const HSEFilterInputs& in) { return !in.Boxes[2]; }},
        {"blank system clears 1, 2 and 16",
         [](HSEFilterInputs& in) { in.SystemName = QStringLiteral(" "); FollowHSESystem(in); },
         [](const HSEFilterInputs& in) { return !in.Boxes[1] && !in.Boxes[2] && !in.Boxes[16] && in.Boxes[14]; }},
        {"a system ticks 1", [](HSEFilterInputs& in) { in.Boxes = {}; FollowHSESystem(in); }, [](const HSEFilterInputs& in) { return in.Boxes[1] && !in.Boxes[2]; }},
        {"the blank type's blank counts",
         [](HSEFilterInputs& in) { in.Boxes[2] = false; in.Type = QStringLiteral(" "); FollowHSEType(in); },
         [](const HSEFilterInputs& in) { return in.Boxes[2]; }},
        {"a type without box 1", [](HSEFilterInputs& in) { in.Boxes[1] = false; in.Type = QStringLiteral("Spill"); FollowHSEType(in); },
         [](const HSEFilterInputs& in) { return !in.Boxes[2]; }},
        {"a severity", [](HSEFilterInputs& in) { in.Boxes[16] = false; FollowHSESeverity(in); }, [](const HSEFilterInputs& in) { return in.Boxes[16]; }},
        {"a severity without a system", [](HSEFilterInputs& in) { in.SystemName.clear(); FollowHSESeverity(in); },
         [](const HSEFilterInputs& in) { return !in.Boxes[16]; }},
        {"box 1 cleared by hand", [](HSEFilterInputs& in) { in.Boxes[1] = false; FollowHSECriterionBox(in, 1); },
         [](const HSEFilterInputs& in) { return !in.Boxes[2] && !in.Boxes[16]; }},
        {"overdue clears closed", [](HSEFilterInputs& in) { in.Overdue = true; FollowHSEOverdue(in); },
         [](const HSEFilterInputs& in) { return in.Overdue && !in.Boxes[14] && !in.Status[6] && in.Status[5]; }},
        {"Closed clears overdue", [](HSEFilterInputs& in) { in.Overdue = true; FollowHSEStatus(in); }, [](const HSEFilterInputs& in) { return !in.Overdue; }},
        {"a closed date", [](HSEFilterInputs& in) { in.Boxes[14] = false; in.Status[6] = false; in.Overdue = true; FollowHSEDate(in, 14); },
         [](const HSEFilterInputs& in) { return in.Boxes[14] && in.Status[6] && !in.Overdue; }},
        {"an occurred date", [](HSEFilterInputs& in) { in.Overdue = true; FollowHSEDate(in, 11); },
         [](const HSEFilterInputs& in) { return in.Boxes[11] && in.Overdue; }},
        {"box 14 ticked by hand", [](HSEFilterInputs& in) { in.Status[6] = false; in.Overdue = true; FollowHSECriterionBox(in, 14); },
         [](const HSEFilterInputs& in) { return in.Status[6] && !in.Overdue; }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so no change leaks into the next and the order of the cases
        // doesn't matter.
        HSEFilterInputs in = base();
        c.change(in);
        EXPECT_TRUE(c.expected(in)) << c.what;
    }
}

// --- the dialog ----------------------------------------------------------------------

class HSEFilterDialogTest : public IncidentsTest
{
protected:
    void SetUp() override
    {
        IncidentsTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before the settings and the database are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Run writes both settings and the global filter record, so what one test stored would
        // otherwise show up in the next. They are emptied before any dialog is built.
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
        ResetHSEFilter();
        // Document 11 is the one the tests put in QADocID and pick as "QP-11 Site Rules".
        addIncident({.id = 1, .reference = QStringLiteral("A"), .document = 11});
    }
    void TearDown() override
    {
        // The dialog goes before the base class takes its own setup down. Left to the destructor
        // it would outlive that, because members are destroyed only after TearDown.
        dialog.reset();
        IncidentsTest::TearDown();
    }

    // The dialog takes its contents from gHSEFilter as it is built, so a test must fill the record
    // before calling this. The assertion leaves only this function; the calling test goes on after
    // a failure.
    void open()
    {
        dialog = std::make_unique<frmZAVFilterHSE>();
        tabs = dialog->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        ASSERT_NE(tabs, nullptr);
    }
    // Finds a control by object name and class, so the right name on another kind of widget also
    // gives null. The EXPECT puts the name in the log but still returns the pointer.
    template <typename T>
    T* child(const QString& name)
    {
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // The number in brackets is part of the object name and equals the index in CriterionOn,
    // counting from 0.
    QCheckBox* box(int i) { return child<QCheckBox>(QStringLiteral("chkFilter(%1)").arg(i)); }
    // These count from 1, as the statuses do: status(7) is Closed, which HSEFilterInputs keeps in
    // Status[6].
    QCheckBox* status(int i) { return child<QCheckBox>(QStringLiteral("chkStatus(%1)").arg(i)); }
    ui::DataCombo* combo(const char* name) { return child<ui::DataCombo>(QLatin1String(name)); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(QLatin1String(name)); }
    // Chooses a row by its text, so tests don't depend on row numbers. The combo's direct parent
    // must be the tab page itself, since setCurrentWidget accepts only pages, and the page is
    // brought to the front before the row is picked. A text not in the list fails and leaves the
    // selection alone.
    void pick(const char* name, const QString& text)
    {
        ui::DataCombo* c = combo(name);
        const int row = zavtest::ComboNames(c).indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString();
        tabs->setCurrentWidget(c->parentWidget());
        zavtest::PickComboRow(c, row);
    }

    std::unique_ptr<frmZAVFilterHSE> dialog;
    QTabWidget* tabs = nullptr;
};

TEST_P(HSEFilterDialogTest, OpensOnTheRecordWithTheSystemsLists)
{
    gHSEFilter.SystemName = QStringLiteral("Safety");
    gHSEFilter.SystemID = 2;
    gHSEFilter.TypeID = 2;
    gHSEFilter.Severities = QStringLiteral(";2;4;");
    gHSEFilter.Classification1ID = 2;
    gHSEFilter.QADocID = 11;
    gHSEFilter.Reference = QStringLiteral("AIH");
    gHSEFilter.CriterionOn[HSEFilter::kSystem] = true;
    // This switch and OverdueOnly below clash on purpose: the dialog must open with Closed ticked
    // and Overdue not, as in the bare rules.
    gHSEFilter.CriterionOn[HSEFilter::kClosed] = true;
    gHSEFilter.CriterionOn[HSEFilter::kProjectNo] = true;  // but no job number
    gHSEFilter.CriterionOn[HSEFilter::kLocation] = true;   // but no location
    gHSEFilter.OverdueOnly = true;
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Accidents, Incidents & Hazards Filter"));
    EXPECT_EQ(combo("sscboSystem")->text(), QStringLiteral("Safety"));
    // The first row is the blank one that stands for no system, so mid(1) leaves it out of the
    // comparison.
    EXPECT_EQ(zavtest::ComboNames(combo("sscboSystem")).mid(1), (QStringList{QStringLiteral("Environment"), QStringLiteral("Safety")}))
        << "neither the quality system nor an all-systems row";
    EXPECT_EQ(combo("sscboType")->text(), QStringLiteral("Incident"));
    EXPECT_TRUE(combo("sscboType")->isEnabled());
    EXPECT_EQ(combo("sscboClassification1")->currentId(), 2);
    EXPECT_EQ(combo("sscboQADocument")->currentId(), 11);
    // The list holds the chosen system's five severities, and ";2;4;" in the record must tick two
    // of them. The loop counts the ticks without looking at which rows carry them.
    auto* severities = child<QListWidget>(QStringLiteral("lstSeverities"));
    ASSERT_EQ(severities->count(), 5);
    int ticked = 0;
    for (int i = 0; i < severities->count(); ++i)
        ticked += severities->item(i)->checkState() == Qt::Checked ? 1 : 0;
    EXPECT_EQ(ticked, 2);
    EXPECT_EQ(edit("txtReference")->text(), QStringLiteral("AIH"));
    EXPECT_FALSE(box(0)->isChecked()) << "the record's switch, not the text's";
    EXPECT_TRUE(box(1)->isChecked());
    EXPECT_TRUE(status(7)->isChecked()) << "the closed-date criterion shows Closed";
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkOverdue"))->isChecked());
    EXPECT_FALSE(box(HSEFilter::kProjectNo)->isChecked());
    EXPECT_FALSE(box(HSEFilter::kLocation)->isChecked());
    // Before the mouse has been on any box, the hover labels already hold a text: the first status
    // and the last level.
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblStatus"))->text(), QStringLiteral("Raised"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblRiskLevel"))->text(), QStringLiteral("Catastrophic"));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtReportedBy"))->toolTip(), QStringLiteral("Like this text "));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(HSEFilterDialogTest, WithoutASystemItsListsAreEmptyAndDisabled)
{
    gHSEFilter.SystemName = QStringLiteral("Quality");  // left out of the list
    gHSEFilter.CriterionOn[HSEFilter::kType] = true;
    open();
    // A name that isn't in the list falls back to row 0, the blank one, and the lists that depend
    // on a system stay empty and disabled.
    EXPECT_EQ(combo("sscboSystem")->currentRow(), 0);
    EXPECT_FALSE(combo("sscboType")->isEnabled());
    EXPECT_EQ(combo("sscboType")->rowCount(), 0);
    EXPECT_FALSE(child<QListWidget>(QStringLiteral("lstSeverities"))->isEnabled());
    EXPECT_TRUE(box(HSEFilter::kType)->isChecked()) << "the switch shows the record";
    EXPECT_FALSE(box(HSEFilter::kType)->isEnabled());
    // Run stores what the dialog shows, not what the record held, so "Quality" is replaced by no
    // system at all.
    child<QPushButton>(QStringLiteral("cmdRun"))->click();
    EXPECT_EQ(gHSEFilter.SystemID, 0);
    EXPECT_EQ(gHSEFilter.SystemName, QString());
}

TEST_P(HSEFilterDialogTest, TheBoxesFollowTheUsersInputs)
{
    open();
    // Real key presses, so the box is ticked by the edit's own change handling. Clearing the text
    // from code must take the same way back.
    QTest::keyClicks(edit("txtReference"), QStringLiteral("AIH"));
    EXPECT_TRUE(box(0)->isChecked());
    edit("txtReference")->clear();
    EXPECT_FALSE(box(0)->isChecked());

    tabs->setCurrentIndex(2);
    auto* overdue = child<QCheckBox>(QStringLiteral("chkOverdue"));
    // Closed and its date box are ticked first so that ticking Overdue has something to clear. The
    // next steps go the other way round.
    status(7)->setChecked(true);
    box(HSEFilter::kClosed)->setChecked(true);
    overdue->setChecked(true);
    EXPECT_FALSE(status(7)->isChecked());
    EXPECT_FALSE(box(HSEFilter::kClosed)->isChecked());
    status(7)->setChecked(true);
    EXPECT_FALSE(overdue->isChecked());
    // This unticks Closed again, so the date set next has to restore it, tick box 14 and clear
    // Overdue, all in one step.
    overdue->setChecked(true);
    child<ui::DatePicker>(QStringLiteral("dtpClosedTo"))->setDate(QDate(2026, 2, 2));
    EXPECT_TRUE(box(HSEFilter::kClosed)->isChecked());
    EXPECT_TRUE(status(7)->isChecked());
    EXPECT_FALSE(overdue->isChecked());
    // A date other than the closed one ticks just its own box and has no say over Closed or
    // Overdue.
    child<ui::DatePicker>(QStringLiteral("dtpNotifiedFrom"))->setDate(QDate(2026, 2, 2));
    EXPECT_TRUE(box(HSEFilter::kNotified)->isChecked());

    // A system: its lists; the blank row clears it and its dependants.
    gHSEFilter.TypeID = 3;
    // TypeID was set to 3 while the dialog was open, so the 0 checked below can only come from
    // choosing the system, without Run being pressed.
    pick("sscboSystem", QStringLiteral("Environment"));
    EXPECT_TRUE(box(HSEFilter::kSystem)->isChecked());
    EXPECT_TRUE(combo("sscboType")->isEnabled());
    EXPECT_EQ(gHSEFilter.TypeID, 0) << "a system chosen resets the record's type at once";
    EXPECT_EQ(combo("sscboType")->currentRow(), 0);
    pick("sscboType", QStringLiteral("Hazard"));
    EXPECT_TRUE(box(HSEFilter::kType)->isChecked());
    auto* severities = child<QListWidget>(QStringLiteral("lstSeverities"));
    severities->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(box(HSEFilter::kSeverities)->isChecked());
    // The blank row's text is a single space, so that is what has to be picked. The type and
    // severity criteria depend on the system, so their boxes must go off with it.
    pick("sscboSystem", QStringLiteral(" "));
    EXPECT_FALSE(box(HSEFilter::kSystem)->isChecked());
    EXPECT_FALSE(box(HSEFilter::kType)->isChecked());
    EXPECT_FALSE(box(HSEFilter::kSeverities)->isChecked());
    EXPECT_EQ(severities->count(), 0);
}

TEST_P(HSEFilterDialogTest, RunStoresTheCriteriaAndEveryRegistersLocationAndJob)
{
    open();
    pick("sscboSystem", QStringLiteral("Safety"));
    pick("sscboType", QStringLiteral("Accident"));
    auto* severities = child<QListWidget>(QStringLiteral("lstSeverities"));
    severities->item(0)->setCheckState(Qt::Checked);
    severities->item(4)->setCheckState(Qt::Checked);
    pick("sscboLocation", QStringLiteral("Darwin"));
    // Blanks are typed around the number on purpose. StoreHSEFilter by itself keeps them, as the
    // rules test shows, so the "J-100" expected below proves that Run trims after or besides it.
    QTest::keyClicks(edit("txtProjectNo"), QStringLiteral(" J-100 "));
    QTest::keyClicks(edit("txtReportedBy"), QStringLiteral("O'Hara"));
    pick("sscboQADocument", QStringLiteral("QP-11 Site Rules"));
    tabs->setCurrentIndex(2);
    // Closed (7) starts unticked and 2 is taken out here, which leaves " 1 3 4 5 6" in the record.
    status(2)->setChecked(false);
    child<QCheckBox>(QStringLiteral("chkNotifiable"))->setChecked(true);
    child<QPushButton>(QStringLiteral("cmdRun"))->click();

    const HSEFilter& r = gHSEFilter;
    EXPECT_EQ(r.SystemID, 2);
    EXPECT_EQ(r.SystemName, QStringLiteral("Safety"));
    EXPECT_EQ(r.TypeID, 1);
    // The ids are read from the rows' user data instead of being written down, so the test relies
    // on the first and fifth rows but not on the numbers behind them.
    const QList<QString> ids{severities->item(0)->data(Qt::UserRole).toString(), severities->item(4)->data(Qt::UserRole).toString()};
    EXPECT_EQ(r.Severities, QStringLiteral(";%1;%2;").arg(ids[0], ids[1]));
    EXPECT_EQ(r.LocationID, 3);
    EXPECT_EQ(r.ProjectNo, QStringLiteral("J-100")) << "trimmed through the defaults";
    EXPECT_EQ(r.ReportedBy, QStringLiteral("O'Hara"));
    EXPECT_EQ(r.QADocID, 11);
    EXPECT_EQ(r.Statuses, QStringLiteral(" 1 3 4 5 6"));
    EXPECT_EQ(r.RiskLevels, QStringLiteral(" 0 1 2 3 4"));
    EXPECT_TRUE(r.NotifiableOnly);
    // Seven inputs were filled in and seven switches are on: 1 for the system, 2 for the type, 16
    // for the severities, and 5 to 8 for location, job number, reporter and document. Unticking a
    // status or ticking Notifiable sets no switch. The array has 21 entries and 18 are listed, so
    // the last three must be false.
    EXPECT_EQ(r.CriterionOn, (std::array<bool, 21>{false, true, true, false, false, true, true, true, true, false, false,
                                                   false, false, false, false, false, true, false}));
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral("Darwin"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral("J-100"));
    EXPECT_EQ(gHSEActionsFilter.LocationID, 3) << "every register's location";
    EXPECT_EQ(gHSEActionsFilter.ProjectNo, QStringLiteral("J-100"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_P(HSEFilterDialogTest, ResetThenTheCloseBoxKeepsTheRecordButTypeAndSeverities)
{
    // Saved with blanks around it; Reset has to trim it to find the "Perth" row.
    SaveRegSetting(QStringLiteral(" Perth "), QStringLiteral("Location"));
    SaveRegSetting(QStringLiteral("J-1"), QStringLiteral("ProjectNo"));
    gHSEFilter.SystemName = QStringLiteral("Safety");
    gHSEFilter.SystemID = 2;
    gHSEFilter.TypeID = 2;
    gHSEFilter.Severities = QStringLiteral(";2;");
    gHSEFilter.Reference = QStringLiteral("X");
    gHSEFilter.CriterionOn[0] = true;
    open();
    // Reset works on the controls. Clearing the system also empties the type and severities in the
    // record, which is why those two don't survive the close without Run.
    child<QPushButton>(QStringLiteral("cmdReset"))->click();
    EXPECT_EQ(combo("sscboSystem")->currentRow(), 0);
    EXPECT_FALSE(combo("sscboType")->isEnabled());
    EXPECT_EQ(combo("sscboLocation")->text(), QStringLiteral("Perth"));
    EXPECT_EQ(edit("txtProjectNo")->text(), QStringLiteral("J-1"));
    EXPECT_TRUE(edit("txtReference")->text().isEmpty());
    for (int i = 0; i < kHSECriterionBoxes; ++i)
        EXPECT_FALSE(box(i)->isChecked()) << i;
    // Reset ticks statuses 1 to 6 and leaves out 7, so closed items are filtered out by default.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(status(i)->isChecked(), i < 7) << i;
    EXPECT_EQ(child<ui::DatePicker>(QStringLiteral("dtpTargetTo"))->date(), QDate(2029, 1, 1));
    // Closes without Run: the reference, its switch and the system id must still be those set
    // before opening, although the controls no longer show them.
    dialog->reject();
    EXPECT_EQ(gHSEFilter.TypeID, 0);
    EXPECT_EQ(gHSEFilter.Severities, QStringLiteral(";"));
    EXPECT_EQ(gHSEFilter.Reference, QStringLiteral("X"));
    EXPECT_TRUE(gHSEFilter.CriterionOn[0]);
    EXPECT_EQ(gHSEFilter.SystemID, 2);
}

TEST_P(HSEFilterDialogTest, HoverLabelsNameTheBoxesAndTheSeverityListOpens)
{
    open();
    // The events are sent straight to the widgets, so no real mouse is needed. sendEvent doesn't
    // take ownership, so one event on the stack serves for all the calls.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(status(4), &enter);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblStatus"))->text(), gIHStatusNames[4]);
    EXPECT_EQ(gIHStatusNames[4], QStringLiteral("Under Investigation"));
    QCoreApplication::sendEvent(child<QCheckBox>(QStringLiteral("chkRisk(1)")), &enter);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblRiskLevel"))->text(), QStringLiteral("Minor"));
    // The list is 300 twips high when closed and 1740 when the mouse enters it. It closes when the
    // mouse enters the frame, not on a Leave event from the list. Heights are compared in pixels,
    // converted by ui::twips for this dialog.
    auto* severities = child<QListWidget>(QStringLiteral("lstSeverities"));
    EXPECT_EQ(severities->height(), ui::twips(dialog.get(), 300));
    QCoreApplication::sendEvent(severities, &enter);
    EXPECT_EQ(severities->height(), ui::twips(dialog.get(), 1740));
    QCoreApplication::sendEvent(child<QWidget>(QStringLiteral("FramePlus1")), &enter);
    EXPECT_EQ(severities->height(), ui::twips(dialog.get(), 300));
}

// Every status box carries its status's name and every level box its
// level's, all whole; the hover labels stand under a row only while the
// mouse is on one of its boxes, so no stray name lies under the rows.
TEST_P(HSEFilterDialogTest, TheStatusAndLevelBoxesCarryTheirNamesAndNoStrayLabelStands)
{
    open();
    // isVisible is false for any child of a window that isn't shown, so without this the checks
    // for a hidden label would pass whatever the dialog did.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // In a check box text a single "&" marks the shortcut key and "&&" shows one "&". Turning it
    // back gives the name as the user reads it.
    const auto shown = [](const QCheckBox* box) { return QString(box->text()).replace(QStringLiteral("&&"), QStringLiteral("&")); };
    const QStringList levels{"Insignificant", "Minor", "Moderate", "Major", "Catastrophic"};
    // The page must be in front for the label checks to mean something, since widgets on other
    // pages count as not visible. processEvents lets the layout settle before widths are measured.
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
    for (int i = 0; i < 5; ++i) {
        auto* level = child<QCheckBox>(QStringLiteral("chkRisk(%1)").arg(i));
        EXPECT_EQ(shown(level), levels.at(i));
        // A box narrower than its size hint would cut off its text.
        EXPECT_GE(level->width(), level->sizeHint().width()) << i;
    }
    auto* levelLabel = child<QLabel>(QStringLiteral("lblRiskLevel"));
    EXPECT_FALSE(levelLabel->isVisible()) << "no grey name under the Risk Level row";

    tabs->setCurrentIndex(2);
    QApplication::processEvents();
    for (int i = 1; i <= 7; ++i) {
        // Without this, an unloaded name table would compare empty with empty and pass.
        ASSERT_FALSE(gIHStatusNames[size_t(i)].isEmpty()) << i;
        EXPECT_EQ(shown(status(i)), gIHStatusNames[size_t(i)]) << i;
        EXPECT_GE(status(i)->width(), status(i)->sizeHint().width()) << i;
        // geometry is given in the parent's coordinates, as rect is, so this tells whether the
        // whole box lies inside its parent and none of it is clipped.
        EXPECT_TRUE(status(i)->parentWidget()->rect().contains(status(i)->geometry())) << i;
    }
    auto* statusLabel = child<QLabel>(QStringLiteral("lblStatus"));
    EXPECT_FALSE(statusLabel->isVisible());
    QEvent enter(QEvent::Enter);
    // Enter must show the label with the box's own name and Leave must hide it again; both are
    // needed, or a name would stay behind under the row.
    QCoreApplication::sendEvent(status(3), &enter);
    EXPECT_TRUE(statusLabel->isVisible());
    EXPECT_EQ(statusLabel->text(), gIHStatusNames[3]);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(status(3), &leave);
    EXPECT_FALSE(statusLabel->isVisible());
}

}  // namespace

// TEST_P only defines the tests; they run once they are instantiated with parameters. The
// HSEFilterInputsTest cases are plain TESTs and need no such line.
ZAV_INSTANTIATE_DB_TEST(HSEFilterDialogTest);
