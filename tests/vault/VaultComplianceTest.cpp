// The vault's documents in force for the compliance matrix: the one document
// a matrix row shows, the controlling documents of a requirement and the
// variants of one of them.
#include "VaultFixture.h"

#include "platform/ui/GridModel.h"
#include "vault/VaultCompliance.h"

#include <gtest/gtest.h>

using vaulttest::VaultVersion;

namespace {

// Makes columns that carry only a name. Their order here is the order of the cells in rowText,
// which the expected rows below depend on.
QList<zav::ui::GridColumn> namedColumns(const QStringList& names)
{
    QList<zav::ui::GridColumn> columns;
    for (const QString& name : names) {
        zav::ui::GridColumn column;
        column.name = name;
        columns << column;
    }
    return columns;
}

}  // namespace

class VaultComplianceTest : public vaulttest::VaultTest
{
protected:
    // Documents 12 (in force, variant 2 only in review), 15 (in force, no
    // code), 16 (superseded and a deleted approval), 17 (another category).
    void addLinkedDocuments()
    {
        // Two categories, so that a result shows whether the right one was read: 12, 15 and 16
        // belong to 20, only 17 to 10.
        addCategory(10, QStringLiteral("Procedures"));
        addCategory(20, QStringLiteral("Forms"));
        addDocument(12, 20, QStringLiteral("QP-12"), QStringLiteral("Records"));
        addDocument(15, 20, QVariant(), QStringLiteral("Untitled"));
        addDocument(16, 20, QStringLiteral("QP-16"), QStringLiteral("Old"));
        addDocument(17, 10, QStringLiteral("QP-17"), QStringLiteral("Purchasing"));
        for (int id : {12, 15, 16, 17})
            addVariant(id, 1);
        addVariant(12, 2);
        // Document 12 has its version in force on variant 1, while variant 2 has one that is not.
        // The tests still expect variant 2 to be reported, the highest one the document has.
        addVersion({.catalogueID = 12, .workStatus = 6});
        addVersion({.catalogueID = 12, .variant = 2, .major = 2, .workStatus = 1});
        addVersion({.catalogueID = 15});
        addVersion({.catalogueID = 16, .workStatus = 5});
        // A newer approval that is marked deleted must not bring document 16 back into force.
        addVersion({.catalogueID = 16, .major = 2, .deleted = 1});
        addVersion({.catalogueID = 17});
        // A requirement's links hold vault documents as negated numbers: -12 links document 12.
        // The positive 99 is no vault link and must not appear in the list.
        for (int id : {-12, -15, -16, -17, 99})
            insert(QStringLiteral("tblZAV_ISOResponse"), {{"fISORequirementID", 1}, {"fDocInfoID", id}});
    }
};

