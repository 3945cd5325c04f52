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
    const QFileInfo info(runtime);
    // Qt gives no temporary folder when TMPDIR names one that is not there:
    // that one is named then, so that the failure says which it was.
    QString temp = QDir::tempPath();
    if (temp.isEmpty())
        temp = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    const QString folder = !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && info.isDir()
                                   && info.ownerId() == ::geteuid() && info.isWritable()
        ? QDir::cleanPath(runtime)
        : QDir::cleanPath(temp);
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

bool SingleInstance::fail(const QString& why)
{
    const QString folder = QFileInfo(path_).absolutePath();
    const QFileInfo info(folder);
    const QString reason = !info.isDir()       ? QStringLiteral("the folder does not exist")
                           : !info.isWritable() ? QStringLiteral("you may not write in that folder")
                                                : why;
    failure_ = QStringLiteral("The program could not make its runtime file '%1' in the folder '%2': %3.")
                   .arg(QFileInfo(path_).fileName(), folder, reason);
    return false;
}

bool SingleInstance::acquire()
{
    if (holds())
        return true;
    anotherRuns_ = false;
    failure_.clear();
    auto server = std::make_unique<QLocalServer>();
    // Without socket options listen() binds in place, so it fails while any
    // socket file is there instead of replacing a live one.
    if (!server->listen(path_)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError)
            return fail(QStringLiteral("the system refused it"));
        if (answers(path_)) {
            anotherRuns_ = true;
            return false;
        }
        // Left behind by an instance that ended without closing it.
        if (!QLocalServer::removeServer(path_))
            return fail(QStringLiteral("a file of that name is in the way and cannot be removed"));
        if (!server->listen(path_))
            return fail(QStringLiteral("the system refused it"));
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
