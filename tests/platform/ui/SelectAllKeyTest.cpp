// Ctrl+A in every kind of box, also one whose own key filter drops every
// key but digits, and with a menu shortcut on the same key: the whole text
// is selected, and what is typed next replaces it.
#include "platform/ui/SelectAllKey.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A digits-only box filter of the kind the forms install: any key press
// that types something other than a digit or Backspace is dropped.
class DigitsOnly final : public QObject
{
public:
    using QObject::QObject;
    int releases = 0;  // releases of keys but Ctrl seen, as a key-up handler sees them

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Ctrl let go is a release of its own.
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Control)
            ++releases;
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        return !text.isEmpty() && !text.at(0).isDigit() && text.at(0) != QLatin1Char('\b');
    }
};

struct Box
{
    const char* kind;
    std::function<QWidget*(QWidget*)> make;
    std::function<QString(QWidget*)> text;
};

TEST(SelectAllKey, CtrlAThenTypingReplacesTheTextInEveryBox)
{
    // The test program installs it as the program does; once more is nothing.
    zav::ui::installSelectAllKey(*qApp);
    const Box boxes[] = {
        {"line box", [](QWidget* p) { return new QLineEdit(QStringLiteral("0"), p); },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
        {"read-only line box", [](QWidget* p) {
             auto* box = new QLineEdit(QStringLiteral("Bob Stone"), p);
             box->setReadOnly(true);
             return box;
         },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->selectedText(); }},
        {"multi-line box", [](QWidget* p) { return new QPlainTextEdit(QStringLiteral("0\n1"), p); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
        {"rich text box", [](QWidget* p) { return new QTextEdit(QStringLiteral("0"), p); },
         [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); }},
        {"number box", [](QWidget* p) {
             auto* box = new QSpinBox(p);
             box->setRange(0, 9999);
             box->setValue(7);
             return box;
         },
         [](QWidget* w) { return static_cast<QSpinBox*>(w)->text(); }},
        {"editable list", [](QWidget* p) {
             auto* box = new QComboBox(p);
             box->setEditable(true);
             box->setEditText(QStringLiteral("0"));
             return box;
         },
         [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
    };
    for (const bool filtered : {false, true}) {
        for (const Box& b : boxes) {
            SCOPED_TRACE(std::string(b.kind) + (filtered ? ", digits only" : ""));
            QDialog window;
            auto* layout = new QVBoxLayout(&window);
            QWidget* box = b.make(&window);
            layout->addWidget(box);
            // A shortcut on the same key elsewhere in the window.
            int shortcutRuns = 0;
            auto* menuSelectAll = new QAction(&window);
            menuSelectAll->setShortcut(QKeySequence::SelectAll);
            QObject::connect(menuSelectAll, &QAction::triggered, [&] { ++shortcutRuns; });
            window.addAction(menuSelectAll);
            DigitsOnly digits;
            if (filtered) {
                box->installEventFilter(&digits);
                if (auto* combo = qobject_cast<QComboBox*>(box))
                    combo->lineEdit()->installEventFilter(&digits);
            }
            window.show();
            window.activateWindow();
            box->setFocus();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(box, Qt::Key_End);
            digits.releases = 0;
            QTest::keySequence(box, QKeySequence::SelectAll);
            EXPECT_EQ(shortcutRuns, 0);
            EXPECT_EQ(digits.releases, 0) << "the release typed nothing";
            if (QLatin1String(b.kind) == QLatin1String("read-only line box")) {
                EXPECT_EQ(b.text(box), QStringLiteral("Bob Stone")) << "selected, to be copied";
                continue;
            }
            QTest::keyClicks(box, QStringLiteral("14"));
            EXPECT_EQ(b.text(box), QStringLiteral("14"));
        }
    }
}

}  // namespace
