/*
 * Loads one finding into a record and stores it again. The row as read ties the two together: the
 * load fills it from the same recordset as the record, and the save writes against it, so both
 * must come from the same load. The save first settles whether the row is added or changed,
 * because the permit and the key depend on that. Failures end in a box here and do not reach the
 * caller.
 */
#include "surveillance/FindingRecord.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/ErrorBox.h"
#include "core/RowAsRead.h"
#include "core/RowFields.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"

namespace zav {

int gCurrentFindingID = 0;
int gCurrentFindingADIID = 0;

void GetADIFindingDetails(int findingID, ADIFindingRecord& record, RowAsRead* read)
{
    // Record and row as read are emptied before the query, so nothing of a finding loaded earlier
    // remains when this one is not found or the read fails.
    record = ADIFindingRecord();
    record.FindingID = findingID;
    if (read)
        *read = RowAsRead();
    try {
        db::Recordset rs;
        // The inner join drops a finding whose activity is gone, while the left join keeps one
        // whose fSIRTypeID matches no improvement type; its SIRType is then Null.
        rs.open(gMainConnection(),
                QStringLiteral("SELECT tblADI_Findings.FindingID, tblADI_Findings.fADIID, tblADI_Findings.FindingDetails,"
                               " tblADI_Findings.ClauseNo, tblADI_Findings.fSIRTypeID, tblADI_Findings.fQADocID,"
                               " tblADI_Findings.Failed, tblADI_Findings.Resolved, tblADI_Register.ADIReference,"
                               " tblZAV_ImprovementsType.SIRType"
                               " FROM (tblADI_Findings INNER JOIN tblADI_Register"
                               " ON tblADI_Findings.fADIID = tblADI_Register.ADIID)"
                               " LEFT JOIN tblZAV_ImprovementsType"
                               " ON tblADI_Findings.fSIRTypeID = tblZAV_ImprovementsType.SIRTypeID"
                               " WHERE tblADI_Findings.FindingID = ?"),
                {findingID});
        if (rs.eof())
            return;
        if (read)
            *read = RowAsReadOf(gMainConnection(), rs, QStringLiteral("tblADI_Findings"));
        const RowFields row(rs);
        row.number("fADIID", record.ADIID);
        row.text("ADIReference", record.ADIReference);
        row.number("fSIRTypeID", record.SIRTypeID);
        row.text("SIRType", record.SIRType);
        row.number("fQADocID", record.QADocID);
        row.text("ClauseNo", record.ClauseNo);
        row.text("FindingDetails", record.FindingDetails);
        // Any number but 0 counts as set, so 1 and -1 both give true; a Null gives false.
        record.Failed = rs.value(QStringLiteral("Failed")).toInt() != 0;
        record.Resolved = rs.value(QStringLiteral("Resolved")).toInt() != 0;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get Finding Details"), e, QStringLiteral(" <%1>").arg(findingID));
    }
}

// Anyone records a finding; changing a stored one takes an officer, moving it
// to another activity an administrator.
const LevelLimit kSaveADIFinding{"SaveADIFinding", kLevelOfficer, Writes{"tblADI_Findings"}};
const LevelLimit kMoveADIFinding{"SaveADIFinding (moved to another activity)", kLevelAdministrator, Writes{"tblADI_Findings"}};
const OpenRoutine kOpenSaveADIFinding{"SaveADIFinding (a new finding)", "every level records a finding", Writes{"tblADI_Findings"}};

bool SaveADIFinding(ADIFindingRecord& record, RowAsRead& read)
{
    try {
        db::Connection& conn = gMainConnection();
        const StoredLevelAlong user(conn);
        // An id no row has (a finding removed meanwhile) is added again.
        const bool stored =
            record.FindingID > 0
            && db::scalar(conn, QStringLiteral("SELECT FindingID FROM tblADI_Findings WHERE FindingID = ?"),
                          {record.FindingID})
                   .isValid();
        // An id without a row is passed as 0, which makes this an addition. adding() below, not
        // the record's FindingID, therefore decides the permit and the key.
        RowSave save(conn, QStringLiteral("tblADI_Findings"), QStringLiteral("FindingID"),
                     stored ? record.FindingID : 0, read, QStringLiteral("The finding no longer exists."));
        db::Recordset& rs = save.rs();
        const bool adding = save.adding();
        Permit permit;
        if (adding) {
            permit = kOpenSaveADIFinding.open(user);
            if (!permit)
                return false;
            // With 41 as the highest FindingID, 42 is set here. That key is provisional until the
            // update, which is why the record's FindingID is not touched yet.
            rs.setValue(QStringLiteral("FindingID"),
                        db::nextKey(conn, QStringLiteral("tblADI_Findings"), QStringLiteral("FindingID")));
        } else {
            // Compared with the activity the dialog read, not one set since: read under 7 and now
            // holding 9 is a move and takes the administrator's limit, 7 and 7 the officer's.
            const bool moved = save.asRead(QStringLiteral("fADIID")).toInt() != record.ADIID;
            permit = (moved ? kMoveADIFinding : kSaveADIFinding).open(QStringLiteral("ZAV - Save Finding"), user);
            // Returning ahead of save.update() leaves the table and the record's FindingID as they
            // were.
            if (!permit)
                return false;
        }
        // Only the ids are written; ADIReference and SIRType were read from the joined tables and
        // do not belong to this row.
        rs.setValue(QStringLiteral("fADIID"), record.ADIID);
        rs.setValue(QStringLiteral("fSIRTypeID"), record.SIRTypeID);
        rs.setValue(QStringLiteral("fQADocID"), record.QADocID);
        // TABs inside the text are dropped without a blank in their place, so "4.1<TAB>a" is
        // stored as "4.1a".
        rs.setValue(QStringLiteral("ClauseNo"), ReplaceTabs(record.ClauseNo.trimmed(), QString()));
        rs.setValue(QStringLiteral("FindingDetails"), ReplaceTabs(record.FindingDetails.trimmed(), QString()));
        rs.setValue(QStringLiteral("Failed"), record.Failed ? 1 : 0);
        rs.setValue(QStringLiteral("Resolved"), record.Resolved ? 1 : 0);
        // Has to run before the FindingID is read back, since the key may still change in it.
        save.update();
        // The key the layer stored the row under (another user may have
        // taken the one counted).
        record.FindingID = adding ? rs.value(QStringLiteral("FindingID")).toInt() : record.FindingID;
        return true;
    } catch (const std::exception& e) {
        ui::msgBox(describeError(e).description, ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Save Finding"));
    }
    return false;
}

}  // namespace zav
