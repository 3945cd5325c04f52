#include "surveillance/SurveillanceFilterDialog.h"

#include "core/ConfigStores.h"
#include "core/FilterDefaults.h"
#include "lists/ConfigState.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "surveillance/ADIFilters.h"
#include "surveillance/ADITypes.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;

namespace {

const char* const kLevelNames[] = {"Insignificant", "Minor", "Moderate", "Major", "Catastrophic"};

ui::DataCombo* list(const char* name, const QList<ui::GridColumn>& columns, const QString& display)
{
    auto* c = named<ui::DataCombo>(name, QString::fromLatin1(name));
    c->setColumns(columns, display);
    return c;
}

ui::GridColumn hidden(const QString& name)
{
    return ui::GridColumn{name, QString(), 0, true};
}

ui::GridColumn shown(const QString& name, int width)
{
    return ui::GridColumn{name, name, width};
}

}  // namespace

SurveillanceFilterDialog::SurveillanceFilterDialog(QWidget* parent, const char* formName, const QString& caption,
                                                   int boxCount, int helpContext)
    : QDialog(parent), helpContext_(helpContext)
{
    setObjectName(QString::fromLatin1(formName));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    for (int i = 0; i < boxCount; ++i)
        chkFilter_.push_back(named<QCheckBox>(QStringLiteral("chkFilter(%1)").arg(i).toLatin1().constData()));
    const FilterDialogFrame frame =
        MakeFilterDialogFrame(this, 6870, 4680, "cmdReset", "cmdRun",
                              {[this] { cmdHelp_Click(); }, [this] { cmdReset_Click(); }, [this] { cmdRun_Click(); }});
    SSTab1_ = frame.tabs;
    cmdHelp_ = frame.help;
    cmdReset_ = frame.reset;
    cmdRun_ = frame.run;
    // Kept for its click; the window's close box stands in for it.
    cmdClose_ = named<QPushButton>("cmdClose", QStringLiteral("&Close"), this);
    cmdClose_->setAutoDefault(false);
    cmdClose_->hide();
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    setFixedSize(ui::twips(this, 7110), ui::twips(this, 5520));
    move(ui::twips(this, 2000), ui::twips(this, 3000));
}

QGridLayout* SurveillanceFilterDialog::addPage(const QString& caption, const char* frameName)
{
    auto* frame = named<QGroupBox>(frameName);
    auto* grid = new QGridLayout(frame);
    grid->setColumnStretch(2, 1);
    SSTab1_->addTab(frame, caption);
    return grid;
}

void SurveillanceFilterDialog::addRow(QGridLayout& page, int box, const QString& label, QWidget* input)
{
    const int row = page.rowCount();
    if (box >= 0)
        page.addWidget(chkFilter_.at(size_t(box)), row, 0);
    page.addWidget(new QLabel(label), row, 1);
    if (input)
        page.addWidget(input, row, 2);
}

void SurveillanceFilterDialog::addRows(QGridLayout& page, std::initializer_list<Row> rows)
{
    for (const Row& row : rows)
        addRow(page, row.box, QString::fromLatin1(row.label), row.input);
}

void SurveillanceFilterDialog::addWherePage(const CommonBoxes& b)
{
    QGridLayout* where = addPage(QStringLiteral("By Where"), "FramePlus2");
    addRows(*where, {{b.location, "Office/Location:", sscboLocation_},
                     {b.department, "Department:", sscboDepartment_},
                     {b.projectNo, "Project No:", txtProjectNo_},
                     {b.projectName, "Project Name:", txtProjectName_},
                     {b.client, "Client Name:", txtClientName_}});
    where->setRowStretch(where->rowCount(), 1);
}

void SurveillanceFilterDialog::connectCommonTicks(const CommonBoxes& b)
{
    for (const auto& [edit, box] : {std::pair{txtReference_, b.reference}, std::pair{txtADICo_, b.company},
                                    std::pair{txtADILead_, b.lead}, std::pair{txtProjectNo_, b.projectNo},
                                    std::pair{txtProjectName_, b.projectName}, std::pair{txtClientName_, b.client}})
        tickOnText(edit, box);
    tickOnChoice(typeList_, b.type, b.typeTrimmed);
    for (const auto& [list, box] : {std::pair{sscboSystem_, b.system}, std::pair{sscboLocation_, b.location},
                                    std::pair{sscboDepartment_, b.department}})
        tickOnChoice(list, box, false);
    tickOnDate(dtpActualFrom_, b.actual);
    tickOnDate(dtpActualTo_, b.actual);
}

