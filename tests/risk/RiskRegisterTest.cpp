// The risk register's load through its filter record, its sorts, single
// columns of an item and the open items an action can arise from, on both
// engines.
#include "riskmodel/RiskFixture.h"
#include "support/QtPrinters.h"

#include "actionservice/ActionParents.h"
#include "core/ConfigStores.h"
#include "core/Settings.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"
#include "risk/RiskGrid.h"
#include "risk/RiskLookups.h"
#include "risk/RiskRegister.h"

#include <QDate>

using namespace zav;
using risktest::RiskTest;

namespace {

// SetUp leaves an empty register, three lookup rows and the default filter. A test then writes
// rows through item(), changes a copy of the filter or the member itself, and loads the grid
// through ids(), which returns the listed ids as one text such as "2,1". The load also leaves its
// rows in the shared model, so cell checks after ids() read that last load. Message boxes
// collected by the fixture show whether a load reported a failure.
class RiskRegisterTest : public RiskTest
{
protected:
    void SetUp() override
    {
        RiskTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be looked at here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests compare complete id lists, so a row left in the register by the setup before
        // this would break them.
        conn().exec(QStringLiteral("DELETE FROM tblRisk_ItemsRegister"));
        model.setColumns(RiskGrid().gridColumns());
        // Location 3, department 2 and job 4 are the rows that items point at when a test expects
        // a name to be joined in.
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 3}, {"Location", "Perth"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_OfficeDepartments"), {{"DepartmentID", 2}, {"DepartmentName", "Works"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_Jobs"),
               {{"ProjectID", 4}, {"ProjectNumber", "J-100"}, {"ProjectName", "Bridge"}, {"ClientName", "Council"}, {"Active", 1}});
        // The sort order is a global that GetRiskSortOrder reads to decide the direction, so a
        // click made in one test would otherwise change the result in another.
        gRiskSortOrder = kDefaultSortOrder;
        filter = RiskFilter();
        ResetRiskFilter(filter);
    }

    // The defaults describe an item that the default filter lists, so a test names only what
    // matters to it. Designated initialisers must follow the declaration order, so moving a field
    // breaks the callers.
    struct Item
    {
        int id;
        QString reference;
        // Items that leave this alone share one raised day, and their order then falls to the
        // reference.
        QString raised = QStringLiteral("2026-03-01");
        int status = 1;
        int type = 1;
        int likelihood = 3;
        // A QVariant rather than an int, so that a test can store Null with {}; the dates below
        // use the same means.
        QVariant residual = 2;
        // 0 stands for no location, and likewise for department and project; the location and
        // department criteria keep such items.
        int location = 0;
        int department = 0;
        int project = 0;
        int confidential = 0;
        QString assignedTo = {};
        QVariant nextReview = {};
        QVariant closedOn = {};
        QString details = {};
        int system = 1;
    };

    // Writes one register row. The details and tracking texts carry the id, for example "Item 3"
    // and "Tracking 3", so a later check can tell which row a value came from.
    void item(const Item& i)
    {
        insert(QStringLiteral("tblRisk_ItemsRegister"),
               {{"ROItemID", i.id},
                {"ROReference", i.reference},
                {"DateRaised", i.raised},
                {"RaisedBy", QStringLiteral("Ann Admin")},
                {"RODetails", i.details.isEmpty() ? QStringLiteral("Item %1").arg(i.id) : i.details},
                {"fROTypeID", i.type},
                {"fROStatusID", i.status},
                {"fLikelihoodID", i.likelihood},
                {"fResidualRiskID", i.residual},
                {"fLocationID", i.location},
                {"fDepartmentID", i.department},
                {"fProjectID", i.project},
                {"fSystemID", i.system},
                {"Confidential", i.confidential},
                {"AssignedTo", i.assignedTo},
                {"NextReviewDate", i.nextReview},
                {"ClosedOn", i.closedOn},
                {"ROTracking", QStringLiteral("Tracking %1").arg(i.id)}});
    }

    // The ids the grid lists, in order.
    QString ids(const RiskFilter& f, const QString& sort = kDefaultSortOrder, int select = 0, int* row = nullptr)
    {
        // The last argument asks for references in full; the short form needs a direct call to
        // GetROItems. The result is the row chosen for the id in select, or -1 when the grid is
        // empty.
        const int r = GetROItems(model, gCurrentUser.UserID, f, sort, select, true);
        if (row)
            *row = r;
        QStringList out;
        // The ids are read back from the model and not from the table, so the filter, the grants
        // and the sort have all been applied. An empty grid gives an empty text.
        for (int i = 0; i < model.count(); ++i)
            out << model.cell(i, QStringLiteral("ROID"));
        return out.join(QLatin1Char(','));
    }

    ui::GridModel model;
    RiskFilter filter;
};

