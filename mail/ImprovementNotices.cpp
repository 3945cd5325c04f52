/*
 * Builds the improvement request notices, one per person, from the rows of the request grid. A run
 * first groups the issued rows by name and address. The batch then walks the grid, and an unmarked
 * issued row with an address starts a notice that gathers and marks that person's rows, so the
 * walk passes over them later. The marks are the shared state: set while the body is written,
 * taken back when the message does not go, cleared at the end.
 */
#include "mail/ImprovementNotices.h"

#include "core/Names.h"
#include "core/TextHelpers.h"
#include "mail/NoticeDelivery.h"
#include "mail/NoticeLayout.h"
#include "platform/mail/Html.h"
#include "platform/ui/GridModel.h"
#include "users/UserAlerts.h"

namespace zav {

using namespace notices;

namespace {

const QString kImprovementTitle = QStringLiteral("ZAV - Send Improvement Email");

// The caller chooses the case rule: the grouping takes either spelling in any case, while starting
// a notice needs the exact one. A row with the status "ISSUED" thus starts no notice itself, but
// is listed in one that another row of the same name and address starts.
bool issued(const QString& status, Qt::CaseSensitivity cs)
{
    return status.compare(QLatin1String("Issued"), cs) == 0 || status.compare(QLatin1String("Re-issued"), cs) == 0;
}

QString entry(const SIRNoticeRun& run, int row)
{
    const auto cell = [&](const char* column) { return run.cell(row, QLatin1String(column)); };
    // The widths 25, 16 and 16 are those of the heading in noticeBody; change them together, or
    // the columns no longer line up.
    QString text = QStringLiteral("<B><font color='blue'>")
                   + mail::hardText(cutField(cell("SIRReference"), 25) + mail::paddedField(cell("IssuedDate"), 16)
                          + mail::paddedField(cell("RiskLevel"), 16) + cell("ResponseDue"))
                   + QStringLiteral("</font></B><BR>");
    // With a number the line reads number - name, with a name alone just the name, and with
    // neither it is left out.
    const QString number = cell("ProjectNumber");
    const QString name = cell("ProjectName");
    if (!number.isEmpty())
        text += QStringLiteral("Job/Project: ") + mail::htmlEscape(number) + QStringLiteral(" - ") + mail::htmlEscape(name) + kBR;
    else if (!name.isEmpty())
        text += QStringLiteral("Job/Project: ") + mail::htmlEscape(name) + kBR;
    text += QStringLiteral("Raised By: ") + mail::htmlEscape(cell("SIRInitiator")) + kBR;
    text += QStringLiteral("ADI Ref: ") + mail::htmlEscape(cell("ADIReference")) + kBR;
    text += QStringLiteral("Details:      ") + mail::htmlText(cell("SIRDetails")) + kBR + kBR;
    return text;
}

QString noticeBody(SIRNoticeRun& run, const QList<int>& rows, const QString& name, QList<int>& listed)
{
    QString body = mail::monospaceHead() + QStringLiteral("<font size=-1>The following Improvement Requests have been issued to ")
                   + mail::htmlEscape(SwapNameOrder(name)) + QStringLiteral(".</font><BR><BR><BR>") + kCrLf;
    body += QStringLiteral("<B>")
            + mail::hardText(mail::paddedField(QStringLiteral("Identifier"), 25) + mail::paddedField(QStringLiteral("Date Issued"), 16)
                   + mail::paddedField(QStringLiteral("Risk Level"), 16) + QStringLiteral("Response Due"))
            + QStringLiteral("</B><BR>");
    // Marking does not touch the grouped row lists, so the reference to them stays good during the
    // loop. The caller gets in listed exactly the rows this body marked, and can undo those alone.
    for (int row : rows) {
        if (run.marked(row))
            continue;
        body += entry(run, row);
        run.mark(row, true);
        listed << row;
    }
    return body + kCrLf + QStringLiteral("<I>Your prompt response would be appreciated.</I>") + mail::kMonospaceEnd;
}

}  // namespace

SIRNoticeRun::SIRNoticeRun(ui::GridModel& grid)
    : grid_(grid), marks_(grid)
{
    const int to = grid.columnIndex(QStringLiteral("IssuedTo"));
    const int address = grid.columnIndex(QStringLiteral("IssuedEmailContact"));
    const int status = grid.columnIndex(QStringLiteral("SIRStatus"));
    // The grouping is taken once, from the grid as it stands when the run starts; a status or
    // address changed later does not move a row.
    for (int row = 0; row < rowCount(); ++row)
        if (issued(grid.cell(row, status), Qt::CaseInsensitive))
            issued_[{grid.cell(row, to), grid.cell(row, address)}].append(row);
}

QString SIRNoticeRun::cell(int row, const QString& column) const
{
    return grid_.cell(row, column);
}

const QList<int>& SIRNoticeRun::issuedRowsOf(const QString& name, const QString& address) const
{
    // The result is a reference, so a name and address without issued rows need an empty list that
    // outlives the call.
    static const QList<int> none;
    const auto found = issued_.constFind({name, address});
    return found == issued_.cend() ? none : *found;
}

int SendImprovementEmail(SIRNoticeRun& run, const QString& name, const QString& address, int viewAnswer)
{
    const QList<int>& rows = run.issuedRowsOf(name, address);
    QList<int> listed;
    const auto build = [&] {
        // A second try lists the same rows again.
        for (int row : std::as_const(listed))
            run.mark(row, false);
        listed.clear();
        return noticeMessage(address, QStringLiteral("Please respond to the following Improvement Requests"),
                             noticeBody(run, rows, name, listed));
    };
    if (handOverRequest(build, viewAnswer, kImprovementTitle))
        return 1;
    for (int row : std::as_const(listed))
        run.mark(row, false);
    return -1;
}

bool SIRNoticesPending(const ui::GridModel& grid)
{
    const int status = grid.columnIndex(QStringLiteral("SIRStatus"));
    const int address = grid.columnIndex(QStringLiteral("IssuedEmailContact"));
    for (int row = 0; row < grid.rowCount(); ++row)
        if (issued(grid.cell(row, status), Qt::CaseSensitive) && !grid.cell(row, address).isEmpty())
            return true;
    return false;
}

int SIRNoticesAwaitingIssue(const ui::GridModel& grid)
{
    const int status = grid.columnIndex(QStringLiteral("SIRStatus"));
    const int address = grid.columnIndex(QStringLiteral("IssuedEmailContact"));
    int waiting = 0;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (!issued(grid.cell(row, status), Qt::CaseSensitive) && !grid.cell(row, address).isEmpty())
            ++waiting;
    return waiting;
}

int SendImprovementBatch(ui::GridModel& grid, int viewAnswer, int* went)
{
    SIRNoticeRun run(grid);
    int sent = 0;
    // With rows 0 and 2 issued to one person and row 1 to another, row 0 starts a notice listing 0
    // and 2, row 1 starts the second, and row 2 is passed over as marked: two notices.
    for (int row = 0; row < run.rowCount(); ++row) {
        const QString address = run.cell(row, QStringLiteral("IssuedEmailContact"));
        if (!issued(run.cell(row, QStringLiteral("SIRStatus")), Qt::CaseSensitive) || address.isEmpty()
            || run.marked(row))
            continue;
        if (SendImprovementEmail(run, run.cell(row, QStringLiteral("IssuedTo")), address, viewAnswer) < 0)
            break;
        ++sent;
        AlertIRUsers(run.cell(row, QStringLiteral("SIRID")).toInt(),
                     MapRiskLevel(0, run.cell(row, QStringLiteral("RiskLevel"))).toInt(), 0, QStringLiteral("SET"));
    }
    // Reached after a stopped walk too, so the marks of the notices that did go are also cleared.
    run.clearMarks();
    if (went)
        *went = sent;
    return run.rowCount() > 0 ? run.cell(run.rowCount() - 1, QStringLiteral("SIRID")).toInt() : 0;
}

}  // namespace zav
