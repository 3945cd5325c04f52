#include "documents/DocumentCheckIn.h"

#include "core/AccessRights.h"
#include "core/FileOps.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentsShared.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ReplaceFile.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace zav {

namespace {

using docshared::cell;
using docshared::localPath;
using docshared::repositoryFolder;

const QString kCheckInTitle = QStringLiteral("ZAV - Check-In Document");

void failed(const QString& why = {})
{
    ui::msgBox(QStringLiteral("Check-In failed!") + (why.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + why),
               ui::Buttons::OKOnly, ui::Icon::Exclamation, kCheckInTitle);
}

// The version's stored folder, for a row that shows none (a linked version).
QString storedRepository(int catalogueID, int variantLevel, const QString& versionLevel)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(),
                QStringLiteral("SELECT RepositoryPath FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = ?"
                               " AND fVariantLevelID = ? AND VersionLevel = ?"),
                {catalogueID, variantLevel, versionLevel});
        return rs.eof() ? QString() : rs.text(QStringLiteral("RepositoryPath")).trimmed();
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return QString();
    }
}

// The version's link, file type and size, together or not at all; a version
// without a stored folder is given the one its file went to.
bool storeVersion(int catalogueID, int variantLevel, const QString& versionLevel, const QString& fileType, double sizeKB,
                  const QString& repository)
{
    return docshared::storeVersionFile(catalogueID, variantLevel, versionLevel, QString(), fileType, sizeKB, repository);
}

// The stored status of the version; -1 when it cannot be read.
int storedStatus(int catalogueID, int variantLevel, const QString& versionLevel)
{
    try {
        db::Connection& conn = gMainConnection();
        const QVariant status =
            db::scalar(conn,
                       QStringLiteral("SELECT fWorkStatusID FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = ?"
                                      " AND fVariantLevelID = ? AND ")
                           + conn.dialect().sameValue(QStringLiteral("VersionLevel"), QStringLiteral("?")),
                       {catalogueID, variantLevel, versionLevel});
        return status.isValid() && !status.isNull() ? status.toInt() : -1;
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return -1;
    }
}

// Why the chosen file cannot be checked in, "" when it can: only a regular
// file is taken, and the user is told what stands there instead.
QString chosenFileFault(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("The chosen file no longer exists:\r\n") + path;
    if (info.isDir())
        return QStringLiteral("The chosen name is a folder, not a file:\r\n") + path;
    if (!info.exists())
        return QStringLiteral("The chosen file is a link to nothing:\r\n") + path;
    if (!info.isFile())
        return QStringLiteral("The chosen name is not an ordinary file (a pipe or a device), so it cannot be "
                              "checked in:\r\n") + path;
    return QString();
}

// The version as stored, read under the hold its check-in writes in.
struct StoredVersion
{
    bool found = false;
    int status = -1;
    QString fileType;
    QString externalPath;
};

// Holds the version's row for the transaction open on the connection (the
// write lock on SQLite, the row's lock on PostgreSQL, taken by a write that
// changes nothing) and reads it.
StoredVersion holdVersion(db::Connection& conn, int catalogueID, int variantLevel, const QString& versionLevel)
{
    const QString where = QStringLiteral(" WHERE fCatalogueID = ? AND fVariantLevelID = ? AND ")
        + conn.dialect().sameValue(QStringLiteral("VersionLevel"), QStringLiteral("?"));
    conn.exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET FileType = FileType") + where,
              {catalogueID, variantLevel, versionLevel});
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT fWorkStatusID, FileType, ExternalPath FROM tblZAV_DocInfoRegisterVersions") + where,
            {catalogueID, variantLevel, versionLevel});
    StoredVersion v;
    if (rs.eof())
        return v;
    v.found = true;
    const QVariant status = rs.value(QStringLiteral("fWorkStatusID"));
    v.status = status.isValid() && !status.isNull() ? status.toInt() : -1;
    v.fileType = rs.text(QStringLiteral("FileType")).trimmed();
    v.externalPath = rs.text(QStringLiteral("ExternalPath")).trimmed();
    return v;
}

}  // namespace

const LevelLimit kCheckInVersionFile{"CheckInVersionFile", kLevelOfficer, Writes{"tblZAV_DocInfoRegisterVersions"}};

