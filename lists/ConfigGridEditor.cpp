/*
 * Adds a new-row line, row deletion, key filtering and a whole-number check to one grid. Keys come
 * through an event filter on the application, finished edits through the grid's cellEdited signal.
 * linePresent_ tells whether the grid's last row is the empty line, and the methods that add the
 * line, remove it or turn it into a row keep the flag in step. After the grid is refilled
 * refreshNewRow has to be called, and removeNewRow before its rows are read for saving.
 */
#include "lists/ConfigGridEditor.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QKeyEvent>

namespace zav {

int KeyAsciiOf(const QKeyEvent& event)
{
    const int key = event.key();
    // Control letters are worked out from the key, not from its text: Ctrl+C gives 3, Ctrl+V 22
    // and Ctrl+X 24.
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString text = event.text();
    // Keys without text, and characters that need two UTF-16 units, end here as -1.
    if (text.size() != 1)
        return -1;
    return text.at(0).unicode();
}

bool ListKeyAllowed(int keyAscii)
{
    return keyAscii == 3 || keyAscii == 8 || keyAscii == 22 || (keyAscii >= 32 && keyAscii <= 38) ||
           (keyAscii >= 40 && keyAscii <= 127);
}

ConfigGridEditor::ConfigGridEditor(ui::DataGrid* grid, QObject* parent) : QObject(parent), grid_(grid)
{
    connect(grid, &ui::DataGrid::cellEdited, this, &ConfigGridEditor::onCellEdited);
    // A model reset drops the line with the other rows, so the flag is cleared without removing
    // anything; left set, it would make refreshNewRow return without adding a line.
    connect(grid->gridModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { linePresent_ = false; });
    // Keys reach the grid or the editor open in one of its cells; the
    // application sees them first, before the editor's own handling of Tab,
    // Enter and Escape.
    qApp->installEventFilter(this);
}

ConfigGridEditor::~ConfigGridEditor()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void ConfigGridEditor::setAllowAddNew(bool on)
{
    allowAddNew_ = on;
    if (on)
        refreshNewRow();
    else
        removeNewRow();
}

void ConfigGridEditor::setNewRowValue(const QString& column, const QString& value)
{
    // Values are written to the line in the order they were set, so a later value for the same
    // column wins.
    lineValues_.append({column, value});
    if (linePresent_ && grid_)
        grid_->setCell(grid_->rowCount() - 1, column, value);
}

void ConfigGridEditor::refreshNewRow()
{
    if (!allowAddNew_ || linePresent_ || !grid_)
        return;
    grid_->addItem(QString());
    for (const auto& [column, value] : lineValues_)
        grid_->setCell(grid_->rowCount() - 1, column, value);
    linePresent_ = true;
}

void ConfigGridEditor::removeNewRow()
{
    if (!linePresent_ || !grid_)
        return;
    linePresent_ = false;
    grid_->gridModel()->removeItem(grid_->rowCount() - 1);
}

bool ConfigGridEditor::isNewRowLine(int row) const
{
    return linePresent_ && grid_ && row == grid_->rowCount() - 1;
}

void ConfigGridEditor::setNumberColumns(const QStringList& columns)
{
    numberColumns_ = columns;
    if (!grid_)
        return;
    ui::GridModel* model = grid_->gridModel();
    model->setEditCheck([this, model](int row, int column, const QString& text) {
        const ui::GridColumn& c = model->column(column);
        if (!numberColumns_.contains(c.name, Qt::CaseInsensitive))
            return true;
        const QString typed = text.trimmed();
        bool number = false;
        // toInt accepts 12 and -3 but not 2.5, nor 3000000000, which is beyond the range of int.
        typed.toInt(&number);
        if (typed.isEmpty() || number)
            return true;
        // The editor losing its focus to the box commits again: refused too.
        if (refusing_)
            return false;
        refusing_ = true;
        const QString kept = model->cell(row, column).trimmed();
        ui::msgBox(QStringLiteral("\"%1\" is not a number; %2 stays %3.")
                       .arg(typed, c.caption.isEmpty() ? c.name : c.caption,
                            kept.isEmpty() ? QStringLiteral("empty") : kept),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation);
        refusing_ = false;
        return false;
    });
}

void ConfigGridEditor::setKeyFilter(std::function<void()> typed)
{
    typed_ = std::move(typed);
}

QWidget* ConfigGridEditor::openEditor() const
{
    // The editor open in the current cell, if any.
    return grid_ ? grid_->indexWidget(grid_->currentIndex()) : nullptr;
}

void ConfigGridEditor::endEdit()
{
    if (QWidget* editor = openEditor()) {
        // The commit has to come before the close, since closing the editor alone discards the
        // typed text.
        emit grid_->itemDelegate()->commitData(editor);
        emit grid_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ConfigGridEditor::cancelEdit()
{
    if (QWidget* editor = openEditor())
        emit grid_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void ConfigGridEditor::onCellEdited(int row, int column)
{
    const bool wasLine = isNewRowLine(row);
    // Cleared before the signal goes out, so a slot already sees an ordinary row. With the line at
    // row 5, its first edit makes row 5 a real row, and refreshNewRow then adds the new line as
    // row 6.
    if (wasLine)
        linePresent_ = false;
    emit cellChanged(row, column);
    if (wasLine)
        refreshNewRow();
}

bool ConfigGridEditor::belongsToGrid(QObject* object) const
{
    if (!grid_ || !object || !object->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(object);
    // An editor open in a cell lies under the viewport, so its keys count as the grid's.
    return widget == grid_ || grid_->viewport()->isAncestorOf(widget);
}

bool ConfigGridEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !belongsToGrid(watched))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // With an editor open, Delete is left to it, to erase text rather than rows.
    if (allowDelete_ && watched == grid_ && key->key() == Qt::Key_Delete &&
        !openEditor()) {
        QList<int> rows = grid_->selectedRows();
        bool removed = false;
        // Going from the end keeps the earlier indexes valid: with rows 2 and 5 listed in that
        // order, 5 goes first and 2 still names the same row.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            if (isNewRowLine(*it))
                continue;
            grid_->gridModel()->removeItem(*it);
            removed = true;
        }
        if (removed)
            emit rowsDeleted();
        return true;
    }
    if (!typed_)
        return QObject::eventFilter(watched, event);
    const int code = KeyAsciiOf(*key);
    // Tab, Enter and Escape move between cells or end the edit, Ctrl+A
    // selects the cell's text: they type nothing and are the grid's and the
    // editor's. Ctrl+X cuts, which changes the cell like a paste.
    if (code < 0 || code == 9 || code == 13 || code == 27 || code == 1)
        return QObject::eventFilter(watched, event);
    // ListKeyAllowed does not pass 24, so a cut has to be let through before it is asked.
    if (code == 24) {
        typed_();
        return QObject::eventFilter(watched, event);
    }
    const bool allowed = ListKeyAllowed(code);
    if (!allowed) {
        QApplication::beep();
        emit keyRefused();
    }
    typed_();
    return !allowed;
}

}  // namespace zav
