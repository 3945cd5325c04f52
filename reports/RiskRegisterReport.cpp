/*
 * Builds the risk and opportunity register as a workbook sheet from the risk panel's grids and
 * hands it over. ReportRORegister checks the panel and calls WriteRiskRegister, which writes the
 * top rows, the group and heading rows 5 and 6, then the data from row 7 through RowWriter, and
 * ends with finish. One row number links these steps: it names the first row after the risks
 * written in full, so an ExcelError part way still leaves finish a block it can format.
 */
#include "reports/RiskRegisterReport.h"

#include "platform/ui/DataGrid.h"
#include "reports/GridReport.h"
#include "reports/RegisterFormats.h"
#include "risk/RiskFilter.h"
#include "risk/RiskGrid.h"
#include "risk/RiskImpacts.h"
#include "shell/frmZAV.h"

#include <QLabel>
#include <QScopeGuard>
#include <QPlainTextEdit>

namespace zav::reports {

using namespace excel;

namespace {

const QString kRiskTitle = QStringLiteral("ZAV - Risk & Opportunities Register Report");
// AF is 1 * 26 + 6 = 32. The number sizes kRiskColumns: a longer table does not compile, a shorter
// one would leave its last columns without heading and width.
constexpr int kRiskLastColumn = 32;  // AF

struct RiskColumn
{
    const char* heading;
    double width;
    ColumnAlign align;
    bool wrap;
    bool date;
};

// The position decides the column: index 0 is A, index 8 is I. The cell tables put nothing into X,
// which keeps its place with an empty heading and width 0. An inserted line shifts what follows
// it, so the numbers in kRiskCells and kImpactCells and the letters in the ranges below must move
// with it.
const RiskColumn kRiskColumns[kRiskLastColumn] = {
    {"Identifier", 15, ColumnAlign::General, false, false},                          // A
    {"Type", 12, ColumnAlign::Centre, false, false},                                 // B
    {"Details (What May or May Not Occur)", 40, ColumnAlign::General, true, false},  // C
    {"Raised On", 12, ColumnAlign::Right, false, true},                              // D
    {"Raised By", 15, ColumnAlign::Centre, false, false},                            // E
    {"Confidential", 10, ColumnAlign::Centre, false, false},                         // F
    {"Status", 15, ColumnAlign::Centre, false, false},                               // G
    {"Likelihood", 15, ColumnAlign::Centre, false, false},                           // H
    {"Impacts On", 25, ColumnAlign::General, true, false},                           // I
    {"Impact Details", 40, ColumnAlign::General, true, false},                       // J
    {"Opportunity", 10, ColumnAlign::Centre, false, false},                          // K
    {"Consequence", 12, ColumnAlign::Centre, false, false},                          // L
    {"Risk/Reward", 12, ColumnAlign::Centre, false, false},                          // M
    {"Mitigation Plan", 40, ColumnAlign::General, true, false},                      // N
    {"Supporting ZAV Document", 20, ColumnAlign::General, true, false},              // O
    {"Cause", 40, ColumnAlign::General, true, false},                                // P
    {"Classification", 20, ColumnAlign::General, true, false},                       // Q
    {"Level Of Control", 20, ColumnAlign::General, true, false},                     // R
    {"Control Impact", 20, ColumnAlign::General, false, false},                      // S
    {"Control Strategy", 40, ColumnAlign::General, true, false},                     // T
    {"Treatment", 15, ColumnAlign::Centre, false, false},                            // U
    {"Assigned To", 15, ColumnAlign::General, false, false},                         // V
    {"Residual Risk", 12, ColumnAlign::Centre, false, false},                        // W
    {"", 0, ColumnAlign::General, false, false},                                     // X
    {"Next Review", 12, ColumnAlign::Right, false, true},                            // Y
    {"Closed On", 12, ColumnAlign::Right, false, true},                              // Z
    {"Closed By", 15, ColumnAlign::Centre, false, false},                            // AA
    {"Location", 15, ColumnAlign::General, false, false},                            // AB
    {"Department", 20, ColumnAlign::Centre, false, false},                           // AC
    {"Project", 20, ColumnAlign::General, false, false},                             // AD
    {"Client", 20, ColumnAlign::General, false, false},                              // AE
    {"Tracking History", 40, ColumnAlign::General, true, false},                     // AF
};

// A risk's own cells: column (1-based), grid column, kind. AF, the tracking,
// only on a risk's first row.
struct RiskCell
{
    int column;
    const char* name;
    CellKind kind;
};

// The order is shared with RowWriter::riskSources and the texts read through it: entry i gives
// texts[i]. The 23 entries take 0 to 22, so the project's name appended after them is at 23 and
// the tracking at 24. Columns 9 to 15 are absent because the impacts fill them.
const RiskCell kRiskCells[] = {
    {1, "ROReference", CellKind::Reference}, {2, "ROType", CellKind::Text},
    {3, "RODetails", CellKind::Text},        {4, "DateRaised", CellKind::Date},
    {5, "RaisedBy", CellKind::Text},         {6, "Confidential", CellKind::UpperYesNo},
    {7, "Status", CellKind::Text},           {8, "Likelihood", CellKind::Text},
    {16, "ROCause", CellKind::Text},         {17, "Classification", CellKind::Text},
    {18, "LevelOfControl", CellKind::Text},  {19, "ControlImpact", CellKind::Text},
    {20, "ROControlStrategy", CellKind::Text}, {21, "ROTreatment", CellKind::Text},
    {22, "AssignedTo", CellKind::Text},      {23, "ResidualRisk", CellKind::Text},
    {25, "NextReviewDate", CellKind::Date},  {26, "ClosedOn", CellKind::Date},
    {27, "ClosedBy", CellKind::Text},        {28, "Location", CellKind::Text},
    {29, "Department", CellKind::Text},      {30, "ProjectNumber", CellKind::Project},
    {31, "ClientName", CellKind::Text},
};

// These names are matched with RiskImpactsGridColumns, not with the risk grid's columns.
const RiskCell kImpactCells[] = {
    {9, "Criteria", CellKind::Text},      {10, "ImpactDetails", CellKind::Text},
    {11, "Opportunity", CellKind::YesNo}, {12, "Consequence", CellKind::Text},
    {13, "RiskRewardLevel", CellKind::Text}, {14, "Mitigation", CellKind::Text},
    {15, "QADocument", CellKind::Text},
};

// The four group ranges join up without a gap from A to AF. Their ranges and colours are repeated
// by LayoutFill for the data below, so a moved group limit has to be changed in both places.
void writeGroupsAndHeadings(Worksheet& sheet)
{
    const struct
    {
        const char* range;
        const char* text;
        qint64 color;
    } groups[] = {{"A5:G5", "IDENTIFY", excelRgb(228, 223, 236)},
                  {"H5:Q5", "ASSESS & EVALUATE", excelRgb(218, 238, 243)},
                  {"R5:U5", "TREAT", excelRgb(253, 233, 217)},
                  {"V5:AF5", "MONITOR", excelRgb(235, 241, 222)}};
    for (const auto& group : groups) {
        const QString range = QLatin1String(group.range);
        // The text goes into the first cell, "A5" out of "A5:G5", because a merged area shows the
        // content of its upper left cell.
        Range first = sheet.range(range.section(QLatin1Char(':'), 0, 0));
        first.setText(QLatin1String(group.text));
        first.font().setBold(true);
        first.setHorizontalAlignment(HAlign::Center);
        Range all = sheet.range(range);
        all.setMergeCells(true);
        SolidFill(all, group.color);
    }
    QList<SheetColumn> columns;
    // Appended in table order, so the heading row runs from A to AF; a column that is not a date
    // gets an empty format.
    for (const RiskColumn& c : kRiskColumns)
        columns << SheetColumn{QLatin1String(c.heading), c.width, c.date ? kDateFormat : QString(), c.wrap};
    WriteHeadingRow(sheet, 6, columns);
    sheet.range(QStringLiteral("A2")).setHorizontalAlignment(HAlign::Left);
    sheet.range(QStringLiteral("A3")).setHorizontalAlignment(HAlign::Left);
}

// Writes the data rows, with the source columns looked up once at construction. It holds
// references to the sheet and the panel, so both must outlive it, and panel.risks and
// panel.impacts must not be null, as they are used without a test.
struct RowWriter
{
    Worksheet& sheet;
    const RiskPanelControls& panel;
    // The risk grid's columns read for each risk: the risk cells', then the
    // project's name and the tracking.
    QList<int> riskSources;
    // For entry i of kImpactCells, the position in an impact's list of cells, or -1 where the
    // impacts grid has no column of that name.
    QList<int> impactSources;

