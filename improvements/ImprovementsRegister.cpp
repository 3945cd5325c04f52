/*
 * Reads and writes single improvement requests in tblZAV_ImprovementsRegister, and decides which
 * user level may make each change. GetSIRDetails fills a record and, on demand, a snapshot of the
 * row as read; SaveImprovementRequestRow takes that snapshot back, works out which dialog boxes
 * differ from it and asks for the permit those changes need before it writes. The save queues its
 * status and level queries ahead of its own row read, so the order of those calls matters.
 * References and tracking notes go through the shared core code, driven by two constants that
 * describe where this table keeps them. Errors are shown in a box here, and callers see only a
 * result of 0 or an unfilled record.
 */
#include "improvements/ImprovementsRegister.h"
#include "improvements/SIRDetailsRules.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RowAsRead.h"
#include "core/ReferenceSeries.h"
#include "core/RowFields.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/TrackingLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"

#include <optional>

namespace zav {

// None of the functions below reads or sets this; a save hands the stored id back as its result
// instead.
int gCurrentSIRID = 0;

namespace {

// Several users may take the same generated reference at once; the writer
// takes the next one this many times before it gives up.

QString clean(const QString& text)
{
    // The save and the comparison in sirWrites both go through this, so a tab replaced on the way
    // to the table is compared in the same form in which it is written.
    return ReplaceTabs(text, QStringLiteral(" "));
}

// A stored date as short-date text, "" for none or a value that is no date.
QString shortDateOf(const QVariant& value)
{
    // The validity test comes first so that a null or malformed value gives "", which
    // GetSIRDetails takes as "leave the field alone".
    const QString iso = value.toString();
    return sys::dateFromIso(iso).isValid() ? sys::toShortDate(iso) : QString();
}

void showSaveError(const QString& title, const std::exception& error)
{
    ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

}  // namespace

// The text starts with a space, so it can follow a column list directly, and the caller adds its
// own WHERE. Status is an INNER JOIN: a request whose fSIRStatusID matches no status row drops out
// of the result. The other tables are LEFT JOINs, so a request without a scope, location or
// project still appears, with nulls in those columns.
QString SIRJoinedFrom(bool withAuditAndDocument)
{
    QString from = QStringLiteral(
        " FROM tblZAV_ImprovementsRegister"
        " INNER JOIN tblZAV_ImprovementsStatus"
        " ON tblZAV_ImprovementsRegister.fSIRStatusID = tblZAV_ImprovementsStatus.SIRStatusID"
        " LEFT JOIN tblZAV_ImprovementsClassification"
        " ON tblZAV_ImprovementsRegister.fClassificationID = tblZAV_ImprovementsClassification.ClassificationID"
        " LEFT JOIN tblZAV_ImprovementsScope ON tblZAV_ImprovementsRegister.fScopeID = tblZAV_ImprovementsScope.ScopeID"
        " LEFT JOIN tblZAV_OfficeLocations ON tblZAV_ImprovementsRegister.fLocationID = tblZAV_OfficeLocations.LocationID"
        " LEFT JOIN tblZAV_OfficeDepartments"
        " ON tblZAV_ImprovementsRegister.fDepartmentID = tblZAV_OfficeDepartments.DepartmentID"
        " LEFT JOIN tblZAV_Jobs ON tblZAV_ImprovementsRegister.fProjectID = tblZAV_Jobs.ProjectID"
        " LEFT JOIN tblZAV_Systems ON tblZAV_ImprovementsRegister.fSystemID = tblZAV_Systems.SystemID"
        " LEFT JOIN tblZAV_ImprovementsType ON tblZAV_ImprovementsRegister.fSIRTypeID = tblZAV_ImprovementsType.SIRTypeID");
    if (withAuditAndDocument)
        from += QStringLiteral(
            " LEFT JOIN tblADI_Register ON tblZAV_ImprovementsRegister.fADIID = tblADI_Register.ADIID"
            " LEFT JOIN tblZAV_DocInfoRegister"
            " ON tblZAV_ImprovementsRegister.fQADocID = tblZAV_DocInfoRegister.CatalogueID");
    return from;
}

// The record and the snapshot are reset before the query, so nothing of a previously shown request
// survives. When no row matches, the record holds its defaults plus the id asked for, and the
// snapshot stays empty.
void GetSIRDetails(int id, SIRRecord& record, RowAsRead* read)
{
    record = SIRRecord();
    record.SIRID = id;
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT tblZAV_ImprovementsRegister.*, tblZAV_ImprovementsScope.ScopeName,"
                               " tblZAV_ImprovementsType.SIRType, tblZAV_ImprovementsClassification.ClassificationName,"
                               " tblZAV_Systems.SystemName, tblZAV_OfficeLocations.Location,"
                               " tblZAV_OfficeDepartments.DepartmentName, tblZAV_Jobs.ProjectNumber,"
                               " tblZAV_ImprovementsStatus.SIRStatus")
                    + SIRJoinedFrom(false) + QStringLiteral(" WHERE tblZAV_ImprovementsRegister.SIRID = ?"),
                {id});
        if (rs.eof())
            return;
        // SaveImprovementRequestRow later compares the dialog's values with this snapshot, so it
        // is taken from the same recordset that fills the record: what the user sees and what is
        // compared come from one read.
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblZAV_ImprovementsRegister"));
        const RowFields row(rs);
        // Writes the field only for a usable date; otherwise the default that SIRRecord gave it
        // stays.
        const auto date = [&rs](const char* name, QString& field) {
            const QString shown = shortDateOf(rs.value(QLatin1String(name)));
            if (!shown.isEmpty())
                field = shown;
        };
        record.SIRID = rs.value(QStringLiteral("SIRID")).toInt();
        row.text("SIRReference", record.SIRReference);
        date("DateRaised", record.DateRaised);
        row.number("fADIID", record.ADIID);
        row.text("SIRInitiator", record.SIRInitiator);
        row.text("SIRDetails", record.SIRDetails);
        row.text("ScopeName", record.ScopeName);
        row.text("SIRType", record.SIRType);
        row.text("ClassificationName", record.ClassificationName);
        row.number("fQADocID", record.QADocID);
        row.text("SystemName", record.SystemName);
        row.text("Location", record.Location);
        row.text("DepartmentName", record.DepartmentName);
        row.text("ProjectNumber", record.ProjectNumber);
        row.number("fIssuedBy", record.IssuedByID);
        date("IssuedDate", record.IssuedDate);
        row.text("IssuedTo", record.IssuedTo);
        row.text("IssuedToPosition", record.IssuedToPosition);
        row.text("IssuedCompany", record.IssuedCompany);
        row.text("IssuedEmailContact", record.IssuedEmailContact);
        date("ResponseDue", record.ResponseDue);
        row.text("SIRStatus", record.SIRStatus);
        row.text("SIRTracking", record.SIRTracking);
        row.text("CorrectiveAction", record.CorrectiveAction);
        row.text("PreventiveAction", record.PreventiveAction);
        row.text("CloseoutEvidence", record.CloseoutEvidence);
        row.text("RootCause", record.RootCause);
        // A null level keeps the record's default instead of being mapped as 0. This is the
        // reverse of the save, which turns the level's text into a number through the same
        // MapRiskLevel.
        if (!rs.isNull(QStringLiteral("RiskLevel")))
            record.RiskLevel = MapRiskLevel(0, std::nullopt, rs.value(QStringLiteral("RiskLevel")).toInt());
    } catch (const std::exception& error) {
        // The error ends here and the caller gets no failure result; fields filled before it keep
        // their values.
        ShowError(QStringLiteral("ZAV - Get SIR Details"), error);
    }
}

