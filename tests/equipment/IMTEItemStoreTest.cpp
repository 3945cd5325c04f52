// Equipment items and their service records on both engines: keys, the
// notification stage, the interval pair, dates, the holder history, the
// service grid's checks, its save with the item in one write, and what a
// User may change.
#include "EquipmentFixture.h"

#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "equipment/IMTEItemStore.h"
#include "equipment/IMTEServiceRecords.h"
#include "lists/ListControl.h"
#include "platform/ui/GridModel.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Base of the tests below, which run once for each engine. A test fills grid_ by row() or
// loadRecords(), changes cells as a user would, and calls saveRecords(), which checks the write
// against what records_ holds from the load. A change made by direct SQL between load and save
// plays the other user.
class IMTEItemStoreTest : public zavtest::EquipmentTest
{
protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        // A skip or a failed assertion in the base SetUp ends only that function, so it has to be
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Type 1 is the type that record() and the tests' own items refer to, so it must be there
        // before the first item.
        addType(1, QStringLiteral("Gauge"), 365);
        // The columns must be set before the first row, as row() hands over its cells by position.
        grid_.setColumns(IMTEServiceGridColumns());
    }

    // A valid item for a test to alter. ItemID is left unset, so a save takes it as new. Dates are
    // day first: 10/01/2024 is 10 January and is stored as 2024-01-10.
    IMTEItemRecord record(const QString& identifier)
    {
        IMTEItemRecord r;
        r.TypeID = 1;
        r.Identifier = identifier;
        r.PurchaseDate = QStringLiteral("10/01/2024");
        r.NextService = QStringLiteral("10/01/2025");
        r.StatusID = 3;
        r.HolderContact = QStringLiteral("a@example.com");
        return r;
    }
    // A grid row: id, sent, serviced, returned, provider, result.
    void row(const char* id, const char* sent, const char* serviced, const char* returned, const char* by = "",
             const char* result = "")
    {
        // Twelve cells joined by tabs, in the order of the grid's columns. The provider is the
        // sixth and the result the seventh; a cell added or moved in the grid has to be added or
        // moved here as well.
        grid_.addItem(QStringList{QLatin1String(id), QLatin1String(sent), QLatin1String(serviced), QLatin1String(returned),
                                  QStringLiteral("0"), QLatin1String(by), QLatin1String(result), QString(), QString(),
                                  QStringLiteral("0"), QString(), QString()}
                          .join(QLatin1Char('\t')));
    }

    // A save as the dialog makes it, against the row as stored just now.
    static bool save(IMTEItemRecord& r)
    {
        // Reading the row right before the write leaves no room for a conflict. Tests of a
        // conflict keep an older read and call SaveIMTEItem themselves.
        IMTEItemRowRead read = readRow(r.ItemID);
        return SaveIMTEItem(r, read);
    }
    static IMTEItemRowRead readRow(int itemID)
    {
        return ReadRowAsRead(QStringLiteral("tblIMTE_ItemsRegister"), QStringLiteral("ItemID"), itemID);
    }

    // The service grid and its rows as the dialog loads them.
    void loadRecords(int itemID)
    {
        // Fills both the grid and records_ from one read. A test that changes the database by SQL
        // and wants no conflict has to load again.
        GetIMTEServiceRecords(grid_, itemID, &records_);
    }
    // The deleted records are listed by key, with a semicolon before the first and after each one:
    // a single semicolon means none, ";1;" means record 1.
    bool saveRecords(int itemID, const QString& deleted = QStringLiteral(";"))
    {
        return SaveIMTEServiceRecords(itemID, grid_, deleted, records_);
    }

    // Stands in for the dialog's service grid; saves read the user's edits from it.
    ui::GridModel grid_;
    IMTEItemRowRead unread_;  // a new item's
    // The records as last read, found by record key. A refused save marks the entry concerned as
    // changed meanwhile.
    IMTEServiceRecordsRead records_;
};

