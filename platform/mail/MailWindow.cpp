/*
 * Lets the user edit a mail message in a dialog and send it, or keeps it as a draft while no
 * server is set up. The constructor copies the caller's Message into widgets; message() reads them
 * back over that copy, and send() passes the outcome to sendWithProgress() or keepAsDraft(). The
 * result is held in result_, which stays cancelled until a send or a draft succeeds, and done()
 * reports it through closedWith(). The free functions at the end open the window, modal or not, or
 * first ask whether to show the message or send it at once.
 */
#include "platform/mail/MailWindow.h"

#include "platform/mail/Address.h"
#include "platform/mail/MailSettingsPage.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Settings.h"
#include "platform/sys/Dates.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zav::mail {

namespace {

const QString kMailWindowTitle = QStringLiteral("Zavora - E-mail");
const QString kWhereServerIsSet = QStringLiteral("The mail server is set up in File > E-mail Settings.");

QLineEdit* headerEdit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// As the dialogs show them: the program's short date, times as "14:30".
QString whenText(const Meeting& m)
{
    const QString dateFormat = sys::shortDateFormat();
    // An all-day meeting shows its dates as stored, without times or a change to local time. An
    // end before the start is raised to the start, so a one-day meeting shows one date, and one
    // from the 3rd to the 5th shows both.
    if (m.allDay) {
        const QString first = m.start.date().toString(dateFormat);
        const QString last = std::max(m.end.date(), m.start.date()).toString(dateFormat);
        return first == last ? first : first + QStringLiteral(" - ") + last;
    }
    const QString timeFormat = QStringLiteral("HH:mm");
    const QDateTime start = m.start.toLocalTime();
    const QDateTime end = m.end.toLocalTime();
    const QString from = start.toString(dateFormat + QLatin1Char(' ') + timeFormat);
    // The end repeats the date only when it falls on another local day: 09:00 to 10:30 reads
    // "<date> 09:00 - 10:30", while 22:00 to 01:00 carries both dates. The days are compared after
    // toLocalTime(), which can move a time across midnight.
    const QString to = end.toString(start.date() == end.date() ? timeFormat : dateFormat + QLatin1Char(' ') + timeFormat);
    return from + QStringLiteral(" - ") + to;
}

// The window a mail window goes on: the modal dialog in front, when one is
// up (a window beside it would be blocked by it or stand behind it), else the
// caller's.
QWidget* ownerFor(QWidget* parent)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return parent;
}

}  // namespace

