/*
 * Builds and runs the dialog that enters or edits one impact of a risk or opportunity: the
 * criterion it bears on, its consequence, the level worked out from them, and a mitigation plan.
 * The caller's data arrives through the gImpact globals, which ShowRiskImpactDetails fills before
 * it makes the dialog, because the constructor ends by loading from them. A DetailsDialogCycle
 * holds the loading and unsaved-changes state and calls back into the dialog through hooks to
 * save, close and reload. Saving checks the choices, asks before another criterion's impact is
 * replaced, then writes the boxes together with the stored row as last read. The criterion saved
 * goes back to the caller through savedCriteria().
 */
#include "risk/frmZAVDetailsRiskImpact.h"

#include "core/DetailsDialogCycle.h"
#include "core/Globals.h"
#include "core/Names.h"
#include "lists/ConfigState.h"
#include "lists/DocumentLists.h"
#include "lists/EmptyListGuide.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WidgetHelpers.h"
#include "risk/RiskLists.h"
#include "riskmodel/RiskMatrix.h"
#include "shell/ShellRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;

// These four carry the impact being edited from ShowRiskImpactDetails into the dialog. They are
// read during loading and again on saving, on recalculating the level and on choosing the help
// page, so they must keep their values while the dialog is open.
int gImpactRiskID = 0;
QString gImpactRiskDetails;
int gImpactLikelihoodID = 0;
// Zero means a new impact: load() then reads no row and the window title stays the one for a new
// impact.
int gImpactCriteriaID = 0;

namespace {

const QString kSaveTitle = QStringLiteral("ZAV - Save Risk/Opportunity Impact");

// Changes only the Base role, the fill behind the text of an entry field, on a copy of the
// widget's palette; the other colours stay as they were.
void setBackground(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, color);
    widget->setPalette(p);
}

QLabel* plainRequiredMark()
{
    auto* mark = new QLabel(QStringLiteral("*"));
    mark->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    return mark;
}

// A label with the required-field mark beside it.
QWidget* caption(const QString& text, bool required)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(text));
    if (required)
        l->addWidget(plainRequiredMark());
    // The stretch takes the spare width, so the mark stays right beside the text instead of
    // drifting across the cell.
    l->addStretch(1);
    return w;
}

}  // namespace

// Returns the criterion the impact was last saved under, or the one passed in when nothing was
// saved. Opened with 3 and saved under 5 it returns 5; closed without saving it returns 3, and a
// new impact never saved returns 0.
int ShowRiskImpactDetails(QWidget* parent, int criteriaID, const ImpactItem& item)
{
    // The globals must be set before the dialog object is made, since its constructor already
    // loads from them.
    gImpactRiskID = item.riskID;
    gImpactRiskDetails = item.details;
    gImpactLikelihoodID = item.likelihoodID;
    gImpactCriteriaID = criteriaID;
    frmZAVDetailsRiskImpact dialog(parent);
    dialog.exec();
    return dialog.savedCriteria() != 0 ? dialog.savedCriteria() : criteriaID;
}

