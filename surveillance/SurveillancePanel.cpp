/*
 * Builds and drives a dashboard panel with a plan grid on top and a findings grid below, the lower
 * one following the row that is current in the upper one. A plan reload ends in planShown, which
 * copies the current activity into the global findings filter and reloads the findings; a row
 * picked by the user takes the same path through ShowFindingsOfCurrentADI. Filters and sort orders
 * are globals the loaders read, so they are set first and the grid is reloaded afterwards. The
 * flags planLoading_, nextFollow_ and findingsFirstRow_ carry a one-time instruction from a filter
 * action or a load to the step that uses it up. Dialogs open through replaceable hooks.
 */
#include "surveillance/SurveillancePanel.h"

#include "core/CellStyles.h"
#include "core/ErrorBox.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/RecordsLocation.h"
#include "core/RegisterPanel.h"
#include "core/TextHelpers.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shell/PanelSplitter.h"
#include "shell/frmZAV.h"
#include "surveillance/ADIPlan.h"
#include "surveillance/ADIPlanGenerator.h"
#include "surveillance/FindingRecord.h"
#include "surveillance/FindingsGrid.h"
#include "surveillance/FindingsQuery.h"
#include "surveillance/SurveillancePopups.h"
#include "surveillance/frmZAVDetailsADIFinding.h"
#include "surveillance/frmZAVFilterADI.h"
#include "surveillance/frmZAVFilterADIFindings.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace zav {

namespace {

// The constructor gives the view this object name and find() looks it up by the same name, so both
// have to use this constant.
const QString kViewName = QStringLiteral("SurveillancePanel");

// Minor and Insignificant have other colours here than in the list of frmZAVConfigADI, so the two
// lists are not interchangeable.
const QList<CellStyle> kRiskStyles = {{QStringLiteral("Catastrophic"), QColor(255, 102, 102)},
                                      {QStringLiteral("Major"), QColor(255, 153, 51)},
                                      {QStringLiteral("Moderate"), QColor(255, 178, 102)},
                                      {QStringLiteral("Minor"), QColor(255, 255, 0)},
                                      {QStringLiteral("Insignificant"), QColor(255, 255, 149)}};
const QList<CellStyle> kResultStyles = {{QStringLiteral("Passed"), QColor(11, 255, 3)},
                                        {QStringLiteral("Failed"), QColor(255, 3, 3)}};

// The description's columns with the flag columns shown as check boxes.
QList<ui::GridColumn> withCheckBoxes(const RegisterDescription& d, std::initializer_list<const char*> names)
{
    // Works on a copy, so the shared description keeps its columns unchanged. A name that matches
    // no column is passed over silently.
    QList<ui::GridColumn> columns = d.gridColumns();
    for (ui::GridColumn& c : columns)
        for (const char* name : names)
            if (c.name == QLatin1String(name))
                c.checkBox = true;
    return columns;
}

// The panels show no search: the surveillance grids have none.
void hideSearch(RegisterPanel& panel, QWidget& content, const QString& imageName)
{
    // The register panel still creates these widgets, so they are hidden here after its
    // construction. The image has to be found by its object name and is skipped when there is
    // none.
    panel.searchBox()->hide();
    panel.countLabel()->hide();
    if (auto* image = content.findChild<QToolButton*>(imageName))
        image->hide();
}

}  // namespace

// One set of hooks serves the whole program, built on the first call. showActivity is left empty
// here and is filled by InstallSurveillanceModule, which is why NewActivity and EditActivity test
// it before calling.
SurveillancePanelHooks& surveillancePanelHooks()
{
    static SurveillancePanelHooks hooks = [] {
        SurveillancePanelHooks h;
        h.showFinding = [](QWidget* parent, int findingID, int adiID) {
            return ShowADIFindingDetails(parent, findingID, adiID);
        };
        h.showPlanFilter = [](QWidget* parent) { ShowADIFilter(parent); };
        h.showFindingsFilter = [](QWidget* parent) { ShowADIFindingsFilter(parent); };
        return h;
    }();
    return hooks;
}

