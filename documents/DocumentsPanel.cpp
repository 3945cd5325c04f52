/*
 * Runs the documents register inside the dashboard: one grid of documents, two drop-downs that
 * swap the variant and version shown in a row, a search box, a filter, sorting and row tags. Rows
 * come from the vault when gUseNRVDocInfo is set, else from the program's own register. What is
 * listed depends on the shared gDocumentFilter and gDocSortName, so handlers change those first
 * and then ask for a fill. Fills meet in FillDocumentList, where loading_ keeps them from nesting
 * and pending_ holds one request that arrives meanwhile. InstallDocumentsPanel registers the
 * hooks; the init hook builds the view and then calls InitDocInfoPanel for the first load.
 */
#include "documents/DocumentsPanel.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/ErrorBox.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/RegisterPanel.h"
#include "documents/DocumentCheckIn.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentFilterInputs.h"
#include "documents/DocumentQuery.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentsGrid.h"
#include "documents/DocumentsShared.h"
#include "documents/OfficeDocuments.h"
#include "documents/VariantLists.h"
#include "documents/frmZAVFilterDocInfo.h"
#include "documents/frmZAVPopupDocInfo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shell/frmZAV.h"
#include "vault/VaultDocumentGrid.h"
#include "vault/VaultVariants.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav {

namespace {

using docshared::kModule;

// Set as the object name in the constructor and searched for by find(), so both must use this one
// constant.
const QString kViewName = QStringLiteral("DocumentsPanel");

ui::GridColumn column(const char* name, int width = 1440)
{
    return ui::GridColumn{QLatin1String(name), QLatin1String(name), width, false};
}

// Columns of the variants drop-down; the names are also the keys by which cells such as "Level"
// are read later.
QList<ui::GridColumn> variantColumns()
{
    QList<ui::GridColumn> columns;
    for (const char* name : {"Level", "Note", "Author", "DateCreated", "Priority", "fEventID", "fThemeID", "Definition",
                             "Complete", "Budget", "Actual", "Forecast", "OfficeLoc", "FileNameExt", "FileType",
                             "ExternalPath"})
        columns << column(name);
    // Starts at 1 so that "Level" stays visible. The test is a substring search, so a new column
    // named "Date" would show too, because "DateCreated" contains it.
    for (int i = 1; i < columns.size(); ++i)
        columns[i].hidden = QLatin1String("Definition Author DateCreated").indexOf(columns[i].name) < 0;
    return columns;
}

// Columns of the versions drop-down, hidden by the same substring test. Here the loop takes in the
// first column as well, since "VersionID" is to be hidden and "Level" is in the list of visible
// names.
QList<ui::GridColumn> versionColumns()
{
    QList<ui::GridColumn> columns;
    for (const char* name : {"VersionID", "Level", "Note", "Created", "Issued", "FileNameExt", "FileType", "WorkStatus",
                             "ArchiveRef", "Transmittal", "Received", "ProviderID", "ApprovedBy", "SizeOnDisk",
                             "Linked", "ExternalPath", "FileRepository"})
        columns << column(name);
    for (ui::GridColumn& c : columns)
        c.hidden = QLatin1String("Level Created ApprovedBy SizeOnDisk").indexOf(c.name) < 0;
    return columns;
}

// The filter's criteria as the variant and version lists apply them.
VariantListArgs variantArgs(const DocumentFilter& f)
{
    VariantListArgs a;
    a.authorText = f.AuthorLike.trimmed();
    a.themeID = f.ThemeID;
    a.createdFrom = f.DateFrom;
    a.createdTo = f.DateTo;
    // Tabs become blanks before trimming, so a text made only of tabs and blanks ends up empty.
    a.officeText = QString(f.OfficeLike).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
    a.workStatusDigits = f.WorkStatusSet;
    // A minimum of 1 or less is passed on as 0, while 2 or more goes through as it is.
    a.minPriority = f.MinPriority > 1 ? f.MinPriority : 0;
    a.dateRange = true;
    return a;
}

// The filter's criteria as the vault's variant and version lists apply them:
// every archive state, no date range.
VaultDocumentCriteria vaultDropDownCriteria()
{
    VaultDocumentCriteria c = VaultCriteriaFromFilter(gDocumentFilter, gDocSortName);
    c.useDateRange = false;
    return c;
}

// The row of a drop-down holding the level, else its first row.
int rowOfLevel(const ui::DataDropDown& list, const QString& level)
{
    // An empty level skips the search. The result is -1 only for a list without rows, and callers
    // take that as nothing to copy.
    const int row = level.isEmpty() ? -1 : list.findValue(level);
    return row >= 0 ? row : (list.rowCount() > 0 ? 0 : -1);
}

}  // namespace

