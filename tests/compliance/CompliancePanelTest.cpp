// Dashboard panel 0 driven through its named controls on both engines: the
// certificate per location and system, the matrix edited in place, its
// drop-downs, context menu and the link dialog, and the pictures beside the
// panels.
#include "ComplianceFixture.h"

#include "compliance/CertificatePictures.h"
#include "compliance/ComplianceModule.h"
#include "compliance/CompliancePanel.h"
#include "compliance/frmZAVConfigISO.h"
#include "compliance/frmZAVPopupCompliance.h"
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "documents/DocumentsModule.h"
#include "lists/DocumentAccess.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PopupMenuForm.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "support/ComboDriver.h"
#include "support/GridTyping.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace zav;

// Prepares modules, folders and two requirements, but leaves building the window to open(), so
// that a test can first set the user, the remembered settings or the extra width. Tests then act
// through the panel's widgets and compare what the grid shows with what the tables hold.
class CompliancePanelTest : public compliancetest::ComplianceTest
{
protected:
    void SetUp() override
    {
        ComplianceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Registry and globals outlive a single test, so both are reset before the modules
        // register themselves again.
        ClearShellRegistry();
        ResetShellGlobals();
        InstallDocumentsModule();
        InstallComplianceModule();
        clearRegister();
        addPlaces();
        const QString root = zavtest::currentHome().path();
        // Both paths lie under the temporary home, so pictures written by a test stay out of real
        // folders.
        gGraphicsRecordsPath = root + QStringLiteral("/records/ZAV Graphics/");
        gImprovementRecordsPath = root + QStringLiteral("/records/Improvement Records/");
        QDir().mkpath(gGraphicsRecordsPath);
        addApprovedDocument(10, QStringLiteral("QA-020"), QStringLiteral("Purchasing"));
        // Two variants, so that the tests can see which one the matrix picks and what the variant
        // drop-down lists.
        addApprovedDocument(11, QStringLiteral("QA-010"), QStringLiteral("Records"), 2);
        // Requirement 1 comes second by title: in the grid Awareness (id 2) is row 0 and this one
        // is row 1.
        addRequirement(1, QStringLiteral("Control of records"), QStringLiteral("Records procedure"),
                       {QStringLiteral("7.5"), QStringLiteral("7.5.3"), QStringLiteral("7.5")});
        // Awareness stays without links and without an implementation text; several tests need a
        // row that starts out empty.
        addRequirement(2, QStringLiteral("Awareness"), QString(), {QStringLiteral("7.3"), QString(""), QString("")});
        link(1, 10);
        link(1, 11);
    }

    // The window goes first, while the registry and the database it was built on still stand.
    void TearDown() override
    {
        board.reset();
        ClearShellRegistry();
        ClearDocumentAccess();
        ComplianceTest::TearDown();
    }

    // The size is set before the window is shown and the events are run afterwards, so the layout
    // has settled when a test measures columns or clicks at positions.
    void open(int width = 1366)
    {
        board = std::make_unique<frmZAV>();
        view = CompliancePanelView::find(*board);
        ASSERT_NE(view, nullptr);
        board->ShowPanel(0);
        board->resize(width, 700);
        board->show();
        QCoreApplication::processEvents();
    }

    // A cell's text typed over, as the user does it from the keyboard.
    void editCell(int row, const char* column, const QString& text)
    {
        // F2 opens the editor and moves the focus into it, so the following keys go to the focus
        // widget and not to the grid. Ctrl+A makes the typed text replace the old one, and Return
        // commits it. The events are run before the caller looks at the result.
        ui::DataGrid* grid = view->grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->gridModel()->index(row, grid->columnIndex(QLatin1String(column))));
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Reads the text the grid shows, not the stored one; storedRequirements() is the other side of
    // the comparison.
    QString cell(int row, const char* column) const { return view->grid()->cell(row, QLatin1String(column)); }
    QString current(const char* column) const { return cell(view->grid()->currentRow(), column); }
    // Stops at the requirements, so the administrator's empty line for a new row never appears in
    // the list.
    QStringList column(const char* name) const
    {
        QStringList out;
        for (int r = 0; r < view->requirementRows(); ++r)
            out << cell(r, name);
        return out;
    }