// The view is a child of content, so Qt deletes the two together and the callbacks that capture
// this live in panels built on the same widget. The plan, the splitter and the findings are
// created in the order in which they stand in the column.
SurveillancePanelView::SurveillancePanelView(frmZAV& dashboard, QWidget& content)
    : QObject(&content), dashboard_(dashboard)
{
    setObjectName(kViewName);
    auto* column = new QVBoxLayout(&content);
    column->setContentsMargins(0, 0, 0, 0);

    RegisterPanelSetup plan;
    plan.description = &ADIPlanGrid();
    plan.columns = withCheckBoxes(ADIPlanGrid(), {"Cancelled", "Discontinued"});
    plan.gridName = QStringLiteral("ssgrdADIPlan");
    plan.gridCaption = QStringLiteral("ZAV System Surveillance Plan");
    plan.filterButtonName = QStringLiteral("cmdADIFilter");
    plan.searchBoxName = QStringLiteral("txtADIPlanSearch");
    plan.searchImageName = QStringLiteral("imgADIPlanSearch");
    plan.countLabelName = QStringLiteral("lblADIPlanCount");
    // The panel gets the address of the global, so InitADIPanel and AdvancePlan can reset the
    // order by assigning to the global before they reload.
    plan.sortText = &gADIPlanSortOrder;
    // The flag goes up before the loader picks a row, so ssgrdADIPlan_RowColChange ignores the row
    // changes of the load. planShown takes it down and then loads the findings once, for the row
    // finally chosen.
    plan.load = [this](ui::GridModel& grid, const QString& sortText, int selectID) {
        planLoading_ = true;
        return GetADIPlan(grid, gADIFilter, sortText, selectID);
    };
    // nextFollow_ is set before the dialog opens because the reload that uses it comes afterwards.
    // Plain leaves the reference criterion of the findings filter as the user has it.
    plan.showFilter = [this] {
        nextFollow_ = Follow::Plain;
        if (surveillancePanelHooks().showPlanFilter)
            surveillancePanelHooks().showPlanFilter(&dashboard_);
    };
    // Full makes the reload after a reset turn the reference criterion on again, so the findings
    // are tied to the current activity once more.
    plan.resetFilter = [this] {
        nextFollow_ = Follow::Full;
        ResetADIFilter();
    };
    plan.showRow = [this](int) { planShown(); };
    plan.doubleClick = [this] { ssgrdADIPlan_DblClick(); };
    plan.contextMenu = [this](const QPoint& pos) { ssgrdADIPlan_ContextMenu(pos); };
    plan.rowChange = [this] { ssgrdADIPlan_RowColChange(); };
    plan.setStatus = [this](const QString& text) { dashboard_.setStatusText(text); };
    plan_ = new RegisterPanel(std::move(plan), content, *column);
    // The plan gets three parts of the free height to one for the findings: 400 spare pixels are
    // shared out as about 300 and 100, until the splitter gives the plan a fixed height.
    column->setStretchFactor(planGrid(), 3);
    planCaption_ = content.findChild<QLabel*>(QStringLiteral("ssgrdADIPlanCaption"));
    hideSearch(*plan_, content, QStringLiteral("imgADIPlanSearch"));

    // lblHeightAdjuster(5): dragging it moves the border between the plan
    // and the findings.
    const int dpi = content.logicalDpiY();
    // The splitter works in twips, 1440 to the inch. At 96 dpi one pixel is 15 twips, so upward
    // moves are refused once the plan is under about 133 pixels high, and downward ones once the
    // findings are under 100. refuseDown looks findings_ up when it is called, as that panel is
    // built only further down.
    PanelSplitter::Spec spec;
    spec.movedTop = [this, dpi] { return double(ui::pixelsToTwips(planGrid()->geometry().bottom(), dpi)); };
    spec.refuseUp = [this, dpi] { return ui::pixelsToTwips(planGrid()->height(), dpi) < 2000; };
    spec.refuseDown = [this, dpi] { return ui::pixelsToTwips(findingsGrid()->height(), dpi) < 1500; };
    // The bottom edge is turned into a height by taking off the grid's top. At 96 dpi a bottom of
    // 4500 twips is 300 pixels, and with the grid at y 20 the height becomes 280. The lower limit
    // of 1 keeps a drag above the grid's top from giving a zero or negative height.
    spec.moveTo = [this, dpi](double bottom) {
        planGrid()->setFixedHeight(std::max(1, ui::twipsToPixels(bottom, dpi) - planGrid()->y()));
    };
    PanelSplitter* adjuster = dashboard.addSplitter(5, std::move(spec), &content);
    adjuster->setFixedHeight(ui::twipsToPixels(90, dpi));
    adjuster->setCursor(Qt::SizeVerCursor);
    column->addWidget(adjuster);

    RegisterPanelSetup findings;
    findings.description = &FindingsGrid();
    findings.columns = withCheckBoxes(FindingsGrid(), {"Resolved"});
    findings.gridName = QStringLiteral("ssgrdADIFindings");
    findings.gridCaption = QStringLiteral("Surveillance Findings Register");
    findings.filterButtonName = QStringLiteral("cmdADIFindingsFilter");
    findings.searchBoxName = QStringLiteral("txtADIFindingsSearch");
    findings.searchImageName = QStringLiteral("imgADIFindingsSearch");
    findings.countLabelName = QStringLiteral("lblADIFindingsCount");
    findings.sortText = &gADIFindingsSortOrder;
    findings.load = [this](ui::GridModel& grid, const QString& sortText, int selectID) {
        // After a filter change the loader chooses its own first row.
        const int id = findingsFirstRow_ ? 0 : selectID;
        // The flag counts for one load only. If it stayed set, later reloads would lose the
        // selected finding, for instance the one NewFinding has just saved.
        findingsFirstRow_ = false;
        return GetADIFindings(grid, gADIFindingsFilter, sortText, id);
    };
    findings.showFilter = [this] {
        findingsFirstRow_ = true;
        if (surveillancePanelHooks().showFindingsFilter)
            surveillancePanelHooks().showFindingsFilter(&dashboard_);
    };
    findings.resetFilter = [this] {
        // Set here as in showFilter, because a finding selected under the old filter need not be
        // among the new rows.
        findingsFirstRow_ = true;
        ResetADIFindingsFilter();
        // The reset findings follow the plan's activity again.
        if (planGrid()->rowCount() > 0) {
            gADIFindingsFilter.ADIID = planCell(QStringLiteral("ADIID")).toInt();
            gADIFindingsFilter.Reference = planCell(QStringLiteral("ADIReference"));
            gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kReference] = true;
        }
    };
    findings.showRow = [this](int) { findingsShown(); };
    findings.doubleClick = [this] { ssgrdADIFindings_DblClick(); };
    findings.contextMenu = [this](const QPoint& pos) { ssgrdADIFindings_ContextMenu(pos); };
    // The local plan setup has been moved from by now, so the status callback is read back from
    // the panel that holds it.
    findings.setStatus = plan_->setup().setStatus;
    findings_ = new RegisterPanel(std::move(findings), content, *column);
    column->setStretchFactor(findingsGrid(), 1);
    hideSearch(*findings_, content, QStringLiteral("imgADIFindingsSearch"));
}

