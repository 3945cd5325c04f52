#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zav {

namespace ui {
class GridModel;
}

// What the user typed into a configuration grid since it was loaded: the
// rows he added (key cell 0 or empty) and the cells he changed of stored
// rows, so that a save refused for another user's change can show the list
// as stored now and keep the rest of his work on it for a second save.
struct TypedSinceLoaded
{
    struct Cell
    {
        QString key;       // the stored row's key cell
        int column = 0;
        QString loaded;    // as the grid was loaded
        QString typed;
    };
    QList<QStringList> addedRows;  // every cell of each added row, in column order
    QList<Cell> changedCells;
};

TypedSinceLoaded TypedInto(const ui::GridModel& grid, const QString& keyCell);

// Puts what was typed again on the grid loaded anew: the added rows at its
// foot, and each changed cell where the stored row still holds what the
// first load showed; a cell another user changed meanwhile, or of a row no
// longer stored, shows the stored row and is counted in the result.
int PutTypedAgain(ui::GridModel& grid, const TypedSinceLoaded& typed, const QString& keyCell);

// Whether anything was typed.
bool AnythingTyped(const TypedSinceLoaded& typed);

// What was typed into a grid that shows some rows at a time (a filter): what
// it shows typed now, and what was typed earlier into the rows it does not
// show now.
void KeepTyped(TypedSinceLoaded& kept, const ui::GridModel& grid, const QString& keyCell);
// Whether something kept was typed into a row the grid does not show.
bool TypedOutOfSight(const TypedSinceLoaded& kept, const ui::GridModel& grid, const QString& keyCell);

// What a refused save of a configuration grid leaves on it. Made right
// before the save, it takes what the user typed. When the save was refused
// because another user changed the list meanwhile, the list is to be shown
// as stored now, with the rest of his work put on it again for a second
// Save (putTypedAgain after the list was read again); a save refused for his
// own values (a bad value, a lost connection) leaves the grid as typed, for
// him to mend.
class GridSaveRefusal
{
public:
    GridSaveRefusal(const ui::GridModel& grid, QString keyCell);

    // After the save: whether it was refused for another user's change.
    bool changedMeanwhile() const;
    // On the grid read again: see PutTypedAgain.
    int putTypedAgain(ui::GridModel& grid) const;

private:
    TypedSinceLoaded typed_;
    QString keyCell_;
    int toldBefore_ = 0;
};

}  // namespace zav
