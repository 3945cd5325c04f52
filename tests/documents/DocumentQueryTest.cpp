/*
 * Checks the document list query by seeding register rows, running RetrieveDocumentList into a
 * grid and comparing the rows that come out. A DocumentListArgs value carries the criteria, the
 * sort name and the view. The rows helper turns the filled grid into short
 * "document/variant/version" texts, and cell reads single columns of the same grid afterwards, so
 * a cell check needs a query before it. The keyword templates, the sort names and the statement
 * text are also tested directly, without the grid. The last large test compares the two views with
 * each other over generated data, instead of against lists written by hand.
 */
#include "DocumentsFixture.h"

#include "core/RegisterLoader.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentKeywords.h"
#include "documents/DocumentQuery.h"
#include "documents/DocumentsGrid.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/GridModel.h"

#include <QLabel>
#include <functional>

namespace documentstest {

using namespace zav;

// GoogleTest builds a new fixture object for each test, so grid_ starts without rows in each of
// them. Within one test it is shared: every query writes into it, and cell sees what the last
// query left.
class DocumentQueryTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked about here. Without the check the seeding below would run against a fixture
        // that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        clearRegister();
        addType(2, QStringLiteral("Procedure"));
        // The third argument makes this type inactive. Its id still stands in the type list that
        // args builds, so a document of type 3 is asked for by id and has to be kept out by the
        // state of its type.
        addType(3, QStringLiteral("Retired"), false);
        addTheme(5, QStringLiteral("Safety"));
    }

    // The criteria most tests start from: view 1 is the expanded list with a row for each version,
    // view 0 the collapsed one with a row for each document.
    DocumentListArgs args(short view = 1)
    {
        DocumentListArgs a;
        a.typeIDs = QStringLiteral("1;2;3");
        a.view = view;
        return a;
    }

    // "<CatalogueID>/<variant>/<version>" of every row.
    QStringList rows(const DocumentListArgs& a)
    {
        // Emptied first, so that a query that is refused cannot leave the rows of the one before
        // it to be read as its result. The return value of the query is dropped here; tests that
        // need the chosen row call RetrieveDocumentList themselves.
        grid_.setRows({});
        RetrieveDocumentList(grid_, a);
        QStringList out;
        for (int r = 0; r < grid_.count(); ++r)
            out << grid_.cell(r, QStringLiteral("CatalogueID")) + QLatin1Char('/')
                    + grid_.cell(r, QStringLiteral("VariantLevel")) + QLatin1Char('/')
                    + grid_.cell(r, QStringLiteral("VersionLevel"));
        return out;
    }

    // Reads the grid as the last query left it, so row numbers follow the sort order of that
    // query.
    QString cell(int row, const char* name) { return grid_.cell(row, QLatin1String(name)); }

    // Document 10 with variants 1 and 2, each with A and a later B.
    void addTwoVariants()
    {
        // Both variants get the same two creation times, so the dates cannot decide which variant
        // comes first. The default order then has to show variant 2 before variant 1, and B before
        // A within each.
        addDocument(10, 2, QStringLiteral("PR-10"), QStringLiteral("Lifting"));
        addVariant(10, 1);
        addVariant(10, 2);
        for (int v : {1, 2}) {
            addVersion({.document = 10, .variant = v, .level = QStringLiteral("A"), .created = QStringLiteral("2026-01-01 09:00:00")});
            addVersion({.document = 10, .variant = v, .level = QStringLiteral("B"), .created = QStringLiteral("2026-02-01 09:00:00")});
        }
    }

    ui::GridModel grid_;
};

TEST_P(DocumentQueryTest, CollapsedAndExpandedViewsInTheDefaultOrder)
{
    addTwoVariants();
    EXPECT_EQ(rows(args(1)), (QStringList{"10/2/B", "10/2/A", "10/1/B", "10/1/A"}));
    EXPECT_EQ(rows(args(0)), (QStringList{"10/2/B"}));
    DocumentListArgs none = args();
    none.typeIDs.clear();
    // The grid still holds the one row of the collapsed list at this point. The count of 0 after
    // the call shows that an empty type list clears old rows, while the columns stay in place.
    EXPECT_EQ(RetrieveDocumentList(grid_, none), -1);
    EXPECT_EQ(grid_.count(), 0);
    EXPECT_EQ(grid_.columnCount(), 50);
}

