/*
 * One background thread owns every socket here: it polls the listener and both ends of each
 * relayed connection and copies bytes between them. The test thread talks to it only through
 * atomics: the cut it asks for, the report that it was made, and the stop flag. A chunk from the
 * client containing COMMIT is the point where a requested cut ends the pair.
 */
#include "CuttingRelay.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace dbtest {

namespace {

struct Pair
{
    int client = -1;
    int server = -1;
};

// Returns a connected socket that the caller must close, or -1. The host must be a numeric IPv4
// address, since inet_pton resolves no names.
int connectTo(const QString& host, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &addr.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A send may take only part of the data, so it loops over the rest. MSG_NOSIGNAL makes a closed
// peer an error return instead of a SIGPIPE that would end the test process.
bool sendAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Setting both ends to -1 makes a second call harmless and marks the pair for removal in run().
void closePair(Pair& p)
{
    if (p.client >= 0)
        ::close(p.client);
    if (p.server >= 0)
        ::close(p.server);
    p.client = p.server = -1;
}

}  // namespace

CuttingRelay::CuttingRelay(const QString& serverHost, int serverPort)
    : serverHost_(serverHost == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : serverHost),
      serverPort_(serverPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one, which getsockname reads back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
}

CuttingRelay::~CuttingRelay()
{
    stop_ = true;
    // The thread polls the listener, so it must end before that socket is closed.
    thread_.join();
    ::close(listener_);
}

void CuttingRelay::run()
{
    std::vector<Pair> pairs;
    char buffer[65536];
    while (!stop_) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        // The 20 ms limit lets an idle loop notice stop_ soon.
        if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
            continue;
        // A pair accepted below was not polled: it waits for the next round.
        const size_t polled = pairs.size();
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                const int server = refusing_ ? -1 : connectTo(serverHost_, serverPort_);
                if (server < 0)
                    ::close(client);
                else
                    pairs.push_back({client, server});
            }
        }
        for (size_t i = 0; i < polled; ++i) {
            Pair& p = pairs[i];
            // Entry 0 is the listener, so pair 1 has its client at 3 and its server at 4.
            const pollfd& fromClient = fds[1 + 2 * i];
            const pollfd& fromServer = fds[2 + 2 * i];
            if (fromClient.revents) {
                const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    closePair(p);
                    continue;
                }
                const Cut cut = cut_;
                if (cut != Cut::None && QByteArray::fromRawData(buffer, qsizetype(n)).contains("COMMIT")) {
                    // A request cuts one COMMIT; later ones pass until the test asks again.
                    cut_ = Cut::None;
                    if (cut != Cut::BeforeCommit) {
                        // The server carries the COMMIT out and answers; the
                        // answer is dropped.
                        sendAll(p.server, buffer, n);
                        pollfd answer{p.server, POLLIN, 0};
                        if (::poll(&answer, 1, 120000) > 0)
                            ::recv(p.server, buffer, sizeof buffer, 0);
                        if (cut == Cut::AfterCommitAndStop)
                            refusing_ = true;
                    }
                    closePair(p);
                    made_ = true;
                    continue;
                }
                if (!sendAll(p.server, buffer, n))
                    closePair(p);
            } else if (fromServer.revents) {
                const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                if (n <= 0 || !sendAll(p.client, buffer, n))
                    closePair(p);
            }
        }
        // Erasing waits until here because the loop above matches pairs to poll entries by index.
        std::erase_if(pairs, [](const Pair& p) { return p.client < 0; });
    }
    for (Pair& p : pairs)
        closePair(p);
}

}  // namespace dbtest
