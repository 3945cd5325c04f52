#pragma once

#include "surveillance/SurveillanceFilterDialog.h"

namespace zav {

struct ADIFilterInputs;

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
    void followText(int box, const QString& text) override;
    void followDate(int box) override;
    void reset() override;
    void run() override;

private:
    void load();
    ADIFilterInputs inputs() const;
    void showInputs(const ADIFilterInputs& inputs);
    void showSwitches(const ADIFilterInputs& inputs);
    template <typename Rule>
    void follow(Rule rule);

    ui::DatePicker* dtpPlannedFrom_ = nullptr;
    ui::DatePicker* dtpPlannedTo_ = nullptr;
    QCheckBox* chkOverdue_ = nullptr;
    QCheckBox* chkCancelled_ = nullptr;
};

}  // namespace zav
