// Opens the risk configuration (its criteria and matrix tabs), an impact's
// details and an item's details (each page, and a new item) on a database
// of their own, and saves pictures of them for a look at the layout under a virtual X server (scripts/screenshot.sh). Not a test.
#include "../core/DialogOnScreen.h"
#include "../shell/PictureSession.h"

#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "risk/frmZAVConfigRisk.h"
#include "risk/frmZAVDetailsRisk.h"
#include "risk/frmZAVDetailsRiskImpact.h"
#include "risk/RiskPanel.h"
#include "risk/RiskRegister.h"
#include "risk/frmZAVFilterRisk.h"
#include "shell/frmZAV.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

// The rows refer to each other through ids written out here: the impact further down names item 9,
// criterion 2 and document 5. Change an id in one place and the others must follow, also the 9
// handed to the dialogs in main.
void seed(zav::db::Connection& conn)
{
    const char* criteria[][2] = {{"Cost", "Money spent or lost"},
                                 {"People", "Injury, illness or loss of staff"},
                                 {"Reputation", "How customers and the public see us"},
                                 {"Environment", "Harm to land, air or water"}};
    // The ids count from 1 while the array counts from 0, so Cost becomes criterion 1 and People,
    // the one the impact uses, criterion 2.
    for (int i = 0; i < 4; ++i)
        conn.exec(QStringLiteral("INSERT INTO tblRisk_Criteria (CriteriaID, CriteriaName, CriteriaDescription, Active) "
                                 "VALUES (?, ?, ?, 1)"),
                  {i + 1, QString::fromLatin1(criteria[i][0]), QString::fromLatin1(criteria[i][1])});
    conn.exec(QStringLiteral("INSERT INTO tblRisk_Classifications (ClassificationID, Classification, "
                             "ClassificationDetails, Active) VALUES (1, 'Strategic', 'Long-term objectives', 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegister (CatalogueID, DocCode, DocTitle) "
                             "VALUES (5, 'QP-05', 'Working at Heights Procedure')"));
    conn.exec(QStringLiteral("INSERT INTO tblRisk_ItemsRegister (ROItemID, ROReference, RODetails, fLikelihoodID) "
                             "VALUES (9, 'RO-000009', 'A worker falls from the scaffold on level 3 while the guard "
                             "rails are removed for deliveries.', 3)"));
    // Fills the remaining fields of the row inserted just above, so it has to come after that
    // insert; with no row 9 it would change nothing and the pictures would show an almost empty
    // item.
    conn.exec(QStringLiteral("UPDATE tblRisk_ItemsRegister SET DateRaised = '2026-03-05', RaisedBy = 'Ann Admin', "
                             "fROTypeID = 2, fSystemID = 2, fROStatusID = 5, fResidualRiskID = 3, ROCause = 'Guard "
                             "rails taken down for deliveries.', ControlStrategy = 'Deliveries by crane cage only.', "
                             "AssignedTo = 'Bob Stone', AssignedToPosition = 'Site Foreman', AssignedEmailAddress = "
                             "'bob@zavora.org', NextReviewDate = '2026-06-01', ROTracking = '05/03/2026  Raised' "
                             "WHERE ROItemID = 9"));
    // IsOpportunity 0 makes this a risk. Document 5 is the Working at Heights Procedure inserted
    // earlier, which gives the impact a linked document to show.
    conn.exec(QStringLiteral("INSERT INTO tblRisk_Impacts (fROItemID, fCriteriaID, IsOpportunity, ImpactDetails, "
                             "fConsequenceID, Mitigation, fQADocID) VALUES (9, 2, 0, 'Serious injury to the worker "
                             "and lost time.', 4, 'Edge protection stays in place; deliveries by crane cage.', 5)"));
    conn.exec(QStringLiteral("INSERT INTO tblRisk_ItemsRegister (ROItemID, ROReference, RODetails, fLikelihoodID, "
                             "DateRaised, RaisedBy, fROTypeID, fSystemID, fROStatusID, fResidualRiskID, Confidential) "
                             "VALUES (10, 'RO-000010', 'A new supplier of recycled steel lowers the cost of rebar.', 4, "
                             "'2026-04-02', 'Ann Admin', 4, 0, 2, 1, 0)"));
}

