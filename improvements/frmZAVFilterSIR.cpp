/*
 * Runs the modal dialog that edits the improvement-request filter kept in gSIRFilter. Construction
 * creates the controls on three pages, binds them to members of SIRFilterInputs, connects the
 * rules that react to edits, and only then loads the stored filter. From there the dialog works on
 * its own inputs: Reset replaces what the controls show, and Run is the command that writes back
 * to gSIRFilter. The lists are handled apart from the other controls, because their rows come from
 * reference data and the selection has to be read back from them. loading_ is raised whenever code
 * refills or reselects those lists.
 */
#include "improvements/frmZAVFilterSIR.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/ModuleNumbers.h"
#include "lists/ConfigState.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "vault/FilterDocuments.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zav {

using ui::named;

namespace {

constexpr int kHelpContext = 910;

const QString kLikeThisText = QStringLiteral("Like this text ");

using namespace filterinputs;

}  // namespace

// The dialog lives on the stack and exec() returns only once it is closed, so each opening starts
// from a new load of gSIRFilter. The result of exec() is dropped, so a caller cannot tell from
// this function whether Run was used.
void ShowSIRFilter(QWidget* parent)
{
    frmZAVFilterSIR dialog(parent);
    dialog.exec();
}

// build() has to run first: load() writes into the combos, pickers and box rows that build()
// creates, and those pointers are null until then.
frmZAVFilterSIR::frmZAVFilterSIR(QWidget* parent)
    : FilterForm(parent, "frmZAVFilterSIR", QStringLiteral("ZAV - Improvements Filter"), kSIRCriterionBoxes)
{
    build();
    load();
}

frmZAVFilterSIR::~frmZAVFilterSIR() = default;

// --- building ---

void frmZAVFilterSIR::build()
{
    // whatRows() and statusRows() create the controls and also set levelRow_ and statusRow_, so
    // the pages must be added before the code further down uses those two rows.
    addPage(QStringLiteral("By What"), "FramePlus1", whatRows());
    // where_ must be set before WhereCriteria() lays its inputs out; declareFields() and
    // connectInputs() reach into it later as well.
    where_ = MakeWhereInputs();
    addPage(QStringLiteral("By Where"), "FramePlus2",
            WhereCriteria(where_, {SIRFilter::kLocation, SIRFilter::kDepartment, SIRFilter::kProjectNo,
                                  SIRFilter::kProjectName, SIRFilter::kClient}));
    addPage(QStringLiteral("By Status"), "FramePlus3", statusRows());
    tabs_->setCurrentIndex(0);
    addFrame([this] { cmdHelp_Click(); }, [this] { cmdReset_Click(); }, [this] { cmdRun_Click(); }, true);

    // One name for each level box, in box order from 0, over the same kSIRLevelBoxes count that
    // whatRows() gives to FilterBoxes.
    QStringList levels;
    for (int i = 0; i < kSIRLevelBoxes; ++i)
        levels << SIRLevelBoxName(i);
    levelRow_->setNames(levels);
    // The status label starts under the first status; the level boxes carry
    // their names, so their label shows only once the mouse was over one.
    statusRow_->point(0);
    // Both calls use the controls of all three pages, so they come after the pages. The
    // connections are therefore already live when load() runs.
    declareFields();
    connectInputs();
}

