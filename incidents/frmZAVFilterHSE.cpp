#include "incidents/frmZAVFilterHSE.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "incidents/IncidentReferenceLists.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace zav {

using ui::named;

namespace {

constexpr int kHelpContext = 900;
constexpr int kModuleIncidents = 6;
constexpr int kSeveritiesLow = 300;
constexpr int kSeveritiesHigh = 1740;

const QString kLikeThisText = QStringLiteral("Like this text ");

QString boxName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

using namespace filterinputs;

void chooseFirst(ui::DataCombo* list)
{
    list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
}

}  // namespace

void ShowHSEFilter(QWidget* parent)
{
    frmZAVFilterHSE dialog(parent);
    dialog.exec();
}

frmZAVFilterHSE::frmZAVFilterHSE(QWidget* parent) : QDialog(parent)
{
    SetUpFilterDialog(this, "frmZAVFilterHSE", QStringLiteral("ZAV - Accidents, Incidents & Hazards Filter"));
    build();
    load();
}

frmZAVFilterHSE::~frmZAVFilterHSE() = default;

// --- building ---

void frmZAVFilterHSE::build()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    setFixedSize(tw(7365), tw(5700));
    for (int i = 0; i < kHSECriterionBoxes; ++i)
        chkFilter_[size_t(i)] = named<QCheckBox>(boxName("chkFilter", i).toLatin1().constData());

    const FilterDialogFrame frame =
        MakeFilterDialogFrame(this, 7125, 4860, "cmdReset", "cmdRun",
                              {[this] { cmdHelp_Click(); }, [this] { cmdReset_Click(); }, [this] { cmdRun_Click(); }});
    SSTab1_ = frame.tabs;
    cmdHelp_ = frame.help;
    cmdReset_ = frame.reset;
    cmdRun_ = frame.run;
    SSTab1_->addTab(buildWhatPage(), QStringLiteral("By What"));
    SSTab1_->addTab(buildWherePage(), QStringLiteral("By Where"));
    SSTab1_->addTab(buildStatusPage(), QStringLiteral("By Status"));
    SSTab1_->setCurrentIndex(0);
    connectInputs();
}

