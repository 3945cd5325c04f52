// Opens the equipment panel and windows on a database of their own with two
// items, and saves a picture of the panel, each page of the item dialog, the
// configuration and each tab of the filter dialog, for a look at the layout
// under a virtual X server (scripts/screenshot.sh). Not a test.
#include "../core/DialogOnScreen.h"
#include "../shell/PictureSession.h"

#include "core/StartUp.h"
#include "equipment/EquipmentModule.h"
#include "equipment/EquipmentPanel.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEVocabulary.h"
#include "equipment/frmZAVConfigIMTE.h"
#include "equipment/frmZAVDetailsIMTE.h"
#include "equipment/frmZAVFilterIMTE.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "shell/InstallShell.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {

// An ISO date counted from today rather than a fixed one, so the pictures look alike whenever they
// are taken: day(5) is five days ahead, day(-3) three days ago.
QString day(int fromToday)
{
    return zav::sys::today().addDays(fromToday).toString(Qt::ISODate);
}

// Fills the tool's database with rows under explicit keys, the ones pointed at first: item types
// and supplier before the preference that joins them, items before the service record, the record
// before its values row.
void seed(zav::db::Connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_ItemTypes (ItemTypeID, ItemTypeName, Category, fServiceTypeRequired, "
                             "RecommendedInterval, fControllingDocID, Active) VALUES (1, 'Pressure Gauge', 'A', 3, 365, 0, 1),"
                             " (2, 'Torque Wrench', 'B', 1, 182, 0, 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_SuppliersList (SupplierID, SupplierName, City, ContactName, ApprovedSupplier, "
                             "Active) VALUES (1, 'Calib Co', 'Perth', 'Jo Bloggs', 1, 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_PreferredSuppliers (fItemTypeID, fSupplierID, Rating, EstLeadTime, Instruction)"
                             " VALUES (1, 1, 1, 5, 'Send with its case.')"));
    // Keys 1 to 6 give J-101 to J-106, enough lines for the picture of the opened job list.
    for (int id = 1; id <= 6; ++id)
        conn.exec(QStringLiteral("INSERT INTO tblZAV_Jobs (ProjectID, ProjectNumber, ProjectName, ClientName, Active) VALUES (?, ?, ?, ?, 1)"),
                  {id, QStringLiteral("J-10%1").arg(id), QStringLiteral("Site works %1").arg(id), QStringLiteral("Client %1").arg(id)});
    // The two items differ on purpose. Item 1 is due in five days, at stage 0 and without a life
    // expiry; item 2 is three days overdue, at stage 1, and expires in 300 days. The bound dates
    // fill the question marks from left to right across both rows: the first two belong to item 1,
    // the last three to item 2.
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_ItemsRegister (ItemID, fItemTypeID, ItemIdentifier, ItemSerialNo, "
                             "ItemDescription, ItemOwner, PurchaseDate, HolderName, HolderContact, CurrentLocation, "
                             "NextServiceDue, CurrentStatusID, HolderHistory, NotificationSent, LifeExpiryDate) VALUES"
                             " (1, 1, 'PG/07', 'SN-4471', 'Pressure gauge 0-10 bar', 'Zavora', ?, 'Site Store', "
                             "'store@zavora.org', 'Main store', ?, 3, '[01/01/2026]   New Holder - Site Store', 0, NULL),"
                             " (2, 2, 'TW-12', 'T-99', 'Torque wrench 20-100 Nm', 'Zavora', ?, 'Workshop', "
                             "'shop@zavora.org', 'Workshop', ?, 5, '', 1, ?)"),
              {day(-730), day(5), day(-400), day(-3), day(300)});
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_ServiceRecords (RecordID, fItemID, DateSent, DateOfService, DateReturned, "
                             "InspectorName) VALUES (1, 1, ?, ?, ?, 'Calib Co')"),
              {day(-360), day(-358), day(-357)});
    // The outcome of a service is kept in this table and not in the record, so without this row
    // record 1 would show no result in the service grid.
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_ServiceValues (fRecordID, fCriteriaID, MeasuredValue, Passed) VALUES (1, 0, '', 1)"));
}

}  // namespace