TEST_P(DocumentQueryTest, WorkStatusesAndTypes)
{
    addDocument(11, 2, QStringLiteral("PR-11"), QStringLiteral("Statuses"));
    addDocument(12, 3, QStringLiteral("RT-12"), QStringLiteral("Inactive type"));
    addDocument(13, 9, QStringLiteral("XX-13"), QStringLiteral("No type row"));
    // Documents 12 and 13 get a variant and a version like document 11, so only their type can
    // keep them out of the lists: type 3 is inactive, and type 9 is not among the types asked for.
    for (int id : {11, 12, 13})
        addVariant(id, 1);
    // The index into this text is the status number, so status 4 goes to level E and status 7 to
    // level H. Levels and dates rise together, which is why the expected lists read backwards.
    const char* levels = "ABCDEFGH";
    for (int s = 0; s <= 7; ++s)
        addVersion({.document = 11, .level = QString(QLatin1Char(levels[s])), .created = QStringLiteral("2026-01-0%1 09:00:00").arg(s + 1), .status = s});
    // Status 9 lies outside the digits 0 to 7 and shows how the digit text is taken. "0123456"
    // lists J as well and leaves out just H, so it works as "all but 7". The full "01234567" is a
    // plain list and drops J, and an empty text filters nothing.
    addVersion({.document = 11, .level = QStringLiteral("J"), .created = QStringLiteral("2026-01-09 09:00:00"), .status = 9});
    addVersion({.document = 12});
    addVersion({.document = 13});
    const struct
    {
        const char* digits;
        QStringList levels;
    } cases[] = {{"0123456", {"J", "G", "F", "E", "D", "C", "B", "A"}},
                 {"46", {"G", "E"}},
                 {"", {"J", "H", "G", "F", "E", "D", "C", "B", "A"}},
                 {"7", {"H"}},
                 {"01234567", {"H", "G", "F", "E", "D", "C", "B", "A"}}};
    for (const auto& c : cases) {
        DocumentListArgs a = args();
        a.workStatusDigits = QString::fromLatin1(c.digits);
        // The expected rows all belong to document 11, so a row of document 12 or 13 in a list
        // fails the comparison too.
        QStringList expected;
        for (const QString& level : c.levels)
            expected << QStringLiteral("11/1/") + level;
        EXPECT_EQ(rows(a), expected) << c.digits;
    }
}

TEST_P(DocumentQueryTest, TextCriteriaAreTakenAsTyped)
{
    // The owners come in near pairs. "obrien" lacks the quote of "O'Brien"; "5000 ownerXx" would
    // be found by "50%" if % were a wildcard, and by "r_x" if _ stood for one character.
    const struct
    {
        int id;
        const char* owner;
        const char* office;
    } docs[] = {{21, "Mary O'Brien", "North Perth"}, {22, "50% owner_x", "West End"}, {23, "Nobody", ""},
                {24, "obrien", "South"}, {25, "5000 ownerXx", "Darwin"}};
    for (const auto& d : docs) {
        addDocument(d.id, 2, QStringLiteral("PR-%1").arg(d.id), QStringLiteral("Doc"));
        addVariant(d.id, 1, QStringLiteral("Author %1").arg(d.id), QString::fromUtf8(d.owner), QString::fromUtf8(d.office));
        addVersion({.document = d.id});
    }
    // Inserted column by column and naming no office, owner or author, so document 26 stands for a
    // variant where these were not filled in, next to document 23, whose office is an empty text.
    insert(QStringLiteral("tblZAV_DocInfoRegister"), {{"CatalogueID", 26}, {"fDocTypeID", 2}, {"DocTitle", "Null office"}});
    insert(QStringLiteral("tblZAV_DocInfoRegisterVariants"), {{"fCatalogueID", 26}, {"VariantLevel", 1}});
    addVersion({.document = 26});
    // Takes the first part of each row text and sorts, so the order of the list plays no part. The
    // sort is by text, which fits the two-digit ids used here.
    const auto ids = [&](const DocumentListArgs& a) {
        QStringList out;
        for (const QString& r : rows(a))
            out << r.section(QLatin1Char('/'), 0, 0);
        out.sort();
        return out;
    };
    DocumentListArgs a = args();
    a.ownerText = QStringLiteral("o'brien");
    EXPECT_EQ(ids(a), (QStringList{"21"}));
    a.ownerText = QStringLiteral("50%");
    EXPECT_EQ(ids(a), (QStringList{"22"})) << "% is no wildcard";
    a.ownerText = QStringLiteral("r_x");
    EXPECT_EQ(ids(a), (QStringList{"22"})) << "_ is no wildcard";
    // Were this text spliced into the statement, its quote would end the literal and the condition
    // would hold for each row. Taken as typed it is just a text that no owner contains.
    a.ownerText = QStringLiteral("' OR 1=1 --");
    EXPECT_EQ(ids(a), QStringList());
    a = args();
    // Finds "Author 21" to "Author 25": the case does not matter and a part of the name is enough.
    // Document 26 has no author and stays out.
    a.authorText = QStringLiteral("AUTHOR 2");
    EXPECT_EQ(ids(a), (QStringList{"21", "22", "23", "24", "25"}));
    a = args();
    // The office text is split into words and one matching word is enough: "north" finds 21 and
    // "west" finds 22. Documents 23 and 26 have no office and are listed whatever office is asked
    // for, while South and Darwin drop out.
    a.officeText = QStringLiteral("north  west");
    EXPECT_EQ(ids(a), (QStringList{"21", "22", "23", "26"}));
    // A longer run of spaces must not yield an empty word. Such a word would be contained in any
    // office and bring in 24 and 25 as well.
    a.officeText = QStringLiteral("north     west");
    EXPECT_EQ(ids(a), (QStringList{"21", "22", "23", "26"}));
}

