// Opens the program's first windows on a database of its own and saves
// pictures of the screen and of the main window, for a look at the layout
// under a virtual X server (scripts/screenshot.sh). Not a test.
#include "PictureSession.h"

#include "actions/ActionsModule.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "lists/frmZAVConfig.h"
#include "platform/mail/MailSettingsPage.h"
#include "platform/mail/MailWindow.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVAbout.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVMonitor.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QEventLoop>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

// All pictures are taken in one callback that runs 4.5 s into the event loop. Each step grabs
// first and only then applies "&& saved", so a failed picture is remembered but the later ones are
// still taken. The steps run in order and share the database, so each sees what earlier ones
// stored.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString prefix;
    // The two departments seeded here are found again by name in the refused list save below, so
    // renaming one here means changing it there too. A false return ends the program with 1 before
    // any window opens.
    if (!StartPictureSession(argc, argv, prefix, [](zav::db::Connection& conn) {
            conn.exec(QStringLiteral("INSERT INTO tblZAV_OfficeDepartments (DepartmentID, DepartmentName, Active) "
                                     "VALUES (1, 'Quality', 1), (2, 'Safety', 1)"));
        }))
        return 1;

    zav::InstallShell();
    zav::InstallActionsModule();
    zav::gStartUpHooks.createFirstWindows();
    // The monitor opens the main window after 0.5 s; the splash closes 3 s
    // after that.
    QTimer::singleShot(4500, &app, [&] {
        // By the times above, the splash is gone at 0.5 + 3 = 3.5 s, which leaves a second for the
        // screen to settle.
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window 0 stands for the whole screen, so this picture shows how windows overlap, while
        // grab() on a widget renders that widget alone.
        bool saved = screen->grabWindow(0).save(prefix + QStringLiteral("-screen.png"));
        // Without a main window its picture is left out, and the result is not counted as a
        // failure.
        if (auto* main = zav::frmZAVMain::instance())
            saved = main->grab().save(prefix + QStringLiteral("-main.png")) && saved;
        // The monitor tab expanded over the main window.
        if (auto* monitor = zav::frmZAVMonitor::instance()) {
            monitor->btnExposeMonitor_Click();
            // A screen grab reads what is already drawn, so the pending layout and paint events
            // have to run first.
            QApplication::processEvents();
            saved = screen->grabWindow(0).save(prefix + QStringLiteral("-expanded.png")) && saved;
            // Over a register's grid, which makes room for it.
            if (zav::frmZAV* dashboard = zav::frmZAV::instance()) {
                dashboard->ShowPanel(8);
                QApplication::processEvents();
                saved = screen->grabWindow(0).save(prefix + QStringLiteral("-expanded-register.png")) && saved;
            }
        }
        // The settings dialog's lists and user access pages.
        for (const auto& [mode, name] : {std::pair{zav::kConfigLists, "lists"}, {zav::kConfigUserAccess, "user-access"}}) {
            // The dialog gets no mode as an argument, so the global is set before it is built.
            zav::gConfigMode = mode;
            zav::frmZAVConfig dialog(zav::frmZAVMain::instance());
            dialog.show();
            QApplication::processEvents();
            // The two passes give "-config-lists.png" and "-config-user-access.png" after the
            // prefix.
            saved = dialog.grab().save(prefix + QStringLiteral("-config-%1.png").arg(QLatin1String(name))) && saved;
        }
        // A refused list save: another user renamed the department this one
        // renames; the box, then the list as stored with the rest kept.
        {
            zav::gConfigMode = zav::kConfigLists;
            zav::frmZAVConfig dialog(zav::frmZAVMain::instance());
            dialog.show();
            dialog.findChild<QTabWidget*>(QStringLiteral("sstabConfigLists"))->setCurrentIndex(1);
            auto* grid = dialog.findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdDepartmentsList"));
            zav::ui::GridModel* model = grid->gridModel();
            const int name = model->columnIndex(QStringLiteral("DepartmentName"));
            // Writes a cell with the edit role into the grid's own model; nothing reaches the
            // database until cmdSave is clicked.
            const auto type = [&](int row, const QString& text) { model->setData(model->index(row, name), text, Qt::EditRole); };
            type(model->findRow(name, QStringLiteral("Quality")), QStringLiteral("QA"));
            type(model->findRow(name, QStringLiteral("Safety")), QStringLiteral("HSE"));
            type(model->count() - 1, QStringLiteral("Finance"));
            // A second model plays the other user. It takes over the column layout, so the column
            // index in name fits both models.
            zav::ui::GridModel other;
            other.setColumns(model->columns());
            zav::GetDepartments(other, 0, QString(), false, false);
            // The dialog's row already reads "QA", but this model was loaded from the database,
            // where the unsaved edit is unknown, so "Quality" is still found.
            other.setData(other.index(other.findRow(name, QStringLiteral("Quality")), name), QStringLiteral("Quality Dept"),
                          Qt::EditRole);
            // This has to come before the click on cmdSave: the stored name becomes "Quality Dept"
            // while the dialog started from "Quality", and that difference is what gets its save
            // refused.
            zav::SaveDepartments(other);
            // Armed before the click, because the modal box keeps click() from returning and only
            // a timer served by the box's own event loop can picture and close it.
            QTimer::singleShot(300, &app, [&] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    saved = box->grab().save(prefix + QStringLiteral("-config-lists-refused.png")) && saved;
                    // Closing the box lets the click() below return.
                    box->close();
                }
            });
            dialog.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
            QApplication::processEvents();
            saved = dialog.grab().save(prefix + QStringLiteral("-config-lists-after-refusal.png")) && saved;
        }
        // A refused setting: the vault's names another user changed meanwhile.
        {
            // The values the user is taken to have seen, handed over by address, so they must live
            // until the save returns. The server is to go from VAULTSRV01 to VAULTSRV02, while the
            // vault stays Main.
            QString shownServer = QStringLiteral("VAULTSRV01");
            QString shownVault = QStringLiteral("Main");
            QTimer::singleShot(300, &app, [&] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    saved = box->grab().save(prefix + QStringLiteral("-setting-refused.png")) && saved;
                    box->close();
                }
            });
            zav::SaveZAVSettings({{QStringLiteral("UseNRVServerName"), QStringLiteral("VAULTSRV02"), &shownServer},
                                  {QStringLiteral("UseNRVVaultName"), QStringLiteral("Main"), &shownVault}});
        }
        // Each user's mail settings (File > E-mail Settings).
        QTimer::singleShot(300, &app, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                saved = dialog->grab().save(prefix + QStringLiteral("-mail-settings.png")) && saved;
                dialog->close();
            }
        });
        // Modal as well, so the timer that pictures and closes it is set beforehand.
        zav::mail::editMailSettings(zav::frmZAVMain::instance());
        // A mail window opened from a modal dialog stands in front of it.
        {
            zav::frmZAVAbout about(zav::frmZAVMain::instance());
            // Runs inside about.exec(), so the mail window opens while the dialog is still modal.
            // With the dialog as context, the timer is dropped if the dialog goes first.
            QTimer::singleShot(300, &about, [&] {
                zav::mail::Message message;
                message.addTo(QStringLiteral("holder@zavora.org"));
                message.subject = QStringLiteral("|Zavora| IMTE Service Due Notification for Site Store");
                message.setHtmlBody(QStringLiteral("<p>The gauge G-1 is due for service.</p>"));
                zav::mail::MailWindow* window = zav::mail::display(message);
                // The second wait puts the picture about 600 ms into exec(). The window pointer is
                // captured by value, since the outer callback has returned by then; saved, prefix
                // and about are still alive.
                QTimer::singleShot(300, &about, [&, window] {
                    // Only a grab of the screen shows which window stands in front.
                    saved = QGuiApplication::primaryScreen()->grabWindow(0).save(prefix + QStringLiteral("-mail-over-dialog.png"))
                            && saved;
                    window->close();
                    // Ends about.exec(), so that the meeting step can begin.
                    about.reject();
                });
            });
            about.exec();
        }
        // A meeting request: its time as the dialogs show one.
        {
            zav::mail::Message message;
            message.addTo(QStringLiteral("ada@zavora.org; uma@zavora.org"));
            message.subject = QStringLiteral("|Zavora| Meeting Notification Management Review Q4");
            message.setTextBody(QStringLiteral("Please confirm you are able to attend the following meeting."));
            message.attachments.append(zav::mail::Attachment::fromData(QStringLiteral("Agenda Q4.pdf"), "%PDF"));
            zav::mail::Meeting meeting;
            meeting.start = QDateTime(QDate(2026, 12, 29), QTime(14, 30));
            meeting.setDuration(90);
            meeting.location = QStringLiteral("Board Room");
            message.meeting = meeting;
            zav::mail::MailWindow* window = zav::mail::display(message);
            QTimer::singleShot(300, window, [&, window] {
                saved = window->grab().save(prefix + QStringLiteral("-mail-meeting.png")) && saved;
                window->close();
            });
            QEventLoop wait;
            // The wait ends when the window is destroyed, not when it is closed, so it relies on
            // the window deleting itself on close. Without the wait the result would be reported
            // before this picture is taken.
            QObject::connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
            wait.exec();
        }
        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        // Makes app.exec() return this value, which becomes the exit status: 0 only if no picture
        // that was tried failed.
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
