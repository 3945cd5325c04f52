/*
 * Defines the tables for the surveillance plan, incidents and hazards, meetings, objectives,
 * improvement requests, actions and activity findings, and appends them to the schema the caller
 * passes in. Each definition is one chain on a temporary TableDef: the columns first, then the
 * key, then any unique, required or index calls. Rows refer to each other through integer columns
 * such as fADIID or fMeetingID, and no call here declares those as foreign keys. The activity
 * register is what appointments, findings, incidents and improvement requests point to, while an
 * action can point to an improvement request, an incident, a risk or a meeting. No starting rows
 * are seeded here.
 */
#include "core/schema/Tables.h"

namespace zav {

using db::ColumnType;
using db::TableDef;


// ZavSchema calls this while it builds the one schema that recordset writes are later checked
// against, so a column renamed or retyped here needs the same change in the code that writes it.
// The number after a column's type is its text width; integers, dates and flags pass 0 there only
// to reach the arguments behind it. The boolean that follows is true on each key column. In the
// first table a type's name must be present and unlike the others, so two activity types cannot
// both be called "Internal".
void addRegisterTables(db::Schema& schema)
{
    // Surveillance: activity types, the activities of the plan and their
    // attendees' appointments.
    schema.add(TableDef(QStringLiteral("tblADI_Types"))
                   .column(QStringLiteral("ADITypeID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ADIType"), ColumnType::Text, 100)
                   .column(QStringLiteral("FrequencyDays"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("fRiskID"), ColumnType::Integer)
                   .column(QStringLiteral("StandardScope"), ColumnType::Memo)
                   .column(QStringLiteral("Active"), ColumnType::Flag)
                   .key({QStringLiteral("ADITypeID")})
                   .unique({QStringLiteral("ADIType")})
                   .required({QStringLiteral("ADIType")}));
    // The first index lists five columns that identify a series, then the planned start in
    // descending order, so the first entry under one combination is that series' latest activity;
    // two with the same start follow in ADIID order. fLocationID and fDepartmentID carry a 0
    // default and enter bare. fZAVSystemID and fProjectID have no default, so COALESCE files a
    // Null under the same value as 0. A query has to write the same COALESCE or LOWER expression
    // for these indexes to serve it: LOWER files "Ab-7" and "AB-7" together as "ab-7", which a
    // search on the bare ADIReference does not use.
    schema.add(TableDef(QStringLiteral("tblADI_Register"))
                   .column(QStringLiteral("ADIID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ADIReference"), ColumnType::Text, 50)
                   .column(QStringLiteral("ADICompany"), ColumnType::Text, 255)
                   .column(QStringLiteral("ADILead"), ColumnType::Text, 255)
                   .column(QStringLiteral("fADITypeID"), ColumnType::Integer)
                   .column(QStringLiteral("fZAVSystemID"), ColumnType::Integer)
                   .column(QStringLiteral("fLocationID"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("fDepartmentID"), ColumnType::Integer, 0, true, 0)
                   .column(QStringLiteral("fProjectID"), ColumnType::Integer)
                   .column(QStringLiteral("PlannedStart"), ColumnType::Date)
                   .column(QStringLiteral("PlannedEnd"), ColumnType::Date)
                   .column(QStringLiteral("ActualStart"), ColumnType::Date)
                   .column(QStringLiteral("ActualEnd"), ColumnType::Date)
                   .column(QStringLiteral("PlannedScope"), ColumnType::Memo)
                   .column(QStringLiteral("KeyFindings"), ColumnType::Memo)
                   .column(QStringLiteral("Cancelled"), ColumnType::Flag, 0, true, 0)
                   .column(QStringLiteral("Discontinued"), ColumnType::Flag, 0, true, 0)
                   .key({QStringLiteral("ADIID")})
                   // Each series' latest activity, found without sorting the plan.
                   .index({QStringLiteral("fADITypeID"), QStringLiteral("COALESCE(fZAVSystemID, 0)"),
                           QStringLiteral("fLocationID"), QStringLiteral("fDepartmentID"),
                           QStringLiteral("COALESCE(fProjectID, 0)"), QStringLiteral("PlannedStart DESC"),
                           QStringLiteral("ADIID")})
                   // The references of a year's series, read for the next one.
                   .index({QStringLiteral("LOWER(ADIReference)")}));
    // An appointment has a key of its own, so the table accepts the same user twice for one
    // activity, for instance on two days; code that wants a single appointment per user has to
    // look before it inserts. Meeting attendees work the other way, with the pair of ids as the
    // key. DurationHrs is a fractional number of hours, so an hour and a half is 1.5, whereas a
    // meeting stores the same length as 90 whole minutes. Sent and AttendedOK start at 0 and are
    // separate columns, so setting one says nothing about the other.
    schema.add(TableDef(QStringLiteral("tblADI_Appointments"))
                   .column(QStringLiteral("AppointmentID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fADIID"), ColumnType::Integer)
                   .column(QStringLiteral("fUserID"), ColumnType::Integer)
                   .column(QStringLiteral("AppointmentDateTime"), ColumnType::DateTime)
                   .column(QStringLiteral("DurationHrs"), ColumnType::Double)
                   .column(QStringLiteral("Sent"), ColumnType::Flag, 0, true, 0)
                   .column(QStringLiteral("AttendedOK"), ColumnType::Flag, 0, true, 0)
                   .key({QStringLiteral("AppointmentID")}));
    // The first index puts the system before the date, so the incidents of one system in one year
    // form a single run of entries. That holds while the query compares DateOccurred itself with
    // the first day of the year and of the next; a function wrapped around the column would lose
    // the date range. The second index starts with the date for lists that span systems, and
    // IHReference settles the order within a day. It can be read backwards for newest first, which
    // is why no DESC is needed. An incident has three classification columns, where an improvement
    // request has one.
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
    // Management review: meetings with their types and attendees, and the
    // objectives and targets.
    schema.add(TableDef(QStringLiteral("tblZAV_MeetingTypes"))
                   .column(QStringLiteral("MeetingTypeID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("MeetingType"), ColumnType::Text, 100)
                   .column(QStringLiteral("FrequencyInWeeks"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("NoticeInDays"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("Active"), ColumnType::Flag, 0, false, 1)
                   .key({QStringLiteral("MeetingTypeID")})
                   .unique({QStringLiteral("MeetingType")})
                   .required({QStringLiteral("MeetingType")}));
    // The type, system, location, department and job links default to 0 here, while the same kinds
    // of link in the incident, improvement and action registers have no default. A query that
    // looks for meetings without a location therefore has to expect 0, and one shared with those
    // registers has to allow for Null as well. A meeting saved without a length gets 30 minutes.
    // ScheduledFor carries a time of day and HeldOn only a date, so the two cannot be compared for
    // equality directly. The four flags are independent columns, and nothing in the table stops a
    // cancelled meeting from also having NoticeGiven set.
    schema.add(TableDef(QStringLiteral("tblZAV_Meetings"))
                   .column(QStringLiteral("MeetingID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("MeetingName"), ColumnType::Text, 50)
                   .column(QStringLiteral("fMeetingTypeID"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("ScheduledFor"), ColumnType::DateTime)
                   .column(QStringLiteral("DurationInMinutes"), ColumnType::Integer, 0, false, 30)
                   .column(QStringLiteral("HeldOn"), ColumnType::Date)
                   .column(QStringLiteral("fSystemID"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("fLocationID"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("fDepartmentID"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("fJobID"), ColumnType::Integer, 0, false, 0)
                   .column(QStringLiteral("KeyPoints"), ColumnType::Memo)
                   .column(QStringLiteral("Cancelled"), ColumnType::Flag, 0, false, 0)
                   .column(QStringLiteral("Discontinued"), ColumnType::Flag, 0, false, 0)
                   .column(QStringLiteral("NoticeGiven"), ColumnType::Flag, 0, false, 0)
                   .column(QStringLiteral("MinutesSent"), ColumnType::Flag, 0, false, 0)
                   .key({QStringLiteral("MeetingID")}));
    // No key of its own: a meeting and a user make the row.
    schema.add(TableDef(QStringLiteral("tblZAV_MeetingAttendees"))
                   .column(QStringLiteral("fMeetingID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fUserID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("Chair"), ColumnType::Flag, 0, false, 0)
                   .column(QStringLiteral("Appologies"), ColumnType::Flag, 0, false, 0)
                   .key({QStringLiteral("fMeetingID"), QStringLiteral("fUserID")}));
    // The system link falls back to -1 here, not to 0 as it does for meetings, so a condition on
    // fSystemID copied from a meetings query would select different rows. PriorityLevel has no
    // default, so the schema supplies no priority for an objective saved without one. There is no
    // completed flag either: DateCompleted is the column that records completion, next to the
    // TargetDate it can be measured against. Progress and Outcome are separate memos, so writing
    // the outcome leaves the progress notes as they were.
    schema.add(TableDef(QStringLiteral("tblZAV_ObjectivesTargets"))
                   .column(QStringLiteral("ObjectiveID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("Objective"), ColumnType::Memo)
                   .column(QStringLiteral("fSystemID"), ColumnType::Integer, 0, false, -1)
                   .column(QStringLiteral("PriorityLevel"), ColumnType::Integer)
                   .column(QStringLiteral("TargetDate"), ColumnType::Date)
                   .column(QStringLiteral("Progress"), ColumnType::Memo)
                   .column(QStringLiteral("Outcome"), ColumnType::Memo)
                   .column(QStringLiteral("DateCompleted"), ColumnType::Date)
                   .key({QStringLiteral("ObjectiveID")}));

    // The person a request is issued to is held as text, with name, position, e-mail address and
    // company in the row itself, so it can name somebody who has no user record, and a later
    // change to a user does not alter it. The issuer is the opposite, a user id in fIssuedBy.
    // Several columns nearly match those of the incident register but not quite: the closing date
    // is ClosedDate here and DateClosed there, and the closing memo is CloseoutEvidence here and
    // CloseoutReport there. A query or form that serves both registers has to map these names.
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

    // The links to an improvement request, an incident, a risk and a meeting stand side by side,
    // and no rule in the table makes exactly one of them filled; the code that saves an action
    // decides that. Closed and DateClosed are likewise separate, so closing or reopening an action
    // means writing both, or a list filtered on the flag and one filtered on the date will
    // disagree. Closed has no default, unlike Cancelled in the activity register. ByDepartment is
    // free text beside the numeric fDepartmentID, and MeetingReference is free text beside
    // fMeetingID, so changing one of a pair leaves the other as it was.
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

    // A finding of a surveillance activity; fQADocID negative names a vault
    // document.
    schema.add(TableDef(QStringLiteral("tblADI_Findings"))
                   .column(QStringLiteral("FindingID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("fADIID"), ColumnType::Integer)
                   .column(QStringLiteral("FindingDetails"), ColumnType::Memo)
                   .column(QStringLiteral("ClauseNo"), ColumnType::Text, 255)
                   .column(QStringLiteral("fSIRTypeID"), ColumnType::Integer)
                   .column(QStringLiteral("fQADocID"), ColumnType::Integer)
                   .column(QStringLiteral("Failed"), ColumnType::Flag)
                   .column(QStringLiteral("Resolved"), ColumnType::Flag)
                   .key({QStringLiteral("FindingID")})
                   // The findings grid follows the chosen activity.
                   .index({QStringLiteral("fADIID")}));
}

}  // namespace zav
