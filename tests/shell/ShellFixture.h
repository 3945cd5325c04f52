#pragma once

#include "support/UrlCatcher.h"

#include "core/Globals.h"
#include "platform/mail/MailSupport.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/DbFixture.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class QDialog;
class QWidget;

// What the tests of the shell share: a fresh database of the program's
// schema on each engine with users written as the program stores them, a
// scripted prompt, the pages the program opens in the browser, and a way to
// answer the modal dialogs the windows open.
namespace shelltest {

inline const QString kCipherKey = QStringLiteral("Kx7Tq2Lm");

// Answers every modal dialog that opens while it lives: the handler gets the
// dialog and must close it (accept, reject or a button click).
class ModalHandler : public QObject
{
    Q_OBJECT

public:
    explicit ModalHandler(std::function<void(QDialog*)> handler);
    ~ModalHandler() override;
    // The object names of the dialogs handled, in order.
    QStringList seen;

private:
    void poll();
    std::function<void(QDialog*)> handler_;
    QTimer timer_;
    QList<QPointer<QDialog>> handled_;
};

// The process-wide state the shell and its neighbours keep, as a new
// process has it.
void resetShellState();

// The built help guide.
QString builtHelpGuide();

class ShellTest : public zavtest::DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::ui::ScriptedPrompt& prompt() { return prompt_->get(); }
    QStringList boxes() const;  // "title|text" per box

    // A user of the program's own, stored as the program stores it.
    void addUser(int id, const QString& name, int level, const QString& email = QString(), int active = 1,
                 int sendIMTE = 0);
    void grantTab(int userID, int module);
    void logIn(int userID);

    // The local pages and web addresses the program opened.
    QStringList openedPages() const;
    QStringList openedAddresses() const;
    zavtest::UrlCatcher urls{{QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")}};

private:
    std::unique_ptr<zav::ui::ScopedScriptedPrompt> prompt_;
};

// Tests of the windows that need no database.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    zav::ui::ScriptedPrompt& prompt() { return prompt_->get(); }
    QStringList boxes() const;
    zavtest::UrlCatcher urls{{QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")}};

private:
    std::unique_ptr<zav::ui::ScopedScriptedPrompt> prompt_;
};

}  // namespace shelltest
