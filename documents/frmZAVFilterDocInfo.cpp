/*
 * Runs the dialog that edits the documents filter on two pages, one for keywords and one for
 * details. The constructor builds the widgets and then fills them from inputs_, which is made from
 * gDocumentFilter. After that, leaving a text box, clicking a status or choosing a combo row
 * writes the value into inputs_, and the text boxes show back what inputs_ returns. The handlers
 * share loading_ and do nothing while it is set, so filling or resetting the widgets does not
 * count as a user's edit. Ticked types and the system are read only when the filter is run.
 */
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
// Heights of the type list in twips, 1440 to the inch: at 96 dots per inch 285 twips are 19
// pixels.
constexpr int kListClosedTwips = 285;
constexpr int kListOpenTwips = 2200;

// Entry i here, in kStatusTips, chkWorkStatus_ and lblWorkStatus_ belongs to the same status box,
// and inputs_ gets the ticks by that index too. The order can be changed only in all of them
// together.
const char* const kStatusCaptions[kWorkStatusBoxes] = {"Draft",    "In Review",  "For Approval", "Not Approved",
                                                       "Approved", "Superseded", "Cert Final",   "Obsolete"};
const char* const kStatusTips[kWorkStatusBoxes] = {"Draft ",    "In Review ",  "For Approval ",    "Not Approved ",
                                                   "Approved ", "Superseded ", "Certified Final ", "Obsolete"};
// The position is the index that StoreKeywordBox() gets and that kMayContain and kHasPhrase refer
// to, so the captions, the tips and those constants must agree.
const char* const kKeywordCaptions[kKeywordBoxes] = {"May Contain:", "Does Contain:", "Has Phrase:", "And Without:",
                                                     "Or Without:"};
const char* const kKeywordTips[kKeywordBoxes] = {"Any keywords ", "All keywords ", "Exact Phrase ",
                                                 "Without all keywords ", "Without any keywords "};

// Makes the name of one member of a control array: "txtSearchKeywords" and 2 give
// "txtSearchKeywords(2)".
QString arrayName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// A box holding keywords stands out.
void highlight(QLineEdit* box)
{
    // The colour is worked out only on this call, from showKeywordBoxes(). It changes when the
    // boxes are stored or reset, not with each key typed.
    box->setStyleSheet(box->text().isEmpty() ? QStringLiteral("QLineEdit { background: white; }")
                                             : QStringLiteral("QLineEdit { background: rgb(255, 255, 128); }"));
}

}  // namespace

