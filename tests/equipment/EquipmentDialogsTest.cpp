// The equipment windows driven offscreen on both engines: the item dialog's
// new item, interval reason, service records and holder notice (read back
// from the loopback SMTP server), the configuration dialog's interval
// recompute, the filter dialog's presets and Run, and panel 9.
#include "EquipmentFixture.h"

#include "../platform/mail/MailSupport.h"
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "lists/DocumentAccess.h"
#include "documents/DocumentsModule.h"
#include "equipment/EquipmentGrid.h"
#include "equipment/EquipmentModule.h"
#include "equipment/EquipmentPanel.h"
#include "equipment/EquipmentRegisterQuery.h"
#include "equipment/IMTEVocabulary.h"
#include "equipment/frmZAVConfigIMTE.h"
#include "equipment/frmZAVDetailsIMTE.h"
#include "equipment/frmZAVFilterIMTE.h"
#include "equipment/frmZAVPopupIMTE.h"
#include "platform/mail/MailWindow.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PopupMenuForm.h"
#include "platform/ui/ScriptedPrompt.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellRegistry.h"
#include "shell/frmZAV.h"
#include "support/DialogDriver.h"
#include "support/UrlCatcher.h"

#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>

using namespace zav;

namespace {

// Keys as a user types them, letters outside ASCII included (QTest's key
// clicks take ASCII only).
void typeAsUser(QWidget* widget, const QString& text)
{
    // Goes character by character so that both ways of sending keep the text's order. A character
    // outside ASCII is sent as an event that carries its text and no known key, which is enough
    // for an edit box to insert it; sendEvent delivers at once, so nothing is left pending when
    // the function returns.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(widget, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Works the item dialog through its controls: line, list and get find one by name, type and pick
// change it as a user would, and itemField reads the row back from the database. The dialog takes
// its item from the global gCurrentIMTEItem, so a test clears that global or loads an item into it
// before open().
class ItemDialogTest : public zavtest::EquipmentTest, protected zavtest::DialogDriver<frmZAVDetailsIMTE>
{
protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        // After a skipped or failed base SetUp the types below cannot be counted on to have a
        // database to go into.
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(1, QStringLiteral("Gauge"), 365);
        // Type 2 is inactive: it must not be offered for a new item, yet an item that already has
        // it keeps it. The tests rely on type 1 being the one active type unless they add another.
        addType(2, QStringLiteral("Old meter"), 30, {{"Active", 0}});
    }
    void TearDown() override
    {
        // The dialog goes before the base class takes its own things down, so no window outlives
        // the fixture it reads from.
        dialog.reset();
        EquipmentTest::TearDown();
    }
    void open()
    {
        dialog = std::make_unique<frmZAVDetailsIMTE>();
        dialog->show();
    }
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = line(name);
        edit->setFocus();
        // Selecting the old text makes the typing replace it. An empty text sends no key at all,
        // so the old one then stays selected; a test that wants the box empty has to press
        // Backspace after this.
        edit->selectAll();
        typeAsUser(edit, text);
    }
    // The item as ShowIMTEDetails loads it.
    void openStored(int id)
    {
        // A failed load ends this helper and not the test, which goes on without a new dialog.
        ASSERT_TRUE(LoadCurrentIMTEItem(id));
        open();
    }
    ui::DataGrid* history() const { return get<ui::DataGrid>("ssgrdServiceHistory"); }
    // A user's edit of a service cell (the grid's view writes it).
    void editCell(int row, const char* column, const QString& text)
    {
        // The column is found by its name, so a test does not depend on the order of the grid's
        // columns.
        ui::GridModel* m = history()->gridModel();
        m->setData(m->index(row, m->columnIndex(QLatin1String(column))), text, Qt::EditRole);
    }
};

TEST_P(ItemDialogTest, ANewItemIsSavedWithItsTypesIntervalAndDates)
{
    // Clearing the global is what makes the dialog open for a new item instead of the one loaded
    // last.
    ClearCurrentIMTEItem();
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New IMTE Item"));
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdNotify")->isEnabled());
    EXPECT_EQ(list("sscboItemType")->rowCount(), 1) << "inactive types are not offered";
    EXPECT_EQ(list("sscboItemStatus")->text(), QStringLiteral("Still In Service"));
    // The one active type is taken by itself, and its 365 days are shown as 1 Year. The next
    // service is counted from the purchase date, which starts as today.
    EXPECT_EQ(line("txtItemService(1)")->text(), QStringLiteral("1"));
    EXPECT_EQ(list("sscboIntervalUnits")->text(), QStringLiteral("Year"));
    EXPECT_EQ(line("txtItemService(3)")->text(), shown(today().addDays(365)));
    type("txtItemDetail(0)", QStringLiteral(" PG/07 "));
    type("txtItemDetail(1)", QStringLiteral("SN-1"));
    ASSERT_TRUE(saveEnabled());
    save();
    EXPECT_EQ(boxes(), QStringList());
    // The save puts the new row's id into the global, which is how the rest of the program learns
    // it.
    EXPECT_EQ(gCurrentIMTEItem.ItemID, 1);
    EXPECT_EQ(itemField(1, "ItemIdentifier").toString(), QStringLiteral("PG/07")) << "trimmed";
    EXPECT_EQ(itemField(1, "ItemSerialNo").toString(), QStringLiteral("SN-1"));
    EXPECT_EQ(itemField(1, "fItemTypeID").toInt(), 1);
    EXPECT_EQ(itemField(1, "PurchaseDate").toString(), iso(today()));
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), iso(today().addDays(365)));
    // Zero days stand for an interval that follows the type. A number is stored here once the item
    // has an interval of its own, such as the 61 days of the test on own intervals.
    EXPECT_EQ(itemField(1, "ServiceDays").toInt(), 0) << "it follows its type";
    // After a save the dialog stays open and takes the stored values as its new starting point, so
    // Save is off until something changes. The holder notice becomes available because the item
    // now has a row.
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(get<QPushButton>("cmdNotify")->isEnabled());
}

TEST_P(ItemDialogTest, TheEntryTakesTheItemsIdAndGivesBackTheSavedOne)
{
    addItem(2, 1, QStringLiteral("G-2"), {{"NextServiceDue", today().addDays(9)}, {"HolderContact", "h@example.com"}});
    // What the modal dialog sees, then a user's edit and save, or a close.
    QString title;
    QString identifier;
    bool saveIt = false;
    // ShowIMTEDetails returns only when its modal dialog is closed, so the test's part has to be
    // queued beforehand. The zero timer fires once the dialog's own event loop runs; it reads the
    // window, saves if asked, and closes it, without which the call would not come back. It fires
    // once, so it is armed again before each dialog.
    const auto whenShown = [&] {
        QTimer::singleShot(0, [&] {
            auto* shownDialog = qobject_cast<frmZAVDetailsIMTE*>(QApplication::activeModalWidget());
            if (!shownDialog)
                return;
            title = shownDialog->windowTitle();
            identifier = shownDialog->findChild<QLineEdit*>(QStringLiteral("txtItemDetail(0)"))->text();
            if (saveIt) {
                auto* edit = shownDialog->findChild<QLineEdit*>(QStringLiteral("txtItemDetail(0)"));
                edit->setFocus();
                QTest::keyClicks(edit, QStringLiteral("G-9"));
                shownDialog->cmdSave_Click();
            }
            shownDialog->cmdClose_Click();
        });
    };
    whenShown();
    EXPECT_EQ(ShowIMTEDetails(nullptr, 2), 2);
    EXPECT_EQ(title, QStringLiteral("ZAV - Edit IMTE Item"));
    EXPECT_EQ(identifier, QStringLiteral("G-2"));
    EXPECT_EQ(gCurrentIMTEItem.HolderContact, QStringLiteral("h@example.com")) << "the global holds the item";

    saveIt = true;
    whenShown();
    // Item 2 is the one row there is, so the new item gets the id 3, and the entry returns that
    // instead of the 0 it was given.
    EXPECT_EQ(ShowIMTEDetails(nullptr, 0), 3) << "the new item's id";
    EXPECT_EQ(title, QStringLiteral("ZAV - New IMTE Item"));
    EXPECT_EQ(identifier, QString());
    EXPECT_EQ(itemField(3, "ItemIdentifier").toString(), QStringLiteral("G-9"));
    EXPECT_EQ(gCurrentIMTEItem.Identifier, QStringLiteral("G-9"));

    saveIt = false;
    // Emptied so that the title of the dialog before cannot satisfy the next check.
    title.clear();
    whenShown();
    EXPECT_EQ(ShowIMTEDetails(nullptr, 0), 0) << "a new item never saved";
    EXPECT_EQ(title, QStringLiteral("ZAV - New IMTE Item"));
    title.clear();
    EXPECT_EQ(ShowIMTEDetails(nullptr, 77), 0);
    EXPECT_TRUE(title.isEmpty()) << "an item without a row opens nothing";
    // This is the one box of the whole test: opening, saving and closing the dialogs before it
    // raised none.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(QStringLiteral("The IMTE item no longer exists."))) << boxes().first().toStdString();
}

