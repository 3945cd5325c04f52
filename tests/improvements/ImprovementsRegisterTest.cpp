// One improvement request read whole, written by the dialog's save and its
// tracking writer, its reference numbers, and the queries other modules ask,
// on both engines.
#include "ImprovementsFixture.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/TrackingLog.h"
#include "platform/db/Connection.h"
#include "improvements/ImprovementLookups.h"
#include "improvements/ImprovementsRegister.h"
#include "platform/sys/Clock.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

using namespace zav;
using namespace improvementstest;

namespace {

// The form in which the tests store dates, fit for comparison as text; the record read back shows
// day first instead.
QString iso(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The tests write through the same functions as the dialog and then look at the stored columns, so
// what was written is checked apart from what the module reads back.
class ImprovementsRegisterTest : public ImprovementsTest
{
protected:
    void SetUp() override
    {
        ImprovementsTest::SetUp();
        // The base set-up may have skipped or failed, and there is then no database to add the
        // user to.
        if (IsSkipped() || HasFatalFailure())
            return;
        gCurrentSIRID = 0;
        // The writers as an Administrator runs them: every field open.
        addUser(9, QStringLiteral("Ann Admin"), QString(), kLevelAdministrator, 0);
        // The user's row comes before the log-in, since a save checks the level as stored. The
        // user ids that tests pass to saveRow are separate from this one: they are what is
        // recorded as the issuer.
        logIn(9, QStringLiteral("Ann Admin"), kLevelAdministrator);
    }

    // The writers as the dialog calls them, with the row read just before.
    static RowAsRead readRow(int id)
    {
        return ReadRowAsRead(QStringLiteral("tblZAV_ImprovementsRegister"), QStringLiteral("SIRID"), id);
    }
    // Reads the row right before the save, so that nothing can have changed in between; the test
    // of stale dialogs keeps its own earlier copy instead. Id 0 means a new request, and the
    // return value is the key of the saved row, or 0 on failure.
    static int saveRow(int id, const SIRValues& v, int userID)
    {
        RowAsRead read = readRow(id);
        return SaveImprovementRequestRow(id, v, userID, read);
    }
    // Takes the whole text as the dialog would show it, with the new note on top of the old ones,
    // not the note alone.
    static bool trackRow(int id, const QString& tracking)
    {
        RowAsRead read = readRow(id);
        return UpdateSIRTracking(id, tracking, read);
    }

    // What the dialog shows for a plain new request.
    static SIRValues shown()
    {
        SIRValues v;
        v.raisedOn = QDate(2026, 3, 15);
        v.raisedBy = QStringLiteral("Olga Officer");
        v.details = QStringLiteral("Guard\tmissing");
        v.scopeID = 1;
        v.typeID = 2;
        v.riskLevel = QStringLiteral("Major");
        v.locationID = 2;
        v.departmentID = 4;
        v.projectID = 6;
        v.systemID = 1;
        v.statusID = 1;
        v.statusName = QStringLiteral("Raised");
        v.issuedOn = QDate(2026, 3, 16);
        v.respondBy = QDate(2026, 3, 30);
        return v;
    }
};

// The ids in the row come back as names from their lookup tables, and the dates stored year first
// come back as day-first text: 2026-01-12 reads 12/01/2026.
TEST_P(ImprovementsRegisterTest, TheRecordHoldsTheRequestWithItsLookupNames)
{
    addRequest({.id = 7, .reference = QStringLiteral("NCR-26-0007"), .status = 2, .issuedTo = QStringLiteral("Bob Stone"),
                .company = QStringLiteral("Zavora Ltd"), .email = QStringLiteral("bob@zavora.org"),
                .issued = QStringLiteral("2026-01-12"), .due = QStringLiteral("2026-01-26"),
                .tracking = QStringLiteral("12/01/2026 Issued to Bob Stone"), .risk = 3, .issuedBy = 2});
    // There is a single request in the table, so the update needs no condition.
    conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET fQADocID = -57, ClosedDate = '2026-02-01'"));
    SIRRecord r;
    GetSIRDetails(7, r);
    EXPECT_EQ(r.SIRID, 7);
    EXPECT_EQ(r.SIRReference, QStringLiteral("NCR-26-0007"));
    EXPECT_EQ(r.DateRaised, QStringLiteral("10/01/2026"));
    EXPECT_EQ(r.ScopeName, QStringLiteral("Internal"));
    EXPECT_EQ(r.SIRType, QStringLiteral("NCR"));
    EXPECT_EQ(r.ClassificationName, QStringLiteral("Process"));
    EXPECT_EQ(r.SystemName, QStringLiteral("Quality"));
    EXPECT_EQ(r.Location, QStringLiteral("Perth"));
    EXPECT_EQ(r.DepartmentName, QStringLiteral("Works"));
    EXPECT_EQ(r.ProjectNumber, QStringLiteral("J-100"));
    EXPECT_EQ(r.IssuedByID, 2);
    EXPECT_EQ(r.IssuedDate, QStringLiteral("12/01/2026"));
    EXPECT_EQ(r.ResponseDue, QStringLiteral("26/01/2026"));
    EXPECT_EQ(r.IssuedTo, QStringLiteral("Bob Stone"));
    EXPECT_EQ(r.IssuedEmailContact, QStringLiteral("bob@zavora.org"));
    EXPECT_EQ(r.SIRStatus, QStringLiteral("Issued"));
    EXPECT_EQ(r.QADocID, -57) << "a vault document keeps its sign";
    EXPECT_EQ(r.RiskLevel, QStringLiteral("Major"));
    EXPECT_TRUE(boxes().isEmpty());
}

// Tells apart the ways a value can be missing: out of range, null, a link that finds nothing, and
// no row at all.
TEST_P(ImprovementsRegisterTest, MissingValuesReadAsTheirDefaults)
{
    addRequest({.id = 1, .reference = QStringLiteral("IR-1"), .risk = 9, .system = 0});
    // A null level reads as an empty text, unlike the 9 above, which reads as Minor.
    addRequest({.id = 2, .reference = QStringLiteral("IR-2"), .risk = QVariant()});
    addRequest({.id = 3, .reference = QStringLiteral("IR-3"), .status = 99});

    // The same record serves all the calls, so a field that a read did not reset would still show
    // the request before.
    SIRRecord r;
    GetSIRDetails(1, r);
    EXPECT_EQ(r.RiskLevel, QStringLiteral("Minor")) << "a level outside 0-4";
    EXPECT_EQ(r.SystemName, QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(r.IssuedDate, QString()) << "raised only";
    EXPECT_EQ(r.ResponseDue, QString());
    GetSIRDetails(2, r);
    EXPECT_EQ(r.RiskLevel, QString());

    // Request 3 is stored but its status 99 has no row, and 40 was never added; both come back
    // alike, with the id that was asked for and defaults in the rest.
    for (int id : {3, 40}) {
        GetSIRDetails(id, r);
        EXPECT_EQ(r.SIRID, id);
        EXPECT_EQ(r.SIRReference, QString()) << "no status row, or no row: defaults";
        EXPECT_EQ(r.SystemName, QStringLiteral("All ZAV Systems"));
        EXPECT_EQ(r.QADocID, 0);
    }
    EXPECT_TRUE(boxes().isEmpty());

    // Now the read itself fails. Request 1 is there, but its reference stays empty and one box
    // says why, whereas a missing request brings no box.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ImprovementsScope"));
    GetSIRDetails(1, r);
    EXPECT_EQ(r.SIRReference, QString());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Get SIR Details|Error ("))) << boxes().first().toStdString();
}

// Works on lists of stored references alone and so needs no database.
TEST(ImprovementReferences, TheSeriesContinuesItsHighestCounterAsANumber)
{
    struct Case
    {
        QString prefix;
        QDate raised;
        QStringList stored;
        QString expected;
    };
    const QDate march24(2024, 3, 15);
    // The year of the raised date replaces %YY%, as 24 for 2024 and 07 for 2007, at each place it
    // occurs; small letters are left as they are. The counter is then one above the highest in the
    // series, written with at least four digits in a series with a year and six in one without:
    // NCR-24-0041 is followed by NCR-24-0042, IMP/000999 by IMP/001000. A new year starts again at
    // 0001. With an empty prefix the series is the references of digits alone, so IMP/000999 does
    // not count there.
    const QList<Case> cases = {
        {QStringLiteral("NCR-%YY%-"), march24, {QStringLiteral("NCR-24-0041"), QStringLiteral("NCR-23-0099")},
         QStringLiteral("NCR-24-0042")},
        {QStringLiteral("NCR-%YY%-"), QDate(2025, 1, 3), {QStringLiteral("NCR-24-0041")}, QStringLiteral("NCR-25-0001")},
        {QStringLiteral("IMP/"), march24, {QStringLiteral("IMP/000999")}, QStringLiteral("IMP/001000")},
        {QString(), march24, {QStringLiteral("000007"), QStringLiteral("IMP/000999")}, QStringLiteral("000008")},
        {QStringLiteral("%yy%-"), march24, {}, QStringLiteral("%yy%-000001")},
        {QStringLiteral("%YY%/%YY%-"), QDate(2007, 5, 1), {}, QStringLiteral("07/07-0001")},
        // Counted as numbers: 10000 follows 9999 and stays the highest.
        {QStringLiteral("R-%YY%-"), march24, {QStringLiteral("R-24-9999")}, QStringLiteral("R-24-10000")},
        {QStringLiteral("R-%YY%-"), march24, {QStringLiteral("R-24-10000"), QStringLiteral("R-24-9999")},
         QStringLiteral("R-24-10001")},
        // Typed references that are not prefix and digits are passed over.
        {QStringLiteral("R-"), march24, {QStringLiteral("R-ABC"), QStringLiteral("R-000004"), QStringLiteral("R-9 x")},
         QStringLiteral("R-000005")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextSIRReference(ExpandSIRPrefix(c.prefix, c.raised), c.stored), c.expected) << c.prefix.toStdString();
}

// The raised date chooses the series, not today's date: with the same three requests, a date in
// 2026 gives 0010 and one in 2025 gives 0071.
TEST_P(ImprovementsRegisterTest, NextReferenceReadsTheSettingAndTheRegister)
{
    // An underscore matches any one character in an SQL LIKE. Taken that way, NX26-0050 would
    // belong to this series and the next number would be 0051.
    setPrefix(QStringLiteral("N_%YY%-"));
    EXPECT_EQ(GetNextIRReference(QDate(2026, 2, 1)), QStringLiteral("N_26-0001"));
    addRequest({.id = 1, .reference = QStringLiteral("N_26-0009")});
    addRequest({.id = 2, .reference = QStringLiteral("NX26-0050")});  // "_" is no wildcard
    addRequest({.id = 3, .reference = QStringLiteral("N_25-0070")});
    EXPECT_EQ(GetNextIRReference(QDate(2026, 12, 31)), QStringLiteral("N_26-0010"));
    EXPECT_EQ(GetNextIRReference(QDate(2025, 1, 1)), QStringLiteral("N_25-0071"));
    EXPECT_TRUE(boxes().isEmpty());

    conn().exec(QStringLiteral("DROP TABLE tblZAV_ImprovementsRegister"));
    // A failed look-up has to differ from an empty register, which gives 0001; otherwise a number
    // already in use could be handed out.
    EXPECT_EQ(GetNextIRReference(QDate(2026, 2, 1)), std::nullopt) << "no first reference on a failed look-up";
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Get Next IR Reference|Error (")));
}

// The apostrophe in the reference also puts the quoting of the look-up to the test.
TEST_P(ImprovementsRegisterTest, AReferenceIsFreeUnlessAnotherRequestHasIt)
{
    addRequest({.id = 4, .reference = QStringLiteral("IR-'4")});
    struct Case
    {
        int id;
        QString reference;
        bool free;
    };
    // A request may keep its own reference, so 4 is free to use it while 5 is not. Ids 0 and -1
    // belong to no stored request, so for them any holder is another one. An empty reference is
    // free.
    for (const Case& c : {Case{0, QString(), true}, Case{4, QStringLiteral("IR-'4"), true}, Case{5, QStringLiteral("IR-'4"), false},
                          Case{0, QStringLiteral("IR-'4"), false}, Case{-1, QStringLiteral("IR-'4"), false},
                          Case{0, QStringLiteral("IR-5"), true}})
        EXPECT_EQ(IsSIRReferenceFree(c.id, c.reference), c.free) << c.id << " " << c.reference.toStdString();
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ImprovementsRegister"));
    // Unlike the other look-ups in this suite, this one fails without a box; the caller just sees
    // a reference it cannot use.
    EXPECT_FALSE(IsSIRReferenceFree(0, QStringLiteral("IR-5"))) << "a failure counts as taken";
    EXPECT_TRUE(boxes().isEmpty());
}

// Three saves with id 0 show where the key and the reference come from, and that the two are
// counted apart.
TEST_P(ImprovementsRegisterTest, ANewRequestTakesTheNextKeyAndReference)
{
    setPrefix(QStringLiteral("NCR-%YY%-"));
    const int first = saveRow(0, shown(), 2);
    EXPECT_EQ(first, 1) << "an empty register starts at 1";
    EXPECT_EQ(field(1, QStringLiteral("SIRReference")).toString(), QStringLiteral("NCR-26-0001"));
    EXPECT_EQ(field(1, QStringLiteral("SIRDetails")).toString(), QStringLiteral("Guard missing")) << "TAB as a blank";
    // Major is stored as its number, 3.
    EXPECT_EQ(field(1, QStringLiteral("RiskLevel")).toInt(), 3);
    EXPECT_EQ(field(1, QStringLiteral("DateRaised")).toString(), QStringLiteral("2026-03-15"));
    EXPECT_TRUE(field(1, QStringLiteral("IssuedDate")).isNull()) << "no issue dates while Raised";
    EXPECT_TRUE(field(1, QStringLiteral("ResponseDue")).isNull());
    EXPECT_TRUE(field(1, QStringLiteral("fIssuedBy")).isNull());
    EXPECT_TRUE(field(1, QStringLiteral("ClosedDate")).isNull());
    EXPECT_EQ(field(1, QStringLiteral("ADIReference")).toString(), QString());

    // Puts the highest key at 9 and the highest counter at 40, so the next save gets key 10 and
    // the next counter is 41.
    addRequest({.id = 9, .reference = QStringLiteral("NCR-26-0040")});
    SIRValues typed = shown();
    // A typed reference is stored without its outer blanks and in place of a number from the
    // series.
    typed.reference = QStringLiteral("  CAR 12  ");
    typed.riskLevel = QStringLiteral("Huge");
    EXPECT_EQ(saveRow(0, typed, 2), 10);
    EXPECT_EQ(field(10, QStringLiteral("SIRReference")).toString(), QStringLiteral("CAR 12"));
    EXPECT_EQ(field(10, QStringLiteral("RiskLevel")).toInt(), 1) << "an unknown level stores 1";
    EXPECT_EQ(saveRow(0, shown(), 2), 11);
    // CAR 12 is not part of the NCR-26- series, so it used up no number there: 40 is still the
    // highest.
    EXPECT_EQ(field(11, QStringLiteral("SIRReference")).toString(), QStringLiteral("NCR-26-0041"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// One request is saved four times, by users 2, 2, 5 and 5, and the issuer changes just when the
// issued-to name does.
TEST_P(ImprovementsRegisterTest, TheIssuerIsTheUserWhoFirstStoresOrChangesTheIssuedToName)
{
    addRequest({.id = 3, .reference = QStringLiteral("IR-3")});
    SIRValues v = shown();
    v.reference = QStringLiteral("IR-3");
    v.position = QStringLiteral("Foreman");
    ASSERT_EQ(saveRow(3, v, 2), 3);
    EXPECT_TRUE(field(3, QStringLiteral("fIssuedBy")).isNull()) << "no issued-to name";
    EXPECT_EQ(field(3, QStringLiteral("IssuedToPosition")).toString(), QString()) << "no position without a name";

    // The name goes from empty to Bob Stone, so user 2 becomes the issuer. With the status no
    // longer Raised, the two dates that shown() has carried all along are stored as well.
    v.issuedTo = QStringLiteral("Bob Stone");
    v.company = QStringLiteral(" Zavora Ltd ");
    v.statusID = 2;
    v.statusName = QStringLiteral("Issued");
    ASSERT_EQ(saveRow(3, v, 2), 3);
    EXPECT_EQ(field(3, QStringLiteral("fIssuedBy")).toInt(), 2);
    EXPECT_EQ(field(3, QStringLiteral("IssuedCompany")).toString(), QStringLiteral("Zavora Ltd"));
    EXPECT_EQ(field(3, QStringLiteral("IssuedDate")).toString(), QStringLiteral("2026-03-16"));
    EXPECT_EQ(field(3, QStringLiteral("ResponseDue")).toString(), QStringLiteral("2026-03-30"));
    // User 5 saves the same name, and the issuer must not pass to him for that.
    ASSERT_EQ(saveRow(3, v, 5), 3);
    EXPECT_EQ(field(3, QStringLiteral("fIssuedBy")).toInt(), 2) << "the same name keeps the issuer";
    // A new name, so user 5 is now the issuer.
    v.issuedTo = QStringLiteral("Ann Admin");
    v.closedOn = QDate(2026, 4, 1);
    // While this is on, a chosen document is one of the vault, and its id 57 is stored as -57 to
    // keep it apart from the register's own documents.
    gUseNRVDocInfo = true;
    v.qaDocID = 57;
    ASSERT_EQ(saveRow(3, v, 5), 3);
    gUseNRVDocInfo = false;
    EXPECT_EQ(field(3, QStringLiteral("fIssuedBy")).toInt(), 5);
    EXPECT_EQ(field(3, QStringLiteral("ClosedDate")).toString(), QStringLiteral("2026-04-01"));
    EXPECT_EQ(field(3, QStringLiteral("fQADocID")).toInt(), -57) << "a vault document is stored negated";
    EXPECT_TRUE(boxes().isEmpty());
}

// An id that is not found must not turn into a new request: the save returns 0, and the register
// is still empty afterwards.
TEST_P(ImprovementsRegisterTest, AFailedSaveIsShownByItsDescriptionAndStoresNothing)
{
    SIRValues v = shown();
    v.reference = QStringLiteral("IR-1");
    EXPECT_EQ(saveRow(12, v, 2), 0) << "a request another user removed";
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Improvement Request"));
    EXPECT_FALSE(prompt().lastBox().text.startsWith(QStringLiteral("Error"))) << "the description alone";
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ImprovementsRegister")), 0);
}

// The writer touches one column, so the details that the request was added with are still there.
TEST_P(ImprovementsRegisterTest, TheTrackingWriterWritesTheTextAlone)
{
    addRequest({.id = 2, .reference = QStringLiteral("IR-2"), .tracking = QStringLiteral("old")});
    // The tab in front and the blank at the end go, while the line break inside stays. Without
    // them the text is the stored note with a new one on top.
    EXPECT_TRUE(trackRow(2, QStringLiteral("\t01/02/2026 new\r\nold ")));
    EXPECT_EQ(field(2, QStringLiteral("SIRTracking")).toString(), QStringLiteral("01/02/2026 new\r\nold"));
    EXPECT_EQ(field(2, QStringLiteral("SIRDetails")).toString(), QStringLiteral("Guard missing"));
    // A request that is gone gives true and no box, whereas the dropped table below gives false
    // and one box.
    EXPECT_TRUE(trackRow(33, QStringLiteral("nobody"))) << "a missing request is no failure";
    EXPECT_TRUE(boxes().isEmpty());
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ImprovementsRegister"));
    EXPECT_FALSE(trackRow(2, QStringLiteral("x")));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Update Tracking"));
}

// A dialog opened before another user's save writes only what it changed,
// refuses a field both changed, and without the row as read writes nothing.
TEST_P(ImprovementsRegisterTest, StaleDialogsNeitherLoseNorOverwriteAnotherUsersChange)
{
    addRequest({.id = 3, .reference = QStringLiteral("IR-3"), .tracking = QStringLiteral("old")});
    // Read before the other user's update, so it holds the old tracking and no root cause, just as
    // a dialog left open would.
    RowAsRead read = readRow(3);
    conn().exec(QStringLiteral("UPDATE tblZAV_ImprovementsRegister SET RootCause = 'Theirs', SIRTracking = 'their note' "
                               "WHERE SIRID = 3"));
    // Apart from shown()'s own values, the corrective action is the change made here. The root
    // cause is empty and the tracking is old, both as they were read, so the save must leave the
    // other user's two values alone.
    SIRValues v = shown();
    v.reference = QStringLiteral("IR-3");
    v.tracking = QStringLiteral("old");
    v.correctiveAction = QStringLiteral("Mine");
    ASSERT_EQ(SaveImprovementRequestRow(3, v, 2, read), 3);
    EXPECT_EQ(field(3, QStringLiteral("RootCause")).toString(), QStringLiteral("Theirs"));
    EXPECT_EQ(field(3, QStringLiteral("CorrectiveAction")).toString(), QStringLiteral("Mine"));

    // A note goes on top of the notes as stored now, never over them.
    EXPECT_TRUE(UpdateSIRTracking(3, QStringLiteral("my note\r\nold"), read));
    EXPECT_EQ(field(3, QStringLiteral("SIRTracking")).toString(), QStringLiteral("my note\r\ntheir note"));

    // A row that was never read leaves nothing to compare with, so the save is refused with 0.
    RowAsRead none;
    v.correctiveAction = QStringLiteral("Lost");
    EXPECT_EQ(SaveImprovementRequestRow(3, v, 2, none), 0);
    EXPECT_EQ(field(3, QStringLiteral("CorrectiveAction")).toString(), QStringLiteral("Mine"));
}

// The tracking writer that every level may use writes the registers'
// tracking logs and nothing else: a column named at run time is none of
// them, whatever its caller says.
TEST_P(ImprovementsRegisterTest, TheTrackingWriterWritesOnlyTheRegistersLogs)
{
    // Set by the loop when it meets the log of the improvement requests; without that the list
    // could be empty and the loop would still pass.
    bool requests = false;
    for (const TrackingColumn* log : TrackingColumns()) {
        EXPECT_TRUE(log->column().endsWith(QLatin1String("Tracking"))) << log->column().toStdString();
        requests = requests || (log->table() == QLatin1String("tblZAV_ImprovementsRegister")
                                && log->column() == QLatin1String("SIRTracking"));
    }
    EXPECT_TRUE(requests);

    addUser(5, QStringLiteral("Uma User"), QString(), kLevelUser, 0);
    logIn(5, QStringLiteral("Uma User"), kLevelUser);
    // Built by hand in the shape of a real log, but it names the column with a user's access
    // level. Were it accepted, a plain user could raise his own level through the tracking writer.
    const TrackingColumn level{"tblZAV_UserAccess", "UserID", "ZAVAccessLevel", "No such user."};
    RowAsRead read = ReadRowAsRead(QStringLiteral("tblZAV_UserAccess"), QStringLiteral("UserID"), 5);
    // The row was really read, so the refusal below cannot come from a missing one.
    ASSERT_FALSE(read.row.isEmpty());
    EXPECT_FALSE(SaveTrackingLog(level, 5, QStringLiteral("2"), read));
    EXPECT_EQ(value(QStringLiteral("SELECT ZAVAccessLevel FROM tblZAV_UserAccess WHERE UserID = 5")).toInt(), kLevelUser);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Update Tracking"));

    // His note on a request is his to add.
    addRequest({.id = 4, .reference = QStringLiteral("IR-4"), .tracking = QStringLiteral("old\r\n")});
    // The stored text ends with a line break that the text passed in lacks. The result keeps it,
    // which shows that the new line is set on top of the stored text and the old part is not
    // written again.
    EXPECT_TRUE(trackRow(4, QStringLiteral("28/12/2026 Seen\r\nold")));
    EXPECT_EQ(field(4, QStringLiteral("SIRTracking")).toString(), QStringLiteral("28/12/2026 Seen\r\nold\r\n"));
}

// Five requests, each for another person, so that a case can fail for one reason alone.
TEST_P(ImprovementsRegisterTest, OutstandingRequestsMatchTheWholeNameAndTheDueDays)
{
    const QDate today = zav::sys::today();
    // Due in two days counts as due soon; Tom O'Neill's below, in three days, does not.
    addRequest({.id = 1, .reference = QStringLiteral("A"), .status = 2, .issuedTo = QStringLiteral("Joanne Smith"),
                .due = iso(today.addDays(2))});
    addRequest({.id = 2, .reference = QStringLiteral("B"), .status = 4, .issuedTo = QStringLiteral("Tom O'Neill"),
                .due = iso(today.addDays(3))});
    // Five days late, but status 3 is not outstanding, and neither is status 5 further down; 2 and
    // 4 are.
    addRequest({.id = 3, .reference = QStringLiteral("C"), .status = 3, .issuedTo = QStringLiteral("Ann"),
                .due = iso(today.addDays(-5))});
    // No due date: outstanding all the same, but never due soon. The percent sign in the name must
    // be taken as it is.
    addRequest({.id = 4, .reference = QStringLiteral("D"), .status = 2, .issuedTo = QStringLiteral("Cy 50%")});
    addRequest({.id = 5, .reference = QStringLiteral("E"), .status = 5, .issuedTo = QStringLiteral("Bo"),
                .due = iso(today.addDays(-1))});

    struct Case
    {
        QString person;
        bool dueSoon;
        bool expected;
    };
    // The name must match whole, though in either case: JOANNE SMITH finds her, while Joanne or
    // Smith alone does not. With Cy 5_% the underscore would stand for the 0 if it were a
    // wildcard, so the answer must be false.
    const QList<Case> cases = {
        {QStringLiteral("Joanne Smith"), false, true},  {QStringLiteral("JOANNE SMITH"), true, true},
        {QStringLiteral("Joanne"), false, false},       {QStringLiteral("Smith"), false, false},
        {QStringLiteral("Tom O'Neill"), false, true},   {QStringLiteral("Tom O'Neill"), true, false},
        {QStringLiteral("Ann"), false, false},          {QStringLiteral("Cy 50%"), false, true},
        {QStringLiteral("Cy 50%"), true, false},        {QStringLiteral("Cy 5_%"), false, false},
        {QStringLiteral("Bo"), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckOutstandingIRs(c.person, c.dueSoon), c.expected) << c.person.toStdString() << " " << c.dueSoon;
    EXPECT_TRUE(boxes().isEmpty());
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ImprovementsStatus"));
    // False is also the answer for nobody outstanding, so the box is what shows the failure.
    EXPECT_FALSE(CheckOutstandingIRs(QStringLiteral("Joanne Smith"), false));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("ZAV - Check Outstanding IRs|Error (")));
}

TEST_P(ImprovementsRegisterTest, DueSoonIsBeforeTheThirdDayOnOverTheYearsEnd)
{
    // The table of days comes from the shared test clock header, and each entry gives a moment, a
    // due date and whether that counts as soon.
    for (const auto& c : zavtest::kDueSoonCases) {
        const sys::FixedClock clock(c.today);
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " due " + c.due);
        // The request takes id 1 in each round, so the one from the round before has to go first.
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ImprovementsRegister"));
        addRequest({.id = 1, .reference = QStringLiteral("A"), .status = 2, .issuedTo = QStringLiteral("Ann Lee"),
                    .due = QLatin1String(c.due)});
        EXPECT_EQ(CheckOutstandingIRs(QStringLiteral("Ann Lee"), true), c.soon);
        // Without the due-soon question the date does not matter, so the request is outstanding in
        // each of the cases.
        EXPECT_TRUE(CheckOutstandingIRs(QStringLiteral("Ann Lee"), false));
    }
    EXPECT_TRUE(boxes().isEmpty());
}

// The requests are added from the latest date to the earliest, so each one becomes the new
// earliest and sets the result.
TEST_P(ImprovementsRegisterTest, HistoryYearsCountFromTheEarliestRaisedDate)
{
    const QDate today = zav::sys::today();
    EXPECT_EQ(GetSIRHistoryYears(), 0);
    addRequest({.id = 1, .reference = QStringLiteral("A"), .raised = QString()});
    EXPECT_EQ(GetSIRHistoryYears(), 0) << "a request without a raised date only";
    addRequest({.id = 2, .reference = QStringLiteral("B"), .raised = iso(today.addDays(1))});
    // Tomorrow lies one day ahead and gives -1, so the count rounds down and not towards zero.
    EXPECT_EQ(GetSIRHistoryYears(), -1);
    addRequest({.id = 3, .reference = QStringLiteral("C"), .raised = iso(today.addDays(-364))});
    EXPECT_EQ(GetSIRHistoryYears(), 0);
    addRequest({.id = 4, .reference = QStringLiteral("D"), .raised = iso(today.addDays(-400))});
    EXPECT_EQ(GetSIRHistoryYears(), 1);
    // 730 days give 2 even where a leap day makes two calendar years a day longer: the count goes
    // in steps of 365 days. By the same rule 364 gives 0 and 400 gives 1.
    addRequest({.id = 5, .reference = QStringLiteral("E"), .raised = iso(today.addDays(-730))});
    EXPECT_EQ(GetSIRHistoryYears(), 2);
}

// googletest pairs this with the tests when the program starts, so the TEST_P defined further down
// runs through it too.
ZAV_INSTANTIATE_DB_TEST(ImprovementsRegisterTest);

}  // namespace

// The exchanges with the server that a save costs, as the dialog makes it:
// the checks of trust (the stored level, the statuses' locks, the commit's
// own look-up) ride on statements the save sends anyway. On SQLite there is
// no server to go to.
TEST_P(ImprovementsRegisterTest, ASaveCostsNoRoundTripForItsChecks)
{
    // Round trips are counted for PostgreSQL; on another engine the test is skipped.
    if (engine() != zav::db::Engine::PostgreSQL)
        GTEST_SKIP() << "no server";
    setPrefix(QStringLiteral("NCR-%YY%-"));
    db::Connection& main = gMainConnection();
    // As a session that has saved before: the tables' descriptions are
    // known and the statements prepared.
    int id = 0;
    // Each round makes a new request and then edits it, so both kinds of save have gone through
    // before anything is counted.
    for (int warm = 0; warm < 2; ++warm) {
        id = saveRow(0, shown(), 2);
        ASSERT_GT(id, 0) << boxes().join(QLatin1Char('\n')).toStdString();
        RowAsRead read = readRow(id);
        SIRValues v = shown();
        // The save gave the request its reference, and shown() has none, so it is fetched to keep
        // the edit from changing it.
        v.reference = field(id, QStringLiteral("SIRReference")).toString();
        v.details = QStringLiteral("Warmed up");
        ASSERT_EQ(SaveImprovementRequestRow(id, v, 2, read), id);
    }

    // A new request as the new-item dialog saves it: its reference taken
    // and held, its key reserved, all in one transaction.
    const quint64 beforeNew = main.roundTrips();
    RowAsRead none;
    const int added = SaveImprovementRequestRow(0, shown(), 2, none);
    // The keys rise, so a key above the last one from the warm-up shows that a row was added.
    ASSERT_GT(added, id) << boxes().join(QLatin1Char('\n')).toStdString();
    // The counter is compared before the fields are read, so the reading cannot add to it.
    EXPECT_LE(main.roundTrips() - beforeNew, 8u) << "a new request";
    // An open transaction here would mean that the save had returned without its commit.
    EXPECT_FALSE(main.inTransaction());
    EXPECT_EQ(field(added, QStringLiteral("SIRDetails")).toString(), QStringLiteral("Guard missing"));
    EXPECT_FALSE(field(added, QStringLiteral("SIRReference")).toString().isEmpty());

    // An edit beyond a User's answer, of a request whose status changes:
    // the level and both statuses are looked at.
    const quint64 before = main.roundTrips();
    SIRRecord record;
    RowAsRead read;
    // Fills the record and the row as read in one call. It lies inside the count, so the limit of
    // three covers the reading and the save together.
    GetSIRDetails(id, record, &read);
    SIRValues v = shown();
    v.reference = record.SIRReference;
    v.details = QStringLiteral("Guard missing on the second press");
    // The request was stored as Raised, so this changes its status, and the name given below makes
    // user 2 its issuer in the same save.
    v.statusID = 2;
    v.statusName = QStringLiteral("Issued");
    v.issuedTo = QStringLiteral("Bob Stone");
    ASSERT_EQ(SaveImprovementRequestRow(id, v, 2, read), id) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(main.roundTrips() - before, 3u) << "an edit, read as the dialog reads it";
    EXPECT_EQ(field(id, QStringLiteral("SIRDetails")).toString(), v.details);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}