void SurveillanceFilterDialog::makeCommonInputs(const char* typeListName, const QStringList& typeColumns)
{
    txtReference_ = named<QLineEdit>("txtReference");
    QList<ui::GridColumn> types{hidden(typeColumns.at(0)), shown(typeColumns.at(1), 3000)};
    for (int i = 2; i < typeColumns.size(); ++i)
        types << hidden(typeColumns.at(i));
    typeList_ = list(typeListName, types, typeColumns.at(1));
    sscboSystem_ = list("sscboSystem",
                        {hidden(QStringLiteral("SystemID")), ui::GridColumn{QStringLiteral("SystemNumber"), QStringLiteral("Code"), 900},
                         ui::GridColumn{QStringLiteral("SystemName"), QStringLiteral("System"), 3000}},
                        QStringLiteral("SystemName"));
    txtADICo_ = named<QLineEdit>("txtADICo");
    txtADILead_ = named<QLineEdit>("txtADILead");
    sscboLocation_ = list("sscboLocation",
                          {hidden(QStringLiteral("LocationID")), ui::GridColumn{QStringLiteral("Location"), QStringLiteral("Office/Location"), 3500},
                           hidden(QStringLiteral("Active"))},
                          QStringLiteral("Location"));
    sscboDepartment_ = list("sscboDepartment",
                            {hidden(QStringLiteral("DepartmentID")),
                             ui::GridColumn{QStringLiteral("DepartmentName"), QStringLiteral("Department"), 3500},
                             hidden(QStringLiteral("Active"))},
                            QStringLiteral("DepartmentName"));
    txtProjectNo_ = named<QLineEdit>("txtProjectNo");
    txtProjectName_ = named<QLineEdit>("txtProjectName");
    txtClientName_ = named<QLineEdit>("txtClientName");
    dtpActualFrom_ = named<ui::DatePicker>("dtpActualFrom", QStringLiteral("dtpActualFrom"));
    dtpActualTo_ = named<ui::DatePicker>("dtpActualTo", QStringLiteral("dtpActualTo"));
    for (QLineEdit* edit : {txtADICo_, txtADILead_, txtProjectNo_, txtProjectName_, txtClientName_})
        edit->setToolTip(QStringLiteral("Like this text "));
}

void SurveillanceFilterDialog::addRiskRow(QGridLayout& page)
{
    auto* boxes = new QWidget;
    // Each box carries its level's name, three to a line.
    auto* row = new QGridLayout(boxes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setVerticalSpacing(ui::twips(this, 45));
    for (int i = 0; i < 5; ++i) {
        chkRisk_[size_t(i)] = named<QCheckBox>(QStringLiteral("chkRisk(%1)").arg(i).toLatin1().constData());
        chkRisk_[size_t(i)]->setText(QLatin1String(kLevelNames[i]));
        chkRisk_[size_t(i)]->setMouseTracking(true);
        chkRisk_[size_t(i)]->installEventFilter(this);
        row->addWidget(chkRisk_[size_t(i)], i / 3, i % 3);
    }
    row->setColumnStretch(3, 1);
    // Room under the boxes for the label that names the level under the
    // mouse; it moves under the box, outside the row's layout.
    const int boxHeight = ui::twips(this, 285);
    const int labelHeight = ui::twips(this, 255);
    row->setAlignment(Qt::AlignTop);
    const int linesHeight = 2 * boxHeight + row->verticalSpacing();
    boxes->setFixedHeight(linesHeight + labelHeight + 6);
    addRow(page, -1, QStringLiteral("Risk Level:"), boxes);
    lblRiskLevel_ = MakeHoverLabel("lblRiskLevel", boxes, ui::twips(this, 1500), labelHeight);
    lblRiskLevel_->move(0, linesHeight + 4);
    lblRiskLevel_->setText(QLatin1String(kLevelNames[4]));
}

void SurveillanceFilterDialog::addDateRange(QGridLayout& page, int box, const QString& label, ui::DatePicker* from,
                                            ui::DatePicker* to)
{
    auto* range = new QWidget;
    auto* row = new QHBoxLayout(range);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("to")));
    row->addWidget(to);
    row->addStretch(1);
    addRow(page, box, label, range);
}

void SurveillanceFilterDialog::tickOnText(QLineEdit* edit, int box)
{
    connect(edit, &QLineEdit::textChanged, this, [this, box](const QString& text) {
        if (!loading_)
            chkFilter_.at(size_t(box))->setChecked(!text.isEmpty());
    });
}

void SurveillanceFilterDialog::tickOnChoice(ui::DataCombo* list, int box, bool trimmed)
{
    connect(list, &QComboBox::activated, this, [this, list, box, trimmed] {
        const QString text = trimmed ? list->text().trimmed() : list->text();
        chkFilter_.at(size_t(box))->setChecked(!text.isEmpty());
    });
}

void SurveillanceFilterDialog::tickOnDate(ui::DatePicker* picker, int box)
{
    connect(picker, &ui::DatePicker::dateChanged, this, [this, box] {
        if (!loading_)
            chkFilter_.at(size_t(box))->setChecked(true);
    });
}

void SurveillanceFilterDialog::loadCommonLists(int typeID, const QString& systemName, int locationID,
                                               int departmentID)
{
    GetADITypes(*typeList_, typeID, true, true);
    GetCertifiedSystems(*sscboSystem_, 0, systemName, true, true, false, false, false);
    GetLocations(*sscboLocation_, locationID, QString(), true, true, false);
    GetDepartments(*sscboDepartment_, departmentID, QString(), true, true);
}

