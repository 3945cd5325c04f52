#pragma once

#include "support/RegisterFixture.h"

#include <QString>
#include <QVariant>

// The register fixture with the lists an incident points at (systems 2
// Safety and 3 Environment with their seeded types 1-3 and severities 1-5,
// the shared places, classifications, an audit 9 "ADI-009", own document 11
// "QP-11 Site Rules").
namespace incidentstest {

// An incident as a test writes it; dates are ISO text, "" stores Null.
struct Incident
{
    int id = 0;
    QString reference;
    int status = 1;
    QString occurred = QStringLiteral("2026-01-10");
    QString reported = QStringLiteral("2026-01-11");
    QString reportedBy = QStringLiteral("Rita Reporter");
    QString details = QStringLiteral("Slip on wet floor");
    int system = 2;
    int type = 1;
    int severity = 3;
    QVariant risk = 2;
    QString target = {};
    QString closed = {};
    QString notified = {};
    int notifiable = 0;
    int location = 2;
    int department = 4;
    int project = 6;
    int adi = 0;
    int document = 0;
    int class1 = 0;
    int class2 = 0;
    int class3 = 0;
    QString tracking = {};
};

class IncidentsTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override;

    void addIncident(const Incident& incident);
    void setPrefix(const QString& prefix);
    QVariant field(int ihID, const QString& column);
};

}  // namespace incidentstest
