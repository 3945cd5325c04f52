/*
 * Runs the loaders and savers behind the documents pickers and grids against the database:
 * linkable and referenced documents, types, themes, linked categories, variants, versions and
 * controlling documents. A test writes its rows into an emptied register, lets a loader fill a
 * combo or grid, and compares ids, order and the chosen row. The savers check the stored value
 * against the one the caller read, so the order of loading, editing and saving matters. Failures
 * show up as message boxes, which the tests count. The flag gUseNRVDocInfo and the installed list
 * sources live outside the fixture and change what later calls return.
 */
#include "DocumentsFixture.h"

#include "core/Globals.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentsGrid.h"
#include "documents/DocumentsModule.h"
#include "documents/VariantLists.h"
#include "lists/DetailsListSources.h"
#include "lists/DocumentLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/GridModel.h"

#include <QListWidget>

namespace documentstest {

using namespace zav;

// Only the name is set, which is what the tests use to reach a cell; the other column settings
// keep their defaults.
QList<ui::GridColumn> columnsOf(std::initializer_list<const char*> names)
{
    QList<ui::GridColumn> columns;
    for (const char* name : names) {
        ui::GridColumn c;
        c.name = QLatin1String(name);
        columns << c;
    }
    return columns;
}

// Empties the register before each test and offers one combo with the columns of a document
// picker.
class DocumentListsTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The base SetUp may have skipped or failed, and its return doesn't stop this function.
        if (IsSkipped() || HasFatalFailure())
            return;
        clearRegister();
        // The certificate column is the one displayed, so currentText() gives code and title
        // together, as in "PR-01 Alpha".
        combo_.setColumns(QStringList{"QADocID", "QADocNo", "QADocTitle", "QADocCertificate"},
                          QStringLiteral("QADocCertificate"));
    }

    // Reads the first column, which holds the id, in row order, so a comparison checks the sorting
    // along with the content.
    QStringList ids(const ui::DataCombo& combo)
    {
        QStringList out;
        for (int r = 0; r < combo.rowCount(); ++r)
            out << combo.cellText(r, combo.columnNames().first());
        return out;
    }

    ui::DataCombo combo_;
};

TEST_P(DocumentListsTest, LinkableDocuments)
{
    addType(2, QStringLiteral("Procedure"));
    addType(3, QStringLiteral("Old"), false);
    const struct
    {
        int id;
        int type;
        const char* code;
        const char* title;
        std::vector<int> statuses;
    } docs[] = {{41, 2, "PR-02", "Beta", {4, 7}},  {42, 2, "PR-01", "Alpha", {0}},   {43, 1, "ST-01", "Standard", {6}},
                {44, 3, "OL-01", "Inactive", {4}}, {45, 9, "NT-01", "No type", {4}}, {46, 2, "PR-03", "None", {}},
                {47, 2, "PR-04", "Obsolete", {7}}};
    // Each document stands for one reason to be listed or not: 41 has an approved and an obsolete
    // version, 42 only a draft, 44 an inactive type, 45 a type number without a type row, 46 no
    // version and 47 only an obsolete one. The levels run from A in the order of the statuses.
    for (const auto& d : docs) {
        addDocument(d.id, d.type, QString::fromLatin1(d.code), QString::fromLatin1(d.title));
        int n = 0;
        for (int s : d.statuses)
            addVersion({.document = d.id, .level = QString(QChar(u'A' + n++)), .status = s});
    }
    addDocument(48, 2, QString(), QStringLiteral("Untitled code"));
    addVersion({.document = 48, .status = 4});

    // Row "0" is the blank choice. The draft 42, the obsolete 47, 46 without versions and 45
    // without a type row are left out, while the inactive type of 44 is no bar. The empty code of
    // 48 sorts before PR-02.
    GetLinkableDocumentsList(combo_, 0, true, true);
    // By type name, code and title: "ISO Standard", "Old", "Procedure".
    EXPECT_EQ(ids(combo_), (QStringList{"0", "43", "44", "48", "41"}));
    EXPECT_EQ(combo_.currentRow(), 0);
    EXPECT_EQ(combo_.currentText(), QString());
    EXPECT_EQ(combo_.cellText(3, QStringLiteral("QADocCertificate")), QStringLiteral("Untitled code"));

    // The document already chosen is listed even though it is only a draft; otherwise opening a
    // dialog would lose its value.
    GetLinkableDocumentsList(combo_, 42, true, true);
    EXPECT_EQ(ids(combo_), (QStringList{"0", "43", "44", "48", "42", "41"}));
    EXPECT_EQ(combo_.currentText(), QStringLiteral("PR-01 Alpha"));

    GetLinkableDocumentsList(combo_, 46, false, true);
    EXPECT_EQ(combo_.currentRow(), 0) << "a document without versions is not listed";
    // With the last argument false a draft is offered without being the chosen one, but 47, which
    // is obsolete only, still isn't. An id that isn't listed selects the blank row.
    GetLinkableDocumentsList(combo_, -5, true, false);
    EXPECT_EQ(ids(combo_), (QStringList{"0", "43", "44", "48", "42", "41"}));
    EXPECT_EQ(combo_.currentRow(), 0);

    // The dialogs of other registers reach it once the module is installed.
    InstallDocumentsModule();
    // The next line calls this entry, so the test has to stop here if it isn't set.
    ASSERT_TRUE(bool(detailsListSources().GetLinkableDocumentsList));
    detailsListSources().GetLinkableDocumentsList(combo_, 47);
    EXPECT_EQ(combo_.currentText(), QStringLiteral("PR-04 Obsolete"));
    // The installed sources outlive the test, so they are taken out again.
    SetDetailsListSources({});

    // With the flag on, the same call that listed five documents above leaves only the blank row.
    gUseNRVDocInfo = true;
    GetLinkableDocumentsList(combo_, 42, true, true);
    EXPECT_EQ(ids(combo_), QStringList{"0"});
}