// Works in a fixed order: widgets and layout first, then the cycle with its hooks, then the
// signals, and load() last. The handlers use cycle_ and load() fills nearly every control, so
// neither may come earlier.
frmZAVDetailsRiskImpact::frmZAVDetailsRiskImpact(QWidget* parent) : QDialog(parent)
{
    const auto tw = [this](int twips) { return ui::twipsToPixels(twips, logicalDpiX()); };
    setObjectName(QStringLiteral("frmZAVDetailsRiskImpact"));
    setWindowTitle(QStringLiteral("ZAV - New Risk/Opportunity Impact"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    // Sizes are given in twips, 1440 to the inch, so at 96 dpi this is 522 by 538 pixels. It is
    // the starting size; fitMatrix() may enlarge it.
    setFixedSize(tw(7830), tw(8070));

    txtRODetails_ = named<QPlainTextEdit>("txtRODetails");
    txtRODetails_->setReadOnly(true);
    setBackground(txtRODetails_, QColor(255, 255, 192));
    txtRODetails_->setFixedHeight(tw(900));

    sstabRiskImpact_ = named<QTabWidget>("sstabRiskImpact");
    txtImpactDetails_ = named<QPlainTextEdit>("txtImpactDetails");
    txtImpactDetails_->setTabChangesFocus(true);
    sscboCriteria_ = named<ui::DataCombo>("sscboCriteria", QStringLiteral("sscboCriteria"));
    // The ID column comes first and has no width of its own: the user picks by name while the code
    // works with the id. load() appends a row in this same column order, so a change here must be
    // made there too.
    sscboCriteria_->setColumns({ui::GridColumn{QStringLiteral("ID"), QString(), 0, true},
                                ui::GridColumn{QStringLiteral("Criteria"), QStringLiteral("Criteria"), 5292},
                                ui::GridColumn{QStringLiteral("Description"), QString(), 0, true}},
                               QStringLiteral("Criteria"));
    chkIsOpportunity_ = named<QCheckBox>("chkIsOpportunity", QStringLiteral("Impact is a Reward:"));
    // Right-to-left layout puts the tick box after its text, in line with a caption that ends in a
    // colon.
    chkIsOpportunity_->setLayoutDirection(Qt::RightToLeft);
    sscboConsequences_ = named<ui::DataCombo>("sscboConsequences", QStringLiteral("sscboConsequences"));
    sscboConsequences_->setColumns({ui::GridColumn{QStringLiteral("ID"), QString(), 0, true},
                                    ui::GridColumn{QStringLiteral("Consequence"), QStringLiteral("Consequence"), 5292},
                                    ui::GridColumn{QStringLiteral("Description"), QString(), 0, true}},
                                   QStringLiteral("Consequence"));
    // The caption and the fill colour set here are those of a risk, matching the unticked box;
    // load() and chkIsOpportunity_Click() switch both for a reward.
    Label11_ = named<QLabel>("Label11", QStringLiteral("Calculated Risk:"));
    txtRiskReward_ = named<QLineEdit>("txtRiskReward");
    txtRiskReward_->setReadOnly(true);
    setBackground(txtRiskReward_, QColor(255, 192, 192));
    txtConsequence_ = named<QLineEdit>("txtConsequence", QStringLiteral("CONSEQUENCE"));
    txtConsequence_->setReadOnly(true);
    txtConsequence_->setAlignment(Qt::AlignCenter);
    setBackground(txtConsequence_, Qt::white);
    ssgrdShowMatrix_ = named<ui::DataGrid>("ssgrdShowMatrix", QStringLiteral("ssgrdShowMatrix"));
    ssgrdShowMatrix_->setColumns(ShowMatrixGridColumns());
    ssgrdShowMatrix_->setAllowUpdate(false);
    ssgrdShowMatrix_->setMinimumHeight(tw(1905));

    auto* impactPage = new QWidget;
    auto* impact = new QGridLayout(impactPage);
    impact->addWidget(caption(QStringLiteral("Impact Details:"), true), 0, 0, 1, 2);
    impact->addWidget(txtImpactDetails_, 1, 0, 1, 2);
    impact->addWidget(caption(QStringLiteral("Impacts On:"), true), 2, 0);
    impact->addWidget(sscboCriteria_, 2, 1);
    impact->addWidget(chkIsOpportunity_, 3, 0, 1, 2, Qt::AlignLeft);
    impact->addWidget(caption(QStringLiteral("Consequence:"), true), 4, 0);
    impact->addWidget(sscboConsequences_, 4, 1);
    impact->addWidget(Label11_, 5, 0);
    impact->addWidget(txtRiskReward_, 5, 1);
    impact->addWidget(txtConsequence_, 6, 0, 1, 2);
    impact->addWidget(ssgrdShowMatrix_, 7, 0, 1, 2);
    impact->setRowStretch(7, 1);  // room the dialog grows by goes to the matrix
    txtImpactDetails_->setFixedHeight(tw(900));
    sstabRiskImpact_->addTab(impactPage, QStringLiteral("Impact Details"));

    txtMitigation_ = named<QPlainTextEdit>("txtMitigation");
    txtMitigation_->setTabChangesFocus(true);
    sscboZAVDocument_ = named<ui::DataCombo>("sscboZAVDocument", QStringLiteral("sscboZAVDocument"));
    sscboZAVDocument_->setColumns(
        {ui::GridColumn{QStringLiteral("QADocID"), QString(), 0, true},
         ui::GridColumn{QStringLiteral("QADocNo"), QStringLiteral("Document Code"), 3043},
         ui::GridColumn{QStringLiteral("QADocTitle"), QStringLiteral("Document Title"), 8229},
         ui::GridColumn{QStringLiteral("QADocCertificate"), QString(), 0, true}},
        QStringLiteral("QADocCertificate"));
    auto* mitigationPage = new QWidget;
    auto* mitigation = new QVBoxLayout(mitigationPage);
    mitigation->addWidget(new QLabel(QStringLiteral("Mitigation Plan:")));
    mitigation->addWidget(txtMitigation_, 1);
    mitigation->addWidget(new QLabel(QStringLiteral("Supporting ZAV Document:")));
    mitigation->addWidget(sscboZAVDocument_);
    sstabRiskImpact_->addTab(mitigationPage, QStringLiteral("Mitigation Plan"));

    cmdHelp_ = named<QPushButton>("cmdHelp");
    cmdHelp_->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    cmdHelp_->setToolTip(QStringLiteral("Help on NRV setup "));
    cmdHelp_->setAutoDefault(false);
    cmdSave_ = named<QPushButton>("cmdSave", QStringLiteral("&Save"));
    cmdClose_ = named<QPushButton>("cmdClose", QStringLiteral("&Close"));
    // Without autoDefault, pressing Enter in a field of the dialog does not press one of these
    // buttons.
    for (QPushButton* b : {cmdSave_, cmdClose_}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(tw(1095));
    }

    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Risk or Opportunity:")));
    root->addWidget(txtRODetails_);
    // The tab widget alone has a stretch factor, so height added by fitMatrix() reaches the pages,
    // and through row 7 of the impact page the matrix.
    root->addWidget(sstabRiskImpact_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp_);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdClose_);
    root->addLayout(buttons);

    DetailsDialogCycle::Hooks hooks;
    // Only the impact text counts here, and spaces alone do not satisfy it. A missing criterion or
    // consequence is caught in cmdSave_Click(), which can tell the user what to choose.
    hooks.saveRule = [this] { return !txtImpactDetails_->toPlainText().trimmed().isEmpty(); };
    hooks.save = [this] { return cmdSave_Click(); };
    hooks.close = [this] { accept(); };
    // A new impact has no stored row to read back, so for it the hook leaves the boxes alone.
    hooks.reload = [this] {
        if (gImpactCriteriaID != 0)
            load();
    };
    // Must exist before the connections below can fire, because their handlers and loading() use
    // cycle_ without checking it.
    cycle_ = std::make_unique<DetailsDialogCycle>(cmdSave_, QStringLiteral("ZAV - Update Impact"), hooks);

    txtImpactDetails_->installEventFilter(this);
    txtMitigation_->installEventFilter(this);
    // Typing and pasting are judged by the text they leave.
    connect(txtImpactDetails_, &QPlainTextEdit::textChanged, this,
            [this] { cycle_->edited(DetailsDialogCycle::Trigger::Rule); });
    // load() fills this box too, and setPlainText emits textChanged just as typing does; the guard
    // keeps a load from counting as an edit. The text is optional and plays no part in the save
    // rule.
    connect(txtMitigation_, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading())
            cycle_->setUnsavedChanges(true);
    });
    // activated fires for the user's choice only, not when load() selects a row in code.
    connect(sscboCriteria_, &QComboBox::activated, this, [this] { cycle_->edited(DetailsDialogCycle::Trigger::Rule); });
    GuideEmptyList(*sscboCriteria_,
                   {QStringLiteral("risk criteria"),
                    QStringLiteral("ZAV Modules > Risk & Opportunity > Configure Module, Criteria List"),
                    QStringLiteral("ZAV - Impacts On"),
                    [] { ConfigureModule(ZavModule::RiskAndOpportunity); },
                    [this] { GetROCriteria(*sscboCriteria_, false, true, sscboCriteria_->text()); }});
    // The consequence is one of the inputs of the calculated level, so the level is shown anew
    // before the edit is reported.
    connect(sscboConsequences_, &QComboBox::activated, this, [this] {
        if (loading())
            return;
        showLevel();
        cycle_->edited(DetailsDialogCycle::Trigger::Rule);
    });
    connect(sscboZAVDocument_, &QComboBox::activated, this,
            [this] { cycle_->edited(DetailsDialogCycle::Trigger::Rule); });
    // clicked does not fire on setChecked(), which is why load() sets the caption and colour for a
    // reward itself.
    connect(chkIsOpportunity_, &QCheckBox::clicked, this, [this] { chkIsOpportunity_Click(); });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp_, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    load();
}

