// Dashboard panel 12 and its filter dialog while documents come from the
// sibling vault: the list, the compact view's variants and versions, the
// search box and the filter's categories, themes and events.
#include "vault/VaultFixture.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/RegisterPanel.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentsModule.h"
#include "documents/DocumentsPanel.h"
#include "documents/frmZAVFilterDocInfo.h"
#include "platform/db/Slots.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace vaultpaneltest {

using namespace zav;
using vaulttest::VaultVersion;

// Fixture for the panel tests. SetUp fills the vault with the same few documents for each test but
// opens no dashboard, so a test can add documents or spoil the vault before it calls open(). The
// helpers rows(), current() and go() read the grid that open() finds, so they may be used only
// after it.
class DocumentsPanelVaultTest : public vaulttest::VaultTest
{
protected:
    void SetUp() override
    {
        VaultTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked here before anything uses the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        logIn(3, QStringLiteral("Olga Officer"), kLevelOfficer);
        ClearShellRegistry();
        ResetShellGlobals();
        // Hooks, filter and type list are globals that outlive a test, so each test starts them
        // afresh.
        documentsPanelHooks() = {};
        gDocumentFilter = DocumentFilter();
        gDocTypeIDList.clear();
        SaveConfigValue(QStringLiteral("HKLU"), QString(), QStringLiteral("DocInfoWSFilter"));
        // Set for every test here and put back to false in TearDown, so tests of other fixtures in
        // the same program do not inherit it.
        gUseNRVDocInfo = true;

        // Categories 10 and 20 linked, 30 not. Document 1 "Fire plan" has
        // variants 1 (theme Safety, event Drill) and 2; 2 "Audit plan"; 3
        // "Fire drill form"; 4 in the unlinked category.
        addCategory(10, QStringLiteral("Procedures"));
        addCategory(20, QStringLiteral("Forms"));
        addCategory(30, QStringLiteral("Drawings"));
        // These rows are what links a category. Category 30 gets none, which is why document 4
        // must stay out of every list below.
        for (int id : {10, 20})
            insert(QStringLiteral("tblZAV_DocInfoNRVSourced"),
                   {{"fNRVCategoryID", id}, {"ShowApprovedOnly", 0}, {"OpenAsPDF", 0}});
        // Themes 7 and 8 differ in HOJGroupName, and the filter test expects both. They are added
        // with Safety first, so finding Quality first there shows that the order is not that of
        // the IDs.
        insert(QStringLiteral("tblDVX_ThemesList"), {{"ThemeID", 7}, {"ThemeTitle", QStringLiteral("Safety")},
                                                     {"ThemeDetails", QStringLiteral("All safety")}, {"Closed", 0},
                                                     {"HOJGroupName", QStringLiteral("VISHOJ")}});
        insert(QStringLiteral("tblDVX_ThemesList"), {{"ThemeID", 8}, {"ThemeTitle", QStringLiteral("Quality")},
                                                     {"ThemeDetails", QString()}, {"Closed", 0},
                                                     {"HOJGroupName", QStringLiteral("Engineers")}});
        insert(QStringLiteral("tblDVX_EventsList"), {{"EventID", 5}, {"EventTitle", QStringLiteral("Drill")},
                                                     {"EventDetails", QStringLiteral("Yearly drill")}, {"fJobID", 0},
                                                     {"EventClosed", 0}});
        addDocument(1, 10, QStringLiteral("PR-1"), QStringLiteral("Fire plan"));
        addDocument(2, 10, QStringLiteral("PR-2"), QStringLiteral("Audit plan"));
        addDocument(3, 20, QStringLiteral("F-3"), QStringLiteral("Fire drill form"));
        addDocument(4, 30, QStringLiteral("D-4"), QStringLiteral("Fire escape drawing"));
        addVariant(1, 1);
        // Variant 2 is added with Bob while variant 1 takes the helper's default. The first test
        // expects Ann as the author once it has switched to variant 1.
        addVariant(1, 2, QStringLiteral("Bob"));
        // Runs after the variants are added, as it changes an existing row. Variant 2 keeps no
        // theme or event, so a filter on event 5 must find 1/1 and leave out 1/2.
        conn().exec(QStringLiteral("UPDATE UtblDVX_Variants SET fThemeID = 7, fEventID = 5"
                                   " WHERE fCatalogueID = 1 AND VariantLevel = 1"));
        for (int id : {2, 3, 4})
            addVariant(id, 1);
        // Document 1 has three versions: 1/1 in January, 1/1 major 2 in February and 1/2 in March.
        // The compact list first shows 1/2/Rev 1.00, and 1/1/Rev 2.00 after variant 1 is picked.
        addVersion({.catalogueID = 1, .variant = 1, .major = 1, .created = QDateTime(QDate(2024, 1, 1), QTime(9, 0))});
        addVersion({.catalogueID = 1, .variant = 1, .major = 2, .created = QDateTime(QDate(2024, 2, 1), QTime(9, 0))});
        addVersion({.catalogueID = 1, .variant = 2, .major = 1, .created = QDateTime(QDate(2024, 3, 1), QTime(9, 0))});
        for (int id : {2, 3, 4})
            addVersion({.catalogueID = id});
        InstallDocumentsModule();
    }

