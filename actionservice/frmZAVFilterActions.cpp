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
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace zav {

using ui::named;

namespace {

constexpr int kHelpContext = 890;
// Where the block of title, reference, type and priority stands on the "By
// What" page: under the module boxes, or in their place when they are hidden.
constexpr int kWhatBlockTop = 1320;
constexpr int kWhatBlockTopReview = 320;
constexpr int kRowStep = 420;
constexpr int kInputLeft = 1920;

const char* const kPriorityNames[] = {"Low", "Medium", "High", "Critical"};

QLabel* filterCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    return label;
}

}  // namespace

bool IsReviewActionsFilterTag(const QString& tag)
{
    return tag == QLatin1String("Meeting");
}

void ShowActionsFilter(QWidget* parent, bool reviewMode)
{
    frmZAVFilterActions dialog(reviewMode, parent);
    dialog.exec();
}

frmZAVFilterActions::frmZAVFilterActions(bool reviewMode, QWidget* parent) : QDialog(parent), reviewMode_(reviewMode)
{
    SetUpFilterDialog(this, "frmZAVFilterActions",
                      reviewMode_ ? QStringLiteral("ZAV - Review Actions Filter")
                                  : QStringLiteral("ZAV - Corrective Actions Filter"));
    build();
    load();
}

frmZAVFilterActions::~frmZAVFilterActions() = default;

ActionsFilter& frmZAVFilterActions::record() const
{
    return reviewMode_ ? gReviewActionsFilter : gCorrectiveActionsFilter;
}

// --- building ---

void frmZAVFilterActions::build()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    setFixedSize(tw(7125), tw(5085));

    for (int i = 0; i < kCriterionBoxes; ++i)
        chkFilter_[size_t(i)] = named<QCheckBox>(QStringLiteral("chkFilter(%1)").arg(i).toLatin1().constData());

    const FilterDialogFrame frame =
        MakeFilterDialogFrame(this, 6885, 4200, "cmdActionsReset", "cmdActionsRun",
                              {[this] { cmdHelp_Click(); }, [this] { cmdActionsReset_Click(); },
                               [this] { cmdActionsRun_Click(); }});
    SSTab1_ = frame.tabs;
    cmdHelp_ = frame.help;
    cmdActionsReset_ = frame.reset;
    cmdActionsRun_ = frame.run;
    SSTab1_->addTab(buildWhatPage(), QStringLiteral("By What"));
    SSTab1_->addTab(buildWherePage(), QStringLiteral("By Where"));
    SSTab1_->addTab(buildStatusPage(), QStringLiteral("By Status"));
    SSTab1_->setCurrentIndex(0);

    for (int i = 0; i < kCriterionBoxes; ++i)
        connect(chkFilter_[size_t(i)], &QCheckBox::toggled, this, [this] { follow(FollowCriterionBox); });
    connect(chkShowOverdue_, &QCheckBox::toggled, this, [this] { follow(FollowShowOverdue); });
    connect(chkShowClosed_, &QCheckBox::toggled, this, [this] { follow(FollowIncludeClosed); });

    const std::pair<QLineEdit*, int> texts[] = {{txtActionTitle_, kBoxTitle},         {txtReference_, kBoxReference},
                                                {txtProjectNo_, kBoxProjectNo},       {txtActionProjectName_, kBoxProjectName},
                                                {txtActionAssignedTo_, kBoxAssignedTo}, {txtActionDepartment_, kBoxByDepartment}};
    for (const auto& [edit, box] : texts)
        connect(edit, &QLineEdit::textChanged, this, [this, box](const QString& text) { textChanged(box, text); });

    const std::pair<ui::DataCombo*, int> lists[] = {
        {sscboActionType_, kBoxActionType}, {sscboLocation_, kBoxLocation}, {sscboDepartment_, kBoxDepartment}};
    for (const auto& [list, box] : lists)
        connect(list, &QComboBox::activated, this, [this, list, box] { listPicked(box, list); });

    const std::pair<ui::DatePicker*, int> dates[] = {
        {dtpActionRaisedFrom_, kBoxRaised},    {dtpActionRaisedTo_, kBoxRaised},
        {dtpActionActionedFrom_, kBoxActionBy}, {dtpActionActionedTo_, kBoxActionBy},
        {dtpActionClosedFrom_, kBoxClosed},    {dtpActionClosedTo_, kBoxClosed}};
    for (const auto& [picker, box] : dates)
        connect(picker, &ui::DatePicker::dateChanged, this,
                [this, box] { follow([box](ActionsFilterInputs& in) { FollowDate(in, box); }); });
}

