#include "users/UserNotice.h"

#include "core/TextHelpers.h"
#include "platform/mail/Html.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Message.h"
#include "platform/mail/Result.h"
#include "platform/ui/Prompt.h"
#include "users/UserAccounts.h"

#include <QApplication>
#include <QGuiApplication>

namespace zav {

namespace {

// The busy pointer for the time the message is handed over.
class BusyCursor
{
public:
    BusyCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
};

}  // namespace

QString NoticeDocument(const QString& htmlText)
{
    return QStringLiteral("<HTML><STYLE type=text/css>\r\n"
                          "BODY { font-family:Courier New; font-size:10pt }\r\n"
                          "</STYLE>\r\n"
                          "<BODY>\r\n"
                          "<font size=-1>") +
           htmlText + QStringLiteral("</font><BR>\r\n</BODY></HTML>");
}

bool EmailUserNotice(int userID, const QString& subject, const QString& message)
{
    const QString address = GetUserField(QStringLiteral("EmailContact"), userID);
    if (!IsValidEmailAddress(address))
        return false;

    mail::Message notice;
    notice.addTo(address);
    notice.subject = subject;
    notice.setProperty(QStringLiteral("NRV Vault"), QStringLiteral("Zavora"));
    notice.setProperty(QStringLiteral("CatalogNo"), QStringLiteral("Z000000000-1"));
    notice.setHtmlBody(NoticeDocument(mail::htmlText(message)));
    notice.appendSignature();

    for (;;) {
        mail::Result result;
        {
            BusyCursor busy;
            result = mail::send(notice);
        }
        if (result.isSent())
            return true;
        if (result.reason == mail::Reason::NoServer || result.reason == mail::Reason::Unreachable) {
            if (ui::msgBox(QStringLiteral("Please start the mail program."), ui::Buttons::OKCancel, ui::Icon::Critical,
                           QStringLiteral("ZAV - Response Received")) == ui::Answer::OK)
                continue;
            return false;
        }
        ui::msgBox(QStringLiteral("Sorry, ZAV could not notify the selected User by email.\r\nError:(%1) %2")
                       .arg(result.code)
                       .arg(mail::describe(result)),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Response Received"));
        return false;
    }
}

}  // namespace zav
