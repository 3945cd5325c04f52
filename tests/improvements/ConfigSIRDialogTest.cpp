// The configuration dialog of the improvement lists, driven through its
// named controls: types, scopes and classifications edited in their grids
// and written back by Save, Cancel, Close and the tab strip's question.
#include "improvements/frmZAVConfigSIR.h"
#include "lists/ListsFixture.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace zav;
using namespace liststest;

namespace {

// Where each list lives: its tab, grid, name column and table.
struct ListTab
{
    // Also the list's index into gConfigTabDirty.
    int tab;
    const char* grid;
    // The column's name in the grid, which can differ from the table's: classifications show
    // SIRClassification but store ClassificationName.
    const char* nameColumn;
    const char* table;
    const char* key;
    const char* nameField;
};

const ListTab kTypes{0, "ssgrdSIRTypeList", "SIRType", "tblZAV_ImprovementsType", "SIRTypeID", "SIRType"};
const ListTab kScopes{1, "ssgrdSIRScopeList", "ScopeName", "tblZAV_ImprovementsScope", "ScopeID", "ScopeName"};
const ListTab kClassifications{2, "ssgrdSIRClassificationList", "SIRClassification",
                               "tblZAV_ImprovementsClassification", "ClassificationID", "ClassificationName"};

// Seeds three small lists and drives the dialog with real mouse and key events. open() has to run
// before the other helpers, because it sets dialog_ and tabs, which they use. Both are plain
// pointers into a dialog that the test owns through the returned unique_ptr, so the test must keep
// that alive while it uses them.
class ConfigSIRDialogTest : public ListsDbTest
{
protected:
    void SetUp() override
    {
        ListsDbTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before anything is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        logInAdministrator();
        // Active is seeded as both 1 and -1, and both must count as active. The lower-case names
        // show that sorting ignores case: "audit finding" comes before "Process", where a plain
        // byte order would put it last.
        const std::tuple<int, const char*, int> types[] = {{1, "Product", 1}, {2, "Process", -1}, {3, "audit finding", 0}};
        for (const auto& [id, name, active] : types)
            insert(QStringLiteral("tblZAV_ImprovementsType"), {{"SIRTypeID", id}, {"SIRType", name}, {"Active", active}});
        // "Safety  " keeps its blanks as long as nobody rewrites the scopes.
        const std::tuple<int, const char*, int> scopes[] = {{1, "Quality", 1}, {2, "environment", 0}, {3, "Safety  ", 1}};
        for (const auto& [id, name, active] : scopes)
            insert(QStringLiteral("tblZAV_ImprovementsScope"), {{"ScopeID", id}, {"ScopeName", name}, {"Active", active}});
        // Type 0 means no particular type. Critical is inactive and the one classification under
        // Process, which lets a test tell "wrong type" from "inactive".
        const std::tuple<int, const char*, int, int> classes[] = {
            {1, "Minor", 1, 1}, {2, "Major", 1, 1}, {3, "Observation", 0, 1}, {4, "Critical", 2, 0}};
        for (const auto& [id, name, type, active] : classes)
            insert(QStringLiteral("tblZAV_ImprovementsClassification"),
                   {{"ClassificationID", id}, {"ClassificationName", name}, {"fSIRTypeID", type}, {"Active", active}});
    }

    void TearDown() override
    {
        // The modal test installs a handler that refers to one of its local variables. It must be
        // gone before another test can call it.
        SetHelpContextHandler({});
        ListsDbTest::TearDown();
    }

    // Shows the dialog without blocking and waits until it is exposed, since the helpers click at
    // real positions in its widgets. A second call points the helpers at the new dialog.
    std::unique_ptr<frmZAVConfigSIR> open()
    {
        auto dialog = std::make_unique<frmZAVConfigSIR>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog_ = dialog.get();
        tabs = dialog->findChild<QTabWidget*>(QStringLiteral("sstabConfigSIR"));
        EXPECT_NE(tabs, nullptr);
        return dialog;
    }

