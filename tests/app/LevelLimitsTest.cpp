// Every permit that a routine opens with a level (a LevelLimit), run as a
// User, a ZAV Officer and an Administrator as stored (the level kept since
// the login is always Administrator's, as for a user demoted meanwhile): a
// level below the routine's stores nothing and says so; the routine's own
// level and above store. The table is what the permits declare, so that a
// new register's routines cannot go untested: a new register adds its rows
// here. A routine that writes without opening a permit at all is refused by
// the database layer itself, and fails every test that runs it.
#include "actionservice/ActionsRegister.h"
#include "compliance/Certificates.h"
#include "compliance/ComplianceData.h"
#include "core/AccessRights.h"
#include "core/Names.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/RowAsRead.h"
#include "core/Settings.h"
#include "core/schema/ZavSchema.h"
#include "documents/DocDetailsSave.h"
#include "documents/DocumentCheckIn.h"
#include "documents/DocumentQuery.h"
#include "documents/DocumentRegister.h"
#include "documents/DocumentTemplates.h"
#include "documents/DocumentTypes.h"
#include "documents/VariantLists.h"
#include "documents/VersionFile.h"
#include "equipment/IMTEItemStore.h"
#include "equipment/IMTEServiceRecords.h"
#include "equipment/IMTESetupLists.h"
#include "incidents/IncidentReferenceLists.h"
#include "improvements/ImprovementsRegister.h"
#include "incidents/IncidentSave.h"
#include "lists/ReferenceSavers.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "risk/RiskConfigSavers.h"
#include "risk/RiskItemSave.h"
#include "riskmodel/RiskMatrix.h"
#include "support/RegisterFixture.h"
#include "support/TempHome.h"
#include "surveillance/ADIAppointments.h"
#include "surveillance/ADIPlanGenerator.h"
#include "surveillance/ADIRegister.h"
#include "surveillance/ADITypes.h"
#include "surveillance/FindingRecord.h"
#include "users/TabRights.h"
#include "users/UserAccounts.h"
#include "users/UserAdmin.h"
#include "vault/VaultFormat.h"
#include "reports/RegisterRenumbering.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

using namespace zav;

