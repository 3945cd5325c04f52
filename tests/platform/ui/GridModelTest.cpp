/*
 * Checks the grid's table model as the program and as a view use it, with rows held as
 * TAB-separated text or supplied by a source. Most tests share one set of four columns. Writes
 * take two paths: setCell and setStoredCell act for the program, while setData acts for the user
 * and must pass the update switch, the column lock and the edit check. The model also remembers
 * rows as loaded, which decides what counts as changed. A counting source shows when cells are
 * asked for and when the model can do without it.
 */
#include "platform/ui/GridModel.h"

#include <QSignalSpy>
#include <memory>
#include <gtest/gtest.h>

using namespace zav::ui;

namespace {

// The flags after the width differ by position: the second makes Closed a check box, and the third
// locks Owner against edits by the user but not by the program.
QList<GridColumn> actionColumns()
{
    return {
        {QStringLiteral("ActionID"), QStringLiteral("ID"), 600, true},
        {QStringLiteral("Action"), QStringLiteral("Action"), 3000},
        {QStringLiteral("Closed"), QStringLiteral("Closed"), 600, false, true},
        {QStringLiteral("Owner"), QStringLiteral("Owner"), 1500, false, false, true},
    };
}

TEST(GridModel, CellsByNameFromTabSeparatedRows)
{
    GridModel model;
    model.setColumns(actionColumns());
    // The rows are uneven on purpose. Row 1 has two cells, and the missing ones read as empty. Row
    // 2 has an empty Action, which must not shift the cells after it, and a fifth cell that adds
    // no column.
    model.setRows({QStringLiteral("12\tFix the guard\t-1\tAnn"), QStringLiteral("13\tShort row"),
                   QStringLiteral("14\t\t0\tBob\textra")});
    model.addItem(QStringLiteral("15\tLast\t0\tCy"));

    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.cell(0, QStringLiteral("Action")), QStringLiteral("Fix the guard"));
    EXPECT_EQ(model.cell(0, QStringLiteral("owner")), QStringLiteral("Ann"));  // names ignore case
    EXPECT_EQ(model.cell(1, QStringLiteral("Owner")), QString());
    EXPECT_EQ(model.cell(2, QStringLiteral("Action")), QString());
    EXPECT_EQ(model.cell(2, QStringLiteral("Owner")), QStringLiteral("Bob"));
    EXPECT_EQ(model.cell(3, 0), QStringLiteral("15"));
    // An unknown name and a row out of range both read as empty, just like an empty cell. Only
    // columnIndex, with its -1, tells that a column does not exist.
    EXPECT_EQ(model.cell(0, QStringLiteral("NoSuchColumn")), QString());
    EXPECT_EQ(model.cell(9, 0), QString());
    EXPECT_EQ(model.columnIndex(QStringLiteral("CLOSED")), 2);
    EXPECT_EQ(model.columnIndex(QStringLiteral("Nope")), -1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Action"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Fix the guard"));
    // A check-box cell shows no text, only its state.
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid());
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);

    // New columns keep the rows.
    model.setColumns(actionColumns().mid(0, 2));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.cell(0, 1), QStringLiteral("Fix the guard"));
}

TEST(GridModel, SetCellKeepsTheOtherCells)
{
    GridModel model;
    model.setColumns(actionColumns());
    model.setRows({QStringLiteral("12\tFix\t-1\tAnn"), QStringLiteral("13")});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // A TAB inside a value would split it into two cells and push -1 and Ann one column to the
    // right, so it is stored as a blank.
    EXPECT_TRUE(model.setCell(0, QStringLiteral("Action"), QStringLiteral("Fix the\tguard")));
    EXPECT_EQ(model.rowText(0), QStringLiteral("12\tFix the guard\t-1\tAnn"));
    // Row 1 holds a single cell. Writing its fourth fills the gap with empty cells, which gives
    // 13, two blanks and Bob.
    EXPECT_TRUE(model.setCell(1, QStringLiteral("Owner"), QStringLiteral("Bob")));
    EXPECT_EQ(model.rowText(1), QStringLiteral("13\t\t\tBob"));
    EXPECT_EQ(model.cell(1, QStringLiteral("Owner")), QStringLiteral("Bob"));
    EXPECT_TRUE(model.setCell(0, 0, QString()));
    EXPECT_EQ(model.rowText(0), QStringLiteral("\tFix the guard\t-1\tAnn"));
    // One signal for each of the three writes above.
    EXPECT_EQ(changed.count(), 3);

    // With two rows the last index is 1, so row 2 is refused, as is the unknown column below.
    EXPECT_FALSE(model.setCell(2, 0, QStringLiteral("x")));
    EXPECT_FALSE(model.setCell(0, QStringLiteral("Nope"), QStringLiteral("x")));
}

