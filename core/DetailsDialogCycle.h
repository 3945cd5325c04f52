#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QObject;
class QWidget;

// The save and close cycle every register's details dialog shares. The
// dialog keeps no changed flag of its own: its Save button's enabled state
// says that there are changes worth saving. While the dialog fills its
// controls a loading flag keeps their events from counting as edits. Close
// asks "Save changes?" only while Save is enabled; a save that fails keeps
// the dialog open with what was typed. Esc in the dialog takes the same road
// as Close, so that what was typed is never dropped without the question.
// A save is refused while a required field is blank (after trimming), with
// a box naming the field.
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
        std::function<bool()> saveRule = {};  // the record may be saved (empty: always)
        std::function<bool()> save = {};      // the Save command; false when nothing was saved
        std::function<void()> close = {};     // closes the window
        // The caption of the first required field that is blank, "" when
        // none is (empty: no required fields).
        std::function<QString()> blankRequiredField = {};
        // Fills the controls again from a new read of the stored record, and
        // with it the row the next save is held against (empty: the dialog
        // has no stored record to show again).
        std::function<void()> reload = {};
        // The record as the refusal box names it, e.g. "the improvement
        // request IR-3" (empty: "this record").
        std::function<QString()> recordName = {};
    };

    // closeTitle is the caption of the "Save changes?" box, e.g.
    // "ZAV - Update Action". The button starts disabled. The Save button
    // sits in its dialog already: Esc is taken there.
    DetailsDialogCycle(QAbstractButton* saveButton, QString closeTitle, Hooks hooks);
    ~DetailsDialogCycle();
    DetailsDialogCycle(const DetailsDialogCycle&) = delete;
    DetailsDialogCycle& operator=(const DetailsDialogCycle&) = delete;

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

    // The Save command through the hook; true when it saved. A blank
    // required field is named in a box ("Please enter the <field>.") and
    // nothing is saved. A save refused because another user changed the
    // record meanwhile shows the record as stored now (reload, Save off),
    // so that the next save is held against what the boxes show, and says
    // so in one box naming the record (the save's own box of it is held).
    bool save();

    // Before a command that needs the record stored (e.g. Send): runs the
    // save when Save is enabled. False when that save failed.
    bool saveIfUnsaved();

    // The Close command. Without unsaved changes the window closes at once;
    // with them "Save changes?" (Yes/No) is asked: No closes, Yes saves and
    // closes, unless that save failed, which keeps the window open. True when
    // the window was closed. Esc in the dialog comes here too.
    bool close();

private:
    QPointer<QAbstractButton> saveButton_;
    std::unique_ptr<QObject> escapeFilter_;
    QString closeTitle_;
    Hooks hooks_;
    bool loading_ = false;
};

// The one shape of a details dialog's entry: the item's id (0 for a new
// one) goes into the global the dialog reads, the dialog runs modally, and
// the id that global then holds (a new item's once saved) comes back.
template <typename Dialog>
int ShowDetailsDialog(QWidget* parent, int& current, int id)
{
    current = id;
    Dialog dialog(parent);
    dialog.exec();
    return current;
}

}  // namespace zav