// Parameterised tests run only for the parameters an instantiation supplies. It may stand ahead of
// the tests, since GoogleTest joins the two when the program starts.
ZAV_INSTANTIATE_DB_TEST(RiskRegisterTest);

}  // namespace

// Three items differ in what the defaults look at: item 1 passes, item 2 has a Null residual
// level, and item 3 has status 7.
TEST_P(RiskRegisterTest, DefaultFilterListsOpenItemsNewestFirstWithTheirRowLayout)
{
    item({.id = 1, .reference = QStringLiteral("RO-000001"), .raised = QStringLiteral("2026-01-05"), .residual = 4,
          .location = 3, .department = 2, .project = 4, .confidential = 1, .assignedTo = QStringLiteral("Bo"),
          .nextReview = QStringLiteral("2026-06-30")});
    // This item has no job, no location and a system id without a row, so it shows what the grid
    // puts in place of missing joined values.
    item({.id = 2, .reference = QStringLiteral("RO-000002"), .raised = QStringLiteral("2026-02-05"), .residual = {},
          .nextReview = QStringLiteral("1930-01-01"), .system = 99});
    item({.id = 3, .reference = QStringLiteral("RO-000003"), .raised = QStringLiteral("2026-02-05"), .status = 7,
          .closedOn = QStringLiteral("2026-02-06")});
    EXPECT_EQ(ids(filter), QStringLiteral("1")) << "status 7 and a Null level are left out by the defaults";
    // With no residual levels named, the level restricts nothing and item 2 appears. Item 3 stays
    // out because the status criterion still holds.
    filter.ResidualLevels.clear();
    EXPECT_EQ(ids(filter), QStringLiteral("2,1"));
    ASSERT_EQ(model.columnCount(), 37);
    // Item 2 was raised later, so row 0 is item 2 and row 1 is item 1 in the checks below.
    const auto cell = [this](int row, const char* column) { return model.cell(row, QLatin1String(column)); };
    EXPECT_EQ(cell(1, "ROReference"), QStringLiteral("RO-000001"));
    EXPECT_EQ(cell(1, "ResidualRisk"), QStringLiteral("Catastrophic"));
    EXPECT_EQ(cell(0, "ResidualRisk"), QStringLiteral("Minor")) << "a Null level shows Minor";
    EXPECT_EQ(cell(1, "ProjectNumber"), QStringLiteral("J-100"));
    EXPECT_EQ(cell(1, "ProjectName"), QStringLiteral("Bridge"));
    EXPECT_EQ(cell(1, "ClientName"), QStringLiteral("Council"));
    EXPECT_EQ(cell(0, "ProjectNumber"), QString()) << "no job, no job number";
    EXPECT_EQ(cell(1, "Location"), QStringLiteral("Perth"));
    EXPECT_EQ(cell(1, "Department"), QStringLiteral("Works"));
    EXPECT_EQ(cell(1, "Confidential"), QStringLiteral("True"));
    EXPECT_EQ(cell(0, "Confidential"), QStringLiteral("False"));
    EXPECT_EQ(cell(1, "SystemName"), QStringLiteral("Quality"));
    EXPECT_EQ(cell(0, "SystemName"), QStringLiteral("N/A")) << "no system row";
    EXPECT_EQ(cell(0, "NextReviewDate"), QString()) << "1930-01-01 stands for none";
    EXPECT_FALSE(cell(1, "NextReviewDate").isEmpty());
    EXPECT_EQ(cell(1, "Likelihood"), QStringLiteral("Possible"));
    EXPECT_EQ(cell(1, "LikelihoodID"), QStringLiteral("3"));
    EXPECT_EQ(cell(1, "Status"), QStringLiteral("Identified"));
    EXPECT_EQ(cell(1, "ROType"), QStringLiteral("Quality"));
    EXPECT_EQ(cell(1, "ROTracking"), QStringLiteral("Tracking 1"));
    EXPECT_EQ(cell(1, "AssignedTo"), QStringLiteral("Bo"));
    EXPECT_EQ(cell(1, "LocationID"), QStringLiteral("3"));
    EXPECT_EQ(cell(1, "QADocument"), QString());
    EXPECT_TRUE(boxes().isEmpty());
}