TEST(GridModel, ACellStoredByOtherMeansCountsAsLoadedAndTheEditCheckKeepsACell)
{
    GridModel model;
    model.setColumns(actionColumns());
    model.setAllowUpdate(true);
    model.setRows({QStringLiteral("12\tFix\t-1\tAnn"), QStringLiteral("13\tShort")});
    model.setCell(1, QStringLiteral("Action"), QStringLiteral("Typed"));
    // The value goes into both the cell as it is now and the cell as loaded, so the two agree and
    // the row does not count as changed. With setCell it would.
    EXPECT_TRUE(model.setStoredCell(0, QStringLiteral("Owner"), QStringLiteral("B\tob")));
    EXPECT_TRUE(model.setStoredCell(1, QStringLiteral("Owner"), QStringLiteral("Cy")));
    EXPECT_EQ(model.cell(0, QStringLiteral("Owner")), QStringLiteral("B ob"));
    EXPECT_EQ(model.loadedCell(0, QStringLiteral("Owner")), QStringLiteral("B ob"));
    EXPECT_FALSE(model.rowChanged(0));
    // What the user typed in the row stays his edit.
    EXPECT_EQ(model.loadedCell(1, QStringLiteral("Owner")), QStringLiteral("Cy"));
    EXPECT_TRUE(model.cellChanged(1, QStringLiteral("Action")));
    EXPECT_FALSE(model.cellChanged(1, QStringLiteral("Owner")));
    EXPECT_FALSE(model.setStoredCell(5, QStringLiteral("Owner"), QStringLiteral("x")));

    QSignalSpy edited(&model, &GridModel::cellEdited);
    QList<QString> checked;
    // The check runs before anything is stored and sees the proposed text. When it returns false,
    // setData fails, the cell keeps its value and cellEdited is not sent: two texts are checked
    // below, but only one edit is announced.
    model.setEditCheck([&checked](int, int, const QString& text) {
        checked << text;
        return text != QStringLiteral("no");
    });
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("no")));
    EXPECT_EQ(model.cell(0, 1), QStringLiteral("Fix"));
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("yes")));
    EXPECT_EQ(model.cell(0, 1), QStringLiteral("yes"));
    EXPECT_EQ(checked, (QList<QString>{QStringLiteral("no"), QStringLiteral("yes")}));
    EXPECT_EQ(edited.count(), 1);
}

TEST(GridModel, CellsReadAgainAfterAChangeGiveTheRowAsItIsNow)
{
    // A row read cell by cell, changed, and read again; beside it the row as
    // loaded and a second grid holding the same text.
    GridModel model;
    model.setColumns(actionColumns());
    const QString row = QStringLiteral("12\tFix the guard on the second press\t-1\tAnn Okafor");
    model.setRows({row, QStringLiteral("13\tShort")});
    GridModel other;
    other.setColumns(actionColumns());
    // Both grids start from the same text, so cells of one grid given out for the other would show
    // once the two are changed differently.
    other.setRows({row});
    // Each cell is read before the change, so anything the model kept from these reads would be
    // out of date afterwards and show up below.
    for (int c = 0; c < 4; ++c)
        (void)model.cell(0, c);
    ASSERT_TRUE(model.setCell(0, 1, QStringLiteral("Fixed")));
    ASSERT_TRUE(other.setCell(0, 3, QStringLiteral("Bob")));
    // Column 1 is changed in the first grid and column 3 in the other, so each case tells the
    // current, the loaded and the other grid's value apart. Column 4 lies past the last one and
    // reads as empty.
    const struct
    {
        int column;
        const char* now;
        const char* loaded;
        const char* other;
    } cases[] = {
        {0, "12", "12", "12"},
        {1, "Fixed", "Fix the guard on the second press", "Fix the guard on the second press"},
        {2, "-1", "-1", "-1"},
        {3, "Ann Okafor", "Ann Okafor", "Bob"},
        {4, "", "", ""},
    };
    // The reads switch between the current row, the loaded row, the other grid and a second row,
    // so each follows a read of different text. The second pass shows that reading did not alter
    // the answers.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            const QString name = model.columnName(c.column);
            EXPECT_EQ(model.cell(0, c.column), QLatin1String(c.now)) << c.column;
            EXPECT_EQ(model.loadedCell(0, name), QLatin1String(c.loaded)) << c.column;
            EXPECT_EQ(other.cell(0, c.column), QLatin1String(c.other)) << c.column;
            EXPECT_EQ(model.cell(1, c.column), c.column == 0 ? QStringLiteral("13")
                                               : c.column == 1 ? QStringLiteral("Short")
                                                               : QString())
                << c.column;
        }
    }
    EXPECT_TRUE(model.cellChanged(0, QStringLiteral("Action")));
    EXPECT_FALSE(model.cellChanged(0, QStringLiteral("Owner")));
}

