/*
 * Checks which targets shellOpen hands to the desktop and which it turns away. A catcher is
 * registered for the refused schemes as well as the allowed ones, so a target passed on by mistake
 * shows up in its record. The tests therefore compare both the returned result and the recorded
 * URLs: for a refused or missing target the record must stay empty, which the result alone would
 * not prove.
 */
#include "platform/sys/Shell.h"
#include "support/UrlCatcher.h"

#include "support/TempHome.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace zs = zav::sys;
using zs::OpenResult;

namespace {

// Receives what the desktop would have been asked to open.
const char* const kSchemes[] = {"file", "http", "https", "ftp", "mailto", "javascript", "smb", "data"};

QStringList schemes()
{
    QStringList out;
    for (const char* scheme : kSchemes)
        out << QString::fromLatin1(scheme);
    return out;
}

// The catcher is a member, so each test starts with its own empty record.
class ShellOpen : public ::testing::Test
{
protected:
    zavtest::UrlCatcher catcher{schemes()};
    QString dir = zavtest::currentHome().path() + QStringLiteral("/files");

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir));
    }

    // Makes a small file in the test's folder and returns its full path. The default permissions
    // hold no execute bit, so such a file counts as a document.
    QString file(const QString& name, QFileDevice::Permissions permissions = QFileDevice::ReadOwner
                                                                             | QFileDevice::WriteOwner
                                                                             | QFileDevice::ReadGroup)
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("content\n");
        f.close();
        // Set after writing, since some callers ask for a file that its owner may not write.
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return path;
    }
};

constexpr auto kExec = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

TEST_F(ShellOpen, LocalFilesAndFoldersOpenAsFileUrls)
{
    // A bare # in a URL starts the fragment, so a path pasted into one would end at "Report ". The
    // space and the accented letter test the encoding too.
    const QString doc = file(QStringLiteral("Report #1 été.pdf"));
    EXPECT_EQ(zs::shellOpen(doc), OpenResult::Opened);
    EXPECT_EQ(zs::shellOpen(dir), OpenResult::Opened);
    EXPECT_EQ(zs::shellOpen(QUrl::fromLocalFile(doc).toString()), OpenResult::Opened);
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened.at(0), QUrl::fromLocalFile(doc));
    EXPECT_EQ(catcher.opened.at(0).toLocalFile(), doc);
    EXPECT_EQ(catcher.opened.at(1), QUrl::fromLocalFile(dir));
    EXPECT_EQ(catcher.opened.at(2).toLocalFile(), doc);
}

TEST_F(ShellOpen, RelativePathsAreTakenFromTheWorkingFolder)
{
    file(QStringLiteral("notes.txt"));
    // The working folder belongs to the whole process. It is put back before the checks, as an
    // ASSERT could leave the test early.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));
    const OpenResult result = zs::shellOpen(QStringLiteral("notes.txt"));
    QDir::setCurrent(before);
    EXPECT_EQ(result, OpenResult::Opened);
    ASSERT_EQ(catcher.opened.size(), 1);
    // The desktop has to get an absolute path, because a relative one means nothing outside this
    // process's working folder.
    EXPECT_EQ(catcher.opened.at(0).toLocalFile(), dir + QStringLiteral("/notes.txt"));
}

