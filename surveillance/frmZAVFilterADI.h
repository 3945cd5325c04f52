#pragma once

#include "surveillance/SurveillanceFilterDialog.h"

namespace zav {

// Shows frmZAVFilterADI modally on gADIFilter; Run rewrites the record.
void ShowADIFilter(QWidget* parent = nullptr);

// "ZAV - Surveillance Activity Filter": which activities the plan grid
// shows.
class frmZAVFilterADI final : public SurveillanceFilterDialog
{
    Q_OBJECT

public:
    explicit frmZAVFilterADI(QWidget* parent = nullptr);

protected:
    void store() override;
    void reset() override;

private:
    void load();

    ui::DatePicker* dtpPlannedFrom_ = nullptr;
    ui::DatePicker* dtpPlannedTo_ = nullptr;
    QCheckBox* chkOverdue_ = nullptr;
    QCheckBox* chkCancelled_ = nullptr;
};

}  // namespace zav
