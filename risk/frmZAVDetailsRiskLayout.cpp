// The controls of the risk/opportunity dialog, its tabs and the signals
// that reach its handlers; what the handlers do is in frmZAVDetailsRisk.cpp.
#include "risk/frmZAVDetailsRisk.h"

#include "core/AccessRights.h"
#include "core/DetailsDialogCycle.h"
#include "lists/DetailsParts.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/WidgetHelpers.h"
#include "risk/RiskDetailsRules.h"
#include "users/UserAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zav {

namespace {

// The vault's job search, once that area has put it here.
std::function<QString(int, const QString&)>& jobSearch()
{
    // Held inside the function, so it is constructed on the first call and exists even if
    // SetRiskJobSearch runs during another file's static initialisation. The reference returned
    // lets the setter and the reader in build() share one object.
    static std::function<QString(int, const QString&)> search;
    return search;
}

using ui::gridColumn;
using ui::named;
using ui::namedCombo;
using ui::requiredMark;

}  // namespace


// Replaces the search for the whole program, not for one dialog. The lambda that build() gives the
// JobFinder calls jobSearch() again when it runs, so a dialog already open picks up a search set
// later. Until this is called the function is empty, and calling an empty std::function throws, so
// its users must test it first.
void SetRiskJobSearch(std::function<QString(int jobID, const QString& jobNo)> search)
{
    jobSearch() = std::move(search);
}

