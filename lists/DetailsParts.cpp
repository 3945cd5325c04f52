/*
 * Gives details dialogs their shared behaviour: key routing, tracking stamps, name completion, job
 * search, a reference check and the columns of common lists. Most parts are event filters owned by
 * a Qt parent, which watch a control and call back into routines the dialog supplied. They keep a
 * reference to the dialog's cycle pointer, not a copy, so the cycle may be set after they are
 * built, but the pointer variable must outlive them. Key handling stops while the cycle is
 * loading, and parts that refill a control themselves hold a Loading on the cycle meanwhile.
 */
#include "lists/DetailsParts.h"

#include "core/DetailsDialogCycle.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "users/NameCompletion.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>

#include <optional>

namespace zav {

bool isLeaving(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // A box or menu of our own takes the focus for a moment only.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // Leaving by Tab or by a click on another control counts; opening a context menu or switching
    // to another window does not.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

namespace {

// One router serves several boxes and tells the callbacks which box the key came from. A press is
// swallowed when its callback returns true; a release goes on to the box whatever its callback
// does.
class KeyRouter : public QObject
{
public:
    KeyRouter(QObject* dialog, DetailsDialogCycle* const& cycle, std::function<bool(QObject*, QKeyEvent*)> press,
              std::function<void(QObject*, QKeyEvent*)> release)
        : QObject(dialog), cycle_(cycle), press_(std::move(press)), release_(std::move(release))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (cycle_ && cycle_->loading())
            return false;
        // The cast comes before the type is known, so key may be read only once the event has
        // proved to be a key event.
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress)
            return press_(watched, key);
        // A held key repeats both events: press_ gets each repeat, release_ only the real release
        // at the end.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
            release_(watched, key);
        return false;
    }

private:
    DetailsDialogCycle* const& cycle_;
    std::function<bool(QObject*, QKeyEvent*)> press_;
    std::function<void(QObject*, QKeyEvent*)> release_;
};

}  // namespace

void routeKeys(QObject* dialog, std::initializer_list<QObject*> boxes, DetailsDialogCycle* const& cycle,
               std::function<bool(QObject*, QKeyEvent*)> press, std::function<void(QObject*, QKeyEvent*)> release)
{
    // The dialog owns the router, so nothing deletes it here. Both callbacks are called without a
    // test and must not be empty.
    auto* router = new KeyRouter(dialog, cycle, std::move(press), std::move(release));
    for (QObject* box : boxes)
        box->installEventFilter(router);
}

// ---------------------------------------------------------------- tracking

TrackingBox::TrackingBox(QPlainTextEdit* box, DetailsDialogCycle* const& cycle, Hooks hooks)
    : QObject(box), box_(box), cycle_(cycle), hooks_(std::move(hooks))
{
    // Tab then moves to the next control instead of typing a tab, which also counts as leaving and
    // can arm the next stamp.
    box_->setTabChangesFocus(true);
    box_->installEventFilter(this);
    // Mouse events reach the viewport and focus events the box itself, so each needs the filter.
    box_->viewport()->installEventFilter(this);
}

void TrackingBox::stampNow()
{
    if (box_->isReadOnly() || !armed_ || !hooks_.stamp)
        return;
    const QString stamp = hooks_.stamp();
    // Held until the method returns, so it covers both the new text and the cursor moves below.
    std::optional<DetailsDialogCycle::Loading> stampOnly;
    if (cycle_)
        stampOnly.emplace(*cycle_);
    box_->setPlainText(stamp + QLatin1Char('\n') + box_->toPlainText());
    // Selects the stamp's last character: for a stamp of 4 characters the selection runs from 3 to
    // 4, and the first key typed replaces it. The stamp needs at least one character, or the start
    // would be -1.
    QTextCursor cursor = box_->textCursor();
    cursor.setPosition(int(stamp.size()) - 1);
    cursor.setPosition(int(stamp.size()), QTextCursor::KeepAnchor);
    box_->setTextCursor(cursor);
    // Further clicks add no stamp until the box has been left, and then only if
    // stampAgainAfterLeaving is set.
    armed_ = false;
}

