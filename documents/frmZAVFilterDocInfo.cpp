#include "documents/frmZAVFilterDocInfo.h"

#include "core/ComboSearch.h"
#include "core/Globals.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentTypes.h"
#include "lists/ConfigState.h"
#include "lists/FilterDialogParts.h"
#include "lists/ReferenceLists.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/WidgetHelpers.h"
#include "shell/frmZAV.h"
#include "vault/VaultCategories.h"
#include "vault/VaultThemes.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace zav {

using ui::named;
using namespace filterinputs;

namespace {

constexpr int kHelpContext = 1120;
constexpr int kListClosedTwips = 285;
constexpr int kListOpenTwips = 2200;

const char* const kStatusCaptions[kWorkStatusBoxes] = {"Draft",    "In Review",  "For Approval", "Not Approved",
                                                       "Approved", "Superseded", "Cert Final",   "Obsolete"};
const char* const kStatusTips[kWorkStatusBoxes] = {"Draft ",    "In Review ",  "For Approval ",    "Not Approved ",
                                                   "Approved ", "Superseded ", "Certified Final ", "Obsolete"};
const char* const kKeywordCaptions[kKeywordBoxes] = {"May Contain:", "Does Contain:", "Has Phrase:", "And Without:",
                                                     "Or Without:"};
const char* const kKeywordTips[kKeywordBoxes] = {"Any keywords ", "All keywords ", "Exact Phrase ",
                                                 "Without all keywords ", "Without any keywords "};

QString arrayName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// A box holding keywords stands out.
void highlight(QLineEdit* box)
{
    box->setStyleSheet(box->text().isEmpty() ? QStringLiteral("QLineEdit { background: white; }")
                                             : QStringLiteral("QLineEdit { background: rgb(255, 255, 128); }"));
}

}  // namespace

bool ShowDocumentFilter(QWidget* parent)
{
    frmZAVFilterDocInfo dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

frmZAVFilterDocInfo::frmZAVFilterDocInfo(QWidget* parent) : QDialog(parent), inputs_(gDocumentFilter)
{
    SetUpFilterDialog(this, "frmZAVFilterDocInfo", QStringLiteral("ZAV - Documented Information Filter"));
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    build();
    // The top-left corner where the filter button was pressed.
    move(ui::twips(this, gDocFilterLeft), ui::twips(this, gDocFilterTop));
    loading_ = true;
    FillDocFilterLists();
    loading_ = false;
    setTypesListOpen(false);
    if (frmZAV* board = frmZAV::instance())
        board->setTag(QString());
    sstabDLF_->setCurrentIndex(0);
}

frmZAVFilterDocInfo::~frmZAVFilterDocInfo() = default;

// --- building ---

void frmZAVFilterDocInfo::build()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    setFixedSize(tw(7110), tw(4620 + 900));
    const FilterDialogFrame frame =
        MakeFilterDialogFrame(this, 6870, 4620, "cmdResetFilter", "cmdRunFilter",
                              {[this] { cmdHelp_Click(); }, [this] { cmdResetFilter_Click(); },
                               [this] { cmdRunFilter_Click(); }});
    sstabDLF_ = frame.tabs;
    sstabDLF_->setObjectName(QStringLiteral("sstabDLF"));
    cmdHelp_ = frame.help;
    cmdResetFilter_ = frame.reset;
    cmdResetFilter_->setToolTip(QStringLiteral("Reset the filter panel "));
    cmdRunFilter_ = frame.run;
    cmdRunFilter_->setToolTip(QStringLiteral("Filter the Document List "));
    sstabDLF_->addTab(buildKeywordsPage(), QStringLiteral("By Keywords"));
    sstabDLF_->addTab(buildDetailsPage(), QStringLiteral("By Details"));
}

