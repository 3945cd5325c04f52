#pragma once

#include <QString>

class QWidget;

// The program's shared types and its process-wide state. Everything here runs
// on the user-interface thread only.
namespace zav {

// The settings the program keeps in memory for the whole run.
struct SettingsRecord
{
    QString CompanyName;
    QString ORXWebSite;
    QString EmailORXSupport;
    QString EmailORXSales;
    QString EmailORXOrders;
    QString DBVersion;
};

// One user as the program works with it.
struct UserRecord
{
    QString UserName;
    QString NTUserName;  // the account name, plain
    int UserID = 0;
    QString EmailContact;  // plain
    QString UserRole;
    QString UserLocation;
    QString UserDiscipline;
    short ZAVAccessLevel = 0;
    bool SendIMTENotifications = false;
};

// Access levels.
inline constexpr int kLevelUser = 0;
inline constexpr int kLevelOfficer = 1;
inline constexpr int kLevelAdministrator = 2;

// Database and start-up.
extern bool gFirstRunAfterSetup;
extern QString gIniPath;
extern QString gWindowsUserName;
extern QString gNRVAdminUserName;
extern int gIsSqlServer;  // 1: the PostgreSQL server database; 0: the SQLite file
extern QString gServerName;  // server name, or the folder of the database file
extern QString gLastCommandError;
extern QString gCipherKey;
extern SettingsRecord gSettings;
extern UserRecord gCurrentUser;
extern bool gUseNRVUsers;
extern bool gUseNRVJobs;
extern bool gUseNRVDocInfo;
extern int gIMTEPreNotify;

// Folders; each ends with "/" where noted in its setter.
extern QString gMyDocumentsPath;
extern QString gLastSaveFolder;
extern QString gAppDataPath;
extern QString gLocalDataPath;
extern QString gGraphicFilesPath;
extern QString gClipCopyPath;
extern QString gTempPath;
extern QString gCommonDocumentsPath;
extern QString gCommonAppDataPath;

// Records location: the root and the module folders, all ending in "/".
extern QString gRecordsPath;
extern QString gImprovementRecordsPath;
extern QString gRiskRecordsPath;
extern QString gIncidentRecordsPath;
extern QString gADIRecordsPath;
extern QString gReviewRecordsPath;
extern QString gIMTERecordsPath;
extern QString gSupplierRecordsPath;
extern QString gDocInfoRecordsPath;
extern QString gGraphicsRecordsPath;

// The first windows.
extern QWidget* gMainWindow;
extern QWidget* gMonitorWindow;

}  // namespace zav