// original_ keeps the whole message, including the parts that have no widget; attachments_ is the
// working copy that Attach and Remove change. showAttachments() is called last because it fills
// attachmentList_, which must exist by then.
MailWindow::MailWindow(const Message& message, QWidget* parent)
    : QDialog(parent), original_(message), attachments_(message.attachments)
{
    setObjectName(QStringLiteral("frmZAVMailMessage"));
    setWindowTitle(message.subject.isEmpty() ? QStringLiteral("Message") : message.subject);
    setSizeGripEnabled(true);
    resize(720, 560);

    auto* form = new QFormLayout;
    to_ = headerEdit("txtTo", message.to.join(QStringLiteral("; ")), this);
    cc_ = headerEdit("txtCC", message.cc.join(QStringLiteral("; ")), this);
    subject_ = headerEdit("txtSubject", message.subject, this);
    form->addRow(QStringLiteral("To:"), to_);
    form->addRow(QStringLiteral("Cc:"), cc_);
    form->addRow(QStringLiteral("Subject:"), subject_);
    // when_ and location_ stay null for a message without a meeting, so code that uses them has to
    // test first, as message() does.
    if (message.meeting) {
        when_ = new QLabel(whenText(*message.meeting), this);
        when_->setObjectName(QStringLiteral("lblWhen"));
        location_ = headerEdit("txtLocation", message.meeting->location, this);
        form->addRow(QStringLiteral("When:"), when_);
        form->addRow(QStringLiteral("Location:"), location_);
    }

    attachmentList_ = new QListWidget(this);
    attachmentList_->setObjectName(QStringLiteral("lstAttachments"));
    attachmentList_->setMaximumHeight(80);
    attachmentList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* add = new QPushButton(QStringLiteral("&Attach..."), this);
    add->setObjectName(QStringLiteral("cmdAddAttachment"));
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    remove->setObjectName(QStringLiteral("cmdRemoveAttachment"));
    auto* attachButtons = new QVBoxLayout;
    attachButtons->addWidget(add);
    attachButtons->addWidget(remove);
    attachButtons->addStretch();
    auto* attachRow = new QHBoxLayout;
    attachRow->addWidget(attachmentList_, 1);
    attachRow->addLayout(attachButtons);
    form->addRow(QStringLiteral("Attachments:"), attachRow);

    body_ = new QTextEdit(this);
    body_->setObjectName(QStringLiteral("txtBody"));
    if (message.format == BodyFormat::Html) {
        body_->setAcceptRichText(true);
        body_->setHtml(message.body);
    } else {
        body_->setAcceptRichText(false);
        body_->setPlainText(message.body);
    }
    // Filling the editor must not count as an edit: message() replaces the caller's body as soon
    // as this flag is on.
    body_->document()->setModified(false);

    send_ = new QPushButton(QStringLiteral("&Send"), this);
    send_->setObjectName(QStringLiteral("cmdSend"));
    // Enter in a line edit presses a dialog's default button, and push buttons in a dialog are
    // auto-default unless told otherwise. With both switched off, Enter in To or Subject does not
    // send a half-written message.
    send_->setDefault(false);
    send_->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Close"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(body_, 1);
    layout->addLayout(buttons);

    connect(send_, &QPushButton::clicked, this, &MailWindow::send);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, &MailWindow::addAttachment);
    connect(remove, &QPushButton::clicked, this, &MailWindow::removeAttachment);
    showAttachments();
}

// Starts from original_ so that what the window has no field for, such as the properties and the
// meeting's times, is kept. The window itself is not changed, and the addresses are tested only by
// problem() on the way to the server.
Message MailWindow::message() const
{
    Message m = original_;
    m.to = splitAddresses(to_->text());
    m.cc = splitAddresses(cc_->text());
    m.subject = subject_->text();
    // An untouched body goes out exactly as the caller built it; Qt's own
    // HTML only once the user has edited it.
    if (body_->document()->isModified())
        m.body = m.format == BodyFormat::Html ? body_->toHtml() : body_->toPlainText();
    m.attachments = attachments_;
    if (m.meeting && location_)
        m.meeting->location = location_->text();
    return m;
}

// Reads the fields and the settings anew at each press, so a server set up while the window is
// open counts the next time. A failure or a cancel returns with the window open and result_
// untouched.
void MailWindow::send()
{
    const Message m = message();
    const SmtpSettings settings = SmtpSettings::load();
    if (!settings.isConfigured()) {
        const Result saved = keepAsDraft(m, kMailWindowTitle, this);
        if (saved.isFailed())
            return;
        // result_ has to be set before accept(), which runs done() and there emits
        // closedWith(result_); set afterwards, the listener would hear of a cancelled message.
        result_ = saved;
        accept();
        return;
    }

    const Result sent = sendWithProgress(m, settings, this);
    if (sent.status == Status::Cancelled)
        return;  // the message stays in the window, to send again
    if (!sent.isSent()) {
        ui::msgBox(describe(sent), ui::Buttons::OKOnly, ui::Icon::Exclamation, kMailWindowTitle);
        return;
    }
    result_ = sent;
    ui::msgBox(QStringLiteral("The message was sent to %1.").arg(m.recipients().join(QStringLiteral("; "))),
               ui::Buttons::OKOnly, ui::Icon::Information, kMailWindowTitle);
    accept();
}

// accept(), reject() and the window's close button all come through here. The base call goes
// first, so the dialog is already hidden when listeners are told. reported_ is set before the
// signal, so a listener that closes the window again causes no second one.
void MailWindow::done(int code)
{
    QDialog::done(code);
    if (!reported_) {
        reported_ = true;
        emit closedWith(result_);
    }
}