// Defined here, where DetailsDialogCycle is a complete type, so that the owning pointer can delete
// it.
frmZAVDetailsRiskImpact::~frmZAVDetailsRiskImpact() = default;

bool frmZAVDetailsRiskImpact::loading() const
{
    return cycle_->loading();
}

bool frmZAVDetailsRiskImpact::opportunity() const
{
    return chkIsOpportunity_->isChecked();
}

// Turns the combo's "nothing chosen" value into 0, which the rest of the dialog treats as no
// choice.
int frmZAVDetailsRiskImpact::chosenID(const ui::DataCombo* combo) const
{
    const qint64 id = combo->currentId();
    return id == ui::DataCombo::kNoId ? 0 : int(id);
}

// Fills the boxes from the globals and, when editing, from the stored row. For a new impact
// record_ is not read from storage, and the same statements show what it already holds. It runs
// from the constructor and again through the reload hook.
void frmZAVDetailsRiskImpact::load()
{
    // Marks the cycle as loading until the method returns, so handlers set off by the fills below
    // can tell them from the user's edits.
    DetailsDialogCycle::Loading guard(*cycle_);
    txtRODetails_->setPlainText(gImpactRiskDetails);
    const bool editing = gImpactCriteriaID != 0;
    if (editing) {
        setWindowTitle(QStringLiteral("ZAV - Edit Risk/Opportunity Impact"));
        // The boxes and the saves from one read of the row.
        GetImpactDetails(gImpactRiskID, gImpactLikelihoodID, gImpactCriteriaID, record_, &rowRead_);
        // Remembers which criterion rowRead_ belongs to; cmdSave_Click() reads another row only
        // when the chosen criterion differs from this one.
        rowCriteriaID_ = gImpactCriteriaID;
    }
    GetROCriteria(*sscboCriteria_, false, true, record_.CriteriaName);
    // A criterion retired since keeps its place for the impact that names it.
    if (editing && record_.fCriteriaID != 0 && !sscboCriteria_->selectId(record_.fCriteriaID)) {
        // The tabs separate the three columns, with an empty description at the end: id 7 named
        // Safety gives "7", "Safety" and nothing.
        sscboCriteria_->addItem(QStringLiteral("%1\t%2\t").arg(record_.fCriteriaID).arg(record_.CriteriaName));
        sscboCriteria_->setCurrentRow(sscboCriteria_->rowCount() - 1);
    }
    GetROConsequences(*sscboConsequences_, false, record_.Consequence);
    // Has to come before the matrix and the level below, since both ask opportunity(), which reads
    // the tick box.
    if (record_.IsOpportunity) {
        chkIsOpportunity_->setChecked(true);
        Label11_->setText(QStringLiteral("Calculated Reward:"));
        setBackground(txtRiskReward_, QColor(192, 255, 192));
    }
    txtImpactDetails_->setPlainText(record_.ImpactDetails);
    txtMitigation_->setPlainText(record_.Mitigation);
    // A negative stored id uses this list even while gUseNRVDocInfo is off, so the document
    // already linked can still be looked up.
    if (gUseNRVDocInfo || record_.fQADocID < 0) {
        sscboZAVDocument_->setRows(ImpactDocumentChoices(record_.fQADocID));
        // The list is searched by the positive id: a stored -42 is looked up as 42, and 42 stays
        // 42.
        const qint64 listedDoc = record_.fQADocID < 0 ? -qint64(record_.fQADocID) : record_.fQADocID;
        // An id that the list does not hold falls back to the first row.
        if (!sscboZAVDocument_->selectId(listedDoc))
            sscboZAVDocument_->setCurrentRow(0);
    } else {
        GetLinkableDocumentsList(*sscboZAVDocument_, record_.fQADocID, true, true);
    }

    ShowROMatrix(*ssgrdShowMatrix_, opportunity());
    // While the constructor runs the dialog is not visible and has no final layout, so showEvent()
    // does the fitting; a later reload fits here.
    if (isVisible())
        fitMatrix();
    showLevel();
    // Comes last, so that whatever the fills above reported, the freshly loaded dialog counts as
    // unchanged.
    cycle_->setUnsavedChanges(false);
}

