/*
 * Tests the setup options of the configuration dialog: reference prefixes, the pre-notice in days,
 * the restricted mode and the links to an outside server and vault. A test types into the boxes,
 * clicks Save, and compares the message boxes with the stored settings and the globals that mirror
 * them. Settings are also written behind an open dialog, or from a second one, to check that a
 * save notices values changed since it loaded them. The restricted mode and the links need
 * PostgreSQL, so their tests skip themselves on another engine.
 */
#include "ListsFixture.h"
#include "core/ConfigStores.h"
#include "core/Settings.h"
#include "lists/frmZAVConfig.h"
#include "platform/db/Slots.h"
#include "users/SynchNRVUsers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace zav;
using namespace liststest;

namespace {

// Fixture with an administrator logged in and the wait function replaced by one that returns at
// once, so a test that reaches a wait is not held up by it.
class ConfigOptionsDialogTest : public ListsDbTest
{
protected:
    // The base SetUp can skip or fail, and that ends only the base function. The check keeps the
    // login from running after it.
    void SetUp() override
    {
        ListsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        logIn(addUser(QStringLiteral("Ann Admin"), QStringLiteral("ann"), kLevelAdministrator), kLevelAdministrator);
        previousWait = SetNRVWaitFunction([](const QString&, int, int) {});
    }

    // The wait function is set for the whole program, not for one fixture, so the earlier one is
    // put back for the tests that follow in the same run.
    void TearDown() override
    {
        SetNRVWaitFunction(previousWait);
        ListsDbTest::TearDown();
    }

    // The mode is read from a global, so it is set before the dialog is built. Calling this twice
    // gives two independent dialogs, which one test uses to play two users.
    std::unique_ptr<frmZAVConfig> open()
    {
        gConfigMode = kConfigOptions;
        auto dialog = std::make_unique<frmZAVConfig>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // A missing widget is recorded by name but does not stop the test, and the null pointer is
    // handed on to the caller.
    template <typename T>
    static T* child(const frmZAVConfig& dialog, const char* name)
    {
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Clicks four pixels from the left edge at half height, where a check box has its indicator.
    // The middle of a wide check box can lie beyond its label, and Qt ignores a click there.
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2)); }

    // True only when both buttons are enabled.
    static bool saveEnabled(const frmZAVConfig& dialog)
    {
        return child<QPushButton>(dialog, "cmdSave")->isEnabled() && child<QPushButton>(dialog, "cmdCancel")->isEnabled();
    }

    // The server of the test database, as the options name a server.
    QString testServer() const
    {
        // Host and port are joined by a colon, as in "localhost:5432", because the dialog has one
        // box for both.
        return QStringLiteral("%1:%2").arg(params().host).arg(params().port);
    }

    // The function replaced in SetUp, kept so that TearDown can put it back.
    NRVWaitFunction previousWait;
};

// Follows typed values into the settings and pins how they are tidied on the way: outer blanks and
// tabs go, letters never enter the days box, and an empty number does not overwrite the stored
// one.
TEST_P(ConfigOptionsDialogTest, OptionsAreStoredAsTheyAreMeant)
{
    auto dialog = open();
    auto* prefix = child<QLineEdit>(*dialog, "txtIRRefPrefix");
    EXPECT_EQ(prefix->maxLength(), 20);
    // The two leading blanks are typed on purpose. The stored value below begins with "NCR", while
    // the percent signs are kept as they are.
    QTest::keyClicks(prefix, QStringLiteral("  NCR-%YY%-"));
    QTest::keyClick(prefix, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter neither closes nor saves";
    EXPECT_TRUE(saveEnabled(*dialog));
    // insert() brings in a tab, which typing would use to leave the box. Both the tab and the last
    // blank are gone in the stored "IHR".
    child<QLineEdit>(*dialog, "txtIHRRefPrefix")->insert(QStringLiteral("IH\tR "));  // pasted
    auto* days = child<QLineEdit>(*dialog, "txtIMTEPreNotify");
    days->selectAll();
    // The letter is refused as it is typed, so the box already reads "45" before Save.
    QTest::keyClicks(days, QStringLiteral("4a5"));
    EXPECT_EQ(days->text(), QStringLiteral("45"));

    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(prompt->boxes().isEmpty());
    EXPECT_FALSE(saveEnabled(*dialog));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("SIRReferencePrefix")), QStringLiteral("NCR-%YY%-"));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("IHReferencePrefix")), QStringLiteral("IHR"));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("IMTEPreNotify")), QStringLiteral("45"));
    // The number is held twice, as text in the settings and as an integer in this global. A save
    // has to bring both up to date.
    EXPECT_EQ(gIMTEPreNotify, 45);

    // An emptied pre-notice keeps the stored one.
    days->clear();
    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(GetZAVSetting(QStringLiteral("IMTEPreNotify")), QStringLiteral("45"));
    dialog.reset();
    auto again = open();
    EXPECT_EQ(child<QLineEdit>(*again, "txtIRRefPrefix")->text(), QStringLiteral("NCR-%YY%-"));
    EXPECT_EQ(child<QLineEdit>(*again, "txtIMTEPreNotify")->text(), QStringLiteral("45"));
    EXPECT_FALSE(saveEnabled(*again));
}

