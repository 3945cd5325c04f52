/*
 * Runs a modal dialog that edits document types with their templates and the document themes, or,
 * when gUseNRVDocInfo is set, the links to vault categories instead. The constructor makes the
 * grids for both cases, hides the tabs not in use and ends with a fill from the store. Typing in a
 * grid reaches state_->markChanged(), while fills run with the initialising flag of state_ set.
 * Saving goes through state_->saveChangedTabs, which calls back into saveTab with a tab index. A
 * template can only be installed for a type that has a key, so InstallTemplate may run such a save
 * first and then look up the row again.
 */
#include "documents/frmZAVConfigDocInfo.h"

#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentTemplates.h"
#include "documents/DocumentTypes.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ConfigState.h"
#include "lists/TypedSinceLoaded.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "vault/VaultCategories.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zav {

namespace {

// Key column of the categories grid. The constructor spells the same name as a literal, so the two
// must change together.
const QString kCategoryID = QStringLiteral("CategoryID");

}  // namespace

using ui::named;
using ui::WaitCursor;

namespace {

const QString kTypeID = QStringLiteral("DocTypeID");
// Serves both as the grid column and as the parameter name given to DocumentTypeHoldsAsRead and
// SaveDocumentTypeParameter, so it cannot be renamed for the grid alone.
const QString kTemplatePath = QStringLiteral("DocTemplatePath");
const QString kThemeID = QStringLiteral("ThemeID");

ui::GridColumn text(const char* name, const char* caption, int width, bool locked = false)
{
    return ConfigTextColumn(QString::fromLatin1(name), QString::fromLatin1(caption), width, locked);
}

// The column is filled by position, with false and true as its last two values, so a change in the
// member order of GridColumn would change what a tick column is.
ui::GridColumn tick(const char* name, const char* caption, int width)
{
    return ui::GridColumn{QString::fromLatin1(name), QString::fromLatin1(caption), width, false, true};
}

// Tells a row just begun from one already marked as new: "" and "  " are blank, "0" and "17" are
// not. The handlers below write "0" into a blank key, so a row passes this test once.
bool blankKey(const QString& key)
{
    return key.trimmed().isEmpty();
}

}  // namespace

void ShowConfigDocInfo(QWidget* parent)
{
    frmZAVConfigDocInfo dialog(parent);
    dialog.exec();
}

int frmZAVConfigDocInfo::HelpContextOf(int tab)
{
    switch (tab) {
    case kTypesTab: return 1130;
    case kThemesTab: return 1140;
    default: return 0;
    }
}

