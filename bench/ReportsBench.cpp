// The register reports at their sizes, each to its saved file through the
// report code, beside libxlsxwriter writing the same cells with every format
// made beforehand: the improvement, corrective-action, incident and equipment registers
// from 20,000-row grids, and the risk register of 5,000 risks with four
// impacts each, whose impacts the report reloads risk by risk from the
// database (SQLite, and PostgreSQL from ZAV_TEST_PGHOST / ZAV_TEST_PGPORT).
// The cells the libxlsxwriter side writes are read from the report's own
// workbook first, outside the timing; memory is the peak growth of the
// resident set while the report is made and saved.
#include "ReportsBench.h"
#include "BenchData.h"
#include "RegisterBench.h"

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
using zav::excel::CellValue;

constexpr int kGridRows = 20000;
constexpr int kRisks = 5000;
constexpr int kRiskImpacts = 4;

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zavbench-reports-XXXXXX"));
    return dir;
}


// --- the libxlsxwriter side ------------------------------------------------------

// No colour set (libxlsxwriter's own "unset" is black).
constexpr lxw_color_t kNoColor = 0xFFFFFFFF;

// A conditional-format rule as libxlsxwriter takes it.
struct DirectRule
{
    int column;  // 0-based
    uint8_t criteria;
    const char* value;
    lxw_color_t font;  // kNoColor for none
    lxw_color_t fill;
    bool expression = false;  // a formula rule, its formula in `value`
};

// What the libxlsxwriter side writes: the report's cells as the report's
// workbook holds them, with its column formats, heading row, fills,
// alignments, rules, filter, footer and small print.
struct DirectSheet
{
    QString name;
    int headingRow = 5;  // 1-based
    int firstRow = 6;
    int lastRow = 0;
    int columns = 0;
    std::vector<std::vector<CellValue>> cells;  // rows 1 to lastRow + 5, columns 1 to `columns`
    std::vector<double> widths;
    std::vector<bool> dates, wraps;
    std::vector<uint8_t> aligns;       // data rows
    std::vector<lxw_color_t> fills;    // data rows; kNoColor for none
    std::vector<DirectRule> rules;
    double rowHeight = 0;              // data rows; 0 for the default
    bool groups = false;               // the risk register's column groups, outline and panes
};

DirectSheet readSheet(zav::excel::Worksheet& sheet, int headingRow, int firstRow, int columns)
{
    DirectSheet d;
    d.name = sheet.name();
    d.headingRow = headingRow;
    d.firstRow = firstRow;
    d.columns = columns;
    d.lastRow = sheet.lastRow() - 5;
    d.cells.resize(size_t(d.lastRow + 5));
    for (int r = 1; r <= d.lastRow + 5; ++r) {
        d.cells[size_t(r - 1)].resize(size_t(columns));
        for (int c = 1; c <= columns; ++c)
            d.cells[size_t(r - 1)][size_t(c - 1)] = sheet.value(r, c);
    }
    d.widths.assign(size_t(columns), 12);
    d.dates.assign(size_t(columns), false);
    d.wraps.assign(size_t(columns), false);
    d.aligns.assign(size_t(columns), LXW_ALIGN_NONE);
    d.fills.assign(size_t(columns), kNoColor);
    return d;
}

void applyColumns(DirectSheet& d, const QList<zav::reports::SheetColumn>& columns)
{
    for (int c = 0; c < columns.size() && c < d.columns; ++c) {
        d.widths[size_t(c)] = columns[c].width;
        d.dates[size_t(c)] = !columns[c].numberFormat.isEmpty();
        d.wraps[size_t(c)] = columns[c].wrap;
    }
}

