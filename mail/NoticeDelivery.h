#pragma once

#include "platform/mail/Message.h"
#include "platform/mail/Result.h"

#include <QString>
#include <functional>
#include <memory>
#include <QList>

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

// The runs that mail many users (information copies, equipment notices).
// Under "send now" the messages go one after another from a worker thread
// that lives as long as the run, while the run builds the next ones; the
// run waits only when a few are queued, behind a progress box (after half a
// second) the user may cancel. A failure is shown as "Error (<code>)
// <reason>" under the builder's title: a refused message lets the run go
// on with the next recipient, no server answering or the user's cancel (no
// box) ends it. A message's `went` runs on the run's thread once the server
// accepted it (or the message was shown), never before.
class QuietDelivery
{
public:
    QuietDelivery(int viewAnswer, const QString& title);
    // Waits for the messages still queued (finish()).
    ~QuietDelivery();
    QuietDelivery(const QuietDelivery&) = delete;
    QuietDelivery& operator=(const QuietDelivery&) = delete;

    // Shows or queues the message; false once the run is to end (the
    // message was then not taken).
    bool hand(const mail::Message& message, std::function<void()> went = {});
    // Waits until every queued message went or failed.
    void finish();

    // The messages shown or accepted so far.
    int delivered() const { return delivered_; }
    bool cancelled() const { return cancelled_; }
    bool ended() const { return ended_; }

private:
    struct Worker;
    void settle(bool wait);
    void apply(const mail::Result& result, const std::function<void()>& went);

    int viewAnswer_;
    QString title_;
    std::unique_ptr<Worker> worker_;
    QList<std::function<void()>> waiting_;  // of the queued messages, in order
    int delivered_ = 0;
    bool ended_ = false;
    bool cancelled_ = false;
};

// One message of such a run.
enum class Handed { Yes, Refused, NoServer, Cancelled };
Handed handOverQuietly(const mail::Message& message, int viewAnswer, const QString& title);

}  // namespace zav::notices
