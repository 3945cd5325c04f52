#include "review/ObjectivesData.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Names.h"
#include "core/RegisterLoader.h"
#include "core/TextHelpers.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

namespace zav {

int gCurrentObjectiveID = 0;

namespace {

const QString kSelect = QStringLiteral(
    "SELECT tblZAV_ObjectivesTargets.ObjectiveID, tblZAV_Systems.SystemName, tblZAV_ObjectivesTargets.Objective,"
    " tblZAV_ObjectivesTargets.TargetDate, tblZAV_ObjectivesTargets.Progress,"
    " tblZAV_ObjectivesTargets.DateCompleted, tblZAV_ObjectivesTargets.Outcome,"
    " tblZAV_ObjectivesTargets.PriorityLevel, tblZAV_ObjectivesTargets.fSystemID"
    " FROM tblZAV_ObjectivesTargets"
    " LEFT JOIN tblZAV_Systems ON tblZAV_ObjectivesTargets.fSystemID = tblZAV_Systems.SystemID");

enum Field { fID, fSystemName, fObjective, fTarget, fProgress, fCompleted, fOutcome, fPriority, fSystemID };

QString cleaned(const QString& text)
{
    return ReplaceTabs(text.trimmed(), QStringLiteral(" ")).trimmed();
}

QString priorityName(const QVariant& stored)
{
    bool numeric = false;
    const int number = stored.toString().toInt(&numeric);
    return MapPriority(std::nullopt, numeric ? number : -1);
}

}  // namespace

QStringList ObjectiveColumnNames()
{
    return {QStringLiteral("ObjectiveID"), QStringLiteral("ZAVSystem"),   QStringLiteral("Objective"),
            QStringLiteral("TargetDate"),  QStringLiteral("Progress"),    QStringLiteral("CompletedOn"),
            QStringLiteral("Outcome"),     QStringLiteral("PriorityLevel")};
}

QStringList ObjectivesStatements()
{
    return {kSelect + QStringLiteral(" WHERE tblZAV_ObjectivesTargets.DateCompleted IS NULL"
                                     " ORDER BY tblZAV_ObjectivesTargets.TargetDate"),
            kSelect + QStringLiteral(" WHERE tblZAV_ObjectivesTargets.DateCompleted IS NOT NULL"
                                     " ORDER BY tblZAV_ObjectivesTargets.TargetDate DESC")};
}

int GetObjectives(ui::GridModel& grid, int selectID)
{
    QStringList rows;
    int position = -1;
    ShortDateCache dates;
    try {
        for (const QString& pass : ObjectivesStatements()) {
            db::Recordset rs;
            rs.open(gMainConnection(), pass);
            for (; !rs.eof(); rs.moveNext()) {
                if (position < 0 && rs.value(fID).toInt() == selectID)
                    position = int(rows.size());
                const QString system = rs.value(fSystemName).isNull() ? QStringLiteral("All ZAV Systems")
                                                                      : rs.value(fSystemName).toString();
                // The notes keep their line breaks; a TAB cannot be stored.
                rows << QStringList{GridText(rs.value(fID)), GridText(system), GridText(rs.value(fObjective)),
                                    dates(rs.value(fTarget)), GridText(rs.value(fProgress)),
                                    dates(rs.value(fCompleted)), GridText(rs.value(fOutcome)),
                                    priorityName(rs.value(fPriority))}
                            .join(QLatin1Char('\t'));
            }
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Objectives"), error);
    }
    grid.setRows(rows);
    if (rows.isEmpty())
        return -1;
    return position < 0 ? 0 : position;
}

void GetObjectiveDetails(int objectiveID, ObjectiveRecord& record)
{
    record = ObjectiveRecord();
    record.ObjectiveID = objectiveID;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), kSelect + QStringLiteral(" WHERE tblZAV_ObjectivesTargets.ObjectiveID = ?"),
                {objectiveID});
        if (rs.eof())
            return;
        record.ObjectiveID = rs.value(fID).toInt();
        record.Objective = rs.text(QStringLiteral("Objective"));
        if (!rs.value(fSystemID).isNull())
            record.SystemID = rs.value(fSystemID).toInt();
        record.SystemName = rs.text(QStringLiteral("SystemName"));
        if (!rs.value(fPriority).isNull())
            record.PriorityLevel = priorityName(rs.value(fPriority));
        const auto date = [&](Field f) {
            const QDate d = sys::dateFromIso(rs.value(f).toString());
            return d.isValid() ? d.toString(sys::shortDateFormat()) : QString();
        };
        record.TargetDate = date(fTarget);
        record.Progress = rs.text(QStringLiteral("Progress"));
        record.Outcome = rs.text(QStringLiteral("Outcome"));
        record.DateCompleted = date(fCompleted);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get Objective Details"), error);
    }
}

ObjectiveSaved SaveObjective(int objectiveID, const ObjectiveInput& input, const QString& userName)
{
    const QString title = QStringLiteral("ZAV - Save Objective");
    ObjectiveSaved saved;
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
    const auto onTop = [&](const QString& line) { lines.prepend(line); };
    try {
        db::Connection& conn = gMainConnection();
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_ObjectivesTargets WHERE ObjectiveID = ?"),
                {objectiveID > 0 ? objectiveID : 0});
        const bool adding = objectiveID <= 0 || rs.eof();
        if (adding) {
            rs.addNew();
            rs.setValue(QStringLiteral("ObjectiveID"),
                        db::nextKey(conn, QStringLiteral("tblZAV_ObjectivesTargets"), QStringLiteral("ObjectiveID")));
            rs.setValue(QStringLiteral("PriorityLevel"), input.priority);
            rs.setValue(QStringLiteral("TargetDate"), sys::isoDate(input.targetDate));
            rs.setValue(QStringLiteral("DateCompleted"), QVariant());
            onTop(QStringLiteral("%1 Target date %2 set by %3.").arg(today, target, userName));
        } else {
            const QVariant storedPriority = rs.value(QStringLiteral("PriorityLevel"));
            if (storedPriority.isNull() || storedPriority.toInt() != input.priority) {
                rs.setValue(QStringLiteral("PriorityLevel"), input.priority);
                onTop(QStringLiteral("%1 Priority set to %2 by %3.")
                          .arg(today, MapPriority(std::nullopt, input.priority), userName));
            }
            if (sys::dateFromIso(rs.text(QStringLiteral("TargetDate"))) != input.targetDate) {
                rs.setValue(QStringLiteral("TargetDate"), sys::isoDate(input.targetDate));
                onTop(QStringLiteral("%1 New Target date %2 set by %3.").arg(today, target, userName));
            }
        }
        rs.setValue(QStringLiteral("Objective"), objective);
        rs.setValue(QStringLiteral("fSystemID"), input.systemID);
        rs.setValue(QStringLiteral("Outcome"), cleaned(input.outcome));
        const QDate storedCompleted = sys::dateFromIso(rs.text(QStringLiteral("DateCompleted")));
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
        if (!lines.isEmpty())
            progress = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + progress;
        progress = cleaned(progress);
        rs.setValue(QStringLiteral("Progress"), progress);
        rs.update();
        saved.objectiveID = rs.value(QStringLiteral("ObjectiveID")).toInt();
        saved.progress = progress;
    } catch (const std::exception& error) {
        ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        saved = ObjectiveSaved();
    }
    return saved;
}

}  // namespace zav
