/*
 * Prepares a database with a logged-in administrator, one job and one improvement, incident and
 * risk item, and reads back the notices that arrived at the mail server. A test adds recipients
 * and actions through the insert helpers, fills a grid through the register's own loaders, and
 * later turns the delivered messages into Notice values. The token in every generated address ties
 * a message to its test. The action parent sources and the two grid filters are global state, so
 * SetUp and the loaders set them anew and TearDown clears the sources.
 */
#include "NoticesFixture.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "core/Cipher.h"
#include "improvements/ImprovementLookups.h"
#include "incidents/IncidentLookups.h"
#include "platform/db/Recordset.h"
#include "risk/RiskLookups.h"

#include <QElapsedTimer>
#include <QThread>

namespace noticestest {

void NoticesTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in a called function returns only from that function. Without this
    // check, here and after attachServer, the rest would go on with a setup that is not there.
    if (IsSkipped() || HasFatalFailure())
        return;
    attachServer(QStringLiteral("notices"));
    if (IsSkipped() || HasFatalFailure())
        return;
    // The id 1 is also the UserID of the row inserted next, so the logged-in user and the stored
    // user are the same.
    logIn(1, QStringLiteral("Admin Ann"), 2);
    // Stored active, so that the routines open to every level let her
    // write; as a User with no alerts, so that no list of users and no
    // level-limited routine counts her.
    insert(QStringLiteral("tblZAV_UserAccess"), {{"UserID", 1},
                                                {"UserName", "Admin Ann"},
                                                {"NRVUserID", 0},
                                                {"ZAVAccessLevel", 0},
                                                {"RiskAlertLevel", -1},
                                                {"PriorityAlertLevel", -1},
                                                {"Active", 1}});
    zav::InstallImprovementActionParents();
    zav::InstallIncidentActionParents();
    zav::InstallRiskActionParents();
    // The improvement below refers to this job through fProjectID 6. Job 6, improvement 5,
    // incident 3 and risk item 9 have different ids, so an action linked through the wrong column
    // does not hit another parent by chance.
    addJob(6, QStringLiteral("J-100"), QStringLiteral("Bridge"));
    insert(QStringLiteral("tblZAV_ImprovementsRegister"),
           {{"SIRID", 5},
            {"SIRReference", "IR-005"},
            {"fSIRStatusID", 1},
            {"SIRDetails", "Guard rail missing"},
            {"SIRInitiator", "Site Office"},
            {"fProjectID", 6}});
    insert(QStringLiteral("tblHSE_IncidentsHazardsRegister"),
           {{"IHID", 3},
            {"IHReference", "INC-003"},
            {"Details", "Slip on stairs"},
            {"ReportedBy", "Gate Keeper"},
            {"fSystemID", 2},
            {"fIHTypeID", 1},
            {"fIHSeverityID", 1},
            {"fIHStatusID", 1}});
    insert(QStringLiteral("tblRisk_ItemsRegister"),
           {{"ROItemID", 9},
            {"ROReference", "RO-009"},
            {"RODetails", "Crane failure"},
            {"RaisedBy", "Planner"},
            {"fROTypeID", 1},
            {"fROStatusID", 1},
            {"fLikelihoodID", 1}});
}

void NoticesTest::TearDown()
{
    // GoogleTest calls TearDown even when SetUp returned early, so this line also runs when no
    // source was installed.
    zav::ClearActionParentSources();
    RegisterTest::TearDown();
}

QString NoticesTest::address(const QString& local) const
{
    return local + QLatin1Char('.') + token_ + QStringLiteral("@zavora.org");
}

void NoticesTest::addMailUser(int id, const QString& name, const QString& local, int priorityAlert)
{
    // An empty local bypasses address(), which would still give it the text ".<token>@zavora.org"
    // and so a user with an address.
    addUser(id, name, local.isEmpty() ? QString() : address(local), 0);
    // The threshold is set by a separate UPDATE, which finds the row by id and therefore has to
    // follow addUser.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET PriorityAlertLevel = ? WHERE UserID = ?"),
                {priorityAlert, id});
}

