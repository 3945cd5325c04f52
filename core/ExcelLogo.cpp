#include "core/ExcelLogo.h"

#include "core/FileOps.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/Folders.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace zav {

namespace {

// The "MyLogo.*" files of a folder, matched without regard to case, in name
// order.
QStringList logoFiles(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("MyLogo.*")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QString& name : dir.entryList())
        files << dir.filePath(name);
    return files;
}

bool isLogoType(const QString& file)
{
    static const QStringList kTypes = {QStringLiteral(".JPG"), QStringLiteral(".JPEG"), QStringLiteral(".BMP"),
                                       QStringLiteral(".GIF")};
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && kTypes.contains(file.mid(dot).toUpper());
}

}  // namespace

QString RefreshReportLogo()
{
    const QStringList shared = logoFiles(gGraphicsRecordsPath);
    if (!shared.isEmpty() && isLogoType(shared.first()) && !gGraphicFilesPath.isEmpty()) {
        const QString source = shared.first();
        const QString target = gGraphicFilesPath + QFileInfo(source).fileName();
        const QStringList local = logoFiles(gGraphicFilesPath);
        if (local.isEmpty()) {
            CopyFileOrFolder(source, target, kAttrNormal, true);
        } else if (QFileInfo(local.first()).fileName() != QFileInfo(source).fileName() ||
                   !IsSameFileDate(QStringLiteral("LastModified"), source, local.first())) {
            // The old logo goes only once the new one is in place.
            if (CopyFileOrFolder(source, target, kAttrNormal, true))
                for (const QString& old : local) {
                    if (QFileInfo(old).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
                        continue;
                    QFile::setPermissions(old, QFile::permissions(old) | QFileDevice::WriteOwner);
                    QFile::remove(old);
                }
        }
    }
    const QStringList local = logoFiles(gGraphicFilesPath);
    if (!local.isEmpty())
        return local.first();
    const QString picture = DefaultReportLogo();
    if (QFileInfo(picture).isFile())
        return picture;
    // A picture the installation should carry: say which, so that it can be
    // put back, rather than leave every report blank without a word.
    ui::msgBox(QStringLiteral("The default report logo could not be found:\r\n") + QDir::toNativeSeparators(picture) +
                   QStringLiteral("\r\n\r\nThe report is made without a logo."),
               ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("Zavora"));
    return QString();
}

QString DefaultReportLogo()
{
    return sys::programDataFolder() + QStringLiteral("/Graphic Files/ZAV(Excel).gif");
}

void InsertExcelLogo(excel::Workbook& book, const QString& rows)
{
    const QString picture = RefreshReportLogo();
    if (picture.isEmpty())
        return;
    excel::Worksheet& sheet = book.activeSheet();
    sheet.rows(rows).setRowHeight(60);
    // A taller logo is shown smaller: below row 1 it would cover the title.
    sheet.insertPicture(picture, QStringLiteral("A1"), 1, 1, 58);
}

}  // namespace zav
