/*
 * Builds and runs the modal dialog that edits one finding, passing its id through
 * gCurrentFindingID. The constructor makes the controls, hands the save, close, reload and check
 * steps to a DetailsDialogCycle as hooks, connects the edits and then loads itself. Loading reads
 * the stored record, fills the lists so that its stored choices can be shown, and sets the locks.
 * Edits report to the cycle, and a save copies the controls into a record, stores it and publishes
 * the id it then has.
 */
#include "surveillance/frmZAVDetailsADIFinding.h"

#include "core/DetailsDialogCycle.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "lists/ConfigState.h"
#include "lists/DocumentLists.h"
#include "lists/EmptyListGuide.h"
#include "lists/ReferenceLists.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/WidgetHelpers.h"
#include "shell/ShellRegistry.h"
#include "surveillance/ADIPickList.h"
#include "vault/VaultDocumentLists.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::named;

namespace {

// A caption with the red mark of a required field.
QWidget* caption(const QString& text, bool required)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(new QLabel(text));
    if (required) {
        auto* mark = new QLabel(QStringLiteral("*"));
        mark->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
        l->addWidget(mark);
    }
    l->addStretch(1);
    return w;
}

// Chooses the row of the id; when no row holds it, adds `row` for it first,
// so that a stored choice the list no longer offers stays the finding's.
void keepChoice(ui::DataCombo& combo, qint64 id, const QString& row)
{
    // selectId does the selecting as well as the test, so a listed id is finished here. An id of 0
    // means nothing was stored and adds no row.
    if (id == 0 || combo.selectId(id))
        return;
    combo.addItem(row);
    combo.selectId(id);
}

// Turns the combo's "no row" id into 0, so callers can test for a choice with a plain comparison
// and store 0 for none.
qint64 chosenID(const ui::DataCombo* combo)
{
    const qint64 id = combo->currentId();
    return id == ui::DataCombo::kNoId ? 0 : id;
}

}  // namespace

int ShowADIFindingDetails(QWidget* parent, int findingID, int adiID)
{
    // Must be set before the dialog is made: the constructor loads at once, and fillLists reads
    // this id for a new finding.
    gCurrentFindingADIID = adiID;
    return ShowDetailsDialog<frmZAVDetailsADIFinding>(parent, gCurrentFindingID, findingID);
}

