/*
 * Keeps a grid's rows as tab-separated text and cuts out fields when a view or caller asks. Rows
 * come either from a GridRowSource, read cell by cell with edits held in sourceEdits_, or from
 * rows_, with loaded_ beside it as the state to compare against. materialize() turns the first
 * form into the second, and code that adds or removes rows calls it first. rows_ and loaded_ must
 * keep the same length and order, since a row number indexes both. An edit from a view passes
 * through setData(), the optional editCheck_ and setCell(), and ends in cellEdited.
 */
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QStyle>
#include <QVarLengthArray>

namespace zav::ui {

namespace {

// Start and end of a row's field; start < 0 when the row has no such field.
struct Span
{
    // The end is exclusive: in a row of "ab", a tab and "cd", field 1 runs from 3 to 5.
    qsizetype start = -1;
    qsizetype end = -1;
};

// The tabs of the rows read last, found as far as asked: a save reads a
// row's cells one after another, and the row as loaded beside it. A row's
// text is held, so that its address names it until the entry is replaced.
struct RowTabs
{
    // Holding the string shares its buffer, so a later edit of the model's row detaches to a new
    // buffer. The offsets kept here therefore cannot be taken for those of the changed text.
    QString row;
    QVarLengthArray<qsizetype, 24> starts;  // of each field found, then one past the end
    bool whole = false;                     // every field found
};

Span fieldSpan(const QString& row, int column)
{
    // A negative column yields the first field, or the whole row when it has no tab, and leaves
    // the remembered rows alone.
    if (column < 0) {
        const qsizetype end = row.indexOf(u'\t');
        return {0, end < 0 ? row.size() : end};
    }
    struct Known
    {
        // Two entries, replaced in turn, let a row and its loaded twin be read alternately without
        // pushing each other out.
        RowTabs rows[2];
        int next = 0;
    };
    // Each thread has its own entries, so no lock is needed.
    thread_local Known known;
    RowTabs* tabs = nullptr;
    // An entry not yet used holds a null string, which could pass for an empty row; its empty
    // starts rule it out.
    for (RowTabs& k : known.rows)
        if (k.row.constData() == row.constData() && k.row.size() == row.size() && !k.starts.isEmpty())
            tabs = &k;
    if (!tabs) {
        tabs = &known.rows[known.next];
        known.next = 1 - known.next;
        tabs->row = row;
        tabs->starts.clear();
        tabs->starts.append(0);
        tabs->whole = false;
    }
    // A field needs its own start and the next one, hence column + 2. For "a", "bc" and "d" joined
    // by tabs, column 1 stops the search at starts 0, 2 and 5, giving the span 2 to 4.
    while (!tabs->whole && tabs->starts.size() < column + 2) {
        const qsizetype tab = row.indexOf(u'\t', tabs->starts.back());
        if (tab < 0) {
            // This stands for a tab just behind the row, so that the last field's end also comes
            // out as the next start less one.
            tabs->starts.append(row.size() + 1);
            tabs->whole = true;
        } else {
            tabs->starts.append(tab + 1);
        }
    }
    // The row has fewer fields than asked for. The default Span with start -1 lets callers tell
    // this from a field that is there but empty.
    if (column + 1 >= tabs->starts.size())
        return {};
    return {tabs->starts[column], tabs->starts[column + 1] - 1};
}

// The view points into the row's own text and must not be used after the row is changed or
// destroyed.
QStringView field(const QString& row, int column)
{
    const Span s = fieldSpan(row, column);
    if (s.start < 0)
        return {};
    return QStringView(row).mid(s.start, s.end - s.start);
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), allowUpdate_(true) {}

// Does no range check, so callers test row and column first. An edited cell wins over what the
// source gives.
QString GridModel::text(int row, int column) const
{
    if (source_) {
        if (!sourceEdits_.isEmpty()) {
            const auto it = sourceEdits_.find(editKey(row, column));
            if (it != sourceEdits_.end())
                return *it;
        }
        return source_->cell(row, column);
    }
    return field(rows_.at(row), column).toString();
}

// Reads the whole source into row texts and drops it; further calls then return at once. The
// number of fields written is that of columns_, so the columns must be set before this runs. It is
// const because readers such as rowTexts() need it too.
void GridModel::materialize() const
{
    if (!source_)
        return;
    const int n = source_->rowCount();
    const int columns = static_cast<int>(columns_.size());
    QStringList rows;
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QString line;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += u'\t';
            // A tab inside a cell would shift the later fields of the row, so it becomes a space.
            line += source_->cell(r, c).replace(u'\t', u' ');
        }
        rows << line;
    }
    source_.reset();
    rows_ = std::move(rows);
    loaded_ = rows_;
    // Cells set meanwhile count as edits of the rows as loaded.
    for (auto it = sourceEdits_.begin(); it != sourceEdits_.end(); ++it) {
        // The key holds the row above the low 16 bits and the column in them: 196613 is 3 * 65536
        // + 5, row 3 and column 5.
        QString& line = rows_[int(it.key() >> 16)];
        const int column = int(it.key() & 0xFFFF);
        // Looked up anew for each edit, because an earlier replacement in the same row may have
        // moved the fields behind it.
        const Span s = fieldSpan(line, column);
        if (s.start >= 0)
            line.replace(s.start, s.end - s.start, *it);
    }
    sourceEdits_.clear();
}

