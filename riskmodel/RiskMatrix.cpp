/*
 * Reads, shows and stores the two matrices kept in tblRisk_Matrix, told apart by IsOpportunity.
 * Single levels come from GetRiskRewardLevel or, for many look-ups of one likelihood, from a
 * RiskRewardLevels object. GetROMatrix fills the editable grid, and SaveROMatrix later compares
 * three levels per changed cell: the one loaded, the one typed and the one stored now.
 * ShowROMatrix lays the same cells out as a coloured table. Exceptions derived from std::exception
 * end in an error box within the routine, not with the caller.
 */
#include "riskmodel/RiskMatrix.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "riskmodel/RiskLevels.h"

#include <QHash>
#include <QHeaderView>

#include <algorithm>

namespace zav {

namespace {

const QChar kTab = QLatin1Char('\t');
constexpr int kShownConsequences = 10;

// A row whose IsOpportunity is NULL meets neither condition in SQL and so belongs to neither
// matrix. Any value other than 0 counts as an opportunity.
QString kindCondition(bool isOpportunity, const QString& column)
{
    return column + (isOpportunity ? QStringLiteral(" <> 0") : QStringLiteral(" = 0"));
}

QString levelName(bool isOpportunity, int level)
{
    return MapRiskLevel(isOpportunity ? 1 : 0, std::nullopt, level);
}

void selectFirstRow(ui::DataGrid& grid)
{
    grid.clearSelection();
    if (grid.rowCount() == 0)
        return;
    grid.setCurrentRow(0);
    grid.addSelectedRow(0);
}

// Packs two ids into one hash key, the first in the upper 32 bits and the second in the lower.
// Likelihood 2 and consequence 3 give 2 * 4294967296 + 3 = 8589934595. The mask keeps the sign
// bits of a negative second id out of the upper half. RiskRewardLevels uses the first place for
// the kind, 0 or 1.
qint64 cellKey(qint64 likelihood, qint64 consequence)
{
    return (likelihood << 32) ^ (consequence & 0xffffffff);
}

// The grid suite's scroll-bar settings: 0 none asked for, 1 horizontal,
// 2 vertical, 4 automatic.
void applyScrollBars(ui::DataGrid& grid, int setting)
{
    // The settings 0 and 4 both give bars that appear as needed; 1 and 2 force one bar on and the
    // other off.
    grid.setProperty("ScrollBars", setting);
    const auto h = setting == 1 ? Qt::ScrollBarAlwaysOn : setting == 2 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    const auto v = setting == 2 ? Qt::ScrollBarAlwaysOn : setting == 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    grid.setHorizontalScrollBarPolicy(h);
    grid.setVerticalScrollBarPolicy(v);
}

}  // namespace

namespace {

const QString kLevelTitle = QStringLiteral("ZAV - Get Risk/Reward Level");

// Converts strictly: a NULL or a text that is no whole number throws, so the caller can report it
// instead of taking it for level 0.
int cellLevel(const QVariant& stored)
{
    bool ok = false;
    const int level = stored.toString().toInt(&ok);
    if (!ok)
        throw std::runtime_error("The level of the matrix cell is not a number.");
    return level;
}

}  // namespace

int GetRiskRewardLevel(bool isOpportunity, int likelihoodID, int consequenceID)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT RiskRewardLevelID FROM tblRisk_Matrix WHERE fLikelihoodID = ? AND "
                               "fConsequenceID = ? AND ") +
                    kindCondition(isOpportunity, QStringLiteral("IsOpportunity")),
                {likelihoodID, consequenceID});
        // A missing cell is an ordinary answer and gives 0 without a box, unlike a cell that holds
        // no number.
        if (rs.eof())
            return 0;
        return cellLevel(rs.value(QStringLiteral("RiskRewardLevelID")));
    } catch (const std::exception& error) {
        ShowError(kLevelTitle, error);
        return 0;
    }
}

RiskRewardLevels::RiskRewardLevels(int likelihoodID)
{
    // The constructor neither throws nor shows a box. It keeps the failure for level(), so that
    // each look-up reports it as a single query would.
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT IsOpportunity, fConsequenceID, RiskRewardLevelID FROM tblRisk_Matrix"
                               " WHERE fLikelihoodID = ? AND IsOpportunity IS NOT NULL AND fConsequenceID IS NOT NULL"
                               " ORDER BY IsOpportunity, fConsequenceID"),
                {likelihoodID});
        for (; !rs.eof(); rs.moveNext()) {
            // The kind is reduced to 0 or 1, so -1 and 1 in IsOpportunity lead to the same key
            // that level() builds.
            const qint64 key = cellKey(rs.value(0).toDouble() != 0 ? 1 : 0, rs.value(1).toLongLong());
            // The first row read for a key stays; later duplicates are passed over. The value is
            // kept unconverted, so a bad cell is reported only when it is looked up.
            if (!cells_.contains(key))
                cells_.insert(key, rs.value(2));
        }
    } catch (...) {
        failure_ = std::current_exception();
    }
}

