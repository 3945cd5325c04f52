/*
 * Builds and sends the e-mails that ask assignees to act on the open rows of an action grid, then
 * the information copies for users whose alert threshold those rows reach. SendActionBatch drives
 * both: it walks the grid, has SendActionsEmail write to the assignee of a row, raises the alerts
 * for that row, and ends with SendActionAlerts. The two senders are linked by the marks kept in
 * ActionNoticeRun. A request marks the rows it lists and takes the marks back when it does not go,
 * and the copies are drawn from the marked rows, so the marks may be cleared only after the
 * copies.
 */
#include "mail/ActionNotices.h"

#include "actionservice/ActionParents.h"
#include "core/Cipher.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "core/Names.h"
#include "core/TextHelpers.h"
#include "mail/NoticeDelivery.h"
#include "mail/NoticeLayout.h"
#include "platform/db/Recordset.h"
#include "platform/mail/Html.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/WaitCursor.h"
#include "users/UserAlerts.h"

#include <QMap>

#include <exception>
#include <optional>

namespace zav {

using namespace notices;

namespace {

const QString kActionsTitle = QStringLiteral("ZAV - Send Actions");

// What a parent module puts above its actions and beside each of them.
struct ParentKind
{
    const char* label;
    // The two column names are passed to ActionNoticeRun::parentDetail, so they must be spelt as
    // the parent's register knows them.
    const char* detailsColumn;
    const char* raisedByColumn;
    const char* raisedByLabel;      // in a request
    const char* referenceLabel;     // nullptr: no reference line
};

// The entries are static, so the returned pointer stays good for the whole program. A module
// outside the three gives nullptr, and the callers then leave out the parent's block and its lines
// but still list the action.
const ParentKind* parentKind(int moduleNo)
{
    static const ParentKind improvement{"NCR/Improvement: ", "SIRDetails", "SIRInitiator", "Raised By: ",
                                        "ADI Ref: "};
    static const ParentKind incident{"Accident/Hazard: ", "Details", "ReportedBy", "Raised By:      ",
                                     "Inspection Ref: "};
    static const ParentKind risk{"Risk/Opportunity: ", "RODetails", "RaisedBy", "Raised By:    ", nullptr};
    switch (moduleNo) {
    case ModuleNo(ZavModule::NonConformanceAndImprovement): return &improvement;
    case ModuleNo(ZavModule::AccidentIncidentAndHazard): return &incident;
    case ModuleNo(ZavModule::RiskAndOpportunity): return &risk;
    default: return nullptr;
    }
}

int number(const QString& text)
{
    // Blank text and text that is no number both become 0, since toInt reports a failure only
    // through an argument that is not passed here.
    return text.trimmed().toInt();
}

// The maroon block naming the item a group of actions arose from.
QString parentBlock(ActionNoticeRun& run, int row, const ParentKind& kind)
{
    const int id = number(run.cell(row, QStringLiteral("ReferenceID")));
    const int moduleNo = number(run.cell(row, QStringLiteral("ModuleNo")));
    const QString project = run.cell(row, QStringLiteral("Project"));
    QString block = QStringLiteral("<font color='maroon'><B>")
                    + mail::hardText(QLatin1String(kind.label) + run.cell(row, QStringLiteral("Reference")))
                    + QStringLiteral("</B><BR>");
    // An action without a project gets no line for it, rather than a label with nothing behind it.
    if (!project.isEmpty())
        block += mail::hardText(QStringLiteral("Job/Project: ") + project) + kBR;
    block += mail::hardText(QStringLiteral("Details: ") + run.parentDetail(moduleNo, id, QLatin1String(kind.detailsColumn)))
             + QStringLiteral("</font><BR><BR>");
    return block;
}

// "Raised On:" with the parent's lines and the action's details.
QString detailLines(ActionNoticeRun& run, int row, bool copy)
{
    const int moduleNo = number(run.cell(row, QStringLiteral("ModuleNo")));
    QString lines = QStringLiteral("Raised On:    ") + mail::htmlEscape(run.cell(row, QStringLiteral("DateRaised"))) + kBR;
    if (const ParentKind* kind = parentKind(moduleNo)) {
        const int id = number(run.cell(row, QStringLiteral("ReferenceID")));
        // A copy uses one label of 14 characters for all kinds, the length of the Raised On and
        // Details labels around it; a request takes the label of the parent's kind.
        const QString raisedByLabel = copy ? QStringLiteral("Raised By:    ") : QLatin1String(kind->raisedByLabel);
        lines += raisedByLabel + mail::htmlEscape(run.parentDetail(moduleNo, id, QLatin1String(kind->raisedByColumn))) + kBR;
        // Risks have no reference label, so ADIReference is not looked up for them.
        if (kind->referenceLabel)
            lines += QLatin1String(kind->referenceLabel)
                     + mail::htmlEscape(run.parentDetail(moduleNo, id, QStringLiteral("ADIReference"))) + kBR;
    }
    lines += QStringLiteral("Details:      ") + mail::htmlText(run.cell(row, QStringLiteral("ActionDescription")))
             + kBR + kBR;
    return lines;
}

// Takes a row of columns that is already padded. HTML would collapse the padding blanks into one,
// so the text goes through hardText as a whole.
QString blueLine(const QString& columns)
{
    return QStringLiteral("<B><font color='blue'>") + mail::hardText(columns) + QStringLiteral("</font></B><BR>");
}

const QString kClosing = kCrLf + QStringLiteral("<I>Your prompt response would be appreciated.</I>") + mail::kMonospaceEnd;

// The request's body; lists and marks the rows.
QString requestBody(ActionNoticeRun& run, const QList<int>& rows, const QString& name, QList<int>& listed)
{
    const bool review = run.review();
    QString body = mail::monospaceHead() + QStringLiteral("<font size=-1>The following ")
                   + (review ? QStringLiteral("Meeting") : QStringLiteral("Corrective"))
                   + QStringLiteral(" Actions have been assigned to ") + mail::htmlEscape(SwapNameOrder(name))
                   + QStringLiteral(".</font><BR><BR><BR>") + kCrLf;
    if (review)
        body += mail::hardText(mail::paddedField(QStringLiteral("Meeting ID"), 41)) + QStringLiteral("<B>")
                + mail::hardText(mail::paddedField(QStringLiteral("Action Title"), 51) + mail::paddedField(QStringLiteral("Priority"), 16)
                       + QStringLiteral("For Action By"))
                + QStringLiteral("</B><BR>");
    // Starting at -1 makes the first row differ from the last parent even when its ReferenceID and
    // ModuleNo cells are empty and read as 0, so the first group gets its heading too.
    int lastID = -1;
    int lastModule = -1;
    for (int row : rows) {
        // A row already told of in this run is not listed twice. SendActionsEmail has to unmark
        // its own rows before it builds the same message again.
        if (run.marked(row))
            continue;
        const QString priority = run.cell(row, QStringLiteral("PriorityLevel"));
        const QString byWhen = run.cell(row, QStringLiteral("ByWhen"));
        const QString title = run.cell(row, QStringLiteral("ActionTitle"));
        if (review) {
            // Cutting to one character less than the field leaves a blank between columns: a
            // reference of 60 characters is cut to 40 and padded to 41.
            body += blueLine(mail::paddedField(run.cell(row, QStringLiteral("Reference")).left(40), 41)
                             + mail::paddedField(title.left(50), 51) + mail::paddedField(priority, 16) + byWhen);
            body += QStringLiteral("Raised On: ") + mail::htmlEscape(run.cell(row, QStringLiteral("DateRaised"))) + kBR
                    + QStringLiteral("Details:   ") + mail::htmlText(run.cell(row, QStringLiteral("ActionDescription")))
                    + kBR + kBR;
        } else {
            const int id = number(run.cell(row, QStringLiteral("ReferenceID")));
            const int moduleNo = number(run.cell(row, QStringLiteral("ModuleNo")));
            // Grouping compares a row only with the one listed before it, so it relies on the grid
            // keeping a parent's actions together. Parents 5, 5, 7 give two headings, while 5, 7,
            // 5 give three. The module is compared too, because an improvement and a risk may
            // share the same ID.
            if (id != lastID || moduleNo != lastModule) {
                if (const ParentKind* kind = parentKind(moduleNo))
                    body += parentBlock(run, row, *kind);
                body += QStringLiteral("<B>")
                        + mail::hardText(mail::paddedField(QStringLiteral("Action Requested"), 51) + mail::paddedField(QStringLiteral("Priority"), 16)
                               + QStringLiteral("For Action By"))
                        + QStringLiteral("</B><BR>");
                lastID = id;
                lastModule = moduleNo;
            }
            body += blueLine(cutField(title, 51) + mail::paddedField(priority, 16) + byWhen);
            body += detailLines(run, row, false);
        }
        // The mark keeps the batch loop from starting another request for this row and makes it a
        // candidate for the copies. The row is also noted in the caller's list, so that exactly
        // these marks can be taken back.
        run.mark(row, true);
        listed << row;
    }
    return body + kClosing;
}

// The priority number of a row taking part in the copies, none for an empty
// priority.
std::optional<int> copyPriority(const ActionNoticeRun& run, int row)
{
    const QString text = run.cell(row, QStringLiteral("PriorityLevel"));
    // No priority is kept apart from priority 0: without one the row is in no copy, while a mapped
    // text that is no number becomes 0 and still reaches a threshold of 0.
    if (text.isEmpty())
        return std::nullopt;
    return MapPriority(text).toInt();
}

// The copy's body for one threshold: the marked rows of that priority or
// higher.
QString copyBody(ActionNoticeRun& run, const QList<int>& rows)
{
    // Unlike a request, a copy has an Assigned To column, as its rows may belong to several
    // people. It sets no marks, because the same row may appear in the copies of several
    // thresholds.
    QString body = mail::monospaceHead()
                   + QStringLiteral("<font size=-1>The following Corrective Actions have been sent to you for your "
                                    "information only.</font><BR><BR><BR>")
                   + kCrLf;
    int lastKey = 0;
    for (int row : rows) {
        const int id = number(run.cell(row, QStringLiteral("ReferenceID")));
        if (id != lastKey) {
            if (const ParentKind* kind = parentKind(number(run.cell(row, QStringLiteral("ModuleNo")))))
                body += parentBlock(run, row, *kind);
            body += mail::hardText(mail::paddedField(QStringLiteral("Action Requested"), 50) + mail::paddedField(QStringLiteral("Assigned To"), 20)
                         + mail::paddedField(QStringLiteral("Priority"), 16) + QStringLiteral("For Action By"))
                    + kBR;
            lastKey = id;
        }
        body += blueLine(cutField(run.cell(row, QStringLiteral("ActionTitle")), 50)
                         + mail::paddedField(run.cell(row, QStringLiteral("ByWho")), 20)
                         + mail::paddedField(run.cell(row, QStringLiteral("PriorityLevel")), 16)
                         + run.cell(row, QStringLiteral("ByWhen")));
        body += detailLines(run, row, true);
    }
    return body + mail::kMonospaceEnd;
}

struct CopyUser
{
    QString address;
    // -1 means that no alert level is stored, and SendActionAlerts passes over negative values. A
    // stored 0 is a real threshold that lets in priorities from 0 up.
    int threshold = -1;
};

// Every user with an address, by user name; nullopt after a failure box.
std::optional<QList<CopyUser>> copyUsers()
{
    QList<CopyUser> users;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT UserName, EmailContact, PriorityAlertLevel FROM tblZAV_UserAccess"
                               " ORDER BY lower(UserName), UserName"));
        for (; !rs.eof(); rs.moveNext()) {
            // This try covers a single user, so one unreadable address does not cost the others
            // their copies; moveNext still runs after the catch and after each continue.
            try {
                if (rs.isNull(QStringLiteral("EmailContact")))
                    continue;
                const QString address = DecipherText(rs.text(QStringLiteral("EmailContact")), gCipherKey);
                if (address.isEmpty())
                    continue;
                const QVariant threshold = rs.value(QStringLiteral("PriorityAlertLevel"));
                users.append({address, threshold.isNull() ? -1 : threshold.toInt()});
            } catch (const std::exception&) {
                // An address that cannot be read: this user is passed over.
            }
        }
    } catch (const std::exception& error) {
        ShowError(kActionsTitle, error);
        // The users read before the failure are dropped. The caller can tell this from an empty
        // list, which means that nobody has a usable address.
        return std::nullopt;
    }
    return users;
}

}  // namespace

