// Opens the equipment windows on a database of their own with two items, and
// saves a picture of each page of the item dialog, the configuration and the
// filter dialog, for a look at the layout under a virtual X server
// (scripts/screenshot.sh). Not a test.
#include "../shell/PictureSession.h"

#include "core/Globals.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEVocabulary.h"
#include "equipment/frmZAVConfigIMTE.h"
#include "equipment/frmZAVDetailsIMTE.h"
#include "equipment/frmZAVFilterIMTE.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QDate>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

void seed(zav::db::Connection& conn)
{
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_ItemTypes (ItemTypeID, ItemTypeName, Category, fServiceTypeRequired, "
                             "RecommendedInterval, fControllingDocID, Active) VALUES (1, 'Pressure Gauge', 'A', 3, 365, 0, 1)"));
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_ItemsRegister (ItemID, fItemTypeID, ItemIdentifier, ItemSerialNo, "
                             "ItemDescription, ItemOwner, PurchaseDate, HolderName, HolderContact, CurrentLocation, "
                             "NextServiceDue, CurrentStatusID, HolderHistory, NotificationSent) VALUES (1, 1, 'PG/07', "
                             "'SN-4471', 'Pressure gauge 0-10 bar', 'Zavora', ?, 'Site Store', 'store@zavora.org', "
                             "'Main store', ?, 3, '[01/01/2026]   New Holder - Site Store', 0)"),
              {zav::sys::today().addYears(-2).toString(Qt::ISODate), zav::sys::today().addDays(5).toString(Qt::ISODate)});
    conn.exec(QStringLiteral("INSERT INTO tblIMTE_ServiceRecords (RecordID, fItemID, DateSent, DateOfService, DateReturned, "
                             "InspectorName) VALUES (1, 1, ?, ?, ?, 'Calib Co')"),
              {zav::sys::today().addYears(-1).toString(Qt::ISODate), zav::sys::today().addYears(-1).addDays(2).toString(Qt::ISODate),
               zav::sys::today().addYears(-1).addDays(3).toString(Qt::ISODate)});
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString prefix;
    if (!StartPictureSession(argc, argv, prefix, seed))
        return 1;

    bool saved = true;
    zav::ui::GridModel grid;
    grid.setColumns(zav::EquipmentGrid().gridColumns());
    zav::IMTEFilter filter;
    zav::ResetIMTEFilter(filter);
    zav::GetIMTEItems(grid, filter, QStringLiteral("DEFAULT"), QString());
    zav::FillCurrentIMTEItem(grid, 0);
    zav::frmZAVDetailsIMTE details;
    details.show();
    auto* tabs = details.findChild<QTabWidget*>(QStringLiteral("sstabIMTE"));
    QTimer::singleShot(700, &app, [&] {
        const char* pages[] = {"details", "location", "service"};
        for (int page = 0; page < 3; ++page) {
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            saved = details.grab().save(prefix + QStringLiteral("-details-%1.png").arg(QLatin1String(pages[page]))) && saved;
        }
        details.hide();
        zav::frmZAVConfigIMTE config;
        config.show();
        QApplication::processEvents();
        saved = config.grab().save(prefix + QStringLiteral("-config.png")) && saved;
        zav::frmZAVFilterIMTE filterDialog;
        filterDialog.show();
        auto* filterTabs = filterDialog.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        for (int page = 0; page < 3; ++page) {
            filterTabs->setCurrentIndex(page);
            QApplication::processEvents();
            saved = filterDialog.grab().save(prefix + QStringLiteral("-filter-%1.png").arg(page)) && saved;
        }
        std::fprintf(stderr, saved ? "saved %s-*.png\n" : "could not save %s-*.png\n", argv[1]);
        QApplication::exit(saved ? 0 : 1);
    });
    return app.exec();
}
