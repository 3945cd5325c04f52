// frmZAVConfigHSE driven offscreen through its named controls, on both
// engines.
#include "incidents/frmZAVConfigHSE.h"
#include "lists/ListsFixture.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace zav;
using namespace liststest;

namespace {

// Adds systems, a type and classifications to the base fixture's data, opens the dialog and keeps
// pointers to the controls the tests use most. The helpers act as a user would, by mouse, keyboard
// and combo choice, and read results either from the grids or straight from the tables.
class ConfigHSEDialogTest : public ListsDbTest
{
protected:
    void SetUp() override
    {
        ListsDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before anything is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The savers check the level stored.
        logInAdministrator();
        // Systems by name: Environment (3), Safety (2), Security (4); the
        // inactive one and system 1 are never offered.
        insert(QStringLiteral("tblZAV_Systems"),
               {{"SystemID", 4}, {"SystemCode", "ISO 27001"}, {"SystemName", "Security"}, {"Active", 1}});
        // Inactive, so "Energy" must be absent from each system list checked below.
        insert(QStringLiteral("tblZAV_Systems"),
               {{"SystemID", 5}, {"SystemCode", "ISO 50001"}, {"SystemName", "Energy"}, {"Active", 0}});
        // Type numbers count within a system: this is number 1 of system 4, while system 3 has its
        // own number 1, Accident.
        insert(QStringLiteral("tblHSE_IHType"), {{"IHTypeID", 1}, {"IHType", "Breach"}, {"fSystemID", 4}, {"Active", 1}});
        // Refers to system 3 and its type 3, Hazard. The next row, "Any", has 0 for both and is
        // inactive, which covers a classification tied to no system or type.
        insert(QStringLiteral("tblHSE_IHClassifications1"), {{"ID", 1}, {"Code", "C"}, {"Classification1", "Chemical"},
                                                             {"fSystemID", 3}, {"fTypeID", 3}, {"Active", 1}});
        insert(QStringLiteral("tblHSE_IHClassifications1"), {{"ID", 2}, {"Classification1", "Any"}, {"fSystemID", 0},
                                                             {"fTypeID", 0}, {"Active", 0}});
    }

    void TearDown() override
    {
        // One test installs a handler that refers to its local list, which is gone by now; it must
        // not stay installed for later tests.
        SetHelpContextHandler({});
        ListsDbTest::TearDown();
    }

    // The caller owns the dialog, and the pointers set here are good only while it lives. A
    // further call points them at the new dialog.
    std::unique_ptr<frmZAVConfigHSE> open()
    {
        auto dialog = std::make_unique<frmZAVConfigHSE>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog_ = dialog.get();
        tabs = child<QTabWidget>("sstabConfigAIH");
        typesGrid = child<ui::DataGrid>("ssgrdHSETypes");
        severitiesGrid = child<ui::DataGrid>("ssgrdHSESeverities");
        classesGrid = child<ui::DataGrid>("ssgrdHSEClassifications1");
        system = child<ui::DataCombo>("sscboSystem");
        system1 = child<ui::DataCombo>("sscboSystem1");
        return dialog;
    }

