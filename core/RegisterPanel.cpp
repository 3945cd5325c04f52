/*
 * Lays out a register's filter button, caption, search box and grid on a content widget and
 * connects them to the hooks in setup_. Filtering, sorting and editing all lead to a reload, in
 * which setup_.load fills the grid's model and returns the row to select; the count, the sort
 * arrow and the showRow hook follow once that row is current. Searching only moves the current
 * row. Most hooks may be left empty, but load and description are used without a test. The sort
 * text and the search flag are reached through pointers, so what they point to must outlive their
 * use here.
 */
#include "core/RegisterPanel.h"

#include "core/GridClicks.h"
#include "core/GridHelpers.h"
#include "core/GridSearch.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zav {

namespace {

// The new layout installs itself on `content`, which owns it from then on, so the reference stays
// good as long as that widget keeps it. A widget takes only one layout: content must not have one
// yet.
QVBoxLayout& edgeToEdgeColumn(QWidget& content)
{
    auto* column = new QVBoxLayout(&content);
    column->setContentsMargins(0, 0, 0, 0);
    return *column;
}

}  // namespace

// For a content widget without a layout. The other constructor adds to a layout the caller already
// has.
RegisterPanel::RegisterPanel(RegisterPanelSetup setup, QWidget& content)
    : RegisterPanel(std::move(setup), content, edgeToEdgeColumn(content))
{
}

