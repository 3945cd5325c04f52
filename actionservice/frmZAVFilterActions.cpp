/*
 * Edits the filter of an actions list in a modal dialog, with one class serving two records:
 * record() picks the review filter or the corrective one by reviewMode_. The constructor creates
 * the pages, ties each control to a field of ActionsFilterInputs, connects the handlers, and only
 * then loads the record. From there the values travel as an ActionsFilterInputs: load() and Reset
 * each prepare one for showInputs(), and Run passes inputs() to RunActionsFilter() together with
 * the record. The three lists are handled apart from the declared fields, by readLists() and by
 * hand in Reset.
 */
#include "actionservice/frmZAVFilterActions.h"

#include "core/ConfigStores.h"
#include "lists/ConfigState.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zav {

using ui::named;

namespace {

constexpr int kHelpContext = 890;

// The position is the level: entry n names box n of the priority row. Reordering the names would
// relabel boxes whose place in the Priority field stays the same.
const char* const kPriorityNames[] = {"Low", "Medium", "High", "Critical"};

// There is no range check, so index must be 0 to 3; the four boxes asked for in whatRows() keep to
// that.
QString priorityName(int index)
{
    return QString::fromLatin1(kPriorityNames[index]);
}

using namespace filterinputs;

}  // namespace

bool IsReviewActionsFilterTag(const QString& tag)
{
    return tag == QLatin1String("Meeting");
}

// exec() returns only once the dialog is closed. Its result can be ignored because Run has stored
// the filter before it accepts.
void ShowActionsFilter(QWidget* parent, bool reviewMode)
{
    frmZAVFilterActions dialog(reviewMode, parent);
    dialog.exec();
}

// The title uses the parameter, not reviewMode_, because the base is constructed before the member
// is set. build() must precede load(), which fills controls that are null pointers until then.
frmZAVFilterActions::frmZAVFilterActions(bool reviewMode, QWidget* parent)
    : FilterForm(parent, "frmZAVFilterActions",
                 reviewMode ? QStringLiteral("ZAV - Review Actions Filter")
                            : QStringLiteral("ZAV - Corrective Actions Filter"),
                 kCriterionBoxes),
      reviewMode_(reviewMode)
{
    build();
    load();
}

frmZAVFilterActions::~frmZAVFilterActions() = default;

// Returns the global record itself and not a copy, so whatever Run writes through this reference
// is at once what the rest of the program reads.
ActionsFilter& frmZAVFilterActions::record() const
{
    return reviewMode_ ? gReviewActionsFilter : gCorrectiveActionsFilter;
}

// --- building ---

void frmZAVFilterActions::build()
{
    // The row methods create the controls as well as the rows, and whatRows() also sets
    // priorityRow_. Everything further down in build() relies on those pointers, so the pages come
    // first.
    addPage(QStringLiteral("By What"), "", whatRows());
    addPage(QStringLiteral("By Where"), "", whereRows());
    addPage(QStringLiteral("By Status"), "", statusRows());
    tabs_->setCurrentIndex(0);
    addFrame([this] { cmdHelp_Click(); }, [this] { cmdActionsReset_Click(); }, [this] { cmdActionsRun_Click(); },
             false, "cmdActionsReset", "cmdActionsRun");
    // Each box carries its level's name, so that none has to be found by
    // pointing at it.
    priorityRow_->setNames({priorityName(0), priorityName(1), priorityName(2), priorityName(3)});
    priorityRow_->point(3);
    // The review actions come from meetings only: the module boxes are
    // left out and the rows below take their place.
    for (int box : {kBoxImprovements, kBoxIncidents, kBoxRisks})
        chkFilter_[size_t(box)]->setVisible(!reviewMode_);
    // Still needs the pages to be built, since both calls take the control pointers by value: a
    // control created later would be declared or connected as null.
    declareFields();
    connectInputs();
}