QWidget* frmZAVFilterActions::buildWhatPage()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    auto* page = new QWidget;
    const std::pair<int, const char*> modules[] = {{kBoxImprovements, "NCR/Improvement Actions"},
                                                   {kBoxIncidents, "Accident/Incident/Hazard Actions"},
                                                   {kBoxRisks, "Risk/Opportunity Actions"}};
    int top = 320;
    for (const auto& [box, text] : modules) {
        QCheckBox* check = chkFilter_[size_t(box)];
        check->setParent(page);
        check->setText(QString::fromLatin1(text));
        check->setGeometry(tw(240), tw(top), tw(4000), tw(285));
        top += 300;
    }

    whatBlock_ = new QWidget(page);
    whatBlock_->setGeometry(0, tw(kWhatBlockTop), tw(6800), tw(4 * kRowStep + 400));
    auto row = [&](int index, int box, const QString& label, QWidget* input, int inputWidth) {
        const int y = index * kRowStep;
        if (box >= 0) {
            QCheckBox* check = chkFilter_[size_t(box)];
            check->setParent(whatBlock_);
            check->setGeometry(tw(240), tw(y), tw(255), tw(285));
        }
        filterCaption(label, whatBlock_)->setGeometry(tw(540), tw(y), tw(kInputLeft - 600), tw(285));
        if (input) {
            input->setParent(whatBlock_);
            input->setGeometry(tw(kInputLeft), tw(y - 15), tw(inputWidth), tw(315));
        }
    };
    txtActionTitle_ = named<QLineEdit>("txtActionTitle");
    txtActionTitle_->setToolTip(QStringLiteral("Like this text "));
    txtReference_ = named<QLineEdit>("txtReference");
    txtReference_->setToolTip(QStringLiteral("Like this text "));
    sscboActionType_ = named<ui::DataCombo>("sscboActionType", QStringLiteral("sscboActionType"));
    sscboActionType_->setColumns({ui::GridColumn{QStringLiteral("ActionTypeID"), QString(), 0, true},
                                  ui::GridColumn{QStringLiteral("ActionType"), QStringLiteral("Action Type"), 3000},
                                  ui::GridColumn{QStringLiteral("ArisingFromID"), QString(), 0, true},
                                  ui::GridColumn{QStringLiteral("ArisingFrom"), QStringLiteral("Arising From"), 2500},
                                  ui::GridColumn{QStringLiteral("Active"), QString(), 0, true}},
                                 QStringLiteral("ActionType"));
    row(0, kBoxTitle, QStringLiteral("Action Title:"), txtActionTitle_, 4800);
    row(1, kBoxReference, QStringLiteral("Reference:"), txtReference_, 4800);
    row(2, kBoxActionType, QStringLiteral("Action Type:"), sscboActionType_, 4800);
    row(3, -1, QStringLiteral("Priority Level:"), nullptr, 0);

    // Each box carries its level's name, so that none has to be found by
    // pointing at it.
    for (int i = 0; i < 4; ++i) {
        auto* box = named<QCheckBox>(QStringLiteral("chkActionPriority(%1)").arg(i).toLatin1().constData(), whatBlock_);
        box->setText(QString::fromLatin1(kPriorityNames[i]));
        box->setGeometry(tw(kInputLeft + i * 1200), tw(3 * kRowStep), std::max(tw(1100), box->sizeHint().width()),
                         tw(285));
        box->setMouseTracking(true);
        box->installEventFilter(this);
        chkActionPriority_[size_t(i)] = box;
    }
    lblPriorityLevel_ = MakeHoverLabel("lblPriorityLevel", whatBlock_, tw(900), tw(255));
    lblPriorityLevel_->move(0, tw(3 * kRowStep + 300));
    priorityHovered(3);
    return page;
}

