#pragma once

#include "lists/ConfigDialogBase.h"

namespace zav {

class ConfigGridEditor;

// Shows frmZAVConfigLeadership ("ZAV - Configure Leadership & Commitment")
// modally.
void ShowConfigLeadership(QWidget* parent = nullptr);

// The meeting types (name, how often, days of notice, active) and the
// action types of review actions (name, arising from, active), one grid per
// tab, edited in place and written back by Save. Types are never deleted.
class frmZAVConfigLeadership : public ConfigDialogBase
{
    Q_OBJECT

public:
    enum Tab : int { kMeetingTypesTab = 0, kActionTypesTab = 1, kTabCount = 2 };

    explicit frmZAVConfigLeadership(QWidget* parent = nullptr);
    ~frmZAVConfigLeadership() override;

    // Fills both grids and leaves the dialog unchanged.
    void LoadConfigLeadershipGrids();

    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click() override;
    // 460 meeting types, 470 action types.
    static int HelpContextOf(int tab);

private:
    void meetingTypeChanged(int row, int column);
    void actionTypeChanged(int row, int column);
    bool saveTab(int tab);
    void fillMeetingTypes();
    void fillActionTypes();

    QTabWidget* sstabConfigLeadership_ = nullptr;
    ui::DataGrid* ssgrdMeetingTypes_ = nullptr;
    ui::DataGrid* ssgrdActionsTypeList_ = nullptr;
    ui::DataDropDown* ssddMeetingFrequency_ = nullptr;
    ui::DataDropDown* ssddActionArisingFrom_ = nullptr;
    ConfigGridEditor* meetingTypesEditor_ = nullptr;
    ConfigGridEditor* actionTypesEditor_ = nullptr;
};

}  // namespace zav
