/*
 * Lets the user edit the shared gIMTEFilter on three pages. The constructor builds the inputs,
 * connects the rules between them and loads the filter; Run reads the inputs back into gIMTEFilter
 * and closes, and until then the shared filter is unchanged. The rules tick a criterion when its
 * input is filled, and keep the two show options, the date criteria and the status boxes in step.
 * Ticking one box can toggle others, so presetting_ marks changes made by code and stops the
 * handlers from answering each other.
 */
#include "equipment/frmZAVFilterIMTE.h"

#include "core/ConfigStores.h"
#include "equipment/IMTESetupLists.h"
#include "equipment/IMTEVocabulary.h"
#include "lists/FilterDialogParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/WidgetHelpers.h"
#include "shell/Help.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace zav {

using ui::named;
using namespace filterinputs;

namespace {

constexpr int kHelpContext = 1030;
const QString kLikeThisText = QStringLiteral("Like this text ");
// The status boxes left to right.
constexpr int kStatusOrder[] = {0, 6, 1, 2, 3, 7, 4, 5};

// Gives the indexed form of the object names, such as "chkIMTEStatus(6)" for index 6.
QByteArray boxName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index).toLatin1();
}

}  // namespace

// The result of exec() is dropped, so a caller is not told whether the filter was run or the
// dialog was just closed.
void ShowIMTEFilter(QWidget* parent)
{
    frmZAVFilterIMTE dialog(parent);
    dialog.exec();
}

// The order matters: connectRules() needs the widgets from build(), and load() runs with the rules
// already connected, which is why it sets the statuses and criterion ticks again at its end.
frmZAVFilterIMTE::frmZAVFilterIMTE(QWidget* parent)
    : FilterDialog(parent, "frmZAVFilterIMTE", QStringLiteral("ZAV - IMTE Filter"), IMTEFilter::kCriterionCount,
                   "SSTab1", "chkIMTEFilter")
{
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    build();
    connectRules();
    load(gIMTEFilter);
}

frmZAVFilterIMTE::~frmZAVFilterIMTE() = default;