// The reference shows the model's own list, so it follows later changes; copy it to keep the rows
// as they are now.
const QStringList& GridModel::rowTexts() const
{
    materialize();
    return rows_;
}

void GridModel::setSource(std::unique_ptr<GridRowSource> source)
{
    beginResetModel();
    rows_.clear();
    loaded_.clear();
    sourceEdits_.clear();
    source_ = std::move(source);
    endResetModel();
}

// Row texts and kept edits stay as they are. Cells are found by position, so the new columns are
// laid over the same fields.
void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

namespace {

// Callers mostly spell a name as the columns do: found without folding.
template <typename Name>
int indexOfColumn(const QList<GridColumn>& columns, Name name)
{
    // The exact pass runs over all columns first, so with columns "ID" and "Id" the name "Id"
    // finds 1, while "id" falls to the second pass and finds 0.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == name)
            return i;
    for (int i = 0; i < columns.size(); ++i)
        if (QString::compare(columns.at(i).name, name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

int GridModel::columnIndex(const QString& name) const
{
    return indexOfColumn(columns_, name);
}

int GridModel::columnIndex(QLatin1StringView name) const
{
    return indexOfColumn(columns_, name);
}

QString GridModel::columnName(int index) const
{
    return index >= 0 && index < columns_.size() ? columns_.at(index).name : QString();
}

// Header and cells are announced separately, and without rows there is no cell index to announce.
void GridModel::columnChanged(int index)
{
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (count() > 0)
        emit dataChanged(this->index(0, index), this->index(count() - 1, index));
}

void GridModel::setColumnCaption(int index, const QString& caption)
{
    if (index < 0 || index >= columns_.size())
        return;
    columns_[index].caption = caption;
    emit headerDataChanged(Qt::Horizontal, index, index);
}

void GridModel::setColumnLocked(int index, bool locked)
{
    if (index < 0 || index >= columns_.size())
        return;
    columns_[index].locked = locked;
    columnChanged(index);
}

void GridModel::setColumnCheckBox(int index, bool checkBox)
{
    if (index < 0 || index >= columns_.size())
        return;
    columns_[index].checkBox = checkBox;
    columnChanged(index);
}

void GridModel::setColumnAlignment(int index, Qt::Alignment alignment)
{
    if (index < 0 || index >= columns_.size())
        return;
    columns_[index].alignment = alignment;
    columnChanged(index);
}

// No signal is emitted, so a view does not learn of the change through the model. The same holds
// for setColumnWidthTwips().
void GridModel::setColumnHidden(int index, bool hidden)
{
    if (index >= 0 && index < columns_.size())
        columns_[index].hidden = hidden;
}

void GridModel::setColumnWidthTwips(int index, int twips)
{
    if (index >= 0 && index < columns_.size())
        columns_[index].widthTwips = twips;
}

void GridModel::addItem(const QString& row)
{
    materialize();
    const int n = count();
    beginInsertRows(QModelIndex(), n, n);
    rows_.append(row);
    // The new row goes into both lists and so starts out as unchanged.
    loaded_.append(row);
    endInsertRows();
}

void GridModel::addItems(const QStringList& rows)
{
    if (rows.isEmpty())
        return;
    // rows_ is empty while a source supplies the rows, so the emptiness test below means something
    // only after this call.
    materialize();
    if (rows_.isEmpty()) {
        setRows(rows);
        return;
    }
    const int n = count();
    // Qt takes the last new row inclusively: 3 rows added to 5 are rows 5 to 7.
    beginInsertRows(QModelIndex(), n, n + static_cast<int>(rows.size()) - 1);
    rows_.append(rows);
    loaded_.append(rows);
    endInsertRows();
}

// The rows given become the loaded state as well, so none of them counts as changed. Any source
// and its edits are dropped unread.
void GridModel::setRows(QStringList rows)
{
    beginResetModel();
    source_.reset();
    sourceEdits_.clear();
    rows_ = std::move(rows);
    loaded_ = rows_;
    endResetModel();
}

void GridModel::removeItem(int row)
{
    if (row < 0 || row >= count())
        return;
    materialize();
    beginRemoveRows(QModelIndex(), row, row);
    rows_.removeAt(row);
    // Removed from both lists, or every later row would be compared with its neighbour's loaded
    // text.
    loaded_.removeAt(row);
    endRemoveRows();
}

void GridModel::removeAll()
{
    setRows(QStringList());
}

QString GridModel::rowText(int row) const
{
    if (row < 0 || row >= count())
        return QString();
    if (source_) {
        // Built cell by cell, so that reading one row does not pull in the whole source.
        QString line;
        for (int c = 0; c < columns_.size(); ++c) {
            if (c > 0)
                line += u'\t';
            line += text(row, c);
        }
        return line;
    }
    return rows_.at(row);
}

// Edits kept in sourceEdits_ are passed over here, since the source itself still gives the value
// as loaded.
QString GridModel::loadedCell(int row, const QString& columnName) const
{
    const int column = columnIndex(columnName);
    if (row < 0 || row >= count() || column < 0)
        return QString();
    if (source_)  // nothing was edited while the rows come from their source
        return source_->cell(row, column);
    return field(loaded_.at(row), column).toString();
}

bool GridModel::rowChanged(int row) const
{
    if (row < 0 || row >= count())
        return false;
    if (source_) {
        // An edit that put back the source's own value is no change, so the values are compared
        // and not just the presence of an entry.
        for (auto it = sourceEdits_.begin(); it != sourceEdits_.end(); ++it)
            if (int(it.key() >> 16) == row && *it != source_->cell(row, int(it.key() & 0xFFFF)))
                return true;
        return false;
    }
    // Whole texts are compared, so tabs that setCell() appended to a short row count as a change
    // even where the new cell is empty.
    return rows_.at(row) != loaded_.at(row);
}

bool GridModel::cellChanged(int row, const QString& columnName) const
{
    // For an unknown name or row both sides are empty, which reads as not changed.
    return cell(row, columnName) != loadedCell(row, columnName);
}

QString GridModel::cell(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= columns_.size())
        return QString();
    return text(row, column);
}

QString GridModel::cell(int row, const QString& columnName) const
{
    return cell(row, columnIndex(columnName));
}

QString GridModel::cell(int row, QLatin1StringView columnName) const
{
    return cell(row, columnIndex(columnName));
}

// The result has one entry for each column asked for, in the same order. An unknown column or a
// field the row lacks leaves an empty string in its place.
QStringList GridModel::rowCells(int row, const QList<int>& columns) const
{
    QStringList out(columns.size());
    if (row < 0 || row >= count())
        return out;
    const auto known = [this](int column) { return column >= 0 && column < columns_.size(); };
    if (source_) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (known(columns[i]))
                out[i] = text(row, columns[i]);
        return out;
    }
    // The starts of the row's fields, found once.
    const QString& line = rows_.at(row);
    QVarLengthArray<qsizetype, 64> starts;
    starts.append(0);
    for (qsizetype tab = line.indexOf(u'\t'); tab >= 0; tab = line.indexOf(u'\t', tab + 1))
        starts.append(tab + 1);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        if (!known(column) || column >= starts.size())
            continue;
        // A field ends at the tab before the next start; the last one runs to the end of the line.
        const qsizetype end = column + 1 < starts.size() ? starts[column + 1] - 1 : line.size();
        out[i] = QStringView(line).mid(starts[column], end - starts[column]).toString();
    }
    return out;
}

// Changes the current text only and leaves loaded_ alone, which is how rowChanged() and
// cellChanged() notice it. It asks neither isEditable() nor editCheck_, as those guard edits
// coming through setData().
bool GridModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= count() || column < 0 || column >= columns_.size())
        return false;
    QString clean = text;
    clean.replace(u'\t', u' ');
    if (source_) {
        // A few cells of a long list: kept beside the source.
        sourceEdits_.insert(editKey(row, column), clean);
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
        return true;
    }
    QString& line = rows_[row];
    const Span s = fieldSpan(line, column);
    if (s.start >= 0) {
        line.replace(s.start, s.end - s.start, clean);
    } else {
        // The short row is filled up with tabs. With 2 fields and column 4, 4 - 2 + 1 = 3 tabs are
        // added: two empty fields, then the text as field 4.
        const qsizetype fields = line.count(u'\t') + 1;
        line += QString(column - fields + 1, u'\t') + clean;
    }
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
    return true;
}

