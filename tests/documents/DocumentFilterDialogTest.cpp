// The documents filter dialog driven through its named controls: how it
// opens on gDocumentFilter, the keyword and pattern boxes, the work-status
// boxes, the types list, Reset, Run and the close box.
#include "DocumentsFixture.h"

#include "core/ConfigStores.h"
#include "documents/DocumentFilter.h"
#include "documents/frmZAVFilterDocInfo.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/WidgetHelpers.h"
#include "support/ComboDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace documentstest {

using namespace zav;

// Runs the dialog against a small set of document types and themes prepared for each test, and
// checks the outcome in the controls, in the dialog's own record and in the global filter. SetUp
// adds the rows and resets the globals before a test calls open(), which shows a dialog and
// remembers it in dialog_. The helpers find controls by object name below dialog_, so they work
// only while the dialog returned by open() is alive. Values reach gDocumentFilter through Run, so
// a test that checks the stored filter clicks it or presses Enter first.
class DocumentFilterDialogTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or fatal failure inside the base SetUp ends only that function, so it has to be
        // asked for here before more rows are added.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Retired and Old are there to be left out: the tests expect neither in the dialog's
        // lists. Procedure is the type that appears as "2*" in gDocTypeIDList.
        addType(2, QStringLiteral("Procedure"), true, true);
        addType(3, QStringLiteral("Retired"), false);
        addType(4, QStringLiteral("Work Instruction"));
        addTheme(5, QStringLiteral("Safety"));
        addTheme(6, QStringLiteral("Old"), true);
        SaveConfigValue(QStringLiteral("HKLU"), QString(), QStringLiteral("DocInfoWSFilter"));
        gDocumentFilter = DocumentFilter();
        InitFilter_DocInfo();
        // The position is held in twips; the first test converts both numbers with ui::twips
        // before comparing them with the window's pixels.
        gDocFilterLeft = 1500;
        gDocFilterTop = 3000;
    }

    void TearDown() override
    {
        // These globals outlive the fixture object, so a filter stored by Run would otherwise be
        // seen by whatever runs next in the same process.
        gDocumentFilter = DocumentFilter();
        gDocTypeIDList.clear();
        DocumentsTest::TearDown();
    }

    // The caller owns the dialog and dialog_ only points at it. A second call turns the helpers to
    // the newer dialog, which is why tests that open two close the first one's scope before
    // opening the next.
    std::unique_ptr<frmZAVFilterDocInfo> open()
    {
        auto dialog = std::make_unique<frmZAVFilterDocInfo>();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog_ = dialog.get();
        return dialog;
    }

    template <typename T>
    T* child(const QString& name) const
    {
        // The name is added to the failure message because the expectation alone would only report
        // a null pointer.
        T* widget = dialog_->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QLineEdit* edit(const QString& name) const { return child<QLineEdit>(name); }
    QLineEdit* keywordBox(int i) const { return edit(QStringLiteral("txtSearchKeywords(%1)").arg(i)); }
    QCheckBox* status(int i) const { return child<QCheckBox>(QStringLiteral("chkWorkStatus(%1)").arg(i)); }
    QListWidget* types() const { return child<QListWidget>(QStringLiteral("lstDIType")); }
    ui::DataCombo* combo(const char* name) const { return child<ui::DataCombo>(QLatin1String(name)); }
    void page(int i) const { child<QTabWidget>(QStringLiteral("sstabDLF"))->setCurrentIndex(i); }
    void click(QAbstractButton* b) const { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); }
    void click(const char* name) const { click(child<QPushButton>(QLatin1String(name))); }
    // Types into a box and leaves it, as the user does.
    void type(QLineEdit* box, const QString& text) const
    {
        // Selecting everything first makes the keys replace the old text. The signal is emitted by
        // hand, so the dialog's handling of a finished edit runs without focus having to move to
        // another control.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        emit box->editingFinished();
    }
    // Gives one character per box, in index order: X is ticked and enabled, x ticked and disabled,
    // a dot unticked and enabled, a dash unticked and disabled. "XXXXXXX." therefore means that
    // boxes 0 to 6 are ticked, box 7 is not, and all eight can be changed.
    QString statuses() const
    {
        QString out;
        for (int i = 0; i < 8; ++i)
            out += status(i)->isChecked() ? (status(i)->isEnabled() ? QLatin1Char('X') : QLatin1Char('x'))
                                          : (status(i)->isEnabled() ? QLatin1Char('.') : QLatin1Char('-'));
        return out;
    }
    // Row 0 is the SELECT All row, so the types start at row 1. A plus sign after the text marks a
    // ticked row.
    QStringList typeRows() const
    {
        QStringList out;
        for (int i = 0; i < types()->count(); ++i)
            out << types()->item(i)->text() + (types()->item(i)->checkState() == Qt::Checked ? "+" : "");
        return out;
    }

    // Not owned, and left dangling once the dialog from open() is destroyed; call open() before
    // using any helper.
    frmZAVFilterDocInfo* dialog_ = nullptr;
};