TEST_P(VaultComplianceTest, ADocumentInForceIsNamedAtItsHighestVariant)
{
    addLinkedDocuments();
    // Expected is id|code|title|variant|category. A document not in force, like 16, gets its id
    // set to 0 while code and title stay. -12 comes back unchanged: this call takes the plain
    // catalogue number, not the negated form used in the links.
    const struct
    {
        int id;
        QString expected;
    } cases[] = {{12, QStringLiteral("12|QP-12|Records|2|20")},
                 {15, QStringLiteral("15||Untitled|1|20")},
                 {16, QStringLiteral("0|kept|kept|0|0")},
                 {0, QStringLiteral("0|kept|kept|0|0")},
                 {-12, QStringLiteral("-12|kept|kept|0|0")}};
    for (const auto& c : cases) {
        zav::VaultComplianceDocument doc;
        doc.id = c.id;
        // Filled in beforehand so that fields the call leaves alone can be told from fields it
        // sets to empty, such as the missing code of 15.
        doc.code = doc.title = QStringLiteral("kept");
        zav::GetVaultISOComplianceDocument(doc);
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5").arg(doc.id).arg(doc.code, doc.title).arg(doc.variantLevel).arg(doc.categoryID),
                  c.expected);
    }
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(VaultComplianceTest, TheResponseListsTheLinkedDocumentsInForceOnceEach)
{
    addLinkedDocuments();
    zav::ui::GridModel list;
    list.setColumns(namedColumns({QStringLiteral("CatalogueID"), QStringLiteral("DocCode"), QStringLiteral("DocTitle"),
                                  QStringLiteral("FileNameExt"), QStringLiteral("FileType"),
                                  QStringLiteral("FileRepository"), QStringLiteral("FolderNo"),
                                  QStringLiteral("ExternalPath"), QStringLiteral("VariantLevel"),
                                  QStringLiteral("CategoryID")}));
    const struct
    {
        int catalogueID;
        int variant;
        int current;
    } cases[] = {{0, 0, 0}, {12, 2, 2}, {12, 1, 2}, {15, 9, 1}, {16, 1, 0}};
    // The result is the row to stand on. Document 12 is row 2 for variant 1 as well as 2, since it
    // is listed once; 15 is found even with variant 9, which it does not have. No document, or the
    // unlisted 16, gives the first row. The list is filled anew by each call, otherwise five calls
    // would leave more than three rows.
    for (const auto& c : cases)
        EXPECT_EQ(zav::GetVaultISOComplianceResponse(list, 1, c.catalogueID, c.variant), c.current) << c.catalogueID;
    QStringList rows;
    for (int r = 0; r < list.count(); ++r)
        rows << list.rowText(r);
    // Document 17 of category 10 comes first, then the two of category 20, with the one without a
    // code ahead of QP-12.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("17\tQP-17\tPurchasing\t.docx\t1\tV:/vault\t0\t\t1\t10"),
                                 QStringLiteral("15\t\tUntitled\t.docx\t1\tV:/vault\t0\t\t1\t20"),
                                 QStringLiteral("12\tQP-12\tRecords\t.docx\t1\tV:/vault\t0\t\t2\t20")}));
    // A requirement without links leaves the list empty.
    EXPECT_EQ(zav::GetVaultISOComplianceResponse(list, 2, 0, 0), -1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(VaultComplianceTest, TheApprovedVariantsOfADocumentComeHighestFirst)
{
    addCategory(10, QStringLiteral("Procedures"));
    addDocument(12, 10, QStringLiteral("QP-12"), QStringLiteral("Records"));
    addVariant(12, 1, QStringLiteral("Ann"));
    addVariant(12, 2, QStringLiteral("Bob"));
    addVariant(12, 3, QStringLiteral("Cy"));
    // The trailing 0 is what keeps variant 4 out: it gets a version with the same defaults as
    // variant 1's first.
    addVariant(12, 4, QStringLiteral("Di"), QVariant(), 0);
    addVersion({.catalogueID = 12, .variant = 1});
    // A second version in force for variant 1; the variant must still be listed only once.
    addVersion({.catalogueID = 12, .variant = 1, .major = 2, .workStatus = 6});
    addVersion({.catalogueID = 12, .variant = 2, .workStatus = 6});
    // Variant 3 has only a version at work status 2, which does not count as approved, so it is
    // missing from the result.
    addVersion({.catalogueID = 12, .variant = 3, .workStatus = 2});
    addVersion({.catalogueID = 12, .variant = 4});
    zav::ui::GridModel list;
    list.setColumns(namedColumns({QStringLiteral("Level"), QStringLiteral("Note"), QStringLiteral("Author")}));
    zav::GetVaultDocumentVariants(list, 10, 12);
    QStringList levels;
    for (int r = 0; r < list.count(); ++r)
        levels << list.cell(r, QStringLiteral("Level")) + QLatin1Char(' ') + list.cell(r, QStringLiteral("Author"));
    // Of four variants two remain, and 2 comes before 1 although it was added later.
    EXPECT_EQ(levels, (QStringList{QStringLiteral("2 Bob"), QStringLiteral("1 Ann")}));
    EXPECT_TRUE(boxes().isEmpty());
}

ZAV_INSTANTIATE_DB_TEST(VaultComplianceTest);
