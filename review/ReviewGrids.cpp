/*
 * Describes the columns of three grids: captions, widths, visibility, alignment and the order in
 * which they are shown. For objectives and meetings, a table of designs is paired by position with
 * the column names that the data code supplies. The actions grid is instead derived from the
 * general ActionsGrid description, matching columns by name. Display orders are separate lists of
 * names, so columns can be shown in another order than the one the rows are loaded in.
 */
#include "review/ReviewGrids.h"

#include "actionservice/ActionsGrid.h"
#include "review/MeetingsData.h"
#include "review/ObjectivesData.h"

namespace zav {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The look of one column. checkBox comes last with a default, so only the check box columns have
// to mention it.
struct Design
{
    const char* caption;
    int width;
    bool shown;
    Qt::Alignment alignment;
    bool checkBox = false;
};

// Pairs the first design with the first name, and so on. There must be at least as many names as
// designs, because names.at() does not allow an index past the end; surplus names would be dropped
// without notice.
QList<ui::GridColumn> columnsOf(const QStringList& names, std::initializer_list<Design> designs)
{
    QList<ui::GridColumn> columns;
    int i = 0;
    for (const Design& d : designs) {
        // The grid column takes a hidden flag, hence the negated shown.
        ui::GridColumn c{names.at(i++), QString::fromUtf8(d.caption), d.width, !d.shown, d.checkBox, true,
                         d.alignment};
        columns.append(c);
    }
    return columns;
}

}  // namespace

// ObjectiveID is hidden but must keep its place, since leaving it out would shift each design onto
// the wrong name. As it stands, the sixth design, "Completed", meets the sixth name, CompletedOn.
QList<ui::GridColumn> ObjectivesGridColumns()
{
    return columnsOf(ObjectiveColumnNames(), {{"ObjectiveID", 3200, false, kLeft},
                                              {"ZAV System", 2328, true, kCentre},
                                              {"Objective", 3969, true, kLeft},
                                              {"Target", 1799, true, kRight},
                                              {"Progress Notes", 3889, true, kLeft},
                                              {"Completed", 1799, true, kRight},
                                              {"Outcome", 3889, true, kLeft},
                                              {"Priority", 1852, true, kCentre}});
}

// The seventeen designs follow the order of ReviewMeetingColumnNames, so a column added there
// needs its design at the same place here. The id columns and Discontinued are loaded but not
// shown.
QList<ui::GridColumn> MeetingsGridColumns()
{
    return columnsOf(ReviewMeetingColumnNames(), {{"MeetingID", 3200, false, kLeft},
                                                  {"Meeting Type", 3625, true, kLeft},
                                                  {"Frequency", 2223, true, kCentre},
                                                  {"Meeting Reference", 4948, true, kLeft},
                                                  {"SystemID", 3200, false, kLeft},
                                                  {"ZAV System", 2514, true, kCentre},
                                                  {"Scheduled For", 2117, true, kRight},
                                                  {"OfficeLocID", 3200, false, kLeft},
                                                  {"OfficeDeptID", 3200, false, kLeft},
                                                  {"JobID", 3200, false, kLeft},
                                                  {"Held On", 1852, true, kRight},
                                                  {"Cancelled", 1482, true, kLeft, true},
                                                  {"Discontinued", 3200, false, kCentre, true},
                                                  {"Key Points & Resolutions", 9419, true, kLeft},
                                                  {"Office/Location", 2646, true, kLeft},
                                                  {"Deptartment", 2646, true, kLeft},
                                                  {"Job/Project", 3731, true, kLeft}});
}

// Moves PriorityLevel from last place to third. The hidden ObjectiveID is left out.
QStringList ObjectivesDisplayOrder()
{
    return {QStringLiteral("ZAVSystem"), QStringLiteral("Objective"),   QStringLiteral("PriorityLevel"),
            QStringLiteral("TargetDate"), QStringLiteral("Progress"),   QStringLiteral("CompletedOn"),
            QStringLiteral("Outcome")};
}

// Hidden columns are listed too, because the positions count them from 0: MeetingID is 0,
// Frequency 2 and KeyPoints 11.
QStringList MeetingsDisplayOrder()
{
    // The design's moves (Frequency to 2, HeldOn to 7, Cancelled to 8,
    // Discontinued to 9, KeyPoints to 11) leave this order.
    return {QStringLiteral("MeetingID"),    QStringLiteral("MeetingType"), QStringLiteral("Frequency"),
            QStringLiteral("MeetingName"),  QStringLiteral("fSystemID"),   QStringLiteral("SystemName"),
            QStringLiteral("ScheduledFor"), QStringLiteral("HeldOn"),      QStringLiteral("Cancelled"),
            QStringLiteral("Discontinued"), QStringLiteral("OfficeLocID"), QStringLiteral("KeyPoints")};
}

// Built once, on the first call; later calls return a reference to the same object.
const RegisterDescription& ReviewActionsGrid()
{
    static const RegisterDescription description = [] {
        struct Shown
        {
            const char* name;
            int width;
            bool centred;
        };
        // The columns this panel shows. They are found by name, so their order in this table has
        // no effect on the grid.
        static constexpr Shown kShown[] = {
            {"ActionTitle", 4419, false}, {"ActionDescription", 7990, false}, {"DateRaised", 2037, true},
            {"Location", 2540, false},    {"Reference", 2910, false},         {"ByWho", 2566, true},
            {"DateClosed", 2037, true},   {"Project", 2117, false},           {"ByWhen", 2037, true},
            {"ActionType", 4048, false},  {"ByDepartment", 2540, false},      {"ActionReply", 7011, false},
            {"PriorityLevel", 1693, true}, {"Department", 2646, true}};
        // A copy, so the changes below leave the general actions grid as it is.
        RegisterDescription d = ActionsGrid();
        for (RegisterColumn& c : d.columns) {
            // Each column is first hidden and given plain settings, so one that ActionsGrid shows
            // but kShown does not name disappears here. DateRaised, for example, is hidden at 3200
            // and then shown again at 2037, centred.
            c.hidden = true;
            c.widthTwips = 3200;
            c.centred = false;
            for (const Shown& s : kShown)
                if (c.name == QLatin1String(s.name)) {
                    c.hidden = false;
                    c.widthTwips = s.width;
                    c.centred = s.centred;
                }
            // Only the caption changes. The name stays the key for lookups, which is why
            // displayOrder still says Reference for the column headed "Meeting Reference".
            if (c.name == QLatin1String("Reference"))
                c.caption = QStringLiteral("Meeting Reference");
            else if (c.name == QLatin1String("Project"))
                c.caption = QStringLiteral("Job");
            else if (c.name == QLatin1String("ByDepartment"))
                c.caption = QStringLiteral("From");
        }
        d.displayOrder = {QStringLiteral("Reference"),  QStringLiteral("ActionTitle"),   QStringLiteral("ActionDescription"),
                          QStringLiteral("DateRaised"), QStringLiteral("ActionType"),    QStringLiteral("PriorityLevel"),
                          QStringLiteral("ByWho"),      QStringLiteral("ByDepartment"),  QStringLiteral("ByWhen"),
                          QStringLiteral("ActionReply"), QStringLiteral("DateClosed"),   QStringLiteral("Location"),
                          QStringLiteral("Project")};
        // Replaces the layout name copied from ActionsGrid.
        d.layoutName = QStringLiteral("ReviewActionsGrid");
        return d;
    }();
    return description;
}

}  // namespace zav
