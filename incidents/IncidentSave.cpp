/*
 * Checks, writes and looks up single rows of the incident register for the details dialog. A save
 * takes the dialog's values and the row as the dialog read it. It works out which boxes changed
 * and whether their locks allow the change at the user's level, then writes the columns in one
 * transaction on the main connection. The list of writes used for that check and the writes
 * themselves are two separate pieces of code that must follow the same rules for dates, signs and
 * cleaning. The identifier is settled last, just before the row is updated. Notes can also be
 * stored alone, through the same log description that the full save uses.
 */
#include "incidents/IncidentSave.h"
#include "incidents/HSEDetailsRules.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/ReferenceSeries.h"
#include "core/RowAsRead.h"
#include "core/TextHelpers.h"
#include "core/TrackingLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/Prompt.h"

#include <optional>

namespace zav {

namespace {

const QString kTable = QStringLiteral("tblHSE_IncidentsHazardsRegister");
// Shared by both writers: UpdateAIHTracking hands it on whole, while SaveAIHItem takes only its
// text for a vanished row.
const TrackingColumn kAIHTrackingLog{"tblHSE_IncidentsHazardsRegister", "IHID", "IHTracking",
                                     "The accident/incident/hazard no longer exists."};
const ReferenceColumn kReferences{kTable, QStringLiteral("IHID"), QStringLiteral("IHReference"),
                                  QStringLiteral("IHReferencePrefix")};

// Used both when comparing with the row as read and when writing, so that a TAB in a box is judged
// in the form in which it is stored.
QString clean(const QString& text)
{
    return ReplaceTabs(text, QStringLiteral(" "));
}

void showSaveError(const QString& title, const std::exception& error)
{
    ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

}  // namespace

// No separator is put between the two parts, so gIncidentRecordsPath has to end with one.
QString AIHRecordsFolder(const QString& reference)
{
    return gIncidentRecordsPath + CleanFileName(reference, QStringLiteral("-"));
}

bool IsAIHReferenceFree(int id, const QString& reference)
{
    // Answered before the database is asked: several incidents may have no identifier, and an
    // empty one is no clash.
    if (reference.isEmpty())
        return true;
    try {
        db::Recordset rs;
        // An item not yet stored has no row of its own to leave out, so any row with the
        // identifier counts; a stored one must not clash with itself.
        if (id <= 0)
            rs.open(gMainConnection(), QStringLiteral("SELECT IHID FROM ") + kTable + QStringLiteral(" WHERE IHReference = ?"),
                    {reference});
        else
            rs.open(gMainConnection(),
                    QStringLiteral("SELECT IHID FROM ") + kTable + QStringLiteral(" WHERE IHID <> ? AND IHReference = ?"),
                    {id, reference});
        return rs.eof();
    } catch (const std::exception&) {
        // When the look-up fails nothing is known, and the answer is the cautious one: the
        // identifier counts as taken.
        return false;
    }
}

QVariantMap ReadAIHRow(int id)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM ") + kTable + QStringLiteral(" WHERE IHID = ?"), {id});
        // A missing row and a failed read give the same empty map, so a caller cannot tell them
        // apart from the result.
        return rs.eof() ? QVariantMap() : rs.rowValues();
    } catch (const std::exception&) {
        return {};
    }
}

// Every level raises an incident. A stored one changes as its dialog allows
// the stored level: a User neither on the pages it hides from him (Analysis
// and Results) nor where the status or the closing locks the boxes, an
// Officer not where they lock, an Administrator everywhere.
const LevelLimit kSaveAIHHiddenFields{"SaveAIHItem (the analysis or the results)", kLevelOfficer, Writes{"tblHSE_IncidentsHazardsRegister"}};
const LevelLimit kSaveAIHLockedFields{"SaveAIHItem (what its status or its closing locks)", kLevelAdministrator, Writes{"tblHSE_IncidentsHazardsRegister"}};
const OpenRoutine kOpenSaveAIHItem{"SaveAIHItem (a new item, or what a User's dialog leaves open)",
                                   "every level raises an incident", Writes{"tblHSE_IncidentsHazardsRegister"}};

