/*
 * Builds the widgets of the item dialog's three tab pages and connects their signals to the
 * dialog's handlers. Every builder returns a page without a parent, so its caller has to place it,
 * and leaves its widgets in members that are null until it has run. No item data is loaded here;
 * only the fixed list of service results gets its rows. Typing and choices flow to the handlers
 * through the change flags and edited(), while the holder name also writes UserID straight into
 * the shared gCurrentIMTEItem. The service tab's handlers read widgets of the details tab, so all
 * three pages must exist before the user can act.
 */
#include "equipment/frmZAVDetailsIMTE.h"

#include "core/Globals.h"
#include "equipment/EquipmentPanel.h"
#include "equipment/IMTEItemStore.h"
#include "lists/ConfigGridEditor.h"
#include "lists/DetailsParts.h"
#include "lists/EmptyListGuide.h"
#include "equipment/IMTESetupLists.h"
#include "shell/ShellRegistry.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "users/UserAccounts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav {

using ui::gridColumn;
using ui::named;

// The item dialog's three tabs, built once by build().

QWidget* frmZAVDetailsIMTE::buildDetailsTab()
{
    auto* page = new QWidget;
    // The layout belongs to page, and the widgets and nested rows added to it end up under page
    // too, so they are destroyed with it and need no delete.
    auto* form = new QFormLayout(page);
    // The hidden columns carry the rest of the type's record. typeCell() looks columns up by name,
    // as the provider list does with ItemTypeID, so a renamed column must be renamed there as
    // well.
    sscboItemType_ = ui::namedCombo("sscboItemType",
                                    {gridColumn("ItemTypeID", nullptr, 0, true), gridColumn("ItemTypeName", "Item Type", 2500),
                                     gridColumn("Category", nullptr, 0, true), gridColumn("ServiceID", nullptr, 0, true),
                                     gridColumn("ServiceName", "Service", 2000), gridColumn("RecommendedInterval", nullptr, 0, true),
                                     gridColumn("IntervalUnits", nullptr, 0, true), gridColumn("DocID", nullptr, 0, true),
                                     gridColumn("DocName", nullptr, 0, true), gridColumn("DocSourceLink", nullptr, 0, true),
                                     gridColumn("Active", nullptr, 0, true)},
                                    QStringLiteral("ItemTypeName"));
    // QComboBox emits activated only for a choice by the user, so selecting a row from code does
    // not run itemTypeChosen().
    connect(sscboItemType_, &QComboBox::activated, this, [this](int) { itemTypeChosen(); });
    dtpPurchaseDate_ = named<ui::DatePicker>("dtpPurchaseDate");
    connect(dtpPurchaseDate_, &ui::DatePicker::dateChanged, this, [this](const QDate&) { purchaseDateChanged(); });
    // Indexed by the number in the txtItemDetail name, not by the place on the page: labels[6] is
    // the category although its row comes last.
    const char* labels[] = {"Identifier:", "Serial No:", "Description:", "Model No:", "Manufacturer:", "Item Owner:",
                            "Category:", "Life Expiry Date:"};
    form->addRow(QStringLiteral("Item Type:"), sscboItemType_);
    // The picker keeps the height of its box, so that its caption sits on
    // the box's line as the other captions do.
    dtpPurchaseDate_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form->addRow(QStringLiteral("Purchase Date:"), dtpPurchaseDate_);
    // The order of the rows on the page: the expiry date (7) comes before the category (6). The
    // numbers still pick the label, the object name and the array slot.
    for (int i : {0, 1, 2, 3, 4, 5, 7, 6}) {
        const QByteArray name = QStringLiteral("txtItemDetail(%1)").arg(i).toLatin1();
        // The description takes several lines, so it is a QPlainTextEdit in its own member. Slot 2
        // of txtItemDetail_ stays null, and code that walks the array has to skip it.
        if (i == 2) {
            txtDescription_ = named<QPlainTextEdit>(name.constData());
            // A twip is 1/1440 inch, so 700 is just under half an inch.
            txtDescription_->setFixedHeight(ui::twips(this, 700));
            // Unlike QLineEdit::textEdited, textChanged also fires when code sets the text, so
            // loading an item reaches edited() through this box too.
            connect(txtDescription_, &QPlainTextEdit::textChanged, this, [this] { edited(); });
            form->addRow(QLatin1String(labels[i]), txtDescription_);
            continue;
        }
        auto* edit = named<QLineEdit>(name.constData());
        edit->setMaxLength(255);
        txtItemDetail_[size_t(i)] = edit;
        // The category is shown, not typed. Its branch leaves the loop before the textEdited
        // connection below, so this box never calls edited().
        if (i == 6) {
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignCenter);
            edit->setMaximumWidth(ui::twips(this, 600));
            lblCategoryDescription_ = named<QLabel>("lblCategoryDescription");
            lblCategoryDescription_->setWordWrap(true);
            lblCategoryDescription_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(lblCategoryDescription_, 1);
            form->addRow(QLatin1String(labels[i]), row);
            continue;
        }
        // textEdited fires for the user's typing but not for setText(), so filling these boxes
        // from a record does not count as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this] { edited(); });
        if (i == 7) {
            lblItemExpired_ = named<QLabel>("lblItemExpired", QStringLiteral("THIS ITEM'S USEFUL LIFE HAS EXPIRED!"));
            lblItemExpired_->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0); font: bold italic 9pt \"Arial\";"));
            // A widget hidden explicitly stays hidden when its page is shown, so the warning
            // appears only once other code shows it.
            lblItemExpired_->hide();
            // The expiry date is the one box on this tab whose events pass through eventFilter()
            // first.
            edit->installEventFilter(this);
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(lblItemExpired_, 1);
            form->addRow(QLatin1String(labels[i]), row);
            continue;
        }
        form->addRow(QLatin1String(labels[i]), edit);
    }
    return page;
}