TEST_P(DocumentListsTest, ReferencedDocumentsByModule)
{
    addType(2, QStringLiteral("Procedure"));
    addDocument(51, 2, QStringLiteral("PR-B"), QStringLiteral("Second"));
    addDocument(52, 2, QStringLiteral("PR-A"), QStringLiteral("First"));
    addDocument(53, 2, QStringLiteral("PR-C"), QStringLiteral("Unused"));
    insert(QStringLiteral("tblRisk_Impacts"), {{"fROItemID", 1}, {"fCriteriaID", 1}, {"fQADocID", 51}});
    insert(QStringLiteral("tblRisk_Impacts"), {{"fROItemID", 2}, {"fCriteriaID", 1}, {"fQADocID", 52}});
    // A reference with a negative id must not add a row of its own to the list.
    insert(QStringLiteral("tblRisk_Impacts"), {{"fROItemID", 3}, {"fCriteriaID", 1}, {"fQADocID", -52}});
    insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 1}, {"fQADocID", 52}});
    insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 2}, {"fQADocID", 51}});
    insert(QStringLiteral("tblHSE_IncidentsHazardsRegister"), {{"IHID", 1}, {"fQADocID", 53}});

    // The second argument picks the register whose references are listed: 3 reads the risk
    // impacts, 4 the improvements and 6 the incidents and hazards. Module 3 sorts by code, so PR-A
    // comes before PR-B although its id is higher.
    GetReferencedDocumentsList(combo_, 3, 51, true);
    EXPECT_EQ(ids(combo_), (QStringList{"0", "52", "51"}));
    EXPECT_EQ(combo_.currentText(), QStringLiteral("PR-B Second"));
    GetReferencedDocumentsList(combo_, 4, 99, true);
    EXPECT_EQ(ids(combo_), (QStringList{"0", "51", "52"})) << "by CatalogueID";
    EXPECT_EQ(combo_.currentRow(), 0);
    // With the last argument false there is no blank row.
    GetReferencedDocumentsList(combo_, 6, 0, false);
    EXPECT_EQ(ids(combo_), (QStringList{"53"}));
    // No box so far, so the one counted below comes from module 5, for which the function has no
    // list. The combo is still left usable with its blank row.
    EXPECT_TRUE(boxes().isEmpty());
    GetReferencedDocumentsList(combo_, 5, 0, true);
    EXPECT_EQ(ids(combo_), (QStringList{"0"}));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Get Documents List 2|")));
}

