/*
 * Reads the improvement-request register for other modules through SQL on the main connection: a
 * list of requests, single columns of one request, whether a person has requests waiting, and how
 * many years the register reaches back. Each query catches its own exceptions; all but the history
 * count show them in an error box and then return the result they hold.
 * InstallImprovementActionParents registers the list and the column lookup as the pair from which
 * corrective actions find their parent requests.
 */
#include "improvements/ImprovementLookups.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "improvements/ImprovementsRegister.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"

namespace zav {

namespace {

const QString kSystemName = QStringLiteral("SystemName");

// Only the select list; SIRJoinedFrom supplies the FROM part, so every table named here has to be
// joined there. A column added here becomes readable through GetSIRDetail by its bare name.
const QString kDetailColumns = QStringLiteral(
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
    " tblZAV_Systems.SystemID, tblZAV_Systems.SystemName");

// Tells GetSIRDetail which stored texts to turn into short dates. A date column missing from this
// list is returned as its raw text.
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
        // The parts are appended in SQL order, WHERE before ORDER BY, each starting with the space
        // that separates it from the text before. A Null status also fails the <> test, so such a
        // request is left out together with the closed ones.
        if (!includeClosed)
            sql += QStringLiteral(" WHERE tblZAV_ImprovementsStatus.SIRStatus <> 'Closed'");
        sql += QStringLiteral(" ORDER BY tblZAV_ImprovementsRegister.SIRReference DESC");
        db::Recordset rs;
        rs.open(gMainConnection(), sql);
        // The id is read by position, so SIRID must stay first in the select list.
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
    // Answered without a query, since no request has such an id.
    if (id <= 0)
        return column == kSystemName ? QStringLiteral("Quality") : QString();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                kDetailColumns + SIRJoinedFrom(true) + QStringLiteral(" WHERE tblZAV_ImprovementsRegister.SIRID = ?"),
                {id});
        // Returns before the system default below is set, so a missing request gives an empty text
        // even for SystemName.
        if (rs.eof())
            return result;
        // Set before the value is read and replaced only by a non-Null one, so a request whose
        // join finds no system keeps this text.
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

bool CheckOutstandingIRs(const QString& person, bool dueSoon)
{
    try {
        db::Connection& conn = gMainConnection();
        const db::SqlDialect& d = conn.dialect();
        QString sql = QStringLiteral("SELECT tblZAV_ImprovementsRegister.SIRID FROM tblZAV_ImprovementsRegister"
                                     " INNER JOIN tblZAV_ImprovementsStatus"
                                     " ON tblZAV_ImprovementsRegister.fSIRStatusID = tblZAV_ImprovementsStatus.SIRStatusID"
                                     " WHERE ")
                      + d.ciEquals(QStringLiteral("tblZAV_ImprovementsRegister.IssuedTo"), QStringLiteral("?"))
                      + QStringLiteral(" AND (tblZAV_ImprovementsStatus.SIRStatus = ?"
                                       " OR tblZAV_ImprovementsStatus.SIRStatus = ?)");
        // The values bind in the order of the question marks: the name, the two statuses, then the
        // date if dueSoon adds its clause.
        QVariantList params{person.trimmed(), kSIRIssued, kSIRReissued};
        if (dueSoon) {
            // Blank dates are excluded explicitly because an empty text sorts before every date
            // and would pass the less-than test.
            sql += QStringLiteral(" AND tblZAV_ImprovementsRegister.ResponseDue IS NOT NULL"
                                  " AND tblZAV_ImprovementsRegister.ResponseDue <> ''"
                                  " AND tblZAV_ImprovementsRegister.ResponseDue < ?");
            // The bound itself is excluded: on 10 March it is 13 March, so a response due on the
            // 12th counts and one due on the 13th does not. Dates already past count too.
            params << db::SqlDialect::dateText(sys::today().addDays(3));
        }
        db::Recordset rs;
        // One row is enough to answer the question.
        rs.open(conn, sql + d.limit(1), params);
        return !rs.eof();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Check Outstanding IRs"), error);
        return false;
    }
}

int GetSIRHistoryYears()
{
    try {
        db::Connection& conn = gMainConnection();
        const db::SqlDialect& d = conn.dialect();
        // Blank dates are filtered out, since an empty text would otherwise be the minimum.
        const QVariant first = db::scalar(
            conn, QStringLiteral("SELECT MIN(DateRaised) FROM tblZAV_ImprovementsRegister WHERE ")
                      + QStringLiteral("NOT (") + d.isEmptyText(QStringLiteral("DateRaised")) + QLatin1Char(')'));
        const QDate earliest = sys::dateFromIso(first.toString());
        // Without any dated request MIN yields Null, which gives an invalid date.
        if (!earliest.isValid())
            return 0;
        // 800 days give 800 / 365 = 2 years. A first date one day ahead gives -1 day and -((1 +
        // 364) / 365) = -1, where plain integer division would cut it to 0.
        const qint64 days = earliest.daysTo(sys::today());
        // Whole years rounded down, also below zero.
        return int(days >= 0 ? days / 365 : -((-days + 364) / 365));
    } catch (const std::exception&) {
        return 0;
    }
}


void InstallImprovementActionParents()
{
    RegisterActionParentSource(ZavModule::NonConformanceAndImprovement, {GetOpenSIRList, GetSIRDetail});
}

}  // namespace zav
