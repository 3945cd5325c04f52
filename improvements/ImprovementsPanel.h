#pragma once

#include "platform/ui/WidgetForward.h"
#include "shell/ShellRegistry.h"

#include <QObject>
#include <QPoint>
#include <functional>

namespace zav {

class ModuleActionsGrid;
class RegisterPanel;

// What the request's own windows give the panel (the details area sets
// them): frmZAVDetailsSIR for a request (0 = a new one), modal, returning
// the id gCurrentSIRID then holds (a new request's id once saved, else 0);
// frmZAVFilterSIR, modal; Issue_SIRs of the e-mail notifications. An empty
// one is a command not yet offered.
struct ImprovementsPanelHooks
{
    std::function<int(QWidget* parent, int sirID)> showDetails;
    std::function<void(QWidget* parent)> showFilter;
    std::function<void(frmZAV&)> issueSIRs;
};
ImprovementsPanelHooks& improvementsPanelHooks();

// Dashboard panel 4, "Non-Conformance && System Improvement": the register
// grid ssgrdSIR on the shared register panel, the actions of the selected
// request in ssgrdSIActions, its details and tracking boxes.
class ImprovementsPanelView final : public QObject
{
    Q_OBJECT

public:
    ImprovementsPanelView(frmZAV& dashboard, QWidget& content);

    static ImprovementsPanelView* find(const frmZAV& dashboard);

    RegisterPanel& registerPanel() const { return *panel_; }
    ui::DataGrid* grid() const;
    ui::DataGrid* actionsGrid() const;
    QPlainTextEdit* detailsBox() const { return txtSIRDetails_; }
    QPlainTextEdit* trackingBox() const { return txtSIRTracking_; }
    QLabel* countLabel() const;

    void InitSIRPanel();
    // Reload keeping (or choosing) a request, then its boxes and actions.
    void reload(int sirID);
    void reloadKeepingCurrent();
    // The boxes, count and actions grid of the current request.
    void showCurrentRequest();

    // Handlers.
    void ssgrdSIR_DblClick();
    void ssgrdSIR_RowColChange();
    void ssgrdSIR_ContextMenu(const QPoint& globalPos);
    void cmdSIRFilter_RightClick();

    // Commands of the menus.
    void NewRequest();
    void EditRequest();
    void NewAction();

private:
    void openRecordsFolder();
    QString currentCell(const QString& column) const;

    frmZAV& dashboard_;
    RegisterPanel* panel_ = nullptr;
    ModuleActionsGrid* actions_ = nullptr;
    QPlainTextEdit* txtSIRDetails_ = nullptr;
    QPlainTextEdit* txtSIRTracking_ = nullptr;
};

DashboardPanel ImprovementsPanel();

// Registers panel 4 and the alert panel's pages 0 (columns of the user's
// request alerts) and 3 (requests issued to the user).
void InstallImprovementsPanel();

}  // namespace zav