int RiskRewardLevels::level(bool isOpportunity, int consequenceID) const
{
    try {
        // Throwing the kept exception again sends it through the same handler as a bad cell, with
        // the same title.
        if (failure_)
            std::rethrow_exception(failure_);
        const auto cell = cells_.constFind(cellKey(isOpportunity ? 1 : 0, consequenceID));
        return cell == cells_.cend() ? 0 : cellLevel(*cell);
    } catch (const std::exception& error) {
        ShowError(kLevelTitle, error);
        return 0;
    }
}

QList<ui::GridColumn> ROMatrixGridColumns(bool isOpportunity)
{
    // The order must match the tab-separated fields GetROMatrix builds, and the names are those
    // SaveROMatrix looks cells up by. The three id columns have width 0 but are needed: two
    // identify the stored cell and RiskRewardID holds the level that is saved.
    return {ui::GridColumn{QStringLiteral("LikelihoodID"), QStringLiteral("LikelihoodID"), 0, true, false, true},
            ui::GridColumn{QStringLiteral("Likelihood"), QStringLiteral("Likelihood"), 2085, false, false, true},
            ui::GridColumn{QStringLiteral("ConsequenceID"), QStringLiteral("ConsequenceID"), 0, true, false, true},
            ui::GridColumn{QStringLiteral("Consequence"), QStringLiteral("Consequence"), 2085, false, false, true},
            ui::GridColumn{QStringLiteral("RiskRewardID"), QStringLiteral("RiskRewardID"), 0, true, false, true},
            ui::GridColumn{QStringLiteral("RiskReward"),
                           isOpportunity ? QStringLiteral("Reward Level") : QStringLiteral("Risk Level"), 1515}};
}

void GetROMatrix(ui::DataGrid& grid, bool isOpportunity)
{
    grid.removeAll();
    grid.setUpdatesEnabled(false);
    QStringList rows;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT tblRisk_Matrix.fLikelihoodID, tblRisk_Likelihoods.Likelihood, "
                               "tblRisk_Matrix.fConsequenceID, tblRisk_Consequences.Consequence, "
                               "tblRisk_Matrix.RiskRewardLevelID FROM tblRisk_Matrix "
                               "INNER JOIN tblRisk_Consequences ON tblRisk_Consequences.ConsequenceID = "
                               "tblRisk_Matrix.fConsequenceID "
                               "INNER JOIN tblRisk_Likelihoods ON tblRisk_Likelihoods.LikelihoodID = "
                               "tblRisk_Matrix.fLikelihoodID WHERE ") +
                    kindCondition(isOpportunity, QStringLiteral("tblRisk_Matrix.IsOpportunity")) +
                    QStringLiteral(" ORDER BY tblRisk_Matrix.fLikelihoodID, tblRisk_Matrix.fConsequenceID"));
        for (; !rs.eof(); rs.moveNext()) {
            // A level that is no number becomes 0 here, so the row gets the name of level 0
            // without an error.
            const int level = rs.value(QStringLiteral("RiskRewardLevelID")).toInt();
            rows << QStringList{rs.text(QStringLiteral("fLikelihoodID")), rs.text(QStringLiteral("Likelihood")),
                                rs.text(QStringLiteral("fConsequenceID")), rs.text(QStringLiteral("Consequence")),
                                rs.text(QStringLiteral("RiskRewardLevelID")), levelName(isOpportunity, level)}
                        .join(kTab);
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Risk/Opportunity Matrix"), error);
    }
    // This runs after a failure too: the rows read until then are shown, and the grid's painting
    // is switched on again in either case.
    grid.addItems(rows);
    grid.setUpdatesEnabled(true);
    selectFirstRow(grid);
}

// The matrices are configured by ZAV Officers and Administrators only.
const LevelLimit kSaveROMatrix{"SaveROMatrix", kLevelOfficer, Writes{"tblRisk_Matrix"}};

