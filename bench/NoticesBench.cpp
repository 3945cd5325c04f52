// The corrective-action notice batch at 100,000 actions: 10,000 of them
// open, assigned to 1,000 people, with 300 users holding a priority alert
// threshold; improvement requests, incidents and risks as their parents.
// The batch (the grid's load, one request per assignee, the alerts and the
// information copies, sent through the loopback SMTP server) runs beside
// the mail layer sending the messages of its first round, pre-built; its
// selecting load runs beside the same statement through the engine's own
// client.
#include "NoticesBench.h"

#include "../tests/platform/mail/MailSupport.h"

#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsGrid.h"
#include "actionservice/ActionsRegister.h"
#include "core/Cipher.h"
#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "improvements/ImprovementLookups.h"
#include "incidents/IncidentLookups.h"
#include "mail/ActionNotices.h"
#include "mail/NoticeDelivery.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Settings.h"
#include "platform/ui/ScriptedPrompt.h"
#include "risk/RiskLookups.h"

#include <benchmark/benchmark.h>

#include <QUuid>

#include <map>

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::Engine;

constexpr int kActions = 100000;
constexpr int kAssignees = 1000;
// Has to match fill, which leaves the actions with i % 10 == 0 open: 10,000 of 100,000. batchRun
// checks the grid's row count against it.
constexpr int kOpenActions = kActions / 10;
constexpr int kUsers = 300;
// Used on both ends: fill enciphers the users' names and addresses with it and batchGlobals hands
// it to the program, which could not read them back under another key.
const QString kCipherKey = QStringLiteral("zavbench-notices");

// Every address of a run carries it, so that its messages are found in the
// server's Maildir: one per process and engine.
QString token(Engine engine)
{
    // Eight characters drawn once per process, so later calls give the same token; the closing "s"
    // or "p" keeps the two engines' messages apart in the one Maildir.
    static const QString base = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    return QStringLiteral("nb%1%2").arg(base, engine == Engine::SQLite ? QStringLiteral("s") : QStringLiteral("p"));
}

QString address(const QString& local, Engine engine)
{
    return local + QLatin1Char('.') + token(engine) + QStringLiteral("@zavora.org");
}