bool GridModel::setCell(int row, const QString& columnName, const QString& text)
{
    return setCell(row, columnIndex(columnName), text);
}

// Writes the text into the current and the loaded row, so that the cell counts as unchanged
// afterwards. Other edits in the row keep their standing.
bool GridModel::setStoredCell(int row, const QString& columnName, const QString& text)
{
    const int column = columnIndex(columnName);
    // loaded_ has no rows while a source is in use, and setCell() would only put the text beside
    // the source.
    materialize();
    if (!setCell(row, column, text))
        return false;
    QString clean = text;
    clean.replace(u'\t', u' ');
    // Measured on its own, since the loaded row may have other field lengths, or fewer fields,
    // than the edited one.
    QString& line = loaded_[row];
    const Span s = fieldSpan(line, column);
    if (s.start >= 0) {
        line.replace(s.start, s.end - s.start, clean);
    } else {
        const qsizetype fields = line.count(u'\t') + 1;
        line += QString(column - fields + 1, u'\t') + clean;
    }
    return true;
}

// The first row that matches either as exact text or as a number wins. With key "7" and rows "7.0"
// and "7", the result is the first of them. A negative start counts as 0.
int GridModel::findRow(int column, const QString& key, int from) const
{
    if (column < 0 || column >= columns_.size())
        return -1;
    bool keyIsNumber = false;
    const double keyValue = key.trimmed().toDouble(&keyIsNumber);
    for (int r = std::max(0, from); r < count(); ++r) {
        // Holds the source's text for as long as the view below points into it; rows kept as text
        // are compared without a copy.
        const QString sourced = source_ ? text(r, column) : QString();
        const QStringView v = source_ ? QStringView(sourced) : field(rows_.at(r), column);
        if (v == key)
            return r;
        if (keyIsNumber) {
            bool ok = false;
            const double value = v.trimmed().toDouble(&ok);
            if (ok && value == keyValue)
                return r;
        }
    }
    return -1;
}

