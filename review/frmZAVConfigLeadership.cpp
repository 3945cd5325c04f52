#include "review/frmZAVConfigLeadership.h"

#include "lists/ConfigButtonBar.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/ReferenceLists.h"
#include "lists/ReferenceSavers.h"
#include "platform/ui/DataDropDown.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/WidgetHelpers.h"
#include "review/MeetingsData.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;
using ui::twips;
using ui::WaitCursor;

namespace {

const QString kActive = QStringLiteral("Active");

ui::GridColumn hidden(const char* name)
{
    return ui::GridColumn{QLatin1String(name), QString(), 0, true};
}

ui::GridColumn text(const char* name, const char* caption, int width, bool locked = false)
{
    ui::GridColumn c{QLatin1String(name), QLatin1String(caption), width};
    c.locked = locked;
    return c;
}

ui::GridColumn active()
{
    return ui::GridColumn{kActive, kActive, 705, false, true};
}

ui::DataDropDown* dropDown(const char* name, const char* shown, const QStringList& rows, QWidget* parent)
{
    auto* d = new ui::DataDropDown(QLatin1String(name), parent);
    d->setColumns({hidden("ID"), ui::GridColumn{QLatin1String(shown), QString(), 2200}});
    d->setDataColumn(QLatin1String(shown));
    d->setDisplayColumn(QLatin1String(shown));
    d->setRows(rows);
    return d;
}

QWidget* page(const QString& caption, QWidget* grid)
{
    auto* frame = new QGroupBox(caption);
    (new QVBoxLayout(frame))->addWidget(grid);
    auto* widget = new QWidget;
    (new QVBoxLayout(widget))->addWidget(frame);
    return widget;
}

}  // namespace

void ShowConfigLeadership(QWidget* parent)
{
    frmZAVConfigLeadership dialog(parent);
    dialog.exec();
}

int frmZAVConfigLeadership::HelpContextOf(int tab)
{
    return tab == kActionTypesTab ? 470 : 460;
}

frmZAVConfigLeadership::frmZAVConfigLeadership(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVConfigLeadership"));
    setWindowTitle(QStringLiteral("ZAV - Configure Leadership & Commitment"));
    SetUpConfigDialogFrame(*this);
    setFixedSize(twips(this, 8640), twips(this, 5940));

    sstabConfigLeadership_ = named<QTabWidget>("sstabConfigLeadership");
    ssgrdMeetingTypes_ = named<ui::DataGrid>("ssgrdMeetingTypes", QStringLiteral("ssgrdMeetingTypes"));
    ssgrdMeetingTypes_->setColumns({hidden("TypeID"), text("MeetingType", "Meeting Type", 3000),
                                    text("Frequency", "Every", 700), text("Period", "", 1000),
                                    text("NoticeInDays", "Notice", 700), text("Days", "", 650, true), active()});
    ssgrdActionsTypeList_ = named<ui::DataGrid>("ssgrdActionsTypeList", QStringLiteral("ssgrdActionsTypeList"));
    ssgrdActionsTypeList_->setColumns({hidden("ActionTypeID"), text("ActionType", "Action Type", 4200),
                                       hidden("ArisingFromID"), text("ArisingFrom", "Arising From", 2600), active()});

    ssddMeetingFrequency_ = dropDown("ssddMeetingFrequency", "Period", {"1\tWeeks", "2\tMonths", "4\tYears"}, this);
    ssgrdMeetingTypes_->setColumnDropDown(QStringLiteral("Period"), ssddMeetingFrequency_);
    ssddActionArisingFrom_ =
        dropDown("ssddActionArisingFrom", "Name", {QStringLiteral("0\t"), QStringLiteral("1\t") + ActionGroupName(1)}, this);
    ssgrdActionsTypeList_->setColumnDropDown(QStringLiteral("ArisingFrom"), ssddActionArisingFrom_);

    meetingTypesEditor_ = new ConfigGridEditor(ssgrdMeetingTypes_, this);
    actionTypesEditor_ = new ConfigGridEditor(ssgrdActionsTypeList_, this);
    connect(meetingTypesEditor_, &ConfigGridEditor::cellChanged, this,
            [this](int row, int column) { meetingTypeChanged(row, column); });
    connect(actionTypesEditor_, &ConfigGridEditor::cellChanged, this,
            [this](int row, int column) { actionTypeChanged(row, column); });

    sstabConfigLeadership_->addTab(page(QStringLiteral("Meeting Types List"), ssgrdMeetingTypes_),
                                   QStringLiteral("Meeting Types"));
    sstabConfigLeadership_->addTab(page(QStringLiteral("Action Types List"), ssgrdActionsTypeList_),
                                   QStringLiteral("Action Types"));

    const ConfigButtonBar bar = MakeConfigButtonBar(
        this, {[this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); }, [this] { cmdClose_Click(); },
               [this] { cmdHelp_Click(); }});
    cmdHelp_ = bar.help;
    cmdCancel_ = bar.cancel;
    cmdSave_ = bar.save;
    cmdClose_ = bar.close;
    auto* root = new QVBoxLayout(this);
    root->addWidget(sstabConfigLeadership_, 1);
    root->addLayout(bar.layout);

    state_ = new ConfigTabState(cmdSave_, cmdCancel_, this);
    state_->setActions([this] { cmdSave_Click(); }, [this] { cmdCancel_Click(); });
    state_->setTabs(sstabConfigLeadership_);

    state_->setInitialising(true);
    for (ui::DataGrid* grid : {ssgrdMeetingTypes_, ssgrdActionsTypeList_})
        grid->moveColumn(grid->columnIndex(kActive), 0);
    meetingTypesEditor_->setAllowAddNew(true);
    actionTypesEditor_->setAllowAddNew(true);
    LoadConfigLeadershipGrids();
}

