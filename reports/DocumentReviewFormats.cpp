/*
 * Chooses conditional format rules by report kind and applies them to a single column of the data
 * rows.
 */
#include "reports/DocumentReviewFormats.h"

#include "reports/RegisterFormats.h"

namespace zav::reports {

void FormatDocumentReviewReport(excel::Worksheet& sheet, int lastRow, const QString& kind)
{
    // A report without rows ends at row 5, and E6:E5 would reach into the row above the data.
    if (lastRow < 6)
        return;
    const auto column = [&](const char* letter) {
        // With lastRow 20, column("E") is E6:E20; the first arg() fills both "%1" places.
        return sheet.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(letter)).arg(6).arg(lastRow));
    };
    if (kind == QLatin1String("Overdue"))
        AddRules(column("E"), OverdueRules());
    else if (kind == QLatin1String("PriorityLevels"))
        AddRules(column("G"), {EqualRule(QStringLiteral("Critical"), kLevelLooks[0]),
                               EqualRule(QStringLiteral("High"), kLevelLooks[1]),
                               EqualRule(QStringLiteral("Medium"), kLevelLooks[2]),
                               EqualRule(QStringLiteral("Low"), kLevelLooks[4])});
}

}  // namespace zav::reports
