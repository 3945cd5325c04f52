/*
 * Builds and runs the dialog that creates or edits one surveillance activity, with its planning
 * details, user appointments and results. The global gCurrentADIID chooses the mode: 0 is a new
 * activity, another value is the stored row that load reads into mADI and the boxes. Edits are
 * reported to cycle_, which gets the save rule and the save, close and reload steps as hooks, and
 * save writes the boxes back and reads the row again. Appointments of a stored activity are
 * written as they are changed, while those of a new one stay in the grid until its first save
 * gives it an ID. The handlers rely on cycle_ knowing when the code itself is filling the boxes,
 * so that loading is not taken for typing.
 */
#include "surveillance/frmZAVDetailsADI.h"

#include "core/AccessRights.h"
#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/DetailsDialogCycle.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "lists/ConfigState.h"
#include "lists/EmptyListGuide.h"
#include "lists/ReferenceLists.h"
#include "shell/ShellRegistry.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/WidgetHelpers.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WidgetHelpers.h"
#include "surveillance/ADIAppointments.h"
#include "surveillance/ADIDetailsRules.h"
#include "surveillance/ADIPlanGenerator.h"
#include "surveillance/ADITypes.h"
#include "users/UserAccounts.h"
#include "users/UserAdmin.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::chosenId;
using ui::named;
using ui::requiredMark;
using ui::setPlainTextCrLf;
using ui::plainTextCrLf;

