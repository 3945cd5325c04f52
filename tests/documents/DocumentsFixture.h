#pragma once

#include "documents/DocumentQuery.h"
#include "support/RegisterFixture.h"

#include <QString>
#include <QVariant>

// A fresh database of the program's schema on each engine (the four
// standards and the type "ISO Standard" come with it), Olga Officer logged
// in, short dates dd/MM/yyyy, today 16/12/2026.
namespace documentstest {

// Writes a whole file, making its folder.
void writeFile(const QString& path, const QByteArray& bytes);

// The list as the panel loads it expanded: every version of the types
// (";"-list), every status, by catalogue number.
zav::DocumentListArgs everyVersionOf(const QString& typeIDs);

// A version as a test writes it straight into the tables.
struct Version
{
    int document = 0;
    int variant = 1;
    QString level = QStringLiteral("A");
    QString created = QStringLiteral("2026-01-10 09:00:00");
    int status = 0;
    QVariant approvedOn = {};
    QVariant approvedBy = {};
    QString fileType = {};
    double size = 0;
    QString external = {};
    QString repository = {};
};

class DocumentsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override;

    void addType(int id, const QString& name, bool active = true, bool pdf = false, const QString& proforma = {});
    void addTheme(int id, const QString& title, bool closed = false);
    void addDocument(int id, int type, const QString& code, const QString& title, int system = 1);
    void addVariant(int document, int level, const QString& author = {}, const QString& owner = {},
                    const QString& office = {}, int priority = 1, int theme = 0);
    void addVersion(const Version& v);
    // Removes the documents that come with a new database.
    void clearRegister();
    // Makes `root` the records root as the set-up leaves it: there, marked.
    void useRecordsRoot(const QString& root);
    void TearDown() override;
    QVariant field(const QString& table, const QString& column, const QString& where, const QVariantList& params = {});
    int status(int document, int variant, const QString& level);
};

}  // namespace documentstest
