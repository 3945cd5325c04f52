#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"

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

    DataCombo fresh;
    fresh.addItem(QStringLiteral("5\tFirst"));
    EXPECT_EQ(fresh.currentId(), DataCombo::kNoId);
    fresh.addItems({QStringLiteral("6\tSecond")});
    EXPECT_EQ(fresh.currentId(), DataCombo::kNoId);
}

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
    EXPECT_EQ(combo.cellText(combo.currentRow(), QStringLiteral("Code")), QStringLiteral("SVG"));
    EXPECT_EQ(combo.columnNames(),
              QStringList({QStringLiteral("LocationID"), QStringLiteral("Location"), QStringLiteral("Code")}));

    combo.removeAll();
    EXPECT_EQ(combo.rowCount(), 0);
    EXPECT_EQ(combo.currentId(), DataCombo::kNoId);
    EXPECT_FALSE(combo.selectId(7));
}

TEST_F(DataComboTest, ChoosingWithTheKeyboardGivesTheRowsId)
{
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

    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("bergen"));
    EXPECT_EQ(combo.text(), QStringLiteral("bergen"));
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
    EXPECT_EQ(combo.currentId(), DataCombo::kNoId);
}

TEST_F(DataComboTest, ListShowsTheVisibleColumnsAndHidesTheId)
{
    auto* list = qobject_cast<QTableView*>(combo.view());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_FALSE(list->isColumnHidden(1));
    EXPECT_FALSE(list->isColumnHidden(2));
    EXPECT_EQ(combo.displayColumn(), QStringLiteral("Location"));

    combo.setDisplayColumn(QStringLiteral("Code"));
    ASSERT_TRUE(combo.selectId(12));
    EXPECT_EQ(combo.text(), QStringLiteral("BGO"));
}

// A list whose shown column is not its first visible one, chosen on a row
// far down: the open list still starts at its first visible column, as the
// grids do, instead of scrolled sideways to the shown one.
TEST(DropDownLists, OpenAtTheirFirstColumn)
{
    const QList<GridColumn> columns{{QStringLiteral("SystemID"), QString(), 0, true},
                                    {QStringLiteral("SystemNumber"), QStringLiteral("System No"), 1200},
                                    {QStringLiteral("SystemName"), QStringLiteral("System"), 2400}};
    QStringList rows;
    for (int i = 1; i <= 30; ++i)
        rows << QStringLiteral("%1\tS-%1\tEnvironment %1").arg(i);

    // Filled and chosen while the window loads, before it shows, as the
    // dialogs do.
    QWidget window;
    window.resize(300, 200);
    DataCombo combo(QStringLiteral("sscboZAVSystem"), &window);
    combo.setColumns(columns, QStringLiteral("SystemName"));
    combo.setRows(rows);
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
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(list->objectName().toStdString() + " opening " + std::to_string(opening));
            list->showPopup();
            auto* view = qobject_cast<QTableView*>(list->view());
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->isVisible());
            QCoreApplication::processEvents();
            EXPECT_EQ(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum());
            const QRect first = view->visualRect(view->model()->index(27, 1));
            EXPECT_EQ(first.left(), 0) << "the first visible column starts the list";
            EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->model()->index(27, 2)).center()))
                << "the chosen row shows in full";
            list->hidePopup();
            list->setCurrentIndex(3);
        }
    }
}

}  // namespace
