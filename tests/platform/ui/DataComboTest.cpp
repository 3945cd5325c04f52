/*
 * Checks DataCombo and DataDropDown, lists filled from tab separated rows whose fields follow the
 * column order. One column supplies the text in the closed box, and in a DataCombo the first field
 * supplies the id. The fixture tests work on one filled combo and choose its rows by id, key or
 * typed text. The DropDownLists tests put combos and drop-down editors in a window, and open and
 * measure the lists once it is exposed.
 */
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace zav::ui;

namespace {

class DataComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        combo.setColumns(QStringList{QStringLiteral("LocationID"), QStringLiteral("Location"), QStringLiteral("Code")},
                         QStringLiteral("Location"));
        // -1 and 0 are the ids of ordinary rows here, and 007 has leading zeros, so an id compared
        // as text would not be found by 7.
        combo.setRows({QStringLiteral("-1\tAll Office Locations\t"), QStringLiteral("0\tNot Applicable\t"),
                       QStringLiteral("3\tAberdeen\tABZ"), QStringLiteral("12\tBergen\tBGO"),
                       QStringLiteral("007\tStavanger\tSVG")});
    }

    DataCombo combo{QStringLiteral("sscboLocation")};
};

TEST_F(DataComboTest, NothingIsChosenAfterAFill)
{
    EXPECT_EQ(combo.objectName(), QStringLiteral("sscboLocation"));
    EXPECT_EQ(combo.rowCount(), 5);
    EXPECT_EQ(combo.currentRow(), -1);
    EXPECT_EQ(combo.currentId(), DataCombo::kNoId);
    EXPECT_EQ(combo.text(), QString());

    combo.addItem(QStringLiteral("20\tOslo\tOSL"));
    EXPECT_EQ(combo.currentId(), DataCombo::kNoId);

    // A plain QComboBox makes the first item current when it is added to an empty list. Here the
    // choice has to stay empty, with addItem as with addItems and also before columns are set.
    DataCombo fresh;
    fresh.addItem(QStringLiteral("5\tFirst"));
    EXPECT_EQ(fresh.currentId(), DataCombo::kNoId);
    fresh.addItems({QStringLiteral("6\tSecond")});
    EXPECT_EQ(fresh.currentId(), DataCombo::kNoId);
}

// A failed selectId returns false and leaves the choice alone: 99 after 12 keeps 12 and Bergen,
// and -2 after 7 keeps Stavanger. Searching for 7 finds the row filled as 007.
TEST_F(DataComboTest, SelectIdComparesIdsAsNumbers)
{
    struct Case
    {
        qint64 id;
        bool found;
        qint64 currentId;
        QString text;
    };
    // Each case starts from the choice the previous one left.
    const Case cases[] = {
        {-1, true, -1, QStringLiteral("All Office Locations")},
        {12, true, 12, QStringLiteral("Bergen")},
        {99, false, 12, QStringLiteral("Bergen")},
        {0, true, 0, QStringLiteral("Not Applicable")},
        {7, true, 7, QStringLiteral("Stavanger")},
        {-2, false, 7, QStringLiteral("Stavanger")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(combo.selectId(c.id), c.found);
        EXPECT_EQ(combo.currentId(), c.currentId);
        EXPECT_EQ(combo.text(), c.text);
    }
    // The last case that succeeded chose id 7, so the current row is Stavanger's, and its other
    // columns can be read by name.
    EXPECT_EQ(combo.cellText(combo.currentRow(), QStringLiteral("Code")), QStringLiteral("SVG"));
    EXPECT_EQ(combo.columnNames(),
              QStringList({QStringLiteral("LocationID"), QStringLiteral("Location"), QStringLiteral("Code")}));

    // Removing the rows drops the choice with them, so id 7, found a moment ago, is now unknown.
    combo.removeAll();
    EXPECT_EQ(combo.rowCount(), 0);
    EXPECT_EQ(combo.currentId(), DataCombo::kNoId);
    EXPECT_FALSE(combo.selectId(7));
}

TEST_F(DataComboTest, ChoosingWithTheKeyboardGivesTheRowsId)
{
    // With nothing chosen, the first Down lands on row 0, whose id is -1. Two more reach row 2,
    // whose id is 3: currentId gives the id in the row, not the row number.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentId(), -1);
    QTest::keyClick(&combo, Qt::Key_Down);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentId(), 3);
    EXPECT_EQ(combo.text(), QStringLiteral("Aberdeen"));
}