// A single set for the whole program, created on first use and handed out by reference, so what
// InstallDocumentsModule assigns here is what later callers run.
DocumentsPanelHooks& documentsPanelHooks()
{
    static DocumentsPanelHooks hooks;
    return hooks;
}

// Builds the controls and wires them, but loads nothing. The content widget is the parent, so Qt
// deletes the view together with it.
DocumentsPanelView::DocumentsPanelView(frmZAV& dashboard, QWidget& content) : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kViewName);
    RegisterPanelSetup setup;
    setup.description = &DocumentsGrid();
    setup.gridName = QStringLiteral("ssgrdDVXDocumentList");
    setup.gridCaption = QStringLiteral("Documented Information");
    setup.filterButtonName = QStringLiteral("cmdDIFilter");
    setup.searchBoxName = QStringLiteral("txtFilterDocumentsList");
    setup.searchImageName = QStringLiteral("imgFindDocument");
    setup.countLabelName = QStringLiteral("lblDocumentCount");
    setup.searchWidthTwips = 2900;
    setup.rowHeightTwips = 260;
    // Ignores the model and the arguments it is given: the view's own fill does the work and
    // chooses the row, which is then reported back, or -1 for an empty grid.
    setup.load = [this](ui::GridModel&, const QString&, int) {
        FillKeepingCurrent();
        return grid()->rowCount() > 0 ? grid()->currentRow() : -1;
    };
    // The outcome of the dialog is read from the dashboard's tag after waiting events have run; an
    // empty tag counts as no.
    setup.runFilter = [this] {
        ShowDocumentFilter(&dashboard_);
        QCoreApplication::processEvents();
        return !dashboard_.tag().isEmpty();
    };
    // The chosen types are emptied before the filter is set up again. The refresh hooks below make
    // the same InitFilter_DocInfo call without that step, so only this reset drops them.
    setup.resetFilter = [] {
        gDocumentFilter.TypeIDs.clear();
        InitFilter_DocInfo();
    };
    setup.reloadCurrent = [this] { FillKeepingCurrent(); };
    setup.headClick = [this](int c) { ssgrdDVXDocumentList_HeadClick(c); };
    setup.searchChanged = [this] { txtFilterDocumentsList_Change(); };
    setup.doubleClick = [this] { ssgrdDVXDocumentList_DblClick(); };
    setup.contextMenu = [this](const QPoint& at) { ssgrdDVXDocumentList_MouseUp(at); };
    setup.rowChange = [this] { ssgrdDVXDocumentList_RowColChange(); };
    setup.setStatus = [this](const QString& text) { dashboard_.setStatusText(text); };
    // The row counts from 0, so row 4 of 20 reads "Document 5 of 20". An empty grid is handled
    // apart to give "Document 0 of 0".
    setup.countText = [](int row, int count) {
        return QStringLiteral("Document %1 of %2").arg(count == 0 ? 0 : row + 1).arg(count);
    };
    // From here on grid(), searchBox() and countLabel() can be used, as they all go through
    // panel_. The setup has been moved away and must not be read again.
    panel_ = new RegisterPanel(std::move(setup), content);
    QVBoxLayout* column = panel_->column();
    searchBox()->setToolTip(QStringLiteral("Filter Documents like this text "));
    // The panel's filter answers its own keys before the shared panel does.
    searchBox()->installEventFilter(this);
    // Qt asks the event filter installed last first, which is why these calls have to come after
    // the shared panel is built.
    panel_->filterButton()->installEventFilter(this);

    ui::DataGrid* g = grid();
    g->setAllowUpdate(true);
    // Editing is allowed for the grid as a whole, then every column is locked except the tag and
    // the two level columns that carry drop-downs.
    for (const QString& name : DocumentsGrid().columnNames())
        g->setColumnLocked(name, name != QLatin1String("Tag") && name != QLatin1String("VariantLevel")
                                     && name != QLatin1String("VersionLevel"));
    g->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    g->installEventFilter(this);
    g->gridModel()->setStyleSet(QStringLiteral("LINKED"), QColor(204, 229, 255));
    // Colours the file type cell alone, and only when the row's "Linked" cell holds exactly
    // "True"; other cells get an empty style name.
    g->gridModel()->setCellStyler([](const ui::GridModel& model, int row, int c) {
        return c == model.columnIndex(QStringLiteral("FileType"))
                       && model.cell(row, QStringLiteral("Linked")) == QLatin1String("True")
                   ? QStringLiteral("LINKED")
                   : QString();
    });
    // Both drop-downs use "Level" as their data column, the same value rowOfLevel looks up when a
    // pick is copied into the row.
    ssddDocumentVariants_ = new ui::DataDropDown(QStringLiteral("ssddDocumentVariants"), this);
    ssddDocumentVariants_->setColumns(variantColumns());
    ssddDocumentVariants_->setDataColumn(QStringLiteral("Level"));
    ssddDocumentVersions_ = new ui::DataDropDown(QStringLiteral("ssddDocumentVersions"), this);
    ssddDocumentVersions_->setColumns(versionColumns());
    ssddDocumentVersions_->setDataColumn(QStringLiteral("Level"));
    g->setColumnDropDown(QStringLiteral("VariantLevel"), ssddDocumentVariants_);
    g->setColumnDropDown(QStringLiteral("VersionLevel"), ssddDocumentVersions_);
    // Edits reported while loading_ is set are the view's own writes, not a user's pick, so they
    // must not start another copy into the row.
    connect(g, &ui::DataGrid::cellEdited, this, [this](int, int c) {
        if (loading_)
            return;
        if (c == grid()->columnIndex(QStringLiteral("VariantLevel")))
            ssddDocumentVariants_CloseUp();
        else if (c == grid()->columnIndex(QStringLiteral("VersionLevel")))
            ssddDocumentVersions_CloseUp();
    });

    chkExpandedView_ = new QCheckBox(QStringLiteral("&Expanded View"), &content);
    chkExpandedView_->setObjectName(QStringLiteral("chkExpandedView"));
    chkCustomSort1_ = new QCheckBox(QStringLiteral("Custom Sort (Default)"), &content);
    chkCustomSort1_->setObjectName(QStringLiteral("chkCustomSort1"));
    chkCustomSort1_->setEnabled(false);
    // Connected to clicked and not to toggled: Qt does not emit clicked for setChecked, so
    // showCustomSort can set the box during a load without starting a new one.
    connect(chkExpandedView_, &QCheckBox::clicked, this, [this] { chkExpandedView_Click(); });
    connect(chkCustomSort1_, &QCheckBox::clicked, this, [this] { chkCustomSort1_Click(); });
    auto* bottom = new QHBoxLayout;
    column->addLayout(bottom);
    bottom->addWidget(chkExpandedView_);
    bottom->addSpacing(ui::twipsToPixels(300, content.logicalDpiX()));
    bottom->addWidget(chkCustomSort1_);
    bottom->addStretch(1);
    bottom->addWidget(countLabel());
    countLabel()->setText(QStringLiteral("Document 0 of 0"));
}

