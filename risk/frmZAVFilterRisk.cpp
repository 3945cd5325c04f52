#include "risk/frmZAVFilterRisk.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "lists/ConfigState.h"
#include "lists/DocumentLists.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "risk/RiskLists.h"
#include "vault/VaultDocumentLists.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zav {

using ui::named;

namespace {

constexpr int kHelpContext = 600;
constexpr int kModuleRisk = 3;
constexpr int kFirstRow = 300;
constexpr int kRowStep = 390;
constexpr int kLabelLeft = 540;
constexpr int kInputLeft = 2100;

const QString kLikeThisText = QStringLiteral("Like this text ");
const QList<int> kSevenBoxes = {1840, 2320, 2800, 3280, 3760, 4200, 4680};

using namespace filterinputs;

QLabel* hoverLabel(const char* name, QWidget* form, const QColor& colour, const QString& text)
{
    QLabel* label = MakeHoverLabel(name, nullptr, ui::twips(form, 3200), ui::twips(form, 255));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setText(text);
    return label;
}

template <size_t N>
void keep(std::array<QCheckBox*, N>& target, const QList<QCheckBox*>& boxes, int first)
{
    for (int i = 0; i < boxes.size(); ++i)
        target[size_t(first + i)] = boxes.at(i);
}

}  // namespace

void ShowRiskFilter(QWidget* parent)
{
    frmZAVFilterRisk dialog(parent);
    dialog.exec();
}

frmZAVFilterRisk::frmZAVFilterRisk(QWidget* parent) : QDialog(parent)
{
    SetUpFilterDialog(this, "frmZAVFilterRisk", QStringLiteral("ZAV - Risks & Opportunities Filter"));
    build();
    load();
}

frmZAVFilterRisk::~frmZAVFilterRisk() = default;

// --- building ---

void frmZAVFilterRisk::build()
{
    setFixedSize(ui::twips(this, 7110), ui::twips(this, 5085 + 360));  // the level boxes take two lines
    for (int i = 0; i < kRiskCriterionBoxes; ++i)
        chkFilter_[size_t(i)] = named<QCheckBox>(QStringLiteral("chkFilter(%1)").arg(i).toLatin1().constData());

    const FilterDialogFrame frame =
        MakeFilterDialogFrame(this, 6975, 4335 + 360, "cmdReset", "cmdRun",
                              {[this] { cmdHelp_Click(); }, [this] { cmdReset_Click(); }, [this] { cmdRun_Click(); }});
    sstabRO_ = frame.tabs;
    sstabRO_->setObjectName(QStringLiteral("sstabRO"));
    cmdHelp_ = frame.help;
    cmdReset_ = frame.reset;
    cmdRun_ = frame.run;
    sstabRO_->addTab(buildWhatPage(), QStringLiteral("By What"));
    sstabRO_->addTab(buildImpactPage(), QStringLiteral("By Impact"));
    sstabRO_->addTab(buildWherePage(), QStringLiteral("By Where"));
    sstabRO_->addTab(buildStatusPage(), QStringLiteral("By Status"));
    sstabRO_->setCurrentIndex(0);
    // Kept for its click; the window's close box stands in for it.
    cmdClose_ = named<QPushButton>("cmdClose", QStringLiteral("&Close"), this);
    cmdClose_->setAutoDefault(false);
    cmdClose_->hide();
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connectInputs();
}

namespace {

FilterRowPlacer rowPlacer(QWidget* page, std::array<QCheckBox*, kRiskCriterionBoxes>& boxes, QWidget* form)
{
    FilterRowPlacer rows;
    rows.page = page;
    rows.criterionBox = [&boxes](int box) { return boxes[size_t(box)]; };
    rows.tw = [form](int v) { return ui::twips(form, v); };
    rows.y = kFirstRow;
    rows.labelLeft = kLabelLeft;
    rows.inputLeft = kInputLeft;
    rows.rowStep = kRowStep;
    return rows;
}

}  // namespace

