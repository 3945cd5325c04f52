#include "risk/RiskItems.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/ReferenceSeries.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"

namespace zav {

int gCurrentRiskID = 0;

namespace {

const QString kSelect = QStringLiteral(
    "SELECT tblRisk_ItemsRegister.ROItemID, tblRisk_ItemsRegister.ROReference, tblRisk_ItemsRegister.RaisedBy,"
    " tblRisk_ItemsRegister.RODetails, tblRisk_ItemsRegister.RODetailsLink, tblRisk_ItemsRegister.DateRaised,"
    " tblRisk_ItemsRegister.fLikelihoodID, tblRisk_ItemsRegister.ROCause, tblRisk_ItemsRegister.fTreatmentID,"
    " tblRisk_ItemsRegister.ControlStrategy, tblRisk_ItemsRegister.fSystemID, tblRisk_ItemsRegister.fROTypeID,"
    " tblRisk_ItemsRegister.ROTracking, tblRisk_ItemsRegister.fROStatusID, tblRisk_ItemsRegister.Confidential,"
    " tblRisk_ItemsRegister.fClassificationID, tblRisk_ItemsRegister.fProjectID, tblRisk_ItemsRegister.fLocationID,"
    " tblRisk_ItemsRegister.fDepartmentID, tblRisk_ItemsRegister.AssignedTo, tblRisk_ItemsRegister.AssignedToPosition,"
    " tblRisk_ItemsRegister.AssignedEmailAddress, tblRisk_ItemsRegister.AssignedByID, tblRisk_ItemsRegister.fControlID,"
    " tblRisk_ItemsRegister.fControlImpactID, tblRisk_ItemsRegister.fResidualRiskID,"
    " tblRisk_ItemsRegister.NextReviewDate, tblRisk_ItemsRegister.ClosedOn, tblRisk_ItemsRegister.ClosedBy,"
    " tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Jobs.ClientName, tblZAV_OfficeLocations.Location,"
    " tblZAV_OfficeDepartments.DepartmentName, tblZAV_Systems.SystemName, tblZAV_Systems.SystemCode,"
    " tblRisk_Classifications.Classification, tblRisk_ControlImpacts.ControlImpact, tblRisk_ControlLevels.Control,"
    " tblRisk_Likelihoods.Likelihood, tblRisk_Status.ROStatus, tblRisk_Treatments.ROTreatment, tblRisk_Types.ROType");

const QString kFrom = QStringLiteral(
    " FROM tblRisk_ItemsRegister"
    " LEFT JOIN tblZAV_Systems ON tblRisk_ItemsRegister.fSystemID = tblZAV_Systems.SystemID"
    " INNER JOIN tblRisk_Types ON tblRisk_Types.ROTypeID = tblRisk_ItemsRegister.fROTypeID"
    " LEFT JOIN tblRisk_Treatments ON tblRisk_Treatments.ROTreatmentID = tblRisk_ItemsRegister.fTreatmentID"
    " INNER JOIN tblRisk_Status ON tblRisk_Status.ROStatusID = tblRisk_ItemsRegister.fROStatusID"
    " INNER JOIN tblRisk_Likelihoods ON tblRisk_Likelihoods.LikelihoodID = tblRisk_ItemsRegister.fLikelihoodID"
    " LEFT JOIN tblRisk_ControlLevels ON tblRisk_ControlLevels.ControlID = tblRisk_ItemsRegister.fControlID"
    " LEFT JOIN tblRisk_ControlImpacts"
    " ON tblRisk_ControlImpacts.ControlImpactID = tblRisk_ItemsRegister.fControlImpactID"
    " LEFT JOIN tblRisk_Classifications"
    " ON tblRisk_ItemsRegister.fClassificationID = tblRisk_Classifications.ClassificationID"
    " LEFT JOIN tblZAV_OfficeLocations ON tblRisk_ItemsRegister.fLocationID = tblZAV_OfficeLocations.LocationID"
    " LEFT JOIN tblZAV_OfficeDepartments"
    " ON tblRisk_ItemsRegister.fDepartmentID = tblZAV_OfficeDepartments.DepartmentID"
    " LEFT JOIN tblZAV_Jobs ON tblRisk_ItemsRegister.fProjectID = tblZAV_Jobs.ProjectID");

const QString kGranted = QStringLiteral(
    " INNER JOIN tblRisk_UserAccess ON tblRisk_ItemsRegister.fROTypeID = tblRisk_UserAccess.fROTypeID");

const ReferenceColumn kReferences{QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"),
                                  QStringLiteral("ROReference"), QStringLiteral("RiskReferencePrefix")};

// The stand-in for no date.
const QDateTime kNoDate(QDate(1930, 1, 1), QTime(0, 0));

// A stored date as short-date text; "" for NULL, no date or the stand-in.
QString shownDate(const QVariant& value)
{
    const QDateTime when = sys::dateTimeFromIso(value.toString());
    if (!when.isValid() || when == kNoDate)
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
    if (gCurrentUser.ZAVAccessLevel == kLevelAdministrator) {
        rs.open(gMainConnection(), kSelect + kFrom + QStringLiteral(" WHERE tblRisk_ItemsRegister.ROItemID = ?"),
                {roItemID});
        return;
    }
    rs.open(gMainConnection(),
            kSelect + QStringLiteral(", tblRisk_UserAccess.fUserID") + kFrom + kGranted +
                QStringLiteral(" WHERE tblRisk_ItemsRegister.ROItemID = ? AND tblRisk_UserAccess.fUserID = ?"),
            {roItemID, gCurrentUser.UserID});
}

void GetROItemDetails(int roItemID, RiskItemRecord& record)
{
    record = RiskItemRecord();
    try {
        db::Recordset rs;
        OpenRiskItem(rs, roItemID);
        if (rs.eof())
            return;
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
