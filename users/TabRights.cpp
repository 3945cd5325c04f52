/*
 * Reads and changes which module tabs a user may open, stored as one row per user and tab in
 * tblZAV_UserTabAccess. Administrators get the enabled tabs without any rows being read; for
 * others the rows are added to a tab they have in any case. SaveUserZAVTabs grants through
 * grantUserTab and withdraws by deleting the rows, after checking that the caller is an
 * Administrator.
 */
#include "users/TabRights.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "users/Internal.h"
#include "users/UserAdmin.h"

#include <QListWidget>

namespace zav {

using namespace users_detail;

QString GetUserZAVTabs(int userID, QListWidget* list)
{
    if (list)
        list->clear();
    // An id below 1 gives no tabs at all, with the list already emptied.
    if (userID < 1)
        return QString();
    QString tabs;
    if (GetUserAccess(userID, QStringLiteral("ZAVAccessLevel")) == QLatin1String("Administrator")) {
        tabs = EnabledZAVTabs;
        if (list)
            FillModuleTabList(*list);
    } else {
        // Each number stands between semicolons, so a search for ;1; does not hit 12. Rows 3 and 4
        // give ;12;3;4; here.
        tabs = QStringLiteral(";12;");
        try {
            db::Recordset rs;
            rs.open(gMainConnection(),
                    QStringLiteral("SELECT * FROM tblZAV_UserTabAccess WHERE fUserID = ? ORDER BY ZAVTabID"), {userID});
            for (; !rs.eof(); rs.moveNext()) {
                const int moduleNo = intValue(rs, QStringLiteral("ZAVTabID"));
                tabs += QString::number(moduleNo) + QLatin1Char(';');
                // Left out here because its item is appended once below, for Administrators too; a
                // stored row for it would otherwise show twice.
                if (list && moduleNo != kDocumentedInformationTab) {
                    auto* item = new QListWidgetItem(GetModuleName(moduleNo).value_or(QString::number(moduleNo)), list);
                    item->setData(Qt::UserRole, moduleNo);
                }
            }
        } catch (const std::exception& error) {
            ShowError(QStringLiteral("ZAV - Get User's ZAV Tabs"), error);
        }
    }
    if (list) {
        auto* item = new QListWidgetItem(*GetModuleName(kDocumentedInformationTab), list);
        item->setData(Qt::UserRole, kDocumentedInformationTab);
        list->setCurrentRow(0);
    }
    return tabs;
}

void users_detail::grantUserTab(db::Connection& conn, int userID, int moduleNo)
{
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserTabAccess WHERE fUserID = ? AND ZAVTabID = ?"),
            {userID, moduleNo});
    if (!rs.eof())
        return;
    // The insert has a transaction of its own, committed only when update() succeeds, because on
    // PostgreSQL a failed statement blocks the rest of the transaction it ran in.
    db::Transaction add(conn);
    try {
        rs.addNew();
        rs.setValue(QStringLiteral("fUserID"), userID);
        rs.setValue(QStringLiteral("ZAVTabID"), moduleNo);
        rs.update();
        add.commit();
    } catch (const db::DbError& error) {
        rs.cancelUpdate();
        // Granted by another administrator at the same moment.
        if (!error.isUniqueViolation())
            throw;
    }
}

// Module rights are granted by Administrators only.
const LevelLimit kSaveUserZAVTabs{"SaveUserZAVTabs", kLevelAdministrator,
                                  Writes{"tblZAV_UserTabAccess"}.deletingFrom({"tblZAV_UserTabAccess"})};

void SaveUserZAVTabs(int userID, int moduleNo, const QString& mode)
{
    const QString title = QStringLiteral("ZAV - Save User's ZAV Tabs");
    if (userID < 1)
        return;
    const Permit permit = kSaveUserZAVTabs.openQuietly();
    if (!permit) {
        ShowAdministratorsOnly(title);
        return;
    }
    try {
        db::Connection& conn = gMainConnection();
        // Any mode other than ADD removes the right, except for the documented information tab,
        // which GetUserZAVTabs lists without needing a row.
        if (mode == QLatin1String("ADD")) {
            grantUserTab(conn, userID, moduleNo);
        } else if (moduleNo != kDocumentedInformationTab) {
            db::Recordset rs;
            rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_UserTabAccess WHERE fUserID = ? AND ZAVTabID = ?"),
                    {userID, moduleNo});
            deleteAllRows(rs);
        }
    } catch (const std::exception& error) {
        ShowError(title, error);
    }
}

}  // namespace zav
