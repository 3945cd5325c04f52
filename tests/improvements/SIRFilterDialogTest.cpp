// The improvement filter dialog driven through its named controls: how it
// opens on the register's filter, how its boxes follow the inputs, Reset,
// Run and the close box.
#include "actionservice/ActionsFilter.h"
#include "core/ConfigStores.h"
#include "improvements/frmZAVFilterSIR.h"
#include "lists/ListsFixture.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Twips.h"
#include "support/ComboDriver.h"

#include <QApplication>
#include <QCheckBox>
#include "platform/ui/DateEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace zav;
using namespace liststest;

namespace {

using Five = std::array<bool, 5>;
using Boxes = std::array<bool, kSIRCriterionBoxes>;

// Turns a short list of criterion numbers into the full array, so only({4}) is true at 4 and false
// elsewhere. The subscript is unchecked, so each number must lie from 0 to kSIRCriterionBoxes - 1.
Boxes only(std::initializer_list<int> on)
{
    Boxes out{};
    for (int b : on)
        out[size_t(b)] = true;
    return out;
}

// The register's filter as the panel resets it.
SIRFilter defaultFilter()
{
    SIRFilter f;
    // Each digit is the number of one status or level that is on: "0123" ticks statuses 0 to 3 and
    // leaves 4 clear. Run writes the same kind of set with a blank before each digit, so a test
    // must expect " 0 1 2 3" after it.
    f.StatusSet = QStringLiteral("0123");
    f.RiskLevelSet = QStringLiteral("01234");
    f.RaisedFrom = QDate(1930, 1, 1);
    f.RaisedTo = zav::sys::today();
    f.IssuedOnFrom = QDate(1930, 1, 1);
    f.IssuedOnTo = zav::sys::today();
    f.RespondByFrom = QDate(1930, 1, 1);
    // This end date is fixed, unlike the two that follow today. The tests compare against the same
    // literal after Run and Reset, so a change here has to be made there too.
    f.RespondByTo = QDate(2029, 1, 1);
    return f;
}

// Every field of a record in one text, to see that nothing moved.
QString dump(const SIRFilter& r)
{
    QStringList parts{QString::number(r.SystemID), r.SystemName, r.ScopeName, r.SIRTypeName,
                      QString::number(r.LocationID), QString::number(r.DepartmentID), r.StatusSet, r.RiskLevelSet,
                      r.ADIReference, r.RaisedBy, r.ClientName, r.ProjectName, r.ProjectNo, r.Reference,
                      QString::number(r.QADocID), QString::number(r.ClassificationID), r.IssuedTo, r.IssuedCompany};
    // The dates are joined in a fixed order as ISO text, and an invalid date gives an empty part.
    // Two dumps are therefore equal only when each date agrees in its own place.
    for (const QDate& d : {r.RaisedFrom, r.RaisedTo, r.IssuedOnFrom, r.IssuedOnTo, r.RespondByFrom, r.RespondByTo})
        parts << d.toString(Qt::ISODate);
    QString flags = QString::number(r.ShowOverdue) + QLatin1Char('|');
    // Goes through the whole Flags array, not just the criteria that have a box, so a change to
    // one of the higher switches shows up in a comparison as well.
    for (bool f : r.Flags)
        flags += f ? QLatin1Char('1') : QLatin1Char('0');
    return parts.join(QLatin1Char('|')) + QLatin1Char('|') + flags;
}

// Fixture that fills the lookup tables with known rows, resets the shared filters and finds the
// dialog's controls by object name. A test calls open() first and keeps the returned pointer,
// because the helpers below work on the dialog opened last.
class SIRFilterDialogTest : public ListsDbTest
{
protected:
    void SetUp() override
    {
        ListsDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the inserts below would still run on a fixture that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 2}, {"Location", "Perth"}, {"Active", 1}});
        // Inactive rows such as this one and the "Retired" scope must stay out of the lists.
        // Location 3 is also used as a stored value that has no row to select.
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 3}, {"Location", "Closed Site"}, {"Active", 0}});
        insert(QStringLiteral("tblZAV_OfficeDepartments"), {{"DepartmentID", 2}, {"DepartmentName", "Audit"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", 1}, {"ScopeName", "Internal"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", 2}, {"ScopeName", "Retired"}, {"Active", 0}});
        insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 1}, {"SIRType", "Complaint"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", 2}, {"SIRType", "NCR"}, {"Active", 1}});
        // The last number is the type a classification belongs to, and 0 makes it common to all
        // types. With NCR (2) chosen, Major, Minor and Observation remain and Late (1) goes.
        const std::tuple<int, const char*, int> classes[] = {{1, "Major", 2}, {2, "Minor", 2}, {3, "Late", 1},
                                                             {4, "Observation", 0}};
        for (const auto& [id, name, type] : classes)
            insert(QStringLiteral("tblZAV_ImprovementsClassification"),
                   {{"ClassificationID", id}, {"ClassificationName", name}, {"fSIRTypeID", type}, {"Active", 1}});
        // Documents 5 and 7 are named by requests, 6 by none; all of the
        // type the database comes with.
        const std::tuple<int, const char*, const char*> docs[] = {
            {5, "QP-05", "Guarding procedure"}, {6, "QP-06", "Unused"}, {7, "", "Site rules"}};
        // The list shows code and title together, as in "QP-05 Guarding procedure". Document 7 has
        // an empty code and must appear as "Site rules" alone, without a leading blank.
        for (const auto& [id, code, title] : docs)
            insert(QStringLiteral("tblZAV_DocInfoRegister"),
                   {{"CatalogueID", id}, {"fDocTypeID", 1}, {"DocCode", code}, {"DocTitle", title}});
        insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 1}, {"SIRReference", "IR-1"}, {"fQADocID", 7}});
        insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 2}, {"SIRReference", "IR-2"}, {"fQADocID", 5}});
        // A request with document 0 names none, so it must add no row to the document list.
        insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 3}, {"SIRReference", "IR-3"}, {"fQADocID", 0}});

        // Filters and remembered settings live outside the dialog, and Run writes to them. They
        // are put back before each test so that a location or project stored by one test does not
        // show up in the next.
        gSIRFilter = defaultFilter();
        gCorrectiveActionsFilter = ActionsFilter();
        // The value comes first and the setting's name second. Both are strings, so swapping them
        // would still compile.
        SaveRegSetting(QString(), QStringLiteral("Location"));
        SaveRegSetting(QString(), QStringLiteral("ProjectNo"));
    }

    void TearDown() override
    {
        // The modal test installs a handler that holds a reference to a local list. It has to be
        // removed here, since that list is gone once the test body has ended.
        SetHelpContextHandler({});
        gSIRFilter = SIRFilter();
        ListsDbTest::TearDown();
    }

    // Shows the dialog without blocking and hands ownership to the caller. The result must be kept
    // in a variable: dropping it destroys the dialog while dialog_ still points to it.
    std::unique_ptr<frmZAVFilterSIR> open()
    {
        auto dialog = std::make_unique<frmZAVFilterSIR>();
        dialog->show();
        // Waits until the window is really on screen, as the tests go on to send it mouse and key
        // events. EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog_ = dialog.get();
        return dialog;
    }

    // Searches all descendants of the current dialog for both name and type, so a control of
    // another class under the right name is not found either. A miss is recorded as a failure
    // naming the control, and null is returned.
    template <typename T>
    T* child(const QString& name) const
    {
        T* widget = dialog_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // The number is part of the object name, so box(14) looks for "chkFilter(14)". The same number
    // is the criterion's position in SIRFilter::Flags, which lets the tests compare boxes and
    // flags directly.
    QCheckBox* box(int i) const { return child<QCheckBox>(QStringLiteral("chkFilter(%1)").arg(i)); }
    QCheckBox* status(int i) const { return child<QCheckBox>(QStringLiteral("chkStatus(%1)").arg(i)); }
    QCheckBox* level(int i) const { return child<QCheckBox>(QStringLiteral("chkRisk(%1)").arg(i)); }
    QCheckBox* overdue() const { return child<QCheckBox>(QStringLiteral("chkOverdue")); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(QString::fromLatin1(name)); }
    ui::DataCombo* list(const char* name) const { return child<ui::DataCombo>(QString::fromLatin1(name)); }
    ui::DatePicker* picker(const char* name) const { return child<ui::DatePicker>(QString::fromLatin1(name)); }
    QLabel* label(const char* name) const { return child<QLabel>(QString::fromLatin1(name)); }

    // Shows the page the control is on, as the user does before using it.
    void page(int index) const { child<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(index); }
    // Sends a mouse press and release to the middle of the button, so the dialog reacts as it does
    // to a user. The button's page should be showing, hence the page() calls before it.
    void click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
    void click(const char* button) const { click(child<QPushButton>(QString::fromLatin1(button))); }

    static QStringList names(const ui::DataCombo* combo) { return zavtest::ComboNames(combo); }
    static void pick(ui::DataCombo* combo, int row) { zavtest::PickComboRow(combo, row); }
    // Chooses a row by its exact text, so an empty name and a single blank are different rows. The
    // ASSERT leaves only this helper; the test that called it carries on after the failure.
    void pickNamed(ui::DataCombo* combo, const QString& name)
    {
        const int row = int(names(combo).indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        // Must be read before pick() moves the selection; afterwards the current row would equal
        // the wanted one in either case and the signal would be sent twice.
        const bool again = combo->currentRow() == row;
        pick(combo, row);
        // Keys that leave the choice where it is choose nothing; the user
        // then picks the row from the open list.
        if (again)
            emit combo->activated(row);
    }

    // Collects the ticks by criterion number, so one comparison also catches a box that changed
    // when it should not have.
    Boxes boxes() const
    {
        Boxes out{};
        for (int i = 0; i < kSIRCriterionBoxes; ++i)
            out[size_t(i)] = box(i)->isChecked();
        return out;
    }
    Five statuses() const
    {
        Five out{};
        for (int i = 0; i < 5; ++i)
            out[size_t(i)] = status(i)->isChecked();
        return out;
    }
    Five levels() const
    {
        Five out{};
        for (int i = 0; i < 5; ++i)
            out[size_t(i)] = level(i)->isChecked();
        return out;
    }

    // Borrowed from the unique_ptr that open() returned last. It is valid only while that pointer
    // lives, and a second open() redirects all the lookups to the newer dialog.
    frmZAVFilterSIR* dialog_ = nullptr;
};

TEST_P(SIRFilterDialogTest, TheDefaultFilterOpensWithItsStatusesAndLevelsAndNoCriterion)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Improvements Filter"));
    auto* tabs = child<QTabWidget>(QStringLiteral("SSTab1"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("By What"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("By Where"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("By Status"));
    EXPECT_EQ(statuses(), (Five{true, true, true, true, false}));
    EXPECT_EQ(levels(), (Five{true, true, true, true, true}));
    EXPECT_EQ(boxes(), Boxes{});
    EXPECT_FALSE(overdue()->isChecked());
    EXPECT_EQ(overdue()->text(), QStringLiteral("Show Overdue Improvement Requests"));
    // The button exists but is hidden. The modal test still uses it by calling click() from code.
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("cmdClose"))->isVisible());
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdReset"))->text(), QStringLiteral("Re&set"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdRun"))->text(), QStringLiteral("&Run"));

    // The status label starts under the first status; the level boxes show
    // their names, and no label repeats one before the mouse is over a box.
    EXPECT_EQ(label("lblStatus")->text(), QStringLiteral("Raised"));
    // The label is centred under its box, with one pixel allowed for rounding. geometry() is
    // relative to the parent widget, so the comparison relies on label and box having the same
    // parent.
    EXPECT_NEAR(label("lblStatus")->geometry().center().x(), status(0)->geometry().center().x(), 1);
    EXPECT_EQ(level(4)->text(), QStringLiteral("Catastrophic"));
    // isHidden() asks about the label's own state. isVisible() would also be false merely because
    // a parent or the page is not showing, and so would prove less.
    EXPECT_TRUE(label("lblRiskLevel")->isHidden());
    // Converts twips, 1440 to the inch, at the dialog's own resolution. At 96 dots per inch 3000
    // twips are 200 pixels, so the expected position follows the screen the test runs on.
    const auto tw = [&dialog](int twips) { return ui::twipsToPixels(twips, dialog->logicalDpiX()); };
    EXPECT_TRUE(dialog->width() >= dialog->minimumSizeHint().width() &&
                dialog->height() >= dialog->minimumSizeHint().height())
        << "at least as large as its text needs";
    EXPECT_EQ(dialog->pos(), QPoint(tw(2000), tw(3000)));

    EXPECT_EQ(edit("txtReference")->toolTip(), QString());
    for (const char* name : {"txtRaisedBy", "txtADIReference", "txtProjectNo", "txtProjectName", "txtClientName",
                             "txtIssuedTo", "txtIssuedCompany"})
        EXPECT_EQ(edit(name)->toolTip(), QStringLiteral("Like this text ")) << name;

    // Active entries with a blank first row; the documents that requests name.
    EXPECT_EQ(names(list("sscboScope")), (QStringList{QString(), QStringLiteral("Internal")}));
    // The blank row of the type and system lists is a single space, while the other lists have an
    // empty text. The difference matters when it is chosen: a space counts as a value and keeps
    // the criterion ticked.
    EXPECT_EQ(names(list("sscboType")), (QStringList{QStringLiteral(" "), QStringLiteral("Complaint"),
                                                     QStringLiteral("NCR")}));
    EXPECT_EQ(names(list("sscboSystem")), (QStringList{QStringLiteral(" "), QStringLiteral("Environment"),
                                                       QStringLiteral("Quality"), QStringLiteral("Safety")}));
    EXPECT_EQ(names(list("sscboLocation")), (QStringList{QString(), QStringLiteral("Head Office Location"),
                                                         QStringLiteral("Perth")}));
    EXPECT_EQ(names(list("sscboDepartment")), (QStringList{QString(), QStringLiteral("Audit")}));
    EXPECT_EQ(names(list("sscboQADocument")), (QStringList{QString(), QStringLiteral("QP-05 Guarding procedure"),
                                                           QStringLiteral("Site rules")}));
    EXPECT_EQ(names(list("sscboClassification")),
              (QStringList{QString(), QStringLiteral("Late"), QStringLiteral("Major"), QStringLiteral("Minor"),
                           QStringLiteral("Observation")}))
        << "no type chosen: every classification";
    // Row 0 is the blank entry in each of these lists, so this checks that nothing is chosen,
    // whichever blank text the list uses.
    for (const char* name : {"sscboScope", "sscboType", "sscboSystem", "sscboLocation", "sscboDepartment",
                             "sscboQADocument", "sscboClassification"})
        EXPECT_EQ(list(name)->currentRow(), 0) << name;
}

