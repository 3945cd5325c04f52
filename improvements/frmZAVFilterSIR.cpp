#include "improvements/frmZAVFilterSIR.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "lists/ConfigState.h"
#include "lists/DocumentLists.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "vault/VaultDocumentLists.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace zav {

using ui::named;

namespace {

constexpr int kHelpContext = 910;

const QString kLikeThisText = QStringLiteral("Like this text ");

QString boxName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

using namespace filterinputs;

}  // namespace

void ShowSIRFilter(QWidget* parent)
{
    frmZAVFilterSIR dialog(parent);
    dialog.exec();
}

frmZAVFilterSIR::frmZAVFilterSIR(QWidget* parent) : QDialog(parent)
{
    SetUpFilterDialog(this, "frmZAVFilterSIR", QStringLiteral("ZAV - Improvements Filter"));
    build();
    load();
}

frmZAVFilterSIR::~frmZAVFilterSIR() = default;

// --- building ---

void frmZAVFilterSIR::build()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    setFixedSize(tw(7110), tw(5520 + 240));  // the level boxes take two lines

    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        chkFilter_[size_t(i)] = named<QCheckBox>(boxName("chkFilter", i).toLatin1().constData());

    const FilterDialogFrame frame =
        MakeFilterDialogFrame(this, 6870, 4680 + 240, "cmdReset", "cmdRun",
                              {[this] { cmdHelp_Click(); }, [this] { cmdReset_Click(); }, [this] { cmdRun_Click(); }});
    SSTab1_ = frame.tabs;
    cmdHelp_ = frame.help;
    cmdReset_ = frame.reset;
    cmdRun_ = frame.run;
    SSTab1_->addTab(buildWhatPage(), QStringLiteral("By What"));
    SSTab1_->addTab(buildWherePage(), QStringLiteral("By Where"));
    SSTab1_->addTab(buildStatusPage(), QStringLiteral("By Status"));
    SSTab1_->setCurrentIndex(0);
    // Kept for its click; the window's close box stands in for it.
    cmdClose_ = named<QPushButton>("cmdClose", QStringLiteral("&Close"), this);
    cmdClose_->setAutoDefault(false);
    cmdClose_->hide();
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connectInputs();
}

QWidget* frmZAVFilterSIR::buildWhatPage()
{
    auto* page = named<QGroupBox>("FramePlus1");
    FilterRowPlacer rows{page, [this](int i) { return chkFilter_[size_t(i)]; }, [this](int v) { return ui::twips(this, v); }};
    txtReference_ = named<QLineEdit>("txtReference");
    txtRaisedBy_ = named<QLineEdit>("txtRaisedBy");
    txtADIReference_ = named<QLineEdit>("txtADIReference");
    sscboScope_ = combo("sscboScope", {hidden("ScopeID"), shown("ScopeName", "Scope", 4000), hidden("Active")},
                        "ScopeName");
    sscboSystem_ = combo("sscboSystem",
                         {hidden("SystemID"), shown("SystemNumber", "Code", 900), shown("SystemName", "System", 3000)},
                         "SystemName");
    sscboType_ = combo("sscboType", {hidden("SIRTypeID"), shown("SIRType", "Type", 4000), hidden("Active")},
                       "SIRType");
    sscboClassification_ = combo("sscboClassification",
                                 {hidden("ClassificationID"), shown("Classification", "Classification", 4000),
                                  hidden("SIRType"), hidden("Active")},
                                 "Classification");
    sscboQADocument_ = combo("sscboQADocument",
                             {hidden("QADocID"), shown("QADocNo", "Document Code", 1500),
                              shown("QADocTitle", "Document Title", 3500), hidden("QADocCertificate")},
                             "QADocCertificate");
    rows.add(SIRFilter::kReference, QStringLiteral("Identifier:"), txtReference_, 2500);
    rows.add(SIRFilter::kRaisedBy, QStringLiteral("Raised By:"), txtRaisedBy_, 3500);
    rows.add(SIRFilter::kADIReference, QStringLiteral("ADI Reference:"), txtADIReference_, 2500);
    rows.add(SIRFilter::kScope, QStringLiteral("Scope:"), sscboScope_, 3500);
    rows.add(SIRFilter::kSystem, QStringLiteral("ZAV System:"), sscboSystem_, 3500);
    rows.add(SIRFilter::kType, QStringLiteral("Type:"), sscboType_, 3500);
    rows.add(SIRFilter::kClassification, QStringLiteral("Classification:"), sscboClassification_, 3500);
    rows.add(SIRFilter::kDocument, QStringLiteral("ZAV Document:"), sscboQADocument_, 4500);
    lblRiskLevel_ = MakeHoverLabel("lblRiskLevel", page, ui::twips(this, 1500), ui::twips(this, 255));
    const QList<QCheckBox*> levels =
        rows.addNamedBoxRow(QStringLiteral("Risk Level:"), "chkRisk", 0, kSIRLevelBoxes, 2, lblRiskLevel_, this);
    std::copy(levels.begin(), levels.end(), chkRisk_.begin());
    QStringList names;
    for (int i = 0; i < kSIRLevelBoxes; ++i)
        names << SIRLevelBoxName(i);
    NameBoxRow(levels, names, ui::twips(this, 6550), ui::twips(this, FilterRowPlacer::kNamedLineStep));
    hovered(chkRisk_[kSIRLevelBoxes - 1]);
    for (QLineEdit* edit : {txtRaisedBy_, txtADIReference_})
        edit->setToolTip(kLikeThisText);
    return page;
}

