// The documents configuration dialog driven through its named controls on
// both engines: types and themes typed into their grids and saved, a
// type's template installed from its cell button, and the vault categories
// linked in their place.
#include "DocumentsFixture.h"
#include "OfficePackageReader.h"

#include "core/Globals.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentTemplates.h"
#include "documents/OfficeDocuments.h"
#include "documents/frmZAVConfigDocInfo.h"
#include "lists/ConfigState.h"
#include "platform/db/Slots.h"
#include "platform/sys/Folders.h"
#include "platform/ui/DataGrid.h"
#include "support/TempHome.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace documentstest {

using namespace zav;

// Seeds a small register, opens the dialog on it and works its controls by object name. Tests that
// need other settings or tables must put them in place before open(), and they read results back
// from the database as well as from the grids.
class ConfigDocInfoDialogTest : public DocumentsTest
{
protected:
    // The base class comes first because the seeding below needs its database. A skip or fatal
    // failure there returns from the base SetUp alone, so it has to be asked about here before
    // going on.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sys::setProgramDataFolder(QStringLiteral(ZAV_BUILD_DATA_DIR));
        DetectOfficeVersions();
        gDocInfoRecordsPath = zavtest::currentHome().path() + QStringLiteral("/records/Documented Information/");
        // The configuration is the administrators'.
        addUser(1, QStringLiteral("Ada Admin"), QString(), kLevelAdministrator);
        // Logs in as the user just added, at the same level; the dialog is opened in this user's
        // name.
        logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
        // The keys are fixed because tests name them later: type 2 is the one given templates, and
        // type 3 has the opposite flags, which the inactive row and the "3*" check rely on.
        addType(2, QStringLiteral("Procedure"), true, false, QStringLiteral("PR"));
        addType(3, QStringLiteral("Form"), false, true, QStringLiteral("FM"));
        addTheme(1, QStringLiteral("Safety"));
        addTheme(2, QStringLiteral("Archive"), true);
        // The handler holds a pointer to this fixture, so TearDown has to clear it before the
        // fixture goes away.
        SetHelpContextHandler([this](int id) { helpIds << id; });
    }
    // Runs after a skipped SetUp too, so each step must bear having nothing to undo. The settings
    // reset here are global to the process and would otherwise reach the next test.
    void TearDown() override
    {
        // The dialog goes first, while the database and the globals it was opened with are still
        // in place.
        dialog.reset();
        SetHelpContextHandler({});
        sys::setProgramDataFolder(QString());
        gUseNRVDocInfo = false;
        gDocumentFilter = DocumentFilter();
        gDocTypeIDList.clear();
        DocumentsTest::TearDown();
    }

    // Makes a fresh dialog and destroys the one before it, so control pointers taken earlier are
    // dead after a second call. It waits for the window to be exposed because typeInto clicks at
    // real positions in the grid.
    frmZAVConfigDocInfo& open()
    {
        dialog = std::make_unique<frmZAVConfigDocInfo>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    // Looks a control up by object name and type together, so a control of another class under
    // that name counts as missing. The failure prints the name, and the test goes on with a null
    // pointer.
    template <typename T>
    T* get(const char* name) const
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    ui::DataGrid* grid(const char* name) const { return get<ui::DataGrid>(name); }
    // The state of Save is how the tests tell whether the dialog sees unsaved changes: off after
    // opening, saving or cancelling, on after an edit.
    bool saveEnabled() const { return get<QPushButton>("cmdSave")->isEnabled(); }

    // Types into a cell as the user does: the cell chosen, the text typed,
    // Enter ending the edit.
    void typeInto(ui::DataGrid* g, int row, const QString& column, const QString& text)
    {
        const QModelIndex index = g->gridModel()->index(row, g->columnIndex(column));
        // A cell scrolled out of view has a rectangle outside the viewport, and the click below
        // would miss it.
        g->scrollTo(index);
        // An item view takes its mouse events on the viewport, and visualRect gives viewport
        // coordinates, so the click goes there and not to the grid itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(index).center());
        // The first character goes to the grid, which opens the editor with it, and the rest goes
        // to the editor: for "FRM", "F" and then "RM". The text must therefore not be empty, and
        // its first character must be Latin-1.
        QTest::keyClick(g, text.at(0).toLatin1());
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(index));
        // Leaves this helper alone when no editor opened; the calling test carries on and fails at
        // its own checks.
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text.mid(1));
        // Commit before close: the editor's text must reach the model while the editor is still
        // open.
        emit g->itemDelegate()->commitData(editor);
        emit g->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Lets work queued by the edit run, so the caller can read the cells straight afterwards.
        QCoreApplication::processEvents();
    }
    // Gives the first row whose cell text matches exactly, letter case included, or -1. Rows can
    // move when a grid is reloaded, so tests ask again after a save instead of keeping a number.
    int rowOf(ui::DataGrid* g, const QString& column, const QString& value) const
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cell(r, column) == value)
                return r;
        return -1;
    }

    // Owns the dialog and, through it, the controls that get() returns.
    std::unique_ptr<frmZAVConfigDocInfo> dialog;
    // The help numbers asked for, in order; it stays empty when Help asks for none.
    QList<int> helpIds;
};

