/*
 * Checks the conversions between stored document values and the text shown for them: statuses,
 * priorities, file names, sizes, version letters and dates, and the combo filled from the
 * priorities. Most cases call a function directly and compare its text, and the tables pair an
 * input with the expected result. Input that can't be read gives an empty text in some functions
 * and a default in others, so the expected value for bad input matters as much as the rest. A null
 * QString equals an empty one, so these checks don't tell the two apart.
 */
#include "documents/DocumentFormat.h"
#include "documents/DocumentRegister.h"
#include "platform/ui/DataCombo.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace zav;

// Sets the default locale to UK English around each test and puts the earlier one back, so the
// results don't depend on the machine's settings.
class DocumentFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QLocale() copies the current default, so it has to be read before setDefault replaces
        // it.
        previous_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    // The default locale belongs to the whole process. TearDown also runs after a failed check, so
    // later tests get the old one back either way.
    void TearDown() override { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

TEST_F(DocumentFormatTest, WorkStatusesBothWays)
{
    EXPECT_EQ(GetWorkStatusName(0), QStringLiteral("DRAFT"));
    EXPECT_EQ(GetWorkStatusName(6), QStringLiteral("CERT FINAL"));
    EXPECT_EQ(GetWorkStatusName(7), QStringLiteral("OBSOLETE"));
    EXPECT_EQ(GetWorkStatusName(8), QString());
    EXPECT_EQ(GetWorkStatusName(-1), QString());
    EXPECT_EQ(GetWorkStatusID(QStringLiteral("Cert Final")), 6);
    EXPECT_EQ(GetWorkStatusID(QStringLiteral("for approval")), 2);
    EXPECT_EQ(GetWorkStatusID(QString()), 0);
    // An unknown name gives 0, which is also the number of DRAFT, so a caller can't tell a
    // misspelt status from a draft. The other direction answers an unknown number with an empty
    // text.
    EXPECT_EQ(GetWorkStatusID(QStringLiteral("APPROVD")), 0);
}

TEST_F(DocumentFormatTest, PrioritiesCatalogueNamesAndCertificates)
{
    EXPECT_EQ(GetPriorityName(3), QStringLiteral("High"));
    EXPECT_EQ(GetPriorityName(9), QStringLiteral("Low"));
    // With a null number the function works the other way round and turns a name into its number
    // as text. Case doesn't matter, and an unknown name gives "1", just as the unknown number 9
    // gives "Low".
    EXPECT_EQ(GetPriorityName(QVariant(), QStringLiteral("critical")), QStringLiteral("4"));
    EXPECT_EQ(GetPriorityName(QVariant(), QStringLiteral("urgent")), QStringLiteral("1"));
    EXPECT_EQ(GetPriorityName(QVariant()), QString());

    // The number is padded with zeros to nine places after the Z, and longer numbers are kept
    // whole. A minus sign takes one of the nine places, so -3 becomes "-00000003".
    EXPECT_EQ(RetrieveCatalogFileName(42), QStringLiteral("Z000000042"));
    EXPECT_EQ(RetrieveCatalogFileName(42, true), QStringLiteral("Z000000042 "));
    EXPECT_EQ(RetrieveCatalogFileName(1234567890), QStringLiteral("Z1234567890"));
    EXPECT_EQ(RetrieveCatalogFileName(QStringLiteral(" 42 ")), QStringLiteral("Z000000042"));
    EXPECT_EQ(RetrieveCatalogFileName(qint64(7)), QStringLiteral("Z000000007"));
    EXPECT_EQ(RetrieveCatalogFileName(0), QStringLiteral("Z000000000"));
    EXPECT_EQ(RetrieveCatalogFileName(999999999), QStringLiteral("Z999999999"));
    EXPECT_EQ(RetrieveCatalogFileName(1000000000), QStringLiteral("Z1000000000"));
    EXPECT_EQ(RetrieveCatalogFileName(-3), QStringLiteral("Z-00000003"));
    EXPECT_EQ(RetrieveCatalogFileName(QVariant()), QString());

    EXPECT_EQ(MakeCertificateText(QStringLiteral("  QA-07"), QStringLiteral("  Quality Manual ")),
              QStringLiteral("QA-07 Quality Manual"));
    EXPECT_EQ(MakeCertificateText(QVariant(), QStringLiteral(" Manual")), QStringLiteral("Manual"));
    EXPECT_EQ(MakeCertificateText(QStringLiteral("  "), QStringLiteral("Manual")), QStringLiteral("Manual"));
    // The title decides: without one the text is empty even when there is a code, while a missing
    // or blank code just leaves the title.
    EXPECT_EQ(MakeCertificateText(QStringLiteral("QA"), QVariant()), QString());
    // The joined text would be 303 characters long and is cut to 255.
    EXPECT_EQ(MakeCertificateText(QStringLiteral("QA"), QString(300, QLatin1Char('x'))).size(), 255);
}

TEST_F(DocumentFormatTest, SizesKindsFoldersAndSuffixes)
{
    // Sizes are in KB. Up to 700 a unit is kept, and above that the value is divided by 1000 for
    // the next one, so 701 reads "0.7 MB". A negative size gives no text, and neither do kinds -2
    // and -4, whereas kind -1 still shows its size.
    const struct
    {
        double size;
        int kind;
        const char* text;
    } sizes[] = {{0, 0, "0 KB"},        {700, 0, "700 KB"},     {701, 0, "0.7 MB"},  {1500, 0, "1.5 MB"},
                 {700000, 0, "700.0 MB"}, {700001, 0, "0.7 GB"}, {-1, 0, ""},         {50, -2, ""},
                 {50, -4, ""},           {50, -1, "50 KB"},      {12.345, 0, "12 KB"}};
    for (const auto& c : sizes)
        EXPECT_EQ(FormatFileSize(c.size, c.kind), QString::fromLatin1(c.text)) << c.size << " " << c.kind;

    // A name gives its code and, with a null name, a code gives its name. Names are matched with
    // their case, so "url" falls to "0".
    EXPECT_EQ(GetFileKindCode(QStringLiteral("URL")), QStringLiteral("-2"));
    EXPECT_EQ(GetFileKindCode(QStringLiteral("url")), QStringLiteral("0"));
    EXPECT_EQ(GetFileKindCode(QVariant(), -4), QStringLiteral("REFC"));
    EXPECT_EQ(GetFileKindCode(QVariant(), 7), QString());

    // The numbers fit id / 2000 rounded half to even, plus 1: 3000 gives 1.5, then 2, then folder
    // 3, while 5000 gives 2.5, then 2, and folder 3 again. Rounding halves upwards would look for
    // document 1000 in folder 2 instead of 1.
    const std::pair<int, int> folders[] = {{1, 1},    {1000, 1}, {1001, 2}, {2999, 2},  {3000, 3},
                                           {5000, 3}, {5001, 4}, {7000, 5}, {11000, 7}, {13001, 8}};
    for (const auto& [id, folder] : folders)
        EXPECT_EQ(DocumentFolderNumber(id), folder) << id;

    EXPECT_EQ(FileVersionSuffix(1, QStringLiteral("A")), QStringLiteral(" 0001 A"));
    EXPECT_EQ(FileVersionSuffix(12, QStringLiteral("AB")), QStringLiteral(" 0012 AB"));
    // Four places are a minimum, so a longer version number isn't cut.
    EXPECT_EQ(FileVersionSuffix(12345, QStringLiteral("3")), QStringLiteral(" 12345 3"));
}

TEST_F(DocumentFormatTest, VersionLetters)
{
    const std::pair<const char*, const char*> cases[] = {{"A", "B"},   {"G", "H"},   {"H", "J"},   {"N", "P"},
                                                         {"Y", "Z"},   {"Z", "AA"},  {"ZZ", "AAA"}, {"AZ", "BA"},
                                                         {"HZ", "IA"}, {"NZ", "OA"}, {"AZZ", "BAA"}, {"h", "i"}};
    for (const auto& [level, next] : cases)
        EXPECT_EQ(GetNextVersionLetter(QString::fromLatin1(level)), QString::fromLatin1(next)) << level;
}

TEST_F(DocumentFormatTest, RecordDatesAndRowDates)
{
    EXPECT_EQ(DocumentDateToIso(QStringLiteral("05/03/2021")), QStringLiteral("2021-03-05 00:00:00"));
    EXPECT_EQ(DocumentDateToIso(QStringLiteral("05/03/2021 02:05:00 PM")), QStringLiteral("2021-03-05 14:05:00"));
    EXPECT_EQ(DocumentDateToIso(QStringLiteral("05/03/2021 14:05")), QStringLiteral("2021-03-05 14:05:00"));
    EXPECT_EQ(DocumentDateToIso(QStringLiteral("32/03/2021")), QString());
    EXPECT_EQ(DocumentDateToIso(QStringLiteral("soon")), QString());
    EXPECT_EQ(DocumentDateToIso(QString()), QString());
    EXPECT_EQ(DocumentDateTimeText(QStringLiteral("2021-03-03 14:05:00")), QStringLiteral("03/03/2021 02:05:00 PM"));
    EXPECT_EQ(DocumentDateTimeText(QVariant()), QString());
    // The star must follow the whole id: "12*" says nothing about type 2. The id itself may have
    // blanks around it.
    EXPECT_TRUE(IsPdfHandOut(QStringLiteral("1;2*;5"), QStringLiteral(" 2 ")));
    EXPECT_FALSE(IsPdfHandOut(QStringLiteral("1;2*;5"), QStringLiteral("1")));
    EXPECT_FALSE(IsPdfHandOut(QStringLiteral("12*"), QStringLiteral("2")));
}

TEST_F(DocumentFormatTest, DocumentTimesReadInEveryFormARowOrAUserWrites)
{
    // Midnight and noon in 12-hour form, one-digit hours, lower case, and
    // shapes no clock has.
    const std::pair<const char*, const char*> cases[] = {
        {"05/03/2021 12:00:00 AM", "2021-03-05 00:00:00"}, {"05/03/2021 12:30:15 PM", "2021-03-05 12:30:15"},
        {"05/03/2021 11:59:59 PM", "2021-03-05 23:59:59"}, {"05/03/2021 1:05 am", "2021-03-05 01:05:00"},
        {"05/03/2021 9:05:07", "2021-03-05 09:05:07"},     {"05/03/2021 00:00", "2021-03-05 00:00:00"},
        {"05/03/2021  23:59:00 ", "2021-03-05 23:59:00"},  {"05/03/2021 13:05:00 PM", ""},
        {"05/03/2021 0:05 AM", "2021-03-05 00:05:00"},     {"05/03/2021 24:00", ""},
        {"05/03/2021 10:60", ""},                          {"05/03/2021 10:5", ""},
        {"05/03/2021 noon", ""},
    };
    // An empty expected text means the input must be refused, so one row checks both the ISO text
    // and the reader's result. Hour 13 with PM and one-digit minutes are refused, while 0:05 AM is
    // taken as five past midnight.
    for (const auto& [text, iso] : cases) {
        EXPECT_EQ(DocumentDateToIso(QString::fromLatin1(text)), QString::fromLatin1(iso)) << text;
        QDate date;
        QTime time;
        EXPECT_EQ(ReadDocumentDateTime(QString::fromLatin1(text), &date, &time), *iso != 0) << text;
    }
    EXPECT_EQ(DocumentDate(QStringLiteral("05/03/2021 02:05:00 PM")), QDate(2021, 3, 5));
    // An impossible time spoils the date as well, even though the time would be dropped from the
    // result.
    EXPECT_FALSE(DocumentDate(QStringLiteral("05/03/2021 25:00")).isValid());
}

TEST_F(DocumentFormatTest, PriorityComboChoosesByNumberOrExactName)
{
    ui::DataCombo combo;
    // Here a name must match with its case, so "high" falls back to Low, unlike the name lookup in
    // GetPriorityName.
    const std::pair<QVariant, const char*> cases[] = {{3, "High"},          {QStringLiteral("High"), "High"},
                                                      {QVariant(), "Low"},  {QStringLiteral("high"), "Low"},
                                                      {9, "Low"},           {QStringLiteral("Critical"), "Critical"}};
    for (const auto& [priority, shown] : cases) {
        FillPriorityCombo(combo, priority);
        // The same combo is filled again for each case, so four rows also show that a fill
        // replaces the old rows.
        EXPECT_EQ(combo.rowCount(), 4);
        EXPECT_EQ(combo.currentText(), QString::fromLatin1(shown)) << priority.toString().toStdString();
    }
}

}  // namespace
