#include "mail/NoticeDelivery.h"

#include "mail/NoticeLayout.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Result.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace zav::notices {

namespace {

const QString kFailureText = QStringLiteral("Sorry, ZAV could not notify the selected User/s by email.");

// What stops the message before it reaches the mail layer: a refused
// address or header value.
mail::Result checked(const mail::Message& message)
{
    const QString wrong = mail::problem(message, true);
    return wrong.isEmpty() ? mail::Result::sent() : mail::Result::failed(mail::Reason::BadMessage, wrong);
}

bool unreachable(const mail::Result& result)
{
    return result.reason == mail::Reason::NoServer || result.reason == mail::Reason::Unreachable;
}

void showQuietFailure(const mail::Result& result, const QString& title)
{
    ui::msgBox(QStringLiteral("Error (%1) %2").arg(result.code).arg(mail::describe(result)), ui::Buttons::OKOnly,
               ui::Icon::Exclamation, title);
}

}  // namespace

mail::Message noticeMessage(const QString& address, const QString& subjectText, const QString& body)
{
    mail::Message message;
    message.addTo(address);
    message.subject = kSubjectPrefix + subjectText;
    message.setProgramProperties();
    message.setHtmlBody(body);
    // The signature stands where the mail program's own content would.
    message.appendSignature();
    return message;
}

bool handOverRequest(const std::function<mail::Message()>& build, int viewAnswer, const QString& title)
{
    if (viewAnswer == kSendNow)
        return mail::sendReporting(build, {.retryTitle = QStringLiteral("ZAV - Start the mail program"),
                                           .failureText = kFailureText,
                                           .failureTitle = title});
    mail::Message message;
    {
        ui::WaitCursor wait;
        message = build();
    }
    const mail::Result check = checked(message);
    if (check.isFailed()) {
        ui::msgBox(QStringLiteral("%1\r\nError:(%2) %3").arg(kFailureText).arg(check.code).arg(mail::describe(check)),
                   ui::Buttons::OKOnly, ui::Icon::Information, title);
        return false;
    }
    // The window stays with the user, who sends or closes it.
    mail::display(message);
    return true;
}

// The sending thread of a run and its two queues.
struct QuietDelivery::Worker
{
    explicit Worker(mail::SmtpSettings smtp) : settings(std::move(smtp))
    {
        thread = std::thread([this] { run(); });
    }
    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        wake.notify_one();
        thread.join();
    }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return closing || !messages.empty(); });
            if (messages.empty())
                return;
            const mail::Message message = messages.takeFirst();
            lock.unlock();
            const mail::Result result = cancel ? mail::Result::cancelled() : mail::send(message, settings, &cancel);
            lock.lock();
            results.append(result);
            done.notify_one();
        }
    }

    void add(const mail::Message& message)
    {
        {
            std::lock_guard lock(mutex);
            messages.append(message);
        }
        wake.notify_one();
    }

    // The next result, if there is one by the deadline.
    std::optional<mail::Result> take(std::chrono::steady_clock::time_point until)
    {
        std::unique_lock lock(mutex);
        if (!done.wait_until(lock, until, [this] { return !results.isEmpty(); }))
            return std::nullopt;
        return results.takeFirst();
    }

    const mail::SmtpSettings settings;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable wake, done;
    QList<mail::Message> messages;
    QList<mail::Result> results;
    bool closing = false;
    std::thread thread;
};

namespace {

// Messages queued ahead of the one going: enough to keep the thread busy
// while the run builds the next ones or writes what went (a run that ends
// early drops the rest unsent, at once).
constexpr qsizetype kQueued = 64;

}  // namespace

QuietDelivery::QuietDelivery(int viewAnswer, const QString& title) : viewAnswer_(viewAnswer), title_(title) {}

QuietDelivery::~QuietDelivery()
{
    finish();
}

bool QuietDelivery::hand(const mail::Message& message, std::function<void()> went)
{
    if (ended_)
        return false;
    const mail::Result check = checked(message);
    if (check.isFailed()) {
        // Reported after the messages before it, as the user would expect.
        finish();
        if (ended_)
            return false;
        showQuietFailure(check, title_);
        return true;
    }
    if (viewAnswer_ != kSendNow) {
        mail::display(message);
        apply(mail::Result::sent(), went);
        return true;
    }
    if (!worker_)
        worker_ = std::make_unique<Worker>(mail::SmtpSettings::load());
    worker_->add(message);
    waiting_.append(std::move(went));
    settle(false);
    while (!ended_ && waiting_.size() > kQueued)
        settle(true);
    return !ended_;
}

void QuietDelivery::finish()
{
    while (!waiting_.isEmpty())
        settle(true);
}

// Takes the results in, without waiting or until at least one is in.
void QuietDelivery::settle(bool wait)
{
    using Clock = std::chrono::steady_clock;
    if (waiting_.isEmpty())
        return;
    std::optional<mail::Result> result = worker_->take(wait ? Clock::now() + std::chrono::milliseconds(500) : Clock::now());
    if (!result && wait) {
        // The window goes on answering while the server is slow or silent.
        std::unique_ptr<QProgressDialog> box = mail::sendingProgressBox(worker_->settings.host, worker_->cancel);
        while (!result) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            result = worker_->take(Clock::now() + std::chrono::milliseconds(20));
        }
    }
    while (result) {
        apply(*result, waiting_.takeFirst());
        result = waiting_.isEmpty() ? std::nullopt : worker_->take(Clock::now());
    }
}

void QuietDelivery::apply(const mail::Result& result, const std::function<void()>& went)
{
    if (result.isSent()) {
        ++delivered_;
        if (went)
            went();
        return;
    }
    // What failed after the run ended was queued before it ended: no box.
    if (ended_)
        return;
    if (result.status == mail::Status::Cancelled) {
        ended_ = cancelled_ = true;
        return;
    }
    showQuietFailure(result, title_);
    if (unreachable(result)) {
        ended_ = true;
        // The rest is not tried.
        worker_->cancel = true;
    }
}

Handed handOverQuietly(const mail::Message& message, int viewAnswer, const QString& title)
{
    QuietDelivery delivery(viewAnswer, title);
    delivery.hand(message);
    delivery.finish();
    if (delivery.delivered() > 0)
        return Handed::Yes;
    if (delivery.cancelled())
        return Handed::Cancelled;
    return delivery.ended() ? Handed::NoServer : Handed::Refused;
}

}  // namespace zav::notices