    explicit RowWriter(Worksheet& s, const RiskPanelControls& p) : sheet(s), panel(p)
    {
        for (const RiskCell& c : kRiskCells)
            riskSources << panel.risks->columnIndex(QLatin1String(c.name));
        // These two must stay behind the risk cells and in this order: riskCells takes the
        // project's name from the index right after them, and write takes the tracking as the last
        // entry.
        riskSources << panel.risks->columnIndex(QStringLiteral("ProjectName"))
                    << panel.risks->columnIndex(QStringLiteral("ROTracking"));
        // The impacts come in the impacts grid's columns.
        const QList<ui::GridColumn> impactColumns = RiskImpactsGridColumns();
        for (const RiskCell& c : kImpactCells) {
            int source = -1;
            for (int i = 0; i < impactColumns.size() && source < 0; ++i)
                if (impactColumns[i].name == QLatin1String(c.name))
                    source = i;
            impactSources << source;
        }
    }

    // A risk's cell on all its rows at once (they repeat on each), its
    // cells from column `from` to before `to`.
    void riskCells(int first, int last, const QStringList& texts, int from, int to)
    {
        const int projectName = int(std::size(kRiskCells));
        for (int i = 0; i < int(std::size(kRiskCells)); ++i)
            if (kRiskCells[i].column >= from && kRiskCells[i].column < to)
                WriteGridCell(sheet.cells(first, kRiskCells[i].column, last, kRiskCells[i].column), kRiskCells[i].kind,
                              texts[i], texts[projectName]);
    }

