/*
 * Runs the vault's readers against a real vault in the test database and checks what they put into
 * lists, grids, combos and models. SetUp switches gUseNRVDocInfo on so that keyword conditions use
 * the vault's columns, and TearDown puts the saved value back before the base closes the slot. A
 * test adds its rows through the fixture, calls a reader, and reads the cells back by column name;
 * addManual() supplies one document shared by three of the tests. Several tests end by closing the
 * vault slot to see what a reader leaves behind without a connection, with boxes() telling which
 * messages were shown.
 */
#include "VaultFixture.h"

#include "core/RegisterLoader.h"
#include "core/Globals.h"
#include "platform/db/Slots.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridModel.h"
#include "vault/VaultCategories.h"
#include "vault/VaultDocumentFields.h"
#include "vault/VaultDocumentQuery.h"
#include "vault/VaultKeywords.h"
#include "vault/VaultThemes.h"
#include "vault/VaultVariants.h"

#include <QListWidget>
#include <gtest/gtest.h>

using vaulttest::VaultVersion;

namespace {

QList<zav::ui::GridColumn> vaultColumns(const QStringList& names)
{
    QList<zav::ui::GridColumn> columns;
    for (const QString& name : names) {
        zav::ui::GridColumn column;
        column.name = name;
        columns << column;
    }
    return columns;
}

// An id or title left out is an invalid QVariant, which asks for no particular row.
zav::VaultPickOptions pick(const QString& selection, const QVariant& id = {}, const QVariant& title = {})
{
    zav::VaultPickOptions options;
    options.selection = selection;
    options.wantedID = id;
    options.wantedTitle = title;
    return options;
}

// A bare model with the named columns; rows read back as "a|b|c".
struct NamedRows
{
    explicit NamedRows(const QStringList& names) { model.setColumns(vaultColumns(names)); }
    // Tabs part the cells in rowText(); bars make the empty cells visible in an expected text, as
    // in "1|Tender|||7".
    QString row(int r) const { return model.rowText(r).replace(QLatin1Char('\t'), QLatin1Char('|')); }
    QString cell(int r, const char* name) const { return model.cell(r, QString::fromLatin1(name)); }
    QStringList column(const char* name) const
    {
        QStringList out;
        for (int r = 0; r < model.count(); ++r)
            out << cell(r, name);
        return out;
    }
    zav::ui::GridModel model;
};

const QStringList kVariantColumns = {"Level",   "Note",   "Author", "DateCreated", "Priority", "fEventID",
                                     "fThemeID", "Definition", "Complete", "Budget", "Actual", "Forecast",
                                     "OfficeLoc", "FileNameExt", "FileType", "ExternalPath"};
const QStringList kVersionColumns = {"VersionID", "Level", "Note", "Created", "Issued", "FileNameExt", "FileType",
                                     "WorkStatus", "ArchiveRef", "Transmittal", "Received", "ProviderID",
                                     "ApprovedBy", "SizeOnDisk", "Linked", "ExternalPath"};

class VaultReadersTest : public vaulttest::VaultTest
{
protected:
    void SetUp() override
    {
        VaultTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The old value is kept for TearDown because the flag is global and would otherwise stay
        // on for tests that run later in the same process.
        savedUseVault_ = zav::gUseNRVDocInfo;
        zav::gUseNRVDocInfo = true;
    }
    void TearDown() override
    {
        zav::gUseNRVDocInfo = savedUseVault_;
        VaultTest::TearDown();
    }

