#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavora"));
    QApplication::setOrganizationName(QStringLiteral("ORX"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zavora"));
    window.show();
    return app.exec();
}
