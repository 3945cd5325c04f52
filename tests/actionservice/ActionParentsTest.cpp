// The registry through which the registers offer the items an action can
// arise from.
#include "actionservice/ActionParents.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Tests a shared registry that maps a module to a pair of callbacks, one listing parent items and
// one answering a column for an item id. Each test registers lambdas through
// RegisterActionParentSource and reads them back through ActionParentList and ActionParentDetail.
// Without a callback the list is empty and the detail falls back to fixed answers chosen by module
// and column. Registrations outlive a single test, so the fixture clears them before and after;
// otherwise a source left by one test would answer in the next.
class ActionParentsTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearActionParentSources(); }
    void TearDown() override { ClearActionParentSources(); }
};

struct FallbackCase
{
    int module;
    const char* column;
    const char* expected;
};

TEST_F(ActionParentsTest, WithoutASourceTheRegistersAnswersForNoItemAreGiven)
{
    // The fallback matches column names without regard to case: FLOCATIONID in module 6 gives "0"
    // just as fLocationID does. Those id columns give "0" in module 6, while module 4 gives an
    // empty text for fLocationID and module 3 for fDepartmentID.
    const FallbackCase cases[] = {
        {4, "SystemName", "Quality"},   {6, "SystemName", "Safety"},  {3, "SystemName", ""},
        {2, "SystemName", ""},          {6, "fLocationID", "0"},      {6, "fDepartmentID", "0"},
        {6, "FLOCATIONID", "0"},        {4, "fLocationID", ""},       {3, "fDepartmentID", ""},
        {4, "SIRInitiator", ""},        {6, "ReportedBy", ""},        {3, "RaisedBy", ""},
    };
    for (const FallbackCase& c : cases)
        EXPECT_EQ(ActionParentDetail(ZavModule(c.module), 17, QLatin1String(c.column)), QLatin1String(c.expected))
            << "module " << c.module << " column " << c.column;
    for (int module : {2, 3, 4, 6})
        EXPECT_TRUE(ActionParentList(ZavModule(module), true).isEmpty()) << module;
}

TEST_F(ActionParentsTest, ARegisteredSourceAnswersForItsModuleOnly)
{
    // The lambdas below write into these lists by reference, so the test can check that the
    // arguments arrive unchanged and how often the source is asked. The lists must live as long as
    // the source may be called.
    QList<bool> listCalls;
    QList<QPair<int, QString>> detailCalls;
    RegisterActionParentSource(
        ZavModule::AccidentIncidentAndHazard, {[&](bool includeClosed) {
                listCalls << includeClosed;
                QList<ParentItemRow> rows{{9, QStringLiteral("INC-009"), QStringLiteral("Slip")}};
                // The source itself decides what counts as closed. The list growing from one row
                // to two shows that the registry passes the flag on instead of filtering.
                if (includeClosed)
                    rows.append({4, QStringLiteral("INC-004"), QStringLiteral("Closed trip")});
                return rows;
            },
            [&](int id, const QString& column) {
                detailCalls << qMakePair(id, column);
                return QStringLiteral("%1:%2").arg(id).arg(column);
            }});

    const QList<ParentItemRow> open = ActionParentList(zav::ZavModule::AccidentIncidentAndHazard, false);
    // A fatal check, because open[0] on an empty list would be out of range.
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].id, 9);
    EXPECT_EQ(open[0].reference, QStringLiteral("INC-009"));
    EXPECT_EQ(open[0].details, QStringLiteral("Slip"));
    EXPECT_EQ(ActionParentList(zav::ZavModule::AccidentIncidentAndHazard, true).size(), 2);
    EXPECT_EQ(listCalls, (QList<bool>{false, true}));

    // The source's own answer stands, also where the fallback would differ.
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::AccidentIncidentAndHazard, 9, QStringLiteral("SystemName")), QStringLiteral("9:SystemName"));
    // An id of 0 is handed to the source like any other id.
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::AccidentIncidentAndHazard, 0, QStringLiteral("fLocationID")), QStringLiteral("0:fLocationID"));
    ASSERT_EQ(detailCalls.size(), 2);

    // Other modules are untouched.
    EXPECT_TRUE(ActionParentList(zav::ZavModule::NonConformanceAndImprovement, true).isEmpty());
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::NonConformanceAndImprovement, 9, QStringLiteral("SystemName")), QStringLiteral("Quality"));
    EXPECT_EQ(detailCalls.size(), 2);
}

TEST_F(ActionParentsTest, ALaterRegistrationReplacesTheSourceAndClearingForgetsAll)
{
    // Both registrations name the same module. The list then holds one row, with id 2, so the
    // second pair replaces the first and is not added to it.
    RegisterActionParentSource(zav::ZavModule::RiskAndOpportunity, {[](bool) { return QList<ParentItemRow>{{1, QStringLiteral("A"), {}}}; },
                                   [](int, const QString&) { return QStringLiteral("first"); }});
    RegisterActionParentSource(zav::ZavModule::RiskAndOpportunity, {[](bool) { return QList<ParentItemRow>{{2, QStringLiteral("B"), {}}}; },
                                   [](int, const QString&) { return QStringLiteral("second"); }});
    ASSERT_EQ(ActionParentList(zav::ZavModule::RiskAndOpportunity, false).size(), 1);
    EXPECT_EQ(ActionParentList(zav::ZavModule::RiskAndOpportunity, false)[0].id, 2);
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::RiskAndOpportunity, 2, QStringLiteral("RaisedBy")), QStringLiteral("second"));

    ClearActionParentSources();
    EXPECT_TRUE(ActionParentList(zav::ZavModule::RiskAndOpportunity, false).isEmpty());
    // A null and an empty QString compare equal, so either would pass here.
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::RiskAndOpportunity, 2, QStringLiteral("RaisedBy")), QString());
}

TEST_F(ActionParentsTest, ASourceWithOnlyAListAnswersDetailsAsNoSourceDoes)
{
    // The two callbacks are optional separately. The missing one behaves as if no source were
    // registered, while the other is still used: here the list has its row and SystemName still
    // gives Quality.
    RegisterActionParentSource(zav::ZavModule::NonConformanceAndImprovement, {[](bool) { return QList<ParentItemRow>{{5, QStringLiteral("IR-5"), {}}}; }, {}});
    EXPECT_EQ(ActionParentList(zav::ZavModule::NonConformanceAndImprovement, false).size(), 1);
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::NonConformanceAndImprovement, 5, QStringLiteral("SystemName")), QStringLiteral("Quality"));

    RegisterActionParentSource(zav::ZavModule::AccidentIncidentAndHazard, {{}, [](int, const QString&) { return QStringLiteral("x"); }});
    EXPECT_TRUE(ActionParentList(zav::ZavModule::AccidentIncidentAndHazard, true).isEmpty());
    EXPECT_EQ(ActionParentDetail(zav::ZavModule::AccidentIncidentAndHazard, 1, QStringLiteral("ReportedBy")), QStringLiteral("x"));
}

}  // namespace