TEST_P(SIRFilterDialogTest, AStoredFilterOpensAsStored)
{
    SIRFilter f = defaultFilter();
    f.SystemID = 2;
    f.SystemName = QStringLiteral("Safety");
    f.ScopeName = QStringLiteral("Internal");
    f.SIRTypeName = QStringLiteral("NCR");
    f.ClassificationID = 2;
    f.LocationID = 2;
    f.DepartmentID = 2;
    f.QADocID = 5;
    // The blanks between the digits carry no meaning: " 2 4" must tick statuses 2 and 4 only. This
    // is the form Run writes, where the default filter has its digits packed together.
    f.StatusSet = QStringLiteral(" 2 4");
    f.RiskLevelSet = QStringLiteral("3");
    f.Reference = QStringLiteral("IR-");
    f.RaisedBy = QStringLiteral("Ann");
    f.ADIReference = QStringLiteral("AUD");
    f.ProjectNo = QStringLiteral(" J-7 ");
    f.ProjectName = QStringLiteral("Bridge");
    f.ClientName = QStringLiteral("Council");
    f.IssuedTo = QStringLiteral("Bob");
    f.IssuedCompany = QStringLiteral("Acme");
    f.RaisedFrom = QDate(2024, 2, 3);
    f.RespondByTo = QDate(2025, 6, 7);
    // Leaves out criteria whose inputs are filled, such as 16 (raised by), 4 (project name) and 8
    // (raised dates). Filling an input normally ticks its box, so these would show up ticked if
    // the stored flags were not applied over the inputs.
    for (int i : {0, 1, 2, 3, 6, 13, 14, 15, 17})
        f.Flags[size_t(i)] = true;
    gSIRFilter = f;
    // Taken before the dialog opens, so the comparison at the end covers opening as well as
    // closing.
    const QString before = dump(gSIRFilter);

    auto dialog = open();
    EXPECT_EQ(list("sscboSystem")->text(), QStringLiteral("Safety"));
    EXPECT_EQ(list("sscboScope")->text(), QStringLiteral("Internal"));
    EXPECT_EQ(list("sscboType")->text(), QStringLiteral("NCR"));
    EXPECT_EQ(names(list("sscboClassification")),
              (QStringList{QString(), QStringLiteral("Major"), QStringLiteral("Minor"), QStringLiteral("Observation")}))
        << "the type's classifications and the common ones";
    EXPECT_EQ(list("sscboClassification")->text(), QStringLiteral("Minor"));
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Perth"));
    EXPECT_EQ(list("sscboDepartment")->text(), QStringLiteral("Audit"));
    EXPECT_EQ(list("sscboQADocument")->text(), QStringLiteral("QP-05 Guarding procedure"));
    EXPECT_EQ(statuses(), (Five{false, false, true, false, true}));
    EXPECT_EQ(levels(), (Five{false, false, false, true, false}));
    EXPECT_EQ(edit("txtReference")->text(), QStringLiteral("IR-"));
    EXPECT_EQ(edit("txtProjectNo")->text(), QStringLiteral(" J-7 "));
    EXPECT_EQ(edit("txtIssuedCompany")->text(), QStringLiteral("Acme"));
    EXPECT_EQ(picker("dtpRaisedFrom")->date(), QDate(2024, 2, 3));
    EXPECT_EQ(picker("dtpRespondTo")->date(), QDate(2025, 6, 7));
    EXPECT_EQ(boxes(), only({0, 1, 2, 3, 6, 13, 14, 15, 17})) << "exactly as stored, not as the inputs ticked them";
    EXPECT_FALSE(overdue()->isChecked());

    dialog->close();
    EXPECT_EQ(dump(gSIRFilter), before) << "the close box stores nothing";
}

