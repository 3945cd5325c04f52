// Certificate scope and expiry per location and system on both engines, and
// the certificate pictures in the records' graphics folder.
#include "ComplianceFixture.h"

#include "compliance/Certificates.h"
#include "core/Globals.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zav;

// Runs the certificate routines against a real database on each engine and checks them from two
// sides. addCertificate plants rows by plain SQL, shown asks the application which certificate
// applies, and stored reads the table itself, so a wrong save cannot hide behind a matching wrong
// read. A save needs the RowAsRead taken beforehand by ReadISOCertificateRow: it compares the
// stored row with that reading and refuses where another user came between. The picture test uses
// files under the temporary home and the two global folder paths instead.
class CertificatesTest : public compliancetest::ComplianceTest
{
protected:
    // An office or system of -1 means all of them. The expiry is a QVariant so that a test can
    // also store null or text that is no date.
    void addCertificate(int office, int system, const QString& scope, const QVariant& expiry)
    {
        insert(QStringLiteral("tblZAV_ISOCertification"),
               {{"fOfficeID", office}, {"fSystemID", system}, {"CertificateScope", scope}, {"CertificateExpiry", expiry}});
    }
    // Gives "scope|yyyy-MM-dd" for the certificate that applies, which may come from a fallback
    // row. With no row at all it gives "|" and today.
    QString shown(int office, int system)
    {
        const ISOCertificate c = GetISOCertificate(office, system);
        return c.scope + QLatin1Char('|') + c.expiry.toString(Qt::ISODate);
    }
    // Lists the exact rows with no fallback. The ordering makes whole-list comparisons stable and
    // puts the -1 rows first.
    QStringList stored()
    {
        QStringList out;
        const db::RowSet rows = conn().select(QStringLiteral(
            "SELECT fOfficeID, fSystemID, CertificateScope, CertificateExpiry FROM tblZAV_ISOCertification"
            " ORDER BY fOfficeID, fSystemID"));
        for (qsizetype r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            // Cells lie row after row in one flat list, so row 1, column 3 is cell 7. The expiry
            // is cut to its first 10 characters to drop a time part an engine may add; left(-1)
            // keeps the other columns whole.
            for (int c = 0; c < 4; ++c)
                cells << rows.cells[size_t(r * 4 + c)].toString().left(c == 3 ? 10 : -1);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// One row is planted for each step of the fallback. Location 5 with system 3 has no row of its own
// and takes 5|-1; location 6 with system 2 takes -1|2; location 6 with system 3 is left with
// -1|-1.
TEST_P(CertificatesTest, TheMostSpecificRowApplies)
{
    const QString today = sys::today().toString(Qt::ISODate);
    addCertificate(5, 2, QStringLiteral("Perth 45001"), QStringLiteral("2027-05-01"));
    addCertificate(5, -1, QStringLiteral("Perth all"), QStringLiteral("2027-06-01"));
    addCertificate(-1, 2, QStringLiteral("All 45001"), QStringLiteral("2027-07-01"));
    // The server keeps no text in a date column; the file may hold any.
    addCertificate(-1, -1, QStringLiteral("All all"),
                   engine() == db::Engine::SQLite ? QVariant(QStringLiteral("not a date")) : QVariant());
    EXPECT_EQ(shown(5, 2), QStringLiteral("Perth 45001|2027-05-01"));
    EXPECT_EQ(shown(5, 3), QStringLiteral("Perth all|2027-06-01"));
    EXPECT_EQ(shown(6, 2), QStringLiteral("All 45001|2027-07-01"));
    // A stored expiry that is no date leaves today.
    EXPECT_EQ(shown(6, 3), QStringLiteral("All all|") + today);
    // All locations chosen: only the all-locations rows apply.
    EXPECT_EQ(shown(-1, 2), QStringLiteral("All 45001|2027-07-01"));
    // Having no certificate is a normal state: the scope is empty, the expiry is today and no box
    // appears.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ISOCertification"));
    EXPECT_EQ(shown(5, 2), QStringLiteral("|") + today);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(CertificatesTest, ASaveStoresTheExactIdsAndABlankScopeDeletes)
{
    addCertificate(-1, -1, QStringLiteral("All all"), QStringLiteral("2027-07-01"));
    // The reading is of the exact ids. The -1|-1 row would be shown for 5 and 2, but it does not
    // count as their stored row, so the first save adds one.
    RowAsRead read52 = ReadISOCertificateRow(5, 2);
    EXPECT_TRUE(SaveISOCertificate(5, 2, QStringLiteral("  Design and build  "), QDate(2028, 1, 31), read52));
    // The same reading serves a second save, so a successful save has to bring it up to date;
    // otherwise the user's own first save would look like another user's change. The quotes check
    // that the text reaches the table unaltered.
    EXPECT_TRUE(SaveISOCertificate(5, 2, QStringLiteral("Design, build 'and' maintain"), QDate(2028, 2, 29), read52));
    // Blank where nothing is stored: nothing stored.
    RowAsRead read63 = ReadISOCertificateRow(6, 3);
    EXPECT_TRUE(SaveISOCertificate(6, 3, QStringLiteral("   "), QDate(2028, 1, 1), read63));
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("-1|-1|All all|2027-07-01"),
                                     QStringLiteral("5|2|Design, build 'and' maintain|2028-02-29")}));
    // Blank deletes the exact row; the fallback shows again.
    EXPECT_TRUE(SaveISOCertificate(5, 2, QString(), QDate(2028, 1, 1), read52));
    // The fallback can show only if the delete touched 5|2 and left the -1|-1 row alone.
    EXPECT_EQ(shown(5, 2), QStringLiteral("All all|2027-07-01"));
    // The scope is stored as typed, blanks included.
    RowAsRead read71 = ReadISOCertificateRow(7, 1);
    // Blanks are ignored only when deciding whether the scope is empty: "   " stored nothing
    // above, while the padding around a real scope is kept.
    EXPECT_TRUE(SaveISOCertificate(7, 1, QStringLiteral("  Design  "), QDate(2028, 1, 31), read71));
    EXPECT_EQ(value(QStringLiteral("SELECT CertificateScope FROM tblZAV_ISOCertification WHERE fOfficeID = 7")).toString(),
              QStringLiteral("  Design  "));

    // Both forms of the save, writing and deleting, need an Administrator. Each refusal shows one
    // box, and the rows -1|-1 and 7|1 remain.
    logInAs(kLevelOfficer);
    EXPECT_FALSE(SaveISOCertificate(7, 1, QStringLiteral("Officer"), QDate(2028, 1, 31), read71));
    EXPECT_FALSE(SaveISOCertificate(7, 1, QString(), QDate(2028, 1, 31), read71));
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(boxes().size(), 2);
}

// Two administrators at one certificate: a scope the other changed meanwhile
// is refused and kept; an expiry only one of them changed is written. A row
// another user added for ids the window showed none of is theirs too.
TEST_P(CertificatesTest, ASaveNeverWritesOverAnotherUsersChange)
{
    addCertificate(5, 2, QStringLiteral("Design"), QStringLiteral("2028-01-31"));
    // Both readings are taken before either save, like two windows open on the same certificate.
    RowAsRead first = ReadISOCertificateRow(5, 2);
    RowAsRead second = ReadISOCertificateRow(5, 2);
    ASSERT_TRUE(SaveISOCertificate(5, 2, QStringLiteral("Design and build"), QDate(2028, 1, 31), first));
    // The scope passed equals the one in this reading, so it counts as unchanged and the other
    // user's "Design and build" survives; only the expiry is written.
    EXPECT_TRUE(SaveISOCertificate(5, 2, QStringLiteral("Design"), QDate(2029, 1, 31), second));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("5|2|Design and build|2029-01-31")});
    // The save before must not have moved this reading on to the other user's scope, or "Build"
    // would now be accepted over a text this user was never shown.
    EXPECT_FALSE(SaveISOCertificate(5, 2, QStringLiteral("Build"), QDate(2029, 1, 31), second));
    EXPECT_TRUE(second.changedMeanwhile);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("5|2|Design and build|2029-01-31")});
    ASSERT_EQ(boxes().size(), 1);

    RowAsRead none = ReadISOCertificateRow(6, 1);
    addCertificate(6, 1, QStringLiteral("Theirs"), QStringLiteral("2028-06-30"));
    // The expiry is the same as the other user's, so it is the scope of the added row that makes
    // the conflict.
    EXPECT_FALSE(SaveISOCertificate(6, 1, QStringLiteral("Mine"), QDate(2028, 6, 30), none));
    EXPECT_EQ(value(QStringLiteral("SELECT CertificateScope FROM tblZAV_ISOCertification WHERE fOfficeID = 6")).toString(),
              QStringLiteral("Theirs"));
}

