// The action details dialog driven through its named controls, on both
// engines, with the boxes answered by a scripted prompt and the parent items
// given by a small parent source over rows the test writes.
#include "ActionsFixture.h"
#include "support/DialogDriver.h"

#include "../platform/mail/MailSupport.h"

#include "actionservice/ActionDetailsRules.h"
#include "actionservice/ActionParents.h"
#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVDetailsActions.h"
#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/Settings.h"
#include "lists/ConfigState.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "shell/ShellRegistry.h"
#include "users/UserAlerts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zav;
using namespace actionstest;

namespace {

// SetUp puts this key into gCipherKey, and addUser enciphers login names and e-mail addresses with
// it. The two must stay the same key, or the addresses the dialog shows and mails to no longer
// match the plain text the tests compare with.
const QString kCipherKey = QStringLiteral("Kx7Tq2Lm");

// One parent item as a test writes it down. registerItems turns a list of these into the two
// callbacks of a parent source, one listing rows and one answering single columns by name.
struct Item
{
    int id = 0;
    QString reference;
    QString details;
    // Closed items are listed only when the caller asks for them, which is what the Show All box
    // of the dialog does.
    bool closed = false;
    // 0 stands for no location: the dialog then shows location id -1, All Office Locations, as the
    // risk item 9 proves below.
    int location = 0;
    int department = 0;
    QString job;
    QString system;
};

// A register's getter answers for an id it does not hold.
QString noItemDetail(int moduleNo, const QString& column)
{
    // The system name falls back to a fixed one per module, so a list may show a system no item
    // carries. Module 4 gives Quality, module 6 gives Safety and the other modules give an empty
    // string.
    if (column == QLatin1String("SystemName"))
        return moduleNo == 4 ? QStringLiteral("Quality") : moduleNo == 6 ? QStringLiteral("Safety") : QString();
    // For module 6 the two id columns answer the text 0, while for other modules they fall through
    // to an empty string. A reader of the answer has to cope with both forms.
    if (moduleNo == 6 && (column == QLatin1String("fLocationID") || column == QLatin1String("fDepartmentID")))
        return QStringLiteral("0");
    return {};
}

// Builds a parent source for one module from test rows and registers it. Both callbacks capture
// the items by value, because the list passed in is usually a temporary that is gone long before
// the dialog asks. Registrations outlive the call, and TearDown clears them.
void registerItems(int moduleNo, const QList<Item>& items)
{
    ActionParentSource source;
    // Rows come out in the order the test wrote them, with no sorting. That order matters: the
    // dialog proposes the first listed row, so the item meant to be the newest has to stand first.
    source.list = [items](bool includeClosed) {
        QList<ParentItemRow> rows;
        for (const Item& i : items)
            if (includeClosed || !i.closed)
                rows << ParentItemRow{i.id, i.reference, i.details};
        return rows;
    };
    // Answers one column of one item. A linear search by id is enough for these short lists; the
    // first item with the id wins.
    source.detail = [items, moduleNo](int id, const QString& column) -> QString {
        for (const Item& i : items) {
            if (i.id != id)
                continue;
            if (column == QLatin1String("fLocationID"))
                return QString::number(i.location);
            if (column == QLatin1String("fDepartmentID"))
                return QString::number(i.department);
            if (column == QLatin1String("ProjectNumber"))
                return i.job;
            if (column == QLatin1String("SystemName"))
                return i.system;
            // A known item asked for a column not handled here answers an empty string. It does
            // not reach noItemDetail, which is for ids the list does not hold.
            return {};
        }
        // Reached when no item has the id, for example for id 0 before a parent is chosen.
        return noItemDetail(moduleNo, column);
    };
    RegisterActionParentSource(ZavModule(moduleNo), source);
}

// Fixture for the dialog tests. ActionsTest supplies the database of the engine under test and its
// helpers, DialogDriver the access to controls by name, and this class adds parent items, users
// and action types. A test sets the logged-in user and the rows it needs, calls open, works the
// controls, and then checks the database, the boxes shown and the control states.
class ActionDetailsDialogTest : public ActionsTest, protected zavtest::DialogDriver<frmZAVDetailsActions>
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, not this one.
        // Without this check the inserts below would run against a database that was never
        // prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The dialog takes its input from globals, and these outlive a test. Each is put back to a
        // neutral value so that an action id, parent or type filter left by one test cannot steer
        // the next.
        gCipherKey = kCipherKey;
        gCurrentActionID = 0;
        gActionModuleNo = -1;
        gActionParentID = 0;
        gCorrectiveActionsFilter.ActionType.clear();
        gReviewActionsFilter.ActionType.clear();
        // Collects the topic ids in the order they are asked for. The handler captures this
        // fixture, so it has to be taken out again in TearDown.
        SetHelpContextHandler([this](int id) { helpIds << id; });

        // Location 3 is added here. Location 2, Perth, and department 1, Works, which the tests
        // also expect, are not inserted in this function and come with the base fixture.
        insert(QStringLiteral("tblZAV_OfficeLocations"), {{"LocationID", 3}, {"Location", "Darwin"}, {"Active", 1}});
        insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 4}, {"SIRReference", "IR-004"}});
        insert(QStringLiteral("tblHSE_IncidentsHazardsRegister"), {{"IHID", 8}, {"IHReference", "INC-008"}});
        insert(QStringLiteral("tblZAV_Meetings"), {{"MeetingID", 11}, {"MeetingName", "Board review"}});
        insert(QStringLiteral("tblZAV_Meetings"), {{"MeetingID", 12}, {"MeetingName", "Safety committee"}});
        // Each pair is an ArisingFrom group and a type name. The group decides under which origin
        // a type is offered: Repair with improvements, Hazard control with incidents, Treatment
        // with risks and Minutes with reviews.
        const QList<std::pair<int, QString>> types{{2, QStringLiteral("Repair")},
                                                   {3, QStringLiteral("Hazard control")},
                                                   {4, QStringLiteral("Treatment")},
                                                   {1, QStringLiteral("Minutes")}};
        // The counter is raised before use, so the first type gets id 2: Repair 2, Hazard control
        // 3, Treatment 4, Minutes 5. Tests rely on this when they pick type 2 and expect Repair.
        int typeID = 1;
        for (const auto& [group, name] : types)
            insert(QStringLiteral("tblZAV_ActionsType"),
                   {{"ActionTypeID", ++typeID}, {"ActionType", name}, {"ArisingFrom", group}, {"Active", 1}});

        // Item 7 comes first and is therefore the one proposed. Its reference holds a percent sign
        // and an apostrophe, so any formatting or quoting applied to it would show up in the list
        // text and the question box. Item 4 is closed.
        registerItems(4, {{7, QStringLiteral("IR-50%'x"), QStringLiteral("Leaking roof"), false, 3, 1, QStringLiteral("J-100"),
                           QStringLiteral("Safety")},
                          {5, QStringLiteral("IR-005"), QStringLiteral("Late delivery"), false, 2, 0, QString(),
                           QStringLiteral("Environment")},
                          {4, QStringLiteral("IR-004"), QStringLiteral("Old finding"), true, 2, 1, QString(),
                           QStringLiteral("Quality")}});
        // The closed item stands first on purpose of the order: with closed items left out, item 3
        // is the first row and becomes the proposal.
        registerItems(6, {{8, QStringLiteral("INC-008"), QStringLiteral("Closed fall"), true, 2, 1, QString(), QStringLiteral("Safety")},
                          {3, QStringLiteral("INC-003"), QStringLiteral("Slip on stairs"), false, 2, 1,
                           QStringLiteral("J-100"), QStringLiteral("Safety")}});
        // This item has no location, department, job or system, which makes it the case for the
        // Not Applicable system and its delayed message.
        registerItems(3, {{9, QStringLiteral("RO-009"), QStringLiteral("Supplier failure"), false, 0, 0, QString(), QString()}});
        registerItems(2, {{12, QStringLiteral("Safety committee"), QStringLiteral("Committee"), false, 0, 0, QString(), QString()},
                          {11, QStringLiteral("Board review"), QStringLiteral("Management Review"), false, 0, 0, QString(),
                           QString()}});

        // Alert thresholds: Ann every priority, Olga Critical only, John High
        // and above, Uma none.
        addUser(1, QStringLiteral("Ann Admin"), QStringLiteral("ann@zavora.org"), 2, 0, QStringLiteral("Head Office"));
        addUser(2, QStringLiteral("Olga Officer"), QStringLiteral("olga@zavora.org"), 1, 3, QStringLiteral("Perth"));
        addUser(3, QStringLiteral("Uma User"), QStringLiteral("uma@zavora.org"), 0, -1, QStringLiteral("Perth"));
        addUser(4, QStringLiteral("John Smith"), QStringLiteral("john@zavora.org"), 0, 2, QStringLiteral("Darwin"));
        addUser(5, QStringLiteral("Joanne Lee"), QStringLiteral("jo@zavora.org"), 0, -1, QStringLiteral("Perth"));
        // Tests start as the officer, user 2. One that needs another access level logs in again
        // before it calls open.
        logIn(2, QStringLiteral("Olga Officer"), kLevelOfficer);
    }

    void TearDown() override
    {
        // The dialog goes first, while the parent sources, the help handler and the database it
        // may still use are all in place. Taking those away earlier would leave a live dialog
        // without them.
        dialog.reset();
        ClearActionParentSources();
        // The installed handler points at this fixture, which is about to be destroyed.
        SetHelpContextHandler({});
        gCurrentUser = UserRecord();
        ActionsTest::TearDown();
    }

    // Inserts an active user. priorityAlert is the lowest action priority that raises an alert for
    // the user: 0 means every priority, 2 High and Critical, 3 Critical, and -1 none at all.
    void addUser(int id, const QString& name, const QString& email, int level, int priorityAlert, const QString& location)
    {
        insert(QStringLiteral("tblZAV_UserAccess"),
               {{"UserID", id},
                {"UserName", name},
                {"NTUserName", EncipherText(name.section(QLatin1Char(' '), 0, 0).toLower(), kCipherKey)},
                {"EmailContact", EncipherText(email, kCipherKey)},
                {"NRVUserID", 0},
                {"UserLocation", location},
                {"ZAVAccessLevel", level},
                {"RiskAlertLevel", -1},
                {"PriorityAlertLevel", priorityAlert},
                {"Active", 1}});
    }

    // Opens the dialog as the program does, by setting the three globals and then constructing it.
    // actionID 0 means a new action, moduleNo -1 a start from the main menu with no module chosen,
    // and parentID 0 no parent given. The constructor reads the globals, so they must be set
    // first.
    frmZAVDetailsActions& open(int actionID, int moduleNo, int parentID)
    {
        gCurrentActionID = actionID;
        gActionModuleNo = moduleNo;
        gActionParentID = parentID;
        // The new dialog is constructed before the assignment destroys a previous one. Tests that
        // open several in a row therefore call dialog.reset() first, so that two never exist
        // together.
        dialog = std::make_unique<frmZAVDetailsActions>();
        // A dialog that refused its input while being constructed reports itself unloaded. It is
        // left unshown, and the test can still query it.
        if (!dialog->unloaded())
            dialog->show();
        return *dialog;
    }

    // Tabs are addressed by index. Index 2 is the assign tab, which appears once an action is
    // stored, and index 3 is the response with the reply.
    QTabWidget* tabs() const { return get<QTabWidget>("sstabAction"); }

    // A row chosen as the user chooses it.
    static void pick(QComboBox* combo, int row)
    {
        // Setting the index from code does not raise activated, the signal Qt keeps for a choice
        // by the user. Emitting it by hand runs the handlers for a user's pick, even if the row
        // was already the current one.
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
    // Finds the row holding a database id, so tests need not depend on list positions. It returns
    // -1 if no row has the id, and picking -1 would clear the choice.
    static int rowOf(const ui::DataCombo* combo, qint64 id)
    {
        for (int r = 0; r < combo->rowCount(); ++r)
            if (combo->idOfRow(r) == id)
                return r;
        return -1;
    }
    // A click on a box as the user gives it, also on a tab page not shown.
    static void click(QAbstractButton* box) { box->click(); }

    // Sends real key events, so the key filters and the Save rule run as in use. The text goes in
    // at the cursor and is added to what the boxes already hold.
    void typeTitleAndDetails(const QString& title, const QString& details)
    {
        QTest::keyClicks(line("txtActionTitle"), title);
        QTest::keyClicks(memo("txtDetails"), details);
    }

    int alertsOf(int actionID) { return count(QStringLiteral("SELECT * FROM tblZAV_UserAlerts WHERE fActionID = ?"), {actionID}); }
    QList<int> alertedUsers(int actionID)
    {
        // The rows are ordered by user id so that the list can be compared as a whole, whatever
        // order the engine stores them in.
        const auto rows = conn().select(
            QStringLiteral("SELECT fUserID FROM tblZAV_UserAlerts WHERE fActionID = ? ORDER BY fUserID"), {actionID});
        QList<int> out;
        for (const QVariant& v : rows.cells)
            out << v.toInt();
        return out;
    }

    static QDate today() { return zav::sys::today(); }

    // A new action typed in full, assigned to someone who is no user (no
    // notice is offered), the window active for typing into its dates.
    void openAssignedNewAction()
    {
        // The window has to be active because typeDate works through focus changes, and a window
        // that is not active gets no focus events.
        open(0, 4, 5);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        typeTitleAndDetails(QStringLiteral("Fix pump"), QStringLiteral("Replace the seal"));
        QTest::keyClicks(line("txtIssuedTo"), QStringLiteral("Walter White"));
        // Type 2 is Repair, one of the types offered for module 4.
        pick(list("sscboActionType"), rowOf(list("sscboActionType"), 2));
    }

    // Help topic ids in the order the dialog asked for them, filled by the handler that SetUp
    // installs.
    QList<int> helpIds;
};

