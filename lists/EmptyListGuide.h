#pragma once

#include <QString>
#include <functional>

// A required pick-list with nothing to pick yet (on a new database) says
// where its entries are set up, instead of leaving the user at a dead end.
namespace zav {

namespace ui {
class DataCombo;
class DataDropDown;
}

struct EmptyListGuide
{
    QString what;   // "corrective action types"
    QString where;  // "ZAV Modules > Corrective Action > Configure Module"
    QString title;  // the box's title, "ZAV - Action Type"
    // Opens the configuration page, modal; offered to an Officer or an
    // Administrator. Empty: nothing offered.
    std::function<void()> open;
    // Fills the list again after the page was closed.
    std::function<void()> refill;
};

// True when the list holds no row with an id above 0 (a blank row does not
// count).
bool IsListEmpty(const ui::DataCombo& list);

// The box an empty list shows: what is missing and where it is set up; for
// an Officer or an Administrator the question whether to open that page now.
QString EmptyListMessage(const EmptyListGuide& guide, int accessLevel);

// While the list is empty, a click on it or a key that opens it shows the
// box; Yes from an Officer or Administrator opens the page and refills the
// list. The list's tool tip names the page too.
void GuideEmptyList(ui::DataCombo& list, EmptyListGuide guide);

// The box itself, with the offer and the refill after the page.
void ExplainEmptyList(const EmptyListGuide& guide);

// The same for a grid cell's list: empty when no row has a value in its data
// column; while it is, opening the cell's list shows the box instead.
bool IsListEmpty(const ui::DataDropDown& list);
void GuideEmptyList(ui::DataDropDown& list, EmptyListGuide guide);

}  // namespace zav