QWidget* frmZAVFilterActions::buildWherePage()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    auto* page = new QWidget;
    sscboLocation_ = named<ui::DataCombo>("sscboLocation", QStringLiteral("sscboLocation"));
    sscboLocation_->setColumns({ui::GridColumn{QStringLiteral("LocationID"), QString(), 0, true},
                                ui::GridColumn{QStringLiteral("Location"), QStringLiteral("Office/Location"), 3500},
                                ui::GridColumn{QStringLiteral("Active"), QString(), 0, true}},
                               QStringLiteral("Location"));
    sscboDepartment_ = named<ui::DataCombo>("sscboDepartment", QStringLiteral("sscboDepartment"));
    sscboDepartment_->setColumns({ui::GridColumn{QStringLiteral("DepartmentID"), QString(), 0, true},
                                  ui::GridColumn{QStringLiteral("DepartmentName"), QStringLiteral("Department"), 3500},
                                  ui::GridColumn{QStringLiteral("Active"), QString(), 0, true}},
                                 QStringLiteral("DepartmentName"));
    txtProjectNo_ = named<QLineEdit>("txtProjectNo");
    txtActionProjectName_ = named<QLineEdit>("txtActionProjectName");
    const std::tuple<int, const char*, QWidget*, int> rows[] = {
        {kBoxLocation, "Office/Location:", sscboLocation_, 3500},
        {kBoxDepartment, "Department:", sscboDepartment_, 3500},
        {kBoxProjectNo, "Project No:", txtProjectNo_, 2000},
        {kBoxProjectName, "Project Name:", txtActionProjectName_, 4800}};
    int y = 320;
    for (const auto& [box, label, input, width] : rows) {
        QCheckBox* check = chkFilter_[size_t(box)];
        check->setParent(page);
        check->setGeometry(tw(240), tw(y), tw(255), tw(285));
        filterCaption(QString::fromLatin1(label), page)->setGeometry(tw(540), tw(y), tw(kInputLeft - 600), tw(285));
        input->setParent(page);
        input->setGeometry(tw(kInputLeft), tw(y - 15), tw(width), tw(315));
        y += kRowStep;
    }
    return page;
}