TEST_P(ConfigDocInfoDialogTest, TheOwnRegisterShowsTypesAndThemesInTheirOrder)
{
    open();
    auto* tabs = get<QTabWidget>("sstabConfigDocInfo");
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_TRUE(tabs->isTabVisible(1));
    // A hidden tab keeps its index, so the categories are tab 2 in both modes and their title can
    // still be read.
    EXPECT_FALSE(tabs->isTabVisible(2));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("NRV Categories"));
    ui::DataGrid* types = grid("ssgrdDocumentTypes");
    QStringList shown;
    // Walks the columns by their place on the screen and skips hidden ones, so the list below
    // checks both which headers are seen and their order. The model's own column order may differ.
    for (int p = 0; p < types->columnCount(); ++p) {
        const int c = types->columnAtPosition(p);
        if (!types->isColumnHidden(c))
            shown << types->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Active"), QStringLiteral("Document Type"), QStringLiteral("Code"),
                                  QStringLiteral("Open As PDF"), QStringLiteral("Review (Mths)"),
                                  QStringLiteral("Use Template")}));
    // Inactive types and closed themes are configured too.
    EXPECT_GE(rowOf(types, QStringLiteral("DocType"), QStringLiteral("Form")), 0);
    EXPECT_GE(rowOf(grid("ssgrdDocumentThemes"), QStringLiteral("ThemeTitle"), QStringLiteral("Archive")), 0);
    // Filling the grids while opening must not count as an edit.
    EXPECT_FALSE(saveEnabled());
    get<QPushButton>("cmdHelp")->click();
    tabs->setCurrentIndex(1);
    get<QPushButton>("cmdHelp")->click();
    // Help follows the tab in front: 1130 for the types, which are in front on opening, then 1140
    // for the themes.
    EXPECT_EQ(helpIds, (QList<int>{1130, 1140}));
}

TEST_P(ConfigDocInfoDialogTest, ANewTypeIsActiveReviewedYearlyAndSavedIntoTheFilter)
{
    open();
    ui::DataGrid* types = grid("ssgrdDocumentTypes");
    // The last row is the blank one for a new entry. Its number is kept because the typed type
    // stays in this row until the save.
    const int fresh = types->rowCount() - 1;
    typeInto(types, fresh, QStringLiteral("DocType"), QStringLiteral("Work Instruction"));
    // Typing a name alone fills in the rest: key 0 for a type not stored yet, twelve months and
    // active.
    EXPECT_EQ(types->cell(fresh, QStringLiteral("DocTypeID")), QStringLiteral("0"));
    EXPECT_EQ(types->cell(fresh, QStringLiteral("ReviewIntervalMonths")), QStringLiteral("12"));
    EXPECT_TRUE(ui::GridModel::isCheckedText(types->cell(fresh, QStringLiteral("Active"))));
    EXPECT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoTypes"), QStringLiteral("ReviewIntervalMonths"),
                    QStringLiteral("DocType = ?"), {QStringLiteral("Work Instruction")})
                  .toInt(),
              12);
    // The key is given by the save, so it has to be read back before the filter can be checked for
    // it.
    const int id = field(QStringLiteral("tblZAV_DocInfoTypes"), QStringLiteral("DocTypeID"), QStringLiteral("DocType = ?"),
                         {QStringLiteral("Work Instruction")})
                       .toInt();
    EXPECT_TRUE(gDocTypeIDList.contains(QStringLiteral("3*")));
    // Semicolons are put round the whole list so that a complete key must match: 4 is not found in
    // ";2;14;", though it would be in "2;14".
    EXPECT_TRUE((QLatin1Char(';') + gDocumentFilter.TypeIDs + QLatin1Char(';')).contains(QStringLiteral(";%1;").arg(id)));
    // The star that marks type 3 in gDocTypeIDList must not be carried into the filter's keys.
    EXPECT_FALSE(gDocumentFilter.TypeIDs.contains(QLatin1Char('*')));
}