TEST(GridModel, CheckBoxCellsReadManyFormsAndWriteMinusOneOrZero)
{
    GridModel model;
    model.setColumns(actionColumns());
    const QStringList texts = {QStringLiteral("-1"),    QStringLiteral("1"),   QStringLiteral("True"),
                               QStringLiteral("true"),  QStringLiteral("0"),   QString(),
                               QStringLiteral("False"), QStringLiteral("2"),   QStringLiteral("x"),
                               QStringLiteral(" 0 "),   QStringLiteral("9"),   QStringLiteral("0.0"),
                               QStringLiteral("0.5")};
    // Matches texts by position. True is ticked in either spelling, and so are the numbers other
    // than zero: 2, 9 and 0.5. A zero is not, even written as " 0 " or 0.0, and neither are False,
    // an empty cell or x.
    const bool checked[] = {true, true, true, true, false, false, false, true, false, false, true, false, true};
    QStringList rows;
    for (const QString& t : texts)
        rows << QStringLiteral("1\ta\t") + t;
    model.setRows(rows);
    for (int r = 0; r < texts.size(); ++r) {
        EXPECT_EQ(model.data(model.index(r, 2), Qt::CheckStateRole).toInt(), checked[r] ? Qt::Checked : Qt::Unchecked)
            << texts[r].toStdString();
    }

    QSignalSpy edited(&model, &GridModel::cellEdited);
    // Row 4 held 0 and becomes -1. Whatever form was loaded, a tick is written as -1 and an
    // unticked box as 0.
    EXPECT_TRUE(model.setData(model.index(4, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.cell(4, 2), QStringLiteral("-1"));
    EXPECT_TRUE(model.setData(model.index(0, 2), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(model.cell(0, 2), QStringLiteral("0"));
    ASSERT_EQ(edited.count(), 2);
    // The signal carries the row first and then the column.
    EXPECT_EQ(edited.at(0).at(0).toInt(), 4);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 2);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable);
    // A check-box cell is toggled, not typed into, so it must not offer a view a text editor.
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
}

TEST(GridModel, LockedColumnsAndAReadOnlyModelRefuseEdits)
{
    GridModel model;
    model.setColumns(actionColumns());
    model.setRows({QStringLiteral("1\tFix\t0\tAnn")});

    // The lock on Owner alone refuses this: the model still allows updates, as the flags of column
    // 1 show.
    EXPECT_FALSE(model.setData(model.index(0, 3), QStringLiteral("Bob")));
    EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

    // The switch covers typed text and check boxes alike. The flags follow it, so a view does not
    // offer an edit that setData would refuse.
    model.setAllowUpdate(false);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("Other")));
    EXPECT_FALSE(model.setData(model.index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.rowText(0), QStringLiteral("1\tFix\t0\tAnn"));

    // The program itself still writes.
    EXPECT_TRUE(model.setCell(0, 3, QStringLiteral("Bob")));
}

TEST(GridModel, BulkFillAnnouncesOnceAndFindRowComparesNumbers)
{
    GridModel model;
    model.setColumns(actionColumns());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QStringList rows;
    // arg() replaces both %1 marks, so row 7 reads 7, Action 7, 0 and an empty owner.
    for (int i = 0; i < 5000; ++i)
        rows << QStringLiteral("%1\tAction %1\t0\t").arg(i);
    model.addItems(rows);
    model.addItems(rows.mid(0, 10));
    EXPECT_EQ(model.rowCount(), 5010);
    // Two fills, two signals, however many rows each brings. A fill may be announced as a reset or
    // as an insert, so the two counts are added.
    EXPECT_EQ(resets.count() + inserts.count(), 2);

    EXPECT_EQ(model.findRow(0, QStringLiteral("4321")), 4321);
    // 4321.0 and 4321 are equal as numbers though not as text.
    EXPECT_EQ(model.findRow(0, QStringLiteral("4321.0")), 4321);
    EXPECT_EQ(model.findRow(1, QStringLiteral("Action 7")), 7);
    // The search starts at row 8 and so passes row 7. The second fill repeated the first ten rows
    // from row 5000 on, which puts the next 7 at row 5007.
    EXPECT_EQ(model.findRow(0, QStringLiteral("7"), 8), 5007);
    EXPECT_EQ(model.findRow(0, QStringLiteral("99999")), -1);
    EXPECT_EQ(model.findRow(7, QStringLiteral("1")), -1);

    model.removeAll();
    EXPECT_EQ(model.rowCount(), 0);
}

// Rows a source holds: cells asked for are made by the source, only then;
// the first change turns every row into its text, the same for the caller.
class CountingSource final : public GridRowSource
{
public:
    explicit CountingSource(int* asked) : asked_(asked) {}
    int rowCount() const override { return 3; }
    // Row 1 gives 11, "Action", a TAB and 1, then True and an empty owner. The TAB is there to
    // show what happens to one inside a cell when the rows are made into text.
    QString cell(int row, int column) const override
    {
        ++*asked_;
        if (column == 0)
            return QString::number(row + 10);
        if (column == 1)
            return QStringLiteral("Action\t%1").arg(row);
        return column == 2 ? QStringLiteral("True") : QString();
    }

private:
    // Belongs to the test, because the model takes over the source itself. A pointer also lets the
    // const cell() count its calls.
    int* asked_;
};

TEST(GridModel, RowsFromASourceAreMadeWhenAskedForAndTextOnceChanged)
{
    GridModel model;
    model.setColumns(actionColumns());
    model.addItem(QStringLiteral("1\tOld"));
    int asked = 0;
    QSignalSpy resets(&model, &GridModel::modelReset);
    // The source replaces the row added above, so the count is 3 and not 4, and the swap is
    // announced as one reset.
    model.setSource(std::make_unique<CountingSource>(&asked));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(asked, 0) << "nothing made before it is shown";
    EXPECT_EQ(model.cell(1, QStringLiteral("ActionID")), QStringLiteral("11"));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The search works on the source's cells too and compares numbers there as well: the id of row
    // 2 is 12.
    EXPECT_EQ(model.findRow(0, QStringLiteral("12.0")), 2);
    EXPECT_EQ(model.cell(5, 0), QString());

    ASSERT_TRUE(model.setCell(0, QStringLiteral("Owner"), QStringLiteral("Ann")));
    EXPECT_EQ(model.rowTexts(), (QStringList{"10\tAction 0\tTrue\tAnn", "11\tAction 1\tTrue\t", "12\tAction 2\tTrue\t"}))
        << "a TAB inside a cell became a blank";
    // Taken after rowTexts has asked for whatever it needed, so a later call to the source would
    // show as a rise.
    const int afterChange = asked;
    EXPECT_EQ(model.cell(1, 1), QStringLiteral("Action 1"));
    EXPECT_EQ(asked, afterChange) << "the source is no longer asked";
    model.addItem(QStringLiteral("13\tNew"));
    EXPECT_EQ(model.rowCount(), 4);
    // With a source in place again, removeAll must let go of it as well, or its three rows would
    // still be counted.
    model.setSource(std::make_unique<CountingSource>(&asked));
    model.removeAll();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(GridModel, ACellSetOnASourceIsKeptBesideItUntilTheRowsAreMade)
{
    GridModel model;
    model.setColumns(actionColumns());
    int asked = 0;
    model.setSource(std::make_unique<CountingSource>(&asked));
    QSignalSpy changed(&model, &GridModel::dataChanged);
    // The source gives True here, so the checks below can tell the cell that was set from the one
    // supplied. The value is kept beside the source, and reading, searching and the check state
    // must all take it first.
    ASSERT_TRUE(model.setCell(2, QStringLiteral("Closed"), QStringLiteral("False\tno")));
    EXPECT_EQ(asked, 0) << "no row was made for one cell";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.cell(2, 2), QStringLiteral("False no"));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(model.findRow(2, QStringLiteral("False no")), 2);
    EXPECT_TRUE(model.rowText(2).endsWith(QStringLiteral("\tFalse no\t"))) << model.rowText(2).toStdString();
    EXPECT_TRUE(model.rowChanged(2));
    EXPECT_FALSE(model.rowChanged(1));
    // The loaded value still comes from the source, which is what makes row 2 count as changed.
    EXPECT_EQ(model.loadedCell(2, QStringLiteral("Closed")), QStringLiteral("True"));
    // Made into row texts, the edit stays an edit of the row as loaded.
    model.removeItem(0);
    // With row 0 gone, the edited row 2 is now row 1, and both its edit and its loaded value have
    // moved with it.
    EXPECT_EQ(model.cell(1, 2), QStringLiteral("False no"));
    EXPECT_TRUE(model.rowChanged(1));
    EXPECT_EQ(model.loadedCell(1, QStringLiteral("Closed")), QStringLiteral("True"));
    model.setSource(std::make_unique<CountingSource>(&asked));
    EXPECT_EQ(model.cell(2, 2), QStringLiteral("True")) << "a new source forgets the cells set";
}

}  // namespace

