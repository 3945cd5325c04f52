// Opens the improvement-request details dialog on a database of its own with
// one issued request, and saves a picture of each of its pages, of the filter
// dialog and of the panel with a filter run, for a look at the layout under
// a virtual X server (scripts/screenshot.sh). Not a test.
#include "../core/DialogOnScreen.h"
#include "../shell/PictureSession.h"

#include "improvements/ImprovementsRegister.h"
#include "improvements/frmZAVDetailsSIR.h"
#include "improvements/ImprovementsModule.h"
#include "improvements/ImprovementsPanel.h"
#include "improvements/frmZAVFilterSIR.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"

#include <QApplication>
#include <QDate>
#include <QEventLoop>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

// Stores one issued request together with the list rows it points to, then pictures the details
// dialog, the filter dialog and the filtered panel as PNG files. StartPictureSession receives seed
// and has to succeed before a window is built. The pictures are taken in one timer callback that
// runs inside app.exec(), because the windows need a running event loop to be laid out and
// painted. A single flag gathers the outcome of the saves and becomes the exit code.
void seed(zav::db::Connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (2, 'Perth', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_OfficeDepartments (DepartmentID, DepartmentName, Active) "
                             "VALUES (1, 'Works', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_Jobs (ProjectID, ProjectNumber, ProjectName, Active) "
                             "VALUES (1, 'J-100', 'Bridge', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsScope (ScopeID, ScopeName, Active) VALUES (1, 'Internal', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsType (SIRTypeID, SIRType, Active) VALUES (1, 'NCR', 1)"));
    // The numbers at the end tie the request to the rows above: after risk level 3 and status 2
    // come scope 1, type 1, location 2, department 1, project 1 and system 1. The four bound
    // values are, in order, the raised date, the issue date, the response date and the tracking
    // log.
    conn.exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsRegister (SIRID, SIRReference, DateRaised, SIRInitiator, "
                             "SIRDetails, IssuedTo, IssuedCompany, IssuedToPosition, IssuedEmailContact, IssuedDate, "
                             "ResponseDue, SIRTracking, RiskLevel, fSIRStatusID, fScopeID, fSIRTypeID, fLocationID, "
                             "fDepartmentID, fProjectID, fSystemID) VALUES (5, 'NCR-26-0005', ?, 'Ann Lee', "
                             "'Handrail loose on level 2 of the east stair; two fixings missing.', 'Bob Stone', "
                             "'Zavora Ltd', 'Foreman', 'bob@zavora.org', ?, ?, ?, 3, 2, 1, 1, 2, 1, 1, 1)"),
              {zav::sys::today().toString(Qt::ISODate), zav::sys::today().toString(Qt::ISODate),
               zav::sys::today().addDays(14).toString(Qt::ISODate),
               QStringLiteral("Issued to Bob Stone\r\nNCR or Improvement created by Ann Lee")});
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString prefix;
    if (!StartPictureSession(argc, argv, prefix, seed))
        return 1;

    zav::InstallShell();
    zav::InstallImprovementsModule();
    zav::InstallImprovementsPanel();
    bool saved = true;
    // The dialog takes its request number from this global, so it is set before the dialog is
    // constructed.
    zav::gCurrentSIRID = 5;
    zav::frmZAVDetailsSIR dialog;
    dialog.show();
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("sstabImprovement"));
    const char* pages[] = {"request", "classification", "issue", "response", "results"};
    // The lambda captures main's locals by reference; that holds because main stays in app.exec()
    // until the callback calls exit.
    QTimer::singleShot(700, &app, [&] {
        for (int page = 0; page < 5; ++page) {
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            // The save stands before "&& saved", so a page that failed does not keep the later
            // ones from being written.
            saved = dialog.grab().save(prefix + QStringLiteral("-details-%1.png").arg(QLatin1String(pages[page]))) && saved;
        }
        dialog.hide();
        zav::frmZAVFilterSIR filter;
        saved = SaveDialogOnScreen(filter, prefix, QStringLiteral("filter")) && saved;
        filter.close();
        // The panel with a filter run: its caption says so.
        zav::frmZAV board;
        board.resize(board.screen()->availableGeometry().size());
        board.ShowPanel(4);
        board.show();
        // A nested event loop lets timers, loading and painting go on for the whole wait;
        // processEvents would handle only what is pending at that moment.
        const auto settle = [] {
            QEventLoop loop;
            QTimer::singleShot(1500, &loop, &QEventLoop::quit);
            loop.exec();
        };
        settle();
        // The filter as its dialog's Run leaves it, the panel reloaded by its button.
        zav::improvementsPanelHooks().showFilter = [](QWidget*) {
            // The flag and the text are set together, and the seeded reference NCR-26-0005
            // contains the text.
            zav::gSIRFilter.Flags[zav::SIRFilter::kReference] = true;
            zav::gSIRFilter.Reference = QStringLiteral("NCR");
        };
        if (auto* button = board.findChild<QPushButton*>(QStringLiteral("cmdSIRFilter")))
            button->click();
        settle();
        saved = board.grab().save(prefix + QStringLiteral("-panel-filtered.png")) && saved;
        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        // Ends the app.exec() in main, with 0 only when the five pages, the filter and the panel
        // were all saved.
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