void writeDirect(const DirectSheet& d, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, d.name.toUtf8().constData());
    lxw_format* title = workbook_add_format(wb);
    format_set_font_size(title, 20);
    format_set_bold(title);
    lxw_format* heading = workbook_add_format(wb);
    format_set_font_color(heading, 0xFFFFFF);
    format_set_pattern(heading, LXW_PATTERN_SOLID);
    format_set_bg_color(heading, 0x808080);
    format_set_font_size(heading, 10);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    lxw_format* small = workbook_add_format(wb);
    format_set_font_size(small, 8);
    format_set_align(small, LXW_ALIGN_VERTICAL_TOP);
    // Per column: the first data row (no top line) and the others.
    std::vector<lxw_format*> first(size_t(d.columns)), other(size_t(d.columns));
    for (int c = 0; c < d.columns; ++c)
        for (int k = 0; k < 2; ++k) {
            lxw_format* f = workbook_add_format(wb);
            format_set_font_size(f, 8);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            if (d.wraps[size_t(c)])
                format_set_text_wrap(f);
            if (d.dates[size_t(c)])
                format_set_num_format(f, "dd-mmm-yy");
            if (d.aligns[size_t(c)] != LXW_ALIGN_NONE)
                format_set_align(f, d.aligns[size_t(c)]);
            if (d.fills[size_t(c)] != kNoColor) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, d.fills[size_t(c)]);
            }
            format_set_left(f, LXW_BORDER_THIN);
            format_set_right(f, LXW_BORDER_THIN);
            format_set_bottom(f, LXW_BORDER_THIN);
            if (k == 1)
                format_set_top(f, LXW_BORDER_THIN);
            (k == 0 ? first : other)[size_t(c)] = f;
        }
    // The same with the link look, for the cells that hold a link.
    std::vector<lxw_format*> firstLink(size_t(d.columns)), otherLink(size_t(d.columns));
    for (int c = 0; c < d.columns; ++c)
        for (int k = 0; k < 2; ++k) {
            lxw_format* f = workbook_add_format(wb);
            format_set_font_size(f, 8);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            if (d.aligns[size_t(c)] != LXW_ALIGN_NONE)
                format_set_align(f, d.aligns[size_t(c)]);
            format_set_font_color(f, 0x0563C1);
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
            format_set_left(f, LXW_BORDER_THIN);
            format_set_right(f, LXW_BORDER_THIN);
            format_set_bottom(f, LXW_BORDER_THIN);
            if (k == 1)
                format_set_top(f, LXW_BORDER_THIN);
            (k == 0 ? firstLink : otherLink)[size_t(c)] = f;
        }
    for (int c = 0; c < d.columns; ++c) {
        lxw_format* col = nullptr;
        if (d.wraps[size_t(c)] || d.dates[size_t(c)]) {
            col = workbook_add_format(wb);
            if (d.wraps[size_t(c)])
                format_set_text_wrap(col);
            if (d.dates[size_t(c)])
                format_set_num_format(col, "dd-mmm-yy");
        }
        if (d.widths[size_t(c)] == 0) {
            lxw_row_col_options hidden{};
            hidden.hidden = 1;
            worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), 0, col, &hidden);
        } else {
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), d.widths[size_t(c)], col);
        }
    }
    worksheet_set_row(ws, 0, 60, nullptr);
    worksheet_insert_image(ws, 0, 0, QFile::encodeName(ReportLogo()).constData());
    worksheet_write_string(ws, 1, 0, d.cells[1][0].text.toUtf8().constData(), title);
    worksheet_set_row(ws, 2, 8, nullptr);
    worksheet_set_row(ws, 3, 8, nullptr);
    if (d.groups) {
        const struct
        {
            int from, to;
            lxw_color_t fill;
        } groups[] = {{0, 6, 0xE4DFEC}, {7, 16, 0xDAEEF3}, {17, 20, 0xFDE9D9}, {21, 31, 0xEBF1DE}};
        for (const auto& g : groups) {
            lxw_format* f = workbook_add_format(wb);
            format_set_bold(f);
            format_set_align(f, LXW_ALIGN_CENTER);
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, g.fill);
            worksheet_merge_range(ws, 4, lxw_col_t(g.from), 4, lxw_col_t(g.to),
                                  d.cells[4][size_t(g.from)].text.toUtf8().constData(), f);
        }
    }
    for (int c = 0; c < d.columns; ++c) {
        const CellValue& v = d.cells[size_t(d.headingRow - 1)][size_t(c)];
        if (v.kind == CellValue::Kind::Empty)
            worksheet_write_blank(ws, lxw_row_t(d.headingRow - 1), lxw_col_t(c), heading);
        else
            worksheet_write_string(ws, lxw_row_t(d.headingRow - 1), lxw_col_t(c), v.text.toUtf8().constData(), heading);
    }
    for (int r = d.firstRow; r <= d.lastRow; ++r) {
        const lxw_row_t row = lxw_row_t(r - 1);
        worksheet_set_row(ws, row, d.rowHeight > 0 ? d.rowHeight : LXW_DEF_ROW_HEIGHT, small);
        for (int c = 0; c < d.columns; ++c) {
            const CellValue& v = d.cells[size_t(r - 1)][size_t(c)];
            lxw_format* f = (r == d.firstRow ? first : other)[size_t(c)];
            if (!v.hyperlink.isEmpty()) {
                worksheet_write_url_opt(ws, row, lxw_col_t(c), v.hyperlink.toUtf8().constData(),
                                        (r == d.firstRow ? firstLink : otherLink)[size_t(c)],
                                        v.text.toUtf8().constData(), nullptr);
                continue;
            }
            switch (v.kind) {
            case CellValue::Kind::Number:
                worksheet_write_number(ws, row, lxw_col_t(c), v.number, f);
                break;
            case CellValue::Kind::Text:
                worksheet_write_string(ws, row, lxw_col_t(c), v.text.toUtf8().constData(), f);
                break;
            default:
                worksheet_write_blank(ws, row, lxw_col_t(c), f);
                break;
            }
        }
    }
    const lxw_row_t last = lxw_row_t(d.lastRow - 1);
    for (int k = 1; k <= 5; ++k)
        worksheet_set_row(ws, last + lxw_row_t(k), LXW_DEF_ROW_HEIGHT, small);
    for (int k = 4; k <= 5; ++k)
        worksheet_write_string(ws, last + lxw_row_t(k), 0,
                               d.cells[size_t(d.lastRow + k - 1)][0].text.toUtf8().constData(), small);
    for (const DirectRule& rule : d.rules) {
        lxw_format* dxf = workbook_add_format(wb);
        if (rule.font != kNoColor)
            format_set_font_color(dxf, rule.font);
        format_set_bg_color(dxf, rule.fill);
        lxw_conditional_format cf{};
        cf.type = rule.expression ? LXW_CONDITIONAL_TYPE_FORMULA : LXW_CONDITIONAL_TYPE_CELL;
        if (!rule.expression)
            cf.criteria = rule.criteria;
        cf.value_string = const_cast<char*>(rule.value);
        cf.format = dxf;
        cf.stop_if_true = 1;
        worksheet_conditional_format_range(ws, lxw_row_t(d.firstRow - 1), lxw_col_t(rule.column), last,
                                           lxw_col_t(rule.column), &cf);
    }
    worksheet_autofilter(ws, lxw_row_t(d.headingRow - 1), 0, last, lxw_col_t(d.columns - 1));
    if (d.groups) {
        for (const auto& [from, to] : {std::pair{3, 5}, std::pair{9, 16}, std::pair{19, 20}, std::pair{26, 30}}) {
            lxw_row_col_options outline{};
            outline.level = 1;
            outline.hidden = 1;
            for (int c = from; c <= to; ++c)
                worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), d.widths[size_t(c)], nullptr, &outline);
        }
        worksheet_freeze_panes(ws, 6, 7);
    }
    worksheet_set_selection(ws, lxw_row_t(d.firstRow - 1), 0, lxw_row_t(d.firstRow - 1), 0);
    workbook_close(wb);
}