bool SaveROMatrix(ui::GridModel& grid, bool isOpportunity)
{
    const QString title = QStringLiteral("ZAV - Save Risk/Opportunity Matrix");
    // Without the right the routine ends here, before the matrix is read or a transaction begun.
    const Permit permit = kSaveROMatrix.open(title);
    if (!permit)
        return false;
    const QString levelColumn = QStringLiteral("RiskRewardID");
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT * FROM tblRisk_Matrix WHERE ") +
                          kindCondition(isOpportunity, QStringLiteral("IsOpportunity")) +
                          QStringLiteral(" ORDER BY fLikelihoodID, fConsequenceID"));
        // The stored cells by likelihood and consequence, found without a
        // query per grid row.
        QHash<qint64, int> positions;
        // Positions count from 1, as setAbsolutePosition below takes them. Should a likelihood and
        // consequence occur twice, the later row's position replaces the earlier one.
        for (int pos = 1; !rs.eof(); rs.moveNext(), ++pos)
            positions.insert(cellKey(rs.value(QStringLiteral("fLikelihoodID")).toLongLong(),
                                     rs.value(QStringLiteral("fConsequenceID")).toLongLong()),
                             pos);
        // Cells another user set otherwise since the grid was read, with the
        // level stored now.
        QList<std::pair<int, QVariant>> changedMeanwhile;
        for (int row = 0; row < grid.count(); ++row) {
            // Only the cells the user changed: the others may hold another
            // user's level stored since, which the grid does not show.
            if (!grid.cellChanged(row, levelColumn))
                continue;
            const qint64 key = cellKey(grid.cell(row, QStringLiteral("LikelihoodID")).toLongLong(),
                                       grid.cell(row, QStringLiteral("ConsequenceID")).toLongLong());
            // A grid row without a stored counterpart is left out, which is why saving never adds
            // a cell.
            if (!positions.contains(key))
                continue;
            rs.setAbsolutePosition(positions.value(key));
            bool ok = false;
            const int level = grid.cell(row, levelColumn).trimmed().toInt(&ok);
            // An empty or non-numeric entry is passed over silently and the stored level stays.
            if (!ok)
                continue;
            const QVariant stored = rs.value(QStringLiteral("RiskRewardLevelID"));
            // The wanted level is already stored, perhaps by another user, so there is nothing to
            // write and no conflict to report.
            if (!stored.isNull() && stored.toInt() == level)
                continue;
            bool readOk = false;
            const int asRead = grid.loadedCell(row, levelColumn).trimmed().toInt(&readOk);
            // A conflict is a stored level that differs from the one loaded, with an empty cell
            // matching only NULL. Loaded 2, stored 4 and typed 3 is a conflict; loaded 2, stored 2
            // and typed 3 is written. Loaded empty and stored NULL makes both sides of the first
            // test true, so the new level is written; loaded empty and stored 3 is refused.
            if (stored.isNull() != !readOk || (readOk && stored.toInt() != asRead)) {
                changedMeanwhile.append({row, stored});
                continue;
            }
            rs.setValue(QStringLiteral("RiskRewardLevelID"), level);
            // Written with the other cells in one exchange, checked as read.
            rs.updateAlongWithNext();
        }
        if (!changedMeanwhile.isEmpty()) {
            // Nothing is stored; the cells show the levels stored now, the
            // user's other changes stay on screen for his next save.
            QStringList cells;
            // Both the id and its level name are replaced, so the two columns keep telling the
            // same level; a stored NULL empties both.
            for (const auto& [row, stored] : changedMeanwhile) {
                cells << grid.cell(row, QStringLiteral("Likelihood")) + QStringLiteral(" x ") +
                             grid.cell(row, QStringLiteral("Consequence"));
                grid.setStoredCell(row, levelColumn, stored.isNull() ? QString() : QString::number(stored.toInt()));
                grid.setStoredCell(row, QStringLiteral("RiskReward"),
                                   stored.isNull() ? QString() : levelName(isOpportunity, stored.toInt()));
            }
            ui::msgBox(QStringLiteral("Another user changed these cells of the matrix meanwhile, so nothing was saved:"
                                      "\r\n\r\n%1\r\n\r\nThey now show the level stored now. Check them, then press "
                                      "Save again to store your other changes.")
                           .arg(cells.join(QStringLiteral("\r\n"))),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            // Leaving without commit gives up the transaction, and with it the changes the loop
            // had already handed over for cells without a conflict.
            return false;
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ShowError(title, error);
        return false;
    }
}

QList<ui::GridColumn> ShowMatrixGridColumns()
{
    // The consequence columns start without a caption; ShowROMatrix sets it from
    // tblRisk_Consequences or hides the column. Column i belongs to the i-th consequence by id,
    // since column 0 is the likelihood.
    QList<ui::GridColumn> columns{
        ui::GridColumn{QStringLiteral("Likelihood"), QStringLiteral("LIKELIHOOD"), 1200, false, false, true}};
    for (int i = 1; i <= kShownConsequences; ++i)
        columns << ui::GridColumn{QStringLiteral("Consequence%1").arg(i), QString(), 1200, false, false, true};
    return columns;
}

