/*
 * Shows the modal filter for risks and opportunities and carries its inputs to and from
 * gRiskFilter. The constructor first builds the pages and ties the controls to fields of
 * RiskFilterInputs, then load() turns the stored filter into such inputs, fills the lists and
 * shows the result. While the dialog is open, the user's changes are passed to the FollowRisk
 * rules, which are plain functions working apart from the widgets. Reset puts default inputs on
 * the screen, and gRiskFilter is handed over for change in Run alone. The pages must exist before
 * the fields are declared, and the names must be read before the boxes are labelled.
 */
#include "risk/frmZAVFilterRisk.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "lists/ConfigState.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "risk/RiskLists.h"
#include "vault/FilterDocuments.h"

#include <QCheckBox>
#include <QEvent>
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

const QString kLikeThisText = QStringLiteral("Like this text ");

using namespace filterinputs;

// Takes a copy of the label's palette and changes just the text colour, so the other colours stay
// as the shared label maker set them. The colour tells the rows' labels apart.
QLabel* hoverLabel(const char* name, const QColor& colour, const QString& text)
{
    QLabel* label = MakeFilterHoverLabel(name, text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The names of the rows' boxes, from the lists read (1-5) or fixed (0-4).
QString likelihoodName(int index)
{
    // Boxes count from 0 but names from 1, so the first box (index 0) takes entry 1 and the fifth
    // (index 4) entry 5. The index is not checked here; callers keep it within 0 to 4.
    return gROLikelihoodNames[size_t(index + 1)];
}
QString consequenceName(int index)
{
    return gROConsequenceNames[size_t(index + 1)];
}
QString statusName(int index)
{
    // Qt reads a single & in a check box text as the mark of an access key, so "A & B" is doubled
    // to "A && B" to be shown as written. replace() works in place, hence the copy, which leaves
    // the shared name untouched. With seven status boxes, entries 1 to 7 are used.
    return QString(gROStatusNames[size_t(index + 1)]).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// exec() blocks until the dialog closes, and its result is not passed on. A caller learns of a new
// filter from gRiskFilter, which Run has updated before the dialog closes.
void ShowRiskFilter(QWidget* parent)
{
    frmZAVFilterRisk dialog(parent);
    dialog.exec();
}

frmZAVFilterRisk::frmZAVFilterRisk(QWidget* parent)
    : FilterForm(parent, "frmZAVFilterRisk", QStringLiteral("ZAV - Risks & Opportunities Filter"), kRiskCriterionBoxes,
                 "sstabRO")
{
    // build() has to come first: load() dereferences the lists and box rows that it creates.
    build();
    load();
}

frmZAVFilterRisk::~frmZAVFilterRisk() = default;

// --- building ---

void frmZAVFilterRisk::build()
{
    // The rows functions do more than describe a page: they create its controls and store them in
    // the members while the argument is evaluated. Leaving out a page would leave those pointers
    // unset for declareFields() and connectInputs().
    addPage(QStringLiteral("By What"), "fraFilter(0)", whatRows());
    addPage(QStringLiteral("By Impact"), "fraFilter(1)", impactRows());
    where_ = MakeWhereInputs();
    sscboSystem_ = combo("sscboSystem",
                         {hidden("SystemID"), shown("SystemName", "System", 3000), hidden("SystemNumber")},
                         "SystemName");
    QList<FilterCriterion> whereRows =
        WhereCriteria(where_, {RiskFilter::kLocation, RiskFilter::kDepartment, RiskFilter::kProjectNo,
                              RiskFilter::kProjectName, RiskFilter::kClientName});
    // The system row is kept hidden: it only carries its switch through.
    FilterCriterion system = FilterInput(4, QStringLiteral("ZAV System:"), sscboSystem_);
    system.hidden = true;
    // Position 4 counts from 0, so the system row becomes the fifth, between project name and
    // client name when the rows come in the order requested above. QList requires at least four
    // rows to be there already; adjust the number if a criterion above is added or removed.
    whereRows.insert(4, system);
    addPage(QStringLiteral("By Where"), "fraFilter(2)", whereRows);
    addPage(QStringLiteral("By Status"), "fraFilter(3)", statusRows());
    tabs_->setCurrentIndex(0);
    addFrame([this] { cmdHelp_Click(); }, [this] { cmdReset_Click(); }, [this] { cmdRun_Click(); }, true);
    // Room for four digits.
    txtReviewDays_->setMaximumWidth(txtReviewDays_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) * 2);

    // Each label starts with its own text under the row's last box (the
    // statuses: the first).
    for (FilterBoxRow* row : {likelihoodRow_, residualRow_, consequenceRow_, impactRow_})
        row->point(4, false);
    // Box 0 is the first status, "Identify" being the label's starting text, whereas the five-box
    // rows above start at box 4, their last.
    statusRow_->point(0, false);
    // Must wait until the four pages exist, because it calls boxes() on the rows that the page
    // functions return through their row pointers.
    declareFields();
    connectInputs();
}

// A row made with FilterInput or FilterSwitch names its criterion. The FilterBoxes rows name none,
// as their own check boxes are the condition.
QList<FilterCriterion> frmZAVFilterRisk::whatRows()
{
    txtReference_ = named<QLineEdit>("txtReference");
    txtRaisedBy_ = named<QLineEdit>("txtRaisedBy");
    sscboType_ = combo("sscboType", {hidden("TypeID"), shown("Type", "Item Type", 3500), hidden("TypeDetails"),
                                     hidden("Active")},
                       "Type");
    sscboClassification_ = combo("sscboClassification",
                                 {hidden("ClassificationID"), shown("Classification", "Classification", 3500),
                                  hidden("ClassificationDetails"), hidden("Active")},
                                 "Classification");
    txtRaisedBy_->setToolTip(kLikeThisText);
    // The number after each box name is the first box's number: likelihood runs from 1 to 5,
    // residual risk from 0 to 4. declareFields() repeats the same start for each row, and the two
    // places must agree. The address of the row member is where the created row is returned for
    // later use.
    return {FilterInput(RiskFilter::kReference, QStringLiteral("Identifier:"), txtReference_),
            FilterInput(RiskFilter::kRaisedBy, QStringLiteral("Raised By:"), txtRaisedBy_),
            FilterInput(RiskFilter::kType, QStringLiteral("Item Type:"), sscboType_),
            FilterInput(RiskFilter::kClassification, QStringLiteral("Classification:"), sscboClassification_),
            FilterSwitch(RiskFilter::kNotConfidential, QStringLiteral("Exclude Confidential Items")),
            FilterBoxes(QStringLiteral("Likelihood:"), "chkLikelihood", 1, 5,
                        hoverLabel("lblLikelihood", QColor(0, 128, 128), QStringLiteral("Almost Certain")),
                        likelihoodName, &likelihoodRow_, 2),
            FilterBoxes(QStringLiteral("Residual Risk:"), "chkResidualRisk", 0, 5,
                        hoverLabel("lblResidualRiskLevel", QColor(128, 128, 128), QStringLiteral("Catastrophic")),
                        RiskResidualBoxName, &residualRow_, 2)};
}

QList<FilterCriterion> frmZAVFilterRisk::impactRows()
{
    sscboCriteria_ = combo("sscboCriteria",
                           {hidden("ID"), shown("Criteria", "Criteria", 2000), shown("Description", "Description", 3000),
                            hidden("Active")},
                           "Criteria");
    sscboQADocument_ = combo("sscboQADocument",
                             {hidden("QADocID"), shown("QADocNo", "Document Code", 1500),
                              shown("QADocTitle", "Document Title", 3500), hidden("QADocCertificate")},
                             "QADocCertificate");
    // Both kinds of impact share the one set of level boxes, which is why the label text names a
    // risk level and a reward level together. Consequence starts at 1 and Risk/Reward at 0, again
    // matched in declareFields().
    return {FilterSwitch(RiskFilter::kRiskImpacts, QStringLiteral("Include Risk Impacts")),
            FilterSwitch(RiskFilter::kOpportunityImpacts, QStringLiteral("Include Opportunity Impacts")),
            FilterInput(RiskFilter::kCriteria, QStringLiteral("Impacts On:"), sscboCriteria_),
            FilterInput(RiskFilter::kDocument, QStringLiteral("ZAV Document:"), sscboQADocument_),
            FilterBoxes(QStringLiteral("Consequence:"), "chkConsequence", 1, 5,
                        hoverLabel("lblConsequence", QColor(128, 0, 128), QStringLiteral("Consequential")),
                        consequenceName, &consequenceRow_, 2),
            FilterBoxes(QStringLiteral("Risk/Reward:"), "chkImpactRisk", 0, 5,
                        hoverLabel("lblImpactRiskLevel", QColor(128, 128, 128),
                                   QStringLiteral("Catastrophic/Transformative")),
                        RiskImpactLevelBoxName, &impactRow_, 2)};
}

QList<FilterCriterion> frmZAVFilterRisk::statusRows()
{
    txtAssignedTo_ = named<QLineEdit>("txtAssignedTo");
    txtClosedBy_ = named<QLineEdit>("txtClosedBy");
    dtpRaisedFrom_ = picker("dtpRaisedFrom");
    dtpRaisedTo_ = picker("dtpRaisedTo");
    dtpTargetFrom_ = picker("dtpTargetFrom");
    dtpTargetTo_ = picker("dtpTargetTo");
    dtpClosedFrom_ = picker("dtpClosedFrom");
    dtpClosedTo_ = picker("dtpClosedTo");
    chkNextReviewDue_ = named<QCheckBox>("chkNextReviewDue", QStringLiteral("Items due for review within the next"));
    txtReviewDays_ = named<QLineEdit>("txtReviewDays", QStringLiteral("30"));
    txtReviewDays_->setAlignment(Qt::AlignCenter);
    // Starts disabled because the check box beside it starts unchecked. From then on the enabled
    // state is an input of its own, ReviewDaysEnabled, read and set by the field declared in
    // declareFields().
    txtReviewDays_->setEnabled(false);
    // Sends the box's key presses through eventFilter() below, which keeps letters and signs out
    // of the number of days.
    txtReviewDays_->installEventFilter(this);
    for (QLineEdit* edit : {txtAssignedTo_, txtClosedBy_})
        edit->setToolTip(kLikeThisText);
    // A range puts two pickers under one criterion, so connectInputs() lists the from and to
    // pickers with the same one. The review line has no criterion: its check box is placed in the
    // row directly.
    return {FilterRange(RiskFilter::kRaisedOn, QStringLiteral("Raised On:"), dtpRaisedFrom_, dtpRaisedTo_),
            FilterInput(RiskFilter::kAssignedTo, QStringLiteral("Assigned To:"), txtAssignedTo_),
            FilterRange(RiskFilter::kNextReview, QStringLiteral("Next Review On:"), dtpTargetFrom_, dtpTargetTo_),
            FilterRange(RiskFilter::kClosedOn, QStringLiteral("Closed On:"), dtpClosedFrom_, dtpClosedTo_),
            FilterInput(RiskFilter::kClosedBy, QStringLiteral("Closed By:"), txtClosedBy_),
            FilterLine({chkNextReviewDue_, txtReviewDays_, new QLabel(QStringLiteral("days"))}),
            FilterBoxes(QStringLiteral("Current Status:"), "chkStatus", 1, 7,
                        hoverLabel("lblStatus", QColor(0, 0, 255), QStringLiteral("Identify")), statusName,
                        &statusRow_)};
}

void frmZAVFilterRisk::declareFields()
{
    using In = RiskFilterInputs;
    // Each pair ties a control to a member of RiskFilterInputs, so one table serves for both
    // reading and showing. A new text box must be added here or its content is neither collected
    // nor restored. The lists are absent because readLists() handles them.
    texts({{txtReference_, &In::Reference},     {txtRaisedBy_, &In::RaisedBy},       {txtAssignedTo_, &In::AssignedTo},
           {txtClosedBy_, &In::ClosedBy},       {where_.projectNo, &In::ProjectNo},     {where_.projectName, &In::ProjectName},
           {where_.clientName, &In::ClientName},   {txtReviewDays_, &In::ReviewDays}});
    dates({{dtpRaisedFrom_, &In::RaisedFrom}, {dtpRaisedTo_, &In::RaisedTo}, {dtpTargetFrom_, &In::TargetFrom},
           {dtpTargetTo_, &In::TargetTo},     {dtpClosedFrom_, &In::ClosedFrom}, {dtpClosedTo_, &In::ClosedTo}});
    // The number is that of the row's first box and must equal the one given to FilterBoxes: 1 for
    // likelihood, consequence and status, 0 for residual risk and impact level. A wrong start
    // would shift every level by one.
    boxes(likelihoodRow_->boxes(), &In::Likelihood, 1, false);
    boxes(consequenceRow_->boxes(), &In::Consequence, 1, false);
    boxes(residualRow_->boxes(), &In::Residual, 0, false);
    boxes(impactRow_->boxes(), &In::ImpactLevel, 0, false);
    check(chkNextReviewDue_, &In::ReviewDue, true);
    // Whether the days box is enabled is not text, a date or a check, so it needs its own pair of
    // functions, one reading the state from the widget and one putting it back.
    field([this](In& in) { in.ReviewDaysEnabled = txtReviewDays_->isEnabled(); },
          [this](const In& in) { txtReviewDays_->setEnabled(in.ReviewDaysEnabled); }, true);
    boxes(statusRow_->boxes(), &In::Status, 1, true);
    criterionBoxes(&In::Boxes);
}

void frmZAVFilterRisk::connectInputs()
{
    followCriterionBoxes(FollowRiskCriterionBox, true);
    // clicked is emitted for the user's clicks and not for setChecked, so showing inputs in code
    // does not run the rule again. The status boxes below rely on the same difference.
    connect(chkNextReviewDue_, &QCheckBox::clicked, this, [this] { follow(FollowRiskReviewBox); });
    for (QCheckBox* status : statusRow_->boxes())
        connect(status, &QCheckBox::clicked, this, [this] { follow(FollowRiskStatusBox); });
    // The review days box is left out since it has no criterion to switch on; its own handler at
    // the end of this function looks after it.
    followTexts({{txtReference_, RiskFilter::kReference},
                 {txtRaisedBy_, RiskFilter::kRaisedBy},
                 {where_.projectNo, RiskFilter::kProjectNo},
                 {where_.projectName, RiskFilter::kProjectName},
                 {where_.clientName, RiskFilter::kClientName},
                 {txtAssignedTo_, RiskFilter::kAssignedTo},
                 {txtClosedBy_, RiskFilter::kClosedBy}},
                FollowRiskText);
    followLists({{sscboType_, RiskFilter::kType},
                 {sscboClassification_, RiskFilter::kClassification},
                 {sscboCriteria_, RiskFilter::kCriteria},
                 {where_.location, RiskFilter::kLocation},
                 {where_.department, RiskFilter::kDepartment},
                 {sscboQADocument_, RiskFilter::kDocument}},
                FollowRiskList);
    // Either end of a range leads to the same criterion, so filling in just one date is enough to
    // reach its rule.
    followDates({{dtpRaisedFrom_, RiskFilter::kRaisedOn},
                 {dtpRaisedTo_, RiskFilter::kRaisedOn},
                 {dtpTargetFrom_, RiskFilter::kNextReview},
                 {dtpTargetTo_, RiskFilter::kNextReview},
                 {dtpClosedFrom_, RiskFilter::kClosedOn},
                 {dtpClosedTo_, RiskFilter::kClosedOn}},
                FollowRiskDate);
    // editingFinished comes on Enter or when the box loses focus, so the box may be empty while
    // the user retypes the number. Only an empty box is replaced, by the same 30 it starts with;
    // other values stay as typed.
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
    // Stays set while the lists are filled and the boxes named, as cmdReset_Click does around its
    // own row changes. An early return added in between would leave the dialog marked as loading.
    loading_ = true;
    // Types, classifications and criteria are looked up by the stored name, while locations and
    // departments below use the stored ID.
    GetROTypes(*sscboType_, true, false, r.TypeName);
    GetROClassifications(*sscboClassification_, true, false, r.ClassificationName);
    GetROCriteria(*sscboCriteria_, true, false, r.CriteriaName);
    FillFilterDocuments(*sscboQADocument_, kModuleRisk, r.QADocID, in.DocumentID);
    GetLocations(*where_.location, r.LocationID, QString(), true, true, false);
    GetDepartments(*where_.department, r.DepartmentID, QString(), true, true);
    // These calls read the names that nameLevelBoxes() takes from shared arrays, so they must come
    // before it. build() labelled the rows earlier, possibly before any names had been read.
    GetROStatusList();
    GetROLikelihoods();
    GetROConsequences();
    nameLevelBoxes();
    loading_ = false;

    // What the lists could select is what the dialog shows and Run stores.
    readLists(in);
    // The opening rules come after readLists() so that they judge the rows really selected, and
    // before showInputs() so that what they change reaches the screen.
    ApplyRiskOpeningRules(in);
    showInputs(in);
}

// Overwrites the fields that come from lists and leaves the rest of the inputs alone. Text is what
// the box displays, while ID and name are taken from the selected row. The hidden system list is
// not read.
void frmZAVFilterRisk::readLists(RiskFilterInputs& in) const
{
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
    in.LocationText = where_.location->text();
    in.LocationID = rowId(where_.location);
    in.DepartmentText = where_.department->text();
    in.DepartmentID = rowId(where_.department);
}

void frmZAVFilterRisk::nameLevelBoxes()
{
    // The likelihood and consequence names come from the lists just read.
    QStringList likelihoods, consequences, residual, impact;
    // Five passes cover the four rows with five levels; the status row has seven boxes and is not
    // renamed here. For i = 0, likelihood and consequence take entry 1 of their arrays, while the
    // two level functions are given 0 directly.
    for (int i = 0; i < 5; ++i) {
        likelihoods << likelihoodName(i);
        consequences << consequenceName(i);
        residual << RiskResidualBoxName(i);
        impact << RiskImpactLevelBoxName(i);
    }
    likelihoodRow_->setNames(likelihoods);
    consequenceRow_->setNames(consequences);
    residualRow_->setNames(residual);
    impactRow_->setNames(impact);
}

bool frmZAVFilterRisk::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key before the box sees it. A letter is printable and gives 0
    // from FilterDigitKey, so it is dropped. Arrow keys have no text, and Backspace, Tab and Enter
    // yield control characters that are not printable, so they pass. The empty test must come
    // first, because at(0) needs a character.
    if (watched == txtReviewDays_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Digits and backspace only; moving and leaving keys pass.
        if (!text.isEmpty() && text.at(0).isPrint() && FilterDigitKey(text.at(0).unicode()) == 0)
            return true;
    }
    // Whatever was not swallowed still has to reach the base class, whose filter may be watching
    // other widgets of the dialog.
    return FilterForm::eventFilter(watched, event);
}

// --- commands ---

void frmZAVFilterRisk::cmdReset_Click()
{
    // Works on a copy of the inputs now on the screen. gRiskFilter is not passed to anything here,
    // so the stored filter takes on the defaults once Run is pressed.
    RiskFilterInputs in = inputs();
    ResetRiskFilterInputs(in, GetRegSetting(QStringLiteral("Location")), GetRegSetting(QStringLiteral("ProjectNo")),
                          sys::today());
    loading_ = true;
    // Selects the first row, or -1 for no selection when the list is empty, since an empty list
    // has no row 0. The location is not in this loop because it is chosen by name just below.
    for (ui::DataCombo* list : {sscboType_, sscboClassification_, sscboCriteria_, where_.department})
        list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
    // Uses the text the reset left in the inputs, so the row has to be selected after
    // ResetRiskFilterInputs.
    SelectRowNamed(*where_.location, in.LocationText);
    loading_ = false;
    showInputs(in);
}

void frmZAVFilterRisk::cmdRun_Click()
{
    // The filter is updated before accept() ends exec(), so ShowRiskFilter returns with
    // gRiskFilter already holding the new values.
    RunRiskFilter(inputs(), gUseNRVDocInfo, gRiskFilter);
    accept();
}

void frmZAVFilterRisk::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