namespace {

// The box of the dialog that shows each column the save writes, with the
// value the save writes there.
QList<std::pair<QString, QVariant>> aihWrites(const AIHValues& v, const RowAsRead& read)
{
    // Without a date the save leaves the column alone, so the stored value is handed back here and
    // the box does not count as changed.
    const auto keptOr = [&read](const char* column, const QDate& day) {
        return ui::isNoDate(day) ? read.value(QLatin1String(column)) : QVariant(day);
    };
    // The dialog shows today where no date is stored: written there, that is
    // no change the user made.
    const auto shown = [&read](const char* column, const QDate& day) {
        const QVariant stored = read.value(QLatin1String(column));
        return stored.isNull() ? stored : QVariant(day);
    };
    // Must follow the branches in SaveAIHItem: unticked gives Null, ticked with a date gives that
    // date, ticked without one gives the stored date.
    const QVariant notified = !v.notifiable ? QVariant() : keptOr("DateNotified", v.notifiedOn);
    // Same pattern as for the notification: any status but closed empties the date, so reopening
    // an incident counts as a change of dtpClosedOn.
    const QVariant closed = v.statusID != kIHClosedStatusID ? QVariant() : keptOr("DateClosed", v.closedOn);
    // Each key is "box|column": the box is what the lock lists name, the column is where the value
    // goes. A column added to SaveAIHItem needs its pair here, or a change to it passes the lock
    // check unseen.
    return {{QStringLiteral("dtpOccurredOn|DateOccurred"), shown("DateOccurred", v.occurredOn)},
            {QStringLiteral("dtpReportedOn|DateReported"), shown("DateReported", v.reportedOn)},
            {QStringLiteral("txtReportedBy|ReportedBy"), clean(v.reportedBy)},
            {QStringLiteral("sscboADIList|fADIID"), v.adiID},
            {QStringLiteral("dtpRecordedOn|DateRecorded"), shown("DateRecorded", v.recordedOn)},
            {QStringLiteral("txtRecordedBy|RecordedBy"), clean(v.recordedBy)},
            {QStringLiteral("dtpTargetClose|TargetCloseOut"), keptOr("TargetCloseOut", v.targetClose)},
            {QStringLiteral("txtDetails|Details"), clean(v.details)},
            {QStringLiteral("sscboLocation|fLocationID"), v.locationID},
            {QStringLiteral("sscboDepartment|fDepartmentID"), v.departmentID},
            {QStringLiteral("sscboJobList|fProjectID"), v.projectID},
            {QStringLiteral("sscboSeverity|fIHSeverityID"), v.severityID},
            {QStringLiteral("chkNotifiable|IsNotifiable"), v.notifiable},
            {QStringLiteral("dtpNotifiedOn|DateNotified"), notified},
            {QStringLiteral("sscboZAVSystem|fSystemID"), v.systemID},
            {QStringLiteral("sscboType|fIHTypeID"), v.typeID},
            {QStringLiteral("cboRiskLevel|RiskLevel"), MapRiskLevel(0, v.riskLevel).toInt()},
            {QStringLiteral("sscboClassification1|fClassification1ID"), v.classification1ID},
            {QStringLiteral("sscboClassification2|fClassification2ID"), v.classification2ID},
            {QStringLiteral("sscboClassification3|fClassification3ID"), v.classification3ID},
            {QStringLiteral("sscboZAVDocument|fQADocID"), gUseNRVDocInfo ? -v.qaDocID : v.qaDocID},
            {QStringLiteral("sscboStatus|fIHStatusID"), v.statusID},
            {QStringLiteral("txtCorrectiveAction|CorrectiveAction"), clean(v.correctiveAction)},
            {QStringLiteral("txtPreventiveAction|PreventiveAction"), clean(v.preventiveAction)},
            {QStringLiteral("txtRootCause|RootCause"), clean(v.rootCause)},
            {QStringLiteral("txtCloseoutReport|CloseoutReport"), clean(v.closeoutReport)},
            {QStringLiteral("txtTracking|IHTracking"), clean(v.tracking)},
            {QStringLiteral("dtpClosedOn|DateClosed"), closed},
            {QStringLiteral("txtReference|IHReference"), v.reference.trimmed()}};
}

// Whether the stored level may make the changes the save would write over
// the row as read; refused, a box says who may.
Permit aihChangeAllowed(const AIHValues& v, const RowAsRead& read)
{
    if (read.row.isEmpty())
        return kOpenSaveAIHItem.open();
    // What the dialog locks for a User or an Officer: by the status as read,
    // and by the status chosen (whose locks the dialog puts on as it is
    // chosen; a status without locks of its own leaves them as they were).
    const QList<ui::InputLockEntry> asRead = AIHControlLocks(read.value(QStringLiteral("fIHStatusID")).toInt());
    QList<ui::InputLockEntry> chosen = AIHControlLocks(v.statusID);
    if (chosen.isEmpty())
        chosen = asRead;
    // Judged by the closing date as read, not by the one in the dialog, so a save that closes the
    // incident is not stopped by the locks its own closing brings. Invalid, Null and empty text
    // all mean not closed.
    const QVariant closedOn = read.value(QStringLiteral("DateClosed"));
    const QList<ui::InputLockEntry> closing = closedOn.isValid() && !closedOn.isNull() && !closedOn.toString().isEmpty()
                                                  ? AIHClosedItemLocks(true)
                                                  : QList<ui::InputLockEntry>();
    // The last entry for a box is the lock it is left with.
    const auto lockedBy = [](const QList<ui::InputLockEntry>& locks, const QString& box) {
        // A box without an entry is open. Entries run in order and Unchanged ones are skipped:
        // Locked followed by Unchanged stays locked, while Locked followed by a state other than
        // Off, Locked or Unchanged ends open.
        bool locked = false;
        for (const ui::InputLockEntry& lock : locks)
            if (lock.control == box && lock.state != ui::InputLock::Unchanged)
                locked = lock.state == ui::InputLock::Off || lock.state == ui::InputLock::Locked;
        return locked;
    };
    // These names are compared with the part before "|" in aihWrites, so a box renamed there must
    // be renamed here too.
    static const QStringList hiddenFromUser{
        QStringLiteral("sscboClassification1"), QStringLiteral("sscboClassification2"),
        QStringLiteral("sscboClassification3"), QStringLiteral("sscboZAVDocument"), QStringLiteral("cboRiskLevel"),
        QStringLiteral("txtRootCause"),         QStringLiteral("txtCloseoutReport"), QStringLiteral("dtpClosedOn")};
    bool hidden = false;
    bool locked = false;
    // Only changed boxes count; a locked box that still shows its stored value stops nobody.
    for (const QString& box : ChangedBoxesAsRead(read, aihWrites(v, read))) {
        // The status itself is chosen in the box as the status as read left it.
        locked = locked || lockedBy(closing, box)
                 || (lockedBy(asRead, box) && (box == QLatin1String("sscboStatus") || lockedBy(chosen, box)));
        hidden = hidden || hiddenFromUser.contains(box);
    }
    const QString title = QStringLiteral("ZAV - Save Accident/Incident/Hazard");
    // Tested before the hidden boxes because it asks for the higher level: with changes of both
    // kinds, an Officer must be refused although the hidden boxes alone would let him through.
    if (locked)
        return kSaveAIHLockedFields.open(title);
    return hidden ? kSaveAIHHiddenFields.open(title) : kOpenSaveAIHItem.open();
}

}  // namespace

