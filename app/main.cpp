#include "core/StartUp.h"
#include "users/SynchNRVUsers.h"
#include "users/UserAccounts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavora"));
    QApplication::setOrganizationName(QStringLiteral("ORX"));
    QApplication::setApplicationVersion(zav::GetVersionText());

    zav::gStartUpHooks.synchNRVUsers = zav::SynchNRVUsers;
    zav::gStartUpHooks.getUserSettings = zav::LoginUser;
    if (!zav::StartProgram())
        return 0;
    return app.exec();
}