// --- the run -----------------------------------------------------------------------

ActionNoticeRun::ActionNoticeRun(ui::GridModel& grid, bool review)
    : grid_(grid),
      review_(review),
      byWho_(grid.columnIndex(QStringLiteral("ByWho"))),
      byWhoEmail_(grid.columnIndex(QStringLiteral("ByWhoEmail"))),
      closed_(grid.columnIndex(QStringLiteral("Closed"))),
      marks_(grid)
{
    // Groups the open rows once, by name and address together, so one person entered with two
    // addresses counts as two assignees. Rows are appended in ascending order, which gives
    // openRowsOf its grid order. A row closed after this point stays in its group.
    for (int row = 0; row < rowCount(); ++row)
        if (!closed(row))
            open_[{byWho(row), byWhoEmail(row)}].append(row);
}

QString ActionNoticeRun::cell(int row, const QString& column) const
{
    return grid_.cell(row, column);
}

QString ActionNoticeRun::byWho(int row) const
{
    return grid_.cell(row, byWho_);
}

QString ActionNoticeRun::byWhoEmail(int row) const
{
    return grid_.cell(row, byWhoEmail_);
}

bool ActionNoticeRun::closed(int row) const
{
    return ui::GridModel::isCheckedText(grid_.cell(row, closed_));
}

