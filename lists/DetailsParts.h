#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Widgets the registers' details dialogs share: the tracking notes box, the
// person box with its completion, the job-search picture and the check of a
// reference on leaving its box. Each watches its own controls; the dialog
// keeps the controls and their form names. `cycle` is the dialog's pointer
// to its save cycle, read when an event comes (the dialog makes its cycle
// after its controls).
namespace zav {

class DetailsDialogCycle;

namespace ui {
class DataCombo;
}

// A focus loss that counts as leaving the box: not one to a popup or menu of
// the program's own, nor to another application's window.
bool isLeaving(const QEvent* event);

// Hands the key presses of the boxes, and their releases that are not
// auto-repeated, to the dialog's handlers while it is not loading; a press
// the handler eats (true) goes no further.
void routeKeys(QObject* dialog, std::initializer_list<QObject*> boxes, DetailsDialogCycle* const& cycle,
               std::function<bool(QObject*, QKeyEvent*)> press, std::function<void(QObject*, QKeyEvent*)> release);

// The tracking notes box. The first click into it while it is editable puts
// the register's stamp (the date and two blanks) in front of the notes and
// selects the second blank, so that the note typed next follows the date
// after one blank; the stamp is no edit of the user's. Leaving the box runs
// `store` when given; with stampAgainAfterLeaving the next click stamps a
// new line, else one stamp is made until rearm().
class TrackingBox : public QObject
{
public:
    struct Hooks
    {
        std::function<QString()> stamp;
        bool stampAgainAfterLeaving = false;
    };
    TrackingBox(QPlainTextEdit* box, DetailsDialogCycle* const& cycle, Hooks hooks);

    // The next click stamps (at every load).
    void rearm() { armed_ = true; }
    bool armed() const { return armed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stampNow();

    QPlainTextEdit* box_;
    DetailsDialogCycle* const& cycle_;
    Hooks hooks_;
    bool armed_ = true;
};

// A person box (raised by, issued to, assigned to) and its hidden twin that
// keeps what was typed, named <name> and <name>Copy. On each key released
// while the box is editable and its dialog not loading, Shift and Backspace
// run `takenBack` (the user takes letters back); other keys complete the
// typed text to a user name (users/NameCompletion.h) and run `completed`
// with that name, or `unknown` when none begins with it, then `after`.
// With selectOnClick a click into the editable box selects
// its whole text. Unset hooks do nothing.
class NamePair : public QObject
{
public:
    struct Hooks
    {
        std::function<void(const QString& name)> completed;
        std::function<void()> unknown;
        std::function<void()> takenBack;
        std::function<void()> after;
        bool selectOnClick = false;
    };
    NamePair(const char* name, DetailsDialogCycle* const& cycle, QObject* parent);
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    QLineEdit* box() const { return box_; }
    QLineEdit* copy() const { return copy_; }

    // The key release's work, as a release of `key` does it.
    void keyUp(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    QLineEdit* copy_;
    DetailsDialogCycle* const& cycle_;
    Hooks hooks_;
};

// The job-search picture imgFindJob beside a details dialog's job list,
// tool tip "Click to Search Jobs ". The pointer over it gives it a border
// and the hand cursor; moving away, or over `page` (the rest of its tab),
// takes the border away. A click while the picture and the job list are
// enabled runs the vault's job search and lists the jobs again with the
// chosen one selected.
class JobFinder : public QObject
{
public:
    // The vault's job search: the chosen job's number, or jobNo when none.
    using Search = std::function<QString(int jobID, const QString& jobNo)>;
    JobFinder(ui::DataCombo* jobList, std::function<Search()> search, DetailsDialogCycle* const& cycle,
              QObject* parent);

    QLabel* picture() const { return picture_; }
    void watchPage(QWidget* page);
    // Shown only when jobs come from the vault: UseNRVJobs "True", a vault
    // named in UseNRVVaultName and the server database.
    void showWhenVaultJobs();
    void click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture_;
    QWidget* page_ = nullptr;
    ui::DataCombo* jobList_;
    std::function<Search()> search_;
    DetailsDialogCycle* const& cycle_;
};

// The lists of where an item stands, as the details dialogs name them:
// sscboLocation (LocationID, Location, Active), sscboDepartment
// (DepartmentID, DepartmentName, Active) and sscboJobList (ProjectID,
// ProjectNo, ProjectName, ClientName, Active, Project, showing Project);
// the captions of the job list's id and Project columns as the dialog has
// them.
ui::DataCombo* makeLocationList();
ui::DataCombo* makeDepartmentList();
ui::DataCombo* makeJobList(const char* idCaption = "ProjectID", const char* projectCaption = "Project");

// Leaving `box` checks its trimmed text with isFree; a taken reference is
// said in a box (`takenText`, "ZAV - Check Reference") and the focus goes
// back to the box.
void checkReferenceOnLeaving(QLineEdit* box, std::function<bool(const QString&)> isFree, QString takenText);

}  // namespace zav
