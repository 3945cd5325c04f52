/*
 * Shows a tabbed dialog for the criteria that select accidents, incidents and hazards, kept in the
 * global gHSEFilter. The constructor builds the controls, ties them to the fields of
 * HSEFilterInputs and connects their signals. Loading then copies the stored filter into such
 * inputs, fills the lists and reads back what they could select before showing the result. The
 * chosen system decides which types, classifications and severities are offered, so picking
 * another refills those lists. While code fills lists loading_ is set. Run passes the inputs on to
 * RunHSEFilter together with gHSEFilter and closes the dialog.
 */
#include "incidents/frmZAVFilterHSE.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "incidents/IncidentReferenceLists.h"
#include "lists/ConfigState.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "vault/FilterDocuments.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zav {

using ui::named;

namespace {

constexpr int kHelpContext = 900;
constexpr int kModuleIncidents = 6;
// The heights of the severity list in twips, closed and open. At 96 dots per inch a pixel is 15
// twips, so the list is 20 pixels high when closed and 116 when open.
constexpr int kSeveritiesLow = 300;
constexpr int kSeveritiesHigh = 1740;

const QString kLikeThisText = QStringLiteral("Like this text ");

using namespace filterinputs;

// Selects row 0, or no row (-1) when the list is empty, so it can follow a fill that found
// nothing.
void chooseFirst(ui::DataCombo* list)
{
    list->setCurrentRow(list->rowCount() > 0 ? 0 : -1);
}

// The table is read one place further on: box 0 shows gIHStatusNames[1], and the last box,
// kHSEStatusBoxes - 1, shows entry kHSEStatusBoxes. The table therefore needs at least
// kHSEStatusBoxes + 1 entries.
QString statusName(int index)
{
    return gIHStatusNames[size_t(index + 1)];
}

}  // namespace

// Returns when the dialog has closed. The result of exec() is dropped, so a caller learns what was
// chosen by looking at gHSEFilter.
void ShowHSEFilter(QWidget* parent)
{
    frmZAVFilterHSE dialog(parent);
    dialog.exec();
}

// build() has to run before load(), which fills and selects in the controls that build() makes.
frmZAVFilterHSE::frmZAVFilterHSE(QWidget* parent)
    : FilterForm(parent, "frmZAVFilterHSE", QStringLiteral("ZAV - Accidents, Incidents & Hazards Filter"),
                 kHSECriterionBoxes)
{
    build();
    load();
}

frmZAVFilterHSE::~frmZAVFilterHSE() = default;

// --- building ---

void frmZAVFilterHSE::build()
{
    // whatRows() makes the inputs of the page while it lists them, so the lists used below exist
    // once this call has returned.
    whatPage_ = addPage(QStringLiteral("By What"), "FramePlus1", whatRows());
    // Without mouse tracking a widget gets mouse moves only while a button is held down. The page
    // needs the plain moves, because eventFilter() closes the severity list on them.
    whatPage_->setMouseTracking(true);
    whatPage_->installEventFilter(this);
    // The lower classification levels lie hidden under the first.
    for (ui::DataCombo* lower : {sscboClassification2_, sscboClassification3_}) {
        lower->setParent(whatPage_);
        lower->hide();
    }
    // The severity list is in no layout. It floats over severitiesPlace_, which keeps the closed
    // height free in its row, so the list can open without moving the rows below; raise() puts it
    // in front of them.
    lstSeverities_->setParent(whatPage_);
    lstSeverities_->resize(lstSeverities_->width(), ui::twips(this, kSeveritiesLow));
    lstSeverities_->raise();
    severitiesPlace_->installEventFilter(this);

    where_ = MakeWhereInputs();
    addPage(QStringLiteral("By Where"), "FramePlus2",
            WhereCriteria(where_, {HSEFilter::kLocation, HSEFilter::kDepartment, HSEFilter::kProjectNo,
                                  HSEFilter::kProjectName, HSEFilter::kClient}));
    addPage(QStringLiteral("By Status"), "FramePlus3", statusRows());
    tabs_->setCurrentIndex(0);
    addFrame([this] { cmdHelp_Click(); }, [this] { cmdReset_Click(); }, [this] { cmdRun_Click(); }, false);
    // The criterion's row holds the placeholder and not the list, so the list is put after its
    // tick box in the Tab order by hand. Both have to be in the same window by then, hence after
    // the pages are added.
    QWidget::setTabOrder(chkFilter_[HSEFilter::kSeverities], lstSeverities_);

    QStringList levels;
    for (int i = 0; i < kHSELevelBoxes; ++i)
        levels << HSELevelBoxName(i);
    levelRow_->setNames(levels);
    // Both calls use where_ and the box rows levelRow_ or statusRow_, so they have to come after
    // the addPage() calls.
    declareFields();
    connectInputs();
}

