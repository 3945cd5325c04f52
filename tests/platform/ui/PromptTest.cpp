/*
 * Tests message, input and file boxes against a scripted prompt and against real Qt dialogs. In
 * the scripted tests, free functions such as msgBox go to the innermost ScopedScriptedPrompt in
 * force, which answers with the next queued step or falls back to a default, and records the box
 * either way. In the Qt tests the call blocks until the dialog closes, so whenShown must be called
 * first to arrange the inspection and the closing from inside. Two table tests check default
 * buttons and the conversion of file filters without showing a box.
 */
#include "platform/ui/Prompt.h"
#include "platform/ui/ScriptedPrompt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/TempHome.h"

using namespace zav::ui;

namespace {

using Box = ScriptedPrompt::Box;
using Kind = ScriptedPrompt::Kind;

TEST(ScriptedPrompt, RecordsEveryBoxAndAnswersFromThePlan)
{
    ScopedScriptedPrompt scripted;
    // Steps are used strictly in this order, one for each of the seven boxes below, so moving a
    // box means moving its step.
    scripted->queueAnswer(Answer::No)
        .queueText(QStringLiteral("Quarterly review"))
        .queueCancel()
        .queueText(QStringLiteral("/data/in.xlsx"))
        .queueText(QStringLiteral("/data/out.xlsx"))
        .queueCancel()
        .queueAnswer(Answer::Retry);

    // No is also the default here, the second of Yes, No and Cancel, so the answer alone does not
    // prove that the plan was used; the fromPlan check at the end does.
    EXPECT_EQ(msgBox(QStringLiteral("Save changes?"), Buttons::YesNoCancel, Icon::Question, QStringLiteral("ZAV - Save"),
                     DefaultButton::Second),
              Answer::No);
    EXPECT_EQ(inputBox(QStringLiteral("ZAV - Meeting"), QStringLiteral("Title:"), QStringLiteral("Review")),
              std::optional<QString>(QStringLiteral("Quarterly review")));
    // The last argument asks for a multi-line box. Cancelling gives nullopt, which stays distinct
    // from an empty text that was confirmed.
    EXPECT_EQ(inputBox(QStringLiteral("ZAV - SQL"), QStringLiteral("Statement:"), QStringLiteral("SELECT 1"), true),
              std::nullopt);
    EXPECT_EQ(openFileBox(QStringLiteral("Open"), QStringLiteral("/data"), QStringLiteral("Sheets|*.xlsx")),
              QStringLiteral("/data/in.xlsx"));
    EXPECT_EQ(saveFileBox(QStringLiteral("Save"), QStringLiteral("/data"), QStringLiteral("out.xlsx"),
                          QStringLiteral("Sheets|*.xlsx")),
              QStringLiteral("/data/out.xlsx"));
    // Unlike an input box, a cancelled folder box gives an empty string.
    EXPECT_EQ(chooseFolderBox(QStringLiteral("Folder"), QStringLiteral("/data")), QString());
    EXPECT_EQ(msgBox(QStringLiteral("Disk busy"), Buttons::RetryCancel, Icon::Exclamation), Answer::Retry);

    EXPECT_TRUE(scripted->planUsedExactly()) << scripted->planErrors().join(u'\n').toStdString();
    const QList<Box>& boxes = scripted->boxes();
    // The indexing below needs all seven entries, so a wrong count has to end the test here.
    ASSERT_EQ(boxes.size(), 7);

    EXPECT_EQ(boxes[0].kind, Kind::Message);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Save changes?"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("ZAV - Save"));
    EXPECT_EQ(boxes[0].icon, Icon::Question);
    EXPECT_EQ(boxes[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(boxes[0].defaultButton, DefaultButton::Second);
    EXPECT_EQ(boxes[0].answer, Answer::No);

    EXPECT_EQ(boxes[1].kind, Kind::Input);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Title:"));
    EXPECT_EQ(boxes[1].defaultText, QStringLiteral("Review"));
    EXPECT_FALSE(boxes[1].multiline);
    // A queued text counts as confirming the box, so it is recorded as OK next to the text.
    EXPECT_EQ(boxes[1].answer, Answer::OK);

    EXPECT_TRUE(boxes[2].multiline);
    EXPECT_EQ(boxes[2].defaultText, QStringLiteral("SELECT 1"));
    EXPECT_EQ(boxes[2].answer, Answer::Cancel);

    EXPECT_EQ(boxes[3].kind, Kind::OpenFile);
    EXPECT_EQ(boxes[3].filter, QStringLiteral("Sheets|*.xlsx"));
    EXPECT_EQ(boxes[3].folder, QStringLiteral("/data"));
    EXPECT_EQ(boxes[4].kind, Kind::SaveFile);
    EXPECT_EQ(boxes[4].suggestedName, QStringLiteral("out.xlsx"));
    EXPECT_EQ(boxes[5].kind, Kind::ChooseFolder);
    EXPECT_EQ(boxes[5].answer, Answer::Cancel);

    // The record keeps the title as it was passed, here empty; the fallback title belongs to the
    // real prompt.
    EXPECT_EQ(boxes[6].title, QString());
    EXPECT_EQ(boxes[6].icon, Icon::Exclamation);
    for (const Box& b : boxes)
        EXPECT_TRUE(b.fromPlan);
}

TEST(ScriptedPrompt, EmptyPlanAnswersWithTheDefaultsAndReportsRunningDry)
{
    ScopedScriptedPrompt scripted;
    scripted->queueAnswer(Answer::Yes);
    EXPECT_EQ(msgBox(QStringLiteral("First?"), Buttons::YesNo), Answer::Yes);
    // Using up the last step is not running dry; that takes a further box that finds no step.
    EXPECT_FALSE(scripted->ranDry());

    // With no step left the default button answers: the third of Yes, No and Cancel is Cancel.
    EXPECT_EQ(msgBox(QStringLiteral("Second?"), Buttons::YesNoCancel, Icon::Question, QString(), DefaultButton::Third),
              Answer::Cancel);
    // An input box without a step behaves as if confirmed unchanged and returns its default text,
    // while the file box below has no path to offer and counts as cancelled.
    EXPECT_EQ(inputBox(QString(), QStringLiteral("Name:"), QStringLiteral("draft")),
              std::optional<QString>(QStringLiteral("draft")));
    EXPECT_EQ(openFileBox(QString(), QString(), QString()), QString());

    EXPECT_TRUE(scripted->ranDry());
    EXPECT_FALSE(scripted->planUsedExactly());
    ASSERT_EQ(scripted->boxCount(), 4);
    EXPECT_TRUE(scripted->boxes()[0].fromPlan);
    EXPECT_FALSE(scripted->boxes()[1].fromPlan);
    EXPECT_EQ(scripted->boxes()[1].answer, Answer::Cancel);
    EXPECT_FALSE(scripted->boxes()[2].fromPlan);
    EXPECT_FALSE(scripted->boxes()[3].fromPlan);
    EXPECT_EQ(scripted->boxes()[3].answer, Answer::Cancel);
}

// A plan step that the box cannot take is refused and stays in the plan, so
// a test notices a box of the wrong kind or with the wrong buttons.
TEST(ScriptedPrompt, RefusesStepsTheBoxCannotTake)
{
    struct Case
    {
        const char* what;
        // Queues exactly one step, which the counts in the loop rely on.
        std::function<void(ScriptedPrompt&)> plan;
        // Shows one box and checks that it falls back to its default answer.
        std::function<void()> show;
    };
    // A step fits only if the box could produce it: Yes needs a Yes button, cancel needs a Cancel
    // button, text needs an input or file box, and a bare OK brings no path for a file box. The
    // delete question, for instance, refuses the cancel and answers No, its second button.
    const Case cases[] = {
        {"Yes to an OK-only box", [](ScriptedPrompt& p) { p.queueAnswer(Answer::Yes); },
         [] { EXPECT_EQ(msgBox(QStringLiteral("Done."), Buttons::OKOnly), Answer::OK); }},
        {"cancel to a Yes/No box", [](ScriptedPrompt& p) { p.queueCancel(); },
         [] {
             EXPECT_EQ(msgBox(QStringLiteral("Delete?"), Buttons::YesNo, Icon::Question, QString(),
                              DefaultButton::Second),
                       Answer::No);
         }},
        {"text to a message box", [](ScriptedPrompt& p) { p.queueText(QStringLiteral("x")); },
         [] { EXPECT_EQ(msgBox(QStringLiteral("Sure?"), Buttons::OKCancel), Answer::OK); }},
        {"Yes to an input box", [](ScriptedPrompt& p) { p.queueAnswer(Answer::Yes); },
         [] { EXPECT_EQ(inputBox(QString(), QStringLiteral("Name"), QStringLiteral("d")), QStringLiteral("d")); }},
        {"OK to a file box", [](ScriptedPrompt& p) { p.queueAnswer(Answer::OK); },
         [] { EXPECT_EQ(openFileBox(QString(), QString(), QString()), QString()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedScriptedPrompt scripted;
        c.plan(*scripted);
        c.show();
        // The refused step is still queued, and the single error and the fallback answer show that
        // it was tried once and not used.
        EXPECT_EQ(scripted->remainingSteps(), 1);
        EXPECT_EQ(scripted->planErrors().size(), 1);
        EXPECT_FALSE(scripted->lastBox().fromPlan);
        EXPECT_FALSE(scripted->planUsedExactly());
    }
}

TEST(ScriptedPrompt, ScopeRestoresThePreviousPrompt)
{
    ScopedScriptedPrompt outer;
    // One step is for the box before the inner scope and one for the box after it; the inner box
    // must use neither.
    outer->queueAnswer(Answer::OK).queueAnswer(Answer::OK);
    msgBox(QStringLiteral("one"));
    {
        ScopedScriptedPrompt inner;
        inner->queueAnswer(Answer::Abort);
        EXPECT_EQ(msgBox(QStringLiteral("two"), Buttons::AbortRetryIgnore), Answer::Abort);
        // Inside the block the inner prompt is the current one, so box two is recorded there
        // alone.
        EXPECT_EQ(&prompt(), &inner.get());
        EXPECT_EQ(inner->boxCount(), 1);
    }
    EXPECT_EQ(&prompt(), &outer.get());
    msgBox(QStringLiteral("three"));
    // Only one and three reached the outer prompt, so three sits at index 1.
    ASSERT_EQ(outer->boxCount(), 2);
    EXPECT_EQ(outer->boxes()[1].text, QStringLiteral("three"));
    EXPECT_TRUE(outer->planUsedExactly());
}

TEST(PromptButtons, DefaultButtonCountsInButtonOrder)
{
    struct Case
    {
        Buttons buttons;
        DefaultButton def;
        Answer expected;
    };
    // The default is a position counted from the left. A position past the last button falls back
    // to the first: the third of Yes and No gives Yes, and the second of a lone OK gives OK.
    const Case cases[] = {
        {Buttons::OKOnly, DefaultButton::First, Answer::OK},
        {Buttons::OKOnly, DefaultButton::Second, Answer::OK},
        {Buttons::OKCancel, DefaultButton::Second, Answer::Cancel},
        {Buttons::AbortRetryIgnore, DefaultButton::Third, Answer::Ignore},
        {Buttons::YesNoCancel, DefaultButton::Second, Answer::No},
        {Buttons::YesNo, DefaultButton::Third, Answer::Yes},
        {Buttons::RetryCancel, DefaultButton::First, Answer::Retry},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultAnswer(c.buttons, c.def), c.expected) << static_cast<int>(c.buttons);
    // Pins the numeric values, so that adding or reordering enumerators cannot shift them
    // unnoticed.
    EXPECT_EQ(static_cast<int>(Answer::OK), 1);
    EXPECT_EQ(static_cast<int>(Answer::No), 7);
}

TEST(FileFilter, WindowsFormBecomesQtForm)
{
    struct Case
    {
        QString windows;
        QString qt;
    };
    // Labels and pattern lists alternate between bars. Patterns are split at semicolons, trimmed
    // and joined by spaces, and *.* becomes a plain *. Empty and repeated patterns are dropped,
    // but *.bmp and *.BMP both stay because case counts. A missing label takes the pattern's text,
    // and a label without patterns gets *. So "Docs|*.docx;;*.docx|" gives "Docs (*.docx)", the
    // empty part after the last bar adding nothing.
    const Case cases[] = {
        {QStringLiteral("Images (.bmp .gif)|*.bmp;*.gif|All files|*.*"),
         QStringLiteral("Images (.bmp .gif) (*.bmp *.gif);;All files (*)")},
        {QStringLiteral("Images (.bmp .gif .jpg .jpeg)|*.bmp;*.BMP;*.gif; *.jpg;*.jpeg"),
         QStringLiteral("Images (.bmp .gif .jpg .jpeg) (*.bmp *.BMP *.gif *.jpg *.jpeg)")},
        {QStringLiteral("Excel Files (*.xls)|*.xls"), QStringLiteral("Excel Files (*.xls) (*.xls)")},
        {QStringLiteral("|*.txt"), QStringLiteral("*.txt (*.txt)")},
        {QStringLiteral("Everything"), QStringLiteral("Everything (*)")},
        {QStringLiteral("Docs|*.docx;;*.docx|"), QStringLiteral("Docs (*.docx)")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toQtFileFilter(c.windows), c.qt) << c.windows.toStdString();
}

// The real prompt, driven from inside its own event loop: `act` runs on the
// box once it is shown. A box that never shows fails the test instead of
// blocking it.
template <typename W>
void whenShown(std::function<void(W*)> act, int triesLeft = 500)
{
    // The first look comes as soon as an event loop runs, later ones 10 ms apart, so the default
    // 500 tries last about five seconds. The value 500 also marks the first look. The timer holds
    // its own copy of act, because whenShown returns long before act runs.
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<W*>(w); box && box->isVisible()) {
                act(box);
                // An act that leaves early, for instance through a failed ASSERT, has not closed
                // the box. Rejecting it here lets the blocked call return.
                if (box->isVisible()) {
                    ADD_FAILURE() << "the box stayed open";
                    QMetaObject::invokeMethod(box, "reject");
                }
                return;
            }
        }
        if (triesLeft > 0) {
            whenShown<W>(act, triesLeft - 1);
            return;
        }
        ADD_FAILURE() << "the box never showed";
        // A dialog of another type than W may be what blocks the test. The slot is called by name
        // because a plain QWidget has no reject of its own.
        if (QWidget* modal = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(modal, "reject");
    });
}

TEST(QtPrompt, MessageBoxShowsTextTitleIconDefaultAndReturnsTheClickedAnswer)
{
    auto real = makeQtPrompt();
    // Set by the callback, so that the test fails if the box closed without the checks having run.
    bool inspected = false;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        inspected = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("ZAV - Save Action"));
        // The CR LF of the message arrives as a single line feed, and the tags stay visible
        // because the text is shown as plain text.
        EXPECT_EQ(box->text(), QStringLiteral("Save <b>changes</b>?\nLine two"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->buttons().size(), 3);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        // Clicks Cancel while No is the default, so the result must come from the click.
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    const Answer a = real->message(QStringLiteral("Save <b>changes</b>?\r\nLine two"), Buttons::YesNoCancel, Icon::Question,
                                   QStringLiteral("ZAV - Save Action"), DefaultButton::Second);
    EXPECT_TRUE(inspected);
    EXPECT_EQ(a, Answer::Cancel);

    whenShown<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Zavora"));
        // Return presses the default button, the second of Abort, Retry and Ignore, hence Retry.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(real->message(QStringLiteral("Fatal"), Buttons::AbortRetryIgnore, Icon::Critical, QString(),
                            DefaultButton::Second),
              Answer::Retry);
}

TEST(QtPrompt, AShortQuestionLeavesRoomForALongTitle)
{
    auto real = makeQtPrompt();
    const QString title = QStringLiteral("ZAV - Update Risk or Opportunity Impact");
    whenShown<QMessageBox>([&](QMessageBox* box) {
        // The question is much shorter than the title, so a box sized by its text alone would be
        // too narrow. The title is measured in bold with 100 pixels to spare.
        QFont bold = box->font();
        bold.setBold(true);
        EXPECT_GT(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 100) << box->width();
        // Escape answers No although Yes is the default and there is no Cancel button.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(real->message(QStringLiteral("Save changes?"), Buttons::YesNo, Icon::Question, title,
                            DefaultButton::First),
              Answer::No);
}

TEST(QtPrompt, InputBoxGivesTypedTextOrNothingWhenCancelled)
{
    auto real = makeQtPrompt();
    whenShown<QInputDialog>([](QInputDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        // A failed ASSERT only leaves this callback; whenShown then closes the dialog.
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("old"));
        // Typing replaces the selected text, so the result holds nothing of the old name.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("new name"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(real->input(QStringLiteral("ZAV - Rename"), QStringLiteral("Name:"), QStringLiteral("old"), false),
              std::optional<QString>(QStringLiteral("new name")));

    // The line breaks must survive into the editor, which is a QPlainTextEdit when multi-line
    // input is asked for.
    const QString longText = QStringLiteral("CREATE TABLE t (\n  id INTEGER\n);");
    whenShown<QInputDialog>([&](QInputDialog* dialog) {
        auto* edit = dialog->findChild<QPlainTextEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toPlainText(), longText);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(real->input(QStringLiteral("ZAV - SQL"), QStringLiteral("Statement:"), longText, true), std::nullopt);
}

TEST(QtPrompt, OpenFileUsesTheConvertedFilterAndGivesThePath)
{
    const QString folder = zavtest::currentHome().path();
    const QString file = folder + QStringLiteral("/logo.gif");
    QFile f(file);
    // An empty file is made first, so that the path picked in the dialog exists.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    auto real = makeQtPrompt();
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select an Image"));
        EXPECT_EQ(dialog->nameFilters(),
                  QStringList({QStringLiteral("Images (.bmp .gif) (*.bmp *.gif)"), QStringLiteral("All files (*)")}));
        dialog->selectFile(file);
        // QFileDialog declares accept as protected, so it is called by name; reject is public and
        // can be called directly.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(real->openFile(QStringLiteral("Select an Image"), folder,
                             QStringLiteral("Images (.bmp .gif)|*.bmp;*.gif|All files|*.*")),
              file);

    whenShown<QFileDialog>([](QFileDialog* dialog) {
        dialog->reject();
    });
    const SaveFileChoice cancelled =
        real->saveFile(QString(), folder, QStringLiteral("report.xlsx"), QStringLiteral("Sheets|*.xlsx"), 1);
    // Nothing of the suggested name or the requested filter 1 comes back after a cancel. Filters
    // count from 1, so 0 means that none was chosen.
    EXPECT_EQ(cancelled.path, QString());
    EXPECT_EQ(cancelled.filterIndex, 0);
}

// The save box opens on the filter asked for and gives back the one the user
// left chosen with the path, so that the caller can add its extension.
TEST(QtPrompt, SaveFileGivesTheChosenFilterWithThePath)
{
    const QString folder = zavtest::currentHome().path();
    // The space after the last pattern is deliberate input: it must not keep the second filter
    // from being found or selected.
    const QString filter = QStringLiteral("Rich Text (*.rtf)|*.rtf|Text File (*.txt)|*.txt ");
    auto real = makeQtPrompt();
    struct Case
    {
        int openOn;
        int pick;  // 0: leave the filter as it opened
    };
    // Covers both starting filters, each left alone and each switched to the other.
    for (const Case c : {Case{1, 0}, Case{1, 2}, Case{2, 0}, Case{2, 1}}) {
        SCOPED_TRACE(testing::Message() << "open on " << c.openOn << ", pick " << c.pick);
        QString openedOn;
        QStringList offered;
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            openedOn = dialog->selectedNameFilter();
            offered = dialog->nameFilters();
            // Picks count from 1 and the list from 0, so pick 2 selects entry 1.
            if (c.pick > 0)
                dialog->selectNameFilter(dialog->nameFilters().value(c.pick - 1));
            // The name ends in .txt under either filter and must come back unchanged, so the
            // prompt itself neither adds nor swaps an extension.
            dialog->selectFile(folder + QStringLiteral("/notes.txt"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const SaveFileChoice choice = real->saveFile(QStringLiteral("Save As..."), folder, QString(), filter, c.openOn);
        ASSERT_EQ(offered.size(), 2);
        EXPECT_TRUE(offered[0].startsWith(QStringLiteral("Rich Text"))) << offered[0].toStdString();
        // openedOn was read before the pick, so it is compared with the filter asked for: openOn 2
        // means offered entry 1.
        EXPECT_TRUE(offered.value(c.openOn - 1).startsWith(openedOn)) << openedOn.toStdString();
        EXPECT_EQ(choice.path, folder + QStringLiteral("/notes.txt"));
        // A pick wins over the opening filter: opening on 1 and picking 2 gives 2, while pick 0
        // gives openOn.
        EXPECT_EQ(choice.filterIndex, c.pick > 0 ? c.pick : c.openOn);
    }
}

TEST(ScriptedPrompt, SaveBoxesGiveTheFilterTheyOpenedOnOrThePlannedOne)
{
    ScopedScriptedPrompt scripted;
    // A text step carries only a path, so the filter stays the one the box opened on;
    // queueSaveFile names a filter as well.
    scripted->queueText(QStringLiteral("/data/a")).queueSaveFile(QStringLiteral("/data/b"), 2).queueCancel();
    const QString filter = QStringLiteral("Rich Text (*.rtf)|*.rtf|Text File (*.txt)|*.txt ");
    const SaveFileChoice a = saveFileChoiceBox(QStringLiteral("Save As..."), QString(), QString(), filter, 1);
    const SaveFileChoice b = saveFileChoiceBox(QStringLiteral("Save As..."), QString(), QString(), filter, 1);
    const SaveFileChoice c = saveFileChoiceBox(QStringLiteral("Save As..."), QString(), QString(), filter, 2);
    EXPECT_EQ(a.path, QStringLiteral("/data/a"));
    EXPECT_EQ(a.filterIndex, 1);
    EXPECT_EQ(b.path, QStringLiteral("/data/b"));
    EXPECT_EQ(b.filterIndex, 2);
    EXPECT_EQ(c.path, QString());
    // The box opened on filter 2, but a cancel gives 0, as with the real dialog.
    EXPECT_EQ(c.filterIndex, 0);
    EXPECT_TRUE(scripted->planUsedExactly()) << scripted->planErrors().join(u'\n').toStdString();
    ASSERT_EQ(scripted->boxCount(), 3);
    // The record keeps the two apart: filterIndex is the filter the box was asked to open on, even
    // after a cancel, and chosenFilter is the one the plan picked.
    EXPECT_EQ(scripted->boxes()[2].filterIndex, 2);
    EXPECT_EQ(scripted->boxes()[1].chosenFilter, 2);
}

}  // namespace