int main(int argc, char** argv)
{
    // Passed on to be run later, not called here. The hook that makes the first windows comes
    // after both installs; the pictures then reach those windows through instance().
    const auto start = [] {
        zav::InstallShell();
        zav::InstallEquipmentModule();
        zav::gStartUpHooks.createFirstWindows();
    };
    // Each picture is saved on the left of the && and the flag stands on the right, so one failed
    // picture makes the result false but does not stop the later ones from being taken.
    return RunPictureTool(argc, argv, seed, start, 4500, [](const QString& prefix) {
        bool saved = true;
        if (auto* board = zav::frmZAV::instance())
            board->ShowPanel(9);
        // Lets the pending layout and paint events run, as the panel was switched just before and
        // the grab would otherwise show its earlier state.
        QApplication::processEvents();
        if (auto* main = zav::frmZAVMain::instance())
            saved = main->grab().save(prefix + QStringLiteral("-panel.png")) && saved;
        // The grid's context menu, pictured on the screen while it is open.
        if (auto* board = zav::frmZAV::instance())
            if (auto* view = zav::EquipmentPanelView::find(*board)) {
                // Built before the timer is started and captured by value, so the delayed call has
                // its own copy of the path.
                const QString path = prefix + QStringLiteral("-popup.png");
                // Started before the menu is opened: the call fires 400 ms later from the event
                // loop that runs while the menu is up. Closing the popup there is what lets the
                // menu call below come back without a user.
                QTimer::singleShot(400, [&saved, path] {
                    saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path) && saved;
                    if (QWidget* popup = QApplication::activePopupWidget())
                        popup->close();
                });
                // The point lies 260 to the right and 40 down within the grid; it is mapped to the
                // screen because a menu is placed in screen coordinates.
                view->ssgrdIMTE_ContextMenu(view->grid()->mapToGlobal(QPoint(260, 40)));
            }
        {
            // Item 1 is made the current item before the dialog is built, as the dialog's
            // constructor is given no item. It is the item with a service record, so the service
            // page has a line to show.
            zav::LoadCurrentIMTEItem(1);
            zav::frmZAVDetailsIMTE details;
            auto* tabs = details.findChild<QTabWidget*>(QStringLiteral("sstabIMTE"));
            // In tab order, since the index both selects the page and picks the name: page 1 is
            // saved as details-location.
            const char* pages[] = {"details", "location", "service"};
            for (int page = 0; page < 3; ++page) {
                tabs->setCurrentIndex(page);
                saved = SaveWindowPicture(details, prefix, QStringLiteral("details-%1").arg(QLatin1String(pages[page]))) && saved;
            }
            // The drop-downs open, pictured on the screen: the job list and
            // the provider list of a service record's cell.
            const auto screenWhileOpen = [&](QComboBox* combo, const char* name) {
                // A drop-down that is not found is passed over and leaves the result as it was.
                if (!combo)
                    return;
                combo->showPopup();
                QApplication::processEvents();
                // The whole screen is taken because an open list is a window of its own, which a
                // grab of the dialog would leave out.
                saved = QGuiApplication::primaryScreen()->grabWindow(0).save(prefix + QLatin1String(name)) && saved;
                combo->hidePopup();
            };
            details.show();
            tabs->setCurrentIndex(1);
            QApplication::processEvents();
            screenWhileOpen(details.findChild<QComboBox*>(QStringLiteral("sscboJobList")), "-details-jobs-open.png");
            tabs->setCurrentIndex(2);
            QApplication::processEvents();
            if (auto* grid = details.findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdServiceHistory"))) {
                // The cell is in the last row of the grid, its column found by name so that a
                // change of column order does not matter here.
                const QModelIndex cell =
                    grid->gridModel()->index(grid->rowCount() - 1, grid->gridModel()->columnIndex(QStringLiteral("SupplierName")));
                grid->setCurrentIndex(cell);
                // The drop-down looked up next is this cell's editor, so the cell has to be in
                // edit mode, and the events processed, before the search.
                grid->edit(cell);
                QApplication::processEvents();
                screenWhileOpen(grid->findChild<QComboBox*>(QStringLiteral("ssddServiceProvidersEditor")),
                                "-details-providers-open.png");
            }
            details.hide();
        }
        {
            zav::frmZAVConfigIMTE config;
            auto* tabs = config.findChild<QTabWidget*>(QStringLiteral("sstabConfigIMTE"));
            // Gives config-0 to config-3, one picture for each tab.
            for (int page = 0; page < 4; ++page) {
                if (tabs)
                    tabs->setCurrentIndex(page);
                saved = SaveWindowPicture(config, prefix, QStringLiteral("config-%1").arg(page)) && saved;
            }
            // The Service Type list of a saved type's cell, open.
            if (tabs)
                tabs->setCurrentIndex(0);
            config.show();
            QApplication::processEvents();
            if (auto* grid = config.findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdIMTETItemTypes"))) {
                const QModelIndex cell = grid->gridModel()->index(0, grid->gridModel()->columnIndex(QStringLiteral("ServiceType")));
                grid->setCurrentIndex(cell);
                // As with the service grid, the cell is opened for editing first, because the list
                // belongs to its editor.
                grid->edit(cell);
                QApplication::processEvents();
                if (auto* combo = grid->findChild<QComboBox*>(QStringLiteral("ssddServiceTypesEditor"))) {
                    combo->showPopup();
                    QApplication::processEvents();
                    saved = QGuiApplication::primaryScreen()->grabWindow(0).save(prefix + QStringLiteral("-config-service-open.png"))
                            && saved;
                    combo->hidePopup();
                }
            }
            config.hide();
        }
        {
            zav::frmZAVFilterIMTE filterDialog;
            auto* tabs = filterDialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            for (int page = 0; page < 3; ++page) {
                tabs->setCurrentIndex(page);
                saved = SaveWindowPicture(filterDialog, prefix, QStringLiteral("filter-%1").arg(page)) && saved;
            }
            // Taken after the loop, so the dialog comes to this call with its third tab selected.
            saved = SaveDialogOnScreen(filterDialog, prefix, QStringLiteral("filter")) && saved;
        }
        return saved;
    });
}