// Searches the dashboard's children by type and object name. It gives nullptr before the panel has
// been built, so callers test the result.
DocumentsPanelView* DocumentsPanelView::find(const frmZAV& dashboard)
{
    return dashboard.findChild<DocumentsPanelView*>(kViewName);
}

ui::DataGrid* DocumentsPanelView::grid() const
{
    return panel_->grid();
}

QLabel* DocumentsPanelView::countLabel() const
{
    return panel_->countLabel();
}

QLineEdit* DocumentsPanelView::searchBox() const
{
    return panel_->searchBox();
}

// Gives an empty text for an empty grid, which callers then treat as no certificate, no variant
// and no version.
QString DocumentsPanelView::currentCell(const QString& column) const
{
    return grid()->rowCount() > 0 ? panel_->currentCell(column) : QString();
}

// First load of the panel. The stored layout is restored before columns are hidden, so that it
// cannot bring them back, and the filter and sort name are set before the fill, which reads both.
void DocumentsPanelView::InitDocInfoPanel()
{
    mSuspendRowTagging_ = false;
    panel_->restoreLayout();
    grid()->setColumnHidden(QStringLiteral("EventTitle"), true);
    grid()->setColumnHidden(QStringLiteral("VariantDefinition"), true);
    if (gUseNRVDocInfo) {
        grid()->setColumnHidden(QStringLiteral("ZAVSystemName"), true);
        grid()->setColumnHidden(QStringLiteral("NextReview"), true);
    } else if (gCurrentUser.ZAVAccessLevel >= kLevelOfficer) {
        DetectOfficeVersions();
    }
    InitFilter_DocInfo();
    gDocSortName = QStringLiteral("DEFAULT");
    FillDocumentList();
}