TEST_P(DocumentQueryTest, PrioritiesThemesSystemsAndDates)
{
    // The creation times sit on the edges of the range used below: 31 exactly on the lower bound,
    // 32 on the upper one, and 33 one second past it.
    const struct
    {
        int id;
        int priority;
        int theme;
        int system;
        const char* created;
    } docs[] = {{31, 1, 0, 1, "2026-01-01 00:00:00"}, {32, 3, 5, 2, "2026-06-30 23:59:59"},
                {33, 4, 0, -1, "2026-07-01 00:00:00"}, {34, 2, 5, 3, "2030-01-01 00:00:00"}};
    for (const auto& d : docs) {
        addDocument(d.id, 2, QStringLiteral("PR-%1").arg(d.id), QStringLiteral("Doc"), d.system);
        addVariant(d.id, 1, {}, {}, {}, d.priority, d.theme);
        addVersion({.document = d.id, .created = QString::fromLatin1(d.created)});
    }
    const auto ids = [&](const DocumentListArgs& a) {
        QStringList out;
        for (const QString& r : rows(a))
            out << r.section(QLatin1Char('/'), 0, 0);
        out.sort();
        return out;
    };
    DocumentListArgs a = args();
    // The priority is a lower bound, not an exact match: 3 lists document 32 with priority 3 and
    // document 33 with priority 4.
    a.minPriority = 3;
    EXPECT_EQ(ids(a), (QStringList{"32", "33"}));
    a = args();
    // A theme id of -1 means no theme criterion, so the documents without a theme are listed too.
    a.themeID = -1;
    EXPECT_EQ(ids(a).size(), 4);
    a.themeID = 5;
    EXPECT_EQ(ids(a), (QStringList{"32", "34"}));
    a = args();
    // Document 33 is stored with system -1, which stands for all systems, so it is listed next to
    // document 32 when system 2 is asked for.
    a.systemID = 2;
    EXPECT_EQ(ids(a), (QStringList{"32", "33"}));
    a = args();
    a.createdFrom = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    a.createdTo = QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59));
    EXPECT_EQ(ids(a), (QStringList{"31", "32"})) << "both bounds included";
    DocumentFilter f;
    gCurrentUser.ZAVAccessLevel = kLevelOfficer;
    // The reset fills both the filter and the global gDocTypeIDList. The list names type 3
    // although that type was added as inactive.
    ResetDocumentFilter(f);
    EXPECT_EQ(f.TypeIDs, QStringLiteral("1;2;3"));
    EXPECT_EQ(gDocTypeIDList, QStringLiteral("1;2;3"));
    const DocumentListArgs fromFilter = DocumentListArgsFromFilter(f, QStringLiteral("DEFAULT"), 1);
    EXPECT_EQ(ids(fromFilter), (QStringList{"31", "32", "33", "34"})) << "a version of 2030 stays listed";
}