QWidget* frmZAVFilterDocInfo::buildKeywordsPage()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    fraKeywordSearch_ = named<QGroupBox>("fraKeywordSearch(1)");
    QWidget* page = fraKeywordSearch_;
    page->setMouseTracking(true);
    page->installEventFilter(this);
    const auto caption = [&](const QString& text, int y, QWidget* buddy) {
        auto* label = new QLabel(text, page);
        label->setGeometry(tw(240), tw(y), tw(1800), tw(285));
        if (buddy)
            label->setBuddy(buddy);
        return label;
    };

    // Created last below so that it opens over the rows under it.
    lstDIType_ = named<QListWidget>("lstDIType");
    caption(QStringLiteral("Document &Type:"), 300, lstDIType_);
    sscboSystem_ = combo("sscboSystem",
                         {hidden("SystemID"), shown("SystemCode", "Code", 900), shown("SystemName", "System", 3000)},
                         "SystemName");
    sscboSystem_->setParent(page);
    sscboSystem_->setGeometry(tw(2100), tw(735), tw(4200), tw(315));
    lblSystem_ = caption(QStringLiteral("ZAV System:"), 750, nullptr);

    auto* heading = new QLabel(QStringLiteral("Code & Title Keywords:"), page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setGeometry(tw(240), tw(1230), tw(4000), tw(285));
    for (int i = 0; i < kKeywordBoxes; ++i) {
        QLineEdit* box = named<QLineEdit>(arrayName("txtSearchKeywords", i).toLatin1().constData(), page);
        box->setToolTip(QLatin1String(kKeywordTips[i]));
        const int y = 1620 + i * 420;
        box->setGeometry(tw(2100), tw(y - 15), tw(4200), tw(315));
        caption(QLatin1String(kKeywordCaptions[i]), y, nullptr)->setGeometry(tw(540), tw(y), tw(1500), tw(285));
        box->installEventFilter(this);
        connect(box, &QLineEdit::editingFinished, this, [this, i] { StoreKeywordBox(i); });
        txtSearchKeywords_[size_t(i)] = box;
    }

    lstDIType_->setParent(page);
    lstDIType_->setGeometry(tw(2100), tw(285), tw(4200), tw(kListClosedTwips));
    // Each row as high as the collapsed list, so that it shows one whole row.
    lstDIType_->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }")
                                  .arg(tw(kListClosedTwips) - 2 * lstDIType_->frameWidth()));
    lstDIType_->setMouseTracking(true);
    lstDIType_->installEventFilter(this);
    lstDIType_->raise();
    connect(lstDIType_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { typeItemChanged(item); });
    return page;
}

