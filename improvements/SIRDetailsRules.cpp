/*
 * Answers the questions of the improvement-request details dialog as plain functions of their
 * arguments, without touching a window or the database. The caller passes in the status name, the
 * texts or the dates and applies the answer itself. The locks come from one table with a column
 * for each group of statuses, and the remaining functions are independent of each other and keep
 * no state.
 */
#include "improvements/SIRDetailsRules.h"

#include "improvements/ImprovementsRegister.h"
#include "platform/sys/Dates.h"

namespace zav {

namespace {

// One control and its state in each of the three status groups.
struct LockRow
{
    const char* control;
    SIRLock raised;
    SIRLock issued;  // "Issued", "Re-issued" and "Response Received"
    SIRLock closed;
};

using L = SIRLock;

// The names must match the objectName of the dialog's controls. Multi-line boxes use Editable and
// Locked instead of On and Off. Issuing a request turns off its reference, audit, raiser, raised
// date, location, job and issue date; closing it turns off or locks every control listed.
const LockRow kLocks[] = {
    {"txtReference", L::On, L::Off, L::Off},
    {"sscboZAVSystem", L::On, L::On, L::Off},
    {"sscboADIList", L::On, L::Off, L::Off},
    {"txtRaisedBy", L::On, L::Off, L::Off},
    {"dtpRaisedOn", L::On, L::Off, L::Off},
    {"sscboStatus", L::On, L::On, L::Off},
    {"sscboLocation", L::On, L::Off, L::Off},
    {"sscboJobList", L::On, L::Off, L::Off},
    {"sscboScope", L::On, L::On, L::Off},
    {"sscboType", L::On, L::On, L::Off},
    {"cboRiskLevel", L::On, L::On, L::Off},
    {"sscboZAVDocument", L::On, L::On, L::Off},
    {"sscboClassification", L::On, L::On, L::Off},
    {"dtpIssuedOn", L::On, L::Off, L::Off},
    {"txtIssuedTo", L::On, L::On, L::Off},
    {"txtIssuedCompany", L::On, L::On, L::Off},
    {"txtPosition", L::On, L::On, L::Off},
    {"txtEmailContact", L::On, L::On, L::Off},
    {"dtpRespondBy", L::On, L::On, L::Off},
    {"txtDetails", L::Editable, L::Editable, L::Locked},
    {"txtCorrectiveAction", L::Editable, L::Editable, L::Locked},
    {"txtPreventiveAction", L::Editable, L::Editable, L::Locked},
    {"txtRootCause", L::Editable, L::Editable, L::Locked},
    {"txtCloseoutEvidence", L::Editable, L::Editable, L::Locked},
    {"txtTracking", L::Unchanged, L::Unchanged, L::Locked},
};

}  // namespace

QList<SIRControlLock> SIRControlLocks(const QString& status)
{
    int column = -1;
    // The comparison is exact, so "raised" in small letters matches no group and yields an empty
    // list.
    if (status == kSIRRaised)
        column = 0;
    else if (status == kSIRIssued || status == kSIRReissued || status == kSIRResponseReceived)
        column = 1;
    else if (status == kSIRClosed)
        column = 2;
    QList<SIRControlLock> locks;
    if (column < 0)
        return locks;
    for (const LockRow& row : kLocks) {
        const SIRLock state = column == 0 ? row.raised : column == 1 ? row.issued : row.closed;
        locks.append({QString::fromLatin1(row.control), state});
    }
    return locks;
}

bool IsSIRIssueStatus(const QString& status)
{
    return status == kSIRIssued || status == kSIRReissued;
}

QString SIRIssueRefusal(const QString& issuedTo, const QString& company, const QString& details,
                        const QString& reference)
{
    // The order decides which message appears: with both the company and the reference empty, the
    // company is named.
    if (issuedTo.isEmpty())
        return QStringLiteral("You must complete the Issued To name.");
    if (company.isEmpty())
        return QStringLiteral("You must complete the issued to Company name.");
    if (details.isEmpty())
        return QStringLiteral("You must complete the details of the item.");
    if (reference.isEmpty())
        return QStringLiteral("You must enter a Reference for the item.");
    return {};
}

QString SIRTrackingLine(const QDate& day, const QString& text)
{
    return sys::toShortDate(sys::isoDate(day)) + text + QStringLiteral("\r\n");
}

QString SIRTrackingStamp(const QDate& day)
{
    return sys::toShortDate(sys::isoDate(day)) + QStringLiteral("  ");
}

int SIRHelpContext(bool newRequest, int page)
{
    if (newRequest)
        return 670;
    switch (page) {
    case kSIRPageClassification: return 680;
    case kSIRPageIssue: return 690;
    case kSIRPageResponse: return 1530;
    case kSIRPageResults: return 1540;
    // Also serves kSIRPageRequest, which has no case of its own.
    default: return 670;
    }
}

bool IssuedToAcceptsChar(int code)
{
    // Code 39, the apostrophe, falls between the two ranges. Tab (9), Enter (13) and everything
    // above 127, accented letters included, are refused.
    return code == 3 || code == 8 || code == 22 || (code >= 32 && code <= 38) || (code >= 40 && code <= 127);
}

QDate SIRRespondByShown(const QDate& issued, const QDate& due, const QDate& today)
{
    // The issue date is tested first: without a valid one the result counts from today, whatever
    // due holds. With today 1 March that gives 15 March.
    if (!issued.isValid())
        return today.addDays(14);
    return due.isValid() ? due : issued.addDays(14);
}

}  // namespace zav
