#pragma once

#include <QString>

// Replacing the file of a version of the own register by a file the user
// chose ("Check-In (Overwrite)" of the documents grid's menu).
namespace zav {

namespace ui {
class GridModel;
}

// Checks `chosenFile` in as the file of the grid row's version: after the
// user confirmed, the old file is set aside, the chosen one copied in under
// the version's name with its own extension, the version's link, file type
// and size (kilobytes of 1000 bytes) stored, and the set-aside copy sent to
// the trash. A copy or version write that fails puts the old file back, keeps
// the row as it was and says "Check-In failed!". True when the file was
// checked in (the caller reloads the list and says so). A version stored as
// APPROVED, SUPERSEDED, CERT FINAL or OBSOLETE keeps its file, whoever asks:
// a box says so and nothing is asked or copied.
bool CheckInVersionFile(const ui::GridModel& grid, int row, const QString& chosenFile);

}  // namespace zav
