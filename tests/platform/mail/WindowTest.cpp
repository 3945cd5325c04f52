/*
 * Drives the mail window and the mail settings page as a user would, with key presses and clicks
 * on widgets found by object name, and checks the message boxes, the closing result and the mail
 * or draft that comes out. Message boxes go to a scripted prompt that records them and gives
 * queued answers, so answers have to be queued before the click that needs them. The window takes
 * its server from the stored settings: the fixture stores the test server's, while the plain TEST
 * cases run without one and end in a draft. Modal windows block the caller, so timers set
 * beforehand act inside them.
 */
#include "AttachmentFile.h"
#include "MailSupport.h"
#include "support/UrlCatcher.h"

#include "platform/config/Stores.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/MailSettingsPage.h"
#include "platform/mail/MailWindow.h"
#include "platform/sys/Dates.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <optional>

namespace zm = zav::mail;
using mailtest::Part;

using mailtest::writeFile;

namespace {

// Receives what the desktop would have been asked to open.
template <typename T>
T* child(QWidget* w, const char* name)
{
    // Searches all descendants, not just direct children. A name that is not found is recorded as
    // a failure with the name in the message, and null goes back to the caller.
    T* found = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types the text rather than setting it, because setText does not emit textEdited and so would not
// count as an edit by the user. Deleting first makes an empty text work as well: keyClicks would
// then send nothing and leave the old content.
void replaceText(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}


// For tests that send through the test server. The window gets no settings handed to it, so they
// have to be stored before it sends.
class MailWindowTest : public mailtest::SmtpTest
{
protected:
    void SetUp() override
    {
        SmtpTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here. Otherwise settings of a server that is not there would be stored.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(plainSettings().save());
    }
};

}  // namespace

// Changes every part of a message that the window lets a user change and checks that the edited
// values, not those of the original Message, reach the server. The property has no field in the
// window and must come through untouched.
TEST_F(MailWindowTest, SendsWhatWasEditedInIt)
{
    zav::ui::ScopedScriptedPrompt prompt;
    zm::Message m;
    m.addTo(QStringLiteral("old@zavora.test"));
    m.subject = QStringLiteral("Draft");
    m.setHtmlBody(QStringLiteral("<HTML><BODY><p>Original text</p></BODY></HTML>"));
    m.setProperty(QStringLiteral("NRV Vault"), QStringLiteral("Zavora"));
    m.addAttachment(writeFile(QStringLiteral("old.txt"), "old"));
    const QString added = writeFile(QStringLiteral("new.txt"), "new content");

    // display returns at once with the window open. The QPointer turns null when the window
    // deletes itself after closing, which the end of the test relies on.
    QPointer<zm::MailWindow> w = zm::display(m);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmZAVMailMessage"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    // Stays empty until the window reports its closing, so it tells "still open" from any result.
    // The signal arrives during the click on Send, before mouseClick returns.
    std::optional<zm::Result> closed;
    QObject::connect(w, &zm::MailWindow::closedWith, [&](const zm::Result& r) { closed = r; });

    replaceText(child<QLineEdit>(w, "txtTo"), QStringLiteral("new@zavora.test; other@zavora.test"));
    QTest::keyClicks(child<QLineEdit>(w, "txtCC"), QStringLiteral("copy@zavora.test"));
    replaceText(child<QLineEdit>(w, "txtSubject"), QStringLiteral("Edited ") + token);
    auto* body = child<QTextEdit>(w, "txtBody");
    // Ctrl+End puts the cursor behind the last character, so the typed text joins the original
    // paragraph: the sent body must hold "Original text Added by the user".
    QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(body, QStringLiteral(" Added by the user"));

    // This answers the file box that the next click opens, so it has to be queued first.
    prompt->queueText(added);
    QTest::mouseClick(child<QPushButton>(w, "cmdAddAttachment"), Qt::LeftButton);
    auto* list = child<QListWidget>(w, "lstAttachments");
    ASSERT_EQ(list->count(), 2);
    // The added file goes behind the one the message came with, so row 0 is old.txt. Removing it
    // leaves only new.txt in the list and later in the mail.
    list->setCurrentRow(0);
    QTest::mouseClick(child<QPushButton>(w, "cmdRemoveAttachment"), Qt::LeftButton);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("new.txt"));

    QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->status, zm::Status::Sent) << zm::describe(*closed).toStdString();
    // The file box, and the word that it went.
    ASSERT_EQ(prompt->boxCount(), 2);
    EXPECT_EQ(prompt->lastBox().text,
              QStringLiteral("The message was sent to new@zavora.test; other@zavora.test; copy@zavora.test."));
    EXPECT_EQ(prompt->lastBox().icon, zav::ui::Icon::Information);

    const QList<QByteArray> mails = deliveredNow(token);
    ASSERT_EQ(mails.size(), 1);
    const Part p = mailtest::parse(mails.first());
    QStringList to;
    for (const QString& a : p.text("To").split(QLatin1Char(',')))
        to << a.trimmed();
    EXPECT_EQ(to, (QStringList{QStringLiteral("new@zavora.test"), QStringLiteral("other@zavora.test")}));
    EXPECT_EQ(p.text("Cc"), QStringLiteral("copy@zavora.test"));
    EXPECT_EQ(p.text("Subject"), QStringLiteral("Edited ") + token);
    EXPECT_EQ(p.raw("X-Zavora-NRV-Vault"), QByteArray("Zavora"));
    const Part* html = p.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    const QString sentBody = QString::fromUtf8(html->decoded());
    EXPECT_TRUE(sentBody.contains(QStringLiteral("Original text Added by the user"))) << sentBody.toStdString();
    const auto files = p.attachments();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.at(0)->param("Content-Disposition", "filename"), QStringLiteral("new.txt"));
    EXPECT_EQ(files.at(0)->decoded(), QByteArray("new content"));

    // A window that deletes itself with deleteLater goes only when an event loop handles the
    // request, and none is running here, so the pending deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// Sends a meeting request from a modal window after filling in its place. Only the calendar may
// change by this: the text part must equal m.body and the start time must stay as it was.
TEST_F(MailWindowTest, ModalMeetingRequestGoesOutAsShownWithTheEditedPlace)
{
    zm::Message m;
    m.addTo(QStringLiteral("attendee@zavora.test"));
    m.subject = QStringLiteral("|Zavora| Meeting Notification ") + token;
    // The markup characters show whether the text is kept as plain text on its way through the
    // editor; taken as HTML, "<Q1>" would vanish as an unknown tag.
    m.setTextBody(QStringLiteral("Please confirm you are able to attend the following meeting.\r\n\r\n"
                                 "Meeting: Board <Q1> & more\r\n\r\n"));
    zm::Meeting meeting;
    meeting.start = QDateTime(QDate(2030, 1, 15), QTime(9, 30));
    // 09:30 plus 45 minutes gives the 10:15 that the label must show as the end.
    meeting.setDuration(45);
    m.meeting = meeting;

    zav::ui::ScopedScriptedPrompt prompt;
    bool found = false;
    // displayModal does not return while the window is open, so the steps are queued first and run
    // as soon as its event loop starts. The locals captured by reference outlive that call.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<zm::MailWindow*>(top);
            if (!w || !w->isVisible())
                continue;
            found = true;
            EXPECT_TRUE(w->isModal());
            // As the dialogs show a time: no seconds.
            EXPECT_EQ(child<QLabel>(w, "lblWhen")->text(),
                      QDate(2030, 1, 15).toString(zav::sys::shortDateFormat()) + QStringLiteral(" 09:30 - 10:15"));
            QTest::keyClicks(child<QLineEdit>(w, "txtLocation"), QStringLiteral("Room 2"));
            QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);
            // A refused send leaves the window open, and displayModal would then never return.
            // Closing it here turns that into a failed check instead of a test that hangs.
            if (w->isVisible())
                w->reject();
        }
    });
    const zm::Result r = zm::displayModal(m);
    // Checks that the timer really met the window, as its expectations are not reached otherwise.
    ASSERT_TRUE(found);
    ASSERT_EQ(r.status, zm::Status::Sent) << zm::describe(r).toStdString();

    const QList<QByteArray> mails = deliveredNow(token);
    ASSERT_EQ(mails.size(), 1);
    const Part p = mailtest::parse(mails.first());
    const Part* text = p.find(QStringLiteral("text/plain"));
    ASSERT_NE(text, nullptr);
    // The body nobody touched goes out exactly as it was built.
    EXPECT_EQ(QString::fromUtf8(text->decoded()), m.body);
    const Part* calendar = p.find(QStringLiteral("text/calendar"));
    ASSERT_NE(calendar, nullptr);
    icalcomponent* cal = icalparser_parse_string(calendar->decoded().constData());
    ASSERT_NE(cal, nullptr);
    icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_location(ev)), QStringLiteral("Room 2"));
    EXPECT_EQ(icaltime_as_timet_with_zone(icalcomponent_get_dtstart(ev), icaltimezone_get_utc_timezone()),
              meeting.start.toSecsSinceEpoch());
    icalcomponent_free(cal);
}