void ShowROMatrix(ui::DataGrid& grid, bool isOpportunity)
{
    ui::GridModel& model = *grid.gridModel();
    grid.removeAll();
    // A twip is 1/1440 inch, so 330 twips make rows of 22 pixels at 96 dpi.
    grid.verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(330, grid.logicalDpiY()));
    int scrollBars = 0;
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset consequences;
        consequences.open(conn, QStringLiteral("SELECT ConsequenceID, Consequence FROM tblRisk_Consequences "
                                               "ORDER BY ConsequenceID"));
        // Walks columns and consequences together. Once the consequences run out, the remaining
        // columns are hidden; a column hidden by an earlier call is shown again when it has a
        // consequence. A sixth consequence asks for the horizontal bar.
        for (int i = 1; i <= kShownConsequences && i < grid.columnCount(); ++i) {
            if (consequences.eof()) {
                grid.setColumnHidden(i, true);
                continue;
            }
            model.setColumnCaption(i, consequences.text(QStringLiteral("Consequence")));
            grid.setColumnHidden(i, false);
            consequences.moveNext();
            if (i > 5)
                scrollBars = 1;
        }

        // The style sets must be on the grid before the styler names them. It goes by the cell's
        // text, so a text that is no level name stays uncoloured.
        DefineLevelStyleSets(model, LevelPalette::Display);
        // Every host colours the level cells alike; the likelihood column stays plain.
        model.setCellStyler([](const ui::GridModel& m, int row, int column) {
            return column == 0 ? QString() : LevelStyleSetOf(LevelPalette::Display, m.cell(row, column));
        });

        db::Recordset likelihoods;
        likelihoods.open(conn, QStringLiteral("SELECT LikelihoodID, Likelihood FROM tblRisk_Likelihoods "
                                              "ORDER BY LikelihoodID"));
        // Without likelihoods there are no rows to show; the bars are set here because this return
        // skips the end of the routine.
        if (likelihoods.eof()) {
            applyScrollBars(grid, scrollBars);
            return;
        }
        // More than five likelihoods ask for the vertical bar. With 7 likelihoods and 5
        // consequences the setting is 2; with 7 and 6 it was already 1 and becomes 4, which leaves
        // both bars automatic.
        if (likelihoods.recordCount() > 5)
            scrollBars = scrollBars != 0 ? 4 : 2;

        // One query for the whole matrix, narrowed per likelihood in memory.
        db::Recordset cells;
        cells.open(conn, QStringLiteral("SELECT tblRisk_Matrix.fLikelihoodID, tblRisk_Matrix.RiskRewardLevelID "
                                        "FROM tblRisk_Matrix INNER JOIN tblRisk_Consequences ON "
                                        "tblRisk_Matrix.fConsequenceID = tblRisk_Consequences.ConsequenceID "
                                        "INNER JOIN tblRisk_Likelihoods ON tblRisk_Matrix.fLikelihoodID = "
                                        "tblRisk_Likelihoods.LikelihoodID WHERE ") +
                             kindCondition(isOpportunity, QStringLiteral("tblRisk_Matrix.IsOpportunity")) +
                             QStringLiteral(" ORDER BY tblRisk_Matrix.fLikelihoodID, tblRisk_Matrix.fConsequenceID"));
        // Gathers the level names by likelihood id. The query's order by consequence within a
        // likelihood puts each list in column order, so that ORDER BY must stay.
        QHash<qint64, QStringList> levels;
        for (; !cells.eof(); cells.moveNext())
            levels[cells.value(QStringLiteral("fLikelihoodID")).toLongLong()]
                << levelName(isOpportunity, cells.value(QStringLiteral("RiskRewardLevelID")).toInt());
        QStringList rows;
        for (; !likelihoods.eof(); likelihoods.moveNext()) {
            // Cells land by their order: the n-th cell of a likelihood in column n.
            QStringList fields{likelihoods.text(QStringLiteral("Likelihood"))};
            // A likelihood without cells gets an empty list and still appears as a row with its
            // name alone.
            fields << levels.value(likelihoods.value(QStringLiteral("LikelihoodID")).toLongLong());
            rows << fields.join(kTab) + kTab;
        }
        grid.addItems(rows);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Show Risk/Opportunity Matrix"), error);
    }
    // Level names and captions are shown whole, wider than designed where they need it.
    for (int i = 0; i < grid.columnCount(); ++i) {
        if (grid.isColumnHidden(i))
            continue;
        // Fitting to the contents can also shrink a column, so the larger of both widths is set.
        // Hidden columns are skipped.
        const int designed = grid.columnWidth(i);
        grid.resizeColumnToContents(i);
        grid.setColumnWidth(i, std::max(designed, grid.columnWidth(i)));
    }
    applyScrollBars(grid, scrollBars);
}

}  // namespace zav
