/*
 * Runs the modal dialog that creates or edits a single objective, with gCurrentObjectiveID
 * deciding which: 0 starts a blank one, and the first successful save puts the new id there. The
 * constructor builds the widgets, starts the save cycle and then loads. User changes pass through
 * edited() to the cycle, which calls back into saveObjective() and load(). Code that fills widgets
 * itself holds a Loading guard so that its changes are not taken for the user's. The hidden state
 * of the completion date picker doubles as the "not completed" flag for locking and saving.
 */
#include "review/frmZAVDetailsObjectives.h"

#include "core/DetailsDialogCycle.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;

namespace {

// The box's text with CR LF line ends, as the notes are stored.
QString storedText(const QPlainTextEdit& box)
{
    // QPlainTextEdit returns bare LF line ends, so each one gains exactly one CR: "a\nb" becomes
    // "a\r\nb".
    return box.toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void showStored(QPlainTextEdit& box, const QString& text)
{
    // The inverse of storedText(). The copy is needed because replace() works in place and the
    // caller's text is const.
    box.setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QLabel* required(const QString& caption, QWidget* parent)
{
    // Rich text is needed for the red star, so the caption is parsed as markup too and must not
    // hold a raw "<" or "&".
    auto* l = new QLabel(caption + QStringLiteral(" <span style='color:red'>*</span>"), parent);
    l->setTextFormat(Qt::RichText);
    return l;
}

}  // namespace

int ShowObjectiveDetails(QWidget* parent, int objectiveID)
{
    return ShowDetailsDialog<frmZAVDetailsObjectives>(parent, gCurrentObjectiveID, objectiveID);
}

frmZAVDetailsObjectives::frmZAVDetailsObjectives(QWidget* parent)
    : DetailsDialog(parent, "frmZAVDetailsObjectives", QStringLiteral("ZAV - New Objective"))
{
    // The order matters: the callbacks handed to startCycle() and load() use the widgets, and
    // load() also needs cycle_.
    build();
    startCycle(QStringLiteral("ZAV - Update Objective"),
               {.saveRule = [this] { return !txtObjective_->toPlainText().isEmpty(); },
                .save = [this] { return saveObjective(); },
                .reload =
                    [this] {
                        // An objective not yet stored has nothing to read back, so what was typed
                        // stays in place.
                        if (gCurrentObjectiveID == 0)
                            return;
                        // load() appends its four priorities, so without this a reload would list
                        // them twice.
                        cboPriorityLevel_->clear();
                        load();
                    }});
    load();
}

void frmZAVDetailsObjectives::build()
{
    sscboZAVSystem_ = new ui::DataCombo(QStringLiteral("sscboZAVSystem"), this);
    sscboZAVSystem_->setColumns({ui::GridColumn{QStringLiteral("SystemID"), QString(), 0, true},
                                 ui::GridColumn{QStringLiteral("SystemNumber"), QStringLiteral("Code"), 1200},
                                 ui::GridColumn{QStringLiteral("SystemName"), QStringLiteral("System"), 2400}},
                                QStringLiteral("SystemName"));
    txtObjective_ = named<QPlainTextEdit>("txtObjective");
    txtObjective_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character in the text.
    txtObjective_->setTabChangesFocus(true);
    dtpTargetDate_ = new ui::DatePicker(QStringLiteral("dtpTargetDate"), this);
    cboPriorityLevel_ = named<QComboBox>("cboPriorityLevel");
    txtProgress_ = named<QPlainTextEdit>("txtProgress");
    txtProgress_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtProgress_->setTabChangesFocus(true);
    dtpCompletedOn_ = new ui::DatePicker(QStringLiteral("dtpCompletedOn"), this);
    // Hidden means not completed. outcomeChanged() and load() show it, while
    // LockCompletedObjective() and saveObjective() read that state.
    dtpCompletedOn_->hide();
    txtOutcome_ = named<QPlainTextEdit>("txtOutcome");
    txtOutcome_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOutcome_->setTabChangesFocus(true);

    auto* top = new QFormLayout;
    top->addRow(required(QStringLiteral("ZAV System:"), this), sscboZAVSystem_);
    top->addRow(required(QStringLiteral("Objective:"), this), txtObjective_);

    tabs_ = named<QTabWidget>("sstabObjective");
    auto* target = new QWidget;
    auto* targetForm = new QFormLayout(target);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtpTargetDate_);
    dates->addSpacing(ui::twips(this, 300));
    dates->addWidget(required(QStringLiteral("Priority:"), target));
    dates->addWidget(cboPriorityLevel_);
    dates->addStretch(1);
    targetForm->addRow(required(QStringLiteral("Target Date:"), target), dates);
    targetForm->addRow(new QLabel(QStringLiteral("Progress Notes:"), target), txtProgress_);
    auto* outcome = new QWidget;
    auto* outcomeForm = new QFormLayout(outcome);
    outcomeForm->addRow(new QLabel(QStringLiteral("Completed On:"), outcome), dtpCompletedOn_);
    outcomeForm->addRow(new QLabel(QStringLiteral("Outcome:"), outcome), txtOutcome_);
    tabs_->addTab(target, QStringLiteral("Target"));
    tabs_->addTab(outcome, QStringLiteral("Outcome"));

    const ui::DetailsButtonBar bar = makeButtonBar([this] { cmdHelp_Click(); });
    cmdSave_->setEnabled(false);
    for (QPushButton* b : {cmdHelp_, cmdSave_, cmdClose_})
        b->setParent(this);
    ui::stackDetailsDialog(this, top, tabs_, bar);
    setFixedSize(ui::twips(this, 8400), ui::twips(this, 6600));

    connect(txtObjective_, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    connect(txtProgress_, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    connect(txtOutcome_, &QPlainTextEdit::textChanged, this, [this] {
        edited();
        outcomeChanged();
    });
    // activated fires for the user's own choice, not for setCurrentIndex(), so load() can set the
    // index without raising it.
    connect(cboPriorityLevel_, &QComboBox::activated, this, [this] { edited(); });
    connect(dtpTargetDate_, &ui::DatePicker::dateChanged, this, [this] { edited(); });
    connect(dtpCompletedOn_, &ui::DatePicker::dateChanged, this, [this] { edited(); });
    connect(sscboZAVSystem_, &QComboBox::activated, this, [this] { edited(); });
    // Mouse presses reach the viewport of a scrolling text box, but focus changes reach the box
    // itself, so the filter sits on both.
    txtProgress_->viewport()->installEventFilter(this);
    txtProgress_->installEventFilter(this);
}

void frmZAVDetailsObjectives::load()
{
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    // The order is part of the data: saveObjective() passes the index as the priority, so Low is 0
    // and Critical is 3.
    cboPriorityLevel_->addItems({QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High"),
                                 QStringLiteral("Critical")});
    // A starting value, so that the picker offers today when an outcome is first typed.
    dtpCompletedOn_->setDate(sys::today());
    if (gCurrentObjectiveID != 0) {
        GetObjectiveDetails(gCurrentObjectiveID, mObjective, &mRowRead);
        GetCertifiedSystems(*sscboZAVSystem_, 0, mObjective.SystemName, false, true, false, true, false);
        // Text that is no number converts to 0 and shows as Low.
        cboPriorityLevel_->setCurrentIndex(MapPriority(mObjective.PriorityLevel).toInt());
        txtObjective_->setPlainText(mObjective.Objective);
        showStored(*txtProgress_, mObjective.Progress);
        // Setting the text runs outcomeChanged(), so a stored outcome shows the completion picker
        // even when no completion date can be read; the picker then keeps today's date.
        showStored(*txtOutcome_, mObjective.Outcome);
        const QDate target = sys::dateFromIso(sys::fromShortDate(mObjective.TargetDate));
        if (target.isValid())
            dtpTargetDate_->setDate(target);
        const QDate completed = sys::dateFromIso(sys::fromShortDate(mObjective.DateCompleted));
        if (completed.isValid()) {
            dtpCompletedOn_->setDate(completed);
            dtpCompletedOn_->show();
        }
        // Must follow the outcome and the completion date, because the lock goes by whether the
        // picker is hidden.
        LockCompletedObjective();
        setWindowTitle(QStringLiteral("ZAV - Edit Objective"));
    } else {
        GetCertifiedSystems(*sscboZAVSystem_, 0, QStringLiteral("Quality"), false, true, false, true, false);
        // Index 2 is High. The target date below is 26 weeks ahead: 1 January 2025 gives 2 July
        // 2025.
        cboPriorityLevel_->setCurrentIndex(2);
        dtpTargetDate_->setDate(sys::today().addDays(182));
    }
    mbNewProgressLine_ = true;
    cycle_->setUnsavedChanges(false);
}

void frmZAVDetailsObjectives::LockCompletedObjective()
{
    // Level 2 stays unlocked. isHidden() is used because isVisible() is false for every child
    // until the dialog itself is shown, and load() runs from the constructor.
    if (gCurrentUser.ZAVAccessLevel == 2 || dtpCompletedOn_->isHidden())
        return;
    sscboZAVSystem_->setEnabled(false);
    for (QPlainTextEdit* box : {txtObjective_, txtProgress_, txtOutcome_})
        box->setReadOnly(true);
    dtpTargetDate_->setEnabled(false);
    dtpCompletedOn_->setEnabled(false);
}

void frmZAVDetailsObjectives::edited()
{
    if (loading())
        return;
    cycle_->edited(DetailsDialogCycle::Trigger::Rule);
}

void frmZAVDetailsObjectives::outcomeChanged()
{
    // Tabs and surrounding white space are no outcome, so "\t \n" counts as empty and hides the
    // date again.
    const QString outcome = txtOutcome_->toPlainText().remove(QLatin1Char('\t')).trimmed();
    if (outcome.isEmpty()) {
        dtpCompletedOn_->hide();
        return;
    }
    dtpCompletedOn_->show();
    // Filling by code, a locked objective or a blank objective text must not raise the unsaved
    // flag.
    if (!loading() && !txtObjective_->isReadOnly() && !txtObjective_->toPlainText().isEmpty())
        cycle_->setUnsavedChanges(true);
}

void frmZAVDetailsObjectives::txtProgress_MouseDown()
{
    // One stamp for each stay in the box: the flag drops below and rises again when the box loses
    // focus.
    if (txtProgress_->isReadOnly() || !mbNewProgressLine_)
        return;
    const QString stamp = sys::today().toString(sys::shortDateFormat()) + QStringLiteral("  ");
    {
        // The stamp alone is no edit.
        DetailsDialogCycle::Loading stamping(*cycle_);
        txtProgress_->setPlainText(stamp + QLatin1Char('\n') + txtProgress_->toPlainText());
    }
    QTextCursor cursor = txtProgress_->textCursor();
    // Selects the second of the two blanks. With "05/03/2025  " the size is 12, so 11 to 12 is
    // selected, and the first character typed replaces it, leaving one blank after the date.
    cursor.setPosition(int(stamp.size()) - 1);
    cursor.setPosition(int(stamp.size()), QTextCursor::KeepAnchor);
    txtProgress_->setTextCursor(cursor);
    mbNewProgressLine_ = false;
}

bool frmZAVDetailsObjectives::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtProgress_->viewport() && event->type() == QEvent::MouseButtonPress) {
        txtProgress_MouseDown();
        // The press would move the cursor off the selected blank.
        if (!mbNewProgressLine_ && txtProgress_->textCursor().hasSelection()) {
            // The press is swallowed here, so the focus is set explicitly.
            txtProgress_->setFocus();
            return true;
        }
    } else if (watched == txtProgress_ && event->type() == QEvent::FocusOut) {
        // Coming back to the box later starts a new dated line. The event still goes on to the
        // box.
        mbNewProgressLine_ = true;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmZAVDetailsObjectives::saveObjective()
{
    // Taken now, because gCurrentObjectiveID changes further down once the new objective is
    // stored.
    const bool adding = gCurrentObjectiveID == 0;
    cmdSave_->setEnabled(false);
    ObjectiveInput in;
    in.objective = txtObjective_->toPlainText();
    in.systemID = int(sscboZAVSystem_->currentId());
    in.priority = cboPriorityLevel_->currentIndex();
    in.targetDate = dtpTargetDate_->date();
    // completedOn is filled in either way; this flag tells whether it counts.
    in.completedShown = !dtpCompletedOn_->isHidden();
    in.completedOn = dtpCompletedOn_->date();
    in.outcome = storedText(*txtOutcome_);
    in.progress = storedText(*txtProgress_);
    if (adding)
        mRowRead = RowAsRead();
    const ObjectiveSaved saved = SaveObjective(adding ? 0 : mObjective.ObjectiveID, in, gCurrentUser.UserName, mRowRead);
    if (saved.objectiveID <= 0) {
        if (adding)
            ui::msgBox(QStringLiteral("Sorry, Objective could not be created."), ui::Buttons::OKOnly,
                       ui::Icon::Exclamation, QStringLiteral("ZAV - Raise New Objective"));
        // Nothing was stored: what was typed stays, and so does Save.
        cmdSave_->setEnabled(true);
        return false;
    }
    if (adding) {
        // From here a further save updates this objective instead of adding a second one.
        gCurrentObjectiveID = saved.objectiveID;
        // The dialog stays open on the stored objective.
        setWindowTitle(QStringLiteral("ZAV - Edit Objective"));
    }
    {
        // Shows the texts as stored, without counting as an edit. The objective loses outer white
        // space and its tabs become blanks: "\tCut\twaste " shows as "Cut waste".
        DetailsDialogCycle::Loading showing(*cycle_);
        txtObjective_->setPlainText(in.objective.trimmed().replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed());
        showStored(*txtProgress_, saved.progress);
    }
    // The next save takes its id from mObjective, so after an add the record has to be read back.
    GetObjectiveDetails(gCurrentObjectiveID, mObjective);
    cmdSave_->setEnabled(false);
    return true;
}

void frmZAVDetailsObjectives::cmdHelp_Click()
{
    ShowHelpContext(gCurrentObjectiveID != 0 ? 410 : 400);
}

}  // namespace zav
