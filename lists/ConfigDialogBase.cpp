/*
 * Gives configuration dialogs their common frame and the helpers their grids share. The
 * constructor makes the button bar and the tab state and leaves the state initialising; the
 * derived dialog then builds its tabs and passes them to finishLayout, which completes the layout.
 * The free functions build grid columns and pages, fill the keys behind typed or chosen rows, and
 * bring a grid back after a refused save.
 */
#include "lists/ConfigDialogBase.h"

#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/TypedSinceLoaded.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WidgetHelpers.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

ConfigDialogBase::ConfigDialogBase(const char* formName, const QString& title, int widthTwips, int heightTwips,
                                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QLatin1String(formName));
    setWindowTitle(title);
    SetUpConfigDialogFrame(*this);
    setFixedSize(ui::twips(this, widthTwips), ui::twips(this, heightTwips));
    // The handlers go in by position: save, cancel, close, help. They call the virtual methods on
    // a click, when the derived dialog's versions are in place; during this constructor those
    // would still be pure.
    bar_ = MakeConfigButtonBar(this, {[this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); },
                                      [this] { cmdClose_Click(); }, [this] { cmdHelp_Click(); }});
    state_ = new ConfigTabState(bar_.save, bar_.cancel, this);
    state_->setActions([this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); });
    state_->setInitialising(true);
}

ConfigDialogBase::~ConfigDialogBase() = default;

void ConfigDialogBase::finishLayout(QTabWidget* tabs)
{
    auto* root = new QVBoxLayout(this);
    root->addWidget(tabs, 1);
    root->addLayout(bar_.layout);
    state_->setTabs(tabs);
}

bool ConfigDialogBase::gbInitForm() const
{
    return state_->initialising();
}

void ConfigDialogBase::cmdClose_Click()
{
    // A false answer from confirmClose keeps the dialog open.
    if (state_->confirmClose())
        accept();
}

ui::GridColumn ConfigKeyColumn(const QString& name)
{
    return ui::GridColumn{name, QString(), 0, true};
}

ui::GridColumn ConfigTextColumn(const QString& name, const QString& caption, int width, bool locked)
{
    ui::GridColumn c{name, caption, width};
    c.locked = locked;
    return c;
}

ui::GridColumn ConfigActiveColumn(int width)
{
    return ui::GridColumn{kConfigActive, kConfigActive, width, false, true};
}

QWidget* ConfigListPage(const QString& caption, QWidget* content)
{
    auto* frame = new QGroupBox(caption);
    (new QVBoxLayout(frame))->addWidget(content);
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(frame);
    return page;
}

ui::DataDropDown* MakeConfigDropDown(const QString& name, const QString& keyColumn, const QString& shownColumn,
                                     int width, QWidget* parent)
{
    auto* d = new ui::DataDropDown(name, parent);
    d->setColumns({ConfigKeyColumn(keyColumn), ui::GridColumn{shownColumn, QString(), width}});
    d->setDataColumn(shownColumn);
    d->setDisplayColumn(shownColumn);
    return d;
}

bool StampNewConfigRow(ui::DataGrid& grid, int row, const QString& keyColumn)
{
    // A blank key marks a row not yet stamped. The first edit writes 0 and ticks Active; on the
    // next edit the key reads 0, so the function returns false and an Active box the user has
    // cleared stays cleared.
    if (!grid.cell(row, keyColumn).trimmed().isEmpty())
        return false;
    grid.setCell(row, keyColumn, QStringLiteral("0"));
    grid.setCell(row, kConfigActive, ui::GridModel::checkText(true));
    return true;
}

void CopyDropDownKey(ui::DataGrid& grid, const ui::DataDropDown& dropDown, int row, int column,
                     const QString& shownColumn, const QString& keyColumn)
{
    if (grid.columnName(column).compare(shownColumn, Qt::CaseInsensitive) != 0)
        return;
    // The lookup goes by the text shown in the cell; when no entry matches, the index is negative
    // and the row keeps its earlier key.
    const int chosen = dropDown.findValue(grid.cell(row, shownColumn));
    if (chosen >= 0)
        grid.setCell(row, keyColumn, dropDown.cellText(chosen, QStringLiteral("ID")));
}

void ShowRefusedConfigGrid(ConfigGridEditor& editor, const GridSaveRefusal& refusal,
                           const std::function<void()>& reload)
{
    if (refusal.changedMeanwhile()) {
        reload();
        // The reload may have put the line back: the rows typed go above it.
        editor.removeNewRow();
        refusal.putTypedAgain(*editor.grid()->gridModel());
    }
    editor.refreshNewRow();
}

}  // namespace zav