namespace {

// One row of the table that runAllAs works through. A row is judged by what it leaves behind: its
// evidence is taken before and after run, and the two answers must differ when the stored level is
// high enough and agree when it is not. So a row is useful only if its change shows in the
// evidence. A row that wrote back the value already there would look like a refusal.
struct Routine
{
    // Must equal a key of LevelLimitedRoutines() to the letter, including any state in brackets.
    // "SaveReviewMeeting" and "SaveReviewMeeting (held or cancelled)" are two rows, since one
    // routine may open permits of different levels. runAllAs stops at a name that the map does not
    // hold.
    const char* name;
    // Called once in each pass over the table. It takes no level and returns nothing: whatever the
    // routine answers is dropped here, and the verdict comes from the evidence and the messages.
    std::function<void()> run;
    QString evidence;    // a query whose answer the routine changes when it stores
    bool quiet = false;  // below its level it leaves the change without a box
    // An empty function tests as false, and runAllAs then falls back to the query. The rows that
    // set it look at files instead, such as the number of certificate slots in use or whether a
    // file has become writable, and they leave evidence as an empty string.
    std::function<QVariant()> look = {};  // in place of the query, for what is not in the database
};

// Puts a file of known content in place, making its folders first and replacing what an earlier
// call left at that path. The checks are fatal only to this helper: a failed ASSERT returns from
// writeFile and marks the test failed, while the caller goes on with its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Holds one stored record for each state that a permit distinguishes (a meeting planned or held,
// an action open or closed, a version draft or approved) and the table of routines that act on
// them. SetUp, routines() and runAllAs depend on each other's ids and values: a row passes the
// value SetUp stored as the one shown to the user, so a value changed in one place must be changed
// in the other.
class LevelLimitsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure inside the base SetUp returns only from that function. The
        // test after it makes this one stop as well, before it inserts rows through a connection
        // that may not have been opened.
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The rows below point to places by number (location 2 or 3, department 4, project 6) and
        // this function inserts none of them itself. SaveLocationParameter later hands over
        // "Perth" as the name shown for location 2, so that name has to agree with what is stored.
        addPlaces();
        // Person 1 is the one who logs in, and runAllAs overwrites the level given here. Person 2
        // is the attendee already stored with meetings and appointments. Person 3 is the one whom
        // rows add to a meeting, or whose role and tabs they change.
        for (int id : {1, 2, 3})
            addUser(id, QStringLiteral("Person %1").arg(id), QString(), kLevelUser);
        // The type of all four meetings below, and the meetingTypeID that the table's MeetingInput
        // sends back unchanged.
        insert(QStringLiteral("tblZAV_MeetingTypes"), {{"MeetingTypeID", 1},
                                                       {"MeetingType", "Board"},
                                                       {"FrequencyInWeeks", 52},
                                                       {"NoticeInDays", 14},
                                                       {"Active", 1}});
        // Meeting 1 planned, meeting 2 held.
        for (int id : {1, 2})
            insert(QStringLiteral("tblZAV_Meetings"),
                   {{"MeetingID", id},
                    {"fMeetingTypeID", 1},
                    {"MeetingName", QStringLiteral("Board %1").arg(id)},
                    {"ScheduledFor", "2026-03-02 09:00:00"},
                    {"HeldOn", id == 2 ? QVariant(QStringLiteral("2026-03-02")) : QVariant()},
                    {"DurationInMinutes", 45},
                    {"fSystemID", 1},
                    {"fLocationID", 2},
                    {"fDepartmentID", 4},
                    {"fJobID", 0}});
        // DateCompleted is filled in, which puts the objective under the "SaveObjective
        // (completed)" declaration. The row in the table sends the same completion date back and
        // changes the text from "Done" to "Reopened".
        insert(QStringLiteral("tblZAV_ObjectivesTargets"), {{"ObjectiveID", 1},
                                                            {"Objective", "Done"},
                                                            {"fSystemID", 1},
                                                            {"PriorityLevel", 2},
                                                            {"TargetDate", "2026-09-01"},
                                                            {"DateCompleted", "2026-02-01"}});
        // Meeting 1 gets its attendee here, and meetings 2 to 4 get theirs further down.
        // Appologies starts at 0 so that the UPDATE row has something to turn over. That row and
        // the ADD row both work on meeting 1, the second by bringing in person 3.
        insert(QStringLiteral("tblZAV_MeetingAttendees"),
               {{"fMeetingID", 1}, {"fUserID", 2}, {"Chair", 0}, {"Appologies", 0}});
        // "Evacuate" is repeated as the value shown in the SaveADITypeParameter row and must stay
        // the same in both places. The 30 days are what the dates of the activities below are
        // chosen around.
        insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 1},
                                                {"ADIType", "Fire Drill"},
                                                {"FrequencyDays", 30},
                                                {"fRiskID", 3},
                                                {"StandardScope", "Evacuate"},
                                                {"Active", 1}});
        // Thirty-five days back, against a frequency of 30 days: counted on from there, the next
        // dates fall 5 days ago, 25 days ahead and 55 days ahead. The AdvanceADIPlan row plans up
        // to 40 days ahead, so the first two lie within its range and the register has room to
        // grow. The date is relative to today so that this holds whenever the tests run.
        const QString latest = sys::today().addDays(-35).toString(Qt::ISODate);
        // Activity 6 holds finding 1 and activity 7 is there for the finding to be moved to.
        // Neither has key findings or an actual date, unlike activity 8 further down, which stands
        // for the completed state.
        for (int id : {6, 7})
            insert(QStringLiteral("tblADI_Register"), {{"ADIID", id},
                                                       {"ADIReference", QStringLiteral("ADI-%1").arg(id)},
                                                       {"ADICompany", "Internal"},
                                                       {"ADILead", "Olga"},
                                                       {"fADITypeID", 1},
                                                       {"fZAVSystemID", 1},
                                                       {"fLocationID", 2},
                                                       {"fDepartmentID", 4},
                                                       {"fProjectID", 6},
                                                       {"PlannedStart", latest},
                                                       {"PlannedEnd", latest},
                                                       {"PlannedScope", "Walk"},
                                                       {"Cancelled", 0},
                                                       {"Discontinued", 0}});
        // Two rows of the table use this finding in turn: the first changes its text, the second
        // moves it from activity 6 to 7.
        insert(QStringLiteral("tblADI_Findings"), {{"FindingID", 1}, {"fADIID", 6}, {"FindingDetails", "As found"}});
        // A series of two not started, the later one to go when the first
        // is discontinued.
        for (int id : {10, 11})
            insert(QStringLiteral("tblADI_Register"),
                   {{"ADIID", id},
                    {"ADIReference", QStringLiteral("ADI-%1").arg(id)},
                    {"fADITypeID", 1},
                    {"fZAVSystemID", 2},
                    {"fLocationID", 3},
                    {"fDepartmentID", 0},
                    {"fProjectID", 0},
                    {"PlannedStart", sys::today().addDays(id == 10 ? -100 : -70).toString(Qt::ISODate)},
                    {"PlannedEnd", sys::today().addDays(id == 10 ? -100 : -70).toString(Qt::ISODate)},
                    {"Cancelled", 0},
                    {"Discontinued", 0}});
        // RecommendedInterval is the interval that gauge 1 follows, since the gauge's own
        // ServiceDays is stored as 0. The gauge itself is inserted further down with this type's
        // id.
        insert(QStringLiteral("tblIMTE_ItemTypes"), {{"ItemTypeID", 1},
                                                     {"ItemTypeName", "Gauge"},
                                                     {"Category", "A"},
                                                     {"fServiceTypeRequired", 3},
                                                     {"RecommendedInterval", 365},
                                                     {"Active", 1}});
        // Stored active, so that the SaveIMTESupplierParameter row can switch it off. The
        // UpdateIMTEPreferredSupplier row names the same supplier 1.
        insert(QStringLiteral("tblIMTE_SuppliersList"),
               {{"SupplierID", 1}, {"SupplierName", "Calib Co"}, {"Active", 1}, {"ApprovedSupplier", 1}});
        // Two requirements, so that the rows do not meet: a document is linked to 902, while 901
        // is the one deleted.
        for (int id : {901, 902})
            insert(QStringLiteral("tblZAV_ISORequirements"), {{"ISORequirementID", id},
                                                              {"RequirementTitle", QStringLiteral("Requirement %1").arg(id)},
                                                              {"SortIndex", 0},
                                                              {"Active", 1}});
        // Meetings 3 pending and 4 held, each attended by Person 2 (so is
        // held meeting 2).
        for (int id : {3, 4})
            insert(QStringLiteral("tblZAV_Meetings"),
                   {{"MeetingID", id},
                    {"fMeetingTypeID", 1},
                    {"MeetingName", QStringLiteral("Board %1").arg(id)},
                    {"ScheduledFor", "2026-03-02 09:00:00"},
                    {"HeldOn", id == 4 ? QVariant(QStringLiteral("2026-03-02")) : QVariant()},
                    {"fSystemID", 1},
                    {"fLocationID", 2}});
        // Meeting 1 is left out because its attendee is stored above, and a second row for the
        // same meeting and user would be a duplicate. In meetings 3 and 4 the SaveMeetingAttendees
        // rows put person 3 in place of person 2, so the evidence goes from 2 to 3. In meeting 2
        // the REMOVE row takes person 2 out and the count falls from 1 to 0.
        for (int id : {2, 3, 4})
            insert(QStringLiteral("tblZAV_MeetingAttendees"),
                   {{"fMeetingID", id}, {"fUserID", 2}, {"Chair", 0}, {"Appologies", 0}});
        // Activity 8 completed, with an appointment.
        insert(QStringLiteral("tblADI_Register"), {{"ADIID", 8},
                                                   {"ADIReference", "ADI-8"},
                                                   {"fADITypeID", 1},
                                                   {"fZAVSystemID", 1},
                                                   {"fLocationID", 2},
                                                   {"PlannedStart", latest},
                                                   {"PlannedEnd", latest},
                                                   {"KeyFindings", "All exits clear"},
                                                   {"Cancelled", 0},
                                                   {"Discontinued", 0}});
        // The appointment that the row calling UpdateADIAppointment with -1 is to remove: the
        // count for activity 8 goes from 1 to 0. The later MakeADIAppointments row for the same
        // activity then counts up from whatever that row left.
        insert(QStringLiteral("tblADI_Appointments"),
               {{"AppointmentID", 1}, {"fADIID", 8}, {"fUserID", 2}, {"DurationHrs", 1}, {"Sent", 0}, {"AttendedOK", 0}});
        // Incident 1 being analysed, incident 2 at its actions (its
        // identification locked but for an Administrator).
        for (int id : {1, 2})
            insert(QStringLiteral("tblHSE_IncidentsHazardsRegister"),
                   {{"IHID", id},
                    {"IHReference", QStringLiteral("IH-%1").arg(id)},
                    {"DateOccurred", "2026-02-02"},
                    {"DateReported", "2026-02-02"},
                    {"DateRecorded", "2026-02-03"},
                    {"RecordedBy", "Olga"},
                    {"Details", "Slipped on the stairs"},
                    {"fSystemID", 2},
                    {"fLocationID", 2},
                    {"fIHStatusID", id == 1 ? 2 : 5},
                    {"RiskLevel", MapRiskLevel(0, QStringLiteral("Minor")).toInt()},
                    {"IsNotifiable", 0}});
        // Improvement request 1 raised, 2 issued.
        for (int id : {1, 2})
            insert(QStringLiteral("tblZAV_ImprovementsRegister"),
                   {{"SIRID", id},
                    {"SIRReference", QStringLiteral("IR-%1").arg(id)},
                    {"DateRaised", "2026-02-02"},
                    {"SIRInitiator", "Olga"},
                    {"SIRDetails", "Labels fade"},
                    {"fSystemID", 1},
                    {"fLocationID", 2},
                    {"RiskLevel", MapRiskLevel(0, QStringLiteral("Minor")).toInt()},
                    {"fSIRStatusID", id},
                    {"IssuedTo", id == 2 ? QVariant(QStringLiteral("Ivan")) : QVariant()},
                    {"IssuedCompany", id == 2 ? QVariant(QStringLiteral("Acme")) : QVariant()},
                    {"IssuedDate", id == 2 ? QVariant(QStringLiteral("2026-02-03")) : QVariant()},
                    {"ResponseDue", id == 2 ? QVariant(QStringLiteral("2026-02-17")) : QVariant()}});
        // Corrective action 1 open and not assigned, 2 closed.
        for (int id : {1, 2})
            insert(QStringLiteral("tblZAV_ActionsRegister"),
                   {{"ActionID", id},
                    {"ModuleNo", 4},
                    {"DateRaised", "2026-02-02"},
                    {"fSystemID", 1},
                    {"fLocationID", 2},
                    {"fMeetingID", 0},
                    {"fSIRID", 0},
                    {"fIHID", 0},
                    {"fRiskID", 0},
                    {"ActionTitle", QStringLiteral("Action %1").arg(id)},
                    {"ActionDescription", "Fix the guard"},
                    {"ActionReply", id == 2 ? QVariant(QStringLiteral("Fixed")) : QVariant()},
                    {"ByWho", id == 2 ? QVariant(QStringLiteral("Ivan")) : QVariant()},
                    {"ByWhen", id == 2 ? QVariant(QStringLiteral("2026-02-09")) : QVariant()},
                    {"PriorityLevel", MapPriority(QStringLiteral("Medium")).toInt()},
                    {"Closed", id == 2 ? 1 : 0},
                    {"DateClosed", id == 2 ? QVariant(QStringLiteral("2026-02-10")) : QVariant()}});
        // Risk 1 closed.
        insert(QStringLiteral("tblRisk_ItemsRegister"),
               {{"ROItemID", 1},
                {"ROReference", "RO-1"},
                {"DateRaised", "2026-02-02"},
                {"RaisedBy", "Olga"},
                {"RODetails", "Crane near the lines"},
                {"ROCause", "Tight yard"},
                {"fROTypeID", 1},
                {"fSystemID", 1},
                {"fLocationID", 2},
                {"fLikelihoodID", 2},
                {"fResidualRiskID", MapRiskLevel(0, QStringLiteral("Minor")).toInt()},
                {"fROStatusID", 7},
                {"ClosedOn", "2026-02-20"},
                {"Confidential", 0}});
        // A gauge that follows its type's interval, with a result filed.
        insert(QStringLiteral("tblIMTE_ItemsRegister"), {{"ItemID", 1},
                                                         {"fItemTypeID", 1},
                                                         {"ItemIdentifier", "G-0"},
                                                         {"LastServiceDone", "2026-01-05"},
                                                         {"NextServiceDue", "2027-01-05"},
                                                         {"ServiceDays", 0},
                                                         {"NotificationSent", 0}});
        // The link begins with "/old/IMTE Records/", the very text the RebaseIMTEResultsLinks row
        // gives as the old folder. With another beginning there would be nothing to rebase and the
        // evidence would stay the same.
        insert(QStringLiteral("tblIMTE_ServiceRecords"),
               {{"RecordID", 1}, {"fItemID", 1}, {"ResultsLink", "/old/IMTE Records/r1.pdf"}});
        // Documents 50 to 53 of type 20, each with a version A, 53's
        // approved, the others draft; 52's file lies in the records folder.
        gRecordsPath = home_ + QStringLiteral("/root/");
        // The folder has to exist before the next line marks it as the records root.
        QDir().mkpath(gRecordsPath);
        // A fatal check, because the rows that file documents and templates work below this root.
        // A failure here returns from SetUp with the test marked as failed.
        ASSERT_TRUE(MarkRecordsRoot(gRecordsPath));  // as the set-up leaves it
        // A global that the document routines read. It gets the same text that the versions below
        // store as RepositoryPath, so the path on record and the folder in use agree.
        gDocInfoRecordsPath = records();
        // "PR" is the code that the SaveDocumentTypeParameter row passes as the one shown, and the
        // type's id 20 is also the filter of the list that the check-in row retrieves.
        insert(QStringLiteral("tblZAV_DocInfoTypes"), {{"DocTypeID", 20},
                                                       {"DocType", "Procedure"},
                                                       {"Active", 1},
                                                       {"OpenAsPDF", 0},
                                                       {"ReviewIntervalMonths", 12},
                                                       {"CodeProforma", "PR"}});
        // Each document serves its own rows, which keeps their changes apart: 50 has its profile,
        // variants, versions and link changed, 51 its status, code and repository path, 52 its
        // file and single fields, and 53 is the approved one.
        for (int id : {50, 51, 52, 53}) {
            // Document 51 alone has a code beginning with "XXX" instead of the type's "PR". The
            // ApplyCompanyCodeToDocCodes row takes that code as its evidence, so it is the one
            // expected to change when "ACME" is applied.
            insert(QStringLiteral("tblZAV_DocInfoRegister"), {{"CatalogueID", id},
                                                              {"fDocTypeID", 20},
                                                              {"DocCode", id == 51 ? QStringLiteral("XXX-51")
                                                                                   : QStringLiteral("PR-%1").arg(id)},
                                                              {"DocTitle", QStringLiteral("Procedure %1").arg(id)},
                                                              {"fSystemID", 1},
                                                              {"HistoryLog", ""}});
            // One variant for each document, at level 1. The version inserted next refers to it by
            // fVariantLevelID, and profile() repeats its author, owner and priority.
            insert(QStringLiteral("tblZAV_DocInfoRegisterVariants"),
                   {{"fCatalogueID", id}, {"VariantLevel", 1}, {"Author", "Ann"}, {"DocOwner", "Bob"}, {"fPriorityID", 1},
                    {"fThemeID", 0}});
            // Only document 53 gets work status 4 and an approver; the other three stay at 0
            // without one. This one difference brings the rows for an approved version under their
            // own declaration.
            insert(QStringLiteral("tblZAV_DocInfoRegisterVersions"), {{"fCatalogueID", id},
                                                                      {"fVariantLevelID", 1},
                                                                      {"VersionLevel", "A"},
                                                                      {"DateCreated", "2026-01-10 09:00:00"},
                                                                      {"fWorkStatusID", id == 53 ? 4 : 0},
                                                                      {"ApprovedBy", id == 53 ? QVariant("Ada") : QVariant()},
                                                                      {"WinFolderID", 1},
                                                                      {"FileVerExtension", " 0001 A"},
                                                                      {"RepositoryPath", records()},
                                                                      {"FileType", ".txt"},
                                                                      {"SizeOnDisk", 0}});
        }
        // Procedure 51's version B still names the folder before a move.
        insert(QStringLiteral("tblZAV_DocInfoRegisterVersions"), {{"fCatalogueID", 51},
                                                                  {"fVariantLevelID", 1},
                                                                  {"VersionLevel", "B"},
                                                                  {"DateCreated", "2026-01-11 09:00:00"},
                                                                  {"fWorkStatusID", 0},
                                                                  {"WinFolderID", 1},
                                                                  {"FileVerExtension", " 0001 B"},
                                                                  {"RepositoryPath", "/old/Documented Information/"},
                                                                  {"FileType", ".txt"},
                                                                  {"SizeOnDisk", 0}});
        // The path is put together from what version A of document 52 stores: "Folder 1" from
        // WinFolderID 1, then "Z" with the catalogue number padded to nine digits (000000052),
        // then FileVerExtension " 0001 A" and FileType ".txt". If one of those columns is changed
        // above, the name must be changed here as well, or the version has no file to be replaced
        // at check-in.
        writeFile(records() + QStringLiteral("Folder 1/Z000000052 0001 A.txt"), "as approved last");
        // A certificate picture in the last slot, and one to add.
        gGraphicsRecordsPath = home_ + QStringLiteral("/root/Graphics/");
        // Slot 7 is the one that the RemoveCertificatePicture row empties. The row before it adds
        // a picture. Both take the number of slots in use as evidence, so one slot must be filled
        // before they start.
        writeFile(CertificatePicturePath(7), "a certificate");
        // The picture that the AddCertificatePicture row brings in. It lies in the home folder,
        // outside the graphics folder, so it does not count as a slot before it is added.
        writeFile(home_ + QStringLiteral("/certificate.jpg"), "another certificate");
        // The file that is checked in over document 52's version A. Its extension differs from the
        // stored ".txt" on purpose, as the evidence of that row is the FileType column.
        writeFile(home_ + QStringLiteral("/edited.pdf"), "edited outside");
        // The source for the InstallDocumentTemplate row, which is judged by what
        // FindDocumentTemplate returns for type 20 before and after.
        writeFile(home_ + QStringLiteral("/template.docx"), "a template");
    }

    // The paths are globals and outlive the fixture. Left set, they would point the next test in
    // the process at this test's folders. gImprovementRecordsPath is not set in SetUp: the
    // CopyOldCertificateGraphics row sets it while the table runs, so it is cleared here with the
    // others. The base class is torn down last.
    void TearDown() override
    {
        gRecordsPath.clear();
        gDocInfoRecordsPath.clear();
        gGraphicsRecordsPath.clear();
        gImprovementRecordsPath.clear();
        RegisterTest::TearDown();
    }

    // Lies below the "/root/" folder that SetUp gives to gRecordsPath. The closing slash is part
    // of the value: callers append "Folder 1/..." directly, and the same text is stored as
    // RepositoryPath.
    QString records() const { return home_ + QStringLiteral("/root/Documented Information/"); }

    // Procedure 50's profile as the details dialog shows it.
    static DocumentRecord profile()
    {
        // The values repeat what SetUp stored for document 50, so that a row which alters one
        // field changes that field and no other. Rows for another document start from this record
        // and overwrite its number and whatever else they need. A new column filled in SetUp may
        // have to be filled here too.
        DocumentRecord d;
        d.CategoryID = 20;
        d.CategoryName = QStringLiteral("Procedure");
        d.ZAVSystemID = 1;
        d.CatalogueID = 50;
        d.Number = QStringLiteral("PR-50");
        d.Title = QStringLiteral("Procedure 50");
        d.Author = QStringLiteral("Ann");
        d.Owner = QStringLiteral("Bob");
        d.VariantLevel = 1;
        d.VersionLevel = QStringLiteral("A");
        // The record carries the priority's name while the variant stores its id. The name is
        // looked up from id 1, the fPriorityID inserted above, so the two cannot drift apart.
        d.Priority = GetPriorityName(1);
        d.WorkStatus = QStringLiteral("DRAFT");
        return d;
    }

    // A grid of the named columns holding one typed row (tab-separated).
    static std::unique_ptr<ui::GridModel> typedRow(std::initializer_list<const char*> names, const QString& row)
    {
        // The row goes in through addItem, as one typed by the user and not loaded from the table.
        // A caller that needs a loaded row reloads it with setRows, as the SaveLinkedNRVCategories
        // row does. Cells are matched to the names by position, so a row text needs a tab for each
        // blank cell in between.
        auto model = std::make_unique<ui::GridModel>();
        QList<ui::GridColumn> columns;
        for (const char* name : names)
            columns << ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(name)};
        model->setColumns(columns);
        model->addItem(row);
        return model;
    }

    // One new row typed into every column that any of the list savers reads.
    static std::unique_ptr<ui::GridModel> typedLists()
    {
        // One grid serves many savers. It can do so if each saver looks its columns up by name and
        // passes over the rest. A saver that needs a column missing from this list has to have it
        // added here, and the loop below must give it a value that the saver accepts.
        const QStringList columns{
            "ID", "TypeID", "ClassificationID", "TreatmentID", "ControlID", "CriteriaID", "IHTypeID", "IHSeverityID",
            "Classification", "Description", "Treatment", "Control", "Criteria", "IHType", "IHSeverity",
            "IHSeverityDefinition", "Code", "SystemID", "SystemName", "MeetingType", "Frequency", "Period",
            "NoticeInDays", "Days", "ADIType", "RiskLevel", "StandardScope", "LocationID", "LocationName",
            "DepartmentID", "DepartmentName", "ProjectID", "ProjectNo", "ProjectName", "ClientName", "ScopeID",
            "ScopeName", "SIRTypeID", "SIRType", "ActionTypeID", "ActionType", "ArisingFromID", "SIRClassificationID",
            "SIRClassification", "FolderID", "FolderPath", "Active"};
        auto model = std::make_unique<ui::GridModel>();
        QList<ui::GridColumn> grid;
        for (const QString& name : columns)
            grid << ui::GridColumn{name, name};
        model->setColumns(grid);
        QStringList cells;
        // Values are chosen by column name, and the first match counts. Names ending in "ID" get
        // 0, which marks the row as new. "Days" is compared as a whole, so NoticeInDays is not
        // taken for it and gets the number 2. A column with no rule of its own gets a text made
        // from its name: MeetingType becomes "New MeetingType".
        for (const QString& name : columns) {
            if (name.endsWith(QLatin1String("ID")))
                cells << QStringLiteral("0");
            else if (name == QLatin1String("Active"))
                cells << QStringLiteral("-1");
            else if (name == QLatin1String("Frequency") || name == QLatin1String("NoticeInDays"))
                cells << QStringLiteral("2");
            else if (name == QLatin1String("Period"))
                cells << QStringLiteral("Months");
            else if (name == QLatin1String("Days"))
                cells << QStringLiteral("Days");
            else if (name == QLatin1String("RiskLevel"))
                cells << QStringLiteral("Major");
            else
                cells << QStringLiteral("New ") + name;
        }
        // A single blank row is loaded first and the cells are then set one by one. Each value
        // therefore reaches the grid as an edit of a loaded row, which is what a saver that writes
        // only changed cells looks for.
        model->setRows({QString()});
        for (int c = 0; c < columns.size(); ++c)
            model->setCell(0, c, cells.at(c));
        return model;
    }

    // A new user row of the users grid.
    static std::unique_ptr<ui::GridModel> newUserRow()
    {
        // The grid has thirteen columns and the row text below has a cell for each, blank ones
        // included. "User" stands under ZAVAccessLevel and -1 under Active. An id of 0 makes it a
        // new account, so the evidence is the number of users.
        auto model = std::make_unique<ui::GridModel>();
        QList<ui::GridColumn> columns;
        for (const char* name : {"UserID", "UserName", "NTUserName", "UserRole", "EmailContact", "ZAVAccessLevel",
                                 "RiskAlertLevel", "PriorityAlertLevel", "Active", "AutoSendIMTE", "UserLocation",
                                 "UserDiscipline", "NRVUserID"})
            columns << ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(name)};
        model->setColumns(columns);
        model->addItem(QStringLiteral("0\tNewcomer\tnewcomer\tClerk\t\tUser\t\t\t-1\t0\t\t\t"));
        return model;
    }

    // The activity as its dialog shows it, changed by `change`, saved
    // against the row as read.
    static void saveActivity(int id, const std::function<void(ADIValues&)>& change)
    {
        // The row is read before anything else, as the dialog does when it opens. SaveADIRow holds
        // the stored row against this reading, so a reading taken after the change would have
        // nothing to compare with.
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblADI_Register"), QStringLiteral("ADIID"), id);
        ADIRecord r;
        GetADIDetails(id, r);
        // Turns a date as shown into a QDate, with today for a blank or unreadable one. Activities
        // 6 and 8 have no actual start or end stored, so their blank texts come out here as
        // today's date.
        const auto shown = [](const QString& text) {
            const QDate day = sys::dateFromShortDate(text);
            return day.isValid() ? day : sys::today();
        };
        // Designated initializers have to follow the order in which ADIValues declares its
        // members, and a member left out takes its default. A new field of the dialog should be
        // copied from the record here too, or each save through this helper would send the default
        // in place of the stored value.
        ADIValues v{.reference = r.ADIReference,
                    .company = r.ADICompany,
                    .lead = r.ADILead,
                    .typeID = r.ADITypeID,
                    .systemID = r.SystemID,
                    .locationID = r.LocationID,
                    .departmentID = r.DepartmentID,
                    .projectID = r.ProjectID,
                    .scope = r.PlannedScope,
                    .keyFindings = r.KeyFindings.trimmed(),
                    .plannedStart = shown(r.PlannedStart),
                    .plannedEnd = shown(r.PlannedEnd),
                    .actualStart = shown(r.ActualStart),
                    .actualEnd = shown(r.ActualEnd),
                    .cancelled = r.Cancelled,
                    .discontinued = r.Discontinued};
        // Applied last, over a full copy of what is stored, so the fields touched by the callback
        // are the ones meant to differ. Which permit is asked for depends on those fields: for
        // activity 8 a new scope is planning, which the completed state puts under the stricter
        // declaration.
        change(v);
        SaveADIRow(id, v, read);
    }

    // The incident as its dialog shows it, changed by `change`, saved
    // against the row as read.
    static void saveIncident(int id, const std::function<void(AIHValues&)>& change)
    {
        // Read first, both as the source of the values below and as the state the save is held
        // against. The two users of this helper are incident 1, where a root cause is added, and
        // incident 2, where the recorder is changed at a later status.
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblHSE_IncidentsHazardsRegister"), QStringLiteral("IHID"), id);
        const auto field = [&read](const char* column) { return read.value(QLatin1String(column)); };
        AIHValues v;
        v.reference = field("IHReference").toString();
        v.occurredOn = field("DateOccurred").toDate();
        v.reportedOn = field("DateReported").toDate();
        v.recordedOn = field("DateRecorded").toDate();
        v.recordedBy = field("RecordedBy").toString();
        // SetUp stores neither a target nor a closing date for the incidents. kNoDate is how the
        // values say so; the closing date below is given the same way.
        v.targetClose = ui::kNoDate;
        v.details = field("Details").toString();
        v.locationID = field("fLocationID").toInt();
        v.systemID = field("fSystemID").toInt();
        // Written out and not read back, because the column holds a number while the dialog's
        // value is a name. SetUp stores MapRiskLevel(0, "Minor"), so the text must remain "Minor"
        // here or each save would change the risk level as well.
        v.riskLevel = QStringLiteral("Minor");
        v.statusID = field("fIHStatusID").toInt();
        v.closedOn = ui::kNoDate;
        change(v);
        SaveAIHItem(id, v, read);
    }

    // The improvement request as its dialog shows it, changed by `change`,
    // saved against the row as read.
    static void saveRequest(int id, const std::function<void(SIRValues&)>& change)
    {
        // The same reading serves as source and as the state to compare with. For request 1 the
        // issue fields are Null in the table, so they come through as empty texts and invalid
        // dates. For request 2 they carry the stored company, person and dates.
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_ImprovementsRegister"), QStringLiteral("SIRID"), id);
        const auto field = [&read](const char* column) { return read.value(QLatin1String(column)); };
        SIRValues v;
        v.reference = field("SIRReference").toString();
        v.raisedOn = field("DateRaised").toDate();
        v.raisedBy = field("SIRInitiator").toString();
        v.details = field("SIRDetails").toString();
        v.systemID = field("fSystemID").toInt();
        v.locationID = field("fLocationID").toInt();
        v.riskLevel = QStringLiteral("Minor");
        v.statusID = field("fSIRStatusID").toInt();
        // The status is passed as an id and as a name, and the two must agree. Just two statuses
        // are stored by SetUp: 1 gives "Raised", and anything else, here 2, gives "Issued". A
        // request stored at a further status would need its own name here.
        v.statusName = v.statusID == 1 ? QStringLiteral("Raised") : QStringLiteral("Issued");
        v.issuedTo = field("IssuedTo").toString();
        v.company = field("IssuedCompany").toString();
        v.issuedOn = field("IssuedDate").toDate();
        v.respondBy = field("ResponseDue").toDate();
        change(v);
        SaveImprovementRequestRow(id, v, 1, read);
    }

    // The action as its dialog shows it, changed by `change`, saved against
    // the row as read.
    static void saveAction(int id, const std::function<void(ActionValues&)>& change)
    {
        // Read before the values are built, and passed on as the state the save is checked
        // against. Action 1 is open and action 2 closed, and this decides which of the two
        // SaveActionRow declarations applies.
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_ActionsRegister"), QStringLiteral("ActionID"), id);
        const auto field = [&read](const char* column) { return read.value(QLatin1String(column)); };
        // ActionValues holds its dates as text, so a stored date is turned into ISO form. The
        // other save helpers pass QDate values or the short form shown on screen, so this
        // conversion should not be copied to them.
        const auto day = [&field](const char* column) { return sys::isoDate(field(column).toDate()); };
        ActionValues v;
        v.ModuleNo = field("ModuleNo").toInt();
        v.DateRaised = day("DateRaised");
        v.SystemID = field("fSystemID").toInt();
        v.LocationID = field("fLocationID").toInt();
        v.ActionTitle = field("ActionTitle").toString();
        v.ActionDescription = field("ActionDescription").toString();
        v.ActionReply = field("ActionReply").toString();
        v.ByWho = field("ByWho").toString();
        v.ByWhen = day("ByWhen");
        // SetUp stores the number that MapPriority gives for "Medium", and the values want the
        // name. The two must be kept alike, so that the priority does not count as a change.
        v.Priority = QStringLiteral("Medium");
        v.Closed = field("Closed").toInt() != 0;
        // An open action is given an empty closing date whatever the column holds. For action 2
        // the stored 2026-02-10 is sent back unchanged.
        v.DateClosed = v.Closed ? day("DateClosed") : QString();
        change(v);
        SaveActionRow(id, v, 1, read);
    }

    // The risk as its dialog shows it, changed by `change`, saved against the
    // row as read.
    static void saveRisk(int id, const std::function<void(RiskValues&)>& change)
    {
        // The reading supplies the values and is what the save is compared with. Risk 1 is stored
        // closed, so changing its details falls under the declaration for what the status locks.
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblRisk_ItemsRegister"), QStringLiteral("ROItemID"), id);
        const auto field = [&read](const char* column) { return read.value(QLatin1String(column)); };
        RiskValues v;
        v.reference = field("ROReference").toString();
        v.raisedOn = field("DateRaised").toDate();
        v.raisedBy = field("RaisedBy").toString();
        v.details = field("RODetails").toString();
        v.cause = field("ROCause").toString();
        v.typeID = field("fROTypeID").toInt();
        v.likelihoodID = field("fLikelihoodID").toInt();
        // The name of the level whose number SetUp stores in fResidualRiskID. With another name
        // here the residual risk would change along with the details.
        v.residual = QStringLiteral("Minor");
        v.statusID = field("fROStatusID").toInt();
        v.locationID = field("fLocationID").toInt();
        change(v);
        SaveRiskOpportunityRow(id, v, gCurrentUser, read);
    }

    // The meeting's flag set as its dialog does, against the row as read.
    static void setMeetingFlag(int meetingID, const char* column)
    {
        // Of the record only the id is filled in; what the meeting looked like comes from the row
        // read below and handed over by address. The flags used by the callers are not filled by
        // SetUp, so setting one to true shows in the evidence.
        MeetingRecord record;
        record.MeetingID = meetingID;
        RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), meetingID);
        UpdateMeetingDetail(record, QString::fromLatin1(column), true, &read);
    }

    // Builds the table afresh at each call. Nothing touches the database at that point: the grids,
    // records and readings are made inside the lambdas, when a row is run. That is why a test may
    // call this merely to collect the names. Many lambdas capture the fixture, so the list must
    // not outlive it. Rows run in the order written, each on what the rows before it left.
    QList<Routine> routines()
    {
        // Wraps a saver that takes a grid and nothing else. The grid is built when the row runs,
        // so each saver gets its own. A saver with a further argument, such as SaveAIHTypes with
        // its system, does not fit this function pointer and has its own lambda.
        const auto grid = [](bool (*save)(const ui::GridModel&)) {
            return [save] { save(*typedLists()); };
        };
        // Evidence for routines that add or delete a row. A routine that edits a stored row leaves
        // the count as it was, and its row needs a query for the column it changes.
        const auto count = [](const char* table) {
            return QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        };
        // Everything here but the name repeats what SetUp stored for meetings 1 and 2: the date
        // 2026-03-02, the start at 09:00, 45 minutes and the places. The name is thus the only
        // intended change, and it is the column the evidence reads. The lambdas below copy this
        // input, so one row cannot alter it for the next.
        MeetingInput meeting;
        meeting.meetingTypeID = 1;
        meeting.meetingName = QStringLiteral("Board renamed");
        meeting.scheduledDate = QDate(2026, 3, 2);
        meeting.startTime = QStringLiteral("09:00");
        meeting.duration = QStringLiteral("45");
        meeting.systemID = 1;
        meeting.locationID = 2;
        meeting.departmentID = 4;
        return {
            // risk
            {"SaveROClassifications", grid(SaveROClassifications), count("tblRisk_Classifications")},
            {"SaveROTreatments", grid(SaveROTreatments), count("tblRisk_Treatments")},
            {"SaveROControlLevels", grid(SaveROControlLevels), count("tblRisk_ControlLevels")},
            {"SaveROCriteria", grid(SaveROCriteria), count("tblRisk_Criteria")},
            {"SaveROMatrix",
             [] {
                 ui::DataGrid matrix;
                 matrix.setColumns(ROMatrixGridColumns(false));
                 GetROMatrix(matrix, false);
                 // Row 4, counted from 0, stands for the fifth cell of the matrix. The query below
                 // reads likelihood 1 with consequence 5 for it. The level set here must not be
                 // the one already stored for that cell, or the evidence would not move.
                 matrix.setCell(4, QStringLiteral("RiskRewardID"), QStringLiteral("1"));
                 SaveROMatrix(*matrix.gridModel(), false);
             },
             QStringLiteral("SELECT RiskRewardLevelID FROM tblRisk_Matrix WHERE IsOpportunity = 0 AND "
                            "fLikelihoodID = 1 AND fConsequenceID = 5")},
            {"SaveUserROTypeAccess", [] { SaveUserROTypeAccess(gCurrentUser.UserID, 4, QStringLiteral("ADD")); },
             count("tblRisk_UserAccess")},
            // incidents
            {"SaveAIHTypes", [] { SaveAIHTypes(*typedLists(), 2); }, count("tblHSE_IHType")},
            {"SaveAIHSeverities", [] { SaveAIHSeverities(*typedLists(), 2); }, count("tblHSE_IHSeverity")},
            {"SaveAIHClassifications", [] { SaveAIHClassifications(*typedLists()); },
             count("tblHSE_IHClassifications1")},
            // review
            {"SaveMeetingTypes", grid(SaveMeetingTypes), count("tblZAV_MeetingTypes")},
            {"SaveReviewMeeting",
             [meeting] {
                 // Taken right before the save, so it holds the meeting as this row finds it. The
                 // save is refused if the stored row has changed since a reading, and an old one
                 // would turn a test of levels into a test of clashes.
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), 1);
                 SaveReviewMeeting(1, meeting, read);
             },
             QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 1")},
            {"SaveReviewMeeting (held or cancelled)",
             [meeting] {
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), 2);
                 MeetingInput held = meeting;
                 // The day the meeting was held is sent back as stored. Without it the input would
                 // differ in that field too, and the row is meant to rename a meeting that stays
                 // held.
                 held.heldOnShown = true;
                 held.heldOn = QDate(2026, 3, 2);
                 SaveReviewMeeting(2, held, read);
             },
             QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 2")},
            {"SaveObjective (completed)",
             [] {
                 RowAsRead read =
                     ReadRowAsRead(QStringLiteral("tblZAV_ObjectivesTargets"), QStringLiteral("ObjectiveID"), 1);
                 ObjectiveInput in;
                 in.objective = QStringLiteral("Reopened");
                 in.priority = 2;
                 in.targetDate = QDate(2026, 9, 1);
                 // The completion date goes back as stored, 2026-02-01, with the mark that its box
                 // is shown. The objective therefore stays completed, and its text and the person
                 // named are what this row brings in.
                 in.completedShown = true;
                 in.completedOn = QDate(2026, 2, 1);
                 SaveObjective(1, in, QStringLiteral("Person 1"), read);
             },
             QStringLiteral("SELECT Objective FROM tblZAV_ObjectivesTargets WHERE ObjectiveID = 1")},
            {"UpdateMeetingAttendee", [] { UpdateMeetingAttendee(1, 2, QStringLiteral("UPDATE"), QVariant(1), QVariant(0)); },
             QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fMeetingID = 1 AND fUserID = 2"),
             true},
            {"UpdateMeetingAttendee (ADD or REMOVE)", [] { UpdateMeetingAttendee(1, 3, QStringLiteral("ADD")); },
             QStringLiteral("SELECT COUNT(*) FROM tblZAV_MeetingAttendees WHERE fMeetingID = 1")},
            {"UpdateMeetingAttendee (ADD or REMOVE, held or cancelled)",
             [] { UpdateMeetingAttendee(2, 2, QStringLiteral("REMOVE")); },
             QStringLiteral("SELECT COUNT(*) FROM tblZAV_MeetingAttendees WHERE fMeetingID = 2")},
            {"SaveMeetingAttendees (replacing stored ones)",
             [] { SaveMeetingAttendees(*typedRow({"UserID", "Appologies"}, QStringLiteral("3\tFalse")), 3); },
             QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees WHERE fMeetingID = 3")},
            {"SaveMeetingAttendees (replacing stored ones, held or cancelled)",
             [] { SaveMeetingAttendees(*typedRow({"UserID", "Appologies"}, QStringLiteral("3\tFalse")), 4); },
             QStringLiteral("SELECT fUserID FROM tblZAV_MeetingAttendees WHERE fMeetingID = 4")},
            {"UpdateMeetingDetail (NoticeGiven or Cancelled)", [] { setMeetingFlag(3, "NoticeGiven"); },
             QStringLiteral("SELECT NoticeGiven FROM tblZAV_Meetings WHERE MeetingID = 3")},
            {"UpdateMeetingDetail (NoticeGiven or Cancelled, held or cancelled)", [] { setMeetingFlag(4, "Cancelled"); },
             QStringLiteral("SELECT Cancelled FROM tblZAV_Meetings WHERE MeetingID = 4")},
            {"UpdateMeetingDetail (MinutesSent, held or cancelled)", [] { setMeetingFlag(4, "MinutesSent"); },
             QStringLiteral("SELECT MinutesSent FROM tblZAV_Meetings WHERE MeetingID = 4")},
            {"UpdateMeetingDetail (MinutesSent)", [] { setMeetingFlag(3, "MinutesSent"); },
             QStringLiteral("SELECT MinutesSent FROM tblZAV_Meetings WHERE MeetingID = 3")},
            // audits, drills and inspections
            {"SaveADITypes", grid(SaveADITypes), count("tblADI_Types")},
            {"SaveADITypeParameter",
             [] {
                 // The third argument is the scope as the user saw it and the fourth the new one.
                 // "Evacuate" matches what SetUp stored; with another text the save could be
                 // refused as changed meanwhile, whatever the level.
                 SaveADITypeParameter(1, QStringLiteral("StandardScope"), QStringLiteral("Evacuate"),
                                      QStringLiteral("Roll call"));
             },
             QStringLiteral("SELECT StandardScope FROM tblADI_Types WHERE ADITypeID = 1")},
            {"AdvanceADIPlan", [] { AdvanceADIPlan(sys::today().addDays(40)); }, count("tblADI_Register")},
            {"UpdateADIAppointment (add or remove)",
             [] {
                 // An appointment id of 0 asks for a new appointment. Activity 6 has none in
                 // SetUp, so the count goes from 0 to 1. The row after this one is the opposite
                 // case, with -1 on the appointment of a completed activity.
                 UpdateADIAppointment(0, {.adiID = 6, .userID = 2, .durationHrs = 1.0, .sent = false, .attended = false});
             },
             QStringLiteral("SELECT COUNT(*) FROM tblADI_Appointments WHERE fADIID = 6")},
            {"UpdateADIAppointment (add or remove, completed or cancelled)", [] { UpdateADIAppointment(-1, {}); },
             QStringLiteral("SELECT COUNT(*) FROM tblADI_Appointments WHERE fADIID = 8")},
            {"SaveADIFinding",
             [] {
                 ADIFindingRecord finding;
                 // The finding is loaded whole and then given a new text, so its activity and its
                 // other fields are sent back as stored.
                 GetADIFindingDetails(1, finding);
                 finding.FindingDetails = QStringLiteral("Changed");
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblADI_Findings"), QStringLiteral("FindingID"), 1);
                 SaveADIFinding(finding, read);
             },
             QStringLiteral("SELECT FindingDetails FROM tblADI_Findings WHERE FindingID = 1")},
            {"SaveADIRow (a stored activity)",
             [] { saveActivity(6, [](ADIValues& v) { v.keyFindings = QStringLiteral("Two exits blocked"); }); },
             QStringLiteral("SELECT KeyFindings FROM tblADI_Register WHERE ADIID = 6")},
            {"SaveADIRow (its identifier, or its planning once completed or cancelled)",
             [] { saveActivity(8, [](ADIValues& v) { v.scope = QStringLiteral("Walk the yard too"); }); },
             QStringLiteral("SELECT PlannedScope FROM tblADI_Register WHERE ADIID = 8")},
            {"SaveADIFinding (moved to another activity)",
             [] {
                 ADIFindingRecord finding;
                 GetADIFindingDetails(1, finding);
                 // The finding goes from activity 6 to 7. Its record and its row are both read
                 // again in this lambda, because the row above may have changed the text by now
                 // and an earlier reading would no longer match.
                 finding.ADIID = 7;
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblADI_Findings"), QStringLiteral("FindingID"), 1);
                 SaveADIFinding(finding, read);
             },
             QStringLiteral("SELECT fADIID FROM tblADI_Findings WHERE FindingID = 1")},
            // inspection, measuring and test equipment
            {"SaveIMTETypes",
             [] {
                 SaveIMTETypes(*typedRow({"ItemTypeID", "ItemTypeName", "Category", "ServiceTypeID", "ServiceType",
                                          "RecommendedInterval", "IntervalUnits", "DocID", "DocName", "DocLink", "Active"},
                                         QStringLiteral("0\tProbe\tB\t3\tRecalibration\t1\tYear\t\t\t\tTrue")),
                               true);
             },
             count("tblIMTE_ItemTypes")},
            {"SaveIMTEServiceTypes",
             [] { SaveIMTEServiceTypes(*typedRow({"ServiceID", "ServiceName", "Active"}, QStringLiteral("0\tSoak\tTrue"))); },
             count("tblIMTE_ServiceTypes")},
            {"SaveIMTESuppliers",
             [] {
                 SaveIMTESuppliers(*typedRow({"SupplierID", "SupplierName", "Street", "City", "State", "Zip", "POAddress",
                                              "ContactName", "ContactPhone", "ContactEmail", "CertificateLink",
                                              "CertificateExpiry", "Notes", "Approved", "Active"},
                                             QStringLiteral("0\tFast Labs\t\t\t\t\t\t\t\t\t\t\t\tTrue\tTrue")));
             },
             count("tblIMTE_SuppliersList")},
            {"SaveIMTESupplierParameter",
             [] {
                 // "True" is how a grid shows the stored 1, and the new value is "False". The
                 // shown value is a named variable and not a literal, since the routine is handed
                 // the variable itself.
                 QVariant shown = QStringLiteral("True");
                 SaveIMTESupplierParameter(1, QStringLiteral("Active"), QStringLiteral("False"), shown);
             },
             QStringLiteral("SELECT Active FROM tblIMTE_SuppliersList WHERE SupplierID = 1")},
            {"UpdateIMTEPreferredSupplier",
             [] { UpdateIMTEPreferredSupplier({1, 1, 1, 10, QString()}, QStringLiteral("ADD")); },
             count("tblIMTE_PreferredSuppliers")},
            {"SaveIMTEServiceRecords (an item another user holds)",
             [] {
                 // Left empty, as no records were loaded before this save. The grid's row carries
                 // the id 0, so it is a new record, and the count rises from the one record that
                 // SetUp filed.
                 IMTEServiceRecordsRead read;
                 SaveIMTEServiceRecords(1,
                                        *typedRow({"RecordID", "DateSent", "DateServiced", "DateReturned", "SupplierID",
                                                   "SupplierName", "Result", "ResultsLink", "Notes", "CriteriaID",
                                                   "MeasuredValue", "UploadRecord"},
                                                  QStringLiteral("0\t\t\t\t0\tCalib Co\t\t\t\t0\t\t")),
                                        QStringLiteral(";"), read);
             },
             count("tblIMTE_ServiceRecords")},
            {"UpdateIMTEItemServiceDates", [] { UpdateIMTEItemServiceDates(1, 30); },
             QStringLiteral("SELECT NextServiceDue FROM tblIMTE_ItemsRegister WHERE ItemID = 1")},
            {"RebaseIMTEResultsLinks",
             [] { RebaseIMTEResultsLinks(QStringLiteral("/old/IMTE Records/"), QStringLiteral("/new/IMTE Records/")); },
             QStringLiteral("SELECT ResultsLink FROM tblIMTE_ServiceRecords WHERE RecordID = 1"), true},
            {"SaveIMTEItem (new item)",
             [] {
                 // No item id is set and the reading below stays empty, which makes this a new
                 // item. The last row of the table sends item 1 through the same routine with both
                 // filled in, under a separate declaration.
                 IMTEItemRecord item;
                 item.TypeID = 1;
                 item.Identifier = QStringLiteral("G-1");
                 item.PurchaseDate = QStringLiteral("10/01/2024");
                 item.StatusID = 3;
                 IMTEItemRowRead read;
                 SaveIMTEItem(item, read);
             },
             count("tblIMTE_ItemsRegister")},
            // corrective actions
            {"SaveActionRow (beyond a User's reply)",
             [] { saveAction(1, [](ActionValues& v) { v.ActionTitle = QStringLiteral("Guard the press"); }); },
             QStringLiteral("SELECT ActionTitle FROM tblZAV_ActionsRegister WHERE ActionID = 1")},
            {"SaveActionRow (a closed action, or its origin once assigned)",
             [] { saveAction(2, [](ActionValues& v) { v.ActionReply = QStringLiteral("Fixed and tested"); }); },
             QStringLiteral("SELECT ActionReply FROM tblZAV_ActionsRegister WHERE ActionID = 2")},
            // risks and opportunities
            {"SaveRiskOpportunityRow (what its status locks)",
             [] { saveRisk(1, [](RiskValues& v) { v.details = QStringLiteral("Crane near the power lines"); }); },
             QStringLiteral("SELECT RODetails FROM tblRisk_ItemsRegister WHERE ROItemID = 1")},
            // non-conformances and improvement requests
            {"SaveImprovementRequestRow (beyond a User's answer)",
             [] { saveRequest(1, [](SIRValues& v) { v.details = QStringLiteral("Labels fade in the sun"); }); },
             QStringLiteral("SELECT SIRDetails FROM tblZAV_ImprovementsRegister WHERE SIRID = 1")},
            {"SaveImprovementRequestRow (what its status locks)",
             [] { saveRequest(2, [](SIRValues& v) { v.raisedBy = QStringLiteral("Ivan"); }); },
             QStringLiteral("SELECT SIRInitiator FROM tblZAV_ImprovementsRegister WHERE SIRID = 2")},
            // accidents, incidents and hazards
            {"SaveAIHItem (the analysis or the results)",
             [] { saveIncident(1, [](AIHValues& v) { v.rootCause = QStringLiteral("Wet floor"); }); },
             QStringLiteral("SELECT RootCause FROM tblHSE_IncidentsHazardsRegister WHERE IHID = 1")},
            {"SaveAIHItem (what its status or its closing locks)",
             [] { saveIncident(2, [](AIHValues& v) { v.recordedBy = QStringLiteral("Ivan"); }); },
             QStringLiteral("SELECT RecordedBy FROM tblHSE_IncidentsHazardsRegister WHERE IHID = 2")},
            // documented information
            {"AddDocumentRows",
             [this] {
                 DocumentRecord d;
                 d.CategoryID = 20;
                 d.ZAVSystemID = 1;
                 d.Number = QStringLiteral("PR-60");
                 d.Title = QStringLiteral("Welding");
                 QString history;
                 // told_ is handed over for the routine's message, so a refusal reaches runAllAs
                 // without a box having been shown. The number PR-60 is free: SetUp uses 50, 52
                 // and 53 with that prefix.
                 AddDocumentRows(d, kNewDocument, QString(), history, told_);
             },
             count("tblZAV_DocInfoRegister")},
            {"UpdateDocumentProfile",
             [this] {
                 DocumentRecord d = profile();
                 // Read while the record still carries the stored title. The order matters: the
                 // reading is what the update is compared with, and the new title comes only after
                 // it.
                 DocumentRowsAsRead read = ReadDocumentRowsAsRead(d);
                 d.Title = QStringLiteral("Procedure renamed");
                 UpdateDocumentProfile(d, read);
                 // This routine leaves its words in a global instead of showing a box. They are
                 // copied so that runAllAs can look for the refusal among them. runAllAs empties
                 // both before each row, so an earlier message cannot be taken for this one.
                 told_ = gLastCommandError;
             },
             QStringLiteral("SELECT DocTitle FROM tblZAV_DocInfoRegister WHERE CatalogueID = 50")},
            {"UpdateDocumentProfile (an approved version to an earlier status)",
             [this] {
                 DocumentRecord d = profile();
                 d.CatalogueID = 53;
                 d.Number = QStringLiteral("PR-53");
                 d.Title = QStringLiteral("Procedure 53");
                 // The record is first made to match document 53 as stored, approved by Ada, and
                 // read in that state. Only afterwards is the status set back to "DRAFT". The step
                 // down from approved is what the declaration covers, and it shows as
                 // fWorkStatusID leaving 4.
                 d.WorkStatus = QStringLiteral("APPROVED");
                 d.ApprovedBy = QStringLiteral("Ada");
                 DocumentRowsAsRead read = ReadDocumentRowsAsRead(d);
                 d.WorkStatus = QStringLiteral("DRAFT");
                 UpdateDocumentProfile(d, read);
                 told_ = gLastCommandError;
             },
             QStringLiteral("SELECT fWorkStatusID FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 53")},
            {"StoreVariantName",
             [this] {
                 DocumentRecord d = profile();
                 DocumentRowsAsRead read;
                 // The name in force before the change, fetched by the call without a new
                 // definition. A later row calls the same function with a fourth argument, and
                 // that form stores. The evidence counts the definitions kept for document 50
                 // alone.
                 read.variantName = GetVariantDefinition(20, 50, 1);
                 d.VariantDefinition = QStringLiteral("Site copy");
                 StoreVariantName(d, read);
                 told_ = gLastCommandError;
             },
             QStringLiteral("SELECT COUNT(*) FROM tblZAV_DocInfoVariantDefinitions WHERE CatalogueID = 50")},
            {"SetAllVersionsWorkStatus",
             [this] {
                 SetAllVersionsWorkStatus(51);
                 told_ = gLastCommandError;
             },
             QStringLiteral("SELECT fWorkStatusID FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 51")},
            {"CheckInVersionFile",
             [this] {
                 ui::GridModel grid;
                 DocumentListArgs a;
                 a.typeIDs = QStringLiteral("20");
                 a.view = 1;
                 a.workStatusDigits = QString();
                 a.sortName = QStringLiteral("Catalog");
                 RetrieveDocumentList(grid, a);
                 // Check-in works on a row of the document list, so the list is filled for type 20
                 // and searched for document 52, the one whose file SetUp wrote. A row number
                 // written down here would break as soon as the list is sorted or filled
                 // differently.
                 const int row = grid.findRow(grid.columnIndex(QStringLiteral("CatalogueID")), QStringLiteral("52"));
                 // The answer has to be queued before the call, because the check-in puts its
                 // question to the prompt while it runs. With "Yes" given, a refusal can come from
                 // the level and not from the user declining.
                 prompt().queueAnswer(ui::Answer::Yes);
                 CheckInVersionFile(grid, row, home_ + QStringLiteral("/edited.pdf"));
             },
             QStringLiteral("SELECT FileType FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 52")},
            {"SaveDocumentTypes",
             [] {
                 SaveDocumentTypes(*typedRow({"DocTypeID", "DocType", "DocTemplatePath", "ReviewIntervalMonths",
                                              "CodeProforma", "OpenAsPDF", "Active"},
                                             QStringLiteral("0\tManual\t\t12\tMN\tFalse\tTrue")));
             },
             count("tblZAV_DocInfoTypes")},
            {"SaveDocumentTypeParameter",
             [] { SaveDocumentTypeParameter(20, QStringLiteral("CodeProforma"), QStringLiteral("PR"), QStringLiteral("PRC")); },
             QStringLiteral("SELECT CodeProforma FROM tblZAV_DocInfoTypes WHERE DocTypeID = 20")},
            {"SaveDocumentThemes",
             [] {
                 SaveDocumentThemes(*typedRow({"ThemeID", "ThemeTitle", "ThemeDetails", "Closed"},
                                              QStringLiteral("0\tSafety\tSite safety\tFalse")));
             },
             count("tblZAV_DocInfoThemesList")},
            {"SaveLinkedNRVCategories",
             [] {
                 // The link ticked by the user in a row as loaded.
                 const auto grid = typedRow({"CategoryID", "LinkToZAV", "CategoryName", "ApprovedOnly", "OpenAsPDF"},
                                            QStringLiteral("5\tFalse\tDrawings\tTrue\tFalse"));
                 // Loads the row's own text again, so that it stands as a stored category and not
                 // as one just typed. The tick set on the next line is then a change to a loaded
                 // row, from "False" to "True", which is how the user links a category.
                 grid->setRows(grid->rowTexts());
                 grid->setCell(0, QStringLiteral("LinkToZAV"), QStringLiteral("True"));
                 SaveLinkedNRVCategories(*grid);
             },
             count("tblZAV_DocInfoNRVSourced")},
            {"RebaseRepositoryPaths",
             [] {
                 // Both folders end in a slash, as the stored path does. Version B of document 51
                 // is the one SetUp leaves under the old folder; the other versions name the
                 // folder in use. The evidence therefore looks at that version by itself.
                 RebaseRepositoryPaths(QStringLiteral("/old/Documented Information/"),
                                       QStringLiteral("/new/Documented Information/"));
             },
             QStringLiteral("SELECT RepositoryPath FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 51"
                            " AND VersionLevel = 'B'"),
             true},
            {"InstallDocumentTemplate",
             [this] { InstallDocumentTemplate(QStringLiteral("20"), home_ + QStringLiteral("/template.docx")); }, QString(),
             false, [] { return QVariant(FindDocumentTemplate(QStringLiteral("20"))); }},
            // the shared lists and folders
            {"SaveRecordsFolders", [] { SaveRecordsFolders(*typedLists(), 3); },
             QStringLiteral("SELECT COUNT(*) FROM tblZAV_RecordsFolders WHERE RecordTypeID = 3")},
            {"SaveLocations", grid(SaveLocations), count("tblZAV_OfficeLocations")},
            {"SaveDepartments", grid(SaveDepartments), count("tblZAV_OfficeDepartments")},
            {"SaveJobsProjects", grid(SaveJobsProjects), count("tblZAV_Jobs")},
            {"SaveSIRScopes", grid(SaveSIRScopes), count("tblZAV_ImprovementsScope")},
            {"SaveSIRTypes", grid(SaveSIRTypes), count("tblZAV_ImprovementsType")},
            {"SaveActionTypes", grid(SaveActionTypes), count("tblZAV_ActionsType")},
            {"SaveSIRClassifications", grid(SaveSIRClassifications), count("tblZAV_ImprovementsClassification")},
            // users and their rights
            {"SaveUsersSettings", [] { SaveUsersSettings(*newUserRow()); }, count("tblZAV_UserAccess")},
            {"SaveUserAccess",
             [] { SaveUserAccess(3, QStringLiteral("UserRole"), QString(), QStringLiteral("Welder")); },
             QStringLiteral("SELECT UserRole FROM tblZAV_UserAccess WHERE UserID = 3")},
            {"SaveUserZAVTabs", [] { SaveUserZAVTabs(3, 4, QStringLiteral("ADD")); }, count("tblZAV_UserTabAccess")},
            // compliance
            {"SaveISORequirement",
             [] {
                 RequirementInput in;
                 in.title = QStringLiteral("Competence");
                 in.iso9001Clauses = QStringLiteral("7.2");
                 // Empty, since a new requirement has no stored rows to compare with. The count of
                 // requirements goes up by this row and down again by the DeleteISORequirement
                 // row, each judged against the count just before it.
                 RequirementRowsAsRead read;
                 SaveISORequirement(in, read);
             },
             count("tblZAV_ISORequirements")},
            {"UpdateISOComplianceDocument", [] { UpdateISOComplianceDocument(902, 5, QStringLiteral("ADD")); },
             count("tblZAV_ISOResponse")},
            {"DeleteISORequirement", [] { DeleteISORequirement(901, ReadISORequirementRows().value(901)); }, count("tblZAV_ISORequirements")},
            {"AddCertificatePicture", [this] { AddCertificatePicture(home_ + QStringLiteral("/certificate.jpg")); },
             QString(), false, [] { return QVariant(int(CertificateSlotsInUse().size())); }},
            {"RemoveCertificatePicture", [] { RemoveCertificatePicture(7); }, QString(), false,
             [] { return QVariant(int(CertificateSlotsInUse().size())); }},
            // the settings
            {"SaveZAVSetting", [] { SaveZAVSetting(QStringLiteral("CompanyCode"), QStringLiteral("ACME")); },
             QStringLiteral("SELECT CompanyCode FROM tblZAV_Settings")},
            {"SaveZAVSetting (IMTEPreNotify)", [] { SaveZAVSetting(QStringLiteral("IMTEPreNotify"), 21); },
             QStringLiteral("SELECT IMTEPreNotify FROM tblZAV_Settings")},
            {"SaveISOCertificate",
             [] {
                 // SetUp stores no certificate, so this reading finds no row and the save adds
                 // one. It is read all the same, because the save compares against it to notice a
                 // certificate filed in between.
                 RowAsRead read = ReadISOCertificateRow(2, 1);
                 SaveISOCertificate(2, 1, QStringLiteral("Whole site"), QDate(2027, 1, 31), read);
             },
             count("tblZAV_ISOCertification")},
            // routines that write under a name of another verb
            {"GrantROType",
             [this] {
                 // GrantROType takes a connection and reports a refusal by throwing, not by a box.
                 // Uncaught, the exception would end the test at this row and leave the rest of
                 // the table untried, so its text is put where runAllAs looks for the message.
                 try {
                     GrantROType(gMainConnection(), 2, 1);
                 } catch (const db::DbError& e) {
                     told_ = e.description();
                 }
             },
             QStringLiteral("SELECT COUNT(*) FROM tblRisk_UserAccess WHERE fUserID = 2")},
            {"DiscontinueADISeries",
             [] {
                 // Describes activity 10, the earlier of the two in its series. The type, system,
                 // location and start must match what SetUp stored, as they are what ties activity
                 // 11 to it. The two starts lie 100 and 70 days back, which is the type's 30 days
                 // apart. The evidence counts activity 11 alone: it goes from 1 to 0 when the
                 // series is discontinued.
                 ADIRecord r;
                 r.ADIID = 10;
                 r.ADITypeID = 1;
                 r.SystemID = 2;
                 r.LocationID = 3;
                 // The record holds dates as shown on screen, while SetUp stores ISO text. The
                 // same day, 100 days back, is therefore written here in the short format.
                 r.PlannedStart = sys::today().addDays(-100).toString(sys::shortDateFormat());
                 DiscontinueADISeries(r);
             },
             QStringLiteral("SELECT COUNT(*) FROM tblADI_Register WHERE ADIID = 11")},
            {"MakeADIAppointments",
             [] { MakeADIAppointments(10, *attendeesTyped()); },
             QStringLiteral("SELECT COUNT(*) FROM tblADI_Appointments WHERE fADIID = 10")},
            {"MakeADIAppointments (completed or cancelled)",
             [] { MakeADIAppointments(8, *attendeesTyped()); },
             QStringLiteral("SELECT COUNT(*) FROM tblADI_Appointments WHERE fADIID = 8")},
            {"RenumberRegisterReferences", [] { reports::RenumberRegisterReferences(); },
             QStringLiteral("SELECT SIRReference FROM tblZAV_ImprovementsRegister WHERE SIRID = 1")},
            {"ApplyCompanyCodeToDocCodes",
             [this] {
                 // The message is taken over only when the routine reports a failure. After a
                 // success told_ stays empty, and nothing left in the global can be read as a
                 // refusal.
                 if (!ApplyCompanyCodeToDocCodes(QStringLiteral("ACME")))
                     told_ = gLastCommandError;
             },
             QStringLiteral("SELECT DocCode FROM tblZAV_DocInfoRegister WHERE CatalogueID = 51")},
            {"AddDocument",
             [this] {
                 DocumentRecord d;
                 d.CategoryID = 20;
                 d.ZAVSystemID = 1;
                 d.Number = QStringLiteral("PR-61");
                 d.Title = QStringLiteral("Lifting");
                 // Emptied directly before the call, so that what is copied afterwards comes from
                 // AddDocument and not from the preparation above. The two rows below do the same.
                 gLastCommandError.clear();
                 AddDocument(d);
                 told_ = gLastCommandError;
             },
             count("tblZAV_DocInfoRegister")},
            {"AddDocumentVariant",
             [this] {
                 DocumentRecord d = profile();
                 // The record is the stored variant 1 of document 50, from which the next variant
                 // is made. The evidence counts the variants of all documents, so any added one
                 // shows.
                 gLastCommandError.clear();
                 AddDocumentVariant(d);
                 told_ = gLastCommandError;
             },
             count("tblZAV_DocInfoRegisterVariants")},
            {"AddDocumentVersion",
             [this] {
                 DocumentRecord d = profile();
                 // Like the row above, but for a new version of document 50, counted over all
                 // versions.
                 gLastCommandError.clear();
                 AddDocumentVersion(d);
                 told_ = gLastCommandError;
             },
             count("tblZAV_DocInfoRegisterVersions")},
            {"GetOrSetDocumentField (a value stored)",
             [] { GetOrSetDocumentField(52, QStringLiteral("DocTitle"), QStringLiteral("Procedure 52 renamed")); },
             QStringLiteral("SELECT DocTitle FROM tblZAV_DocInfoRegister WHERE CatalogueID = 52"), true},
            {"GetOrSetVariantField (a value stored)",
             [] { GetOrSetVariantField(52, 1, QStringLiteral("Author"), QStringLiteral("Cy")); },
             QStringLiteral("SELECT Author FROM tblZAV_DocInfoRegisterVariants WHERE fCatalogueID = 52"), true},
            {"GetOrSetVersionField (a value stored)",
             [] { GetOrSetVersionField(52, 1, QStringLiteral("A"), QStringLiteral("FileType"), QStringLiteral(".odt")); },
             QStringLiteral("SELECT FileType FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 52 "
                            "AND VersionLevel = 'A'"),
             true},
            {"SaveLocationParameter",
             [] { SaveLocationParameter(2, QStringLiteral("Location"), QStringLiteral("Perth"), QStringLiteral("Perth North")); },
             QStringLiteral("SELECT Location FROM tblZAV_OfficeLocations WHERE LocationID = 2")},
            {"CreateVersionFile",
             [] { linkVersion(50, QStringLiteral("https://example.org/procedure-50")); },
             QStringLiteral("SELECT ExternalPath FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 50 "
                            "AND VersionLevel = 'A'")},
            {"CreateVersionFile (an approved version)",
             [] { linkVersion(53, QStringLiteral("https://example.org/procedure-53")); },
             QStringLiteral("SELECT ExternalPath FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 53 "
                            "AND VersionLevel = 'A'")},
            // The file steps make the file writable before they fill its
            // properties: a file left read-only is a file left alone.
            {"WriteDocumentOfficeProperties",
             [this] { WriteDocumentOfficeProperties(profile(), readOnlyFile(QStringLiteral("/profile.txt"))); }, QString(),
             false, [this] { return QVariant(writable(QStringLiteral("/profile.txt"))); }},
            {"WriteTemplateProperties",
             [this] {
                 WriteTemplateProperties(readOnlyFile(QStringLiteral("/stamped.txt")), QStringLiteral("Procedure"),
                                         QStringLiteral("PR"));
             },
             QString(), false, [this] { return QVariant(writable(QStringLiteral("/stamped.txt"))); }},
            {"CopyOldCertificateGraphics",
             [this] {
                 // Set inside the row and not in SetUp, so that the rows before it run without an
                 // old folder of certificates. The picture's name "ISO-14001.jpg" belongs to slot
                 // 2, and the evidence is whether that slot's file exists.
                 gImprovementRecordsPath = home_ + QStringLiteral("/old/");
                 writeFile(gImprovementRecordsPath + QStringLiteral("ISO-14001.jpg"), "an old certificate");
                 CopyOldCertificateGraphics();
             },
             QString(), true, [] { return QVariant(QFileInfo::exists(CertificatePicturePath(2))); }},
            {"NewUserAccount",
             [] {
                 UserRecord user;
                 user.UserName = QStringLiteral("Novice");
                 user.NTUserName = QStringLiteral("novice");
                 NewUserAccount(user);
             },
             count("tblZAV_UserAccess")},
            {"GetVariantDefinition (a definition stored)",
             [] { GetVariantDefinition(20, 0, 1, QStringLiteral("Issue")); }, count("tblZAV_DocInfoVariantDefinitions"),
             true},
            {"UpdateADI",
             [] {
                 ADIRecord r;
                 r.ADIReference = QStringLiteral("ADI-12");
                 // The reference, type and places describe an activity that is not stored yet. The
                 // id 0 and the empty reading passed below say the same, so the evidence is the
                 // number of activities.
                 r.ADITypeID = 1;
                 r.SystemID = 1;
                 r.LocationID = 2;
                 r.PlannedStart = sys::today().toString(sys::shortDateFormat());
                 r.PlannedEnd = r.PlannedStart;
                 RowAsRead read;
                 UpdateADI(0, r, read);
             },
             count("tblADI_Register")},
            {"SaveIMTEItem (a stored item)",
             [] {
                 IMTEItemRecord item;
                 item.ItemID = 1;
                 item.TypeID = 1;
                 item.Identifier = QStringLiteral("G-0");
                 item.PurchaseDate = QStringLiteral("10/01/2024");
                 item.LastService = QStringLiteral("05/01/2026");
                 item.Notes = QStringLiteral("Kept in the van");
                 // Read at this moment, after the UpdateIMTEItemServiceDates row may have moved
                 // the gauge's due date, so the comparison is made with the row as it now stands.
                 // The last service above is the stored 2026-01-05 written day first. The notes
                 // are what this row adds and what the evidence reads.
                 IMTEItemRowRead read = ReadRowAsRead(QStringLiteral("tblIMTE_ItemsRegister"), QStringLiteral("ItemID"), 1);
                 SaveIMTEItem(item, read);
             },
             QStringLiteral("SELECT Notes FROM tblIMTE_ItemsRegister WHERE ItemID = 1")},
        };
    }

    // One attendee typed into the appointments grid of a new activity.
    static std::unique_ptr<ui::GridModel> attendeesTyped()
    {
        // The date is today's in the short format a user would type. Person 2 is the attendee, and
        // "Done" is 0. Two rows use this grid, one for activity 10 and one for the completed
        // activity 8.
        return typedRow({"UserID", "Date", "Time", "Duration", "Done"},
                        QStringLiteral("2\t%1\t8:00 AM\t1\t0").arg(sys::today().toString(sys::shortDateFormat())));
    }

    // The version's file step as the details dialog runs it, linking a web page.
    static void linkVersion(int catalogueID, const QString& address)
    {
        // Starts from document 50's profile and replaces the number. With a link as the source no
        // file is needed: the address goes to ExternalPath, the column that both rows calling this
        // take as evidence.
        DocumentRecord d = profile();
        d.CatalogueID = catalogueID;
        d.Number = QStringLiteral("PR-%1").arg(catalogueID);
        VersionFileSource source;
        source.option = kSourceLink;
        source.typedPath = address;
        CreateVersionFile(d, source, nullptr);
    }

    // Takes a name that begins with a slash, as home_ has none at its end, and returns the full
    // path for the routine under test. The content is a plain word: the rows using it look at
    // whether the file was made writable, not at what was written into it.
    QString readOnlyFile(const QString& name)
    {
        const QString path = home_ + name;
        writeFile(path, "properties");
        // Done after the content is written, since the file could not be opened for writing
        // afterwards. It leaves no write permission for anyone, so writable() answers false until
        // the routine changes that.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        return path;
    }
    bool writable(const QString& name) const
    {
        // Looks at the owner's permission bit and does not try to open the file. Opening could
        // succeed in spite of the bit when the tests run under an account that may write anywhere,
        // and the evidence would then be true from the start.
        return (QFile::permissions(home_ + name) & QFileDevice::WriteOwner) != 0;
    }

    // Runs every routine once, in one database, as the logged-in user with
    // this level stored.
    void runAllAs(int stored)
    {
        // The lowest level that each declared routine asks for, by name. The table holds no levels
        // of its own, so a permit given another level is followed here without any change to the
        // rows.
        const QMap<QString, int> levels = LevelLimitedRoutines();
        // The level is changed in the table while the login on the next line states Administrator.
        // A routine that went by the login alone would store for every level and fail the rows of
        // the lower passes. What counts has to be the level stored when the routine runs.
        conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = ? WHERE UserID = 1"), {stored});
        logIn(1, QStringLiteral("Person 1"), kLevelAdministrator);
        // All rows share one database and are not undone in between, so a row must still show a
        // change after the ones above it have run. This holds at each of the three levels, where a
        // different set of rows will have stored something. For example, the FileType of document
        // 52 may be ".txt" or ".pdf" by the time a later row sets it to ".odt".
        for (const Routine& r : routines()) {
            const QString name = QString::fromLatin1(r.name);
            SCOPED_TRACE(name.toStdString());
            // Leaves the whole pass, not just this row. Going on would be misleading: value()
            // returns 0 for a name that the map lacks, and the row would then be judged against a
            // level nobody declared.
            ASSERT_TRUE(levels.contains(name));
            // There are three places where a routine can leave its words: the boxes, told_ and the
            // last command error. All are emptied, so a refusal found below belongs to this row.
            prompt().clear();
            told_.clear();
            gLastCommandError.clear();
            const auto look = [&] { return r.look ? r.look() : value(r.evidence); };
            // Taken after the messages are cleared and directly before the run, so that changes
            // made by earlier rows are part of the starting point and not of the result.
            const QVariant before = look();
            r.run();
            const QVariant after = look();
            // What the routine said: its boxes, or the words it left to its caller.
            const QString shown = (boxes() << told_).join(QLatin1Char('\n'));
            // The box of the routine's level (or of a lower one it checks first).
            const auto refused = [&shown] {
                // Several wordings count as a refusal, since the routines for accounts and for
                // work status have a text of their own. A routine with yet another wording needs
                // it added here: its rows below the level would otherwise fail, and an unexpected
                // refusal above the level would go unnoticed by this check.
                return shown.contains(QStringLiteral("Your access level does not allow it."))
                       || shown.contains(QStringLiteral("Only an Administrator can change user accounts"))
                       || shown.contains(QStringLiteral("Only an Administrator can set a Version in work status"));
            };
            // Equal is enough: a routine declared for an Officer stores in the Officer's pass and
            // in the Administrator's, and is refused in the User's. A row that stores must also
            // show no refusal, which catches one that writes a part and reports the rest as not
            // allowed.
            if (stored >= levels.value(name)) {
                // The answers are compared as text, so a count of 1 against 2 differs, but a Null
                // against an empty string does not. Evidence has to end in a text that can be told
                // from the one before. The messages are printed on failure, as they usually tell
                // why nothing was stored.
                EXPECT_NE(before.toString(), after.toString()) << shown.toStdString();
                EXPECT_FALSE(refused()) << shown.toStdString();
            } else {
                // The important half for a level that is too low: nothing may have changed,
                // whatever the routine said. It is checked for quiet rows too; those are excused
                // only from the message below.
                EXPECT_EQ(before.toString(), after.toString()) << shown.toStdString();
                if (!r.quiet)
                    EXPECT_TRUE(refused()) << shown.toStdString();
            }
        }
    }

    // Set when the fixture is built, before SetUp runs and uses it. It carries no closing slash,
    // so the names appended to it begin with one.
    QString home_ = zavtest::currentHome().path();
    // The words of a routine that shows no box itself: handed over as a parameter, copied from the
    // last command error, or taken from an exception. runAllAs empties it before each row and adds
    // it to the boxes afterwards.
    QString told_;
};

