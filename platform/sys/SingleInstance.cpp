#include "platform/sys/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace zav::sys {

namespace {

bool answers(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    // A local connect completes at once against a listening socket and
    // fails at once against a dead one; the wait only bounds a stuck system.
    const bool live = probe.waitForConnected(2000);
    probe.abort();
    return live;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()
        ? QDir::cleanPath(runtime)
        : QDir::cleanPath(QDir::tempPath());
    path_ = folder + QLatin1Char('/') + (name.isEmpty() ? defaultName() : name);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    return QStringLiteral("zavora-%1").arg(::geteuid());
}

bool SingleInstance::holds() const
{
    return server_ && server_->isListening();
}

bool SingleInstance::acquire()
{
    if (holds())
        return true;
    auto server = std::make_unique<QLocalServer>();
    // Without socket options listen() binds in place, so it fails while any
    // socket file is there instead of replacing a live one.
    if (!server->listen(path_)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError || answers(path_))
            return false;
        // Left behind by an instance that ended without closing it.
        if (!QLocalServer::removeServer(path_) || !server->listen(path_))
            return false;
    }
    // A later instance only probes; its connection is closed again at once.
    QLocalServer* listening = server.get();
    QObject::connect(listening, &QLocalServer::newConnection, listening, [listening] {
        while (QLocalSocket* probe = listening->nextPendingConnection()) {
            probe->disconnectFromServer();
            probe->deleteLater();
        }
    });
    server_ = std::move(server);
    return true;
}

}  // namespace zav::sys
