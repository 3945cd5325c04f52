#pragma once

#include "../documents/DocumentsFixture.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Texts as the failures show them.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The documents fixture's database with Ada Admin (user 1, Administrator)
// logged in, and the requirements, clause rows and links of the matrix
// written straight into their tables.
namespace compliancetest {

class ComplianceTest : public documentstest::DocumentsTest
{
protected:
    void SetUp() override;

    // A requirement with a clause row for each of the systems given (texts
    // of systems 1, 2, 3; a null text leaves that row out).
    void addRequirement(int id, const QString& title, const QString& how = QString(),
                        const QStringList& clauses = {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
                        bool active = true);
    void link(int requirement, int document);
    // A document of type 1 with one version per status given (variant 1,
    // levels A, B, ...).
    void addApprovedDocument(int id, const QString& code, const QString& title, int variants = 1);
    // "id|title|how|9001|45001|14001" per stored requirement, by id.
    QStringList storedRequirements();
    // "requirement|document" per link, by requirement and document.
    QStringList storedLinks();
    // Ordinary users meet the routines too.
    void logInAs(int level);
};

}  // namespace compliancetest