ZAV_INSTANTIATE_DB_TEST(LevelLimitsTest);

// Compares the names both ways: a declared routine without a row fails, and so does a row without
// a declaration or one entered twice. Merely looking each name up, as runAllAs does, would not
// find the declaration that has no row. The rows are built here but not run.
TEST_P(LevelLimitsTest, TheTableNamesEveryRoutineThatDeclaresALevel)
{
    QStringList inTable;
    for (const Routine& r : routines())
        inTable << QString::fromLatin1(r.name);
    // The keys of a QMap come out in ascending order, so the names are sorted to match. The table
    // itself can stay grouped by subject.
    inTable.sort();
    EXPECT_EQ(inTable, LevelLimitedRoutines().keys());
}

// The lowest of the three passes. Rows declared for an Officer or an Administrator must leave
// their evidence alone, and a routine that a User may run would still be expected to store.
TEST_P(LevelLimitsTest, AUserStoresNothingThroughThem)
{
    runAllAs(kLevelUser);
}

// The middle pass, where both halves of runAllAs are at work: rows up to the Officer's level must
// store, and those for an Administrator must be refused. A permit declared one level too low or
// too high against its own check shows up here.
TEST_P(LevelLimitsTest, AnOfficerStoresThroughThoseOfHisLevel)
{
    runAllAs(kLevelOfficer);
}

