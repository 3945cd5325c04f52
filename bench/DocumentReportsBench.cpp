// The documents' reports and the renumbering of register references:
// - the documented information register from a 20,000-row documents grid,
//   to its saved file, beside libxlsxwriter writing the same cells with
//   every format made beforehand;
// - the document review register over 100,000 own versions, a quarter of
//   them in force: its query beside the same statement stepped through the
//   engine's own client (sqlite3, libpq), and its workbook beside
//   libxlsxwriter;
// - the renumbering of 100,000 rows in each of the four registers, dated
//   over ten years, beside the same statements through the engine's own
//   client in one transaction.
// SQLite always, PostgreSQL from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT. Memory
// is the peak growth of the resident set while the program works. Each side
// is held to what it names: the rows read, the workbook saved and read back
// whole, every reference renumbered as stored.
#include "DocumentReportsBench.h"
#include "BenchData.h"
#include "RegisterBench.h"
#include "ReportFloor.h"

#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "documents/DocumentsGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedPrompt.h"
#include "reports/DocumentReviewReport.h"
#include "reports/DocumentsRegisterReport.h"
#include "reports/RegisterRenumbering.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace zavbench {

namespace {

using zav::db::Connection;
using zav::db::ConnectionParams;
using zav::db::Engine;

// Measures two document reports, the query behind one of them and the renumbering of references,
// each beside a floor that does the same work with the bare library or database client. The report
// fixtures are built once: the program writes its sheet, and a copy of that sheet is what the
// libxlsxwriter side writes again. The database benchmarks open a seeded database in the main slot
// first, then time either the program's call on that slot or a client connection of their own. The
// time and peak memory come from one helper, timed, and the results are checked outside it. The
// summary finds its figures by the names given at registration, so both have to change together.
constexpr int kDocumentRows = 20000;
constexpr int kVersions = 100000;
constexpr int kRegisterRows = 100000;
// Follows from fillVersions, which gives every fourth version a status in force; a change there
// has to be matched here, or the checks below report the runs as not measured.
constexpr int kInForce = kVersions / 4;
// The report sheets' headings are in row 5.
constexpr int kReportFirstRow = 6;

// Made on the first call and shared by the databases and the saved workbooks. QTemporaryDir
// removes the folder with its contents when the static is destroyed at exit.
QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-docreports-XXXXXX"));
    return dir;
}

// The report sheet with headings in row 5 and data to lastRow, as the floor
// writes it: "Printed on" two rows below.
FloorSheet copySheet(const zav::excel::Worksheet& sheet, int lastRow, int smallTo, std::vector<FloorColumn> columns)
{
    // For 20,000 data rows lastRow is 20005, so the "Printed on" line is looked for in row 20007.
    return ReadFloorSheet(sheet, 5, lastRow, lastRow + 2, smallTo, std::move(columns));
}

// Runs `make` as the program's side or the floor's, counting the peak memory.
void timed(benchmark::State& state, const std::function<void()>& make)
{
    // The largest growth over the iterations, not their sum or mean.
    double peak = 0;
    for (auto _ : state) {
        // The peak is reset before the baseline is read; otherwise a high mark from earlier work
        // would count as growth of this one. Both calls fall within the timed loop, equally on the
        // two sides.
        resetPeakMemory();
        const double before = residentMB();
        make();
        peak = std::max(peak, peakResidentMB() - before);
    }
    // The summary asks for this counter by the suffix ":peakMB".
    state.counters["peakMB"] = peak;
}

// --- the documented information register -----------------------------------------

struct RegisterFixture
{
    // Written by the program's side, while copy holds the finished sheet for the floor, so both
    // sides produce the same cells.
    std::unique_ptr<zav::ui::DataGrid> grid;
    FloorSheet copy;
};