// Creates the first page's controls as a side effect and returns them as criteria, each tied to
// its SIRFilter number. The risk level row carries no such number; it is a set of boxes handed
// back through levelRow_.
QList<FilterCriterion> frmZAVFilterSIR::whatRows()
{
    txtReference_ = named<QLineEdit>("txtReference");
    txtRaisedBy_ = named<QLineEdit>("txtRaisedBy");
    txtADIReference_ = named<QLineEdit>("txtADIReference");
    sscboScope_ = combo("sscboScope", {hidden("ScopeID"), shown("ScopeName", "Scope", 4000), hidden("Active")},
                        "ScopeName");
    // readLists() fetches the SystemName cell by this column name, so the two spellings have to
    // stay the same.
    sscboSystem_ = combo("sscboSystem",
                         {hidden("SystemID"), shown("SystemNumber", "Code", 900), shown("SystemName", "System", 3000)},
                         "SystemName");
    // The hidden SIRTypeID column is what fillClassifications() reads to narrow its list; a rename
    // here has to be made there too.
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
    for (QLineEdit* edit : {txtRaisedBy_, txtADIReference_})
        edit->setToolTip(kLikeThisText);
    return {FilterInput(SIRFilter::kReference, QStringLiteral("Identifier:"), txtReference_),
            FilterInput(SIRFilter::kRaisedBy, QStringLiteral("Raised By:"), txtRaisedBy_),
            FilterInput(SIRFilter::kADIReference, QStringLiteral("ADI Reference:"), txtADIReference_),
            FilterInput(SIRFilter::kScope, QStringLiteral("Scope:"), sscboScope_),
            FilterInput(SIRFilter::kSystem, QStringLiteral("ZAV System:"), sscboSystem_),
            FilterInput(SIRFilter::kType, QStringLiteral("Type:"), sscboType_),
            FilterInput(SIRFilter::kClassification, QStringLiteral("Classification:"), sscboClassification_),
            FilterInput(SIRFilter::kDocument, QStringLiteral("ZAV Document:"), sscboQADocument_),
            FilterBoxes(QStringLiteral("Risk Level:"), "chkRisk", 0, kSIRLevelBoxes, MakeFilterHoverLabel("lblRiskLevel"),
                        SIRLevelBoxName, &levelRow_, 2)};
}

// Works like whatRows() for the third page. The overdue box and the status boxes carry no
// SIRFilter number, which is why connectInputs() connects them one by one instead of through the
// criterion tables.
QList<FilterCriterion> frmZAVFilterSIR::statusRows()
{
    txtIssuedTo_ = named<QLineEdit>("txtIssuedTo");
    txtIssuedCompany_ = named<QLineEdit>("txtIssuedCompany");
    dtpRaisedFrom_ = picker("dtpRaisedFrom");
    dtpRaisedTo_ = picker("dtpRaisedTo");
    dtpIssuedFrom_ = picker("dtpIssuedFrom");
    dtpIssuedTo_ = picker("dtpIssuedTo");
    dtpRespondFrom_ = picker("dtpRespondFrom");
    dtpRespondTo_ = picker("dtpRespondTo");
    chkOverdue_ = named<QCheckBox>("chkOverdue", QStringLiteral("Show Overdue Improvement Requests"));
    for (QLineEdit* edit : {txtIssuedTo_, txtIssuedCompany_})
        edit->setToolTip(kLikeThisText);
    return {FilterInput(SIRFilter::kIssuedTo, QStringLiteral("Issued To:"), txtIssuedTo_),
            FilterInput(SIRFilter::kIssuedCompany, QStringLiteral("Company:"), txtIssuedCompany_),
            FilterRange(SIRFilter::kRaisedOn, QStringLiteral("Raised On:"), dtpRaisedFrom_, dtpRaisedTo_),
            FilterRange(SIRFilter::kIssuedOn, QStringLiteral("Issued On:"), dtpIssuedFrom_, dtpIssuedTo_),
            FilterRange(SIRFilter::kRespondBy, QStringLiteral("Respond By:"), dtpRespondFrom_, dtpRespondTo_),
            FilterLine({chkOverdue_}),
            FilterBoxes(QStringLiteral("Current Status:"), "chkStatus", 0, kSIRStatusBoxes,
                        MakeFilterHoverLabel("lblStatus"), SIRStatusBoxName, &statusRow_)};
}

