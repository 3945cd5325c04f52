#pragma once

#include "surveillance/SurveillanceFilterDialog.h"

#include <array>

namespace zav {

struct ADIFindingsFilterInputs;

// Shows frmZAVFilterADIFindings modally on gADIFindingsFilter; Run rewrites
// the record (all but ADIID).
void ShowADIFindingsFilter(QWidget* parent = nullptr);

// "ZAV - Surveillance Findings Filter": which findings the findings grid
// shows.
class frmZAVFilterADIFindings final : public SurveillanceFilterDialog
{
    Q_OBJECT

public:
    explicit frmZAVFilterADIFindings(QWidget* parent = nullptr);

protected:
    void followText(int box, const QString& text) override;
    void followDate(int box) override;
    void reset() override;
    void run() override;

private:
    void load();
    ADIFindingsFilterInputs inputs() const;
    void showInputs(const ADIFindingsFilterInputs& inputs);
    void showSwitches(const ADIFindingsFilterInputs& inputs);
    template <typename Rule>
    void follow(Rule rule);

    ui::DataCombo* sscboSIRType_ = nullptr;
    ui::DataCombo* sscboZAVDocument_ = nullptr;
    std::array<QCheckBox*, 2> chkResolved_{};
    std::array<QCheckBox*, 2> chkResult_{};
};

}  // namespace zav