frmZAVDetailsADIFinding::frmZAVDetailsADIFinding(QWidget* parent) : QDialog(parent)
{
    const auto tw = [this](int twips) { return ui::twips(this, twips); };
    setObjectName(QStringLiteral("frmZAVDetailsADIFinding"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));

    sscboADIList_ = named<ui::DataCombo>("sscboADIList", QStringLiteral("sscboADIList"));
    sscboADIList_->setColumns({ui::GridColumn{QStringLiteral("ADIID"), QString(), 0, true},
                               ui::GridColumn{QStringLiteral("ADIReference"), QStringLiteral("ADI Reference"), 1500},
                               ui::GridColumn{QStringLiteral("ADIType"), QStringLiteral("ADIType"), 3000}},
                              QStringLiteral("ADIReference"));
    sscboADIList_->setMinimumWidth(tw(3000));

    sstabADIFinding_ = named<QTabWidget>("sstabADIFinding");
    txtFinding_ = named<QPlainTextEdit>("txtFinding");
    // The Tab key moves on to the next control instead of typing a tab. Pasted tabs can still get
    // in, which is why the texts also go through ReplaceTabs.
    txtFinding_->setTabChangesFocus(true);
    txtFinding_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFinding_->setMinimumHeight(tw(1800));
    sscboSIRType_ = named<ui::DataCombo>("sscboSIRType", QStringLiteral("sscboSIRType"));
    sscboSIRType_->setColumns({ui::GridColumn{QStringLiteral("SIRTypeID"), QString(), 0, true},
                               ui::GridColumn{QStringLiteral("SIRType"), QString(), 2505}},
                              QStringLiteral("SIRType"));
    sscboZAVDocument_ = named<ui::DataCombo>("sscboZAVDocument", QStringLiteral("sscboZAVDocument"));
    sscboZAVDocument_->setColumns({ui::GridColumn{QStringLiteral("QADocID"), QString(), 0, true},
                                   ui::GridColumn{QStringLiteral("QADocNo"), QStringLiteral("Document Code"), 1800},
                                   ui::GridColumn{QStringLiteral("QADocTitle"), QStringLiteral("Document Title"), 4005},
                                   ui::GridColumn{QStringLiteral("QADocCertificate"), QString(), 0, true}},
                                  QStringLiteral("QADocCertificate"));
    txtClauseNo_ = named<QLineEdit>("txtClauseNo");
    txtClauseNo_->setMaxLength(255);
    txtClauseNo_->setAlignment(Qt::AlignCenter);
    sscboDetermination_ = named<ui::DataCombo>("sscboDetermination", QStringLiteral("sscboDetermination"));
    sscboDetermination_->setColumns({ui::GridColumn{QStringLiteral("ID"), QString(), 0, true},
                                     ui::GridColumn{QStringLiteral("Determination"), QString(), 1995}},
                                    QStringLiteral("Determination"));
    chkResolved_ = named<QCheckBox>("chkResolved", QStringLiteral("Finding Resolved:"));
    // Right-to-left layout puts the box to the right of its caption.
    chkResolved_->setLayoutDirection(Qt::RightToLeft);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(caption(QStringLiteral("Finding Details:"), true), 0, 0, 1, 4);
    grid->addWidget(txtFinding_, 1, 0, 1, 4);
    grid->addWidget(caption(QStringLiteral("SIR Type:"), true), 2, 0);
    grid->addWidget(sscboSIRType_, 2, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("ZAV Document:"), false), 3, 0);
    grid->addWidget(sscboZAVDocument_, 3, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Clause No:"), false), 4, 0);
    grid->addWidget(txtClauseNo_, 4, 1);
    grid->addWidget(caption(QStringLiteral("Determination:"), false), 5, 0);
    grid->addWidget(sscboDetermination_, 5, 1);
    grid->addWidget(chkResolved_, 5, 2, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    sstabADIFinding_->addTab(page, QStringLiteral("Finding"));

    const ui::DetailsButtonBar bar = ui::makeDetailsButtonBar(
        this, [this] { cmdSave_Click(); }, [this] { cmdClose_Click(); }, [this] { cmdHelp_Click(); });
    cmdHelp_ = bar.help;
    cmdHelp_->setToolTip(QStringLiteral("Help on NRV setup "));
    cmdSave_ = bar.save;
    cmdClose_ = bar.close;

    auto* top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("ADI Reference:"), true));
    top->addWidget(sscboADIList_, 1);
    ui::stackDetailsDialog(this, top, sstabADIFinding_, bar);
    setMinimumWidth(tw(8400));

    DetailsDialogCycle::Hooks hooks;
    // Text made only of blanks, tabs or line breaks counts as empty here. The two required lists
    // are checked separately, in blankRequiredField.
    hooks.saveRule = [this] { return !ReplaceTabs(txtFinding_->toPlainText().trimmed(), QString()).isEmpty(); };
    hooks.save = [this] {
        cmdSave_->setEnabled(false);
        // A copy is enough: on success SaveADIFinding itself puts the id into record_ and
        // gCurrentFindingID, so the changed local is not needed afterwards.
        int id = record_.FindingID;
        if (!SaveADIFinding(id)) {
            // Nothing was stored: what was typed stays savable.
            cmdSave_->setEnabled(true);
            return false;
        }
        // The locks depend on the Resolved box, which may have changed since they were last set.
        // An officer who saves a finding as resolved finds its texts read-only from here on.
        LockFindingControls();
        // The dialog stays open on the stored finding.
        setWindowTitle(QStringLiteral("ZAV - Edit Surveillance Finding"));
        return true;
    };
    hooks.close = [this] { accept(); };
    // With id 0 there is no stored row to read, and load would take its new-finding branch and
    // clear what was typed.
    hooks.reload = [this] {
        if (gCurrentFindingID != 0)
            load();
    };
    // Gives the caption of the first required list without a choice, or an empty string when both
    // have one.
    hooks.blankRequiredField = [this] {
        if (chosenID(sscboADIList_) < 1)
            return QStringLiteral("ADI Reference");
        return chosenID(sscboSIRType_) > 0 ? QString() : QStringLiteral("SIR Type");
    };
    // Has to exist before load runs, since load dereferences cycle_, and before the handlers below
    // can reach it.
    cycle_ = std::make_unique<DetailsDialogCycle>(cmdSave_, QStringLiteral("ZAV - Update ADI Finding"), hooks);

    for (ui::DataCombo* combo : {sscboADIList_, sscboSIRType_, sscboZAVDocument_})
        connect(combo, &QComboBox::activated, this, [this] { UpdateFindingSaveButton(); });
    // Choosing Passed ticks Resolved and choosing Failed clears it, but the user can still change
    // the box afterwards. setChecked does not emit clicked, so the box's own handler stays silent
    // and the save button is updated here.
    connect(sscboDetermination_, &QComboBox::activated, this, [this] {
        chkResolved_->setChecked(sscboDetermination_->text() == QLatin1String("Passed"));
        UpdateFindingSaveButton();
    });
    // The finding's types are the improvement request types, set up in that module.
    GuideEmptyList(*sscboSIRType_,
                   {QStringLiteral("improvement types"),
                    QStringLiteral("ZAV Modules > Non-Conformance & Improvement > Configure Module, Types"),
                    QStringLiteral("ZAV - SIR Type"),
                    [] { ConfigureModule(ZavModule::NonConformanceAndImprovement); },
                    [this] {
                        // Reads the types again after the setup, with the same arguments fillLists
                        // uses for a new finding.
                        GetSIRTypes(*sscboSIRType_, QStringLiteral("Opportunity"), false, true);
                        UpdateFindingSaveButton();
                    }});
    // Unlike activated and clicked, textChanged also fires when the program sets the text, so load
    // triggers these two handlers as well.
    connect(txtFinding_, &QPlainTextEdit::textChanged, this, [this] { UpdateFindingSaveButton(); });
    connect(txtClauseNo_, &QLineEdit::textChanged, this, [this] { UpdateFindingSaveButton(); });
    connect(chkResolved_, &QCheckBox::clicked, this, [this] { UpdateFindingSaveButton(); });

    load();
}