    std::unique_ptr<frmZAV> board;
    // Belongs to the board and is found anew by each open(); after board.reset() it must not be
    // used until then.
    CompliancePanelView* view = nullptr;
};

TEST_P(CompliancePanelTest, SetUpShowsTheCertificateAndTheMatrixWithItsFirstDocument)
{
    insert(QStringLiteral("tblZAV_ISOCertification"), {{"fOfficeID", 2}, {"fSystemID", -1},
                                                       {"CertificateScope", QStringLiteral("Perth: design")},
                                                       {"CertificateExpiry", QStringLiteral("2027-03-31")}});
    SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("Perth"), QStringLiteral("ISOLocation"));
    // The remembered system does not exist, so the selection falls back to row 0, and for that row
    // the certificate stored with fSystemID -1 is shown.
    SaveConfigValue(QStringLiteral("HKLU"), QStringLiteral("No such system"), QStringLiteral("ISOSystem"));
    open();
    EXPECT_EQ(zavtest::ComboNames(view->locations()),
              (QStringList{QStringLiteral("All Office Locations"), QStringLiteral("Darwin"),
                           QStringLiteral("Head Office Location"), QStringLiteral("Perth")}));
    EXPECT_EQ(view->locations()->text(), QStringLiteral("Perth"));
    EXPECT_EQ(view->systems()->currentRow(), 0);
    EXPECT_EQ(view->scopeBox()->toPlainText(), QStringLiteral("Perth: design"));
    EXPECT_EQ(view->expiryPicker()->date(), QDate(2027, 3, 31));

    EXPECT_EQ(column("RequirementTitle"), (QStringList{QStringLiteral("Awareness"), QStringLiteral("Control of records")}));
    EXPECT_EQ(view->grid()->currentRow(), 0);
    // An administrator's grid has one row more than there are requirements.
    EXPECT_EQ(view->requirementRows() + 1, view->grid()->rowCount()) << "the administrator's line for a new row";
    view->grid()->setCurrentRow(1);
    // Requirement 1 is linked to documents 10 and 11. QA-010 is shown first because the code
    // decides, not the id or the order of linking; of its two variants the higher one appears. The
    // catalogue name is Z and the id filled up to nine digits.
    EXPECT_EQ(current("Number"), QStringLiteral("QA-010"));
    EXPECT_EQ(current("VariantLevel"), QStringLiteral("2"));
    EXPECT_EQ(current("CatalogueName"), QStringLiteral("Z000000011"));
    EXPECT_EQ(view->controllingDocs()->rowCount(), 2);
    EXPECT_EQ(view->variants()->rowCount(), 2);
    EXPECT_FALSE(view->grid()->isColumnLocked(QStringLiteral("RequirementTitle")));
    EXPECT_FALSE(view->scopeBox()->isReadOnly());
    EXPECT_FALSE(view->saveScopeButton()->isHidden());
    EXPECT_EQ(view->grid()->toolTip(), QStringLiteral("Right click to add or remove Controlling Documents "));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(CompliancePanelTest, AFirstStartWidensTheRequirementAndItsImplementationOnce)
{
    // A window wide enough for the widened design widths.
    gDashboardWidthDelta = 1000;
    open(1920);
    // The lambda goes through the fixture's view at each call, so it also measures the second
    // window after the first one is gone.
    const auto width = [this](const char* column) {
        return view->grid()->columnWidthTwips(view->grid()->columnIndex(QLatin1String(column)));
    };
    // Of the extra 1000 the title gets 200 and the implementation 800, one part to four; the
    // Number column gets nothing.
    EXPECT_EQ(width("RequirementTitle"), 2699 + 200);
    EXPECT_EQ(width("HowImplemented"), 2672 + 800);
    EXPECT_EQ(width("Number"), 3678);
    // The layout kept at the unload is taken as it is.
    board->Form_Unload();
    // The first window is destroyed before the second is built, so the second can only know the
    // widths from what the unload stored. Widening again would give 2699 + 400 for the title.
    board.reset();
    open(1920);
    EXPECT_EQ(width("RequirementTitle"), 2699 + 200);
    EXPECT_EQ(width("HowImplemented"), 2672 + 800);
    EXPECT_FALSE(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("ComplianceGrid")).isEmpty());
}

