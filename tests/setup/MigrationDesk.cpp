// Another desk's migration of the test's SQLite file to the server, in a
// process of its own: it prints "building" once its new database holds its
// tables and waits there for a line, then goes on and prints "done" or
// "failed <words>".
//
//   migration_desk <sqlite file> <server> <its own ZAV.ini> <its log folder>
#include "core/Globals.h"
#include "platform/db/Slots.h"
#include "platform/ui/ScriptedPrompt.h"
#include "setup/Migration.h"

#include "tests/app/AdderLines.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

using namespace zav;
using zavtest::say;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        say(QStringLiteral("usage: migration_desk <sqlite file> <server> <ZAV.ini> <log folder>"));
        return 2;
    }
    db::Connection& main = db::slot(db::kMainSlot);
    if (!main.open(db::ConnectionParams::sqlite(args[1]))) {
        say(QStringLiteral("failed cannot open the file"));
        return 3;
    }
    gIsSqlServer = 0;
    gIniPath = args[3];
    gLocalDataPath = args[4];
    gCipherKey = qEnvironmentVariable("ZAV_DESK_CIPHER_KEY");
    gCurrentUser.UserID = 1;
    gCurrentUser.UserName = QStringLiteral("Other Desk");
    gCurrentUser.ZAVAccessLevel = kLevelAdministrator;
    ui::ScopedScriptedPrompt prompt;
    bool held = false;
    const MigrationOutcome outcome = MigrateToServer(args[2], [&held](const MigrationProgress&) {
        if (!held) {
            held = true;
            say(QStringLiteral("building"));
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return false;
        }
        return true;
    });
    say(outcome.result == MigrationResult::Done ? QStringLiteral("done")
                                                : QStringLiteral("failed ") + outcome.message);
    db::slot(db::kMainSlot).close();
    return 0;
}