QWidget* frmZAVFilterRisk::buildWhatPage()
{
    auto* page = named<QGroupBox>("fraFilter(0)");
    FilterRowPlacer rows = rowPlacer(page, chkFilter_, this);
    txtReference_ = named<QLineEdit>("txtReference");
    txtRaisedBy_ = named<QLineEdit>("txtRaisedBy");
    sscboType_ = combo("sscboType", {hidden("TypeID"), shown("Type", "Item Type", 3500), hidden("TypeDetails"),
                                     hidden("Active")},
                       "Type");
    sscboClassification_ = combo("sscboClassification",
                                 {hidden("ClassificationID"), shown("Classification", "Classification", 3500),
                                  hidden("ClassificationDetails"), hidden("Active")},
                                 "Classification");
    rows.add(RiskFilter::kReference, QStringLiteral("Identifier:"), txtReference_, 2500);
    rows.add(RiskFilter::kRaisedBy, QStringLiteral("Raised By:"), txtRaisedBy_, 3500);
    rows.add(RiskFilter::kType, QStringLiteral("Item Type:"), sscboType_, 3500);
    rows.add(RiskFilter::kClassification, QStringLiteral("Classification:"), sscboClassification_, 3500);
    rows.add(RiskFilter::kNotConfidential, QStringLiteral("Exclude Confidential Items"), nullptr, 0);
    lblLikelihood_ = hoverLabel("lblLikelihood", this, QColor(0, 128, 128), QStringLiteral("Almost Certain"));
    keep(chkLikelihood_, rows.addNamedBoxRow(QStringLiteral("Likelihood:"), "chkLikelihood", 1, 5, 2, lblLikelihood_, this), 1);
    lblResidualRiskLevel_ = hoverLabel("lblResidualRiskLevel", this, QColor(128, 128, 128), QStringLiteral("Catastrophic"));
    keep(chkResidualRisk_,
         rows.addNamedBoxRow(QStringLiteral("Residual Risk:"), "chkResidualRisk", 0, 5, 2, lblResidualRiskLevel_, this), 0);
    ShowHoverLabel(lblLikelihood_, chkLikelihood_[5], lblLikelihood_->text());
    ShowHoverLabel(lblResidualRiskLevel_, chkResidualRisk_[4], lblResidualRiskLevel_->text());
    txtRaisedBy_->setToolTip(kLikeThisText);
    return page;
}

QWidget* frmZAVFilterRisk::buildImpactPage()
{
    auto* page = named<QGroupBox>("fraFilter(1)");
    FilterRowPlacer rows = rowPlacer(page, chkFilter_, this);
    sscboCriteria_ = combo("sscboCriteria",
                           {hidden("ID"), shown("Criteria", "Criteria", 2000), shown("Description", "Description", 3000),
                            hidden("Active")},
                           "Criteria");
    sscboQADocument_ = combo("sscboQADocument",
                             {hidden("QADocID"), shown("QADocNo", "Document Code", 1500),
                              shown("QADocTitle", "Document Title", 3500), hidden("QADocCertificate")},
                             "QADocCertificate");
    rows.add(RiskFilter::kRiskImpacts, QStringLiteral("Include Risk Impacts"), nullptr, 0);
    rows.add(RiskFilter::kOpportunityImpacts, QStringLiteral("Include Opportunity Impacts"), nullptr, 0);
    rows.add(RiskFilter::kCriteria, QStringLiteral("Impacts On:"), sscboCriteria_, 3500);
    rows.add(RiskFilter::kDocument, QStringLiteral("ZAV Document:"), sscboQADocument_, 4500);
    lblConsequence_ = hoverLabel("lblConsequence", this, QColor(128, 0, 128), QStringLiteral("Consequential"));
    keep(chkConsequence_,
         rows.addNamedBoxRow(QStringLiteral("Consequence:"), "chkConsequence", 1, 5, 2, lblConsequence_, this), 1);
    lblImpactRiskLevel_ =
        hoverLabel("lblImpactRiskLevel", this, QColor(128, 128, 128), QStringLiteral("Catastrophic/Transformative"));
    keep(chkImpactRisk_,
         rows.addNamedBoxRow(QStringLiteral("Risk/Reward:"), "chkImpactRisk", 0, 5, 2, lblImpactRiskLevel_, this), 0);
    ShowHoverLabel(lblConsequence_, chkConsequence_[5], lblConsequence_->text());
    ShowHoverLabel(lblImpactRiskLevel_, chkImpactRisk_[4], lblImpactRiskLevel_->text());
    return page;
}

