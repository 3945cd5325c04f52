/*
 * Builds a vault in the test database and fills its tables row by row for the tests. SetUp makes
 * the tables over conn() and only then opens the vault slot, through which the readers under test
 * look at the same tables. The helpers write the ids they are given without looking for the rows
 * these point to, so a test has to add matching categories, documents, variants and versions
 * itself.
 */
#include "VaultFixture.h"

#include "platform/db/Slots.h"

namespace vaulttest {

void VaultTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in the base returns only from the base's SetUp, so without this
    // check the table building would go on regardless.
    if (IsSkipped() || HasFatalFailure())
        return;
    CreateVaultTables(conn());
    ASSERT_TRUE(zav::db::slot(zav::db::kVaultSlot).open(params()));
}

void VaultTest::TearDown()
{
    // GoogleTest calls TearDown after a skipped or failed SetUp too, so the slot may never have
    // been opened here.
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
    // The subject repeats the title after "About ", so a word of the title is found in the subject
    // as well. Job 0 stands for no job.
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