// ---------------------------------------------------------------- new actions

TEST_P(ActionDetailsDialogTest, NewActionFromTheMainMenuProposesTheNewestOpenRequest)
{
    open(0, -1, 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Corrective Action"));
    // The dialog writes the module it settled on back to the global: -1 goes in and 4 comes out.
    EXPECT_EQ(gActionModuleNo, 4);
    auto* arising = list("sscboActionArisingFrom");
    EXPECT_TRUE(arising->isEnabled());
    EXPECT_EQ(arising->text(), QStringLiteral("NCR or Improvement"));
    EXPECT_EQ(arising->rowCount(), 3);

    auto* sir = list("sscboSIRList");
    EXPECT_TRUE(sir->isVisible());
    EXPECT_FALSE(list("sscboIHList")->isVisible());
    EXPECT_FALSE(list("sscboRiskList")->isVisible());
    EXPECT_EQ(sir->rowCount(), 2) << "closed requests left out";
    // Item 7 is the first open row of the module 4 source. Its details, location and department
    // follow below, and its job J-100 is found as job id 1.
    EXPECT_EQ(sir->currentId(), 7);
    EXPECT_EQ(sir->text(), QStringLiteral("IR-50%'x"));
    EXPECT_EQ(memo("txtRefDetails")->toPlainText(), QStringLiteral("Leaking roof"));
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Darwin"));
    EXPECT_EQ(list("sscboDepartment")->text(), QStringLiteral("Works"));
    EXPECT_EQ(list("sscboJobList")->currentId(), 1);
    // Item 7 itself carries Safety. Quality is the fallback of noItemDetail for module 4, so on
    // this path the system is read without the proposed parent.
    EXPECT_EQ(list("sscboZAVSystem")->text(), QStringLiteral("Quality")) << "the system of no parent";
    EXPECT_EQ(list("sscboActionType")->currentId(), 0);
    EXPECT_EQ(get<QComboBox>("cboPriorityLevel")->currentText(), QStringLiteral("High"));
    EXPECT_EQ(picker("dtpRaisedOn")->date(), today());
    // A new action starts with 14 days although High is shown. The 7 days that belong to High
    // apply once a priority is actually picked.
    EXPECT_EQ(picker("dtpActionBy")->date(), today().addDays(14));
    EXPECT_TRUE(picker("dtpClosedOn")->isHidden());
    EXPECT_TRUE(tabs()->isTabVisible(0));
    EXPECT_TRUE(tabs()->isTabVisible(1));
    // The assign and response tabs belong to a stored action and stay hidden until the first save.
    EXPECT_FALSE(tabs()->isTabVisible(2));
    EXPECT_FALSE(tabs()->isTabVisible(3));
    EXPECT_FALSE(get<QPushButton>("cmdSend")->isEnabled());
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(get<QLabel>("imgFindJob")->isHidden());
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(ActionDetailsDialogTest, NewRiskActionWithoutSystemWarnsTwoSecondsLater)
{
    open(0, 3, 9);
    EXPECT_FALSE(list("sscboActionArisingFrom")->isEnabled());
    EXPECT_EQ(list("sscboActionArisingFrom")->text(), QStringLiteral("Risk or Opportunity"));
    EXPECT_EQ(list("sscboRiskList")->currentId(), 9);
    auto* system = list("sscboZAVSystem");
    EXPECT_EQ(system->text(), QStringLiteral("Not Applicable"));
    // The parent's location 0 turns into id -1 in the list, the row for all locations, rather than
    // into an empty list.
    EXPECT_EQ(list("sscboLocation")->currentId(), -1) << "a parent without location: All Office Locations";
    auto* timer = get<QTimer>("tmrRiskMessage");
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_EQ(prompt().boxCount(), 0);

    // The timer's handler is called directly, which spares the test the two seconds. The handler
    // stops the timer itself, so the message comes once per start.
    dialog->tmrRiskMessage_Timer();
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Risk Action"));
    EXPECT_EQ(prompt().lastBox().icon, ui::Icon::Information);
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Only select ZAV System Not Applicable")));

    // A real system picked: the timer runs again and stays quiet.
    pick(system, system->findText(QStringLiteral("Quality")));
    // Any pick in the system list starts the timer again. The system is judged when the timer
    // fires, not when it is picked, so Quality brings no second box.
    EXPECT_TRUE(timer->isActive());
    dialog->tmrRiskMessage_Timer();
    EXPECT_EQ(prompt().boxCount(), 1);
}

TEST_P(ActionDetailsDialogTest, ArisingFromSwitchesListsSystemsAndTypes)
{
    open(0, -1, 0);
    auto* arising = list("sscboActionArisingFrom");
    auto* system = list("sscboZAVSystem");
    auto* types = list("sscboActionType");
    // Reads one column of every row, top to bottom. Comparing the whole list also checks the order
    // and catches a row too many.
    const auto names = [](const ui::DataCombo* c, const char* column) {
        QStringList out;
        for (int r = 0; r < c->rowCount(); ++r)
            out << c->cellText(r, QString::fromLatin1(column));
        return out;
    };
    // An improvement action offers an empty row first, then the general type Corrective and the
    // type of its own group.
    EXPECT_EQ(names(types, "ActionType"), (QStringList{QString(), QStringLiteral("Corrective"), QStringLiteral("Repair")}));

    // Origin choices and module numbers are different scales: choice 3 stands for module 6, and
    // choice 4 below for module 3. rowOf takes the choice, gActionModuleNo holds the module.
    pick(arising, rowOf(arising, 3));
    EXPECT_EQ(gActionModuleNo, 6);
    EXPECT_TRUE(list("sscboIHList")->isVisible());
    EXPECT_FALSE(list("sscboSIRList")->isVisible());
    EXPECT_EQ(list("sscboIHList")->currentId(), 3);
    EXPECT_EQ(memo("txtRefDetails")->toPlainText(), QStringLiteral("Slip on stairs"));
    EXPECT_EQ(names(system, "SystemName"), (QStringList{QStringLiteral("Environment"), QStringLiteral("Safety")}));
    EXPECT_EQ(system->text(), QStringLiteral("Safety"));
    EXPECT_EQ(names(types, "ActionType"), (QStringList{QString(), QStringLiteral("Corrective"), QStringLiteral("Hazard control")}));
    // Item 3 lies at location 2, Perth. Darwin is still shown because a change of origin takes
    // over the new parent's details and system but not its location.
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Darwin")) << "the switch leaves location alone";

    pick(arising, rowOf(arising, 4));
    EXPECT_EQ(gActionModuleNo, 3);
    EXPECT_TRUE(list("sscboRiskList")->isVisible());
    EXPECT_EQ(names(system, "SystemName").first(), QStringLiteral("Not Applicable"));
    // Not Applicable is now offered as the first row but is not selected. Opening directly on the
    // risk item, as in the test before, does select it.
    EXPECT_EQ(system->text(), QStringLiteral("Quality"));
    EXPECT_EQ(names(types, "ActionType"), (QStringList{QStringLiteral("Corrective"), QStringLiteral("Treatment")}))
        << "no blank row for a risk";
    // The switch to a risk starts the message timer whatever system is shown; the handler decides
    // later whether there is anything to say.
    EXPECT_TRUE(get<QTimer>("tmrRiskMessage")->isActive());
}

TEST_P(ActionDetailsDialogTest, SaveFollowsTheTitleAndTheDetails)
{
    open(0, 4, 5);
    auto* title = line("txtActionTitle");
    // Details alone are not enough. The rule needs a title and details with something other than
    // blanks in each, and it is checked as either box changes.
    QTest::keyClicks(memo("txtDetails"), QStringLiteral("Seal"));
    EXPECT_FALSE(saveEnabled()) << "no title yet";
    QTest::keyClicks(title, QStringLiteral("F"));
    EXPECT_TRUE(saveEnabled());
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_FALSE(saveEnabled());
    QTest::keyClicks(title, QStringLiteral("Fix"));
    EXPECT_TRUE(saveEnabled());
    // Deleting the details down to nothing follows the rule too.
    auto* details = memo("txtDetails");
    details->moveCursor(QTextCursor::End);
    // Four backspaces remove the four letters of "Seal".
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(details, Qt::Key_Backspace);
    EXPECT_FALSE(saveEnabled());
    QTest::keyClicks(details, QStringLiteral("S"));
    EXPECT_TRUE(saveEnabled());

    // The department only enables.
    pick(list("sscboDepartment"), 0);
    EXPECT_TRUE(saveEnabled());
    // With the title empty the rule fails, which separates two kinds of control. Picking a
    // department can only switch Save on, so it stays on here, while picking a location applies
    // the rule in full and switches it off.
    title->clear();
    pick(list("sscboDepartment"), 1);
    EXPECT_TRUE(saveEnabled()) << "enable only: a failing rule leaves Save as it was";
    pick(list("sscboLocation"), 0);
    EXPECT_FALSE(saveEnabled()) << "the location follows the rule";
    EXPECT_EQ(title->maxLength(), 50);
}

TEST_P(ActionDetailsDialogTest, AnOfficerSavesANewActionAndStaysWithTheAssignTab)
{
    open(0, 4, 5);
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Perth"));
    // A pasted TAB is stored as a blank, the ends trimmed.
    line("txtActionTitle")->setText(QStringLiteral("Fix\tpump"));
    // The typed blank makes the title "Fix", a tab, "pump" and a trailing blank, which is stored
    // as "Fix pump". Typing it also runs the key handling that setText alone would bypass.
    typeTitleAndDetails(QStringLiteral(" "), QStringLiteral("Replace the seal"));
    pick(list("sscboActionType"), rowOf(list("sscboActionType"), 2));
    get<QPushButton>("cmdSave")->click();

    // The table was empty, so the first action gets id 1. The text of any boxes is printed on
    // failure because an unexpected question is the likeliest reason for a save that did not
    // happen.
    ASSERT_EQ(gCurrentActionID, 1) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompt().boxCount(), 0);
    EXPECT_EQ(field(1, QStringLiteral("ModuleNo")).toInt(), 4);
    EXPECT_EQ(field(1, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Fix pump"));
    EXPECT_EQ(field(1, QStringLiteral("fSIRID")).toInt(), 5);
    EXPECT_EQ(field(1, QStringLiteral("fLocationID")).toInt(), 2);
    // Item 5 has no department. The 0 is stored as it is, and the CreateDepartment preference
    // checked below stays empty for the same reason.
    EXPECT_EQ(field(1, QStringLiteral("fDepartmentID")).toInt(), 0);
    EXPECT_EQ(field(1, QStringLiteral("fSystemID")).toInt(), 3) << "Environment, the parent's system";
    EXPECT_EQ(field(1, QStringLiteral("fActionType")).toInt(), 2);
    EXPECT_EQ(field(1, QStringLiteral("PriorityLevel")).toInt(), 2);
    EXPECT_EQ(field(1, QStringLiteral("DateRaised")).toString().left(10), iso(today()));
    EXPECT_TRUE(field(1, QStringLiteral("ByWho")).isNull() || field(1, QStringLiteral("ByWho")).toString().isEmpty());
    // The action is High, priority 2, and two of the users have thresholds that would take it. The
    // first save still sets no alerts; the next test shows that a Critical one does.
    EXPECT_EQ(alertsOf(1), 0) << "a High action raises no alert";

    EXPECT_TRUE(dialog->isVisible());
    // After the save the same dialog turns into an edit dialog: title, tabs and held record all
    // change to the stored action. If it still counted as new, the next save would insert a second
    // row.
    EXPECT_FALSE(dialog->isNewAction());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Corrective Action")) << "open on the stored action";
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(tabs()->isTabVisible(2));
    EXPECT_FALSE(tabs()->isTabVisible(3));
    EXPECT_EQ(dialog->heldRecord().ActionID, 1);
    EXPECT_EQ(dialog->heldRecord().ParentReference, QStringLiteral("IR-005"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("CreateLocation")), QStringLiteral("Perth"));
    EXPECT_EQ(GetRegSetting(QStringLiteral("CreateDepartment")), QString());

    // The next save updates the same row.
    QTest::keyClicks(line("txtActionTitle"), QStringLiteral("!"));
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ActionsRegister")), 1);
    EXPECT_EQ(field(1, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Fix pump !"))
        << "the box keeps what was typed; only the stored text is cleaned";
}

TEST_P(ActionDetailsDialogTest, ANewCriticalActionAlertsAndProposesTomorrow)
{
    // An existing action with id 6 shows how keys are given out: the new one becomes 7.
    addAction({.id = 6, .title = QStringLiteral("Older")});
    open(0, 6, 3);
    typeTitleAndDetails(QStringLiteral("Guard rail"), QStringLiteral("Fit a rail"));
    // Row 3 is Critical. Picking it moves the proposed date from 14 days to 1 day ahead, as no
    // assignee is entered.
    pick(get<QComboBox>("cboPriorityLevel"), 3);
    EXPECT_EQ(picker("dtpActionBy")->date(), today().addDays(1));
    get<QPushButton>("cmdSave")->click();
    ASSERT_EQ(gCurrentActionID, 7) << "highest key + 1";
    EXPECT_EQ(field(7, QStringLiteral("fIHID")).toInt(), 3);
    EXPECT_EQ(field(7, QStringLiteral("PriorityLevel")).toInt(), 3);
    // Critical is 3 and reaches the thresholds 0, 3 and 2 of users 1, 2 and 4. Users 3 and 5 have
    // -1 and are left out.
    EXPECT_EQ(alertedUsers(7), (QList<int>{1, 2, 4}));
}

TEST_P(ActionDetailsDialogTest, AUserSavingANewActionClosesTheDialogWithoutPreferences)
{
    logIn(3, QStringLiteral("Uma User"), kLevelUser);
    // Parent 7 has a location, Darwin. The empty CreateLocation at the end therefore means that
    // nothing was remembered for this user, not that there was nothing to remember.
    open(0, 4, 7);
    EXPECT_FALSE(get<QCheckBox>("chkActionClosed")->isEnabled());
    EXPECT_EQ(dialog->focusWidget(), line("txtActionTitle"));
    typeTitleAndDetails(QStringLiteral("Report"), QStringLiteral("Write it"));
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(gCurrentActionID, 1);
    // A user at this level has no assign tab to go on to, so the dialog closes after a successful
    // first save instead of staying open as it does for an officer.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(GetRegSetting(QStringLiteral("CreateLocation")), QString());
}

TEST_P(ActionDetailsDialogTest, ANewActionThatCannotBeWrittenSaysSoAndStays)
{
    open(0, 4, 5);
    typeTitleAndDetails(QStringLiteral("Fix"), QStringLiteral("Now"));
    // The table is dropped after the dialog has loaded, so that opening works and only the write
    // fails.
    conn().exec(QStringLiteral("DROP TABLE tblZAV_ActionsRegister"));
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(gCurrentActionID, 0);
    // Two boxes come in order: the error of the failed save, then the plain message that no action
    // was created. The id stays 0, and the dialog remains a new action with Save enabled, so that
    // the entry can be tried again.
    ASSERT_EQ(prompt().boxCount(), 2) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompt().boxes().at(0).title, QStringLiteral("ZAV - Save Action"));
    EXPECT_EQ(boxes().at(1), QStringLiteral("ZAV - Raise New Action|Sorry, Action could not be created."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isNewAction());
    EXPECT_TRUE(saveEnabled());
    EXPECT_FALSE(tabs()->isTabVisible(2));
}

TEST_P(ActionDetailsDialogTest, ANewReviewActionUsesTheMeetingAndThePreferences)
{
    // The preferences and the type filter have to be in place before open, which reads them while
    // it fills the lists.
    SaveRegSetting(QStringLiteral("Darwin"), QStringLiteral("CreateLocation"));
    SaveRegSetting(QStringLiteral("Works"), QStringLiteral("CreateDepartment"));
    SaveRegSetting(QStringLiteral("J-100"), QStringLiteral("ProjectNo"));
    gReviewActionsFilter.ActionType = QStringLiteral("Minutes");
    open(0, 2, 11);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Review Action"));
    EXPECT_EQ(get<QLabel>("lblSystem")->text(), QStringLiteral("Meeting:"));
    EXPECT_FALSE(list("sscboZAVSystem")->isVisible());
    EXPECT_TRUE(list("sscboMeetings")->isVisible());
    EXPECT_FALSE(list("sscboSIRList")->isVisible());
    EXPECT_FALSE(memo("txtRefDetails")->isVisible());
    EXPECT_EQ(list("sscboMeetings")->text(), QStringLiteral("Board review"));
    EXPECT_EQ(list("sscboActionArisingFrom")->text(), QStringLiteral("Management Review"));
    EXPECT_FALSE(list("sscboActionArisingFrom")->isEnabled());
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Darwin"));
    EXPECT_EQ(list("sscboDepartment")->text(), QStringLiteral("Works"));
    EXPECT_EQ(list("sscboJobList")->currentId(), 1);
    // The type comes from the filter set on the review actions list, not from the meeting.
    EXPECT_EQ(list("sscboActionType")->text(), QStringLiteral("Minutes"));

    typeTitleAndDetails(QStringLiteral("Minute it"), QStringLiteral("Send minutes"));
    get<QPushButton>("cmdSave")->click();
    ASSERT_EQ(gCurrentActionID, 1);
    EXPECT_EQ(field(1, QStringLiteral("fMeetingID")).toInt(), 11);
    // Review actions carry no system and no job. The system is stored as -1 and the project as 0,
    // even though job 1 was shown in the list a moment before.
    EXPECT_EQ(field(1, QStringLiteral("fSystemID")).toInt(), -1);
    EXPECT_EQ(field(1, QStringLiteral("fProjectID")).toInt(), 0);
    EXPECT_EQ(field(1, QStringLiteral("fLocationID")).toInt(), 3);
}

// ---------------------------------------------------------------- existing actions

// A date typed as the user types it: the focus comes by Tab, so the whole
// text is selected, and leaves by Tab.
void typeDate(ui::DatePicker* picker, const QString& typed)
{
    // The picker passes its focus to an inner box, which has to receive the keys. Arriving by Tab
    // selects the whole text, so that typing replaces it, and leaving by Tab makes the picker take
    // over what was typed.
    QWidget* box = picker->focusProxy();
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
}

TEST_P(ActionDetailsDialogTest, TypedDatesAreStoredAsTyped)
{
    openAssignedNewAction();
    // Dates are typed day first: 05/03/2027 is 5 March, not 3 May. A day of 12 or less is the
    // telling case, because both readings would be valid dates.
    typeDate(picker("dtpRaisedOn"), QStringLiteral("05/03/2027"));
    EXPECT_EQ(picker("dtpRaisedOn")->date(), QDate(2027, 3, 5));
    // No such day: refused with a word, the date before kept.
    const QDate actionBy = picker("dtpActionBy")->date();
    // February has no 31st day. The picker shows one box and goes back to the date it had, rather
    // than moving on to a day in March.
    typeDate(picker("dtpActionBy"), QStringLiteral("31/02/2027"));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("is not a date")));
    EXPECT_EQ(picker("dtpActionBy")->date(), actionBy);
    typeDate(picker("dtpActionBy"), QStringLiteral("20/03/2027"));
    get<QPushButton>("cmdSave")->click();

    ASSERT_EQ(gCurrentActionID, 1) << boxes().join(QLatin1Char('\n')).toStdString();
    // The one box is still the refused date from above. The save itself asks nothing, since 20
    // March lies after 5 March and the assignee is no user.
    EXPECT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(field(1, QStringLiteral("DateRaised")).toString().left(10), QStringLiteral("2027-03-05"));
    EXPECT_EQ(field(1, QStringLiteral("ByWhen")).toString().left(10), QStringLiteral("2027-03-20"));

    // Over a stored date the typed day is kept too.
    typeDate(picker("dtpActionBy"), QStringLiteral("07/04/2027"));
    EXPECT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(field(1, QStringLiteral("ByWhen")).toString().left(10), QStringLiteral("2027-04-07"));
}

TEST_P(ActionDetailsDialogTest, AnActionByDateBeforeTheRaisedOnDateIsAskedFor)
{
    openAssignedNewAction();
    typeDate(picker("dtpRaisedOn"), QStringLiteral("10/03/2027"));
    typeDate(picker("dtpActionBy"), QStringLiteral("01/03/2027"));

    // Answers are queued before the click because the box is answered during it, from inside the
    // save.
    prompt().queueAnswer(ui::Answer::No);
    get<QPushButton>("cmdSave")->click();
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().buttons, ui::Buttons::YesNo);
    // The second button, No, is the default, so that pressing Enter without reading does not store
    // the odd dates.
    EXPECT_EQ(prompt().lastBox().defaultButton, ui::DefaultButton::Second);
    EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("01/03/2027")));
    EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("10/03/2027")));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_ActionsRegister")), 0) << "No stores nothing";
    // Save stays enabled after No. The entry is unchanged and unsaved, and the same click with Yes
    // then stores it.
    EXPECT_TRUE(saveEnabled());

    prompt().queueAnswer(ui::Answer::Yes);
    get<QPushButton>("cmdSave")->click();
    ASSERT_EQ(gCurrentActionID, 1) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(1, QStringLiteral("ByWhen")).toString().left(10), QStringLiteral("2027-03-01"));

    // Dates in order are stored without a question.
    typeDate(picker("dtpActionBy"), QStringLiteral("10/03/2027"));
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(prompt().boxCount(), 2);
    EXPECT_EQ(field(1, QStringLiteral("ByWhen")).toString().left(10), QStringLiteral("2027-03-10"));
}