// Made once and kept to the end: its grid is a widget, which must not
// outlive the application in a static's destructor.
RegisterFixture& registerFixture()
{
    static RegisterFixture* f = nullptr;
    if (f)
        return *f;
    // Called here so that the work of a first call falls outside the timed part.
    ReportLogo();
    f = new RegisterFixture;
    f->grid = std::make_unique<zav::ui::DataGrid>(QStringLiteral("ssgrdDVXDocumentList"));
    f->grid->setColumns(zav::DocumentsGrid().gridColumns());
    // A fixed seed with the modulo below gives the same rows in each process, so results can be
    // compared between runs. The pick yields 0 to n - 1 and needs n above 0.
    std::mt19937 random(20261218);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const char* const systems[] = {"Quality", "Safety", "Environment", "All ZAV Systems"};
    const char* const types[] = {"Procedure", "Work Instruction", "Form", "Policy", "Manual"};
    QStringList rows;
    const int columns = f->grid->gridModel()->columnCount();
    // The result indexes cells directly, so each name used below has to be a column of the
    // documents grid.
    const auto at = [&](const char* name) { return f->grid->columnIndex(QLatin1String(name)); };
    for (int r = 0; r < kDocumentRows; ++r) {
        // Starts with every cell empty; the columns not named below stay so.
        QStringList cells(columns);
        cells[at("ZAVSystemName")] = QLatin1String(systems[pick(4)]);
        cells[at("CategoryName")] = QLatin1String(types[pick(5)]);
        cells[at("Number")] = QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0'));
        cells[at("Title")] = QStringLiteral("Control of documented information for site %1 and its contractors").arg(pick(90));
        cells[at("VariantLevel")] = QString::number(1 + pick(3));
        cells[at("VariantDefinition")] = pick(4) == 0 ? QStringLiteral("Not Defined") : QStringLiteral("Site %1").arg(pick(9));
        // One letter from A to F.
        cells[at("VersionLevel")] = QString(QLatin1Char(char('A' + pick(6))));
        cells[at("Author")] = QStringLiteral("Author %1").arg(pick(40));
        cells[at("OfficeLoc")] = QStringLiteral("Office %1").arg(pick(8));
        cells[at("ThemeTitle")] = pick(3) == 0 ? QString() : QStringLiteral("Theme %1").arg(pick(12));
        rows << cells.join(QLatin1Char('\t'));
    }
    f->grid->setRows(rows);
    zav::excel::Workbook book;
    // The report is written once, unsaved, just so that its sheet can be read into the floor's
    // copy. The floor thus needs no knowledge of how the grid's values become cells.
    zav::reports::WriteDocumentsRegister(book, *f->grid, false);
    std::vector<FloorColumn> looks(17);
    // Widths, wrapping and alignment are given by hand, with columns counted from 0, and have to
    // follow the report's own layout if that changes.
    const double widths[17] = {15, 20, 15, 30, 8, 15, 8, 12, 0, 12, 0, 0, 0, 0, 0, 30, 0};
    for (int c = 0; c < 17; ++c)
        looks[size_t(c)].width = widths[c];
    looks[3].wrap = looks[5].wrap = true;
    for (int c : {1, 4, 6})
        looks[size_t(c)].align = LXW_ALIGN_CENTER;
    // The data ends in row 5 + 20,000 = 20005.
    f->copy = copySheet(book.sheet(1), 5 + kDocumentRows, 5 + kDocumentRows + 3, looks);
    return *f;
}

// --- the document review register ------------------------------------------------