    ui::DataGrid* grid(const char* name) const
    {
        // Controls are found by object name, so those names are part of what these tests fix. A
        // missing one is reported by name.
        auto* g = dialog_->findChild<ui::DataGrid*>(QString::fromLatin1(name));
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
    ui::DataGrid* grid(const ListTab& list) const { return grid(list.grid); }

    QPushButton* button(const char* name) const
    {
        auto* b = dialog_->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Each call also checks that Cancel is enabled exactly when Save is.
    bool saveEnabled() const
    {
        const bool save = button("cmdSave")->isEnabled();
        EXPECT_EQ(button("cmdCancel")->isEnabled(), save);
        return save;
    }

    // The list's names as the grid shows them, the new-row line left out.
    QStringList names(const ListTab& list) const
    {
        ui::DataGrid* g = grid(list);
        QStringList out;
        // The last row is the empty line for a new entry; r + 1 < rowCount leaves it out and also
        // copes with a grid of no rows.
        for (int r = 0; r + 1 < g->rowCount(); ++r)
            out << g->cell(r, QString::fromLatin1(list.nameColumn));
        return out;
    }

    // Compares exactly, case and blanks included, and gives -1 if no row matches. That lets a test
    // tell a typed "process" from the stored "Process".
    int rowOf(const ListTab& list, const QString& name) const
    {
        ui::DataGrid* g = grid(list);
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cell(r, QString::fromLatin1(list.nameColumn)) == name)
                return r;
        return -1;
    }

    // The row typed in last, above the new-row line.
    int lastEntry(const ListTab& list) const { return grid(list)->rowCount() - 2; }

    // Shows the list's tab from the keyboard (which asks nothing) and types
    // a new entry into the line at the grid's foot.
    void addEntry(const ListTab& list, const QString& name)
    {
        tabs->setCurrentIndex(list.tab);
        ui::DataGrid* g = grid(list);
        // Typing into the foot line makes it an entry and puts a fresh empty line below, which is
        // why lastEntry() finds it at rowCount - 2. An ASSERT here ends this helper only, not the
        // calling test.
        ASSERT_NE(typeIntoCell(g, g->rowCount() - 1, QString::fromLatin1(list.nameColumn), name), nullptr);
        commitCell(g);
    }

    // Gives the rows as "key|name|active" in key order, straight from the table. With above set to
    // the highest seeded key, what remains is what the dialog added.
    QStringList stored(const ListTab& list, int above = 0)
    {
        return rows(QStringLiteral("SELECT %1, %2, Active FROM %3 WHERE %1 > %4 ORDER BY %1")
                        .arg(QString::fromLatin1(list.key), QString::fromLatin1(list.nameField), QString::fromLatin1(list.table))
                        .arg(above));
    }

    // Picks a type in a classification's drop-down, as the user does.
    void chooseType(int row, const QString& type)
    {
        ui::DataGrid* g = grid(kClassifications);
        const int column = g->columnIndex(QStringLiteral("SIRType"));
        // The first click makes the cell current, and the double click opens its editor, which the
        // grid then holds as the cell's index widget.
        const QPoint at = cellCenter(g, row, column);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        auto* editor = qobject_cast<QComboBox*>(g->indexWidget(g->gridModel()->index(row, column)));
        ASSERT_NE(editor, nullptr);
        // findText matches exactly by default, so the blank type has to be asked for as a single
        // space.
        const int index = editor->findText(type);
        ASSERT_GE(index, 0) << type.toStdString();
        editor->setCurrentIndex(index);
        // Return commits the choice; the pending events must run before the caller looks at the
        // grid or presses Save.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Gives each row as "id:name", so the blank row reads "0: ".
    QStringList dropDownTypes() const
    {
        auto* dropDown = dialog_->findChild<ui::DataDropDown*>(QStringLiteral("ssddSIRType"));
        EXPECT_NE(dropDown, nullptr);
        QStringList out;
        for (int r = 0; r < dropDown->rowCount(); ++r)
            out << dropDown->cellText(r, QStringLiteral("SIRTypeID")) + QLatin1Char(':') +
                       dropDown->cellText(r, QStringLiteral("SIRType"));
        return out;
    }

    QTabWidget* tabs = nullptr;
    frmZAVConfigSIR* dialog_ = nullptr;
};

// Checks the freshly opened dialog against the seeded rows: inactive entries appear in the grids
// but not among the types offered to classifications, and nothing counts as changed yet.
TEST_P(ConfigSIRDialogTest, OpensOnTypesWithEveryEntryAndWithoutTheStatusTab)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Configure NCRs & Improvements"));
    // The size is given in twips, 1440 to the inch, so the pixels depend on the screen: at 96 dpi,
    // 7935 by 6180 twips is 529 by 412.
    EXPECT_EQ(dialog->size(), QSize(ui::twipsToPixels(7935, dialog->logicalDpiX()),
                                    ui::twipsToPixels(6180, dialog->logicalDpiX())));
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    const QStringList captions{QStringLiteral("Types"), QStringLiteral("Scopes"), QStringLiteral("Classifications"),
                               QStringLiteral("Status")};
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(tabs->tabText(t), captions[t]);
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(3)) << "the statuses are not offered";