// Ties each text, date and check box to the SIRFilterInputs member it edits. A new control of
// these kinds needs an entry here besides its place on a page. The combos are absent because
// readLists() copies their selection instead.
void frmZAVFilterSIR::declareFields()
{
    using In = SIRFilterInputs;
    texts({{txtReference_, &In::Reference},     {txtRaisedBy_, &In::RaisedBy},       {txtADIReference_, &In::ADIReference},
           {where_.projectNo, &In::ProjectNo},     {where_.projectName, &In::ProjectName}, {where_.clientName, &In::ClientName},
           {txtIssuedTo_, &In::IssuedTo},       {txtIssuedCompany_, &In::IssuedCompany}});
    dates({{dtpRaisedFrom_, &In::RaisedFrom},     {dtpRaisedTo_, &In::RaisedTo},
           {dtpIssuedFrom_, &In::IssuedOnFrom},   {dtpIssuedTo_, &In::IssuedOnTo},
           {dtpRespondFrom_, &In::RespondByFrom}, {dtpRespondTo_, &In::RespondByTo}});
    boxes(levelRow_->boxes(), &In::Level, 0, false);
    check(chkOverdue_, &In::ShowOverdue, true);
    boxes(statusRow_->boxes(), &In::Status, 0, true);
    criterionBoxes(&In::Boxes);
}

void frmZAVFilterSIR::connectInputs()
{
    followCriterionBoxes(FollowSIRCriterionBox, false);
    // toggled fires for a change made by code as well as by the user, while activated, used for
    // the combos below, fires only for a user's choice.
    connect(chkOverdue_, &QCheckBox::toggled, this, [this] { follow(FollowSIROverdue); });
    for (QCheckBox* status : statusRow_->boxes())
        connect(status, &QCheckBox::toggled, this, [this] { follow(FollowSIRStatus); });
    followTexts({{txtReference_, SIRFilter::kReference},
                 {txtRaisedBy_, SIRFilter::kRaisedBy},
                 {txtADIReference_, SIRFilter::kADIReference},
                 {where_.projectNo, SIRFilter::kProjectNo},
                 {where_.projectName, SIRFilter::kProjectName},
                 {where_.clientName, SIRFilter::kClient},
                 {txtIssuedTo_, SIRFilter::kIssuedTo},
                 {txtIssuedCompany_, SIRFilter::kIssuedCompany}},
                FollowSIRText);
    // sscboType_ is followed here and also gets a second connection below that refills the
    // classifications. sscboClassification_ is left out because it has a rule of its own,
    // FollowSIRClassification.
    followLists({{sscboScope_, SIRFilter::kScope},
                 {sscboType_, SIRFilter::kType},
                 {where_.location, SIRFilter::kLocation},
                 {sscboQADocument_, SIRFilter::kDocument},
                 {sscboSystem_, SIRFilter::kSystem},
                 {where_.department, SIRFilter::kDepartment}},
                FollowSIRText);
    // A type narrows the classifications to its own and the common ones.
    connect(sscboType_, &QComboBox::activated, this, [this] { fillClassifications(QString()); });
    connect(sscboClassification_, &QComboBox::activated, this, [this] { follow(FollowSIRClassification); });
    // Both pickers of a range name the same criterion, so an edit to dtpRaisedFrom_ or to
    // dtpRaisedTo_ counts towards kRaisedOn.
    followDates({{dtpRaisedFrom_, SIRFilter::kRaisedOn},
                 {dtpRaisedTo_, SIRFilter::kRaisedOn},
                 {dtpIssuedFrom_, SIRFilter::kIssuedOn},
                 {dtpIssuedTo_, SIRFilter::kIssuedOn},
                 {dtpRespondFrom_, SIRFilter::kRespondBy},
                 {dtpRespondTo_, SIRFilter::kRespondBy}},
                FollowSIRDate);
}

// --- the inputs ---