// --- loading ---

void DocumentsPanelView::FillKeepingCurrent()
{
    // During a load the current row is in flux, so it is not read here; the request is left for
    // the loop in FillDocumentList.
    if (loading_) {
        pending_ = Request{};
        return;
    }
    bool numeric = false;
    // A text that is not a number must become "no variant" and not 0, because 0 is a level that
    // can be asked for.
    const int variant = currentCell(QStringLiteral("VariantLevel")).toInt(&numeric);
    FillDocumentList(currentCell(QStringLiteral("Certificate")), numeric ? std::optional<int>(variant) : std::nullopt,
                     currentCell(QStringLiteral("VersionLevel")));
}

// The one way into load(). A call that comes while loading_ is set only leaves its wish in
// pending_ and returns, so the caller cannot count on the grid being filled yet. There is a single
// slot: if requests A and B arrive during one load, B replaces A and just B is run afterwards.
void DocumentsPanelView::FillDocumentList(const QString& certificate, std::optional<int> variantLevel,
                                          const QString& versionLevel)
{
    if (loading_) {
        pending_ = Request{false, certificate, variantLevel, versionLevel};
        return;
    }
    loading_ = true;
    Request next{false, certificate, variantLevel, versionLevel};
    // Repeats until a load ends with nothing waiting. The slot is emptied before the next round,
    // so a request arriving during that round is noticed too.
    while (true) {
        load(next.certificate, next.variantLevel, next.versionLevel);
        if (!pending_)
            break;
        next = *pending_;
        pending_.reset();
        // The row to keep is read only now, after the previous load has finished, so it is the row
        // that load selected and not one from the old list.
        if (next.keepCurrent) {
            bool numeric = false;
            const int variant = currentCell(QStringLiteral("VariantLevel")).toInt(&numeric);
            next.certificate = currentCell(QStringLiteral("Certificate"));
            next.variantLevel = numeric ? std::optional<int>(variant) : std::nullopt;
            next.versionLevel = currentCell(QStringLiteral("VersionLevel"));
        }
    }
    loading_ = false;
}

// Does one complete fill: clears the marks, retrieves the rows, selects one and fills its
// drop-downs. It must run with loading_ set, as it changes the current row and cells, and the row
// and edit handlers would otherwise react.
void DocumentsPanelView::load(const QString& certificate, std::optional<int> variantLevel, const QString& versionLevel)
{
    ++loads_;
    mAllRowsTagged_ = false;
    showCustomSort();
    ui::DataGrid* g = grid();
    g->clearSelection();
    countLabel()->setText(QStringLiteral("Searching...."));
    // Painted at once, because the retrieval that follows may keep the event loop from doing it.
    countLabel()->repaint();
    const bool expanded = chkExpandedView_->isChecked();
    int row = -1;
    if (gUseNRVDocInfo) {
        VaultDocumentGridArgs args;
        args.criteria = VaultCriteriaFromFilter(gDocumentFilter, gDocSortName);
        args.expanded = expanded ? 1 : 0;
        // Empty texts and a missing variant are left out of the arguments instead of being passed
        // as values to look for.
        if (!certificate.isEmpty())
            args.selectCertificate = certificate;
        args.selectVariant = variantLevel;
        if (!versionLevel.isEmpty())
            args.selectVersion = versionLevel;
        args.countLabel = countLabel();
        row = RetrieveVaultDocumentList(*g->gridModel(), args);
    } else {
        DocumentListArgs args = DocumentListArgsFromFilter(gDocumentFilter, gDocSortName, expanded ? 1 : 0);
        args.reselectText = certificate;
        args.progressLabel = countLabel();
        if (variantLevel)
            args.variantLevel = variantLevel;
        if (!versionLevel.isEmpty())
            args.versionLevel = versionLevel;
        row = RetrieveDocumentList(*g->gridModel(), args);
    }
    if (g->rowCount() == 0) {
        ssddDocumentVariants_->removeAll();
        ssddDocumentVersions_->removeAll();
        countLabel()->setText(QStringLiteral("Document 0 of 0"));
        // Forgets the last document, so that the next row change is not mistaken for a move within
        // it.
        lastCatalogueID_ = 0;
    } else {
        // The row found is forced into the grid: with 10 rows, -1 becomes 0 and 10 becomes 9. This
        // needs at least one row, which the branch above ensures.
        row = std::clamp(row, 0, g->rowCount() - 1);
        g->setCurrentRow(row);
        g->addSelectedRow(row);
        // The asked variant counts only if the asked document was found. Asking for variant 2 of a
        // document that is listed gives 2, or the row's own variant if none was asked; if the
        // filter has dropped the document, another row is current and its variant 0 is tried.
        std::optional<int> variant;
        if (g->cell(row, QStringLiteral("Certificate")) == certificate)
            variant = variantLevel ? variantLevel : std::optional<int>(g->cell(row, QStringLiteral("VariantLevel")).toInt());
        else
            variant = 0;
        // The expanded view leaves the rows as retrieved; only the compact view offers other
        // levels to switch to.
        if (!expanded)
            fillDropDowns(row, variant, versionLevel);
        ScrollGridToRow(*g, row);
        // Noted here so that a later move to another column of this row does not tag it or fill
        // the drop-downs again.
        lastCatalogueID_ = g->cell(row, QStringLiteral("CatalogueID")).toInt();
        showCount();
    }
    // A fill of a hidden panel must not take the focus from the panel being worked in.
    if (dashboard_.isPanelVisible(ModuleNo(kModule)))
        g->setFocus();
}

