#pragma once

#include "core/Globals.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

// A fresh database on each engine with three activity types (risk levels 1,
// 2 and 4), two improvement types ("Opportunity", "NCR"), locations,
// departments, a job, users of each level and a scripted prompt. Short
// dates are dd/MM/yyyy.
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

class SurveillanceTest : public zavtest::DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::ui::ScriptedPrompt& prompt() { return *prompt_; }
    // "title|text" of every box shown.
    QStringList boxes() const;

    void addActivity(const Activity& a);
    void addFinding(const Finding& f);
    // A user of that level, stored and logged in.
    void logInAs(int level);
    QVariant field(int findingID, const QString& column);

private:
    zav::ui::ScopedScriptedPrompt prompt_;
    QLocale previousLocale_;
};

}  // namespace surveillancetest