TEST_P(ConfigDocInfoDialogTest, AnApostropheBeepsButMarksTheThemesChanged)
{
    open();
    get<QTabWidget>("sstabConfigDocInfo")->setCurrentIndex(1);
    ui::DataGrid* themes = grid("ssgrdDocumentThemes");
    const int fresh = themes->rowCount() - 1;
    typeInto(themes, fresh, QStringLiteral("ThemeTitle"), QStringLiteral("Site's Rules"));
    // The apostrophe is dropped while the letters on either side stay, so the rest of the title
    // need not be typed again.
    EXPECT_EQ(themes->cell(fresh, QStringLiteral("ThemeTitle")), QStringLiteral("Sites Rules"));
    EXPECT_EQ(themes->cell(fresh, QStringLiteral("ThemeID")), QStringLiteral("0"));
    get<QPushButton>("cmdSave")->click();
    // The count is read as a field. It must be exactly 1: the title is stored without the
    // apostrophe, and once.
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoThemesList"), QStringLiteral("COUNT(*)"),
                    QStringLiteral("ThemeTitle = ?"), {QStringLiteral("Sites Rules")})
                  .toInt(),
              1);
    // Cancel drops what was typed since.
    typeInto(themes, themes->rowCount() - 1, QStringLiteral("ThemeTitle"), QStringLiteral("Dropped"));
    // Cancel goes back to the saved themes and leaves the dialog open, so the same grid can be
    // read afterwards.
    get<QPushButton>("cmdCancel")->click();
    EXPECT_EQ(rowOf(themes, QStringLiteral("ThemeTitle"), QStringLiteral("Dropped")), -1);
    EXPECT_FALSE(saveEnabled());
}

