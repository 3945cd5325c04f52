#include "risk/RiskItemSave.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/ReferenceSeries.h"
#include "core/RowAsRead.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Prompt.h"
#include "risk/RiskDetailsRules.h"
#include "risk/RiskItems.h"

#include <optional>


namespace zav {

namespace {

const ReferenceColumn kReferences{QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"),
                                  QStringLiteral("ROReference"), QStringLiteral("RiskReferencePrefix")};

QString clean(const QString& text)
{
    return ReplaceTabs(text, QStringLiteral(" "));
}

void showFailure(const QString& title, const std::exception& error)
{
    ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

// The risk's type as its actions carry it: the one column a risk puts on
// them.
const QString kActionsRiskType = QStringLiteral("fSystemID");

// Only the actions that still carry the risk's type as read: one that
// holds another was set so by a user, and keeps it. A closed one is an
// Administrator's only (closedToo), as in its own window.
void setActionsColumn(db::Connection& conn, int riskID, const QString& column, const QVariant& asRead,
                      const QVariant& value, bool closedToo = false)
{
    if (column.compare(kActionsRiskType, Qt::CaseInsensitive) != 0)
        throw db::DbError(QStringLiteral("3265"),
                          QStringLiteral("A risk puts only its type on its actions: nothing was stored."));
    // Held first, so that an action closed meanwhile is read closed.
    conn.exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fRiskID = fRiskID WHERE fRiskID = ?"), {riskID});
    db::Recordset rs;
    rs.open(conn,
            QStringLiteral("SELECT ActionID, fSystemID FROM tblZAV_ActionsRegister WHERE fRiskID = ?")
                + (closedToo ? QString() : QStringLiteral(" AND (Closed IS NULL OR Closed = 0)")),
            {riskID});
    // Held since their read: each write goes with the save's next exchange,
    // still matched on the type as read, however many actions the risk has.
    for (; !rs.eof(); rs.moveNext()) {
        if (!db::sameFieldValue(rs.value(kActionsRiskType), asRead))
            continue;
        rs.setValue(kActionsRiskType, value);
        rs.updateAlongWithNext();
    }
}

}  // namespace

const OpenRoutine kOpenUpdateRiskAction{"UpdateRiskAction",
                                        "puts a risk's type on its open actions, as the risk's save does; no window offers it by itself",
                                        Writes{"tblZAV_ActionsRegister"}};

bool UpdateRiskAction(int riskID, const QString& column, const QVariant& asRead, const QVariant& value)
{
    if (riskID <= 0)
        return true;
    const Permit permit = kOpenUpdateRiskAction.open();
    if (!permit)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        setActionsColumn(conn, riskID, column, asRead, value);
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        showFailure(QStringLiteral("ZAV - Update Risk Action"), error);
        return false;
    }
}

// Every level raises a risk or opportunity; below Administrator a stored
// one changes only where its dialog's locks leave the boxes open at its
// status (User and Officer alike).
const LevelLimit kSaveROLockedFields{"SaveRiskOpportunityRow (what its status locks)", kLevelAdministrator, Writes{"tblRisk_ItemsRegister"}};
const OpenRoutine kOpenSaveRiskOpportunityRow{"SaveRiskOpportunityRow (a new item, or what its status leaves open)",
                                              "every level raises a risk or opportunity", Writes{"tblRisk_ItemsRegister", "tblZAV_ActionsRegister"}};

namespace {

// Whether the stored level may make the changes the save would write over
// the row as read; refused, a box says who may.
Permit riskChangeAllowed(const RiskValues& v, const RowAsRead& read)
{
    if (read.row.isEmpty())
        return kOpenSaveRiskOpportunityRow.open();
    // The box of the dialog that shows each column, with the value the save
    // writes there.
    const bool typeKept = !read.value(QStringLiteral("fROTypeID")).isNull()
                          && read.value(QStringLiteral("fROTypeID")).toInt() == v.typeID;
    QList<std::pair<QString, QVariant>> writes{
        {QStringLiteral("dtpRaisedOn|DateRaised"), v.raisedOn},
        {QStringLiteral("txtRaisedBy|RaisedBy"), clean(v.raisedBy)},
        {QStringLiteral("txtDetails|RODetails"), clean(v.details)},
        {QStringLiteral("txtCause|ROCause"), clean(v.cause)},
        {QStringLiteral("sscboType|fROTypeID"), typeKept ? read.value(QStringLiteral("fROTypeID")) : QVariant(v.typeID)},
        {QStringLiteral("sscboClassification|fClassificationID"), v.classificationID},
        {QStringLiteral("chkConfidential|Confidential"), v.confidential},
        {QStringLiteral("sscboLikelihood|fLikelihoodID"), v.likelihoodID},
        {QStringLiteral("cboResidualRisk|fResidualRiskID"), MapRiskLevel(0, v.residual).toInt()},
        {QStringLiteral("sscboStatus|fROStatusID"), v.statusID},
        {QStringLiteral("txtControlStrategy|ControlStrategy"), clean(v.controlStrategy)},
        {QStringLiteral("sscboControl|fControlID"), v.controlID},
        {QStringLiteral("sscboControlImpact|fControlImpactID"), v.controlImpactID},
        {QStringLiteral("sscboTreatment|fTreatmentID"), v.treatmentID},
        {QStringLiteral("dtpNextReview|NextReviewDate"), v.nextReview.isValid() ? QVariant(v.nextReview) : QVariant()},
        {QStringLiteral("dtpClosedOn|ClosedOn"),
         v.statusID < kRiskStatusClosed ? QVariant()
         : v.closedOn.isValid()         ? QVariant(v.closedOn)
                                        : read.value(QStringLiteral("ClosedOn"))},
        {QStringLiteral("sscboLocation|fLocationID"), v.locationID},
        {QStringLiteral("sscboDepartment|fDepartmentID"), v.departmentID},
        {QStringLiteral("sscboJobList|fProjectID"), v.projectID},
        {QStringLiteral("txtTracking|ROTracking"), clean(v.tracking)},
        {QStringLiteral("txtReference|ROReference"), v.reference.trimmed()}};
    const QString assignedTo = clean(v.assignedTo);
    if (!assignedTo.isEmpty()) {
        writes.append({QStringLiteral("txtAssignedTo|AssignedTo"), assignedTo});
        writes.append({QStringLiteral("txtPosition|AssignedToPosition"), clean(v.position)});
    }
    if (!v.emailContact.trimmed().isEmpty())
        writes.append({QStringLiteral("txtEmailContact|AssignedEmailAddress"), v.emailContact.trimmed()});

    // The locks of the status as read and of the status chosen (the dialog
    // puts a status's locks on as it is chosen).
    const QList<RiskControlLock> asRead =
        RiskControlLocks(read.value(QStringLiteral("fROStatusID")).toInt(), true);
    const QList<RiskControlLock> chosen = RiskControlLocks(v.statusID, true);
    const auto lockedBy = [](const QList<RiskControlLock>& locks, const QString& box) {
        for (const RiskControlLock& lock : locks)
            if (lock.control == box)
                return lock.state == RiskLock::Off || lock.state == RiskLock::Locked || lock.state == RiskLock::ReadOnly
                       || lock.state == RiskLock::Disabled || lock.state == RiskLock::Hidden;
        return false;
    };
    bool locked = false;
    // A list of places left without a choice gives 0 or -1 for none.
    const auto placeList = [](const QString& column) {
        return column.startsWith(QLatin1String("fL")) || column.startsWith(QLatin1String("fD"))
               || column.startsWith(QLatin1String("fP"));
    };
    for (const QString& box : ChangedBoxesAsRead(read, writes, placeList)) {
        // The status itself is chosen in the box as the status as read left it.
        locked = locked || (lockedBy(asRead, box) && (box == QLatin1String("sscboStatus") || lockedBy(chosen, box)));
    }
    return locked ? kSaveROLockedFields.open(QStringLiteral("ZAV - Save Risk/Opportunity"))
                  : kOpenSaveRiskOpportunityRow.open();
}

}  // namespace

RiskValues KeepUntouchedChoices(RiskValues shown, const RiskValues& opened, const RowAsRead& read)
{
    if (read.row.isEmpty())
        return shown;
    // Type and likelihood lists always show the stored choice (added when
    // not offered); the others may stand on their first row instead.
    const std::pair<int RiskValues::*, const char*> lists[] = {
        {&RiskValues::classificationID, "fClassificationID"}, {&RiskValues::controlID, "fControlID"},
        {&RiskValues::controlImpactID, "fControlImpactID"},   {&RiskValues::treatmentID, "fTreatmentID"},
        {&RiskValues::locationID, "fLocationID"},             {&RiskValues::departmentID, "fDepartmentID"},
        {&RiskValues::projectID, "fProjectID"}};
    for (const auto& [member, column] : lists)
        if (shown.*member == opened.*member)
            shown.*member = read.value(QLatin1String(column)).toInt();
    return shown;
}

RiskSaveResult SaveRiskOpportunityRow(int id, const RiskValues& v, const UserRecord& user, RowAsRead& read)
{
    const QString title = QStringLiteral("ZAV - Save Risk/Opportunity");
    const bool adding = id < 1;
    // A stored item's rules are checked before anything is read; a new
    // one's user row rides with the save's own read.
    Permit permit;
    if (!adding && !(permit = riskChangeAllowed(v, read)))
        return {};
    // Undone with the transaction: the row stays as the dialog read it.
    const RowAsRead before = read;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        std::optional<StoredLevelAlong> userRow;
        if (adding)
            userRow.emplace(conn);
        RowSave save(conn, QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"), id, read,
                     QStringLiteral("The Risk/Opportunity no longer exists."), RowHold::Held);
        if (adding && !(permit = kOpenSaveRiskOpportunityRow.open(*userRow)))
            return {};
        db::Recordset& rs = save.rs();

        const QDate today = sys::today();
        QString lines;
        // A line goes on top of those before it: the last one added stands first.
        const auto track = [&](const QString& column, int chosen, const QString& what, const QString& name) {
            const bool empty = save.asReadIsNull(column);
            if (!empty && save.asRead(column).toInt() == chosen)
                return false;
            rs.setValue(column, chosen);
            lines.prepend(RiskTrackingLine(today, QLatin1Char(' ') + what + (empty ? QStringLiteral(" set to ")
                                                                                    : QStringLiteral(" changed to ")) +
                                                      name + QStringLiteral(" by ") + user.UserName + QLatin1Char('.')));
            return true;
        };

        rs.setValue(QStringLiteral("DateRaised"), v.raisedOn);
        save.setText(QStringLiteral("RaisedBy"), clean(v.raisedBy));
        save.setText(QStringLiteral("RODetails"), clean(v.details));
        save.setText(QStringLiteral("ROCause"), clean(v.cause));
        bool typeChanged = false;
        const QVariant typeAsRead = save.asRead(QStringLiteral("fROTypeID"));
        if (save.asReadIsNull(QStringLiteral("fROTypeID")) || save.asRead(QStringLiteral("fROTypeID")).toInt() != v.typeID) {
            typeChanged = !adding;
            rs.setValue(QStringLiteral("fROTypeID"), v.typeID);
            rs.setValue(QStringLiteral("fSystemID"), v.typeID);
        }
        rs.setValue(QStringLiteral("fClassificationID"), v.classificationID);
        rs.setValue(QStringLiteral("Confidential"), v.confidential ? 1 : 0);
        track(QStringLiteral("fLikelihoodID"), v.likelihoodID, QStringLiteral("Likelihood"), v.likelihood);
        track(QStringLiteral("fResidualRiskID"), MapRiskLevel(0, v.residual).toInt(), QStringLiteral("Residual Risk"),
              v.residual);
        track(QStringLiteral("fROStatusID"), v.statusID, QStringLiteral("Status"), v.status);
        save.setText(QStringLiteral("ControlStrategy"), clean(v.controlStrategy));
        rs.setValue(QStringLiteral("fControlID"), v.controlID);
        rs.setValue(QStringLiteral("fControlImpactID"), v.controlImpactID);
        rs.setValue(QStringLiteral("fTreatmentID"), v.treatmentID);
        rs.setValue(QStringLiteral("NextReviewDate"), v.nextReview.isValid() ? QVariant(v.nextReview) : QVariant());
        const QString assignedTo = clean(v.assignedTo);
        if (!assignedTo.isEmpty()) {
            if (save.asRead(QStringLiteral("AssignedTo")).toString() != assignedTo)
                rs.setValue(QStringLiteral("AssignedByID"), user.UserID);
            rs.setValue(QStringLiteral("AssignedTo"), assignedTo);
            save.setText(QStringLiteral("AssignedToPosition"), clean(v.position));
        }
        if (!v.emailContact.trimmed().isEmpty())
            rs.setValue(QStringLiteral("AssignedEmailAddress"), v.emailContact.trimmed());
        if (v.statusID >= kRiskStatusClosed) {
            if (v.closedOn.isValid()) {
                rs.setValue(QStringLiteral("ClosedOn"), v.closedOn);
                rs.setValue(QStringLiteral("ClosedBy"), user.UserName);
            }
        } else {
            rs.setValue(QStringLiteral("ClosedOn"), QVariant());
        }
        rs.setValue(QStringLiteral("fLocationID"), v.locationID);
        rs.setValue(QStringLiteral("fDepartmentID"), v.departmentID);
        rs.setValue(QStringLiteral("fProjectID"), v.projectID);
        const QString tracking = clean(lines + v.tracking);
        save.appendToLog(QStringLiteral("ROTracking"), tracking);

        QString reference = v.reference.trimmed();
        if (save.adding() || save.asRead(QStringLiteral("ROReference")).toString() != reference) {
            // Taken last, so that the series is held for little time.
            const std::optional<QString> next = ReferenceToStore(
                conn, kReferences, v.raisedOn, id, reference,
                adding && reference.isEmpty() ? std::function([&v] { return GetNextROReference(v.raisedOn); })
                                              : nullptr,
                QStringLiteral("ZAV - Get Next RO Reference"));
            if (!next) {
                rs.cancelUpdate();
                return {};
            }
            reference = *next;
        }
        rs.setValue(QStringLiteral("ROReference"), reference);
        save.update();
        const int stored = rs.value(QStringLiteral("ROItemID")).toInt();
        if (typeChanged) {
            const int level = permit.storedLevel() >= 0 ? permit.storedLevel() : StoredAccessLevel();
            setActionsColumn(conn, stored, QStringLiteral("fSystemID"), typeAsRead, v.typeID,
                             level >= kLevelAdministrator);
        }
        transaction.commit();
        return {stored, tracking, assignedTo};
    } catch (const std::exception& error) {
        // A newer change met keeps the row as RowSave left it, for the next save.
        if (!read.changedMeanwhile)
            read = before;
        showFailure(title, error);
    }
    return {};
}

}  // namespace zav
