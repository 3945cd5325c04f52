/*
 * Gives details dialogs their window setup and button bar, and passes Save and Close on to a cycle
 * object that tracks unsaved changes. makeButtonBar has to come before startCycle, which hands the
 * cycle the Save button, and startCycle before any click.
 */
#include "core/DetailsDialog.h"

#include "platform/ui/WidgetHelpers.h"

#include <QPushButton>

namespace zav {

DetailsDialog::DetailsDialog(QWidget* parent, const char* formName, const QString& title) : QDialog(parent)
{
    ui::setUpDetailsDialog(this, formName, title);
}

DetailsDialog::~DetailsDialog()
{
    delete cycle_;
}

bool DetailsDialog::isLoading() const
{
    // Before startCycle the dialog counts as loading, so filling its fields marks nothing as
    // changed.
    return !cycle_ || cycle_->loading();
}

void DetailsDialog::cmdSave_Click()
{
    cycle_->save();
}

void DetailsDialog::cmdClose_Click()
{
    cycle_->close();
}

ui::DetailsButtonBar DetailsDialog::makeButtonBar(std::function<void()> help, int helpTwips)
{
    const ui::DetailsButtonBar bar = ui::makeDetailsButtonBar(
        this, [this] { cmdSave_Click(); }, [this] { cmdClose_Click(); }, help);
    cmdHelp_ = bar.help;
    cmdSave_ = bar.save;
    cmdClose_ = bar.close;
    if (helpTwips > 0)
        cmdHelp_->setFixedSize(ui::twips(this, helpTwips), ui::twips(this, helpTwips));
    return bar;
}

void DetailsDialog::startCycle(const QString& closeTitle, DetailsDialogCycle::Hooks hooks)
{
    if (!hooks.close)
        hooks.close = [this] { done(QDialog::Accepted); };
    cycle_ = new DetailsDialogCycle(cmdSave_, closeTitle, std::move(hooks));
}

void DetailsDialog::setSave(bool on)
{
    if (cycle_)
        cycle_->setUnsavedChanges(on && !cycle_->loading());
}

void DetailsDialog::saveOnWhen(bool condition)
{
    // Unlike setSave, a false condition leaves earlier unsaved changes marked.
    if (condition && !isLoading())
        cycle_->setUnsavedChanges(true);
}

}  // namespace zav