void frmZAVFilterIMTE::build()
{
    // The flag adds only a tooltip; it does not change how the text is matched.
    const auto line = [](const char* name, bool likeThis = false) {
        auto* edit = named<QLineEdit>(name);
        if (likeThis)
            edit->setToolTip(kLikeThisText);
        return edit;
    };

    // Only the type's name is listed. The hidden columns keep the same order as the type list in
    // the item dialog.
    sscboIMTETypes_ = combo("sscboIMTETypes",
                            {hidden("ItemTypeID"), shown("ItemTypeName", "Item Type", 2500), hidden("Category"),
                             hidden("ServiceID"), hidden("ServiceName"), hidden("RecommendedInterval"),
                             hidden("IntervalUnits"), hidden("DocID"), hidden("DocName"), hidden("DocSourceLink"),
                             hidden("Active")},
                            "ItemTypeName");
    txtIMTEIdentifier_ = line("txtIMTEIdentifier");
    txtIMTESerialNo_ = line("txtIMTESerialNo", true);
    txtIMTEDescription_ = line("txtIMTEDescription", true);
    txtIMTEModel_ = line("txtIMTEModel");
    txtIMTEManufacturer_ = line("txtIMTEManufacturer");
    txtIMTEOwner_ = line("txtIMTEOwner");
    sscboIMTECategory_ = combo("sscboIMTECategory",
                               {hidden("CategoryID"), shown("CategoryCode", "Category", 600),
                                shown("CategoryDescription", "Description", 5000)},
                               "CategoryCode");
    addPage(QStringLiteral("By What"), "FramePlus1",
            {FilterInput(IMTEFilter::kItemType, QStringLiteral("Item Type:"), sscboIMTETypes_),
             FilterInput(IMTEFilter::kIdentifier, QStringLiteral("Identifier:"), txtIMTEIdentifier_),
             FilterInput(IMTEFilter::kSerialNo, QStringLiteral("Serial No:"), txtIMTESerialNo_),
             FilterInput(IMTEFilter::kDescription, QStringLiteral("Description:"), txtIMTEDescription_),
             FilterInput(IMTEFilter::kModelNo, QStringLiteral("Model:"), txtIMTEModel_),
             FilterInput(IMTEFilter::kManufacturer, QStringLiteral("Manufacturer:"), txtIMTEManufacturer_),
             FilterInput(IMTEFilter::kOwner, QStringLiteral("Owner:"), txtIMTEOwner_),
             FilterInput(IMTEFilter::kCategory, QStringLiteral("Category:"), sscboIMTECategory_)});

    txtIMTEHolder_ = line("txtIMTEHolder", true);
    txtIMTELocation_ = line("txtIMTELocation", true);
    txtIMTEProject_ = line("txtIMTEProject", true);
    addPage(QStringLiteral("By Where"), "FramePlus2",
            {FilterInput(IMTEFilter::kHolder, QStringLiteral("Holder Name:"), txtIMTEHolder_),
             FilterInput(IMTEFilter::kLocation, QStringLiteral("Location:"), txtIMTELocation_),
             FilterInput(IMTEFilter::kProject, QStringLiteral("Project Site:"), txtIMTEProject_)});

    sscboServiceTypes_ = combo("sscboServiceTypes", {hidden("ServiceID"), shown("ServiceName", "Service", 2500)},
                               "ServiceName");
    txtIMTESupplier_ = line("txtIMTESupplier", true);
    dtpIMTEServicedFrom_ = named<ui::DatePicker>("dtpIMTEServicedFrom");
    dtpIMTEServicedTo_ = named<ui::DatePicker>("dtpIMTEServicedTo");
    dtpIMTENextDueFrom_ = named<ui::DatePicker>("dtpIMTENextDueFrom");
    dtpIMTENextDueTo_ = named<ui::DatePicker>("dtpIMTENextDueTo");
    chkIMTEOverdue_ = named<QCheckBox>("chkIMTEOverdue", QStringLiteral(" Show Overdue Items still in use"));
    chkIMTEExpired_ = named<QCheckBox>("chkIMTEExpired", QStringLiteral(" Show Expired Items still in use"));
    // The boxes stand in the order 0, 6, 1, 2, 3, 7, 4, 5 and carry their
    // status's index in their name.
    const auto statusAt = [](int place) { return ConvertIMTEStatus(kStatusOrder[place]); };
    // The two show options have -1 in place of a criterion number. They have no entry in
    // UseCriterion and are kept in ShowOverdue and ShowExpired.
    addPage(QStringLiteral("By Fitness For Purpose"), "FramePlus3",
            {FilterInput(IMTEFilter::kServiceType, QStringLiteral("Type of Service:"), sscboServiceTypes_),
             FilterInput(IMTEFilter::kSupplier, QStringLiteral("Serviced By:"), txtIMTESupplier_),
             FilterRange(IMTEFilter::kServicedOn, QStringLiteral("Serviced On:"), dtpIMTEServicedFrom_,
                         dtpIMTEServicedTo_),
             FilterRange(IMTEFilter::kNextDue, QStringLiteral("Service Due:"), dtpIMTENextDueFrom_, dtpIMTENextDueTo_),
             FilterInput(-1, QString(), chkIMTEOverdue_), FilterInput(-1, QString(), chkIMTEExpired_),
             FilterBoxes(QStringLiteral("Current Status:"), "chkIMTEStatus", 0, 8, MakeFilterHoverLabel("lblIMTEStatus"),
                         statusAt, &statusRow_)});
    // Maps places to statuses: place 1 holds status 6, so that box is named chkIMTEStatus(6) and
    // stored in slot 6. kStatusOrder must hold each of 0 to 7 once, or a slot would stay unset and
    // connectRules() would use it. This has to follow addPage(), which is handed the address of
    // statusRow_.
    for (int place = 0; place < 8; ++place) {
        const int status = kStatusOrder[place];
        statusRow_->box(place)->setObjectName(QString::fromLatin1(boxName("chkIMTEStatus", status)));
        chkIMTEStatus_[size_t(status)] = statusRow_->box(place);
    }
    tabs_->setCurrentIndex(0);
    addFrame([this] { cmdHelp_Click(); }, [this] { cmdIMTEReset_Click(); }, [this] { cmdIMTERun_Click(); }, false,
             "cmdIMTEReset", "cmdIMTERun");
    statusRow_->point(4);  // status 3
}