// Flags 2 and 3 are dropped on opening when there is no selectable location or no project number
// to go with them. Flag 4 is kept even though the project name is empty, which shows that the rule
// does not extend to it.
TEST_P(SIRFilterDialogTest, ALocationOrProjectWithoutValueOpensUnticked)
{
    struct Case
    {
        int locationID;
        const char* projectNo;
        bool showOverdue;
        bool respondBy;
        Boxes expected;
        bool overdueShown;
    };
    // In the last case both overdue and the respond-by flag are stored. The two exclude each
    // other, and respond-by wins: box 10 is ticked and the overdue box is not.
    const Case cases[] = {
        {3, "", false, false, only({4}), false},     // an inactive location, no project
        {0, "J-1", true, false, only({3, 4}), true},  // no location
        {2, "", true, true, only({2, 4, 10}), false},
    };
    for (const Case& k : cases) {
        SIRFilter f = defaultFilter();
        f.LocationID = k.locationID;
        f.ProjectNo = QString::fromLatin1(k.projectNo);
        f.ShowOverdue = k.showOverdue;
        f.Flags[2] = f.Flags[3] = f.Flags[4] = true;
        f.Flags[10] = k.respondBy;
        gSIRFilter = f;
        // Each dialog lives for one round of the loop, so the next case opens a new one on the
        // filter just stored.
        auto dialog = open();
        EXPECT_EQ(boxes(), k.expected) << k.locationID;
        // Only location 2 has a row in the list. The inactive 3 and the 0 must both fall back to
        // the blank row, so the two sides of the comparison agree in each case.
        EXPECT_EQ(list("sscboLocation")->currentRow() == 0, k.locationID != 2) << k.locationID;
        EXPECT_EQ(overdue()->isChecked(), k.overdueShown) << k.locationID;
        // A stored overdue switch narrows the statuses to 1 and 3 although StatusSet is "0123".
        // That holds in the last case too, where the overdue box itself ends up clear.
        const Five expectedStatuses =
            k.showOverdue ? Five{false, true, false, true, false} : Five{true, true, true, true, false};
        EXPECT_EQ(statuses(), expectedStatuses);
    }
}