frmZAVConfigLeadership::~frmZAVConfigLeadership() = default;

bool frmZAVConfigLeadership::gbInitForm() const
{
    return state_->initialising();
}

void frmZAVConfigLeadership::fillMeetingTypes()
{
    GetMeetingTypes(*ssgrdMeetingTypes_, 0, false);
    meetingTypesEditor_->refreshNewRow();
}

void frmZAVConfigLeadership::fillActionTypes()
{
    GetActionTypes(*ssgrdActionsTypeList_, -1, QString(), false, false, true);
    actionTypesEditor_->refreshNewRow();
}

void frmZAVConfigLeadership::LoadConfigLeadershipGrids()
{
    state_->setInitialising(true);
    WaitCursor wait;
    fillActionTypes();
    fillMeetingTypes();
    state_->loaded(kTabCount);
    state_->setInitialising(false);
}

void frmZAVConfigLeadership::meetingTypeChanged(int row, int)
{
    ui::DataGrid* grid = ssgrdMeetingTypes_;
    // A row just typed in: yearly, a week's notice, active.
    if (grid->cell(row, QStringLiteral("TypeID")).trimmed().isEmpty()) {
        const bool wasInit = state_->initialising();
        state_->setInitialising(true);
        grid->setCell(row, QStringLiteral("TypeID"), QStringLiteral("0"));
        grid->setCell(row, QStringLiteral("Frequency"), QStringLiteral("1"));
        grid->setCell(row, QStringLiteral("Period"), QStringLiteral("Years"));
        grid->setCell(row, QStringLiteral("NoticeInDays"), QStringLiteral("7"));
        grid->setCell(row, QStringLiteral("Days"), QStringLiteral("Days"));
        grid->setCell(row, kActive, ui::GridModel::checkText(true));
        state_->setInitialising(wasInit);
    }
    state_->markChanged();
}

void frmZAVConfigLeadership::actionTypeChanged(int row, int column)
{
    ui::DataGrid* grid = ssgrdActionsTypeList_;
    if (grid->columnName(column).compare(QStringLiteral("ArisingFrom"), Qt::CaseInsensitive) == 0 && !gbInitForm()) {
        const int chosen = ssddActionArisingFrom_->findValue(grid->cell(row, QStringLiteral("ArisingFrom")));
        if (chosen >= 0)
            grid->setCell(row, QStringLiteral("ArisingFromID"), ssddActionArisingFrom_->cellText(chosen, QStringLiteral("ID")));
    }
    if (grid->cell(row, QStringLiteral("ActionTypeID")).trimmed().isEmpty()) {
        grid->setCell(row, QStringLiteral("ActionTypeID"), QStringLiteral("0"));
        grid->setCell(row, kActive, ui::GridModel::checkText(true));
    }
    state_->markChanged();
}

bool frmZAVConfigLeadership::saveTab(int tab)
{
    const bool meetings = tab == kMeetingTypesTab;
    ConfigGridEditor* editor = meetings ? meetingTypesEditor_ : actionTypesEditor_;
    editor->removeNewRow();
    const ui::GridModel& model = *editor->grid()->gridModel();
    const bool saved = meetings ? SaveMeetingTypes(model) : SaveActionTypes(model);
    // Refused rows are dropped: the grid shows what the table holds.
    if (meetings)
        fillMeetingTypes();
    else
        fillActionTypes();
    return saved;
}

void frmZAVConfigLeadership::cmdSave_Click()
{
    meetingTypesEditor_->endEdit();
    actionTypesEditor_->endEdit();
    state_->saveChangedTabs(kTabCount, [this](int tab) { return saveTab(tab); });
}

void frmZAVConfigLeadership::cmdCancel_Click()
{
    meetingTypesEditor_->cancelEdit();
    actionTypesEditor_->cancelEdit();
    LoadConfigLeadershipGrids();
}

void frmZAVConfigLeadership::cmdClose_Click()
{
    if (state_->confirmClose())
        accept();
}

void frmZAVConfigLeadership::cmdHelp_Click()
{
    ShowHelpContext(HelpContextOf(sstabConfigLeadership_->currentIndex()));
}

}  // namespace zav