TEST_P(DocumentListsTest, TypesThemesAndCategories)
{
    // The savers of the configuration are the administrators'.
    addUser(1, QStringLiteral("Ada Admin"), QString(), kLevelAdministrator);
    // The log-in has to come before the savers are called, since they look at the user's level.
    logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
    addType(2, QStringLiteral("Procedure"), true, true, QStringLiteral("PRO"));
    addType(3, QStringLiteral("Form"), false);
    // The star marks a type whose files open as PDF. Inactive types are part of this string, so 3
    // appears in it.
    EXPECT_EQ(GetDocumentTypesString(), QStringLiteral("1;2*;3"));
    QListWidget list;
    // The flag limits the list to active types, so "Form" is missing although its id is among
    // those to tick. The first row isn't a type and carries -1 as its id.
    GetDocumentTypes(list, true, QStringLiteral("1;3"));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("SELECT All"));
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), -1);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("ISO Standard"));
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(2)->checkState(), Qt::Unchecked);

    ui::DataCombo types;
    types.setColumns(QStringList{"TypeID", "TypeName", "TemplatePath", "OpenAsPDF", "ReviewIntervalMonths",
                                 "CodeProforma", "Active"},
                     QStringLiteral("TypeName"));
    // The choice may be given as a name or as a number, and a name that isn't found selects the
    // first row.
    GetDocumentTypes(types, true, QStringLiteral("Procedure"));
    EXPECT_EQ(types.rowCount(), 2);
    EXPECT_EQ(types.currentText(), QStringLiteral("Procedure"));
    EXPECT_EQ(types.cellText(types.currentRow(), QStringLiteral("CodeProforma")), QStringLiteral("PRO"));
    GetDocumentTypes(types, true, 1);
    EXPECT_EQ(types.currentText(), QStringLiteral("ISO Standard"));
    GetDocumentTypes(types, true, QStringLiteral("nothing"));
    EXPECT_EQ(types.currentRow(), 0);

    ui::GridModel grid;
    grid.setColumns(columnsOf({"DocTypeID", "DocType", "DocTemplatePath", "OpenAsPDF", "ReviewIntervalMonths", "CodeProforma", "Active"}));
    GetDocumentTypes(grid, false);
    ASSERT_EQ(grid.count(), 3);
    grid.setCell(1, QStringLiteral("DocType"), QString());  // blanked: kept as stored
    // Id 0 marks a new row, and saving gives these two the next ids, 4 and 5. A review interval
    // that isn't a number, such as "six", is stored as 12 months.
    grid.addItems({QStringLiteral("0\tWork Instruction\t\tTrue\tsix\tWI\tTrue"),
                   QStringLiteral("0\tChecklist\t\t0\t6\tCL\t0")});
    EXPECT_TRUE(SaveDocumentTypes(grid));
    EXPECT_EQ(value(QStringLiteral("SELECT DocType FROM tblZAV_DocInfoTypes WHERE DocTypeID = 3")), QStringLiteral("Form"));
    EXPECT_EQ(value(QStringLiteral("SELECT ReviewIntervalMonths FROM tblZAV_DocInfoTypes WHERE DocType = 'Work Instruction'")).toInt(), 12);
    EXPECT_EQ(value(QStringLiteral("SELECT ReviewIntervalMonths FROM tblZAV_DocInfoTypes WHERE DocType = 'Checklist'")).toInt(), 6);
    EXPECT_EQ(GetDocumentTypesString(), QStringLiteral("1;2*;3;4*;5"));
    // The third argument is the value the caller last read and the fourth the one to store.
    EXPECT_TRUE(SaveDocumentTypeParameter(4, QStringLiteral("DocTemplatePath"), QString(), QStringLiteral("/t/Template_4.docx")));
    EXPECT_TRUE(SaveDocumentTypeParameter(4, QStringLiteral("OpenAsPDF"), QStringLiteral("True"), false));
    // A type that doesn't exist counts as saved and raises no box, which the count of one box
    // further down confirms.
    EXPECT_TRUE(SaveDocumentTypeParameter(99, QStringLiteral("CodeProforma"), QString(), QStringLiteral("X")));
    EXPECT_EQ(value(QStringLiteral("SELECT DocTemplatePath FROM tblZAV_DocInfoTypes WHERE DocTypeID = 4")),
              QStringLiteral("/t/Template_4.docx"));
    EXPECT_EQ(GetDocumentTypesString(), QStringLiteral("1;2*;3;4;5"));
    // A column name can't be bound as a value in SQL, so a text that is no known column has to be
    // refused before it becomes part of a statement.
    EXPECT_FALSE(SaveDocumentTypeParameter(4, QStringLiteral("DocType = 'x'; --"), QVariant(), 1));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Save Document Type Parameter|Error (")));

    addTheme(1, QStringLiteral("Safety"));
    addTheme(2, QStringLiteral("Archive"), true);
    ui::DataCombo themes;
    themes.setColumns(QStringList{"ID", "Title", "Details"}, QStringLiteral("Title"));
    // The two rows are the blank one and "Safety"; asking for the closed theme 2 doesn't bring it
    // in, unlike a chosen document in the linkable list.
    GetDocumentThemes(themes, false, 2);
    EXPECT_EQ(themes.rowCount(), 2);
    EXPECT_EQ(themes.currentRow(), 0) << "a closed theme is not offered";
    GetDocumentThemes(themes, false, 1);
    EXPECT_EQ(themes.currentText(), QStringLiteral("Safety"));
    EXPECT_EQ(GetDocumentThemeDetail(1, QStringLiteral("NOTE")), QStringLiteral("Safety notes"));
    EXPECT_EQ(GetDocumentThemeDetail(1, QStringLiteral("title")), QString());
    ui::GridModel themeGrid;
    themeGrid.setColumns(columnsOf({"ThemeID", "ThemeTitle", "ThemeDetails", "Closed"}));
    // With the flag true the closed theme is listed as well.
    GetDocumentThemes(themeGrid, true, 0);
    EXPECT_EQ(themeGrid.count(), 2);
    // The 0 makes this a new theme, which gets the next id, 3.
    themeGrid.addItem(QStringLiteral("0\tQuality\tAll about it\t0"));
    EXPECT_TRUE(SaveDocumentThemes(themeGrid));
    EXPECT_EQ(value(QStringLiteral("SELECT ThemeTitle FROM tblZAV_DocInfoThemesList WHERE ThemeID = 3")),
              QStringLiteral("Quality"));

    EXPECT_EQ(GetNRVCategoriesSourceString(), QString());
    ui::GridModel categories;
    categories.setColumns(columnsOf({"CategoryID", "LinkToZAV", "CategoryName", "ApprovedOnly", "OpenAsPDF"}));
    // setRows gives the grid its state as read, and a setCell after it marks the row as changed.
    // Writing the ticks straight into these texts would leave nothing to save.
    categories.setRows({QStringLiteral("12\t0\tManuals\t0\tTrue"), QStringLiteral("30\t0\tForms\tTrue\t0"),
                        QStringLiteral("31\t0\tOther\tTrue\tTrue")});
    // Ticked by the user: only changed rows are written.
    categories.setCell(0, QStringLiteral("LinkToZAV"), QStringLiteral("True"));
    categories.setCell(1, QStringLiteral("LinkToZAV"), QStringLiteral("True"));
    EXPECT_TRUE(SaveLinkedNRVCategories(categories));
    // Setting the grid's own texts again makes the saved values the new state as read, so the next
    // save compares against what is now stored.
    categories.setRows(categories.rowTexts());
    // Only linked categories are named, and the star again stands for OpenAsPDF: 12 has it, 30
    // doesn't.
    EXPECT_EQ(GetNRVCategoriesSourceString(), QStringLiteral("12*;30"));
    categories.setCell(0, QStringLiteral("LinkToZAV"), QStringLiteral("False"));
    categories.setCell(2, QStringLiteral("LinkToZAV"), QStringLiteral("True"));
    EXPECT_TRUE(SaveLinkedNRVCategories(categories));
    EXPECT_EQ(GetNRVCategoriesSourceString(), QStringLiteral("30;31*"));

    // With the flag on, a reset takes the linked categories in place of the document types. The
    // global list keeps the stars, the filter gets the bare ids, and the statuses are 4 and 6 even
    // for the administrator logged in here.
    gUseNRVDocInfo = true;
    DocumentFilter f;
    ResetDocumentFilter(f);
    EXPECT_EQ(gDocTypeIDList, QStringLiteral("30;31*"));
    EXPECT_EQ(f.TypeIDs, QStringLiteral("30;31"));
    EXPECT_EQ(f.WorkStatusSet, QStringLiteral("46"));
}

