/*
 * Stores the shared reference lists: whole grids for the settings lists, single rows for one
 * column of a location and for a job taken from the vault. Each grid saver fills a ConfigGridSaver
 * with its table, key and callbacks and passes it through saveLimited to SaveConfigGrid together
 * with the access limit of that list. The two single-row writers work on a Recordset themselves,
 * must hold a Permit before they write, and show a failure in a box instead of throwing.
 */
#include "lists/ReferenceSavers.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ReferenceLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/GridModel.h"

#include <QHash>

#include <memory>

namespace zav {

namespace {

const QString kBlank = QStringLiteral(" ");

// Gives a row's name for the callbacks with its TABs replaced; the classification saver also
// stores the name in this form.
QString cleanName(const ui::GridModel& grid, int row, const QString& cell)
{
    return ReplaceTabs(grid.cell(row, cell), kBlank);
}

// A list of an id, a name and an Active flag.
ConfigGridSaver namedList(const char* title, const char* table, const char* key, const char* idCell,
                          const char* nameCell, const char* nameColumn, const char* kind, bool activeAsTicked)
{
    ConfigGridSaver s;
    s.title = QString::fromLatin1(title);
    s.table = QString::fromLatin1(table);
    s.keyColumn = QString::fromLatin1(key);
    s.idCell = QString::fromLatin1(idCell);
    const QString name = QString::fromLatin1(nameCell);
    const QString column = QString::fromLatin1(nameColumn);
    // An entry gives the table column first and the grid cell second: for locations the cell
    // LocationName goes into the column Location. Active is stored as the cell holds it (CheckBox)
    // or as 1 or 0 (Flag).
    s.cellFields = {{column, name},
                    {QStringLiteral("Active"), QStringLiteral("Active"), activeAsTicked ? CellAs::CheckBox : CellAs::Flag}};
    // Both callbacks capture their strings by value, because they run after this function's locals
    // are gone.
    s.rowName = [name](const ui::GridModel& loaded, int row) { return cleanName(loaded, row, name); };
    const QString what = QString::fromLatin1(kind);
    s.duplicateText = [what, name](const ui::GridModel& grid, int row) {
        return QStringLiteral("%1 %2 already exists.").arg(what, cleanName(grid, row, name));
    };
    return s;
}

// An empty job number is stored as none, so that several jobs may go
// without one.
QVariant jobNumber(const QString& number)
{
    return number.isEmpty() ? QVariant() : QVariant(number);
}

// The lists that the settings dialog and the modules' Configure Module offer
// to ZAV Officers and Administrators only.
const LevelLimit kSaveLocations{"SaveLocations", kLevelOfficer, Writes{"tblZAV_KeysGiven", "tblZAV_OfficeLocations"}};
// The grid limits name tblZAV_KeysGiven beside their own table, since added rows take the next
// key. The declarations for the single-row writers further down name only the table they write.
const LevelLimit kSaveDepartments{"SaveDepartments", kLevelOfficer, Writes{"tblZAV_KeysGiven", "tblZAV_OfficeDepartments"}};
const LevelLimit kSaveSIRScopes{"SaveSIRScopes", kLevelOfficer, Writes{"tblZAV_ImprovementsScope", "tblZAV_KeysGiven"}};
const LevelLimit kSaveSIRTypes{"SaveSIRTypes", kLevelOfficer, Writes{"tblZAV_ImprovementsType", "tblZAV_KeysGiven"}};
const LevelLimit kSaveJobsProjects{"SaveJobsProjects", kLevelOfficer, Writes{"tblZAV_Jobs", "tblZAV_KeysGiven"}};
const LevelLimit kSaveActionTypes{"SaveActionTypes", kLevelOfficer, Writes{"tblZAV_ActionsType", "tblZAV_KeysGiven"}};
const LevelLimit kSaveSIRClassifications{"SaveSIRClassifications", kLevelOfficer, Writes{"tblZAV_ImprovementsClassification", "tblZAV_KeysGiven"}};

// Takes the saver by value and points this copy at the limit, so the limit must outlive the call,
// as the constants above do. A saver passed straight to SaveConfigGrid would carry none of these
// limits.
bool saveLimited(const ui::GridModel& grid, ConfigGridSaver saver, const LevelLimit& limit)
{
    saver.limit = &limit;
    return SaveConfigGrid(grid, saver);
}

}  // namespace

bool SaveLocations(const ui::GridModel& grid)
{
    return saveLimited(grid, namedList("ZAV - Save Locations", "tblZAV_OfficeLocations", "LocationID", "LocationID",
                                          "LocationName", "Location", "Location", true), kSaveLocations);
}

bool SaveDepartments(const ui::GridModel& grid)
{
    return saveLimited(grid, namedList("ZAV - Save Departments", "tblZAV_OfficeDepartments", "DepartmentID",
                                          "DepartmentID", "DepartmentName", "DepartmentName", "Department", true), kSaveDepartments);
}

bool SaveSIRScopes(const ui::GridModel& grid)
{
    // The last argument is false here, so Active goes in as 1 or 0, unlike in the two lists above.
    return saveLimited(grid, namedList("ZAV - Save SIR Scopes", "tblZAV_ImprovementsScope", "ScopeID", "ScopeID",
                                          "ScopeName", "ScopeName", "Scope", false), kSaveSIRScopes);
}

bool SaveSIRTypes(const ui::GridModel& grid)
{
    return saveLimited(grid, namedList("ZAV - Save SIR Types", "tblZAV_ImprovementsType", "SIRTypeID", "SIRTypeID",
                                          "SIRType", "SIRType", "Type", false), kSaveSIRTypes);
}

// Fills the saver by hand, because a job has more columns than namedList covers and its number may
// be stored as none; writeRow sets the columns in place of cellFields.
bool SaveJobsProjects(const ui::GridModel& grid)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save Jobs/Projects");
    s.table = QStringLiteral("tblZAV_Jobs");
    s.keyColumn = QStringLiteral("ProjectID");
    s.idCell = QStringLiteral("ProjectID");
    // Trimming makes a number of blanks only count as missing. With jobs already stored, a row
    // named Bridge without a number is left out; in an empty table the same row is kept.
    s.skipRow = [](const ui::GridModel& g, int row, bool tableWasEmpty) {
        return !tableWasEmpty && g.cell(row, QStringLiteral("ProjectNo")).trimmed().isEmpty();
    };
    s.writeRow = [](const ui::GridModel& g, int row, db::Recordset& rs) {
        rs.setValue(QStringLiteral("ProjectNumber"), jobNumber(g.cell(row, QStringLiteral("ProjectNo"))));
        rs.setValue(QStringLiteral("ProjectName"), g.cell(row, QStringLiteral("ProjectName")));
        rs.setValue(QStringLiteral("ClientName"), g.cell(row, QStringLiteral("ClientName")));
        rs.setValue(QStringLiteral("Active"), FlagCell(g.cell(row, QStringLiteral("Active"))));
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Job/Project %1 already exists.").arg(cleanName(g, row, QStringLiteral("ProjectNo")));
    };
    s.rowName = [](const ui::GridModel& loaded, int row) {
        return cleanName(loaded, row, QStringLiteral("ProjectName"));
    };
    return saveLimited(grid, s, kSaveJobsProjects);
}

