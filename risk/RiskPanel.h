#pragma once

#include "core/RowAsRead.h"
#include "platform/ui/WidgetForward.h"
#include "shell/ShellRegistry.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <functional>

namespace zav {

class RegisterPanel;
struct ImpactItem;

// What the item's own dialog gives the panel (the details area sets it):
// frmZAVDetailsRisk for an item (0 = a new one), modal, returning the id
// gCurrentRiskID then holds (a new item's id once saved, else 0). Empty: the
// commands that open it are not offered.
struct RiskPanelHooks
{
    std::function<int(QWidget* parent, int riskID)> showDetails;
};
RiskPanelHooks& riskPanelHooks();

// Dashboard panel 3, "Risk && Opportunity": the register grid ssgrdRisk on
// the shared register panel, the impacts (ssgrdRiskImpacts) and corrective
// actions (ssgrdRiskActions) of the current item, its details and tracking
// boxes, and the in-cell lists that change an item's likelihood and
// residual level and an impact's consequence in place.
class RiskPanelView final : public QObject
{
    Q_OBJECT

public:
    RiskPanelView(frmZAV& dashboard, QWidget& content);

    static RiskPanelView* find(const frmZAV& dashboard);

    RegisterPanel& registerPanel() const { return *panel_; }
    ui::DataGrid* grid() const;
    ui::DataGrid* impactsGrid() const { return ssgrdRiskImpacts_; }
    ui::DataGrid* actionsGrid() const { return ssgrdRiskActions_; }
    ui::DataDropDown* likelihoods() const { return ssddLikelihoods_; }
    ui::DataDropDown* residualLevels() const { return ssddResidualRiskLevels_; }
    ui::DataDropDown* consequences() const { return ssddConsequences_; }
    QPlainTextEdit* detailsBox() const { return txtRiskDetails_; }
    QPlainTextEdit* trackingBox() const { return txtRiskTracking_; }
    QLabel* countLabel() const;

    void InitRiskPanel();
    // Reload choosing the item (0: the first row), then RefreshRiskSelection.
    void ReloadRiskGrid(int roItemID);
    void reloadKeepingCurrent();
    // The impacts, actions, boxes and count of the current item.
    void RefreshRiskSelection();
    // The likelihood and consequence lists again (the dashboard's refresh all).
    void fillLists();

    // Handlers.
    void ssgrdRisk_ContextMenu(const QPoint& globalPos);
    void ssgrdRiskImpacts_ContextMenu(const QPoint& globalPos);
    void ssgrdRiskActions_ContextMenu(const QPoint& globalPos);
    void ssgrdRiskImpacts_HeadClick(int column);
    void subGrid_DblClick(ui::DataGrid& grid);
    // The in-cell lists' choices.
    void ssddLikelihoods_CloseUp(int row);
    void ssddResidualRiskLevels_CloseUp(int row);
    void ssddConsequences_CloseUp(int row);

    // Commands of the menus.
    void NewRisk();
    void EditRisk();
    void NewImpact(bool fromImpactsMenu);
    void EditImpact();
    void DeleteImpact();
    void NewAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString currentCell(const QString& column) const;
    bool closedRisk() const;
    void reloadImpacts(int selectCriteriaID);
    void reloadActions(const QString& sortText, int selectActionID);
    void rereadTracking(int riskID);
    // The current item as the impact dialog shows it.
    ImpactItem impactItem() const;

    frmZAV& dashboard_;
    RegisterPanel* panel_ = nullptr;
    // Residual levels this panel wrote in place since the grid was filled,
    // by item: the level as stored that the next in-place write matches.
    QHash<int, int> residualWritten_;
    // The impacts of the current item as its grid shows them, by criterion.
    QHash<int, RowAsRead> impactsAsRead_;
    ui::DataGrid* ssgrdRiskImpacts_ = nullptr;
    ui::DataGrid* ssgrdRiskActions_ = nullptr;
    ui::DataDropDown* ssddLikelihoods_ = nullptr;
    ui::DataDropDown* ssddResidualRiskLevels_ = nullptr;
    ui::DataDropDown* ssddConsequences_ = nullptr;
    QPlainTextEdit* txtRiskDetails_ = nullptr;
    QPlainTextEdit* txtRiskTracking_ = nullptr;
    bool afterDoubleClick_ = false;
};

DashboardPanel RiskPanel();

// Registers panel 3 and the alert panel's page 6 (risks and opportunities
// assigned to the user).
void InstallRiskPanel();

}  // namespace zav
