/*
 * Runs the batch mailers from the question to the closing box. A register's batch finds its panel,
 * checks the grid for pending rows, asks whether to view the messages, walks the rows with drawing
 * switched off, tells the count and reloads. The two action batches share one routine and differ
 * in grid, flag and texts; the improvement batch has its own because it also reports waiting
 * requests and hands the reload a row. The equipment batch uses no panel and can run without a
 * question.
 */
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
    // The second button, No, is preset, so pressing Enter chooses sending without a view.
    const ui::Answer answer =
        ui::msgBox(question, ui::Buttons::YesNoCancel, ui::Icon::Question, title, ui::DefaultButton::Second);
    // The answer's number goes on unchanged as the view answer, 6 to show and 7 to send. Since 0
    // is neither, it can stand for Cancel, and callers must test for it before they start a walk.
    return answer == ui::Answer::Cancel ? 0 : int(answer);
}

// The grid is not repainted row by row while the batch walks it.
template <typename Walk>
auto withoutDrawing(ui::DataGrid& grid, Walk&& walk)
{
    grid.setUpdatesEnabled(false);
    // The destructor switches drawing on again after the walk has returned its result, and also
    // when the walk throws; otherwise the grid would stay frozen. It sets true whatever the state
    // was before, so these calls must not be nested on one grid.
    struct Resume
    {
        ui::DataGrid& grid;
        ~Resume() { grid.setUpdatesEnabled(true); }
    } resume{grid};
    return walk(*grid.gridModel());
}

// How the batch ended: the number of notices that went, shown or sent.
void tellCount(int notices, int copies, int viewAnswer, const QString& title)
{
    // Every view answer other than kSendNow counts as shown, the same split the delivery code
    // makes.
    const bool shown = viewAnswer != notices::kSendNow;
    QString text;
    if (notices == 0)
        text = shown ? QStringLiteral("No notice was opened.") : QStringLiteral("No notice was sent.");
    else if (shown)
        text = (notices == 1 ? QStringLiteral("1 notice was opened in the mail window; it goes when you press Send.")
                             : QStringLiteral("%1 notices were opened in the mail window; each goes when you press "
                                              "its Send.")
                                   .arg(notices));
    else
        text = notices == 1 ? QStringLiteral("1 notice was sent.") : QStringLiteral("%1 notices were sent.").arg(notices);
    // The copies are part of notices, not on top of it: 7 notices with 2 copies read "7 notices
    // were sent. 2 of them are information copies."
    if (copies > 0)
        text += copies == 1 ? QStringLiteral(" One of them is an information copy.")
                            : QStringLiteral(" %1 of them are information copies.").arg(copies);
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, title);
}

void tellNonePending(const QString& text, const QString& title)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, title);
}

// An action batch: nothing pending, the question, the walk and how it ended.
// False when it was cancelled or had nothing to send (no reload then).
bool runActionBatch(ui::DataGrid& grid, bool review, const QString& question, const QString& title,
                    const QString& nonePending)
{
    // Checked before the question, so that nobody is asked about viewing messages that do not
    // exist.
    if (!ActionNoticesPending(*grid.gridModel())) {
        tellNonePending(nonePending, title);
        return false;
    }
    const int answer = askViewFirst(question, title);
    if (answer == 0)
        return false;
    int copies = 0;
    const int requests =
        withoutDrawing(grid, [&](ui::GridModel& rows) { return SendActionBatch(rows, review, answer, &copies); });
    // The walk has filled copies by now. They are counted separately from the requests, so both
    // are added for the total: 5 requests and 2 copies are told as 7 notices.
    tellCount(requests + copies, copies, answer, title);
    // True even when no notice went: once the walk has run, the caller reloads the grid.
    return true;
}

}  // namespace

void Issue_SIRs(frmZAV& dashboard)
{
    // Without an open panel there is no grid to walk, and the call ends without a box.
    ImprovementsPanelView* view = ImprovementsPanelView::find(dashboard);
    if (!view)
        return;
    ui::DataGrid& grid = *view->grid();
    const QString title = QStringLiteral("ZAV - Send Improvement Request");
    if (!SIRNoticesPending(*grid.gridModel())) {
        // A request that has an address but is still Raised is not forgotten:
        // say that it waits for its Issue.
        const int waiting = SIRNoticesAwaitingIssue(*grid.gridModel());
        tellNonePending(
            waiting == 0 ? QStringLiteral("There are no Improvement Request notifications pending: no request in the "
                                          "list is issued to somebody with an e-mail address.")
            : waiting == 1
                ? QStringLiteral("There are no Improvement Request notifications pending: the request with an e-mail "
                                 "address is not yet issued. Its notice can be sent once it is issued (Edit "
                                 "Improvement Request > Issue).")
                : QStringLiteral("There are no Improvement Request notifications pending: the %1 requests with an "
                                 "e-mail address are not yet issued. Their notices can be sent once they are issued "
                                 "(Edit Improvement Request > Issue).")
                      .arg(waiting),
            title);
        // Each way out after the panel was found gives the focus back to the grid, as the boxes
        // have taken it.
        grid.setFocus();
        return;
    }
    const int answer =
        askViewFirst(QStringLiteral("Do you wish to view the Improvement Request emails before sending?"), title);
    if (answer == 0) {
        grid.setFocus();
        return;
    }
    int went = 0;
    // The row to keep is read during the walk, because the reload below replaces the rows it comes
    // from.
    const int lastID =
        withoutDrawing(grid, [&](ui::GridModel& rows) { return SendImprovementBatch(rows, answer, &went); });
    tellCount(went, 0, answer, title);
    view->reload(lastID);
    grid.setFocus();
}

void Issue_CorrectiveActions(frmZAV& dashboard)
{
    CorrectiveActionsPanelView* view = CorrectiveActionsPanelView::find(dashboard);
    if (!view)
        return;
    // A cancelled or empty batch gives false and leaves the list as it is, without a reload.
    if (runActionBatch(*view->grid(), false,
                       QStringLiteral("Do you wish to view the Corrective Action request emails before sending?"),
                       QStringLiteral("ZAV - Send Corrective Actions"),
                       QStringLiteral("There are no Corrective Action notifications pending: no open action in the "
                                      "list is assigned to somebody with an e-mail address.")))
        view->reload(0);
}

void Issue_ReviewActions(frmZAV& dashboard)
{
    LeadershipPanelView* view = LeadershipPanelView::find(dashboard);
    if (!view)
        return;
    // The flag is true here, which tells SendActionBatch that the rows are review actions; the
    // grid is the panel's actions grid.
    if (runActionBatch(*view->actionsGrid(), true,
                       QStringLiteral("Do you wish to view the Review Action Request emails before sending?"),
                       QStringLiteral("ZAV - Send Review Action Requests"),
                       QStringLiteral("There are no Review Action notifications pending: no open action in the list "
                                      "is assigned to somebody with an e-mail address.")))
        view->reloadActions(0);
}

void Issue_IMTENotifications(bool verbose)
{
    const QString title = QStringLiteral("ZAV - Send IMTE Notifications");
    // There is no grid to look at here: the check asks the database, and the run below makes its
    // own query afterwards.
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
    // In a quiet run the answer is still kSendNow at this point; in a verbose one it is the user's
    // choice, and Cancel has already left.
    const int went = SendIMTEServiceNotices(answer);
    if (verbose)
        tellCount(went, 0, answer, title);
}

}  // namespace zav
