/*
 * Checks how a default location and project number spread over the global filter records of the
 * registers. The fixture fills all the globals with known values, a test calls
 * SetAllFiltersDefault or RememberFilterPlace, and registers() collects the ten records into a
 * snapshot that is compared as a whole. The equipment and document filters are filled as well, but
 * only to show that they stay as they were. Because the records are global, they are reset before
 * and after each test.
 */
#include "actionservice/ActionsFilter.h"
#include "core/ConfigStores.h"
#include "core/FilterDefaults.h"
#include "documents/DocumentFilter.h"
#include "equipment/IMTEFilter.h"
#include "improvements/SIRFilter.h"
#include "incidents/HSEFilter.h"
#include "risk/RiskFilter.h"
#include "surveillance/ADIFilters.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

class FiltersTest : public ::testing::Test
{
protected:
    // The start values differ from the empty defaults, so a record that was wrongly cleared shows
    // as clearly as one that was wrongly written.
    void SetUp() override { setAll(7, QStringLiteral("J-7")); }
    void TearDown() override { setAll(0, QString()); }

    // Each record is first emptied, so that no other criterion survives from an earlier test, and
    // then given the two values.
    static void setAll(int location, const QString& project)
    {
        zav::gSIRFilter = {};
        zav::gSIRFilter.LocationID = location;
        zav::gSIRFilter.ProjectNo = project;
        zav::gADIFilter = {};
        zav::gADIFilter.LocationID = location;
        zav::gADIFilter.ProjectNo = project;
        zav::gADIFindingsFilter = {};
        zav::gADIFindingsFilter.LocationID = location;
        zav::gADIFindingsFilter.ProjectNo = project;
        zav::gHSEFilter = {};
        zav::gHSEFilter.LocationID = location;
        zav::gHSEFilter.ProjectNo = project;
        zav::gRiskFilter = {};
        zav::gRiskFilter.LocationID = location;
        zav::gRiskFilter.ProjectNo = project;
        // The five action filters share one type and can be set in a loop. The braces fill its
        // members by position, the location before the project.
        for (zav::ActionsFilter* f : {&zav::gCorrectiveActionsFilter, &zav::gReviewActionsFilter,
                                            &zav::gSIRActionsFilter, &zav::gHSEActionsFilter, &zav::gRiskActionsFilter})
            *f = {location, project};
        // The equipment filter holds texts, which the shared defaults never reach.
        zav::gIMTEFilter = {};
        zav::gIMTEFilter.Location = QString::number(location);
        zav::gIMTEFilter.Project = project;
        zav::gDocumentFilter = {};
        zav::gDocumentFilter.OwnerLike = project;
    }

    struct Snapshot
    {
        std::vector<int> locations;
        std::vector<QString> projects;
    };

    // The ten register filters, in the order they are written.
    static Snapshot registers()
    {
        Snapshot s;
        // The filters have unrelated types, so the lambda is generic and needs only that each has
        // a LocationID and a ProjectNo.
        auto add = [&s](const auto& f) {
            s.locations.push_back(f.LocationID);
            s.projects.push_back(f.ProjectNo);
        };
        add(zav::gSIRFilter);
        add(zav::gADIFilter);
        add(zav::gADIFindingsFilter);
        add(zav::gHSEFilter);
        add(zav::gRiskFilter);
        add(zav::gCorrectiveActionsFilter);
        add(zav::gReviewActionsFilter);
        add(zav::gSIRActionsFilter);
        add(zav::gHSEActionsFilter);
        add(zav::gRiskActionsFilter);
        return s;
    }

    // The expected texts are those of setAll(7, "J-7"), so a test that fills the records otherwise
    // cannot use this check.
    void expectOthersUntouched() const
    {
        EXPECT_EQ(zav::gIMTEFilter.Location, QStringLiteral("7"));
        EXPECT_EQ(zav::gIMTEFilter.Project, QStringLiteral("J-7"));
        EXPECT_EQ(zav::gDocumentFilter.OwnerLike, QStringLiteral("J-7"));
    }
};