// A new item's key is one above the highest stored, and the save puts it into the record passed
// in.
TEST_P(IMTEItemStoreTest, NewItemsTakeTheNextKeyAndStageZero)
{
    IMTEItemRecord r = record(QStringLiteral("G-1"));
    r.ItemID = 5;  // a key no longer stored counts as new
    ASSERT_TRUE(save(r));
    EXPECT_EQ(r.ItemID, 1) << "the first item of an empty register";
    // Stored directly under key 41, leaving a gap after 1. The next item has to get 42, not 2.
    addItem(41, 1, QStringLiteral("G-41"));
    IMTEItemRecord second = record(QStringLiteral("G-42"));
    ASSERT_TRUE(save(second));
    EXPECT_EQ(second.ItemID, 42);
    EXPECT_EQ(itemField(42, "NotificationSent").toInt(), 0);
    EXPECT_EQ(itemField(42, "PurchaseDate").toString(), QStringLiteral("2024-01-10"));
    EXPECT_EQ(itemField(42, "NextServiceDue").toString(), QStringLiteral("2025-01-10"));
    EXPECT_TRUE(itemField(42, "LifeExpiryDate").isNull());

    // 31 February is no date, so the save is refused as a whole: the key stays 0 and the register
    // keeps its three items, 1, 41 and 42. The single box also shows that the two good saves
    // raised none.
    IMTEItemRecord bad = record(QStringLiteral("G-43"));
    bad.PurchaseDate = QStringLiteral("31/02/2024");
    EXPECT_FALSE(save(bad));
    EXPECT_EQ(bad.ItemID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ItemsRegister")), 3);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(QStringLiteral("31/02/2024"))) << "the box names the value";
}

// The notification stage belongs to the contact it was sent to. It goes back to 0 when that
// address changes and stays when other fields do.
TEST_P(IMTEItemStoreTest, TheStageRestartsOnlyWhenTheContactChanges)
{
    IMTEItemRecord r = record(QStringLiteral("G-1"));
    ASSERT_TRUE(save(r));
    // The arguments are the item, the new stage and the stage the caller believes is stored. The
    // result is the stage now stored, or -1 if nothing was written.
    ASSERT_EQ(UpdateIMTENotification(r.ItemID, 2, 0), 2);
    r.NextService = QStringLiteral("01/06/2026");
    r.NotificationSent = 0;  // never stored from the record
    ASSERT_TRUE(save(r));
    EXPECT_EQ(itemField(r.ItemID, "NotificationSent").toInt(), 2) << "same contact, new dates";
    // Differs from the stored address in the case of one letter only, which is enough to restart
    // the stage.
    r.HolderContact = QStringLiteral("A@example.com");
    ASSERT_TRUE(save(r));
    EXPECT_EQ(itemField(r.ItemID, "NotificationSent").toInt(), 0) << "letter case counts";
    EXPECT_EQ(UpdateIMTENotification(99, 1, 0), -1);
    IMTEItemRowRead none;
    // There is no item 99, so nothing can be stored, and the empty result tells the caller so.
    EXPECT_EQ(GetIMTEItemHistory(99, QStringLiteral("x"), none), QString());
    IMTEItemRowRead read = readRow(r.ItemID);
    // Returns the text it stored and also brings the caller's read up to date, so that a later
    // write by the same caller is not mistaken for a conflict.
    EXPECT_EQ(GetIMTEItemHistory(r.ItemID, QStringLiteral("[01/01/2026]   Item Discarded"), read),
              QStringLiteral("[01/01/2026]   Item Discarded"));
    EXPECT_EQ(itemField(r.ItemID, "HolderHistory").toString(), QStringLiteral("[01/01/2026]   Item Discarded"));
    EXPECT_EQ(read.value(QStringLiteral("HolderHistory")).toString(), QStringLiteral("[01/01/2026]   Item Discarded"));
    // Another user's history meanwhile is never written over.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET HolderHistory = 'Theirs' WHERE ItemID = 1"));
    // The read still holds the text written above while the row now says Theirs, so the write is
    // refused.
    EXPECT_EQ(GetIMTEItemHistory(r.ItemID, QStringLiteral("Mine"), read), QString());
    EXPECT_EQ(itemField(r.ItemID, "HolderHistory").toString(), QStringLiteral("Theirs"));
}

// Interval and reason are stored as a pair or not at all. An emptied or unreadable date is treated
// by field: the next service keeps its stored value, the last service and the life expiry are
// cleared.
TEST_P(IMTEItemStoreTest, AnIntervalIsTheItemsOwnOnlyWithAReasonAndDatesKeepOrClear)
{
    IMTEItemRecord r = record(QStringLiteral("G-1"));
    r.ServiceDays = 400;
    // Blanks count as no reason, so the 400 days are stored as 0 and the reason as empty.
    r.IntervalReason = QStringLiteral("   ");
    r.LastService = QStringLiteral("05/01/2025");
    r.LifeExpiryDate = QStringLiteral("01/01/2030");
    ASSERT_TRUE(save(r));
    EXPECT_EQ(itemField(r.ItemID, "ServiceDays").toInt(), 0);
    EXPECT_EQ(itemField(r.ItemID, "IntervalReason").toString(), QString());
    // With a real reason the same 400 days are kept, and the blanks around the text are cut off.
    r.IntervalReason = QStringLiteral(" Heavy use ");
    r.NextService.clear();
    r.LastService.clear();
    r.LifeExpiryDate = QStringLiteral("soon");
    ASSERT_TRUE(save(r));
    EXPECT_EQ(itemField(r.ItemID, "ServiceDays").toInt(), 400);
    EXPECT_EQ(itemField(r.ItemID, "IntervalReason").toString(), QStringLiteral("Heavy use"));
    EXPECT_EQ(itemField(r.ItemID, "NextServiceDue").toString(), QStringLiteral("2025-01-10")) << "kept";
    EXPECT_TRUE(itemField(r.ItemID, "LastServiceDone").toString().isEmpty()) << "cleared";
    EXPECT_TRUE(itemField(r.ItemID, "LifeExpiryDate").toString().isEmpty()) << "no date stores none";

    // Above 32767, the largest signed 16-bit number, where 40000 would turn into -25536. The save
    // is refused and the earlier 400 stays.
    r.ServiceDays = 40000;
    EXPECT_FALSE(save(r)) << "never wrapped";
    EXPECT_EQ(itemField(r.ItemID, "ServiceDays").toInt(), 400);
}

TEST_P(IMTEItemStoreTest, AUserAddsNoItemAndChangesOnlyWhatTheDialogLeavesHim)
{
    IMTEItemRecord r = record(QStringLiteral("G-1"));
    ASSERT_TRUE(save(r));
    logIn(2, QStringLiteral("Ulla User"), kLevelOfficer);
    IMTEItemRecord added = record(QStringLiteral("G-2"));
    EXPECT_FALSE(save(added));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ItemsRegister")), 1);
    // Four fields are changed in one save to show both sides at once: identifier and serial number
    // are expected to stay as stored, location and status to change.
    r.Identifier = QStringLiteral("Renamed");
    r.SerialNo = QStringLiteral("SN-9");
    r.Location = QStringLiteral("Store 2");
    r.StatusID = 4;
    ASSERT_TRUE(save(r));
    EXPECT_EQ(itemField(r.ItemID, "ItemIdentifier").toString(), QStringLiteral("G-1"));
    EXPECT_TRUE(itemField(r.ItemID, "ItemSerialNo").toString().isEmpty());
    EXPECT_EQ(itemField(r.ItemID, "CurrentLocation").toString(), QStringLiteral("Store 2"));
    EXPECT_EQ(itemField(r.ItemID, "CurrentStatusID").toInt(), 4);
}

// A User's window shows the holder history read-only: his save stores only
// the dated lines the window puts in front of it.
TEST_P(IMTEItemStoreTest, AUsersSaveNeverRewritesTheHolderHistory)
{
    const QString stored = QStringLiteral("[01/01/2025]   New Holder - Ann\r\n[01/12/2024]   Item Discarded");
    // Each case gives the history text sent with the save and the text that must be stored
    // afterwards. Replacing or emptying the text leaves the stored one as it was; a dated line put
    // in front of the whole stored text is accepted.
    const struct
    {
        QString saved;
        QString kept;
    } cases[] = {
        {QStringLiteral("rewritten"), stored},
        {QString(), stored},
        {QStringLiteral("[02/01/2025]   New Location - Yard\r\n") + stored,
         QStringLiteral("[02/01/2025]   New Location - Yard\r\n") + stored},
    };
    addItem(1, 1, QStringLiteral("G-1"), {{"HolderHistory", stored}});
    logIn(2, QStringLiteral("Ulla User"), kLevelUser);
    for (const auto& c : cases) {
        // Put back for each case, since the last one makes the stored text longer.
        conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET HolderHistory = ? WHERE ItemID = 1"), {stored});
        IMTEItemRecord r = record(QStringLiteral("G-1"));
        r.ItemID = 1;
        r.PurchaseDate = QStringLiteral("01/01/2020");
        r.HolderHistory = c.saved;
        r.Location = QStringLiteral("Yard");
        // The save itself succeeds even where the history is not accepted, and the new location is
        // stored with it.
        ASSERT_TRUE(save(r)) << c.saved.toStdString();
        EXPECT_EQ(itemField(1, "HolderHistory").toString(), c.kept) << c.saved.toStdString();
        EXPECT_EQ(itemField(1, "CurrentLocation").toString(), QStringLiteral("Yard"));
    }
    logIn(1, QStringLiteral("Olga Officer"), kLevelOfficer);
    IMTEItemRecord r = record(QStringLiteral("G-1"));
    r.ItemID = 1;
    r.HolderHistory = QStringLiteral("rewritten");
    ASSERT_TRUE(save(r));
    EXPECT_EQ(itemField(1, "HolderHistory").toString(), QStringLiteral("rewritten")) << "an Officer's box is his to edit";
}

// A save writes the fields that differ from the row as read. Two users changing different fields
// both keep their changes; the same field changed by both is a conflict.
TEST_P(IMTEItemStoreTest, ASaveAgainstTheRowAsReadKeepsAnotherUsersChange)
{
    IMTEItemRecord r = record(QStringLiteral("G-1"));
    ASSERT_TRUE(save(r));
    IMTEItemRowRead read = readRow(r.ItemID);
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET ItemOwner = 'Other' WHERE ItemID = 1"));
    r.Location = QStringLiteral("Yard");
    // The owner in r is the same as in the read, so it is no change of this user's and the other's
    // value is left in place.
    ASSERT_TRUE(SaveIMTEItem(r, read));
    EXPECT_EQ(itemField(1, "ItemOwner").toString(), QStringLiteral("Other")) << "not written back";
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET CurrentLocation = 'Shed' WHERE ItemID = 1"));
    r.Location = QStringLiteral("Site");
    // Now both users changed the location, one to Shed and one to Site. Nothing is written, and
    // the read is marked so that the dialog can tell.
    EXPECT_FALSE(SaveIMTEItem(r, read));
    EXPECT_TRUE(read.changedMeanwhile);
    EXPECT_EQ(itemField(1, "CurrentLocation").toString(), QStringLiteral("Shed"));
}

// Follows two records through adding, loading, editing, the history text and deletion, with the
// outcome kept in a values row of its own.
TEST_P(IMTEItemStoreTest, ServiceRecordsSaveLoadAndDeleteWithTheirOutcome)
{
    addItem(1, 1, QStringLiteral("G-1"));
    // An empty key and the key 0 both mean a new record. The two rows get the keys 1 and 2 in grid
    // order.
    row("", "01/03/2024", "05/03/2024", "06/03/2024", "Calib Co", "Passed");
    row("0", "01/03/2025", "", "");
    ASSERT_TRUE(saveRecords(1));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Passed FROM tblIMTE_ServiceValues WHERE fRecordID = 1")).toInt(), 1);

    loadRecords(1);
    ASSERT_EQ(grid_.count(), 2);
    EXPECT_EQ(grid_.rowText(0), QStringLiteral("2\t01/03/2025\t\t\t0\t\t\t\t\t0\t\t")) << "newest sent first";
    EXPECT_EQ(grid_.cell(1, "Result"), QStringLiteral("Passed"));
    // Record 1 stands in the second row now, because the load puts the later sent record 2 first.
    grid_.setCell(1, "Result", QStringLiteral("Failed"));
    grid_.setCell(1, "DateReturned", QString());
    ASSERT_TRUE(saveRecords(1));
    // The changed result overwrites the values row of record 1. Record 2 has no result and so no
    // such row, which makes the count 1.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceValues")), 1) << "the same values row";
    EXPECT_EQ(value(QStringLiteral("SELECT Passed FROM tblIMTE_ServiceValues")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT DateReturned FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString(),
              QStringLiteral("2024-03-06")) << "an emptied date stays";

    // Four labelled lines and a rule of 49 dashes for each record, newest sent first, with CRLF
    // line ends. A date that is missing leaves its label standing with nothing after it.
    EXPECT_EQ(GetIMTEServiceHistory(1),
              QStringLiteral("Date Sent:    01/03/2025\r\nService Date: \r\nReturned On:  \r\nInspector:    \r\n") + QString(49, u'-')
                  + QStringLiteral("\r\nDate Sent:    01/03/2024\r\nService Date: 05/03/2024\r\nReturned On:  06/03/2024\r\n"
                                   "Inspector:    Calib Co\r\n")
                  + QString(49, u'-') + QStringLiteral("\r\n"));
    EXPECT_EQ(GetIMTEServiceHistory(2), QString());

    loadRecords(1);
    // Record 1 is deleted with its outcome although its row is still in the grid. The x is no key
    // and 77 is no stored record; both are passed over and the save succeeds.
    ASSERT_TRUE(saveRecords(1, QStringLiteral(";1;x;77;")));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceValues")), 0);
}

// A save of many service records costs the exchanges of a few: the stored
// rows read at once, the new ones' keys claimed together, every write sent
// along; one record another user changed meanwhile still undoes it all.
TEST_P(IMTEItemStoreTest, AServiceSaveOfManyRecordsCostsTheExchangesOfAFew)
{
    db::Connection& main = conn();
    std::vector<quint64> added, edited;
    int item = 0;
    // The first size only warms up the statements and is dropped from the counts later. The other
    // three are compared, so that a cost growing with the number of records shows between 3 and
    // 300.
    for (const int n : {2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        // A new item for each size, so the counts by item below are not mixed with the records of
        // earlier rounds.
        addItem(++item, 1, QStringLiteral("G-%1").arg(item));
        grid_.removeAll();
        for (int i = 0; i < n; ++i)
            row("0", "01/03/2024", "05/03/2024", "06/03/2024", "Calib Co", "Passed");
        // The connection's counter only goes up, so the cost of the save is the difference around
        // it. The checking queries stay outside.
        quint64 before = main.roundTrips();
        ASSERT_TRUE(saveRecords(item)) << boxes().join(QLatin1Char('\n')).toStdString();
        added.push_back(main.roundTrips() - before);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords WHERE fItemID = %1").arg(item)), n);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceValues v JOIN tblIMTE_ServiceRecords r "
                                       "ON r.RecordID = v.fRecordID WHERE r.fItemID = %1 AND v.Passed = 1").arg(item)),
                  n);
        // Loading gives the grid rows their record keys; without it the next save would add the
        // rows a second time instead of editing them.
        loadRecords(item);
        ASSERT_EQ(grid_.count(), n);
        for (int r = 0; r < n; ++r) {
            // Supplier and result lie in different tables, so each row makes a write to both.
            grid_.setCell(r, "SupplierName", QStringLiteral("Lab %1").arg(r));
            grid_.setCell(r, "Result", QStringLiteral("Failed"));
        }
        before = main.roundTrips();
        ASSERT_TRUE(saveRecords(item)) << boxes().join(QLatin1Char('\n')).toStdString();
        edited.push_back(main.roundTrips() - before);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords WHERE fItemID = %1 AND InspectorName LIKE 'Lab %'").arg(item)), n);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceValues v JOIN tblIMTE_ServiceRecords r "
                                       "ON r.RecordID = v.fRecordID WHERE r.fItemID = %1 AND v.Passed = 0").arg(item)),
                  n);
    }
    // The first of each made the statements known.
    added.erase(added.begin());
    // What remains are the counts for 3, 30 and 300 records, to be held against one another and
    // the limit given.
    edited.erase(edited.begin());
    // The permits' look-ups, the rows read, the keys claimed (new records),
    // the writes, the commit.
    zavtest::ExpectExchangesHeld(engine(), added, 9);
    zavtest::ExpectExchangesHeld(engine(), edited, 9);

    // Record 20 of 30 changed meanwhile: nothing of the save stays, the
    // record is marked for the dialog to show.
    loadRecords(3);
    ASSERT_EQ(grid_.count(), 30);
    qint64 refused = 0;
    for (int r = 0; r < grid_.count(); ++r) {
        // All 30 records are edited, so the refusal of one has 29 good writes to undo.
        grid_.setCell(r, "SupplierName", QStringLiteral("Mine"));
        if (r == 20)
            refused = grid_.cell(r, "RecordID").toLongLong();
    }
    conn().exec(QStringLiteral("UPDATE tblIMTE_ServiceRecords SET InspectorName = 'Theirs' WHERE RecordID = ?"), {refused});
    EXPECT_FALSE(saveRecords(3));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords WHERE InspectorName = 'Mine'")), 0);
    EXPECT_TRUE(records_.records[refused].changedMeanwhile);
    // After the refusal the entry holds the value stored by the other user, not the one first
    // loaded.
    EXPECT_EQ(records_.records[refused].value(QStringLiteral("InspectorName")).toString(), QStringLiteral("Theirs"));
    // A refused save must also end its transaction, or the next write on this connection would
    // land inside it.
    EXPECT_FALSE(main.inTransaction());
}

