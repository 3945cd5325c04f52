// The incident writers on both engines: the row's columns as the dialog
// hands them over, the kept and emptied dates, generated identifiers and
// the tracking notes alone.
#include "IncidentsFixture.h"

#include "core/Globals.h"
#include "incidents/IncidentSave.h"
#include "incidents/IncidentsRegister.h"
#include "platform/ui/DetailsInputs.h"

#include <gtest/gtest.h>

using namespace zav;
using namespace incidentstest;

namespace {

// Runs the two writers against the real table, once for each engine the suite is instantiated
// with. saveRow and trackRow read the row and write at once, so the read is fresh; the tests about
// another user's change keep their own AIHRowRead and alter the row behind it.
class IncidentSaveTest : public IncidentsTest
{
protected:
    // The writers as an Administrator runs them: every field open.
    void SetUp() override
    {
        IncidentsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addUser(1, QStringLiteral("Ann Admin"), QString(), kLevelAdministrator);
        logIn(1, QStringLiteral("Ann Admin"), kLevelAdministrator);
    }

    // Base values for a save. No reference is given, so a new row gets a generated one unless the
    // test sets its own, and an existing row would have its reference emptied.
    static AIHValues values()
    {
        AIHValues v;
        v.occurredOn = QDate(2026, 3, 2);
        v.reportedOn = QDate(2026, 3, 3);
        v.reportedBy = QStringLiteral("Rita\tReporter ");
        v.recordedOn = QDate(2026, 3, 4);
        v.recordedBy = QStringLiteral("Olga Officer");
        v.details = QStringLiteral("Spill");
        v.systemID = 2;
        v.typeID = 2;
        v.severityID = 3;
        v.locationID = -1;
        v.departmentID = 4;
        v.projectID = 6;
        v.riskLevel = QStringLiteral("Moderate");
        v.statusID = 1;
        // kNoDate means no date was given. On a new row the target then stays Null; on an existing
        // row the stored target is kept.
        v.targetClose = ui::kNoDate;
        v.notifiedOn = ui::kNoDate;
        v.closedOn = ui::kNoDate;
        return v;
    }
    QDate dateOf(int id, const char* column) { return field(id, QLatin1String(column)).toDate(); }
    // The writers as the dialog calls them, with the row read just before.
    static int saveRow(int id, const AIHValues& v)
    {
        AIHRowRead read{ReadAIHRow(id), false};
        return SaveAIHItem(id, v, read);
    }
    static bool trackRow(int id, const QString& tracking)
    {
        AIHRowRead read{ReadAIHRow(id), false};
        return UpdateAIHTracking(id, tracking, read);
    }
};

TEST_P(IncidentSaveTest, ANewRowHoldsWhatTheDialogShows)
{
    AIHValues v = values();
    v.reference = QStringLiteral("  EXT-1 ");
    v.adiID = 9;
    v.classification1ID = 1;
    v.qaDocID = 11;
    v.tracking = QStringLiteral("note\tone");
    v.details = QStringLiteral("   ");
    ASSERT_EQ(saveRow(0, v), 1);
    EXPECT_EQ(field(1, QStringLiteral("IHReference")).toString(), QStringLiteral("EXT-1"));
    EXPECT_EQ(field(1, QStringLiteral("ReportedBy")).toString(), QStringLiteral("Rita Reporter"));
    EXPECT_EQ(field(1, QStringLiteral("Details")).toString(), QString());
    EXPECT_EQ(field(1, QStringLiteral("IHTracking")).toString(), QStringLiteral("note one"));
    // The audit is linked by its id alone; the text column stays empty even though audit 9 has the
    // reference ADI-009.
    EXPECT_EQ(field(1, QStringLiteral("ADIReference")).toString(), QString());
    EXPECT_EQ(field(1, QStringLiteral("fADIID")).toInt(), 9);
    EXPECT_EQ(field(1, QStringLiteral("fLocationID")).toInt(), -1);
    EXPECT_EQ(field(1, QStringLiteral("RiskLevel")).toInt(), 2);
    EXPECT_EQ(field(1, QStringLiteral("fQADocID")).toInt(), 11);
    EXPECT_EQ(field(1, QStringLiteral("fClassification1ID")).toInt(), 1);
    EXPECT_EQ(dateOf(1, "DateOccurred"), QDate(2026, 3, 2));
    EXPECT_EQ(dateOf(1, "DateRecorded"), QDate(2026, 3, 4));
    EXPECT_FALSE(field(1, QStringLiteral("TargetCloseOut")).isValid()) << "no target given";

    // With this switch on the same document id 11 is stored as -11, so the sign tells which source
    // the id belongs to.
    gUseNRVDocInfo = true;
    v.reference = QStringLiteral("EXT-2");
    v.riskLevel = QStringLiteral("Unheard of");
    ASSERT_EQ(saveRow(0, v), 2);
    EXPECT_EQ(field(2, QStringLiteral("fQADocID")).toInt(), -11) << "a vault document is stored negated";
    EXPECT_EQ(field(2, QStringLiteral("RiskLevel")).toInt(), 1);
}

TEST_P(IncidentSaveTest, DatesWithoutAValueKeepOrEmptyTheStoredOnes)
{
    addIncident({.id = 3, .reference = QStringLiteral("IH-3"), .target = QStringLiteral("2026-04-01"),
                 .closed = QStringLiteral("2026-04-02"), .notified = QStringLiteral("2026-04-03"), .notifiable = 1});
    // The cases run in order on the one row, and each starts from what the last one stored. The
    // third expects the target of 1 May from the second case, while the given dates of 2 and 3
    // June are dropped: the notified date needs the notifiable flag and the closed date needs
    // status 7, Closed. The target depends on neither.
    struct Case
    {
        const char* what;
        bool notifiable;
        int status;
        QDate target;
        QDate notified;
        QDate closed;
        QDate wantTarget, wantNotified, wantClosed;
    } cases[] = {
        {"no dates given keep them", true, 7, ui::kNoDate, ui::kNoDate, ui::kNoDate, QDate(2026, 4, 1), QDate(2026, 4, 3),
         QDate(2026, 4, 2)},
        {"given dates are stored", true, 7, QDate(2026, 5, 1), QDate(2026, 5, 2), QDate(2026, 5, 3), QDate(2026, 5, 1),
         QDate(2026, 5, 2), QDate(2026, 5, 3)},
        {"not notifiable and not closed empty them", false, 6, ui::kNoDate, QDate(2026, 6, 2), QDate(2026, 6, 3),
         QDate(2026, 5, 1), QDate(), QDate()},
    };
    for (const Case& c : cases) {
        AIHValues v = values();
        v.reference = QStringLiteral("IH-3");
        v.notifiable = c.notifiable;
        v.statusID = c.status;
        v.targetClose = c.target;
        v.notifiedOn = c.notified;
        v.closedOn = c.closed;
        ASSERT_EQ(saveRow(3, v), 3) << c.what;
        EXPECT_EQ(dateOf(3, "TargetCloseOut"), c.wantTarget) << c.what;
        EXPECT_EQ(dateOf(3, "DateNotified"), c.wantNotified) << c.what;
        EXPECT_EQ(dateOf(3, "DateClosed"), c.wantClosed) << c.what;
        EXPECT_EQ(field(3, QStringLiteral("IsNotifiable")).toInt(), c.notifiable ? 1 : 0) << c.what;
    }
}

TEST_P(IncidentSaveTest, AnEmptyIdentifierOfANewRowTakesTheNextOfItsYear)
{
    setPrefix(QStringLiteral("IH-%YY%-"));
    addIncident({.id = 1, .reference = QStringLiteral("IH-25-9999"), .occurred = QStringLiteral("2025-01-01")});
    addIncident({.id = 2, .reference = QStringLiteral("IH-26-0004")});
    AIHValues v = values();
    // The reported and recorded dates stay in March 2026; only the date of occurrence lies in
    // 2025, and it decides the series. The highest number there is 9999, so the next is 10000 and
    // runs past four digits. IH-26-0004 belongs to another series and does not count.
    v.occurredOn = QDate(2025, 12, 31);
    ASSERT_EQ(saveRow(0, v), 3);
    EXPECT_EQ(field(3, QStringLiteral("IHReference")).toString(), QStringLiteral("IH-25-10000"));
    // An existing row keeps what the box holds, an empty box included.
    ASSERT_EQ(saveRow(3, v), 3);
    EXPECT_EQ(field(3, QStringLiteral("IHReference")).toString(), QString());
}

TEST_P(IncidentSaveTest, AFailureStoresNothingAndSaysWhy)
{
    // The table is empty, so the read for id 42 finds no row. A given id is not turned into a new
    // row: the result is 0 and the table stays empty.
    EXPECT_EQ(saveRow(42, values()), 0);
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Save Accident/Incident/Hazard|The accident/incident/hazard no longer exists."));
    EXPECT_EQ(count(QStringLiteral("SELECT IHID FROM tblHSE_IncidentsHazardsRegister")), 0);
}

TEST_P(IncidentSaveTest, TrackingAloneAndIdentifierChecks)
{
    addIncident({.id = 3, .reference = QStringLiteral("IH-3"), .details = QStringLiteral("Kept")});
    addIncident({.id = 4, .reference = QStringLiteral("IH-4")});
    // The note is trimmed, its tab becomes a blank, and it goes on top of the stored log with a
    // line break after it. The log was empty here, so the text ends with that break.
    EXPECT_TRUE(trackRow(3, QStringLiteral(" a\tb ")));
    EXPECT_EQ(field(3, QStringLiteral("IHTracking")).toString(), QStringLiteral("a b\r\n"));
    EXPECT_EQ(field(3, QStringLiteral("Details")).toString(), QStringLiteral("Kept"));
    EXPECT_TRUE(trackRow(99, QStringLiteral("x"))) << "a missing incident is no failure";

    // An empty identifier counts as free. The id names the row to leave out of the check: row 3
    // may keep IH-3 but not take IH-4, while id 0, a new row, leaves none out. The quote in the
    // last identifier is plain text and matches nothing.
    EXPECT_TRUE(IsAIHReferenceFree(3, QString()));
    EXPECT_TRUE(IsAIHReferenceFree(3, QStringLiteral("IH-3")));
    EXPECT_FALSE(IsAIHReferenceFree(3, QStringLiteral("IH-4")));
    EXPECT_FALSE(IsAIHReferenceFree(0, QStringLiteral("IH-3")));
    EXPECT_TRUE(IsAIHReferenceFree(0, QStringLiteral("IH-5")));
    EXPECT_TRUE(IsAIHReferenceFree(0, QStringLiteral("ih'-3")));
}

TEST_P(IncidentSaveTest, AnotherUsersChangeIsNeitherLostNorWrittenOver)
{
    addIncident({.id = 3, .reference = QStringLiteral("IH-3"), .details = QStringLiteral("Slip")});
    // Taken once and carried through all the saves below, as an open dialog would hold it. The
    // writers compare the table with it and bring it up to date.
    AIHRowRead read{ReadAIHRow(3), false};
    ASSERT_FALSE(read.row.isEmpty());
    AIHValues v = values();
    v.reference = QStringLiteral("IH-3");
    v.details = QStringLiteral("Slip");
    v.occurredOn = QDate(2026, 1, 10);
    v.reportedOn = QDate(2026, 1, 11);
    v.reportedBy = QStringLiteral("Rita Reporter");
    v.tracking = QStringLiteral("mine");

    // A field this save leaves as read keeps the other user's value.
    conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET RootCause = 'Theirs' WHERE IHID = 3"));
    // The notes stored alone are the dialog's own.
    ASSERT_TRUE(UpdateAIHTracking(3, QStringLiteral("mine"), read));
    // UpdateAIHTracking has brought read up to date with its own note, so the save does not take
    // that note for another user's change.
    ASSERT_EQ(SaveAIHItem(3, v, read), 3);
    EXPECT_FALSE(read.changedMeanwhile);
    EXPECT_EQ(field(3, QStringLiteral("RootCause")).toString(), QStringLiteral("Theirs"));

    // A field both changed: refused, said, and the row taken again.
    conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET Details = 'Theirs' WHERE IHID = 3"));
    // read holds Slip, the table Theirs, and the save wants Ours. Three different values leave
    // nothing to merge, so the save is refused.
    v.details = QStringLiteral("Ours");
    EXPECT_EQ(SaveAIHItem(3, v, read), 0);
    EXPECT_TRUE(read.changedMeanwhile);
    EXPECT_TRUE(boxes().last().startsWith(QStringLiteral("ZAV - Save Accident/Incident/Hazard|Row cannot be located")));
    EXPECT_EQ(field(3, QStringLiteral("Details")).toString(), QStringLiteral("Theirs"));
    // The refused save put Theirs into read, so the same call now finds the table as it was read
    // and may write Ours.
    ASSERT_EQ(SaveAIHItem(3, v, read), 3) << "the second save writes what the dialog shows";
    EXPECT_EQ(field(3, QStringLiteral("Details")).toString(), QStringLiteral("Ours"));
}

// The notes of a dialog opened before another user stored his go on top of
// his, which stay; a save without the row as read stores nothing.
TEST_P(IncidentSaveTest, StaleTrackingNotesGoOnTopOfAnotherUsersNotes)
{
    addIncident({.id = 3, .reference = QStringLiteral("IH-3"), .details = QStringLiteral("Slip")});
    AIHRowRead read{ReadAIHRow(3), false};
    conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET IHTracking = 'Theirs' WHERE IHID = 3"));
    EXPECT_TRUE(UpdateAIHTracking(3, QStringLiteral("Mine"), read)) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(3, QStringLiteral("IHTracking")).toString(), QStringLiteral("Mine\r\nTheirs"));
    EXPECT_EQ(read.value(QStringLiteral("IHTracking")).toString(), QStringLiteral("Mine\r\nTheirs"))
        << "the window shows the log as stored";