// Returns nullptr when the dashboard has no surveillance panel, so callers have to test the
// result. The search goes through all descendants, since the view hangs below the panel's content
// widget.
SurveillancePanelView* SurveillancePanelView::find(const frmZAV& dashboard)
{
    return dashboard.findChild<SurveillancePanelView*>(kViewName);
}

ui::DataGrid* SurveillancePanelView::planGrid() const
{
    return plan_->grid();
}

ui::DataGrid* SurveillancePanelView::findingsGrid() const
{
    return findings_->grid();
}

// Reads the plan's current row. Callers make sure first that the plan has rows.
QString SurveillancePanelView::planCell(const QString& column) const
{
    return plan_->currentCell(column);
}

// The sort orders, both filters and nextFollow_ have to be set before the reload, because the load
// and planShown read them. The findings need no reload of their own here: planShown loads them for
// the first activity, or empties their grid if the plan has no rows.
void SurveillancePanelView::InitADIPanel()
{
    gADIPlanSortOrder = kDefaultSortOrder;
    gADIFindingsSortOrder = kDefaultSortOrder;
    ResetADIFilter();
    ResetADIFindingsFilter();
    nextFollow_ = Follow::Full;
    plan_->reload(0);
    plan_->restoreLayout();
    SetCellStyles(*planGrid(), QStringLiteral("RiskLevel"), kRiskStyles);
    findings_->restoreLayout();
    SetCellStyles(*findingsGrid(), QStringLiteral("Result"), kResultStyles);
}