// Two administrators with the options open: each save writes only the
// prefixes its user changed, so neither puts back the other's; a prefix both
// changed is refused for the second with a box, and his box then shows the
// prefix as stored now.
TEST_P(ConfigOptionsDialogTest, TwoAdministratorsKeepEachOthersPrefixes)
{
    // Both dialogs are opened before either saves, so the second keeps the values loaded before
    // the first one's changes.
    auto first = open();
    auto second = open();
    // Selects the old text first, so that the typed keys replace it and are not added to it.
    const auto retype = [](frmZAVConfig& dialog, const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(dialog, box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    const auto save = [](frmZAVConfig& dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
    };
    retype(*first, "txtRiskRefPrefix", QStringLiteral("RSK-"));
    save(*first);
    retype(*second, "txtIRRefPrefix", QStringLiteral("NCR-"));
    save(*second);
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    // The second dialog still showed the old risk prefix when it saved. Had it written its
    // unchanged boxes as well, "RSK-" would be lost here.
    EXPECT_EQ(GetZAVSetting(QStringLiteral("RiskReferencePrefix")), QStringLiteral("RSK-"));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("SIRReferencePrefix")), QStringLiteral("NCR-"));

    // Now both change the same prefix. The first save wins, as the second dialog loaded its value
    // before that.
    retype(*first, "txtADIRefPrefix", QStringLiteral("AUD-"));
    save(*first);
    retype(*second, "txtADIRefPrefix", QStringLiteral("INS-"));
    save(*second);
    ASSERT_EQ(prompt->boxes().size(), 1) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Save ZAV Setting"));
    EXPECT_TRUE(prompt->lastBox().text.contains(
        QStringLiteral("Another user changed the setting \"Audits/Drills/Inspections reference prefix\" meanwhile")))
        << prompt->lastBox().text.toStdString();
    EXPECT_EQ(GetZAVSetting(QStringLiteral("ADIReferencePrefix")), QStringLiteral("AUD-"));
    // The refused "INS-" is replaced by the stored value, so the second user sees what he would
    // overwrite before trying again.
    EXPECT_EQ(child<QLineEdit>(*second, "txtADIRefPrefix")->text(), QStringLiteral("AUD-"));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("RiskReferencePrefix")), QStringLiteral("RSK-"));

    // Saved again, as the box now shows it: nothing is put back, nothing refused.
    prompt->clear();
    save(*second);
    EXPECT_TRUE(prompt->boxes().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(GetZAVSetting(QStringLiteral("ADIReferencePrefix")), QStringLiteral("AUD-"));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("RiskReferencePrefix")), QStringLiteral("RSK-"));
}

