#pragma once

#include "surveillance/SurveillanceFilterForm.h"

#include <array>

namespace zav {

// Shows frmZAVFilterADIFindings modally on gADIFindingsFilter; Run rewrites
// the record (all but ADIID).
void ShowADIFindingsFilter(QWidget* parent = nullptr);

// "ZAV - Surveillance Findings Filter": which findings the findings grid
// shows.
class frmZAVFilterADIFindings final : public SurveillanceFilterForm<ADIFindingsFilterInputs>
{
    Q_OBJECT

public:
    explicit frmZAVFilterADIFindings(QWidget* parent = nullptr);

protected:
    void reset() override;
    void run() override;

private:
    void load();
    ADIFindingsFilterInputs inputs() const override;
    void showInputs(const ADIFindingsFilterInputs& inputs);
    void showSwitches(const ADIFindingsFilterInputs& inputs) override;

    ui::DataCombo* sscboSIRType_ = nullptr;
    ui::DataCombo* sscboZAVDocument_ = nullptr;
    std::array<QCheckBox*, 2> chkResolved_{};
    std::array<QCheckBox*, 2> chkResult_{};
};

}  // namespace zav