TEST_P(SIRFilterDialogTest, EachInputTicksItsCriterion)
{
    auto dialog = open();
    // Each entry gives the tab page, the edit and the criterion it drives. The page is needed
    // because the edit has to be showing before keys are typed into it.
    const std::tuple<int, const char*, int> texts[] = {
        {0, "txtReference", 6},    {0, "txtRaisedBy", 16},   {0, "txtADIReference", 7},  {1, "txtProjectNo", 3},
        {1, "txtProjectName", 4}, {1, "txtClientName", 5}, {2, "txtIssuedTo", 11}, {2, "txtIssuedCompany", 12}};
    for (const auto& [tab, name, index] : texts) {
        page(tab);
        QLineEdit* e = edit(name);
        QTest::keyClicks(e, QStringLiteral("ab"));
        EXPECT_TRUE(box(index)->isChecked()) << name;
        // Selecting everything first makes one Backspace empty the edit, so the box is checked at
        // the moment the text becomes empty.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_FALSE(box(index)->isChecked()) << name << ": emptied";
    }

    struct Pick
    {
        int tab;
        const char* list;
        int index;
        const char* name;
        bool ticked;
    };
    // The order matters: each list gets a real name first and its blank row second, so the second
    // step starts from a ticked box. Scope goes from "Internal" to "" and clears box 0; type goes
    // from "NCR" to " " and keeps box 1.
    const Pick picks[] = {
        {0, "sscboScope", 0, "Internal", true},   {0, "sscboScope", 0, "", false},
        {0, "sscboType", 1, "NCR", true},         {0, "sscboType", 1, " ", true},  // a blank name is a name
        {0, "sscboSystem", 15, "Quality", true},  {0, "sscboSystem", 15, " ", true},
        {0, "sscboQADocument", 14, "Site rules", true}, {0, "sscboQADocument", 14, "", false},
        {1, "sscboLocation", 2, "Perth", true},   {1, "sscboLocation", 2, "", false},
        {1, "sscboDepartment", 17, "Audit", true}, {1, "sscboDepartment", 17, "", false},
    };
    for (const Pick& p : picks) {
        page(p.tab);
        pickNamed(list(p.list), QString::fromLatin1(p.name));
        EXPECT_EQ(box(p.index)->isChecked(), p.ticked) << p.list << " " << p.name;
    }
    // Any classification ticks its box, the blank one too.
    page(0);
    // The blank row is already current here, so pickNamed() has to send the activated signal
    // itself. That is why the box can be ticked without the selection moving.
    pickNamed(list("sscboClassification"), QString());
    EXPECT_TRUE(box(13)->isChecked());

    page(2);
    const std::pair<const char*, int> dates[] = {{"dtpRaisedFrom", 8}, {"dtpIssuedTo", 9}, {"dtpRespondFrom", 10}};
    for (const auto& [name, index] : dates) {
        zav::ui::DateEdit* e = picker(name)->dateEdit();
        e->setFocus();
        // One step up changes the date, and the change is what ticks the criterion. Both pickers
        // of a pair share one box: dtpIssuedTo drives 9 here, and setting dtpIssuedFrom has the
        // same effect in the Run test.
        QTest::keyClick(e, Qt::Key_Up);
        EXPECT_TRUE(box(index)->isChecked()) << name;
    }
    // Boxes by hand.
    click(box(9));
    EXPECT_FALSE(box(9)->isChecked());
}

