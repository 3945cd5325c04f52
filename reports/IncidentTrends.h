#pragma once

#include "platform/excel/Workbook.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zav::db {
class SqlDialect;
}

// The safety and environmental trend workbook: per management system four
// blocks of incident counts (by type, risk level, severity and first
// classification), each group over all time, this year, open and last year.
namespace zav::reports {

struct TrendGroup
{
    int block = 0;        // 1 type, 2 risk level, 3 severity, 4 classification
    qint64 key = 0;       // the register column's value (fIHTypeID, RiskLevel, ...)
    bool keyIsNull = false;  // the incidents without a risk level or classification
    QString label;        // as the sheet shows it
    qint64 total = 0;     // all time, the block's own count
    qint64 yearToDate = 0;
    qint64 open = 0;
    qint64 previousYear = 0;
};

// The register column each block groups by, as CountHSEIncidents names it.
QString TrendBlockColumn(int block);

// Every group of the system's four blocks in sheet order, counted with one
// grouped statement; the period counts are those CountHSEIncidents gives
// for the group's key, the year taken from `today`. Every incident of a
// block is counted: the risk levels and classifications left Null form a
// group of their own, "Not Classified". Throws on a database failure.
QList<TrendGroup> CountIncidentTrends(int systemID, const QDate& today);
QString IncidentTrendsSql(int systemID, const QDate& today, const db::SqlDialect& dialect);

// Fills a trend sheet whose logo and title (A2) are written: the four blocks
// of the system from row 5, each closed by a TOTALS row, then "Printed on"
// and the year. A failed count is shown and leaves the blocks empty.
void WriteIncidentTrendSheet(excel::Worksheet& sheet, int systemID);
void WriteIncidentTrendSheet(excel::Worksheet& sheet, const QList<TrendGroup>& groups);

bool ReportIncidentTrends();

}  // namespace zav::reports