// Creates the schema, then writes the parents, the users and the actions in one transaction. The
// parents come first, so the ids the actions refer to are there already.
void fill(Connection& c)
{
    // Taken from the connection, so the addresses written carry the token that batchRun and the
    // floor later search for.
    const Engine engine = c.params().engine;
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    BenchPick pick;
    // The actions refer to improvement requests as 1 + pick(1000), so the count here and that
    // range have to stay equal; the same goes for the 300 incidents and 200 risks below.
    WriteRows(c, "tblZAV_ImprovementsRegister",
              {"SIRID", "SIRReference", "SIRDetails", "SIRInitiator", "fSIRStatusID"}, 1000, [](int i) {
                  return QVariantList{i, QStringLiteral("IR-%1").arg(i, 5, 10, QLatin1Char('0')),
                                      QStringLiteral("Guard rail missing at bay %1 of the north wall").arg(i),
                                      QStringLiteral("Site Office %1").arg(i % 7), 1};
              });
    WriteRows(c, "tblHSE_IncidentsHazardsRegister",
              {"IHID", "IHReference", "Details", "ReportedBy", "fSystemID", "fIHTypeID", "fIHSeverityID", "fIHStatusID"},
              300, [](int i) {
                  return QVariantList{i, QStringLiteral("IH-%1").arg(i, 5, 10, QLatin1Char('0')),
                                      QStringLiteral("Slip on the stairs of block %1").arg(i),
                                      QStringLiteral("Gate Keeper %1").arg(i % 5), 2, 1, 1, 1};
              });
    WriteRows(c, "tblRisk_ItemsRegister",
              {"ROItemID", "ROReference", "RODetails", "RaisedBy", "fSystemID", "fROTypeID", "fROStatusID",
               "fLikelihoodID"},
              200, [](int i) {
                  return QVariantList{i, QStringLiteral("RO-%1").arg(i, 5, 10, QLatin1Char('0')),
                                      QStringLiteral("Crane failure on lift %1").arg(i),
                                      QStringLiteral("Planner %1").arg(i % 3), 1, 1, 1, 1};
              });
    // Login name and address are stored enciphered. Each user's PriorityAlertLevel is 3, the
    // priority given to about one open action in 200, so roughly 50 actions are critical;
    // RiskAlertLevel is -1 throughout.
    WriteRows(c, "tblZAV_UserAccess",
              {"UserID", "UserName", "NTUserName", "EmailContact", "NRVUserID", "ZAVAccessLevel", "RiskAlertLevel",
               "PriorityAlertLevel", "Active"},
              kUsers, [engine](int i) {
                  return QVariantList{i,
                                      QStringLiteral("User %1").arg(i, 3, 10, QLatin1Char('0')),
                                      zav::EncipherText(QStringLiteral("user%1").arg(i), kCipherKey),
                                      zav::EncipherText(address(QStringLiteral("u%1").arg(i), engine), kCipherKey),
                                      0, 0, -1, 3, 1};
              });
    // The values added below follow the column order of ActionRowColumns; a column added there
    // needs a value at the same place here.
    RowWriter w(c, QStringLiteral("tblZAV_ActionsRegister"), ActionRowColumns());
    for (int i = 1; i <= kActions; ++i) {
        const bool open = i % 10 == 0;
        // Open actions go round the assignees in turn: 10 goes to person 1, 10000 to person 0 and
        // 10010 to person 1 again. Each of the 1,000 gets exactly ten, which is why the batch must
        // send kAssignees requests; a random choice could leave someone out.
        const int person = open ? (i / 10) % kAssignees : pick(kAssignees);
        // Half improvement requests, three tenths incidents, a fifth risks.
        const int share = pick(10);
        // Shares 0 to 4 give module 4, 5 to 7 give 6, and 8 and 9 give 3. The row below fills in
        // the parent id of that module alone and sets the other two to 0.
        const int module = share < 5 ? 4 : share < 8 ? 6 : 3;
        // A day number that benchDay turns into a date. The action falls due 14 to 73 days later,
        // and a closed one was closed after 30.
        const int raised = pick(3000);
        // One open action in 200 is critical: the copies list those.
        const int priority = open && pick(200) == 0 ? 3 : pick(3);
        // Braces evaluate their elements from left to right, so the draws inside the row happen in
        // a fixed order; as plain function arguments they could happen in any order and change the
        // data between compilers.
        w.add({i, module, benchDay(raised),
               QStringLiteral("Action %1: check the handrail at area %2").arg(i).arg(pick(90)),
               QStringLiteral("Inspect, repair and report back on item %1;\nrecord the result in the log.").arg(i),
               QString(), QStringLiteral("Assignee %1").arg(person), address(QStringLiteral("a%1").arg(person), engine),
               QStringLiteral("Works"), benchDay(raised + 14 + pick(60)), priority, QString(), open ? 0 : 1,
               open ? QVariant(QString()) : QVariant(benchDay(raised + 30)), 1, module == 4 ? 1 + pick(1000) : 0,
               module == 6 ? 1 + pick(300) : 0, module == 3 ? 1 + pick(200) : 0, 0, 0, 0, 0, 0, 1, 0});
    }
    // Rows the writer still holds must go out before the commit, or the last of them would miss
    // the transaction.
    w.flush();
    t.commit();
}

RegisterBench& bench()
{
    // Built once and then shared by batchRun and NoticesRegisterBench, so the batch and its
    // selecting load run over the same database. The named fields have to keep the order in which
    // RegisterBench declares them.
    static RegisterBench b{
        .key = QStringLiteral("Notices"),
        .title = QStringLiteral("corrective-action notice batch, its selecting load"),
        .pgDatabase = QStringLiteral("zavbench_notices"),
        .items = kActions,
        .fill = fill,
        .columns = zav::ActionsGridColumns(),
        .loads = [] {
            // The filter is reset and then copied. Both lambdas below hold the copy, so a later
            // change to the global cannot make the load and the plain statement select different
            // rows.
            zav::ResetCorrectiveActionsFilter();
            const zav::ActionsFilter filter = zav::gCorrectiveActionsFilter;
            return QList<RegisterLoad>{RegisterLoad{
                QStringLiteral("open"), QStringLiteral("GetAllActions, the open actions the batch walks"),
                [filter](zav::ui::GridModel& m) { zav::GetAllActions(m, filter, zav::kDefaultSortOrder, 0); },
                [filter](const zav::db::SqlDialect& d) {
                    // Same filter and sort order as the grid load above. The two must change
                    // together, or the comparison would set different statements side by side.
                    return Inlined(d, [&](QVariantList& params) {
                        return zav::AllActionsQuery(filter, zav::kDefaultSortOrder, d, params);
                    });
                }}};
        }};
    return b;
}

// Gives 0 when the variable is unset or not a number, which UseBenchSmtpServer takes as no server.
int smtpPort()
{
    return qEnvironmentVariableIntValue("ZAV_TEST_SMTP_PORT");
}

}  // namespace

