// The document details dialog driven through its named controls on both
// engines: documents made from each of the five sources with their files
// and Office properties read back, variants, versions and profiles saved,
// typing and name completion, and failed saves that keep what was typed.
#include "DocumentsFixture.h"
#include "OfficePackageReader.h"

#include "core/Globals.h"
#include "documents/DocDetailsRules.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentQuery.h"
#include "documents/DocumentsGrid.h"
#include "documents/OfficeDocuments.h"
#include "documents/VersionFile.h"
#include "documents/frmZAVDetailsDocInfo.h"
#include "lists/ConfigState.h"
#include "platform/sys/Folders.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/WidgetHelpers.h"
#include "support/TempHome.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace documentstest {

using namespace zav;

// Drives a real frmZAVDetailsDocInfo by clicks and keystrokes, then checks the boxes, the database
// rows and the files it leaves. SetUp fills a register with users, types, a template and a theme;
// a test adds documents, lists them with loadGrid, and passes a gridRow to open, which fills
// gCurrentDocument and gDocDetailsMode before the dialog is built. The small accessors find
// controls by object name in whichever dialog the member dialog holds, so changing that pointer
// changes the window they act on. The grid and the two globals are shared with the dialog, so a
// row must be looked up again after the grid is reloaded, and box answers must be queued before
// the click that raises the box.
class DocDetailsDialogTest : public DocumentsTest
{
protected:
    // Runs the base set-up first because the database calls below need its connection. Folders
    // come before the template is made, and the template before the type row that stores its path.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or fatal failure in the base returns from the base function alone, so it has to
        // be tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The Excel file that the import case copies is taken from Templates under this folder.
        // TearDown sets the folder back to empty.
        sys::setProgramDataFolder(QStringLiteral(ZAV_BUILD_DATA_DIR));
        DetectOfficeVersions();
        ResetOfficeDocumentMessages();
        home = zavtest::currentHome().path();
        useRecordsRoot(home + QStringLiteral("/records/"));
        gDocInfoRecordsPath = home + QStringLiteral("/records/Documented Information/");
        gCommonDocumentsPath = home + QStringLiteral("/common/");
        clearRegister();
        conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET CompanyCode = 'ACME'"));
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess WHERE UserID = 3"));
        // The tests count on these names: "ad" begins Ada Admin and no other user here, and "zz"
        // begins none. Olga's "QA Lead" is read back later as the "Authors Title" property of the
        // files she creates.
        addUser(1, QStringLiteral("Ada Admin"), QStringLiteral("ada@zavora.org"), 2, QStringLiteral("Manager"));
        addUser(3, QStringLiteral("Olga Officer"), QStringLiteral("olga@zavora.org"), 1, QStringLiteral("QA Lead"));
        addUser(4, QStringLiteral("Uma User"), QStringLiteral("uma@zavora.org"), 0, QStringLiteral("Fitter"));
        // "Form" comes first by name and has no template; "Procedure" has one.
        addType(2, QStringLiteral("Procedure"), true, false, QStringLiteral("PR"));
        addType(3, QStringLiteral("Form"), true, false, QStringLiteral("FM"));
        QDir().mkpath(gDocInfoRecordsPath + QStringLiteral("Templates"));
        // The path goes in without an extension; the one returned is kept, since it is stored in
        // the type row below and copied as a ready Office file by the approval test.
        templatePath = CreateOfficeDocument(QStringLiteral("Word"), gDocInfoRecordsPath + QStringLiteral("Templates/Template_2"));
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoTypes SET DocTemplatePath = ? WHERE DocTypeID = 2"), {templatePath});
        addTheme(1, QStringLiteral("Safety"));
        // The handler captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        SetHelpContextHandler([this](int id) { helpIds << id; });
    }
    // Undoes in process-wide state what SetUp and open changed, so that the next test starts
    // clean, and leaves the base tear-down to the end.
    void TearDown() override
    {
        // The dialog goes first because it was given a pointer to grid and was opened on the
        // globals that are reset below.
        dialog.reset();
        catcher.release();
        SetHelpContextHandler({});
        sys::setProgramDataFolder(QString());
        gCurrentDocument = DocumentRecord();
        gDocDetailsMode = 0;
        DocumentsTest::TearDown();
    }

    // The documents as the panel lists them, one row per version.
    void loadGrid()
    {
        grid.setColumns(DocumentsGrid().gridColumns());
        DocumentListArgs a;
        // Takes in types 2 and 3, which SetUp adds; a document of a type outside this list would
        // not be found by gridRow.
        a.typeIDs = QStringLiteral("1;2;3");
        a.view = 1;
        // One digit for each work status, from 0 for DRAFT to 7 for OBSOLETE, so no version is
        // left out because of its status.
        a.workStatusDigits = QStringLiteral("01234567");
        RetrieveDocumentList(grid, a);
    }
    // Finds a row by document and version level, not by variant: the first match wins. Returns -1
    // if there is none, which open takes as "no row".
    int gridRow(int catalogueID, const QString& version = QStringLiteral("A"))
    {
        for (int r = 0; r < grid.count(); ++r)
            if (grid.cell(r, QStringLiteral("CatalogueID")).toInt() == catalogueID
                && grid.cell(r, QStringLiteral("VersionLevel")) == version)
                return r;
        return -1;
    }

    // Opens the dialog as ShowDocInfoDetails prepares it, without its modal loop.
    frmZAVDetailsDocInfo& open(short mode, int row = -1)
    {
        const bool hasRow = row >= 0;
        // A new or copied document starts from an empty record, and a copy takes just the category
        // and system from its source row. The other modes load the record from the row, so they
        // need a valid one.
        if (mode == kNewDocument || mode == kCopyDocument) {
            ClearCurrentDocument();
            if (mode == kCopyDocument && hasRow) {
                gCurrentDocument.CategoryName = grid.cell(row, QStringLiteral("CategoryName"));
                gCurrentDocument.ZAVSystemName = grid.cell(row, QStringLiteral("ZAVSystemName"));
            }
        } else {
            LoadCurrentDocumentFromRow(grid, row, mode);
        }
        // The constructor receives the grid and the row but not the mode, so the mode has to be in
        // the global before the dialog is built.
        gDocDetailsMode = mode;
        // The new dialog is built before the assignment destroys the one held until now, so for a
        // moment both exist. A test that needs the old one gone first resets it itself. show() is
        // used in place of a modal loop so that control returns to the test.
        dialog = std::make_unique<frmZAVDetailsDocInfo>(&grid, row);
        dialog->show();
        return *dialog;
    }

    // Finds a control by type and object name, and reports the name if it is missing. It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    template <typename T>
    T* get(const QString& name) const
    {
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // The indexes the tests use: 0 is the document number, 1 the title, 2 the variant level, 3 the
    // variant definition and 5 the office location.
    QLineEdit* detail(int i) const { return get<QLineEdit>(QStringLiteral("txtDocDetail_%1").arg(i)); }
    // Here 0 is the owner, 1 the owner's address, 2 the version level, 3 the approver and 4 a date
    // one year after the approval.
    QLineEdit* change(int i) const { return get<QLineEdit>(QStringLiteral("txtDocChange_%1").arg(i)); }
    // The source of the file: 0 a new Office document, 1 the type's template, 2 a copy of the
    // selected document, 3 an imported file, 4 a linked address.
    QRadioButton* option(int i) const { return get<QRadioButton>(QStringLiteral("optDocSource_%1").arg(i)); }
    ui::DataCombo* combo(const char* name) const { return get<ui::DataCombo>(QLatin1String(name)); }
    bool saveEnabled() const { return get<QPushButton>(QStringLiteral("cmdSave"))->isEnabled(); }
    // Qt ignores click() on a disabled button, so calling this while Save is off does nothing at
    // all; tests that depend on the save check saveEnabled or its results.
    void save() const { get<QPushButton>(QStringLiteral("cmdSave"))->click(); }
    // Sends real key events, so the dialog's typing rules run, which setText would not guarantee.
    // The keys go in at the cursor and add to what is there: " Gear" typed into "Lifting" gives
    // "Lifting Gear".
    void typeInto(QLineEdit* box, const QString& text) const
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    // Chooses a row as a user would. A failed ASSERT here leaves pick but not the calling test,
    // which goes on with the old choice.
    static void pick(QComboBox* box, const QString& text)
    {
        const int row = box->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        box->setCurrentIndex(row);
        // Qt sends activated for a user's choice and not for setCurrentIndex, so it is emitted by
        // hand for handlers that listen to it.
        emit box->activated(row);
    }

    int count(const char* table, const QString& where = QStringLiteral("1 = 1"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table) + QStringLiteral(" WHERE ") + where).toInt();
    }
    // Reads one column of one version as text. A version that is not stored gives an empty string,
    // while a stored status of 0 gives "0", so the two can be told apart.
    QString versionField(int document, int variant, const QString& level, const char* column)
    {
        return field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QLatin1String(column),
                     QStringLiteral("fCatalogueID = ? AND fVariantLevelID = ? AND VersionLevel = ?"), {document, variant, level})
            .toString();
    }
    // The log is kept newest first with lines ending in "\r\n", which is why tests look for a new
    // entry at its start.
    QString history(int document)
    {
        return field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("HistoryLog"), QStringLiteral("CatalogueID = ?"),
                     {document})
            .toString();
    }
    // Builds the path where a version's file is expected, from the catalogue name, the variant and
    // version suffix, and the extension. Tests use it both to place source files and to look for
    // the ones the dialog makes.
    QString filePath(int document, int variant, const QString& level, const QString& ext)
    {
        return gDocInfoRecordsPath + QStringLiteral("Folder 1/") + RetrieveCatalogFileName(document)
            + FileVersionSuffix(variant, level) + ext;
    }

    QString home;
    QString templatePath;
    // Declared before dialog, so that it is destroyed after it; the dialog holds a pointer to this
    // grid.
    ui::GridModel grid;
    std::unique_ptr<frmZAVDetailsDocInfo> dialog;
    // Takes the file and https addresses that would otherwise go to the desktop, and keeps them in
    // opened for the tests to check.
    zavtest::UrlCatcher catcher{{QStringLiteral("file"), QStringLiteral("https")}};
    QList<int> helpIds;
};