// Ctrl+A in the digits-only box selects the stored 0, so that the days
// typed replace it; a pre-notice longer than the shortest service interval
// of an active item type is asked about, No keeps the stored one.
TEST_P(ConfigOptionsDialogTest, CtrlAReplacesThePreNoticeAndALongerOneThanAnIntervalIsQuestioned)
{
    // The shortest interval among the active types is the 150 days of "Gauge". "Old meter" has
    // only 10 but is inactive: if it counted, the first case, 14 days, would raise the question.
    for (const auto& [id, name, interval, active] :
         {std::tuple{1, "Gauge", 150, 1}, std::tuple{2, "Scale", 365, 1}, std::tuple{3, "Old meter", 10, 0}})
        insert(QStringLiteral("tblIMTE_ItemTypes"), {{"ItemTypeID", id},
                                                     {"ItemTypeName", QString::fromLatin1(name)},
                                                     {"Category", "A"},
                                                     {"fServiceTypeRequired", 3},
                                                     {"RecommendedInterval", interval},
                                                     {"Active", active}});
    // One save of the pre-notice. The cases build on each other, since the stored value is carried
    // from one to the next.
    struct Case
    {
        const char* typed;
        ui::Answer answer;  // to the question, when one is asked
        // Whether the question has to appear. An answer is queued only then, as a queued answer
        // left over would fail planUsedExactly().
        bool asked;
        // The setting after the save, which on No is the value left by the case before.
        const char* stored;
    };
    // 150 equals the interval and passes unasked, 151 is the first value to be questioned. 2140 is
    // answered with No and so leaves the 150 of the case before it, which makes the order of the
    // lines matter.
    const Case cases[] = {{"14", ui::Answer::Yes, false, "14"},
                          {"150", ui::Answer::Yes, false, "150"},
                          {"2140", ui::Answer::No, true, "150"},
                          {"151", ui::Answer::Yes, true, "151"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt->clear();
        auto dialog = open();
        auto* days = child<QLineEdit>(*dialog, "txtIMTEPreNotify");
        days->setFocus();
        // End moves the cursor and removes a selection that taking the focus may have made. The
        // selection checked below then comes from the key sequence alone.
        QTest::keyClick(days, Qt::Key_End);
        QTest::keySequence(days, QKeySequence::SelectAll);
        EXPECT_EQ(days->selectedText(), days->text());
        QTest::keyClicks(days, QString::fromLatin1(c.typed));
        EXPECT_EQ(days->text(), QString::fromLatin1(c.typed));
        if (c.asked)
            prompt->queueAnswer(c.answer);
        QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
        EXPECT_TRUE(prompt->planUsedExactly());
        if (c.asked) {
            EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Setup Options|Pre-Notify IMTE by %1 days is longer than "
                                                          "the service interval of the item type \"Gauge\" (150 days), "
                                                          "so its items would always count as impending.\r\n\r\n"
                                                          "Save it anyway?")
                                               .arg(QString::fromLatin1(c.typed))});
        } else {
            EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(GetZAVSetting(QStringLiteral("IMTEPreNotify")), QString::fromLatin1(c.stored));
        EXPECT_EQ(gIMTEPreNotify, QString::fromLatin1(c.stored).toInt());
        // No occurs only in the refused case, and cases without a question carry Yes, so comparing
        // with No is enough to tell where the edit is still unsaved.
        EXPECT_EQ(saveEnabled(*dialog), c.answer == ui::Answer::No) << "refused, it is still to be saved";
    }
}

// Above 32767 days there is no choice: the value is refused with a message, not a question. The
// setting and the global keep 0, and the tab stays changed so that the number can be corrected.
TEST_P(ConfigOptionsDialogTest, APreNoticeAboveItsRangeIsRefused)
{
    auto dialog = open();
    auto* days = child<QLineEdit>(*dialog, "txtIMTEPreNotify");
    days->selectAll();
    QTest::keyClicks(days, QStringLiteral("40000"));
    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Setup Options|The IMTE pre-notification period cannot be more "
                                                  "than 32767 days.")});
    EXPECT_EQ(GetZAVSetting(QStringLiteral("IMTEPreNotify")), QStringLiteral("0"));
    EXPECT_EQ(gIMTEPreNotify, 0);
    EXPECT_TRUE(saveEnabled(*dialog));
    EXPECT_EQ(gConfigTabDirty[0], -1);
}

