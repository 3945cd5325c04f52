/*
 * Supplies the combo box that edits a grid cell from a list of rows, and converts between the
 * cell's value and a row of that list. The editors created here share the list's one model, so
 * they show its rows without copying them. An editor is created, given the cell's value through
 * setEditorValue and read back through editorValue; noteChosen then records the stored row. The
 * inner editor class separates a pick in the open list from a mere move of the choice.
 */
#include "platform/ui/DataDropDown.h"

#include "platform/ui/ColumnPopup.h"

#include <QComboBox>
#include <QTimer>
#include <utility>

namespace zav::ui {

namespace {

// Reports a row picked from the open list, so that the grid can store it at
// once; arrow keys on the closed list only move the choice. The list closes
// before the combo reports the pick, so a close marks the next report as one
// from the list, until the event loop runs again.
class DropDownEditor final : public QComboBox
{
public:
    DropDownEditor(QWidget* parent, const DataDropDown& list, std::function<void()> picked)
        : QComboBox(parent), list_(list), picked_(std::move(picked))
    {
        connect(this, &QComboBox::activated, this, [this] {
            if (fromList_ && picked_)
                picked_();
        });
    }

    void showPopup() override
    {
        // The guard runs before open_ is set, so a list that was kept closed does not count as
        // closing later.
        if (list_.openGuarded())
            return;
        open_ = true;
        QComboBox::showPopup();
        widenColumnPopup(this);
    }

    void hidePopup() override
    {
        QComboBox::hidePopup();
        // hidePopup can also be called with no list open; only a close that follows a real opening
        // marks the next report as a pick.
        if (std::exchange(open_, false)) {
            fromList_ = true;
            QTimer::singleShot(0, this, [this] { fromList_ = false; });
        }
    }

private:
    const DataDropDown& list_;
    std::function<void()> picked_;
    bool open_ = false;
    bool fromList_ = false;
};

}  // namespace

DataDropDown::DataDropDown(const QString& objectName, QObject* parent) : QObject(parent), model_(new GridModel(this))
{
    setObjectName(objectName);
    model_->setAllowUpdate(false);
}

void DataDropDown::setColumns(const QList<GridColumn>& columns)
{
    model_->setColumns(columns);
}

void DataDropDown::setDataColumn(const QString& name)
{
    dataColumn_ = name;
}

void DataDropDown::setDisplayColumn(const QString& name)
{
    displayColumn_ = name;
}

int DataDropDown::dataColumn() const
{
    // An unset or unknown name means the first column; -1 is left for a model with no columns.
    const int i = model_->columnIndex(dataColumn_);
    return i >= 0 ? i : (model_->columnCount() > 0 ? 0 : -1);
}

int DataDropDown::displayColumn() const
{
    const int i = model_->columnIndex(displayColumn_);
    if (i >= 0)
        return i;
    // Without a usable name the first visible column is shown, and if all are hidden, the data
    // column.
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (!model_->column(c).hidden)
            return c;
    }
    return dataColumn();
}

int DataDropDown::findValue(const QString& value) const
{
    return model_->findRow(dataColumn(), value);
}

QComboBox* DataDropDown::createEditor(QWidget* parent, std::function<void()> picked) const
{
    // The editor keeps a reference to this object and asks its guard at each opening, so this
    // object must outlive it.
    auto* editor = new DropDownEditor(parent, *this, std::move(picked));
    editor->setObjectName(objectName() + QStringLiteral("Editor"));
    useColumnPopup(editor, model_);
    editor->setModelColumn(std::max(0, displayColumn()));
    return editor;
}

void DataDropDown::setEditorValue(QComboBox* editor, const QString& cellValue) const
{
    // Several rows may hold the same value. If rows 2 and 5 both hold "7" and 5 is current, the
    // editor opens on 5; the search is used only when the current row does not match. A value not
    // found leaves nothing chosen.
    const int current = currentRow();
    editor->setCurrentIndex(current >= 0 && model_->cell(current, dataColumn()) == cellValue ? current
                                                                                              : findValue(cellValue));
}

void DataDropDown::noteChosen(int row)
{
    // The row is stored before the signal, so that a slot asking currentRow() already gets the new
    // one.
    current_ = row;
    emit rowChosen(row);
}

bool DataDropDown::editorValue(QComboBox* editor, QString* value) const
{
    // With no valid row the caller's value stays untouched.
    const int row = editor->currentIndex();
    if (row < 0 || row >= model_->count())
        return false;
    *value = model_->cell(row, dataColumn());
    return true;
}

}  // namespace zav::ui