TEST_P(ActionDetailsDialogTest, AnEmptyTypeListSaysWhereTypesAreSetUp)
{
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsType"));
    int configured = 0;
    ModuleCommands commands;
    // The command stands in for the configuration page and only counts its calls. It refers to a
    // local variable, so it must be taken out of the registry before the test returns.
    commands.configure = [&configured] { ++configured; };
    RegisterModuleCommands(ZavModule::CorrectiveAction, commands);
    open(0, 4, 5);
    auto* types = list("sscboActionType");
    prompt().queueAnswer(ui::Answer::Yes);
    // The click on the empty list is what brings the question. Opening the dialog without any
    // types shows no box.
    QTest::mouseClick(types, Qt::LeftButton);
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().text,
              QStringLiteral("There are no action types yet. They are set up in ZAV Modules > Corrective Action > "
                             "Configure Module.\r\n\r\nDo you want to set them up now?"));
    EXPECT_EQ(configured, 1) << "an officer opens the page from there";
    // Removes the command that refers to the local counter above; a later call would otherwise
    // reach a variable that no longer exists.
    ClearShellRegistry();
}

TEST_P(ActionDetailsDialogTest, AnExistingActionShowsItsValues)
{
    // Every field has a value different from what a new action would propose, so a control left at
    // its default shows up below. Priority 1 is Medium, system 2 Safety, location 3 Darwin and
    // type 2 Repair.
    addAction({.id = 3, .module = 4, .title = QStringLiteral("Fix roof"), .raised = QStringLiteral("2026-01-10"),
               .byWho = QStringLiteral("John Smith"), .byWhen = QStringLiteral("2026-02-01"), .priority = 1, .system = 2,
               .location = 3, .department = 1, .project = 1, .sir = 7, .type = 2, .byDepartment = QStringLiteral("Darwin")});
    open(3, 4, 7);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Corrective Action"));
    EXPECT_FALSE(list("sscboActionArisingFrom")->isEnabled());
    EXPECT_EQ(list("sscboActionArisingFrom")->text(), QStringLiteral("NCR or Improvement"));
    EXPECT_EQ(line("txtActionTitle")->text(), QStringLiteral("Fix roof"));
    EXPECT_EQ(memo("txtDetails")->toPlainText(), QStringLiteral("Details of Fix roof"));
    EXPECT_EQ(picker("dtpRaisedOn")->date(), QDate(2026, 1, 10));
    EXPECT_EQ(picker("dtpActionBy")->date(), QDate(2026, 2, 1));
    EXPECT_EQ(list("sscboSIRList")->currentId(), 7);
    // Parent 7 is open, so the plain list already contains it and the box stays unticked. A closed
    // parent ticks it, as a later test shows.
    EXPECT_FALSE(get<QCheckBox>("chkShowAll")->isChecked());
    EXPECT_EQ(list("sscboZAVSystem")->text(), QStringLiteral("Safety"));
    EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Darwin"));
    EXPECT_EQ(list("sscboActionType")->text(), QStringLiteral("Repair"));
    EXPECT_EQ(get<QComboBox>("cboPriorityLevel")->currentText(), QStringLiteral("Medium"));
    EXPECT_EQ(line("txtIssuedTo")->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(line("txtDepartment")->text(), QStringLiteral("Darwin"));
    EXPECT_FALSE(get<QCheckBox>("chkActionClosed")->isChecked());
    // Send is available because the action is stored, open and assigned.
    EXPECT_TRUE(get<QPushButton>("cmdSend")->isEnabled());
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_TRUE(tabs()->isTabVisible(tab));
    // Filling the controls from the record must not count as a change. If it did, closing an
    // untouched action would ask whether to save it.
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(prompt().boxCount(), 0);
    // Assigned: the raising details are frozen, the rest stays open.
    EXPECT_FALSE(list("sscboSIRList")->isEnabled());
    EXPECT_FALSE(picker("dtpRaisedOn")->isEnabled());
    EXPECT_FALSE(list("sscboLocation")->isEnabled());
    EXPECT_TRUE(list("sscboZAVSystem")->isEnabled());
    EXPECT_FALSE(line("txtActionTitle")->isReadOnly());
}

TEST_P(ActionDetailsDialogTest, ActionByWithoutAStoredDate)
{
    struct Case
    {
        int module;
        int priority;
        QString priorityText;
        int days;
    };
    // Each case names the module, the stored priority, the text shown and the days added to today.
    // Module 2 gives 14 days even for Critical, elsewhere the priority decides, and the unknown
    // value 9 is treated as Low with 30 days.
    const Case cases[] = {{2, 3, QStringLiteral("Critical"), 14},
                          {4, 3, QStringLiteral("Critical"), 1},
                          {4, 0, QStringLiteral("Low"), 30},
                          {6, 9, QStringLiteral("Low"), 30},
                          {3, 2, QStringLiteral("High"), 7}};
    int id = 0;
    for (const Case& c : cases) {
        // The rows stay in the table from one case to the next, so each case needs a new id. The
        // parent goes into the column that belongs to the module.
        addAction({.id = ++id, .module = c.module, .priority = c.priority, .sir = c.module == 4 ? 5 : 0,
                   .ih = c.module == 6 ? 3 : 0, .risk = c.module == 3 ? 9 : 0});
        open(id, c.module, c.module == 4 ? 5 : c.module == 6 ? 3 : c.module == 3 ? 9 : 0);
        EXPECT_EQ(get<QComboBox>("cboPriorityLevel")->currentText(), c.priorityText) << c.module << " " << c.priority;
        EXPECT_EQ(picker("dtpActionBy")->date(), today().addDays(c.days)) << c.module << " " << c.priority;
        dialog.reset();
    }
}

TEST_P(ActionDetailsDialogTest, AClosedParentIsListedWithTheClosedItems)
{
    addAction({.id = 1, .module = 4, .sir = 4});
    open(1, 4, 4);
    EXPECT_EQ(list("sscboSIRList")->currentId(), 4);
    // All three items are listed, the closed one included. Without it the list could not show the
    // action's own parent.
    EXPECT_EQ(list("sscboSIRList")->rowCount(), 3);
    EXPECT_TRUE(get<QCheckBox>("chkShowAll")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("chkShowAll")->isVisible()) << "only administrators see the box";
    EXPECT_EQ(memo("txtRefDetails")->toPlainText(), QStringLiteral("Old finding"));
    dialog.reset();

    logIn(1, QStringLiteral("Ann Admin"), kLevelAdministrator);
    // The same action is opened with parent 0. The list falls back to its first row, item 7, while
    // closed items are still included.
    open(1, 4, 0);
    EXPECT_EQ(list("sscboSIRList")->currentId(), 7) << "no parent given: the newest item";
    EXPECT_TRUE(get<QCheckBox>("chkShowAll")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chkShowAll")->isVisible());
    // Unticking lists the open items again.
    click(get<QCheckBox>("chkShowAll"));
    // Item 4 drops out and the open items 7 and 5 remain.
    EXPECT_EQ(list("sscboSIRList")->rowCount(), 2);
}

TEST_P(ActionDetailsDialogTest, ChangingTheParentAsksBeforeTheActionMoves)
{
    addAction({.id = 2, .module = 4, .title = QStringLiteral("Fix roof"), .sir = 5});
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        // Both rounds work on the same action. Its parent and title are put back so that the
        // second round does not start from what the first one stored.
        conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fSIRID = 5, ActionTitle = 'Fix roof' WHERE ActionID = 2"));
        prompt().clear();
        open(2, 4, 5);
        auto* sir = list("sscboSIRList");
        // A new parent brings its details, location and system into the dialog at once, before
        // anything is saved.
        pick(sir, rowOf(sir, 7));
        EXPECT_EQ(memo("txtRefDetails")->toPlainText(), QStringLiteral("Leaking roof"));
        EXPECT_EQ(list("sscboLocation")->text(), QStringLiteral("Darwin")) << "the parent's location";
        EXPECT_EQ(list("sscboZAVSystem")->text(), QStringLiteral("Safety"));
        EXPECT_TRUE(saveEnabled());
        QTest::keyClicks(line("txtActionTitle"), QStringLiteral(" now"));
        prompt().queueAnswer(answer);
        get<QPushButton>("cmdSave")->click();
        ASSERT_EQ(prompt().boxCount(), 1);
        EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Change Reference Item"));
        // The reference appears in the box exactly as registered, percent sign and apostrophe
        // included.
        EXPECT_EQ(prompt().lastBox().text,
                  QStringLiteral("You have changed the reference item for this Action.\r\n"
                                 "Do you want this Action to now appear under 'IR-50%'x'"));
        EXPECT_EQ(prompt().lastBox().buttons, ui::Buttons::YesNo);
        // The answer decides the parent alone. With No the action stays under item 5, but the new
        // title is stored all the same, and so is location 3, which came with item 7.
        EXPECT_EQ(field(2, QStringLiteral("fSIRID")).toInt(), answer == ui::Answer::Yes ? 7 : 5);
        EXPECT_EQ(field(2, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Fix roof now"));
        EXPECT_EQ(field(2, QStringLiteral("fLocationID")).toInt(), 3);
        dialog.reset();
    }
}

TEST_P(ActionDetailsDialogTest, AnExistingReviewActionWithoutMeetingKeepsItsReference)
{
    // The action has a meeting reference as text and meeting id 0. It also has a system and a
    // project, so that the save below can show what becomes of them.
    insert(QStringLiteral("tblZAV_ActionsRegister"),
           {{"ActionID", 4}, {"ModuleNo", 2}, {"ActionTitle", "Minutes"}, {"ActionDescription", "Send"},
            {"DateRaised", "2026-01-05"}, {"MeetingReference", "March board"}, {"fMeetingID", 0},
            {"PriorityLevel", 2}, {"Closed", 0}, {"fSystemID", 2}, {"fProjectID", 1}, {"fLocationID", 0},
            {"fDepartmentID", 0}, {"fActionType", 0}});
    open(4, 2, 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Review Action"));
    auto* meetings = list("sscboMeetings");
    // With no meeting id there is nothing to look up. The stored text becomes the single row of a
    // disabled list, so that the reference can be read but not exchanged.
    EXPECT_EQ(meetings->rowCount(), 1);
    EXPECT_EQ(meetings->text(), QStringLiteral("March board"));
    EXPECT_FALSE(meetings->isEnabled());
    // No Action By date is stored, and for a review action the proposal is 14 days whatever the
    // priority.
    EXPECT_EQ(picker("dtpActionBy")->date(), today().addDays(14));
    QTest::keyClicks(line("txtActionTitle"), QStringLiteral("!"));
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(prompt().boxCount(), 0) << "review actions are never asked to move";
    EXPECT_EQ(field(4, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Minutes!"));
    EXPECT_EQ(field(4, QStringLiteral("MeetingReference")).toString(), QStringLiteral("March board"));
    // Saving brings the row to the form review actions have: system 2 becomes -1 and project 1
    // becomes 0. The meeting reference is left alone.
    EXPECT_EQ(field(4, QStringLiteral("fSystemID")).toInt(), -1);
    EXPECT_EQ(field(4, QStringLiteral("fProjectID")).toInt(), 0);
}

TEST_P(ActionDetailsDialogTest, AnUnknownModuleUnloadsTheDialog)
{
    addAction({.id = 1, .module = 5});
    open(1, 5, 0);
    // Module 5 exists but has no actions dialog. The refusal happens during construction, so open
    // never shows the window; boxes() gives each box as its title and text joined by a bar.
    EXPECT_TRUE(dialog->unloaded());
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Edit Action|The requested ZAV Module 5 is invalid.")});
    EXPECT_FALSE(dialog->isVisible());
}

// ---------------------------------------------------------------- locking and access

TEST_P(ActionDetailsDialogTest, AClosedActionIsLockedForAllButAdministrators)
{
    addAction({.id = 1, .module = 6, .byWho = QStringLiteral("John Smith"), .reply = QStringLiteral("Done"), .closed = 1,
               .dateClosed = QStringLiteral("2026-03-01"), .ih = 3});
    // Text boxes are locked by making them read-only, which still lets the text be selected and
    // copied. Lists, pickers and the check box have no such state and are disabled instead, hence
    // two lists of names.
    const char* const readOnlyBoxes[] = {"txtActionTitle", "txtIssuedTo", "txtDepartment", "txtEmailContact"};
    const char* const disabled[] = {"sscboSIRList", "dtpRaisedOn", "sscboLocation", "sscboDepartment", "sscboJobList",
                                    "sscboZAVSystem", "sscboActionType", "cboPriorityLevel", "dtpActionBy", "dtpClosedOn",
                                    "chkActionClosed"};
    for (const int level : {kLevelOfficer, kLevelAdministrator}) {
        logIn(level == kLevelOfficer ? 2 : 1, QString(), level);
        open(1, 6, 3);
        const bool locked = level != kLevelAdministrator;
        EXPECT_TRUE(get<QCheckBox>("chkActionClosed")->isChecked());
        EXPECT_FALSE(picker("dtpClosedOn")->isHidden());
        EXPECT_EQ(picker("dtpClosedOn")->date(), QDate(2026, 3, 1));
        // Send stays off at both levels: a closed action is not sent out again, even by an
        // administrator who can edit it.
        EXPECT_FALSE(get<QPushButton>("cmdSend")->isEnabled());
        for (const char* name : readOnlyBoxes)
            EXPECT_EQ(line(name)->isReadOnly(), locked) << name << " level " << level;
        for (const char* name : {"txtDetails", "txtActionReply"})
            EXPECT_EQ(memo(name)->isReadOnly(), locked) << name << " level " << level;
        for (const char* name : disabled)
            EXPECT_EQ(get<QWidget>(name)->isEnabled(), !locked) << name << " level " << level;
        EXPECT_TRUE(list("sscboIHList")->isEnabled()) << "the incident list keeps its state";
        EXPECT_TRUE(list("sscboMeetings")->isEnabled());
        dialog.reset();
    }
}

TEST_P(ActionDetailsDialogTest, AUserCanOnlyWriteTheReply)
{
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("Uma User"), .sir = 5});
    logIn(3, QStringLiteral("Uma User"), kLevelUser);
    open(1, 4, 5);
    // The dialog opens straight on the response tab with the focus in the reply, the one thing
    // this user may change.
    EXPECT_EQ(tabs()->currentIndex(), 3);
    EXPECT_FALSE(tabs()->isTabVisible(2));
    EXPECT_EQ(dialog->focusWidget(), memo("txtActionReply"));
    EXPECT_TRUE(line("txtActionTitle")->isReadOnly());
    EXPECT_TRUE(memo("txtDetails")->isReadOnly());
    for (const char* name : {"sscboZAVSystem", "sscboSIRList", "sscboActionType", "cboPriorityLevel", "dtpRaisedOn",
                             "sscboLocation", "chkActionClosed"})
        EXPECT_FALSE(get<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(memo("txtActionReply")->isReadOnly());
}

TEST_P(ActionDetailsDialogTest, AReviewActionOfTheOfficerOpensOnTheResponse)
{
    insert(QStringLiteral("tblZAV_ActionsRegister"),
           {{"ActionID", 4}, {"ModuleNo", 2}, {"ActionTitle", "Minutes"}, {"ActionDescription", "Send"},
            {"DateRaised", "2026-01-05"}, {"fMeetingID", 12}, {"ByWho", "Olga Officer"}, {"PriorityLevel", 2},
            {"Closed", 0}});
    // The officer is both the logged-in user and the assignee, and so lands on the response tab.
    // The raising date is frozen because the action is assigned, while Action By stays open to an
    // officer.
    open(4, 2, 12);
    EXPECT_EQ(list("sscboMeetings")->text(), QStringLiteral("Safety committee"));
    EXPECT_EQ(tabs()->currentIndex(), 3);
    EXPECT_FALSE(picker("dtpRaisedOn")->isEnabled());
    EXPECT_TRUE(picker("dtpActionBy")->isEnabled());
}

// ---------------------------------------------------------------- typing

TEST_P(ActionDetailsDialogTest, TheAssigneeIsCompletedAsItIsTyped)
{
    open(0, 4, 5);
    // The assignee box of a new action is usable once it is saved; the
    // completion itself needs no save.
    auto* assignee = line("txtIssuedTo");
    // Two names begin with "jo", and Joanne Lee comes before John Smith. The box shows the full
    // name with the untyped rest selected, and the copy holds just the typed part.
    QTest::keyClicks(assignee, QStringLiteral("jo"));
    EXPECT_EQ(assignee->text(), QStringLiteral("Joanne Lee"));
    EXPECT_EQ(assignee->selectedText(), QStringLiteral("anne Lee"));
    EXPECT_EQ(line("txtIssuedToCopy")->text(), QStringLiteral("Jo")) << "the first letter took the name's case";
    EXPECT_EQ(line("txtEmailContact")->text(), QStringLiteral("jo@zavora.org"));
    EXPECT_EQ(line("txtDepartment")->text(), QStringLiteral("Perth"));

    // The "h" replaces the selected rest, so the typed part becomes "Joh" and only John Smith
    // fits. Address and department are exchanged together with the name.
    QTest::keyClicks(assignee, QStringLiteral("h"));
    EXPECT_EQ(assignee->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(assignee->selectedText(), QStringLiteral("n Smith"));
    EXPECT_EQ(line("txtEmailContact")->text(), QStringLiteral("john@zavora.org"));
    EXPECT_EQ(line("txtDepartment")->text(), QStringLiteral("Darwin"));

    // Backspace removes the selected rest and must not complete again, or the name could never be
    // shortened. With "Joh" no longer a full name, address and department are emptied.
    QTest::keyClick(assignee, Qt::Key_Backspace);
    EXPECT_EQ(assignee->text(), QStringLiteral("Joh"));
    EXPECT_EQ(line("txtEmailContact")->text(), QString());
    EXPECT_EQ(line("txtDepartment")->text(), QString());

    QTest::keyClicks(assignee, QStringLiteral("x"));
    EXPECT_EQ(assignee->text(), QStringLiteral("Johx"));
    EXPECT_EQ(line("txtEmailContact")->text(), QString()) << "nobody of that name";
}

TEST_P(ActionDetailsDialogTest, KeyFiltersRefuseWhatTheBoxesDoNotTake)
{
    open(0, 4, 5);
    auto* assignee = line("txtIssuedTo");
    QTest::keyClicks(assignee, QStringLiteral("Q'N"));
    // The accented letter is sent as an event carrying its text. Character code 233 is refused by
    // the assignee filter, as the apostrophe is, so "QNx" is left of the four characters and the
    // x.
    QTest::sendKeyEvent(QTest::Click, assignee, Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
    QTest::keyClicks(assignee, QStringLiteral("x"));
    EXPECT_EQ(assignee->text(), QStringLiteral("QNx"));

    auto* email = line("txtEmailContact");
    QTest::keyClicks(email, QStringLiteral("a@b.org"));
    // Enter is refused by the filter of the address box. Unhandled, it could reach the dialog and
    // press its default button.
    QTest::keyClick(email, Qt::Key_Return);
    EXPECT_EQ(email->text(), QStringLiteral("a@b.org"));
    EXPECT_TRUE(dialog->isVisible()) << "Enter neither closes nor saves";

    auto* details = memo("txtDetails");
    details->setFocus();
    QTest::keyClicks(details, QStringLiteral("a"));
    QTest::keyClick(details, Qt::Key_Tab);
    EXPECT_EQ(details->toPlainText(), QStringLiteral("a")) << "no Tab in the text";
}

// ---------------------------------------------------------------- the close box and priority

TEST_P(ActionDetailsDialogTest, CloseActionOnNeedsAReply)
{
    addAction({.id = 1, .module = 4, .sir = 5});
    open(1, 4, 5);
    auto* closedBox = get<QCheckBox>("chkActionClosed");
    // The box is clicked with no reply written. It unticks itself, the closing date stays hidden
    // and nothing counts as changed.
    click(closedBox);
    EXPECT_FALSE(closedBox->isChecked());
    EXPECT_TRUE(picker("dtpClosedOn")->isHidden());
    EXPECT_FALSE(saveEnabled());

    QTest::keyClicks(memo("txtActionReply"), QStringLiteral("Fixed"));
    click(closedBox);
    EXPECT_TRUE(closedBox->isChecked());
    EXPECT_FALSE(picker("dtpClosedOn")->isHidden());
    EXPECT_TRUE(picker("dtpClosedOn")->isEnabled());
    EXPECT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(field(1, QStringLiteral("Closed")).toInt(), 1);
    // The closing date was not typed; ticking the box proposes today.
    EXPECT_EQ(field(1, QStringLiteral("DateClosed")).toString().left(10), iso(today()));
    EXPECT_EQ(field(1, QStringLiteral("ActionReply")).toString(), QStringLiteral("Fixed"));
}

TEST_P(ActionDetailsDialogTest, PriorityProposesTheActionByDateOnlyWithoutAnAssignee)
{
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("John Smith"), .byWhen = QStringLiteral("2026-05-05"),
               .priority = 2, .sir = 5});
    addAction({.id = 2, .module = 4, .priority = 2, .sir = 5});
    // Days by priority, Low to Critical. The index is both the priority number and the row in the
    // list.
    const int days[] = {30, 14, 7, 1};
    open(2, 4, 5);
    for (int priority = 0; priority < 4; ++priority) {
        pick(get<QComboBox>("cboPriorityLevel"), priority);
        EXPECT_EQ(picker("dtpActionBy")->date(), today().addDays(days[priority])) << priority;
    }
    dialog.reset();
    open(1, 4, 5);
    // Here someone is assigned and a date is agreed, so the new priority leaves 5 May alone. It
    // still counts as a change that can be saved.
    pick(get<QComboBox>("cboPriorityLevel"), 3);
    EXPECT_EQ(picker("dtpActionBy")->date(), QDate(2026, 5, 5));
    EXPECT_TRUE(saveEnabled());
}

TEST_P(ActionDetailsDialogTest, PickingAJobStoresItsNumber)
{
    open(0, 4, 5);
    auto* jobs = list("sscboJobList");
    pick(jobs, rowOf(jobs, 1));
    EXPECT_EQ(jobs->text(), QStringLiteral("J-100 - Bridge"));
    // The preference keeps the bare job number, not the list text with the job's name, because a
    // new review action looks its job up by that number.
    EXPECT_EQ(GetRegSetting(QStringLiteral("ProjectNo")), QStringLiteral("J-100"));
}

TEST_P(ActionDetailsDialogTest, TheJobSearchPictureNeedsTheVaultSettingsAndTheServer)
{
    // Switching vault jobs on is not enough. The picture also needs a vault name and the server
    // engine, and the second half of the test adds the name.
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET UseNRVJobs = 1"));
    open(0, 4, 5);
    EXPECT_TRUE(get<QLabel>("imgFindJob")->isHidden()) << "no vault named";
    dialog.reset();

    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET UseNRVVaultName = 'Vault'"));
    open(0, 4, 7);
    auto* picture = get<QLabel>("imgFindJob");
    EXPECT_EQ(picture->isHidden(), engine() == db::Engine::SQLite) << "the file database has no vault jobs";
    // No job search is built in: a click leaves the job as it was.
    const qint64 job = list("sscboJobList")->currentId();
    // The handler is called directly because the picture is a label and stays hidden on the file
    // database. The check so runs on both engines.
    dialog->imgFindJob_Click();
    EXPECT_EQ(list("sscboJobList")->currentId(), job);
    EXPECT_EQ(prompt().boxCount(), 0);
}

// ---------------------------------------------------------------- saving an existing action

TEST_P(ActionDetailsDialogTest, AlertsFollowPriorityAndClosing)
{
    // The reply is already there because the last step ticks the close box, which refuses an
    // action without one.
    addAction({.id = 1, .module = 4, .reply = QStringLiteral("Looked"), .priority = 2, .sir = 5});
    // Sets the alerts for priority 2, High, as an earlier save would have. Thresholds 0 and 2 take
    // it, so users 1 and 4 are alerted.
    AlertActionUsers(1, 2, 0, QStringLiteral("SET"));
    ASSERT_EQ(alertedUsers(1), (QList<int>{1, 4}));
    open(1, 4, 5);

    // Same priority: the alerts stay as they are.
    QTest::keyClicks(line("txtActionTitle"), QStringLiteral("!"));
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(alertedUsers(1), (QList<int>{1, 4}));

    pick(get<QComboBox>("cboPriorityLevel"), 0);
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(field(1, QStringLiteral("PriorityLevel")).toInt(), 0);
    // Low is 0 and reaches just the threshold of user 1. The old alerts are cleared before the new
    // ones are set, or user 4 would still be listed.
    EXPECT_EQ(alertedUsers(1), (QList<int>{1})) << "re-set for Low";
    EXPECT_EQ(dialog->heldRecord().Priority, QStringLiteral("Low"));

    click(get<QCheckBox>("chkActionClosed"));
    get<QPushButton>("cmdSave")->click();
    // Closing the action removes its alerts altogether, whatever the thresholds.
    EXPECT_EQ(alertsOf(1), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(prompt().boxCount(), 0);
}

TEST_P(ActionDetailsDialogTest, TheIssuerHearsOfTheAssigneesReply)
{
    // Without a mail server the notice is kept as a draft: that box is the
    // notice being sent to the issuer's address.
    const QString noticeBox =
        QStringLiteral("ZAV - Response Received|No mail server is set up, so the message was not sent: it was saved as a draft.");
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("John Smith"), .sir = 5});
    // User 2 is the issuer. The assignee's address is left empty so that the question about a
    // notification e-mail, tested further down, does not come in between.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fIssuedBy = 2, ByWhoEmail = '' WHERE ActionID = 1"));
    // Each logs in as an officer, and is stored as one.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = ? WHERE UserID = 4"), {kLevelOfficer});

    struct Case
    {
        int user;
        bool close;
        bool notice;
    };
    // The assignee's reply on an open action brings the notice. The issuer writing the reply
    // himself gets none, and neither does a reply that closes the action in the same save.
    for (const Case c : {Case{4, false, true}, Case{2, false, false}, Case{4, true, false}}) {
        prompt().clear();
        // Empties the reply and reopens the action for each round. The notice depends on a reply
        // being new, so a text left from the round before would change the outcome.
        conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ActionReply = '', Closed = 0 WHERE ActionID = 1"));
        // The name logged in with is a plain "x", so the stored user id has to decide who is the
        // assignee and who the issuer.
        logIn(c.user, QStringLiteral("x"), kLevelOfficer);
        open(1, 4, 5);
        QTest::keyClicks(memo("txtActionReply"), QStringLiteral("Done it"));
        EXPECT_TRUE(saveEnabled());
        if (c.close)
            click(get<QCheckBox>("chkActionClosed"));
        if (c.notice)
            prompt().queueAnswer(ui::Answer::No);  // not to set the server up now
        get<QPushButton>("cmdSave")->click();
        EXPECT_EQ(field(1, QStringLiteral("ActionReply")).toString(), QStringLiteral("Done it"));
        EXPECT_EQ(boxes().size(), c.notice ? 1 : 0) << "user " << c.user << " close " << c.close;
        if (c.notice && !boxes().isEmpty()) {
            // The box goes on with a question about setting up a server, so only its beginning is
            // compared.
            EXPECT_TRUE(boxes().at(0).startsWith(noticeBox)) << boxes().at(0).toStdString();
        }
        EXPECT_EQ(field(1, QStringLiteral("fIssuedBy")).toInt(), 2) << "the same assignee keeps the issuer";
        dialog.reset();
    }
}

TEST_P(ActionDetailsDialogTest, TheNotificationQuestionComesOnceWhileTheDialogIsOpen)
{
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("John Smith"), .sir = 5});
    // An assignee address makes the save offer a notification. In the tests where it is empty, the
    // question does not appear.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ByWhoEmail = 'john@zavora.org' WHERE ActionID = 1"));
    open(1, 4, 5);
    QTest::keyClicks(line("txtActionTitle"), QStringLiteral("!"));
    prompt().queueAnswer(ui::Answer::No);
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send Action|Create notification email?")});
    QTest::keyClicks(line("txtActionTitle"), QStringLiteral("!"));
    get<QPushButton>("cmdSave")->click();
    // The second save stores the title but does not ask again; the count is still the one box from
    // the first save. The answer No holds until the dialog is closed.
    EXPECT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(field(1, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Fix it!!"));
}

TEST_P(ActionDetailsDialogTest, YesToTheNotificationQuestionOffersTheRequestEmail)
{
    // Needs the request e-mail of the other module: its first question.
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("John Smith"), .sir = 5});
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ByWhoEmail = 'john@zavora.org' WHERE ActionID = 1"));
    open(1, 4, 5);
    QTest::keyClicks(line("txtActionTitle"), QStringLiteral("!"));
    // The answers are used in the order queued: Yes to the notification, then Cancel to viewing
    // the request, which ends the sending there.
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::Cancel);
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("ZAV - Send Action|Create notification email?"),
                                    QStringLiteral("ZAV - Send Action Request|Do you wish to view the Action Request "
                                                   "email before sending?")}));
}

