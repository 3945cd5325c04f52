#include "incidents/frmZAVDetailsHSE.h"

#include "actionservice/ActionsRegister.h"
#include "core/ConfigStores.h"
#include "core/DetailsDialogCycle.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "core/Names.h"
#include "core/RecordsLocation.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "incidents/HSEDetailsRules.h"
#include "incidents/IncidentReferenceLists.h"
#include "lists/ConfigState.h"
#include "lists/DetailsListSources.h"
#include "lists/DetailsParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "riskmodel/RiskMatrix.h"
#include "users/UserAccounts.h"
#include "vault/VaultDocumentLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zav {

using ui::plainTextCrLf;
using ui::chosenId;
using ui::comboNumber;
using ui::namedCombo;
using ui::gridColumn;
using ui::named;
using ui::requiredMark;
using ui::setPlainTextCrLf;
using ui::caption;

namespace {

const QString kRiskLevels[] = {QStringLiteral("Insignificant"), QStringLiteral("Minor"), QStringLiteral("Moderate"),
                               QStringLiteral("Major"), QStringLiteral("Catastrophic")};

const QString kSaveTitle = QStringLiteral(" ZAV - Save Accident/Incident/Hazard");

}  // namespace

int ShowHSEDetails(QWidget* parent, int ihID)
{
    return ShowDetailsDialog<frmZAVDetailsHSE>(parent, gCurrentIHID, ihID);
}

