/*
 * Drives the corrective actions grid of the frmZAV dashboard through clicks, keys and handlers,
 * and checks what the user then sees. A test puts rows in tblZAV_ActionsRegister, builds the board
 * with open() or openShown(), acts on it, then compares the listed ids, the current row, the
 * details box and the count label. Rows written after the board is open appear only once the panel
 * reloads. Filter, sort order, current action and panel registry are process-wide, so the fixture
 * resets them around each test. Dialogs and popup menus block the caller, so their scripted
 * answers must be in place before the click that opens them.
 */
#include "actionservice/ActionsFixture.h"
#include "actionservice/ActionsGrid.h"

#include "support/UrlCatcher.h"

#include "actions/CorrectiveActionsPanel.h"
#include "improvements/ImprovementsPanel.h"
#include "actionservice/ActionsFilter.h"
#include "actionservice/ActionsRegister.h"
#include "actionservice/frmZAVPopupActions.h"
#include "core/CellStyles.h"
#include "core/ConfigStores.h"
#include "core/RecordsLocation.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Twips.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/ShellUi.h"
#include "shell/frmZAV.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace actionstest {

namespace {

using zav::CorrectiveActionsPanelView;
using zav::frmZAV;
using zav::frmZAVPopupActions;

// Runs `inside` with the next modal dialog once it is up, then closes it
// with its close box. Works for the real dialogs and for anything else that
// shows modally.
class ModalCloser : public QObject
{
public:
    // Create this before the action that opens the dialog, because that action does not return
    // until the dialog has closed. What `inside` captures by reference must outlive the closer.
    explicit ModalCloser(std::function<void(QDialog*)> inside = {}) : inside_(std::move(inside))
    {
        // A zero timer fires on each pass of the event loop, including the nested loop a modal
        // dialog runs. That lets poll() work while the test's own line is still blocked.
        timer_.setInterval(0);
        // Passing `this` as context ties the connection to the closer's life, so the lambda cannot
        // run on a destroyed object.
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    QStringList seen;  // object names of the dialogs closed

private:
    void poll()
    {
        // This is null until a modal widget is up, and the cast also gives null for one that is no
        // QDialog. The timer then keeps running and the next tick tries again.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before anything else, since `inside_` or the close may spin the event loop and
        // enter poll() again for the same dialog. It also means that one closer handles one
        // dialog.
        timer_.stop();
        seen << dialog->objectName();
        // The dialog is still open here, so the callback sees the globals as the dialog's caller
        // set them and can change data before the caller goes on.
        if (inside_)
            inside_(dialog);
        // Closing can delete the dialog, for instance with WA_DeleteOnClose. The QPointer then
        // turns null and the check below does not touch freed memory.
        QPointer<QDialog> guard(dialog);
        // A close event may be ignored, which would leave the modal loop running and hang the
        // test; reject() is the second way out.
        dialog->close();
        if (guard && guard->isVisible())
            guard->reject();
    }

    std::function<void(QDialog*)> inside_;
    QTimer timer_;
};

// Fixture for the parameterized tests below. It owns the board; `view` and `grid` point into it
// and are good only from open() until the board is reset.
class CorrectiveActionsPanelTest : public ActionsTest
{
protected:
    void SetUp() override
    {
        ActionsTest::SetUp();
        // A skip or a fatal failure in the base class returns only from the base's SetUp(), so it
        // has to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry and the globals outlive a single test. They are emptied first, and the
        // panel is registered again further down, before open() builds the board.
        zav::ClearShellRegistry();
        zav::ResetShellGlobals();
        zav::SetIssueCorrectiveActions({});
        zav::gActionsSortOrder = QStringLiteral("ActionTitle DESC");  // set-up puts "DEFAULT"
        zav::gCorrectiveActionsFilter = zav::ActionsFilter();
        zav::gSIRActionsFilter = zav::ActionsFilter();
        zav::gCurrentUser.UserID = 1;
        zav::gCurrentUser.UserName = QStringLiteral("Ann Lee");
        zav::gCurrentUser.ZAVAccessLevel = zav::kLevelAdministrator;
        zav::RegisterDashboardPanel(zav::ZavModule::CorrectiveAction, zav::CorrectiveActionsPanel());
        // The trailing slashes matter: the tests append a folder name straight to these paths.
        records = QDir::homePath() + QStringLiteral("/Records/");
        zav::gImprovementRecordsPath = records + QStringLiteral("Improvement Records/");
        zav::gRiskRecordsPath = records + QStringLiteral("Risk Records/");
        zav::gIncidentRecordsPath = records + QStringLiteral("Incident Records/");
    }

    // The board goes first because its closing stores the grid layout, which has to happen before
    // the base class tears down its part. Clearing the send hook drops lambdas that refer to
    // locals of a finished test.
    void TearDown() override
    {
        board.reset();
        zav::ClearShellRegistry();
        zav::SetIssueCorrectiveActions({});
        zav::gActionsSortOrder = zav::kDefaultSortOrder;
        for (QString* path : {&zav::gImprovementRecordsPath, &zav::gRiskRecordsPath, &zav::gIncidentRecordsPath})
            path->clear();
        ActionsTest::TearDown();
    }

    // The dashboard with the panel set up.
    void open()
    {
        // The ASSERT lines need a void function and return only from this helper, not from the
        // test that called it.
        board = std::make_unique<frmZAV>();
        view = CorrectiveActionsPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        grid = view->grid();
        ASSERT_EQ(grid->objectName(), QStringLiteral("ssgrdCorrectiveActions"));
        // 8 is this panel's number on the board; isPanelVisible(8) in the last test asks for the
        // same one.
        board->ShowPanel(8);
    }
    // The dashboard on the screen, for clicks and pictures.
    void openShown()
    {
        open();
        // A fixed, generous size, because the clicks are aimed at computed cell positions and a
        // cell outside the viewport could not be hit.
        board->resize(1600, 1000);
        board->show();
        // Lets the pending show and layout events run, so that visualRect() gives the final
        // positions.
        QCoreApplication::processEvents();
    }