QWidget* frmZAVFilterRisk::buildWherePage()
{
    auto* page = named<QGroupBox>("fraFilter(2)");
    FilterRowPlacer rows = rowPlacer(page, chkFilter_, this);
    const WhereInputs where = rows.addWhereRows(
        {RiskFilter::kLocation, RiskFilter::kDepartment, RiskFilter::kProjectNo, RiskFilter::kProjectName, RiskFilter::kClientName});
    sscboLocation_ = where.location;
    sscboDepartment_ = where.department;
    txtProjectNo_ = where.projectNo;
    txtProjectName_ = where.projectName;
    txtClientName_ = where.clientName;
    sscboSystem_ = combo("sscboSystem",
                         {hidden("SystemID"), shown("SystemName", "System", 3000), hidden("SystemNumber")},
                         "SystemName");
    // The system row is kept hidden: it only carries its switch through.
    rows.add(4, QStringLiteral("ZAV System:"), sscboSystem_, 3500);
    chkFilter_[4]->hide();
    sscboSystem_->hide();
    for (QObject* child : page->children())
        if (auto* label = qobject_cast<QLabel*>(child); label && label->text() == QLatin1String("ZAV System:"))
            label->hide();
    return page;
}

QWidget* frmZAVFilterRisk::buildStatusPage()
{
    auto* page = named<QGroupBox>("fraFilter(3)");
    FilterRowPlacer rows = rowPlacer(page, chkFilter_, this);
    txtAssignedTo_ = named<QLineEdit>("txtAssignedTo");
    txtClosedBy_ = named<QLineEdit>("txtClosedBy");
    dtpRaisedFrom_ = named<ui::DatePicker>("dtpRaisedFrom", QStringLiteral("dtpRaisedFrom"));
    dtpRaisedTo_ = named<ui::DatePicker>("dtpRaisedTo", QStringLiteral("dtpRaisedTo"));
    dtpTargetFrom_ = named<ui::DatePicker>("dtpTargetFrom", QStringLiteral("dtpTargetFrom"));
    dtpTargetTo_ = named<ui::DatePicker>("dtpTargetTo", QStringLiteral("dtpTargetTo"));
    dtpClosedFrom_ = named<ui::DatePicker>("dtpClosedFrom", QStringLiteral("dtpClosedFrom"));
    dtpClosedTo_ = named<ui::DatePicker>("dtpClosedTo", QStringLiteral("dtpClosedTo"));
    rows.addRange(RiskFilter::kRaisedOn, QStringLiteral("Raised On:"), dtpRaisedFrom_, dtpRaisedTo_);
    rows.add(RiskFilter::kAssignedTo, QStringLiteral("Assigned To:"), txtAssignedTo_, 3500);
    rows.addRange(RiskFilter::kNextReview, QStringLiteral("Next Review On:"), dtpTargetFrom_, dtpTargetTo_);
    rows.addRange(RiskFilter::kClosedOn, QStringLiteral("Closed On:"), dtpClosedFrom_, dtpClosedTo_);
    rows.add(RiskFilter::kClosedBy, QStringLiteral("Closed By:"), txtClosedBy_, 3500);

    const auto tw = [this](int v) { return ui::twips(this, v); };
    chkNextReviewDue_ =
        named<QCheckBox>("chkNextReviewDue", QStringLiteral("Items due for review within the next"), page);
    chkNextReviewDue_->setGeometry(tw(240), tw(rows.y), tw(3600), tw(285));
    txtReviewDays_ = named<QLineEdit>("txtReviewDays", QStringLiteral("30"), page);
    txtReviewDays_->setAlignment(Qt::AlignCenter);
    txtReviewDays_->setGeometry(tw(3900), tw(rows.y - 15), tw(600), tw(315));
    txtReviewDays_->setEnabled(false);
    txtReviewDays_->installEventFilter(this);
    (new QLabel(QStringLiteral("days"), page))->setGeometry(tw(4580), tw(rows.y), tw(600), tw(285));
    rows.y += kRowStep;

    lblStatus_ = hoverLabel("lblStatus", this, QColor(0, 0, 255), QStringLiteral("Identify"));
    keep(chkStatus_, rows.addBoxRow(QStringLiteral("Current Status:"), "chkStatus", 1, kSevenBoxes, lblStatus_, this), 1);
    ShowHoverLabel(lblStatus_, chkStatus_[1], lblStatus_->text());
    for (QLineEdit* edit : {txtAssignedTo_, txtClosedBy_})
        edit->setToolTip(kLikeThisText);
    return page;
}

