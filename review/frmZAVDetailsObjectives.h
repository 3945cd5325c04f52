#pragma once

#include "core/DetailsDialog.h"
#include "platform/ui/WidgetForward.h"
#include "review/ObjectivesData.h"


namespace zav {

// Sets gCurrentObjectiveID to the objective (0: a new one) and shows
// frmZAVDetailsObjectives modally; a new objective's first save writes its
// id there. Returns the id gCurrentObjectiveID then holds.
int ShowObjectiveDetails(QWidget* parent, int objectiveID);

// One objective: its system, statement, target date, priority, progress
// notes, outcome and completion date. Saves write dated tracking lines on top
// of the notes; a completed objective is locked, but for its priority, for
// users below Administrator.
class frmZAVDetailsObjectives : public DetailsDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsObjectives(QWidget* parent = nullptr);

    const ObjectiveRecord& objective() const { return mObjective; }
    bool mbNewProgressLine() const { return mbNewProgressLine_; }

    // Save and Close: DetailsDialog.
    void cmdHelp_Click();
    // A mouse press in the progress box: the dated line.
    void txtProgress_MouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load();
    void LockCompletedObjective();
    bool saveObjective();
    void edited();
    void outcomeChanged();

    ObjectiveRecord mObjective;
    RowAsRead mRowRead;  // the stored row as last read or written, for the next save
    bool mbNewProgressLine_ = false;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    QPlainTextEdit* txtObjective_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    ui::DatePicker* dtpTargetDate_ = nullptr;
    QComboBox* cboPriorityLevel_ = nullptr;
    QPlainTextEdit* txtProgress_ = nullptr;
    ui::DatePicker* dtpCompletedOn_ = nullptr;
    QPlainTextEdit* txtOutcome_ = nullptr;
};

}  // namespace zav
