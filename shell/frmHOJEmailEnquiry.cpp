/*
 * Builds a dialog with a subject and a details field and mails their text through SendEnquiry. The
 * kind of enquiry is copied from gEnquiryKind when the dialog is constructed and then decides the
 * texts, the starting focus, the recipient kind passed on and the wording of the thanks. Send
 * becomes available when both fields hold text. A click on it sends, reports the result and closes
 * the dialog.
 */
#include "shell/frmHOJEmailEnquiry.h"

#include "core/ConfigStores.h"
#include "platform/ui/Prompt.h"
#include "shell/ContactMail.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellUi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zav {

// gEnquiryKind has to be set before construction. A later change of it does not reach this dialog,
// because everything below works from the copy in kind_.
frmHOJEmailEnquiry::frmHOJEmailEnquiry(QWidget* parent) : QDialog(parent), kind_(gEnquiryKind)
{
    setObjectName(QStringLiteral("frmHOJEmailEnquiry"));
    setWindowTitle(QStringLiteral("ZAV - Email Enquiry to Administrator"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(shellui::px(7200), shellui::px(5400));

    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraEnquiry"));
    layout->addWidget(frame, 1);
    auto* grid = new QGridLayout(frame);
    lblInstruction_ = new QLabel(QStringLiteral("Please send the following enquiry to your Administrator if you have a "
                                                "problem or require further information relating to Zavora. "),
                                 frame);
    lblInstruction_->setObjectName(QStringLiteral("lblInstruction"));
    lblInstruction_->setWordWrap(true);
    lblInstruction_->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    grid->addWidget(lblInstruction_, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Subject:"), frame), 1, 0);
    txtQueryTitle_ = new QLineEdit(frame);
    txtQueryTitle_->setObjectName(QStringLiteral("txtQueryTitle"));
    txtQueryTitle_->setMaxLength(250);
    grid->addWidget(txtQueryTitle_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Details:"), frame), 2, 0, Qt::AlignTop);
    txtQueryDetails_ = new QPlainTextEdit(frame);
    txtQueryDetails_->setObjectName(QStringLiteral("txtQueryDetails"));
    txtQueryDetails_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(txtQueryDetails_, 2, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch(1);
    cmdSendQuery_ = new QPushButton(QStringLiteral("&Send"), this);
    cmdSendQuery_->setObjectName(QStringLiteral("cmdSendQuery"));
    // Both fields start empty, so Send starts disabled; updateSend turns it on.
    cmdSendQuery_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdSendQuery_);
    buttons->addWidget(cancel);

    connect(txtQueryTitle_, &QLineEdit::textChanged, this, [this] { updateSend(); });
    connect(txtQueryDetails_, &QPlainTextEdit::textChanged, this, [this] { updateSend(); });
    connect(cmdSendQuery_, &QPushButton::clicked, this, [this] { cmdSendQuery_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Replaces the administrator texts set above. Filling in the subject fires textChanged, which
    // calls updateSend, so cmdSendQuery_ must exist by now. Send stays disabled because the
    // details are still empty.
    if (kind_ == kEnquirySales) {
        setWindowTitle(QStringLiteral("Zavora - Sales Enquiry"));
        lblInstruction_->setText(QStringLiteral("Please send the following enquiry to us if you require further "
                                                "information related to Zavora."));
        txtQueryTitle_->setText(QStringLiteral("Zavora - Sales Enquiry"));
    }
}

void frmHOJEmailEnquiry::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The sales subject is already filled in, so typing can start in the details.
    if (kind_ == kEnquirySales)
        txtQueryDetails_->setFocus();
}

// Runs on each change of either field. The texts are not trimmed, so a single space counts as
// filled in.
void frmHOJEmailEnquiry::updateSend()
{
    cmdSendQuery_->setEnabled(!txtQueryTitle_->text().isEmpty() && !txtQueryDetails_->toPlainText().isEmpty());
}

// Holds the OlSendDisabled setting at TRUE for the length of the send, then reports the outcome in
// a message box.
void frmHOJEmailEnquiry::cmdSendQuery_Click()
{
    shellui::screenHourglass();
    const QString name = QStringLiteral("OlSendDisabled");
    // The old value is read before it is overwritten, since it decides below whether the setting
    // is put back.
    const QString before = GetConfigValue(QStringLiteral("HKLU"), name);
    SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("TRUE"), name);
    const bool sent = SendEnquiry(kind_, txtQueryTitle_->text(), txtQueryDetails_->toPlainText());
    // A setting that was TRUE beforehand stays TRUE. Any other earlier value, an empty one
    // included, ends up as FALSE rather than as it was.
    if (before != QLatin1String("TRUE"))
        SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("FALSE"), name);
    // The hourglass comes off before the message box opens, so the user answers it with a normal
    // pointer.
    shellui::screenDefaultPointer();
    const QString title = QStringLiteral("Zavora - Send Enquiry");
    if (sent && kind_ == kEnquirySales)
        ui::msgBox(QStringLiteral("Thank you. Your enquiry has now been emailed to us.\r\nWe will endeavour to "
                                  "respond shortly."),
                   ui::Buttons::OKOnly, ui::Icon::Information, title);
    else if (sent)
        ui::msgBox(QStringLiteral("Thank you. Your enquiry has now been emailed to your ZAV Administrator\r\nwho will "
                                  "endeavour to respond shortly."),
                   ui::Buttons::OKOnly, ui::Icon::Information, title);
    else
        ui::msgBox(QStringLiteral("Sorry, your enquiry could not be sent by email at this time."),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, title);
    // The dialog closes as accepted after a failed send too, so its result does not tell the
    // caller whether the mail went out.
    accept();
}

}  // namespace zav
