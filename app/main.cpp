#include "core/StartUp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavora"));
    QApplication::setOrganizationName(QStringLiteral("ORX"));
    QApplication::setApplicationVersion(zav::GetVersionText());
    if (!zav::StartProgram())
        return 0;
    return app.exec();
}
