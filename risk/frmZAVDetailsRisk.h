#pragma once

#include "core/DetailsDialog.h"
#include "core/RowAsRead.h"
#include "platform/ui/WidgetForward.h"
#include "risk/RiskAssignmentEmail.h"
#include "risk/RiskItemSave.h"
#include "risk/RiskItems.h"

#include <QDate>
#include <functional>

namespace zav {

class JobFinder;
class NamePair;
class TrackingBox;

// The job search of the vault, once that area puts it here: modal, the
// chosen job's number (stored in tblZAV_Jobs by the search), or jobNo
// unchanged when closed without a choice. Without it the picture does
// nothing.
void SetRiskJobSearch(std::function<QString(int jobID, const QString& jobNo)> search);

// Sets gCurrentRiskID to the item (0 = a new one) and shows
// frmZAVDetailsRisk modally; returns when it has closed with the id
// gCurrentRiskID then holds (a created item's, or still 0 when a new one was
// never saved).
int ShowRiskDetails(QWidget* parent, int riskID);

// The details dialog of one risk or opportunity: raising, assessing,
// treating, assigning, monitoring and closing it. It loads itself when it is
// made; every control carries its form name as its objectName.
class frmZAVDetailsRisk : public DetailsDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsRisk(QWidget* parent = nullptr);

    const RiskItemRecord& currentItem() const { return mRiskItem; }
    QDate closedOn() const { return mdClosedOn; }
    bool assigneeNotified() const { return mbAssigneeNotified; }

    // The commands (Save and Close: DetailsDialog).
    void cmdCancel_Click();
    void cmdSend_Click();
    void cmdHelp_Click();
    void cmdAddFiles_Click();
    void imgFindJob_Click();

    void LockRiskControlsByStatus(int statusID);
    void UpdateRiskSaveButtons();

    // What the assignment e-mail reads from the controls.
    RiskAssignmentInputs assignmentInputs() const;

private:
    void build();
    void Form_Load();
    void LoadRiskDetails();

    void keepStored(ui::DataCombo* list, int id, const QString& name, bool zeroIsNone);
    void setStatus(int statusID);
    int statusID() const;
    QString statusName() const;
    void showPage(int page);

    // Events.
    void listPicked(ui::DataCombo* list);
    void statusPicked();
    void closeChosen();
    bool keyPress(QObject* watched, QKeyEvent* key);
    void keyRelease(QObject* watched, QKeyEvent* key);
    void HandleRiskTextKeyUp(int key);

    bool saveRule() const;
    RiskValues shownValues() const;
    // SaveRiskOpportunity: writes the item and shows what was stored; false
    // when nothing was.
    bool SaveRiskOpportunity(int itemID);
    bool saveCommand();
    void putTrackingLine(const QString& text);

    RiskItemRecord mRiskItem;
    RowAsRead mRowRead;  // the stored row as last read or written
    RiskValues mShownOnOpening;  // the boxes as last loaded or saved
    QDate mdClosedOn;  // invalid: no closing date entered
    bool mbAssigneeNotified = true;

    QLineEdit* txtReference_ = nullptr;
    QLabel* Label14_ = nullptr;
    QLineEdit* txtRaisedBy_ = nullptr;
    NamePair* raisedBy_ = nullptr;
    ui::DatePicker* dtpRaisedOn_ = nullptr;
    ui::DataCombo* sscboStatus_ = nullptr;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    QTabWidget* sstabRisk_ = nullptr;
    QWidget* FramePlus2_ = nullptr;
    QPlainTextEdit* txtDetails_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    ui::DataCombo* sscboJobList_ = nullptr;
    JobFinder* jobFinder_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboLikelihood_ = nullptr;
    ui::DataCombo* sscboClassification_ = nullptr;
    QCheckBox* chkConfidential_ = nullptr;
    QPlainTextEdit* txtCause_ = nullptr;
    ui::DataCombo* sscboControl_ = nullptr;
    ui::DataCombo* sscboControlImpact_ = nullptr;
    QPlainTextEdit* txtControlStrategy_ = nullptr;
    ui::DataCombo* sscboTreatment_ = nullptr;
    QLineEdit* txtAssignedTo_ = nullptr;
    NamePair* assignedTo_ = nullptr;
    QLineEdit* txtPosition_ = nullptr;
    QLineEdit* txtEmailContact_ = nullptr;
    QPushButton* cmdSend_ = nullptr;
    QComboBox* cboResidualRisk_ = nullptr;
    ui::DatePicker* dtpNextReview_ = nullptr;
    QPlainTextEdit* txtTracking_ = nullptr;
    TrackingBox* tracking_ = nullptr;
    QPushButton* cmdAddFiles_ = nullptr;
    QLabel* lblClosedOn_ = nullptr;
    ui::DatePicker* dtpClosedOn_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace zav