    // The whole item's save adds its line the same way, and takes out none.
    conn().exec(QStringLiteral("UPDATE tblHSE_IncidentsHazardsRegister SET IHTracking = 'Later\r\n' || IHTracking "
                               "WHERE IHID = 3"));
    // At this point read holds Mine and Theirs, the table has Later above them, and the dialog's
    // text is Again over Mine. Only Again is new against the log as read, so it goes on top; Mine
    // is not doubled, and Theirs stays though the dialog's text lacks it.
    AIHValues mine = values();
    mine.reference = QStringLiteral("IH-3");
    mine.details = QStringLiteral("Slip");
    mine.tracking = QStringLiteral("Again\r\nMine");
    ASSERT_EQ(SaveAIHItem(3, mine, read), 3) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(3, QStringLiteral("IHTracking")).toString(), QStringLiteral("Again\r\nLater\r\nMine\r\nTheirs"));
    prompt().clear();

    // An empty read gives nothing to compare the table with, so both writers refuse even though
    // row 3 exists.
    AIHRowRead none;
    EXPECT_FALSE(UpdateAIHTracking(3, QStringLiteral("Mine"), none));
    AIHValues v = values();
    v.details = QStringLiteral("Ours");
    EXPECT_EQ(SaveAIHItem(3, v, none), 0);
    EXPECT_EQ(field(3, QStringLiteral("IHTracking")).toString(), QStringLiteral("Again\r\nLater\r\nMine\r\nTheirs"));
    EXPECT_EQ(field(3, QStringLiteral("Details")).toString(), QStringLiteral("Slip"));
}

TEST_P(IncidentSaveTest, TheRecordsFolderIsTheCleanedIdentifier)
{
    // The path ends in a slash and the reference is appended to it. The slash, colon and dot of
    // the reference each become a dash, so A/B:C.D names one folder and not a folder within
    // another.
    gIncidentRecordsPath = QStringLiteral("/r/Incident Records/");
    EXPECT_EQ(AIHRecordsFolder(QStringLiteral("A/B:C.D")), QStringLiteral("/r/Incident Records/A-B-C-D"));
}

ZAV_INSTANTIATE_DB_TEST(IncidentSaveTest);

}  // namespace
