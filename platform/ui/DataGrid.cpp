/*
 * Shows the rows of a GridModel in a QTableView whose columns can be addressed by name, and keeps
 * column widths in twips beside the pixel sizes held by the header. Edits pass through
 * GridDelegate, which asks the grid for the column's drop-down and writes the result to the model;
 * the model's cellEdited is passed on as the grid's own signal. A column index is the header's
 * logical index and a display position its visual index, so reordering moves sections and leaves
 * the model alone. Captions are fitted at the first showing; columns set later are fitted at once.
 */
#include "platform/ui/DataGrid.h"

#include "platform/ui/DataDropDown.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace zav::ui {

namespace {

// Check-box cells toggle on a click anywhere in the cell or on Space;
// drop-down columns edit in the column's DataDropDown.
class GridDelegate final : public QStyledItemDelegate
{
public:
    explicit GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        DataDropDown* dropDown = grid_->columnDropDown(index.column());
        if (!dropDown)
            return QStyledItemDelegate::createEditor(parent, option, index);
        // A row picked from the open list is stored at once.
        auto* self = const_cast<GridDelegate*>(this);
        // The pick callback must exist before the editor it refers to, so both sides share this
        // holder, which is filled once the editor has been made. A call that comes earlier, or
        // after the editor is destroyed, finds the QPointer null and does nothing.
        auto holder = std::make_shared<QPointer<QComboBox>>();
        QComboBox* editor = dropDown->createEditor(parent, [self, holder] {
            if (QComboBox* e = *holder) {
                // commitData makes the view call setModelData, so it has to come before
                // closeEditor, after which the view gives up the editor.
                emit self->commitData(e);
                emit self->closeEditor(e);
            }
        });
        *holder = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        DataDropDown* dropDown = grid_->columnDropDown(index.column());
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (dropDown && combo)
            dropDown->setEditorValue(combo, index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        DataDropDown* dropDown = grid_->columnDropDown(index.column());
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (dropDown && combo) {
            QString value;
            // Without a value from the editor the cell keeps its text, and the standard delegate
            // is not tried either. The drop-down hears of the chosen list row after the model has
            // been given the value.
            if (dropDown->editorValue(combo, &value)) {
                model->setData(index, value, Qt::EditRole);
                dropDown->noteChosen(combo->currentIndex());
            }
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Handles checkable, enabled cells here because the standard delegate reacts to clicks on the
    // box alone, not on the rest of the cell. Returning true marks the event as used up, which
    // also stops the view from opening an editor for it.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const Qt::ItemFlags flags = model->flags(index);
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // option.rect is the whole cell, so letting go of the button outside it changes
            // nothing.
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            break;
        }
        case QEvent::MouseButtonDblClick:
            return true;  // the release already toggled
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            break;
        }
        default:
            return false;
        }
        // A partly checked cell does not equal Checked, so it becomes Checked first and is cleared
        // by the next toggle.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    DataGrid* grid_;
};

// The designed widths come from forms drawn with another font: a shown
// column is made as wide as its caption needs at this desktop's font, and
// that width counts as the one set.
void fitColumnsToCaptions(QTableView* grid, QList<int>& widthTwips)
{
    QHeaderView* head = grid->horizontalHeader();
    const int dpi = grid->logicalDpiX();
    // Stops at the shorter of header and width list, which keeps widthTwips[c] below in range.
    for (int c = 0; c < head->count() && c < widthTwips.size(); ++c) {
        // A column designed with width 0 stays closed, just like a hidden one.
        if (head->isSectionHidden(c) || head->sectionSize(c) == 0)
            continue;
        const int needed = head->sectionSizeHint(c);
        if (head->sectionSize(c) < needed) {
            head->resizeSection(c, needed);
            // At 96 dpi a needed width of 80 pixels is stored as 80 * 1440 / 96 = 1200 twips.
            // Without this, columnWidthTwips would take the wider section for a drag by the user.
            widthTwips[c] = pixelsToTwips(needed, dpi);
        }
    }
}

}  // namespace

