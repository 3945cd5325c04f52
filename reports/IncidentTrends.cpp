/*
 * Builds a workbook with a safety and an environmental sheet, each holding four blocks of incident
 * counts by type, risk level, severity and classification. For each sheet one query groups the
 * incidents of a system, CountIncidentTrends turns the rows into labelled and ordered groups, and
 * Writer sets them out block by block with a totals row. The block number, 1 to 4, ties the query,
 * the labels, the order and the titles together. Writer keeps the current row between calls, so
 * its blocks must be written in order and closing must come last.
 */
#include "reports/IncidentTrends.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/ExcelLogo.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "incidents/IncidentsRegister.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "reports/ReportFrame.h"

#include <algorithm>

namespace zav::reports {

using namespace excel;

namespace {

const QString kTrendsTitle = QStringLiteral("ZAV - Incident & Hazard Trends Report");

// Indexed by block number less one, so the order must match the block numbers in
// IncidentTrendsSql.
const char* const kBlockTitles[] = {"Accident/Incident/Hazard by Type", "Accident/Incident/Hazard by Risk Level",
                                    "Accident/Incident/Hazard by Severity",
                                    "Accident/Incident/Hazard by Classification"};

// The three period counts of CountHSEIncidents, over one incident.
QString periodFlags(const db::SqlDialect& d, const QDate& today)
{
    const int year = today.year();
    // This condition stands in all three sums, so an incident without a type adds nothing to them,
    // though COUNT(*) still includes it in Incidents.
    const QString typed = QStringLiteral("r.fIHTypeID IS NOT NULL AND ");
    const auto occurred = [&](int y) {
        // The upper limit is the first day of the next year and is itself excluded, so an incident
        // at any hour of 31 December still belongs to its year. The limit does not stop at today.
        return QStringLiteral("r.DateOccurred >= %1 AND r.DateOccurred < %2")
            .arg(d.dateLiteral(QDate(y, 1, 1)), d.dateLiteral(QDate(y + 1, 1, 1)));
    };
    const auto sum = [&](const QString& condition, const char* name) {
        return QStringLiteral("SUM(CASE WHEN ") + typed + condition + QStringLiteral(" THEN 1 ELSE 0 END) AS ") +
               QLatin1String(name);
    };
    // A Null status makes the comparison unknown, and the CASE then gives 0, so such an incident
    // is not counted as open.
    return sum(occurred(year), "YearToDate") + QStringLiteral(", ") +
           sum(QStringLiteral("r.fIHStatusID <> %1").arg(kIHClosedStatusID), "OpenCount") + QStringLiteral(", ") +
           sum(occurred(year - 1), "PreviousYear");
}

// A block's counts summed over the system's groups of all four keys.
QString blockSums(const QString& count)
{
    // The casts give the four UNION ALL branches the same column types. The order of total, year
    // to date, open and previous year is the one CountIncidentTrends reads from columns 4 to 7.
    return QStringLiteral("CAST(SUM(%1) AS BIGINT), CAST(SUM(g.YearToDate) AS BIGINT), CAST(SUM(g.OpenCount) AS BIGINT),"
                          " CAST(SUM(g.PreviousYear) AS BIGINT)")
        .arg(count);
}

const QString kNotClassified = QStringLiteral("Not Classified");

// Block k's label, from the two label fields.
QString groupLabel(int block, const QVariant& key, const QVariant& first, const QVariant& second)
{
    switch (block) {
    case 2: {
        if (key.isNull())
            return kNotClassified;
        const int level = key.toInt();
        // A level the matrix does not know is named by its number, not
        // given the name of a real one.
        if (level < 0 || level > 4)
            return QStringLiteral("Level %1").arg(level);
        return MapRiskLevel(0, std::nullopt, level);
    }
    case 3: return GridText(first) + QStringLiteral(" - ") + GridText(second);
    // The name is Null both for an incident without a classification and for a key that the LEFT
    // JOIN finds no row for, so both get the same label.
    case 4: return first.isNull() ? kNotClassified : GridText(first);
    default: return GridText(first);
    }
}

struct Writer
{
    Worksheet& sheet;
    // The next row to write. Row 5 is also written out in the totals formula of block 1 and in the
    // ranges of closing, so a different start has to be changed there too.
    int row = 5;