bool TrackingBox::eventFilter(QObject* watched, QEvent* event)
{
    // On the release: the press has placed the cursor, the stamp's selection
    // then stays.
    if (watched == box_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        stampNow();
    } else if (watched == box_ && isLeaving(event) && hooks_.stampAgainAfterLeaving) {
        armed_ = true;
    }
    return false;
}

// ---------------------------------------------------------------- person box

NamePair::NamePair(const char* name, DetailsDialogCycle* const& cycle, QObject* parent)
    : QObject(parent), box_(ui::named<QLineEdit>(name)),
      copy_(ui::named<QLineEdit>((QByteArray(name) + "Copy").constData())), cycle_(cycle)
{
    // The hidden copy is found by name: a box "txtOwner" needs a second line edit "txtOwnerCopy"
    // in the same dialog.
    copy_->hide();
    box_->installEventFilter(this);
}

void NamePair::keyUp(int key)
{
    if (box_->isReadOnly())
        return;
    // Completing after Backspace would put back the letters just deleted, so the name is only
    // reported as taken back, and the after hook is left out too.
    if (key == Qt::Key_Shift || key == Qt::Key_Backspace) {
        if (hooks_.takenBack)
            hooks_.takenBack();
        return;
    }
    // An empty result means no name was completed; the after hook below runs in either case.
    const QString name = CompleteNameInBox(*box_, *copy_);
    if (!name.isEmpty()) {
        if (hooks_.completed)
            hooks_.completed(name);
    } else if (hooks_.unknown) {
        hooks_.unknown();
    }
    if (hooks_.after)
        hooks_.after();
}

bool NamePair::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_ || (cycle_ && cycle_->loading()))
        return false;
    // By the release the typed character is already in the box, so the completion works on the
    // full text.
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // After a shortcut (Ctrl+A, Ctrl+C) nothing typed is to be
        // completed; the selection made stays.
        const int k = key->key();
        if (ui::isModifierKey(k) || key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy))
            return false;
        keyUp(k);
    }
    else if (event->type() == QEvent::MouseButtonRelease && hooks_.selectOnClick && !box_->isReadOnly())
        box_->selectAll();
    return false;
}

// ---------------------------------------------------------------- job search

JobFinder::JobFinder(ui::DataCombo* jobList, std::function<Search()> search, DetailsDialogCycle* const& cycle,
                     QObject* parent)
    : QObject(parent), picture_(ui::named<QLabel>("imgFindJob")), jobList_(jobList), search_(std::move(search)),
      cycle_(cycle)
{
    picture_->setPixmap(picture_->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    picture_->setToolTip(QStringLiteral("Click to Search Jobs "));
    picture_->setCursor(Qt::PointingHandCursor);
    // Without tracking, a move arrives only while a button is held and the frame would not follow
    // the pointer.
    picture_->setMouseTracking(true);
    picture_->installEventFilter(this);
}

void JobFinder::watchPage(QWidget* page)
{
    // Moves over the page also take the frame off, in case the picture got no Leave of its own.
    page_ = page;
    page_->setMouseTracking(true);
    page_->installEventFilter(this);
}

void JobFinder::showWhenVaultJobs()
{
    // All three must hold: the setting is exactly "True", a vault name is stored and gIsSqlServer
    // is not 0.
    picture_->setVisible(GetZAVSetting(QStringLiteral("UseNRVJobs")) == QLatin1String("True") &&
                         !GetZAVSetting(QStringLiteral("UseNRVVaultName")).isEmpty() && gIsSqlServer != 0);
}

void JobFinder::click()
{
    picture_->setFrameShape(QFrame::NoFrame);
    // Asked for at each click, so a search installed after this object was built is found; while
    // there is none, a click only clears the frame.
    const Search search = search_ ? search_() : Search();
    if (!picture_->isEnabled() || !jobList_->isEnabled() || !search)
        return;
    // With no row chosen currentRow is negative, and the search starts from an empty job number.
    const int row = jobList_->currentRow();
    const QString jobNo =
        search(ui::chosenId(jobList_), row >= 0 ? jobList_->cellText(row, QStringLiteral("ProjectNo")) : QString());
    // Lets waiting paint events run once the search has returned, before the list is filled again.
    QApplication::processEvents();
    std::optional<DetailsDialogCycle::Loading> listing;
    if (cycle_)
        listing.emplace(*cycle_);
    // The list is filled again even when the search gave back the number it was started with.
    GetProjects(*jobList_, 0, jobNo, true, true);
}

bool JobFinder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture_) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove: picture_->setFrameShape(QFrame::Box); break;
        case QEvent::Leave: picture_->setFrameShape(QFrame::NoFrame); break;
        // The click is used up here, so the label does not handle the release as well.
        case QEvent::MouseButtonRelease: click(); return true;
        default: break;
        }
    } else if (watched == page_ && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        picture_->setFrameShape(QFrame::NoFrame);
    }
    return false;
}