    // Rows come in name order, whatever the case, and Active shows the stored number, so Process
    // keeps its -1.
    EXPECT_EQ(gridRows(*grid(kTypes)->gridModel()),
              (QStringList{QStringLiteral("3\taudit finding\t0"), QStringLiteral("2\tProcess\t-1"),
                           QStringLiteral("1\tProduct\t1")}));
    EXPECT_EQ(gridRows(*grid(kScopes)->gridModel()),
              (QStringList{QStringLiteral("2\tenvironment\t0"), QStringLiteral("1\tQuality\t1"),
                           QStringLiteral("3\tSafety  \t1")}));
    // The type id is shown as the type's name, and type 0 as an empty cell.
    EXPECT_EQ(gridRows(*grid(kClassifications)->gridModel()),
              (QStringList{QStringLiteral("4\tCritical\tProcess\t0"), QStringLiteral("2\tMajor\tProduct\t1"),
                           QStringLiteral("1\tMinor\tProduct\t1"), QStringLiteral("3\tObservation\t\t1")}));
    EXPECT_EQ(grid("ssgrdSIRStatusList")->rowCount(), 0) << "never filled";

    for (const ListTab* list : {&kTypes, &kScopes, &kClassifications}) {
        ui::DataGrid* g = grid(*list);
        // Position and index differ here: Active is displayed first, while index 0 remains the
        // hidden id.
        EXPECT_EQ(g->columnAtPosition(0), g->columnIndex(QStringLiteral("Active"))) << list->grid;
        EXPECT_TRUE(g->isColumnHidden(0)) << "the id is hidden";
        EXPECT_EQ(g->cell(g->rowCount() - 1, 0), QString()) << "a line for a new entry";
    }
    auto* dropDown = dialog->findChild<ui::DataDropDown*>(QStringLiteral("ssddSIRType"));
    ASSERT_NE(dropDown, nullptr);
    ui::DataGrid* classes = grid(kClassifications);
    EXPECT_EQ(classes->columnDropDown(classes->columnIndex(QStringLiteral("SIRType"))), dropDown);
    EXPECT_EQ(dropDownTypes(), (QStringList{QStringLiteral("0: "), QStringLiteral("2:Process"),
                                            QStringLiteral("1:Product")}))
        << "a blank row, then the active types";
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(button("cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_EQ(button("cmdCancel")->text(), QStringLiteral("Ca&ncel"));
    EXPECT_EQ(button("cmdClose")->text(), QStringLiteral("&Close"));
    EXPECT_EQ(button("cmdHelp")->toolTip(), QStringLiteral("Help on NRV setup "));
}

TEST_P(ConfigSIRDialogTest, ANewEntryIsActiveAndStoredWithTheNextKeyOnEachList)
{
    struct Case
    {
        const ListTab* list;
        const char* name;
        QStringList expected;  // the rows stored above the seeded ones
        int position;          // where the reloaded grid shows it
    };
    // The blank after "Complaint" must be gone from the stored name. The positions follow from the
    // seeded names: Complaint falls between audit finding and Process (1), Contract comes before
    // environment (0), and Repeat after Observation (4).
    const Case cases[] = {
        {&kTypes, "Complaint ", {QStringLiteral("4|Complaint|1")}, 1},
        {&kScopes, "Contract", {QStringLiteral("4|Contract|1")}, 0},
        {&kClassifications, "Repeat", {QStringLiteral("5|Repeat|1")}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.list->grid);
        auto dialog = open();
        ui::DataGrid* g = grid(*k.list);
        // Taken before typing: the foot line's row becomes the entry's own row.
        const int line = g->rowCount() - 1;
        addEntry(*k.list, QString::fromLatin1(k.name));
        // An id of 0 marks a row that has no key yet; the save assigns one.
        EXPECT_EQ(g->cell(line, 0), QStringLiteral("0"));
        EXPECT_TRUE(ui::GridModel::isCheckedText(g->cell(line, QStringLiteral("Active"))));
        EXPECT_TRUE(saveEnabled());
        // -1 marks a list as changed and 0 as unchanged, one element for each tab.
        EXPECT_EQ(gConfigTabDirty[size_t(k.list->tab)], -1);

        click("cmdSave");
        EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(saveEnabled());
        EXPECT_EQ(gConfigTabDirty[size_t(k.list->tab)], 0);
        // Classifications are seeded up to key 4, the other two lists up to 3.
        EXPECT_EQ(stored(*k.list, k.list == &kClassifications ? 4 : 3), k.expected);
        const QString name = QString::fromLatin1(k.name).trimmed();
        EXPECT_EQ(rowOf(*k.list, name), k.position) << "reloaded in name order";
        // The key is the first part of the expected row, so "4|Complaint|1" asks for id 4 in the
        // reloaded grid.
        EXPECT_EQ(g->cell(rowOf(*k.list, name), 0), k.expected.first().section(QLatin1Char('|'), 0, 0));
        EXPECT_EQ(tabs->currentIndex(), k.list->tab);
    }
}

// Changes types and classifications but not scopes. Two values that a rewrite would normalise
// serve as markers: the -1 of Process and the trailing blanks of "Safety  ".
TEST_P(ConfigSIRDialogTest, OnlyTheChangedListsAreWritten)
{
    auto dialog = open();
    addEntry(kTypes, QStringLiteral("Supplier"));
    tabs->setCurrentIndex(kTypes.tab);
    // A single click on the Active cell toggles it, so Product goes from 1 to 0.
    clickCell(grid(kTypes), rowOf(kTypes, QStringLiteral("Product")), QStringLiteral("Active"));
    addEntry(kClassifications, QStringLiteral("Late delivery"));
    chooseType(lastEntry(kClassifications), QStringLiteral("Product"));
    EXPECT_EQ(gConfigTabDirty[0], -1);
    EXPECT_EQ(gConfigTabDirty[1], 0);
    EXPECT_EQ(gConfigTabDirty[2], -1);

    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    // Rows the user left alone are not rewritten: Process keeps its stored -1.
    EXPECT_EQ(stored(kTypes), (QStringList{QStringLiteral("1|Product|0"), QStringLiteral("2|Process|-1"),
                                           QStringLiteral("3|audit finding|0"), QStringLiteral("4|Supplier|1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ClassificationName, fSIRTypeID FROM tblZAV_ImprovementsClassification "
                                  "WHERE ClassificationID = 5")),
              QStringList{QStringLiteral("Late delivery|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT ScopeName FROM tblZAV_ImprovementsScope WHERE ScopeID = 3")),
              QStringList{QStringLiteral("Safety  ")})
        << "the scopes were not rewritten";
    // Product was made inactive in the same save, yet the classification still shows it by name:
    // inactive types leave the drop-down, not the rows that use them.
    EXPECT_EQ(grid(kClassifications)->cell(rowOf(kClassifications, QStringLiteral("Late delivery")),
                                           QStringLiteral("SIRType")),
              QStringLiteral("Product"));
    // The drop-down offers the active types as saved.
    EXPECT_EQ(dropDownTypes(), (QStringList{QStringLiteral("0: "), QStringLiteral("2:Process"),
                                            QStringLiteral("4:Supplier")}));
    // The first dialog is destroyed before the next one opens, so the second check reads what was
    // stored and not what the dialog remembered.
    dialog.reset();
    auto again = open();
    EXPECT_EQ(dropDownTypes(), (QStringList{QStringLiteral("0: "), QStringLiteral("2:Process"),
                                            QStringLiteral("4:Supplier")}));
}

TEST_P(ConfigSIRDialogTest, AClassificationOfTheBlankTypeBelongsToEveryType)
{
    auto dialog = open();
    tabs->setCurrentIndex(kClassifications.tab);
    // Minor belonged to Product (type 1). The blank choice is stored as 0, not as null.
    chooseType(rowOf(kClassifications, QStringLiteral("Minor")), QStringLiteral(" "));
    EXPECT_TRUE(saveEnabled());
    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT fSIRTypeID FROM tblZAV_ImprovementsClassification WHERE ClassificationID = 1")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(grid(kClassifications)->cell(rowOf(kClassifications, QStringLiteral("Minor")), QStringLiteral("SIRType")),
              QString());
    // Offered for any type now.
    ui::GridModel offered;
    offered.setColumns({ui::GridColumn{QStringLiteral("ClassificationID"), QString()},
                        ui::GridColumn{QStringLiteral("Classification"), QString()}});
    // Asks for the classifications of type 2, Process. Minor and Observation qualify through type
    // 0; Major belongs to Product, and Critical, though of type 2, is inactive.
    GetSIRClassifications(offered, 2, QString(), false, true, false);
    QStringList offeredNames;
    for (int r = 0; r < offered.count(); ++r)
        offeredNames << offered.cell(r, QStringLiteral("Classification"));
    EXPECT_EQ(offeredNames, (QStringList{QStringLiteral("Minor"), QStringLiteral("Observation")}));
}

// A new type gets its key in the first save. The drop-down has to be refilled from the stored list
// afterwards, or the second save would have no key 4 to write.
TEST_P(ConfigSIRDialogTest, ATypeSavedIsOfferedToTheClassificationsInTheSameDialog)
{
    auto dialog = open();
    addEntry(kTypes, QStringLiteral("Service"));
    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dropDownTypes().contains(QStringLiteral("4:Service"))) << dropDownTypes().join(QLatin1Char(' ')).toStdString();

    addEntry(kClassifications, QStringLiteral("Late delivery"));
    chooseType(lastEntry(kClassifications), QStringLiteral("Service"));
    click("cmdSave");
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT fSIRTypeID FROM tblZAV_ImprovementsClassification "
                                  "WHERE ClassificationName = 'Late delivery'")),
              QStringList{QStringLiteral("4")});
}