void frmZAVFilterRisk::connectInputs()
{
    for (int i = 0; i < kRiskCriterionBoxes; ++i)
        connect(chkFilter_[size_t(i)], &QCheckBox::clicked, this,
                [this, i] { follow([i](RiskFilterInputs& in) { FollowRiskCriterionBox(in, i); }); });
    connect(chkNextReviewDue_, &QCheckBox::clicked, this, [this] { follow(FollowRiskReviewBox); });
    for (int i = 1; i <= 7; ++i)
        connect(chkStatus_[size_t(i)], &QCheckBox::clicked, this, [this] { follow(FollowRiskStatusBox); });

    const std::pair<QLineEdit*, int> texts[] = {
        {txtReference_, RiskFilter::kReference},     {txtRaisedBy_, RiskFilter::kRaisedBy},
        {txtProjectNo_, RiskFilter::kProjectNo},     {txtProjectName_, RiskFilter::kProjectName},
        {txtClientName_, RiskFilter::kClientName},   {txtAssignedTo_, RiskFilter::kAssignedTo},
        {txtClosedBy_, RiskFilter::kClosedBy}};
    for (const auto& [edit, box] : texts)
        connect(edit, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            follow([box, &text](RiskFilterInputs& in) { FollowRiskText(in, box, text); });
        });

    const std::pair<ui::DataCombo*, int> lists[] = {
        {sscboType_, RiskFilter::kType},           {sscboClassification_, RiskFilter::kClassification},
        {sscboCriteria_, RiskFilter::kCriteria},   {sscboLocation_, RiskFilter::kLocation},
        {sscboDepartment_, RiskFilter::kDepartment}, {sscboQADocument_, RiskFilter::kDocument}};
    for (const auto& [list, box] : lists)
        connect(list, &QComboBox::activated, this, [this, list, box] {
            const QString text = list->text();
            follow([box, &text](RiskFilterInputs& in) { FollowRiskList(in, box, text); });
        });

    const std::pair<ui::DatePicker*, int> dates[] = {
        {dtpRaisedFrom_, RiskFilter::kRaisedOn},   {dtpRaisedTo_, RiskFilter::kRaisedOn},
        {dtpTargetFrom_, RiskFilter::kNextReview}, {dtpTargetTo_, RiskFilter::kNextReview},
        {dtpClosedFrom_, RiskFilter::kClosedOn},   {dtpClosedTo_, RiskFilter::kClosedOn}};
    for (const auto& [picker, box] : dates)
        connect(picker, &ui::DatePicker::dateChanged, this,
                [this, box] { follow([box](RiskFilterInputs& in) { FollowRiskDate(in, box); }); });
    connect(txtReviewDays_, &QLineEdit::editingFinished, this, [this] {
        if (txtReviewDays_->text().isEmpty())
            txtReviewDays_->setText(QStringLiteral("30"));
    });
}

// --- the inputs ---

void frmZAVFilterRisk::load()
{
    const RiskFilter& r = gRiskFilter;
    RiskFilterInputs in = RiskFilterInputsFrom(r);
    loading_ = true;
    GetROTypes(*sscboType_, true, false, r.TypeName);
    GetROClassifications(*sscboClassification_, true, false, r.ClassificationName);
    GetROCriteria(*sscboCriteria_, true, false, r.CriteriaName);
    if (!gUseNRVDocInfo) {
        GetReferencedDocumentsList(*sscboQADocument_, kModuleRisk, r.QADocID, true);
    } else {
        VaultDocumentListQuery query;
        query.visibilityKey = QStringLiteral("VISHOJ");
        query.workStatuses = QStringLiteral("46");
        query.createdFrom = QDate(1930, 1, 1);
        query.createdTo = sys::today();
        query.documentID = in.DocumentID;
        RetrieveVaultDocumentList(*sscboQADocument_, query);
    }
    GetLocations(*sscboLocation_, r.LocationID, QString(), true, true, false);
    GetDepartments(*sscboDepartment_, r.DepartmentID, QString(), true, true);
    GetROStatusList();
    GetROLikelihoods();
    GetROConsequences();
    nameLevelBoxes();
    loading_ = false;

    // What the lists could select is what the dialog shows and Run stores.
    const RiskFilterInputs listed = inputs();
    in.TypeText = listed.TypeText;
    in.TypeID = listed.TypeID;
    in.TypeName = listed.TypeName;
    in.ClassificationText = listed.ClassificationText;
    in.ClassificationID = listed.ClassificationID;
    in.ClassificationName = listed.ClassificationName;
    in.CriteriaText = listed.CriteriaText;
    in.CriteriaID = listed.CriteriaID;
    in.CriteriaName = listed.CriteriaName;
    in.DocumentText = listed.DocumentText;
    in.DocumentID = listed.DocumentID;
    in.LocationText = listed.LocationText;
    in.LocationID = listed.LocationID;
    in.DepartmentText = listed.DepartmentText;
    in.DepartmentID = listed.DepartmentID;
    ApplyRiskOpeningRules(in);
    showInputs(in);
}