// The three grids and editors are made in either mode, which lets save and cancel walk through the
// editors without null checks. Signals are connected before the fill at the end, so rows arriving
// with that fill get their template buttons too.
frmZAVConfigDocInfo::frmZAVConfigDocInfo(QWidget* parent)
    : ConfigDialogBase("frmZAVConfigDocInfo", QStringLiteral("ZAV - Configure Documented Information"), 11600, 6600,
                       parent)
{
    sstabConfigDocInfo_ = named<QTabWidget>("sstabConfigDocInfo");

    ssgrdDocumentTypes_ = named<ui::DataGrid>("ssgrdDocumentTypes", QStringLiteral("ssgrdDocumentTypes"));
    // The template path is locked against typing because InstallTemplate sets it, after the file
    // has been put in place.
    ssgrdDocumentTypes_->setColumns({ConfigKeyColumn(kTypeID), text("DocType", "Document Type", 2300),
                                     text("DocTemplatePath", "Use Template", 3000, true),
                                     tick("OpenAsPDF", "Open As PDF", 1100), text("ReviewIntervalMonths", "Review (Mths)", 1200),
                                     text("CodeProforma", "Code", 900), ConfigActiveColumn()});
    typesEditor_ = new ConfigGridEditor(ssgrdDocumentTypes_, this);
    typesEditor_->setAllowAddNew(true);
    typesEditor_->setNumberColumns({QStringLiteral("ReviewIntervalMonths")});

    ssgrdDocumentThemes_ = named<ui::DataGrid>("ssgrdDocumentThemes", QStringLiteral("ssgrdDocumentThemes"));
    ssgrdDocumentThemes_->setColumns({ConfigKeyColumn(kThemeID), text("ThemeTitle", "Title", 3000),
                                      text("ThemeDetails", "Details", 5200), tick("Closed", "Closed", 800)});
    themesEditor_ = new ConfigGridEditor(ssgrdDocumentThemes_, this);
    themesEditor_->setAllowAddNew(true);

    ssgrdNRVCategories_ = named<ui::DataGrid>("ssgrdNRVCategories", QStringLiteral("ssgrdNRVCategories"));
    ssgrdNRVCategories_->setColumns({ConfigKeyColumn(QStringLiteral("CategoryID")), tick("LinkToZAV", "Link To ZAV", 1100),
                                     text("CategoryName", "Category Name", 5000, true),
                                     tick("ApprovedOnly", "Approved Only", 1300), tick("OpenAsPDF", "Open As PDF", 1200)});
    // Unlike the other two editors, this one is not told to allow new rows: a category can be
    // linked here but not created.
    categoriesEditor_ = new ConfigGridEditor(ssgrdNRVCategories_, this);

    for (ConfigGridEditor* editor : {typesEditor_, themesEditor_})
        editor->setKeyFilter([this] { state_->markChanged(); });
    connect(typesEditor_, &ConfigGridEditor::cellChanged, this, [this](int row, int) { typesChanged(row); });
    connect(themesEditor_, &ConfigGridEditor::cellChanged, this, [this](int row, int) { themesChanged(row); });
    connect(categoriesEditor_, &ConfigGridEditor::cellChanged, this, [this](int, int) { state_->markChanged(); });
    // Every row of the types grid carries the template button.
    ui::GridModel* types = ssgrdDocumentTypes_->gridModel();
    // A reset can leave rows without their cell widgets, and inserted rows start without one. Both
    // signals run the same placement, which builds what is missing and refreshes the rest.
    connect(types, &QAbstractItemModel::modelReset, this, [this] { placeTemplateButtons(); });
    connect(types, &QAbstractItemModel::rowsInserted, this, [this] { placeTemplateButtons(); });

    txtFilterCategoryList_ = named<QLineEdit>("txtFilterCategoryList");
    txtFilterCategoryList_->setToolTip(QStringLiteral("Filter Documents like this text "));
    auto* imgFindDocument = named<QLabel>("imgFindDocument");
    imgFindDocument->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    // textEdited fires for typing but not for changes made by code, so saveTab has to call
    // fillCategories itself after it clears this box.
    connect(txtFilterCategoryList_, &QLineEdit::textEdited, this, [this] {
        WaitCursor wait;
        // Lets the typed character and the wait cursor be painted before the list is loaded, which
        // holds up the event loop.
        QApplication::processEvents();
        fillCategories();
        // Gives the focus back to the box, so that the user can go on typing after the list was
        // replaced.
        txtFilterCategoryList_->setFocus();
    });
    auto* categories = new QWidget;
    auto* categoriesLayout = new QVBoxLayout(categories);
    categoriesLayout->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(txtFilterCategoryList_, 1);
    filterRow->addWidget(imgFindDocument);
    categoriesLayout->addLayout(filterRow);
    categoriesLayout->addWidget(ssgrdNRVCategories_, 1);

    // Needs ConfigListPage to put a group box into the page, since the pointer found is used at
    // once to give the frame its form name.
    const auto page = [](const char* frame, const QString& caption, QWidget* content) {
        QWidget* p = ConfigListPage(caption, content);
        p->findChild<QGroupBox*>()->setObjectName(QString::fromLatin1(frame));
        return p;
    };
    // The order of the addTab calls must follow enum Tab (types 0, themes 1, categories 2),
    // because those values select pages, choose the branch in saveTab and serve as changed flags.
    sstabConfigDocInfo_->addTab(page("fraList_0", QStringLiteral("Document Types"), ssgrdDocumentTypes_),
                                QStringLiteral("Types"));
    sstabConfigDocInfo_->addTab(page("fraList_1", QStringLiteral("Document Themes"), ssgrdDocumentThemes_),
                                QStringLiteral("Themes"));
    sstabConfigDocInfo_->addTab(page("fraList_2", QStringLiteral("Link NRV Categories"), categories),
                                QStringLiteral("NRV Categories"));
    finishLayout(sstabConfigDocInfo_);

    {
        WaitCursor wait;
        if (gUseNRVDocInfo) {
            // Tabs are hidden and not removed, so that the remaining ones keep their indexes.
            sstabConfigDocInfo_->setTabVisible(kTypesTab, false);
            sstabConfigDocInfo_->setTabVisible(kThemesTab, false);
            sstabConfigDocInfo_->setCurrentIndex(kCategoriesTab);
        } else {
            // Shown as Active, Document Type, Code, Open As PDF, Review (Mths), Use Template.
            ui::DataGrid& g = *ssgrdDocumentTypes_;
            // Positions include the key column. The first move gives Active 0, DocTypeID 1,
            // DocType 2, so Code goes to 3, Open As PDF to 4 and Review to 5, which pushes the
            // template path to 6. Going from left to right, a move does not disturb the columns
            // placed before it.
            g.moveColumn(g.columnIndex(kConfigActive), 0);
            g.moveColumn(g.columnIndex(QStringLiteral("CodeProforma")), 3);
            g.moveColumn(g.columnIndex(QStringLiteral("OpenAsPDF")), 4);
            g.moveColumn(g.columnIndex(QStringLiteral("ReviewIntervalMonths")), 5);
            sstabConfigDocInfo_->setTabVisible(kCategoriesTab, false);
            sstabConfigDocInfo_->setCurrentIndex(kTypesTab);
        }
    }
    FillDocInfoConfigGrids();
}

