#pragma once

#include <QDateTime>

namespace zavtest {

// The moment every test starts at (see TestMain): a Wednesday, 10:30 local
// time. A test that needs another day sets the clock itself.
inline const QDateTime kTestNow(QDate(2026, 12, 16), QTime(10, 30));

}  // namespace zavtest