TEST_P(ConfigOptionsDialogTest, WhoMayChangeWhat)
{
    // The restricted mode and the links depend on the engine as well as on the user, so the
    // expectations below combine both.
    const bool server = engine() == db::Engine::PostgreSQL;
    for (int level : {kLevelAdministrator, kLevelOfficer}) {
        // The level is changed directly in the global user, without a new login, and before
        // open(), so that the dialog is built under it.
        gCurrentUser.ZAVAccessLevel = short(level);
        auto dialog = open();
        const bool admin = level == kLevelAdministrator;
        EXPECT_EQ(child<QLineEdit>(*dialog, "txtADIRefPrefix")->isEnabled(), admin);
        // Open to both levels, unlike the prefixes, which only the administrator may change.
        EXPECT_TRUE(child<QLineEdit>(*dialog, "txtIMTEPreNotify")->isEnabled());
        EXPECT_EQ(child<QCheckBox>(*dialog, "chkRestrictedMode")->isEnabled(), admin && server);
        // The tab with the links is hidden in just one combination, an administrator without the
        // server database. An officer sees it on either engine, but the two link fields checked
        // below are disabled for him.
        EXPECT_EQ(child<QTabWidget>(*dialog, "sstabConfigOptions")->isTabVisible(1), !(admin && !server));
        EXPECT_EQ(child<QLineEdit>(*dialog, "txtNRVServer")->isEnabled(), admin && server);
        EXPECT_EQ(child<QCheckBox>(*dialog, "chkLinkNRVUsers")->isEnabled(), admin && server);
    }
}

// The explanation belongs to the user's click and not to the change of the box: Cancel also
// unticks it, and that must raise no second message.
TEST_P(ConfigOptionsDialogTest, TheRestrictedModeExplainsItselfAndCanBeCancelled)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the restricted mode needs the server database";
    auto dialog = open();
    auto* box = child<QCheckBox>(*dialog, "chkRestrictedMode");
    click(box);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Restricted Mode|Only Users with Administrator or ZAV Officer "
                                                  "permissions will be able to access the Zavora.")});
    EXPECT_EQ(prompt->lastBox().icon, ui::Icon::Information);
    QTest::mouseClick(child<QPushButton>(*dialog, "cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(prompt->boxCount(), 1) << "the reload raises no message";

    click(box);
    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    // The setting is stored as the text "True" under this key, not under a name like the check
    // box's.
    EXPECT_EQ(GetZAVSetting(QStringLiteral("PesterMode")), QStringLiteral("True"));
    // The box is still ticked after the save, so this click clears it and brings the opposite
    // message.
    click(box);
    EXPECT_EQ(shown().last(), QStringLiteral("ZAV - Unrestricted Mode|All Users will be able to access the Zavora."));
}

// The users link needs a server name, the jobs link a server and a vault. A tick without them is
// taken back with a message and leaves the tab unchanged.
TEST_P(ConfigOptionsDialogTest, LinksNeedTheirServerAndVault)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the links need the server database";
    auto dialog = open();
    child<QTabWidget>(*dialog, "sstabConfigOptions")->setCurrentIndex(1);
    auto* users = child<QCheckBox>(*dialog, "chkLinkNRVUsers");
    auto* jobs = child<QCheckBox>(*dialog, "chkLinkNRVJobs");
    click(users);
    click(jobs);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("ZAV - Users List|You must specify an Nerova server name to source Users from."),
                                    QStringLiteral("ZAV - Jobs List|You must specify NRV Server and Vault to source Jobs from.")}));
    EXPECT_FALSE(users->isChecked());
    EXPECT_FALSE(jobs->isChecked());
    EXPECT_FALSE(saveEnabled(*dialog)) << "a refused tick marks nothing";

    // A server name alone is enough for the users link; the vault box is still empty when the tick
    // is accepted.
    QTest::keyClicks(child<QLineEdit>(*dialog, "txtNRVServer"), QStringLiteral("dbhost"));
    EXPECT_TRUE(saveEnabled(*dialog));
    click(users);
    EXPECT_TRUE(users->isChecked());
    // Ticking switches nothing yet. The message tells the user that it takes effect with Save.
    EXPECT_EQ(shown().last(), QStringLiteral("ZAV - Users List|Click Save to confirm the Users list will now be sourced from Nerova."));
}