void frmZAVDetailsRiskImpact::showEvent(QShowEvent* event)
{
    fitMatrix();  // the matrix's room is known once the dialog is laid out
    QDialog::showEvent(event);
}

void frmZAVDetailsRiskImpact::fitMatrix()
{
    // The border stays fixed, but at its design size the matrix would hide
    // its last consequences and likelihoods behind scroll bars: the dialog
    // grows until every level shows, as far as the screen lets it.
    ui::DataGrid& grid = *ssgrdShowMatrix_;
    int width = 0;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            width += grid.columnWidth(c);
    int height = 0;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        if (!grid.isRowHidden(r))
            height += grid.rowHeight(r);
    // Compares what the visible columns and rows need with what the viewport offers. Columns
    // totalling 900 pixels in a viewport of 640 ask for 260 more; a matrix that already fits asks
    // for 0, so the dialog never shrinks.
    const QSize grow(std::max(0, width - grid.viewport()->width()), std::max(0, height - grid.viewport()->height()));
    QSize fitted = size() + grow;
    if (const QScreen* screen = this->screen()) {
        // The frame's size less the dialog's own is the title bar and borders, which must fit on
        // the screen as well.
        const QSize room = screen->availableGeometry().size() - (frameGeometry().size() - size());
        // The order matters: the screen limits the growth first, then the present size sets the
        // floor. At 522 wide and wanting 782, a room of 700 gives 700, but a room of 500 leaves
        // 522.
        fitted = fitted.boundedTo(room).expandedTo(size());
    }
    // The size is fixed, so it takes a new fixed size to change it; a plain resize would be held
    // to the old limits.
    if (fitted != size())
        setFixedSize(fitted);
}

