#pragma once

#include "PlanFixture.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace surveillancetest {

// An activity as a test writes it; dates are ISO text, "" for none.
struct Activity
{
    int id = 0;
    QString reference;
    int type = 1;
    QString actualStart = {};
    QString plannedStart = QStringLiteral("2026-01-05");
    QString plannedEnd = QStringLiteral("2026-01-06");
    QString actualEnd = {};
    int cancelled = 0;
    int location = 2;
    int department = 4;
    int project = 6;
    int system = 1;
    QString company = QStringLiteral("Acme Audits");
    QString lead = QStringLiteral("Lee Lead");
};

struct Finding
{
    int id = 0;
    int adi = 0;
    QString details = QStringLiteral("Guard missing");
    int failed = 0;
    int resolved = 0;
    int sirType = 1;
    int document = 0;
    QString clause = QStringLiteral("7.1");
};

// ISO date of today plus days.
QString daysFromToday(int days);

// The activities' fixture with the findings' lists: three activity types of
// their own (1 Internal Audit level 2, 2 Fire/Evac Drill level 4, 3 Site
// Inspection level 1), department 5 Office and the improvement types 1
// Opportunity, 2 NCR and 3 Old Type (inactive).
class SurveillanceTest : public plantest::PlanTest
{
protected:
    void SetUp() override;

    void addActivity(const Activity& a);
    void addFinding(const Finding& f);
    // A user of that level, stored and logged in.
    void logInAs(int level);
    QVariant findingField(int findingID, const QString& column);
};

}  // namespace surveillancetest
