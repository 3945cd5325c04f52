#pragma once

#include "platform/ui/WidgetForward.h"
#include "surveillance/FindingRecord.h"

#include <QDialog>
#include <memory>

namespace zav {

class DetailsDialogCycle;

// Sets gCurrentFindingID to the finding (0 = a new finding of the activity
// adiID, kept in gCurrentFindingADIID) and shows frmZAVDetailsADIFinding
// modally; returns the id gCurrentFindingID then holds: the finding saved
// last (unchanged when nothing was saved).
int ShowADIFindingDetails(QWidget* parent, int findingID, int adiID);

// The details dialog of one finding of a surveillance activity. It loads
// itself when it is made; what a user may change follows the access level
// and the resolved state.
class frmZAVDetailsADIFinding : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsADIFinding(QWidget* parent = nullptr);
    ~frmZAVDetailsADIFinding() override;

    const ADIFindingRecord& record() const { return record_; }

    void cmdSave_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

private:
    void load();
    void fillLists();
    void LockFindingControls();
    void UpdateFindingSaveButton();
    // The dialog's save: the controls into the record, then the store.
    bool SaveADIFinding(int& findingID);

    ADIFindingRecord record_;
    RowAsRead rowRead_;  // the stored row as last read or written
    std::unique_ptr<DetailsDialogCycle> cycle_;

    ui::DataCombo* sscboADIList_ = nullptr;
    QTabWidget* sstabADIFinding_ = nullptr;
    QPlainTextEdit* txtFinding_ = nullptr;
    ui::DataCombo* sscboSIRType_ = nullptr;
    ui::DataCombo* sscboZAVDocument_ = nullptr;
    QLineEdit* txtClauseNo_ = nullptr;
    ui::DataCombo* sscboDetermination_ = nullptr;
    QCheckBox* chkResolved_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace zav