QWidget* frmZAVFilterDocInfo::buildDetailsPage()
{
    const auto tw = [this](int value) { return ui::twips(this, value); };
    auto* page = named<QGroupBox>("fraSearchBy");
    const auto row = [&](const QString& text, int y, QWidget* input, int width) {
        auto* label = new QLabel(text, page);
        label->setGeometry(tw(240), tw(y), tw(1800), tw(285));
        label->setBuddy(input);
        input->setParent(page);
        input->setGeometry(tw(2100), tw(y - 15), tw(width), tw(315));
        return label;
    };
    txtSearchOwner_ = named<QLineEdit>("txtSearchOwner");
    txtSearchOwner_->setToolTip(QStringLiteral("Filter Owner names like this "));
    txtSearchAuthor_ = named<QLineEdit>("txtSearchAuthor");
    txtSearchAuthor_->setToolTip(QStringLiteral("Filter Author names like this "));
    txtSearchOfficeLoc_ = named<QLineEdit>("txtSearchOfficeLoc");
    txtSearchOfficeLoc_->setToolTip(QStringLiteral("Can only be cleared by User "));
    txtSearchOfficeLoc_->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 192); }"));
    sscboSearchPriority_ = combo("sscboSearchPriority", {hidden("ID"), shown("Name", "Priority", 1500)}, "Name");
    sscboSearchPriority_->setToolTip(QStringLiteral("Filter by minimum Priority "));
    // The theme and event lists follow what is typed into them.
    sscboSearchTheme_ = new SearchCombo(QStringLiteral("sscboSearchTheme"),
                                        {hidden("ID"), shown("Title", "Theme", 3000), shown("Details", "Details", 3000),
                                         hidden("Closed")},
                                        QStringLiteral("Title"));
    sscboSearchTheme_->setToolTip(QStringLiteral("Filter by Theme "));
    sscboSearchEvent_ = new SearchCombo(QStringLiteral("sscboSearchEvent"),
                                        {hidden("ID"), shown("Title", "Event", 3000), shown("Details", "Details", 3000),
                                         hidden("Spare"), hidden("fJobID")},
                                        QStringLiteral("Title"));
    sscboSearchEvent_->setToolTip(QStringLiteral("Filter by Event "));

    row(QStringLiteral("&Owner Like:"), 300, txtSearchOwner_, 4200);
    row(QStringLiteral("A&uthor Like:"), 720, txtSearchAuthor_, 4200);
    row(QStringLiteral("&Office Location:"), 1140, txtSearchOfficeLoc_, 4200);
    row(QStringLiteral("Priorit&y:"), 1560, sscboSearchPriority_, 1800);

    auto* statusLabel = new QLabel(QStringLiteral("&Work Status:"), page);
    statusLabel->setGeometry(tw(240), tw(1980), tw(1800), tw(285));
    for (int i = 0; i < kWorkStatusBoxes; ++i) {
        QCheckBox* box = named<QCheckBox>(arrayName("chkWorkStatus", i).toLatin1().constData(), page);
        box->setToolTip(QLatin1String(kStatusTips[i]));
        box->setGeometry(tw(2100 + i * 510), tw(1980), tw(255), tw(285));
        box->setMouseTracking(true);
        box->installEventFilter(this);
        connect(box, &QCheckBox::clicked, this, [this, i] { workStatusClicked(i); });
        chkWorkStatus_[size_t(i)] = box;
        QLabel* label = named<QLabel>(arrayName("lblWorkStatus", i).toLatin1().constData(),
                                      QLatin1String(kStatusCaptions[i]), page);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(tw(2100 + i * 510 + 128 - 750), tw(2280), tw(1500), tw(285));
        label->setVisible(i == 0);
        lblWorkStatus_[size_t(i)] = label;
    }
    statusLabel->setBuddy(chkWorkStatus_[0]);

    row(QStringLiteral("Th&eme:"), 2700, sscboSearchTheme_, 4200);
    chkSearchClosedThemes_ = named<QCheckBox>("chkSearchClosedThemes", QStringLiteral("Show Closed Themes "), page);
    chkSearchClosedThemes_->hide();
    lblEvent_ = row(QStringLiteral("E&vent:"), 3120, sscboSearchEvent_, 4200);
    chkSearchClosedEvents_ = named<QCheckBox>("chkSearchClosedEvents", QStringLiteral("Show Closed Events "), page);
    chkSearchClosedEvents_->hide();

    for (QLineEdit* box : {txtSearchOwner_, txtSearchAuthor_, txtSearchOfficeLoc_})
        box->installEventFilter(this);
    connect(txtSearchOwner_, &QLineEdit::editingFinished, this, [this] { StoreOwnerFilter(); });
    connect(txtSearchAuthor_, &QLineEdit::editingFinished, this, [this] { StoreAuthorFilter(); });
    connect(txtSearchOfficeLoc_, &QLineEdit::editingFinished, this, [this] { StoreOfficeLocationFilter(); });
    connect(sscboSearchPriority_, &QComboBox::activated, this, [this] {
        if (!loading_)
            inputs_.setMinPriority(std::clamp(rowId(sscboSearchPriority_), 1, 4));
    });
    // A row is taken on close-up or on leaving the combo.
    const auto rowOf = [](const ui::DataCombo* list) {
        return list->currentRow() < 0 ? 0 : int(list->idOfRow(list->currentRow()));
    };
    sscboSearchTheme_->onChosen([this, rowOf] {
        if (!loading_)
            inputs_.setTheme(rowOf(sscboSearchTheme_));
    });
    sscboSearchEvent_->onChosen([this, rowOf] {
        if (!loading_)
            inputs_.setEvent(rowOf(sscboSearchEvent_));
    });
    return page;
}

// --- filling ---

void frmZAVFilterDocInfo::FillDocFilterLists()
{
    const DocumentFilter& f = inputs_.record();
    if (gUseNRVDocInfo) {
        GetNRVCategoriesList(*lstDIType_, TypeIDsOf(gDocTypeIDList), f.TypeIDs);
        lblSystem_->hide();
        sscboSystem_->hide();
        VaultPickOptions themes;
        themes.wantedID = f.ThemeID;
        GetVaultThemes(*sscboSearchTheme_, QStringLiteral("hojAdmins"), themes);
        VaultPickOptions events;
        events.wantedID = f.EventID;
        GetVaultEvents(*sscboSearchEvent_, 0, events);
    } else {
        GetDocumentTypes(*lstDIType_, true, f.TypeIDs);
        GetCertifiedSystems(*sscboSystem_, f.SystemID, f.SystemName, false, true, false, true, false);
        GetDocumentThemes(*sscboSearchTheme_, false, f.ThemeID);
        lblEvent_->hide();
        sscboSearchEvent_->hide();
        chkSearchClosedEvents_->hide();
    }
    txtSearchOwner_->setText(f.OwnerLike);
    txtSearchAuthor_->setText(f.AuthorLike);
    FillPriorityCombo(*sscboSearchPriority_, f.MinPriority);
    txtSearchOfficeLoc_->setText(f.OfficeLike);
    showKeywordBoxes(f.KeywordTexts);
    showStatuses();
    chkSearchClosedThemes_->setChecked(f.ShowClosedThemes != 0);
    chkSearchClosedEvents_->setChecked(f.ShowClosedEvents != 0);
}

