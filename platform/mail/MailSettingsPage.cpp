/*
 * Builds the mail settings form in code, fills it from the stored settings and reads it back.
 * settings() is the one place that reads the server and sender fields, and problem(), save() and
 * sendTest() all go through it, so a test uses what is on the page, stored or not. The signature
 * is loaded and stored apart from SmtpSettings. editMailSettings() wraps the page in a dialog that
 * OK closes only after a successful save.
 */
#include "platform/mail/MailSettingsPage.h"

#include "platform/mail/Address.h"
#include "platform/mail/Mailer.h"
#include "platform/ui/Prompt.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zav::mail {

namespace {

const QString kMailSettingsTitle = QStringLiteral("Zavora - E-mail Settings");

// The parent owns the new field. The object name is how code outside the class can find it, as the
// members are private.
QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

}  // namespace

MailSettingsPage::MailSettingsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraMailSettings"));

    host_ = lineEdit("txtSmtpHost", this);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("spnSmtpPort"));
    port_->setRange(0, 65535);
    // A spin box shows this text in place of its minimum, so the user sees "Usual" when the value
    // is 0.
    port_->setSpecialValueText(QStringLiteral("Usual"));
    security_ = new QComboBox(this);
    security_->setObjectName(QStringLiteral("cboSmtpSecurity"));
    // Each entry carries its Security value as item data. load() and settings() go by that data
    // and not by position, so the entries can be reordered or reworded freely.
    security_->addItem(QStringLiteral("STARTTLS"), int(Security::StartTls));
    security_->addItem(QStringLiteral("TLS"), int(Security::Tls));
    security_->addItem(QStringLiteral("None"), int(Security::None));
    user_ = lineEdit("txtSmtpUser", this);
    caFile_ = lineEdit("txtSmtpCAFile", this);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("cmdBrowseCAFile"));
    sender_ = lineEdit("txtSenderAddress", this);
    senderName_ = lineEdit("txtSenderName", this);
    signature_ = new QPlainTextEdit(this);
    signature_->setObjectName(QStringLiteral("txtSignature"));
    auto* test = new QPushButton(QStringLiteral("&Test"), this);
    test->setObjectName(QStringLiteral("cmdTestMail"));

    auto* caRow = new QHBoxLayout;
    caRow->addWidget(caFile_, 1);
    caRow->addWidget(browse);

    auto* note = new QLabel(QStringLiteral("Zavora does not keep your password. When the server asks for one, "
                                           "put it in the file .netrc in your home folder:\n"
                                           "machine <server> login <user name> password <password>"),
                            this);
    note->setObjectName(QStringLiteral("lblPasswordNote"));
    note->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mail server:"), host_);
    form->addRow(QStringLiteral("Port:"), port_);
    form->addRow(QStringLiteral("Security:"), security_);
    form->addRow(QStringLiteral("User name:"), user_);
    form->addRow(QStringLiteral("Certificate file:"), caRow);
    form->addRow(QStringLiteral("Sender address:"), sender_);
    form->addRow(QStringLiteral("Sender name:"), senderName_);
    form->addRow(QStringLiteral("Signature:"), signature_);

    auto* testRow = new QHBoxLayout;
    testRow->addStretch();
    testRow->addWidget(test);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(testRow);

    // The returned Result is dropped here, since sendTest() has already shown the outcome in a
    // box.
    connect(test, &QPushButton::clicked, this, [this] { sendTest(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = ui::openFileBox(QStringLiteral("Certificate File"), QDir::homePath(),
                                             QStringLiteral("Certificates (*.pem *.crt)|*.pem;*.crt|All files|*.*"));
        // An empty path leaves the field as it was.
        if (!path.isEmpty())
            caFile_->setText(path);
    });
    // Has to come last: load() writes to the input widgets, which must all exist by then.
    load();
}

// Overwrites whatever is on the page, so unsaved edits are lost when it is called again.
void MailSettingsPage::load()
{
    const SmtpSettings s = SmtpSettings::load();
    host_->setText(s.host);
    port_->setValue(s.port);
    security_->setCurrentIndex(security_->findData(int(s.security)));
    user_->setText(s.user);
    caFile_->setText(s.caFile);
    sender_->setText(s.senderAddress);
    senderName_->setText(s.senderName);
    signature_->setPlainText(userSignature());
}

