/*
 * Fills a document grid from a seeded vault database and compares the cells, the returned row, the
 * count label and the message boxes with expected values. A test seeds rows through the fixture,
 * builds arguments with argsFor, changes a few of them and calls fill, which hands the shared grid
 * to RetrieveVaultDocumentList. The result is read back as text through rowKeys, column or single
 * cells. Errors do not come back as exceptions here: they appear in boxes(), so many tests also
 * check that it is empty or holds exactly one entry. Row order matters in most expectations,
 * because rows are addressed by index.
 */
#include "VaultFixture.h"

#include "platform/db/Slots.h"
#include "platform/ui/GridModel.h"
#include "vault/VaultDocumentGrid.h"
#include "vault/VaultDocumentQuery.h"

#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

using vaulttest::VaultVersion;
using zav::VaultDocumentGridArgs;

namespace {

// One keyword condition in the criteria's text stands between character 12 and character 13.
// Parentheses and OR are written outside the pair, as the case with k1 and k2 shows.
const QChar kUnitStart(12);
const QChar kUnitEnd(13);

// For "k1" this gives character 12, then " LIKE k1", then character 13. The keyword goes in bare,
// without quotes or wildcards; the cases still expect it to match inside a longer text.
QString likeUnit(const QString& keyword)
{
    return kUnitStart + QStringLiteral(" LIKE ") + keyword + kUnitEnd;
}

class VaultDocumentGridTest : public vaulttest::VaultTest
{
protected:
    void SetUp() override
    {
        VaultTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, not this one, so it
        // has to be asked for before anything more is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        grid_ = std::make_unique<zav::ui::GridModel>();
        // The documents grid's own three columns follow the vault's.
        QList<zav::ui::GridColumn> columns;
        // The fill addresses columns by name, so the vault's own list is taken instead of a copy.
        // The first test reads the three added columns by index, 47 to 49, which holds as long as
        // the vault's list has 47 names.
        for (const QString& name : zav::VaultDocumentGridColumns() + QStringList{QStringLiteral("ZAVSystemID"),
                                                                                 QStringLiteral("ZAVSystemName"),
                                                                                 QStringLiteral("NextReview")})
            columns << zav::ui::GridColumn{name, name, 1440, false};
        grid_->setColumns(columns);
        label_ = std::make_unique<QLabel>();
    }

    // Documents 1 "QP-01 Control of records" (two variants, three
    // versions), 2 "Audit plan" (blank code), 3 "F-7 Incident form" in
    // another category.
    void addLibrary()
    {
        addCategory(10, QStringLiteral("Procedures"));
        addCategory(20, QStringLiteral("Forms"));
        // The blank after the code is deliberate: the expected number is "QP-01" and the
        // certificate has one blank between code and title.
        addDocument(1, 10, QStringLiteral("QP-01 "), QStringLiteral("Control of records"));
        // A code of blanks counts as no code. The number is then empty and the certificate is the
        // title alone, with no leading blank.
        addDocument(2, 10, QStringLiteral("   "), QStringLiteral("Audit plan"));
        addDocument(3, 20, QStringLiteral("F-7"), QStringLiteral("Incident form"));
        addVariant(1, 1);
        addVariant(1, 2, QStringLiteral("Bob"));
        addVariant(2, 1);
        addVariant(3, 1);
        // The three dates rise with variant and version, so the newest version of document 1 is
        // 2.00 of variant 2 and the oldest is 1.00 of variant 1. The sort tests depend on that.
        addVersion({.catalogueID = 1, .variant = 1, .major = 1, .created = QDateTime(QDate(2024, 1, 5), QTime(8, 0))});
        addVersion({.catalogueID = 1, .variant = 2, .major = 1, .created = QDateTime(QDate(2024, 2, 5), QTime(8, 0))});
        addVersion({.catalogueID = 1, .variant = 2, .major = 2, .created = QDateTime(QDate(2024, 3, 5), QTime(8, 0))});
        addVersion({.catalogueID = 2});
        addVersion({.catalogueID = 3});
    }