// The grid swallows an apostrophe that would start an edit, so the cell stays as it was, but the
// list is still marked changed and Save is enabled.
TEST_P(ConfigSIRDialogTest, AnApostropheIsRefusedYetCountsAsAChange)
{
    for (const ListTab* list : {&kTypes, &kScopes, &kClassifications}) {
        SCOPED_TRACE(list->grid);
        auto dialog = open();
        tabs->setCurrentIndex(list->tab);
        ui::DataGrid* g = grid(*list);
        const QString column = QString::fromLatin1(list->nameColumn);
        const QString before = g->cell(0, column);
        // The cell must be current first, since the key press goes to the grid and not to an
        // editor.
        clickCell(g, 0, column);
        QTest::keyClick(g, '\'');
        EXPECT_EQ(g->indexWidget(g->currentIndex()), nullptr) << "no edit started";
        EXPECT_EQ(g->cell(0, column), before);
        EXPECT_TRUE(saveEnabled());
        EXPECT_EQ(gConfigTabDirty[size_t(list->tab)], -1);

        // Inside a cell, too: the name is stored without it.
        addEntry(*list, QStringLiteral("O'Neil"));
        EXPECT_NE(rowOf(*list, QStringLiteral("ONeil")), -1);
        click("cmdSave");
        // The name is looked up in the table without its apostrophe; exactly one row shows that it
        // was stored once.
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'ONeil'")
                           .arg(QString::fromLatin1(list->table), QString::fromLatin1(list->nameField))),
                  QStringList{QStringLiteral("1")});
    }
}