// Here no row may be refused. The pass also vouches for the table: a row whose preparation is
// wrong, and which therefore never stores, would look like a proper refusal in the lower passes
// and fails only where storing is required.
TEST_P(LevelLimitsTest, AnAdministratorStoresThroughEveryOne)
{
    runAllAs(kLevelAdministrator);
}

// ChangesFieldAsRead compares by meaning and not by type, because a dialog gives back dates, flags
// and numbers in other forms than the engines store. If it took a mere difference of form for a
// change, saving an untouched dialog could ask for the level of a field nobody altered.
TEST_P(LevelLimitsTest, AValueWrittenBackAsShownIsNoChange)
{
    // Activity 8 as either engine reads it back: a date, flags, Nulls.
    const RowAsRead read = ReadRowAsRead(QStringLiteral("tblADI_Register"), QStringLiteral("ADIID"), 8);
    // Without this a failed reading could go unnoticed, as the cases below would be compared with
    // an empty row.
    ASSERT_FALSE(read.row.isEmpty());
    // The same 35 days as the start that SetUp stores for activity 8. The first two cases pass it
    // as a date and as ISO text, and neither is a change; one day later is.
    const QDate planned = sys::today().addDays(-35);
    // The cases come in pairs around a stored value. Cancelled is stored as 0, so false and 0 are
    // no change and true is. ActualStart is not filled in, so a Null and an empty text both match
    // it, while a date does not. The type 1 matches 1.0 but not 2. Text is held to its case: "all
    // exits clear" differs from the stored "All exits clear". No department is stored, and 0
    // counts as none.
    struct Case
    {
        const char* field;
        QVariant value;
        bool changes;
    } cases[] = {
        {"PlannedStart", planned, false},
        {"PlannedStart", sys::isoDate(planned), false},
        {"PlannedStart", planned.addDays(1), true},
        {"Cancelled", false, false},
        {"Cancelled", true, true},
        {"Cancelled", 0, false},
        {"fDepartmentID", 0, false},
        {"fDepartmentID", 4, true},
        {"ActualStart", QVariant(), false},
        {"ActualStart", QString(), false},
        {"ActualStart", planned, true},
        {"ADICompany", QString(), false},
        {"KeyFindings", QStringLiteral("All exits clear"), false},
        {"KeyFindings", QStringLiteral("all exits clear"), true},
        {"fADITypeID", 1, false},
        {"fADITypeID", 1.0, false},
        {"fADITypeID", 2, true},
    };
    // EXPECT and not ASSERT, so that all cases are tried and a failure names the field and the
    // value concerned.
    for (const Case& c : cases)
        EXPECT_EQ(ChangesFieldAsRead(read, QLatin1String(c.field), c.value), c.changes)
            << c.field << " " << c.value.toString().toStdString();
}

