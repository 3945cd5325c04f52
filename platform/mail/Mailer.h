#pragma once

#include "platform/mail/Message.h"
#include "platform/mail/Result.h"
#include "platform/mail/Settings.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// Sending and saving messages without a window. The window (MailWindow.h)
// uses the same calls.
namespace zav::mail {

// The user's outbox folder for drafts: <AppData>/ORX/Zavora/Outbox.
QString outboxFolder();

// Checks the message (problem(), at least one recipient), builds it and
// delivers it through SMTP with the user's settings, or the given ones, the
// files read as they go. Never throws: a fault on the way (no memory) is a
// failure in words, so that a worker thread can call it.
// Sent only when the server accepted it; otherwise Failed with the reason
// (NoServer without a host or sender address). Nothing reaches the server
// when the check fails.
Result send(const Message& message);
Result send(const Message& message, const SmtpSettings& settings, const std::atomic<bool>* cancel = nullptr);

// The same from a worker thread, so that the window goes on answering while
// the server is slow or silent: a progress box (after half a second) lets
// the user cancel, which gives Cancelled. Sent only when the server accepted
// the message.
Result sendWithProgress(const Message& message, const SmtpSettings& settings, QWidget* parent = nullptr);

// The box shown while a message goes through `host`, already on screen and
// modal; Cancel sets `cancel`, which must outlive the box.
std::unique_ptr<QProgressDialog> sendingProgressBox(const QString& host, std::atomic<bool>& cancel,
                                                    QWidget* parent = nullptr);

// How a program's notice reports a send that did not go: the retry box's
// title while no server answers, and the failure box's text (followed by the
// error) and title.
struct SendReport
{
    QString retryTitle;
    QString failureText;
    QString failureTitle;
    // Without a server set up: keep the message as a draft (else ask for
    // the mail program as while no server answers). A run that marks each
    // message as sent asks instead, so that no draft is marked sent.
    bool keepDraft = true;
};

// Sends the message that `build` makes (anew for each try) with the wait
// pointer shown. While no server is set up the message is kept as a draft
// as the mail window's Send keeps it (keepAsDraft, titled failureTitle, the
// user told that it was not sent; unless keepDraft is off); while the
// server does not answer it offers "Please start the mail program." (OK
// tries again, Cancel gives up); any other failure is shown with its code
// and description. True only when the server accepted it: a kept draft
// went nowhere, so the caller records nothing as sent for it.
bool sendReporting(const std::function<Message()>& build, const SendReport& report);

// Saves the message as an .eml draft ("X-Unsent: 1", From = the user's
// sender address when one is set) in the folder, the outbox when none is
// given, under "<yyyy-MM-dd HHmmss> <subject>.eml" (never over another
// file), written as it is built. SavedAsDraft with the path, or Failed
// (BadMessage, Other); never throws.
Result saveDraft(const Message& message, const QString& folder = QString());

// Saves the message's meeting as a stand-alone iCalendar file (files inside
// it, organiser = the user's sender address). SavedAsDraft with the path, or
// Failed.
Result saveCalendar(const Message& message, const QString& path);

}  // namespace zav::mail
