#pragma once

#include <QString>

namespace zav {

struct RowAsRead;

// Where an item's tracking log is stored: its register's table and key, the
// log's column, and what a save says of an item no longer there.
struct TrackingColumn
{
    QString table;
    QString keyColumn;
    QString column;
    QString goneText;
};

// Writes the log text (tabs as blanks) into item `id`, against the row as
// read. An id below 1 or an item no longer stored is no failure: there is
// nothing to write to. Any other failure is shown under "ZAV - Update
// Tracking" and gives false.
bool SaveTrackingLog(const TrackingColumn& where, int id, const QString& text, RowAsRead& read);

}  // namespace zav
