#include "platform/ui/BesideWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace zav::ui {

std::unique_ptr<QProgressDialog> progressBox(const ProgressText& shown, std::atomic<bool>& cancel, QWidget* parent)
{
    auto box = std::make_unique<QProgressDialog>(shown.text, QStringLiteral("Cancel"), 0, 0, parent);
    box->setObjectName(shown.objectName);
    box->setWindowTitle(shown.title);
    box->setWindowModality(Qt::ApplicationModal);
    box->setMinimumDuration(0);
    box->setAutoClose(false);
    box->setAutoReset(false);
    QObject::connect(box.get(), &QProgressDialog::canceled, [&cancel] { cancel = true; });
    box->setValue(0);
    box->show();
    return box;
}

void runBeside(const std::function<void(const std::atomic<bool>& cancel)>& work, const ProgressText& shown,
               QWidget* parent, int delayMs)
{
    std::atomic<bool> cancel{false};
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        work(cancel);
        return;
    }
    std::unique_ptr<QThread> worker(QThread::create([&] { work(cancel); }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QProgressDialog> progress;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, [&] { progress = progressBox(shown, cancel, parent); });
    worker->start();
    later.start(delayMs);
    if (!worker->isFinished())
        loop.exec();
    worker->wait();
}

}  // namespace zav::ui