QList<FilterCriterion> frmZAVFilterHSE::whatRows()
{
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
    severitiesPlace_ = new QWidget;
    severitiesPlace_->setFixedHeight(ui::twips(this, kSeveritiesLow));
    for (QLineEdit* edit : {txtReportedBy_, txtADIReference_})
        edit->setToolTip(kLikeThisText);

    FilterCriterion type = FilterInput(HSEFilter::kType, QStringLiteral("AIH Type:"), sscboType_);
    // The address of the member lets the label made for the caption be kept there.
    // FillSystemLists() enables and disables that label together with its list, which is also why
    // severity and classification below keep theirs.
    type.captionMade = &lblType_;
    FilterCriterion severity = FilterInput(HSEFilter::kSeverities, QStringLiteral("Severity:"), severitiesPlace_);
    severity.captionMade = &lblSeverity_;
    FilterCriterion classification =
        FilterInput(HSEFilter::kClassification, QStringLiteral("Classification:"), sscboClassification1_);
    classification.captionMade = &lblClassification_;
    FilterCriterion levels = FilterBoxes(QStringLiteral("Risk Level:"), "chkRisk", 0, kHSELevelBoxes,
                                         MakeFilterHoverLabel("lblRiskLevel", HSELevelBoxName(kHSELevelBoxes - 1)),
                                         HSELevelBoxName, &levelRow_, 2);
    // The boxes carry their names: the label names only the box pointed at.
    levels.hoverWhilePointing = true;
    return {FilterInput(HSEFilter::kReference, QStringLiteral("Identifier:"), txtReference_),
            FilterInput(HSEFilter::kReportedBy, QStringLiteral("Reported By:"), txtReportedBy_),
            FilterInput(HSEFilter::kADIReference, QStringLiteral("ADI Reference:"), txtADIReference_),
            FilterInput(HSEFilter::kSystem, QStringLiteral("ZAV System:"), sscboSystem_),
            type,
            severity,
            classification,
            FilterInput(HSEFilter::kDocument, QStringLiteral("ZAV Document:"), sscboQADocument_),
            levels};
}

QList<FilterCriterion> frmZAVFilterHSE::statusRows()
{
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
    chkOverdue_ = named<QCheckBox>("chkOverdue", QStringLiteral("Show Overdue Accidents/Incidents/Hazards"));
    chkNotifiable_ = named<QCheckBox>("chkNotifiable", QStringLiteral("Show Only Statutory Notifiable"));
    QLabel* hover = MakeFilterHoverLabel("lblStatus", QStringLiteral("Raised"));
    hover->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    FilterCriterion statuses = FilterBoxes(QStringLiteral("Current Status:"), "chkStatus", 1, kHSEStatusBoxes, hover,
                                           statusName, &statusRow_, 3);
    statuses.hoverWhilePointing = true;
    // The two FilterLine rows carry no HSEFilter number, unlike the date ranges: a tick in
    // chkOverdue_ or chkNotifiable_ is itself the criterion.
    return {FilterRange(HSEFilter::kOccurred, QStringLiteral("Occurred On:"), dtpOccurredFrom_, dtpOccurredTo_),
            FilterRange(HSEFilter::kReported, QStringLiteral("Reported On:"), dtpReportedFrom_, dtpReportedTo_),
            FilterRange(HSEFilter::kTarget, QStringLiteral("CloseOut By:"), dtpTargetFrom_, dtpTargetTo_),
            FilterRange(HSEFilter::kClosed, QStringLiteral("Closed On:"), dtpClosedFrom_, dtpClosedTo_),
            FilterLine({chkOverdue_}),
            FilterLine({chkNotifiable_}),
            FilterRange(HSEFilter::kNotified, QStringLiteral("Notified On:"), dtpNotifiedFrom_, dtpNotifiedTo_),
            statuses};
}

