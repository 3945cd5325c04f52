#pragma once

#include "core/RowAsRead.h"
#include "platform/ui/WidgetForward.h"
#include "risk/RiskImpacts.h"

#include <QDialog>
#include <QString>
#include <memory>

namespace zav {

class DetailsDialogCycle;

// The impact dialog's inputs: the item, its description, its likelihood and
// the criterion of the impact to edit (0: a new impact).
extern int gImpactRiskID;
extern QString gImpactRiskDetails;
extern int gImpactLikelihoodID;
extern int gImpactCriteriaID;

// The item an impact belongs to, as the impact dialog shows it.
struct ImpactItem
{
    int riskID = 0;
    QString details;
    int likelihoodID = 0;
};

// Sets the inputs above to the impact of criteriaID (0: a new impact) of the
// item and shows frmZAVDetailsRiskImpact modally; returns the criterion of
// the impact saved last, criteriaID when none was saved.
int ShowRiskImpactDetails(QWidget* parent, int criteriaID, const ImpactItem& item);

// One impact of a risk or opportunity: its criterion, kind, consequence,
// details, mitigation plan and supporting document, with the matrix of its
// kind and its calculated level. Every control carries its form name as
// objectName.
class frmZAVDetailsRiskImpact : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsRiskImpact(QWidget* parent = nullptr);
    ~frmZAVDetailsRiskImpact() override;

    bool loading() const;
    const RiskImpactRecord& record() const { return record_; }
    // The criterion of the impact saved last; 0 before any save.
    int savedCriteria() const { return savedCriteria_; }

    void chkIsOpportunity_Click();
    // Save: false when nothing was stored (refused, declined or failed).
    bool cmdSave_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void fitMatrix();
    void showLevel();
    bool opportunity() const;
    int chosenID(const ui::DataCombo* combo) const;
    bool SaveROImpact(int riskID, int criteriaID);

    RiskImpactRecord record_;
    RowAsRead rowRead_;      // the stored impact as last read or written
    int rowCriteriaID_ = 0;  // the criterion of that impact
    int savedCriteria_ = 0;
    std::unique_ptr<DetailsDialogCycle> cycle_;
    QPlainTextEdit* txtRODetails_ = nullptr;
    QTabWidget* sstabRiskImpact_ = nullptr;
    QPlainTextEdit* txtImpactDetails_ = nullptr;
    ui::DataCombo* sscboCriteria_ = nullptr;
    QCheckBox* chkIsOpportunity_ = nullptr;
    ui::DataCombo* sscboConsequences_ = nullptr;
    QLabel* Label11_ = nullptr;
    QLineEdit* txtRiskReward_ = nullptr;
    QLineEdit* txtConsequence_ = nullptr;
    ui::DataGrid* ssgrdShowMatrix_ = nullptr;
    QPlainTextEdit* txtMitigation_ = nullptr;
    ui::DataCombo* sscboZAVDocument_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace zav
