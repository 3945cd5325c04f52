#include "ExcelTestSupport.h"

#include <QImage>

using namespace zav::excel;
using zavtest::Saved;

TEST(ExcelPicture, LogoAtTheTopLeftInPng)
{
    const QString home = zavtest::currentHome().path();
    // A logo as a BMP, which the file format cannot hold as it is.
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const QString file = home + QStringLiteral("/MyLogo.BMP");
    ASSERT_TRUE(logo.save(file, "BMP"));

    Workbook book;
    Worksheet& sheet = book.activeSheet();
    sheet.rows(QStringLiteral("1:1")).setRowHeight(60);
    sheet.insertPicture(file, QStringLiteral("A1"), 1, 1);
    sheet.range(QStringLiteral("A2")).setText(QStringLiteral("TITLE"));
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    ASSERT_EQ(s.pictures.size(), 1u);
    const zavtest::XPicture& p = s.pictures.front();
    EXPECT_EQ(p.col, 0);
    EXPECT_EQ(p.row, 0);
    // One point is one pixel at 96 per inch once rounded: 9525 EMU.
    EXPECT_EQ(p.colOff, 9525);
    EXPECT_EQ(p.rowOff, 9525);
    ASSERT_TRUE(p.media.endsWith(QLatin1String(".png"))) << p.media.toStdString();
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(saved.file.entry(p.media), "PNG"));
    EXPECT_EQ(stored.size(), logo.size());
    EXPECT_EQ(stored.pixelColor(5, 5), QColor(Qt::darkBlue));
    EXPECT_EQ(s.rows.value(1).height, 60);
}

TEST(ExcelPicture, AFileThatIsNoPictureIsAFailure)
{
    const QString file = zavtest::currentHome().path() + QStringLiteral("/MyLogo.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    Workbook book;
    EXPECT_THROW(book.activeSheet().insertPicture(file, QStringLiteral("A1"), 1, 1), ExcelError);
    EXPECT_THROW(book.activeSheet().insertPicture(file + QStringLiteral(".missing"), QStringLiteral("A1"), 1, 1),
                 ExcelError);
}