    // Searches the dialog opened last by object name, so open() must have set dialog_ first. A
    // name that is not found, or is of another type, is recorded as a failure and gives null.
    template <typename T>
    T* child(const char* name) const
    {
        auto* c = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    // Save and Cancel must be enabled together, so every call checks Cancel as well and then
    // answers for both.
    bool saveEnabled() const
    {
        const bool save = child<QPushButton>("cmdSave")->isEnabled();
        EXPECT_EQ(child<QPushButton>("cmdCancel")->isEnabled(), save);
        return save;
    }

    void showTab(int tab)
    {
        // Set by code: the tab strip's own click asks about changes.
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }

    // Lists one column from top to bottom. Rows without text, such as the empty new-row line, are
    // left out, so positions in the list can differ from grid rows.
    static QStringList column(const ui::DataGrid* grid, const char* name)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (!grid->rowText(r).isEmpty())
                out << grid->cell(r, QLatin1String(name));
        return out;
    }
    // Finds the first row whose cell equals the value exactly, case and trailing blanks included.
    // The tests also use the -1 to show that a row is gone.
    static int rowOf(const ui::DataGrid* grid, const char* name, const QString& value)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cell(r, QLatin1String(name)) == value)
                return r;
        return -1;
    }

    // Starts the edit with the first character, then selects what the editor holds and inserts the
    // whole text over it, so the old content is replaced and not added to. The commit makes the
    // grid take the value.
    void typeInto(ui::DataGrid* grid, int row, const char* name, const QString& text)
    {
        QLineEdit* editor = typeIntoCell(grid, row, QLatin1String(name), text.left(1));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insert(text);
        commitCell(grid);
    }
    // The last line is the grid's empty new-row line. Typing there makes it a real row with a
    // fresh empty line below, so repeated calls add separate rows.
    void addRow(ui::DataGrid* grid, const char* name, const QString& text)
    {
        typeInto(grid, grid->rowCount() - 1, name, text);
    }

    // A system chosen in a tab's combo, as the user picks it.
    void chooseSystem(ui::DataCombo* combo, const QString& name)
    {
        const int index = combo->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated only when the user picks an entry, not when setCurrentIndex is
        // called, so the signal is sent by hand.
        emit combo->activated(index);
        QCoreApplication::processEvents();
    }

    // Picks a row of a cell's drop-down, as the user does.
    void chooseInCell(ui::DataGrid* grid, int row, const char* name, const QString& text)
    {
        // Clicks the cell, then double-clicks it to open its editor. The choice reaches the grid
        // only when Return ends the edit.
        const int col = grid->columnIndex(QLatin1String(name));
        const QPoint at = cellCenter(grid, row, col);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        // The cell has a combo box on it only while it is being edited; null here means that no
        // editor opened or that it was not a list.
        auto* editor = qobject_cast<QComboBox*>(grid->indexWidget(grid->gridModel()->index(row, col)));
        ASSERT_NE(editor, nullptr);
        const int index = editor->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        editor->setCurrentIndex(index);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The stored types of one system as "id|name|active", by id, so the last entry is the one
    // added most recently.
    QStringList typeRows(int systemID)
    {
        return rows(QStringLiteral("SELECT IHTypeID, IHType, Active FROM tblHSE_IHType WHERE fSystemID = %1 "
                                   "ORDER BY IHTypeID")
                        .arg(systemID));
    }
    // The stored severities of one system by ranking, so the order of the list is the order of
    // severity whatever the ids are.
    QStringList rankings(int systemID)
    {
        return rows(QStringLiteral("SELECT IHSeverityID, Severity, SeverityRanking FROM tblHSE_IHSeverity "
                                   "WHERE fSystemID = %1 ORDER BY SeverityRanking")
                        .arg(systemID));
    }

    // Set by open(). The controls belong to the dialog and go with it.
    frmZAVConfigHSE* dialog_ = nullptr;
    QTabWidget* tabs = nullptr;
    ui::DataGrid* typesGrid = nullptr;
    ui::DataGrid* severitiesGrid = nullptr;
    ui::DataGrid* classesGrid = nullptr;
    ui::DataCombo* system = nullptr;
    ui::DataCombo* system1 = nullptr;
};