// Duplicates are found without regard to case. For classifications, name and type count together:
// Observation clashes with the seeded one of no type, minor with Minor under Product, while Major
// under Process is new because the seeded Major belongs to Product.
TEST_P(ConfigSIRDialogTest, ADuplicateNameIsReportedAndTheRestStored)
{
    auto dialog = open();
    addEntry(kTypes, QStringLiteral("process"));
    addEntry(kTypes, QStringLiteral("Service"));
    addEntry(kScopes, QStringLiteral("QUALITY"));
    addEntry(kClassifications, QStringLiteral("Observation"));
    addEntry(kClassifications, QStringLiteral("minor"));
    // The type has to be chosen before the next entry is added, because lastEntry() then means
    // another row.
    chooseType(lastEntry(kClassifications), QStringLiteral("Product"));
    addEntry(kClassifications, QStringLiteral("Major"));
    chooseType(lastEntry(kClassifications), QStringLiteral("Process"));

    click("cmdSave");
    // The boxes come in tab order: types, scopes, classifications. One refused row stops neither
    // the rest of its list nor the later lists.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("ZAV - Save SIR Types|Type process already exists."),
                                    QStringLiteral("ZAV - Save SIR Scopes|Scope QUALITY already exists."),
                                    QStringLiteral("ZAV - Save SIR Classifications|Classification Observation "
                                                   "already exists."),
                                    QStringLiteral("ZAV - Save SIR Classifications|Classification minor already "
                                                   "exists for Product.")}));
    EXPECT_FALSE(saveEnabled()) << "a refused row leaves nothing unsaved";
    EXPECT_EQ(stored(kTypes, 3), QStringList{QStringLiteral("5|Service|1")}) << "the refused row used up key 4";
    EXPECT_EQ(stored(kScopes, 3), QStringList());
    // The key is left out of the comparison, since refused rows can use up keys, as the types just
    // showed.
    EXPECT_EQ(rows(QStringLiteral("SELECT ClassificationName, fSIRTypeID FROM tblZAV_ImprovementsClassification "
                                  "WHERE ClassificationID > 4")),
              QStringList{QStringLiteral("Major|2")})
        << "a name may repeat under another type";
    // rowOf() is case-sensitive, so the stored "Process" does not match here.
    EXPECT_EQ(rowOf(kTypes, QStringLiteral("process")), -1) << "the reload shows the lists as stored";
}