// The conditional formats of a level column and of a due-date column.
void levelRules(DirectSheet& d, int column)
{
    const char* const names[] = {"=\"Catastrophic\"", "=\"Major\"", "=\"Moderate\"", "=\"Minor\"", "=\"Insignificant\""};
    const lxw_color_t fills[] = {0xFF6666, 0xFF9933, 0xFFB266, 0xFFFF00, 0xFFFF95};
    const lxw_color_t fonts[] = {0x9C0006, kNoColor, kNoColor, kNoColor, 0x006100};
    for (int n = 0; n < 5; ++n)
        d.rules.push_back({column, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, names[n], fonts[n], fills[n]});
}

void overdueRules(DirectSheet& d, int column)
{
    d.rules.push_back({column, LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO, "=now()", 0x9C0006, 0xFFC7CE});
    d.rules.push_back({column, LXW_CONDITIONAL_CRITERIA_GREATER_THAN, "=now()", 0x006100, 0xC6EFCE});
}

// --- the grid reports --------------------------------------------------------------

struct GridCase
{
    const char* key;
    zav::reports::GridReport (*make)();
    void (*direct)(DirectSheet&);
};

void improvementsDirect(DirectSheet& d)
{
    levelRules(d, 8);
    overdueRules(d, 14);
}

void actionsDirect(DirectSheet& d)
{
    const char* const names[] = {"=\"Critical\"", "=\"High\"", "=\"Medium\"", "=\"Low\""};
    const lxw_color_t fills[] = {0xFF6666, 0xFF9933, 0xFFB266, 0xFFFF95};
    for (int n = 0; n < 4; ++n)
        d.rules.push_back({9, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, names[n], n == 0 ? 0x9C0006 : kNoColor, fills[n]});
    overdueRules(d, 10);
}