// Defaulted here rather than in the header, because unique_ptr needs the complete
// DetailsDialogCycle to delete it and the header only declares the class.
frmZAVDetailsADIFinding::~frmZAVDetailsADIFinding() = default;

void frmZAVDetailsADIFinding::load()
{
    // Stays in scope for the whole of load, covering the textChanged signals that filling the text
    // fields sends.
    DetailsDialogCycle::Loading loading(*cycle_);
    // Row numbers match the ids, so the stored Failed flag picks row 1 and its absence row 0.
    sscboDetermination_->setRows({QStringLiteral("0\tPassed"), QStringLiteral("1\tFailed")});
    if (gCurrentFindingID != 0) {
        setWindowTitle(QStringLiteral("ZAV - Edit Surveillance Finding"));
        // Comes before fillLists, which takes the activity, type and document to keep from
        // record_.
        GetADIFindingDetails(gCurrentFindingID, record_, &rowRead_);
        fillLists();
        txtFinding_->setPlainText(record_.FindingDetails);
        txtClauseNo_->setText(record_.ClauseNo);
        sscboDetermination_->setCurrentRow(record_.Failed ? 1 : 0);
        chkResolved_->setChecked(record_.Resolved);
        // Comes after the Resolved box is set, because the locks are worked out from the box and
        // not from the record.
        LockFindingControls();
    } else {
        setWindowTitle(QStringLiteral("ZAV - New Surveillance Finding"));
        // A blank record and a blank row-as-read keep values of an earlier finding out of the
        // first save.
        record_ = ADIFindingRecord();
        rowRead_ = RowAsRead();
        fillLists();
        txtFinding_->clear();
        txtClauseNo_->clear();
        sscboDetermination_->setCurrentRow(0);
        // Set by hand to agree with Passed, since setCurrentRow does not emit activated and the
        // Determination handler does not run.
        chkResolved_->setChecked(true);
    }
    // Comes last, so that the signals sent while filling leave no unsaved change behind.
    cycle_->setUnsavedChanges(false);
}

