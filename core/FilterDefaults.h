#pragma once

#include <QString>
#include <QVariant>

// What one filter dialog sets for all registers: the office location and the
// job number every register's filter record starts from. Each register adds
// its records here; core itself knows none of them.
namespace zav {

// Adds a record's location id and job number to those SetAllFiltersDefault
// writes. The fields must outlive the program's use of them (the records are
// application-wide globals).
void RegisterFilterDefaults(int& locationID, QString& projectNo);

// For any record with the fields LocationID and ProjectNo; returns true so
// that a register can register its global where it defines it.
template <typename Filter>
bool RegisterFilterDefaults(Filter& record)
{
    RegisterFilterDefaults(record.LocationID, record.ProjectNo);
    return true;
}

// Key "LOCATION": the value, a location id, into LocationID of every
// registered record; a value that is not a whole number fitting 32 bits
// changes nothing. Key "PROJECTNO": the value as text into their ProjectNo.
// Any other key (compared exactly) changes nothing.
void SetAllFiltersDefault(const QString& key, const QVariant& value);

// What Run of a filter dialog remembers for every register: the location
// list's text (trimmed) and the job number (trimmed) as the preferences
// "Location" and "ProjectNo", and the location id and that job number in
// every registered record.
void RememberFilterPlace(const QString& location, int locationID, const QString& projectNo);

}  // namespace zav
