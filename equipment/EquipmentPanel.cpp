/*
 * Runs the equipment register inside the dashboard: the grid, the current item's service history
 * and notes, the context menu and the item's records folder. The shared RegisterPanel drives the
 * view through callbacks set in the constructor, and its loads go to GetIMTEItems with the filter
 * and order kept in globals. New and edit commands meet in openAndReload, which shows the details
 * window through a hook and then reloads the grid on an identifier. InitIMTEPanel must follow
 * construction, as in EquipmentPanel's init callback, to load the rows and set the cell colours.
 */
#include "equipment/EquipmentPanel.h"

#include "core/ConfigStores.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "core/TextHelpers.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEServiceRecords.h"
#include "equipment/IMTEVocabulary.h"
#include "equipment/frmZAVPopupIMTE.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shell/frmZAV.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

// The object name under which find() looks for the view among the dashboard's descendants.
const QString kViewName = QStringLiteral("EquipmentPanel");

// The style sets of the next-service and status cells.
const QList<std::pair<const char*, QColor>> kStyleSets = {
    {"OVERDUE", QColor(255, 102, 102)},  {"EXPIRED", QColor(255, 0, 0)},  {"EXPIRING", QColor(255, 153, 51)},
    {"NOTIFIED", QColor(255, 255, 102)}, {"VERIFY", QColor(102, 255, 255)}, {"IMPENDING", QColor(255, 204, 153)}};

// Maps the Indicator text to a name in kStyleSets by exact, case-sensitive match. Two texts carry
// an exclamation mark that the style names lack, so "OVERDUE!" becomes "OVERDUE"; the other four
// are style names already and pass unchanged. Other text gives an empty name.
QString nextServiceStyle(const QString& indicator)
{
    if (indicator == QLatin1String("OVERDUE!"))
        return QStringLiteral("OVERDUE");
    if (indicator == QLatin1String("EXPIRED!"))
        return QStringLiteral("EXPIRED");
    for (const char* word : {"EXPIRING", "IMPENDING", "VERIFY", "NOTIFIED"})
        if (indicator == QLatin1String(word))
            return indicator;
    return QString();
}

// Borrows its colours from the next-service styles: a discarded or retired item gets the "OVERDUE"
// colour whatever its service date is.
QString statusStyle(const QString& status)
{
    if (status == QLatin1String("Sent For Testing"))
        return QStringLiteral("VERIFY");
    if (status == QLatin1String("Discarded") || status == QLatin1String("Retired from Service"))
        return QStringLiteral("OVERDUE");
    return QString();
}

// Runs one step and drops a std::exception it throws, so that the steps after it still run.
// Exceptions of other types pass through. Nothing is reported, so it suits only steps whose
// failure may go unnoticed.
template <typename Step>
void ignoringErrors(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The identifier of the row holding the key, "" when none does.
QString identifierOfKey(const ui::GridModel& model, int key)
{
    const int keyColumn = model.columnIndex(QStringLiteral("ItemID"));
    // A key below 1 stands for no row and skips the search.
    const int row = key > 0 ? model.findRow(keyColumn, QString::number(key)) : -1;
    return row >= 0 ? model.cell(row, QStringLiteral("Identifier")) : QString();
}

}  // namespace

// With the records root "/data/imte" and the type "A/B" the parent becomes "/data/imte/[A_B]/",
// and IMTEItemFolder works out the item's own folder in it. An empty root would leave a relative
// path, so OpenIMTERecordsFolder tests the root before calling.
QString IMTERecordsFolder(const QString& typeName, const QString& identifier, int itemID)
{
    QString folder = gIMTERecordsPath;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return IMTEItemFolder(folder + QLatin1Char('[') + CleanFileName(typeName, QStringLiteral("_")) + QStringLiteral("]/"),
                          itemID, typeName, identifier);
}