// Works out the level from the kind, the likelihood the caller handed over and the chosen
// consequence, with 0 standing for no consequence yet. The likelihood cannot be changed in this
// dialog.
void frmZAVDetailsRiskImpact::showLevel()
{
    const bool kind = opportunity();
    txtRiskReward_->setText(MapRiskLevel(kind ? 1 : 0, std::nullopt,
                                         GetRiskRewardLevel(kind, gImpactLikelihoodID, chosenID(sscboConsequences_))));
}

// The kind decides the matrix, the level, the caption and the colour, so all four change together.
// The matrix is fitted again because its rows and columns have just been refilled.
void frmZAVDetailsRiskImpact::chkIsOpportunity_Click()
{
    if (loading())
        return;
    const bool kind = opportunity();
    ShowROMatrix(*ssgrdShowMatrix_, kind);
    if (isVisible())
        fitMatrix();
    showLevel();
    Label11_->setText(kind ? QStringLiteral("Calculated Reward:") : QStringLiteral("Calculated Risk:"));
    setBackground(txtRiskReward_, kind ? QColor(192, 255, 192) : QColor(255, 192, 192));
    cycle_->edited(DetailsDialogCycle::Trigger::EnableOnly);
}

bool frmZAVDetailsRiskImpact::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtImpactDetails_ || watched == txtMitigation_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return true;  // a TAB never enters the text
    }
    return QDialog::eventFilter(watched, event);
}

