#include "core/Settings.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"
#include "core/schema/ZavSchema.h"

namespace zav {

namespace {

const QString kSettingsQuery = QStringLiteral("SELECT * FROM tblZAV_Settings WHERE SettingID = 1");

bool isFlagColumn(const QString& column)
{
    const db::TableDef* table = ZavSchema().table(QStringLiteral("tblZAV_Settings"));
    const db::ColumnDef* def = table ? table->findColumn(column) : nullptr;
    return def && def->type == db::ColumnType::Flag;
}

QString asText(const QVariant& value, bool flag)
{
    if (flag)
        return value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return value.toString();
}

}  // namespace

QString ReadZAVSetting(const QString& column)
{
    db::Recordset rs;
    rs.open(gMainConnection(), kSettingsQuery);
    if (rs.eof())
        return QString();
    const QVariant value = rs.value(column);
    return value.isNull() ? QString() : asText(value, isFlagColumn(column));
}

QString GetZAVSetting(const QString& column)
{
    try {
        return ReadZAVSetting(column);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Get ZAV Setting"), error);
    }
    return QString();
}

namespace {

}  // namespace

// Who may change a setting, as the setup options page offers them: the
// pre-notice to ZAV Officers, every other option to Administrators; the
// survey flag is written on any user's way out.
const LevelLimit kSaveZAVSetting{"SaveZAVSetting", kLevelAdministrator, Writes{"tblZAV_Settings"}};
const LevelLimit kSaveIMTEPreNotify{"SaveZAVSetting (IMTEPreNotify)", kLevelOfficer, Writes{"tblZAV_Settings"}};
const OpenRoutine kOpenSaveSurveySent{"SaveZAVSetting (SurveySent)", "written on any user's way out", Writes{"tblZAV_Settings"}};

namespace {

// The permit a setting is written under: the survey flag on every user's
// way out, the pre-notice by an Officer, the rest by an Administrator.
Permit openSettingPermit(const QString& column, const QString& title)
{
    if (column.compare(QLatin1String("SurveySent"), Qt::CaseInsensitive) == 0)
        return kOpenSaveSurveySent.open();
    if (column.compare(QLatin1String("IMTEPreNotify"), Qt::CaseInsensitive) == 0)
        return kSaveIMTEPreNotify.open(title);
    return kSaveZAVSetting.open(title);
}

}  // namespace

namespace {

// The value as the row keeps it: check boxes write -1, flags are 1 or 0.
QVariant storedForm(const QString& column, const QVariant& value)
{
    if (isFlagColumn(column))
        return (value.toString() == QLatin1String("True") || value.toLongLong() != 0) ? 1 : 0;
    return value;
}

QString shownForm(const QString& column, const QVariant& stored)
{
    return !stored.isValid() || stored.isNull() ? QString() : asText(stored, isFlagColumn(column));
}

}  // namespace

bool SaveZAVSetting(const QString& column, const QVariant& value, QString& shown)
{
    const QString title = QStringLiteral("ZAV - Save ZAV Setting");
    const QVariant written = storedForm(column, value);
    if (shownForm(column, written) == shown)
        return true;
    const Permit permit = openSettingPermit(column, title);
    if (!permit)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        db::Recordset rs;
        rs.open(conn, kSettingsQuery);
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("The settings of this database were not found, so \"%1\" was not saved.").arg(column),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            return false;
        }
        const QString now = shownForm(column, rs.value(column));
        if (now == shownForm(column, written)) {
            shown = now;
            return true;
        }
        if (now != shown) {
            ui::msgBox(QStringLiteral("Another user changed the setting \"%1\" meanwhile, so your change was not saved. "
                                      "It now shows the value stored now; change it again if it should still change.")
                           .arg(column),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            shown = now;
            return false;
        }
        rs.setValue(column, written);
        rs.update();
        transaction.commit();
        shown = shownForm(column, written);
        return true;
    } catch (const std::exception& error) {
        ShowError(title, error);
        return false;
    }
}

bool SaveZAVSetting(const QString& column, const QVariant& value)
{
    const Permit permit = openSettingPermit(column, QStringLiteral("ZAV - Save ZAV Setting"));
    if (!permit)
        return false;
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), kSettingsQuery);
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("The settings of this database were not found, so \"%1\" was not saved.").arg(column),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Save ZAV Setting"));
            return false;
        }
        rs.setValue(column, storedForm(column, value));
        rs.update();
        return true;
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Save ZAV Setting"), error);
        return false;
    }
}

void RetrieveSettings(SettingsRecord& record)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), kSettingsQuery);
        if (rs.eof())
            return;
        if (!rs.isNull(QStringLiteral("CompanyName")))
            record.CompanyName = rs.text(QStringLiteral("CompanyName"));
        record.EmailORXOrders = rs.text(QStringLiteral("EmailORXOrders"));
        record.EmailORXSales = rs.text(QStringLiteral("EmailORXSales"));
        record.EmailORXSupport = rs.text(QStringLiteral("EmailORXSupport"));
        record.ORXWebSite = rs.text(QStringLiteral("ORXWebSite"));
        record.DBVersion = rs.text(QStringLiteral("DBVersion"));
    } catch (const std::exception& error) {
        ShowErrorOld(QStringLiteral("Zavora - Retrieve Settings"), error, QStringLiteral(" <tblZAV_Settings>"));
        ClearConnectionErrors();
    }
}

}  // namespace zav