TEST_F(FiltersTest, LocationGoesIntoAllTenRegisterFilters)
{
    // A number may come as text with blanks around it, as a wider integer or as a floating value
    // without a fraction: " 5 " gives 5 and 4.0 gives 4. Zero and negative numbers are taken like
    // others, up to the largest int.
    const struct
    {
        QVariant value;
        int expected;
    } cases[] = {
        {QVariant(3), 3},
        {QVariant(QStringLiteral("12")), 12},
        {QVariant(QStringLiteral(" 5 ")), 5},
        {QVariant(qlonglong(42)), 42},
        {QVariant(4.0), 4},
        {QVariant(0), 0},
        {QVariant(-1), -1},
        {QVariant(std::numeric_limits<int>::max()), std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // The records are filled anew for every case; otherwise a record that was skipped could
        // still hold a value from the case before.
        setAll(7, QStringLiteral("J-7"));
        zav::SetAllFiltersDefault(QStringLiteral("LOCATION"), c.value);
        const Snapshot s = registers();
        EXPECT_EQ(s.locations, std::vector<int>(10, c.expected));
        EXPECT_EQ(s.projects, std::vector<QString>(10, QStringLiteral("J-7")));
        expectOthersUntouched();
    }
}

TEST_F(FiltersTest, LocationThatIsNoWholeNumberChangesNothing)
{
    // Nothing is rounded, cut or wrapped: 2.5 does not become 2, and 2147483648, one more than the
    // largest int, is refused. A bool is refused too, although QVariant could turn it into 1.
    const QVariant values[] = {
        QVariant(),
        QVariant(QString()),
        QVariant(QStringLiteral("Head Office")),
        QVariant(QStringLiteral("3.5")),
        QVariant(2.5),
        QVariant(qlonglong(std::numeric_limits<int>::max()) + 1),
        QVariant(QStringLiteral("99999999999")),
        QVariant(QStringLiteral("inf")),
        QVariant(true),
    };
    for (const QVariant& value : values) {
        SCOPED_TRACE(value.toString().toStdString());
        zav::SetAllFiltersDefault(QStringLiteral("LOCATION"), value);
        const Snapshot s = registers();
        EXPECT_EQ(s.locations, std::vector<int>(10, 7));
        EXPECT_EQ(s.projects, std::vector<QString>(10, QStringLiteral("J-7")));
        expectOthersUntouched();
    }
}

TEST_F(FiltersTest, ProjectNoGoesIntoAllTenRegisterFilters)
{
    // Unlike the location, every value here is taken as text. The number 2024 becomes "2024", and
    // a null value empties the field where a null location would leave it alone.
    const struct
    {
        QVariant value;
        QString expected;
    } cases[] = {
        {QVariant(QStringLiteral("P-1001")), QStringLiteral("P-1001")},
        {QVariant(QString()), QString()},
        {QVariant(), QString()},
        {QVariant(2024), QStringLiteral("2024")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        setAll(7, QStringLiteral("J-7"));
        zav::SetAllFiltersDefault(QStringLiteral("PROJECTNO"), c.value);
        const Snapshot s = registers();
        EXPECT_EQ(s.projects, std::vector<QString>(10, c.expected));
        EXPECT_EQ(s.locations, std::vector<int>(10, 7));
        expectOthersUntouched();
    }
}

TEST_F(FiltersTest, OtherKeysChangeNothing)
{
    // The key has to match exactly, with no folding of case and no trimming, so even " LOCATION"
    // is ignored.
    for (const QString& key : {QStringLiteral("location"), QStringLiteral("ProjectNo"), QStringLiteral("LOCATIONID"),
                               QStringLiteral(" LOCATION"), QString()}) {
        SCOPED_TRACE(key.toStdString());
        zav::SetAllFiltersDefault(key, QVariant(3));
        const Snapshot s = registers();
        EXPECT_EQ(s.locations, std::vector<int>(10, 7));
        EXPECT_EQ(s.projects, std::vector<QString>(10, QStringLiteral("J-7")));
        expectOthersUntouched();
    }
}

// Run of every filter dialog: the place shown is remembered trimmed, as the
// preferences the next Reset reads and in every register's record.
TEST_F(FiltersTest, RememberedPlaceGoesIntoThePreferencesAndEveryRegister)
{
    // The place goes two ways: its name "Perth" into the preferences and its number 3 into the
    // records. The job number is trimmed once for both, " J-100  " becoming "J-100".
    zav::RememberFilterPlace(QStringLiteral("  Perth "), 3, QStringLiteral(" J-100  "));
    EXPECT_EQ(zav::GetRegSetting(QStringLiteral("Location")), QStringLiteral("Perth"));
    EXPECT_EQ(zav::GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral("J-100"));
    Snapshot s = registers();
    EXPECT_EQ(s.locations, std::vector<int>(10, 3));
    EXPECT_EQ(s.projects, std::vector<QString>(10, QStringLiteral("J-100")));
    expectOthersUntouched();

    // A blank list and no job number are remembered as nothing.
    zav::RememberFilterPlace(QStringLiteral(" "), 0, QString());
    EXPECT_EQ(zav::GetRegSetting(QStringLiteral("Location")), QString());
    EXPECT_EQ(zav::GetRegSetting(QStringLiteral("ProjectNo")), QString());
    s = registers();
    EXPECT_EQ(s.locations, std::vector<int>(10, 0));
    EXPECT_EQ(s.projects, std::vector<QString>(10, QString()));
}

}  // namespace
