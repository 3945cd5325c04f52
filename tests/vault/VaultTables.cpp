/*
 * Creates a set of vault tables on the connection it is given and puts one repository row in them,
 * so that code reading the vault has a schema to query. Column types that vary between databases
 * are asked of the connection's dialect and filled into the CREATE TABLE texts; these are then run
 * one after another, and the row goes in last. The tables must not exist beforehand, since the
 * statements are plain CREATE TABLE. Apart from that one row they start empty, and the caller
 * inserts whatever else it needs.
 */
#include "VaultTables.h"

#include "core/AccessRights.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <QStringList>

namespace vaulttest {

using zav::db::ColumnType;

namespace {

// The vault is the sibling product's database, which the program only reads.
const zav::OpenRoutine kOpenVaultTables{"zavtest::CreateVaultTables",
                                        "the tests and benchmarks make the vault's tables the program reads", zav::Writes::wholeSchema()};

}  // namespace

void CreateVaultTables(zav::db::Connection& conn)
{
    // Held in a named local so that it lives until the function returns, past the last exec. An
    // unnamed temporary would be gone at the end of this statement.
    const zav::Permit permit = kOpenVaultTables.openOnly(conn);
    const zav::db::SqlDialect& d = conn.dialect();
    const QString text = d.columnType(ColumnType::Text, 255);
    const QString memo = d.columnType(ColumnType::Memo);
    const QString when = d.columnType(ColumnType::DateTime);
    // The placeholders are numbered per statement: %1 is the short text type throughout, but %2 is
    // the memo type in UtblDVX_Documents (Subject) and the date type in the others that use it
    // (DateCreated, DateStarted). No foreign keys are declared, so rows can be inserted in any
    // order and may point at ids that do not exist. Tables without a PRIMARY KEY, such as
    // UtblDVX_Versions, also take duplicate rows.
    const QStringList tables = {
        QStringLiteral("CREATE TABLE UtblDVX_Documents (CatalogueID INTEGER PRIMARY KEY, fCategoryID INTEGER,"
                       " fJobID INTEGER, fJobStageID INTEGER, DocCode %1, DocTitle %1, Subject %2, OwnerName %1,"
                       " CertificateID INTEGER, Template INTEGER, fDocProvider INTEGER)")
            .arg(text, memo),
        QStringLiteral("CREATE TABLE UtblDVX_Variants (fCatalogueID INTEGER, fCategoryID INTEGER,"
                       " VariantLevel INTEGER, Author %1, VariantNote %1, DateCreated %2, Priority INTEGER,"
                       " fThemeID INTEGER, fEventID INTEGER, Complete INTEGER, Budget FLOAT, Actual FLOAT,"
                       " Forecast FLOAT, OfficeLoc %1)")
            .arg(text, when),
        QStringLiteral("CREATE TABLE UtblDVX_Versions (fCatalogueID INTEGER, fCategoryID INTEGER,"
                       " fVariantLevel INTEGER, MajorVerState INTEGER, MinorVerState INTEGER, MicroVerState INTEGER,"
                       " DateCreated %2, ApprovedBy %1, DateApproved %2, WorkStatus INTEGER, VersionNote %1,"
                       " Archived INTEGER, fArchiveBoxID INTEGER, Deleted INTEGER, Transmittal %1,"
                       " DateReceived %2, VerFileExtension %1, fDocProvider INTEGER, WinFolderID INTEGER,"
                       " FileSize INTEGER)")
            .arg(text, when),
        QStringLiteral("CREATE TABLE tblDVX_CategoriesList (CategoryID INTEGER PRIMARY KEY, CategoryName %1,"
                       " VerMajorPreamble %1, VerMinorPreamble %1, VerMicroPreamble %1, fRepositoryID INTEGER)")
            .arg(text),
        QStringLiteral("CREATE TABLE tblDVX_RepositoriesList (RepositoryID INTEGER PRIMARY KEY, DriveName %1,"
                       " PathName %1)")
            .arg(text),
        QStringLiteral("CREATE TABLE tblDVX_ExternalLinks (fCatalogueID INTEGER, FileVersionExt %1, LinkedPath %1)")
            .arg(text),
        QStringLiteral("CREATE TABLE tblDVX_ProvidersList (ProviderID INTEGER PRIMARY KEY, ProviderName %1,"
                       " ProviderExtension %1)")
            .arg(text),
        QStringLiteral("CREATE TABLE tblDVX_ThemesList (ThemeID INTEGER PRIMARY KEY, ThemeTitle %1,"
                       " ThemeDetails %1, Closed INTEGER, HOJGroupName %1)")
            .arg(text),
        QStringLiteral("CREATE TABLE tblDVX_EventsList (EventID INTEGER PRIMARY KEY, EventTitle %1,"
                       " EventDetails %1, fJobID INTEGER, EventClosed INTEGER)")
            .arg(text),
        QStringLiteral("CREATE TABLE tblDVX_ArchiveBoxList (BoxID INTEGER PRIMARY KEY, BoxName %1)").arg(text),
        QStringLiteral("CREATE TABLE tblDVX_VariantDefinitions (fCategoryID INTEGER, fCatalogueID INTEGER,"
                       " VariantLevel INTEGER, VariantDefinition %1)")
            .arg(text),
        QStringLiteral("CREATE TABLE tblHOJ_JobsList (JobID INTEGER PRIMARY KEY, JobNumber %1, JobName %1,"
                       " ClientName %1, DateStarted %2, JobClosed INTEGER)")
            .arg(text, when),
        QStringLiteral("CREATE TABLE tblHOJ_JobStages (JobStageID INTEGER PRIMARY KEY, StageCode %1, StageTitle %1)")
            .arg(text),
    };
    for (const QString& sql : tables)
        conn.exec(sql);
    // There is no column list, so the values follow the column order declared above: RepositoryID,
    // DriveName, PathName. A category with fRepositoryID 1 joins to this row.
    conn.exec(QStringLiteral("INSERT INTO tblDVX_RepositoriesList VALUES (1, 'V:', '/vault')"));
}

}  // namespace vaulttest
