/*
 * Checks where records are kept on disk: the root folder from the settings, the module folders
 * under it, and the sub-folders defined for each record type. InitRecordsLocation turns the stored
 * root into the global paths. The definitions go from the database into a grid, are edited there
 * and are saved back, and CreateSubFolders and GetSubFolderPath then use them on disk. The tests
 * run against a real database and a temporary home, and what the user would be told is read from
 * the recorded message boxes. The saving and creating tests lean on two definitions the database
 * starts with for type 6, Agenda as 1 and Minutes as 2.
 */
#include "core/RecordsLocation.h"

#include "CoreDbFixture.h"
#include "core/Settings.h"
#include "platform/ui/GridModel.h"

#include <QDirIterator>

using namespace zav;
using coretest::home;

namespace {

// What an Administrator's start makes below the root. The supplier folder is left out on purpose:
// its path is set, but the folder is not made.
const QStringList kModuleFolders = {
    QStringLiteral("ZAV Graphics"),        QStringLiteral("Documented Information/Templates"),
    QStringLiteral("Improvement Records"), QStringLiteral("IMTE Records"),
    QStringLiteral("Incident Records"),    QStringLiteral("Risk Records"),
    QStringLiteral("ADI Records"),         QStringLiteral("Management Review Records"),
    QStringLiteral("Management Review Records/Review Actions"),
};

// Copies the globals as they are at the moment of the call, so it has to be called again after
// each change. The order is the one the expected list further down is written in.
QStringList recordGlobals()
{
    return {gRecordsPath,      gImprovementRecordsPath, gRiskRecordsPath,     gIncidentRecordsPath,
            gADIRecordsPath,   gReviewRecordsPath,      gIMTERecordsPath,     gSupplierRecordsPath,
            gDocInfoRecordsPath, gGraphicsRecordsPath};
}

class RecordsLocationTest : public coretest::CoreAdminDbTest
{
protected:
    // The base class goes first. The column order set here is what the tab-separated rows in the
    // tests rely on: id, path, active.
    void SetUp() override
    {
        coretest::CoreAdminDbTest::SetUp();
        grid.setColumns({{QStringLiteral("FolderID"), QStringLiteral("Folder ID")},
                         {QStringLiteral("FolderPath"), QStringLiteral("Folder Path")},
                         {QStringLiteral("Active"), QStringLiteral("Active")}});
    }

    // There is no WHERE, as the settings are treated as a single row. A null QVariant stores NULL,
    // which is not the same stored value as an empty text.
    void setRoot(const QVariant& root) { sql(QStringLiteral("UPDATE tblZAV_Settings SET ZAVRecordsPath = ?"), {root}); }
    QString storedRoot() { return scalar(QStringLiteral("SELECT ZAVRecordsPath FROM tblZAV_Settings")).toString(); }

    // The stored definitions of a type as "id:name:active", by id.
    QStringList stored(int type)
    {
        // The cells come back as one flat list, three to a row, hence r * 3 plus the column below.
        const db::RowSet rows = conn().select(
            QStringLiteral("SELECT RecordsFolderID, RecordsFolderName, Active FROM tblZAV_RecordsFolders "
                           "WHERE RecordTypeID = ? ORDER BY RecordsFolderID"),
            {type});
        QStringList list;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            list << QStringLiteral("%1:%2:%3")
                        .arg(rows.cells.at(r * 3).toString(), rows.cells.at(r * 3 + 1).toString(),
                             rows.cells.at(r * 3 + 2).toString());
        return list;
    }
    // Goes straight to the table, past the checks of SaveRecordsFolders, so a test can also store
    // names that saving would refuse.
    void addDefinition(int type, int id, const QString& name, int active)
    {
        sql(QStringLiteral("INSERT INTO tblZAV_RecordsFolders (RecordTypeID, RecordsFolderID, RecordsFolderName, Active) "
                           "VALUES (?, ?, ?, ?)"),
            {type, id, name, active});
    }