TEST_P(DocDetailsDialogTest, ANewDocumentOpensWithWhatItProposes)
{
    open(kNewDocument);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Document"));
    EXPECT_EQ(combo("sscboDocType")->text(), QStringLiteral("Form"));
    EXPECT_EQ(combo("sscboZAVSystem")->text(), QStringLiteral("All ZAV Systems"));
    // ACME is the company code and FM the letters of the type Form, both from SetUp; 01 is the
    // first number in a register with no documents.
    EXPECT_EQ(detail(0)->text(), QStringLiteral("ACME-QA-FM-01"));
    EXPECT_EQ(detail(2)->text(), QStringLiteral("1"));
    EXPECT_EQ(detail(4)->text(), QStringLiteral("Olga Officer"));
    EXPECT_EQ(change(0)->text(), QStringLiteral("Olga Officer"));
    EXPECT_EQ(change(2)->text(), QStringLiteral("A"));
    EXPECT_EQ(combo("sscboPriority")->text(), QStringLiteral("Low"));
    EXPECT_EQ(combo("sscboThemes")->currentId(), 0);
    EXPECT_EQ(combo("sscboOfficeList")->text(), QStringLiteral("Word"));
    auto* tabs = get<QTabWidget>(QStringLiteral("sstabDocInfo"));
    // A new document hides tab 1 and shows tab 2, the reverse of what editing a profile does with
    // tab 2.
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_TRUE(tabs->isTabVisible(2));
    EXPECT_EQ(get<QPushButton>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&Next"));
    // Nothing has been typed as a title yet, and without one the document cannot be saved.
    EXPECT_FALSE(saveEnabled());
    // Form has no template: a new Office document; Procedure has one.
    EXPECT_TRUE(option(0)->isChecked());
    EXPECT_FALSE(option(1)->isEnabled());
    EXPECT_FALSE(option(2)->isEnabled());
    // Changing the type must move two things along: the source goes from a blank document to the
    // template, and the number from FM to PR.
    pick(combo("sscboDocType"), QStringLiteral("Procedure"));
    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_TRUE(get<QPushButton>(QStringLiteral("cmdPreview"))->isEnabled());
    EXPECT_EQ(detail(0)->text(), QStringLiteral("ACME-QA-PR-01"));
    get<QPushButton>(QStringLiteral("cmdHelp"))->click();
    EXPECT_EQ(helpIds, QList<int>{1040});
}

// Typing the first letters of a theme into the closed theme combo chooses
// it, as in the other combos.
TEST_P(DocDetailsDialogTest, TypingTheFirstLettersOfAChoiceChoosesIt)
{
    // With Safety from SetUp there are now three themes beginning with S, so the second letter has
    // to decide. The cases mix upper and lower case because the match ignores it.
    addTheme(2, QStringLiteral("Sustainability"));
    addTheme(3, QStringLiteral("Security"));
    open(kNewDocument);
    const struct
    {
        const char* combo;
        const char* typed;
        const char* chosen;
    } cases[] = {{"sscboThemes", "su", "Sustainability"}, {"sscboThemes", "Se", "Security"},
                 {"sscboThemes", "Sa", "Safety"},         {"sscboDocType", "P", "Procedure"},
                 {"sscboPriority", "cr", "Critical"},     {"sscboZAVSystem", "Q", "Quality"}};
    for (const auto& c : cases) {
        ui::DataCombo* box = combo(c.combo);
        // The combo stays closed here, so the keys go to the combo itself and not to its list.
        box->setFocus();
        // Past the keyboard's search interval: each case starts a new search.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(box, QLatin1String(c.typed));
        EXPECT_EQ(box->text(), QLatin1String(c.chosen)) << c.combo << " " << c.typed;
    }
    // The same with the list dropped down: Enter takes the row typed to.
    ui::DataCombo* themes = combo("sscboThemes");
    // Puts the choice back to the first row whatever the cases above left, so that the result
    // below comes from the keys typed into the list.
    themes->setCurrentRow(0);
    themes->setFocus();
    themes->showPopup();
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // While the list is down the keys belong to its view, so they are sent there and not to the
    // combo.
    QTest::keyClicks(themes->view(), QStringLiteral("sus"));
    QTest::keyClick(themes->view(), Qt::Key_Return);
    EXPECT_EQ(themes->text(), QStringLiteral("Sustainability"));
    // The id is the 2 given to addTheme above, which shows that the stored key follows the text.
    EXPECT_EQ(themes->currentId(), 2);
}

TEST_P(DocDetailsDialogTest, TypingKeepsTheRulesAndCompletesNames)
{
    open(kNewDocument);
    // The apostrophe is dropped as it is typed, while double quotes are let through: Site's
    // becomes Sites.
    typeInto(detail(1), QStringLiteral("Site's \"Rules\""));
    EXPECT_EQ(detail(1)->text(), QStringLiteral("Sites \"Rules\""));
    EXPECT_TRUE(saveEnabled());
    detail(1)->clear();
    // clear() empties the box without a key press, so a Backspace in the empty box gives the
    // dialog a keystroke to react to. Save must be off after it.
    QTest::keyClick(detail(1), Qt::Key_Backspace);
    EXPECT_FALSE(saveEnabled());
    typeInto(detail(1), QStringLiteral("Rules"));

    // The owner completes to a user and brings the user's address.
    change(0)->clear();
    // Two letters are enough: the box fills with the stored name and selects the part not typed,
    // "a Admin", so that the next key replaces it.
    typeInto(change(0), QStringLiteral("ad"));
    EXPECT_EQ(change(0)->text(), QStringLiteral("Ada Admin"));
    EXPECT_EQ(change(0)->selectedText(), QStringLiteral("a Admin"));
    EXPECT_EQ(change(1)->text(), QStringLiteral("ada@zavora.org"));
    // The box holds the name as stored; Backspace takes the completion back.
    QTest::keyClick(change(0), Qt::Key_Backspace);
    EXPECT_EQ(change(0)->text(), QStringLiteral("Ad"));
    // The address belongs to a complete user name, so it has to go as soon as the name is no
    // longer one.
    EXPECT_EQ(change(1)->text(), QString());
    // Text no user begins with stays as typed.
    typeInto(change(0), QStringLiteral("zz"));
    EXPECT_EQ(change(0)->text(), QStringLiteral("Adzz"));
    EXPECT_EQ(change(1)->text(), QString());
    // The variant level and version boxes are never typed into.
    EXPECT_FALSE(detail(2)->isEnabled());
    EXPECT_FALSE(change(2)->isEnabled());
}

// Ctrl+A, pressed as a user presses it (Ctrl down, A, Ctrl up), selects the
// whole Variant Definition and the whole owner, so that typing replaces
// them; the owner then brings the new user's address.
TEST_P(DocDetailsDialogTest, CtrlAThenTypingReplacesTheDefinitionAndTheOwner)
{
    open(kNewDocument);
    // End first drops an earlier selection and puts the cursor last. Ctrl goes down and up as keys
    // of its own, so the selection has to survive the release too and must not be taken for
    // typing.
    const auto selectAll = [](QLineEdit* box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyPress(box, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyRelease(box, Qt::Key_Control);
    };
    QLineEdit* definition = detail(3);  // Variant Definition
    definition->setText(QStringLiteral("Original"));
    selectAll(definition);
    EXPECT_EQ(definition->selectedText(), QStringLiteral("Original"));
    // If the selection had been lost, the keys would have been added at the end and the box would
    // read "OriginalDraft".
    QTest::keyClicks(definition, QStringLiteral("Draft"));
    EXPECT_EQ(definition->text(), QStringLiteral("Draft"));

    change(0)->clear();
    typeInto(change(0), QStringLiteral("ad"));
    // The rest of the test is about replacing a completed name, so it stops here if the completion
    // did not happen.
    ASSERT_EQ(change(0)->text(), QStringLiteral("Ada Admin"));
    selectAll(change(0));
    EXPECT_EQ(change(0)->selectedText(), QStringLiteral("Ada Admin"));
    EXPECT_EQ(change(1)->text(), QStringLiteral("ada@zavora.org")) << "selecting changes nothing";
    QTest::keyClicks(change(0), QStringLiteral("zz"));
    // The whole name is replaced, giving "zz" and not "Ada Adminzz", and the address of the former
    // owner goes with it.
    EXPECT_EQ(change(0)->text(), QStringLiteral("zz"));
    EXPECT_EQ(change(1)->text(), QString()) << "no user begins so";
}

// Creates one document per source in a loop. A pass opens a fresh dialog, fills in type and title,
// saves, and then uses the id left in gCurrentDocument to find the new rows and file.
TEST_P(DocDetailsDialogTest, ADocumentIsCreatedFromEachOfTheFiveSources)
{
    // A document with its own file to copy from.
    addDocument(40, 3, QStringLiteral("ACME-QA-FM-40"), QStringLiteral("Source Form"));
    addVariant(40, 1, QStringLiteral("Olga Officer"), QStringLiteral("Olga Officer"));
    // A plain text source has a type that no other case produces, so a ".txt" result can only have
    // come from the copy.
    addVersion({.document = 40, .fileType = QStringLiteral(".txt"), .repository = gDocInfoRecordsPath});
    QDir().mkpath(gDocInfoRecordsPath + QStringLiteral("Folder 1"));
    QFile own(filePath(40, 1, QStringLiteral("A"), QStringLiteral(".txt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("form body");
    // Closed before the dialog runs, so that the bytes are on disk when it copies the file.
    own.close();
    const QString imported = home + QStringLiteral("/outside/Imported.xlsx");
    QDir().mkpath(home + QStringLiteral("/outside"));
    // Placed outside the records folder, so that the file found there later must have been brought
    // in by the import.
    QFile::copy(sys::programDataFolder() + QStringLiteral("/Templates/Excel.xlsx"), imported);

    struct Case
    {
        int option;
        const char* type;
        const char* title;
        const char* expectedType;
    };
    // The last column is the value expected in FileType and, apart from URL, also the extension of
    // the file made.
    const Case cases[] = {{0, "Form", "New Blank", ".docx"},
                          {1, "Procedure", "From Template", ".docx"},
                          {2, "Form", "Copied", ".txt"},
                          {3, "Form", "Imported", ".xlsx"},
                          {4, "Form", "Linked", "URL"}};
    for (const Case& c : cases) {
        // Reloaded on each pass because the pass before added a document, which may have moved the
        // source to another row.
        loadGrid();
        const int sourceRow = gridRow(40);
        open(c.option == 2 ? kCopyDocument : kNewDocument, sourceRow);
        // No option is clicked for cases 1 and 2: picking Procedure selects the template, and copy
        // mode selects the copy. They therefore check these automatic choices as well.
        pick(combo("sscboDocType"), QLatin1String(c.type));
        typeInto(detail(1), QLatin1String(c.title));
        if (c.option == 3 || c.option == 4) {
            // The file box opens at once; cancelled, the path is typed.
            prompt().queueCancel();
            option(c.option)->click();
            // The spaces and the tab around the address are there on purpose; the stored
            // ExternalPath must come out without them.
            get<QPlainTextEdit>(QStringLiteral("txtExternalPathUrl"))
                ->setPlainText(c.option == 3 ? imported : QStringLiteral(" \thttps://intranet.acme.example/linked "));
        } else if (c.option == 0) {
            option(0)->click();
        }
        ASSERT_TRUE(saveEnabled()) << c.title;
        save();
        EXPECT_FALSE(dialog->isVisible()) << c.title;
        // The dialog has closed, and the global is how the new id gets out. Document 40 was the
        // highest before, so a new one must be above it.
        const int id = gCurrentDocument.CatalogueID;
        ASSERT_GT(id, 40) << c.title;
        EXPECT_EQ(count("tblZAV_DocInfoRegisterVariants", QStringLiteral("fCatalogueID = %1").arg(id)), 1);
        EXPECT_EQ(versionField(id, 1, QStringLiteral("A"), "FileType"), QLatin1String(c.expectedType)) << c.title;
        // The day is written out in full, so this and the other history checks need the test clock
        // to stand at 16/12/2026.
        EXPECT_EQ(history(id), QStringLiteral("16/12/2026 New Document created by Olga Officer.")) << c.title;
        const QString made = filePath(id, 1, QStringLiteral("A"), QLatin1String(c.expectedType));
        // A linked document stores the address and makes no file. For this case made ends in
        // "URL", and nothing may exist there.
        if (c.option == 4) {
            EXPECT_EQ(versionField(id, 1, QStringLiteral("A"), "ExternalPath"), QStringLiteral("https://intranet.acme.example/linked"));
            EXPECT_FALSE(QFileInfo::exists(made));
            continue;
        }
        ASSERT_TRUE(QFileInfo(made).isFile()) << c.title;
        EXPECT_TRUE(QFileInfo(made).permissions() & QFileDevice::WriteOwner) << c.title;  // a DRAFT stays writable
        if (c.option == 2) {
            QFile copy(made);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            // The bytes are compared as they are; the source is not an Office file, so there are
            // no document properties to read.
            EXPECT_EQ(copy.readAll(), QByteArray("form body"));
        } else {
            EXPECT_EQ(coreProperty(made, "title"), QLatin1String(c.title)) << c.title;
            EXPECT_EQ(customProperty(made, "Catalog No"), RetrieveCatalogFileName(id)) << c.title;
            EXPECT_EQ(customProperty(made, "Authors Title"), QStringLiteral("QA Lead")) << c.title;
            EXPECT_EQ(customProperty(made, "Version"), QStringLiteral("A")) << c.title;
            EXPECT_EQ(coreProperty(made, "category"), QLatin1String(c.type)) << c.title;
        }
    }
    // The files were handed to the desktop to open, the address as given.
    EXPECT_EQ(catcher.opened.size(), 5);
    EXPECT_EQ(catcher.opened.last().toString(), QStringLiteral("https://intranet.acme.example/linked"));
    // The plan consists of the two cancels queued for Imported and Linked.
    EXPECT_TRUE(prompt().planUsedExactly());
}

// With the versions table renamed away, the version is the step that fails. The counts of 0 then
// prove that no document or variant row stays behind from the same save.
TEST_P(DocDetailsDialogTest, AFailedAddStoresNothingSaysWhyAndKeepsWhatWasTyped)
{
    conn().exec(QStringLiteral("ALTER TABLE tblZAV_DocInfoRegisterVersions RENAME TO tblVersionsAway"));
    open(kNewDocument);
    typeInto(detail(1), QStringLiteral("Never Stored"));
    save();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - New Document"));
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Version level could not be created.\r\n\r\n")));
    // The fixed sentence and its two line breaks take 39 characters, so more than 40 means that
    // the reason for the failure follows them.
    EXPECT_GT(prompt().lastBox().text.size(), 40);
    EXPECT_EQ(count("tblZAV_DocInfoRegister"), 0);
    EXPECT_EQ(count("tblZAV_DocInfoRegisterVariants"), 0);
    // The id must be back at 0, so that the second save starts as a new document again and not as
    // a change to one that was never stored.
    EXPECT_EQ(gCurrentDocument.CatalogueID, 0);
    EXPECT_EQ(detail(1)->text(), QStringLiteral("Never Stored"));
    EXPECT_TRUE(saveEnabled());
    conn().exec(QStringLiteral("ALTER TABLE tblVersionsAway RENAME TO tblZAV_DocInfoRegisterVersions"));
    // The same window saves again without anything being retyped. One register row afterwards
    // shows that the failed attempt left no second one.
    save();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(count("tblZAV_DocInfoRegister"), 1);
}

TEST_P(DocDetailsDialogTest, NewVariantsAndVersionsGetTheirLevelsAndHistory)
{
    addDocument(7, 2, QStringLiteral("ACME-QA-PR-07"), QStringLiteral("Welding"));
    addVariant(7, 1, QStringLiteral("Olga Officer"), QStringLiteral("Olga Officer"));
    // Approved, and without a file type: the first decides the next version level, the second
    // leaves the copy option with nothing to copy.
    addVersion({.document = 7, .status = kApproved, .approvedOn = QStringLiteral("2026-02-01 00:00:00"),
                .approvedBy = QStringLiteral("Ada Admin"), .repository = gDocInfoRecordsPath});
    loadGrid();
    open(kNewVersion, gridRow(7));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - New Version"));
    EXPECT_EQ(get<QTabWidget>(QStringLiteral("sstabDocInfo"))->currentIndex(), 1);
    EXPECT_EQ(change(2)->text(), QStringLiteral("0"));  // after an approved letter version
    EXPECT_FALSE(option(0)->isEnabled());
    EXPECT_TRUE(option(2)->isChecked());
    EXPECT_TRUE(saveEnabled());
    // OBSOLETE cannot be created.
    pick(combo("sscboWorkStatus"), QStringLiteral("OBSOLETE"));
    save();
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("You cannot create an OBSOLETE Document."));
    EXPECT_TRUE(dialog->isVisible());
    // The refusal turns Save off until another status is picked; the DRAFT chosen below turns it
    // on again, or the next save would do nothing.
    EXPECT_FALSE(saveEnabled());
    pick(combo("sscboWorkStatus"), QStringLiteral("DRAFT"));
    // The copy option has nothing to copy (the row has no file): it says so
    // and no version is stored without its file.
    save();
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("The selected ZAV Document is not valid."));
    EXPECT_TRUE(dialog->isVisible());
    // An empty result means there is no row for version 0. A stored DRAFT would read "0", as it
    // does after the save that succeeds below.
    EXPECT_EQ(versionField(7, 1, QStringLiteral("0"), "fWorkStatusID"), QString());
    EXPECT_FALSE(history(7).startsWith(QStringLiteral("16/12/2026 New Version 0")));
    prompt().queueCancel();  // the file box opens at once; cancelled, the address is typed
    option(4)->click();
    get<QPlainTextEdit>(QStringLiteral("txtExternalPathUrl"))->setPlainText(QStringLiteral("https://intranet.acme.example/welding"));
    save();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(versionField(7, 1, QStringLiteral("0"), "fWorkStatusID"), QStringLiteral("0"));
    EXPECT_EQ(versionField(7, 1, QStringLiteral("0"), "ExternalPath"), QStringLiteral("https://intranet.acme.example/welding"));
    EXPECT_TRUE(history(7).startsWith(QStringLiteral("16/12/2026 New Version 0 created by Olga Officer.\r\n")));

    // Reloaded so that the grid includes version 0. gridRow still returns the row of version A,
    // its default level.
    loadGrid();
    open(kNewVariant, gridRow(7));
    // Variant 1 exists, so the new one is 2, and its versions begin again at A whatever level the
    // first variant has reached.
    EXPECT_EQ(detail(2)->text(), QStringLiteral("2"));
    EXPECT_EQ(change(2)->text(), QStringLiteral("A"));
    option(0)->click();
    // Typing adds to the text in the box, so anything proposed there has to be cleared first for
    // the stored definition to be exactly "Site copy".
    detail(3)->clear();
    typeInto(detail(3), QStringLiteral("Site copy"));
    save();
    EXPECT_EQ(count("tblZAV_DocInfoRegisterVariants", QStringLiteral("fCatalogueID = 7")), 2);
    EXPECT_TRUE(QFileInfo(filePath(7, 2, QStringLiteral("A"), QStringLiteral(".docx"))).isFile());
    EXPECT_TRUE(history(7).startsWith(QStringLiteral("16/12/2026 New Variant 2 created by Olga Officer.\r\n")));
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoVariantDefinitions"), QStringLiteral("Definition"),
                    QStringLiteral("CatalogueID = 7 AND VariantLevel = 2"))
                  .toString(),
              QStringLiteral("Site copy"));
}

TEST_P(DocDetailsDialogTest, AnApprovedProfileLocksItsFileAndARenewedApprovalIsLogged)
{
    addDocument(9, 2, QStringLiteral("ACME-QA-PR-09"), QStringLiteral("Lifting"));
    addVariant(9, 1, QStringLiteral("Olga Officer"), QStringLiteral("Olga Officer"));
    addVersion({.document = 9, .fileType = QStringLiteral(".docx"), .repository = gDocInfoRecordsPath});
    QDir().mkpath(gDocInfoRecordsPath + QStringLiteral("Folder 1"));
    const QString file = filePath(9, 1, QStringLiteral("A"), QStringLiteral(".docx"));
    // A real Office document is needed here, because the save writes properties into it that are
    // read back below.
    ASSERT_TRUE(QFile::copy(templatePath, file));
    loadGrid();
    open(kEditProfile, gridRow(9));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Edit Document"));
    EXPECT_FALSE(get<QTabWidget>(QStringLiteral("sstabDocInfo"))->isTabVisible(2));
    // Nothing has been changed yet, so there is nothing to save.
    EXPECT_FALSE(saveEnabled());
    pick(combo("sscboWorkStatus"), QStringLiteral("APPROVED"));
    // Picking APPROVED fills in the user who is logged in as approver, and a date one year on from
    // the approval: 16/12/2026 gives 16/12/2027.
    EXPECT_EQ(change(3)->text(), QStringLiteral("Olga Officer"));
    EXPECT_EQ(change(4)->text(), QStringLiteral("16/12/2027"));
    // No approver, no save.
    change(3)->clear();
    QTest::keyClick(change(3), Qt::Key_Backspace);
    EXPECT_FALSE(saveEnabled());
    typeInto(change(3), QStringLiteral("Ada Admin"));
    EXPECT_TRUE(saveEnabled());
    typeInto(detail(1), QStringLiteral(" Gear"));
    save();
    // Saving a profile keeps the window open, unlike creating a document, which closes it.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(status(9, 1, QStringLiteral("A")), kApproved);
    EXPECT_EQ(versionField(9, 1, QStringLiteral("A"), "ApprovedBy"), QStringLiteral("Ada Admin"));
    // The approved file ends up read-only, yet it must carry the new title and approval date, so
    // changing the order of writing and locking would show in the next two checks.
    EXPECT_FALSE(QFileInfo(file).permissions() & QFileDevice::WriteOwner);
    EXPECT_EQ(coreProperty(file, "title"), QStringLiteral("Lifting Gear"));
    EXPECT_EQ(customProperty(file, "Approval Date"), QStringLiteral("16/12/2026"));
    EXPECT_TRUE(get<QPlainTextEdit>(QStringLiteral("txtDocHistory"))->toPlainText().contains(QStringLiteral("Lifting Gear")));
    EXPECT_FALSE(saveEnabled());
    // A new approval date of an approved version is logged.
    dialog.reset();
    loadGrid();
    open(kEditProfile, gridRow(9));
    // Moving the approval to 20/12/2026 must carry the dependent date along to 20/12/2027.
    get<ui::DatePicker>(QStringLiteral("dtpDateApproved"))->setDate(QDate(2026, 12, 20));
    EXPECT_EQ(change(4)->text(), QStringLiteral("20/12/2027"));
    save();
    // Two dates appear in the line: first the day of the change, 16/12/2026, then the new approval
    // date, 20/12/2026.
    EXPECT_TRUE(history(9).startsWith(QStringLiteral("16/12/2026 Document re-approved on 20/12/2026 by Olga Officer.\r\n")));
    EXPECT_TRUE(prompt().boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(DocDetailsDialogTest, AFailedProfileUpdateIsReportedAndSaveStaysAvailable)
{
    addDocument(9, 2, QStringLiteral("ACME-QA-PR-09"), QStringLiteral("Lifting"));
    addVariant(9, 1, QStringLiteral("Olga Officer"), QStringLiteral("Olga Officer"));
    addVersion({.document = 9});
    loadGrid();
    open(kEditProfile, gridRow(9));
    typeInto(detail(1), QStringLiteral(" Gear"));
    // Renamed after the window has loaded and the title is typed, so that the save fails and not
    // the opening. It is renamed back straight after the save, because the checks below read the
    // table.
    conn().exec(QStringLiteral("ALTER TABLE tblZAV_DocInfoRegister RENAME TO tblRegisterAway"));
    save();
    conn().exec(QStringLiteral("ALTER TABLE tblRegisterAway RENAME TO tblZAV_DocInfoRegister"));
    ASSERT_EQ(prompt().boxCount(), 1);
    EXPECT_TRUE(prompt().lastBox().text.startsWith(QStringLiteral("Sorry, the Document profile could not be saved.")));
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("DocTitle"), QStringLiteral("CatalogueID = 9"))
                  .toString(),
              QStringLiteral("Lifting"));
    // Close asks, and No closes without storing.
    prompt().queueAnswer(ui::Answer::No);
    get<QPushButton>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Save changes?"));
}

TEST_P(DocDetailsDialogTest, APlainUserOnlyViewsAndAnOfficerMovesApprovedVersionsForwardOnly)
{
    addDocument(9, 2, QStringLiteral("ACME-QA-PR-09"), QStringLiteral("Lifting"));
    addVariant(9, 1, QStringLiteral("Olga Officer"), QStringLiteral("Olga Officer"));
    addVersion({.document = 9, .status = kApproved, .approvedOn = QStringLiteral("2026-02-01 00:00:00"),
                .approvedBy = QStringLiteral("Ada Admin")});
    loadGrid();
    open(kEditProfile, gridRow(9));
    QStringList offered;
    // Reads the statuses as the combo offers them. The version is APPROVED, so an officer gets
    // that status and the later ones, with no way back to DRAFT.
    for (int r = 0; r < combo("sscboWorkStatus")->rowCount(); ++r)
        offered << combo("sscboWorkStatus")->cellText(r, QStringLiteral("Name"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("APPROVED"), QStringLiteral("CERT FINAL"), QStringLiteral("SUPERSEDED"),
                                    QStringLiteral("OBSOLETE")}));
    // A choice is the status digit, a tab and the name. An officer has no way out of OBSOLETE,
    // while an administrator still gets the eight statuses.
    EXPECT_EQ(WorkStatusChoices(QStringLiteral("OBSOLETE"), kLevelOfficer), QStringList{QStringLiteral("7\tOBSOLETE")});
    EXPECT_EQ(WorkStatusChoices(QStringLiteral("OBSOLETE"), kLevelAdministrator).size(), 8);
    // OBSOLETE in a profile, confirmed, makes every version obsolete.
    prompt().queueAnswer(ui::Answer::Yes);
    pick(combo("sscboWorkStatus"), QStringLiteral("OBSOLETE"));
    save();
    EXPECT_EQ(status(9, 1, QStringLiteral("A")), kObsolete);
    // Making a document obsolete closes the window, whereas the other profile saves in these tests
    // leave it open.
    EXPECT_FALSE(dialog->isVisible());

    // The login changes before the window opens, so that it is built with the plain user's rights.
    logIn(4, QStringLiteral("Uma User"), kLevelUser);
    loadGrid();
    open(kEditProfile, gridRow(9));
    EXPECT_TRUE(detail(1)->isReadOnly());
    EXPECT_FALSE(combo("sscboWorkStatus")->isEnabled());
    EXPECT_FALSE(combo("sscboDocType")->isEnabled());
    // Sends an ordinary letter and an apostrophe, so that both the read-only state and the
    // handling of a barred character are tried; the title must not move.
    QTest::keyClicks(detail(1), QStringLiteral("x'"));
    EXPECT_EQ(detail(1)->text(), QStringLiteral("Lifting"));
    EXPECT_FALSE(saveEnabled());
    // No answer is queued, because a window with nothing changed has to close without asking.
    get<QPushButton>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(dialog->isVisible());
}