// Makes the widgets page by page, puts them into tabs and a button bar, and connects signals last,
// because the key routing, hooks and connections take the widget pointers and need them set. The
// name pairs, the job finder, the tracking box and the key routing all work with the same cycle_.
void frmZAVDetailsRisk::build()
{
    // A twip is 1/1440 inch, so 9600 by 7600 comes to about 640 by 507 pixels at 96 dpi. Passing
    // the dialog lets the conversion follow its screen.
    resize(ui::twips(this, 9600), ui::twips(this, 7600));

    // Header.
    auto* header = named<QGroupBox>("fraHeader");
    txtReference_ = named<QLineEdit>("txtReference");
    // The limit holds for setText as well as for typing: Qt cuts longer text at 50 characters, so
    // a longer stored reference would be shown shortened.
    txtReference_->setMaxLength(50);
    Label14_ = named<QLabel>("Label14", QStringLiteral("(Enter an identifier otherwise leave blank)"));
    raisedBy_ = new NamePair("txtRaisedBy", cycle_, this);
    // The box belongs to the NamePair and is kept here under its form name for the layout, the key
    // routing and the change signals. Creating a second line edit instead would leave the pair
    // completing names in a box nobody sees.
    txtRaisedBy_ = raisedBy_->box();
    dtpRaisedOn_ = new ui::DatePicker(QStringLiteral("dtpRaisedOn"));
    sscboStatus_ = namedCombo("sscboStatus", {gridColumn("StatusID"), gridColumn("Status", "Status", 2600)}, "Status");
    sscboZAVSystem_ = namedCombo("sscboZAVSystem",
                            {gridColumn("SystemID"), gridColumn("SystemNumber", "System No", 1200),
                             gridColumn("SystemName", "System", 2400)},
                            "SystemName");
    // An explicit hide() survives the showing of the dialog, so the list and its caption stay out
    // of sight and the grid gives them no room. The list must still be created, since it is placed
    // in the grid and connected to listPicked below.
    sscboZAVSystem_->hide();
    auto* Label12 = named<QLabel>("Label12", QStringLiteral("ZAV System:"));
    Label12->hide();
    // Widgets are made without a parent. Adding them to a layout installed on the group box makes
    // the group box their parent, which then deletes them. A widget left out of a layout would
    // need a parent given by hand.
    auto* top = new QGridLayout(header);
    ui::placeReferenceAndRaisedRows(top, txtReference_, Label14_, txtRaisedBy_, raisedBy_->copy(), dtpRaisedOn_);
    // Row 2 is the first one filled directly; the rows for the reference and for who raised the
    // item come from the call above. An extra row there means moving the row numbers here.
    top->addWidget(new QLabel(QStringLiteral("Current Status:")), 2, 0);
    top->addWidget(sscboStatus_, 2, 2);
    top->addWidget(Label12, 2, 3);
    top->addWidget(sscboZAVSystem_, 2, 5);
    // Columns 2 and 5 hold the inputs and share spare width equally, while the captions keep their
    // natural size.
    top->setColumnStretch(2, 1);
    top->setColumnStretch(5, 1);

    sstabRisk_ = named<QTabWidget>("sstabRisk");

    // Page 0: Identify.
    FramePlus2_ = named<QWidget>("FramePlus2");
    txtDetails_ = named<QPlainTextEdit>("txtDetails");
    // By default a plain text edit takes Tab as a character, which would trap keyboard users in
    // the box. With this set, Tab moves to the next control, as it does from the line edits. The
    // cause and control strategy boxes need the same.
    txtDetails_->setTabChangesFocus(true);
    sscboLocation_ = makeLocationList();
    sscboDepartment_ = makeDepartmentList();
    sscboJobList_ = makeJobList("JobID", "Job");
    // The search is passed as a lambda that fetches it, not as a copy taken now, so the finder
    // does not keep the empty function of a dialog built before SetRiskJobSearch was called.
    jobFinder_ = new JobFinder(sscboJobList_, [] { return jobSearch(); }, cycle_, this);
    jobFinder_->watchPage(FramePlus2_);
    auto* identify = new QGridLayout(FramePlus2_);
    auto* detailsCaption = new QHBoxLayout;
    detailsCaption->addWidget(new QLabel(QStringLiteral("Risk or Opportunity Details (What MAY or MAY NOT happen):")));
    detailsCaption->addWidget(requiredMark());
    detailsCaption->addStretch(1);
    identify->addLayout(detailsCaption, 0, 0, 1, 4);
    identify->addWidget(txtDetails_, 1, 0, 1, 4);
    identify->addWidget(new QLabel(QStringLiteral("Office Location:")), 2, 0);
    identify->addWidget(sscboLocation_, 2, 1, 1, 2);
    identify->addWidget(new QLabel(QStringLiteral("Department:")), 3, 0);
    identify->addWidget(sscboDepartment_, 3, 1, 1, 2);
    identify->addWidget(new QLabel(QStringLiteral("Job/Project:")), 4, 0);
    identify->addWidget(sscboJobList_, 4, 1, 1, 2);
    identify->addWidget(jobFinder_->picture(), 4, 3);
    // Row 1, the details box, takes the spare height, so the lists below it stay together at the
    // bottom when the dialog grows.
    identify->setRowStretch(1, 1);
    identify->setColumnStretch(1, 1);

    // Page 1: Analyse.
    auto* analyse = new QWidget;
    // Details and Active are given no width: the row carries their values, but the user picks by
    // Type. The classification, control and treatment lists follow the same pattern for Active.
    sscboType_ = namedCombo("sscboType",
                       {gridColumn("TypeID"), gridColumn("Type", "Type", 3000),
                        gridColumn("TypeDetails", "Details", 0, true),
                        gridColumn("Active", "Active", 0, true)},
                       "Type");
    sscboLikelihood_ = namedCombo("sscboLikelihood",
                                  {gridColumn("LikelihoodID"), gridColumn("Likelihood", "Likelihood", 3000)},
                             "Likelihood");
    sscboClassification_ = namedCombo("sscboClassification",
                                 {gridColumn("ClassificationID"), gridColumn("Classification", "Classification", 3000),
                                  gridColumn("ClassificationDetails", "Details", 0, true),
                                  gridColumn("Active", "Active", 0, true)},
                                 "Classification");
    chkConfidential_ = named<QCheckBox>("chkConfidential", QStringLiteral("Confidential (For our eyes only)"));
    txtCause_ = named<QPlainTextEdit>("txtCause");
    txtCause_->setTabChangesFocus(true);
    auto* analyseLayout = new QGridLayout(analyse);
    analyseLayout->addWidget(new QLabel(QStringLiteral("Item Type:")), 0, 0);
    analyseLayout->addWidget(sscboType_, 0, 1);
    analyseLayout->addWidget(new QLabel(QStringLiteral("Likelihood:")), 1, 0);
    analyseLayout->addWidget(sscboLikelihood_, 1, 1);
    analyseLayout->addWidget(new QLabel(QStringLiteral("Classification:")), 2, 0);
    analyseLayout->addWidget(sscboClassification_, 2, 1);
    analyseLayout->addWidget(chkConfidential_, 3, 1);
    analyseLayout->addWidget(new QLabel(QStringLiteral("Possible Cause:")), 4, 0, Qt::AlignTop);
    analyseLayout->addWidget(txtCause_, 4, 1);
    analyseLayout->setRowStretch(4, 1);
    analyseLayout->setColumnStretch(1, 1);

    // Page 2: Evaluate.
    auto* evaluate = new QWidget;
    sscboControl_ = namedCombo("sscboControl",
                          {gridColumn("ControlID"), gridColumn("Control", "Control", 3000),
                           gridColumn("Active", "Active", 0, true)},
                          "Control");
    sscboControlImpact_ =
        namedCombo("sscboControlImpact", {gridColumn("ImpactID"), gridColumn("Impact", "Impact", 3000)}, "Impact");
    txtControlStrategy_ = named<QPlainTextEdit>("txtControlStrategy");
    txtControlStrategy_->setTabChangesFocus(true);
    auto* evaluateLayout = new QGridLayout(evaluate);
    evaluateLayout->addWidget(new QLabel(QStringLiteral("Control Required:")), 0, 0);
    evaluateLayout->addWidget(sscboControl_, 0, 1);
    evaluateLayout->addWidget(new QLabel(QStringLiteral("Control Impact:")), 1, 0);
    evaluateLayout->addWidget(sscboControlImpact_, 1, 1);
    evaluateLayout->addWidget(new QLabel(QStringLiteral("Control Strategy:")), 2, 0, Qt::AlignTop);
    evaluateLayout->addWidget(txtControlStrategy_, 2, 1);
    evaluateLayout->setRowStretch(2, 1);
    evaluateLayout->setColumnStretch(1, 1);

    // Page 3: Treat.
    auto* treat = new QWidget;
    sscboTreatment_ = namedCombo("sscboTreatment",
                            {gridColumn("TreatmentID"), gridColumn("Treatment", "Treatment", 3000),
                             gridColumn("Active", "Active", 0, true)},
                            "Treatment");
    assignedTo_ = new NamePair("txtAssignedTo", cycle_, this);
    // As with txtRaisedBy_, this is the pair's own box; the pair's copy() goes beside it in the
    // same grid row.
    txtAssignedTo_ = assignedTo_->box();
    txtAssignedTo_->setToolTip(QStringLiteral("Enter surname "));
    txtPosition_ = named<QLineEdit>("txtPosition");
    txtEmailContact_ = named<QLineEdit>("txtEmailContact");
    cmdSend_ = named<QPushButton>("cmdSend", QStringLiteral("&Send"));
    // Starts disabled, and nothing in build() enables it, so whoever decides that there is
    // something to send has to switch it on. cmdCancel_ starts the same way.
    cmdSend_->setEnabled(false);
    auto* treatLayout = new QGridLayout(treat);
    treatLayout->addWidget(new QLabel(QStringLiteral("Treatment:")), 0, 0);
    treatLayout->addWidget(sscboTreatment_, 0, 1, 1, 2);
    treatLayout->addWidget(new QLabel(QStringLiteral("Assigned To:")), 1, 0);
    treatLayout->addWidget(txtAssignedTo_, 1, 1, 1, 2);
    treatLayout->addWidget(assignedTo_->copy(), 1, 3);
    treatLayout->addWidget(new QLabel(QStringLiteral("Position:")), 2, 0);
    treatLayout->addWidget(txtPosition_, 2, 1, 1, 2);
    treatLayout->addWidget(new QLabel(QStringLiteral("Email Contact:")), 3, 0);
    treatLayout->addWidget(txtEmailContact_, 3, 1);
    treatLayout->addWidget(cmdSend_, 3, 2, Qt::AlignLeft);
    treatLayout->setRowStretch(4, 1);
    treatLayout->setColumnStretch(1, 1);

    // Page 4: Monitor.
    auto* monitor = new QWidget;
    cboResidualRisk_ = named<QComboBox>("cboResidualRisk");
    cboResidualRisk_->setEditable(true);
    // An editable combo appends typed text to its list on Enter by default. NoInsert keeps free
    // text in the edit box without adding it as a new level.
    cboResidualRisk_->setInsertPolicy(QComboBox::NoInsert);
    dtpNextReview_ = new ui::DatePicker(QStringLiteral("dtpNextReview"));
    txtTracking_ = named<QPlainTextEdit>("txtTracking");
    // The stamp is a function, not a finished string, so the date is taken when a stamp is asked
    // for. A dialog left open past midnight then stamps the new day, not the day it was opened.
    tracking_ = new TrackingBox(txtTracking_, cycle_, {.stamp = [] { return RiskTrackingStamp(sys::today()); }});
    cmdAddFiles_ = named<QPushButton>("cmdAddFiles", QStringLiteral("&Add Files"));
    lblClosedOn_ = named<QLabel>("lblClosedOn", QStringLiteral("Closed On:"));
    dtpClosedOn_ = new ui::DatePicker(QStringLiteral("dtpClosedOn"));
    // Caption and picker are hidden as a pair and have to be shown as a pair. They keep their
    // cells in the grid, so showing them later needs no change to the layout.
    lblClosedOn_->hide();
    dtpClosedOn_->hide();
    auto* monitorLayout = new QGridLayout(monitor);
    monitorLayout->addWidget(new QLabel(QStringLiteral("Residual Risk:")), 0, 0);
    monitorLayout->addWidget(cboResidualRisk_, 0, 1, Qt::AlignLeft);
    monitorLayout->addWidget(new QLabel(QStringLiteral("Next Review:")), 0, 2);
    monitorLayout->addWidget(dtpNextReview_, 0, 3, Qt::AlignLeft);
    monitorLayout->addWidget(new QLabel(QStringLiteral("Tracking Notes:")), 1, 0, Qt::AlignTop);
    monitorLayout->addWidget(txtTracking_, 1, 1, 1, 3);
    monitorLayout->addWidget(cmdAddFiles_, 2, 1, Qt::AlignLeft);
    monitorLayout->addWidget(lblClosedOn_, 2, 2, Qt::AlignRight);
    monitorLayout->addWidget(dtpClosedOn_, 2, 3, Qt::AlignLeft);
    monitorLayout->setRowStretch(1, 1);
    monitorLayout->setColumnStretch(1, 1);
    monitorLayout->setColumnStretch(3, 1);

    // The order of these calls sets the tab indexes: Identify is 0, Analyse 1, Evaluate 2, Treat 3
    // and Monitor 4. A tab inserted between them shifts the later ones, so code that selects a tab
    // by number must change with it. addTab also makes the tab widget the owner of the page.
    sstabRisk_->addTab(FramePlus2_, QStringLiteral("Identify"));
    sstabRisk_->addTab(analyse, QStringLiteral("Analyse"));
    sstabRisk_->addTab(evaluate, QStringLiteral("Evaluate"));
    sstabRisk_->addTab(treat, QStringLiteral("Treat"));
    sstabRisk_->addTab(monitor, QStringLiteral("Monitor"));

    // cmdSave_ and cmdClose_ are not created in this function and are first used after this call,
    // so keep it ahead of the lines that rename Close and place Cancel.
    const ui::DetailsButtonBar bar = makeButtonBar([this] { cmdHelp_Click(); }, 450);
    // The access key moves to Alt+L because &Cancel takes Alt+C; if both used C, Qt would treat
    // the shortcut as ambiguous and click neither.
    cmdClose_->setText(QStringLiteral("C&lose"));
    cmdCancel_ = named<QPushButton>("cmdCancel", QStringLiteral("&Cancel"));
    cmdCancel_->setEnabled(false);
    // Inserting at the index of Save puts Cancel directly before it. Were Save not in this layout,
    // indexOf would give -1 and Cancel would go to the end.
    bar.layout->insertWidget(bar.layout->indexOf(cmdSave_), cmdCancel_);
    // Qt makes push buttons in a dialog auto-default, so Enter in a line edit could otherwise
    // press one of these. It has to follow the creation of cmdCancel_, the last of the three.
    ui::takesNoEnter({cmdSend_, cmdAddFiles_, cmdCancel_});
    ui::stackDetailsDialog(this, header, sstabRisk_, bar);

    // A text box missing from this list does not get its keys to keyPress and keyRelease, so a new
    // box has to be added here as well as to its page.
    routeKeys(
        this,
        {txtReference_, txtRaisedBy_, txtDetails_, txtCause_, txtControlStrategy_, txtAssignedTo_, txtPosition_,
         txtEmailContact_, txtTracking_},
        cycle_, [this](QObject* w, QKeyEvent* k) { return keyPress(w, k); },
        [this](QObject* w, QKeyEvent* k) { keyRelease(w, k); });
    // The lambda reads gCurrentRiskID when the check runs, not now, so the test uses the item that
    // is current when the user leaves the box, even if the number changed after build().
    checkReferenceOnLeaving(
        txtReference_, [](const QString& reference) { return IsROReferenceFree(gCurrentRiskID, reference); },
        QStringLiteral("Risk/Opportunity Reference already exists!"));
    raisedBy_->setHooks({.completed =
                             [this](const QString& name) {
                                 txtEmailContact_->setText(GetUserField(QStringLiteral("EmailContact"), std::nullopt,
                                                                        std::nullopt, name));
                             },
                         .selectOnClick = true});
    // Shared by two cases, a name that is not known and a name taken back. Either way the address
    // and position of the person named before must not remain beside a different name.
    const auto clearContact = [this] {
        txtEmailContact_->clear();
        txtPosition_->clear();
    };
    // The after hook refreshes the buttons because txtAssignedTo_ is left out of the
    // onEditableChange lists below. Without the hook, a new assignee would not reach
    // UpdateRiskSaveButtons from this box itself.
    assignedTo_->setHooks({.completed =
                               [this](const QString& name) {
                                   txtEmailContact_->setText(GetUserField(QStringLiteral("EmailContact"), std::nullopt,
                                                                          std::nullopt, name));
                                   txtPosition_->setText(
                                       GetUserField(QStringLiteral("UserRole"), std::nullopt, std::nullopt, name));
                               },
                           .unknown = clearContact,
                           .takenBack = clearContact,
                           .after = [this] { UpdateRiskSaveButtons(); }});

    // Choices.
    for (ui::DataCombo* list : {sscboZAVSystem_, sscboLocation_, sscboDepartment_, sscboJobList_, sscboType_,
                                sscboLikelihood_, sscboClassification_, sscboControl_, sscboControlImpact_,
                                sscboTreatment_})
        connect(list, &QComboBox::activated, this, [this, list] { listPicked(list); });
    // QComboBox::activated comes from a choice by the user, not from setCurrentIndex, so filling
    // the lists in code runs neither statusPicked nor listPicked. The status has its own handler
    // and is therefore absent from the loop above.
    connect(sscboStatus_, &QComboBox::activated, this, [this] { statusPicked(); });
    // A level chosen from the list saves at once.
    connect(cboResidualRisk_, &QComboBox::activated, this, [this] {
        if (!loading())
            cmdSave_Click();
    });
    // The signal is clicked, not toggled: setChecked while a record is loaded does not emit it, so
    // the buttons are not refreshed by the dialog's own filling.
    connect(chkConfidential_, &QCheckBox::clicked, this, [this] { UpdateRiskSaveButtons(); });
    for (ui::DatePicker* picker : {dtpRaisedOn_, dtpNextReview_, dtpClosedOn_})
        connect(picker, &ui::DatePicker::dateChanged, this, [this] { UpdateRiskSaveButtons(); });
    // Two calls are needed because the plain text edits and the line edits are different types and
    // cannot share one list.
    ui::onEditableChange(this, {txtDetails_, txtCause_, txtControlStrategy_, txtTracking_},
                         [this] { UpdateRiskSaveButtons(); });
    ui::onEditableChange(this, {txtReference_, txtRaisedBy_, txtPosition_}, [this] { UpdateRiskSaveButtons(); });
    // textChanged is also emitted by setText, so an address filled in by the name hooks clears the
    // notified flag just as typing does. That is also why loading() is tested: showing a stored
    // address must not make its assignee count as not notified.
    connect(txtEmailContact_, &QLineEdit::textChanged, this, [this] {
        if (!loading())
            mbAssigneeNotified = false;
    });

    // Commands.
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdSend_, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdAddFiles_, &QPushButton::clicked, this, [this] { cmdAddFiles_Click(); });
}

}  // namespace zav
