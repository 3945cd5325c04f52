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
#include "platform/sys/SharedFolder.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <vector>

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

const char* const kModuleFolders[] = {"ZAV Graphics", "Documented Information/Templates", "Improvement Records",
                                      "IMTE Records", "Incident Records", "Risk Records", "ADI Records",
                                      "Management Review Records", "Management Review Records/Review Actions"};

// Names that would reach another folder than the one the user chose: a "\"
// read as a separator elsewhere, or bytes that are not UTF-8, which come
// back as another name.
bool isUnsafeRootName(const QString& root)
{
    return root.contains(QLatin1Char('\\')) || root.contains(QChar::ReplacementCharacter)
        || QFile::decodeName(QFile::encodeName(root)) != root;
}

QString markPath(const QString& root)
{
    return withTrailingSlash(root) + QLatin1String(kRecordsRootMark);
}

bool isMarked(const QString& root)
{
    return QFileInfo(markPath(root)).isFile();
}

// A root set up before the mark was kept: some of the program's folders in it.
bool holdsProgramFolders(const QString& root)
{
    for (const char* sub : kModuleFolders)
        if (QFileInfo(withTrailingSlash(root) + QString::fromLatin1(sub)).isDir())
            return true;
    return false;
}

}  // namespace

bool MarkRecordsRoot(const QString& root, QString* why)
{
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(root));
    if (isMarked(root))
        return true;
    QSaveFile mark(markPath(root));
    if (!mark.open(QIODevice::WriteOnly)
        || mark.write("This folder is the Zavora records folder. Keep this file: without it Zavora takes the folder "
                      "for a share that is not connected.\n")
            < 0
        || !mark.commit())
        return fail(QStringLiteral("The file %1 could not be written: %2").arg(markPath(root), mark.errorString()));
    QFile::setPermissions(markPath(root), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther);
    return true;
}

QString RecordsRootFault()
{
    const QString root = gRecordsPath;
    if (root.trimmed().isEmpty())
        return QStringLiteral("The Zavora records folder has not been configured, so no file was stored.\r\n\r\n"
                              "Please have your Administrator set up the ZAV records folder.");
    if (isUnsafeRootName(root))
        return QStringLiteral("The name of the Zavora records folder %1 holds a \"\\\" or a character that is not "
                              "UTF-8, so Zavora does not use it and no file was stored.\r\n\r\nPlease have your "
                              "Administrator rename the folder or choose another in the set-up.")
            .arg(root);
    if (!QFileInfo(root).isDir() || !isMarked(root))
        return QStringLiteral("The Zavora records folder %1 cannot be reached, so no file was stored and nothing "
                              "was recorded.\r\n\r\nIts share may not be connected (mounted) on this computer, or "
                              "the folder has lost its mark (%2). Please connect the records share, or ask your "
                              "Administrator to check it, and try again.")
            .arg(root, QLatin1String(kRecordsRootMark));
    return QString();
}

bool RecordsRootReachable(const QString& title)
{
    const QString fault = RecordsRootFault();
    if (fault.isEmpty())
        return true;
    ui::msgBox(fault, ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    return false;
}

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

namespace {

// An Administrator's start with an unmarked root: one set up before the mark
// was kept is marked; one that may be a share's empty mount point is never.
void adoptRoot(const QString& root, const QString& stored)
{
    const QString title = QStringLiteral("ZAV - Records Location");
    const QString share = sys::unmountedShareFor(root);
    if (!share.isEmpty()) {
        ui::msgBox(QStringLiteral("The Zavora records folder %1 lies on the share %2, which is not connected (mounted). "
                                  "Zavora stores no file there until it is.\r\n\r\nPlease connect the share and start "
                                  "Zavora again.")
                       .arg(stored, share),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return;
    }
    if (!holdsProgramFolders(root)
        && ui::msgBox(QStringLiteral("The folder %1 does not hold the Zavora records folders. If it is on a share that "
                                     "is not connected, choose No, connect the share and start Zavora again.\r\n\r\n"
                                     "Make the Zavora records folders in %1?")
                          .arg(stored),
                      ui::Buttons::YesNo, ui::Icon::Question, title, ui::DefaultButton::Second)
               != ui::Answer::Yes)
        return;
    QString why;
    if (!MarkRecordsRoot(root, &why))
        ui::msgBox(QStringLiteral("The Zavora records folder could not be marked as such, so no file is stored in it.\r\n")
                       + why,
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
}

}  // namespace

void InitRecordsLocation(int accessLevel)
{
    const QString stored = GetZAVSetting(QStringLiteral("ZAVRecordsPath"));
    // Taken as stored: a "\" read as "/" would lead to a sibling folder.
    QString root = stored;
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
    if (accessLevel == 2 && isUnsafeRootName(root))
        ui::msgBox(QStringLiteral("The name of the Zavora records folder %1 holds a \"\\\" or a character that is not "
                                  "UTF-8, so Zavora stores no file in it. Please rename the folder, or choose another "
                                  "in the set-up.")
                       .arg(stored),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Records Location"));
    else if (accessLevel == 2 && !isMarked(root))
        adoptRoot(root, stored);
    gRecordsPath = root;
    if (accessLevel == 2 && !isUnsafeRootName(root) && isMarked(root)) {
        for (const char* sub : kModuleFolders) {
            const QString folder = root + QString::fromLatin1(sub);
            if (!QFileInfo(folder).exists())
                CreateFolderPath(folder);
        }
    }
    // Only an Administrator may change the root; for anyone else it would be
    // the same root with its separator, and refused.
    if (accessLevel == kLevelAdministrator)
        SaveZAVSetting(QStringLiteral("ZAVRecordsPath"), root);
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
        // The grid row's stored folder, the cursor on it; false for a new one.
        const auto storedRow = [&](int row) {
            rs.setFilter(QString());
            if (noneStored)
                return false;
            bool ok = false;
            const qint64 id = grid.cell(row, QStringLiteral("FolderID")).toLongLong(&ok);
            if (!ok || id <= 0)
                return false;
            rs.setFilter(QStringLiteral("RecordsFolderID = %1").arg(id));
            return !rs.eof();
        };
        // The new folders' numbers claimed together and every write sent
        // along: a save costs the same exchanges however many rows it writes.
        std::vector<qint64> keys;
        for (int row = 0; row < grid.count(); ++row)
            if (!storedRow(row))
                keys.push_back(noneStored ? row + 1 : next++);
        keys = db::reserveNewKeys(connection, QStringLiteral("tblZAV_RecordsFolders"),
                                  {{QStringLiteral("RecordTypeID"), recordType}}, keys);
        std::sort(keys.begin(), keys.end());
        size_t keysTaken = 0;
        for (int row = 0; row < grid.count(); ++row) {
            const QString name = grid.cell(row, QStringLiteral("FolderPath"));
            const int active = isFlagSet(grid.cell(row, QStringLiteral("Active"))) ? 1 : 0;
            const bool matched = storedRow(row);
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
                rs.setValue(QStringLiteral("RecordsFolderID"), keys[keysTaken++]);
            }
            if (!matched || grid.cellChanged(row, QStringLiteral("FolderPath")))
                rs.setValue(QStringLiteral("RecordsFolderName"), name);
            if (!matched || grid.cellChanged(row, QStringLiteral("Active")))
                rs.setValue(QStringLiteral("Active"), active);
            if (matched)
                rs.updateAlongWithNext();
            else
                rs.insertAlongWithNext();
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
