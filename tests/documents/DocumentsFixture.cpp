/*
 * Shared groundwork for tests of the document register: it signs in a user, fills the register
 * tables with rows and reads values back. Set-up builds on RegisterTest and leaves an officer
 * logged in, after which a test inserts types, themes, documents, variants and versions as it
 * needs them. A version row points to its variant by document number and variant level, and a
 * variant points to its document by number, so rows are best added from the document downwards.
 * Some state lives in zav globals rather than in the fixture object, which is why set-up and
 * tear-down assign them.
 */
#include "DocumentsFixture.h"

#include "core/Globals.h"
#include "core/RecordsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace documentstest {

// Creates missing parent folders first; if that fails, the open below reports it. A failed ASSERT
// leaves only this function, so a caller that must not go on has to check HasFatalFailure itself.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

zav::DocumentListArgs everyVersionOf(const QString& typeIDs)
{
    zav::DocumentListArgs a;
    a.typeIDs = typeIDs;
    a.view = 1;
    // Assigned outright so the result does not depend on the default the struct gives this field.
    a.workStatusDigits = QString();
    a.sortName = QStringLiteral("Catalog");
    return a;
}

void DocumentsTest::SetUp()
{
    RegisterTest::SetUp();
    // A skip or fatal failure in the base set-up only returns from that function, so without this
    // check the inserts below would still run.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Stored too: the register's writers check the stored level.
    addUser(3, QStringLiteral("Olga Officer"), QString(), zav::kLevelOfficer);
    logIn(3, QStringLiteral("Olga Officer"), zav::kLevelOfficer);
    zav::gDocInfoRecordsPath = QStringLiteral("/records/Documented Information/");
}

void DocumentsTest::TearDown()
{
    // The global outlives the fixture object, so a root set by one test would otherwise still be
    // in place for the next.
    zav::gRecordsPath.clear();
    RegisterTest::TearDown();
}

void DocumentsTest::useRecordsRoot(const QString& root)
{
    // The mark's path is made by plain joining, so the root must end in a slash: "/tmp/r" becomes
    // "/tmp/r/", while "/tmp/r/" stays as it is.
    zav::gRecordsPath = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(zav::gRecordsPath));
    QFile mark(zav::gRecordsPath + QLatin1String(zav::kRecordsRootMark));
    // Opening for writing is enough to create the mark as an empty file; it closes when the
    // function returns.
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly)) << mark.fileName().toStdString();
}

void DocumentsTest::addType(int id, const QString& name, bool active, bool pdf, const QString& proforma)
{
    insert(QStringLiteral("tblZAV_DocInfoTypes"), {{"DocTypeID", id},
                                                   {"DocType", name},
                                                   {"Active", active ? 1 : 0},
                                                   {"OpenAsPDF", pdf ? 1 : 0},
                                                   {"ReviewIntervalMonths", 12},
                                                   {"CodeProforma", proforma}});
}

void DocumentsTest::addTheme(int id, const QString& title, bool closed)
{
    insert(QStringLiteral("tblZAV_DocInfoThemesList"),
           {{"ThemeID", id}, {"ThemeTitle", title}, {"ThemeDetails", title + QStringLiteral(" notes")}, {"Closed", closed ? 1 : 0}});
}

void DocumentsTest::addDocument(int id, int type, const QString& code, const QString& title, int system)
{
    QVariantMap row{{"CatalogueID", id}, {"fDocTypeID", type}, {"DocTitle", title}, {"fSystemID", system},
                    {"HistoryLog", QStringLiteral("01/01/2026 New Document created by  Olga Officer.")}};
    // A null code leaves the column out of the insert, so the database decides its value, whereas
    // an empty but non-null string is stored as given.
    if (!code.isNull())
        row.insert(QStringLiteral("DocCode"), code);
    insert(QStringLiteral("tblZAV_DocInfoRegister"), row);
}

void DocumentsTest::addVariant(int document, int level, const QString& author, const QString& owner,
                               const QString& office, int priority, int theme)
{
    insert(QStringLiteral("tblZAV_DocInfoRegisterVariants"), {{"fCatalogueID", document},
                                                              {"VariantLevel", level},
                                                              {"Author", author},
                                                              {"DocOwner", owner},
                                                              {"OfficeLocation", office},
                                                              {"fPriorityID", priority},
                                                              {"fThemeID", theme}});
}

void DocumentsTest::addVersion(const Version& v)
{
    // FileVerExtension is derived, not passed in: a space, the variant padded with zeros to four
    // digits, a space and the level, so variant 2 at level A gives " 0002 A".
    insert(QStringLiteral("tblZAV_DocInfoRegisterVersions"),
           {{"fCatalogueID", v.document},
            {"fVariantLevelID", v.variant},
            {"VersionLevel", v.level},
            {"DateCreated", v.created},
            {"ApprovedBy", v.approvedBy},
            {"DateApproved", v.approvedOn},
            {"fWorkStatusID", v.status},
            {"WinFolderID", 1},
            {"FileVerExtension", QStringLiteral(" %1 %2").arg(v.variant, 4, 10, QLatin1Char('0')).arg(v.level)},
            {"RepositoryPath", v.repository},
            {"FileType", v.fileType},
            {"SizeOnDisk", v.size},
            {"ExternalPath", v.external}});
}

void DocumentsTest::clearRegister()
{
    // Children go before parents, so no step leaves a version or variant pointing to a deleted
    // row. Types and themes stay.
    for (const char* table : {"tblZAV_DocInfoRegisterVersions", "tblZAV_DocInfoRegisterVariants", "tblZAV_DocInfoRegister"})
        conn().exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

// Table, column and condition are pasted into the SQL as text; only params are bound, one for each
// question mark in the condition and in the same order.
QVariant DocumentsTest::field(const QString& table, const QString& column, const QString& where,
                              const QVariantList& params)
{
    return value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where,
                 params);
}

// Conversion with toInt turns a NULL into 0, so a result of 0 does not by itself prove that a
// status of 0 was stored.
int DocumentsTest::status(int document, int variant, const QString& level)
{
    return field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("fWorkStatusID"),
                 QStringLiteral("fCatalogueID = ? AND fVariantLevelID = ? AND VersionLevel = ?"),
                 {document, variant, level})
        .toInt();
}

}  // namespace documentstest