TEST_P(DocumentQueryTest, KeywordTemplates)
{
    const std::pair<int, const char*> titles[] = {{41, "Pump maintenance"}, {42, "Valve audit"}, {43, "Pump audit"},
                                                  {44, "Crane"}};
    for (const auto& [id, title] : titles) {
        addDocument(id, 2, QStringLiteral("PR-%1").arg(id), QString::fromLatin1(title));
        addVariant(id, 1);
        addVersion({.document = id});
    }
    // The word is in the code of this document and not in its title, so finding 45 by "valve"
    // shows that the keyword search covers codes as well as titles.
    addDocument(45, 2, QStringLiteral("VALVE-45"), QStringLiteral("Spares"));
    addVariant(45, 1);
    addVersion({.document = 45});
    const auto ids = [&](const QString& keywords) {
        DocumentListArgs a = args();
        a.keywordCondition = keywords;
        QStringList out;
        for (const QString& r : rows(a))
            out << r.section(QLatin1Char('/'), 0, 0);
        out.sort();
        return out;
    };
    // Each KeywordUnit stands for one keyword, and the units are joined by plain AND, OR and
    // brackets. "PUMP" finds 41 and 43 whatever the case, "valve" finds 42 and 45, and the crane
    // stays out.
    EXPECT_EQ(ids(KeywordUnit(QStringLiteral("PUMP")) + QStringLiteral(" OR ") + KeywordUnit(QStringLiteral("valve"))),
              (QStringList{"41", "42", "43", "45"}));
    // The second argument of KeywordUnit turns the unit round to "does not contain". Of the two
    // pump titles, 43 holds "audit" and drops out.
    EXPECT_EQ(ids(KeywordUnit(QStringLiteral("pump")) + QStringLiteral(" AND ")
                  + KeywordUnit(QStringLiteral("audit"), true)),
              (QStringList{"41"}));
    EXPECT_EQ(ids(QStringLiteral("(") + KeywordUnit(QStringLiteral("x' OR '1'='1")) + QStringLiteral(")")), QStringList());
    // As a wildcard this would list all five documents; as a plain character it is in none of the
    // codes and titles.
    EXPECT_EQ(ids(KeywordUnit(QStringLiteral("%"))), QStringList());

    const db::SqlDialect& d = conn().dialect();
    // The expansion is called directly from here on. An empty template gives an empty clause,
    // while anything besides units, joining words and matched brackets throws, even where it would
    // be valid SQL, as with "1=1".
    QueryParams params;
    EXPECT_EQ(ExpandDocKeywordsClause(QString(), d, params), QString());
    EXPECT_THROW(ExpandDocKeywordsClause(KeywordUnit(QStringLiteral("a")) + QStringLiteral("; DROP TABLE x"), d, params),
                 KeywordTemplateError);
    EXPECT_THROW(ExpandDocKeywordsClause(QStringLiteral("(") + KeywordUnit(QStringLiteral("a")), d, params),
                 KeywordTemplateError);
    EXPECT_THROW(ExpandDocKeywordsClause(QStringLiteral("1=1"), d, params), KeywordTemplateError);

    // A malformed template is refused with a box and lists nothing.
    EXPECT_EQ(ids(QStringLiteral("1=1")), QStringList());
    // An assertion that stops the test, since first() on an empty list is not allowed.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Retrieve Document List|")));
    // The syntax check judges the form of the template alone, so a keyword that no document holds
    // passes. It shows no box either, which the count of two below relies on.
    EXPECT_TRUE(CheckKeywordsSyntax(KeywordUnit(QStringLiteral("nothing like it"))));
    EXPECT_FALSE(CheckKeywordsSyntax(QStringLiteral("(") + KeywordUnit(QStringLiteral("pump"))));
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("Zavora - Keywords Syntax Error|")));
    // The box shows the refused template in a readable form, with the unit reduced to its operator
    // and keyword, so the bracket left open can be seen.
    EXPECT_TRUE(boxes().last().endsWith(QStringLiteral("\r\n\r\n( LIKE pump"))) << boxes().last().toStdString();
}

