/*
 * Builds and runs the modal equipment set-up dialog: three editable lists and a page that pairs
 * suppliers with an item type. The constructor makes the grids, connects their change signals and
 * loads them last; Cancel and a saved provider list go through the same full load. Edits take two
 * routes: most mark the state changed and wait for saveTab, while preferred-provider edits and the
 * flags of a stored provider are written from the change handlers. Those direct writes pass along
 * the values last read, kept in preferredRead_ and providerFlagsRead_, so the two caches have to
 * be renewed when their grids are refilled. filling_ keeps text and cells set by code on the
 * preferred page from being written back as user edits.
 */
#include "equipment/frmZAVConfigIMTE.h"

#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/TextHelpers.h"
#include "equipment/IMTESetupLists.h"
#include "equipment/IMTEVocabulary.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ConfigState.h"
#include "lists/DocumentLists.h"
#include "lists/TypedSinceLoaded.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WidgetHelpers.h"
#include "vault/VaultDocumentLists.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zav {

using ui::gridColumn;
using ui::named;
using ui::WaitCursor;

namespace {

ui::GridColumn text(const char* name, const char* caption, int width)
{
    return ConfigTextColumn(QString::fromLatin1(name), QString::fromLatin1(caption), width);
}

// Used for more than keys: DocLink, CertificateLink, Notes and Instruction also travel in the row
// unseen.
ui::GridColumn hiddenColumn(const char* name)
{
    return ConfigKeyColumn(QString::fromLatin1(name));
}

// Starts from the Active column so that every tick box column is set up alike, then replaces only
// its name and caption.
ui::GridColumn tick(const char* name, const char* caption)
{
    ui::GridColumn c = ConfigActiveColumn(900);
    c.name = QLatin1String(name);
    c.caption = QLatin1String(caption);
    return c;
}

// Data and display column are the same, so the grid cell holds the text that was picked. An id
// belonging to that text has to be copied separately, as typeCellChanged does for DocID.
ui::DataDropDown* dropDown(const char* name, const QList<ui::GridColumn>& columns, const char* data, QObject* parent)
{
    auto* d = named<ui::DataDropDown>(name, QString(), parent);
    d->setColumns(columns);
    d->setDataColumn(QLatin1String(data));
    d->setDisplayColumn(QLatin1String(data));
    return d;
}

}  // namespace

void ShowConfigIMTE(QWidget* parent)
{
    frmZAVConfigIMTE dialog(parent);
    dialog.exec();
}

