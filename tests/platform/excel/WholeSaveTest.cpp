// A workbook replaces a file only when it was written whole: a full
// temporary folder or a full disk fails in words and leaves the old file,
// and no hidden temporary file stays behind, even when its folder is moved
// during the save.
#include "ExcelTestSupport.h"

#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <thread>

using namespace zav::excel;

namespace {

constexpr int kRows = 20000;

void fillRegister(Workbook& book)
{
    Worksheet& sheet = book.sheet(1);
    for (int row = 1; row <= kRows; ++row) {
        sheet.cell(row, 1).setNumber(row);
        sheet.cell(row, 2).setText(QStringLiteral("Item %1 of the register").arg(row));
        sheet.cell(row, 3).setText(QStringLiteral("Kept by the safety office, row %1").arg(row % 97));
    }
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Fills the file system the folder is on, to its last byte.
void fill(const QString& folder)
{
    QFile f(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size() && f.flush()) {
    }
    f.close();
}

QStringList hidden(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".zavora-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// The temporary folder as Qt finds it, for the test's lifetime.
class TempFolder
{
public:
    explicit TempFolder(const QString& path) : was_(qgetenv("TMPDIR")), had_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TempFolder()
    {
        if (had_)
            qputenv("TMPDIR", was_);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray was_;
    bool had_;
};

}  // namespace

TEST(ExcelWholeSave, AFullTemporaryFolderFailsInWordsAndKeepsTheOldFile)
{
    const QString home = zavtest::currentHome().path();
    const QString temp = home + QStringLiteral("/tmp");
    const QString target = home + QStringLiteral("/Register.xlsx");
    put(target, "the good workbook");
    zavtest::SmallDisk disk(temp, 256 * 1024);
    if (!disk.available())
        GTEST_SKIP() << "no small file system to fill: " << disk.why();
    fill(temp);
    TempFolder tmpdir(temp);
    ASSERT_EQ(QDir::tempPath(), temp);
    Workbook book;
    fillRegister(book);
    try {
        book.saveAs(target);
        ADD_FAILURE() << "the save was taken as made";
    } catch (const ExcelError& error) {
        EXPECT_FALSE(error.message().isEmpty());
        EXPECT_TRUE(error.message().contains(target)) << error.message().toStdString();
        // libxlsxwriter reports none of it: the file read back tells.
        EXPECT_TRUE(error.message().contains(QStringLiteral("could not be written whole")))
            << error.message().toStdString();
    }
    EXPECT_EQ(bytesOf(target), QByteArray("the good workbook"));
    EXPECT_TRUE(hidden(home).isEmpty()) << hidden(home).join(QLatin1Char(' ')).toStdString();
}

TEST(ExcelWholeSave, AFullDiskFailsInWordsAndKeepsTheOldFile)
{
    const QString folder = zavtest::currentHome().path() + QStringLiteral("/Zavora Reports");
    const QString target = folder + QStringLiteral("/Register.xlsx");
    zavtest::SmallDisk disk(folder, 192 * 1024);
    if (!disk.available())
        GTEST_SKIP() << "no small file system to fill: " << disk.why();
    put(target, "the good workbook");
    Workbook book;
    fillRegister(book);
    EXPECT_THROW(book.saveAs(target), ExcelError);
    EXPECT_EQ(bytesOf(target), QByteArray("the good workbook"));
    EXPECT_TRUE(hidden(folder).isEmpty()) << hidden(folder).join(QLatin1Char(' ')).toStdString();
}

// A workbook saved over a file keeps that file's mode; over a read-only
// file it is refused in words and the file is left as it was.
TEST(ExcelWholeSave, AReplacedWorkbookKeepsTheModeAndAReadOnlyOneIsRefused)
{
    const QString target = zavtest::currentHome().path() + QStringLiteral("/Register.xlsx");
    const QByteArray path = QFile::encodeName(target);
    put(target, "the old workbook");
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    Workbook book;
    fillRegister(book);
    book.saveAs(target);
    struct stat saved{};
    ASSERT_EQ(::stat(path.constData(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    EXPECT_NE(bytesOf(target), QByteArray("the old workbook"));

    put(target, "the read-only workbook");
    ASSERT_EQ(::chmod(path.constData(), 0444), 0);
    Workbook again;
    fillRegister(again);
    try {
        again.saveAs(target);
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const ExcelError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The file \"%1\" is read-only, so the workbook was not saved over it.")
                                       .arg(target));
    }
    EXPECT_EQ(bytesOf(target), QByteArray("the read-only workbook"));
    ASSERT_EQ(::stat(path.constData(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0444u);
}

// A whole save reads back every row; the folder moved while it is written
// keeps no hidden file, wherever it went.
TEST(ExcelWholeSave, NoTemporaryFileStaysWhenTheFolderIsMovedDuringTheSave)
{
    const QString home = zavtest::currentHome().path();
    const QString folder = home + QStringLiteral("/Zavora Reports");
    const QString moved = home + QStringLiteral("/Moved Reports");
    QDir().mkpath(folder);
    {
        Workbook book;
        fillRegister(book);
        book.saveAs(folder + QStringLiteral("/Whole.xlsx"));
        const zavtest::XlsxBook back(folder + QStringLiteral("/Whole.xlsx"));
        ASSERT_TRUE(back.isOpen());
        const zavtest::XSheet sheet = back.sheet(QStringLiteral("Sheet1"));
        EXPECT_EQ(sheet.text(QStringLiteral("B%1").arg(kRows)), QStringLiteral("Item %1 of the register").arg(kRows));
    }
    std::atomic<bool> done{false};
    std::atomic<bool> wasMoved{false};
    std::thread mover([&] {
        while (!done) {
            if (!hidden(folder).isEmpty()) {
                wasMoved = QDir().rename(folder, moved);
                return;
            }
        }
    });
    Workbook book;
    fillRegister(book);
    bool saved = false;
    try {
        book.saveAs(folder + QStringLiteral("/Register.xlsx"));
        saved = true;
    } catch (const ExcelError&) {
    }
    done = true;
    mover.join();
    if (!wasMoved)
        GTEST_SKIP() << "the save ended before the folder could be moved";
    EXPECT_FALSE(saved) << "the folder it was to go in is gone";
    EXPECT_TRUE(hidden(moved).isEmpty()) << hidden(moved).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
}
