#pragma once

#include "core/RegisterDescription.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// What every register panel of the dashboard does with its grid: the filter
// button (click: the register's dialog; right click: its reset), the caption,
// the search box stepping through the rows whose searched columns hold the
// text, header sorts through the register's description, click and count
// label, double-click and context-menu hooks, the stored or default column
// layout, and the reload that chooses a row again. The register adds its own
// controls below the grid and says what its rows mean through the hooks.
namespace zav {

namespace ui {
class DataGrid;
class GridModel;
}

struct RegisterPanelSetup
{
    const RegisterDescription* description = nullptr;
    // The grid's columns; the description's when empty (a panel may show
    // other widths).
    QList<ui::GridColumn> columns;
    QString gridName;            // ssgrdCorrectiveActions
    QString gridCaption;         // shown above the grid, "&&" for one ampersand
    QString captionName;         // the caption label's objectName
    QString filterButtonName;    // cmdCAFilter
    QString searchBoxName;       // txtCorrectiveActionsSearch
    QString searchImageName;     // imgCorrectiveActionsSearch
    QString countLabelName;      // lblCorrectiveActionsCount
    int searchWidthTwips = 2900;
    int rowHeightTwips = 650;
    // The register's sort-order global, which header clicks toggle.
    QString* sortText = nullptr;
    // The order a header click gives (optional; the description's toggle
    // otherwise), for a register with columns of its own rule.
    std::function<QString(int column)> clickedSort;
    // Whether the next search continues below the last find; a panel may
    // share it with others (the dashboard's bSearchNext).
    bool* searchNext = nullptr;

    // Fills the model with the register's rows for the sort text and gives
    // the row of selectID (the loader's answer: the first row when it is not
    // listed, -1 for none).
    std::function<int(ui::GridModel&, const QString& sortText, int selectID)> load;
    // The filter button: its dialog (modal) and its reset.
    std::function<void()> showFilter;
    std::function<void()> resetFilter;
    // Whether the filter lets the grid show other than the register's
    // defaults (optional): the caption then says so after each reload.
    std::function<bool()> filterOn;
    // In place of showFilter, a dialog that says whether the list is to be
    // reloaded (true when the user ran the filter).
    std::function<bool()> runFilter;
    // In place of the reload by key (load): the register's own reload that
    // keeps the current row (a register that finds its rows again by more
    // than one key).
    std::function<void()> reloadCurrent;
    // In place of the description's sort toggling: the register's own
    // header click.
    std::function<void(int column)> headClick;
    // In place of stepping through the rows: every change of the search
    // box's text, Enter and the search image reload the register through
    // this (the register reads the box itself).
    std::function<void()> searchChanged;
    // After every reload and row change: the register's boxes from the
    // current row (-1 for an empty grid).
    std::function<void(int row)> showRow;
    // A search ended: the details box shows the found row (-1: none found).
    std::function<void(int row)> showFound;
    std::function<void()> doubleClick;
    std::function<void(const QPoint& globalPos)> contextMenu;
    // The row change by mouse or keyboard.
    std::function<void()> rowChange;
    // The status box of the dashboard, and the dashboard painted at once
    // (sayNotAvailable).
    std::function<void(const QString&)> setStatus;
    std::function<void()> paintNow;
    // The count label's text for the current row of so many (-1 and 0 for
    // an empty grid); ItemCountText's when empty.
    std::function<QString(int row, int count)> countText;
};

class RegisterPanel final : public QObject
{
    Q_OBJECT

public:
    // Builds the top row (filter button, caption, search box and image) and
    // the grid into `layout`; the count label is made for the register to
    // place.
    RegisterPanel(RegisterPanelSetup setup, QWidget& content, QVBoxLayout& layout);
    // The same on a column of its own that fills `content` to its edges, as
    // every dashboard panel stands.
    RegisterPanel(RegisterPanelSetup setup, QWidget& content);

    ui::DataGrid* grid() const { return grid_; }
    QLabel* countLabel() const { return count_; }
    QLineEdit* searchBox() const { return search_; }
    QPushButton* filterButton() const { return filter_; }
    QHBoxLayout* topRow() const { return top_; }
    // The column the page is built down.
    QVBoxLayout* column() const { return &layout_; }
    const RegisterPanelSetup& setup() const { return setup_; }

