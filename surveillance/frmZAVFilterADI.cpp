#include "surveillance/frmZAVFilterADI.h"

#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "surveillance/ADIFilters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace zav {

using ui::named;
using F = ADIFilter;

void ShowADIFilter(QWidget* parent)
{
    frmZAVFilterADI dialog(parent);
    dialog.exec();
}

frmZAVFilterADI::frmZAVFilterADI(QWidget* parent)
    : SurveillanceFilterDialog(parent, "frmZAVFilterADI", QStringLiteral("ZAV - Surveillance Activity Filter"),
                               F::kCriterionCount, 2120)
{
    makeCommonInputs("sscboADITypes", {QStringLiteral("TypeID"), QStringLiteral("ADIType"), QStringLiteral("Frequency"),
                                       QStringLiteral("Period"), QStringLiteral("RiskLevel"),
                                       QStringLiteral("StandardScope"), QStringLiteral("Active")});
    dtpPlannedFrom_ = named<ui::DatePicker>("dtpPlannedFrom", QStringLiteral("dtpPlannedFrom"));
    dtpPlannedTo_ = named<ui::DatePicker>("dtpPlannedTo", QStringLiteral("dtpPlannedTo"));
    chkOverdue_ = named<QCheckBox>("chkOverdue", QStringLiteral("Show Overdue Activities"));
    chkCancelled_ = named<QCheckBox>("chkCancelled", QStringLiteral("Show Cancelled Activities"));

    const CommonBoxes boxes{F::kReference, F::kType,     F::kSystem,      F::kCompany, F::kLead,   F::kLocation,
                            F::kDepartment, F::kProjectNo, F::kProjectName, F::kClient,  F::kActual, true};
    QGridLayout* what = addPage(QStringLiteral("By What"), "FramePlus1");
    addRows(*what, {{F::kReference, "ADI Reference:", txtReference_},
                    {F::kType, "Surveillance Type:", typeList_},
                    {F::kSystem, "ZAV System:", sscboSystem_},
                    {F::kCompany, "ADI Provider:", txtADICo_},
                    {F::kLead, "Coordinator:", txtADILead_}});
    addRiskRow(*what);
    what->setRowStretch(what->rowCount(), 1);
    addWherePage(boxes);
    QGridLayout* status = addPage(QStringLiteral("By Status"), "FramePlus3");
    addDateRange(*status, F::kPlanned, QStringLiteral("Planned Start:"), dtpPlannedFrom_, dtpPlannedTo_);
    addDateRange(*status, F::kActual, QStringLiteral("Actual Start:"), dtpActualFrom_, dtpActualTo_);
    status->addWidget(chkOverdue_, status->rowCount(), 1, 1, 2);
    status->addWidget(chkCancelled_, status->rowCount(), 1, 1, 2);
    status->setRowStretch(status->rowCount(), 1);
    SSTab1_->setCurrentIndex(0);

    connectCommonTicks(boxes);
    tickOnDate(dtpPlannedFrom_, F::kPlanned);
    tickOnDate(dtpPlannedTo_, F::kPlanned);
    // Overdue and cancelled exclude each other and the date ranges.
    connect(chkOverdue_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_ || !on)
            return;
        criterionBox(F::kPlanned)->setChecked(false);
        criterionBox(F::kActual)->setChecked(false);
        chkCancelled_->setChecked(false);
    });
    connect(chkCancelled_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_ || !on)
            return;
        criterionBox(F::kPlanned)->setChecked(false);
        criterionBox(F::kActual)->setChecked(false);
        chkOverdue_->setChecked(false);
    });
    load();
}

void frmZAVFilterADI::load()
{
    const ADIFilter& r = gADIFilter;
    loading_ = true;
    loadCommonFields(r);
    dtpPlannedFrom_->setDate(r.PlannedFrom.date());
    dtpPlannedTo_->setDate(r.PlannedTo.date());
    dtpActualFrom_->setDate(r.ActualFrom.date());
    dtpActualTo_->setDate(r.ActualTo.date());
    chkOverdue_->setChecked(r.Overdue);
    chkCancelled_->setChecked(r.Cancelled);
    applyFlags(r.CriterionOn.data(), F::kCriterionCount, F::kLocation, F::kProjectNo);
    loading_ = false;
}

void frmZAVFilterADI::reset()
{
    txtReference_->clear();
    resetCommonInputs();
    const QDate today = sys::today();
    dtpPlannedFrom_->setDate(today.addDays(-182));
    dtpPlannedTo_->setDate(today.addDays(365));
    dtpActualFrom_->setDate(QDate(1930, 1, 1));
    dtpActualTo_->setDate(today);
    chkOverdue_->setChecked(false);
    chkCancelled_->setChecked(false);
    for (int i = 0; i < F::kCriterionCount; ++i)
        criterionBox(i)->setChecked(i == F::kPlanned);
}

void frmZAVFilterADI::store()
{
    ADIFilter& r = gADIFilter;
    storeCommonFields(r);
    // The pickers give dates; the record keeps the time of day the reset
    // gave it, so that an unchanged range stays the same.
    const auto withTime = [](const QDate& date, const QDateTime& before) {
        return QDateTime(date, before.isValid() ? before.time() : QTime(0, 0));
    };
    r.PlannedFrom = withTime(dtpPlannedFrom_->date(), r.PlannedFrom);
    r.PlannedTo = withTime(dtpPlannedTo_->date(), r.PlannedTo);
    r.ActualFrom = withTime(dtpActualFrom_->date(), r.ActualFrom);
    r.ActualTo = withTime(dtpActualTo_->date(), r.ActualTo);
    r.Overdue = chkOverdue_->isChecked();
    r.Cancelled = chkCancelled_->isChecked();
}

}  // namespace zav