    // Gives criteria wide enough that the library's versions pass them, so a test narrows only
    // what it is about. Expansion, selection, tags and label stay as the argument type sets them.
    static VaultDocumentGridArgs argsFor(const QString& categories)
    {
        VaultDocumentGridArgs a;
        a.criteria.categories = categories;
        // An invalid QTime together with a valid date makes QDateTime use midnight, so the range
        // starts with the first moment of 1930.
        a.criteria.createdFrom = QDateTime(QDate(1930, 1, 1), QTime());
        a.criteria.createdTo = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
        // Each digit names one admitted work status. Status 7 is not among them, so a version with
        // it would be missing from these lists.
        a.criteria.workStatusSet = QStringLiteral("0123456");
        // With -1 archived and unarchived versions are both listed. The row text test needs this,
        // as its first version lies in box 5.
        a.criteria.archiveBox = -1;
        return a;
    }

    // Returns the zero-based row that the fill made current, or -1 when the grid ends up without
    // rows. A fill that breaks off after some rows still returns a row.
    int fill(const VaultDocumentGridArgs& a) { return zav::RetrieveVaultDocumentList(*grid_, a); }

    // "id:variant:version" of each row.
    QStringList rowKeys() const
    {
        // The version part is the displayed text, not the stored number, so a key reads "1:2:Rev
        // 2.00" and depends on the category's version format as well.
        QStringList out;
        for (int r = 0; r < grid_->count(); ++r)
            out << grid_->cell(r, QStringLiteral("CatalogueID")) + QLatin1Char(':')
                       + grid_->cell(r, QStringLiteral("VariantLevel")) + QLatin1Char(':')
                       + grid_->cell(r, QStringLiteral("VersionLevel"));
        return out;
    }

    QStringList column(const QString& name) const
    {
        QStringList out;
        for (int r = 0; r < grid_->count(); ++r)
            out << grid_->cell(r, name);
        return out;
    }

