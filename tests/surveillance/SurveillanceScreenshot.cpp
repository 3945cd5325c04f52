// Opens the surveillance windows on a database of their own (two activities,
// two findings) and saves a picture of each for a look at the layout under a
// virtual X server (scripts/screenshot.sh). Not a test.
#include "../core/DialogOnScreen.h"
#include "../shell/PictureSession.h"

#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "surveillance/FindingRecord.h"
#include "surveillance/SurveillanceModule.h"
#include "surveillance/frmZAVConfigADI.h"
#include "surveillance/frmZAVDetailsADI.h"
#include "surveillance/frmZAVDetailsADIFinding.h"
#include "surveillance/frmZAVFilterADI.h"
#include "surveillance/frmZAVFilterADIFindings.h"

#include <QApplication>
#include <QDate>
#include <QScreen>
#include <QTabWidget>

#include <functional>

namespace {

// Dates are counted from the day of the run, so the seeded activities keep their place in time:
// one lies 20 days back, the other 10 days ahead.
QString day(int offset)
{
    return zav::sys::today().addDays(offset).toString(Qt::ISODate);
}

// Fills the empty lists first, then the activities that refer to them by number, then the
// findings.
void seed(zav::db::Connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (2, 'Perth', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_ImprovementsType (SIRTypeID, SIRType, Active) VALUES (1, 'Opportunity', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblADI_Types (ADITypeID, ADIType, FrequencyDays, fRiskID, StandardScope, Active) "
                             "VALUES (1, 'Internal Audit', 365, 2, 'All processes of the office', 1), "
                             "(2, 'Fire/Evac Drill', 91, 4, '', 1)"));
    // One statement serves both activities. Its six placeholders are bound by position: ADIID,
    // reference, type, planned start, planned end and actual start.
    const QString activity = QStringLiteral(
        "INSERT INTO tblADI_Register (ADIID, ADIReference, ADICompany, ADILead, fADITypeID, fZAVSystemID, fLocationID, "
        "fDepartmentID, fProjectID, PlannedStart, PlannedEnd, ActualStart, PlannedScope, Cancelled, Discontinued) "
        "VALUES (?, ?, 'Acme Audits', 'Lee Lead', ?, 1, 2, 0, 0, ?, ?, ?, 'Office and site', 0, 0)");
    conn.exec(activity, {1, QStringLiteral("ADI-26-0001"), 1, day(-20), day(-19), day(-20)});
    // The null QVariant leaves ActualStart empty, so this activity is planned but not begun.
    conn.exec(activity, {2, QStringLiteral("ADI-26-0002"), 2, day(10), day(11), QVariant()});
    // Both findings belong to activity 1: one failed and still open, the other passed and
    // resolved.
    conn.exec(QStringLiteral("INSERT INTO tblADI_Findings (FindingID, fADIID, FindingDetails, ClauseNo, fSIRTypeID, "
                             "fQADocID, Failed, Resolved) VALUES (1, 1, 'Calibration records of two gauges are missing.', "
                             "'7.1.5', 1, 0, 1, 0), (2, 1, 'Training matrix is up to date.', '7.2', 1, 0, 0, 1)"));
}

}  // namespace

int main(int argc, char** argv)
{
    const auto start = [] {
        zav::InstallShell();
        zav::InstallSurveillanceModule();
    };
    return RunPictureTool(argc, argv, seed, start, 700, [](const QString& prefix) {
        bool saved = true;
        // Saving stands on the left of && so that a failed picture doesn't stop the later ones
        // from being tried, while one failure still keeps the result false.
        const auto picture = [&](QWidget& window, const QString& name) {
            saved = SaveWindowPicture(window, prefix, name) && saved;
            window.close();
        };
        zav::frmZAV board;
        board.resize(board.screen()->availableGeometry().size());
        board.ShowPanel(5);
        picture(board, QStringLiteral("panel"));
        // The window takes no argument. The number of the record goes through this global, which
        // therefore has to be set before the window is built.
        zav::gCurrentFindingID = 1;
        zav::frmZAVDetailsADIFinding finding;
        picture(finding, QStringLiteral("finding"));
        zav::frmZAVConfigADI config;
        picture(config, QStringLiteral("config"));
        zav::gCurrentADIID = 1;
        zav::frmZAVDetailsADI activity;
        auto* pages = activity.findChild<QTabWidget*>(QStringLiteral("sstabADI"));
        // The same window serves all its pages, though picture closes it after each one.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            picture(activity, QStringLiteral("activity-%1").arg(page));
        }
        // A new activity: its Identifier may be left blank.
        zav::gCurrentADIID = 0;
        {
            // The inner block destroys this window before the filters are opened.
            zav::frmZAVDetailsADI fresh;
            picture(fresh, QStringLiteral("activity-new"));
        }
        // The filters, each page in turn (the first also under its old name).
        const auto filterPages = [&](QDialog& filter, const QString& name) {
            auto* tabs = filter.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            // Counting down leaves page 0 current at the end, so the picture under the plain name
            // shows the first page. With two pages the order is 1, 0.
            for (int page = tabs->count() - 1; page >= 0; --page) {
                tabs->setCurrentIndex(page);
                // Saved directly and not through picture, which would close the filter between its
                // pages.
                saved = SaveWindowPicture(filter, prefix, QStringLiteral("%1-%2").arg(name).arg(page)) && saved;
            }
            picture(filter, name);
            saved = SaveDialogOnScreen(filter, prefix, name) && saved;
        };
        zav::frmZAVFilterADI planFilter;
        filterPages(planFilter, QStringLiteral("plan-filter"));
        zav::frmZAVFilterADIFindings findingsFilter;
        filterPages(findingsFilter, QStringLiteral("findings-filter"));
        // True only if each picture was saved.
        return saved;
    });
}
