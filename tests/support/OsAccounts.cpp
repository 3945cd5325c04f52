/*
 * Makes throwaway groups and accounts with the system's groupadd and useradd, then runs programs
 * or functions under them. A constructor does all the making and records the outcome in why_ and
 * made_; run() and runForked() refuse while made_ is false. Both give up root only in the forked
 * child, through dropTo(), so the parent keeps the rights its destructors need for userdel and
 * groupdel. Groups must exist before the account that lists them.
 */
#include "support/OsAccounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zavtest {

namespace {

std::atomic<int> g_serial{0};

// A name no other test process can be using at the same time: the hint cut
// to what account names allow, the process id and a serial. At most 32.
QString uniqueName(const QString& hint)
{
    // The hint "Clerk A" in process 4321 gives "ztclerka4321x1" as the first name. The x keeps
    // process id and serial apart, as 12 and 34 would otherwise read like 123 and 4. The longest
    // case is 2 + 12 + 7 + 1 + 10 = 32, with a seven-digit process id and a ten-digit serial.
    QString clean;
    for (const QChar c : hint.toLower())
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            clean += c;
    return QStringLiteral("zt%1%2x%3").arg(clean.left(12)).arg(::getpid()).arg(++g_serial);
}

// Runs one of the system's account tools; empty when it worked, else why not.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    // The tools explain a failure on standard error; merging it lets readAll() below put it in the
    // message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, arguments);
    if (!p.waitForStarted(30000))
        return tool + QStringLiteral(" could not be started: ") + p.errorString();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        return tool + QStringLiteral(" did not finish");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    return {};
}

QString notRoot()
{
    return QStringLiteral("OS accounts can only be made as root");
}

}  // namespace

OsGroup::OsGroup(const QString& hint) : name_(uniqueName(hint))
{
    if (::geteuid() != 0) {
        why_ = notRoot();
        return;
    }
    why_ = runTool(QStringLiteral("groupadd"), {name_});
    if (!why_.isEmpty())
        return;
    // getgrnam() returns storage that a later call may overwrite, so only the number is kept. When
    // the lookup fails the group is deleted here, since the destructor acts only on made_.
    const group* g = ::getgrnam(QFile::encodeName(name_).constData());
    if (!g) {
        why_ = QStringLiteral("group %1 was made but cannot be found").arg(name_);
        runTool(QStringLiteral("groupdel"), {name_});
        return;
    }
    gid_ = g->gr_gid;
    made_ = true;
}

OsGroup::~OsGroup()
{
    if (made_)
        runTool(QStringLiteral("groupdel"), {name_});
}