    // Document 1 "QP-01 Quality Manual" in category 12 with variants 3, 2
    // and 1; variant 2 has an approved and a superseded version.
    void addManual()
    {
        // These three preambles make the labels the version test looks for: "V" 2 "." 0 "." 0 is
        // V2.0.0.
        addCategory(12, QStringLiteral("Manuals"), 1, QStringLiteral("V"), QStringLiteral("."), QStringLiteral("."));
        // The blanks around the code are wanted: they show that CODE trims its value while
        // CERTIFICATE keeps the text as stored.
        addDocument(1, 12, QStringLiteral(" QP-01 "), QStringLiteral("Quality Manual"));
        addVariant(1, 1, QStringLiteral("Ann"), QStringLiteral("Perth"), 3);
        // The null office matters for the office filter, which lets this variant through although
        // no word can match it.
        addVariant(1, 2, QStringLiteral("Bob"), QVariant(), 2);
        addVariant(1, 3, QStringLiteral("Cy"), QStringLiteral("Darwin"), 0);
        // Designated initializers must follow the order in which VaultVersion declares its fields,
        // and a field left out takes the default given there, such as minor 0.
        addVersion({.catalogueID = 1, .variant = 1, .major = 1, .workStatus = 6,
                    .created = QDateTime(QDate(2024, 1, 5), QTime(8, 0))});
        addVersion({.catalogueID = 1, .variant = 2, .major = 2, .minor = 0, .workStatus = 4,
                    .created = QDateTime(QDate(2024, 2, 1), QTime(8, 0)), .extension = QStringLiteral(".docx"),
                    .approved = QDateTime(QDate(2020, 3, 4), QTime(15, 7, 9)), .note = QStringLiteral("Audit 50%")});
        // Version 1.5 is made a month after 2.0, so ordering by date and ordering by number give
        // different lists. Its provider -1 makes it a folder in spite of the .pdf extension.
        addVersion({.catalogueID = 1, .variant = 2, .major = 1, .minor = 5, .workStatus = 5,
                    .created = QDateTime(QDate(2024, 3, 1), QTime(8, 0)), .extension = QStringLiteral(".pdf"),
                    .provider = -1, .approved = QDateTime(QDate(1930, 1, 1), QTime(0, 0))});
        addVersion({.catalogueID = 1, .variant = 3, .major = 3, .workStatus = 0,
                    .created = QDateTime(QDate(2024, 4, 1), QTime(8, 0))});
        insert(QStringLiteral("tblDVX_ProvidersList"),
               {{"ProviderID", 1}, {"ProviderName", QStringLiteral("Word")}, {"ProviderExtension", QStringLiteral(".docx")}});
        // The link carries the .pdf extension, so of variant 2's two versions it belongs to 1.5
        // and not to 2.0, which is a .docx.
        insert(QStringLiteral("tblDVX_ExternalLinks"),
               {{"fCatalogueID", 1}, {"FileVersionExt", QStringLiteral(".pdf")}, {"LinkedPath", QStringLiteral("/x/m.pdf")}});
    }

    // Criteria that let all three variants of addManual() through. A case then narrows a single
    // field, so a missing level can be put down to that field alone.
    static zav::VaultDocumentCriteria any()
    {
        zav::VaultDocumentCriteria c;
        c.workStatusSet.clear();
        c.minPriority = 0;
        c.archiveBox = -1;
        c.useDateRange = false;
        return c;
    }