// `content` is the parent of the panel as well as of the widgets made here, so it destroys them
// all and the raw pointers need no delete.
RegisterPanel::RegisterPanel(RegisterPanelSetup setup, QWidget& content, QVBoxLayout& layout)
    : QObject(&content), setup_(std::move(setup)), content_(content), layout_(layout)
{
    // Gives Search a flag to work with when the caller brings none, so it can use the pointer
    // untested.
    if (!setup_.searchNext)
        setup_.searchNext = &ownSearchNext_;
    setObjectName(setup_.gridName + QStringLiteral("Panel"));

    top_ = new QHBoxLayout;
    layout.addLayout(top_);
    filter_ = new QPushButton(QStringLiteral("FILTER"), &content);
    filter_->setObjectName(setup_.filterButtonName);
    filter_->setToolTip(QStringLiteral("Right click to turn OFF "));
    // Makes Qt deliver the right button to the button itself as mouse events instead of asking for
    // a context menu; eventFilter waits for that release.
    filter_->setContextMenuPolicy(Qt::PreventContextMenu);
    filter_->installEventFilter(this);
    top_->addWidget(filter_);
    // Captions are written with a doubled ampersand: "Parts && Tools" shows as "Parts & Tools".
    // replace() changes its string in place, hence the copy of the setup's text.
    caption_ = new QLabel(QString(setup_.gridCaption).replace(QStringLiteral("&&"), QStringLiteral("&")), &content);
    caption_->setObjectName(setup_.captionName.isEmpty() ? setup_.gridName + QStringLiteral("Caption")
                                                         : setup_.captionName);
    caption_->setAlignment(Qt::AlignCenter);
    top_->addWidget(caption_, 1);
    search_ = new QLineEdit(&content);
    search_->setObjectName(setup_.searchBoxName);
    search_->setFixedWidth(ui::twipsToPixels(setup_.searchWidthTwips, content.logicalDpiX()));
    search_->installEventFilter(this);
    top_->addWidget(search_);
    searchImage_ = new QToolButton(&content);
    searchImage_->setObjectName(setup_.searchImageName);
    searchImage_->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-find"), content.style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    searchImage_->setAutoRaise(true);
    searchImage_->setCursor(Qt::PointingHandCursor);
    top_->addWidget(searchImage_);
    connect(searchImage_, &QToolButton::clicked, this, [this] {
        if (setup_.searchChanged)
            setup_.searchChanged();
        else
            Search();
    });
    // With this hook the panel's own Search is not used: typing, the image and Enter all call the
    // hook. textChanged also fires when code sets the text.
    if (setup_.searchChanged)
        connect(search_, &QLineEdit::textChanged, this, [this] { setup_.searchChanged(); });
    connect(filter_, &QPushButton::clicked, this, [this] { filterClick(); });

    grid_ = new ui::DataGrid(setup_.gridName, &content);
    grid_->setToolTip(QStringLiteral("Right click for pop-up menu or double click to access related information "));
    // Columns given in the setup take the place of the description's.
    grid_->setColumns(setup_.columns.isEmpty() ? setup_.description->gridColumns() : setup_.columns);
    grid_->setAllowUpdate(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(true);
    GridClickHooks clicks;
    clicks.click = [this] { gridClick(); };
    clicks.doubleClick = [this] {
        if (setup_.doubleClick)
            setup_.doubleClick();
    };
    clicks.contextMenu = [this](const QPoint& at) {
        if (setup_.contextMenu)
            setup_.contextMenu(at);
    };
    new GridClicks(*grid_, std::move(clicks));
    layout.addWidget(grid_, 1);
    connect(grid_, &ui::DataGrid::headClick, this, [this](int c) { headClick(c); });
    connect(grid_, &ui::DataGrid::currentRowChanged, this, [this](int, int) {
        if (setup_.rowChange)
            setup_.rowChange();
    });

    // Made here, so that showCount can write to it from the first load on, but put into a layout
    // only by addNotesAndCount.
    count_ = new QLabel(ItemCountText(-1, 0), &content);
    count_->setObjectName(setup_.countLabelName);
    count_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // A twip is 1/1440 inch: 1800 of them are 1.25 inches, 120 pixels at 96 dpi.
    count_->setMinimumWidth(ui::twipsToPixels(1800, content.logicalDpiX()));
}

// Adds at the end of the layout, so the order of the calls is the order on screen. The grid needs
// its object name beforehand, as the caption's name is made from it.
void RegisterPanel::addCaptionedGrid(QWidget* grid, const QString& caption, int stretch)
{
    auto* label = new QLabel(caption, &content_);
    label->setObjectName(grid->objectName() + QStringLiteral("Caption"));
    label->setAlignment(Qt::AlignCenter);
    layout_.addWidget(label);
    layout_.addWidget(grid, stretch);
}

RegisterPanel::NotesBoxes RegisterPanel::addNotesAndCount(const char* detailsName, const char* trackingName)
{
    NotesBoxes boxes{MakePanelDetailBox(content_, detailsName, 840), MakePanelDetailBox(content_, trackingName, 840)};
    auto* bottom = new QHBoxLayout;
    layout_.addLayout(bottom);
    // The two numbers are stretch factors and matter only as a ratio: details gets about 39% of
    // the width, tracking about 61%.
    bottom->addWidget(boxes.details, 4515);
    bottom->addWidget(boxes.tracking, 7095);
    auto* countRow = new QHBoxLayout;
    layout_.addLayout(countRow);
    countRow->addStretch(1);
    countRow->addWidget(count_);
    return boxes;
}

// Also remembers the boxes and the grid columns that feed them. After the form with two names,
// notes_ is not set and filling the boxes is left to the caller.
RegisterPanel::NotesBoxes RegisterPanel::addNotesAndCount(const char* detailsName, const char* trackingName,
                                                          const QString& detailsColumn, const QString& trackingColumn)
{
    notes_ = addNotesAndCount(detailsName, trackingName);
    detailsColumn_ = detailsColumn;
    trackingColumn_ = trackingColumn;
    return notes_;
}

void RegisterPanel::showNotes()
{
    if (!notes_.details)
        return;
    if (grid_->rowCount() == 0) {
        notes_.details->clear();
        notes_.tracking->clear();
    } else {
        notes_.details->setPlainText(currentCell(detailsColumn_));
        notes_.tracking->setPlainText(currentCell(trackingColumn_));
    }
}

// Shows the result of a search, with -1 for nothing found. A showFound hook replaces all of it.
// Otherwise only the details text is set; the tracking box is merely repainted.
void RegisterPanel::showFound(int row)
{
    if (setup_.showFound) {
        setup_.showFound(row);
        return;
    }
    if (!notes_.details)
        return;
    if (row < 0)
        notes_.details->clear();
    else
        notes_.details->setPlainText(grid_->cell(row, detailsColumn_));
    notes_.details->viewport()->update();
    notes_.tracking->viewport()->update();
}

void RegisterPanel::restoreLayout()
{
    const RegisterDescription& d = *setup_.description;
    // The description's column order is the fallback for when RestoreGridLayout gives nothing
    // back. The row height is set after either path, so the setup's value has the last word.
    if (RestoreGridLayout(*grid_, d.layoutName).isEmpty())
        MoveColumnsToOrder(*grid_, d.displayOrder);
    grid_->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(setup_.rowHeightTwips, grid_->logicalDpiY()));
}

QString RegisterPanel::currentCell(const QString& column) const
{
    return grid_->cell(grid_->currentRow(), column);
}