TEST_P(ItemDialogTest, VerifyNamesTheTypesControllingDocumentThenOpensItsApprovedVersion)
{
    InstallDocumentsModule();
    // The document has a register row but no version. The attempt to open its approved version
    // therefore ends in a box, and that box is the proof that the attempt was made.
    conn().exec(QStringLiteral("INSERT INTO tblZAV_DocInfoRegister (CatalogueID, DocCode, DocTitle) "
                               "VALUES (42, 'QP-7', 'Calibration Procedure')"));
    addType(3, QStringLiteral("Caliper"), 365, {{"fControllingDocID", 42}});
    // The three items lead to the three wordings: type 1 has no controlling document, item 2 has
    // its own 91 days and a reason, and item 3 follows the interval of type 3. The quotes in the
    // reason check that it passes through the database and into the box unchanged.
    addItem(1, 1, QStringLiteral("G-1"));
    addItem(2, 3, QStringLiteral("C-1"), {{"ServiceDays", 91}, {"IntervalReason", "Site's 'heavy' use"}});
    addItem(3, 3, QStringLiteral("C-2"));
    const QString title = QStringLiteral("IMTE - Verify Service Interval|");
    const struct
    {
        int item;
        QStringList boxes;
    } cases[] = {
        {1, {title + QStringLiteral("The service interval is not verified against any controlling document.")}},
        {2,
         {title + QStringLiteral("The service interval is verified but was been changed from the recommended interval "
                                 "because 'Site's 'heavy' use'\r\n\r\nControlling Document: \r\nQP-7 Calibration Procedure"),
          QStringLiteral("ZAV - Open Document Latest Approved|There is no Approved Version of this Document to open.")}},
        {3,
         {title + QStringLiteral("The service interval is verified against Controlling Document: \r\nQP-7 Calibration Procedure"),
          QStringLiteral("ZAV - Open Document Latest Approved|There is no Approved Version of this Document to open.")}},
    };
    for (const auto& c : cases) {
        openStored(c.item);
        // Emptied after the dialog is open, so that the list compared below holds just what the
        // click raised.
        prompt().clear();
        dialog->cmdVerifyService_Click();
        EXPECT_EQ(boxes(), c.boxes) << "item " << c.item;
        dialog.reset();
    }

    // From the vault: the box, but nothing opened here.
    gUseNRVDocInfo = true;
    openStored(3);
    prompt().clear();
    dialog->cmdVerifyService_Click();
    // The flag is global, so it is put back right after the click and before an assertion that
    // could leave the test early.
    gUseNRVDocInfo = false;
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(title + QStringLiteral("The service interval is verified against")));
    ClearDocumentAccess();
}

TEST_P(ItemDialogTest, TextsAreStoredAsTyped)
{
    addItem(1, 1, QStringLiteral("G-1"));
    openStored(1);
    // The texts hold what is easily lost between a box and a row: quotes of both kinds, a
    // semicolon, the LIKE wildcards, letters outside ASCII and outer blanks. The model number
    // keeps its blanks, whereas the identifier is trimmed, as the test of the new item shows.
    const struct
    {
        const char* box;
        QString text;
        const char* column;
    } typed[] = {
        {"txtItemDetail(1)", QStringLiteral("sn 0'7 \u00D8"), "ItemSerialNo"},
        {"txtItemDetail(3)", QStringLiteral("  Model \"X\"  "), "ItemModelNo"},
        {"txtItemDetail(4)", QStringLiteral("M\u00FCller & S\u00F6hne"), "ItemManufacturer"},
        {"txtItemDetail(5)", QStringLiteral("O'Brien; DROP"), "ItemOwner"},
        {"txtItemLocation(0)", QStringLiteral("J\u00F8rgen \u2013 Lab 2"), "HolderName"},
        {"txtItemLocation(1)", QStringLiteral("j.o'brien@example.com"), "HolderContact"},
        {"txtItemLocation(2)", QStringLiteral("Shelf 3 / Bay %_"), "CurrentLocation"},
    };
    // The boxes are filled first and saved once, so a text that upset the statement would spoil
    // the other fields as well and not just its own.
    for (const auto& t : typed)
        type(t.box, t.text);
    ASSERT_TRUE(saveEnabled());
    save();
    EXPECT_EQ(boxes(), QStringList());
    for (const auto& t : typed)
        EXPECT_EQ(itemField(1, t.column).toString(), t.text) << t.column;
}

// Two users on one item: the dialog's boxes and the row its save is held
// against are one read, so a change stored after the register's load is
// kept; both changing one field: the second save is refused with a box and
// the first change kept; each another field: both kept.
TEST_P(ItemDialogTest, TwoUsersEditingOneItemLoseNothing)
{
    // The first two changes land between the load of the global and the opening of the dialog, the
    // last two after the dialog has read the row. This user edits the location in each round, so
    // the last change is the one that meets the same field and is refused.
    const struct
    {
        const char* other;  // the other user's change
        bool beforeTheDialog;
        const char* column;
        QString stored;
        bool refused;
    } cases[] = {
        {"ItemOwner = 'Theirs'", true, "ItemOwner", QStringLiteral("Theirs"), false},
        {"Notes = 'Their note'", true, "Notes", QStringLiteral("Their note"), false},
        {"ItemOwner = 'Theirs'", false, "ItemOwner", QStringLiteral("Theirs"), false},
        {"CurrentLocation = 'Shed'", false, "CurrentLocation", QStringLiteral("Shed"), true},
    };
    for (const auto& c : cases) {
        // The dialog of the round before is closed before its row is deleted under it.
        dialog.reset();
        conn().exec(QStringLiteral("DELETE FROM tblIMTE_ItemsRegister"));
        addItem(1, 1, QStringLiteral("G-1"), {{"ItemOwner", "Ours"}, {"Notes", "Our note"}, {"CurrentLocation", "Store"}});
        prompt().clear();
        const QString change = QStringLiteral("UPDATE tblIMTE_ItemsRegister SET %1 WHERE ItemID = 1").arg(QLatin1String(c.other));
        ASSERT_TRUE(LoadCurrentIMTEItem(1));
        if (c.beforeTheDialog)
            conn().exec(change);
        open();
        if (!c.beforeTheDialog)
            conn().exec(change);
        // The location is "Store" when the dialog opens. In the last round the row holds "Shed" by
        // the time of the save, so "Yard" finds another value than the one it was typed over.
        type("txtItemLocation(2)", QStringLiteral("Yard"));
        ASSERT_TRUE(saveEnabled()) << c.other;
        save();
        EXPECT_EQ(itemField(1, c.column).toString(), c.stored) << c.other;
        if (c.refused) {
            // Told, and then shown the item as stored now: Save again writes
            // nothing over the other user's change.
            // Once, in words.
            ASSERT_EQ(boxes().size(), 1) << c.other;
            EXPECT_TRUE(boxes().last().contains(QStringLiteral("It is now shown as stored"))) << boxes().last().toStdString();
            // The refused dialog has read the row again: it shows "Shed" in place of the typed
            // "Yard", and with nothing changed against the row Save is off.
            EXPECT_FALSE(saveEnabled());
            EXPECT_EQ(line("txtItemLocation(2)")->text(), c.stored);
            save();
            EXPECT_EQ(itemField(1, c.column).toString(), c.stored) << c.other;
        } else {
            EXPECT_EQ(boxes(), QStringList()) << c.other;
            EXPECT_EQ(itemField(1, "CurrentLocation").toString(), QStringLiteral("Yard")) << c.other;
        }
    }
}