// Ties texts, dates and tick boxes to the fields of HSEFilterInputs through pointers to members,
// in tables that need one entry for a new input. The drop-down lists and the severities are not in
// these tables; readLists() copies those.
void frmZAVFilterHSE::declareFields()
{
    using In = HSEFilterInputs;
    texts({{txtReference_, &In::Reference},     {txtReportedBy_, &In::ReportedBy},   {txtADIReference_, &In::ADIReference},
           {where_.projectNo, &In::ProjectNo},     {where_.projectName, &In::ProjectName}, {where_.clientName, &In::ClientName}});
    dates({{dtpOccurredFrom_, &In::OccurredFrom}, {dtpOccurredTo_, &In::OccurredTo}, {dtpReportedFrom_, &In::ReportedFrom},
           {dtpReportedTo_, &In::ReportedTo},     {dtpTargetFrom_, &In::TargetFrom}, {dtpTargetTo_, &In::TargetTo},
           {dtpClosedFrom_, &In::ClosedFrom},     {dtpClosedTo_, &In::ClosedTo},     {dtpNotifiedFrom_, &In::NotifiedFrom},
           {dtpNotifiedTo_, &In::NotifiedTo}});
    check(chkNotifiable_, &In::Notifiable, false);
    boxes(levelRow_->boxes(), &In::Level, 0, false);
    check(chkOverdue_, &In::Overdue, true);
    boxes(statusRow_->boxes(), &In::Status, 0, true);
    criterionBoxes(&In::Boxes);
}

void frmZAVFilterHSE::connectInputs()
{
    followCriterionBoxes(FollowHSECriterionBox, false);
    connect(chkOverdue_, &QCheckBox::toggled, this, [this] { follow(FollowHSEOverdue); });
    for (QCheckBox* status : statusRow_->boxes())
        connect(status, &QCheckBox::toggled, this, [this] { follow(FollowHSEStatus); });
    followTexts({{txtReference_, HSEFilter::kReference},
                 {txtReportedBy_, HSEFilter::kReportedBy},
                 {txtADIReference_, HSEFilter::kADIReference},
                 {where_.projectNo, HSEFilter::kProjectNo},
                 {where_.projectName, HSEFilter::kProjectName},
                 {where_.clientName, HSEFilter::kClient}},
                FollowHSEText);
    followLists({{sscboClassification1_, HSEFilter::kClassification},
                 {sscboQADocument_, HSEFilter::kDocument},
                 {where_.location, HSEFilter::kLocation},
                 {where_.department, HSEFilter::kDepartment}},
                FollowHSEText);
    // System and type have handlers of their own, as a pick there has to refill the lists that
    // depend on it before follow() runs.
    connect(sscboSystem_, &QComboBox::activated, this, [this] { sscboSystem_CloseUp(); });
    connect(sscboType_, &QComboBox::activated, this, [this] { sscboType_CloseUp(); });
    // itemChanged can come from changes made in code as well as from the user's ticks;
    // FillSystemLists() therefore fills this list with loading_ set.
    connect(lstSeverities_, &QListWidget::itemChanged, this, [this] { follow(FollowHSESeverity); });
    // Both ends of a range name the same criterion: dtpOccurredFrom_ and dtpOccurredTo_ both
    // answer to kOccurred, so a date at either end counts for it.
    followDates({{dtpOccurredFrom_, HSEFilter::kOccurred},
                 {dtpOccurredTo_, HSEFilter::kOccurred},
                 {dtpReportedFrom_, HSEFilter::kReported},
                 {dtpReportedTo_, HSEFilter::kReported},
                 {dtpTargetFrom_, HSEFilter::kTarget},
                 {dtpTargetTo_, HSEFilter::kTarget},
                 {dtpClosedFrom_, HSEFilter::kClosed},
                 {dtpClosedTo_, HSEFilter::kClosed},
                 {dtpNotifiedFrom_, HSEFilter::kNotified},
                 {dtpNotifiedTo_, HSEFilter::kNotified}},
                FollowHSEDate);
}