TEST(GridModel, StyleSetsColourTheCellsTheirStylerNames)
{
    GridModel m;
    m.setColumns({GridColumn{QStringLiteral("Name"), QStringLiteral("Name")},
                  GridColumn{QStringLiteral("Level"), QStringLiteral("Level")}});
    m.setRows({QStringLiteral("a\tHigh"), QStringLiteral("b\tLow"), QStringLiteral("c\tOdd")});
    EXPECT_FALSE(m.cellBackColor(0, 1).isValid()) << "no styler: no colour";
    m.setStyleSet(QStringLiteral("High"), QColor(255, 0, 0));
    m.setStyleSet(QStringLiteral("Low"), QColor(0, 255, 0));
    QSignalSpy changed(&m, &GridModel::dataChanged);
    // The styler returns the name of a style set for a cell, and an empty name means no colour.
    // Column 1 uses its own text as the name, so High is red and Low green, while Odd names a set
    // that was not defined.
    m.setCellStyler([](const GridModel& model, int row, int column) {
        return column == 1 ? model.cell(row, column) : QString();
    });
    EXPECT_EQ(changed.count(), 1) << "the views repaint";
    EXPECT_EQ(m.data(m.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m.cellStyleSet(1, 1), QStringLiteral("Low"));
    EXPECT_FALSE(m.cellBackColor(2, 1).isValid()) << "a name not defined colours nothing";
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::BackgroundRole).isValid());
    // The styler gives only a name and the colour is looked up when asked for, so a new definition
    // shows without setting the styler again.
    m.setStyleSet(QStringLiteral("High"), QColor(0, 0, 255));
    EXPECT_EQ(m.cellBackColor(0, 1), QColor(0, 0, 255)) << "defined again: the new colour";
    EXPECT_FALSE(m.cellBackColor(7, 1).isValid());
}

