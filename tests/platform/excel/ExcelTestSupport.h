/*
 * Saving and reading back happen in one step when a Saved is built, so checks look at the file
 * written and not at the model in memory.
 */
#pragma once

#include "XlsxReader.h"

#include "platform/excel/Workbook.h"
#include "support/QtPrinters.h"
#include "support/TempHome.h"

#include <QString>
#include <gtest/gtest.h>

// Saves a workbook into the test's home and reads it back.
namespace zavtest {

inline QString savedCopy(zav::excel::Workbook& book, const QString& name = QStringLiteral("book.xlsx"))
{
    const QString path = currentHome().path() + QLatin1Char('/') + name;
    book.saveAs(path);
    return path;
}

struct Saved
{
    explicit Saved(zav::excel::Workbook& book, const QString& name = QStringLiteral("book.xlsx"))
        : path(savedCopy(book, name)), file(path)
    {
    }
    XSheet sheet(const QString& name = QStringLiteral("Sheet1")) const { return file.sheet(name); }
    XStyle style(const XSheet& sheet, const QString& ref) const { return file.cellStyle(sheet, ref); }

    // Must stay declared before file: members are initialised in declaration order, and file is
    // built from path.
    QString path;
    XlsxBook file;
};

}  // namespace zavtest
