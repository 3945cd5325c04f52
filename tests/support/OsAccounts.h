#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zavtest {

// A real OS group made for one test and removed with it. Making one needs
// root (as in CI); elsewhere available() is false and why() says so, for the
// skip message (see ZAV_SKIP_UNLESS_ACCOUNTS).
class OsGroup
{
public:
    explicit OsGroup(const QString& hint);
    ~OsGroup();
    OsGroup(const OsGroup&) = delete;
    OsGroup& operator=(const OsGroup&) = delete;

    bool available() const { return made_; }
    std::string why() const { return why_.toStdString(); }
    QString name() const { return name_; }
    gid_t gid() const { return gid_; }

private:
    QString name_;
    QString why_;
    gid_t gid_ = 0;
    bool made_ = false;
};

// A real, ordinary OS account made for one test and removed with it, with a
// home folder of its own under the temporary folder. Its primary group is a
// group of its own; `groups` are added as supplementary groups. What it runs
// has only that account's rights, so a permission fault that root would not
// meet shows here.
class OsAccount
{
public:
    explicit OsAccount(const QString& hint, const std::vector<const OsGroup*>& groups = {});
    ~OsAccount();
    OsAccount(const OsAccount&) = delete;
    OsAccount& operator=(const OsAccount&) = delete;

    bool available() const { return made_; }
    std::string why() const { return why_.toStdString(); }
    QString name() const { return name_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }
    QString home() const { return home_; }

    // The environment a login of the account would have: the caller's,
    // with HOME, USER, LOGNAME and the XDG folders inside the account's home.
    QProcessEnvironment environment() const;

    struct Result
    {
        int exitCode = -1;     // -1: it did not start or did not end normally
        QByteArray output;     // standard output
        QByteArray errors;     // standard error, or why it did not start
    };
    // Runs `program` as this account, with environment() unless `env` is
    // given, and waits at most `timeoutMs` for it to end.
    Result run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {},
               int timeoutMs = 120000) const;
    // Runs `work` in a forked child as this account and returns its exit
    // code (-1 if it did not end normally). The child has the caller's memory
    // and environment (HOME set as environment() says) and only the one
    // calling thread, so keep `work` to plain file and database calls.
    int runForked(const std::function<int()>& work) const;

private:
    bool dropTo() const;

    QString name_;
    QString home_;
    QString why_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::vector<gid_t> groups_;
    bool made_ = false;
};

}  // namespace zavtest

// Skips the test, in words, where accounts cannot be made (not root).
#define ZAV_SKIP_UNLESS_ACCOUNTS(account)                                               \
    do {                                                                                \
        if (!(account).available())                                                     \
            GTEST_SKIP() << "needs real OS accounts: " << (account).why();              \
    } while (0)
