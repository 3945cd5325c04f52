#pragma once

#include "core/DetailsDialog.h"
#include "incidents/IncidentsRegister.h"
#include "incidents/IncidentSave.h"
#include "platform/ui/WidgetForward.h"


namespace zav {

class JobFinder;
class NamePair;
class TrackingBox;

// Sets gCurrentIHID to the incident (0 = a new one) and shows
// frmZAVDetailsHSE modally; returns when it has closed with the id
// gCurrentIHID then holds (a created incident's, or still 0 when a new one
// was never saved).
int ShowHSEDetails(QWidget* parent, int ihID);

// The details dialog of one accident, incident or hazard: recording,
// classifying, tracking and closing it. It loads itself when it is made;
// every control carries its form name as its objectName.
class frmZAVDetailsHSE : public DetailsDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsHSE(QWidget* parent = nullptr);

    const AIHRecord& heldItem() const { return mAIHItem; }
    // The commands (Save and Close: DetailsDialog).
    void cmdHelp_Click();
    void cmdAddFiles_Click();
    void imgFindJob_Click();

    void ShowAIHCloseDate();
    void LockAIHControlsByStatus(int statusID);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void load();
    void loadNew();
    void loadExisting();

    // Lists.
    void fillADIs(bool recent, int selectID);
    void fillDocuments(int storedID);
    void fillTypes(int systemID, int selectID);
    void fillClassifications(int systemID, int typeID, int select1, int select2, int select3);
    void fillSeverities(int systemID, int selectID);
    void refillForSystem();

    // Events.
    void listPicked(ui::DataCombo* list);
    void severityPicked();
    void adiPicked();
    void notifiableClicked();
    void sscboStatus_Click();
    bool keyPress(QObject* watched, QKeyEvent* key);

    // Status workflow.
    int statusID() const;
    void putStatusBack();
    void putTrackingLine(const QString& text);
    void cleanBox(QPlainTextEdit* box);

    // The letters of the Save rules: Reported By, Details, Reference.
    bool R() const;
    bool D() const;
    bool F() const;

    // Saving.
    AIHValues shownValues() const;
    bool saveHandling();
    bool SaveAIHItem(int id);
    void closeDialog();

    AIHRecord mAIHItem;
    AIHRowRead mRowRead;  // the stored row as last read or written

    QLineEdit* txtReference_ = nullptr;
    QLabel* lblReferenceHint_ = nullptr;
    ui::DatePicker* dtpOccurredOn_ = nullptr;
    QLineEdit* txtReportedBy_ = nullptr;
    NamePair* reportedBy_ = nullptr;
    ui::DatePicker* dtpReportedOn_ = nullptr;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    ui::DataCombo* sscboStatus_ = nullptr;
    QTabWidget* sstabIncidentHazard_ = nullptr;
    QWidget* fraIdentification_ = nullptr;
    QPlainTextEdit* txtDetails_ = nullptr;
    QLineEdit* txtRecordedBy_ = nullptr;
    NamePair* recordedBy_ = nullptr;
    ui::DatePicker* dtpRecordedOn_ = nullptr;
    ui::DataCombo* sscboADIList_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    ui::DataCombo* sscboJobList_ = nullptr;
    JobFinder* jobFinder_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboSeverity_ = nullptr;
    ui::DatePicker* dtpTargetClose_ = nullptr;
    QCheckBox* chkNotifiable_ = nullptr;
    QLabel* lblNotifiedOn_ = nullptr;
    ui::DatePicker* dtpNotifiedOn_ = nullptr;
    QPlainTextEdit* txtTracking_ = nullptr;
    TrackingBox* tracking_ = nullptr;
    ui::DataCombo* sscboClassification1_ = nullptr;
    ui::DataCombo* sscboClassification2_ = nullptr;
    ui::DataCombo* sscboClassification3_ = nullptr;
    ui::DataCombo* sscboZAVDocument_ = nullptr;
    QComboBox* cboRiskLevel_ = nullptr;
    QLineEdit* txtConsequence_ = nullptr;
    ui::DataGrid* ssgrdShowMatrix_ = nullptr;
    QPlainTextEdit* txtCorrectiveAction_ = nullptr;
    QPlainTextEdit* txtPreventiveAction_ = nullptr;
    QPlainTextEdit* txtRootCause_ = nullptr;
    QPlainTextEdit* txtCloseoutReport_ = nullptr;
    QLabel* lblClosedOn_ = nullptr;
    ui::DatePicker* dtpClosedOn_ = nullptr;
    QPushButton* cmdAddFiles_ = nullptr;
};

}  // namespace zav