    // The arguments carry only a plain pointer to the label, while the fixture owns both objects.
    // They therefore outlive every argument set made in a test body.
    std::unique_ptr<zav::ui::GridModel> grid_;
    std::unique_ptr<QLabel> label_;
};

// Document 1 has three versions but gets a single row, showing version 2.00 of variant 2. The
// other two documents have one version each and pass through unchanged.
TEST_P(VaultDocumentGridTest, CollapsedListKeepsEachDocumentsNewestVersionOfItsHighestVariant)
{
    addLibrary();
    VaultDocumentGridArgs a = argsFor(QStringLiteral("10;20"));
    a.countLabel = label_.get();
    // The text to select is the composed certificate, with the code already trimmed, and not the
    // "QP-01 " that is stored.
    a.selectCertificate = QStringLiteral("QP-01 Control of records");
    const int row = fill(a);

    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // The order is by category name and then title: Forms comes before Procedures, and within
    // Procedures "Audit plan" before "Control of records".
    EXPECT_EQ(rowKeys(), (QStringList{QStringLiteral("3:1:Rev 1.00"), QStringLiteral("2:1:Rev 1.00"),
                                      QStringLiteral("1:2:Rev 2.00")}));
    EXPECT_EQ(row, 2);
    // Without tagged ids the tick follows the current row, so only row 2 has "True".
    EXPECT_EQ(column(QStringLiteral("Tag")),
              (QStringList{QStringLiteral("False"), QStringLiteral("False"), QStringLiteral("True")}));
    EXPECT_EQ(column(QStringLiteral("Certificate")),
              (QStringList{QStringLiteral("F-7 Incident form"), QStringLiteral("Audit plan"),
                           QStringLiteral("QP-01 Control of records")}));
    EXPECT_EQ(column(QStringLiteral("Number")), (QStringList{QStringLiteral("F-7"), QString(), QStringLiteral("QP-01")}));
    // The label counts from one while the returned row counts from zero: row 2 of three rows reads
    // "Document 3 of 3".
    EXPECT_EQ(label_->text(), QStringLiteral("Document 3 of 3"));
    // The grid's own three columns belong to another caller's data, and the vault fill has to
    // leave them empty.
    for (int c = 47; c < 50; ++c)
        EXPECT_EQ(grid_->cell(0, c), QString()) << c;

    // The catalogue name finds the document as well.
    a.selectCertificate = QStringLiteral("D000000002");
    // The arguments are used again with only the text changed. The catalogue name is a D and the
    // id padded to nine digits, so D000000002 is document 2, which stands in row 1.
    EXPECT_EQ(fill(a), 1);
    EXPECT_EQ(label_->text(), QStringLiteral("Document 2 of 3"));
}

// One document with two versions is seeded so that nearly every source column has a value in the
// first and many are empty in the second. This covers both the formatting of a value and the text
// shown for a missing one.
TEST_P(VaultDocumentGridTest, RowShowsTheVersionsOwnTexts)
{
    // The last three texts are the version prefix and the separators before the minor and micro
    // numbers. Version 2, minor 1, micro 4 is therefore shown as R2-1/4 and not in the "Rev 1.00"
    // form.
    addCategory(10, QStringLiteral("Procedures"), 1, QStringLiteral("R"), QStringLiteral("-"), QStringLiteral("/"));
    addDocument(1, 10, QStringLiteral("QP-01"), QStringLiteral("Control of records"));
    // The subject is written with 7400 characters, which is 100 more than the grid is expected to
    // keep.
    conn().exec(QStringLiteral("UPDATE UtblDVX_Documents SET CertificateID = 42, Template = 1, Subject = '")
                + QString(7400, QLatin1Char('s')) + QStringLiteral("' WHERE CatalogueID = 1"));
    // The row is inserted directly because it sets columns that the other tests never pass to
    // addVariant. Event 8 has no row of its own, so its id is shown while its title stays empty.
    insert(QStringLiteral("UtblDVX_Variants"),
           {{"fCatalogueID", 1}, {"fCategoryID", 10}, {"VariantLevel", 3}, {"Author", QStringLiteral("Ann")},
            {"VariantNote", QStringLiteral("vn")}, {"Priority", 3}, {"fThemeID", 7}, {"fEventID", 8},
            {"Complete", 50}, {"Budget", 1200.0}, {"Actual", 2.5}, {"Forecast", 0.0},
            {"OfficeLoc", QStringLiteral("Perth")}});
    insert(QStringLiteral("tblDVX_ThemesList"), {{"ThemeID", 7}, {"ThemeTitle", QStringLiteral("Safety")},
                                                 {"Closed", 0}, {"HOJGroupName", QStringLiteral("VISHOJ")}});
    insert(QStringLiteral("tblDVX_ArchiveBoxList"), {{"BoxID", 5}, {"BoxName", QStringLiteral("Shelf A")}});
    insert(QStringLiteral("tblDVX_ProvidersList"),
           {{"ProviderID", 1}, {"ProviderName", QStringLiteral("Word")}, {"ProviderExtension", QStringLiteral(".docx")}});
    // The link row carries the extension .url, which the second version has and the first has not.
    // Only the second row is expected to show the address.
    insert(QStringLiteral("tblDVX_ExternalLinks"),
           {{"fCatalogueID", 1}, {"FileVersionExt", QStringLiteral(".url")}, {"LinkedPath", QStringLiteral("http://x/y")}});
    // The approval date of 1 January 1930 is a real value and must be shown as such. It must not
    // be confused with a missing date, which the second version has and which gives an empty cell.
    addVersion({.catalogueID = 1, .variant = 3, .major = 2, .minor = 1, .workStatus = 6,
                .created = QDateTime(QDate(2024, 3, 1), QTime(14, 5, 6)), .archived = 1, .archiveBox = 5,
                .transmittal = QStringLiteral("T-9"), .extension = QStringLiteral(".docx"), .provider = 1, .micro = 4,
                .approved = QDateTime(QDate(1930, 1, 1), QTime(0, 0)), .note = QStringLiteral("first")});
    // The later creation date puts this version into row 1 under the ascending sort. Its negative
    // provider has no row in the providers list.
    addVersion({.catalogueID = 1, .variant = 3, .major = 3, .created = QDateTime(QDate(2024, 4, 1), QTime(9, 0)),
                .extension = QStringLiteral(".url"), .provider = -2});
    // The condition on MajorVerState limits the update to the first version, so the second keeps
    // no received date and no approver. The size 1500 is expected as "1.5 MB".
    conn().exec(QStringLiteral("UPDATE UtblDVX_Versions SET FileSize = 1500, WinFolderID = 3, ApprovedBy = 'Cy',"
                               " DateReceived = '2024-03-02 10:00:00' WHERE MajorVerState = 2"));

    VaultDocumentGridArgs a = argsFor(QStringLiteral("10"));
    a.expanded = 1;
    // The ascending date fixes which version is row 0 and which is row 1. The default order would
    // put version 3 first and swap the two tables below.
    a.criteria.sortName = QStringLiteral("Date Ascending");
    ASSERT_EQ(fill(a), 0);
    // Fatal on purpose: the checks that follow read rows 0 and 1 by index.
    ASSERT_EQ(grid_->count(), 2);
    const auto cell = [this](int row, const char* name) { return grid_->cell(row, QLatin1String(name)); };
    // Dates are expected with the day first and a twelve-hour clock: 14:05:06 on 1 March becomes
    // "01/03/2024 02:05:06 PM", and midnight becomes 12:00:00 AM. Codes turn into words, such as
    // priority 3 into "High", and the amount 1200.0 loses its decimals.
    const std::pair<const char*, QString> first[] = {
        {"CategoryID", QStringLiteral("10")},
        {"CategoryName", QStringLiteral("Procedures")},
        {"CatalogueName", QStringLiteral("D000000001")},
        {"CertificateID", QStringLiteral("42")},
        {"Title", QStringLiteral("Control of records")},
        {"VariantLevel", QStringLiteral("3")},
        {"VersionLevel", QStringLiteral("R2-1/4")},
        {"NVIndicator", QString()},
        {"Author", QStringLiteral("Ann")},
        {"Owner", QStringLiteral("Quality")},
        {"DateCreated", QStringLiteral("01/03/2024 02:05:06 PM")},
        {"DateApproved", QStringLiteral("01/01/1930 12:00:00 AM")},
        {"Priority", QStringLiteral("High")},
        {"WorkStatus", QStringLiteral("CERT FINAL")},
        {"VariantNote", QStringLiteral("vn")},
        {"VersionNote", QStringLiteral("first")},
        {"ThemeID", QStringLiteral("7")},
        {"ThemeTitle", QStringLiteral("Safety")},
        {"EventID", QStringLiteral("8")},
        {"EventTitle", QString()},
        {"ArchiveBoxID", QStringLiteral("5")},
        {"ArchiveRef", QStringLiteral("Box 5: Shelf A")},
        {"Complete", QStringLiteral("50")},
        {"Budget", QStringLiteral("1200")},
        {"FileNameExt", QStringLiteral(".docx")},
        {"Transmittal", QStringLiteral("T-9")},
        {"Received", QStringLiteral("02/03/2024 10:00:00 AM")},
        {"Template", QStringLiteral("1")},
        {"OfficeLoc", QStringLiteral("Perth")},
        {"FileType", QStringLiteral(".docx")},
        {"ApprovedBy", QStringLiteral("Cy")},
        {"FileSize", QStringLiteral("1.5 MB")},
        {"Linked", QStringLiteral("False")},
        {"FolderNo", QStringLiteral("3")},
        {"FileRepository", QStringLiteral("V:/vault\\")},
        {"ExternalPath", QString()},
    };
    // The column name is added to the message, since one loop covers the whole table and the line
    // alone would not tell which cell differs.
    for (const auto& [name, text] : first)
        EXPECT_EQ(cell(0, name), text) << name;
    // Only the length is compared: of the 7400 characters stored, 7300 arrive in the cell.
    EXPECT_EQ(cell(0, "Subject").size(), 7300);

    // The linked version: no repository, its address, a kind code for its
    // negative provider, no size for a web address, no approval date.
    const std::pair<const char*, QString> second[] = {
        {"VersionLevel", QStringLiteral("R3-0/0")}, {"Linked", QStringLiteral("True")},
        {"FileRepository", QString()},              {"ExternalPath", QStringLiteral("http://x/y")},
        {"FileType", QStringLiteral("URL")},        {"FileSize", QString()},
        {"DateApproved", QString()},                {"Received", QString()},
        {"ArchiveRef", QString()},                  {"ApprovedBy", QString()},
    };
    for (const auto& [name, text] : second)
        EXPECT_EQ(cell(1, name), text) << name;
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// When several rows fit the selection the last one wins. Document 1 fills rows 2 to 4: its
// certificate alone gives row 4, adding variant 2 leaves rows 2 and 3 and gives 3, and adding Rev
// 2.00 leaves row 2. When nothing fits, as with variant 9, row 0 becomes current.
TEST_P(VaultDocumentGridTest, ExpandedListFindsTheVariantAndVersionToKeep)
{
    addLibrary();
    struct Case
    {
        // An unset value means that this part is not asked for. That differs from a given text
        // which matches no document: the last case has such a text, and the valid id beside it is
        // then ignored.
        std::optional<QString> certificate;
        std::optional<int> variant;
        std::optional<QString> version;
        std::optional<int> id;
        int row;
    };
    // Expanded rows: 3, 2, then 1's versions 2:Rev 2.0, 2:Rev 1.0, 1:Rev 1.0.
    const Case cases[] = {
        {QStringLiteral("QP-01 Control of records"), std::nullopt, std::nullopt, std::nullopt, 4},
        {QStringLiteral("QP-01 Control of records"), 2, std::nullopt, std::nullopt, 3},
        {QStringLiteral("QP-01 Control of records"), 2, QStringLiteral("Rev 2.00"), std::nullopt, 2},
        {QStringLiteral("D000000001"), 1, QStringLiteral("Rev 1.00"), std::nullopt, 4},
        {QStringLiteral("QP-01 Control of records"), 9, std::nullopt, std::nullopt, 0},
        {std::nullopt, std::nullopt, std::nullopt, 2, 1},
        // A certificate given wins over the id.
        {QStringLiteral("nothing"), std::nullopt, std::nullopt, 2, 0},
    };
    for (const Case& c : cases) {
        // Fresh arguments for each case keep a variant or version of an earlier case from
        // narrowing the next one.
        VaultDocumentGridArgs a = argsFor(QStringLiteral("10;20"));
        a.expanded = 1;
        a.selectCertificate = c.certificate;
        a.selectVariant = c.variant;
        a.selectVersion = c.version;
        a.selectID = c.id;
        EXPECT_EQ(fill(a), c.row) << c.certificate.value_or(QString()).toStdString();
        // Selecting never filters: the same five rows are listed whichever row is looked for, even
        // when it is not found.
        EXPECT_EQ(grid_->count(), 5);
        EXPECT_EQ(grid_->cell(c.row, QStringLiteral("Tag")), QStringLiteral("True"));
    }
    // Inside document 1 the higher variant comes first and, within a variant, the higher version.
    // The last case's fill is still in the grid here.
    EXPECT_EQ(rowKeys(), (QStringList{QStringLiteral("3:1:Rev 1.00"), QStringLiteral("2:1:Rev 1.00"),
                                      QStringLiteral("1:2:Rev 2.00"), QStringLiteral("1:2:Rev 1.00"),
                                      QStringLiteral("1:1:Rev 1.00")}));
}

// Tagged ids have two uses. With showAll at 0 they limit the list to those documents, and with 1
// the full list is kept and they only decide the ticks.
TEST_P(VaultDocumentGridTest, TaggedDocumentsAloneOrTickedAmongAll)
{
    addLibrary();
    struct Case
    {
        std::optional<int> showAll;
        // The ids stand between semicolons, with one at both ends. A lone ";" is a given but empty
        // set and lists nothing, whereas an unset value switches tagging off.
        std::optional<QString> tagged;
        QStringList ids;
        QStringList tags;
    };
    const QString f = QStringLiteral("False"), t = QStringLiteral("True");
    const Case cases[] = {
        {0, QStringLiteral(";1;3;"), {QStringLiteral("3"), QStringLiteral("1")}, {t, t}},
        {1, QStringLiteral(";1;3;"), {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}, {t, f, t}},
        {0, QStringLiteral(";"), {}, {}},
        // Without tagged ids ShowAll changes nothing and the current row is ticked.
        {0, std::nullopt, {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}, {t, f, f}},
    };
    for (const Case& c : cases) {
        VaultDocumentGridArgs a = argsFor(QStringLiteral("10;20"));
        a.showAll = c.showAll;
        a.taggedIDs = c.tagged;
        a.countLabel = label_.get();
        // The returned row is not checked here, because ticks come from the tagged ids and not
        // from the current row in the first three cases.
        fill(a);
        EXPECT_EQ(column(QStringLiteral("CatalogueID")), c.ids) << c.tagged.value_or(QStringLiteral("none")).toStdString();
        EXPECT_EQ(column(QStringLiteral("Tag")), c.tags) << c.tagged.value_or(QStringLiteral("none")).toStdString();
    }
    // The label still shows the last case, in which three rows are listed and the first one is
    // current.
    EXPECT_EQ(label_->text(), QStringLiteral("Document 1 of 3"));
}

TEST_P(VaultDocumentGridTest, EverySortNameOrdersTheListAndUnknownNamesLeaveItUnordered)
{
    addLibrary();
    const QStringList names = {
        QStringLiteral("Category"),        QStringLiteral("Owner"),           QStringLiteral("Author"),
        QStringLiteral("Catalog"),         QStringLiteral("Code"),            QStringLiteral("Title"),
        QStringLiteral("Priority"),        QStringLiteral("WorkStatus"),      QStringLiteral("Themes"),
        QStringLiteral("Events"),          QStringLiteral("Archive"),         QStringLiteral("Transmittal"),
        QStringLiteral("Office Location"), QStringLiteral("File Type"),       QStringLiteral("File Size"),
        QStringLiteral("Received"),        QStringLiteral("Approved By")};
    // The order clause is built for a particular engine, so the dialect is taken from the vault
    // connection this run uses.
    const zav::db::SqlDialect& d = zav::db::slot(zav::db::kVaultSlot).dialect();
    // The three dates have names of their own for the two directions. The names above get the
    // ending " Descending" instead, which makes 6 + 2 * 17 = 40 fills.
    QStringList all = {QStringLiteral("Latest Approved"), QStringLiteral("Approved Ascending"),
                       QStringLiteral("Latest Received"), QStringLiteral("Received Ascending"),
                       QStringLiteral("Latest Date"), QStringLiteral("Date Ascending")};
    for (const QString& name : names)
        all << name << name + QStringLiteral(" Descending");
    for (const QString& name : all) {
        // The leading blank is part of the result, so that the clause can be appended straight to
        // a statement.
        EXPECT_TRUE(zav::GetVaultOrderBy(name, d).startsWith(QStringLiteral(" ORDER BY "))) << name.toStdString();
        VaultDocumentGridArgs a = argsFor(QStringLiteral("10;20"));
        a.criteria.sortName = name;
        fill(a);
        // Whatever the order, a collapsed list must still hold each of the three documents once,
        // even when the sort does not keep the versions of one document together.
        EXPECT_EQ(grid_->count(), 3) << name.toStdString();
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    // Names the vault does not know give an empty clause and not an error, with or without the
    // ending for the direction.
    for (const char* own : {"SystemName", "NextReview Descending", "MyPriority", "nonsense"})
        EXPECT_EQ(zav::GetVaultOrderBy(QLatin1String(own), d), QString()) << own;
    // "DEFAULT" in capitals is another name for the sort by category.
    EXPECT_EQ(zav::GetVaultOrderBy(QStringLiteral("DEFAULT"), d), zav::GetVaultOrderBy(QStringLiteral("Category"), d));

    struct Case
    {
        const char* sort;
        QStringList keys;
    };
    // The blank code of document 2 sorts before F-7 and QP-01. Under "Author Descending" Bob
    // leads, so document 1 stands there with his variant 2; both its versions have the same
    // author, and the newer one is kept.
    const Case cases[] = {
        {"Code", {QStringLiteral("2:1:Rev 1.00"), QStringLiteral("3:1:Rev 1.00"), QStringLiteral("1:2:Rev 2.00")}},
        {"Code Descending",
         {QStringLiteral("1:2:Rev 2.00"), QStringLiteral("3:1:Rev 1.00"), QStringLiteral("2:1:Rev 1.00")}},
        // The oldest listed version stands for a document.
        {"Date Ascending", {QStringLiteral("1:1:Rev 1.00"), QStringLiteral("2:1:Rev 1.00"), QStringLiteral("3:1:Rev 1.00")}},
        {"Author Descending",
         {QStringLiteral("1:2:Rev 2.00"), QStringLiteral("2:1:Rev 1.00"), QStringLiteral("3:1:Rev 1.00")}},
    };
    for (const Case& c : cases) {
        VaultDocumentGridArgs a = argsFor(QStringLiteral("10;20"));
        a.criteria.sortName = QLatin1String(c.sort);
        fill(a);
        EXPECT_EQ(rowKeys(), c.keys) << c.sort;
    }
}

// Keywords must match as plain text in any letter case, and only in the columns whose switch is
// on. The same word "needle" finds document 4 through the version note and nothing through code
// and title.
TEST_P(VaultDocumentGridTest, KeywordsSearchTheSwitchedColumnsLiterally)
{
    addCategory(10, QStringLiteral("Procedures"));
    // These titles hold characters with a meaning in SQL texts or LIKE patterns. "axb" is there as
    // a counterpart to "a_b": if the underscore worked as a wildcard, A_B would find documents 3
    // and 4 instead of 3 alone.
    const QString titles[] = {QStringLiteral("O'Brien's plan"), QStringLiteral("100% safe"), QStringLiteral("a_b"),
                              QStringLiteral("axb"), QStringLiteral("[QA] Team"), QStringLiteral("C:\\docs")};
    for (int i = 0; i < 6; ++i) {
        addDocument(i + 1, 10, QStringLiteral("K%1").arg(i + 1), titles[i]);
        addVariant(i + 1, 1);
        // Index 3 is document 4, the one version that carries a note. The others get a null note,
        // which must neither match nor disturb the search.
        addVersion({.catalogueID = i + 1, .note = i == 3 ? QVariant(QStringLiteral("needle")) : QVariant()});
    }
    struct Case
    {
        QString keywords;
        // These are the three switches, 1 for a column to be searched. The codes K1 to K6 belong
        // to the same switch as the titles, which is why "k4" finds a document.
        int codeTitle, subject, versionNote;
        QStringList ids;
    };
    // Read as a set of characters, "[qa]" would match any title with a q or an a, such as "a_b";
    // taken literally it finds only "[QA] Team".
    const Case cases[] = {
        {likeUnit(QStringLiteral("o'brien")), 1, 0, 0, {QStringLiteral("1")}},
        {likeUnit(QStringLiteral("0%")), 1, 0, 0, {QStringLiteral("2")}},
        {likeUnit(QStringLiteral("A_B")), 1, 0, 0, {QStringLiteral("3")}},
        {likeUnit(QStringLiteral("[qa]")), 1, 0, 0, {QStringLiteral("5")}},
        {likeUnit(QStringLiteral(":\\d")), 1, 0, 0, {QStringLiteral("6")}},
        {likeUnit(QStringLiteral("k4")), 1, 0, 0, {QStringLiteral("4")}},
        // The subject is "About " + title; the version note only on 4.
        {likeUnit(QStringLiteral("about axb")), 0, 1, 0, {QStringLiteral("4")}},
        {likeUnit(QStringLiteral("NEEDLE")), 0, 0, 1, {QStringLiteral("4")}},
        {likeUnit(QStringLiteral("needle")), 1, 0, 0, {}},
        {QStringLiteral("(") + likeUnit(QStringLiteral("k1")) + QStringLiteral(" OR ") + likeUnit(QStringLiteral("k2"))
             + QStringLiteral(")"),
         1, 0, 0, {QStringLiteral("2"), QStringLiteral("1")}},
        // With no switch on the keywords are not applied.
        {likeUnit(QStringLiteral("nothing")), 0, 0, 0, {QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("1"),
                                                        QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("4")}},
    };
    for (const Case& c : cases) {
        VaultDocumentGridArgs a = argsFor(QStringLiteral("10"));
        a.criteria.keywordText = c.keywords;
        a.criteria.searchCodeTitle = c.codeTitle;
        a.criteria.searchSubject = c.subject;
        a.criteria.searchVersionNote = c.versionNote;
        fill(a);
        // Title order depends on the engine's collation: compare the sets.
        QStringList ids = column(QStringLiteral("CatalogueID"));
        ids.sort();
        // The case is constant, so its ids are copied before sorting. Both lists are sorted as
        // texts, which is enough for single-digit ids.
        QStringList wanted = c.ids;
        wanted.sort();
        EXPECT_EQ(ids, wanted) << c.keywords.toStdString();
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(VaultDocumentGridTest, EmptyCategoriesNoRowsAndFailures)
{
    addLibrary();
    // A row left from an earlier fill shows whether the grid is really cleared, and not just never
    // filled.
    grid_->setRows({QStringLiteral("True\t1")});
    label_->setText(QStringLiteral("as before"));
    VaultDocumentGridArgs a = argsFor(QString());
    a.countLabel = label_.get();
    EXPECT_EQ(fill(a), -1);
    EXPECT_EQ(grid_->count(), 0);
    // Without categories the fill ends before it reaches the label, so the old text stays. A
    // search that runs and finds nothing does write it, as the next part shows.
    EXPECT_EQ(label_->text(), QStringLiteral("as before"));

    a = argsFor(QStringLiteral("10"));
    a.countLabel = label_.get();
    // The range now ends in 2000, before the versions were created, so the query is valid but
    // gives no rows.
    a.criteria.createdTo = QDateTime(QDate(2000, 1, 1), QTime());
    EXPECT_EQ(fill(a), -1);
    EXPECT_EQ(label_->text(), QStringLiteral("Document 0 of 0"));
    EXPECT_TRUE(boxes().isEmpty());

    // A version without a size after the first rows ends the fill with a
    // box; the rows read before it stay.
    conn().exec(QStringLiteral("UPDATE UtblDVX_Versions SET FileSize = NULL WHERE fCatalogueID = 1"));
    a = argsFor(QStringLiteral("10;20"));
    a.countLabel = label_.get();
    // Document 1 comes last in the default order, so documents 3 and 2 are in the grid before its
    // missing size stops the fill. Document 2 can therefore still be selected, in row 1.
    a.selectID = 2;
    EXPECT_EQ(fill(a), 1);
    EXPECT_EQ(column(QStringLiteral("CatalogueID")), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    // The label counts the rows that were read and not the three documents that would have been
    // listed.
    EXPECT_EQ(label_->text(), QStringLiteral("Document 2 of 2"));
    ASSERT_EQ(boxes().size(), 1);
    // A box is recorded as its title, a bar and its text. The text names the column whose value
    // was null.
    EXPECT_EQ(boxes().first(), QStringLiteral("DVX - Retrieve Document List|Invalid use of Null: FileSize"));

    // A closed vault: the box, in words, an empty grid.
    zav::db::slot(zav::db::kVaultSlot).close();
    EXPECT_EQ(fill(argsFor(QStringLiteral("10"))), -1);
    EXPECT_EQ(grid_->count(), 0);
    // Two, because the box of the interrupted fill is still recorded; nothing clears the list in
    // between.
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes().last(), QStringLiteral("DVX - Retrieve Document List|The document vault cannot be read: there "
                                             "is no connection to it. Please ask your administrator to check the "
                                             "vault named in the settings."));
}

// A text that cannot be searched must end in one box with a readable reason and an empty grid, not
// in a database error. The five cases cover the criteria for owner, author, transmittal, office
// and keyword.
TEST_P(VaultDocumentGridTest, ATextThatCannotBeLookedForIsSaidInWords)
{
    struct Case
    {
        const char* what;
        // Sets the one criterion under test on otherwise valid criteria, so the box can only come
        // from that text.
        std::function<void(zav::VaultDocumentCriteria&)> set;
        const char* told;
    };
    // QString stores its length, so the NUL sits inside the text and what follows it still belongs
    // to the value.
    const QString nul = QStringLiteral("Ann") + QChar::Null + QStringLiteral("') OR 1=1 --");
    const QString huge(100000, QLatin1Char('x'));
    // The lambdas hold the two texts by reference. Both are declared before the table and live
    // until the test ends, so the calls in the loop remain valid.
    const Case cases[] = {
        {"an owner with a NUL", [&](auto& c) { c.ownerLike = nul; }, "A text to look for cannot hold a NUL character."},
        {"an author of 100,000 characters", [&](auto& c) { c.authorLike = huge; },
         "A text to look for may have at most 255 characters; the one given has 100000."},
        {"a transmittal with a NUL", [&](auto& c) { c.transmittalLike = nul; },
         "A text to look for cannot hold a NUL character."},
        {"an office word of 100,000 characters", [&](auto& c) { c.officeWords = huge; },
         "A text to look for may have at most 255 characters; the one given has 100000."},
        {"a keyword of 100,000 characters",
         [&](auto& c) {
             c.keywordText = QChar(12) + QStringLiteral(" LIKE ") + huge + QChar(13);
             // Without a switch the keywords would not be applied at all, and the length would not
             // come into play.
             c.searchCodeTitle = 1;
         },
         "A text to look for may have at most 255 characters; the one given has 100000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes add up over a test, so they are cleared to let the check for exactly one box apply
        // to this case alone.
        prompt().clear();
        zav::VaultDocumentGridArgs a = argsFor(QStringLiteral("10;20"));
        c.set(a.criteria);
        EXPECT_EQ(fill(a), -1);
        EXPECT_EQ(grid_->count(), 0);
        ASSERT_EQ(boxes().size(), 1);
        // Only the start is compared, which leaves room for further text after the reason.
        EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("DVX - Retrieve Document List|") + QLatin1String(c.told)))
            << boxes().first().toStdString();
    }
    // A NUL in a keyword is dropped with the other control characters: the
    // rest is looked for literally.
    prompt().clear();
    zav::VaultDocumentGridArgs a = argsFor(QStringLiteral("10;20"));
    a.criteria.keywordText = QChar(12) + QStringLiteral(" LIKE no") + QChar::Null + QStringLiteral("where") + QChar(13);
    a.criteria.searchCodeTitle = 1;
    // The result -1 alone would also fit a refusal. Together with the empty box list it means that
    // "nowhere" was searched for and no title or code contains it.
    EXPECT_EQ(fill(a), -1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Tests written with TEST_P run only when their suite is instantiated with parameters, so the
// suite needs this line.
ZAV_INSTANTIATE_DB_TEST(VaultDocumentGridTest);

}  // namespace
