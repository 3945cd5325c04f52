#pragma once

#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

// Typing into a grid's cells as the user types: a click on the first cell,
// the texts one after another with Tab between them, Enter after the last.
namespace zavtest {

inline QPoint CellCenter(zav::ui::DataGrid* grid, int row, int column)
{
    const QModelIndex index = grid->gridModel()->index(row, column);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

inline void TypeAcrossCells(zav::ui::DataGrid* grid, int row, const QString& column, const QStringList& texts)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, row, grid->columnIndex(column)));
    QTest::keyClick(grid, Qt::Key_F2);  // opens the cell's editor
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), texts.at(i));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits an edit ended by Enter on its next turn
}

// Keys typed one by one into whatever has the focus at each key, as a
// keyboard types them: a key that opens an editor hands the next ones to it.
inline void TypeIntoFocus(const QString& text)
{
    for (const QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

// Opens a cell's editor, selects its text with Ctrl+A and types over it.
inline void RetypeCell(zav::ui::DataGrid* grid, int row, const QString& column, const QString& text)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, row, grid->columnIndex(column)));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Rows the user typed into new lines at the foot of a grid model, every cell
// of them (ids too), as a saver then sees them: nothing of them was loaded.
inline void AddTypedRows(zav::ui::GridModel& model, const QStringList& rows)
{
    for (const QString& row : rows) {
        model.addItem(QString());
        const QStringList cells = row.split(QLatin1Char('\t'));
        for (qsizetype c = 0; c < cells.size(); ++c)
            model.setCell(model.count() - 1, int(c), cells.at(c));
    }
}

}  // namespace zavtest