// ChangedBoxesAsRead is given what a dialog would write, each entry naming the box and its column,
// and returns the boxes whose column would change. Callers can so tell the user's edits from
// values merely sent back.
TEST_P(LevelLimitsTest, TheBoxesChangedAreThoseWhoseColumnsChange)
{
    const RowAsRead read = ReadRowAsRead(QStringLiteral("tblADI_Register"), QStringLiteral("ADIID"), 8);
    ASSERT_FALSE(read.row.isEmpty());
    // Each key is the box's name, a bar and the column. Activity 8 is stored not cancelled, so the
    // first is a change. The planned start equals the stored one and is none. The department is
    // the doubtful case: -1 is a list with nothing chosen, while the row holds no department.
    const QList<std::pair<QString, QVariant>> writes{
        {QStringLiteral("chkCancelled|Cancelled"), true},
        {QStringLiteral("dtpPlanned|PlannedStart"), sys::today().addDays(-35)},
        {QStringLiteral("sscboDepartment|fDepartmentID"), -1},
    };
    // A place list left at none is a change only to a reader that does not know it for one.
    EXPECT_EQ(ChangedBoxesAsRead(read, writes),
              (QStringList{QStringLiteral("chkCancelled"), QStringLiteral("sscboDepartment")}));
    // The function given here tells which columns belong to place lists, for this test those
    // beginning with "f". For such a column -1 is read as none and matches the empty department,
    // so only chkCancelled is left. In the call above, without the function, -1 is an ordinary
    // number and counts as a change.
    EXPECT_EQ(ChangedBoxesAsRead(read, writes, [](const QString& column) { return column.startsWith(QLatin1Char('f')); }),
              QStringList{QStringLiteral("chkCancelled")});
}