QWidget* frmZAVFilterSIR::buildWherePage()
{
    auto* page = named<QGroupBox>("FramePlus2");
    FilterRowPlacer rows{page, [this](int i) { return chkFilter_[size_t(i)]; }, [this](int v) { return ui::twips(this, v); }};
    const WhereInputs where = rows.addWhereRows(
        {SIRFilter::kLocation, SIRFilter::kDepartment, SIRFilter::kProjectNo, SIRFilter::kProjectName, SIRFilter::kClient});
    sscboLocation_ = where.location;
    sscboDepartment_ = where.department;
    txtProjectNo_ = where.projectNo;
    txtProjectName_ = where.projectName;
    txtClientName_ = where.clientName;
    return page;
}

QWidget* frmZAVFilterSIR::buildStatusPage()
{
    auto* page = named<QGroupBox>("FramePlus3");
    FilterRowPlacer rows{page, [this](int i) { return chkFilter_[size_t(i)]; }, [this](int v) { return ui::twips(this, v); }};
    txtIssuedTo_ = named<QLineEdit>("txtIssuedTo");
    txtIssuedCompany_ = named<QLineEdit>("txtIssuedCompany");
    dtpRaisedFrom_ = named<ui::DatePicker>("dtpRaisedFrom", QStringLiteral("dtpRaisedFrom"));
    dtpRaisedTo_ = named<ui::DatePicker>("dtpRaisedTo", QStringLiteral("dtpRaisedTo"));
    dtpIssuedFrom_ = named<ui::DatePicker>("dtpIssuedFrom", QStringLiteral("dtpIssuedFrom"));
    dtpIssuedTo_ = named<ui::DatePicker>("dtpIssuedTo", QStringLiteral("dtpIssuedTo"));
    dtpRespondFrom_ = named<ui::DatePicker>("dtpRespondFrom", QStringLiteral("dtpRespondFrom"));
    dtpRespondTo_ = named<ui::DatePicker>("dtpRespondTo", QStringLiteral("dtpRespondTo"));
    rows.add(SIRFilter::kIssuedTo, QStringLiteral("Issued To:"), txtIssuedTo_, 3500);
    rows.add(SIRFilter::kIssuedCompany, QStringLiteral("Company:"), txtIssuedCompany_, 3500);
    rows.addRange(SIRFilter::kRaisedOn, QStringLiteral("Raised On:"), dtpRaisedFrom_, dtpRaisedTo_);
    rows.addRange(SIRFilter::kIssuedOn, QStringLiteral("Issued On:"), dtpIssuedFrom_, dtpIssuedTo_);
    rows.addRange(SIRFilter::kRespondBy, QStringLiteral("Respond By:"), dtpRespondFrom_, dtpRespondTo_);
    chkOverdue_ = named<QCheckBox>("chkOverdue", QStringLiteral("Show Overdue Improvement Requests"), page);
    chkOverdue_->setGeometry(ui::twips(this, 240), ui::twips(this, rows.y),
                             ui::twips(this, 4500), ui::twips(this, 285));
    rows.y += FilterRowPlacer::kRowStep;
    lblStatus_ = MakeHoverLabel("lblStatus", page, ui::twips(this, 1500), ui::twips(this, 255));
    const QList<QCheckBox*> statuses =
        rows.addBoxRow(QStringLiteral("Current Status:"), "chkStatus", 0, kSIRStatusBoxes, lblStatus_, this);
    std::copy(statuses.begin(), statuses.end(), chkStatus_.begin());
    hovered(chkStatus_[0]);
    for (QLineEdit* edit : {txtIssuedTo_, txtIssuedCompany_})
        edit->setToolTip(kLikeThisText);
    return page;
}

