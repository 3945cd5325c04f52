#pragma once

#include "surveillance/SurveillanceFilterDialog.h"

#include <array>

namespace zav {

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
    void store() override;
    void reset() override;

private:
    void load();
    // A click that leaves one box of a pair unticked ticks the other.
    void keepOneTicked(std::array<QCheckBox*, 2>& pair, int clicked);

    ui::DataCombo* sscboSIRType_ = nullptr;
    ui::DataCombo* sscboZAVDocument_ = nullptr;
    std::array<QCheckBox*, 2> chkResolved_{};
    std::array<QCheckBox*, 2> chkResult_{};
};

}  // namespace zav
