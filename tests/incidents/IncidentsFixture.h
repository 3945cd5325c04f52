#pragma once

#include "core/Globals.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

// A fresh database of the program's schema on each engine with the lists an
// incident points at (systems 2 Safety and 3 Environment with their seeded
// types 1-3 and severities 1-5, locations 2 Perth and 3 Darwin, department 4
// Works, job 6 J-100, classifications, an audit 9 "ADI-009", own document 11
// "QP-11 Site Rules") and a scripted prompt. Short dates are dd/MM/yyyy.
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

class IncidentsTest : public zavtest::DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::ui::ScriptedPrompt& prompt() { return *prompt_; }
    // "title|text" of every box shown.
    QStringList boxes() const;

    void addIncident(const Incident& incident);
    void setPrefix(const QString& prefix);
    QVariant field(int ihID, const QString& column);

private:
    zav::ui::ScopedScriptedPrompt prompt_;
    QLocale previousLocale_;
};

}  // namespace incidentstest