    bool savedUseVault_ = false;
};

TEST_P(VaultReadersTest, DocumentFieldsByKeyword)
{
    addManual();
    // No WHERE is needed, as the table holds just one document. Provider -6 has no row in the
    // providers list, so its name and extension below come from the reader itself.
    conn().exec(QStringLiteral("UPDATE UtblDVX_Documents SET fJobID = 7, fJobStageID = 2, fDocProvider = -6"));
    addVaultJob(7, QStringLiteral("J-7"), QStringLiteral("Bridge"), QStringLiteral("City"), QDate(2024, 1, 1));
    insert(QStringLiteral("tblHOJ_JobStages"),
           {{"JobStageID", 2}, {"StageCode", QStringLiteral("S2")}, {"StageTitle", QStringLiteral("Design")}});
    // The values keep their odd spacing: CATEGORYID and PRIORITYID have a blank in front, JOBID
    // has none. The certificate is code, blank and title, so " QP-01 " gives two blanks in the
    // middle. Author and priority belong to the variant asked for, here level 1. Keywords are
    // matched by case, so "certificate" gives nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"CERTIFICATE", " QP-01  Quality Manual"}, {"CODE", "QP-01"}, {"TITLE", "Quality Manual"},
        {"CATEGORYID", " 12"}, {"CATEGORYNAME", "Manuals"}, {"JOBID", "7"}, {"JOBNO", "J-7"}, {"JOBNAME", "Bridge"},
        {"STAGEID", "2"}, {"STAGECODE", "S2"}, {"STAGETITLE", "Design"}, {"DOCOWNER", "Quality"},
        {"AUTHOR", "Ann"}, {"PRIORITY", "High"}, {"PRIORITYID", " 3"}, {"PROVIDER_NAME", "Compressed (ZIP) File"},
        {"PROVIDER_EXTENSION", ".zip"}, {"certificate", ""}, {"ANYTHING", ""},
    };
    for (const auto& [keyword, expected] : cases)
        EXPECT_EQ(zav::GetVaultDocumentField(1, 1, QString::fromLatin1(keyword)), QString::fromLatin1(expected))
            << keyword;
    // Variant 3's priority 0 names "Low"; no variant 9; no job gives empty.
    EXPECT_EQ(zav::GetVaultDocumentField(1, 3, QStringLiteral("PRIORITY")), QStringLiteral("Low"));
    // A missing variant empties even the title, which belongs to the document and not to the
    // variant.
    EXPECT_EQ(zav::GetVaultDocumentField(1, 9, QStringLiteral("TITLE")), QString());
    // With the code null, the certificate is the title alone, without the joining blank. The
    // subject of 8000 characters comes back cut to 7300.
    conn().exec(QStringLiteral("UPDATE UtblDVX_Documents SET fJobID = 0, fJobStageID = 0, DocCode = NULL,"
                               " Subject = '%1'").arg(QString(8000, QLatin1Char('s'))));
    EXPECT_EQ(zav::GetVaultDocumentField(1, 1, QStringLiteral("JOBNO")), QString());
    EXPECT_EQ(zav::GetVaultDocumentField(1, 1, QStringLiteral("CERTIFICATE")), QStringLiteral("Quality Manual"));
    EXPECT_EQ(zav::GetVaultDocumentField(1, 1, QStringLiteral("SUBJECT")).size(), 7300);

    EXPECT_EQ(zav::GetVaultDocumentCategory(1), 12);
    EXPECT_EQ(zav::GetVaultDocumentCategory(99), -1);
    // An id asked for twice gives one entry, and an unknown id is left out instead of being given
    // an empty text.
    EXPECT_EQ(zav::GetVaultCertificateTexts({1, 99, 1}), (QHash<int, QString>{{1, QStringLiteral("Quality Manual")}}));

