#pragma once

#include "mail/NoticeMarks.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The e-mails of the action batches: one request per assignee listing his
// open actions of the grid (SendActionsEmail), and information-only copies
// of the requested actions to the users whose priority alert threshold asks
// for them (SendActionAlerts). They work on the rows the dashboard's
// corrective or review action grid holds.
namespace zav {

namespace ui {
class GridModel;
}

// One run over an action grid: its rows as loaded, this run's marks (the
// grid's EmailSent column) and the parent items looked up so far.
class ActionNoticeRun
{
public:
    // review: the leadership panel's review actions, else the corrective
    // action register.
    ActionNoticeRun(ui::GridModel& grid, bool review);

    bool review() const { return review_; }
    int rowCount() const { return marks_.rowCount(); }
    QString cell(int row, const QString& column) const;

    // Assignee name and address of a row, exact.
    QString byWho(int row) const;
    QString byWhoEmail(int row) const;
    bool closed(int row) const;

    bool marked(int row) const { return marks_.marked(row); }
    void mark(int row, bool on) { marks_.mark(row, on); }
    void clearMarks() { marks_.clearAll(); }
    // The marked rows, in grid order.
    QList<int> markedRows() const;

    // The open rows of one assignee (name and address compared exactly), in
    // grid order, marked or not.
    const QList<int>& openRowsOf(const QString& name, const QString& address) const;

    // One column of an action's parent item (improvement request, incident,
    // risk) as its register gives it; each asked once per run.
    QString parentDetail(int moduleNo, int id, const QString& column);

private:
    ui::GridModel& grid_;
    bool review_;
    int byWho_, byWhoEmail_, closed_;
    NoticeMarks marks_;
    QHash<QPair<QString, QString>, QList<int>> open_;
    QHash<QString, QString> parents_;
};

// The request to one assignee: every open, unmarked row of his name and
// address, grouped under the item each arose from (corrective layout) or in
// one meeting table (review layout); the rows listed are marked. 1 when the
// message was shown (view answer 6) or sent (7), -1 when not; the rows of a
// message that did not go are left unmarked.
int SendActionsEmail(ActionNoticeRun& run, const QString& name, const QString& address, int viewAnswer);

// The information copies of the rows marked in this run, one per user whose
// threshold one of them reaches while it is assigned to somebody else. The
// number of copies that went.
int SendActionAlerts(ActionNoticeRun& run, int viewAnswer);

// True when a row of the grid would start a request: an open action
// assigned to somebody with an address.
bool ActionNoticesPending(const ui::GridModel& grid);

// The batch of one grid after its question: a request to every assignee
// with an open row, the alerts of each message's first row, the copies,
// and every mark cleared. It stops at the first request that does not go.
// The number of requests that went; that of the copies in `copiesWent`
// when given.
int SendActionBatch(ui::GridModel& grid, bool review, int viewAnswer, int* copiesWent = nullptr);

}  // namespace zav
