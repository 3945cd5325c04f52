#pragma once

#include "platform/mail/Result.h"
#include "platform/mail/Settings.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace zav::mail {

// The page on which a user enters the mail settings (fraMailSettings):
// server (txtSmtpHost), port (spnSmtpPort, 0 = the usual one), security
// (cboSmtpSecurity), login name (txtSmtpUser), a certificate file to trust
// (txtSmtpCAFile, cmdBrowseCAFile), sender address and name
// (txtSenderAddress, txtSenderName) and the signature (txtSignature). The
// password stays out of Zavora: a note tells the user to put it in
// ~/.netrc. Test (cmdTestMail) sends a short message to the sender address
// with the settings as they stand on the page, and tells the outcome in a
// box. The page loads the stored settings when made; save() stores them.
class MailSettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit MailSettingsPage(QWidget* parent = nullptr);

    void load();
    SmtpSettings settings() const;
    QString signature() const;

    // What keeps the values from being stored, "" when nothing does.
    QString problem() const;
    // Stores the values when problem() is empty; false otherwise or when
    // the store could not be written.
    bool save();

public slots:
    // Sends the test message; the result is also shown in a box.
    Result sendTest();

private:
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QComboBox* security_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* caFile_ = nullptr;
    QLineEdit* sender_ = nullptr;
    QLineEdit* senderName_ = nullptr;
    QPlainTextEdit* signature_ = nullptr;
};

// The page in a modal dialog with OK and Cancel; OK stores the values (and
// refuses to close while problem() names something). True when stored.
bool editMailSettings(QWidget* parent = nullptr);

}  // namespace zav::mail