    void heading(int block)
    {
        const int h = row;
        const QStringList texts = {QLatin1String(kBlockTitles[block - 1]), QStringLiteral("All Total"),
                                   QStringLiteral("Year To Date"), QStringLiteral("Open"),
                                   QStringLiteral("Previous Year")};
        for (int c = 0; c < 5; ++c)
            sheet.cell(h, c + 1).setText(texts[c]);
        HeadingStyle(sheet.cells(h, 1, h, 5));
        // Widths and wrapping apply to whole columns, so the first block sets them for the sheet.
        if (block == 1) {
            sheet.columns(QStringLiteral("A:A")).setColumnWidth(50);
            for (const char* column : {"B:B", "C:C", "D:D", "E:E"})
                sheet.columns(QLatin1String(column)).setColumnWidth(14);
            sheet.columns(QStringLiteral("A:A")).setWrapText(true);
        }
        for (int c = 1; c <= 5; ++c) {
            Border bottom = sheet.cell(h, c).borders(BorderIndex::EdgeBottom);
            bottom.setLineStyle(LineStyle::Continuous);
            bottom.setWeight(BorderWeight::Thin);
        }
        sheet.rows(QStringLiteral("%1:%1").arg(h)).font().setBold(true);
        // The row moves on only once the heading is complete. After an error in it, closing starts
        // from the heading row itself.
        row = h + 1;
    }

    void block(int block, const QList<TrendGroup>& groups)
    {
        const int h = row;
        heading(block);
        double sums[4] = {0, 0, 0, 0};
        for (const TrendGroup& g : groups) {
            if (g.block != block)
                continue;
            sheet.cell(row, 1).setText(g.label);
            // The order must match the heading texts from All Total on. The counts go out as
            // doubles, which hold whole numbers exactly up to 2^53.
            const qint64 values[4] = {g.total, g.yearToDate, g.open, g.previousYear};
            for (int c = 0; c < 4; ++c) {
                sheet.cell(row, c + 2).setNumber(double(values[c]));
                sums[c] += double(values[c]);
            }
            ++row;
        }
        const int t = row;
        // Block 2 draws its grid over the group rows alone.
        const int gridTop = block == 2 ? std::min(h + 1, t - 1) : h;
        // With the heading in row 5 and three groups, t is 9 and the grid covers rows 5 to 8, or 6
        // to 8 under the rule for block 2. If block 2 has no groups, t - 1 is the heading row, and
        // the min draws the grid there instead of on the totals row.
        Range grid = sheet.cells(gridTop, 1, std::max(t - 1, gridTop), 5);
        grid.borders(BorderIndex::DiagonalDown).setLineStyle(LineStyle::None);
        grid.borders(BorderIndex::DiagonalUp).setLineStyle(LineStyle::None);
        for (BorderIndex index : {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeBottom,
                                  BorderIndex::EdgeRight, BorderIndex::InsideVertical,
                                  BorderIndex::InsideHorizontal})
            grid.borders(index).setLineStyle(LineStyle::Continuous);
        sheet.cell(t, 1).setText(QStringLiteral("TOTALS:"));
        sheet.cell(t, 1).setHorizontalAlignment(HAlign::Right);
        // With the heading in row 20 and two groups, the totals in row 23 sum rows 21 to 22.
        // Without groups the same reckoning would give rows 21 to 20, which Excel reads as both
        // and which includes the totals cell itself, a circular reference. The sum then takes the
        // heading cell instead, whose text SUM ignores. Block 1 starts at its heading in row 5 for
        // the same result.
        const bool empty = t == h + 1;
        const int first = block == 1 ? 5 : (empty ? h : h + 1);
        const int last = block == 1 ? t - 1 : (empty ? h : t - 1);
        for (int c = 0; c < 4; ++c) {
            const QString letter = columnName(c + 1);
            sheet.cell(t, c + 2).setFormula(QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(first).arg(last), sums[c]);
        }
        Range totals = sheet.cells(t, 2, t, 5);
        for (BorderIndex index : {BorderIndex::EdgeBottom, BorderIndex::EdgeLeft, BorderIndex::EdgeRight,
                                  BorderIndex::InsideVertical})
            totals.borders(index).setLineStyle(LineStyle::Continuous);
        sheet.rows(QStringLiteral("%1:%1").arg(t)).font().setBold(true);
        // Two empty rows separate the blocks: totals in row 9 put the next heading in row 12.
        // After block 4 the row stays on the totals, where closing expects it.
        row = block < 4 ? t + 3 : t;
    }

    void closing()
    {
        // The totals row of block 4 if all went well, otherwise the row where writing stopped. The
        // footer, small print and page layout are all placed from it.
        const int t4 = row;
        for (const char* column : {"B", "C", "D", "E"})
            Finishing([&] {
                sheet.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(column)).arg(5).arg(t4))
                    .setHorizontalAlignment(HAlign::Center);
            });
        Finishing([&] { sheet.rows(QStringLiteral("5:%1").arg(t4 + 1)).font().setSize(10); });
        Finishing([&] { sheet.rows(QStringLiteral("4:%1").arg(t4 + 1)).setVerticalAlignment(VAlign::Top); });
        Finishing([&] { WriteFooter(sheet, t4 + 3); });
        Finishing([&] { SmallPrint(sheet, t4 + 3, t4 + 4); });
        Finishing([&] { PrintLayout(sheet, t4 + 4, 5); });  // columns A to E
        Finishing([&] { sheet.range(QStringLiteral("A6")).select(); });
    }
};

}  // namespace

