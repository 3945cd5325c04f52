/*
 * Drives a combo that holds only a blank row with mouse and key events and checks what the guide
 * does in place of opening it. The guide is attached in the set-up, before a level is set. Each
 * test then sets the level, queues the answers it needs in the scripted prompt and reads the boxes
 * back from it.
 */
#include "core/Globals.h"
#include "lists/EmptyListGuide.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace zav;

namespace {

class EmptyListGuideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list_.setColumns(QStringList{QStringLiteral("ID"), QStringLiteral("Name")}, QStringLiteral("Name"));
        list_.addItem(QStringLiteral("0\t"));  // the blank row alone
        // The last two arguments are callbacks: the first counts how often the page is opened, the
        // second adds the entry that a reload would bring.
        GuideEmptyList(list_, {QStringLiteral("action types"),
                               QStringLiteral("ZAV Modules > Corrective Action > Configure Module"),
                               QStringLiteral("ZAV - Action Type"), [this] { ++opened_; },
                               [this] { list_.addItem(QStringLiteral("4\tRepair")); }});
        list_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list_));
    }
    void TearDown() override { gCurrentUser = UserRecord(); }

    // The level is set after the guide was attached, so the guide has to read it when the list is
    // used.
    static void logInAs(int level)
    {
        gCurrentUser = UserRecord();
        gCurrentUser.ZAVAccessLevel = static_cast<short>(level);
    }
    void click() { QTest::mouseClick(&list_, Qt::LeftButton); }

    ui::ScopedScriptedPrompt prompt_;
    ui::DataCombo list_{QStringLiteral("sscboActionType")};
    int opened_ = 0;
};

TEST_F(EmptyListGuideTest, AUserIsToldWhereTheEntriesAreSetUp)
{
    logInAs(kLevelUser);
    EXPECT_TRUE(IsListEmpty(list_)) << "a blank row is nothing to choose";
    EXPECT_TRUE(list_.toolTip().contains(QStringLiteral("Corrective Action > Configure Module")));
    click();
    ASSERT_EQ(prompt_->boxCount(), 1);
    const auto& box = prompt_->lastBox();
    EXPECT_EQ(box.title, QStringLiteral("ZAV - Action Type"));
    EXPECT_EQ(box.buttons, ui::Buttons::OKOnly);
    EXPECT_EQ(box.text, QStringLiteral("There are no action types yet. They are set up in ZAV Modules > Corrective "
                                       "Action > Configure Module.\r\n\r\nPlease ask an Officer or Administrator to "
                                       "set them up."));
    EXPECT_EQ(opened_, 0);
}

TEST_F(EmptyListGuideTest, AnOfficerMayOpenThePageAndFindsTheListFilled)
{
    logInAs(kLevelOfficer);
    prompt_->queueAnswer(ui::Answer::No);
    QTest::keyClick(&list_, Qt::Key_F4);
    ASSERT_EQ(prompt_->boxCount(), 1);
    EXPECT_EQ(prompt_->lastBox().buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(prompt_->lastBox().text.endsWith(QStringLiteral("Do you want to set them up now?")));
    EXPECT_EQ(opened_, 0);

    prompt_->queueAnswer(ui::Answer::Yes);
    click();
    // Yes runs both callbacks: the page opens once, then the added row 4 ends the empty state and
    // clears the tool tip.
    EXPECT_EQ(opened_, 1);
    EXPECT_FALSE(IsListEmpty(list_));
    EXPECT_TRUE(list_.toolTip().isEmpty());

    // A list with entries opens as ever.
    click();
    // Still the two boxes from F4 and the first click.
    EXPECT_EQ(prompt_->boxCount(), 2);
    list_.hidePopup();
}

}  // namespace