void frmZAVFilterSIR::fillClassifications(const QString& selectName)
{
    // The previous value is restored instead of a plain false because load() calls this with
    // loading_ already raised, and clearing it here would end that guard inside load().
    const bool wasLoading = loading_;
    loading_ = true;
    // Stays false when no type row is selected, and toInt() sets it false for a cell that holds no
    // number; both cases ask for type 0. A selected row whose SIRTypeID is "3" asks for type 3.
    bool numeric = false;
    const int typeID = sscboType_->currentRow() < 0
                           ? 0
                           : sscboType_->cellText(sscboType_->currentRow(), QStringLiteral("SIRTypeID")).toInt(&numeric);
    GetSIRClassifications(*sscboClassification_, numeric ? typeID : 0, selectName, true, true, false);
    loading_ = wasLoading;
}

// The order matters: fill the lists from the stored filter, read back what they selected, apply
// the opening rules, then show the result.
void frmZAVFilterSIR::load()
{
    const SIRFilter& r = gSIRFilter;
    SIRFilterInputs in = SIRFilterInputsFrom(r);
    loading_ = true;
    GetCertifiedSystems(*sscboSystem_, 0, r.SystemName, true, true, false, false, false);
    GetLocations(*where_.location, r.LocationID, QString(), true, true, false);
    GetDepartments(*where_.department, r.DepartmentID, QString(), true, true);
    FillFilterDocuments(*sscboQADocument_, ModuleNo(ZavModule::NonConformanceAndImprovement), r.QADocID,
                        in.DocumentID);
    GetSIRScopes(*sscboScope_, r.ScopeName, true, true);
    GetSIRTypes(*sscboType_, r.SIRTypeName, true, true);
    // Has to follow GetSIRTypes(), since the selected type row decides which classifications are
    // listed. The filter stores the classification as an id, while the list is asked to select by
    // name.
    fillClassifications(GetSIRClassification(r.ClassificationID));
    loading_ = false;

    // What the lists could select is what the dialog shows and Run stores.
    readLists(in);
    // Works on the values readLists() has just replaced, so it must stay after that call and
    // before showInputs(), or the controls would miss its changes.
    ApplySIROpeningRules(in);
    showInputs(in);
}

// Scope and type are taken as text, classification, document and department as row ids, and system
// and location as both.
void frmZAVFilterSIR::readLists(SIRFilterInputs& in) const
{
    in.Scope = sscboScope_->text();
    in.Type = sscboType_->text();
    const int system = sscboSystem_->currentRow();
    in.SystemID = rowId(sscboSystem_);
    // Without a selected row there is no cell to read, so the name is left empty.
    in.SystemName = system < 0 ? QString() : sscboSystem_->cellText(system, QStringLiteral("SystemName"));
    in.ClassificationID = rowId(sscboClassification_);
    in.DocumentID = rowId(sscboQADocument_);
    in.Location = where_.location->text();
    in.LocationID = rowId(where_.location);
    in.DepartmentID = rowId(where_.department);
}

// --- commands ---

void frmZAVFilterSIR::cmdReset_Click()
{
    // The starting values come from the saved Location and ProjectNo settings and today's date.
    // gSIRFilter is not touched, so closing the dialog after a reset keeps the old filter.
    const SIRFilterInputs in = ResetSIRFilterInputs(GetRegSetting(QStringLiteral("Location")),
                                                    GetRegSetting(QStringLiteral("ProjectNo")), sys::today());
    loading_ = true;
    // Selects the first row, or nothing when the list is empty: 5 rows give row 0, 0 rows give -1.
    for (ui::DataCombo* list : {sscboSystem_, sscboScope_, sscboType_, sscboClassification_})
        list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
    // Location is the one list that resets to a named row, the saved setting, and not to its first
    // row.
    SelectRowNamed(*where_.location, in.Location);
    for (ui::DataCombo* list : {where_.department, sscboQADocument_})
        list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
    loading_ = false;
    showInputs(in);
}

void frmZAVFilterSIR::cmdRun_Click()
{
    // The filter is stored before accept() ends exec(), so the caller of ShowSIRFilter() already
    // finds the new values in gSIRFilter.
    RunSIRFilter(inputs(), gUseNRVDocInfo, gSIRFilter);
    accept();
}

void frmZAVFilterSIR::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
