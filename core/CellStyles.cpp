/*
 * Colours the cells of one grid column by their own text: a delegate set on the column looks the
 * displayed text up in its table of styles whenever a cell is painted. The table lives only in
 * that delegate, so both setting and querying styles find it again by casting the grid's column
 * delegate. Since the lookup is made at paint time, a cell whose text changes takes its new colour
 * without the styles being set again.
 */
#include "core/CellStyles.h"

#include "core/AccessRights.h"
#include "platform/ui/DataGrid.h"

#include <QHash>
#include <QStyledItemDelegate>

namespace zav {

namespace {

// Paints a cell with the background of the style its text names.
class NamedStyleDelegate final : public QStyledItemDelegate
{
public:
    explicit NamedStyleDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    void setStyles(const QList<CellStyle>& styles)
    {
        // Clearing first makes a second call replace the table; a name listed twice keeps its last
        // colour.
        styles_.clear();
        for (const CellStyle& s : styles)
            styles_.insert(s.first, s.second);
    }

    QString styleOf(const QString& text) const { return styles_.contains(text) ? text : QString(); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills in the model's own background, so the style's brush has to come
        // after it; a text without a style keeps the base result.
        QStyledItemDelegate::initStyleOption(option, index);
        const auto found = styles_.constFind(index.data(Qt::DisplayRole).toString());
        if (found != styles_.constEnd())
            option->backgroundBrush = QBrush(*found);
    }

private:
    QHash<QString, QColor> styles_;  // keys compared exactly
};

NamedStyleDelegate* delegateOf(const ui::DataGrid& grid, int column)
{
    // The cast gives null for a missing delegate and for one of another class alike, and
    // SetCellStyles then installs its own.
    return column < 0 ? nullptr : dynamic_cast<NamedStyleDelegate*>(grid.itemDelegateForColumn(column));
}

}  // namespace


void SetCellStyles(ui::DataGrid& grid, const QString& columnName, const QList<CellStyle>& styles)
{
    const int column = grid.columnIndex(columnName);
    if (column < 0)
        return;
    NamedStyleDelegate* delegate = delegateOf(grid, column);
    if (!delegate) {
        // The view does not take ownership of a column delegate, so the grid is made its parent
        // and deletes it.
        delegate = new NamedStyleDelegate(&grid);
        grid.setItemDelegateForColumn(column, delegate);
    }
    delegate->setStyles(styles);
    // Changing the table of an installed delegate tells the view nothing, so the repaint is asked
    // for here.
    grid.viewport()->update();
}

QString CellStyleOf(const ui::DataGrid& grid, const QString& columnName, int row)
{
    const NamedStyleDelegate* delegate = delegateOf(grid, grid.columnIndex(columnName));
    if (!delegate || row < 0 || row >= grid.rowCount())
        return QString();
    return delegate->styleOf(grid.cell(row, columnName));
}

QColor PriorityStyleColour(const QString& styleName)
{
    if (styleName == QLatin1String("Critical"))
        return QColor(255, 102, 102);
    if (styleName == QLatin1String("High"))
        return QColor(255, 178, 102);
    if (styleName == QLatin1String("Medium"))
        return QColor(255, 255, 102);
    if (styleName == QLatin1String("Low"))
        return QColor(102, 255, 102);
    return QColor();
}

void ApplyPriorityCellStyles(ui::DataGrid& grid)
{
    QList<CellStyle> styles;
    for (const char* name : {"Critical", "High", "Medium", "Low"})
        styles << CellStyle{QLatin1String(name), PriorityStyleColour(QLatin1String(name))};
    SetCellStyles(grid, QStringLiteral("PriorityLevel"), styles);
}

QString PriorityCellStyle(const ui::DataGrid& grid, int row)
{
    return CellStyleOf(grid, QStringLiteral("PriorityLevel"), row);
}

}  // namespace zav