void frmZAVFilterSIR::connectInputs()
{
    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        connect(chkFilter_[size_t(i)], &QCheckBox::toggled, this,
                [this, i] { follow([i](SIRFilterInputs& in) { FollowSIRCriterionBox(in, i); }); });
    connect(chkOverdue_, &QCheckBox::toggled, this, [this] { follow(FollowSIROverdue); });
    for (QCheckBox* status : chkStatus_)
        connect(status, &QCheckBox::toggled, this, [this] { follow(FollowSIRStatus); });

    const std::pair<QLineEdit*, int> texts[] = {
        {txtReference_, SIRFilter::kReference},     {txtRaisedBy_, SIRFilter::kRaisedBy},
        {txtADIReference_, SIRFilter::kADIReference}, {txtProjectNo_, SIRFilter::kProjectNo},
        {txtProjectName_, SIRFilter::kProjectName}, {txtClientName_, SIRFilter::kClient},
        {txtIssuedTo_, SIRFilter::kIssuedTo},       {txtIssuedCompany_, SIRFilter::kIssuedCompany}};
    for (const auto& [edit, box] : texts)
        connect(edit, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            follow([box, &text](SIRFilterInputs& in) { FollowSIRText(in, box, text); });
        });

    const std::pair<ui::DataCombo*, int> lists[] = {
        {sscboScope_, SIRFilter::kScope},        {sscboType_, SIRFilter::kType},
        {sscboLocation_, SIRFilter::kLocation},  {sscboQADocument_, SIRFilter::kDocument},
        {sscboSystem_, SIRFilter::kSystem},      {sscboDepartment_, SIRFilter::kDepartment}};
    for (const auto& [list, box] : lists)
        connect(list, &QComboBox::activated, this, [this, list, box] {
            const QString text = list->text();
            follow([box, &text](SIRFilterInputs& in) { FollowSIRText(in, box, text); });
        });
    // A type narrows the classifications to its own and the common ones.
    connect(sscboType_, &QComboBox::activated, this, [this] { fillClassifications(QString()); });
    connect(sscboClassification_, &QComboBox::activated, this, [this] { follow(FollowSIRClassification); });

    const std::pair<ui::DatePicker*, int> dates[] = {
        {dtpRaisedFrom_, SIRFilter::kRaisedOn},   {dtpRaisedTo_, SIRFilter::kRaisedOn},
        {dtpIssuedFrom_, SIRFilter::kIssuedOn},   {dtpIssuedTo_, SIRFilter::kIssuedOn},
        {dtpRespondFrom_, SIRFilter::kRespondBy}, {dtpRespondTo_, SIRFilter::kRespondBy}};
    for (const auto& [picker, box] : dates)
        connect(picker, &ui::DatePicker::dateChanged, this,
                [this, box] { follow([box](SIRFilterInputs& in) { FollowSIRDate(in, box); }); });
}