    // Uses EXPECT, since ASSERT cannot stand in a function that returns a value. A missing control
    // is reported by name and the caller gets null.
    template <typename T>
    T* control(const char* name) const
    {
        T* found = board->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString details() const { return view->detailsBox()->toPlainText(); }
    QString count() const { return view->countLabel()->text(); }
    int currentID() const { return grid->cell(grid->currentRow(), QStringLiteral("ActionID")).toInt(); }
    // Joins the first column in row order, so one string comparison checks both which actions are
    // listed and their order.
    QString ids() const
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cell(r, 0);
        return out.join(QLatin1Char(','));
    }
    // Writes past the grid, straight to the table. Call it before the board is opened, or reload
    // afterwards.
    void setDescription(int actionID, const QString& text)
    {
        conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ActionDescription = ? WHERE ActionID = ?"),
                    {text, actionID});
    }
    // Actions 1..n, raised on consecutive days so that the default order
    // (newest first) lists n first.
    void addActions(int n)
    {
        // Action 1 is raised on 2026-01-02 and action 3 on 2026-01-04, so addActions(3) is listed
        // as 3,2,1. They share improvement request 5 as parent.
        for (int id = 1; id <= n; ++id)
            addAction({.id = id, .title = QStringLiteral("Action %1").arg(id),
                       .raised = iso(QDate(2026, 1, 1).addDays(id)), .sir = 5});
    }
    // The point is in viewport coordinates, which is why the mouse helpers send their events to
    // grid->viewport() and not to the grid.
    QPoint rowPoint(int row) const
    {
        const int column = grid->columnIndex(QStringLiteral("ActionTitle"));
        return grid->visualRect(grid->gridModel()->index(row, column)).center();
    }
    // A double-click as the mouse makes it: a click, then the second press.
    void doubleClick(const QPoint& at)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    void rightClickGrid(int row = -1)
    {
        // Without a row the click lands five pixels above the bottom edge of the viewport, which
        // is empty space as long as the rows do not reach down that far.
        const QPoint at = row >= 0 ? rowPoint(row) : QPoint(grid->viewport()->width() / 2, grid->viewport()->height() - 5);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
    }

    // Held by pointer so that a test can destroy the board in the middle and look at what closing
    // leaves behind.
    std::unique_ptr<frmZAV> board;
    CorrectiveActionsPanelView* view = nullptr;
    zav::ui::DataGrid* grid = nullptr;
    QString records;
    zavtest::UrlCatcher urls;
};

// --- set-up ---------------------------------------------------------------------

TEST_P(CorrectiveActionsPanelTest, SetUpGivesTheDefaultColumnOrderAndTheFirstRow)
{
    addActions(3);
    open();
    QStringList shown;
    // Walks the screen positions and maps each to its column index, because the order on screen
    // differs from the order of the model's columns.
    for (int p = 0; p < grid->columnCount(); ++p) {
        const int c = grid->columnAtPosition(p);
        if (!grid->isColumnHidden(c))
            shown << grid->gridModel()->column(c).caption;
    }
    EXPECT_EQ(shown, (QStringList{"ZAV Module", "Action Title", "Reference", "ZAV System", "Date Raised",
                                  "Action Type", "Assigned To", "From", "For Action By", "Action Required", "Priority",
                                  "Action Reply", "Date Closed", "Office/Location", "Department", "Job"}));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("QADocument")));
    // A hidden column still has a place in the screen order, so its position can be checked
    // although it is missing from the captions above.
    EXPECT_EQ(grid->columnPosition(grid->columnIndex(QStringLiteral("QADocument"))), 13);
    EXPECT_EQ(grid->columnWidthTwips(grid->columnIndex(QStringLiteral("ActionDescription"))), 7990);
    EXPECT_EQ(grid->gridModel()->column(grid->columnIndex(QStringLiteral("PriorityLevel"))).alignment,
              Qt::AlignHCenter | Qt::AlignVCenter);
    // Twips are 1/1440 inch, so at 96 dpi 650 twips make 650 * 96 / 1440, about 43 pixels.
    // Converting with the grid's own dpi keeps the check independent of the screen.
    EXPECT_EQ(grid->defaultRowHeight(), zav::ui::twipsToPixels(650, grid->logicalDpiY()));
    EXPECT_EQ(grid->toolTip(), QStringLiteral("Right click for pop-up menu or double click to access related information "));
    auto* filter = control<QPushButton>("cmdCAFilter");
    EXPECT_EQ(filter->text(), QStringLiteral("FILTER"));
    EXPECT_EQ(filter->toolTip(), QStringLiteral("Right click to turn OFF "));
    EXPECT_NE(control<QToolButton>("imgCorrectiveActionsSearch"), nullptr);
    EXPECT_NE(control<QLineEdit>("txtCorrectiveActionsSearch"), nullptr);
    EXPECT_NE(control<QPlainTextEdit>("txtCorrectiveActionsDetails"), nullptr);
    EXPECT_NE(control<QLabel>("lblCorrectiveActionsCount"), nullptr);

    // The "ActionTitle DESC" left by SetUp() would list these titles as 3,2,1 too. This check, not
    // the ids below, shows that the panel put the default order in place.
    EXPECT_EQ(zav::gActionsSortOrder, zav::kDefaultSortOrder);
    EXPECT_TRUE(zav::gCorrectiveActionsFilter.Flags[12] && zav::gCorrectiveActionsFilter.Flags[13] &&
                zav::gCorrectiveActionsFilter.Flags[14]);
    EXPECT_EQ(ids(), QStringLiteral("3,2,1"));
    EXPECT_EQ(grid->currentRow(), 0);
    // No description was given to addAction(); the fixture makes one from "Details of " and the
    // title.
    EXPECT_EQ(details(), QStringLiteral("Details of Action 3"));
    EXPECT_EQ(count(), QStringLiteral("Item 1 of 3"));

    // The dashboard keeps the layout when it closes.
    board.reset();
    // The layout is stored as column-width pairs in screen order, widths in twips: column 22 comes
    // first at 3545, then column 1 at 4419. `view` and `grid` are dangling from here on.
    EXPECT_TRUE(zav::GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("CorrectiveActionsGrid"))
                    .startsWith(QStringLiteral(":22-3545:1-4419:5-2540:")));
}

