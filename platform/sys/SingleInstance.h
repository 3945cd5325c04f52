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
    // set, else in the temporary folder. `name` defaults to defaultName().
    explicit SingleInstance(const QString& name = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the instance socket (or already did);
    // false when a live instance answers on it or the socket cannot be made.
    bool acquire();
    bool holds() const;

    QString socketPath() const { return path_; }
    static QString defaultName();  // "zavora-<uid>"

private:
    QString path_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace zav::sys
