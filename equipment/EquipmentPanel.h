#pragma once

#include "shell/ShellRegistry.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QPlainTextEdit;

namespace zav {

class RegisterPanel;

namespace ui {
class DataGrid;
}

// The item's records folder: the equipment records folder, "[" + the type
// name + "]/" + the item's own folder name (IMTERecordsFolderName), the
// type name with "_" for characters a file name cannot hold; "" when an
// item not yet stored has no folder of its own yet.
QString IMTERecordsFolder(const QString& typeName, const QString& identifier, int itemID);
// Opens it (created with its sub-folders when missing); a missing records
// root, an empty type name or an item without a folder of its own yet is
// reported instead.
void OpenIMTERecordsFolder(QWidget* owner, const QString& typeName, const QString& identifier, int itemID,
                           const QString& title);

// What the equipment windows give the panel: frmZAVDetailsIMTE on an item
// (0: a new one), modal, giving the item's id once it closes (0: none
// saved), gCurrentIMTEItem then holding it; frmZAVFilterIMTE, modal;
// NotifyIMTEHolder of the e-mail notifications on gCurrentIMTEItem filled
// from the current row (true when a notice went); their
// Issue_IMTENotifications, verbose from the toolbar's SendAll, quiet from
// the dashboard's daily timer. An empty one is a command not yet offered.
struct EquipmentPanelHooks
{
    std::function<int(QWidget* parent, int itemID)> showDetails;
    std::function<void(QWidget* parent)> showFilter;
    std::function<bool(QWidget* parent)> notifyHolder;
    std::function<void(bool verbose)> issueNotifications;
};
EquipmentPanelHooks& equipmentPanelHooks();

// Dashboard panel 9, "Inspection Measuring && Test Equipment": the register
// grid ssgrdIMTE on the shared register panel (no search box), the service
// history and notes of the current item and the item counter.
class EquipmentPanelView final : public QObject
{
    Q_OBJECT

public:
    EquipmentPanelView(frmZAV& dashboard, QWidget& content);

    static EquipmentPanelView* find(const frmZAV& dashboard);

    RegisterPanel& registerPanel() const { return *panel_; }
    ui::DataGrid* grid() const;
    QPlainTextEdit* historyBox() const { return txtIMTEServiceHistory_; }
    QPlainTextEdit* notesBox() const { return txtIMTENotes_; }

    void InitIMTEPanel();
    // Reloads making the row of that identifier current (the first when none
    // has it), then the boxes and the counter.
    void ReloadIMTEPanel(const QString& identifier);
    void RefreshIMTEDetails();

    // Handlers and commands.
    void ssgrdIMTE_DblClick();
    void ssgrdIMTE_ContextMenu(const QPoint& globalPos);
    void NewItem();
    void EditItem();

private:
    void openAndReload(int itemID);
    QString currentCell(const QString& column) const;

    frmZAV& dashboard_;
    RegisterPanel* panel_ = nullptr;
    QPlainTextEdit* txtIMTEServiceHistory_ = nullptr;
    QPlainTextEdit* txtIMTENotes_ = nullptr;
    QString reselect_;  // the identifier the next load chooses
};

DashboardPanel EquipmentPanel();

}  // namespace zav