// The item's job is shown and kept as stored, whatever its number holds:
// "J 7" is not the job "J".
TEST_P(ItemDialogTest, TheItemsJobIsItsOwnWhenItsNumberHoldsABlank)
{
    // The shown text of job 8 is "J 7 Pier works". Cut at its first blank it would give "J", which
    // is the number of job 7, so the job has to be found by its id.
    addJob(7, QStringLiteral("J"), QStringLiteral("Jetty"), QString());
    addJob(8, QStringLiteral("J 7"), QStringLiteral("Pier works"), QString());
    addItem(1, 1, QStringLiteral("G-1"), {{"fProjectID", 8}});
    openStored(1);
    EXPECT_EQ(gCurrentIMTEItem.ProjectNo, QStringLiteral("J 7 Pier works")) << "as the grid shows it";
    zav::ui::DataCombo* jobs = list("sscboJobList");
    // Row 0 of the list is the blank one, so a job that was found lies above it.
    ASSERT_GT(jobs->currentRow(), 0);
    EXPECT_EQ(jobs->cellText(jobs->currentRow(), QStringLiteral("ProjectID")), QStringLiteral("8"));
    EXPECT_EQ(jobs->cellText(jobs->currentRow(), QStringLiteral("ProjectNo")), QStringLiteral("J 7"));
    // Another field is changed just to turn Save on. The save must then write the job back as it
    // was.
    type("txtItemDetail(1)", QStringLiteral("SN-7"));
    ASSERT_TRUE(saveEnabled());
    save();
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(itemField(1, "fProjectID").toInt(), 8) << "the save keeps the job";
}

// The height a combo's open list needs for its rows (up to its limit).
int rowsHeight(QComboBox* combo)
{
    // Works for combos whose list is a QTableView, since the real height of each row is asked for.
    // Rows beyond maxVisibleItems are left out because the open list scrolls to them.
    auto* view = qobject_cast<QTableView*>(combo->view());
    int height = 0;
    for (int r = 0; r < std::min(combo->count(), combo->maxVisibleItems()); ++r)
        height += view->rowHeight(r);
    return height;
}

// A drop-down opens with its rows, not as a one-line strip: the item's
// Job/Project (whose shown text is a column the list hides) and the service
// record's Service Performed By in its grid cell.
TEST_P(ItemDialogTest, DropDownsOpenWithTheirRows)
{
    for (int i = 1; i <= 6; ++i)
        addJob(i, QStringLiteral("J-%1").arg(i), QStringLiteral("Job %1").arg(i), QString());
    insert(QStringLiteral("tblIMTE_SuppliersList"),
           {{"SupplierID", 1}, {"SupplierName", "Calib Co"}, {"Active", 1}, {"ApprovedSupplier", 1}});
    insert(QStringLiteral("tblIMTE_SuppliersList"),
           {{"SupplierID", 2}, {"SupplierName", "Fast Labs"}, {"Active", 1}, {"ApprovedSupplier", 1}});
    // The list in the grid's cell goes by item type, so being an approved supplier is not enough:
    // both are linked to type 1 as well. With its blank row the list then has 3 entries.
    for (int id : {1, 2})
        insert(QStringLiteral("tblIMTE_PreferredSuppliers"), {{"fItemTypeID", 1}, {"fSupplierID", id}, {"Rating", id}});
    addItem(1, 1, QStringLiteral("G-1"), {{"fProjectID", 3}});
    openStored(1);
    // A fixed size and a round of events settle the layout first; heights measured before that
    // would mean nothing.
    dialog->resize(1000, 700);
    get<QTabWidget>("sstabIMTE")->setCurrentIndex(1);
    QApplication::processEvents();
    zav::ui::DataCombo* jobs = list("sscboJobList");
    ASSERT_EQ(jobs->count(), 7) << "a blank row and six jobs";
    jobs->showPopup();
    QApplication::processEvents();
    EXPECT_GE(jobs->view()->height(), rowsHeight(jobs));
    // visualRect gives an invalid rectangle for a hidden column, so this tells whether column 1 of
    // the current job is really laid out in the list.
    EXPECT_TRUE(jobs->view()->visualRect(jobs->view()->model()->index(jobs->currentIndex(), 1)).isValid());
    jobs->hidePopup();

    get<QTabWidget>("sstabIMTE")->setCurrentIndex(2);
    QApplication::processEvents();
    ui::DataGrid* grid = history();
    // The last row is the line for a new record. The item has no service records, so it is also
    // the first.
    const QModelIndex cell = grid->gridModel()->index(grid->rowCount() - 1, grid->gridModel()->columnIndex(QStringLiteral("SupplierName")));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QApplication::processEvents();
    // The editor exists only while the cell is being edited, so it is looked up after edit() and
    // after the events have run.
    auto* providers = grid->findChild<QComboBox*>(QStringLiteral("ssddServiceProvidersEditor"));
    ASSERT_NE(providers, nullptr);
    ASSERT_EQ(providers->count(), 3);
    providers->showPopup();
    QApplication::processEvents();
    EXPECT_GE(providers->view()->height(), rowsHeight(providers));
    EXPECT_EQ(providers->itemText(1), QStringLiteral("Calib Co"));
    providers->hidePopup();
}

TEST_P(ItemDialogTest, AnOwnIntervalAsksForAReasonAndAHugeOneIsRefusedWhereTyped)
{
    // Type 2 recommends 30 days, and the stored due date agrees with it: 1 January plus 30 days is
    // 31 January 2025.
    addItem(1, 2, QStringLiteral("M-1"), {{"PurchaseDate", QDate(2025, 1, 1)}, {"NextServiceDue", QDate(2025, 1, 31)}});
    openStored(1);
    EXPECT_EQ(list("sscboItemType")->text(), QStringLiteral("Old meter")) << "its own inactive type stays";
    type("txtItemService(1)", QStringLiteral("90"));
    // The 90 alone passes while the unit is still a Month; picking Year makes it too large, and
    // the box comes at that moment instead of waiting for Save.
    pick(list("sscboIntervalUnits"), QStringLiteral("Year"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(QStringLiteral("90 Year")));
    prompt().clear();
    save();
    EXPECT_EQ(boxes().size(), 1) << "refused again at Save";
    EXPECT_EQ(itemField(1, "ServiceDays").toInt(), 0);

    prompt().clear();
    type("txtItemService(1)", QStringLiteral("2"));
    pick(list("sscboIntervalUnits"), QStringLiteral("Month"));
    // Leaving the question for a reason by Cancel has to stop the whole save and not just leave
    // the reason empty, so the dialog keeps its change and the row stays as it was.
    prompt().queueCancel();
    save();
    EXPECT_TRUE(saveEnabled()) << "a cancelled reason stores nothing";
    EXPECT_EQ(itemField(1, "IntervalReason").toString(), QString());
    prompt().queueText(QString()).queueText(QStringLiteral("Heavy use"));
    save();
    // The three boxes are the question that was cancelled, the question answered with nothing, and
    // the sterner one that took "Heavy use".
    ASSERT_EQ(prompt().boxCount(), 3);
    EXPECT_EQ(prompt().boxes()[1].text, QStringLiteral("Please enter a reason why the recommended service interval has changed from 1 Month"));
    EXPECT_TRUE(prompt().boxes()[2].text.startsWith(QStringLiteral("You must enter a reason")));
    // 2 Month are stored as 61 days. Counted from the purchase on 1 January 2025 they reach 3
    // March: 31 days to 1 February, 28 to 1 March and 2 more.
    EXPECT_EQ(itemField(1, "ServiceDays").toInt(), 61);
    EXPECT_EQ(itemField(1, "IntervalReason").toString(), QStringLiteral("Heavy use"));
    EXPECT_EQ(itemField(1, "fItemTypeID").toInt(), 2) << "the inactive type is kept";
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), QStringLiteral("2025-03-03")) << "purchase + 61 days";
}