RiskFilterInputs frmZAVFilterRisk::inputs() const
{
    RiskFilterInputs in;
    in.Reference = txtReference_->text();
    in.RaisedBy = txtRaisedBy_->text();
    in.AssignedTo = txtAssignedTo_->text();
    in.ClosedBy = txtClosedBy_->text();
    in.ProjectNo = txtProjectNo_->text();
    in.ProjectName = txtProjectName_->text();
    in.ClientName = txtClientName_->text();
    in.TypeText = sscboType_->text();
    in.TypeID = rowId(sscboType_);
    in.TypeName = rowText(sscboType_, "Type");
    in.ClassificationText = sscboClassification_->text();
    in.ClassificationID = rowId(sscboClassification_);
    in.ClassificationName = rowText(sscboClassification_, "Classification");
    in.CriteriaText = sscboCriteria_->text();
    in.CriteriaID = rowId(sscboCriteria_);
    in.CriteriaName = rowText(sscboCriteria_, "Criteria");
    in.DocumentText = sscboQADocument_->text();
    in.DocumentID = rowId(sscboQADocument_);
    in.LocationText = sscboLocation_->text();
    in.LocationID = rowId(sscboLocation_);
    in.DepartmentText = sscboDepartment_->text();
    in.DepartmentID = rowId(sscboDepartment_);
    in.RaisedFrom = dtpRaisedFrom_->date();
    in.RaisedTo = dtpRaisedTo_->date();
    in.TargetFrom = dtpTargetFrom_->date();
    in.TargetTo = dtpTargetTo_->date();
    in.ClosedFrom = dtpClosedFrom_->date();
    in.ClosedTo = dtpClosedTo_->date();
    in.ReviewDue = chkNextReviewDue_->isChecked();
    in.ReviewDays = txtReviewDays_->text();
    in.ReviewDaysEnabled = txtReviewDays_->isEnabled();
    for (int i = 1; i <= 7; ++i)
        in.Status[size_t(i)] = chkStatus_[size_t(i)]->isChecked();
    for (int i = 1; i <= 5; ++i) {
        in.Likelihood[size_t(i)] = chkLikelihood_[size_t(i)]->isChecked();
        in.Consequence[size_t(i)] = chkConsequence_[size_t(i)]->isChecked();
    }
    for (int i = 0; i <= 4; ++i) {
        in.Residual[size_t(i)] = chkResidualRisk_[size_t(i)]->isChecked();
        in.ImpactLevel[size_t(i)] = chkImpactRisk_[size_t(i)]->isChecked();
    }
    for (int i = 0; i < kRiskCriterionBoxes; ++i)
        in.Boxes[size_t(i)] = chkFilter_[size_t(i)]->isChecked();
    return in;
}

// Sets every input but the lists, without the rules answering.
void frmZAVFilterRisk::showInputs(const RiskFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    txtReference_->setText(in.Reference);
    txtRaisedBy_->setText(in.RaisedBy);
    txtAssignedTo_->setText(in.AssignedTo);
    txtClosedBy_->setText(in.ClosedBy);
    txtProjectNo_->setText(in.ProjectNo);
    txtProjectName_->setText(in.ProjectName);
    txtClientName_->setText(in.ClientName);
    dtpRaisedFrom_->setDate(in.RaisedFrom);
    dtpRaisedTo_->setDate(in.RaisedTo);
    dtpTargetFrom_->setDate(in.TargetFrom);
    dtpTargetTo_->setDate(in.TargetTo);
    dtpClosedFrom_->setDate(in.ClosedFrom);
    dtpClosedTo_->setDate(in.ClosedTo);
    txtReviewDays_->setText(in.ReviewDays);
    for (int i = 1; i <= 5; ++i) {
        chkLikelihood_[size_t(i)]->setChecked(in.Likelihood[size_t(i)]);
        chkConsequence_[size_t(i)]->setChecked(in.Consequence[size_t(i)]);
    }
    for (int i = 0; i <= 4; ++i) {
        chkResidualRisk_[size_t(i)]->setChecked(in.Residual[size_t(i)]);
        chkImpactRisk_[size_t(i)]->setChecked(in.ImpactLevel[size_t(i)]);
    }
    showBoxes(in);
    loading_ = wasLoading;
}