frmZAVConfigDocInfo::~frmZAVConfigDocInfo() = default;

// ---------------------------------------------------------------- filling

void frmZAVConfigDocInfo::fillTypes(const QString& selectTypeID)
{
    // No type to select is passed as an empty QVariant, because toInt would turn the empty text
    // into the key 0. With "17" the value passed is 17.
    GetDocumentTypes(*ssgrdDocumentTypes_, false, selectTypeID.isEmpty() ? QVariant() : QVariant(selectTypeID.toInt()));
    // saveTab takes the entry row out before it stores the grid, so the fill has to ask the editor
    // for it again.
    typesEditor_->refreshNewRow();
}

void frmZAVConfigDocInfo::fillThemes(const QString& selectThemeID)
{
    // Here an empty key simply becomes 0, unlike in fillTypes.
    GetDocumentThemes(*ssgrdDocumentThemes_, true, selectThemeID.toInt());
    ssgrdDocumentThemes_->verticalHeader()->setDefaultSectionSize(ui::twips(this, 500));
    themesEditor_->refreshNewRow();
}

void frmZAVConfigDocInfo::fillCategories()
{
    // The ticks not saved yet stay, whatever the filter shows.
    ui::GridModel& model = *ssgrdNRVCategories_->gridModel();
    // The order matters: the open cell is ended so that its value is in the model, the typed ticks
    // are collected, and only then is the list loaded again and the ticks put back. Loading first
    // would lose them.
    categoriesEditor_->endEdit();
    KeepTyped(categoriesTyped_, model, kCategoryID);
    const bool was = state_->initialising();
    state_->setInitialising(true);
    GetAllNRVCategoriesList(*ssgrdNRVCategories_, txtFilterCategoryList_->text());
    PutTypedAgain(model, categoriesTyped_, kCategoryID);
    // Restores the former value instead of clearing it, so that a call made while the dialog is
    // already initialising does not end that state early.
    state_->setInitialising(was);
}

void frmZAVConfigDocInfo::FillDocInfoConfigGrids()
{
    // Used for the first load and for Cancel, so it takes the stored values and gives up what was
    // typed. The grids of the mode not in use stay unfilled.
    state_->setInitialising(true);
    WaitCursor wait;
    if (gUseNRVDocInfo) {
        // The collected ticks must go as well, or the next fillCategories would put cancelled
        // ticks back into the grid.
        categoriesTyped_ = TypedSinceLoaded();
        GetAllNRVCategoriesList(*ssgrdNRVCategories_, QString());
    } else {
        fillTypes();
        fillThemes();
    }
    state_->loaded(kTabCount);
    state_->setInitialising(false);
}

