#pragma once

#include "core/RowAsRead.h"
#include "platform/ui/WidgetForward.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The objectives and targets: the panel's loader, one objective's record and
// the objective dialog's writer with its dated tracking lines.
namespace zav {

// The objective the objective dialog opens, 0 for a new one; its first save
// writes the new id back.
extern int gCurrentObjectiveID;

struct ObjectiveRecord
{
    int ObjectiveID = 0;
    QString Objective;
    int SystemID = 0;
    QString SystemName;
    QString PriorityLevel;  // "Low" ... "Critical", "" for none
    QString TargetDate;     // short dates, "" for none
    QString Progress;
    QString Outcome;
    QString DateCompleted;
};

// Columns of the panel's ssgrdObjectives, in the loader's order.
QStringList ObjectiveColumnNames();

// The open objectives by target date, then the completed ones latest target
// first, as grid rows. Gives the row of selectID (the first row when it is
// not listed, -1 for none). Titled "ZAV - Get Objectives".
int GetObjectives(ui::GridModel& grid, int selectID);

// The statement GetObjectives runs.
QString ObjectivesStatement();

// The record of an objective; the reset record with the id when there is
// none. Titled "ZAV - Get Objective Details".
// With `read`, also the row as read from that very read (see RowAsReadOf),
// for the dialog's saves; empty when none was found.
void GetObjectiveDetails(int objectiveID, ObjectiveRecord& record, RowAsRead* read = nullptr);

// What the objective dialog saves.
struct ObjectiveInput
{
    QString objective;
    int systemID = -1;
    int priority = 2;  // 0 Low ... 3 Critical
    QDate targetDate;
    bool completedShown = false;
    QDate completedOn;
    QString outcome;
    QString progress;  // the progress box as it stands
};

struct ObjectiveSaved
{
    int objectiveID = 0;  // 0: nothing stored
    QString progress;     // the notes as stored, the new tracking lines on top
};

// Writes the objective (a new row for id 0: the highest id + 1) with a
// tracking line per change on top of the notes, "<today> <what> set by
// <user>.". A blank objective is refused ("You cannot have a blank
// objective!", "ZAV - Save Objective"), as is any failure (its description,
// same title): nothing is stored and the id is 0.
// A stored objective is written against the row as the dialog read it (see
// RowAsRead); a completed one only by an administrator.
ObjectiveSaved SaveObjective(int objectiveID, const ObjectiveInput& input, const QString& userName, RowAsRead& read);

}  // namespace zav