// Fills the variants list for a row, copies the best match into the row and goes on to its
// versions. The transmittal criterion can be left out for the vault's variants; fillVersions
// builds its own criteria and keeps it.
void DocumentsPanelView::fillDropDowns(int row, std::optional<int> variantLevel, const QString& versionLevel,
                                       bool withTransmittal)
{
    ui::GridModel& model = *grid()->gridModel();
    const int category = model.cell(row, QStringLiteral("CategoryID")).toInt();
    const int catalogue = model.cell(row, QStringLiteral("CatalogueID")).toInt();
    if (gUseNRVDocInfo) {
        VaultDocumentCriteria criteria = vaultDropDownCriteria();
        if (!withTransmittal)
            criteria.transmittalLike.clear();
        GetVaultDocumentVariants(*ssddDocumentVariants_, category, catalogue, criteria, variantLevel);
    } else {
        GetDocumentVariants(*ssddDocumentVariants_, category, catalogue, variantArgs(gDocumentFilter), variantLevel);
    }
    const int chosen = rowOfLevel(*ssddDocumentVariants_, variantLevel ? QString::number(*variantLevel) : QString());
    // Without any variant the row keeps its values and no versions are read.
    if (chosen < 0)
        return;
    CopyVariantToGridRow(model, row, *ssddDocumentVariants_->model(), chosen);
    // The level written is the one found, not the one asked: if 3 is wanted but the list only
    // holds 0 and 1, starting with 0, the cell gets 0. It has to be in place before fillVersions,
    // which reads the variant from this cell.
    model.setCell(row, QStringLiteral("VariantLevel"), ssddDocumentVariants_->cellText(chosen, QStringLiteral("Level")));
    fillVersions(row, versionLevel);
}

// Relies on the row's CatalogueID and VariantLevel being up to date. An empty level means no wish,
// and the first version listed is copied; with no versions the row is left alone.
void DocumentsPanelView::fillVersions(int row, const QString& versionLevel)
{
    ui::GridModel& model = *grid()->gridModel();
    const std::optional<QString> wanted = versionLevel.isEmpty() ? std::nullopt : std::optional<QString>(versionLevel);
    const int catalogue = model.cell(row, QStringLiteral("CatalogueID")).toInt();
    const int variant = model.cell(row, QStringLiteral("VariantLevel")).toInt();
    if (gUseNRVDocInfo)
        GetVaultDocumentVersions(*ssddDocumentVersions_, catalogue, variant, vaultDropDownCriteria(), true, wanted);
    else
        GetDocumentVersions(*ssddDocumentVersions_, catalogue, variant, variantArgs(gDocumentFilter), true, wanted);
    const int chosen = rowOfLevel(*ssddDocumentVersions_, versionLevel);
    if (chosen >= 0)
        CopyVersionToGridRow(model, row, *ssddDocumentVersions_->model(), chosen);
}

void DocumentsPanelView::showCount()
{
    panel_->showCount();
    countLabel()->repaint();
}