TEST_F(DataComboTest, TypedTextGivesTheIdOfTheRowShowingIt)
{
    combo.setAllowFreeText(true);
    EXPECT_TRUE(combo.allowsFreeText());
    ASSERT_NE(combo.lineEdit(), nullptr);

    // The keys are added to the text already there, so the field is emptied first.
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("bergen"));
    EXPECT_EQ(combo.text(), QStringLiteral("bergen"));
    // The match ignores case, so bergen finds Bergen's id 12 while the text stays as it was typed.
    EXPECT_EQ(combo.currentId(), 12);

    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("Trondheim"));
    EXPECT_EQ(combo.text(), QStringLiteral("Trondheim"));
    EXPECT_EQ(combo.currentId(), DataCombo::kNoId);
    EXPECT_EQ(combo.rowCount(), 5) << "typed text never becomes a row";

    // A chosen row whose text was then typed over no longer counts.
    ASSERT_TRUE(combo.selectId(3));
    EXPECT_EQ(combo.currentId(), 3);
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("Aberdeenshire"));
    // Aberdeenshire starts with the text of the chosen row, so a match on the beginning alone
    // would still give 3. The whole text has to match.
    EXPECT_EQ(combo.currentId(), DataCombo::kNoId);
}

TEST_F(DataComboTest, ListShowsTheVisibleColumnsAndHidesTheId)
{
    auto* list = qobject_cast<QTableView*>(combo.view());
    ASSERT_NE(list, nullptr);
    // Columns given by name alone hide the first one, the id, and show the others.
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_FALSE(list->isColumnHidden(1));
    EXPECT_FALSE(list->isColumnHidden(2));
    EXPECT_EQ(combo.displayColumn(), QStringLiteral("Location"));

    combo.setDisplayColumn(QStringLiteral("Code"));
    // The display column is changed after the fill, and the rows stay usable: id 12 now shows its
    // Code instead of its Location.
    ASSERT_TRUE(combo.selectId(12));
    EXPECT_EQ(combo.text(), QStringLiteral("BGO"));
}

// A list whose shown column is not its first visible one, chosen on a row
// far down: the open list still starts at its first visible column, as the
// grids do, instead of scrolled sideways to the shown one.
TEST(DropDownLists, OpenAtTheirFirstColumn)
{
    // The fields are name, caption, width in twips and whether the column is hidden. The first
    // visible column has index 1, the shown one index 2.
    const QList<GridColumn> columns{{QStringLiteral("SystemID"), QString(), 0, true},
                                    {QStringLiteral("SystemNumber"), QStringLiteral("System No"), 1200},
                                    {QStringLiteral("SystemName"), QStringLiteral("System"), 2400}};
    QStringList rows;
    // Row numbers start at 0 and the ids at 1, so index 27 chosen below is the row S-28.
    for (int i = 1; i <= 30; ++i)
        rows << QStringLiteral("%1\tS-%1\tEnvironment %1").arg(i);

    // Filled and chosen while the window loads, before it shows, as the
    // dialogs do.
    QWidget window;
    window.resize(300, 200);
    // The combo is declared after its parent window and so is destroyed first, which takes it off
    // the parent's list of children. In the other order the window would delete an object on the
    // stack.
    DataCombo combo(QStringLiteral("sscboZAVSystem"), &window);
    combo.setColumns(columns, QStringLiteral("SystemName"));
    combo.setRows(rows);
    // At 96 dpi the visible columns take 80 and 160 pixels, together twice the width of this box.
    combo.setFixedWidth(120);
    DataDropDown dropDown(QStringLiteral("ssddSystem"));
    dropDown.setColumns(columns);
    dropDown.setDisplayColumn(QStringLiteral("SystemName"));
    dropDown.setRows(rows);
    QComboBox* editor = dropDown.createEditor(&window);
    editor->setGeometry(0, 40, 120, 24);
    for (QComboBox* list : {static_cast<QComboBox*>(&combo), editor})
        list->setCurrentIndex(27);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (QComboBox* list : {static_cast<QComboBox*>(&combo), editor}) {
        // The same view serves both openings, so a sideways position left over from the first
        // would show in the second.
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(list->objectName().toStdString() + " opening " + std::to_string(opening));
            list->showPopup();
            auto* view = qobject_cast<QTableView*>(list->view());
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->isVisible());
            QCoreApplication::processEvents();
            EXPECT_EQ(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());
            const QRect first = view->visualRect(view->model()->index(27, 1));
            // The hidden id column takes no width, so column 1 starts at 0 when the list is not
            // scrolled sideways.
            EXPECT_EQ(first.left(), 0) << "the first visible column starts the list";
            EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->model()->index(27, 2)).center()))
                << "the chosen row shows in full";
            list->hidePopup();
            list->setCurrentIndex(3);
        }
    }
}