// Each case changes a fresh copy of the default filter and names the ids that must remain, newest
// first. Item 4 has status 7, so it shows up only where a case changes the statuses.
TEST_P(RiskRegisterTest, CriteriaAdmitWhatTheyName)
{
    item({.id = 1, .reference = QStringLiteral("RO-1"), .raised = QStringLiteral("2026-01-05"), .type = 1,
          .likelihood = 1, .residual = 0, .location = 3, .department = 2, .project = 4,
          .assignedTo = QStringLiteral("Bo O'Neil")});
    item({.id = 2, .reference = QStringLiteral("RO-2"), .raised = QStringLiteral("2026-02-05"), .type = 2,
          .likelihood = 2, .residual = 1, .confidential = 1, .assignedTo = QStringLiteral("Cy 50%")});
    item({.id = 3, .reference = QStringLiteral("RX-3"), .raised = QStringLiteral("2026-03-05"), .type = 3,
          .likelihood = 5, .residual = 4, .location = 5, .department = 6,
          .nextReview = QStringLiteral("2099-01-01")});
    item({.id = 4, .reference = QStringLiteral("RO-4"), .raised = QStringLiteral("2026-04-05"), .status = 7,
          .closedOn = QStringLiteral("2026-04-20")});
    // Item 1 has two impact rows and must still be listed once. Items 1 and 2 share criterion 2,
    // which gives "2,1", while document 5 belongs to item 1 alone.
    addImpact(1, 2, 3);
    addImpact(1, 3, 4, false, 5);
    addImpact(2, 2, 1);

    struct Case
    {
        const char* name;
        std::function<void(RiskFilter&)> set;
        const char* ids;
    };
    // A switch is on when its flag holds -1. A value without its switch is ignored: "RX" in
    // Reference alone still lists 3, 2 and 1.
    const auto on = [](RiskFilter& f, RiskFilter::Switch s) { f.Flags[size_t(s)] = -1; };
    // Statuses, likelihoods and residual levels are texts in which each digit is one admitted
    // value. Likelihoods "15" admits 1 and 5, which are items 1 and 3. An empty text, or "9" as a
    // status, restricts nothing, so even item 4 is listed.
    const Case cases[] = {
        {"nothing restricts", [](RiskFilter& f) { f.Statuses.clear(); f.Likelihoods.clear(); f.ResidualLevels.clear(); },
         "4,3,2,1"},
        {"status 7 only", [](RiskFilter& f) { f.Statuses = QStringLiteral("7"); }, "4"},
        {"a digit outside the range restricts nothing", [](RiskFilter& f) { f.Statuses = QStringLiteral("9"); },
         "4,3,2,1"},
        {"likelihoods", [](RiskFilter& f) { f.Likelihoods = QStringLiteral("15"); }, "3,1"},
        {"residual levels", [](RiskFilter& f) { f.ResidualLevels = QStringLiteral("14"); }, "3,2"},
        {"reference contains, switched on", [&](RiskFilter& f) { f.Reference = QStringLiteral("rx"); on(f, RiskFilter::kReference); }, "3"},
        {"reference switched off", [](RiskFilter& f) { f.Reference = QStringLiteral("RX"); }, "3,2,1"},
        {"apostrophe matched as itself", [&](RiskFilter& f) { f.AssignedTo = QStringLiteral("O'Neil"); on(f, RiskFilter::kAssignedTo); }, "1"},
        {"wildcard matched as itself", [&](RiskFilter& f) { f.AssignedTo = QStringLiteral("50%"); on(f, RiskFilter::kAssignedTo); }, "2"},
        {"type", [&](RiskFilter& f) { f.TypeID = 2; on(f, RiskFilter::kType); }, "2"},
        {"location keeps items of no location", [&](RiskFilter& f) { f.LocationID = 3; on(f, RiskFilter::kLocation); }, "2,1"},
        {"department keeps items of none", [&](RiskFilter& f) { f.DepartmentID = 6; on(f, RiskFilter::kDepartment); }, "3,2"},
        {"job number", [&](RiskFilter& f) { f.ProjectNo = QStringLiteral("100"); on(f, RiskFilter::kProjectNo); }, "1"},
        {"client", [&](RiskFilter& f) { f.ClientName = QStringLiteral("coun"); on(f, RiskFilter::kClientName); }, "1"},
        {"not confidential", [&](RiskFilter& f) { on(f, RiskFilter::kNotConfidential); }, "3,1"},
        {"raised range", [&](RiskFilter& f) {
             // Both ends belong to the range: item 2 was raised on the first day and item 3 on the
             // last.
             f.RaisedFrom = QDateTime(QDate(2026, 2, 5), QTime(0, 0));
             f.RaisedTo = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
             on(f, RiskFilter::kRaisedOn);
         }, "3,2"},
        {"next review range keeps items without one", [&](RiskFilter& f) {
             // Item 3 is due in 2099 and falls out, while items 1 and 2 have no review date and
             // stay.
             f.TargetTo = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
             on(f, RiskFilter::kNextReview);
         }, "2,1"},
        {"closed range", [&](RiskFilter& f) {
             // All seven statuses are admitted first, since the default would remove item 4 before
             // its closing date counted. Unlike the review range, this one drops items without a
             // date.
             f.Statuses = QStringLiteral("1234567");
             f.ClosedFrom = QDateTime(QDate(2026, 4, 20), QTime(0, 0));
             on(f, RiskFilter::kClosedOn);
         }, "4"},
        {"an impact criterion lists an item once", [&](RiskFilter& f) { f.CriteriaID = 2; on(f, RiskFilter::kCriteria); }, "2,1"},
        {"an impact document", [&](RiskFilter& f) { f.QADocID = 5; on(f, RiskFilter::kDocument); }, "1"},
        {"review due within 30 days keeps open items without a date", [](RiskFilter& f) {
             // With the status criterion gone, item 4 is still missing, so the review criterion
             // itself leaves closed items out.
             f.Statuses.clear();
             f.ReviewDueDays = 30;
         }, "2,1"},
    };
    for (const Case& c : cases) {
        // The copy keeps one case's switches and texts from reaching the next.
        RiskFilter f = filter;
        c.set(f);
        EXPECT_EQ(ids(f), QLatin1String(c.ids)) << c.name;
    }
    EXPECT_TRUE(boxes().isEmpty());
}