frmZAVDetailsHSE::frmZAVDetailsHSE(QWidget* parent) : QDialog(parent)
{
    ui::setUpDetailsDialog(this, "frmZAVDetailsHSE", QStringLiteral("ZAV - New Accident/Incident/Hazard"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(font().pointSizeF());
    setFont(tahoma);
    build();

    DetailsDialogCycle::Hooks hooks;
    hooks.saveRule = [this] { return R() && D(); };
    hooks.save = [this] { return saveHandling(); };
    hooks.close = [this] { closeDialog(); };
    cycle_ = new DetailsDialogCycle(cmdSave_, QStringLiteral("ZAV - Update Accident/Incident/Hazard"), std::move(hooks));

    load();
}

frmZAVDetailsHSE::~frmZAVDetailsHSE()
{
    delete cycle_;
}

bool frmZAVDetailsHSE::isLoading() const
{
    return cycle_->loading();
}

// ---------------------------------------------------------------- layout

void frmZAVDetailsHSE::build()
{
    resize(ui::twips(this, 9900), ui::twips(this, 8200));

    // Top.
    auto* header = named<QGroupBox>("fraHeader");
    txtReference_ = named<QLineEdit>("txtReference");
    txtReference_->setMaxLength(50);
    lblReferenceHint_ = named<QLabel>("lblReferenceHint", QStringLiteral("(Enter an external identifier otherwise leave blank)"));
    dtpOccurredOn_ = new ui::DatePicker(QStringLiteral("dtpOccurredOn"));
    reportedBy_ = new NamePair("txtReportedBy", cycle_, this);
    txtReportedBy_ = reportedBy_->box();
    dtpReportedOn_ = new ui::DatePicker(QStringLiteral("dtpReportedOn"));
    sscboZAVSystem_ = namedCombo("sscboZAVSystem",
                                {gridColumn("SystemID"), gridColumn("SystemNumber", "System No", 1200),
                                 gridColumn("SystemName", "System", 2400)},
                                "SystemName");
    sscboStatus_ = namedCombo("sscboStatus", {gridColumn("StatusID"), gridColumn("Status", "Status", 2400)}, "Status");
    auto* top = new QGridLayout(header);
    top->addWidget(caption(QStringLiteral("Identifier:")), 0, 0);
    top->addWidget(txtReference_, 0, 1);
    top->addWidget(lblReferenceHint_, 0, 2, 1, 3);
    top->addWidget(caption(QStringLiteral("Occurred On:"), true), 1, 0);
    top->addWidget(dtpOccurredOn_, 1, 1, Qt::AlignLeft);
    top->addWidget(caption(QStringLiteral("Reported By:"), true), 2, 0);
    top->addWidget(txtReportedBy_, 2, 1);
    top->addWidget(caption(QStringLiteral("on"), true), 2, 2);
    top->addWidget(dtpReportedOn_, 2, 3, Qt::AlignLeft);
    top->addWidget(reportedBy_->copy(), 2, 4);
    top->addWidget(caption(QStringLiteral("ZAV System:"), true), 3, 0);
    top->addWidget(sscboZAVSystem_, 3, 1);
    top->addWidget(caption(QStringLiteral("Current Status:")), 3, 2);
    top->addWidget(sscboStatus_, 3, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);

    sstabIncidentHazard_ = named<QTabWidget>("sstabIncidentHazard");

    // Tab 0: Identification.
    fraIdentification_ = named<QWidget>("fraIdentification");
    txtDetails_ = named<QPlainTextEdit>("txtDetails");
    recordedBy_ = new NamePair("txtRecordedBy", cycle_, this);
    txtRecordedBy_ = recordedBy_->box();
    dtpRecordedOn_ = new ui::DatePicker(QStringLiteral("dtpRecordedOn"));
    sscboADIList_ = namedCombo("sscboADIList",
                              {gridColumn("ADIID"), gridColumn("ADIReference", "Reference", 1800),
                               gridColumn("ADIType", "Type", 2000), gridColumn("ZAVSystemID", "ZAVSystemID", 0, true),
                               gridColumn("LocationID", "LocationID", 0, true),
                               gridColumn("DepartmentID", "DepartmentID", 0, true),
                               gridColumn("ProjectID", "ProjectID", 0, true)},
                              "ADIReference");
    sscboLocation_ = makeLocationList();
    sscboDepartment_ = makeDepartmentList();
    sscboJobList_ = makeJobList();
    // Project is the first column of the drop-down.
    if (auto* view = qobject_cast<QTableView*>(sscboJobList_->view())) {
        QHeaderView* columns = view->horizontalHeader();
        columns->moveSection(columns->visualIndex(sscboJobList_->columnIndex(QStringLiteral("Project"))), 0);
    }
    jobFinder_ = new JobFinder(sscboJobList_, [] { return detailsListSources().frmDVXSearchJobs; }, cycle_, this);
    jobFinder_->watchPage(fraIdentification_);
    auto* identification = new QGridLayout(fraIdentification_);
    identification->addWidget(caption(QStringLiteral("Hazard Observed or Accident/Incident Occurring:"), true), 0, 0, 1, 4);
    identification->addWidget(txtDetails_, 1, 0, 1, 4);
    identification->addWidget(caption(QStringLiteral("Recorded By:"), true), 2, 0);
    identification->addWidget(txtRecordedBy_, 2, 1);
    identification->addWidget(caption(QStringLiteral("on"), true), 2, 2);
    identification->addWidget(dtpRecordedOn_, 2, 3, Qt::AlignLeft);
    identification->addWidget(recordedBy_->copy(), 2, 4);
    identification->addWidget(caption(QStringLiteral("Related ADI:")), 3, 0);
    identification->addWidget(sscboADIList_, 3, 1, 1, 3);
    identification->addWidget(caption(QStringLiteral("Office Location:")), 4, 0);
    identification->addWidget(sscboLocation_, 4, 1, 1, 3);
    identification->addWidget(caption(QStringLiteral("Department:")), 5, 0);
    identification->addWidget(sscboDepartment_, 5, 1, 1, 3);
    identification->addWidget(caption(QStringLiteral("Job/Project:")), 6, 0);
    identification->addWidget(sscboJobList_, 6, 1, 1, 3);
    identification->addWidget(jobFinder_->picture(), 6, 4);
    identification->setRowStretch(1, 1);
    identification->setColumnStretch(1, 1);

    // Tab 1: Initial Response.
    auto* response = new QWidget;
    sscboType_ = namedCombo("sscboType",
                           {gridColumn("TypeID"), gridColumn("Type", "Type", 3000), gridColumn("Active", "Active", 0, true)},
                           "Type");
    sscboSeverity_ = namedCombo("sscboSeverity",
                               {gridColumn("SeverityID"), gridColumn("Severity", "Severity", 2400),
                                gridColumn("SeverityDefinition", "Definition", 4000),
                                gridColumn("Active", "Active", 0, true)},
                               "Severity");
    dtpTargetClose_ = new ui::DatePicker(QStringLiteral("dtpTargetClose"));
    chkNotifiable_ = named<QCheckBox>("chkNotifiable", QStringLiteral("Statutory Notifiable:"));
    chkNotifiable_->setLayoutDirection(Qt::RightToLeft);
    lblNotifiedOn_ = named<QLabel>("lblNotifiedOn", QStringLiteral("Authorities Notified On:"));
    dtpNotifiedOn_ = new ui::DatePicker(QStringLiteral("dtpNotifiedOn"));
    txtTracking_ = named<QPlainTextEdit>("txtTracking");
    tracking_ = new TrackingBox(txtTracking_, cycle_,
                                {.stamp = [] { return AIHTrackingStamp(sys::today()); },
                                 .store = [this] {
                                     if (mAIHItem.IHID > 0)
                                         UpdateAIHTracking(mAIHItem.IHID, plainTextCrLf(txtTracking_), mRowRead);
                                 }});
    auto* responseLayout = new QGridLayout(response);
    responseLayout->addWidget(caption(QStringLiteral("Type:"), true), 0, 0);
    responseLayout->addWidget(sscboType_, 0, 1, 1, 3);
    responseLayout->addWidget(caption(QStringLiteral("Severity:"), true), 1, 0);
    responseLayout->addWidget(sscboSeverity_, 1, 1, 1, 3);
    responseLayout->addWidget(caption(QStringLiteral("Target Close:")), 2, 0);
    responseLayout->addWidget(dtpTargetClose_, 2, 1, Qt::AlignLeft);
    responseLayout->addWidget(chkNotifiable_, 3, 0, 1, 2, Qt::AlignLeft);
    responseLayout->addWidget(lblNotifiedOn_, 3, 2);
    responseLayout->addWidget(dtpNotifiedOn_, 3, 3, Qt::AlignLeft);
    responseLayout->addWidget(caption(QStringLiteral("Tracking Notes:")), 4, 0, 1, 4);
    responseLayout->addWidget(txtTracking_, 5, 0, 1, 4);
    responseLayout->setRowStretch(5, 1);
    responseLayout->setColumnStretch(1, 1);
    responseLayout->setColumnStretch(3, 1);

    // Tab 2: Analysis.
    auto* analysis = new QWidget;
    const QList<ui::GridColumn> classificationColumns{gridColumn("ClassificationID"),
                                                      gridColumn("Classification", "Classification", 4000)};
    sscboClassification1_ = namedCombo("sscboClassification1", classificationColumns, "Classification");
    sscboClassification2_ = namedCombo("sscboClassification2", classificationColumns, "Classification");
    sscboClassification3_ = namedCombo("sscboClassification3", classificationColumns, "Classification");
    sscboClassification2_->setParent(analysis);
    sscboClassification3_->setParent(analysis);
    sscboClassification2_->hide();
    sscboClassification3_->hide();
    sscboZAVDocument_ = namedCombo("sscboZAVDocument",
                                  {gridColumn("QADocID"), gridColumn("QADocNo", "Code", 1200),
                                   gridColumn("QADocTitle", "Title", 3000),
                                   gridColumn("QADocCertificate", "Document", 4000)},
                                  "QADocCertificate");
    cboRiskLevel_ = named<QComboBox>("cboRiskLevel");
    txtConsequence_ = named<QLineEdit>("txtConsequence", QStringLiteral("CONSEQUENCE"));
    txtConsequence_->setReadOnly(true);
    txtConsequence_->setAlignment(Qt::AlignCenter);
    ssgrdShowMatrix_ = new ui::DataGrid(QStringLiteral("ssgrdShowMatrix"));
    ssgrdShowMatrix_->setColumns(ShowMatrixGridColumns());
    ssgrdShowMatrix_->setAllowUpdate(false);
    auto* analysisLayout = new QGridLayout(analysis);
    analysisLayout->addWidget(caption(QStringLiteral("Classification:")), 0, 0);
    analysisLayout->addWidget(sscboClassification1_, 0, 1);
    analysisLayout->addWidget(caption(QStringLiteral("ZAV Document:")), 1, 0);
    analysisLayout->addWidget(sscboZAVDocument_, 1, 1);
    analysisLayout->addWidget(caption(QStringLiteral("Risk Level:")), 2, 0);
    analysisLayout->addWidget(cboRiskLevel_, 2, 1, Qt::AlignLeft);
    analysisLayout->addWidget(txtConsequence_, 3, 0, 1, 2);
    analysisLayout->addWidget(ssgrdShowMatrix_, 4, 0, 1, 2);
    analysisLayout->setRowStretch(4, 1);
    analysisLayout->setColumnStretch(1, 1);

    // Tab 3: Actions.
    auto* actions = new QWidget;
    txtCorrectiveAction_ = named<QPlainTextEdit>("txtCorrectiveAction");
    txtPreventiveAction_ = named<QPlainTextEdit>("txtPreventiveAction");
    auto* actionsLayout = new QGridLayout(actions);
    actionsLayout->addWidget(caption(QStringLiteral("Corrective Action:")), 0, 0);
    actionsLayout->addWidget(txtCorrectiveAction_, 1, 0);
    actionsLayout->addWidget(caption(QStringLiteral("Preventive Action:")), 2, 0);
    actionsLayout->addWidget(txtPreventiveAction_, 3, 0);

    // Tab 4: Results.
    auto* results = new QWidget;
    txtRootCause_ = named<QPlainTextEdit>("txtRootCause");
    txtCloseoutReport_ = named<QPlainTextEdit>("txtCloseoutReport");
    lblClosedOn_ = named<QLabel>("lblClosedOn", QStringLiteral("Closed On:"));
    dtpClosedOn_ = new ui::DatePicker(QStringLiteral("dtpClosedOn"));
    cmdAddFiles_ = named<QPushButton>("cmdAddFiles", QStringLiteral("&Add Files"));
    auto* resultsLayout = new QGridLayout(results);
    resultsLayout->addWidget(caption(QStringLiteral("Root Cause:")), 0, 0, 1, 4);
    resultsLayout->addWidget(txtRootCause_, 1, 0, 1, 4);
    resultsLayout->addWidget(caption(QStringLiteral("CloseOut Report: ")), 2, 0, 1, 4);
    resultsLayout->addWidget(txtCloseoutReport_, 3, 0, 1, 4);
    resultsLayout->addWidget(lblClosedOn_, 4, 0);
    resultsLayout->addWidget(dtpClosedOn_, 4, 1, Qt::AlignLeft);
    resultsLayout->addWidget(cmdAddFiles_, 4, 3, Qt::AlignRight);
    resultsLayout->setColumnStretch(2, 1);

    for (QPlainTextEdit* box : {txtDetails_, txtCorrectiveAction_, txtPreventiveAction_, txtRootCause_, txtCloseoutReport_})
        box->setTabChangesFocus(true);

    sstabIncidentHazard_->addTab(fraIdentification_, QStringLiteral("Identification"));
    sstabIncidentHazard_->addTab(response, QStringLiteral("Initial Response"));
    sstabIncidentHazard_->addTab(analysis, QStringLiteral("Analysis"));
    sstabIncidentHazard_->addTab(actions, QStringLiteral("Actions"));
    sstabIncidentHazard_->addTab(results, QStringLiteral("Results"));

    const ui::DetailsButtonBar bar = ui::makeDetailsButtonBar(
        this, [this] { cmdSave_Click(); }, [this] { cmdClose_Click(); }, [this] { cmdHelp_Click(); });
    cmdHelp_ = bar.help;
    cmdHelp_->setFixedSize(ui::twips(this, 450), ui::twips(this, 450));
    cmdSave_ = bar.save;
    cmdClose_ = bar.close;
    cmdAddFiles_->setAutoDefault(false);
    cmdAddFiles_->setDefault(false);
    ui::stackDetailsDialog(this, header, sstabIncidentHazard_, bar);

    routeKeys(
        this,
        {txtReference_, txtReportedBy_, txtRecordedBy_, txtDetails_, txtTracking_, txtCorrectiveAction_,
         txtPreventiveAction_, txtRootCause_, txtCloseoutReport_},
        cycle_, [this](QObject* w, QKeyEvent* k) { return keyPress(w, k); }, [](QObject*, QKeyEvent*) {});
    checkReferenceOnLeaving(
        txtReference_, [this](const QString& reference) { return IsAIHReferenceFree(mAIHItem.IHID, reference); },
        QStringLiteral("This Identifier already exists!"));
    for (NamePair* pair : {reportedBy_, recordedBy_})
        pair->setHooks({.takenBack = [this] { setSave(R() && D()); },
                        .after = [this] { setSave(R() && D()); },
                        .selectOnClick = true});

    // Choices.
    for (ui::DataCombo* list : {sscboZAVSystem_, sscboType_, sscboClassification1_, sscboClassification2_,
                                sscboSeverity_, sscboADIList_, sscboLocation_, sscboDepartment_, sscboJobList_,
                                sscboZAVDocument_})
        connect(list, &QComboBox::activated, this, [this, list] { listPicked(list); });
    connect(sscboStatus_, &QComboBox::activated, this, [this] { sscboStatus_Click(); });
    connect(cboRiskLevel_, &QComboBox::activated, this, [this] { enableSaveWhen(R() && D()); });
    connect(chkNotifiable_, &QCheckBox::clicked, this, [this] { notifiableClicked(); });
    for (ui::DatePicker* picker : {dtpNotifiedOn_, dtpRecordedOn_})
        connect(picker, &ui::DatePicker::dateChanged, this, [this] { enableSaveWhen(R() && D()); });
    // Typing and pasting are judged by the text they leave.
    connect(txtReference_, &QLineEdit::textEdited, this, [this] { setSave(R() && D()); });
    connect(txtDetails_, &QPlainTextEdit::textChanged, this, [this] {
        if (!txtDetails_->isReadOnly())
            setSave(R() && D());
    });
    for (QPlainTextEdit* box : {txtCorrectiveAction_, txtPreventiveAction_, txtRootCause_, txtCloseoutReport_})
        connect(box, &QPlainTextEdit::textChanged, this, [this, box] {
            if (!box->isReadOnly())
                setSave(R() && D() && F());
        });

    // Commands.
    connect(cmdAddFiles_, &QPushButton::clicked, this, [this] { cmdAddFiles_Click(); });
}

// ---------------------------------------------------------------- opening

void frmZAVDetailsHSE::load()
{
    DetailsDialogCycle::Loading loadingNow(*cycle_);

    ShowROMatrix(*ssgrdShowMatrix_, false);
    for (const QString& level : kRiskLevels)
        cboRiskLevel_->addItem(level);

    if (gCurrentIHID == 0)
        loadNew();
    else
        loadExisting();

    jobFinder_->showWhenVaultJobs();
    tracking_->rearm();
}

void frmZAVDetailsHSE::loadNew()
{
    setWindowTitle(QStringLiteral("ZAV - New Accident/Incident/Hazard"));
    mAIHItem = AIHRecord();
    mAIHItem.IHID = 0;
    const QDate today = sys::today();

    GetIncidentStatusList(*sscboStatus_, 0);

    bool numeric = false;
    const int lastADI = GetRegSetting(QStringLiteral("ADIReferenceID")).trimmed().toInt(&numeric);
    fillADIs(true, numeric ? lastADI : 0);
    if (chosenId(sscboADIList_) > 0) {
        GetCertifiedSystems(*sscboZAVSystem_, comboNumber(sscboADIList_, QStringLiteral("ZAVSystemID")), QString(), false,
                            true, true, false, false);
        GetLocations(*sscboLocation_, comboNumber(sscboADIList_, QStringLiteral("LocationID")), QString(), false, true, true);
        GetDepartments(*sscboDepartment_, comboNumber(sscboADIList_, QStringLiteral("DepartmentID")), QString(), true, true);
        GetProjects(*sscboJobList_, comboNumber(sscboADIList_, QStringLiteral("ProjectID")), QString(), true, true);
    } else {
        GetCertifiedSystems(*sscboZAVSystem_, 0, QStringLiteral("Safety"), false, true, true, false, false);
        GetLocations(*sscboLocation_, 0, GetRegSetting(QStringLiteral("CreateLocation")), false, true, true);
        GetDepartments(*sscboDepartment_, 0, GetRegSetting(QStringLiteral("CreateDepartment")), true, true);
        GetProjects(*sscboJobList_, 0, GetRegSetting(QStringLiteral("ProjectNo")), true, true);
    }
    fillDocuments(0);
    if (sscboZAVSystem_->rowCount() > 0) {
        const int system = chosenId(sscboZAVSystem_);
        fillTypes(system, 1);
        if (sscboType_->rowCount() > 0)
            fillClassifications(system, chosenId(sscboType_), 0, 0, 0);
        fillSeverities(system, 0);
    }
    LockAIHControlsByStatus(statusID());
    // No status is chosen before the first save, whatever the locks of
    // status 1 say.
    sscboStatus_->setEnabled(false);
    cboRiskLevel_->setCurrentIndex(2);

    txtReportedBy_->setText(gCurrentUser.UserName);
    if (gCurrentUser.UserName != QLatin1String("Guest"))
        txtRecordedBy_->setText(gCurrentUser.UserName);
    txtReference_->clear();

    dtpOccurredOn_->setDate(today);
    dtpReportedOn_->setDate(today);
    dtpRecordedOn_->setDate(today);
    dtpNotifiedOn_->setDate(ui::kNoDate);
    dtpNotifiedOn_->hide();
    lblNotifiedOn_->hide();
    dtpTargetClose_->setDate(today.addDays(7));
    dtpClosedOn_->setDate(ui::kNoDate);
    dtpClosedOn_->hide();
    lblClosedOn_->hide();
    setPlainTextCrLf(txtTracking_, AIHRaisedTracking(today));

    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        for (int page : {kHSEPageAnalysis, kHSEPageActions, kHSEPageResults})
            sstabIncidentHazard_->setTabVisible(page, false);
        txtReference_->setReadOnly(true);
    }
    sstabIncidentHazard_->setCurrentIndex(kHSEPageIdentification);
}

void frmZAVDetailsHSE::loadExisting()
{
    setWindowTitle(QStringLiteral("ZAV - Edit Accident/Incident/Hazard"));
    // The boxes and the saves from one read of the row.
    mAIHItem = GetAIHDetails(gCurrentIHID, &mRowRead);
    const AIHRecord& r = mAIHItem;
    const QDate today = sys::today();

    GetCertifiedSystems(*sscboZAVSystem_, 0, r.SystemName, false, true, true, false, false);
    const int system = chosenId(sscboZAVSystem_);
    fillTypes(system, r.IHTypeID);
    GetLocations(*sscboLocation_, 0, r.Location, false, true, true);
    GetDepartments(*sscboDepartment_, 0, r.DepartmentName, true, true);
    fillClassifications(system, r.IHTypeID, r.Classification1ID, r.Classification2ID, r.Classification3ID);
    fillSeverities(system, r.IHSeverityID);
    GetIncidentStatusList(*sscboStatus_, r.IHStatusID);
    LockAIHControlsByStatus(statusID());
    fillDocuments(r.QADocID);
    GetProjects(*sscboJobList_, 0, r.ProjectNumber, true, true);
    cboRiskLevel_->setCurrentIndex(MapRiskLevel(0, r.RiskLevel).toInt());
    cboRiskLevel_->setEnabled(chosenId(sscboSeverity_) != kAIHFixedRiskSeverity);

    txtReference_->setText(r.IHReference);
    txtReportedBy_->setText(r.ReportedBy);
    fillADIs(false, r.ADIID);
    txtRecordedBy_->setText(r.RecordedBy);
    setPlainTextCrLf(txtDetails_, r.Details);
    setPlainTextCrLf(txtCorrectiveAction_, r.CorrectiveAction);
    setPlainTextCrLf(txtPreventiveAction_, r.PreventiveAction);
    setPlainTextCrLf(txtRootCause_, r.RootCause);
    setPlainTextCrLf(txtCloseoutReport_, r.CloseoutReport);
    setPlainTextCrLf(txtTracking_, r.IHTracking);

    const auto shown = [&today](const QString& stored) {
        const QDate date = sys::dateFromShortDate(stored);
        return date.isValid() ? date : today;
    };
    dtpOccurredOn_->setDate(shown(r.DateOccurred));
    dtpReportedOn_->setDate(shown(r.DateReported));
    dtpRecordedOn_->setDate(shown(r.DateRecorded));
    dtpNotifiedOn_->setDate(ui::kNoDate);
    dtpClosedOn_->setDate(ui::kNoDate);
    const QDate target = sys::dateFromShortDate(r.TargetCloseOut);
    dtpTargetClose_->setDate(target.isValid() ? target : ui::kNoDate);

    chkNotifiable_->setChecked(r.IsNotifiable);
    dtpNotifiedOn_->setVisible(r.IsNotifiable);
    lblNotifiedOn_->setVisible(r.IsNotifiable);
    if (r.IsNotifiable) {
        const QDate notified = sys::dateFromShortDate(r.DateNotified);
        dtpNotifiedOn_->setDate(notified.isValid() ? notified : today);
    }

    ShowAIHCloseDate();
    lblReferenceHint_->hide();

    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        sstabIncidentHazard_->setCurrentIndex(kHSEPageActions);
        sstabIncidentHazard_->setTabVisible(kHSEPageAnalysis, false);
        sstabIncidentHazard_->setTabVisible(kHSEPageResults, false);
    } else {
        const int page = AIHPageOfStatus(statusID());
        if (page >= 0)
            sstabIncidentHazard_->setCurrentIndex(page);
    }
}

