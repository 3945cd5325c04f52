#include "platform/sys/Clock.h"
#include "platform/ui/SelectAllKey.h"
#include "support/TempHome.h"
#include "support/TestClock.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives every test a fresh home, made before the test's fixture is built.
class HomePerTest : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { home_ = std::make_unique<zavtest::TempHome>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { home_.reset(); }

private:
    std::unique_ptr<zavtest::TempHome> home_;
};

// Stands every test on one day, so that none depends on the day it runs; a
// test that needs another day sets the clock itself.
class ClockPerTest : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { zav::sys::setClock(zavtest::kTestNow); }
    void OnTestEnd(const ::testing::TestInfo&) override { zav::sys::resetClock(); }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // A home exists before the application object too, so nothing it reads
    // at start comes from the real user.
    zavtest::TempHome startupHome;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavora"));
    QApplication::setOrganizationName(QStringLiteral("ORX"));
    zav::ui::installSelectAllKey(app);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClockPerTest);
    return RUN_ALL_TESTS();
}
