#include "VaultFixture.h"

#include "platform/db/Slots.h"

namespace vaulttest {

using zav::db::ColumnType;

void CreateVaultTables(zav::db::Connection& conn)
{
    const zav::db::SqlDialect& d = conn.dialect();
    const QString text = d.columnType(ColumnType::Text, 255);
    const QString memo = d.columnType(ColumnType::Memo);
    const QString when = d.columnType(ColumnType::DateTime);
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
    conn.exec(QStringLiteral("INSERT INTO tblDVX_RepositoriesList VALUES (1, 'V:', '/vault')"));
}

void VaultTest::SetUp()
{
    RegisterTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    CreateVaultTables(conn());
    ASSERT_TRUE(zav::db::slot(zav::db::kVaultSlot).open(params()));
}

void VaultTest::TearDown()
{
    zav::db::slot(zav::db::kVaultSlot).close();
    RegisterTest::TearDown();
}

void VaultTest::addCategory(int id, const QString& name, int repository, const QVariant& major, const QVariant& minor,
                            const QVariant& micro)
{
    insert(QStringLiteral("tblDVX_CategoriesList"),
           {{"CategoryID", id}, {"CategoryName", name}, {"VerMajorPreamble", major}, {"VerMinorPreamble", minor},
            {"VerMicroPreamble", micro}, {"fRepositoryID", repository}});
}

void VaultTest::addVaultJob(int id, const QString& number, const QString& name, const QString& client,
                            const QVariant& started, int closed)
{
    insert(QStringLiteral("tblHOJ_JobsList"), {{"JobID", id}, {"JobNumber", number}, {"JobName", name},
                                               {"ClientName", client}, {"DateStarted", started}, {"JobClosed", closed}});
}

void VaultTest::addDocument(int id, int category, const QVariant& code, const QString& title, const QString& owner)
{
    insert(QStringLiteral("UtblDVX_Documents"),
           {{"CatalogueID", id}, {"fCategoryID", category}, {"fJobID", 0}, {"fJobStageID", 0}, {"DocCode", code},
            {"DocTitle", title}, {"Subject", QStringLiteral("About ") + title}, {"OwnerName", owner},
            {"CertificateID", 0}, {"Template", 0}, {"fDocProvider", -5}});
}

void VaultTest::addVariant(int catalogueID, int level, const QString& author, const QVariant& office, int priority)
{
    insert(QStringLiteral("UtblDVX_Variants"),
           {{"fCatalogueID", catalogueID}, {"fCategoryID", 0}, {"VariantLevel", level}, {"Author", author},
            {"VariantNote", QString()}, {"Priority", priority}, {"fThemeID", 0}, {"fEventID", 0},
            {"OfficeLoc", office}});
}

void VaultTest::addVersion(const VaultVersion& v)
{
    insert(QStringLiteral("UtblDVX_Versions"),
           {{"fCatalogueID", v.catalogueID}, {"fCategoryID", 0}, {"fVariantLevel", v.variant},
            {"MajorVerState", v.major}, {"MinorVerState", v.minor}, {"DateCreated", v.created},
            {"WorkStatus", v.workStatus}, {"Archived", v.archived}, {"fArchiveBoxID", v.archiveBox},
            {"Deleted", v.deleted}, {"Transmittal", v.transmittal}, {"VerFileExtension", v.extension},
            {"fDocProvider", v.provider}, {"WinFolderID", 0}, {"FileSize", 12}, {"MicroVerState", v.micro},
            {"DateApproved", v.approved}, {"VersionNote", v.note}});
}

}  // namespace vaulttest
