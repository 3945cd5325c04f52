#pragma once

#include "platform/ui/DataCombo.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// A data combo as a test drives it: the texts it offers and the keys that
// choose a row.
namespace zavtest {

// The texts of the rows, in order.
inline QStringList ComboNames(const zav::ui::DataCombo* combo)
{
    QStringList out;
    for (int r = 0; r < combo->rowCount(); ++r)
        out << combo->cellText(r, combo->displayColumn());
    return out;
}

// Picks a row with the keyboard, as the user does.
inline void PickComboRow(zav::ui::DataCombo* combo, int row)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentRow(), row);
}

}  // namespace zavtest