// ---------------------------------------------------------------- close, send, help

TEST_P(ActionDetailsDialogTest, CloseAsksOnlyWhileSaveIsEnabled)
{
    addAction({.id = 1, .module = 4, .sir = 5});
    open(1, 4, 5);
    // Nothing was changed, so Save is disabled and Close asks nothing. That state alone decides
    // whether the question comes.
    get<QPushButton>("cmdClose")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(prompt().boxCount(), 0);
    dialog.reset();

    open(1, 4, 5);
    QTest::keyClicks(line("txtActionTitle"), QStringLiteral(" later"));
    prompt().queueAnswer(ui::Answer::No);
    get<QPushButton>("cmdClose")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update Action|Save changes?")});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(field(1, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Fix it"));
    dialog.reset();

    prompt().clear();
    open(1, 4, 5);
    QTest::keyClicks(line("txtActionTitle"), QStringLiteral(" later"));
    prompt().queueAnswer(ui::Answer::Yes);
    get<QPushButton>("cmdClose")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(field(1, QStringLiteral("ActionTitle")).toString(), QStringLiteral("Fix it later"));
}

// Esc is the Close button: what was typed is never dropped without the
// question, in a new action and in an existing one.
TEST_P(ActionDetailsDialogTest, EscAsksAsCloseDoes)
{
    // The count before the test is the yardstick: answering No must leave it unchanged.
    const int actions = count(QStringLiteral("SELECT ActionID FROM tblZAV_ActionsRegister"));
    open(0, 4, 5);
    typeTitleAndDetails(QStringLiteral("Fix"), QStringLiteral("Seal"));
    prompt().queueAnswer(ui::Answer::No);
    QTest::keyClick(line("txtActionTitle"), Qt::Key_Escape);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update Action|Save changes?")});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT ActionID FROM tblZAV_ActionsRegister")), actions);
    dialog.reset();

    prompt().clear();
    open(0, 4, 5);
    typeTitleAndDetails(QStringLiteral("Fix"), QStringLiteral("Seal"));
    prompt().queueAnswer(ui::Answer::Yes);
    QTest::keyClick(memo("txtDetails"), Qt::Key_Escape);
    // Only the first box is compared. value(0) gives an empty string if there was none, so a
    // missing question fails the check instead of reading past the list.
    EXPECT_EQ(boxes().value(0), QStringLiteral("ZAV - Update Action|Save changes?"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT ActionID FROM tblZAV_ActionsRegister WHERE ActionTitle = 'Fix'")), 1);
    dialog.reset();

    prompt().clear();
    // Id 7 keeps clear of the key the save above has just taken.
    addAction({.id = 7, .module = 4, .sir = 5});
    open(7, 4, 5);
    QTest::keyClick(line("txtActionTitle"), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << "nothing typed: Esc closes at once";
    EXPECT_EQ(prompt().boxCount(), 0);
}

// A required field of blanks is no entry: it enables nothing, and a save it
// reaches otherwise is refused with a box naming the field.
TEST_P(ActionDetailsDialogTest, BlankRequiredFieldsAreRefusedByName)
{
    open(0, 4, 5);
    auto* title = line("txtActionTitle");
    auto* details = memo("txtDetails");
    QTest::keyClicks(details, QStringLiteral("Seal"));
    QTest::keyClicks(title, QStringLiteral("   "));
    EXPECT_FALSE(saveEnabled()) << "blanks alone enable nothing";
    // The title box now holds three blanks and "Fix". Leading blanks do no harm once there is
    // other text.
    QTest::keyClicks(title, QStringLiteral("Fix"));
    EXPECT_TRUE(saveEnabled());

    // A character typed into Action Required only enables: blanks over the
    // whole text leave Save as it was.
    details->selectAll();
    QTest::keyClicks(details, QStringLiteral(" "));
    ASSERT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Update Action|Please enter the Action Required.")});
    EXPECT_EQ(count(QStringLiteral("SELECT ActionID FROM tblZAV_ActionsRegister")), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isNewAction());
}

TEST_P(ActionDetailsDialogTest, AFailedSaveKeepsTheDialogOpenAndSendsNothing)
{
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("John Smith"), .priority = 2, .sir = 5});
    // With an issuer, an assignee address, a changed priority and a new reply, a successful save
    // would touch alerts and mail. That makes their absence below meaningful.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fIssuedBy = 2, ByWhoEmail = 'john@zavora.org' WHERE ActionID = 1"));
    AlertActionUsers(1, 2, 0, QStringLiteral("SET"));
    logIn(4, QStringLiteral("John Smith"), kLevelOfficer);
    open(1, 4, 5);
    pick(get<QComboBox>("cboPriorityLevel"), 3);
    QTest::keyClicks(memo("txtActionReply"), QStringLiteral("Done"));
    // The row is deleted while the dialog is open, so the update finds nothing to write to.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsRegister WHERE ActionID = 1"));

    // Close: Yes saves, the save fails, the dialog stays with what was typed.
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    get<QPushButton>("cmdClose")->click();
    ASSERT_EQ(prompt().boxCount(), 2) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompt().boxes().at(0).text, QStringLiteral("Save changes?"));
    EXPECT_EQ(prompt().boxes().at(1).title, QStringLiteral("ZAV - Save Action"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(memo("txtActionReply")->toPlainText(), QStringLiteral("Done"));
    // Critical would have added user 2. The alerts are still those set for High, so they are
    // changed only after the row has been written.
    EXPECT_EQ(alertedUsers(1), (QList<int>{1, 4})) << "no alert set or cleared";

    // Send: the save fails first, so nothing is offered.
    prompt().clear();
    prompt().queueAnswer(ui::Answer::OK);
    // Send stores open changes before it offers the request. As that save fails again, the error
    // is the only box.
    get<QPushButton>("cmdSend")->click();
    EXPECT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Action"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_P(ActionDetailsDialogTest, AStaleDialogKeepsAReplyWrittenMeanwhile)
{
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("John Smith"), .priority = 1, .sir = 5});
    open(1, 4, 5);
    // The assignee answers from his own computer while the dialog is open.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ActionReply = 'Roof sealed' WHERE ActionID = 1"));

    pick(get<QComboBox>("cboPriorityLevel"), 3);
    ASSERT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(field(1, QStringLiteral("PriorityLevel")).toInt(), 3);
    // The save must not write back the empty reply from when the dialog was opened. Different
    // fields changed by two people are both kept.
    EXPECT_EQ(field(1, QStringLiteral("ActionReply")).toString(), QStringLiteral("Roof sealed"));
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(boxes().join(QLatin1Char('\n')).contains(QLatin1String("Row cannot be located")));

    // A second save from the same dialog keeps it as well.
    pick(get<QComboBox>("cboPriorityLevel"), 2);
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(field(1, QStringLiteral("PriorityLevel")).toInt(), 2);
    EXPECT_EQ(field(1, QStringLiteral("ActionReply")).toString(), QStringLiteral("Roof sealed"));
}