// Gives 0 for an empty grid or a key that is not a number, the value FillGridRows takes as "no
// item".
int RegisterPanel::currentKey() const
{
    return grid_->rowCount() > 0 ? currentCell(setup_.description->keyColumn).toInt() : 0;
}

// Loads the rows again and selects the one that load returns for selectID. The old selection is
// cleared first because addSelectedRow adds to it.
void RegisterPanel::reload(int selectID)
{
    const int row = setup_.load(*grid_->gridModel(), setup_.sortText ? *setup_.sortText : kDefaultSortOrder, selectID);
    grid_->clearSelection();
    if (row >= 0 && row < grid_->rowCount()) {
        grid_->setCurrentRow(row);
        grid_->addSelectedRow(row);
        grid_->ensureRowVisible(row);
    }
    showCount();
    showSortArrow();
    // Comes last, when the current row is settled; -1 tells the hook that the grid is empty.
    if (setup_.showRow)
        setup_.showRow(grid_->rowCount() > 0 ? grid_->currentRow() : -1);
}

// Differs from reload when the edited item is no longer listed: the selection then stays at its
// old position instead of going to the row load fell back to.
void RegisterPanel::reloadAfterEdit(int key, int oldRow)
{
    const int row = setup_.load(*grid_->gridModel(), setup_.sortText ? *setup_.sortText : kDefaultSortOrder, key);
    grid_->clearSelection();
    if (row >= 0 && row < grid_->rowCount()) {
        int current = row;
        // Say row 7 of 20 was deleted and load gives row 0: the key there differs, so row 7 is
        // chosen, now holding another item. If it was the last row, 19, only 19 rows remain, the
        // position is out of range and load's row stands.
        if (grid_->cell(row, setup_.description->keyColumn).toInt() != key && oldRow >= 0 && oldRow < grid_->rowCount())
            current = oldRow;
        grid_->setCurrentRow(current);
        grid_->addSelectedRow(current);
        ScrollGridToRow(*grid_, current);
    }
    showCount();
    showSortArrow();
    if (setup_.showRow)
        setup_.showRow(grid_->rowCount() > 0 ? grid_->currentRow() : -1);
}

void RegisterPanel::newItem(const ShowDetails& show, QWidget* parent)
{
    if (!show) {
        if (setup_.setStatus)
            setup_.setStatus(QStringLiteral("Requested function not available!"));
        return;
    }
    // Key 0 opens the dialog for a new item. A result of 0 or less leaves the grid as it is; a key
    // above 0 is selected after the reload.
    const int saved = show(parent, 0);
    if (saved > 0)
        reload(saved);
}

void RegisterPanel::sayNotAvailable()
{
    if (setup_.setStatus)
        setup_.setStatus(QStringLiteral("Requested function not available!"));
    // Must follow setStatus, so that the painting already includes the new text.
    if (setup_.paintNow)
        setup_.paintNow();
}

// An empty grid is reported before a missing dialog, so the message box wins when both hold.
void RegisterPanel::editItem(const ShowDetails& show, QWidget* parent, const QString& emptyText,
                             const QString& emptyTitle)
{
    if (grid_->rowCount() == 0) {
        ui::msgBox(emptyText, ui::Buttons::OKOnly, ui::Icon::None, emptyTitle);
        return;
    }
    if (!show) {
        if (setup_.setStatus)
            setup_.setStatus(QStringLiteral("Requested function not available!"));
        return;
    }
    // Position and key are read before the dialog opens, while the grid still stands on the item
    // to edit. The dialog's result is not looked at, so the rows are loaded again however it was
    // closed.
    const int old = grid_->currentRow();
    const int edited = currentKey();
    show(parent, edited);
    reloadAfterEdit(edited, old);
}

void RegisterPanel::reloadKeepingCurrent()
{
    if (setup_.reloadCurrent) {
        setup_.reloadCurrent();
        return;
    }
    // The key is read before load replaces the rows it comes from.
    reload(currentKey());
}

void RegisterPanel::showSortArrow()
{
    ShowSortArrow(*grid_, *setup_.description, setup_.sortText ? *setup_.sortText : QString());
}

// The order starts as ascending and sortedColumn can change it along with choosing the column.
void ShowSortArrow(ui::DataGrid& grid, const RegisterDescription& description, const QString& sortText)
{
    Qt::SortOrder order = Qt::AscendingOrder;
    const int column = description.sortedColumn(sortText, order);
    grid.setSortArrow(column, order);
}

