/*
 * Holds the rules of the risk details dialog as functions of their arguments alone: page and help
 * topic, whether a status may be chosen, the state of each control, and the tracking and closing
 * date texts. No widget or database is touched; controls are named by strings, and applying the
 * returned states is left to the caller. RiskAdministratorLocks derives its list from
 * RiskControlLocks, and RiskTrackingLine its date from RiskTrackingStamp, so a change to either
 * base function carries over.
 */
#include "risk/RiskDetailsRules.h"

#include "platform/sys/Dates.h"

namespace zav {

// Statuses 4 and 5 share a page, as do 6 and 7. An unknown status gives -1, which must be tested
// for before the result is used as a page index.
int RiskPageOfStatus(int statusID)
{
    switch (statusID) {
    case 1: return kRiskPageIdentify;
    case 2: return kRiskPageAnalyse;
    case 3: return kRiskPageEvaluate;
    case 4:
    case 5: return kRiskPageTreat;
    case 6:
    case 7: return kRiskPageMonitor;
    default: return -1;
    }
}

// For a new item the page is ignored. The Identify page has no case of its own and gets 540 from
// the default.
int RiskHelpContext(bool newItem, int page)
{
    if (newItem)
        return 540;
    switch (page) {
    case kRiskPageAnalyse: return 550;
    case kRiskPageEvaluate: return 1500;
    case kRiskPageTreat: return 1510;
    case kRiskPageMonitor: return 1520;
    default: return 540;
    }
}

RiskStatusChoice CheckRiskStatusChoice(int chosen, bool detailsEmpty, bool causeEmpty)
{
    const QString details = QStringLiteral("You must complete the details of the Risk/Opportunity.");
    if (chosen <= 2) {
        if (detailsEmpty)
            return {2, details, false};
        return {chosen, QString(), true};
    }
    // Details are tested before the cause. Choosing 5 with both empty gives status 2 and the
    // details message; with only the cause empty it gives 3 and the cause message.
    if (detailsEmpty)
        return {2, details, true};
    if (causeEmpty)
        return {3, QStringLiteral("You must enter a Cause for the Risk/Opportunity."), true};
    return {chosen, QString(), true};
}

QList<RiskControlLock> RiskControlLocks(int statusID, bool emailContactFilled)
{
    // Besides answering an unknown status with no locks, this keeps the column computed below
    // within 0 to 5.
    if (statusID < 1 || statusID > 7)
        return {};
    using L = RiskLock;
    // Columns: statuses 1, 2, 3, 4-5, 6, 7.
    struct Row
    {
        const char* control;
        // A row written with fewer than six states would still compile, the rest being filled with
        // the enum's zero value, so give each new control all six.
        L state[6];
    };
    static const Row rows[] = {
        {"txtReference", {L::Writable, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked}},
        {"txtRaisedBy", {L::Writable, L::Locked, L::Locked, L::Locked, L::Locked, L::Locked}},
        {"dtpRaisedOn", {L::On, L::On, L::Off, L::Off, L::Off, L::Off}},
        {"txtDetails", {L::Writable, L::Writable, L::Writable, L::Locked, L::Locked, L::Locked}},
        {"sscboType", {L::On, L::On, L::On, L::Off, L::Off, L::Off}},
        {"chkConfidential", {L::On, L::On, L::On, L::On, L::On, L::On}},
        {"sscboLikelihood", {L::On, L::On, L::On, L::On, L::On, L::Off}},
        {"sscboClassification", {L::On, L::On, L::On, L::Off, L::Off, L::Off}},
        {"txtCause", {L::Writable, L::Writable, L::Writable, L::Locked, L::Locked, L::Locked}},
        {"sscboStatus", {L::On, L::On, L::On, L::On, L::On, L::Off}},
        {"txtControlStrategy", {L::Disabled, L::Disabled, L::Editable, L::ReadOnly, L::ReadOnly, L::ReadOnly}},
        {"sscboControl", {L::Off, L::Off, L::On, L::Off, L::Off, L::Off}},
        {"sscboControlImpact", {L::Off, L::Off, L::On, L::Off, L::Off, L::Off}},
        {"sscboTreatment", {L::Off, L::Off, L::Off, L::On, L::Off, L::Off}},
        {"txtAssignedTo", {L::Disabled, L::Disabled, L::Disabled, L::Editable, L::Editable, L::ReadOnly}},
        {"txtPosition", {L::Disabled, L::Disabled, L::Disabled, L::Editable, L::Editable, L::ReadOnly}},
        {"txtEmailContact", {L::Disabled, L::Disabled, L::Disabled, L::Editable, L::Editable, L::ReadOnly}},
        {"cboResidualRisk", {L::On, L::On, L::On, L::On, L::On, L::Off}},
        {"sscboLocation", {L::On, L::On, L::Off, L::Off, L::Off, L::Off}},
        {"sscboDepartment", {L::On, L::On, L::Off, L::Off, L::Off, L::Off}},
        {"sscboJobList", {L::On, L::On, L::Off, L::Off, L::Off, L::Off}},
        {"imgFindJob", {L::On, L::On, L::Off, L::Off, L::Off, L::Off}},
        {"dtpNextReview", {L::Off, L::Off, L::Off, L::On, L::On, L::Off}},
        {"dtpClosedOn", {L::Hidden, L::Hidden, L::Hidden, L::Hidden, L::Hidden, L::Shown}},
        {"txtTracking", {L::Writable, L::Writable, L::Writable, L::Writable, L::Writable, L::Locked}},
        {"cmdSend", {L::Off, L::Off, L::Off, L::Off, L::On, L::Off}},
    };
    // Folds seven statuses into six columns: 1 to 3 give 0 to 2, 4 and 5 both give 3, 6 gives 4
    // and 7 gives 5.
    const int column = statusID <= 3 ? statusID - 1 : statusID <= 5 ? 3 : statusID - 2;
    QList<RiskControlLock> locks;
    for (const Row& row : rows) {
        L state = row.state[column];
        // For statuses 4 and 5 the table's Off is replaced: sending opens once an email contact is
        // filled in. At status 6 the table's On holds whether it is filled or not.
        if (QLatin1String(row.control) == QLatin1String("cmdSend") && column == 3)
            state = emailContactFilled ? L::On : L::Off;
        locks << RiskControlLock{QString::fromLatin1(row.control), state};
    }
    return locks;
}

// Status 1 is passed just to obtain the control names and the kind of each; its states are then
// opened up. The true has no effect there, as the contact matters for statuses 4 and 5 alone. The
// real statusID decides only the two date pickers.
QList<RiskControlLock> RiskAdministratorLocks(int statusID)
{
    QList<RiskControlLock> locks;
    for (const RiskControlLock& lock : RiskControlLocks(1, true)) {
        RiskLock state = RiskLock::On;
        // Text boxes come in two families, Writable/Locked and Editable/ReadOnly/Disabled, and
        // each is raised to the open state of its own family. The remaining states become On:
        // sscboControl, Off at status 1, is opened.
        switch (lock.state) {
        case RiskLock::Writable:
        case RiskLock::Locked: state = RiskLock::Writable; break;
        case RiskLock::Editable:
        case RiskLock::ReadOnly:
        case RiskLock::Disabled: state = RiskLock::Editable; break;
        default: break;
        }
        if (lock.control == QLatin1String("dtpClosedOn")) {
            if (statusID != kRiskStatusClosed)
                continue;  // keeps its visibility
            state = RiskLock::Shown;
        } else if (lock.control == QLatin1String("dtpNextReview")) {
            // The one place where this function turns a control Off.
            state = statusID == kRiskStatusClosed ? RiskLock::Off : RiskLock::On;
        }
        locks << RiskControlLock{lock.control, state};
    }
    return locks;
}

QString RiskTrackingLine(const QDate& day, const QString& text)
{
    // Chops the two blanks that end the stamp, so the text follows the date directly and must
    // bring its own separator. If the stamp's ending changes, the 2 must change with it.
    return RiskTrackingStamp(day).chopped(2) + text + QStringLiteral("\r\n");
}

QString RiskTrackingStamp(const QDate& day)
{
    return sys::toShortDate(sys::isoDate(day)) + QStringLiteral("  ");
}

QDate RiskClosingDate(const QString& typed)
{
    // Reverses the conversion in RiskTrackingStamp: short date to ISO text to QDate, with blanks
    // around the typed text dropped first.
    return sys::dateFromIso(sys::fromShortDate(typed.trimmed()));
}

}  // namespace zav