TEST_P(ActionDetailsDialogTest, AFieldChangedMeanwhileIsToldAndTheActionShownAgain)
{
    addAction({.id = 1, .module = 4, .byWho = QStringLiteral("John Smith"), .priority = 1, .sir = 5});
    open(1, 4, 5);
    // This time the other change hits the priority, the very field edited here, besides the reply.
    // Silently storing 3 would overwrite a value the user has never seen.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET PriorityLevel = 0, ActionReply = 'Roof sealed' "
                               "WHERE ActionID = 1"));

    pick(get<QComboBox>("cboPriorityLevel"), 3);
    prompt().queueAnswer(ui::Answer::OK);
    get<QPushButton>("cmdSave")->click();
    ASSERT_EQ(prompt().boxCount(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Action"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Row cannot be located for updating.")));
    // The refused save writes nothing: the other person's value 0 stands.
    EXPECT_EQ(field(1, QStringLiteral("PriorityLevel")).toInt(), 0);

    // The dialog now shows the action as stored, with nothing to save.
    EXPECT_TRUE(dialog->isVisible());
    // Low is the stored 0, not the Critical just picked. The user's choice is dropped from the
    // control, so it has to be made again with the newer values in view.
    EXPECT_EQ(get<QComboBox>("cboPriorityLevel")->currentText(), QStringLiteral("Low"));
    EXPECT_EQ(memo("txtActionReply")->toPlainText(), QStringLiteral("Roof sealed"));
    EXPECT_FALSE(saveEnabled());

    // The change made again on the newer values is stored.
    pick(get<QComboBox>("cboPriorityLevel"), 3);
    // The save now succeeds because the reload made the current row the basis for comparison.
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(field(1, QStringLiteral("PriorityLevel")).toInt(), 3);
    EXPECT_EQ(field(1, QStringLiteral("ActionReply")).toString(), QStringLiteral("Roof sealed"));
}

