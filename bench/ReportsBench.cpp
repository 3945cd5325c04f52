// The register reports at their sizes, each to its saved file through the
// report code, beside libxlsxwriter writing the same cells with every format
// made beforehand: the improvement, corrective-action, incident and
// equipment registers from 20,000-row grids, and the risk register of 5,000
// risks with four impacts each, whose impacts the report reads from the
// database (SQLite, and PostgreSQL from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT).
// The cells the libxlsxwriter side writes are read from the report's own
// workbook first, outside the timing (bench/ReportFloor); memory is the peak
// growth of the resident set while the report is made and saved. Each
// side's saved file is read back, a whole workbook with every data row.
#include "ReportsBench.h"
#include "BenchData.h"
#include "RegisterBench.h"
#include "ReportFloor.h"

#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Connection.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedPrompt.h"
#include "reports/GridReport.h"
#include "reports/IMTERegisterReport.h"
#include "reports/IncidentsRegisterReport.h"
#include "reports/RegisterReports.h"
#include "reports/RiskRegisterReport.h"
#include "risk/RiskFilter.h"
#include "risk/RiskGrid.h"
#include "risk/RiskImpacts.h"
#include "risk/RiskRegister.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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

// The size of each grid and also the row count that CheckWorkbook is given. The labels in
// PrintReportsSummary and the database description in riskFixture spell the sizes out as text and
// do not follow these constants.
constexpr int kGridRows = 20000;
constexpr int kRisks = 5000;
// Also the number of criteria, as each risk has one impact for each criterion. 5,000 risks of 4
// impacts make 20,000 report rows, as many as the grid reports have.
constexpr int kRiskImpacts = 4;

// Made at the first call and shared by all the cases; the folder and the files in it go when the
// program ends.
QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-reports-XXXXXX"));
    return dir;
}


// The report's sheet as the floor writes it: data from the row below the
// headings to five rows above the sheet's last, "Printed on" two rows
// below that.
FloorSheet readSheet(zav::excel::Worksheet& sheet, int headingRow, int columns)
{
    // With headings in row 5 and 20,000 data rows the sheet ends at row 20010: the data ends at
    // 20005, the footer lines are 20009 and 20010, and the small print runs to 20010.
    const int lastRow = sheet.lastRow() - 5;
    return ReadFloorSheet(sheet, headingRow, lastRow, lastRow + 4, lastRow + 5,
                          std::vector<FloorColumn>(size_t(columns), FloorColumn{12}));
}

// Stops at the shorter of the two lists. A column with a number format of any sort is taken as a
// date and gets the one date format WriteFloorSheet knows; alignment and fill are left as they
// were.
void applyColumns(FloorSheet& d, const QList<zav::reports::SheetColumn>& columns)
{
    for (int c = 0; c < columns.size() && c < int(d.columns.size()); ++c) {
        d.columns[size_t(c)].width = columns[c].width;
        d.columns[size_t(c)].date = !columns[c].numberFormat.isEmpty();
        d.columns[size_t(c)].wrap = columns[c].wrap;
    }
}

// --- the grid reports --------------------------------------------------------------

struct GridCase
{
    // Names the benchmark and the saved files and is the key of the fixture map, so it must differ
    // for each case.
    const char* key;
    zav::reports::GridReport (*make)();
    // Adds to the direct sheet what the list of sheet columns does not carry: rules, fills and
    // alignments. The column numbers in these functions are 0-based and must follow the report's
    // layout.
    void (*direct)(FloorSheet&);
};

// Columns I (level) and O (due date).
void improvementsDirect(FloorSheet& d)
{
    LevelRules(d, 8);
    OverdueRules(d, 14);
}

// Like LevelRules but for the four priority names; only the first of them gets a font colour.
void actionsDirect(FloorSheet& d)
{
    const char* const names[] = {"=\"Critical\"", "=\"High\"", "=\"Medium\"", "=\"Low\""};
    const uint32_t fills[] = {0xFF6666, 0xFF9933, 0xFFB266, 0xFFFF95};
    for (int n = 0; n < 4; ++n)
        d.rules.push_back({9, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, names[n], n == 0 ? 0x9C0006 : kFloorNoColor, fills[n]});
    OverdueRules(d, 10);
}