// The links of many categories are read at once and written along, each
// against the link as read: linking, changing and unlinking them costs the
// same exchanges however many there are, and one another user changed
// meanwhile undoes the whole save, named.
TEST_P(DocumentListsTest, LinkingManyCategoriesCostsTheExchangesOfAFew)
{
    addUser(1, QStringLiteral("Ada Admin"), QString(), kLevelAdministrator);
    logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
    db::Connection& main = conn();
    ui::GridModel grid;
    grid.setColumns(columnsOf({"CategoryID", "LinkToZAV", "CategoryName", "ApprovedOnly", "OpenAsPDF"}));
    // Category 1000 + i, "Category i", linked or not, its ticks.
    const auto shown = [&](int n, bool linked, bool ticked) {
        QStringList rows;
        // The same tick fills both ApprovedOnly and OpenAsPDF, because %4 stands twice in the row
        // text.
        const QString tick = ticked ? QStringLiteral("True") : QStringLiteral("0");
        for (int i = 1; i <= n; ++i)
            rows << QStringLiteral("%1\t%2\tCategory %3\t%4\t%4").arg(1000 + i).arg(linked ? QStringLiteral("True") : QStringLiteral("0")).arg(i).arg(tick);
        grid.setRows(rows);
    };
    const auto linked = [&](const char* where) {
        return count(QStringLiteral("SELECT * FROM tblZAV_DocInfoNRVSourced WHERE ") + QLatin1String(where));
    };
    // Takes the connection's count of round trips before and after a save and keeps the
    // difference. The save must also leave no transaction open, or the next one would start inside
    // it.
    const auto save = [&](std::vector<quint64>& exchanges) {
        const quint64 before = main.roundTrips();
        EXPECT_TRUE(SaveLinkedNRVCategories(grid)) << boxes().join(QLatin1Char('\n')).toStdString();
        exchanges.push_back(main.roundTrips() - before);
        EXPECT_FALSE(main.inTransaction());
    };
    std::vector<quint64> linking, changing, unlinking;
    // Each size links, changes and unlinks its categories and ends with an empty table, so the
    // next size starts from the same state.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        shown(n, false, false);
        for (int r = 0; r < n; ++r)
            grid.setCell(r, QStringLiteral("LinkToZAV"), QStringLiteral("True"));
        save(linking);
        EXPECT_EQ(linked("ShowApprovedOnly = 0"), n);
        // The grid is shown anew with what the last save stored. If the texts differed from the
        // table, the save would take the difference for another user's change.
        shown(n, true, false);
        for (int r = 0; r < n; ++r) {
            grid.setCell(r, QStringLiteral("ApprovedOnly"), QStringLiteral("True"));
            grid.setCell(r, QStringLiteral("OpenAsPDF"), QStringLiteral("True"));
        }
        save(changing);
        // Compared with 0 rather than with a certain value for true, so it holds whichever
        // non-zero value an engine stores.
        EXPECT_EQ(linked("ShowApprovedOnly <> 0 AND OpenAsPDF <> 0"), n);
        shown(n, true, true);
        for (int r = 0; r < n; ++r)
            grid.setCell(r, QStringLiteral("LinkToZAV"), QStringLiteral("False"));
        save(unlinking);
        EXPECT_EQ(linked("1 = 1"), 0);
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    for (auto* exchanges : {&linking, &changing, &unlinking}) {
        // What remains are the counts for 3, 30 and 300 categories, which are then held against
        // each other and the limit of four.
        exchanges->erase(exchanges->begin(), exchanges->begin() + 2);
        // The level looked up, the links read, the writes, the commit.
        zavtest::ExpectExchangesHeld(engine(), *exchanges, 4);
    }

    // Another user changes one of 30 links after the grid showed them.
    for (const int refused : {1, 17, 30}) {
        // The refused link is the first, one in the middle and the last, so rows written both
        // before and after it have to be undone.
        SCOPED_TRACE(refused);
        // The boxes of the pass before would otherwise be counted with this one's.
        prompt().clear();
        shown(30, false, false);
        for (int r = 0; r < 30; ++r)
            grid.setCell(r, QStringLiteral("LinkToZAV"), QStringLiteral("True"));
        ASSERT_TRUE(SaveLinkedNRVCategories(grid));
        shown(30, true, false);
        {
            // Locals go in reverse order, so the write guard ends first and then the second
            // connection, both before the save below runs.
            auto other = openSecond();
            zavtest::FixtureWrites writes(*other);
            ASSERT_EQ(other->exec(QStringLiteral("UPDATE tblZAV_DocInfoNRVSourced SET OpenAsPDF = 1 WHERE fNRVCategoryID = ?"),
                                  {1000 + refused}),
                      1);
        }
        for (int r = 0; r < 30; ++r)
            grid.setCell(r, QStringLiteral("LinkToZAV"), QStringLiteral("False"));
        EXPECT_FALSE(SaveLinkedNRVCategories(grid));
        // All 30 links are still there. With 17 refused, the 16 deletions before it must have been
        // rolled back too.
        EXPECT_EQ(linked("1 = 1"), 30);
        ASSERT_EQ(boxes().size(), 1);
        // The message names the category by the name in its grid row, "Category 17", not by its id
        // 1017.
        EXPECT_TRUE(boxes().first().contains(QStringLiteral("Another user changed Category %1 meanwhile").arg(refused)))
            << boxes().first().toStdString();
        EXPECT_FALSE(main.inTransaction());
        // The refused save left its links behind, and the next pass has to start without any.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_DocInfoNRVSourced"));
    }
}