// Serves both the Save button and the cycle's save hook. False means nothing was stored, whether a
// choice was missing, the user declined to replace an impact, or the write failed.
bool frmZAVDetailsRiskImpact::cmdSave_Click()
{
    const int criteriaID = chosenID(sscboCriteria_);
    if (criteriaID == 0 || chosenID(sscboConsequences_) == 0) {
        ui::msgBox(QStringLiteral("Please choose the criterion the impact bears on and its consequence."),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, kSaveTitle);
        return false;
    }
    // Another criterion's impact is replaced only when the user says so.
    const bool otherCriterion = gImpactCriteriaID == 0 || criteriaID != gImpactCriteriaID;
    // Storage is asked only for a new impact or a changed criterion: editing the impact of
    // criterion 3 and keeping 3 raises no question, while switching to 5 does if 5 already has an
    // impact. No is the default button, so a hasty Enter replaces nothing.
    if (otherCriterion && ImpactExists(gImpactRiskID, criteriaID) &&
        ui::msgBox(QStringLiteral("This Risk/Opportunity already has an impact relating to %1.\r\n"
                                  "Do you want to replace it?")
                       .arg(sscboCriteria_->text()),
                   ui::Buttons::YesNo, ui::Icon::Question, kSaveTitle, ui::DefaultButton::Second) != ui::Answer::Yes)
        return false;
    if (criteriaID != rowCriteriaID_) {
        // The impact replaced is the one stored when the user agreed to it.
        rowRead_ = ReadROImpactRow(gImpactRiskID, criteriaID);
        rowCriteriaID_ = criteriaID;
    }
    cycle_->setUnsavedChanges(false);
    // A failed write sets the unsaved flag again, so the edits still count as unsaved.
    if (!SaveROImpact(gImpactRiskID, criteriaID)) {
        cycle_->setUnsavedChanges(true);
        return false;
    }
    // Set only after a successful write, because ShowRiskImpactDetails() takes any value but 0 as
    // the criterion that was saved.
    savedCriteria_ = criteriaID;
    return true;
}

// Gathers the boxes into one input and writes it under the current user's name, along with the row
// as last read. Any result other than Failed counts as saved.
bool frmZAVDetailsRiskImpact::SaveROImpact(int riskID, int criteriaID)
{
    RiskImpactInput in;
    in.riskID = riskID;
    in.criteriaID = criteriaID;
    in.criteriaName = sscboCriteria_->text();
    in.isOpportunity = opportunity();
    in.consequenceID = chosenID(sscboConsequences_);
    in.details = txtImpactDetails_->toPlainText();
    in.mitigation = txtMitigation_->toPlainText();
    const int doc = chosenID(sscboZAVDocument_);
    // With gUseNRVDocInfo on, the id is stored negated, the form load() recognises: document 42
    // becomes -42, while no document stays 0.
    in.qaDocID = gUseNRVDocInfo ? -doc : doc;
    // The zav:: prefix is needed: inside the class, the plain name finds this method and hides the
    // free function.
    return zav::SaveROImpact(in, gCurrentUser.UserName, rowRead_) != ImpactSaveResult::Failed;
}

// Goes through the cycle rather than calling accept() directly; the close hook is what ends the
// dialog.
void frmZAVDetailsRiskImpact::cmdClose_Click()
{
    cycle_->close();
}

void frmZAVDetailsRiskImpact::cmdHelp_Click()
{
    // Topic 570 is shown only for an existing impact with the Mitigation Plan page, index 1, in
    // front; a new impact gets 560 on either page.
    ShowHelpContext(gImpactCriteriaID != 0 && sstabRiskImpact_->currentIndex() == 1 ? 570 : 560);
}

}  // namespace zav