// --- the lists ---

void frmZAVFilterHSE::fillClassifications(int typeID, int select1, int select2, int select3)
{
    const int system = rowId(sscboSystem_);
    GetIncidentClassifications1(*sscboClassification1_, system, typeID, select1, true, true);
    // The order of the three fills matters, since each lower level is filled for the row the level
    // above holds by now. If select1 is not offered for this system and type, the lower levels
    // follow the row level 1 really has, not the id asked for.
    GetIncidentClassifications2(*sscboClassification2_, rowId(sscboClassification1_), select2, true, true);
    GetIncidentClassifications3(*sscboClassification3_, rowId(sscboClassification2_), select3, true, true);
}

// Refills the lists that depend on the system shown, selecting what gHSEFilter holds; a caller
// that wants no earlier type or severity back clears those fields first. With a system id of 0 or
// less it unticks the three criteria and disables their rows, so that none stays ticked without a
// system to choose from.
void frmZAVFilterHSE::FillSystemLists()
{
    // The old value is put back at the end, not false: load() and cmdReset_Click() call this in
    // the middle of their own filling and need loading_ still set when it returns.
    const bool wasLoading = loading_;
    loading_ = true;
    const int system = rowId(sscboSystem_);
    const bool any = system > 0;
    const HSEFilter& r = gHSEFilter;
    if (any) {
        GetIncidentTypes(*sscboType_, system, r.TypeID, true, true);
        // The types have to be filled first. The classifications are asked for the type now
        // selected and not for r.TypeID, which this system may not offer.
        fillClassifications(rowId(sscboType_), r.Classification1ID, r.Classification2ID, r.Classification3ID);
        GetIncidentSeverityItems(system, *lstSeverities_, r.Severities);
    } else {
        sscboType_->removeAll();
        sscboClassification1_->removeAll();
        lstSeverities_->clear();
        for (int box : {HSEFilter::kType, HSEFilter::kClassification, HSEFilter::kSeverities})
            chkFilter_[size_t(box)]->setChecked(false);
    }
    // The element type is spelled out because the braces mix pointers to different widget classes,
    // from which the loop could not deduce one type.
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
    // The name shown is compared with the name asked for because a stored system may no longer be
    // in the list; the first one is then taken. This has to be settled before FillSystemLists()
    // reads the system's id.
    if (r.SystemName.isEmpty() || rowText(sscboSystem_, "SystemName") != r.SystemName)
        chooseFirst(sscboSystem_);
    FillSystemLists();
    // This stands before the loop in which statusName() reads the names. The boxes were already
    // made in build(), so they get their names afterwards through setNames().
    GetIncidentStatusList();
    QStringList statuses;
    for (int i = 0; i < kHSEStatusBoxes; ++i)
        statuses << statusName(i);
    statusRow_->setNames(statuses);
    FillFilterDocuments(*sscboQADocument_, kModuleIncidents, in.DocumentID, in.DocumentID);
    GetLocations(*where_.location, r.LocationID, QString(), true, true, false);
    GetDepartments(*where_.department, r.DepartmentID, QString(), true, true);
    loading_ = false;

    // What the lists could choose is what the dialog shows and Run stores.
    readLists(in);
    // The opening rules come after readLists(), so that they work on the rows really selected and
    // not on stored ids that a list could not find.
    ApplyHSEOpeningRules(in);
    showInputs(in);
}

// Overwrites the fields that come from lists and leaves the texts, dates and tick boxes in the
// inputs as they are.
void frmZAVFilterHSE::readLists(HSEFilterInputs& in) const
{
    in.SystemID = rowId(sscboSystem_);
    in.SystemName = sscboSystem_->text();
    in.TypeID = rowId(sscboType_);
    in.Type = sscboType_->text();
    in.Classification1ID = rowId(sscboClassification1_);
    in.Classification1 = sscboClassification1_->text();
    in.Classification2ID = rowId(sscboClassification2_);
    in.Classification3ID = rowId(sscboClassification3_);
    // Cleared first, as the inputs passed in may already hold severities: a stored id 3 that is
    // still ticked would otherwise be listed twice.
    in.Severities.clear();
    for (int i = 0; i < lstSeverities_->count(); ++i)
        if (lstSeverities_->item(i)->checkState() == Qt::Checked)
            in.Severities << lstSeverities_->item(i)->data(Qt::UserRole).toInt();
    in.DocumentID = rowId(sscboQADocument_);
    in.Document = sscboQADocument_->text();
    in.LocationID = rowId(where_.location);
    in.Location = where_.location->text();
    in.DepartmentID = rowId(where_.department);
    in.Department = where_.department->text();
}