TEST_P(DocumentListsTest, ATypeParameterIsWrittenOnlyOverTheValueTheGridShowed)
{
    addUser(1, QStringLiteral("Ada Admin"), QString(), kLevelAdministrator);
    logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
    addType(2, QStringLiteral("Procedure"));
    const QString path = QStringLiteral("SELECT DocTemplatePath FROM tblZAV_DocInfoTypes WHERE DocTypeID = 2");
    // Another user installed a template meanwhile: refused, his path kept.
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoTypes SET DocTemplatePath = '/t/Template_2.doc' WHERE DocTypeID = 2"));
    // The caller says it read an empty path, but one is stored now. The check answers false and
    // raises a box of its own, so together with the refused save there are two.
    EXPECT_FALSE(DocumentTypeHoldsAsRead(2, QStringLiteral("DocTemplatePath"), QString()));
    EXPECT_FALSE(SaveDocumentTypeParameter(2, QStringLiteral("DocTemplatePath"), QString(), QStringLiteral("/t/Template_2.docx")));
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes().last().toStdString(), QStringLiteral("ZAV - Save Document Type Parameter|Another user changed "
                                             "Procedure meanwhile: nothing was stored."
                                             "<DocTemplatePath>").toStdString());
    EXPECT_EQ(value(path), QStringLiteral("/t/Template_2.doc"));
    // Over the path shown it is written.
    EXPECT_TRUE(DocumentTypeHoldsAsRead(2, QStringLiteral("DocTemplatePath"), QStringLiteral("/t/Template_2.doc")));
    EXPECT_TRUE(SaveDocumentTypeParameter(2, QStringLiteral("DocTemplatePath"), QStringLiteral("/t/Template_2.doc"),
                                          QStringLiteral("/t/Template_2.docx")));
    EXPECT_EQ(value(path), QStringLiteral("/t/Template_2.docx"));
    // The count is unchanged, so neither the check nor the save over the right value raised a box.
    EXPECT_EQ(boxes().size(), 2);
}