// Olga and Ada edit one profile in two windows at once, and Olga saves
// first. A field both change is refused to Ada with a box, Olga's value
// kept; fields each changes alone are kept for both, with both history
// lines; a variant's name is written only by the window that renamed it.
TEST_P(DocDetailsDialogTest, TwoEditorsAtOnceKeepEachOthersChanges)
{
    addDocument(9, 2, QStringLiteral("ACME-QA-PR-09"), QStringLiteral("Lifting"));
    addVariant(9, 1, QStringLiteral("Olga Officer"), QStringLiteral("Olga Officer"));
    addVersion({.document = 9});
    // Gives variant 1 a stored name to start from, so that a rename has an old value to be
    // compared with.
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"),
           {{"DocTypeID", 0}, {"CatalogueID", 9}, {"VariantLevel", 1}, {"Definition", "Site copy"}});
    const QString log = history(9);
    // Clears first because typing adds to the text in the box. Like the lambdas in the cases, it
    // reaches its control through the member dialog when it runs, so it acts on whichever window
    // is held there then.
    const auto rename = [this](const QString& name) {
        detail(3)->clear();
        typeInto(detail(3), name);
    };
    struct Case
    {
        const char* what;
        std::function<void()> olga, ada;
        QString refusal;  // the start of Ada's box; empty: none
        QString title, office, name;
        QStringList lines;  // newest first, above the log
    };
    const QString profileRefused = QStringLiteral("Sorry, the Document profile could not be saved.");
    // Title and office are saved with a history line. The variant's name is not: the rename cases
    // expect no line for it.
    const Case cases[] = {
        {"both change the title", [&] { typeInto(detail(1), QStringLiteral(" Gear")); },
         [&] { typeInto(detail(1), QStringLiteral(" Tackle")); }, profileRefused, QStringLiteral("Lifting Gear"), QString(),
         QStringLiteral("Site copy"), {QStringLiteral(" Document Title Lifting Gear updated by Olga Officer.")}},
        {"one the title, the other the office", [&] { typeInto(detail(1), QStringLiteral(" Gear")); },
         [&] { typeInto(detail(5), QStringLiteral("Perth")); }, QString(), QStringLiteral("Lifting Gear"),
         QStringLiteral("Perth"), QStringLiteral("Site copy"),
         {QStringLiteral(" New Office Location Perth updated by Ada Admin."),
          QStringLiteral(" Document Title Lifting Gear updated by Olga Officer.")}},
        {"one the name, the other the office", [&] { rename(QStringLiteral("Field copy")); },
         [&] { typeInto(detail(5), QStringLiteral("Perth")); }, QString(), QStringLiteral("Lifting"), QStringLiteral("Perth"),
         QStringLiteral("Field copy"), {QStringLiteral(" New Office Location Perth updated by Ada Admin.")}},
        {"both rename", [&] { rename(QStringLiteral("Field copy")); }, [&] { rename(QStringLiteral("Office copy")); },
         QStringLiteral("Sorry, the name of the Variant could not be stored."), QStringLiteral("Lifting"), QString(),
         QStringLiteral("Field copy"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts title, log, office and name back to the same start for each case; the grid is
        // loaded after this, so that both windows open on these values.
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegister SET DocTitle = 'Lifting', HistoryLog = ? WHERE CatalogueID = 9"),
                    {log});
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVariants SET OfficeLocation = '' WHERE fCatalogueID = 9"));
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoVariantDefinitions SET Definition = 'Site copy' WHERE CatalogueID = 9"));
        loadGrid();
        logIn(3, QStringLiteral("Olga Officer"), kLevelOfficer);
        open(kEditProfile, gridRow(9));
        // Moving the window out leaves dialog empty, so opening Ada's window does not destroy
        // Olga's. Both are open before either saves, and so both start from the same stored
        // values.
        std::unique_ptr<frmZAVDetailsDocInfo> olgas = std::move(dialog);
        logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
        open(kEditProfile, gridRow(9));
        std::unique_ptr<frmZAVDetailsDocInfo> adas = std::move(dialog);

        // Boxes from the case before must not be counted in this one.
        prompt().clear();
        // From here save, detail and the others act on Olga's window. The login has to change
        // along with it, since the history lines name the user who is logged in.
        dialog = std::move(olgas);
        logIn(3, QStringLiteral("Olga Officer"), kLevelOfficer);
        c.olga();
        save();
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        olgas = std::move(dialog);
        // Ada's window was opened before Olga's save, so it still shows the old values when Ada
        // types.
        dialog = std::move(adas);
        logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
        c.ada();
        save();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
        } else if (c.refusal == profileRefused) {
            // Refused for the other user's change: the window shows the
            // profile as stored now, so that Save again writes nothing over it.
            // One box, in words.
            ASSERT_EQ(prompt().boxCount(), 1) << boxes().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(prompt().lastBox().text.contains(QLatin1String("It is now shown as stored")))
                << prompt().lastBox().text.toStdString();
            EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Edit Document Profile"));
            EXPECT_FALSE(saveEnabled());
            EXPECT_EQ(detail(1)->text(), c.title);
            EXPECT_EQ(ui::plainTextCrLf(get<QPlainTextEdit>(QStringLiteral("txtDocHistory"))), history(9));
            // Save is off by now, so the click must do nothing; the box count stays at one.
            get<QPushButton>(QStringLiteral("cmdSave"))->click();
            EXPECT_EQ(prompt().boxCount(), 1) << "Save again: nothing to save, no box";
        } else {
            // A refused rename is handled otherwise than a refused profile: Save stays on, and the
            // name stored by the first window remains.
            ASSERT_EQ(prompt().boxCount(), 1);
            EXPECT_TRUE(prompt().lastBox().text.startsWith(c.refusal)) << prompt().lastBox().text.toStdString();
            EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Edit Document Profile"));
            EXPECT_TRUE(saveEnabled());
        }
        EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("DocTitle"), QStringLiteral("CatalogueID = 9"))
                      .toString(),
                  c.title);
        EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("OfficeLocation"),
                        QStringLiteral("fCatalogueID = 9"))
                      .toString(),
                  c.office);
        EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoVariantDefinitions"), QStringLiteral("Definition"),
                        QStringLiteral("CatalogueID = 9"))
                      .toString(),
                  c.name);
        // Builds the expected log newest first. In the second case that is Ada's office line, then
        // Olga's title line, then the log as it was before.
        QString lines;
        for (const QString& l : c.lines)
            lines += QStringLiteral("16/12/2026") + l + QStringLiteral("\r\n");
        EXPECT_EQ(history(9), lines + log);
        if (c.refusal.isEmpty()) {
            // The text box returns plain "\n" line ends while the log is stored with "\r\n", so
            // the text is converted before it is compared.
            EXPECT_EQ(ui::plainTextCrLf(get<QPlainTextEdit>(QStringLiteral("txtDocHistory"))), history(9))
                << "the window shows the log as stored";
        }
        // Ada's window is in dialog and Olga's in olgas. Both go before the next case resets the
        // rows and reloads the grid they point to.
        dialog.reset();
        olgas.reset();
    }
}

// The TEST_P bodies above are just patterns until they are instantiated with parameters; without
// this line none of them would run.
ZAV_INSTANTIATE_DB_TEST(DocDetailsDialogTest);

}  // namespace documentstest