void MailWindow::addAttachment()
{
    const QString path = ui::openFileBox(QStringLiteral("Attach File"), sys::documents(), QStringLiteral("All files|*.*"));
    if (path.isEmpty())
        return;
    // Only the path is kept: the file goes out with the content it has when the message is sent or
    // saved. A file picked twice is attached twice.
    attachments_.append(Attachment::fromFile(path));
    showAttachments();
}

void MailWindow::removeAttachment()
{
    QList<int> rows;
    for (QListWidgetItem* item : attachmentList_->selectedItems())
        rows.append(attachmentList_->row(item));
    // Highest row first, because each removal shifts the entries behind it: with rows 1 and 3
    // marked, taking out 1 first would move 3 to 2, and removeAt(3) would miss it.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        attachments_.removeAt(row);
    showAttachments();
}

// Rebuilds the list in the order of attachments_, so that row n is attachment n.
// removeAttachment() relies on this, so a change to attachments_ must be followed by this call.
void MailWindow::showAttachments()
{
    attachmentList_->clear();
    for (const Attachment& a : attachments_)
        attachmentList_->addItem(a.shownName());
}

void MailWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // In front of the window that opened it, with the keyboard.
    raise();
    activateWindow();
}

// Once the draft is on disk the result is the saved one, whether or not a mail program opened it
// and whatever the user answers about the settings. Setting up a server here does not send this
// message.
Result keepAsDraft(const Message& message, const QString& title, QWidget* parent, DraftNotice notice)
{
    const Result saved = saveDraft(message);
    if (saved.isFailed()) {
        ui::msgBox(describe(saved), ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
        return saved;
    }
    const sys::OpenResult opened = sys::shellOpen(saved.path);
    if (opened == sys::OpenResult::Opened && notice == DraftNotice::WhenNotOpened)
        return saved;
    const QString where = opened == sys::OpenResult::Opened
                              ? QStringLiteral("It is open in your mail program, from where you can send it:\r\n")
                                    + QDir::toNativeSeparators(saved.path)
                              : sys::openFailureText(opened, saved.path);
    // The user is told where the server is set up, and may do it now, so
    // that the next message goes out.
    if (ui::msgBox(QStringLiteral("No mail server is set up, so the message was not sent: it was saved as a draft.\r\n")
                       + where + QStringLiteral("\r\n\r\n") + kWhereServerIsSet
                       + QStringLiteral(" Do you want to set it up now?"),
                   ui::Buttons::YesNo, ui::Icon::Question, title)
        == ui::Answer::Yes)
        editMailSettings(parent);
    return saved;
}

Result displayModal(const Message& message, QWidget* parent)
{
    MailWindow window(message, ownerFor(parent));
    // exec() returns only when the window has closed, so the result read next is final.
    window.exec();
    return window.result();
}

// The returned pointer is good only until the window closes, since WA_DeleteOnClose then destroys
// it. A caller that wants the outcome connects to closedWith() instead of asking later.
MailWindow* display(const Message& message, QWidget* parent)
{
    QWidget* owner = ownerFor(parent);
    auto* window = new MailWindow(message, owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Over a modal dialog the window is modal too, so that the dialog takes
    // no click meant for the window; elsewhere it leaves the program free.
    window->setWindowModality(owner && owner == QApplication::activeModalWidget() ? Qt::ApplicationModal
                                                                                 : Qt::NonModal);
    // The modality has to be settled before this call, as Qt ignores a change to it while a window
    // is visible.
    window->show();
    return window;
}

// True does not mean sent: after Yes it returns as soon as the window is up, and the user may
// still close it unsent. `report` is used only after No.
bool viewOrSend(const QString& question, const QString& title, const std::function<Message()>& build,
                const SendReport& report, QWidget* parent)
{
    const ui::Answer answer =
        ui::msgBox(question, ui::Buttons::YesNoCancel, ui::Icon::Question, title, ui::DefaultButton::Second);
    if (answer == ui::Answer::Cancel)
        return false;
    if (answer == ui::Answer::Yes) {
        Message message;
        {
            // The inner block ends the wait object's life before the window opens, so it covers
            // only the building of the message.
            ui::WaitCursor wait;
            message = build();
        }
        display(message, parent);
        return true;
    }
    return sendReporting(build, report);
}

}  // namespace zav::mail
