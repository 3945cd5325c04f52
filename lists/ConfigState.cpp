/*
 * Keeps a changed flag per configuration tab in one global array and makes Save and Cancel follow
 * it. An edit flags its tab and enables both buttons, a save clears the flags of the tabs it
 * stored, and a load clears them and disables the buttons. The "Save changes?" question goes by
 * the Save button's state, not by the flags, so the two must change together. The flags belong to
 * no single ConfigTabState: what one dialog leaves set, the next one sees until loaded clears it.
 */
#include "lists/ConfigState.h"

#include "core/AccessRights.h"
#include "platform/ui/Prompt.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace zav {

int gConfigMode = kConfigLists;
std::array<int, kConfigTabCount> gConfigTabDirty{};

namespace {

std::function<void()>& documentSourceReset()
{
    static std::function<void()> reset;
    return reset;
}

}  // namespace

void RegisterDocumentSourceReset(std::function<void()> reset)
{
    documentSourceReset() = std::move(reset);
}

void ResetDocumentSourceList()
{
    // Calling an empty std::function throws, so a change made before anything is registered has to
    // stop here.
    if (documentSourceReset())
        documentSourceReset()();
}

namespace {

HelpContextHandler& helpHandler()
{
    static HelpContextHandler handler;
    return handler;
}

bool validTab(int tab)
{
    return tab >= 0 && tab < kConfigTabCount;
}

}  // namespace

bool AskSaveChanges()
{
    return ui::msgBox(QStringLiteral("Save changes?"), ui::Buttons::YesNo, ui::Icon::Exclamation,
                      QStringLiteral("ZAV")) == ui::Answer::Yes;
}


void SetHelpContextHandler(HelpContextHandler handler)
{
    helpHandler() = std::move(handler);
}

void ShowHelpContext(int contextId)
{
    if (helpHandler())
        helpHandler()(contextId);
}

ConfigTabState::ConfigTabState(QPushButton* save, QPushButton* cancel, QObject* parent)
    : QObject(parent), save_(save), cancel_(cancel)
{
}

void ConfigTabState::setActions(std::function<void()> save, std::function<void()> cancel)
{
    saveAction_ = std::move(save);
    cancelAction_ = std::move(cancel);
}

void ConfigTabState::setTabs(QTabWidget* tabs)
{
    // The tab strip is a widget of its own, so both it and the tab control are watched, and both
    // filters come off the old control before another is taken.
    if (tabs_) {
        tabs_->removeEventFilter(this);
        tabs_->tabBar()->removeEventFilter(this);
    }
    tabs_ = tabs;
    if (tabs_) {
        tabs_->installEventFilter(this);
        tabs_->tabBar()->installEventFilter(this);
    }
}

void ConfigTabState::markChanged()
{
    markChanged(tabs_ ? tabs_->currentIndex() : 0);
}

void ConfigTabState::markChanged(int tab)
{
    // currentIndex is -1 in a tab control without pages; such an index marks nothing and leaves
    // the buttons as they are.
    if (!validTab(tab))
        return;
    gConfigTabDirty[size_t(tab)] = -1;
    setButtonsEnabled(true);
}

bool ConfigTabState::isChanged(int tab) const
{
    return validTab(tab) && gConfigTabDirty[size_t(tab)] != 0;
}

bool ConfigTabState::anyChanged() const
{
    // With 5 pages only flags 0 to 4 count; without a tab control all 21 do.
    const int count = tabs_ ? tabs_->count() : kConfigTabCount;
    for (int tab = 0; tab < count && tab < kConfigTabCount; ++tab)
        if (gConfigTabDirty[size_t(tab)] != 0)
            return true;
    return false;
}

void ConfigTabState::loaded(int tabCount)
{
    for (int tab = 0; tab < tabCount && tab < kConfigTabCount; ++tab)
        gConfigTabDirty[size_t(tab)] = 0;
    setButtonsEnabled(false);
}

bool ConfigTabState::saveChangedTabs(int tabCount, const std::function<bool(int tab)>& saveTab)
{
    // With tabs 2 and 5 changed and 2 refused, 5 is still saved, flag 2 stays -1, the buttons come
    // back on and the result is false. Disabled buttons also keep a tab click during the save from
    // asking.
    setButtonsEnabled(false);
    // Put back afterwards rather than set to false, so that a save run while the dialog is already
    // initialising does not end that state early.
    const bool wasInitialising = initialising_;
    initialising_ = true;
    bool anyLeft = false;
    for (int tab = 0; tab < tabCount && tab < kConfigTabCount; ++tab) {
        if (gConfigTabDirty[size_t(tab)] == 0)
            continue;
        if (saveTab(tab))
            gConfigTabDirty[size_t(tab)] = 0;
        else
            anyLeft = true;
    }
    initialising_ = wasInitialising;
    if (anyLeft)
        setButtonsEnabled(true);
    return !anyLeft;
}

bool ConfigTabState::saveEnabled() const
{
    return save_ && save_->isEnabled();
}

void ConfigTabState::setButtonsEnabled(bool on)
{
    if (save_)
        save_->setEnabled(on);
    if (cancel_)
        cancel_->setEnabled(on);
}

bool ConfigTabState::confirmClose()
{
    if (!saveEnabled())
        return true;
    // No closes at once and leaves the flags set.
    if (!AskSaveChanges())
        return true;
    if (saveAction_)
        saveAction_();
    // A refused save keeps the dialog open with the changes on screen.
    return !saveEnabled();
}

void ConfigTabState::askOnTabClick()
{
    // The question waits in an event loop of its own; asking_ keeps a click arriving meanwhile, or
    // during the save or cancel, from opening a second one.
    if (!saveEnabled() || asking_)
        return;
    asking_ = true;
    if (AskSaveChanges()) {
        if (saveAction_)
            saveAction_();
    } else if (cancelAction_) {
        cancelAction_();
    }
    asking_ = false;
}

bool ConfigTabState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && tabs_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The tab strip takes left clicks itself; other buttons reach the tab
        // control, where they are asked about once.
        if ((watched == tabs_->tabBar() && mouse->button() == Qt::LeftButton) || watched == tabs_.data())
            askOnTabClick();
    }
    // The press is not swallowed, so the tab clicked still opens after the answer.
    return QObject::eventFilter(watched, event);
}

}  // namespace zav