// Brings the check box and the header arrow in line with gDocSortName. The box is enabled only for
// a custom order, so all a user can do with it is untick it and return to the default.
void DocumentsPanelView::showCustomSort()
{
    const bool custom = gDocSortName != QLatin1String("DEFAULT");
    chkCustomSort1_->setText(custom ? QStringLiteral("Custom Sort (") + gDocSortName + QLatin1Char(')')
                                    : QStringLiteral("Custom Sort (Default)"));
    chkCustomSort1_->setChecked(custom);
    chkCustomSort1_->setEnabled(custom);
    // The column of a custom order carries its arrow.
    Qt::SortOrder order = Qt::AscendingOrder;
    // sortedColumn also sets the direction through its second argument. For the default order the
    // column is -1 and the direction stays ascending.
    const int column = custom ? DocumentsGrid().sortedColumn(gDocSortName, order) : -1;
    grid()->setSortArrow(column, order);
}

// --- the grid ---

void DocumentsPanelView::ssgrdDVXDocumentList_HeadClick(int column)
{
    // Column 0 switches all tags on or off; any other column sorts, if it has a sort name.
    ui::DataGrid* g = grid();
    if (column == 0) {
        if (g->rowCount() == 0)
            return;
        ui::WaitCursor wait;
        const int current = g->currentRow();
        g->clearSelection();
        mAllRowsTagged_ = !mAllRowsTagged_;
        ui::GridModel& model = *g->gridModel();
        const QString tag = mAllRowsTagged_ ? QStringLiteral("True") : QStringLiteral("False");
        // Writes just the cells whose state differs, so rows already right cause no model change.
        for (int r = 0; r < model.count(); ++r)
            if (ui::GridModel::isCheckedText(model.cell(r, 0)) != mAllRowsTagged_)
                model.setCell(r, 0, tag);
        g->setCurrentRow(current);
        g->addSelectedRow(current);
        // The current row ends up tagged in both directions: with 5 tagged rows, a click clears 4
        // and leaves this one "True".
        model.setCell(current, 0, QStringLiteral("True"));
        ScrollGridToRow(*g, current);
        return;
    }
    // The present order goes in as well, so a repeated click on one header can give a different
    // name than the first.
    const QString name = GetDocumentSortName(column, gDocSortName);
    if (name.isEmpty())
        return;
    ui::WaitCursor wait;
    gDocSortName = name;
    // Only the document is kept across a sort; the variant and version picked in its row are not
    // passed on.
    FillDocumentList(currentCell(QStringLiteral("Certificate")));
    chkCustomSort1_->setChecked(true);
    chkCustomSort1_->setEnabled(true);
}

// Tagging and filling the drop-downs happen only when the document changes. A move between
// columns, or between rows of one document, just updates the count.
void DocumentsPanelView::ssgrdDVXDocumentList_RowColChange()
{
    if (loading_)
        return;
    ui::DataGrid* g = grid();
    if (g->rowCount() == 0 || g->currentRow() < 0)
        return;
    ui::WaitCursor wait;
    const int row = g->currentRow();
    const int id = g->cell(row, QStringLiteral("CatalogueID")).toInt();
    if (id != lastCatalogueID_) {
        // In column 0 the user sets the tag by hand, so arriving there must not set it as well.
        if (!mSuspendRowTagging_ && g->currentIndex().column() != 0) {
            TagDocumentRow(*g->gridModel(), row, true);
            mAllRowsTagged_ = false;
        }
        lastCatalogueID_ = id;
        if (!chkExpandedView_->isChecked()) {
            // Shields the copies into the row: without it the edit handler could take them for a
            // pick and fill the lists again.
            loading_ = true;
            bool numeric = false;
            const int variant = g->cell(row, QStringLiteral("VariantLevel")).toInt(&numeric);
            // The row's own levels are passed in, so the drop-downs open on what the row already
            // shows.
            fillDropDowns(row, numeric ? std::optional<int>(variant) : std::nullopt,
                          g->cell(row, QStringLiteral("VersionLevel")), false);
            loading_ = false;
        }
    }
    showCount();
}

void DocumentsPanelView::ssgrdDVXDocumentList_DblClick()
{
    ui::DataGrid* g = grid();
    if (g->rowCount() == 0)
        return;
    // Outside the tag column the selection shrinks to the row being opened; in the tag column it
    // is left as it is.
    if (g->currentIndex().column() != 0) {
        g->clearSelection();
        g->addSelectedRow(g->currentRow());
        showCount();
    }
    ignoringErrors([&] { OpenDocumentFile(*g->gridModel(), g->currentRow(), 0, &dashboard_); });
}