TEST_P(ConfigDocInfoDialogTest, ATemplateForANewTypeAsksToSaveItFirstAndLosesNothingTyped)
{
    // A real Word file kept outside the templates folder: the stamped title is read back from its
    // copy at the end, which a dummy file could not give.
    const QString source = CreateOfficeDocument(QStringLiteral("Word"), zavtest::currentHome().path() + QStringLiteral("/mine"));
    ASSERT_FALSE(source.isEmpty());
    open();
    ui::DataGrid* types = grid("ssgrdDocumentTypes");
    // An unsaved edit of a stored type, and a new type typed in.
    typeInto(types, rowOf(types, QStringLiteral("DocType"), QStringLiteral("Form")), QStringLiteral("CodeProforma"),
             QStringLiteral("FRM"));
    const int newRow = types->rowCount() - 1;
    typeInto(types, newRow, QStringLiteral("DocType"), QStringLiteral("Work Instruction"));
    // Reads the folder afresh at each call and includes hidden files, so leftovers of a half-done
    // installation would show as well.
    const auto templates = [] {
        return QDir(DocumentTemplatesFolder()).entryList(QDir::Files | QDir::Hidden);
    };

    // No: nothing is stored, nothing installed, and the typing stays.
    prompt().queueAnswer(ui::Answer::No);
    // The answer must be queued before the click, because the question is asked and answered while
    // the click is still running.
    dialog->templateButton(newRow)->click();
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Setup Template"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("The new Document Type must be saved before its Template can be "
                                                      "set up.\r\n\r\nSave the Document Types now?"));
    EXPECT_TRUE(templates().isEmpty());
    EXPECT_EQ(types->cell(newRow, QStringLiteral("DocType")), QStringLiteral("Work Instruction"));
    EXPECT_EQ(types->cell(rowOf(types, QStringLiteral("DocType"), QStringLiteral("Form")), QStringLiteral("CodeProforma")),
              QStringLiteral("FRM"));
    // Asks the database itself, since the grid shows the typed row whether or not it was stored.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoTypes WHERE DocType = 'Work Instruction'")), 0);
    EXPECT_TRUE(saveEnabled());

    // Yes: the types are saved, and the template takes the new type's key.
    prompt().queueAnswer(ui::Answer::Yes).queueText(source);
    // Yes answers the question and the queued path answers the file box that follows, so the save
    // has to come between the two.
    dialog->templateButton(newRow)->click();
    const int id = field(QStringLiteral("tblZAV_DocInfoTypes"), QStringLiteral("DocTypeID"),
                         QStringLiteral("DocType = 'Work Instruction'"))
                       .toInt();
    // Keys 2 and 3 were seeded, so a new type's key must be higher; 0 would mean that no row was
    // found.
    ASSERT_GT(id, 3);
    const QString installed = DocumentTemplatesFolder() + QStringLiteral("Template_%1.docx").arg(id);
    // Compares the whole folder, not just the expected name: a file made under the unsaved key 0
    // would be a second entry.
    EXPECT_EQ(templates(), QStringList{QFileInfo(installed).fileName()}) << "no Template_0";
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoTypes"), QStringLiteral("DocTemplatePath"),
                    QStringLiteral("DocTypeID = %1").arg(id))
                  .toString(),
              installed);
    // Saving for the new type's sake stores the other pending edit too, here the code typed for
    // Form.
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoTypes"), QStringLiteral("CodeProforma"), QStringLiteral("DocTypeID = 3"))
                  .toString(),
              QStringLiteral("FRM"));
    // The save can put the type in another row, so it is looked up again; that row must also be
    // the current one.
    const int row = rowOf(types, QStringLiteral("DocType"), QStringLiteral("Work Instruction"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(types->cell(row, QStringLiteral("DocTemplatePath")), installed);
    EXPECT_EQ(types->currentRow(), row);
    // The installed copy is stamped with the type's name followed by "Template".
    EXPECT_EQ(coreProperty(installed, "title"), QStringLiteral("Work Instruction Template"));
    EXPECT_FALSE(saveEnabled());
    // Fails if an answer was left over or a box came up without one, so the questions asked are
    // exactly those planned.
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_P(ConfigDocInfoDialogTest, ATemplateInstalledMeanwhileIsNotReplacedUnseen)
{
    open();
    ui::DataGrid* types = grid("ssgrdDocumentTypes");
    const int row = rowOf(types, QStringLiteral("DocType"), QStringLiteral("Procedure"));
    ASSERT_GE(row, 0);
    // Set up behind the open dialog's back: its grid still shows Procedure without a template,
    // while the file and the stored path now exist.
    const QString theirs = DocumentTemplatesFolder() + QStringLiteral("Template_2.doc");
    ASSERT_TRUE(QDir().mkpath(DocumentTemplatesFolder()));
    QFile file(theirs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoTypes SET DocTemplatePath = ? WHERE DocTypeID = 2"), {theirs});

    dialog->templateButton(row)->click();
    // No answers are queued: the stored row must be compared with the one shown before anything is
    // asked, leaving a single message.
    ASSERT_EQ(prompt().boxCount(), 1) << "no question, no file box";
    EXPECT_TRUE(prompt().lastBox().text.contains(QStringLiteral("Another user changed Procedure meanwhile")))
        << prompt().lastBox().text.toStdString();
    // The other user's file and the path stored for it must both come through untouched.
    EXPECT_TRUE(QFileInfo(theirs).isFile());
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoTypes"), QStringLiteral("DocTemplatePath"), QStringLiteral("DocTypeID = 2"))
                  .toString(),
              theirs);
}

TEST_P(ConfigDocInfoDialogTest, TheCellButtonInstallsAndStampsTheTypesTemplate)
{
    const QString source = CreateOfficeDocument(QStringLiteral("Word"), zavtest::currentHome().path() + QStringLiteral("/mine"));
    ASSERT_FALSE(source.isEmpty());
    open();
    ui::DataGrid* types = grid("ssgrdDocumentTypes");
    const int row = rowOf(types, QStringLiteral("DocType"), QStringLiteral("Procedure"));
    ASSERT_GE(row, 0);
    QToolButton* button = dialog->templateButton(row);
    ASSERT_NE(button, nullptr);
    // One path and no answer: a stored type without a template goes straight to the file box.
    prompt().queueText(source);
    button->click();
    // The name is built from the type's key and the extension of the chosen file, so type 2 with a
    // .docx becomes Template_2.docx.
    const QString installed = DocumentTemplatesFolder() + QStringLiteral("Template_2.docx");
    EXPECT_TRUE(QFileInfo(installed).isFile());
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoTypes"), QStringLiteral("DocTemplatePath"), QStringLiteral("DocTypeID = 2"))
                  .toString(),
              installed);
    // Installing reloads the grid, so the row is found again before its path and the selection are
    // checked.
    const int reloaded = rowOf(types, QStringLiteral("DocType"), QStringLiteral("Procedure"));
    EXPECT_EQ(types->cell(reloaded, QStringLiteral("DocTemplatePath")), installed);
    EXPECT_EQ(types->currentRow(), reloaded);
    EXPECT_EQ(coreProperty(installed, "title"), QStringLiteral("Procedure Template"));
    // The type's code goes in as a custom property, beside the title among the core ones.
    EXPECT_EQ(customProperty(installed, "Document Code"), QStringLiteral("PR"));

    // With a template there, Cancel does nothing and No replaces it.
    prompt().queueAnswer(ui::Answer::Cancel);
    // No path is queued with Cancel, so a file box opened here would upset the plan checked at the
    // end.
    dialog->templateButton(reloaded)->click();
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Update Template"));
    const QString text = zavtest::currentHome().path() + QStringLiteral("/plain.txt");
    QFile plain(text);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("placeholder");
    plain.close();
    // The new file has another extension on purpose: it gets the name Template_2.txt and cannot
    // overwrite the .docx, so the old template has to be removed as a step of its own.
    prompt().queueAnswer(ui::Answer::No).queueText(text);
    dialog->templateButton(reloaded)->click();
    EXPECT_FALSE(QFileInfo::exists(installed));
    EXPECT_TRUE(QFileInfo(DocumentTemplatesFolder() + QStringLiteral("Template_2.txt")).isFile());
    EXPECT_TRUE(prompt().planUsedExactly());
}

TEST_P(ConfigDocInfoDialogTest, TheVaultShowsOnlyItsCategoriesAndTheirLinksEmptyTheFilter)
{
    // The test runs on both engines, so the text column's type is taken from the connection's
    // dialect.
    conn().exec(QStringLiteral("CREATE TABLE tblDVX_CategoriesList (CategoryID INTEGER PRIMARY KEY, CategoryName %1)")
                    .arg(conn().dialect().columnType(db::ColumnType::Text, 255)));
    const std::pair<int, const char*> categories[] = {{2, "System"}, {5, "Drawings"}, {7, "Design_Notes"}, {9, "Designs"}};
    for (const auto& [id, name] : categories)
        insert(QStringLiteral("tblDVX_CategoriesList"), {{"CategoryID", id}, {"CategoryName", QLatin1String(name)}});
    // The vault slot opens the test's own database, where the table was just made, so one database
    // plays both parts.
    ASSERT_TRUE(db::slot(db::kVaultSlot).open(params()));
    // Set before open(), because the dialog chooses its tabs and fills its lists from it.
    gUseNRVDocInfo = true;
    // Starts with keys in it, so that the check for an empty filter after the save proves
    // something.
    gDocumentFilter.TypeIDs = QStringLiteral("5;9");
    open();
    auto* tabs = get<QTabWidget>("sstabConfigDocInfo");
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(tabs->currentIndex(), 2);
    ui::DataGrid* list = grid("ssgrdNRVCategories");
    // Four categories are stored and three are shown: System is left out.
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->cell(0, QStringLiteral("CategoryName")), QStringLiteral("Design_Notes"));
    // The filter text is matched literally: "_" is no wildcard.
    QTest::keyClicks(get<QLineEdit>("txtFilterCategoryList"), QStringLiteral("n_"));
    // As a wildcard pattern, "n_" would also match the "ns" of Designs and the "ng" of Drawings
    // and leave three rows. Taken literally, and without regard to case, it leaves Design_Notes.
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->cell(0, QStringLiteral("CategoryID")), QStringLiteral("7"));

    list->setCell(0, QStringLiteral("LinkToZAV"), ui::GridModel::checkText(true));
    list->setCell(0, QStringLiteral("OpenAsPDF"), ui::GridModel::checkText(true));
    // Setting cells from code is not a user's edit, so the signal is sent by hand to let the
    // dialog see the change.
    emit list->cellEdited(0, list->columnIndex(QStringLiteral("LinkToZAV")));
    EXPECT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoNRVSourced"), QStringLiteral("OpenAsPDF"), QStringLiteral("fNRVCategoryID = 7"))
                  .toInt(),
              1);
    EXPECT_TRUE(gDocumentFilter.TypeIDs.isEmpty());
    get<QPushButton>("cmdHelp")->click();
    // The categories tab asks for no help number, unlike the other two.
    EXPECT_TRUE(helpIds.isEmpty());
    // The slot is shared by the whole process, so the test that opened it closes it again.
    db::slot(db::kVaultSlot).close();
}

