#pragma once

#include "incidents/HSEFilterInputs.h"
#include "platform/ui/WidgetForward.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

namespace zav {

// Shows frmZAVFilterHSE modally on gHSEFilter. The caller reloads the
// register grid afterwards, however the dialog was closed.
void ShowHSEFilter(QWidget* parent = nullptr);

// The accident, incident and hazard filter dialog. It edits its inputs
// only; Run stores them into gHSEFilter, the preferences and the other
// filters' defaults and closes; the close box closes without storing (a
// system chosen or Reset has already set the record's type to 0 and its
// severities to ";"). Every control carries its form name as objectName
// ("chkFilter(5)" for box 5, "chkStatus(1)" to "chkStatus(7)").
class frmZAVFilterHSE : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVFilterHSE(QWidget* parent = nullptr);
    ~frmZAVFilterHSE() override;

    // The values the inputs show now.
    HSEFilterInputs inputs() const;

    void cmdReset_Click();
    void cmdRun_Click();
    void cmdHelp_Click();
    // The close-ups of the lists.
    void sscboSystem_CloseUp();
    void sscboType_CloseUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildWhatPage();
    QWidget* buildWherePage();
    QWidget* buildStatusPage();
    void connectInputs();
    void load();
    // The type, classification and severity lists of the chosen system,
    // enabled with their boxes and labels only for a system.
    void FillSystemLists();
    void fillClassifications(int typeID, int select1, int select2, int select3);
    void showInputs(const HSEFilterInputs& in);
    void showBoxes(const HSEFilterInputs& in);
    void hovered(QObject* box);
    void setSeverityHeight(int twips);

    template <typename Rule>
    void follow(Rule rule);

    // True while the program sets the controls: their change signals then
    // follow no rule.
    bool loading_ = false;

    QTabWidget* SSTab1_ = nullptr;
    QWidget* whatPage_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QPushButton* cmdRun_ = nullptr;
    std::array<QCheckBox*, kHSECriterionBoxes> chkFilter_{};
    QList<QCheckBox*> chkStatus_;  // statuses 1-7
    QList<QCheckBox*> chkRisk_;    // levels 0-4
    QLabel* lblStatus_ = nullptr;
    QLabel* lblRiskLevel_ = nullptr;
    QLabel* lblType_ = nullptr;
    QLabel* lblSeverity_ = nullptr;
    QLabel* lblClassification_ = nullptr;
    QCheckBox* chkOverdue_ = nullptr;
    QCheckBox* chkNotifiable_ = nullptr;
    QLineEdit* txtReference_ = nullptr;
    QLineEdit* txtReportedBy_ = nullptr;
    QLineEdit* txtADIReference_ = nullptr;
    QLineEdit* txtProjectNo_ = nullptr;
    QLineEdit* txtProjectName_ = nullptr;
    QLineEdit* txtClientName_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboClassification1_ = nullptr;
    ui::DataCombo* sscboClassification2_ = nullptr;
    ui::DataCombo* sscboClassification3_ = nullptr;
    ui::DataCombo* sscboQADocument_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    QListWidget* lstSeverities_ = nullptr;
    ui::DatePicker* dtpOccurredFrom_ = nullptr;
    ui::DatePicker* dtpOccurredTo_ = nullptr;
    ui::DatePicker* dtpReportedFrom_ = nullptr;
    ui::DatePicker* dtpReportedTo_ = nullptr;
    ui::DatePicker* dtpTargetFrom_ = nullptr;
    ui::DatePicker* dtpTargetTo_ = nullptr;
    ui::DatePicker* dtpClosedFrom_ = nullptr;
    ui::DatePicker* dtpClosedTo_ = nullptr;
    ui::DatePicker* dtpNotifiedFrom_ = nullptr;
    ui::DatePicker* dtpNotifiedTo_ = nullptr;
};

}  // namespace zav
