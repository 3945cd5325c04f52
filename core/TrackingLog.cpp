#include "core/TrackingLog.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/RowAsRead.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"

namespace zav {

namespace {

bool failed(const std::exception& error)
{
    ui::msgBox(describeError(error).description, ui::Buttons::OKOnly, ui::Icon::Exclamation,
               QStringLiteral("ZAV - Update Tracking"));
    return false;
}

}  // namespace

const OpenRoutine kOpenSaveTrackingLog{"SaveTrackingLog", "every level adds his notes to the tracking log", Writes{"tblHSE_IncidentsHazardsRegister", "tblZAV_ImprovementsRegister"}};

bool SaveTrackingLog(const TrackingColumn& where, int id, const QString& text, RowAsRead& read)
{
    if (id < 1)
        return true;
    const Permit permit = kOpenSaveTrackingLog.open();
    try {
        RowSave save(gMainConnection(), where.table, where.keyColumn, id, read, where.goneText);
        save.rs().setValue(where.column, ReplaceTabs(text, QStringLiteral(" ")));
        save.update();
        return true;
    } catch (const db::DbError& error) {
        if (error.code() == QLatin1String("3021"))
            return true;
        return failed(error);
    } catch (const std::exception& error) {
        return failed(error);
    }
}

}  // namespace zav