// --- the inputs ---

void frmZAVFilterSIR::fillClassifications(const QString& selectName)
{
    const bool wasLoading = loading_;
    loading_ = true;
    bool numeric = false;
    const int typeID = sscboType_->currentRow() < 0
                           ? 0
                           : sscboType_->cellText(sscboType_->currentRow(), QStringLiteral("SIRTypeID")).toInt(&numeric);
    GetSIRClassifications(*sscboClassification_, numeric ? typeID : 0, selectName, true, true, false);
    loading_ = wasLoading;
}

void frmZAVFilterSIR::load()
{
    const SIRFilter& r = gSIRFilter;
    SIRFilterInputs in = SIRFilterInputsFrom(r);
    loading_ = true;
    GetCertifiedSystems(*sscboSystem_, 0, r.SystemName, true, true, false, false, false);
    GetLocations(*sscboLocation_, r.LocationID, QString(), true, true, false);
    GetDepartments(*sscboDepartment_, r.DepartmentID, QString(), true, true);
    if (!gUseNRVDocInfo) {
        GetReferencedDocumentsList(*sscboQADocument_, ModuleNo(ZavModule::NonConformanceAndImprovement), r.QADocID,
                                   true);
    } else {
        VaultDocumentListQuery query;
        query.visibilityKey = QStringLiteral("VISHOJ");
        query.workStatuses = QStringLiteral("46");
        query.createdFrom = QDate(1930, 1, 1);
        query.createdTo = sys::today();
        query.documentID = in.DocumentID;
        RetrieveVaultDocumentList(*sscboQADocument_, query);
    }
    GetSIRScopes(*sscboScope_, r.ScopeName, true, true);
    GetSIRTypes(*sscboType_, r.SIRTypeName, true, true);
    fillClassifications(GetSIRClassification(r.ClassificationID));
    loading_ = false;

    // What the lists could select is what the dialog shows and Run stores.
    const SIRFilterInputs listed = inputs();
    in.Scope = listed.Scope;
    in.Type = listed.Type;
    in.SystemID = listed.SystemID;
    in.SystemName = listed.SystemName;
    in.ClassificationID = listed.ClassificationID;
    in.DocumentID = listed.DocumentID;
    in.Location = listed.Location;
    in.LocationID = listed.LocationID;
    in.DepartmentID = listed.DepartmentID;
    ApplySIROpeningRules(in);
    showInputs(in);
}

SIRFilterInputs frmZAVFilterSIR::inputs() const
{
    SIRFilterInputs in;
    in.Reference = txtReference_->text();
    in.RaisedBy = txtRaisedBy_->text();
    in.ADIReference = txtADIReference_->text();
    in.Scope = sscboScope_->text();
    in.Type = sscboType_->text();
    const int system = sscboSystem_->currentRow();
    in.SystemID = rowId(sscboSystem_);
    in.SystemName = system < 0 ? QString() : sscboSystem_->cellText(system, QStringLiteral("SystemName"));
    in.ClassificationID = rowId(sscboClassification_);
    in.DocumentID = rowId(sscboQADocument_);
    in.Location = sscboLocation_->text();
    in.LocationID = rowId(sscboLocation_);
    in.DepartmentID = rowId(sscboDepartment_);
    in.ProjectNo = txtProjectNo_->text();
    in.ProjectName = txtProjectName_->text();
    in.ClientName = txtClientName_->text();
    in.IssuedTo = txtIssuedTo_->text();
    in.IssuedCompany = txtIssuedCompany_->text();
    in.RaisedFrom = dtpRaisedFrom_->date();
    in.RaisedTo = dtpRaisedTo_->date();
    in.IssuedOnFrom = dtpIssuedFrom_->date();
    in.IssuedOnTo = dtpIssuedTo_->date();
    in.RespondByFrom = dtpRespondFrom_->date();
    in.RespondByTo = dtpRespondTo_->date();
    in.ShowOverdue = chkOverdue_->isChecked();
    for (int i = 0; i < kSIRStatusBoxes; ++i)
        in.Status[size_t(i)] = chkStatus_[size_t(i)]->isChecked();
    for (int i = 0; i < kSIRLevelBoxes; ++i)
        in.Level[size_t(i)] = chkRisk_[size_t(i)]->isChecked();
    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        in.Boxes[size_t(i)] = chkFilter_[size_t(i)]->isChecked();
    return in;
}