// Connects the inputs to their criterion ticks and the show options to the dates and statuses. It
// must run once only, since a second run would connect every rule twice.
void frmZAVFilterIMTE::connectRules()
{
    // textChanged also fires for setText() and clear(), so load() and the reset move these ticks
    // too. Text ticks the criterion and an emptied box unticks it.
    const auto tickFor = [this](QLineEdit* edit, int criterion) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, criterion](const QString& text) { chkFilter_[size_t(criterion)]->setChecked(!text.isEmpty()); });
    };
    tickFor(txtIMTEIdentifier_, IMTEFilter::kIdentifier);
    tickFor(txtIMTESerialNo_, IMTEFilter::kSerialNo);
    tickFor(txtIMTEDescription_, IMTEFilter::kDescription);
    tickFor(txtIMTEModel_, IMTEFilter::kModelNo);
    tickFor(txtIMTEManufacturer_, IMTEFilter::kManufacturer);
    tickFor(txtIMTEOwner_, IMTEFilter::kOwner);
    tickFor(txtIMTEHolder_, IMTEFilter::kHolder);
    tickFor(txtIMTELocation_, IMTEFilter::kLocation);
    tickFor(txtIMTEProject_, IMTEFilter::kProject);
    tickFor(txtIMTESupplier_, IMTEFilter::kSupplier);
    // activated comes only from a choice by the user. Choosing an entry with empty text unticks
    // the criterion.
    const auto comboFor = [this](ui::DataCombo* list, int criterion) {
        connect(list, &QComboBox::activated, this,
                [this, list, criterion](int) { chkFilter_[size_t(criterion)]->setChecked(!list->text().isEmpty()); });
    };
    comboFor(sscboIMTETypes_, IMTEFilter::kItemType);
    comboFor(sscboIMTECategory_, IMTEFilter::kCategory);
    comboFor(sscboServiceTypes_, IMTEFilter::kServiceType);
    // Both ends of a range share one criterion. A changed date can only tick it, never untick it,
    // because a picker has no empty state tested here.
    for (auto [picker, criterion] : {std::pair{dtpIMTEServicedFrom_, int(IMTEFilter::kServicedOn)},
                                     std::pair{dtpIMTEServicedTo_, int(IMTEFilter::kServicedOn)},
                                     std::pair{dtpIMTENextDueFrom_, int(IMTEFilter::kNextDue)},
                                     std::pair{dtpIMTENextDueTo_, int(IMTEFilter::kNextDue)}})
        connect(picker, &ui::DatePicker::dateChanged, this,
                [this, criterion](const QDate&) { chkFilter_[size_t(criterion)]->setChecked(true); });
    // A date range and the show options exclude each other. Only ticking acts, so the unticking
    // done by overdueChanged() and expiredChanged() has no effect back on them.
    for (int criterion : {int(IMTEFilter::kServicedOn), int(IMTEFilter::kNextDue)})
        connect(chkFilter_[size_t(criterion)], &QCheckBox::toggled, this, [this](bool ticked) {
            if (ticked) {
                chkIMTEOverdue_->setChecked(false);
                chkIMTEExpired_->setChecked(false);
            }
        });
    connect(chkIMTEOverdue_, &QCheckBox::toggled, this, [this](bool ticked) { overdueChanged(ticked); });
    connect(chkIMTEExpired_, &QCheckBox::toggled, this, [this](bool ticked) { expiredChanged(ticked); });
    for (QCheckBox* box : chkIMTEStatus_)
        connect(box, &QCheckBox::toggled, this, [this](bool) {
            // While a preset is being applied the boxes toggle by code. Without this check,
            // ticking a show option would set the statuses and so untick that same option.
            if (presetting_)
                return;
            chkIMTEOverdue_->setChecked(false);
            chkIMTEExpired_->setChecked(false);
        });
}

// Each digit stands for one box: "12347" ticks 1, 2, 3, 4 and 7 and clears 0, 5 and 6. An empty
// string clears them all. Unless presetting_ is set, every box that changes also unticks the show
// options.
void frmZAVFilterIMTE::setStatuses(const QString& ticked)
{
    for (int s = 0; s < 8; ++s)
        chkIMTEStatus_[size_t(s)]->setChecked(ticked.contains(QChar(u'0' + s)));
}

