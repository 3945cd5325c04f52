/*
 * Creates the controls the plan and findings filter dialogs have in common and carries values
 * between them and an inputs record. A derived dialog makes the inputs and pages first, then calls
 * finishFrame and connectCommonInputs, which use the pointers set by those steps. After that, a
 * change in a control reaches the virtual followText or followDate with the number of its
 * criterion box. The loading_ flag silences this while the dialog itself fills the controls. List
 * selections are loaded, read and reset apart from the plain inputs, because they depend on the
 * rows the lists hold.
 */
#include "surveillance/SurveillanceFilterDialog.h"

#include "lists/ConfigState.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "surveillance/ADITypes.h"
#include "surveillance/SurveillanceFilterInputs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zav {

using ui::named;
using namespace filterinputs;

SurveillanceFilterDialog::SurveillanceFilterDialog(QWidget* parent, const char* formName, const QString& caption,
                                                   int boxCount, int helpContext)
    : FilterDialog(parent, formName, caption, boxCount), helpContext_(helpContext)
{
}

// typeColumns needs at least two names: the first becomes a hidden column, the second is the one
// shown and used as the list's text. Further names become hidden columns that the rows still
// carry.
void SurveillanceFilterDialog::makeCommonInputs(const char* typeListName, const QStringList& typeColumns)
{
    txtReference_ = named<QLineEdit>("txtReference");
    QList<ui::GridColumn> types{ui::GridColumn{typeColumns.at(0), QString(), 0, true},
                                ui::GridColumn{typeColumns.at(1), typeColumns.at(1), 3000}};
    for (int i = 2; i < typeColumns.size(); ++i)
        types << ui::GridColumn{typeColumns.at(i), QString(), 0, true};
    typeList_ = ui::namedCombo(typeListName, types, typeColumns.at(1));
    sscboSystem_ = combo("sscboSystem",
                         {hidden("SystemID"), shown("SystemNumber", "Code", 900), shown("SystemName", "System", 3000)},
                         "SystemName");
    txtADICo_ = named<QLineEdit>("txtADICo");
    txtADILead_ = named<QLineEdit>("txtADILead");
    dtpActualFrom_ = picker("dtpActualFrom");
    dtpActualTo_ = picker("dtpActualTo");
    for (QLineEdit* edit : {txtADICo_, txtADILead_})
        edit->setToolTip(QStringLiteral("Like this text "));
}

// levelRow_ is handed over by address to be set, and finishFrame reads the boxes through it, so
// this row has to be made before finishFrame runs.
FilterCriterion SurveillanceFilterDialog::riskRow()
{
    return FilterBoxes(QStringLiteral("Risk Level:"), "chkRisk", 0, kADILevelBoxes, MakeFilterHoverLabel("lblRiskLevel"),
                       ADILevelBoxName, &levelRow_, 2);
}

void SurveillanceFilterDialog::addWherePage(const CommonBoxes& b)
{
    // The controls have to exist before the criteria are built around them; connectCommonInputs
    // and the list methods use where_ as well.
    where_ = MakeWhereInputs();
    addPage(QStringLiteral("By Where"), "FramePlus2",
            WhereCriteria(where_, {b.location, b.department, b.projectNo, b.projectName, b.client}));
}

void SurveillanceFilterDialog::finishFrame()
{
    tabs_->setCurrentIndex(0);
    addFrame([this] { cmdHelp_Click(); }, [this] { cmdReset_Click(); }, [this] { cmdRun_Click(); }, true);
    QStringList names;
    // A box's index is also its risk digit, so chkRisk_[0] stands for level 0 and chkRisk_[4] for
    // level 4. Names and boxes must keep this order, or the stored digits would mean other levels
    // than the ones shown.
    for (int i = 0; i < kADILevelBoxes; ++i) {
        chkRisk_[size_t(i)] = levelRow_->box(i);
        names << ADILevelBoxName(i);
    }
    levelRow_->setNames(names);
    // Starts the row at its last level, index 4, before the mouse has been over a box.
    levelRow_->point(kADILevelBoxes - 1);
}

// Pairs each control with the box it drives. The numbers come from the derived dialog, since the
// same criterion can stand at a different place in each.
void SurveillanceFilterDialog::connectCommonInputs(const CommonBoxes& b)
{
    for (const auto& [edit, box] : {std::pair{txtReference_, b.reference}, std::pair{txtADICo_, b.company},
                                    std::pair{txtADILead_, b.lead}, std::pair{where_.projectNo, b.projectNo},
                                    std::pair{where_.projectName, b.projectName}, std::pair{where_.clientName, b.client}})
        followTextOf(edit, box);
    followChoiceOf(typeList_, b.type, b.typeTrimmed);
    for (const auto& [list, box] : {std::pair{sscboSystem_, b.system}, std::pair{where_.location, b.location},
                                    std::pair{where_.department, b.department}})
        followChoiceOf(list, box, false);
    // Both ends of the range share one box, so changing either date ticks it.
    followDateOf(dtpActualFrom_, b.actual);
    followDateOf(dtpActualTo_, b.actual);
}

