/*
 * Drives the job search dialog with key and mouse events over five vault jobs and a fixed clock,
 * and reads the outcome from its grid, the database and the recorded boxes. Caller and dialog talk
 * through the global gJobSearch: open() writes the caller's job and the date range there before
 * the dialog is built, and the tests read the chosen job from it afterwards. The sort order lives
 * in a second global, gJobsSortOrder, and so outlasts a dialog. SetUp resets both, because
 * otherwise one test's filters would shape the next one's list. The last test goes through the
 * button of a details dialog instead of open().
 */
#include "VaultFixture.h"

#include "core/ConfigStores.h"
#include "lists/DetailsListSources.h"
#include "lists/DetailsParts.h"
#include "lists/ReferenceLists.h"
#include "platform/db/Slots.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DatePicker.h"
#include "vault/VaultJobs.h"
#include "vault/frmDVXSearchJobs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class JobSearchDialogTest : public vaulttest::VaultTest
{
protected:
    void SetUp() override
    {
        VaultTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Noon is chosen against job 13, which starts at 23:00 the same day: it is later than now
        // but still within today. That tells a bound at the present moment from one that takes in
        // the whole day.
        zav::sys::setClock(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
        zav::gJobSearch = zav::JobSearchRecord();
        zav::gJobsSortOrder.clear();
        // The jobs differ in what a filter can trip over: 12 has a quote and a percent sign, 13 an
        // underscore, a bracket and a backslash. Those characters have a meaning in SQL text or
        // LIKE patterns and must be found as plain text.
        addVaultJob(11, QStringLiteral("J-100"), QStringLiteral("Bridge"), QStringLiteral("City"),
                    QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        addVaultJob(12, QStringLiteral("J-200"), QStringLiteral("Bob's 50% road"), QStringLiteral("Shire"),
                    QDateTime(QDate(2023, 1, 9), QTime(0, 0)));
        addVaultJob(13, QStringLiteral("K_1"), QStringLiteral("[Tunnel]"), QStringLiteral("C:\\Rail"),
                    QDateTime(QDate(2025, 6, 1), QTime(23, 0)));
        // The trailing 1 marks the job as closed; its start date lies well inside the range, so
        // only that mark keeps it out.
        addVaultJob(14, QStringLiteral("J-300"), QStringLiteral("Closed works"), QStringLiteral("City"),
                    QDateTime(QDate(2024, 1, 1), QTime(9, 0)), 1);
        // No start date at all, so no date range can take it in.
        addVaultJob(15, QStringLiteral("J-400"), QStringLiteral("Never started"), QStringLiteral("City"), QString());
    }
    void TearDown() override
    {
        // The dialog goes first, while the database it lists from is still there.
        dialog_.reset();
        VaultTest::TearDown();
    }

    // Opens the dialog as a details dialog does, without running it modally.
    zav::frmDVXSearchJobs& open(int jobID = 0, const QString& jobNo = QString())
    {
        // Only these four fields are set. Filter texts left by an earlier dialog stay in
        // gJobSearch and show up in the next one, which the sorting test relies on.
        zav::gJobSearch.SelectedJobID = jobID;
        zav::gJobSearch.SelectedJobNumber = jobNo;
        zav::gJobSearch.StartedFrom = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        zav::gJobSearch.StartedTo = zav::sys::now();
        // The new dialog is built before the assignment destroys the old one. Tests that reopen
        // call dialog_.reset() first, so that the old one is gone by then.
        dialog_ = std::make_unique<zav::frmDVXSearchJobs>();
        dialog_->show();
        return *dialog_;
    }
    template <typename T>
    T* get(const char* name)
    {
        T* w = dialog_->findChild<T*>(QString::fromLatin1(name));
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The name in
        // the message tells which widget was not found.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    zav::ui::DataGrid* grid() { return get<zav::ui::DataGrid>("ssgrdJobsList"); }
    QStringList numbers()
    {
        QStringList out;
        for (int r = 0; r < grid()->rowCount(); ++r)
            out << grid()->cell(r, QStringLiteral("JobNumber"));
        return out;
    }
    // For checks on which jobs are listed, whatever order the grid has them in.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    QString currentNumber() { return grid()->cell(grid()->currentRow(), QStringLiteral("JobNumber")); }
    void type(const char* box, const QString& text)
    {
        auto* edit = get<QLineEdit>(box);
        // The old text is removed by Delete and the new one comes key by key, so the dialog reacts
        // to each change as it would to a user. An empty text only clears the box.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<zav::frmDVXSearchJobs> dialog_;
};

TEST_P(JobSearchDialogTest, ListsOpenStartedJobsAndPositionsOnTheCallersJob)
{
    auto& d = open(12, QStringLiteral("J-200"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Tolvex - Search Jobs"));
    // Closed jobs, jobs never started and one started after now are left out.
    EXPECT_EQ(numbers(), (QStringList{"J-100", "J-200"}));
    EXPECT_EQ(currentNumber(), QStringLiteral("J-200"));
    // Rows count from 0, so J-200, second in the list, is row 1.
    EXPECT_EQ(grid()->selectedRows(), QList<int>{1});
    EXPECT_EQ(zav::gJobSearch.SelectedJobID, 12);
    EXPECT_FALSE(get<QCheckBox>("chkClosedJobs")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chkClosedJobs")->isHidden());

    dialog_.reset();
    open(99);  // not listed: the first row
    EXPECT_EQ(currentNumber(), QStringLiteral("J-100"));
}

TEST_P(JobSearchDialogTest, TypedFiltersMatchLiterallyAndTheDayBoundsHold)
{
    open();
    // From the first change on the To day counts whole: K_1, started at
    // 23:00 today, comes in.
    const std::tuple<const char*, QString, QStringList> cases[] = {
        {"txtJobName", QStringLiteral("b's 50%"), {"J-200"}},
        {"txtJobName", QStringLiteral("%"), {"J-200"}},
        {"txtJobName", QStringLiteral("[t"), {"K_1"}},
        {"txtClientName", QStringLiteral("c:\\"), {"K_1"}},
        {"txtJobNo", QStringLiteral("_"), {"K_1"}},
        {"txtJobNo", QStringLiteral("j-"), {"J-100", "J-200"}},
    };
    // All three boxes are emptied before each case, so one filter acts alone. "%" must find only
    // J-200 and "_" only K_1; taken as LIKE wildcards they would match every job. "[t" finding
    // "[Tunnel]" also shows that case is ignored. The last case leaves "j-" in the job number box,
    // which the check after the loop reads from gJobSearch.
    for (const auto& [box, text, expected] : cases) {
        for (const char* name : {"txtJobNo", "txtJobName", "txtClientName"})
            type(name, QString());
        type(box, text);
        EXPECT_EQ(sorted(numbers()), expected) << box << " " << text.toStdString();
    }
    EXPECT_EQ(zav::gJobSearch.JobNoLike, QStringLiteral("j-"));

    // After a change the To day counts whole (K_1 starts at 23:00 today),
    // and a job started at midnight of the From day stays.
    type("txtJobNo", QString());
    get<zav::ui::DatePicker>("dtpStartedFrom")->setDate(QDate(2023, 1, 9));
    EXPECT_EQ(sorted(numbers()), (QStringList{"J-100", "J-200", "K_1"}));
    // One day later the bound passes J-200, which started at midnight on 9 January 2023.
    get<zav::ui::DatePicker>("dtpStartedFrom")->setDate(QDate(2023, 1, 10));
    EXPECT_EQ(sorted(numbers()), (QStringList{"J-100", "K_1"}));
    // Brings in the closed J-300, started on 1 January 2024. J-200 stays out, as the From date
    // still excludes it.
    get<QCheckBox>("chkClosedJobs")->setChecked(true);
    EXPECT_EQ(sorted(numbers()), (QStringList{"J-100", "J-300", "K_1"}));

    // Clear puts back the range the dialog was opened with and unticks closed jobs: J-200 returns
    // and J-300 goes.
    QTest::mouseClick(get<QPushButton>("cmdClear"), Qt::LeftButton);
    EXPECT_EQ(get<zav::ui::DatePicker>("dtpStartedFrom")->date(), QDate(2000, 1, 1));
    EXPECT_EQ(get<zav::ui::DatePicker>("dtpStartedTo")->date(), QDate(2025, 6, 1));
    EXPECT_EQ(sorted(numbers()), (QStringList{"J-100", "J-200", "K_1"}));
    EXPECT_FALSE(zav::gJobSearch.IncludeClosed);
}

TEST_P(JobSearchDialogTest, HeaderClicksSortAndTheOrderLastsTheRun)
{
    open();
    QHeaderView* header = grid()->horizontalHeader();
    const int number = grid()->columnIndex(QStringLiteral("JobNumber"));
    const int name = grid()->columnIndex(QStringLiteral("JobName"));
    const QStringList up = {"J-100", "J-200"};
    const QStringList down = {"J-200", "J-100"};
    // The header's signal is emitted directly, so no click position has to be worked out. Clicks
    // on one column alternate: ascending, then DESC, then ascending again.
    emit header->sectionClicked(number);
    EXPECT_EQ(numbers(), up);
    emit header->sectionClicked(number);
    EXPECT_EQ(numbers(), down);
    EXPECT_EQ(zav::gJobsSortOrder, QStringLiteral("JobNumber DESC"));
    emit header->sectionClicked(number);
    EXPECT_EQ(numbers(), up);
    // A different column starts ascending, whatever came before.
    emit header->sectionClicked(name);
    EXPECT_EQ(zav::gJobsSortOrder, QStringLiteral("JobName"));
    EXPECT_EQ(numbers(), (QStringList{"J-200", "J-100"})) << "Bob's before Bridge";
    emit header->sectionClicked(name);

    // Both "Bridge" and "Bob's 50% road" contain a b, so the filter keeps two rows and their order
    // can still be seen after reopening. "[Tunnel]" has none.
    type("txtJobName", QStringLiteral("b"));
    dialog_.reset();
    open();
    EXPECT_EQ(get<QLineEdit>("txtJobName")->text(), QStringLiteral("b"));
    // Descending by name puts Bridge (J-100) before Bob's (J-200), the reverse of the ascending
    // order checked above.
    EXPECT_EQ(numbers(), (QStringList{"J-100", "J-200"})) << "JobName DESC kept";
    // The rule on its own: a column with no order before it starts ascending, and a column sorted
    // DESC drops back to ascending.
    EXPECT_EQ(zav::NextJobsSortOrder(QString(), QStringLiteral("JobID")), QStringLiteral("JobID"));
    EXPECT_EQ(zav::NextJobsSortOrder(QStringLiteral("JobNumber DESC"), QStringLiteral("JobNumber")),
              QStringLiteral("JobNumber"));
}

TEST_P(JobSearchDialogTest, SelectCopiesTheJobOnceAndHandsItsNumberBack)
{
    // Job 11 is already known under another name, while 12 is not. The first must be left
    // untouched when selected, the second must be copied in.
    addJob(11, QStringLiteral("OLD"), QStringLiteral("Kept as it was"));
    auto& d = open(0, QStringLiteral("X"));
    // Row 1 is J-200, job 12, which has no row in tblZAV_Jobs yet.
    grid()->setCurrentRow(1);
    QTest::mouseClick(get<QPushButton>("cmdAddToZAV"), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible()) << "Add to ZAV stays open";
    EXPECT_EQ(value(QStringLiteral("SELECT ProjectName FROM tblZAV_Jobs WHERE ProjectID = 12")).toString(),
              QStringLiteral("Bob's 50% road"));
    // Row 0 is J-100, job 11. Selecting it closes the dialog and hands back number and id, but the
    // stored name does not change to "Bridge".
    grid()->setCurrentRow(0);
    QTest::mouseClick(get<QPushButton>("cmdSelectJob"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(zav::gJobSearch.SelectedJobNumber, QStringLiteral("J-100"));
    EXPECT_EQ(zav::gJobSearch.SelectedJobID, 11);
    EXPECT_EQ(value(QStringLiteral("SELECT ProjectName FROM tblZAV_Jobs WHERE ProjectID = 11")).toString(),
              QStringLiteral("Kept as it was"));

    // Close gives back the job the caller had.
    dialog_.reset();
    open(12, QStringLiteral("J-200"));
    // Moves away from the caller's job on purpose: Close has to return 12 even though the grid now
    // stands on 11.
    grid()->setCurrentRow(0);
    QTest::mouseClick(get<QPushButton>("cmdClose"), Qt::LeftButton);
    EXPECT_EQ(zav::gJobSearch.SelectedJobID, 12);
    EXPECT_EQ(zav::gJobSearch.SelectedJobNumber, QStringLiteral("J-200"));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(JobSearchDialogTest, NoVaultListsNothingSaysSoOnceAndSelectKeepsTheCallersJob)
{
    // Closed before the dialog opens, so its very first listing already fails.
    zav::db::slot(zav::db::kVaultSlot).close();
    open(6, QStringLiteral("J-100"));
    EXPECT_EQ(grid()->rowCount(), 0);
    // With no row to stand on the id becomes 0, but the caller's number is kept, and Select on the
    // empty grid does not change it either.
    EXPECT_EQ(zav::gJobSearch.SelectedJobID, 0);
    // Every keystroke lists again; the box comes once.
    type("txtJobNo", QStringLiteral("J-"));
    QTest::mouseClick(get<QPushButton>("cmdSelectJob"), Qt::LeftButton);
    EXPECT_EQ(zav::gJobSearch.SelectedJobNumber, QStringLiteral("J-100"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Tolvex - Search Jobs|The vault's job list cannot be read: there "
                                                  "is no connection to it. Please ask your administrator to check "
                                                  "the vault named in the settings.")});
}

TEST_P(JobSearchDialogTest, AVaultWithoutItsJobListIsSaidInWords)
{
    // Here the connection works and only the table is gone, so the user must be told something
    // other than that there is no connection.
    conn().exec(QStringLiteral("DROP TABLE tblHOJ_JobsList"));
    open(6, QStringLiteral("J-100"));
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Tolvex - Search Jobs|The vault's job list cannot be read: its "
                                                  "database does not hold the tables of a vault. Please ask your "
                                                  "administrator to check the vault named in the settings.")});
}

TEST_P(JobSearchDialogTest, ATextThatCannotBeLookedForIsSaidAndListsNothing)
{
    open();
    prompt().clear();
    struct Case
    {
        const char* what;
        QString text;
        const char* told;
    };
    const Case cases[] = {
        {"a NUL", QStringLiteral("J") + QChar::Null + QStringLiteral("-100"),
         "A text to look for cannot hold a NUL character."},
        {"a hundred thousand characters", QString(100000, QLatin1Char('%')),
         "A text to look for may have at most 255 characters; the one given has 100000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy takes the bad text, so gJobSearch and the open dialog keep their own filters.
        zav::JobSearchRecord search = zav::gJobSearch;
        search.JobNameLike = c.text;
        QString failure;
        // Called directly, the function returns 0, empties the grid and gives the reason through
        // failure. It shows no box itself: the count of one further down would otherwise not hold.
        EXPECT_EQ(zav::GetNRVJobsList(*grid(), search, QString(), &failure), 0);
        EXPECT_EQ(grid()->rowCount(), 0);
        EXPECT_TRUE(failure.startsWith(QLatin1String(c.told))) << failure.toStdString();
    }
    // Typed into the dialog: said once, in words, in its box.
    auto* name = get<QLineEdit>("txtJobName");
    // Two changes in a row, both holding a NUL, must lead to a single box.
    name->setText(QStringLiteral("J") + QChar::Null);
    name->setText(QStringLiteral("J") + QChar::Null + QStringLiteral("x"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(
        QStringLiteral("Tolvex - Search Jobs|A text to look for cannot hold a NUL character.")))
        << boxes().first().toStdString();
    // An empty filter is valid again and the list comes back. K_1 is in it because the To day
    // counts whole after a change.
    name->clear();
    EXPECT_EQ(sorted(numbers()), (QStringList{"J-100", "J-200", "K_1"}));
}

TEST_P(JobSearchDialogTest, TheFilterPanelLayoutIsKeptPerUser)
{
    // Only the exact text "LEFT" puts the panel at the side, where the button shows "<". Lower
    // case "left" and an empty value fall back to the top, with "X".
    const std::pair<const char*, bool> stored[] = {{"LEFT", true}, {"TOP", false}, {"left", false}, {"", false}};
    for (const auto& [value, side] : stored) {
        zav::SaveConfigValue(QStringLiteral("HKLU"), QString::fromLatin1(value), QStringLiteral("JobFilter"));
        dialog_.reset();
        open();
        EXPECT_EQ(get<QPushButton>("cmdFindPanel")->text(), side ? QStringLiteral("<") : QStringLiteral("X")) << value;
    }
    auto* panel = get<QGroupBox>("fraFindJobs");
    // The loop ended with the empty value, so the panel is at the top and this is the height with
    // it above the list. At the side it takes no height, so the dialog must become lower.
    const int topHeight = dialog_->height();
    QTest::mouseClick(get<QPushButton>("cmdFindPanel"), Qt::LeftButton);
    EXPECT_EQ(zav::GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("JobFilter")), QStringLiteral("LEFT"));
    EXPECT_LT(dialog_->height(), topHeight);
    EXPECT_TRUE(panel->isVisible());
    // At the side the panel gives way: a press in the grid hides it and the button turns to ">".
    // Moving the mouse over the button brings it back without a click.
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(get<QPushButton>("cmdFindPanel")->text(), QStringLiteral(">"));
    QTest::mouseMove(get<QPushButton>("cmdFindPanel"));
    QApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    // The second click moves the panel back to the top, stores that, and must restore the exact
    // height measured before.
    QTest::mouseClick(get<QPushButton>("cmdFindPanel"), Qt::LeftButton);
    EXPECT_EQ(zav::GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("JobFilter")), QStringLiteral("TOP"));
    EXPECT_EQ(dialog_->height(), topHeight);
}

TEST_P(JobSearchDialogTest, TheDetailsDialogsPictureRunsTheSearchAndChoosesTheJob)
{
    // Fills the global entry that the finder's lambda reads; the test empties it again at its end
    // so that later tests do not find it set.
    zav::InstallVaultJobSearch();
    addJob(6, QStringLiteral("J-050"), QStringLiteral("Old job"));
    zav::ui::DataCombo* jobs = zav::makeJobList();
    QWidget owner;
    auto* layout = new QHBoxLayout(&owner);
    layout->addWidget(jobs);
    zav::DetailsDialogCycle* cycle = nullptr;
    auto* finder = new zav::JobFinder(jobs, [] { return zav::detailsListSources().frmDVXSearchJobs; }, cycle, &owner);
    layout->addWidget(finder->picture());
    zav::GetProjects(*jobs, 6, QString(), true, true);
    owner.show();

    int opened = 0;
    // Must be called before click(), which returns only once the modal dialog has closed. The zero
    // timer fires inside that dialog's own event loop, where it is the active modal widget. button
    // and row are captured by value, as this call is over by then; opened can be a reference
    // because it lives as long as the test.
    const auto answer = [&opened](const char* button, int row) {
        QTimer::singleShot(0, [&opened, button, row] {
            auto* search = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(search, nullptr);
            ++opened;
            auto* list = search->findChild<zav::ui::DataGrid*>(QStringLiteral("ssgrdJobsList"));
            EXPECT_EQ(list->cell(list->currentRow(), QStringLiteral("JobID")), QStringLiteral("11"))
                << "the caller's job is not listed: the first row";
            list->setCurrentRow(row);
            QTest::mouseClick(search->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        });
    };
    // Row 1 is J-200, so the combo must end on job 12, which it did not hold before the search.
    answer("cmdSelectJob", 1);
    finder->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(jobs->currentId(), 12) << "copied and chosen";
    EXPECT_EQ(zav::gJobSearch.StartedFrom, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));

    answer("cmdClose", 0);
    // Puts the combo back on job 6, since the first search left it on 12. The answer moves the
    // grid to row 0 and closes, so a combo on 11 would mean that Close had chosen a job.
    zav::GetProjects(*jobs, 6, QString(), true, true);
    finder->click();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(jobs->currentId(), 6) << "closed: the job chosen before";
    zav::detailsListSources().frmDVXSearchJobs = {};
}

ZAV_INSTANTIATE_DB_TEST(JobSearchDialogTest);

}  // namespace
