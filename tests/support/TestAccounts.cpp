/*
 * Makes OS groups and accounts through the system's tools and runs programs or functions with an
 * account's rights. The constructor looks up the ids the tools chose, and become() later applies
 * them in a forked child, while the parent stays root and can clean up. made_ tells callers
 * whether the account can be used; the account's destructor goes by uid_ and home_ instead, so it
 * also clears away an account whose folders could not be prepared.
 */
#include "support/TestAccounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zavtest {

namespace {

std::atomic<int> g_made{0};

// Unique among the test processes running at once, and short enough for a
// login name the program keeps (24 characters).
QString uniqueName(const QString& hint)
{
    // Only ASCII letters and digits survive, so "Site-Boss 2" becomes "siteboss2". Prefix, ten
    // characters of hint, a seven-digit process id and the n take 2 + 10 + 7 + 1 = 20, which
    // leaves four digits of serial within 24.
    QString clean;
    for (const QChar c : hint.toLower())
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            clean += c;
    return QStringLiteral("zv%1%2n%3").arg(clean.left(10)).arg(::getpid()).arg(++g_made);
}

// Runs an account tool; empty when it worked, else what it said.
QString tool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // waitForFinished() also covers the start: it returns false when the program could not be
    // started. The message then joins the tool's own output and Qt's error text, as either may
    // hold the reason.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()).trimmed() + p.errorString();
    return {};
}

}  // namespace

TestGroup::TestGroup(const QString& hint) : name_(uniqueName(hint))
{
    if (::geteuid() != 0) {
        why_ = QStringLiteral("only root makes OS groups");
        return;
    }
    why_ = tool(QStringLiteral("groupadd"), {name_});
    // The lookup is skipped when the tool failed, so a null g covers both cases and the tool's own
    // words in why_ are kept.
    const struct group* g = why_.isEmpty() ? ::getgrnam(QFile::encodeName(name_).constData()) : nullptr;
    if (!g) {
        if (why_.isEmpty())
            why_ = QStringLiteral("the group %1 cannot be found").arg(name_);
        return;
    }
    gid_ = g->gr_gid;
    made_ = true;
}

TestGroup::~TestGroup()
{
    if (made_)
        tool(QStringLiteral("groupdel"), {name_});
}

TestAccount::TestAccount(const QString& hint, const std::vector<const TestGroup*>& groups) : name_(uniqueName(hint))
{
    if (::geteuid() != 0) {
        why_ = QStringLiteral("only root makes OS accounts");
        return;
    }
    QStringList names;
    for (const TestGroup* g : groups) {
        // Tested before a folder or account is made, so there is nothing to undo on return.
        if (!g || !g->available()) {
            why_ = QStringLiteral("a group of the account was not made");
            return;
        }
        names << g->name();
    }
    QByteArray home = "/tmp/zavuser-XXXXXX";
    if (!::mkdtemp(home.data())) {
        why_ = QStringLiteral("no home folder");
        return;
    }
    home_ = QFile::decodeName(home);
    QStringList args{QStringLiteral("--user-group"), QStringLiteral("--no-create-home"), QStringLiteral("--home-dir"),
                     home_, QStringLiteral("--shell"), QStringLiteral("/bin/sh")};
    if (!names.isEmpty())
        args << QStringLiteral("--groups") << names.join(QLatin1Char(','));
    why_ = tool(QStringLiteral("useradd"), args << name_);
    const struct passwd* pw = why_.isEmpty() ? ::getpwnam(QFile::encodeName(name_).constData()) : nullptr;
    if (!pw) {
        // An empty why_ means useradd worked and only the lookup failed. The account is deleted
        // here because uid_ is still 0, which keeps the destructor from doing it.
        if (why_.isEmpty()) {
            why_ = QStringLiteral("the account %1 cannot be found").arg(name_);
            tool(QStringLiteral("userdel"), {name_});
        }
        QDir(home_).removeRecursively();
        return;
    }
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
    // become() installs exactly this list in place of root's groups, so an account of primary
    // group 1005 given group 1003 holds 1005 and 1003.
    groups_.push_back(gid_);
    for (const TestGroup* g : groups)
        groups_.push_back(g->gid());
    made_ = true;
    // The empty first entry is the home itself, which mkdtemp() already made: it skips mkdir() and
    // only changes owner and mode. The explicit chmod() makes the mode 0700 whatever the umask.
    // One failure clears made_ for good, though the loop goes on.
    for (const char* sub : {"", "/data", "/config", "/cache", "/state", "/runtime", "/Documents"}) {
        const QByteArray path = home + sub;
        if ((*sub && ::mkdir(path.constData(), 0700) != 0) || ::chown(path.constData(), uid_, gid_) != 0
            || ::chmod(path.constData(), 0700) != 0) {
            why_ = QStringLiteral("the home folder could not be handed over");
            made_ = false;
        }
    }
}