void frmZAVDetailsHSE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        if (mAIHItem.IHID != 0)
            txtCorrectiveAction_->setFocus();
        else
            txtDetails_->setFocus();
    }
}

void frmZAVDetailsHSE::ShowAIHCloseDate()
{
    const QDate closed = sys::dateFromShortDate(mAIHItem.DateClosed);
    if (!closed.isValid()) {
        dtpClosedOn_->setDate(ui::kNoDate);
        dtpClosedOn_->hide();
        lblClosedOn_->hide();
        return;
    }
    dtpClosedOn_->setDate(closed);
    dtpClosedOn_->show();
    lblClosedOn_->show();
    ui::applyInputLocks(this, AIHClosedItemLocks(gCurrentUser.ZAVAccessLevel != kLevelAdministrator));
}

void frmZAVDetailsHSE::LockAIHControlsByStatus(int status)
{
    if (gCurrentUser.ZAVAccessLevel == kLevelAdministrator)
        return;
    ui::applyInputLocks(this, AIHControlLocks(status));
}

// ---------------------------------------------------------------- lists

void frmZAVDetailsHSE::fillADIs(bool recent, int selectID)
{
    const DetailsListSources& sources = detailsListSources();
    if (sources.GetADIsList) {
        sources.GetADIsList(*sscboADIList_,
                            recent ? DetailsListSources::ADIMode::Recent : DetailsListSources::ADIMode::Completed, selectID);
        return;
    }
    sscboADIList_->setRows({QStringLiteral("0\t\t\t\t\t\t")});
    sscboADIList_->setCurrentRow(0);
}

