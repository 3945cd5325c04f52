/*
 * Holds the decision rules for accident, incident and hazard items: which inputs a status locks,
 * which page and help context belong to it, what the tracking log says, and when a status change
 * or a close is refused. The functions touch no control and keep no state between calls; they take
 * ids, texts and dates and return lock lists, texts or refusals for the caller to apply. Locks
 * refer to controls by name, so the strings here have to match the names used on the form.
 */
#include "incidents/HSEDetailsRules.h"

#include "platform/sys/Dates.h"

namespace zav {

namespace {

using ui::InputLock;

QList<ui::InputLockEntry> each(const QStringList& controls, InputLock state)
{
    QList<ui::InputLockEntry> out;
    for (const QString& control : controls)
        out << ui::InputLockEntry{control, state};
    return out;
}

// Kept apart from kClosedInputs because AIHClosedItemLocks() switches text boxes between Locked
// and Editable, but the other inputs between Off and On.
const QStringList kClosedTextBoxes{
    QStringLiteral("txtReference"),        QStringLiteral("txtReportedBy"),       QStringLiteral("txtRecordedBy"),
    QStringLiteral("txtDetails"),          QStringLiteral("txtCorrectiveAction"), QStringLiteral("txtPreventiveAction"),
    QStringLiteral("txtRootCause"),        QStringLiteral("txtCloseoutReport"),   QStringLiteral("txtTracking")};

const QStringList kClosedInputs{
    QStringLiteral("sscboStatus"),          QStringLiteral("sscboLocation"),        QStringLiteral("sscboADIList"),
    QStringLiteral("sscboJobList"),         QStringLiteral("sscboZAVSystem"),       QStringLiteral("sscboType"),
    QStringLiteral("sscboClassification1"), QStringLiteral("sscboClassification2"), QStringLiteral("sscboClassification3"),
    QStringLiteral("sscboZAVDocument"),     QStringLiteral("cboRiskLevel"),         QStringLiteral("sscboSeverity"),
    QStringLiteral("chkNotifiable"),        QStringLiteral("dtpNotifiedOn"),        QStringLiteral("dtpTargetClose"),
    QStringLiteral("dtpClosedOn")};

QString statusTitle(const QString& statusName)
{
    return QStringLiteral("ZAV - Accident/Incident/Hazard - ") + statusName;
}

}  // namespace

// Statuses other than 1, 5, 6 and closed give an empty list, so there is nothing to apply. Status
// 1 turns the entry fields on and leaves the narrative texts editable; 5 and 6 differ from it only
// in turning the entry fields off; closed also turns off status and risk level and locks the
// narratives and the tracking text.
QList<ui::InputLockEntry> AIHControlLocks(int statusID)
{
    if (statusID != 1 && statusID != 5 && statusID != 6 && statusID != kIHClosedStatusID)
        return {};
    const bool raised = statusID == 1;
    const bool closed = statusID == kIHClosedStatusID;
    const InputLock entry = raised ? InputLock::On : InputLock::Off;
    QList<ui::InputLockEntry> locks;
    locks << each({QStringLiteral("txtReference"), QStringLiteral("txtRecordedBy"), QStringLiteral("sscboZAVSystem"),
                   QStringLiteral("sscboADIList"), QStringLiteral("sscboLocation"), QStringLiteral("sscboJobList"),
                   QStringLiteral("sscboType"), QStringLiteral("sscboZAVDocument"), QStringLiteral("sscboClassification1"),
                   QStringLiteral("dtpOccurredOn"), QStringLiteral("dtpReportedOn"), QStringLiteral("dtpRecordedOn")},
                  entry);
    locks << each({QStringLiteral("sscboStatus"), QStringLiteral("cboRiskLevel")}, closed ? InputLock::Off : InputLock::On);
    locks << each({QStringLiteral("txtDetails"), QStringLiteral("txtCorrectiveAction"), QStringLiteral("txtPreventiveAction"),
                   QStringLiteral("txtRootCause"), QStringLiteral("txtCloseoutReport")},
                  closed ? InputLock::Locked : InputLock::Editable);
    // Outside the closed status this does not make the tracking text editable, unlike the
    // narratives above; AIHClosedItemLocks(false) does.
    locks << ui::InputLockEntry{QStringLiteral("txtTracking"), closed ? InputLock::Locked : InputLock::Unchanged};
    return locks;
}

QList<ui::InputLockEntry> AIHClosedItemLocks(bool lock)
{
    return each(kClosedTextBoxes, lock ? InputLock::Locked : InputLock::Editable) +
           each(kClosedInputs, lock ? InputLock::Off : InputLock::On);
}

// Statuses 3 and 4 share the actions page, 5 and 6 the results page. An unknown status gives -1,
// which must be checked before it is used as a page index.
int AIHPageOfStatus(int statusID)
{
    switch (statusID) {
    case 1: return kHSEPageInitialResponse;
    case 2: return kHSEPageAnalysis;
    case 3:
    case 4: return kHSEPageActions;
    case 5:
    case 6: return kHSEPageResults;
    case kIHClosedStatusID: return kHSEPageIdentification;
    default: return -1;
    }
}

// A new item gets its own topic whatever the page is. The default branch serves the actions and
// results pages, and also a page of -1.
int AIHHelpContext(bool newItem, int page)
{
    if (newItem)
        return 770;
    switch (page) {
    case kHSEPageIdentification: return 780;
    case kHSEPageInitialResponse: return 1460;
    case kHSEPageAnalysis: return 1470;
    default: return 1480;
    }
}

// Each text starts with a space because AIHTrackingLine() puts it directly behind the date. Status
// 1 yields an empty text here; the wording for a raised item is in AIHRaisedTracking().
QString AIHStatusTrackingText(int statusID, const QString& userName)
{
    switch (statusID) {
    case 2: return QStringLiteral(" Initial Response to Accident/Incident/Hazard.");
    case 3: return QStringLiteral(" Preparing for investigation.");
    case 4: return QStringLiteral(" Investigating Accident/Incident/Hazard.");
    case 5: return QStringLiteral(" Initiating Actions.");
    case 6: return QStringLiteral(" Providing Feedback.");
    case kIHClosedStatusID: return QStringLiteral(" Closed by ") + userName + QLatin1Char('.');
    default: return {};
    }
}

QString AIHTrackingLine(const QDate& day, const QString& text)
{
    return sys::toShortDate(sys::isoDate(day)) + text + QStringLiteral("\r\n");
}

// Unlike AIHTrackingLine() this adds no line break, so text appended after it has to bring its
// own.
QString AIHRaisedTracking(const QDate& day)
{
    return sys::toShortDate(sys::isoDate(day)) + QStringLiteral(" Accident/Incident/Hazard Raised.");
}

QString AIHTrackingStamp(const QDate& day)
{
    return sys::toShortDate(sys::isoDate(day)) + QStringLiteral("  ");
}

// An empty result means the status is allowed. Statuses 1 to 4 need the details, 5 needs both
// actions, 6 adds the root cause and closed adds the closeout report, so status 6 with both
// actions but no root cause is refused. Details are not checked again from 5 on, a text of blanks
// counts as filled, and unknown statuses pass.
AIHStatusRefusal CheckAIHStatus(int statusID, const QString& statusName, const AIHStatusTexts& t)
{
    AIHStatusRefusal r;
    r.title = statusTitle(statusName);
    switch (statusID) {
    case 1:
    case 2:
    case 3:
    case 4:
        if (!t.details.isEmpty())
            return {};
        r.refused = true;
        r.text = statusID == 1   ? QStringLiteral("You must complete the details of the item before it can be raised.")
                 : statusID == 2 ? QStringLiteral("You must complete the details of the item before you can respond.")
                 : statusID == 3 ? QStringLiteral("You must complete the details of the item before you can prepare an "
                                                  "investigation.")
                                 : QStringLiteral("You must complete the details of the item before you can investigate.");
        return r;
    case 5:
        if (!t.correctiveAction.isEmpty() && !t.preventiveAction.isEmpty())
            return {};
        r.refused = true;
        // Set from status 5 upwards; refusals for missing details leave it at its default.
        r.warning = true;
        r.text = QStringLiteral("You must enter corrective and preventive actions before you can initiate any actions.");
        return r;
    case 6:
        if (!t.correctiveAction.isEmpty() && !t.preventiveAction.isEmpty() && !t.rootCause.isEmpty())
            return {};
        r.refused = true;
        r.warning = true;
        r.text = QStringLiteral("You must determine actions and root cause before feedback can be provided to anyone.");
        return r;
    case kIHClosedStatusID:
        if (!t.correctiveAction.isEmpty() && !t.preventiveAction.isEmpty() && !t.rootCause.isEmpty() &&
            !t.closeoutReport.isEmpty())
            return {};
        r.refused = true;
        r.warning = true;
        r.text = QStringLiteral("You must determine actions, root cause and complete a close out report before the item "
                                "can be closed.");
        return r;
    default: return {};
    }
}

// Asks for the same four texts as the closed case of CheckAIHStatus(), but with a title and
// wording of its own and without setting warning.
AIHStatusRefusal CheckAIHCloseTexts(const AIHStatusTexts& t)
{
    if (!t.closeoutReport.isEmpty() && !t.rootCause.isEmpty() && !t.preventiveAction.isEmpty() &&
        !t.correctiveAction.isEmpty())
        return {};
    AIHStatusRefusal r;
    r.refused = true;
    r.title = QStringLiteral("ZAV - Close Item");
    r.text = QStringLiteral("You must complete the Corrective and Preventive Actions, Root Cause and a Closeout Report "
                            "before you can close this Item.");
    return r;
}

// Zero open actions allow the close, and 3 refuse it with the count in the message. A negative
// count also refuses but leaves the text empty, so the caller must be ready for a refusal without
// a message.
AIHStatusRefusal CheckAIHOpenActions(int openActions)
{
    if (openActions == 0)
        return {};
    AIHStatusRefusal r;
    r.refused = true;
    r.title = QStringLiteral("ZAV - Close Item");
    if (openActions > 0)
        r.text = QStringLiteral("You cannot close this item with %1 corrective actions still not complete.").arg(openActions);
    return r;
}

// Rejects tab (9), line feed (10) and carriage return (13), which keeps the text on one line;
// other codes, such as 32 for a space, pass.
bool AIHLineBoxTakesChar(int code)
{
    return code != 9 && code != 10 && code != 13;
}

// Goes from short date to ISO text to QDate, the reverse of the path the tracking functions take.
// Blanks around the answer are dropped first.
QDate AIHDateOfAnswer(const QString& answer)
{
    return sys::dateFromIso(sys::fromShortDate(answer.trimmed()));
}

}  // namespace zav
