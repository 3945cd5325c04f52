#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// Long work (a mail server, LibreOffice, a large file) run on a thread of
// its own, so that the window thread goes on answering: timers fire and
// windows repaint. A modal progress box names what is going on and lets the
// user cancel; the work reads the flag and ends soon after.
namespace zav::ui {

// What the box says.
struct ProgressText
{
    QString title;
    QString text;
    QString objectName;
};

// A modal box with the text, a busy bar and Cancel, on screen at once;
// Cancel sets `cancel`, which must outlive the box.
std::unique_ptr<QProgressDialog> progressBox(const ProgressText& shown, std::atomic<bool>& cancel,
                                             QWidget* parent = nullptr);

// Runs `work` beside the window thread and returns once it has ended. The
// box is shown only when the work lasts longer than `delayMs`: most work
// is over by then, and a batch of many pays nothing for it. Without a
// graphical application the work runs with no box. What the work throws
// is thrown again on the caller's thread once it has ended.
void runBeside(const std::function<void(const std::atomic<bool>& cancel)>& work, const ProgressText& shown,
               QWidget* parent = nullptr, int delayMs = 500);

}  // namespace zav::ui