bool SaveActionTypes(const ui::GridModel& grid)
{
    // Begins with the name and Active fields of a plain list; the group is appended as a third
    // field, so no writeRow is needed.
    ConfigGridSaver s = namedList("ZAV - Save Action Types", "tblZAV_ActionsType", "ActionTypeID", "ActionTypeID",
                                  "ActionType", "ActionType", "Action Type", true);
    // A row without a group serves every kind of item rather than none (0).
    s.cellFields.append({QStringLiteral("ArisingFrom"), QStringLiteral("ArisingFromID"), CellAs::Number});
    return saveLimited(grid, s, kSaveActionTypes);
}

bool SaveSIRClassifications(const ui::GridModel& grid)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save SIR Classifications");
    s.table = QStringLiteral("tblZAV_ImprovementsClassification");
    s.keyColumn = QStringLiteral("ClassificationID");
    s.idCell = QStringLiteral("SIRClassificationID");
    // Each type named is looked up once a save. The rows' writes wait to go
    // with the save's next exchange: they are sent before a look-up, so that
    // their refusal is the save's to tell, not the look-up's.
    auto types = std::make_shared<QHash<QString, int>>();
    // saveLimited copies the saver and this callback with it; the shared pointer keeps all copies
    // on one table of types. Forty rows that name two types thus cost two look-ups.
    s.writeRow = [types](const ui::GridModel& g, int row, db::Recordset& rs) {
        rs.setValue(QStringLiteral("ClassificationName"), cleanName(g, row, QStringLiteral("SIRClassification")));
        const QString type = g.cell(row, QStringLiteral("SIRType"));
        // A blank type skips the look-up and stores 0, which makes the classification common to
        // every type.
        int typeID = 0;
        if (!type.trimmed().isEmpty()) {
            const auto known = types->constFind(type);
            if (known != types->constEnd()) {
                typeID = known.value();
            } else {
                gMainConnection().sendAlongNow();
                typeID = GetSIRType(type);
                // Whatever the look-up gave is kept, so the same text is not asked for again in
                // this save. The key is the text as typed: a name with an extra blank is looked up
                // on its own.
                types->insert(type, typeID);
            }
        }
        rs.setValue(QStringLiteral("fSIRTypeID"), typeID);
        rs.setValue(QStringLiteral("Active"), FlagCell(g.cell(row, QStringLiteral("Active"))));
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        const QString name = cleanName(g, row, QStringLiteral("SIRClassification"));
        const QString type = g.cell(row, QStringLiteral("SIRType"));
        if (type.trimmed().isEmpty())
            return QStringLiteral("Classification %1 already exists.").arg(name);
        return QStringLiteral("Classification %1 already exists for %2.").arg(name, type);
    };
    s.rowName = [](const ui::GridModel& loaded, int row) {
        return cleanName(loaded, row, QStringLiteral("SIRClassification"));
    };
    return saveLimited(grid, s, kSaveSIRClassifications);
}

