#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace zav::ui {

// The wait pointer for as long as the object lives; nothing without a
// graphical application (command-line tools, some tests).
class WaitCursor
{
public:
    WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

}  // namespace zav::ui