QWidget* frmZAVFilterActions::buildStatusPage()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    auto* page = new QWidget;
    txtActionAssignedTo_ = named<QLineEdit>("txtActionAssignedTo");
    txtActionDepartment_ = named<QLineEdit>("txtActionDepartment");
    dtpActionRaisedFrom_ = named<ui::DatePicker>("dtpActionRaisedFrom", QStringLiteral("dtpActionRaisedFrom"));
    dtpActionRaisedTo_ = named<ui::DatePicker>("dtpActionRaisedTo", QStringLiteral("dtpActionRaisedTo"));
    dtpActionActionedFrom_ = named<ui::DatePicker>("dtpActionActionedFrom", QStringLiteral("dtpActionActionedFrom"));
    dtpActionActionedTo_ = named<ui::DatePicker>("dtpActionActionedTo", QStringLiteral("dtpActionActionedTo"));
    dtpActionClosedFrom_ = named<ui::DatePicker>("dtpActionClosedFrom", QStringLiteral("dtpActionClosedFrom"));
    dtpActionClosedTo_ = named<ui::DatePicker>("dtpActionClosedTo", QStringLiteral("dtpActionClosedTo"));

    int y = 320;
    auto boxAndLabel = [&](int box, const char* label) {
        QCheckBox* check = chkFilter_[size_t(box)];
        check->setParent(page);
        check->setGeometry(tw(240), tw(y), tw(255), tw(285));
        filterCaption(QString::fromLatin1(label), page)->setGeometry(tw(540), tw(y), tw(kInputLeft - 600), tw(285));
    };
    for (const auto& [box, label, edit] : {std::tuple{kBoxAssignedTo, "Assigned To:", txtActionAssignedTo_},
                                           std::tuple{kBoxByDepartment, "Department:", txtActionDepartment_}}) {
        boxAndLabel(box, label);
        edit->setParent(page);
        edit->setGeometry(tw(kInputLeft), tw(y - 15), tw(3500), tw(315));
        y += kRowStep;
    }
    for (const auto& [box, label, from, to] :
         {std::tuple{kBoxRaised, "Raised On:", dtpActionRaisedFrom_, dtpActionRaisedTo_},
          std::tuple{kBoxActionBy, "Action By:", dtpActionActionedFrom_, dtpActionActionedTo_},
          std::tuple{kBoxClosed, "Closed On:", dtpActionClosedFrom_, dtpActionClosedTo_}}) {
        boxAndLabel(box, label);
        from->setParent(page);
        from->setGeometry(tw(kInputLeft), tw(y - 15), tw(1800), tw(315));
        filterCaption(QStringLiteral("to"), page)->setGeometry(tw(kInputLeft + 1920), tw(y), tw(300), tw(285));
        to->setParent(page);
        to->setGeometry(tw(kInputLeft + 2280), tw(y - 15), tw(1800), tw(315));
        y += kRowStep;
    }
    chkShowOverdue_ = named<QCheckBox>("chkShowOverdue", QStringLiteral("Show Overdue Actions"), page);
    chkShowOverdue_->setGeometry(tw(240), tw(y + 120), tw(3000), tw(285));
    chkShowClosed_ = named<QCheckBox>("chkShowClosed", QStringLiteral("Include Closed Actions"), page);
    chkShowClosed_->setGeometry(tw(3480), tw(y + 120), tw(3000), tw(285));

    // Switch 4 has no criterion of its own; its box is kept, out of sight.
    chkFilter_[kBoxHidden]->setParent(page);
    chkFilter_[kBoxHidden]->hide();
    return page;
}

void frmZAVFilterActions::placeWhatBlock()
{
    for (int box : {kBoxImprovements, kBoxIncidents, kBoxRisks})
        chkFilter_[size_t(box)]->setVisible(!reviewMode_);
    whatBlock_->move(0, ui::twips(this, reviewMode_ ? kWhatBlockTopReview : kWhatBlockTop));
}

// --- the inputs ---

void frmZAVFilterActions::load()
{
    const ActionsFilter& r = record();
    ActionsFilterInputs in = ActionsFilterInputsFrom(r);
    loading_ = true;
    GetActionTypes(*sscboActionType_, -1, r.ActionType, true, true, reviewMode_);
    GetLocations(*sscboLocation_, r.LocationID, QString(), true, true, false);
    GetDepartments(*sscboDepartment_, r.DepartmentID, QString(), true, true);
    loading_ = false;
    // What the lists could select is what the dialog shows and Run stores.
    const ActionsFilterInputs listed = inputs();
    in.ActionType = listed.ActionType;
    in.Location = listed.Location;
    in.LocationID = listed.LocationID;
    in.DepartmentID = listed.DepartmentID;
    ApplyOpeningRules(in);
    showInputs(in);
    placeWhatBlock();
}

ActionsFilterInputs frmZAVFilterActions::inputs() const
{
    const auto id = [](const ui::DataCombo* list) {
        const qint64 value = list->currentId();
        return value == ui::DataCombo::kNoId ? 0 : int(value);
    };
    ActionsFilterInputs in;
    in.ActionTitle = txtActionTitle_->text();
    in.Reference = txtReference_->text();
    in.ActionType = sscboActionType_->text();
    for (int i = 0; i < 4; ++i)
        in.Priority[size_t(i)] = chkActionPriority_[size_t(i)]->isChecked();
    in.Location = sscboLocation_->text();
    in.LocationID = id(sscboLocation_);
    in.DepartmentID = id(sscboDepartment_);
    in.ProjectNo = txtProjectNo_->text();
    in.ProjectName = txtActionProjectName_->text();
    in.AssignedTo = txtActionAssignedTo_->text();
    in.ByDepartment = txtActionDepartment_->text();
    in.RaisedFrom = dtpActionRaisedFrom_->date();
    in.RaisedTo = dtpActionRaisedTo_->date();
    in.ActionByFrom = dtpActionActionedFrom_->date();
    in.ActionByTo = dtpActionActionedTo_->date();
    in.ClosedFrom = dtpActionClosedFrom_->date();
    in.ClosedTo = dtpActionClosedTo_->date();
    in.ShowOverdue = chkShowOverdue_->isChecked();
    in.IncludeClosed = chkShowClosed_->isChecked();
    for (int i = 0; i < kCriterionBoxes; ++i)
        in.Boxes[size_t(i)] = chkFilter_[size_t(i)]->isChecked();
    return in;
}

