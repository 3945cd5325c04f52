#pragma once

#include "core/Globals.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

// A fresh database on each engine with the places, a job, three users and
// two meeting types a meeting points at, a scripted prompt and short dates
// as dd/MM/yyyy.
namespace reviewtest {

struct Meeting
{
    int id = 0;
    int type = 1;
    QString name;
    QString scheduled = QStringLiteral("2026-03-01 09:00:00");
    QVariant heldOn = {};
    QVariant cancelled = 0;
    int system = 1;
    int location = 2;
    int department = 4;
    int job = 0;
    QVariant keyPoints = {};
};

struct Objective
{
    int id = 0;
    QString objective;
    QString target;
    QVariant completed = {};
    QVariant priority = 2;
    int system = 1;
    QString progress = {};
    QString outcome = {};
};

class ReviewTest : public zavtest::DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::ui::ScriptedPrompt& prompt() { return *prompt_; }
    // "title|text" of every box shown.
    QStringList boxes() const;

    void addMeeting(const Meeting& m);
    void addObjective(const Objective& o);
    void addAttendee(int meetingID, int userID, int apologies = 0);
    void addUser(int id, const QString& name, const QString& email, int level, const QString& role = QString());
    static void logIn(int id, const QString& name, int level);
    // One stored value, invalid for NULL or no row.
    QVariant value(const QString& sql, const QVariantList& params = {});

private:
    zav::ui::ScopedScriptedPrompt prompt_;
    QLocale previousLocale_;
};

}  // namespace reviewtest
