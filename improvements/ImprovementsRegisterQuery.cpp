#include "improvements/ImprovementsRegisterQuery.h"

#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "core/Settings.h"
#include "improvements/ImprovementsGrid.h"
#include "lists/ReferenceLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"

#include <QDate>
#include <QHash>

#include <array>

namespace zav {

namespace {

const QString kReg = QStringLiteral("tblZAV_ImprovementsRegister.");

QString reg(const char* column)
{
    return kReg + QLatin1String(column);
}

constexpr const char* kStatusNames[] = {"Raised", "Issued", "Response Received", "Re-issued", "Closed"};

// The digits 0-4 a set holds, each once, in ascending order.
QList<int> digitsOf(const QString& set)
{
    QList<int> digits;
    for (int d = 0; d <= 4; ++d)
        if (set.contains(QChar(u'0' + d)))
            digits << d;
    return digits;
}

// From 00:00:00 of the lower bound to 00:00:00 of the upper bound: a stored
// date on the last day passes, a later time of that day does not.
QString dateRange(const db::SqlDialect& d, const char* column, const QDate& from, const QDate& to)
{
    return QStringLiteral("%1 >= %2 AND %1 <= %3")
        .arg(reg(column), d.dateLiteral(from), d.dateTimeLiteral(QDateTime(to, QTime(0, 0))));
}

const char* const kSelect =
    "SELECT tblZAV_ImprovementsRegister.SIRID, tblZAV_ImprovementsRegister.SIRReference,"
    " tblZAV_ImprovementsRegister.DateRaised, tblZAV_ImprovementsRegister.fADIID,"
    " tblZAV_ImprovementsRegister.ADIReference as OldADIReference, tblZAV_ImprovementsRegister.SIRInitiator,"
    " tblZAV_ImprovementsRegister.SIRDetails, tblZAV_ImprovementsRegister.fLocationID,"
    " tblZAV_ImprovementsRegister.fDepartmentID, tblZAV_ImprovementsRegister.SIRTracking,"
    " tblZAV_ImprovementsScope.ScopeName, tblZAV_ImprovementsType.SIRType, tblZAV_ImprovementsRegister.RiskLevel,"
    " tblZAV_ImprovementsClassification.ClassificationName, tblZAV_ImprovementsRegister.IssuedDate,"
    " tblZAV_ImprovementsRegister.IssuedTo, tblZAV_ImprovementsRegister.IssuedToPosition,"
    " tblZAV_ImprovementsRegister.IssuedEmailContact, tblZAV_ImprovementsRegister.IssuedCompany,"
    " tblZAV_ImprovementsRegister.fIssuedBy, tblZAV_ImprovementsRegister.fQADocID,"
    " tblZAV_ImprovementsRegister.ResponseDue, tblZAV_ImprovementsRegister.CorrectiveAction,"
    " tblZAV_ImprovementsRegister.PreventiveAction, tblZAV_ImprovementsRegister.RootCause,"
    " tblZAV_ImprovementsRegister.CloseoutEvidence, tblADI_Register.ADIReference, tblZAV_Jobs.ProjectID,"
    " tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Jobs.ClientName, tblZAV_OfficeLocations.Location,"
    " tblZAV_OfficeDepartments.DepartmentName, tblZAV_ImprovementsStatus.SIRStatus";

QString fromClause(bool vaultDocuments)
{
    struct Join
    {
        const char* kind;
        const char* table;
        const char* column;
        const char* key;
    };
    static constexpr Join kJoins[] = {
        {"LEFT", "tblZAV_ImprovementsClassification", "fClassificationID", "ClassificationID"},
        {"LEFT", "tblZAV_ImprovementsScope", "fScopeID", "ScopeID"},
        {"INNER", "tblZAV_ImprovementsStatus", "fSIRStatusID", "SIRStatusID"},
        {"LEFT", "tblADI_Register", "fADIID", "ADIID"},
        {"LEFT", "tblZAV_OfficeLocations", "fLocationID", "LocationID"},
        {"LEFT", "tblZAV_OfficeDepartments", "fDepartmentID", "DepartmentID"},
        {"LEFT", "tblZAV_Jobs", "fProjectID", "ProjectID"},
        {"LEFT", "tblZAV_DocInfoRegister", "fQADocID", "CatalogueID"},
        {"LEFT", "tblZAV_Systems", "fSystemID", "SystemID"},
        {"LEFT", "tblZAV_ImprovementsType", "fSIRTypeID", "SIRTypeID"},
    };
    QList<const Join*> joins;
    for (const Join& j : kJoins)
        if (!(vaultDocuments && QLatin1String(j.table) == QLatin1String("tblZAV_DocInfoRegister")))
            joins << &j;
    QString sql = QStringLiteral(" FROM ") + QString(joins.size() - 1, QLatin1Char('('))
                  + QStringLiteral("tblZAV_ImprovementsRegister");
    for (int i = 0; i < joins.size(); ++i) {
        const Join& j = *joins[i];
        sql += QStringLiteral(" %1 JOIN %2 ON %3 = %2.%4")
                   .arg(QLatin1String(j.kind), QLatin1String(j.table), reg(j.column), QLatin1String(j.key));
        if (i + 1 < joins.size())
            sql += QLatin1Char(')');
    }
    return sql;
}

// Field positions of the query, looked up once per load.
struct SIRFields
{
    explicit SIRFields(const db::Recordset& rs)
    {
        const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
        sirID = at("SIRID");
        reference = at("SIRReference");
        dateRaised = at("DateRaised");
        adiID = at("fADIID");
        oldADIReference = at("OldADIReference");
        initiator = at("SIRInitiator");
        details = at("SIRDetails");
        locationID = at("fLocationID");
        departmentID = at("fDepartmentID");
        tracking = at("SIRTracking");
        scope = at("ScopeName");
        type = at("SIRType");
        riskLevel = at("RiskLevel");
        classification = at("ClassificationName");
        issuedDate = at("IssuedDate");
        issuedTo = at("IssuedTo");
        position = at("IssuedToPosition");
        email = at("IssuedEmailContact");
        company = at("IssuedCompany");
        issuedBy = at("fIssuedBy");
        responseDue = at("ResponseDue");
        corrective = at("CorrectiveAction");
        preventive = at("PreventiveAction");
        rootCause = at("RootCause");
        evidence = at("CloseoutEvidence");
        adiReference = at("ADIReference");
        projectID = at("ProjectID");
        projectNumber = at("ProjectNumber");
        projectName = at("ProjectName");
        client = at("ClientName");
        location = at("Location");
        department = at("DepartmentName");
        status = at("SIRStatus");
        docCode = at("DocCode");
        docTitle = at("DocTitle");
        systemID = at("SystemID");
        systemName = at("SystemName");
    }
    int sirID, reference, dateRaised, adiID, oldADIReference, initiator, details, locationID, departmentID, tracking,
        scope, type, riskLevel, classification, issuedDate, issuedTo, position, email, company, issuedBy, responseDue,
        corrective, preventive, rootCause, evidence, adiReference, projectID, projectNumber, projectName, client,
        location, department, status, docCode, docTitle, systemID, systemName;
};

QString text(const db::Recordset& rs, int column)
{
    if (column < 0)
        return {};
    const QVariant v = rs.value(column);
    return v.isNull() ? QString() : v.toString();
}

// Each stored day is turned into the screen's date once per load.
class ShortDates
{
public:
    QString operator()(const QVariant& value)
    {
        if (value.isNull())
            return {};
        const QString iso = value.toString();
        const auto it = shown_.constFind(iso);
        if (it != shown_.cend())
            return *it;
        const QString shown = sys::dateFromIso(iso).isValid() ? sys::toShortDate(iso) : QString();
        shown_.insert(iso, shown);
        return shown;
    }

private:
    QHash<QString, QString> shown_;
};

QString joinRow(const std::array<QString, 36>& cells)
{
    qsizetype length = qsizetype(cells.size()) - 1;
    for (const QString& cell : cells)
        length += cell.size();
    QString row;
    row.reserve(length);
    for (const QString& cell : cells) {
        if (&cell != &cells.front())
            row += QLatin1Char('\t');
        if (cell.contains(QLatin1Char('\t')))
            row += QString(cell).replace(QLatin1Char('\t'), QLatin1Char(' '));
        else
            row += cell;
    }
    return row;
}

}  // namespace

void ResetSIRFilter(SIRFilter& f)
{
    f.Reference.clear();
    f.ScopeName.clear();
    f.SIRTypeName.clear();
    f.RaisedBy.clear();
    f.ADIReference.clear();
    const QString location = GetRegSetting(QStringLiteral("Location")).trimmed();
    f.LocationID = location.isEmpty() ? 0 : GetLocationID(location);
    f.DepartmentID = 0;
    f.ProjectNo = GetRegSetting(QStringLiteral("ProjectNo"));
    f.ProjectName.clear();
    f.ClientName.clear();
    f.QADocID = 0;
    f.IssuedTo.clear();
    f.IssuedCompany.clear();
    const QDate start(1930, 1, 1);
    const QDate today = QDate::currentDate();
    f.RaisedFrom = start;
    f.RaisedTo = today;
    f.IssuedOnFrom = start;
    f.IssuedOnTo = today;
    f.RespondByFrom = start;
    f.RespondByTo = QDate(2029, 1, 1);
    f.ShowOverdue = false;
    f.StatusSet = QStringLiteral("0123");
    f.RiskLevelSet = QStringLiteral("01234");
    for (int i = 0; i < SIRFilter::kSwitchCount; ++i)
        f.Flags[size_t(i)] = false;
}

void ResetSIRFilter()
{
    ResetSIRFilter(gSIRFilter);
}

QString SIRRegisterConditions(const SIRFilter& f, const db::SqlDialect& d)
{
    QStringList where;
    QStringList statuses;
    for (int digit : digitsOf(f.StatusSet))
        statuses << QStringLiteral("tblZAV_ImprovementsStatus.SIRStatus = ")
                        + d.quoteLiteral(QLatin1String(kStatusNames[digit]));
    if (!statuses.isEmpty())
        where << QLatin1Char('(') + statuses.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    QStringList levels;
    for (int digit : digitsOf(f.RiskLevelSet))
        levels << reg("RiskLevel") + QStringLiteral(" = ") + QString::number(digit);
    if (!levels.isEmpty())
        where << QLatin1Char('(') + levels.join(QStringLiteral(" OR ")) + QLatin1Char(')');

    const auto on = [&f](SIRFilter::Switch s) { return f.Flags[size_t(s)]; };
    const auto contains = [&](SIRFilter::Switch s, const QString& column, const QString& value) {
        if (on(s) && !value.isEmpty())
            where << ContainsCondition(d, column, value);
    };
    if (on(SIRFilter::kScope) && !f.ScopeName.isEmpty())
        where << QStringLiteral("tblZAV_ImprovementsScope.ScopeName = ") + d.quoteLiteral(f.ScopeName);
    if (on(SIRFilter::kType) && !f.SIRTypeName.isEmpty())
        where << QStringLiteral("tblZAV_ImprovementsType.SIRType = ") + d.quoteLiteral(f.SIRTypeName);
    if (on(SIRFilter::kLocation) && f.LocationID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fLocationID")).arg(f.LocationID);
    contains(SIRFilter::kProjectNo, QStringLiteral("tblZAV_Jobs.ProjectNumber"), f.ProjectNo);
    contains(SIRFilter::kProjectName, QStringLiteral("tblZAV_Jobs.ProjectName"), f.ProjectName);
    contains(SIRFilter::kClient, QStringLiteral("tblZAV_Jobs.ClientName"), f.ClientName);
    contains(SIRFilter::kReference, reg("SIRReference"), f.Reference);
    contains(SIRFilter::kADIReference, QStringLiteral("tblADI_Register.ADIReference"), f.ADIReference);
    if (on(SIRFilter::kRaisedOn))
        where << dateRange(d, "DateRaised", f.RaisedFrom, f.RaisedTo);
    if (on(SIRFilter::kIssuedOn))
        where << dateRange(d, "IssuedDate", f.IssuedOnFrom, f.IssuedOnTo);
    if (on(SIRFilter::kRespondBy))
        where << dateRange(d, "ResponseDue", f.RespondByFrom, f.RespondByTo);
    contains(SIRFilter::kIssuedTo, reg("IssuedTo"), f.IssuedTo);
    contains(SIRFilter::kIssuedCompany, reg("IssuedCompany"), f.IssuedCompany);
    if (on(SIRFilter::kClassification) && f.ClassificationID != 0)
        where << reg("fClassificationID") + QStringLiteral(" = ") + QString::number(f.ClassificationID);
    if (on(SIRFilter::kDocument) && f.QADocID != 0)
        where << reg("fQADocID") + QStringLiteral(" = ") + QString::number(f.QADocID);
    if (on(SIRFilter::kSystem) && f.SystemID >= 1)
        where << reg("fSystemID") + QStringLiteral(" = ") + QString::number(f.SystemID);
    contains(SIRFilter::kRaisedBy, reg("SIRInitiator"), f.RaisedBy);
    if (on(SIRFilter::kDepartment) && f.DepartmentID >= 1)
        where << QStringLiteral("(%1 = 0 OR %1 = %2)").arg(reg("fDepartmentID")).arg(f.DepartmentID);
    // A request without a response date is never overdue.
    if (f.ShowOverdue)
        where << QStringLiteral("(%1 IS NOT NULL AND %1 <> '' AND %1 < %2 AND tblZAV_ImprovementsStatus.SIRStatus <> 'Closed')")
                     .arg(reg("ResponseDue"), d.dateLiteral(QDate::currentDate().addDays(1)));
    return JoinConditions(where);
}

QString SIRRegisterQuery(const SIRFilter& filter, const QString& sortText, const db::SqlDialect& d, bool vaultDocuments)
{
    QString sql = QLatin1String(kSelect);
    sql += vaultDocuments ? QStringLiteral(", tblZAV_Systems.SystemID, tblZAV_Systems.SystemName")
                          : QStringLiteral(", tblZAV_DocInfoRegister.DocCode, tblZAV_DocInfoRegister.DocTitle,"
                                           " tblZAV_Systems.SystemID, tblZAV_Systems.SystemName");
    sql += fromClause(vaultDocuments);
    const QString where = SIRRegisterConditions(filter, d);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QList<SortColumn> sorts = ImprovementsGrid().sortColumns;
    if (vaultDocuments)
        sorts.removeIf([](const SortColumn& c) { return c.sql.startsWith(QLatin1String("tblZAV_DocInfoRegister.")); });
    const QString defaultOrder = d.orderDesc(reg("DateRaised")) + QStringLiteral(", ") + d.orderDesc(reg("SIRReference"));
    return sql + QStringLiteral(" ORDER BY ") + BuildOrderBy(sortText, sorts, defaultOrder, d);
}

QString SIRReferenceDisplay(const QString& reference, const QString& prefix, bool fullReference)
{
    QString shown = reference;
    if (!fullReference && !prefix.isEmpty())
        shown.remove(prefix, Qt::CaseInsensitive);
    bool number = false;
    const qlonglong value = shown.trimmed().toLongLong(&number);
    if (number)
        return value == 0 ? QString() : QString::number(value);
    return shown;
}

int GetSIRRegister(ui::GridModel& grid, const SIRFilter& filter, const QString& sortText, int reselectID,
                   bool bFullReference)
{
    grid.removeAll();
    QStringList rows;
    try {
        const QString prefix = GetZAVSetting(QStringLiteral("SIRReferencePrefix")).remove(QStringLiteral("%YY%"));
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        rs.open(conn, SIRRegisterQuery(filter, sortText, conn.dialect(), gUseNRVDocInfo));
        const SIRFields f(rs);
        ShortDates dates;
        const QString falseText = QStringLiteral("False");
        const QString allSystems = QStringLiteral("All ZAV Systems");
        rows.reserve(rs.recordCount());
        for (; !rs.eof(); rs.moveNext()) {
            const bool job = rs.value(f.projectID).toLongLong() > 0;
            QString adiReference = text(rs, f.adiReference);
            if (rs.value(f.adiReference).isNull())
                adiReference = text(rs, f.oldADIReference);
            QString document;
            if (f.docCode >= 0) {
                const QString code = text(rs, f.docCode);
                const QString title = text(rs, f.docTitle);
                document = code.isEmpty() ? title : code + QLatin1Char(' ') + title;
            }
            const QVariant systemID = rs.value(f.systemID);
            const QVariant level = rs.value(f.riskLevel);
            rows << joinRow({SIRReferenceDisplay(text(rs, f.reference), prefix, bFullReference),
                             dates(rs.value(f.dateRaised)),
                             text(rs, f.adiID),
                             adiReference,
                             job ? text(rs, f.projectNumber) : QString(),
                             job ? text(rs, f.projectName) : QString(),
                             text(rs, f.client),
                             text(rs, f.location),
                             text(rs, f.initiator),
                             text(rs, f.details),
                             QString(),
                             text(rs, f.scope),
                             text(rs, f.type),
                             dates(rs.value(f.issuedDate)),
                             text(rs, f.issuedTo),
                             text(rs, f.position),
                             text(rs, f.company),
                             dates(rs.value(f.responseDue)),
                             text(rs, f.status),
                             text(rs, f.classification),
                             text(rs, f.sirID),
                             text(rs, f.email),
                             document,
                             text(rs, f.tracking),
                             falseText,
                             text(rs, f.corrective),
                             text(rs, f.preventive),
                             text(rs, f.evidence),
                             text(rs, f.rootCause),
                             systemID.isNull() ? QString() : systemID.toString(),
                             systemID.isNull() ? allSystems : text(rs, f.systemName),
                             MapRiskLevel(0, std::nullopt, level.isNull() ? -1 : level.toInt()),
                             text(rs, f.issuedBy),
                             text(rs, f.locationID),
                             text(rs, f.departmentID),
                             text(rs, f.department)});
        }
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get SIR Register"), e);
    }
    return FillGridRows(grid, std::move(rows), ImprovementsGrid().columnIndex(QStringLiteral("SIRID")), reselectID);
}

}  // namespace zav