    // Rows the user typed into the grid, every cell of them.
    void typeRows(const QStringList& rows)
    {
        // Blank rows are laid down first and each cell is then set by itself, as an edit. This
        // matters because saving writes only what was changed in the grid.
        grid.setRows(QStringList(rows.size(), QString()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                grid.setCell(r, c, rows.at(r).section(QLatin1Char('\t'), c, c));
    }

    ui::GridModel grid;
};

// NULL and an empty text both count as not configured. Only level 2 is told, but the paths stay
// empty at each level, so nobody works with a path that starts at "/".
TEST_P(RecordsLocationTest, UnsetRootIsReportedToAnAdministratorOnly)
{
    for (const QVariant& root : {QVariant(), QVariant(QStringLiteral(""))}) {
        setRoot(root);
        for (int level : {0, 1, 2}) {
            SCOPED_TRACE(level);
            // The boxes add up over calls, so each round starts from none.
            boxes().clear();
            InitRecordsLocation(level);
            if (level == 2) {
                ASSERT_EQ(boxes().boxCount(), 1);
                EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Records Location"));
                EXPECT_EQ(boxes().lastBox().icon, ui::Icon::Exclamation);
                EXPECT_EQ(boxes().lastBox().text, QStringLiteral("The Zavora records folder has not been configured!"));
            } else {
                EXPECT_EQ(boxes().boxCount(), 0);
            }
            for (const QString& global : recordGlobals())
                EXPECT_EQ(global, QString());
        }
    }
}

TEST_P(RecordsLocationTest, MissingRootIsReportedToAnAdministratorAndChangesNothing)
{
    const QString missing = home() + QStringLiteral("/no such records");
    setRoot(missing);
    // A value from before is put in to show that a missing root leaves the globals alone. If they
    // were cleared instead, the comparison below would catch it.
    gRecordsPath = QStringLiteral("/earlier/");
    InitRecordsLocation(1);
    EXPECT_EQ(boxes().boxCount(), 0);
    InitRecordsLocation(2);
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Records Location"));
    EXPECT_EQ(boxes().lastBox().text, QStringLiteral("The Zavora records folder was not found!\r\n") + missing);
    EXPECT_EQ(gRecordsPath, QStringLiteral("/earlier/"));
    EXPECT_EQ(gRiskRecordsPath, QString());
    // A missing root is reported, not made: it may be a share that is away for the moment, and an
    // empty folder would hide that.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(storedRoot(), missing);
}

TEST_P(RecordsLocationTest, ExistingRootSetsTheModuleFoldersAndIsWrittenBackWithASlash)
{
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        const QString root = home() + QStringLiteral("/Records %1").arg(level);
        // One module folder exists beforehand with a file in it, to show that making the others
        // does not disturb it.
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Improvement Records")));
        coretest::writeBytes(root + QStringLiteral("/Improvement Records/NCR-001.txt"), "kept");
        setRoot(root);
        boxes().clear();

        InitRecordsLocation(level);
        EXPECT_EQ(boxes().boxCount(), 0);
        // The root is stored without the slash, so this is the form the code has to arrive at by
        // itself.
        const QString r = root + QLatin1Char('/');
        // Only an Administrator may change the setting; the folders carry the
        // slash either way.
        EXPECT_EQ(storedRoot(), level == 2 ? r : root);
        EXPECT_EQ(recordGlobals(),
                  QStringList({r, r + QStringLiteral("Improvement Records/"), r + QStringLiteral("Risk Records/"),
                               r + QStringLiteral("Incident Records/"), r + QStringLiteral("ADI Records/"),
                               r + QStringLiteral("Management Review Records/"), r + QStringLiteral("IMTE Records/"),
                               r + QStringLiteral("Supplier Records/"), r + QStringLiteral("Documented Information/"),
                               r + QStringLiteral("ZAV Graphics/")}));
        // Only an administrator's start makes the missing module folders.
        for (const QString& folder : kModuleFolders)
            EXPECT_EQ(QFileInfo(r + folder).isDir(), level == 2 || folder == QStringLiteral("Improvement Records"))
                << folder.toStdString();
        // Missing even after the Administrator's start, although its global path was set above.
        // Whoever writes there has to make the folder first.
        EXPECT_FALSE(QFileInfo::exists(r + QStringLiteral("Supplier Records")));
        EXPECT_EQ(coretest::readBytes(r + QStringLiteral("Improvement Records/NCR-001.txt")), QByteArray("kept"));
    }
}

TEST_P(RecordsLocationTest, GetRecordsFoldersListsAllOrActiveDefinitionsByName)
{
    // The ids are chosen so that order by name and order by id differ: Actions 4, Agenda 1,
    // Attendance 3, Minutes 2. The definition of type 1 must not turn up among those of type 6.
    addDefinition(6, 3, QStringLiteral("Attendance"), 0);
    addDefinition(6, 4, QStringLiteral("Actions\\Evidence"), 1);
    addDefinition(1, 1, QStringLiteral("Assessments"), 1);

    // A leftover row shows that filling replaces the content of the grid and does not add to it.
    grid.addItem(QStringLiteral("stale\trow\t1"));
    GetRecordsFolders(grid, 6, false);
    EXPECT_EQ(grid.rowTexts(), QStringList({QStringLiteral("4\tActions\\Evidence\t1"), QStringLiteral("1\tAgenda\t1"),
                                            QStringLiteral("3\tAttendance\t0"), QStringLiteral("2\tMinutes\t1")}));
    GetRecordsFolders(grid, 6, true);
    EXPECT_EQ(grid.rowTexts(), QStringList({QStringLiteral("4\tActions\\Evidence\t1"), QStringLiteral("1\tAgenda\t1"),
                                            QStringLiteral("2\tMinutes\t1")}));
    // A type without definitions leaves an empty grid and is no error.
    GetRecordsFolders(grid, 5, false);
    EXPECT_EQ(grid.count(), 0);
    EXPECT_EQ(boxes().boxCount(), 0);
}

TEST_P(RecordsLocationTest, SavingANewTypeNumbersTheRowsInGridOrder)
{
    // The ids 7, 0 and 3 belong to nothing stored for this type, so they are ignored and the rows
    // become 1, 2 and 3 in grid order. Both "-1" and "True" are stored as 1.
    typeRows({QStringLiteral("7\tPhotos\t-1"), QStringLiteral("0\tStatements\\Witnesses\t0"),
                  QStringLiteral("3\tReports\tTrue")});
    ASSERT_TRUE(SaveRecordsFolders(grid, 3));
    EXPECT_EQ(stored(3), QStringList({QStringLiteral("1:Photos:1"), QStringLiteral("2:Statements\\Witnesses:0"),
                                      QStringLiteral("3:Reports:1")}));
    EXPECT_EQ(stored(6).size(), 2);  // other types untouched
    EXPECT_EQ(boxes().boxCount(), 0);
}

// Rows whose id is stored are updated; the others are added after the highest id. With 4 the
// highest, the row with 0 becomes 5 and the row with the unknown id 9 becomes 6. The free number 3
// is not filled. Presentations is not in the grid and stays, so leaving a row out does not delete
// it.
TEST_P(RecordsLocationTest, SavingAStoredTypeUpdatesNamedRowsAndAddsAfterTheHighest)
{
    addDefinition(6, 4, QStringLiteral("Presentations"), 1);
    typeRows({QStringLiteral("1\tAgenda Files\t-1"), QStringLiteral("2\tMinutes\t0"), QStringLiteral("0\tReports\t-1"),
                  QStringLiteral("9\tSign-off\t-1")});
    ASSERT_TRUE(SaveRecordsFolders(grid, 6));
    EXPECT_EQ(stored(6), QStringList({QStringLiteral("1:Agenda Files:1"), QStringLiteral("2:Minutes:0"),
                                      QStringLiteral("4:Presentations:1"), QStringLiteral("5:Reports:1"),
                                      QStringLiteral("6:Sign-off:1")}));

    // A grid without rows writes nothing.
    grid.removeAll();
    EXPECT_TRUE(SaveRecordsFolders(grid, 6));
    EXPECT_EQ(stored(6).size(), 5);
    EXPECT_EQ(boxes().boxCount(), 0);
}

// New folders claim their numbers together and every write goes along:
// adding or renaming 300 folders costs the exchanges of 3.
TEST_P(RecordsLocationTest, SavingManyFoldersCostsTheExchangesOfAFew)
{
    db::Connection& main = conn();
    std::vector<quint64> added, renamed;
    int type = 10;
    // The two runs of 2 only warm up the connection and are dropped before the comparison; 3, 30
    // and 300 are what is measured.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        // Each round takes a type of its own, so the folders of an earlier round do not count in
        // the numbering.
        ++type;
        // Of a type with one folder stored, so that the new ones follow it.
        addDefinition(type, 1, QStringLiteral("First"), 1);
        QStringList rows;
        for (int i = 1; i <= n; ++i)
            rows << QStringLiteral("0\tFolder %1\t-1").arg(i);
        typeRows(rows);
        // The counter is read right before and right after the save, so that the queries of the
        // checks are not counted with it.
        quint64 before = main.roundTrips();
        ASSERT_TRUE(SaveRecordsFolders(grid, type));
        added.push_back(main.roundTrips() - before);
        ASSERT_EQ(stored(type).size(), n + 1);
        // Folder i gets number i + 1 behind First, so for n = 3 the last one reads "4:Folder 3:1".
        EXPECT_EQ(stored(type).last(), QStringLiteral("%1:Folder %2:1").arg(n + 1).arg(n));

        GetRecordsFolders(grid, type, false);
        ASSERT_EQ(grid.count(), n + 1);
        // Each row is changed, First included, so n + 1 updates have to fit into the same few
        // exchanges.
        for (int r = 0; r < grid.count(); ++r)
            grid.setCell(r, QStringLiteral("FolderPath"), grid.cell(r, QStringLiteral("FolderPath")) + QStringLiteral(" Old"));
        before = main.roundTrips();
        ASSERT_TRUE(SaveRecordsFolders(grid, type));
        renamed.push_back(main.roundTrips() - before);
        EXPECT_EQ(stored(type).last(), QStringLiteral("%1:Folder %2 Old:1").arg(n + 1).arg(n));
        // A save that left its transaction open would hold its locks and would also spoil the
        // count of the next round.
        EXPECT_FALSE(main.inTransaction());
    }
    EXPECT_EQ(boxes().boxCount(), 0);
    // The first two made the statements known: a text is prepared on its
    // second run.
    added.erase(added.begin(), added.begin() + 2);
    renamed.erase(renamed.begin(), renamed.begin() + 2);
    // The level looked up, the folders read, the numbers claimed (new
    // folders), the writes, the commit.
    zavtest::ExpectExchangesHeld(engine(), added, 5);
    // One less than for adding: a rename needs no new numbers, so that step falls away.
    zavtest::ExpectExchangesHeld(engine(), renamed, 4);
}

// Two people have the list open. Writing whole rows back would put the old name Agenda over the
// other's Agendas, so only the cell changed here, Active of row 2, may reach the table.
TEST_P(RecordsLocationTest, AStaleGridWritesOnlyWhatTheUserChanged)
{
    GetRecordsFolders(grid, 6, false);
    ASSERT_EQ(grid.count(), 2);
    // Another Administrator renames the agenda folder after the grid was filled.
    sql(QStringLiteral("UPDATE tblZAV_RecordsFolders SET RecordsFolderName = 'Agendas' WHERE RecordTypeID = 6 "
                       "AND RecordsFolderID = 1"));
    // The row is looked up by its id in column 0, as the grid is ordered by name and the position
    // says nothing about the id.
    const int minutes = grid.findRow(0, QStringLiteral("2"));
    grid.setCell(minutes, QStringLiteral("Active"), QStringLiteral("0"));
    ASSERT_TRUE(SaveRecordsFolders(grid, 6));
    EXPECT_EQ(stored(6), QStringList({QStringLiteral("1:Agendas:1"), QStringLiteral("2:Minutes:0")}));
}

// Only the stored level is lowered; the user held in memory is not touched. The save is refused
// all the same, which shows that the right is looked up in the database at the time of saving and
// not taken from the login.
TEST_P(RecordsLocationTest, OnlyAnAdministratorAsStoredSavesTheSubFolders)
{
    sql(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 1 WHERE UserID = ?"), {gCurrentUser.UserID});
    typeRows({QStringLiteral("0\tPhotos\t-1")});
    EXPECT_FALSE(SaveRecordsFolders(grid, 6));
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Records Folders List"));
    EXPECT_EQ(boxes().lastBox().text, QStringLiteral("Only an Administrator can make this change. Your access level "
                                                     "does not allow it."));
    EXPECT_EQ(stored(6), QStringList({QStringLiteral("1:Agenda:1"), QStringLiteral("2:Minutes:1")}));
}

TEST_P(RecordsLocationTest, NamesOutsideTheRecordFolderAreRefusedAndNothingIsStored)
{
    // Each name would leave the record folder or name none: by "..", by an absolute path, by a
    // server share, or by being empty. Backslashes count as separators too, so "Agenda\..\..\x"
    // climbs just as the form with slashes does.
    const QString names[] = {QStringLiteral("../Elsewhere"), QStringLiteral("/etc/cron.d"),
                             QStringLiteral("\\\\server\\share"), QStringLiteral("Agenda\\..\\..\\x"),
                             QStringLiteral(""),
                             // Blanks around ".." go when the folder is made.
                             QStringLiteral(" .. / .. / x"), QStringLiteral("Certs/ .. / .. / x"),
                             QStringLiteral("Certs\\ ..\\x"), QStringLiteral(" / etc")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        boxes().clear();
        // A good rename stands before the bad name. The whole save is refused, so "Agenda New"
        // must not be stored either.
        grid.setRows({QStringLiteral("1\tAgenda New\t-1"), QStringLiteral("0\t") + name + QStringLiteral("\t-1")});
        EXPECT_FALSE(SaveRecordsFolders(grid, 6));
        ASSERT_EQ(boxes().boxCount(), 1);
        EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Records Folders List"));
        EXPECT_EQ(stored(6), QStringList({QStringLiteral("1:Agenda:1"), QStringLiteral("2:Minutes:1")}));
    }
    // Backslashes become slashes, blanks around each part go, and a separator at the end is
    // dropped.
    EXPECT_EQ(SafeSubFolderName(QStringLiteral(" Reports\\2024\\ ")), QStringLiteral("Reports/2024"));
    // The name as it will be made, not as typed.
    EXPECT_EQ(SafeSubFolderName(QStringLiteral("Certs / 2024 ")), QStringLiteral("Certs/2024"));
}

TEST_P(RecordsLocationTest, CreateSubFoldersMakesTheActiveOnesAndLeavesContentAlone)
{
    addDefinition(6, 3, QStringLiteral("Attendance"), 0);
    addDefinition(6, 4, QStringLiteral("Actions\\Evidence"), 1);
    // Neither this folder nor its parents exist yet; CreateSubFolders makes the whole path.
    const QString folder = home() + QStringLiteral("/Records/Management Review Records/Review/MEETING_000012");

    CreateSubFolders(6, folder);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Agenda")).isDir());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Minutes")).isDir());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Actions/Evidence")).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Attendance")));
    EXPECT_EQ(boxes().boxCount(), 0);

    coretest::writeBytes(folder + QStringLiteral("/Agenda/agenda.docx"), "doc");
    // A second call, now with a slash at the end, has to be harmless: folders that exist are kept
    // with their files and cause no message.
    CreateSubFolders(6, folder + QLatin1Char('/'));
    EXPECT_EQ(coretest::readBytes(folder + QStringLiteral("/Agenda/agenda.docx")), QByteArray("doc"));
    EXPECT_EQ(boxes().boxCount(), 0);

    // A type without definitions gets its record folder only.
    const QString other = home() + QStringLiteral("/Records/Risk Records/R-001");
    CreateSubFolders(1, other);
    EXPECT_TRUE(QFileInfo(other).isDir());
    EXPECT_TRUE(QDir(other).isEmpty());
}