// Enter on the tag column flips the tag of the current row; other keys and columns are ignored
// here. The event filter still passes the key on afterwards.
void DocumentsPanelView::ssgrdDVXDocumentList_KeyPress(int key)
{
    ui::DataGrid* g = grid();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && g->rowCount() > 0 && g->currentIndex().column() == 0) {
        const int row = g->currentRow();
        const bool tagged = ui::GridModel::isCheckedText(g->cell(row, 0));
        g->gridModel()->setCell(row, 0, tagged ? QStringLiteral("False") : QStringLiteral("True"));
    }
}

// Runs after the picked level has reached the grid cell, and finds the drop-down's row through it.
// The variant's values are copied before the versions are fetched, since those depend on the
// variant.
void DocumentsPanelView::ssddDocumentVariants_CloseUp()
{
    if (chkExpandedView_->isChecked() || grid()->rowCount() == 0)
        return;
    const int row = grid()->currentRow();
    const int chosen = rowOfLevel(*ssddDocumentVariants_, grid()->cell(row, QStringLiteral("VariantLevel")));
    if (chosen < 0)
        return;
    loading_ = true;
    CopyVariantToGridRow(*grid()->gridModel(), row, *ssddDocumentVariants_->model(), chosen);
    // The newest version of the variant picked.
    fillVersions(row, QString());
    loading_ = false;
}

// Copies the picked version's values into the row; the variant and both lists stay as they are.
void DocumentsPanelView::ssddDocumentVersions_CloseUp()
{
    if (chkExpandedView_->isChecked() || grid()->rowCount() == 0)
        return;
    const int row = grid()->currentRow();
    const int chosen = rowOfLevel(*ssddDocumentVersions_, grid()->cell(row, QStringLiteral("VersionLevel")));
    if (chosen < 0)
        return;
    loading_ = true;
    CopyVersionToGridRow(*grid()->gridModel(), row, *ssddDocumentVersions_->model(), chosen);
    loading_ = false;
}

// --- search box, check boxes, filter, refresh ---

void DocumentsPanelView::txtFilterDocumentsList_Change()
{
    // Stored before the test of loading_, so a fill that is already waiting works with the newest
    // text.
    gDocumentFilter.KeywordTemplate = MakeDocLikePattern(searchBox()->text());
    if (loading_) {
        pending_ = Request{};
        return;
    }
    ui::WaitCursor wait;
    // Keystrokes waiting meanwhile only change the text: the one load below
    // takes the newest.
    loading_ = true;
    // Lets waiting keys in while loading_ is set. When "abc" is typed quickly, the handler for "a"
    // may take in "b" and "c" here; each of them only updates the pattern and leaves a request.
    QCoreApplication::processEvents();
    loading_ = false;
    // The fill below covers those requests; left in place, the loop in FillDocumentList would load
    // a second time.
    pending_.reset();
    FillKeepingCurrent();
    // The fill gives the focus to the grid, so it is handed back for typing to go on.
    searchBox()->setFocus();
}

void DocumentsPanelView::chkCustomSort1_Click()
{
    if (!chkCustomSort1_->isChecked()) {
        gDocSortName = QStringLiteral("DEFAULT");
        ui::WaitCursor wait;
        FillKeepingCurrent();
    }
    if (dashboard_.isPanelVisible(ModuleNo(kModule)))
        grid()->setFocus();
}

// The level columns are locked in the expanded view because their drop-downs are not filled there,
// while the variant's definition is shown only in that view.
void DocumentsPanelView::chkExpandedView_Click()
{
    ui::WaitCursor wait;
    FillKeepingCurrent();
    const bool expanded = chkExpandedView_->isChecked();
    for (const char* name : {"VariantLevel", "VersionLevel"})
        grid()->setColumnLocked(QLatin1String(name), expanded);
    grid()->setColumnHidden(QStringLiteral("VariantDefinition"), !expanded);
    if (dashboard_.isPanelVisible(ModuleNo(kModule)))
        grid()->setFocus();
}

void DocumentsPanelView::cmdDIFilter_Click()
{
    panel_->filterClick();
}

