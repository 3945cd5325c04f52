/*
 * Adds the settings table and the table of records folders, each with the rows a new database
 * starts with. The two are tied by number: the settings row names the folders for a meeting's
 * agenda and minutes, and the same constants number the seeded folder rows. A change to one seed
 * must therefore keep the other in step.
 */
#include "core/schema/Tables.h"
#include "core/schema/ZavSchema.h"

namespace zav {

using db::ColumnType;
using db::TableDef;

namespace {
// The sub-folders of a review meeting that receive its agenda and its minutes.
constexpr int kAgendaFolderID = 1;
// Used both in the settings seed and in the folder seed, as is the agenda's number, so that the
// setting points to a folder row that exists.
constexpr int kMinutesFolderID = 2;
// First half of the folder key. The settings store only the folder number, so a reader of
// MeetingAgendaFolder has to add this record type to find the row: 6 and 1 give "Agenda", 6 and 2
// give "Minutes".
constexpr int kReviewRecordType = 6;
}  // namespace

// The folder constants serve new databases only as seeds; code that needs the current folders
// reads them from the settings row, where other numbers may stand.
void addCoreTables(db::Schema& schema)
{
    // No column here has a default, so the seed spells out a 0 for each flag and for
    // IMTEPreNotify. Columns the seed leaves out, such as the company name, the records path and
    // the reference prefixes, start without a value, and readers must cope with that. A new flag
    // needs its own entry in the seed to start as 0. DBVersion takes kSchemaVersion, which has to
    // fit its 20 characters.
    schema.add(TableDef(QStringLiteral("tblZAV_Settings"))
                   .column(QStringLiteral("SettingID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ZAVRecordsPath"), ColumnType::Text, 255)
                   .column(QStringLiteral("CompanyName"), ColumnType::Text, 255)
                   .column(QStringLiteral("CompanyCode"), ColumnType::Text, 50)
                   .column(QStringLiteral("SIRReferencePrefix"), ColumnType::Text, 20)
                   .column(QStringLiteral("IHReferencePrefix"), ColumnType::Text, 20)
                   .column(QStringLiteral("RiskReferencePrefix"), ColumnType::Text, 20)
                   .column(QStringLiteral("ADIReferencePrefix"), ColumnType::Text, 20)
                   .column(QStringLiteral("IMTEPreNotify"), ColumnType::Integer)
                   .column(QStringLiteral("PesterMode"), ColumnType::Flag)
                   .column(QStringLiteral("UseNRVUsers"), ColumnType::Flag)
                   .column(QStringLiteral("UseNRVServerName"), ColumnType::Text, 255)
                   .column(QStringLiteral("UseNRVVaultName"), ColumnType::Text, 255)
                   .column(QStringLiteral("UseNRVJobs"), ColumnType::Flag)
                   .column(QStringLiteral("UseNRVDocInfo"), ColumnType::Flag)
                   .column(QStringLiteral("DBVersion"), ColumnType::Text, 20)
                   .column(QStringLiteral("SurveySent"), ColumnType::Flag)
                   .column(QStringLiteral("EmailORXSales"), ColumnType::Text, 255)
                   .column(QStringLiteral("EmailORXOrders"), ColumnType::Text, 255)
                   .column(QStringLiteral("EmailORXSupport"), ColumnType::Text, 255)
                   .column(QStringLiteral("ORXWebSite"), ColumnType::Text, 255)
                   .column(QStringLiteral("MeetingAgendaFolder"), ColumnType::Integer)
                   .column(QStringLiteral("MeetingMinutesFolder"), ColumnType::Integer)
                   .key({QStringLiteral("SettingID")})
                   .seed({{QStringLiteral("SettingID"), 1},
                          {QStringLiteral("DBVersion"), QString::fromLatin1(kSchemaVersion)},
                          {QStringLiteral("IMTEPreNotify"), 0},
                          {QStringLiteral("PesterMode"), 0},
                          {QStringLiteral("UseNRVUsers"), 0},
                          {QStringLiteral("UseNRVJobs"), 0},
                          {QStringLiteral("UseNRVDocInfo"), 0},
                          {QStringLiteral("SurveySent"), 0},
                          {QStringLiteral("MeetingAgendaFolder"), kAgendaFolderID},
                          {QStringLiteral("MeetingMinutesFolder"), kMinutesFolderID}}));

    // Folders are numbered within their record type, so another type may have its own folder 1.
    // Active has no default here, unlike in most lists: an insert that leaves it out does not make
    // an active folder.
    schema.add(TableDef(QStringLiteral("tblZAV_RecordsFolders"))
                   .column(QStringLiteral("RecordTypeID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("RecordsFolderID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("RecordsFolderName"), ColumnType::Text, 255)
                   .column(QStringLiteral("Active"), ColumnType::Flag)
                   .key({QStringLiteral("RecordTypeID"), QStringLiteral("RecordsFolderID")})
                   .seed({{QStringLiteral("RecordTypeID"), kReviewRecordType},
                          {QStringLiteral("RecordsFolderID"), kAgendaFolderID},
                          {QStringLiteral("RecordsFolderName"), QStringLiteral("Agenda")},
                          {QStringLiteral("Active"), 1}})
                   .seed({{QStringLiteral("RecordTypeID"), kReviewRecordType},
                          {QStringLiteral("RecordsFolderID"), kMinutesFolderID},
                          {QStringLiteral("RecordsFolderName"), QStringLiteral("Minutes")},
                          {QStringLiteral("Active"), 1}}));
}

}  // namespace zav