// On a 1366-pixel screen the widened design widths are wider than the grid:
// the columns are fitted into it, the clause columns in sight with whole
// captions, until the user sizes a column himself.
TEST_P(CompliancePanelTest, AFirstStartFitsTheColumnsIntoTheGridUntilTheUserSizesOne)
{
    gDashboardWidthDelta = 4300;
    open(1366);
    ui::DataGrid* grid = view->grid();
    // For each column in sight the right edge must lie within the viewport and the width must
    // exceed the caption's text. The implementation must also stay wider than the title, so
    // fitting may not simply level the columns.
    const auto check = [grid](const char* when) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            // A hidden column takes no room and shows no caption, so neither measure applies to
            // it.
            if (grid->isColumnHidden(c))
                continue;
            const QString caption = grid->gridModel()->headerData(c, Qt::Horizontal).toString();
            EXPECT_LE(grid->columnViewportPosition(c) + grid->columnWidth(c), grid->viewport()->width())
                << when << ": " << caption.toStdString();
            EXPECT_GT(grid->columnWidth(c), grid->horizontalHeader()->fontMetrics().horizontalAdvance(caption))
                << when << ": " << caption.toStdString();
        }
        const auto width = [grid](const char* column) { return grid->columnWidth(grid->columnIndex(QLatin1String(column))); };
        EXPECT_GT(width("HowImplemented"), width("RequirementTitle")) << when;
    };
    check("at the first start");
    board->resize(1200, 700);
    // The columns are measured only after the resize has been worked through.
    QCoreApplication::processEvents();
    check("in a narrower window");

    // The user drags the title's right edge 60 pixels to the right.
    const int title = grid->columnIndex(QStringLiteral("RequirementTitle"));
    QHeaderView* header = grid->horizontalHeader();
    const int dragged = grid->columnWidth(title) + 60;
    // The last pixel inside the section, where the header takes a press as the start of a resize
    // and not as a click on the caption.
    const QPoint edge(header->sectionViewportPosition(title) + grid->columnWidth(title) - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    // Two moves while the button is held make it a drag; together they come to the 60 pixels in
    // the expected width.
    QTest::mouseMove(header->viewport(), edge + QPoint(30, 0));
    QTest::mouseMove(header->viewport(), edge + QPoint(60, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(60, 0));
    // If the drag itself had not worked, the check after the next resize would say nothing, so the
    // test ends here in that case.
    ASSERT_EQ(grid->columnWidth(title), dragged);
    // Back at the wider size a grid that still fitted its columns would change the title's width;
    // an unchanged width shows that the user's size has taken over.
    board->resize(1366, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(title), dragged);
}

TEST_P(CompliancePanelTest, AnAdministratorTypesARequirementInAndEscapeDropsAnEdit)
{
    open();
    ui::DataGrid* grid = view->grid();
    // The last row is the administrator's line for a new requirement.
    const int line = grid->rowCount() - 1;
    zavtest::TypeAcrossCells(grid, line, QStringLiteral("RequirementTitle"),
                             {QStringLiteral("Competence"), QStringLiteral("Training matrix")});
    QCoreApplication::processEvents();
    // Stored at the first commit under the next id, shown in title order.
    EXPECT_EQ(column("RequirementTitle"),
              (QStringList{QStringLiteral("Awareness"), QStringLiteral("Competence"), QStringLiteral("Control of records")}));
    // The new row was typed in last place and moved between the other two by title; the current
    // row has followed it there. Ids 1 and 2 are taken, so it gets 3.
    EXPECT_EQ(current("RequirementID"), QStringLiteral("3"));
    // No <null> among the last three fields: clause rows for all three systems were stored with
    // empty texts. Requirements are read by id, so the newest is last.
    EXPECT_EQ(storedRequirements().last(), QStringLiteral("3|Competence|Training matrix|||"));
    EXPECT_FALSE(view->rowChanged());

    // An apostrophe is refused; the rest is stored.
    editCell(grid->currentRow(), "ISO9001Clauses", QStringLiteral("7'.2"));
    EXPECT_EQ(storedRequirements().last(), QStringLiteral("3|Competence|Training matrix|7.2||"));

    // Escape drops what was typed and keeps the requirement.
    grid->setFocus();
    grid->setCurrentIndex(grid->gridModel()->index(grid->currentRow(), grid->columnIndex(QStringLiteral("HowImplemented"))));
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" and more"));
    // The row counts as changed while the editor is still open, before anything is committed.
    EXPECT_TRUE(view->rowChanged());
    // Sent to the open editor, which has the focus. Afterwards the grid must show the stored text
    // again, with the requirement still the current one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->rowChanged());
    EXPECT_EQ(current("RequirementID"), QStringLiteral("3"));
    EXPECT_EQ(current("HowImplemented"), QStringLiteral("Training matrix"));
    EXPECT_EQ(storedRequirements().last(), QStringLiteral("3|Competence|Training matrix|7.2||"));
    EXPECT_EQ(boxes().size(), 0);
}

