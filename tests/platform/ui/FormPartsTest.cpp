// The details dialogs' frame parts: the header's first rows and the buttons
// that take no Enter.
#include "platform/ui/DatePicker.h"
#include "platform/ui/FormParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zav::ui;

namespace {

// Gives an empty string for an empty cell and for a widget that is no label, so a missing caption
// shows as a failed comparison instead of a crash.
QString captionAt(QGridLayout* grid, int row, int column)
{
    auto* item = grid->itemAtPosition(row, column);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

TEST(FormPartsTest, TheReferenceAndRaisedRowsStandInTheirCellsInTabOrder)
{
    QGroupBox header;
    auto* grid = new QGridLayout(&header);
    auto* reference = named<QLineEdit>("txtReference");
    auto* hint = named<QLabel>("lblReferenceHint", QStringLiteral("(hint)"));
    auto* raisedBy = named<QLineEdit>("txtRaisedBy");
    auto* copy = named<QLineEdit>("txtRaisedByCopy");
    auto* raisedOn = new DatePicker(QStringLiteral("dtpRaisedOn"));
    // The widgets were made without a parent. Placing them in the grid makes them children of
    // header, which then owns them and links them into its focus chain.
    placeReferenceAndRaisedRows(grid, reference, hint, raisedBy, copy, raisedOn);

    EXPECT_EQ(captionAt(grid, 0, 0), QStringLiteral("Identifier:"));
    EXPECT_EQ(grid->itemAtPosition(0, 2)->widget(), reference);
    EXPECT_EQ(grid->itemAtPosition(0, 3)->widget(), hint);
    EXPECT_EQ(captionAt(grid, 1, 0), QStringLiteral("Raised By:"));
    EXPECT_EQ(captionAt(grid, 1, 3), QStringLiteral("on"));
    for (int column : {1, 4})
        EXPECT_EQ(captionAt(grid, 1, column), QStringLiteral("*")) << "required mark in column " << column;
    EXPECT_EQ(grid->itemAtPosition(1, 2)->widget(), raisedBy);
    EXPECT_EQ(grid->itemAtPosition(1, 5)->widget(), raisedOn);
    EXPECT_EQ(grid->itemAtPosition(1, 6)->widget(), copy);

    // The focus chain follows the order of placing: reference, person, its
    // twin, then the date.
    QList<QWidget*> chain;
    // The chain is a ring, so the walk ends when it comes back to header. Labels and other widgets
    // on the way are passed over.
    for (QWidget* w = header.nextInFocusChain(); w != &header; w = w->nextInFocusChain())
        if (w == reference || w == raisedBy || w == copy || w == raisedOn)
            chain << w;
    // The copy comes before the date although it stands to its right, in column 6 against column
    // 5. Placing the widgets strictly from left to right would break this order.
    EXPECT_EQ(chain, (QList<QWidget*>{reference, raisedBy, copy, raisedOn}));
}

TEST(FormPartsTest, ButtonsBesideTheFootTakeNoEnter)
{
    QPushButton send;
    QPushButton files;
    // A button can take Enter as the dialog's default, or through autoDefault, which makes it the
    // default while it has the focus. Each button starts with one of these switched on, and both
    // must end up off.
    send.setDefault(true);
    files.setAutoDefault(true);
    takesNoEnter({&send, &files});
    for (QPushButton* b : {&send, &files}) {
        EXPECT_FALSE(b->isDefault());
        EXPECT_FALSE(b->autoDefault());
    }
}

}  // namespace
