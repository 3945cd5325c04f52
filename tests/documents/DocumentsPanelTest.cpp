// Dashboard panel 12 driven through its named controls: set-up, the compact
// view's variants and versions, tags, sorts, the search box reloading the
// list, the filter button, the context menu and the check-in.
#include "DocumentsFixture.h"

#include "core/ConfigStores.h"
#include "core/RegisterPanel.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentsModule.h"
#include "documents/DocumentsPanel.h"
#include "documents/OfficeDocuments.h"
#include "documents/frmZAVPopupDocInfo.h"
#include "lists/ConfigState.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PopupMenuForm.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include "documents/DocumentFormat.h"
#include "documents/DocumentFilter.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace documentstest {

using namespace zav;

// Sets up a small register whose rows are known exactly. The tests call open() themselves, so each
// can first change data, globals, the hook or the logged-in user and see what the panel's set-up
// makes of it.
class DocumentsPanelTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or a fatal failure in the base class returns only from its own SetUp, so it has
        // to be asked for here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry, the shell's globals, the hooks and the filter belong to the whole process;
        // what an earlier test left in them would change the results here.
        ClearShellRegistry();
        ResetShellGlobals();
        documentsPanelHooks() = {};
        gDocumentFilter = DocumentFilter();
        gDocSortName = QStringLiteral("Title");  // the set-up puts "DEFAULT"
        // The dashboard stores its statuses under this name when it unloads and InitFilter_DocInfo
        // reads them back, so a value kept from an earlier run would filter the list.
        SaveConfigValue(QStringLiteral("HKLU"), QString(), QStringLiteral("DocInfoWSFilter"));
        ASSERT_TRUE(records.isValid());
        useRecordsRoot(records.path());
        // Ends in a slash because the tests append "Folder 1/" or "Templates" directly to it.
        gDocInfoRecordsPath = records.path() + QStringLiteral("/");
        clearRegister();
        addType(2, QStringLiteral("Procedure"));
        // 10 "Fire plan": variant 1 with A (approved) and a later B, variant
        // 2 with A; 12 "Audit plan"; 13 obsolete, not listed.
        addDocument(10, 2, QStringLiteral("PR-10"), QStringLiteral("Fire plan"));
        addVariant(10, 1, QStringLiteral("Ann"));
        addVariant(10, 2, QStringLiteral("Bob"));
        // Status 4 shows as APPROVED. By date the versions run 1/A, 1/B, 2/A, so the compact view
        // is expected to show 10/2/A, while 1/B is the newest within variant 1.
        addVersion({.document = 10, .variant = 1, .level = QStringLiteral("A"), .created = QStringLiteral("2026-01-01 09:00:00"), .status = 4});
        addVersion({.document = 10, .variant = 1, .level = QStringLiteral("B"), .created = QStringLiteral("2026-02-01 09:00:00")});
        addVersion({.document = 10, .variant = 2, .level = QStringLiteral("A"), .created = QStringLiteral("2026-03-01 09:00:00")});
        addDocument(12, 2, QStringLiteral("PR-12"), QStringLiteral("Audit plan"));
        addVariant(12, 1, QStringLiteral("Cy"));
        // Variant 1, level "A" and status 0 come from the defaults of Version. The file type and
        // folder are given because the check-in test needs this version to have a file.
        addVersion({.document = 12, .fileType = QStringLiteral(".txt"), .repository = gDocInfoRecordsPath});
        addDocument(13, 2, QStringLiteral("PR-13"), QStringLiteral("Old plan"));
        addVariant(13, 1);
        addVersion({.document = 13, .status = 7});
        // Comes after the registry and the hooks are cleared, or its entries would be lost again,
        // and before showDetails is emptied, so that a test's own hook is the one that gets
        // called.
        InstallDocumentsModule();
        // The details dialog is another test's; here the panel's calls of it.
        documentsPanelHooks().showDetails = {};
    }

    void TearDown() override
    {
        // The dashboard goes first, while the registry, the hooks and the filter it works with are
        // still there.
        board.reset();
        ClearShellRegistry();
        documentsPanelHooks() = {};
        gDocumentFilter = DocumentFilter();
        gDocSortName = QStringLiteral("DEFAULT");
        DocumentsTest::TearDown();
    }

    // Returns void because ASSERT_NE leaves the function without a value. The view and the grid
    // belong to the dashboard, so both pointers are good only until board is reset or open() is
    // called again.
    void open()
    {
        board = std::make_unique<frmZAV>();
        view = DocumentsPanelView::find(*board);
        ASSERT_NE(view, nullptr);
        grid = view->grid();
        board->ShowPanel(12);
    }

    // "<CatalogueID>/<variant>/<version>" of every row, "*" after tagged ones.
    QString rows() const
    {
        // With the fresh set-up this gives "12/1/A*,10/2/A": document 12 is tagged, 10 is not.
        // Column 0 is the Tag column. An empty grid gives an empty string, which the tests compare
        // with QString().
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cell(r, QStringLiteral("CatalogueID")) + QLatin1Char('/') + grid->cell(r, QStringLiteral("VariantLevel"))
                       + QLatin1Char('/') + grid->cell(r, QStringLiteral("VersionLevel"))
                       + (ui::GridModel::isCheckedText(grid->cell(r, 0)) ? QStringLiteral("*") : QString());
        return out.join(QLatin1Char(','));
    }
    QString current(const char* column = "CatalogueID") const
    {
        return grid->cell(grid->currentRow(), QLatin1String(column));
    }
    QString count() const { return view->countLabel()->text(); }
    // Emits the grid's own signal, so the panel's handler runs without the test having to find the
    // header on screen.
    void headClick(const char* column) const
    {
        emit grid->headClick(grid->columnIndex(QLatin1String(column)));
    }
    // Makes the row current as a click on the column does.
    void go(int row, const char* column = "Title") const
    {
        // The column matters: a move into a Tag cell leaves the tags alone, a move into another
        // column tags the new row only.
        grid->setCurrentIndex(grid->model()->index(row, grid->columnIndex(QLatin1String(column))));
    }

    // Each test has its own fixture object and so its own folder, which QTemporaryDir deletes with
    // it. Declared before board, it also outlives it.
    QTemporaryDir records;
    std::unique_ptr<frmZAV> board;
    DocumentsPanelView* view = nullptr;
    ui::DataGrid* grid = nullptr;
};

