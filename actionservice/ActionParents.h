#pragma once

#include "core/ModuleNumbers.h"

#include <QList>
#include <QString>
#include <functional>

// The items an action can arise from, as the registers that own them provide
// them: review meetings (module 2), risks and opportunities (3), improvement
// requests (4), accidents, incidents and hazards (6). A register that is not
// built registers nothing; its parent list is then empty.
namespace zav {

// One row of a parent list: the item's id, its reference (a meeting's name)
// and its details text (a meeting's type).
struct ParentItemRow
{
    int id = 0;
    QString reference;
    QString details;
};

struct ActionParentSource
{
    // The rows of the dialog's parent list in the register's order (newest
    // reference first; meetings: upcoming first); includeClosed adds the
    // closed items. Reports its own failures and then returns what it has.
    std::function<QList<ParentItemRow>(bool includeClosed)> list;
    // One column of one item as text, "" for none: the register's
    // single-column getter (GetSIRDetail, GetAIHDetail, GetROItemDetail).
    std::function<QString(int id, const QString& column)> detail;
};

void RegisterActionParentSource(ZavModule module, ActionParentSource source);

// The module's parent list; empty when the module registered no source.
QList<ParentItemRow> ActionParentList(ZavModule module, bool includeClosed);

// One column of a parent item. Without a registered source the answers are
// those the registers give for no item: "SystemName" is "Quality" for
// module 4 and "Safety" for module 6; an id column ("fLocationID",
// "fDepartmentID") of module 6 is "0"; anything else is "".
QString ActionParentDetail(ZavModule module, int id, const QString& column);

// Forgets every source (tests).
void ClearActionParentSources();

}  // namespace zav
