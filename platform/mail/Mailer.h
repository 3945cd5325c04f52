#pragma once

#include "platform/mail/Message.h"
#include "platform/mail/Result.h"
#include "platform/mail/Settings.h"

#include <QString>

// Sending and saving messages without a window. The window (MailWindow.h)
// uses the same calls.
namespace zav::mail {

// The user's outbox folder for drafts: <AppData>/ORX/Zavora/Outbox.
QString outboxFolder();

// Checks the message (problem(), at least one recipient), builds it and
// delivers it through SMTP with the user's settings, or the given ones.
// Sent only when the server accepted it; otherwise Failed with the reason
// (NoServer without a host or sender address). Nothing reaches the server
// when the check fails.
Result send(const Message& message);
Result send(const Message& message, const SmtpSettings& settings);

// Saves the message as an .eml draft ("X-Unsent: 1", From = the user's
// sender address when one is set) in the folder, the outbox when none is
// given, under "<yyyy-MM-dd HHmmss> <subject>.eml" (never over another
// file). SavedAsDraft with the path, or Failed (BadMessage, Other).
Result saveDraft(const Message& message, const QString& folder = QString());

// Saves the message's meeting as a stand-alone iCalendar file (files inside
// it, organiser = the user's sender address). SavedAsDraft with the path, or
// Failed.
Result saveCalendar(const Message& message, const QString& path);

}  // namespace zav::mail
