/*
 * Lets the user tick which documents answer one ISO requirement, writing each tick to storage as
 * soon as it changes. The global gUseNRVDocInfo decides whether the choices appear in the vault
 * grid or in a plain check list, and both routes end in UpdateISOComplianceDocument. Form_Load
 * makes the first fill, and refill repeats it when the filter text or the show-all box changes.
 * Fills change ticks too, so they run with the shared flag gISOLinksBusy set, which makes the edit
 * handlers return before storing anything.
 */
#include "compliance/frmZAVConfigISO.h"

#include "compliance/ComplianceData.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "lists/DocumentAccess.h"
#include "lists/DocumentLists.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Twips.h"
#include "shell/Help.h"
#include "vault/VaultCompliance.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

namespace {

constexpr int kHelpContext = 380;

// The filter box refills on every key released in it.
class KeyReleases final : public QObject
{
public:
    KeyReleases(QObject* parent, std::function<void()> released) : QObject(parent), released_(std::move(released)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The typed character went into the box on key press, so by the release the callback reads
        // the updated text. The event is then passed on, not swallowed.
        if (event->type() == QEvent::KeyRelease)
            released_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> released_;
};

// The vault grid shows the tick, type, code and title of the documents
// grid's columns.
QList<ui::GridColumn> vaultColumns()
{
    QList<ui::GridColumn> columns;
    // Without document access, or without its column callback, the list stays empty and the grid
    // gets no columns.
    if (const DocumentAccess* access = FindDocumentAccess(); access && access->documentsGridColumns)
        columns = access->documentsGridColumns();
    const struct
    {
        const char* name;
        const char* caption;
        int width;
    } shown[] = {{"Tag", "Tag", 741},
                 {"CategoryName", "Document Type", 2461},
                 {"Number", "Document Code", 2778},
                 {"Title", "Document Title", 6535}};
    // Columns outside the table are hidden, not removed, so code can still ask for them by name,
    // as vaultCellEdited does with CatalogueID.
    for (ui::GridColumn& c : columns) {
        c.hidden = true;
        c.locked = true;
        for (const auto& s : shown)
            if (c.name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
                c.hidden = false;
                c.caption = QLatin1String(s.caption);
                c.widthTwips = s.width;
                // Only Tag can be edited: its comparison gives 0, so locked becomes false and
                // checkBox true. For Title the comparison is non-zero, giving a locked column
                // without a check box.
                c.locked = c.name.compare(QLatin1String("Tag"), Qt::CaseInsensitive) != 0;
                c.checkBox = !c.locked;
            }
    }
    return columns;
}

}  // namespace

QString GetVaultFilterClause(const QString& text)
{
    // Trims the ends and reduces inner runs of white space to one space, so "  fire   safety "
    // becomes "fire safety".
    return text.simplified();
}

frmZAVConfigISO::frmZAVConfigISO(QWidget* parent, int requirementID, const QString& requirementTitle)
    : QDialog(parent), requirementID_(requirementID)
{
    ui::setUpDetailsDialog(this, "frmZAVConfigISO", QStringLiteral("ZAV - Configure ISO Compliance"));
    // ShowConfigISO keeps the dialog on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font(QStringLiteral("Tahoma"), 9);
    setFont(font);

    auto* tabs = ui::named<QTabWidget>("SSTab1");
    auto* frame = ui::named<QGroupBox>("FramePlus1");
    tabs->addTab(frame, QStringLiteral("Controlling Documents"));
    auto* column = new QVBoxLayout(frame);

    auto* requirementRow = new QHBoxLayout;
    auto* label1 = ui::named<QLabel>("Label1", QStringLiteral("ISO Requirement:"));
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    requirementRow->addWidget(label1);
    lblISORequirement_ = ui::named<QLabel>("lblISORequirement", requirementTitle);
    lblISORequirement_->setWordWrap(true);
    lblISORequirement_->setStyleSheet(QStringLiteral("color: #000080;"));
    // Reserves two lines of text for a wrapped title: with a line spacing of 14 pixels the minimum
    // is 2 * 14 + 4 = 32.
    lblISORequirement_->setMinimumHeight(2 * lblISORequirement_->fontMetrics().lineSpacing() + 4);
    lblISORequirement_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    requirementRow->addWidget(lblISORequirement_, 1);
    column->addLayout(requirementRow);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(ui::named<QLabel>("Label2", QStringLiteral("Controlling Documents:")));
    filterRow->addStretch(1);
    auto* find = ui::named<QLabel>("imgFindJob");
    find->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    filterRow->addWidget(find);
    txtFilterDocs_ = ui::named<QLineEdit>("txtFilterDocs");
    txtFilterDocs_->setToolTip(QStringLiteral("Fileter document list LIKE "));
    txtFilterDocs_->setMinimumWidth(ui::twips(this, 2800));
    filterRow->addWidget(txtFilterDocs_);
    column->addLayout(filterRow);

    lstComplianceDocs_ = ui::named<QListWidget>("lstComplianceDocs");
    lstComplianceDocs_->setToolTip(QStringLiteral("Tag documents in response to this ISO requirement "));
    // Both the list and the grid start hidden; Form_Load shows the one that gUseNRVDocInfo
    // selects.
    lstComplianceDocs_->hide();
    column->addWidget(lstComplianceDocs_, 1);
    ssgrdDVXDocumentList_ = new ui::DataGrid(QStringLiteral("ssgrdDVXDocumentList"));
    ssgrdDVXDocumentList_->hide();
    column->addWidget(ssgrdDVXDocumentList_, 1);

    chkAllDocs_ = ui::named<QCheckBox>("chkAllDocs", QStringLiteral("Show all Documented Information"));
    auto* allRow = new QHBoxLayout;
    allRow->addStretch(1);
    allRow->addWidget(chkAllDocs_);
    column->addLayout(allRow);

    ui::DetailsButtonBar bar = ui::makeDetailsButtonBar(
        this, {}, [this] { close(); }, [] { OpenHelpTopic(kHelpContext); });
    // There is nothing left to save on closing, because each tick is stored when it is made.
    bar.save->hide();
    auto* root = new QVBoxLayout(this);
    root->addWidget(tabs, 1);
    root->addLayout(bar.layout);
    setFixedSize(ui::twips(this, 7185), ui::twips(this, 5520));

    // The clicked signal comes from user action and not from setChecked, so ticking the box in
    // Form_Load does not start another fill.
    connect(chkAllDocs_, &QCheckBox::clicked, this, [this] {
        if (!loading_)
            refill();
    });
    txtFilterDocs_->installEventFilter(new KeyReleases(this, [this] { refill(); }));
    connect(lstComplianceDocs_, &QListWidget::itemChanged, this, &frmZAVConfigISO::itemChanged);
    connect(ssgrdDVXDocumentList_, &ui::DataGrid::cellEdited, this, &frmZAVConfigISO::vaultCellEdited);
    connect(ssgrdDVXDocumentList_, &ui::DataGrid::rowDoubleClicked, this, [this] { vaultDoubleClick(); });

    // Runs last because it needs the widgets built above. The signals are already connected by
    // now, so the first fill depends on gISOLinksBusy to keep its ticks from being stored.
    Form_Load();
}

void frmZAVConfigISO::Form_Load()
{
    loading_ = true;
    if (gUseNRVDocInfo) {
        ssgrdDVXDocumentList_->setColumns(vaultColumns());
        ssgrdDVXDocumentList_->setAllowUpdate(true);
        ssgrdDVXDocumentList_->show();
        FillVaultComplianceDocuments();
        if (ssgrdDVXDocumentList_->rowCount() == 0) {
            // With no rows for the requirement, the dialog falls back to showing all documents.
            // The box must be ticked before the second call, since FillVaultComplianceDocuments
            // reads its state from there.
            chkAllDocs_->setChecked(true);
            FillVaultComplianceDocuments();
        }
    } else {
        lstComplianceDocs_->show();
        fillList(requirementID_, false, QString());
        if (lstComplianceDocs_->count() == 0) {
            // The same fallback for the list, but here show-all is passed as an argument, so the
            // box can be ticked afterwards. This call passes 0 as the requirement, while a later
            // refill passes requirementID_.
            fillList(0, true, QString());
            chkAllDocs_->setChecked(true);
        }
    }
    loading_ = false;
}

void frmZAVConfigISO::refill()
{
    // The vault fill reads the box and the filter text itself; the list fill has to be given both.
    if (gUseNRVDocInfo)
        FillVaultComplianceDocuments();
    else
        fillList(requirementID_, chkAllDocs_->isChecked(), txtFilterDocs_->text());
}

void frmZAVConfigISO::fillList(int requirementID, bool showAll, const QString& filter)
{
    const QList<ComplianceDocumentItem> items = GetISOComplianceDocuments(requirementID, showAll, filter);
    // The ticks set here store nothing.
    gISOLinksBusy = true;
    lstComplianceDocs_->clear();
    for (const ComplianceDocumentItem& document : items) {
        // Giving the list as parent inserts the item at once, so the setters below can each emit
        // itemChanged. The busy flag must therefore stay set until the loop is done.
        auto* item = new QListWidgetItem(document.text, lstComplianceDocs_);
        item->setData(Qt::UserRole, document.catalogueID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(document.linked ? Qt::Checked : Qt::Unchecked);
    }
    if (lstComplianceDocs_->count() > 0)
        lstComplianceDocs_->setCurrentRow(0);
    gISOLinksBusy = false;
}

void frmZAVConfigISO::itemChanged(QListWidgetItem* item)
{
    // Fires for changes to an item's data as well as its tick, which is why fills and roll-backs
    // are screened out here.
    if (gISOLinksBusy || !item)
        return;
    const bool ticked = item->checkState() == Qt::Checked;
    if (!UpdateISOComplianceDocument(requirementID_, item->data(Qt::UserRole).toInt(),
                                     ticked ? QStringLiteral("ADD") : QStringLiteral("REMOVE"))) {
        // Not stored: the tick shows the stored state again.
        gISOLinksBusy = true;
        // Setting the tick back emits itemChanged again; without the flag, that nested call would
        // store the opposite change.
        item->setCheckState(ticked ? Qt::Unchecked : Qt::Checked);
        gISOLinksBusy = false;
    }
}

void frmZAVConfigISO::FillVaultComplianceDocuments()
{
    gISOLinksBusy = true;
    ssgrdDVXDocumentList_->clearSelection();
    const DocumentAccess* access = FindDocumentAccess();
    // The category callback is optional, and a null string is passed on when it is not there.
    const QString categories = access && access->vaultCategories ? access->vaultCategories() : QString();
    // Fills the grid's model directly, from the requirement's controlling documents, the show-all
    // box and the cleaned filter text.
    RetrieveVaultLinkDocuments(*ssgrdDVXDocumentList_->gridModel(), categories,
                               GetControllingDocumentsString(requirementID_), chkAllDocs_->isChecked(),
                               GetVaultFilterClause(txtFilterDocs_->text()));
    // Row 0 is made current and selected only if it exists, as a filter may match nothing.
    if (ssgrdDVXDocumentList_->rowCount() > 0) {
        ssgrdDVXDocumentList_->setCurrentRow(0);
        ssgrdDVXDocumentList_->addSelectedRow(0);
    }
    gISOLinksBusy = false;
}

void frmZAVConfigISO::vaultCellEdited(int row, int column)
{
    ui::DataGrid& grid = *ssgrdDVXDocumentList_;
    // Edits in columns other than Tag store nothing.
    if (gISOLinksBusy || grid.columnName(column).compare(QLatin1String("Tag"), Qt::CaseInsensitive) != 0)
        return;
    const bool ticked = ui::GridModel::isCheckedText(grid.cell(row, column));
    // Vault documents are stored under the negated CatalogueID, so a cell holding 412 is sent as
    // -412, whereas itemChanged sends the list's id unchanged. Keep the sign when changing this
    // call.
    if (!UpdateISOComplianceDocument(requirementID_, -grid.cell(row, QStringLiteral("CatalogueID")).toInt(),
                                     ticked ? QStringLiteral("ADD") : QStringLiteral("REMOVE"))) {
        gISOLinksBusy = true;
        // Puts the opposite tick back after a failed store; the flag makes any cellEdited raised
        // by this write return early.
        grid.setCell(row, column, ui::GridModel::checkText(!ticked));
        gISOLinksBusy = false;
    }
}

void frmZAVConfigISO::vaultDoubleClick()
{
    ui::DataGrid& grid = *ssgrdDVXDocumentList_;
    if (grid.rowCount() == 0)
        return;
    // If no row is current and the grid reports -1, row 0 is used; the check above ensures that it
    // exists.
    const int row = std::max(0, grid.currentRow());
    grid.clearSelection();
    grid.addSelectedRow(row);
    ignoringErrors([&] {
        // Opening is optional: without the callback, the double-click only reduces the selection
        // to this row.
        if (const DocumentAccess* access = FindDocumentAccess(); access && access->openDocumentRow)
            access->openDocumentRow(*grid.gridModel(), row, this);
    });
}

// Blocks until the dialog is closed and returns no result. Ticks are already stored by then, so a
// caller that displays the links has to read them again.
void ShowConfigISO(QWidget* parent, int requirementID, const QString& requirementTitle)
{
    frmZAVConfigISO dialog(parent, requirementID, requirementTitle);
    dialog.exec();
}

}  // namespace zav