    // Writes every risk from the row given on; leaves it on the first row
    // after them (or on the first row of the risk a failure interrupted).
    // The impacts of all risks are read at once, each risk's as the panel
    // lists them; the impacts grid ends on the last risk's, as a walk
    // through the panel leaves it.
    void write(int& row)
    {
        const ui::GridModel& risksModel = *panel.risks->gridModel();
        const int risks = panel.risks->rowCount();
        const QList<int> idColumns{panel.risks->columnIndex(QStringLiteral("ROID")),
                                   panel.risks->columnIndex(QStringLiteral("LikelihoodID"))};
        QList<std::pair<int, int>> items;
        // A risk whose ROID is not a number keeps -1 and is left out of the request for impacts,
        // but it is still written.
        QList<int> ids(risks, -1);
        for (int risk = 0; risk < risks; ++risk) {
            const QStringList id = risksModel.rowCells(risk, idColumns);
            bool ok = false;
            const int roID = id[0].toInt(&ok);
            if (ok) {
                ids[risk] = roID;
                // A LikelihoodID that is not a number goes in as 0, which is what toInt returns
                // then.
                items << std::pair{roID, id[1].toInt()};
            }
        }
        // Read before the two guards below exist: if this call throws, the panel's boxes and its
        // impacts grid stay as they were.
        const QHash<int, QList<QStringList>> impacts = GetROImpactsOfItems(items, gRiskFilter, gRiskImpactsSortOrder);
        const QList<QStringList> none;
        const QString nothing;
        const qint64 grey = excelRgb(161, 161, 161);
        // Runs on leaving write, also when an ExcelError interrupts the walk, and takes the grid's
        // last risk even if the walk stopped earlier. If that risk has no impacts, the impacts
        // grid is emptied.
        const auto lastShown = qScopeGuard([&] {
            QStringList rows;
            if (risks > 0)
                for (const QStringList& cells : impacts.value(ids[risks - 1]))
                    rows << cells.join(QLatin1Char('\t'));
            panel.impacts->setRows(rows);
        });
        constexpr int kFirstImpactColumn = 9;    // I
        constexpr int kAfterImpactColumns = 16;  // P
        const int tracking = int(riskSources.size()) - 1;
        // The panel's boxes show the risk the walk reached; nothing is drawn
        // meanwhile, so they are set once, for that risk, at the end.
        int reached = -1;
        // Guards run in reverse order of declaration, so the boxes are set before the impacts
        // grid. Without a risk, reached is still -1 and the boxes are left alone.
        const auto shown = qScopeGuard([&] {
            if (reached >= 0)
                showOnPanel(reached, risks);
        });
        for (int risk = 0; risk < risks; ++risk) {
            reached = risk;
            const QStringList texts = risksModel.rowCells(risk, riskSources);
            const auto found = impacts.constFind(ids[risk]);
            // Refers to the list inside the hash without copying it; this holds because the hash
            // does not change during the walk.
            const QList<QStringList>& rows = found == impacts.constEnd() ? none : *found;
            const int first = row;
            // A risk without impacts still takes one row. Starting on row 7, three impacts give
            // last = 7 + 3 - 1 = 9 and the next risk starts on 10; no impacts give last = 7 and
            // the next starts on 8.
            const int last = first + int(std::max<qsizetype>(rows.size(), 1)) - 1;
            // Column by column, so that each row's cells come left to right.
            riskCells(first, last, texts, 1, kFirstImpactColumn);
            for (qsizetype impact = 0; impact < rows.size(); ++impact) {
                const QStringList& cells = rows[impact];
                for (int i = 0; i < int(std::size(kImpactCells)); ++i) {
                    const int source = impactSources[i];
                    // An impact with fewer cells than expected, like a column that was not found,
                    // gives an empty text instead of a read past the end.
                    WriteGridCell(sheet.cell(first + int(impact), kImpactCells[i].column), kImpactCells[i].kind,
                                  source >= 0 && source < cells.size() ? cells.at(source) : nothing);
                }
            }
            // The excluded end is 33, yet kRiskCells has no entry for 32: the tracking follows
            // separately, on the first row.
            riskCells(first, last, texts, kAfterImpactColumns, kRiskLastColumn + 1);
            if (!texts[tracking].isEmpty())
                sheet.cell(first, kRiskLastColumn).setText(texts[tracking]);
            // Moved on once the risk's texts are written. If a cell above throws, row still names
            // this risk's first row, and finish leaves the half written risk out of the formatted
            // block.
            row = last + 1;
            // The risk's cells again on its further rows, in grey.
            if (last > first)
                Finishing([&] {
                    sheet.cells(first + 1, 1, last, 8).font().setColor(grey);                    // A:H
                    sheet.cells(first + 1, 16, last, kRiskLastColumn).font().setColor(grey);  // P:AF
                });
        }
    }