void frmZAVFilterRisk::showBoxes(const RiskFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    chkNextReviewDue_->setChecked(in.ReviewDue);
    txtReviewDays_->setEnabled(in.ReviewDaysEnabled);
    for (int i = 1; i <= 7; ++i)
        chkStatus_[size_t(i)]->setChecked(in.Status[size_t(i)]);
    for (int i = 0; i < kRiskCriterionBoxes; ++i)
        chkFilter_[size_t(i)]->setChecked(in.Boxes[size_t(i)]);
    loading_ = wasLoading;
}

template <typename Rule>
void frmZAVFilterRisk::follow(Rule rule)
{
    if (loading_)
        return;
    RiskFilterInputs in = inputs();
    rule(in);
    showBoxes(in);
}

void frmZAVFilterRisk::nameLevelBoxes()
{
    // The likelihood and consequence names come from the lists just read.
    QStringList likelihoods, consequences, residual, impact;
    QList<QCheckBox*> likelihoodBoxes, consequenceBoxes, residualBoxes, impactBoxes;
    for (int i = 1; i <= 5; ++i) {
        likelihoods << gROLikelihoodNames[size_t(i)];
        likelihoodBoxes << chkLikelihood_[size_t(i)];
        consequences << gROConsequenceNames[size_t(i)];
        consequenceBoxes << chkConsequence_[size_t(i)];
    }
    for (int i = 0; i <= 4; ++i) {
        residual << RiskResidualBoxName(i);
        residualBoxes << chkResidualRisk_[size_t(i)];
        impact << RiskImpactLevelBoxName(i);
        impactBoxes << chkImpactRisk_[size_t(i)];
    }
    const int right = ui::twips(this, 6700);
    const int step = ui::twips(this, FilterRowPlacer::kNamedLineStep);
    NameBoxRow(likelihoodBoxes, likelihoods, right, step);
    NameBoxRow(residualBoxes, residual, right, step);
    NameBoxRow(consequenceBoxes, consequences, right, step);
    NameBoxRow(impactBoxes, impact, right, step);
}

void frmZAVFilterRisk::hovered(QObject* box)
{
    for (int i = 1; i <= 7; ++i)
        if (box == chkStatus_[size_t(i)])
            ShowHoverLabel(lblStatus_, chkStatus_[size_t(i)],
                           QString(gROStatusNames[size_t(i)]).replace(QLatin1Char('&'), QStringLiteral("&&")));
    for (int i = 1; i <= 5; ++i) {
        if (box == chkLikelihood_[size_t(i)])
            ShowHoverLabel(lblLikelihood_, chkLikelihood_[size_t(i)], gROLikelihoodNames[size_t(i)]);
        if (box == chkConsequence_[size_t(i)])
            ShowHoverLabel(lblConsequence_, chkConsequence_[size_t(i)], gROConsequenceNames[size_t(i)]);
    }
    for (int i = 0; i <= 4; ++i) {
        if (box == chkResidualRisk_[size_t(i)])
            ShowHoverLabel(lblResidualRiskLevel_, chkResidualRisk_[size_t(i)], RiskResidualBoxName(i));
        if (box == chkImpactRisk_[size_t(i)])
            ShowHoverLabel(lblImpactRiskLevel_, chkImpactRisk_[size_t(i)], RiskImpactLevelBoxName(i));
    }
}

bool frmZAVFilterRisk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtReviewDays_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Digits and backspace only; moving and leaving keys pass.
        if (!text.isEmpty() && text.at(0).isPrint() && FilterDigitKey(text.at(0).unicode()) == 0)
            return true;
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
        hovered(watched);
    return QDialog::eventFilter(watched, event);
}

// --- commands ---

void frmZAVFilterRisk::cmdReset_Click()
{
    RiskFilterInputs in = inputs();
    ResetRiskFilterInputs(in, GetRegSetting(QStringLiteral("Location")), GetRegSetting(QStringLiteral("ProjectNo")),
                          sys::today());
    loading_ = true;
    for (ui::DataCombo* list : {sscboType_, sscboClassification_, sscboCriteria_, sscboDepartment_})
        list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
    SelectRowNamed(*sscboLocation_, in.LocationText);
    loading_ = false;
    showInputs(in);
}

void frmZAVFilterRisk::cmdRun_Click()
{
    RunRiskFilter(inputs(), gUseNRVDocInfo, gRiskFilter);
    accept();
}

void frmZAVFilterRisk::cmdClose_Click()
{
    reject();
}

void frmZAVFilterRisk::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
