#pragma once

#include "mail/NoticeMarks.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The e-mails of the improvement request batch: one notice per person a
// request is issued to, listing his issued requests of the dashboard's
// request grid (SendImprovementEmail).
namespace zav {

namespace ui {
class GridModel;
}

// One run over the request grid: its rows as loaded and this run's marks
// (the grid's EmailSent column).
class SIRNoticeRun
{
public:
    explicit SIRNoticeRun(ui::GridModel& grid);

    int rowCount() const { return marks_.rowCount(); }
    QString cell(int row, const QString& column) const;

    bool marked(int row) const { return marks_.marked(row); }
    void mark(int row, bool on) { marks_.mark(row, on); }
    void clearMarks() { marks_.clearAll(); }

    // The rows issued or re-issued (any case) to that name and address
    // (compared exactly), in grid order, marked or not.
    const QList<int>& issuedRowsOf(const QString& name, const QString& address) const;

private:
    ui::GridModel& grid_;
    NoticeMarks marks_;
    QHash<QPair<QString, QString>, QList<int>> issued_;
};

// The notice to one person: every unmarked request of the grid issued to
// his name and address, in grid order; the rows listed are marked. 1 when
// the message was shown (view answer 6) or sent (7), -1 when not; the rows
// of a message that did not go are left unmarked.
int SendImprovementEmail(SIRNoticeRun& run, const QString& name, const QString& address, int viewAnswer);

// True when a row of the grid would start a notice: a request issued or
// re-issued to somebody with an address.
bool SIRNoticesPending(const ui::GridModel& grid);

// The rows with an address whose request is not issued yet (still Raised):
// their notice waits for the Issue, not for the batch.
int SIRNoticesAwaitingIssue(const ui::GridModel& grid);

// The batch after its question: a notice to every person with an issued
// request and an address, the alerts of each notice's first request, every
// mark cleared. It stops at the first notice that does not go. The
// SIRID of the grid's last row (0 for none), which the reload keeps; the
// number of notices that went in `went` when given.
int SendImprovementBatch(ui::GridModel& grid, int viewAnswer, int* went = nullptr);

}  // namespace zav