// The module boxes are set up in both modes, and build() hides them afterwards for reviews. Each
// makes a line of its own with its text on the box, where the other criteria have a label and an
// input.
QList<FilterCriterion> frmZAVFilterActions::whatRows()
{
    const std::pair<int, const char*> modules[] = {{kBoxImprovements, "NCR/Improvement Actions"},
                                                   {kBoxIncidents, "Accident/Incident/Hazard Actions"},
                                                   {kBoxRisks, "Risk/Opportunity Actions"}};
    QList<FilterCriterion> rows;
    for (const auto& [box, text] : modules) {
        chkFilter_[size_t(box)]->setText(QString::fromLatin1(text));
        rows << FilterLine({chkFilter_[size_t(box)]});
    }
    txtActionTitle_ = named<QLineEdit>("txtActionTitle");
    txtActionTitle_->setToolTip(QStringLiteral("Like this text "));
    txtReference_ = named<QLineEdit>("txtReference");
    txtReference_->setToolTip(QStringLiteral("Like this text "));
    sscboActionType_ = combo("sscboActionType",
                             {hidden("ActionTypeID"), shown("ActionType", "Action Type", 3000), hidden("ArisingFromID"),
                              shown("ArisingFrom", "Arising From", 2500), hidden("Active")},
                             "ActionType");
    // FilterBoxes hands the finished row back through &priorityRow_; build() and declareFields()
    // use it to name the boxes and to bind them.
    rows << FilterInput(kBoxTitle, QStringLiteral("Action Title:"), txtActionTitle_)
         << FilterInput(kBoxReference, QStringLiteral("Reference:"), txtReference_)
         << FilterInput(kBoxActionType, QStringLiteral("Action Type:"), sscboActionType_)
         << FilterBoxes(QStringLiteral("Priority Level:"), "chkActionPriority", 0, 4,
                        MakeFilterHoverLabel("lblPriorityLevel"), priorityName, &priorityRow_);
    return rows;
}

QList<FilterCriterion> frmZAVFilterActions::whereRows()
{
    sscboLocation_ = combo("sscboLocation",
                           {hidden("LocationID"), shown("Location", "Office/Location", 3500), hidden("Active")}, "Location");
    sscboDepartment_ = combo("sscboDepartment",
                             {hidden("DepartmentID"), shown("DepartmentName", "Department", 3500), hidden("Active")},
                             "DepartmentName");
    txtProjectNo_ = named<QLineEdit>("txtProjectNo");
    txtActionProjectName_ = named<QLineEdit>("txtActionProjectName");
    return {FilterInput(kBoxLocation, QStringLiteral("Office/Location:"), sscboLocation_),
            FilterInput(kBoxDepartment, QStringLiteral("Department:"), sscboDepartment_),
            FilterInput(kBoxProjectNo, QStringLiteral("Project No:"), txtProjectNo_),
            FilterInput(kBoxProjectName, QStringLiteral("Project Name:"), txtActionProjectName_)};
}

QList<FilterCriterion> frmZAVFilterActions::statusRows()
{
    // Not the same criterion as the Department list under "By Where": this one is free text under
    // kBoxByDepartment, stored in ByDepartment, while the list has kBoxDepartment and gives a
    // DepartmentID.
    txtActionAssignedTo_ = named<QLineEdit>("txtActionAssignedTo");
    txtActionDepartment_ = named<QLineEdit>("txtActionDepartment");
    dtpActionRaisedFrom_ = picker("dtpActionRaisedFrom");
    dtpActionRaisedTo_ = picker("dtpActionRaisedTo");
    dtpActionActionedFrom_ = picker("dtpActionActionedFrom");
    dtpActionActionedTo_ = picker("dtpActionActionedTo");
    dtpActionClosedFrom_ = picker("dtpActionClosedFrom");
    dtpActionClosedTo_ = picker("dtpActionClosedTo");
    chkShowOverdue_ = named<QCheckBox>("chkShowOverdue", QStringLiteral("Show Overdue Actions"));
    chkShowClosed_ = named<QCheckBox>("chkShowClosed", QStringLiteral("Include Closed Actions"));
    // Switch 4 has no criterion of its own; its box is kept, out of sight.
    FilterCriterion unseen = FilterSwitch(kBoxHidden, QString());
    unseen.hidden = true;
    return {FilterInput(kBoxAssignedTo, QStringLiteral("Assigned To:"), txtActionAssignedTo_),
            FilterInput(kBoxByDepartment, QStringLiteral("Department:"), txtActionDepartment_),
            FilterRange(kBoxRaised, QStringLiteral("Raised On:"), dtpActionRaisedFrom_, dtpActionRaisedTo_),
            FilterRange(kBoxActionBy, QStringLiteral("Action By:"), dtpActionActionedFrom_, dtpActionActionedTo_),
            FilterRange(kBoxClosed, QStringLiteral("Closed On:"), dtpActionClosedFrom_, dtpActionClosedTo_),
            FilterLine({chkShowOverdue_, chkShowClosed_}),
            unseen};
}

// Pairs each control with the member of ActionsFilterInputs that holds its value. A new text, date
// or check input needs an entry here as well as a row. The three lists have none, because
// readLists() copies them.
void frmZAVFilterActions::declareFields()
{
    using In = ActionsFilterInputs;
    texts({{txtActionTitle_, &In::ActionTitle},         {txtReference_, &In::Reference},
           {txtProjectNo_, &In::ProjectNo},             {txtActionProjectName_, &In::ProjectName},
           {txtActionAssignedTo_, &In::AssignedTo},     {txtActionDepartment_, &In::ByDepartment}});
    dates({{dtpActionRaisedFrom_, &In::RaisedFrom},     {dtpActionRaisedTo_, &In::RaisedTo},
           {dtpActionActionedFrom_, &In::ActionByFrom}, {dtpActionActionedTo_, &In::ActionByTo},
           {dtpActionClosedFrom_, &In::ClosedFrom},     {dtpActionClosedTo_, &In::ClosedTo}});
    boxes(priorityRow_->boxes(), &In::Priority, 0, false);
    check(chkShowOverdue_, &In::ShowOverdue, true);
    check(chkShowClosed_, &In::IncludeClosed, true);
    criterionBoxes(&In::Boxes);
}

