#pragma once

#include "core/FilterDialog.h"
#include "equipment/IMTEFilter.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace zav {

namespace ui {
class DataCombo;
class DatePicker;
}  // namespace ui

// Shows frmZAVFilterIMTE modally on gIMTEFilter; the caller reloads the grid
// afterwards, however the dialog was closed.
void ShowIMTEFilter(QWidget* parent = nullptr);

// The equipment filter dialog, "ZAV - IMTE Filter". Run stores its inputs
// into gIMTEFilter and the preferences IMTELocation and IMTEProject and
// closes; the close box stores nothing. The show options, the two date
// criteria and hand-set statuses exclude one another as the user sets them.
class frmZAVFilterIMTE : public FilterDialog
{
    Q_OBJECT

public:
    explicit frmZAVFilterIMTE(QWidget* parent = nullptr);
    ~frmZAVFilterIMTE() override;

    // What Run would store.
    IMTEFilter inputs() const;

    void cmdIMTEReset_Click();
    void cmdIMTERun_Click();
    void cmdHelp_Click();

private:
    void build();
    void load(const IMTEFilter& f);
    void connectRules();
    void setStatuses(const QString& ticked);
    void overdueChanged(bool ticked);
    void expiredChanged(bool ticked);

    bool presetting_ = false;
    FilterBoxRow* statusRow_ = nullptr;
    std::array<QCheckBox*, 8> chkIMTEStatus_{};
    QCheckBox* chkIMTEOverdue_ = nullptr;
    QCheckBox* chkIMTEExpired_ = nullptr;
    ui::DataCombo* sscboIMTETypes_ = nullptr;
    ui::DataCombo* sscboIMTECategory_ = nullptr;
    ui::DataCombo* sscboServiceTypes_ = nullptr;
    QLineEdit* txtIMTEIdentifier_ = nullptr;
    QLineEdit* txtIMTESerialNo_ = nullptr;
    QLineEdit* txtIMTEDescription_ = nullptr;
    QLineEdit* txtIMTEModel_ = nullptr;
    QLineEdit* txtIMTEManufacturer_ = nullptr;
    QLineEdit* txtIMTEOwner_ = nullptr;
    QLineEdit* txtIMTEHolder_ = nullptr;
    QLineEdit* txtIMTELocation_ = nullptr;
    QLineEdit* txtIMTEProject_ = nullptr;
    QLineEdit* txtIMTESupplier_ = nullptr;
    ui::DatePicker* dtpIMTEServicedFrom_ = nullptr;
    ui::DatePicker* dtpIMTEServicedTo_ = nullptr;
    ui::DatePicker* dtpIMTENextDueFrom_ = nullptr;
    ui::DatePicker* dtpIMTENextDueTo_ = nullptr;
};

}  // namespace zav
