/*
 * Puts a dialog on the real screen, turns through the pages of the tab widget found in it, grabs
 * the whole screen at each, and then measures the window frame against the screen.
 */
#include "DialogOnScreen.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>

#include <cstdio>

bool SaveDialogOnScreen(QWidget& dialog, const QString& prefix, const QString& name)
{
    dialog.show();
    QApplication::processEvents();
    bool saved = true;
    auto* tabs = dialog.findChild<QTabWidget*>();
    // A dialog without tabs still gets one picture, numbered 0.
    const int count = tabs ? tabs->count() : 1;
    QScreen* screen = dialog.screen();
    for (int tab = 0; tab < count; ++tab) {
        if (tabs)
            tabs->setCurrentIndex(tab);
        // Let the window be drawn before the screen is taken.
        QEventLoop wait;
        QTimer::singleShot(300, &wait, &QEventLoop::quit);
        wait.exec();
        // The save stands left of the &&, so one failed picture does not keep the later ones from
        // being written.
        saved = screen->grabWindow(0).save(prefix + QStringLiteral("-%1-%2-screen.png").arg(name).arg(tab)) && saved;
    }
    if (tabs)
        tabs->setCurrentIndex(0);
    const QRect frame = dialog.frameGeometry();
    const bool whole = screen->geometry().contains(frame);
    std::fprintf(stderr, "%s at %d,%d %dx%d on a %dx%d screen: %s\n", qPrintable(dialog.objectName()), frame.x(),
                 frame.y(), frame.width(), frame.height(), screen->geometry().width(), screen->geometry().height(),
                 whole ? "whole" : "CUT");
    return saved && whole;
}
