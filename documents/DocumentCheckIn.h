#pragma once

#include <QString>

// Replacing the file of a version of the own register by a file the user
// chose ("Check-In (Overwrite)" of the documents grid's menu).
namespace zav {

namespace ui {
class GridModel;
}

// Checks `chosenFile` in as the file of the grid row's version: after the
// user confirmed, the chosen file is copied in whole beside the old one and
// checked (sys::FileReplacement), the old file kept aside, the copy renamed
// into place under the version's name with its own extension, the version's
// link, file type and size (kilobytes of 1000 bytes) stored, and the kept
// copy sent to the trash. A linked row's file goes to the version's stored
// folder, else the documents folder. A path outside the records folder is
// refused with a message. A copy or version write that fails leaves the old
// file and the row as they were and says "Check-In failed!" with the reason.
// True when the file was checked in (the caller reloads the list and says so).
// A version stored as APPROVED, SUPERSEDED, CERT FINAL or OBSOLETE keeps its
// file, whoever asks: a box says so and nothing is asked or copied. So does
// a user below ZAV Officer as stored.
bool CheckInVersionFile(const ui::GridModel& grid, int row, const QString& chosenFile);

}  // namespace zav
