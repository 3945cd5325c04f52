/*
 * Builds and runs the compliance panel: a certificate form on top and the requirement matrix
 * below. Loading fills the grid, then the document list of the current requirement, then the
 * variants of the chosen document, and copies the choices back into hidden cells of the row. Key
 * presses mark a row as changed, and leaving the row, the edit or the grid saves it through one
 * routine that reloads the grid afterwards. While loading_ is set, row and date signals are
 * ignored, so code that reloads must refill the drop-downs itself. glResponseRequirementID_
 * remembers whose documents are listed.
 */
#include "compliance/CompliancePanel.h"

#include "compliance/Certificates.h"
#include "compliance/CertificatePictures.h"
#include "compliance/ComplianceData.h"
#include "compliance/ComplianceExport.h"
#include "compliance/ComplianceGrid.h"
#include "compliance/frmZAVConfigISO.h"
#include "compliance/frmZAVPopupCompliance.h"
#include "core/ConfigStores.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/ModuleNumbers.h"
#include "lists/ConfigGridEditor.h"
#include "lists/DocumentAccess.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WidgetHelpers.h"
#include "shell/ShellGlobals.h"
#include "shell/frmZAV.h"
#include "vault/VaultCompliance.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zav {

namespace {

// The view is found again by this object name, so it must be set before find() is used.
const QString kViewName = QStringLiteral("CompliancePanel");
// Used both to restore the grid's layout and to announce it in storedLayouts; the two must agree.
const QString kLayoutName = QStringLiteral("ComplianceGrid");
const QString kUserTip = QStringLiteral("Edit the requirement or right click for pop-up menu ");
const QString kAdministratorTip = QStringLiteral("Right click to add or remove Controlling Documents ");

QLabel* label(const char* name, const QString& text, QWidget& parent)
{
    auto* l = new QLabel(text, &parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Style sets named after the columns they colour.
QString columnStyle(const QString& column)
{
    return QStringLiteral("Column") + column;
}

}  // namespace

// The view is a child of the content widget, so Qt deletes it together with the panel. The
// constructor builds controls and connections; data arrives with InitISOCompliancePanel.
CompliancePanelView::CompliancePanelView(frmZAV& dashboard, QWidget& content) : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kViewName);
    auto* column = new QVBoxLayout(&content);
    column->setContentsMargins(0, 0, 0, 0);

    // The certificate of the chosen location and system.
    auto* top = new QGridLayout;
    column->addLayout(top);
    sscboZAVSystem_ = new ui::DataCombo(QStringLiteral("sscboZAVSystem"), &content);
    sscboZAVSystem_->setColumns({ui::GridColumn{QStringLiteral("SystemID"), QString(), 0, true},
                                 ui::GridColumn{QStringLiteral("SystemNumber"), QStringLiteral("Number"), 800},
                                 ui::GridColumn{QStringLiteral("SystemName"), QStringLiteral("Name"), 3000}},
                                QStringLiteral("SystemName"));
    sscboLocation_ = new ui::DataCombo(QStringLiteral("sscboLocation"), &content);
    sscboLocation_->setColumns({ui::GridColumn{QStringLiteral("LocationID"), QString(), 0, true},
                                ui::GridColumn{QStringLiteral("Location"), QStringLiteral("Location"), 3000},
                                ui::GridColumn{QStringLiteral("Active"), QString(), 0, true}},
                               QStringLiteral("Location"));
    for (ui::DataCombo* combo : {sscboZAVSystem_, sscboLocation_})
        combo->setMinimumWidth(ui::twipsToPixels(3000, content.logicalDpiX()));
    txtISOStandardScope_ = new QPlainTextEdit(&content);
    txtISOStandardScope_->setObjectName(QStringLiteral("txtISOStandardScope"));
    txtISOStandardScope_->setFixedHeight(ui::twipsToPixels(900, content.logicalDpiY()));
    // Tab moves on to the next control instead of being typed; the event filter lets code 9
    // through for this.
    txtISOStandardScope_->setTabChangesFocus(true);
    dtpISOCertificateExpiry_ = new ui::DatePicker(QStringLiteral("dtpISOCertificateExpiry"), &content);
    cmdSaveISOScope_ = new QPushButton(QStringLiteral("&Save"), &content);
    cmdSaveISOScope_->setObjectName(QStringLiteral("cmdSaveISOScope"));
    cmdSaveISOScope_->setToolTip(QStringLiteral("Save the Scope of Certification and its expiry"));
    cmdSaveISOScope_->setAutoDefault(false);
    top->addWidget(label("lblZAVSystem", QStringLiteral("ZAV System:"), content), 0, 0);
    top->addWidget(sscboZAVSystem_, 0, 1);
    top->addWidget(label("lblLocation", QStringLiteral("Office Location:"), content), 1, 0);
    top->addWidget(sscboLocation_, 1, 1);
    top->addWidget(label("lblISOStandardScope", QStringLiteral("Scope of Certification"), content), 0, 2);
    top->addWidget(txtISOStandardScope_, 1, 2, 2, 1);
    auto* expiryRow = new QHBoxLayout;
    expiryRow->addWidget(label("lblISOCertificateExpiry", QStringLiteral("Expires On:"), content));
    expiryRow->addWidget(dtpISOCertificateExpiry_);
    expiryRow->addStretch(1);
    expiryRow->addWidget(cmdSaveISOScope_);
    top->addLayout(expiryRow, 3, 2);
    top->setColumnStretch(2, 1);

