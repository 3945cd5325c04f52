/*
 * Checks the small helpers behind the configuration dialogs: which keys a list grid accepts, which
 * setup values pass, and how a chosen picture replaces a shared one. The first three tests are
 * tables or direct calls without shared state. The picture tests work on real files in a folder
 * under the test home, and compare the whole folder listing after a step to catch files wrongly
 * removed or left behind.
 */
#include "lists/AppearanceImages.h"
#include "lists/ConfigGridEditor.h"
#include "lists/SetupOptions.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace zav;

namespace {

// Tests two steps in a row: KeyAsciiOf turns a key event into a character code, then
// ListKeyAllowed judges that code alone. Ctrl with a letter gives the letter's place in the
// alphabet, so Ctrl+V is 22 even when the event carries no text. Keys without a character, such as
// Left and Delete, give -1 and are refused by the filter.
TEST(ListKeyFilter, KeysAsTheListGridsJudgeThem)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int code;
        bool allowed;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 'a', true},
        {Qt::Key_Apostrophe, Qt::NoModifier, QStringLiteral("'"), 39, false},
        {Qt::Key_Percent, Qt::NoModifier, QStringLiteral("%"), 37, true},
        {Qt::Key_ParenLeft, Qt::NoModifier, QStringLiteral("("), 40, true},
        {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), 3, true},
        {Qt::Key_V, Qt::ControlModifier, QString(), 22, true},
        {Qt::Key_X, Qt::ControlModifier, QString(), 24, false},
        {Qt::Key_Z, Qt::ControlModifier, QString(), 26, false},
        {Qt::Key_Backspace, Qt::NoModifier, QString(), 8, true},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), 9, false},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 13, false},
        {Qt::Key_Escape, Qt::NoModifier, QString(), 27, false},
        {Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"), 0xE9, false},
        {Qt::Key_Left, Qt::NoModifier, QString(), -1, false},
        {Qt::Key_Delete, Qt::NoModifier, QString(), -1, false},
    };
    for (const Case& k : cases) {
        const QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers, k.text);
        EXPECT_EQ(KeyAsciiOf(event), k.code) << k.key;
        EXPECT_EQ(ListKeyAllowed(k.code), k.allowed) << k.key;
    }
}

TEST(SetupOptionChecks, ServerAndVaultNames)
{
    // A single colon introduces a port, which must be plain digits in range: 5432 passes, while 0,
    // 70000 and +5 fail. Names with several colons, such as ::1, are taken as IPv6 addresses.
    // Blanks, semicolons and equals signs are refused, as they could add settings to a connection
    // string.
    const std::pair<const char*, bool> servers[] = {
        {"dbhost", true},           {"db-1.example.org", true}, {"127.0.0.1:5432", true}, {"SERVER_01", true},
        {"::1", true},              {"fe80::1:2", true},        {"", false},              {"host:0", false},
        {"host:70000", false},      {"host:+5", false},         {"host;port=1", false},   {"host name", false},
        {"host=evil dbname=x", false}, {"-host", false},        {"a..b", false},          {"srv\\inst", false},
    };
    for (const auto& [name, valid] : servers)
        EXPECT_EQ(IsValidServerName(QString::fromLatin1(name)), valid) << name;
    const std::pair<const char*, bool> vaults[] = {
        {"NRV", true},    {"NRV Vault", true}, {"vault_2.0$", true}, {"_v", true},   {"", false},
        {" NRV", false},  {"a'b", false},      {"x;y", false},       {"a=b", false}, {"a\\b", false},
    };
    for (const auto& [name, valid] : vaults)
        EXPECT_EQ(IsValidVaultName(QString::fromLatin1(name)), valid) << name;
    // 64 characters are too many, even when each of them is allowed.
    EXPECT_FALSE(IsValidVaultName(QString(64, QLatin1Char('v'))));
}

