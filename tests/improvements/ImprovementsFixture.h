#pragma once

#include "support/RegisterFixture.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// A fresh database of the program's schema on each engine with the lists a
// request points at, five users and a scripted prompt. Short dates are
// dd/MM/yyyy.
namespace improvementstest {

// A request as a test writes it; dates are ISO text, status 1 Raised ...
// 5 Closed.
struct Request
{
    int id = 0;
    QString reference;
    int status = 1;
    QString raised = QStringLiteral("2026-01-10");
    QString initiator = QStringLiteral("Olga Officer");
    QString details = QStringLiteral("Guard missing");
    QString issuedTo = {};
    QString company = {};
    QString email = {};
    QString issued = {};
    QString due = {};
    QString corrective = {};
    QString preventive = {};
    QString rootCause = {};
    QString evidence = {};
    QString tracking = {};
    QVariant risk = 2;
    QVariant issuedBy = {};
    int system = 1;
};

inline const QString& kCipherKey = zavtest::kTestCipherKey;

class ImprovementsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override;

    void addRequest(const Request& r);
    void addUser(int id, const QString& name, const QString& email, int level, int riskAlert,
                 const QString& role = QString())
    {
        RegisterTest::addUser(id, name, email, level, role, riskAlert);
    }
    void setPrefix(const QString& prefix);
    QVariant field(int sirID, const QString& column);
    // The users alerted of a request, by id.
    QList<int> alerted(int sirID);
};

}  // namespace improvementstest