TEST_P(ConfigOptionsDialogTest, ABadServerNameIsRefusedBeforeAnythingIsStored)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the links need the server database";
    // Stored before the dialog opens, so that there is an earlier name which the refused save
    // could have replaced.
    SaveZAVSetting(QStringLiteral("UseNRVServerName"), QStringLiteral("oldhost"));
    auto dialog = open();
    child<QTabWidget>(*dialog, "sstabConfigOptions")->setCurrentIndex(1);
    auto* server = child<QLineEdit>(*dialog, "txtNRVServer");
    server->selectAll();
    // The blank and the equals sign make this more than a plain host name, so it is refused as a
    // whole.
    QTest::keyClicks(server, QStringLiteral("host dbname=x"));
    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - NRV Synch Options|'host dbname=x' is not a valid NRV server name.")});
    // The check of the name comes before the first write, so the old name is still stored and the
    // edit stays in the box as a change to be saved.
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVServerName")), QStringLiteral("oldhost"));
    EXPECT_TRUE(saveEnabled(*dialog));
    EXPECT_EQ(gConfigTabDirty[1], -1);
}

// Three saves from one dialog: a vault that answers, a vault name changed by another user
// meanwhile, and a vault that does not answer. They build on one another, as each starts from the
// names left by the one before.
TEST_P(ConfigOptionsDialogTest, TheVaultTestDecidesTheVaultLinks)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "the vault lives on the server";
    // The documents filter's type list, as the documents area registers it.
    static QString typeIDs;
    // The list is static because the registered handler captures nothing and may be called after
    // the test has ended. It is filled here so that the reset caused by the save can be seen.
    typeIDs = QStringLiteral("3;4");
    RegisterDocumentSourceReset([] { typeIDs.clear(); });
    // The value comes before the key in this call, while GetConfigValue() at the end of the test
    // is given the key directly after the section. The value is stored so that the test can see it
    // removed.
    SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("46"), QStringLiteral("DocInfoWSFilter"));
    auto dialog = open();
    child<QTabWidget>(*dialog, "sstabConfigOptions")->setCurrentIndex(1);
    // Typed with a blank on both sides; the stored name below has to come without them.
    QTest::keyClicks(child<QLineEdit>(*dialog, "txtNRVServer"), QStringLiteral(" ") + testServer() + QStringLiteral(" "));
    // The test database itself is named as the vault, so the connection succeeds without a second
    // server.
    QTest::keyClicks(child<QLineEdit>(*dialog, "txtNRVVault"), params().database);
    click(child<QCheckBox>(*dialog, "chkLinkNRVDocInfo"));
    click(child<QCheckBox>(*dialog, "chkLinkNRVJobs"));
    // Drops what the two ticks have shown, so that the list compared next holds only the boxes of
    // the save.
    prompt->clear();

    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    // The vault answers but has no jobs to copy, so the jobs link is switched off again and its
    // box unticked. The documents link stays on: it only lacks its categories, and the message
    // asks for them.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Zavora - Sync NRV Jobs|Sorry, Jobs could not be synchronized from Nerova at this time."),
                                    QStringLiteral("Zavora - Sync NRV Doc Info|Please link NRV Categories to synchronize "
                                                   "documented information from Nerova.")}));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVServerName")), testServer());
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVVaultName")), params().database);
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVDocInfo")), QStringLiteral("True"));
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVJobs")), QStringLiteral("False"));
    EXPECT_TRUE(gUseNRVDocInfo);
    EXPECT_FALSE(gUseNRVJobs);
    EXPECT_TRUE(typeIDs.isEmpty());
    EXPECT_TRUE(db::slot(db::kVaultSlot).isOpen()) << "the vault connection stays open";
    EXPECT_FALSE(child<QCheckBox>(*dialog, "chkLinkNRVJobs")->isChecked());

    // Both names, or neither: another user's vault name stored meanwhile
    // refuses the server name too, and the boxes show the names as stored.
    prompt->clear();
    auto* server = child<QLineEdit>(*dialog, "txtNRVServer");
    auto* vault = child<QLineEdit>(*dialog, "txtNRVVault");
    // Written past the dialog, which still holds the vault name from its own last save. That
    // difference is what the next Save has to find.
    ASSERT_TRUE(SaveZAVSetting(QStringLiteral("UseNRVVaultName"), QStringLiteral("their_vault")));
    server->selectAll();
    QTest::keyClicks(server, QStringLiteral("otherhost"));
    vault->selectAll();
    QTest::keyClicks(vault, QStringLiteral("my_vault"));
    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(prompt->boxCount(), 1) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompt->lastBox().text.startsWith(QStringLiteral("Another user changed the setting \"NRV Vault Name\"")));
    // Nobody else touched the server name, yet "otherhost" is not stored either. A new server
    // beside another user's vault would be a pair that nobody chose.
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVServerName")), testServer());
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVVaultName")), QStringLiteral("their_vault"));
    EXPECT_EQ(server->text(), testServer());
    EXPECT_EQ(vault->text(), QStringLiteral("their_vault"));

    // A vault that does not answer switches both links off; both names are
    // stored, and the box says so.
    prompt->clear();
    // Filled again, since the first save emptied it. The save below has to clear it a second time,
    // now because the link goes off.
    typeIDs = QStringLiteral("7");
    vault->selectAll();
    QTest::keyClicks(vault, QStringLiteral("missing_vault"));
    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    // Unlike a refusal, this save is complete: the names are stored and Save is disabled. Only the
    // documents link, still on from the first save, is switched off.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - NRV Vault Connection Failed|The selected NRV Vault could not be "
                                                  "contacted to source Jobs and/or Documented Information!\r\nNRV Vault: ") +
                                   testServer() + QStringLiteral("\\missing_vault\r\n\r\nThe server and vault names were "
                                                                 "saved; the links to the vault are off until it can be "
                                                                 "contacted.")});
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVServerName")), testServer());
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVVaultName")), QStringLiteral("missing_vault"));
    EXPECT_EQ(vault->text(), QStringLiteral("missing_vault"));
    EXPECT_FALSE(child<QPushButton>(*dialog, "cmdSave")->isEnabled());
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVDocInfo")), QStringLiteral("False"));
    EXPECT_FALSE(gUseNRVDocInfo);
    EXPECT_FALSE(child<QCheckBox>(*dialog, "chkLinkNRVDocInfo")->isChecked());
    // Switching the documents link off also clears the stored filter, and GetConfigValue() then
    // returns an empty string.
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("DocInfoWSFilter")), QString());
    EXPECT_TRUE(typeIDs.isEmpty());
}