    // The stored layout (or the default display order), the row height.
    void restoreLayout();
    // The key of the current row, 0 for an empty grid.
    int currentKey() const;
    QString currentCell(const QString& column) const;
    // Loads with the row of selectID current and selected, then showRow.
    void reload(int selectID);
    void reloadKeepingCurrent();
    // The reload after the details dialog edited the item of `key`, which
    // was current at `oldRow`: when the item no longer passes the filter,
    // the row that now holds its place (the loader's row when that place is
    // gone) becomes current, scrolled to as the dashboard does.
    void reloadAfterEdit(int key, int oldRow);
    // The register's details dialog (parent, item id; the saved item's id
    // back) on a new item, then the reload that makes the saved one
    // current; without a dialog the status says it is not available.
    using ShowDetails = std::function<int(QWidget* parent, int id)>;
    void newItem(const ShowDetails& show, QWidget* parent);
    // The same on the current item (emptyText and emptyTitle: the message
    // of an empty grid), then reloadAfterEdit.
    void editItem(const ShowDetails& show, QWidget* parent, const QString& emptyText, const QString& emptyTitle);
    // A menu command the register does not offer: the status says so at once.
    void sayNotAvailable();
    // Whether the next search goes on below the last find.
    bool searchUnderWay() const { return *setup_.searchNext; }
    // The count label from the grid's current row.
    void showCount();
    // The arrow on the header of the column the sort text orders by.
    void showSortArrow();

    // The page below the grid, top to bottom. A grid of the item's own
    // (related actions, impacts) under its centred caption, named
    // <grid>Caption, taking `stretch` parts of the free height.
    void addCaptionedGrid(QWidget* grid, const QString& caption, int stretch = 1);
    // Last, the current item's details and tracking notes side by side,
    // read-only, then the count label at the right.
    struct NotesBoxes
    {
        QPlainTextEdit* details = nullptr;
        QPlainTextEdit* tracking = nullptr;
    };
    NotesBoxes addNotesAndCount(const char* detailsName, const char* trackingName);
    // The same boxes showing the current row's cells of these columns
    // (showNotes); a search then shows the found row's details unless the
    // register says otherwise (showFound).
    NotesBoxes addNotesAndCount(const char* detailsName, const char* trackingName, const QString& detailsColumn,
                                const QString& trackingColumn);
    // The notes boxes from the current row, empty for an empty grid.
    void showNotes();

    // Handlers.
    void filterClick();
    void filterRightClick();
    void Search();
    void gridClick();
    void headClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RegisterPanelSetup setup_;
    ui::DataGrid* grid_ = nullptr;
    QLabel* count_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* searchImage_ = nullptr;
    QPushButton* filter_ = nullptr;
    QLabel* caption_ = nullptr;
    QHBoxLayout* top_ = nullptr;
    QWidget& content_;
    QVBoxLayout& layout_;
    bool ownSearchNext_ = false;
    NotesBoxes notes_;
    QString detailsColumn_;
    QString trackingColumn_;

    void showFound(int row);
};

// The dashboard's refresh of a register view (one with find, grid and
// reloadKeepingCurrent): the reload that keeps its row, then the focus on
// its grid; none while the view is not set up.
template <typename View, typename Dashboard>
void RefreshRegisterView(Dashboard& dashboard)
{
    if (View* view = View::find(dashboard)) {
        view->reloadKeepingCurrent();
        view->grid()->setFocus();
    }
}

// The reload alone, when the dashboard arrives from another panel.
template <typename View, typename Dashboard>
void ReloadRegisterView(Dashboard& dashboard)
{
    if (View* view = View::find(dashboard))
        view->reloadKeepingCurrent();
}

// The arrow on the header of the grid's column that the sort text orders by
// (none for the default order), for a grid of the description's columns.
void ShowSortArrow(ui::DataGrid& grid, const RegisterDescription& description, const QString& sortText);

// A read-only box under a register panel's grid (the current item's details,
// tracking or notes): dark blue on white, always with its scroll bar, the
// given height.
QPlainTextEdit* MakePanelDetailBox(QWidget& content, const char* name, int heightTwips);

}  // namespace zav