// Names the register column whose values form the groups of a block, the same four that
// IncidentTrendsSql groups by. Any other block number gives an empty string.
QString TrendBlockColumn(int block)
{
    switch (block) {
    case 1: return QStringLiteral("fIHTypeID");
    case 2: return QStringLiteral("RiskLevel");
    case 3: return QStringLiteral("fIHSeverityID");
    case 4: return QStringLiteral("fClassification1ID");
    default: return {};
    }
}

// The system's incidents are read once, grouped by all four keys at once;
// each block sums those groups by its own key.
QString IncidentTrendsSql(int systemID, const QDate& today, const db::SqlDialect& d)
{
    // Each incident falls into exactly one of these groups, so the blocks can add them up without
    // counting twice: groups of 3 and 2 incidents that share a type give that type 5. Each arg
    // call belongs only to the literal it follows, not to the whole concatenation, which is why
    // the system number is filled in separately in every part that needs it.
    const QString groups =
        QStringLiteral("WITH g AS (SELECT r.fIHTypeID AS TypeID, r.RiskLevel AS RiskLevel,"
                       " r.fIHSeverityID AS SeverityID, r.fClassification1ID AS ClassificationID,"
                       " COUNT(*) AS Incidents, ") +
        periodFlags(d, today) +
        QStringLiteral(" FROM tblHSE_IncidentsHazardsRegister r WHERE r.fSystemID = %1"
                       " GROUP BY r.fIHTypeID, r.RiskLevel, r.fIHSeverityID, r.fClassification1ID) ")
            .arg(systemID);
    // Blocks 1 and 3 use inner joins, so an incident whose type or severity is missing or belongs
    // to another system is left out there. Blocks 2 and 4 keep every group, and the totals of the
    // blocks can therefore differ. The first SELECT names the columns of the whole union, and the
    // ORDER BY relies on its names Block and GroupKey.
    return groups +
           QStringLiteral("SELECT 1 AS Block, g.TypeID AS GroupKey, t.IHType AS Label1, '' AS Label2, ") +
           blockSums(QStringLiteral("CASE WHEN t.IHType IS NULL THEN 0 ELSE g.Incidents END")) +
           QStringLiteral(" FROM g INNER JOIN tblHSE_IHType t ON (g.TypeID = t.IHTypeID AND t.fSystemID = %1)"
                          " GROUP BY g.TypeID, t.IHType")
               .arg(systemID) +
           QStringLiteral(" UNION ALL SELECT 2, g.RiskLevel, '', '', ") + blockSums(QStringLiteral("g.Incidents")) +
           QStringLiteral(" FROM g GROUP BY g.RiskLevel") +
           QStringLiteral(" UNION ALL SELECT 3, g.SeverityID, s.Severity, s.SeverityDefinition, ") +
           blockSums(QStringLiteral("g.Incidents")) +
           QStringLiteral(" FROM g INNER JOIN tblHSE_IHSeverity s ON (g.SeverityID = s.IHSeverityID AND s.fSystemID = %1)"
                          " GROUP BY g.SeverityID, s.Severity, s.SeverityDefinition")
               .arg(systemID) +
           QStringLiteral(" UNION ALL SELECT 4, g.ClassificationID, c.Classification1, '', ") +
           blockSums(QStringLiteral("g.Incidents")) +
           QStringLiteral(" FROM g LEFT JOIN tblHSE_IHClassifications1 c ON g.ClassificationID = c.ID"
                          " GROUP BY g.ClassificationID, c.Classification1") +
           QStringLiteral(" ORDER BY Block, GroupKey");
}