// Typed texts reach the engine as bound values: the statement holds none of
// them, and a text beyond the bound or holding a NUL is refused in plain
// words instead of the engine's error.
TEST_P(DocumentQueryTest, TypedTextsAreBoundAndBounded)
{
    addDocument(51, 2, QStringLiteral("PR-51"), QStringLiteral("Pump"));
    addVariant(51, 1, QStringLiteral("Ann O'Hara"), QStringLiteral("Bob"), QStringLiteral("Perth"));
    addVersion({.document = 51});
    // Document 52 meets none of the criteria below. Without it the list could not show that the
    // bound values do filter.
    addDocument(52, 2, QStringLiteral("PR-52"), QStringLiteral("Valve"));
    addVariant(52, 1, QStringLiteral("Cy"), QStringLiteral("Dee"), QStringLiteral("Darwin"));
    addVersion({.document = 52});

    DocumentListArgs a = args();
    a.authorText = QStringLiteral("o'hara");
    a.ownerText = QStringLiteral("bob");
    // No document has an office in Hobart. The word adds a second bound value without changing the
    // result, because "perth" alone is enough for document 51.
    a.officeText = QStringLiteral("perth hobart");
    a.keywordCondition = KeywordUnit(QStringLiteral("pump"));
    a.keywordFlags = {1, 0, 0, 0};
    QVariantList values;
    const QString sql = DocumentListQuery(a, conn().dialect(), values);
    // Looks for "hara" and not "o'hara": a quote written into SQL text would be doubled, and a
    // search for the text as typed would then miss it.
    for (const char* typed : {"hara", "bob", "perth", "hobart", "pump"})
        EXPECT_FALSE(sql.contains(QLatin1String(typed), Qt::CaseInsensitive)) << typed;
    EXPECT_EQ(values.size(), 2 + 2 + 2) << "two keyword columns, author, owner, two office words";
    EXPECT_EQ(rows(a), (QStringList{"51/1/A"}));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    struct Case
    {
        const char* what;
        QString author;
        QString keyword;
        const char* box;
    };
    // 256 characters is the shortest length past the limit of 255. The 100000 percent signs test
    // the same limit with characters that have a meaning in LIKE patterns; the box gives the
    // length as typed.
    const Case cases[] = {
        {"a NUL", QStringLiteral("Ann") + QChar::Null + QStringLiteral("x"), {},
         "A text to look for cannot hold a NUL character."},
        {"too long", QString(100000, QLatin1Char('%')), {},
         "A text to look for may have at most 255 characters; the one given has 100000."},
        {"a keyword too long", {}, QString(256, QLatin1Char('a')),
         "A text to look for may have at most 255 characters; the one given has 256."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the boxes of the case before, since each round expects exactly one.
        prompt().clear();
        DocumentListArgs bad = args();
        bad.authorText = c.author;
        // Only the case with a keyword gets a template, so in the other two the author text is the
        // sole cause of the refusal.
        if (!c.keyword.isEmpty()) {
            bad.keywordCondition = KeywordUnit(c.keyword);
            bad.keywordFlags = {1, 0, 0, 0};
        }
        EXPECT_EQ(rows(bad), QStringList());
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Retrieve Document List|")));
        EXPECT_TRUE(boxes().first().contains(QLatin1String(c.box))) << boxes().first().toStdString();
    }
    prompt().clear();
    // The syntax check holds keywords to the same limit as the list does, so a keyword refused by
    // one is not passed by the other.
    EXPECT_FALSE(CheckKeywordsSyntax(KeywordUnit(QString(256, QLatin1Char('a')))));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(QLatin1String("may have at most 255 characters")))
        << boxes().first().toStdString();
}