bool ShowDocumentFilter(QWidget* parent)
{
    // The dialog and its inputs_ end with this function. The outcome reaches the caller through
    // gDocumentFilter and the return value.
    frmZAVFilterDocInfo dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

frmZAVFilterDocInfo::frmZAVFilterDocInfo(QWidget* parent)
    : FilterDialog(parent, "frmZAVFilterDocInfo", QStringLiteral("ZAV - Documented Information Filter"), 0, "sstabDLF"),
      inputs_(gDocumentFilter)
{
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    build();
    // The top-left corner where the filter button was pressed.
    move(ui::twips(this, gDocFilterLeft), ui::twips(this, gDocFilterTop));
    // Setting check states while the type list is filled can emit itemChanged, which
    // typeItemChanged() would otherwise take for the user's own tick.
    loading_ = true;
    FillDocFilterLists();
    loading_ = false;
    // Comes after the filling because the closed height is measured on row 0 of the list, which
    // must exist by then.
    setTypesListOpen(false);
    // Clears a "RUN" left by an earlier use, so that closing the dialog without running cannot be
    // taken for a run.
    if (frmZAV* board = frmZAV::instance())
        board->setTag(QString());
    tabs_->setCurrentIndex(0);
}

frmZAVFilterDocInfo::~frmZAVFilterDocInfo() = default;

// --- building ---

void frmZAVFilterDocInfo::build()
{
    // keywordRows() runs as an argument of this call and creates lstDIType_ and typesPlace_, so
    // the lines below can use them.
    fraKeywordSearch_ = addPage(QStringLiteral("By Keywords"), "fraKeywordSearch(1)", keywordRows());
    // Without tracking, a widget gets mouse moves only while a button is held. eventFilter() needs
    // the plain moves over the page to close the type list.
    fraKeywordSearch_->setMouseTracking(true);
    fraKeywordSearch_->installEventFilter(this);
    // The list is in none of the rows, so no layout places it. It is made a child of the page and
    // raised, so that it can lie over the rows when open.
    lstDIType_->setParent(fraKeywordSearch_);
    lstDIType_->raise();
    // The caption's mnemonic takes the user to the list, not to its place.
    for (QLabel* label : fraKeywordSearch_->findChildren<QLabel*>())
        if (label->buddy() == typesPlace_)
            label->setBuddy(lstDIType_);
    // Reports when the layout moves or resizes the placeholder, so that eventFilter() can lay the
    // list over it again.
    typesPlace_->installEventFilter(this);
    QWidget* details = addPage(QStringLiteral("By Details"), "fraSearchBy", detailsRows());
    // These two boxes are not among the rows detailsRows() returns. Giving them the page as parent
    // lets them be deleted with it and keeps them from being windows of their own.
    for (QCheckBox* box : {chkSearchClosedThemes_, chkSearchClosedEvents_}) {
        box->setParent(details);
        box->hide();
    }
    addFrame([this] { cmdHelp_Click(); }, [this] { cmdResetFilter_Click(); }, [this] { cmdRunFilter_Click(); }, false,
             "cmdResetFilter", "cmdRunFilter");
    cmdReset_->setToolTip(QStringLiteral("Reset the filter panel "));
    cmdRun_->setToolTip(QStringLiteral("Filter the Document List "));
    // Qt links the tab order only between widgets of one window, so this must follow both
    // setParent() on the list and addFrame().
    QWidget::setTabOrder(cmdRun_, lstDIType_);
    // Reads statusRow_, whose address detailsRows() hands to FilterBoxes(), so the details page
    // has to be added first.
    connectDetails();
}

QList<FilterCriterion> frmZAVFilterDocInfo::keywordRows()
{
    // Makes the widgets of the keywords page and returns its rows from top to bottom. The type
    // list's row holds typesPlace_, not the list itself.
    lstDIType_ = named<QListWidget>("lstDIType");
    // Each row as high as the collapsed list, so that it shows one whole row.
    lstDIType_->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }")
                                  .arg(ui::twips(this, kListClosedTwips) - 2 * lstDIType_->frameWidth()));
    lstDIType_->setMouseTracking(true);
    lstDIType_->installEventFilter(this);
    connect(lstDIType_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { typeItemChanged(item); });
    typesPlace_ = new QWidget;
    // The fixed height keeps the rows below where they are while the list opens over them.
    typesPlace_->setFixedHeight(ui::twips(this, kListClosedTwips));
    sscboSystem_ = combo("sscboSystem",
                         {hidden("SystemID"), shown("SystemCode", "Code", 900), shown("SystemName", "System", 3000)},
                         "SystemName");
    auto* heading = new QLabel(QStringLiteral("Code & Title Keywords:"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    FilterCriterion system = FilterInput(-1, QStringLiteral("ZAV System:"), sscboSystem_);
    // Gives the address of lblSystem_ so that the caption can be hidden together with its combo in
    // FillDocFilterLists().
    system.captionMade = &lblSystem_;
    QList<FilterCriterion> rows{FilterInput(-1, QStringLiteral("Document &Type:"), typesPlace_), system,
                                FilterLine({heading})};
    for (int i = 0; i < kKeywordBoxes; ++i) {
        QLineEdit* box = named<QLineEdit>(arrayName("txtSearchKeywords", i).toLatin1().constData());
        box->setToolTip(QLatin1String(kKeywordTips[i]));
        box->installEventFilter(this);
        // Enter is consumed in eventFilter(), so this signal comes from leaving the box. The index
        // is captured by value, so each box reports its own number.
        connect(box, &QLineEdit::editingFinished, this, [this, i] { StoreKeywordBox(i); });
        txtSearchKeywords_[size_t(i)] = box;
        rows << FilterInput(-1, QLatin1String(kKeywordCaptions[i]), box);
    }
    return rows;
}
QList<FilterCriterion> frmZAVFilterDocInfo::detailsRows()
{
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
    chkSearchClosedThemes_ = named<QCheckBox>("chkSearchClosedThemes", QStringLiteral("Show Closed Themes "));
    chkSearchClosedEvents_ = named<QCheckBox>("chkSearchClosedEvents", QStringLiteral("Show Closed Events "));

    // Each status box has its name under it while the mouse is on it, the
    // first's at the start.
    FilterCriterion statusRow =
        FilterBoxes(QStringLiteral("&Work Status:"), "chkWorkStatus", 0, kWorkStatusBoxes, nullptr, nullptr, &statusRow_);
    // Labels are appended in box order, so that the label at position i of hovers names box i.
    for (int i = 0; i < kWorkStatusBoxes; ++i) {
        QLabel* label = named<QLabel>(arrayName("lblWorkStatus", i).toLatin1().constData(),
                                      QLatin1String(kStatusCaptions[i]));
        label->setAlignment(Qt::AlignCenter);
        lblWorkStatus_[size_t(i)] = label;
        statusRow.hovers << label;
    }
    FilterCriterion event = FilterInput(-1, QStringLiteral("E&vent:"), sscboSearchEvent_);
    event.captionMade = &lblEvent_;
    return {FilterInput(-1, QStringLiteral("&Owner Like:"), txtSearchOwner_),
            FilterInput(-1, QStringLiteral("A&uthor Like:"), txtSearchAuthor_),
            FilterInput(-1, QStringLiteral("&Office Location:"), txtSearchOfficeLoc_),
            FilterInput(-1, QStringLiteral("Priorit&y:"), sscboSearchPriority_),
            statusRow,
            FilterInput(-1, QStringLiteral("Th&eme:"), sscboSearchTheme_),
            event};
}

void frmZAVFilterDocInfo::connectDetails()
{
    for (int i = 0; i < kWorkStatusBoxes; ++i) {
        QCheckBox* box = statusRow_->box(i);
        box->setToolTip(QLatin1String(kStatusTips[i]));
        // clicked comes from the user's action and not from setChecked(), so showStatuses() can
        // set the boxes without coming back here.
        connect(box, &QCheckBox::clicked, this, [this, i] { workStatusClicked(i); });
        chkWorkStatus_[size_t(i)] = box;
    }
    statusRow_->point(0);
    // Lets eventFilter() catch Enter in these boxes, as in the keyword boxes.
    for (QLineEdit* box : {txtSearchOwner_, txtSearchAuthor_, txtSearchOfficeLoc_})
        box->installEventFilter(this);
    connect(txtSearchOwner_, &QLineEdit::editingFinished, this, [this] { StoreOwnerFilter(); });
    connect(txtSearchAuthor_, &QLineEdit::editingFinished, this, [this] { StoreAuthorFilter(); });
    connect(txtSearchOfficeLoc_, &QLineEdit::editingFinished, this, [this] { StoreOfficeLocationFilter(); });
    connect(sscboSearchPriority_, &QComboBox::activated, this, [this] {
        // Keeps the stored priority between 1 and 4: a row ID of 0 is stored as 1, and 7 would be
        // stored as 4.
        if (!loading_)
            inputs_.setMinPriority(std::clamp(rowId(sscboSearchPriority_), 1, 4));
    });
    // A row is taken on close-up or on leaving the combo.
    const auto rowOf = [](const ui::DataCombo* list) {
        // No current row gives 0, which is passed on to setTheme() or setEvent() as the ID.
        return list->currentRow() < 0 ? 0 : int(list->idOfRow(list->currentRow()));
    };
    // rowOf is captured by value because it is a local of this method and the callback runs long
    // after the method has returned.
    sscboSearchTheme_->onChosen([this, rowOf] {
        if (!loading_)
            inputs_.setTheme(rowOf(sscboSearchTheme_));
    });
    sscboSearchEvent_->onChosen([this, rowOf] {
        if (!loading_)
            inputs_.setEvent(rowOf(sscboSearchEvent_));
    });
}

// --- filling ---

void frmZAVFilterDocInfo::FillDocFilterLists()
{
    const DocumentFilter& f = inputs_.record();
    // Both sources fill the type list and the theme combo. With gUseNRVDocInfo set, events are
    // loaded and the system is hidden; otherwise systems are loaded and the event controls are
    // hidden. cmdRunFilter_Click() tests the same flag before it reads the system.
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
        // setText() moves the cursor to the end and drops the undo history, so a box whose text is
        // already right is left alone.
        if (box->text() != texts[size_t(i)])
            box->setText(texts[size_t(i)]);
        highlight(box);
    }
}

