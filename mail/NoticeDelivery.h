#pragma once

#include "platform/mail/Message.h"

#include <QString>
#include <functional>

// How the dashboard's notices reach their recipients: each is shown in the
// mail window for the user to send, or sent at once, by the reply the batch
// got to its question whether to view them first.
namespace zav::notices {

// The replies of that question as the builders take them: Yes shows each
// message and leaves it unsent, No sends it at once (any other reply counts
// as Yes). Cancel never reaches a builder.
inline constexpr int kViewFirst = 6;
inline constexpr int kSendNow = 7;

// A notice: the address line as given, the subject after the prefix, the
// HTML body, the two properties of the sibling vault and the user's
// signature after the body.
mail::Message noticeMessage(const QString& address, const QString& subjectText, const QString& body);

// The request notices (one message per call): a message the mail layer
// refuses is reported in "Sorry, ZAV could not notify the selected User/s by
// email." with its code and reason under the builder's title; while no
// server is set or answers, "Please start the mail program." offers to try
// again with a message built anew. True when the message was shown or
// accepted by the server.
bool handOverRequest(const std::function<mail::Message()>& build, int viewAnswer, const QString& title);

// The runs that mail many users (information copies, equipment notices):
// no retry; a failure is shown as "Error (<code>) <reason>" under the
// builder's title. The message goes from a worker thread behind a progress
// box the user may cancel. NoServer and Cancelled (no box) tell the run to
// end, Refused to go on with the next recipient.
enum class Handed { Yes, Refused, NoServer, Cancelled };
Handed handOverQuietly(const mail::Message& message, int viewAnswer, const QString& title);

}  // namespace zav::notices