QList<int> ActionNoticeRun::markedRows() const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row)
        if (marked(row))
            rows << row;
    return rows;
}

const QList<int>& ActionNoticeRun::openRowsOf(const QString& name, const QString& address) const
{
    // The empty list is static because the function returns a reference, which must outlive the
    // call.
    static const QList<int> none;
    const auto found = open_.constFind({name, address});
    return found == open_.cend() ? none : *found;
}

QString ActionNoticeRun::parentDetail(int moduleNo, int id, const QString& column)
{
    // The separators keep the numbers apart: module 1 with ID 12 gives "1|12|", module 11 with ID
    // 2 gives "11|2|".
    const QString key = QStringLiteral("%1|%2|%3").arg(moduleNo).arg(id).arg(column);
    const auto found = parents_.constFind(key);
    if (found != parents_.cend())
        return *found;
    const std::optional<ZavModule> module = ModuleFromNo(moduleNo);
    const QString value = module ? ActionParentDetail(*module, id, column) : QString();
    // Empty answers are stored as well, so an unknown module or a parent without the detail is not
    // asked for again in this run.
    parents_.insert(key, value);
    return value;
}

// --- the messages ------------------------------------------------------------------

int SendActionsEmail(ActionNoticeRun& run, const QString& name, const QString& address, int viewAnswer)
{
    // The reference stays good while the message is built and sent, since open_ is filled only in
    // the constructor.
    const QList<int>& rows = run.openRowsOf(name, address);
    QList<int> listed;
    // Passed on as a function so that a further try can build the message anew. requestBody skips
    // marked rows, so with the marks of the first try still set the second message would list no
    // actions.
    const auto build = [&] {
        // A second try lists the same rows again.
        for (int row : std::as_const(listed))
            run.mark(row, false);
        listed.clear();
        return noticeMessage(address,
                             run.review() ? QStringLiteral("Please respond to the following Review Actions")
                                          : QStringLiteral("Please respond to the following Corrective Actions"),
                             requestBody(run, rows, name, listed));
    };
    if (handOverRequest(build, viewAnswer, kActionsTitle))
        return 1;
    // Nothing went: no copy tells of these rows.
    for (int row : std::as_const(listed))
        run.mark(row, false);
    return -1;
}