// A text typed into the filter is bound, never written into the statement:
// one too long for a search, or holding a NUL, is refused in plain words
// (not the engine's "pattern too complex" or "unrecognized token"), and the
// grid shows nothing; the longest allowed text is looked for as typed.
TEST_P(RiskRegisterTest, TypedCriteriaAreBoundAndTheirLengthBounded)
{
    // The stored text is exactly as long as the longest search allowed, so the first case can
    // match the whole of it.
    item({.id = 1, .reference = QStringLiteral("RO-1"), .assignedTo = QString(255, QLatin1Char('a'))});
    struct Case
    {
        const char* what;
        QString text;
        const char* ids;
        const char* box;  // "" for none
    };
    // The NUL is added as a QChar so that it becomes a real character inside the QString, with
    // more text after it. The last case is an ordinary search that finds nothing, and so expects
    // no box.
    const Case cases[] = {
        {"the longest text allowed", QString(255, QLatin1Char('a')), "1", ""},
        {"one character more", QString(256, QLatin1Char('a')), "",
         "A text to look for may have at most 255 characters; the one given has 256."},
        {"a hundred thousand characters", QString(100000, QLatin1Char('x')), "",
         "A text to look for may have at most 255 characters; the one given has 100000."},
        {"a NUL", QStringLiteral("a") + QChar::Null + QStringLiteral("' OR 1=1 --"), "",
         "A text to look for cannot hold a NUL character."},
        {"quotes and a statement end are text", QStringLiteral("a'); DROP TABLE tblRisk_ItemsRegister; --"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes of the previous case are dropped, so the count of one below belongs to this case
        // alone.
        prompt().clear();
        RiskFilter f = filter;
        f.AssignedTo = c.text;
        f.Flags[size_t(RiskFilter::kAssignedTo)] = -1;
        EXPECT_EQ(ids(f), QLatin1String(c.ids));
        if (*c.box) {
            // Fatal on purpose, because at(0) on an empty list would stop the whole program.
            ASSERT_EQ(boxes().size(), 1);
            EXPECT_TRUE(boxes().at(0).contains(QLatin1String(c.box))) << boxes().at(0).toStdString();
            // The refusal must not show a piece of the statement to the user.
            EXPECT_FALSE(boxes().at(0).contains(QStringLiteral("LIKE"))) << boxes().at(0).toStdString();
        } else {
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        }
    }
    // The row is still there after the loop, so the text holding DROP TABLE was only searched for.
    EXPECT_EQ(count(QStringLiteral("SELECT ROItemID FROM tblRisk_ItemsRegister")), 1);
}

// Three open items are due on consecutive days, January 30 and 31 and February 1, so a bound that
// is wrong by one day changes the list.
TEST_P(RiskRegisterTest, ReviewDueCountsItsDaysFromTheClockOverTheYearsEnd)
{
    item({.id = 1, .reference = QStringLiteral("RO-1"), .raised = QStringLiteral("2020-01-01"),
          .nextReview = QStringLiteral("2027-01-30")});
    item({.id = 2, .reference = QStringLiteral("RO-2"), .raised = QStringLiteral("2020-01-02"),
          .nextReview = QStringLiteral("2027-01-31")});
    item({.id = 3, .reference = QStringLiteral("RO-3"), .raised = QStringLiteral("2020-01-03"),
          .nextReview = QStringLiteral("2027-02-01")});
    // Its status is the open default, so only the closing date can keep it out. Its due date lies
    // within the reach of all the cases.
    item({.id = 4, .reference = QStringLiteral("RO-4"), .raised = QStringLiteral("2020-01-04"),
          .nextReview = QStringLiteral("2026-12-01"), .closedOn = QStringLiteral("2026-12-01")});
    // The last day counts: December 31 plus 30 days is January 30, which lists item 1, and 31 days
    // adds item 2. The time of day does not matter, as 23:59:59 shows. From 2025-12-31, 366 days
    // reach only 2027-01-01, before the first open item is due.
    const struct
    {
        QDateTime now;
        int days;
        const char* ids;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0)), 30, "1"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), 31, "2,1"},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), 30, "2,1"},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), 31, "3,2,1"},
        {QDateTime(QDate(2025, 12, 31), QTime(12, 0)), 366, ""},
    };
    for (const auto& c : cases) {
        // The clock is declared ahead of the load and lives for one pass, so the days are counted
        // from this case's date.
        const sys::FixedClock clock(c.now);
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        RiskFilter f = filter;
        f.Statuses.clear();
        f.ReviewDueDays = c.days;
        EXPECT_EQ(ids(f), QLatin1String(c.ids)) << c.days;
    }
    EXPECT_TRUE(boxes().isEmpty());
}

