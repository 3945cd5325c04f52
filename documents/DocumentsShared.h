#pragma once

#include "core/ModuleNumbers.h"
#include "platform/sys/ReplaceFile.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVariant>

// Small helpers several sources of this folder share; not for other folders.
namespace zav::docshared {

inline constexpr ZavModule kModule = ZavModule::DocumentedInformation;

// A grid cell by column name.
inline QString cell(const ui::GridModel& grid, int row, const char* name)
{
    return grid.cell(row, QLatin1String(name));
}

// Whether the row is tagged for a batch (print, save as, clip copy).
inline bool tagged(const ui::GridModel& grid, int row)
{
    return ui::GridModel::isCheckedText(cell(grid, row, "Tag"));
}

inline QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

inline void information(const QString& text, const QString& title)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, title);
}

inline void makeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFile::permissions(path) & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser
                                                             | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

inline bool approvedStatus(const QString& status)
{
    return status == QLatin1String("APPROVED") || status == QLatin1String("CERT FINAL");
}

// Whether a document type is handed out as PDF.
bool wantsPdfHandOut(const QString& typeID);

// Stored folders may come from another installation with "\" separators.
inline QString localPath(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A version's stored RepositoryPath as the folder its files lie in: "/"
// separators and a trailing "/"; "" when none is stored.
inline QString repositoryFolder(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return QString();
    const QString folder = localPath(stored);
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

inline void makeWritable(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::WriteUser);
}

// One copy, over whatever is at the target, a read-only earlier copy included:
// the target is replaced only by a whole, checked copy.
inline bool copyOver(const QString& source, const QString& target)
{
    return sys::replaceFile(source, target);
}

// A version's file on its row: link, file type and size (kilobytes; an
// invalid size leaves the stored one) written together or not at all, and
// `repository` as the folder of a version that has none stored; false when
// the row is gone or the write failed.
bool storeVersionFile(int catalogueID, int variantLevel, const QString& versionLevel, const QString& externalPath,
                      const QString& fileType, const QVariant& sizeKB, const QString& repository = QString());

}  // namespace zav::docshared