TEST_P(ActionDetailsDialogTest, HelpTopicByTab)
{
    open(0, 4, 5);
    // A new action has one topic for both its tabs: tab 1 gives 860 here, but 870 once the action
    // is stored.
    tabs()->setCurrentIndex(1);
    get<QPushButton>("cmdHelp")->click();
    dialog.reset();
    addAction({.id = 1, .module = 4, .sir = 5});
    open(1, 4, 5);
    for (int tab = 0; tab < 4; ++tab) {
        tabs()->setCurrentIndex(tab);
        get<QPushButton>("cmdHelp")->click();
    }
    // The first 860 is from the new action; the other four are tabs 0 to 3 of the stored one, in
    // order.
    EXPECT_EQ(helpIds, (QList<int>{860, 860, 870, 880, 1550}));
}

// Runs the cases above once per database engine. A parameterised test that is not instantiated
// does not run.
ZAV_INSTANTIATE_DB_TEST(ActionDetailsDialogTest);

// ---------------------------------------------------------------- mail through the test server

// The dialog with the SMTP test server as the user's mail server: what Send
// and a saved reply put on the wire.
class ActionDetailsMailTest : public ActionDetailsDialogTest, protected mailtest::PlainServerUse
{
protected:
    void SetUp() override
    {
        // Builds the whole dialog fixture first, including users and parents. The tests of that
        // fixture are not repeated here, since a test belongs to the fixture class it names.
        ActionDetailsDialogTest::SetUp();
        // As in the base class, a skip there does not stop this function, and the mail server is
        // then not attached.
        if (IsSkipped() || HasFatalFailure())
            return;
        attachServer(QStringLiteral("dialog"));
    }
};