// Builds the holder, job and history page. Typing in the holder box runs two slots in the order
// they are connected: the first sets the change flag and calls edited(), the second completes the
// name and fills in the contact and UserID.
QWidget* frmZAVDetailsIMTE::buildLocationTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const char* labels[] = {"Holder Name:", "Contact/Email:", "Location:"};
    for (int i = 0; i < 3; ++i) {
        auto* edit = named<QLineEdit>(QStringLiteral("txtItemLocation(%1)").arg(i).toLatin1().constData());
        edit->setMaxLength(255);
        edit->installEventFilter(this);
        // The index is captured by value, because the loop variable is gone by the time the user
        // types. Each box sets the flag with its own index.
        connect(edit, &QLineEdit::textEdited, this, [this, i] {
            gbLocationChanged_[size_t(i)] = true;
            edited();
        });
        txtItemLocation_[size_t(i)] = edit;
        form->addRow(QLatin1String(labels[i]), edit);
    }
    // The holder name completes from the user list.
    connect(txtItemLocation_[0], &QLineEdit::textEdited, this, [this](const QString& typed) {
        // An emptied holder box also empties the contact and unlinks the user, so the record does
        // not keep the UserID of a holder no longer named.
        if (typed.isEmpty()) {
            txtItemLocation_[1]->clear();
            gCurrentIMTEItem.UserID = 0;
            return;
        }
        const QString name = CompleteUserName(typed);
        // A name that matches no user is allowed as free text. UserID becomes 0, and the contact
        // keeps what it held so that it can be typed by hand.
        if (name.isEmpty()) {
            gCurrentIMTEItem.UserID = 0;
            return;
        }
        // setText() does not emit textEdited, so putting in the completed name does not start this
        // slot again.
        txtItemLocation_[0]->setText(name);
        // Selects just the part that was added, so the next key replaces it. With "St" typed and
        // "Stores" found, the selection starts at 2 and is 4 long, covering "ores".
        txtItemLocation_[0]->setSelection(typed.size(), name.size() - typed.size());
        txtItemLocation_[1]->setText(GetUserField(QStringLiteral("EmailContact"), std::nullopt, std::nullopt, name));
        // The contact was filled by code, which emits no textEdited, so its change flag has to be
        // set by hand.
        gbLocationChanged_[1] = true;
        gCurrentIMTEItem.UserID = GetActiveUserID(name);
    });
    // The box shows the hidden Project column as its text, while the open list shows number, name
    // and client in separate columns.
    sscboJobList_ = ui::namedCombo("sscboJobList",
                                   {gridColumn("ProjectID", nullptr, 0, true), gridColumn("ProjectNo", "Job No", 1200),
                                    gridColumn("ProjectName", "Job Name", 2500), gridColumn("ClientName", "Client", 1500),
                                    gridColumn("Active", nullptr, 0, true), gridColumn("Project", nullptr, 0, true)},
                                   QStringLiteral("Project"));
    connect(sscboJobList_, &QComboBox::activated, this, [this](int) { edited(); });
    // The finder gets a function that asks jobSearchSet() when called, not the search itself, so a
    // search handed in after this dialog was built is still found. The combo must already exist,
    // as its pointer is passed here.
    jobFinder_ = new JobFinder(sscboJobList_, [] { return jobSearchSet(); }, cycleForJobs_, this);
    jobFinder_->watchPage(page);
    auto* jobRow = new QHBoxLayout;
    jobRow->addWidget(sscboJobList_, 1);
    jobRow->addWidget(jobFinder_->picture());
    form->addRow(QStringLiteral("Job/Project:"), jobRow);
    cmdNotify_ = named<QPushButton>("cmdNotify", QStringLiteral("&Notify"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box could
    // then press Notify.
    cmdNotify_->setAutoDefault(false);
    connect(cmdNotify_, &QPushButton::clicked, this, [this] { cmdNotify_Click(); });
    form->addRow(QString(), cmdNotify_);
    txtLocationHistory_ = named<QPlainTextEdit>("txtLocationHistory");
    txtLocationHistory_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLocationHistory_->installEventFilter(this);
    connect(txtLocationHistory_, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    form->addRow(QStringLiteral("History Log:"), txtLocationHistory_);
    return page;
}

// Builds the interval, status, service history and notes page. The grid takes its choices from two
// drop-downs, and serviceEditor_ reports its changed cells, from which markServiceRowChanged()
// marks the rows.
QWidget* frmZAVDetailsIMTE::buildServiceTab()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    column->addLayout(form);
    // There is no box with index 2, so slot 2 of txtItemService_ stays null and must not be used.
    for (int i : {0, 1, 3}) {
        auto* edit = named<QLineEdit>(QStringLiteral("txtItemService(%1)").arg(i).toLatin1().constData());
        txtItemService_[size_t(i)] = edit;
    }
    txtItemService_[0]->setReadOnly(true);
    form->addRow(QStringLiteral("Service Required:"), txtItemService_[0]);
    txtItemService_[1]->setAlignment(Qt::AlignCenter);
    // Limits the length only: up to 99999 can be typed, but letters are not refused here.
    txtItemService_[1]->setMaxLength(5);
    txtItemService_[1]->installEventFilter(this);
    // Only typing sets gbIntervalChanged_ here; an interval put in by code leaves it as it was.
    connect(txtItemService_[1], &QLineEdit::textEdited, this, [this] {
        gbIntervalChanged_ = true;
        edited();
    });
    sscboIntervalUnits_ = ui::namedCombo("sscboIntervalUnits", {gridColumn("Unit", "Unit", 1000)}, QStringLiteral("Unit"));
    connect(sscboIntervalUnits_, &QComboBox::activated, this, [this](int) { unitChosen(); });
    cmdVerifyService_ = named<QPushButton>("cmdVerifyService", QStringLiteral("Verify"));
    cmdVerifyService_->setAutoDefault(false);
    connect(cmdVerifyService_, &QPushButton::clicked, this, [this] { cmdVerifyService_Click(); });
    auto* interval = new QHBoxLayout;
    interval->addWidget(txtItemService_[1]);
    interval->addWidget(sscboIntervalUnits_);
    interval->addWidget(cmdVerifyService_);
    interval->addStretch(1);
    form->addRow(QStringLiteral("Required Interval:"), interval);
    txtItemService_[3]->setReadOnly(true);
    txtItemService_[3]->setAlignment(Qt::AlignCenter);
    lblOverdue_ = named<QLabel>("lblOverdue", QStringLiteral("Service Overdue!"));
    lblOverdue_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    lblOverdue_->hide();
    auto* due = new QHBoxLayout;
    due->addWidget(txtItemService_[3]);
    due->addWidget(lblOverdue_, 1);
    form->addRow(QStringLiteral("Next Service Due:"), due);
    sscboItemStatus_ = ui::namedCombo("sscboItemStatus",
                                      {gridColumn("StatusID", nullptr, 0, true), gridColumn("StatusName", "Status", 2500)},
                                      QStringLiteral("StatusName"));
    connect(sscboItemStatus_, &QComboBox::activated, this, [this](int) { statusChosen(); });
    form->addRow(QStringLiteral("Current Status:"), sscboItemStatus_);

    ssgrdServiceHistory_ = named<ui::DataGrid>("ssgrdServiceHistory");
    // The calls below address UploadRecord, SupplierName and Result by name, so
    // IMTEServiceGridColumns() has to keep those names.
    ssgrdServiceHistory_->setColumns(IMTEServiceGridColumns());
    ssgrdServiceHistory_->setAllowUpdate(true);
    // A record is complete only with its Result, the last column but one.
    ssgrdServiceHistory_->setWidensWindowToColumns(true);
    // The cell cannot be typed in; a double-click on it opens the records folder instead, in the
    // slot further down.
    ssgrdServiceHistory_->setColumnLocked(QStringLiteral("UploadRecord"), true);
    // The drop-downs go into no layout that would give them a parent, so the dialog is named as
    // their parent.
    ssddServiceProviders_ = named<ui::DataDropDown>("ssddServiceProviders", QString(), this);
    ssddServiceProviders_->setColumns({gridColumn("Tag", nullptr, 0, true), gridColumn("SupplierID", nullptr, 0, true),
                                       gridColumn("SupplierName", "Provider Name", 2500), gridColumn("Rating", "Rating", 700),
                                       gridColumn("LeadTime", "Turnaround (Days)", 1500),
                                       gridColumn("Instruction", nullptr, 0, true), gridColumn("Details", nullptr, 0, true)});
    ssddServiceProviders_->setDataColumn(QStringLiteral("SupplierName"));
    ssddServiceProviders_->setDisplayColumn(QStringLiteral("SupplierName"));
    ssgrdServiceHistory_->setColumnDropDown(QStringLiteral("SupplierName"), ssddServiceProviders_);
    GuideEmptyList(*ssddServiceProviders_,
                   {QStringLiteral("approved service providers for this item type"),
                    QStringLiteral("ZAV Modules > IMTE > Configure Module, Service Providers List and Preferred Providers"),
                    QStringLiteral("IMTE - Service Performed By"),
                    [] { ConfigureModule(ZavModule::Equipment); },
                    [this] {
                        // The type is read when this runs, so the providers are those of the type
                        // chosen at that moment. With no type the cell text converts to 0.
                        GetIMTEPreferredSuppliers(*ssddServiceProviders_, typeCell("ItemTypeID").toInt(), true, true, true);
                    }});
    ssddServiceResult_ = named<ui::DataDropDown>("ssddServiceResult", QString(), this);
    ssddServiceResult_->setColumns({gridColumn("ResultID", nullptr, 0, true), gridColumn("ResultName", "Result", 1000)});
    ssddServiceResult_->setDataColumn(QStringLiteral("ResultName"));
    ssddServiceResult_->setDisplayColumn(QStringLiteral("ResultName"));
    // Each row is an ID and a name split by a tab. The first has an empty name, which lets the
    // user take a result back. Data and display column are both the name, so the grid works with
    // the words and not the numbers.
    ssddServiceResult_->setRows({QStringLiteral("-1\t"), QStringLiteral("1\tPassed"), QStringLiteral("0\tFailed")});
    ssgrdServiceHistory_->setColumnDropDown(QStringLiteral("Result"), ssddServiceResult_);
    serviceEditor_ = new ConfigGridEditor(ssgrdServiceHistory_, this);
    serviceEditor_->setAllowAddNew(true);
    connect(serviceEditor_, &ConfigGridEditor::cellChanged, this, [this](int row, int) { markServiceRowChanged(row); });
    ssgrdServiceHistory_->installEventFilter(this);
    connect(ssgrdServiceHistory_, &ui::DataGrid::rowDoubleClicked, this, [this](int row) {
        // The blank line for adding a record is not a record yet, so a double-click there does
        // nothing.
        if (row < 0 || row >= ssgrdServiceHistory_->rowCount() || serviceEditor_->isNewRowLine(row))
            return;
        // The signal gives only the row, so the column is taken from the grid's current cell.
        // Double-clicks in other columns are left alone.
        if (ssgrdServiceHistory_->currentIndex().column() != ssgrdServiceHistory_->columnIndex(QStringLiteral("UploadRecord")))
            return;
        if (ssgrdServiceHistory_->cell(row, QStringLiteral("Result")).isEmpty()) {
            ui::msgBox(QStringLiteral("The service must have a Result before records can be added."), ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("IMTE - Open Service Records"));
            return;
        }
        // The folder is the identifier's: none without one.
        if (txtItemDetail_[0]->text().trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("You must enter an Identifier for the IMTE item!"), ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("IMTE - Open Service Records"));
            return;
        }
        // Type and identifier come from the screen, so changes not yet saved count. The ItemID
        // comes from the shared record and is 0 for an item never saved.
        OpenIMTERecordsFolder(this, sscboItemType_->text(), txtItemDetail_[0]->text(), gCurrentIMTEItem.ItemID,
                              QStringLiteral("IMTE - Open Service Records"));
    });
    column->addWidget(new QLabel(QStringLiteral("Service History")));
    column->addWidget(ssgrdServiceHistory_, 1);
    txtItemNotes_ = named<QPlainTextEdit>("txtItemNotes");
    txtItemNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtItemNotes_->setFixedHeight(ui::twips(this, 900));
    txtItemNotes_->installEventFilter(this);
    connect(txtItemNotes_, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    column->addWidget(txtItemNotes_);
    return page;
}

}  // namespace zav
