// What the documents filter dialog and search box make of typed text:
// keyword templates (and the rows they list on both engines), the pattern
// boxes, the work-status boxes, Reset and Run.
#include "DocumentsFixture.h"

#include "documents/DocumentFilterInputs.h"
#include "documents/DocumentQuery.h"
#include "platform/ui/GridModel.h"

namespace documentstest {

using namespace zav;

namespace {

// A unit as the template holds it.
QString like(const QString& term)
{
    // The operator stands before the bare term, and characters 12 and 13 mark where the unit
    // begins and ends. The term gets no quotes or percent signs here, so an expected text shows
    // just what the builder hands on.
    return QChar(12) + QStringLiteral(" LIKE ") + term + QChar(13);
}
QString notLike(const QString& term)
{
    return QChar(12) + QStringLiteral(" NOT LIKE ") + term + QChar(13);
}

using Boxes = std::array<QString, kKeywordBoxes>;

// The five keyword boxes: May Contain, Does Contain, Has Phrase, And
// Without, Or Without.
Boxes kw(const QString& any = {}, const QString& all = {}, const QString& phrase = {}, const QString& andWithout = {},
         const QString& orWithout = {})
{
    // A word's place in the array decides its group and operator, so a case reaches a later box by
    // passing {} for the ones before it.
    return Boxes{any, all, phrase, andWithout, orWithout};
}

}  // namespace

TEST(DocumentKeywordTemplate, TheFiveBoxesMakeTheirGroups)
{
    const QString fire = like(QStringLiteral("fire")), safety = like(QStringLiteral("safety"));
    struct Case
    {
        Boxes boxes;
        QString expected;
    };
    // The groups come out in a fixed order that isn't the order of the boxes: Does Contain, then
    // May Contain, then the phrase, joined by AND. Or Without words join the May Contain group, so
    // "fire safety" with "audit" gives fire OR safety OR NOT audit. And Without words form a group
    // of their own, and the part before it then gets a second pair of parentheses.
    const Case cases[] = {
        {kw(), QString()},
        {kw(QStringLiteral("fire safety")), "(" + fire + " OR " + safety + ")"},
        {kw(QStringLiteral("fire safety"), {}, {}, {}, QStringLiteral("audit")),
         "(" + fire + " OR " + safety + " OR " + notLike(QStringLiteral("audit")) + ")"},
        {kw({}, QStringLiteral("fire safety")), "(" + fire + " AND " + safety + ")"},
        {kw({}, QStringLiteral("fire safety"), {}, QStringLiteral("draft old")),
         "((" + fire + " AND " + safety + ")) AND (" + notLike(QStringLiteral("draft")) + " AND "
             + notLike(QStringLiteral("old")) + ")"},
        {kw({}, {}, QStringLiteral("  exit  route ")), "(" + like(QStringLiteral("  exit  route ")) + ")"},
        {kw(QStringLiteral("fire"), QStringLiteral("plan"), QStringLiteral("exit route")),
         "(" + like(QStringLiteral("plan")) + ") AND (" + fire + ") AND (" + like(QStringLiteral("exit route")) + ")"},
        {kw({}, {}, {}, {}, QStringLiteral("audit")), "(" + notLike(QStringLiteral("audit")) + ")"},
        {kw({}, {}, {}, QStringLiteral("audit")), "(" + notLike(QStringLiteral("audit")) + ")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildKeywordTemplate(c.boxes), c.expected) << c.boxes[0].toStdString() << "|" << c.boxes[1].toStdString();
}

TEST(DocumentKeywordTemplate, QuotesKeepPhrasesAndBlanksCollapse)
{
    EXPECT_EQ(SplitKeywords(QStringLiteral("\"fire plan\" exit")), (QStringList{"fire plan", "exit"}));
    // A quote that isn't closed runs to the end of the text, so the last two words stay one term.
    EXPECT_EQ(SplitKeywords(QStringLiteral("exit \"fire plan")), (QStringList{"exit", "fire plan"}));
    EXPECT_EQ(SplitKeywords(QStringLiteral("a  b")), (QStringList{"a", "b"}));
    EXPECT_EQ(TidyKeywordBox(kMayContain, QStringLiteral("  fire    safety ")), QStringLiteral("fire safety"));
    // The phrase box keeps its blanks as typed, because they are part of what is searched for.
    EXPECT_EQ(TidyKeywordBox(kHasPhrase, QStringLiteral(" fire  safety ")), QStringLiteral(" fire  safety "));
    // Wildcards and apostrophes are the term's own: the loader quotes them.
    EXPECT_EQ(BuildKeywordTemplate(kw(QStringLiteral("50%_[x] o'neil"))),
              "(" + like(QStringLiteral("50%_[x]")) + " OR " + like(QStringLiteral("o'neil")) + ")");
}

TEST(DocumentKeywordTemplate, TheSearchBoxMakesOnePhrasePerLine)
{
    EXPECT_EQ(MakeDocLikePattern(QString()), QString());
    EXPECT_EQ(MakeDocLikePattern(QStringLiteral("  fire   plan ")), "(" + like(QStringLiteral("fire plan")) + ")");
    // A line break ends a phrase, and the phrases are joined by AND. The x after \x01 is no hex
    // digit, so the escape stops there and the last line holds a control character and an x; only
    // the x reaches the pattern.
    EXPECT_EQ(MakeDocLikePattern(QStringLiteral("fire\nplan\r\n\x01x")),
              "(" + like(QStringLiteral("fire")) + " AND " + like(QStringLiteral("plan")) + " AND "
                  + like(QStringLiteral("x")) + ")");
    // Control characters alone leave nothing to search for, and the result is an empty text rather
    // than an empty pair of parentheses.
    EXPECT_EQ(MakeDocLikePattern(QStringLiteral("\t\x02")), QString());
}

TEST(DocumentFilterInputsRules, PatternBoxesAndStatuses)
{
    DocumentFilter record;
    record.WorkStatusSet = QStringLiteral("0123456");
    DocumentFilterInputs in(record);
    EXPECT_EQ(in.storeOwner(QStringLiteral("  o'Neil_1 ")), QStringLiteral("o'Neil_1"));
    EXPECT_EQ(in.storeAuthor(QStringLiteral(" Ann ")), QStringLiteral("Ann"));
    EXPECT_EQ(in.storeOfficeLocation(QStringLiteral("\tPerth\tDarwin ")), QStringLiteral("Perth Darwin"));
    EXPECT_EQ(in.record().OwnerLike, QStringLiteral("o'Neil_1"));
    EXPECT_EQ(in.record().OfficeLike, QStringLiteral("Perth Darwin"));

    std::array<bool, kWorkStatusBoxes> ticked{};
    ticked[4] = true;
    ticked[6] = true;
    // The array is the state after the click and the number is the box clicked. The set is written
    // as the digits of the ticked boxes, so 4 and 6 give "46".
    in.clickWorkStatus(ticked, 2);
    EXPECT_EQ(in.record().WorkStatusSet, QStringLiteral("46"));
    // Unticking the last one ticks it again.
    const auto back = in.clickWorkStatus({}, 6);
    // The caller has to show the returned array, because it can differ from the one passed in:
    // here every box goes in unticked and box 6 comes back ticked.
    EXPECT_TRUE(back[6]);
    EXPECT_EQ(in.record().WorkStatusSet, QStringLiteral("6"));
    EXPECT_EQ(record.WorkStatusSet, QStringLiteral("0123456")) << "the record waits for Run";
}

TEST(DocumentFilterInputsRules, ResetKeepsTheOfficeAndOffersTheEnabledStatuses)
{
    DocumentFilter record;
    record.OfficeLike = QStringLiteral("Perth");
    record.OwnerLike = QStringLiteral("x");
    record.KeywordTexts[0] = QStringLiteral("fire");
    record.KeywordTemplate = like(QStringLiteral("fire"));
    record.SystemID = 3;
    record.ThemeID = 4;
    record.MinPriority = 3;
    record.SearchCodeTitle = 0;
    record.ShowClosedThemes = 1;
    // -1 marks a status as enabled. Status 7 is enabled here too, yet the set after the reset
    // stops at 6.
    record.WorkStatusEnabled.fill(-1);
    DocumentFilterInputs officer(record);
    officer.reset(QStringLiteral("1;2*;5"));
    const DocumentFilter& r = officer.record();
    // The type string marks some ids with a star; the filter takes the bare ids.
    EXPECT_EQ(r.TypeIDs, QStringLiteral("1;2;5"));
    EXPECT_EQ(r.WorkStatusSet, QStringLiteral("0123456"));
    EXPECT_EQ(r.OfficeLike, QStringLiteral("Perth"));
    EXPECT_TRUE(r.OwnerLike.isEmpty());
    EXPECT_TRUE(r.KeywordTemplate.isEmpty());
    EXPECT_TRUE(r.KeywordTexts[0].isEmpty());
    // The cleared value differs by field: -1 for SystemID, 0 for ThemeID and 1 for MinPriority.
    // Filling the record with zeros would therefore not equal a reset.
    EXPECT_EQ(r.SystemID, -1);
    EXPECT_EQ(r.ThemeID, 0);
    EXPECT_EQ(r.MinPriority, 1);
    EXPECT_EQ(r.SearchCodeTitle, 1);
    EXPECT_EQ(r.ShowClosedThemes, 0);

    record.WorkStatusEnabled = {0, 0, 0, 0, -1, 0, -1, 0};
    DocumentFilterInputs user(record);
    user.reset(QStringLiteral("1"));
    EXPECT_EQ(user.record().WorkStatusSet, QStringLiteral("46"));
}

// Runs filters against stored rows. SetUp writes the documents, each with one variant and one
// version, and sets the global gDocumentFilter to cover them. listed() turns a filter into list
// arguments and reads back the ids; keywords() first leads the boxes through the inputs and Run,
// as the dialog would.
class DocumentFilterInputsTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so this
        // one has to look before it writes rows.
        if (IsSkipped() || HasFatalFailure())
            return;
        clearRegister();
        addType(2, QStringLiteral("Procedure"));
        // The odd rows are there for the wildcard searches: the only underscore is in the code
        // PR_12, so finding it also shows that codes are searched, and the only percent sign and
        // apostrophe are in the title of 13.
        const std::tuple<int, const char*, const char*> docs[] = {
            {10, "PR-10", "Fire safety plan"}, {11, "PR-11", "Fire drill"}, {12, "PR_12", "Safety audit"},
            {13, "PR-13", "50% rule of O'Neil"}, {14, "PR-14", "Lifting"}};
        for (const auto& [id, code, title] : docs) {
            addDocument(id, 2, QLatin1String(code), QLatin1String(title));
            addVariant(id, 1);
            addVersion({.document = id});
        }
        // The filter is a global, so it is built afresh here; otherwise one test's settings would
        // carry over into the next.
        gDocumentFilter = DocumentFilter();
        gDocumentFilter.TypeIDs = QStringLiteral("2");
        gDocumentFilter.WorkStatusSet = QStringLiteral("0123456");
        gDocumentFilter.WorkStatusEnabled.fill(-1);
    }

    // The CatalogueIDs the filter lists, in the default order (by title).
    QStringList listed(const DocumentFilter& filter)
    {
        ui::GridModel grid;
        RetrieveDocumentList(grid, DocumentListArgsFromFilter(filter, QStringLiteral("DEFAULT"), 1));
        QStringList out;
        for (int r = 0; r < grid.count(); ++r)
            out << grid.cell(r, QStringLiteral("CatalogueID"));
        return out;
    }

    QStringList keywords(const Boxes& boxes)
    {
        DocumentFilterInputs in(gDocumentFilter);
        in.storeKeywordBoxes(0, boxes);
        DocumentFilter out;
        // ASSERT_TRUE can't be used here, since it returns without a value and this function has
        // to return a list.
        EXPECT_TRUE(in.run(out));
        return listed(out);
    }
};

TEST_P(DocumentFilterInputsTest, KeywordBoxesListTheirDocuments)
{
    EXPECT_EQ(keywords(kw(QStringLiteral("drill audit"))), (QStringList{"11", "12"}));
    EXPECT_EQ(keywords(kw({}, QStringLiteral("fire safety"))), (QStringList{"10"}));
    EXPECT_EQ(keywords(kw({}, {}, QStringLiteral("fire safety"))), (QStringList{"10"}));
    EXPECT_EQ(keywords(kw({}, {}, QStringLiteral("safety fire"))), QStringList{});
    // "fire" alone would find 10 and 11; the And Without word then takes out 11, "Fire drill".
    EXPECT_EQ(keywords(kw(QStringLiteral("fire"), {}, {}, QStringLiteral("drill"))), (QStringList{"10"}));
    // This reads as lifting OR NOT fire, so each document without "fire" qualifies. By title that
    // is "50% rule", "Lifting", "Safety audit".
    EXPECT_EQ(keywords(kw(QStringLiteral("lifting"), {}, {}, {}, QStringLiteral("fire"))),
              (QStringList{"13", "14", "12"}));
    // Wildcards and apostrophes match themselves.
    EXPECT_EQ(keywords(kw(QStringLiteral("_"))), (QStringList{"12"}));
    EXPECT_EQ(keywords(kw(QStringLiteral("50%"))), (QStringList{"13"}));
    EXPECT_EQ(keywords(kw(QStringLiteral("o'neil"))), (QStringList{"13"}));
    EXPECT_EQ(keywords(kw(QStringLiteral("\"fire drill\""))), (QStringList{"11"}));
}

TEST_P(DocumentFilterInputsTest, TheSearchBoxPatternListsItsPhrase)
{
    DocumentFilter f = gDocumentFilter;
    f.KeywordTemplate = MakeDocLikePattern(QStringLiteral("fire  "));
    EXPECT_EQ(listed(f), (QStringList{"11", "10"}));
    f.KeywordTemplate = MakeDocLikePattern(QStringLiteral("fire\nplan"));
    EXPECT_EQ(listed(f), (QStringList{"10"}));
    // The quote in the text has to stay part of the search term. If it ended the SQL string, the
    // rest would run as a statement, which is why the register's rows are counted afterwards.
    f.KeywordTemplate = MakeDocLikePattern(QStringLiteral("'); DROP TABLE x; --"));
    EXPECT_EQ(listed(f), QStringList{});
    EXPECT_TRUE(field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("COUNT(*)"), QStringLiteral("1 = 1")).toInt() == 5);
}

