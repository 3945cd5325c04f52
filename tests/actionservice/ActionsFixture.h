#pragma once

#include "core/Globals.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"
#include "support/RegisterFixture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A fresh database of the program's schema on each engine, with a few
// reference rows the actions point at, and a scripted prompt.
namespace actionstest {

// An action as a test writes it; dates are ISO text.
struct Action
{
    int id = 0;
    int module = 4;
    QString title = QStringLiteral("Fix it");
    QString raised = QStringLiteral("2026-01-10");
    QString byWho = {};
    QString byWhen = {};
    QString reply = {};
    int closed = 0;
    QString dateClosed = {};
    int priority = 2;
    int system = 1;
    int location = 0;
    int department = 0;
    int project = 0;
    int sir = 0;
    int ih = 0;
    int risk = 0;
    int type = 0;
    QString byDepartment = {};
};

QString iso(const QDate& date);

class ActionsTest : public zavtest::DbTest
{
protected:
    void SetUp() override;

    zav::ui::ScriptedPrompt& prompt() { return *prompt_; }
    // "title|text" of every box shown.
    QStringList boxes() const { return zavtest::BoxTexts(*prompt_); }

    void addAction(const Action& a);
    QVariant field(int actionID, const QString& column);

private:
    zav::ui::ScopedScriptedPrompt prompt_;
};

}  // namespace actionstest
