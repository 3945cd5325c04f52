#pragma once

#include "platform/ui/WidgetForward.h"
#include "shell/ShellRegistry.h"

#include <QObject>
#include <QPoint>
#include <functional>

namespace zav {

class RegisterPanel;

// The dialogs the panel opens, all modal: frmZAVDetailsADI for an activity
// (0 = a new one), returning the id gCurrentADIID then holds (empty: the
// activity commands are not available); the finding dialog on
// gCurrentFindingID and gCurrentFindingADIID; the two filter dialogs. The
// last three start as the program's own dialogs.
struct SurveillancePanelHooks
{
    std::function<int(QWidget* parent, int adiID)> showActivity;
    std::function<int(QWidget* parent, int findingID, int adiID)> showFinding;
    std::function<void(QWidget* parent)> showPlanFilter;
    std::function<void(QWidget* parent)> showFindingsFilter;
};
SurveillancePanelHooks& surveillancePanelHooks();

// Dashboard panel 5, audits, drills and inspections: the surveillance plan
// ssgrdADIPlan above and the findings of its current activity in
// ssgrdADIFindings below, each with its FILTER button, header sorts and
// context menu.
class SurveillancePanelView final : public QObject
{
    Q_OBJECT

public:
    SurveillancePanelView(frmZAV& dashboard, QWidget& content);

    static SurveillancePanelView* find(const frmZAV& dashboard);

    RegisterPanel& planPanel() const { return *plan_; }
    RegisterPanel& findingsPanel() const { return *findings_; }
    ui::DataGrid* planGrid() const;
    ui::DataGrid* findingsGrid() const;
    QLabel* planCaption() const { return planCaption_; }

    void InitADIPanel();
    void SetADIPlanCaption();
    // Makes the findings follow the plan's current activity; the full form
    // also turns the findings filter's reference criterion on.
    void ShowFindingsOfCurrentADI(bool full);

    // Handlers.
    void cmdADIFilter_Click();
    void cmdADIFilter_RightClick();
    void cmdADIFindingsFilter_Click();
    void cmdADIFindingsFilter_RightClick();
    void ssgrdADIPlan_RowColChange();
    void ssgrdADIPlan_DblClick();
    void ssgrdADIFindings_DblClick();
    void ssgrdADIPlan_ContextMenu(const QPoint& globalPos);
    void ssgrdADIFindings_ContextMenu(const QPoint& globalPos);

    // Commands of the menus.
    void NewActivity();
    void EditActivity();
    void NewFinding();
    void EditFinding();
    void AdvancePlan();
    // The plan reloaded keeping its row, and the findings after it.
    void reloadPlan(int adiID);

private:
    enum class Follow { Plain, Full };
    void planShown();
    void findingsShown();
    void openRecordsFolder(const ui::DataGrid& grid);
    // The finding dialog through its hook; the id it leaves (findingID
    // without a dialog).
    int showFinding(int findingID, int adiID);
    QString planCell(const QString& column) const;

    frmZAV& dashboard_;
    RegisterPanel* plan_ = nullptr;
    RegisterPanel* findings_ = nullptr;
    QLabel* planCaption_ = nullptr;
    Follow nextFollow_ = Follow::Plain;
    bool planLoading_ = false;
    bool findingsFirstRow_ = false;
};

DashboardPanel SurveillancePanel();

}  // namespace zav
