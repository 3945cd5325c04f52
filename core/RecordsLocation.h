#pragma once

#include <QString>

class QWidget;

namespace zav {

namespace ui {
class GridModel;
}

// Record types by which record sub-folders are defined.
enum RecordType {
    kRecordImprovement = 0,
    kRecordRisk = 1,
    kRecordAction = 2,
    kRecordIncident = 3,
    kRecordSurveillance = 4,
    kRecordEquipment = 5,
    kRecordReview = 6,
    kRecordProvider = 7,
};
QString RecordTypeName(int recordType);

// Sets the records root and the module folders from ZAVRecordsPath; an
// administrator (level 2) is told of a missing root and gets missing module
// folders created in a marked root. An Administrator's start leaves the mark
// in an unmarked root that already holds the program's folders (a root set
// up before the mark was kept), unless the system table lists a share for
// it that is not mounted; an unmarked root without them is made the records
// root only on his Yes.
void InitRecordsLocation(int accessLevel);

// The records root is a fact, not a folder the program makes: the set-up
// leaves this mark in it, and no file work starts where it is not found
// (an unmounted share shows an empty mount point or a stale local tree).
inline constexpr char kRecordsRootMark[] = ".zavora-records";
// Leaves the mark in an existing root; false, why in *why, when it cannot.
bool MarkRecordsRoot(const QString& root, QString* why = nullptr);
// "" when the records root (gRecordsPath) is there: a folder holding the
// mark, named without a "\" or a byte that is not UTF-8. Else what the user
// is told: that the records folder cannot be reached, and what to do.
QString RecordsRootFault();
// The same, told in a box titled `title`; true when the root is there.
bool RecordsRootReachable(const QString& title);

// Fills the sub-folder grid (columns FolderID, FolderPath, Active) with the
// definitions of a record type, ordered by name.
void GetRecordsFolders(ui::GridModel& grid, int recordType, bool activeOnly);

// Stores the grid's definitions for a record type in one transaction: rows
// naming a stored number update the cells the user changed in them (rows left
// alone are not written), others are added with the next number. False
// (nothing stored) on a failure or a folder name that is not relative, and,
// with a box, when the logged-in user is not an Administrator as stored.
bool SaveRecordsFolders(const ui::GridModel& grid, int recordType);

// Creates a record's folder and the active sub-folders of its record type.
void CreateSubFolders(int recordType, const QString& recordFolder);

// Opens a register item's records folder (the root's folder named after the
// stored reference, file-name characters as "-"), creating it and its
// record type's sub-folders when missing. A missing root says "Please have
// your Administrator set up the ZAV records folders manually."; an empty
// reference shows the warning `invalidText` titled `invalidTitle`.
void OpenRecordsFolder(QWidget* owner, const QString& root, const QString& reference, int recordType,
                       const QString& invalidText, const QString& invalidTitle);

// The agenda ("AGENDA") or minutes ("MINUTES") sub-folder of a review
// meeting's folder, "" when it is inactive or missing on disk.
QString GetSubFolderPath(int recordType, const QString& which, const QString& recordFolder);

// A stored sub-folder name as a relative path with "/" separators, or "" when
// it is absolute or climbs out of the record folder.
QString SafeSubFolderName(const QString& stored);

}  // namespace zav
