#pragma once

#include "platform/ui/DataGrid.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QKeyEvent;

namespace zav {

// The character code a key press types, as the program's key filters judge
// keys: Ctrl+A..Ctrl+Z give 1-26, Backspace 8, Tab 9, Enter 13, Escape 27,
// other keys their character's code; -1 for keys that type nothing (arrows,
// Delete, function keys).
int KeyAsciiOf(const QKeyEvent& event);

// The key rule of the list grids: copy (3), backspace (8), paste (22) and the
// codes 32-38 and 40-127 pass; the apostrophe, every other control code and
// everything above 127 does not.
bool ListKeyAllowed(int keyAscii);

// The editing behaviour a configuration dialog gives one of its grids: a
// line at the foot of the grid where a new row is typed in, the deleting of
// rows where the dialog allows it, an optional filter on typed keys, and the
// ending of the edit in progress.
class ConfigGridEditor : public QObject
{
    Q_OBJECT

public:
    explicit ConfigGridEditor(ui::DataGrid* grid, QObject* parent = nullptr);
    ~ConfigGridEditor() override;

    ui::DataGrid* grid() const { return grid_; }

    // The new-row line: an empty row kept at the foot of the grid. Its first
    // edit turns it into a row of the grid (cellChanged reports that edit)
    // and a new line appears below it.
    void setAllowAddNew(bool on);
    bool allowAddNew() const { return allowAddNew_; }
    // A value the line shows before anything is typed into it (a ticked
    // Active box): what the new row gets unless the user changes it there.
    void setNewRowValue(const QString& column, const QString& value);
    // Puts the line back after the grid was filled.
    void refreshNewRow();
    // Takes the line away, so that a saver sees only the rows entered.
    void removeNewRow();
    bool isNewRowLine(int row) const;

    // The Delete key removes the selected rows from the grid (never from the
    // table); off by default.
    void setAllowDelete(bool on) { allowDelete_ = on; }

    // Filters typed characters by ListKeyAllowed: a refused one is dropped
    // with a beep (and keyRefused). `typed` runs for every character typed,
    // passed or not, and for a cut. Tab, Enter, Escape and Ctrl+A are left to
    // the grid and its editor.
    void setKeyFilter(std::function<void()> typed);

    // Cells of these columns hold whole numbers: a text typed there that is
    // none ("Every" typed as "two") is refused with "\"two\" is not a
    // number; Every stays 2." and the cell keeps its value. An empty cell is
    // no number typed and passes.
    void setNumberColumns(const QStringList& columns);

    // Ends the edit in progress, storing what was typed, or dropping it.
    void endEdit();
    void cancelEdit();

signals:
    // A cell was changed by the user (typing, a tick, a drop-down choice).
    void cellChanged(int row, int column);
    void keyRefused();
    void rowsDeleted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onCellEdited(int row, int column);
    bool belongsToGrid(QObject* object) const;
    QWidget* openEditor() const;

    QPointer<ui::DataGrid> grid_;
    bool allowAddNew_ = false;
    bool allowDelete_ = false;
    bool linePresent_ = false;
    QList<std::pair<QString, QString>> lineValues_;
    std::function<void()> typed_;
    QStringList numberColumns_;
    bool refusing_ = false;
};

}  // namespace zav