void frmZAVFilterHSE::sscboSystem_CloseUp()
{
    // The chosen type and severities belong to the system just left. They are cleared in
    // gHSEFilter because FillSystemLists() takes its selections from there; a lone ";" is the
    // severity text with no id in it.
    gHSEFilter.TypeID = 0;
    gHSEFilter.Severities = QStringLiteral(";");
    FillSystemLists();
    follow(FollowHSESystem);
}

void frmZAVFilterHSE::sscboType_CloseUp()
{
    const bool wasLoading = loading_;
    loading_ = true;
    // The three ids are read as arguments, before any list is refilled, so refilling the first
    // level cannot lose the choices in the lower two. A classification that the new type offers
    // too is thus asked for again.
    fillClassifications(rowId(sscboType_), rowId(sscboClassification1_), rowId(sscboClassification2_),
                        rowId(sscboClassification3_));
    // Restored before follow(), so that the pick is followed as a change by the user and not as
    // part of a fill.
    loading_ = wasLoading;
    follow(FollowHSEType);
}

// Lays the list over the placeholder with the same corner and width and the height asked for. The
// placeholder's coordinates are taken unchanged, which is right as long as both have the same
// parent. The comparison skips the repeats that a stream of mouse moves brings.
void frmZAVFilterHSE::setSeverityHeight(int twips)
{
    const QRect place = severitiesPlace_->geometry();
    const QRect shown(place.topLeft(), QSize(place.width(), ui::twips(this, twips)));
    if (lstSeverities_->geometry() != shown)
        lstSeverities_->setGeometry(shown);
}

// Opens the severity list when the mouse comes over it and closes it when the mouse is back on the
// page. Going from the list to the page, its parent, gives the page no Enter event, so it is
// MouseMove that closes the list. No event is held back here; the base class gets them all.
bool frmZAVFilterHSE::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // When the layout moves or resizes the placeholder, the list has to follow without changing
    // its state. The heights tell that state: 116 pixels against the placeholder's 20 means open,
    // equal heights mean closed.
    if (watched == severitiesPlace_ && (type == QEvent::Move || type == QEvent::Resize))
        setSeverityHeight(lstSeverities_->height() > severitiesPlace_->height() ? kSeveritiesHigh : kSeveritiesLow);
    else if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (watched == lstSeverities_)
            setSeverityHeight(kSeveritiesHigh);
        else if (watched == whatPage_)
            setSeverityHeight(kSeveritiesLow);
    }
    return FilterForm::eventFilter(watched, event);
}

// --- commands ---

void frmZAVFilterHSE::cmdReset_Click()
{
    // The fresh inputs come from the Location and ProjectNo settings and today's date. They are
    // shown and the dialog stays open; it takes Run to apply them.
    const HSEFilterInputs in = ResetHSEFilterInputs(GetRegSetting(QStringLiteral("Location")),
                                                    GetRegSetting(QStringLiteral("ProjectNo")), sys::today());
    loading_ = true;
    // The system comes first because FillSystemLists() reads it, and the stored type and
    // severities are cleared before that call so that it does not select them again.
    chooseFirst(sscboSystem_);
    gHSEFilter.TypeID = 0;
    gHSEFilter.Severities = QStringLiteral(";");
    FillSystemLists();
    // The setting gives a location by name and not by id, so its row is looked up by text.
    SelectRowNamed(*where_.location, in.Location);
    chooseFirst(where_.department);
    chooseFirst(sscboQADocument_);
    loading_ = false;
    showInputs(in);
}

// inputs() is called at the click, so the filter gets what the dialog holds at that moment.
// accept() then ends the exec() in ShowHSEFilter().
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
