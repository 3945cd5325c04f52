/*
 * Reads the objectives, joined with their system names, into the panel's grid or into one record,
 * and writes a single objective back with dated tracking lines. Both readers build on the same
 * SELECT and address its columns through one enum. A dialog first calls GetObjectiveDetails with a
 * RowAsRead and later hands that row to SaveObjective, which compares the input with it to find
 * out what changed. Exceptions end here in a message box, so callers learn of a failure only from
 * the empty or reset result.
 */
#include "review/ObjectivesData.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "core/RowAsRead.h"
#include "core/TextHelpers.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <memory>

namespace zav {

int gCurrentObjectiveID = 0;

namespace {

// The LEFT JOIN keeps objectives whose fSystemID matches no system; their SystemName is then null.
// The text ends without WHERE or ORDER BY because each user appends its own.
const QString kSelect = QStringLiteral(
    "SELECT tblZAV_ObjectivesTargets.ObjectiveID, tblZAV_Systems.SystemName, tblZAV_ObjectivesTargets.Objective,"
    " tblZAV_ObjectivesTargets.TargetDate, tblZAV_ObjectivesTargets.Progress,"
    " tblZAV_ObjectivesTargets.DateCompleted, tblZAV_ObjectivesTargets.Outcome,"
    " tblZAV_ObjectivesTargets.PriorityLevel, tblZAV_ObjectivesTargets.fSystemID"
    " FROM tblZAV_ObjectivesTargets"
    " LEFT JOIN tblZAV_Systems ON tblZAV_ObjectivesTargets.fSystemID = tblZAV_Systems.SystemID");

// Positions of the columns in kSelect, counted from 0. Adding or moving a column there without
// doing the same here makes every later field read its neighbour's value.
enum ObjectiveField { objID, objSystemName, objObjective, objTarget, objProgress, objCompleted, objOutcome, objPriority, objSystemID };

// TABs inside the text become spaces, while line breaks inside it stay, so "a TAB b" is kept as "a
// b". SaveObjective stores and compares texts in this form.
QString cleaned(const QString& text)
{
    return ReplaceTabs(text.trimmed(), QStringLiteral(" ")).trimmed();
}

// toInt gives 0 for a null or for text that is no number, and 0 is the real priority Low. The flag
// tells the two apart and sends such values to MapPriority as -1.
QString priorityName(const QVariant& stored)
{
    bool numeric = false;
    const int number = stored.toString().toInt(&numeric);
    return MapPriority(std::nullopt, numeric ? number : -1);
}

}  // namespace

// The order is shared by position with the cell list in GetObjectives and with the designs in
// ObjectivesGridColumns, so the three must change together.
QStringList ObjectiveColumnNames()
{
    return {QStringLiteral("ObjectiveID"), QStringLiteral("ZAVSystem"),   QStringLiteral("Objective"),
            QStringLiteral("TargetDate"),  QStringLiteral("Progress"),    QStringLiteral("CompletedOn"),
            QStringLiteral("Outcome"),     QStringLiteral("PriorityLevel")};
}

// The second sort key is NULL for each completed row and the third for each open one, so each
// orders only its own group. Completed rows also go by target date, not by completion date: open
// targets of March and May come in that order, then completed ones of April and February.
QString ObjectivesStatement()
{
    // The open ones by target date, then the completed ones latest first.
    return kSelect + QStringLiteral(
               " ORDER BY CASE WHEN tblZAV_ObjectivesTargets.DateCompleted IS NULL THEN 0 ELSE 1 END,"
               " CASE WHEN tblZAV_ObjectivesTargets.DateCompleted IS NULL THEN tblZAV_ObjectivesTargets.TargetDate END,"
               " CASE WHEN tblZAV_ObjectivesTargets.DateCompleted IS NOT NULL"
               " THEN tblZAV_ObjectivesTargets.TargetDate END DESC");
}

int GetObjectives(ui::GridModel& grid, int selectID)
{
    try {
        auto rs = std::make_unique<db::Recordset>();
        rs->open(gMainConnection(), ObjectivesStatement());
        // The two date columns share this cache, and the shared pointer keeps it alive for as long
        // as a cell function holds it, even past this call.
        const auto dates = std::make_shared<ShortDateCache>();
        const auto field = [](int column) -> RowCell {
            return [column](const db::Recordset& r, int row) { return GridText(r.valueAt(row, column)); };
        };
        const auto date = [dates](int column) -> RowCell {
            return [dates, column](const db::Recordset& r, int row) { return (*dates)(r.valueAt(row, column)); };
        };
        // The notes keep their line breaks; a TAB cannot be stored.
        QList<RowCell> cells{
            field(objID),
            [](const db::Recordset& r, int row) {
                // Null when the join found no system, as with the -1 that ObjectiveInput starts
                // with.
                const QVariant system = r.valueAt(row, objSystemName);
                return system.isNull() ? QStringLiteral("All ZAV Systems") : GridText(system);
            },
            field(objObjective),
            date(objTarget),
            field(objProgress),
            date(objCompleted),
            field(objOutcome),
            [](const db::Recordset& r, int row) { return priorityName(r.valueAt(row, objPriority)); },
        };
        return FillGridRows(grid, std::move(rs), std::move(cells), 0, selectID);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Objectives"), error);
    }
    // Reached only after an exception: the grid is filled with no rows, so nothing from an earlier
    // load stays on show.
    return FillGridRows(grid, QStringList(), 0, selectID);
}

void GetObjectiveDetails(int objectiveID, ObjectiveRecord& record, RowAsRead* read)
{
    // Both outputs are reset before the read, so a caller that reuses its record never sees the
    // previous objective's fields when the id is not found.
    record = ObjectiveRecord();
    record.ObjectiveID = objectiveID;
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), kSelect + QStringLiteral(" WHERE tblZAV_ObjectivesTargets.ObjectiveID = ?"),
                {objectiveID});
        if (rs.eof())
            return;
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblZAV_ObjectivesTargets"));
        record.ObjectiveID = rs.value(objID).toInt();
        record.Objective = rs.text(QStringLiteral("Objective"));
        // A null leaves the 0 from the reset.
        if (!rs.value(objSystemID).isNull())
            record.SystemID = rs.value(objSystemID).toInt();
        record.SystemName = rs.text(QStringLiteral("SystemName"));
        // Tested here because priorityName would pass a null on as -1; this way the record keeps
        // "" for no priority.
        if (!rs.value(objPriority).isNull())
            record.PriorityLevel = priorityName(rs.value(objPriority));
        // Turns the stored ISO text into the short date format; a null or unreadable date becomes
        // "".
        const auto date = [&](ObjectiveField f) {
            const QDate d = sys::dateFromIso(rs.value(f).toString());
            return d.isValid() ? d.toString(sys::shortDateFormat()) : QString();
        };
        record.TargetDate = date(objTarget);
        record.Progress = rs.text(QStringLiteral("Progress"));
        record.Outcome = rs.text(QStringLiteral("Outcome"));
        record.DateCompleted = date(objCompleted);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Objective Details"), error);
    }
}