void frmZAVDetailsHSE::fillDocuments(int storedID)
{
    if (gUseNRVDocInfo) {
        VaultDocumentListQuery query;
        query.visibilityKey = QStringLiteral("VISHOJ");
        query.documentID = storedID < 0 ? -storedID : 0;
        RetrieveVaultDocumentList(*sscboZAVDocument_, query);
        return;
    }
    const DetailsListSources& sources = detailsListSources();
    if (sources.GetLinkableDocumentsList) {
        sources.GetLinkableDocumentsList(*sscboZAVDocument_, storedID);
        return;
    }
    sscboZAVDocument_->setRows({QStringLiteral("0\t\t\t")});
    sscboZAVDocument_->setCurrentRow(0);
}

void frmZAVDetailsHSE::fillTypes(int systemID, int selectID)
{
    GetIncidentTypes(*sscboType_, systemID, selectID, false, true);
}

void frmZAVDetailsHSE::fillClassifications(int systemID, int typeID, int select1, int select2, int select3)
{
    GetIncidentClassifications1(*sscboClassification1_, systemID, typeID, select1, true, true);
    GetIncidentClassifications2(*sscboClassification2_, chosenId(sscboClassification1_), select2, true, true);
    GetIncidentClassifications3(*sscboClassification3_, chosenId(sscboClassification2_), select3, true, true);
}

