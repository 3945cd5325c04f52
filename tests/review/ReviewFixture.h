#pragma once

#include "support/RegisterFixture.h"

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

class ReviewTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addMeeting(const Meeting& m);
    void addObjective(const Objective& o);
    void addAttendee(int meetingID, int userID, int apologies = 0);
};

}  // namespace reviewtest