namespace {

// Names the row and its log column once for both writers: the full save takes the table, key and
// "gone" text from here, and UpdateSIRTracking passes it on whole.
const TrackingColumn kSIRTrackingLog{"tblZAV_ImprovementsRegister", "SIRID", "SIRTracking",
                                     "The improvement request no longer exists."};

// Generating a reference, testing whether one is free and storing one all use this description, so
// the three look at the same column.
const ReferenceColumn kReferences{QStringLiteral("tblZAV_ImprovementsRegister"), QStringLiteral("SIRID"),
                                  QStringLiteral("SIRReference"), QStringLiteral("SIRReferencePrefix")};

}  // namespace

SIRSeries ExpandSIRPrefix(const QString& prefix, const QDate& raised)
{
    return ExpandReferencePrefix(prefix, raised);
}

QString NextSIRReference(const SIRSeries& series, const QStringList& references)
{
    return NextReferenceInSeries(series, references);
}

// The save also hands this to ReferenceToStore as the generator, when a new request arrives with
// its reference left blank.
std::optional<QString> GetNextIRReference(const QDate& raised)
{
    return GetNextReference(kReferences, raised, QStringLiteral("ZAV - Get Next IR Reference"));
}

bool IsSIRReferenceFree(int id, const QString& reference)
{
    return IsReferenceFree(kReferences, id, reference);
}