void SurveillancePanelView::SetADIPlanCaption()
{
    // The label is looked up by name in the constructor and may be missing.
    if (!planCaption_)
        return;
    const QString format = sys::shortDateFormat();
    if (gADIFilter.CriterionOn[ADIFilter::kPlanned])
        planCaption_->setText(QStringLiteral("ZAV System Surveillance Plan  (From %1 to %2)")
                                  .arg(gADIFilter.PlannedFrom.date().toString(format),
                                       gADIFilter.PlannedTo.date().toString(format)));
    else
        planCaption_->setText(QStringLiteral("ZAV System Surveillance Plan  (All Dates)"));
}

// After every reload of the plan: the caption, and the findings of its
// current activity (none for an empty plan).
void SurveillancePanelView::planShown()
{
    // Taking the flag down first lets row changes by the user be followed again. nextFollow_ is
    // copied and put back to Plain at once, so a Full request affects exactly one reload, even
    // when the plan turns out empty.
    planLoading_ = false;
    const Follow follow = nextFollow_;
    nextFollow_ = Follow::Plain;
    SetADIPlanCaption();
    // With no activity to follow, the reference of the former one is dropped and the findings are
    // emptied directly, without running their loader.
    if (planGrid()->rowCount() == 0) {
        gADIFilter.Reference.clear();
        findingsGrid()->removeAll();
        return;
    }
    ShowFindingsOfCurrentADI(follow == Follow::Full);
}

void SurveillancePanelView::findingsShown()
{
    // No finding is highlighted while the plan has the focus.
    findingsGrid()->clearSelection();
}

void SurveillancePanelView::ShowFindingsOfCurrentADI(bool full)
{
    if (planGrid()->rowCount() == 0) {
        findingsGrid()->removeAll();
        return;
    }
    // The reference goes into both filters, the id only into the one for the findings. Without
    // full, the criterion keeps its state: if the user turned it off, it stays off although the id
    // and reference change.
    const QString reference = planCell(QStringLiteral("ADIReference"));
    gADIFilter.Reference = reference;
    gADIFindingsFilter.ADIID = planCell(QStringLiteral("ADIID")).toInt();
    gADIFindingsFilter.Reference = reference;
    if (full)
        gADIFindingsFilter.CriterionOn[ADIFindingsFilter::kReference] = true;
    // Zero asks for no particular row, since a finding selected before belongs to the activity
    // just left.
    findings_->reload(0);
}

void SurveillancePanelView::reloadPlan(int adiID)
{
    plan_->reload(adiID);
}

// --- FILTER buttons ---

void SurveillancePanelView::cmdADIFilter_Click()
{
    plan_->filterClick();
}

void SurveillancePanelView::cmdADIFilter_RightClick()
{
    plan_->filterRightClick();
}

