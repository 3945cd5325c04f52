// Opens the leadership panel and the review dialogs on a database of their
// own and saves a picture of each for a look at the layout under a virtual X
// server (scripts/screenshot.sh). Not a test.
#include "../shell/PictureSession.h"

#include "actions/ActionsModule.h"
#include "core/StartUp.h"
#include "platform/db/Connection.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"
#include "review/ReviewModule.h"
#include "review/frmZAVConfigLeadership.h"
#include "review/frmZAVDetailsObjectives.h"
#include "review/frmZAVDetailsReview.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"

#include <QApplication>
#include <QTimer>
#include "platform/ui/DataGrid.h"
#include <QDate>
#include <QTabWidget>


namespace {

// Gives each pictured window something to show. The ids are fixed, since main opens objective 1
// and meeting 1 by number and the rows refer to each other by id.
void seed(zav::db::Connection& conn)
{
    const auto run = [&conn](const char* sql, const QVariantList& params = {}) { conn.exec(QLatin1String(sql), params); };
    run("INSERT INTO tblZAV_OfficeLocations (LocationID, Location, Active) VALUES (2, 'Perth', 1)");
    run("INSERT INTO tblZAV_OfficeDepartments (DepartmentID, DepartmentName, Active) VALUES (1, 'Works', 1)");
    run("INSERT INTO tblZAV_MeetingTypes (MeetingTypeID, MeetingType, FrequencyInWeeks, NoticeInDays, Active)"
        " VALUES (1, 'Management Review', 52, 14, 1), (2, 'Safety Committee', 4, 7, 1)");
    run("INSERT INTO tblZAV_ActionsType (ActionTypeID, ActionType, ArisingFrom, Active)"
        " VALUES (1, 'Review decision to carry out', 1, 1), (2, 'General follow-up', 0, 1)");
    // Meeting 1 is still to be held and is the one opened in the review dialog; meeting 2 becomes
    // a held one through the update below.
    run("INSERT INTO tblZAV_Meetings (MeetingID, fMeetingTypeID, MeetingName, ScheduledFor, DurationInMinutes,"
        " fSystemID, fLocationID, fDepartmentID, fJobID, Cancelled, Discontinued, NoticeGiven, MinutesSent)"
        " VALUES (1, 1, 'MR 2026 Q2', '2026-06-02 09:00:00', 90, 1, 2, 1, 0, 0, 0, 0, 0),"
        " (2, 2, 'SC May', '2026-05-05 14:00:00', 60, 2, 2, 0, 0, 0, 0, 1, 0)");
    run("UPDATE tblZAV_Meetings SET HeldOn = '2026-05-05', KeyPoints = 'Ladder inspections agreed.' WHERE MeetingID = 2");
    run("INSERT INTO tblZAV_MeetingAttendees (fMeetingID, fUserID, Chair, Appologies) VALUES (1, 1, 0, 0)");
    run("INSERT INTO tblZAV_ObjectivesTargets (ObjectiveID, Objective, fSystemID, PriorityLevel, TargetDate, Progress,"
        " Outcome) VALUES (1, 'Reduce waste to landfill by 10%', 3, 2, '2026-12-31', 'Baseline measured.', ''),"
        " (2, 'Zero lost-time injuries', 2, 3, '2026-09-30', '', '')");
    // The action hangs on meeting 2 through fMeetingID, and its other parent columns are 0. It is
    // open, as Closed is 0.
    run("INSERT INTO tblZAV_ActionsRegister (ActionID, ModuleNo, ActionTitle, ActionDescription, DateRaised, ByWho,"
        " Closed, PriorityLevel, fSystemID, fLocationID, fDepartmentID, fProjectID, fSIRID, fIHID, fRiskID,"
        " fMeetingID, fActionType, fQADocID, fIssuedBy) VALUES (1, 2, 'Update the policy', 'Revise the policy for"
        " the new sites.', '2026-05-06', 'Ann Lee', 0, 2, 1, 2, 1, 0, 0, 0, 0, 2, 0, 0, 0)");
}

}  // namespace

int main(int argc, char** argv)
{
    // The first windows are created last, once the shell and both modules are installed.
    const auto start = [] {
        zav::InstallShell();
        zav::InstallActionsModule();
        zav::InstallReviewModule();
        zav::gStartUpHooks.createFirstWindows();
    };
    return RunPictureTool(argc, argv, seed, start, 4500, [](const QString& prefix) {
        // Each save stands to the left of "&& saved", so a failed picture does not stop the later
        // ones from being taken, yet the result stays false.
        bool saved = true;
        if (auto* board = zav::frmZAV::instance())
            board->ShowPanel(2);
        // Lets the panel switch and its layout take effect before the window is grabbed.
        QApplication::processEvents();
        if (auto* main = zav::frmZAVMain::instance())
            saved = main->grab().save(prefix + QStringLiteral("-panel.png")) && saved;
        {
            // The dialog takes no id as an argument, so the global must be set before it is built.
            // The block destroys the dialog before the next one opens.
            zav::gCurrentObjectiveID = 1;
            zav::frmZAVDetailsObjectives objective;
            saved = SaveWindowPicture(objective, prefix, QStringLiteral("objective")) && saved;
        }
        {
            zav::gCurrentMeetingID = 1;
            zav::frmZAVDetailsReview meeting;
            auto* tabs = meeting.findChild<QTabWidget*>(QStringLiteral("sstabReviewMeeting"));
            const char* pages[] = {"details", "attendees", "results"};
            // The page names are used in the file names by tab index, so their order must follow
            // the tabs: page 0 becomes "meeting-details".
            for (int page = 0; page < 3; ++page) {
                tabs->setCurrentIndex(page);
                saved = SaveWindowPicture(meeting, prefix, QStringLiteral("meeting-%1").arg(QLatin1String(pages[page]))) && saved;
            }
        }
        {
            zav::frmZAVConfigLeadership config;
            saved = SaveWindowPicture(config, prefix, QStringLiteral("config")) && saved;
            auto* configTabs = config.findChild<QTabWidget*>();
            configTabs->setCurrentIndex(1);
            saved = SaveWindowPicture(config, prefix, QStringLiteral("config-action-types")) && saved;
            configTabs->setCurrentIndex(0);
            // Letters typed into "Every": the box that refuses them.
            auto* types = config.findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdMeetingTypes"));
            // Must be armed before setData: the refusal is a modal box, and setData does not
            // return until it is closed. The timer fires inside the box's own event loop, takes
            // the picture and closes the box, which lets the code below go on. If no modal window
            // is up, nothing is saved and the result stays as it was.
            QTimer::singleShot(300, [&saved, prefix] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    saved = SaveWindowPicture(*box, prefix, QStringLiteral("config-every-refused")) && saved;
                    box->close();
                }
            });
            types->gridModel()->setData(types->gridModel()->index(0, types->columnIndex(QStringLiteral("Frequency"))),
                                        QStringLiteral("two"));
        }
        return saved;
    });
}