TEST_P(SIRFilterDialogTest, ChoosingATypeNarrowsTheClassifications)
{
    auto dialog = open();
    // Late belongs to type 1, so choosing NCR (2) next removes the selected row from the list. The
    // selection must then fall back to the blank row instead of landing on another classification.
    pickNamed(list("sscboClassification"), QStringLiteral("Late"));
    EXPECT_TRUE(box(13)->isChecked());
    pickNamed(list("sscboType"), QStringLiteral("NCR"));
    EXPECT_EQ(names(list("sscboClassification")),
              (QStringList{QString(), QStringLiteral("Major"), QStringLiteral("Minor"), QStringLiteral("Observation")}));
    EXPECT_EQ(list("sscboClassification")->currentRow(), 0);
    EXPECT_TRUE(box(13)->isChecked()) << "the classification criterion keeps its tick";
    pickNamed(list("sscboType"), QStringLiteral(" "));
    EXPECT_EQ(names(list("sscboClassification")),
              (QStringList{QString(), QStringLiteral("Late"), QStringLiteral("Major"), QStringLiteral("Minor"),
                           QStringLiteral("Observation")}));
}

TEST_P(SIRFilterDialogTest, OverdueAndRespondByExcludeEachOther)
{
    auto dialog = open();
    page(2);
    // Ticks respond-by first, so that the overdue click that follows has something to clear.
    click(box(10));
    ASSERT_TRUE(box(10)->isChecked());
    click(overdue());
    EXPECT_TRUE(overdue()->isChecked());
    EXPECT_FALSE(box(10)->isChecked());
    EXPECT_EQ(statuses(), (Five{false, true, false, true, false})) << "only Issued and Re-issued";

    // Starts from statuses 1 and 3 as left by the overdue switch. The click adds 0 and turns
    // overdue off, but status 2 stays clear: the statuses held before the switch are not brought
    // back.
    click(status(0));
    EXPECT_FALSE(overdue()->isChecked()) << "a status clicked";
    EXPECT_EQ(statuses(), (Five{true, true, false, true, false}));

    click(overdue());
    click(box(10));
    EXPECT_FALSE(overdue()->isChecked()) << "the respond-by criterion ticked";

    click(overdue());
    EXPECT_FALSE(box(10)->isChecked());
    zav::ui::DateEdit* e = picker("dtpRespondTo")->dateEdit();
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Up);
    // Makes sure the key press really moved the date. Without a change the checks that follow
    // would not be testing the effect of a new respond-by date.
    ASSERT_NE(picker("dtpRespondTo")->date(), QDate(2029, 1, 1));
    EXPECT_TRUE(box(10)->isChecked());
    EXPECT_FALSE(overdue()->isChecked()) << "a respond-by date changed";

    // Clearing the switch changes nothing else.
    click(overdue());
    // Read between the two clicks, while overdue is on. The comparison afterwards shows that
    // turning it off leaves the narrowed statuses as they are.
    const Five set = statuses();
    click(overdue());
    EXPECT_FALSE(overdue()->isChecked());
    EXPECT_EQ(statuses(), set);
}

