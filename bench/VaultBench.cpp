// The sibling vault at 20,000 documents, each with one variant and five
// versions, over 10 categories.
#include "VaultBench.h"
#include "../tests/vault/VaultTables.h"

#include "core/Connections.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/ui/WidgetHelpers.h"
#include "vault/VaultDocumentFields.h"
#include "vault/VaultDocumentGrid.h"
#include "vault/VaultDocumentLists.h"
#include "vault/VaultDocumentQuery.h"

namespace zavbench {

namespace {

using zav::db::Connection;

constexpr int kDocuments = 20000;
// Gives 100,000 versions in all. It is also the divisor that assigns a version to its document in
// WriteVault().
constexpr int kVersionsPerDocument = 5;
constexpr int kCategories = 10;

}  // namespace

// Replaces the vault tables of the given database with the seeded ones; anything they held is
// lost. Tables and unique indexes come first, then the rows in one transaction. The row lambdas
// count from 1, so the IDs are 1 to 20,000 for documents and 1 to 10 for categories, which the
// loads and checks below rely on.
void WriteVault(Connection& c)
{
    // IF EXISTS lets this run on a database with or without these tables. They must be gone before
    // CreateVaultTables() makes its own.
    for (const char* table : {"UtblDVX_Documents", "UtblDVX_Variants", "UtblDVX_Versions", "tblDVX_CategoriesList",
                              "tblDVX_RepositoriesList", "tblDVX_ExternalLinks", "tblDVX_ProvidersList",
                              "tblDVX_ThemesList", "tblDVX_EventsList", "tblDVX_ArchiveBoxList",
                              "tblDVX_VariantDefinitions", "tblHOJ_JobsList", "tblHOJ_JobStages"})
        zavbench::SeedConnection(c).exec(QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table));
    // The tests' vault, with its repository 1, keyed as a large vault is.
    vaulttest::CreateVaultTables(c);
    zavbench::SeedConnection(c).exec(QStringLiteral("CREATE UNIQUE INDEX UtblDVX_Variants_k ON UtblDVX_Variants (fCatalogueID, VariantLevel)"));
    // A version is unique by document, variant level and file extension, which is why the version
    // rows below need a different extension for each of a document's five versions.
    zavbench::SeedConnection(c).exec(QStringLiteral("CREATE UNIQUE INDEX UtblDVX_Versions_k ON UtblDVX_Versions"
                          " (fCatalogueID, fVariantLevel, VerFileExtension)"));
    zav::db::Transaction t(c);
    BenchPick pick;
    WriteRows(c, "tblDVX_ProvidersList", {"ProviderID", "ProviderName", "ProviderExtension"}, 3,
              [](int i) { return QVariantList{i, QStringLiteral("Provider %1").arg(i), QStringLiteral(".doc%1").arg(i)}; });
    // The number is padded to two digits so that the names sort as text in the order of their IDs,
    // with Category 10 after Category 09.
    WriteRows(c, "tblDVX_CategoriesList",
              {"CategoryID", "CategoryName", "VerMajorPreamble", "VerMinorPreamble", "VerMicroPreamble", "fRepositoryID"},
              kCategories, [](int i) {
                  return QVariantList{i, QStringLiteral("Category %1").arg(i, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("V"), QStringLiteral("."), QStringLiteral("."), 1};
              });
    // Code, title and subject all carry the document's number, with the code padded to six digits,
    // as in NRV-000042. The keyword load below searches for the wording of the title and subject,
    // so a change here changes how many documents it finds.
    WriteRows(c, "UtblDVX_Documents",
              {"CatalogueID", "fCategoryID", "fJobID", "fJobStageID", "DocCode", "DocTitle", "Subject", "OwnerName",
               "CertificateID", "Template", "fDocProvider"},
              kDocuments, [&](int i) {
                  return QVariantList{i, 1 + pick(kCategories), 0, 0, QStringLiteral("NRV-%1").arg(i, 6, 10, QLatin1Char('0')),
                                      QStringLiteral("Vault document %1").arg(i), QStringLiteral("About document %1").arg(i),
                                      QStringLiteral("Owner %1").arg(pick(50)), 0, 0, -5};
              });
    // One variant a document, always level 1. The versions below and the certificate check refer
    // to that same level.
    WriteRows(c, "UtblDVX_Variants",
              {"fCatalogueID", "fCategoryID", "VariantLevel", "Author", "VariantNote", "DateCreated", "Priority",
               "fThemeID", "fEventID", "OfficeLoc"},
              kDocuments, [&](int i) {
                  return QVariantList{i, 0, 1, QStringLiteral("Author %1").arg(pick(100)), QString(),
                                      benchDay(pick(900)) + QStringLiteral(" 08:00:00"), 1 + pick(4), 0, 0, QString()};
              });
    WriteRows(c, "UtblDVX_Versions",
              {"fCatalogueID", "fCategoryID", "fVariantLevel", "MajorVerState", "MinorVerState", "MicroVerState",
               "DateCreated", "WorkStatus", "Archived", "fArchiveBoxID", "Deleted", "VerFileExtension", "fDocProvider",
               "WinFolderID", "FileSize"},
              kDocuments * kVersionsPerDocument, [&](int n) {
                  // Splits the running number into document and version. Number 7 gives document 2
                  // with k = 1, hence major version 2 and extension .v1; numbers 1 to 5 all belong
                  // to document 1.
                  const int doc = (n - 1) / kVersionsPerDocument + 1;
                  const int k = (n - 1) % kVersionsPerDocument;
                  // Each version draws its day number from its own band of 200, for example 200 to
                  // 399 for k = 1, so no two versions of a document share one. The work status is
                  // drawn from eight values, one more than the grid's criteria let through. The
                  // folder number grows by one every 2,000 documents.
                  return QVariantList{doc, 0, 1, k + 1, 0, 0,
                                      benchDay(k * 200 + pick(200)) + QStringLiteral(" 09:00:00"), pick(8), 0, 0, 0,
                                      QStringLiteral(".v%1").arg(k), 1 + pick(3), doc / 2000 + 1, pick(5000)};
              });
    t.commit();
}

namespace {

// The vault comes second so that its tables take the place of those of the same name the schema
// may have made.
void fill(Connection& c)
{
    zav::ZavSchema().create(c);
    WriteVault(c);
}

// The IDs joined as 1;2;3 and so on up to 10, the form in which both the list query and the grid
// criteria take their categories.
QString allCategories()
{
    QStringList ids;
    for (int i = 1; i <= kCategories; ++i)
        ids << QString::number(i);
    return ids.join(QLatin1Char(';'));
}

}  // namespace

// Points the vault slot at the database the main connection is on, since the seeded vault lives
// beside the main tables. When the slot is already there it does nothing, so calling it at the
// start of each load costs only a few comparisons.
void OpenBenchVault()
{
    zav::db::Connection& vault = zav::db::slot(zav::db::kVaultSlot);
    const zav::db::ConnectionParams main = zav::gMainConnection().params();
    // Compared as asked, not as the engine says: this runs inside the timed
    // loads, where a question to the engine would be timed with them.
    const zav::db::ConnectionParams& open = vault.params();
    // The file settles it for SQLite; database, host and port do for a server. A difference in any
    // other parameter does not reopen the slot.
    if (!vault.isOpen() || open.engine != main.engine || open.sqliteFile != main.sqliteFile
        || open.database != main.database || open.host != main.host || open.port != main.port)
        vault.open(main);
}

namespace {

void openVault()
{
    OpenBenchVault();
}

// One row a document of the statement's rows, as the lists show them.
std::function<QString(const zav::db::SqlDialect&)> oneRowADocument(
    const std::function<QString(const zav::db::SqlDialect&)>& sql)
{
    // The given function is captured by copy, so the returned one can outlive it. Where the inner
    // statement yields a row for each of a document's five versions, the outer one leaves a single
    // row.
    return [sql](const zav::db::SqlDialect& d) {
        return QStringLiteral("SELECT DISTINCT CatalogueID FROM (") + sql(d) + QStringLiteral(") AS zavbench_listed");
    };
}

// Describes one pick-list load twice: as the application's call and as the bare statement. The
// application takes the query itself, while the statement needs it copied field by field into
// criteria, so a field added to the query has to be copied here as well or the two would list
// different rows.
RegisterLoad vaultLoad(const char* name, const char* label, const QString& statuses)
{
    zav::VaultDocumentListQuery query;
    query.categories = allCategories();
    query.workStatuses = statuses;
    // An upper bound far beyond the seeded dates, so that the date range does not cut off a
    // version at its end.
    query.createdTo = QDate(9999, 12, 31);
    const auto sql = [query](const zav::db::SqlDialect& d) {
        zav::VaultDocumentCriteria c;
        c.categories = query.categories;
        // The dates widen to whole days, from midnight to 23:59:59, so that a version created at
        // 09:00 on the last day is still inside the range.
        c.createdFrom = QDateTime(query.createdFrom, QTime(0, 0));
        c.createdTo = QDateTime(query.createdTo, QTime(23, 59, 59));
        c.workStatusSet = query.workStatuses;
        c.sortName = query.sort;
        c.pickListColumns = true;
        return Inlined(d, [&](QVariantList& params) { return zav::VaultDocumentListSql(c, d, params); });
    };
    // Both lambdas hold their own copy of the query, since they run after this function has
    // returned. The vault is opened inside the load because the slot may be on another engine's
    // database by then.
    RegisterLoad load{QString::fromLatin1(name), QString::fromLatin1(label),
                      [query](zav::ui::GridModel& m) {
                          openVault();
                          zav::RetrieveVaultDocumentList(m, query);
                      },
                      sql};
    // The pick-list shows each document once, after a blank row.
    load.shownStatement = oneRowADocument(sql);
    // The application's list can hold one row more than the statement returns, and the expected
    // count has to allow for it.
    load.addedRows = query.addBlank ? 1 : 0;
    return load;
}

// The documents panel's load: every status but OBSOLETE, every archive
// state, the whole date range; keywords on code, title and subject.
zav::VaultDocumentCriteria gridCriteria(bool keyword, const QString& sort)
{
    zav::VaultDocumentCriteria c;
    c.categories = allCategories();
    c.createdFrom = QDateTime(QDate(1930, 1, 1), QTime(0, 0));
    c.createdTo = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    c.workStatusSet = QStringLiteral("0123456");
    c.archiveBox = -1;
    c.sortName = sort;
    // The phrase "document 12" occurs in the titles and subjects of documents 12, 120 to 129, 1200
    // to 1299 and 12000 to 12999, which makes 1,111 of the 20,000. The codes do not contain the
    // word, so searching them adds work but no documents.
    if (keyword) {
        c.keywordText = QStringLiteral("(") + QChar(12) + QStringLiteral(" LIKE document 12") + QChar(13)
            + QStringLiteral(")");
        c.searchCodeTitle = 1;
        c.searchSubject = 1;
    }
    return c;
}

// Builds the criteria once and gives a copy to both the application's load and the bare statement,
// so the two cannot drift apart. Only the application is told whether the grid is expanded; the
// statement is the same either way, and what differs is the number of rows it is expected to show.
RegisterLoad gridLoad(const QString& name, const QString& label, bool keyword, int expanded, const QString& sort)
{
    const zav::VaultDocumentCriteria criteria = gridCriteria(keyword, sort);
    const auto sql = [criteria](const zav::db::SqlDialect& d) {
        return Inlined(d, [&](QVariantList& params) { return zav::VaultDocumentListSql(criteria, d, params); });
    };
    RegisterLoad load{name, label,
                      [criteria, expanded](zav::ui::GridModel& m) {
                          openVault();
                          zav::VaultDocumentGridArgs args;
                          args.criteria = criteria;
                          args.expanded = expanded;
                          zav::RetrieveVaultDocumentList(m, args);
                      },
                      sql};
    // Collapsed, the grid shows each document once.
    if (expanded == 0)
        load.shownStatement = oneRowADocument(sql);
    return load;
}

// Four named loads cover collapsed and expanded, with and without the keyword. The 40 sort orders
// follow, all collapsed and without the keyword, so that they differ from the default load in the
// order alone.
QList<RegisterLoad> gridLoads()
{
    QList<RegisterLoad> loads{
        gridLoad(QStringLiteral("default"), QStringLiteral("RetrieveVaultDocumentList, documents grid, one row a document"),
                 false, 0, QStringLiteral("DEFAULT")),
        gridLoad(QStringLiteral("expanded"), QStringLiteral("RetrieveVaultDocumentList, documents grid, expanded"), false, 1,
                 QStringLiteral("DEFAULT")),
        gridLoad(QStringLiteral("keyword"), QStringLiteral("RetrieveVaultDocumentList, keyword in code, title, subject"),
                 true, 0, QStringLiteral("DEFAULT")),
        gridLoad(QStringLiteral("keywordExpanded"),
                 QStringLiteral("RetrieveVaultDocumentList, keyword in code, title, subject, expanded"), true, 1,
                 QStringLiteral("DEFAULT")),
    };
    // These six carry their direction in their own wording, so they are listed in full. The 17
    // names below each give a plain and a " Descending" order.
    QStringList sorts{QStringLiteral("Latest Approved"), QStringLiteral("Approved Ascending"),
                      QStringLiteral("Latest Received"), QStringLiteral("Received Ascending"),
                      QStringLiteral("Latest Date"),     QStringLiteral("Date Ascending")};
    for (const char* name : {"Category", "Owner", "Author", "Catalog", "Code", "Title", "Priority", "WorkStatus",
                             "Themes", "Events", "Archive", "Transmittal", "Office Location", "File Type", "File Size",
                             "Received", "Approved By"})
        sorts << QLatin1String(name) << QLatin1String(name) + QStringLiteral(" Descending");
    // The load's name is its position, padded to two digits: sort06 is Category and sort07 is
    // Category Descending. Putting a new order anywhere but at the end renames those after it, and
    // results kept under the old names would no longer compare.
    for (int i = 0; i < sorts.size(); ++i)
        loads << gridLoad(QStringLiteral("sort%1").arg(i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("RetrieveVaultDocumentList, sorted by ") + sorts[i], false, 0, sorts[i]);
    return loads;
}

// Must not exceed kDocuments, because the check reads the IDs from 1 up to this number and expects
// an answer for each.
constexpr int kFieldReads = 10000;

}  // namespace

// The name of a column serves as its caption source as well, taken from the application's own
// column list, so the grid measured here follows a change to that list.
RegisterBench VaultDocumentGridBench()
{
    RegisterBench b;
    b.key = QStringLiteral("VaultGrid");
    b.title = QStringLiteral("vault documents grid, 20,000 documents with 100,000 versions");
    b.pgDatabase = QStringLiteral("zavbench_vaultgrid");
    b.items = kDocuments;
    b.fill = fill;
    for (const QString& name : zav::VaultDocumentGridColumns())
        b.columns << zav::ui::GridColumn{name, name, 1440, false};
    b.loads = gridLoads;
    // Every document read has its certificate text.
    static int found = 0;
    b.checks = {{QStringLiteral("certificate"), [] {
                     openVault();
                     // Reset on every run; otherwise repeated runs would add up and the comparison
                     // below would fail.
                     found = 0;
                     for (int id = 1; id <= kFieldReads; ++id)
                         if (!zav::GetVaultDocumentField(id, 1, QStringLiteral("CERTIFICATE")).isEmpty())
                             ++found;
                 }}};
    // Looks at the count of the last run. An empty text means that every read gave a certificate;
    // otherwise the text says how many did.
    b.checkMeasured.insert(QStringLiteral("certificate"), [] {
        return found == kFieldReads ? QString()
                                    : QStringLiteral("%1 of %2 certificates read").arg(found).arg(kFieldReads);
    });
    return b;
}

// Uses the same seeding as the grid's benchmark but a PostgreSQL database of its own, so the two
// can be filled and measured independently.
RegisterBench VaultDocumentListBench()
{
    RegisterBench b;
    b.key = QStringLiteral("VaultDocuments");
    b.title = QStringLiteral("vault document pick-list, 20,000 documents with 100,000 versions");
    b.pgDatabase = QStringLiteral("zavbench_vault");
    b.items = kDocuments;
    b.fill = fill;
    b.columns = {zav::ui::gridColumn("QADocID"), zav::ui::gridColumn("QADocNo"), zav::ui::gridColumn("QADocTitle"),
                 zav::ui::gridColumn("QADocCertificate")};
    // The work statuses are a string of single digits, so 46 asks for statuses 4 and 6, while an
    // empty string sets no limit.
    b.loads = [] {
        return QList<RegisterLoad>{
            vaultLoad("approved", "RetrieveVaultDocumentList, approved and certified, default order", QStringLiteral("46")),
            vaultLoad("allStatuses", "RetrieveVaultDocumentList, every work status, default order", QString()),
        };
    };
    return b;
}

}  // namespace zavbench
