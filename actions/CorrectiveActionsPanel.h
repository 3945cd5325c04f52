#pragma once

#include "core/RegisterPanel.h"
#include "shell/ShellRegistry.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zav {

namespace ui {
class DataGrid;
}

// The dashboard's corrective-action panel, fraZAV(8): its set-up, refreshes
// and commands as the dashboard calls them.
DashboardPanel CorrectiveActionsPanel();

// frmZAV.Issue_CorrectiveActions of the e-mail notifications: mails the open
// actions of ssgrdCorrectiveActions to their assignees and reloads the grid,
// its details box and count label itself (CorrectiveActionsPanelView::
// reload). Empty until the notifications module sets it; meanwhile the
// panel's menu hides "Send All Actions" and the toolbar's SendAll says the
// function is not available.
using IssueCorrectiveActionsFn = std::function<void(frmZAV&)>;
void SetIssueCorrectiveActions(IssueCorrectiveActionsFn fn);
const IssueCorrectiveActionsFn& IssueCorrectiveActions();

// Panel 8: the register grid ssgrdCorrectiveActions on the shared register
// panel, with the details box of the current action. Built by the panel's
// init inside the dashboard's panel content; one per dashboard.
class CorrectiveActionsPanelView final : public QObject
{
    Q_OBJECT

public:
    CorrectiveActionsPanelView(frmZAV& dashboard, QWidget& content);

    // The panel of a loaded dashboard, nullptr when it was not set up.
    static CorrectiveActionsPanelView* find(const frmZAV& dashboard);

    RegisterPanel& registerPanel() const { return *panel_; }
    ui::DataGrid* grid() const { return panel_->grid(); }
    QPlainTextEdit* detailsBox() const { return txtCorrectiveActionsDetails_; }
    QLineEdit* searchBox() const { return panel_->searchBox(); }
    QLabel* countLabel() const { return panel_->countLabel(); }
    bool searchUnderWay() const { return panel_->searchUnderWay(); }

    // Sort order "DEFAULT", the filter reset, the first fill, the stored or
    // default column layout, the cell styles, row height, details and count.
    void InitCorrectiveActionsPanel();

    // Fills the grid through gCorrectiveActionsFilter and gActionsSortOrder
    // with the action of that id current (the first row when it is not
    // listed) and sets the details box and the count label.
    void reload(int selectID);
    // The same, keeping the action of the current row.
    void reloadKeepingCurrent();

    // Handlers of the panel's own: the filter's reset, the search (image
    // click, Enter in the search box), the grid's double-click (the parent's
    // records folder), row change and context menu.
    void cmdCAFilter_RightClick();
    void Search();
    void ssgrdCorrectiveActions_DblClick();
    void ssgrdCorrectiveActions_RowColChange();
    void ssgrdCorrectiveActions_ContextMenu(const QPoint& globalPos);
    // What a new action also brings up to date: nothing (the menu's New
    // Action), or the improvement panel's actions grid, clearing the
    // selection of that grid (the context menu) or of the request grid (the
    // toolbar).
    enum class AfterNew { Nothing, ImprovementActions, ImprovementActionsFromToolbar };
    // The context menu's commands, also the main window's New and Edit; the
    // menu's Edit and the toolbar's EditItem word an empty grid differently.
    void NewAction(AfterNew after = AfterNew::ImprovementActions);
    void EditAction();
    void EditItem(const QString& emptyMessage = QStringLiteral("There are no Corrective Actions to edit."));

private:
    void showCurrentRow();
    // The details dialog of the current row's action.
    void showCurrentAction();
    void refreshImprovementActions(bool clearRequestSelection);
    QString currentCell(const QString& column) const;

    frmZAV& dashboard_;
    RegisterPanel* panel_ = nullptr;
    QPlainTextEdit* txtCorrectiveActionsDetails_ = nullptr;
};

}  // namespace zav