// The copy of the users is tried by the save that switches the link on. Its failure is reported
// but leaves the link on, unlike the jobs link, which goes off when its jobs cannot be copied.
TEST_P(ConfigOptionsDialogTest, SwitchingTheUsersLinkOnCopiesTheUsers)
{
    if (engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "users come from the sibling product on the server database only";
    auto dialog = open();
    child<QTabWidget>(*dialog, "sstabConfigOptions")->setCurrentIndex(1);
    QTest::keyClicks(child<QLineEdit>(*dialog, "txtNRVServer"), testServer());
    click(child<QCheckBox>(*dialog, "chkLinkNRVUsers"));
    // Removes the message raised by the tick, so that only the result of the save is compared.
    prompt->clear();
    QTest::mouseClick(child<QPushButton>(*dialog, "cmdSave"), Qt::LeftButton);
    // The sibling's user database is not on this server.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("ZAV - Synch NRV User List|NRV server '") + testServer() +
                                   QStringLiteral("' could not be contacted.")});
    EXPECT_TRUE(gUseNRVUsers);
    EXPECT_EQ(GetZAVSetting(QStringLiteral("UseNRVUsers")), QStringLiteral("True"));
    // With the link on, the button for another copy is visible, so the failed one can be repeated
    // without switching the link off and on.
    EXPECT_TRUE(child<QPushButton>(*dialog, "cmdResynchNRVUsers")->isVisible());
    EXPECT_FALSE(saveEnabled(*dialog));
}

// The tests above are parameterised and run only through this instantiation.
ZAV_INSTANTIATE_DB_TEST(ConfigOptionsDialogTest);

}  // namespace
