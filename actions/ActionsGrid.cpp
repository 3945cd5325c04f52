/*
 * Builds one shared description of the actions columns and derives the grids' columns, their names
 * and the header-click sorts from it. The kColumns table supplies captions and simple sort keys;
 * build() turns each key into an ascending and a descending text, sets the compound sorts by hand
 * and then lists the SQL column behind the names used in sort texts. gActionsSortOrder holds the
 * order in force. GetActionsSortOrder only works out the next order, so the click handler must
 * store the result before it reloads.
 */
#include "actions/ActionsGrid.h"

namespace zav {

QString gActionsSortOrder;

namespace {

struct Design
{
    const char* name;
    const char* caption;
    // The sort a header click gives ("" = none) and the raised-date key
    // that follows it: 'A' oldest first, 'D' newest first, 0 none.
    const char* sortKey;
    char then;
};

// The position of a row here becomes the column's index in the description, which is also what a
// header click passes to GetActionsSortOrder.
constexpr Design kColumns[] = {
    {"ActionID", "ActionID", "", 0},
    {"ActionTitle", "Action Title", "ActionTitle", 0},
    {"ActionDescription", "Action Required", "", 0},
    {"DateRaised", "Date Raised", "tblZAV_ActionsRegister.DateRaised", 0},
    {"Location", "Office/Location", "Location", 'A'},
    {"Reference", "Reference", "", 0},
    {"QADocument", "ZAV Document", "DocCode", 'A'},
    {"ByWho", "Assigned To", "ByWho", 'A'},
    {"ByWhoEmail", "Email Address", "", 0},
    {"DateClosed", "Date Closed", "DateClosed", 0},
    {"Project", "Job", "", 0},
    {"Closed", "Closed", "", 0},
    {"ByWhen", "For Action By", "ByWhen", 0},
    {"ActionType", "Action Type", "ActionType", 'A'},
    {"ByDepartment", "From", "ByDepartment", 'A'},
    {"ReferenceID", "ReferenceID", "", 0},
    {"ActionReply", "Action Reply", "", 0},
    {"PriorityLevel", "Priority", "PriorityLevel", 'A'},
    {"EmailSent", "EmailSent", "", 0},
    {"SystemName", "ZAV System", "SystemName", 'A'},
    {"IssuedBy", "IssuedBy", "", 0},
    {"ModuleNo", "ModuleNo", "", 0},
    {"ZAVModule", "ZAV Module", "ModuleNo", 'A'},
    {"LocationID", "LocationID", "", 0},
    {"DepartmentID", "DepartmentID", "", 0},
    {"Department", "Department", "DepartmentName", 'A'},
};

RegisterDescription build()
{
    const QString raised = QStringLiteral("tblZAV_ActionsRegister.DateRaised");
    RegisterDescription d;
    for (const Design& design : kColumns) {
        RegisterColumn c;
        c.name = QLatin1String(design.name);
        c.caption = QLatin1String(design.caption);
        c.widthTwips = 1440;
        const QString key = QLatin1String(design.sortKey);
        // A column with an empty key keeps both sort texts empty, unless it is given its own
        // below, as Reference and Project are.
        if (!key.isEmpty()) {
            const QString then = design.then == 'A'   ? QStringLiteral(", ") + raised
                                 : design.then == 'D' ? QStringLiteral(", ") + raised + QStringLiteral(" DESC")
                                                      : QString();
            // Only the main key reverses; the raised date keeps its direction. Location gives
            // "Location, tblZAV_ActionsRegister.DateRaised" and "Location DESC,
            // tblZAV_ActionsRegister.DateRaised".
            c.sortAscending = key + then;
            c.sortDescending = key + QStringLiteral(" DESC") + then;
        }
        c.searched = c.name == QLatin1String("ActionTitle") || c.name == QLatin1String("ActionDescription");
        d.columns << c;
    }
    // The name must be one from kColumns, because the index found is used without a test.
    auto at = [&d](const char* name) -> RegisterColumn& { return d.columns[d.columnIndex(QLatin1String(name))]; };
    // The parent's reference, whichever module it is of.
    at("Reference").sortAscending = QStringLiteral("SIRReference, IHReference, ROReference, ") + raised;
    // DESC applies only to the key it follows, so each of the three references needs its own.
    at("Reference").sortDescending =
        QStringLiteral("SIRReference DESC, IHReference DESC, ROReference DESC, ") + raised;
    // Within one job the newest action comes first, whichever way the job itself is sorted.
    at("Project").sortAscending = QStringLiteral("ProjectNumber, ProjectName, ") + raised + QStringLiteral(" DESC");
    at("Project").sortDescending =
        QStringLiteral("ProjectNumber DESC, ProjectName DESC, ") + raised + QStringLiteral(" DESC");
    d.keyColumn = QStringLiteral("ActionID");

    const QString act = QStringLiteral("tblZAV_ActionsRegister.");
    // The first argument is the name as it stands in a sort text, not the column's name:
    // QADocument sorts by DocCode and Department by DepartmentName, so those keys are listed here.
    const auto sort = [&d](const QString& name, const QString& sql) { d.sortColumns << SortColumn{name, sql}; };
    sort(QStringLiteral("ActionTitle"), act + QStringLiteral("ActionTitle"));
    // The raised date is entered under its qualified name, which the header sorts use, and under
    // its bare name below; both lead to the same SQL column.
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
    // Built at the first call and kept until the program ends, so a caller may hold on to its
    // address, as the register panel's set-up does.
    static const RegisterDescription description = build();
    return description;
}

QList<ui::GridColumn> ActionsGridColumns()
{
    return ActionsGrid().gridColumns();
}

QList<ui::GridColumn> ItemActionsGridColumns()
{
    struct Shown
    {
        const char* name;
        int width;
    };
    static constexpr Shown kShown[] = {{"ActionTitle", 4419}, {"ActionDescription", 7990}, {"DateRaised", 2037},
                                       {"Location", 2540},    {"ByWho", 2566},             {"DateClosed", 2037},
                                       {"Project", 1931},     {"ByWhen", 2037},            {"ActionType", 4366},
                                       {"ByDepartment", 2540}, {"ActionReply", 7011},      {"PriorityLevel", 1693},
                                       {"Department", 2646}};
    // This is a copy, so hiding and resizing columns here leaves the shared description as it was.
    QList<ui::GridColumn> columns = ActionsGridColumns();
    for (ui::GridColumn& c : columns) {
        // Every column starts hidden and is shown only if kShown names it. ActionTitle ends up
        // visible at 4419 twips, while ActionID stays hidden at 3200. A name in kShown that
        // matches no column has no effect.
        c.hidden = true;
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