TEST_P(ConfigHSEDialogTest, OpensOnTheFirstSystemByNameWithEveryList)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Configure Accidents, Incidents & Hazards"));
    // The size is given in twips, 1440 to the inch: at 96 dpi, 10800 by 6450 makes 720 by 430
    // pixels.
    EXPECT_EQ(dialog->size(), QSize(ui::twipsToPixels(10800, dialog->logicalDpiX()),
                                    ui::twipsToPixels(6450, dialog->logicalDpiX())));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Types"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Severities"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Classifications"));
    QStringList frames;
    for (const QGroupBox* box : dialog->findChildren<QGroupBox*>())
        frames << box->title();
    frames.sort();
    // In a group box title "&&" shows as one ampersand, since a single one would mark a shortcut
    // letter. The titles are sorted first, so the order of the child widgets does not matter.
    EXPECT_EQ(frames, (QStringList{QStringLiteral("Accident, Incident && Hazard Classifications"),
                                   QStringLiteral("Accident, Incident && Hazard Types List"),
                                   QStringLiteral("Severities List")}));

    for (ui::DataCombo* combo : {system, system1}) {
        QStringList names;
        for (int r = 0; r < combo->rowCount(); ++r)
            names << combo->cellText(r, QStringLiteral("SystemName"));
        EXPECT_EQ(names, (QStringList{QStringLiteral("Environment"), QStringLiteral("Safety"), QStringLiteral("Security")}));
        EXPECT_EQ(combo->text(), QStringLiteral("Environment"));
        EXPECT_EQ(combo->cellText(0, QStringLiteral("SystemNumber")), QStringLiteral("ISO 14001"));
    }
    auto* systems = child<ui::DataDropDown>("ssddZAVSystem");
    // Unlike the combos on the other tabs, the cell list starts with a blank entry of id 0, so a
    // classification can be left without a system.
    EXPECT_EQ(systems->model()->rowTexts(),
              (QStringList{QStringLiteral("0\t \t "), QStringLiteral("3\tISO 14001\tEnvironment"),
                           QStringLiteral("2\tISO 45001\tSafety"), QStringLiteral("4\tISO 27001\tSecurity")}));
    EXPECT_EQ(classesGrid->columnDropDown(classesGrid->columnIndex(QStringLiteral("SystemName"))), systems);
    EXPECT_EQ(classesGrid->columnDropDown(classesGrid->columnIndex(QStringLiteral("IHType"))),
              child<ui::DataDropDown>("ssddHSEType"));

    EXPECT_EQ(column(typesGrid, "IHType"),
              (QStringList{QStringLiteral("Accident"), QStringLiteral("Hazard"), QStringLiteral("Incident")}));
    // The types above come by name, the severities by ranking.
    EXPECT_EQ(column(severitiesGrid, "IHSeverity"),
              (QStringList{QStringLiteral("Catastrophic"), QStringLiteral("Major"), QStringLiteral("Moderate"),
                           QStringLiteral("Minor"), QStringLiteral("Insignificant")}));
    // Each row reads id, code, classification, description, system id and name, type id and name,
    // active. "Any" has 0 for system and type, so their names are blank, but the row is still
    // listed.
    EXPECT_EQ(gridRows(*classesGrid->gridModel()),
              (QStringList{QStringLiteral("2\t\tAny\t\t0\t\t0\t\t0"),
                           QStringLiteral("1\tC\tChemical\t\t3\tEnvironment\t3\tHazard\t1")}));

    // Active first; the classifications in their own order.
    for (ui::DataGrid* grid : {typesGrid, severitiesGrid, classesGrid})
        EXPECT_EQ(grid->columnAtPosition(0), grid->columnIndex(QStringLiteral("Active")));
    // Walks the positions on screen and maps each to its model column, because the shown order
    // differs from the model's. Hidden columns are passed over.
    QStringList shownOrder;
    for (int p = 0; p < classesGrid->columnCount(); ++p)
        if (!classesGrid->isColumnHidden(classesGrid->columnAtPosition(p)))
            shownOrder << classesGrid->gridModel()->headerData(classesGrid->columnAtPosition(p), Qt::Horizontal).toString();
    EXPECT_EQ(shownOrder, (QStringList{QStringLiteral("Active"), QStringLiteral("Classification"),
                                       QStringLiteral("Description"), QStringLiteral("Code"),
                                       QStringLiteral("ZAV System"), QStringLiteral("Item Type")}));
    for (const char* hidden : {"ID", "SystemID", "IHTypeID"})
        EXPECT_TRUE(classesGrid->isColumnHidden(QLatin1String(hidden))) << hidden;
    EXPECT_EQ(child<QPushButton>("cmdSeverity(0)")->toolTip(), QStringLiteral("Increase Severity"));
    EXPECT_EQ(child<QPushButton>("cmdSeverity(1)")->toolTip(), QStringLiteral("Decrease Severity"));
    // Filling the grids while opening must not count as a change.
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