void incidentsDirect(DirectSheet& d)
{
    levelRules(d, 16);
    overdueRules(d, 18);
    d.rules.push_back({14, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, "=\"No\"", 0x006100, 0xC6EFCE});
    d.rules.push_back({14, LXW_CONDITIONAL_CRITERIA_EQUAL_TO, "=\"Yes\"", 0x9C0006, 0xFFC7CE});
    for (int c = 3; c <= 8; ++c)
        d.fills[size_t(c)] = 0xDAEEF3;
    for (int c = 25; c <= 28; ++c)
        d.fills[size_t(c)] = 0xFFFFB3;
    d.fills[20] = d.fills[21] = 0xE4DFEC;
    d.fills[22] = d.fills[23] = 0xEBF1DE;
    for (int c : {1, 4, 6, 8, 9, 13, 14, 15, 16, 17})
        d.aligns[size_t(c)] = LXW_ALIGN_CENTER;
    for (int c : {3, 5, 7, 18, 19})
        d.aligns[size_t(c)] = LXW_ALIGN_RIGHT;
}

void equipmentDirect(DirectSheet& d)
{
    overdueRules(d, 11);
    d.rules.push_back({12, 0, "=LEN(TRIM(M6))=0", 0x006100, 0xC6EFCE, true});
    d.rules.push_back({12, LXW_CONDITIONAL_CRITERIA_GREATER_THAN, "=now()", 0x006100, 0xC6EFCE});
    d.rules.push_back({12, LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO, "=now()", 0x9C0006, 0xFFC7CE});
    for (int c : {1, 2, 3, 6, 7, 8, 9, 13, 14})
        d.aligns[size_t(c)] = LXW_ALIGN_CENTER;
    for (int c : {10, 11, 12})
        d.aligns[size_t(c)] = LXW_ALIGN_RIGHT;
}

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
    std::mt19937 random(20261218);
    const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const char* const levels[] = {"Catastrophic", "Major", "Moderate", "Minor", "Insignificant"};
    const char* const priorities[] = {"Critical", "High", "Medium", "Low"};
    QStringList rows;
    rows.reserve(kGridRows);
    for (int r = 0; r < kGridRows; ++r) {
        QStringList cells(report.design.size());
        for (const zav::reports::GridReportColumn& column : report.columns) {
            QString& cell = cells[grid->columnIndex(column.name)];
            switch (column.kind) {
            case zav::reports::CellKind::Date:
                cell = pick(8) == 0 ? QString() : zav::sys::toShortDate(benchDay(pick(3650)));
                break;
            case zav::reports::CellKind::Reference:
                cell = QStringLiteral("IR-%1").arg(r + 1, 6, 10, QLatin1Char('0'));
                break;
            case zav::reports::CellKind::YesNo:
            case zav::reports::CellKind::UpperYesNo:
                cell = pick(4) == 0 ? QStringLiteral("True") : QStringLiteral("False");
                break;
            default:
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
            if (column.kind == zav::reports::CellKind::MailTo) {
                cells[grid->columnIndex(column.second)] = QStringLiteral("holder%1@example.com").arg(pick(300));
            } else if (!column.second.isEmpty()) {
                const int job = pick(300);
                cells[grid->columnIndex(column.second)] = QStringLiteral("Project %1").arg(job);
                if (column.kind == zav::reports::CellKind::JobAndName)
                    cell = QStringLiteral("J-%1 Project %1").arg(job);
            }
        }
        rows << cells.join(QLatin1Char('\t'));
    }
    grid->setRows(rows);
    return grid;
}

