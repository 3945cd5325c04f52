#include "risk/RiskItems.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/ReferenceSeries.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"
#include "risk/RiskRegister.h"

namespace zav {

int gCurrentRiskID = 0;

namespace {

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
    if (!when.isValid())
        return value.toString();
    const QString iso = sys::isoDateTime(when);
    return when.time() == QTime(0, 0) ? sys::toShortDate(iso) : sys::toShortDateTime(iso);
}

}  // namespace

void OpenRiskItem(db::Recordset& rs, int roItemID)
{
    rs.open(gMainConnection(), RiskItemQuery(RiskAccessRestriction(gCurrentUser.UserID)), {roItemID});
}

void GetROItemDetails(int roItemID, RiskItemRecord& record, RowAsRead* read)
{
    record = RiskItemRecord();
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        OpenRiskItem(rs, roItemID);
        if (rs.eof())
            return;
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblRisk_ItemsRegister"));
        const auto text = [&rs](const char* name, QString& field) {
            if (!rs.isNull(QLatin1String(name)))
                field = rs.text(QLatin1String(name));
        };
        const auto number = [&rs](const char* name, int& field) {
            if (!rs.isNull(QLatin1String(name)))
                field = rs.value(QLatin1String(name)).toInt();
        };
        const auto date = [&rs](const char* name, QString& field) {
            if (!rs.isNull(QLatin1String(name)))
                field = shownDate(rs.value(QLatin1String(name)));
        };
        record.ROItemID = rs.value(QStringLiteral("ROItemID")).toInt();
        text("ROReference", record.ROReference);
        if (!rs.isNull(QStringLiteral("DateRaised")))
            record.DateRaised = generalDate(rs.value(QStringLiteral("DateRaised")));
        text("RaisedBy", record.RaisedBy);
        text("RODetails", record.RODetails);
        text("RODetailsLink", record.RODetailsLink);
        record.Confidential = rs.value(QStringLiteral("Confidential")).toInt() != 0;
        number("fSystemID", record.SystemID);
        text("SystemName", record.SystemName);
        number("fROTypeID", record.ROTypeID);
        text("ROType", record.ROType);
        text("ROCause", record.ROCause);
        number("fLikelihoodID", record.LikelihoodID);
        text("Likelihood", record.Likelihood);
        number("fClassificationID", record.ClassificationID);
        text("Classification", record.Classification);
        number("fLocationID", record.LocationID);
        text("Location", record.Location);
        number("fDepartmentID", record.DepartmentID);
        text("DepartmentName", record.DepartmentName);
        text("ProjectNumber", record.ProjectNumber);
        text("ProjectName", record.ProjectName);
        text("ClientName", record.ClientName);
        number("fROStatusID", record.ROStatusID);
        text("ROStatus", record.ROStatus);
        number("fTreatmentID", record.TreatmentID);
        text("ROTreatment", record.ROTreatment);
        text("ControlStrategy", record.ControlStrategy);
        number("fControlID", record.ControlID);
        text("Control", record.Control);
        number("fControlImpactID", record.ControlImpactID);
        text("ControlImpact", record.ControlImpact);
        if (!rs.isNull(QStringLiteral("fResidualRiskID"))) {
            record.ResidualRiskID = short(rs.value(QStringLiteral("fResidualRiskID")).toInt());
            record.ResidualRisk = MapRiskLevel(0, std::nullopt, record.ResidualRiskID);
        }
        date("NextReviewDate", record.NextReviewDate);
        text("AssignedTo", record.AssignedTo);
        text("AssignedToPosition", record.AssignedToPosition);
        text("AssignedEmailAddress", record.AssignedEmailAddress);
        text("AssignedByID", record.AssignedByID);
        date("ClosedOn", record.ClosedOn);
        text("ClosedBy", record.ClosedBy);
        text("ROTracking", record.ROTracking);
        number("fProjectID", record.ProjectID);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Risk/Opportunity Item Details"), error);
    }
}

std::optional<QString> GetNextROReference(const QDate& raised)
{
    return GetNextReference(kReferences, raised, QStringLiteral("ZAV - Get Next RO Reference"));
}

bool IsROReferenceFree(int roItemID, const QString& reference)
{
    return IsReferenceFree(kReferences, roItemID, reference);
}

}  // namespace zav