// The first click on Send meets a port where nothing listens, the second the working server.
// Between them the window must stay open, and its closing signal must come only after the second.
TEST_F(MailWindowTest, RefusalKeepsTheWindowOpenForAnotherTry)
{
    zav::ui::ScopedScriptedPrompt prompt;
    zm::SmtpSettings stopped = plainSettings();
    stopped.port = mailtest::closedPort();
    ASSERT_TRUE(stopped.save());

    zm::Message m;
    m.addTo(QStringLiteral("someone@zavora.test"));
    m.subject = QStringLiteral("Retry ") + token;
    m.setHtmlBody(QStringLiteral("<p>x</p>"));
    QPointer<zm::MailWindow> w = zm::display(m);
    std::optional<zm::Result> closed;
    QObject::connect(w, &zm::MailWindow::closedWith, [&](const zm::Result& r) { closed = r; });

    QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().icon, zav::ui::Icon::Exclamation);
    EXPECT_TRUE(prompt->lastBox().text.contains(QStringLiteral("could not be reached"))) << prompt->lastBox().text.toStdString();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(closed.has_value());
    // As long as nothing has been sent the result stands at Cancelled, so a window closed at this
    // point would not be taken for one that sent its message.
    EXPECT_EQ(w->result().status, zm::Status::Cancelled);

    // The settings change while the window is open. The second click succeeds only if they are
    // read again for each try and not kept from the time the window was opened.
    ASSERT_TRUE(plainSettings().save());
    prompt->queueAnswer(zav::ui::Answer::OK);
    QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->status, zm::Status::Sent);
    EXPECT_EQ(prompt->lastBox().text, QStringLiteral("The message was sent to someone@zavora.test."));
    // The queued OK was used up by the box about the sent message, so no answer is left over and
    // no box went without one.
    EXPECT_EQ(prompt->remainingSteps(), 0);
    EXPECT_EQ(deliveredNow(token).size(), 1);
}

// A 1.2 GiB video dropped into the message: Send says why it cannot go, with
// the server set up and without one, and the window keeps what was typed.
TEST_F(MailWindowTest, AnAttachmentOverTheBoundIsRefusedAndTheTypedMessageStays)
{
    const QString video = zavtest::currentHome().path() + QStringLiteral("/site walk.mp4");
    {
        QFile f(video);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1229) * 1024 * 1024));  // a hole: no room taken
    }
    // The size has to be checked before the way of delivery is chosen. Without a server the
    // message would otherwise turn into a draft, so both passes expect the same words, no mail and
    // no file in the outbox.
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server ? "server" : "no server");
        if (server)
            ASSERT_TRUE(plainSettings().save());
        else
            ASSERT_TRUE(zm::SmtpSettings().save());
        zav::ui::ScopedScriptedPrompt prompt;
        zm::Message m;
        m.addTo(QStringLiteral("site@zavora.test"));
        m.subject = QStringLiteral("Walk ") + token;
        // An empty text body makes this a plain text message, so message().body can be compared
        // with exactly what was typed, without any HTML around it.
        m.setTextBody(QString());
        m.addAttachment(video);
        QPointer<zm::MailWindow> w = zm::display(m);
        QTest::keyClicks(child<QTextEdit>(w, "txtBody"), QStringLiteral("Typed with care"));
        QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);

        ASSERT_EQ(prompt->boxCount(), 1);
        EXPECT_TRUE(prompt->lastBox().text.contains(QStringLiteral(
            "The attachments come to 1.2 GB, more than a message can carry (at most 100 MB in all).")))
            << prompt->lastBox().text.toStdString();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->message().body, QStringLiteral("Typed with care"));
        EXPECT_TRUE(deliveredNow(token).isEmpty());
        EXPECT_TRUE(QDir(zm::outboxFolder()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
        // The refused window is still open and nothing closes it, so it is deleted before the next
        // pass opens its own.
        delete w.data();
    }
}

