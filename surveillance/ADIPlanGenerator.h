#pragma once

#include "surveillance/ADIRegister.h"

#include <QDate>
#include <QList>
#include <QPair>

// The plan generator, which extends every recurring series of activities
// (same type, system, location, department and job) up to a date, and the
// discontinuation of a series.
namespace zav {

// The planned start and end of each new activity of a series whose latest
// activity runs from latestStart to latestEnd, repeating every frequencyDays
// days, up to the day before target: the next start follows the latest one
// by the frequency (tomorrow when that lies before today), each start and
// end on a Saturday or Sunday moves to the Monday after, and the periods
// count on from the unshifted starts. Empty for a frequency of 0 or less.
QList<QPair<QDate, QDate>> ADISeriesPeriods(const QDate& latestStart, const QDate& latestEnd, int frequencyDays,
                                             const QDate& target, const QDate& today);

// Adds the new activities of every recurring series whose latest activity
// is not discontinued (a cancelled one is advanced), each with the latest
// one's company and coordinator, the type's standard scope and the next
// reference of its year, all in one transaction. Needs a ZAV Officer. A
// latest activity without planned dates ends the run there (the box "ZAV -
// Advance ADI Plan" with " <target>"); the activities of the series before
// it are added. Any failure while storing stores nothing. Returns the number
// added.
int AdvanceADIPlan(const QDate& target);

// The statement AdvanceADIPlan finds each series' latest activity with:
// type, system, location, department, project, planned start and end,
// company, coordinator and discontinued flag, in the series' order.
QString ADILatestPerSeriesSql();

// Ends the series of an activity just discontinued: each later activity of
// the series (planned at least a day after it) that has not started and has
// no findings is deleted with its appointments; the others are marked
// discontinued. Activities on its day or before are untouched. Throws
// DbError; nothing is changed then.
void DiscontinueADISeries(const ADIRecord& record);

}  // namespace zav