TEST_P(ConfigHSEDialogTest, ATypedTypeIsNewActiveAndSavedWithItsSystemsNextNumber)
{
    auto dialog = open();
    // Taken before the row is added, as the new-row line moves down afterwards.
    const int line = typesGrid->rowCount() - 1;
    addRow(typesGrid, "IHType", QStringLiteral("Dust"));
    EXPECT_EQ(typesGrid->cell(line, QStringLiteral("IHTypeID")), QStringLiteral("0"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(typesGrid->cell(line, QStringLiteral("Active"))));
    EXPECT_TRUE(saveEnabled());
    // One flag for each tab, numbered as the tabs are: -1 means changed, 0 unchanged.
    EXPECT_EQ(gConfigTabDirty[0], -1);

    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(gConfigTabDirty[0], 0);
    // System 3 already has types 1 to 3, so the new one gets 4. It is stored active as -1, while
    // the rows inserted by the fixture hold 1. System 4 keeps its own numbering.
    EXPECT_EQ(typeRows(3).last(), QStringLiteral("4|Dust|-1"));
    EXPECT_EQ(typeRows(4), QStringList{QStringLiteral("1|Breach|1")});
    // After the save the list is in name order again: Accident 1, Dust 4, Hazard 3, Incident 2.
    EXPECT_EQ(column(typesGrid, "IHTypeID"),
              (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")}));
}

TEST_P(ConfigHSEDialogTest, ChoosingAnotherSystemShowsItsListAndKeepsSaveEnabled)
{
    auto dialog = open();
    typeInto(typesGrid, rowOf(typesGrid, "IHType", QStringLiteral("Hazard")), "IHType", QStringLiteral("Hazards"));
    ASSERT_TRUE(saveEnabled());
    // Loads the other system's types over the unsaved edit without asking.
    chooseSystem(system, QStringLiteral("Security"));
    EXPECT_EQ(column(typesGrid, "IHType"), QStringList{QStringLiteral("Breach")});
    EXPECT_TRUE(saveEnabled()) << "the edits are gone, the changed state is not";
    EXPECT_TRUE(prompt->boxes().isEmpty());

    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(typeRows(4), QStringList{QStringLiteral("1|Breach|1")});
    // The third type is still "Hazard": the rename was dropped with the old list, and the save
    // worked on the system now shown.
    EXPECT_EQ(typeRows(3).value(2), QStringLiteral("3|Hazard|1"));

    // The severities follow their own combo.
    showTab(1);
    chooseSystem(system1, QStringLiteral("Security"));
    EXPECT_EQ(severitiesGrid->rowCount(), 1) << "no severities: the new-row line alone";
    EXPECT_EQ(system->text(), QStringLiteral("Security"));
}

TEST_P(ConfigHSEDialogTest, TheArrowsRankTheSeveritiesAndSaveSwapsTheRankings)
{
    auto dialog = open();
    showTab(1);
    // Button 0 moves the current row up and button 1 moves it down. At either end the press does
    // nothing and must not mark the tab as changed.
    severitiesGrid->setCurrentRow(0);
    click("cmdSeverity(0)");
    EXPECT_FALSE(saveEnabled()) << "the top row goes no higher";
    // Row 4 is the fifth and last severity; row 5 below it is the new-row line.
    severitiesGrid->setCurrentRow(4);
    click("cmdSeverity(1)");
    EXPECT_FALSE(saveEnabled()) << "the last severity goes no lower, not below the new-row line";
    EXPECT_EQ(column(severitiesGrid, "IHSeverity").last(), QStringLiteral("Insignificant"));

    severitiesGrid->setCurrentRow(2);
    click("cmdSeverity(0)");
    EXPECT_TRUE(saveEnabled());
    // The selection moves with the severity, so a further press would go on moving the same one.
    EXPECT_EQ(severitiesGrid->currentRow(), 1);
    EXPECT_EQ(column(severitiesGrid, "IHSeverity").mid(0, 3),
              (QStringList{QStringLiteral("Catastrophic"), QStringLiteral("Moderate"), QStringLiteral("Major")}));
    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    // Only the rankings change hands: id 3, Moderate, goes from 3 to 2 and id 2, Major, from 2 to
    // 3. The ids stay with their names.
    EXPECT_EQ(rankings(3), (QStringList{QStringLiteral("1|Catastrophic|1"), QStringLiteral("3|Moderate|2"),
                                        QStringLiteral("2|Major|3"), QStringLiteral("4|Minor|4"),
                                        QStringLiteral("5|Insignificant|5")}));
    EXPECT_EQ(rankings(2).value(1), QStringLiteral("2|Major|2")) << "another system keeps its order";
}

// In this grid a click is enough, without any edit, and it sets the flag of its own tab alone. The
// save that follows must neither add nor lose a severity.
TEST_P(ConfigHSEDialogTest, AClickInTheSeveritiesGridMarksItChanged)
{
    auto dialog = open();
    showTab(1);
    clickCell(severitiesGrid, 1, QStringLiteral("IHSeverity"));
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(gConfigTabDirty[1], -1);
    EXPECT_EQ(gConfigTabDirty[0], 0);
    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rankings(3).size(), 5);
}

// Adds a row on each tab before saving once. The tabs are switched by code, which asks nothing, so
// all three changes are still waiting when Save is clicked.
TEST_P(ConfigHSEDialogTest, OneSaveStoresEveryChangedTab)
{
    auto dialog = open();
    addRow(typesGrid, "IHType", QStringLiteral("Dust"));
    showTab(1);
    addRow(severitiesGrid, "IHSeverity", QStringLiteral("Trivial"));
    showTab(2);
    addRow(classesGrid, "Classification", QStringLiteral("Fall"));
    EXPECT_EQ(gConfigTabDirty[0], -1);
    EXPECT_EQ(gConfigTabDirty[1], -1);
    EXPECT_EQ(gConfigTabDirty[2], -1);
    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(typeRows(3).last(), QStringLiteral("4|Dust|-1"));
    // The new severity ranks last: the system had five, so it gets id 6 and ranking 6.
    EXPECT_EQ(rankings(3).last(), QStringLiteral("6|Trivial|6"));
    // With nothing chosen in the cell lists, system and type are stored as 0. Active is stored as
    // 1 here, not as the -1 a new type gets.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, Classification1, fSystemID, fTypeID, Active FROM tblHSE_IHClassifications1 "
                                  "WHERE ID = 3")),
              QStringList{QStringLiteral("3|Fall|0|0|1")});
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(gConfigTabDirty[size_t(tab)], 0);
}

