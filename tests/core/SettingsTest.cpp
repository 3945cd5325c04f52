/*
 * Checks how the single row of tblZAV_Settings is read and written, one column at a time by
 * GetZAVSetting and SaveZAVSetting and as a record by RetrieveSettings. Values go in as variants
 * and come back as text, whatever the column's type. A save is decided by the level in the user's
 * stored row, and, when given the value a window showed, by whether the column has changed since.
 * Failures come back as false, empty text or an untouched record together with a message box, so
 * the tests count boxes and clear them before a step that is judged by its own.
 */
#include "core/Settings.h"

#include "core/AccessRights.h"
#include "core/Connections.h"

#include "CoreDbFixture.h"

using namespace zav;

namespace {

using SettingsTest = coretest::CoreAdminDbTest;

TEST_P(SettingsTest, ValuesReadBackInTheirTextForm)
{
    struct Case
    {
        QString column;
        QVariant value;
        QString text;
    };
    // Cases run in order on the same row, and several columns come twice with different values, so
    // the second read fails if the first value lingers. The lower-case companyname shows that the
    // case of a column name does not matter.
    const Case cases[] = {
        {QStringLiteral("PesterMode"), 1, QStringLiteral("True")},
        {QStringLiteral("PesterMode"), 0, QStringLiteral("False")},
        {QStringLiteral("UseNRVJobs"), -1, QStringLiteral("True")},  // a check box's value
        {QStringLiteral("UseNRVDocInfo"), QStringLiteral("True"), QStringLiteral("True")},
        {QStringLiteral("UseNRVDocInfo"), QStringLiteral("False"), QStringLiteral("False")},
        {QStringLiteral("IMTEPreNotify"), 7, QStringLiteral("7")},
        {QStringLiteral("IMTEPreNotify"), 120, QStringLiteral("120")},
        {QStringLiteral("CompanyCode"), QStringLiteral("ORX"), QStringLiteral("ORX")},
        {QStringLiteral("SIRReferencePrefix"), QStringLiteral("NCR-%YY%-"), QStringLiteral("NCR-%YY%-")},
        {QStringLiteral("ZAVRecordsPath"), QStringLiteral("/srv/records/"), QStringLiteral("/srv/records/")},
        {QStringLiteral("ZAVRecordsPath"), QStringLiteral("/srv/other/"), QStringLiteral("/srv/other/")},
        {QStringLiteral("companyname"), QStringLiteral("Acme Ltd"), QStringLiteral("Acme Ltd")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.toStdString() + " = " + c.value.toString().toStdString());
        EXPECT_TRUE(SaveZAVSetting(c.column, c.value));
        // Nothing is cached: the row itself holds the new value.
        EXPECT_EQ(GetZAVSetting(c.column), c.text);
    }
    // The -1 saved above was stored as 1, so a flag has one true value in the table. The row count
    // shows that saving updates the row and never adds one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UseNRVJobs FROM tblZAV_Settings")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblZAV_Settings")).toInt(), 1);
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_P(SettingsTest, NullAndEmptyValuesReadAsEmptyText)
{
    // Written by SQL to put real NULLs in the row. A flag thus has three readings, "True", "False"
    // and empty, and a caller must not take empty for "False".
    sql(QStringLiteral("UPDATE tblZAV_Settings SET DBVersion = NULL, IMTEPreNotify = NULL, UseNRVUsers = NULL, "
                       "CompanyName = ''"));
    for (const char* column : {"DBVersion", "IMTEPreNotify", "UseNRVUsers", "CompanyName", "UseNRVServerName"})
        EXPECT_EQ(GetZAVSetting(QString::fromLatin1(column)), QString()) << column;
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_P(SettingsTest, AnUnknownColumnGivesTheWarningBoxAndEmptyText)
{
    // An empty result alone does not tell an unknown column from an empty one; only the box does.
    EXPECT_EQ(GetZAVSetting(QStringLiteral("NoSuchSetting")), QString());
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Get ZAV Setting"));
    EXPECT_EQ(boxes().lastBox().icon, ui::Icon::Exclamation);
    // 3265 is the ADO error number for an item not found in a collection.
    EXPECT_TRUE(boxes().lastBox().text.startsWith(QStringLiteral("Error (3265) "))) << boxes().lastBox().text.toStdString();

    // Without this the count below would include the box from the read.
    boxes().clear();
    EXPECT_FALSE(SaveZAVSetting(QStringLiteral("NoSuchSetting"), QStringLiteral("x")));
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Save ZAV Setting"));
    EXPECT_TRUE(boxes().lastBox().text.startsWith(QStringLiteral("Error (3265) ")));
}

TEST_P(SettingsTest, WithoutTheRowNothingIsReadAndAFailedSaveIsReported)
{
    // With no row, reading stays silent while saving reports: a reader gets the same empty text as
    // for NULL, but a lost save has to be told.
    sql(QStringLiteral("DELETE FROM tblZAV_Settings"));
    for (const char* column : {"DBVersion", "PesterMode", "IMTEPreNotify", "ZAVRecordsPath"})
        EXPECT_EQ(GetZAVSetting(QString::fromLatin1(column)), QString()) << column;
    EXPECT_EQ(boxes().boxCount(), 0);

    EXPECT_FALSE(SaveZAVSetting(QStringLiteral("ZAVRecordsPath"), QStringLiteral("/srv/records/")));
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Save ZAV Setting"));
    EXPECT_EQ(boxes().lastBox().icon, ui::Icon::Exclamation);
    EXPECT_TRUE(boxes().lastBox().text.contains(QStringLiteral("ZAVRecordsPath")));
    // The failed save must not create the missing row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblZAV_Settings")).toInt(), 0);

    // The company name is set beforehand to show that it survives when there is nothing to read.
    // The box count is still 1 afterwards, so RetrieveSettings added none.
    SettingsRecord record;
    record.CompanyName = QStringLiteral("kept");
    RetrieveSettings(record);
    EXPECT_EQ(record.CompanyName, QStringLiteral("kept"));
    EXPECT_EQ(record.DBVersion, QString());
    EXPECT_EQ(record.EmailORXSales, QString());
    EXPECT_EQ(boxes().boxCount(), 1);
}

// CompanyName is the exception: NULL leaves the record's value alone, while the other fields are
// overwritten. DBVersion starts as "old" to prove that.
TEST_P(SettingsTest, RetrieveSettingsKeepsTheCompanyNameWhenItIsNull)
{
    sql(QStringLiteral("UPDATE tblZAV_Settings SET CompanyName = NULL, ORXWebSite = 'www.orx.example', "
                       "EmailORXSupport = 'support@orx.example', EmailORXSales = 'sales@orx.example', "
                       "EmailORXOrders = 'orders@orx.example', DBVersion = '3.2.1'"));
    SettingsRecord record;
    record.CompanyName = QStringLiteral("Previous Ltd");
    record.DBVersion = QStringLiteral("old");
    RetrieveSettings(record);
    EXPECT_EQ(record.CompanyName, QStringLiteral("Previous Ltd"));
    EXPECT_EQ(record.ORXWebSite, QStringLiteral("www.orx.example"));
    EXPECT_EQ(record.EmailORXSupport, QStringLiteral("support@orx.example"));
    EXPECT_EQ(record.EmailORXSales, QStringLiteral("sales@orx.example"));
    EXPECT_EQ(record.EmailORXOrders, QStringLiteral("orders@orx.example"));
    EXPECT_EQ(record.DBVersion, QStringLiteral("3.2.1"));

    // The same record is used again: the company name is now replaced, and the NULL empties
    // EmailORXSales, which held an address from the first call.
    sql(QStringLiteral("UPDATE tblZAV_Settings SET CompanyName = 'Acme Ltd', EmailORXSales = NULL"));
    RetrieveSettings(record);
    EXPECT_EQ(record.CompanyName, QStringLiteral("Acme Ltd"));
    EXPECT_EQ(record.EmailORXSales, QString());
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_P(SettingsTest, WithoutAMainConnectionEachRoutineShowsItsBox)
{
    // Each of the three calls below must show exactly one box, and the boxes are then checked by
    // position, so the order of the calls matters.
    gMainConnection().close();
    EXPECT_EQ(GetZAVSetting(QStringLiteral("DBVersion")), QString());
    EXPECT_FALSE(SaveZAVSetting(QStringLiteral("DBVersion"), QStringLiteral("9.9.9")));
    SettingsRecord record;
    record.DBVersion = QStringLiteral("kept");
    RetrieveSettings(record);
    // When the read itself fails, the record is left as it was, so a caller keeps its earlier
    // values.
    EXPECT_EQ(record.DBVersion, QStringLiteral("kept"));

    ASSERT_EQ(boxes().boxCount(), 3);
    EXPECT_EQ(boxes().boxes().at(0).title, QStringLiteral("ZAV - Get ZAV Setting"));
    // 3704 is the ADO error number for an operation on a closed object.
    EXPECT_TRUE(boxes().boxes().at(0).text.startsWith(QStringLiteral("Error (3704) ")));
    EXPECT_EQ(boxes().boxes().at(1).title, QStringLiteral("ZAV - Save ZAV Setting"));
    // RetrieveSettings words its box differently from the other two: the number stands in square
    // brackets and the table's name closes the text.
    const auto& old = boxes().boxes().at(2);
    EXPECT_EQ(old.title, QStringLiteral("Zavora - Retrieve Settings"));
    EXPECT_EQ(old.icon, ui::Icon::Exclamation);
    EXPECT_TRUE(old.text.startsWith(QStringLiteral("[Error 3704] "))) << old.text.toStdString();
    EXPECT_TRUE(old.text.endsWith(QStringLiteral(" <tblZAV_Settings>"))) << old.text.toStdString();
}

TEST_P(SettingsTest, EachSettingNeedsItsLevelAsStored)
{
    struct Case
    {
        const char* column;
        QVariant value;
        int storedLevel;  // the level in the user's row; in memory he is an Administrator
        bool saved;
    };
    // The pairs mark the thresholds: SIRReferencePrefix is refused at level 1 and saved at 2,
    // IMTEPreNotify is refused at 0 and saved at 1, and SurveySent needs no more than 0.
    const Case cases[] = {
        {"SIRReferencePrefix", QStringLiteral("X-"), 1, false},
        {"PesterMode", 1, 1, false},
        {"UseNRVUsers", 1, 0, false},
        {"ZAVRecordsPath", QStringLiteral("/elsewhere/"), 1, false},
        {"IMTEPreNotify", 30, 0, false},
        {"IMTEPreNotify", 30, 1, true},
        {"SIRReferencePrefix", QStringLiteral("NCR-"), 2, true},
        {"SurveySent", 1, 0, true},
    };
    // Raised before use, so the cases log in as users 11 to 18 and none meets the level stored for
    // another.
    int userID = 10;
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(column.toStdString() + " by level " + std::to_string(c.storedLevel));
        // Emptied first, so that text afterwards means the save was written and empty text means
        // it was not.
        sql(QStringLiteral("UPDATE tblZAV_Settings SET %1 = NULL").arg(column));
        logInAs(c.storedLevel, ++userID);
        // Set after the login so that memory and table disagree. A save that trusted the level in
        // memory would let every case through.
        gCurrentUser.ZAVAccessLevel = kLevelAdministrator;
        boxes().clear();
        EXPECT_EQ(SaveZAVSetting(column, c.value), c.saved);
        if (c.saved) {
            EXPECT_EQ(boxes().boxCount(), 0);
            EXPECT_FALSE(GetZAVSetting(column).isEmpty());
        } else {
            ASSERT_EQ(boxes().boxCount(), 1);
            EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Save ZAV Setting"));
            EXPECT_TRUE(boxes().lastBox().text.startsWith(QStringLiteral("Only an Administrator")))
                << boxes().lastBox().text.toStdString();
            EXPECT_EQ(GetZAVSetting(column), QString());
        }
    }
}

// A window's save against the value it showed: nothing written when it is
// unchanged, refused when another user changed it meanwhile (the value shown
// then becomes the one stored now), no conflict when both gave it the same
// value; flags and numbers compare in their text form.
TEST_P(SettingsTest, ASaveAgainstTheValueShownKeepsAnotherUsersChange)
{
    struct Case
    {
        const char* column;
        QString shown;        // what the window read
        QVariant meanwhile;   // what another user stored since (invalid: nothing)
        QVariant value;       // what this window saves
        bool saved;
        QString stored;       // the column afterwards, as text
        QString shownAfter;
    };
    // In the sixth row the window showed False and saves 0, which reads as False: nothing is
    // written, and the other user's True stays although the window still shows False. In the
    // seventh, 14 differs from both the 7 shown and the 30 stored, so it is refused and the window
    // gets 30.
    const Case cases[] = {
        {"SIRReferencePrefix", "IR-", QVariant(), QStringLiteral("NCR-"), true, "NCR-", "NCR-"},
        {"SIRReferencePrefix", "IR-", QStringLiteral("SIR-"), QStringLiteral("IR-"), true, "SIR-", "IR-"},  // unchanged: not written
        {"SIRReferencePrefix", "IR-", QStringLiteral("SIR-"), QStringLiteral("NCR-"), false, "SIR-", "SIR-"},
        {"SIRReferencePrefix", "IR-", QStringLiteral("NCR-"), QStringLiteral("NCR-"), true, "NCR-", "NCR-"},
        {"PesterMode", "False", 1, -1, true, "True", "True"},
        {"PesterMode", "False", 1, 0, true, "True", "False"},
        {"IMTEPreNotify", "7", 30, 14, false, "30", "30"},
        {"IMTEPreNotify", "7", QVariant(), 14, true, "14", "14"},
    };
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(column.toStdString() + " shown " + c.shown.toStdString() + " saved as " + c.value.toString().toStdString());
        // Saved without a shown value, so nothing is compared; these two saves only set the scene.
        ASSERT_TRUE(SaveZAVSetting(column, c.shown));
        if (c.meanwhile.isValid())
            ASSERT_TRUE(SaveZAVSetting(column, c.meanwhile));
        boxes().clear();
        // A copy, because the save writes the value to show next back into its third argument.
        QString shown = c.shown;
        EXPECT_EQ(SaveZAVSetting(column, c.value, shown), c.saved);
        EXPECT_EQ(GetZAVSetting(column), c.stored);
        EXPECT_EQ(shown, c.shownAfter);
        if (c.saved) {
            EXPECT_EQ(boxes().boxCount(), 0);
        } else {
            ASSERT_EQ(boxes().boxCount(), 1);
            EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Save ZAV Setting"));
            EXPECT_TRUE(boxes().lastBox().text.startsWith(
                QStringLiteral("Another user changed the setting \"%1\" meanwhile").arg(SettingName(column))))
                << boxes().lastBox().text.toStdString();
        }
    }
}

// Refused for the level as stored, the window is handed the value stored
// now, neither what it read at opening nor what was typed.
TEST_P(SettingsTest, ARefusedSaveHandsBackTheValueStoredNow)
{
    // Saved before the login below, which lowers the stored level to one that may not change this
    // setting.
    ASSERT_TRUE(SaveZAVSetting(QStringLiteral("IMTEPreNotify"), 30));
    logInAs(kLevelUser, 40);
    gCurrentUser.ZAVAccessLevel = kLevelOfficer;
    boxes().clear();
    // Shown 7, typed 14 and stored 30 all differ, so the value handed back tells which of them was
    // used.
    QString shown = QStringLiteral("7");
    EXPECT_FALSE(SaveZAVSetting(QStringLiteral("IMTEPreNotify"), 14, shown));
    EXPECT_EQ(shown, QStringLiteral("30"));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("IMTEPreNotify")), QStringLiteral("30"));
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Save ZAV Setting"));
}

// A level that cannot be read is a lost connection, said as one, never a
// level too low.
TEST_P(SettingsTest, ALevelThatCannotBeReadIsSaidAsALostConnection)
{
    gMainConnection().close();
    EXPECT_FALSE(SaveZAVSetting(QStringLiteral("SIRReferencePrefix"), QStringLiteral("NCR-")));
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Save ZAV Setting"));
    // The check of the level comes before the write, so a lost connection is met there and the
    // text can promise that nothing was changed.
    EXPECT_TRUE(boxes().lastBox().text.startsWith(QStringLiteral("Your access level could not be read, so nothing was "
                                                                "changed: the connection to the database was lost")))
        << boxes().lastBox().text.toStdString();
    EXPECT_FALSE(boxes().lastBox().text.contains(QStringLiteral("Only an Administrator")));
    // -1 lies below every real level used here, so code that compares levels must test for it
    // first, or a lost connection would pass for a user without rights.
    EXPECT_EQ(StoredAccessLevel(), -1);
    EXPECT_EQ(StoredLevelUnread(), boxes().lastBox().text);
}

// TEST_P only defines the tests; they run once for each parameter given here, and without this
// line none of them would run.
ZAV_INSTANTIATE_DB_TEST(SettingsTest);

}  // namespace
