#include "documents/DocumentCheckIn.h"

#include "core/FileOps.h"
#include "core/Connections.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentsShared.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zav {

namespace {

using docshared::cell;
using docshared::copyOver;
using docshared::localPath;

const QString kCheckInTitle = QStringLiteral("ZAV - Check-In Document");

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

void failed()
{
    ui::msgBox(QStringLiteral("Check-In failed!"), ui::Buttons::OKOnly, ui::Icon::Exclamation, kCheckInTitle);
}

// The version's link, file type and size, together or not at all.
bool storeVersion(int catalogueID, int variantLevel, const QString& versionLevel, const QString& fileType, double sizeKB)
{
    return docshared::storeVersionFile(catalogueID, variantLevel, versionLevel, QString(), fileType, sizeKB);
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

}  // namespace

bool CheckInVersionFile(const ui::GridModel& grid, int row, const QString& chosenFile)
{
    if (row < 0 || row >= grid.count() || chosenFile.isEmpty() || !QFileInfo(chosenFile).isFile())
        return false;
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
    QString repository = localPath(cell(grid, row, "FileRepository"));
    if (!repository.isEmpty() && !repository.endsWith(QLatin1Char('/')))
        repository += QLatin1Char('/');
    const QString folder = repository + QStringLiteral("Folder ") + cell(grid, row, "FolderNo").trimmed();
    const QString name = cell(grid, row, "CatalogueName") + cell(grid, row, "FileNameExt");
    const QString fileType = cell(grid, row, "FileType");
    const QString oldFile = folder + QLatin1Char('/') + name + fileType;
    const QString newFile = folder + QLatin1Char('/') + name + extension;
    if (repository.isEmpty() && cell(grid, row, "ExternalPath").trimmed().isEmpty())
        return false;
    if (!QDir(folder).exists())
        CreateFolderPath(folder);

    const bool linked = !cell(grid, row, "ExternalPath").trimmed().isEmpty();
    QString setAside;
    if (linked) {
        if (ui::msgBox(QStringLiteral("This Version is linked to an external file, Folder or Website.\r\n"
                                      "CheckIn will remove the link and import the selected file.\r\n\r\n"
                                      "Do you wish to proceed?"),
                       ui::Buttons::YesNo, ui::Icon::Question, kCheckInTitle)
            != ui::Answer::Yes)
            return false;
    } else {
        if (ui::msgBox(QStringLiteral("You are about to overwrite the selected Version. This cannot be undone.\r\n\r\n"
                                      "Do you wish to proceed?"),
                       ui::Buttons::YesNo, ui::Icon::Question, kCheckInTitle)
            != ui::Answer::Yes)
            return false;
        setAside = folder + QStringLiteral("/_") + name + fileType;
        if (!fileType.isEmpty() && QFileInfo(oldFile).isFile()) {
            if (!copyOver(oldFile, setAside)) {
                ui::msgBox(QStringLiteral("Error[0] The external file could not be Checked In.\r\n%1\r\n%2")
                               .arg(QStringLiteral("The file could not be set aside."), oldFile),
                           ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV -Check-In Document"));
                return false;
            }
            QFile(oldFile).setPermissions(QFile(oldFile).permissions() | QFileDevice::WriteOwner);
            QFile::remove(oldFile);
        }
    }
    const bool copied = QFileInfo(chosenFile).isFile() && copyOver(chosenFile, newFile);
    if (!copied || !QFileInfo(newFile).isFile()) {
        // The old file goes back; a link had none.
        if (!setAside.isEmpty() && exists(setAside) && copyOver(setAside, oldFile))
            QFile::remove(setAside);
        if (!linked)
            failed();
        return false;
    }
    const double sizeKB = double(QFileInfo(newFile).size()) / 1000.0;
    if (!storeVersion(cell(grid, row, "CatalogueID").toInt(), cell(grid, row, "VariantLevel").toInt(),
                      cell(grid, row, "VersionLevel"), extension, sizeKB)) {
        // The row still names the old file: it goes back in place.
        QFile::remove(newFile);
        if (!setAside.isEmpty() && exists(setAside) && copyOver(setAside, oldFile))
            QFile::remove(setAside);
        failed();
        return false;
    }
    if (!setAside.isEmpty() && exists(setAside))
        DeleteFileOrFolder(setAside, true);
    return true;
}

}  // namespace zav
