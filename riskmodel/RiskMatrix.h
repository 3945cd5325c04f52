#pragma once

#include <QHash>
#include <QList>
#include <QVariant>

#include <exception>

// The likelihood-by-consequence matrices of risks and of opportunities
// (tblRisk_Matrix): the level of one cell, the editable grid of the risk
// configuration and the coloured display beside an assessment. Every routine
// reports its own failures in a warning box titled with its operation.
namespace zav {

namespace ui {
class DataGrid;
class GridModel;
struct GridColumn;
}  // namespace ui

// The level 0-4 of a cell; 0 for a cell the matrix lacks and after a failure
// ("ZAV - Get Risk/Reward Level").
int GetRiskRewardLevel(bool isOpportunity, int likelihoodID, int consequenceID);

// The cells of one likelihood in both matrices, read once for many look-ups:
// level() gives what GetRiskRewardLevel gives for that cell, a failure to
// read or a cell that holds no number shown at each look-up as it shows it.
class RiskRewardLevels
{
public:
    explicit RiskRewardLevels(int likelihoodID);
    int level(bool isOpportunity, int consequenceID) const;

private:
    QHash<qint64, QVariant> cells_;
    std::exception_ptr failure_;
};

// The columns of the configuration grid (ssgrdROMatrix): LikelihoodID,
// Likelihood, ConsequenceID, Consequence, RiskRewardID and the level name
// RiskReward ("Risk Level" or "Reward Level").
QList<ui::GridColumn> ROMatrixGridColumns(bool isOpportunity);

// Replaces the grid's rows by the cells of one matrix, by likelihood then
// consequence; the first row is made current and selected.
// ("ZAV - Get Risk/Opportunity Matrix").
void GetROMatrix(ui::DataGrid& grid, bool isOpportunity);

// Writes the RiskRewardID of each row the user changed (against the level
// the grid was filled with) into the stored cell of the same likelihood and
// consequence; never adds or deletes a cell. A cell another user set to
// another level meanwhile is refused with a box naming it, and the grid then
// shows the level stored now there, keeping the user's other changes. All or
// nothing: a refusal or failure is reported ("ZAV - Save Risk/Opportunity
// Matrix"), nothing is stored and false comes back.
bool SaveROMatrix(ui::GridModel& grid, bool isOpportunity);

// The columns of a display grid (ssgrdShowMatrix): Likelihood, captioned
// "LIKELIHOOD", and ten consequence columns, 1200 twips each.
QList<ui::GridColumn> ShowMatrixGridColumns();

// Fills a display grid with one matrix: one row per likelihood, its level
// names in the consequence columns in the order of their ids (the first ten
// consequences, surplus columns hidden), coloured with the display palette.
// ("ZAV - Show Risk/Opportunity Matrix").
void ShowROMatrix(ui::DataGrid& grid, bool isOpportunity);

}  // namespace zav