TEST(SetupOptionChecks, PreNoticeDaysAndOptionTexts)
{
    // Starts at a value no accepted text can give, so the first check proves that the function
    // wrote its result.
    int days = -5;
    EXPECT_TRUE(ReadPreNotifyDays(QStringLiteral("30"), days));
    EXPECT_EQ(days, 30);
    EXPECT_TRUE(ReadPreNotifyDays(QStringLiteral("32767"), days));
    EXPECT_EQ(days, 32767);
    // True means only that the text is a whole number. One above the limit still reads as true,
    // with a value over kMaxPreNotifyDays, so the caller must compare the range itself.
    EXPECT_TRUE(ReadPreNotifyDays(QStringLiteral("32768"), days));
    EXPECT_GT(days, kMaxPreNotifyDays);
    // Too large even for 64 bits: it must come out above the limit and not wrap round to a small
    // or negative number.
    EXPECT_TRUE(ReadPreNotifyDays(QStringLiteral("99999999999999999999999"), days));
    EXPECT_GT(days, kMaxPreNotifyDays);
    for (const char* text : {"", "  ", "1a", "-3", "+3", "3.5"})
        EXPECT_FALSE(ReadPreNotifyDays(QString::fromLatin1(text), days)) << text;
    // The outer blanks are trimmed, and the tab inside is dropped rather than replaced by a space.
    EXPECT_EQ(CleanOptionText(QStringLiteral("  NC\tR-%YY%- ")), QStringLiteral("NCR-%YY%-"));
}

class AppearanceImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = zavtest::currentHome().path();
        shared = root + QStringLiteral("/ZAV Graphics");
        QDir().mkpath(shared);
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The format is passed explicitly, so the content doesn't depend on how the path's extension
    // is spelled.
    static void writePicture(const QString& path, const QSize& size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(path, format));
    }

    // Hidden files are listed too, so a temporary file left by an installation would show up.
    // Sorting by name is case-sensitive, which puts "ZAV_Background.gif" before
    // "zav_background.BMP".
    QStringList files() const { return QDir(shared).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString root;
    QString shared;
};

TEST_F(AppearanceImagesTest, APictureReplacesTheOldFilesOnlyOnceItIsInPlace)
{
    write(shared + QStringLiteral("/zav_background.BMP"), "old");
    write(shared + QStringLiteral("/ZAV_Background.gif"), "older");
    write(shared + QStringLiteral("/MyLogo.png"), "logo");
    // Two files match the name when case is ignored; the gif is the one chosen.
    EXPECT_EQ(QFileInfo(FindAppearanceImage(shared, kBackgroundImageName)).fileName(), QStringLiteral("ZAV_Background.gif"));

    // Not a picture: nothing changes.
    write(root + QStringLiteral("/notes.JPG"), "plain text");
    // The .JPG extension isn't enough: the content must be a picture, otherwise an empty path
    // comes back and both old backgrounds stay.
    EXPECT_EQ(InstallAppearanceImage(root + QStringLiteral("/notes.JPG"), shared, kBackgroundImageName), QString());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("MyLogo.png"), QStringLiteral("ZAV_Background.gif"),
                                    QStringLiteral("zav_background.BMP")}));

    writePicture(root + QStringLiteral("/New Picture.PNG"), QSize(3, 2), "PNG");
    const QString installed = InstallAppearanceImage(root + QStringLiteral("/New Picture.PNG"), shared, kBackgroundImageName);
    // The installed file takes the shared name and the source's extension in lower case: "New
    // Picture.PNG" becomes "ZAV_Background.png". Both old backgrounds go, whatever their extension
    // or case, while the logo stays.
    EXPECT_EQ(installed, shared + QStringLiteral("/ZAV_Background.png"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("MyLogo.png"), QStringLiteral("ZAV_Background.png")}));
    EXPECT_EQ(QImage(installed).size(), QSize(3, 2));

    // The chosen file may be the shared file itself.
    EXPECT_EQ(InstallAppearanceImage(installed, shared, kBackgroundImageName), installed);
    // Source and target are the same file here, so clearing old files must not remove or empty it;
    // the 3 by 2 size shows that it is still readable.
    EXPECT_EQ(QImage(installed).size(), QSize(3, 2));

    // A missing file, or no folder, changes nothing.
    EXPECT_EQ(InstallAppearanceImage(root + QStringLiteral("/missing.png"), shared, kLogoImageName), QString());
    EXPECT_EQ(InstallAppearanceImage(installed, QString(), kLogoImageName), QString());
    EXPECT_TRUE(QFile::exists(shared + QStringLiteral("/MyLogo.png")));
}

}  // namespace
