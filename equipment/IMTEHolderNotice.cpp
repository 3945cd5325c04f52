/*
 * Decides from an item's dates which of four notices its holder gets, writes the subject and HTML
 * body for that kind, and sends the mail or shows it in a window. The three steps share no state:
 * the kind chosen first is an argument of the building, and the notice built is an argument of the
 * sending. The body lines up its columns with padded labels and hard blanks, which HTML does not
 * collapse.
 */
#include "equipment/IMTEHolderNotice.h"

#include "platform/mail/Html.h"
#include "platform/mail/MailWindow.h"
#include "platform/mail/Mailer.h"
#include "platform/mail/Message.h"

namespace zav {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("IMTE - Notify Holder");
const QChar kHardBlank(0x00A0);

// A label padded to 18 characters, then the escaped value; blanks hard.
QString line(const char* label, const QString& value)
{
    // "Serial No:" has 10 characters, so 8 blanks follow before the value starts in column 19. The
    // blanks are replaced last, so those inside the value turn hard too and keep their number.
    QString text = QString::fromLatin1(label).leftJustified(18, QLatin1Char(' ')) + mail::htmlEscape(value);
    text.replace(QLatin1Char(' '), kHardBlank);
    return text;
}

QString hard(QString text)
{
    // Every blank is replaced, also one inside a tag, where HTML needs a plain one. Pass only tags
    // without attributes: the font tags are therefore joined on outside the call.
    text.replace(QLatin1Char(' '), kHardBlank);
    return text;
}

// The job's number alone. The grid's project column shows the number, a
// blank and the name (the name alone for a job without number), while the
// item dialog keeps the number alone once it has saved.
QString jobNumber(const IMTEItemRecord& item)
{
    // With the name "Harbour Bridge", the column text "1042 Harbour Bridge" ends in the blank and
    // the name, and "1042" remains.
    const QString tail = QLatin1Char(' ') + item.ProjectName;
    if (item.ProjectNo.endsWith(tail))
        return item.ProjectNo.chopped(tail.size());
    // The column holds the name alone, so the job has no number.
    if (!item.ProjectName.isEmpty() && item.ProjectNo == item.ProjectName)
        return QString();
    return item.ProjectNo;
}

}  // namespace

// The first test that holds wins, so an item whose life has ended gets the expiry notice even when
// its service is overdue as well. A discarded or retired item skips only the life test; its
// service date still counts. A text that is no date fails its test, and with neither date valid
// the result is Advice.
IMTENoticeKind ChooseIMTENoticeKind(const IMTEItemRecord& item, const QDate& today, int preNotify)
{
    const QDate life = IMTEDate(item.LifeExpiryDate);
    if (life.isValid() && item.StatusID != kIMTEDiscarded && item.StatusID != kIMTERetired && life <= today)
        return IMTENoticeKind::Expiry;
    const QDate next = IMTEDate(item.NextService);
    if (next.isValid() && next < today)
        return IMTENoticeKind::Overdue;
    // With 30 days and today 1 June, a service due 30 June gives 31 May, which is before today: a
    // reminder. One due 1 July gives 1 June, which is not: advice.
    if (next.isValid() && next.addDays(-preNotify) < today)
        return IMTENoticeKind::Reminder;
    return IMTENoticeKind::Advice;
}