TEST_P(DocumentsPanelTest, SetUpListsEachDocumentWithItsNewestVersion)
{
    open();
    // SetUp left "Title" here, so "DEFAULT" can only have been written by the panel's set-up.
    EXPECT_EQ(gDocSortName, QStringLiteral("DEFAULT"));
    // "Audit plan" comes before "Fire plan". Document 10 appears once, with variant 2 from March,
    // not with version B from February.
    EXPECT_EQ(rows(), QStringLiteral("12/1/A*,10/2/A")) << "by title; the obsolete document is left out";
    EXPECT_EQ(current(), QStringLiteral("12"));
    EXPECT_EQ(count(), QStringLiteral("Document 1 of 2"));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("EventTitle")));
    EXPECT_TRUE(grid->isColumnHidden(QStringLiteral("VariantDefinition")));
    EXPECT_FALSE(grid->isColumnHidden(QStringLiteral("ZAVSystemName")));
    EXPECT_EQ(view->customSort()->text(), QStringLiteral("Custom Sort (Default)"));
    EXPECT_FALSE(view->customSort()->isEnabled());
    EXPECT_EQ(grid->sortArrowColumn(), -1) << "the default order has no arrow";
    EXPECT_EQ(view->expandedView()->text(), QStringLiteral("&Expanded View"));
    EXPECT_EQ(view->searchBox()->objectName(), QStringLiteral("txtFilterDocumentsList"));
    // The lists of variants and versions follow the current row; document 12 has a single variant.
    EXPECT_EQ(view->variants()->rowCount(), 1);

    // A click keeps the document count.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 8)).center());
    EXPECT_EQ(count(), QStringLiteral("Document 1 of 2"));

    // Moving to the other document tags it alone and lists its variants.
    go(1);
    // Document 12 loses its tag in the same move.
    EXPECT_EQ(rows(), QStringLiteral("12/1/A,10/2/A*"));
    EXPECT_EQ(count(), QStringLiteral("Document 2 of 2"));
    ASSERT_EQ(view->variants()->rowCount(), 2);
    // The highest level comes first.
    EXPECT_EQ(view->variants()->cellText(0, QStringLiteral("Level")), QStringLiteral("2"));
    EXPECT_EQ(view->versions()->rowCount(), 1);

    // The expanded view lists every version.
    view->expandedView()->click();
    // Document 10 now takes three rows, while obsolete 13 is still left out: the wider view lists
    // more versions, not more statuses.
    EXPECT_EQ(rows(), QStringLiteral("12/1/A,10/2/A*,10/1/B,10/1/A"));
    EXPECT_FALSE(grid->isColumnHidden(QStringLiteral("VariantDefinition")));
    EXPECT_EQ(current(), QStringLiteral("10"));
}

