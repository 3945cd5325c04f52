#include "core/RecordsLocation.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/FileServices.h"
#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFileInfo>

namespace zav {

namespace {

const QString kFoldersTitle = QStringLiteral("ZAV - Records Folders List");

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString typeSuffix(int recordType)
{
    return QStringLiteral("<%1>").arg(recordType);
}

void reportUnsafeName(const QString& name, const QString& title)
{
    ui::msgBox(QStringLiteral("The sub-folder \"%1\" must be a folder name inside the record folder; "
                              "it was not used.")
                   .arg(name),
               ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

bool isFlagSet(const QString& cell)
{
    return ui::GridModel::isCheckedText(cell) || (cell.toInt() != 0);
}

void makeRecordFolder(const QString& folder)
{
    if (!QFileInfo(folder).exists())
        CreateFolderPath(folder);
}

}  // namespace

QString RecordTypeName(int recordType)
{
    switch (recordType) {
    case kRecordImprovement: return QStringLiteral("NCR & Improvement");
    case kRecordRisk: return QStringLiteral("Risk & Opportunity");
    case kRecordAction: return QStringLiteral("Corrective Action");
    case kRecordIncident: return QStringLiteral("Accident, Incident & Hazard");
    case kRecordSurveillance: return QStringLiteral("Audit, Inspection & Readiness");
    case kRecordEquipment: return QStringLiteral("Inspection, Test & Measuring Equipment");
    case kRecordReview: return QStringLiteral("Management Review");
    case kRecordProvider: return QStringLiteral("External Providers");
    default: return QString();
    }
}

QString SafeSubFolderName(const QString& stored)
{
    QString name = stored.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Checked as it will be created: " .. " becomes ".." there.
    name = FolderPathAsCreated(name);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return QString();
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return QString();
    return parts.join(QLatin1Char('/'));
}

void InitRecordsLocation(int accessLevel)
{
    const QString stored = GetZAVSetting(QStringLiteral("ZAVRecordsPath"));
    QString root = stored;
    root.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (root.isEmpty()) {
        if (accessLevel == 2)
            ui::msgBox(QStringLiteral("The Zavora records folder has not been configured!"), ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("ZAV - Records Location"));
        return;
    }
    if (!QFileInfo(root).isDir()) {
        if (accessLevel == 2)
            ui::msgBox(QStringLiteral("The Zavora records folder was not found!\r\n") + stored, ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("ZAV - Records Location"));
        return;
    }
    root = withTrailingSlash(root);
    if (accessLevel == 2) {
        for (const char* sub : {"ZAV Graphics", "Documented Information/Templates", "Improvement Records", "IMTE Records",
                                "Incident Records", "Risk Records", "ADI Records", "Management Review Records",
                                "Management Review Records/Review Actions"}) {
            const QString folder = root + QString::fromLatin1(sub);
            if (!QFileInfo(folder).exists())
                CreateFolderPath(folder);
        }
    }
    // Only an Administrator may change the root; for anyone else it would be
    // the same root with its separator, and refused.
    if (accessLevel == kLevelAdministrator)
        SaveZAVSetting(QStringLiteral("ZAVRecordsPath"), root);
    gRecordsPath = root;
    gImprovementRecordsPath = root + QStringLiteral("Improvement Records/");
    gRiskRecordsPath = root + QStringLiteral("Risk Records/");
    gIncidentRecordsPath = root + QStringLiteral("Incident Records/");
    gADIRecordsPath = root + QStringLiteral("ADI Records/");
    gReviewRecordsPath = root + QStringLiteral("Management Review Records/");
    gIMTERecordsPath = root + QStringLiteral("IMTE Records/");
    gSupplierRecordsPath = root + QStringLiteral("Supplier Records/");
    gDocInfoRecordsPath = root + QStringLiteral("Documented Information/");
    gGraphicsRecordsPath = root + QStringLiteral("ZAV Graphics/");
}

void GetRecordsFolders(ui::GridModel& grid, int recordType, bool activeOnly)
{
    grid.removeAll();
    try {
        db::Connection& connection = gMainConnection();
        QString sql = QStringLiteral("SELECT * FROM tblZAV_RecordsFolders WHERE RecordTypeID = ?");
        if (activeOnly)
            sql += QStringLiteral(" AND ") + connection.dialect().flagTrue(QStringLiteral("Active"));
        sql += QStringLiteral(" ORDER BY ") + connection.dialect().orderAsc(QStringLiteral("RecordsFolderName"));
        db::Recordset rs;
        rs.open(connection, sql, {recordType});
        QStringList rows;
        for (; !rs.eof(); rs.moveNext())
            rows << rs.text(QStringLiteral("RecordsFolderID")) + QLatin1Char('\t') +
                        rs.text(QStringLiteral("RecordsFolderName")) + QLatin1Char('\t') +
                        rs.text(QStringLiteral("Active"));
        grid.addItems(rows);
    } catch (const std::exception& error) {
        ShowError(kFoldersTitle, error, typeSuffix(recordType));
    }
}

// The records folders are set up by Administrators only.
const LevelLimit kSaveRecordsFolders{"SaveRecordsFolders", kLevelAdministrator, Writes{"tblZAV_RecordsFolders"}};

bool SaveRecordsFolders(const ui::GridModel& grid, int recordType)
{
    const Permit permit = kSaveRecordsFolders.open(kFoldersTitle);
    if (!permit)
        return false;
    if (grid.count() == 0)
        return true;
    for (int row = 0; row < grid.count(); ++row) {
        const QString name = grid.cell(row, QStringLiteral("FolderPath"));
        if (SafeSubFolderName(name).isEmpty()) {
            reportUnsafeName(name, kFoldersTitle);
            return false;
        }
    }
    try {
        db::Connection& connection = gMainConnection();
        db::Transaction transaction(connection);
        db::Recordset rs;
        rs.open(connection, QStringLiteral("SELECT * FROM tblZAV_RecordsFolders WHERE RecordTypeID = ? ORDER BY RecordsFolderID DESC"),
                {recordType});
        rs.setKeyCounter(QStringLiteral("RecordsFolderID"));
        const bool noneStored = rs.eof();
        qint64 next = noneStored ? 1 : rs.value(QStringLiteral("RecordsFolderID")).toLongLong() + 1;
        for (int row = 0; row < grid.count(); ++row) {
            const QString name = grid.cell(row, QStringLiteral("FolderPath"));
            const int active = isFlagSet(grid.cell(row, QStringLiteral("Active"))) ? 1 : 0;
            bool matched = false;
            if (!noneStored) {
                bool ok = false;
                const qint64 id = grid.cell(row, QStringLiteral("FolderID")).toLongLong(&ok);
                if (ok && id > 0) {
                    rs.setFilter(QStringLiteral("RecordsFolderID = %1").arg(id));
                    matched = !rs.eof();
                }
            }
            // A stored row is written only where the user changed it, so that
            // another user's change meanwhile stays.
            if (matched && !grid.rowChanged(row)) {
                rs.setFilter(QString());
                continue;
            }
            if (!matched) {
                rs.setFilter(QString());
                rs.addNew();
                rs.setValue(QStringLiteral("RecordTypeID"), recordType);
                rs.setValue(QStringLiteral("RecordsFolderID"), noneStored ? row + 1 : next++);
            }
            if (!matched || grid.cellChanged(row, QStringLiteral("FolderPath")))
                rs.setValue(QStringLiteral("RecordsFolderName"), name);
            if (!matched || grid.cellChanged(row, QStringLiteral("Active")))
                rs.setValue(QStringLiteral("Active"), active);
            rs.update();
            rs.setFilter(QString());
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ShowError(kFoldersTitle, error, typeSuffix(recordType));
        return false;
    }
}

void CreateSubFolders(int recordType, const QString& recordFolder)
{
    if (recordFolder.isEmpty())
        return;
    makeRecordFolder(recordFolder);
    const QString folder = withTrailingSlash(recordFolder);
    try {
        db::Connection& connection = gMainConnection();
        db::Recordset rs;
        rs.open(connection,
                QStringLiteral("SELECT * FROM tblZAV_RecordsFolders WHERE RecordTypeID = ? AND ") +
                    connection.dialect().flagTrue(QStringLiteral("Active")) + QStringLiteral(" ORDER BY ") +
                    connection.dialect().orderAsc(QStringLiteral("RecordsFolderName")),
                {recordType});
        for (; !rs.eof(); rs.moveNext()) {
            const QString stored = rs.text(QStringLiteral("RecordsFolderName"));
            const QString name = SafeSubFolderName(stored);
            if (name.isEmpty()) {
                reportUnsafeName(stored, QStringLiteral("ZAV - Create Sub-Folders"));
                continue;
            }
            if (!QFileInfo(folder + name).exists())
                CreateFolderPath(folder + name);
        }
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("ZAV - Create Sub-Folders"), error, typeSuffix(recordType));
    }
}

QString GetSubFolderPath(int recordType, const QString& which, const QString& recordFolder)
{
    const QString title = QStringLiteral("ZAV - Get Sub-Folder Path");
    QString result;
    if (recordFolder.isEmpty())
        return result;
    makeRecordFolder(recordFolder);
    const QString folder = withTrailingSlash(recordFolder);
    try {
        QString setting;
        if (which.toUpper() == QLatin1String("AGENDA"))
            setting = QStringLiteral("MeetingAgendaFolder");
        else if (which.toUpper() == QLatin1String("MINUTES"))
            setting = QStringLiteral("MeetingMinutesFolder");
        else
            throw db::DbError(QString::fromLatin1(db::errc::kBadArguments),
                              QStringLiteral("The sub-folder kind \"%1\" is not known.").arg(which));
        db::Connection& connection = gMainConnection();
        db::Recordset rs;
        rs.open(connection,
                QStringLiteral("SELECT %1, RecordTypeID, RecordsFolderName FROM tblZAV_Settings "
                               "LEFT JOIN tblZAV_RecordsFolders ON tblZAV_Settings.%1 = tblZAV_RecordsFolders.RecordsFolderID "
                               "WHERE RecordTypeID = ? AND %2")
                    .arg(setting, connection.dialect().flagTrue(QStringLiteral("Active"))),
                {recordType});
        if (!rs.eof()) {
            const QString stored = rs.text(QStringLiteral("RecordsFolderName"));
            const QString name = SafeSubFolderName(stored);
            if (name.isEmpty())
                reportUnsafeName(stored, title);
            else if (QFileInfo(folder + name).exists())
                result = folder + name;
        }
    } catch (const std::exception& error) {
        ShowError(title, error, typeSuffix(recordType));
    }
    return result;
}

void OpenRecordsFolder(QWidget* owner, const QString& root, const QString& reference, int recordType,
                       const QString& invalidText, const QString& invalidTitle)
{
    if (root.isEmpty() || !QDir(root).exists()) {
        ui::msgBox(QStringLiteral("Please have your Administrator set up the ZAV records folders manually."),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Setup Records Location"));
        return;
    }
    if (reference.isEmpty()) {
        ui::msgBox(invalidText, ui::Buttons::OKOnly, ui::Icon::Exclamation, invalidTitle);
        return;
    }
    ui::WaitCursor wait;
    QString folder = root;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += CleanFileName(reference, QStringLiteral("-"));
    CreateSubFolders(recordType, folder);
    ShellOpenFile(owner, folder, kShowNormal);
}

}  // namespace zav