TEST_P(CompliancePanelTest, AnOrdinaryUserBrowsesButChangesNothing)
{
    // The login comes before open(), so that the window is built for this user.
    logInAs(kLevelUser);
    // Gives user 3 a row for tab 0, the same number that open() shows.
    insert(QStringLiteral("tblZAV_UserTabAccess"), {{"fUserID", 3}, {"ZAVTabID", 0}});
    open();
    ui::DataGrid* grid = view->grid();
    EXPECT_EQ(view->requirementRows(), grid->rowCount()) << "no line for a new row";
    for (const char* name : {"RequirementTitle", "HowImplemented", "ISO9001Clauses", "ISO45001Clauses", "ISO14001Clauses"})
        EXPECT_TRUE(grid->isColumnLocked(QLatin1String(name))) << name;
    EXPECT_TRUE(view->scopeBox()->isReadOnly());
    EXPECT_TRUE(view->saveScopeButton()->isHidden());
    EXPECT_FALSE(view->expiryPicker()->isEnabled());
    EXPECT_EQ(grid->toolTip(), QStringLiteral("Edit the requirement or right click for pop-up menu "));
    // Typing into a locked cell stores nothing; Delete deletes nothing.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      zavtest::CellCenter(grid, 1, grid->columnIndex(QStringLiteral("RequirementTitle"))));
    QTest::keyClicks(grid, QStringLiteral("x"));
    QTest::keyClick(grid, Qt::Key_Delete);
    // Both keys went to the grid with a locked cell current; neither opened an editor nor removed
    // the row.
    EXPECT_EQ(view->requirementRows(), 2);
    // The menu offers the export only.
    zav::ui::ScopedScriptedPopupChooser menus;
    // The chooser answers in the user's place and records the menu. It must be set up before the
    // menu opens, so that the items can be examined after it is dismissed.
    menus->queueDismiss();
    view->ssgrdComplianceMatrix_ContextMenu(QPoint(10, 10));
    ASSERT_EQ(menus->popups().size(), 1);
    EXPECT_FALSE(menus->popups()[0].items[0].enabled);
    EXPECT_TRUE(menus->popups()[0].items[2].enabled);
    EXPECT_EQ(storedRequirements().size(), 2);
}

