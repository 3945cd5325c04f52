// The controls of the improvement request dialog, its tabs and the signals
// that reach its handlers; what the handlers do is in frmZAVDetailsSIR.cpp.
#include "improvements/frmZAVDetailsSIR.h"

#include "core/DetailsDialogCycle.h"
#include "core/Settings.h"
#include "improvements/SIRDetailsRules.h"
#include "lists/DetailsListSources.h"
#include "lists/DetailsParts.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DetailsInputs.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WidgetHelpers.h"
#include "users/UserAccounts.h"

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
using ui::requiredMark;
using ui::plainTextCrLf;

// Works in two halves whose order matters. The controls are made and laid out first, then the key
// routing, name hooks and signals are attached, because those take the control pointers as they
// stand at the call and would get nulls earlier. Almost every handler ends by judging Save from
// R(), D() and, for the later stages, F(). Nothing here reads the request's data.
void frmZAVDetailsSIR::build()
{
    // Sizes are in twips, 1440 to the inch, so at 96 dpi the width of 9600 becomes 640 pixels. The
    // dpi is read once and copied into the lambda.
    const int dpi = logicalDpiX();
    const auto twips = [dpi](int value) { return ui::twipsToPixels(value, dpi); };
    resize(twips(9600), twips(7900));

    // Header.
    auto* header = named<QGroupBox>("fraHeader");
    txtReference_ = named<QLineEdit>("txtReference");
    // The limit also applies to text set from code: QLineEdit would cut a longer stored reference
    // to its first 50 characters.
    txtReference_->setMaxLength(50);
    lblReferenceHint_ = named<QLabel>("lblReferenceHint", QStringLiteral("(Enter an external audit CAR otherwise leave blank)"));
    // The NamePair makes its own line edit, so txtRaisedBy_ is only a second pointer to that box.
    // Its copy() is a separate widget that has to be placed in the layout as well.
    raisedBy_ = new NamePair("txtRaisedBy", cycle_, this);
    txtRaisedBy_ = raisedBy_->box();
    dtpRaisedOn_ = new ui::DatePicker(QStringLiteral("dtpRaisedOn"));
    // The last argument repeats the name of one of the columns, here SystemName and not the id or
    // the number. Renaming a column means changing both places.
    sscboZAVSystem_ = namedCombo("sscboZAVSystem",
                            {gridColumn("SystemID"), gridColumn("SystemNumber", "System No", 1200), gridColumn("SystemName", "System", 2400)},
                            "SystemName");
    sscboStatus_ = namedCombo("sscboStatus", {gridColumn("SIRStatusID"), gridColumn("SIRStatus", "Status", 2400), gridColumn("Active", "Active", 0, true)},
                         "SIRStatus");
    // Giving the group box to the layout installs it there, and each widget added becomes a child
    // of the group box. That is how controls made without a parent get an owner.
    auto* top = new QGridLayout(header);
    // The helper fills the first two rows, which is why the system and status row below starts at
    // row 2. A further row in the header has to go after that.
    ui::placeReferenceAndRaisedRows(top, txtReference_, lblReferenceHint_, txtRaisedBy_, raisedBy_->copy(), dtpRaisedOn_);
    top->addWidget(new QLabel(QStringLiteral("ZAV System:")), 2, 0);
    top->addWidget(requiredMark(), 2, 1);
    top->addWidget(sscboZAVSystem_, 2, 2);
    // The label spans columns 3 and 4 so that the status list lands in column 5, which shares the
    // spare width equally with column 2.
    top->addWidget(new QLabel(QStringLiteral("Current Status:")), 2, 3, 1, 2);
    top->addWidget(sscboStatus_, 2, 5);
    top->setColumnStretch(2, 1);
    top->setColumnStretch(5, 1);

    sstabImprovement_ = named<QTabWidget>("sstabImprovement");

    // Page 0: Request.
    auto* request = new QWidget;
    request->setObjectName(QStringLiteral("fraRequest"));
    txtDetails_ = named<QPlainTextEdit>("txtDetails");
    // Without this, Tab would put a tab character into the text and not move on to the next
    // control.
    txtDetails_->setTabChangesFocus(true);
    // Besides its own id, reference and type, an ADI row carries the system, location, department
    // and project ids, the same four things this dialog has lists for.
    sscboADIList_ = namedCombo("sscboADIList",
                          {gridColumn("ADIID"), gridColumn("ADIReference", "Reference", 1800), gridColumn("ADIType", "Type", 2000),
                           gridColumn("ZAVSystemID", "ZAVSystemID", 0, true), gridColumn("LocationID", "LocationID", 0, true),
                           gridColumn("DepartmentID", "DepartmentID", 0, true), gridColumn("ProjectID", "ProjectID", 0, true)},
                          "ADIReference");
    sscboLocation_ = makeLocationList();
    sscboDepartment_ = makeDepartmentList();
    sscboJobList_ = makeJobList();
    // The search form is looked up inside the lambda, each time it is called, so a source
    // registered or replaced after the dialog is built is still the one used.
    jobFinder_ = new JobFinder(sscboJobList_, [] { return detailsListSources().frmDVXSearchJobs; }, cycle_, this);
    auto* requestLayout = new QGridLayout(request);
    requestLayout->addWidget(new QLabel(QStringLiteral("Improvement Requested:")), 0, 0, Qt::AlignTop);
    requestLayout->addWidget(requiredMark(), 0, 1, Qt::AlignTop);
    // The text runs across columns 2 and 3, because column 3 is otherwise used only by the job
    // finder's picture in row 4.
    requestLayout->addWidget(txtDetails_, 0, 2, 1, 2);
    requestLayout->addWidget(new QLabel(QStringLiteral("Related ADI:")), 1, 0);
    requestLayout->addWidget(sscboADIList_, 1, 2);
    requestLayout->addWidget(new QLabel(QStringLiteral("Office Location:")), 2, 0);
    requestLayout->addWidget(sscboLocation_, 2, 2);
    requestLayout->addWidget(new QLabel(QStringLiteral("Department:")), 3, 0);
    requestLayout->addWidget(sscboDepartment_, 3, 2);
    requestLayout->addWidget(new QLabel(QStringLiteral("Job/Project:")), 4, 0);
    requestLayout->addWidget(sscboJobList_, 4, 2);
    requestLayout->addWidget(jobFinder_->picture(), 4, 3);
    requestLayout->setRowStretch(0, 1);
    requestLayout->setColumnStretch(2, 1);

    // Page 1: Classification.
    auto* classification = new QWidget;
    sscboScope_ = namedCombo("sscboScope", {gridColumn("ScopeID"), gridColumn("ScopeName", "Scope", 3000), gridColumn("Active", "Active", 0, true)},
                        "ScopeName");
    sscboType_ = namedCombo("sscboType", {gridColumn("SIRTypeID"), gridColumn("SIRType", "Type", 3000), gridColumn("Active", "Active", 0, true)},
                       "SIRType");
    // A classification row holds its type as the text SIRType and has no SIRTypeID column.
    // Matching it with a row of the type list therefore has to go by the text.
    sscboClassification_ = namedCombo("sscboClassification",
                                 {gridColumn("ClassificationID"), gridColumn("Classification", "Classification", 3000),
                                  gridColumn("SIRType", "Type", 0, true), gridColumn("Active", "Active", 0, true)},
                                 "Classification");
    sscboZAVDocument_ = namedCombo("sscboZAVDocument",
                              {gridColumn("QADocID"), gridColumn("QADocNo", "Code", 1200), gridColumn("QADocTitle", "Title", 3000),
                               gridColumn("QADocCertificate", "Document", 4000)},
                              "QADocCertificate");
    // Made without items, and a plain QComboBox, unlike the other lists of this page, so it has no
    // columns or row id of its own.
    cboRiskLevel_ = named<QComboBox>("cboRiskLevel");
    txtConsequence_ = named<QLineEdit>("txtConsequence", QStringLiteral("CONSEQUENCE"));
    // Serves as a heading over the matrix, not as an input, so it is left out of the key routing
    // and of the Save wiring further down.
    txtConsequence_->setReadOnly(true);
    txtConsequence_->setAlignment(Qt::AlignCenter);
    ssgrdShowMatrix_ = new ui::DataGrid(QStringLiteral("ssgrdShowMatrix"));
    // The grid has eleven columns: Likelihood, then Consequence1 to Consequence10. The numbering
    // starts at 1 and the ten consequence columns get an empty caption here.
    QList<ui::GridColumn> matrixColumns{gridColumn("Likelihood", "Likelihood", 1600)};
    for (int i = 1; i <= 10; ++i)
        matrixColumns << ui::GridColumn{QStringLiteral("Consequence%1").arg(i), QString(), 1200, true};
    ssgrdShowMatrix_->setColumns(matrixColumns);
    ssgrdShowMatrix_->setAllowUpdate(false);
    auto* classificationLayout = new QGridLayout(classification);
    classificationLayout->addWidget(new QLabel(QStringLiteral("Scope:")), 0, 0);
    classificationLayout->addWidget(sscboScope_, 0, 1);
    classificationLayout->addWidget(new QLabel(QStringLiteral("Type:")), 1, 0);
    classificationLayout->addWidget(sscboType_, 1, 1);
    classificationLayout->addWidget(new QLabel(QStringLiteral("Classification:")), 2, 0);
    classificationLayout->addWidget(sscboClassification_, 2, 1);
    classificationLayout->addWidget(new QLabel(QStringLiteral("ZAV Document:")), 3, 0);
    classificationLayout->addWidget(sscboZAVDocument_, 3, 1);
    classificationLayout->addWidget(new QLabel(QStringLiteral("Risk Level:")), 4, 0);
    // The alignment keeps the box at its natural width; without it the cell would stretch it
    // across the whole column.
    classificationLayout->addWidget(cboRiskLevel_, 4, 1, Qt::AlignLeft);
    classificationLayout->addWidget(txtConsequence_, 5, 0, 1, 2);
    classificationLayout->addWidget(ssgrdShowMatrix_, 6, 0, 1, 2);
    classificationLayout->setRowStretch(6, 1);
    classificationLayout->setColumnStretch(1, 1);

    // Page 2: Issue.
    auto* issue = new QWidget;
    dtpIssuedOn_ = new ui::DatePicker(QStringLiteral("dtpIssuedOn"));
    // Built like the Raised By pair: the box and its copy are two widgets, and the copy goes into
    // column 4, outside the columns that take the spare width.
    issuedTo_ = new NamePair("txtIssuedTo", cycle_, this);
    txtIssuedTo_ = issuedTo_->box();
    txtIssuedTo_->setToolTip(QStringLiteral("Enter surname "));
    txtIssuedCompany_ = named<QLineEdit>("txtIssuedCompany");
    txtPosition_ = named<QLineEdit>("txtPosition");
    dtpRespondBy_ = new ui::DatePicker(QStringLiteral("dtpRespondBy"));
    txtEmailContact_ = named<QLineEdit>("txtEmailContact");
    cmdSend_ = named<QPushButton>("cmdSend", QStringLiteral("&Send"));
    // The tracking stamp below is passed as a function, so the date is read when a stamp is asked
    // for. A dialog left open past midnight stamps with the new day, not the day it was opened.
    txtTracking_ = named<QPlainTextEdit>("txtTracking");
    // The notes are stored with the request's save, so that "Save changes?"
    // answered No keeps none of them.
    tracking_ = new TrackingBox(txtTracking_, cycle_,
                                {.stamp = [] { return SIRTrackingStamp(sys::today()); },
                                 .stampAgainAfterLeaving = true});
    auto* issueLayout = new QGridLayout(issue);
    issueLayout->addWidget(new QLabel(QStringLiteral("Issued On:")), 0, 0);
    issueLayout->addWidget(dtpIssuedOn_, 0, 1, Qt::AlignLeft);
    issueLayout->addWidget(new QLabel(QStringLiteral("Respond By:")), 0, 2);
    issueLayout->addWidget(dtpRespondBy_, 0, 3, Qt::AlignLeft);
    issueLayout->addWidget(new QLabel(QStringLiteral("Issued To:")), 1, 0);
    issueLayout->addWidget(txtIssuedTo_, 1, 1);
    issueLayout->addWidget(issuedTo_->copy(), 1, 4);
    issueLayout->addWidget(new QLabel(QStringLiteral("Company:")), 1, 2);
    issueLayout->addWidget(txtIssuedCompany_, 1, 3);
    issueLayout->addWidget(new QLabel(QStringLiteral("Position:")), 2, 0);
    issueLayout->addWidget(txtPosition_, 2, 1);
    issueLayout->addWidget(new QLabel(QStringLiteral("Email Contact:")), 3, 0);
    issueLayout->addWidget(txtEmailContact_, 3, 1, 1, 2);
    issueLayout->addWidget(cmdSend_, 3, 3, Qt::AlignLeft);
    issueLayout->addWidget(new QLabel(QStringLiteral("Tracking Notes:")), 4, 0, Qt::AlignTop);
    issueLayout->addWidget(txtTracking_, 4, 1, 1, 3);
    // Only the row of the tracking notes grows with the dialog; the rows of single-line fields
    // keep their height.
    issueLayout->setRowStretch(4, 1);
    issueLayout->setColumnStretch(1, 1);
    issueLayout->setColumnStretch(3, 1);

    // Page 3: Response.
    auto* response = new QWidget;
    txtCorrectiveAction_ = named<QPlainTextEdit>("txtCorrectiveAction");
    txtPreventiveAction_ = named<QPlainTextEdit>("txtPreventiveAction");
    auto* responseLayout = new QGridLayout(response);
    responseLayout->addWidget(new QLabel(QStringLiteral("Corrective Action:")), 0, 0, Qt::AlignTop);
    responseLayout->addWidget(txtCorrectiveAction_, 0, 1);
    responseLayout->addWidget(new QLabel(QStringLiteral("Preventive Action:")), 1, 0, Qt::AlignTop);
    responseLayout->addWidget(txtPreventiveAction_, 1, 1);

    // Page 4: Results.
    auto* results = new QWidget;
    txtRootCause_ = named<QPlainTextEdit>("txtRootCause");
    txtCloseoutEvidence_ = named<QPlainTextEdit>("txtCloseoutEvidence");
    cmdAddFiles_ = named<QPushButton>("cmdAddFiles", QStringLiteral("&Add Files"));
    auto* resultsLayout = new QGridLayout(results);
    resultsLayout->addWidget(new QLabel(QStringLiteral("Root Cause:")), 0, 0, Qt::AlignTop);
    resultsLayout->addWidget(txtRootCause_, 0, 1);
    resultsLayout->addWidget(new QLabel(QStringLiteral("Close Out Evidence:")), 1, 0, Qt::AlignTop);
    resultsLayout->addWidget(txtCloseoutEvidence_, 1, 1);
    resultsLayout->addWidget(cmdAddFiles_, 2, 1, Qt::AlignRight);

    // The tracking box is not in this loop; its text box is handed to TrackingBox instead.
    for (QPlainTextEdit* box : {txtCorrectiveAction_, txtPreventiveAction_, txtRootCause_, txtCloseoutEvidence_})
        box->setTabChangesFocus(true);

    // The order of these calls fixes the page indexes, Request 0 to Results 4. Inserting a page in
    // between shifts those after it, and with them any code that picks a page by number.
    sstabImprovement_->addTab(request, QStringLiteral("Request"));
    sstabImprovement_->addTab(classification, QStringLiteral("Classification"));
    sstabImprovement_->addTab(issue, QStringLiteral("Issue"));
    sstabImprovement_->addTab(response, QStringLiteral("Response"));
    sstabImprovement_->addTab(results, QStringLiteral("Results"));

    const ui::DetailsButtonBar bar = makeButtonBar([this] { cmdHelp_Click(); }, 450);
    // A push button in a QDialog is auto-default unless told otherwise, so Enter pressed in a
    // field could otherwise send the request or start adding files.
    ui::takesNoEnter({cmdSend_, cmdAddFiles_});
    ui::stackDetailsDialog(this, header, sstabImprovement_, bar);

    // These are the twelve text boxes that take input. A new one has to be added here for its keys
    // to reach keyPress; the last callback does nothing. The same cycle_ also goes to both name
    // pairs, the job finder and the tracking box.
    routeKeys(
        this,
        {txtReference_, txtRaisedBy_, txtDetails_, txtIssuedTo_, txtIssuedCompany_, txtPosition_, txtEmailContact_,
         txtTracking_, txtCorrectiveAction_, txtPreventiveAction_, txtRootCause_, txtCloseoutEvidence_},
        cycle_, [this](QObject* w, QKeyEvent* k) { return keyPress(w, k); }, [](QObject*, QKeyEvent*) {});
    // The id is read when the check runs, not now, so the check goes by the request the dialog
    // holds at that moment. Passing the id along lets a request's own reference be told from
    // another's.
    checkReferenceOnLeaving(
        txtReference_, [this](const QString& reference) { return IsSIRReferenceFree(CurrentSIR.SIRID, reference); },
        QStringLiteral("IR Reference already exists!"));
    // Completing this name writes to the same e-mail box as completing Issued To does, so the
    // later of the two decides the address: raise as one user, then issue to another, and the
    // second user's address stands.
    raisedBy_->setHooks({.completed =
                             [this](const QString& name) {
                                 // The user is looked up by name alone; the two other keys are
                                 // passed as not given. Setting the text from code does not raise
                                 // textEdited, so the Save handler of the e-mail box does not run
                                 // for it.
                                 txtEmailContact_->setText(GetUserField(QStringLiteral("EmailContact"), std::nullopt,
                                                                        std::nullopt, name));
                             },
                         .takenBack = [this] { setSave(R() && D()); },
                         .after = [this] { setSave(R() && D()); },
                         .selectOnClick = true});
    // Shared by the unknown and taken-back cases, so that the details of an earlier person never
    // stay beside a name they don't belong to. The name itself and the two dates are left alone.
    const auto clearIssue = [this] {
        txtEmailContact_->clear();
        txtPosition_->clear();
        txtIssuedCompany_->clear();
    };
    // Unlike txtRaisedBy_, this box is not among those whose textEdited judges Save further down,
    // so within this method the .after hook is what does it.
    issuedTo_->setHooks({.completed =
                             [this](const QString& name) {
                                 txtEmailContact_->setText(GetUserField(QStringLiteral("EmailContact"), std::nullopt,
                                                                        std::nullopt, name));
                                 txtPosition_->setText(
                                     GetUserField(QStringLiteral("UserRole"), std::nullopt, std::nullopt, name));
                                 // The company comes from the settings and not from the user's
                                 // record, so every completed name gets the same one. It can still
                                 // be typed over for someone from outside.
                                 txtIssuedCompany_->setText(gSettings.CompanyName);
                             },
                         .unknown = clearIssue,
                         .takenBack = clearIssue,
                         .after = [this] { saveOnWhen(R() && D()); }});

    // Choices.
    for (ui::DataCombo* list : {sscboZAVSystem_, sscboADIList_, sscboLocation_, sscboDepartment_, sscboJobList_,
                                sscboScope_, sscboType_, sscboClassification_, sscboZAVDocument_})
        connect(list, &QComboBox::activated, this, [this, list] { listPicked(list); });
    // QComboBox raises activated only for a choice made by the user, not when code sets the
    // current row, so filling the form does not run statusPicked or, for the nine lists above,
    // listPicked.
    connect(sscboStatus_, &QComboBox::activated, this, [this] { statusPicked(); });
    connect(cboRiskLevel_, &QComboBox::activated, this, [this] { saveOnWhen(R() && D()); });
    connect(dtpRaisedOn_, &ui::DatePicker::dateChanged, this, [this] { saveOnWhen(R() && D()); });
    // The issue dates also need F(). The tests run from left to right and stop at the first
    // failure, so with R() true and D() false F() is not called and the result is false.
    for (ui::DatePicker* picker : {dtpIssuedOn_, dtpRespondBy_})
        connect(picker, &ui::DatePicker::dateChanged, this, [this] { saveOnWhen(R() && D() && F()); });
    // QPlainTextEdit raises textChanged for text set from code too, so filling either box also
    // sets the flag. Code that wants it to mean the user's edits has to reset it after filling.
    // Nothing in this method clears it.
    for (QPlainTextEdit* box : {txtCorrectiveAction_, txtPreventiveAction_})
        connect(box, &QPlainTextEdit::textChanged, this, [this] { bResponseEdited = true; });
    // Typing and pasting are judged by the text they leave.
    for (QLineEdit* box : {txtReference_, txtRaisedBy_, txtIssuedCompany_, txtPosition_, txtEmailContact_})
        connect(box, &QLineEdit::textEdited, this, [this] { setSave(R() && D()); });
    // The request text is judged without F(), like the other fields of the request; the response
    // and result boxes that follow need all three tests.
    ui::onEditableChange(this, {txtDetails_}, [this] { setSave(R() && D()); });
    ui::onEditableChange(this, {txtCorrectiveAction_, txtPreventiveAction_, txtRootCause_, txtCloseoutEvidence_},
                         [this] { setSave(R() && D() && F()); });

    // Commands.
    connect(cmdSend_, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    // The dialog is the context object, so these connections end with it. Help has none here
    // because its handler went in with the button bar.
    connect(cmdAddFiles_, &QPushButton::clicked, this, [this] { cmdAddFiles_Click(); });
}

}  // namespace zav