// Runs without the fixture, so no server is stored and Send falls back to writing a draft and
// handing it to the desktop. The catcher receives the address that would have been opened.
TEST(MailWindow, WithoutServerSendSavesADraftAndOpensIt)
{
    zavtest::UrlCatcher catcher;
    zm::Message m;
    m.subject = QStringLiteral("Tell a Friend");
    m.setHtmlBody(QStringLiteral("<p>Have a look at Zavora.</p>"));

    // Closing without sending writes nothing.
    QPointer<zm::MailWindow> first = zm::display(m);
    std::optional<zm::Result> firstClosed;
    QObject::connect(first, &zm::MailWindow::closedWith, [&](const zm::Result& r) { firstClosed = r; });
    QTest::mouseClick(child<QPushButton>(first, "cmdCancel"), Qt::LeftButton);
    ASSERT_TRUE(firstClosed.has_value());
    EXPECT_EQ(firstClosed->status, zm::Status::Cancelled);
    // Cancelling must not even create the folder. This has to be checked before the second window,
    // whose draft does create it.
    EXPECT_FALSE(QDir(zm::outboxFolder()).exists());

    QPointer<zm::MailWindow> w = zm::display(m);
    std::optional<zm::Result> closed;
    QObject::connect(w, &zm::MailWindow::closedWith, [&](const zm::Result& r) { closed = r; });
    // The message has no recipient of its own, so the address in the draft can only come from the
    // window's field.
    QTest::keyClicks(child<QLineEdit>(w, "txtTo"), QStringLiteral("friend@zavora.test"));
    QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);

    ASSERT_TRUE(closed.has_value());
    ASSERT_EQ(closed->status, zm::Status::SavedAsDraft) << zm::describe(*closed).toStdString();
    EXPECT_EQ(QFileInfo(closed->path).absolutePath(), zm::outboxFolder());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first().toLocalFile(), closed->path);
    QFile f(closed->path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Part p = mailtest::parse(f.readAll());
    // X-Unsent: 1 tells mail programs that know the header to open the file as a message still to
    // be sent, with its fields open for editing.
    EXPECT_EQ(p.raw("X-Unsent"), QByteArray("1"));
    EXPECT_EQ(p.text("To"), QStringLiteral("friend@zavora.test"));
    EXPECT_EQ(p.text("Subject"), QStringLiteral("Tell a Friend"));
}