bool CheckInVersionFile(const ui::GridModel& grid, int row, const QString& chosenFile)
{
    const Permit permit = kCheckInVersionFile.open(kCheckInTitle);
    if (!permit)
        return false;
    if (row < 0 || row >= grid.count() || chosenFile.isEmpty())
        return false;
    if (const QString fault = chosenFileFault(chosenFile); !fault.isEmpty()) {
        failed(fault);
        return false;
    }
    // An approved version's file, and those after it, stay as approved, at
    // every level: as stored now, whatever the grid showed.
    const int status = storedStatus(cell(grid, row, "CatalogueID").toInt(), cell(grid, row, "VariantLevel").toInt(),
                                    cell(grid, row, "VersionLevel"));
    if (status < 0 || status >= kApproved) {
        ui::msgBox(status < 0 ? QStringLiteral("Check-In failed!")
                              : QStringLiteral("The file of a Version in work status %1 cannot be replaced.")
                                    .arg(GetWorkStatusName(status)),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, kCheckInTitle);
        return false;
    }
    const QString extension = QFileInfo(chosenFile).suffix().isEmpty()
                                  ? QString()
                                  : QLatin1Char('.') + QFileInfo(chosenFile).suffix();
    const int catalogueID = cell(grid, row, "CatalogueID").toInt();
    const int variantLevel = cell(grid, row, "VariantLevel").toInt();
    const QString versionLevel = cell(grid, row, "VersionLevel");
    const QString shownExternal = cell(grid, row, "ExternalPath").trimmed();
    const QString shownType = cell(grid, row, "FileType").trimmed();
    const bool linked = !shownExternal.isEmpty();
    // A linked row shows no folder: the version's stored one takes the file,
    // else the documents folder, where a new version's file goes.
    QString repository = repositoryFolder(cell(grid, row, "FileRepository"));
    if (repository.isEmpty())
        repository = repositoryFolder(storedRepository(catalogueID, variantLevel, versionLevel));
    if (repository.isEmpty())
        repository = repositoryFolder(gDocInfoRecordsPath);
    if (repository.isEmpty())
        return false;
    const QString folder =
        FolderPathAsCreated(repository + QStringLiteral("Folder ") + cell(grid, row, "FolderNo").trimmed());
    const QString name = cell(grid, row, "CatalogueName") + cell(grid, row, "FileNameExt");
    const QString shownOldFile = folder + QLatin1Char('/') + name + shownType;
    const QString newFile = folder + QLatin1Char('/') + name + extension;
    const QString shownSetAside = folder + QStringLiteral("/_") + name + shownType;

    // Nothing is written outside the records folder, whatever the row holds.
    const QString root = gRecordsPath.isEmpty() ? gDocInfoRecordsPath : gRecordsPath;
    for (const QString& path : {folder, shownOldFile, newFile, shownSetAside})
        if (!IsPathInsideFolder(path, localPath(root))) {
            ui::msgBox(QStringLiteral("The file of this Version would lie outside the Zavora records folder, so it "
                                      "was not Checked In.\r\n") + path,
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, kCheckInTitle);
            return false;
        }
    if (!QDir(folder).exists())
        CreateFolderPath(folder);

    if (linked) {
        if (ui::msgBox(QStringLiteral("This Version is linked to an external file, Folder or Website.\r\n"
                                      "CheckIn will remove the link and import the selected file.\r\n\r\n"
                                      "Do you wish to proceed?"),
                       ui::Buttons::YesNo, ui::Icon::Question, kCheckInTitle)
            != ui::Answer::Yes)
            return false;
    } else if (ui::msgBox(QStringLiteral("You are about to overwrite the selected Version. This cannot be undone.\r\n\r\n"
                                         "Do you wish to proceed?"),
                          ui::Buttons::YesNo, ui::Icon::Question, kCheckInTitle)
               != ui::Answer::Yes) {
        return false;
    }

    // The chosen file is copied in whole and checked before anything of the
    // old one is touched, and before the version is held.
    sys::FileReplacement incoming;
    if (!incoming.prepare(chosenFile, newFile)) {
        failed(incoming.error());
        return false;
    }

    // From here the version is held as stored: its file and status are read
    // under the hold its row is written in, so that two check-ins of one
    // version follow each other and the later one is told.
    db::Connection& conn = gMainConnection();
    std::optional<db::Transaction> hold;
    StoredVersion stored;
    try {
        hold.emplace(conn);
        stored = holdVersion(conn, catalogueID, variantLevel, versionLevel);
    } catch (const std::exception& error) {
        hold.reset();
        ClearConnectionErrors();
        failed(QStringLiteral("The Version could not be read from the register: ") + QString::fromUtf8(error.what()));
        return false;
    }
    if (!stored.found || stored.status < 0) {
        failed();
        return false;
    }
    if (stored.status >= kApproved) {
        ui::msgBox(QStringLiteral("The file of a Version in work status %1 cannot be replaced.")
                       .arg(GetWorkStatusName(stored.status)),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, kCheckInTitle);
        return false;
    }
    if (stored.fileType != shownType || stored.externalPath != shownExternal) {
        failed(QStringLiteral("This Version was changed by another user since it was listed, so the chosen file was "
                              "not Checked In; it is left as it was.\r\n\r\nPlease refresh the list and check the "
                              "Version before trying again."));
        return false;
    }
    const QString& fileType = stored.fileType;
    const QString oldFile = folder + QLatin1Char('/') + name + fileType;
    const QString setAside = folder + QStringLiteral("/_") + name + fileType;

    // The old file is kept aside until the row names the new one.
    const bool keepsOld = !linked && !fileType.isEmpty() && QFileInfo(oldFile).isFile();
    if (keepsOld) {
        QString why;
        if (!sys::replaceFile(oldFile, setAside, &why)) {
            ui::msgBox(QStringLiteral("Error[0] The external file could not be Checked In.\r\n%1\r\n%2").arg(why, oldFile),
                       ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV -Check-In Document"));
            return false;
        }
    }
    if (!incoming.commit()) {
        if (keepsOld)
            QFile::remove(setAside);
        failed(incoming.error());
        return false;
    }
    const double sizeKB = double(QFileInfo(newFile).size()) / 1000.0;
    bool recorded = storeVersion(catalogueID, variantLevel, versionLevel, extension, sizeKB, repository);
    if (recorded) {
        try {
            hold->commit();
        } catch (const std::exception&) {
            ClearConnectionErrors();
            recorded = false;
        }
    }
    hold.reset();
    if (!recorded) {
        // The row still names the old file: it goes back in place.
        if (keepsOld && newFile == oldFile) {
            if (sys::replaceFile(setAside, oldFile))
                QFile::remove(setAside);
        } else {
            QFile::remove(newFile);
            if (keepsOld)
                QFile::remove(setAside);
        }
        failed();
        return false;
    }
    if (keepsOld) {
        if (newFile != oldFile)
            QFile::remove(oldFile);
        DeleteFileOrFolder(setAside, true);
    }
    return true;
}

}  // namespace zav