// An objective completed (as read) keeps all but its priority unless an
// administrator changes it.
const LevelLimit kSaveCompletedObjective{"SaveObjective (completed)", kLevelAdministrator, Writes{"tblZAV_ObjectivesTargets"}};
// SaveObjective starts under this permit and exchanges it for kSaveCompletedObjective only when
// more than the priority of a completed objective changes.
const OpenRoutine kOpenSaveObjective{"SaveObjective (a new one, or one not completed)",
                                     "every level sets objectives and records their progress", Writes{"tblZAV_ObjectivesTargets"}};

// All values are first set on the recordset and written together by save.update(). That order lets
// the check for completed objectives compare the new values with those read, and still back out.
ObjectiveSaved SaveObjective(int objectiveID, const ObjectiveInput& input, const QString& userName, RowAsRead& read)
{
    const QString title = QStringLiteral("ZAV - Save Objective");
    ObjectiveSaved saved;
    // Cleaned before the test, so an objective of nothing but spaces or TABs counts as blank.
    const QString objective = cleaned(input.objective);
    if (objective.isEmpty()) {
        ui::msgBox(QStringLiteral("You cannot have a blank objective!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   title);
        return saved;
    }
    const QString format = sys::shortDateFormat();
    const QString today = sys::today().toString(format);
    const QString target = input.targetDate.toString(format);
    const QString completed = input.completedOn.toString(format);
    // The lines of this save, newest (put on top last) first.
    QStringList lines;
    // Changes are noted in the order priority, target date, completion, so a completion line ends
    // up on top.
    const auto onTop = [&](const QString& line) { lines.prepend(line); };
    try {
        db::Connection& conn = gMainConnection();
        const StoredLevelAlong stored(conn);
        // A positive id whose row is no longer stored is also added as a new objective, under a
        // new key; RowSave gets 0 in both cases.
        const bool adding = objectiveID <= 0
                            || ReadStoredRow(conn, QStringLiteral("tblZAV_ObjectivesTargets"), QStringLiteral("ObjectiveID"),
                                             objectiveID)
                                   .isEmpty();
        RowSave save(conn, QStringLiteral("tblZAV_ObjectivesTargets"), QStringLiteral("ObjectiveID"),
                     adding ? 0 : objectiveID, read, QStringLiteral("The objective no longer exists."));
        Permit permit = kOpenSaveObjective.open(stored);
        if (!permit)
            return saved;
        db::Recordset& rs = save.rs();
        // Taken from the row as read, so an objective that this very save completes still counts
        // as open and needs no administrator.
        const bool completedAsRead = !adding && !save.asRead(QStringLiteral("DateCompleted")).toString().isEmpty();
        if (adding) {
            rs.setValue(QStringLiteral("ObjectiveID"),
                        db::nextKey(conn, QStringLiteral("tblZAV_ObjectivesTargets"), QStringLiteral("ObjectiveID")));
            rs.setValue(QStringLiteral("PriorityLevel"), input.priority);
            rs.setValue(QStringLiteral("TargetDate"), sys::isoDate(input.targetDate));
            // Starts as null; the completion step below fills it when the dialog shows a
            // completion date.
            rs.setValue(QStringLiteral("DateCompleted"), QVariant());
            onTop(QStringLiteral("%1 Target date %2 set by %3.").arg(today, target, userName));
        } else {
            const QVariant storedPriority = save.asRead(QStringLiteral("PriorityLevel"));
            // The null test is needed because a null converts to 0, and setting a missing priority
            // to Low would otherwise pass for no change.
            if (storedPriority.isNull() || storedPriority.toInt() != input.priority) {
                rs.setValue(QStringLiteral("PriorityLevel"), input.priority);
                onTop(QStringLiteral("%1 Priority set to %2 by %3.")
                          .arg(today, MapPriority(std::nullopt, input.priority), userName));
            }
            // Compared as dates rather than text, so only a different day adds a tracking line.
            if (sys::dateFromIso(save.asRead(QStringLiteral("TargetDate")).toString()) != input.targetDate) {
                rs.setValue(QStringLiteral("TargetDate"), sys::isoDate(input.targetDate));
                onTop(QStringLiteral("%1 New Target date %2 set by %3.").arg(today, target, userName));
            }
        }
        rs.setValue(QStringLiteral("Objective"), objective);
        rs.setValue(QStringLiteral("fSystemID"), input.systemID);
        rs.setValue(QStringLiteral("Outcome"), cleaned(input.outcome));
        const QDate storedCompleted =
            adding ? QDate() : sys::dateFromIso(save.asRead(QStringLiteral("DateCompleted")).toString());
        // Three changes are told apart: a first completion date, a different one, and one taken
        // away. When neither side has a date, or both have the same, the column and the notes are
        // left alone.
        if (input.completedShown && !storedCompleted.isValid()) {
            rs.setValue(QStringLiteral("DateCompleted"), sys::isoDate(input.completedOn));
            onTop(QStringLiteral("%1 Completion date %2 set by %3.").arg(today, completed, userName));
        } else if (input.completedShown && storedCompleted != input.completedOn) {
            rs.setValue(QStringLiteral("DateCompleted"), sys::isoDate(input.completedOn));
            onTop(QStringLiteral("%1 New completion date %2 set by %3.").arg(today, completed, userName));
        } else if (!input.completedShown && storedCompleted.isValid()) {
            rs.setValue(QStringLiteral("DateCompleted"), QVariant());
            onTop(QStringLiteral("%1 New completion date NULL set by %2").arg(today, userName));
        }
        QString progress = input.progress;
        // With a new target date and a new priority, the notes become the target line, the
        // priority line, then the text from the dialog, each on its own line. If that text is
        // empty, cleaned removes the line break left at the end.
        if (!lines.isEmpty())
            progress = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + progress;
        progress = cleaned(progress);
        rs.setValue(QStringLiteral("Progress"), progress);
        if (completedAsRead) {
            // Compares the notes as typed, not the new progress text. A change of priority alone
            // puts a tracking line into progress, which would otherwise look like an edit of the
            // notes and demand an administrator.
            bool others = cleaned(input.progress) != cleaned(save.asRead(QStringLiteral("Progress")).toString());
            for (const char* column : {"Objective", "fSystemID", "Outcome", "TargetDate", "DateCompleted"})
                others = others
                         || rs.value(QLatin1String(column)).toString() != save.asRead(QLatin1String(column)).toString();
            // The stricter permit is asked for only when something besides the priority differs. A
            // refusal drops the values set so far and returns id 0.
            if (others && !(permit = kSaveCompletedObjective.open(title))) {
                rs.cancelUpdate();
                return saved;
            }
        }
        save.update();
        saved.objectiveID = rs.value(QStringLiteral("ObjectiveID")).toInt();
        // Differs from the input once tracking lines were added, so the caller needs this text to
        // show what is stored.
        saved.progress = progress;
    } catch (const std::exception& error) {
        ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        // Clears an id or text already filled in, so a failure is reported as id 0.
        saved = ObjectiveSaved();
    }
    return saved;
}

}  // namespace zav