void frmZAVDetailsHSE::fillSeverities(int systemID, int selectID)
{
    GetIncidentSeverityList(systemID, *sscboSeverity_, selectID, false, true);
}

// The lists that belong to the chosen system, as a choice of the system
// fills them.
void frmZAVDetailsHSE::refillForSystem()
{
    const int system = chosenId(sscboZAVSystem_);
    fillTypes(system, 3);
    if (sscboType_->rowCount() > 0)
        fillClassifications(system, chosenId(sscboType_), 0, 0, 0);
    fillSeverities(system, 0);
}

// ---------------------------------------------------------------- save rules

bool frmZAVDetailsHSE::R() const
{
    return !txtReportedBy_->text().trimmed().isEmpty();
}

bool frmZAVDetailsHSE::D() const
{
    return !txtDetails_->toPlainText().trimmed().isEmpty();
}

bool frmZAVDetailsHSE::F() const
{
    return !txtReference_->text().trimmed().isEmpty();
}

bool frmZAVDetailsHSE::loading() const
{
    return cycle_->loading();
}

void frmZAVDetailsHSE::setSave(bool on)
{
    cycle_->setUnsavedChanges(on && !loading());
}

void frmZAVDetailsHSE::enableSaveWhen(bool condition)
{
    if (condition && !loading())
        cycle_->setUnsavedChanges(true);
}

