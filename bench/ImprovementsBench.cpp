// The improvement-request register at 100,000 requests with their scopes,
// types, classifications, audits, locations, departments, jobs, documents
// and systems: GetSIRRegister filling the panel's grid model with the
// default filter, with an issued-to criterion and sorted by every sortable
// column, against the same statement (SIRRegisterQuery) through the
// engine's own client.
#include "ImprovementsBench.h"
#include "RegisterBench.h"
#include "VaultBench.h"

#include <benchmark/benchmark.h>

#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "improvements/ImprovementsGrid.h"
#include "improvements/ImprovementLookups.h"
#include "improvements/ImprovementsRegisterQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "vault/VaultDocumentFields.h"

#include <random>

namespace zavbench {

namespace {

using zav::db::Connection;

// Describes the improvement-request register to the benchmark harness in two forms, plain and with
// linked vault documents. Each RegisterBench carries a fill that writes the tables and a list of
// loads; a load pairs the program's own GetSIRRegister with the SQL text of the same query, so
// both can be run over the same rows. The vault form reuses the plain fill, then rewrites the
// document links and remembers which documents the default load meets. That list is shared through
// linkedByDefaultLoad, so the fill has to run before the vault statements are asked for.
constexpr int kRequests = 100000;
// kSought occurs in one of these eight names. A second name containing it would widen the
// issued-to load.
const char* const kPeople[] = {"Smith John", "Okafor Ada", "Novak Petra", "Lindqvist Erik",
                               "Moreau Claire", "Tanaka Yui", "Kowalski Jan", "Haddad Rana"};
// The issued-to criterion: one request in eight.
const char* const kSought = "Tanaka";

void fill(Connection& c)
{
    // The tables have to exist before the transaction starts filling them; the inserts below then
    // go in under one commit.
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    BenchPick pick;
    // Ids above those the schema seeds.
    WritePlaces(c, 20, 15, 300);
    WriteRows(c, "tblZAV_ImprovementsScope", {"ScopeID", "ScopeName", "Active"}, 6,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Scope %1").arg(i), 1}; });
    WriteRows(c, "tblZAV_ImprovementsType", {"SIRTypeID", "SIRType", "Active"}, 5,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Type %1").arg(i), 1}; });
    // Classifications are spread over the five types written above, whose ids start at 101: number
    // 7 belongs to type 101 + 7 % 5 = 103.
    WriteRows(c, "tblZAV_ImprovementsClassification", {"ClassificationID", "ClassificationName", "fSIRTypeID", "Active"}, 20,
         [](int i) { return QVariantList{i + 100, QStringLiteral("Classification %1").arg(i), 101 + i % 5, 1}; });
    // The counts here and in WriteProcedures set the range of the links picked below: 1 +
    // pick(2000) for audits and 1 + pick(400) for documents. Lowering one without the other would
    // leave requests pointing at rows that do not exist.
    WriteRows(c, "tblADI_Register", {"ADIID", "ADIReference"}, 2000,
         [](int i) { return QVariantList{i, QStringLiteral("AUD-%1").arg(i, 5, 10, QLatin1Char('0'))}; });
    WriteProcedures(c, 400);

    // Values are matched to these 29 names by position, so a column added here needs its value at
    // the same place in w.add.
    RowWriter w(c, QStringLiteral("tblZAV_ImprovementsRegister"),
                QStringLiteral("SIRID,SIRReference,DateRaised,fADIID,ADIReference,SIRInitiator,SIRDetails,SIRTracking,"
                               "RiskLevel,IssuedDate,IssuedTo,IssuedToPosition,IssuedEmailContact,IssuedCompany,"
                               "ResponseDue,CorrectiveAction,PreventiveAction,RootCause,CloseoutEvidence,fScopeID,"
                               "fSIRStatusID,fSIRTypeID,fClassificationID,fProjectID,fLocationID,fDepartmentID,"
                               "fQADocID,fSystemID,fIssuedBy")
                    .split(QLatin1Char(',')));
    for (int i = 1; i <= kRequests; ++i) {
        const int raised = pick(3000);
        const int status = 1 + pick(5);
        // Status 1 means not yet issued: such a request gets no issue date, person or due date.
        // From status 3 it also has its actions and root cause, and at 5 its closeout evidence.
        const bool issued = status > 1;
        const QString person = QString::fromLatin1(kPeople[pick(8)]);
        // The picks inside the braces run from left to right, as the language guarantees, so their
        // order does not depend on the compiler. The details text is doubled before its numbers go
        // in, and each arg replaces its marker in both copies.
        w.add({i, QStringLiteral("IR-%1").arg(i, 6, 10, QLatin1Char('0')), benchDay(raised),
               pick(4) == 0 ? 1 + pick(2000) : 0, QString(), QString::fromLatin1(kPeople[pick(8)]),
               QStringLiteral("Finding %1: the procedure was not followed at area %2; see the audit notes. ")
                   .repeated(2)
                   .arg(i)
                   .arg(pick(90)),
               QStringLiteral("%1 Raised").arg(benchDay(raised)), pick(5),
               issued ? QVariant(benchDay(raised + 2)) : QVariant(QString()), issued ? QVariant(person) : QVariant(QString()),
               QStringLiteral("Supervisor"), person.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@example.com"),
               QStringLiteral("Company %1").arg(pick(30)), issued ? QVariant(benchDay(raised + 30)) : QVariant(QString()),
               status >= 3 ? QVariant(QStringLiteral("Retrained the crew.")) : QVariant(QString()),
               status >= 3 ? QVariant(QStringLiteral("Added a check to the list.")) : QVariant(QString()),
               status >= 3 ? QVariant(QStringLiteral("No check before start.")) : QVariant(QString()),
               status == 5 ? QVariant(QStringLiteral("Photo filed.")) : QVariant(QString()), 101 + pick(6), status,
               101 + pick(5), 101 + pick(20), pick(301), pick(21) == 0 ? 0 : 100 + pick(20), pick(16),
               pick(3) == 0 ? 1 + pick(400) : 0, pick(4), 1 + pick(8)});
    }
    // Comes before the commit, so that rows the writer may still hold become part of the
    // transaction.
    w.flush();
    t.commit();
}

QList<RegisterLoad> loads()
{
    zav::SIRFilter byDefault;
    zav::ResetSIRFilter(byDefault);
    return FilterLoads<zav::SIRFilter>(
        zav::ImprovementsGrid(), QStringLiteral("issued to contains \"%1\"").arg(QLatin1String(kSought)), byDefault,
        [](zav::SIRFilter& f) {
            // The criterion needs both its flag and its text.
            f.Flags[zav::SIRFilter::kIssuedTo] = true;
            f.IssuedTo = QString::fromLatin1(kSought);
        },
        [](zav::ui::GridModel& m, const zav::SIRFilter& f, const QString& sort) { zav::GetSIRRegister(m, f, sort, 0, true); },
        [](const zav::SIRFilter& f, const QString& sort, const zav::db::SqlDialect& d) {
            // The builder puts the criteria's values into params; Inlined turns statement and
            // values into one text for the engine's own client. The false asks for the plain form,
            // where the vault loads pass true.
            return Inlined(d, [&](QVariantList& params) { return zav::SIRRegisterQuery(f, sort, d, false, params); });
        });
}

// In vault mode one request in three links a document of the vault's
// 20,000 (its CatalogueID stored negated), spread over them.
zav::SIRFilter defaultFilter()
{
    zav::SIRFilter f;
    zav::ResetSIRFilter(f);
    return f;
}

// The documents the default load's rows link, which the program asks the
// vault for; read back after the fill, alike on both engines.
QList<int>& linkedByDefaultLoad()
{
    // Written by fillWithVault and read by vaultStatements; until the fill has run in this process
    // the list is empty.
    static QList<int> ids;
    return ids;
}

void fillWithVault(Connection& c)
{
    fill(c);
    WriteVault(c);
    // Replaces the procedure links that fill wrote. Request 3 gets -(21 % 20000 + 1) = -22;
    // requests not divisible by 3 get 0. The numbers run through all 20,000 documents before
    // repeating, so request 60003 links document 22 again.
    zavbench::SeedConnection(c).exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET fQADocID = CASE WHEN SIRID % 3 = 0"
                          " THEN -((SIRID * 7) % 20000 + 1) ELSE 0 END"));
    QVariantList params;
    const QString sql = zav::SIRRegisterQuery(defaultFilter(), zav::kDefaultSortOrder, c.dialect(), true, params);
    zav::db::Recordset rows;
    rows.open(c, sql, params);
    const int link = rows.fieldIndex(QStringLiteral("fQADocID"));
    QList<int>& ids = linkedByDefaultLoad();
    // Emptied first, so that filling a second database does not add its documents to those of the
    // first.
    ids.clear();
    // Turns the sign back, so -22 becomes document 22, and drops the rows with 0, which have no
    // link.
    for (int r = 0; r < rows.recordCount(); ++r)
        if (const int id = -rows.valueAt(r, link).toInt(); id > 0)
            ids << id;
}

// The register's statement and then the vault's for the linked documents'
// texts, as GetSIRRegister runs them in vault mode.
QStringList vaultStatements(const zav::SIRFilter& f, const QString& sort, const zav::db::SqlDialect& d)
{
    // The document list comes from the default load whatever filter is passed, so the pair of
    // statements belongs together just for the default filter and order.
    return QStringList{Inlined(d, [&](QVariantList& params) { return zav::SIRRegisterQuery(f, sort, d, true, params); })}
        + zav::VaultCertificateTextsSql(linkedByDefaultLoad());
}

QList<RegisterLoad> vaultLoads()
{
    const zav::SIRFilter byDefault = defaultFilter();
    const QString sort = zav::kDefaultSortOrder;
    RegisterLoad load{QStringLiteral("default"), QStringLiteral("vault mode, default filter and order, documents' texts"),
                      [byDefault, sort](zav::ui::GridModel& m) {
                          // The vault has to be open before the register is read in vault mode.
                          // The global switch is put back afterwards so that later loads in the
                          // process run in plain mode.
                          OpenBenchVault();
                          zav::gUseNRVDocInfo = true;
                          zav::GetSIRRegister(m, byDefault, sort, 0, true);
                          zav::gUseNRVDocInfo = false;
                      },
                      {}};
    // The lambda holds copies of the filter and order because it is called after this function has
    // returned.
    load.statements = [byDefault, sort](const zav::db::SqlDialect& d) { return vaultStatements(byDefault, sort, d); };
    return {load};
}

}  // namespace

RegisterBench ImprovementsRegisterBench()
{
    RegisterBench b{.key = QStringLiteral("SIR"),
                    .title = QStringLiteral("improvement-request register, GetSIRRegister"),
                    .pgDatabase = QStringLiteral("zavbench_sir"), .items = kRequests, .fill = fill,
                    .columns = zav::ImprovementsGrid().gridColumns(), .loads = loads};
    // The monitor's check of one of the eight people issued requests, who
    // has some waiting.
    static bool waiting = false;
    // The result is left in a static, which the two lambdas can use without a capture and which
    // outlives this function.
    b.checks << std::pair<QString, std::function<void()>>(QStringLiteral("CheckOutstandingIRs"), [] {
        waiting = zav::CheckOutstandingIRs(QStringLiteral("Tanaka Yui"), false);
        benchmark::DoNotOptimize(waiting);
    });
    // Filed under the same name as the check. An empty text means the check found a waiting
    // request; otherwise the text says why its time does not count.
    b.checkMeasured.insert(QStringLiteral("CheckOutstandingIRs"),
                           [] { return waiting ? QString() : QStringLiteral("no request found waiting"); });
    return b;
}

}  // namespace zavbench

namespace zavbench {

RegisterBench ImprovementsVaultBench()
{
    // Uses a database of its own, because fillWithVault overwrites the document links that the
    // plain register's loads read.
    return RegisterBench{.key = QStringLiteral("SIRVault"),
                         .title = QStringLiteral("improvement-request register in vault mode, GetSIRRegister with the "
                                                 "linked vault documents' texts (a vault of 20,000 documents)"),
                         .pgDatabase = QStringLiteral("zavbench_sirvault"), .items = kRequests, .fill = fillWithVault,
                         .columns = zav::ImprovementsGrid().gridColumns(), .loads = vaultLoads};
}

}  // namespace zavbench