void frmZAVFilterDocInfo::showKeywordBoxes(const std::array<QString, kKeywordBoxes>& texts)
{
    for (int i = 0; i < kKeywordBoxes; ++i) {
        QLineEdit* box = txtSearchKeywords_[size_t(i)];
        if (box->text() != texts[size_t(i)])
            box->setText(texts[size_t(i)]);
        highlight(box);
    }
}

void frmZAVFilterDocInfo::showStatuses()
{
    const std::array<bool, kWorkStatusBoxes> ticked = inputs_.tickedStatuses();
    for (int i = 0; i < kWorkStatusBoxes; ++i) {
        chkWorkStatus_[size_t(i)]->setChecked(ticked[size_t(i)]);
        chkWorkStatus_[size_t(i)]->setEnabled(inputs_.record().WorkStatusEnabled[size_t(i)] != 0);
    }
}

// --- the user's changes ---

void frmZAVFilterDocInfo::StoreOwnerFilter()
{
    if (!loading_)
        txtSearchOwner_->setText(inputs_.storeOwner(txtSearchOwner_->text()));
}

void frmZAVFilterDocInfo::StoreAuthorFilter()
{
    if (!loading_)
        txtSearchAuthor_->setText(inputs_.storeAuthor(txtSearchAuthor_->text()));
}

void frmZAVFilterDocInfo::StoreOfficeLocationFilter()
{
    if (!loading_)
        txtSearchOfficeLoc_->setText(inputs_.storeOfficeLocation(txtSearchOfficeLoc_->text()));
}

void frmZAVFilterDocInfo::StoreKeywordBox(int index)
{
    if (loading_)
        return;
    std::array<QString, kKeywordBoxes> boxes;
    for (int i = 0; i < kKeywordBoxes; ++i)
        boxes[size_t(i)] = txtSearchKeywords_[size_t(i)]->text();
    // Untouched boxes keep the template the search box may have made.
    if (boxes == inputs_.record().KeywordTexts)
        return;
    loading_ = true;
    showKeywordBoxes(inputs_.storeKeywordBoxes(index, boxes));
    loading_ = false;
}

void frmZAVFilterDocInfo::workStatusClicked(int index)
{
    if (loading_)
        return;
    ui::WaitCursor wait;
    std::array<bool, kWorkStatusBoxes> ticked{};
    for (int i = 0; i < kWorkStatusBoxes; ++i)
        ticked[size_t(i)] = chkWorkStatus_[size_t(i)]->isChecked();
    ticked = inputs_.clickWorkStatus(ticked, index);
    loading_ = true;
    chkWorkStatus_[size_t(index)]->setChecked(ticked[size_t(index)]);
    loading_ = false;
}

void frmZAVFilterDocInfo::showStatusLabel(int index)
{
    if (lblWorkStatus_[size_t(index)]->isVisible())
        return;
    for (int i = 0; i < kWorkStatusBoxes; ++i)
        lblWorkStatus_[size_t(i)]->setVisible(i == index);
}

void frmZAVFilterDocInfo::typeItemChanged(QListWidgetItem* item)
{
    if (loading_ || !item || lstDIType_->row(item) != 0)
        return;
    loading_ = true;
    const bool ticked = item->checkState() == Qt::Checked;
    if (ticked && !allTicked_) {
        for (int i = 1; i < lstDIType_->count(); ++i)
            lstDIType_->item(i)->setCheckState(Qt::Checked);
        allTicked_ = true;
    } else if (!ticked && allTicked_) {
        for (int i = 1; i < lstDIType_->count(); ++i)
            lstDIType_->item(i)->setCheckState(i == 1 ? Qt::Checked : Qt::Unchecked);
        allTicked_ = false;
    }
    loading_ = false;
}

int frmZAVFilterDocInfo::closedTypesListHeight() const
{
    // One whole row, whatever the font and the check box make of it.
    const int row = lstDIType_->count() > 0 ? lstDIType_->sizeHintForRow(0) : lstDIType_->fontMetrics().height();
    return row + 2 * lstDIType_->frameWidth();
}

