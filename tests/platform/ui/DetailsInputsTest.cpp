// The details dialogs' shared input helpers: chosen ids and cells of a
// combo, stored line ends, typed characters and lock tables.
#include "platform/ui/DataCombo.h"
#include "platform/ui/DetailsInputs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace zav::ui;

namespace {

TEST(DetailsInputsTest, ComboIdsAndCellsReadAsNumbers)
{
    // The combo is built without a parent, so the test owns it.
    std::unique_ptr<DataCombo> list(
        namedCombo("sscboADIList", {gridColumn("ADIID"), gridColumn("ADIReference"), gridColumn("ZAVSystemID")}, "ADIReference"));
    EXPECT_EQ(list->objectName(), QStringLiteral("sscboADIList"));
    EXPECT_EQ(chosenId(list.get()), 0) << "nothing chosen";
    EXPECT_EQ(comboNumber(list.get(), QStringLiteral("ZAVSystemID")), 0);
    // Cells are parted by TABs in column order. Row 1 has id 9 and a last cell of " 3 ", which
    // reads as 3 despite its blanks. The x in row 2 reads as 0, so 0 stands both for no row chosen
    // and for text that is no number, while an id of -1 comes through as it is.
    list->setRows({QStringLiteral("0\t\t"), QStringLiteral("9\tADI-009\t 3 "), QStringLiteral("-1\tAll\tx")});
    list->setCurrentRow(1);
    EXPECT_EQ(list->text(), QStringLiteral("ADI-009"));
    EXPECT_EQ(chosenId(list.get()), 9);
    EXPECT_EQ(comboNumber(list.get(), QStringLiteral("ZAVSystemID")), 3);
    list->setCurrentRow(2);
    EXPECT_EQ(chosenId(list.get()), -1);
    EXPECT_EQ(comboNumber(list.get(), QStringLiteral("ZAVSystemID")), 0) << "no number";
}

TEST(DetailsInputsTest, BoxesKeepTheStoredLineEnds)
{
    QPlainTextEdit box;
    setPlainTextCrLf(&box, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("one\ntwo"));
    // The box itself gives lines joined by a bare line feed, so the helper has to put the carriage
    // return back when the text is read for storing.
    EXPECT_EQ(plainTextCrLf(&box), QStringLiteral("one\r\ntwo"));
}

TEST(DetailsInputsTest, TypedCharacters)
{
    const auto typed = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        return typedCharCode(&event);
    };
    EXPECT_EQ(typed(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")), 'a');
    // These events carry no text, so the code has to come from the key and its modifiers: 8 for
    // Backspace, 13 for Return and 3 for Ctrl+C, C being the third letter. Tab and Delete give -1,
    // the answer for a key that yields no character code.
    EXPECT_EQ(typed(Qt::Key_Backspace), 8);
    EXPECT_EQ(typed(Qt::Key_Return), 13);
    EXPECT_EQ(typed(Qt::Key_Tab), -1);
    EXPECT_EQ(typed(Qt::Key_Delete), -1);
    EXPECT_EQ(typed(Qt::Key_C, Qt::ControlModifier), 3);
    EXPECT_TRUE(isDeleteKey(Qt::Key_Delete));
    EXPECT_FALSE(isDeleteKey(Qt::Key_Space));
}

TEST(DetailsInputsTest, LocksReachTheNamedControls)
{
    QWidget form;
    auto* line = new QLineEdit(&form);
    line->setObjectName(QStringLiteral("txtReference"));
    auto* area = new QPlainTextEdit(&form);
    area->setObjectName(QStringLiteral("txtDetails"));
    auto* button = new QPushButton(&form);
    button->setObjectName(QStringLiteral("cmdSend"));
    // Controls are looked up by object name under the form. A name that matches none is passed
    // over, and the other entries still take effect.
    applyInputLocks(&form, {{QStringLiteral("txtReference"), InputLock::Locked},
                            {QStringLiteral("txtDetails"), InputLock::Locked},
                            {QStringLiteral("cmdSend"), InputLock::Off},
                            {QStringLiteral("missing"), InputLock::Off}});
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_TRUE(area->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(line->isEnabled()) << "locked, not disabled";
    // Unchanged differs from Editable: txtDetails keeps the read-only state from the first call,
    // while txtReference is opened again.
    applyInputLocks(&form, {{QStringLiteral("txtReference"), InputLock::Editable},
                            {QStringLiteral("txtDetails"), InputLock::Unchanged},
                            {QStringLiteral("cmdSend"), InputLock::On}});
    EXPECT_FALSE(line->isReadOnly());
    EXPECT_TRUE(area->isReadOnly());
    EXPECT_TRUE(button->isEnabled());
}

TEST(DetailsInputsTest, AReadOnlyBoxRefusesTypingAndDeletingButNotCopying)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool refused;
    };
    // Carrying text does not decide the matter. Ctrl+C carries character 3 and is let through,
    // because copying alters nothing, while Delete carries no text and is refused. Left and Shift
    // only move or modify, so they pass too.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true},
        {Qt::Key_Delete, Qt::NoModifier, QString(), true},
        {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), true},
        {Qt::Key_C, Qt::ControlModifier, QString(QChar(3)), false},
        {Qt::Key_Left, Qt::NoModifier, QString(), false},
        {Qt::Key_Shift, Qt::ShiftModifier, QString(), false},
    };
    for (const Case& c : cases) {
        const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(refusedWhileReadOnly(&key), c.refused) << "key " << c.key;
    }
}