void SurveillancePanelView::cmdADIFindingsFilter_Click()
{
    findings_->filterClick();
}

void SurveillancePanelView::cmdADIFindingsFilter_RightClick()
{
    findings_->filterRightClick();
}

// --- grids ---

void SurveillancePanelView::ssgrdADIPlan_RowColChange()
{
    // A loader choosing its row is followed by the reload's own step.
    if (planLoading_ || planGrid()->rowCount() == 0 || planGrid()->currentRow() < 0)
        return;
    // Picking a row turns the reference criterion on, even if the user had switched it off in the
    // findings filter.
    ShowFindingsOfCurrentADI(true);
    dashboard_.setStatusText(QString());
}

// Serves both grids, as each has the ADIType and ADIID columns the path is made of. For type Audit
// and id 42 the folder is Audit/ADI_000042 below the records root; an id longer than six digits is
// not cut.
void SurveillancePanelView::openRecordsFolder(const ui::DataGrid& grid)
{
    // Tested before the row count, so a root that is not set or does not exist is reported even
    // when the grid is empty.
    if (gADIRecordsPath.isEmpty() || !QDir(gADIRecordsPath).exists()) {
        ui::msgBox(QStringLiteral("Please have your Administrator set up the ZAV records folders manually."),
                   ui::Buttons::OKOnly, ui::Icon::Information, QStringLiteral("ZAV - Setup Records Location"));
        return;
    }
    if (grid.rowCount() == 0)
        return;
    ui::WaitCursor wait;
    const int row = grid.currentRow();
    QString root = gADIRecordsPath;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    // The type is free text from the configuration, so it goes through CleanFileName before it
    // becomes a folder name.
    const QString folder = root + CleanFileName(grid.cell(row, QStringLiteral("ADIType")), QStringLiteral("-"))
                           + QStringLiteral("/ADI_")
                           + QStringLiteral("%1").arg(grid.cell(row, QStringLiteral("ADIID")).toInt(), 6, 10,
                                                      QLatin1Char('0'));
    // Has to come before the shell call, which could not open a folder that does not exist yet.
    CreateSubFolders(kRecordSurveillance, folder);
    ShellOpenFile(&dashboard_, folder, kShowNormal);
}

void SurveillancePanelView::ssgrdADIPlan_DblClick()
{
    openRecordsFolder(*planGrid());
    planGrid()->clearSelection();
}

void SurveillancePanelView::ssgrdADIFindings_DblClick()
{
    openRecordsFolder(*findingsGrid());
    findingsGrid()->clearSelection();
}

// The popup is one shared object, so what is disabled for this showing is enabled again right
// after it closes. Each step runs in its own ignoringErrors, so an error while preparing or
// showing the menu does not skip that restoring. The tag that comes back is the number of the
// chosen item as text, and is empty when nothing was chosen.
void SurveillancePanelView::ssgrdADIPlan_ContextMenu(const QPoint& globalPos)
{
    ui::PopupMenuForm& popup = frmZAVPopupADI();
    using namespace PopupADI;
    ignoringErrors([&] {
        if (planGrid()->rowCount() == 0) {
            // An empty plan still offers New Activity and Advance Plan, as neither needs a current
            // row.
            for (int item : {kEditActivity, kNewFinding, kSendAppointments})
                popup.mnushortcut(item)->setEnabled(false);
        } else if (planCell(QStringLiteral("ActualStart")).trimmed().isEmpty()
                   || ui::GridModel::isCheckedText(planCell(QStringLiteral("Cancelled")))) {
            // A finding is raised here only for a started activity that
            // was not cancelled.
            for (int item : {kNewFinding, kSendAppointments})
                popup.mnushortcut(item)->setEnabled(false);
        }
        if (gCurrentUser.ZAVAccessLevel < kLevelOfficer)
            popup.mnushortcut(kAdvancePlan)->setEnabled(false);
    });
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    for (int item : {kNewActivity, kEditActivity, kNewFinding, kAdvancePlan, kSendAppointments})
        popup.mnushortcut(item)->setEnabled(true);
    if (tag.isEmpty()) {
        planGrid()->setFocus();
        return;
    }
    switch (tag.toInt()) {
    case kNewActivity: ignoringErrors([this] { NewActivity(); }); break;
    case kEditActivity: ignoringErrors([this] { EditActivity(); }); break;
    case kNewFinding: ignoringErrors([this] { NewFinding(); }); break;
    case kAdvancePlan: ignoringErrors([this] { AdvancePlan(); }); break;
    default: dashboard_.setStatusText(QStringLiteral("Requested function not available!")); break;
    }
    // Cleared so that the choice just handled does not remain on the shared popup.
    popup.setTag(QString());
    planGrid()->setFocus();
}

