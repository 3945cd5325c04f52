/*
 * Lets the user edit the surveillance activity filter held in gADIFilter. Opening copies the
 * filter into an ADIFilterInputs value, applies the opening rules and shows the result; running
 * reads the controls back into such a value and turns it into the filter. Resetting only shows
 * default inputs, so gADIFilter changes when the filter is run. The loading_ flag is raised while
 * code sets the controls, to keep the follow-up rules from answering.
 */
#include "surveillance/frmZAVFilterADI.h"

#include "core/ConfigStores.h"
#include "lists/FilterDialogParts.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "surveillance/SurveillanceFilterInputs.h"

#include <QCheckBox>
#include <QLineEdit>

namespace zav {

using ui::named;
using F = ADIFilter;

void ShowADIFilter(QWidget* parent)
{
    // The result of exec is not used; a caller learns of a new filter only through gADIFilter.
    frmZAVFilterADI dialog(parent);
    dialog.exec();
}

frmZAVFilterADI::frmZAVFilterADI(QWidget* parent)
    : SurveillanceFilterForm(parent, "frmZAVFilterADI", QStringLiteral("ZAV - Surveillance Activity Filter"),
                               F::kCriterionCount, 2120)
{
    // The inputs come before the pages, because addPage is given their pointers as they are at
    // that moment.
    makeCommonInputs("sscboADITypes", {QStringLiteral("TypeID"), QStringLiteral("ADIType"), QStringLiteral("Frequency"),
                                       QStringLiteral("Period"), QStringLiteral("RiskLevel"),
                                       QStringLiteral("StandardScope"), QStringLiteral("Active")});
    dtpPlannedFrom_ = filterinputs::picker("dtpPlannedFrom");
    dtpPlannedTo_ = filterinputs::picker("dtpPlannedTo");
    chkOverdue_ = named<QCheckBox>("chkOverdue", QStringLiteral("Show Overdue Activities"));
    chkCancelled_ = named<QCheckBox>("chkCancelled", QStringLiteral("Show Cancelled Activities"));

    addPage(QStringLiteral("By What"), "FramePlus1",
            {FilterInput(F::kReference, QStringLiteral("ADI Reference:"), txtReference_),
             FilterInput(F::kType, QStringLiteral("Surveillance Type:"), typeList_),
             FilterInput(F::kSystem, QStringLiteral("ZAV System:"), sscboSystem_),
             FilterInput(F::kCompany, QStringLiteral("ADI Provider:"), txtADICo_),
             FilterInput(F::kLead, QStringLiteral("Coordinator:"), txtADILead_), riskRow()});
    // One table of criteria serves both the page layout and the connections below, so the two
    // cannot disagree.
    const CommonBoxes boxes{F::kReference, F::kType,     F::kSystem,      F::kCompany, F::kLead,   F::kLocation,
                            F::kDepartment, F::kProjectNo, F::kProjectName, F::kClient,  F::kActual, true};
    addWherePage(boxes);
    addPage(QStringLiteral("By Status"), "FramePlus3",
            {FilterRange(F::kPlanned, QStringLiteral("Planned Start:"), dtpPlannedFrom_, dtpPlannedTo_),
             FilterRange(F::kActual, QStringLiteral("Actual Start:"), dtpActualFrom_, dtpActualTo_),
             FilterLine({chkOverdue_}), FilterLine({chkCancelled_})});
    finishFrame();

    connectCommonInputs(boxes);
    // Both ends of the range belong to the one kPlanned criterion.
    followDateOf(dtpPlannedFrom_, F::kPlanned);
    followDateOf(dtpPlannedTo_, F::kPlanned);
    // Overdue and cancelled exclude each other and the date ranges.
    connect(chkOverdue_, &QCheckBox::toggled, this, [this] { follow(FollowADIOverdue); });
    // toggled also fires on setChecked, not just on a user's click, so code that sets these boxes
    // has to raise loading_ first.
    connect(chkCancelled_, &QCheckBox::toggled, this, [this] { follow(FollowADICancelled); });
    load();
}

void frmZAVFilterADI::load()
{
    const ADIFilter& r = gADIFilter;
    ADIFilterInputs in = ADIFilterInputsFrom(r);
    loading_ = true;
    loadCommonLists(r.TypeID, r.SystemName, r.LocationID, r.DepartmentID);
    loading_ = false;
    // What the lists could select is what the dialog shows and Run stores.
    readCommonLists(in);
    // Runs on the values read back from the lists, so the rules see a stored choice only if its
    // list could select it.
    ApplyADIOpeningRules(in);
    showInputs(in);
}

ADIFilterInputs frmZAVFilterADI::inputs() const
{
    ADIFilterInputs in;
    readCommonInputs(in);
    in.PlannedFrom = dtpPlannedFrom_->date();
    in.PlannedTo = dtpPlannedTo_->date();
    in.Overdue = chkOverdue_->isChecked();
    in.Cancelled = chkCancelled_->isChecked();
    readBoxes(in.Boxes);
    return in;
}

// Sets every input but the lists, without the rules answering.
void frmZAVFilterADI::showInputs(const ADIFilterInputs& in)
{
    // The former value is put back instead of false, because these methods nest: showSwitches,
    // called from showInputs, must leave the flag raised for its caller.
    const bool wasLoading = loading_;
    loading_ = true;
    showCommonInputs(in);
    dtpPlannedFrom_->setDate(in.PlannedFrom);
    dtpPlannedTo_->setDate(in.PlannedTo);
    showSwitches(in);
    loading_ = wasLoading;
}

// Sets only the two switches and the criterion boxes, leaving dates and texts as they are.
void frmZAVFilterADI::showSwitches(const ADIFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    chkOverdue_->setChecked(in.Overdue);
    chkCancelled_->setChecked(in.Cancelled);
    showBoxes(in.Boxes);
    loading_ = wasLoading;
}

void frmZAVFilterADI::reset()
{
    const ADIFilterInputs in = ResetADIFilterInputs(GetRegSetting(QStringLiteral("Location")),
                                                    GetRegSetting(QStringLiteral("ProjectNo")), sys::today());
    // The lists need their own reset, since showInputs leaves them out.
    resetCommonLists(in.Location);
    showInputs(in);
}

void frmZAVFilterADI::run()
{
    RunADIFilter(inputs(), gADIFilter);
}

}  // namespace zav