// Indexes columns up to 28 without a bounds check, so the report must have at least 29 columns.
void incidentsDirect(FloorSheet& d)
{
    LevelRules(d, 16);
    OverdueRules(d, 18);
    // "No" takes the colours OverdueRules gives a date still to come, "Yes" those of a date that
    // has passed.
    d.rules.push_back({14, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, "=\"No\"", 0x006100, 0xC6EFCE});
    d.rules.push_back({14, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, "=\"Yes\"", 0x9C0006, 0xFFC7CE});
    for (int c = 3; c <= 8; ++c)
        d.columns[size_t(c)].fill = 0xDAEEF3;
    for (int c = 25; c <= 28; ++c)
        d.columns[size_t(c)].fill = 0xFFFFB3;
    d.columns[20].fill = d.columns[21].fill = 0xE4DFEC;
    d.columns[22].fill = d.columns[23].fill = 0xEBF1DE;
    for (int c : {1, 4, 6, 8, 9, 13, 14, 15, 16, 17})
        d.columns[size_t(c)].align = LXW_ALIGN_CENTER;
    for (int c : {3, 5, 7, 18, 19})
        d.columns[size_t(c)].align = LXW_ALIGN_RIGHT;
}

void equipmentDirect(FloorSheet& d)
{
    OverdueRules(d, 11);
    // Must stand before the two date rules: an empty cell compares as 0, which is before now(),
    // and would be coloured as overdue. M6 is column 12 at the first data row, and the formula
    // shifts down from there, so it has to change if the headings move. The criteria of 0 is not
    // used for a formula rule.
    d.rules.push_back({12, 0, "=LEN(TRIM(M6))=0", 0x006100, 0xC6EFCE, true});
    d.rules.push_back({12, LXW_CONDITIONAL_CRITERIA_GREATER_THAN, "=now()", 0x006100, 0xC6EFCE});
    d.rules.push_back({12, LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO, "=now()", 0x9C0006, 0xFFC7CE});
    for (int c : {1, 2, 3, 6, 7, 8, 9, 13, 14})
        d.columns[size_t(c)].align = LXW_ALIGN_CENTER;
    for (int c : {10, 11, 12})
        d.columns[size_t(c)].align = LXW_ALIGN_RIGHT;
}

// Registration and summary both loop over this table, so a new line here adds a report to both.
// The registered benchmarks keep references to its entries.
const GridCase kGridCases[] = {
    {"Improvements", zav::reports::ImprovementsRegisterReport, improvementsDirect},
    {"CorrectiveActions", zav::reports::CorrectiveActionsReport, actionsDirect},
    {"Incidents", zav::reports::IncidentsRegisterReport, incidentsDirect},
    {"Equipment", zav::reports::IMTERegisterReport, equipmentDirect},
};

