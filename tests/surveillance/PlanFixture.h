#pragma once

#include "core/Globals.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A fresh database of the program's schema on each engine with the lists an
// activity points at (locations 2 Perth and 3 Darwin, department 4 Works,
// job 6 J-100 Bridge, systems as seeded), three activity types, users and a
// scripted prompt. Short dates are dd/MM/yyyy.
namespace plantest {

extern const QString kCipherKey;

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

class PlanTest : public zavtest::DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::ui::ScriptedPrompt& prompt() { return *prompt_; }
    // "title|text" of every box shown.
    QStringList boxes() const;

    // Types 1 Fire Drill (30 days, level 3), 2 Internal Audit (365 days,
    // level 1), 3 Spot Check (no repeat, level 4, inactive).
    void addTypes();
    void addActivity(const Activity& a);
    void addUser(int id, const QString& name, const QString& email, int level, const QString& role = QString());
    static void logIn(int id, const QString& name, int level);
    void setPrefix(const QString& prefix);
    QVariant field(int adiID, const QString& column);
    // Column values of every activity, ordered by ADIID: "id|value".
    QStringList column(const QString& column);

private:
    zav::ui::ScopedScriptedPrompt prompt_;
    QLocale previousLocale_;
};

}  // namespace plantest
