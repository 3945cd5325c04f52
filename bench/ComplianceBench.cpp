// The ISO compliance matrix at 100,000 requirements and its workbook at
// 20,000, each side's saved file read back with every requirement's row.
#include "ComplianceBench.h"

#include "compliance/ComplianceData.h"
#include "compliance/ComplianceExport.h"
#include "compliance/ComplianceGrid.h"
#include "core/Globals.h"
#include "core/schema/ZavSchema.h"
#include "platform/ui/ScriptedPrompt.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/excel/Workbook.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>

namespace zavbench {

namespace {

using zav::db::Connection;

// Measures the compliance matrix twice: as a register loaded from a seeded database, and as a
// workbook saved from rows held in memory. For the load, ComplianceRegisterBench hands the fill,
// the columns, the program's call and the matching SQL to the shared register benchmark. For the
// workbook, both sides draw on the same static grid and document lists, so they write the same
// texts, one through the program's Workbook and one straight through libxlsxwriter. Each saved
// file is then checked by CheckWorkbook from row 6 on for 20,000 rows.
constexpr int kRequirements = 100000;
constexpr int kDocuments = 20000;
constexpr int kVersionsPerDocument = 4;
constexpr int kWorkbookRows = 20000;
// Below the title, the thin rows and the headings (row 5).
constexpr int kWorkbookFirstRow = 6;

// Seeds the database in a fixed order: the schema, the emptying of the document tables, then the
// rows in one transaction. WriteRows numbers rows from 1, so the lambdas below derive their parent
// IDs from n - 1.
void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    // Versions and variants refer to the catalogue entries, so they are emptied before the
    // register itself. The rows written below bring their own CatalogueID from 1, which leftover
    // rows could clash with.
    for (const char* table : {"tblZAV_DocInfoRegisterVersions", "tblZAV_DocInfoRegisterVariants", "tblZAV_DocInfoRegister"})
        zavbench::SeedConnection(c).exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    zav::db::Transaction t(c);
    BenchPick pick;
    WriteRows(c, "tblZAV_DocInfoRegister", {"CatalogueID", "fDocTypeID", "fSystemID", "DocCode", "DocTitle", "HistoryLog"},
              kDocuments, [](int i) {
                  return QVariantList{i, 1, 1, QStringLiteral("ACME-QA-%1").arg(i, 6, 10, QLatin1Char('0')),
                                      QStringLiteral("Procedure %1").arg(i), QString()};
              });
    // Two variants for each document: rows 1 and 2 give document 1 with variants 1 and 2, row 3
    // gives document 2 with variant 1.
    WriteRows(c, "tblZAV_DocInfoRegisterVariants", {"fCatalogueID", "VariantLevel", "Author", "fPriorityID", "fThemeID"},
              kDocuments * 2, [](int n) {
                  return QVariantList{(n - 1) / 2 + 1, (n - 1) % 2 + 1, QStringLiteral("Author"), 1, 0};
              });
    const char* const levels[] = {"A", "B", "0", "1"};
    // Four versions for each document, A and B under variant 1, then 0 and 1 under variant 2. Row
    // 7, for example, gives document 6 / 4 + 1 = 2 with k = 2, so variant 2, level "0" and the
    // extension text " 0002 0". The base of the date moves on by 200 days with each version.
    WriteRows(c, "tblZAV_DocInfoRegisterVersions",
              {"fCatalogueID", "fVariantLevelID", "VersionLevel", "DateCreated", "fWorkStatusID", "WinFolderID",
               "FileVerExtension", "RepositoryPath", "FileType", "SizeOnDisk", "ExternalPath"},
              kDocuments * kVersionsPerDocument, [&](int n) {
                  const int doc = (n - 1) / kVersionsPerDocument + 1;
                  const int k = (n - 1) % kVersionsPerDocument;
                  const int variant = k < 2 ? 1 : 2;
                  return QVariantList{doc, variant, QString::fromLatin1(levels[k]), benchDay(k * 200 + pick(200)),
                                      pick(8), 1, QStringLiteral(" %1 %2").arg(variant, 4, 10, QLatin1Char('0')).arg(QLatin1String(levels[k])),
                                      QStringLiteral("/records/Documented Information/"), QStringLiteral(".docx"), 12.0, QString()};
              });
    // The title starts with a picked number rather than the ID, so sorting by title does not
    // follow the order of insertion. The ID closes the title and keeps each one distinct.
    WriteRows(c, "tblZAV_ISORequirements", {"ISORequirementID", "RequirementTitle", "HowImplemented", "SortIndex", "Active"},
              kRequirements, [&](int i) {
                  return QVariantList{i, QStringLiteral("Requirement %1 of clause %2").arg(pick(kRequirements)).arg(i),
                                      QStringLiteral("Implemented through procedure %1 and its records").arg(i), 0, 1};
              });
    // Three clause rows for each requirement, one for each of the systems 1 to 3: row 5 gives
    // requirement 2 and system 2.
    WriteRows(c, "tblZAV_ISOClauses", {"fRequirementID", "fZAVSystemID", "fOfficeLocationID", "ISOClauseNos"},
              kRequirements * 3, [&](int n) {
                  return QVariantList{(n - 1) / 3 + 1, (n - 1) % 3 + 1, 0,
                                      QStringLiteral("%1.%2").arg(4 + pick(7)).arg(1 + pick(5))};
              });
    WriteRows(c, "tblZAV_ISOResponse", {"fISORequirementID", "fDocInfoID"}, kRequirements * 3, [&](int n) {
        // Requirement 1 gets documents 8, 6159 and 12310, from 7 + 0, 7 + 6151 and 7 + 12302, each
        // plus 1. The three offsets differ modulo 20,000, so the links of one requirement cannot
        // coincide, and the final + 1 keeps the IDs within 1 to 20,000.
        const int requirement = (n - 1) / 3 + 1;
        // Three different documents per requirement.
        return QVariantList{requirement, ((requirement * 7 + (n - 1) % 3 * 6151) % kDocuments) + 1};
    });
    t.commit();
}


// The grid of the workbook: 20,000 rows as the matrix shows them.
zav::ui::GridModel& workbookGrid()
{
    // Filled on the first call and kept, so both sides read the same rows. Both benchmarks call
    // this ahead of their loops, which leaves the building of the grid out of the times.
    static zav::ui::GridModel grid;
    if (grid.count() == 0) {
        grid.setColumns(zav::ComplianceMatrixColumns());
        QStringList rows;
        // The cells are passed as plain tab-separated text, so their order has to be that of
        // ComplianceMatrixColumns and no text may contain a tab. Row 10, for example, has the
        // clauses 7.1, 8.3 and 9.0.
        for (int i = 1; i <= kWorkbookRows; ++i)
            rows << QStringList{QString::number(i), QStringLiteral("Requirement %1 of the management system").arg(i),
                                QStringLiteral("Implemented through procedure %1 and its records").arg(i), QStringLiteral("0"),
                                QString(), QString(), QStringLiteral("7.%1").arg(i % 9), QStringLiteral("8.%1").arg(i % 7),
                                QStringLiteral("9.%1").arg(i % 5)}
                        .join(QLatin1Char('\t'));
        grid.setRows(rows);
    }
    return grid;
}

// The documents of each requirement, as the export finds them.
const QHash<int, QStringList>& workbookDocuments()
{
    // Keyed by requirement ID. Each requirement has its own code and the next one, so requirement
    // 1 has ACME-QA-000001 and ACME-QA-000002, and neighbours share a document.
    static QHash<int, QStringList> documents;
    if (documents.isEmpty())
        for (int i = 1; i <= kWorkbookRows; ++i)
            documents.insert(i, {QStringLiteral("ACME-QA-%1").arg(i, 6, 10, QLatin1Char('0')),
                                 QStringLiteral("ACME-QA-%1").arg(i + 1, 6, 10, QLatin1Char('0'))});
    return documents;
}

void BM_ComplianceWorkbookModel(benchmark::State& state)
{
    // The grid's rows are turned into export rows before the loop, so the time covers writing the
    // sheet and saving it, not this conversion.
    const QList<zav::MatrixExportRow> rows = zav::MatrixExportRows(workbookGrid(), kWorkbookRows);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/matrix.xlsx");
    // The returned path is not needed here. Calling it before the loop keeps the work of a first
    // call out of the timing.
    ReportLogo();
    zav::ui::ScopedScriptedPrompt prompt;
    for (auto _ : state) {
        // Each side starts from a trimmed heap, as the report benchmarks do:
        // otherwise one side finds the pages the other has just let go.
        resetPeakMemory();
        // A new workbook for each iteration, destroyed at its end, so its release is timed as
        // well.
        zav::excel::Workbook book;
        zav::WriteComplianceMatrix(book, rows, workbookDocuments());
        // As the reports save (saveReport).
        book.close(path);
    }
    // Done after the loop, so reading the file back costs no measured time; it sees the file of
    // the last iteration.
    CheckWorkbook(state, path, QString(), kWorkbookFirstRow, kWorkbookRows);
}

// The floor for the workbook: the same cells and formats written with plain libxlsxwriter calls,
// with no layer in between.
void BM_ComplianceWorkbookDirect(benchmark::State& state)
{
    zav::ui::GridModel& grid = workbookGrid();
    const QHash<int, QStringList>& documents = workbookDocuments();
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + QStringLiteral("/direct.xlsx"));
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    // Column positions are looked up by name once, before the loop, so that the timed part uses
    // plain indexes.
    const auto col = [&grid](const char* name) { return grid.columnIndex(QLatin1String(name)); };
    const int cId = col("RequirementID"), cTitle = col("RequirementTitle"), cHow = col("HowImplemented"),
              c1 = col("ISO9001Clauses"), c2 = col("ISO45001Clauses"), c3 = col("ISO14001Clauses");
    for (auto _ : state) {
        resetPeakMemory();
        // The options not set stay zero, so constant_memory is off and the cells stay in memory
        // until the workbook is closed. The tmpdir field points into tmp, which therefore has to
        // live through the loop.
        lxw_workbook_options options{};
        options.tmpdir = const_cast<char*>(tmp.constData());
        lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "ISO Compliance Matrix");
        lxw_format* title = workbook_add_format(wb);
        format_set_bold(title);
        format_set_font_size(title, 20);
        lxw_format* heading = workbook_add_format(wb);
        format_set_bold(heading);
        format_set_font_size(heading, 10);
        format_set_font_color(heading, 0xFFFFFF);
        format_set_bg_color(heading, 0x808080);
        format_set_align(heading, LXW_ALIGN_VERTICAL_BOTTOM);
        format_set_bottom(heading, LXW_BORDER_THIN);
        // Makes a body format. It is called once for each look rather than once for each cell, so
        // the 20,000 rows share two formats. The formats belong to the workbook and go with it, so
        // they are made again in each iteration.
        const auto body = [wb](bool wrap, bool centre) {
            lxw_format* f = workbook_add_format(wb);
            format_set_font_size(f, 8);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            format_set_border(f, LXW_BORDER_THIN);
            if (wrap)
                format_set_text_wrap(f);
            if (centre)
                format_set_align(f, LXW_ALIGN_CENTER);
            return f;
        };
        lxw_format* wrapped = body(true, false);
        lxw_format* centred = body(false, true);
        lxw_format* small = workbook_add_format(wb);
        format_set_font_size(small, 8);
        format_set_align(small, LXW_ALIGN_VERTICAL_TOP);
        // libxlsxwriter counts rows and columns from 0: row 0 here is the sheet's row 1, the
        // headings at 4 are in row 5, and the data from 5 on starts in row 6, which is
        // kWorkbookFirstRow.
        worksheet_set_row(ws, 0, 60, nullptr);
        worksheet_insert_image(ws, 0, 0, QFile::encodeName(ReportLogo()).constData());
        worksheet_write_string(ws, 1, 0, "ISO COMPLIANCE MATRIX", title);
        worksheet_set_row(ws, 2, 8, nullptr);
        worksheet_set_row(ws, 3, 8, nullptr);
        const char* headings[] = {"ISO Requirement", "How Implemented", "ISO 9001 Clauses", "ISO 45001 Clauses",
                                  "ISO 14001 Clauses", "Controlling Documents"};
        const double widths[] = {30, 50, 20, 20, 20, 20};
        for (int c = 0; c < 6; ++c) {
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
            worksheet_write_string(ws, 4, lxw_col_t(c), headings[c], heading);
        }
        lxw_row_t row = 5;
        for (int r = 0; r < grid.count(); ++r, ++row) {
            // The UTF-8 bytes last only until the call returns, which is enough because
            // libxlsxwriter copies the string.
            const auto text = [&](int column, int gridColumn, lxw_format* f) {
                worksheet_write_string(ws, row, lxw_col_t(column), grid.cell(r, gridColumn).toUtf8().constData(), f);
            };
            text(0, cTitle, wrapped);
            text(1, cHow, wrapped);
            text(2, c1, centred);
            text(3, c2, centred);
            text(4, c3, centred);
            // The documents share one cell, one on each line; the wrapping format makes the line
            // breaks show. An ID without documents gives an empty text.
            worksheet_write_string(ws, row, 5,
                                   documents.value(grid.cell(r, cId).toInt()).join(QLatin1Char('\n')).toUtf8().constData(),
                                   wrapped);
        }
        // After the loop row is one past the data, 20005 for 20,000 rows. The filter therefore
        // ends at index 20004, and the printed line goes to 20006 with an empty row between.
        worksheet_autofilter(ws, 4, 0, row - 1, 5);
        worksheet_write_string(ws, row + 1, 0, "Printed on 05/03/2024 14:05:00", small);
        worksheet_set_selection(ws, 4, 0, 4, 0);
        // Here the file is packed and written and the workbook freed, so it has to stay inside the
        // loop for a fair comparison with book.close.
        workbook_close(wb);
    }
    CheckWorkbook(state, QFile::decodeName(path), QString(), kWorkbookFirstRow, kWorkbookRows);
}

}  // namespace

