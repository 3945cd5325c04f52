#include "surveillance/frmZAVFilterADIFindings.h"

#include "core/Globals.h"
#include "documents/DocumentLists.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "surveillance/ADIFilters.h"
#include "vault/VaultDocumentLists.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace zav {

using ui::named;
using F = ADIFindingsFilter;

void ShowADIFindingsFilter(QWidget* parent)
{
    frmZAVFilterADIFindings dialog(parent);
    dialog.exec();
}

frmZAVFilterADIFindings::frmZAVFilterADIFindings(QWidget* parent)
    : SurveillanceFilterDialog(parent, "frmZAVFilterADIFindings", QStringLiteral("ZAV - Surveillance Findings Filter"),
                               F::kCriterionCount, 2130)
{
    makeCommonInputs("sscboType", {QStringLiteral("TypeID"), QStringLiteral("Type")});
    sscboSIRType_ = named<ui::DataCombo>("sscboSIRType", QStringLiteral("sscboSIRType"));
    sscboSIRType_->setColumns({ui::GridColumn{QStringLiteral("SIRTypeID"), QString(), 0, true},
                               ui::GridColumn{QStringLiteral("SIRType"), QStringLiteral("SIR Type"), 3000},
                               ui::GridColumn{QStringLiteral("Active"), QString(), 0, true}},
                              QStringLiteral("SIRType"));
    sscboZAVDocument_ = named<ui::DataCombo>("sscboZAVDocument", QStringLiteral("sscboZAVDocument"));
    sscboZAVDocument_->setColumns({ui::GridColumn{QStringLiteral("QADocID"), QString(), 0, true},
                                   ui::GridColumn{QStringLiteral("QADocNo"), QStringLiteral("Document Code"), 1500},
                                   ui::GridColumn{QStringLiteral("QADocTitle"), QStringLiteral("Document Title"), 3500},
                                   ui::GridColumn{QStringLiteral("QADocCertificate"), QString(), 0, true}},
                                  QStringLiteral("QADocCertificate"));
    const char* resolvedCaptions[] = {"Resolved", "Unresolved"};
    const char* resultCaptions[] = {"Passed", "Failed"};
    for (int i = 0; i < 2; ++i) {
        chkResolved_[size_t(i)] = named<QCheckBox>(QStringLiteral("chkResolved(%1)").arg(i).toLatin1().constData(),
                                                   QLatin1String(resolvedCaptions[i]));
        chkResult_[size_t(i)] = named<QCheckBox>(QStringLiteral("chkResult(%1)").arg(i).toLatin1().constData(),
                                                 QLatin1String(resultCaptions[i]));
        connect(chkResolved_[size_t(i)], &QCheckBox::clicked, this, [this, i] { keepOneTicked(chkResolved_, i); });
        connect(chkResult_[size_t(i)], &QCheckBox::clicked, this, [this, i] { keepOneTicked(chkResult_, i); });
    }

    const CommonBoxes boxes{F::kReference,  F::kType,      F::kSystem,      F::kCompany,    F::kLead,         F::kLocation,
                            F::kDepartment, F::kProjectNo, F::kProjectName, F::kClientName, F::kActualStart, false};
    QGridLayout* what = addPage(QStringLiteral("By What"), "FramePlus1");
    addRows(*what, {{F::kReference, "ADI Identifier:", txtReference_},
                    {F::kType, "Surveillance Type:", typeList_},
                    {F::kSystem, "ZAV System:", sscboSystem_},
                    {F::kSIRType, "SIR Type:", sscboSIRType_},
                    {F::kDocument, "ZAV Document:", sscboZAVDocument_},
                    {F::kCompany, "ADI Company:", txtADICo_},
                    {F::kLead, "Coordinator:", txtADILead_}});
    addRiskRow(*what);
    what->setRowStretch(what->rowCount(), 1);
    addWherePage(boxes);
    QGridLayout* status = addPage(QStringLiteral("By Status"), "FramePlus3");
    addDateRange(*status, F::kActualStart, QStringLiteral("Actual Start:"), dtpActualFrom_, dtpActualTo_);
    auto* include = new QWidget;
    auto* pairs = new QGridLayout(include);
    pairs->setContentsMargins(0, 0, 0, 0);
    pairs->addWidget(chkResolved_[0], 0, 0);
    pairs->addWidget(chkResolved_[1], 0, 1);
    pairs->addWidget(chkResult_[0], 1, 0);
    pairs->addWidget(chkResult_[1], 1, 1);
    pairs->setColumnStretch(2, 1);
    addRow(*status, -1, QStringLiteral("Include Findings:"), include);
    status->setRowStretch(status->rowCount(), 1);
    SSTab1_->setCurrentIndex(0);

    connectCommonTicks(boxes);
    tickOnChoice(sscboSIRType_, F::kSIRType, false);
    tickOnChoice(sscboZAVDocument_, F::kDocument, false);
    load();
}

