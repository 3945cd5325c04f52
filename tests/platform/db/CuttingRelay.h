#pragma once

#include <QString>
#include <atomic>
#include <thread>

// A loopback TCP relay in front of a database server that a test can make
// cut its connection at the moment the client sends COMMIT: before the
// server gets it, or after the server carried it out but before the answer
// reaches the client (optionally refusing every connection from then on, as
// a stopped server does).
namespace dbtest {

class CuttingRelay
{
public:
    enum class Cut { None, BeforeCommit, AfterCommit, AfterCommitAndStop };

    CuttingRelay(const QString& serverHost, int serverPort);
    ~CuttingRelay();
    CuttingRelay(const CuttingRelay&) = delete;
    CuttingRelay& operator=(const CuttingRelay&) = delete;

    int port() const { return port_; }
    // The next COMMIT is cut so.
    void cutAtCommit(Cut cut) { cut_ = cut; }
    // Whether a cut was made since the last call.
    bool cutMade() { return made_.exchange(false); }

private:
    void run();

    QString serverHost_;
    int serverPort_ = 0;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<Cut> cut_{Cut::None};
    std::atomic<bool> made_{false};
    std::atomic<bool> refusing_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace dbtest