TEST_P(DocumentQueryTest, TheCellsOfADocumentRow)
{
    // The code is stored with spaces around it. The list trims them both in the Number cell and in
    // the certificate, which is the code, a space and the title.
    addDocument(42, 2, QStringLiteral(" PR-42 "), QStringLiteral("Lifting Plan"), -1);
    addVariant(42, 1, QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Perth"), 3, 5);
    addVersion({.document = 42, .level = QStringLiteral("A"), .created = QStringLiteral("2021-03-03 14:05:00"),
                .status = 4, .approvedOn = QStringLiteral("2021-03-04 09:00:00"), .approvedBy = QStringLiteral("Dana"),
                .fileType = QStringLiteral(".docx"), .size = 1500, .repository = QStringLiteral("D:\\Docs")});
    // Version B has an external path as well as a repository. It counts as linked and shows the
    // external path, and its repository cell stays empty.
    addVersion({.document = 42, .level = QStringLiteral("B"), .created = QStringLiteral("2021-04-01 10:00:00"),
                .external = QStringLiteral("https://example.com/plan"), .repository = QStringLiteral("D:\\Docs\\")});
    // The definition is stored for the type with catalogue id 0, not for document 42. It still
    // names variant 1 of this document, since the document has none of its own.
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"),
           {{"DocTypeID", 2}, {"CatalogueID", 0}, {"VariantLevel", 1}, {"Definition", "English"}});
    DocumentListArgs a = args(1);
    // Puts the older version A in row 0 and B in row 1; the row numbers of all checks below depend
    // on it.
    a.sortName = QStringLiteral("Date Ascending");
    EXPECT_EQ(rows(a), (QStringList{"42/1/A", "42/1/B"}));
    EXPECT_EQ(cell(0, "CategoryName"), QStringLiteral("Procedure"));
    EXPECT_EQ(cell(0, "CatalogueName"), QStringLiteral("Z000000042"));
    EXPECT_EQ(cell(0, "Number"), QStringLiteral("PR-42"));
    EXPECT_EQ(cell(0, "Certificate"), QStringLiteral("PR-42 Lifting Plan"));
    // Stored times are shown with the day first and a 12-hour clock: 14:05 becomes 02:05:00 PM,
    // and 4 March is written 04/03.
    EXPECT_EQ(cell(0, "DateCreated"), QStringLiteral("03/03/2021 02:05:00 PM"));
    EXPECT_EQ(cell(0, "DateApproved"), QStringLiteral("04/03/2021 09:00:00 AM"));
    EXPECT_EQ(cell(0, "Priority"), QStringLiteral("High"));
    EXPECT_EQ(cell(0, "WorkStatus"), QStringLiteral("APPROVED"));
    EXPECT_EQ(cell(0, "ThemeTitle"), QStringLiteral("Safety"));
    // The stored size counts in KB and is divided by 1000, so 1500 is shown as 1.5 MB.
    EXPECT_EQ(cell(0, "FileSize"), QStringLiteral("1.5 MB"));
    EXPECT_EQ(cell(0, "FileRepository"), QStringLiteral("D:/Docs/")) << "a stored \"\\\" is a separator";
    EXPECT_EQ(cell(0, "Linked"), QStringLiteral("False"));
    EXPECT_EQ(cell(0, "VariantDefinition"), QStringLiteral("English"));
    // System -1 shows no number but has a name of its own.
    EXPECT_EQ(cell(0, "ZAVSystemID"), QString());
    EXPECT_EQ(cell(0, "ZAVSystemName"), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(cell(0, "Subject"), QStringLiteral("01/01/2026 New Document created by  Olga Officer."));
    EXPECT_EQ(cell(1, "Linked"), QStringLiteral("True"));
    EXPECT_EQ(cell(1, "ExternalPath"), QStringLiteral("https://example.com/plan"));
    EXPECT_EQ(cell(1, "FileRepository"), QString());
    EXPECT_EQ(cell(1, "DateApproved"), QString());
    EXPECT_EQ(cell(1, "ApprovedBy"), QString());
    EXPECT_EQ(cell(1, "Tag"), QStringLiteral("False"));
    EXPECT_EQ(cell(0, "Tag"), QStringLiteral("True")) << "the first row is chosen without a reselect text";
}

TEST_P(DocumentQueryTest, TheFileFolderIsBuiltWithSlashes)
{
    addDocument(42, 2, QStringLiteral("PR-42"), QStringLiteral("Plan"));
    addVariant(42, 1);
    // Each folder has to end in exactly one slash, whichever separator was stored or if there was
    // none. The double separator in front of a server name is kept, and a blank folder stays empty
    // instead of becoming "/".
    const char* stored[] = {"/srv/docs", "/srv/docs/", "\\\\server\\docs\\", "/srv/docs\\", " "};
    const char* shown[] = {"/srv/docs/", "/srv/docs/", "//server/docs/", "/srv/docs/", ""};
    for (int i = 0; i < 5; ++i)
        addVersion({.document = 42, .level = QString(QChar(u'A' + i)),
                    .created = QStringLiteral("2021-03-0%1 10:00:00").arg(i + 1), .repository = QLatin1String(stored[i])});
    DocumentListArgs a = args(1);
    // The versions are created on successive days, so in this order row i belongs to stored[i].
    a.sortName = QStringLiteral("Date Ascending");
    ASSERT_EQ(rows(a).size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cell(i, "FileRepository"), QLatin1String(shown[i])) << stored[i];
}

TEST_P(DocumentQueryTest, ReselectTagAndProgress)
{
    // Ids 100 to 349 make 250 documents. Those divisible by 5 get a second, later version, which
    // adds rows to the expanded view only.
    for (int id = 100; id < 350; ++id) {
        addDocument(id, 2, QStringLiteral("PR-%1").arg(id), QStringLiteral("Doc %1").arg(id));
        addVariant(id, 1);
        addVersion({.document = id, .level = QStringLiteral("A")});
        if (id % 5 == 0)
            addVersion({.document = id, .level = QStringLiteral("B"), .created = QStringLiteral("2026-02-01 00:00:00")});
    }
    QLabel label;
    DocumentListArgs a = args(0);
    a.progressLabel = &label;
    a.sortName = QStringLiteral("Catalog");
    a.reselectText = QStringLiteral("Z000000142");
    // Document 142 has neither a variant 3 nor a version Q. In the collapsed view the catalogue
    // name alone finds the row, and the levels given are then written into it.
    a.variantLevel = 3;
    a.versionLevel = QStringLiteral("Q");
    const int chosen = RetrieveDocumentList(grid_, a);
    EXPECT_EQ(grid_.count(), 250);
    // With the rows sorted by catalogue id from 100, document 142 stands at index 42, while the
    // label counts from one and says 43.
    EXPECT_EQ(chosen, 42);
    EXPECT_EQ(label.text(), QStringLiteral("Document 43 of 250"));
    EXPECT_EQ(cell(42, "Tag"), QStringLiteral("True"));
    EXPECT_EQ(cell(42, "VariantLevel"), QStringLiteral("3")) << "the collapsed row shows the levels given";
    EXPECT_EQ(cell(42, "VersionLevel"), QStringLiteral("Q"));
    EXPECT_EQ(cell(41, "Tag"), QStringLiteral("False"));

    // Expanded, by certificate and levels; the last matching row wins.
    a = args(1);
    a.sortName = QStringLiteral("Catalog");
    a.reselectText = QStringLiteral("PR-105 Doc 105");
    EXPECT_EQ(RetrieveDocumentList(grid_, a), 7) << "the rows of 100 and 105 come first, 105 B then A";
    // With levels given, the expanded view has to match them too: rows 0 to 5 belong to documents
    // 100 to 104, so 105 B is row 6 and 105 A row 7.
    a.variantLevel = 1;
    a.versionLevel = QStringLiteral("B");
    EXPECT_EQ(RetrieveDocumentList(grid_, a), 6);
    a.reselectText = QStringLiteral("no such document");
    // A text that finds nothing falls back to the first row; -1 is returned only when there is no
    // row to choose, as for type 3 below.
    EXPECT_EQ(RetrieveDocumentList(grid_, a), 0);
    a.typeIDs = QStringLiteral("3");
    EXPECT_EQ(RetrieveDocumentList(grid_, a), -1);
}

TEST_P(DocumentQueryTest, SortNamesAndOrders)
{
    // A click on the column already sorted by turns its order round. The first click differs by
    // column: title and date start ascending, code and approver descending. Columns without a
    // sort, and numbers past the last column, give an empty name.
    const struct
    {
        int column;
        const char* current;
        const char* next;
    } clicks[] = {{8, "DEFAULT", "Title"},
                  {8, "Title", "Title Descending"},
                  {8, "Title Descending", "Title"},
                  {7, "Title", "Code Descending"},
                  {14, "DEFAULT", "Date Ascending"},
                  {14, "Date Ascending", "Latest Date"},
                  {14, "Latest Date", "Date Ascending"},
                  {39, "DEFAULT", "Approved By Descending"},
                  {39, "Approved By Descending", "Approved By"},
                  {0, "DEFAULT", ""},
                  {1, "DEFAULT", ""},
                  {3, "DEFAULT", ""},
                  {99, "DEFAULT", ""}};
    for (const auto& c : clicks)
        EXPECT_EQ(GetDocumentSortName(c.column, QString::fromLatin1(c.current)), QString::fromLatin1(c.next))
            << c.column << " " << c.current;
    const db::SqlDialect& d = conn().dialect();
    // A name that is no sort of the list gives no ORDER BY at all.
    EXPECT_EQ(GetDocumentsOrderBy(QStringLiteral("Events"), d), QString());
    EXPECT_EQ(GetDocumentsOrderBy(QStringLiteral("DEFAULT"), d), GetDocumentsOrderBy(QStringLiteral("Category"), d));
    EXPECT_TRUE(GetDocumentsOrderBy(QStringLiteral("Title Descending"), d)
                    .startsWith(QStringLiteral(" ORDER BY tblZAV_DocInfoRegister.DocTitle DESC")));

    // The ids become 51, 52 and 53. Codes, titles and ids each put the three documents in a
    // different order, so sorting by the wrong column cannot pass unnoticed.
    const std::pair<const char*, const char*> docs[] = {{"B-2", "Alpha"}, {"A-1", "Charlie"}, {"C-3", "Bravo"}};
    int id = 50;
    for (const auto& [code, title] : docs) {
        addDocument(++id, 2, QString::fromLatin1(code), QString::fromLatin1(title));
        addVariant(id, 1);
        addVersion({.document = id});
    }
    // The ids are left unsorted here, as their order is what is being tested.
    const auto order = [&](const char* sort) {
        DocumentListArgs a = args(0);
        a.sortName = QString::fromLatin1(sort);
        QStringList out;
        for (const QString& r : rows(a))
            out << r.section(QLatin1Char('/'), 0, 0);
        return out;
    };
    EXPECT_EQ(order("Title"), (QStringList{"51", "53", "52"}));
    EXPECT_EQ(order("Title Descending"), (QStringList{"52", "53", "51"}));
    EXPECT_EQ(order("Code"), (QStringList{"52", "51", "53"}));
    EXPECT_EQ(order("Catalog Descending"), (QStringList{"53", "52", "51"}));
}

// The collapsed view lists each document once, with its first row of the
// expanded view, in that view's order: for every sort and a table of
// filters, over documents of several variants and versions.
TEST_P(DocumentQueryTest, CollapsedRowIsTheDocumentsFirstExpandedRowForEverySortAndFilter)
{
    addTheme(6, QStringLiteral("Environment"));
    addType(4, QStringLiteral("Instruction"));
    // A fixed seed repeats the same data from run to run. Each pick moves the sequence on, so a
    // call added anywhere changes all the data made after it.
    unsigned seed = 7;
    const auto pick = [&seed](int n) {
        // Unsigned arithmetic wraps round by definition where a signed product would overflow. The
        // result is taken from the upper bits, because the low bits of such a generator repeat
        // after a short cycle.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    const char* const owners[] = {"Ann", "Bob", "Cy"};
    int minute = 0;
    for (int id = 60; id < 84; ++id) {
        // Codes come from six values and titles from five for 24 documents, so sort keys tie
        // often. Both views have to settle such ties in the same way.
        addDocument(id, id % 3 == 0 ? 4 : 2, QStringLiteral("PR-%1").arg(pick(6)), QStringLiteral("Doc %1").arg(pick(5)),
                    id % 4 == 0 ? -1 : 1);
        const int variants = 1 + pick(3);
        for (int v = 1; v <= variants; ++v) {
            addVariant(id, v, QStringLiteral("Author %1").arg(pick(3)), QString::fromLatin1(owners[pick(3)]),
                       QStringLiteral("Office %1").arg(pick(2)), 1 + pick(4), pick(3) == 0 ? 0 : 5 + pick(2));
            const int versions = 1 + pick(4);
            for (int k = 0; k < versions; ++k) {
                // Each version created at its own minute, in no order of its level.
                minute += 1 + pick(50);
                const int status = pick(8);
                // Approval date and approver are set for these two statuses only, so the sorts by
                // approval also meet rows without a value.
                const bool approved = status == 4 || status == 6;
                // The creation time is moved ahead by 0, 997 or 1994 minutes, so a version with a
                // higher letter can be dated before one with a lower letter.
                addVersion({.document = id,
                            .variant = v,
                            .level = QString(QLatin1Char(char('A' + k))),
                            .created = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).addSecs(60 * (minute + 997 * pick(3)))
                                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            .status = status,
                            .approvedOn = approved ? QVariant(QStringLiteral("2025-06-%1 10:00:00").arg(10 + pick(9)))
                                                   : QVariant(),
                            .approvedBy = approved ? QVariant(QStringLiteral("Approver %1").arg(pick(2))) : QVariant(),
                            .fileType = pick(2) ? QStringLiteral(".docx") : QStringLiteral(".pdf"),
                            .size = double(pick(4) * 1000)});
            }
        }
    }
    QStringList sorts{QStringLiteral("DEFAULT")};
    // The sort names are read from the grid definition, so a column that becomes sortable later is
    // covered without a change here.
    for (const RegisterColumn& c : DocumentsGrid().columns)
        if (!c.sortAscending.isEmpty())
            sorts << c.sortAscending << c.sortDescending;
    const struct
    {
        const char* what;
        std::function<void(DocumentListArgs&)> set;
    } filters[] = {
        {"every status but obsolete", [](DocumentListArgs&) {}},
        {"approved and certified", [](DocumentListArgs& a) { a.workStatusDigits = QStringLiteral("46"); }},
        {"owner", [](DocumentListArgs& a) { a.ownerText = QStringLiteral("bob"); }},
        {"priority and theme",
         [](DocumentListArgs& a) {
             a.minPriority = 2;
             a.themeID = 6;
         }},
        {"created", [](DocumentListArgs& a) { a.createdFrom = QDateTime(QDate(2025, 1, 5), QTime(0, 0)); }},
        {"keyword and system",
         [](DocumentListArgs& a) {
             a.keywordCondition = KeywordUnit(QStringLiteral("doc 3"));
             a.systemID = 1;
         }},
    };
    int listed = 0;
    for (const auto& f : filters) {
        for (const QString& sort : sorts) {
            DocumentListArgs a = args(1);
            a.typeIDs = QStringLiteral("2;3;4");
            a.sortName = sort;
            f.set(a);
            // The expected list is worked out from the expanded view: the first row of each
            // document, in the order met. A filter may hide a document's newest version, so the
            // row is the first of those the filter leaves.
            QStringList expected, seen;
            for (const QString& row : rows(a)) {
                const QString id = row.section(QLatin1Char('/'), 0, 0);
                if (!seen.contains(id))
                    seen << id, expected << row;
            }
            // Nothing but the view differs between the two queries compared.
            a.view = 0;
            EXPECT_EQ(rows(a), expected) << f.what << ", " << sort.toStdString();
            listed += int(expected.size());
        }
    }
    // Two empty lists are equal as well, so without this sum the test could pass with filters that
    // match nothing.
    EXPECT_GT(listed, 500) << "the filters leave rows to compare";
}

// The TEST_P bodies run only for the parameters the suite is instantiated with; without this line
// none of them would be run.
ZAV_INSTANTIATE_DB_TEST(DocumentQueryTest);

}  // namespace documentstest