DataGrid::DataGrid(const QString& objectName, QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    setObjectName(objectName);
    // Setting the model creates the view's selection model, so this must precede the connection to
    // selectionModel() below. Another setModel later would replace that object and cut off
    // currentRowChanged.
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Scrolling per item makes the scroll bar's value a row number, which setFirstVisibleRow
    // relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    QHeaderView* head = horizontalHeader();
    head->setSectionsClickable(true);
    head->setSectionsMovable(true);
    head->setHighlightSections(false);
    // With a larger minimum, narrow widths would be raised to it and no longer read back as they
    // were set.
    head->setMinimumSectionSize(0);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setStretchLastSection(false);

    // Record selectors: a narrow blank column; rows keep one fixed height,
    // so that large fills need no per-row measuring.
    QHeaderView* rowsHead = verticalHeader();
    rowsHead->setSectionResizeMode(QHeaderView::Fixed);
    rowsHead->setDefaultSectionSize(fontMetrics().height() + 6);
    rowsHead->setFixedWidth(14);

    connect(head, &QHeaderView::sectionClicked, this, &DataGrid::headClick);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
    // Moving between cells of one row is not reported. Row -1 stands for no cell, for instance as
    // the previous row when a first cell becomes current.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                emit currentRowChanged(current.isValid() ? current.row() : -1,
                                       previous.isValid() ? previous.row() : -1);
            });
    connect(model_, &GridModel::cellEdited, this, &DataGrid::cellEdited);
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    // The model comes first: the header takes its section count from it, and the moves and sizes
    // below need those sections to exist.
    model_->setColumns(columns);
    QHeaderView* head = horizontalHeader();
    widthTwips_.clear();
    for (int c = 0; c < columns.size(); ++c) {
        // Going from the left keeps finished positions in place, because column c is then at
        // position c or further right. The order 2,0,1 becomes 0,2,1 and then 0,1,2.
        head->moveSection(head->visualIndex(c), c);
        widthTwips_ << columns.at(c).widthTwips;
        head->resizeSection(c, twipsToPixels(columns.at(c).widthTwips, logicalDpiX()));
        QTableView::setColumnHidden(c, columns.at(c).hidden);
    }
    if (shownOnce_)
        fitColumnsToCaptions(this, widthTwips_);
}

void DataGrid::setSortArrow(int column, Qt::SortOrder order)
{
    model_->setSortArrow(column, order);
}

void DataGrid::setColumnCaption(const QString& name, const QString& caption)
{
    model_->setColumnCaption(columnIndex(name), caption);
}

void DataGrid::setColumnHidden(const QString& name, bool hidden)
{
    const int c = columnIndex(name);
    if (c >= 0)
        QTableView::setColumnHidden(c, hidden);
}

bool DataGrid::isColumnHidden(const QString& name) const
{
    const int c = columnIndex(name);
    return c >= 0 && QTableView::isColumnHidden(c);
}

int DataGrid::columnWidthTwips(int column) const
{
    if (column < 0 || column >= widthTwips_.size())
        return 0;
    const int twips = widthTwips_.at(column);
    // A hidden column keeps the width it had; a shown one reports what the
    // user dragged it to, unless that is still the width last set.
    if (QTableView::isColumnHidden(column))
        return twips;
    const int pixels = horizontalHeader()->sectionSize(column);
    // At 96 dpi a set width of 1000 twips gives 67 pixels, which would convert back to 1005, so
    // the stored 1000 is returned. Dragged to 80 pixels, the same column reports 1200.
    if (pixels == twipsToPixels(twips, logicalDpiX()))
        return twips;
    return pixelsToTwips(pixels, logicalDpiX());
}

void DataGrid::setColumnWidthTwips(int column, int twips)
{
    // Zero is accepted and closes the column without setting its hidden flag; negative widths and
    // unknown columns are ignored.
    if (column < 0 || column >= widthTwips_.size() || twips < 0)
        return;
    widthTwips_[column] = twips;
    horizontalHeader()->resizeSection(column, twipsToPixels(twips, logicalDpiX()));
}

int DataGrid::columnAtPosition(int position) const
{
    if (position < 0 || position >= columnCount())
        return -1;
    return horizontalHeader()->logicalIndex(position);
}

