// The concurrent adder's changes that a rule over several users' rows
// limits, made as the user whose id it is given, each at the moment the
// test writes a line to every writer at once ("ready" is printed first):
//   level <user> <target> <level>   SaveUserAccessLevel of the target
//   inactive <user> <target>        the target's Active tick taken away
//   first                           NewUserAccount of a first administrator
// Prints "stored", "refused <boxes>" or "refused as the last administrator"
// (the users window's own box).
#include "AdderLines.h"

#include "core/Globals.h"
#include "lists/UserAccessRules.h"
#include "platform/ui/ScriptedPrompt.h"
#include "users/UserAccounts.h"
#include "users/UserAdmin.h"

#include <QStringList>
#include <cstdio>

using namespace zav;

namespace {

void waitForTheStart()
{
    zavtest::say(QStringLiteral("ready"));
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        zavtest::say(QStringLiteral("no start line"));
}

}  // namespace

// args: the writer's own arguments after its database and number.
int ChangeUserUnderRule(int writer, const QStringList& args, ui::ScriptedPrompt& prompt)
{
    const QString mode = args.value(0);
    bool stored = false;
    if (mode == QLatin1String("first")) {
        gCurrentUser = UserRecord();
        UserRecord admin;
        admin.UserName = QStringLiteral("First Admin %1").arg(writer);
        admin.NTUserName = QStringLiteral("first%1").arg(writer);
        admin.ZAVAccessLevel = short(kLevelAdministrator);
        waitForTheStart();
        stored = NewUserAccount(admin) > 0;
    } else if ((mode == QLatin1String("level") && args.size() == 4) || (mode == QLatin1String("inactive") && args.size() == 3)) {
        gCurrentUser.UserID = args[1].toInt();
        gCurrentUser.UserName = QStringLiteral("Admin %1").arg(gCurrentUser.UserID);
        gCurrentUser.ZAVAccessLevel = kLevelAdministrator;
        const int target = args[2].toInt();
        waitForTheStart();
        if (mode == QLatin1String("level")) {
            const LevelChange change = SaveUserAccessLevel(target, args[3].toInt(), kLevelAdministrator);
            // The window says this one in its own box.
            if (change == LevelChange::LastAdministrator) {
                zavtest::say(QStringLiteral("refused as the last administrator"));
                return 0;
            }
            stored = change == LevelChange::Stored;
        } else
            stored = SaveUserAccess(target, QStringLiteral("Active"), 1, 0);
    } else {
        zavtest::say(QStringLiteral("usage: concurrent_adder <database> <writer> level|inactive|first ..."));
        return 2;
    }
    const QString boxes = zavtest::boxesShown(prompt);
    zavtest::say(stored && boxes.isEmpty() ? QStringLiteral("stored") : QStringLiteral("refused ") + boxes);
    return 0;
}
