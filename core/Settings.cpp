/*
 * Reads and writes the columns of the one settings row, turning stored values into the text a
 * window shows and back. Single reads go through ReadZAVSetting, and GetZAVSetting puts a box in
 * place of its exceptions. A write needs the permit openSettingPermit chooses for the column and
 * stores the value as storedForm gives it. The save with `shown` goes through SaveZAVSettings,
 * which compares the shown, typed and stored values as shownForm text; the one without it writes
 * with no such comparison.
 */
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

#include <QHash>

#include <vector>

namespace zav {

namespace {

const QString kSettingsQuery = QStringLiteral("SELECT * FROM tblZAV_Settings WHERE SettingID = 1");

// The schema decides what a flag is, not the stored value: a flag is kept as a number, so the
// value alone could not be told from a count. A column the schema does not know counts as no flag
// and is handled as it stands.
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
    // A whole number kept as a double loses its decimals and cannot turn into exponent notation:
    // 14.0 gives "14", while 2.5 falls through to toString and stays "2.5".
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
        // After the box the caller gets "", the same as for an empty setting; one that must tell
        // the two apart uses ReadZAVSetting.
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
    // Column names are compared without regard to case, so another spelling cannot move a column
    // to a different permit. A column not named here falls to the Administrator's permit, also one
    // added later.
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
    // The text "True" needs its own test because it converts to the number 0. So "True", 1 and -1
    // are stored as 1, and "False", "" and 0 as 0.
    if (isFlagColumn(column))
        return (value.toString() == QLatin1String("True") || value.toLongLong() != 0) ? 1 : 0;
    return value;
}

// Gives a raw column value the same text as ReadZAVSetting, so a value from an open recordset can
// be compared with what a window showed.
QString shownForm(const QString& column, const QVariant& stored)
{
    return !stored.isValid() || stored.isNull() ? QString() : asText(stored, isFlagColumn(column));
}

}  // namespace

QString SettingName(const QString& column)
{
    // The keys are in lower case because the lookup lowers the column name; a key with a capital
    // would never be found.
    static const QHash<QString, QString> names{
        {QStringLiteral("sirreferenceprefix"), QStringLiteral("NCRs/Improvements reference prefix")},
        {QStringLiteral("ihreferenceprefix"), QStringLiteral("Incidents/Hazards reference prefix")},
        {QStringLiteral("riskreferenceprefix"), QStringLiteral("Risks/Opportunities reference prefix")},
        {QStringLiteral("adireferenceprefix"), QStringLiteral("Audits/Drills/Inspections reference prefix")},
        {QStringLiteral("imteprenotify"), QStringLiteral("Pre-Notify IMTE by")},
        {QStringLiteral("pestermode"), QStringLiteral("ZAV Restricted Mode")},
        {QStringLiteral("usenrvservername"), QStringLiteral("NRV Server Name")},
        {QStringLiteral("usenrvvaultname"), QStringLiteral("NRV Vault Name")},
    };
    return names.value(column.toLower(), column);
}

bool SaveZAVSettings(const QList<SettingChange>& changes)
{
    const QString title = QStringLiteral("ZAV - Save ZAV Setting");
    QList<SettingChange> changed;
    // Both sides are compared in shown form: a check box's -1 becomes 1 and then "True", which
    // equals a shown "True" and so is no change. `shown` is dereferenced here and must not be
    // null.
    for (const SettingChange& c : changes)
        if (shownForm(c.column, storedForm(c.column, c.value)) != *c.shown)
            changed << c;
    if (changed.isEmpty())
        return true;
    // Refused or failed, the window shows the settings as stored now (when
    // they can be read), neither what was typed nor what it read at opening.
    const auto storedNow = [&] {
        // The copies in `changed` carry the callers' pointers, so this reaches the windows' own
        // strings. Each column is read on its own; one that cannot be read keeps its text and does
        // not stop the rest.
        for (const SettingChange& c : changed) {
            try {
                *c.shown = ReadZAVSetting(c.column);
            } catch (const std::exception&) {
            }
        }
        return false;
    };
    // Every changed column must get its permit before the transaction begins, so one refusal
    // stores none of them. The vector holds the permits until the function returns.
    std::vector<Permit> permits;
    for (const SettingChange& c : changed) {
        permits.push_back(openSettingPermit(c.column, title));
        if (!permits.back())
            return storedNow();
    }
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        db::Recordset rs;
        rs.open(conn, kSettingsQuery);
        if (rs.eof()) {
            ui::msgBox(QStringLiteral("The settings of this database were not found, so \"%1\" was not saved.")
                           .arg(SettingName(changed.first().column)),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
            return false;
        }
        // All or none: one another user changed meanwhile stores none.
        for (const SettingChange& c : changed) {
            const QString now = shownForm(c.column, rs.value(c.column));
            // Shown "7" and typed "14": a row now holding "10" is a conflict, one holding "14" is
            // not, and one still holding "7" is written.
            if (now != *c.shown && now != shownForm(c.column, storedForm(c.column, c.value))) {
                ui::msgBox(QStringLiteral("Another user changed the setting \"%1\" meanwhile, so your change was not "
                                          "saved. It now shows the value stored now; change it again if it should "
                                          "still change.")
                               .arg(SettingName(c.column)),
                           ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
                // All the changed columns are refreshed, not just the one in conflict, from the
                // row already read. Nothing has been set in it yet, so these are the stored
                // values.
                for (const SettingChange& d : changed)
                    *d.shown = shownForm(d.column, rs.value(d.column));
                return false;
            }
        }
        // Stays false when other users have already stored all the same values; then there is
        // nothing to update and the save still succeeds.
        bool any = false;
        for (const SettingChange& c : changed) {
            const QVariant written = storedForm(c.column, c.value);
            if (shownForm(c.column, rs.value(c.column)) != shownForm(c.column, written)) {
                rs.setValue(c.column, written);
                any = true;
            }
        }
        if (any)
            rs.update();
        transaction.commit();
        // Set after the commit, so `shown` never claims a value that a failed commit did not
        // store.
        for (const SettingChange& c : changed)
            *c.shown = shownForm(c.column, storedForm(c.column, c.value));
        return true;
    } catch (const std::exception& error) {
        ShowError(title, error);
    }
    // Reached after an exception. The transaction object was destroyed on leaving the try block,
    // so this reading is not part of it.
    return storedNow();
}

bool SaveZAVSetting(const QString& column, const QVariant& value, QString& shown)
{
    return SaveZAVSettings({{column, value, &shown}});
}

bool SaveZAVSetting(const QString& column, const QVariant& value)
{
    // With no shown value to compare, this save overwrites whatever the row holds, even another
    // user's newer value.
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
        // Without a row the record keeps what it held. CompanyName likewise keeps its earlier
        // value when the column is Null.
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
