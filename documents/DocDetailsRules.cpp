/*
 * Holds the decisions behind the document details form as free functions: how it looks in each
 * mode, which work statuses it offers, whether it may be saved and what is written to the history.
 * They work from their arguments and keep no state between calls. The note functions return the
 * text that DocHistoryText places after the date.
 */
#include "documents/DocDetailsRules.h"

#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "documents/DocumentFormat.h"
#include "platform/sys/Dates.h"

namespace zav {

DocDetailsLook DocDetailsLookOf(short mode)
{
    DocDetailsLook l;
    l.saveCaption = QStringLiteral("&Next");
    l.closeCaption = QStringLiteral("&Cancel");
    switch (mode) {
    case 0: l.caption = QStringLiteral("ZAV - New Document"); break;
    case 1: l.caption = QStringLiteral("ZAV - Copy Document"); break;
    case 2:
        l.caption = QStringLiteral("ZAV - New Variant");
        l.saveEnabled = true;
        break;
    case 3:
        l.caption = QStringLiteral("ZAV - New Version");
        l.changeControl = true;
        l.firstTab = 1;
        l.saveEnabled = true;
        break;
    // Any mode outside 0 to 3 is treated as editing an existing document.
    default:
        l.caption = QStringLiteral("ZAV - Edit Document");
        l.changeControl = true;
        l.options = false;
        l.saveCaption = QStringLiteral("&Save");
        l.closeCaption = QStringLiteral("&Close");
        break;
    }
    return l;
}

int DocDetailsHelpContext(short mode)
{
    switch (mode) {
    case 0: return 1040;
    case 1: return 1070;
    case 2: return 1050;
    case 3: return 1060;
    default: return 1110;
    }
}

QStringList WorkStatusChoices(const QString& statusName, int accessLevel)
{
    // 6 stands before 5 on purpose of the list order, which the shortened lists below keep too.
    // Those lists stop anyone but an administrator from moving a document back: from APPROVED, 0
    // to 3 are no longer offered. Any other status gets the full list.
    QList<int> ids{0, 1, 2, 3, 4, 6, 5, 7};
    if (accessLevel != kLevelAdministrator) {
        if (statusName == QLatin1String("APPROVED"))
            ids = {4, 6, 5, 7};
        else if (statusName == QLatin1String("CERT FINAL"))
            ids = {6, 5, 7};
        else if (statusName == QLatin1String("SUPERSEDED"))
            ids = {5, 7};
        else if (statusName == QLatin1String("OBSOLETE"))
            ids = {7};
    }
    QStringList rows;
    for (int id : ids)
        rows << QString::number(id) + QLatin1Char('\t') + GetWorkStatusName(id);
    return rows;
}

bool IsApprovalStatus(const QString& status)
{
    return status == QLatin1String("APPROVED") || status == QLatin1String("CERT FINAL");
}

bool DocSaveRuleHolds(const DocSaveRuleInputs& in)
{
    // Text made only of spaces counts as empty.
    for (const QString* text : {&in.title, &in.variantLevel, &in.author, &in.owner, &in.version})
        if (text->trimmed().isEmpty())
            return false;
    if (IsApprovalStatus(in.workStatus.trimmed()) && in.approver.trimmed().isEmpty())
        return false;
    // An empty path blocks the save only when a link was chosen.
    return !(in.linkChosen && in.linkPath.trimmed().isEmpty());
}

QString NextReviewText(const QDate& from, int months)
{
    // QDate shortens the day to fit the month, so 31 January plus one month is the last day of
    // February.
    return from.isValid() ? from.addMonths(months).toString(sys::shortDateFormat()) : QString();
}

QString DocHistoryText(const QDate& today, const QString& note, const QString& log)
{
    // Nothing is put between date and note, which is why the notes below begin with a space.
    const QString line = today.toString(sys::shortDateFormat()) + note;
    // The newest entry goes on top, and the older log passes through ReplaceTabs again with it.
    return ReplaceTabs(log.isEmpty() ? line : line + QStringLiteral("\r\n") + log, QStringLiteral(" "));
}

QString NewDocumentNote(const QString& user)
{
    return QStringLiteral(" New Document created by ") + user + QLatin1Char('.');
}

QString NewVariantNote(int level, const QString& user)
{
    return QStringLiteral(" New Variant %1 created by ").arg(level) + user + QLatin1Char('.');
}

QString NewVersionNote(const QString& level, const QString& user)
{
    return QStringLiteral(" New Version ") + level + QStringLiteral(" created by ") + user + QLatin1Char('.');
}

QString ReapprovalNote(const QDate& approvedOn, const QString& user)
{
    return QStringLiteral(" Document re-approved on ") + approvedOn.toString(sys::shortDateFormat())
        + QStringLiteral(" by ") + user + QLatin1Char('.');
}

bool DocKeyAccepted(int code)
{
    // Between 32 and 127 only 39 is refused; below 32 only 3, 8 and 22 pass.
    return code == 3 || code == 8 || code == 22 || (code >= 32 && code <= 38) || (code >= 40 && code <= 127);
}

}  // namespace zav
