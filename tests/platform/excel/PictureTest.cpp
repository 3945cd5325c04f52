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

TEST(ExcelPicture, APictureShowsAtItsPixelsWhateverResolutionItsFileGives)
{
    const QString home = zavtest::currentHome().path();
    // One file says 72 per inch, one 300; both show a pixel as a pixel.
    const struct
    {
        const char* name;
        int dotsPerMetre;
    } files[] = {{"/low.png", 2835}, {"/high.png", 11811}};
    Workbook book;
    Worksheet& sheet = book.activeSheet();
    int row = 1;
    for (const auto& f : files) {
        QImage image(120, 40, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.setDotsPerMeterX(f.dotsPerMetre);
        image.setDotsPerMeterY(f.dotsPerMetre);
        ASSERT_TRUE(image.save(home + QLatin1String(f.name), "PNG"));
        sheet.insertPicture(home + QLatin1String(f.name), QStringLiteral("A%1").arg(row), 0, 0);
        row += 10;
    }
    Saved saved(book);
    const zavtest::XSheet s = saved.sheet();
    ASSERT_EQ(s.pictures.size(), 2u);
    // 96 per inch is no whole number of dots per metre: a pixel is 9,525
    // EMU give or take a hundredth.
    for (const zavtest::XPicture& p : s.pictures) {
        EXPECT_NEAR(double(p.cx), 120 * 9525.0, 120 * 95.0) << p.media.toStdString();
        EXPECT_NEAR(double(p.cy), 40 * 9525.0, 40 * 95.0) << p.media.toStdString();
    }
}

TEST(ExcelPicture, APictureTallerThanItsRoomShowsSmallerInProportion)
{
    const QString home = zavtest::currentHome().path();
    const struct
    {
        int width, height;
        double maxPoints;
        long cx, cy;  // EMU, give or take a pixel
    } cases[] = {
        {300, 240, 58, 300 * 9525 * 58 / 180, 58 * 12700},  // 180 points high: shrunk to 58
        {80, 60, 58, 80 * 9525, 60 * 9525},                  // 45 points: as it is
        {80, 80, 0, 80 * 9525, 80 * 9525},                   // no room given: as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.width).arg(c.height).toStdString());
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        const QString file = home + QStringLiteral("/logo.png");
        ASSERT_TRUE(image.save(file, "PNG"));
        Workbook book;
        book.activeSheet().insertPicture(file, QStringLiteral("A1"), 1, 1, c.maxPoints);
        Saved saved(book);
        const zavtest::XSheet s = saved.sheet();
        ASSERT_EQ(s.pictures.size(), 1u);
        EXPECT_NEAR(double(s.pictures.front().cx), double(c.cx), 9525.0);
        EXPECT_NEAR(double(s.pictures.front().cy), double(c.cy), 9525.0);
        // The picture itself is stored whole.
        QImage stored;
        ASSERT_TRUE(stored.loadFromData(saved.file.entry(s.pictures.front().media), "PNG"));
        EXPECT_EQ(stored.size(), image.size());
    }
}