// Deleted records go with the other writes, each against the record and its
// outcome as read: however many the user takes out, the save costs the same
// exchanges, and one another user changed meanwhile undoes it all, named.
TEST_P(IMTEItemStoreTest, DeletingManyServiceRecordsCostsTheExchangesOfAFew)
{
    db::Connection& main = conn();
    // `n` records of the item sent on days after 1 March 2024, each with
    // its outcome, loaded as the dialog shows them.
    const auto stored = [&](int item, int n) {
        addItem(item, 1, QStringLiteral("G-%1").arg(item));
        grid_.removeAll();
        for (int i = 0; i < n; ++i) {
            // Counted from 1 March, so i = 31 gives 1 April. Each record has its own date, by
            // which the box can name it. The bytes are kept in a variable because row() is given
            // plain pointers into them.
            const QByteArray sent = shown(QDate(2024, 3, 1).addDays(i)).toLatin1();
            row("0", sent.constData(), sent.constData(), sent.constData(), "Calib Co", "Passed");
        }
        // A failed assertion leaves only this lambda, which is why its callers ask
        // HasFatalFailure() right after.
        ASSERT_TRUE(saveRecords(item)) << boxes().join(QLatin1Char('\n')).toStdString();
        loadRecords(item);
        ASSERT_EQ(grid_.count(), n);
    };
    const auto records = [&](int item) {
        return count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords WHERE fItemID = %1").arg(item));
    };
    const auto outcomes = [&](int item) {
        return count(QStringLiteral("SELECT * FROM tblIMTE_ServiceValues v JOIN tblIMTE_ServiceRecords r "
                                    "ON r.RecordID = v.fRecordID WHERE r.fItemID = %1").arg(item));
    };
    // The grid's rows from `from` on taken out: the save's list of them.
    const auto takeOut = [&](int from) {
        QString deleted = QStringLiteral(";");
        // The index stays the same because each removal moves the next row up. The key has to be
        // taken before its row goes: from row 1 of three rows with keys 9, 8 and 7 the list
        // becomes ";8;7;".
        while (grid_.count() > from) {
            deleted += grid_.cell(from, "RecordID") + QLatin1Char(';');
            grid_.removeItem(from);
        }
        return deleted;
    };
    std::vector<quint64> exchanges;
    int item = 0;
    for (const int n : {2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        // One record more than n, so that exactly n are deleted and one is left to be edited in
        // the same save.
        stored(++item, n + 1);
        if (HasFatalFailure())
            return;
        // One kept, its supplier changed.
        grid_.setCell(0, "SupplierName", QStringLiteral("Kept"));
        const QString deleted = takeOut(1);
        // Read after the rows were taken out of the grid, so just the save is counted.
        const quint64 before = main.roundTrips();
        ASSERT_TRUE(saveRecords(item, deleted)) << boxes().join(QLatin1Char('\n')).toStdString();
        exchanges.push_back(main.roundTrips() - before);
        EXPECT_EQ(records(item), 1);
        EXPECT_EQ(outcomes(item), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords WHERE fItemID = %1 AND InspectorName = 'Kept'").arg(item)), 1);
        EXPECT_FALSE(main.inTransaction());
    }
    // The first made the statements known.
    exchanges.erase(exchanges.begin());
    // The permits' look-ups, the rows read, the writes and deletes, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 8);

    // Another user changes one of 30 records after the dialog showed them:
    // nothing of the save stays, and the box names that record.
    for (const int refused : {1, 20, 29}) {
        SCOPED_TRACE(refused);
        stored(++item, 30);
        if (HasFatalFailure())
            return;
        // Drops the boxes of earlier rounds, as exactly one is expected from this save.
        prompt().clear();
        // Key and date are noted now, since the row is gone from the grid by the time they are
        // needed.
        const qint64 id = grid_.cell(refused, "RecordID").toLongLong();
        const QString sent = grid_.cell(refused, "DateSent");
        {
            // The change comes over a second connection, as another user's would, and touches only
            // the outcome. The record's own row is unchanged, so the conflict is found only if the
            // values row is compared too.
            auto other = openSecond();
            zavtest::FixtureWrites writes(*other);
            ASSERT_EQ(other->exec(QStringLiteral("UPDATE tblIMTE_ServiceValues SET MeasuredValue = '9' WHERE fRecordID = ?"), {id}), 1);
        }
        grid_.setCell(0, "SupplierName", QStringLiteral("Mine"));
        // One edit and 29 deletes in a single save; the one refused delete must leave all 30
        // records and their outcomes.
        EXPECT_FALSE(saveRecords(item, takeOut(1)));
        EXPECT_EQ(records(item), 30);
        EXPECT_EQ(outcomes(item), 30);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords WHERE InspectorName = 'Mine'")), 0);
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_TRUE(boxes().first().contains(QStringLiteral("Another user changed the service record of %1 meanwhile").arg(sent)))
            << boxes().first().toStdString();
        EXPECT_FALSE(main.inTransaction());
    }
}

// Covers both forms of the call: one is given the row as read and keeps it up to date, the other
// just the stage the caller saw.
TEST_P(IMTEItemStoreTest, TheStageIsWrittenOnlyOverTheStageRead)
{
    addItem(1, 1, QStringLiteral("G-1"));
    IMTEItemRowRead read = readRow(1);
    ASSERT_EQ(UpdateIMTENotification(1, 2, read), 2);
    EXPECT_EQ(read.value(QStringLiteral("NotificationSent")).toInt(), 2) << "read holds the stage written";
    ASSERT_EQ(UpdateIMTENotification(1, 0, read), 0) << "the next write goes over its own";

    // Another user's notice meanwhile is never written over.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ItemsRegister SET NotificationSent = 3 WHERE ItemID = 1"));
    // The read holds 0 from the write before and the row holds 3, so nothing is stored and one box
    // is shown.
    EXPECT_EQ(UpdateIMTENotification(1, 1, read), -1);
    EXPECT_TRUE(read.changedMeanwhile);
    EXPECT_EQ(itemField(1, "NotificationSent").toInt(), 3);
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_EQ(UpdateIMTENotification(1, 2, 0), -1) << "a grid row read before the notice";
    EXPECT_EQ(itemField(1, "NotificationSent").toInt(), 3);
    // The caller saw stage 1 and the row has 3, but 3 is also what he wants to store, so there is
    // nothing to lose.
    EXPECT_EQ(UpdateIMTENotification(1, 3, 1), 3) << "the stage already stored is no conflict";
    // The stage given matches the stored 3, so the write goes through.
    EXPECT_EQ(UpdateIMTENotification(1, 0, 3), 0);
    EXPECT_EQ(itemField(1, "NotificationSent").toInt(), 0);
}

// Takes the conflict cell by cell: the same cell, another cell, the outcome, and last the item's
// own save with its records.
TEST_P(IMTEItemStoreTest, AServiceRecordAnotherUserChangedMeanwhileIsNeverWrittenOver)
{
    addItem(1, 1, QStringLiteral("G-1"));
    row("0", "01/03/2024", "05/03/2024", "06/03/2024", "Calib Co", "Passed");
    ASSERT_TRUE(saveRecords(1));
    loadRecords(1);
    ASSERT_EQ(grid_.count(), 1);

    // The same cell: nothing of the save is stored.
    conn().exec(QStringLiteral("UPDATE tblIMTE_ServiceRecords SET InspectorName = 'Theirs' WHERE RecordID = 1"));
    grid_.setCell(0, "SupplierName", QStringLiteral("Mine"));
    // Nobody else touched the notes, yet they must stay empty as well: a record is stored with all
    // its changes or with none.
    grid_.setCell(0, "Notes", QStringLiteral("checked"));
    EXPECT_FALSE(saveRecords(1));
    EXPECT_EQ(value(QStringLiteral("SELECT InspectorName FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString(),
              QStringLiteral("Theirs"));
    EXPECT_TRUE(value(QStringLiteral("SELECT Notes FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString().isEmpty());
    EXPECT_TRUE(records_.records[1].changedMeanwhile);
    EXPECT_EQ(boxes().size(), 1);
    // Once told, the user's second save writes his values.
    ASSERT_TRUE(saveRecords(1));
    EXPECT_EQ(value(QStringLiteral("SELECT InspectorName FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString(),
              QStringLiteral("Mine"));

    // Another cell: theirs stays, this user's is written.
    loadRecords(1);
    conn().exec(QStringLiteral("UPDATE tblIMTE_ServiceRecords SET Notes = 'Their note' WHERE RecordID = 1"));
    // The one cell this user changes. The grid still has the old notes, but as they equal the
    // notes read they are not written over the new ones.
    grid_.setCell(0, "DateReturned", QStringLiteral("07/03/2024"));
    ASSERT_TRUE(saveRecords(1));
    EXPECT_EQ(value(QStringLiteral("SELECT Notes FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString(),
              QStringLiteral("Their note"));
    // Cut to ten characters, so a time part after the date does not matter to the comparison.
    EXPECT_EQ(value(QStringLiteral("SELECT DateReturned FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString().left(10),
              QStringLiteral("2024-03-07"));

    // The outcome: another user's result meanwhile stays.
    loadRecords(1);
    conn().exec(QStringLiteral("UPDATE tblIMTE_ServiceValues SET Passed = 0, MeasuredValue = '9' WHERE fRecordID = 1"));
    // Both users changed the measured value, one to 9 and one to 5, so the outcome is refused just
    // as a record would be.
    grid_.setCell(0, "MeasuredValue", QStringLiteral("5"));
    EXPECT_FALSE(saveRecords(1));
    EXPECT_EQ(value(QStringLiteral("SELECT MeasuredValue FROM tblIMTE_ServiceValues WHERE fRecordID = 1")).toString(),
              QStringLiteral("9"));

    // The item's save with its records stores nothing either.
    loadRecords(1);
    // Taken before the other user's change to the service record. The item's row itself has no
    // conflict; the note is lost only because it shares one write with the record.
    IMTEItemRowRead read = readRow(1);
    IMTEItemRecord r = record(QStringLiteral("G-1"));
    r.ItemID = 1;
    r.Notes = QStringLiteral("item note");
    conn().exec(QStringLiteral("UPDATE tblIMTE_ServiceRecords SET InspectorName = 'Again' WHERE RecordID = 1"));
    grid_.setCell(0, "SupplierName", QStringLiteral("Mine again"));
    EXPECT_FALSE(SaveIMTEItemWithRecords(r, grid_, QStringLiteral(";"), read, records_));
    EXPECT_TRUE(itemField(1, "Notes").toString().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT InspectorName FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString(),
              QStringLiteral("Again"));
}

// A delete is held against the record and its outcome as read: another
// user's change meanwhile refuses it with a box, and the user's next save,
// once told, deletes it.
TEST_P(IMTEItemStoreTest, DeletingARecordAnotherUserChangedMeanwhileIsRefused)
{
    addItem(1, 1, QStringLiteral("G-1"));
    // The three ways in which a record may differ from what the user saw: the record changed, its
    // outcome changed, its outcome removed.
    const struct
    {
        const char* change;
    } cases[] = {
        {"UPDATE tblIMTE_ServiceRecords SET InspectorName = 'Theirs' WHERE RecordID = 1"},
        {"UPDATE tblIMTE_ServiceValues SET Passed = 0 WHERE fRecordID = 1"},
        {"DELETE FROM tblIMTE_ServiceValues WHERE fRecordID = 1"},
    };
    for (const auto& c : cases) {
        // The values go before the records they point to. With both tables empty the next record
        // gets key 1 again, which the SQL of each case and the deleted list rely on.
        conn().exec(QStringLiteral("DELETE FROM tblIMTE_ServiceValues"));
        conn().exec(QStringLiteral("DELETE FROM tblIMTE_ServiceRecords"));
        grid_.removeAll();
        row("0", "01/03/2024", "05/03/2024", "06/03/2024", "Calib Co", "Passed");
        ASSERT_TRUE(saveRecords(1));
        loadRecords(1);
        ASSERT_EQ(grid_.count(), 1);
        prompt().clear();
        conn().exec(QLatin1String(c.change));
        grid_.removeItem(0);
        EXPECT_FALSE(saveRecords(1, QStringLiteral(";1;"))) << c.change;
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords")), 1) << c.change;
        ASSERT_EQ(boxes().size(), 1) << c.change;
        EXPECT_TRUE(boxes().first().contains(QStringLiteral("Another user changed the service record of 01/03/2024")))
            << boxes().first().toStdString();
        // The same list sent again without a load. The refusal left records_ with the present
        // state, so the delete now matches and goes through, even where the outcome row is already
        // gone.
        ASSERT_TRUE(saveRecords(1, QStringLiteral(";1;"))) << c.change;
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords")), 0) << c.change;
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceValues")), 0) << c.change;
    }
    // Unchanged meanwhile: deleted at once.
    grid_.removeAll();
    row("0", "01/03/2024", "05/03/2024", "06/03/2024", "Calib Co", "Passed");
    ASSERT_TRUE(saveRecords(1));
    loadRecords(1);
    // Built from the key in the grid, before the row is removed.
    const QString deleted = QLatin1Char(';') + grid_.cell(0, "RecordID") + QLatin1Char(';');
    grid_.removeItem(0);
    prompt().clear();
    ASSERT_TRUE(saveRecords(1, deleted));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords")), 0);
    EXPECT_EQ(boxes(), QStringList());
}

// A record with a service date but no outcome row has no result: the grid
// shows none, and a save of its other cells invents none.
TEST_P(IMTEItemStoreTest, ARecordWithoutAnOutcomeShowsNoResultAndGetsNoneOnSave)
{
    addItem(1, 1, QStringLiteral("G-1"));
    // Stores the record alone, without a values row, which a service date in the grid does not
    // make up for.
    addRecord(1, 1, QDate(2024, 3, 1), QDate(2024, 3, 5), QDate(2024, 3, 6), QStringLiteral("Calib Co"));
    loadRecords(1);
    ASSERT_EQ(grid_.count(), 1);
    EXPECT_EQ(grid_.cell(0, "Result"), QString());
    // A record without a result does not count as passed, though it has a service date.
    EXPECT_EQ(GetLastPassedService(grid_, QStringLiteral("SERVICE_DATE")), QString());
    // A change to the record only, so the save has to write one table and leave the other empty.
    grid_.setCell(0, "DateServiced", QStringLiteral("04/03/2024"));
    ASSERT_TRUE(saveRecords(1));
    EXPECT_EQ(value(QStringLiteral("SELECT DateOfService FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString().left(10),
              QStringLiteral("2024-03-04"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceValues")), 0) << "no outcome nobody chose";

    // Once the user picks one it is stored, and shown.
    loadRecords(1);
    grid_.setCell(0, "Result", QStringLiteral("Passed"));
    ASSERT_TRUE(saveRecords(1));
    loadRecords(1);
    EXPECT_EQ(grid_.cell(0, "Result"), QStringLiteral("Passed"));
    EXPECT_EQ(value(QStringLiteral("SELECT Passed FROM tblIMTE_ServiceValues WHERE fRecordID = 1")).toInt(), 1);
}

TEST_P(IMTEItemStoreTest, TheItemAndItsRecordsAreStoredTogetherOrNotAtAll)
{
    IMTEItemRecord r = record(QStringLiteral("G-1"));
    row("0", "01/03/2024", "05/03/2024", "06/03/2024", "Calib Co", "Passed");
    // The item is stored first within the write, as its new key 1 is needed for the record's
    // fItemID.
    ASSERT_TRUE(SaveIMTEItemWithRecords(r, grid_, QStringLiteral(";"), unread_, records_));
    EXPECT_EQ(r.ItemID, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT fItemID FROM tblIMTE_ServiceRecords")).toInt(), 1);

    IMTEItemRecord second = record(QStringLiteral("G-2"));
    grid_.removeAll();
    // A record the database refuses (a provider name longer than its column)
    // undoes the item too.
    row("0", "01/03/2024", "", "", QString(300, u'x').toLatin1().constData());
    // The item alone would be fine and gets its key before the record fails. Undoing the write
    // also sets the key back to 0, so a later save would again take the item as new.
    EXPECT_FALSE(SaveIMTEItemWithRecords(second, grid_, QStringLiteral(";"), unread_, records_));
    EXPECT_EQ(second.ItemID, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ItemsRegister")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords")), 1);
    EXPECT_EQ(boxes().size(), 1);
}

// A User records the services of the items he holds as stored; of any
// other item nothing, alone or with the item's own save, and says why.
TEST_P(IMTEItemStoreTest, AUserRecordsTheServicesOfTheItemsHeHoldsOnly)
{
    addUser(5, QStringLiteral("Uwe User"), QString(), kLevelUser);
    addUser(6, QStringLiteral("Otto Officer"), QString(), kLevelOfficer);
    // Looked up by item key, so the first entry is a filler: item 1 is held by user 2, item 2 by
    // user 5, item 3 by nobody.
    const int holders[] = {0, 2, 5, 0};
    for (int id : {1, 2, 3})
        addItem(id, 1, QStringLiteral("G-%1").arg(id), {{"HolderUserID", holders[id]}});
    const QString refusal = QStringLiteral("IMTE - Save IMTE Item Service Record|Only the holder of this item, a ZAV "
                                           "Officer or an Administrator can record its services. Your access level "
                                           "does not allow it.");
    struct Case
    {
        int userID;
        int level;
        int itemID;
        bool stored;
    };
    const Case cases[] = {
        {2, kLevelUser, 1, true},  {2, kLevelUser, 2, false},   {2, kLevelUser, 3, false},
        {5, kLevelUser, 1, false}, {6, kLevelOfficer, 2, true}, {6, kLevelOfficer, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "user " << c.userID << " item " << c.itemID);
        // The login names an administrator and the stored level is then set to the case's own. The
        // results follow the stored level: user 2 is refused item 2 in spite of this login.
        logIn(c.userID, QStringLiteral("Person"), kLevelAdministrator);
        conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = ? WHERE UserID = ?"),
                    {c.level, c.userID});
        const int before = count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords WHERE fItemID = %1").arg(c.itemID));
        prompt().clear();
        grid_.removeAll();
        // Forgets the records of the case before, so that this save starts from no earlier read.
        records_ = {};
        row("0", "01/03/2024", "", "", "Calib Co");
        EXPECT_EQ(saveRecords(c.itemID), c.stored);
        // The same through the item's save with its records.
        IMTEItemRecord r = record(QStringLiteral("G-%1").arg(c.itemID));
        r.ItemID = c.itemID;
        // The same holder as stored, so the item's save makes no change of holder on the side.
        r.UserID = holders[c.itemID];
        IMTEItemRowRead read = readRow(c.itemID);
        EXPECT_EQ(SaveIMTEItemWithRecords(r, grid_, QStringLiteral(";"), read, records_), c.stored);
        // Both saves store the same grid row, which still has the key 0 and is therefore new each
        // time: two more records if allowed, none if refused.
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords WHERE fItemID = %1").arg(c.itemID)),
                  before + (c.stored ? 2 : 0));
        if (!c.stored)
            EXPECT_EQ(boxes(), (QStringList{refusal, refusal}));
        else
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    }
}

// The check gives the first row that fails, counted from 0, with the message for the user, or -1
// and no message if all pass.
TEST_P(IMTEItemStoreTest, TheServiceGridsChecksAndItsLastPassedService)
{
    EXPECT_EQ(CheckIMTEServiceRecords(grid_).row, -1) << "an empty grid passes";
    EXPECT_EQ(GetLastPassedService(grid_, QStringLiteral("SERVICE_DATE")), QString());
    const struct
    {
        QStringList rows;  // id|sent|serviced|returned|result, first row first
        // A record not yet back passes above a newly added one, but not below a later one, and not
        // as the first of two new ones. Dates on the same day pass; a service dated 04/03 for an
        // item sent on 05/03 does not.
        int failing;
        const char* message;
    } cases[] = {
        {{"3|01/03/2025|||", "0|01/04/2025|||"}, -1, ""},
        {{"3|01/03/2025|||", "2|01/02/2025|||"}, 1, "This record must have a valid Date Serviced and Date Returned."},
        {{"3||||"}, 0, "This record must have a valid Date Sent."},
        {{"3|01/03/2025|01/03/2025|01/03/2025|Passed"}, -1, ""},
        {{"3|01/03/2025|||Passed"}, 0, "This record must have a Date Serviced."},
        {{"3|01/03/2025|||", "0|01/03/2025||02/03/2025|"}, 1, "This record must have a valid Result."},
        {{"3|05/03/2025|04/03/2025||Failed"}, 0, "Date Sent must be before the Date Serviced."},
        {{"3|05/03/2025|05/03/2025|04/03/2025|Failed"}, 0, "Date Sent must be before the Date Returned."},
        {{"0|05/03/2025|||", "0|06/03/2025|||"}, 0, "This record must have a valid Date Serviced and Date Returned."},
    };
    for (const auto& c : cases) {
        grid_.removeAll();
        for (const QString& text : c.rows) {
            // Empty parts are kept by the split, so each text gives five fields and f[4] is there
            // even when the result is empty.
            const QStringList f = text.split(QLatin1Char('|'));
            row(f[0].toLatin1().constData(), f[1].toLatin1().constData(), f[2].toLatin1().constData(),
                f[3].toLatin1().constData(), "", f[4].toLatin1().constData());
        }
        const ServiceRecordsCheck check = CheckIMTEServiceRecords(grid_);
        EXPECT_EQ(check.row, c.failing) << c.rows.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(check.message, QLatin1String(c.message)) << c.rows.join(QStringLiteral(" / ")).toStdString();
    }
    // Four rows that differ in what decides: records 3 and 2 passed on the same day, record 1 was
    // serviced later but failed, and the last passed long before. The date asked for is
    // 05/03/2025, and of the two with that date key 3 wins over key 2.
    grid_.removeAll();
    row("3", "01/03/2025", "05/03/2025", "05/03/2025", "B Labs", "Passed");
    row("2", "01/02/2025", "05/03/2025", "05/03/2025", "A Labs", "Passed");
    row("1", "01/01/2025", "09/03/2025", "09/03/2025", "C Labs", "Failed");
    row("0", "01/01/1920", "01/01/1930", "01/01/1930", "Old Labs", "Passed");
    EXPECT_EQ(GetLastPassedService(grid_, QStringLiteral("SERVICE_DATE")), QStringLiteral("05/03/2025"));
    EXPECT_EQ(GetLastPassedService(grid_, QStringLiteral("SERVICE_INSPECTOR")), QStringLiteral("B Labs"))
        << "the higher of two on the same day; a failed one never counts";
}

// The tests above take a parameter, the engine, and run only once the suite is instantiated with
// its values.
ZAV_INSTANTIATE_DB_TEST(IMTEItemStoreTest);

}  // namespace
