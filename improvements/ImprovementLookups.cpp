#include "improvements/ImprovementLookups.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Dates.h"

namespace zav {

namespace {

const QString kSystemName = QStringLiteral("SystemName");

const char* const kDetailQuery =
    "SELECT tblZAV_ImprovementsRegister.SIRID, tblZAV_ImprovementsRegister.SIRReference,"
    " tblZAV_ImprovementsRegister.DateRaised, tblZAV_ImprovementsRegister.fADIID,"
    " tblZAV_ImprovementsRegister.SIRInitiator, tblZAV_ImprovementsRegister.SIRDetails,"
    " tblZAV_ImprovementsRegister.fLocationID, tblZAV_ImprovementsRegister.fDepartmentID,"
    " tblZAV_ImprovementsRegister.SIRTracking, tblZAV_ImprovementsScope.ScopeName,"
    " tblZAV_ImprovementsType.SIRType, tblZAV_ImprovementsRegister.RiskLevel,"
    " tblZAV_ImprovementsClassification.ClassificationName, tblZAV_ImprovementsRegister.IssuedDate,"
    " tblZAV_ImprovementsRegister.IssuedTo, tblZAV_ImprovementsRegister.IssuedToPosition,"
    " tblZAV_ImprovementsRegister.IssuedEmailContact, tblZAV_ImprovementsRegister.IssuedCompany,"
    " tblZAV_ImprovementsRegister.ResponseDue, tblZAV_ImprovementsRegister.CorrectiveAction,"
    " tblZAV_ImprovementsRegister.PreventiveAction, tblZAV_ImprovementsRegister.RootCause,"
    " tblZAV_ImprovementsRegister.CloseoutEvidence, tblZAV_ImprovementsStatus.SIRStatus,"
    " tblADI_Register.ADIReference, tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Jobs.ClientName,"
    " tblZAV_OfficeLocations.Location, tblZAV_OfficeDepartments.DepartmentName,"
    " tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle,"
    " tblZAV_Systems.SystemID, tblZAV_Systems.SystemName"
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
    " LEFT JOIN tblZAV_ImprovementsType ON tblZAV_ImprovementsRegister.fSIRTypeID = tblZAV_ImprovementsType.SIRTypeID"
    " LEFT JOIN tblADI_Register ON tblZAV_ImprovementsRegister.fADIID = tblADI_Register.ADIID"
    " LEFT JOIN tblZAV_DocInfoRegister"
    " ON tblZAV_ImprovementsRegister.fQADocID = tblZAV_DocInfoRegister.CatalogueID"
    " WHERE tblZAV_ImprovementsRegister.SIRID = ?";

bool isDateColumn(const QString& column)
{
    for (const char* name : {"DateRaised", "IssuedDate", "ResponseDue"})
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QList<ParentItemRow> GetOpenSIRList(bool includeClosed)
{
    QList<ParentItemRow> rows;
    try {
        QString sql = QStringLiteral(
            "SELECT tblZAV_ImprovementsRegister.SIRID, tblZAV_ImprovementsRegister.SIRReference,"
            " tblZAV_ImprovementsRegister.SIRDetails FROM tblZAV_ImprovementsRegister"
            " INNER JOIN tblZAV_ImprovementsStatus"
            " ON tblZAV_ImprovementsRegister.fSIRStatusID = tblZAV_ImprovementsStatus.SIRStatusID");
        if (!includeClosed)
            sql += QStringLiteral(" WHERE tblZAV_ImprovementsStatus.SIRStatus <> 'Closed'");
        sql += QStringLiteral(" ORDER BY tblZAV_ImprovementsRegister.SIRReference DESC");
        db::Recordset rs;
        rs.open(gMainConnection(), sql);
        for (; !rs.eof(); rs.moveNext())
            rows.append({rs.value(0).toInt(), rs.text(QStringLiteral("SIRReference")),
                         rs.text(QStringLiteral("SIRDetails"))});
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Open SIR List"), error);
    }
    return rows;
}

QString GetSIRDetail(int id, const QString& column)
{
    QString result;
    if (id <= 0)
        return column == kSystemName ? QStringLiteral("Quality") : QString();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QLatin1String(kDetailQuery), {id});
        if (rs.eof())
            return result;
        if (column == kSystemName)
            result = QStringLiteral("All ZAV Systems");
        const QVariant value = rs.value(column);
        if (!value.isNull())
            result = isDateColumn(column) ? sys::toShortDate(value.toString()) : value.toString();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get SIR Detail"), error);
    }
    return result;
}

void InstallImprovementActionParents()
{
    RegisterActionParentSource(4, {GetOpenSIRList, GetSIRDetail});
}

}  // namespace zav