TestAccount::~TestAccount()
{
    // A uid_ other than 0 shows that the account was made and found, even if made_ was cleared
    // afterwards.
    if (uid_ != 0)
        tool(QStringLiteral("userdel"), {name_});
    if (!home_.isEmpty())
        QDir(home_).removeRecursively();
}

QProcessEnvironment TestAccount::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_);
    env.insert(QStringLiteral("USER"), name_);
    env.insert(QStringLiteral("LOGNAME"), name_);
    for (const auto& [variable, sub] : {std::pair{"XDG_DATA_HOME", "/data"}, std::pair{"XDG_CONFIG_HOME", "/config"},
                                        std::pair{"XDG_CACHE_HOME", "/cache"}, std::pair{"XDG_STATE_HOME", "/state"},
                                        std::pair{"XDG_RUNTIME_DIR", "/runtime"},
                                        std::pair{"XDG_DOCUMENTS_DIR", "/Documents"}})
        env.insert(QLatin1String(variable), home_ + QLatin1String(sub));
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    return env;
}

// Between fork and exec: only calls safe there, and no way back to root.
bool TestAccount::become() const
{
    // The chain stops at the first failure. Groups come before setuid(), since changing them needs
    // root; the final setuid(0) has to be refused, or the child counts as not switched.
    return ::setgroups(groups_.size(), groups_.data()) == 0 && ::setgid(gid_) == 0 && ::setuid(uid_) == 0
        && ::setuid(0) != 0;
}

TestAccount::Result TestAccount::run(const QString& program, const QStringList& arguments,
                                     const QProcessEnvironment& env, int timeoutMs) const
{
    Result result;
    if (!made_) {
        result.errors = "the account was not made";
        return result;
    }
    QProcess p;
    // Passed on as given; a caller who wants the account's own folders hands in environment().
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home_);
    p.setChildProcessModifier([this] {
        if (!become())
            ::_exit(126);
    });
    p.start(program, arguments);
    if (!p.waitForStarted(30000) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        result.errors = "it did not start or end in time: " + p.errorString().toLocal8Bit();
        return result;
    }
    result.output = p.readAllStandardOutput();
    result.errors = p.readAllStandardError();
    if (p.exitStatus() == QProcess::NormalExit)
        result.exitCode = p.exitCode();
    return result;
}

int TestAccount::runForked(const std::function<int()>& work) const
{
    if (!made_)
        return -1;
    const QByteArray home = QFile::encodeName(home_);
    const QByteArray user = QFile::encodeName(name_);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!become())
            ::_exit(126);
        ::setenv("HOME", home.constData(), 1);
        ::setenv("USER", user.constData(), 1);
        ::setenv("LOGNAME", user.constData(), 1);
        // An exception from work leaves this 125 in place, and 126 above means that become()
        // failed, so work should keep its own results clear of both.
        int code = 125;
        try {
            code = work();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    // Only an interrupted wait is repeated; other errors end it with -1.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // The exit code is cut to eight bits, so -1 from work arrives as 255, while -1 here means the
    // child did not end normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zavtest
