#pragma once

#include "platform/mail/Message.h"
#include "platform/mail/Result.h"

#include <functional>

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace zav::mail {

// Zavora's own mail window (frmZAVMailMessage): To (txtTo), Cc (txtCC),
// Subject (txtSubject), the attachments (lstAttachments, cmdAddAttachment,
// cmdRemoveAttachment), the body (txtBody, editable; HTML or plain text as
// the message is) and, for a meeting, its time (lblWhen) and place
// (txtLocation). Send (cmdSend) delivers through SMTP with the user's
// settings, says that it went and closes the window; a refusal is shown in
// a box and the window stays open. Without a server set up, Send saves the message as an
// .eml draft in the outbox and opens it with the desktop's mail handler.
// Close (cmdCancel) or the window's close button leave it unsent.
class MailWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MailWindow(const Message& message, QWidget* parent = nullptr);

    // The message as it now stands in the window.
    Message message() const;

    // Sent, SavedAsDraft, or Cancelled until one of them happened.
    Result result() const { return result_; }

signals:
    // Emitted once, when the window closes.
    void closedWith(const zav::mail::Result& result);

public slots:
    void send();
    void done(int code) override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void addAttachment();
    void removeAttachment();

private:
    void showAttachments();

    Message original_;
    QList<Attachment> attachments_;
    Result result_ = Result::cancelled();
    bool reported_ = false;

    QLineEdit* to_ = nullptr;
    QLineEdit* cc_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QLabel* when_ = nullptr;
    QLineEdit* location_ = nullptr;
    QListWidget* attachmentList_ = nullptr;
    QTextEdit* body_ = nullptr;
    QPushButton* send_ = nullptr;
};

// Both open on the modal dialog in front when one is up, whatever parent
// they are given, and stand in front of it.
//
// Shows the message in a modal window; returns when it closes, with Sent,
// SavedAsDraft or Cancelled.
Result displayModal(const Message& message, QWidget* parent = nullptr);

// Shows the message in a window that does not block (but is modal over a
// modal dialog), and returns at once.
// The window deletes itself when closed; its closedWith() tells the outcome.
MailWindow* display(const Message& message, QWidget* parent = nullptr);

struct SendReport;

// Whether keeping a draft is told when the desktop's mail program opened it:
// the mail window's Send needs no word then (the user sees the draft), a
// message the program meant to send at once does (it was not sent).
enum class DraftNotice { WhenNotOpened, EvenWhenOpened };

// What Send does while no mail server is set up: saves the message as a
// draft in the outbox, opens it with the desktop's mail handler and, when
// that cannot be done (or `notice` asks), says that it was not sent, where
// the draft is, and offers File > E-mail Settings. SavedAsDraft with the
// path, or Failed (said in a box under `title`).
Result keepAsDraft(const Message& message, const QString& title, QWidget* parent = nullptr,
                   DraftNotice notice = DraftNotice::WhenNotOpened);

// Asks `question` under `title` (Yes, No, Cancel; No the default). Yes shows
// the message that `build` makes in a window that stays with the user, who
// sends or closes it; No sends it as sendReporting() does; Cancel gives up.
// True when the message was shown or sent.
bool viewOrSend(const QString& question, const QString& title, const std::function<Message()>& build,
                const SendReport& report, QWidget* parent = nullptr);

}  // namespace zav::mail
