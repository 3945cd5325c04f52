#pragma once

#include <QDateTime>

namespace zavtest {

// The moment every test starts at (see TestMain): a Wednesday, 10:30 local
// time. A test that needs another day sets the clock itself.
inline const QDateTime kTestNow(QDate(2026, 12, 16), QTime(10, 30));

// A due date seen on a day around the year's end, and whether it is due
// soon: due before the third day on from that day (overdue ones included).
struct DueSoonCase
{
    QDate today;
    const char* due;
    bool soon;
};
inline const DueSoonCase kDueSoonCases[] = {
    {QDate(2026, 12, 30), "2027-01-01", true},  {QDate(2026, 12, 30), "2027-01-02", false},
    {QDate(2026, 12, 31), "2026-12-31", true},  {QDate(2026, 12, 31), "2027-01-02", true},
    {QDate(2026, 12, 31), "2027-01-03", false}, {QDate(2027, 1, 1), "2026-12-31", true},
    {QDate(2027, 1, 1), "2027-01-03", true},    {QDate(2027, 1, 1), "2027-01-04", false},
    {QDate(2028, 2, 28), "2028-03-01", true},   {QDate(2028, 2, 28), "2028-03-02", false},
};

}  // namespace zavtest