TEST_P(SIRFilterDialogTest, TheHoverLabelsNameTheBoxUnderTheMouse)
{
    auto dialog = open();
    const auto hover = [](QWidget* w) {
        // The move is built by hand, with no button held, and goes straight to the widget, so the
        // real pointer does not matter. sendEvent() returns after the event is handled, and the
        // label can be checked at once.
        QMouseEvent move(QEvent::MouseMove, QPointF(w->rect().center()), w->mapToGlobal(QPointF(w->rect().center())),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    page(2);
    const QStringList statusNames{QStringLiteral("Raised"), QStringLiteral("Issued"), QStringLiteral("Response Received"),
                                  QStringLiteral("Re-issued"), QStringLiteral("Closed")};
    // Begins with a box other than 0, because the label already names status 0 when the dialog
    // opens and a hover there would prove nothing.
    for (int i : {2, 4, 1}) {
        hover(status(i));
        EXPECT_EQ(label("lblStatus")->text(), statusNames[i]);
        EXPECT_NEAR(label("lblStatus")->geometry().center().x(), status(i)->geometry().center().x(), 1);
        EXPECT_TRUE(label("lblStatus")->isVisible());
    }
    page(0);
    hover(level(0));
    EXPECT_EQ(label("lblRiskLevel")->text(), QStringLiteral("Insignificant"));
    hover(level(2));
    EXPECT_EQ(label("lblRiskLevel")->text(), QStringLiteral("Moderate"));
    EXPECT_NEAR(label("lblRiskLevel")->geometry().center().x(), level(2)->geometry().center().x(), 1);
}

TEST_P(SIRFilterDialogTest, RunStoresEveryInputAndSharesLocationAndProject)
{
    auto dialog = open();
    QTest::keyClicks(edit("txtReference"), QStringLiteral("IR-00"));
    QTest::keyClicks(edit("txtRaisedBy"), QStringLiteral("Ann"));
    pickNamed(list("sscboSystem"), QStringLiteral("Environment"));
    pickNamed(list("sscboType"), QStringLiteral("NCR"));
    pickNamed(list("sscboClassification"), QStringLiteral("Major"));
    pickNamed(list("sscboQADocument"), QStringLiteral("Site rules"));
    // All five levels are on by default, so this click takes 4 out and Run stores " 0 1 2 3". The
    // status clicks below work the same way: 0 goes off and 4 comes on, giving " 1 2 3 4".
    click(level(4));
    page(1);
    pickNamed(list("sscboLocation"), QStringLiteral("Perth"));
    pickNamed(list("sscboDepartment"), QStringLiteral("Audit"));
    QTest::keyClicks(edit("txtProjectNo"), QStringLiteral(" J-7 "));
    page(2);
    click(status(0));
    click(status(4));
    // A date set from code counts as a change too, which is why criterion 9 is among the flags
    // expected after Run.
    picker("dtpIssuedFrom")->setDate(QDate(2023, 4, 5));
    // Set while the dialog is already open, so Run has to leave the flag as it finds it in the
    // shared filter. Writing back a copy taken on opening would lose it.
    gSIRFilter.Flags[19] = true;

    click("cmdRun");
    EXPECT_FALSE(dialog->isVisible());
    const SIRFilter& f = gSIRFilter;
    EXPECT_EQ(f.Reference, QStringLiteral("IR-00"));
    EXPECT_EQ(f.RaisedBy, QStringLiteral("Ann"));
    EXPECT_EQ(f.SystemID, 3);
    EXPECT_EQ(f.SystemName, QStringLiteral("Environment"));
    EXPECT_EQ(f.SIRTypeName, QStringLiteral("NCR"));
    EXPECT_EQ(f.ClassificationID, 1);
    EXPECT_EQ(f.QADocID, 7);
    EXPECT_EQ(f.LocationID, 2);
    EXPECT_EQ(f.DepartmentID, 2);
    EXPECT_EQ(f.ProjectNo, QStringLiteral("J-7")) << "trimmed by the shared defaults";
    EXPECT_EQ(f.StatusSet, QStringLiteral(" 1 2 3 4"));
    EXPECT_EQ(f.RiskLevelSet, QStringLiteral(" 0 1 2 3"));
    EXPECT_EQ(f.IssuedOnFrom, QDate(2023, 4, 5));
    EXPECT_EQ(f.RespondByTo, QDate(2029, 1, 1));
    // Each number in the list belongs to an input used above, for example 1 to the type, 9 to the
    // issued date and 17 to the department. The status and level clicks add none, as they have no
    // criterion box.
    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        EXPECT_EQ(f.Flags[size_t(i)], (QList<int>{1, 2, 3, 6, 9, 13, 14, 15, 16, 17}.contains(i))) << i;
    EXPECT_TRUE(f.Flags[19]) << "switches 18-20 stay";
    // The setting keeps the location's name, while the filters keep its ID. Reset later finds the
    // row again from that name.
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QStringLiteral("Perth"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral("J-7"));
    EXPECT_EQ(gCorrectiveActionsFilter.LocationID, 2) << "every register starts from that location";
    EXPECT_EQ(gCorrectiveActionsFilter.ProjectNo, QStringLiteral("J-7"));

    // The blank location and an empty number clear them everywhere.
    auto again = open();
    // From here the helpers reach the second dialog. The first one still exists, hidden, until the
    // test ends.
    page(1);
    pickNamed(list("sscboLocation"), QString());
    edit("txtProjectNo")->selectAll();
    QTest::keyClick(edit("txtProjectNo"), Qt::Key_Backspace);
    click("cmdRun");
    EXPECT_EQ(gSIRFilter.LocationID, 0);
    EXPECT_EQ(gCorrectiveActionsFilter.LocationID, 0);
    EXPECT_EQ(gCorrectiveActionsFilter.ProjectNo, QString());
    EXPECT_EQ(GetRegSetting(QStringLiteral("Location")), QString());
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QString());
}

TEST_P(SIRFilterDialogTest, ResetThenRunStoresTheRegisterDefaults)
{
    // Blanks and lower case are deliberate: the remembered name must still select the row "Perth".
    // The project number below is shown with its leading blank after Reset and loses it only on
    // Run.
    SaveRegSetting(QStringLiteral(" perth "), QStringLiteral("Location"));
    SaveRegSetting(QStringLiteral(" J-9"), QStringLiteral("ProjectNo"));
    SIRFilter f = defaultFilter();
    f.SystemName = QStringLiteral("Safety");
    f.ScopeName = QStringLiteral("Internal");
    f.QADocID = 5;
    f.StatusSet = QStringLiteral("4");
    f.RiskLevelSet = QString();
    f.Reference = QStringLiteral("IR");
    f.ShowOverdue = true;
    // Turns on each flag, so that a criterion Reset failed to clear would be seen.
    f.Flags.fill(true);
    gSIRFilter = f;

    auto dialog = open();
    click("cmdReset");
    for (const char* name : {"sscboSystem", "sscboScope", "sscboType", "sscboClassification", "sscboDepartment",
                             "sscboQADocument"})
        EXPECT_EQ(list(name)->currentRow(), 0) << name;
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Perth")) << "the remembered location's row";
    EXPECT_EQ(edit("txtProjectNo")->text(), QStringLiteral(" J-9"));
    EXPECT_EQ(edit("txtReference")->text(), QString());
    EXPECT_EQ(statuses(), (Five{true, true, true, true, false}));
    EXPECT_EQ(levels(), (Five{true, true, true, true, true}));
    // Reset fills in the location and project number, and filling an input normally ticks its box.
    // Here both criteria must end up clear all the same.
    EXPECT_EQ(boxes(), Boxes{});
    EXPECT_FALSE(overdue()->isChecked());
    EXPECT_EQ(picker("dtpIssuedTo")->date(), zav::sys::today());
    EXPECT_EQ(picker("dtpRespondTo")->date(), QDate(2029, 1, 1));
    EXPECT_EQ(dump(gSIRFilter), dump(f)) << "Reset stores nothing";

    click("cmdRun");
    EXPECT_EQ(gSIRFilter.StatusSet, QStringLiteral(" 0 1 2 3"));
    EXPECT_EQ(gSIRFilter.RiskLevelSet, QStringLiteral(" 0 1 2 3 4"));
    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        EXPECT_FALSE(gSIRFilter.Flags[size_t(i)]) << i;
    EXPECT_FALSE(gSIRFilter.ShowOverdue);
    // The remembered location is stored although its criterion is off. The ID and the flag are
    // separate, and a value alone does not switch a criterion on.
    EXPECT_EQ(gSIRFilter.LocationID, 2);
    EXPECT_EQ(gSIRFilter.ProjectNo, QStringLiteral("J-9"));
    EXPECT_EQ(gSIRFilter.QADocID, 0);
    EXPECT_EQ(gSIRFilter.SystemID, 0);
    EXPECT_EQ(gSIRFilter.SystemName, QString());
    EXPECT_EQ(gSIRFilter.RaisedFrom, QDate(1930, 1, 1));
    EXPECT_EQ(gSIRFilter.RespondByTo, QDate(2029, 1, 1));
}

TEST_P(SIRFilterDialogTest, WithVaultDocumentsNoCategoryMeansNoDocumentList)
{
    // Has to be set before open(), so that the dialog is built with this document source.
    gUseNRVDocInfo = true;
    gSIRFilter.QADocID = -57;
    gSIRFilter.Flags[14] = true;
    auto dialog = open();
    // Not even the blank row is there, unlike the ordinary document list. Run must cope with a
    // list that has no current row and store 0 in place of the old ID.
    EXPECT_EQ(list("sscboQADocument")->rowCount(), 0) << "no vault category is linked";
    EXPECT_EQ(list("sscboQADocument")->text(), QString());
    click("cmdRun");
    EXPECT_EQ(gSIRFilter.QADocID, 0) << "no document to filter by";
}

TEST_P(SIRFilterDialogTest, ShownModallyWithItsHelpTopic)
{
    QList<int> topics;
    SetHelpContextHandler([&topics](int id) { topics << id; });
    const QString before = dump(gSIRFilter);
    QString caption;
    // Queued before the dialog is shown, because ShowSIRFilter() returns only after the dialog
    // closes. The function runs inside the dialog's event loop and has to end by closing it, or
    // the test would not go on.
    QTimer::singleShot(0, [&caption] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // ShowSIRFilter() hands back no pointer, so the dialog is looked up by object name
            // among the top-level windows. Hidden ones are passed over.
            if (w->objectName() != QLatin1String("frmZAVFilterSIR") || !w->isVisible())
                continue;
            caption = w->windowTitle();
            // Gives the dialog a real change to discard. Without it the filter would come out
            // equal even if closing did store the inputs.
            w->findChild<QLineEdit*>(QStringLiteral("txtReference"))->setText(QStringLiteral("IR-5"));
            w->findChild<QPushButton*>(QStringLiteral("cmdHelp"))->click();
            w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        }
    });
    ShowSIRFilter();
    // The caption is filled in only when the queued function found the dialog, so this also proves
    // that the steps inside it took place.
    EXPECT_EQ(caption, QStringLiteral("ZAV - Improvements Filter"));
    EXPECT_EQ(topics, QList<int>{910});
    EXPECT_EQ(dump(gSIRFilter), before) << "closed without Run";
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

// Tests written with TEST_P run only for the parameters the suite is instantiated with, so without
// this line none of the cases above would be executed.
ZAV_INSTANTIATE_DB_TEST(SIRFilterDialogTest);

}  // namespace