// ---------------------------------------------------------------- events

void frmZAVDetailsHSE::listPicked(ui::DataCombo* list)
{
    if (list == sscboJobList_ && loading())
        return;
    if (list == sscboZAVSystem_) {
        refillForSystem();
    } else if (list == sscboType_) {
        fillClassifications(chosenId(sscboZAVSystem_), chosenId(sscboType_), 0, 0, 0);
    } else if (list == sscboSeverity_) {
        severityPicked();
    } else if (list == sscboADIList_) {
        adiPicked();
    }
    enableSaveWhen(R() && D());
}

void frmZAVDetailsHSE::severityPicked()
{
    if (chosenId(sscboSeverity_) == kAIHFixedRiskSeverity) {
        cboRiskLevel_->setCurrentText(kAIHFixedRiskLevel);
        cboRiskLevel_->setEnabled(false);
    } else {
        cboRiskLevel_->setEnabled(true);
    }
}

void frmZAVDetailsHSE::adiPicked()
{
    const auto pick = [](ui::DataCombo* target, int id) {
        if (!target->selectId(id) && target->rowCount() > 0)
            target->setCurrentRow(0);
    };
    const int systemBefore = chosenId(sscboZAVSystem_);
    const int system = comboNumber(sscboADIList_, QStringLiteral("ZAVSystemID"));
    pick(sscboZAVSystem_, system > 0 ? system : kAIHDefaultADISystem);
    pick(sscboLocation_, comboNumber(sscboADIList_, QStringLiteral("LocationID")));
    pick(sscboDepartment_, comboNumber(sscboADIList_, QStringLiteral("DepartmentID")));
    pick(sscboJobList_, comboNumber(sscboADIList_, QStringLiteral("ProjectID")));
    // Types and severities are numbered within their system: the ones shown
    // must be the new system's.
    if (chosenId(sscboZAVSystem_) != systemBefore)
        refillForSystem();
}

void frmZAVDetailsHSE::notifiableClicked()
{
    const bool ticked = chkNotifiable_->isChecked();
    dtpNotifiedOn_->setDate(ticked ? sys::today() : ui::kNoDate);
    dtpNotifiedOn_->setVisible(ticked);
    lblNotifiedOn_->setVisible(ticked);
    enableSaveWhen(R() && D());
}

bool frmZAVDetailsHSE::keyPress(QObject* watched, QKeyEvent* key)
{
    const int code = ui::typedCharCode(key);
    const bool types = code >= 0 || ui::isDeleteKey(key->key());
    // Save is judged on the text a change leaves (textEdited, textChanged),
    // so that a paste and the first character count.
    if (watched == txtReference_)
        return !AIHLineBoxTakesChar(code);
    if (watched == txtReportedBy_ || watched == txtRecordedBy_)
        return !AIHLineBoxTakesChar(code);
    if (watched == txtDetails_) {
        if (txtDetails_->isReadOnly())
            return (code >= 0 && code != 3) || ui::isDeleteKey(key->key());  // copying stays possible
        return false;
    }
    if (watched == txtCorrectiveAction_ || watched == txtPreventiveAction_ || watched == txtRootCause_ ||
        watched == txtCloseoutReport_) {
        if (static_cast<QPlainTextEdit*>(watched)->isReadOnly())
            return (code >= 0 && code != 3) || ui::isDeleteKey(key->key());
        return false;
    }
    if (watched == txtTracking_) {
        if (types)
            enableSaveWhen(R() && F() && !txtTracking_->isReadOnly());
        return false;
    }
    return false;
}