QWidget* frmZAVFilterHSE::buildWhatPage()
{
    auto* page = named<QGroupBox>("FramePlus1");
    whatPage_ = page;
    page->setMouseTracking(true);
    page->installEventFilter(this);
    FilterRowPlacer rows{page, [this](int i) { return chkFilter_[size_t(i)]; }, [this](int v) { return ui::twips(this, v); }};
    txtReference_ = named<QLineEdit>("txtReference");
    txtReportedBy_ = named<QLineEdit>("txtReportedBy");
    txtADIReference_ = named<QLineEdit>("txtADIReference");
    sscboSystem_ = combo("sscboSystem",
                         {hidden("SystemID"), shown("SystemNumber", "Code", 900), shown("SystemName", "System", 3000)},
                         "SystemName");
    sscboType_ = combo("sscboType", {hidden("TypeID"), shown("Type", "Type", 3500), hidden("Active")}, "Type");
    const QList<ui::GridColumn> classColumns = {hidden("ClassificationID"), shown("Classification", "Classification", 4000)};
    sscboClassification1_ = combo("sscboClassification1", classColumns, "Classification");
    sscboClassification2_ = combo("sscboClassification2", classColumns, "Classification");
    sscboClassification3_ = combo("sscboClassification3", classColumns, "Classification");
    sscboQADocument_ = combo("sscboQADocument",
                             {hidden("QADocID"), shown("QADocNo", "Document Code", 1500),
                              shown("QADocTitle", "Document Title", 3500), hidden("QADocCertificate")},
                             "QADocCertificate");
    lstSeverities_ = named<QListWidget>("lstSeverities");
    lstSeverities_->setStyleSheet(QStringLiteral("QListWidget { color: blue; }"));
    lstSeverities_->setMouseTracking(true);
    lstSeverities_->installEventFilter(this);

    rows.add(HSEFilter::kReference, QStringLiteral("Identifier:"), txtReference_, 2500);
    rows.add(HSEFilter::kReportedBy, QStringLiteral("Reported By:"), txtReportedBy_, 3500);
    rows.add(HSEFilter::kADIReference, QStringLiteral("ADI Reference:"), txtADIReference_, 2500);
    rows.add(HSEFilter::kSystem, QStringLiteral("ZAV System:"), sscboSystem_, 3500);
    lblType_ = rows.add(HSEFilter::kType, QStringLiteral("AIH Type:"), sscboType_, 3500);
    lblSeverity_ = rows.add(HSEFilter::kSeverities, QStringLiteral("Severity:"), lstSeverities_, 3500);
    lblClassification_ = rows.add(HSEFilter::kClassification, QStringLiteral("Classification:"), sscboClassification1_, 3500);
    // The lower levels lie hidden under the first.
    for (ui::DataCombo* lower : {sscboClassification2_, sscboClassification3_}) {
        lower->setParent(page);
        lower->setGeometry(sscboClassification1_->geometry());
        lower->hide();
    }
    rows.add(HSEFilter::kDocument, QStringLiteral("ZAV Document:"), sscboQADocument_, 4800);
    lblRiskLevel_ = MakeHoverLabel("lblRiskLevel", page, ui::twips(this, 1500), ui::twips(this, 255));
    chkRisk_ = rows.addNamedBoxRow(QStringLiteral("Risk Level:"), "chkRisk", 0, kHSELevelBoxes, 2, lblRiskLevel_, this);
    QStringList levels;
    for (int i = 0; i < kHSELevelBoxes; ++i)
        levels << HSELevelBoxName(i);
    NameBoxRow(chkRisk_, levels, ui::twips(this, 6800), ui::twips(this, FilterRowPlacer::kNamedLineStep));
    ShowHoverLabel(lblRiskLevel_, chkRisk_.last(), HSELevelBoxName(kHSELevelBoxes - 1));
    // One line high until the mouse comes; open, it lies over the rows below.
    lstSeverities_->resize(lstSeverities_->width(), ui::twips(this, kSeveritiesLow));
    lstSeverities_->raise();
    for (QLineEdit* edit : {txtReportedBy_, txtADIReference_})
        edit->setToolTip(kLikeThisText);
    return page;
}

QWidget* frmZAVFilterHSE::buildWherePage()
{
    auto* page = named<QGroupBox>("FramePlus2");
    FilterRowPlacer rows{page, [this](int i) { return chkFilter_[size_t(i)]; }, [this](int v) { return ui::twips(this, v); }};
    const WhereInputs where = rows.addWhereRows(
        {HSEFilter::kLocation, HSEFilter::kDepartment, HSEFilter::kProjectNo, HSEFilter::kProjectName, HSEFilter::kClient});
    sscboLocation_ = where.location;
    sscboDepartment_ = where.department;
    txtProjectNo_ = where.projectNo;
    txtProjectName_ = where.projectName;
    txtClientName_ = where.clientName;
    return page;
}