TEST_P(ConfigHSEDialogTest, TheTabStripAsksAndNoDropsTheChangesOfEveryTab)
{
    // No has to come first: it leaves the table as it was, while Yes stores "Accidents", and the
    // No pass expects to find "Accident".
    for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        SCOPED_TRACE(answer == ui::Answer::Yes ? "Yes" : "No");
        // The prompt keeps its boxes from the pass before, which would spoil the checks that
        // nothing was asked.
        prompt->clear();
        auto dialog = open();
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        EXPECT_TRUE(prompt->boxes().isEmpty()) << "nothing to save, nothing asked";
        EXPECT_EQ(tabs->currentIndex(), 1);

        clickCell(severitiesGrid, 0, QStringLiteral("IHSeverity"));
        // Going back by code keeps the severities change waiting, so two tabs are changed when the
        // strip is clicked.
        showTab(0);
        typeInto(typesGrid, 0, "IHType", QStringLiteral("Accidents"));
        prompt->queueAnswer(answer);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        EXPECT_TRUE(prompt->planUsedExactly());
        EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV|Save changes?")});
        EXPECT_FALSE(saveEnabled());
        const bool saved = answer == ui::Answer::Yes;
        EXPECT_EQ(typeRows(3).first(), saved ? QStringLiteral("1|Accidents|1") : QStringLiteral("1|Accident|1"));
        EXPECT_EQ(column(typesGrid, "IHType").first(), saved ? QStringLiteral("Accidents") : QStringLiteral("Accident"));
        // The answer covers every tab: the severities flag is cleared too, although the Types tab
        // was in front when the question came.
        EXPECT_EQ(gConfigTabDirty[1], 0);
    }
}