// The routines that the areas' headers export at namespace scope: name and
// header.
QMap<QString, QString> ExportedRoutines()
{
    // Finds declarations by their look. A match starts at the beginning of a line, so indented
    // members are passed over. There may be an attribute in double brackets, then a type, then a
    // name beginning with a capital and an opening bracket; the name is captured. "bool
    // SaveLocations(const ui::GridModel& g);" gives SaveLocations. Lines starting with return,
    // using, typedef or friend are ruled out. A declaration whose name stands on a line of its own
    // is not found.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^(?:\[\[\w+\]\][ \t]*)?(?!return\b|using\b|typedef\b|friend\b)[A-Za-z_][\w:<>,*& \t]*?[*& \t]([A-Z]\w*)[ \t]*\()"),
        QRegularExpression::MultilineOption);
    // Keyed by name, so overloads and repeated declarations collapse into one entry that holds the
    // last header seen. The tests below ask only whether a name is there.
    QMap<QString, QString> found;
    // The folders come from the build as one string, separated by bars. Empty parts are dropped,
    // since an empty path would make QDir look in the current folder.
    for (const QString& folder : QStringLiteral(ZAV_AREA_FOLDERS).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QDir dir(folder);
        // Lists the headers lying directly in the folder. entryList does not go into subfolders,
        // so an area's subfolder has to be named among the folders itself.
        for (const QString& name : dir.entryList({QStringLiteral("*.h")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            // A header that cannot be opened is passed over without a word. Its routines are then
            // missing from the map, and any declaration that names one of them fails the test that
            // looks it up.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto it = declaration.globalMatch(text); it.hasNext();)
                found.insert(it.next().captured(1), dir.dirName() + QLatin1Char('/') + name);
        }
    }
    return found;
}

// A LevelLimit or an OpenRoutine names its routine, or the routine and the
// state it covers: "SaveReviewMeeting (held or cancelled)".
QString RoutineOf(const QString& declared)
{
    // Cuts at the first space with an opening bracket: "SaveReviewMeeting (held or cancelled)"
    // gives "SaveReviewMeeting". A name without one comes back whole. The space is part of the
    // separator, so a state has to be written with it.
    return declared.section(QStringLiteral(" ("), 0, 0);
}

// Checks the names in the declarations against the headers, for both kinds: routines with a level,
// and routines declared open to all with a reason. It needs no database, hence a plain TEST
// outside the fixture.
TEST(LevelTable, EveryDeclarationNamesAnExportedRoutine)
{
    // So that a routine renamed or gone leaves no declaration behind. A
    // member's permit (Class::member) and the tests' own are not exported.
    const QMap<QString, QString> exported = ExportedRoutines();
    for (const QString& declared : LevelLimitedRoutines().keys())
        EXPECT_TRUE(exported.contains(RoutineOf(declared))) << declared.toStdString();
    // Maps the name of each open routine to the reason why it asks for no level. The name is
    // treated like those above, except that a member's name holds "::" and is not looked up.
    const QMap<QString, QString> open = OpenRoutines();
    for (auto it = open.cbegin(); it != open.cend(); ++it) {
        if (!it.key().contains(QLatin1String("::")))
            EXPECT_TRUE(exported.contains(RoutineOf(it.key()))) << it.key().toStdString();
        // Applies to members as well: a routine may be open only with some words that say why.
        // Blanks alone do not count.
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString() << " is open without a reason";
    }
}

// Compares the declarations with the schema as the program defines it, so a misspelt table is
// found at once and not when a routine first meets it. No database is opened.
TEST(LevelTable, EveryDeclarationNamesTheTablesOfTheSchemaItWrites)
{
    // Its permit lets it change those and no other: a table misspelt, or
    // one it writes and does not declare, fails every test that runs it.
    QStringList schema;
    for (const auto& table : ZavSchema().tables())
        schema << table.name;
    // Here all declarations are looked at, with a level or without, each with its tables and the
    // mark for the whole schema. The two maps used by the test above are narrower: one has the
    // levels, the other the reasons.
    const QMap<QString, DeclaredRoutine> declared = DeclaredRoutines();
    for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
        // Permits that the tests open for their own preparation are declared under this prefix.
        // They are no part of the program's rules and are left out.
        if (it.key().startsWith(QLatin1String("zavtest::")))
            continue;
        // Compared with regard to case, so a declaration must spell the table exactly as the
        // schema does. The search through the sources in the next test is more lenient.
        for (const QString& table : it->tables)
            EXPECT_TRUE(schema.contains(table)) << it.key().toStdString() << ": " << table.toStdString();
        // An open routine that stores nothing declares no permit; a level
        // may guard files alone.
        if (it->level < 0)
            EXPECT_TRUE(it->wholeSchema || !it->tables.isEmpty()) << it.key().toStdString() << " declares no table";
        // The whole schema is for what makes the schema itself, and the
        // server's groups and logins.
        if (it->wholeSchema)
            EXPECT_TRUE(QStringList({QStringLiteral("CreateLocalDatabase"), QStringLiteral("NewServerDatabase::create"),
                                     QStringLiteral("UpgradeSchema"), QStringLiteral("UpgradeDatabase"),
                                     QStringLiteral("MigrateToServer"), QStringLiteral("DropServerDatabase"),
                                     QStringLiteral("RevokePublicRights"), QStringLiteral("RestrictLevelGroups"),
                                     QStringLiteral("BringLevelGroups"), QStringLiteral("GiveServerLogin"),
                                     QStringLiteral("GrantTablesToGroups"), QStringLiteral("CreateSQLDatabase"),
                                     QStringLiteral("ChangeDatabaseOwner"), QStringLiteral("CreateDatabaseUser")})
                            .contains(it.key()))
                << it.key().toStdString() << " declares the whole schema";
    }
}