// Every level raises a request. A stored one changes as its dialog allows
// the stored level: a User answers it (the department, the raised date and
// the corrective and preventive actions), an Officer changes what its
// status leaves open, an Administrator everything.
const LevelLimit kSaveSIRBeyondAnswer{"SaveImprovementRequestRow (beyond a User's answer)", kLevelOfficer, Writes{"tblZAV_ImprovementsRegister"}};
// sirChangeAllowed tests this limit before the Officer's one, so a change that is both locked and
// beyond an answer asks for an Administrator.
const LevelLimit kSaveSIRLockedFields{"SaveImprovementRequestRow (what its status locks)", kLevelAdministrator, Writes{"tblZAV_ImprovementsRegister"}};
const OpenRoutine kOpenSaveImprovementRequestRow{"SaveImprovementRequestRow (a new request, or a User's answer)",
                                                 "every level raises a request and answers it", Writes{"tblZAV_ImprovementsRegister"}};

namespace {

// The box of the dialog that shows each column the save writes, with the
// value the save writes there.
QList<std::pair<QString, QVariant>> sirWrites(const SIRValues& v, const RowAsRead& read)
{
    // Without an addressee the position is written empty too, whatever its box holds. Company and
    // e-mail do not depend on it.
    const bool issued = !v.issuedTo.isEmpty();
    // The dialog shows a date it works out where none is stored: written
    // there, that is no change the user made.
    const auto issueDate = [&](const char* column, const QDate& day) {
        // Example: IssuedDate is null and the dialog shows 5 March. This returns null, so no
        // change is counted, although the save does write 5 March once the status is past
        // kSIRRaised. With 1 March stored, 5 March is returned and counts as a change.
        const QVariant stored = read.value(QLatin1String(column));
        return v.statusName == kSIRRaised || stored.isNull() ? stored : QVariant(day);
    };
    // Each key is "box|column"; sirChangeAllowed matches the box part against the locks and the
    // answer list. The values must be formed just as SaveImprovementRequestRow forms them, or an
    // untouched box would count as changed. Only columns listed here are compared, so a new box
    // that the save writes needs an entry as well.
    return {{QStringLiteral("dtpRaisedOn|DateRaised"), v.raisedOn},
            {QStringLiteral("txtRaisedBy|SIRInitiator"), clean(v.raisedBy)},
            {QStringLiteral("txtDetails|SIRDetails"), clean(v.details)},
            {QStringLiteral("sscboADIList|fADIID"), v.adiID},
            {QStringLiteral("sscboScope|fScopeID"), v.scopeID},
            {QStringLiteral("sscboType|fSIRTypeID"), v.typeID},
            {QStringLiteral("cboRiskLevel|RiskLevel"), MapRiskLevel(0, v.riskLevel).toInt()},
            {QStringLiteral("sscboLocation|fLocationID"), v.locationID},
            {QStringLiteral("sscboDepartment|fDepartmentID"), v.departmentID},
            {QStringLiteral("sscboJobList|fProjectID"), v.projectID},
            {QStringLiteral("sscboZAVDocument|fQADocID"), gUseNRVDocInfo ? -v.qaDocID : v.qaDocID},
            {QStringLiteral("sscboZAVSystem|fSystemID"), v.systemID},
            {QStringLiteral("sscboClassification|fClassificationID"), v.classificationID},
            {QStringLiteral("txtIssuedTo|IssuedTo"), issued ? v.issuedTo : QString()},
            {QStringLiteral("txtPosition|IssuedToPosition"), issued ? clean(v.position) : QString()},
            {QStringLiteral("txtIssuedCompany|IssuedCompany"), v.company.trimmed()},
            {QStringLiteral("txtEmailContact|IssuedEmailContact"), v.emailContact.trimmed()},
            {QStringLiteral("sscboStatus|fSIRStatusID"), v.statusID},
            {QStringLiteral("dtpIssuedOn|IssuedDate"), issueDate("IssuedDate", v.issuedOn)},
            {QStringLiteral("dtpRespondBy|ResponseDue"), issueDate("ResponseDue", v.respondBy)},
            {QStringLiteral("txtCorrectiveAction|CorrectiveAction"), clean(v.correctiveAction)},
            {QStringLiteral("txtPreventiveAction|PreventiveAction"), clean(v.preventiveAction)},
            {QStringLiteral("txtRootCause|RootCause"), clean(v.rootCause)},
            {QStringLiteral("txtCloseoutEvidence|CloseoutEvidence"), clean(v.closeoutEvidence)},
            {QStringLiteral("txtTracking|SIRTracking"), clean(v.tracking)},
            // Closing is a status change.
            {QStringLiteral("sscboStatus|ClosedDate"),
             v.closedOn.isValid() ? QVariant(v.closedOn) : read.value(QStringLiteral("ClosedDate"))},
            {QStringLiteral("txtReference|SIRReference"), v.reference.trimmed()}};
}

// The status names of the status as read and of the status chosen, looked
// up once, along with the save's own read of the row.
std::shared_ptr<const db::RowStore> statusNamesAlong(db::Connection& conn, const SIRValues& v, const RowAsRead& read)
{
    // When the status is unchanged both placeholders hold the same id, and the one row found
    // serves both lookups in sirChangeAllowed.
    return conn.selectAlongWithNext(
        QStringLiteral("SELECT SIRStatusID, SIRStatus FROM tblZAV_ImprovementsStatus WHERE SIRStatusID IN (?, ?)"),
        {read.value(QStringLiteral("fSIRStatusID")).toInt(), v.statusID});
}

// Whether the stored level may make the changes the save would write over
// the row as read; refused, a box says who may.
Permit sirChangeAllowed(const SIRValues& v, const RowAsRead& read, const db::RowStore& statuses,
                        const StoredLevelAlong& level)
{
    // With no row as read there are no stored values to compare with, as for a new request, and
    // the level limits below do not apply.
    if (read.row.isEmpty())
        return kOpenSaveImprovementRequestRow.open(level);
    // A User's dialog leaves him these, and his notes; the rest it hides or
    // locks.
    QStringList answer{QStringLiteral("sscboDepartment"), QStringLiteral("dtpRaisedOn"),
                       QStringLiteral("txtCorrectiveAction"), QStringLiteral("txtPreventiveAction"),
                       QStringLiteral("txtTracking")};
    // The status locks by the status as read and by the status chosen
    // (whose locks the dialog puts on as it is chosen).
    const auto statusName = [&statuses](const QVariant& statusID) {
        // Looks the name up by id, so the rows may come back in either order; an id that was not
        // found gives an empty name.
        for (qsizetype r = 0; r < statuses.rowCount(); ++r)
            if (statuses.value(r, 0).toInt() == statusID.toInt())
                return statuses.value(r, 1).toString();
        return QString();
    };
    const QString statusAsRead = statusName(read.value(QStringLiteral("fSIRStatusID")));
    const QString statusChosen = statusName(v.statusID);
    const QList<SIRControlLock> asRead = SIRControlLocks(statusAsRead);
    const QList<SIRControlLock> chosen = SIRControlLocks(statusChosen);
    // A response saved into an issued request is stored as received.
    if (IsSIRIssueStatus(statusAsRead) && statusChosen == kSIRResponseReceived
        && (ChangesFieldAsRead(read, QStringLiteral("CorrectiveAction"), clean(v.correctiveAction))
            || ChangesFieldAsRead(read, QStringLiteral("PreventiveAction"), clean(v.preventiveAction))))
        answer << QStringLiteral("sscboStatus");
    // Off and Locked both count as closed to the user. The first entry for a box decides, and a
    // box without an entry is open.
    const auto lockedBy = [](const QList<SIRControlLock>& locks, const QString& box) {
        for (const SIRControlLock& lock : locks)
            if (lock.control == box)
                return lock.state == SIRLock::Off || lock.state == SIRLock::Locked;
        return false;
    };
    bool beyondAnswer = false;
    bool locked = false;
    // One changed box is enough to raise the level needed. A box other than the status counts as
    // locked only if both statuses lock it: one that the chosen status opens may be filled in the
    // same save. For sscboStatus only the status as read counts, so choosing a status that locks
    // the status box is not itself a locked change. Example: a change to txtDetails alone is
    // beyond an answer and needs an Officer, or an Administrator if both statuses lock that box.
    for (const QString& box : ChangedBoxesAsRead(read, sirWrites(v, read))) {
        beyondAnswer = beyondAnswer || !answer.contains(box);
        // The status itself is chosen in the box as the status as read left it.
        locked = locked || (lockedBy(asRead, box) && (box == QLatin1String("sscboStatus") || lockedBy(chosen, box)));
    }
    const QString title = QStringLiteral("ZAV - Save Improvement Request");
    // The stricter limit goes first; asked second, it would never be reached for a locked box that
    // is also outside the answer list.
    if (locked)
        return kSaveSIRLockedFields.open(title, level);
    return beyondAnswer ? kSaveSIRBeyondAnswer.open(title, level) : kOpenSaveImprovementRequestRow.open(level);
}

}  // namespace