// The set-up wizard names the first office before any user is stored;
// once one is, a location changes at the level of the locations' list.
const OpenRoutine kOpenSaveLocationParameter{"SaveLocationParameter (before any user is stored)",
                                             "the set-up wizard names the first office before any user is stored", Writes{"tblZAV_OfficeLocations"},
                                             NoUserStored, ""};
const LevelLimit kSaveLocationParameter{"SaveLocationParameter", kLevelOfficer, Writes{"tblZAV_OfficeLocations"}};

// Reads the row afresh, works out which read value to hand to the Recordset, and lets update()
// refuse the write when the stored column no longer matches it. False means no permit or a
// reported failure; true also covers an id that no location has.
bool SaveLocationParameter(int locationID, const QString& columnName, const QVariant& asRead, const QVariant& value)
{
    // A tick may arrive as a bool or as cell text, in asRead as in value; both forms are brought
    // to a bool so that they can be compared.
    const auto ticked = [](const QVariant& v) {
        return v.typeId() == QMetaType::Bool ? v.toBool() : ui::GridModel::isCheckedText(v.toString());
    };
    // The open routine comes first, as it applies only before any user is stored; after that the
    // permit depends on the officer level.
    Permit permit = kOpenSaveLocationParameter.open();
    if (!permit)
        permit = kSaveLocationParameter.open(QStringLiteral("ZAV - Save Location Parameter"));
    if (!permit)
        return false;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_OfficeLocations WHERE LocationID = ?"),
                {locationID});
        if (rs.eof())
            return true;
        const bool flag = columnName == QLatin1String("Active");
        // Written only while the row holds what the window showed: the value
        // stored when it shows so (a tick any non-zero number, a Null an
        // empty text), else the value shown, which the stored one then fails.
        const QVariant stored = rs.value(columnName);
        // Say Active is stored as -1 and the window showed a tick: both count as ticked, so -1 is
        // handed on and matches the row. If the row now holds 0, the tick shown is handed on
        // instead, does not match, and the update is refused.
        const bool storedAsShown = flag ? (!stored.isNull() && stored.toInt() != 0) == ticked(asRead)
                                        : stored.toString() == asRead.toString();
        rs.setReadValues({{columnName, storedAsShown ? stored : asRead}});
        if (flag)
            rs.setValue(columnName, ticked(value) ? 1 : 0);
        else
            rs.setValue(columnName, ReplaceTabs(value.toString(), kBlank));
        rs.update();
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Save Location Parameter"), error, QStringLiteral("<%1>").arg(columnName));
        return false;
    }
}

const OpenRoutine kOpenSaveNRVJob{"SaveNRVJob", "takes in the job any user picks in the vault's job search", Writes{"tblZAV_Jobs"}};

// Returns silently when the id is already stored or no permit is given. There is no result, so the
// box is the only sign of a failure.
void SaveNRVJob(int projectID, const QString& projectNumber, const QString& projectName, const QString& clientName,
                bool active)
{
    try {
        // Created before the select and handed to open() after it; the permit is asked for only
        // when the job has to be added.
        const StoredLevelAlong stored(gMainConnection());
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_Jobs WHERE ProjectID = ?"), {projectID});
        if (!rs.eof())
            return;
        const Permit permit = kOpenSaveNRVJob.open(stored);
        if (!permit)
            return;
        // The job keeps the vault's id: never renumbered.
        rs.setKeyCounter(QString());
        rs.addNew();
        // The id must be set here, since without a key counter the new row is given no key of its
        // own.
        rs.setValue(QStringLiteral("ProjectID"), projectID);
        rs.setValue(QStringLiteral("ProjectNumber"), jobNumber(projectNumber));
        rs.setValue(QStringLiteral("ProjectName"), projectName);
        rs.setValue(QStringLiteral("ClientName"), clientName);
        rs.setValue(QStringLiteral("Active"), active ? 1 : 0);
        rs.update();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Save NRV Job"), error);
    }
}

}  // namespace zav