int SendActionAlerts(ActionNoticeRun& run, int viewAnswer)
{
    ui::WaitCursor wait;
    const std::optional<QList<CopyUser>> users = copyUsers();
    // Without the user list no copy can be chosen; copyUsers has already shown the error.
    if (!users)
        return 0;
    const QList<int> marked = run.markedRows();
    struct Listed
    {
        int row;
        int priority;
    };
    // Priorities are worked out once here rather than for each user. Rows without one drop out.
    QList<Listed> candidates;
    for (int row : marked)
        if (const std::optional<int> priority = copyPriority(run, row))
            candidates.append({row, *priority});
    // The copy of a threshold is the same for every user who holds it.
    QMap<int, QString> bodies;
    QuietDelivery delivery(viewAnswer, kActionsTitle);
    for (const CopyUser& user : *users) {
        if (user.threshold < 0)
            continue;
        QList<int> rows;
        bool triggered = false;
        for (const Listed& c : std::as_const(candidates)) {
            // With threshold 2, rows of priority 1, 2 and 3 leave the last two for the copy.
            if (c.priority < user.threshold)
                continue;
            rows << c.row;
            // One row assigned to somebody else is enough to send the copy, which then lists the
            // user's own rows as well. A user to whom all the rows belong gets none, having had
            // them in his request.
            if (run.byWhoEmail(c.row) != user.address)
                triggered = true;
        }
        if (!triggered)
            continue;
        // The text can be shared because the rows depend only on the threshold and the fixed
        // candidates; the user's address decides only whether a copy goes.
        auto body = bodies.find(user.threshold);
        if (body == bodies.end())
            body = bodies.insert(user.threshold, copyBody(run, rows));
        const mail::Message message = noticeMessage(
            user.address,
            QStringLiteral("You are alerted to the following Corrective Action Requests (INFORMATION ONLY)"), *body);
        // A refused message ends the copies for the remaining users too.
        if (!delivery.hand(message))
            break;
    }
    delivery.finish();
    return delivery.delivered();
}