// Sets every input but the three lists, without the rules answering.
void frmZAVFilterActions::showInputs(const ActionsFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    txtActionTitle_->setText(in.ActionTitle);
    txtReference_->setText(in.Reference);
    for (int i = 0; i < 4; ++i)
        chkActionPriority_[size_t(i)]->setChecked(in.Priority[size_t(i)]);
    txtProjectNo_->setText(in.ProjectNo);
    txtActionProjectName_->setText(in.ProjectName);
    txtActionAssignedTo_->setText(in.AssignedTo);
    txtActionDepartment_->setText(in.ByDepartment);
    dtpActionRaisedFrom_->setDate(in.RaisedFrom);
    dtpActionRaisedTo_->setDate(in.RaisedTo);
    dtpActionActionedFrom_->setDate(in.ActionByFrom);
    dtpActionActionedTo_->setDate(in.ActionByTo);
    dtpActionClosedFrom_->setDate(in.ClosedFrom);
    dtpActionClosedTo_->setDate(in.ClosedTo);
    showBoxes(in);
    loading_ = wasLoading;
}

void frmZAVFilterActions::showBoxes(const ActionsFilterInputs& in)
{
    const bool wasLoading = loading_;
    loading_ = true;
    chkShowOverdue_->setChecked(in.ShowOverdue);
    chkShowClosed_->setChecked(in.IncludeClosed);
    for (int i = 0; i < kCriterionBoxes; ++i)
        chkFilter_[size_t(i)]->setChecked(in.Boxes[size_t(i)]);
    loading_ = wasLoading;
}

template <typename Rule>
void frmZAVFilterActions::follow(Rule rule)
{
    if (loading_)
        return;
    ActionsFilterInputs in = inputs();
    rule(in);
    showBoxes(in);
}

void frmZAVFilterActions::textChanged(int box, const QString& text)
{
    follow([box, &text](ActionsFilterInputs& in) { FollowText(in, box, text); });
}

void frmZAVFilterActions::listPicked(int box, ui::DataCombo* list)
{
    const QString name = list->text();
    follow([box, &name](ActionsFilterInputs& in) { FollowText(in, box, name); });
}

void frmZAVFilterActions::selectLocationNamed(const QString& name)
{
    SelectRowNamed(*sscboLocation_, name);
}

void frmZAVFilterActions::priorityHovered(int index)
{
    if (index < 0 || index > 3)
        return;
    ShowHoverLabel(lblPriorityLevel_, chkActionPriority_[size_t(index)], QString::fromLatin1(kPriorityNames[index]));
}

bool frmZAVFilterActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        for (int i = 0; i < 4; ++i)
            if (watched == chkActionPriority_[size_t(i)])
                priorityHovered(i);
    }
    return QDialog::eventFilter(watched, event);
}

// --- commands ---

void frmZAVFilterActions::cmdActionsReset_Click()
{
    const ActionsFilterInputs in = ResetActionsFilterInputs(reviewMode_, GetRegSetting(QStringLiteral("Location")),
                                                            GetRegSetting(QStringLiteral("ProjectNo")),
                                                            sys::today());
    loading_ = true;
    sscboActionType_->setCurrentRow(0);
    selectLocationNamed(in.Location);
    sscboDepartment_->setCurrentRow(0);
    loading_ = false;
    showInputs(in);
}

void frmZAVFilterActions::cmdActionsRun_Click()
{
    RunActionsFilter(inputs(), record());
    accept();
}

void frmZAVFilterActions::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