TEST_P(CompliancePanelTest, ADeletedRowTakesItsRequirementWithItAfterTheConfirmation)
{
    open();
    ui::DataGrid* grid = view->grid();
    grid->setFocus();
    grid->setCurrentRow(0);
    // Answers are used in the order queued: the first Delete meets No and leaves both rows, the
    // second meets Yes.
    prompt().queueAnswer(ui::Answer::No).queueAnswer(ui::Answer::Yes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(view->requirementRows(), 2);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(column("RequirementTitle"), QStringList{QStringLiteral("Control of records")});
    EXPECT_EQ(storedRequirements(), QStringList{QStringLiteral("1|Control of records|Records procedure|7.5|7.5.3|7.5")});
    // Counted separately, because storedRequirements() starts from the requirements and would not
    // show clause rows left behind without one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblZAV_ISOClauses WHERE fRequirementID = 2")).toInt(), 0);
    // Fails when a question came without a queued answer or an answer was left over, so exactly
    // two confirmations are proved.
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_P(CompliancePanelTest, ChoosingAnotherDocumentOrVariantShowsItAndWritesNothing)
{
    open();
    ui::DataGrid* grid = view->grid();
    grid->setCurrentRow(1);
    EXPECT_EQ(current("Number"), QStringLiteral("QA-010"));
    const QPoint number = zavtest::CellCenter(grid, 1, grid->columnIndex(QStringLiteral("Number")));
    // The click makes the Number cell current, so F2 opens the editor of that column.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, number);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // The drop-down starts on the document shown, QA-010, and one step down is QA-020. Return
    // takes it, and the title, ids and variant of the row must follow.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(current("Number"), QStringLiteral("QA-020"));
    EXPECT_EQ(current("Title"), QStringLiteral("Purchasing"));
    EXPECT_EQ(current("CatalogueID"), QStringLiteral("10"));
    EXPECT_EQ(current("VariantLevel"), QStringLiteral("1"));
    EXPECT_EQ(current("CatalogueName"), QStringLiteral("Z000000010"));
    // Both links are as they were and the row does not count as changed: the choice only decides
    // which document the row shows.
    EXPECT_EQ(storedLinks(), (QStringList{QStringLiteral("1|10"), QStringLiteral("1|11")}));
    EXPECT_FALSE(view->rowChanged());
    // The full refresh shows the matrix's own choice again.
    board->cmdRefreshZAV_Click();
    EXPECT_EQ(current("RequirementID"), QStringLiteral("1"));
    EXPECT_EQ(current("Number"), QStringLiteral("QA-010"));
}

TEST_P(CompliancePanelTest, UpdateResponseLinksThroughTheDialogAndTheNoteComesOnce)
{
    open();
    ui::DataGrid* grid = view->grid();
    grid->setCurrentRow(0);  // Awareness, no links
    EXPECT_EQ(current("Number"), QString());
    // Set to -1 so that the later check also fails when the dialog never came up and the lambda
    // read no list.
    int listed = -1;
    bool allTicked = false;
    // Runs while the dialog is open and finds it as the active modal window. The assertion only
    // leaves the lambda, so the outcome is carried out in the two variables and checked
    // afterwards.
    const auto tickFirst = [&] {
        auto* dialog = qobject_cast<frmZAVConfigISO*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblISORequirement"))->text(), QStringLiteral("Awareness"));
        QListWidget* list = dialog->lstComplianceDocs();
        listed = list->count();
        allTicked = dialog->chkAllDocs()->isChecked();
        // QA-010 Records first by code.
        list->item(0)->setCheckState(Qt::Checked);
        // The menu call below returns only once the dialog is closed.
        dialog->close();
    };
    zav::ui::ScopedScriptedPopupChooser menus;
    // One choice for each of the two menus opened in this test.
    menus->queueChoice(frmZAVPopupCompliance::kUpdateResponse).queueChoice(frmZAVPopupCompliance::kUpdateResponse);
    // Queued before the menu call, because that call blocks in the dialog; the timer then fires
    // inside the dialog's own event loop.
    QTimer::singleShot(0, tickFirst);
    view->ssgrdComplianceMatrix_ContextMenu(QPoint(10, 10));
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(allTicked);
    // Item 0 was QA-010, which is document 11, hence the new link 2|11. The grid shows the
    // document at once, without a refresh by the user.
    EXPECT_EQ(storedLinks(), (QStringList{QStringLiteral("1|10"), QStringLiteral("1|11"), QStringLiteral("2|11")}));
    EXPECT_EQ(current("Number"), QStringLiteral("QA-010"));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - ISO Controlling Documents|Note, only Documents with an APPROVED or "
                                                  "CERT FINAL work status will appear in the Controlling Documents list "
                                                  "against the ISO Requirement.")});
    // Second time: the linked one alone, ticked; unticking removes the link.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmZAVConfigISO*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Awareness now has a link, so the dialog starts with the linked documents only: one entry
        // instead of two.
        listed = dialog->lstComplianceDocs()->count();
        dialog->lstComplianceDocs()->item(0)->setCheckState(Qt::Unchecked);
        dialog->close();
    });
    view->ssgrdComplianceMatrix_ContextMenu(QPoint(10, 10));
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(storedLinks(), (QStringList{QStringLiteral("1|10"), QStringLiteral("1|11")}));
    // Still the single note from the first time.
    EXPECT_EQ(boxes().size(), 1);
}