namespace {

TEST(GridModel, RowCellsGiveWhatCellGivesForEachColumn)
{
    // Out of order, with column 1 twice and with 9 and -1 outside the grid, so rowCells must
    // answer by position in this list and give an empty string where there is no column.
    const QList<int> columns{3, 1, 9, -1, 0, 1};
    GridModel rows;
    rows.setColumns(actionColumns());
    rows.setRows({QStringLiteral("12\tFix the guard\t-1\tAnn"), QStringLiteral("13\tShort row"),
                  QStringLiteral("14\t\t0\tBob\textra")});
    int asked = 0;
    GridModel sourced;
    sourced.setColumns(actionColumns());
    sourced.setSource(std::make_unique<CountingSource>(&asked));
    // Covers rows held as text and rows from a source. Both models have three rows, so -1 and 3
    // test the places just outside them.
    for (const GridModel* model : {&rows, &sourced})
        for (int row = -1; row <= 3; ++row) {
            QStringList expected;
            for (int column : columns)
                expected << model->cell(row, column);
            EXPECT_EQ(model->rowCells(row, columns), expected) << row;
        }
    // Written out by hand, because the loop above would also pass if cell and rowCells were wrong
    // in the same way.
    EXPECT_EQ(rows.rowCells(0, columns),
              (QStringList{"Ann", "Fix the guard", QString(), QString(), "12", "Fix the guard"}));
}

}  // namespace
