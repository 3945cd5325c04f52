#pragma once

#include "support/TempHome.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace mailtest {

// Writes a file of these bytes into the test's home and returns its path.
inline QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = zavtest::currentHome().path() + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

}  // namespace mailtest