    // The matrix.
    auto* matrixRow = new QHBoxLayout;
    matrixRow->addWidget(label("lblComplianceMatrix", QStringLiteral("ISO Compliance Matrix"), content));
    auto* caption = label("ssgrdComplianceMatrixCaption", QStringLiteral("Compliance Matrix"), content);
    caption->setAlignment(Qt::AlignCenter);
    matrixRow->addWidget(caption, 1);
    column->addLayout(matrixRow);
    ssgrdComplianceMatrix_ = new ui::DataGrid(QStringLiteral("ssgrdComplianceMatrix"), &content);
    ssgrdComplianceMatrix_->setColumns(ComplianceMatrixColumns());
    ssgrdComplianceMatrix_->setWordWrap(true);
    ssgrdComplianceMatrix_->setToolTip(kUserTip);
    ssgrdComplianceMatrix_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click opens the document; typing or a second click edits.
    ssgrdComplianceMatrix_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::AnyKeyPressed);
    column->addWidget(ssgrdComplianceMatrix_, 1);

    ui::GridModel& model = *ssgrdComplianceMatrix_->gridModel();
    // Style sets are registered once per coloured column; the styler below then returns just the
    // name of the set.
    for (const ui::GridColumn& c : ComplianceMatrixColumns()) {
        const QColor colour = ComplianceColumnColour(c.name);
        if (colour.isValid())
            model.setStyleSet(columnStyle(c.name), colour);
    }
    model.setCellStyler([](const ui::GridModel& m, int, int c) {
        const QString name = m.columnName(c);
        return ComplianceColumnColour(name).isValid() ? columnStyle(name) : QString();
    });

    ssddControllingDoc_ = new ui::DataDropDown(QStringLiteral("ssddControllingDoc"), this);
    ssddControllingDoc_->setColumns(ControllingDocColumns());
    ssddControllingDoc_->setDataColumn(QStringLiteral("DocCode"));
    ssddControllingDoc_->setDisplayColumn(QStringLiteral("DocCode"));
    ssddDocumentVariants0_ = new ui::DataDropDown(QStringLiteral("ssddDocumentVariants0"), this);
    ssddDocumentVariants0_->setColumns(DocumentVariantColumns());
    ssddDocumentVariants0_->setDataColumn(QStringLiteral("Level"));
    ssddDocumentVariants0_->setDisplayColumn(QStringLiteral("Level"));
    ssgrdComplianceMatrix_->setColumnDropDown(QStringLiteral("Number"), ssddControllingDoc_);
    ssgrdComplianceMatrix_->setColumnDropDown(QStringLiteral("VariantLevel"), ssddDocumentVariants0_);

    newRow_ = new ConfigGridEditor(ssgrdComplianceMatrix_, this);

    // QComboBox sends activated when the user picks an entry, not when code sets one, so filling
    // the combos does not write the settings back.
    connect(sscboLocation_, &QComboBox::activated, this, [this] { sscboLocation_CloseUp(); });
    connect(sscboZAVSystem_, &QComboBox::activated, this, [this] { sscboZAVSystem_CloseUp(); });
    connect(cmdSaveISOScope_, &QPushButton::clicked, this, [this] { cmdSaveISOScope_Click(); });
    // Setting the date from code also raises this signal, so loading_ keeps Save disabled while a
    // certificate is shown. A date alone, without a scope text, does not enable Save.
    connect(dtpISOCertificateExpiry_, &ui::DatePicker::dateChanged, this, [this] {
        if (!loading_ && !txtISOStandardScope_->toPlainText().trimmed().isEmpty())
            cmdSaveISOScope_->setEnabled(true);
    });
    txtISOStandardScope_->installEventFilter(this);
    connect(ssddControllingDoc_, &ui::DataDropDown::rowChosen, this, [this] { ApplyControllingDocument(); });
    connect(ssddDocumentVariants0_, &ui::DataDropDown::rowChosen, this, [this] { CopyDocumentVariantToRow(); });
    connect(ssgrdComplianceMatrix_, &ui::DataGrid::currentRowChanged, this,
            [this](int row, int previous) { rowChange(row, previous); });
    connect(newRow_, &ConfigGridEditor::cellChanged, this, [this](int row, int c) { cellCommitted(row, c); });
    connect(ssgrdComplianceMatrix_, &ui::DataGrid::rowDoubleClicked, this, [this] { ssgrdComplianceMatrix_DblClick(); });
    connect(qApp, &QApplication::focusChanged, this, &CompliancePanelView::focusChanged);
    ssgrdComplianceMatrix_->viewport()->installEventFilter(this);
    // Cell editors come and go with each edit, so their keys are caught at application level and
    // belongsToGrid picks out the ones that matter.
    qApp->installEventFilter(this);
}

