/*
 * Turns rows of tblADI_Types into list rows and grid rows back into stored ones. Day counts and
 * risk numbers become a number with its unit and a level name when the list is filled, and are
 * turned back when the grid is saved. Both routines only fill in a description with callbacks and
 * leave the loop over the rows to FillList or SaveConfigGrid. SaveADITypeParameter works apart
 * from them, with its own recordset and permit, on one column of one type.
 */
#include "surveillance/ADITypes.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "core/TextHelpers.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ListQuery.h"
#include "platform/db/Recordset.h"
#include "platform/ui/GridModel.h"

namespace zav {

namespace {

// Stored value, duplicate text and row name all take the name from here, so a name typed with a
// TAB is stored and reported in the same form.
QString cleanName(const ui::GridModel& grid, int row)
{
    return ReplaceTabs(grid.cell(row, QStringLiteral("ADIType")), QStringLiteral(" "));
}

}  // namespace

QString ADITypeLevelName(const QVariant& riskID)
{
    bool ok = false;
    const int level = riskID.toInt(&ok);
    // A Null or a value that is no number goes in as -1, outside 0-4. Passing on the 0 that toInt
    // leaves on failure would show such a type under the level numbered 0.
    return MapRiskLevel(0, std::nullopt, riskID.isNull() || !ok ? -1 : level);
}

int ADITypeLevelNumber(const QString& name)
{
    return MapRiskLevel(0, name).toInt();
}

void GetADITypes(ListControl list, int selectID, bool addBlank, bool activeOnly)
{
    ListQuery q;
    q.title = QStringLiteral("ZAV - Get ADI Types");
    if (addBlank)
        q.firstRows << QStringLiteral("0\t ");
    q.clearComboText = true;
    q.sql = QStringLiteral("SELECT * FROM tblADI_Types%1 ORDER BY %2")
                .arg(ActiveOnlyWhere(activeOnly), OrderByName(QStringLiteral("ADIType")));
    q.row = [](const db::Recordset& rs) {
        int days = rs.value(QStringLiteral("FrequencyDays")).toInt();
        QString number;
        QString unit;
        // A negative count never reaches ConvertDaysPeriod; it shows as "0" with an empty unit.
        if (days < 0)
            number = QStringLiteral("0");
        else
            ConvertDaysPeriod(days, number, unit);
        QStringList fields{rs.text(QStringLiteral("ADITypeID")),
                           rs.text(QStringLiteral("ADIType")),
                           number,
                           unit,
                           ADITypeLevelName(rs.value(QStringLiteral("fRiskID"))),
                           rs.text(QStringLiteral("StandardScope")),
                           rs.text(QStringLiteral("Active"))};
        // The TAB separates the fields of a list row, so one left inside StandardScope would push
        // Active a column to the right.
        for (QString& field : fields)
            field.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return fields.join(QLatin1Char('\t'));
    };
    q.matches = [selectID](const db::Recordset& rs) { return IntField(rs, QStringLiteral("ADITypeID")) == selectID; };
    FillList(list, q);
}

// The module's types are configured by ZAV Officers and Administrators only.
const LevelLimit kSaveADITypes{"SaveADITypes", kLevelOfficer, Writes{"tblADI_Types", "tblZAV_KeysGiven"}};
const LevelLimit kSaveADITypeParameter{"SaveADITypeParameter", kLevelOfficer, Writes{"tblADI_Types"}};

bool SaveADITypes(const ui::GridModel& grid)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save ADI Types");
    s.table = QStringLiteral("tblADI_Types");
    s.keyColumn = QStringLiteral("ADITypeID");
    s.idCell = QStringLiteral("TypeID");
    s.writeRow = [](const ui::GridModel& g, int row, db::Recordset& rs) {
        rs.setValue(QStringLiteral("ADIType"), cleanName(g, row));
        // The -1 asks ConvertDaysPeriod to work out the days from number and unit; GetADITypes
        // calls it with a count of 0 or more for the other direction.
        int days = -1;
        QString number = g.cell(row, QStringLiteral("Frequency"));
        QString unit = g.cell(row, QStringLiteral("Period"));
        ConvertDaysPeriod(days, number, unit);
        rs.setValue(QStringLiteral("FrequencyDays"), days);
        rs.setValue(QStringLiteral("fRiskID"), ADITypeLevelNumber(g.cell(row, QStringLiteral("RiskLevel"))));
        const QString active = g.cell(row, QStringLiteral("Active"));
        // An empty cell keeps the flag already in the row; only a Null becomes 0.
        if (!active.isEmpty())
            rs.setValue(QStringLiteral("Active"), CheckCellValue(active));
        else if (rs.isNull(QStringLiteral("Active")))
            rs.setValue(QStringLiteral("Active"), 0);
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Type %1 already exists.").arg(cleanName(g, row));
    };
    s.rowName = cleanName;
    s.limit = &kSaveADITypes;
    return SaveConfigGrid(grid, s);
}

bool SaveADITypeParameter(int typeID, const QString& column, const QVariant& asRead, const QVariant& value)
{
    const Permit permit = kSaveADITypeParameter.open(QStringLiteral("ZAV - Save ADI Type Parameter"));
    if (!permit)
        return false;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblADI_Types WHERE ADITypeID = ?"), {typeID});
        // A type that is gone skips the write and still ends in true, since nothing failed.
        if (!rs.eof()) {
            // Written only while the row holds what the window showed: the
            // stored value when it shows so, else the text shown, which the
            // stored one then fails.
            const QVariant stored = rs.value(column);
            // Example: a stored Null and an asRead of "" both read as "", so the Null itself is
            // set as the value read. If the window showed "A" and the row now holds "B", "A" is
            // set and the update is refused.
            rs.setReadValues({{column, stored.toString() == asRead.toString() ? stored : asRead}});
            rs.setValue(column, value);
            rs.update();
        }
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Save ADI Type Parameter"), error, QStringLiteral(" <%1, %2>").arg(typeID).arg(column));
        return false;
    }
}

}  // namespace zav
