// The compliance matrix's data routines on both engines: the matrix and its
// controlling documents, the saving and deleting of requirements, and the
// links between requirements and documents.
#include "ComplianceFixture.h"

#include "compliance/ComplianceData.h"
#include "compliance/ComplianceGrid.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/GridModel.h"

using namespace zav;
using compliancetest::ComplianceTest;

namespace {

// "id|title|docID|code|variant|9001|45001|14001|docTitle|category" per row.
QStringList matrixRows(const ui::GridModel& grid)
{
    // Cells are fetched by column name, so the expected strings do not depend on the order of the
    // grid's columns. A row without a document reads 0 for its document and category and is blank
    // between them.
    QStringList out;
    for (int r = 0; r < grid.count(); ++r) {
        QStringList cells;
        // HowImplemented is not among these columns; a test that cares about it has to read that
        // cell itself.
        for (const char* c : {"RequirementID", "RequirementTitle", "CatalogueID", "Number", "VariantLevel",
                              "ISO9001Clauses", "ISO45001Clauses", "ISO14001Clauses", "Title", "CategoryID"})
            cells << grid.cell(r, QLatin1String(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// "id|code|variant|fileNameExt" per drop-down row.
QStringList responseRows(const ui::GridModel& list)
{
    // Keeps the list's own order, so comparing the result also checks the sorting.
    QStringList out;
    for (int r = 0; r < list.count(); ++r)
        out << QStringList{list.cell(r, QStringLiteral("CatalogueID")), list.cell(r, QStringLiteral("DocCode")),
                           list.cell(r, QStringLiteral("VariantLevel")), list.cell(r, QStringLiteral("FileNameExt"))}
                   .join(QLatin1Char('|'));
    return out;
}

}  // namespace

// Holds one grid for the matrix and one for the drop-down of controlling documents. Each test
// plants requirements, documents and links through the fixture, calls a data routine, and then
// compares either the filled grid or the stored tables read back by the fixture. The routines that
// change data take the rows as the matrix read them, so those tests read first and save or delete
// afterwards.
class MatrixTest : public ComplianceTest
{
protected:
    // The base class has to prepare the database before anything here can touch it.
    void SetUp() override
    {
        ComplianceTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it
        // must be tested for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests use fixed document ids and compare complete lists, so documents already in the
        // register would collide with them or appear as extra rows.
        clearRegister();
        // The columns are set once for the whole test, before any routine fills the grids, because
        // the helpers look cells up by column name.
        grid.setColumns(ComplianceMatrixColumns());
        response.setColumns(ControllingDocColumns());
    }
    // Sets only the document on the version and leaves its other fields at their defaults. The
    // tests rely on those defaults giving a version that is not approved.
    void addDraft(int id, const QString& code, const QString& title)
    {
        addDocument(id, 1, code, title);
        addVariant(id, 1);
        documentstest::Version v;
        v.document = id;
        addVersion(v);
    }

    ui::GridModel grid;
    ui::GridModel response;
};

// The titles sort in a different order from the ids (2, 5, 1), so a list left in id order would
// fail.
TEST_P(MatrixTest, ListsEveryActiveRequirementWithClausesByTitleWithItsFirstApprovedDocument)
{
    addApprovedDocument(10, QStringLiteral("QA-020"), QStringLiteral("Purchasing"));
    addApprovedDocument(11, QStringLiteral("QA-010"), QStringLiteral("Control of records"), 3);
    // Variant 3 of document 11 is only in draft: variant 2 is its highest approved one.
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET fWorkStatusID = 1 WHERE fCatalogueID = 11"
                               " AND fVariantLevelID = 3"));
    // Its code sorts before the other two, so it would win for requirement 1 if the approval were
    // not checked. Of the approved ones, QA-010 comes before QA-020, which makes document 11 the
    // one shown.
    addDraft(12, QStringLiteral("QA-001"), QStringLiteral("Draft only"));
    addRequirement(1, QStringLiteral("Control of documented information"), QStringLiteral("Procedure"),
                   {QStringLiteral("7.5"), QStringLiteral("7.5.3"), QStringLiteral("7.5")});
    link(1, 10);
    link(1, 11);
    link(1, 12);
    // Only unapproved or vault links: listed, with no document.
    addRequirement(2, QStringLiteral("Awareness"), QString(), {QStringLiteral("7.3"), QString(), QString()});
    link(2, 12);
    link(2, -40);
    // No clause rows, or inactive: not listed.
    addRequirement(3, QStringLiteral("Bare"), QString(), {});
    addRequirement(4, QStringLiteral("Retired"), QString(), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                   false);
    addRequirement(5, QStringLiteral("Competence"), QStringLiteral("Training matrix"),
                   {QStringLiteral("7.2"), QStringLiteral("7.2"), QStringLiteral("7.2")});

    // The result is the row to select: by title, requirement 5 stands second, at index 1.
    EXPECT_EQ(GetISOComplianceMatrix(grid, 5), 1);
    EXPECT_EQ(matrixRows(grid),
              (QStringList{QStringLiteral("2|Awareness|0|||7.3||||0"),
                           QStringLiteral("5|Competence|0|||7.2|7.2|7.2||0"),
                           QStringLiteral("1|Control of documented information|11|QA-010|2|7.5|7.5.3|7.5|Control of records|1")}));
    EXPECT_EQ(grid.cell(2, QStringLiteral("HowImplemented")), QStringLiteral("Procedure"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();

    // A requirement not in the grid: the first row; an empty table: none.
    EXPECT_EQ(GetISOComplianceMatrix(grid, 99), 0);
    // The requirements themselves stay in their table. Without clause rows none of them is listed,
    // so the grid is emptied and -1 says there is no row to select.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ISOClauses"));
    EXPECT_EQ(GetISOComplianceMatrix(grid, 1), -1);
    EXPECT_EQ(grid.count(), 0);
}

// Documents shared between requirements: each row takes its own links'
// first approved document, a document without a code before the coded ones
// and the title deciding between equal codes.
TEST_P(MatrixTest, EachRequirementShowsTheFirstOfItsOwnApprovedLinks)
{
    // Planted without a code, to show where such a document sorts.
    addApprovedDocument(20, QString(), QStringLiteral("Zeta manual"));
    addApprovedDocument(21, QStringLiteral("QA-100"), QStringLiteral("Beta"));
    addApprovedDocument(22, QStringLiteral("QA-100"), QStringLiteral("Alpha"));
    addDraft(23, QStringLiteral("QA-050"), QStringLiteral("Draft only"));
    addApprovedDocument(24, QStringLiteral("QA-200"), QStringLiteral("Emergencies"), 2);
    // Requirement 1 has two documents with code QA-100, and the title Alpha puts 22 before 21.
    // Requirement 2 takes 20, which has no code. Requirement 3 passes over the draft 23 although
    // its code is the lower one, and takes 24. Requirement 5 has only the draft and so shows no
    // document.
    const struct
    {
        int requirement;
        QList<int> links;
    } requirements[] = {{1, {21, 22, 24}}, {2, {20, 21}}, {3, {23, 24}}, {4, {24}}, {5, {23}}};
    for (const auto& r : requirements) {
        // Leaving the clauses out is not the same as passing an empty list: these requirements are
        // listed with blank clause numbers, while the one given {} in the test before was not
        // listed.
        addRequirement(r.requirement, QStringLiteral("Requirement %1").arg(r.requirement));
        for (int document : r.links)
            link(r.requirement, document);
    }

    // The titles sort like the ids here, so requirement 4 is at index 3.
    EXPECT_EQ(GetISOComplianceMatrix(grid, 4), 3);
    EXPECT_EQ(matrixRows(grid), (QStringList{QStringLiteral("1|Requirement 1|22|QA-100|1||||Alpha|1"),
                                             QStringLiteral("2|Requirement 2|20||1||||Zeta manual|1"),
                                             QStringLiteral("3|Requirement 3|24|QA-200|2||||Emergencies|1"),
                                             QStringLiteral("4|Requirement 4|24|QA-200|2||||Emergencies|1"),
                                             QStringLiteral("5|Requirement 5|0|||||||0")}));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The list belongs to the requirement alone. The document and variant passed in only decide which
// row is returned as the current one.
TEST_P(MatrixTest, TheResponseListsEachApprovedLinkOnceAtItsHighestApprovedVariant)
{
    addApprovedDocument(10, QStringLiteral("QA-020"), QStringLiteral("Purchasing"), 2);
    addApprovedDocument(11, QStringLiteral("QA-010"), QStringLiteral("Records"));
    addApprovedDocument(13, QString(), QStringLiteral("No code"));
    addDraft(12, QStringLiteral("QA-001"), QStringLiteral("Draft only"));
    addRequirement(1, QStringLiteral("Documents"));
    // Document 12 has no approved version and -40 is a vault link, so three of the five links are
    // listed.
    for (int document : {10, 11, 12, 13, -40})
        link(1, document);
    // A second approved version of variant 2 lists the document once.
    documentstest::Version again;
    // Variant 2 now has two approved versions. The list must join them into one row with the newer
    // level: variant 2 at level B reads " 0002 B".
    again.document = 10;
    again.variant = 2;
    again.level = QStringLiteral("B");
    again.status = 6;
    again.created = QStringLiteral("2026-02-01 09:00:00");
    addVersion(again);

    // The row is found by its document: 10 with variant 1 still gives index 2, though variant 2 is
    // listed, and 11 with the unknown variant 7 gives 1. Document 12 is not listed and falls back
    // to the first row, as 0 does.
    const struct
    {
        int catalogueID;
        int variant;
        int current;
    } cases[] = {{0, 0, 0}, {10, 2, 2}, {10, 1, 2}, {11, 7, 1}, {12, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetISOComplianceResponse(response, 1, c.catalogueID, c.variant), c.current)
            << c.catalogueID << "/" << c.variant;
        // The same grid is filled for each case, so equal contents also show that a call replaces
        // the old rows instead of adding to them.
        EXPECT_EQ(responseRows(response),
                  (QStringList{QStringLiteral("13||1| 0001 A"), QStringLiteral("11|QA-010|1| 0001 A"),
                               QStringLiteral("10|QA-020|2| 0002 B")}));
    }
    EXPECT_TRUE(boxes().isEmpty());
    // No rows means no row to select, and the rows of the requirement shown before must not
    // linger.
    EXPECT_EQ(GetISOComplianceResponse(response, 2, 0, 0), -1);
    EXPECT_EQ(response.count(), 0);
}

TEST_P(MatrixTest, ASaveStoresTheRequirementWithItsThreeClauseRowsUnderTheNextId)
{
    // The highest id in use is 4, so the new requirement gets 5. This one has a single clause row,
    // which the second save has to complete.
    addRequirement(4, QStringLiteral("Existing"), QStringLiteral("As is"), {QStringLiteral("4.1"), QString(), QString()});
    RequirementInput input;
    // An id of 0 marks a requirement not saved yet.
    input.requirementID = QStringLiteral("0");
    // Tabs become blanks and the ends are trimmed, so this is stored as "Context of the
    // organisation".
    input.title = QStringLiteral("  Context\tof the organisation ");
    input.howImplemented = QStringLiteral("Review\tminutes");
    input.iso9001Clauses = QStringLiteral("4.1");
    input.iso45001Clauses = QStringLiteral("4.1\t4.2");
    // An empty reading is right for a new requirement, since there is no stored row to compare
    // with.
    RequirementRowsAsRead unread;
    EXPECT_EQ(SaveISORequirement(input, unread), 5);

    // An existing requirement is rewritten and gains its missing clause rows.
    RequirementInput existing;
    // The fields not set here are blank and are saved as blank: the old "As is" and clause 4.1
    // disappear from requirement 4.
    existing.requirementID = QStringLiteral("4");
    existing.title = QStringLiteral("Existing, changed");
    existing.iso14001Clauses = QStringLiteral("6.1.2");
    RequirementRowsAsRead read = ReadISORequirementRows().value(4);
    EXPECT_EQ(SaveISORequirement(existing, read), 4);
    // A row whose requirement was deleted meanwhile is written again under its id.
    RequirementInput gone = existing;
    // No row 9 is stored, so the empty reading is in order. The id is kept rather than replaced by
    // the next free one, 6.
    gone.requirementID = QStringLiteral("9");
    gone.title = QStringLiteral("Gone");
    RequirementRowsAsRead none;
    EXPECT_EQ(SaveISORequirement(gone, none), 9);

    EXPECT_EQ(storedRequirements(),
              (QStringList{QStringLiteral("4|Existing, changed||||6.1.2"),
                           QStringLiteral("5|Context of the organisation|Review minutes|4.1|4.1 4.2|"),
                           QStringLiteral("9|Gone||||6.1.2")}));
    // Three requirements with three clause rows each, one per system, also where the clause
    // numbers are blank.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblZAV_ISOClauses")).toInt(), 9);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Two administrators edit one matrix row: what the later save did not
// change stays the earlier one's; a field both changed is refused and kept;
// a stored row without the rows as read is never written.
TEST_P(MatrixTest, ASaveWritesOnlyAgainstTheRowsAsRead)
{
    addRequirement(4, QStringLiteral("Existing"), QStringLiteral("As is"), {QStringLiteral("4.1"), QString(), QString()});
    // Both users' copies come from one reading, so the second knows nothing of the first one's
    // save.
    const QHash<int, RequirementRowsAsRead> matrix = ReadISORequirementRows();
    RequirementRowsAsRead first = matrix.value(4);
    RequirementRowsAsRead second = matrix.value(4);
    // Holds the fields as both users see them. Each input is copied from it, so whatever differs
    // is what that user changed.
    RequirementInput shown;
    shown.requirementID = QStringLiteral("4");
    shown.title = QStringLiteral("Existing");
    shown.howImplemented = QStringLiteral("As is");
    shown.iso9001Clauses = QStringLiteral("4.1");

    RequirementInput a = shown;
    a.title = QStringLiteral("Renamed");
    ASSERT_EQ(SaveISORequirement(a, first), 4);
    RequirementInput b = shown;
    b.iso45001Clauses = QStringLiteral("5.4");
    // The title sent is still "Existing", the same as in this reading, so it is no change and
    // "Renamed" stays. The clause row for 5.4 was missing when read and was added blank by the
    // other save, which must not count as a conflict.
    ASSERT_EQ(SaveISORequirement(b, second), 4) << "a clause row the other save added without clause numbers";
    EXPECT_EQ(storedRequirements(), QStringList{QStringLiteral("4|Renamed|As is|4.1|5.4|")});

    // Now this user changes the title too, and it differs from both the one read and the one
    // stored. Nothing of the input is written and 0 is returned.
    b.title = QStringLiteral("Mine");
    EXPECT_EQ(SaveISORequirement(b, second), 0);
    // The flag is set on the part of the reading where the conflict lies, here the requirement's
    // own row rather than a clause row.
    EXPECT_TRUE(second.requirement.changedMeanwhile);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Save ISO Requirement|"))) << boxes()[0].toStdString();
    EXPECT_EQ(storedRequirements(), QStringList{QStringLiteral("4|Renamed|As is|4.1|5.4|")});

    // An empty reading was accepted for ids 0 and 9 in the test before because nothing was stored
    // there. Requirement 4 is stored, so the same empty reading is refused.
    RequirementRowsAsRead unread;
    EXPECT_EQ(SaveISORequirement(b, unread), 0);
    EXPECT_EQ(boxes().size(), 2);
    EXPECT_EQ(storedRequirements(), QStringList{QStringLiteral("4|Renamed|As is|4.1|5.4|")});
}

TEST_P(MatrixTest, ASaveRefusedForItsInputOrTheUsersLevelStoresNothing)
{
    addRequirement(4, QStringLiteral("Existing"), QStringLiteral("As is"), {QStringLiteral("4.1"), QString(), QString()});
    // Taken before the first attempt and compared once at the end, so it covers all three
    // refusals.
    const QStringList before = storedRequirements();
    RequirementInput blank;
    // Blanks and a tab clean up to nothing, so this counts as no title, and the clause number
    // filled in below does not make up for it.
    blank.title = QStringLiteral(" \t ");
    blank.iso9001Clauses = QStringLiteral("5.1");
    RequirementRowsAsRead read = ReadISORequirementRows().value(4);
    EXPECT_EQ(SaveISORequirement(blank, read), 0);

    logInAs(kLevelOfficer);
    RequirementInput changed;
    changed.requirementID = QStringLiteral("4");
    changed.title = QStringLiteral("Changed by an officer");
    EXPECT_EQ(SaveISORequirement(changed, read), 0);
    // A level lowered since the login counts.
    logInAs(kLevelAdministrator);
    // Changes the stored level behind the running login, so the save has to look it up in the
    // database instead of relying on what the login found.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 1 WHERE UserID = 1"));
    EXPECT_EQ(SaveISORequirement(changed, read), 0);

    EXPECT_EQ(storedRequirements(), before);
    // The whole list is compared, so each refusal shows exactly one box, and a lowered level is
    // told in the same words as a low one.
    EXPECT_EQ(boxes(),
              (QStringList{QStringLiteral("ZAV - Save ISO Requirement|Please enter the ISO Requirement."),
                           QStringLiteral("ZAV - Save ISO Requirement|Only an Administrator can make this change. "
                                          "Your access level does not allow it."),
                           QStringLiteral("ZAV - Save ISO Requirement|Only an Administrator can make this change. "
                                          "Your access level does not allow it.")}));
}

// Both requirements link to document 10, so a delete that went by the document instead of the
// requirement would take the second one's link as well.
TEST_P(MatrixTest, ADeleteTakesTheClausesAndLinksWithItOrNothingAtAll)
{
    addRequirement(1, QStringLiteral("First"));
    addRequirement(2, QStringLiteral("Second"));
    link(1, 10);
    link(1, -40);
    link(2, 10);
    // One reading serves all the deletes here, since nothing changes requirement 2 between them.
    const QHash<int, RequirementRowsAsRead> shown = ReadISORequirementRows();
    EXPECT_TRUE(DeleteISORequirement(1, shown.value(1)));
    EXPECT_EQ(storedRequirements(), QStringList{QStringLiteral("2|Second||||")});
    EXPECT_EQ(storedLinks(), QStringList{QStringLiteral("2|10")});
    // A row never saved deletes nothing.
    EXPECT_TRUE(DeleteISORequirement(0, {}));

    logInAs(kLevelOfficer);
    // The reading is up to date, so only the user's level can be the reason for this refusal.
    EXPECT_FALSE(DeleteISORequirement(2, shown.value(2)));
    logInAs(kLevelAdministrator);
    // A step that fails undoes the steps before it.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ISOResponse"));
    // With the link table gone, the delete fails at the links. The requirement and its clause rows
    // must still be there afterwards, so all the steps have to share one transaction.
    EXPECT_FALSE(DeleteISORequirement(2, shown.value(2)));
    EXPECT_EQ(storedRequirements(), QStringList{QStringLiteral("2|Second||||")});
    // The first box is the officer's refusal, the second the database error. The links can no
    // longer be read back, so only the requirements are compared above.
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes()[1].startsWith(QStringLiteral("ZAV - Delete ISO Requirement|Error ("))) << boxes()[1].toStdString();
}

// A requirement is deleted only as the matrix showed it: one another
// Administrator changed after it was shown (its title, a clause number, a
// clause row added) stays with its clauses and links, and the box names it
// by the title shown; the matrix then shows it as stored. Read again, it goes.
TEST_P(MatrixTest, ADeleteGoesOnlyAgainstTheRequirementAsShown)
{
    // The three clauses start in three states: a number, a row with a blank number, and no row at
    // all, which storedRequirements shows as <null>.
    addRequirement(1, QStringLiteral("Guarding"), QString(), {QStringLiteral("7.1"), QStringLiteral(""), QString()});
    link(1, 10);
    // The changes add up from case to case. In the expected text the fields after the title are
    // how it is implemented and then the clauses of systems 1, 2 and 3, so '8.2' replaces 7.1 and
    // the added row turns <null> into 6.1.
    const struct
    {
        const char* what;
        const char* sql;
        const char* after;
    } cases[] = {
        {"its title", "UPDATE tblZAV_ISORequirements SET RequirementTitle = 'Guarding and fencing'",
         "1|Guarding and fencing||7.1||<null>"},
        {"a clause number", "UPDATE tblZAV_ISOClauses SET ISOClauseNos = '8.2' WHERE fZAVSystemID = 1",
         "1|Guarding and fencing||8.2||<null>"},
        {"a clause added", "INSERT INTO tblZAV_ISOClauses (fRequirementID, fZAVSystemID, fOfficeLocationID, "
                           "ISOClauseNos) VALUES (1, 3, 0, '6.1')",
         "1|Guarding and fencing||8.2||6.1"},
    };
    for (const auto& c : cases) {
        prompt().clear();
        // Read anew in each case, so that only the change made just below separates the reading
        // from the stored rows.
        const RequirementRowsAsRead shown = ReadISORequirementRows().value(1);
        // Taken before the other user's change, because the box must use the title this user saw:
        // "Guarding" in the first case, "Guarding and fencing" in the later ones.
        const QString title = shown.requirement.value(QStringLiteral("RequirementTitle")).toString();
        {
            // The change goes through a connection of its own, which is closed again before the
            // delete is tried.
            const std::unique_ptr<db::Connection> other = openSecond();
            zavtest::FixtureWrites writes(*other);
            other->exec(QString::fromLatin1(c.sql));
        }
        // A changed or added clause row must block the delete as much as a changed title, although
        // the requirement's own row is untouched in those cases.
        EXPECT_FALSE(DeleteISORequirement(1, shown)) << c.what;
        EXPECT_EQ(storedRequirements(), QStringList{QString::fromLatin1(c.after)}) << c.what;
        EXPECT_EQ(storedLinks(), QStringList{QStringLiteral("1|10")}) << c.what;
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Delete ISO Requirement|The ISO requirement \"%1\" was "
                                                      "changed by another user after it was shown, so it was not "
                                                      "deleted. It is shown again as stored now.")
                                           .arg(title)})
            << c.what;
        GetISOComplianceMatrix(grid, 1);
        // Fatal, because the next line reads row 0. The title is the same in all three cases,
        // since the first one changed it.
        ASSERT_EQ(grid.count(), 1) << c.what;
        EXPECT_EQ(grid.cell(0, QStringLiteral("RequirementTitle")), QStringLiteral("Guarding and fencing")) << c.what;
    }
    // The same delete with a fresh reading goes through, so it was the outdated reading that
    // blocked it before.
    EXPECT_TRUE(DeleteISORequirement(1, ReadISORequirementRows().value(1)));
    EXPECT_TRUE(storedRequirements().isEmpty());
    EXPECT_TRUE(storedLinks().isEmpty());
}

// Adding a link that exists and removing one that does not both succeed without a box, so a caller
// need not check first.
TEST_P(MatrixTest, LinksAreAddedOnceAndRemovedByAdministratorsOnly)
{
    addRequirement(1, QStringLiteral("First"));
    EXPECT_TRUE(UpdateISOComplianceDocument(1, 10, QStringLiteral("ADD")));
    EXPECT_TRUE(UpdateISOComplianceDocument(1, 10, QStringLiteral("ADD")));
    EXPECT_TRUE(UpdateISOComplianceDocument(1, -40, QStringLiteral("ADD")));
    EXPECT_TRUE(UpdateISOComplianceDocument(1, 11, QStringLiteral("REMOVE")));
    // The busy flag must be down again after each call, whether it succeeded or, as further below,
    // was refused.
    EXPECT_FALSE(gISOLinksBusy);
    EXPECT_EQ(storedLinks(), (QStringList{QStringLiteral("1|-40"), QStringLiteral("1|10")}));
    // Any action other than "ADD" removes.
    EXPECT_TRUE(UpdateISOComplianceDocument(1, -40, QStringLiteral("add")));
    EXPECT_EQ(storedLinks(), QStringList{QStringLiteral("1|10")});

    logInAs(kLevelUser);
    // The link exists, so the refusal comes from the level and the row must stay.
    EXPECT_FALSE(UpdateISOComplianceDocument(1, 10, QStringLiteral("REMOVE")));
    EXPECT_FALSE(gISOLinksBusy);
    EXPECT_EQ(storedLinks(), QStringList{QStringLiteral("1|10")});
    EXPECT_EQ(boxes().size(), 1);
}

// Requirement 2 links to 10 and 13. Document 10 must still be listed once, and 13 must appear
// unticked for requirement 1.
TEST_P(MatrixTest, TheLinkListShowsLinkedDocumentsOrAllOfThemTickedWhereLinked)
{
    addType(2, QStringLiteral("Procedure"));
    // The percent sign and quotes here, and the underscore in the next code, are there for the
    // filter cases below.
    addDocument(10, 2, QStringLiteral("QA-010"), QStringLiteral("Records 100% 'kept'"));
    addDocument(11, 1, QStringLiteral("QA_011"), QStringLiteral("Standard"));
    addDocument(12, 2, QString(), QStringLiteral("Untitled code"));
    addDocument(13, 2, QStringLiteral("QA-013"), QStringLiteral("Linked elsewhere"));
    addRequirement(1, QStringLiteral("First"));
    addRequirement(2, QStringLiteral("Second"));
    link(1, 10);
    link(1, 11);
    link(2, 13);
    link(2, 10);

    // Turns each item into "id|text|ticked" so that whole lists can be compared in order.
    const auto items = [](int requirement, bool all, const QString& filter) {
        QStringList out;
        for (const ComplianceDocumentItem& item : GetISOComplianceDocuments(requirement, all, filter))
            out << QStringLiteral("%1|%2|%3").arg(item.catalogueID).arg(item.text).arg(item.linked ? 1 : 0);
        return out;
    };
    // By type (ISO Standard before Procedure), then code.
    EXPECT_EQ(items(1, false, QString()),
              (QStringList{QStringLiteral("11|QA_011 - Standard|1"), QStringLiteral("10|QA-010 - Records 100% 'kept'|1")}));
    // Within a type a document without a code comes first, so 12 precedes 10, and its text is the
    // title alone without a dash.
    EXPECT_EQ(items(1, true, QString()),
              (QStringList{QStringLiteral("11|QA_011 - Standard|1"), QStringLiteral("12|Untitled code|0"),
                           QStringLiteral("10|QA-010 - Records 100% 'kept'|1"),
                           QStringLiteral("13|QA-013 - Linked elsewhere|0")}));
    // Typed text matches literally, in code or title, in any case.
    const struct
    {
        const char* filter;
        QStringList ids;
    } cases[] = {{"100%", {QStringLiteral("10")}},
                 {"'KEPT'", {QStringLiteral("10")}},
                 {"A_0", {QStringLiteral("11")}},
                 {"%", {QStringLiteral("10")}},
                 {"code", {QStringLiteral("12")}},
                 {"[", {}}};
    for (const auto& c : cases) {
        QStringList ids;
        for (const QString& item : items(1, true, QString::fromUtf8(c.filter)))
            ids << item.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(ids, c.ids) << c.filter;
    }
    EXPECT_FALSE(gISOLinksBusy);
    EXPECT_TRUE(boxes().isEmpty());

    // A text that cannot be looked for is said in words, never the engine's.
    const struct
    {
        const char* what;
        QString filter;
        const char* told;
    } refused[] = {
        {"a NUL", QStringLiteral("QA") + QChar::Null + QStringLiteral("') OR 1=1 --"),
         "A text to look for cannot hold a NUL character."},
        {"a hundred thousand characters", QString(100000, QLatin1Char('x')),
         "A text to look for may have at most 255 characters; the one given has 100000."},
    };
    for (const auto& c : refused) {
        // Names the case in any failure reported from this round of the loop.
        SCOPED_TRACE(c.what);
        prompt().clear();
        EXPECT_EQ(items(1, true, c.filter), QStringList());
        // Fatal, because first() on an empty list is not allowed.
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Get ISO Compliance Documents|")));
        EXPECT_TRUE(boxes().first().contains(QLatin1String(c.told))) << boxes().first().toStdString();
        // A refused filter leaves the function early, and the flag must be cleared on that way out
        // too.
        EXPECT_FALSE(gISOLinksBusy);
    }
}

ZAV_INSTANTIATE_DB_TEST(MatrixTest);