// ---------------------------------------------------------------- status

int frmZAVDetailsHSE::statusID() const
{
    return chosenId(sscboStatus_);
}

void frmZAVDetailsHSE::putStatusBack()
{
    DetailsDialogCycle::Loading loadingNow(*cycle_);
    // A held item without a status (not found on its reload) has no row to
    // go back to: the list then shows nothing chosen.
    if (!sscboStatus_->selectId(mAIHItem.IHStatusID))
        sscboStatus_->setCurrentRow(-1);
}

void frmZAVDetailsHSE::putTrackingLine(const QString& text)
{
    QString line = AIHTrackingLine(sys::today(), text);
    line.chop(2);  // the box keeps its lines with LF
    txtTracking_->setPlainText(line + QLatin1Char('\n') + txtTracking_->toPlainText());
}

void frmZAVDetailsHSE::cleanBox(QPlainTextEdit* box)
{
    const QString cleaned = ReplaceTabs(box->toPlainText(), QStringLiteral(" "));
    if (cleaned != box->toPlainText()) {
        DetailsDialogCycle::Loading loadingNow(*cycle_);
        box->setPlainText(cleaned);
    }
}

void frmZAVDetailsHSE::sscboStatus_Click()
{
    if (loading() || mAIHItem.IHID <= 0)
        return;
    const int chosen = statusID();
    const QString chosenName = sscboStatus_->text();
    const QString trackingBefore = txtTracking_->toPlainText();

    const auto refuse = [&](const AIHStatusRefusal& refusal) {
        putStatusBack();
        if (!refusal.text.isEmpty())
            ui::msgBox(refusal.text, ui::Buttons::OKOnly, refusal.warning ? ui::Icon::Exclamation : ui::Icon::Information,
                       refusal.title);
        LockAIHControlsByStatus(statusID());
    };
    // A status stored through SaveAIHItem; on a failure the list and the
    // notes go back to what is stored and what was typed is kept to save.
    const auto store = [&] {
        if (!SaveAIHItem(mAIHItem.IHID)) {
            putStatusBack();
            txtTracking_->setPlainText(trackingBefore);
            cycle_->setUnsavedChanges(true);
            return false;
        }
        mAIHItem = GetAIHDetails(mAIHItem.IHID);
        cycle_->setUnsavedChanges(false);
        return true;
    };
    const auto texts = [this] {
        return AIHStatusTexts{txtDetails_->toPlainText(), txtCorrectiveAction_->toPlainText(),
                              txtPreventiveAction_->toPlainText(), txtRootCause_->toPlainText(),
                              txtCloseoutReport_->toPlainText()};
    };

    switch (chosen) {
    case 1:
    case 2:
    case 3:
    case 4: {
        const AIHStatusRefusal refusal = CheckAIHStatus(chosen, chosenName, texts());
        if (refusal.refused) {
            refuse(refusal);
            return;
        }
        if (chosen != 1)
            putTrackingLine(AIHStatusTrackingText(chosen, gCurrentUser.UserName));
        if (!cycle_->save()) {
            // Refused or failed: nothing of the change is stored, and Save
            // keeps its state.
            putStatusBack();
            txtTracking_->setPlainText(trackingBefore);
        }
        break;
    }
    case 5:
    case 6: {
        cleanBox(txtCorrectiveAction_);
        cleanBox(txtPreventiveAction_);
        if (chosen == 6)
            cleanBox(txtRootCause_);
        const AIHStatusRefusal refusal = CheckAIHStatus(chosen, chosenName, texts());
        if (refusal.refused) {
            refuse(refusal);
            return;
        }
        putTrackingLine(AIHStatusTrackingText(chosen, gCurrentUser.UserName));
        if (store() && chosen == 6)
            ShowAIHCloseDate();
        break;
    }
    case kIHClosedStatusID: {
        AIHStatusRefusal refusal = CheckAIHCloseTexts(texts());
        if (!refusal.refused)
            refusal = CheckAIHOpenActions(GetOpenActions(ModuleNo(ZavModule::AccidentIncidentAndHazard), mAIHItem.IHID));
        if (refusal.refused) {
            refuse(refusal);
            return;
        }
        for (QPlainTextEdit* box : {txtCloseoutReport_, txtRootCause_, txtPreventiveAction_, txtCorrectiveAction_})
            cleanBox(box);
        refusal = CheckAIHStatus(chosen, chosenName, texts());
        if (refusal.refused) {
            refuse(refusal);
            return;
        }
        QDate closedOn;
        while (!closedOn.isValid()) {
            const std::optional<QString> answer = ui::inputBox(
                QStringLiteral("ZAV - Accident/Incident/Hazard Closed"),
                QStringLiteral("Please enter the date this Incident or Hazard was closed."),
                sys::toShortDate(sys::isoDate(sys::today())));
            if (!answer || answer->trimmed().isEmpty()) {
                putStatusBack();
                return;
            }
            closedOn = AIHDateOfAnswer(*answer);
        }
        const QDate closedBefore = dtpClosedOn_->date();
        const bool closedShownBefore = dtpClosedOn_->isVisibleTo(this);
        dtpClosedOn_->setDate(closedOn);
        dtpClosedOn_->show();
        lblClosedOn_->show();
        putTrackingLine(AIHStatusTrackingText(chosen, gCurrentUser.UserName));
        if (store()) {
            ShowAIHCloseDate();
        } else {
            dtpClosedOn_->setDate(closedBefore);
            dtpClosedOn_->setVisible(closedShownBefore);
            lblClosedOn_->setVisible(closedShownBefore);
        }
        break;
    }
    default: break;
    }
    LockAIHControlsByStatus(statusID());
}

