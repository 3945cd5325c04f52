// Opens the incident configuration dialog on a database of its own with a
// few classifications and saves a picture of each of its tabs, then the
// details dialog of a stored incident, page by page, for a look at the
// layout under a virtual X server (scripts/screenshot.sh). Not a test.
#include "../core/DialogOnScreen.h"
#include "../shell/PictureSession.h"

#include "incidents/HSEFilter.h"
#include "incidents/IncidentsModule.h"
#include "incidents/IncidentsRegister.h"
#include "incidents/frmZAVConfigHSE.h"
#include "incidents/frmZAVDetailsHSE.h"
#include "incidents/frmZAVFilterHSE.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

// Runs as the callback main hands to StartPictureSession, so the rows must be in place before the
// first dialog is built. Keys are written out by hand because later steps rely on them: main opens
// the incident stored here under key 1.
void seed(zav::db::Connection& conn)
{
    // Each row holds Code, Classification1, Description and fSystemID. The last is kept as text so
    // that one array type fits all four, and toInt() converts it on insert.
    const char* rows[][4] = {{"CH", "Chemical exposure", "Contact with or inhalation of a hazardous substance", "3"},
                             {"FH", "Fall from height", "A fall from a ladder, scaffold, roof or other raised place", "2"},
                             {"MH", "Manual handling", "Strain from lifting, carrying, pushing or pulling", "2"},
                             {"SP", "Spill to ground", "A release of oil, fuel or chemicals onto soil or drains", "3"}};
    // Incremented before use, so the keys run from 1 in the order of the array: CH gets 1, MH gets
    // 3, SP gets 4.
    int id = 0;
    for (const auto& r : rows)
        conn.exec(QStringLiteral("INSERT INTO tblHSE_IHClassifications1 (ID, Code, Classification1, Description, "
                                 "fSystemID, fTypeID, Active) VALUES (?, ?, ?, ?, ?, 1, 1)"),
                  {++id, QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                   QString::fromLatin1(r[3]).toInt()});
    conn.exec(QStringLiteral("UPDATE tblHSE_IHSeverity SET SeverityDefinition = 'Death or permanent disability' "
                             "WHERE Severity = 'Catastrophic'"));
    // The incident refers to classification 3, the MH row above, and both carry fSystemID 2.
    // Reordering the array would point the incident at another classification.
    conn.exec(QStringLiteral("INSERT INTO tblHSE_IncidentsHazardsRegister (IHID, IHReference, DateOccurred, DateReported, "
                             "ReportedBy, Details, fSystemID, fIHTypeID, fIHSeverityID, RiskLevel, TargetCloseOut, "
                             "fIHStatusID, fLocationID, fDepartmentID, fProjectID, fADIID, fQADocID, fClassification1ID, "
                             "IsNotifiable, DateNotified, IHTracking, DateRecorded, RecordedBy, CorrectiveAction) VALUES "
                             "(1, 'IH-26-0001', '2026-01-10', '2026-01-10', 'Ann Lee', "
                             "'Oil spilled from a hydraulic hose onto the workshop floor.', 2, 2, 3, 2, '2026-01-17', 2, 0, "
                             "0, 0, 0, 0, 3, 1, '2026-01-11', '11/01/2026 Initial Response to Accident/Incident/Hazard.', "
                             "'2026-01-10', 'Ann Lee', 'Hose replaced; floor cleaned.')"));
}

// The filter dialog, tab by tab, and the dashboard's incident panel.
bool grabRegister(const QString& prefix)
{
    bool saved = true;
    // Clears the filter before the dialog is constructed, so that the pictures don't depend on
    // criteria set earlier.
    zav::ResetHSEFilter();
    zav::frmZAVFilterHSE filter;
    filter.show();
    auto* tabs = filter.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    // File name parts in the order of the tabs: index 0 is saved as "-filter-what.png". Moving a
    // tab in the dialog means moving its name here.
    const char* names[] = {"what", "where", "status"};
    for (int tab = 0; tab < 3; ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        // The save stands left of && so that it runs even after an earlier failure. With the
        // operands swapped, one failed picture would skip all later ones.
        saved = filter.grab().save(prefix + QStringLiteral("-filter-%1.png").arg(QLatin1String(names[tab]))) && saved;
    }
    saved = SaveDialogOnScreen(filter, prefix, QStringLiteral("filter")) && saved;
    filter.close();
    zav::InstallShell();
    zav::InstallIncidentsModule();
    zav::frmZAV board;
    board.ShowPanel(6);
    board.showMaximized();
    QApplication::processEvents();
    return board.grab().save(prefix + QStringLiteral("-panel.png")) && saved;
}

}  // namespace

// The work is chained through the event loop: the first timer pictures the configuration tabs and
// opens the details dialog, the second pictures its pages, calls grabRegister and ends the loop.
// The exit code is 0 only if every picture was saved.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString prefix;
    if (!StartPictureSession(argc, argv, prefix, seed))
        return 1;
    zav::frmZAVConfigHSE dialog;
    dialog.show();
    // The timer can fire only once app.exec() runs, which gives the shown dialog time to be laid
    // out and painted. Capturing by reference works because main's locals outlive the loop.
    QTimer::singleShot(700, &app, [&] {
        bool saved = true;
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("sstabConfigAIH"));
        const char* names[] = {"types", "severities", "classifications"};
        for (int tab = 0; tab < 3; ++tab) {
            tabs->setCurrentIndex(tab);
            // Lets the pending layout and paint events of the newly chosen tab run before it is
            // grabbed.
            QApplication::processEvents();
            saved = dialog.grab().save(prefix + QStringLiteral("-%1.png").arg(QLatin1String(names[tab]))) && saved;
        }
        dialog.close();
        // Set before the details dialog is constructed, to the IHID that seed inserted.
        zav::gCurrentIHID = 1;
        // Allocated on the heap because this lambda returns before the inner timer fires; the
        // inner lambda deletes it.
        auto* details = new zav::frmZAVDetailsHSE;
        details->show();
        // Copies details, saved and prefix, since the outer lambda's locals are gone after 500 ms.
        // It is mutable because the copy of saved is updated for each page.
        QTimer::singleShot(500, &app, [&app, details, saved, prefix, argv]() mutable {
            auto* pages = details->findChild<QTabWidget*>(QStringLiteral("sstabIncidentHazard"));
            const char* pageNames[] = {"identification", "response", "analysis", "actions", "results"};
            for (int page = 0; page < 5; ++page) {
                pages->setCurrentIndex(page);
                QApplication::processEvents();
                saved = details->grab().save(prefix + QStringLiteral("-details-%1.png").arg(QLatin1String(pageNames[page]))) &&
                        saved;
            }
            delete details;
            saved = grabRegister(prefix) && saved;
            std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
            QApplication::exit(saved ? 0 : 1);
        });
    });
    return app.exec();
}