// A grid of the report's columns with kGridRows rows as the registers fill
// them: texts, long texts, references, short dates, flags, level names.
std::unique_ptr<zav::ui::DataGrid> benchGrid(const zav::reports::GridReport& report)
{
    auto grid = std::make_unique<zav::ui::DataGrid>(report.gridName);
    grid->setColumns(report.design);
    // A fixed seed gives the same cells on every run. An added or removed call of pick shifts
    // every value drawn after it.
    std::mt19937 random(20261218);
    // A number from 0 to n - 1; n must be above 0.
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const char* const levels[] = {"Catastrophic", "Major", "Moderate", "Minor", "Insignificant"};
    const char* const priorities[] = {"Critical", "High", "Medium", "Low"};
    QStringList rows;
    rows.reserve(kGridRows);
    for (int r = 0; r < kGridRows; ++r) {
        // One cell for each column of the design; those that no report column fills stay empty.
        QStringList cells(report.design.size());
        for (const zav::reports::GridReportColumn& column : report.columns) {
            // Found by name, as the report's columns need not be in the design's order. The
            // reference stays good while other cells are set, because the list is not resized.
            QString& cell = cells[grid->columnIndex(column.name)];
            switch (column.kind) {
            case zav::reports::CellKind::Date:
                // About one date in eight is left empty, so that the reports also meet missing
                // dates.
                cell = pick(8) == 0 ? QString() : zav::sys::toShortDate(benchDay(pick(3650)));
                break;
            case zav::reports::CellKind::Reference:
                // Padded to six digits: the first row gives IR-000001.
                cell = QStringLiteral("IR-%1").arg(r + 1, 6, 10, QLatin1Char('0'));
                break;
            case zav::reports::CellKind::YesNo:
            case zav::reports::CellKind::UpperYesNo:
                cell = pick(4) == 0 ? QStringLiteral("True") : QStringLiteral("False");
                break;
            default:
                // The tests go from the narrow names to the broad ones, and the first match
                // decides. Level and priority columns draw from the very texts that LevelRules and
                // actionsDirect compare with, so their rules have cells to colour.
                if (column.name.contains(QLatin1String("RiskLevel")))
                    cell = QLatin1String(levels[pick(5)]);
                else if (column.name == QLatin1String("PriorityLevel"))
                    cell = QLatin1String(priorities[pick(4)]);
                else if (column.name.contains(QLatin1String("Details")) || column.name.contains(QLatin1String("Action")))
                    cell = QStringLiteral("%1 %2: the guard of press %3 was missing at the start of the shift; "
                                          "the line was stopped and the supervisor told.")
                               .arg(column.name)
                               .arg(r)
                               .arg(pick(90));
                else
                    cell = QStringLiteral("%1 %2").arg(column.name).arg(pick(400));
                break;
            }
            // The cell already holds its text from the switch; the address goes to the column's
            // second source.
            if (column.kind == zav::reports::CellKind::MailTo) {
                cells[grid->columnIndex(column.second)] = QStringLiteral("holder%1@example.com").arg(pick(300));
            } else if (!column.second.isEmpty()) {
                // One number for both cells, so they agree: job 17 gives "Project 17" in the
                // second column and, for JobAndName, "J-17 Project 17" in the first.
                const int job = pick(300);
                cells[grid->columnIndex(column.second)] = QStringLiteral("Project %1").arg(job);
                if (column.kind == zav::reports::CellKind::JobAndName)
                    cell = QStringLiteral("J-%1 Project %1").arg(job);
            }
        }
        // The grid takes each row as one line with tabs between the cells, so no cell text may
        // hold a tab.
        rows << cells.join(QLatin1Char('\t'));
    }
    grid->setRows(rows);
    return grid;
}

// What both sides of a pair work from: the report side writes from `grid`, the direct side from
// `direct`, whose cells were read from a report of that same grid.
struct GridFixture
{
    zav::reports::GridReport report;
    std::unique_ptr<zav::ui::DataGrid> grid;
    FloorSheet direct;
};

// Built at the first call for a key and kept until the program ends, so whichever side of the pair
// runs first pays for it, before its timed loop.
GridFixture& gridFixture(const GridCase& c)
{
    static std::map<std::string, std::unique_ptr<GridFixture>> made;
    std::unique_ptr<GridFixture>& f = made[c.key];
    if (!f) {
        ReportLogo();
        f = std::make_unique<GridFixture>();
        f->report = c.make();
        f->grid = benchGrid(f->report);
        zav::excel::Workbook book;
        // One untimed report, made only to read its cells; this workbook is not saved.
        zav::reports::WriteGridReport(book, *f->grid, f->report);
        zav::excel::Worksheet& sheet = book.sheet(1);
        f->direct = readSheet(sheet, 5, int(f->report.columns.size()));
        // A report's own list of sheet columns wins; without one it is worked out from the report
        // columns and the design.
        applyColumns(f->direct, f->report.sheetColumns.isEmpty()
                                    ? zav::reports::SheetColumns(f->report.columns, f->report.design)
                                    : f->report.sheetColumns);
        c.direct(f->direct);
    }
    return *f;
}