// ---------------------------------------------------------------- saving

AIHValues frmZAVDetailsHSE::shownValues() const
{
    AIHValues v;
    v.reference = txtReference_->text();
    v.occurredOn = dtpOccurredOn_->date();
    v.reportedOn = dtpReportedOn_->date();
    v.reportedBy = txtReportedBy_->text();
    v.adiID = comboNumber(sscboADIList_, QStringLiteral("ADIID"));
    v.recordedOn = dtpRecordedOn_->date();
    v.recordedBy = txtRecordedBy_->text();
    v.targetClose = dtpTargetClose_->date();
    v.details = plainTextCrLf(txtDetails_);
    v.locationID = chosenId(sscboLocation_);
    v.departmentID = chosenId(sscboDepartment_);
    v.projectID = chosenId(sscboJobList_);
    v.severityID = chosenId(sscboSeverity_);
    v.notifiable = chkNotifiable_->isChecked();
    v.notifiedOn = dtpNotifiedOn_->date();
    v.systemID = chosenId(sscboZAVSystem_);
    v.typeID = chosenId(sscboType_);
    v.riskLevel = cboRiskLevel_->currentText();
    v.classification1ID = sscboClassification1_->text().isEmpty() ? 0 : chosenId(sscboClassification1_);
    v.classification2ID = sscboClassification2_->text().isEmpty() ? 0 : chosenId(sscboClassification2_);
    v.classification3ID = sscboClassification3_->text().isEmpty() ? 0 : chosenId(sscboClassification3_);
    v.qaDocID = chosenId(sscboZAVDocument_);
    v.statusID = statusID();
    v.correctiveAction = plainTextCrLf(txtCorrectiveAction_);
    v.preventiveAction = plainTextCrLf(txtPreventiveAction_);
    v.rootCause = plainTextCrLf(txtRootCause_);
    v.closeoutReport = plainTextCrLf(txtCloseoutReport_);
    v.tracking = plainTextCrLf(txtTracking_);
    v.closedOn = dtpClosedOn_->date();
    return v;
}

bool frmZAVDetailsHSE::SaveAIHItem(int id)
{
    if (id == 0)
        mRowRead = AIHRowRead();
    const int written = zav::SaveAIHItem(id, shownValues(), mRowRead);
    if (written > 0 && id == 0)
        gCurrentIHID = written;
    return written > 0;
}

bool frmZAVDetailsHSE::saveHandling()
{
    txtReference_->setText(txtReference_->text().trimmed());
    const auto refuse = [](const QString& text) {
        ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Exclamation, kSaveTitle);
        return false;
    };
    // Blanks alone are no text: a record without them would be empty.
    if (txtDetails_->toPlainText().trimmed().isEmpty())
        return refuse(QStringLiteral("The item must have details."));
    if (txtReportedBy_->text().trimmed().isEmpty())
        return refuse(QStringLiteral("The item must have a Report By."));
    if (txtRecordedBy_->text().trimmed().isEmpty())
        return refuse(QStringLiteral("The item must have a Recorded By."));

    if (gCurrentIHID != 0) {
        if (!SaveAIHItem(mAIHItem.IHID))
            return false;  // what was typed stays, still to be saved
        cycle_->setUnsavedChanges(false);
        mAIHItem = GetAIHDetails(mAIHItem.IHID);
        return true;
    }

    if (!SaveAIHItem(0)) {
        ui::msgBox(QStringLiteral("Sorry, the item could not be created."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Raise New Accident/Incident/Hazard"));
        return false;
    }
    if (gCurrentUser.ZAVAccessLevel == kLevelUser) {
        cycle_->setUnsavedChanges(false);
        closeDialog();
        return true;
    }
    setWindowTitle(QStringLiteral("ZAV - Edit Accident/Incident/Hazard"));
    mAIHItem = GetAIHDetails(gCurrentIHID);
    txtReference_->setText(mAIHItem.IHReference);
    sscboStatus_->setEnabled(true);
    cycle_->setUnsavedChanges(false);
    SaveRegSetting(sscboLocation_->text().trimmed(), QStringLiteral("CreateLocation"));
    SaveRegSetting(sscboDepartment_->text().trimmed(), QStringLiteral("CreateDepartment"));
    SaveRegSetting(QString::number(comboNumber(sscboADIList_, QStringLiteral("ADIID"))), QStringLiteral("ADIReferenceID"));
    return true;
}

void frmZAVDetailsHSE::closeDialog()
{
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------- commands

void frmZAVDetailsHSE::cmdSave_Click()
{
    cycle_->save();
}

void frmZAVDetailsHSE::cmdClose_Click()
{
    cycle_->close();
}

void frmZAVDetailsHSE::cmdHelp_Click()
{
    ShowHelpContext(AIHHelpContext(gCurrentIHID == 0, sstabIncidentHazard_->currentIndex()));
}

void frmZAVDetailsHSE::cmdAddFiles_Click()
{
    // A stored incident's folder is named after its stored identifier, as
    // the dashboard names it.
    const QString reference = mAIHItem.IHID > 0 ? mAIHItem.IHReference.trimmed() : txtReference_->text().trimmed();
    if (reference.isEmpty()) {
        ui::msgBox(QStringLiteral("Invalid item Identifier!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Open Accident/Incident/Hazard Records"));
        return;
    }
    ui::WaitCursor wait;
    const QString folder = AIHRecordsFolder(reference);
    CreateSubFolders(kRecordIncident, folder);
    ShellOpenFile(this, folder, kShowNormal);
}

void frmZAVDetailsHSE::imgFindJob_Click()
{
    jobFinder_->click();
}

}  // namespace zav
