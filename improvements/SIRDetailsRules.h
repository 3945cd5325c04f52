#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The rules of the improvement-request details dialog that need no window:
// which inputs a status locks, the checks a status demands, the tracking
// lines, the help topics and the keys the issued-to box takes.
namespace zav {

// The pages of sstabImprovement.
inline constexpr int kSIRPageRequest = 0;
inline constexpr int kSIRPageClassification = 1;
inline constexpr int kSIRPageIssue = 2;
inline constexpr int kSIRPageResponse = 3;
inline constexpr int kSIRPageResults = 4;

// On/Off: the control's enabled state; Editable/Locked: the read-only state
// of a multi-line box; Unchanged: not touched.
enum class SIRLock { On, Off, Editable, Locked, Unchanged };

struct SIRControlLock
{
    QString control;  // the control's objectName
    SIRLock state;
};

// The inputs of LockSIRControlsByStatus for a status name; empty for a name
// that is none of the five (nothing changes). Administrators are never locked:
// that is the caller's test.
QList<SIRControlLock> SIRControlLocks(const QString& status);

// "Issued" or "Re-issued".
bool IsSIRIssueStatus(const QString& status);

// The first input that choosing "Issued", "Re-issued" or "Response Received"
// finds missing, as its message; "" when all are filled (blanks count as
// text).
QString SIRIssueRefusal(const QString& issuedTo, const QString& company, const QString& details,
                        const QString& reference);

// A tracking line the program writes: the short date, the text (which
// begins with a blank) and CR LF.
QString SIRTrackingLine(const QDate& day, const QString& text);
// The stamp a click into the tracking box puts in front: the short date and
// two blanks (the second one is selected for the note to replace).
QString SIRTrackingStamp(const QDate& day);

// Help topics: 670 for a new request on every page; otherwise by the page in
// front (670, 680, 690, 1530, 1540).
int SIRHelpContext(bool newRequest, int page);

// The characters the issued-to box takes: Ctrl+C (3), Backspace (8), Ctrl+V
// (22) and 32-126 but the apostrophe, and 127.
bool IssuedToAcceptsChar(int code);

// The respond-by date shown for a request: the stored one, else 14 days after
// the issue date, else 14 days after today when there is no issue date.
QDate SIRRespondByShown(const QDate& issued, const QDate& due, const QDate& today);

}  // namespace zav