TEST_P(DocumentListsTest, VariantsVersionsAndTheirNames)
{
    addType(3, QStringLiteral("Procedure"));
    addTheme(5, QStringLiteral("Safety"));
    addDocument(42, 3, QStringLiteral("PR-42"), QStringLiteral("Plan"));
    addVariant(42, 1, QStringLiteral("Ann"), {}, QStringLiteral("Perth"), 2, 5);
    addVariant(42, 2, QStringLiteral("Bob"), {}, QStringLiteral("Darwin"), 4, 0);
    addVariant(42, 3, QStringLiteral("Cid"));
    // A and B share the same creation time, so only their levels can order them. B carries an
    // approval date of 1930 and a link, while C is newer but obsolete.
    addVersion({.document = 42, .variant = 1, .level = QStringLiteral("A"), .created = QStringLiteral("2026-01-01 09:00:00"), .status = 4,
                .approvedOn = QStringLiteral("2021-03-03 14:05:00"), .approvedBy = QStringLiteral("Dana"), .size = 700});
    addVersion({.document = 42, .variant = 1, .level = QStringLiteral("B"), .created = QStringLiteral("2026-01-01 09:00:00"),
                .approvedOn = QStringLiteral("1930-01-01 00:00:00"), .external = QStringLiteral("https://x.org")});
    addVersion({.document = 42, .variant = 1, .level = QStringLiteral("C"), .created = QStringLiteral("2026-03-01 09:00:00"), .status = 7});
    addVersion({.document = 42, .variant = 2, .level = QStringLiteral("A"), .status = 4});
    addVersion({.document = 42, .variant = 3, .level = QStringLiteral("A"), .status = 7});
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"), {{"DocTypeID", 3}, {"CatalogueID", 0}, {"VariantLevel", 2}, {"Definition", "French"}});
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"), {{"DocTypeID", 0}, {"CatalogueID", 42}, {"VariantLevel", 2}, {"Definition", "Canadian French"}});
    // Three rows can name the same variant. The one for both type and document wins, then the one
    // for the document alone with type 0, then the one for the type alone with document 0. A level
    // without a row gives an empty text.
    EXPECT_EQ(GetVariantDefinition(3, 42, 2), QStringLiteral("Canadian French"));
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"), {{"DocTypeID", 3}, {"CatalogueID", 42}, {"VariantLevel", 2}, {"Definition", "Quebec"}});
    EXPECT_EQ(GetVariantDefinition(3, 42, 2), QStringLiteral("Quebec"));
    EXPECT_EQ(GetVariantDefinition(3, 7, 2), QStringLiteral("French"));
    EXPECT_EQ(GetVariantDefinition(3, 42, 9), QString());

    ui::GridModel variants;
    variants.setColumns(columnsOf({"Level", "Note", "Author", "DateCreated", "Priority", "fEventID", "fThemeID", "Definition", "Complete", "Budget", "Actual", "Forecast", "OfficeLoc", "FileNameExt", "FileType", "ExternalPath"}));
    VariantListArgs a;
    // The default arguments leave out obsolete versions, and the highest variant level comes
    // first.
    GetDocumentVariants(variants, 3, 42, a);
    ASSERT_EQ(variants.count(), 2) << "variant 3 has only an obsolete version";
    EXPECT_EQ(variants.cell(0, QStringLiteral("Level")), QStringLiteral("2"));
    EXPECT_EQ(variants.cell(0, QStringLiteral("Definition")), QStringLiteral("Quebec"));
    EXPECT_EQ(variants.cell(1, QStringLiteral("Definition")), QStringLiteral("Not Defined"));
    // An empty digit string lifts the limit by status, so variant 3 is no longer left out for its
    // obsolete version. The minimum priority of 3 then leaves one row.
    a.workStatusDigits = QString();
    a.minPriority = 3;
    GetDocumentVariants(variants, 3, 42, a);
    EXPECT_EQ(variants.count(), 1);
    a.minPriority = 0;
    // The words are alternatives and case doesn't matter, so "perth" is enough for variant 1.
    // Darwin matches neither word, and a variant without an office passes any office text.
    a.officeText = QStringLiteral("perth  nowhere");
    GetDocumentVariants(variants, 3, 42, a);
    ASSERT_EQ(variants.count(), 2) << "Perth, and variant 3 without an office";
    EXPECT_EQ(variants.cell(0, QStringLiteral("Level")), QStringLiteral("3"));

    ui::GridModel versions;
    versions.setColumns(columnsOf({"VersionID", "Level", "Note", "Created", "Issued", "FileNameExt", "FileType", "WorkStatus", "ArchiveRef", "Transmittal", "Received", "ProviderID", "ApprovedBy", "SizeOnDisk", "Linked", "ExternalPath"}));
    VariantListArgs all;
    GetDocumentVersions(versions, 42, 1, all);
    ASSERT_EQ(versions.count(), 2) << "the obsolete C is left out";
    EXPECT_EQ(versions.cell(0, QStringLiteral("Level")), QStringLiteral("B")) << "same moment: B before A";
    // The date from 1930 is shown as no date at all.
    EXPECT_EQ(versions.cell(0, QStringLiteral("Issued")), QString());
    EXPECT_EQ(versions.cell(0, QStringLiteral("Linked")), QStringLiteral("True"));
    EXPECT_EQ(versions.cell(1, QStringLiteral("Issued")), QStringLiteral("03/03/2021 02:05:00 PM"));
    EXPECT_EQ(versions.cell(1, QStringLiteral("SizeOnDisk")), QStringLiteral("700 KB"));
    all.dateRange = true;
    all.createdFrom = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
    // The upper limit is the very moment C was created, so finding it shows that the end of the
    // range is included.
    all.createdTo = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    all.workStatusDigits = QStringLiteral("7");
    GetDocumentVersions(versions, 42, 1, all);
    ASSERT_EQ(versions.count(), 1);
    EXPECT_EQ(versions.cell(0, QStringLiteral("Level")), QStringLiteral("C"));

    // Storing names: for the document, then for a type.
    GetVariantDefinition(0, 42, 1, QStringLiteral("German"));
    EXPECT_EQ(GetVariantDefinition(3, 42, 1), QStringLiteral("German"));
    // A second name for the same variant replaces the first one; the count below would be 2 if it
    // were added instead.
    GetVariantDefinition(0, 42, 1, QStringLiteral("Deutsch"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoVariantDefinitions WHERE VariantLevel = 1")), 1);
    GetVariantDefinition(3, 0, 1, QStringLiteral("Type name"));
    EXPECT_EQ(GetVariantDefinition(3, 7, 1), QStringLiteral("Type name"));
    // The name stored for the type doesn't hide the one stored for the document.
    EXPECT_EQ(GetVariantDefinition(3, 42, 1), QStringLiteral("Deutsch"));

    // The chosen variant and version into a grid row.
    ui::GridModel grid;
    grid.setColumns(DocumentsGrid().gridColumns());
    // 49 tabs make one row of 50 empty cells.
    grid.setRows({QString(49, QLatin1Char('\t'))});
    grid.setCell(0, QStringLiteral("ExternalPath"), QStringLiteral("/old/link"));
    GetDocumentVariants(variants, 3, 42, VariantListArgs{}, 1);
    // Row 1 of the list is variant level 1, since level 2 comes first. The copy turns stored
    // numbers into their names: priority 2 becomes "Medium" and theme 5 "Safety".
    CopyVariantToGridRow(grid, 0, variants, 1);
    EXPECT_EQ(grid.cell(0, QStringLiteral("VariantLevel")), QStringLiteral("1"));
    EXPECT_EQ(grid.cell(0, QStringLiteral("Priority")), QStringLiteral("Medium"));
    EXPECT_EQ(grid.cell(0, QStringLiteral("ThemeTitle")), QStringLiteral("Safety"));
    EXPECT_EQ(grid.cell(0, QStringLiteral("OfficeLoc")), QStringLiteral("Perth"));
    GetDocumentVersions(versions, 42, 1, VariantListArgs{});
    // The result follows the link of the copied version: B has an external path and gives true, A
    // has none and gives false.
    EXPECT_TRUE(CopyVersionToGridRow(grid, 0, versions, 0));
    EXPECT_EQ(grid.cell(0, QStringLiteral("ExternalPath")), QStringLiteral("https://x.org"));
    EXPECT_FALSE(CopyVersionToGridRow(grid, 0, versions, 1));
    EXPECT_EQ(grid.cell(0, QStringLiteral("WorkStatus")), QStringLiteral("APPROVED"));
    EXPECT_EQ(grid.cell(0, QStringLiteral("DateApproved")), QStringLiteral("03/03/2021 02:05:00 PM"));
    EXPECT_EQ(grid.cell(0, QStringLiteral("ExternalPath")), QString()) << "an unlinked version clears the link";
    EXPECT_EQ(grid.cell(0, QStringLiteral("ArchiveRef")), QString());

    grid.setRows({QStringLiteral("True"), QStringLiteral("True"), QStringLiteral("False")});
    // True makes this the only tagged row and clears the others; false, as used below, adds a row
    // to those already tagged.
    TagDocumentRow(grid, 2, true);
    EXPECT_EQ(grid.cell(0, 0) + grid.cell(1, 0) + grid.cell(2, 0), QStringLiteral("FalseFalseTrue"));
    TagDocumentRow(grid, 0, false);
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("True"));
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("True"));
}

