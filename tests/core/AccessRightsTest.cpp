// A permit's scope is its routine's alone: a step is covered only by a
// permit handed on to it, never because the connection can write, and while
// a box waits for the user no scope is open at all.
#include "CoreDbFixture.h"

#include "core/AccessRights.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"

#include <functional>

using namespace zav;
using namespace coretest;

namespace {

const OpenRoutine kOpenWritesSettings{"zavtest::WritesSettings", "a test's routine that changes the settings row",
                                      Writes{"tblZAV_Settings"}};
const LevelLimit kAdministratorStep{"zavtest::AdministratorStep", kLevelAdministrator, Writes{"tblZAV_UserAccess"}};

// A box that runs `whileShown` as if the user's other windows did it while
// it waits, and answers OK.
class WaitingPrompt : public ui::Prompt
{
public:
    explicit WaitingPrompt(std::function<void()> whileShown) : whileShown_(std::move(whileShown)) {}
    ui::Answer message(const QString&, ui::Buttons, ui::Icon, const QString&, ui::DefaultButton) override
    {
        whileShown_();
        return ui::Answer::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override
    {
        whileShown_();
        return QString();
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    ui::SaveFileChoice saveFile(const QString&, const QString&, const QString&, const QString&, int) override
    {
        return {};
    }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

private:
    std::function<void()> whileShown_;
};

class AccessRightsTest : public CoreDbTest
{
protected:
    db::Connection& bare() { return conn().raw(); }
    QString companyName() { return scalar(QStringLiteral("SELECT CompanyName FROM tblZAV_Settings")).toString(); }
    void setCompanyName(const QString& name)
    {
        bare().exec(QStringLiteral("UPDATE tblZAV_Settings SET CompanyName = ?"), {name});
    }
    static bool refused(const std::function<void()>& change)
    {
        try {
            change();
        } catch (const db::DbError& e) {
            return e.code() == QLatin1String(db::errc::kNoPermit);
        }
        return false;
    }
};

ZAV_INSTANTIATE_DB_TEST(AccessRightsTest);

TEST_P(AccessRightsTest, WhileABoxWaitsNoScopeIsOpenAndAfterItTheRoutineGoesOn)
{
    logInAs(kLevelUser);
    bool openWhileShown = true;
    bool refusedWhileShown = false;
    const auto previous = ui::setPrompt(std::make_unique<WaitingPrompt>([&] {
        openWhileShown = bare().canWrite();
        refusedWhileShown = refused([&] { setCompanyName(QStringLiteral("Changed while the box waited")); });
    }));
    {
        const Permit permit = kOpenWritesSettings.open();
        ASSERT_TRUE(permit);
        setCompanyName(QStringLiteral("Before"));
        ui::msgBox(QStringLiteral("Go on?"), ui::Buttons::OKCancel);
        EXPECT_FALSE(openWhileShown);
        EXPECT_TRUE(refusedWhileShown);
        EXPECT_EQ(companyName(), QStringLiteral("Before"));
        // The box closed: the routine's own scope is open again.
        EXPECT_TRUE(bare().canWrite());
        setCompanyName(QStringLiteral("After"));
        openWhileShown = true;
        ui::inputBox(QStringLiteral("Name"), QStringLiteral("Type a name"));
        EXPECT_FALSE(openWhileShown);
        EXPECT_TRUE(bare().canWrite());
    }
    ui::setPrompt(nullptr);
    EXPECT_EQ(companyName(), QStringLiteral("After"));
    EXPECT_FALSE(bare().canWrite());
}

TEST_P(AccessRightsTest, AStepIsCoveredOnlyByThePermitItsCallerHandsOn)
{
    logInAs(kLevelUser);
    const Permit caller = kOpenWritesSettings.open();
    ASSERT_TRUE(caller);
    ASSERT_TRUE(bare().canWrite());
    // The connection can write, under another routine's permit: no grant for that.
    QString why;
    EXPECT_FALSE(kAdministratorStep.openOn(bare(), Permit(), why));
    EXPECT_EQ(why, AccessLevelRefusal(kLevelAdministrator));
    // Handed on, the step writes what the caller's permit declares, and no more.
    const Permit step = kAdministratorStep.openOn(bare(), caller, why);
    ASSERT_TRUE(step);
    EXPECT_NO_THROW(setCompanyName(QStringLiteral("Handed on")));
    EXPECT_TRUE(refused([&] { bare().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 2")); }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZAVAccessLevel FROM tblZAV_UserAccess WHERE UserID = 1")).toInt(),
              kLevelUser);
}

}  // namespace
