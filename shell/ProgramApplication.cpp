/*
 * Catches exceptions that escape event handlers and turns them into a message box. notify hands
 * the caught exception to ReportFault, which takes the wording from FaultText and queues one box
 * on the event loop; gFaultTold holds back further boxes until that one is closed. TellStartFault
 * shows its box at once and does not use the flag.
 */
#include "shell/ProgramApplication.h"

#include "platform/ui/Prompt.h"

#include <QTimer>

#include <new>

namespace zav {

namespace {

const QString kFaultTitle = QStringLiteral("Zavora");

// A box is waiting or up: later faults of the same burst are only logged.
bool gFaultTold = false;

}  // namespace

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    // An exception thrown by an event inside a nested loop, such as a modal dialog's, is stopped
    // by the inner notify, so the dialog's loop goes on.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportFault(std::current_exception());
        return false;
    }
}

QString FaultText(const std::exception_ptr& fault)
{
    try {
        // Rethrown only to sort it by type, so the pointer must hold an exception; std::bad_alloc
        // comes first because it is also a std::exception.
        std::rethrow_exception(fault);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("There was not enough memory for the last step, so it was stopped. Zavora goes on and "
                              "what you typed is still in its window: close windows or programs you do not need, or "
                              "use smaller files, and try again.");
    } catch (const std::exception& e) {
        qWarning("Fault: %s", e.what());
    } catch (...) {
        qWarning("Fault: an exception that is no std::exception");
    }
    return QStringLiteral("An unexpected fault stopped the last step. Zavora goes on and what you typed is still in "
                          "its window. If it happens again, note what you did and tell your Zavora Administrator.");
}

void TellStartFault(const std::exception_ptr& fault)
{
    bool memory = false;
    try {
        std::rethrow_exception(fault);
    } catch (const std::bad_alloc&) {
        memory = true;
    } catch (const std::exception& e) {
        qWarning("Fault at start-up: %s", e.what());
    } catch (...) {
        qWarning("Fault at start-up: an exception that is no std::exception");
    }
    ui::msgBox(QStringLiteral("Zavora could not start: ")
                   + (memory ? QStringLiteral("there was not enough memory.")
                             : QStringLiteral("an unexpected fault stopped it."))
                   + QStringLiteral(" Close programs you do not need and start it again. If it happens again, tell "
                                    "your Zavora Administrator."),
               ui::Buttons::OKOnly, ui::Icon::Critical, kFaultTitle);
}

void ReportFault(const std::exception_ptr& fault)
{
    // Taken before the flag is looked at, since FaultText also writes the log.
    const QString text = FaultText(fault);
    if (gFaultTold)
        return;
    gFaultTold = true;
    // After the event: the box's own loop must not run inside a handler
    // that has just failed half-way.
    QTimer::singleShot(0, qApp, [text] {
        ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Critical, kFaultTitle);
        // Cleared only after the box has closed, so the next fault gets a box again.
        gFaultTold = false;
    });
}

}  // namespace zav
