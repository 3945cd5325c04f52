/*
 * Defines the process-wide variables and their starting values, without any logic. The strings are
 * constructed during static initialisation, whose order across source files is unspecified, so
 * another file's static initialiser must not rely on them.
 */
#include "core/Globals.h"

namespace zav {

bool gFirstRunAfterSetup = false;
QString gIniPath;
QString gWindowsUserName;
QString gNRVAdminUserName;
int gIsSqlServer = 0;
QString gServerName;
QString gLastCommandError;
QString gCipherKey;
SettingsRecord gSettings;
UserRecord gCurrentUser;
bool gUseNRVUsers = false;
bool gUseNRVJobs = false;
bool gUseNRVDocInfo = false;
int gIMTEPreNotify = 0;

QString gMyDocumentsPath;
QString gLastSaveFolder;
QString gAppDataPath;
QString gLocalDataPath;
QString gGraphicFilesPath;
QString gClipCopyPath;
QString gTempPath;
QString gCommonDocumentsPath;
QString gCommonAppDataPath;

QString gRecordsPath;
QString gImprovementRecordsPath;
QString gRiskRecordsPath;
QString gIncidentRecordsPath;
QString gADIRecordsPath;
QString gReviewRecordsPath;
QString gIMTERecordsPath;
QString gSupplierRecordsPath;
QString gDocInfoRecordsPath;
QString gGraphicsRecordsPath;

// Null until assigned; a raw pointer does not reset itself when its window is destroyed.
QWidget* gMainWindow = nullptr;
QWidget* gMonitorWindow = nullptr;

}  // namespace zav
