/*
 * Lets the user edit the criteria held in gADIFindingsFilter. The constructor builds the inputs
 * and pages, connects them and ends with load, which fills the lists from the record and shows the
 * rest. From then on the widgets hold the state: inputs() reads them into one value, showInputs()
 * and showSwitches() write such a value back, and reset() shows fresh defaults without touching
 * the record. Only run() hands the record over for rewriting. loading_ is true while the code
 * itself changes the widgets, so that the rules answer only the user.
 */
#include "surveillance/frmZAVFilterADIFindings.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "lists/DocumentLists.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "surveillance/SurveillanceFilterInputs.h"
#include "vault/VaultDocumentLists.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace zav {

using ui::named;
using namespace filterinputs;
using Findings = ADIFindingsFilter;

// Blocks until the dialog closes. The result of exec is dropped, so a caller finds the outcome in
// the record alone.
void ShowADIFindingsFilter(QWidget* parent)
{
    frmZAVFilterADIFindings dialog(parent);
    dialog.exec();
}

// The order matters: the inputs exist before the pages that take them, the handlers are connected
// once every box exists, and load comes last because it fills and reads all of them.
frmZAVFilterADIFindings::frmZAVFilterADIFindings(QWidget* parent)
    : SurveillanceFilterForm(parent, "frmZAVFilterADIFindings", QStringLiteral("ZAV - Surveillance Findings Filter"),
                               Findings::kCriterionCount, 2130)
{
    makeCommonInputs("sscboType", {QStringLiteral("TypeID"), QStringLiteral("Type")});
    // load and inputs read the choice back by the column name SIRType, so the name here and in
    // those two calls must stay the same.
    sscboSIRType_ = combo("sscboSIRType", {hidden("SIRTypeID"), shown("SIRType", "SIR Type", 3000), hidden("Active")},
                          "SIRType");
    sscboZAVDocument_ = combo("sscboZAVDocument",
                              {hidden("QADocID"), shown("QADocNo", "Document Code", 1500),
                               shown("QADocTitle", "Document Title", 3500), hidden("QADocCertificate")},
                              "QADocCertificate");

    addPage(QStringLiteral("By What"), "FramePlus1",
            {FilterInput(Findings::kReference, QStringLiteral("ADI Identifier:"), txtReference_),
             FilterInput(Findings::kType, QStringLiteral("Surveillance Type:"), typeList_),
             FilterInput(Findings::kSystem, QStringLiteral("ZAV System:"), sscboSystem_),
             FilterInput(Findings::kSIRType, QStringLiteral("SIR Type:"), sscboSIRType_),
             FilterInput(Findings::kDocument, QStringLiteral("ZAV Document:"), sscboZAVDocument_),
             FilterInput(Findings::kCompany, QStringLiteral("ADI Company:"), txtADICo_),
             FilterInput(Findings::kLead, QStringLiteral("Coordinator:"), txtADILead_), riskRow()});
    // The same object goes to addWherePage and connectCommonInputs, so the layout and the handlers
    // agree on which criterion each box switches.
    const CommonBoxes boxes{Findings::kReference,  Findings::kType,      Findings::kSystem,      Findings::kCompany,    Findings::kLead,         Findings::kLocation,
                            Findings::kDepartment, Findings::kProjectNo, Findings::kProjectName, Findings::kClientName, Findings::kActualStart, false};
    addWherePage(boxes);
    // The two pairs, one above the other.
    const char* resolvedCaptions[] = {"Resolved", "Unresolved"};
    const char* resultCaptions[] = {"Passed", "Failed"};
    // Index 0 is Resolved or Passed, index 1 its opposite. inputs, showSwitches and the pair
    // handlers below rely on that order.
    for (int i = 0; i < 2; ++i) {
        // The temporary byte array behind constData lives until the end of the full statement,
        // which is long enough for the call.
        chkResolved_[size_t(i)] = named<QCheckBox>(QStringLiteral("chkResolved(%1)").arg(i).toLatin1().constData(),
                                                   QLatin1String(resolvedCaptions[i]));
        chkResult_[size_t(i)] = named<QCheckBox>(QStringLiteral("chkResult(%1)").arg(i).toLatin1().constData(),
                                                 QLatin1String(resultCaptions[i]));
    }
    addPage(QStringLiteral("By Status"), "FramePlus3",
            {FilterRange(Findings::kActualStart, QStringLiteral("Actual Start:"), dtpActualFrom_, dtpActualTo_),
             FilterChoices(QStringLiteral("Include Findings:"),
                           {chkResolved_[0], chkResolved_[1], chkResult_[0], chkResult_[1]}, 2)});
    finishFrame();

    connectCommonInputs(boxes);
    followChoiceOf(sscboSIRType_, Findings::kSIRType, false);
    followChoiceOf(sscboZAVDocument_, Findings::kDocument, false);
    // A click that leaves one box of a pair unticked ticks the other.
    const auto pair = [this](std::array<QCheckBox*, 2>& boxes, int i, bool ADIFindingsFilterInputs::*first,
                             bool ADIFindingsFilterInputs::*second) {
        // clicked is emitted for the user's clicks and not for setChecked, so showSwitches can't
        // set this handler off again. The inner lambda captures no reference to boxes, which is a
        // parameter and gone by the time of a click.
        connect(boxes[size_t(i)], &QCheckBox::clicked, this, [this, i, first, second] {
            follow([i, first, second](ADIFindingsFilterInputs& in) {
                // The clicked box goes first: a click on Unresolved (i = 1) passes ShowUnresolved,
                // then ShowResolved.
                if (i == 0)
                    FollowADIFindingsPair(in.*first, in.*second);
                else
                    FollowADIFindingsPair(in.*second, in.*first);
            });
        });
    };
    for (int i = 0; i < 2; ++i) {
        pair(chkResolved_, i, &ADIFindingsFilterInputs::ShowResolved, &ADIFindingsFilterInputs::ShowUnresolved);
        pair(chkResult_, i, &ADIFindingsFilterInputs::ShowPassed, &ADIFindingsFilterInputs::ShowFailed);
    }
    load();
}