OsAccount::OsAccount(const QString& hint, const std::vector<const OsGroup*>& groups) : name_(uniqueName(hint))
{
    if (::geteuid() != 0) {
        why_ = notRoot();
        return;
    }
    QStringList supplementary;
    for (const OsGroup* g : groups) {
        if (!g || !g->available()) {
            why_ = QStringLiteral("a group of the account was not made");
            return;
        }
        supplementary << g->name();
    }
    // Its home lies in /tmp itself, which every account can pass through.
    QByteArray home = "/tmp/zavacct-XXXXXX";
    if (!::mkdtemp(home.data())) {
        why_ = QStringLiteral("no home folder: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    home_ = QFile::decodeName(home);
    QStringList args{QStringLiteral("--user-group"), QStringLiteral("--no-create-home"), QStringLiteral("--home-dir"),
                     home_, QStringLiteral("--shell"), QStringLiteral("/bin/sh")};
    if (!supplementary.isEmpty())
        args << QStringLiteral("--groups") << supplementary.join(QLatin1Char(','));
    args << name_;
    why_ = runTool(QStringLiteral("useradd"), args);
    if (!why_.isEmpty()) {
        QDir(home_).removeRecursively();
        return;
    }
    const passwd* pw = ::getpwnam(QFile::encodeName(name_).constData());
    if (!pw) {
        why_ = QStringLiteral("account %1 was made but cannot be found").arg(name_);
        runTool(QStringLiteral("userdel"), {name_});
        QDir(home_).removeRecursively();
        return;
    }
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
    // This list replaces root's own in dropTo(): the primary group, then the supplementary ones.
    // Primary 1005 with groups 1003 and 1004 gives 1005, 1003, 1004.
    groups_.push_back(gid_);
    for (const OsGroup* g : groups)
        groups_.push_back(g->gid());
    // mkdtemp() left the folder owned by root. The message is built before userdel runs, because
    // later calls can change errno.
    if (::chown(home.constData(), uid_, gid_) != 0 || ::chmod(home.constData(), 0700) != 0) {
        why_ = QStringLiteral("the home folder could not be handed over: ") + QString::fromLocal8Bit(std::strerror(errno));
        runTool(QStringLiteral("userdel"), {name_});
        QDir(home_).removeRecursively();
        return;
    }
    for (const char* sub : {"data", "config", "cache", "state", "runtime", "Documents"}) {
        const QByteArray path = home + '/' + sub;
        if (::mkdir(path.constData(), 0700) != 0 || ::chown(path.constData(), uid_, gid_) != 0) {
            why_ = QStringLiteral("the home folder could not be made");
            runTool(QStringLiteral("userdel"), {name_});
            QDir(home_).removeRecursively();
            return;
        }
    }
    // Set last: each failing path above has removed what it made, so the destructor needs to act
    // only on a complete account.
    made_ = true;
}

OsAccount::~OsAccount()
{
    if (!made_)
        return;
    runTool(QStringLiteral("userdel"), {name_});
    QDir(home_).removeRecursively();
}

QProcessEnvironment OsAccount::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_);
    env.insert(QStringLiteral("USER"), name_);
    env.insert(QStringLiteral("LOGNAME"), name_);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_ + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_ + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home_ + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home_ + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_ + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home_ + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    return env;
}

// Only calls that are safe between fork and exec.
bool OsAccount::dropTo() const
{
    // The order matters: setgroups() and setgid() need root, which setuid() gives away for good by
    // changing the real, effective and saved ids together. The last call must fail; if it succeeds
    // the child could still become root, and the false result makes it exit with 126.
    if (::setgroups(groups_.size(), groups_.data()) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0)
        return false;
    return ::setuid(0) != 0;  // no way back
}

OsAccount::Result OsAccount::run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                                 int timeoutMs) const
{
    Result result;
    if (!made_) {
        result.errors = "the account was not made";
        return result;
    }
    QProcess p;
    // An empty env stands for environment(), so a caller cannot ask for a process without
    // variables.
    p.setProcessEnvironment(env.isEmpty() ? environment() : env);
    p.setWorkingDirectory(home_);
    p.setChildProcessModifier([this] {
        if (!dropTo())
            ::_exit(126);
    });
    p.start(program, arguments);
    if (!p.waitForStarted(30000)) {
        result.errors = p.errorString().toLocal8Bit();
        return result;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        result.errors = "it did not finish in time";
        return result;
    }
    result.output = p.readAllStandardOutput();
    result.errors = p.readAllStandardError();
    // After a crash exitCode stays -1, while the output gathered so far is still returned.
    if (p.exitStatus() == QProcess::NormalExit)
        result.exitCode = p.exitCode();
    return result;
}

int OsAccount::runForked(const std::function<int()>& work) const
{
    if (!made_)
        return -1;
    const QByteArray home = QFile::encodeName(home_);
    const QByteArray user = QFile::encodeName(name_);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!dropTo())
            ::_exit(126);
        ::setenv("HOME", home.constData(), 1);
        ::setenv("USER", user.constData(), 1);
        ::setenv("LOGNAME", user.constData(), 1);
        // 124 reports an exception, 126 a failed dropTo(). _exit() skips the exit handlers and
        // buffer flushes the child inherited from the parent.
        int code = 125;
        try {
            code = work();
        } catch (...) {
            code = 124;
        }
        ::_exit(code);
    }
    // A signal to the caller can interrupt the wait, which then starts again.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // Only the low eight bits of the code arrive: 256 from work reads as 0. A child ended by a
    // signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zavtest
