#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QAbstractButton;

// The save and close cycle every register's details dialog shares. The
// dialog keeps no changed flag of its own: its Save button's enabled state
// says that there are changes worth saving. While the dialog fills its
// controls a loading flag keeps their events from counting as edits. Close
// asks "Save changes?" only while Save is enabled; a save that fails keeps
// the dialog open with what was typed.
namespace zav {

class DetailsDialogCycle
{
public:
    // What an edit does to the Save button: Rule enables it when the save
    // rule holds and disables it when not; EnableOnly enables it when the
    // rule holds and leaves it as it is otherwise.
    enum class Trigger { Rule, EnableOnly };

    struct Hooks
    {
        std::function<bool()> saveRule;  // the record may be saved (empty: always)
        std::function<bool()> save;      // the Save command; false when nothing was saved
        std::function<void()> close;     // closes the window
    };

    // closeTitle is the caption of the "Save changes?" box, e.g.
    // "ZAV - Update Action". The button starts disabled.
    DetailsDialogCycle(QAbstractButton* saveButton, QString closeTitle, Hooks hooks);

    bool loading() const { return loading_; }
    void setLoading(bool on) { loading_ = on; }

    // Sets the loading flag for as long as it lives, and puts back what was
    // there before.
    class Loading
    {
    public:
        explicit Loading(DetailsDialogCycle& cycle) : cycle_(cycle), before_(cycle.loading()) { cycle.setLoading(true); }
        ~Loading() { cycle_.setLoading(before_); }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        DetailsDialogCycle& cycle_;
        bool before_;
    };

    // The Save button's enabled state.
    bool hasUnsavedChanges() const;
    void setUnsavedChanges(bool on);

    bool ruleHolds() const;

    // An edit by the user; nothing while loading.
    void edited(Trigger trigger);

    // The Save command through the hook; true when it saved.
    bool save();

    // Before a command that needs the record stored (e.g. Send): runs the
    // save when Save is enabled. False when that save failed.
    bool saveIfUnsaved();

    // The Close command. Without unsaved changes the window closes at once;
    // with them "Save changes?" (Yes/No) is asked: No closes, Yes saves and
    // closes, unless that save failed, which keeps the window open. True when
    // the window was closed.
    bool close();

private:
    QPointer<QAbstractButton> saveButton_;
    QString closeTitle_;
    Hooks hooks_;
    bool loading_ = false;
};

}  // namespace zav
