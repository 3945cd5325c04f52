/*
 * Waits a given time in a local event loop that a single-shot timer ends, so the call holds up its
 * caller while events are still handled. In a widget application a modal window counts the seconds
 * down, driven by a second timer.
 */
#include "users/SynchNRVUsers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace zav {

void WaitForNRVServer(const QString& serverName, int attempt, int milliseconds)
{
    // The program goes on handling its events (painting, the timers) while
    // it waits; the window is modal, so nothing else can be started.
    QEventLoop loop;
    QTimer done;
    done.setSingleShot(true);
    QObject::connect(&done, &QTimer::timeout, &loop, &QEventLoop::quit);

    std::unique_ptr<QProgressDialog> window;
    QTimer tick;
    QElapsedTimer elapsed;
    // Rounded up to whole seconds: 60000 gives 60, 1500 gives 2.
    const int seconds = (milliseconds + 999) / 1000;
    // Widgets need a QApplication; under a plain QCoreApplication only the wait takes place.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        window = std::make_unique<QProgressDialog>();
        window->setObjectName(QStringLiteral("dlgWaitNRVServer"));
        window->setWindowTitle(QStringLiteral("ZAV - Synch NRV User List"));
        window->setCancelButton(nullptr);
        window->setWindowModality(Qt::ApplicationModal);
        window->setMinimumDuration(0);
        // Otherwise the dialog would reset and hide itself on reaching its maximum.
        window->setAutoClose(false);
        window->setAutoReset(false);
        window->setRange(0, std::max(seconds, 1));
        auto label = [&](int left) {
            return QStringLiteral("The NRV server '%1' could not be contacted (try %2 of %3).\n"
                                  "Trying again in %4 seconds...")
                .arg(serverName)
                .arg(attempt)
                .arg(kNRVConnectTries)
                .arg(left);
        };
        window->setLabelText(label(seconds));
        window->setValue(0);
        window->show();
        elapsed.start();
        tick.setInterval(1000);
        // label is captured by copy because it goes out of scope before loop.exec() runs the
        // ticks.
        QObject::connect(&tick, &QTimer::timeout, window.get(), [&, label] {
            // Measured time, not counted ticks, so a late tick does not slow the countdown.
            const int passed = int(elapsed.elapsed() / 1000);
            window->setValue(std::min(passed, window->maximum()));
            window->setLabelText(label(std::max(seconds - passed, 0)));
        });
        tick.start();
    }
    done.start(std::max(milliseconds, 0));
    loop.exec();
    tick.stop();
}

}  // namespace zav
