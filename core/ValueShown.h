#pragma once

#include <QString>
#include <QVariant>

// The one comparison of "the value shown" that every saver makes before it
// takes a box or a grid cell as changed, or a stored row as changed
// meanwhile: a value and its other stored forms are the same value.
namespace zav {

// How a value is shown: as a tick (a yes/no column), or as it stands.
enum class ShownAs
{
    AsItStands,
    Tick,
};

// Whether `a` and `b` show the same value:
// - a NULL, an empty or blank text, a number 0 and a false tick are alike
//   (a box or cell shows each as nothing);
// - a tick (a bool, the text "True" or "False", or any value shown as a
//   tick) matches any value of the same truth: true, "True", -1 and 1;
// - a number matches a text that reads as that number ("1.50" and 1.5);
// - a date matches its midnight date-time, and a date-time is the same
//   given as QDateTime or as its ISO text with "T" or " " between date and
//   time, with or without seconds;
// - texts match when equal once their tabs are blanks and their outer
//   blanks gone, as a box or cell shows them; letter case counts.
bool SameValueShown(const QVariant& a, const QVariant& b, ShownAs shown = ShownAs::AsItStands);

// How a column of the program's own tables is shown: a flag as a tick.
ShownAs ShownAsIn(const QString& table, const QString& column);

}  // namespace zav
