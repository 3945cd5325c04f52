// The controls of the document details dialog, its tabs and the signals
// that reach its handlers; what the handlers do is in
// frmZAVDetailsDocInfo.cpp.
#include "documents/frmZAVDetailsDocInfo.h"

#include "documents/DocDetailsRules.h"
#include "documents/VersionFile.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/WidgetHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zav {

using ui::gridColumn;
using ui::named;
using ui::namedCombo;

// Builds the dialog's widgets, lays them out on three tab pages and then wires their signals; no
// data is loaded here. Boxes that belong to an array are appended in index order, so the header's
// enums can address them from then on. Edits and choices by the user flow through the connections
// at the end into the handlers, several of them straight into UpdateDocSaveEnabled. Those
// connections come last because they need the controls to exist. It has to run before anything
// touches the control members, which are null until then.
void frmZAVDetailsDocInfo::build()
{
    // Sizes are written in twips, twentieths of a point, and converted for this widget. The width
    // of 8400 is 420 points, a little under 6 inches.
    const auto twips = [this](int value) { return ui::twips(this, value); };
    resize(twips(8400), twips(7000));

    // Boxes start out read-only, so one that is to take typing must be unlocked after build. A
    // maxLength of 0 means that no limit is set here and QLineEdit keeps its own default.
    const auto line = [](const char* name, int maxLength) {
        auto* box = named<QLineEdit>(name);
        if (maxLength > 0)
            box->setMaxLength(maxLength);
        box->setReadOnly(true);
        return box;
    };
    // The required flag is handed to the caption and nowhere else; setting it here does not tie
    // the field to the save.
    const auto label = [](const char* text, bool required = false) { return ui::caption(QLatin1String(text), required); };

    // Identification.
    auto* identification = new QWidget;
    identification->setObjectName(QStringLiteral("fraIdentification"));
    sscboDocType_ = namedCombo("sscboDocType",
                               {gridColumn("TypeID", "TypeID", 0, true), gridColumn("TypeName", "Type", 3000),
                                gridColumn("TemplatePath", "TemplatePath", 0, true), gridColumn("OpenAsPDF", "PDF", 0, true),
                                gridColumn("ReviewIntervalMonths", "Review", 0, true),
                                gridColumn("CodeProforma", "Code", 900), gridColumn("Active", "Active", 0, true)},
                               QStringLiteral("TypeName"));
    sscboZAVSystem_ = namedCombo("sscboZAVSystem",
                                 {gridColumn("SystemID", "SystemID", 0, true), gridColumn("SystemNumber", "System No", 1000),
                                  gridColumn("SystemName", "System", 2600)},
                                 QStringLiteral("SystemName"));
    sscboPriority_ = namedCombo("sscboPriority", {gridColumn("ID", "ID", 0, true), gridColumn("Name", "Priority", 1500)},
                                QStringLiteral("Name"));
    sscboThemes_ = namedCombo("sscboThemes",
                              {gridColumn("ID", "ID", 0, true), gridColumn("Title", "Title", 2600),
                               gridColumn("Details", "Details", 3000)},
                              QStringLiteral("Title"));
    dtpDateCreated_ = new ui::DatePicker(QStringLiteral("dtpDateCreated"));
    // The order must follow the Detail enum, because the loop appends and later code indexes by
    // the enum: txtDocDetail_4 is the fifth entry and so txtDocDetail_[kAuthor]. An entry inserted
    // in the middle would shift the boxes after it.
    const std::pair<const char*, int> details[] = {{"txtDocDetail_0", 100}, {"txtDocDetail_1", 200}, {"txtDocDetail_2", 0},
                                                   {"txtDocDetail_3", 100}, {"txtDocDetail_4", 255}, {"txtDocDetail_5", 255}};
    for (const auto& [name, length] : details)
        txtDocDetail_ << line(name, length);
    txtDocDetail_[kVariantLevel]->setAlignment(Qt::AlignCenter);
    // Disabled on top of read-only, so the box cannot take the focus either.
    txtDocDetail_[kVariantLevel]->setEnabled(false);
    txtDocDetail_[kVariantLevel]->setFixedWidth(twips(700));
    txtAuthorCopy_ = named<QLineEdit>("txtAuthorCopy");
    // Hidden explicitly while it has no parent yet, so it stays hidden when the dialog is shown.
    // In the grid it then takes up no room.
    txtAuthorCopy_->hide();

    // The controls were made without a parent; adding them to this layout makes them children of
    // the page, which then deletes them.
    auto* id = new QGridLayout(identification);
    id->addWidget(label("Document Type:", true), 0, 0);
    id->addWidget(sscboDocType_, 0, 1, 1, 2);
    id->addWidget(label("ZAV System:", true), 1, 0);
    id->addWidget(sscboZAVSystem_, 1, 1, 1, 2);
    id->addWidget(label("Document Code:"), 2, 0);
    id->addWidget(txtDocDetail_[kCode], 2, 1, 1, 2);
    id->addWidget(label("Document Title:", true), 3, 0);
    id->addWidget(txtDocDetail_[kTitle], 3, 1, 1, 2);
    id->addWidget(label("Variant Level:"), 4, 0);
    // The one row that splits the field area: the narrow level box takes column 1 and the
    // definition column 2, where most other fields span both.
    id->addWidget(txtDocDetail_[kVariantLevel], 4, 1);
    id->addWidget(txtDocDetail_[kDefinition], 4, 2);
    id->addWidget(label("Author:", true), 5, 0);
    id->addWidget(txtDocDetail_[kAuthor], 5, 1, 1, 2);
    id->addWidget(txtAuthorCopy_, 5, 3);
    id->addWidget(label("Date Created:", true), 6, 0);
    // The alignment keeps the picker at its own width instead of stretching it over both columns.
    id->addWidget(dtpDateCreated_, 6, 1, 1, 2, Qt::AlignLeft);
    id->addWidget(label("Priority:"), 7, 0);
    id->addWidget(sscboPriority_, 7, 1, 1, 2, Qt::AlignLeft);
    id->addWidget(label("Office Location:"), 8, 0);
    id->addWidget(txtDocDetail_[kOffice], 8, 1, 1, 2);
    // The & makes Alt+E the shortcut, and a QLabel needs a buddy for that to move the focus to the
    // combo.
    auto* theme = new QLabel(QStringLiteral("Th&eme:"));
    theme->setBuddy(sscboThemes_);
    id->addWidget(theme, 9, 0);
    id->addWidget(sscboThemes_, 9, 1, 1, 2);
    // Column 2 takes the spare width, as column 1 holds the fixed-width level box. Row 10 is empty
    // and takes the spare height, which keeps the fields together at the top.
    id->setColumnStretch(2, 1);
    id->setRowStretch(10, 1);

    // Change Control.
    pageChange_ = new QWidget;
    pageChange_->setObjectName(QStringLiteral("fraChangeControl"));
    // Same rule as for the details: the order must match the Change enum, so that txtDocChange_3
    // is txtDocChange_[kApprover]. The two entries with length 0 are the version and the next
    // review, both disabled below.
    const std::pair<const char*, int> changes[] = {{"txtDocChange_0", 255}, {"txtDocChange_1", 255}, {"txtDocChange_2", 0},
                                                   {"txtDocChange_3", 255}, {"txtDocChange_4", 0}};
    for (const auto& [name, length] : changes)
        txtDocChange_ << line(name, length);
    txtDocChange_[kVersion]->setAlignment(Qt::AlignCenter);
    txtDocChange_[kVersion]->setEnabled(false);
    txtDocChange_[kVersion]->setFixedWidth(twips(700));
    txtDocChange_[kNextReview]->setEnabled(false);
    txtOwnerCopy_ = named<QLineEdit>("txtOwnerCopy");
    txtOwnerCopy_->hide();
    txtApproverCopy_ = named<QLineEdit>("txtApproverCopy");
    txtApproverCopy_->hide();
    sscboWorkStatus_ = namedCombo("sscboWorkStatus", {gridColumn("ID", "ID", 0, true), gridColumn("Name", "Status", 2000)},
                                  QStringLiteral("Name"));
    dtpDateApproved_ = new ui::DatePicker(QStringLiteral("dtpDateApproved"));
    cmdNotify_ = named<QPushButton>("cmdNotify", QStringLiteral("&Notify"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
    // field could then trigger this one.
    cmdNotify_->setAutoDefault(false);
    cmdNotify_->hide();
    txtDocHistory_ = named<QPlainTextEdit>("txtDocHistory");
    txtDocHistory_->setReadOnly(true);
    txtDocHistory_->setTabChangesFocus(true);
    // These three captions are kept in members, unlike the others on the page, so that code
    // outside build can reach them.
    lblApprovedOn_ = new QLabel(QStringLiteral("Approved On:"));
    lblApprovedBy_ = new QLabel(QStringLiteral("Approved By:"));
    lblNextReview_ = new QLabel(QStringLiteral("Next Review:"));
    auto* ch = new QGridLayout(pageChange_);
    ch->addWidget(label("Owner Name:", true), 0, 0);
    ch->addWidget(txtDocChange_[kOwner], 0, 1, 1, 3);
    ch->addWidget(txtOwnerCopy_, 0, 4);
    ch->addWidget(label("Contact/Email:"), 1, 0);
    ch->addWidget(txtDocChange_[kContact], 1, 1, 1, 3);
    ch->addWidget(label("Version:", true), 2, 0);
    ch->addWidget(txtDocChange_[kVersion], 2, 1, Qt::AlignLeft);
    ch->addWidget(label("Work Status:", true), 2, 2);
    ch->addWidget(sscboWorkStatus_, 2, 3);
    ch->addWidget(lblApprovedOn_, 3, 0);
    ch->addWidget(dtpDateApproved_, 3, 1, Qt::AlignLeft);
    ch->addWidget(lblApprovedBy_, 3, 2);
    ch->addWidget(txtDocChange_[kApprover], 3, 3);
    ch->addWidget(txtApproverCopy_, 3, 4);
    ch->addWidget(lblNextReview_, 4, 0);
    ch->addWidget(txtDocChange_[kNextReview], 4, 1);
    ch->addWidget(cmdNotify_, 4, 3, Qt::AlignLeft);
    ch->addWidget(new QLabel(QStringLiteral("History Log:")), 5, 0, Qt::AlignTop);
    ch->addWidget(txtDocHistory_, 5, 1, 1, 3);
    ch->setColumnStretch(3, 1);
    // The history log takes the spare height, so no empty filler row is needed on this page.
    ch->setRowStretch(5, 1);

    // Options.
    pageOptions_ = new QWidget;
    pageOptions_->setObjectName(QStringLiteral("fraCreateDocument"));
    const char* const captions[] = {"Create a new Microsoft Office document",
                                    "Use the Approved Template for this Document Type",
                                    "Copy the currently selected Document", "Import the Document from an external file",
                                    "Link to an external file, Folder or URL"};
    // The index i is at once the caption, the number in the object name, the position in
    // optDocSource_ and the argument of optDocSource_Click. Reordering the captions therefore
    // changes what the kSource constants select.
    for (int i = 0; i < 5; ++i) {
        // The Latin-1 bytes are a temporary that lives until the end of this statement, so the
        // name pointer is valid during the call to named and not after it.
        auto* option = named<QRadioButton>(QStringLiteral("optDocSource_%1").arg(i).toLatin1().constData(),
                                           QLatin1String(captions[i]));
        optDocSource_ << option;
        // The signal clicked reports the user's click and not setChecked, so checking an option
        // from code does not run the handler. The index is captured by value, since i is gone when
        // the click comes.
        connect(option, &QRadioButton::clicked, this, [this, i] { optDocSource_Click(i); });
    }
    // The start state is a new Office document; the template option, the preview, the external
    // path and its select button are disabled to begin with.
    optDocSource_[kSourceNewOffice]->setChecked(true);
    optDocSource_[kSourceTemplate]->setEnabled(false);
    sscboOfficeList_ = namedCombo("sscboOfficeList",
                                  {gridColumn("ID", "ID", 0, true), gridColumn("Title", "Title", 2600),
                                   gridColumn("Details", "Details", 3400), gridColumn("FileVersionExt", "", 0, true),
                                   gridColumn("FileNameExt", "", 0, true)},
                                  QStringLiteral("Title"));
    sscboOfficeList_->setToolTip(QStringLiteral("Select an Office type "));
    cmdPreview_ = named<QPushButton>("cmdPreview", QStringLiteral("Preview"));
    cmdPreview_->setEnabled(false);
    txtExternalPathUrl_ = named<QPlainTextEdit>("txtExternalPathUrl");
    txtExternalPathUrl_->setEnabled(false);
    // Tab moves on to the next control instead of putting a tab character into the path.
    txtExternalPathUrl_->setTabChangesFocus(true);
    txtExternalPathUrl_->setFixedHeight(twips(900));
    btnSelectSource_ = named<QPushButton>("btnSelectSource", QStringLiteral("..."));
    btnSelectSource_->setEnabled(false);
    for (QPushButton* b : {cmdPreview_, btnSelectSource_})
        b->setAutoDefault(false);
    auto* op = new QGridLayout(pageOptions_);
    op->addWidget(optDocSource_[0], 0, 0);
    op->addWidget(sscboOfficeList_, 0, 1);
    op->addWidget(optDocSource_[1], 1, 0);
    op->addWidget(cmdPreview_, 1, 1, Qt::AlignLeft);
    op->addWidget(optDocSource_[2], 2, 0, 1, 2);
    op->addWidget(optDocSource_[3], 3, 0, 1, 2);
    op->addWidget(optDocSource_[4], 4, 0, 1, 2);
    op->addWidget(txtExternalPathUrl_, 5, 0, 1, 2);
    // Top alignment keeps the button level with the first line of the taller path box.
    op->addWidget(btnSelectSource_, 5, 2, Qt::AlignTop);
    op->setColumnStretch(1, 1);
    op->setRowStretch(6, 1);

    sstabDocInfo_ = named<QTabWidget>("sstabDocInfo");
    // The tabs must be added in the order of the Page enum, whose values are the tab indexes:
    // Change Control is added second and has index 1.
    sstabDocInfo_->addTab(identification, QStringLiteral("Identification"));
    sstabDocInfo_->addTab(pageChange_, QStringLiteral("Change Control"));
    sstabDocInfo_->addTab(pageOptions_, QStringLiteral("Options"));

    const ui::DetailsButtonBar bar = makeButtonBar([this] { cmdHelp_Click(); }, 450);
    auto* root = new QVBoxLayout(this);
    root->addWidget(sstabDocInfo_, 1);
    root->addLayout(bar.layout);

    // Events.
    connect(sscboDocType_, &QComboBox::activated, this, [this] { docTypeChosen(); });
    connect(sscboWorkStatus_, &QComboBox::activated, this, [this] { workStatusChosen(); });
    for (ui::DataCombo* combo : {sscboPriority_, sscboThemes_, sscboZAVSystem_})
        connect(combo, &QComboBox::activated, this, [this] { UpdateDocSaveEnabled(); });
    // Picking an Office type implies the new document option, whichever option was checked before.
    // Because setChecked does not send clicked, the option's handler has to be called here as
    // well.
    connect(sscboOfficeList_, &QComboBox::activated, this, [this] {
        optDocSource_[kSourceNewOffice]->setChecked(true);
        optDocSource_Click(kSourceNewOffice);
    });
    connect(dtpDateCreated_, &ui::DatePicker::dateChanged, this, [this] { UpdateDocSaveEnabled(); });
    connect(dtpDateApproved_, &ui::DatePicker::dateChanged, this, [this] { approvalDateChanged(); });
    // Unlike textEdited on the line edits below, textChanged is also sent when code sets the text,
    // so a path filled in by the program updates the Save state too.
    connect(txtExternalPathUrl_, &QPlainTextEdit::textChanged, this, [this] { UpdateDocSaveEnabled(); });
    connect(btnSelectSource_, &QPushButton::clicked, this, [this] { SelectDocSourceFile(); });
    connect(cmdPreview_, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    // The joined list is a temporary copy of the pointers, covering the six detail and five change
    // boxes. The filter lets eventFilter see their events before the boxes do.
    for (QLineEdit* box : txtDocDetail_ + txtDocChange_) {
        box->installEventFilter(this);
        // A paste or a cut is judged by the text it leaves.
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            // Asked at the time of the edit, not once when connecting, because the boxes are still
            // read-only at this point.
            if (!box->isReadOnly())
                UpdateDocSaveEnabled();
        });
    }
}

}  // namespace zav
