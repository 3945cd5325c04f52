/*
 * Reads one register item into a RiskItemRecord and serves the reference numbers of the register.
 * GetROItemDetails goes through OpenRiskItem, which builds the logged-in user's type restriction
 * into the statement, then copies the row column by column into texts and numbers. The same
 * recordset can also yield the row as read, which a later save compares with. Errors of the item
 * read end in a box, so a caller learns the outcome from the record alone.
 */
#include "risk/RiskItems.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/ReferenceSeries.h"
#include "core/RowFields.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"
#include "risk/RiskRegister.h"

namespace zav {

int gCurrentRiskID = 0;

namespace {

// The save in RiskItemSave.cpp describes its series with the same four names. Change both
// together, or the reference proposed and the one checked on storing would come from different
// series.
const ReferenceColumn kReferences{QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"),
                                  QStringLiteral("ROReference"), QStringLiteral("RiskReferencePrefix")};

// The stand-in for no date.
const QDateTime kNoDateTime(QDate(1930, 1, 1), QTime(0, 0));

// A stored date as short-date text; "" for NULL, no date or the stand-in.
QString shownDate(const QVariant& value)
{
    const QDateTime when = sys::dateTimeFromIso(value.toString());
    if (!when.isValid() || when == kNoDateTime)
        return QString();
    return sys::toShortDate(sys::isoDate(when.date()));
}

// The date, and its time when that is not midnight.
QString generalDate(const QVariant& value)
{
    const QDateTime when = sys::dateTimeFromIso(value.toString());
    // A text that is no date is shown as stored, where shownDate gives "".
    if (!when.isValid())
        return value.toString();
    const QString iso = sys::isoDateTime(when);
    // 2024-03-05 00:00 gives the short date alone, 2024-03-05 14:30 the date with its time.
    return when.time() == QTime(0, 0) ? sys::toShortDate(iso) : sys::toShortDateTime(iso);
}

}  // namespace

void OpenRiskItem(db::Recordset& rs, int roItemID)
{
    rs.open(gMainConnection(), RiskItemQuery(RiskAccessRestriction(gCurrentUser.UserID)), {roItemID});
}

void GetROItemDetails(int roItemID, RiskItemRecord& record, RowAsRead* read)
{
    // Cleared outside the try, so that a failed open cannot leave the previous item's values in
    // the record.
    record = RiskItemRecord();
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        OpenRiskItem(rs, roItemID);
        if (rs.eof())
            return;
        // Taken before the fields are copied, so a failure while copying still leaves it filled.
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblRisk_ItemsRegister"));
        const RowFields row(rs);
        const auto date = [&rs](const char* name, QString& field) {
            if (!rs.isNull(QLatin1String(name)))
                field = shownDate(rs.value(QLatin1String(name)));
        };
        // Set before the other fields: when one of those fails, the record has a valid ROItemID
        // but only part of its values.
        record.ROItemID = rs.value(QStringLiteral("ROItemID")).toInt();
        row.text("ROReference", record.ROReference);
        if (!rs.isNull(QStringLiteral("DateRaised")))
            record.DateRaised = generalDate(rs.value(QStringLiteral("DateRaised")));
        row.text("RaisedBy", record.RaisedBy);
        row.text("RODetails", record.RODetails);
        row.text("RODetailsLink", record.RODetailsLink);
        record.Confidential = rs.value(QStringLiteral("Confidential")).toInt() != 0;
        row.number("fSystemID", record.SystemID);
        row.text("SystemName", record.SystemName);
        row.number("fROTypeID", record.ROTypeID);
        row.text("ROType", record.ROType);
        row.text("ROCause", record.ROCause);
        row.number("fLikelihoodID", record.LikelihoodID);
        row.text("Likelihood", record.Likelihood);
        row.number("fClassificationID", record.ClassificationID);
        row.text("Classification", record.Classification);
        row.number("fLocationID", record.LocationID);
        row.text("Location", record.Location);
        row.number("fDepartmentID", record.DepartmentID);
        row.text("DepartmentName", record.DepartmentName);
        row.text("ProjectNumber", record.ProjectNumber);
        row.text("ProjectName", record.ProjectName);
        row.text("ClientName", record.ClientName);
        row.number("fROStatusID", record.ROStatusID);
        row.text("ROStatus", record.ROStatus);
        row.number("fTreatmentID", record.TreatmentID);
        row.text("ROTreatment", record.ROTreatment);
        row.text("ControlStrategy", record.ControlStrategy);
        row.number("fControlID", record.ControlID);
        row.text("Control", record.Control);
        row.number("fControlImpactID", record.ControlImpactID);
        row.text("ControlImpact", record.ControlImpact);
        if (!rs.isNull(QStringLiteral("fResidualRiskID"))) {
            record.ResidualRiskID = short(rs.value(QStringLiteral("fResidualRiskID")).toInt());
            // The name is worked out from the level number, not read from a column. It stays
            // inside the NULL test so that an item without a level shows "" and not the name of
            // level 0.
            record.ResidualRisk = MapRiskLevel(0, std::nullopt, record.ResidualRiskID);
        }
        date("NextReviewDate", record.NextReviewDate);
        row.text("AssignedTo", record.AssignedTo);
        row.text("AssignedToPosition", record.AssignedToPosition);
        row.text("AssignedEmailAddress", record.AssignedEmailAddress);
        row.text("AssignedByID", record.AssignedByID);
        date("ClosedOn", record.ClosedOn);
        row.text("ClosedBy", record.ClosedBy);
        row.text("ROTracking", record.ROTracking);
        row.number("fProjectID", record.ProjectID);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Risk/Opportunity Item Details"), error);
    }
}

std::optional<QString> GetNextROReference(const QDate& raised)
{
    // The save of a new item without a typed reference calls this as well, so the reference
    // proposed and the one stored are made the same way.
    return GetNextReference(kReferences, raised, QStringLiteral("ZAV - Get Next RO Reference"));
}

bool IsROReferenceFree(int roItemID, const QString& reference)
{
    return IsReferenceFree(kReferences, roItemID, reference);
}

}  // namespace zav
