#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zav {

namespace ui {
class DataDropDown;
class DataGrid;
}  // namespace ui

class ConfigGridEditor;
class ConfigTabState;

// Shows frmZAVConfigADI ("ZAV - Configure ZAV System Surveillance") modally.
void ShowConfigADI(QWidget* parent = nullptr);

// The surveillance activity types: name, interval, risk level and active
// flag edited in the grid and written back by Save; a type's standard scope
// edited in the box below the grid and stored at once.
class frmZAVConfigADI : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVConfigADI(QWidget* parent = nullptr);
    ~frmZAVConfigADI() override;

    bool gbInitForm() const { return gbInitForm_; }
    bool gbScopeChanged() const { return gbScopeChanged_; }

    void LoadConfigADIGrids();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRiskRewardLevels();
    void cellChanged(int row, int column);
    // Stores the scope box for the grid row it was typed for.
    void saveScope(int row);
    void showScope(int row);

    bool gbInitForm_ = false;
    bool gbScopeChanged_ = false;
    ConfigTabState* state_ = nullptr;
    ConfigGridEditor* editor_ = nullptr;
    QTabWidget* sstabConfigADI_ = nullptr;
    ui::DataGrid* ssgrdADITypes_ = nullptr;
    ui::DataDropDown* ssddADIFrequency_ = nullptr;
    ui::DataDropDown* ssddRiskRewardLevels_ = nullptr;
    QPlainTextEdit* txtStandardScope_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace zav
