// The controls of the accident/incident/hazard dialog, its tabs and the
// signals that reach its handlers; what the handlers do is in
// frmZAVDetailsHSE.cpp.
#include "incidents/frmZAVDetailsHSE.h"

#include "core/DetailsDialogCycle.h"
#include "incidents/HSEDetailsRules.h"
#include "lists/DetailsListSources.h"
#include "lists/DetailsParts.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/WidgetHelpers.h"
#include "riskmodel/RiskMatrix.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zav {

using ui::named;
using ui::gridColumn;
using ui::namedCombo;
using ui::caption;
using ui::plainTextCrLf;

// Makes the controls page by page, lays them out and wires their signals last. A control made
// without a parent gets its owner when a layout or the tab widget takes it in, so a new one needs
// a place in a layout or a parent set by hand. The wiring has to stay at the end: the connections
// copy member pointers, which are null until the lines above have set them.
void frmZAVDetailsHSE::build()
{
    // The size is in twips, 1440 to the inch: at 96 dots per inch a pixel is 15 twips, which makes
    // the dialog 660 pixels wide and about 547 high.
    resize(ui::twips(this, 9900), ui::twips(this, 8200));

    // Top.
    auto* header = named<QGroupBox>("fraHeader");
    txtReference_ = named<QLineEdit>("txtReference");
    // QLineEdit cuts typed, pasted and program-set text alike to this length, so no reference
    // longer than 50 characters can come out of the box.
    txtReference_->setMaxLength(50);
    lblReferenceHint_ = named<QLabel>("lblReferenceHint", QStringLiteral("(Enter an external identifier otherwise leave blank)"));
    dtpOccurredOn_ = new ui::DatePicker(QStringLiteral("dtpOccurredOn"));
    // The pair makes the name box itself; txtReportedBy_ is a second pointer to that same box, not
    // a control of its own.
    reportedBy_ = new NamePair("txtReportedBy", cycle_, this);
    txtReportedBy_ = reportedBy_->box();
    dtpReportedOn_ = new ui::DatePicker(QStringLiteral("dtpReportedOn"));
    sscboZAVSystem_ = namedCombo("sscboZAVSystem",
                                {gridColumn("SystemID"), gridColumn("SystemNumber", "System No", 1200),
                                 gridColumn("SystemName", "System", 2400)},
                                "SystemName");
    sscboStatus_ = namedCombo("sscboStatus", {gridColumn("StatusID"), gridColumn("Status", "Status", 2400)}, "Status");
    // The grid has five columns: caption, field, second caption, second field and one for the
    // widget from copy(). The hint in row 0 starts at column 2 and spans three, so it covers
    // columns 2 to 4.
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
    // Equal stretch on columns 1 and 3 shares the extra width of a widened dialog between the two
    // field columns; the captions keep their natural width.
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);

    sstabIncidentHazard_ = named<QTabWidget>("sstabIncidentHazard");

    // Tab 0: Identification.
    fraIdentification_ = named<QWidget>("fraIdentification");
    txtDetails_ = named<QPlainTextEdit>("txtDetails");
    recordedBy_ = new NamePair("txtRecordedBy", cycle_, this);
    txtRecordedBy_ = recordedBy_->box();
    dtpRecordedOn_ = new ui::DatePicker(QStringLiteral("dtpRecordedOn"));
    // The last four columns have width 0. They take no room in the drop-down but keep the system,
    // location, department and project ids of an ADI in its row, where code can read them once it
    // is picked.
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
    ui::showColumnFirst(sscboJobList_, QStringLiteral("Project"));
    // The list source is handed over as a lambda, so detailsListSources() is asked when the finder
    // needs it and not while the dialog is being built.
    jobFinder_ = new JobFinder(sscboJobList_, [] { return detailsListSources().frmDVXSearchJobs; }, cycle_, this);
    jobFinder_->watchPage(fraIdentification_);
    // Columns 0 to 3 hold captions and fields. Column 4 is kept for what stands beside a field,
    // the copy() widget in row 2 and the finder's picture in row 6, so the wide fields end at
    // column 3.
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
    // Row 1 holds txtDetails_ and is the one row with a stretch, so added height goes to the
    // details text.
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
    // Right to left puts the tick box after its text, so that the text starts at the left like the
    // captions above it.
    chkNotifiable_->setLayoutDirection(Qt::RightToLeft);
    lblNotifiedOn_ = named<QLabel>("lblNotifiedOn", QStringLiteral("Authorities Notified On:"));
    dtpNotifiedOn_ = new ui::DatePicker(QStringLiteral("dtpNotifiedOn"));
    // The TrackingBox made next works on this same box. Its stamp is a function and not a ready
    // text, so sys::today() is read when a stamp is asked for: in a dialog left open past midnight
    // the stamp gets the new day.
    txtTracking_ = named<QPlainTextEdit>("txtTracking");
    // The notes are stored with the item's save, so that "Save changes?"
    // answered No keeps none of them.
    tracking_ = new TrackingBox(txtTracking_, cycle_, {.stamp = [] { return AIHTrackingStamp(sys::today()); }});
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
    // These two lists get no cell in the layout below, so the page has to be made their parent by
    // hand; otherwise nothing would own them, and showing one would open it as a window.
    sscboClassification2_->setParent(analysis);
    sscboClassification3_->setParent(analysis);
    // Showing a page also shows those children that were not hidden explicitly. Without these
    // calls both lists would appear in the page's top left corner.
    sscboClassification2_->hide();
    sscboClassification3_->hide();
    sscboZAVDocument_ = namedCombo("sscboZAVDocument",
                                  {gridColumn("QADocID"), gridColumn("QADocNo", "Code", 1200),
                                   gridColumn("QADocTitle", "Title", 3000),
                                   gridColumn("QADocCertificate", "Document", 4000)},
                                  "QADocCertificate");
    cboRiskLevel_ = named<QComboBox>("cboRiskLevel");
    // Read-only, centred and laid across both columns straight above the matrix grid, this field
    // serves as the grid's heading.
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
    // No row stretch is set here: the two text boxes want to grow and the captions do not, so the
    // boxes share the height of the page.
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
    // The texts span columns 0 to 3. In the last row the empty column 2 takes the spare width,
    // which keeps the closing date at the left and pushes cmdAddFiles_ to the right edge.
    auto* resultsLayout = new QGridLayout(results);
    resultsLayout->addWidget(caption(QStringLiteral("Root Cause:")), 0, 0, 1, 4);
    resultsLayout->addWidget(txtRootCause_, 1, 0, 1, 4);
    resultsLayout->addWidget(caption(QStringLiteral("CloseOut Report: ")), 2, 0, 1, 4);
    resultsLayout->addWidget(txtCloseoutReport_, 3, 0, 1, 4);
    resultsLayout->addWidget(lblClosedOn_, 4, 0);
    resultsLayout->addWidget(dtpClosedOn_, 4, 1, Qt::AlignLeft);
    resultsLayout->addWidget(cmdAddFiles_, 4, 3, Qt::AlignRight);
    resultsLayout->setColumnStretch(2, 1);

    // By default a QPlainTextEdit puts a typed Tab into its text. With this setting Tab moves on
    // to the next control, and no tab characters get typed into these texts.
    for (QPlainTextEdit* box : {txtDetails_, txtCorrectiveAction_, txtPreventiveAction_, txtRootCause_, txtCloseoutReport_})
        box->setTabChangesFocus(true);

    // The order of the addTab() calls gives the pages the indexes 0 to 4, in step with the tab
    // numbers in the comments above; code that picks a tab by index depends on it. The tab widget
    // becomes the owner of the pages.
    sstabIncidentHazard_->addTab(fraIdentification_, QStringLiteral("Identification"));
    sstabIncidentHazard_->addTab(response, QStringLiteral("Initial Response"));
    sstabIncidentHazard_->addTab(analysis, QStringLiteral("Analysis"));
    sstabIncidentHazard_->addTab(actions, QStringLiteral("Actions"));
    sstabIncidentHazard_->addTab(results, QStringLiteral("Results"));

    const ui::DetailsButtonBar bar = makeButtonBar([this] { cmdHelp_Click(); }, 450);
    ui::takesNoEnter({cmdAddFiles_});
    ui::stackDetailsDialog(this, header, sstabIncidentHazard_, bar);

    // Key presses in these nine text boxes go to keyPress() with the box they happened in, and its
    // bool goes back to routeKeys. The second handler does nothing. A new text box has to join
    // this list before keyPress() sees its keys.
    routeKeys(
        this,
        {txtReference_, txtReportedBy_, txtRecordedBy_, txtDetails_, txtTracking_, txtCorrectiveAction_,
         txtPreventiveAction_, txtRootCause_, txtCloseoutReport_},
        cycle_, [this](QObject* w, QKeyEvent* k) { return keyPress(w, k); }, [](QObject*, QKeyEvent*) {});
    // The lambda reads mAIHItem.IHID when the check runs, not when it is set up, so it uses the id
    // the item has by then. The id goes along with the text so that the item's own row can be told
    // from another one with the same identifier.
    checkReferenceOnLeaving(
        txtReference_, [this](const QString& reference) { return IsAIHReferenceFree(mAIHItem.IHID, reference); },
        QStringLiteral("This Identifier already exists!"));
    // Both pairs get the same hooks, and both hooks judge Save afresh from the state at that
    // moment, so taking a name back counts just as putting one in.
    for (NamePair* pair : {reportedBy_, recordedBy_})
        pair->setHooks({.takenBack = [this] { setSave(R() && D()); },
                        .after = [this] { setSave(R() && D()); },
                        .selectOnClick = true});

    // Choices.
    for (ui::DataCombo* list : {sscboZAVSystem_, sscboType_, sscboClassification1_, sscboClassification2_,
                                sscboSeverity_, sscboADIList_, sscboLocation_, sscboDepartment_, sscboJobList_,
                                sscboZAVDocument_})
        connect(list, &QComboBox::activated, this, [this, list] { listPicked(list); });
    // Here and for the lists above, activated comes from a pick by the user and not from a
    // selection made in code, so filling the lists runs none of these handlers. The status goes to
    // its own handler in place of listPicked().
    connect(sscboStatus_, &QComboBox::activated, this, [this] { sscboStatus_Click(); });
    // The condition stands inside the lambda and is worked out anew at each pick; a value computed
    // here would be frozen at the state of the dialog during build().
    connect(cboRiskLevel_, &QComboBox::activated, this, [this] { saveOnWhen(R() && D()); });
    // Unlike toggled, clicked is not sent by setChecked(), so ticking the box in code does not run
    // notifiableClicked().
    connect(chkNotifiable_, &QCheckBox::clicked, this, [this] { notifiableClicked(); });
    for (ui::DatePicker* picker : {dtpNotifiedOn_, dtpRecordedOn_})
        connect(picker, &ui::DatePicker::dateChanged, this, [this] { saveOnWhen(R() && D()); });
    // Typing and pasting are judged by the text they leave.
    connect(txtReference_, &QLineEdit::textEdited, this, [this] { setSave(R() && D()); });
    // QPlainTextEdit has no signal like textEdited, and its textChanged also comes when code sets
    // the text, so these boxes go through this helper and not through a plain connect as
    // txtReference_ does.
    ui::onEditableChange(this, {txtDetails_}, [this] { setSave(R() && D()); });
    // A change in one of these four boxes has F() as a further condition, which txtDetails_ above
    // does without. Moving a box from one call to the other changes when its edits allow a save.
    ui::onEditableChange(this, {txtCorrectiveAction_, txtPreventiveAction_, txtRootCause_, txtCloseoutReport_},
                         [this] { setSave(R() && D() && F()); });

    // Commands.
    connect(cmdAddFiles_, &QPushButton::clicked, this, [this] { cmdAddFiles_Click(); });
}

}  // namespace zav
