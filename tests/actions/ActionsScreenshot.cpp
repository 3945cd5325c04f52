// Opens the main window with the corrective-action panel on a database of its
// own with a few actions, then the action details and filter dialogs, and
// saves pictures of them for a look at the layout under a virtual X server
// (scripts/screenshot.sh). Not a test.
#include "../core/DialogOnScreen.h"
#include "../shell/PictureSession.h"

#include "actions/ActionsModule.h"
#include "actions/frmZAVConfigActions.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "actionservice/frmZAVFilterActions.h"
#include "core/StartUp.h"
#include "improvements/ImprovementLookups.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Passed to StartPictureSession in main and run on the connection it is given. The lookup rows go
// in first with fixed ids, as the actions at the end refer to them by number: location 2,
// department 1, project 1, action type 1 and improvement 5. Change an id here and the actions must
// follow.
void seed(zav::db::Connection& conn)
{
    const QString today = zav::sys::today().toString(Qt::ISODate);
    conn.exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (2, 'Perth', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_OfficeDepartments (DepartmentID, DepartmentName, Active) "
                             "VALUES (1, 'Works', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_Jobs (ProjectID, ProjectNumber, ProjectName, Active) "
                             "VALUES (1, 'J-100', 'Bridge', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_ActionsType (ActionTypeID, ActionType, ArisingFrom, Active) "
                             "VALUES (1, 'Corrective', 0, 1)"));
    // One type of each group, so that the configuration shows every name.
    for (int group : {2, 3, 4})
        conn.exec(QStringLiteral("INSERT INTO tblZAV_ActionsType (ActionTypeID, ActionType, ArisingFrom, Active) "
                                 "VALUES (?, ?, ?, 1)"),
                  {group, QStringLiteral("Preventive from group %1").arg(group), group});
    conn.exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsRegister (SIRID, SIRReference, SIRDetails, fSIRStatusID, "
                             "fLocationID, fDepartmentID, fProjectID, fSystemID) "
                             "VALUES (5, 'IR-26-005', 'Handrail loose on level 2', 2, 2, 1, 1, 1)"));
    const char* titles[] = {"Replace handrail fixings", "Review scaffold inspection form", "Retrain site crew",
                            "Update spill kit checklist"};
    // Gives ids 1 to 4 and priorities 0 to 3, so the panel has one action of each of these levels.
    // All four are open, raised and due today, and hang on improvement 5 through fSIRID, while the
    // other parent keys stay 0.
    for (int i = 0; i < 4; ++i)
        conn.exec(QStringLiteral("INSERT INTO tblZAV_ActionsRegister (ActionID, ModuleNo, DateRaised, ActionTitle, "
                                 "ActionDescription, ByWho, ByWhen, PriorityLevel, Closed, fActionType, fSIRID, "
                                 "fIHID, fRiskID, fMeetingID, fLocationID, fDepartmentID, fProjectID, fQADocID, "
                                 "fSystemID, fIssuedBy) VALUES (?, 4, ?, ?, ?, 'Ann Lee', ?, ?, 0, 1, 5, 0, 0, 0, 2, "
                                 "1, 1, 0, 1, 1)"),
                  {i + 1, today, QString::fromLatin1(titles[i]),
                   QStringLiteral("What is to be done about: ") + QString::fromLatin1(titles[i]), today, i % 4});
}

// Grabs the active modal dialog once it shows, then closes it.
void grabModal(const QString& path, bool* saved)
{
    // The timer has to be started before the call that opens the dialog, because a modal dialog
    // holds its caller in an event loop of its own and the grab runs inside that loop.
    QTimer::singleShot(700, [path, saved] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            *saved = modal->grab().save(path) && *saved;
            // Closing the dialog is what lets the blocked call in main return and the next picture
            // begin.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
}

// Opens the named drop-down of the active modal dialog once it shows, grabs
// the screen with the list open, then closes both.
void grabDropDown(const QString& path, const char* name, bool* saved)
{
    QTimer::singleShot(700, [path, name, saved] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QComboBox*>(QString::fromLatin1(name)) : nullptr;
        if (!list) {
            *saved = false;
            // Without the list there is no picture, but the dialog must still be closed or main
            // would stay blocked in the call that opened it.
            if (dialog)
                dialog->reject();
            return;
        }
        list->showPopup();
        // The list is a window of its own, so grabbing the dialog would miss it and the whole
        // screen is taken instead. The extra 300 ms let the list be drawn first. The dialog is
        // held by plain pointer, so it must stay open until this runs.
        QTimer::singleShot(300, [path, saved, dialog, list] {
            *saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path) && *saved;
            list->hidePopup();
            dialog->reject();
        });
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString prefix;
    if (!StartPictureSession(argc, argv, prefix, seed))
        return 1;

    zav::InstallShell();
    zav::InstallActionsModule();
    zav::InstallImprovementActionParents();
    zav::gStartUpHooks.createFirstWindows();
    // Nothing here runs before app.exec() below. The 4.5 seconds give the first windows time to
    // settle. The captures by reference hold because main's locals outlive the event loop.
    QTimer::singleShot(4500, &app, [&] {
        bool saved = true;
        if (auto* board = zav::frmZAV::instance())
            board->ShowPanel(8);
        // Handles the events pending after the panel change, so that the grab shows the new panel.
        QApplication::processEvents();
        if (auto* main = zav::frmZAVMain::instance())
            saved = main->grab().save(prefix + QStringLiteral("-panel.png")) && saved;

        grabModal(prefix + QStringLiteral("-details.png"), &saved);
        // The numbers match the seeded row with ActionID 2, ModuleNo 4 and fSIRID 5.
        zav::ShowActionDetails(zav::frmZAVMain::instance(), 2, 4, 5);

        grabModal(prefix + QStringLiteral("-new.png"), &saved);
        zav::ShowActionDetails(zav::frmZAVMain::instance(), 0, -1, 0);

        grabDropDown(prefix + QStringLiteral("-system-list.png"), "sscboZAVSystem", &saved);
        // Opened a second time because the grab before it closed the dialog.
        zav::ShowActionDetails(zav::frmZAVMain::instance(), 0, -1, 0);

        grabModal(prefix + QStringLiteral("-filter.png"), &saved);
        zav::ShowActionsFilter(zav::frmZAVMain::instance(), false);
        for (bool review : {false, true}) {
            zav::frmZAVFilterActions filter(review);
            // The save stands left of &&, so a failure in one picture does not keep the later ones
            // from being taken.
            saved = SaveDialogOnScreen(filter, prefix, review ? QStringLiteral("review-filter") : QStringLiteral("filter")) &&
                    saved;
        }

        {
            // The block destroys the dialog before the result is reported.
            zav::frmZAVConfigActions config;
            saved = SaveDialogOnScreen(config, prefix, QStringLiteral("config")) && saved;
        }

        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