TEST_P(DocumentListsTest, ControllingDocumentsOfARequirement)
{
    // Without the links' table the text is empty after a box.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ISOResponse"));
    // The empty text stands for a failure. A requirement that simply has no links gives a single
    // ";" instead, so the two can be told apart.
    EXPECT_EQ(GetControllingDocumentsString(1), QString());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Controlling Documens String|[Error ")));
    EXPECT_TRUE(boxes().first().endsWith(QStringLiteral(">")));
    conn().exec(QStringLiteral("CREATE TABLE tblZAV_ISOResponse (fISORequirementID INTEGER, fDocInfoID INTEGER)"));
    for (const auto& [requirement, document] : {std::pair{1, 57}, std::pair{1, 12}, std::pair{2, -57}, std::pair{2, -12}})
        insert(QStringLiteral("tblZAV_ISOResponse"), {{"fISORequirementID", requirement}, {"fDocInfoID", document}});
    // The ids have a semicolon on both sides, so a search for ";12;" can't match part of a longer
    // id.
    EXPECT_EQ(GetControllingDocumentsString(1), QStringLiteral(";12;57;"));
    // The rows are sorted by the stored value and the sign is dropped afterwards: -57 comes before
    // -12, so 57 stands first.
    EXPECT_EQ(GetControllingDocumentsString(2), QStringLiteral(";57;12;"));
    EXPECT_EQ(GetControllingDocumentsString(3), QStringLiteral(";"));
}

// Gives the TEST_P bodies of this suite their engines to run on.
ZAV_INSTANTIATE_DB_TEST(DocumentListsTest);

}  // namespace documentstest