bool UseBenchSmtpServer(benchmark::State& state)
{
    // Both are needed: the port to send to, and the Maildir to count what arrived.
    if (smtpPort() <= 0 || qEnvironmentVariable("ZAV_TEST_SMTP_MAILDIR").isEmpty()) {
        state.SkipWithError("ZAV_TEST_SMTP_PORT / ZAV_TEST_SMTP_MAILDIR are not set");
        return false;
    }
    zav::mail::SmtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = smtpPort();
    settings.security = zav::mail::Security::None;
    settings.senderAddress = QStringLiteral("bench@zavora.org");
    // Saved rather than passed on, because SendActionBatch is given no mail settings;
    // SendPrebuiltNotices loads these same ones back.
    settings.save();
    return true;
}

namespace {

// What the program's batch needs beside its database.
void batchGlobals()
{
    zav::gCipherKey = kCipherKey;
    // Starts from a blank record, so no field set by an earlier benchmark stays with the
    // administrator.
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = 1;
    zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
    // The three kinds of parent that fill spreads the actions over: improvement requests,
    // incidents and risks.
    zav::InstallImprovementActionParents();
    zav::InstallIncidentActionParents();
    zav::InstallRiskActionParents();
}

// Nothing is paused here: loading the grid and sending the batch are both timed in each round,
// while the Maildir is read before and after the loop.
void batchRun(benchmark::State& state, Engine engine)
{
    // The checks run in this order, and a failed database open leaves before the mail settings are
    // touched.
    if (!OpenRegisterMain(state, bench(), engine) || !UseBenchSmtpServer(state))
        return;
    batchGlobals();
    zav::ui::ScopedScriptedPrompt prompt;
    int sent = 0;
    int rows = 0;
    // The token stays the same for the whole process, so earlier runs have left messages under it;
    // only the difference belongs to this run.
    const qsizetype before = DeliveredNotices(token(engine));
    for (auto _ : state) {
        zav::ui::GridModel grid;
        grid.setColumns(zav::ActionsGridColumns());
        zav::ResetCorrectiveActionsFilter();
        zav::GetAllActions(grid, zav::gCorrectiveActionsFilter, zav::kDefaultSortOrder, 0);
        // Overwritten each round, like sent, so the checks below see the last round, whereas the
        // delivered count covers all of them.
        rows = grid.count();
        sent = zav::SendActionBatch(grid, false, zav::notices::kSendNow);
    }
    // Every open action walked, a request to each assignee, and what was
    // sent arrived.
    const qsizetype delivered = DeliveredNotices(token(engine)) - before;
    // A message box means the batch reported something, and its text says more than the counts, so
    // it is looked at first. The delivered count need only reach sent, since alerts and
    // information copies arrive on top of the requests.
    if (!prompt->boxes().isEmpty())
        state.SkipWithError(prompt->boxes().front().text.toStdString().c_str());
    else if (rows != kOpenActions || sent != kAssignees || delivered < sent)
        NotMeasured(state, QStringLiteral("%1 of %2 open actions walked, %3 requests to %4 assignees, %5 messages arrived")
                               .arg(rows)
                               .arg(kOpenActions)
                               .arg(sent)
                               .arg(kAssignees)
                               .arg(delivered));
    state.counters["rows"] = rows;
    state.counters["requests"] = sent;
    state.counters["messages"] = double(delivered);
}

}  // namespace

// Keeps one list per token, and references into the map stay valid when another token is added. An
// empty list is read again at the next call, so asking before the batch has delivered anything
// does no lasting harm. Once filled it stays, and the copies the floor sends never join it.
const QList<zav::mail::Message>& PrebuiltNotices(const QString& token)
{
    static std::map<QString, QList<zav::mail::Message>> made;
    QList<zav::mail::Message>& messages = made[token];
    if (!messages.isEmpty())
        return messages;
    for (const QByteArray& bytes : mailtest::deliveredNow(qEnvironmentVariable("ZAV_TEST_SMTP_MAILDIR"), token)) {
        const mailtest::Part part = mailtest::parse(bytes);
        zav::mail::Message m;
        // Rebuilds from the delivered text what this floor sends again: recipient, subject, HTML
        // body and two properties. The properties come back from the headers they travelled in; a
        // message without an HTML part gets no body.
        m.addTo(part.text("To"));
        m.subject = part.text("Subject");
        if (const mailtest::Part* html = part.find(QStringLiteral("text/html")))
            m.setHtmlBody(QString::fromUtf8(html->decoded()));
        m.setProperty(QStringLiteral("NRV Vault"), part.text("X-Zavora-NRV-Vault"));
        m.setProperty(QStringLiteral("CatalogNo"), part.text("X-Zavora-CatalogNo"));
        messages << m;
    }
    return messages;
}

