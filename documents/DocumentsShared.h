#pragma once

#include "core/ModuleNumbers.h"
#include "platform/ui/GridModel.h"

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

// Stored folders may come from another installation with "\" separators.
inline QString localPath(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

inline void makeWritable(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::WriteUser);
}

// One copy, over whatever is at the target, a read-only earlier copy included.
inline bool copyOver(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target)) {
        makeWritable(target);
        if (!QFile::remove(target))
            return false;
    }
    return QFile::copy(source, target) && QFileInfo(target).isFile();
}

// A version's file on its row: link, file type and size (kilobytes; an
// invalid size leaves the stored one) written together or not at all;
// false when the row is gone or the write failed.
bool storeVersionFile(int catalogueID, int variantLevel, const QString& versionLevel, const QString& externalPath,
                      const QString& fileType, const QVariant& sizeKB);

}  // namespace zav::docshared