TEST_P(DocumentFilterInputsTest, RunStoresTheCopyWhole)
{
    DocumentFilterInputs in(gDocumentFilter);
    in.setTypes({2, 5});
    in.setSystem(3, QStringLiteral("Safety"));
    in.setTheme(4);
    in.setMinPriority(2);
    in.storeOwner(QStringLiteral(" Ann "));
    DocumentFilter target;
    ASSERT_TRUE(in.run(target));
    EXPECT_EQ(target.TypeIDs, QStringLiteral("2;5"));
    EXPECT_EQ(target.SystemID, 3);
    EXPECT_EQ(target.SystemName, QStringLiteral("Safety"));
    EXPECT_EQ(target.ThemeID, 4);
    EXPECT_EQ(target.MinPriority, 2);
    EXPECT_EQ(target.OwnerLike, QStringLiteral("Ann"));
    EXPECT_EQ(target.WorkStatusSet, QStringLiteral("0123456"));
    // The date was not set through the inputs, so it can only match if Run hands over the whole
    // copy and not just the changed fields.
    EXPECT_EQ(target.DateTo, gDocumentFilter.DateTo);
}

// Without an instantiation the TEST_P bodies above have no parameter to run with.
ZAV_INSTANTIATE_DB_TEST(DocumentFilterInputsTest);

}  // namespace documentstest
