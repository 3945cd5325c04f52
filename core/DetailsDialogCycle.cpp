#include "core/DetailsDialogCycle.h"

#include "platform/ui/Prompt.h"

#include <QAbstractButton>

namespace zav {

DetailsDialogCycle::DetailsDialogCycle(QAbstractButton* saveButton, QString closeTitle, Hooks hooks)
    : saveButton_(saveButton), closeTitle_(std::move(closeTitle)), hooks_(std::move(hooks))
{
    setUnsavedChanges(false);
}

bool DetailsDialogCycle::hasUnsavedChanges() const
{
    return saveButton_ && saveButton_->isEnabled();
}

void DetailsDialogCycle::setUnsavedChanges(bool on)
{
    if (saveButton_)
        saveButton_->setEnabled(on);
}

bool DetailsDialogCycle::ruleHolds() const
{
    return !hooks_.saveRule || hooks_.saveRule();
}

void DetailsDialogCycle::edited(Trigger trigger)
{
    if (loading_)
        return;
    if (ruleHolds())
        setUnsavedChanges(true);
    else if (trigger == Trigger::Rule)
        setUnsavedChanges(false);
}

bool DetailsDialogCycle::save()
{
    return hooks_.save ? hooks_.save() : false;
}

bool DetailsDialogCycle::saveIfUnsaved()
{
    return !hasUnsavedChanges() || save();
}

bool DetailsDialogCycle::close()
{
    if (hasUnsavedChanges()) {
        const ui::Answer answer =
            ui::msgBox(QStringLiteral("Save changes?"), ui::Buttons::YesNo, ui::Icon::Question, closeTitle_);
        if (answer == ui::Answer::Yes && !save())
            return false;
    }
    if (hooks_.close)
        hooks_.close();
    return true;
}

}  // namespace zav
