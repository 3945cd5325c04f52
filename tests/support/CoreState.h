/*
 * Gives tests one call that empties the core's globals, settings and user records, start-up hooks
 * and database slots. The globals are named one by one, so a new one must be added here or its
 * value carries over to the next test.
 */
#pragma once

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/StartUp.h"
#include "platform/db/Slots.h"

namespace zavtest {

// Puts every process-wide value the core keeps back to how a new process
// starts, so that no test sees another's state.
inline void resetCoreState()
{
    using namespace zav;
    gFirstRunAfterSetup = false;
    gIniPath.clear();
    gWindowsUserName.clear();
    gNRVAdminUserName.clear();
    gIsSqlServer = 0;
    gServerName.clear();
    gLastCommandError.clear();
    gCipherKey.clear();
    gSettings = SettingsRecord();
    gCurrentUser = UserRecord();
    gUseNRVUsers = gUseNRVJobs = gUseNRVDocInfo = false;
    gIMTEPreNotify = 0;
    for (QString* folder : {&gMyDocumentsPath, &gLastSaveFolder, &gAppDataPath, &gLocalDataPath, &gGraphicFilesPath,
                            &gClipCopyPath, &gTempPath, &gCommonDocumentsPath, &gCommonAppDataPath, &gRecordsPath,
                            &gImprovementRecordsPath, &gRiskRecordsPath, &gIncidentRecordsPath, &gADIRecordsPath,
                            &gReviewRecordsPath, &gIMTERecordsPath, &gSupplierRecordsPath, &gDocInfoRecordsPath,
                            &gGraphicsRecordsPath})
        folder->clear();
    gMainWindow = nullptr;
    gMonitorWindow = nullptr;
    // Installed hooks are dropped too, so a test that needs them has to install them after the
    // reset.
    gStartUpHooks = StartUpHooks();
    ResetIniMissingNotice();
    ReleaseProgramInstance();
    db::closeAll();
}

}  // namespace zavtest