void frmZAVFilterDocInfo::setTypesListOpen(bool open)
{
    const int closed = closedTypesListHeight();
    const int height = open ? std::max(ui::twips(this, kListOpenTwips), closed) : closed;
    // The collapsed row has no room for a scroll bar's arrows.
    lstDIType_->setVerticalScrollBarPolicy(open ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (lstDIType_->height() == height)
        return;
    lstDIType_->resize(lstDIType_->width(), height);
    lstDIType_->raise();
    if (!open)
        lstDIType_->scrollToTop();
}

bool frmZAVFilterDocInfo::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == lstDIType_ && (type == QEvent::Enter || type == QEvent::MouseMove)) {
        if (lstDIType_->height() <= closedTypesListHeight())
            setTypesListOpen(true);
    } else if (watched == fraKeywordSearch_ && type == QEvent::MouseMove) {
        if (lstDIType_->height() > closedTypesListHeight())
            setTypesListOpen(false);
    } else if (type == QEvent::Enter || type == QEvent::MouseMove) {
        for (int i = 0; i < kWorkStatusBoxes; ++i)
            if (watched == chkWorkStatus_[size_t(i)])
                showStatusLabel(i);
    } else if (type == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (edit && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Ctrl+Enter types a line feed, which no box takes; Enter stores
            // the box and runs.
            if (!(key->modifiers() & Qt::ControlModifier)) {
                for (int i = 0; i < kKeywordBoxes; ++i)
                    if (edit == txtSearchKeywords_[size_t(i)])
                        StoreKeywordBox(i);
                if (edit == txtSearchOwner_)
                    StoreOwnerFilter();
                else if (edit == txtSearchAuthor_)
                    StoreAuthorFilter();
                else if (edit == txtSearchOfficeLoc_)
                    StoreOfficeLocationFilter();
                cmdRunFilter_Click();
            }
            return true;
        }
        if (edit == txtSearchKeywords_[kHasPhrase] && key->text() == QLatin1String("\""))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- commands ---

void frmZAVFilterDocInfo::cmdResetFilter_Click()
{
    ui::WaitCursor wait;
    loading_ = true;
    for (int i = 0; i < lstDIType_->count(); ++i)
        lstDIType_->item(i)->setCheckState(Qt::Checked);
    gDocTypeIDList = gUseNRVDocInfo ? GetNRVCategoriesSourceString() : GetDocumentTypesString();
    inputs_.reset(gDocTypeIDList);
    if (sscboSystem_->rowCount() > 0)
        sscboSystem_->setCurrentRow(0);
    txtSearchOwner_->clear();
    txtSearchAuthor_->clear();
    const std::initializer_list<ui::DataCombo*> lists = {sscboSearchTheme_, sscboSearchEvent_, sscboSearchPriority_};
    for (ui::DataCombo* list : lists)
        if (list->rowCount() > 0)
            list->setCurrentRow(0);
    showKeywordBoxes(inputs_.record().KeywordTexts);
    showStatuses();
    chkSearchClosedThemes_->setChecked(false);
    chkSearchClosedEvents_->setChecked(false);
    loading_ = false;
}

void frmZAVFilterDocInfo::cmdRunFilter_Click()
{
    // What the boxes hold now, should the user not have left one.
    StoreOwnerFilter();
    StoreAuthorFilter();
    StoreOfficeLocationFilter();
    StoreKeywordBox(kMayContain);
    sscboSearchTheme_->settle();
    sscboSearchEvent_->settle();
    QList<int> ticked;
    for (int i = 1; i < lstDIType_->count(); ++i)
        if (lstDIType_->item(i)->checkState() == Qt::Checked)
            ticked << lstDIType_->item(i)->data(Qt::UserRole).toInt();
    inputs_.setTypes(ticked);
    if (!gUseNRVDocInfo) {
        const int system = sscboSystem_->currentRow();
        if (system >= 0)
            inputs_.setSystem(sscboSystem_->cellText(system, QStringLiteral("SystemID")).toInt(),
                              sscboSystem_->cellText(system, QStringLiteral("SystemName")));
    }
    if (!inputs_.run(gDocumentFilter)) {
        sstabDLF_->setCurrentIndex(0);
        txtSearchKeywords_[kMayContain]->setFocus();
        return;
    }
    if (frmZAV* board = frmZAV::instance())
        board->setTag(QStringLiteral("RUN"));
    accept();
}

void frmZAVFilterDocInfo::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