// The order of the steps matters: drop-downs are attached once their grid exists,
// buildPreferredTab has to run before the rating list is filled because it creates that list, and
// the load comes last because it fills every grid and combo made here.
frmZAVConfigIMTE::frmZAVConfigIMTE(QWidget* parent)
    : ConfigDialogBase("frmZAVConfigIMTE", QStringLiteral("ZAV - Configure IMTE"), 9660, 5940, parent)
{
    sstabConfigIMTE_ = named<QTabWidget>("sstabConfigIMTE");
    typesEditor_ = makeGrid(ssgrdIMTETItemTypes_, "ssgrdIMTETItemTypes",
                            {hiddenColumn("ItemTypeID"), text("ItemTypeName", "Item Type", 2600), text("Category", "Category", 900),
                             hiddenColumn("ServiceTypeID"), text("ServiceType", "Service Type", 1800),
                             text("RecommendedInterval", "Interval", 800), text("IntervalUnits", "", 900),
                             hiddenColumn("DocID"), text("DocName", "Controlling Doc", 2200), hiddenColumn("DocLink"),
                             ConfigActiveColumn()});
    typesEditor_->setNumberColumns({QStringLiteral("RecommendedInterval")});
    connect(typesEditor_, &ConfigGridEditor::cellChanged, this, [this](int row, int column) { typeCellChanged(row, column); });
    // The three columns match the "<n>\t<code>\t<description>" rows that FillIMTECategories
    // supplies; the cell receives the code.
    ssddCategories_ = dropDown("ssddCategories",
                               {hiddenColumn("CategoryID"), text("Category", "Category", 700),
                                text("CategoryDescription", "Description", 5000)},
                               "Category", this);
    ssddIntervalUnits_ = dropDown("ssddIntervalUnits", {text("Unit", "Unit", 900)}, "Unit", this);
    // Keyed "ID", the column CopyDropDownKey takes the chosen key from.
    ssddServiceTypes_ = MakeConfigDropDown(QStringLiteral("ssddServiceTypes"), QStringLiteral("ID"),
                                           QStringLiteral("ServiceType"), 2000, this);
    // The user sees code and title, but the hidden DocName is what lands in the cell.
    // typeCellChanged then looks that name up again to find the DocID.
    ssddControllingDocs_ = dropDown("ssddControllingDocs",
                                    {hiddenColumn("DocID"), text("DocCode", "Document Code", 1400),
                                     text("DocTitle", "Document Title", 3000), hiddenColumn("DocName")},
                                    "DocName", this);
    ssgrdIMTETItemTypes_->setColumnDropDown(QStringLiteral("Category"), ssddCategories_);
    ssgrdIMTETItemTypes_->setColumnDropDown(QStringLiteral("IntervalUnits"), ssddIntervalUnits_);
    ssgrdIMTETItemTypes_->setColumnDropDown(QStringLiteral("ServiceType"), ssddServiceTypes_);
    ssgrdIMTETItemTypes_->setColumnDropDown(QStringLiteral("DocName"), ssddControllingDocs_);

    providersEditor_ =
        makeGrid(ssgrdServiceProviders_, "ssgrdServiceProviders",
                 {hiddenColumn("SupplierID"), text("SupplierName", "Provider Name", 2400), text("Street", "Street", 1800),
                  text("City", "City", 1200), text("State", "State", 700), text("Zip", "Zip", 700),
                  text("POAddress", "PO Address", 1400), text("ContactName", "Contact Name", 1600),
                  text("ContactPhone", "Contact Phone", 1400), text("ContactEmail", "Contact Email", 2000),
                  hiddenColumn("CertificateLink"), text("CertificateExpiry", "Certificate Expiry", 1500),
                  hiddenColumn("Notes"), tick("Approved", "Approved"), ConfigActiveColumn()});
    connect(providersEditor_, &ConfigGridEditor::cellChanged, this,
            [this](int row, int column) { providerCellChanged(row, column); });
    connect(ssgrdServiceProviders_, &ui::DataGrid::rowDoubleClicked, this, [this](int row) {
        // The blank line for adding has no provider behind it, so a double click there does
        // nothing.
        if (row < 0 || ssgrdServiceProviders_->rowCount() == 0 || providersEditor_->isNewRowLine(row))
            return;
        const QString name = ssgrdServiceProviders_->cell(row, QStringLiteral("SupplierName"));
        if (name.isEmpty()) {
            ui::msgBox(QStringLiteral("Invalid Supplier name!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                       QStringLiteral("IMTE - Open Supplier Records"));
            return;
        }
        // On a share not connected the provider's folder would be made on
        // the disk beneath.
        if (!RecordsRootReachable(QStringLiteral("IMTE - Open Supplier Records")))
            return;
        // The root folder itself is not created here; only the provider's own folder beneath an
        // existing root is.
        if (gSupplierRecordsPath.isEmpty() || !QDir(gSupplierRecordsPath).exists()) {
            ui::msgBox(QStringLiteral("Please have your Administrator set up the ZAV records folders manually."),
                       ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Setup Records Location"));
            return;
        }
        // Created after the last message box, so the wait cursor covers just the folder work and
        // ends with the handler.
        WaitCursor wait;
        // The slash is added only when missing: "/data/suppliers" and "/data/suppliers/" both lead
        // to "/data/suppliers/<name>". The name goes through CleanFileName because a supplier name
        // may hold characters that a folder name cannot.
        QString folder = gSupplierRecordsPath;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        folder += CleanFileName(name, QStringLiteral("_"));
        // The folders have to be made before the shell is asked to open them, as this may be the
        // first visit to this provider.
        CreateSubFolders(kRecordProvider, folder);
        ShellOpenFile(this, folder, kShowNormal);
    });

    servicesEditor_ = makeGrid(ssgrdIMTEServiceTypes_, "ssgrdIMTEServiceTypes",
                               {hiddenColumn("ServiceID"), text("ServiceName", "Service Type", 5800), ConfigActiveColumn()});
    // The column is ignored because an edit anywhere in the row counts. The other two grids put
    // "0" in the key themselves, since their new rows need default values as well.
    connect(servicesEditor_, &ConfigGridEditor::cellChanged, this, [this](int row, int) {
        StampNewConfigRow(*ssgrdIMTEServiceTypes_, row, QStringLiteral("ServiceID"));
        state_->markChanged();
    });

    // The pages must be added in the order of the Tab enum: saveTab and cmdHelp_Click take a tab's
    // position as its identity.
    sstabConfigIMTE_->addTab(ConfigListPage(QStringLiteral("IMTE Item Types List"), ssgrdIMTETItemTypes_),
                             QStringLiteral("Item Types"));
    sstabConfigIMTE_->addTab(ConfigListPage(QStringLiteral("Service Providers List"), ssgrdServiceProviders_),
                             QStringLiteral("Service Providers"));
    sstabConfigIMTE_->addTab(buildPreferredTab(), QStringLiteral("Preferred Providers"));
    sstabConfigIMTE_->addTab(ConfigListPage(QStringLiteral("IMTE Service Types List"), ssgrdIMTEServiceTypes_),
                             QStringLiteral("Service Types"));
    sstabConfigIMTE_->setCurrentIndex(kItemTypesTab);
    finishLayout(sstabConfigIMTE_);

    // The fixed lists are filled once, here, and are not part of LoadConfigIMTEGrids. The unit
    // words have to stay those EncodeServiceInterval knows, since any other unit counts as 0 days.
    FillIMTECategories(*ssddCategories_, false, QString());
    ssddIntervalUnits_->setRows({QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Month"), QStringLiteral("Year")});
    // The cell takes the number, not the word: choosing "High" stores 1, which writePreferredRow
    // reads back with toInt.
    ssddSupplierRating_->setRows({QStringLiteral("1\tHigh"), QStringLiteral("2\tMedium"), QStringLiteral("3\tLow")});
    // Active goes to the front of each grid, then Approved takes second place among the providers.
    // The handlers find cells by column name, so they do not depend on these positions.
    for (ui::DataGrid* grid : {ssgrdIMTETItemTypes_, ssgrdIMTEServiceTypes_, ssgrdServiceProviders_})
        grid->moveColumn(grid->columnIndex(kConfigActive), 0);
    ssgrdServiceProviders_->moveColumn(ssgrdServiceProviders_->columnIndex(QStringLiteral("Approved")), 1);
    LoadConfigIMTEGrids();
}

frmZAVConfigIMTE::~frmZAVConfigIMTE() = default;

// Sets the caller's grid pointer through the reference and returns the editor made for it. The
// preferred grid is built without this helper: its rows come from the >> button and its edits are
// written at once, so it needs neither an add line nor a mark for Save.
ConfigGridEditor* frmZAVConfigIMTE::makeGrid(ui::DataGrid*& grid, const char* name, const QList<ui::GridColumn>& columns)
{
    grid = named<ui::DataGrid>(name, QString::fromLatin1(name));
    grid->setColumns(columns);
    auto* editor = new ConfigGridEditor(grid, this);
    editor->setKeyFilter([this] { state_->markChanged(); });
    editor->setAllowAddNew(true);
    return editor;
}

// Lays out the supplier list, the two buttons, and the type combo with its grid and instruction
// box, from left to right. The page has no parent until addTab takes it over.
QWidget* frmZAVConfigIMTE::buildPreferredTab()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Approved Suppliers:")));
    lstAllSuppliers_ = named<QListWidget>("lstAllSuppliers");
    left->addWidget(lstAllSuppliers_, 1);
    row->addLayout(left, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    const char* captions[] = {">>", "<<"};
    const char* tips[] = {"Add ", "Remove "};
    // The loop index is handed to cmdSuppliers_Click, so the order of the captions decides what a
    // button does: 0 adds, 1 removes.
    for (int i = 0; i < 2; ++i) {
        auto* button = named<QPushButton>(QStringLiteral("cmdSuppliers(%1)").arg(i).toLatin1().constData(),
                                          QLatin1String(captions[i]));
        button->setToolTip(QLatin1String(tips[i]));
        // Push buttons in a dialog are auto-default in Qt; without this, Enter pressed in a field
        // could add or remove suppliers.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdSuppliers_Click(i); });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    auto* right = new QVBoxLayout;
    // Has the same eleven columns as the item types grid because GetIMTETypes fills both. Only the
    // name is shown, and comboTypeID reads the hidden id.
    sscboItemType_ = ui::namedCombo("sscboItemType",
                                    {gridColumn("ItemTypeID", nullptr, 0, true), gridColumn("ItemTypeName", "Item Type", 2500),
                                     gridColumn("Category", nullptr, 0, true), gridColumn("ServiceTypeID", nullptr, 0, true),
                                     gridColumn("ServiceType", nullptr, 0, true), gridColumn("RecommendedInterval", nullptr, 0, true),
                                     gridColumn("IntervalUnits", nullptr, 0, true), gridColumn("DocID", nullptr, 0, true),
                                     gridColumn("DocName", nullptr, 0, true), gridColumn("DocLink", nullptr, 0, true),
                                     gridColumn("Active", nullptr, 0, true)},
                                    QStringLiteral("ItemTypeName"));
    // activated comes only from a choice by the user, not from a row set by code, so
    // LoadConfigIMTEGrids calls fillPreferred itself.
    connect(sscboItemType_, &QComboBox::activated, this, [this](int) { fillPreferred(); });
    right->addWidget(sscboItemType_);
    ssgrdPreferredSuppliers_ = named<ui::DataGrid>("ssgrdPreferredSuppliers", QStringLiteral("ssgrdPreferredSuppliers"));
    ssgrdPreferredSuppliers_->setColumns({tick("Tag", "Tag"), hiddenColumn("SupplierID"),
                                          ConfigTextColumn(QStringLiteral("SupplierName"), QStringLiteral("Supplier Name"), 2600, true),
                                          text("Rating", "Rating", 800), text("LeadTime", "Turnaround", 1100),
                                          hiddenColumn("Instruction")});
    preferredEditor_ = new ConfigGridEditor(ssgrdPreferredSuppliers_, this);
    ssddSupplierRating_ = dropDown("ssddSupplierRating", {text("Rating", "Rating", 600), text("Description", "Description", 1000)},
                                   "Rating", this);
    ssgrdPreferredSuppliers_->setColumnDropDown(QStringLiteral("Rating"), ssddSupplierRating_);
    // Only Rating and LeadTime lead to a write. Ticking Tag merely selects rows for the << button,
    // and Instruction is written from the text box.
    connect(preferredEditor_, &ConfigGridEditor::cellChanged, this, [this](int row, int column) {
        if (filling_)
            return;
        const QString name = ssgrdPreferredSuppliers_->columnName(column);
        if (name == QLatin1String("LeadTime")) {
            // Text that is not a whole number becomes "0" before the row is written: "5 days"
            // fails toInt and is stored as 0, while "5" stays.
            bool ok = false;
            ssgrdPreferredSuppliers_->cell(row, name).toInt(&ok);
            if (!ok)
                ssgrdPreferredSuppliers_->setCell(row, name, QStringLiteral("0"));
        }
        if (name == QLatin1String("Rating") || name == QLatin1String("LeadTime"))
            writePreferredRow(QStringLiteral("UPDATE"));
    });
    connect(ssgrdPreferredSuppliers_, &ui::DataGrid::currentRowChanged, this, [this](int, int) { showInstruction(); });
    right->addWidget(ssgrdPreferredSuppliers_, 1);
    right->addWidget(new QLabel(QStringLiteral("Instruction for the selected Preferred Service Provider:")));
    txtSupplierInstruction_ = named<QPlainTextEdit>("txtSupplierInstruction");
    txtSupplierInstruction_->setFixedHeight(ui::twips(this, 800));
    // Fires on each change of the text, so typing is written as it happens. setPlainText fires it
    // too, which is why showInstruction raises filling_ first.
    connect(txtSupplierInstruction_, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            writePreferredRow(QStringLiteral("INSTRUCTION"));
    });
    right->addWidget(txtSupplierInstruction_);
    row->addLayout(right, 5);
    return page;
}

// The approved, active providers, each with its tick box; ids as item data.
void frmZAVConfigIMTE::fillSupplierList()
{
    lstAllSuppliers_->clear();
    for (const IMTESupplierEntry& entry : GetIMTESuppliersCombo(false, true, true)) {
        // Giving the list to the constructor appends the item. The clear above deleted the old
        // items, so ticks set before a refill are gone.
        auto* item = new QListWidgetItem(entry.name, lstAllSuppliers_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, entry.supplierID);
    }
}

// 0 stands for no type: no current row, or an id that is no number. cmdSuppliers_Click does
// nothing in that case.
int frmZAVConfigIMTE::comboTypeID() const
{
    const int row = sscboItemType_->currentRow();
    return row < 0 ? 0 : sscboItemType_->cellText(row, QStringLiteral("ItemTypeID")).toInt();
}

// Reloads the rows of the type chosen in the combo and keeps a copy of each as read;
// writePreferredRow passes that copy along with its change.
void frmZAVConfigIMTE::fillPreferred()
{
    filling_ = true;
    GetIMTEPreferredSuppliers(*ssgrdPreferredSuppliers_, comboTypeID(), true, true, false);
    // The copies are keyed by supplier alone, so those of the previously shown type must go, or a
    // supplier used by both types could be compared with the wrong row.
    preferredRead_.clear();
    const ui::DataGrid& grid = *ssgrdPreferredSuppliers_;
    for (int row = 0; row < grid.rowCount(); ++row) {
        IMTEPreferredSupplierRecord read;
        read.fItemTypeID = comboTypeID();
        read.fSupplierID = grid.cell(row, QStringLiteral("SupplierID")).toInt();
        read.Rating = grid.cell(row, QStringLiteral("Rating")).toInt();
        read.EstLeadTime = grid.cell(row, QStringLiteral("LeadTime")).toInt();
        read.Instruction = grid.cell(row, QStringLiteral("Instruction"));
        preferredRead_.insert(read.fSupplierID, read);
    }
    filling_ = false;
    // The refill may leave the current row number as it was, so the box is refreshed here rather
    // than left to currentRowChanged.
    showInstruction();
}

// Copies the hidden Instruction cell of the current row into the box, or empties the box when no
// row is current.
void frmZAVConfigIMTE::showInstruction()
{
    const int row = ssgrdPreferredSuppliers_->currentRow();
    filling_ = true;
    txtSupplierInstruction_->setPlainText(row < 0 ? QString() : ssgrdPreferredSuppliers_->cell(row, QStringLiteral("Instruction")));
    filling_ = false;
}

// Writes the current preferred row: "UPDATE" for rating and lead time, "INSTRUCTION" for the text.
// Nothing is written without a current row, a supplier id above 0 and a copy of the row as read.
void frmZAVConfigIMTE::writePreferredRow(const QString& mode)
{
    const int row = ssgrdPreferredSuppliers_->currentRow();
    if (row < 0 || ssgrdPreferredSuppliers_->rowCount() == 0)
        return;
    IMTEPreferredSupplierRecord record;
    record.fItemTypeID = comboTypeID();
    record.fSupplierID = ssgrdPreferredSuppliers_->cell(row, QStringLiteral("SupplierID")).toInt();
    if (record.fSupplierID <= 0)
        return;
    record.Rating = ssgrdPreferredSuppliers_->cell(row, QStringLiteral("Rating")).toInt();
    record.EstLeadTime = ssgrdPreferredSuppliers_->cell(row, QStringLiteral("LeadTime")).toInt();
    // Tabs separate the columns in row text such as "1\tHigh", so the instruction goes through
    // ReplaceTabs before it is kept in a row.
    record.Instruction = ReplaceTabs(txtSupplierInstruction_->toPlainText(), QString());
    const auto read = preferredRead_.find(record.fSupplierID);
    if (read == preferredRead_.end())
        return;
    // A change of rating or lead time carries the instruction as last read, not the contents of
    // the box.
    const bool instructionOnly = mode == QLatin1String("INSTRUCTION");
    if (!instructionOnly)
        record.Instruction = read->Instruction;
    // The reload after a refusal is queued with a zero timer, so the grid is not refilled while
    // its own change signal is still being handled. With this as context, the call is dropped if
    // the dialog goes first.
    if (!UpdateIMTEPreferredSupplier(record, mode, &*read)) {
        // Refused: the grid shows what is stored now.
        QTimer::singleShot(0, this, [this] { fillPreferred(); });
        return;
    }
    // An accepted write becomes the new base for the next one: with rating 2 read, a change to 1
    // and then to 3 sends the second write with 1 as the value read. Only the fields of the mode
    // move on. The hidden cell is updated too, so coming back to the row shows the new text.
    if (instructionOnly) {
        read->Instruction = record.Instruction;
        ssgrdPreferredSuppliers_->setCell(row, QStringLiteral("Instruction"), record.Instruction);
    } else {
        read->Rating = record.Rating;
        read->EstLeadTime = record.EstLeadTime;
    }
}

// One record serves all rows; only the supplier id changes between calls. Ticks in the left list
// stay after adding, so the same suppliers can be given to another type next.
void frmZAVConfigIMTE::cmdSuppliers_Click(int index)
{
    IMTEPreferredSupplierRecord record;
    record.fItemTypeID = comboTypeID();
    if (record.fItemTypeID <= 0)
        return;
    if (index == 0) {
        for (int i = 0; i < lstAllSuppliers_->count(); ++i) {
            QListWidgetItem* item = lstAllSuppliers_->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            record.fSupplierID = item->data(Qt::UserRole).toInt();
            UpdateIMTEPreferredSupplier(record, QStringLiteral("ADD"));
        }
    } else {
        // The grid is left alone until fillPreferred below, so the row numbers stay valid while
        // the tagged rows are removed.
        for (int row = 0; row < ssgrdPreferredSuppliers_->rowCount(); ++row) {
            if (!ui::GridModel::isCheckedText(ssgrdPreferredSuppliers_->cell(row, QStringLiteral("Tag"))))
                continue;
            record.fSupplierID = ssgrdPreferredSuppliers_->cell(row, QStringLiteral("SupplierID")).toInt();
            UpdateIMTEPreferredSupplier(record, QStringLiteral("REMOVE"));
        }
    }
    fillPreferred();
}

// Reads everything afresh, which discards unsaved edits on all tabs. The type combo must be filled
// before fillPreferred, which takes the type from it, and the state is set to loaded before
// initialising ends.
void frmZAVConfigIMTE::LoadConfigIMTEGrids()
{
    state_->setInitialising(true);
    WaitCursor wait;
    // Typed intervals vanish with the reload, so the question cmdSave_Click would ask about them
    // is dropped as well.
    gbPromptUser1 = false;
    GetIMTEServiceTypes(*ssddServiceTypes_, false, true, QString());
    GetIMTETypes(*ssgrdIMTETItemTypes_, false, false, QString());
    typesEditor_->refreshNewRow();
    // refreshNewRow may have added the blank line, so a row count above 0 does not prove there is
    // a type. -1 means none, and the combo is then filled without a name to select.
    const int first = ssgrdIMTETItemTypes_->rowCount() > 0 && !typesEditor_->isNewRowLine(0) ? 0 : -1;
    GetIMTETypes(*sscboItemType_, false, false,
                 first >= 0 ? ssgrdIMTETItemTypes_->cell(first, QStringLiteral("ItemTypeName")) : QString());
    // The documents offered on every row; the first row's is made current.
    const int documentID = first >= 0 ? std::abs(ssgrdIMTETItemTypes_->cell(first, QStringLiteral("DocID")).toInt()) : 0;
    // Both sources get the same document id: 0 when there is no type, otherwise the DocID without
    // its sign, so -42 is asked for as 42.
    if (gUseNRVDocInfo) {
        VaultDocumentListQuery query;
        query.visibilityKey = QStringLiteral("VISHOJ");
        query.workStatuses = QStringLiteral("46");
        query.createdFrom = QDate(1930, 1, 1);
        query.createdTo = sys::today();
        query.documentID = documentID;
        RetrieveVaultDocumentList(*ssddControllingDocs_, query);
    } else {
        GetLinkableDocumentsList(*ssddControllingDocs_, documentID, true, true);
    }
    GetIMTESuppliersList(*ssgrdServiceProviders_, false, false, false, QString());
    // The flags kept as read belong to the rows just replaced; the next direct write takes its
    // base from the new ones.
    providerFlagsRead_.clear();
    providersEditor_->refreshNewRow();
    fillSupplierList();
    fillPreferred();
    GetIMTEServiceTypes(*ssgrdIMTEServiceTypes_, false, false, QString());
    servicesEditor_->refreshNewRow();
    state_->loaded(kTabCount);
    state_->setInitialising(false);
}

// Completes a type row after an edit: defaults for a row just started, then the id that goes with
// a chosen service type or document. The defaults come first so that the interval check below
// already finds a unit.
void frmZAVConfigIMTE::typeCellChanged(int row, int column)
{
    ui::DataGrid& grid = *ssgrdIMTETItemTypes_;
    const QString name = grid.columnName(column);
    // An empty key marks a row just started. It becomes "0" before the other cells are set, so a
    // further call for this row no longer takes it for new.
    if (grid.cell(row, QStringLiteral("ItemTypeID")).isEmpty()) {
        // A new type: category A, service 3, once a year, active.
        grid.setCell(row, QStringLiteral("ItemTypeID"), QStringLiteral("0"));
        // Leaves out the cell the user has just edited: starting a row by typing 6 as the interval
        // keeps the 6 and adds "Year" as its unit.
        const auto fill = [&grid, row, &name](const char* cell, const char* value) {
            if (name != QLatin1String(cell))
                grid.setCell(row, QLatin1String(cell), QLatin1String(value));
        };
        fill("Category", "A");
        fill("ServiceTypeID", "3");
        fill("ServiceType", "Recalibration");
        fill("RecommendedInterval", "1");
        fill("IntervalUnits", "Year");
        fill("Active", "-1");
    }
    if (name == QLatin1String("RecommendedInterval")) {
        // Makes cmdSave_Click offer to recalculate the service dates.
        gbPromptUser1 = true;
        // Text that is no number counts as 0 and brings no message; 40000 "Days" exceeds 32767 and
        // does.
        const int days = EncodeServiceInterval(grid.cell(row, name).trimmed().toInt(), grid.cell(row, QStringLiteral("IntervalUnits")));
        if (days > kMaxServiceDays)
            ui::msgBox(QStringLiteral("An interval of %1 %2 is longer than %3 days and cannot be kept.")
                           .arg(grid.cell(row, name).trimmed(), grid.cell(row, QStringLiteral("IntervalUnits")))
                           .arg(kMaxServiceDays),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("IMTE - Save IMTE Types"));
    }
    // The grid stores the service type's name and id side by side; the id has to follow each new
    // choice.
    if (name == QLatin1String("ServiceType"))
        CopyDropDownKey(grid, *ssddServiceTypes_, row, column, QStringLiteral("ServiceType"), QStringLiteral("ServiceTypeID"));
    if (name == QLatin1String("DocName")) {
        // A name that is not in the list sets DocID to "0", so the row does not keep the id of the
        // document it named before.
        const int chosen = ssddControllingDocs_->findValue(grid.cell(row, name));
        grid.setCell(row, QStringLiteral("DocID"), chosen >= 0 ? ssddControllingDocs_->cellText(chosen, QStringLiteral("DocID"))
                                                               : QStringLiteral("0"));
    }
    state_->markChanged();
}

// Takes one of three paths: a row just started gets its key and flags, a flag of a stored provider
// is written now, and any other edit waits for Save.
void frmZAVConfigIMTE::providerCellChanged(int row, int column)
{
    ui::DataGrid& grid = *ssgrdServiceProviders_;
    const QString name = grid.columnName(column);
    const QString id = grid.cell(row, QStringLiteral("SupplierID"));
    // A new provider starts active but not approved, unless the edited cell is that very flag. The
    // "0" key also keeps later flag edits of this row from being written before the row is saved.
    if (id.isEmpty()) {
        grid.setCell(row, QStringLiteral("SupplierID"), QStringLiteral("0"));
        if (name != QLatin1String("Approved"))
            grid.setCell(row, QStringLiteral("Approved"), QStringLiteral("False"));
        if (name != QLatin1String("Active"))
            grid.setCell(row, QStringLiteral("Active"), QStringLiteral("True"));
        state_->markChanged();
        return;
    }
    // A stored provider's flags are written at once.
    if (id.toInt() > 0 && (name == QLatin1String("Approved") || name == QLatin1String("Active"))) {
        // One entry per provider and flag, such as "12/Approved". The grid's loaded value is taken
        // only for the first write; later writes use the entry already there.
        const QString key = id + QLatin1Char('/') + name;
        if (!providerFlagsRead_.contains(key))
            providerFlagsRead_.insert(key, grid.gridModel()->loadedCell(row, name));
        // This refers into the hash, so nothing may be inserted or cleared while it is in use.
        QVariant& asRead = providerFlagsRead_[key];
        // The stored name of the Approved flag is ApprovedSupplier, while Active is the same in
        // both places. After a refusal the box is reset only if asRead holds an int: 0 shows as
        // False, any other number as True.
        if (!SaveIMTESupplierParameter(id.toInt(), name == QLatin1String("Approved") ? QStringLiteral("ApprovedSupplier") : name,
                                       grid.cell(row, name), asRead)
            && asRead.typeId() == QMetaType::Int)
            grid.setCell(row, name, asRead.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False"));
        // The list on the preferred page offers only approved, active providers, so either flag
        // can change it. Returning without marking a change is right because nothing is left for
        // Save.
        fillSupplierList();
        if (name == QLatin1String("Approved"))
            fillPreferred();
        return;
    }
    state_->markChanged();
}

// Saves one tab and returns false when the save is refused. Each grid follows the same order: take
// out the blank line so it is not saved as a row, build the refusal helper while the model still
// holds the user's rows, save, then reload and put the blank line back.
bool frmZAVConfigIMTE::saveTab(int tab, bool recalculate)
{
    WaitCursor wait;
    switch (tab) {
    case kItemTypesTab: {
        typesEditor_->removeNewRow();
        const GridSaveRefusal refusal(*ssgrdIMTETItemTypes_->gridModel(), QStringLiteral("ItemTypeID"));
        const auto reload = [this] { GetIMTETypes(*ssgrdIMTETItemTypes_, false, false, QString()); };
        if (!SaveIMTETypes(*ssgrdIMTETItemTypes_->gridModel(), recalculate)) {
            ShowRefusedConfigGrid(*typesEditor_, refusal, reload);
            return false;
        }
        reload();
        typesEditor_->refreshNewRow();
        // The combo on the preferred page lists the same types, so it has to follow added or
        // renamed ones.
        GetIMTETypes(*sscboItemType_, false, false, ssgrdIMTETItemTypes_->cell(0, QStringLiteral("ItemTypeName")));
        return true;
    }
    case kProvidersTab: {
        providersEditor_->removeNewRow();
        const GridSaveRefusal refusal(*ssgrdServiceProviders_->gridModel(), QStringLiteral("SupplierID"));
        if (!SaveIMTESuppliers(*ssgrdServiceProviders_->gridModel())) {
            // The reload after a refusal must also drop the flags as read and refill both supplier
            // views, since all of them derive from the provider rows.
            ShowRefusedConfigGrid(*providersEditor_, refusal, [this] {
                GetIMTESuppliersList(*ssgrdServiceProviders_, false, false, false, QString());
                providerFlagsRead_.clear();
                fillSupplierList();
                fillPreferred();
            });
            return false;
        }
        LoadConfigIMTEGrids();
        return true;
    }
    case kServiceTypesTab: {
        servicesEditor_->removeNewRow();
        const GridSaveRefusal refusal(*ssgrdIMTEServiceTypes_->gridModel(), QStringLiteral("ServiceID"));
        const auto reload = [this] { GetIMTEServiceTypes(*ssgrdIMTEServiceTypes_, false, false, QString()); };
        if (!SaveIMTEServiceTypes(*ssgrdIMTEServiceTypes_->gridModel())) {
            ShowRefusedConfigGrid(*servicesEditor_, refusal, reload);
            return false;
        }
        reload();
        servicesEditor_->refreshNewRow();
        return true;
    }
    // The preferred tab has nothing to save here, as its changes were written when made, so it
    // counts as done.
    default: return true;
    }
}

// Open cells are committed first: that can run typeCellChanged and set gbPromptUser1, which is
// read right after. The question is asked once, before any tab is written, and only if the item
// types tab has changes.
void frmZAVConfigIMTE::cmdSave_Click()
{
    for (ConfigGridEditor* editor : {typesEditor_, providersEditor_, servicesEditor_})
        editor->endEdit();
    bool recalculate = false;
    if (gbPromptUser1 && state_->isChanged(kItemTypesTab))
        recalculate = ui::msgBox(QStringLiteral("You changed the recommended service interval for one or more Item Types.")
                                     + QStringLiteral(" Do you wish to re-calculate the next service dates for all associated items?")
                                     + QStringLiteral("\r\n\r\n")
                                     + QStringLiteral("(Note: Any Items with a customised service interval will not be updated. "
                                                      "These must be update manually by editing the Item.)"),
                                 ui::Buttons::YesNo, ui::Icon::Question,
                                 QStringLiteral("IMTE - Update Recommended Service Interval"))
                      == ui::Answer::Yes;
    // The answer lives on in recalculate, which the callback captures by value, so the flag can be
    // cleared before saving starts.
    gbPromptUser1 = false;
    state_->saveChangedTabs(kTabCount, [this, recalculate](int tab) { return saveTab(tab, recalculate); });
}

// Open cell edits are dropped before the reload so that they cannot end up in the fresh rows.
// Preferred providers and flags already written stay as stored; the reload just reads them again.
void frmZAVConfigIMTE::cmdCancel_Click()
{
    for (ConfigGridEditor* editor : {typesEditor_, providersEditor_, servicesEditor_, preferredEditor_})
        editor->cancelEdit();
    LoadConfigIMTEGrids();
}

void frmZAVConfigIMTE::cmdHelp_Click()
{
    // In tab order, not number order: the preferred providers page, third, has 980. The clamp also
    // covers the -1 that a tab widget gives when no page is current.
    const int contexts[] = {970, 990, 980, 1000};
    ShowHelpContext(contexts[std::clamp(sstabConfigIMTE_->currentIndex(), 0, 3)]);
}

}  // namespace zav