struct GridFixture
{
    zav::reports::GridReport report;
    std::unique_ptr<zav::ui::DataGrid> grid;
    DirectSheet direct;
};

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
        zav::reports::WriteGridReport(book, *f->grid, f->report);
        zav::excel::Worksheet& sheet = book.sheet(1);
        f->direct = readSheet(sheet, 5, 6, int(f->report.columns.size()));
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
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = residentMB();
        {
            zav::excel::Workbook book;
            zav::reports::WriteGridReport(book, *f.grid, f.report);
            book.saveAs(path);
        }
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
}

void gridDirect(benchmark::State& state, const GridCase& c)
{
    GridFixture& f = gridFixture(c);
    const QString path = folder().path() + QStringLiteral("/%1-direct.xlsx").arg(QLatin1String(c.key));
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = residentMB();
        writeDirect(f.direct, path);
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
}

// --- the risk register ----------------------------------------------------------------

void fillRisks(Connection& c)
{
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
    for (int i = 1; i <= kRisks; ++i)
        for (int k = 1; k <= kRiskImpacts; ++k)
            w.add({i, k, (i + k) % 3 == 0 ? 1 : 0, QStringLiteral("Impact of item %1 on criterion %2").arg(i).arg(k),
                   1 + (i * 7 + k) % 5, QStringLiteral("Mitigation plan %1.%2").arg(i).arg(k), 0});
    w.flush();
    t.commit();
}

struct RiskFixture
{
    std::unique_ptr<zav::ui::DataGrid> risks;
    std::unique_ptr<zav::ui::DataGrid> impacts;
    DirectSheet direct;
};