// Another user renamed a scope this one renames too: the save is refused in
// words, the scopes show as stored now with the rest of what he typed on
// them (a scope added, another renamed), and his next Save stores that.
TEST_P(ConfigSIRDialogTest, ARefusedSaveShowsTheListAsStoredAndKeepsTheRestTyped)
{
    auto dialog = open();
    tabs->setCurrentIndex(kScopes.tab);
    ui::DataGrid* g = grid(kScopes);
    const QString name = QString::fromLatin1(kScopes.nameColumn);
    ASSERT_NE(typeIntoCell(g, rowOf(kScopes, QStringLiteral("Quality")), name, QStringLiteral("QA")), nullptr);
    commitCell(g);
    // A rename that changes nothing but the case must not be taken for a duplicate of the row's
    // own stored name.
    ASSERT_NE(typeIntoCell(g, rowOf(kScopes, QStringLiteral("environment")), name, QStringLiteral("Environment")), nullptr);
    commitCell(g);
    addEntry(kScopes, QStringLiteral("Energy"));
    // Written past the dialog, after it loaded the list and before Save, so the name it loaded for
    // scope 1 is no longer the stored one.
    conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsScope SET ScopeName = 'Quality Assurance' WHERE ScopeID = 1"));

    click("cmdSave");
    ASSERT_EQ(shown().size(), 1) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown().first(), QStringLiteral("ZAV - Save SIR Scopes|Another user changed Quality meanwhile: nothing was "
                                              "stored. The list now shows what is stored, with the rest of your changes "
                                              "kept: check them and press Save again."));
    // One conflict holds back the whole list: neither the renamed environment nor the new Energy
    // has reached the table.
    EXPECT_EQ(stored(kScopes), (QStringList{QStringLiteral("1|Quality Assurance|1"), QStringLiteral("2|environment|0"),
                                            QStringLiteral("3|Safety  |1")}));
    EXPECT_GE(rowOf(kScopes, QStringLiteral("Quality Assurance")), 0) << names(kScopes).join(QLatin1Char(',')).toStdString();
    EXPECT_GE(rowOf(kScopes, QStringLiteral("Environment")), 0) << names(kScopes).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(rowOf(kScopes, QStringLiteral("Energy")), lastEntry(kScopes)) << "above the new-row line";
    // Of the user's changes, the conflicting rename alone is dropped; the other user's name stands
    // in its place.
    EXPECT_EQ(rowOf(kScopes, QStringLiteral("QA")), -1);
    EXPECT_TRUE(saveEnabled());

    // Empties the record of boxes, so that the next check sees those of the second save alone.
    prompt->clear();
    click("cmdSave");
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    // Energy gets key 4, the next after the seeded rows: the refused save used up no key, unlike a
    // row refused as a duplicate.
    EXPECT_EQ(stored(kScopes), (QStringList{QStringLiteral("1|Quality Assurance|1"), QStringLiteral("2|Environment|0"),
                                            QStringLiteral("3|Safety  |1"), QStringLiteral("4|Energy|1")}));
    EXPECT_FALSE(saveEnabled());
}