void fillVersions(Connection& c)
{
    // Seeds 50,000 documents with one variant and two versions each. Each table has a writer in a
    // block of its own, so one is finished before the next table starts, and one transaction
    // covers all the rows. The seed is fixed, and the values depend on the order of the picks, so
    // an added pick shifts those that follow.
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    std::mt19937 random(20261219);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    {
        RowWriter w(c, QStringLiteral("tblZAV_DocInfoTypes"), {QStringLiteral("DocTypeID"), QStringLiteral("DocType")});
        for (int i = 2; i <= 6; ++i)
            w.add({i, QStringLiteral("Type %1").arg(i)});
    }
    {
        RowWriter w(c, QStringLiteral("tblZAV_DocInfoThemesList"), {QStringLiteral("ThemeID"), QStringLiteral("ThemeTitle")});
        // The variants below draw a theme from 0 to 12; 0 matches none of these, which leaves some
        // documents without a theme.
        for (int i = 1; i <= 12; ++i)
            w.add({i, QStringLiteral("Theme %1").arg(i)});
    }
    const int documents = kVersions / 2;
    {
        RowWriter w(c, QStringLiteral("tblZAV_DocInfoRegister"),
                    {QStringLiteral("CatalogueID"), QStringLiteral("fDocTypeID"), QStringLiteral("fSystemID"),
                     QStringLiteral("DocCode"), QStringLiteral("DocTitle")});
        // Catalogue IDs start at 101. The variants, definitions and versions below repeat the same
        // offset of 100 and would point at no document without it.
        for (int i = 1; i <= documents; ++i)
            w.add({100 + i, 1 + pick(6), 1 + pick(4), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                   QStringLiteral("Control of records for site %1").arg(pick(90))});
    }
    {
        RowWriter w(c, QStringLiteral("tblZAV_DocInfoRegisterVariants"),
                    {QStringLiteral("fCatalogueID"), QStringLiteral("VariantLevel"), QStringLiteral("Author"),
                     QStringLiteral("DocOwner"), QStringLiteral("OfficeLocation"), QStringLiteral("fPriorityID"),
                     QStringLiteral("fThemeID"), QStringLiteral("NextReview")});
        // One variant for each document. About one in ten has no next review date; the others are
        // spread over 3,650 days.
        for (int i = 1; i <= documents; ++i)
            w.add({100 + i, 1, QStringLiteral("Author %1").arg(pick(40)), QStringLiteral("Owner %1").arg(pick(40)),
                   QStringLiteral("Office %1").arg(pick(8)), 1 + pick(4), pick(13),
                   pick(10) == 0 ? QVariant() : QVariant(benchDay(pick(3650)))});
    }
    {
        RowWriter w(c, QStringLiteral("tblZAV_DocInfoVariantDefinitions"),
                    {QStringLiteral("DocTypeID"), QStringLiteral("CatalogueID"), QStringLiteral("VariantLevel"),
                     QStringLiteral("Definition")});
        // Only every third document, 101, 104 and so on, gets a definition, so the query meets
        // documents with and without one.
        for (int i = 1; i <= documents; i += 3)
            w.add({1, 100 + i, 1, QStringLiteral("Site %1").arg(pick(9))});
    }
    RowWriter w(c, QStringLiteral("tblZAV_DocInfoRegisterVersions"),
                {QStringLiteral("fCatalogueID"), QStringLiteral("fVariantLevelID"), QStringLiteral("VersionLevel"),
                 QStringLiteral("DateCreated"), QStringLiteral("ApprovedBy"), QStringLiteral("DateApproved"),
                 QStringLiteral("fWorkStatusID"), QStringLiteral("WinFolderID"), QStringLiteral("FileVerExtension"),
                 QStringLiteral("RepositoryPath"), QStringLiteral("FileType"), QStringLiteral("SizeOnDisk"),
                 QStringLiteral("ExternalPath")});
    // Of each four versions one is in force (APPROVED or CERT FINAL).
    const int others[] = {0, 1, 2, 3, 5, 7};
    for (int v = 0; v < kVersions; ++v) {
        // Two versions follow each other for one document: v = 4 and v = 5 both give 100 + 1 + 2 =
        // 103, with levels A and B.
        const int document = 100 + 1 + v / 2;
        const QString level = v % 2 == 0 ? QStringLiteral("A") : QStringLiteral("B");
        // Every fourth version gets 4 or 6, the two statuses in force. The list for the others
        // leaves both out, so the number in force is exactly 25,000 whatever is picked. They are
        // the A versions of every second document: 101, 103, 105.
        const int status = v % 4 == 0 ? (pick(2) == 0 ? 4 : 6) : others[pick(6)];
        w.add({document, 1, level, benchDay(pick(3650)) + QStringLiteral(" 09:00:00"), QStringLiteral("Approver %1").arg(pick(20)),
               benchDay(pick(3650)) + QStringLiteral(" 14:15:00"), status, 1 + document / 2000,
               QStringLiteral(" 0001 ") + level, QStringLiteral("/srv/zavora/documents/"), QStringLiteral(".docx"), 42,
               pick(20) == 0 ? QStringLiteral("https://docs.example.org/d/%1").arg(document) : QString()});
    }
    // This writer is still in scope at the commit, unlike those in the blocks above, so its
    // remaining rows have to be sent by hand first.
    w.flush();
    t.commit();
}

// Has the database made ready by benchDatabase, which fills in params, then opens it in the main
// slot that the program's functions work on. On false, why holds the reason that the callers pass
// to SkipWithError.
bool openMain(Engine engine, ConnectionParams* params, QString* why, const char* pgName, const char* what,
              const std::function<void(Connection&)>& fill, const QString& sqliteName)
{
    if (!benchDatabase(engine, folder().path() + QLatin1Char('/') + sqliteName, QLatin1String(pgName), what, fill, params,
                       why))
        return false;
    if (!openMainOn(*params)) {
        *why = QStringLiteral("cannot open the database");
        return false;
    }
    // Despite its name, the flag is set to 1 for PostgreSQL here. It is set again on each opening
    // because runs on both engines share one process.
    zav::gIsSqlServer = engine == Engine::PostgreSQL ? 1 : 0;
    return true;
}

bool openVersions(Engine engine, ConnectionParams* params, QString* why)
{
    return openMain(engine, params, why, "zavbench_docreview", "100,000 document versions", fillVersions,
                    QStringLiteral("review.db"));
}

// Every version in force read: one of each four the fill made.
bool checkInForce(benchmark::State& state, long long rows)
{
    // A difference marks the run as not measured, which also makes the program exit with 1. The
    // return value lets a caller leave out checks that depend on a full set of rows.
    if (rows == kInForce)
        return true;
    NotMeasured(state, QStringLiteral("%1 of the %2 versions in force read").arg(rows).arg(kInForce));
    return false;
}