TEST_P(DocumentsPanelTest, PickingAVariantShowsItsNewestVersionAndAReloadKeepsThePlace)
{
    open();
    go(1);
    // Kept because a pick rewrites the cells of the same row; nothing is reloaded until the
    // refresh further down.
    const int row = grid->currentRow();
    // The user picks variant 1 in the cell's list.
    grid->gridModel()->setData(grid->model()->index(row, grid->columnIndex(QStringLiteral("VariantLevel"))),
                               QStringLiteral("1"));
    // Picking the variant also brings its newest version and its author, so 2/A by Bob becomes 1/B
    // by Ann.
    EXPECT_EQ(current("VariantLevel"), QStringLiteral("1"));
    EXPECT_EQ(current("VersionLevel"), QStringLiteral("B"));
    EXPECT_EQ(current("Author"), QStringLiteral("Ann"));
    grid->gridModel()->setData(grid->model()->index(row, grid->columnIndex(QStringLiteral("VersionLevel"))),
                               QStringLiteral("A"));
    EXPECT_EQ(current("WorkStatus"), QStringLiteral("APPROVED"));
    // Versions 1/A, 1/B and 2/A are all still stored.
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("COUNT(*)"),
                    QStringLiteral("fCatalogueID = 10")).toInt(), 3) << "picks change only the grid";

    view->cmdDIRefreshDocumentList_Click();
    // The reload keeps the picked 10/1/A although 10/2/A is the newest version, which is what a
    // first load would show.
    EXPECT_EQ(rows(), QStringLiteral("12/1/A,10/1/A*"));
    EXPECT_EQ(current("WorkStatus"), QStringLiteral("APPROVED"));
}

// "Open As PDF" ticked for a type by another user is handed out so after
// this user's refresh of the register, without a restart.
TEST_P(DocumentsPanelTest, ARefreshReadsTheTypesOpenAsPdfAsStoredNow)
{
    open();
    ASSERT_FALSE(IsPdfHandOut(gDocTypeIDList, QStringLiteral("2"))) << gDocTypeIDList.toStdString();
    // Written past the panel, as a change by somebody else would be. The type started with the
    // setting off, so the check before this line proves the change, and setting it back afterwards
    // proves the other direction.
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoTypes SET OpenAsPDF = 1 WHERE DocTypeID = 2"));
    view->cmdDIRefreshDocumentList_Click();
    EXPECT_TRUE(IsPdfHandOut(gDocTypeIDList, QStringLiteral("2"))) << gDocTypeIDList.toStdString();
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoTypes SET OpenAsPDF = 0 WHERE DocTypeID = 2"));
    view->cmdDIRefreshDocumentList_Click();
    EXPECT_FALSE(IsPdfHandOut(gDocTypeIDList, QStringLiteral("2"))) << gDocTypeIDList.toStdString();
}