void RegisterPanel::showCount()
{
    // Every reload passes here: the caption says whether a filter holds.
    if (setup_.filterOn)
        caption_->setText(QString(setup_.gridCaption).replace(QStringLiteral("&&"), QStringLiteral("&"))
                          + (setup_.filterOn() ? QStringLiteral(" - FILTER ON") : QString()));
    const int row = grid_->rowCount() == 0 ? -1 : grid_->currentRow();
    count_->setText(setup_.countText ? setup_.countText(row, grid_->rowCount()) : ItemCountText(row, grid_->rowCount()));
}

// runFilter reports whether to reload, so a false result leaves the rows alone. Without that hook
// the rows are loaded again whatever showFilter did. Either way the grid gets the focus back.
void RegisterPanel::filterClick()
{
    if (setup_.runFilter) {
        if (setup_.runFilter())
            reloadKeepingCurrent();
        grid_->setFocus();
        return;
    }
    if (setup_.showFilter)
        setup_.showFilter();
    reloadKeepingCurrent();
    grid_->setFocus();
}

// Turns the filter off through the hook, then loads; `wait` lasts until the end of the method and
// so covers the load too.
void RegisterPanel::filterRightClick()
{
    ui::WaitCursor wait;
    if (setup_.resetFilter)
        setup_.resetFilter();
    reloadKeepingCurrent();
    grid_->setFocus();
}

// Looks for the next row holding the search text, starting from the current one. The flag behind
// searchNext carries over from one call to the next whether a search is under way.
void RegisterPanel::Search()
{
    ui::WaitCursor wait;
    const int start = grid_->currentRow();
    grid_->clearSelection();
    bool& underWay = *setup_.searchNext;
    const GridSearchResult found =
        FindNextGridRow(*grid_->gridModel(), setup_.description->searchedColumns(), search_->text(), start, underWay);
    if (found.row < 0) {
        // Goes back to where the search began, and the flag is cleared so that the next call
        // starts a new search.
        if (start >= 0)
            grid_->setCurrentRow(start);
        underWay = false;
        showFound(-1);
        if (setup_.setStatus)
            setup_.setStatus(QStringLiteral("Searched to end of list!"));
        count_->setText(ItemCountText(start, grid_->rowCount()));
    } else {
        grid_->setCurrentRow(found.row);
        grid_->addSelectedRow(found.row);
        grid_->ensureRowVisible(found.row);
        QCoreApplication::processEvents();
        // Set only after the row change and processEvents, whose handlers may run other code:
        // whatever they do to the flag, the search's own result stands.
        underWay = found.underWay;
        showFound(found.row);
        if (setup_.setStatus)
            setup_.setStatus(QString());
        count_->setText(ItemCountText(found.row, grid_->rowCount()));
    }
    grid_->viewport()->update();
}

void RegisterPanel::gridClick()
{
    if (grid_->rowCount() > 0)
        grid_->addSelectedRow(grid_->currentRow());
    showCount();
}

// A headClick hook takes over completely, and without a sort text to write to a click changes
// nothing. Otherwise the new text must be stored before the reload, which passes it on to load.
void RegisterPanel::headClick(int column)
{
    if (setup_.headClick) {
        setup_.headClick(column);
        return;
    }
    if (!setup_.sortText)
        return;
    *setup_.sortText = setup_.clickedSort ? setup_.clickedSort(column)
                                          : setup_.description->clickedSortText(*setup_.sortText, column);
    reloadKeepingCurrent();
}

// Returning true keeps the event from the widget. Left clicks on the filter button pass through
// and arrive as its clicked signal.
bool RegisterPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == filter_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        filterRightClick();
        return true;
    }
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the number pad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter searches; Ctrl+Enter (a line feed) is swallowed.
            if (key->modifiers() & Qt::ControlModifier)
                return true;
            if (setup_.searchChanged)
                setup_.searchChanged();
            else
                Search();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// `content` owns the box, but the caller still has to put it into a layout. The height follows the
// vertical dpi: 840 twips are 56 pixels at 96 dpi.
QPlainTextEdit* MakePanelDetailBox(QWidget& content, const char* name, int heightTwips)
{
    auto* box = new QPlainTextEdit(&content);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    // A bar that is always there keeps the width for wrapped text the same for short and long
    // notes.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setStyleSheet(QStringLiteral("QPlainTextEdit { color: rgb(0, 0, 192); background: white; }"));
    box->setFixedHeight(ui::twipsToPixels(heightTwips, content.logicalDpiY()));
    return box;
}

}  // namespace zav