void frmZAVDetailsADIFinding::fillLists()
{
    const bool existing = gCurrentFindingID != 0;
    const int adiID = existing ? record_.ADIID : gCurrentFindingADIID;
    GetADIsList(*sscboADIList_, true, false, false, false, adiID);
    // The row has one cell for each column of the list; the activity's type is not in the text
    // given here and stays blank.
    if (existing)
        keepChoice(*sscboADIList_, record_.ADIID, QStringLiteral("%1\t%2\t").arg(record_.ADIID).arg(record_.ADIReference));

    GetSIRTypes(*sscboSIRType_, existing ? record_.SIRType : QStringLiteral("Opportunity"), false, true);
    if (existing && record_.SIRTypeID > 0 && !record_.SIRType.isEmpty())
        keepChoice(*sscboSIRType_, record_.SIRTypeID, QStringLiteral("%1\t%2").arg(record_.SIRTypeID).arg(record_.SIRType));

    // The sign tells the two document sources apart: vault documents are stored as negative ids,
    // linkable ones as positive. A stored -57 is queried as 57, added as a row with id 57 if the
    // list lacks it, and saved as -57 again.
    const int documentID = existing ? record_.QADocID : 0;
    if (gUseNRVDocInfo) {
        VaultDocumentListQuery query;
        query.workStatuses = QStringLiteral("46");
        query.createdFrom = QDate(1930, 1, 1);
        query.createdTo = sys::today();
        query.documentID = documentID < 0 ? -documentID : documentID;
        RetrieveVaultDocumentList(*sscboZAVDocument_, query);
        // A stored vault document no longer offered keeps its id.
        if (documentID < 0)
            keepChoice(*sscboZAVDocument_, -documentID, QStringLiteral("%1\t\t\t").arg(-documentID));
    } else {
        GetLinkableDocumentsList(*sscboZAVDocument_, documentID, true, true);
    }
}

// The edit handlers of all controls end here, so a new control needs only to be connected to this
// method to take part in the save rule.
void frmZAVDetailsADIFinding::UpdateFindingSaveButton()
{
    cycle_->edited(DetailsDialogCycle::Trigger::Rule);
}

void frmZAVDetailsADIFinding::LockFindingControls()
{
    const int level = gCurrentUser.ZAVAccessLevel;
    const bool resolved = chkResolved_->isChecked();
    // Administrators may edit in either state, officers only while the finding is unresolved. An
    // officer can still clear Resolved on a locked finding, but the fields open only after the
    // save, as a click on the box does not call this method.
    const bool textsOpen = level >= kLevelAdministrator || (level == kLevelOfficer && !resolved);
    txtFinding_->setReadOnly(!textsOpen);
    txtClauseNo_->setReadOnly(!textsOpen);
    sscboADIList_->setEnabled(level >= kLevelAdministrator);
    for (ui::DataCombo* combo : {sscboSIRType_, sscboZAVDocument_, sscboDetermination_})
        combo->setEnabled(textsOpen);
    chkResolved_->setEnabled(level >= kLevelOfficer);
}

bool frmZAVDetailsADIFinding::SaveADIFinding(int& findingID)
{
    // Works on a copy, so a failed store leaves record_ as it was. Fields without a control here
    // keep their loaded values.
    ADIFindingRecord stored = record_;
    stored.FindingID = findingID;
    stored.ADIID = int(chosenID(sscboADIList_));
    stored.ADIReference = sscboADIList_->text();
    stored.SIRTypeID = int(chosenID(sscboSIRType_));
    stored.SIRType = sscboSIRType_->text();
    const int document = int(chosenID(sscboZAVDocument_));
    // No choice gives 0, which negating leaves at 0, so "no document" is the same in both modes.
    stored.QADocID = gUseNRVDocInfo ? -document : document;
    stored.ClauseNo = txtClauseNo_->text();
    stored.FindingDetails = txtFinding_->toPlainText();
    // Anything but Passed counts as failed, including an empty text.
    stored.Failed = sscboDetermination_->text() != QLatin1String("Passed");
    stored.Resolved = chkResolved_->isChecked();
    // The zav:: is needed: inside the class the plain name finds this method, which hides the
    // store function.
    if (!zav::SaveADIFinding(stored, rowRead_))
        return false;
    // The kept record holds the cleaned texts, while the controls go on showing them as typed.
    stored.ClauseNo = ReplaceTabs(stored.ClauseNo.trimmed(), QString());
    stored.FindingDetails = ReplaceTabs(stored.FindingDetails.trimmed(), QString());
    record_ = stored;
    findingID = stored.FindingID;
    // Lets the reload hook and load treat a new finding as an existing one from now on, and gives
    // ShowADIFindingDetails the id to return.
    gCurrentFindingID = stored.FindingID;
    return true;
}

void frmZAVDetailsADIFinding::cmdSave_Click()
{
    cycle_->save();
}

void frmZAVDetailsADIFinding::cmdClose_Click()
{
    cycle_->close();
}

void frmZAVDetailsADIFinding::cmdHelp_Click()
{
    // The help topic belongs to the first tab; a further tab would need its own case here.
    if (sstabADIFinding_->currentIndex() == 0)
        ShowHelpContext(2080);
}

}  // namespace zav
