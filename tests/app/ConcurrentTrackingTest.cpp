// Several processes adding notes to the tracking logs of one request and one
// incident at once, each from a window that has not seen the others' notes:
// every note a writer was told is stored stands in the log once, none is
// lost, and the log only grows.
#include "support/RegisterFixture.h"
#include "WriterProcesses.h"

#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "improvements/ImprovementsRegister.h"
#include "incidents/IncidentSave.h"

#include <QHash>
#include <gtest/gtest.h>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Given to each writer as its second argument. The checks below use the notes actually reported,
// not this number, because a busy refusal may leave some out.
constexpr int kNoteWriters = 4;
constexpr int kNotesEach = 30;

// Stores one request and one incident, each with a single line in its log, for all the writers to
// add their notes to.
class ConcurrentTrackingTest : public zavtest::RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Olga Officer"), QStringLiteral("olga@example.com"), zav::kLevelOfficer);
        logIn(1, QStringLiteral("Olga Officer"), zav::kLevelOfficer);
        zav::SIRValues request;
        request.reference = QStringLiteral("IR-1");
        request.raisedOn = QDate(2026, 3, 15);
        request.raisedBy = QStringLiteral("Olga Officer");
        request.details = QStringLiteral("Guard missing");
        request.statusID = 1;
        request.statusName = QStringLiteral("Raised");
        request.riskLevel = QStringLiteral("Low");
        // The ending \r\n matters: the test splits the log at it and expects this line to remain
        // whole at the bottom.
        request.tracking = QStringLiteral("14/03/2026 Raised\r\n");
        zav::RowAsRead none;
        // The key must be 1, because the test reads the log back with "= 1".
        ASSERT_EQ(zav::SaveImprovementRequestRow(0, request, 1, none), 1);
        zav::AIHValues incident;
        incident.reference = QStringLiteral("IH-1");
        incident.occurredOn = incident.reportedOn = incident.recordedOn = QDate(2026, 3, 15);
        incident.reportedBy = incident.recordedBy = QStringLiteral("Olga Officer");
        incident.details = QStringLiteral("Slip");
        incident.statusID = 1;
        incident.riskLevel = QStringLiteral("Low");
        incident.tracking = QStringLiteral("14/03/2026 Raised\r\n");
        zav::AIHRowRead unread;
        ASSERT_EQ(zav::SaveAIHItem(0, incident, unread), 1);
    }
};

ZAV_INSTANTIATE_DB_TEST(ConcurrentTrackingTest);

// Collects the notes each writer reported as stored, then compares them with the lines of both
// logs.
TEST_P(ConcurrentTrackingTest, EveryWritersNoteStaysInTheLog)
{
    const std::vector<QStringList> lines =
        zavtest::RunWriters(zavtest::WriterDatabaseArgument(params()), kNoteWriters, [](int) {
            return QStringList{QStringLiteral("tracking"), QString::number(kNotesEach)};
        });
    // Only the start of the message, as it is looked for anywhere within the line.
    const QString busy = QStringLiteral("The database is busy with another user's work");
    QHash<QString, QStringList> told;  // register -> the notes its writers were told are stored
    for (size_t w = 0; w < lines.size(); ++w) {
        ASSERT_FALSE(lines[w].isEmpty()) << "writer " << w + 1;
        int requests = 0, incidents = 0;
        for (const QString& line : lines[w]) {
            if (line.startsWith(QLatin1String("note "))) {
                const QString what = line.section(QLatin1Char(' '), 1, 1);
                // Takes everything from the third word on, so a note keeps its own spaces: "note
                // request a b" gives "a b" under "request".
                told[what] << line.section(QLatin1Char(' '), 2);
                // The conditional yields the counter itself, so the increment reaches either
                // `requests` or `incidents`.
                ++(what == QLatin1String("request") ? requests : incidents);
            } else if (line.startsWith(QLatin1String("refused "))) {
                // Only a wait too long on a busy machine; never "changed
                // meanwhile", which a note never is.
                EXPECT_TRUE(line.contains(busy)) << line.toStdString();
            } else {
                // Compared with the counts so far, so the closing line has to come after all the
                // notes it sums up. A line of any unknown form fails here too.
                EXPECT_EQ(line, QStringLiteral("noted %1 %2").arg(requests).arg(incidents)) << "writer " << w + 1;
            }
        }
        // Refusals are allowed, so without these two checks a writer that stored nothing at all
        // would pass.
        EXPECT_GT(requests, 0) << "writer " << w + 1;
        EXPECT_GT(incidents, 0) << "writer " << w + 1;
    }
    // The same check for both logs; the last name of each entry is the word the writers print, and
    // so the key into `told`.
    for (const auto& [table, key, column, what] :
         {std::tuple{"tblZAV_ImprovementsRegister", "SIRID", "SIRTracking", "request"},
          std::tuple{"tblHSE_IncidentsHazardsRegister", "IHID", "IHTracking", "incident"}}) {
        SCOPED_TRACE(table);
        const QString log = value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1")
                                      .arg(QLatin1String(column), QLatin1String(table), QLatin1String(key)))
                                .toString();
        // The log ends with a line break, which would otherwise give an empty last piece and be
        // taken for the first line below.
        QStringList stored = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(stored.isEmpty());
        // New notes go above older text, so the line from SetUp must be at the bottom. takeLast
        // also removes it, leaving only the writers' notes to compare.
        EXPECT_EQ(stored.takeLast(), QStringLiteral("14/03/2026 Raised")) << "the first line stays last";
        QStringList expected = told.value(QLatin1String(what));
        // The order in which the processes got their turn is not known, so both lists are sorted.
        // Unlike sets, lists keep repeats, so a note stored twice still makes them differ.
        std::sort(stored.begin(), stored.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stored, expected) << "each note stored once, and only those";
    }
}

}  // namespace
