/*
 * Keeps shell tests independent of each other by putting windows, globals and registries back to a
 * known state before and after each one. Message boxes go to a scripted prompt that tests read
 * back as "title|text", and modal dialogs are answered by a polling handler. ShellTest adds a
 * database with the program's schema and helpers to fill it, while WindowTest does the same reset
 * without a database. In both, the prompt is in place for as long as a test's windows exist.
 */
#include "ShellFixture.h"
#include "actionservice/ActionsGrid.h"
#include "core/RegisterDescription.h"
#include "improvements/ImprovementsGrid.h"

#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/schema/ZavSchema.h"
#include "lists/ConfigState.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Slots.h"
#include "shell/Help.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "shell/frmZAVMain.h"
#include "shell/frmZAVMonitor.h"
#include "shell/frmZAVSplash.h"
#include "support/RegisterFixture.h"
#include "users/UserAccounts.h"

#include <QApplication>
#include <QPointer>
#include <QDesktopServices>
#include <QDialog>

namespace shelltest {

ModalHandler::ModalHandler(std::function<void(QDialog*)> handler) : handler_(std::move(handler))
{
    timer_.setInterval(5);
    // A modal dialog runs its own event loop inside the call that opened it, and this timer still
    // fires there, so the handler can act while the test is blocked.
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
}

ModalHandler::~ModalHandler() = default;

void ModalHandler::poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    // Each dialog is handled once. The QPointers turn null when a dialog is deleted, so a later
    // one at the same address is not taken for it.
    for (const QPointer<QDialog>& done : handled_)
        if (done == dialog)
            return;
    // Recorded before the handler runs, because the handler may process events and let the timer
    // poll the same dialog again.
    handled_.append(dialog);
    seen.append(dialog->objectName());
    handler_(dialog);
}

QString builtHelpGuide()
{
    return QStringLiteral(ZAV_HELP_GUIDE_DIR);
}

// Windows go first, then the globals and registries, so no window is left to use state that has
// been reset. Deleting a null instance() does nothing, so it can be called when no window was
// opened.
void resetShellState()
{
    using namespace zav;
    delete frmZAVMain::instance();
    delete frmZAVMonitor::instance();
    delete frmZAVSplash::instance();
    delete frmZAV::instance();
    // Deleting a window deletes its child windows (menus) that the list
    // still holds: every window is chosen first, then deleted if still there.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parent())
            windows << window;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // Carries out deletions requested with deleteLater(), which would otherwise wait for an event
    // loop and reach into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Override cursors form a stack and each call removes one, hence the loop.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ResetShellGlobals();
    ClearShellRegistry();
    gFirstRunAfterSetup = false;
    gCurrentUser = UserRecord();
    gIsSqlServer = 0;
    gServerName.clear();
    gIniPath.clear();
    ResetIniMissingNotice();
    gUseNRVUsers = gUseNRVJobs = gUseNRVDocInfo = false;
    gSettings = SettingsRecord();
    gGraphicsRecordsPath.clear();
    gGraphicFilesPath.clear();
    gSIRSortOrder = kDefaultSortOrder;
    gActionsSortOrder = kDefaultSortOrder;
    gConfigMode = kConfigLists;
    gMainWindow = nullptr;
    gMonitorWindow = nullptr;
    SetHelpGuideFolder(builtHelpGuide());
}

namespace {

QStringList boxTexts(const zav::ui::ScriptedPrompt& prompt)
{
    QStringList out;
    for (const auto& box : prompt.boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

}  // namespace

void ShellTest::SetUp()
{
    resetShellState();
    // Installed before the database is set up, so that boxes raised from here on are captured.
    prompt_ = std::make_unique<zav::ui::ScopedScriptedPrompt>();
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    zavtest::CreateProgramSchema(conn(), engine(), kCipherKey);
}

void ShellTest::TearDown()
{
    // The windows are destroyed while the database and the scripted prompt still exist, in case
    // closing one needs either.
    resetShellState();
    DbTest::TearDown();
    prompt_.reset();
}

QStringList ShellTest::boxes() const
{
    return boxTexts(prompt_->get());
}

// Account and address are enciphered with the same key the schema was created with. The account
// name follows the id, so user 3 gets "acct3".
void ShellTest::addUser(int id, const QString& name, int level, const QString& email, int active, int sendIMTE)
{
    insert(QStringLiteral("tblZAV_UserAccess"),
           {{QStringLiteral("UserID"), id},
            {QStringLiteral("UserName"), name},
            {QStringLiteral("NTUserName"), zav::EncipherText(QStringLiteral("acct%1").arg(id), kCipherKey)},
            {QStringLiteral("EmailContact"), zav::EncipherText(email, kCipherKey)},
            {QStringLiteral("NRVUserID"), 0},
            {QStringLiteral("ZAVAccessLevel"), level},
            {QStringLiteral("RiskAlertLevel"), -1},
            {QStringLiteral("PriorityAlertLevel"), -1},
            {QStringLiteral("SendIMTENotifications"), sendIMTE},
            {QStringLiteral("Active"), active}});
}

void ShellTest::grantTab(int userID, int module)
{
    insert(QStringLiteral("tblZAV_UserTabAccess"),
           {{QStringLiteral("fUserID"), userID}, {QStringLiteral("ZAVTabID"), module}});
}

void ShellTest::logIn(int userID)
{
    zav::UserRecord user;
    // A failed assertion only leaves this helper: gCurrentUser keeps its old value and the calling
    // test carries on.
    ASSERT_EQ(zav::GetUserSettings(user, userID), userID);
    zav::gCurrentUser = user;
}

// Local files are reduced to their names, so the result does not depend on where the folder lies.
// Other addresses are left to openedAddresses.
QStringList ShellTest::openedPages() const
{
    QStringList out;
    for (const QUrl& url : urls.opened)
        if (url.isLocalFile())
            out << url.fileName();
    return out;
}

QStringList ShellTest::openedAddresses() const
{
    QStringList out;
    for (const QUrl& url : urls.opened)
        if (!url.isLocalFile())
            out << url.toString();
    return out;
}

void WindowTest::SetUp()
{
    resetShellState();
    prompt_ = std::make_unique<zav::ui::ScopedScriptedPrompt>();
}

void WindowTest::TearDown()
{
    resetShellState();
    prompt_.reset();
}

QStringList WindowTest::boxes() const
{
    return boxTexts(prompt_->get());
}

}  // namespace shelltest