TEST_P(DocumentsPanelTest, AStoredVersionPickedAfterALinkedOneFindsItsFile)
{
    // Document 15: its stored version A has a file, the newer B is a link.
    addDocument(15, 2, QStringLiteral("PR-15"), QStringLiteral("Linked plan"));
    addVariant(15, 1, QStringLiteral("Di"));
    addVersion({.document = 15, .created = QStringLiteral("2026-01-05 09:00:00"), .fileType = QStringLiteral(".txt"),
                .repository = gDocInfoRecordsPath});
    addVersion({.document = 15, .level = QStringLiteral("B"), .created = QStringLiteral("2026-04-01 09:00:00"),
                .fileType = QStringLiteral("URL"), .external = QStringLiteral("https://example.com/plan"),
                .repository = gDocInfoRecordsPath});
    // The path is built from the version's own data: "Z" and the number in nine digits, variant 1
    // as "0001", the version level, then the file type. Document 15, variant 1, version A gives
    // "Z000000015 0001 A.txt".
    const QString file = gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000015 0001 A.txt");
    QDir().mkpath(QFileInfo(file).path());
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write("plan");
    stored.close();
    // Opened only now, so that the first load already contains document 15.
    open();
    // Looked up by number, as "Linked plan" sorts between the other two titles and a fixed row
    // would depend on them.
    const int row = grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("CatalogueID")), QStringLiteral("15"));
    ASSERT_GE(row, 0);
    go(row);
    EXPECT_EQ(current("VersionLevel"), QStringLiteral("B"));
    EXPECT_EQ(current("FileRepository"), QString()) << "a linked row shows no folder";

    grid->gridModel()->setData(grid->model()->index(row, grid->columnIndex(QStringLiteral("VersionLevel"))),
                               QStringLiteral("A"));
    // The row was blanked for the link B, so the pick has to empty the link and bring the folder
    // back; without the folder the path below could not be built.
    EXPECT_EQ(current("ExternalPath"), QString());
    EXPECT_EQ(current("FileRepository"), gDocInfoRecordsPath);
    // Forgets earlier messages, so the empty list checked at the end speaks for this one call.
    prompt().clear();
    EXPECT_EQ(GetDocumentFilePath(*grid->gridModel(), row, false, true), file) << "Open, Print, Save As and the clipboard";
    EXPECT_EQ(boxes(), QStringList());
}

TEST_P(DocumentsPanelTest, HeaderClicksSortAndTagEveryRow)
{
    open();
    headClick("Title");
    EXPECT_EQ(gDocSortName, QStringLiteral("Title"));
    // The default order is already by title, so the first click changes no row; the check box, its
    // caption and the arrow show that the sort was taken.
    EXPECT_EQ(rows(), QStringLiteral("12/1/A*,10/2/A"));
    EXPECT_TRUE(view->customSort()->isChecked());
    EXPECT_TRUE(view->customSort()->isEnabled());
    EXPECT_EQ(view->customSort()->text(), QStringLiteral("Custom Sort (Title)"));
    EXPECT_EQ(grid->sortArrowColumn(), grid->columnIndex(QStringLiteral("Title"))) << "the sorted column's arrow";
    EXPECT_EQ(grid->sortArrowOrder(), Qt::AscendingOrder);
    // A second click on the same column turns the order round.
    headClick("Title");
    EXPECT_EQ(gDocSortName, QStringLiteral("Title Descending"));
    EXPECT_EQ(rows(), QStringLiteral("10/2/A,12/1/A*")) << "the current document stays current";
    EXPECT_EQ(view->customSort()->text(), QStringLiteral("Custom Sort (Title Descending)"));
    EXPECT_EQ(grid->sortArrowOrder(), Qt::DescendingOrder);
    headClick("VersionLevel");
    EXPECT_EQ(gDocSortName, QStringLiteral("Title Descending")) << "the version does not sort";
    view->customSort()->click();
    EXPECT_EQ(gDocSortName, QStringLiteral("DEFAULT"));
    EXPECT_EQ(view->customSort()->text(), QStringLiteral("Custom Sort (Default)"));
    EXPECT_FALSE(view->customSort()->isEnabled());
    EXPECT_EQ(grid->sortArrowColumn(), -1) << "the default order has no arrow";

    // The first click on this header tags every row; once all are tagged, the next click untags
    // them.
    headClick("Tag");
    EXPECT_EQ(rows(), QStringLiteral("12/1/A*,10/2/A*"));
    // Enters row 1 through its Tag cell, because a move into Title would have untagged row 0
    // before the click below.
    go(1, "Tag");
    headClick("Tag");
    EXPECT_EQ(rows(), QStringLiteral("12/1/A,10/2/A*")) << "untagging all leaves the current row tagged";
    go(0, "Tag");
    EXPECT_EQ(rows(), QStringLiteral("12/1/A,10/2/A*")) << "moving into a Tag cell keeps the tags";
    // Return in the Tag cell tags row 0 and leaves the tag of row 1 as it is.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(rows(), QStringLiteral("12/1/A*,10/2/A*"));
}