TEST_P(CompliancePanelTest, TheScopeIsSavedOnYesAndRestoredOnNo)
{
    open();
    // Row 3 of the sorted list is Perth, whose office id is 2; the queries below use the id. The
    // choice is remembered straight away, without a save.
    zavtest::PickComboRow(view->locations(), 3);  // Perth
    EXPECT_EQ(GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("ISOLocation")), QStringLiteral("Perth"));
    QPlainTextEdit* scope = view->scopeBox();
    EXPECT_FALSE(view->saveScopeButton()->isEnabled());
    scope->setFocus();
    QTest::keyClicks(scope, QStringLiteral("Design's & build"));
    // The apostrophe is dropped as it is typed, and the rest of the text stays.
    EXPECT_EQ(scope->toPlainText(), QStringLiteral("Designs & build"));
    EXPECT_TRUE(view->saveScopeButton()->isEnabled());
    // Nothing is stored for Perth yet, so answering No brings back an empty text.
    prompt().queueAnswer(ui::Answer::No);
    QTest::mouseClick(view->saveScopeButton(), Qt::LeftButton);
    EXPECT_EQ(scope->toPlainText(), QString());
    QTest::keyClicks(scope, QStringLiteral("Design"));
    view->expiryPicker()->setDate(QDate(2028, 6, 30));
    prompt().queueAnswer(ui::Answer::Yes);
    QTest::mouseClick(view->saveScopeButton(), Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("SELECT CertificateScope FROM tblZAV_ISOCertification WHERE fOfficeID = 2")).toString(),
              QStringLiteral("Design"));
    // Only the day is compared, so a time part in the engine's text makes no difference.
    EXPECT_EQ(value(QStringLiteral("SELECT CertificateExpiry FROM tblZAV_ISOCertification WHERE fOfficeID = 2")).toString().left(10),
              QStringLiteral("2028-06-30"));
    // Another location shows its own (none).
    zavtest::PickComboRow(view->locations(), 1);
    EXPECT_EQ(scope->toPlainText(), QString());
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_P(CompliancePanelTest, ADoubleClickOpensTheLatestApprovedFileOrSaysThereIsNone)
{
    open();
    ui::DataGrid* grid = view->grid();
    // Awareness has no linked document, so there is nothing to open and the message appears.
    grid->setCurrentRow(0);
    view->ssgrdComplianceMatrix_DblClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Open Document Latest Approved|There is no Approved Version of "
                                                  "this Document to open.")});
    // With this flag set the same double-click adds no message; the count stays at the one from
    // before.
    gUseNRVDocInfo = true;
    view->ssgrdComplianceMatrix_DblClick();
    EXPECT_EQ(boxes().size(), 1);
}

// A double-click into an empty cell and the text typed after it: every
// key typed reaches the cell, the first ones too.
// A click or a double-click into an empty cell of the row chosen, and the
// text typed at once, before the editor the click opens is there: every key
// reaches the cell, the first ones too.
TEST_P(CompliancePanelTest, TextTypedRightAfterAClickOrADoubleClickIsStoredWhole)
{
    open();
    ui::DataGrid* grid = view->grid();
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "double-click" : "click");
        // Each round has its own column, so the second also starts from an empty cell.
        const char* column = twice ? "ISO14001Clauses" : "HowImplemented";
        grid->setFocus();
        grid->setCurrentRow(0);
        ASSERT_EQ(cell(0, "RequirementTitle"), QStringLiteral("Awareness"));
        ASSERT_EQ(cell(0, column), QString());
        const QPoint at = zavtest::CellCenter(grid, 0, grid->columnIndex(QLatin1String(column)));
        // No events are run between the click and the typing; that is the moment at which first
        // keys could get lost.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        zavtest::TypeIntoFocus(QStringLiteral("Internal audit"));
        // The focus widget is asked for again, since the editor may have opened while the text was
        // being typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(cell(0, column), QStringLiteral("Internal audit"));
    }
    // Both rounds landed in the same stored row: the implementation from the click and the third
    // clause text from the double-click, with 7.3 untouched.
    EXPECT_TRUE(storedRequirements().contains(QStringLiteral("2|Awareness|Internal audit|7.3||Internal audit")))
        << storedRequirements().join(QLatin1Char(' ')).toStdString();
}

