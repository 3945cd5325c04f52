/*
 * Moves the filter criteria between a stored record and the plain values a dialog edits, and keeps
 * those values consistent while the user changes them. A record becomes inputs, the opening rules
 * run once the caller has filled in the location text, the Follow functions adjust the boxes after
 * a change, and running the filter copies the inputs back. Both directions copy the shared
 * criteria through the common base struct, so a criterion added there needs no extra line here.
 */
#include "actionservice/ActionsFilterInputs.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/FilterDefaults.h"

namespace zav {

namespace {

// A range criterion and the overdue status exclude each other.
void clearOverdueUnderRange(ActionsFilterInputs& in)
{
    if (in.Boxes[kBoxRaised] || in.Boxes[kBoxActionBy] || in.Boxes[kBoxClosed])
        in.ShowOverdue = false;
}

void setBox(ActionsFilterInputs& in, int box, bool on)
{
    // A box number outside 0 to 15 is ignored. A box already in the wanted state ends the call
    // before the overdue rule runs.
    if (box < 0 || box >= kCriterionBoxes || in.Boxes[size_t(box)] == on)
        return;
    in.Boxes[size_t(box)] = on;
    clearOverdueUnderRange(in);
}

}  // namespace

ActionsFilterInputs ActionsFilterInputsFrom(const ActionsFilter& r)
{
    ActionsFilterInputs in;
    static_cast<ActionsCriteria&>(in) = r;
    // Each digit is looked for on its own, so the blanks PrioritySetText writes do not matter: " 0
    // 2" ticks Low and High.
    for (int i = 0; i < 4; ++i)
        in.Priority[size_t(i)] = r.PrioritySet.contains(QChar(u'0' + i));
    for (int i = 0; i < kCriterionBoxes; ++i)
        in.Boxes[size_t(i)] = r.Flags[size_t(i)];
    return in;
}

void ApplyOpeningRules(ActionsFilterInputs& in)
{
    if (in.Location.trimmed().isEmpty())
        in.Boxes[kBoxLocation] = false;
    if (in.ProjectNo.isEmpty())
        in.Boxes[kBoxProjectNo] = false;
}

ActionsFilterInputs ResetActionsFilterInputs(bool reviewMode, const QString& locationPreference,
                                             const QString& projectPreference, const QDate& today)
{
    ActionsFilterInputs in;
    in.Location = locationPreference.trimmed();
    in.ProjectNo = projectPreference;
    const QDate start(1930, 1, 1);
    in.RaisedFrom = start;
    in.RaisedTo = today;
    in.ActionByFrom = start;
    in.ActionByTo = today;
    in.ClosedFrom = start;
    in.ClosedTo = QDate(2029, 1, 1);
    in.Priority.fill(true);
    if (!reviewMode) {
        in.Boxes[kBoxImprovements] = true;
        in.Boxes[kBoxIncidents] = true;
        in.Boxes[kBoxRisks] = true;
    }
    return in;
}

QString PrioritySetText(const std::array<bool, 4>& priority)
{
    QString set;
    for (int i = 0; i < 4; ++i)
        if (priority[size_t(i)])
            set += QLatin1Char(' ') + QString::number(i);
    return set;
}


void StoreActionsFilter(const ActionsFilterInputs& in, ActionsFilter& r)
{
    static_cast<ActionsCriteria&>(r) = in;
    r.PrioritySet = PrioritySetText(in.Priority);
    for (int i = 0; i < kCriterionBoxes; ++i)
        r.Flags[size_t(i)] = in.Boxes[size_t(i)];
}

void RunActionsFilter(const ActionsFilterInputs& in, ActionsFilter& record)
{
    // The record is filled first, so the place remembered next has the last word on its location
    // id and job number.
    StoreActionsFilter(in, record);
    RememberFilterPlace(in.Location, in.LocationID, in.ProjectNo);
}

void FollowCriterionBox(ActionsFilterInputs& in)
{
    clearOverdueUnderRange(in);
}

void FollowText(ActionsFilterInputs& in, int box, const QString& text)
{
    setBox(in, box, !text.isEmpty());
}

void FollowDate(ActionsFilterInputs& in, int box)
{
    setBox(in, box, true);
    if (box == kBoxClosed) {
        // A closing range looks at closed actions, which the overdue status
        // leaves out; the closed ones are for the user to include again.
        in.ShowOverdue = false;
        in.IncludeClosed = false;
    }
}

void FollowShowOverdue(ActionsFilterInputs& in)
{
    if (!in.ShowOverdue)
        return;
    in.IncludeClosed = false;
    // The ranges must go off here, or the next change of a box would make clearOverdueUnderRange
    // drop the status just ticked.
    in.Boxes[kBoxRaised] = false;
    in.Boxes[kBoxActionBy] = false;
    in.Boxes[kBoxClosed] = false;
}

void FollowIncludeClosed(ActionsFilterInputs& in)
{
    if (in.IncludeClosed)
        in.ShowOverdue = false;
}

}  // namespace zav
