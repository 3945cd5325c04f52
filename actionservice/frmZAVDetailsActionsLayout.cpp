// The controls of the action details dialog, its tabs and the signals that
// reach its handlers; what the handlers do is in frmZAVDetailsActions.cpp.
#include "actionservice/frmZAVDetailsActions.h"

#include "core/DetailsDialogCycle.h"
#include "core/Globals.h"
#include "lists/DetailsListSources.h"
#include "lists/DetailsParts.h"
#include "lists/EmptyListGuide.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WidgetHelpers.h"
#include "shell/ShellRegistry.h"
#include "users/UserAccounts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace zav {

namespace {

// The label has no parent here; the layout it is added to hands it to the widget that the layout
// is set on.
QLabel* caption(const QString& text)
{
    return new QLabel(text);
}

// The red mark beside a field that must be given.
QLabel* required()
{
    auto* mark = new QLabel(QStringLiteral("*"));
    mark->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    return mark;
}

}  // namespace

// Makes the controls first, then lays them out, and connects signals last, since the handlers
// reach controls across all four tabs. gActionModuleNo must already be set, because the guide for
// an empty action type list is chosen from it here.
void frmZAVDetailsActions::build()
{
    const int dpi = logicalDpiX();
    // Sizes are given in twips, 1/1440 inch, and scaled to the screen's dpi. At 96 dpi the
    // dialog's 8205 by 7785 twips become 547 by 519 pixels.
    const auto twips = [dpi](int value) { return ui::twipsToPixels(value, dpi); };
    resize(twips(8205), twips(7785));

    // Top frame.
    fraAction_ = ui::named<QGroupBox>("fraAction");
    txtActionTitle_ = ui::named<QLineEdit>("txtActionTitle");
    // QLineEdit applies this limit to text set by code as well, so a longer title put into the box
    // is cut to 50 characters.
    txtActionTitle_->setMaxLength(50);
    dtpRaisedOn_ = new ui::DatePicker(QStringLiteral("dtpRaisedOn"));
    sscboActionArisingFrom_ = ui::namedCombo("sscboActionArisingFrom", {ui::gridColumn("ID", "ID", 0, true), ui::gridColumn("Name", "Name", 3000)},
                                    QStringLiteral("Name"));
    lblSystem_ = ui::named<QLabel>("lblSystem", QStringLiteral("ZAV System:"));
    sscboZAVSystem_ = ui::namedCombo("sscboZAVSystem",
                            {ui::gridColumn("SystemID"), ui::gridColumn("SystemNumber", "System No", 1200), ui::gridColumn("SystemName", "System", 2400)},
                            QStringLiteral("SystemName"));
    sscboMeetings_ = ui::namedCombo("sscboMeetings",
                           {ui::gridColumn("MeetingID"), ui::gridColumn("MeetingType", "Type", 1800), ui::gridColumn("MeetingName", "Meeting", 3000)},
                           QStringLiteral("MeetingName"));
    // The meeting list shares one grid cell with the system list and starts hidden. A child hidden
    // explicitly stays hidden when the dialog is shown, until code shows it.
    sscboMeetings_->hide();
    lblReference_ = ui::named<QLabel>("lblReference", QStringLiteral("Reference:"));
    sscboSIRList_ = ui::namedCombo("sscboSIRList",
                          {ui::gridColumn("SIRID"), ui::gridColumn("SIRReference", "Reference", 1500), ui::gridColumn("SIRDetails", "Details", 4000)},
                          QStringLiteral("SIRReference"));
    sscboIHList_ = ui::namedCombo("sscboIHList",
                         {ui::gridColumn("IHID"), ui::gridColumn("IHReference", "Reference", 1500), ui::gridColumn("IHDetails", "Details", 4000)},
                         QStringLiteral("IHReference"));
    sscboRiskList_ = ui::namedCombo("sscboRiskList",
                           {ui::gridColumn("ROID"), ui::gridColumn("ROReference", "Reference", 1500), ui::gridColumn("RODetails", "Details", 4000)},
                           QStringLiteral("ROReference"));
    // These three also share a cell; fillParentList shows the one that belongs to the parent's
    // module.
    for (ui::DataCombo* list : {sscboSIRList_, sscboIHList_, sscboRiskList_})
        list->hide();
    chkShowAll_ = ui::named<QCheckBox>("chkShowAll", QStringLiteral("Include closed Items"));
    chkShowAll_->hide();
    txtRefDetails_ = ui::named<QPlainTextEdit>("txtRefDetails");
    // The box only displays the chosen parent item; its text cannot be typed over.
    txtRefDetails_->setReadOnly(true);
    txtRefDetails_->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 225);"));
    txtRefDetails_->setFixedHeight(twips(700));

    // Columns 0 to 2 hold caption, red mark and control, and columns 3 to 5 repeat that for the
    // right half. A control without a mark leaves its mark column empty so that the others stay
    // aligned.
    auto* top = new QGridLayout(fraAction_);
    top->addWidget(caption(QStringLiteral("Action Title:")), 0, 0);
    top->addWidget(required(), 0, 1);
    top->addWidget(txtActionTitle_, 0, 2);
    top->addWidget(caption(QStringLiteral("Raised On:")), 0, 3);
    top->addWidget(required(), 0, 4);
    top->addWidget(dtpRaisedOn_, 0, 5);
    top->addWidget(caption(QStringLiteral("Arising From:")), 1, 0);
    top->addWidget(required(), 1, 1);
    top->addWidget(sscboActionArisingFrom_, 1, 2);
    top->addWidget(lblSystem_, 1, 3);
    top->addWidget(required(), 1, 4);
    // A box layout gives hidden widgets no room, so whichever of the two lists is visible fills
    // the whole cell.
    auto* systemCell = new QHBoxLayout;
    systemCell->addWidget(sscboZAVSystem_);
    systemCell->addWidget(sscboMeetings_);
    top->addLayout(systemCell, 1, 5);
    top->addWidget(lblReference_, 2, 0);
    auto* referenceCell = new QHBoxLayout;
    referenceCell->addWidget(sscboSIRList_);
    referenceCell->addWidget(sscboIHList_);
    referenceCell->addWidget(sscboRiskList_);
    top->addLayout(referenceCell, 2, 2);
    top->addWidget(chkShowAll_, 2, 3, 1, 3);
    top->addWidget(txtRefDetails_, 3, 0, 1, 6);
    // Spare width goes to the left-hand controls, chiefly the title, when the dialog is widened.
    top->setColumnStretch(2, 1);

    // Tabs.
    sstabAction_ = ui::named<QTabWidget>("sstabAction");

    auto* request = new QWidget;
    txtDetails_ = ui::named<QPlainTextEdit>("txtDetails");
    // Tab moves on to the next control instead of putting a tab character into the text.
    txtDetails_->setTabChangesFocus(true);
    sscboLocation_ = makeLocationList();
    sscboDepartment_ = makeDepartmentList();
    sscboJobList_ = makeJobList("JobID");
    // Puts the sixth column first on screen. moveSection changes only the visual order, so the
    // model's column numbers stay as they were. If the popup is not a table view, the columns keep
    // their order.
    if (auto* table = qobject_cast<QTableView*>(sscboJobList_->view()))
        table->horizontalHeader()->moveSection(5, 0);
    // The picture is shown only where the settings name a vault.
    jobFinder_ = new JobFinder(sscboJobList_, [] { return detailsListSources().frmDVXSearchJobs; }, cycle_, this);
    auto* requestLayout = new QGridLayout(request);
    requestLayout->addWidget(caption(QStringLiteral("Action Required:")), 0, 0);
    requestLayout->addWidget(required(), 0, 1);
    requestLayout->addWidget(txtDetails_, 0, 2, 1, 2);
    requestLayout->addWidget(caption(QStringLiteral("Office/Location:")), 1, 0);
    requestLayout->addWidget(sscboLocation_, 1, 2);
    requestLayout->addWidget(caption(QStringLiteral("Department:")), 2, 0);
    requestLayout->addWidget(sscboDepartment_, 2, 2);
    requestLayout->addWidget(caption(QStringLiteral("Job/Project:")), 3, 0);
    requestLayout->addWidget(sscboJobList_, 3, 2);
    requestLayout->addWidget(jobFinder_->picture(), 3, 3);
    // The text box's row takes all the spare height, which keeps the three lists below it at their
    // natural size.
    requestLayout->setRowStretch(0, 1);
    requestLayout->setColumnStretch(2, 1);

    auto* classification = new QWidget;
    sscboActionType_ = ui::namedCombo("sscboActionType",
                             {ui::gridColumn("ActionTypeID"), ui::gridColumn("ActionType", "Action Type", 3000),
                              ui::gridColumn("ArisingFrom", "Group", 0, true), ui::gridColumn("ArisingFromText", "Arising From", 2000),
                              ui::gridColumn("Active", "Active", 0, true)},
                             QStringLiteral("ActionType"));
    cboPriorityLevel_ = ui::named<QComboBox>("cboPriorityLevel");
    imgPriority_ = ui::named<QLabel>("imgPriority");
    // The label keeps its size, 265 by 161 pixels at 96 dpi, and any picture is stretched to fill
    // it, so the layout does not shift when the priority changes. A picture of other proportions
    // is distorted.
    imgPriority_->setFixedSize(twips(3975), twips(2415));
    imgPriority_->setScaledContents(true);
    auto* classificationLayout = new QGridLayout(classification);
    classificationLayout->addWidget(caption(QStringLiteral("Action Type:")), 0, 0);
    classificationLayout->addWidget(sscboActionType_, 0, 1);
    classificationLayout->addWidget(caption(QStringLiteral("Priority:")), 1, 0);
    classificationLayout->addWidget(cboPriorityLevel_, 1, 1);
    classificationLayout->addWidget(imgPriority_, 2, 0, 1, 2);
    classificationLayout->setColumnStretch(1, 1);

    auto* assign = new QWidget;
    // NamePair makes the name box and the control beside it; txtIssuedTo_ is just a second pointer
    // to that box, so the pair has to exist first.
    issuedTo_ = new NamePair("txtIssuedTo", cycle_, this);
    txtIssuedTo_ = issuedTo_->box();
    txtDepartment_ = ui::named<QLineEdit>("txtDepartment");
    dtpActionBy_ = new ui::DatePicker(QStringLiteral("dtpActionBy"));
    txtEmailContact_ = ui::named<QLineEdit>("txtEmailContact");
    cmdSend_ = ui::named<QPushButton>("cmdSend", QStringLiteral("&Send"));
    auto* assignLayout = new QGridLayout(assign);
    assignLayout->addWidget(caption(QStringLiteral("Assigned To:")), 0, 0);
    assignLayout->addWidget(txtIssuedTo_, 0, 1);
    assignLayout->addWidget(issuedTo_->copy(), 0, 2);
    assignLayout->addWidget(caption(QStringLiteral("From:")), 1, 0);
    assignLayout->addWidget(txtDepartment_, 1, 1);
    assignLayout->addWidget(caption(QStringLiteral("For Action By:")), 2, 0);
    assignLayout->addWidget(dtpActionBy_, 2, 1, Qt::AlignLeft);
    assignLayout->addWidget(caption(QStringLiteral("Email Contact:")), 3, 0);
    assignLayout->addWidget(txtEmailContact_, 3, 1);
    assignLayout->addWidget(cmdSend_, 3, 2);
    // An empty row below the fields takes the spare height and keeps them together at the top of
    // the tab.
    assignLayout->setRowStretch(4, 1);
    assignLayout->setColumnStretch(1, 1);

    auto* response = new QWidget;
    txtActionReply_ = ui::named<QPlainTextEdit>("txtActionReply");
    txtActionReply_->setTabChangesFocus(true);
    chkActionClosed_ = ui::named<QCheckBox>("chkActionClosed", QStringLiteral("Close Action on"));
    dtpClosedOn_ = new ui::DatePicker(QStringLiteral("dtpClosedOn"));
    // Hidden until the action is being closed; the key handling in eventFilter also sets its
    // visibility from the check box.
    dtpClosedOn_->hide();
    auto* responseLayout = new QGridLayout(response);
    responseLayout->addWidget(caption(QStringLiteral("Reply:")), 0, 0, Qt::AlignTop);
    responseLayout->addWidget(txtActionReply_, 0, 1, 1, 3);
    responseLayout->addWidget(chkActionClosed_, 1, 1);
    responseLayout->addWidget(dtpClosedOn_, 1, 2, Qt::AlignLeft);
    responseLayout->setRowStretch(0, 1);
    responseLayout->setColumnStretch(3, 1);

    // The order of these calls fixes the tab indexes: Request is 0, Classification 1, Assign 2 and
    // Response 3.
    sstabAction_->addTab(request, QStringLiteral("Request"));
    sstabAction_->addTab(classification, QStringLiteral("Classification"));
    sstabAction_->addTab(assign, QStringLiteral("Assign"));
    sstabAction_->addTab(response, QStringLiteral("Response"));

    tmrRiskMessage_ = ui::named<QTimer>("tmrRiskMessage", this);
    // Two seconds, in milliseconds. The timer is not started here but by a choice in the system
    // list.
    tmrRiskMessage_->setInterval(2000);

    const ui::DetailsButtonBar bar = makeButtonBar([this] { cmdHelp_Click(); }, 450);
    // Push buttons in a QDialog are autoDefault unless told otherwise, so Enter pressed in a field
    // could click one; Send is taken out of that.
    ui::takesNoEnter({cmdSend_});
    ui::stackDetailsDialog(this, fraAction_, sstabAction_, bar);

    // Only these four boxes pass their keys through eventFilter, which tells them apart by
    // pointer. A further box handled there must be added here too.
    for (QObject* box : std::initializer_list<QObject*>{txtDetails_, txtIssuedTo_, txtEmailContact_, txtActionReply_})
        box->installEventFilter(this);
    // Address and location belong to the named user, so both go when the name is unknown or taken
    // back; otherwise the previous person's address would stay beside a different name.
    const auto clearAssignee = [this] {
        txtEmailContact_->clear();
        txtDepartment_->clear();
    };
    // The hooks fill or clear the boxes by code, which does not raise textEdited, so the address
    // box's own handler stays silent. That is why the after hook sets the unsaved mark itself, and
    // clears it while loading or when the save rule fails.
    issuedTo_->setHooks(
        {.completed =
             [this](const QString& name) {
                 // The user is looked up by name alone; the two other keys are left unset.
                 txtEmailContact_->setText(GetUserField(QStringLiteral("EmailContact"), std::nullopt, std::nullopt, name));
                 // The From box receives the user's location field and is separate from the
                 // Department list on the Request tab.
                 txtDepartment_->setText(GetUserField(QStringLiteral("UserLocation"), std::nullopt, std::nullopt, name));
             },
         .unknown = clearAssignee,
         .takenBack = clearAssignee,
         .after = [this] { cycle_->setUnsavedChanges(!cycle_->loading() && saveRuleHolds()); }});

    // Edits and choices.
    using Trigger = DetailsDialogCycle::Trigger;
    // textEdited comes only from the user's edits, not from setText, so filling the box during
    // loading marks nothing as changed.
    connect(txtActionTitle_, &QLineEdit::textEdited, this, [this] { cycle_->edited(Trigger::Rule); });
    // Typing and pasting are judged by the text they leave.
    connect(txtEmailContact_, &QLineEdit::textEdited, this, [this] {
        if (!txtEmailContact_->isReadOnly())
            cycle_->edited(Trigger::Rule);
    });
    // QPlainTextEdit has no textEdited signal, and textChanged also fires when code sets the text,
    // hence the check for loading and read-only.
    connect(txtActionReply_, &QPlainTextEdit::textChanged, this, [this] {
        if (cycle_->loading() || txtActionReply_->isReadOnly())
            return;
        const bool holds = saveRuleHolds();
        cycle_->setUnsavedChanges(holds);
        // Once true this stays true. If the rule holds after one keystroke and fails after the
        // next, the unsaved mark is cleared but the reply still counts as edited.
        replyEdited_ = replyEdited_ || holds;
    });
    connect(dtpRaisedOn_, &ui::DatePicker::dateChanged, this, [this] { cycle_->edited(Trigger::Rule); });
    connect(dtpActionBy_, &ui::DatePicker::dateChanged, this, [this] { cycle_->edited(Trigger::Rule); });
    // activated reports the user's choice only, even of the entry already shown, and not a
    // selection made by code; the lists below rely on the same.
    connect(cboPriorityLevel_, &QComboBox::activated, this, [this] { priorityPicked(); });
    for (ui::DataCombo* list : {sscboLocation_, sscboActionType_, sscboMeetings_})
        connect(list, &QComboBox::activated, this, [this] { cycle_->edited(Trigger::Rule); });
    // Review actions take their types from the leadership configuration.
    const ZavModule typesModule = ModuleFromNo(gActionModuleNo) == ZavModule::LeadershipAndCommitment
                                      ? ZavModule::LeadershipAndCommitment
                                      : ZavModule::CorrectiveAction;
    // The menu path and the configuration to open are settled once, when the dialog is built; any
    // module other than leadership, or none, gets the corrective action one. The refill reads
    // gActionModuleNo again when it runs, keeps the text now shown as the selection and adds a
    // blank entry.
    GuideEmptyList(*sscboActionType_,
                   {QStringLiteral("action types"),
                    typesModule == ZavModule::CorrectiveAction
                        ? QStringLiteral("ZAV Modules > Corrective Action > Configure Module")
                        : QStringLiteral("ZAV Modules > Leadership & Commitment > Configure Module"),
                    QStringLiteral("ZAV - Action Type"),
                    [typesModule] { ConfigureModule(typesModule); },
                    [this] { fillActionTypes(ModuleFromNo(gActionModuleNo), sscboActionType_->text(), true); }});
    connect(sscboZAVSystem_, &QComboBox::activated, this, [this] {
        if (cycle_->loading())
            return;
        cycle_->edited(Trigger::Rule);
        // Starting a running timer begins its interval again, so choosing a second system one
        // second after the first puts the warning off to two seconds after the second choice.
        tmrRiskMessage_->start();
    });
    connect(sscboJobList_, &QComboBox::activated, this, [this] { jobPicked(); });
    connect(sscboDepartment_, &QComboBox::activated, this, [this] { cycle_->edited(Trigger::EnableOnly); });
    for (ui::DataCombo* list : {sscboSIRList_, sscboIHList_, sscboRiskList_})
        connect(list, &QComboBox::activated, this, [this] { parentPicked(); });
    connect(sscboActionArisingFrom_, &QComboBox::activated, this, [this] { arisingFromPicked(); });
    // clicked, unlike toggled, is not raised by setChecked, so code can set either check box
    // without running these handlers.
    connect(chkShowAll_, &QCheckBox::clicked, this, [this] { showAllClicked(); });
    connect(chkActionClosed_, &QCheckBox::clicked, this, [this] { closedClicked(); });
    // Only a change made while a key is down counts, through the kind afterKey noted. Backspace
    // (2) is reported as Rule, since it may empty a required field; a letter (1) as EnableOnly;
    // with 0 the change is passed over.
    connect(txtDetails_, &QPlainTextEdit::textChanged, this, [this] {
        if (cycle_->loading() || detailsKey_ == 0)
            return;
        cycle_->edited(detailsKey_ == 2 ? Trigger::Rule : Trigger::EnableOnly);
    });

    // Commands.
    connect(cmdSend_, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(tmrRiskMessage_, &QTimer::timeout, this, [this] { tmrRiskMessage_Timer(); });
}

}  // namespace zav