RegisterBench ComplianceRegisterBench()
{
    RegisterBench b;
    b.key = QStringLiteral("Compliance");
    b.title = QStringLiteral("ISO compliance matrix, 100,000 requirements with three clauses and three links each");
    b.pgDatabase = QStringLiteral("zavbench_compliance");
    b.items = kRequirements;
    b.fill = fill;
    b.columns = zav::ComplianceMatrixColumns();
    // Pairs the program's call with the SQL for the floor. The SQL is a function of the dialect
    // because the same load runs on both engines; the two must keep asking for the same rows, or
    // the ratio compares different work.
    b.loads = [] {
        return QList<RegisterLoad>{
            RegisterLoad{QStringLiteral("matrix"), QStringLiteral("GetISOComplianceMatrix"),
                         [](zav::ui::GridModel& m) { zav::GetISOComplianceMatrix(m, 0); },
                         {},
                         [](const zav::db::SqlDialect& d) { return zav::ComplianceMatrixSql(false, d); }},
        };
    };
    return b;
}

void RegisterComplianceWorkbookBenchmarks()
{
    RegisterPair("BM_ComplianceWorkbookModel", BM_ComplianceWorkbookModel, "BM_ComplianceWorkbookDirect",
                 BM_ComplianceWorkbookDirect);
}

void PrintComplianceWorkbookSummary(const QMap<QString, double>& timesMs)
{
    const Rounds model = RoundsOf(timesMs, QStringLiteral("BM_ComplianceWorkbookModel"));
    const Rounds direct = RoundsOf(timesMs, QStringLiteral("BM_ComplianceWorkbookDirect"));
    // Without both sides there is no ratio, and the heading is left out too.
    if (model.count == 0 || direct.count == 0)
        return;
    std::printf("\nSummary (ISO compliance matrix workbook, %d requirements, ExportComplianceMatrix's sheet against "
                "libxlsxwriter writing the same cells)\n  %s\n",
                kWorkbookRows, qPrintable(PairText(model, direct, 1.0)));
}

}  // namespace zavbench
