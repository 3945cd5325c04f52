#pragma once

#include "core/DetailsDialog.h"
#include "improvements/ImprovementsRegister.h"
#include "improvements/SIRRequestEmail.h"
#include "lists/DetailsListSources.h"
#include "platform/ui/WidgetForward.h"

#include <functional>

namespace zav {

class JobFinder;
class NamePair;
class TrackingBox;

// Sets gCurrentSIRID to the request (0 = a new one) and shows
// frmZAVDetailsSIR modally; returns when it has closed with the id
// gCurrentSIRID then holds (a created request's, or still 0 when a new one
// was never saved).
int ShowSIRDetails(QWidget* parent, int sirID);

// The details dialog of one improvement request: raising, issuing,
// answering and closing it. It loads itself when it is made; every control
// carries its form name as its objectName.
class frmZAVDetailsSIR : public DetailsDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsSIR(QWidget* parent = nullptr);

    const SIRRecord& currentSIR() const { return CurrentSIR; }
    // The commands (Save and Close: DetailsDialog).
    void cmdSend_Click();
    void cmdHelp_Click();
    void cmdAddFiles_Click();
    void imgFindJob_Click();

    void LockSIRControlsByStatus(const QString& status);

    // What the request e-mail reads from the controls.
    SIRRequestInputs requestInputs() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void load();
    void loadExisting();
    void setupNew();

    void fillClassifications(const QString& selectName);
    void fillADIs(DetailsListSources::ADIMode mode, int selectID);
    void fillDocuments(int documentID);
    void setStatus(const QString& name);
    QString statusText() const;

    // Events.
    void listPicked(ui::DataCombo* list);
    void statusPicked();
    void issueStatusChosen(const QString& status);
    void closeChosen();
    bool keyPress(QObject* watched, QKeyEvent* key);

    // The letters of the Save rules.
    bool R() const;
    bool D() const;
    bool F() const;

    SIRValues shownValues() const;
    bool saveNew();
    bool saveExisting();
    void putTrackingLine(const QString& text);
    // The tracking log as the last save stored it, other users' lines too.
    void showStoredTracking();
    void closeDialog();

    SIRRecord CurrentSIR;
    RowAsRead mRowRead;  // the stored row as last read or written
    QDate dtClosed;  // invalid: none chosen
    bool bStatusSaved = false;
    bool bResponseEdited = false;

    QLineEdit* txtReference_ = nullptr;
    QLabel* lblReferenceHint_ = nullptr;
    QLineEdit* txtRaisedBy_ = nullptr;
    NamePair* raisedBy_ = nullptr;
    ui::DatePicker* dtpRaisedOn_ = nullptr;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    ui::DataCombo* sscboStatus_ = nullptr;
    QTabWidget* sstabImprovement_ = nullptr;
    QPlainTextEdit* txtDetails_ = nullptr;
    ui::DataCombo* sscboADIList_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    ui::DataCombo* sscboJobList_ = nullptr;
    JobFinder* jobFinder_ = nullptr;
    ui::DataCombo* sscboScope_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboClassification_ = nullptr;
    ui::DataCombo* sscboZAVDocument_ = nullptr;
    QComboBox* cboRiskLevel_ = nullptr;
    QLineEdit* txtConsequence_ = nullptr;
    ui::DataGrid* ssgrdShowMatrix_ = nullptr;
    ui::DatePicker* dtpIssuedOn_ = nullptr;
    QLineEdit* txtIssuedTo_ = nullptr;
    NamePair* issuedTo_ = nullptr;
    QLineEdit* txtIssuedCompany_ = nullptr;
    QLineEdit* txtPosition_ = nullptr;
    ui::DatePicker* dtpRespondBy_ = nullptr;
    QLineEdit* txtEmailContact_ = nullptr;
    QPushButton* cmdSend_ = nullptr;
    QPlainTextEdit* txtTracking_ = nullptr;
    TrackingBox* tracking_ = nullptr;
    QPlainTextEdit* txtCorrectiveAction_ = nullptr;
    QPlainTextEdit* txtPreventiveAction_ = nullptr;
    QPlainTextEdit* txtRootCause_ = nullptr;
    QPlainTextEdit* txtCloseoutEvidence_ = nullptr;
    QPushButton* cmdAddFiles_ = nullptr;
};

}  // namespace zav