// Outer blanks are trimmed from the text fields, so a pasted value with a trailing blank is
// checked, tested and stored without it.
SmtpSettings MailSettingsPage::settings() const
{
    SmtpSettings s;
    s.host = host_->text().trimmed();
    s.port = port_->value();
    s.security = static_cast<Security>(security_->currentData().toInt());
    s.user = user_->text().trimmed();
    s.caFile = caFile_->text().trimmed();
    s.senderAddress = sender_->text().trimmed();
    s.senderName = senderName_->text().trimmed();
    return s;
}

QString MailSettingsPage::signature() const { return signature_->toPlainText(); }

// Reports the first problem only, the sender address before the server. An empty address or server
// name passes, so a page with these left blank can be stored.
QString MailSettingsPage::problem() const
{
    const SmtpSettings s = settings();
    if (!s.senderAddress.isEmpty() && !isValidAddress(s.senderAddress))
        return QStringLiteral("'%1' is not a valid e-mail address.").arg(s.senderAddress);
    // The host is already trimmed, so a blank found here is an inner one; the slash catches a
    // pasted URL.
    if (s.host.contains(QLatin1Char(' ')) || s.host.contains(QLatin1Char('/')))
        return QStringLiteral("'%1' is not a server name.").arg(s.host);
    return QString();
}

bool MailSettingsPage::save()
{
    if (!problem().isEmpty())
        return false;
    // The result is kept first and setUserSignature() stands on the left of &&, so the signature
    // is written even if the settings could not be. Swapping the operands would skip it after a
    // failure.
    const bool stored = settings().save();
    return setUserSignature(signature()) && stored;
}

// Sends the message to the sender's own address and stores nothing. The values are read once at
// the start, so the address named in the success box is the one used for sending.
Result MailSettingsPage::sendTest()
{
    const SmtpSettings s = settings();
    Message message;
    message.to = QStringList{s.senderAddress};
    message.subject = QStringLiteral("Zavora test message");
    message.setHtmlBody(QStringLiteral("<HTML><BODY>This message was sent by Zavora to test your e-mail settings.</BODY></HTML>"));
    message.appendSignature(signature());

    // Override cursors stack, so this call needs exactly one restore. That happens before either
    // box opens, so the user does not get a wait cursor over a box that waits for a click.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Result result = send(message, s);
    QGuiApplication::restoreOverrideCursor();
    if (result.isSent())
        ui::msgBox(QStringLiteral("A test message was sent to %1.").arg(s.senderAddress), ui::Buttons::OKOnly,
                   ui::Icon::Information, kMailSettingsTitle);
    else
        ui::msgBox(describe(result), ui::Buttons::OKOnly, ui::Icon::Exclamation, kMailSettingsTitle);
    return result;
}

bool editMailSettings(QWidget* parent)
{
    // The dialog lives on the stack and is the parent of the page, the buttons and the layout, so
    // they are destroyed with it and need no delete.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmZAVMailSettings"));
    dialog.setWindowTitle(kMailSettingsTitle);
    auto* page = new MailSettingsPage(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(page);
    layout->addWidget(buttons);
    bool stored = false;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Capturing by reference is sound because exec() below returns only once the dialog has
    // closed, while these locals still exist.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // Asked before save(), which would refuse the same values but return only false, without
        // the text to show.
        const QString wrong = page->problem();
        if (!wrong.isEmpty()) {
            ui::msgBox(wrong, ui::Buttons::OKOnly, ui::Icon::Exclamation, kMailSettingsTitle);
            return;
        }
        stored = page->save();
        if (!stored) {
            ui::msgBox(QStringLiteral("The settings could not be stored."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                       kMailSettingsTitle);
            // Returning without accept() keeps the dialog open with the entries intact, so the
            // user can try again or cancel.
            return;
        }
        dialog.accept();
    });
    dialog.exec();
    // The answer comes from the flag, not from exec(): it becomes true only when save() succeeded,
    // and Cancel leaves it false.
    return stored;
}

}  // namespace zav::mail
