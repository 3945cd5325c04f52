#include "core/GridHelpers.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>

#include <cmath>

namespace zav {


void SaveGridLayout(const ui::DataGrid& grid, const QString& name)
{
    SaveConfigValue(QStringLiteral("HKLU"), grid.layoutText(), name);
}

QString RestoreGridLayout(ui::DataGrid& grid, const QString& name)
{
    const QString text = GetConfigValue(QStringLiteral("HKLU"), name);
    if (!text.isEmpty())
        grid.applyLayoutText(text);
    return text;
}

void MoveColumnsToOrder(ui::DataGrid& grid, const QStringList& order)
{
    int position = 0;
    for (const QString& name : order) {
        const int c = grid.columnIndex(name);
        if (c >= 0)
            grid.moveColumn(c, position++);
    }
}

QString RestoreGridLayoutOrWiden(ui::DataGrid& grid, const QString& name, const QStringList& designOrder,
                                 long spareTwips, const QList<ColumnShare>& shares)
{
    const QString stored = RestoreGridLayout(grid, name);
    if (!stored.isEmpty())
        return stored;
    MoveColumnsToOrder(grid, designOrder);
    for (const ColumnShare& s : shares) {
        const int c = grid.columnIndex(s.column);
        if (c >= 0)
            grid.setColumnWidthTwips(c, std::max(240, int(std::lround(grid.columnWidthTwips(c) + spareTwips * s.share))));
    }
    return stored;
}

namespace {
// The longest word that is never cut: a date with its time, or a code.
constexpr int kShortValue = 16;
}  // namespace

void FitColumnsToWidth(ui::DataGrid& grid, int widthPixels)
{
    QHeaderView& header = *grid.horizontalHeader();
    const int dpi = grid.logicalDpiX();
    struct Shown
    {
        int column;
        int width;
        int least;  // the caption's width, or less when the column is narrower
        bool atLeast;
    };
    QList<Shown> shown;
    int total = 0;
    // The header's margins on both sides and a little room.
    const int margin = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) + 6;
    // The rows in view: a cell wraps at its blanks, so its words up to a
    // date's or a code's length are kept whole (a date cut to "05/05/..."
    // says nothing); a longer word may be cut.
    const int first = grid.firstVisibleRow();
    const int last = first < 0 ? -1 : std::min(grid.rowCount(), first + std::min(grid.visibleRowCount() + 1, 60)) - 1;
    const int cellMargin = 2 * grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 8;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        const QString caption = grid.model()->headerData(c, Qt::Horizontal).toString();
        const int width = grid.columnWidthTwips(c);
        // No narrower than the header itself asks for the caption.
        int leastPixels = std::max(header.fontMetrics().horizontalAdvance(caption) + margin, header.sectionSizeHint(c));
        for (int r = first; r >= 0 && r <= last; ++r) {
            for (const QString& word : grid.cell(r, c).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (word.size() <= kShortValue)
                    leastPixels = std::max(leastPixels, grid.fontMetrics().horizontalAdvance(word) + cellMargin);
            }
        }
        const int least = ui::pixelsToTwips(leastPixels, dpi);
        shown.append({c, width, std::min(width, least), false});
        total += width;
    }
    // A pixel a column for the rounding of twips to pixels.
    const int available = ui::pixelsToTwips(std::max(0, widthPixels - int(shown.size())), dpi);
    if (total <= available)
        return;
    // The columns that would fall below their caption keep it; the others
    // share what is left in proportion.
    for (;;) {
        int kept = 0;
        int scaled = 0;
        for (const Shown& s : shown)
            (s.atLeast ? kept : scaled) += s.atLeast ? s.least : s.width;
        const double scale = scaled > 0 ? std::max(0.0, double(available - kept) / scaled) : 0.0;
        bool more = false;
        for (Shown& s : shown) {
            if (!s.atLeast && s.width * scale < s.least) {
                s.atLeast = true;
                more = true;
            }
        }
        if (more)
            continue;
        for (const Shown& s : shown)
            grid.setColumnWidthTwips(s.column, s.atLeast ? s.least : int(std::floor(s.width * scale)));
        return;
    }
}

