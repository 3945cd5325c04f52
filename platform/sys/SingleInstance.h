#pragma once

#include <QString>
#include <memory>

class QLocalServer;

namespace zav::sys {

// Tells whether another instance of the program runs for the same user,
// through a local socket named after the user id; no lock file is involved,
// and a socket left behind by a crashed instance is taken over.
class SingleInstance
{
public:
    // The socket lives in $XDG_RUNTIME_DIR (private to the user) when that is
    // a folder of this user's that he may write (a session taken over from
    // another account has another's), else in the temporary folder. `name`
    // defaults to defaultName().
    explicit SingleInstance(const QString& name = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the instance socket (or already did);
    // false when a live instance answers on it (anotherRuns()) or the socket
    // cannot be made (failure() says where and why).
    bool acquire();
    bool holds() const;
    bool anotherRuns() const { return anotherRuns_; }
    QString failure() const { return failure_; }

    QString socketPath() const { return path_; }
    static QString defaultName();  // "zavora-<uid>"

private:
    bool fail(const QString& why);

    QString path_;
    std::unique_ptr<QLocalServer> server_;
    bool anotherRuns_ = false;
    QString failure_;
};

}  // namespace zav::sys
