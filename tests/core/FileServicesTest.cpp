/*
 * Exercises date comparison, file stamping, in-use detection, wildcard lookup, time zone
 * conversion, the message log and the showing of a saved folder, all against real files, locks and
 * clocks. The fixture points gAppDataPath and a working folder below home(), so what the services
 * write can be read back there. Several tests use the log as a second witness: a log file that
 * does not exist means no failure was recorded, and logText() gives its text when one was.
 * Process-wide state such as TZ is switched by a scope guard, so its scope must enclose the dates
 * and calls that depend on it.
 */
#include "core/FileServices.h"

#include "CoreDbFixture.h"
#include "support/UrlCatcher.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileTimes.h"

#include <QLocale>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zav;
using coretest::home;
using coretest::readBytes;
using coretest::writeBytes;

namespace {

// Switches the process time zone for one test and puts it back afterwards.
class TimeZone
{
public:
    // The old value is taken in the initialisers, before the body overwrites it. had_ is kept
    // beside it because an unset variable has to be restored differently from one that was set.
    explicit TimeZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        // Changing the variable is not enough for the C library, which keeps the zone it has
        // already read; tzset() makes it read TZ again.
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZone()
    {
        // A variable that did not exist is removed, not set to an empty text: an empty TZ is still
        // a setting and would not bring back the system's own zone.
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

// The fields are read in the process time zone, so the same arguments mean another moment while a
// TimeZone is in scope.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

class FileServicesTest : public coretest::CoreTest
{
protected:
    // The log folder has to be made here because LogMessage does not create it; without it every
    // entry would be lost and the tests that read the log would find nothing. gAppDataPath ends in
    // a slash, as the subfolder is appended to it directly.
    void SetUp() override
    {
        coretest::CoreTest::SetUp();
        gAppDataPath = home() + QStringLiteral("/data/");
        ASSERT_TRUE(QDir().mkpath(gAppDataPath + QStringLiteral("ORX/Zavora")));
        dir = home() + QStringLiteral("/files");
        ASSERT_TRUE(QDir().mkpath(dir));
    }
    // The single default byte is enough for tests that look only at names, dates, modes or locks.
    // The returned path is absolute if home() is, and is what the services are called with.
    QString file(const QString& name, const QByteArray& content = "x")
    {
        const QString path = dir + QLatin1Char('/') + name;
        writeBytes(path, content);
        return path;
    }
    // The log is written in the ANSI code page and not in UTF-8, so it has to be decoded the same
    // way before texts are compared.
    QString logText() const { return ansi::decode(readBytes(MessageLogPath())); }

    QString dir;
};

TEST_F(FileServicesTest, SameFileDateComparesTheNamedDateAndTrustsWhatCannotBeRead)
{
    const QString a = file(QStringLiteral("a.docx"));
    const QString b = file(QStringLiteral("b.docx"));
    const QString missing = dir + QStringLiteral("/missing.docx");
    const QDateTime when = local(2021, 3, 4, 5, 6, 7);
    ASSERT_TRUE(sys::setFileTimes(a, when, when).ok());
    ASSERT_TRUE(sys::setFileTimes(b, when, when).ok());

    struct Case
    {
        const char* kind;
        QString first;
        QString second;
        bool same;
    };
    // Only the exact spellings "LastModified" and "Created" compare anything. A file that cannot
    // be read counts as the same, so a missing second file gives true. An unknown kind gives false
    // before that leniency applies: "lastmodified" fails for two files with equal stamps, and
    // "Modified" fails even against the missing file.
    const Case equal[] = {
        {"LastModified", a, b, true}, {"LastModified", a, missing, true}, {"Created", a, missing, true},
        {"Created", a, a, true},      {"created", a, b, false},          {"lastmodified", a, b, false},
        {"Modified", a, missing, false},
    };
    for (const Case& c : equal)
        EXPECT_EQ(IsSameFileDate(QString::fromLatin1(c.kind), c.first, c.second), c.same)
            << c.kind << " " << c.second.toStdString();

    // Moving b by one minute turns the answer to false, which shows that the earlier true for a
    // and b came from comparing their dates and not from a failed read.
    ASSERT_TRUE(sys::setFileTimes(b, when, when.addSecs(60)).ok());
    EXPECT_FALSE(IsSameFileDate(QStringLiteral("LastModified"), a, b));
}

TEST_F(FileServicesTest, SetFileTimesStampsAReadOnlyFileAndKeepsItReadOnly)
{
    const QString doc = file(QStringLiteral("released.pdf"));
    // The mode bits only: the "user" bits tell what the running account may
    // do, and root may write anything.
    const auto modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // This is mode 0440: nobody has the write bit, so the stamp has to be set without it and the
    // mode must be the same afterwards.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(doc, readOnly));
    const QDateTime when = local(2019, 11, 23, 14, 5, 9);

    SetFileTimes(doc, when);
    EXPECT_EQ(sys::lastModified(doc), when);
    EXPECT_EQ(sys::lastAccessed(doc), when);
    EXPECT_EQ(QFile::permissions(doc) & modeBits, readOnly);

    // A folder goes through the same call as a file; the leading dot and the blank in its name
    // must make no difference.
    const QString hidden = dir + QStringLiteral("/.hidden folder");
    ASSERT_TRUE(QDir().mkpath(hidden));
    SetFileTimes(hidden, when);
    EXPECT_EQ(sys::lastModified(hidden), when);
    EXPECT_FALSE(QFileInfo::exists(MessageLogPath()));  // nothing went wrong

    // A missing path is passed over quietly: it is neither created nor logged as an error.
    SetFileTimes(dir + QStringLiteral("/missing.pdf"), when);  // nothing to stamp
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/missing.pdf")));
    EXPECT_FALSE(QFileInfo::exists(MessageLogPath()));
}

TEST_F(FileServicesTest, SetFileTimesLogsADateItCannotSet)
{
    const QString doc = file(QStringLiteral("old.txt"));
    const QDateTime before = sys::lastModified(doc);
    // A date at the end of 1600 is refused as a whole, so the file must keep the stamp it had,
    // which is why that was read first.
    SetFileTimes(doc, local(1600, 12, 31, 12, 0));
    EXPECT_EQ(sys::lastModified(doc), before);
    const QString log = logText();
    // The entry carries the error number and its text. On Linux EINVAL is 22, so the log has to
    // contain "  SystemTime Error(22)  Invalid argument".
    EXPECT_TRUE(log.contains(QStringLiteral("  SystemTime Error(%1)  %2").arg(EINVAL).arg(GetSystemErrorText(EINVAL))))
        << log.toStdString();
    EXPECT_EQ(GetSystemErrorText(ENOENT), QStringLiteral("No such file or directory"));
}

TEST_F(FileServicesTest, FileInUseStateSeesLocksAndLockFiles)
{
    // Three answers are told apart: -999 for a file that does not exist, 0 for one that is free
    // and -1 for one in use.
    EXPECT_EQ(GetFileInUseState(dir + QStringLiteral("/missing.docx")), -999);
    const QString doc = file(QStringLiteral("Procedure.docx"));
    EXPECT_EQ(GetFileInUseState(doc), 0);

    {  // another open file holding an exclusive flock
        // An flock belongs to the open file description, not to the process, so a second open in
        // this same process conflicts with it and no child is needed. LOCK_NB makes a failure show
        // at once instead of blocking the test. Closing the only descriptor drops the lock, so the
        // next check finds the file free.
        const int fd = ::open(QFile::encodeName(doc).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(GetFileInUseState(doc), -1);
        ::close(fd);
    }
    EXPECT_EQ(GetFileInUseState(doc), 0);

    {  // an office suite's lock file beside it
        // The name is built from the document's own: ".~lock." before it and "#" after it, in the
        // same folder. The document itself is not locked here, so the -1 can come only from this
        // neighbour.
        const QString lock = file(QStringLiteral(".~lock.Procedure.docx#"), "Someone,host,...");
        EXPECT_EQ(GetFileInUseState(doc), -1);
        QFile::remove(lock);
    }
    EXPECT_EQ(GetFileInUseState(doc), 0);
}

TEST_F(FileServicesTest, FileInUseStateSeesARecordLockOfAnotherProcess)
{
    // Record locks belong to a process and do not conflict with other opens in that process, so
    // the lock has to be held by a forked child.
    const QString doc = file(QStringLiteral("Register.xlsx"));
    // The name is encoded before the fork because encoding allocates memory, which is not allowed
    // in the child.
    const QByteArray native = QFile::encodeName(doc);
    // Two pipes keep the processes in step: through the first the child reports that it has tried
    // the lock, through the second the parent lets it go.
    int locked[2], release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls in the child.
        const int fd = ::open(native.constData(), O_RDWR);
        // The zeroed start and length, counted from SEEK_SET, mean from byte 0 to the end of the
        // file, so the whole file is locked.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // A failure is reported as 'n' and not by silence, otherwise the parent would wait on its
        // read for an answer that does not come.
        char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) ? 'y' : 'n';
        (void)!::write(locked[1], &ok, 1);
        // The child stays blocked here, still holding the lock, while the parent looks at the
        // file. _exit() then ends it without running the exit handlers and destructors inherited
        // from the test program.
        char done;
        (void)!::read(release[0], &done, 1);
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(locked[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    EXPECT_EQ(GetFileInUseState(doc), -1);
    const char done = 'd';
    ASSERT_EQ(::write(release[1], &done, 1), 1);
    int status = 0;
    // The child has to be gone before the last check: its exit is what releases the lock, and
    // without the wait the result would depend on which process runs first.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {locked[0], locked[1], release[0], release[1]})
        ::close(fd);
    EXPECT_EQ(GetFileInUseState(doc), 0);
}

TEST_F(FileServicesTest, FilePresenceWithAndWithoutWildcards)
{
    file(QStringLiteral("Report 1.docx"));
    file(QStringLiteral("Report [draft].docx"));
    file(QStringLiteral(".hidden.txt"));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Folder")));
    struct Case
    {
        QString path;
        bool present;
    };
    // "Report [draft]*" is the telling case: read as a character set, the brackets would ask for
    // one of d, r, a, f or t after the blank, and no file here has that. It is present only
    // because the brackets stand for themselves. Folders and dot files count as present too, and a
    // pattern in a missing folder is simply not found.
    const Case cases[] = {
        {QStringLiteral("Report 1.docx"), true},
        {QStringLiteral("Folder"), true},
        {QStringLiteral("Report 2.docx"), false},
        {QStringLiteral("Report ?.docx"), true},
        {QStringLiteral("*.docx"), true},
        {QStringLiteral("*.xlsx"), false},
        {QStringLiteral("Report [draft]*"), true},
        {QStringLiteral("Report [d]*"), false},  // brackets are no wildcard
        {QStringLiteral("Fold*"), true},
        {QStringLiteral(".hidden*"), true},
        {QStringLiteral("Nowhere/*.docx"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFilePresent(dir + QLatin1Char('/') + c.path), c.present) << c.path.toStdString();
    EXPECT_FALSE(IsFilePresent(QString()));
}

TEST_F(FileServicesTest, LocalToUTCUsesTheOffsetInForceAtTheGivenMoment)
{
    TimeZone berlin("Europe/Berlin");
    struct Case
    {
        QDateTime local;
        QDateTime utc;
    };
    // The table is built after the switch to Berlin, so local() is read there. Winter time is one
    // hour ahead of UTC, 12:00 giving 11:00, and summer time two, 12:00 giving 10:00. In 2024 the
    // changes fall on 31 March and 27 October at 01:00 UTC, so 01:30 local on 27 October is still
    // summer time and becomes 23:30 of the day before.
    const Case cases[] = {
        {local(2024, 1, 15, 12, 0), utc(2024, 1, 15, 11, 0)},
        {local(2024, 7, 15, 12, 0), utc(2024, 7, 15, 10, 0)},
        // Right after the change to summer time.
        {local(2024, 3, 31, 3, 30), utc(2024, 3, 31, 1, 30)},
        {local(2024, 3, 31, 4, 0), utc(2024, 3, 31, 2, 0)},
        {local(2024, 3, 31, 1, 30), utc(2024, 3, 31, 0, 30)},
        // And around the change back.
        {local(2024, 10, 27, 1, 30), utc(2024, 10, 26, 23, 30)},
        {local(2024, 10, 27, 4, 0), utc(2024, 10, 27, 3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local.toString(Qt::ISODate).toStdString());
        const QDateTime result = LocalToUTC(c.local);
        // Comparing two QDateTime values compares moments, so an unconverted local time would
        // pass. Checking the specification, the date and the time separately shows that the fields
        // themselves were converted.
        EXPECT_EQ(result.timeSpec(), Qt::UTC);
        EXPECT_EQ(result.date(), c.utc.date());
        EXPECT_EQ(result.time(), c.utc.time());
    }
    EXPECT_EQ(LocalToUTC().timeSpec(), Qt::UTC);
}

TEST_F(FileServicesTest, UTCOffsetFollowsTheSystemZone)
{
    {
        TimeZone india("Asia/Kolkata");  // no summer time: one value all year
        // Five and a half hours are 5 * 3600 + 30 * 60 = 19800 seconds, positive to the east of
        // Greenwich. Each block ends before the next zone is set, so the guards do not overlap.
        EXPECT_EQ(GetUTCOffsetSeconds(), 19800);
    }
    {
        TimeZone utcZone("UTC");
        EXPECT_EQ(GetUTCOffsetSeconds(), 0);
    }
}

TEST_F(FileServicesTest, LogMessageAppendsDatedLinesInTheCodePage)
{
    const QLocale locale;
    // The window is widened by a second on both sides because the log keeps no fractions of a
    // second.
    const QDateTime before = sys::now().addMSecs(-1000);
    LogMessage(QStringLiteral("First entry \u20ac"));
    LogMessage(QStringLiteral("Zweite Zeile: Gr\u00fc\u00dfe"));
    const QDateTime after = sys::now().addMSecs(1000);

    const QByteArray bytes = readBytes(home() + QStringLiteral("/data/ORX/Zavora/ZAV Messages.log"));
    EXPECT_TRUE(bytes.contains("  First entry \x80\r\n"));  // the euro sign is byte 0x80
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, the 'e' would be read as part of \xdf.
    EXPECT_TRUE(bytes.contains("  Zweite Zeile: Gr\xfc\xdf" "e\r\n"));
    const QStringList lines = ansi::decode(bytes).split(QStringLiteral("\r\n"));
    // Both entries end in a line break, so splitting gives two lines and an empty remainder.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(2), QString());
    // Each line is the date and time of its writing as the system writes
    // them (short date, a blank, long time), two blanks and the text.
    const QString texts[] = {QStringLiteral("First entry \u20ac"), QStringLiteral("Zweite Zeile: Gr\u00fc\u00dfe")};
    for (int i = 0; i < 2; ++i) {
        bool matched = false;
        // The second of writing is not known exactly, so each second in the window is formatted
        // and tried until one gives the whole line.
        for (QDateTime at = before; at <= after && !matched; at = at.addSecs(1))
            matched = lines.at(i) == locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                         locale.toString(at.time(), QLocale::LongFormat) + QStringLiteral("  ") +
                                         texts[i];
        EXPECT_TRUE(matched) << lines.at(i).toStdString();
    }

    // Without its folder the entry is lost and nothing is said.
    gAppDataPath = home() + QStringLiteral("/nowhere/");
    LogMessage(QStringLiteral("lost"));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/nowhere")));
    EXPECT_EQ(boxes().boxCount(), 0);
}

}  // namespace

// The folder a save wrote into goes to the desktop; a desktop without a
// program for folders gets the folder named in an information box, no
// failure text.
TEST_F(FileServicesTest, ASavedFolderIsShownOrNamed)
{
    const QString folder = dir + QStringLiteral("/saved/");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        zavtest::UrlCatcher urls;
        ShowSavedFolder(folder, QStringLiteral("ZAV - Save As"));
        ASSERT_EQ(urls.opened.size(), 1);
        // The folder was passed with a trailing slash; cleaning both paths leaves only the
        // location to compare.
        EXPECT_EQ(QDir::cleanPath(urls.opened.front().toLocalFile()), QDir::cleanPath(folder));
        EXPECT_TRUE(boxes().boxes().empty());
    }
    // The catcher went out of scope with its block, so this call meets a desktop that cannot open
    // the folder and has to fall back to the box.
    ShowSavedFolder(folder, QStringLiteral("ZAV - Save As"));  // the test platform has no file manager
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Save As"));
    EXPECT_EQ(boxes().lastBox().text, QStringLiteral("The documents were saved in the folder:\r\n") + dir +
                                          QStringLiteral("/saved"));
    EXPECT_EQ(boxes().lastBox().icon, ui::Icon::Information);
}