// Cancel has to undo edits on tabs that are not showing, and toggled boxes as well as added rows.
TEST_P(ConfigSIRDialogTest, CancelReloadsEveryList)
{
    auto dialog = open();
    addEntry(kTypes, QStringLiteral("Service"));
    addEntry(kScopes, QStringLiteral("Contract"));
    clickCell(grid(kScopes), rowOf(kScopes, QStringLiteral("Quality")), QStringLiteral("Active"));
    click("cmdCancel");
    EXPECT_FALSE(saveEnabled());
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(gConfigTabDirty[size_t(t)], 0);
    EXPECT_EQ(names(kTypes), (QStringList{QStringLiteral("audit finding"), QStringLiteral("Process"),
                                          QStringLiteral("Product")}));
    EXPECT_EQ(names(kScopes), (QStringList{QStringLiteral("environment"), QStringLiteral("Quality"),
                                           QStringLiteral("Safety  ")}));
    // The click before Cancel had switched Quality off; the reload brings back the stored 1.
    EXPECT_TRUE(ui::GridModel::isCheckedText(
        grid(kScopes)->cell(rowOf(kScopes, QStringLiteral("Quality")), QStringLiteral("Active"))));
    EXPECT_EQ(stored(kTypes, 3), QStringList());
    EXPECT_EQ(stored(kScopes, 3), QStringList());
}