// An open list shows each column's texts whole, however narrow the design
// made it, and captions its columns when it has more than one; a list of
// one column goes without.
TEST(DropDownLists, ShowTheirTextsWholeUnderCaptions)
{
    QWidget window;
    window.resize(300, 200);
    DataCombo systems(QStringLiteral("sscboZAVSystem"), &window);
    systems.setColumns({{QStringLiteral("SystemID"), QString(), 0, true},
                        {QStringLiteral("SystemNumber"), QStringLiteral("System No"), 1000},
                        {QStringLiteral("SystemName"), QStringLiteral("System"), 2600}},
                       QStringLiteral("SystemName"));
    // 1000 twips are about 67 pixels at 96 dpi, far too few for the first text, so the open list
    // has to widen the column beyond its design width.
    systems.setRows({QStringLiteral("1	ISO 14001:2015 Environmental Management	Environment"),
                     QStringLiteral("2	ISO 9001	Quality")});
    systems.setGeometry(0, 0, 120, 24);
    DataCombo units(QStringLiteral("sscboUnits"), &window);
    units.setColumns({{QStringLiteral("Unit"), QStringLiteral("Unit"), 900}}, QStringLiteral("Unit"));
    units.setRows({QStringLiteral("Days"), QStringLiteral("Weeks")});
    units.setGeometry(0, 40, 120, 24);
    DataDropDown providers(QStringLiteral("ssddServiceProviders"));
    // In the last column the caption is much longer than the cell text 5, so here the caption
    // decides the width needed.
    providers.setColumns({{QStringLiteral("SupplierID"), QString(), 0, true},
                          {QStringLiteral("SupplierName"), QStringLiteral("Provider Name"), 2500},
                          {QStringLiteral("Rating"), QStringLiteral("Rating"), 700},
                          {QStringLiteral("LeadTime"), QStringLiteral("Turnaround (Days)"), 1500}});
    providers.setRows({QStringLiteral("4	Calib Co	1	5")});
    QComboBox* editor = providers.createEditor(&window);
    editor->setGeometry(0, 80, 120, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Only units has a single column, so it is the one list expected without captions.
    const struct
    {
        QComboBox* list;
        bool captions;
    } cases[] = {{&systems, true}, {&units, false}, {editor, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        c.list->showPopup();
        auto* view = qobject_cast<QTableView*>(c.list->view());
        ASSERT_NE(view, nullptr);
        // Pending layout work is done before anything is measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(view->horizontalHeader()->isVisible(), c.captions);
        for (int col = 0; col < view->model()->columnCount(); ++col) {
            if (view->isColumnHidden(col))
                continue;
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QString text = view->model()->index(row, col).data().toString();
                EXPECT_GE(view->columnWidth(col), view->fontMetrics().horizontalAdvance(text))
                    << "cut: " << text.toStdString();
            }
            if (c.captions) {
                const QString caption = view->model()->headerData(col, Qt::Horizontal).toString();
                // The header can use another font than the cells, so captions are measured with
                // the header's own metrics.
                EXPECT_GE(view->columnWidth(col), view->horizontalHeader()->fontMetrics().horizontalAdvance(caption))
                    << "cut caption: " << caption.toStdString();
            }
        }
        // The captions take no row's place: the last row still shows.
        if (c.captions) {
            // A hidden column has an empty visualRect, which would fail the check below, so the
            // last row is measured in the first visible column. Each list here has one, so the
            // loop ends.
            int firstShown = 0;
            while (view->isColumnHidden(firstShown))
                ++firstShown;
            const QRect last = view->visualRect(view->model()->index(view->model()->rowCount() - 1, firstShown));
            EXPECT_TRUE(last.isValid() && view->viewport()->rect().contains(last.bottomLeft()))
                << last.bottom() << " of " << view->viewport()->height();
        }
        c.list->hidePopup();
    }
}

}  // namespace
