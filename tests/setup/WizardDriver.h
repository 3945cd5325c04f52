#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace setuptest {

// For as long as it lives, the folders the set-up makes are ones every user
// of their group can write (umask 002, as on a machine whose Zavora users
// share a group), and `home` lets the other accounts through.
class SharedFolders
{
public:
    explicit SharedFolders(const QString& home) : before_(umask(002))
    {
        chmod(QFile::encodeName(home).constData(), 0755);
    }
    ~SharedFolders() { umask(before_); }
    SharedFolders(const SharedFolders&) = delete;
    SharedFolders& operator=(const SharedFolders&) = delete;

private:
    mode_t before_;
};

// Runs `act` on the first visible top-level window of type W once it shows
// (from inside its modal loop). A window that never shows fails the test;
// one that is still open after `act` is closed, and fails it too.
template <typename W>
void whenShown(std::function<void(W*)> act, int triesLeft = 1000)
{
    QTimer::singleShot(triesLeft == 1000 ? 0 : 5, [act, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<W*>(w); window && window->isVisible()) {
                act(window);
                if (window->isVisible()) {
                    ADD_FAILURE() << "the window stayed open";
                    QMetaObject::invokeMethod(window, "reject");
                }
                return;
            }
        }
        if (triesLeft > 0) {
            whenShown<W>(act, triesLeft - 1);
            return;
        }
        ADD_FAILURE() << "the window never showed";
    });
}

template <typename T>
T* control(QWidget* window, const char* name)
{
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        ADD_FAILURE() << "no control " << name;
    return c;
}

inline void type(QWidget* window, const char* name, const QString& text)
{
    if (auto* edit = control<QLineEdit>(window, name))
        edit->setText(text);
}

inline QString text(QWidget* window, const char* name)
{
    auto* edit = control<QLineEdit>(window, name);
    return edit ? edit->text() : QString();
}

inline void choose(QWidget* window, const char* name)
{
    if (auto* option = control<QRadioButton>(window, name))
        option->setChecked(true);
}

inline void click(QWidget* window, const char* name)
{
    if (auto* button = control<QPushButton>(window, name))
        button->click();
}

}  // namespace setuptest