    // Without a connection these readers answer as they do for a missing document and show no
    // message, so a caller can't tell the two apart by the result.
    zav::db::slot(zav::db::kVaultSlot).close();
    EXPECT_EQ(zav::GetVaultDocumentField(1, 1, QStringLiteral("TITLE")), QString());
    EXPECT_EQ(zav::GetVaultDocumentCategory(1), -1);
    EXPECT_TRUE(zav::GetVaultCertificateTexts({1}).isEmpty());
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(VaultReadersTest, VariantsOncePerLevelWithTheirDefinitions)
{
    addManual();
    insert(QStringLiteral("tblDVX_VariantDefinitions"),
           {{"fCategoryID", 12}, {"fCatalogueID", 0}, {"VariantLevel", 2}, {"VariantDefinition", QStringLiteral("Site")}});
    // Level 1 has a definition only here, and it still comes out blank below: the definitions are
    // taken from one owner as a set, not filled up level by level from the other.
    insert(QStringLiteral("tblDVX_VariantDefinitions"),
           {{"fCategoryID", 900}, {"fCatalogueID", 1}, {"VariantLevel", 1}, {"VariantDefinition", QStringLiteral("Own")}});
    NamedRows list(kVariantColumns);
    // The return value is the row of the wanted level, counted from 0: level 2 is the second of 3,
    // 2, 1, so 1.
    EXPECT_EQ(zav::GetVaultDocumentVariants(list.model, 12, 1, any(), 2), 1);
    EXPECT_EQ(list.column("Level"), (QStringList{"3", "2", "1"}));
    // The category's rows win over the document's own (larger owner id).
    EXPECT_EQ(list.column("Definition"), (QStringList{"", "Site", ""}));
    // A level that isn't in the list gives row 0, the same answer as a match in the first row.
    EXPECT_EQ(zav::GetVaultDocumentVariants(list.model, 12, 1, any(), 5), 0);

    struct Case
    {
        const char* name;
        std::function<void(zav::VaultDocumentCriteria&)> set;
        QStringList levels;
    };
    // In workStatusSet each digit is one status: "64" means 6 or 4, which variant 1 (6) and
    // variant 2 (4 and 5) meet and variant 3 (0) doesn't. One fitting version is enough to list a
    // variant. The lowest priority of 1 drops variant 3 with its 0. Office words need only one
    // hit, in any case and with any spacing: "PERTH" finds Perth, the null office passes and
    // Darwin falls out.
    const Case cases[] = {
        {"approved or certified", [](auto& c) { c.workStatusSet = QStringLiteral("64"); }, {"2", "1"}},
        {"all but obsolete", [](auto& c) { c.workStatusSet = QStringLiteral("0123456"); }, {"3", "2", "1"}},
        {"date range", [](auto& c) {
             c.useDateRange = true;
             // Both ends are the very moment at which version 1.5 was made, so variant 2 is found
             // only if the range includes its two limits.
             c.createdFrom = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
             c.createdTo = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
         }, {"2"}},
        {"lowest priority 1", [](auto& c) { c.minPriority = 1; }, {"2", "1"}},
        {"office words", [](auto& c) { c.officeWords = QStringLiteral("  zzz    PERTH "); }, {"2", "1"}},
        {"author typed", [](auto& c) { c.authorLike = QStringLiteral("bo"); }, {"2"}},
        {"version note keyword", [](auto& c) {
             c.keywordText = QChar(12) + QStringLiteral(" LIKE 50%") + QChar(13);
             c.searchVersionNote = 1;
         }, {"2"}},
        {"note keyword literal", [](auto& c) {
             // Read as a wildcard, the underscore would match the 0 of "Audit 50%" and list
             // variant 2. The empty result shows that it is looked for as typed.
             c.keywordText = QChar(12) + QStringLiteral(" LIKE 5_%") + QChar(13);
             c.searchVersionNote = 1;
         }, {}},
    };
    for (const Case& c : cases) {
        // Starts afresh for each case, so that no filter is carried over from the one before.
        zav::VaultDocumentCriteria criteria = any();
        c.set(criteria);
        zav::GetVaultDocumentVariants(list.model, 12, 1, criteria);
        EXPECT_EQ(list.column("Level"), c.levels) << c.name;
    }
}

TEST_P(VaultReadersTest, VersionsOfOneVariantWithLabelsAndFiles)
{
    addManual();
    NamedRows list(kVersionColumns);
    EXPECT_EQ(zav::GetVaultDocumentVersions(list.model, 1, 2, any(), true), 0);
    // Newest first: 1.5 was made after 2.0; each once though three variants
    // join.
    ASSERT_EQ(list.column("Level"), (QStringList{"V1.5.0", "V2.0.0"}));
    // The kind comes from provider -1 and goes before the stored extension .pdf, while the link in
    // the next lines is still found by that extension.
    EXPECT_EQ(list.cell(0, "FileType"), QStringLiteral("FLDR"));
    EXPECT_EQ(list.cell(0, "Linked"), QStringLiteral("True"));
    EXPECT_EQ(list.cell(0, "ExternalPath"), QStringLiteral("/x/m.pdf"));
    EXPECT_EQ(list.cell(0, "Issued"), QString()) << "1930-01-01 stands for none";
    EXPECT_EQ(list.cell(1, "FileType"), QStringLiteral(".docx"));
    EXPECT_EQ(list.cell(1, "Linked"), QStringLiteral("False"));
    // Only the time at the end is compared, in twelve-hour form: 15:07:09 becomes 03:07:09 PM.
    EXPECT_TRUE(list.cell(1, "Issued").endsWith(QStringLiteral(" 03:07:09 PM"))) << list.row(1).toStdString();
    EXPECT_EQ(list.cell(1, "SizeOnDisk"), QStringLiteral("12 KB"));
    EXPECT_EQ(list.cell(1, "VersionID"), QStringLiteral("0"));

    // With false the order turns to 2.0.0 before 1.5.0, and the wanted label is found in row 1.
    // The next call but one shows that labels are compared by case and that a label not found
    // gives row 0.
    EXPECT_EQ(zav::GetVaultDocumentVersions(list.model, 1, 2, any(), false, QStringLiteral("V1.5.0")), 1);
    EXPECT_EQ(list.column("Level"), (QStringList{"V2.0.0", "V1.5.0"}));
    EXPECT_EQ(zav::GetVaultDocumentVersions(list.model, 1, 2, any(), false, QStringLiteral("v1.5.0")), 0);

    // A document stored with its category negated reads the positive one;
    // a missing category row leaves the list empty.
    conn().exec(QStringLiteral("UPDATE UtblDVX_Documents SET fCategoryID = -12"));
    zav::GetVaultDocumentVersions(list.model, 1, 2, any(), true);
    EXPECT_EQ(list.model.count(), 2);
    conn().exec(QStringLiteral("UPDATE UtblDVX_Documents SET fCategoryID = 44"));
    // -1 means that nothing could be read, unlike 0, which is a row. The two rows of the call
    // before must be gone, or the list would show versions that don't belong to the answer.
    EXPECT_EQ(zav::GetVaultDocumentVersions(list.model, 1, 2, any(), true), -1);
    EXPECT_EQ(list.model.count(), 0);

    zav::db::slot(zav::db::kVaultSlot).close();
    // A closed slot gives the same -1 and empty list as a missing category, and no message box
    // appears.
    EXPECT_EQ(zav::GetVaultDocumentVariants(list.model, 12, 1, any()), -1);
    EXPECT_EQ(list.model.count(), 0);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(VaultReadersTest, CategoryListsAndProviders)
{
    addCategory(1, QStringLiteral("System"));
    addCategory(3, QStringLiteral("Plans"));
    addCategory(5, QStringLiteral("Forms"));
    addCategory(6, QStringLiteral("Bob's 50% list"));
    // Category 5 is linked with both flags set, one as 1 and one as -1. The grid shows 1 for both,
    // so any difference between the two ways of storing "true" ends in the reader.
    insert(QStringLiteral("tblZAV_DocInfoNRVSourced"), {{"fNRVCategoryID", 5}, {"ShowApprovedOnly", 1}, {"OpenAsPDF", -1}});
    insert(QStringLiteral("tblZAV_DocInfoNRVSourced"), {{"fNRVCategoryID", 1}, {"ShowApprovedOnly", 0}, {"OpenAsPDF", 0}});

    QListWidget list;
    // The second argument chooses the categories and the third the ticked ones. Id 77 has no
    // category and is passed over, so the count is "SELECT All" plus two, sorted by name: Forms
    // before Plans.
    zav::GetNRVCategoriesList(list, QStringLiteral("3;5;77"), QStringLiteral("5"));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("SELECT All"));
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), -1);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Forms"));
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.currentRow(), 0);
    // The ids are compared whole. A plain text search would find the 5 inside "15" and tick Forms.
    zav::GetNRVCategoriesList(list, QStringLiteral("3;5"), QStringLiteral("15"));
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked) << "15 is not 5";
    // With no ids to show, not even the "SELECT All" item is put in, and the items of the earlier
    // call are cleared.
    zav::GetNRVCategoriesList(list, QString(), QString());
    EXPECT_EQ(list.count(), 0);

    zav::ui::DataGrid grid(QStringLiteral("ssgrdNRVCategories"));
    grid.setColumns(vaultColumns({"CategoryID", "LinkToZAV", "CategoryName", "ApprovedOnly", "OpenAsPDF"}));
    zav::GetAllNRVCategoriesList(grid, QString());
    ASSERT_EQ(grid.rowCount(), 3);
    // LinkToZAV tells whether the category has a row in tblZAV_DocInfoNRVSourced: 6 has none and
    // shows 0 with both flags 0, while 5 has one and shows 1.
    EXPECT_EQ(grid.rowText(0), QStringLiteral("6\t0\tBob's 50% list\t0\t0"));
    EXPECT_EQ(grid.rowText(1), QStringLiteral("5\t1\tForms\t1\t1"));
    EXPECT_EQ(grid.currentRow(), 0);
    // The filter looks for part of a name in any case, and takes the quote and the percent sign as
    // typed.
    zav::GetAllNRVCategoriesList(grid, QStringLiteral("B'S 50%"));
    EXPECT_EQ(grid.rowCount(), 1);
    zav::GetAllNRVCategoriesList(grid, QStringLiteral("5_%"));
    EXPECT_EQ(grid.rowCount(), 0);
    // With no rows left there is no current row either, where a filled grid starts on row 0.
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_TRUE(boxes().isEmpty());

    insert(QStringLiteral("tblDVX_ProvidersList"),
           {{"ProviderID", 4}, {"ProviderName", QStringLiteral("Visio")}, {"ProviderExtension", QStringLiteral(".vsdx")}});
    // The providers list holds only id 4 here, so the texts for 0 and the negative ids don't come
    // from the table. Id 8 is neither built in nor stored and gives an empty text.
    const std::tuple<int, const char*, const char*> providers[] = {
        {-6, "EXTENSION", ".zip"}, {-4, "EXTENSION", ""}, {-2, "NAME", ".*"}, {0, "EXTENSION", ".*"},
        {-5, "name", ""},          {4, "NAME", "Visio"},  {4, "EXTENSION", ".vsdx"}, {8, "NAME", ""},
    };
    for (const auto& [id, attribute, expected] : providers)
        EXPECT_EQ(zav::GetVaultProvider(id, QString::fromLatin1(attribute)), QString::fromLatin1(expected)) << id;

    zav::db::slot(zav::db::kVaultSlot).close();
    EXPECT_EQ(zav::GetVaultProvider(4, QStringLiteral("NAME")), QString());
    // The list was empty before this call, so the one item counted below is "SELECT All", put in
    // before the vault is read. Unlike GetVaultProvider(), this reader tells the user about the
    // missing connection.
    zav::GetNRVCategoriesList(list, QStringLiteral("3"), QString());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes().first(), QStringLiteral("ZAV - NRV Categories List|The document vault cannot be read: there is "
                                              "no connection to it. Please ask your administrator to check the vault "
                                              "named in the settings."));
    EXPECT_EQ(list.count(), 1) << "the first item stays";
}

