#include "core/schema/Tables.h"

namespace zav {

using db::ColumnType;
using db::TableDef;

namespace {

// A register that other records name by its key and reference text.
TableDef referencedRegister(const char* table, const char* key, const char* reference)
{
    return TableDef(QString::fromLatin1(table))
        .column(QString::fromLatin1(key), ColumnType::Integer, 0, true)
        .column(QString::fromLatin1(reference), ColumnType::Text, 50)
        .key({QString::fromLatin1(key)});
}

}  // namespace

void addRegisterTables(db::Schema& schema)
{
    schema.add(referencedRegister("tblADI_Register", "ADIID", "ADIReference"));
    schema.add(TableDef(QStringLiteral("tblHSE_IncidentsHazardsRegister"))
                   .column(QStringLiteral("IHID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("IHReference"), ColumnType::Text, 50)
                   .column(QStringLiteral("DateOccurred"), ColumnType::Date)
                   .column(QStringLiteral("DateReported"), ColumnType::Date)
                   .column(QStringLiteral("ReportedBy"), ColumnType::Text, 255)
                   .column(QStringLiteral("fADIID"), ColumnType::Integer)
                   // Saves write "" here; the audit's reference comes from the audit.
                   .column(QStringLiteral("ADIReference"), ColumnType::Text, 50)
                   .column(QStringLiteral("fSystemID"), ColumnType::Integer)
                   .column(QStringLiteral("fIHTypeID"), ColumnType::Integer)
                   .column(QStringLiteral("Details"), ColumnType::Memo)
                   .column(QStringLiteral("DetailsLink"), ColumnType::Text, 255)
                   .column(QStringLiteral("DateRecorded"), ColumnType::Date)
                   .column(QStringLiteral("RecordedBy"), ColumnType::Text, 255)
                   .column(QStringLiteral("fIHSeverityID"), ColumnType::Integer)
                   .column(QStringLiteral("fClassification1ID"), ColumnType::Integer)
                   .column(QStringLiteral("fClassification2ID"), ColumnType::Integer)
                   .column(QStringLiteral("fClassification3ID"), ColumnType::Integer)
                   .column(QStringLiteral("RiskLevel"), ColumnType::Integer)
                   .column(QStringLiteral("TargetCloseOut"), ColumnType::Date)
                   .column(QStringLiteral("DateClosed"), ColumnType::Date)
                   .column(QStringLiteral("fQADocID"), ColumnType::Integer)
                   .column(QStringLiteral("fIHStatusID"), ColumnType::Integer)
                   .column(QStringLiteral("fLocationID"), ColumnType::Integer)
                   .column(QStringLiteral("fDepartmentID"), ColumnType::Integer)
                   .column(QStringLiteral("fProjectID"), ColumnType::Integer)
                   .column(QStringLiteral("IHTracking"), ColumnType::Memo)
                   .column(QStringLiteral("CorrectiveAction"), ColumnType::Memo)
                   .column(QStringLiteral("PreventiveAction"), ColumnType::Memo)
                   .column(QStringLiteral("CloseoutReport"), ColumnType::Memo)
                   .column(QStringLiteral("RootCause"), ColumnType::Memo)
                   .column(QStringLiteral("IsNotifiable"), ColumnType::Flag)
                   .column(QStringLiteral("DateNotified"), ColumnType::Date)
                   .key({QStringLiteral("IHID")})
                   // The trend sheets count a system's incidents by year;
                   // the grid lists the newest first.
                   .index({QStringLiteral("fSystemID"), QStringLiteral("DateOccurred")})
                   .index({QStringLiteral("DateOccurred"), QStringLiteral("IHReference")}));
    schema.add(referencedRegister("tblZAV_Meetings", "MeetingID", "MeetingName"));
    schema.add(TableDef(QStringLiteral("tblZAV_DocInfoRegister"))
                   .column(QStringLiteral("CatalogueID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("DocCode"), ColumnType::Text, 50)
                   .column(QStringLiteral("DocTitle"), ColumnType::Text, 255)
                   .key({QStringLiteral("CatalogueID")}));

    schema.add(TableDef(QStringLiteral("tblZAV_ImprovementsRegister"))
                   .column(QStringLiteral("SIRID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("SIRReference"), ColumnType::Text, 50)
                   .column(QStringLiteral("DateRaised"), ColumnType::Date)
                   .column(QStringLiteral("fADIID"), ColumnType::Integer)
                   // An older free-text audit reference; saves write "" into it.
                   .column(QStringLiteral("ADIReference"), ColumnType::Text, 50)
                   .column(QStringLiteral("SIRInitiator"), ColumnType::Text, 255)
                   .column(QStringLiteral("SIRDetails"), ColumnType::Memo)
                   .column(QStringLiteral("SIRTracking"), ColumnType::Memo)
                   .column(QStringLiteral("RiskLevel"), ColumnType::Integer)
                   .column(QStringLiteral("IssuedDate"), ColumnType::Date)
                   .column(QStringLiteral("IssuedTo"), ColumnType::Text, 255)
                   .column(QStringLiteral("IssuedToPosition"), ColumnType::Text, 255)
                   .column(QStringLiteral("IssuedEmailContact"), ColumnType::Text, 255)
                   .column(QStringLiteral("IssuedCompany"), ColumnType::Text, 255)
                   .column(QStringLiteral("ResponseDue"), ColumnType::Date)
                   .column(QStringLiteral("CorrectiveAction"), ColumnType::Memo)
                   .column(QStringLiteral("PreventiveAction"), ColumnType::Memo)
                   .column(QStringLiteral("RootCause"), ColumnType::Memo)
                   .column(QStringLiteral("CloseoutEvidence"), ColumnType::Memo)
                   .column(QStringLiteral("fScopeID"), ColumnType::Integer)
                   .column(QStringLiteral("fSIRStatusID"), ColumnType::Integer)
                   .column(QStringLiteral("fSIRTypeID"), ColumnType::Integer)
                   .column(QStringLiteral("fClassificationID"), ColumnType::Integer)
                   .column(QStringLiteral("fProjectID"), ColumnType::Integer)
                   .column(QStringLiteral("fLocationID"), ColumnType::Integer)
                   .column(QStringLiteral("fDepartmentID"), ColumnType::Integer)
                   .column(QStringLiteral("fQADocID"), ColumnType::Integer)
                   .column(QStringLiteral("fSystemID"), ColumnType::Integer)
                   // The user who issued the request; Null until an issued-to name is saved.
                   .column(QStringLiteral("fIssuedBy"), ColumnType::Integer)
                   .column(QStringLiteral("ClosedDate"), ColumnType::Date)
                   .key({QStringLiteral("SIRID")}));

    schema.add(TableDef(QStringLiteral("tblZAV_ActionsRegister"))
                   .column(QStringLiteral("ActionID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ModuleNo"), ColumnType::Integer)
                   .column(QStringLiteral("DateRaised"), ColumnType::Date)
                   .column(QStringLiteral("ActionTitle"), ColumnType::Text, 255)
                   .column(QStringLiteral("ActionDescription"), ColumnType::Memo)
                   .column(QStringLiteral("MeetingReference"), ColumnType::Text, 100)
                   .column(QStringLiteral("ByWho"), ColumnType::Text, 255)
                   .column(QStringLiteral("ByWhoEmail"), ColumnType::Text, 255)
                   .column(QStringLiteral("ByDepartment"), ColumnType::Text, 255)
                   .column(QStringLiteral("ByWhen"), ColumnType::Date)
                   .column(QStringLiteral("PriorityLevel"), ColumnType::Integer)
                   .column(QStringLiteral("ActionReply"), ColumnType::Memo)
                   .column(QStringLiteral("Closed"), ColumnType::Flag)
                   .column(QStringLiteral("DateClosed"), ColumnType::Date)
                   .column(QStringLiteral("fActionType"), ColumnType::Integer)
                   .column(QStringLiteral("fSIRID"), ColumnType::Integer)
                   .column(QStringLiteral("fIHID"), ColumnType::Integer)
                   .column(QStringLiteral("fRiskID"), ColumnType::Integer)
                   .column(QStringLiteral("fLocationID"), ColumnType::Integer)
                   .column(QStringLiteral("fDepartmentID"), ColumnType::Integer)
                   .column(QStringLiteral("fProjectID"), ColumnType::Integer)
                   .column(QStringLiteral("fQADocID"), ColumnType::Integer)
                   .column(QStringLiteral("fSystemID"), ColumnType::Integer)
                   .column(QStringLiteral("fMeetingID"), ColumnType::Integer)
                   .column(QStringLiteral("fIssuedBy"), ColumnType::Integer)
                   .key({QStringLiteral("ActionID")}));
}

}  // namespace zav