// Applies the same address and closed tests as SendActionBatch, without looking at marks, and
// stops at the first row that passes.
bool ActionNoticesPending(const ui::GridModel& grid)
{
    const int address = grid.columnIndex(QStringLiteral("ByWhoEmail"));
    const int closed = grid.columnIndex(QStringLiteral("Closed"));
    for (int row = 0; row < grid.rowCount(); ++row)
        if (!grid.cell(row, address).isEmpty() && !ui::GridModel::isCheckedText(grid.cell(row, closed)))
            return true;
    return false;
}

int SendActionBatch(ui::GridModel& grid, bool review, int viewAnswer, int* copiesWent)
{
    ActionNoticeRun run(grid, review);
    // Addresses are kept between semicolons so that only whole ones match: after "joann" the text
    // is ";joann;", in which ";ann;" is not found.
    QString done = QStringLiteral(";");
    int sent = 0;
    for (int row = 0; row < run.rowCount(); ++row) {
        const QString address = run.byWhoEmail(row);
        if (address.isEmpty() || run.closed(row) || run.marked(row))
            continue;
        // The review batch goes by address alone.
        if (review && done.contains(QLatin1Char(';') + address + QLatin1Char(';')))
            continue;
        // A request that does not go ends the loop, but the copies below still go out for the
        // requests sent before it.
        if (SendActionsEmail(run, run.byWho(row), address, viewAnswer) < 0)
            break;
        ++sent;
        // The alert takes the ID and priority of the row that started the request, not of the
        // other rows listed with it.
        AlertActionUsers(number(run.cell(row, QStringLiteral("ActionID"))),
                         MapPriority(run.cell(row, QStringLiteral("PriorityLevel"))).toInt(), 0, QStringLiteral("SET"));
        if (review)
            done += address + QLatin1Char(';');
    }
    // Must run before clearMarks, as the marks are its only record of what was requested.
    const int copies = SendActionAlerts(run, viewAnswer);
    if (copiesWent)
        *copiesWent = copies;
    run.clearMarks();
    return sent;
}

}  // namespace zav
