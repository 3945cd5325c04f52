#pragma once

#include "VaultTables.h"
#include "support/RegisterFixture.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// A vault of the sibling product built beside the program's tables in the
// test database and reached through the vault slot, as the program reaches
// the real one: a SQLite file or a database on the test server.
namespace vaulttest {

struct VaultVersion
{
    int catalogueID = 0;
    int variant = 1;
    int major = 1;
    int minor = 0;
    int workStatus = 4;
    QDateTime created = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
    int deleted = 0;
    int archived = 0;
    int archiveBox = 0;
    QVariant transmittal = {};
    QString extension = QStringLiteral(".docx");
    int provider = 1;
    QVariant micro = 0;
    QVariant approved = {};
    QVariant note = {};
};

class VaultTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Category with its repository (none when repository is 0) and the
    // preambles of its version labels.
    void addCategory(int id, const QString& name, int repository = 1, const QVariant& major = QStringLiteral("Rev "),
                     const QVariant& minor = QStringLiteral("."), const QVariant& micro = QString());
    void addVaultJob(int id, const QString& number, const QString& name, const QString& client,
                     const QVariant& started, int closed = 0);
    void addDocument(int id, int category, const QVariant& code, const QString& title,
                     const QString& owner = QStringLiteral("Quality"));
    void addVariant(int catalogueID, int level, const QString& author = QStringLiteral("Ann"),
                    const QVariant& office = QVariant(), int priority = 1);
    void addVersion(const VaultVersion& v);
};

}  // namespace vaulttest