void gridReport(benchmark::State& state, const GridCase& c)
{
    GridFixture& f = gridFixture(c);
    zav::ui::ScopedScriptedPrompt prompt;
    const QString path = folder().path() + QStringLiteral("/%1-model.xlsx").arg(QLatin1String(c.key));
    // What is read back is this round's file.
    QFile::remove(path);
    // The largest growth of any round, not an average.
    double peak = 0;
    for (auto _ : state) {
        // The peak is reset before the baseline is read, so that memory used by earlier rounds or
        // cases does not count towards this one.
        resetPeakMemory();
        const double before = residentMB();
        {
            // The inner block destroys the workbook within the round, so freeing it is part of the
            // time. The peak is a high-water mark and still includes the workbook when it is read
            // after the block.
            zav::excel::Workbook book;
            zav::reports::WriteGridReport(book, *f.grid, f.report);
            // As the reports save (saveReport).
            book.close(path);
        }
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
    // After the loop, so reading the file back is not timed. Each grid row is expected as one data
    // row.
    CheckWorkbook(state, path, QString(), f.direct.firstRow, kGridRows);
}

// Measured step for step as in gridReport. The file has a name of its own, so neither side can
// pass the check with the other's file.
void gridDirect(benchmark::State& state, const GridCase& c)
{
    GridFixture& f = gridFixture(c);
    const QString path = folder().path() + QStringLiteral("/%1-direct.xlsx").arg(QLatin1String(c.key));
    QFile::remove(path);
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = residentMB();
        WriteFloorSheet(f.direct, path);
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
    CheckWorkbook(state, path, QString(), f.direct.firstRow, kGridRows);
}

// --- the risk register ----------------------------------------------------------------

void fillRisks(Connection& c)
{
    // The tables are made first, then all the rows go in within one transaction.
    zav::ZavSchema().create(c);
    zav::db::Transaction t(c);
    {
        RowWriter w(c, QStringLiteral("tblRisk_Criteria"),
                    {QStringLiteral("CriteriaID"), QStringLiteral("CriteriaName"), QStringLiteral("CriteriaDescription"),
                     QStringLiteral("Active")});
        for (int i = 1; i <= kRiskImpacts; ++i)
            w.add({i, QStringLiteral("Criterion %1").arg(i), QStringLiteral("What criterion %1 covers").arg(i), 1});
    }
    {
        RowWriter w(c, QStringLiteral("tblRisk_ItemsRegister"),
                    {QStringLiteral("ROItemID"), QStringLiteral("ROReference"), QStringLiteral("RODetails"),
                     QStringLiteral("DateRaised"), QStringLiteral("fLikelihoodID"), QStringLiteral("fROTypeID"),
                     QStringLiteral("fROStatusID"), QStringLiteral("fResidualRiskID"), QStringLiteral("ROTracking"),
                     QStringLiteral("NextReviewDate"), QStringLiteral("Confidential")});
        // The remainders spread the IDs over their ranges: item 9 gets likelihood 5, type 2,
        // status 3, a review day 365 days after the day it was raised, and is confidential, as is
        // every ninth.
        for (int i = 1; i <= kRisks; ++i)
            w.add({i, QStringLiteral("RO-%1").arg(i, 6, 10, QLatin1Char('0')),
                   QStringLiteral("Risk item %1: the supplier may fail to deliver the parts on time.").arg(i),
                   benchDay(i % 3000), 1 + i % 5, 1 + i % 4, 1 + i % 7, 1 + i % 5,
                   QStringLiteral("%1 Raised").arg(benchDay(i % 3000)), benchDay(i % 3000 + 365), i % 9 == 0 ? 1 : 0});
    }
    RowWriter w(c, QStringLiteral("tblRisk_Impacts"),
                {QStringLiteral("fROItemID"), QStringLiteral("fCriteriaID"), QStringLiteral("IsOpportunity"),
                 QStringLiteral("ImpactDetails"), QStringLiteral("fConsequenceID"), QStringLiteral("Mitigation"),
                 QStringLiteral("fQADocID")});
    // The four impacts of a risk get four different consequences: item 1 gets 4, 5, 1 and 2. Where
    // item and criterion add up to a multiple of 3 the impact is an opportunity.
    for (int i = 1; i <= kRisks; ++i)
        for (int k = 1; k <= kRiskImpacts; ++k)
            w.add({i, k, (i + k) % 3 == 0 ? 1 : 0, QStringLiteral("Impact of item %1 on criterion %2").arg(i).arg(k),
                   1 + (i * 7 + k) % 5, QStringLiteral("Mitigation plan %1.%2").arg(i).arg(k), 0});
    // This writer is still in scope at the commit, so its rows must be flushed by hand first; the
    // two above end with their blocks.
    w.flush();
    t.commit();
}

// One for each engine. The filter is kept so that riskReportRows can count with the same one the
// risks grid was filled with.
struct RiskFixture
{
    std::unique_ptr<zav::ui::DataGrid> risks;
    std::unique_ptr<zav::ui::DataGrid> impacts;
    zav::RiskFilter filter;
    FloorSheet direct;
};

// The report's rows: a row for each impact of each risk the panel lists,
// every risk having all its impacts listed. -1, with the reason, when the
// panel does not list the risks its statement gives on the database.
qint64 riskReportRows(const RiskFixture& f, QString* why)
{
    // Takes the dialect of the main slot, so riskFixture must have opened the database before.
    const zav::db::SqlDialect& d = zav::db::slot(zav::db::kMainSlot).dialect();
    const qint64 listed = MainStatementRows(
        Inlined(d, [&](QVariantList& params) {
            return zav::RiskRegisterQuery(f.filter, 0, zav::kDefaultSortOrder, d, params);
        }),
        why);
    // No rows at all is a failure too, since an empty list would otherwise agree with an empty
    // grid. The old text of `why` is worked into the new message before it is replaced.
    if (listed <= 0 || listed != f.risks->rowCount()) {
        *why = QStringLiteral("the panel lists %1 of the %2 risks its statement gives %3")
                   .arg(f.risks->rowCount())
                   .arg(listed)
                   .arg(*why);
        return -1;
    }
    // 5,000 listed risks give 20,000 rows.
    return listed * kRiskImpacts;
}

// The saved report of every impact of every risk listed, whole.
void checkRiskReport(benchmark::State& state, const RiskFixture& f, const QString& path)
{
    QString why;
    const qint64 rows = riskReportRows(f, &why);
    // When the lists disagree there is no row count to hold the file to, so the case is reported
    // as not measured and the file is not read.
    if (rows < 0)
        NotMeasured(state, why);
    else
        CheckWorkbook(state, path, QString(), f.direct.firstRow, rows);
}

// The risk panel's grids on the engine's database, with the direct side's
// cells read from one report; nullptr with the reason when the database
// cannot be made.
RiskFixture* riskFixture(Engine engine, QString* why)
{
    static std::map<Engine, std::unique_ptr<RiskFixture>> made;
    // A failure below leaves this entry empty, so the next call for the engine tries again.
    std::unique_ptr<RiskFixture>& f = made[engine];
    ConnectionParams params;
    if (!benchDatabase(engine, folder().path() + QStringLiteral("/risk-report.db"), QStringLiteral("zavbench_riskreport"),
                       "5,000 risks of 4 impacts", fillRisks, &params, why))
        return nullptr;
    // Done on every call, even with the fixture already made, because a benchmark of the other
    // engine may have moved the main connection since. The flag below has to follow the connection
    // for the same reason, so both come before the early return.
    if (!openMainOn(params)) {
        *why = QStringLiteral("cannot open the database");
        return nullptr;
    }
    // Despite its name the flag is 1 for PostgreSQL here and 0 for SQLite.
    zav::gIsSqlServer = engine == Engine::PostgreSQL ? 1 : 0;
    if (f)
        return f.get();
    ReportLogo();
    f = std::make_unique<RiskFixture>();
    // As an Administrator, who sees every risk, with the panel's reset
    // filter and every impact.
    zav::gCurrentUser = zav::UserRecord();
    zav::gCurrentUser.UserID = 1;
    zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
    zav::RiskFilter filter;
    zav::ResetRiskFilter(filter);
    filter.Consequences = QStringLiteral("12345");
    filter.ImpactLevels = QStringLiteral("01234");
    filter.Flags[zav::RiskFilter::kRiskImpacts] = -1;
    filter.Flags[zav::RiskFilter::kOpportunityImpacts] = -1;
    // This global and the current user are set only when a fixture is built and stay set for the
    // later benchmarks; both engines use the same values.
    zav::gRiskFilter = filter;
    f->filter = filter;
    f->risks = std::make_unique<zav::ui::DataGrid>(QStringLiteral("ssgrdRisk"));
    f->risks->setColumns(zav::RiskGrid().gridColumns());
    f->impacts = std::make_unique<zav::ui::DataGrid>(QStringLiteral("ssgrdRiskImpacts"));
    f->impacts->setColumns(zav::RiskImpactsGridColumns());
    // Only the risks grid is filled here; the impacts grid is given its columns and no rows.
    zav::GetROItems(*f->risks->gridModel(), 1, filter, zav::kDefaultSortOrder, 0, true);
    zav::reports::RiskPanelControls panel{f->risks.get(), f->impacts.get()};
    zav::excel::Workbook book;
    zav::reports::WriteRiskRegister(book, panel);
    // The headings are in row 6, one lower than in the grid reports, because row 5 holds the
    // merged group headings; the data starts in row 7.
    f->direct = readSheet(book.sheet(1), 6, 32);
    // One width for each of the 32 columns, in order. The 0 at index 23 hides column X.
    const double widths[] = {15, 12, 40, 12, 15, 10, 15, 15, 25, 40, 10, 12, 12, 40, 20, 40,
                             20, 20, 20, 40, 15, 15, 12, 0,  12, 12, 15, 15, 20, 20, 20, 40};
    for (int c = 0; c < 32; ++c)
        f->direct.columns[size_t(c)].width = widths[c];
    for (int c : {3, 24, 25})
        f->direct.columns[size_t(c)].date = true;
    for (int c : {2, 8, 9, 13, 14, 15, 16, 17, 19, 31})
        f->direct.columns[size_t(c)].wrap = true;
    // Four colour groups: columns 0 to 6, 7 to 16, 17 to 20 and 21 to 31. The merges below use the
    // same bounds and colours, so the two must change together.
    for (int c = 0; c < 32; ++c)
        f->direct.columns[size_t(c)].fill = c <= 6 ? 0xE4DFEC : c <= 16 ? 0xDAEEF3 : c <= 20 ? 0xFDE9D9 : 0xEBF1DE;
    f->direct.rowHeight = 46;
    f->direct.merges = {{5, 0, 6, 0xE4DFEC}, {5, 7, 16, 0xDAEEF3}, {5, 17, 20, 0xFDE9D9}, {5, 21, 31, 0xEBF1DE}};
    // Spans inside the groups, folded when the file opens; the columns outside them, such as 7 and
    // 8, stay in view.
    f->direct.outlines = {{3, 5}, {9, 16}, {19, 20}, {26, 30}};
    // Rows 1 to 6 and the first colour group stay in place while the rest scrolls.
    f->direct.freezeRow = 6;
    f->direct.freezeColumn = 7;
    LevelRules(f->direct, 12);
    LevelRules(f->direct, 22);
    // Two of the three date columns set above; column 3 gets no due-date rule.
    OverdueRules(f->direct, 24);
    OverdueRules(f->direct, 25);
    return f.get();
}

void riskReport(benchmark::State& state, Engine engine)
{
    QString why;
    RiskFixture* f = riskFixture(engine, &why);
    // A database that cannot be made or opened skips this benchmark with the reason; the others
    // still run.
    if (!f) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    zav::ui::ScopedScriptedPrompt prompt;
    const QString path = folder().path() + QStringLiteral("/risk-model.xlsx");
    // Both engines save under this one name, so without the removal a failed save could leave the
    // other engine's file to be read back.
    QFile::remove(path);
    const zav::reports::RiskPanelControls panel{f->risks.get(), f->impacts.get()};
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = residentMB();
        {
            zav::excel::Workbook book;
            zav::reports::WriteRiskRegister(book, panel);
            // As the reports save (saveReport).
            book.close(path);
        }
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
    // The report of every risk the database holds, as saved in this round.
    state.counters["rows"] = double(f->direct.lastRow - f->direct.headingRow);
    checkRiskReport(state, *f, path);
}

// Writing the cells needs no database, but the fixture is read from one and checkRiskReport counts
// the risks in it, so the engine must be open here too.
void riskDirect(benchmark::State& state, Engine engine)
{
    QString why;
    RiskFixture* f = riskFixture(engine, &why);
    if (!f) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const QString path = folder().path() + QStringLiteral("/risk-direct.xlsx");
    QFile::remove(path);
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = residentMB();
        WriteFloorSheet(f->direct, path);
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
    checkRiskReport(state, *f, path);
}

}  // namespace

