#pragma once

#include "support/RegisterFixture.h"

#include <QString>
#include <QVariantMap>

// The register fixture with Ann Admin (user 1) logged in, criteria,
// documents and two risk items.
namespace risktest {

class RiskTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override;

    void addItem(int id, int likelihood, const QString& tracking = QString());
    void addImpact(int item, int criteria, int consequence, bool opportunity = false, int doc = 0,
                   const QString& details = QStringLiteral("details"));
    QString tracking(int item);
    // The logged-in user as stored, with this level, for the routines that
    // check the level stored (kLevelUser: for the routines open to every
    // level, which a user not stored is refused).
    void storeLoggedInUser(int level = zav::kLevelAdministrator);
    // Makes the engine refuse updates (or inserts) of a table's rows that
    // meet the condition (SQL on NEW).
    void refuse(const QString& table, const QString& event, const QString& condition);
};

}  // namespace risktest
