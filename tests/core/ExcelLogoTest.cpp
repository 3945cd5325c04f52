// The report logo: the local copy refreshed from the shared records folder,
// then put at the top left of a real workbook, read back from the saved file.
#include "CoreDbFixture.h"

#include "../platform/excel/XlsxReader.h"
#include "core/ExcelLogo.h"
#include "core/Globals.h"
#include "platform/excel/Workbook.h"
#include "platform/sys/FileTimes.h"
#include "platform/sys/Folders.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace zav;
using coretest::CoreTest;

namespace {

// Sets up a shared records folder and a local folder under the test's home and points the
// program's globals at them. The tests place pictures in either, then run the refresh alone or the
// whole insertion and look at the local folder and the saved workbook.
class ExcelLogoTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        gGraphicsRecordsPath = coretest::home() + QStringLiteral("/Records/ZAV Graphics/");
        gGraphicFilesPath = coretest::home() + QStringLiteral("/Local/Graphic Files/");
        QDir().mkpath(gGraphicsRecordsPath);
        QDir().mkpath(gGraphicFilesPath);
        // Moves the search for the default picture under the test's home too. The folder is not
        // created here, so there is no default unless a test makes one.
        sys::setProgramDataFolder(coretest::home() + QStringLiteral("/program"));
    }

    void TearDown() override
    {
        // The setting holds for the whole process, so it is taken back before the next test.
        sys::setProgramDataFolder(QString());
        CoreTest::TearDown();
    }

    // A small picture of the given colour, in the format the name's
    // extension gives.
    static void picture(const QString& path, Qt::GlobalColor colour, const char* format)
    {
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(colour);
        // The format argument decides the bytes, not the name, so a test can put PNG content under
        // a .gif name.
        ASSERT_TRUE(image.save(path, format)) << path.toStdString();
    }

    static QStringList localFiles()
    {
        return QDir(gGraphicFilesPath).entryList(QDir::Files, QDir::Name);
    }

    // Goes through the saved file, so the checks see what a reader of the report gets and not the
    // workbook's state in memory. EXPECT is used because an ASSERT cannot return from a function
    // that gives a value.
    zavtest::XSheet savedSheet(excel::Workbook& book)
    {
        const QString file = coretest::home() + QStringLiteral("/report.xlsx");
        book.saveAs(file);
        zavtest::XlsxBook saved(file);
        EXPECT_TRUE(saved.isOpen());
        return saved.sheet(QStringLiteral("Sheet1"));
    }
};

TEST_F(ExcelLogoTest, ASharedLogoIsCopiedAndInsertedAtTheTopLeft)
{
    picture(gGraphicsRecordsPath + QStringLiteral("MyLogo.JPEG"), Qt::red, "JPEG");

    excel::Workbook book;
    InsertExcelLogo(book);

    // The copy keeps the shared file's name, with its upper-case extension.
    EXPECT_EQ(localFiles(), QStringList{QStringLiteral("MyLogo.JPEG")});
    const zavtest::XSheet sheet = savedSheet(book);
    ASSERT_EQ(sheet.pictures.size(), 1u);
    EXPECT_EQ(sheet.pictures.front().col, 0);
    EXPECT_EQ(sheet.pictures.front().row, 0);
    EXPECT_GT(sheet.pictures.front().colOff, 0);  // one point in from the corner
    // The reader counts rows from 1 here, while a picture's anchor above counts from 0: both mean
    // the top row.
    EXPECT_DOUBLE_EQ(sheet.rows.value(1).height, 60.0);
}

TEST_F(ExcelLogoTest, AnotherSharedTypeReplacesEveryLocalLogo)
{
    picture(gGraphicsRecordsPath + QStringLiteral("MyLogo.gif"), Qt::blue, "PNG");  // any content; named .gif
    picture(gGraphicFilesPath + QStringLiteral("MyLogo.bmp"), Qt::green, "BMP");
    picture(gGraphicFilesPath + QStringLiteral("MyLogo.jpg"), Qt::green, "JPEG");

    EXPECT_EQ(RefreshReportLogo(), gGraphicFilesPath + QStringLiteral("MyLogo.gif"));
    // The shared .gif replaces the .bmp and .jpg by base name; a leftover of another type could
    // otherwise be taken as the logo later.
    EXPECT_EQ(localFiles(), QStringList{QStringLiteral("MyLogo.gif")});
}

