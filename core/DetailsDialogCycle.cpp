/*
 * Drives saving and closing from one piece of state, whether the Save button is enabled. edited()
 * switches the button by the save rule, and close() and saveIfUnsaved() read it to decide whether
 * save() must run. save() goes through the blank-field check, then the save hook, then the
 * handling of another user's change, and a false from it stops whichever of the two called it. An
 * event filter on the button's window leads Esc into close().
 */
#include "core/DetailsDialogCycle.h"

#include "core/RowAsRead.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompt.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>

namespace zav {

namespace {

// QDialog drops the dialog on Esc (reject); the cycle closes it instead.
class EscapeFilter final : public QObject
{
public:
    explicit EscapeFilter(DetailsDialogCycle& cycle) : cycle_(cycle) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            cycle_.close();
            // The key press counts as handled whatever close() returned, so after a failed save
            // QDialog does not see the Esc and the dialog stays.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DetailsDialogCycle& cycle_;
};

}  // namespace

DetailsDialogCycle::DetailsDialogCycle(QAbstractButton* saveButton, QString closeTitle, Hooks hooks)
    : saveButton_(saveButton), closeTitle_(std::move(closeTitle)), hooks_(std::move(hooks))
{
    setUnsavedChanges(false);
    // window() is looked up once, here: a button not yet placed in a QDialog gets no Esc filter
    // later.
    if (auto* dialog = saveButton ? qobject_cast<QDialog*>(saveButton->window()) : nullptr) {
        escapeFilter_ = std::make_unique<EscapeFilter>(*this);
        dialog->installEventFilter(escapeFilter_.get());
    }
}

// Defined here because unique_ptr needs the whole QObject type to delete the filter, and the
// header only declares it. Qt drops a destroyed filter from the dialog by itself.
DetailsDialogCycle::~DetailsDialogCycle() = default;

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
    if (hooks_.blankRequiredField) {
        const QString field = hooks_.blankRequiredField();
        if (!field.isEmpty()) {
            ui::msgBox(QStringLiteral("Please enter the %1.").arg(field), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                       closeTitle_);
            return false;
        }
    }
    if (!hooks_.save)
        return false;
    // Only a difference counts: 2 before and 3 after points to this save, whatever earlier ones
    // met.
    const int metBefore = NewerChangesMet();
    int held = 0;
    {
        // The save's own box of another user's change is this one's to say.
        ui::BoxesToldLater toldHere([](const QString& text) {
            return text.contains(QLatin1String(db::errc::kRowChangedText))
                   || text.contains(QLatin1String(db::errc::kRowChangedDeleteText));
        });
        if (hooks_.save())
            return true;
        // Read inside the block, as toldHere ends with it; the cycle's own boxes below come after
        // that.
        held = toldHere.held();
    }
    const bool met = NewerChangesMet() != metBefore;
    if (held == 0 && !(met && hooks_.reload))
        return false;
    const QString name = hooks_.recordName ? hooks_.recordName() : QString();
    const QString record = name.isEmpty() ? QStringLiteral("this record") : name;
    if (hooks_.reload) {
        {
            // Filling the controls fires their change events; with the flag set, edited() ignores
            // them.
            Loading loadingNow(*this);
            hooks_.reload();
        }
        setUnsavedChanges(false);
        ui::msgBox(QStringLiteral("Another user changed %1 meanwhile, so nothing was stored. It is now shown as "
                                  "stored, with that change: make your own change again and save it.")
                       .arg(record),
                   ui::Buttons::OKOnly, ui::Icon::Information, closeTitle_);
    } else {
        ui::msgBox(QStringLiteral("Another user changed %1 meanwhile, so nothing was stored.").arg(record),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, closeTitle_);
    }
    // False even after a good reload, since the user's change is not stored: close() then keeps
    // the window open.
    return false;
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