// A draft saved for want of a server says where the server is set up and
// offers to open that page; No leaves it, Yes opens it over the window.
TEST(MailWindow, ADraftTheDesktopCannotOpenIsSaidSoWithWhereTheServerIsSet)
{
    for (const bool openSettings : {false, true}) {
        SCOPED_TRACE(openSettings);
        zav::ui::ScopedScriptedPrompt prompt;
        // The box with the question appears during the click on Send, so its answer is queued
        // before the window is opened.
        prompt->queueAnswer(openSettings ? zav::ui::Answer::Yes : zav::ui::Answer::No);
        zm::Message m;
        m.subject = QStringLiteral("Tell a Friend");
        m.setHtmlBody(QStringLiteral("<p>Have a look at Zavora.</p>"));
        QPointer<zm::MailWindow> w = zm::display(m);  // the test platform has no program for .eml files
        std::optional<zm::Result> closed;
        QObject::connect(w, &zm::MailWindow::closedWith, [&](const zm::Result& r) { closed = r; });
        QTest::keyClicks(child<QLineEdit>(w, "txtTo"), QStringLiteral("friend@zavora.test"));
        QStringList settingsOpened;
        QTimer watch;
        // With Yes the settings dialog runs modally inside the click on Send, so only a timer can
        // get at it. It is recognised by the settings page in it; its name and whether its parent
        // is the mail window are noted, and it is closed so that the click can return.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && dialog->findChild<QWidget*>(QStringLiteral("fraMailSettings"))) {
                settingsOpened << dialog->objectName() + QLatin1Char('|') +
                                      (dialog->parentWidget() == w.data() ? QStringLiteral("over the window")
                                                                          : QStringLiteral("elsewhere"));
                dialog->reject();
            }
        });
        watch.start(20);
        QTest::mouseClick(child<QPushButton>(w, "cmdSend"), Qt::LeftButton);

        ASSERT_TRUE(closed.has_value());
        ASSERT_EQ(closed->status, zm::Status::SavedAsDraft);
        ASSERT_EQ(prompt->boxCount(), 1);
        EXPECT_EQ(prompt->lastBox().text,
                  QStringLiteral("No mail server is set up, so the message was not sent: it was saved as a draft.\r\n"
                                 "No program is set up to open this file:\r\n")
                      + closed->path
                      + QStringLiteral("\r\n\r\nThe mail server is set up in File > E-mail Settings. Do you want "
                                       "to set it up now?"));
        EXPECT_EQ(prompt->lastBox().icon, zav::ui::Icon::Question);
        // No must open nothing. Yes must open the dialog exactly once: a second opening would add
        // another entry and break the comparison.
        EXPECT_EQ(settingsOpened, openSettings ? QStringList{QStringLiteral("frmZAVMailSettings|over the window")}
                                               : QStringList{});
        // The closed window may still be waiting for its deletion. If it is already gone the
        // pointer is null, and deleting null does nothing.
        delete w.data();
    }
}

// A mail window opened from a modal dialog (a holder notice, a meeting
// notice) stands in front of it, on it and modal, so that a click meant for
// Send cannot land on the dialog; given its parent or not.
TEST(MailWindow, OpenedFromAModalDialogItStandsInFrontOfIt)
{
    zav::ui::ScopedScriptedPrompt prompt;
    zm::Message m;
    m.subject = QStringLiteral("IMTE Notice");
    m.setHtmlBody(QStringLiteral("<p>Service due.</p>"));
    for (const bool parented : {true, false}) {
        SCOPED_TRACE(parented);
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("frmZAVDetailsIMTE"));
        dialog.resize(600, 400);
        QStringList seen;
        // Queued before exec, which blocks, and run by the dialog's own event loop, so the dialog
        // is already the active modal window when the mail window opens. With the dialog as
        // context the call is dropped if the dialog goes first.
        QTimer::singleShot(0, &dialog, [&] {
            QPointer<zm::MailWindow> w = zm::display(m, parented ? &dialog : nullptr);
            QApplication::processEvents();
            seen << (w->parentWidget() == &dialog ? QStringLiteral("on the dialog") : QStringLiteral("apart"))
                 << (w->isModal() ? QStringLiteral("modal") : QStringLiteral("modeless"))
                 << (QApplication::activeModalWidget() == w.data() ? QStringLiteral("in front")
                                                                   : QStringLiteral("behind"));
            // The dialog takes no click while the window is open.
            QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
            QApplication::processEvents();
            // A window that has closed may be deleted already or only hidden until its deletion is
            // handled; both count as closed.
            seen << (w.isNull() || !w->isVisible() ? QStringLiteral("closed") : QStringLiteral("open"));
            // Ends exec, so the loop can go on to the next pass.
            dialog.reject();
        });
        dialog.exec();
        // Both passes expect the same four words. With no parent given, the window has to find the
        // open modal dialog by itself and attach to it.
        EXPECT_EQ(seen, (QStringList{"on the dialog", "modal", "in front", "closed"}));
    }
}