TEST_P(DocumentsPanelTest, TheSearchBoxReloadsOnEveryKeyAndTakesNoApostrophe)
{
    open();
    QLineEdit* box = view->searchBox();
    box->setFocus();
    // Opening has loaded the list already, so the loads are counted from here.
    const int before = view->loadCount();
    QTest::keyClicks(box, QStringLiteral("fire"));
    EXPECT_EQ(view->loadCount(), before + 4) << "one load per letter";
    EXPECT_EQ(rows(), QStringLiteral("10/2/A*"));
    QTest::keyClicks(box, QStringLiteral("'"));
    EXPECT_EQ(box->text(), QStringLiteral("fire"));
    // Built by hand with key code 0, so the box has only the text to go by when it refuses the
    // letter.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00e9"));
    QApplication::sendEvent(box, &accented);
    EXPECT_EQ(box->text(), QStringLiteral("fire"));
    box->clear();
    // Document 10 was the only match and stays current and tagged, though it is now the second
    // row.
    EXPECT_EQ(rows(), QStringLiteral("12/1/A,10/2/A*")) << "an empty box lists what the filter allows";
    EXPECT_TRUE(gDocumentFilter.KeywordTemplate.isEmpty());

    // Keys that arrive while a reload is under way make one more load, with
    // the newest text.
    const int queued = view->loadCount();
    // Posted events wait in the queue, which takes ownership of them, hence the new. The "a" sent
    // below is delivered at once and so comes first: the box ends up with "apla", not "plaa".
    for (const QChar c : QStringLiteral("pla"))
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
    QTest::keyClick(box, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->text(), QStringLiteral("apla"));
    EXPECT_EQ(rows(), QString());
    // One load for the "a" and at most one more for the finished text, where a load for each
    // letter would make four.
    EXPECT_LE(view->loadCount(), queued + 2);
    box->setText(QStringLiteral("plan"));
    EXPECT_EQ(rows(), QStringLiteral("12/1/A*,10/2/A")) << "nothing was current: the first row";
}

TEST_P(DocumentsPanelTest, TheFilterButtonsResetKeepsTheSort)
{
    open();
    headClick("Title");
    // The listed documents are all of type 2, so type 1 alone leaves the grid empty.
    gDocumentFilter.TypeIDs = QStringLiteral("1");
    view->FillKeepingCurrent();
    EXPECT_EQ(rows(), QString());
    EXPECT_EQ(count(), QStringLiteral("Document 0 of 0"));
    QTest::mouseClick(view->registerPanel().filterButton(), Qt::RightButton);
    // The reset allows every type again: 1 comes with a new database, 2 was added in SetUp.
    EXPECT_EQ(gDocumentFilter.TypeIDs, QStringLiteral("1;2"));
    EXPECT_EQ(gDocSortName, QStringLiteral("Title"));
    EXPECT_EQ(rows(), QStringLiteral("12/1/A*,10/2/A"));
}