// Has to be called before the dialog is opened, because the Show call blocks until its dialog
// closes. The timer set here then fires inside the dialog's own event loop. The saved flag is
// written at that later moment, so it must outlive the call; a negative tab leaves the dialog on
// the page it opens with.
void grabModal(const QString& path, bool* saved, int tab = -1)
{
    QTimer::singleShot(700, [path, saved, tab] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Tabs count from 0, so 0 is a real choice and only the default of -1 skips the
            // switch.
            if (tab >= 0)
                if (auto* tabs = dialog->findChild<QTabWidget*>())
                    tabs->setCurrentIndex(tab);
            // Lets the page change and its repaint take effect before the picture is taken.
            QApplication::processEvents();
            *saved = dialog->grab().save(path) && *saved;
            // Ends the modal loop, so the blocked Show call in main returns and the next picture
            // can be set up.
            dialog->reject();
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString prefix;
    // The seed function is handed over as a callback, and the prefix is passed in empty for use in
    // the picture names below. A failed start ends the program with 1 before any window is made.
    if (!StartPictureSession(argc, argv, prefix, seed))
        return 1;
    // Runs once app.exec() has started, since QApplication::exit at the end of the lambda has an
    // effect only on a running loop. Capturing by reference works because main stays in exec()
    // while the lambda runs.
    QTimer::singleShot(500, &app, [&] {
        bool saved = true;
        // Each picture is a pair: first the timer, then the blocking call. In the other order the
        // program would wait at the open dialog with nothing to close it.
        grabModal(prefix + QStringLiteral("-config-criteria.png"), &saved, 0);
        zav::ShowConfigRisk();
        grabModal(prefix + QStringLiteral("-config-matrix.png"), &saved, 1);
        zav::ShowConfigRisk();

        // Repeats the id, text and likelihood 3 of the seeded item 9, so the impact dialog matches
        // what the database holds.
        const zav::ImpactItem item{
            9, QStringLiteral("A worker falls from the scaffold on level 3 while the guard rails are removed for deliveries."),
            3};
        grabModal(prefix + QStringLiteral("-impact.png"), &saved);
        zav::ShowRiskImpactDetails(nullptr, 2, item);
        grabModal(prefix + QStringLiteral("-impact-mitigation.png"), &saved, 1);
        zav::ShowRiskImpactDetails(nullptr, 2, item);

        // The dialog is opened afresh for each page, as grabModal closes it after one picture; the
        // files end in 0 to 4.
        for (int page = 0; page < 5; ++page) {
            grabModal(prefix + QStringLiteral("-details-%1.png").arg(page), &saved, page);
            zav::ShowRiskDetails(nullptr, 9);
        }
        grabModal(prefix + QStringLiteral("-details-new.png"), &saved);
        // Id 0 stands for an item not stored yet, which opens the dialog for a new one.
        zav::ShowRiskDetails(nullptr, 0);

        zav::ResetRiskFilter();
        for (int page = 0; page < 4; ++page) {
            grabModal(prefix + QStringLiteral("-filter-%1.png").arg(page), &saved, page);
            zav::ShowRiskFilter();
        }
        {
            zav::frmZAVFilterRisk filter;
            // The call stands left of && so that this picture is still taken after an earlier one
            // failed, while the failure stays remembered.
            saved = SaveDialogOnScreen(filter, prefix, QStringLiteral("filter")) && saved;
        }

        // The dashboard's risk panel filling the screen.
        zav::InstallRiskPanel();
        // Made without a parent, so the delete after the last picture is what frees it.
        auto* board = new zav::frmZAV;
        board->ShowPanel(3);
        board->setGeometry(QApplication::primaryScreen()->availableGeometry());
        board->show();
        // Showing the window only queues layout and paint work; several rounds are run because
        // handling one event can post others.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        saved = board->grab().save(prefix + QStringLiteral("-panel.png")) && saved;
        // Sorted by a click on the Identifier heading, and again the other way.
        if (auto* grid = board->findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdRisk"))) {
            QHeaderView* head = grid->horizontalHeader();
            const int c = grid->columnIndex(QStringLiteral("ROReference"));
            for (const char* name : {"-panel-sorted.png", "-panel-sorted-back.png"}) {
                // The middle of the heading, in viewport coordinates: a section starting at 200
                // and 80 wide is clicked at x = 240. Staying off the edges matters, as a press
                // there would start a column resize.
                const QPointF at(head->sectionViewportPosition(c) + head->sectionSize(c) / 2, head->height() / 2);
                // A header takes a click as a press followed by a release on the same section, so
                // both are sent. The buttons still held are the left one on the press and none on
                // the release, as with a real mouse.
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent click(type, at, head->viewport()->mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    // Sent to the viewport, since that is the widget of a scroll area that
                    // receives the mouse.
                    QApplication::sendEvent(head->viewport(), &click);
                }
                for (int i = 0; i < 5; ++i)
                    QApplication::processEvents();
                saved = board->grab().save(prefix + QLatin1String(name)) && saved;
            }
        }
        delete board;

        // Both texts hold exactly one %s, which the first program argument fills. The exit code
        // repeats the result for the calling script: 0 only if no save reported a failure.
        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