TEST_P(ItemDialogTest, ServiceRecordsFailingTheirCheckStoreNothingAndSaveStaysEnabled)
{
    addItem(1, 1, QStringLiteral("G-1"), {{"PurchaseDate", QDate(2025, 1, 1)}});
    openStored(1);
    // Without any records this is row 0, which is why the edits after the refusal address row 0:
    // they complete the same line.
    const int line = history()->rowCount() - 1;  // the new-row line
    // A service date without a date sent is what the check objects to. The location typed next is
    // sound in itself and shows whether part of the save gets through.
    editCell(line, "DateServiced", QStringLiteral("05/03/2025"));
    type("txtItemLocation(2)", QStringLiteral("Yard"));
    save();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("IMTE - Verify Service Records|This record must have a valid Date Sent.")});
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(itemField(1, "CurrentLocation").toString().isEmpty()) << "nothing of that save";
    // Neither the record nor the item's new location was stored: the dialog saves the item and its
    // service records together or not at all.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords")), 0);

    prompt().clear();
    editCell(0, "DateSent", QStringLiteral("01/03/2025"));
    editCell(0, "DateReturned", QStringLiteral("06/03/2025"));
    editCell(0, "SupplierName", QStringLiteral("Calib Co"));
    editCell(0, "Result", QStringLiteral("Passed"));
    save();
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceRecords")), 1);
    EXPECT_EQ(itemField(1, "CurrentLocation").toString(), QStringLiteral("Yard"));
    // Dates are typed day first, so 05/03/2025 is 5 March. The item takes its last service and its
    // provider from the record, and the type's 365 days from there give 5 March 2026.
    EXPECT_EQ(itemField(1, "LastServiceDone").toString(), QStringLiteral("2025-03-05"));
    EXPECT_EQ(itemField(1, "LastServicedBy").toString(), QStringLiteral("Calib Co"));
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), QStringLiteral("2026-03-05"));
    // After the save the grid is filled again from the database, so the line now has its RecordID
    // and counts as unchanged.
    EXPECT_FALSE(dialog->serviceRecordsChanged());
    EXPECT_EQ(history()->cell(0, QStringLiteral("RecordID")), QStringLiteral("1")) << "reloaded from the database";
}

// The Upload button opens the item's own folder, and none while the
// identifier is empty.
TEST_P(ItemDialogTest, TheUploadButtonOpensTheItemsOwnFolderOnlyWithAnIdentifier)
{
    // Both identifiers turn into the folder name GA-1_2, because the slash and the dot are each
    // replaced by an underscore. Item 2 therefore needs its id in the name, or the two items would
    // share a folder.
    addItem(1, 1, QStringLiteral("GA-1/2"));
    addItem(2, 1, QStringLiteral("GA-1.2"));
    // The Upload cell belongs to a service record, so item 2 needs one before the button can be
    // used.
    addRecord(1, 2, QDate(2025, 3, 1), QDate(2025, 3, 2), QDate(2025, 3, 3), QStringLiteral("Calib Co"));
    insert(QStringLiteral("tblIMTE_ServiceValues"), {{"fRecordID", 1}, {"fCriteriaID", 0}, {"Passed", 1}});
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(MarkRecordsRoot(root.path()));  // as the set-up leaves it
    gRecordsPath = root.path() + QLatin1Char('/');
    gIMTERecordsPath = root.path() + QStringLiteral("/IMTE Records/");
    ASSERT_TRUE(QDir().mkpath(gIMTERecordsPath));
    openStored(2);
    // The signal carries just the row, so the Upload cell is made the current one first; that is
    // where the column comes from.
    const auto upload = [this] {
        history()->setCurrentIndex(history()->gridModel()->index(0, history()->columnIndex(QStringLiteral("UploadRecord"))));
        emit history()->rowDoubleClicked(0);
    };
    zavtest::UrlCatcher catcher;
    // An empty text leaves the old one selected, and the Backspace that follows deletes it. The
    // assertion makes sure of that before the upload is tried.
    type("txtItemDetail(0)", QString());
    QTest::keyClick(line("txtItemDetail(0)"), Qt::Key_Backspace);
    ASSERT_TRUE(line("txtItemDetail(0)")->text().isEmpty());
    upload();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("IMTE - Open Service Records|You must enter an Identifier for the IMTE item!")});
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_FALSE(QDir(gIMTERecordsPath + QStringLiteral("[Gauge]")).exists()) << "no folder made under the type's";
    prompt().clear();
    type("txtItemDetail(0)", QStringLiteral("GA-1.2"));
    upload();
    EXPECT_EQ(boxes(), QStringList());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(QDir::cleanPath(catcher.opened.first().toLocalFile()),
              QDir::cleanPath(gIMTERecordsPath + QStringLiteral("[Gauge]/GA-1_2 (2)")))
        << "item 1's folder is GA-1_2";
    // The two paths are globals that point into a temporary folder, which is deleted when the test
    // ends.
    gIMTERecordsPath.clear();
    gRecordsPath.clear();
}

// A record with a service date and no outcome shows an empty Result; a
// corrected date is not saved with a result nobody chose: the check asks
// for one, and the one picked is stored.
TEST_P(ItemDialogTest, ARecordWithoutAnOutcomeWaitsForTheUsersResult)
{
    addItem(1, 1, QStringLiteral("G-1"), {{"PurchaseDate", QDate(2024, 1, 1)}});
    // The record gets its dates and provider but no row in tblIMTE_ServiceValues, where the
    // outcome is kept. The cell has to stay empty then, because a missing outcome is neither
    // Passed nor Failed.
    addRecord(1, 1, QDate(2025, 3, 1), QDate(2025, 3, 5), QDate(2025, 3, 6), QStringLiteral("Calib Co"));
    openStored(1);
    ASSERT_GE(history()->rowCount(), 1);
    EXPECT_EQ(history()->cell(0, QStringLiteral("Result")), QString());
    // 4 March in place of the stored 5 March: an edit that has nothing to do with the result and
    // still makes the record go through the check.
    editCell(0, "DateServiced", QStringLiteral("04/03/2025"));
    save();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("IMTE - Verify Service Records|This record must have a valid Result.")});
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblIMTE_ServiceValues")), 0);
    // The cell to fill in is the current one, in view however far right it
    // lies, and its heading is marked as a required box is.
    ui::DataGrid* grid = history();
    // The column is asked for once by name and then used for the current cell and for the heading,
    // so both checks mean the same column.
    const int result = grid->columnIndex(QStringLiteral("Result"));
    EXPECT_EQ(grid->currentIndex().column(), result);
    EXPECT_EQ(grid->model()->headerData(result, Qt::Horizontal).toString(), QStringLiteral("Result *"));
    EXPECT_EQ(grid->model()->headerData(result, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(192, 0, 0));
    EXPECT_FALSE(grid->model()->headerData(result, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
    prompt().clear();
    editCell(0, "Result", QStringLiteral("Failed"));
    save();
    EXPECT_EQ(boxes(), QStringList());
    // Failed is stored as Passed = 0. The row did not exist before this save, so the 0 is not left
    // over from an earlier state.
    EXPECT_EQ(value(QStringLiteral("SELECT Passed FROM tblIMTE_ServiceValues WHERE fRecordID = 1")).toInt(), 0);
    // The first ten characters are the date as yyyy-MM-dd, so a time part after it makes no
    // difference between the engines.
    EXPECT_EQ(value(QStringLiteral("SELECT DateOfService FROM tblIMTE_ServiceRecords WHERE RecordID = 1")).toString().left(10),
              QStringLiteral("2025-03-04"));
}

// A type without approved providers: the cell's list says where they are
// set up instead of opening empty, and offers the page to an Officer.
TEST_P(ItemDialogTest, AnEmptyProviderListSaysWhereProvidersAreSetUp)
{
    // No suppliers are added, so the provider list for type 1 has nothing to offer.
    addItem(1, 1, QStringLiteral("G-1"));
    const struct
    {
        int level;
        const char* answer;
    } cases[] = {{kLevelUser, "Please ask an Officer or Administrator to set them up."},
                 {kLevelOfficer, "Do you want to set them up now?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The level is set before the dialog is made, and each round makes a new one, so the
        // dialog sees the user it is tested for.
        gCurrentUser.ZAVAccessLevel = c.level;
        openStored(1);
        get<QTabWidget>("sstabIMTE")->setCurrentIndex(2);
        QApplication::processEvents();
        ui::DataGrid* grid = history();
        const QModelIndex cell =
            grid->gridModel()->index(grid->rowCount() - 1, grid->gridModel()->columnIndex(QStringLiteral("SupplierName")));
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QApplication::processEvents();
        auto* providers = grid->findChild<QComboBox*>(QStringLiteral("ssddServiceProvidersEditor"));
        ASSERT_NE(providers, nullptr);
        prompt().clear();
        // Answers the Officer's question with No, so that the set-up page is not opened in the
        // middle of the test.
        prompt().queueAnswer(ui::Answer::No);
        // Asking for the list raises the box in its place, and the two levels differ only in the
        // last sentence of the text.
        providers->showPopup();
        QApplication::processEvents();
        EXPECT_FALSE(providers->view()->isVisible()) << "an empty list opened";
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("IMTE - Service Performed By|There are no approved service providers "
                                                      "for this item type yet. They are set up in ZAV Modules > IMTE > "
                                                      "Configure Module, Service Providers List and Preferred Providers."
                                                      "\r\n\r\n") + QLatin1String(c.answer)});
        dialog.reset();
    }
}

// The dialog with the SMTP test server as the user's mail server.
class ItemNoticeTest : public ItemDialogTest, protected mailtest::PlainServerUse
{
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        // A skip is looked for again at this level, as returning from ItemDialogTest::SetUp does
        // not stop this one from attaching the server.
        if (IsSkipped() || HasFatalFailure())
            return;
        attachServer(QStringLiteral("imte"));
    }
};