TEST_P(ActionDetailsMailTest, SendMailsTheRequestToTheAssigneeWithCopiesByPriority)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    addAction({.id = 1, .module = 4, .title = QStringLiteral("Seal the roof"), .byWho = QStringLiteral("John Smith"),
               .byWhen = QStringLiteral("2026-03-01"), .sir = 5});
    // The request goes to the address stored with the action, not to the one in the assignee's
    // user record. The two differ here, so the To line shows which was used.
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ByWhoEmail = ? WHERE ActionID = 1"), {address});
    open(1, 4, 5);
    prompt().queueAnswer(ui::Answer::No);  // send without viewing it first
    get<QPushButton>("cmdSend")->click();

    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Send Action Request|Do you wish to view the Action Request "
                                                  "email before sending?")});
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("To"), address);
    // Priority High: Ann (every priority) and John (High and above).
    EXPECT_EQ(message.text("Cc"), QStringLiteral("ann@zavora.org, john@zavora.org"));
    EXPECT_EQ(message.text("Subject"), QStringLiteral("|Zavora| Please respond to the following Corrective Action"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    const QString body = QString::fromUtf8(html->decoded());
    // The mail gives the name surname first, so John Smith becomes Smith John.
    EXPECT_TRUE(body.contains(QStringLiteral("The following Action has been assigned to Smith John.")));
    // These parts of the body use non-breaking spaces. Plain spaces in the expected text would not
    // match, although both look the same when printed.
    EXPECT_TRUE(body.contains(QStringLiteral("NCR/Improvement:\u00A0IR-005"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Seal\u00A0the\u00A0roof"))) << body.toStdString();
    EXPECT_TRUE(dialog->isVisible()) << "Send leaves the dialog open";
}

TEST_P(ActionDetailsMailTest, TheIssuerIsMailedTheAssigneesReply)
{
    const QString issuerAddress = token_ + QStringLiteral("@zavora.org");
    // Replaces the issuer's address with the one used on the test server. It has to be enciphered
    // like every stored user address, because it is deciphered before it is used.
    conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET EmailContact = ? WHERE UserID = 2"),
                {EncipherText(issuerAddress, kCipherKey)});
    addAction({.id = 1, .module = 4, .title = QStringLiteral("Seal the roof"), .byWho = QStringLiteral("John Smith"),
               .sir = 5});
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET fIssuedBy = 2, ByWhoEmail = '' WHERE ActionID = 1"));
    logIn(4, QStringLiteral("John Smith"), kLevelUser);
    open(1, 4, 5);
    QTest::keyClicks(memo("txtActionReply"), QStringLiteral("Roof sealed"));
    get<QPushButton>("cmdSave")->click();

    // With a server set up the notice goes out without any box. The draft message tested earlier
    // appears when there is none.
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("To"), issuerAddress);
    EXPECT_EQ(message.text("Subject"), QStringLiteral("ZAV Notice: Improvement Action Response Received"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    const QString body = QString::fromUtf8(html->decoded());
    EXPECT_TRUE(body.contains(QStringLiteral("in relation to Improvement Request IR-005"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("DETAILS - Details of Seal the roof"))) << body.toStdString();
}

// The mail tests need their own instantiation; the one above covers only the base fixture's tests.
ZAV_INSTANTIATE_DB_TEST(ActionDetailsMailTest);

// ---------------------------------------------------------------- rules

TEST(ActionDetailsRules, ValuesPickedFromWhatIsShown)
{
    // PickActionValues turns what the controls show into what is stored. It is a plain function of
    // this structure, so these tests need neither dialog nor database.
    ShownActionValues shown;
    shown.moduleNo = 4;
    shown.raisedOn = QDate(2026, 1, 2);
    shown.systemID = ui::DataCombo::kNoId;
    shown.locationID = -1;
    shown.departmentID = 1;
    shown.jobID = 2;
    shown.meetingID = 11;
    shown.parentID = -1;
    shown.actionTypeID = ui::DataCombo::kNoId;
    shown.actionBy = QDate(2026, 1, 20);
    shown.priority = QStringLiteral("Critical");
    shown.closedOn = QDate(2026, 1, 3);
    ActionValues v = PickActionValues(shown);
    EXPECT_EQ(v.DateRaised, QStringLiteral("2026-01-02"));
    EXPECT_EQ(v.SystemID, 0) << "no row chosen reads 0";
    EXPECT_EQ(v.LocationID, -1);
    // Two special ids must not be mixed up: no row chosen becomes 0, while a real -1 passes
    // through unchanged, as for the location above.
    EXPECT_EQ(v.ParentID, -1) << "a refused move writes no parent";
    EXPECT_EQ(v.ActionTypeID, 0);
    EXPECT_EQ(v.ByWhen, QStringLiteral("2026-01-20"));
    // closedOn holds a date, but closed is not set, and the flag decides. The picker keeps a date
    // even while it is hidden.
    EXPECT_EQ(v.DateClosed, QString()) << "no closing date for an open action";

    // Only the module and the closed flag change, so the second result shows their effect alone.
    // Parent -1 is ignored, and meeting 11 takes its place.
    shown.moduleNo = 2;
    shown.closed = true;
    v = PickActionValues(shown);
    EXPECT_EQ(v.ParentID, 11) << "a review action's parent is its meeting";
    EXPECT_EQ(v.DateClosed, QStringLiteral("2026-01-03"));
}

TEST(ActionDetailsRules, SmallRules)
{
    // Critical adds one day. 28 February 2026 is the last of its month, so the result is 1 March.
    EXPECT_EQ(ActionByFromPriority(3, QDate(2026, 2, 28)), QDate(2026, 3, 1));
    EXPECT_EQ(ActionByDays(0), 30);
    // A priority outside 0 to 3 is treated as Low, in line with the stored value 9 in the dialog
    // test.
    EXPECT_EQ(ActionByDays(7), 30);
    EXPECT_FALSE(ActionSaveRuleHolds(QString(), QStringLiteral("x")));
    EXPECT_FALSE(ActionSaveRuleHolds(QStringLiteral("x"), QString()));
    EXPECT_FALSE(ActionSaveRuleHolds(QStringLiteral(" "), QStringLiteral("x")));
    // Line breaks and tabs count as blanks too, which matters for the details box with its several
    // lines.
    EXPECT_FALSE(ActionSaveRuleHolds(QStringLiteral("x"), QStringLiteral("\n\t ")));
    EXPECT_TRUE(ActionSaveRuleHolds(QStringLiteral(" x"), QStringLiteral("y ")));
    // Both fields are blank here and the title is named. One field is reported at a time, in this
    // order.
    EXPECT_EQ(ActionBlankRequiredField(QStringLiteral("  "), QString()), QStringLiteral("Action Title"));
    EXPECT_EQ(ActionBlankRequiredField(QStringLiteral("x"), QStringLiteral(" ")), QStringLiteral("Action Required"));
    EXPECT_EQ(ActionBlankRequiredField(QStringLiteral("x"), QStringLiteral("y")), QString());
    // Converting a module to its choice and back has to give the same module. A mapping changed on
    // one side only would break this.
    for (ZavModule module : {ZavModule::LeadershipAndCommitment, ZavModule::RiskAndOpportunity,
                             ZavModule::NonConformanceAndImprovement, ZavModule::AccidentIncidentAndHazard})
        EXPECT_EQ(ModuleOfArisingChoice(ArisingChoiceOfModule(module)), module);
    // 0 is the answer for a module without a choice and for no module at all. Back again, 0 and
    // numbers past the last choice give no module.
    EXPECT_EQ(ArisingChoiceOfModule(ZavModule::AuditDrillAndInspection), 0);
    EXPECT_EQ(ArisingChoiceOfModule(std::nullopt), 0);
    EXPECT_EQ(ModuleOfArisingChoice(0), std::nullopt);
    EXPECT_EQ(ModuleOfArisingChoice(5), std::nullopt);
    // The arguments are the action id and two parent ids. The question needs a stored action, a
    // second argument other than 0 and two different parents; 7 against 5 on action 3 meets all of
    // it.
    EXPECT_FALSE(ActionMoveNeedsQuestion(0, 7, 5)) << "new actions never ask";
    EXPECT_FALSE(ActionMoveNeedsQuestion(3, 0, 5));
    EXPECT_FALSE(ActionMoveNeedsQuestion(3, 5, 5));
    EXPECT_TRUE(ActionMoveNeedsQuestion(3, 7, 5));
    // For a new action the tab does not matter: tab 3 gives 860, where a stored action gives 1550.
    EXPECT_EQ(ActionHelpContext(true, 3), 860);
    // Refused are the apostrophe (39), Tab, Enter and line feed (9, 13, 10), the control code 1,
    // and codes from 128 on, such as the accented letter 233.
    for (int code : {39, 9, 13, 10, 1, 128, 233})
        EXPECT_FALSE(AssigneeAcceptsChar(code)) << code;
    // Codes 3, 8 and 22 are what Ctrl+C, Backspace and Ctrl+V send as characters. Refusing them
    // would block copying, correcting and pasting in the assignee box.
    for (int code : {3, 8, 22, 32, 38, 40, 65, 127})
        EXPECT_TRUE(AssigneeAcceptsChar(code)) << code;
    for (int code : {9, 10, 13})
        EXPECT_FALSE(EmailContactAcceptsChar(code)) << code;
    // An apostrophe is allowed in a mail address, unlike in the assignee's name.
    EXPECT_TRUE(EmailContactAcceptsChar(39));
}

}  // namespace
