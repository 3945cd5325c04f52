#pragma once

#include "platform/ui/WidgetForward.h"
#include "shell/ShellRegistry.h"

#include <QObject>
#include <QPoint>
#include <functional>

namespace zav {

class RegisterPanel;

// What the panel opens (the module sets them): the objective and meeting
// dialogs, modal, for gCurrentObjectiveID and gCurrentMeetingID; the batch
// mailer of the review actions. An empty one is a command not offered.
struct LeadershipPanelHooks
{
    // The item's id (0: a new one) in, the id the dialog leaves out.
    std::function<int(QWidget* parent, int objectiveID)> showObjective;
    std::function<int(QWidget* parent, int meetingID)> showMeeting;
    std::function<void(frmZAV&)> issueReviewActions;
};
LeadershipPanelHooks& leadershipPanelHooks();

// Dashboard panel 2, "Leadership && Commitment": the objectives grid, the
// review meetings grid and the review actions on the shared register panel.
class LeadershipPanelView final : public QObject
{
    Q_OBJECT

public:
    LeadershipPanelView(frmZAV& dashboard, QWidget& content);

    static LeadershipPanelView* find(const frmZAV& dashboard);

    ui::DataGrid* objectivesGrid() const { return ssgrdObjectives_; }
    ui::DataGrid* meetingsGrid() const { return ssgrdManagementReview_; }
    ui::DataGrid* actionsGrid() const;
    RegisterPanel& actionsPanel() const { return *actions_; }
    QLabel* countLabel() const;

    void InitLeadershipPanel();
    // The three loaders, each keeping (or choosing) its row.
    void reloadObjectives(int objectiveID);
    void reloadMeetings(int meetingID);
    void reloadActions(int actionID);
    void refresh();

    // Handlers.
    void ssgrdObjectives_ContextMenu(const QPoint& globalPos);
    void ssgrdManagementReview_ContextMenu(const QPoint& globalPos);
    void ssgrdManagementReview_DblClick();
    void ssgrdReviewActions_DblClick();
    void ssgrdReviewActions_ContextMenu(const QPoint& globalPos);

    // Commands of the menus (also the main window's New and Edit).
    void NewObjective();
    void EditObjective();
    void NewMeeting();
    void EditMeeting();
    void NewReviewAction();
    void EditReviewAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmZAV& dashboard_;
    ui::DataGrid* ssgrdObjectives_ = nullptr;
    ui::DataGrid* ssgrdManagementReview_ = nullptr;
    RegisterPanel* actions_ = nullptr;
};

DashboardPanel LeadershipPanel();

}  // namespace zav