TEST_P(DocumentsPanelTest, TheContextMenuFollowsTheRowAndTheUser)
{
    int detailsShown = 0;
    short mode = -1;
    // Stands in for the details dialog. It notes how often and in which mode it is called, and
    // checks that the panel passes its own grid model and current row.
    documentsPanelHooks().showDetails = [&](QWidget*, short shown, const ui::GridModel* documents, int row) {
        ++detailsShown;
        mode = shown;
        EXPECT_EQ(documents, grid->gridModel());
        EXPECT_EQ(row, grid->currentRow());
        return 0;
    };
    open();
    ui::ScopedScriptedPopupChooser chooser;
    using P = frmZAVPopupDocInfo;
    // Pop-ups are numbered in the order they were shown, so 0 is the first one of this test and a
    // submenu counts as one more.
    const auto item = [&](int popup, int index) { return chooser->popups().at(popup).items.at(index); };

    // Check-in is offered for a draft, not for an approved version.
    chooser->queueDismiss();
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    EXPECT_TRUE(item(0, P::kCheckIn).enabled);
    EXPECT_EQ(item(0, P::kCheckIn).caption, QStringLiteral("Check-In (Overwrite)"));
    EXPECT_FALSE(item(0, P::kSendTo).visible);
    go(1);
    // Only the grid cell changes; the tables still hold a draft. The menu goes by the row on
    // screen.
    grid->gridModel()->setCell(1, QStringLiteral("WorkStatus"), QStringLiteral("APPROVED"));
    chooser->queueDismiss();
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    EXPECT_FALSE(item(1, P::kCheckIn).enabled);
    EXPECT_TRUE(frmZAVPopupDocInfo::instance().item(P::kCheckIn)->isEnabled()) << "restored for the next pop-up";
    // Only the exact word "DISABLE" switches the items off; the lower-case spelling further down
    // switches them on again.
    EnableDocumentPopupItems(QStringLiteral("DISABLE"));
    EXPECT_FALSE(frmZAVPopupDocInfo::instance().item(P::kSaveAs)->isEnabled());
    EXPECT_TRUE(frmZAVPopupDocInfo::instance().item(P::kEdit)->isEnabled()) << "not one of the thirteen";
    EnableDocumentPopupItems(QStringLiteral("disable"));
    EXPECT_TRUE(frmZAVPopupDocInfo::instance().item(P::kSaveAs)->isEnabled()) << "any other text enables";

    // Copy > Document Certificate; New > Version on an obsolete row.
    chooser->queueChoice(P::kCopy).queueChoice(4);
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("PR-10 Fire plan"));
    // An obsolete row refuses a new version with a message and no dialog, but still allows a new
    // variant, which starts as a DRAFT of the same document.
    grid->gridModel()->setCell(1, QStringLiteral("WorkStatus"), QStringLiteral("OBSOLETE"));
    chooser->queueChoice(P::kNew).queueChoice(7);
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("DVX - New Version|You can't create a new Version once the Work "
                                                  "Status is OBSOLETE.")});
    EXPECT_EQ(detailsShown, 0);
    chooser->queueChoice(P::kNew).queueChoice(6);
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    EXPECT_EQ(detailsShown, 1);
    EXPECT_EQ(mode, kNewVariant);
    EXPECT_EQ(gCurrentDocument.CatalogueID, 10);
    EXPECT_EQ(gCurrentDocument.WorkStatus, QStringLiteral("DRAFT"));

    // New > Document without templates asks once; No leaves the marker.
    prompt().clear();
    // The answers are used up in this order: No to the question, then OK to the message after it.
    prompt().queueAnswer(ui::Answer::No).queueAnswer(ui::Answer::OK);
    chooser->queueChoice(P::kNew).queueChoice(0);
    QDir().mkpath(gDocInfoRecordsPath + QStringLiteral("Templates"));
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    EXPECT_EQ(boxes().size(), 2);
    EXPECT_TRUE(QFile::exists(gDocInfoRecordsPath + QStringLiteral("Templates/Template_0.txt")));
    EXPECT_EQ(mode, kNewDocument);
    // The marker file from the first round is there now, so the dialog opens without a question
    // and the box count stays at 2.
    chooser->queueChoice(P::kNew).queueChoice(0);
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    EXPECT_EQ(boxes().size(), 2) << "asked no more";
    // One call for the variant and two for the documents.
    EXPECT_EQ(detailsShown, 3);
    // Fails if a queued choice was left over or a menu came up without one, either of which would
    // mean that the choices above went to the wrong menus.
    EXPECT_TRUE(chooser->planUsedExactly()) << chooser->planErrors().join(QLatin1Char('\n')).toStdString();
}

