#pragma once

#include "support/RegisterFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A fresh database of the program's schema on each engine with the lists an
// activity points at (locations 2 Perth and 3 Darwin, department 4 Works,
// job 6 J-100 Bridge, systems as seeded), three activity types, users and a
// scripted prompt. Short dates are dd/MM/yyyy.
namespace plantest {

// An activity as a test writes it; dates are ISO text, "" for none.
struct Activity
{
    int id = 0;
    QString reference;
    int type = 1;
    int system = 1;
    int location = 2;
    int department = 4;
    int project = 6;
    QString plannedStart = QStringLiteral("2026-03-02");
    QString plannedEnd = QStringLiteral("2026-03-03");
    QString actualStart = {};
    QString actualEnd = {};
    QString scope = QStringLiteral("Site walk");
    QString company = QStringLiteral("Internal");
    QString lead = QStringLiteral("Olga Officer");
    int cancelled = 0;
    int discontinued = 0;
};

class PlanTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override;
    // A test's own rows, written once the lists are (not when the test is skipped).
    virtual void seedPlan() {}

    // Types 1 Fire Drill (30 days, level 3), 2 Internal Audit (365 days,
    // level 1), 3 Spot Check (no repeat, level 4, inactive).
    void addTypes();
    void addActivity(const Activity& a);
    void setPrefix(const QString& prefix);
    QVariant field(int adiID, const QString& column);
    // Column values of every activity, ordered by ADIID: "id|value".
    QStringList column(const QString& column);
};

// A date as the plan's rows store it.
inline QString iso(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

}  // namespace plantest
