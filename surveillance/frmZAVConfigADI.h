#pragma once

#include "lists/ConfigDialogBase.h"
#include "platform/ui/WidgetForward.h"

#include <QHash>
#include <QString>

namespace zav {

class ConfigGridEditor;

// Shows frmZAVConfigADI ("ZAV - Configure ZAV System Surveillance") modally.
void ShowConfigADI(QWidget* parent = nullptr);

// The surveillance activity types: name, interval, risk level and active
// flag edited in the grid and written back by Save; a type's standard scope
// edited in the box below the grid and stored at once.
class frmZAVConfigADI : public ConfigDialogBase
{
    Q_OBJECT

public:
    explicit frmZAVConfigADI(QWidget* parent = nullptr);
    ~frmZAVConfigADI() override;

    bool gbScopeChanged() const { return gbScopeChanged_; }

    void LoadConfigADIGrids();
    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRiskRewardLevels();
    void cellChanged(int row, int column);
    // Stores the scope box for the grid row it was typed for.
    void saveScope(int row);
    void showScope(int row);
    // The types as stored, with the scopes they showed.
    void readTypes();

    bool gbScopeChanged_ = false;
    QHash<int, QString> scopesShown_;  // each stored type's scope as last read or written
    ConfigGridEditor* editor_ = nullptr;
    QTabWidget* sstabConfigADI_ = nullptr;
    ui::DataGrid* ssgrdADITypes_ = nullptr;
    ui::DataDropDown* ssddADIFrequency_ = nullptr;
    ui::DataDropDown* ssddRiskRewardLevels_ = nullptr;
    QPlainTextEdit* txtStandardScope_ = nullptr;
};

}  // namespace zav