CompliancePanelView::~CompliancePanelView()
{
    // The application object may already be gone when the view is destroyed at shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

CompliancePanelView* CompliancePanelView::find(const frmZAV& dashboard)
{
    return dashboard.findChild<CompliancePanelView*>(kViewName);
}

bool CompliancePanelView::isAdministrator() const
{
    return gCurrentUser.ZAVAccessLevel == kLevelAdministrator;
}

// Counts stored and typed requirements without the empty last line: 11 grid rows with that line
// shown give 10. Code that acts on the current row compares with this number, not with rowCount().
int CompliancePanelView::requirementRows() const
{
    const int rows = ssgrdComplianceMatrix_->rowCount();
    return rows > 0 && newRow_->isNewRowLine(rows - 1) ? rows - 1 : rows;
}

QString CompliancePanelView::currentCell(const char* column) const
{
    return ssgrdComplianceMatrix_->cell(ssgrdComplianceMatrix_->currentRow(), QLatin1String(column));
}

int CompliancePanelView::currentInt(const char* column) const
{
    // An empty or non-numeric cell gives 0, which the callers treat as no requirement or no
    // document.
    return currentCell(column).toInt();
}

void CompliancePanelView::InitISOCompliancePanel()
{
    ui::DataGrid& grid = *ssgrdComplianceMatrix_;
    grid.verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(650, grid.logicalDpiY()));
    gbComplianceRowChanged_ = false;
    glDeletedRequirementID_ = 0;

    // The combos come first, because showCertificate reads the chosen office and system from them.
    fillCombos(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("ISOLocation")),
               GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("ISOSystem")));
    showCertificate();

    const bool administrator = isAdministrator();
    grid.setAllowUpdate(true);
    // Updating is allowed for the whole grid so that everyone can use the two drop-down columns;
    // the locks on these columns keep other users from editing the requirement itself.
    for (const QString& name : ComplianceEditableColumns())
        grid.setColumnLocked(name, !administrator);
    newRow_->setAllowAddNew(administrator);
    reloadMatrix(0);
    // The reload ran with loading_ set, so rowChange did not fill the document list for the row it
    // selected.
    if (requirementRows() > 0)
        refillControllingDocs(currentInt("CatalogueID"), currentInt("VariantLevel"));
    // With this noted, rowChange does not read the same documents again while the user stays on
    // the requirement.
    glResponseRequirementID_ = requirementRows() > 0 ? currentInt("RequirementID") : 0;

    // A wider screen gives its room to the requirement (1/5) and its
    // implementation (4/5) until the user keeps a layout of his own. The
    // design widths are wider than the panel leaves the grid, so the columns
    // are then fitted into it: the clause columns stay in sight.
    QStringList order;
    for (const ui::GridColumn& c : ComplianceMatrixColumns())
        order << c.name;
    if (RestoreGridLayoutOrWiden(grid, kLayoutName, order, gDashboardWidthDelta,
                                 {{QStringLiteral("RequirementTitle"), 1.0 / 5}, {QStringLiteral("HowImplemented"), 4.0 / 5}})
            .isEmpty())
        FitColumnsToGridWidth(grid);

    // Read-only rather than disabled, so other users can still select and copy the scope.
    txtISOStandardScope_->setReadOnly(!administrator);
    cmdSaveISOScope_->setVisible(administrator);
    cmdSaveISOScope_->setEnabled(false);
    dtpISOCertificateExpiry_->setEnabled(administrator);
    grid.setToolTip(administrator ? kAdministratorTip : kUserTip);
}

