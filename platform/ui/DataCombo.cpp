/*
 * Shows rows of a GridModel in a combo box and translates between the chosen row, its text and the
 * numeric id in column 0. The model owns rows and columns, while QComboBox keeps the current index
 * and the shown column, so changes to the model are followed by steps that bring the combo back in
 * line. Filling leaves no row chosen unless one was chosen before rows were added. Ids are read
 * from the cell text on each request and are not cached.
 */
#include "platform/ui/DataCombo.h"

#include "platform/ui/ColumnPopup.h"

#include <QLineEdit>
#include <cmath>

namespace zav::ui {

DataCombo::DataCombo(const QString& objectName, QWidget* parent) : QComboBox(parent), model_(new GridModel(this))
{
    setObjectName(objectName);
    model_->setAllowUpdate(false);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    useColumnPopup(this, model_);
    setColumns(QStringList{QStringLiteral("ID"), QStringLiteral("Text")});
}

void DataCombo::setColumns(const QList<GridColumn>& columns, const QString& displayColumn)
{
    QList<GridColumn> cols = columns;
    if (!cols.isEmpty())
        cols[0].hidden = true;
    // The popup takes its widths and hidden columns from the model, and the display column is
    // looked up there by name, so the model gets the new columns before either step.
    model_->setColumns(cols);
    refreshColumnPopup(this, model_);
    setDisplayColumn(displayColumn);
    setCurrentIndex(-1);
}

void DataCombo::setColumns(const QStringList& names, const QString& displayColumn)
{
    QList<GridColumn> cols;
    for (const QString& name : names)
        cols << GridColumn{name, name};
    setColumns(cols, displayColumn);
}

QStringList DataCombo::columnNames() const
{
    QStringList names;
    for (const GridColumn& c : model_->columns())
        names << c.name;
    return names;
}

void DataCombo::setDisplayColumn(const QString& name)
{
    // An empty or unknown name falls back to column 1, the first one after the hidden id, or to
    // column 0 when there is no second.
    int c = model_->columnIndex(name);
    if (c < 0)
        c = model_->columnCount() > 1 ? 1 : 0;
    setModelColumn(c);
}

QString DataCombo::displayColumn() const
{
    return model_->columnName(modelColumn());
}

void DataCombo::setAllowFreeText(bool allow)
{
    setEditable(allow);
    if (allow)
        setInsertPolicy(QComboBox::NoInsert);
}

void DataCombo::addItem(const QString& row)
{
    // QComboBox chooses the first row by itself when an empty list gets rows. That choice is
    // undone here, while one made earlier is kept.
    const int before = currentIndex();
    model_->addItem(row);
    if (before < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
}

void DataCombo::addItems(const QStringList& rows)
{
    const int before = currentIndex();
    model_->addItems(rows);
    if (before < 0 && currentIndex() >= 0)
        setCurrentIndex(-1);
}

void DataCombo::setRows(QStringList rows)
{
    model_->setRows(std::move(rows));
    setCurrentIndex(-1);
}

void DataCombo::removeAll()
{
    setRows(QStringList());
}

qint64 DataCombo::idOfRow(int row) const
{
    const QString text = model_->cell(row, 0).trimmed();
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (ok)
        return id;
    // An id written as a decimal is rounded to the nearest whole number: "12.0" fails as an
    // integer and reads 12 here. Text that is no number at all gives 0, as a blank does.
    const double value = text.toDouble(&ok);
    return ok ? static_cast<qint64>(std::llround(value)) : 0;
}

int DataCombo::rowOfText(const QString& text) const
{
    const int column = modelColumn();
    for (int r = 0; r < model_->count(); ++r) {
        if (model_->cell(r, column).compare(text, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

qint64 DataCombo::currentId() const
{
    int row = currentIndex();
    if (isEditable()) {
        // Typing does not move the current index, so the shown text decides. The chosen row is
        // tested first, which keeps the right id when several rows share a text; otherwise the
        // first row with that text counts.
        const QString shown = currentText();
        if (row < 0 || model_->cell(row, modelColumn()).compare(shown, Qt::CaseInsensitive) != 0)
            row = shown.isEmpty() ? -1 : rowOfText(shown);
    }
    return row >= 0 ? idOfRow(row) : kNoId;
}

bool DataCombo::selectId(qint64 id)
{
    for (int r = 0; r < model_->count(); ++r) {
        if (idOfRow(r) == id) {
            setCurrentIndex(r);
            return true;
        }
    }
    return false;
}

void DataCombo::setCurrentRow(int row)
{
    setCurrentIndex(row >= 0 && row < model_->count() ? row : -1);
}

void DataCombo::setText(const QString& text)
{
    if (isEditable()) {
        const int row = rowOfText(text);
        // Changing the index rewrites the edit field, so the text is set afterwards. It then
        // stands exactly as given, even where the row found differs in case or there is none.
        setCurrentIndex(row);
        setEditText(text);
        return;
    }
    setCurrentIndex(rowOfText(text));
}

void DataCombo::showPopup()
{
    // The base call comes first because the widening measures and resizes the popup that it has
    // put on screen.
    QComboBox::showPopup();
    widenColumnPopup(this);
}

}  // namespace zav::ui