// A blank scope deletes the certificate only as the window showed it: one
// another Administrator renewed after it was shown (on his own connection)
// stays, and the box names it by the scope shown; read again, it goes.
TEST_P(CertificatesTest, ABlankScopeDeletesOnlyTheCertificateAsShown)
{
    addCertificate(5, 2, QStringLiteral("Design"), QStringLiteral("2028-01-31"));
    // The cases build on each other: the second starts from the expiry the first one left, which
    // is why its expected row also ends in 2031-01-31.
    const struct
    {
        const char* what;
        const char* sql;
        const char* after;
    } cases[] = {
        {"renewed", "UPDATE tblZAV_ISOCertification SET CertificateExpiry = '2031-01-31'", "5|2|Design|2031-01-31"},
        {"its scope rewritten", "UPDATE tblZAV_ISOCertification SET CertificateScope = 'Design and build'",
         "5|2|Design and build|2031-01-31"},
    };
    for (const auto& c : cases) {
        prompt().clear();
        RowAsRead read = ReadISOCertificateRow(5, 2);
        const QString scope = read.value(QStringLiteral("CertificateScope")).toString();
        {
            // The inner block ends the second connection before the save runs. The write guard is
            // declared after the connection it refers to, so it is destroyed first.
            const std::unique_ptr<db::Connection> other = openSecond();
            zavtest::FixtureWrites writes(*other);
            other->exec(QString::fromLatin1(c.sql));
        }
        EXPECT_FALSE(SaveISOCertificate(5, 2, QString(), QDate(2028, 1, 1), read)) << c.what;
        EXPECT_EQ(stored(), QStringList{QString::fromLatin1(c.after)}) << c.what;
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Get ISO Certificate|The ISO certificate \"%1\" was changed "
                                                      "by another user after it was shown, so it was not deleted. It is "
                                                      "shown again as stored now.")
                                           .arg(scope)})
            << c.what;
        // The window shows it again as stored.
        EXPECT_EQ(shown(5, 2), QString::fromLatin1(c.after).section(QLatin1Char('|'), 2)) << c.what;
    }
    RowAsRead read = ReadISOCertificateRow(5, 2);
    EXPECT_TRUE(SaveISOCertificate(5, 2, QString(), QDate(2028, 1, 1), read));
    EXPECT_TRUE(stored().isEmpty());
    // Shown none, one added meanwhile is another user's.
    RowAsRead none = ReadISOCertificateRow(5, 2);
    addCertificate(5, 2, QStringLiteral("Build"), QStringLiteral("2029-01-31"));
    prompt().clear();
    EXPECT_FALSE(SaveISOCertificate(5, 2, QString(), QDate(2028, 1, 1), none));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("5|2|Build|2029-01-31")});
    EXPECT_EQ(boxes().size(), 1);
}