void frmZAVFilterDocInfo::showStatuses()
{
    // Ticks and the enabled state both come from inputs_, so this must follow any change there,
    // such as reset().
    const std::array<bool, kWorkStatusBoxes> ticked = inputs_.tickedStatuses();
    for (int i = 0; i < kWorkStatusBoxes; ++i) {
        chkWorkStatus_[size_t(i)]->setChecked(ticked[size_t(i)]);
        chkWorkStatus_[size_t(i)]->setEnabled(inputs_.record().WorkStatusEnabled[size_t(i)] != 0);
    }
}

// --- the user's changes ---

void frmZAVFilterDocInfo::StoreOwnerFilter()
{
    // The box is rewritten with the text that storeOwner() returns, so it shows what is now in
    // inputs_ and not necessarily what was typed. Author and office location work the same way.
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
    // The texts of all boxes are passed on together; index only says which one the user has just
    // left.
    std::array<QString, kKeywordBoxes> boxes;
    for (int i = 0; i < kKeywordBoxes; ++i)
        boxes[size_t(i)] = txtSearchKeywords_[size_t(i)]->text();
    // Untouched boxes keep the template the search box may have made.
    if (boxes == inputs_.record().KeywordTexts)
        return;
    // The answer may change other boxes than the one left, so all are shown again, with the store
    // handlers held off meanwhile.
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
    // The click has already changed the box at index, so the array holds the state after the
    // click.
    for (int i = 0; i < kWorkStatusBoxes; ++i)
        ticked[size_t(i)] = chkWorkStatus_[size_t(i)]->isChecked();
    ticked = inputs_.clickWorkStatus(ticked, index);
    loading_ = true;
    // inputs_ may refuse or alter the click, so the clicked box is set to its answer. The other
    // boxes are not touched here.
    chkWorkStatus_[size_t(index)]->setChecked(ticked[size_t(index)]);
    loading_ = false;
}