// Applies the presets for the overdue option. Ticking it drops both date criteria and the expired
// option; unticking it leaves those alone and resets only the statuses.
void frmZAVFilterIMTE::overdueChanged(bool ticked)
{
    // Reached with the flag set when expiredChanged() unticks this option; returning keeps the
    // statuses which that method has just set.
    if (presetting_)
        return;
    presetting_ = true;
    if (ticked) {
        chkFilter_[IMTEFilter::kServicedOn]->setChecked(false);
        chkFilter_[IMTEFilter::kNextDue]->setChecked(false);
        // Differs from the set used when the option is unticked only in leaving out status 5.
        setStatuses(QStringLiteral("12347"));
        chkIMTEExpired_->setChecked(false);
    } else {
        setStatuses(QStringLiteral("123457"));
    }
    // Has to be cleared on the way out, or later clicks on the status boxes and show options would
    // be ignored.
    presetting_ = false;
}

// Unlike the overdue option, unticking this one changes nothing, so the statuses stay as they are.
// Ticking it drops the date criteria and the overdue option, so the two show options are not left
// ticked together.
void frmZAVFilterIMTE::expiredChanged(bool ticked)
{
    if (presetting_ || !ticked)
        return;
    presetting_ = true;
    chkFilter_[IMTEFilter::kServicedOn]->setChecked(false);
    chkFilter_[IMTEFilter::kNextDue]->setChecked(false);
    setStatuses(QStringLiteral("123457"));
    chkIMTEOverdue_->setChecked(false);
    presetting_ = false;
}

// Fills the inputs from a filter while the rules are active. The argument is a reference to
// gIMTEFilter itself, which is fine because nothing here writes to it.
void frmZAVFilterIMTE::load(const IMTEFilter& f)
{
    GetIMTETypes(*sscboIMTETypes_, true, true, f.ItemTypeName);
    txtIMTEIdentifier_->setText(f.Identifier);
    txtIMTEDescription_->setText(f.Description);
    txtIMTESerialNo_->setText(f.SerialNo);
    txtIMTEModel_->setText(f.ModelNo);
    txtIMTEManufacturer_->setText(f.Manufacturer);
    txtIMTEOwner_->setText(f.Owner);
    FillIMTECategories(*sscboIMTECategory_, true, f.Category);
    txtIMTEHolder_->setText(f.Holder);
    txtIMTELocation_->setText(f.Location);
    txtIMTEProject_->setText(f.Project);
    GetIMTEServiceTypes(*sscboServiceTypes_, true, true, f.ServiceType);
    txtIMTESupplier_->setText(f.Supplier);
    dtpIMTEServicedFrom_->setDate(f.ServicedFrom);
    dtpIMTEServicedTo_->setDate(f.ServicedTo);
    dtpIMTENextDueFrom_->setDate(f.NextDueFrom);
    dtpIMTENextDueTo_->setDate(f.NextDueTo);
    setStatuses(f.Statuses);
    // Setting a stored option runs its handler and replaces the statuses: stored "13" with
    // ShowOverdue becomes 1, 2, 3, 4 and 7 for the moment. If both options were stored, the
    // expired one is set last and unticks the other.
    chkIMTEOverdue_->setChecked(f.ShowOverdue);
    chkIMTEExpired_->setChecked(f.ShowExpired);
    // The statuses as stored, whatever the show options preset.
    presetting_ = true;
    // Under presetting_ the boxes return to the stored set, "13" in that case, without unticking
    // the show option just loaded.
    setStatuses(f.Statuses);
    presetting_ = false;
    // Must come last, because filling the texts and dates above has already moved the ticks. A
    // text stored with its criterion off would otherwise come back ticked.
    for (int i = 0; i < IMTEFilter::kCriterionCount; ++i)
        chkFilter_[size_t(i)]->setChecked(f.UseCriterion[size_t(i)]);
}

