#pragma once

#include "improvements/SIRFilterInputs.h"
#include "platform/ui/WidgetForward.h"

#include <QDialog>
#include <QString>

#include <array>

namespace zav {

// Shows frmZAVFilterSIR modally on gSIRFilter. The caller reloads the
// register grid afterwards, however the dialog was closed.
void ShowSIRFilter(QWidget* parent = nullptr);

// The improvement-request filter dialog. It edits its inputs only; Run
// stores them into gSIRFilter, the preferences and the other filters'
// defaults and closes; the close box closes without storing. Every control
// carries its form name as objectName ("chkFilter(5)" for box 5).
class frmZAVFilterSIR : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVFilterSIR(QWidget* parent = nullptr);
    ~frmZAVFilterSIR() override;

    // The values the inputs show now.
    SIRFilterInputs inputs() const;

    void cmdReset_Click();
    void cmdRun_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildWhatPage();
    QWidget* buildWherePage();
    QWidget* buildStatusPage();
    void connectInputs();
    void load();
    void fillClassifications(const QString& selectName);
    void showInputs(const SIRFilterInputs& in);
    void showBoxes(const SIRFilterInputs& in);
    void hovered(QObject* box);

    // A user's change: the inputs after it go through the rule and the boxes
    // show the result.
    template <typename Rule>
    void follow(Rule rule);

    // True while the program sets the controls: their change signals then
    // follow no rule (the status boxes set by the overdue switch included).
    bool loading_ = false;

    QTabWidget* SSTab1_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QPushButton* cmdRun_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    std::array<QCheckBox*, kSIRCriterionBoxes> chkFilter_{};
    std::array<QCheckBox*, kSIRStatusBoxes> chkStatus_{};
    std::array<QCheckBox*, kSIRLevelBoxes> chkRisk_{};
    QLabel* lblStatus_ = nullptr;
    QLabel* lblRiskLevel_ = nullptr;
    QCheckBox* chkOverdue_ = nullptr;
    QLineEdit* txtReference_ = nullptr;
    QLineEdit* txtRaisedBy_ = nullptr;
    QLineEdit* txtADIReference_ = nullptr;
    QLineEdit* txtProjectNo_ = nullptr;
    QLineEdit* txtProjectName_ = nullptr;
    QLineEdit* txtClientName_ = nullptr;
    QLineEdit* txtIssuedTo_ = nullptr;
    QLineEdit* txtIssuedCompany_ = nullptr;
    ui::DataCombo* sscboScope_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboClassification_ = nullptr;
    ui::DataCombo* sscboQADocument_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    ui::DatePicker* dtpRaisedFrom_ = nullptr;
    ui::DatePicker* dtpRaisedTo_ = nullptr;
    ui::DatePicker* dtpIssuedFrom_ = nullptr;
    ui::DatePicker* dtpIssuedTo_ = nullptr;
    ui::DatePicker* dtpRespondFrom_ = nullptr;
    ui::DatePicker* dtpRespondTo_ = nullptr;
};

}  // namespace zav