void frmZAVFilterDocInfo::typeItemChanged(QListWidgetItem* item)
{
    // Row 0 stands for the whole list, and the types start at row 1. Ticking a single type needs
    // no work here, since the ticks are read when the filter is run.
    if (loading_ || !item || lstDIType_->row(item) != 0)
        return;
    // Each setCheckState() below emits itemChanged and so calls this method again; the flag makes
    // those calls return at once.
    loading_ = true;
    const bool ticked = item->checkState() == Qt::Checked;
    if (ticked && !allTicked_) {
        for (int i = 1; i < lstDIType_->count(); ++i)
            lstDIType_->item(i)->setCheckState(Qt::Checked);
        allTicked_ = true;
    } else if (!ticked && allTicked_) {
        // Row 1 stays ticked and the rest are cleared: with four types the states become on, off,
        // off, off.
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
    // Adds the frame's top and bottom edges. With a frame of 1 pixel at 96 dots per inch, the
    // item's minimum height is 19 - 2 = 17, and a row of 17 gives 17 + 2 = 19 again. A taller row
    // gives a taller closed list, and an empty list is measured by its font.
    return row + 2 * lstDIType_->frameWidth();
}

void frmZAVFilterDocInfo::setTypesListOpen(bool open)
{
    const int closed = closedTypesListHeight();
    // The open list is at least as high as the closed one, even with a very large font.
    const int height = open ? std::max(ui::twips(this, kListOpenTwips), closed) : closed;
    // The collapsed row has no room for a scroll bar's arrows.
    lstDIType_->setVerticalScrollBarPolicy(open ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (lstDIType_->height() == height && lstDIType_->width() == typesPlace_->width())
        return;
    const QRect place = typesPlace_->geometry();
    lstDIType_->setGeometry(place.x(), place.y(), place.width(), height);
    lstDIType_->raise();
    // Brings row 0 back into view, as the closed list has room for one row and no scroll bar.
    if (!open)
        lstDIType_->scrollToTop();
}

// Whether the list is open is not kept in a flag: a height above closedTypesListHeight() means
// open. Events not consumed here go on to FilterDialog, so the mouse still works in the list as
// usual.
bool frmZAVFilterDocInfo::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The layout has changed, so the list is fitted to its place again in the state it is in.
    if (watched == typesPlace_ && (type == QEvent::Move || type == QEvent::Resize)) {
        setTypesListOpen(lstDIType_->height() > closedTypesListHeight());
    } else if (watched == lstDIType_ && (type == QEvent::Enter || type == QEvent::MouseMove)) {
        if (lstDIType_->height() <= closedTypesListHeight())
            setTypesListOpen(true);
    } else if (watched == fraKeywordSearch_ && type == QEvent::MouseMove) {
        // The page itself gets a move when the mouse is over it and not over the list, so the list
        // can close.
        if (lstDIType_->height() > closedTypesListHeight())
            setTypesListOpen(false);
    } else if (type == QEvent::KeyPress) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (edit && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Ctrl+Enter types a line feed, which no box takes; Enter stores
            // the box and runs.
            if (!(key->modifiers() & Qt::ControlModifier)) {
                // Run also stores the keyword boxes, but always under kMayContain. Storing here
                // first passes the index of the box the user was typing in.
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
            // Consuming the key keeps QDialog from also pressing its default button on Enter.
            return true;
        }
        // A double quote typed into the kHasPhrase box is dropped before the line edit sees it.
        if (edit == txtSearchKeywords_[kHasPhrase] && key->text() == QLatin1String("\""))
            return true;
    }
    return FilterDialog::eventFilter(watched, event);
}

// --- commands ---

void frmZAVFilterDocInfo::cmdResetFilter_Click()
{
    ui::WaitCursor wait;
    // Held until the end, because ticking row 0 below would otherwise start typeItemChanged() in
    // the middle of the loop.
    loading_ = true;
    for (int i = 0; i < lstDIType_->count(); ++i)
        lstDIType_->item(i)->setCheckState(Qt::Checked);
    // The type string must be made first, since reset() takes it; the showing calls further down
    // then read the record that reset() leaves.
    gDocTypeIDList = gUseNRVDocInfo ? GetNRVCategoriesSourceString() : GetDocumentTypesString();
    inputs_.reset(gDocTypeIDList);
    if (sscboSystem_->rowCount() > 0)
        sscboSystem_->setCurrentRow(0);
    // The office location box is left as it is, in line with its tooltip that only the user clears
    // it.
    txtSearchOwner_->clear();
    txtSearchAuthor_->clear();
    const std::initializer_list<ui::DataCombo*> lists = {sscboSearchTheme_, sscboSearchEvent_, sscboSearchPriority_};
    // The event combo is not filled without gUseNRVDocInfo, so a list without rows is passed over.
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
    // One call is enough for the keywords: it compares every box with the record and stores them
    // together if any differs.
    StoreKeywordBox(kMayContain);
    // Both combos must be settled before run(), so that a choice still pending in them is part of
    // what is stored.
    sscboSearchTheme_->settle();
    sscboSearchEvent_->settle();
    QList<int> ticked;
    // Starts at 1 because row 0 is not a type. If rows 1 and 3 are ticked with IDs 12 and 40, the
    // list is 12, 40.
    for (int i = 1; i < lstDIType_->count(); ++i)
        if (lstDIType_->item(i)->checkState() == Qt::Checked)
            ticked << lstDIType_->item(i)->data(Qt::UserRole).toInt();
    inputs_.setTypes(ticked);
    if (!gUseNRVDocInfo) {
        // With no current row the system already in inputs_ stays.
        const int system = sscboSystem_->currentRow();
        if (system >= 0)
            inputs_.setSystem(sscboSystem_->cellText(system, QStringLiteral("SystemID")).toInt(),
                              sscboSystem_->cellText(system, QStringLiteral("SystemName")));
    }
    // When run() fails, the dialog stays open on the keywords page with the cursor in the
    // kMayContain box. The page is switched first so that the box is visible when it gets the
    // focus.
    if (!inputs_.run(gDocumentFilter)) {
        tabs_->setCurrentIndex(0);
        txtSearchKeywords_[kMayContain]->setFocus();
        return;
    }
    // Set before accept(), so the tag is in place when exec() returns to the caller.
    if (frmZAV* board = frmZAV::instance())
        board->setTag(QStringLiteral("RUN"));
    accept();
}

void frmZAVFilterDocInfo::cmdHelp_Click()
{
    ShowHelpContext(kHelpContext);
}

}  // namespace zav