// The risk panel's grids on the engine's database, with the direct side's
// cells read from one report; nullptr with the reason when the database
// cannot be made.
RiskFixture* riskFixture(Engine engine, QString* why)
{
    static std::map<Engine, std::unique_ptr<RiskFixture>> made;
    std::unique_ptr<RiskFixture>& f = made[engine];
    ConnectionParams params;
    if (!benchDatabase(engine, folder().path() + QStringLiteral("/risk-report.db"), QStringLiteral("zavbench_riskreport"),
                       "5,000 risks of 4 impacts", fillRisks, &params, why))
        return nullptr;
    Connection& main = zav::db::slot(zav::db::kMainSlot);
    if (!main.isOpen() || main.params().engine != engine) {
        main.close();
        if (!main.open(params)) {
            *why = QStringLiteral("cannot open the database");
            return nullptr;
        }
    }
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
    zav::gRiskFilter = filter;
    f->risks = std::make_unique<zav::ui::DataGrid>(QStringLiteral("ssgrdRisk"));
    f->risks->setColumns(zav::RiskGrid().gridColumns());
    f->impacts = std::make_unique<zav::ui::DataGrid>(QStringLiteral("ssgrdRiskImpacts"));
    f->impacts->setColumns(zav::RiskImpactsGridColumns());
    zav::GetROItems(*f->risks->gridModel(), 1, filter, zav::kDefaultSortOrder, 0, true);
    zav::reports::RiskPanelControls panel{f->risks.get(), f->impacts.get()};
    zav::excel::Workbook book;
    zav::reports::WriteRiskRegister(book, panel);
    f->direct = readSheet(book.sheet(1), 6, 7, 32);
    const double widths[] = {15, 12, 40, 12, 15, 10, 15, 15, 25, 40, 10, 12, 12, 40, 20, 40,
                             20, 20, 20, 40, 15, 15, 12, 0,  12, 12, 15, 15, 20, 20, 20, 40};
    for (int c = 0; c < 32; ++c)
        f->direct.widths[size_t(c)] = widths[c];
    for (int c : {3, 24, 25})
        f->direct.dates[size_t(c)] = true;
    for (int c : {2, 8, 9, 13, 14, 15, 16, 17, 19, 31})
        f->direct.wraps[size_t(c)] = true;
    for (int c = 0; c < 32; ++c)
        f->direct.fills[size_t(c)] = c <= 6 ? 0xE4DFEC : c <= 16 ? 0xDAEEF3 : c <= 20 ? 0xFDE9D9 : 0xEBF1DE;
    f->direct.rowHeight = 46;
    f->direct.groups = true;
    levelRules(f->direct, 12);
    levelRules(f->direct, 22);
    overdueRules(f->direct, 24);
    overdueRules(f->direct, 25);
    return f.get();
}

void riskReport(benchmark::State& state, Engine engine)
{
    QString why;
    RiskFixture* f = riskFixture(engine, &why);
    if (!f) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    zav::ui::ScopedScriptedPrompt prompt;
    const QString path = folder().path() + QStringLiteral("/risk-model.xlsx");
    const zav::reports::RiskPanelControls panel{f->risks.get(), f->impacts.get()};
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = residentMB();
        {
            zav::excel::Workbook book;
            zav::reports::WriteRiskRegister(book, panel);
            book.saveAs(path);
        }
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
    state.counters["rows"] = double(f->direct.lastRow - 6);
}

void riskDirect(benchmark::State& state, Engine engine)
{
    QString why;
    RiskFixture* f = riskFixture(engine, &why);
    if (!f) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    const QString path = folder().path() + QStringLiteral("/risk-direct.xlsx");
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = residentMB();
        writeDirect(f->direct, path);
        peak = std::max(peak, peakResidentMB() - before);
    }
    state.counters["peakMB"] = peak;
}

}  // namespace

void RegisterReportsBenchmarks()
{
    for (const GridCase& c : kGridCases) {
        const std::string key = c.key;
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
        const Rounds aMB = RoundsOf(counters, program, QStringLiteral(":peakMB"));
        const Rounds bMB = RoundsOf(counters, floor, QStringLiteral(":peakMB"));
        std::printf("  %-44s %s\n", qPrintable(label), qPrintable(PairText(a, b, 1.0)));
        std::printf("  %-44s memory %.1f MB against %.1f MB (%.2fx)\n", "", aMB.median, bMB.median,
                    bMB.median > 0 ? aMB.median / bMB.median : 0.0);
    };
    for (const GridCase& c : kGridCases)
        line(QStringLiteral("%1, 20,000 grid rows").arg(QLatin1String(c.key)),
             QStringLiteral("BM_Report%1").arg(QLatin1String(c.key)),
             QStringLiteral("BM_ReportDirect%1").arg(QLatin1String(c.key)));
    for (const char* engine : {"SQLite", "PostgreSQL"})
        line(QStringLiteral("Risks, 5,000 x 4 impacts (%1)").arg(QLatin1String(engine)),
             QStringLiteral("BM_ReportRisks/%1").arg(QLatin1String(engine)),
             QStringLiteral("BM_ReportDirectRisks/%1").arg(QLatin1String(engine)));
}

}  // namespace zavbench
