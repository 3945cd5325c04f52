#pragma once

#include <QString>
#include <exception>

// The data routines' error report: a warning box "Error (<number>) <text>"
// titled with the routine's operation, after which the routine carries on at
// its clean-up point and returns its empty result.
namespace zav {

namespace db {
class DbError;
}

// The number and text of any failure a data routine can meet. A database
// failure's text is the layer's words (never the engine's own text, which
// goes to the log).
struct ErrorInfo
{
    QString number;
    QString description;
};
ErrorInfo describeError(const std::exception& error);
// Writes the engine's own text of a failure, and its statement, to the log.
void logEngineText(const db::DbError& error);

// "Error (<number>) <description>", for a routine that hands it to its
// caller; another user's change met is said in words alone.
QString ErrorText(const std::exception& error);
// That text + suffix, in a warning box.
void ShowError(const QString& title, const std::exception& error, const QString& suffix = QString());
// The older form "[Error <number>] <description>" + suffix.
void ShowErrorOld(const QString& title, const std::exception& error, const QString& suffix = QString());
// That text, for a routine that hands it to its caller. Another user's change
// met is said in words alone, without a number, in both forms.
QString ErrorTextOld(const std::exception& error);

// How many refusals for another user's change the boxes above have told so
// far: a window compares the count before and after a save to tell that
// refusal from one of the user's own values.
int ChangedMeanwhileTold();

// A step of a menu handler that runs with errors ignored: a failed step
// leaves the next one to run.
template <typename Step>
void ignoringErrors(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace zav