QWidget* frmZAVFilterHSE::buildStatusPage()
{
    auto* page = named<QGroupBox>("FramePlus3");
    FilterRowPlacer rows{page, [this](int i) { return chkFilter_[size_t(i)]; }, [this](int v) { return ui::twips(this, v); }};
    const auto picker = [](const char* name) { return named<ui::DatePicker>(name, QString::fromLatin1(name)); };
    dtpOccurredFrom_ = picker("dtpOccurredFrom");
    dtpOccurredTo_ = picker("dtpOccurredTo");
    dtpReportedFrom_ = picker("dtpReportedFrom");
    dtpReportedTo_ = picker("dtpReportedTo");
    dtpTargetFrom_ = picker("dtpTargetFrom");
    dtpTargetTo_ = picker("dtpTargetTo");
    dtpClosedFrom_ = picker("dtpClosedFrom");
    dtpClosedTo_ = picker("dtpClosedTo");
    dtpNotifiedFrom_ = picker("dtpNotifiedFrom");
    dtpNotifiedTo_ = picker("dtpNotifiedTo");
    rows.addRange(HSEFilter::kOccurred, QStringLiteral("Occurred On:"), dtpOccurredFrom_, dtpOccurredTo_);
    rows.addRange(HSEFilter::kReported, QStringLiteral("Reported On:"), dtpReportedFrom_, dtpReportedTo_);
    rows.addRange(HSEFilter::kTarget, QStringLiteral("CloseOut By:"), dtpTargetFrom_, dtpTargetTo_);
    rows.addRange(HSEFilter::kClosed, QStringLiteral("Closed On:"), dtpClosedFrom_, dtpClosedTo_);
    const auto wide = [this, page, &rows](const char* name, const char* caption) {
        auto* check = named<QCheckBox>(name, QString::fromLatin1(caption), page);
        check->setGeometry(ui::twips(this, 240), ui::twips(this, rows.y), ui::twips(this, 5000), ui::twips(this, 285));
        rows.y += FilterRowPlacer::kRowStep;
        return check;
    };
    chkOverdue_ = wide("chkOverdue", "Show Overdue Accidents/Incidents/Hazards");
    chkNotifiable_ = wide("chkNotifiable", "Show Only Statutory Notifiable");
    rows.addRange(HSEFilter::kNotified, QStringLiteral("Notified On:"), dtpNotifiedFrom_, dtpNotifiedTo_);
    lblStatus_ = MakeHoverLabel("lblStatus", page, ui::twips(this, 2000), ui::twips(this, 255));
    lblStatus_->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    chkStatus_ = rows.addBoxRow(QStringLiteral("Current Status:"), "chkStatus", 1, kHSEStatusBoxes, lblStatus_, this);
    ShowHoverLabel(lblStatus_, chkStatus_.first(), QStringLiteral("Raised"));
    return page;
}

void frmZAVFilterHSE::connectInputs()
{
    for (int i = 0; i < kHSECriterionBoxes; ++i)
        connect(chkFilter_[size_t(i)], &QCheckBox::toggled, this,
                [this, i] { follow([i](HSEFilterInputs& in) { FollowHSECriterionBox(in, i); }); });
    connect(chkOverdue_, &QCheckBox::toggled, this, [this] { follow(FollowHSEOverdue); });
    for (QCheckBox* status : chkStatus_)
        connect(status, &QCheckBox::toggled, this, [this] { follow(FollowHSEStatus); });

    const std::pair<QLineEdit*, int> texts[] = {
        {txtReference_, HSEFilter::kReference},     {txtReportedBy_, HSEFilter::kReportedBy},
        {txtADIReference_, HSEFilter::kADIReference}, {txtProjectNo_, HSEFilter::kProjectNo},
        {txtProjectName_, HSEFilter::kProjectName}, {txtClientName_, HSEFilter::kClient}};
    for (const auto& [edit, box] : texts)
        connect(edit, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            follow([box, &text](HSEFilterInputs& in) { FollowHSEText(in, box, text); });
        });

    const std::pair<ui::DataCombo*, int> lists[] = {{sscboClassification1_, HSEFilter::kClassification},
                                                    {sscboQADocument_, HSEFilter::kDocument},
                                                    {sscboLocation_, HSEFilter::kLocation},
                                                    {sscboDepartment_, HSEFilter::kDepartment}};
    for (const auto& [list, box] : lists)
        connect(list, &QComboBox::activated, this, [this, list, box] {
            const QString text = list->text();
            follow([box, &text](HSEFilterInputs& in) { FollowHSEText(in, box, text); });
        });
    connect(sscboSystem_, &QComboBox::activated, this, [this] { sscboSystem_CloseUp(); });
    connect(sscboType_, &QComboBox::activated, this, [this] { sscboType_CloseUp(); });
    connect(lstSeverities_, &QListWidget::itemChanged, this, [this] { follow(FollowHSESeverity); });

    const std::pair<ui::DatePicker*, int> dates[] = {
        {dtpOccurredFrom_, HSEFilter::kOccurred}, {dtpOccurredTo_, HSEFilter::kOccurred},
        {dtpReportedFrom_, HSEFilter::kReported}, {dtpReportedTo_, HSEFilter::kReported},
        {dtpTargetFrom_, HSEFilter::kTarget},     {dtpTargetTo_, HSEFilter::kTarget},
        {dtpClosedFrom_, HSEFilter::kClosed},     {dtpClosedTo_, HSEFilter::kClosed},
        {dtpNotifiedFrom_, HSEFilter::kNotified}, {dtpNotifiedTo_, HSEFilter::kNotified}};
    for (const auto& [picker, box] : dates)
        connect(picker, &ui::DatePicker::dateChanged, this,
                [this, box] { follow([box](HSEFilterInputs& in) { FollowHSEDate(in, box); }); });
}

