#include "mail/NoticeBatches.h"

#include "actions/CorrectiveActionsPanel.h"
#include "improvements/ImprovementsPanel.h"
#include "mail/ActionNotices.h"
#include "mail/EquipmentNotices.h"
#include "mail/NoticeDelivery.h"
#include "mail/ImprovementNotices.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "review/LeadershipPanel.h"
#include "shell/frmZAV.h"

namespace zav {

namespace {

// The batch's question; 0 for Cancel, else the view answer.
int askViewFirst(const QString& question, const QString& title)
{
    const ui::Answer answer =
        ui::msgBox(question, ui::Buttons::YesNoCancel, ui::Icon::Question, title, ui::DefaultButton::Second);
    return answer == ui::Answer::Cancel ? 0 : int(answer);
}

// The grid is not repainted row by row while the batch walks it.
template <typename Walk>
auto withoutDrawing(ui::DataGrid& grid, Walk&& walk)
{
    grid.setUpdatesEnabled(false);
    struct Resume
    {
        ui::DataGrid& grid;
        ~Resume() { grid.setUpdatesEnabled(true); }
    } resume{grid};
    return walk(*grid.gridModel());
}

}  // namespace

void Issue_SIRs(frmZAV& dashboard)
{
    ImprovementsPanelView* view = ImprovementsPanelView::find(dashboard);
    if (!view)
        return;
    ui::DataGrid& grid = *view->grid();
    const int answer = askViewFirst(QStringLiteral("Do you wish to view the Improvement Request emails before sending?"),
                                    QStringLiteral("ZAV - Send Improvement Request"));
    if (answer == 0) {
        grid.setFocus();
        return;
    }
    const int lastID = withoutDrawing(grid, [answer](ui::GridModel& rows) { return SendImprovementBatch(rows, answer); });
    view->reload(lastID);
    grid.setFocus();
}

void Issue_CorrectiveActions(frmZAV& dashboard)
{
    CorrectiveActionsPanelView* view = CorrectiveActionsPanelView::find(dashboard);
    if (!view)
        return;
    const int answer =
        askViewFirst(QStringLiteral("Do you wish to view the Corrective Action request emails before sending?"),
                     QStringLiteral("ZAV - Send Corrective Actions"));
    if (answer == 0)
        return;
    withoutDrawing(*view->grid(), [answer](ui::GridModel& rows) { return SendActionBatch(rows, false, answer); });
    view->reload(0);
}

void Issue_ReviewActions(frmZAV& dashboard)
{
    LeadershipPanelView* view = LeadershipPanelView::find(dashboard);
    if (!view)
        return;
    const int answer = askViewFirst(QStringLiteral("Do you wish to view the Review Action Request emails before sending?"),
                                    QStringLiteral("ZAV - Send Review Action Requests"));
    if (answer == 0)
        return;
    withoutDrawing(*view->actionsGrid(), [answer](ui::GridModel& rows) { return SendActionBatch(rows, true, answer); });
    view->reloadActions(0);
}

void Issue_IMTENotifications(bool verbose)
{
    const QString title = QStringLiteral("ZAV - Send IMTE Notifications");
    if (!IMTEServiceNoticesPending()) {
        if (verbose)
            ui::msgBox(QStringLiteral("There are no IMTE nofifications pending."), ui::Buttons::OKOnly,
                       ui::Icon::Information, title);
        return;
    }
    // The daily run asks nothing and sends at once.
    int answer = notices::kSendNow;
    if (verbose) {
        answer = askViewFirst(QStringLiteral("Do you wish to view the IMTE nofification emails before sending?"), title);
        if (answer == 0)
            return;
    }
    SendIMTEServiceNotices(answer);
}

}  // namespace zav