    // Googletest also calls this after a skipped or failed SetUp; board is then null and resetting
    // it does nothing.
    void TearDown() override
    {
        // The dashboard goes first, while the globals and the database it was opened on are still
        // in place.
        board.reset();
        ClearShellRegistry();
        documentsPanelHooks() = {};
        gDocumentFilter = DocumentFilter();
        // The first test's click on the header leaves Title here, which would change the row order
        // that other tests expect.
        gDocSortName = QStringLiteral("DEFAULT");
        gUseNRVDocInfo = false;
        VaultTest::TearDown();
    }

    // Builds a new dashboard and shows panel 12. Any earlier board is replaced, and view and grid
    // are looked up again, since they belong to one board only.
    void open()
    {
        board = std::make_unique<frmZAV>();
        view = DocumentsPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        grid = view->grid();
        board->ShowPanel(12);
    }

    // "<CatalogueID>/<variant>/<version>" of every row, "*" after tagged ones.
    QString rows() const
    {
        // Joining the rows in grid order lets one comparison check their number, order, versions
        // and tag together. An empty grid gives an empty string.
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cell(r, QStringLiteral("CatalogueID")) + QLatin1Char('/')
                       + grid->cell(r, QStringLiteral("VariantLevel")) + QLatin1Char('/')
                       + grid->cell(r, QStringLiteral("VersionLevel"))
                       + (ui::GridModel::isCheckedText(grid->cell(r, 0)) ? QStringLiteral("*") : QString());
        return out.join(QLatin1Char(','));
    }
    QString current(const char* column) const { return grid->cell(grid->currentRow(), QLatin1String(column)); }
    // Rows count from 0, so go(2) moves to the third row. The move of the current cell is what
    // makes the panel list that document's variants and versions.
    void go(int row) const
    {
        grid->setCurrentIndex(grid->model()->index(row, grid->columnIndex(QStringLiteral("Title"))));
    }

    // Owns the dashboard; view and grid are plain pointers into it and must not be used after
    // board is reset.
    std::unique_ptr<frmZAV> board;
    DocumentsPanelView* view = nullptr;
    ui::DataGrid* grid = nullptr;
};

