#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Real OS accounts and groups for the tests of what a team shares: what a
// second account meets that root, who runs CI, would not.
namespace zavtest {

// An OS group made for one test and removed with it; needs root.
class TestGroup
{
public:
    explicit TestGroup(const QString& hint);
    ~TestGroup();
    TestGroup(const TestGroup&) = delete;
    TestGroup& operator=(const TestGroup&) = delete;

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

// An ordinary OS account made for one test and removed with it, with a home
// of its own under /tmp, a group of its own and the groups given; needs root.
class TestAccount
{
public:
    explicit TestAccount(const QString& hint, const std::vector<const TestGroup*>& groups = {});
    ~TestAccount();
    TestAccount(const TestAccount&) = delete;
    TestAccount& operator=(const TestAccount&) = delete;

    bool available() const { return made_; }
    std::string why() const { return why_.toStdString(); }
    QString name() const { return name_; }
    QString home() const { return home_; }

    // The caller's environment with the account's HOME, USER, LOGNAME and
    // XDG folders, as a login of the account would have them.
    QProcessEnvironment environment() const;

    struct Result
    {
        int exitCode = -1;  // -1: it did not start or did not end normally
        QByteArray output;
        QByteArray errors;
    };
    // Runs the program as this account (its groups only) and waits for it.
    Result run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
               int timeoutMs = 120000) const;
    // Runs `work` in a forked child as this account: its exit code, or -1.
    // Keep `work` to plain file calls.
    int runForked(const std::function<int()>& work) const;

private:
    bool become() const;

    QString name_;
    QString home_;
    QString why_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::vector<gid_t> groups_;
    bool made_ = false;
};

}  // namespace zavtest

// Skips the test, in words, where accounts cannot be made.
#define ZAV_SKIP_UNLESS_TEST_ACCOUNT(account)                                  \
    do {                                                                       \
        if (!(account).available())                                            \
            GTEST_SKIP() << "needs real OS accounts: " << (account).why();     \
    } while (0)