// The inverse of columnAtPosition: with column 2 dragged to the far left, columnPosition(2) is 0
// and columnAtPosition(0) is 2.
int DataGrid::columnPosition(int column) const
{
    if (column < 0 || column >= columnCount())
        return -1;
    return horizontalHeader()->visualIndex(column);
}

void DataGrid::moveColumn(int column, int position)
{
    if (column < 0 || column >= columnCount() || position < 0 || position >= columnCount())
        return;
    // moveSection counts in display positions on both sides, so the column's present place is
    // looked up first. The columns between the two places shift by one.
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), position);
}

void DataGrid::setColumnLocked(const QString& name, bool locked)
{
    model_->setColumnLocked(columnIndex(name), locked);
}

bool DataGrid::isColumnLocked(const QString& name) const
{
    const int c = columnIndex(name);
    // The index is tested first so that the model is not asked for column -1 when the name is
    // unknown.
    return c >= 0 && model_->column(c).locked;
}

// Drop-downs are filed by lower-case name and not by index, so an assignment outlasts setColumns
// and can be made before the column exists.
void DataGrid::setColumnDropDown(const QString& name, DataDropDown* dropDown)
{
    if (dropDown)
        dropDowns_.insert(name.toLower(), dropDown);
    else
        dropDowns_.remove(name.toLower());
}

DataDropDown* DataGrid::columnDropDown(int column) const
{
    if (dropDowns_.isEmpty() || column < 0 || column >= columnCount())
        return nullptr;
    // A column without an entry and a drop-down destroyed in the meantime both give nullptr, which
    // sends GridDelegate to the standard editor.
    return dropDowns_.value(columnName(column).toLower());
}

int DataGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Finds a column to pair with a row when only the row matters. It tries the column at the left
// edge of the view, then the first shown one in display order, then settles for 0 if all are
// hidden; -1 means there are no columns. Starting at the left edge keeps scrollTo from jumping to
// a column far to the side.
int DataGrid::shownColumnForScrolling() const
{
    const int atLeft = columnAt(0);
    if (atLeft >= 0 && !QTableView::isColumnHidden(atLeft))
        return atLeft;
    for (int p = 0; p < columnCount(); ++p) {
        const int c = horizontalHeader()->logicalIndex(p);
        if (!QTableView::isColumnHidden(c))
            return c;
    }
    return columnCount() > 0 ? 0 : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    // Staying in the current column keeps a change of row from also moving the current cell
    // sideways.
    const int column = current.isValid() ? current.column() : shownColumnForScrolling();
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
}

void DataGrid::addSelectedRow(int row)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    // Column 0 merely names the row, as the Rows flag widens the selection to all its columns.
    // Rows selected earlier stay selected, and the selection model does not enforce the view's
    // single-selection mode, so a caller who wants one row must clear first.
    selectionModel()->select(model_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        // Ranges come in no fixed order and may share rows, hence the sort and unique below:
        // ranges 5-6 and 2-3 give 2, 3, 5, 6.
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows << r;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void DataGrid::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int DataGrid::firstVisibleRow() const
{
    if (rowCount() == 0)
        return -1;
    const int row = rowAt(0);
    // rowAt answers -1 when no row lies at the top edge; since rows exist here, the first one is
    // reported.
    return row >= 0 ? row : 0;
}

void DataGrid::setFirstVisibleRow(int row)
{
    if (rowCount() == 0)
        return;
    // The scroll range follows a refill only after the pending layout.
    executeDelayedItemsLayout();
    // The check for an empty grid also protects clamp, whose upper bound must not be below 0. Row
    // 500 of 20 becomes 19, and the scroll bar then stops at its own maximum, so a row near the
    // end may not reach the top.
    verticalScrollBar()->setValue(verticalHeader()->visualIndex(std::clamp(row, 0, rowCount() - 1)));
}

int DataGrid::visibleRowCount() const
{
    const int h = defaultRowHeight();
    // Integer division drops a row that is partly shown: 205 pixels at 20 per row count as 10.
    return h > 0 ? viewport()->height() / h : 0;
}

int DataGrid::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

bool DataGrid::reselectByKey(const QString& columnName, const QString& keyText)
{
    const int row = model_->findRow(columnIndex(columnName), keyText);
    if (row < 0)
        return false;
    // The old selection has to go first, because setCurrentRow leaves it alone and addSelectedRow
    // adds to it. The key is looked up before this point so that a miss changes nothing.
    clearSelection();
    setCurrentRow(row);
    addSelectedRow(row);
    ensureRowVisible(row);
    return true;
}

void DataGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // Later showings keep the widths and the scroll position as the user left them.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Fitting comes before widening, which adds up the section sizes and must see the final ones.
    fitColumnsToCaptions(this, widthTwips_);
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    if (widenWindow_)
        widenWindowToColumns();
}