TEST_P(ItemNoticeTest, TheHolderNoticeGoesOutAndRecordsItsStage)
{
    const QString address = token_ + QStringLiteral("@zavora.org");
    // The supplier and its link to type 1 supply the provider's name and the instruction that the
    // mail is expected to show. The angle brackets are there to test the escaping.
    insert(QStringLiteral("tblIMTE_SuppliersList"),
           {{"SupplierID", 1}, {"SupplierName", "Calib Co"}, {"City", "Perth"}, {"Active", 1}, {"ApprovedSupplier", 1}});
    insert(QStringLiteral("tblIMTE_PreferredSuppliers"),
           {{"fItemTypeID", 1}, {"fSupplierID", 1}, {"Rating", 1}, {"EstLeadTime", 3}, {"Instruction", "Ship <boxed>"}});
    // Due yesterday, so the notice is an overdue one. The holder's history already has a line,
    // which shows where the new one is put.
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", today().addDays(-1)}, {"HolderName", "Site Store"},
                                          {"HolderContact", address}, {"HolderHistory", "older line"}});
    openStored(1);
    prompt().queueAnswer(ui::Answer::No);  // send without viewing it
    get<QPushButton>("cmdNotify")->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("IMTE - Notify Holder|Do you wish to view the notification email before sending?")});
    const QList<QByteArray> messages = delivered();
    ASSERT_EQ(messages.size(), 1);
    const mailtest::Part message = mailtest::parse(messages.first());
    EXPECT_EQ(message.text("To"), address);
    EXPECT_EQ(message.text("Subject"), QStringLiteral("|Zavora| IMTE Service Overdue Notification for Site Store"));
    EXPECT_EQ(message.text("X-Zavora-CatalogNo"), QStringLiteral("Z000000000-1"));
    const mailtest::Part* html = message.find(QStringLiteral("text/html"));
    ASSERT_NE(html, nullptr);
    const QString body = QString::fromUtf8(html->decoded());
    // The body has non-breaking spaces (U+00A0) in place of blanks, so the wanted text is changed
    // in the same way before it is looked for.
    EXPECT_TRUE(body.contains(QStringLiteral("SERVICE OVERDUE!!").replace(QLatin1Char(' '), QChar(0xA0))));
    EXPECT_TRUE(body.contains(QStringLiteral("Calib Co").replace(QLatin1Char(' '), QChar(0xA0)))) << body.toStdString();
    // Two spellings are accepted because the blank may reach the body as an entity or as a
    // character. What counts is that the brackets arrive as &lt; and &gt;.
    EXPECT_TRUE(body.contains(QStringLiteral("Ship&nbsp;&lt;boxed&gt;")) || body.contains(QStringLiteral("&lt;boxed&gt;")))
        << "typed text is escaped";
    // An overdue notice is recorded as stage 2. The new history line goes above the older one,
    // with a line break between them.
    EXPECT_EQ(itemField(1, "NotificationSent").toInt(), 2);
    EXPECT_EQ(itemField(1, "HolderHistory").toString(),
              QStringLiteral("[%1]   Holder notified - Site Store (%2)\r\nolder line").arg(shown(today()), address));
}

// The notice the user views opens in front of the modal dialog, on it and
// modal, so that Send is clicked in the mail window, not on the dialog.
TEST_P(ItemNoticeTest, TheViewedHolderNoticeOpensInFrontOfTheDialog)
{
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", today().addDays(-1)}, {"HolderName", "Site Store"},
                                          {"HolderContact", token_ + QStringLiteral("@zavora.org")}});
    // Loaded by hand and not by openStored, because the modality has to be set before show(): Qt
    // does not apply a change to a window that is already visible.
    ASSERT_TRUE(LoadCurrentIMTEItem(1));
    dialog = std::make_unique<frmZAVDetailsIMTE>();
    dialog->setWindowModality(Qt::ApplicationModal);  // as ShowIMTEDetails runs it
    dialog->show();
    prompt().queueAnswer(ui::Answer::Yes);  // view it first
    get<QPushButton>("cmdNotify")->click();
    QApplication::processEvents();
    // activeModalWidget names the modal window that takes the input at the moment. It has to be
    // the mail window while that is open and the item dialog again once the mail is gone.
    auto* window = qobject_cast<mail::MailWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr) << "the mail window is in front";
    EXPECT_EQ(window->parentWidget(), dialog.get());
    EXPECT_TRUE(window->isVisible());
    // Found by its name and clicked like a user's Send; one message must then have reached the
    // test server.
    window->findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
    EXPECT_EQ(delivered().size(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog.get()) << "the dialog again, once it is sent";
}

TEST_P(ItemNoticeTest, AFailedSendRecordsNoStageAndNoLine)
{
    // The server's port is a closed one, so the connection fails and the notice cannot go out.
    useServer(mailtest::closedPort());
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", today().addDays(-1)}, {"HolderName", "Site Store"},
                                          {"HolderContact", "store@zavora.org"}, {"NotificationSent", 1}});
    openStored(1);
    // No to viewing the mail first, then Cancel to the box about the failed send.
    prompt().queueAnswer(ui::Answer::No).queueAnswer(ui::Answer::Cancel);
    get<QPushButton>("cmdNotify")->click();
    // The stage starts at 1, so a value that was kept can be told from one that was raised to 2 or
    // put back to 0.
    EXPECT_EQ(itemField(1, "NotificationSent").toInt(), 1);
    EXPECT_TRUE(itemField(1, "HolderHistory").toString().isEmpty());
}

// The tests make the configuration dialog themselves, after they have added their rows, because
// its grids are filled when it is built. The fixture owns the dialog just to close it before the
// base class is taken down.
class ConfigDialogTest : public zavtest::EquipmentTest
{
protected:
    void TearDown() override
    {
        dialog.reset();
        EquipmentTest::TearDown();
    }
    std::unique_ptr<frmZAVConfigIMTE> dialog;
};

TEST_P(ConfigDialogTest, AChangedIntervalRecomputesTheItemsWhenTheUserSaysYes)
{
    addType(1, QStringLiteral("Gauge"), 365);
    addItem(1, 1, QStringLiteral("G-1"), {{"LastServiceDone", QDate(2021, 3, 1)}, {"NextServiceDue", QDate(2022, 3, 1)}});
    dialog = std::make_unique<frmZAVConfigIMTE>();
    auto* grid = dialog->findChild<ui::DataGrid*>(QStringLiteral("ssgrdIMTETItemTypes"));
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->rowCount(), 1);
    EXPECT_EQ(grid->cell(0, QStringLiteral("RecommendedInterval")), QStringLiteral("1"));
    ui::GridModel* m = grid->gridModel();
    // The interval is a number and a unit in two cells, so the change from 1 Year to 6 Month takes
    // two edits. gbPromptUser1 then tells Save that it has to ask about the items.
    m->setData(m->index(0, m->columnIndex(QStringLiteral("RecommendedInterval"))), QStringLiteral("6"), Qt::EditRole);
    m->setData(m->index(0, m->columnIndex(QStringLiteral("IntervalUnits"))), QStringLiteral("Month"), Qt::EditRole);
    EXPECT_TRUE(dialog->gbPromptUser1);
    prompt().queueAnswer(ui::Answer::Yes);
    dialog->cmdSave_Click();
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().boxes()[0].title, QStringLiteral("IMTE - Update Recommended Service Interval"));
    // 6 Month are stored as 182 days. Counted from the last service on 1 March 2021 they reach 30
    // August: 153 days to 1 August and 29 more.
    EXPECT_EQ(value(QStringLiteral("SELECT RecommendedInterval FROM tblIMTE_ItemTypes")).toInt(), 182);
    EXPECT_EQ(itemField(1, "NextServiceDue").toString(), QStringLiteral("2021-08-30"));
}