// Works on the text of the sources, so it also reaches routines that no test calls. It sees a
// table only where its name stands in the statement or call itself; a name put in later, as with
// arg(), escapes it and is left to the tests that run the routine.
TEST(LevelTable, EveryTableASourceWritesByNameIsDeclaredBesideIt)
{
    // What no test runs is caught here: a statement or a row save in an
    // area's source that names a table (INSERT INTO, UPDATE, DELETE FROM,
    // RowSave, UpdateColumnAsRead, DeleteRowAsRead) writes under a permit
    // declared in that file, which names the table; a file that declares
    // none is a step that writes under its caller's permit, and the table
    // is one some declaration names.
    static const QRegularExpression declaration(QStringLiteral(R"re(Writes\{([^}]*)\})re"));
    // Picks the table names out of a list found by the declaration pattern: from {"tblZAV_Jobs",
    // "tblADI_Types"} it takes both, one match at a time.
    static const QRegularExpression quoted(QStringLiteral(R"re("(tbl\w+)")re"));
    // Two ways of writing, each with a capture of its own. "UPDATE tblZAV_Jobs SET" fills the
    // first; UpdateColumnAsRead(conn, QStringLiteral("tblZAV_Jobs") fills the second. The part
    // between the bracket and the name may not contain a semicolon, which keeps a call from being
    // joined to a table named in a later statement. Case is ignored for the sake of the SQL.
    static const QRegularExpression written(QStringLiteral(
        R"re((?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+(tbl\w+)|(?:RowSave\w*|UpdateColumnAsRead|DeleteRowAsRead)\s*\([^;]*?QStringLiteral\("(tbl\w+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    // A delete, by statement or row, names its table among those the permit
    // declares deleting from (the server's groups get DELETE only there).
    static const QRegularExpression deleting(QStringLiteral(R"re(\.deletingFrom\(\{([^}]*)\}\))re"));
    // A narrower form of the pattern above, with the same two captures. A delete is therefore
    // checked twice: its table must be among those written and among those deleted from.
    static const QRegularExpression deleted(QStringLiteral(
        R"re(DELETE\s+FROM\s+(tbl\w+)|DeleteRowAsRead\s*\([^;]*?QStringLiteral\("(tbl\w+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    // The tables of all declarations together. They serve for a source that declares no permit,
    // where it cannot be told from the text whose permit it writes under.
    QStringList declaredAnywhere;
    QStringList deletesAnywhere;
    for (const DeclaredRoutine& routine : DeclaredRoutines()) {
        declaredAnywhere << routine.tables;
        deletesAnywhere << routine.deletes;
    }
    int files = 0;
    for (const QString& folder : QStringLiteral(ZAV_AREA_FOLDERS).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            // Such a source may write any table, so there is nothing to hold it against. The whole
            // file is passed over and is not counted below either.
            if (text.contains(QLatin1String("Writes::wholeSchema()")))
                continue;
            // Gathers the tables from all the permits in the file into one list. The check is by
            // file and not by routine: a table declared by one routine also covers a statement in
            // its neighbour. Running the routine is what shows such a mix-up.
            QStringList declared;
            for (auto d = declaration.globalMatch(text); d.hasNext();)
                for (auto t = quoted.globalMatch(d.next().captured(1)); t.hasNext();)
                    declared << t.next().captured(1);
            for (auto w = written.globalMatch(text); w.hasNext();) {
                const QRegularExpressionMatch m = w.next();
                // A capture that took no part in a match is empty, so whichever of the two is
                // filled gives the table.
                const QString table = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                // A file with declarations is held to its own tables, even if another file
                // declares the one in question. Only a file with none falls back on the list of
                // all. Both lists outlive the reference taken here.
                const QStringList& among = declared.isEmpty() ? declaredAnywhere : declared;
                // Case is ignored, as the pattern found the name without regard to it. The message
                // says which of the two lists was searched.
                EXPECT_TRUE(among.contains(table, Qt::CaseInsensitive))
                    << dir.dirName().toStdString() << "/" << name.toStdString() << " writes " << table.toStdString()
                    << (declared.isEmpty() ? ", which no permit declares" : ", which no permit of its declares");
            }
            // The same two steps as for the tables written: first each deletingFrom list in the
            // file, then the names within it.
            QStringList deletes;
            for (auto d = deleting.globalMatch(text); d.hasNext();)
                for (auto t = quoted.globalMatch(d.next().captured(1)); t.hasNext();)
                    deletes << t.next().captured(1);
            for (auto w = deleted.globalMatch(text); w.hasNext();) {
                const QRegularExpressionMatch m = w.next();
                const QString table = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
                // The choice hangs on whether the file declares a permit, not on whether it lists
                // deletes. A file with a permit but no deletingFrom is thus held against an empty
                // list, and any delete in it fails. Choosing by the empty deletes list would let
                // it pass on the strength of another file's declaration.
                const QStringList& among = declared.isEmpty() ? deletesAnywhere : deletes;
                EXPECT_TRUE(among.contains(table, Qt::CaseInsensitive))
                    << dir.dirName().toStdString() << "/" << name.toStdString() << " deletes from "
                    << table.toStdString() << ", which no permit" << (declared.isEmpty() ? "" : " of its")
                    << " declares deleting from";
            }
            // Counts the sources that were searched to the end, for the check after the loops.
            ++files;
        }
    }
    // With a wrong or empty list of folders the loops would run over nothing and the test would
    // pass without having looked. The number is a floor well below what is expected, not an exact
    // count, so that adding or joining sources does not break it.
    EXPECT_GT(files, 100) << "the areas' sources were not found";
}

}  // namespace