void frmZAVFilterADIFindings::keepOneTicked(std::array<QCheckBox*, 2>& pair, int clicked)
{
    if (!pair[size_t(clicked)]->isChecked())
        pair[size_t(1 - clicked)]->setChecked(true);
}

void frmZAVFilterADIFindings::load()
{
    const ADIFindingsFilter& r = gADIFindingsFilter;
    loading_ = true;
    loadCommonFields(r);
    const int document = r.QADocID < 0 ? -r.QADocID : r.QADocID;
    if (gUseNRVDocInfo) {
        VaultDocumentListQuery query;
        query.visibilityKey = QStringLiteral("VISHOJ");
        query.workStatuses = QStringLiteral("46");
        query.createdFrom = QDate(1930, 1, 1);
        query.createdTo = sys::today();
        query.documentID = document;
        RetrieveVaultDocumentList(*sscboZAVDocument_, query);
    } else {
        GetLinkableDocumentsList(*sscboZAVDocument_, document, true, true);
    }
    GetSIRTypes(*sscboSIRType_, r.SIRType, true, true);
    dtpActualFrom_->setDate(r.ActualFrom.date());
    dtpActualTo_->setDate(r.ActualTo.date());
    chkResult_[0]->setChecked(r.ShowPassed);
    chkResult_[1]->setChecked(r.ShowFailed);
    chkResolved_[0]->setChecked(r.ShowResolved);
    chkResolved_[1]->setChecked(r.ShowUnresolved);
    applyFlags(r.CriterionOn.data(), F::kCriterionCount, F::kLocation, F::kProjectNo);
    loading_ = false;
}

void frmZAVFilterADIFindings::reset()
{
    // The activity's reference stays: the findings stay with it.
    txtReference_->setText(gADIFindingsFilter.Reference);
    resetCommonInputs();
    for (ui::DataCombo* l : {sscboSIRType_, sscboZAVDocument_})
        l->setCurrentRow(l->rowCount() > 0 ? 0 : -1);
    dtpActualFrom_->setDate(QDate(1930, 1, 1));
    dtpActualTo_->setDate(sys::today());
    for (QCheckBox* box : {chkResolved_[0], chkResolved_[1], chkResult_[0], chkResult_[1]})
        box->setChecked(true);
    for (int i = 0; i < F::kCriterionCount; ++i)
        criterionBox(i)->setChecked(false);
    criterionBox(F::kReference)->setChecked(!txtReference_->text().isEmpty());
}

void frmZAVFilterADIFindings::store()
{
    ADIFindingsFilter& r = gADIFindingsFilter;
    storeCommonFields(r);
    r.SIRType = rowText(sscboSIRType_, QStringLiteral("SIRType")).trimmed();
    const int document = rowId(sscboZAVDocument_);
    r.QADocID = gUseNRVDocInfo ? -document : document;
    r.ActualFrom = QDateTime(dtpActualFrom_->date(), QTime(0, 0));
    r.ActualTo = QDateTime(dtpActualTo_->date(), QTime(23, 59, 59));
    r.ShowPassed = chkResult_[0]->isChecked();
    r.ShowFailed = chkResult_[1]->isChecked();
    r.ShowResolved = chkResolved_[0]->isChecked();
    r.ShowUnresolved = chkResolved_[1]->isChecked();
}

}  // namespace zav