void GridModel::setAllowUpdate(bool allow)
{
    if (allowUpdate_ == allow)
        return;
    allowUpdate_ = allow;
    // Views draw and edit by flags(), so the whole grid is announced although no text changed.
    if (count() > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(count() - 1, columnCount() - 1));
}

bool GridModel::isEditable(int column) const
{
    return allowUpdate_ && column >= 0 && column < columns_.size() && !columns_.at(column).locked;
}

// "-1", "0.5" and "true" are checked; "0.00", an empty cell and other words are not.
bool GridModel::isCheckedText(QStringView text)
{
    // Flags are true when not 0, as the database tests them.
    const QStringView t = text.trimmed();
    // A whole number is the common cell ("0", "1", "-1"): read without the
    // slower parse of a decimal.
    if (t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9')
        return t.at(0) != u'0';
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && value != 0;
}

// Cells have no children in a table, so a valid parent has no rows; columnCount() follows the same
// rule.
int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

void GridModel::setStyleSet(const QString& name, const QColor& backColor)
{
    styleSets_.insert(name, backColor);
    if (count() > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(count() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QColor GridModel::styleSetColor(const QString& name) const
{
    return styleSets_.value(name);
}

// Which cells the new styler colours is not known here, so all are announced, for the background
// alone. The styler runs each time a background is asked for; its answers are not stored.
void GridModel::setCellStyler(CellStyler styler)
{
    styler_ = std::move(styler);
    if (count() > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(count() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QString GridModel::cellStyleSet(int row, int column) const
{
    if (!styler_ || row < 0 || row >= count() || column < 0 || column >= columns_.size())
        return QString();
    return styler_(*this, row, column);
}

QColor GridModel::cellBackColor(int row, int column) const
{
    const QString name = cellStyleSet(row, column);
    // A style name that was never registered falls back to the column's own colour.
    if (!name.isEmpty() && styleSets_.contains(name))
        return styleSets_.value(name);
    return column >= 0 && column < columns_.size() ? columns_.at(column).backColor : QColor();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() >= columns_.size())
        return QVariant();
    const GridColumn& c = columns_.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // The box is drawn from CheckStateRole, so the flag's text is held back here; EditRole
        // still gives it.
        if (c.checkBox)
            return QVariant();
        return text(index.row(), index.column());
    case Qt::EditRole:
        return text(index.row(), index.column());
    case Qt::CheckStateRole:
        if (!c.checkBox)
            return QVariant();
        return isCheckedText(text(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(static_cast<int>(c.alignment));
    case Qt::BackgroundRole: {
        const QColor color = cellBackColor(index.row(), index.column());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::ForegroundRole:
        return c.textColor.isValid() ? QVariant(c.textColor) : QVariant();
    default:
        return QVariant();
    }
}

// The way in for edits made in a view. A locked column, a role that does not fit the column or a
// refusal by editCheck_ returns false and leaves the cell untouched.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !isEditable(index.column()))
        return false;
    const bool checkBox = columns_.at(index.column()).checkBox;
    QString text;
    if (role == Qt::CheckStateRole && checkBox)
        text = checkText(value.toInt() == Qt::Checked);
    else if (role == Qt::EditRole || role == Qt::DisplayRole)
        text = value.toString();
    else
        return false;
    // Leaving an editor without a change succeeds, but runs no check and emits no signal.
    if (text == cell(index.row(), index.column()))
        return true;
    if (editCheck_ && !editCheck_(index.row(), index.column(), text))
        return false;
    if (!setCell(index.row(), index.column(), text))
        return false;
    // Sent after setCell() has stored the text and emitted dataChanged, so a listener reads the
    // new value. Cells set by the program do not send it.
    emit cellEdited(index.row(), index.column());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A check box column is made checkable instead of editable, so no text editor opens over the
    // box.
    if (isEditable(index.column()))
        f |= columns_.at(index.column()).checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QVariant();
    const GridColumn& column = columns_.at(section);
    // The column's required text has two uses: being non-empty it adds the star and the red
    // caption, and it is itself the tool tip.
    if (role == Qt::DisplayRole)
        return column.required.isEmpty() ? column.caption : column.caption + QStringLiteral(" *");
    if (role == Qt::ForegroundRole && !column.required.isEmpty())
        return QColor(192, 0, 0);
    if (role == Qt::ToolTipRole && !column.required.isEmpty())
        return column.required;
    // The arrow stands before the caption, where it shows however wide the
    // column is and however far the grid is scrolled.
    if (role == Qt::DecorationRole && section == sortColumn_)
        return QApplication::style()->standardIcon(sortOrder_ == Qt::AscendingOrder ? QStyle::SP_ArrowUp
                                                                                    : QStyle::SP_ArrowDown);
    return QVariant();
}

// Only shows the arrow; the rows are not sorted here. A column out of range becomes -1, which
// takes the arrow away.
void GridModel::setSortArrow(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columns_.size())
        column = -1;
    if (column == sortColumn_ && order == sortOrder_)
        return;
    const int before = sortColumn_;
    sortColumn_ = column;
    sortOrder_ = order;
    // The former column must be redrawn too, or its arrow would stay on screen.
    for (int c : {before, column})
        if (c >= 0)
            emit headerDataChanged(Qt::Horizontal, c, c);
}

}  // namespace zav::ui