// Items 1, 2 and 3 have types 1, 2 and 3, so an id in a list also tells which type was let
// through.
TEST_P(RiskRegisterTest, OtherUsersSeeOnlyTheirGrantedTypes)
{
    item({.id = 1, .reference = QStringLiteral("RO-1"), .type = 1});
    item({.id = 2, .reference = QStringLiteral("RO-2"), .type = 2});
    item({.id = 3, .reference = QStringLiteral("RO-3"), .type = 3});
    gCurrentUser.UserID = 7;
    // Having no grants is not an error: the list is empty and no box appears at either level.
    for (int level : {0, 1}) {
        gCurrentUser.ZAVAccessLevel = level;
        EXPECT_EQ(ids(filter), QString()) << "no grants, nothing listed, level " << level;
        EXPECT_TRUE(boxes().isEmpty());
    }
    insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 7}, {"fROTypeID", 1}});
    insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 7}, {"fROTypeID", 3}});
    // Type 2 is granted to another user, which must not open item 2 to user 7.
    insert(QStringLiteral("tblRisk_UserAccess"), {{"fUserID", 8}, {"fROTypeID", 2}});
    EXPECT_EQ(ids(filter), QStringLiteral("1,3")) << "raised the same day: by reference";
    EXPECT_EQ(GetROItemDetail(2, QStringLiteral("RODetails")), QString()) << "an ungranted item reads as none";
    EXPECT_EQ(GetROItemDetail(3, QStringLiteral("RODetails")), QStringLiteral("Item 3"));
    // The user id remains 7 and the grants are unchanged, so the level alone brings item 2 back.
    gCurrentUser.ZAVAccessLevel = kLevelAdministrator;
    EXPECT_EQ(ids(filter), QStringLiteral("1,2,3"));
}