void DocumentsPanelView::cmdDIFilter_Reset()
{
    panel_->filterRightClick();
}

void DocumentsPanelView::cmdDIRefreshDocumentList_Click()
{
    ui::WaitCursor wait;
    QCoreApplication::processEvents();
    FillKeepingCurrent();
    grid()->setFocus();
}

// Returning true swallows the event, as for keys refused in the search box. Everything else is
// left to go on to the control, including the mouse press and the grid's keys that are handled
// here.
bool DocumentsPanelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == searchBox() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Has to come before the character test: Ctrl+C, for one, carries the control character 3,
        // which that test would refuse with a beep.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste))
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            txtFilterDocumentsList_Change();
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty()) {
            // Passes backspace (8) and codes 32 to 127 except the apostrophe (39); a letter such
            // as "é" (233) is refused. Keys without text, like the arrows, never get this far.
            const ushort code = text.at(0).unicode();
            const bool passes = code == 8 || (code >= 32 && code <= 127 && code != 39);
            if (!passes) {
                QApplication::beep();
                return true;
            }
        }
    } else if (watched == panel_->filterButton() && event->type() == QEvent::MouseButtonPress) {
        // Where the filter dialog opens.
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const int dpi = panel_->filterButton()->logicalDpiX();
        // Pixels to twips, 1440 to the inch: at 96 dpi, 500 pixels give 7500. The cap keeps the
        // value within a short: 3000 pixels would give 45000 and are stored as 32767.
        gDocFilterLeft = short(std::min(32767L, std::lround(at.x() * ui::kTwipsPerInch / dpi)));
        gDocFilterTop = short(std::min(32767L, std::lround(at.y() * ui::kTwipsPerInch / dpi)));
    } else if (watched == grid() && event->type() == QEvent::KeyPress) {
        ssgrdDVXDocumentList_KeyPress(static_cast<QKeyEvent*>(event)->key());
    }
    return QObject::eventFilter(watched, event);
}

// --- the dashboard's hooks ---

DashboardPanel DocumentsPanel()
{
    DashboardPanel panel;
    // The view is not deleted here because its constructor makes it a child of the content widget.
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        auto* view = new DocumentsPanelView(dashboard, content);
        view->InitDocInfoPanel();
    };
    // Does nothing for a hidden panel. The filter is set up again, but the sort order and the
    // current document are kept.
    panel.refreshAll = [](frmZAV& dashboard) {
        if (!dashboard.isPanelVisible(ModuleNo(kModule)))
            return;
        if (DocumentsPanelView* view = DocumentsPanelView::find(dashboard)) {
            InitFilter_DocInfo();
            view->FillKeepingCurrent();
        }
    };
    // Unlike refreshAll, this does not test whether the panel is visible, and it returns to the
    // default order without keeping the current row.
    panel.refreshVisible = [](frmZAV& dashboard) {
        if (DocumentsPanelView* view = DocumentsPanelView::find(dashboard)) {
            InitFilter_DocInfo();
            gDocSortName = QStringLiteral("DEFAULT");
            view->FillDocumentList();
        }
    };
    panel.activate = [](frmZAV& dashboard) {
        if (DocumentsPanelView* view = DocumentsPanelView::find(dashboard))
            view->grid()->setFocus();
    };
    // Works on a copy of the status digits, so the filter in use is unchanged: "467" is saved as
    // "46".
    panel.unload = [](frmZAV&) {
        // OBSOLETE is never remembered.
        SaveConfigValue(QStringLiteral("HKLU"), QString(gDocumentFilter.WorkStatusSet).remove(QLatin1Char('7')),
                        QStringLiteral("DocInfoWSFilter"));
        SaveConfigValue(QStringLiteral("HKLU"), gDocumentFilter.TypeIDs, QStringLiteral("DocInfoNRVSource"));
    };
    panel.editItem = [](frmZAV& dashboard) {
        if (DocumentsPanelView* view = DocumentsPanelView::find(dashboard))
            view->EditProfile();
    };
    // The grid name must be the same as the gridName given to the panel in the constructor.
    panel.storedLayouts = {{QStringLiteral("ssgrdDVXDocumentList"), DocumentsGrid().layoutName}};
    panel.twoLineLabel = true;
    return panel;
}


// Called by InstallDocumentsModule once the dialog hooks are in place.
void InstallDocumentsPanel()
{
    RegisterDashboardPanel(kModule, DocumentsPanel());
}

}  // namespace zav