TEST_P(DocumentsPanelTest, AnEmptyGridOffersOnlyANewDocumentAndALevelZeroUserNoEditing)
{
    documentsPanelHooks().showDetails = [](QWidget*, short, const ui::GridModel*, int) { return 0; };
    gDocumentFilter.TypeIDs = QStringLiteral("1");
    open();
    // Set again because open() runs the panel's set-up; the load below must see type 1 alone,
    // whatever the set-up put into the filter.
    gDocumentFilter.TypeIDs = QStringLiteral("1");
    view->FillDocumentList();
    ASSERT_EQ(grid->rowCount(), 0);
    ui::ScopedScriptedPopupChooser chooser;
    using P = frmZAVPopupDocInfo;
    // The dismissal is for the submenu, so that its items are recorded too without starting
    // anything.
    chooser->queueChoice(P::kNew).queueDismiss();
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    ASSERT_EQ(chooser->popups().size(), 2);
    // Collects from the main menu and the submenu together what a user could really choose; "-" is
    // a separator.
    QStringList usable;
    for (const auto& popup : chooser->popups())
        for (const auto& i : popup.items)
            if (i.visible && i.enabled && i.caption != QLatin1String("-"))
                usable << i.caption;
    EXPECT_EQ(usable, (QStringList{"New", "Document"}));

    logIn(4, QStringLiteral("Una User"), kLevelUser);
    view->cmdDIRefreshDocumentList_Click();
    chooser->queueDismiss();
    view->ssgrdDVXDocumentList_MouseUp(QPoint(10, 10));
    const auto& top = chooser->popups().last().items;
    for (int hidden : {P::kOpenWith, P::kNew, P::kEdit, P::kCheckIn})
        EXPECT_FALSE(top.at(hidden).visible) << hidden;
}

TEST_P(DocumentsPanelTest, CheckInReplacesTheVersionsFileAndStoresItsSize)
{
    open();
    // Document 12's version "A" lies in Folder 1 as a text file.
    const QString folder = gDocInfoRecordsPath + QStringLiteral("Folder 1/");
    QDir().mkpath(folder);
    const QString old = folder + QStringLiteral("Z000000012 0001 A.txt");
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("old");
    oldFile.close();
    const QString chosen = records.path() + QStringLiteral("/edited.pdf");
    QFile chosenFile(chosen);
    ASSERT_TRUE(chosenFile.open(QIODevice::WriteOnly));
    // 12345 bytes, a number that tells division by 1000 (12.345) from division by 1024 (about
    // 12.056) when the stored size is checked.
    chosenFile.write(QByteArray(12345, 'x'));
    chosenFile.close();
    ASSERT_EQ(current(), QStringLiteral("12"));

    // No at the question changes nothing.
    prompt().queueText(chosen).queueAnswer(ui::Answer::No);
    view->CheckInDocumentVersion();
    EXPECT_TRUE(QFile::exists(old));

    prompt().clear();
    prompt().queueText(chosen).queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    view->CheckInDocumentVersion();
    EXPECT_EQ(boxes(), (QStringList{"SELECT File|", "ZAV - Check-In Document|You are about to overwrite the selected Version. This "
                                    "cannot be undone.\r\n\r\nDo you wish to proceed?",
                                    "ZAV - Check-In Document|Check-In was successful."}));
    // The new file has another extension, so it does not simply overwrite the old one; the old one
    // has to be removed separately.
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Z000000012 0001 A.pdf")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("_Z000000012 0001 A.txt"))) << "the set-aside copy is gone";
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("FileType"),
                    QStringLiteral("fCatalogueID = 12")).toString(),
              QStringLiteral(".pdf"));
    EXPECT_DOUBLE_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("SizeOnDisk"),
                           QStringLiteral("fCatalogueID = 12")).toDouble(),
                     12.345);
    EXPECT_EQ(current("FileType"), QStringLiteral(".pdf")) << "the list was reloaded";

    // The version's own file cannot be checked in over itself; it stays.
    prompt().clear();
    // Since the check-in above this is the version's current file, now a .pdf.
    const QString own = folder + QStringLiteral("Z000000012 0001 A.pdf");
    prompt().queueText(own).queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    view->CheckInDocumentVersion();
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Check-In Document|Check-In failed!\r\n\r\n"
                                             "The file cannot be copied onto itself."));
    // The full size shows that the refused copy neither emptied nor removed the file.
    EXPECT_EQ(QFileInfo(own).size(), 12345);
}