// --- the lists ---

void frmZAVFilterHSE::fillClassifications(int typeID, int select1, int select2, int select3)
{
    const int system = rowId(sscboSystem_);
    GetIncidentClassifications1(*sscboClassification1_, system, typeID, select1, true, true);
    GetIncidentClassifications2(*sscboClassification2_, rowId(sscboClassification1_), select2, true, true);
    GetIncidentClassifications3(*sscboClassification3_, rowId(sscboClassification2_), select3, true, true);
}

void frmZAVFilterHSE::FillSystemLists()
{
    const bool wasLoading = loading_;
    loading_ = true;
    const int system = rowId(sscboSystem_);
    const bool any = system > 0;
    const HSEFilter& r = gHSEFilter;
    if (any) {
        GetIncidentTypes(*sscboType_, system, r.TypeID, true, true);
        fillClassifications(rowId(sscboType_), r.Classification1ID, r.Classification2ID, r.Classification3ID);
        GetIncidentSeverityItems(system, *lstSeverities_, r.Severities);
    } else {
        sscboType_->removeAll();
        sscboClassification1_->removeAll();
        lstSeverities_->clear();
        for (int box : {HSEFilter::kType, HSEFilter::kClassification, HSEFilter::kSeverities})
            chkFilter_[size_t(box)]->setChecked(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{sscboType_, lblType_, chkFilter_[HSEFilter::kType],
                                                      sscboClassification1_, lblClassification_,
                                                      chkFilter_[HSEFilter::kClassification], lstSeverities_,
                                                      lblSeverity_, chkFilter_[HSEFilter::kSeverities]})
        w->setEnabled(any);
    loading_ = wasLoading;
}

void frmZAVFilterHSE::load()
{
    const HSEFilter& r = gHSEFilter;
    HSEFilterInputs in = HSEFilterInputsFrom(r);
    loading_ = true;
    // Neither the quality system nor the all-systems and not-applicable rows.
    GetCertifiedSystems(*sscboSystem_, 0, r.SystemName, true, true, true, false, false);
    if (r.SystemName.isEmpty() || rowText(sscboSystem_, "SystemName") != r.SystemName)
        chooseFirst(sscboSystem_);
    FillSystemLists();
    GetIncidentStatusList();
    if (!gUseNRVDocInfo) {
        GetReferencedDocumentsList(*sscboQADocument_, kModuleIncidents, in.DocumentID, true);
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
    loading_ = false;

    // What the lists could choose is what the dialog shows and Run stores.
    const HSEFilterInputs listed = inputs();
    in.SystemID = listed.SystemID;
    in.SystemName = listed.SystemName;
    in.TypeID = listed.TypeID;
    in.Type = listed.Type;
    in.Classification1ID = listed.Classification1ID;
    in.Classification1 = listed.Classification1;
    in.Classification2ID = listed.Classification2ID;
    in.Classification3ID = listed.Classification3ID;
    in.Severities = listed.Severities;
    in.DocumentID = listed.DocumentID;
    in.Document = listed.Document;
    in.LocationID = listed.LocationID;
    in.Location = listed.Location;
    in.DepartmentID = listed.DepartmentID;
    in.Department = listed.Department;
    ApplyHSEOpeningRules(in);
    showInputs(in);
}

HSEFilterInputs frmZAVFilterHSE::inputs() const
{
    HSEFilterInputs in;
    in.Reference = txtReference_->text();
    in.ReportedBy = txtReportedBy_->text();
    in.ADIReference = txtADIReference_->text();
    in.SystemID = rowId(sscboSystem_);
    in.SystemName = sscboSystem_->text();
    in.TypeID = rowId(sscboType_);
    in.Type = sscboType_->text();
    in.Classification1ID = rowId(sscboClassification1_);
    in.Classification1 = sscboClassification1_->text();
    in.Classification2ID = rowId(sscboClassification2_);
    in.Classification3ID = rowId(sscboClassification3_);
    for (int i = 0; i < lstSeverities_->count(); ++i)
        if (lstSeverities_->item(i)->checkState() == Qt::Checked)
            in.Severities << lstSeverities_->item(i)->data(Qt::UserRole).toInt();
    in.DocumentID = rowId(sscboQADocument_);
    in.Document = sscboQADocument_->text();
    in.LocationID = rowId(sscboLocation_);
    in.Location = sscboLocation_->text();
    in.DepartmentID = rowId(sscboDepartment_);
    in.Department = sscboDepartment_->text();
    in.ProjectNo = txtProjectNo_->text();
    in.ProjectName = txtProjectName_->text();
    in.ClientName = txtClientName_->text();
    in.OccurredFrom = dtpOccurredFrom_->date();
    in.OccurredTo = dtpOccurredTo_->date();
    in.ReportedFrom = dtpReportedFrom_->date();
    in.ReportedTo = dtpReportedTo_->date();
    in.TargetFrom = dtpTargetFrom_->date();
    in.TargetTo = dtpTargetTo_->date();
    in.ClosedFrom = dtpClosedFrom_->date();
    in.ClosedTo = dtpClosedTo_->date();
    in.NotifiedFrom = dtpNotifiedFrom_->date();
    in.NotifiedTo = dtpNotifiedTo_->date();
    in.Overdue = chkOverdue_->isChecked();
    in.Notifiable = chkNotifiable_->isChecked();
    for (int i = 0; i < kHSEStatusBoxes; ++i)
        in.Status[size_t(i)] = chkStatus_.at(i)->isChecked();
    for (int i = 0; i < kHSELevelBoxes; ++i)
        in.Level[size_t(i)] = chkRisk_.at(i)->isChecked();
    for (int i = 0; i < kHSECriterionBoxes; ++i)
        in.Boxes[size_t(i)] = chkFilter_[size_t(i)]->isChecked();
    return in;
}

// Sets every input but the lists, without the rules answering.
void frmZAVFilterHSE::showInputs(const HSEFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    txtReference_->setText(in.Reference);
    txtReportedBy_->setText(in.ReportedBy);
    txtADIReference_->setText(in.ADIReference);
    txtProjectNo_->setText(in.ProjectNo);
    txtProjectName_->setText(in.ProjectName);
    txtClientName_->setText(in.ClientName);
    const std::pair<ui::DatePicker*, QDate> dates[] = {
        {dtpOccurredFrom_, in.OccurredFrom}, {dtpOccurredTo_, in.OccurredTo}, {dtpReportedFrom_, in.ReportedFrom},
        {dtpReportedTo_, in.ReportedTo},     {dtpTargetFrom_, in.TargetFrom}, {dtpTargetTo_, in.TargetTo},
        {dtpClosedFrom_, in.ClosedFrom},     {dtpClosedTo_, in.ClosedTo},     {dtpNotifiedFrom_, in.NotifiedFrom},
        {dtpNotifiedTo_, in.NotifiedTo}};
    for (const auto& [picker, date] : dates)
        picker->setDate(date);
    chkNotifiable_->setChecked(in.Notifiable);
    for (int i = 0; i < kHSELevelBoxes; ++i)
        chkRisk_.at(i)->setChecked(in.Level[size_t(i)]);
    showBoxes(in);
    loading_ = wasLoading;
}

void frmZAVFilterHSE::showBoxes(const HSEFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    chkOverdue_->setChecked(in.Overdue);
    for (int i = 0; i < kHSEStatusBoxes; ++i)
        chkStatus_.at(i)->setChecked(in.Status[size_t(i)]);
    for (int i = 0; i < kHSECriterionBoxes; ++i)
        chkFilter_[size_t(i)]->setChecked(in.Boxes[size_t(i)]);
    loading_ = wasLoading;
}

template <typename Rule>
void frmZAVFilterHSE::follow(Rule rule)
{
    if (loading_)
        return;
    HSEFilterInputs in = inputs();
    rule(in);
    showBoxes(in);
}

void frmZAVFilterHSE::sscboSystem_CloseUp()
{
    gHSEFilter.TypeID = 0;
    gHSEFilter.Severities = QStringLiteral(";");
    FillSystemLists();
    follow(FollowHSESystem);
}

void frmZAVFilterHSE::sscboType_CloseUp()
{
    const bool wasLoading = loading_;
    loading_ = true;
    fillClassifications(rowId(sscboType_), rowId(sscboClassification1_), rowId(sscboClassification2_),
                        rowId(sscboClassification3_));
    loading_ = wasLoading;
    follow(FollowHSEType);
}

void frmZAVFilterHSE::setSeverityHeight(int twips)
{
    const int height = ui::twips(this, twips);
    if (lstSeverities_->height() != height)
        lstSeverities_->resize(lstSeverities_->width(), height);
}

void frmZAVFilterHSE::hovered(QObject* box)
{
    for (int i = 0; i < chkStatus_.size(); ++i)
        if (box == chkStatus_.at(i))
            ShowHoverLabel(lblStatus_, chkStatus_.at(i), gIHStatusNames[size_t(i + 1)]);
    for (int i = 0; i < chkRisk_.size(); ++i)
        if (box == chkRisk_.at(i))
            ShowHoverLabel(lblRiskLevel_, chkRisk_.at(i), HSELevelBoxName(i));
}

bool frmZAVFilterHSE::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == lstSeverities_)
            setSeverityHeight(kSeveritiesHigh);
        else if (watched == whatPage_)
            setSeverityHeight(kSeveritiesLow);
        else
            hovered(watched);
    }
    return QDialog::eventFilter(watched, event);
}

// --- commands ---

void frmZAVFilterHSE::cmdReset_Click()
{
    const HSEFilterInputs in = ResetHSEFilterInputs(GetRegSetting(QStringLiteral("Location")),
                                                    GetRegSetting(QStringLiteral("ProjectNo")), sys::today());
    loading_ = true;
    chooseFirst(sscboSystem_);
    gHSEFilter.TypeID = 0;
    gHSEFilter.Severities = QStringLiteral(";");
    FillSystemLists();
    SelectRowNamed(*sscboLocation_, in.Location);
    chooseFirst(sscboDepartment_);
    chooseFirst(sscboQADocument_);
    loading_ = false;
    showInputs(in);
}

void frmZAVFilterHSE::cmdRun_Click()
{
    RunHSEFilter(inputs(), gUseNRVDocInfo, gHSEFilter);
    accept();
}

void frmZAVFilterHSE::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