// Times the program's query into a new row store. Opening and, where needed, filling the database
// comes before the timed part.
void reviewQuery(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!openVersions(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    qsizetype rows = 0;
    timed(state, [&] {
        // Declared inside the timed part, so that freeing the rows counts too, as PQclear does on
        // the floor's side.
        zav::db::RowStore versions;
        zav::reports::QueryDocumentVersionsInForce(zav::db::slot(zav::db::kMainSlot), versions);
        rows = versions.rowCount();
    });
    checkInForce(state, rows);
    state.counters["rows"] = double(rows);
}

// The floor for the query: the program's own SQL text, run through sqlite3 or libpq on a separate
// connection. It opens the main slot as well, since that is how the database comes to exist and
// params is filled.
void reviewQueryClient(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!openVersions(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const QByteArray sql = zav::reports::DocumentVersionsInForceSql(zav::db::dialectFor(engine)).toUtf8();
    long long rows = 0;
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (openSqliteClient(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, and it has to be closed; a
            // null one is accepted.
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        timed(state, [&] {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
            // The fields are read and not just stepped over, since the program's side fetches the
            // values into its row store.
            rows = stepReadingEveryField(stmt);
        });
        sqlite3_close(db);
    } else {
        PGconn* pg = connectServerClient(state, params);
        if (!pg)
            return;
        timed(state, [&] {
            PGresult* result = PQexec(pg, sql.constData());
            rows = PQntuples(result);
            const int fields = PQnfields(result);
            // Adding each field's length and first byte makes the loop touch every value.
            // DoNotOptimize keeps the sum alive, or the compiler could drop the loop.
            long long bytes = 0;
            for (int r = 0; r < rows; ++r)
                for (int f = 0; f < fields; ++f)
                    bytes += PQgetlength(result, r, f) + (PQgetisnull(result, r, f) ? 0 : *PQgetvalue(result, r, f));
            benchmark::DoNotOptimize(bytes);
            // Inside the timed part on purpose, as the program's side frees its rows there too.
            PQclear(result);
        });
        PQfinish(pg);
    }
    checkInForce(state, rows);
    state.counters["rows"] = double(rows);
}

struct ReviewFixture
{
    // Queried once and used for each round of the workbook, so the report's time does not include
    // the query.
    zav::db::RowStore versions;
    FloorSheet copy;
};

// Built on first use and shared by both sides of the review workbook, always from the SQLite
// database. It holds no widget, so unlike the register's fixture it may be destroyed at exit.
ReviewFixture& reviewFixture()
{
    static std::unique_ptr<ReviewFixture> f;
    if (f)
        return *f;
    ReportLogo();
    f = std::make_unique<ReviewFixture>();
    ConnectionParams params;
    QString why;
    // If the database cannot be opened, versions stays empty and the program's side reports itself
    // as not measured through checkInForce.
    if (openVersions(Engine::SQLite, &params, &why))
        zav::reports::QueryDocumentVersionsInForce(zav::db::slot(zav::db::kMainSlot), f->versions);
    zav::excel::Workbook book;
    zav::reports::WriteDocumentReviewStatus(book, f->versions);
    // With all 25,000 versions the last row is 25005.
    const int last = 5 + int(f->versions.rowCount());
    std::vector<FloorColumn> looks(15);
    // One entry for each of the 15 columns, counted from 0; the looks below have to follow the
    // report's layout.
    const double widths[15] = {12, 15, 15, 30, 10, 12, 8, 8, 15, 8, 12, 13, 12, 12, 12};
    for (int c = 0; c < 15; ++c)
        looks[size_t(c)].width = widths[c];
    looks[3].wrap = looks[4].wrap = looks[8].wrap = true;
    looks[4].date = looks[11].date = true;
    for (int c : {1, 5, 6, 7, 9})
        looks[size_t(c)].align = LXW_ALIGN_CENTER;
    looks[4].align = looks[11].align = LXW_ALIGN_RIGHT;
    f->copy = copySheet(book.sheet(1), last, last + 5, looks);
    // The conditional formats are added to the copy by hand: column 4 separates dates up to now
    // from later ones, and column 6 marks the four priority words. They are part of the work, so
    // the floor writes them too, and they have to be kept in step with the report.
    f->copy.rules = {{4, LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO, "=now()", 0x9C0006, 0xFFC7CE},
                     {4, LXW_CONDITIONAL_CRITERIA_GREATER_THAN, "=now()", 0x006100, 0xC6EFCE},
                     {6, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, "=\"Critical\"", 0x9C0006, 0xFF6666},
                     {6, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, "=\"High\"", kFloorNoColor, 0xFF9933},
                     {6, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, "=\"Medium\"", kFloorNoColor, 0xFFB266},
                     {6, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, "=\"Low\"", 0x006100, 0xFFFF95}};
    return *f;
}

// --- the renumbering -------------------------------------------------------------

struct Renumbered
{
    // This and the next three are names placed straight into the SQL text, so they have to be
    // constants and not data.
    const char* table;
    const char* key;
    const char* reference;
    const char* date;
    // Serves the floor when it builds a reference and checkRenumbered as the pattern for both
    // sides, so it has to be what the program's renumbering writes.
    const char* prefix;
};

// Drives the fill, the reset before each round, the floor and the check. The totals of 4 x 100,000
// rows and the floor's count of five exchanges rest on there being four entries.
const Renumbered kRenumbered[] = {
    {"tblHSE_IncidentsHazardsRegister", "IHID", "IHReference", "DateReported", "ORX-AIH-"},
    {"tblZAV_ImprovementsRegister", "SIRID", "SIRReference", "DateRaised", "ORX-SIR-"},
    {"tblRisk_ItemsRegister", "ROItemID", "ROReference", "DateRaised", "ORX-RO-"},
    {"tblADI_Register", "ADIID", "ADIReference", "PlannedStart", "ORX-ADI-"},
};

void fillRegisters(Connection& c)
{
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    std::mt19937 random(20261220);
    for (const Renumbered& r : kRenumbered) {
        RowWriter w(c, QLatin1String(r.table), {QLatin1String(r.key), QLatin1String(r.reference), QLatin1String(r.date)});
        // About one row in fifty has no date, so the numbering of undated rows is exercised as
        // well. The rest fall within 3,650 days in random order, so the order of the keys is not
        // that of the dates.
        for (int i = 1; i <= kRegisterRows; ++i)
            w.add({i, QStringLiteral("OLD-%1").arg(i),
                   random() % 50 == 0 ? QVariant() : QVariant(benchDay(int(random() % 3650)))});
        w.flush();
    }
    t.commit();
}

bool openRegisters(Engine engine, ConnectionParams* params, QString* why)
{
    if (!openMain(engine, params, why, "zavbench_renumber", "4 registers of 100,000 rows", fillRegisters,
                  QStringLiteral("renumber.db")))
        return false;
    // Every round renumbers references that are not yet in the series, as
    // the first one did: after a round the references stand as renumbered,
    // and another round would write each row's reference again unchanged.
    // Untimed, the same for both sides; the engine then tidies up, so that
    // no round reads the rows another round left behind.
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    // Row 17 becomes OLD-17 again, the same text the fill wrote.
    for (const Renumbered& r : kRenumbered)
        zavbench::SeedConnection(main).exec(QStringLiteral("UPDATE %1 SET %2 = 'OLD-' || %3")
                                                .arg(QLatin1String(r.table), QLatin1String(r.reference), QLatin1String(r.key)));
    // An update in PostgreSQL leaves the old row versions in the table until a vacuum. The
    // statement cannot run inside a transaction block, so none may be open on the main slot here.
    if (engine == Engine::PostgreSQL) {
        for (const Renumbered& r : kRenumbered)
            zavbench::SeedConnection(main).exec(QStringLiteral("VACUUM ANALYZE %1").arg(QLatin1String(r.table)));
    } else {
        // Moves the write-ahead log into the database file and empties it, so the timed round does
        // not start with the log of the reset.
        zavbench::SeedConnection(main).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    return true;
}

// Every row renumbered, as stored: the old references are gone. The rows
// that are.
long long checkRenumbered(benchmark::State& state)
{
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    long long renumbered = 0;
    // Counts, for example, references like ORX-RO-%. The reset texts start with OLD-, so a row
    // that was passed over cannot be counted.
    for (const Renumbered& r : kRenumbered)
        renumbered += zav::db::scalar(main, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE ?")
                                                .arg(QLatin1String(r.table), QLatin1String(r.reference)),
                                      {QLatin1String(r.prefix) + QLatin1Char('%')})
                          .toLongLong();
    // The total is 400,000. A shortfall marks the run but the count is still returned, so that it
    // shows in the "rows" counter.
    if (renumbered != 4LL * kRegisterRows)
        NotMeasured(state, QStringLiteral("%1 of %2 rows renumbered").arg(renumbered).arg(4LL * kRegisterRows));
    return renumbered;
}

// Times the program's renumbering on the main slot, as an administrator, and counts its exchanges
// with the server.
void renumber(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!openRegisters(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    // The renumbering is an Administrator's.
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    // Deleted before it is inserted, so that user 1 exists once with the wanted level, whether an
    // earlier round or the seed left a row.
    zavbench::SeedConnection(main).exec(QStringLiteral("DELETE FROM tblZAV_UserAccess WHERE UserID = 1"));
    zavbench::SeedConnection(main).exec(
        QStringLiteral("INSERT INTO tblZAV_UserAccess (UserID, UserName, NRVUserID, ZAVAccessLevel, Active) "
                       "VALUES (1, 'Ada Admin', 0, 2, 1)"));
    // The current user in memory is set to match the stored row.
    zav::gCurrentUser.UserID = 1;
    zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
    zav::ui::ScopedScriptedPrompt prompt;
    quint64 exchanges = 0;
    timed(state, [&] {
        // roundTrips is a running total, so the difference is what this renumbering used. The
        // counter shown is that of the last iteration.
        const quint64 before = main.roundTrips();
        if (!zav::reports::RenumberRegisterReferences(main))
            state.SkipWithError("the renumbering failed");
        exchanges = main.roundTrips() - before;
    });
    // Outside the timed part; it also puts the queries of the check after the exchanges have been
    // counted.
    const long long renumbered = checkRenumbered(state);
    state.counters["rows"] = double(renumbered);
    state.counters["exchanges"] = double(exchanges);
}

// The reference the renumbering gives: prefix, year text, counter.
QByteArray nextReference(const char* prefix, const char* date, int dateSize, QByteArray& year, long long& counter)
{
    // Takes the third and fourth characters, so "2024-03-05" gives "24". A missing date arrives
    // with size 0 and gives an empty year text.
    const QByteArray rowYear = dateSize >= 4 ? QByteArray(date + 2, 2) : QByteArray();
    // Relies on rows sorted by date: each change of year starts again at 1. The caller keeps year
    // and counter between rows and starts them empty and at 0 for each register, so the undated
    // rows, which come first, count from 1 as ORX-SIR-0001, and a first row of 2024 gets
    // ORX-SIR-240001.
    if (rowYear != year) {
        year = rowYear;
        counter = 1;
    } else {
        ++counter;
    }
    QByteArray number = QByteArray::number(counter);
    // Pads to four digits, 12 to 0012; a counter of 10000 or more keeps all its digits.
    if (number.size() < 4)
        number.prepend(QByteArray(4 - number.size(), '0'));
    return QByteArray(prefix) + year + number;
}

// The floor for the renumbering: read each register in order, work out the references and write
// them back through the engine's own client. openRegisters resets the references first, as for the
// program's side.
void renumberClient(benchmark::State& state, Engine engine)
{
    ConnectionParams params;
    QString why;
    if (!openRegisters(engine, &params, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    // The order decides the numbers: by date, then by key among equal dates. SQLite puts nulls
    // first in ascending order and PostgreSQL puts them last, so PostgreSQL is told otherwise and
    // both number the undated rows first.
    const auto select = [engine](const Renumbered& r) {
        return QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1 ASC%4, %2")
            .arg(QLatin1String(r.date), QLatin1String(r.key), QLatin1String(r.table),
                 engine == Engine::PostgreSQL ? QStringLiteral(" NULLS FIRST") : QString())
            .toUtf8();
    };
    // The reference is the first parameter and the key the second in both forms; the binding and
    // the pipelined rows below follow that order.
    const auto update = [engine](const Renumbered& r) {
        return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5")
            .arg(QLatin1String(r.table), QLatin1String(r.reference),
                 engine == Engine::PostgreSQL ? QStringLiteral("$1") : QStringLiteral("?"), QLatin1String(r.key),
                 engine == Engine::PostgreSQL ? QStringLiteral("$2") : QStringLiteral("?"))
            .toUtf8();
    };
    if (engine == Engine::SQLite) {
        sqlite3* db = nullptr;
        if (openSqliteClient(QFile::encodeName(params.sqliteFile).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("cannot open the database");
            return;
        }
        // The main slot still has the same file open, so a lock is waited for, up to ten seconds,
        // instead of failing at once.
        sqlite3_busy_timeout(db, 10000);
        timed(state, [&] {
            // Takes the write lock at the start rather than at the first update. One transaction
            // covers all four registers, so there is one commit to pay for.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const Renumbered& r : kRenumbered) {
                long long counter = 0;
                sqlite3_stmt* read = nullptr;
                const QByteArray s = select(r);
                sqlite3_prepare_v2(db, s.constData(), int(s.size()), &read, nullptr);
                // All rows are read and the query finalized before the first update, so the
                // writing cannot disturb the reading.
                std::vector<std::pair<QByteArray, long long>> rows;
                rows.reserve(kRegisterRows);
                while (sqlite3_step(read) == SQLITE_ROW)
                    rows.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)),
                                                 sqlite3_column_bytes(read, 0)),
                                      sqlite3_column_int64(read, 1));
                sqlite3_finalize(read);
                sqlite3_stmt* write = nullptr;
                const QByteArray u = update(r);
                sqlite3_prepare_v2(db, u.constData(), int(u.size()), &write, nullptr);
                // Empty for each register, like the counter at 0, so that one register's last year
                // does not carry over to the next.
                QByteArray year;
                for (const auto& [date, key] : rows) {
                    const QByteArray reference = nextReference(r.prefix, date.constData(), int(date.size()), year, counter);
                    // SQLITE_TRANSIENT makes SQLite take its own copy; the binding stays in place
                    // after reference has gone out of scope.
                    sqlite3_bind_text(write, 1, reference.constData(), int(reference.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int64(write, 2, key);
                    if (sqlite3_step(write) != SQLITE_DONE)
                        state.SkipWithError(sqlite3_errmsg(db));
                    // A statement that has been stepped has to be reset before new values can be
                    // bound to it.
                    sqlite3_reset(write);
                }
                sqlite3_finalize(write);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
        sqlite3_close(db);
    } else {
        PGconn* pg = connectServerClient(state, params);
        if (!pg)
            return;
        long long changed = 0;
        QString failed;
        timed(state, [&] {
            // The rows read, then every write from BEGIN to COMMIT in one
            // exchange.
            std::vector<WritesOf> writes;
            for (const Renumbered& r : kRenumbered) {
                long long counter = 0;
                PGresult* read = PQexec(pg, select(r).constData());
                QByteArray year;
                const int rows = PQntuples(read);
                // One update text with the parameters of its 100,000 rows, collected here and sent
                // after all four registers have been read.
                WritesOf w{update(r), {}};
                w.second.reserve(size_t(rows));
                // A null date comes from libpq with length 0, which nextReference takes as
                // undated. The key is copied into a byte array because libpq's pointers end with
                // PQclear below.
                for (int i = 0; i < rows; ++i)
                    w.second.push_back({nextReference(r.prefix, PQgetvalue(read, i, 0), PQgetlength(read, i, 0), year,
                                                      counter),
                                        QByteArray(PQgetvalue(read, i, 1), PQgetlength(read, i, 1))});
                PQclear(read);
                writes.push_back(std::move(w));
            }
            changed = PipelinedWrites(pg, writes, &failed);
        });
        // The number reported by the client is checked here, together with its error text; the
        // stored rows are counted separately below.
        if (changed != 4LL * kRegisterRows)
            NotMeasured(state, QStringLiteral("%1 rows renumbered: %2").arg(changed).arg(failed));
        PQfinish(pg);
    }
    // Counted through the main slot, a different connection from the one that wrote, so it sees
    // what was committed.
    state.counters["rows"] = double(checkRenumbered(state));
    // The reads and one pipeline on the server; none in process.
    state.counters["exchanges"] = engine == Engine::PostgreSQL ? 5 : 0;
}

}  // namespace

void RegisterDocumentReportsBenchmarks()
{
    RegisterPair(
        "BM_ReportDocumentsRegister",
        [](benchmark::State& s) {
            // Fetched before the timed part, because the first call builds the whole grid and the
            // floor's copy.
            RegisterFixture& f = registerFixture();
            zav::ui::ScopedScriptedPrompt prompt;
            const QString path = folder().path() + QStringLiteral("/documents-model.xlsx");
            // What is read back is this round's file.
            QFile::remove(path);
            timed(s, [&] {
                zav::excel::Workbook book;
                zav::reports::WriteDocumentsRegister(book, *f.grid, false);
                // As the reports save (saveReport).
                book.close(path);
            });
            CheckWorkbook(s, path, QString(), kReportFirstRow, kDocumentRows);
        },
        "BM_ReportDirectDocumentsRegister",
        [](benchmark::State& s) {
            RegisterFixture& f = registerFixture();
            const QString path = folder().path() + QStringLiteral("/documents-direct.xlsx");
            QFile::remove(path);
            // Writes the same cells from the copy; the making of the formats and the saving are
            // left to WriteFloorSheet.
            timed(s, [&] { WriteFloorSheet(f.copy, path); });
            CheckWorkbook(s, path, QString(), f.copy.firstRow, kDocumentRows);
        });
    RegisterPair(
        "BM_ReportDocumentReview",
        [](benchmark::State& s) {
            ReviewFixture& f = reviewFixture();
            const QString path = folder().path() + QStringLiteral("/review-model.xlsx");
            QFile::remove(path);
            timed(s, [&] {
                zav::excel::Workbook book;
                zav::reports::WriteDocumentReviewStatus(book, f.versions);
                // As the reports save (saveReport).
                book.close(path);
            });
            s.counters["rows"] = double(f.versions.rowCount());
            // The workbook is read back only if the fixture held all the rows in force, since the
            // row check has already reported a shortfall.
            if (checkInForce(s, f.versions.rowCount()))
                CheckWorkbook(s, path, QString(), kReportFirstRow, kInForce);
        },
        "BM_ReportDirectDocumentReview",
        [](benchmark::State& s) {
            ReviewFixture& f = reviewFixture();
            const QString path = folder().path() + QStringLiteral("/review-direct.xlsx");
            QFile::remove(path);
            timed(s, [&] { WriteFloorSheet(f.copy, path); });
            CheckWorkbook(s, path, QString(), f.copy.firstRow, kInForce);
        });
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        // The engine's name becomes part of the benchmark's name, and the summary looks for
        // "SQLite" and "PostgreSQL" in that place.
        const std::string suffix = zav::db::engineName(engine).toStdString();
        // The lambdas capture the engine by value because they run after this function has
        // returned.
        RegisterPair("BM_DocumentReviewQuery/" + suffix, [engine](benchmark::State& s) { reviewQuery(s, engine); },
                     "BM_DocumentReviewQueryClient/" + suffix,
                     [engine](benchmark::State& s) { reviewQueryClient(s, engine); });
        RegisterPair("BM_RenumberReferences/" + suffix, [engine](benchmark::State& s) { renumber(s, engine); },
                     "BM_RenumberReferencesClient/" + suffix,
                     [engine](benchmark::State& s) { renumberClient(s, engine); });
    }
}

void PrintDocumentReportsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters)
{
    std::printf("\nSummary (documents' reports and the renumbering of references)\n");
    // Prints one comparison: the times against the goal, then the median peak memory of both
    // sides. The names have to be those used at registration.
    const auto line = [&](const QString& label, const QString& program, const QString& floor, double goal) {
        const Rounds a = RoundsOf(timesMs, program);
        const Rounds b = RoundsOf(timesMs, floor);
        // A missing side gives a note instead of a ratio. The label decides whether the note also
        // mentions the PostgreSQL server, so labels for that engine have to contain its name.
        if (a.count == 0 || b.count == 0) {
            std::printf("  %-58s not run (filtered out%s)\n", qPrintable(label),
                        label.contains(QLatin1String("PostgreSQL"))
                            ? ", or no PostgreSQL server: ZAV_TEST_PGHOST, ZAV_TEST_PGPORT"
                            : "");
            return;
        }
        // Looks up the counter that timed stored for each side.
        const Rounds aMB = RoundsOf(counters, program, QStringLiteral(":peakMB"));
        const Rounds bMB = RoundsOf(counters, floor, QStringLiteral(":peakMB"));
        std::printf("  %-58s %s\n", qPrintable(label), qPrintable(PairText(a, b, goal)));
        std::printf("  %-58s memory %.1f MB against %.1f MB\n", "", aMB.median, bMB.median);
    };
    line(QStringLiteral("Documents register, 20,000 grid rows, vs libxlsxwriter"),
         QStringLiteral("BM_ReportDocumentsRegister"), QStringLiteral("BM_ReportDirectDocumentsRegister"), 1.0);
    line(QStringLiteral("Review register workbook, 25,000 versions, vs libxlsxwriter"),
         QStringLiteral("BM_ReportDocumentReview"), QStringLiteral("BM_ReportDirectDocumentReview"), 1.0);
    // Database work is allowed 1.25 times its floor, while the workbooks above have to match
    // theirs at 1.0.
    for (const char* engine : {"SQLite", "PostgreSQL"}) {
        line(QStringLiteral("Review query, 100,000 versions (%1), vs its client").arg(QLatin1String(engine)),
             QStringLiteral("BM_DocumentReviewQuery/%1").arg(QLatin1String(engine)),
             QStringLiteral("BM_DocumentReviewQueryClient/%1").arg(QLatin1String(engine)), 1.25);
        line(QStringLiteral("Renumbering, 4 x 100,000 rows (%1), vs its client").arg(QLatin1String(engine)),
             QStringLiteral("BM_RenumberReferences/%1").arg(QLatin1String(engine)),
             QStringLiteral("BM_RenumberReferencesClient/%1").arg(QLatin1String(engine)), 1.25);
        // Set beside the floor's number because exchanges with a server cost time however fast the
        // program is; in process, on SQLite, the floor's number is 0.
        const Rounds exchanges = RoundsOf(counters, QStringLiteral("BM_RenumberReferences/%1").arg(QLatin1String(engine)),
                                          QStringLiteral(":exchanges"));
        const Rounds floorExchanges =
            RoundsOf(counters, QStringLiteral("BM_RenumberReferencesClient/%1").arg(QLatin1String(engine)),
                     QStringLiteral(":exchanges"));
        if (exchanges.count > 0)
            std::printf("  %-58s exchanges with the server %.0f, floor's %.0f\n", "", exchanges.median,
                        floorExchanges.median);
    }
}

}  // namespace zavbench