TEST_P(DocumentsPanelTest, TheDashboardKeepsTheStatusesWithoutObsoleteAndTheVaultSwitchEmptiesTheTypes)
{
    open();
    // Each digit is one status. Unloading drops the 7 for obsolete, so "4567" is stored as "456".
    gDocumentFilter.WorkStatusSet = QStringLiteral("4567");
    board->Form_Unload();
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("DocInfoWSFilter")), QStringLiteral("456"));
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("DocInfoNRVSource")), QStringLiteral("1;2"));
    // The filter still holds "4567" at this point, so "456" afterwards proves that it was read
    // from the store.
    InitFilter_DocInfo();
    EXPECT_EQ(gDocumentFilter.WorkStatusSet, QStringLiteral("456"));
    ResetDocumentSourceList();
    EXPECT_TRUE(gDocumentFilter.TypeIDs.isEmpty());
}

TEST_P(DocumentsPanelTest, TheDocumentsMenuOpensTheDetailsForTheCurrentRowAndReloads)
{
    QList<short> modes;
    // Plays the dialog: for a new variant it stores variant 3 and puts its level into
    // gCurrentDocument, as a save would. The panel then reloads and has to show that variant, so
    // 10/2/A becomes 10/3/A.
    documentsPanelHooks().showDetails = [&](QWidget*, short mode, const ui::GridModel*, int) {
        modes << mode;
        // The dialog's save of a new variant of document 10.
        if (mode == kNewVariant) {
            addVariant(10, 3, QStringLiteral("Dee"));
            addVersion({.document = 10, .variant = 3, .created = QStringLiteral("2026-04-01 09:00:00")});
            gCurrentDocument.VariantLevel = 3;
        }
        return gCurrentDocument.CatalogueID;
    };
    open();
    go(1);
    // These are the entries that InstallDocumentsModule registered in SetUp; the test calls them
    // directly, without the menu itself.
    const ModuleCommands* commands = FindModuleCommands(ZavModule::DocumentedInformation);
    ASSERT_NE(commands, nullptr);
    ASSERT_TRUE(commands->menuEntries.contains(1) && commands->menuEntries.contains(2));
    ASSERT_TRUE(commands->configure);
    commands->menuEntries.value(1)();
    EXPECT_EQ(rows(), QStringLiteral("12/1/A,10/3/A*")) << "the new variant is shown";
    go(0);
    grid->gridModel()->setCell(0, QStringLiteral("WorkStatus"), QStringLiteral("OBSOLETE"));
    // Refused for the obsolete row before the dialog is reached, so no mode is noted and the list
    // at the end holds three, not four.
    commands->menuEntries.value(2)();
    EXPECT_EQ(boxes().size(), 1) << "no version of an obsolete one";
    commands->editItem();
    commands->newItem();
    EXPECT_EQ(modes, (QList<short>{kNewVariant, kEditProfile, kNewDocument}));
    EXPECT_EQ(boxes().size(), 1) << "the menu's New Document asks nothing of templates";
}

// The set-up sets the formats of new Office documents for the users who make
// them: officers and administrators of the own register.
TEST_P(DocumentsPanelTest, TheSetUpSetsTheOfficeFormatsForOfficersAndAdministrators)
{
    const struct
    {
        int level;
        const char* word;
    } cases[] = {{kLevelUser, ""}, {kLevelOfficer, ".docx"}, {kLevelAdministrator, ".docx"}};
    for (const auto& c : cases) {
        // Comes before open(), because the formats are set while the panel is set up and depend on
        // the user's level at that moment.
        logIn(5, QStringLiteral("Pat Person"), c.level);
        // Emptied on every pass, or the value set for one user would still be there for the next.
        gWordExtension.clear();
        gExcelExtension.clear();
        open();
        EXPECT_EQ(gWordExtension, QLatin1String(c.word)) << c.level;
        EXPECT_EQ(gExcelExtension.isEmpty(), c.level == kLevelUser) << c.level;
        // Drops this user's dashboard before the next login; open() then fetches the view and the
        // grid anew.
        board.reset();
    }
}

// Without this line the TEST_P bodies above have no parameter to run with; it supplies the
// database engines.
ZAV_INSTANTIATE_DB_TEST(DocumentsPanelTest);

}  // namespace documentstest