TEST_F(ExcelLogoTest, AnUnchangedLogoIsNotCopiedAgain)
{
    picture(gGraphicsRecordsPath + QStringLiteral("MyLogo.bmp"), Qt::red, "BMP");
    ASSERT_FALSE(RefreshReportLogo().isEmpty());
    const QString local = gGraphicFilesPath + QStringLiteral("MyLogo.bmp");
    // Mark the local copy: a new copy would overwrite the mark.
    QFile marked(local);
    ASSERT_TRUE(marked.open(QIODevice::Append));
    marked.write("mark");
    marked.close();
    // Appending changed the local file's time. Setting it to the shared file's makes the copy look
    // unchanged, although it is 4 bytes longer.
    ASSERT_TRUE(sys::setFileTimes(local, QDateTime(), sys::lastModified(gGraphicsRecordsPath + QStringLiteral("MyLogo.bmp"))).ok());
    const qint64 markedSize = QFileInfo(local).size();

    EXPECT_EQ(RefreshReportLogo(), local);
    // The 4 extra bytes are still there, so nothing was copied.
    EXPECT_EQ(QFileInfo(local).size(), markedSize);

    // A newer shared logo is copied again.
    const QString shared = gGraphicsRecordsPath + QStringLiteral("MyLogo.bmp");
    ASSERT_TRUE(sys::setFileTimes(shared, QDateTime(), sys::lastModified(shared).addSecs(60)).ok());
    EXPECT_EQ(RefreshReportLogo(), local);
    // The size is the shared file's again, so the mark was overwritten.
    EXPECT_EQ(QFileInfo(local).size(), QFileInfo(shared).size());
}

TEST_F(ExcelLogoTest, ASharedPictureOfAnotherTypeIsNotTakenButALocalLogoStillIs)
{
    picture(gGraphicsRecordsPath + QStringLiteral("MyLogo.png"), Qt::red, "PNG");
    // A .png is not among the types taken from the shared folder, and with no local logo the
    // result is empty.
    EXPECT_EQ(RefreshReportLogo(), QString());
    EXPECT_TRUE(localFiles().isEmpty());

    picture(gGraphicFilesPath + QStringLiteral("MyLogo.tif"), Qt::green, "PNG");
    // With no usable shared logo the local one is kept, not cleared away.
    EXPECT_EQ(RefreshReportLogo(), gGraphicFilesPath + QStringLiteral("MyLogo.tif"));
}

TEST_F(ExcelLogoTest, WithoutALocalLogoTheProgramsDefaultPictureIsTaken)
{
    // The path is given whether or not the picture exists; the file is made only below.
    EXPECT_EQ(DefaultReportLogo(), coretest::home() + QStringLiteral("/program/Graphic Files/ZAV(Excel).gif"));
    ASSERT_TRUE(QDir().mkpath(coretest::home() + QStringLiteral("/program/Graphic Files")));
    picture(DefaultReportLogo(), Qt::blue, "PNG");  // Qt writes no GIF; the content decides

    excel::Workbook book;
    InsertExcelLogo(book);
    // The default goes straight into the sheet and is not copied into the local folder.
    EXPECT_TRUE(localFiles().isEmpty());
    EXPECT_EQ(savedSheet(book).pictures.size(), 1u);
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_F(ExcelLogoTest, NoPictureAnywhereLeavesTheSheetAloneAndNamesTheMissingDefault)
{
    excel::Workbook book;
    InsertExcelLogo(book);
    const zavtest::XSheet sheet = savedSheet(book);
    EXPECT_TRUE(sheet.pictures.empty());
    // The row is raised to 60 points for a logo only; without a picture it keeps no height of its
    // own.
    EXPECT_EQ(sheet.rows.value(1).height, 0.0);
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_TRUE(boxes().lastBox().text.contains(DefaultReportLogo())) << boxes().lastBox().text.toStdString();
}

}  // namespace
