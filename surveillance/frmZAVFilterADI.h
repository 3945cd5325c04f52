#pragma once

#include "surveillance/SurveillanceFilterForm.h"

namespace zav {

// Shows frmZAVFilterADI modally on gADIFilter; Run rewrites the record.
void ShowADIFilter(QWidget* parent = nullptr);

// "ZAV - Surveillance Activity Filter": which activities the plan grid
// shows.
class frmZAVFilterADI final : public SurveillanceFilterForm<ADIFilterInputs>
{
    Q_OBJECT

public:
    explicit frmZAVFilterADI(QWidget* parent = nullptr);

protected:
    void reset() override;
    void run() override;

private:
    void load();
    ADIFilterInputs inputs() const override;
    void showInputs(const ADIFilterInputs& inputs);
    void showSwitches(const ADIFilterInputs& inputs) override;

    ui::DatePicker* dtpPlannedFrom_ = nullptr;
    ui::DatePicker* dtpPlannedTo_ = nullptr;
    QCheckBox* chkOverdue_ = nullptr;
    QCheckBox* chkCancelled_ = nullptr;
};

}  // namespace zav