void NoticesTest::addAction(const Action& a)
{
    // An action is tied to its parent only by the link columns, which stay 0 unless the test sets
    // them. DateClosed is written as a null string even when closed is 1.
    insert(QStringLiteral("tblZAV_ActionsRegister"),
           {{"ActionID", a.id},         {"ModuleNo", a.module},     {"ActionTitle", a.title},
            {"ActionDescription", a.description},
            {"DateRaised", a.raised},   {"ByWho", a.byWho},         {"ByWhoEmail", a.byWhoEmail},
            {"ByWhen", a.byWhen},       {"Closed", a.closed},       {"DateClosed", QString()},
            {"PriorityLevel", a.priority}, {"fSystemID", 1},        {"fLocationID", 0},
            {"fDepartmentID", 0},       {"fProjectID", a.project},  {"fSIRID", a.sir},
            {"fIHID", a.ih},            {"fRiskID", a.risk},        {"fMeetingID", a.meeting},
            {"fActionType", 0},         {"fQADocID", 0},            {"fIssuedBy", 0}});
}

void NoticesTest::loadCorrectiveGrid(zav::ui::GridModel& grid, bool includeClosed)
{
    grid.setColumns(zav::ActionsGridColumns());
    // The filter is global and may still hold an earlier test's settings. IncludeClosed is set
    // after the reset, which would otherwise undo it.
    zav::ResetCorrectiveActionsFilter();
    zav::gCorrectiveActionsFilter.IncludeClosed = includeClosed;
    zav::GetAllActions(grid, zav::gCorrectiveActionsFilter, QStringLiteral("DEFAULT"), 0);
}

void NoticesTest::loadReviewGrid(zav::ui::GridModel& grid)
{
    grid.setColumns(zav::ActionsGridColumns());
    zav::ResetReviewActionsFilter();
    zav::GetModuleActions(grid, zav::ZavModule::LeadershipAndCommitment, zav::gReviewActionsFilter,
                          QStringLiteral("DEFAULT"), 0);
}

QList<Notice> NoticesTest::notices(int atLeast) const
{
    // With atLeast 0 the loop does not run and the result is what has arrived so far. With atLeast
    // 2 and one message present, it looks again every 50 ms. After 60 seconds it returns what it
    // has, so the caller still has to check the number.
    QList<QByteArray> raw = delivered();
    QElapsedTimer waited;
    waited.start();
    // Only a missing message makes it wait this long: a busy machine may
    // take its time to hand the messages over.
    while (raw.size() < atLeast && waited.elapsed() < 60000) {
        QThread::msleep(50);
        // The new list replaces the old one, so a message seen twice is not counted twice.
        raw = delivered();
    }
    QList<Notice> out;
    for (const QByteArray& bytes : raw) {
        const mailtest::Part part = mailtest::parse(bytes);
        Notice n;
        n.to = part.text("To");
        n.subject = part.text("Subject");
        n.vault = part.text("X-Zavora-NRV-Vault");
        n.catalogNo = part.text("X-Zavora-CatalogNo");
        // A message without an HTML part keeps a null html and still counts as a notice.
        if (const mailtest::Part* html = part.find(QStringLiteral("text/html")))
            n.html = QString::fromUtf8(html->decoded());
        out << n;
    }
    return out;
}

Notice NoticesTest::noticeTo(const QList<Notice>& all, const QString& local) const
{
    QList<Notice> found;
    for (const Notice& n : all)
        if (n.to.contains(address(local)))
            found << n;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. With no match
    // the caller gets a blank Notice, and with several the first one.
    EXPECT_EQ(found.size(), 1) << "notices to " << local.toStdString();
    return found.isEmpty() ? Notice() : found.first();
}

QList<int> NoticesTest::alertedUsers(int actionID)
{
    // Each alert row gives one entry, so a user alerted twice appears twice.
    QList<int> users;
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT fUserID FROM tblZAV_UserAlerts WHERE fActionID = ? ORDER BY fUserID"),
            {actionID});
    for (; !rs.eof(); rs.moveNext())
        users << rs.value(0).toInt();
    return users;
}

QList<int> NoticesTest::alertedUsersOfRequest(int sirID)
{
    QList<int> users;
    zav::db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT fUserID FROM tblZAV_UserAlerts WHERE fSIRID = ? ORDER BY fUserID"),
            {sirID});
    for (; !rs.eof(); rs.moveNext())
        users << rs.value(0).toInt();
    return users;
}

QString visible(const QString& html)
{
    QString out = html;
    // Only the character U+00A0 is replaced; the entity text "&nbsp;" would stay as it is. The
    // mark makes the count of such spaces visible and matches what nb() builds.
    out.replace(QChar(0x00A0), QLatin1Char('~'));
    return out;
}

}  // namespace noticestest