// textChanged also fires when the program calls setText, hence the test of loading_: without it,
// showing a record would switch on the box of every text it fills, whatever the record says.
void SurveillanceFilterDialog::followTextOf(QLineEdit* edit, int box)
{
    connect(edit, &QLineEdit::textChanged, this, [this, box](const QString& text) {
        if (!loading_)
            followText(box, text);
    });
}

// activated comes only from a choice by the user, and also when the same row is picked again. For
// a blank row " ", trimming passes on "" and the box goes off; untrimmed, the blank counts as text
// and the box goes on.
void SurveillanceFilterDialog::followChoiceOf(ui::DataCombo* list, int box, bool trimmed)
{
    connect(list, &QComboBox::activated, this, [this, list, box, trimmed] {
        if (!loading_)
            followText(box, trimmed ? list->text().trimmed() : list->text());
    });
}

// The date itself is not passed on: any change is enough to tick the box.
void SurveillanceFilterDialog::followDateOf(ui::DatePicker* picker, int box)
{
    connect(picker, &ui::DatePicker::dateChanged, this, [this, box] {
        if (!loading_)
            followDate(box);
    });
}

// The system is looked up by its name, with 0 given as id, while the other lists are positioned by
// id.
void SurveillanceFilterDialog::loadCommonLists(int typeID, const QString& systemName, int locationID,
                                               int departmentID)
{
    GetADITypes(*typeList_, typeID, true, true);
    GetCertifiedSystems(*sscboSystem_, 0, systemName, true, true, false, false, false);
    GetLocations(*where_.location, locationID, QString(), true, true, false);
    GetDepartments(*where_.department, departmentID, QString(), true, true);
}

// Separate from readCommonInputs so that a dialog opening on a record can add just the list
// selections, which the record's inputs lack, before the opening rules look at the location text.
void SurveillanceFilterDialog::readCommonLists(SurveillanceFilterInputs& in) const
{
    in.Type = typeList_->text();
    in.TypeID = rowId(typeList_);
    in.SystemName = rowText(sscboSystem_, "SystemName");
    in.SystemID = rowId(sscboSystem_);
    in.Location = where_.location->text();
    in.LocationID = rowId(where_.location);
    in.DepartmentID = rowId(where_.department);
}

// Leaves the criterion boxes alone, since their number differs between the dialogs; readBoxes
// reads those.
void SurveillanceFilterDialog::readCommonInputs(SurveillanceFilterInputs& in) const
{
    readCommonLists(in);
    in.Reference = txtReference_->text();
    in.ADICompany = txtADICo_->text();
    in.ADILead = txtADILead_->text();
    in.ProjectNo = where_.projectNo->text();
    in.ProjectName = where_.projectName->text();
    in.ClientName = where_.clientName->text();
    in.ActualFrom = dtpActualFrom_->date();
    in.ActualTo = dtpActualTo_->date();
    for (int i = 0; i < kADILevelBoxes; ++i)
        in.Level[size_t(i)] = chkRisk_[size_t(i)]->isChecked();
}

// Setting texts and dates fires the change signals, so callers need loading_ set around this, or
// the boxes would follow the new values.
void SurveillanceFilterDialog::showCommonInputs(const SurveillanceFilterInputs& in)
{
    txtReference_->setText(in.Reference);
    txtADICo_->setText(in.ADICompany);
    txtADILead_->setText(in.ADILead);
    where_.projectNo->setText(in.ProjectNo);
    where_.projectName->setText(in.ProjectName);
    where_.clientName->setText(in.ClientName);
    dtpActualFrom_->setDate(in.ActualFrom);
    dtpActualTo_->setDate(in.ActualTo);
    for (int i = 0; i < kADILevelBoxes; ++i)
        chkRisk_[size_t(i)]->setChecked(in.Level[size_t(i)]);
}

void SurveillanceFilterDialog::resetCommonLists(const QString& location)
{
    // Row 0 is the blank row; a list without rows gets -1, which selects nothing.
    for (ui::DataCombo* l : {typeList_, sscboSystem_, where_.department})
        l->setCurrentRow(l->rowCount() > 0 ? 0 : -1);
    SelectRowNamed(*where_.location, location);
}

// The flag covers the whole of reset(), so the boxes it shows are not changed again by the inputs
// it fills. It is cleared afterwards, not restored, so this must not be called while another load
// is under way.
void SurveillanceFilterDialog::cmdReset_Click()
{
    loading_ = true;
    reset();
    loading_ = false;
}

// run() comes first, so its work is done by the time accept() closes the dialog and the caller
// goes on.
void SurveillanceFilterDialog::cmdRun_Click()
{
    run();
    accept();
}

void SurveillanceFilterDialog::cmdHelp_Click()
{
    ShowHelpContext(helpContext_);
}

}  // namespace zav