TEST_F(ShellOpen, ProgramsAndLaunchersAreRefused)
{
    // The three files carry the execute bit for the owner, the group and others in turn. One such
    // bit is enough for a refusal, even under a name like report.pdf.
    const QString program = file(QStringLiteral("tool"), kExec);
    const QString groupProgram = file(QStringLiteral("script.sh"),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    const QString othersProgram = file(QStringLiteral("report.pdf"),
                                       QFileDevice::ReadOwner | QFileDevice::ExeOther);
    const QString launcher = file(QStringLiteral("app.desktop"));
    // The suffix counts in capitals too.
    const QString upperLauncher = file(QStringLiteral("APP2.DESKTOP"));
    // For a link, the file it leads to decides and not the harmless name of the link.
    const QString disguisedLauncher = dir + QStringLiteral("/invoice.pdf");
    ASSERT_TRUE(QFile::link(launcher, disguisedLauncher));
    const QString linkToProgram = dir + QStringLiteral("/manual.txt");
    ASSERT_TRUE(QFile::link(program, linkToProgram));

    for (const QString& target : {program, groupProgram, othersProgram, launcher, upperLauncher, disguisedLauncher,
                                  linkToProgram, QUrl::fromLocalFile(program).toString()}) {
        EXPECT_EQ(zs::shellOpen(target), OpenResult::Refused) << target.toStdString();
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(ShellOpen, MissingFilesAreReported)
{
    EXPECT_EQ(zs::shellOpen(dir + QStringLiteral("/gone.pdf")), OpenResult::Missing);
    EXPECT_EQ(zs::shellOpen(QStringLiteral("file://") + dir + QStringLiteral("/gone.pdf")), OpenResult::Missing);
    // The link itself exists, but what it names does not; that counts as missing.
    const QString dangling = dir + QStringLiteral("/dangling");
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/nothing"), dangling));
    EXPECT_EQ(zs::shellOpen(dangling), OpenResult::Missing);
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(ShellOpen, OnlyWebAddressesOpenAsAddresses)
{
    struct Case
    {
        const char* target;
        OpenResult result;
        const char* url;  // what the desktop receives
    };
    const Case cases[] = {
        {"https://example.com/a?b=1&c=2", OpenResult::Opened, "https://example.com/a?b=1&c=2"},
        {"http://intranet.local:8080/qms", OpenResult::Opened, "http://intranet.local:8080/qms"},
        {"HTTPS://Example.com/x", OpenResult::Opened, "https://example.com/x"},
        {"www.example.com/policy", OpenResult::Opened, "https://www.example.com/policy"},
        {"  WWW.example.com  ", OpenResult::Opened, "https://www.example.com"},
        {"ftp://example.com/file", OpenResult::Refused, nullptr},
        {"mailto:someone@example.com", OpenResult::Refused, nullptr},
        {"javascript:alert(1)", OpenResult::Refused, nullptr},
        {"smb://server/share", OpenResult::Refused, nullptr},
        {"data:text/html,<b>x</b>", OpenResult::Refused, nullptr},
        {"file://otherhost/etc/passwd", OpenResult::Refused, nullptr},
        {"http://", OpenResult::Refused, nullptr},
        {"https:///path-only", OpenResult::Refused, nullptr},
        {"", OpenResult::Refused, nullptr},
        {"   ", OpenResult::Refused, nullptr},
    };
    for (const Case& c : cases) {
        // One catcher serves all cases, so a URL left from the case before would spoil the count.
        catcher.opened.clear();
        EXPECT_EQ(zs::shellOpen(QString::fromLatin1(c.target)), c.result) << c.target;
        // A null url marks the cases in which nothing may reach the desktop.
        if (c.url) {
            ASSERT_EQ(catcher.opened.size(), 1) << c.target;
            EXPECT_EQ(catcher.opened.at(0), QUrl(QString::fromLatin1(c.url))) << c.target;
        } else {
            EXPECT_TRUE(catcher.opened.isEmpty()) << c.target;
        }
    }
}

TEST_F(ShellOpen, WithoutAHandlerTheCallerIsTold)
{
    catcher.release();  // no handlers: the test platform opens nothing itself
    // An ordinary existing document, so that neither Missing nor Refused can be the answer.
    const QString doc = file(QStringLiteral("plain.txt"));
    EXPECT_EQ(zs::shellOpen(doc), OpenResult::NoHandler);
    EXPECT_EQ(zs::shellOpen(QStringLiteral("https://example.com")), OpenResult::NoHandler);
    EXPECT_TRUE(catcher.opened.isEmpty());
}

}  // namespace