namespace {

// Fits the columns, from the widths they had when it was made, whenever the
// grid's visible width changes, until the user sizes a column.
class FitToGridWidth : public QObject
{
public:
    explicit FitToGridWidth(ui::DataGrid& grid) : QObject(&grid), grid_(grid)
    {
        for (int c = 0; c < grid.columnCount(); ++c)
            widths_ << grid.columnWidthTwips(c);
        grid.viewport()->installEventFilter(this);
        // A column dragged or double-clicked to size by the user is his.
        QHeaderView* header = grid.horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, [this] {
            if (QGuiApplication::mouseButtons() != Qt::NoButton)
                stop();
        });
        connect(header, &QHeaderView::sectionHandleDoubleClicked, this, [this] { stop(); });
        // Loaded rows bring the short values the fit keeps whole.
        connect(grid.model(), &QAbstractItemModel::modelReset, this, [this] { fitLater(); });
        connect(grid.model(), &QAbstractItemModel::rowsInserted, this, [this] { fitLater(); });
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == grid_.viewport() && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    // Once for a burst of loaded rows.
    void fitLater()
    {
        if (fitPending_)
            return;
        fitPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                fitPending_ = false;
                fit();
            },
            Qt::QueuedConnection);
    }
    void fit()
    {
        if (stopped_ || !grid_.isVisible() || grid_.viewport()->width() <= 0 || grid_.columnCount() != widths_.size())
            return;
        for (int c = 0; c < widths_.size(); ++c)
            grid_.setColumnWidthTwips(c, widths_[c]);
        FitColumnsToWidth(grid_, grid_.viewport()->width());
    }
    void stop()
    {
        stopped_ = true;
        grid_.viewport()->removeEventFilter(this);
        deleteLater();
    }

    ui::DataGrid& grid_;
    QList<int> widths_;
    bool stopped_ = false;
    bool fitPending_ = false;
};

}  // namespace

void FitColumnsToGridWidth(ui::DataGrid& grid)
{
    new FitToGridWidth(grid);
}

void ScrollGridToRow(ui::DataGrid& grid, int row)
{
    if (grid.rowCount() == 0)
        return;
    const int rowHeight = std::max(1, grid.defaultRowHeight());
    const int limit = int(std::lround(double(grid.viewport()->height()) / rowHeight - 3));
    if (row <= 0 || row < limit)
        grid.setFirstVisibleRow(0);
    else
        grid.setFirstVisibleRow(std::max(0, row - 6));
}

void SelectComboRow(ui::DataCombo& combo, const QString& idColumn, qint64 id, const QString& textColumn)
{
    combo.setUpdatesEnabled(false);
    int chosen = 0;
    for (int row = 0; row < combo.rowCount(); ++row) {
        bool ok = false;
        const double value = combo.cellText(row, idColumn).toDouble(&ok);
        if (ok && value == double(id)) {
            chosen = row;
            break;
        }
    }
    if (combo.rowCount() > 0) {
        combo.setCurrentRow(chosen);
        combo.setText(combo.cellText(chosen, textColumn));
    }
    combo.setUpdatesEnabled(true);
}

int MoveGridRow(ui::DataGrid& grid, const QString& direction, int row, int places)
{
    const int count = grid.rowCount();
    const bool down = direction == QLatin1String("DOWN");
    const bool up = direction == QLatin1String("UP");
    if ((down && row >= count - 1) || (up && row <= 0) || (!down && !up))
        return -1;
    const int other = down ? row + places : row - places;
    if (other < 0 || other >= count)
        return -1;
    grid.clearSelection();
    const QString first = grid.rowText(row);
    const QString second = grid.rowText(other);
    const int columns = std::min(grid.columnCount(), 101);
    const QStringList a = first.split(QLatin1Char('\t'));
    const QStringList b = second.split(QLatin1Char('\t'));
    for (int c = 0; c < columns; ++c) {
        grid.setCell(other, c, a.value(c));
        grid.setCell(row, c, b.value(c));
    }
    grid.setCurrentRow(other);
    grid.addSelectedRow(other);
    return 1;
}

}  // namespace zav