TEST_P(VaultReadersTest, ThemesAndEventsForGroupsAndJobs)
{
    const auto theme = [this](int id, const QString& title, const QString& group, int closed) {
        insert(QStringLiteral("tblDVX_ThemesList"), {{"ThemeID", id}, {"ThemeTitle", title},
                                                      {"ThemeDetails", title + QStringLiteral(" notes")},
                                                      {"Closed", closed}, {"HOJGroupName", group}});
    };
    theme(1, QStringLiteral("Safety"), QStringLiteral("VISHOJ"), 0);
    theme(2, QStringLiteral("Design"), QStringLiteral("O'Neil team"), 0);
    theme(3, QStringLiteral("Archive"), QStringLiteral("Other"), 1);
    theme(4, QStringLiteral("Build"), QStringLiteral("Other"), 0);
    zav::ui::DataCombo combo(QStringLiteral("sscboSearchTheme"));
    combo.setColumns(vaultColumns({"ThemeID", "Title", "Details", "Group"}), QStringLiteral("Title"));
    const auto ids = [&combo] {
        QStringList out;
        for (int r = 0; r < combo.rowCount(); ++r)
            out << combo.cellText(r, QStringLiteral("ThemeID"));
        return out;
    };
    // This group sees the open themes of all the groups used here. They are sorted by title,
    // Build, Design, Safety, after a leading row with id 0.
    zav::GetVaultThemes(combo, QStringLiteral("hojAdmins"));
    EXPECT_EQ(ids(), (QStringList{"0", "4", "2", "1"}));
    EXPECT_EQ(combo.currentRow(), 0);
    // A named group gets its own themes and those of VISHOJ, so 2 and 1 but not 4. The quote in
    // the group's name must not end the text in the statement, and the wanted id 2 sets the combo
    // to Design.
    zav::GetVaultThemes(combo, QStringLiteral("O'Neil team"), pick(QStringLiteral("ALLOPEN"), 2));
    EXPECT_EQ(ids(), (QStringList{"0", "2", "1"}));
    EXPECT_EQ(combo.text(), QStringLiteral("Design"));
    zav::GetVaultThemes(combo, QStringLiteral("Other"), pick(QStringLiteral("ALLCLOSED")));
    // The leading row 0 comes with the open themes only; neither this list nor the "ALL" list
    // below has it.
    EXPECT_EQ(ids(), (QStringList{"3"}));
    // The later of two matches wins; any other selection lists both kinds.
    zav::GetVaultThemes(combo, QStringLiteral("hojAdmins"),
                        pick(QStringLiteral("ALL"), 1, QStringLiteral("Archive")));
    EXPECT_EQ(ids(), (QStringList{"3", "4", "2", "1"}));
    // The title matches Archive in row 0 and the id matches Safety in row 3. The place in the list
    // decides, not whether id or title matched.
    EXPECT_EQ(combo.text(), QStringLiteral("Safety"));
    conn().exec(QStringLiteral("UPDATE tblDVX_ThemesList SET Closed = 1"));
    zav::GetVaultThemes(combo, QStringLiteral("hojAdmins"));
    EXPECT_EQ(ids(), (QStringList{"0"}));
    // When the row with id 0 is alone it isn't made current, and the text of the earlier choice is
    // cleared as well.
    EXPECT_EQ(combo.currentRow(), -1);
    EXPECT_EQ(combo.text(), QString());

    const auto event = [this](int id, const QString& title, int job, int closed) {
        insert(QStringLiteral("tblDVX_EventsList"),
               {{"EventID", id}, {"EventTitle", title}, {"EventDetails", QString()}, {"fJobID", job}, {"EventClosed", closed}});
    };
    event(1, QStringLiteral("Tender"), 7, 0);
    event(2, QStringLiteral("Audit"), 0, 0);
    event(3, QStringLiteral("Handover"), 8, 0);
    event(4, QStringLiteral("Closed"), 0, 1);
    NamedRows events({"EventID", "Title", "Details", "Blank", "fJobID"});
    zav::GetVaultEvents(events.model, 7);
    // Job 7 gets its own open event and the one without a job (0), sorted by title behind the
    // leading row: Audit, then Tender. Event 3 belongs to job 8 and event 4 is closed.
    EXPECT_EQ(events.column("EventID"), (QStringList{"0", "2", "1"}));
    EXPECT_EQ(events.row(2), QStringLiteral("1|Tender|||7"));

    // NOTE reads the details column. As with the document fields, a name in small letters or an
    // unknown id gives an empty text.
    EXPECT_EQ(zav::GetVaultThemeDetail(2, QStringLiteral("NOTE")), QStringLiteral("Design notes"));
    EXPECT_EQ(zav::GetVaultThemeDetail(2, QStringLiteral("title")), QString());
    EXPECT_EQ(zav::GetVaultThemeDetail(9, QStringLiteral("TITLE")), QString());
    EXPECT_EQ(zav::GetVaultEventDetail(3, QStringLiteral("TITLE")), QStringLiteral("Handover"));
}