// Sets every input but the lists, without the rules answering.
void frmZAVFilterSIR::showInputs(const SIRFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    txtReference_->setText(in.Reference);
    txtRaisedBy_->setText(in.RaisedBy);
    txtADIReference_->setText(in.ADIReference);
    txtProjectNo_->setText(in.ProjectNo);
    txtProjectName_->setText(in.ProjectName);
    txtClientName_->setText(in.ClientName);
    txtIssuedTo_->setText(in.IssuedTo);
    txtIssuedCompany_->setText(in.IssuedCompany);
    dtpRaisedFrom_->setDate(in.RaisedFrom);
    dtpRaisedTo_->setDate(in.RaisedTo);
    dtpIssuedFrom_->setDate(in.IssuedOnFrom);
    dtpIssuedTo_->setDate(in.IssuedOnTo);
    dtpRespondFrom_->setDate(in.RespondByFrom);
    dtpRespondTo_->setDate(in.RespondByTo);
    for (int i = 0; i < kSIRLevelBoxes; ++i)
        chkRisk_[size_t(i)]->setChecked(in.Level[size_t(i)]);
    showBoxes(in);
    loading_ = wasLoading;
}

void frmZAVFilterSIR::showBoxes(const SIRFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    chkOverdue_->setChecked(in.ShowOverdue);
    for (int i = 0; i < kSIRStatusBoxes; ++i)
        chkStatus_[size_t(i)]->setChecked(in.Status[size_t(i)]);
    for (int i = 0; i < kSIRCriterionBoxes; ++i)
        chkFilter_[size_t(i)]->setChecked(in.Boxes[size_t(i)]);
    loading_ = wasLoading;
}

template <typename Rule>
void frmZAVFilterSIR::follow(Rule rule)
{
    if (loading_)
        return;
    SIRFilterInputs in = inputs();
    rule(in);
    showBoxes(in);
}

void frmZAVFilterSIR::hovered(QObject* box)
{
    for (int i = 0; i < kSIRStatusBoxes; ++i)
        if (box == chkStatus_[size_t(i)])
            ShowHoverLabel(lblStatus_, chkStatus_[size_t(i)], SIRStatusBoxName(i));
    for (int i = 0; i < kSIRLevelBoxes; ++i)
        if (box == chkRisk_[size_t(i)])
            ShowHoverLabel(lblRiskLevel_, chkRisk_[size_t(i)], SIRLevelBoxName(i));
}

bool frmZAVFilterSIR::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
        hovered(watched);
    return QDialog::eventFilter(watched, event);
}

// --- commands ---

void frmZAVFilterSIR::cmdReset_Click()
{
    const SIRFilterInputs in = ResetSIRFilterInputs(GetRegSetting(QStringLiteral("Location")),
                                                    GetRegSetting(QStringLiteral("ProjectNo")), sys::today());
    loading_ = true;
    for (ui::DataCombo* list : {sscboSystem_, sscboScope_, sscboType_, sscboClassification_})
        list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
    SelectRowNamed(*sscboLocation_, in.Location);
    for (ui::DataCombo* list : {sscboDepartment_, sscboQADocument_})
        list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
    loading_ = false;
    showInputs(in);
}

void frmZAVFilterSIR::cmdRun_Click()
{
    RunSIRFilter(inputs(), gUseNRVDocInfo, gSIRFilter);
    accept();
}

void frmZAVFilterSIR::cmdClose_Click()
{
    reject();
}

void frmZAVFilterSIR::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
