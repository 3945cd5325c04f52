#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <array>
#include <functional>

#include <QPushButton>

// What every configuration dialog of the program shares: which tabs hold
// unsaved changes, the Save and Cancel buttons that follow them, and the
// "Save changes?" question asked before those changes would be lost.
namespace zav {

// The mode in which frmZAVConfig opens, set by its opener: 0 lists, 1 user
// access, 2 setup options.
inline constexpr int kConfigLists = 0;
inline constexpr int kConfigUserAccess = 1;
inline constexpr int kConfigOptions = 2;
extern int gConfigMode;

// One flag per tab of the configuration dialog that is open, by the tab's
// index: -1 while the tab holds unsaved changes, else 0.
inline constexpr int kConfigTabCount = 21;
extern std::array<int, kConfigTabCount> gConfigTabDirty;

// What a change of the documents' source (own register or sibling vault)
// empties: the documents filter's type list, which its next reset builds
// again from the new source. The documents area registers it; until then
// a change empties nothing.
void RegisterDocumentSourceReset(std::function<void()> reset);
void ResetDocumentSourceList();

// "Save changes?" (Yes and No, warning icon, title "ZAV"): true for Yes.
bool AskSaveChanges();

// Opens the help guide at a topic; the main window installs the opener. An
// empty handler (the start) opens nothing.
using HelpContextHandler = std::function<void(int contextId)>;
void SetHelpContextHandler(HelpContextHandler handler);
void ShowHelpContext(int contextId);

// The changed-tab state of one configuration dialog: its tab control, its
// Save and Cancel buttons (enabled together while a change is unsaved) and
// the dialog's own save and cancel. A mouse click on the tab control (its
// tabs or the strip beside them) while Save is enabled asks "Save changes?":
// Yes saves every changed tab, No cancels every change.
class ConfigTabState : public QObject
{
    Q_OBJECT

public:
    ConfigTabState(QPushButton* save, QPushButton* cancel, QObject* parent = nullptr);

    // The dialog's save (it saves the changed tabs, see saveChangedTabs) and
    // cancel (it reloads everything, see loaded).
    void setActions(std::function<void()> save, std::function<void()> cancel);

    // The tab control shown; the question watches it.
    void setTabs(QTabWidget* tabs);
    QTabWidget* tabs() const { return tabs_; }

    // True while the dialog fills its controls; edits then mark nothing.
    bool initialising() const { return initialising_; }
    void setInitialising(bool on) { initialising_ = on; }

    // Marks the tab shown as changed and enables Save and Cancel.
    void markChanged();
    void markChanged(int tab);
    bool isChanged(int tab) const;
    bool anyChanged() const;

    // After a load or reload: the dialog's tabs unchanged, Save and Cancel
    // disabled.
    void loaded(int tabCount);

    // Save: disables Save and Cancel, then for each changed tab in order runs
    // `saveTab`; a tab whose save returns true counts as saved, a refused one
    // stays changed, and Save and Cancel are enabled again when any does.
    // False when any tab stays changed.
    bool saveChangedTabs(int tabCount, const std::function<bool(int tab)>& saveTab);

    // Save and Cancel enabled, as a changed dialog has them.
    bool saveEnabled() const;
    void setButtonsEnabled(bool on);

    // The close button's question: when Save is enabled, "Save changes?" and
    // Yes saves. True when the dialog may close (nothing left unsaved that
    // the user wanted saved).
    bool confirmClose();

    // The question itself, as the tab control asks it.
    void askOnTabClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QPushButton> save_;
    QPointer<QPushButton> cancel_;
    QPointer<QTabWidget> tabs_;
    std::function<void()> saveAction_;
    std::function<void()> cancelAction_;
    bool initialising_ = false;
    bool asking_ = false;
};

}  // namespace zav
