#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace zav {

namespace ui {
class DataDropDown;
class DataGrid;
}  // namespace ui

class ConfigGridEditor;
class ConfigTabState;

// Shows frmZAVConfigLeadership ("ZAV - Configure Leadership & Commitment")
// modally.
void ShowConfigLeadership(QWidget* parent = nullptr);

// The meeting types (name, how often, days of notice, active) and the
// action types of review actions (name, arising from, active), one grid per
// tab, edited in place and written back by Save. Types are never deleted.
class frmZAVConfigLeadership : public QDialog
{
    Q_OBJECT

public:
    enum Tab : int { kMeetingTypesTab = 0, kActionTypesTab = 1, kTabCount = 2 };

    explicit frmZAVConfigLeadership(QWidget* parent = nullptr);
    ~frmZAVConfigLeadership() override;

    bool gbInitForm() const;
    // Fills both grids and leaves the dialog unchanged.
    void LoadConfigLeadershipGrids();

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    // 460 meeting types, 470 action types.
    static int HelpContextOf(int tab);

private:
    void meetingTypeChanged(int row, int column);
    void actionTypeChanged(int row, int column);
    bool saveTab(int tab);
    void fillMeetingTypes();
    void fillActionTypes();

    ConfigTabState* state_ = nullptr;
    QTabWidget* sstabConfigLeadership_ = nullptr;
    ui::DataGrid* ssgrdMeetingTypes_ = nullptr;
    ui::DataGrid* ssgrdActionsTypeList_ = nullptr;
    ui::DataDropDown* ssddMeetingFrequency_ = nullptr;
    ui::DataDropDown* ssddActionArisingFrom_ = nullptr;
    ConfigGridEditor* meetingTypesEditor_ = nullptr;
    ConfigGridEditor* actionTypesEditor_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace zav
