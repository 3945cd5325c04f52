#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// The sibling product's job list as the job search reads it.
namespace zav {

namespace db {
class SqlDialect;
}
namespace ui {
class DataGrid;
}

// The job search's input, filter and result; one for the whole run.
struct JobSearchRecord
{
    QString JobNoLike;  // texts the jobs must contain; "" = any
    QString JobNameLike;
    QString ClientNameLike;
    QDateTime StartedFrom;  // DateStarted bounds, both included
    QDateTime StartedTo;
    bool IncludeClosed = false;
    int SelectedJobID = 0;  // the positioned job, 0 = none
    QString SelectedJobNumber;
};

extern JobSearchRecord gJobSearch;
// The ORDER BY of the job list: a column of it, optionally " DESC"; "" none.
extern QString gJobsSortOrder;

// The columns of the job list, as the grid names them.
const QStringList& VaultJobColumns();

// The job query: jobs started in the range whose texts contain the filter
// texts (literally, any case, bound: their values go into params), open ones
// only unless closed ones are asked for, in the sort order (ignored unless it
// names a job column). Throws DbError (3001) for a text that cannot be
// looked for.
QString VaultJobsSql(const JobSearchRecord& search, const QString& sortOrder, const db::SqlDialect& dialect,
                     QVariantList& params);

// The sort order after a click on a column's header: ascending on a new
// column or after descending, else descending.
QString NextJobsSortOrder(const QString& current, const QString& column);

// Fills the grid (JobID, JobNumber, JobName, ClientName, DateStarted) with the
// jobs of the search, makes the selected job (else the first) current and
// the only selected row and scrolls to it. Returns its JobID, 0 when the
// list is empty. On failure it keeps the rows read and puts into `failure`
// what failed, in words ("" on success); it shows nothing itself.
int GetNRVJobsList(ui::DataGrid& grid, const JobSearchRecord& search, const QString& sortOrder,
                   QString* failure = nullptr);

}  // namespace zav