void SurveillancePanelView::ssgrdADIFindings_ContextMenu(const QPoint& globalPos)
{
    ui::PopupMenuForm& popup = frmZAVPopupADIFindings();
    using namespace PopupADIFindings;
    ignoringErrors([&] {
        // A new finding belongs to the plan's current activity, so this depends on the plan having
        // rows and not on the findings, which may still be empty.
        popup.mnushortcut(kNewFinding)->setEnabled(planGrid()->rowCount() > 0);
        popup.mnushortcut(kEditFinding)->setEnabled(findingsGrid()->rowCount() > 0);
    });
    QString tag;
    ignoringErrors([&] { tag = popup.popUp(globalPos); });
    for (int item : {kNewFinding, kEditFinding})
        popup.mnushortcut(item)->setEnabled(true);
    if (tag.isEmpty())
        return;
    switch (tag.toInt()) {
    case kNewFinding: ignoringErrors([this] { NewFinding(); }); break;
    case kEditFinding: ignoringErrors([this] { EditFinding(); }); break;
    default: dashboard_.setStatusText(QStringLiteral("Requested function not available!")); break;
    }
    popup.setTag(QString());
}

// --- commands ---

int SurveillancePanelView::showFinding(int findingID, int adiID)
{
    const auto& show = surveillancePanelHooks().showFinding;
    // Without a dialog the id passed in comes back: 0 for a new finding, which NewFinding takes as
    // nothing saved, or the edited id, on which EditFinding reloads.
    return show ? show(&dashboard_, findingID, adiID) : findingID;
}

void SurveillancePanelView::NewActivity()
{
    const auto& show = surveillancePanelHooks().showActivity;
    if (!show) {
        dashboard_.setStatusText(QStringLiteral("Requested function not available!"));
        return;
    }
    // Id 0 asks the dialog for a new activity. A result above 0 is the saved id and becomes the
    // selected row; otherwise the plan is left as it is.
    const int saved = show(&dashboard_, 0);
    if (saved > 0)
        plan_->reload(saved);
}

void SurveillancePanelView::EditActivity()
{
    if (planGrid()->rowCount() == 0) {
        ui::msgBox(QStringLiteral("There are no Audits, Drills or Inspections to edit."), ui::Buttons::OKOnly,
                   ui::Icon::None, QStringLiteral("ZAV - Edit Audit/Drill/Inspection"));
        return;
    }
    const auto& show = surveillancePanelHooks().showActivity;
    if (!show) {
        dashboard_.setStatusText(QStringLiteral("Requested function not available!"));
        return;
    }
    // The id is read before the dialog and kept for the reload, which runs whatever the dialog
    // returns.
    const int edited = planCell(QStringLiteral("ADIID")).toInt();
    show(&dashboard_, edited);
    plan_->reload(edited);
    // Rows are counted again because the reload applies the filter anew and may leave the plan
    // empty.
    if (planGrid()->rowCount() > 0)
        ScrollGridToRow(*planGrid(), planGrid()->currentRow());
}