TEST_P(CorrectiveActionsPanelTest, AStoredLayoutStandsInsteadOfTheDefaultOrder)
{
    // Has to be stored before open(), as the layout is read while the panel is set up. It names
    // column 1 at 3000 twips, column 0 at 500 and column 16 at 6000.
    zav::SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral(":1-3000:0-500:16-6000:"),
                         QStringLiteral("CorrectiveActionsGrid"));
    open();
    QList<int> order;
    for (int p = 0; p < 6; ++p)
        order << grid->columnAtPosition(p);
    // The named columns first, the others in their design order.
    EXPECT_EQ(order, (QList<int>{1, 0, 16, 2, 3, 4}));
    EXPECT_EQ(grid->columnWidthTwips(1), 3000);
    EXPECT_EQ(grid->columnWidthTwips(16), 6000);
}

// With no rows the details stay blank and the count starts from 0, not 1. A search reports the end
// of the list at once and leaves no search under way.
TEST_P(CorrectiveActionsPanelTest, AnEmptyRegister)
{
    open();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(details(), QString());
    EXPECT_EQ(count(), QStringLiteral("Item 0 of 0"));

    board->setStatusText(QStringLiteral("old"));
    view->searchBox()->setText(QStringLiteral("x"));
    view->Search();
    EXPECT_EQ(board->statusText(), QStringLiteral("Searched to end of list!"));
    EXPECT_EQ(count(), QStringLiteral("Item 0 of 0"));
    EXPECT_FALSE(view->searchUnderWay());

    // Edit from the menu's handler and from the toolbar: refused, each with
    // its own text.
    view->EditAction();
    view->EditItem();
    // Asserted, because front() further down needs at least one box. boxes() gives each box as its
    // title, a bar and its text.
    ASSERT_EQ(prompt().boxCount(), 2);
    EXPECT_EQ(boxes(), (QStringList{"ZAV - Edit Action|There are no Actions to edit.",
                                    "ZAV - Edit Action|There are no Corrective Actions to edit."}));
    EXPECT_EQ(prompt().boxes().front().buttons, zav::ui::Buttons::OKOnly);
    EXPECT_EQ(prompt().boxes().front().icon, zav::ui::Icon::None);
}

// --- filter ---------------------------------------------------------------------