void SurveillanceFilterDialog::applyFlags(const bool* flags, int count, int locationBox, int projectBox)
{
    for (int i = 0; i < count; ++i)
        chkFilter_.at(size_t(i))->setChecked(flags[i]);
    if (sscboLocation_->text().trimmed().isEmpty())
        chkFilter_.at(size_t(locationBox))->setChecked(false);
    if (txtProjectNo_->text().isEmpty())
        chkFilter_.at(size_t(projectBox))->setChecked(false);
}

QString SurveillanceFilterDialog::riskDigits() const
{
    QString digits;
    for (int i = 0; i < 5; ++i)
        if (chkRisk_[size_t(i)]->isChecked())
            digits += QString::number(i);
    return digits;
}

void SurveillanceFilterDialog::showRiskDigits(const QString& levels)
{
    for (int i = 0; i < 5; ++i)
        chkRisk_[size_t(i)]->setChecked(levels.contains(QChar(u'0' + i)));
}

template <class Filter>
void SurveillanceFilterDialog::loadCommonFields(const Filter& r)
{
    txtReference_->setText(r.Reference);
    loadCommonLists(r.TypeID, r.SystemName, r.LocationID, r.DepartmentID);
    txtADICo_->setText(r.ADICompany);
    txtADILead_->setText(r.ADILead);
    showRiskDigits(r.RiskLevels);
    txtProjectNo_->setText(r.ProjectNo);
    txtProjectName_->setText(r.ProjectName);
    txtClientName_->setText(r.ClientName);
}

template <class Filter>
void SurveillanceFilterDialog::storeCommonFields(Filter& r) const
{
    r.Reference = txtReference_->text();
    r.TypeID = rowId(typeList_);
    r.SystemID = rowId(sscboSystem_);
    r.SystemName = rowText(sscboSystem_, QStringLiteral("SystemName")).trimmed();
    r.LocationID = rowId(sscboLocation_);
    r.DepartmentID = rowId(sscboDepartment_);
    r.ProjectNo = txtProjectNo_->text();
    r.ProjectName = txtProjectName_->text();
    r.ClientName = txtClientName_->text();
    r.ADICompany = txtADICo_->text();
    r.ADILead = txtADILead_->text();
    r.RiskLevels = riskDigits();
    for (int i = 0; i < Filter::kCriterionCount; ++i)
        r.CriterionOn[size_t(i)] = criterionBox(i)->isChecked();
}

template void SurveillanceFilterDialog::loadCommonFields(const ADIFilter&);
template void SurveillanceFilterDialog::loadCommonFields(const ADIFindingsFilter&);
template void SurveillanceFilterDialog::storeCommonFields(ADIFilter&) const;
template void SurveillanceFilterDialog::storeCommonFields(ADIFindingsFilter&) const;

void SurveillanceFilterDialog::resetCommonInputs()
{
    for (ui::DataCombo* l : {typeList_, sscboSystem_, sscboDepartment_})
        l->setCurrentRow(l->rowCount() > 0 ? 0 : -1);
    txtADICo_->clear();
    txtADILead_->clear();
    SelectRowNamed(*sscboLocation_, GetRegSetting(QStringLiteral("Location")).trimmed());
    txtProjectNo_->setText(GetRegSetting(QStringLiteral("ProjectNo")));
    txtProjectName_->clear();
    txtClientName_->clear();
    for (QCheckBox* box : chkRisk_)
        box->setChecked(true);
}

void SurveillanceFilterDialog::storePreferences()
{
    const QString location = sscboLocation_->text().trimmed();
    SaveRegSetting(location, QStringLiteral("Location"));
    SetAllFiltersDefault(QStringLiteral("LOCATION"), rowId(sscboLocation_));
    const QString projectNo = txtProjectNo_->text().trimmed();
    SaveRegSetting(projectNo, QStringLiteral("ProjectNo"));
    SetAllFiltersDefault(QStringLiteral("PROJECTNO"), projectNo);
}

int SurveillanceFilterDialog::rowId(const ui::DataCombo* l)
{
    const qint64 id = l->currentId();
    return id == ui::DataCombo::kNoId ? 0 : int(id);
}

QString SurveillanceFilterDialog::rowText(const ui::DataCombo* l, const QString& column)
{
    const int row = l->currentRow();
    return row < 0 ? QString() : l->cellText(row, column);
}

void SurveillanceFilterDialog::cmdReset_Click()
{
    loading_ = true;
    reset();
    loading_ = false;
}

void SurveillanceFilterDialog::cmdRun_Click()
{
    store();
    storePreferences();
    accept();
}

void SurveillanceFilterDialog::cmdClose_Click()
{
    reject();
}

void SurveillanceFilterDialog::cmdHelp_Click()
{
    ShowHelpContext(helpContext_);
}

bool SurveillanceFilterDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
        for (int i = 0; i < 5; ++i)
            if (watched == chkRisk_[size_t(i)])
                ShowHoverLabel(lblRiskLevel_, chkRisk_[size_t(i)], QLatin1String(kLevelNames[i]));
    return QDialog::eventFilter(watched, event);
}

}  // namespace zav
