// The program's application object with window handlers that throw: a slot
// that runs out of memory, a key handler and a timer that throw otherwise.
// Prints each box the user was shown ("box|<title>|<text>"), what is typed
// in the window ("typed|<text>") and, when the event loop went on to the
// end, "went on".
#include "platform/ui/ScriptedPrompt.h"
#include "shell/ProgramApplication.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace {

class ThrowingEdit : public QLineEdit
{
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F5)
            throw std::runtime_error("engine: relation tblZAV_X does not exist");
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zav::ProgramApplication app(argc, argv);
    auto owned = std::make_unique<zav::ui::ScriptedPrompt>();
    zav::ui::ScriptedPrompt* prompt = owned.get();
    zav::ui::setPrompt(std::move(owned));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* typed = new ThrowingEdit;
    auto* button = new QPushButton(QStringLiteral("Attach"));
    layout->addWidget(typed);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [] { throw std::bad_alloc(); });
    window.show();

    QTest::keyClicks(typed, QStringLiteral("Typed work"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::keyClick(typed, Qt::Key_F5);
    QCoreApplication::processEvents();
    QTest::keyClicks(typed, QStringLiteral(" goes on"));
    QTimer::singleShot(0, &app, [] { throw std::runtime_error("from a timer"); });
    QTimer::singleShot(100, &app, &QCoreApplication::quit);
    app.exec();

    for (const zav::ui::ScriptedPrompt::Box& box : prompt->boxes())
        std::printf("box|%s|%s\n", qPrintable(box.title), qPrintable(box.text));
    std::printf("typed|%s\n", qPrintable(typed->text()));
    std::printf("went on\n");
    return 0;
}