// The tests run from the records root down to the item's own folder, and each returns on failure,
// so a refused call never gets as far as creating, marking or opening a folder.
void OpenIMTERecordsFolder(QWidget* owner, const QString& typeName, const QString& identifier, int itemID,
                           const QString& title)
{
    // The records root first: on a share not connected the item's folder
    // would be made on the disk beneath.
    if (!RecordsRootReachable(title))
        return;
    if (gIMTERecordsPath.isEmpty() || !QDir(gIMTERecordsPath).exists()) {
        ui::msgBox(QStringLiteral("Please have your Administrator set up the ZAV records folders manually."),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Setup Records Location"));
        return;
    }
    if (typeName.isEmpty()) {
        ui::msgBox(QStringLiteral("Invalid IMTE Item Type!"), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return;
    }
    ui::WaitCursor wait;
    const QString folder = IMTERecordsFolder(typeName, identifier, itemID);
    if (folder.isEmpty()) {
        // Another item's folder is never handed out in its place.
        ui::msgBox(itemID < 1 ? QStringLiteral("Another IMTE item's records folder has this name. Please save the item "
                                               "first: its records folder then takes its number.")
                              : QStringLiteral("Another IMTE item's records folder has this name, so it was not opened "
                                               "as this item's. Please have your Administrator rename or remove the "
                                               "folder that carries the other item's mark."),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return;
    }
    // The order matters: the folder must exist before it can be marked, and the mark ties it to
    // the item's number before the user sees it, so that another item with the same folder name is
    // refused it later.
    CreateSubFolders(kRecordEquipment, folder);
    MarkIMTEItemFolder(folder, itemID);
    ShellOpenFile(owner, folder, kShowNormal);
}

// One set for the whole program, made on first use with its hooks empty. Test a hook before
// calling it, since calling an empty std::function throws.
EquipmentPanelHooks& equipmentPanelHooks()
{
    static EquipmentPanelHooks hooks;
    return hooks;
}

// The content widget is the QObject parent and deletes the view with itself. The callbacks below
// capture this and the dashboard by reference, so both must outlive the panel's use of them.
EquipmentPanelView::EquipmentPanelView(frmZAV& dashboard, QWidget& content) : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kViewName);
    RegisterPanelSetup setup;
    setup.description = &EquipmentGrid();
    setup.gridName = QStringLiteral("ssgrdIMTE");
    // The panel title above already names the register: no caption of its own.
    setup.filterButtonName = QStringLiteral("cmdIMTEFilter");
    setup.searchBoxName = QStringLiteral("txtIMTESearch");
    setup.searchImageName = QStringLiteral("imgIMTESearch");
    setup.countLabelName = QStringLiteral("lblIMTEItemCount");
    setup.rowHeightTwips = 260;
    // The panel gets the address of the global, so the order reset in InitIMTEPanel and the one
    // read by GetIMTESortOrder are the same text.
    setup.sortText = &gIMTESortOrder;
    // The Indicator keeps the order.
    setup.clickedSort = [](int column) { return GetIMTESortOrder(column); };
    setup.searchNext = &dashboard.searchNext();
    setup.load = [this](ui::GridModel& grid, const QString& sortText, int selectID) {
        // Read from the old rows, so it has to come before GetIMTEItems refills the grid. An
        // identifier left by ReloadIMTEPanel wins and is used once; otherwise the row with the key
        // selectID is looked up, and a selectID of 0 gives no identifier.
        const QString identifier = reselect_.isEmpty() ? identifierOfKey(grid, selectID) : reselect_;
        reselect_.clear();
        return GetIMTEItems(grid, gIMTEFilter, sortText, identifier);
    };
    setup.showFilter = [this] {
        // Emptied before the filter window opens, so that no earlier Tag value is left over when
        // it closes.
        dashboard_.setTag(QString());
        if (equipmentPanelHooks().showFilter)
            equipmentPanelHooks().showFilter(&dashboard_);
    };
    setup.resetFilter = [] {
        // The stored location and project are emptied along with the filter; InitIMTEPanel calls
        // ResetIMTEFilter without touching these two settings.
        SaveRegSetting(QString(), QStringLiteral("IMTELocation"));
        SaveRegSetting(QString(), QStringLiteral("IMTEProject"));
        ResetIMTEFilter();
    };
    setup.showRow = [this](int) { RefreshIMTEDetails(); };
    setup.doubleClick = [this] { ssgrdIMTE_DblClick(); };
    setup.contextMenu = [this](const QPoint& pos) { ssgrdIMTE_ContextMenu(pos); };
    setup.rowChange = [this] { RefreshIMTEDetails(); };
    setup.setStatus = [this](const QString& text) { dashboard_.setStatusText(text); };
    setup.paintNow = [this] { dashboard_.repaint(); };
    panel_ = new RegisterPanel(std::move(setup), content);
    QVBoxLayout* column = panel_->column();
    // The equipment panel has no search box.
    panel_->searchBox()->hide();
    // Found by name and tested, as findChild gives nullptr when there is no such button.
    if (auto* image = content.findChild<QToolButton*>(QStringLiteral("imgIMTESearch")))
        image->hide();

    auto* labels = new QHBoxLayout;
    column->addLayout(labels);
    auto* boxes = new QHBoxLayout;
    column->addLayout(boxes);
    const auto textBox = [&content](const char* name) { return MakePanelDetailBox(content, name, 1200); };
    const auto label = [&content](const char* name, const char* text) {
        auto* l = new QLabel(QLatin1String(text), &content);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // These are stretch factors, not sizes: 5055 of 11550 gives the history about 44 percent of
    // the width and the notes the rest. The boxes below use the same pair, which keeps each label
    // over its box.
    labels->addWidget(label("lblIMTEServiceHistory", "Service History:"), 5055);
    labels->addWidget(label("lblIMTENotes", "Notes:"), 6495);
    txtIMTEServiceHistory_ = textBox("txtIMTEServiceHistory");
    txtIMTENotes_ = textBox("txtIMTENotes");
    boxes->addWidget(txtIMTEServiceHistory_, 5055);
    boxes->addWidget(txtIMTENotes_, 6495);
    auto* countRow = new QHBoxLayout;
    column->addLayout(countRow);
    countRow->addStretch(1);
    countRow->addWidget(panel_->countLabel());
}

// Gives nullptr when the dashboard holds no equipment panel.
EquipmentPanelView* EquipmentPanelView::find(const frmZAV& dashboard)
{
    return dashboard.findChild<EquipmentPanelView*>(kViewName);
}

ui::DataGrid* EquipmentPanelView::grid() const
{
    return panel_->grid();
}

QString EquipmentPanelView::currentCell(const QString& column) const
{
    return panel_->currentCell(column);
}

void EquipmentPanelView::InitIMTEPanel()
{
    // Order and filter are reset before the reload because the load callback passes both to
    // GetIMTEItems; reset afterwards, the grid would still show rows chosen by the old ones.
    gIMTESortOrder = kDefaultSortOrder;
    ResetIMTEFilter();
    panel_->reload(0);
    panel_->restoreLayout();
    ui::GridModel& model = *grid()->gridModel();
    // The names must match what nextServiceStyle and statusStyle return.
    for (const auto& [name, colour] : kStyleSets)
        model.setStyleSet(QLatin1String(name), colour);
    const int next = model.columnIndex(QStringLiteral("NextService"));
    const int status = model.columnIndex(QStringLiteral("Status"));
    // The styler is called after this method has ended, so it captures the two column indexes by
    // value. A NextService cell takes its colour from the Indicator of its row, not from its own
    // date: with "OVERDUE!" there it gets the colour 255, 102, 102.
    model.setCellStyler([next, status](const ui::GridModel& m, int row, int column) {
        if (column == next)
            return nextServiceStyle(m.cell(row, QStringLiteral("Indicator")));
        if (column == status)
            return statusStyle(m.cell(row, status));
        return QString();
    });
    RefreshIMTEDetails();
}

void EquipmentPanelView::ReloadIMTEPanel(const QString& identifier)
{
    // The panel's reload takes only a key, so the identifier reaches the load callback through
    // this member.
    reselect_ = identifier;
    // An empty identifier makes the first row current.
    panel_->reload(0);
    // The load callback has normally emptied this already. Clearing it again covers a reload that
    // never got that far, so that an old identifier cannot steer a later sort or filter.
    reselect_.clear();
}

void EquipmentPanelView::RefreshIMTEDetails()
{
    // Without a current row both boxes are emptied, so they do not go on showing the previous
    // item's text. The counter is updated in either case.
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) {
        txtIMTEServiceHistory_->clear();
        txtIMTENotes_->clear();
    } else {
        // The history is fetched by item number on each row change, while the notes come from the
        // hidden Notes column of the rows already loaded.
        txtIMTEServiceHistory_->setPlainText(GetIMTEServiceHistory(currentCell(QStringLiteral("ItemID")).toInt()));
        txtIMTENotes_->setPlainText(currentCell(QStringLiteral("Notes")));
    }
    panel_->showCount();
}

// An empty grid ends here only when the records root exists. With the root unset or missing the
// call goes on without a row, and OpenIMTERecordsFolder deals with the root before it looks at the
// type name.
void EquipmentPanelView::ssgrdIMTE_DblClick()
{
    // The records folder is asked for first, also for an empty grid.
    if (grid()->rowCount() == 0 && !gIMTERecordsPath.isEmpty() && QDir(gIMTERecordsPath).exists())
        return;
    OpenIMTERecordsFolder(&dashboard_, currentCell(QStringLiteral("TypeName")), currentCell(QStringLiteral("Identifier")),
                          currentCell(QStringLiteral("ItemID")).toInt(), QStringLiteral("IMTE - Open IMTE Service Records"));
}

void EquipmentPanelView::ssgrdIMTE_ContextMenu(const QPoint& globalPos)
{
    ui::PopupMenuForm& popup = frmZAVPopupIMTE::instance();
    const bool rows = grid()->rowCount() > 0;
    // "Send Reminder" is offered once the e-mail notifications give the
    // holder notice.
    const bool reminder = bool(equipmentPanelHooks().notifyHolder);
    // Without rows there is nothing to edit or remind about, while New stays available. Item 3 is
    // shown and hidden together with Send Reminder.
    ignoringErrors([&] {
        popup.mnushortcut(frmZAVPopupIMTE::kEdit)->setEnabled(rows);
        popup.mnushortcut(frmZAVPopupIMTE::kSendReminder)->setEnabled(rows);
        popup.mnushortcut(3)->setVisible(reminder);
        popup.mnushortcut(frmZAVPopupIMTE::kSendReminder)->setVisible(reminder);
    });
    // Emptied so that an earlier choice cannot be taken for this one. If popUp throws, the local
    // tag stays empty and the menu counts as dismissed.
    popup.setTag(QString());
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    // The menu is one shared instance, so items disabled for an empty grid are enabled again for
    // its next use. This comes before the test of the tag so that a dismissed menu is restored
    // too.
    for (int item : {frmZAVPopupIMTE::kNew, frmZAVPopupIMTE::kEdit, frmZAVPopupIMTE::kSendReminder})
        ignoringErrors([&] { popup.mnushortcut(item)->setEnabled(true); });
    if (tag.isEmpty())
        return;
    switch (tag.toInt()) {
    case frmZAVPopupIMTE::kNew: ignoringErrors([this] { NewItem(); }); break;
    case frmZAVPopupIMTE::kEdit: ignoringErrors([this] { EditItem(); }); break;
    case frmZAVPopupIMTE::kSelectedItem:
        ignoringErrors([this] {
            if (grid()->rowCount() == 0 || !equipmentPanelHooks().notifyHolder)
                return;
            // The hook takes its item from gCurrentIMTEItem, so the current row is copied there
            // first.
            FillCurrentIMTEItem(*grid()->gridModel(), grid()->currentRow());
            equipmentPanelHooks().notifyHolder(&dashboard_);
        });
        break;
    case frmZAVPopupIMTE::kAllOverdueItems:
        ui::msgBox(QStringLiteral("This function is coming soon."), ui::Buttons::OKOnly, ui::Icon::Information,
                   QStringLiteral("Zavora"));
        break;
    default: panel_->sayNotAvailable(); break;
    }
    popup.setTag(QString());
}

// Shows the details window for an item, 0 for a new one, and reloads the grid in any case once it
// closes, also when nothing was saved.
void EquipmentPanelView::openAndReload(int itemID)
{
    // Taken before the window opens, as the row to return to when no item comes back.
    const QString before = grid()->rowCount() > 0 ? currentCell(QStringLiteral("Identifier")) : QString();
    if (!equipmentPanelHooks().showDetails) {
        dashboard_.setStatusText(QStringLiteral("Requested function not available!"));
        return;
    }
    const int shown = equipmentPanelHooks().showDetails(&dashboard_, itemID);
    ui::WaitCursor wait;
    // If a new item is saved as number 42 and gCurrentIMTEItem holds 42, its identifier becomes
    // the current row, which also follows an identifier changed in the window. A result of 0, or a
    // different item in the global, falls back to the row from before.
    ReloadIMTEPanel(shown > 0 && gCurrentIMTEItem.ItemID == shown ? gCurrentIMTEItem.Identifier : before);
}

void EquipmentPanelView::NewItem()
{
    openAndReload(0);
}

void EquipmentPanelView::EditItem()
{
    if (grid()->rowCount() == 0)
        return;
    const int itemID = currentCell(QStringLiteral("ItemID")).trimmed().toInt();
    // A number that cannot be read turns into 0, and openAndReload would take that as a request
    // for a new item.
    if (itemID > 0)
        openAndReload(itemID);
}

// Packs the view into the callbacks the shell calls. Apart from init they look the view up on each
// call, so they hold no pointer to a panel that may be gone.
DashboardPanel EquipmentPanel()
{
    DashboardPanel panel;
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        // Not deleted here: the content widget owns it.
        auto* view = new EquipmentPanelView(dashboard, content);
        view->InitIMTEPanel();
    };
    const auto refresh = [](frmZAV& dashboard) {
        if (EquipmentPanelView* view = EquipmentPanelView::find(dashboard)) {
            // Passing the current identifier keeps the user's row across the reload, as long as
            // the item is still among the rows loaded.
            view->ReloadIMTEPanel(view->grid()->rowCount() > 0
                                      ? view->registerPanel().currentCell(QStringLiteral("Identifier"))
                                      : QString());
            view->grid()->setFocus();
        }
    };
    panel.refreshAll = refresh;
    panel.refreshVisible = refresh;
    panel.storedLayouts = {{QStringLiteral("ssgrdIMTE"), EquipmentGrid().layoutName}};
    panel.twoLineLabel = true;
    panel.editItem = [](frmZAV& dashboard) {
        if (EquipmentPanelView* view = EquipmentPanelView::find(dashboard))
            view->EditItem();
    };
    panel.sendAll = [](frmZAV&) {
        // A missing hook is answered with a message here because the user asked for the run;
        // dailyRun, started by a timer, stays silent.
        if (equipmentPanelHooks().issueNotifications) {
            equipmentPanelHooks().issueNotifications(true);
            return;
        }
        ui::msgBox(QStringLiteral("Function not available for this ZAV Module."), ui::Buttons::OKOnly,
                   ui::Icon::Information, QStringLiteral("ZAV"));
    };
    panel.wantsDailyRun = [](const UserRecord& user) {
        // Needs both the user's own setting and the hook, so no daily run is asked for while
        // notifications cannot be issued.
        return user.SendIMTENotifications && bool(equipmentPanelHooks().issueNotifications);
    };
    panel.dailyRun = [] {
        if (equipmentPanelHooks().issueNotifications)
            equipmentPanelHooks().issueNotifications(false);
    };
    return panel;
}

}  // namespace zav
