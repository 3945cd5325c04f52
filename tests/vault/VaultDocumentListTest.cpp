/*
 * Checks which vault documents are listed, in what order, and how they reach a pick list. Some
 * tests fill a DataCombo through RetrieveVaultDocumentList and read its rows. Others build the
 * statement with VaultDocumentListSql, run it on the vault connection and compare ids or version
 * numbers, which shows the filters without the pick list's own rules. A second fixture at the end
 * opens the improvement request dialog to see that the linked categories arrive in its combo.
 * Problems are reported through the fixture's boxes(), as in the grid's tests.
 */
#include "VaultFixture.h"

#include "core/Globals.h"
#include "improvements/ImprovementsRegister.h"
#include "improvements/frmZAVDetailsSIR.h"

#include "platform/db/Slots.h"
#include "platform/ui/DataCombo.h"
#include "platform/sys/Clock.h"
#include "vault/VaultDocumentLists.h"
#include "vault/VaultDocumentQuery.h"

#include <QSet>
#include <gtest/gtest.h>

using vaulttest::VaultVersion;
using zav::VaultDocumentCriteria;

namespace {

// Compares without regard to letter case, so the spelling in which an engine returns a column name
// does not matter. Gives -1 when the result has no such column.
qsizetype vaultColumnOf(const zav::db::RowSet& rows, const QString& name)
{
    for (qsizetype i = 0; i < rows.names.size(); ++i) {
        if (rows.names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

class VaultDocumentListTest : public vaulttest::VaultTest
{
protected:
    void SetUp() override
    {
        VaultTest::SetUp();
        // The base SetUp can skip or fail the test without ending this function, hence the
        // question before the combo is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        combo_ = std::make_unique<zav::ui::DataCombo>(QStringLiteral("sscboZAVDocument"));
        // Rows are given as tab-separated texts in this column order. The name passed last is the
        // column whose text the combo shows for the current row, so text() gives the certificate.
        combo_->setColumns({zav::ui::GridColumn{QStringLiteral("QADocID"), QString(), 0, true},
                            zav::ui::GridColumn{QStringLiteral("QADocNo"), QString(), 80, false},
                            zav::ui::GridColumn{QStringLiteral("QADocTitle"), QString(), 200, false},
                            zav::ui::GridColumn{QStringLiteral("QADocCertificate"), QString(), 0, true}},
                           QStringLiteral("QADocCertificate"));
    }

    // Two categories with documents; a third category without repository.
    void addLibrary()
    {
        addCategory(10, QStringLiteral("Procedures"));
        addCategory(20, QStringLiteral("Forms"));
        // Repository 99 has no row. Document 4 in this category is complete otherwise, so its
        // absence from a list can only come from that.
        addCategory(30, QStringLiteral("Lost"), 99);
        addDocument(1, 10, QStringLiteral(" QP-01 "), QStringLiteral("Control of records"));
        addDocument(2, 10, QStringLiteral("   "), QStringLiteral("Audit plan"));
        addDocument(3, 20, QStringLiteral("F-7"), QStringLiteral("Incident form"));
        addDocument(4, 30, QStringLiteral("X-1"), QStringLiteral("No repository"));
        // Category 40 is never added, which leaves document 5 without a category row.
        addDocument(5, 40, QStringLiteral("X-2"), QStringLiteral("No category row"));
        addDocument(6, 10, QStringLiteral("QP-02"), QStringLiteral("Draft only"));
        for (int id = 1; id <= 6; ++id) {
            addVariant(id, 1);
            addVersion({.catalogueID = id});
        }
        // A second version of document 1 that also qualifies: the pick list must still hold the
        // document once.
        addVersion({.catalogueID = 1, .major = 2, .workStatus = 6, .created = QDateTime(QDate(2024, 5, 1), QTime())});
        addVariant(3, 2);
        // The deleted version belongs to a higher variant than the valid one. Document 3 has to
        // stay listed through variant 1.
        addVersion({.catalogueID = 3, .variant = 2, .workStatus = 4, .deleted = 1});
        // Status 0 makes the only version of document 6 a draft. The rows must exist first, so the
        // update comes after the loop.
        conn().exec(QStringLiteral("UPDATE UtblDVX_Versions SET WorkStatus = 0 WHERE fCatalogueID = 6"));
    }

    // Catalogue ids of the rows the list query gives, in order.
    QList<int> queryIDs(const VaultDocumentCriteria& criteria)
    {
        zav::db::Connection& vault = zav::db::slot(zav::db::kVaultSlot);
        QVariantList params;
        // The builder fills params with the values for the statement's placeholders, so the two
        // belong together and are passed on as a pair.
        const QString sql = zav::VaultDocumentListSql(criteria, vault.dialect(), params);
        QList<int> ids;
        // An empty statement means there is nothing to ask the database, and the list of ids is
        // then empty too.
        if (sql.isEmpty())
            return ids;
        const zav::db::RowSet rows = vault.select(sql, params);
        const qsizetype column = vaultColumnOf(rows, QStringLiteral("CatalogueID"));
        // The cells lie in one flat list, row after row. With 10 columns, column 3 of row 2 is
        // cell 2 * 10 + 3 = 23.
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            ids << rows.cells[size_t(r * rows.names.size() + column)].toInt();
        return ids;
    }

    // Criteria that admit the eight statuses 0 to 7 and creation dates from 1930 to the start of
    // 2030. The archive box keeps the type's own default unless a test sets it.
    static VaultDocumentCriteria allOf(const QString& categories)
    {
        VaultDocumentCriteria c;
        c.categories = categories;
        c.createdFrom = QDateTime(QDate(1930, 1, 1), QTime());
        c.createdTo = QDateTime(QDate(2030, 1, 1), QTime());
        c.workStatusSet = QStringLiteral("01234567");
        return c;
    }

    // Joins the four cells of a row with bars, so the blank row reads "0|||" and a missing code
    // shows as two bars in a row.
    QStringList comboRows() const
    {
        QStringList out;
        for (int r = 0; r < combo_->rowCount(); ++r)
            out << QStringList{combo_->cellText(r, QStringLiteral("QADocID")),
                               combo_->cellText(r, QStringLiteral("QADocNo")),
                               combo_->cellText(r, QStringLiteral("QADocTitle")),
                               combo_->cellText(r, QStringLiteral("QADocCertificate"))}
                       .join(QLatin1Char('|'));
        return out;
    }

    std::unique_ptr<zav::ui::DataCombo> combo_;
};

TEST_P(VaultDocumentListTest, PickListHoldsEachDocumentOnceWithTheChosenOneCurrent)
{
    addLibrary();
    zav::VaultDocumentListQuery query;
    // Categories 30 and 40 are asked for by name, so documents 4 and 5 drop out for their missing
    // rows and not because their category was not chosen.
    query.categories = QStringLiteral("10;20;30;40");
    query.createdTo = QDate(2025, 1, 1);
    query.documentID = 1;
    zav::RetrieveVaultDocumentList(*combo_, query);

    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // By category name, then title: Forms before Procedures; the draft-only
    // document, the one without repository or category row and the deleted
    // version are left out.
    EXPECT_EQ(comboRows(), (QStringList{QStringLiteral("0|||"), QStringLiteral("3|F-7|Incident form|F-7 Incident form"),
                                        QStringLiteral("2||Audit plan|Audit plan"),
                                        QStringLiteral("1|QP-01|Control of records|QP-01 Control of records")}));
    // The blank row counts as row 0, which puts document 1, the third one listed, into row 3.
    EXPECT_EQ(combo_->currentRow(), 3);
    EXPECT_EQ(combo_->text(), QStringLiteral("QP-01 Control of records"));

    query.documentID = 77;  // not listed: the blank row stays current
    zav::RetrieveVaultDocumentList(*combo_, query);
    EXPECT_EQ(combo_->rowCount(), 4);
    EXPECT_EQ(combo_->currentRow(), 0);
    EXPECT_EQ(combo_->text(), QString());
}

TEST_P(VaultDocumentListTest, NothingListedGivesNoBlankRowAndNoBox)
{
    addLibrary();
    // An old row that is also current shows that both the rows and the shown text are cleared.
    combo_->setRows({QStringLiteral("9\tOLD\tOld\tOLD Old")});
    combo_->setCurrentRow(0);
    zav::VaultDocumentListQuery query;  // no category
    zav::RetrieveVaultDocumentList(*combo_, query);
    // The query does not switch the blank row off, yet none is added when there is no document to
    // go with it.
    EXPECT_EQ(combo_->rowCount(), 0);
    EXPECT_EQ(combo_->text(), QString());

    query.categories = QStringLiteral("20");
    query.createdTo = QDate(2020, 1, 1);  // before every version
    zav::RetrieveVaultDocumentList(*combo_, query);
    EXPECT_EQ(combo_->rowCount(), 0);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(VaultDocumentListTest, ClosedVaultShowsTheListsBoxAndLeavesItEmpty)
{
    addLibrary();
    // Closed only after seeding, because the fixture writes the library through the database
    // first.
    zav::db::slot(zav::db::kVaultSlot).close();
    zav::VaultDocumentListQuery query;
    query.categories = QStringLiteral("10");
    zav::RetrieveVaultDocumentList(*combo_, query);
    EXPECT_EQ(combo_->rowCount(), 0);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(
        QStringLiteral("DVX - Retrieve Document List|The document vault cannot be read: there is no connection to it.")))
        << boxes().first().toStdString();
}

// With no end date set, the list runs up to the present moment and not to the end of the day. At
// 15:00 the version from 9:00 is listed and the one from 18:00 is not yet.
TEST_P(VaultDocumentListTest, VersionsCreatedTodayAreListedUpToNow)
{
    // The fixed clock has to exist before the fill and stays in scope until the test ends; with
    // the real time both versions would be in the past.
    zav::sys::FixedClock clock(QDateTime(QDate(2025, 6, 2), QTime(15, 0)));
    addCategory(10, QStringLiteral("Procedures"));
    addDocument(1, 10, QStringLiteral("A"), QStringLiteral("Morning"));
    addDocument(2, 10, QStringLiteral("B"), QStringLiteral("Evening"));
    addVariant(1, 1);
    addVariant(2, 1);
    addVersion({.catalogueID = 1, .created = QDateTime(QDate(2025, 6, 2), QTime(9, 0))});
    addVersion({.catalogueID = 2, .created = QDateTime(QDate(2025, 6, 2), QTime(18, 0))});
    zav::VaultDocumentListQuery query;
    query.categories = QStringLiteral("10");
    query.addBlank = false;
    zav::RetrieveVaultDocumentList(*combo_, query);
    EXPECT_EQ(comboRows(), QStringList{QStringLiteral("1|A|Morning|A Morning")});
}

TEST_P(VaultDocumentListTest, WorkStatusSetsAndArchiveBoxes)
{
    addCategory(10, QStringLiteral("Procedures"));
    // Status n belongs to document n + 1, so the set "46" must give the ids 5 and 7.
    for (int status = 0; status <= 7; ++status) {
        addDocument(status + 1, 10, QStringLiteral("S%1").arg(status), QStringLiteral("Status %1").arg(status));
        addVariant(status + 1, 1);
        addVersion({.catalogueID = status + 1, .workStatus = status});
    }
    // The title starts with Z so that this document sorts after the "Status" titles, and the
    // expected ids can be written in rising order.
    addDocument(20, 10, QStringLiteral("Z"), QStringLiteral("Zarchived"));
    addVariant(20, 1);
    addVersion({.catalogueID = 20, .workStatus = 4, .archived = 1, .archiveBox = 5});

    struct Case
    {
        // Each digit admits one status. An empty set, or one like "x9" that names no existing
        // status, does not filter and lists all eight.
        const char* set;
        // With 0 only unarchived versions are listed, with a box number only those in that box,
        // and with -1 both kinds. Box 6 is empty, so it gives nothing even though status 4 fits.
        int archiveBox;
        QList<int> ids;
    };
    const Case cases[] = {
        {"46", 0, {5, 7}},
        {"0123456", 0, {1, 2, 3, 4, 5, 6, 7}},
        {"", 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"x9", 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"46", 5, {20}},
        {"46", 6, {}},
        {"46", -1, {5, 7, 20}},
    };
    for (const Case& c : cases) {
        VaultDocumentCriteria criteria = allOf(QStringLiteral("10"));
        criteria.workStatusSet = QString::fromLatin1(c.set);
        criteria.archiveBox = c.archiveBox;
        EXPECT_EQ(queryIDs(criteria), c.ids) << c.set << " box " << c.archiveBox;
    }
}

TEST_P(VaultDocumentListTest, TypedTextsMatchLiterallyInAnyLetterCase)
{
    addCategory(10, QStringLiteral("Procedures"));
    // Two of these are counterparts for wildcards: "axb" would also match "a_b" if the underscore
    // stood for any character, and "100 safe" would also match "0%" if the percent sign did.
    const QStringList owners = {QStringLiteral("O'Brien"),     QStringLiteral("100% safe"), QStringLiteral("a_b"),
                                QStringLiteral("axb"),         QStringLiteral("[QA] team"), QStringLiteral("C:\\docs"),
                                QStringLiteral("Mixed Case"), QStringLiteral("100 safe")};
    for (int i = 0; i < owners.size(); ++i) {
        // The same text goes into the document's owner, the variant's author and the version's
        // transmittal, so one table of cases serves three criteria.
        addDocument(i + 1, 10, QStringLiteral("C%1").arg(i), QStringLiteral("T%1").arg(i), owners[i]);
        addVariant(i + 1, 1, owners[i], i == 3 ? QVariant() : QVariant(QStringLiteral("Perth Office")));
        addVersion({.catalogueID = i + 1, .transmittal = owners[i]});
    }
    struct Case
    {
        QString typed;
        QList<int> ids;
    };
    const Case cases[] = {
        {QStringLiteral("o'b"), {1}},          {QStringLiteral("0%"), {2}},         {QStringLiteral("a_b"), {3}},
        {QStringLiteral("[qa]"), {5}},         {QStringLiteral(":\\d"), {6}},       {QStringLiteral("MIXED case"), {7}},
        {QStringLiteral("nobody"), {}},
    };
    for (const Case& c : cases) {
        // Three separate criteria objects are used, since filters set on one object would combine
        // and hide which of them matched.
        VaultDocumentCriteria owner = allOf(QStringLiteral("10"));
        owner.ownerLike = c.typed;
        EXPECT_EQ(queryIDs(owner), c.ids) << "owner " << c.typed.toStdString();
        VaultDocumentCriteria author = allOf(QStringLiteral("10"));
        author.authorLike = c.typed;
        EXPECT_EQ(queryIDs(author), c.ids) << "author " << c.typed.toStdString();
        VaultDocumentCriteria transmittal = allOf(QStringLiteral("10"));
        transmittal.transmittalLike = c.typed;
        EXPECT_EQ(queryIDs(transmittal), c.ids) << "transmittal " << c.typed.toStdString();
    }
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(VaultDocumentListTest, OfficeWordsListAnyWordOrNoOffice)
{
    addCategory(10, QStringLiteral("Procedures"));
    // Two offices fit one typed word each, one fits none, and the last two are a null and an empty
    // text, which must be treated alike.
    const QVariant offices[] = {QStringLiteral("Perth"), QStringLiteral("Darwin North"), QStringLiteral("Sydney"),
                                QVariant(), QStringLiteral("")};
    for (int i = 0; i < 5; ++i) {
        addDocument(i + 1, 10, QStringLiteral("C%1").arg(i), QStringLiteral("T%1").arg(i));
        addVariant(i + 1, 1, QStringLiteral("Ann"), offices[i]);
        addVersion({.catalogueID = i + 1});
    }
    VaultDocumentCriteria criteria = allOf(QStringLiteral("10"));
    // The extra blanks must not produce empty words, as an empty word would match any office and
    // bring in Sydney.
    criteria.officeWords = QStringLiteral("  perth    north ");
    // "perth" finds document 1 and "north" finds "Darwin North"; documents 4 and 5 are listed
    // because they have no office.
    EXPECT_EQ(queryIDs(criteria), (QList<int>{1, 2, 4, 5}));
}

TEST_P(VaultDocumentListTest, DateRangeIncludesBothEndsAndDefaultOrderPutsNewestFirst)
{
    addCategory(10, QStringLiteral("Procedures"));
    addDocument(1, 10, QStringLiteral("A"), QStringLiteral("Alpha"));
    addVariant(1, 1);
    addVariant(1, 2);
    const QDateTime from(QDate(2024, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2024, 12, 31), QTime(23, 59, 59));
    // Two versions lie exactly on the ends of the range and must be listed. The one a second
    // before the start must not.
    addVersion({.catalogueID = 1, .variant = 1, .major = 1, .created = from});
    addVersion({.catalogueID = 1, .variant = 1, .major = 2, .created = to});
    addVersion({.catalogueID = 1, .variant = 2, .major = 1, .created = from.addSecs(-1)});
    addVersion({.catalogueID = 1, .variant = 2, .major = 3, .created = QDateTime(QDate(2024, 6, 1), QTime(8, 0))});

    VaultDocumentCriteria criteria = allOf(QStringLiteral("10"));
    criteria.createdFrom = from;
    criteria.createdTo = to;
    zav::db::Connection& vault = zav::db::slot(zav::db::kVaultSlot);
    QVariantList params;
    const QString sql = zav::VaultDocumentListSql(criteria, vault.dialect(), params);
    const zav::db::RowSet rows = vault.select(sql, params);
    const qsizetype level = vaultColumnOf(rows, QStringLiteral("VariantLevel"));
    const qsizetype major = vaultColumnOf(rows, QStringLiteral("MajorVerState"));
    QStringList got;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        got << QStringLiteral("%1.%2").arg(rows.cells[size_t(r * rows.names.size() + level)].toInt())
                   .arg(rows.cells[size_t(r * rows.names.size() + major)].toInt());
    // The order goes by variant first and then by version, both falling. So 2.3 from June leads,
    // although 1.2 from the last day of December was created later.
    EXPECT_EQ(got, (QStringList{QStringLiteral("2.3"), QStringLiteral("1.2"), QStringLiteral("1.1")}));
}

ZAV_INSTANTIATE_DB_TEST(VaultDocumentListTest);

}  // namespace

namespace {

class VaultPickListCallersTest : public vaulttest::VaultTest
{
protected:
    void TearDown() override
    {
        // The switch is global to the program, so it is reset here for the tests that follow.
        // TearDown also runs after a failed ASSERT, which a reset at the end of the test body
        // would not survive.
        zav::gUseNRVDocInfo = false;
        VaultTest::TearDown();
    }
};

TEST_P(VaultPickListCallersTest, TheLinkedCategoriesFillThePickListsOfTheImprovementRequests)
{
    addCategory(10, QStringLiteral("Procedures"));
    addCategory(20, QStringLiteral("Forms"));
    addDocument(1, 10, QStringLiteral("QP-01"), QStringLiteral("Control of records"));
    addDocument(2, 20, QStringLiteral("F-7"), QStringLiteral("Incident form"));
    for (int id : {1, 2}) {
        addVariant(id, 1);
        addVersion({.catalogueID = id});
    }
    // Only category 10 is linked. The document in category 20 is otherwise equally complete and
    // serves to show that the list is limited.
    insert(QStringLiteral("tblZAV_DocInfoNRVSourced"), {{"fNRVCategoryID", 10}, {"ShowApprovedOnly", 0}, {"OpenAsPDF", -1}});
    EXPECT_EQ(zav::LinkedVaultCategories(), QStringLiteral("10"));

    // Set before the dialog is built, so that it already holds when the dialog fills its pick
    // lists.
    zav::gUseNRVDocInfo = true;
    zav::gCurrentSIRID = 0;
    zav::frmZAVDetailsSIR dialog;
    dialog.show();
    auto* documents = dialog.findChild<zav::ui::DataCombo*>(QStringLiteral("sscboZAVDocument"));
    // findChild gives a null pointer when there is no combo with that name, and the next lines use
    // the pointer, so this check must end the test.
    ASSERT_NE(documents, nullptr);
    ASSERT_EQ(documents->rowCount(), 2) << "the blank row and the linked category's document";
    EXPECT_EQ(documents->cellText(1, QStringLiteral("QADocCertificate")), QStringLiteral("QP-01 Control of records"));
    // The blank row is current at first, so opening the dialog does not choose a document by
    // itself.
    EXPECT_EQ(documents->currentRow(), 0);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// The second suite has parameters of its own to receive; the line for VaultDocumentListTest does
// not cover it.
ZAV_INSTANTIATE_DB_TEST(VaultPickListCallersTest);

}  // namespace