void frmZAVFilterActions::connectInputs()
{
    // The handler passes on the rule but not which box was toggled, so one rule serves the whole
    // array.
    for (QCheckBox* box : chkFilter_)
        connect(box, &QCheckBox::toggled, this, [this] { follow(FollowCriterionBox); });
    connect(chkShowOverdue_, &QCheckBox::toggled, this, [this] { follow(FollowShowOverdue); });
    connect(chkShowClosed_, &QCheckBox::toggled, this, [this] { follow(FollowIncludeClosed); });
    // The tables from here on pair each input with the box of its criterion, which has to be the
    // same box its row was built with. The lists share the rule of the text inputs.
    followTexts({{txtActionTitle_, kBoxTitle},
                 {txtReference_, kBoxReference},
                 {txtProjectNo_, kBoxProjectNo},
                 {txtActionProjectName_, kBoxProjectName},
                 {txtActionAssignedTo_, kBoxAssignedTo},
                 {txtActionDepartment_, kBoxByDepartment}},
                FollowText);
    followLists({{sscboActionType_, kBoxActionType}, {sscboLocation_, kBoxLocation}, {sscboDepartment_, kBoxDepartment}},
                FollowText);
    // Both ends of a range name the same box: a change to either Raised date, for example, follows
    // kBoxRaised.
    followDates({{dtpActionRaisedFrom_, kBoxRaised},
                 {dtpActionRaisedTo_, kBoxRaised},
                 {dtpActionActionedFrom_, kBoxActionBy},
                 {dtpActionActionedTo_, kBoxActionBy},
                 {dtpActionClosedFrom_, kBoxClosed},
                 {dtpActionClosedTo_, kBoxClosed}},
                FollowDate);
}

// --- the inputs ---

void frmZAVFilterActions::load()
{
    // Only read here. The record keeps its old values until Run, so closing the dialog leaves it
    // as it was.
    const ActionsFilter& r = record();
    ActionsFilterInputs in = ActionsFilterInputsFrom(r);
    loading_ = true;
    // The lists' handlers are connected by now, so filling a list can set them off; loading_ is
    // raised for just that span. The action type is looked up by its text, the location and
    // department by their ids, and the mode decides which action types are asked for.
    GetActionTypes(*sscboActionType_, -1, r.ActionType, true, true, reviewMode_);
    GetLocations(*sscboLocation_, r.LocationID, QString(), true, true, false);
    GetDepartments(*sscboDepartment_, r.DepartmentID, QString(), true, true);
    loading_ = false;
    // What the lists could select is what the dialog shows and Run stores.
    readLists(in);
    // Comes after readLists(), so that the rules work on what the lists really hold, and before
    // showInputs(), so that their outcome is what the user sees.
    ApplyOpeningRules(in);
    showInputs(in);
}

void frmZAVFilterActions::readLists(ActionsFilterInputs& in) const
{
    // The action type is kept as text alone, the department as an id alone, and the location as
    // both.
    in.ActionType = sscboActionType_->text();
    in.Location = sscboLocation_->text();
    in.LocationID = rowId(sscboLocation_);
    in.DepartmentID = rowId(sscboDepartment_);
}

// --- commands ---

void frmZAVFilterActions::cmdActionsReset_Click()
{
    // Starts from fresh inputs, not from the record: the user's saved Location and ProjectNo
    // settings and today's date go in. Nothing is stored until Run.
    const ActionsFilterInputs in = ResetActionsFilterInputs(reviewMode_, GetRegSetting(QStringLiteral("Location")),
                                                            GetRegSetting(QStringLiteral("ProjectNo")),
                                                            sys::today());
    loading_ = true;
    // The lists are set by hand, as they are not among the declared fields. The location is found
    // by name because the setting supplies a name and no row id.
    sscboActionType_->setCurrentRow(0);
    SelectRowNamed(*sscboLocation_, in.Location);
    sscboDepartment_->setCurrentRow(0);
    loading_ = false;
    showInputs(in);
}

void frmZAVFilterActions::cmdActionsRun_Click()
{
    // Storing comes before accept(), so the record is already up to date when exec() returns to
    // the caller.
    RunActionsFilter(inputs(), record());
    accept();
}

void frmZAVFilterActions::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
