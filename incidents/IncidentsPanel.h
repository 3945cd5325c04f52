#pragma once

#include "platform/ui/WidgetForward.h"
#include "shell/ShellRegistry.h"

#include <QObject>
#include <QPoint>
#include <functional>

namespace zav {

class ModuleActionsGrid;
class RegisterPanel;

// What the incident's own windows give the panel: frmZAVDetailsHSE for an
// incident (0 = a new one), modal, returning the id gCurrentIHID then holds
// (a new incident's id once saved, else 0); frmZAVFilterHSE, modal. An
// empty one is a command not yet offered.
struct IncidentsPanelHooks
{
    std::function<int(QWidget* parent, int ihID)> showDetails;
    std::function<void(QWidget* parent)> showFilter;
};
IncidentsPanelHooks& incidentsPanelHooks();

// Dashboard panel 6, "Accident, Incident && Hazard": the register grid
// ssgrdHSE on the shared register panel, the actions of the selected
// incident in ssgrdHSEActions, its details and tracking boxes.
class IncidentsPanelView final : public QObject
{
    Q_OBJECT

public:
    IncidentsPanelView(frmZAV& dashboard, QWidget& content);

    static IncidentsPanelView* find(const frmZAV& dashboard);

    RegisterPanel& registerPanel() const { return *panel_; }
    ui::DataGrid* grid() const;
    ui::DataGrid* actionsGrid() const;
    QPlainTextEdit* detailsBox() const { return txtIHDetails_; }
    QPlainTextEdit* trackingBox() const { return txtIHTracking_; }
    QLabel* countLabel() const;

    void InitHSEPanel();
    // Reload keeping (or choosing) an incident, then its boxes and actions.
    void reload(int ihID);
    void reloadKeepingCurrent();
    // The boxes, count and actions grid of the current incident.
    void showCurrentIncident();

    // Handlers.
    void ssgrdHSE_DblClick();
    void ssgrdHSE_RowColChange();
    void ssgrdHSE_ContextMenu(const QPoint& globalPos);
    void cmdHSEFilter_RightClick();

    // Commands of the menus.
    void NewIncident();
    void EditIncident();
    void NewAction();

private:
    void openRecordsFolder();
    QString currentCell(const QString& column) const;
    bool currentIsOpen() const;

    frmZAV& dashboard_;
    RegisterPanel* panel_ = nullptr;
    ModuleActionsGrid* actions_ = nullptr;
    QPlainTextEdit* txtIHDetails_ = nullptr;
    QPlainTextEdit* txtIHTracking_ = nullptr;
};

DashboardPanel IncidentsPanel();

// Registers panel 6.
void InstallIncidentsPanel();

}  // namespace zav
