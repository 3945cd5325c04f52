#pragma once

#include "core/Globals.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// A fresh database of the program's schema on each engine, with criteria,
// users, documents and two risk items, and a scripted prompt.
namespace risktest {

class RiskTest : public zavtest::DbTest
{
protected:
    void SetUp() override;

    zav::ui::ScriptedPrompt& prompt() { return *prompt_; }
    // "title|text" of every box shown.
    QStringList boxes() const;

    void addItem(int id, int likelihood, const QString& tracking = QString());
    void addImpact(int item, int criteria, int consequence, bool opportunity = false, int doc = 0,
                   const QString& details = QStringLiteral("details"));
    QVariant value(const QString& sql, const QVariantList& params = {});
    QString tracking(int item);
    // The logged-in user as stored, with this level, for the routines that
    // check the level stored.
    void storeLoggedInUser(int level = zav::kLevelAdministrator);
    // Makes the engine refuse updates (or inserts) of a table's rows that
    // meet the condition (SQL on NEW).
    void refuse(const QString& table, const QString& event, const QString& condition);

private:
    zav::ui::ScopedScriptedPrompt prompt_;
};

}  // namespace risktest