TEST_P(DocumentFilterDialogTest, ItOpensOnTheFilterWhereTheButtonWasPressed)
{
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ZAV - Documented Information Filter"));
    EXPECT_EQ(dialog->font().pointSize(), 9);
    EXPECT_EQ(dialog->pos(), QPoint(ui::twips(dialog.get(), 1500), ui::twips(dialog.get(), 3000)));
    auto* tabs = child<QTabWidget>(QStringLiteral("sstabDLF"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("By Keywords"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("By Details"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdResetFilter"))->toolTip(), QStringLiteral("Reset the filter panel "));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdRunFilter"))->toolTip(), QStringLiteral("Filter the Document List "));
    // Active types only; every type is chosen after the reset.
    EXPECT_EQ(typeRows(), (QStringList{"SELECT All", "ISO Standard+", "Procedure+", "Work Instruction+"}));
    EXPECT_EQ(zavtest::ComboNames(combo("sscboSystem")).first(), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(combo("sscboSystem")->text(), QStringLiteral("All ZAV Systems"));
    EXPECT_EQ(zavtest::ComboNames(combo("sscboSearchTheme")), (QStringList{"", "Safety"}));
    EXPECT_EQ(zavtest::ComboNames(combo("sscboSearchPriority")), (QStringList{"Low", "Medium", "High", "Critical"}));
    EXPECT_EQ(statuses(), QStringLiteral("XXXXXXX."));
    EXPECT_FALSE(combo("sscboSearchEvent")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkSearchClosedThemes"))->isVisibleTo(dialog.get()));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(keywordBox(i)->text().isEmpty());
}

// The dialog edits its own copy: the first half types and rejects, leaving the global filter
// empty, and the second half runs and finds each value stored.
TEST_P(DocumentFilterDialogTest, RunStoresTheCopyAndTheCloseBoxDoesNot)
{
    {
        auto dialog = open();
        // Outer blanks are trimmed and inner runs shrink to one, while the owner box below keeps
        // its apostrophe and underscore.
        type(keywordBox(0), QStringLiteral("  fire   safety "));
        EXPECT_EQ(keywordBox(0)->text(), QStringLiteral("fire safety"));
        EXPECT_NE(keywordBox(0)->styleSheet(), keywordBox(1)->styleSheet()) << "a box with keywords stands out";
        page(1);
        type(edit(QStringLiteral("txtSearchOwner")), QStringLiteral(" o'Neil_ "));
        EXPECT_EQ(edit(QStringLiteral("txtSearchOwner"))->text(), QStringLiteral("o'Neil_"));
        dialog->reject();
    }
    EXPECT_TRUE(gDocumentFilter.KeywordTemplate.isEmpty());
    EXPECT_TRUE(gDocumentFilter.OwnerLike.isEmpty());

    auto dialog = open();
    type(keywordBox(1), QStringLiteral("fire"));
    // Row 1 is ISO Standard, type 1, so unticking it leaves Procedure and Work Instruction, stored
    // as "2;4".
    types()->item(1)->setCheckState(Qt::Unchecked);
    zavtest::PickComboRow(combo("sscboSystem"), 1);
    page(1);
    type(edit(QStringLiteral("txtSearchAuthor")), QStringLiteral("Ann"));
    // A tab reaches the box only by pasting.
    edit(QStringLiteral("txtSearchOfficeLoc"))->setText(QStringLiteral(" Perth\tDarwin"));
    // setText does not emit editingFinished, so the clean-up that turns the tab into a blank has
    // to be triggered here.
    emit edit(QStringLiteral("txtSearchOfficeLoc"))->editingFinished();
    EXPECT_EQ(edit(QStringLiteral("txtSearchOfficeLoc"))->text(), QStringLiteral("Perth Darwin"));
    zavtest::PickComboRow(combo("sscboSearchPriority"), 2);
    zavtest::PickComboRow(combo("sscboSearchTheme"), 1);
    // Boxes 0 to 6 start ticked. Clearing 0 and ticking 7 leaves 1 to 7, and the stored set lists
    // those box indexes as "1234567".
    click(status(0));
    click(status(7));
    click("cmdRunFilter");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const DocumentFilter& f = gDocumentFilter;
    EXPECT_EQ(f.KeywordTexts[1], QStringLiteral("fire"));
    // The keyword is wrapped between the characters with codes 12 and 13, inside parentheses; a
    // single filled box gives a single such group.
    EXPECT_EQ(f.KeywordTemplate, QStringLiteral("(") + QChar(12) + QStringLiteral(" LIKE fire") + QChar(13) + ")");
    EXPECT_EQ(f.TypeIDs, QStringLiteral("2;4"));
    EXPECT_EQ(f.SystemID, combo("sscboSystem")->cellText(1, QStringLiteral("SystemID")).toInt());
    EXPECT_EQ(f.SystemName, combo("sscboSystem")->cellText(1, QStringLiteral("SystemName")));
    EXPECT_EQ(f.AuthorLike, QStringLiteral("Ann"));
    EXPECT_EQ(f.OfficeLike, QStringLiteral("Perth Darwin"));
    // Row 2 of the priority list is High, and rows count from 0 while the stored priority counts
    // from 1. The theme list begins with an empty row, so its row 1 is Safety with id 5.
    EXPECT_EQ(f.MinPriority, 3);
    EXPECT_EQ(f.ThemeID, 5);
    EXPECT_EQ(f.WorkStatusSet, QStringLiteral("1234567"));
}

TEST_P(DocumentFilterDialogTest, TheLastStatusStaysAndResetOffersWhatTheUserMay)
{
    auto dialog = open();
    page(1);
    // Box 7 was never ticked, so clearing 0 to 5 leaves box 6 as the last one, and the next click
    // on it must have no effect.
    for (int i = 0; i < 6; ++i)
        click(status(i));
    EXPECT_EQ(statuses(), QStringLiteral("......X."));
    click(status(6));
    EXPECT_EQ(statuses(), QStringLiteral("......X.")) << "one status always stays chosen";
    type(edit(QStringLiteral("txtSearchOfficeLoc")), QStringLiteral("Perth"));
    type(edit(QStringLiteral("txtSearchOwner")), QStringLiteral("Ann"));
    page(0);
    type(keywordBox(4), QStringLiteral("audit"));
    types()->item(2)->setCheckState(Qt::Unchecked);

    click("cmdResetFilter");
    EXPECT_EQ(statuses(), QStringLiteral("XXXXXXX."));
    EXPECT_EQ(typeRows(), (QStringList{"SELECT All+", "ISO Standard+", "Procedure+", "Work Instruction+"}));
    EXPECT_TRUE(keywordBox(4)->text().isEmpty());
    EXPECT_TRUE(edit(QStringLiteral("txtSearchOwner"))->text().isEmpty());
    EXPECT_EQ(edit(QStringLiteral("txtSearchOfficeLoc"))->text(), QStringLiteral("Perth")) << "kept by Reset";
    // This list still holds the retired type 3 and a star on type 2. The stored TypeIDs has
    // neither, since it names just the ticked rows of the dialog.
    EXPECT_EQ(gDocTypeIDList, QStringLiteral("1;2*;3;4"));
    click("cmdRunFilter");
    EXPECT_EQ(gDocumentFilter.TypeIDs, QStringLiteral("1;2;4")) << "the list offers active types only";
    EXPECT_EQ(gDocumentFilter.OfficeLike, QStringLiteral("Perth"));
    EXPECT_TRUE(gDocumentFilter.KeywordTemplate.isEmpty());
}

TEST_P(DocumentFilterDialogTest, AUserOfLevelZeroChoosesAmongApprovedAndCertFinal)
{
    logIn(3, QStringLiteral("Una User"), kLevelUser);
    // SetUp prepared the filter for the earlier login, so it is prepared again for this user
    // before the dialog opens.
    InitFilter_DocInfo();
    auto dialog = open();
    EXPECT_EQ(statuses(), QStringLiteral("----X-X-"));
    page(1);
    // Unticks one of the two boxes open to this user, so that Reset has something to restore. It
    // must bring back 4 and 6 only, not the wider set other tests get.
    click(status(4));
    click("cmdResetFilter");
    EXPECT_EQ(statuses(), QStringLiteral("----X-X-"));
}

TEST_P(DocumentFilterDialogTest, SelectAllTicksEveryTypeAndUntickingLeavesTheFirst)
{
    auto dialog = open();
    // The types are ticked when the dialog opens, so without this loop the next check would pass
    // even if SELECT All did nothing.
    for (int i = 1; i < types()->count(); ++i)
        types()->item(i)->setCheckState(Qt::Unchecked);
    types()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(typeRows(), (QStringList{"SELECT All+", "ISO Standard+", "Procedure+", "Work Instruction+"}));
    // Unticking SELECT All clears the types but keeps row 1, so a type remains chosen.
    types()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(typeRows(), (QStringList{"SELECT All", "ISO Standard+", "Procedure", "Work Instruction"}));
}

TEST_P(DocumentFilterDialogTest, EnterInAKeywordBoxRunsAndTheSearchBoxTemplateSurvivesUntouchedBoxes)
{
    // Sets the template without any keyword text, as a search made outside the dialog would;
    // running with untouched boxes must not overwrite it.
    gDocumentFilter.KeywordTemplate = QStringLiteral("(") + QChar(12) + QStringLiteral(" LIKE plan") + QChar(13) + ")";
    {
        auto dialog = open();
        click("cmdRunFilter");
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_EQ(gDocumentFilter.KeywordTemplate,
              QStringLiteral("(") + QChar(12) + QStringLiteral(" LIKE plan") + QChar(13) + ")");

    auto dialog = open();
    keywordBox(2)->setFocus();
    // Keys are sent directly instead of through type(), which would emit editingFinished itself;
    // here Enter alone has to take the text and run. The new phrase then replaces the earlier
    // template.
    QTest::keyClicks(keywordBox(2), QStringLiteral("exit \"route"));
    EXPECT_EQ(keywordBox(2)->text(), QStringLiteral("exit route")) << "the phrase box takes no quote";
    QTest::keyClick(keywordBox(2), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(gDocumentFilter.KeywordTemplate,
              QStringLiteral("(") + QChar(12) + QStringLiteral(" LIKE exit route") + QChar(13) + ")");
}

// Types each character as a key of its own, letters beyond Latin-1 too.
void TypeIntoFilter(QWidget* widget, const QString& text)
{
    // Qt's key codes for letters are those of the capitals, so "s" is sent as Key_S while the text
    // passed along keeps its own case.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// The theme list follows what is typed into it: the first title from the top
// that begins with the text, whatever the current row and the letters' case;
// Enter takes the row and Run stores its id.
TEST_P(DocumentFilterDialogTest, TypingIntoTheDroppedThemeListFindsTheFirstTitleFromTheTop)
{
    addTheme(7, QStringLiteral("Security"));
    addTheme(8, QStringLiteral("Safety Plan"));
    addTheme(9, QStringLiteral("\u00d6kologie"));
    addTheme(10, QStringLiteral("\u015eantiye"));
    auto dialog = open();
    page(1);
    ui::DataCombo* themes = combo("sscboSearchTheme");
    const QStringList titles = zavtest::ComboNames(themes);
    // Five themes and the empty row; the closed theme Old is not among them.
    ASSERT_EQ(titles.size(), 6);
    const struct
    {
        const char* from;
        const char* typed;
        const char* chosen;
        // Each case gives the starting row, the typed text, and the title and id expected. "s"
        // typed on Safety must stay there and not step on to the next match, "SAF" typed on
        // Security must go back up, and "x" matches nothing and keeps the row.
        int id;
    } cases[] = {{"Safety", "s", "Safety", 5},          {"Security", "SAF", "Safety", 5},
                 {"Safety", "safety p", "Safety Plan", 8}, {"", "se", "Security", 7},
                 {"Safety", "\u00f6K", "\u00d6kologie", 9}, {"Security", "\u015fa", "\u015eantiye", 10},
                 {"Security", "x", "Security", 7}};
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        themes->setCurrentRow(int(titles.indexOf(QString::fromUtf8(c.from))));
        themes->setFocus();
        themes->showPopup();
        ASSERT_TRUE(themes->view()->isVisible());
        // The keys go to the list, not the combo, because the list is open.
        TypeIntoFilter(themes->view(), typed);
        EXPECT_EQ(themes->lineEdit()->text(), typed) << "the box shows what is typed";
        QTest::keyClick(themes->view(), Qt::Key_Return);
        EXPECT_FALSE(themes->view()->isVisible());
        EXPECT_EQ(themes->text(), QString::fromUtf8(c.chosen)) << c.from << " + " << c.typed;
        // The dialog's record follows as soon as the row is taken; the global filter is not read
        // until Run below, which stores Security, the last case's row.
        EXPECT_EQ(dialog->inputs().record().ThemeID, c.id) << c.from << " + " << c.typed;
    }
    click("cmdRunFilter");
    EXPECT_EQ(gDocumentFilter.ThemeID, 7);
}

// Entering the theme combo selects its text, so that typing replaces it;
// typing into the closed combo moves its row as well, and leaving it takes
// the row; leaving with a text no title begins with keeps the row it had.
TEST_P(DocumentFilterDialogTest, LeavingTheThemeComboTakesTheRowItsTextFound)
{
    addTheme(9, QStringLiteral("\u00d6kologie"));
    addTheme(10, QStringLiteral("\u015eantiye"));
    gDocumentFilter.ThemeID = 5;
    auto dialog = open();
    dialog->activateWindow();
    // Keyboard focus is only given within an active window, and the checks below depend on focus
    // entering and leaving the combo.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    page(1);
    ui::DataCombo* themes = combo("sscboSearchTheme");
    auto* priority = combo("sscboSearchPriority");
    EXPECT_EQ(themes->text(), QStringLiteral("Safety"));

    const struct
    {
        const char* typed;
        const char* shown;
        // The order matters, as each case starts from the row the one before left: "zz" finds
        // nothing and so keeps the title and id 10 found by the first case.
        int id;
    } cases[] = {{"\u015fan", "\u015eantiye", 10}, {"zz", "\u015eantiye", 10}, {"\u00f6", "\u00d6kologie", 9},
                 {"SAFETY", "Safety", 5}};
    for (const auto& c : cases) {
        // Moves focus away first, so that the click counts as entering the combo anew.
        priority->setFocus();
        QTest::mouseClick(themes->lineEdit(), Qt::LeftButton, {}, themes->lineEdit()->rect().center());
        ASSERT_TRUE(themes->hasFocus());
        // Retries for a while, so the selection may also be made after the click has been handled.
        QTRY_COMPARE(themes->lineEdit()->selectedText(), themes->text());
        TypeIntoFilter(themes, QString::fromUtf8(c.typed));
        EXPECT_EQ(themes->lineEdit()->text(), QString::fromUtf8(c.typed)) << "typed text stays until leaving";
        priority->setFocus();
        EXPECT_EQ(themes->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(dialog->inputs().record().ThemeID, c.id) << c.typed;
    }

    // Typed and run at once: Run takes the row the text found.
    themes->setFocus();
    // The last case left the combo on Safety, id 5, so a stored 9 can only come from this text.
    TypeIntoFilter(themes, QStringLiteral("\u00f6k"));
    click("cmdRunFilter");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(themes->text(), QStringLiteral("\u00d6kologie"));
    EXPECT_EQ(gDocumentFilter.ThemeID, 9);
}

// TEST_P only defines the tests; they run for the parameters supplied by an instantiation such as
// this one.
ZAV_INSTANTIATE_DB_TEST(DocumentFilterDialogTest);

}  // namespace documentstest