// One panel is taken through all the steps, so each expectation builds on the document, variant
// and view that the step before left.
TEST_P(DocumentsPanelVaultTest, TheVaultsDocumentsFillTheListWithTheirVariantsAndVersions)
{
    open();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // SetUp emptied the filter, so these IDs were filled in from the linked categories while the
    // panel opened.
    EXPECT_EQ(gDocumentFilter.TypeIDs, QStringLiteral("10;20"));
    // Forms before Procedures, then by title; the unlinked category's
    // document is not listed.
    EXPECT_EQ(rows(), QStringLiteral("3/1/Rev 1.00*,2/1/Rev 1.00,1/2/Rev 1.00"));
    // The label counts from 1: row 0 is current after opening and reads as document 1.
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("Document 1 of 3"));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("ZAVSystemName")));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("NextReview")));
    // A hidden column still holds its data: the event title is read from this one further down.
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("EventTitle")));

    // Moving to the fire plan lists its variants and its variant 2's
    // version; picking variant 1 shows its newest version with the theme and
    // event titles from the vault.
    go(2);
    // Asserted, as the next line reads row 0. Variants are listed with the highest level first.
    ASSERT_EQ(view->variants()->rowCount(), 2);
    EXPECT_EQ(view->variants()->cellText(0, QStringLiteral("Level")), QStringLiteral("2"));
    EXPECT_EQ(view->versions()->rowCount(), 1);
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("Document 3 of 3"));
    // Stands in for a pick in the drop-down: the choice is written into the cell, then the handler
    // is called by hand to load that variant into the row.
    grid->gridModel()->setCell(2, QStringLiteral("VariantLevel"), QStringLiteral("1"));
    view->ssddDocumentVariants_CloseUp();
    // Only the last row changes, from 1/2/Rev 1.00 to 1/1/Rev 2.00, and the tag has followed the
    // current row from document 3.
    EXPECT_EQ(rows(), QStringLiteral("3/1/Rev 1.00,2/1/Rev 1.00,1/1/Rev 2.00*"));
    EXPECT_EQ(current("ThemeTitle"), QStringLiteral("Safety"));
    EXPECT_EQ(current("EventTitle"), QStringLiteral("Drill"));
    EXPECT_EQ(current("Author"), QStringLiteral("Ann"));
    // Of two versions with one file extension the newest is offered.
    EXPECT_EQ(view->versions()->rowCount(), 1);

    // A reload keeps the document, variant and version.
    view->cmdDIRefreshDocumentList_Click();
    // A newly opened list would show 1/2/Rev 1.00 and tag the first row, so this result means the
    // choice was put back after loading.
    EXPECT_EQ(rows(), QStringLiteral("3/1/Rev 1.00,2/1/Rev 1.00,1/1/Rev 2.00*"));
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("Document 3 of 3"));

    // The expanded view lists every version; a title sort reorders it.
    view->expandedView()->click();
    // Document 1 now takes three rows, higher variants and newer versions first, which makes five
    // rows in all. The tag stays on the version chosen before.
    EXPECT_EQ(rows(), QStringLiteral("3/1/Rev 1.00,2/1/Rev 1.00,1/2/Rev 1.00,1/1/Rev 2.00*,1/1/Rev 1.00"));
    emit grid->headClick(grid->columnIndex(QStringLiteral("Title")));
    // By title alone "Audit plan" comes before "Fire drill form", so documents 2 and 3 change
    // places, while the three rows of document 1 keep their order.
    EXPECT_EQ(gDocSortName, QStringLiteral("Title"));
    // Without a variant to keep, the document's last row is current.
    EXPECT_EQ(rows(), QStringLiteral("2/1/Rev 1.00,3/1/Rev 1.00,1/2/Rev 1.00,1/1/Rev 2.00,1/1/Rev 1.00*"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(DocumentsPanelVaultTest, TheSearchBoxFindsTypedTextLiterallyInCodeAndTitle)
{
    // Documents 5 and 6 differ only where a LIKE wildcard would hide it. Taken as patterns, "0%"
    // would also match "100 checked" and "f_" would also match "FX5".
    addDocument(5, 20, QStringLiteral("F_5"), QStringLiteral("100% checked"));
    addDocument(6, 20, QStringLiteral("FX5"), QStringLiteral("100 checked"));
    for (int id : {5, 6}) {
        addVariant(id, 1);
        addVersion({.catalogueID = id});
    }
    // Opened only now, so that the two added documents are in the list.
    open();
    QLineEdit* box = view->searchBox();
    box->setFocus();
    // The rows are compared straight after the keys, with no button pressed and no wait, so the
    // search must act while typing.
    QTest::keyClicks(box, QStringLiteral("fire"));
    // Lower-case letters match "Fire". "Fire escape drawing" fits too but is in the unlinked
    // category, so the search must not bring it in.
    EXPECT_EQ(rows(), QStringLiteral("3/1/Rev 1.00*,1/2/Rev 1.00"));
    // Added to the text already there, so the box holds "fire D", which fits "Fire drill form" but
    // not "Fire plan".
    QTest::keyClicks(box, QStringLiteral(" D"));
    EXPECT_EQ(rows(), QStringLiteral("3/1/Rev 1.00*"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("0%"));
    EXPECT_EQ(rows(), QStringLiteral("5/1/Rev 1.00*"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("f_"));
    // Found by its code F_5, as its title holds no underscore.
    EXPECT_EQ(rows(), QStringLiteral("5/1/Rev 1.00*"));
    box->clear();
    // One row for each of documents 1, 2, 3, 5 and 6: an empty box lifts the search.
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Dialog and panel meet only in gDocumentFilter: the dialog writes it when run, and the panel
// reads it at its next refresh.
TEST_P(DocumentsPanelVaultTest, TheFilterOffersTheLinkedCategoriesThemesAndEvents)
{
    open();
    frmZAVFilterDocInfo dialog;
    dialog.show();
    auto* types = dialog.findChild<QListWidget*>(QStringLiteral("lstDIType"));
    ASSERT_NE(types, nullptr);
    QStringList names;
    for (int i = 0; i < types->count(); ++i)
        names << types->item(i)->text() + (types->item(i)->checkState() == Qt::Checked ? QStringLiteral("*") : QString());
    // "SELECT All" stays unticked although both categories are ticked, and Drawings is missing
    // because it is not linked.
    EXPECT_EQ(names, (QStringList{QStringLiteral("SELECT All"), QStringLiteral("Forms*"), QStringLiteral("Procedures*")}));
    auto* themes = dialog.findChild<ui::DataCombo*>(QStringLiteral("sscboSearchTheme"));
    auto* events = dialog.findChild<ui::DataCombo*>(QStringLiteral("sscboSearchEvent"));
    ASSERT_NE(themes, nullptr);
    ASSERT_NE(events, nullptr);
    // Every group's themes, after the None row; the events of no job.
    ASSERT_EQ(themes->rowCount(), 3);
    EXPECT_EQ(themes->cellText(1, QStringLiteral("Title")), QStringLiteral("Quality"));
    EXPECT_EQ(themes->cellText(2, QStringLiteral("Title")), QStringLiteral("Safety"));
    ASSERT_EQ(events->rowCount(), 2);
    EXPECT_EQ(events->cellText(1, QStringLiteral("Title")), QStringLiteral("Drill"));
    EXPECT_FALSE(events->isHidden());
    EXPECT_TRUE(dialog.findChild<ui::DataCombo*>(QStringLiteral("sscboSystem"))->isHidden());

    // Procedures alone, the event Drill: only the fire plan's variant 1.
    types->item(1)->setCheckState(Qt::Unchecked);
    events->setFocus();
    // Two letters in lower case are enough to choose Drill, as EventID 5 shows after the run.
    QTest::keyClicks(events, QStringLiteral("dr"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdRunFilter"))->click();
    // Item 1 was Forms, category 20, so unticking it leaves 10 alone.
    EXPECT_EQ(gDocumentFilter.TypeIDs, QStringLiteral("10"));
    EXPECT_EQ(gDocumentFilter.EventID, 5);
    // The dialog was opened by the test and not from the panel, so the test refreshes the list
    // itself.
    view->cmdDIRefreshDocumentList_Click();
    EXPECT_EQ(rows(), QStringLiteral("1/1/Rev 2.00*"));
    EXPECT_EQ(current("EventTitle"), QStringLiteral("Drill"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The vault connection outlives the dashboard: the filter dialog opened
// after the dashboard closed still reads the vault and checks its keywords
// there.
TEST_P(DocumentsPanelVaultTest, TheFilterStillReadsTheVaultAfterTheDashboardClosed)
{
    open();
    board->close();
    board.reset();
    // Checked first, so that a closed connection is reported here and not as empty lists further
    // down.
    ASSERT_TRUE(db::slot(db::kVaultSlot).isOpen());

    frmZAVFilterDocInfo dialog;
    dialog.show();
    auto* types = dialog.findChild<QListWidget*>(QStringLiteral("lstDIType"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->item(2)->text(), QStringLiteral("Procedures"));
    EXPECT_EQ(dialog.findChild<ui::DataCombo*>(QStringLiteral("sscboSearchTheme"))->rowCount(), 3);
    auto* keywords = dialog.findChild<QLineEdit*>(QStringLiteral("txtSearchKeywords(0)"));
    ASSERT_NE(keywords, nullptr);
    QTest::keyClicks(keywords, QStringLiteral("fire"));
    dialog.findChild<QPushButton*>(QStringLiteral("cmdRunFilter"))->click();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // QChar(12) and QChar(13) are the characters with those codes, not digits. The word fire
    // becomes a bracket, character 12, " LIKE fire", character 13 and a closing bracket.
    EXPECT_EQ(gDocumentFilter.KeywordTemplate,
              QStringLiteral("(") + QChar(12) + QStringLiteral(" LIKE fire") + QChar(13) + QStringLiteral(")"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_P(DocumentsPanelVaultTest, AVaultThatCannotBeReadIsSaidOnceInWords)
{
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
        const char* why;
    };
    // The order matters: the second case has to undo the closed connection of the first, and its
    // dropped tables are not restored.
    const Case cases[] = {
        {"the vault unreachable", [] { db::slot(db::kVaultSlot).close(); }, "no connection"},
        {"the vault without its tables",
         [this] {
             // The case before closed this slot. Left closed, this case would again be told "no
             // connection".
             ASSERT_TRUE(db::slot(db::kVaultSlot).open(params()));
             // Both prefixes are compared without regard to case, as engines may fold table names.
             // The tblZAV_ tables stay, the category links among them.
             for (const QString& table : conn().tableNames())
                 if (table.startsWith(QLatin1String("tbldvx_"), Qt::CaseInsensitive)
                     || table.startsWith(QLatin1String("utbldvx_"), Qt::CaseInsensitive))
                     conn().exec(QStringLiteral("DROP TABLE ") + table);
         },
         "does not hold the tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // Drops the box of the case before, so that the count of one below is for this case alone.
        prompt().clear();
        open();
        EXPECT_EQ(grid->rowCount(), 0);
        // One box, however many reads fail while the panel opens; asserted, since first() needs an
        // entry.
        ASSERT_EQ(boxes().size(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
        const QString box = boxes().first();
        EXPECT_TRUE(box.contains(QLatin1String("The document vault cannot be read"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QLatin1String(c.why))) << box.toStdString();
        // Pieces of raw database messages, in any case of letters, that must not reach the user.
        for (const char* engine : {"[Error", "3704", "no such table", "does not exist", "relation", "SQL"})
            EXPECT_FALSE(box.contains(QLatin1String(engine), Qt::CaseInsensitive)) << box.toStdString();
        board.reset();
    }
}

// Googletest runs TEST_P bodies only for the parameters of an instantiation, so without this line
// no test above would run.
ZAV_INSTANTIATE_DB_TEST(DocumentsPanelVaultTest);

}  // namespace vaultpaneltest