void DataGrid::widenWindowToColumns()
{
    QHeaderView* head = horizontalHeader();
    int columns = 0;
    for (int c = 0; c < head->count(); ++c)
        if (!head->isSectionHidden(c))
            columns += head->sectionSize(c);
    const int need = columns - viewport()->width();
    QWidget* window = this->window();
    // Nothing is done when the columns already fit or when the grid is itself the window.
    if (need <= 0 || !window || window == this)
        return;
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
    const int frame = window->frameGeometry().width() - window->width();
    const int widest = screen.isValid() ? screen.width() - frame : window->width() + need;
    // The inner max keeps a window that is already wider than the screen from shrinking. With a
    // window of 800, a need of 300, a screen of 1024 and a frame of 16, widest is 1008 and the
    // result is min(1100, 1008) = 1008.
    window->resize(std::min(window->width() + need, std::max(window->width(), widest)), window->height());
    // right() is the last pixel inside a rectangle, hence the + 1 when the window is moved back.
    // If the frame is wider than the screen, the left edge wins.
    if (screen.isValid() && window->frameGeometry().right() > screen.right())
        window->move(std::max(screen.left(), screen.right() + 1 - window->frameGeometry().width()), window->y());
}

void DataGrid::ensureRowVisible(int row)
{
    const int column = shownColumnForScrolling();
    if (row < 0 || row >= rowCount() || column < 0)
        return;
    executeDelayedItemsLayout();
    scrollTo(model_->index(row, column), QAbstractItemView::EnsureVisible);
}

QString DataGrid::layoutText() const
{
    QString text = QStringLiteral(":");
    for (int p = 0; p < columnCount(); ++p) {
        const int c = horizontalHeader()->logicalIndex(p);
        // With column 1 (1200 twips) shown left of column 0 (900 twips) the text is
        // ":1-1200:0-900:". Hidden columns are listed too, without a mark, and a grid without
        // columns gives ":".
        text += QStringLiteral("%1-%2:").arg(c).arg(columnWidthTwips(c));
    }
    return text;
}

void DataGrid::applyLayoutText(const QString& text)
{
    static const QRegularExpression entryForm(QStringLiteral("^\\s*(\\d+)-(\\d+(?:\\.\\d*)?)\\s*$"));
    const int n = columnCount();
    const QStringList entries = text.split(u':', Qt::SkipEmptyParts);
    QList<int> named;
    // Entries that are skipped still count towards the limit of n.
    for (qsizetype k = 0; k < entries.size() && k < n; ++k) {
        const QRegularExpressionMatch m = entryForm.match(entries.at(k));
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const int column = m.captured(1).toInt(&ok);
        if (!ok || column >= n || named.contains(column))
            continue;
        named << column;
        // Widths may carry decimals and are rounded, so "2-1500.6" sets column 2 to 1501 twips.
        setColumnWidthTwips(column, static_cast<int>(std::lround(m.captured(2).toDouble())));
    }
    if (named.isEmpty())
        return;
    // The full order is worked out before any section moves, since moving changes what
    // logicalIndex returns. With three columns in design order, ":2-1500:0-900:" names 2 and 0,
    // and column 1 is appended: 2,0,1.
    QList<int> order = named;
    QHeaderView* head = horizontalHeader();
    for (int p = 0; p < n; ++p) {
        const int c = head->logicalIndex(p);
        if (!named.contains(c))
            order << c;
    }
    // Filling positions from the left, as in setColumns, leaves the ones already placed untouched.
    for (int p = 0; p < n; ++p)
        head->moveSection(head->visualIndex(order.at(p)), p);
}

}  // namespace zav::ui