void CompliancePanelView::fillCombos(const QString& locationName, const QString& systemName)
{
    // loading_ is a plain flag, not a counter: a routine that sets it must not run inside another
    // one that does, or the inner reset would end the outer protection early.
    loading_ = true;
    GetLocations(*sscboLocation_, 0, locationName, false, false, true);
    GetCertifiedSystems(*sscboZAVSystem_, 0, systemName, false, true, false, false, false);
    loading_ = false;
}

void CompliancePanelView::showCertificate()
{
    loading_ = true;
    const int office = ui::chosenId(sscboLocation_);
    const int system = ui::chosenId(sscboZAVSystem_);
    // The stored row is kept along with the values shown, and the save gets it back to compare
    // with. It has to be read anew whenever the office or the system changes.
    certificateAsRead_ = ReadISOCertificateRow(office, system);
    const ISOCertificate certificate = GetISOCertificate(office, system);
    txtISOStandardScope_->setPlainText(certificate.scope);
    dtpISOCertificateExpiry_->setDate(certificate.expiry);
    loading_ = false;
}

// Puts the location back to the one in the CreateLocation setting, while the system and the
// current requirement stay chosen. A row changed but not saved is dropped.
void CompliancePanelView::refreshAll()
{
    gbComplianceRowChanged_ = false;
    fillCombos(GetRegSetting(QStringLiteral("CreateLocation")), sscboZAVSystem_->text());
    showCertificate();
    cmdSaveISOScope_->setEnabled(false);
    reloadMatrix(requirementRows() > 0 ? currentInt("RequirementID") : 0);
    if (requirementRows() > 0)
        refillControllingDocs(currentInt("CatalogueID"), currentInt("VariantLevel"));
}

void CompliancePanelView::sscboLocation_CloseUp()
{
    // The scope on screen is about to be replaced by that of the chosen office, so there is
    // nothing left to save.
    cmdSaveISOScope_->setEnabled(false);
    showCertificate();
    // InitISOCompliancePanel reads this value back the next time the panel is built.
    SaveConfigValue(QStringLiteral("HKLU"), sscboLocation_->text(), QStringLiteral("ISOLocation"));
}

void CompliancePanelView::sscboZAVSystem_CloseUp()
{
    cmdSaveISOScope_->setEnabled(false);
    showCertificate();
    SaveConfigValue(QStringLiteral("HKLU"), sscboZAVSystem_->text(), QStringLiteral("ISOSystem"));
}

