#pragma once

#include "platform/excel/Workbook.h"

#include <QString>

class QLabel;
class QPlainTextEdit;

namespace zav::ui {
class DataGrid;
}

// The risk and opportunity register: every risk of the risk panel's grid,
// in its order, with the impacts the panel shows for it, under the column
// groups IDENTIFY, ASSESS & EVALUATE, TREAT and MONITOR.
namespace zav::reports {

// The risk panel's controls the report reads and drives.
struct RiskPanelControls
{
    ui::DataGrid* risks = nullptr;    // ssgrdRisk
    ui::DataGrid* impacts = nullptr;  // ssgrdRiskImpacts
    QPlainTextEdit* details = nullptr;
    QPlainTextEdit* tracking = nullptr;
    QLabel* count = nullptr;
};

// The dashboard's risk panel; members stay null while it is not there.
RiskPanelControls DashboardRiskPanel();

// Fills and conditional formats of the data block from row 7: "LayoutFill"
// the group fills, "OverdueTarget" the review and closing dates (Y, Z),
// "ResidualRisk" the residual levels (W), "RiskRewardLevels" the levels of
// the impacts (M).
void FormatRiskRegisterReport(excel::Worksheet& sheet, int lastRow, const QString& kind);

// Writes the sheet "Risks and Opportunities" into the workbook, walking the
// panel's risks with the impacts its impacts grid lists for each (read for
// all risks at once; the grid and the panel's boxes end on the last risk's);
// false when the sheet cannot be opened.
bool WriteRiskRegister(excel::Workbook& book, const RiskPanelControls& panel);

bool ReportRORegister(const RiskPanelControls& panel);
bool ReportRORegister();

}  // namespace zav::reports