// ---------------------------------------------------------------- places

ui::DataCombo* makeLocationList()
{
    using ui::gridColumn;
    return ui::namedCombo("sscboLocation",
                          {gridColumn("LocationID"), gridColumn("Location", "Location", 3000),
                           gridColumn("Active", "Active", 0, true)},
                          QStringLiteral("Location"));
}

ui::DataCombo* makeDepartmentList()
{
    using ui::gridColumn;
    return ui::namedCombo("sscboDepartment",
                          {gridColumn("DepartmentID"), gridColumn("DepartmentName", "Department", 3000),
                           gridColumn("Active", "Active", 0, true)},
                          QStringLiteral("DepartmentName"));
}

ui::DataCombo* makeJobList(const char* idCaption, const char* projectCaption)
{
    using ui::gridColumn;
    // JobFinder reads the ProjectNo column by its name, so that name must stay the same here and
    // there; only the two captions differ between callers.
    return ui::namedCombo("sscboJobList",
                          {gridColumn("ProjectID", idCaption), gridColumn("ProjectNo", "Job No", 1260),
                           gridColumn("ProjectName", "Job Name", 2865), gridColumn("ClientName", "Client Name", 1830),
                           gridColumn("Active", "Active", 705, true), gridColumn("Project", projectCaption, 3500)},
                          QStringLiteral("Project"));
}

// ---------------------------------------------------------------- reference

namespace {

// Checks the reference each time the box is left and brings the user back while it is taken.
class ReferenceCheck : public QObject
{
public:
    ReferenceCheck(QLineEdit* box, std::function<bool(const QString&)> isFree, QString takenText)
        : QObject(box), box_(box), isFree_(std::move(isFree)), takenText_(std::move(takenText))
    {
        box_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // isFree_ comes last, so it runs only on a real leaving and not on every event. It gets
        // the text without outer blanks, and an empty text too.
        if (watched == box_ && isLeaving(event) && !isFree_(box_->text().trimmed())) {
            ui::msgBox(takenText_, ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Check Reference"));
            // The focus goes back only after the warning is closed; leaving again with the same
            // taken text warns again.
            box_->setFocus();
        }
        return false;
    }

private:
    QLineEdit* box_;
    std::function<bool(const QString&)> isFree_;
    QString takenText_;
};

}  // namespace

void checkReferenceOnLeaving(QLineEdit* box, std::function<bool(const QString&)> isFree, QString takenText)
{
    // Not a leak: the box is the check's parent and deletes it.
    new ReferenceCheck(box, std::move(isFree), std::move(takenText));
}

}  // namespace zav