// Typing into the categories' filter box keeps the ticks not saved yet, of
// the categories it hides too, and Save stores every one of them.
TEST_P(ConfigDocInfoDialogTest, TheCategoriesFilterKeepsTheTicksNotSavedYet)
{
    conn().exec(QStringLiteral("CREATE TABLE tblDVX_CategoriesList (CategoryID INTEGER PRIMARY KEY, CategoryName %1)")
                    .arg(conn().dialect().columnType(db::ColumnType::Text, 255)));
    const std::pair<int, const char*> categories[] = {{5, "Drawings"}, {7, "Design_Notes"}, {9, "Designs"}};
    for (const auto& [id, name] : categories)
        insert(QStringLiteral("tblDVX_CategoriesList"), {{"CategoryID", id}, {"CategoryName", QLatin1String(name)}});
    ASSERT_TRUE(db::slot(db::kVaultSlot).open(params()));
    gUseNRVDocInfo = true;
    open();
    ui::DataGrid* list = grid("ssgrdNRVCategories");
    // Finds the row by category key each time, because the filter changes the row numbers between
    // calls, then reports the tick as an edit by the user.
    const auto tickRow = [&](const char* id, const char* column) {
        const int row = list->gridModel()->findRow(list->columnIndex(QStringLiteral("CategoryID")), QLatin1String(id));
        ASSERT_GE(row, 0) << id;
        list->setCell(row, QLatin1String(column), ui::GridModel::checkText(true));
        emit list->cellEdited(row, list->columnIndex(QLatin1String(column)));
    };
    // Gives false for a category that is not listed as well as for one without a tick, so it can
    // vouch for ticks only while the row is shown.
    const auto ticked = [&](const char* id, const char* column) {
        const int row = list->gridModel()->findRow(list->columnIndex(QStringLiteral("CategoryID")), QLatin1String(id));
        return row >= 0 && ui::GridModel::isCheckedText(list->cell(row, QLatin1String(column)));
    };
    tickRow("5", "LinkToZAV");
    tickRow("5", "OpenAsPDF");
    auto* filter = get<QLineEdit>("txtFilterCategoryList");
    QTest::keyClicks(filter, QStringLiteral("Design"));
    ASSERT_EQ(list->rowCount(), 2) << "Drawings hidden";
    tickRow("9", "LinkToZAV");
    // One character less, then the box emptied: the list is filtered again at both steps, and the
    // ticks must outlast each.
    QTest::keyClick(filter, Qt::Key_Backspace);
    filter->selectAll();
    QTest::keyClick(filter, Qt::Key_Backspace);
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_TRUE(ticked("5", "LinkToZAV")) << "kept while hidden";
    EXPECT_TRUE(ticked("5", "OpenAsPDF"));
    EXPECT_TRUE(ticked("9", "LinkToZAV"));

    // Hidden again when saved: stored all the same.
    QTest::keyClicks(filter, QStringLiteral("Designs"));
    ASSERT_EQ(list->rowCount(), 1);
    // The ticked Drawings is out of sight, yet its unsaved ticks must still keep Save on.
    EXPECT_TRUE(saveEnabled());
    get<QPushButton>("cmdSave")->click();
    // Gives an invalid value when the category has no row, which tells "not linked" apart from
    // "linked, not opened as PDF", where the value is 0.
    const auto pdf = [&](const char* id) {
        return field(QStringLiteral("tblZAV_DocInfoNRVSourced"), QStringLiteral("OpenAsPDF"),
                     QStringLiteral("fNRVCategoryID = ") + QLatin1String(id));
    };
    // Category 5 was hidden during the save, so its stored row shows that Save works from the kept
    // ticks and not from the rows in view.
    EXPECT_EQ(pdf("5").toInt(), 1);
    EXPECT_TRUE(pdf("9").isValid()) << "linked";
    EXPECT_EQ(pdf("9").toInt(), 0);
    EXPECT_FALSE(pdf("7").isValid()) << "never ticked";
    EXPECT_FALSE(saveEnabled());
    db::slot(db::kVaultSlot).close();
}

ZAV_INSTANTIATE_DB_TEST(ConfigDocInfoDialogTest);

}  // namespace documentstest