TEST_P(RiskRegisterTest, EverySortOfTheGridLoadsAndAClickTwiceReverses)
{
    item({.id = 1, .reference = QStringLiteral("RO-B"), .raised = QStringLiteral("2026-01-05"), .likelihood = 5});
    item({.id = 2, .reference = QStringLiteral("RO-A"), .raised = QStringLiteral("2026-02-05"), .likelihood = 1});
    item({.id = 3, .reference = QStringLiteral("RO-C"), .raised = QStringLiteral("2026-02-05"), .likelihood = 3});
    const RegisterDescription& d = RiskGrid();
    // Columns without a sort text are passed over. Splitting an empty text still gives one part,
    // so a load that lists nothing counts as 1 and fails the comparison with 3.
    for (int c = 0; c < d.columns.size(); ++c) {
        const QString asc = d.columns[c].sortAscending;
        if (asc.isEmpty())
            continue;
        EXPECT_EQ(ids(filter, asc).split(QLatin1Char(',')).size(), 3) << qPrintable(d.columns[c].name);
        EXPECT_EQ(ids(filter, d.columns[c].sortDescending).split(QLatin1Char(',')).size(), 3);
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    const int reference = d.columnIndex(QStringLiteral("ROReference"));
    gRiskSortOrder = kDefaultSortOrder;
    // The new order depends on the one in force, so the result has to be stored before the next
    // click. From the default order the first click sorts ascending, RO-A, RO-B, RO-C, and the
    // second reverses it.
    gRiskSortOrder = GetRiskSortOrder(reference);
    EXPECT_EQ(ids(filter, gRiskSortOrder), QStringLiteral("2,1,3"));
    gRiskSortOrder = GetRiskSortOrder(reference);
    EXPECT_EQ(ids(filter, gRiskSortOrder), QStringLiteral("3,1,2"));
    const int likelihood = d.columnIndex(QStringLiteral("Likelihood"));
    gRiskSortOrder = GetRiskSortOrder(likelihood);
    EXPECT_EQ(gRiskSortOrder, d.columns[likelihood].sortDescending) << "another column's order in force: descending";
    EXPECT_EQ(GetRiskSortOrder(d.columnIndex(QStringLiteral("ROID"))), kDefaultSortOrder);
    // The default order: newest raised, then reference, then id.
    EXPECT_EQ(ids(filter, QString()), QStringLiteral("2,3,1"));
    // An order text the grid does not know falls back to the default order: items 2 and 3 share
    // the newest day, and RO-A comes before RO-C.
    EXPECT_EQ(ids(filter, QStringLiteral("NoSuchColumn DESC")), QStringLiteral("2,3,1"));
}

// Sort texts are compared word for word, by column position, so moving a grid column changes what
// these numbers mean. The texts end in the item id, which settles the order of rows that are equal
// in all else.
TEST_P(RiskRegisterTest, SortTextsAreThoseOfTheHeaderClicks)
{
    const RegisterDescription& d = RiskGrid();
    struct Case
    {
        int column;
        const char* ascending;
        const char* descending;
    };
    const Case cases[] = {
        {1, "tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID",
         "tblRisk_ItemsRegister.ROReference DESC, tblRisk_ItemsRegister.ROItemID"},
        {3, "RaisedBy, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID",
         "RaisedBy DESC, DateRaised DESC, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID"},
        {12, "ROStatus, DateRaised DESC, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID",
         "ROStatus DESC, DateRaised DESC, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID"},
        {17, "fResidualRiskID, DateRaised DESC, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID",
         "fResidualRiskID DESC, DateRaised DESC, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID"},
        {36, "DepartmentName, DateRaised DESC, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID",
         "DepartmentName DESC, DateRaised DESC, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.ROItemID"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.columns[c.column].sortAscending, QLatin1String(c.ascending)) << c.column;
        EXPECT_EQ(d.columns[c.column].sortDescending, QLatin1String(c.descending)) << c.column;
    }
    // These columns have no sort text, which is also how the loop over the sorts recognises a
    // column to pass over.
    for (int c : {0, 4, 6, 8, 9, 11, 13, 22, 23, 25, 28, 34, 35})
        EXPECT_TRUE(d.columns[c].sortAscending.isEmpty()) << c;

    gRiskImpactsSortOrder = kDefaultSortOrder;
    EXPECT_EQ(GetRiskImpactsSortOrder(5), QStringLiteral("IsOpportunity, fConsequenceID, fROItemID DESC"));
    // The order is set by hand to what the first call returned, so the next call sees its own
    // column in force and reverses it. DESC goes to fConsequenceID only; the leading IsOpportunity
    // keeps its direction.
    gRiskImpactsSortOrder = QStringLiteral("IsOpportunity, fConsequenceID, fROItemID DESC");
    EXPECT_EQ(GetRiskImpactsSortOrder(5), QStringLiteral("IsOpportunity, fConsequenceID DESC, fROItemID DESC"));
    // Column 5 is still in force here, so a different column starts descending.
    EXPECT_EQ(GetRiskImpactsSortOrder(1), QStringLiteral("CriteriaName DESC, fROItemID DESC"));
    EXPECT_EQ(GetRiskImpactsSortOrder(6), kDefaultSortOrder);
    // SetUp restores only the register's own order, so this global is put back here.
    gRiskImpactsSortOrder = kDefaultSortOrder;
}

TEST_P(RiskRegisterTest, ReferencesShowWithoutThePrefixInTheShortModeAndTheRowIsChosenAgain)
{
    // An UPDATE on an empty table succeeds without changing a row, so the count below decides
    // whether a settings row must be added.
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET RiskReferencePrefix = 'RSK'"));
    if (count(QStringLiteral("SELECT * FROM tblZAV_Settings")) == 0)
        insert(QStringLiteral("tblZAV_Settings"), {{"RiskReferencePrefix", "RSK"}});
    // The raised days fall from item 1 to item 3, so rows 0, 1 and 2 hold items 1, 2 and 3.
    item({.id = 1, .reference = QStringLiteral("RSK000123"), .raised = QStringLiteral("2026-01-05")});
    item({.id = 2, .reference = QStringLiteral("rsk-25-0004"), .raised = QStringLiteral("2026-01-04")});
    item({.id = 3, .reference = QStringLiteral("000000"), .raised = QStringLiteral("2026-01-03")});
    int row = -1;
    ids(filter, kDefaultSortOrder, 2, &row);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(model.cell(0, QStringLiteral("ROReference")), QStringLiteral("RSK000123"));
    EXPECT_EQ(model.cell(2, QStringLiteral("ROReference")), QString()) << "a reference of 0 shows empty";
    // Called directly because ids() asks for full references. Short mode drops the prefix in
    // either letter case and then the leading zeros: RSK000123 becomes 123, while rsk-25-0004
    // keeps "-25-0004", since its zeros do not lead.
    GetROItems(model, 1, filter, kDefaultSortOrder, 0, false);
    EXPECT_EQ(model.cell(0, QStringLiteral("ROReference")), QStringLiteral("123"));
    EXPECT_EQ(model.cell(1, QStringLiteral("ROReference")), QStringLiteral("-25-0004"));
    ids(filter, kDefaultSortOrder, 99, &row);
    EXPECT_EQ(row, 0) << "an id not listed chooses the first row";
    RiskFilter none = filter;
    // No item here has status 7, so the grid is empty and there is no first row to fall back to.
    none.Statuses = QStringLiteral("7");
    ids(none, kDefaultSortOrder, 1, &row);
    EXPECT_EQ(row, -1);
}

TEST_P(RiskRegisterTest, SingleColumnsOfAnItemAndTheOpenItemsForActions)
{
    item({.id = 1, .reference = QStringLiteral("RO-000001"), .raised = QStringLiteral("2026-01-05"), .location = 3,
          .department = 2, .project = 4, .confidential = 1});
    item({.id = 2, .reference = QStringLiteral("RO-000002"), .status = 7});
    item({.id = 3, .reference = QStringLiteral("RO-000003")});
    // item() fills the tracking text for all rows, so the Null has to be written afterwards.
    conn().exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET ROTracking = NULL WHERE ROItemID = 3"));
    struct Case
    {
        int id;
        const char* column;
        QString expected;
    };
    // Column names match in any letter case, and joined columns such as ProjectNumber can be asked
    // for too. A Null value and an id without a row both read as an empty text, without a box.
    const Case cases[] = {
        {1, "RODetails", QStringLiteral("Item 1")},
        {1, "fLocationID", QStringLiteral("3")},
        {1, "fdepartmentid", QStringLiteral("2")},
        {1, "ProjectNumber", QStringLiteral("J-100")},
        {1, "Location", QStringLiteral("Perth")},
        {1, "DepartmentName", QStringLiteral("Works")},
        {1, "SystemName", QStringLiteral("Quality")},
        {1, "Confidential", QStringLiteral("True")},
        {1, "RaisedBy", QStringLiteral("Ann Admin")},
        {3, "ROTracking", QString()},
        {42, "RODetails", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetROItemDetail(c.id, QLatin1String(c.column)), c.expected) << c.column;
    EXPECT_FALSE(GetROItemDetail(1, QStringLiteral("DateRaised")).isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
    // An unknown column also returns an empty text, but reports it, so the box is what sets it
    // apart from a missing item.
    EXPECT_EQ(GetROItemDetail(1, QStringLiteral("NoSuchColumn")), QString());
    ASSERT_EQ(boxes().size(), 1);
    // Only the start and the end of the box are compared; the error text between them is left
    // open.
    EXPECT_TRUE(boxes().front().startsWith(QStringLiteral("ZAV - Get Risk/Opportunity Item Detail|Error (")));
    EXPECT_TRUE(boxes().front().endsWith(QStringLiteral(" (NoSuchColumn)")));

    // The action service finds risk items through a source registered for the module, so this must
    // come before the parent calls below.
    InstallRiskActionParents();
    QStringList open;
    // False asks for open items only, which leaves out item 2 with its status 7. Item 3 has the
    // default raised day in March and comes before item 1 from January.
    for (const ParentItemRow& r : ActionParentList(ZavModule::RiskAndOpportunity, false))
        open << QString::number(r.id) + QLatin1Char(':') + r.reference + QLatin1Char(':') + r.details;
    EXPECT_EQ(open.join(QLatin1Char(',')), QStringLiteral("3:RO-000003:Item 3,1:RO-000001:Item 1"));
    EXPECT_EQ(ActionParentList(ZavModule::RiskAndOpportunity, true).size(), 3);
    EXPECT_EQ(ActionParentDetail(ZavModule::RiskAndOpportunity, 1, QStringLiteral("ProjectNumber")), QStringLiteral("J-100"));
    // The registered sources outlive the fixture object, so they are removed before another test
    // runs.
    ClearActionParentSources();
}
