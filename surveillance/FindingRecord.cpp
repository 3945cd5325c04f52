#include "surveillance/FindingRecord.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"

namespace zav {

int gCurrentFindingID = 0;
int gCurrentFindingADIID = 0;

void GetADIFindingDetails(int findingID, ADIFindingRecord& record)
{
    record = ADIFindingRecord();
    record.FindingID = findingID;
    try {
        db::Recordset rs;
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
        const auto number = [&rs](const char* name, int& field) {
            if (!rs.isNull(QLatin1String(name)))
                field = rs.value(QLatin1String(name)).toInt();
        };
        const auto text = [&rs](const char* name, QString& field) {
            if (!rs.isNull(QLatin1String(name)))
                field = rs.text(QLatin1String(name));
        };
        number("fADIID", record.ADIID);
        text("ADIReference", record.ADIReference);
        number("fSIRTypeID", record.SIRTypeID);
        text("SIRType", record.SIRType);
        number("fQADocID", record.QADocID);
        text("ClauseNo", record.ClauseNo);
        text("FindingDetails", record.FindingDetails);
        record.Failed = rs.value(QStringLiteral("Failed")).toInt() != 0;
        record.Resolved = rs.value(QStringLiteral("Resolved")).toInt() != 0;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("ZAV - Get Finding Details"), e, QStringLiteral(" <%1>").arg(findingID));
    }
}

bool SaveADIFinding(ADIFindingRecord& record)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblADI_Findings ORDER BY FindingID DESC"));
        int id = 1;
        if (!rs.eof()) {
            id = rs.value(QStringLiteral("FindingID")).toInt() + 1;
            rs.setFilter(QStringLiteral("FindingID = %1").arg(record.FindingID));
        }
        const bool adding = rs.eof();
        if (adding) {
            rs.addNew();
            rs.setValue(QStringLiteral("FindingID"), id);
        } else {
            // Anyone records a finding; changing a stored one takes an officer,
            // moving it to another activity an administrator.
            const bool moved = rs.value(QStringLiteral("fADIID")).toInt() != record.ADIID;
            if (!CheckAccessLevel(moved ? kLevelAdministrator : kLevelOfficer, QStringLiteral("ZAV - Save Finding")))
                return false;
        }
        rs.setValue(QStringLiteral("fADIID"), record.ADIID);
        rs.setValue(QStringLiteral("fSIRTypeID"), record.SIRTypeID);
        rs.setValue(QStringLiteral("fQADocID"), record.QADocID);
        rs.setValue(QStringLiteral("ClauseNo"), ReplaceTabs(record.ClauseNo.trimmed(), QString()));
        rs.setValue(QStringLiteral("FindingDetails"), ReplaceTabs(record.FindingDetails.trimmed(), QString()));
        rs.setValue(QStringLiteral("Failed"), record.Failed ? 1 : 0);
        rs.setValue(QStringLiteral("Resolved"), record.Resolved ? 1 : 0);
        rs.update();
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
