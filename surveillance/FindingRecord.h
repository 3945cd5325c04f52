#pragma once

#include "core/RowAsRead.h"

#include <QString>

// One finding of a surveillance activity (tblADI_Findings): what was found,
// the clause and document it concerns, the improvement type it is classed
// under, passed or failed, resolved or not. A finding is shown only while its
// activity exists.
namespace zav {

struct ADIFindingRecord
{
    int FindingID = 0;
    int ADIID = 0;
    QString ADIReference;
    int SIRTypeID = 0;
    QString SIRType;
    int QADocID = 0;  // negative: a vault document's negated CatalogueID
    QString ClauseNo;
    QString FindingDetails;
    bool Failed = false;
    bool Resolved = false;
};

// The finding opened in frmZAVDetailsADIFinding (0 = a new one), written
// back by its save; and, for a new finding, the activity to preselect.
extern int gCurrentFindingID;
extern int gCurrentFindingADIID;

// Loads the finding into the record: the empty record with FindingID set to
// the id asked for when no finding has it (or its activity is gone).
// Failures: "ZAV - Get Finding Details" with " <id>"; the fields read until
// then stay.
// With `read`, also the row as read from that very read (see RowAsReadOf),
// for the dialog's saves; empty when none was found.
void GetADIFindingDetails(int findingID, ADIFindingRecord& record, RowAsRead* read = nullptr);

// Stores the record: FindingID 0 (or an id no row has) adds a row under the
// highest FindingID + 1, else what the dialog changed in that row is written
// against the row as it read it (see RowAsRead: another user's change
// meanwhile is never overwritten). The texts are stored
// trimmed without TABs, the flags as 1 or 0, fADIID, fSIRTypeID and
// fQADocID as the record holds them. Changing a stored finding takes a ZAV
// Officer as stored now, moving it to another activity an Administrator (a
// box says so and nothing is stored). On success the record's FindingID is
// the row's id. A failure shows its description titled "ZAV - Save Finding",
// stores nothing and leaves the record's FindingID as it was; false then.
bool SaveADIFinding(ADIFindingRecord& record, RowAsRead& read);

}  // namespace zav