TEST_P(VaultReadersTest, KeywordConditionsMatchTypedTextLiterally)
{
    addCategory(10, QStringLiteral("Procedures"));
    const QStringList titles = {QStringLiteral("Bob's plan"), QStringLiteral("50% done"), QStringLiteral("a_b"),
                                QStringLiteral("[draft]"), QStringLiteral("C:\\path"), QStringLiteral("ZÜRICH office"),
                                QStringLiteral("plain")};
    // Ids are the index plus one, so "a_b" at index 2 is document 3 in the cases below.
    for (int i = 0; i < titles.size(); ++i) {
        addDocument(i + 1, 10, QVariant(), titles[i]);
        addVariant(i + 1, 1);
        addVersion({.catalogueID = i + 1});
    }
    const zav::db::SqlDialect& dialect = zav::db::slot(zav::db::kVaultSlot).dialect();
    // Each typed text would go wrong in its own way if it weren't escaped: "_" as a wildcard would
    // find all seven titles instead of one. "zürich" needs a comparison that ignores case beyond
    // ASCII, which SQLite's built-in LIKE doesn't do.
    const QList<std::pair<QString, QList<int>>> cases = {
        {QStringLiteral("b's"), {1}}, {QStringLiteral("0%"), {2}}, {QStringLiteral("_"), {3}},
        {QStringLiteral("[d"), {4}},  {QStringLiteral(":\\p"), {5}}, {QStringLiteral("zürich"), {6}},
    };
    for (const auto& [typed, expected] : cases) {
        zav::VaultDocumentCriteria c;
        c.categories = QStringLiteral("10");
        // These criteria start from the defaults and not from any(), so a date range is set that
        // is wide enough to hold the fixture's default creation date of 1 March 2024.
        c.createdFrom = QDateTime(QDate(2000, 1, 1), QTime());
        c.createdTo = QDateTime(QDate(2030, 1, 1), QTime());
        c.keywordText = QStringLiteral("(") + QChar(12) + QStringLiteral(" LIKE ") + typed + QChar(13) + ")";
        c.searchCodeTitle = 1;
        QList<int> found;
        QVariantList params;
        const QString sql = zav::VaultDocumentListSql(c, dialect, params);
        // The result set is declared in the loop's own initializer, so it lives until the loop
        // ends. The lambda returns its list of ids by value.
        for (const zav::db::RowSet rows = conn().select(sql, params); const QVariant& id :
             [&rows] {
                 QList<QVariant> ids;
                 // PostgreSQL folds unquoted names to lower case, so the column is looked for in
                 // both spellings.
                 const qsizetype col = rows.names.indexOf(QStringLiteral("CatalogueID"), 0) >= 0
                     ? rows.names.indexOf(QStringLiteral("CatalogueID"))
                     : rows.names.indexOf(QStringLiteral("catalogueid"));
                 for (qsizetype r = 0; r < rows.rowCount(); ++r)
                     ids << rows.cells[size_t(r * rows.names.size() + col)];
                 return ids;
             }())
            found << id.toInt();
        // The whole list is compared, so a document that came back twice would fail here too.
        EXPECT_EQ(found, expected) << typed.toStdString();
        // The vault accepts each such condition.
        zav::QueryParams bound;
        // The flag set in SetUp makes this use the vault's columns. It needs its own QueryParams,
        // because the values of the list statement above are already in params.
        const QString condition = zav::BuildKeywordsWhereClause(c.keywordText, 1, 0, 0, 0, bound);
        EXPECT_TRUE(zav::CheckVaultKeywordsSyntax(condition, bound));
    }
    EXPECT_TRUE(boxes().isEmpty());
    // A condition the vault refuses is said in words, the condition after it.
    zav::QueryParams bound;
    // bind() gives back the mark that stands for the value, so the refused statement has the same
    // form as a real one and fails only on its unknown column.
    const QString refused = QStringLiteral("NoSuchColumn LIKE ") + bound.bind(QStringLiteral("%x%"));
    EXPECT_FALSE(zav::CheckVaultKeywordsSyntax(refused, bound));
    ASSERT_EQ(boxes().size(), 1);
    // The box shows title and text parted by a bar. The condition is written out for reading, with
    // the bound "%x%" shown as 'x', without its percent signs.
    EXPECT_EQ(boxes().first(), QStringLiteral("DVX - Keywords Syntax Error|The document vault cannot be read: its "
                                              "tables are not those of a vault. Please ask your administrator to "
                                              "check the vault named in the settings.\r\n\r\nNoSuchColumn LIKE 'x'"));
}

// The TEST_P bodies are only patterns; this line makes runnable tests of them for the databases
// under test.
ZAV_INSTANTIATE_DB_TEST(VaultReadersTest);

}  // namespace
