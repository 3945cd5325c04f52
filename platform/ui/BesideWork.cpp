#include "platform/ui/BesideWork.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>

namespace zav::ui {

namespace {

// Swallows the user's clicks and keys while the work runs and its box is
// not up yet, so that no second command starts inside the wait; windows
// still repaint and timers still fire.
class InputHold : public QObject
{
public:
    InputHold() { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

}  // namespace

std::unique_ptr<QProgressDialog> progressBox(const ProgressText& shown, std::atomic<bool>& cancel, QWidget* parent)
{
    auto box = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0, 0, parent);
    // A long file name wraps instead of widening the box past the screen.
    auto* label = new QLabel(shown.text);
    label->setWordWrap(true);
    label->setMinimumWidth(360);
    label->setMaximumWidth(560);
    box->setLabel(label);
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
    // What the work throws ends its thread, not the program: it is thrown
    // again here, on the caller's thread, as it would be without a box.
    std::exception_ptr thrown;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            work(cancel);
        } catch (...) {
            thrown = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    std::unique_ptr<QProgressDialog> progress;
    auto hold = std::make_unique<InputHold>();
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, [&] {
        // From here the modal box keeps the other windows from input.
        hold.reset();
        progress = progressBox(shown, cancel, parent);
    });
    worker->start();
    later.start(delayMs);
    if (!worker->isFinished())
        loop.exec();
    worker->wait();
    if (thrown)
        std::rethrow_exception(thrown);
}

}  // namespace zav::ui
