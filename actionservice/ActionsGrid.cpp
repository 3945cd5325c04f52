/*
 * Describes the columns of the actions grids in one static table and builds from it a register
 * description with captions, widths, sort texts and a cell reader factory for each column. The
 * description is built once, on first use, and the other column lists are derived from it. When a
 * query's result is at hand, a factory looks up the fields its column needs and returns a reader
 * that is then called row by row. One table can so serve queries that select different fields: a
 * column that lacks its fields gets an empty reader.
 */
#include "actionservice/ActionsGrid.h"

#include "core/ModuleNumbers.h"
#include "core/Names.h"
#include "lists/ReferenceLists.h"
#include "platform/db/Recordset.h"

#include <memory>
#include <optional>

namespace zav {

// The sort text that GetActionsSortOrder hands on together with the clicked column. It is one
// global, so the callers of that function share it.
QString gActionsSortOrder;

namespace {

// How a column's cell comes from the loaders' query.
enum class Cell {
    Field,        // the field as it stands
    Date,         // a stored date as the screen's short date
    ClosedDate,   // the same, blank for the 1930-01-01 that stands for none
    Reference,    // the parent item's reference (the meeting's for a review action)
    ReferenceID,  // the parent item's id, 0 for none and for review actions
    Project,      // "<job number> <job name>" of an existing job
    Closed,       // "True" or "False"
    Priority,     // the priority's name
    NotSent,      // always "False"
    ModuleName,   // the name of the action's module
    Blank,
};

// One column's entry in the table below. The cell factories keep a reference to their entry, so
// entries must live as long as the description does, which the static table ensures.
struct Design
{
    const char* name;
    const char* caption;
    // The corrective-action register's design: width (twips) of a shown
    // column, 0 for a hidden one, and whether it is centred.
    int width;
    bool centre;
    // The sort a header click gives ("" = none) and the raised-date key
    // that follows it: 'A' oldest first, 0 none.
    const char* sortKey;
    char then;
    Cell cell;
    const char* field;  // the query's field the cell reads, where one does
};

// The description's columns stand in this order, so an index into them counts from ActionID at 0
// and not from the left of the screen. The names are looked up again in build(), kDisplayOrder and
// ItemActionsGridColumns, so a column renamed here must be renamed there too.
constexpr Design kColumns[] = {
    {"ActionID", "ActionID", 0, false, "", 0, Cell::Field, "ActionID"},
    {"ActionTitle", "Action Title", 4419, false, "ActionTitle", 0, Cell::Field, "ActionTitle"},
    {"ActionDescription", "Action Required", 7990, false, "", 0, Cell::Field, "ActionDescription"},
    {"DateRaised", "Date Raised", 2037, true, "tblZAV_ActionsRegister.DateRaised", 0, Cell::Date, "DateRaised"},
    {"Location", "Office/Location", 2540, false, "Location", 'A', Cell::Field, "Location"},
    {"Reference", "Reference", 2540, false, "", 0, Cell::Reference, ""},
    {"QADocument", "ZAV Document", 0, false, "DocCode", 'A', Cell::Blank, ""},
    {"ByWho", "Assigned To", 2566, true, "ByWho", 'A', Cell::Field, "ByWho"},
    {"ByWhoEmail", "Email Address", 0, false, "", 0, Cell::Field, "ByWhoEmail"},
    {"DateClosed", "Date Closed", 2037, true, "DateClosed", 0, Cell::ClosedDate, "DateClosed"},
    {"Project", "Job", 1931, false, "", 0, Cell::Project, ""},
    {"Closed", "Closed", 0, false, "", 0, Cell::Closed, "Closed"},
    {"ByWhen", "For Action By", 2037, true, "ByWhen", 0, Cell::Date, "ByWhen"},
    {"ActionType", "Action Type", 4366, false, "ActionType", 'A', Cell::Field, "ActionType"},
    {"ByDepartment", "From", 2540, false, "ByDepartment", 'A', Cell::Field, "ByDepartment"},
    {"ReferenceID", "ReferenceID", 0, false, "", 0, Cell::ReferenceID, ""},
    {"ActionReply", "Action Reply", 7011, false, "", 0, Cell::Field, "ActionReply"},
    {"PriorityLevel", "Priority", 1693, true, "PriorityLevel", 'A', Cell::Priority, "PriorityLevel"},
    {"EmailSent", "EmailSent", 0, false, "", 0, Cell::NotSent, ""},
    {"SystemName", "ZAV System", 2117, true, "SystemName", 'A', Cell::Field, "SystemName"},
    {"IssuedBy", "IssuedBy", 0, false, "", 0, Cell::Field, "fIssuedBy"},
    {"ModuleNo", "ModuleNo", 0, false, "", 0, Cell::Field, "ModuleNo"},
    {"ZAVModule", "ZAV Module", 3545, false, "ModuleNo", 'A', Cell::ModuleName, "ModuleNo"},
    {"LocationID", "LocationID", 0, false, "", 0, Cell::Field, "fLocationID"},
    {"DepartmentID", "DepartmentID", 0, false, "", 0, Cell::Field, "fDepartmentID"},
    {"Department", "Department", 2646, true, "DepartmentName", 'A', Cell::Field, "DepartmentName"},
};

// Left to right without a stored layout; the hidden columns not named follow.
constexpr const char* kDisplayOrder[] = {
    "ZAVModule",  "ActionTitle", "Reference",  "SystemName", "DateRaised", "ActionType",
    "ByWho",      "ByDepartment", "ByWhen",    "ActionDescription", "PriorityLevel", "ActionReply",
    "DateClosed", "QADocument",  "Location",   "Department", "Project",
};

// The parent items' fields in a query: a module's grid selects its own
// parent, the register all three, a review grid the meeting instead.
struct ParentFields
{
    // A position of -1 means that the query does not select the field.
    int key = -1;
    int reference = -1;
};

// Looks up the field positions once for a recordset, so that reading a row needs no search by
// name. It holds only numbers, so the readers can capture it by value without holding on to the
// recordset it was made from.
struct Parents
{
    explicit Parents(const db::Recordset& rs)
        : moduleNo(rs.fieldIndex(QStringLiteral("ModuleNo"))),
          meeting(rs.fieldIndex(QStringLiteral("MeetingName"))),
          storedMeeting(rs.fieldIndex(QStringLiteral("MeetingReference"))),
          sir{rs.fieldIndex(QStringLiteral("SIRID")), rs.fieldIndex(QStringLiteral("SIRReference"))},
          ih{rs.fieldIndex(QStringLiteral("IHID")), rs.fieldIndex(QStringLiteral("IHReference"))},
          risk{rs.fieldIndex(QStringLiteral("ROItemID")), rs.fieldIndex(QStringLiteral("ROReference"))}
    {
    }
    // The parent of the row's module (improvement request, incident, risk)
    // when the query has its fields.
    std::optional<ParentFields> of(const db::Recordset& r, int row) const
    {
        // The module field's position is used untested, so callers must check that moduleNo is not
        // negative first. A number that belongs to no module gives an empty optional, which equals
        // none of the three modules, and the row then has no parent.
        const std::optional<ZavModule> module = ModuleFromNo(r.valueAt(row, moduleNo).toInt());
        const ParentFields* p = module == ZavModule::NonConformanceAndImprovement ? &sir
                                : module == ZavModule::AccidentIncidentAndHazard  ? &ih
                                : module == ZavModule::RiskAndOpportunity         ? &risk
                                                                                  : nullptr;
        // Both fields are needed. In a query that selects only the incident's fields, a row of the
        // risk module therefore ends here without a parent.
        if (!p || p->key < 0 || p->reference < 0)
            return std::nullopt;
        return *p;
    }
    int moduleNo, meeting, storedMeeting;
    ParentFields sir, ih, risk;
};

// Works in two stages: the field names are resolved to positions now, and the returned reader uses
// only those positions. A reader therefore fits only a recordset with the same field order as the
// one passed here. When a field the column depends on is absent, the result is mostly an empty
// RowCell; ReferenceID is the exception and still gives a reader.
RowCell makeCell(const Design& design, const db::Recordset& rs)
{
    // Stays -1 when the entry names no field; the cases that read a single field test for it
    // before they build a reader.
    const int field = *design.field ? rs.fieldIndex(QLatin1String(design.field)) : -1;
    const auto needs = [](std::initializer_list<int> fields) {
        for (int f : fields)
            if (f < 0)
                return false;
        return true;
    };
    switch (design.cell) {
    case Cell::Field:
        if (field < 0)
            return {};
        return [field](const db::Recordset& r, int row) { return GridText(r.valueAt(row, field)); };
    case Cell::Date:
    case Cell::ClosedDate: {
        if (field < 0)
            return {};
        const bool closed = design.cell == Cell::ClosedDate;
        // The shared pointer lets copies of the reader use one cache, and lets the lambda, which
        // is not mutable, call it even where a call changes the cache.
        const auto dates = std::make_shared<ShortDateCache>();
        return [field, closed, dates](const db::Recordset& r, int row) {
            const QVariant value = r.valueAt(row, field);
            // The comparison is made on the value's text, so a time part does not matter:
            // "1930-01-01 00:00:00" is blank as well. Only the closing date is treated so; the
            // same date in a Cell::Date column is shown.
            if (closed && value.toString().startsWith(QLatin1String("1930-01-01")))
                return QString();
            return (*dates)(value);
        };
    }
    case Cell::Reference: {
        const Parents parents(rs);
        // The presence of the meeting field marks a review query and is tested before the module
        // number, so these rows never look for a parent item.
        if (parents.meeting >= 0) {
            return [parents](const db::Recordset& r, int row) {
                const QVariant name = r.valueAt(row, parents.meeting);
                // Only a null name falls back to the stored meeting reference; a name that is
                // empty but not null is shown as it is.
                return name.isNull() && parents.storedMeeting >= 0 ? GridText(r.valueAt(row, parents.storedMeeting))
                                                                   : GridText(name);
            };
        }
        if (parents.moduleNo < 0)
            return {};
        return [parents](const db::Recordset& r, int row) {
            const auto p = parents.of(r, row);
            return p ? GridText(r.valueAt(row, p->reference)) : QString();
        };
    }
    case Cell::ReferenceID: {
        const Parents parents(rs);
        // Always gives a reader, even for a query without a module number, so the cell holds a
        // number in every case. Below, a row without a parent also reads 0.
        if (parents.meeting >= 0 || parents.moduleNo < 0)
            return [](const db::Recordset&, int) { return QStringLiteral("0"); };
        return [parents](const db::Recordset& r, int row) {
            const auto p = parents.of(r, row);
            return QString::number(p ? r.valueAt(row, p->key).toLongLong() : 0);
        };
    }
    case Cell::Project: {
        const int id = rs.fieldIndex(QStringLiteral("ProjectID"));
        const int number = rs.fieldIndex(QStringLiteral("ProjectNumber"));
        const int name = rs.fieldIndex(QStringLiteral("ProjectName"));
        if (!needs({id, number, name}))
            return {};
        return [id, number, name](const db::Recordset& r, int row) {
            // A null id converts to 0, so a row without a job is blank. With id 12, number "J7"
            // and name "Bridge" the cell reads "J7 Bridge"; with a null number it reads "Bridge".
            if (r.valueAt(row, id).toLongLong() <= 0)
                return QString();
            const QVariant n = r.valueAt(row, number);
            const QString text = GridText(r.valueAt(row, name));
            return n.isNull() ? text : GridText(n) + QLatin1Char(' ') + text;
        };
    }
    case Cell::Closed:
        if (field < 0)
            return {};
        return [field](const db::Recordset& r, int row) {
            // Any value other than 0 counts as closed, so 1 and -1 both read "True", while a null
            // converts to 0 and reads "False".
            return r.valueAt(row, field).toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        };
    case Cell::Priority:
        if (field < 0)
            return {};
        return [field](const db::Recordset& r, int row) {
            // A null level converts to 0 and is therefore shown like level 0.
            return MapPriority(std::nullopt, r.valueAt(row, field).toInt());
        };
    case Cell::NotSent: return [](const db::Recordset&, int) { return QStringLiteral("False"); };
    case Cell::ModuleName:
        if (field < 0)
            return {};
        return [field](const db::Recordset& r, int row) {
            // A number without a module name gives a blank cell.
            return GetModuleName(r.valueAt(row, field).toInt()).value_or(QString());
        };
    case Cell::Blank: break;
    }
    // Reached only by Cell::Blank; it gives the same empty reader as a missing field does.
    return {};
}

// The columns must all be appended first, because the sorts that do not fit the table's pattern
// are then set on columns found by name. The sort names and their SQL columns come last.
RegisterDescription build()
{
    const QString raised = QStringLiteral("tblZAV_ActionsRegister.DateRaised");
    RegisterDescription d;
    for (const Design& design : kColumns) {
        RegisterColumn c;
        c.name = QLatin1String(design.name);
        c.caption = QLatin1String(design.caption);
        // A hidden column gets 1440 twips, which is one inch, so its width is never zero.
        c.widthTwips = design.width > 0 ? design.width : 1440;
        c.hidden = design.width == 0;
        c.centred = design.centre;
        const QString key = QLatin1String(design.sortKey);
        if (!key.isEmpty()) {
            // The raised date breaks ties and stays ascending in both directions. ByWho gives
            // "ByWho, tblZAV_ActionsRegister.DateRaised" and, descending, "ByWho DESC,
            // tblZAV_ActionsRegister.DateRaised". A column with a key but no 'A', such as
            // ActionTitle, sorts by its key alone.
            const QString then = design.then == 'A' ? QStringLiteral(", ") + raised : QString();
            c.sortAscending = key + then;
            c.sortDescending = key + QStringLiteral(" DESC") + then;
        }
        c.searched = c.name == QLatin1String("ActionTitle") || c.name == QLatin1String("ActionDescription");
        // The capture refers to the entry in the static table and not to a copy in the loop, so it
        // stays valid after build() returns.
        c.cell = [&design](const db::Recordset& rs) { return makeCell(design, rs); };
        d.columns << c;
    }
    // The name must be one from kColumns, since the index found is used untested. The reference
    // points into the column list, so use it only once the list has stopped growing.
    auto at = [&d](const char* name) -> RegisterColumn& { return d.columns[d.columnIndex(QLatin1String(name))]; };
    // The parent's reference, whichever module it is of.
    at("Reference").sortAscending = QStringLiteral("SIRReference, IHReference, ROReference, ") + raised;
    // In SQL, DESC applies to one sort term only, so it is repeated for each reference; the raised
    // date after them stays ascending.
    at("Reference").sortDescending =
        QStringLiteral("SIRReference DESC, IHReference DESC, ROReference DESC, ") + raised;
    // Among actions of the same job the latest raised comes first in both directions, unlike the
    // 'A' columns of the table.
    at("Project").sortAscending = QStringLiteral("ProjectNumber, ProjectName, ") + raised + QStringLiteral(" DESC");
    at("Project").sortDescending =
        QStringLiteral("ProjectNumber DESC, ProjectName DESC, ") + raised + QStringLiteral(" DESC");
    d.keyColumn = QStringLiteral("ActionID");
    d.layoutName = QStringLiteral("CorrectiveActionsGrid");
    for (const char* name : kDisplayOrder)
        d.displayOrder << QLatin1String(name);

    const QString act = QStringLiteral("tblZAV_ActionsRegister.");
    // Pairs a name used in a sort text with the qualified column it stands for. That column is not
    // always in the actions table: ActionType, for example, is read from tblZAV_ActionsType.
    const auto sort = [&d](const QString& name, const QString& sql) { d.sortColumns << SortColumn{name, sql}; };
    sort(QStringLiteral("ActionTitle"), act + QStringLiteral("ActionTitle"));
    // The qualified spelling is the one the DateRaised column and the tie-breaks above write; the
    // entry after it gives the bare name the same meaning.
    sort(raised, raised);
    sort(QStringLiteral("DateRaised"), raised);
    sort(QStringLiteral("Location"), QStringLiteral("tblZAV_OfficeLocations.Location"));
    sort(QStringLiteral("DocCode"), QStringLiteral("tblZAV_DocInfoRegister.DocCode"));
    sort(QStringLiteral("ByWho"), act + QStringLiteral("ByWho"));
    sort(QStringLiteral("DateClosed"), act + QStringLiteral("DateClosed"));
    sort(QStringLiteral("ProjectNumber"), QStringLiteral("tblZAV_Jobs.ProjectNumber"));
    sort(QStringLiteral("ProjectName"), QStringLiteral("tblZAV_Jobs.ProjectName"));
    sort(QStringLiteral("ByWhen"), act + QStringLiteral("ByWhen"));
    // The alert panel's own order.
    sort(QStringLiteral("tblZAV_ActionsRegister.ByWhen"), act + QStringLiteral("ByWhen"));
    sort(QStringLiteral("ActionType"), QStringLiteral("tblZAV_ActionsType.ActionType"));
    sort(QStringLiteral("ByDepartment"), act + QStringLiteral("ByDepartment"));
    sort(QStringLiteral("PriorityLevel"), act + QStringLiteral("PriorityLevel"));
    sort(QStringLiteral("SystemName"), QStringLiteral("tblZAV_Systems.SystemName"));
    sort(QStringLiteral("ModuleNo"), act + QStringLiteral("ModuleNo"));
    sort(QStringLiteral("DepartmentName"), QStringLiteral("tblZAV_OfficeDepartments.DepartmentName"));
    return d;
}

}  // namespace

const RegisterDescription& ActionsGrid()
{
    // A local static is initialised on the first call, once even when threads race for it, so the
    // reference returned stays valid and later calls cost no rebuild.
    static const RegisterDescription description = build();
    return description;
}

QList<ui::GridColumn> ActionsGridColumns()
{
    QList<ui::GridColumn> columns;
    // Only the name and caption are carried over; widths and the hidden state keep the defaults of
    // GridColumn, which ItemActionsGridColumns then sets itself.
    for (const RegisterColumn& c : ActionsGrid().columns)
        columns << ui::GridColumn{.name = c.name, .caption = c.caption};
    return columns;
}

// Takes the full column list, hides all of it and then reveals the columns in kShown. The others
// remain in the list as hidden columns, so ActionID and ModuleNo, for example, are still there to
// be read by name.
QList<ui::GridColumn> ItemActionsGridColumns()
{
    struct Shown
    {
        const char* name;
        int width;
    };
    // The widths repeat those of kColumns, so a change there does not reach this list. Reference,
    // SystemName and ZAVModule are shown in the register but left out here. A name that matches no
    // column has no effect.
    static constexpr Shown kShown[] = {{"ActionTitle", 4419}, {"ActionDescription", 7990}, {"DateRaised", 2037},
                                       {"Location", 2540},    {"ByWho", 2566},             {"DateClosed", 2037},
                                       {"Project", 1931},     {"ByWhen", 2037},            {"ActionType", 4366},
                                       {"ByDepartment", 2540}, {"ActionReply", 7011},      {"PriorityLevel", 1693},
                                       {"Department", 2646}};
    QList<ui::GridColumn> columns = ActionsGridColumns();
    for (ui::GridColumn& c : columns) {
        c.hidden = true;
        // The width a column keeps when it is not in kShown; it stays hidden, so this matters only
        // if it is shown later.
        c.widthTwips = 3200;
        for (const Shown& s : kShown)
            if (c.name == QLatin1String(s.name)) {
                c.hidden = false;
                c.widthTwips = s.width;
            }
    }
    return columns;
}

QStringList ActionsGridColumnNames()
{
    return ActionsGrid().columnNames();
}

QString GetActionsSortOrder(int columnIndex)
{
    return ActionsGrid().clickedSortText(gActionsSortOrder, columnIndex);
}

}  // namespace zav