TEST_P(CertificatesTest, PicturesFillTheFirstFreeSlotAndOldOnesAreTakenOver)
{
    const QString root = zavtest::currentHome().path();
    gGraphicsRecordsPath = root + QStringLiteral("/records/ZAV Graphics/");
    gImprovementRecordsPath = root + QStringLiteral("/records/Improvement Records");
    // Opening a file for writing does not create its folder, so both folders must exist before the
    // first write.
    QDir().mkpath(gGraphicsRecordsPath);
    QDir().mkpath(gImprovementRecordsPath);
    // A failed ASSERT leaves only this lambda, not the test. The file is flushed and closed when f
    // goes out of scope.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The old file belongs to slot 1 and replaces the picture already there. Slot 3 has no old
    // file and stays in use, and the old file itself is copied, not moved.
    write(gImprovementRecordsPath + QStringLiteral("/ISO-4801.jpg"), "old 45001");
    write(CertificatePicturePath(1), "current 1");
    write(CertificatePicturePath(3), "current 3");
    CopyOldCertificateGraphics();
    EXPECT_EQ(CertificateSlotsInUse(), (QList<int>{1, 3}));
    QFile slot1(CertificatePicturePath(1));
    ASSERT_TRUE(slot1.open(QIODevice::ReadOnly));
    EXPECT_EQ(slot1.readAll(), QByteArray("old 45001"));
    EXPECT_TRUE(QFileInfo::exists(gImprovementRecordsPath + QStringLiteral("/ISO-4801.jpg")));

    const QString picture = root + QStringLiteral("/Certificate.JPG");
    write(picture, "new");
    // With 1 and 3 taken, the first copy goes to 0 and the next to 2. The upper-case extension is
    // accepted.
    EXPECT_EQ(AddCertificatePicture(picture), 0);
    EXPECT_EQ(AddCertificatePicture(picture), 2);
    // Only JPEG files; a missing file copies nothing.
    write(root + QStringLiteral("/Certificate.png"), "png");
    EXPECT_EQ(AddCertificatePicture(root + QStringLiteral("/Certificate.png")), -1);
    EXPECT_EQ(AddCertificatePicture(root + QStringLiteral("/missing.jpg")), -1);
    // Slots 4 to 7 fill up here, so the next call finds none free and returns -1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AddCertificatePicture(picture), 4 + i);
    EXPECT_EQ(AddCertificatePicture(picture), -1);
    EXPECT_EQ(CertificateSlotsInUse().size(), kCertificateSlots);

    EXPECT_TRUE(RemoveCertificatePicture(2));
    // Removing a picture leaves a gap; the later slots keep their numbers.
    EXPECT_EQ(CertificateSlotsInUse(), (QList<int>{0, 1, 3, 4, 5, 6, 7}));
    logInAs(kLevelOfficer);
    EXPECT_FALSE(RemoveCertificatePicture(3));
    // Slot 2 is free again, so this -1 comes from the user's level and not from a full folder.
    EXPECT_EQ(AddCertificatePicture(picture), -1);
    EXPECT_EQ(CertificateSlotsInUse().size(), 7);
    // Five calls were turned down in this test but two boxes are expected, so -1 alone does not
    // mean the user was told why.
    EXPECT_EQ(boxes().size(), 2);
}

// Parameterised tests run only once the suite is instantiated; this supplies the engines.
ZAV_INSTANTIATE_DB_TEST(CertificatesTest);