TEST_P(CompliancePanelTest, CertificatePicturesAreAddedAndRemoved)
{
    const QString picture = zavtest::currentHome().path() + QStringLiteral("/Certificate.jpg");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "JPG"));
    // The number in the file name is the slot. Slots 0 and 2 are filled and 1 is left free, so the
    // test can see where an added picture goes.
    for (int slot : {0, 2})
        ASSERT_TRUE(QFile::copy(picture, gGraphicsRecordsPath + QStringLiteral("ISO_Certificate_%1.jpg").arg(slot)));
    open();
    // Lists the slots whose label is not hidden, for example "0,2". isHidden() looks at the
    // label's own state and does not depend on whether its parents are on screen.
    const auto shown = [this] {
        QStringList out;
        for (int slot = 0; slot < 8; ++slot)
            if (!board->findChild<QLabel*>(QStringLiteral("imgCert(%1)").arg(slot))->isHidden())
                out << QString::number(slot);
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(shown(), QStringLiteral("0,2"));
    auto* add = board->findChild<QPushButton*>(QStringLiteral("btnCertificates(0)"));
    auto* remove = board->findChild<QPushButton*>(QStringLiteral("btnCertificates(1)"));
    ASSERT_TRUE(add && remove);
    EXPECT_FALSE(add->isHidden());
    // The queued text stands for the path the user would choose. The picture must fill the gap at
    // slot 1 and not go behind the last one.
    prompt().queueText(picture);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("0,1,2"));
    // A click on the first picture, then Remove: that one goes.
    QTest::mouseClick(board->findChild<QLabel*>(QStringLiteral("imgCert(0)")), Qt::LeftButton);
    prompt().queueAnswer(ui::Answer::Yes);
    QTest::mouseClick(remove, Qt::LeftButton);
    // The others keep their slots; removing 0 does not move 1 and 2 down.
    EXPECT_EQ(shown(), QStringLiteral("1,2"));
    // Without a click the last one goes.
    prompt().queueAnswer(ui::Answer::Yes);
    // The earlier click no longer counts after its picture is gone, so this removal takes the
    // highest slot, 2.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("1"));
    // A file that is no JPEG picture is refused.
    prompt().queueText(zavtest::currentHome().path() + QStringLiteral("/notes.txt")).queueAnswer(ui::Answer::OK);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Add ISO Certificate Graphic|Selected file could not be copied. Only "
                                             ".jpg files accepted."));
    EXPECT_TRUE(prompt().planUsedExactly()) << prompt().planErrors().join(QLatin1Char('\n')).toStdString()
                                            << boxes().join(QLatin1Char('\n')).toStdString();
}

// GoogleTest instantiates the whole suite whatever the order in the source, so the test below runs
// on both engines as well.
ZAV_INSTANTIATE_DB_TEST(CompliancePanelTest);

TEST_P(CompliancePanelTest, TheLinkDialogFiltersAsTheUserTypesAndStoresEachTick)
{
    // Percent sign and apostrophes in the texts test how the filter and the list treat characters
    // that mean something in SQL. The document has no version, yet the dialog lists it.
    addDocument(12, 1, QStringLiteral("QA-100%"), QStringLiteral("Percent 'sign'"));
    // Built on its own for requirement 2, without the dashboard window, so only the dialog's own
    // behaviour is tested.
    frmZAVConfigISO dialog(nullptr, 2, QStringLiteral("Awareness"));
    dialog.show();
    // No links: every document, none ticked, show-all ticked.
    QListWidget* list = dialog.lstComplianceDocs();
    EXPECT_TRUE(dialog.chkAllDocs()->isChecked());
    EXPECT_TRUE(dialog.ssgrdDVXDocumentList()->isHidden());
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("QA-010 - Records"));
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
    // The percent sign has to be matched as typed. Taken as a wildcard, "0%" would also find
    // QA-010 and QA-020, since both contain a 0.
    QTest::keyClicks(dialog.txtFilterDocs(), QStringLiteral("0%"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("QA-100% - Percent 'sign'"));
    // The link is stored with the tick itself; the dialog is neither closed nor confirmed before
    // the check.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(storedLinks(), (QStringList{QStringLiteral("1|10"), QStringLiteral("1|11"), QStringLiteral("2|12")}));
    // Without show-all only the linked ones, ticked.
    dialog.txtFilterDocs()->clear();
    QTest::mouseClick(dialog.chkAllDocs(), Qt::LeftButton);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    // An ordinary user's tick is refused and shows the stored state again.
    logInAs(kLevelUser);
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(storedLinks().size(), 3);
    // One message only: putting the tick back changes the item again, and that must not count as a
    // second attempt.
    EXPECT_EQ(boxes().size(), 1);
}