    // The three boxes are optional and tested one by one. The index counts from 0 and the label
    // from 1: index 2 among 12 risks reads "Item 3 of 12".
    void showOnPanel(int risk, int risks)
    {
        if (panel.details)
            panel.details->setPlainText(panel.risks->cell(risk, QStringLiteral("RODetails")));
        if (panel.tracking)
            panel.tracking->setPlainText(panel.risks->cell(risk, QStringLiteral("ROTracking")));
        if (panel.count)
            panel.count->setText(QStringLiteral("Item %1 of %2").arg(risk + 1).arg(risks));
    }
};

// The data block is 7 to row - 1. When the top rows, the headings or the first risk fail, row is
// 0, 5 or 7, last stays below 7 and nothing is formatted.
void finish(Worksheet& sheet, int row)
{
    const int last = row - 1;
    if (last < 7)
        return;
    Finishing([&] { DataAreaBorders(sheet, 7, last, kRiskLastColumn); });
    Finishing([&] { AlignDataColumns(sheet, 7, row, kRiskColumns); });
    // Starts on row 6 so that the headings carry the filter buttons.
    Finishing([&] { sheet.range(QStringLiteral("A6:AF%1").arg(last)).autoFilter(); });
    Finishing([&] { sheet.rows(QStringLiteral("7:%1").arg(last)).setRowHeight(46); });
    // These texts must match the ones FormatRiskRegisterReport compares with; a kind it does not
    // know adds nothing and gives no message.
    for (const char* kind : {"LayoutFill", "ResidualRisk", "RiskRewardLevels", "OverdueTarget"})
        Finishing([&] { FormatRiskRegisterReport(sheet, last, QLatin1String(kind)); });
    // The columns are grouped before showOutlineLevels folds the outline to level 1. D to F, J to
    // Q, T to U and AA to AE are then hidden until the reader opens them.
    Finishing([&] {
        for (const char* columns : {"D:F", "J:Q", "T:U", "AA:AE"})
            sheet.columns(QLatin1String(columns)).group();
        sheet.showOutlineLevels(1, 1);
    });
    Finishing([&] {
        // Freezing at H7 keeps what lies above and to the left in view: rows 1 to 6 and columns A
        // to G, the IDENTIFY group.
        sheet.freezePanes(QStringLiteral("H7"));
        sheet.range(QStringLiteral("A7")).select();
    });
    // The closing rows are counted from the data: with data down to row 20, the footer gets row
    // 24, the small print and the print layout get 25.
    Finishing([&] { WriteFooter(sheet, last + 4); });
    Finishing([&] { SmallPrint(sheet, 7, last + 5); });
    Finishing([&] { PrintLayout(sheet, last + 5, kRiskLastColumn, 5, 6); });
}

}  // namespace

// Finds the controls by object name among the dashboard's descendants, so a renamed control comes
// back as null. Null risks or impacts make ReportRORegister return false, while the text boxes and
// the label may be missing.
RiskPanelControls DashboardRiskPanel()
{
    RiskPanelControls panel;
    frmZAV* board = frmZAV::instance();
    if (!board)
        return panel;
    panel.risks = board->findChild<ui::DataGrid*>(QStringLiteral("ssgrdRisk"));
    panel.impacts = board->findChild<ui::DataGrid*>(QStringLiteral("ssgrdRiskImpacts"));
    panel.details = board->findChild<QPlainTextEdit*>(QStringLiteral("txtRiskDetails"));
    panel.tracking = board->findChild<QPlainTextEdit*>(QStringLiteral("txtRiskTracking"));
    panel.count = board->findChild<QLabel*>(QStringLiteral("lblRiskCount"));
    return panel;
}

// Applies one kind per call. The column letters are written out here and follow the order of
// kRiskColumns.
void FormatRiskRegisterReport(Worksheet& sheet, int lastRow, const QString& kind)
{
    if (lastRow < 7)
        return;
    // Completes a range with the last row: "A7:G" and 20 give "A7:G20".
    const auto range = [&](const char* prefix) { return sheet.range(QLatin1String(prefix) + QString::number(lastRow)); };
    const qint64 black = excelRgb(0, 0, 0);
    // An empty cell counts as 0 in Excel's comparisons, so it would also meet the test for dates
    // up to now. The rule for empty cells is therefore listed ahead of the dated ones.
    const RuleSpec empty{ConditionType::CellValue, ConditionOperator::Equal, QStringLiteral("=\"\""),
                         {kDarkRed, excelRgb(255, 255, 255)}};
    // The workbook works out now() itself, so the colours change as time passes. It includes the
    // time of day: a date without one means midnight and already counts as reached during that
    // day.
    const auto dated = [&](ConditionOperator op, qint64 fill) {
        return RuleSpec{ConditionType::CellValue, op, QStringLiteral("=now()"), {black, fill}};
    };
    if (kind == QLatin1String("LayoutFill")) {
        SolidFill(range("A7:G"), excelRgb(228, 223, 236));
        SolidFill(range("H7:Q"), excelRgb(218, 238, 243));
        SolidFill(range("R7:U"), excelRgb(253, 233, 217));
        SolidFill(range("V7:AF"), excelRgb(235, 241, 222));
    } else if (kind == QLatin1String("OverdueTarget")) {
        AddRules(range("Y7:Y"), {empty, dated(ConditionOperator::LessEqual, kRedLook.fillColor),
                                 dated(ConditionOperator::Greater, kGreenLook.fillColor)});
        // Closing dates take the green fill on both sides of now, unlike the review dates above.
        AddRules(range("Z7:Z"), {empty, dated(ConditionOperator::LessEqual, kGreenLook.fillColor),
                                 dated(ConditionOperator::Greater, kGreenLook.fillColor)});
    } else if (kind == QLatin1String("ResidualRisk")) {
        // Compares the texts of column W with five levels; another text meets none of these rules.
        // The nullopt entries set no font colour.
        AddRules(range("W7:W"), {EqualRule(QStringLiteral("Catastrophic"), kRedLook),
                                 EqualRule(QStringLiteral("Major"), {std::nullopt, 6931199}),
                                 EqualRule(QStringLiteral("Moderate"), {std::nullopt, 9699327}),
                                 EqualRule(QStringLiteral("Minor"), {std::nullopt, 8706192}),
                                 EqualRule(QStringLiteral("Insignificant"), kGreenLook)});
    } else if (kind == QLatin1String("RiskRewardLevels")) {
        const qint64 darkRed = kDarkRed;
        const qint64 darkGreen = kDarkGreen;
        // Column M holds levels of two scales, so the five names used for ResidualRisk are joined
        // by five more.
        AddRules(range("M7:M"),
                 {EqualRule(QStringLiteral("Catastrophic"), {darkRed, excelRgb(255, 102, 102)}),
                  EqualRule(QStringLiteral("Transformative"), {darkGreen, excelRgb(62, 255, 62)}),
                  EqualRule(QStringLiteral("Major"), {std::nullopt, excelRgb(255, 153, 51)}),
                  EqualRule(QStringLiteral("Compelling"), {std::nullopt, excelRgb(133, 243, 199)}),
                  EqualRule(QStringLiteral("Moderate"), {std::nullopt, excelRgb(255, 178, 102)}),
                  EqualRule(QStringLiteral("Significant"), {std::nullopt, excelRgb(102, 255, 232)}),
                  EqualRule(QStringLiteral("Minor"), {std::nullopt, excelRgb(255, 255, 0)}),
                  EqualRule(QStringLiteral("Minimal"), {std::nullopt, excelRgb(108, 164, 255)}),
                  EqualRule(QStringLiteral("Insignificant"), {darkGreen, excelRgb(255, 255, 149)}),
                  EqualRule(QStringLiteral("Negligible"), {darkGreen, excelRgb(174, 174, 255)})});
    }
}

// Needs risks and impacts to be set. An ExcelError after the sheet is open still gives true, with
// the rows written so far; other exceptions pass through to the caller.
bool WriteRiskRegister(Workbook& book, const RiskPanelControls& panel)
{
    FrameValues frame;
    frame.title = QStringLiteral("RISKS & OPPORTUNITIES REGISTER");
    Worksheet* sheet = nullptr;
    try {
        sheet = &OpenReportSheet(book, QStringLiteral("Risks and Opportunities"));
    } catch (const ExcelError&) {
        return false;
    }
    // Tells finish how far the writing got: 0 before the top rows, 5 before the headings, 7 before
    // the first risk, then what RowWriter::write leaves. It is declared outside the try block to
    // be readable after a failure.
    int row = 0;
    try {
        WriteTopRows(*sheet, frame);
        row = 5;
        writeGroupsAndHeadings(*sheet);
        row = 7;
        RowWriter writer(*sheet, panel);
        writer.write(row);
    } catch (const ExcelError&) {
        // The finishing runs on what was written.
    }
    finish(*sheet, row);
    return true;
}

// False means that a grid is missing or there is no risk to report. True also follows
// ShowReportFailed, so the result does not tell whether a workbook came out.
bool ReportRORegister(const RiskPanelControls& panel)
{
    if (!panel.risks || !panel.impacts)
        return false;
    if (panel.risks->rowCount() < 1) {
        ShowNothingToReport(kRiskTitle);
        return false;
    }
    // Taken before the report runs and put back after HandOver, so that the user is again on the
    // same risk; a negative row is not put back.
    const int current = panel.risks->currentRow();
    Workbook book;
    if (!WriteRiskRegister(book, panel)) {
        ShowReportFailed(kRiskTitle);
        return true;
    }
    // Separate from the frame in WriteRiskRegister, which carries the title for the top rows; this
    // one serves HandOver.
    FrameValues frame;
    frame.sheetName = QStringLiteral("Risks and Opportunities");
    frame.failureTitle = kRiskTitle;
    HandOver(book, frame);
    if (current >= 0) {
        panel.risks->setCurrentRow(current);
        panel.risks->addSelectedRow(current);
    }
    panel.risks->viewport()->update();
    return true;
}

// Without a dashboard the controls are null, and the other overload returns false without a
// message.
bool ReportRORegister()
{
    return ReportRORegister(DashboardRiskPanel());
}

}  // namespace zav::reports