void frmZAVConfigDocInfo::placeTemplateButtons()
{
    // Can be run as often as needed: a row that already has its widget keeps it and just gets its
    // label and tooltip set again from the cell.
    ui::DataGrid& g = *ssgrdDocumentTypes_;
    const int column = g.columnIndex(kTemplatePath);
    for (int row = 0; row < g.rowCount(); ++row) {
        const QModelIndex index = g.gridModel()->index(row, column);
        auto* cell = qobject_cast<QWidget*>(g.indexWidget(index));
        QLabel* path = cell ? cell->findChild<QLabel*>() : nullptr;
        if (!cell) {
            // The cell's own text stays under the picture of it.
            cell = new QWidget;
            cell->setAutoFillBackground(true);
            auto* layout = new QHBoxLayout(cell);
            layout->setContentsMargins(2, 0, 0, 0);
            layout->setSpacing(2);
            path = new QLabel;
            // templateButton finds the button by this object name.
            auto* button = named<QToolButton>("btnTemplate");
            button->setText(QStringLiteral("..."));
            // A click leaves the keyboard focus where it is, which is why InstallTemplate ends an
            // open cell edit itself.
            button->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(path, 1);
            layout->addWidget(button);
            // A persistent index follows its row when rows are inserted or removed. A plain row
            // number kept in the lambda could later point to another type.
            const QPersistentModelIndex where(index);
            connect(button, &QToolButton::clicked, this, [this, where] {
                if (where.isValid())
                    InstallTemplate(where.row());
            });
            g.setIndexWidget(index, cell);
        }
        const QString shown = g.cell(row, column);
        // Cutting out the middle keeps the start of the path and the file name readable; the
        // tooltip holds the whole path.
        path->setText(path->fontMetrics().elidedText(shown, Qt::ElideMiddle, ui::twips(this, 2500)));
        path->setToolTip(shown);
    }
}

QToolButton* frmZAVConfigDocInfo::templateButton(int row) const
{
    // Looks the widget up through the path column, where placeTemplateButtons put it.
    const ui::DataGrid& g = *ssgrdDocumentTypes_;
    QWidget* cell = g.indexWidget(g.gridModel()->index(row, g.columnIndex(kTemplatePath)));
    return cell ? cell->findChild<QToolButton*>(QStringLiteral("btnTemplate")) : nullptr;
}

// ---------------------------------------------------------------- editing

void frmZAVConfigDocInfo::typesChanged(int row)
{
    ui::DataGrid& g = *ssgrdDocumentTypes_;
    if (blankKey(g.cell(row, kTypeID))) {
        // A new type: active, reviewed yearly.
        g.setCell(row, kTypeID, QStringLiteral("0"));
        g.setCell(row, kConfigActive, ui::GridModel::checkText(true));
        g.setCell(row, QStringLiteral("ReviewIntervalMonths"), QStringLiteral("12"));
    }
    state_->markChanged();
}

void frmZAVConfigDocInfo::themesChanged(int row)
{
    // Gives a new theme the same "0" mark that new types get, with no other defaults.
    if (blankKey(ssgrdDocumentThemes_->cell(row, kThemeID)))
        ssgrdDocumentThemes_->setCell(row, kThemeID, QStringLiteral("0"));
    state_->markChanged();
}

bool frmZAVConfigDocInfo::saveNewTypeFirst(int& row)
{
    ui::DataGrid& g = *ssgrdDocumentTypes_;
    const QString title = QStringLiteral("ZAV - Setup Template");
    // Tabs are turned into blanks before the test for an empty name.
    if (ReplaceTabs(g.cell(row, QStringLiteral("DocType")), QStringLiteral(" ")).isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter the name of the Document Type before choosing its Template."),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return false;
    }
    // The template is named after the type's key, which only a save gives.
    if (ui::msgBox(QStringLiteral("The new Document Type must be saved before its Template can be set up.\r\n\r\n"
                                  "Save the Document Types now?"),
                   ui::Buttons::YesNo, ui::Icon::Question, title)
        != ui::Answer::Yes)
        return false;
    // saveTab is called with a tab index and nothing else, so the row goes in and its new key
    // comes back through these two members. A key of 0 means that none was given.
    addedTypeRow_ = row;
    addedTypeKey_ = 0;
    state_->saveChangedTabs(kTabCount, [this](int tab) { return saveTab(tab); });
    const qint64 key = addedTypeKey_;
    // Back to -1, so that a later ordinary save does not record a key.
    addedTypeRow_ = -1;
    if (key <= 0)
        return false;  // refused: the grid still shows what was typed
    // The save may have filled the grid again and moved the type, so its row is looked up by key.
    // If row 4 was stored under key 57, the row now showing 57 is the one handed back.
    row = g.gridModel()->findRow(g.columnIndex(kTypeID), QString::number(key));
    return row >= 0;
}

