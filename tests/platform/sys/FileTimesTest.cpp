/*
 * Checks reading and setting file times, and adding write permission, against real files and
 * folders under the test home. Times must come back to the millisecond, and a failed call must
 * report the system's error code with its text. The modes are read with stat directly, so the
 * permission checks do not depend on the code under test.
 */
#include "platform/sys/Clock.h"
#include "platform/sys/FileTimes.h"

#include "platform/sys/System.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace zs = zav::sys;

namespace {

class FileTimes : public ::testing::Test
{
protected:
    QString dir = zavtest::currentHome().path();

    // Returns the full path of a new one-byte file. The QFile closes as it goes out of scope, so
    // no buffered write can land later and disturb times a test has set. EXPECT is used because
    // ASSERT cannot return from a function that has a result.
    QString newFile(const QString& name)
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    }

    // The mask drops the file type bits and keeps the permissions. A failed stat gives 0, which
    // matches none of the modes expected below.
    static mode_t mode(const QString& path)
    {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

QDateTime local(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST_F(FileTimes, SetTimesReadBackExactly)
{
    const QString file = newFile(QStringLiteral("doc.txt"));
    const QString folder = dir + QStringLiteral("/Records");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The 1965 moment lies before the Unix epoch, so its count of seconds is negative while its
    // 123 ms still run forward. The others cover a leap day and fractions up to 999 ms.
    const QDateTime moments[] = {
        local(1999, 12, 31, 23, 59, 59),  local(2000, 1, 1, 0, 0, 0),     local(2000, 2, 29, 12, 30, 15, 250),
        local(2030, 6, 15, 8, 5, 1, 999), local(1965, 3, 4, 5, 6, 7, 123),
    };
    for (const QString& path : {file, folder}) {
        for (const QDateTime& when : moments) {
            // The two times differ by three days, so swapping them would be noticed.
            const QDateTime access = when.addDays(-3);
            const zs::SysResult result = zs::setFileTimes(path, access, when);
            ASSERT_TRUE(result.ok()) << result.text.toStdString();
            EXPECT_EQ(zs::lastModified(path), when) << path.toStdString() << " " << when.toString().toStdString();
            EXPECT_EQ(zs::lastAccessed(path), access) << path.toStdString();
        }
    }
}

TEST_F(FileTimes, AnInvalidTimeLeavesThatTimeAlone)
{
    const QString file = newFile(QStringLiteral("doc.txt"));
    const QDateTime write = local(2001, 2, 3, 4, 5, 6);
    const QDateTime access = local(2002, 3, 4, 5, 6, 7);
    ASSERT_TRUE(zs::setFileTimes(file, access, write).ok());
    ASSERT_TRUE(zs::setFileTimes(file, QDateTime(), local(2030, 1, 1, 0, 0, 0)).ok());
    EXPECT_EQ(zs::lastAccessed(file), access);
    EXPECT_EQ(zs::lastModified(file), local(2030, 1, 1, 0, 0, 0));
    ASSERT_TRUE(zs::setFileTimes(file, local(1999, 1, 1, 0, 0, 0), QDateTime()).ok());
    EXPECT_EQ(zs::lastAccessed(file), local(1999, 1, 1, 0, 0, 0));
    EXPECT_EQ(zs::lastModified(file), local(2030, 1, 1, 0, 0, 0));
}

TEST_F(FileTimes, AReadOnlyFileGetsItsTimesAndStaysReadOnly)
{
    const QString file = newFile(QStringLiteral("locked.pdf"));
    // The owner of a file may set its times without having write permission, so the mode need not
    // be changed on the way.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    const QDateTime when = local(2030, 12, 31, 23, 59, 58);
    ASSERT_TRUE(zs::setFileTimes(file, when, when).ok());
    EXPECT_EQ(zs::lastModified(file), when);
    EXPECT_EQ(mode(file), 0444u);
}

TEST_F(FileTimes, FailuresCarryTheSystemError)
{
    const QString missing = dir + QStringLiteral("/missing.txt");
    const zs::SysResult result = zs::setFileTimes(missing, zav::sys::now(), zav::sys::now());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_EQ(result.text, zs::systemErrorText(ENOENT));
    // Setting times must not create the file, as the touch command would.
    EXPECT_FALSE(QFile::exists(missing));

    const zs::SysResult writable = zs::makeWritable(missing);
    EXPECT_EQ(writable.error, ENOENT);
    EXPECT_FALSE(writable.text.isEmpty());

    EXPECT_FALSE(zs::lastModified(missing).isValid());
    EXPECT_FALSE(zs::lastAccessed(missing).isValid());
    EXPECT_FALSE(zs::birthTime(missing).isValid());
}

TEST_F(FileTimes, BirthTimeIsNotTheWriteTime)
{
    const QString file = newFile(QStringLiteral("born.txt"));
    // This may be invalid where the file system keeps no birth time. Two invalid QDateTimes
    // compare equal, so the comparison below holds in that case too.
    const QDateTime before = zs::birthTime(file);
    ASSERT_TRUE(zs::setFileTimes(file, local(1999, 1, 1, 0, 0, 0), local(1999, 1, 1, 0, 0, 0)).ok());
    // File systems without a birth time give none; those with one keep it.
    EXPECT_EQ(zs::birthTime(file), before);
    if (before.isValid()) {
        // The write time now lies in 1999, so a birth time merely copied from it would fail here.
        EXPECT_GT(before, zs::lastModified(file));
    }
}

TEST_F(FileTimes, MakeWritableAddsOnlyTheOwnersWriteBit)
{
    const QString file = newFile(QStringLiteral("ro.txt"));
    // 0440 plus the owner's write bit 0200 gives 0640; the group stays read-only. The second call
    // finds the bit already set and changes nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0440), 0);
    ASSERT_TRUE(zs::makeWritable(file).ok());
    EXPECT_EQ(mode(file), 0640u);
    ASSERT_TRUE(zs::makeWritable(file).ok());
    EXPECT_EQ(mode(file), 0640u);

    const QString folder = dir + QStringLiteral("/ro-folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    // For a folder, 0555 becomes 0755, with the search bits kept.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ASSERT_TRUE(zs::makeWritable(folder).ok());
    EXPECT_EQ(mode(folder), 0755u);
}

}  // namespace