void CompliancePanelView::cmdSaveISOScope_Click()
{
    // Disabled before the question, so the button stays off whatever the answer; the next edit
    // enables it again.
    cmdSaveISOScope_->setEnabled(false);
    if (ui::msgBox(QStringLiteral("Save ISO Certificate changes?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("ZAV - ISO Certificate")) == ui::Answer::Yes)
        SaveISOCertificate(ui::chosenId(sscboLocation_), ui::chosenId(sscboZAVSystem_),
                           txtISOStandardScope_->toPlainText(), dtpISOCertificateExpiry_->date(), certificateAsRead_);
    // Runs after Yes and No alike: a No brings the stored text back, and a Yes fetches the row as
    // it now stands for the next save.
    showCertificate();
}

// Rebuilds the grid and selects the given requirement, or the first row when it is not found.
// Callers still have to refill the controlling documents.
void CompliancePanelView::reloadMatrix(int requirementID)
{
    ui::DataGrid& grid = *ssgrdComplianceMatrix_;
    loading_ = true;
    // Read before the grid is filled: a change stored between the two reads then shows up as a
    // difference when the row is saved, instead of being overwritten.
    rowsAsRead_ = ReadISORequirementRows();
    const int row = GetISOComplianceMatrix(*grid.gridModel(), requirementID);
    // The empty last line belongs to the editor, not to the data, so it is brought up to date
    // after the refill.
    newRow_->refreshNewRow();
    grid.clearSelection();
    // An empty matrix returns -1 and leaves nothing to select.
    if (row >= 0) {
        grid.setCurrentRow(row);
        grid.addSelectedRow(row);
        ScrollGridToRow(grid, row);
    }
    loading_ = false;
}

// Works on the grid's current row. Zeros for document and variant match no entry, so the first
// document of the list becomes current.
void CompliancePanelView::refillControllingDocs(int catalogueID, int variantLevel)
{
    const int requirement = currentInt("RequirementID");
    if (gUseNRVDocInfo)
        GetVaultISOComplianceResponse(*ssddControllingDoc_, requirement, catalogueID, variantLevel);
    else
        GetISOComplianceResponse(*ssddControllingDoc_, requirement, catalogueID, variantLevel);
    ApplyControllingDocument();
}

// Carries the document chosen in the list into the current row, then fills the variants of that
// document and carries the current variant over too. It serves both a choice by the user and a
// refill by code.
void CompliancePanelView::ApplyControllingDocument()
{
    if (ssddControllingDoc_->rowCount() == 0) {
        ssddDocumentVariants0_->removeAll();
        ssddDocumentVariants0_->setCurrentRow(-1);
        return;
    }
    // This has to come first: the category and the document id used for the variants are read back
    // from the row it fills.
    CopyControllingDocumentToRow();
    const int typeID = currentInt("CategoryID");
    const int catalogueID = currentInt("CatalogueID");
    if (gUseNRVDocInfo) {
        GetVaultDocumentVariants(*ssddDocumentVariants0_, typeID, catalogueID);
    } else if (const DocumentAccess* access = FindDocumentAccess(); access && access->fillApprovedVariants) {
        access->fillApprovedVariants(*ssddDocumentVariants0_, typeID, catalogueID);
    } else {
        ssddDocumentVariants0_->removeAll();
        ssddDocumentVariants0_->setCurrentRow(-1);
    }
    CopyDocumentVariantToRow();
}

void CompliancePanelView::CopyControllingDocumentToRow()
{
    ui::DataGrid& grid = *ssgrdComplianceMatrix_;
    const int row = grid.currentRow();
    // The empty last line is not a requirement and gets no document.
    if (row < 0 || row >= requirementRows())
        return;
    const ui::DataDropDown& docs = *ssddControllingDoc_;
    const int from = docs.currentRow();
    // No document chosen: ids become "0" and texts empty, so that the details of an earlier
    // document do not linger in hidden cells.
    if (from < 0) {
        for (const char* c : {"CatalogueID", "CategoryID", "FolderNo"})
            grid.setCell(row, QLatin1String(c), QStringLiteral("0"));
        for (const char* c : {"Number", "Title", "FileNameExt", "FileType", "FileRepository", "ExternalPath", "CatalogueName"})
            grid.setCell(row, QLatin1String(c), QString());
        return;
    }
    const QString catalogueID = docs.cellText(from, QStringLiteral("CatalogueID"));
    grid.setCell(row, QStringLiteral("CatalogueID"), catalogueID);
    grid.setCell(row, QStringLiteral("CategoryID"), docs.cellText(from, QStringLiteral("CategoryID")));
    grid.setCell(row, QStringLiteral("Number"), docs.cellText(from, QStringLiteral("DocCode")));
    grid.setCell(row, QStringLiteral("Title"), docs.cellText(from, QStringLiteral("DocTitle")));
    grid.setCell(row, QStringLiteral("FileRepository"), docs.cellText(from, QStringLiteral("FileRepository")));
    grid.setCell(row, QStringLiteral("FolderNo"), docs.cellText(from, QStringLiteral("FolderNo")));
    // The file columns missing here are filled from the variant in CopyDocumentVariantToRow, since
    // the file belongs to the variant.
    const DocumentAccess* access = FindDocumentAccess();
    grid.setCell(row, QStringLiteral("CatalogueName"),
                 access && access->catalogueFileName ? access->catalogueFileName(catalogueID.toInt()) : QString());
}

void CompliancePanelView::CopyDocumentVariantToRow()
{
    ui::DataGrid& grid = *ssgrdComplianceMatrix_;
    const int row = grid.currentRow();
    if (row < 0 || row >= requirementRows())
        return;
    const ui::DataDropDown& variants = *ssddDocumentVariants0_;
    const int from = variants.currentRow();
    if (from < 0) {
        for (const char* c : {"VariantLevel", "FileNameExt", "FileType", "ExternalPath"})
            grid.setCell(row, QLatin1String(c), QString());
        return;
    }
    // The list calls this column Level, the grid VariantLevel; the three file columns below share
    // their names.
    grid.setCell(row, QStringLiteral("VariantLevel"), variants.cellText(from, QStringLiteral("Level")));
    for (const char* c : {"FileNameExt", "FileType", "ExternalPath"})
        grid.setCell(row, QLatin1String(c), variants.cellText(from, QLatin1String(c)));
}

void CompliancePanelView::rowChange(int row, int previous)
{
    // Rows selected by a reload are not moves of the user.
    if (loading_)
        return;
    // Leaving a changed row commits it.
    if (gbComplianceRowChanged_ && previous >= 0 && previous < ssgrdComplianceMatrix_->rowCount()
        && previous != row) {
        // Saving reloads the grid and refills the lists, so the row number given here no longer
        // counts. After a successful save the saved requirement is current again, not the row the
        // user clicked.
        saveRow(previous);
        return;
    }
    if (row < 0 || row >= requirementRows())
        return;
    const int requirement = currentInt("RequirementID");
    // Coming back to the requirement whose documents are already listed costs no further read.
    if (requirement == glResponseRequirementID_)
        return;
    refillControllingDocs(currentInt("CatalogueID"), currentInt("VariantLevel"));
    glResponseRequirementID_ = requirement;
}

void CompliancePanelView::cellCommitted(int row, int column)
{
    ui::DataGrid& grid = *ssgrdComplianceMatrix_;
    // A row typed into the empty last line is a new requirement.
    if (grid.cell(row, QStringLiteral("RequirementID")).trimmed().isEmpty())
        grid.setCell(row, QStringLiteral("RequirementID"), QStringLiteral("0"));
    const QString name = grid.columnName(column);
    // Choosing a document or a variant changes what the row shows, not what is stored.
    if (name == QLatin1String("Number") || name == QLatin1String("VariantLevel"))
        return;
    // An edit ended without moving on to another cell of the row commits
    // the row; the save reloads the grid, so it waits for the edit's end.
    QTimer::singleShot(0, this, [this] {
        ui::DataGrid& g = *ssgrdComplianceMatrix_;
        // An editor still open on the current cell means the user went on to another cell of the
        // row, so the save waits. The flag is tested because another path may have saved the row
        // already.
        if (gbComplianceRowChanged_ && g.indexWidget(g.currentIndex()) == nullptr)
            SaveComplianceMatrixRow();
    });
}

void CompliancePanelView::SaveComplianceMatrixRow()
{
    saveRow(ssgrdComplianceMatrix_->currentRow());
}

// The path of every save: stores one row, then reloads the grid so that it shows what the database
// holds, with fresh rows to compare the next save against.
void CompliancePanelView::saveRow(int row)
{
    // Cleared first: a message box during the save takes the focus from the grid, and focusChanged
    // would otherwise start a second save of the same row.
    gbComplianceRowChanged_ = false;
    ui::DataGrid& grid = *ssgrdComplianceMatrix_;
    // Only a row the grid holds is stored.
    if (row < 0 || row >= grid.rowCount())
        return;
    // The sort index is the distance from the first visible row: row 12 with row 10 at the top
    // gives 2. Both max calls keep it from going negative, for a row scrolled out above as well as
    // for a grid that reports no visible row.
    const RequirementInput input =
        RequirementInputOf(*grid.gridModel(), row, std::max(0, row - std::max(0, grid.firstVisibleRow())));
    const int given = input.requirementID.toInt();
    // A new requirement has no stored rows to compare with and gets this empty set. A stored one
    // passes its entry by reference, as the save puts the written rows into it.
    RequirementRowsAsRead added;
    const int id = SaveISORequirement(input, given > 0 ? rowsAsRead_[given] : added);
    if (id <= 0) {
        // A stored requirement shows what is stored; a new one keeps its typing.
        if (input.requirementID.toInt() > 0)
            reloadMatrix(input.requirementID.toInt());
        else
            return;
    } else {
        reloadMatrix(id);
    }
    if (requirementRows() > 0) {
        // The reload kept rowChange silent, so the documents of the selected row are fetched here,
        // and the requirement is noted as the one listed.
        refillControllingDocs(currentInt("CatalogueID"), currentInt("VariantLevel"));
        glResponseRequirementID_ = currentInt("RequirementID");
    }
}

// Throws away the typing: the flag goes first so that nothing is saved, then the open editor, then
// the grid is read again. From the empty last line the selection goes to the first row.
void CompliancePanelView::escape()
{
    gbComplianceRowChanged_ = false;
    newRow_->cancelEdit();
    const int row = ssgrdComplianceMatrix_->currentRow();
    reloadMatrix(row >= 0 && row < requirementRows() ? currentInt("RequirementID") : 0);
    if (requirementRows() > 0) {
        refillControllingDocs(currentInt("CatalogueID"), currentInt("VariantLevel"));
        glResponseRequirementID_ = currentInt("RequirementID");
    }
}

void CompliancePanelView::deleteCurrentRow()
{
    ui::DataGrid& grid = *ssgrdComplianceMatrix_;
    const int row = grid.currentRow();
    if (!isAdministrator() || row < 0 || row >= requirementRows())
        return;
    if (ui::msgBox(QStringLiteral("You have selected 1 row to delete. Choose Yes to delete the row or No to exit."),
                   ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Delete Rows")) != ui::Answer::Yes)
        return;
    // The id is taken before the row disappears from the grid; afterwards the same row number
    // would belong to the next requirement.
    glDeletedRequirementID_ = grid.cell(row, QStringLiteral("RequirementID")).toInt();
    // Removing the row moves the current one, and a flag still set would make rowChange save a
    // row.
    gbComplianceRowChanged_ = false;
    grid.gridModel()->removeItem(row);
    const int deleted = std::exchange(glDeletedRequirementID_, 0);
    // A row not stored yet has id 0 and simply vanishes. For a stored one value() hands over the
    // rows as read, or an empty set when there are none.
    if (deleted > 0 && !DeleteISORequirement(deleted, rowsAsRead_.value(deleted))) {
        // Still stored: it shows again.
        reloadMatrix(deleted);
        if (requirementRows() > 0)
            refillControllingDocs(currentInt("CatalogueID"), currentInt("VariantLevel"));
    }
}

void CompliancePanelView::ssgrdComplianceMatrix_DblClick()
{
    // Double-clicks open documents of the own register, not those of the vault.
    if (gUseNRVDocInfo)
        return;
    if (const DocumentAccess* access = FindDocumentAccess(); access && access->openLatestApproved)
        access->openLatestApproved(currentInt("CatalogueID"), &dashboard_);
}

void CompliancePanelView::ssgrdComplianceMatrix_ContextMenu(const QPoint& globalPos)
{
    // The menu is a shared instance, so the state of its items is set anew for each call and put
    // back after it closes.
    ui::PopupMenuForm& menu = frmZAVPopupCompliance::instance();
    QAction* update = menu.mnushortcut(frmZAVPopupCompliance::kUpdateResponse);
    QAction* exportMatrix = menu.mnushortcut(frmZAVPopupCompliance::kExportMatrix);
    const bool rows = requirementRows() > 0;
    const int row = ssgrdComplianceMatrix_->currentRow();
    // A row not saved yet has nothing to link.
    update->setEnabled(rows && isAdministrator() && row >= 0 && row < requirementRows() && currentInt("RequirementID") > 0);
    exportMatrix->setEnabled(rows);
    // The choice comes back as the number of the item in text form, hence the comparisons with
    // QString::number.
    const QString chosen = menu.popUp(globalPos);
    menu.restoreItems();
    if (chosen == QString::number(frmZAVPopupCompliance::kExportMatrix)) {
        ignoringErrors([this] { ExportComplianceMatrix(*ssgrdComplianceMatrix_->gridModel(), requirementRows()); });
    } else if (chosen == QString::number(frmZAVPopupCompliance::kUpdateResponse)) {
        ignoringErrors([this] {
            ShowConfigISO(&dashboard_, currentInt("RequirementID"), currentCell("RequirementTitle"));
        });
        // The refill has its own wrapper, apart from the dialog's, so an error in the dialog does
        // not skip it. The links may have changed, and so the own register's list starts again at
        // its first document.
        ignoringErrors([this] {
            if (gUseNRVDocInfo)
                refillControllingDocs(currentInt("CatalogueID"), currentInt("VariantLevel"));
            else
                refillControllingDocs(0, 0);
        });
        // Shown once in the life of the view, after the first visit to the link dialog.
        if (!gbControllingDocNoteShown_) {
            ui::msgBox(QStringLiteral("Note, only Documents with an APPROVED or CERT FINAL work status will appear in "
                                      "the Controlling Documents list against the ISO Requirement."),
                       ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - ISO Controlling Documents"));
            gbControllingDocNoteShown_ = true;
        }
    }
    menu.setTag(QString());
}

bool CompliancePanelView::belongsToGrid(const QObject* object) const
{
    // Focus changes can report a null widget, for example when the application loses focus, and
    // the application filter also sees objects that are not widgets; the cast below relies on this
    // test.
    if (!object || !object->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(object);
    // Open cell editors are children of the viewport, so keys typed into them count as the grid's.
    return widget == ssgrdComplianceMatrix_ || ssgrdComplianceMatrix_->viewport()->isAncestorOf(widget);
}

void CompliancePanelView::focusChanged(QWidget* old, QWidget* now)
{
    // Moving between the grid and its own cell editor is not leaving it.
    if (belongsToGrid(old) && !belongsToGrid(now) && gbComplianceRowChanged_) {
        newRow_->endEdit();
        // Ending the edit may already have led to a save, which clears the flag; testing it again
        // avoids a second one.
        if (gbComplianceRowChanged_)
            SaveComplianceMatrixRow();
    }
}

// Returns true when the key is used up here; false lets it go on to the grid or the open editor.
bool CompliancePanelView::keyPress(QKeyEvent& key)
{
    const int code = KeyAsciiOf(key);
    if (code == 27) {
        escape();
        return true;
    }
    // While an editor is open, Delete removes characters in the text; without one it deletes the
    // requirement.
    if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier
        && ssgrdComplianceMatrix_->indexWidget(ssgrdComplianceMatrix_->currentIndex()) == nullptr) {
        deleteCurrentRow();
        return true;
    }
    // Moving, ending an edit and selecting the cell's text type nothing.
    if (code < 0 || code == 9 || code == 13 || code == 1)
        return false;
    // Code 24 is Ctrl+X, which changes the text like typing does. The row is marked before the key
    // reaches the editor, so leaving the row at once still saves it.
    if (code == 24 || ListKeyAllowed(code)) {
        gbComplianceRowChanged_ = true;
        return false;
    }
    QApplication::beep();
    return true;
}

// Gets events from the whole application, so each branch first checks which object they are meant
// for; the rest is passed on untouched.
bool CompliancePanelView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == txtISOStandardScope_) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = KeyAsciiOf(*key);
        // Keys without a character, and Tab, do not change the scope.
        if (code < 0 || code == 9)
            return false;
        // The first key that can change the text enables Save; in a read-only field this branch is
        // skipped.
        if (!txtISOStandardScope_->isReadOnly() && (code == 24 || ListKeyAllowed(code))) {
            cmdSaveISOScope_->setEnabled(true);
            return false;
        }
        // Selecting everything (1) works for all users, and copying (3) also where the field is
        // read-only. Keys that get past this beep and are swallowed.
        if (code == 1 || (code == 3 && txtISOStandardScope_->isReadOnly()))
            return false;
        QApplication::beep();
        return true;
    }
    if (event->type() == QEvent::KeyPress && belongsToGrid(watched))
        return keyPress(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonRelease && watched == ssgrdComplianceMatrix_->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex index = ssgrdComplianceMatrix_->indexAt(mouse->position().toPoint());
            // The row under the pointer becomes current first, because the menu acts on the
            // current row. This goes through rowChange, so a changed row is saved before the menu
            // opens.
            if (index.isValid() && index.row() != ssgrdComplianceMatrix_->currentRow())
                ssgrdComplianceMatrix_->setCurrentRow(index.row());
            ssgrdComplianceMatrix_ContextMenu(mouse->globalPosition().toPoint());
            return true;
        }
        dashboard_.setSplitterDragging(false);
    }
    return QObject::eventFilter(watched, event);
}

// Bundles the callbacks the dashboard runs. They keep no pointer to the view: refreshing looks it
// up by name and does nothing when the panel has not been built.
DashboardPanel CompliancePanel()
{
    DashboardPanel panel;
    panel.setUpShell = [](frmZAV& dashboard) { SetUpCertificatePictures(dashboard); };
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        // No delete is needed, as the content widget owns the view.
        auto* view = new CompliancePanelView(dashboard, content);
        view->InitISOCompliancePanel();
    };
    panel.refreshAll = [](frmZAV& dashboard) {
        if (CompliancePanelView* view = CompliancePanelView::find(dashboard))
            view->refreshAll();
    };
    panel.storedLayouts = {{QStringLiteral("ssgrdComplianceMatrix"), kLayoutName}};
    return panel;
}

}  // namespace zav