// Takes the page through opening, a wrong address, a test message with unsaved values, saving, and
// a test that fails. The order matters: the check that the test message stored nothing has to come
// before save.
TEST_F(MailWindowTest, SettingsPageStoresAndTestsTheSettings)
{
    zav::ui::ScopedScriptedPrompt prompt;
    // Stored before the page is created, because the page is expected to show it when it opens.
    ASSERT_TRUE(zm::setUserSignature(QStringLiteral("Old signature")));
    zm::MailSettingsPage page;
    EXPECT_EQ(page.objectName(), QStringLiteral("fraMailSettings"));
    // It opens on what is stored.
    EXPECT_EQ(child<QLineEdit>(&page, "txtSmtpHost")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(child<QSpinBox>(&page, "spnSmtpPort")->value(), server.plainPort);
    EXPECT_EQ(child<QPlainTextEdit>(&page, "txtSignature")->toPlainText(), QStringLiteral("Old signature"));

    // The test message goes to the sender's own address, so putting the token into that address
    // makes it unique in the shared Maildir and lets the message be found by it.
    const QString sender = QStringLiteral("tester-") + token + QStringLiteral("@zavora.test");
    replaceText(child<QLineEdit>(&page, "txtSenderAddress"), QStringLiteral("not an address"));
    EXPECT_FALSE(page.problem().isEmpty());
    // An address that is not valid both gives problem() a text and makes save() refuse, so a bad
    // value cannot reach the store.
    EXPECT_FALSE(page.save());
    replaceText(child<QLineEdit>(&page, "txtSenderAddress"), sender);
    QTest::keyClicks(child<QLineEdit>(&page, "txtSenderName"), QStringLiteral("Test Person"));
    auto* signature = child<QPlainTextEdit>(&page, "txtSignature");
    signature->clear();
    QTest::keyClicks(signature, QStringLiteral("Kind regards"));

    // Test uses the values on the page, saved or not.
    QTest::mouseClick(child<QPushButton>(&page, "cmdTestMail"), Qt::LeftButton);
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().icon, zav::ui::Icon::Information);
    EXPECT_EQ(prompt->lastBox().text, QStringLiteral("A test message was sent to %1.").arg(sender));
    const QList<QByteArray> mails = deliveredNow(sender);
    ASSERT_EQ(mails.size(), 1);
    const Part p = mailtest::parse(mails.first());
    EXPECT_EQ(p.text("X-Envelope-To"), QLatin1Char('<') + sender + QLatin1Char('>'));
    EXPECT_TRUE(QString::fromUtf8(p.decoded()).contains(QStringLiteral("Kind regards")));
    // The test message used the new address while the store still holds the old one, so the button
    // neither saves the page nor reads the stored values.
    EXPECT_NE(zm::SmtpSettings::load().senderAddress, sender);

    ASSERT_TRUE(page.save());
    const zm::SmtpSettings stored = zm::SmtpSettings::load();
    EXPECT_EQ(stored.senderAddress, sender);
    EXPECT_EQ(stored.senderName, QStringLiteral("Test Person"));
    EXPECT_EQ(stored.port, server.plainPort);
    EXPECT_EQ(stored.security, zm::Security::None);
    EXPECT_EQ(zm::userSignature(), QStringLiteral("Kind regards"));

    // A refusal is told, not hidden.
    child<QSpinBox>(&page, "spnSmtpPort")->setValue(mailtest::closedPort());
    QTest::mouseClick(child<QPushButton>(&page, "cmdTestMail"), Qt::LeftButton);
    // The count runs on from the first test message, so 2 means exactly one new box. The closed
    // port was only entered on the page and never saved, which shows again that the button uses
    // the values in the fields.
    ASSERT_EQ(prompt->boxCount(), 2);
    EXPECT_EQ(prompt->lastBox().icon, zav::ui::Icon::Exclamation);
}