IMTEHolderNotice BuildIMTEHolderNotice(const IMTEItemRecord& item, const QString& holderName, IMTENoticeKind kind,
                                       const IMTESupplierRecord& p)
{
    IMTEHolderNotice notice;
    switch (kind) {
    case IMTENoticeKind::Expiry: notice.subject = QStringLiteral("|Zavora| IMTE Expiry Notification for "); break;
    case IMTENoticeKind::Overdue: notice.subject = QStringLiteral("|Zavora| IMTE Service Overdue Notification for "); break;
    case IMTENoticeKind::Reminder: notice.subject = QStringLiteral("|Zavora| IMTE Service Reminder for "); break;
    case IMTENoticeKind::Advice: notice.subject = QStringLiteral("|Zavora| IMTE Service Advice for "); break;
    }
    notice.subject += holderName;
    if (kind == IMTENoticeKind::Advice)
        notice.subject += QStringLiteral(" (INFORMATION ONLY)");

    const QString br = QStringLiteral("<BR>");
    QString body = mail::monospaceHead();
    switch (kind) {
    case IMTENoticeKind::Expiry:
        body += QStringLiteral("<font size=-1>The useful life of the following IMTE item has expired.<BR>") + kCrLf
                + QStringLiteral("Please remove the item from service, segregate it and tag it out of service.</font><BR>")
                + kCrLf;
        break;
    case IMTENoticeKind::Overdue:
        body += QStringLiteral("<font size=-1>The following IMTE item is overdue for service.</font><BR>") + kCrLf;
        break;
    case IMTENoticeKind::Reminder:
        body += QStringLiteral("<font size=-1>The following IMTE item will soon be due for service.</font><BR>") + kCrLf;
        break;
    case IMTENoticeKind::Advice:
        body += QStringLiteral("<font size=-1>The following IMTE item is not yet due for service.</font><BR>") + kCrLf
                + br + kCrLf;
        break;
    }
    // For a job without a number the value starts with the two blanks.
    const QString job = jobNumber(item) + QStringLiteral("  ") + item.ProjectName;
    const QString details = line("Serial No:", item.SerialNo) + br + line("Description:", item.Description) + br
                            + line("Model No:", item.ModelNo) + br + line("Current Status:", item.Status) + br
                            + line("Location:", item.Location) + br + line("Job/Project:", job);
    // The expiry notice ends with the item's details; the other three kinds go on to the service
    // due and the provider.
    if (kind == IMTENoticeKind::Expiry) {
        body += QStringLiteral("<font color='blue'>") + line("Item Type:", item.TypeName) + br
                + line("Identifier:", item.Identifier) + br + line("Life Expiry:", item.LifeExpiryDate)
                + QStringLiteral("</font>");
        body += QStringLiteral("<font color='red'><B>") + hard(QStringLiteral("   ITEM EXPIRED!!<BR>"))
                + QStringLiteral("</font></B>");
        body += hard(QStringLiteral("<B>ITEM DETAILS</B><BR>")) + details;
    } else {
        body += QStringLiteral("<font color='blue'>") + line("Item Type:", item.TypeName) + br
                + line("Identifier:", item.Identifier) + br + QStringLiteral("</font>");
        body += details + br + hard(QStringLiteral("<B><BR>SERVICE REQUIRED</B><BR>"))
                + line("Next Service Due:", item.NextService);
        body += kind == IMTENoticeKind::Overdue
                    ? QStringLiteral("<font color='red'><B>") + hard(QStringLiteral("   SERVICE OVERDUE!!<BR>"))
                          + QStringLiteral("</font></B>")
                    : br;
        // A label of one blank is padded like the others, so city, phone and email stand in the
        // value column under the line they belong to.
        body += line("Type of Service:", item.ServiceType) + br
                + hard(QStringLiteral("<B><BR>PREFERRED SERVICE PROVIDER</B><BR>")) + line("Provider Name:", p.SupplierName)
                + br + line("Address:", p.StreetAddress) + br
                + line(" ", p.City + QStringLiteral(", ") + p.State + QStringLiteral(", ") + p.Zip) + br
                + line("PO Box", p.POAddress) + br + line("Contact:", p.ContactName) + br + line(" ", p.ContactPhone) + br
                + line(" ", p.ContactEmail) + br;
        // The heading is left out together with an empty instruction.
        if (!p.Instruction.isEmpty())
            body += hard(QStringLiteral("<B>INSTRUCTION</B><BR>")) + hard(mail::htmlText(p.Instruction));
    }
    body += br + br + kCrLf + QStringLiteral("<I>Your prompt action would be appreciated.</I>") + mail::kMonospaceEnd;
    notice.body = body;
    return notice;
}

bool SendIMTEHolderNoticeMail(const IMTEHolderNotice& notice, const QString& address, bool view, QWidget* parent)
{
    // The message is built only when called for, from references to the arguments, so this must
    // not be kept beyond the function's return.
    const auto build = [&notice, &address] { return mail::programNotice(address, notice.subject, notice.body); };
    // The result is true once the window was asked for; it does not tell whether the user then
    // sent the mail.
    if (view) {
        mail::display(build(), parent);
        return true;
    }
    return mail::sendReporting(build, {.retryTitle = QStringLiteral("ZAV - Start the mail program"),
                                       .failureText = QStringLiteral("Sorry, ZAV could not notify the selected User/s by email."),
                                       .failureTitle = kTitle});
}

}  // namespace zav
