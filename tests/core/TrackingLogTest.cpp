#include "core/TrackingLog.h"

#include <gtest/gtest.h>

namespace {

// What a save adds to a tracking log: the lines the window shows that the
// log as read does not hold; a line taken out of the box stays stored.
TEST(AddedLogLines, AreTheLinesShownThatTheLogAsReadDoesNotHold)
{
    const struct
    {
        const char* asRead;
        const char* shown;
        const char* added;
    } cases[] = {
        {"", "", ""},
        {"", "28/12/2026 First\n", "28/12/2026 First\r\n"},
        {"10/01/2026 Noted\r\n", "28/12/2026 Rang Bob\n10/01/2026 Noted", "28/12/2026 Rang Bob\r\n"},
        {"10/01/2026 Noted\r\n", "10/01/2026 Noted\r\n", ""},
        // Taken out of the box: nothing added, nothing taken out.
        {"B\r\nA\r\n", "A\r\n", ""},
        // An old line changed is a new line; the old one stays.
        {"B\r\nA\r\n", "B!\r\nA\r\n", "B!\r\n"},
        // The same note typed again is a note of its own.
        {"28/12/2026 Called\r\n", "28/12/2026 Called\r\n28/12/2026 Called\r\n", "28/12/2026 Called\r\n"},
        // Lines typed between old ones, in the order shown; blank lines add nothing.
        {"C\r\nA\r\n", "N1\r\nC\r\n\r\n   \r\nN2\r\nA", "N1\r\nN2\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zav::AddedLogLines(QString::fromUtf8(c.asRead), QString::fromUtf8(c.shown)),
                  QString::fromUtf8(c.added))
            << c.asRead << " | " << c.shown;
}

}  // namespace