void SurveillancePanelView::NewFinding()
{
    if (planGrid()->rowCount() == 0)
        return;
    // The id is kept from before the dialog and put into the filter again, so that the filter
    // names the activity the finding was raised for.
    const int adiID = planCell(QStringLiteral("ADIID")).toInt();
    const int saved = showFinding(0, adiID);
    if (saved > 0) {
        gADIFindingsFilter.ADIID = adiID;
        findings_->reload(saved);
    }
}

void SurveillancePanelView::EditFinding()
{
    if (findingsGrid()->rowCount() == 0) {
        ui::msgBox(QStringLiteral("There are no Findings to edit."), ui::Buttons::OKOnly, ui::Icon::None,
                   QStringLiteral("ZAV - Edit Finding"));
        return;
    }
    const int findingID = findings_->currentKey();
    // The activity id is taken from the finding's own row, not from the plan, so it is right even
    // when the grid lists findings of another activity.
    findings_->reload(showFinding(findingID, findings_->currentCell(QStringLiteral("ADIID")).toInt()));
}

void SurveillancePanelView::AdvancePlan()
{
    const QString proposed = sys::today().addMonths(12).toString(sys::shortDateFormat());
    const std::optional<QString> answer = ui::inputBox(
        QStringLiteral("ZAV - Advance Surveillance Plan"),
        QStringLiteral("Please enter a date to advance the Surveillance Plan.\r\nActivities will be added based on "
                       "existing activities for a ZAV System, Surveillance Type, Office/Location, Department and "
                       "Project."),
        proposed);
    if (!answer)
        return;
    // Text that gives no valid date ends the command without a message and before anything is
    // changed.
    const QDate target = sys::dateFromIso(sys::fromShortDate(answer->trimmed()));
    if (!target.isValid())
        return;
    AdvanceADIPlan(target);
    // The planned-date criterion is switched off so that its range cannot hide activities added
    // beyond it; the caption then reads All Dates.
    gADIPlanSortOrder = kDefaultSortOrder;
    gADIFindingsSortOrder = kDefaultSortOrder;
    gADIFilter.CriterionOn[ADIFilter::kPlanned] = false;
    ResetADIFindingsFilter();
    plan_->reload(0);
}

// --- the dashboard's hooks ---

DashboardPanel SurveillancePanel()
{
    // The callbacks keep no pointer to a view but look it up in the dashboard on each call, so for
    // a dashboard without this panel they do nothing.
    DashboardPanel panel;
    panel.init = [](frmZAV& dashboard, QWidget& content) {
        auto* view = new SurveillancePanelView(dashboard, content);
        view->InitADIPanel();
    };
    const auto refresh = [](frmZAV& dashboard) {
        if (SurveillancePanelView* view = SurveillancePanelView::find(dashboard)) {
            // The current key is passed back in, so the reload returns to the same activity and
            // planShown then refreshes its findings.
            view->reloadPlan(view->planPanel().currentKey());
            view->planGrid()->setFocus();
        }
    };
    panel.refreshAll = refresh;
    panel.refreshVisible = refresh;
    // Actions changed in the corrective-action panel show on leaving it.
    panel.arrive = [refresh](frmZAV& dashboard, int fromPanel) {
        if (fromPanel == ModuleNo(ZavModule::CorrectiveAction))
            refresh(dashboard);
    };
    // The grid names have to match the gridName values set in the view's constructor.
    panel.storedLayouts = {{QStringLiteral("ssgrdADIPlan"), ADIPlanGrid().layoutName},
                           {QStringLiteral("ssgrdADIFindings"), FindingsGrid().layoutName}};
    panel.editItem = [](frmZAV& dashboard) {
        if (SurveillancePanelView* view = SurveillancePanelView::find(dashboard))
            view->EditActivity();
    };
    panel.sendAll = [](frmZAV&) {
        ui::msgBox(QStringLiteral("Function not available for this ZAV Module."), ui::Buttons::OKOnly,
                   ui::Icon::Information, QStringLiteral("ZAV"));
    };
    return panel;
}

}  // namespace zav