void frmZAVFilterADIFindings::load()
{
    const ADIFindingsFilter& r = gADIFindingsFilter;
    ADIFindingsFilterInputs in = ADIFindingsFilterInputsFrom(r);
    // Filling a list changes its selection, which must not count as a choice of the user.
    loading_ = true;
    loadCommonLists(r.TypeID, r.SystemName, r.LocationID, r.DepartmentID);
    if (gUseNRVDocInfo) {
        VaultDocumentListQuery query;
        query.visibilityKey = QStringLiteral("VISHOJ");
        query.workStatuses = QStringLiteral("46");
        query.createdFrom = QDate(1930, 1, 1);
        query.createdTo = sys::today();
        query.documentID = in.DocumentID;
        RetrieveVaultDocumentList(*sscboZAVDocument_, query);
    } else {
        GetLinkableDocumentsList(*sscboZAVDocument_, in.DocumentID, true, true);
    }
    GetSIRTypes(*sscboSIRType_, r.SIRType, true, true);
    loading_ = false;
    // What the lists could select is what the dialog shows and Run stores.
    readCommonLists(in);
    in.SIRType = rowText(sscboSIRType_, "SIRType");
    in.DocumentID = rowId(sscboZAVDocument_);
    // The rules run after the lists are read back, so they work on values the dialog can show.
    ApplyADIOpeningRules(in);
    showInputs(in);
}

// Reads the widgets only, never the record, so it also gives edits that have not been run yet.
ADIFindingsFilterInputs frmZAVFilterADIFindings::inputs() const
{
    ADIFindingsFilterInputs in;
    readCommonInputs(in);
    in.SIRType = rowText(sscboSIRType_, "SIRType");
    in.DocumentID = rowId(sscboZAVDocument_);
    in.ShowPassed = chkResult_[0]->isChecked();
    in.ShowFailed = chkResult_[1]->isChecked();
    in.ShowResolved = chkResolved_[0]->isChecked();
    in.ShowUnresolved = chkResolved_[1]->isChecked();
    readBoxes(in.Boxes);
    return in;
}

// Sets every input but the lists, without the rules answering.
void frmZAVFilterADIFindings::showInputs(const ADIFindingsFilterInputs& in)
{
    // The old value is put back rather than false, so a caller that is itself loading stays
    // guarded.
    const bool wasLoading = loading_;
    loading_ = true;
    showCommonInputs(in);
    showSwitches(in);
    loading_ = wasLoading;
}

void frmZAVFilterADIFindings::showSwitches(const ADIFindingsFilterInputs& in)
{
    // showInputs gets here with loading_ already true; clearing it outright would end that
    // caller's guard early.
    const bool wasLoading = loading_;
    loading_ = true;
    chkResult_[0]->setChecked(in.ShowPassed);
    chkResult_[1]->setChecked(in.ShowFailed);
    chkResolved_[0]->setChecked(in.ShowResolved);
    chkResolved_[1]->setChecked(in.ShowUnresolved);
    showBoxes(in.Boxes);
    loading_ = wasLoading;
}

// Location and project number come from the saved settings. The record keeps its old criteria
// until Run.
void frmZAVFilterADIFindings::reset()
{
    const ADIFindingsFilterInputs in =
        ResetADIFindingsFilterInputs(gADIFindingsFilter.Reference, GetRegSetting(QStringLiteral("Location")),
                                     GetRegSetting(QStringLiteral("ProjectNo")), sys::today());
    resetCommonLists(in.Location);
    // Goes to the first row, or to no row (-1) when the list is empty.
    for (ui::DataCombo* l : {sscboSIRType_, sscboZAVDocument_})
        l->setCurrentRow(l->rowCount() > 0 ? 0 : -1);
    showInputs(in);
}

// DocumentID comes from the list that load chose by this same flag, so the flag has to go along
// with it.
void frmZAVFilterADIFindings::run()
{
    RunADIFindingsFilter(inputs(), gUseNRVDocInfo, gADIFindingsFilter);
}

}  // namespace zav