QList<TrendGroup> CountIncidentTrends(int systemID, const QDate& today)
{
    db::Connection& conn = gMainConnection();
    db::Recordset rs;
    rs.open(conn, IncidentTrendsSql(systemID, today, conn.dialect()));
    QList<TrendGroup> groups;
    QList<QVariant> names;  // block 4's classification names, for its order
    for (int row = 0; row < rs.recordCount(); ++row) {
        TrendGroup g;
        g.block = rs.valueAt(row, 0).toInt();
        const QVariant key = rs.valueAt(row, 1);
        // A Null key converts to 0, the same as a real key of 0, so keyIsNull is kept beside it to
        // tell them apart in the sort.
        g.key = key.toLongLong();
        g.keyIsNull = key.isNull();
        g.label = groupLabel(g.block, key, rs.valueAt(row, 2), rs.valueAt(row, 3));
        g.total = rs.valueAt(row, 4).toLongLong();
        g.yearToDate = rs.valueAt(row, 5).toLongLong();
        g.open = rs.valueAt(row, 6).toLongLong();
        g.previousYear = rs.valueAt(row, 7).toLongLong();
        groups << g;
        // One name is added for every group, whatever its block, so that the same index fits both
        // lists.
        names << rs.valueAt(row, 2);
    }
    // Risk levels from the highest down, the Null level last; classifications
    // by name, a missing name first, then by key, the Null key first.
    QList<int> order(groups.size());
    // Positions are sorted instead of the groups, because the comparison also needs the names, and
    // moving the groups alone would break the match between the two lists.
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const TrendGroup& x = groups[a];
        const TrendGroup& y = groups[b];
        if (x.block != y.block)
            return x.block < y.block;
        // Risk levels 2, Null and 4 come out as 4, 2, Null: when just one key is Null, x goes
        // first only if the Null one is y.
        if (x.block == 2) {
            if (x.keyIsNull != y.keyIsNull)
                return y.keyIsNull;
            return x.key > y.key;
        }
        if (x.block == 4) {
            const bool xNull = names[a].isNull();
            const bool yNull = names[b].isNull();
            if (xNull != yNull)
                return xNull;
            const int byName = names[a].toString().compare(names[b].toString(), Qt::CaseInsensitive);
            if (byName != 0)
                return byName < 0;
            if (x.keyIsNull != y.keyIsNull)
                return x.keyIsNull;
        }
        // Decides blocks 1 and 3, and in block 4 the classifications whose names differ at most in
        // case.
        return x.key < y.key;
    });
    QList<TrendGroup> sorted;
    for (int i : order)
        sorted << groups[i];
    return sorted;
}

void WriteIncidentTrendSheet(Worksheet& sheet, const QList<TrendGroup>& groups)
{
    Writer writer{sheet};
    try {
        sheet.range(QStringLiteral("A2")).font().setSize(20);
        sheet.range(QStringLiteral("A2")).font().setBold(true);
        sheet.rows(QStringLiteral("3:4")).setRowHeight(8);
        for (int block = 1; block <= 4; ++block)
            writer.block(block, groups);
    } catch (const ExcelError&) {
        // The closing rows follow what was written.
    }
    // Outside the try, so a sheet whose blocks broke off still gets its footer and page layout.
    writer.closing();
}

void WriteIncidentTrendSheet(Worksheet& sheet, int systemID)
{
    QList<TrendGroup> groups;
    try {
        groups = CountIncidentTrends(systemID, sys::today());
    } catch (const std::exception& e) {
        // The sheet still comes, its blocks empty, as when every count fails.
        ShowError(kTrendsTitle, e);
    }
    WriteIncidentTrendSheet(sheet, groups);
}

bool ReportIncidentTrends()
{
    Workbook book;
    for (const char* name : {"Sheet1", "Sheet2", "Sheet3"})
        Finishing([&] {
            if (Worksheet* sheet = book.findSheet(QLatin1String(name)))
                sheet->remove();
        });
    try {
        // InsertExcelLogo is given the book and not a sheet, so each call stands right after its
        // own sheet is added. The reference to this sheet is used again after the second addSheet
        // and has to stay valid across it.
        Worksheet& environmental = book.addSheet();
        environmental.setName(QStringLiteral("Environmental Trends"));
        InsertExcelLogo(book);
        environmental.range(QStringLiteral("A2")).setText(QStringLiteral("ENVIRONMENTAL TRENDS REPORT"));
        Worksheet& safetySheet = book.addSheet();
        safetySheet.setName(QStringLiteral("Safety Trends"));
        InsertExcelLogo(book);
        safetySheet.range(QStringLiteral("A2")).setText(QStringLiteral("SAFETY TRENDS REPORT"));
        // A failed count is caught inside this call, so the other sheet is still filled.
        WriteIncidentTrendSheet(safetySheet, 2);
        WriteIncidentTrendSheet(environmental, 3);
        // Block 1 turns on wrapping for all of column A, the title in A2 included. It can be
        // turned off for the titles only after the blocks are written.
        safetySheet.range(QStringLiteral("A2")).setWrapText(false);
        environmental.range(QStringLiteral("A2")).setWrapText(false);
        safetySheet.activate();
    } catch (const ExcelError&) {
        // The user gets the workbook as far as it was built.
    }
    // This frame is not written to a sheet here; it carries the report's name and failure title to
    // HandOver.
    FrameValues frame;
    frame.sheetName = QStringLiteral("Safety and Environmental Trends");
    frame.failureTitle = kTrendsTitle;
    return HandOver(book, frame);
}

}  // namespace zav::reports