TEST_P(ConfigHSEDialogTest, ADuplicateNameKeepsTheTabChangedAndTheDialogOpen)
{
    auto dialog = open();
    addRow(typesGrid, "IHType", QStringLiteral("Slip"));
    // Differs from the stored "Hazard" in case and by a trailing blank, yet counts as the same
    // name. The message shows it without the blank.
    addRow(typesGrid, "IHType", QStringLiteral("hazard "));
    addRow(typesGrid, "IHType", QStringLiteral("Trip"));
    click("cmdSave");
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Save AIH Types|Type hazard already exists for this ZAV System.")});
    // The other rows are stored; the refused one stays on screen to mend.
    EXPECT_EQ(typeRows(3).mid(3), (QStringList{QStringLiteral("4|Slip|-1"), QStringLiteral("6|Trip|-1")}));
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(gConfigTabDirty[0], -1);
    // The saved row must take its new id into the grid in place of 0, or the next save would add
    // Slip a second time.
    EXPECT_EQ(typesGrid->cell(rowOf(typesGrid, "IHType", QStringLiteral("Slip")), QStringLiteral("IHTypeID")),
              QStringLiteral("4"));
    const int refused = rowOf(typesGrid, "IHType", QStringLiteral("hazard "));
    ASSERT_NE(refused, -1);

    // Close saves again on Yes, is refused again, and stays open.
    prompt->clear();
    prompt->queueAnswer(ui::Answer::Yes);
    click("cmdClose");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("ZAV|Save changes?"),
                                    QStringLiteral("ZAV - Save AIH Types|Type hazard already exists for this ZAV System.")}));

    // Mended, it is stored, and the rows stored before are not added again.
    prompt->clear();
    // The row index found earlier still holds, because a refused save leaves the grid as it is
    // instead of reloading it.
    typeInto(typesGrid, refused, "IHType", QStringLiteral("Hazard 2"));
    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(typeRows(3).mid(3), (QStringList{QStringLiteral("4|Slip|-1"), QStringLiteral("6|Trip|-1"),
                                               QStringLiteral("7|Hazard 2|-1")}));
    click("cmdClose");
    EXPECT_FALSE(dialog->isVisible());
}

