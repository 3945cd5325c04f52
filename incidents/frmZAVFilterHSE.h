#pragma once

#include "core/FilterForm.h"
#include "lists/FilterDialogParts.h"
#include "incidents/HSEFilterInputs.h"
#include "platform/ui/WidgetForward.h"

#include <QList>
#include <QString>

namespace zav {

// Shows frmZAVFilterHSE modally on gHSEFilter. The caller reloads the
// register grid afterwards, however the dialog was closed.
void ShowHSEFilter(QWidget* parent = nullptr);

// The accident, incident and hazard filter dialog. It edits its inputs
// only; Run stores them into gHSEFilter, the preferences and the other
// filters' defaults and closes; the close box closes without storing (a
// system chosen or Reset has already set the record's type to 0 and its
// severities to ";"). Every control carries its form name as objectName
// ("chkFilter(5)" for box 5, "chkStatus(1)" to "chkStatus(7)"). The status
// and level boxes carry their names.
class frmZAVFilterHSE : public FilterForm<HSEFilterInputs>
{
    Q_OBJECT

public:
    explicit frmZAVFilterHSE(QWidget* parent = nullptr);
    ~frmZAVFilterHSE() override;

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
    QList<FilterCriterion> whatRows();
    QList<FilterCriterion> statusRows();
    void declareFields();
    void connectInputs();
    void load();
    void readLists(HSEFilterInputs& in) const override;
    // The type, classification and severity lists of the chosen system,
    // enabled with their boxes and labels only for a system.
    void FillSystemLists();
    void fillClassifications(int typeID, int select1, int select2, int select3);
    void setSeverityHeight(int twips);

    QWidget* whatPage_ = nullptr;
    // Holds the severity list's place in the rows; the list lies over it,
    // one line high until the mouse comes and then over the rows below.
    QWidget* severitiesPlace_ = nullptr;
    FilterBoxRow* statusRow_ = nullptr;  // statuses 1-7
    FilterBoxRow* levelRow_ = nullptr;   // levels 0-4
    QLabel* lblType_ = nullptr;
    QLabel* lblSeverity_ = nullptr;
    QLabel* lblClassification_ = nullptr;
    QCheckBox* chkOverdue_ = nullptr;
    QCheckBox* chkNotifiable_ = nullptr;
    WhereInputs where_;  // the "By Where" inputs
    QLineEdit* txtReference_ = nullptr;
    QLineEdit* txtReportedBy_ = nullptr;
    QLineEdit* txtADIReference_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    ui::DataCombo* sscboType_ = nullptr;
    ui::DataCombo* sscboClassification1_ = nullptr;
    ui::DataCombo* sscboClassification2_ = nullptr;
    ui::DataCombo* sscboClassification3_ = nullptr;
    ui::DataCombo* sscboQADocument_ = nullptr;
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
