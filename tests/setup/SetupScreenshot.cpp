// Opens the set-up wizard under a throwaway home, takes it to its records
// step and saves a picture of the step and of the question a folder only
// its owner can write brings (scripts/screenshot.sh). Not a test.
#include "../shell/PictureSession.h"

#include "setup/frmHOJSetUp.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: setup_screenshot <prefix>\n");
        return 1;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    zav::frmHOJSetUp wizard;
    wizard.show();
    const auto child = [&wizard](const char* name) { return wizard.findChild<QWidget*>(QString::fromLatin1(name)); };
    static_cast<QRadioButton*>(child("optNewDatabase"))->setChecked(true);
    static_cast<QLineEdit*>(child("txtDatabaseFolder"))->setText(QDir::homePath() + QStringLiteral("/Zavora Data"));
    static_cast<QPushButton*>(child("cmdNext"))->click();
    bool saved = SaveWindowPicture(wizard, prefix, QStringLiteral("records"));
    // The proposed folder under the home of one account: the question.
    QTimer::singleShot(500, &app, [&] {
        if (QWidget* box = QApplication::activeModalWidget(); box && box != &wizard) {
            saved = box->grab().save(prefix + QStringLiteral("-records-question.png")) && saved;
        } else {
            saved = false;
        }
        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        std::_Exit(saved ? 0 : 1);
    });
    static_cast<QPushButton*>(child("cmdNext"))->click();
    return 1;
}
