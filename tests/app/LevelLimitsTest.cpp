// Every routine that the windows limit to a level, run as a User, a ZAV
// Officer and an Administrator as stored (the level kept since the login is
// always Administrator's, as for a user demoted meanwhile): a level below the
// routine's stores nothing; the routine's own level and above store. The
// table names every routine that declares a level, so that a new register's
// routines cannot go untested: a new register adds its rows here.
#include "compliance/Certificates.h"
#include "compliance/ComplianceData.h"
#include "core/AccessRights.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/RowAsRead.h"
#include "equipment/IMTEItemStore.h"
#include "equipment/IMTESetupLists.h"
#include "incidents/IncidentReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "risk/RiskConfigSavers.h"
#include "riskmodel/RiskMatrix.h"
#include "support/RegisterFixture.h"
#include "surveillance/ADIPlanGenerator.h"
#include "surveillance/ADITypes.h"
#include "surveillance/FindingRecord.h"
#include "users/TabRights.h"
#include "users/UserAdmin.h"

#include <functional>

using namespace zav;

namespace {

struct Routine
{
    const char* name;
    std::function<void()> run;
    QString evidence;    // a query whose answer the routine changes when it stores
    bool quiet = false;  // below its level it leaves the change without a box
};

class LevelLimitsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addPlaces();
        for (int id : {1, 2, 3})
            addUser(id, QStringLiteral("Person %1").arg(id), QString(), kLevelUser);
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
        insert(QStringLiteral("tblZAV_ObjectivesTargets"), {{"ObjectiveID", 1},
                                                            {"Objective", "Done"},
                                                            {"fSystemID", 1},
                                                            {"PriorityLevel", 2},
                                                            {"TargetDate", "2026-09-01"},
                                                            {"DateCompleted", "2026-02-01"}});
        insert(QStringLiteral("tblZAV_MeetingAttendees"),
               {{"fMeetingID", 1}, {"fUserID", 2}, {"Chair", 0}, {"Appologies", 0}});
        insert(QStringLiteral("tblADI_Types"), {{"ADITypeID", 1},
                                                {"ADIType", "Fire Drill"},
                                                {"FrequencyDays", 30},
                                                {"fRiskID", 3},
                                                {"StandardScope", "Evacuate"},
                                                {"Active", 1}});
        const QString latest = sys::today().addDays(-35).toString(Qt::ISODate);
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
        insert(QStringLiteral("tblADI_Findings"), {{"FindingID", 1}, {"fADIID", 6}, {"FindingDetails", "As found"}});
        insert(QStringLiteral("tblIMTE_ItemTypes"), {{"ItemTypeID", 1},
                                                     {"ItemTypeName", "Gauge"},
                                                     {"Category", "A"},
                                                     {"fServiceTypeRequired", 3},
                                                     {"RecommendedInterval", 365},
                                                     {"Active", 1}});
        insert(QStringLiteral("tblIMTE_SuppliersList"),
               {{"SupplierID", 1}, {"SupplierName", "Calib Co"}, {"Active", 1}, {"ApprovedSupplier", 1}});
        for (int id : {901, 902})
            insert(QStringLiteral("tblZAV_ISORequirements"), {{"ISORequirementID", id},
                                                              {"RequirementTitle", QStringLiteral("Requirement %1").arg(id)},
                                                              {"SortIndex", 0},
                                                              {"Active", 1}});
    }

    // A grid of the named columns holding one typed row (tab-separated).
    static std::unique_ptr<ui::GridModel> typedRow(std::initializer_list<const char*> names, const QString& row)
    {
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
        model->setRows({QString()});
        for (int c = 0; c < columns.size(); ++c)
            model->setCell(0, c, cells.at(c));
        return model;
    }

    // A new user row of the users grid.
    static std::unique_ptr<ui::GridModel> newUserRow()
    {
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

    QList<Routine> routines()
    {
        const auto grid = [](bool (*save)(const ui::GridModel&)) {
            return [save] { save(*typedLists()); };
        };
        const auto count = [](const char* table) {
            return QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        };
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
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), 1);
                 SaveReviewMeeting(1, meeting, read);
             },
             QStringLiteral("SELECT MeetingName FROM tblZAV_Meetings WHERE MeetingID = 1")},
            {"SaveReviewMeeting (held or cancelled)",
             [meeting] {
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_Meetings"), QStringLiteral("MeetingID"), 2);
                 MeetingInput held = meeting;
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
                 in.completedShown = true;
                 in.completedOn = QDate(2026, 2, 1);
                 SaveObjective(1, in, QStringLiteral("Person 1"), read);
             },
             QStringLiteral("SELECT Objective FROM tblZAV_ObjectivesTargets WHERE ObjectiveID = 1")},
            {"UpdateMeetingAttendee", [] { UpdateMeetingAttendee(1, 2, QStringLiteral("UPDATE"), QVariant(1), QVariant(0)); },
             QStringLiteral("SELECT Appologies FROM tblZAV_MeetingAttendees WHERE fMeetingID = 1 AND fUserID = 2"),
             true},
            // audits, drills and inspections
            {"SaveADITypes", grid(SaveADITypes), count("tblADI_Types")},
            {"SaveADITypeParameter",
             [] {
                 SaveADITypeParameter(1, QStringLiteral("StandardScope"), QStringLiteral("Evacuate"),
                                      QStringLiteral("Roll call"));
             },
             QStringLiteral("SELECT StandardScope FROM tblADI_Types WHERE ADITypeID = 1")},
            {"AdvanceADIPlan", [] { AdvanceADIPlan(sys::today().addDays(40)); }, count("tblADI_Register")},
            {"SaveADIFinding",
             [] {
                 ADIFindingRecord finding;
                 GetADIFindingDetails(1, finding);
                 finding.FindingDetails = QStringLiteral("Changed");
                 RowAsRead read = ReadRowAsRead(QStringLiteral("tblADI_Findings"), QStringLiteral("FindingID"), 1);
                 SaveADIFinding(finding, read);
             },
             QStringLiteral("SELECT FindingDetails FROM tblADI_Findings WHERE FindingID = 1")},
            {"SaveADIFinding (moved to another activity)",
             [] {
                 ADIFindingRecord finding;
                 GetADIFindingDetails(1, finding);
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
             [] { SaveIMTESupplierParameter(1, QStringLiteral("Active"), QStringLiteral("False")); },
             QStringLiteral("SELECT Active FROM tblIMTE_SuppliersList WHERE SupplierID = 1")},
            {"UpdateIMTEPreferredSupplier",
             [] { UpdateIMTEPreferredSupplier({1, 1, 1, 10, QString()}, QStringLiteral("ADD")); },
             count("tblIMTE_PreferredSuppliers")},
            {"SaveIMTEItem (new item)",
             [] {
                 IMTEItemRecord item;
                 item.TypeID = 1;
                 item.Identifier = QStringLiteral("G-1");
                 item.PurchaseDate = QStringLiteral("10/01/2024");
                 item.StatusID = 3;
                 IMTEItemRowRead read;
                 SaveIMTEItem(item, read);
             },
             count("tblIMTE_ItemsRegister")},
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
                 RequirementRowsAsRead read;
                 SaveISORequirement(in, read);
             },
             count("tblZAV_ISORequirements")},
            {"UpdateISOComplianceDocument", [] { UpdateISOComplianceDocument(902, 5, QStringLiteral("ADD")); },
             count("tblZAV_ISOResponse")},
            {"DeleteISORequirement", [] { DeleteISORequirement(901); }, count("tblZAV_ISORequirements")},
            {"SaveISOCertificate",
             [] {
                 RowAsRead read = ReadISOCertificateRow(2, 1);
                 SaveISOCertificate(2, 1, QStringLiteral("Whole site"), QDate(2027, 1, 31), read);
             },
             count("tblZAV_ISOCertification")},
        };
    }

    // Runs every routine once, in one database, as the logged-in user with
    // this level stored.
    void runAllAs(int stored)
    {
        const QMap<QString, int> levels = LevelLimitedRoutines();
        conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = ? WHERE UserID = 1"), {stored});
        logIn(1, QStringLiteral("Person 1"), kLevelAdministrator);
        for (const Routine& r : routines()) {
            const QString name = QString::fromLatin1(r.name);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(levels.contains(name));
            prompt().clear();
            const QVariant before = value(r.evidence);
            r.run();
            const QVariant after = value(r.evidence);
            const QString shown = boxes().join(QLatin1Char('\n'));
            // The box of the routine's level (or of a lower one it checks first).
            const auto refused = [&shown] {
                return shown.contains(QStringLiteral("Your access level does not allow it."))
                       || shown.contains(QStringLiteral("Only an Administrator can change user accounts"));
            };
            if (stored >= levels.value(name)) {
                EXPECT_NE(before.toString(), after.toString()) << shown.toStdString();
                EXPECT_FALSE(refused()) << shown.toStdString();
            } else {
                EXPECT_EQ(before.toString(), after.toString()) << shown.toStdString();
                if (!r.quiet)
                    EXPECT_TRUE(refused()) << shown.toStdString();
            }
        }
    }
};

ZAV_INSTANTIATE_DB_TEST(LevelLimitsTest);

TEST_P(LevelLimitsTest, TheTableNamesEveryRoutineThatDeclaresALevel)
{
    QStringList inTable;
    for (const Routine& r : routines())
        inTable << QString::fromLatin1(r.name);
    inTable.sort();
    EXPECT_EQ(inTable, LevelLimitedRoutines().keys());
}

TEST_P(LevelLimitsTest, AUserStoresNothingThroughThem)
{
    runAllAs(kLevelUser);
}

TEST_P(LevelLimitsTest, AnOfficerStoresThroughThoseOfHisLevel)
{
    runAllAs(kLevelOfficer);
}

TEST_P(LevelLimitsTest, AnAdministratorStoresThroughEveryOne)
{
    runAllAs(kLevelAdministrator);
}

}  // namespace