// Returns the id of the stored row, or 0 when the level is refused, no reference could be had or
// an error was shown. An id below 1 always runs in a transaction; a positive id changes the row
// that the snapshot in read describes.
int SaveImprovementRequestRow(int id, const SIRValues& v, int userID, RowAsRead& read)
{
    const QString title = QStringLiteral("ZAV - Save Improvement Request");
    // RowSave receives read by reference, so a copy is kept for the error path. It is put back
    // there unless changedMeanwhile is set, in which case read keeps its new state for the caller.
    const RowAsRead before = read;
    try {
        db::Connection& conn = gMainConnection();
        QString reference = v.reference.trimmed();
        // Only a new request gets a generated reference; clearing the box of a stored one does not
        // ask for a new number.
        const bool generated = id == 0 && reference.isEmpty();
        // A reference taken is held until the row holds it: a new request,
        // or one whose reference changes, is stored in one transaction.
        // So is one that adds tracking notes: the log as stored now is held
        // until the new lines stand in front of it.
        const bool tracked =
            id > 0 && !AddedLogLines(read.value(QStringLiteral("SIRTracking")).toString(), clean(v.tracking)).isEmpty();
        // Declared before save, so that save is destroyed first on every way out, and the
        // transaction after it.
        std::optional<db::Transaction> transaction;
        if (id < 1 || tracked || read.value(QStringLiteral("SIRReference")).toString() != reference)
            transaction.emplace(conn);
        // The checks ride on the save's own read of the row: the statuses
        // and the stored level come back with it, before anything is
        // written.
        const bool checked = id > 0 && !read.row.isEmpty();
        // Without a snapshot the permit needs no status names, so an empty store stands in and no
        // query is sent.
        const std::shared_ptr<const db::RowStore> statuses =
            checked ? statusNamesAlong(conn, v, read) : std::make_shared<db::RowStore>();
        // Has to be created before save: its answer arrives with the row read that RowSave makes,
        // and the permit below needs it.
        const StoredLevelAlong level(conn);
        RowSave save(conn, kSIRTrackingLog.table(), kSIRTrackingLog.keyColumn(), id, read, kSIRTrackingLog.goneText(),
                     tracked ? RowHold::Held : RowHold::Free);
        // Stands after the row read, which brings the statuses and the level, and before the first
        // setValue, so a refusal leaves the row unwritten.
        const Permit permit = sirChangeAllowed(v, read, *statuses, level);
        if (!permit)
            return 0;
        db::Recordset& rs = save.rs();
        const QString previousIssuedTo = save.asRead(QStringLiteral("IssuedTo")).toString();

        rs.setValue(QStringLiteral("DateRaised"), v.raisedOn);
        save.setText(QStringLiteral("SIRInitiator"), clean(v.raisedBy));
        save.setText(QStringLiteral("SIRDetails"), clean(v.details));
        rs.setValue(QStringLiteral("fADIID"), v.adiID);
        rs.setValue(QStringLiteral("ADIReference"), QString());
        rs.setValue(QStringLiteral("fScopeID"), v.scopeID);
        rs.setValue(QStringLiteral("fSIRTypeID"), v.typeID);
        rs.setValue(QStringLiteral("RiskLevel"), MapRiskLevel(0, v.riskLevel).toInt());
        rs.setValue(QStringLiteral("fLocationID"), v.locationID);
        rs.setValue(QStringLiteral("fDepartmentID"), v.departmentID);
        rs.setValue(QStringLiteral("fProjectID"), v.projectID);
        // With gUseNRVDocInfo set, document 42 is stored as -42. sirWrites flips the sign the same
        // way, so the two must change together.
        rs.setValue(QStringLiteral("fQADocID"), gUseNRVDocInfo ? -v.qaDocID : v.qaDocID);
        rs.setValue(QStringLiteral("fSystemID"), v.systemID);
        rs.setValue(QStringLiteral("fClassificationID"), v.classificationID);
        // All four are emptied first and the filled ones set again below, so clearing a box in the
        // dialog clears its column too.
        for (const char* column : {"IssuedTo", "IssuedToPosition", "IssuedCompany", "IssuedEmailContact"})
            save.setText(QLatin1String(column), QString());
        if (!v.issuedTo.isEmpty()) {
            // The issuer changes only with the addressee. If user 3 issued the request and user 7
            // saves it with the same IssuedTo, fIssuedBy stays 3; if user 7 names someone else, it
            // becomes 7.
            if (previousIssuedTo != v.issuedTo)
                rs.setValue(QStringLiteral("fIssuedBy"), userID);
            rs.setValue(QStringLiteral("IssuedTo"), v.issuedTo);
            save.setText(QStringLiteral("IssuedToPosition"), clean(v.position));
        }
        if (!v.company.trimmed().isEmpty())
            rs.setValue(QStringLiteral("IssuedCompany"), v.company.trimmed());
        if (!v.emailContact.trimmed().isEmpty())
            rs.setValue(QStringLiteral("IssuedEmailContact"), v.emailContact.trimmed());
        rs.setValue(QStringLiteral("fSIRStatusID"), v.statusID);
        // In status kSIRRaised the dates shown are not written, and dates already stored stay as
        // they are. sirWrites returns the stored values for the same reason.
        if (v.statusName != kSIRRaised) {
            rs.setValue(QStringLiteral("IssuedDate"), v.issuedOn);
            rs.setValue(QStringLiteral("ResponseDue"), v.respondBy);
        }
        save.setText(QStringLiteral("CorrectiveAction"), clean(v.correctiveAction));
        save.setText(QStringLiteral("PreventiveAction"), clean(v.preventiveAction));
        save.setText(QStringLiteral("RootCause"), clean(v.rootCause));
        save.setText(QStringLiteral("CloseoutEvidence"), clean(v.closeoutEvidence));
        // The log is appended to, unlike the texts above: only the added lines go in front of what
        // is stored now, so the dialog's copy does not replace the whole log.
        save.appendToLog(QStringLiteral("SIRTracking"), clean(v.tracking));
        // An invalid closedOn leaves the stored ClosedDate alone, and sirWrites then reports no
        // change for it.
        if (v.closedOn.isValid())
            rs.setValue(QStringLiteral("ClosedDate"), v.closedOn);

        // A stored request whose reference is unchanged skips this step. A typed reference passes
        // a null generator, so only a blank one on a new request can be generated.
        if (save.adding() || save.asRead(QStringLiteral("SIRReference")).toString() != reference) {
            // Taken last, so that the series is held for little time.
            const std::optional<QString> next = ReferenceToStore(
                conn, kReferences, v.raisedOn, id, reference,
                generated ? std::function([&v] { return GetNextIRReference(v.raisedOn); }) : nullptr,
                QStringLiteral("ZAV - Get Next IR Reference"));
            if (!next) {
                // Drops the values set so far; the transaction, if one was opened, then ends
                // without a commit.
                rs.cancelUpdate();
                return 0;
            }
            reference = *next;
        }
        rs.setValue(QStringLiteral("SIRReference"), reference);
        save.update();
        // Read after the update, since a new request has no stored id before it. The commit
        // follows, so a taken reference stays held until its row is written.
        const int stored = rs.value(QStringLiteral("SIRID")).toInt();
        if (transaction)
            transaction->commit();
        return stored;
    } catch (const std::exception& error) {
        // Undone with the transaction: the row stays as the dialog read it.
        if (!read.changedMeanwhile)
            read = before;
        showSaveError(title, error);
    }
    return 0;
}


// Saves the notes alone, for callers that leave the rest of the request untouched; read is the
// same kind of snapshot that GetSIRDetails fills.
bool UpdateSIRTracking(int sirID, const QString& tracking, RowAsRead& read)
{
    return SaveTrackingLog(kSIRTrackingLog, sirID, tracking, read);
}

}  // namespace zav