// An error undoes the whole tab, unlike a refused duplicate, which leaves the other rows stored.
TEST_P(ConfigHSEDialogTest, AFailedSaveStoresNothingAndKeepsTheEdits)
{
    auto dialog = open();
    addRow(typesGrid, "IHType", QStringLiteral("Dust"));
    // This text makes the save fail. "Dust" comes before it and would be accepted alone, so
    // finding just three types afterwards shows that nothing was kept.
    addRow(typesGrid, "IHType", QString(300, QLatin1Char('x')));
    click("cmdSave");
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save AIH Types"));
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Error ("))) << prompt->lastBox().text.toStdString();
    EXPECT_EQ(typeRows(3).size(), 3);
    EXPECT_TRUE(saveEnabled());
    EXPECT_NE(rowOf(typesGrid, "IHType", QStringLiteral("Dust")), -1);

    prompt->clear();
    prompt->queueAnswer(ui::Answer::Yes);
    click("cmdClose");
    EXPECT_TRUE(dialog->isVisible()) << "a failed save keeps the dialog open";
    // The question first, then the error from the save it started.
    EXPECT_EQ(prompt->boxCount(), 2);

    prompt->clear();
    // No is the way out: the edits are dropped and the dialog closes without another attempt to
    // save.
    prompt->queueAnswer(ui::Answer::No);
    click("cmdClose");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(typeRows(3).size(), 3);
}

TEST_P(ConfigHSEDialogTest, AClassificationTakesItsSystemAndTypeFromTheCellLists)
{
    auto dialog = open();
    showTab(2);
    // The row keeps this index through the edits below, so it is taken while it is still the
    // new-row line.
    const int line = classesGrid->rowCount() - 1;
    addRow(classesGrid, "Classification", QStringLiteral("Fall"));
    EXPECT_EQ(classesGrid->cell(line, QStringLiteral("ID")), QStringLiteral("0"));
    chooseInCell(classesGrid, line, "SystemName", QStringLiteral("Safety"));
    // Choosing a name also fills the hidden id column, and that id is what the save stores.
    EXPECT_EQ(classesGrid->cell(line, QStringLiteral("SystemID")), QStringLiteral("2"));
    auto* typesList = child<ui::DataDropDown>("ssddHSEType");
    // The type list is filled for the system of the row: the blank entry with id 0, then the types
    // of system 2 by name.
    EXPECT_EQ(typesList->model()->rowTexts(),
              (QStringList{QStringLiteral("0\t "), QStringLiteral("1\tAccident\t1"), QStringLiteral("3\tHazard\t1"),
                           QStringLiteral("2\tIncident\t1")}));
    chooseInCell(classesGrid, line, "IHType", QStringLiteral("Incident"));
    EXPECT_EQ(classesGrid->cell(line, QStringLiteral("IHTypeID")), QStringLiteral("2"));

    // Another system keeps the type id and offers that system's types.
    const int chemical = rowOf(classesGrid, "Classification", QStringLiteral("Chemical"));
    chooseInCell(classesGrid, chemical, "SystemName", QStringLiteral("Security"));
    EXPECT_EQ(classesGrid->cell(chemical, QStringLiteral("SystemID")), QStringLiteral("4"));
    EXPECT_EQ(classesGrid->cell(chemical, QStringLiteral("IHTypeID")), QStringLiteral("3"));
    EXPECT_EQ(typesList->model()->rowTexts(), (QStringList{QStringLiteral("0\t "), QStringLiteral("1\tBreach\t1")}));

    // A click on Active counts as a change too.
    const int any = rowOf(classesGrid, "Classification", QStringLiteral("Any"));
    clickCell(classesGrid, any, QStringLiteral("Active"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(classesGrid->cell(any, QStringLiteral("Active"))));

    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    // Chemical is stored with its new system 4 and the type id 3 it kept, Any changes only from
    // inactive to active, and Fall gets the next id, 3, with both choices.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID, Classification1, fSystemID, fTypeID, Active FROM tblHSE_IHClassifications1 "
                                  "ORDER BY ID")),
              (QStringList{QStringLiteral("1|Chemical|4|3|1"), QStringLiteral("2|Any|0|0|1"),
                           QStringLiteral("3|Fall|2|2|1")}));
    // By name the rows are Any, Chemical and Fall, so the new one is third. Its system and type
    // names are looked up again from the stored ids.
    EXPECT_EQ(gridRows(*classesGrid->gridModel()).value(2),
              QStringLiteral("3\t\tFall\t\t2\tSafety\t2\tIncident\t1"));
}

TEST_P(ConfigHSEDialogTest, CancelReloadsEveryGridAndHelpFollowsTheTab)
{
    QList<int> topics;
    // Records each topic asked for in place of opening help. The list is held by reference, so
    // TearDown has to remove the handler.
    SetHelpContextHandler([&topics](int id) { topics << id; });
    auto dialog = open();
    addRow(typesGrid, "IHType", QStringLiteral("Dust"));
    // Cancel drops the new row without asking, and Close then finds nothing changed.
    click("cmdCancel");
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(rowOf(typesGrid, "IHType", QStringLiteral("Dust")), -1);
    for (int tab = 0; tab < 3; ++tab) {
        showTab(tab);
        click("cmdHelp");
    }
    EXPECT_EQ(topics, (QList<int>{830, 840, 850}));
    click("cmdClose");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompt->boxes().isEmpty()) << "nothing changed, nothing asked";
}

TEST_P(ConfigHSEDialogTest, ShownModally)
{
    QString caption;
    // The modal call below does not return until the dialog closes, so the closing is queued
    // beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&caption] {
        // The dialog is created inside the call and no pointer to it comes out, so it is found
        // among the top-level windows by object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmZAVConfigHSE") && w->isVisible()) {
                caption = w->windowTitle();
                w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
            }
    });
    ShowConfigHSE();
    EXPECT_EQ(caption, QStringLiteral("ZAV - Configure Accidents, Incidents & Hazards"));
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

// TEST_P only defines the tests; this line makes them run, once for each database engine.
ZAV_INSTANTIATE_DB_TEST(ConfigHSEDialogTest);

}  // namespace