// Names may have reached the table by another way than saving, so they are checked again when
// used. From Meetings/M1, "..\..\Escaped" would land in the base folder and "Certs/ .. / .. /
// Certs Escape" in Meetings. A bad name is skipped with a message of its own, four in all, and the
// good ones are still made.
TEST_P(RecordsLocationTest, StoredNamesOutsideTheRecordFolderAreNotUsed)
{
    addDefinition(6, 5, QStringLiteral("..\\..\\Escaped"), 1);
    addDefinition(6, 6, QStringLiteral("/tmp/zav-absolute-subfolder"), 1);
    addDefinition(6, 7, QStringLiteral(" .. / .. / Blank Escape"), 1);
    addDefinition(6, 8, QStringLiteral("Certs/ .. / .. / Certs Escape"), 1);
    const QString base = home() + QStringLiteral("/Records");
    const QString folder = base + QStringLiteral("/Meetings/M1");

    CreateSubFolders(6, folder);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Agenda")).isDir());
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/Escaped")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/zav-absolute-subfolder")));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/Blank Escape")));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/Meetings/Certs Escape")));
    // Not even the harmless first part of a refused name is made, so the check comes before any
    // folder is created.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Certs")));
    ASSERT_EQ(boxes().boxCount(), 4);
    for (const auto& box : boxes().boxes()) {
        EXPECT_EQ(box.title, QStringLiteral("ZAV - Create Sub-Folders"));
        EXPECT_EQ(box.icon, ui::Icon::Exclamation);
    }

    // The agenda setting pointing at such a row finds nothing.
    sql(QStringLiteral("UPDATE tblZAV_Settings SET MeetingAgendaFolder = 5"));
    // The four boxes from creating have to go, so that the one below is known to come from the
    // lookup.
    boxes().clear();
    EXPECT_EQ(GetSubFolderPath(6, QStringLiteral("AGENDA"), folder), QString());
    EXPECT_EQ(boxes().boxCount(), 1);
}