// A saved type's Service Type chosen in its cell's drop-down (the arrow
// keys, then Enter) is stored as chosen; a type whose service type is
// missing stays in the grid.
TEST_P(ConfigDialogTest, AChosenServiceTypeIsStored)
{
    addType(1, QStringLiteral("Gauge"), 365);
    // No service type has the id 99, so a strict join with the service types would drop this row
    // from the grid.
    addType(2, QStringLiteral("Orphan"), 365, {{"fServiceTypeRequired", 99}});
    dialog = std::make_unique<frmZAVConfigIMTE>();
    dialog->show();
    auto* grid = dialog->findChild<ui::DataGrid*>(QStringLiteral("ssgrdIMTETItemTypes"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->cell(1, QStringLiteral("ItemTypeName")), QStringLiteral("Orphan")) << "listed without its service type";
    EXPECT_EQ(grid->cell(1, QStringLiteral("ServiceType")), QString());
    EXPECT_EQ(grid->cell(0, QStringLiteral("ServiceType")), QStringLiteral("Recalibration"));
    ui::GridModel* m = grid->gridModel();
    // The edit is made through the cell's own drop-down and not by setData, since the choice by
    // keyboard and its way into the model are what is tested.
    const QModelIndex cell = m->index(0, m->columnIndex(QStringLiteral("ServiceType")));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QApplication::processEvents();
    auto* editor = grid->findChild<QComboBox*>(QStringLiteral("ssddServiceTypesEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentText(), QStringLiteral("Recalibration"));
    QTest::keyClick(editor, Qt::Key_Down);  // the list by name: Inspection, Recalibration, Testing
    EXPECT_EQ(editor->currentText(), QStringLiteral("Testing"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter ends the editing, and the events still waiting are worked off before the cell is read.
    QApplication::processEvents();
    EXPECT_EQ(grid->cell(0, QStringLiteral("ServiceType")), QStringLiteral("Testing"));
    dialog->cmdSave_Click();
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(value(QStringLiteral("SELECT fServiceTypeRequired FROM tblIMTE_ItemTypes WHERE ItemTypeID = 1")).toInt(), 1);
    // The orphan's cell shows no service type, so a save that wrote the row back from the grid
    // would lose the 99.
    EXPECT_EQ(value(QStringLiteral("SELECT fServiceTypeRequired FROM tblIMTE_ItemTypes WHERE ItemTypeID = 2")).toInt(), 99)
        << "an untouched row is not written";
}

// The preferred provider's instruction and turnaround, written as the user
// types, each over what the window last showed or wrote; another user's
// instruction meanwhile refuses the typing with a box and is then shown.
TEST_P(ConfigDialogTest, PreferredProviderWritesAreHeldAgainstTheRowShown)
{
    addType(1, QStringLiteral("Gauge"), 365);
    insert(QStringLiteral("tblIMTE_SuppliersList"), {{"SupplierID", 1}, {"SupplierName", "Calib Co"}, {"Active", 1}, {"ApprovedSupplier", 1}});
    insert(QStringLiteral("tblIMTE_PreferredSuppliers"),
           {{"fItemTypeID", 1}, {"fSupplierID", 1}, {"Rating", 1}, {"EstLeadTime", 3}, {"Instruction", "Ship"}});
    dialog = std::make_unique<frmZAVConfigIMTE>();
    dialog->show();
    auto* grid = dialog->findChild<ui::DataGrid*>(QStringLiteral("ssgrdPreferredSuppliers"));
    auto* instruction = dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtSupplierInstruction"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(instruction, nullptr);
    ASSERT_EQ(grid->rowCount(), 1);
    // Making the row current is what fills the instruction box; the text belongs to the provider
    // selected in the grid.
    grid->setCurrentIndex(grid->gridModel()->index(0, grid->columnIndex(QStringLiteral("SupplierName"))));
    EXPECT_EQ(instruction->toPlainText(), QStringLiteral("Ship"));
    // Without this the typed text would go in front of "Ship".
    instruction->moveCursor(QTextCursor::End);
    QTest::keyClicks(instruction, QStringLiteral(" it"));
    // No Save is clicked: the typing itself writes. Each key has to be held against the text the
    // key before it stored, or the second one would already be refused.
    EXPECT_EQ(value(QStringLiteral("SELECT Instruction FROM tblIMTE_PreferredSuppliers")).toString(), QStringLiteral("Ship it"));
    ui::GridModel* m = grid->gridModel();
    // The turnaround and the instruction are in the same row, so writing the one must leave the
    // other as last typed.
    m->setData(m->index(0, m->columnIndex(QStringLiteral("LeadTime"))), QStringLiteral("9"), Qt::EditRole);
    EXPECT_EQ(value(QStringLiteral("SELECT EstLeadTime FROM tblIMTE_PreferredSuppliers")).toInt(), 9);
    EXPECT_EQ(value(QStringLiteral("SELECT Instruction FROM tblIMTE_PreferredSuppliers")).toString(), QStringLiteral("Ship it"));
    EXPECT_EQ(boxes(), QStringList());

    // Changed behind the window's back: the dialog still takes "Ship it" for the stored text.
    conn().exec(QStringLiteral("UPDATE tblIMTE_PreferredSuppliers SET Instruction = 'Theirs'"));
    // This key would make "Ship it!", but the row no longer holds "Ship it", so the write is
    // refused and the other user's text stays.
    QTest::keyClicks(instruction, QStringLiteral("!"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("IMTE - Update Preferred Supplier|"))) << boxes().first().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Instruction FROM tblIMTE_PreferredSuppliers")).toString(), QStringLiteral("Theirs"));
    // The events are let through and the row is made current again before the box is read, so that
    // the instruction shown belongs to the row as stored now.
    QApplication::processEvents();
    grid->setCurrentIndex(grid->gridModel()->index(0, grid->columnIndex(QStringLiteral("SupplierName"))));
    EXPECT_EQ(instruction->toPlainText(), QStringLiteral("Theirs")) << "the stored instruction shown again";
}

TEST_P(ConfigDialogTest, ANewTypeRowStartsWithItsDefaults)
{
    // No types are added, so row 0 is the line for a new one. Just the name is typed; the service
    // type 3, the 365 days and the category A have to come from the defaults of the new line.
    dialog = std::make_unique<frmZAVConfigIMTE>();
    auto* grid = dialog->findChild<ui::DataGrid*>(QStringLiteral("ssgrdIMTETItemTypes"));
    ui::GridModel* m = grid->gridModel();
    m->setData(m->index(0, m->columnIndex(QStringLiteral("ItemTypeName"))), QStringLiteral("Torch"), Qt::EditRole);
    dialog->cmdSave_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT fServiceTypeRequired FROM tblIMTE_ItemTypes WHERE ItemTypeName = 'Torch'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT RecommendedInterval FROM tblIMTE_ItemTypes WHERE ItemTypeName = 'Torch'")).toInt(), 365);
    EXPECT_EQ(value(QStringLiteral("SELECT Category FROM tblIMTE_ItemTypes WHERE ItemTypeName = 'Torch'")).toString(), QStringLiteral("A"));
}

class FilterDialogTest : public zavtest::EquipmentTest
{
protected:
    void TearDown() override
    {
        dialog.reset();
        EquipmentTest::TearDown();
    }
    // Looks in the dialog that is open at the moment, so it also works after a test has replaced
    // the dialog.
    QCheckBox* box(const QString& name) { return dialog->findChild<QCheckBox*>(name); }
    std::unique_ptr<frmZAVFilterIMTE> dialog;
};

TEST_P(FilterDialogTest, TypedTextsAreKeptAndSoughtAsTyped)
{
    addType(1, QStringLiteral("Gauge"), 365);
    addItem(1, 1, QStringLiteral("G-1"), {{"HolderName", "J\u00F8rgen O'Brien"}, {"NextServiceDue", today().addDays(30)}});
    addItem(2, 1, QStringLiteral("G-2"), {{"HolderName", "Jorgen"}, {"NextServiceDue", today().addDays(30)}});
    ResetIMTEFilter();
    dialog = std::make_unique<frmZAVFilterIMTE>();
    auto* holder = dialog->findChild<QLineEdit*>(QStringLiteral("txtIMTEHolder"));
    holder->setFocus();
    // The text is a piece from the middle of the name, so the search has to find it anywhere in
    // the holder's name.
    typeAsUser(holder, QStringLiteral("\u00F8rgen O'B"));
    dialog->cmdIMTERun_Click();
    EXPECT_EQ(gIMTEFilter.Holder, QStringLiteral("\u00F8rgen O'B"));
    EXPECT_TRUE(gIMTEFilter.UseCriterion[IMTEFilter::kHolder]);
    ui::GridModel grid;
    // The columns have to be set before the rows are loaded, since the cells are read by column
    // name.
    grid.setColumns(EquipmentGrid().gridColumns());
    ASSERT_EQ(GetIMTEItems(grid, gIMTEFilter, QStringLiteral("DEFAULT"), QString()), 0);
    ASSERT_EQ(grid.count(), 1);
    EXPECT_EQ(grid.cell(0, QStringLiteral("Identifier")), QStringLiteral("G-1"));
    // The second dialog is built from the filter that Run stored, so it shows whether the text
    // survives the way back into the box.
    dialog = std::make_unique<frmZAVFilterIMTE>();
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtIMTEHolder"))->text(), QStringLiteral("\u00F8rgen O'B"));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(FilterDialogTest, PresetsExcludeEachOtherAndRunStoresWhatIsShown)
{
    ResetIMTEFilter();
    dialog = std::make_unique<frmZAVFilterIMTE>();
    EXPECT_EQ(dialog->inputs().Statuses, QStringLiteral("12345"));
    // Ticking the overdue preset takes the tick off the one set before it and changes the statuses
    // from 12345 to 12347, so a preset brings its own choice of statuses.
    box(QStringLiteral("chkIMTEFilter(13)"))->setChecked(true);
    box(QStringLiteral("chkIMTEOverdue"))->setChecked(true);
    EXPECT_FALSE(box(QStringLiteral("chkIMTEFilter(13)"))->isChecked());
    EXPECT_EQ(dialog->inputs().Statuses, QStringLiteral("12347"));
    // This box adds the status 5, and the digits stay in rising order: 12347 becomes 123457. The
    // tick of the preset goes, because the statuses are no longer the ones it stands for.
    box(QStringLiteral("chkIMTEStatus(0)"))->setChecked(true);
    EXPECT_FALSE(box(QStringLiteral("chkIMTEOverdue"))->isChecked());
    EXPECT_EQ(dialog->inputs().Statuses, QStringLiteral("123457")) << "a status click leaves the preset";
    box(QStringLiteral("chkIMTEExpired"))->setChecked(true);
    EXPECT_FALSE(box(QStringLiteral("chkIMTEOverdue"))->isChecked());

    auto* location = dialog->findChild<QLineEdit*>(QStringLiteral("txtIMTELocation"));
    // Typing a text also ticks the box of its criterion, so a user does not have to switch it on
    // separately.
    QTest::keyClicks(location, QStringLiteral("Store"));
    EXPECT_TRUE(box(QStringLiteral("chkIMTEFilter(9)"))->isChecked());
    dialog->cmdIMTERun_Click();
    // Run stores what the window shows in two places: the global filter, which the search uses,
    // and the setting, which is read back by name here.
    EXPECT_EQ(gIMTEFilter.Location, QStringLiteral("Store"));
    EXPECT_TRUE(gIMTEFilter.ShowExpired);
    EXPECT_TRUE(gIMTEFilter.UseCriterion[IMTEFilter::kLocation]);
    EXPECT_EQ(GetRegSetting(QStringLiteral("IMTELocation")), QStringLiteral("Store"));

    // A new dialog takes its state from the stored filter, so the preset has to be ticked again in
    // it.
    dialog = std::make_unique<frmZAVFilterIMTE>();
    EXPECT_TRUE(box(QStringLiteral("chkIMTEExpired"))->isChecked());
    dialog->cmdIMTEReset_Click();
    // Reset is followed by Run before the stored values are looked at: the filter and the setting
    // must both be empty of the location then, and the preset must be off.
    dialog->cmdIMTERun_Click();
    EXPECT_EQ(gIMTEFilter.Statuses, QStringLiteral("123457"));
    EXPECT_FALSE(gIMTEFilter.ShowExpired);
    EXPECT_FALSE(gIMTEFilter.UseCriterion[IMTEFilter::kLocation]);
    EXPECT_EQ(GetRegSetting(QStringLiteral("IMTELocation")), QString());
}

class PanelTest : public zavtest::EquipmentTest
{
protected:
    void SetUp() override
    {
        EquipmentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Emptied before the module is installed; in the other order the module's own entries
        // would be thrown out again.
        ClearShellRegistry();
        ResetShellGlobals();
        logIn(1, QStringLiteral("Olga Officer"), kLevelAdministrator);
        conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = 2 WHERE UserID = 1"));
        InstallEquipmentModule();
    }
    void TearDown() override
    {
        board.reset();
        ClearShellRegistry();
        // The hooks are global and a test may have given them lambdas that hold references to its
        // local variables, which are gone by now. The board that calls them is closed first.
        equipmentPanelHooks() = {};
        EquipmentTest::TearDown();
    }
    std::unique_ptr<frmZAV> board;
};

TEST_P(PanelTest, ThePanelListsColoursAndCountsItsItems)
{
    addType(1, QStringLiteral("Gauge"), 365);
    // One item is overdue and the other is not but has the status 5, so each of the two rows is
    // coloured for its own reason.
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", today().addDays(-1)}, {"Notes", "first notes"}});
    addItem(2, 1, QStringLiteral("G-2"), {{"NextServiceDue", today().addDays(40)}, {"CurrentStatusID", 5}});
    addRecord(1, 1, QDate(2025, 3, 1), {}, {}, QStringLiteral("Calib Co"));
    board = std::make_unique<frmZAV>();
    board->ShowPanel(9);
    EquipmentPanelView* view = EquipmentPanelView::find(*board);
    ASSERT_NE(view, nullptr);
    ui::DataGrid* grid = view->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cell(0, QStringLiteral("Identifier")), QStringLiteral("G-1"));
    EXPECT_EQ(view->registerPanel().countLabel()->text(), QStringLiteral("Item 1 of 2"));
    // The notes and the service history follow the current row, so they belong to G-1 although
    // nothing was clicked.
    EXPECT_EQ(view->notesBox()->toPlainText(), QStringLiteral("first notes"));
    EXPECT_TRUE(view->historyBox()->toPlainText().contains(QStringLiteral("Calib Co")));
    ui::GridModel* m = grid->gridModel();
    // The warning colour is a matter of the single cell: the due date of G-1 is marked while
    // another cell in the same row keeps its column's colour.
    EXPECT_EQ(m->cellBackColor(0, m->columnIndex(QStringLiteral("NextService"))), QColor(255, 102, 102));
    EXPECT_EQ(m->cellBackColor(1, m->columnIndex(QStringLiteral("Status"))), QColor(102, 255, 255));
    EXPECT_EQ(m->cellBackColor(0, m->columnIndex(QStringLiteral("TypeName"))), QColor(183, 255, 255)) << "the column's own colour";
    // A position on the screen is turned into a column of the model here, as the two orders need
    // not be the same.
    EXPECT_EQ(grid->columnAtPosition(1), m->columnIndex(QStringLiteral("Category"))) << "the default display order";
    view->registerPanel().headClick(m->columnIndex(QStringLiteral("Identifier")));
    // The second click on the same heading turns the order round to descending. G-1 moves from the
    // first row to the second, and the current row has to move along with it.
    view->registerPanel().headClick(m->columnIndex(QStringLiteral("Identifier")));
    EXPECT_EQ(grid->cell(0, QStringLiteral("Identifier")), QStringLiteral("G-2"));
    EXPECT_EQ(gIMTESortOrder, QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier DESC"));
    EXPECT_EQ(grid->cell(grid->currentRow(), QStringLiteral("Identifier")), QStringLiteral("G-1")) << "the item stays current";
}

TEST_P(PanelTest, TheContextMenuOpensTheItemThroughItsHookAndOffersTheReminderOnceThereIsOne)
{
    addType(1, QStringLiteral("Gauge"), 365);
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", today().addDays(3)}, {"HolderName", "Site Store"}});
    addItem(2, 1, QStringLiteral("G-2"), {{"NextServiceDue", today().addDays(9)}});
    QList<int> opened;
    // Takes the place of the modal dialog. For an existing item it loads the item, for the id 0 it
    // acts like a user who saves a new one: it adds the row, fills the global and returns the new
    // id. The returned id is what the panel goes by when it picks the current row afterwards.
    equipmentPanelHooks().showDetails = [this, &opened](QWidget*, int itemID) {
        opened << itemID;
        if (itemID > 0)
            return LoadCurrentIMTEItem(itemID) ? itemID : 0;
        addItem(3, 1, QStringLiteral("G-3"), {{"NextServiceDue", today().addDays(20)}});
        gCurrentIMTEItem.ItemID = 3;
        gCurrentIMTEItem.Identifier = QStringLiteral("G-3");
        return 3;
    };
    board = std::make_unique<frmZAV>();
    board->ShowPanel(9);
    EquipmentPanelView* view = EquipmentPanelView::find(*board);
    ASSERT_NE(view, nullptr);
    ui::DataGrid* grid = view->grid();
    const auto current = [grid] { return grid->cell(grid->currentRow(), QStringLiteral("Identifier")); };

    ui::ScopedScriptedPopupChooser menu;
    // One choice for each of the next three menus: New, Edit, and one closed without choosing.
    // They are used in this order.
    menu->queueChoice(frmZAVPopupIMTE::kNew).queueChoice(frmZAVPopupIMTE::kEdit).queueDismiss();
    view->ssgrdIMTE_ContextMenu({});
    EXPECT_EQ(current(), QStringLiteral("G-3")) << "the saved item is current";
    // The row is looked up by its ItemID, because the list was loaded again with a third item and
    // the row numbers cannot be relied on.
    grid->setCurrentRow(grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("ItemID")), QStringLiteral("2")));
    view->ssgrdIMTE_ContextMenu({});
    EXPECT_EQ(current(), QStringLiteral("G-2")) << "the edited item stays current";
    // New asks for the id 0 and Edit for the id of the current row.
    EXPECT_EQ(opened, (QList<int>{0, 2}));
    view->ssgrdIMTE_ContextMenu({});
    // Each menu that was shown is kept, the dismissed one included, so the visibility of its
    // entries can be checked afterwards.
    ASSERT_EQ(menu->popups().size(), 3);
    EXPECT_FALSE(menu->popups().at(2).items.at(frmZAVPopupIMTE::kSendReminder).visible)
        << "no reminder until the e-mail notifications give one";

    // With the holder notice given, "Selected Item" hands it the current row.
    QString notified;
    // Once this hook is set the menu can offer the reminder. The lambda reads the global item, so
    // the panel must have loaded the current row before it calls the hook.
    equipmentPanelHooks().notifyHolder = [&notified](QWidget*) {
        notified = gCurrentIMTEItem.Identifier + QLatin1Char('|') + gCurrentIMTEItem.HolderName;
        return true;
    };
    grid->setCurrentRow(grid->gridModel()->findRow(grid->columnIndex(QStringLiteral("ItemID")), QStringLiteral("1")));
    menu->queueChoice(frmZAVPopupIMTE::kSelectedItem).queueChoice(frmZAVPopupIMTE::kAllOverdueItems);
    view->ssgrdIMTE_ContextMenu({});
    EXPECT_EQ(notified, QStringLiteral("G-1|Site Store"));
    view->ssgrdIMTE_ContextMenu({});
    // A queued choice that the menu does not offer is noted as a plan error and nothing is run,
    // which is how the hidden entry shows.
    EXPECT_EQ(menu->planErrors().size(), 1) << "All Overdue Items is hidden";
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(PanelTest, ADoubleClickOpensTheItemsFolderUnderItsType)
{
    // The dot in the type's name and the slash in the identifier each become an underscore, which
    // gives "[Gauge_Set]/A_1". Left alone, the slash would make a folder within a folder.
    addType(1, QStringLiteral("Gauge.Set"), 365);
    addItem(1, 1, QStringLiteral("A/1"), {{"NextServiceDue", today().addDays(3)}});
    board = std::make_unique<frmZAV>();
    board->ShowPanel(9);
    EquipmentPanelView* view = EquipmentPanelView::find(*board);
    ASSERT_NE(view, nullptr);

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    gRecordsPath = root.path() + QLatin1Char('/');
    gIMTERecordsPath = root.path() + QStringLiteral("/IMTE Records/");
    ASSERT_TRUE(QDir().mkpath(gIMTERecordsPath));
    // A root without its mark (a share's mount point holding a stale local
    // tree) takes no folder.
    zavtest::UrlCatcher catcher;
    view->ssgrdIMTE_DblClick();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().contains(QStringLiteral("cannot be reached"))) << boxes().first().toStdString();
    // The refusal comes before any folder is made, so nothing of the item's path may be found
    // under the root.
    EXPECT_TRUE(QDir(gIMTERecordsPath).isEmpty());
    EXPECT_TRUE(catcher.opened.isEmpty());

    ASSERT_TRUE(MarkRecordsRoot(root.path()));
    prompt().clear();
    // The root is marked now, but the folder for these records does not exist. That is answered
    // with a box of its own and not with the one about the root.
    gIMTERecordsPath = QStringLiteral("/nonexistent/IMTE Records/");
    view->ssgrdIMTE_DblClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Setup Records Location|Please have your Administrator set up "
                                                  "the ZAV records folders manually.")});

    prompt().clear();
    gIMTERecordsPath = root.path() + QStringLiteral("/IMTE Records/");
    // With the mark and the folder both in place the double click makes the missing folders and
    // then opens the item's own.
    view->ssgrdIMTE_DblClick();
    const QString folder = gIMTERecordsPath + QStringLiteral("[Gauge_Set]/A_1");
    EXPECT_TRUE(QDir(folder).exists());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(QDir::cleanPath(catcher.opened.first().toLocalFile()), QDir::cleanPath(folder));
    // Emptied because the temporary root they point to is deleted with this test.
    gIMTERecordsPath.clear();
    gRecordsPath.clear();
}

TEST_P(PanelTest, TheAlertPageAndTheMonitorsCheckTakeTheHoldersDueItems)
{
    addType(1, QStringLiteral("Gauge"), 365);
    // User 1, who is logged in, holds one item that is due soon and one overdue. G-3 is overdue as
    // well but belongs to user 2, so the page must come to two rows and not three.
    addItem(1, 1, QStringLiteral("G-1"), {{"NextServiceDue", today().addDays(2)}, {"HolderUserID", 1}});
    addItem(2, 1, QStringLiteral("G-2"), {{"NextServiceDue", today().addDays(-4)}, {"HolderUserID", 1}});
    addItem(3, 1, QStringLiteral("G-3"), {{"NextServiceDue", today().addDays(-4)}, {"HolderUserID", 2}});
    // The check and the page are looked up in the shell's registry, so this also proves that
    // installing the module put them there.
    const AlertCheckFn* check = FindAlertCheck(kOutstandingIMTECheckOrder);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE((*check)(gCurrentUser, false));
    const AlertPageSource* page = FindAlertPage(8);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titlePrefix, QStringLiteral("IMTE - Item Service Notifications for "));
    ui::DataGrid alerts;
    // The page brings its own columns, and they have to be in the grid before fill() writes the
    // rows.
    alerts.setColumns(page->columns);
    page->fill(alerts);
    ASSERT_EQ(alerts.rowCount(), 2);
    // The overdue item comes first although it was added second: its date lies 4 days back, that
    // of G-1 is 2 days ahead.
    EXPECT_EQ(alerts.cell(0, QStringLiteral("Identifier")), QStringLiteral("G-2"));
    EXPECT_EQ(alerts.cell(0, QStringLiteral("Indicator")), QStringLiteral("OVERDUE!"));
    EXPECT_EQ(alerts.cell(1, QStringLiteral("Indicator")), QStringLiteral("IMPENDING"));
    EXPECT_EQ(alerts.cell(0, QStringLiteral("HolderName")), QStringLiteral("Olga Officer")) << "the holder user's name";
    EXPECT_TRUE(alerts.isColumnHidden(QStringLiteral("LastServicedBy")));
    EXPECT_FALSE(alerts.isColumnHidden(QStringLiteral("Indicator")));
}

ZAV_INSTANTIATE_DB_TEST(ItemDialogTest);
// ItemNoticeTest needs its own line although it derives from ItemDialogTest: the tests belong to
// the suite they are written for and are not run again for a derived one.
ZAV_INSTANTIATE_DB_TEST(ItemNoticeTest);
ZAV_INSTANTIATE_DB_TEST(ConfigDialogTest);
ZAV_INSTANTIATE_DB_TEST(FilterDialogTest);
ZAV_INSTANTIATE_DB_TEST(PanelTest);

}  // namespace
