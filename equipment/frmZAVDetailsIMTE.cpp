/*
 * Shows and edits one IMTE item in a modal, three-tab dialog whose data passes through the global
 * record gCurrentIMTEItem. ShowIMTEDetails fills or clears that record, the constructor builds the
 * widgets and Form_Load copies the record into them, and SaveIMTEItemDetails gathers the widgets
 * into a copy that replaces the record once it has been stored. A DetailsDialogCycle drives
 * saving, closing and reloading through hooks and holds the unsaved state. While gbSuppressChange_
 * is set, the change handlers ignore values that the code itself puts into the widgets. What was
 * read from storage is kept in read_ and serviceRead_ and handed back when writing.
 */
#include "equipment/frmZAVDetailsIMTE.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/DetailsDialogCycle.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "equipment/EquipmentPanel.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEHolderNotice.h"
#include "equipment/IMTEServiceRecords.h"
#include "equipment/IMTESetupLists.h"
#include "lists/ConfigGridEditor.h"
#include "lists/DetailsParts.h"
#include "lists/DocumentAccess.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "shell/Help.h"
#include "users/UserAccounts.h"
#include "vault/VaultDocumentFields.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace zav {

using ui::gridColumn;
using ui::named;

namespace {

const QString kEditTitle = QStringLiteral("IMTE - Edit Item");
const QString kTextCrLf = QStringLiteral("\r\n");

// Builds one history entry, for example "[<today>]   Item Discarded". eventFilter places its
// selection by the length of this text with an empty argument, so brackets and blanks may change
// here, but the text must still come last.
QString datedLine(const QString& text)
{
    return QLatin1Char('[') + IMTEShownDate(IMTEToday()) + QStringLiteral("]   ") + text;
}

// The controlling document's code and title: a vault document's while
// documents come from the vault, else the own register's; "" when none
// holds that id.
QString certificateText(int docID)
{
    // The vault is asked with the sign removed from the ID, while the own register further down
    // gets the ID as it is.
    if (gUseNRVDocInfo)
        return GetVaultDocumentField(std::abs(docID), 1, QStringLiteral("CERTIFICATE"));
    const DocumentAccess* access = FindDocumentAccess();
    return access && access->certificateText ? access->certificateText(docID) : QString();
}

// The search is held in a function-local static, which is built on the first call. It can
// therefore be set before a dialog exists and does not depend on the order in which other globals
// are initialised.
std::function<QString(int, const QString&)>& jobSearch()
{
    static std::function<QString(int, const QString&)> search;
    return search;
}

}  // namespace


// Replaces the one search shared by the whole program; an empty function takes it away again.
void SetIMTEJobSearch(std::function<QString(int jobID, const QString& jobNo)> search)
{
    jobSearch() = std::move(search);
}

// Hands out a copy, so a caller that keeps the result does not notice a later SetIMTEJobSearch.
std::function<QString(int, const QString&)> frmZAVDetailsIMTE::jobSearchSet()
{
    return jobSearch();
}

// Zero or a negative ID starts a new item. If an existing item cannot be loaded, no dialog opens
// and 0 is returned. Otherwise the result is the ID that the global record holds once the dialog
// has closed, not the argument.
int ShowIMTEDetails(QWidget* parent, int itemID)
{
    if (itemID <= 0)
        ClearCurrentIMTEItem();
    else if (!LoadCurrentIMTEItem(itemID))
        return 0;
    frmZAVDetailsIMTE dialog(parent);
    dialog.exec();
    return gCurrentIMTEItem.ItemID;
}