// The question comes before the switch, and either answer leaves the lists unchanged afterwards:
// Yes stores them, No loads them again.
TEST_P(ConfigSIRDialogTest, AClickOnTheTabStripAsksToSaveAndTheClickedTabStays)
{
    for (ui::Answer answer : {ui::Answer::Yes, ui::Answer::No}) {
        prompt->clear();
        // The Yes pass leaves a stored Service behind. Without this, the No pass would find that
        // row and take it for a saved edit.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsType WHERE SIRTypeID > 3"));
        auto dialog = open();
        QTabBar* bar = tabs->tabBar();
        // A real click on the tab bar is needed, because setCurrentIndex(), which addEntry() uses,
        // asks nothing.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        EXPECT_TRUE(prompt->boxes().isEmpty()) << "nothing to save, nothing asked";
        EXPECT_EQ(tabs->currentIndex(), 1);

        addEntry(kTypes, QStringLiteral("Service"));
        // The answer is queued before the click because the box is answered while the click is
        // still being handled. planUsedExactly() then shows that the question was asked as often
        // as planned.
        prompt->queueAnswer(answer);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        EXPECT_TRUE(prompt->planUsedExactly());
        EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV|Save changes?")});
        EXPECT_EQ(prompt->lastBox().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(tabs->currentIndex(), 1) << "the Scopes tab is shown either way";
        EXPECT_FALSE(saveEnabled());
        const bool saved = answer == ui::Answer::Yes;
        EXPECT_EQ(stored(kTypes, 3), saved ? QStringList{QStringLiteral("4|Service|1")} : QStringList());
        EXPECT_EQ(rowOf(kTypes, QStringLiteral("Service")) != -1, saved) << "No discards the edit";

        // The tab already shown asks the same.
        addEntry(kScopes, QStringLiteral("Contract"));
        prompt->queueAnswer(ui::Answer::No);
        // QTabWidget sends no currentChanged when the clicked tab is already current, so the
        // question must depend on the click itself.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        EXPECT_TRUE(prompt->planUsedExactly());
        EXPECT_EQ(rowOf(kScopes, QStringLiteral("Contract")), -1);
    }
}

TEST_P(ConfigSIRDialogTest, SaveChangesIsAskedOnClose)
{
    struct Case
    {
        bool change;
        // Empty means that no question is expected.
        std::optional<ui::Answer> answer;
        bool closeBox;
        int stored;
    };
    // Of the three cases with a change, one stores it: Close answered with Yes. The close box
    // drops the change without a word.
    const Case cases[] = {
        {false, std::nullopt, false, 0},
        {true, ui::Answer::Yes, false, 1},
        {true, ui::Answer::No, false, 0},
        {true, std::nullopt, true, 0},  // the window's close box asks nothing
    };
    for (const Case& k : cases) {
        prompt->clear();
        // Removes what the Yes case stored, so each case counts its own rows.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsScope WHERE ScopeID > 3"));
        auto dialog = open();
        if (k.change)
            addEntry(kScopes, QStringLiteral("Contract"));
        if (k.answer)
            prompt->queueAnswer(*k.answer);
        if (k.closeBox)
            dialog->close();
        else
            click("cmdClose");
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(shown(), k.answer ? QStringList{QStringLiteral("ZAV|Save changes?")} : QStringList());
        EXPECT_TRUE(prompt->planUsedExactly());
        EXPECT_EQ(stored(kScopes, 3).size(), k.stored);
    }
}

// ShowConfigSIR() blocks in its own event loop until the dialog closes, so open() cannot be used
// here, and all work on the dialog has to be queued beforehand.
TEST_P(ConfigSIRDialogTest, ShownModallyWithTheHelpTopicOfEachTab)
{
    QList<int> topics;
    SetHelpContextHandler([&topics](int id) { topics << id; });
    QString caption;
    // A timer of 0 ms fires once an event loop runs, which is the modal one. The lambda then looks
    // for the dialog among the top-level windows.
    QTimer::singleShot(0, [&caption] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("frmZAVConfigSIR") || !w->isVisible())
                continue;
            caption = w->windowTitle();
            auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("sstabConfigSIR"));
            // Visited out of order, so that topics matching the tabs cannot come from a mere count
            // of the help clicks: tab 2 gives 760, tab 0 gives 740, tab 1 gives 750.
            for (int t : {2, 0, 1}) {
                tabs->setCurrentIndex(t);
                w->findChild<QPushButton*>(QStringLiteral("cmdHelp"))->click();
            }
            // This ends the modal loop; without it ShowConfigSIR() would not return.
            w->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        }
    });
    ShowConfigSIR();
    EXPECT_EQ(caption, QStringLiteral("ZAV - Configure NCRs & Improvements"));
    EXPECT_EQ(topics, (QList<int>{760, 740, 750}));
    // The hidden status tab cannot be reached by a user, so its lack of a topic is checked
    // directly.
    EXPECT_EQ(frmZAVConfigSIR::HelpContextOf(frmZAVConfigSIR::kStatusTab), 0);
    EXPECT_TRUE(prompt->boxes().isEmpty());
}

// The TEST_P bodies above are only patterns and run through an instantiation, so this line is what
// makes them execute.
ZAV_INSTANTIATE_DB_TEST(ConfigSIRDialogTest);

}  // namespace