void SendPrebuiltNotices(benchmark::State& state, const QString& token)
{
    if (!UseBenchSmtpServer(state))
        return;
    const QList<zav::mail::Message>& messages = PrebuiltNotices(token);
    // The messages exist only after a batch run of the same engine in this process, so running the
    // floor by itself with a benchmark filter ends here.
    if (messages.isEmpty()) {
        state.SkipWithError("the batch delivered nothing");
        return;
    }
    // The settings are read once, as a run reads them.
    const zav::mail::SmtpSettings settings = zav::mail::SmtpSettings::load();
    int failed = 0;
    // Counted after the messages were read and before the first is sent, so the batch's own
    // deliveries are left out of the check.
    const qsizetype before = DeliveredNotices(token);
    for (auto _ : state)
        for (const zav::mail::Message& m : messages)
            if (!zav::mail::send(m, settings).isSent())
                ++failed;
    // The count must match exactly: 1,100 messages over 2 rounds have to add 2,200, so a lost
    // message shows and so does a doubled one.
    const qsizetype delivered = DeliveredNotices(token) - before;
    if (failed > 0)
        state.SkipWithError("a pre-built message was refused");
    else if (delivered != messages.size() * state.iterations())
        NotMeasured(state, QStringLiteral("%1 of %2 messages arrived").arg(delivered).arg(messages.size()));
    state.counters["messages"] = double(messages.size());
}

// Reads the Maildir afresh at each call, which grows slower as messages pile up; keep it out of
// timed loops.
qsizetype DeliveredNotices(const QString& token)
{
    return mailtest::deliveredNow(qEnvironmentVariable("ZAV_TEST_SMTP_MAILDIR"), token).size();
}

RegisterBench NoticesRegisterBench()
{
    return bench();
}

void RegisterNoticeBatchBenchmarks()
{
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string name = zav::db::engineName(engine).toStdString();
        // The batch is registered ahead of its floor, which sends what the batch delivered. The
        // lambdas copy the engine because they run after this loop has ended.
        RegisterPair("BM_NoticeBatch/" + name, [engine](benchmark::State& s) { batchRun(s, engine); },
                     "BM_NoticeBatchFloor/" + name, [engine](benchmark::State& s) { SendPrebuiltNotices(s, token(engine)); });
    }
    RegisterIMTENoticeBenchmarks();
}

void PrintNoticeBatchSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters)
{
    std::printf("\nSummary (corrective-action notice batch, %d actions, %d open of %d assignees, %d users with "
                "thresholds, answer No, loopback SMTP; the grid's load and the batch against the mail layer sending "
                "the same messages pre-built; goal ratio of medians <= 1.25x)\n",
                kActions, kActions / 10, kAssignees, kUsers);
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString name = zav::db::engineName(engine);
        const Rounds batch = RoundsOf(timesMs, QStringLiteral("BM_NoticeBatch/") + name);
        const Rounds floor = RoundsOf(timesMs, QStringLiteral("BM_NoticeBatchFloor/") + name);
        // A side that was skipped or filtered out leaves no rounds, and without both there is no
        // ratio to print.
        if (batch.count == 0 || floor.count == 0) {
            std::printf("  %s: skipped (needs the SMTP test server%s)\n", qPrintable(name),
                        engine == Engine::PostgreSQL ? " and a PostgreSQL server" : "");
            continue;
        }
        // The endings ":requests" and ":messages" follow the counter names set in batchRun and
        // SendPrebuiltNotices; renaming a counter there means changing it here.
        const Rounds requests = RoundsOf(counters, QStringLiteral("BM_NoticeBatch/") + name, QStringLiteral(":requests"));
        // Taken from the floor, whose counter is the number of messages in one round; the batch's
        // own counter adds up the deliveries of all its rounds.
        const Rounds messages =
            RoundsOf(counters, QStringLiteral("BM_NoticeBatchFloor/") + name, QStringLiteral(":messages"));
        // The goal of 1.25 also stands in the heading printed above, so the two change together.
        std::printf("  %-10s %4.0f requests, %4.0f messages in all: %s\n", qPrintable(name), requests.median,
                    messages.median, qPrintable(PairText(batch, floor, 1.25)));
    }
    PrintIMTENoticeSummary(timesMs, counters);
}

}  // namespace zavbench