// The global record must be filled or cleared before construction, because the title and Form_Load
// both depend on its ItemID. build() has to run before Form_Load(), which writes into the widgets
// and uses cycle_.
frmZAVDetailsIMTE::frmZAVDetailsIMTE(QWidget* parent) : QDialog(parent)
{
    ui::setUpDetailsDialog(this, "frmZAVDetailsIMTE",
                           gCurrentIMTEItem.ItemID != 0 ? QStringLiteral("ZAV - Edit IMTE Item")
                                                        : QStringLiteral("ZAV - New IMTE Item"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    build();
    Form_Load();
}

frmZAVDetailsIMTE::~frmZAVDetailsIMTE()
{
    // The last choices outlive the dialog.
    if (sscboItemType_)
        SaveRegSetting(sscboItemType_->text(), QStringLiteral("IMTEItemType"));
    // An emptied owner box leaves the previously stored owner as it was, whereas the item type
    // above is stored even when its text is empty. The widgets still exist here, since Qt deletes
    // child widgets after this body has run.
    if (txtItemDetail_[5] && !txtItemDetail_[5]->text().isEmpty())
        SaveRegSetting(txtItemDetail_[5]->text(), QStringLiteral("IMTEItemOwner"));
}

void frmZAVDetailsIMTE::build()
{
    sstabIMTE_ = named<QTabWidget>("sstabIMTE");
    // The order of the tabs matters: Form_Load, the save and the help button refer to them by
    // index, with 0 for details, 1 for location and 2 for service records.
    sstabIMTE_->addTab(buildDetailsTab(), QStringLiteral("Item Details"));
    sstabIMTE_->addTab(buildLocationTab(), QStringLiteral("Item Location"));
    sstabIMTE_->addTab(buildServiceTab(), QStringLiteral("Service Records"));
    const ui::DetailsButtonBar bar = ui::makeDetailsButtonBar(
        this, [this] { cmdSave_Click(); }, [this] { cmdClose_Click(); }, [this] { cmdHelp_Click(); });
    cmdSave_ = bar.save;
    ui::stackDetailsDialog(this, static_cast<QWidget*>(nullptr), sstabIMTE_, bar);
    DetailsDialogCycle::Hooks hooks;
    hooks.save = [this] { return SaveIMTEItemDetails(); };
    hooks.close = [this] { accept(); };
    // Reads the item again and refills the form from it. A new item has no ID to read by, so
    // nothing happens for it, and a failed load leaves the form as it is.
    hooks.reload = [this] {
        const int id = gCurrentIMTEItem.ItemID;
        if (id != 0 && LoadCurrentIMTEItem(id))
            Form_Load();
    };
    cycle_ = std::make_unique<DetailsDialogCycle>(cmdSave_, kEditTitle, hooks);
    cycleForJobs_ = cycle_.get();
    setMinimumSize(ui::twips(this, 9045), ui::twips(this, 6420));

    // Both timers make a label blink by flipping its visibility on each tick. They are only set up
    // here; the date checks elsewhere start and stop them, and whether this one is running also
    // serves as the "item has expired" state for Form_Load and cmdNotify_Click.
    tmrItemExpired_ = named<QTimer>("tmrItemExpired", this);
    tmrItemExpired_->setInterval(350);
    connect(tmrItemExpired_, &QTimer::timeout, this, [this] { lblItemExpired_->setVisible(!lblItemExpired_->isVisible()); });
    tmrServiceOverdue_ = named<QTimer>("tmrServiceOverdue", this);
    tmrServiceOverdue_->setInterval(500);
    connect(tmrServiceOverdue_, &QTimer::timeout, this, [this] { lblOverdue_->setVisible(!lblOverdue_->isVisible()); });
}

int frmZAVDetailsIMTE::typeRow() const
{
    return sscboItemType_->currentRow();
}

// Gives an empty string when no type is chosen, so callers that convert the cell with toInt() get
// 0 instead of reading an invalid row.
QString frmZAVDetailsIMTE::typeCell(const char* column) const
{
    const int row = typeRow();
    return row < 0 ? QString() : sscboItemType_->cellText(row, QLatin1String(column));
}

// Fills the type list and chooses a row: the row of keepTypeID if there is one, else the row
// matching selectName, else the first. New items pass 0 for keepTypeID and so go by name.
void frmZAVDetailsIMTE::fillTypes(const QString& selectName, int keepTypeID)
{
    GetIMTETypes(*sscboItemType_, false, false, selectName);
    // Inactive types leave the list, but the item's own type stays.
    ui::GridModel& model = *sscboItemType_->gridModel();
    // Runs from the last row to the first, because removing a row shifts the ones behind it and a
    // forward loop would skip rows.
    for (int row = model.count() - 1; row >= 0; --row)
        if (model.cell(row, QStringLiteral("Active")) != QLatin1String("True")
            && model.cell(row, QStringLiteral("ItemTypeID")).toInt() != keepTypeID)
            model.removeItem(row);
    const int row = model.findRow(model.columnIndex(QStringLiteral("ItemTypeID")), QString::number(keepTypeID));
    if (keepTypeID > 0 && row >= 0) {
        sscboItemType_->setCurrentRow(row);
    } else {
        sscboItemType_->setCurrentRow(-1);
        sscboItemType_->setText(selectName);
        if (sscboItemType_->currentRow() < 0)
            sscboItemType_->setCurrentRow(0);
    }
    // The fallback above may have asked for row 0 of an empty list, so the choice is set back to
    // none.
    if (model.count() == 0)
        sscboItemType_->setCurrentRow(-1);
}

// Fills the job list and drops inactive jobs other than the chosen one. Row 0 is kept whatever it
// holds, because the save treats it as "no job".
void frmZAVDetailsIMTE::fillJobs(const QString& selectNumber, int keepProjectID)
{
    // Every job, so that the item's own one stays even when inactive.
    GetProjects(*sscboJobList_, keepProjectID, selectNumber, true, false);
    ui::GridModel& model = *sscboJobList_->gridModel();
    const int current = sscboJobList_->currentRow();
    // The choice is remembered by ProjectID, since removing rows changes the row numbers. If row 5
    // is chosen and rows 2 and 3 are removed, the same job ends up in row 3.
    const QString currentID = current >= 0 ? model.cell(current, QStringLiteral("ProjectID")) : QString();
    for (int row = model.count() - 1; row > 0; --row) {
        const QString id = model.cell(row, QStringLiteral("ProjectID"));
        // The flag may be a number or the word "True". toInt() gives 0 for the word, so the word
        // needs its own test or active jobs would be removed.
        if (model.cell(row, QStringLiteral("Active")).toInt() == 0 && model.cell(row, QStringLiteral("Active")) != QLatin1String("True")
            && id != currentID)
            model.removeItem(row);
    }
    const int row = currentID.isEmpty() ? 0 : model.findRow(model.columnIndex(QStringLiteral("ProjectID")), currentID);
    // findRow's result is raised to at least 0, so a job that is not found falls back to the "no
    // job" row.
    sscboJobList_->setCurrentRow(std::max(0, row));
}

void frmZAVDetailsIMTE::showTypeRow()
{
    txtItemDetail_[6]->setText(typeCell("Category"));
    lblCategoryDescription_->setText(GetIMTECategoryDescription(typeCell("Category")));
    txtItemService_[0]->setText(typeCell("ServiceName"));
}

// Fills the form from the global record, both on opening and when the cycle reloads. Filling the
// widgets must not look like editing, so the change handlers are switched off first and switched
// on again at the end.
void frmZAVDetailsIMTE::Form_Load()
{
    gbSuppressChange_ = true;
    cycle_->setLoading(true);
    IMTEItemRecord& r = gCurrentIMTEItem;
    sscboIntervalUnits_->setRows({QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Month"), QStringLiteral("Year")});
    const bool existing = r.ItemID != 0;
    if (existing) {
        // The row the record was filled from: the save writes against it.
        read_ = TakeCurrentIMTEItemRead(r.ItemID);
        fillTypes(r.TypeName, r.TypeID);
        // The provider list depends on the chosen type, so the types have to be filled before it.
        GetIMTEPreferredSuppliers(*ssddServiceProviders_, typeCell("ItemTypeID").toInt(), true, true, true);
        txtItemDetail_[0]->setText(r.Identifier);
        txtItemDetail_[1]->setText(r.SerialNo);
        ui::setPlainTextCrLf(txtDescription_, r.Description);
        txtItemDetail_[3]->setText(r.ModelNo);
        txtItemDetail_[4]->setText(r.Manufacturer);
        txtItemDetail_[5]->setText(r.Owner);
        const QDate purchase = IMTEDate(r.PurchaseDate);
        // Without a valid purchase date the picker shows today, but the variable stays invalid, so
        // no due date is worked out from a purchase date that was not recorded.
        dtpPurchaseDate_->setDate(purchase.isValid() ? purchase : IMTEToday());
        txtItemDetail_[7]->setText(r.LifeExpiryDate);
        showTypeRow();
        txtItemLocation_[0]->setText(r.HolderName);
        txtItemLocation_[1]->setText(r.HolderContact);
        txtItemLocation_[2]->setText(r.Location);
        // By the item's own job: the grid's text is number and name, and a
        // number may hold blanks.
        fillJobs(QString(), read_.value(QStringLiteral("fProjectID")).toInt());
        ui::setPlainTextCrLf(txtLocationHistory_, r.HolderHistory);
        GetIMTEStatusList(*sscboItemStatus_, ConvertIMTEStatus(r.StatusID));
        txtItemService_[1]->setText(QString::number(r.ServiceInterval));
        sscboIntervalUnits_->setText(r.IntervalUnits);
        // A stored next service date wins; otherwise the date is counted from the purchase. Bought
        // on 1 January 2024 with 30 service days, the item is due on 31 January 2024. With neither
        // date the box stays empty and the indicator is left alone.
        QDate next = purchase.isValid() ? purchase.addDays(r.ServiceDays) : QDate();
        if (IMTEDate(r.NextService).isValid())
            next = IMTEDate(r.NextService);
        txtItemService_[3]->setText(next.isValid() ? IMTEShownDate(next) : QString());
        if (next.isValid())
            UpdateIMTEDueIndicator(next);
        const QDate expiry = IMTEDate(txtItemDetail_[7]->text());
        // The last day itself already counts as expired: expiry today gives 0 days and starts the
        // blinking, expiry tomorrow gives 1 and does not.
        if (expiry.isValid() && IMTEToday().daysTo(expiry) <= 0)
            tmrItemExpired_->start();
        if (next.isValid() && IMTEToday().daysTo(next) <= 0)
            tmrServiceOverdue_->start();
        // serviceRead_ receives what was read of the records; SaveIMTEItemWithRecords gets it back
        // together with the edited grid.
        GetIMTEServiceRecords(*ssgrdServiceHistory_, r.ItemID, &serviceRead_);
        serviceEditor_->refreshNewRow();
        ui::setPlainTextCrLf(txtItemNotes_, r.Notes);
        // At user level the item's master data is locked, while this block leaves the contact
        // details, the location, the status, the notes and the service records open. Slot 2 is
        // missing from the index list because the description has a box of its own.
        if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
            for (QWidget* w : std::initializer_list<QWidget*>{dtpPurchaseDate_, sscboItemType_, sscboJobList_,
                                                              sscboIntervalUnits_, cmdNotify_})
                w->setEnabled(false);
            for (int i : {0, 1, 3, 4, 5, 6, 7})
                txtItemDetail_[size_t(i)]->setReadOnly(true);
            txtDescription_->setReadOnly(true);
            txtItemLocation_[0]->setReadOnly(true);
            txtLocationHistory_->setReadOnly(true);
            txtItemService_[1]->setReadOnly(true);
        }
        // An expired item opens on its details, others on their service records.
        sstabIMTE_->setCurrentIndex(tmrItemExpired_->isActive() ? 0 : 2);
    } else {
        txtItemDetail_[5]->setText(GetZAVSetting(QStringLiteral("CompanyCode")));
        // A new item starts with the type remembered by the destructor. The type must be chosen
        // first, because the suppliers, the interval and the first due date below are all taken
        // from its row.
        fillTypes(GetRegSetting(QStringLiteral("IMTEItemType")), 0);
        GetIMTEPreferredSuppliers(*ssddServiceProviders_, typeCell("ItemTypeID").toInt(), true, true, true);
        showTypeRow();
        fillJobs(GetRegSetting(QStringLiteral("ProjectNo")), 0);
        // The interval is kept twice: as count and unit for display, and as ServiceDays for
        // working with dates. The due date a few lines further down needs ServiceDays to be set
        // already.
        r.ServiceDays = EncodeServiceInterval(typeCell("RecommendedInterval").toInt(), typeCell("IntervalUnits"));
        txtItemService_[1]->setText(typeCell("RecommendedInterval").trimmed());
        sscboIntervalUnits_->setText(typeCell("IntervalUnits"));
        dtpPurchaseDate_->setDate(IMTEToday());
        txtItemService_[3]->setText(IMTEShownDate(IMTEToday().addDays(r.ServiceDays)));
        GetIMTEStatusList(*sscboItemStatus_, QStringLiteral("Still In Service"));
        cmdNotify_->setEnabled(false);
        serviceEditor_->refreshNewRow();
        sstabIMTE_->setCurrentIndex(0);
    }
    jobFinder_->showWhenVaultJobs();
    gbSuppressChange_ = false;
    cycle_->setLoading(false);
    // Cleared last, so that whatever was marked as changed during filling is dropped and the form
    // starts out as saved.
    cycle_->setUnsavedChanges(false);
}

// Marks the form as changed. An item without an identifier cannot be saved, so its edits do not
// count as unsaved yet.
void frmZAVDetailsIMTE::edited()
{
    if (gbSuppressChange_ || txtItemDetail_[0]->text().isEmpty())
        return;
    cycle_->setUnsavedChanges(true);
}

// Chooses the service label from the days left and the notification state. With a pre-notice of 14
// days, 14 or more days left hides the label; 5 days left blinks "Notify Holder", or shows a
// steady "Holder Notified" once a notice has gone; one day past the due date blinks "Service
// Overdue" whether or not the holder was notified.
void frmZAVDetailsIMTE::UpdateIMTEDueIndicator(const QDate& due)
{
    const int p = gIMTEPreNotify;
    const qint64 d = IMTEToday().daysTo(due);
    lblOverdue_->hide();
    if (d >= p) {
        tmrServiceOverdue_->stop();
        // Being outside the notice period ends the earlier notification, so the next due date asks
        // for a notice again. This changes only the record in memory.
        gCurrentIMTEItem.NotificationSent = 0;
    } else if (d < 0) {
        lblOverdue_->setText(QStringLiteral("Service Overdue"));
        lblOverdue_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
        tmrServiceOverdue_->start();
    } else if (gCurrentIMTEItem.NotificationSent <= 0) {
        lblOverdue_->setText(QStringLiteral("Notify Holder"));
        lblOverdue_->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0); font-weight: bold;"));
        // The label was hidden above and appears with the timer's first tick.
        tmrServiceOverdue_->start();
    } else {
        tmrServiceOverdue_->stop();
        lblOverdue_->setText(QStringLiteral("Holder Notified"));
        lblOverdue_->setStyleSheet(QStringLiteral("color: rgb(0, 192, 0); font-weight: bold;"));
        lblOverdue_->show();
    }
}

// Takes over the interval of the newly chosen type, dropping a deviating one together with its
// reason, and counts the next service from the last service or, if there is none, from the
// recorded purchase date.
void frmZAVDetailsIMTE::itemTypeChosen()
{
    if (gbSuppressChange_)
        return;
    IMTEItemRecord& r = gCurrentIMTEItem;
    r.ServiceDays = EncodeServiceInterval(typeCell("RecommendedInterval").toInt(), typeCell("IntervalUnits"));
    r.IntervalReason.clear();
    txtItemService_[1]->setText(typeCell("RecommendedInterval").trimmed());
    sscboIntervalUnits_->setText(typeCell("IntervalUnits"));
    QDate base = IMTEDate(r.PurchaseDate);
    if (IMTEDate(r.LastService).isValid())
        base = IMTEDate(r.LastService);
    if (base.isValid())
        txtItemService_[3]->setText(IMTEShownDate(base.addDays(r.ServiceDays)));
    showTypeRow();
    r.TypeName = sscboItemType_->text();
    r.ServiceType = typeCell("ServiceName");
    // The type's own interval needs no explanation. With the flag off, the save skips its question
    // about the reason and keeps the ServiceDays set here.
    gbIntervalChanged_ = false;
    edited();
}

// Refuses an interval of more than kMaxServiceDays days; exactly that many still fits. Text that
// is not a number counts as 0 days and passes here, because intervalLeft deals with it.
bool frmZAVDetailsIMTE::intervalFits()
{
    bool ok = false;
    const int count = txtItemService_[1]->text().trimmed().toInt(&ok);
    const int days = ok ? EncodeServiceInterval(count, sscboIntervalUnits_->text()) : 0;
    if (days <= kMaxServiceDays)
        return true;
    ui::msgBox(QStringLiteral("An interval of %1 %2 is longer than %3 days and cannot be kept.")
                   .arg(txtItemService_[1]->text().trimmed(), sscboIntervalUnits_->text())
                   .arg(kMaxServiceDays),
               ui::Buttons::OKOnly, ui::Icon::Exclamation, kEditTitle);
    txtItemService_[1]->setFocus();
    return false;
}

int frmZAVDetailsIMTE::currentInterval() const
{
    return EncodeServiceInterval(txtItemService_[1]->text().trimmed().toInt(), sscboIntervalUnits_->text());
}

// Text that is not a number becomes 1. ServiceDays follows the boxes only if the interval fits;
// otherwise it keeps its previous value. The next service date shown is not touched here, as the
// save works it out anew.
void frmZAVDetailsIMTE::intervalLeft()
{
    bool ok = false;
    txtItemService_[1]->text().trimmed().toInt(&ok);
    if (!ok)
        txtItemService_[1]->setText(QStringLiteral("1"));
    if (intervalFits())
        gCurrentIMTEItem.ServiceDays = currentInterval();
}

void frmZAVDetailsIMTE::unitChosen()
{
    if (gbSuppressChange_)
        return;
    // Makes the save compare the interval with the recommended one and ask for a reason if they
    // differ.
    gbIntervalChanged_ = true;
    intervalLeft();
    edited();
}

// Uses the date in the picker, because the record's purchase date changes only on saving. A last
// service takes precedence over it. With no service so far, a purchase on 1 March 2023 and 365
// days give 29 February 2024.
void frmZAVDetailsIMTE::purchaseDateChanged()
{
    if (gbSuppressChange_)
        return;
    QDate base = dtpPurchaseDate_->date();
    if (IMTEDate(gCurrentIMTEItem.LastService).isValid())
        base = IMTEDate(gCurrentIMTEItem.LastService);
    txtItemService_[3]->setText(IMTEShownDate(base.addDays(gCurrentIMTEItem.ServiceDays)));
    edited();
}

void frmZAVDetailsIMTE::expiryLeft()
{
    const QString text = txtItemDetail_[7]->text().trimmed();
    if (text.isEmpty())
        return;
    const QDate expiry = IMTEDate(text);
    if (!expiry.isValid()) {
        ui::msgBox(QStringLiteral("Invalid Life Expiry Date!"), ui::Buttons::OKOnly, ui::Icon::Exclamation, kEditTitle);
        txtItemDetail_[7]->clear();
        return;
    }
    if (IMTEToday().daysTo(expiry) <= 0)
        tmrItemExpired_->start();
    else
        tmrItemExpired_->stop();
}

// Puts a dated line on top of the history. For a stored item the text goes through
// GetIMTEItemHistory at once, without waiting for Save, and the box shows what comes back; an
// empty result leaves the box as it was. For a new item only the box changes. The suppress flag
// ends up off whatever it was before, so this must not be called while the form is being filled.
void frmZAVDetailsIMTE::recordStatusLine(const QString& text)
{
    const QString history = datedLine(text) + kTextCrLf + ui::plainTextCrLf(txtLocationHistory_);
    gbSuppressChange_ = true;
    if (gCurrentIMTEItem.ItemID > 0) {
        const QString stored = GetIMTEItemHistory(gCurrentIMTEItem.ItemID, history, read_);
        if (!stored.isEmpty())
            ui::setPlainTextCrLf(txtLocationHistory_, stored);
    } else {
        ui::setPlainTextCrLf(txtLocationHistory_, history);
    }
    gbSuppressChange_ = false;
}

// Carries out what goes with a newly chosen status, mostly a line in the history. The status
// itself is stored with the next save.
void frmZAVDetailsIMTE::statusChosen()
{
    if (gbSuppressChange_)
        return;
    const int status = ui::chosenId(sscboItemStatus_);
    ui::GridModel& grid = *ssgrdServiceHistory_->gridModel();
    // While rows can be added, the grid ends in a blank entry line, which is not a record and must
    // not be counted.
    const int rows = serviceEditor_->allowAddNew() ? grid.count() - 1 : grid.count();
    switch (status) {
    case kIMTESentForTesting: {
        // A new "sent" record is started only if the first row has a valid service date; with no
        // records, or with that date still open, the question is not asked.
        if (rows > 0 && IMTEDate(grid.cell(0, QStringLiteral("DateServiced"))).isValid()) {
            std::optional<QString> answer;
            QDate sent;
            do {
                answer = ui::inputBox(QStringLiteral("IMTE - Item Sent For Testing"),
                                      QStringLiteral("Please enter the date the item was sent for testing."),
                                      IMTEShownDate(IMTEToday()));
                sent = answer ? IMTEDate(*answer) : QDate();
            } while (answer && !sent.isValid());
            if (answer) {
                // The blank entry line is taken away before the record is added and put back
                // afterwards, so that it remains the last line.
                serviceEditor_->removeNewRow();
                // The tab-separated values must match the number and order of the grid's columns.
                // The leading "0" stands for a record that has not been stored yet.
                grid.addItem(QStringList{QStringLiteral("0"), IMTEShownDate(sent), QString(), QString(), QStringLiteral("0"),
                                         QString(), QString(), QString(), QString(), QStringLiteral("0"), QString(), QString()}
                                 .join(QLatin1Char('\t')));
                serviceEditor_->refreshNewRow();
                recordStatusLine(QStringLiteral("Item Sent For Testing"));
                gbServiceRecordsChanged_ = true;
            }
        }
        break;
    }
    case kIMTEStillInService: {
        const int current = ssgrdServiceHistory_->currentRow();
        // The current record has been sent but not serviced, so the user is reminded to complete
        // it; the record is not changed here.
        if (current >= 0 && IMTEDate(grid.cell(current, QStringLiteral("DateSent"))).isValid()
            && !IMTEDate(grid.cell(current, QStringLiteral("DateServiced"))).isValid())
            ui::msgBox(QStringLiteral("Please also update the service record."), ui::Buttons::OKOnly,
                       ui::Icon::Information, QStringLiteral("IMTE - Return Item to Service"));
        // Returning to service ends the earlier notification. For a stored item this is passed on
        // at once; a new item has no ID to write against yet.
        gCurrentIMTEItem.NotificationSent = 0;
        if (gCurrentIMTEItem.ItemID > 0)
            UpdateIMTENotification(gCurrentIMTEItem.ItemID, 0, read_);
        recordStatusLine(QStringLiteral("Item Returned to Service"));
        break;
    }
    case 0: recordStatusLine(QStringLiteral("Item Discarded")); break;
    case 7: recordStatusLine(QStringLiteral("Item Taken out of Use")); break;
    case 6: recordStatusLine(QStringLiteral("Item Retired From Service")); break;
    case 2: recordStatusLine(QStringLiteral("Unable to Locate Item")); break;
    case 4: recordStatusLine(QStringLiteral("Item Tagged Out of Service")); break;
    case 1: recordStatusLine(QStringLiteral("Item Status is Unknown")); break;
    default: break;
    }
    if (!txtItemDetail_[0]->text().isEmpty())
        cycle_->setUnsavedChanges(true);
}

// Adds a history entry when one of the three location boxes loses focus. The flag limits this to
// boxes that were changed, giving one entry per visit rather than one per keystroke. The index
// also picks the prefix, so both arrays must keep the same order.
void frmZAVDetailsIMTE::locationLeft(int index)
{
    const bool changed = gbLocationChanged_[size_t(index)];
    gbLocationChanged_[size_t(index)] = false;
    if (!changed || gbSuppressChange_)
        return;
    const char* prefixes[] = {"New Holder - ", "New Contact Details - ", "New Location - "};
    ui::setPlainTextCrLf(txtLocationHistory_, datedLine(QLatin1String(prefixes[index]) + txtItemLocation_[size_t(index)]->text())
                                      + kTextCrLf + ui::plainTextCrLf(txtLocationHistory_));
}

// A row without a RecordID was begun on the blank entry line. It gets 0 as the mark of a record
// not yet stored, while a supplier that was already picked is kept.
void frmZAVDetailsIMTE::markServiceRowChanged(int row)
{
    ui::GridModel& grid = *ssgrdServiceHistory_->gridModel();
    if (grid.cell(row, QStringLiteral("RecordID")).isEmpty()) {
        grid.setCell(row, QStringLiteral("RecordID"), QStringLiteral("0"));
        grid.setCell(row, QStringLiteral("CriteriaID"), QStringLiteral("0"));
        if (grid.cell(row, QStringLiteral("SupplierID")).isEmpty())
            grid.setCell(row, QStringLiteral("SupplierID"), QStringLiteral("0"));
    }
    gbServiceRecordsChanged_ = true;
    if (!txtItemDetail_[0]->text().isEmpty())
        cycle_->setUnsavedChanges(true);
}

void frmZAVDetailsIMTE::deleteServiceRow()
{
    const int row = ssgrdServiceHistory_->currentRow();
    if (row < 0 || serviceEditor_->isNewRowLine(row))
        return;
    if (ui::msgBox(QStringLiteral("Delete selected record?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("IMTE - Delete Service Record"))
        != ui::Answer::Yes)
        return;
    // The ID has to be read before the row is removed. Stored records are collected for deletion
    // at the next save: starting from ";", removing records 12 and 15 gives ";12;15;". A record
    // with ID 0 was never stored and just leaves the grid.
    const int id = ssgrdServiceHistory_->cell(row, QStringLiteral("RecordID")).trimmed().toInt();
    if (id > 0)
        gsDeletedServiceRecords_ += QString::number(id) + QLatin1Char(';');
    ssgrdServiceHistory_->gridModel()->removeItem(row);
    gbServiceRecordsChanged_ = true;
    if (!txtItemDetail_[0]->text().isEmpty())
        cycle_->setUnsavedChanges(true);
}

// Checks the input, builds a new record beside the current one, stores it and only then makes it
// current. Returns false if a check fails, the user cancels or storing fails; the global record
// then keeps its values.
bool frmZAVDetailsIMTE::SaveIMTEItemDetails()
{
    IMTEItemRecord& r = gCurrentIMTEItem;
    const QString identifier = ReplaceTabs(txtItemDetail_[0]->text(), QString());
    txtItemDetail_[0]->setText(identifier);
    if (identifier.isEmpty()) {
        ui::msgBox(QStringLiteral("You must have an item identifier."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("IMTE - Save Item)"));
        // Without an identifier nothing counts as unsaved, the same rule as in edited().
        cycle_->setUnsavedChanges(false);
        return false;
    }
    if (!intervalFits())
        return false;
    const QString expiry = txtItemDetail_[7]->text().trimmed();
    if (!expiry.isEmpty() && !IMTEDate(expiry).isValid()) {
        ui::msgBox(QStringLiteral("Invalid Life Expiry Date!"), ui::Buttons::OKOnly, ui::Icon::Exclamation, kEditTitle);
        return false;
    }
    // The service records are checked first: nothing is stored while one fails.
    serviceEditor_->endEdit();
    serviceEditor_->removeNewRow();
    if (gbServiceRecordsChanged_) {
        const ServiceRecordsCheck check = CheckIMTEServiceRecords(*ssgrdServiceHistory_->gridModel());
        if (check.row >= 0) {
            serviceEditor_->refreshNewRow();
            sstabIMTE_->setCurrentIndex(2);
            ssgrdServiceHistory_->setCurrentRow(check.row);
            ssgrdServiceHistory_->addSelectedRow(check.row);
            // The cell to fill in is brought into view, however far right.
            const QModelIndex cell = ssgrdServiceHistory_->gridModel()->index(
                check.row, ssgrdServiceHistory_->columnIndex(check.column));
            if (cell.isValid()) {
                // Moves the current cell without touching the selection, so the row selected above
                // stays highlighted.
                ssgrdServiceHistory_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
                ssgrdServiceHistory_->scrollTo(cell);
            }
            ui::msgBox(check.message, ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("IMTE - Verify Service Records"));
            return false;
        }
    }
    // Working on a copy carries over what the form does not show, such as ItemID and DocID, and
    // keeps the current record intact if the save stops halfway.
    IMTEItemRecord next = r;
    next.TypeID = typeCell("ItemTypeID").toInt();
    next.TypeName = sscboItemType_->text();
    next.Identifier = identifier;
    next.SerialNo = txtItemDetail_[1]->text();
    next.Description = ui::plainTextCrLf(txtDescription_);
    next.ModelNo = txtItemDetail_[3]->text();
    next.Manufacturer = txtItemDetail_[4]->text();
    next.Owner = txtItemDetail_[5]->text();
    next.PurchaseDate = IMTEShownDate(dtpPurchaseDate_->date());
    next.LifeExpiryDate = IMTEDate(expiry).isValid() ? expiry : QString();
    next.ServiceInterval = txtItemService_[1]->text().trimmed().toInt();
    next.IntervalUnits = sscboIntervalUnits_->text();
    if (gbIntervalChanged_) {
        next.ServiceDays = currentInterval();
        const int recommended = EncodeServiceInterval(typeCell("RecommendedInterval").toInt(), typeCell("IntervalUnits"));
        // The comparison is made in days, so another count and unit that come to the same number
        // of days are no deviation, and an older reason is dropped.
        if (next.ServiceDays == recommended) {
            next.IntervalReason.clear();
        } else {
            const QString shownRecommended = typeCell("RecommendedInterval") + QLatin1Char(' ') + typeCell("IntervalUnits");
            QString question = QStringLiteral("Please enter a reason why the recommended service interval has changed from ");
            QString proposed = next.IntervalReason;
            // Offers the previous reason first. A blank answer is refused and asked for again with
            // a sharper wording and an empty box; Cancel gives up the whole save.
            for (;;) {
                const std::optional<QString> answer =
                    ui::inputBox(QStringLiteral("IMTE - Change Service Interval"), question + shownRecommended, proposed);
                if (!answer) {
                    serviceEditor_->refreshNewRow();
                    return false;
                }
                if (!answer->trimmed().isEmpty()) {
                    next.IntervalReason = *answer;
                    break;
                }
                question = QStringLiteral("You must enter a reason why the recommended service interval has changed from ");
                proposed.clear();
            }
        }
    }
    const ui::GridModel& grid = *ssgrdServiceHistory_->gridModel();
    next.LastService = GetLastPassedService(grid, QStringLiteral("SERVICE_DATE"));
    next.LastServicedBy = GetLastPassedService(grid, QStringLiteral("SERVICE_INSPECTOR"));
    // The next service counts from the last passed service, or from the purchase date if there is
    // none. A service on 10 January 2024 with 90 days makes the item due on 9 April 2024.
    const QDate base = next.LastService.isEmpty() ? dtpPurchaseDate_->date() : IMTEDate(next.LastService);
    next.NextService = IMTEShownDate(base.addDays(next.ServiceDays));
    next.StatusID = ui::chosenId(sscboItemStatus_);
    next.Status = sscboItemStatus_->text();
    next.Notes = ReplaceTabs(ui::plainTextCrLf(txtItemNotes_), QStringLiteral(" "));
    next.HolderName = txtItemLocation_[0]->text();
    next.HolderContact = txtItemLocation_[1]->text();
    next.Location = txtItemLocation_[2]->text();
    next.ProjectID = ui::chosenId(sscboJobList_);
    // Row 0 means "no job", so number and name stay empty for it.
    next.ProjectNo = sscboJobList_->currentRow() > 0 ? sscboJobList_->cellText(sscboJobList_->currentRow(), QStringLiteral("ProjectNo"))
                                                     : QString();
    next.ProjectName = sscboJobList_->currentRow() > 0
                           ? sscboJobList_->cellText(sscboJobList_->currentRow(), QStringLiteral("ProjectName"))
                           : QString();
    next.HolderHistory = ReplaceTabs(ui::plainTextCrLf(txtLocationHistory_), QStringLiteral(" "));

    // The records are written along with the item only if they changed; otherwise the item is
    // stored alone.
    const bool saved = gbServiceRecordsChanged_ ? SaveIMTEItemWithRecords(next, grid, gsDeletedServiceRecords_, read_, serviceRead_)
                                                : SaveIMTEItem(next, read_);
    if (!saved) {
        // After a failure the edited rows, the list of deletions and the unsaved state all remain,
        // so the user can try again.
        serviceEditor_->refreshNewRow();
        return false;
    }
    r = next;
    gbIntervalChanged_ = false;
    gbSuppressChange_ = true;
    txtItemService_[3]->setText(r.NextService);
    // Must come after the record has been replaced, because the indicator reads and may reset
    // NotificationSent in the global record.
    UpdateIMTEDueIndicator(IMTEDate(r.NextService));
    if (gbServiceRecordsChanged_) {
        // Reading the records again refreshes serviceRead_ for the next save. The list of
        // deletions starts over, or the next save would ask for the same records to be deleted
        // again.
        GetIMTEServiceRecords(*ssgrdServiceHistory_, r.ItemID, &serviceRead_);
        gbServiceRecordsChanged_ = false;
        gsDeletedServiceRecords_ = QStringLiteral(";");
    }
    serviceEditor_->refreshNewRow();
    gbSuppressChange_ = false;
    cycle_->setUnsavedChanges(false);
    return true;
}

void frmZAVDetailsIMTE::cmdSave_Click()
{
    cycle_->save();
    cmdNotify_->setEnabled(true);
}

void frmZAVDetailsIMTE::cmdClose_Click()
{
    cycle_->close();
}

// Sends the holder a notice about the service or the expiry. The notice is built from the stored
// record, so pending changes must be saved first; refusing to save ends the action.
void frmZAVDetailsIMTE::cmdNotify_Click()
{
    if (cycle_->hasUnsavedChanges()) {
        if (ui::msgBox(QStringLiteral("Save changes?"), ui::Buttons::YesNo, ui::Icon::Question, kEditTitle) != ui::Answer::Yes)
            return;
        if (!SaveIMTEItemDetails())
            return;
    }
    const QString title = QStringLiteral("IMTE - Notify Holder");
    if (txtItemDetail_[0]->text().isEmpty()) {
        ui::msgBox(QStringLiteral("You must enter an Identifier for the IMTE item!"), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, title);
        return;
    }
    const QString address = txtItemLocation_[1]->text().trimmed();
    if (!IsValidEmailAddress(address)) {
        ui::msgBox(QStringLiteral("The holder contact details for the selected IMTE item are not valid."),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return;
    }
    // Yes shows the mail before sending, No sends it without showing it, and Cancel stops.
    const ui::Answer view = ui::msgBox(QStringLiteral("Do you wish to view the notification email before sending?"),
                                       ui::Buttons::YesNoCancel, ui::Icon::Question, title, ui::DefaultButton::Second);
    if (view == ui::Answer::Cancel)
        return;
    IMTEItemRecord& r = gCurrentIMTEItem;
    const IMTENoticeKind kind = ChooseIMTENoticeKind(r, IMTEToday(), gIMTEPreNotify);
    IMTESupplierRecord provider;
    // An expiry notice concerns no service, so the provider is looked up only for the other kinds.
    if (kind != IMTENoticeKind::Expiry)
        GetIMTEPreferredSupplierDetails(r.TypeID, provider);
    const IMTEHolderNotice notice = BuildIMTEHolderNotice(r, txtItemLocation_[0]->text(), kind, provider);
    // A notice that did not go records nothing.
    if (!SendIMTEHolderNoticeMail(notice, address, view == ui::Answer::Yes, this))
        return;
    // Stage 3 means expired, 2 overdue, 1 within the notice period and 0 none of these. With a
    // 14-day notice and today 10 June, a due date of 5 June gives 2, 20 June gives 1 and 24 June
    // gives 0, the same limit that UpdateIMTEDueIndicator uses.
    int stage = 0;
    const QDate due = IMTEDate(txtItemService_[3]->text());
    if (tmrItemExpired_->isActive())
        stage = 3;
    else if (due.isValid() && due.addDays(-gIMTEPreNotify) < IMTEToday())
        stage = due < IMTEToday() ? 2 : 1;
    UpdateIMTENotification(r.ItemID, stage, read_);
    // Set before the indicator is updated below, which then turns from "Notify Holder" to "Holder
    // Notified".
    r.NotificationSent = stage;
    recordStatusLine(QStringLiteral("Holder notified - ") + txtItemLocation_[0]->text() + QStringLiteral(" (") + address
                     + QLatin1Char(')'));
    if (due.isValid())
        UpdateIMTEDueIndicator(due);
}

void frmZAVDetailsIMTE::cmdVerifyService_Click()
{
    const QString title = QStringLiteral("IMTE - Verify Service Interval");
    const IMTEItemRecord& r = gCurrentIMTEItem;
    // A DocID of 0 means that there is no controlling document; a negative one counts as a
    // document.
    if (std::abs(r.DocID) <= 0) {
        ui::msgBox(r.IntervalReason.isEmpty()
                       ? QStringLiteral("The service interval is not verified against any controlling document.")
                       : QStringLiteral("The service interval is not verified against any controlling document but was set "
                                        "for this Item because '")
                             + r.IntervalReason + QLatin1Char('\''),
                   ui::Buttons::OKOnly, ui::Icon::Information, title);
        return;
    }
    const QString certificate = certificateText(r.DocID);
    ui::msgBox(r.IntervalReason.isEmpty()
                   ? QStringLiteral("The service interval is verified against Controlling Document: ") + kTextCrLf + certificate
                   : QStringLiteral("The service interval is verified but was been changed from the recommended interval "
                                    "because '")
                         + r.IntervalReason + QStringLiteral("'") + kTextCrLf + kTextCrLf + QStringLiteral("Controlling Document: ")
                         + kTextCrLf + certificate,
               ui::Buttons::OKOnly, ui::Icon::Information, title);
    // A vault document is not opened from here.
    if (gUseNRVDocInfo)
        return;
    // Nothing opens if no document access is available or if it does not offer this function.
    if (const DocumentAccess* access = FindDocumentAccess(); access && access->openLatestApproved)
        access->openLatestApproved(r.DocID, this);
}

void frmZAVDetailsIMTE::cmdHelp_Click()
{
    // A new item gets the general topic on every tab; for an existing one, the service records tab
    // has its own topic.
    OpenHelpTopic(gCurrentIMTEItem.ItemID == 0 || sstabIMTE_->currentIndex() < 2 ? 940 : 950);
}

void frmZAVDetailsIMTE::imgFindJob_Click()
{
    // The search itself does not enable Save.
    jobFinder_->click();
}

void frmZAVDetailsIMTE::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
}

// Handles leaving a box, entering the notes or the history, and two kinds of key press. Returning
// true swallows the event; the rest goes on to QDialog.
bool frmZAVDetailsIMTE::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 3; ++i)
            if (watched == txtItemLocation_[size_t(i)])
                locationLeft(i);
        if (watched == txtItemService_[1] && !gbSuppressChange_)
            intervalLeft();
        if (watched == txtItemDetail_[7] && !gbSuppressChange_)
            expiryLeft();
    } else if (event->type() == QEvent::FocusIn && !gbSuppressChange_
               && (watched == txtItemNotes_ || watched == txtLocationHistory_)) {
        auto* box = static_cast<QPlainTextEdit*>(watched);
        if (!box->isReadOnly()) {
            // Typing starts a new dated entry at the top.
            ui::setPlainTextCrLf(box, datedLine(QString()) + kTextCrLf + ui::plainTextCrLf(box));
            // Selects the last blank of the new entry, so that the first typed character replaces
            // it and the text follows the date. With a ten-character date the entry start is 15
            // characters long and positions 14 to 15 are selected.
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(datedLine(QString()).size() - 1);
            cursor.setPosition(datedLine(QString()).size(), QTextCursor::KeepAnchor);
            box->setTextCursor(cursor);
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtItemService_[1]) {
            const int ascii = KeyAsciiOf(*key);
            // Only characters that FilterDigitKey accepts reach the interval box. Keys for which
            // KeyAsciiOf gives a negative value and combinations with Ctrl pass through, so
            // shortcuts such as copy and paste still work.
            if (ascii >= 0 && FilterDigitKey(ascii) == 0 && !(key->modifiers() & Qt::ControlModifier)) {
                QApplication::beep();
                return true;
            }
        } else if (watched == ssgrdServiceHistory_ && key->key() == Qt::Key_Delete) {
            deleteServiceRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zav