TEST(DetailsInputsTest, AStoredLineGoesOnTopOfTheNotesWithTheBoxsLineEnds)
{
    QPlainTextEdit box;
    // The line arrives with CR LF, but the box holds a bare line feed. Its line end is kept, which
    // stops the next line put on top from running into this one; the newest line therefore stands
    // first.
    putLineOnTop(&box, QStringLiteral("01/02/2026  Issued to Ann\r\n"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("01/02/2026  Issued to Ann\n"));
    putLineOnTop(&box, QStringLiteral("02/02/2026  Closed by Bob.\r\n"));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("02/02/2026  Closed by Bob.\n01/02/2026  Issued to Ann\n"));
}

TEST(DetailsInputsTest, AColumnIsShownFirstInTheDropDownWithoutMovingItsCells)
{
    std::unique_ptr<DataCombo> list(namedCombo(
        "sscboJobList", {gridColumn("ProjectID"), gridColumn("ProjectNo"), gridColumn("Project")}, "Project"));
    list->setRows({QStringLiteral("4\tJ-4\tJ-4 - Bridge")});
    list->setCurrentRow(0);
    showColumnFirst(list.get(), QStringLiteral("Project"));
    auto* view = qobject_cast<QTableView*>(list->view());
    ASSERT_NE(view, nullptr);
    // logicalIndex(0) names the model column shown leftmost, here 2 for Project. Only the order on
    // screen changes: ProjectNo keeps its place in the row, so lookups by name and the chosen text
    // still hold.
    EXPECT_EQ(view->horizontalHeader()->logicalIndex(0), list->columnIndex(QStringLiteral("Project")));
    EXPECT_EQ(list->cellText(0, QStringLiteral("ProjectNo")), QStringLiteral("J-4"));
    EXPECT_EQ(list->text(), QStringLiteral("J-4 - Bridge"));
}

TEST(DetailsInputsTest, TheChosenRowsCellIsReadAndNoneIsBlank)
{
    std::unique_ptr<DataCombo> list(namedCombo("sscboStatus", {gridColumn("StatusID"), gridColumn("Status")}, "Status"));
    list->setRows({QStringLiteral("1\tRaised"), QStringLiteral("2\tIssued")});
    // Row -1 means that nothing is chosen. It is set outright so the check does not rest on what
    // setRows leaves chosen.
    list->setCurrentRow(-1);
    EXPECT_EQ(chosenCell(list.get(), QStringLiteral("Status")), QString());
    list->setCurrentRow(1);
    EXPECT_EQ(chosenCell(list.get(), QStringLiteral("Status")), QStringLiteral("Issued"));
}

TEST(DetailsInputsTest, OnlyAChangeInAnEditableBoxCounts)
{
    QObject context;
    QPlainTextEdit notes;
    QLineEdit line;
    int changes = 0;
    // Both boxes are editable when they are connected and raise the same counter, so one change in
    // each makes 2.
    onEditableChange(&context, {&notes}, [&changes] { ++changes; });
    onEditableChange(&context, {&line}, [&changes] { ++changes; });
    notes.setPlainText(QStringLiteral("typed"));
    line.setText(QStringLiteral("typed"));
    EXPECT_EQ(changes, 2);
    // Locked only after connecting, so the handler must look at the read-only state at each change
    // and not just once at the start.
    notes.setReadOnly(true);
    line.setReadOnly(true);
    notes.setPlainText(QStringLiteral("shown"));
    line.setText(QStringLiteral("shown"));
    EXPECT_EQ(changes, 2) << "a read-only box's text is the program's";
}

}  // namespace