// The names built here are looked up again in PrintReportsSummary and must stay the same in both.
void RegisterReportsBenchmarks()
{
    for (const GridCase& c : kGridCases) {
        const std::string key = c.key;
        // Capturing `c` by reference is sound because it refers to an entry of the static table,
        // which outlives the loop. The engine below is a loop variable and is captured by value.
        RegisterPair("BM_Report" + key, [&c](benchmark::State& s) { gridReport(s, c); }, "BM_ReportDirect" + key,
                     [&c](benchmark::State& s) { gridDirect(s, c); });
    }
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const std::string suffix = zav::db::engineName(engine).toStdString();
        RegisterPair("BM_ReportRisks/" + suffix, [engine](benchmark::State& s) { riskReport(s, engine); },
                     "BM_ReportDirectRisks/" + suffix, [engine](benchmark::State& s) { riskDirect(s, engine); });
    }
}

void PrintReportsSummary(const QMap<QString, double>& timesMs, const QMap<QString, double>& counters)
{
    std::printf("\nSummary (register reports to the saved file, against libxlsxwriter writing the same cells with "
                "formats made beforehand; goal ratio of medians <= 1.0x)\n");
    // Prints one pair, and needs rounds from both sides: with either missing there is no ratio,
    // and the line says "not run".
    const auto line = [&](const QString& label, const QString& program, const QString& floor) {
        const Rounds a = RoundsOf(timesMs, program);
        const Rounds b = RoundsOf(timesMs, floor);
        if (a.count == 0 || b.count == 0) {
            std::printf("  %-44s not run%s\n", qPrintable(label),
                        label.contains(QLatin1String("PostgreSQL"))
                            ? " (filtered out, or no PostgreSQL server: ZAV_TEST_PGHOST, ZAV_TEST_PGPORT)"
                            : " (filtered out)");
            return;
        }
        // The suffix is the name of the counter that the benchmarks set in state.counters.
        const Rounds aMB = RoundsOf(counters, program, QStringLiteral(":peakMB"));
        const Rounds bMB = RoundsOf(counters, floor, QStringLiteral(":peakMB"));
        std::printf("  %-44s %s\n", qPrintable(label), qPrintable(PairText(a, b, 1.0)));
        // 150 MB against 100 MB prints 1.50x; a floor of 0 prints 0.00x, which avoids dividing by
        // zero.
        std::printf("  %-44s memory %.1f MB against %.1f MB (%.2fx)\n", "", aMB.median, bMB.median,
                    bMB.median > 0 ? aMB.median / bMB.median : 0.0);
    };
    for (const GridCase& c : kGridCases)
        line(QStringLiteral("%1, 20,000 grid rows").arg(QLatin1String(c.key)),
             QStringLiteral("BM_Report%1").arg(QLatin1String(c.key)),
             QStringLiteral("BM_ReportDirect%1").arg(QLatin1String(c.key)));
    // These names must equal what engineName gives at registration, or the pair is shown as not
    // run.
    for (const char* engine : {"SQLite", "PostgreSQL"})
        line(QStringLiteral("Risks, 5,000 x 4 impacts (%1)").arg(QLatin1String(engine)),
             QStringLiteral("BM_ReportRisks/%1").arg(QLatin1String(engine)),
             QStringLiteral("BM_ReportDirectRisks/%1").arg(QLatin1String(engine)));
}

}  // namespace zavbench
