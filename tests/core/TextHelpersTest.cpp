/*
 * Fixes the behaviour of the text, path and address helpers, mostly with tables of inputs and
 * expected results. The helpers for pure text are called directly, while those that look at the
 * disk work on real files in a temporary folder that FolderTest provides. In the loops
 * SCOPED_TRACE names the input, so a failure tells which row it came from. The tests share no
 * state and can run in any order.
 */
#include "core/TextHelpers.h"

#include "platform/config/Ansi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace {

// For the helpers that turn one text into another and need no further argument.
struct TextCase
{
    QString in;
    QString expected;
};

// Writes one byte and reports whether both opening and writing worked, so a test can assert its
// set-up. The file is closed when the function returns.
bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// The tabs are replaced first and the ends trimmed afterwards: a lone tab replaced by a blank ends
// up empty. Only blanks are trimmed, so the line breaks in the last row stay.
TEST(ReplaceTabs, ReplacesEveryTabAndTrimsBlanksOnly)
{
    const struct
    {
        QString text;
        QString replacement;
        QString expected;
    } cases[] = {
        {QStringLiteral("a\tb "), QStringLiteral(" "), QStringLiteral("a b")},
        {QStringLiteral(" \tx"), QString(), QStringLiteral("x")},
        {QString(), QStringLiteral(" "), QString()},
        {QStringLiteral("a\t\tb"), QStringLiteral("-"), QStringLiteral("a--b")},
        {QStringLiteral("\ta\t"), QStringLiteral("<>"), QStringLiteral("<>a<>")},
        {QStringLiteral("  x\t "), QString(), QStringLiteral("x")},
        {QStringLiteral("\t"), QStringLiteral(" "), QString()},
        {QStringLiteral("\r\nx \n"), QStringLiteral(" "), QStringLiteral("\r\nx \n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(zav::ReplaceTabs(c.text, c.replacement), c.expected);
    }
}

TEST(CleanFileName, PartExamples)
{
    // The slash, the colon and the full stop are each replaced by one character. Without a second
    // argument they are simply dropped, as the next check shows.
    EXPECT_EQ(zav::CleanFileName(QStringLiteral("Pump 3/4: inlet."), QStringLiteral("-")),
              QStringLiteral("Pump 3-4- inlet-"));
    EXPECT_EQ(zav::CleanFileName(QStringLiteral("Pump 3/4: inlet.")), QStringLiteral("Pump 34 inlet"));
    // The backspace character is the one control character that is kept.
    EXPECT_EQ(zav::CleanFileName(QStringLiteral("a\bb")), QStringLiteral("a\bb"));
    // Blanks at the ends stay, unlike in ReplaceTabs.
    EXPECT_EQ(zav::CleanFileName(QStringLiteral(" x ")), QStringLiteral(" x "));
    EXPECT_EQ(zav::CleanFileName(QStringLiteral("..."), QStringLiteral("_")), QStringLiteral("___"));
    // The text is treated as one name and not as a path, so the colon and both backslashes are
    // replaced too.
    EXPECT_EQ(zav::CleanFileName(QStringLiteral("C:\\Recs\\a|b"), QStringLiteral("_")), QStringLiteral("C__Recs_a_b"));
}

// Every code of the code page against the removal set.
TEST(CleanFileName, RemovesExactlyTheFileNameSet)
{
    std::set<int> removed = {34, 39, 42, 46, 47, 58, 59, 60, 62, 63, 92, 124};
    for (int code = 0; code <= 31; ++code) {
        if (code != 8)
            removed.insert(code);
    }
    // The range ends at 200. Code 201 and those above it, among them many accented letters, are
    // kept.
    for (int code = 128; code <= 200; ++code)
        removed.insert(code);
    for (int code = 0; code < 256; ++code) {
        // The code is decoded through the code page, because above 127 its number need not be the
        // Unicode number of the character.
        const QString c = zav::ansi::decode(QByteArray(1, static_cast<char>(code)));
        SCOPED_TRACE(code);
        // The letters on both sides keep the tested character away from the ends and show that
        // exactly one replacement takes its place.
        EXPECT_EQ(zav::CleanFileName(QStringLiteral("a") + c + QStringLiteral("b"), QStringLiteral("_")),
                  removed.count(code) ? QStringLiteral("a_b") : QStringLiteral("a") + c + QStringLiteral("b"));
    }
}

TEST(CleanFileName, CharacterOutsideTheCodePageIsRemoved)
{
    // The Greek letter has no code in the code page and is dropped like a forbidden character.
    EXPECT_EQ(zav::CleanFileName(QStringLiteral(u"Ωmega")), QStringLiteral("mega"));
    // A character beyond the 16-bit range is one character, one replacement.
    EXPECT_EQ(zav::CleanFileName(QStringLiteral(u"a\U0001F600b"), QStringLiteral("_")), QStringLiteral("a_b"));
    // Both accented letters have codes above 200 and stay.
    EXPECT_EQ(zav::CleanFileName(QStringLiteral(u"Müller É")), QStringLiteral(u"Müller É"));
    // Code 200 is the last one removed.
    EXPECT_EQ(zav::CleanFileName(QStringLiteral(u"ÈÉè")), QStringLiteral(u"Éè"));
}

TEST(CleanPath, PosixPaths)
{
    // Backslashes become slashes, repeated slashes become one, and blanks around each part are
    // trimmed while those inside it stay. A part that is empty after cleaning disappears with its
    // slash, so /recs/?/x gives /recs/x. Full stops are kept, unlike in CleanFileName, because
    // folder and file names need them.
    const TextCase cases[] = {
        {QStringLiteral(" /Data / Sub//x "), QStringLiteral("/Data/Sub/x")},
        {QStringLiteral("//server/share//Recs"), QStringLiteral("/server/share/Recs")},
        {QStringLiteral("\\\\server\\share\\\\Recs"), QStringLiteral("/server/share/Recs")},
        {QStringLiteral("/recs/ Quality  Records /2024"), QStringLiteral("/recs/Quality  Records/2024")},
        {QStringLiteral("/recs/a:b*c?d\"e<f>g|h;i'j"), QStringLiteral("/recs/abcdefghij")},
        {QStringLiteral("/recs/v1.2/file.docx"), QStringLiteral("/recs/v1.2/file.docx")},
        {QStringLiteral("/recs/?/x"), QStringLiteral("/recs/x")},
        {QStringLiteral("/recs/a\tb"), QStringLiteral("/recs/ab")},
        {QStringLiteral(u"/recs/€uro Ème è"), QStringLiteral(u"/recs/uro me è")},
        {QStringLiteral("Sub\\Folder"), QStringLiteral("Sub/Folder")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QStringLiteral(" ? "), QString()},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(zav::CleanPath(c.in), c.expected);
    }
}

// Each test gets a new object and with it a new temporary folder, which QTemporaryDir deletes with
// its contents at the end.
class FolderTest : public ::testing::Test
{
protected:
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    // Makes the missing parents too, so "chain/a/b" needs a single call.
    bool mkdir(const QString& relative) const { return QDir(dir_.path()).mkpath(relative); }

    QTemporaryDir dir_;
};

TEST_F(FolderTest, IsFolderEmpty)
{
    ASSERT_TRUE(mkdir(QStringLiteral("empty")));
    ASSERT_TRUE(mkdir(QStringLiteral("oneSub/sub")));
    ASSERT_TRUE(mkdir(QStringLiteral("chain/a/b")));
    ASSERT_TRUE(mkdir(QStringLiteral("twoSubs/a")));
    ASSERT_TRUE(mkdir(QStringLiteral("twoSubs/b")));
    ASSERT_TRUE(mkdir(QStringLiteral("oneFile")));
    ASSERT_TRUE(touch(path(QStringLiteral("oneFile/f.txt"))));
    ASSERT_TRUE(mkdir(QStringLiteral("hidden")));
    ASSERT_TRUE(touch(path(QStringLiteral("hidden/.keep"))));
    ASSERT_TRUE(mkdir(QStringLiteral("fullSub/sub")));
    ASSERT_TRUE(touch(path(QStringLiteral("fullSub/sub/data.xlsx"))));
    ASSERT_TRUE(mkdir(QStringLiteral("link")));
    // The link leads to an empty folder, but the link itself is an entry, so the folder holding it
    // does not count as empty.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("empty")), path(QStringLiteral("link/toEmpty"))));

    // A folder counts as empty when it holds no file at any depth and no more than a single line
    // of subfolders: chain/a/b passes, two subfolders side by side do not. Hidden files count as
    // files. A missing folder, a path to a file and an empty path all give false, so true means
    // that the folder really exists.
    const struct
    {
        QString folder;
        bool expected;
    } cases[] = {
        {path(QStringLiteral("empty")), true},
        {path(QStringLiteral("empty/")), true},
        {path(QStringLiteral("oneSub")), true},
        {path(QStringLiteral("chain")), true},
        {path(QStringLiteral("twoSubs")), false},
        {path(QStringLiteral("oneFile")), false},
        {path(QStringLiteral("hidden")), false},
        {path(QStringLiteral("fullSub")), false},
        {path(QStringLiteral("link")), false},
        {path(QStringLiteral("missing")), false},
        {path(QStringLiteral("oneFile/f.txt")), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        EXPECT_EQ(zav::IsFolderEmpty(c.folder), c.expected);
    }
}

TEST(GetPathPart, PartsOfAPath)
{
    // The type starts at the last full stop of the last part, so "Plan.final.docx" has the name
    // "Plan.final", and the stop in the folder "v1.2" is ignored. A name that begins with its only
    // stop is all type and has an empty name. Backslashes come back as slashes, a file directly
    // under the root has an empty folder, and an internet address has no parts at all.
    const struct
    {
        QString path;
        QString name;
        QString type;
        QString folder;
    } cases[] = {
        {QStringLiteral("/docs/Plan.final.docx"), QStringLiteral("Plan.final"), QStringLiteral(".docx"),
         QStringLiteral("/docs")},
        {QStringLiteral("/docs/Readme"), QStringLiteral("Readme"), QString(), QStringLiteral("/docs")},
        {QStringLiteral("Plan.docx"), QStringLiteral("Plan"), QStringLiteral(".docx"), QString()},
        {QStringLiteral("Plan"), QStringLiteral("Plan"), QString(), QString()},
        {QStringLiteral("/docs/v1.2/Readme"), QStringLiteral("Readme"), QString(), QStringLiteral("/docs/v1.2")},
        {QStringLiteral("/docs/.hidden"), QString(), QStringLiteral(".hidden"), QStringLiteral("/docs")},
        {QStringLiteral("/docs/"), QString(), QString(), QStringLiteral("/docs")},
        {QStringLiteral("/Plan.pdf"), QStringLiteral("Plan"), QStringLiteral(".pdf"), QString()},
        {QStringLiteral("Recs\\Sub\\Plan.pdf"), QStringLiteral("Plan"), QStringLiteral(".pdf"),
         QStringLiteral("Recs/Sub")},
        {QStringLiteral("HTTP://example.com/a.pdf"), QString(), QString(), QString()},
        {QStringLiteral("https://example.com/a.pdf"), QString(), QString(), QString()},
        {QStringLiteral("www.example.com"), QString(), QString(), QString()},
        {QStringLiteral("ftp://host/a.txt"), QString(), QString(), QString()},
        {QString(), QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(zav::GetPathPart(c.path, QStringLiteral("FILENAME")), c.name);
        EXPECT_EQ(zav::GetPathPart(c.path, QStringLiteral("FILETYPE")), c.type);
        EXPECT_EQ(zav::GetPathPart(c.path, QStringLiteral("FILEPATH")), c.folder);
    }
    // The name of the part is compared without regard to case; an unknown or empty one gives an
    // empty text.
    EXPECT_EQ(zav::GetPathPart(QStringLiteral("/docs/Plan.docx"), QStringLiteral("fileType")), QStringLiteral(".docx"));
    EXPECT_EQ(zav::GetPathPart(QStringLiteral("/docs/Plan.docx"), QStringLiteral("FILE")), QString());
    EXPECT_EQ(zav::GetPathPart(QStringLiteral("/docs/Plan.docx"), QString()), QString());
}

TEST_F(FolderTest, ActualFileTypeAndPdfConversion)
{
    // The two Mixed files share one base name, so the look-up has to choose between them.
    for (const char* name : {"Plan.docx", "Photo.JPG", "Scan.pdf", "Readme", "Lock.ldb", "Mixed.ldb", "Mixed.xlsx",
                             "Budget.final.xlsx", ".profile"})
        ASSERT_TRUE(touch(path(QString::fromLatin1(name))));
    // A folder whose name looks like a file with a type; it must not be reported as one.
    ASSERT_TRUE(mkdir(QStringLiteral("Folder.d")));

    // The file may be given with or without its type and in any case, and the type comes back as
    // spelled on the disk: PLAN.DOCX gives .docx, Photo gives .JPG. Where .ldb competes with
    // another type the other wins, but alone it is returned. "Budget" also finds
    // "Budget.final.xlsx". The conversion is refused for .JPG, for .pdf, and when no type is
    // found.
    const struct
    {
        QString file;
        QString type;
        bool convert;
    } cases[] = {
        {QStringLiteral("Plan.docx"), QStringLiteral(".docx"), true},
        {QStringLiteral("Plan"), QStringLiteral(".docx"), true},
        {QStringLiteral("plan"), QStringLiteral(".docx"), true},
        {QStringLiteral("PLAN.DOCX"), QStringLiteral(".docx"), true},
        {QStringLiteral("Photo"), QStringLiteral(".JPG"), false},
        {QStringLiteral("Scan"), QStringLiteral(".pdf"), false},
        {QStringLiteral("Readme"), QString(), false},
        {QStringLiteral("Lock"), QStringLiteral(".ldb"), true},
        {QStringLiteral("Mixed"), QStringLiteral(".xlsx"), true},
        {QStringLiteral("Budget"), QStringLiteral(".xlsx"), true},
        {QStringLiteral("Budget.final"), QStringLiteral(".xlsx"), true},
        {QStringLiteral(".profile"), QStringLiteral(".profile"), true},
        {QStringLiteral("Folder.d"), QString(), false},
        {QStringLiteral("Missing"), QString(), false},
        {QStringLiteral("nofolder/Plan"), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(zav::GetActualFileType(path(c.file)), c.type);
        EXPECT_EQ(zav::CanConvertToPDF(path(c.file)), c.convert);
    }
    // An empty path must be answered without finding some file by accident.
    EXPECT_EQ(zav::GetActualFileType(QString()), QString());
    EXPECT_FALSE(zav::CanConvertToPDF(QString()));
}

TEST(SwapNameOrder, FirstWordMovesToTheEnd)
{
    // The text is split at the first blank, the first word is put behind the rest, and the result
    // is trimmed. A leading blank makes the first word empty, so " Last First" comes back as "Last
    // First", in the same order.
    const TextCase cases[] = {
        {QStringLiteral("Last First"), QStringLiteral("First Last")},
        {QStringLiteral("Last First Second"), QStringLiteral("First Second Last")},
        {QStringLiteral(" Last First"), QStringLiteral("Last First")},
        {QStringLiteral("Single"), QStringLiteral("Single")},
        {QStringLiteral("Single "), QStringLiteral("Single")},
        {QStringLiteral("Last  First"), QStringLiteral("First Last")},
        {QString(), QString()},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(zav::SwapNameOrder(c.in), c.expected);
    }
}

TEST(IsValidEmailAddress, Rules)
{
    const struct
    {
        QString address;
        bool valid;
    } cases[] = {
        {QStringLiteral("a@b.co"), true},
        {QStringLiteral("a@b.c"), false},
        {QStringLiteral("ab@c.d"), false},
        {QStringLiteral("john.smith@example.com"), true},
        {QStringLiteral("o'brien+qa@mail.example.ie"), true},
        {QStringLiteral("A.B@C.ORG"), true},
        {QStringLiteral("a@b.info"), true},
        {QStringLiteral("holder@calibration.online"), true},
        {QStringLiteral("holder@lab.company"), true},
        {QStringLiteral(u"kontakt@bücher.de"), true},
        {QStringLiteral(u"info@例え.テスト"), true},
        {QStringLiteral("info@xn--r8jz45g.xn--zckzah"), true},
        {QStringLiteral("a@b.c0m"), false},
        {QStringLiteral("a@b.123"), false},
        {QStringLiteral("a@-b.co"), false},
        {QStringLiteral("a@b-.co"), false},
        {QStringLiteral("a@b_c.co"), false},
        {QStringLiteral("a@b.xn--"), false},
        {QStringLiteral("a@b@c.co"), false},
        {QStringLiteral(".a@b.co"), false},
        {QStringLiteral("a.@b.co"), false},
        {QStringLiteral("a@.b.co"), false},
        {QStringLiteral("a@b.co."), false},
        {QStringLiteral("a@b..co"), false},
        {QStringLiteral("a..b@c.co"), false},
        {QStringLiteral("a b@c.co"), false},
        {QStringLiteral(u"é@b.co"), false},
        {QStringLiteral(u"ſam@b.co"), false},
        {QStringLiteral("@bb.com"), false},
        {QStringLiteral("abc@"), false},
        {QStringLiteral("abc@bcom"), false},
        {QStringLiteral("a\r\nb@c.co"), false},
        {QStringLiteral("a<b>@c.co"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(zav::IsValidEmailAddress(c.address), c.valid);
    }
}

TEST(InternetAddress, Prefixes)
{
    const struct
    {
        QString text;
        bool web;
        bool internet;
    } cases[] = {
        {QStringLiteral("https://x.org"), true, true},
        {QStringLiteral("HTTP://x.org"), true, true},
        {QStringLiteral("Www.x.org"), true, true},
        {QStringLiteral("ftp://x.org"), false, true},
        {QStringLiteral("FTP://"), false, true},
        {QStringLiteral("mailto:a@b.co"), false, false},
        {QStringLiteral(" http://x.org"), false, false},
        {QStringLiteral("/docs/www.pdf"), false, false},
        {QStringLiteral("http:/x"), false, false},
        {QString(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(zav::IsWebAddress(c.text), c.web);
        EXPECT_EQ(zav::IsInternetAddress(c.text), c.internet);
    }
}

TEST(FilterDigitKey, OnlyDigitsAndBackspacePass)
{
    // Covers every one-byte code: backspace (8) and the digits 48 to 57 come back unchanged, and
    // anything else becomes 0, which stands for no key.
    for (int key = 0; key < 256; ++key) {
        SCOPED_TRACE(key);
        const bool passes = key == 8 || (key >= 48 && key <= 57);
        EXPECT_EQ(zav::FilterDigitKey(key), passes ? key : 0);
    }
    EXPECT_EQ(zav::FilterDigitKey(0x0660), 0);  // an Arabic-Indic digit
}

}  // namespace