int SaveAIHItem(int id, const AIHValues& v, AIHRowRead& read)
{
    // Kept for the catch block, since the save works on the caller's own object.
    const AIHRowRead before = read;
    try {
        // A stored item's rules are checked before anything is read; a new
        // one's user row rides with the save's own read.
        const bool checked = !read.row.isEmpty();
        // Declared outside the tests, so that the permit lives until the try block is left,
        // whichever of the two checks fills it.
        Permit permit;
        if (checked && !(permit = aihChangeAllowed(v, read)))
            return 0;
        QString reference = v.reference.trimmed();
        const bool adding = id < 1;
        db::Connection& conn = gMainConnection();
        // Every return before the commit, and every exception, leaves the register as it was.
        db::Transaction transaction(conn);
        // The row is held only when the notes box adds lines to the log as read; a new item has no
        // earlier log to protect.
        const bool tracked = !adding && !AddedLogLines(read.value(QStringLiteral("IHTracking")).toString(),
                                                       clean(v.tracking)).isEmpty();
        std::optional<StoredLevelAlong> user;
        // Has to exist before RowSave does its read, because the user's level comes along with
        // that read; it can be tested only afterwards.
        if (!checked)
            user.emplace(conn);
        RowSave save(conn, kTable, QStringLiteral("IHID"), id, read, kAIHTrackingLog.goneText(),
                     tracked ? RowHold::Held : RowHold::Free);
        if (!checked && !(permit = kOpenSaveAIHItem.open(*user)))
            return 0;
        db::Recordset& rs = save.rs();
        // An empty box over a Null is nothing typed: the column stays as it is.
        const auto setText = [&](const char* column, const QString& value) {
            save.setText(QLatin1String(column), value);
        };

        rs.setValue(QStringLiteral("DateOccurred"), v.occurredOn);
        rs.setValue(QStringLiteral("DateReported"), v.reportedOn);
        setText("ReportedBy", clean(v.reportedBy));
        rs.setValue(QStringLiteral("fADIID"), v.adiID);
        // Emptied on each save; the link itself is the id written just above.
        rs.setValue(QStringLiteral("ADIReference"), QString());
        rs.setValue(QStringLiteral("DateRecorded"), v.recordedOn);
        setText("RecordedBy", clean(v.recordedBy));
        if (!ui::isNoDate(v.targetClose))
            rs.setValue(QStringLiteral("TargetCloseOut"), v.targetClose);
        setText("Details", clean(v.details));
        rs.setValue(QStringLiteral("fLocationID"), v.locationID);
        rs.setValue(QStringLiteral("fDepartmentID"), v.departmentID);
        rs.setValue(QStringLiteral("fProjectID"), v.projectID);
        rs.setValue(QStringLiteral("fIHSeverityID"), v.severityID);
        rs.setValue(QStringLiteral("IsNotifiable"), v.notifiable ? 1 : 0);
        // Unticking clears the date, while ticking without a date keeps the stored one. Change
        // aihWrites along with this.
        if (!v.notifiable)
            rs.setValue(QStringLiteral("DateNotified"), QVariant());
        else if (!ui::isNoDate(v.notifiedOn))
            rs.setValue(QStringLiteral("DateNotified"), v.notifiedOn);
        rs.setValue(QStringLiteral("fSystemID"), v.systemID);
        rs.setValue(QStringLiteral("fIHTypeID"), v.typeID);
        rs.setValue(QStringLiteral("RiskLevel"), MapRiskLevel(0, v.riskLevel).toInt());
        rs.setValue(QStringLiteral("fClassification1ID"), v.classification1ID);
        rs.setValue(QStringLiteral("fClassification2ID"), v.classification2ID);
        rs.setValue(QStringLiteral("fClassification3ID"), v.classification3ID);
        // With gUseNRVDocInfo set, document 12 is stored as -12, and 0 stays 0. The check in
        // aihWrites negates in the same way, so an untouched document is not taken for a change.
        rs.setValue(QStringLiteral("fQADocID"), gUseNRVDocInfo ? -v.qaDocID : v.qaDocID);
        rs.setValue(QStringLiteral("fIHStatusID"), v.statusID);
        setText("CorrectiveAction", clean(v.correctiveAction));
        setText("PreventiveAction", clean(v.preventiveAction));
        setText("RootCause", clean(v.rootCause));
        setText("CloseoutReport", clean(v.closeoutReport));
        // Goes through the log rather than setText, so that lines are added to the stored notes
        // instead of replacing them.
        save.appendToLog(QStringLiteral("IHTracking"), clean(v.tracking));
        // Leaving the closed status drops the closing date; closed without a date in the box, the
        // column is not touched.
        if (v.statusID != kIHClosedStatusID)
            rs.setValue(QStringLiteral("DateClosed"), QVariant());
        else if (!ui::isNoDate(v.closedOn))
            rs.setValue(QStringLiteral("DateClosed"), v.closedOn);

        // A stored item with an unchanged identifier skips the look-up and the hold: " A-12 " in
        // the box over a stored "A-12" is equal once trimmed. Only a new item passes the function
        // that draws the next number.
        if (save.adding() || save.asRead(QStringLiteral("IHReference")).toString() != reference) {
            // Taken last, so that the series is held for little time.
            const std::optional<QString> next = ReferenceToStore(
                conn, kReferences, v.occurredOn, id, reference,
                adding ? std::function([&v] { return GetNextIHReference(v.occurredOn); }) : nullptr,
                QStringLiteral("ZAV - Get Next IH Reference"));
            if (!next) {
                // The pending edit is dropped before leaving; the look-up has already shown its
                // own box, so none is added here.
                rs.cancelUpdate();
                return 0;
            }
            reference = *next;
        }
        rs.setValue(QStringLiteral("IHReference"), reference);
        save.update();
        // Read back from the recordset because a new row's key is not in `id`. It comes before the
        // commit, so a failure here still undoes the whole save.
        const int stored = rs.value(QStringLiteral("IHID")).toInt();
        transaction.commit();
        return stored;
    } catch (const std::exception& error) {
        // Undone with the transaction: the row stays as the dialog read it.
        if (!read.changedMeanwhile)
            read = before;
        showSaveError(QStringLiteral("ZAV - Save Accident/Incident/Hazard"), error);
    }
    return 0;
}


bool UpdateAIHTracking(int id, const QString& tracking, AIHRowRead& read)
{
    // The text is passed on as typed, without clean(); any tidying of it is left to
    // SaveTrackingLog.
    return SaveTrackingLog(kAIHTrackingLog, id, tracking, read);
}

}  // namespace zav
