// The compliance matrix while documented information comes from the
// sibling vault: the links are negated vault ids and the vault names the
// documents in force.
#include "../vault/VaultFixture.h"

#include "compliance/ComplianceData.h"
#include "compliance/ComplianceGrid.h"
#include "core/Globals.h"
#include "compliance/frmZAVConfigISO.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentsModule.h"
#include "lists/DocumentAccess.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace zav;

// Sets up a vault with one category and two documents: 12, whose version belongs to variant 2 and
// counts as in force, and 16, whose work status 5 keeps it out of the matrix. The tests add
// requirements and links on top.
class VaultMatrixTest : public vaulttest::VaultTest
{
protected:
    void SetUp() override
    {
        VaultTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before anything is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        gUseNRVDocInfo = true;
        addCategory(10, QStringLiteral("Procedures"));
        addDocument(12, 10, QStringLiteral("QP-12"), QStringLiteral("Records"));
        addDocument(16, 10, QStringLiteral("QP-16"), QStringLiteral("Superseded"));
        for (int id : {12, 16})
            addVariant(id, 1);
        // Document 12 has two variants and its version is attached to the second, which is why the
        // matrix test expects variant level 2.
        addVariant(12, 2);
        addVersion({.catalogueID = 12, .variant = 2});
        addVersion({.catalogueID = 16, .workStatus = 5});
    }
    // Inserts a requirement, one clause for system 1 and a response row per link. The sign of a
    // link tells its source: -12 is vault document 12, while 12 is a document of the own register.
    // The clause number is made from the id, so requirement 3 gets 8.3.
    void addRequirement(int id, const QString& title, const QList<int>& links)
    {
        insert(QStringLiteral("tblZAV_ISORequirements"),
               {{"ISORequirementID", id}, {"RequirementTitle", title}, {"HowImplemented", QString()}, {"SortIndex", 0},
                {"Active", 1}});
        insert(QStringLiteral("tblZAV_ISOClauses"),
               {{"fRequirementID", id}, {"fZAVSystemID", 1}, {"fOfficeLocationID", 0}, {"ISOClauseNos", QStringLiteral("8.%1").arg(id)}});
        for (int link : links)
            insert(QStringLiteral("tblZAV_ISOResponse"), {{"fISORequirementID", id}, {"fDocInfoID", link}});
    }
};

// Four requirements cover the cases: a vault link in force beside an own-register link, a vault
// link not in force, no link, and an own-register link alone.
TEST_P(VaultMatrixTest, EveryRequirementIsListedWithItsVaultDocumentWhileInForce)
{
    addRequirement(1, QStringLiteral("Records"), {-12, 3});
    addRequirement(2, QStringLiteral("Purchasing"), {-16});
    addRequirement(3, QStringLiteral("Awareness"), {});
    // An own-register link is not a vault document.
    addRequirement(4, QStringLiteral("Own only"), {12});
    ui::GridModel grid;
    grid.setColumns(ComplianceMatrixColumns());
    // The result is not the row count, which is four. It agrees with the three rows that have no
    // vault document.
    EXPECT_EQ(GetISOComplianceMatrix(grid, 1), 3);
    QStringList rows;
    for (int r = 0; r < grid.count(); ++r) {
        QStringList cells;
        for (const char* c : {"RequirementID", "CatalogueID", "Number", "VariantLevel", "ISO9001Clauses", "Title", "CategoryID"})
            cells << grid.cell(r, QLatin1String(c));
        rows << cells.join(QLatin1Char('|'));
    }
    // All sort indexes are 0, and the expected order 3, 4, 2, 1 is that of the titles: Awareness,
    // Own only, Purchasing, Records. Requirement 2 keeps its row although document 16 is not in
    // force, with catalogue id 0 and empty cells. Requirement 1 has one row, as its link 3 adds
    // none.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("3|0|||8.3||0"), QStringLiteral("4|0|||8.4||0"),
                                 QStringLiteral("2|0|||8.2||0"), QStringLiteral("1|12|QP-12|2|8.1|Records|10")}));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}


// Opens the dialog on a linked requirement, widens the list, ticks an unlinked document and looks
// for the stored row, then opens it again with an empty category filter.
TEST_P(VaultMatrixTest, TheLinkDialogListsTheFilteredCategoriesAndStoresNegatedIds)
{
    addDocument(17, 10, QStringLiteral("QP-17"), QStringLiteral("Purchasing"));
    addVariant(17, 1);
    addVersion({.catalogueID = 17, .workStatus = 2});
    addRequirement(1, QStringLiteral("Records"), {-12});
    addUser(1, QStringLiteral("Ada Admin"), QString(), kLevelAdministrator);
    logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
    InstallDocumentsModule();
    // The filter is a global that the dialog reads. All three documents are in category 10, so
    // this value lets each of them be listed.
    gDocumentFilter.TypeIDs = QStringLiteral("10");
    {
        frmZAVConfigISO dialog(nullptr, 1, QStringLiteral("Records"));
        ui::DataGrid* grid = dialog.ssgrdDVXDocumentList();
        EXPECT_TRUE(dialog.lstComplianceDocs()->isHidden());
        EXPECT_FALSE(dialog.chkAllDocs()->isChecked());
        // Just QP-12 is listed, being both linked and in force. The click on show-all below brings
        // in 16 and 17 as well, whose work statuses are 5 and 2.
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->cell(0, QStringLiteral("Number")), QStringLiteral("QP-12"));
        EXPECT_TRUE(ui::GridModel::isCheckedText(grid->cell(0, QStringLiteral("Tag"))));
        EXPECT_EQ(grid->columnCount(), 50);
        EXPECT_FALSE(grid->isColumnHidden(QStringLiteral("CategoryName")));
        EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("CatalogueID")));
        dialog.chkAllDocs()->click();
        ASSERT_EQ(grid->rowCount(), 3);
        // The row is looked up by catalogue id, so the test does not depend on the order of the
        // list.
        const int row = grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("CatalogueID")), QStringLiteral("17"));
        ASSERT_GE(row, 0);
        // A tick in the Tag cell stores the negated id; other columns store nothing.
        grid->gridModel()->setData(grid->gridModel()->index(row, grid->columnIndex(QStringLiteral("Tag"))), Qt::Checked,
                                   Qt::CheckStateRole);
        // Lower-case typing finds QP-17, so the filter ignores case. The tick must still be there
        // after the list has been narrowed.
        QTest::keyClicks(dialog.txtFilterDocs(), QStringLiteral("qp-17"));
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_TRUE(ui::GridModel::isCheckedText(grid->cell(0, QStringLiteral("Tag"))));
    }
    QStringList links;
    for (const QVariant& v : {value(QStringLiteral("SELECT COUNT(*) FROM tblZAV_ISOResponse WHERE fDocInfoID = -17"))})
        links << v.toString();
    EXPECT_EQ(links, QStringList{QStringLiteral("1")});
    // No categories in the filter: nothing is listed, even with show-all.
    gDocumentFilter.TypeIDs.clear();
    // Requirement 2 has no link in this test, and the dialog then opens with show-all already
    // ticked, unlike the first one.
    frmZAVConfigISO empty(nullptr, 2, QStringLiteral("None"));
    EXPECT_TRUE(empty.chkAllDocs()->isChecked());
    EXPECT_EQ(empty.ssgrdDVXDocumentList()->rowCount(), 0);
    ClearDocumentAccess();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Value-parameterized tests run only once instantiated, so the TEST_P bodies above depend on this
// line.
ZAV_INSTANTIATE_DB_TEST(VaultMatrixTest);