// AGENDA and MINUTES are kinds, not folder names: the settings say which definition stands for
// each. A path comes back only when that definition belongs to the type, is active and has its
// folder on disk. Otherwise the result is empty, without a message.
TEST_P(RecordsLocationTest, SubFolderPathFindsTheActiveExistingAgendaOrMinutes)
{
    const QString folder = home() + QStringLiteral("/Records/Review/MEETING_000001");
    CreateSubFolders(6, folder);
    // The path comes back without a slash at the end, whether or not the folder was given with
    // one.
    EXPECT_EQ(GetSubFolderPath(6, QStringLiteral("AGENDA"), folder), folder + QStringLiteral("/Agenda"));
    EXPECT_EQ(GetSubFolderPath(6, QStringLiteral("MINUTES"), folder + QLatin1Char('/')), folder + QStringLiteral("/Minutes"));
    // Only the record type's own definitions count.
    EXPECT_EQ(GetSubFolderPath(1, QStringLiteral("AGENDA"), folder), QString());
    EXPECT_EQ(boxes().boxCount(), 0);

    // Missing on disk: not made here.
    const QString fresh = home() + QStringLiteral("/Records/Review/MEETING_000002");
    EXPECT_EQ(GetSubFolderPath(6, QStringLiteral("AGENDA"), fresh), QString());
    // The lookup does make the record folder itself, though; only the sub-folder below it is left
    // missing.
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/Agenda")));

    // Inactive: not found although the folder is there.
    sql(QStringLiteral("UPDATE tblZAV_RecordsFolders SET Active = 0 WHERE RecordTypeID = 6 AND RecordsFolderID = 1"));
    EXPECT_EQ(GetSubFolderPath(6, QStringLiteral("AGENDA"), folder), QString());
    EXPECT_EQ(GetSubFolderPath(6, QStringLiteral("MINUTES"), folder), folder + QStringLiteral("/Minutes"));
    EXPECT_EQ(boxes().boxCount(), 0);

    // A kind that is not known is an error and is shown, unlike a folder that merely cannot be
    // found.
    EXPECT_EQ(GetSubFolderPath(6, QStringLiteral("NOTES"), folder), QString());
    ASSERT_EQ(boxes().boxCount(), 1);
    EXPECT_EQ(boxes().lastBox().title, QStringLiteral("ZAV - Get Sub-Folder Path"));
    EXPECT_TRUE(boxes().lastBox().text.startsWith(QStringLiteral("Error (")));
    EXPECT_TRUE(boxes().lastBox().text.endsWith(QStringLiteral("<6>")));
}

// The TEST_P bodies above run only through this instantiation. Without it they compile but are not
// run against a database.
ZAV_INSTANTIATE_DB_TEST(RecordsLocationTest);

// Needs no database, hence a plain TEST. The types run from 0 to 7; the first number past them
// gives an empty name rather than an error.
TEST(RecordTypes, NamesOfTheEightRecordTypes)
{
    EXPECT_EQ(RecordTypeName(0), QStringLiteral("NCR & Improvement"));
    EXPECT_EQ(RecordTypeName(5), QStringLiteral("Inspection, Test & Measuring Equipment"));
    EXPECT_EQ(RecordTypeName(7), QStringLiteral("External Providers"));
    EXPECT_EQ(RecordTypeName(8), QString());
}

}  // namespace