IMTEFilter frmZAVFilterIMTE::inputs() const
{
    // Starts from the shared filter, so a field without an input on this dialog keeps its value.
    IMTEFilter f = gIMTEFilter;
    f.ItemTypeName = sscboIMTETypes_->text();
    f.Identifier = txtIMTEIdentifier_->text();
    f.Description = txtIMTEDescription_->text();
    f.SerialNo = txtIMTESerialNo_->text();
    f.ModelNo = txtIMTEModel_->text();
    f.Manufacturer = txtIMTEManufacturer_->text();
    f.Owner = txtIMTEOwner_->text();
    f.Category = sscboIMTECategory_->text();
    f.Holder = txtIMTEHolder_->text();
    f.Location = txtIMTELocation_->text();
    f.Project = txtIMTEProject_->text();
    f.ServiceType = sscboServiceTypes_->text();
    f.Supplier = txtIMTESupplier_->text();
    f.ServicedFrom = dtpIMTEServicedFrom_->date();
    f.ServicedTo = dtpIMTEServicedTo_->date();
    f.NextDueFrom = dtpIMTENextDueFrom_->date();
    f.NextDueTo = dtpIMTENextDueTo_->date();
    f.ShowOverdue = chkIMTEOverdue_->isChecked();
    f.ShowExpired = chkIMTEExpired_->isChecked();
    // The reverse of setStatuses(): boxes 1, 2 and 3 give "123". The digits come out ascending
    // whatever the order on screen, and no ticked box gives an empty string.
    f.Statuses.clear();
    for (int s = 0; s < 8; ++s)
        if (chkIMTEStatus_[size_t(s)]->isChecked())
            f.Statuses += QChar(u'0' + s);
    // The texts and dates above are taken even when their criterion is off, so they are there
    // again the next time the dialog opens.
    for (int i = 0; i < IMTEFilter::kCriterionCount; ++i)
        f.UseCriterion[size_t(i)] = chkFilter_[size_t(i)]->isChecked();
    return f;
}

void frmZAVFilterIMTE::cmdIMTERun_Click()
{
    gIMTEFilter = inputs();
    // Location and project are saved as settings only while their criterion is ticked. Otherwise
    // an empty text is saved, which overwrites an earlier one.
    SaveRegSetting(gIMTEFilter.UseCriterion[IMTEFilter::kLocation] ? gIMTEFilter.Location : QString(),
                   QStringLiteral("IMTELocation"));
    SaveRegSetting(gIMTEFilter.UseCriterion[IMTEFilter::kProject] ? gIMTEFilter.Project : QString(),
                   QStringLiteral("IMTEProject"));
    accept();
}

// Resets the inputs only: gIMTEFilter and the saved settings stay as they were until Run, and the
// dialog stays open.
void frmZAVFilterIMTE::cmdIMTEReset_Click()
{
    for (ui::DataCombo* list : {sscboIMTETypes_, sscboIMTECategory_, sscboServiceTypes_})
        list->setCurrentRow(0);
    // The description box keeps its text, as the record's reset keeps it.
    for (QLineEdit* edit : {txtIMTEIdentifier_, txtIMTESerialNo_, txtIMTEModel_, txtIMTEManufacturer_, txtIMTEOwner_,
                            txtIMTEHolder_, txtIMTELocation_, txtIMTEProject_, txtIMTESupplier_})
        edit->clear();
    for (ui::DatePicker* from : {dtpIMTEServicedFrom_, dtpIMTENextDueFrom_})
        from->setDate(QDate(1930, 1, 1));
    for (ui::DatePicker* to : {dtpIMTEServicedTo_, dtpIMTENextDueTo_})
        to->setDate(IMTEToday());
    // Both options go off before the statuses are set, as unticking the overdue one applies a
    // status set of its own.
    chkIMTEOverdue_->setChecked(false);
    chkIMTEExpired_->setChecked(false);
    presetting_ = true;
    setStatuses(QStringLiteral("123457"));
    presetting_ = false;
    // Must be the last step, because changing the dates above ticks their criteria. It also turns
    // off the description criterion, so the text left in that box is not applied.
    for (QCheckBox* box : chkFilter_)
        box->setChecked(false);
}

void frmZAVFilterIMTE::cmdHelp_Click()
{
    OpenHelpTopic(kHelpContext);
}

}  // namespace zav