TEST_P(CorrectiveActionsPanelTest, TheResetKeepsTheAssigneeDepartmentTextButSwitchesItOff)
{
    addAction({.id = 1, .raised = QStringLiteral("2026-01-01"), .location = 2, .sir = 5,
               .byDepartment = QStringLiteral("Site")});
    addAction({.id = 2, .raised = QStringLiteral("2026-01-02"), .location = 0, .sir = 5,
               .byDepartment = QStringLiteral("Office")});
    addAction({.id = 3, .raised = QStringLiteral("2026-01-03"), .location = 2, .sir = 5,
               .byDepartment = QStringLiteral("Site")});
    openShown();
    ASSERT_EQ(ids(), QStringLiteral("3,2,1"));

    // The department text takes effect together with switch 11. Action 2 belongs to "Office" and
    // drops out, which leaves 3,1.
    zav::gCorrectiveActionsFilter.ByDepartment = QStringLiteral("Site");
    zav::gCorrectiveActionsFilter.Flags[11] = true;
    zav::gCorrectiveActionsFilter.Flags[18] = true;
    // The fixture's default title is "Fix it", which contains an x, so this text would drop no
    // row. It is here to show that the reset empties it.
    zav::gCorrectiveActionsFilter.ActionTitle = QStringLiteral("x");
    // The argument is the action to make current after the reload, so action 1 is current although
    // it is not in the first row.
    view->reload(1);
    ASSERT_EQ(ids(), QStringLiteral("3,1"));
    ASSERT_EQ(currentID(), 1);

    // A right-click on the filter button resets and reloads, keeping the
    // current action.
    QTest::mouseClick(control<QPushButton>("cmdCAFilter"), Qt::RightButton);
    const zav::ActionsFilter& f = zav::gCorrectiveActionsFilter;
    EXPECT_EQ(f.ByDepartment, QStringLiteral("Site"));
    EXPECT_FALSE(f.Flags[11]);
    EXPECT_TRUE(f.Flags[18]) << "switches 16 to 20 are left alone";
    EXPECT_EQ(f.ActionTitle, QString());
    EXPECT_EQ(f.PrioritySet, QStringLiteral("0123"));
    EXPECT_EQ(ids(), QStringLiteral("3,2,1"));
    EXPECT_EQ(currentID(), 1);
    // With action 2 back in the list, action 1 has moved from the second row to the third: the
    // action is kept, not the row number.
    EXPECT_EQ(count(), QStringLiteral("Item 3 of 3"));
    EXPECT_EQ(details(), QStringLiteral("Details of Fix it"));
    // A wait cursor set during the reload must be taken off again, or it would stay over the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(CorrectiveActionsPanelTest, TheLocationPreferenceIsLookedUpTrimmed)
{
    struct Case
    {
        const char* stored;
        int locationID;
    };
    // "Perth" is location 2 with or without blanks around it. An unknown name and a blank text
    // both give 0.
    const Case cases[] = {{"  Perth  ", 2}, {"Perth", 2}, {"  Nowhere ", 0}, {"   ", 0}, {"", 0}};
    open();
    for (const Case& c : cases) {
        zav::SaveRegSetting(QString::fromUtf8(c.stored), QStringLiteral("Location"));
        zav::SaveRegSetting(QStringLiteral(" J-1 "), QStringLiteral("ProjectNo"));
        // None of the cases expects 77, so a reset that left the old location standing would be
        // noticed.
        zav::gCorrectiveActionsFilter.LocationID = 77;
        view->cmdCAFilter_RightClick();
        EXPECT_EQ(zav::gCorrectiveActionsFilter.LocationID, c.locationID) << '"' << c.stored << '"';
        // Unlike the location, the project number is taken over as stored, blanks included.
        EXPECT_EQ(zav::gCorrectiveActionsFilter.ProjectNo, QStringLiteral(" J-1 "));
    }
    // An unknown location name falls back to 0 without a message to the user.
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Needs the real frmZAVFilterActions.
TEST_P(CorrectiveActionsPanelTest, TheFilterButtonOpensTheDialogAndReloadsHoweverItCloses)
{
    addAction({.id = 1, .raised = QStringLiteral("2026-01-01"), .sir = 5});
    // Closed, so the default filter leaves it out until IncludeClosed is set.
    addAction({.id = 2, .raised = QStringLiteral("2026-01-02"), .closed = 1,
               .dateClosed = QStringLiteral("2026-01-05"), .sir = 5});
    openShown();
    ASSERT_EQ(ids(), QStringLiteral("1"));
    // A leftover tag that the filter button has to clear before it opens the dialog; the closer
    // reads the tag while the dialog is up.
    board->setTag(QStringLiteral("Meeting"));
    QString tagWhileOpen;
    // Something else widens the filter while the dialog is open; its close
    // box stores nothing, so the reload shows the wider filter.
    ModalCloser closer([&](QDialog*) {
        tagWhileOpen = board->tag();
        zav::gCorrectiveActionsFilter.IncludeClosed = true;
    });
    // Returns only after the closer has shut the dialog and the panel has reloaded.
    QTest::mouseClick(control<QPushButton>("cmdCAFilter"), Qt::LeftButton);
    EXPECT_EQ(closer.seen, QStringList{QStringLiteral("frmZAVFilterActions")});
    EXPECT_EQ(tagWhileOpen, QString());
    // Action 2 was raised later and goes to the top. Action 1 stays current and moves from row 0
    // to row 1, hence "Item 2 of 2".
    EXPECT_EQ(ids(), QStringLiteral("2,1"));
    EXPECT_EQ(currentID(), 1);
    EXPECT_EQ(count(), QStringLiteral("Item 2 of 2"));
}

// --- sort ---------------------------------------------------------------------

TEST_P(CorrectiveActionsPanelTest, AHeaderClickSortsAndKeepsTheCurrentAction)
{
    addAction({.id = 1, .title = QStringLiteral("beta"), .raised = QStringLiteral("2026-01-01"), .sir = 5});
    addAction({.id = 2, .title = QStringLiteral("alpha"), .raised = QStringLiteral("2026-01-02"), .sir = 5});
    addAction({.id = 3, .module = 6, .title = QStringLiteral("gamma"), .raised = QStringLiteral("2026-01-03"), .ih = 3});
    openShown();
    ASSERT_EQ(ids(), QStringLiteral("3,2,1"));
    grid->setCurrentRow(2);  // action 1

    // Scrolls the column into view first, since a header section outside the viewport cannot be
    // clicked. The middle of the section is used because its edges are for resizing.
    const auto clickHeader = [this](const char* column) {
        const int c = grid->columnIndex(QLatin1String(column));
        grid->scrollTo(grid->gridModel()->index(0, c));
        QHeaderView* head = grid->horizontalHeader();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(c) + head->sectionSize(c) / 2, head->height() / 2));
    };
    struct Step
    {
        const char* column;
        const char* order;
        const char* rows;
    };
    // The steps build on each other: the second click on the title turns the order round only
    // because the first one set it. Ascending gives alpha, beta, gamma, which is 2,1,3. A click on
    // the description goes back to the default order. By reference, actions 1 and 2 share request
    // 5, so the date raised puts 1 before 2.
    const Step steps[] = {
        {"ActionTitle", "ActionTitle", "2,1,3"},
        {"ActionTitle", "ActionTitle DESC", "3,1,2"},
        {"ActionDescription", "DEFAULT", "3,2,1"},
        {"Reference", "SIRReference, IHReference, ROReference, tblZAV_ActionsRegister.DateRaised", "3,1,2"},
    };
    for (const Step& s : steps) {
        clickHeader(s.column);
        EXPECT_EQ(zav::gActionsSortOrder, QLatin1String(s.order)) << s.column;
        EXPECT_EQ(ids(), QLatin1String(s.rows)) << s.order;
        EXPECT_EQ(currentID(), 1) << s.order;
        // The position follows the action through each order: with 2,1,3 action 1 is "Item 2 of
        // 3", with 3,2,1 it is "Item 3 of 3".
        EXPECT_EQ(count(), QStringLiteral("Item %1 of 3").arg(grid->currentRow() + 1));
    }
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// --- search ---------------------------------------------------------------------

TEST_P(CorrectiveActionsPanelTest, SevenRowsTwoMatchesThenTheEndThenTheTopAgain)
{
    addActions(7);  // listed 7,6,...,1
    // Rows 2 and 5 (from 1): actions 6 (title) and 3 (description only).
    conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET ActionTitle = 'Check the PuMp' WHERE ActionID = 6"));
    setDescription(3, QStringLiteral("replace the pump SEAL"));
    openShown();
    ASSERT_EQ(ids(), QStringLiteral("7,6,5,4,3,2,1"));
    auto* box = control<QLineEdit>("txtCorrectiveActionsSearch");
    // Typed in capitals while the rows hold "PuMp" and "pump", so the hits depend on a comparison
    // that ignores case.
    QTest::keyClicks(box, QStringLiteral("PUMP"));

    struct Step
    {
        bool byEnter;
        int row;
        bool underWay;
        const char* details;
        const char* status;
        const char* count;
    };
    // Action 6 is at row 1 and action 3 at row 4, counted from 0. The third search finds nothing
    // below row 4: it keeps that row current, blanks the details and ends the search. The fourth
    // therefore starts at the top and finds row 1 again. Enter and the button alternate to show
    // that they share one search.
    const Step steps[] = {
        {true, 1, true, "Details of Action 6", "", "Item 2 of 7"},
        {false, 4, true, "replace the pump SEAL", "", "Item 5 of 7"},
        {true, 4, false, "", "Searched to end of list!", "Item 5 of 7"},
        {false, 1, true, "Details of Action 6", "", "Item 2 of 7"},
    };
    for (const Step& s : steps) {
        // A leftover text, so that the empty status expected after a hit proves that the search
        // cleared it.
        board->setStatusText(QStringLiteral("before"));
        if (s.byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(control<QToolButton>("imgCorrectiveActionsSearch"), Qt::LeftButton);
        EXPECT_EQ(grid->currentRow(), s.row);
        // An empty status marks a hit, and then just the found row is selected. When the end is
        // reached, no row is selected although one is still current.
        EXPECT_EQ(grid->selectedRows(), s.row >= 0 && *s.status == 0 ? QList<int>{s.row} : QList<int>{});
        EXPECT_EQ(view->searchUnderWay(), s.underWay);
        EXPECT_EQ(details(), QLatin1String(s.details));
        EXPECT_EQ(board->statusText(), QLatin1String(s.status));
        EXPECT_EQ(count(), QLatin1String(s.count));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(box->text(), QStringLiteral("PUMP")) << "Enter is not typed";

    // Ctrl+Enter is swallowed; a new text goes on below the current row.
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(box->text(), QStringLiteral("PUMP"));
    // "action" also matches row 0, "Action 7". Stopping at row 2, "Action 5", shows that the
    // changed text did not restart the search.
    box->setText(QStringLiteral("action"));
    // Key_Enter is the key on the number pad and Key_Return the main one; both have to start the
    // search.
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_EQ(grid->currentRow(), 2) << "the next row holding the new text, not the first";
}

TEST_P(CorrectiveActionsPanelTest, AMatchOnTheLastRowEndsTheSearch)
{
    // The matches are action 3 at row 1 and action 1 at row 3, the last row.
    addActions(4);  // 4,3,2,1
    setDescription(3, QStringLiteral("valve"));
    setDescription(1, QStringLiteral("VALVE"));
    open();
    view->searchBox()->setText(QStringLiteral("valve"));
    view->Search();
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(view->searchUnderWay());
    view->Search();
    EXPECT_EQ(grid->currentRow(), 3);
    // No row is left below the hit, so the search ends with it. The next one starts at the top
    // without an end-of-list message in between.
    EXPECT_FALSE(view->searchUnderWay());
    EXPECT_EQ(count(), QStringLiteral("Item 4 of 4"));
    view->Search();
    EXPECT_EQ(grid->currentRow(), 1) << "the search after a last-row match starts at the top";
    EXPECT_EQ(board->statusText(), QString());

    // An empty text finds the first row with a title or description.
    view->searchBox()->clear();
    // The search that stopped at row 1 is still under way, so the empty text goes on from there
    // and matches the very next row.
    view->Search();
    EXPECT_EQ(grid->currentRow(), 2);
}

// --- context menu ------------------------------------------------------------------

TEST_P(CorrectiveActionsPanelTest, TheMenuOffersEditAndSendOnlyForAFilledGrid)
{
    int sent = 0;
    zav::SetIssueCorrectiveActions([&](frmZAV& b) {
        EXPECT_EQ(&b, board.get());
        ++sent;
    });
    openShown();
    zav::ui::ScopedScriptedPopupChooser menu;
    // Answers for three popups in order. Items are counted from 0 with the separators included, so
    // 4 is "Send All Actions" after New, a separator, Edit and another separator.
    menu->queueDismiss().queueChoice(4).queueDismiss();
    rightClickGrid();

    addActions(2);
    // The two actions were added after the board was opened, so the grid stays empty until this
    // reload.
    view->reloadKeepingCurrent();
    rightClickGrid(1);
    EXPECT_EQ(sent, 1);

    // With no sender set, the third popup hides the send item and the separator above it instead
    // of just disabling them.
    zav::SetIssueCorrectiveActions({});
    rightClickGrid(1);
    // Asserted, as a popup that did not come up would make the at() calls below run out of range.
    ASSERT_TRUE(menu->planUsedExactly()) << menu->planErrors().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(menu->popups().size(), 3);

    // Turns each item into its caption plus " off" when disabled or " hidden" when not visible, so
    // a whole menu compares as one list.
    const auto states = [](const zav::ui::ScriptedPopupChooser::Popup& p) {
        QStringList out;
        for (const auto& item : p.items)
            out << item.caption + (item.visible ? (item.enabled ? QString() : QStringLiteral(" off")) : QStringLiteral(" hidden"));
        return out;
    };
    EXPECT_EQ(menu->popups().at(0).menu, QStringLiteral("mnuMenu"));
    EXPECT_EQ(states(menu->popups().at(0)), (QStringList{"New Corrective Action", "-", "Edit Corrective Action off",
                                                         "-", "Send All Actions off"}));
    EXPECT_EQ(states(menu->popups().at(1)),
              (QStringList{"New Corrective Action", "-", "Edit Corrective Action", "-", "Send All Actions"}));
    // Nobody sends the actions yet: the item is not offered.
    EXPECT_EQ(states(menu->popups().at(2)), (QStringList{"New Corrective Action", "-", "Edit Corrective Action",
                                                         "- hidden", "Send All Actions hidden"}));

    // The form is left as it was: every item back, Tag empty.
    frmZAVPopupActions& form = frmZAVPopupActions::instance();
    EXPECT_EQ(form.tag(), QString());
    for (int i = 0; i < frmZAVPopupActions::kItemCount; ++i) {
        EXPECT_TRUE(form.mnushortcut(i)->isEnabled()) << i;
        EXPECT_TRUE(form.mnushortcut(i)->isVisible()) << i;
    }
}

TEST_P(CorrectiveActionsPanelTest, TheToolbarSendAllNeedsTheMailer)
{
    open();
    const zav::DashboardPanel* panel = zav::FindDashboardPanel(zav::ZavModule::CorrectiveAction);
    ASSERT_NE(panel, nullptr);
    // Calls the handler from the registry entry. With no sender set it shows a message box; with
    // one set it passes the call on and adds no further box.
    panel->sendAll(*board);
    EXPECT_EQ(boxes(), QStringList{"ZAV|Function not available for this ZAV Module."});
    int sent = 0;
    zav::SetIssueCorrectiveActions([&](frmZAV&) { ++sent; });
    panel->sendAll(*board);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(prompt().boxCount(), 1);
}

// Needs the real frmZAVDetailsActions.
TEST_P(CorrectiveActionsPanelTest, EditingAnActionOutOfTheFilterSelectsTheRowAtItsPlace)
{
    struct Case
    {
        int position;        // of the edited action, from 0
        int expectedRow;     // current afterwards
        const char* rows;    // afterwards
    };
    // Listed 3,2,1; the edited action gets closed while the dialog is open.
    const Case cases[] = {{1, 1, "3,1"}, {2, 0, "3,2"}, {0, 0, "2,1"}};
    for (const Case& c : cases) {
        conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsRegister"));
        addAction({.id = 1, .raised = QStringLiteral("2026-01-01"), .sir = 5});
        addAction({.id = 2, .module = 6, .raised = QStringLiteral("2026-01-02"), .ih = 3});
        addAction({.id = 3, .raised = QStringLiteral("2026-01-03"), .sir = 5});
        // One board serves the three cases; the later ones only refill the table and reload.
        if (!board)
            openShown();
        // There is no action 0, so this reload has no action to keep. The row to edit is set
        // explicitly below.
        view->reload(0);
        ASSERT_EQ(ids(), QStringLiteral("3,2,1"));
        grid->setCurrentRow(c.position);
        const int edited = currentID();
        QList<int> given;
        ModalCloser closer([&](QDialog*) {
            given = {zav::gCurrentActionID, zav::gActionModuleNo, zav::gActionParentID};
            // Plays the part of a save in the dialog: the row is closed in the table before the
            // panel reloads, so the reload no longer lists it.
            conn().exec(QStringLiteral("UPDATE tblZAV_ActionsRegister SET Closed = 1, DateClosed = '2026-02-01' "
                                       "WHERE ActionID = ?"),
                        {edited});
        });
        zav::ui::ScopedScriptedPopupChooser menu;
        menu->queueChoice(frmZAVPopupActions::kEdit);
        rightClickGrid(c.position);
        EXPECT_EQ(closer.seen, QStringList{QStringLiteral("frmZAVDetailsActions")});
        // The dialog is told the action, its module and its parent: module 6 with incident 3 for
        // action 2, and module 4 with request 5 for the others.
        EXPECT_EQ(given, edited == 2 ? (QList<int>{2, 6, 3}) : (QList<int>{edited, 4, 5}));
        EXPECT_EQ(ids(), QLatin1String(c.rows)) << c.position;
        EXPECT_EQ(grid->currentRow(), c.expectedRow) << c.position;
        EXPECT_EQ(grid->selectedRows(), QList<int>{c.expectedRow}) << c.position;
        EXPECT_EQ(count(), QStringLiteral("Item %1 of 2").arg(c.expectedRow + 1));
        EXPECT_EQ(details(), grid->cell(c.expectedRow, QStringLiteral("ActionDescription")));
    }
    // An edit that keeps the action in the filter keeps it current.
    view->reload(0);
    // The last case left 2,1 in the grid, so row 1 is action 1. The dialog is closed this time
    // without a change to the data.
    grid->setCurrentRow(1);
    const int kept = currentID();
    {
        ModalCloser closer;
        zav::ui::ScopedScriptedPopupChooser menu;
        menu->queueChoice(frmZAVPopupActions::kEdit);
        rightClickGrid(1);
    }
    EXPECT_EQ(currentID(), kept);
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

// Needs the real frmZAVDetailsActions.
TEST_P(CorrectiveActionsPanelTest, ANewActionReloadsThisGridAndTheImprovementActions)
{
    // The improvement panel's two grids, as its module names them, and its
    // refresh of them.
    zav::InstallImprovementsPanel();
    zav::DashboardPanel improvements;
    improvements.init = [](frmZAV&, QWidget& content) {
        auto* requests = new zav::ui::DataGrid(QStringLiteral("ssgrdSIR"), &content);
        requests->setColumns({{.name = QStringLiteral("SIRID"), .caption = QStringLiteral("SIRID")},
                              {.name = QStringLiteral("SIRReference"), .caption = QStringLiteral("SIRReference")}});
        requests->setRows({QStringLiteral("7\tIR-50%'x"), QStringLiteral("5\tIR-005")});
        // Row 1 is request 5, "IR-005", and the actions grid below has to follow it. The other
        // reference contains a quote and a percent sign.
        requests->setCurrentRow(1);
        auto* actions = new zav::ui::DataGrid(QStringLiteral("ssgrdSIActions"), &content);
        actions->setColumns(zav::ActionsGridColumns());
    };
    zav::RegisterDashboardPanel(zav::ZavModule::NonConformanceAndImprovement, improvements);
    addAction({.id = 1, .raised = QStringLiteral("2026-01-01"), .sir = 5});
    addAction({.id = 2, .raised = QStringLiteral("2026-01-02"), .sir = 7});
    addAction({.id = 3, .module = 6, .raised = QStringLiteral("2026-01-03"), .ih = 3});
    zav::ResetSIRActionsFilter();
    zav::gSIRActionsFilter.LocationID = 0;
    openShown();
    // Makes action 1 current, so that the first case can show that a new action that was not saved
    // ends on the first row, action 3, and not on the old one.
    grid->setCurrentRow(2);

    struct Case
    {
        bool saved;
        int current;
    };
    for (const Case c : {Case{false, 3}, Case{true, 9}}) {
        QList<int> given;
        bool arisingOpen = false;
        ModalCloser closer([&](QDialog* dialog) {
            given = {zav::gCurrentActionID, zav::gActionParentID};
            // The dialog offers the arising-from choice only to a caller that
            // gave no module (-1).
            auto* arising = dialog->findChild<QWidget*>(QStringLiteral("sscboActionArisingFrom"));
            arisingOpen = arising && arising->isEnabled();
            if (c.saved) {
                // What the dialog's save leaves behind.
                addAction({.id = 9, .raised = QStringLiteral("2025-12-01"), .sir = 5});
                // The id left in this global is how the panel learns which action was saved. In
                // the case without a save it is still the 0 it was given.
                zav::gCurrentActionID = 9;
            }
        });
        zav::ui::ScopedScriptedPopupChooser menu;
        menu->queueChoice(frmZAVPopupActions::kNew);
        rightClickGrid(2);
        EXPECT_EQ(closer.seen, QStringList{QStringLiteral("frmZAVDetailsActions")});
        // A new action has neither an id nor a parent yet, so both are zeroed before the dialog
        // opens, whichever row was clicked.
        EXPECT_EQ(given, (QList<int>{0, 0}));
        EXPECT_TRUE(arisingOpen);
        EXPECT_EQ(currentID(), c.current) << "a saved new action becomes current, else the first row";
        EXPECT_EQ(details(), grid->cell(grid->currentRow(), QStringLiteral("ActionDescription")));

        auto* actions = board->findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdSIActions"));
        EXPECT_EQ(zav::gSIRActionsFilter.Reference, QStringLiteral("IR-005"));
        QStringList listed;
        for (int r = 0; r < actions->rowCount(); ++r)
            listed << actions->cell(r, 0);
        // Only actions of request 5 belong here: action 1, and action 9 once it is saved. Action 2
        // belongs to request 7 and action 3 to an incident.
        EXPECT_EQ(listed, (c.saved ? QStringList{"1", "9"} : QStringList{"1"}));
        EXPECT_TRUE(actions->selectedRows().isEmpty());
    }
}

// --- records folder ---------------------------------------------------------------

TEST_P(CorrectiveActionsPanelTest, ADoubleClickOpensTheParentsRecordsFolder)
{
    // Both references hold characters that cannot stand in a folder name. They become hyphens:
    // "IR/2024/07" gives IR-2024-07 and "INC:12" gives INC-12.
    insert(QStringLiteral("tblZAV_ImprovementsRegister"), {{"SIRID", 11}, {"SIRReference", "IR/2024/07"}});
    insert(QStringLiteral("tblHSE_IncidentsHazardsRegister"), {{"IHID", 12}, {"IHReference", "INC:12"}});
    const auto folderDefinition = [this](int type, int id, const QString& name, int active) {
        insert(QStringLiteral("tblZAV_RecordsFolders"),
               {{"RecordTypeID", type}, {"RecordsFolderID", id}, {"RecordsFolderName", name}, {"Active", active}});
    };
    folderDefinition(zav::kRecordImprovement, 91, QStringLiteral("Evidence"), 1);
    // A backslash in a definition makes nested folders, Site inside Photos.
    folderDefinition(zav::kRecordImprovement, 92, QStringLiteral("Photos\\Site"), 1);
    // Not active, so no folder may be made for it; checked after the loop.
    folderDefinition(zav::kRecordImprovement, 93, QStringLiteral("Old"), 0);
    folderDefinition(zav::kRecordRisk, 91, QStringLiteral("Assessments"), 1);
    folderDefinition(zav::kRecordIncident, 91, QStringLiteral("Statements"), 1);
    addAction({.id = 1, .raised = QStringLiteral("2026-01-03"), .sir = 11});
    addAction({.id = 2, .module = 3, .raised = QStringLiteral("2026-01-02"), .risk = 9});
    addAction({.id = 3, .module = 6, .raised = QStringLiteral("2026-01-01"), .ih = 12});
    openShown();
    ASSERT_EQ(ids(), QStringLiteral("1,2,3"));

    struct Case
    {
        int row;
        QString folder;
        QString subFolder;
    };
    const Case cases[] = {
        {0, zav::gImprovementRecordsPath + QStringLiteral("IR-2024-07"), QStringLiteral("Photos/Site")},
        {1, zav::gRiskRecordsPath + QStringLiteral("RO-009"), QStringLiteral("Assessments")},
        {2, zav::gIncidentRecordsPath + QStringLiteral("INC-12"), QStringLiteral("Statements")},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a size of 1 counts just this double-click.
        urls.opened.clear();
        doubleClick(rowPoint(c.row));
        EXPECT_EQ(grid->currentRow(), c.row);
        // The folders did not exist before: the double-click makes the parent's folder and its
        // sub-folders, then opens the parent's folder itself.
        EXPECT_TRUE(QFileInfo(c.folder + QLatin1Char('/') + c.subFolder).isDir()) << c.folder.toStdString();
        ASSERT_EQ(urls.opened.size(), 1) << c.folder.toStdString();
        EXPECT_EQ(urls.opened.front().toLocalFile(), QFileInfo(c.folder).absoluteFilePath());
        EXPECT_TRUE(grid->selectedRows().isEmpty());
    }
    EXPECT_TRUE(QFileInfo(cases[0].folder + QStringLiteral("/Evidence")).isDir());
    EXPECT_FALSE(QFileInfo::exists(cases[0].folder + QStringLiteral("/Old")));
    // Exactly one entry, so the slashes in the reference did not create a chain of folders such as
    // IR/2024.
    EXPECT_EQ(QDir(zav::gImprovementRecordsPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("IR-2024-07")});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(CorrectiveActionsPanelTest, ADoubleClickOnAnActionWithoutReferenceMakesAndOpensNothing)
{
    insert(QStringLiteral("tblZAV_RecordsFolders"),
           {{"RecordTypeID", 0}, {"RecordsFolderID", 91}, {"RecordsFolderName", "Evidence"}, {"Active", 1}});
    // Parent 0 means that there is no request to take a reference from, and the reference cell
    // stays empty.
    addAction({.id = 1, .sir = 0});
    openShown();
    ASSERT_EQ(grid->cell(0, QStringLiteral("Reference")), QString());
    doubleClick(rowPoint(0));
    EXPECT_EQ(board->statusText(),
              QStringLiteral("This action has no reference item, so there is no records folder to open."));
    EXPECT_TRUE(urls.opened.isEmpty());
    // With an empty reference the folder path would be the records root itself, and the sub-folder
    // would land directly in it.
    EXPECT_FALSE(QFileInfo::exists(zav::gImprovementRecordsPath + QStringLiteral("Evidence")));
    EXPECT_TRUE(grid->selectedRows().isEmpty());

    // A double-click on an empty grid only clears the selection.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsRegister"));
    view->reload(0);
    // Wipes the message from the first double-click, so that a second one would be noticed.
    board->setStatusText(QString());
    doubleClick(QPoint(20, 20));
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_EQ(board->statusText(), QString());
}

// --- priority styles ----------------------------------------------------------------

TEST_P(CorrectiveActionsPanelTest, OnlyThePriorityCellTakesTheStyleOfItsExactText)
{
    // The dates rise with the level, so level 3, "Critical", is action 4 in the first row and
    // level 0, "Low", is action 1 in the fourth. Action 5 is older and comes last.
    for (int level = 0; level <= 3; ++level)
        addAction({.id = level + 1, .raised = iso(QDate(2026, 1, 1).addDays(level)), .priority = level, .sir = 5});
    addAction({.id = 5, .raised = QStringLiteral("2025-01-01"), .priority = 2, .sir = 5});
    openShown();
    ASSERT_EQ(ids(), QStringLiteral("4,3,2,1,5"));
    // Changes only the grid's text, not the table. The cell held "High" for level 2, and the
    // lower-case form must get no style.
    grid->setCell(4, QStringLiteral("PriorityLevel"), QStringLiteral("high"));  // capitals differ
    const int priority = grid->columnIndex(QStringLiteral("PriorityLevel"));
    const int title = grid->columnIndex(QStringLiteral("ActionTitle"));
    // The two columns are moved to the left edge so that their cells lie inside the grabbed
    // picture.
    grid->moveColumn(priority, 0);
    grid->moveColumn(title, 1);
    // Selection and current cell are painted in their own colours and would hide the cell
    // backgrounds sampled below.
    grid->clearSelection();
    grid->selectionModel()->clearCurrentIndex();
    QCoreApplication::processEvents();

    const QImage picture = grid->viewport()->grab().toImage();
    const auto colourAt = [&](int row, int column) {
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, column));
        // Four pixels in from the corner keeps clear of the grid lines and of the centred priority
        // text.
        return picture.pixelColor(cell.left() + 4, cell.top() + 4);
    };
    struct Case
    {
        int row;
        const char* style;
        QColor colour;
    };
    const Case cases[] = {{0, "Critical", QColor(255, 102, 102)}, {1, "High", QColor(255, 178, 102)},
                          {2, "Medium", QColor(255, 255, 102)},   {3, "Low", QColor(102, 255, 102)},
                          {4, "", QColor()}};
    // The title cell of the last row gives the reference background, so no fixed colour has to be
    // assumed for unstyled cells.
    const QColor plain = colourAt(4, title);
    for (const Case& c : cases) {
        EXPECT_EQ(zav::PriorityCellStyle(*grid, c.row), QLatin1String(c.style)) << c.row;
        if (c.colour.isValid())
            EXPECT_EQ(colourAt(c.row, priority), c.colour) << c.style;
        else
            EXPECT_EQ(colourAt(c.row, priority), plain) << "no style for \"high\"";
        EXPECT_EQ(colourAt(c.row, title), plain) << "only the priority cell is coloured";
    }
    // The default QColor is an invalid colour, which stands for no style; here too the capitals
    // have to match.
    EXPECT_EQ(zav::PriorityStyleColour(QStringLiteral("critical")), QColor());
}

// --- the dashboard's refreshes -----------------------------------------------------------

TEST_P(CorrectiveActionsPanelTest, TheDashboardsRefreshesReloadKeepingTheCurrentAction)
{
    addActions(3);
    // Another panel to come from.
    zav::DashboardPanel other;
    // Does nothing, but gives the board a second panel to switch to, so that coming back to panel
    // 8 is a real change.
    other.init = [](frmZAV&, QWidget&) {};
    zav::RegisterDashboardPanel(zav::ZavModule::ISOCompliance, other);
    open();
    grid->setCurrentRow(1);  // action 2
    // The latest date, so it goes in at the top and pushes action 2 from row 1 to row 2, "Item 3
    // of 4".
    addAction({.id = 4, .raised = QStringLiteral("2026-03-01"), .sir = 5});
    board->cmdRefreshZAV_Click();
    EXPECT_EQ(ids(), QStringLiteral("4,3,2,1"));
    EXPECT_EQ(currentID(), 2);
    EXPECT_EQ(count(), QStringLiteral("Item 3 of 4"));

    board->ShowPanel(0);
    conn().exec(QStringLiteral("DELETE FROM tblZAV_ActionsRegister WHERE ActionID = 4"));
    // Coming back through the board's label reloads as well: action 4 is gone and action 2, still
    // current, is at row 1 again.
    board->lblZAVControl_Click(8);
    EXPECT_TRUE(board->isPanelVisible(8));
    EXPECT_EQ(ids(), QStringLiteral("3,2,1"));
    EXPECT_EQ(currentID(), 2);
    EXPECT_EQ(count(), QStringLiteral("Item 2 of 3"));
    EXPECT_EQ(details(), QStringLiteral("Details of Action 2"));
}

// TEST_P bodies run only through an instantiation, so without this line none of the tests above
// would be run.
ZAV_INSTANTIATE_DB_TEST(CorrectiveActionsPanelTest);

}  // namespace
}  // namespace actionstest