void frmZAVConfigDocInfo::InstallTemplate(int row)
{
    ui::DataGrid& g = *ssgrdDocumentTypes_;
    if (row < 0 || row >= g.rowCount())
        return;
    // Brings a name or code still being typed into the model, where the lines below read it.
    typesEditor_->endEdit();
    // Blank text and "0" both convert to 0, so either counts as not stored yet. The call may
    // change row, so the cells are read after it.
    if (g.cell(row, kTypeID).trimmed().toLongLong() <= 0 && !saveNewTypeFirst(row))
        return;
    const QString typeID = g.cell(row, kTypeID).trimmed();
    const QString typeName = g.cell(row, QStringLiteral("DocType"));
    const QString proforma = g.cell(row, QStringLiteral("CodeProforma"));
    // The template as this grid shows it: another user's template installed
    // meanwhile is not replaced unseen.
    const QString shownPath = g.gridModel()->loadedCell(row, kTemplatePath);
    if (!DocumentTypeHoldsAsRead(typeID.toInt(), kTemplatePath, shownPath))
        return;

    const QString existing = FindDocumentTemplate(typeID);
    if (!existing.isEmpty()) {
        const ui::Answer answer =
            ui::msgBox(QStringLiteral("Do you wish to edit the existing Template?\r\nOtherwise click NO to overwrite the "
                                      "existing Template."),
                       ui::Buttons::YesNoCancel, ui::Icon::None, QStringLiteral("ZAV - Update Template"));
        if (answer == ui::Answer::Cancel)
            return;
        if (answer == ui::Answer::Yes) {
            // Adds the owner's write permission and keeps the others, so that a read-only template
            // can be edited in the program opened next.
            QFile::setPermissions(existing, QFile::permissions(existing) | QFileDevice::WriteOwner);
            ShellOpenFile(this, existing, kShowNormal);
            return;
        }
    }
    const QString chosen =
        ui::openFileBox(QStringLiteral("SELECT a Template File"), gMyDocumentsPath, QStringLiteral("All files (*.*)|*.*"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;

    WaitCursor wait;
    const QString installed = InstallDocumentTemplate(typeID, chosen);
    if (installed.isEmpty())
        return;
    // The path as loaded goes along with the new one, the same value that was checked before the
    // questions were asked.
    if (SaveDocumentTypeParameter(typeID.toInt(), kTemplatePath, shownPath, installed)) {
        // The row shows the path stored, as stored; the other rows keep what
        // the user typed into them.
        const bool wasInitialising = state_->initialising();
        state_->setInitialising(true);
        g.gridModel()->setStoredCell(row, kTemplatePath, installed);
        placeTemplateButtons();
        g.setCurrentRow(row);
        state_->setInitialising(wasInitialising);
    }
    WriteTemplateProperties(installed, typeName, proforma);
}

// ---------------------------------------------------------------- commands

bool frmZAVConfigDocInfo::saveTab(int tab)
{
    switch (tab) {
    case kTypesTab: {
        // The empty entry row must be gone before the grid is stored; the fill or refreshNewRow
        // after the save brings it back.
        typesEditor_->removeNewRow();
        ConfigGridOutcome outcome;
        ui::DataGrid& g = *ssgrdDocumentTypes_;
        // Made from the grid before the save runs, because ShowRefusedConfigGrid needs it if the
        // save is turned down.
        const GridSaveRefusal refusal(*g.gridModel(), kTypeID);
        if (!SaveDocumentTypes(*g.gridModel(), &outcome)) {
            ShowRefusedConfigGrid(*typesEditor_, refusal, [this] { fillTypes(QString()); });
            return false;
        }
        // Recorded before refused rows are looked at: the type waiting for its template can go on
        // with its key even when another row was refused. A row without a new key gives 0.
        if (addedTypeRow_ >= 0)
            addedTypeKey_ = outcome.addedKeys.value(addedTypeRow_, 0);
        if (!outcome.refusedRows.isEmpty()) {
            // The rows stored keep their new keys, so that the next Save, once
            // the refused names are mended, changes them rather than adding
            // them again; the refused rows stay as typed.
            for (auto it = outcome.addedKeys.cbegin(); it != outcome.addedKeys.cend(); ++it)
                g.setCell(it.key(), kTypeID, QString::number(it.value()));
            typesEditor_->refreshNewRow();
            // Some rows may be stored although the tab was not saved completely, so the type list
            // and the filter are renewed here as well.
            gDocTypeIDList = GetDocumentTypesString();
            gDocumentFilter.TypeIDs = TypeIDsOf(gDocTypeIDList);
            return false;
        }
        // The current key is read before the fill replaces the rows, so that the same type can be
        // selected again.
        const int row = g.currentRow();
        fillTypes(row >= 0 ? g.cell(row, kTypeID) : QString());
        gDocTypeIDList = GetDocumentTypesString();
        gDocumentFilter.TypeIDs = TypeIDsOf(gDocTypeIDList);
        return true;
    }
    case kThemesTab: {
        themesEditor_->removeNewRow();
        const GridSaveRefusal refusal(*ssgrdDocumentThemes_->gridModel(), kThemeID);
        if (!SaveDocumentThemes(*ssgrdDocumentThemes_->gridModel())) {
            ShowRefusedConfigGrid(*themesEditor_, refusal, [this] { fillThemes(QString()); });
            return false;
        }
        const int row = ssgrdDocumentThemes_->currentRow();
        fillThemes(row >= 0 ? ssgrdDocumentThemes_->cell(row, kThemeID) : QString());
        return true;
    }
    case kCategoriesTab: {
        // Every tick typed is stored, those the filter hides now too: the
        // save then shows every category.
        ui::GridModel& model = *ssgrdNRVCategories_->gridModel();
        KeepTyped(categoriesTyped_, model, kCategoryID);
        // The save works on the rows in the grid. If a category was ticked under one filter text
        // and another text now hides it, the box is cleared and the full list loaded, with the
        // collected ticks put on it, before saving.
        if (TypedOutOfSight(categoriesTyped_, model, kCategoryID)) {
            txtFilterCategoryList_->clear();
            fillCategories();
        }
        const GridSaveRefusal refusal(model, kCategoryID);
        if (!SaveLinkedNRVCategories(model)) {
            // The links as stored now, with the ticks not refused on them.
            if (refusal.changedMeanwhile())
                fillCategories();
            return false;
        }
        fillCategories();
        // Dropped after the fill and not before, because fillCategories collects the typed ticks
        // from the grid again on its way.
        categoriesTyped_ = TypedSinceLoaded();
        // The documents panel builds its list again from the linked categories.
        gDocumentFilter.TypeIDs.clear();
        return true;
    }
    default: return true;
    }
}

void frmZAVConfigDocInfo::cmdSave_Click()
{
    // Open cells are ended first, so that their text is in the grids and its tab marked before the
    // changed tabs are gone through.
    for (ConfigGridEditor* editor : {typesEditor_, themesEditor_, categoriesEditor_})
        editor->endEdit();
    state_->saveChangedTabs(kTabCount, [this](int tab) { return saveTab(tab); });
}

void frmZAVConfigDocInfo::cmdCancel_Click()
{
    // Open edits are dropped before the grids are loaded again, so that none of them is written
    // into the fresh rows.
    for (ConfigGridEditor* editor : {typesEditor_, themesEditor_, categoriesEditor_})
        editor->cancelEdit();
    FillDocInfoConfigGrids();
}

void frmZAVConfigDocInfo::cmdHelp_Click()
{
    if (const int context = HelpContextOf(sstabConfigDocInfo_->currentIndex()))
        ShowHelpContext(context);
}

}  // namespace zav