namespace {

// The search lives in a function-local static, built on first use, so SetADIJobSearch can be
// called at any point of start-up. It stays empty until then, and imgFindJob_Click tests for that.
std::function<QString(int, const QString&)>& jobSearch()
{
    static std::function<QString(int, const QString&)> search;
    return search;
}

// Reads a column of the chosen row by its column name, which also reaches columns the list does
// not display. With no row chosen the result is an empty string.
QString cellOf(const ui::DataCombo* list, const char* name)
{
    const int row = list->currentRow();
    return row < 0 ? QString() : list->cellText(row, QLatin1String(name));
}

// Table, column and key names cannot be bound as SQL parameters, so they are put into the text and
// only the ID is bound. The caller passes fixed names for them. A failed query gives an empty
// string, so the dialog still opens, with a blank name in the list.
QString storedText(const QString& table, const QString& column, const QString& key, int id)
{
    try {
        return db::scalar(gMainConnection(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {id})
            .toString();
    } catch (const std::exception&) {
        return QString();
    }
}

const QString kAppointmentsTitle = QStringLiteral("ZAV - Surveillance Appointments");

}  // namespace


// Replaces the search used by the job icon. Passing an empty function switches it off, and a click
// on the icon then does nothing.
void SetADIJobSearch(std::function<QString(int jobID, const QString& jobNo)> search)
{
    jobSearch() = std::move(search);
}

// The dialog's constructor takes no ID. It reads gCurrentADIID, which is why that global is handed
// over together with the requested ID.
int ShowADIDetails(QWidget* parent, int adiID)
{
    return ShowDetailsDialog<frmZAVDetailsADI>(parent, gCurrentADIID, adiID);
}

// The order matters: build makes cmdSave_, which cycle_ needs; cycle_ must exist before load,
// which uses it at once; and the application-wide event filter reads the grid and the job icon, so
// it is installed after build.
frmZAVDetailsADI::frmZAVDetailsADI(QWidget* parent) : QDialog(parent)
{
    // The title follows the activity: load sets it.
    ui::setUpDetailsDialog(this, "frmZAVDetailsADI", QString());
    setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
    build();
    DetailsDialogCycle::Hooks hooks;
    // Save needs a planned scope with real text in it. A scope of blanks, TABs and line breaks
    // trims to nothing and fails the rule.
    hooks.saveRule = [this] { return !ReplaceTabs(txtScope_->toPlainText(), QString()).trimmed().isEmpty(); };
    hooks.save = [this] { return save(); };
    hooks.close = [this] { done(QDialog::Accepted); };
    // A new activity has no stored row to go back to, and running load for it would replace what
    // was typed with the starting values.
    hooks.reload = [this] {
        if (gCurrentADIID != 0)
            load();
    };
    cycle_ = new DetailsDialogCycle(cmdSave_, QStringLiteral("ZAV - Update ADI"), std::move(hooks));
    qApp->installEventFilter(this);
    load();
}

// The filter is removed first, so no event reaches this object while it is being taken apart. The
// dialog owns cycle_, which is not a child widget and has to be deleted here.
frmZAVDetailsADI::~frmZAVDetailsADI()
{
    qApp->removeEventFilter(this);
    delete cycle_;
}

// Creates the widgets tab by tab and connects them last. The handlers use cycle_, which does not
// exist yet at this point, so no value may be changed after the connections are made and before
// the constructor has set cycle_.
void frmZAVDetailsADI::build()
{
    const auto twips = [this](int value) { return ui::twips(this, value); };
    // Sizes are in twips, 1440 to the inch, so 10200 by 7600 is about 7.1 by 5.3 inches.
    resize(twips(10200), twips(7600));

    // Header.
    auto* header = named<QGroupBox>("fraHeader");
    txtADIReference_ = named<QLineEdit>("txtADIReference");
    txtADIReference_->setMaxLength(40);
    lblReferenceHint_ = named<QLabel>("lblReferenceHint", QStringLiteral("(Enter an external reference otherwise leave blank)"));
    // The column order is relied on elsewhere: fillLists adds rows as TAB-separated text in this
    // order, so a column moved here must be moved there too. StandardScope is carried in the list
    // so that load and typePicked can copy it into the scope box without another query.
    sscboADITypes_ = ui::namedCombo("sscboADITypes",
                           {ui::gridColumn("TypeID", "TypeID", 0, true), ui::gridColumn("ADIType", "Type", 2600),
                            ui::gridColumn("Frequency", "Frequency", 900), ui::gridColumn("Period", "Period", 900),
                            ui::gridColumn("RiskLevel", "Risk Level", 1200), ui::gridColumn("StandardScope", "StandardScope", 0, true),
                            ui::gridColumn("Active", "Active", 0, true)},
                           "ADIType");
    sscboZAVSystem_ = ui::namedCombo("sscboZAVSystem",
                            {ui::gridColumn("SystemID", "SystemID", 0, true), ui::gridColumn("SystemNumber", "System No", 1200),
                             ui::gridColumn("SystemName", "System", 2400)},
                            "SystemName");
    auto* top = new QGridLayout(header);
    top->addWidget(new QLabel(QStringLiteral("Identifier:")), 0, 0);
    top->addWidget(requiredMark(), 0, 1);
    top->addWidget(txtADIReference_, 0, 2);
    top->addWidget(lblReferenceHint_, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Surveillance Type:")), 1, 0);
    top->addWidget(requiredMark(), 1, 1);
    top->addWidget(sscboADITypes_, 1, 2);
    top->addWidget(new QLabel(QStringLiteral("ZAV System:")), 2, 0);
    top->addWidget(requiredMark(), 2, 1);
    top->addWidget(sscboZAVSystem_, 2, 2);
    top->setColumnStretch(2, 1);
    top->setColumnStretch(3, 1);

    sstabADI_ = named<QTabWidget>("sstabADI");

    // Tab 0: Details.
    auto* details = named<QWidget>("fraDetails");
    // In both date pairs index 0 is the start and index 1 the end.
    for (int i = 0; i < 2; ++i)
        dtpPlanned_[i] = new ui::DatePicker(QStringLiteral("dtpPlanned_%1").arg(i));
    txtADICompany_ = named<QLineEdit>("txtADICompany");
    txtADICompany_->setMaxLength(255);
    txtADICompany_->setToolTip(QStringLiteral("Enter an external provider name or Internal "));
    txtADILead_ = named<QLineEdit>("txtADILead");
    txtADILead_->setMaxLength(255);
    txtADILead_->setToolTip(QStringLiteral("Enter the coordinator's name "));
    txtScope_ = named<QPlainTextEdit>("txtScope");
    // The TAB key moves on to the next field instead of being typed, but pasted text can still
    // contain TABs.
    txtScope_->setTabChangesFocus(true);
    sscboLocation_ = ui::namedCombo("sscboLocation",
                           {ui::gridColumn("LocationID", "LocationID", 0, true), ui::gridColumn("Location", "Location", 3000),
                            ui::gridColumn("Active", "Active", 0, true)},
                           "Location");
    sscboDepartment_ = ui::namedCombo("sscboDepartment",
                             {ui::gridColumn("DepartmentID", "DepartmentID", 0, true), ui::gridColumn("DepartmentName", "Department", 3000),
                              ui::gridColumn("Active", "Active", 0, true)},
                             "DepartmentName");
    // The text shown comes from the last column, Project, while ProjectNo is what the job search
    // is given. A row added by hand therefore has to fill both.
    sscboJobList_ = ui::namedCombo("sscboJobList",
                          {ui::gridColumn("ProjectID", "ProjectID", 0, true), ui::gridColumn("ProjectNo", "Job No", 1260),
                           ui::gridColumn("ProjectName", "Job Name", 2865), ui::gridColumn("ClientName", "Client Name", 1830),
                           ui::gridColumn("Active", "Active", 705, true), ui::gridColumn("Project", "Project", 3500)},
                          "Project");
    imgFindJob_ = named<QLabel>("imgFindJob");
    imgFindJob_->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    imgFindJob_->setToolTip(QStringLiteral("Click to Search Jobs "));
    imgFindJob_->setCursor(Qt::PointingHandCursor);
    auto* d = new QGridLayout(details);
    d->addWidget(new QLabel(QStringLiteral("Planned From:")), 0, 0);
    d->addWidget(requiredMark(), 0, 1);
    auto* planned = new QHBoxLayout;
    planned->addWidget(dtpPlanned_[0]);
    planned->addWidget(new QLabel(QStringLiteral("to")));
    planned->addWidget(dtpPlanned_[1]);
    planned->addStretch();
    d->addLayout(planned, 0, 2, 1, 2);
    d->addWidget(new QLabel(QStringLiteral("ADI Provider:")), 1, 0);
    d->addWidget(txtADICompany_, 1, 2, 1, 2);
    d->addWidget(new QLabel(QStringLiteral("Coordinator:")), 2, 0);
    d->addWidget(txtADILead_, 2, 2, 1, 2);
    d->addWidget(new QLabel(QStringLiteral("Planned Scope:")), 3, 0, Qt::AlignTop);
    d->addWidget(requiredMark(), 3, 1, Qt::AlignTop);
    d->addWidget(txtScope_, 3, 2, 1, 2);
    d->addWidget(new QLabel(QStringLiteral("Office Location:")), 4, 0);
    d->addWidget(sscboLocation_, 4, 2);
    d->addWidget(new QLabel(QStringLiteral("Department:")), 5, 0);
    d->addWidget(sscboDepartment_, 5, 2);
    d->addWidget(new QLabel(QStringLiteral("Job/Project:")), 6, 0);
    d->addWidget(sscboJobList_, 6, 2);
    d->addWidget(imgFindJob_, 6, 3, Qt::AlignLeft);
    d->setRowStretch(3, 1);
    d->setColumnStretch(2, 1);
    sstabADI_->addTab(details, QStringLiteral("Details"));

    // Tab 1: Appointments.
    auto* appointments = named<QWidget>("fraAppointments");
    lstUserList_ = named<QListWidget>("lstUserList");
    lstUserList_->setSortingEnabled(true);
    cmdMakeAppointment_[0] = named<QPushButton>("cmdMakeAppointment_0", QStringLiteral(">>"));
    cmdMakeAppointment_[0]->setToolTip(QStringLiteral("Add Appointments "));
    cmdMakeAppointment_[1] = named<QPushButton>("cmdMakeAppointment_1", QStringLiteral("<<"));
    cmdMakeAppointment_[1]->setToolTip(QStringLiteral("Remove Appointments "));
    ssgrdAppointmentsList_ = new ui::DataGrid(QStringLiteral("ssgrdAppointmentsList"));
    // cmdMakeAppointment_Click builds its rows cell by cell in the order of these columns, so the
    // two must change together.
    ssgrdAppointmentsList_->setColumns(ADIAppointmentColumns());
    ssgrdAppointmentsList_->setAllowUpdate(true);
    ssddADIDates_ = new ui::DataDropDown(QStringLiteral("ssddADIDates"), this);
    ssddADIDates_->setColumns({ui::gridColumn("Date", "Date", 1400)});
    ssddADITimes_ = new ui::DataDropDown(QStringLiteral("ssddADITimes"), this);
    ssddADITimes_->setColumns({ui::gridColumn("Time", "Time", 1200)});
    // Grid set-up: the Date and Time columns take their lists.
    ssgrdAppointmentsList_->setColumnDropDown(QStringLiteral("Date"), ssddADIDates_);
    ssgrdAppointmentsList_->setColumnDropDown(QStringLiteral("Time"), ssddADITimes_);
    cmdSendAppointments_ = named<QPushButton>("cmdSendAppointments", QStringLiteral("Send Appointments"));
    cmdSendAppointments_->setToolTip(QStringLiteral("Tag Appointments to send "));
    // Stays off until LockADIControlsByStatus allows it or appointments of a stored activity are
    // changed. An unsaved activity has no stored appointments to send.
    cmdSendAppointments_->setEnabled(false);
    auto* a = new QGridLayout(appointments);
    a->addWidget(new QLabel(QStringLiteral("Users:")), 0, 0);
    a->addWidget(new QLabel(QStringLiteral("Activity Appointments")), 0, 2);
    a->addWidget(lstUserList_, 1, 0, 3, 1);
    a->addWidget(cmdMakeAppointment_[0], 1, 1);
    a->addWidget(cmdMakeAppointment_[1], 2, 1);
    a->addWidget(ssgrdAppointmentsList_, 1, 2, 3, 1);
    a->addWidget(cmdSendAppointments_, 4, 2, Qt::AlignRight);
    a->setColumnStretch(0, 2);
    a->setColumnStretch(2, 5);
    a->setRowStretch(3, 1);
    sstabADI_->addTab(appointments, QStringLiteral("Appointments"));

    // Tab 2: Results.
    auto* results = named<QWidget>("fraResults");
    txtKeyFindings_ = named<QPlainTextEdit>("txtKeyFindings");
    txtKeyFindings_->setTabChangesFocus(true);
    txtKeyFindings_->setToolTip(QStringLiteral("Add key points and findings at the conclusion of the audit, drill or inspection "));
    for (int i = 0; i < 2; ++i) {
        dtpActual_[i] = new ui::DatePicker(QStringLiteral("dtpActual_%1").arg(i));
        // The actual dates open only through applyActualRule or LockADIControlsByStatus.
        // guardAppointments reads their enabled state as the sign of a completed activity.
        dtpActual_[i]->setEnabled(false);
    }
    chkADICancelled_ = named<QCheckBox>("chkADICancelled");
    chkADIDiscontinued_ = named<QCheckBox>("chkADIDiscontinued");
    auto* r = new QGridLayout(results);
    // A label without a buddy shows "&&" as two characters, so the pair is reduced to a single
    // "&".
    r->addWidget(new QLabel(QStringLiteral("Key Points && Summary:").replace(QStringLiteral("&&"), QStringLiteral("&"))), 0, 0,
                 Qt::AlignTop);
    r->addWidget(txtKeyFindings_, 0, 1, 1, 3);
    r->addWidget(new QLabel(QStringLiteral("Actual From:")), 1, 0);
    auto* actual = new QHBoxLayout;
    actual->addWidget(dtpActual_[0]);
    actual->addWidget(new QLabel(QStringLiteral("to")));
    actual->addWidget(dtpActual_[1]);
    actual->addStretch();
    r->addLayout(actual, 1, 1, 1, 3);
    r->addWidget(new QLabel(QStringLiteral("Cancelled:")), 2, 0);
    r->addWidget(chkADICancelled_, 2, 1);
    r->addWidget(new QLabel(QStringLiteral("Discontinued:")), 3, 0);
    r->addWidget(chkADIDiscontinued_, 3, 1);
    r->setRowStretch(0, 1);
    r->setColumnStretch(3, 1);
    sstabADI_->addTab(results, QStringLiteral("Results"));

    // Buttons.
    const ui::DetailsButtonBar bar = ui::makeDetailsButtonBar(
        this, [this] { cmdSave_Click(); }, [this] { cmdClose_Click(); }, [this] { cmdHelp_Click(); });
    cmdHelp_ = bar.help;
    cmdHelp_->setToolTip(QStringLiteral("Help on NRV setup "));
    cmdSave_ = bar.save;
    cmdClose_ = bar.close;
    ui::stackDetailsDialog(this, header, sstabADI_, bar);

    // Reactions.
    const auto rule = [this] { UpdateADISaveButton(); };
    // textEdited fires for typing only, not for setText, so load can fill these boxes unnoticed.
    // The two multi-line boxes have only textChanged, which also fires when the code fills them.
    connect(txtADIReference_, &QLineEdit::textEdited, this, rule);
    connect(txtADICompany_, &QLineEdit::textEdited, this, rule);
    connect(txtADILead_, &QLineEdit::textEdited, this, rule);
    connect(txtScope_, &QPlainTextEdit::textChanged, this, rule);
    // Filling the box during load also lands here and must not count as an edit. For real typing
    // the date rule is applied again, because whether the actual dates are open depends on this
    // text.
    connect(txtKeyFindings_, &QPlainTextEdit::textChanged, this, [this] {
        if (cycle_->loading())
            return;
        applyActualRule(true);
        UpdateADISaveButton();
    });
    // activated fires when the user picks an entry, not when fillLists selects one in code. The
    // type list has its own handler, since a new type may also replace the planned scope.
    for (ui::DataCombo* list : {sscboZAVSystem_, sscboLocation_, sscboDepartment_, sscboJobList_})
        connect(list, &QComboBox::activated, this, rule);
    connect(sscboADITypes_, &QComboBox::activated, this, [this] { typePicked(); });
    // The last two entries are the way to the module's configuration and a refill of the list. The
    // refill uses the same arguments as fillLists does for a new activity.
    GuideEmptyList(*sscboADITypes_,
                   {QStringLiteral("surveillance types"),
                    QStringLiteral("ZAV Modules > Audit, Drill & Inspection > Configure Module"),
                    QStringLiteral("ZAV - ADI Type"),
                    [] { ConfigureModule(ZavModule::AuditDrillAndInspection); },
                    [this] { GetADITypes(*sscboADITypes_, 0, false, true); }});
    for (int i = 0; i < 2; ++i) {
        connect(dtpPlanned_[i], &ui::DatePicker::dateChanged, this, [this, i] { plannedChanged(i); });
        connect(dtpActual_[i], &ui::DatePicker::dateChanged, this, [this, i] { actualChanged(i); });
    }
    // toggled also fires when the code sets a box, so both handlers check whether a load is
    // running before they do anything.
    connect(chkADICancelled_, &QCheckBox::toggled, this, [this] { cancelledClicked(); });
    connect(chkADIDiscontinued_, &QCheckBox::toggled, this, [this] { discontinuedClicked(); });
    connect(cmdMakeAppointment_[0], &QPushButton::clicked, this, [this] { cmdMakeAppointment_Click(0); });
    connect(cmdMakeAppointment_[1], &QPushButton::clicked, this, [this] { cmdMakeAppointment_Click(1); });
    connect(cmdSendAppointments_, &QPushButton::clicked, this, [this] { cmdSendAppointments_Click(); });
    connect(ssgrdAppointmentsList_, &ui::DataGrid::cellEdited, this,
            [this](int row, int column) { appointmentEdited(row, column); });
    imgFindJob_->installEventFilter(this);
}

// A stored value the list no longer offers (inactive since) stays shown and
// is saved unchanged: its row is added to the list.
void frmZAVDetailsADI::keepStored(ui::DataCombo* list, int id, const QString& row)
{
    // An ID of 0 means nothing was stored. Otherwise selecting is tried first, so a value the list
    // already offers does not get a second row.
    if (id == 0 || list->selectId(id))
        return;
    list->addItem(row);
    list->selectId(id);
}

// mADI must hold the current record before this is called with existing set. A new activity starts
// from remembered settings instead: save stores the location and department of each newly created
// activity, and they are proposed here for the next one.
void frmZAVDetailsADI::fillLists(bool existing)
{
    GetADITypes(*sscboADITypes_, existing ? mADI.ADITypeID : 0, false, true);
    GetCertifiedSystems(*sscboZAVSystem_, 0, existing ? mADI.SystemName : QString(), false, true, false, true, false);
    // Stored system IDs below 1 are all selected as -1. A stored 0, for instance, selects -1 here,
    // and the same limit keeps it from getting a row of its own further down.
    if (existing && mADI.SystemID < 1)
        sscboZAVSystem_->selectId(-1);
    GetLocations(*sscboLocation_, existing ? mADI.LocationID : 0,
                 existing ? QString() : GetRegSetting(QStringLiteral("CreateLocation")).trimmed(), false, true, true);
    GetDepartments(*sscboDepartment_, existing ? mADI.DepartmentID : 0,
                   existing ? QString() : GetRegSetting(QStringLiteral("CreateDepartment")).trimmed(), true, true);
    GetProjects(*sscboJobList_, 0, existing ? mADI.ProjectNumber : GetRegSetting(QStringLiteral("ProjectNo")), true, true);
    if (!existing)
        return;
    // The name is looked up here before keepStored decides whether it needs the row, so the query
    // runs for each stored activity that is opened. Only the first two columns are filled.
    keepStored(sscboADITypes_, mADI.ADITypeID,
               QStringLiteral("%1\t%2").arg(mADI.ADITypeID).arg(storedText(QStringLiteral("tblADI_Types"), QStringLiteral("ADIType"),
                                                                            QStringLiteral("ADITypeID"), mADI.ADITypeID)));
    // The middle cell, the system number, is left blank: ID 7 with the name Main gives the cells
    // "7", " " and "Main".
    if (mADI.SystemID >= 1)
        keepStored(sscboZAVSystem_, mADI.SystemID, QStringLiteral("%1\t \t%2").arg(mADI.SystemID).arg(mADI.SystemName));
    keepStored(sscboLocation_, mADI.LocationID, QStringLiteral("%1\t%2").arg(mADI.LocationID).arg(mADI.Location));
    keepStored(sscboDepartment_, mADI.DepartmentID, QStringLiteral("%1\t%2").arg(mADI.DepartmentID).arg(mADI.DepartmentName));
    // The number goes into both ProjectNo and Project. ID 12 with number J100 gives "12", "J100",
    // three empty cells and "J100", which matches the six columns of the list.
    keepStored(sscboJobList_, mADI.ProjectID,
               QStringLiteral("%1\t%2\t\t\t\t%2").arg(mADI.ProjectID).arg(mADI.ProjectNumber));
}

// Fills the whole dialog for gCurrentADIID, both at the start and when cycle_ asks for a reload.
// It may run more than once on the same dialog, so the lists and the grid are filled again each
// time.
void frmZAVDetailsADI::load()
{
    // Marks the cycle as loading until this method returns. Handlers that ask cycle_->loading()
    // leave early meanwhile, so no question pops up and no date rule runs on half-filled boxes.
    DetailsDialogCycle::Loading loading(*cycle_);
    const QDate today = sys::today();
    if (gCurrentADIID != 0) {
        setWindowTitle(QStringLiteral("ZAV - Edit Surveillance Activity"));
        // The boxes and the saves from one read of the row.
        GetADIDetails(gCurrentADIID, mADI, &mRowRead);
        // Comes after the row is read, because the lists select their entries from mADI.
        fillLists(true);
        txtADIReference_->setText(mADI.ADIReference);
        lblReferenceHint_->hide();
        txtADICompany_->setText(mADI.ADICompany);
        txtADILead_->setText(mADI.ADILead);
        setPlainTextCrLf(txtScope_, mADI.PlannedScope);
        // Stored text that gives no valid date is shown as today.
        const auto orToday = [&today](const QString& text) {
            const QDate date = sys::dateFromShortDate(text);
            return date.isValid() ? date : today;
        };
        dtpPlanned_[0]->setDate(orToday(mADI.PlannedStart));
        dtpPlanned_[1]->setDate(orToday(mADI.PlannedEnd));
        setPlainTextCrLf(txtKeyFindings_, mADI.KeyFindings.trimmed());
        dtpActual_[0]->setDate(orToday(mADI.ActualStart));
        dtpActual_[1]->setDate(orToday(mADI.ActualEnd));
        chkADICancelled_->setChecked(mADI.Cancelled);
        chkADIDiscontinued_->setChecked(mADI.Discontinued);
        loadAppointments();
        if (ssgrdAppointmentsList_->rowCount() > 0) {
            ssgrdAppointmentsList_->setCurrentRow(0);
            ssgrdAppointmentsList_->addSelectedRow(0);
        }
        // Has to follow the filling of the key findings, the flags and the grid, because it reads
        // the locks from them. A new activity skips it and keeps the state set in build.
        LockADIControlsByStatus();
    } else {
        setWindowTitle(QStringLiteral("ZAV - New Surveillance Activity"));
        // cmdMakeAppointment_Click tells a stored activity from a new one by mADI.ADIID, so no
        // earlier record may remain here.
        mADI = ADIRecord();
        fillLists(false);
        for (ui::DatePicker* picker : {dtpPlanned_[0], dtpPlanned_[1], dtpActual_[0], dtpActual_[1]})
            picker->setDate(today);
        // Starts with the standard scope of whichever type fillLists has left selected, or with an
        // empty box if none is.
        setPlainTextCrLf(txtScope_, cellOf(sscboADITypes_, "StandardScope"));
        ssgrdAppointmentsList_->removeAll();
        chkADICancelled_->setChecked(false);
    }
    GetUsersList(*lstUserList_, false);
    for (int i = 0; i < lstUserList_->count(); ++i) {
        QListWidgetItem* item = lstUserList_->item(i);
        // A list item shows a check box only once it has a check state, so each user gets one,
        // unticked. cmdMakeAppointment_Click reads these ticks.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Needs the planned dates in place, since it offers the days between them. It may move the end
    // date, and doing so under the loading mark keeps plannedChanged quiet.
    FillADIDateList();
    FillAppointmentTimes();
    // The job search is offered only if the setting is exactly "True", a vault name is set and the
    // database is SQL Server.
    imgFindJob_->setVisible(GetZAVSetting(QStringLiteral("UseNRVJobs")) == QLatin1String("True") &&
                            !GetZAVSetting(QStringLiteral("UseNRVVaultName")).isEmpty() && gIsSqlServer != 0);
    // Must come last: filling the scope box fires textChanged, which reports an edit to cycle_
    // without checking for loading.
    cycle_->setUnsavedChanges(false);
}

// Decides nothing itself. It tells cycle_ that something was edited, and the condition for saving
// is the saveRule hook set in the constructor.
void frmZAVDetailsADI::UpdateADISaveButton()
{
    cycle_->edited(DetailsDialogCycle::Trigger::Rule);
}

// Opens or closes both actual dates from the key findings and the Cancelled box. The Discontinued
// box counts only if the caller asks for it: typing key findings does, ticking Cancelled does not.
void frmZAVDetailsADI::applyActualRule(bool withDiscontinued)
{
    bool open = ADIActualDatesOpen(txtKeyFindings_->toPlainText(), chkADICancelled_->isChecked());
    if (withDiscontinued && chkADIDiscontinued_->isChecked())
        open = false;
    for (ui::DatePicker* picker : dtpActual_)
        picker->setEnabled(open);
}

// Keeps the planned range in order and then offers its days in the Date column. A range from 10
// May to 8 May becomes 10 May to 10 May, whichever end was changed. If moving the end date calls
// plannedChanged again, that nested call finds the dates in order and goes no further.
void frmZAVDetailsADI::FillADIDateList()
{
    if (dtpPlanned_[0]->date() > dtpPlanned_[1]->date())
        dtpPlanned_[1]->setDate(dtpPlanned_[0]->date());
    ssddADIDates_->model()->setRows(ADIDateList(dtpPlanned_[0]->date(), dtpPlanned_[1]->date()));
}

void frmZAVDetailsADI::FillAppointmentTimes()
{
    ssddADITimes_->model()->setRows(ADIAppointmentTimes());
}

// A Yes replaces the whole planned scope, including text typed by hand, and a No keeps it. The
// edit is reported in both cases, because the type itself has changed.
void frmZAVDetailsADI::typePicked()
{
    if (ui::msgBox(QStringLiteral("Do you wish to update the Planned Scope to match the new ADI Type?"), ui::Buttons::YesNo,
                   ui::Icon::None, QStringLiteral("Change ADI Type")) == ui::Answer::Yes)
        setPlainTextCrLf(txtScope_, cellOf(sscboADITypes_, "StandardScope"));
    UpdateADISaveButton();
}

void frmZAVDetailsADI::plannedChanged(int)
{
    // load sets the two dates one after the other and fills the day list itself when both are in
    // place.
    if (cycle_->loading())
        return;
    FillADIDateList();
    UpdateADISaveButton();
}

void frmZAVDetailsADI::actualChanged(int)
{
    if (cycle_->loading())
        return;
    // The end follows the start: 3 June to 1 June becomes 3 June to 3 June, so an end date set too
    // early moves back up to the start.
    if (dtpActual_[1]->date() < dtpActual_[0]->date())
        dtpActual_[1]->setDate(dtpActual_[0]->date());
    UpdateADISaveButton();
}

void frmZAVDetailsADI::cancelledClicked()
{
    if (cycle_->loading())
        return;
    applyActualRule(false);
    UpdateADISaveButton();
}

// Asks only when the box is being ticked. Nothing is removed here; the series is discontinued in
// save, after the row has been stored.
void frmZAVDetailsADI::discontinuedClicked()
{
    if (cycle_->loading())
        return;
    if (chkADIDiscontinued_->isChecked()
        && ui::msgBox(QStringLiteral("By discontinuing a surveillance activity all future occurrences of this activity will be "
                                     "removed from the Surveillance Plan.\r\n\r\nDo you wish to continue?"),
                      ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("ZAV - Discontinue Activity")) == ui::Answer::No) {
        // Unticking fires toggled and runs this handler again. That inner call skips the question
        // and reports the edit, so the outer one can simply return.
        chkADIDiscontinued_->setChecked(false);
        return;
    }
    UpdateADISaveButton();
}

// Takes a snapshot of the boxes for SaveADIRow, for new and stored activities alike. The actual
// dates are included even while their pickers are disabled. Multi-line texts are read through
// plainTextCrLf, the counterpart of the call that filled them.
ADIValues frmZAVDetailsADI::shownValues() const
{
    ADIValues v;
    v.reference = txtADIReference_->text();
    v.company = txtADICompany_->text();
    v.lead = txtADILead_->text();
    v.typeID = chosenId(sscboADITypes_);
    v.systemID = chosenId(sscboZAVSystem_);
    v.locationID = chosenId(sscboLocation_);
    v.departmentID = chosenId(sscboDepartment_);
    v.projectID = chosenId(sscboJobList_);
    v.scope = plainTextCrLf(txtScope_);
    v.keyFindings = plainTextCrLf(txtKeyFindings_);
    v.plannedStart = dtpPlanned_[0]->date();
    v.plannedEnd = dtpPlanned_[1]->date();
    v.actualStart = dtpActual_[0]->date();
    v.actualEnd = dtpActual_[1]->date();
    v.cancelled = chkADICancelled_->isChecked();
    v.discontinued = chkADIDiscontinued_->isChecked();
    return v;
}

// A save that fails stops there: Save stays enabled and nothing follows.
bool frmZAVDetailsADI::save()
{
    if (gCurrentADIID != 0) {
        // Must be worked out before mADI is read again below, since the fresh record already
        // carries the new flag. Comparing with the old record makes the series be discontinued on
        // the change only, not on each later save.
        const bool discontinueNow = chkADIDiscontinued_->isChecked() && !mADI.Discontinued;
        const int id = SaveADIRow(gCurrentADIID, shownValues(), mRowRead);
        // An ID of 0 means the row was not saved. mADI and gCurrentADIID are left as they were.
        if (id == 0)
            return false;
        gCurrentADIID = id;
        GetADIDetails(gCurrentADIID, mADI);
        if (discontinueNow) {
            try {
                // The activity itself is stored by now, so an error here is shown but the save
                // still counts as done.
                DiscontinueADISeries(mADI);
            } catch (const std::exception& error) {
                ShowError(QStringLiteral("ZAV - Discontinue ADI Series"), error, QStringLiteral(" <%1>").arg(mADI.ADIID));
            }
        }
    } else {
        // A new activity has no row that was read before, so an empty one is passed.
        mRowRead = RowAsRead();
        const int id = SaveADIRow(0, shownValues(), mRowRead);
        if (id == 0)
            return false;
        // From here on the dialog edits a stored activity: the next save takes the other branch,
        // and appointment changes are written directly.
        gCurrentADIID = id;
        GetADIDetails(gCurrentADIID, mADI);
        // The rows collected in the grid can be stored only now, because they need the ID of the
        // activity.
        MakeADIAppointments(mADI.ADIID, *ssgrdAppointmentsList_->gridModel());
        SaveRegSetting(sscboLocation_->currentText().trimmed(), QStringLiteral("CreateLocation"));
        SaveRegSetting(sscboDepartment_->currentText().trimmed(), QStringLiteral("CreateDepartment"));
        // Reading them back gives the rows their real AppointmentIDs in place of 0. Without that,
        // appointmentEdited would ignore later edits.
        loadAppointments();
    }
    {
        // Shows the reference as it was stored, under the loading mark so that it does not count
        // as an edit.
        DetailsDialogCycle::Loading loading(*cycle_);
        txtADIReference_->setText(mADI.ADIReference);
    }
    cycle_->setUnsavedChanges(false);
    LockADIControlsByStatus();
    return true;
}

// Sets what may be changed from the user's access level, the state of the activity and whether it
// has appointments. It runs after load and after a successful save, so typing key findings does
// not lock the planning fields until they are saved. The grid must be filled first, since its row
// count is used.
void frmZAVDetailsADI::LockADIControlsByStatus()
{
    const bool completedOrCancelled = !txtKeyFindings_->toPlainText().trimmed().isEmpty() || chkADICancelled_->isChecked();
    const ADILocks l = ADILockTable(gCurrentUser.ZAVAccessLevel, completedOrCancelled, ssgrdAppointmentsList_->rowCount() > 0);
    txtADIReference_->setReadOnly(l.identifierLocked);
    for (QWidget* w : std::initializer_list<QWidget*>{sscboADITypes_, sscboZAVSystem_, dtpPlanned_[0], dtpPlanned_[1],
                                                      sscboLocation_, sscboDepartment_, sscboJobList_, imgFindJob_})
        w->setEnabled(!l.planningLocked);
    // Text boxes are made read-only rather than disabled, so their contents can still be scrolled
    // and copied.
    txtScope_->setReadOnly(l.planningLocked);
    txtADICompany_->setReadOnly(l.planningLocked);
    txtADILead_->setReadOnly(l.planningLocked);
    txtKeyFindings_->setReadOnly(l.keyFindingsLocked);
    // Here only blanks are trimmed: key findings of TABs alone count.
    const bool actuals = l.actualsByRule && !txtKeyFindings_->toPlainText().trimmed().isEmpty() && !chkADICancelled_->isChecked();
    for (ui::DatePicker* picker : dtpActual_)
        picker->setEnabled(actuals);
    chkADICancelled_->setEnabled(l.flagsEnabled);
    chkADIDiscontinued_->setEnabled(l.flagsEnabled);
    for (QPushButton* b : cmdMakeAppointment_)
        b->setEnabled(l.appointmentButtons);
    cmdSendAppointments_->setEnabled(l.sendEnabled);
}

// The work is done by the hooks given to cycle_ in the constructor; this only starts it.
void frmZAVDetailsADI::cmdSave_Click()
{
    cycle_->save();
}

void frmZAVDetailsADI::cmdClose_Click()
{
    cycle_->close();
}

void frmZAVDetailsADI::cmdHelp_Click()
{
    // The help page depends on whether the activity is new and on the tab that is open.
    ShowHelpContext(ADIHelpContext(gCurrentADIID == 0, sstabADI_->currentIndex()));
}

void frmZAVDetailsADI::imgFindJob_Click()
{
    if (!jobSearch())
        return;
    // The search gets the ID and number of the job now chosen, and its answer is used to select
    // the job in the refilled list.
    const QString chosen = jobSearch()(chosenId(sscboJobList_), cellOf(sscboJobList_, "ProjectNo"));
    DetailsDialogCycle::Loading loading(*cycle_);
    GetProjects(*sscboJobList_, 0, chosen, true, true);
}

// Refuses appointment changes for a cancelled or completed activity and says why. Completed is
// read from the Actual From picker being enabled, so a change to the date rules also changes what
// is refused here. A refusal switches sending off as well.
bool frmZAVDetailsADI::guardAppointments()
{
    QString text;
    if (chkADICancelled_->isChecked())
        text = QStringLiteral("This surveillance activity has been cancelled. You cannot change the appointments.");
    else if (dtpActual_[0]->isEnabled())
        text = QStringLiteral("This surveillance activity has been completed. You cannot change the appointments.");
    if (text.isEmpty())
        return true;
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::None, kAppointmentsTitle);
    cmdSendAppointments_->setEnabled(false);
    return false;
}

// Index 0 adds the ticked users and index 1 removes the tagged rows. For a stored activity each
// change goes to the database and the grid is read again at the end; for a new one only the grid
// changes, and save stores its rows later.
void frmZAVDetailsADI::cmdMakeAppointment_Click(int index)
{
    if (!guardAppointments())
        return;
    ui::GridModel& grid = *ssgrdAppointmentsList_->gridModel();
    const bool stored = mADI.ADIID >= 1;
    // New appointments start on the first planned day at 8:00 AM and last one hour; the user can
    // then change them in the grid.
    const QString day = sys::toShortDate(sys::isoDate(dtpPlanned_[0]->date()));
    if (index == 0) {
        for (int i = 0; i < lstUserList_->count(); ++i) {
            const QListWidgetItem* item = lstUserList_->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            const int userID = item->data(Qt::UserRole).toInt();
            if (stored) {
                // The first argument selects the action: 0 adds an appointment, a positive ID
                // changes that one, and a negative ID removes it.
                UpdateADIAppointment(0, {.adiID = mADI.ADIID,
                                         .userID = userID,
                                         .dateTime = ADIAppointmentDateTime(day, QStringLiteral("8:00 AM")),
                                         .durationHrs = 1,
                                         .sent = false,
                                         .attended = false});
            } else if (grid.findRow(grid.columnIndex(QStringLiteral("UserID")), QString::number(userID)) < 0) {
                // A user who already has a row in the unsaved grid is not added twice. The cells
                // follow the order of the grid's columns, and the closing 0 means there is no
                // stored appointment yet.
                QStringList cells{ui::GridModel::checkText(false),
                                  QString::number(userID),
                                  item->text(),
                                  GetUserField(QStringLiteral("EmailContact"), userID),
                                  GetUserField(QStringLiteral("UserRole"), userID),
                                  day,
                                  QStringLiteral("8:00 AM"),
                                  QStringLiteral("1"),
                                  ui::GridModel::checkText(false),
                                  ui::GridModel::checkText(false),
                                  QStringLiteral("0")};
                // addItem takes the row as TAB-separated text. A TAB inside a name would split it
                // in two and push the e-mail address and the cells after it one column to the
                // right.
                for (QString& cell : cells)
                    cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
                grid.addItem(cells.join(QLatin1Char('\t')));
            }
        }
    } else {
        // Goes from the last row to the first because removing a row moves the later ones up. With
        // rows 1 and 2 tagged, a forward loop would remove 1, find the old row 2 at 1 and step
        // past it.
        for (int row = grid.count() - 1; row >= 0; --row) {
            if (!ui::GridModel::isCheckedText(grid.cell(row, QStringLiteral("Tag"))))
                continue;
            // The negated ID asks for removal: appointment 42 is passed as -42. The grid row
            // itself goes when the list is read again below.
            if (stored)
                UpdateADIAppointment(-grid.cell(row, QStringLiteral("AppointmentID")).toInt(), {});
            else
                grid.removeItem(row);
        }
    }
    if (!stored)
        return;
    // Reading back brings in the IDs of the added appointments, which later edits and sending
    // depend on.
    loadAppointments();
    if (grid.count() > 0)
        cmdSendAppointments_->setEnabled(true);
}

void frmZAVDetailsADI::loadAppointments()
{
    // The grid and its changes from one read of the rows.
    GetADIAppointments(*ssgrdAppointmentsList_->gridModel(), mADI.ADIID, &appointmentsRead_);
}

// Stores a single edited cell of a stored appointment at once, without waiting for Save. Rows with
// no ID yet belong to an unsaved activity and are stored together by save.
void frmZAVDetailsADI::appointmentEdited(int row, int column)
{
    const ui::GridModel& grid = *ssgrdAppointmentsList_->gridModel();
    const int id = grid.cell(row, QStringLiteral("AppointmentID")).toInt();
    if (id <= 0)
        return;
    const QString name = grid.columnName(column);
    const auto checked = [&](const char* cell) { return ui::GridModel::isCheckedText(grid.cell(row, QLatin1String(cell))); };
    // Holds only the value that was edited. It stays empty for other columns and for unusable
    // input, and then nothing is written: a Duration of "1.5" is stored as 1.5 hours, while "abc"
    // is not stored.
    std::optional<ADIAppointmentValues> change;
    // Date and time are stored as one value, so an edit to either cell reads both.
    if (name == QLatin1String("Date") || name == QLatin1String("Time")) {
        const QDateTime at = ADIAppointmentDateTime(grid.cell(row, QStringLiteral("Date")), grid.cell(row, QStringLiteral("Time")));
        if (at.isValid())
            change = ADIAppointmentValues{.dateTime = at};
    } else if (name == QLatin1String("Duration")) {
        bool numeric = false;
        const double hours = grid.cell(row, QStringLiteral("Duration")).trimmed().toDouble(&numeric);
        if (numeric)
            change = ADIAppointmentValues{.durationHrs = hours};
    } else if (name == QLatin1String("Sent")) {
        change = ADIAppointmentValues{.sent = checked("Sent")};
    } else if (name == QLatin1String("Done")) {
        change = ADIAppointmentValues{.attended = checked("Done")};
    }
    if (change && !UpdateADIAppointment(id, *change, &appointmentsRead_[id]))
        // What is stored now, once the grid has finished with the edit.
        QMetaObject::invokeMethod(this, [this] { loadAppointments(); }, Qt::QueuedConnection);
}

// Sends a mail for each tagged row. An invalid address or a failed sending skips that row only,
// and the closing message names the users whose mail went out.
void frmZAVDetailsADI::cmdSendAppointments_Click()
{
    ui::GridModel& grid = *ssgrdAppointmentsList_->gridModel();
    QStringList names;
    const int rows = grid.count();
    for (int row = 0; row < rows; ++row) {
        if (!ui::GridModel::isCheckedText(grid.cell(row, QStringLiteral("Tag"))))
            continue;
        const QString address = grid.cell(row, QStringLiteral("EmailAddress"));
        if (!IsValidEmailAddress(address)) {
            ui::msgBox(QStringLiteral("The email address for User '%1' is invalid.").arg(grid.cell(row, QStringLiteral("UserName"))),
                       ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("ZAV - Send Appointment"));
            continue;
        }
        ssgrdAppointmentsList_->setCurrentRow(row);
        // The request is filled from the boxes as they stand, not from mADI, so edits that are not
        // yet saved go into the mail as well.
        ADIAppointmentRequest request;
        request.address = address;
        request.reference = txtADIReference_->text();
        request.typeName = cellOf(sscboADITypes_, "ADIType");
        request.typeText = sscboADITypes_->currentText();
        request.locationID = chosenId(sscboLocation_);
        request.location = sscboLocation_->currentText();
        request.departmentID = chosenId(sscboDepartment_);
        request.department = sscboDepartment_->currentText();
        request.projectID = chosenId(sscboJobList_);
        request.project = cellOf(sscboJobList_, "Project");
        request.scope = txtScope_->toPlainText();
        request.start = ADIAppointmentDateTime(grid.cell(row, QStringLiteral("Date")), grid.cell(row, QStringLiteral("Time")));
        request.durationHrs = grid.cell(row, QStringLiteral("Duration")).toDouble();
        if (!SendADIAppointment(request))
            continue;
        const int id = grid.cell(row, QStringLiteral("AppointmentID")).toInt();
        // The Sent mark is written only after the mail has gone out. The grid cell is then set
        // directly, because reading the rows again in the middle of the loop would replace the
        // rows it is still walking through.
        UpdateADIAppointment(id, {.sent = true}, &appointmentsRead_[id]);
        grid.setCell(row, QStringLiteral("Sent"), ui::GridModel::checkText(true));
        names << grid.cell(row, QStringLiteral("UserName"));
    }
    if (grid.count() > 0)
        ssgrdAppointmentsList_->setCurrentRow(0);
    if (names.isEmpty())
        ui::msgBox(QStringLiteral("No appointment emails were sent."), ui::Buttons::OKOnly, ui::Icon::None,
                   QStringLiteral("ZAV - Send Appointments"));
    else
        ui::msgBox(QStringLiteral("Appointment emails were sent to the following Users:\r\n") + ADIJoinNames(names),
                   ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("ZAV - Send Appointments"));
}

// Installed on the application, so it sees the events of other widgets too. It must pass on
// whatever is not a click on the job icon or a refused key in the appointments grid.
bool frmZAVDetailsADI::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so the filter installed on the icon itself does not
    // start the search a second time. A locked icon ignores the click.
    if (watched == imgFindJob_ && event->type() == QEvent::MouseButtonRelease && imgFindJob_->isEnabled()) {
        imgFindJob_Click();
        return true;
    }
    // The appointments grid's key filter, also inside its cell editors.
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A cell editor is a child widget of the grid and gets the keys while a cell is being
        // edited, so descendants are checked as well.
        if (widget && (widget == ssgrdAppointmentsList_ || ssgrdAppointmentsList_->isAncestorOf(widget))) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const int column = ssgrdAppointmentsList_->currentIndex().column();
            // Only printable characters are tested. Backspace, arrow keys and Enter pass through,
            // as does typing while no cell is current.
            if (!text.isEmpty() && text.at(0).isPrint() && column >= 0
                && !ADIAppointmentKeyAccepted(ssgrdAppointmentsList_->columnName(column), text.at(0))) {
                // A character the column does not accept is swallowed with a beep and does not
                // reach the cell.
                QApplication::beep();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zav
