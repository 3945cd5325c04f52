/*
 * Builds three modal dialogs: the About box, the release notes and the system information. The
 * About box is the entry point and opens each of the other two as a child that lives only while
 * its exec() runs. The notes dialog keeps list row, pane index and note index the same number, so
 * a row selects its pane and the save command asks which pane is showing. Note contents, target
 * path rules and system lines come from helpers in ReleaseNotes.h and SystemInfo.h; the code here
 * handles layout, prompts and the order of the save steps.
 */
#include "shell/frmZAVAbout.h"

#include "core/StartUp.h"
#include "platform/config/WholeFile.h"
#include "platform/ui/Prompt.h"
#include "shell/ReleaseNotes.h"
#include "shell/ShellUi.h"
#include "shell/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace zav {

namespace {

// Paints the banner in code, every size following from the height except the fixed 6 pixel inset.
// With a height of 100 the disc is 88 pixels across, its letter 50 pixels high, and the name
// starts at x = 125 in a 66 pixel font.
QPixmap logo()
{
    const int width = shellui::px(6000);
    const int height = shellui::px(1300);
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 128, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(0, 0, height, height).adjusted(6, 6, -6, -6));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height / 2);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, height, height), Qt::AlignCenter, QStringLiteral("Z"));
    painter.setPen(QColor(31, 78, 121));
    font.setPixelSize(height * 2 / 3);
    painter.setFont(font);
    painter.drawText(QRect(height + height / 4, 0, width - height, height), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Zavora"));
    return picture;
}

// The parent owns the line, so callers only place it in a layout.
QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #a0a0a0;"));
    return line;
}

}  // namespace

// --- About ---------------------------------------------------------------------

frmZAVAbout::frmZAVAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVAbout"));
    setWindowTitle(QStringLiteral("About Zavora"));
    // Replaces the whole flag set, so just the title bar and close button are asked for; on
    // Windows the last hint also gives the border of a dialog that can't be resized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    shellui::setBackground(this, Qt::white);
    auto* layout = new QVBoxLayout(this);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(logo());
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);
    layout->addWidget(rule(this));

    auto* band = new QLabel(QStringLiteral("One integrated system for quality, safety, environment and risk"), this);
    band->setObjectName(QStringLiteral("Label1"));
    band->setAlignment(Qt::AlignCenter);
    band->setStyleSheet(QStringLiteral("background-color: #808080; color: white; font-weight: bold; "
                                       "font-style: italic; padding: 6px;"));
    layout->addWidget(band);

    lblVersion_ = new QLabel(QStringLiteral("Version ") + GetVersionText(), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblVersion_->setAlignment(Qt::AlignRight);
    layout->addWidget(lblVersion_);
    auto* notice = new QLabel(QStringLiteral("Zavora is freeware by Orlix. This program is protected by copyright "
                                             "law; it may be used, but not sold or changed."),
                              this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    notice->setWordWrap(true);
    layout->addWidget(notice);
    layout->addWidget(rule(this));

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* whatsNew = new QPushButton(QStringLiteral("What's New"), this);
    whatsNew->setObjectName(QStringLiteral("cmdWhatsNew"));
    // The mnemonics differ on purpose of use: Alt+S opens the system information and Alt+L closes,
    // so neither key is shared within the dialog.
    auto* sysInfo = new QPushButton(QStringLiteral("Sy&stem Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    auto* close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(whatsNew);
    buttons->addStretch(1);
    buttons->addWidget(sysInfo);
    buttons->addWidget(close);
    connect(whatsNew, &QPushButton::clicked, this, [this] { cmdWhatsNew_Click(); });
    connect(sysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void frmZAVAbout::cmdWhatsNew_Click()
{
    frmHOJWhatsNew dialog(this);
    dialog.exec();
}

// The try block takes in the constructor as well as exec(), because the dialog gathers its lines
// while being built. A standard exception thrown there ends in the message box, and the About box
// stays open.
void frmZAVAbout::StartSysInfo()
{
    try {
        frmZAVSystemInfo dialog(this);
        dialog.exec();
    } catch (const std::exception&) {
        ui::msgBox(QStringLiteral("System Information Is Unavailable At This Time"), ui::Buttons::OKOnly,
                   ui::Icon::None, QStringLiteral("Zavora"));
    }
}

// --- What's New ----------------------------------------------------------------

frmHOJWhatsNew::frmHOJWhatsNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHOJWhatsNew"));
    setWindowTitle(QStringLiteral("Zavora - What's New"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(shellui::px(9600), shellui::px(6600));
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    layout->addLayout(left);
    lstBuildNotes_ = new QListWidget(this);
    lstBuildNotes_->setObjectName(QStringLiteral("lstBuildNotes"));
    lstBuildNotes_->setStyleSheet(QStringLiteral("QListWidget { background-color: rgb(255, 255, 225); }"));
    lstBuildNotes_->setFixedWidth(shellui::px(3000));
    left->addWidget(lstBuildNotes_, 1);
    auto* save = new QToolButton(this);
    save->setObjectName(QStringLiteral("cmdSaveToDisk"));
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setToolTip(QStringLiteral("Save As..."));
    left->addWidget(save);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    auto* panes = new QGridLayout;
    right->addLayout(panes, 1);
    // Both panes share grid cell (0, 0) and start hidden, so showing one never moves the layout.
    // The loop must fill every slot of rtbWhatsNew_, since lstBuildNotes_Click hides each slot
    // without a null check.
    for (int i = 0; i < 2; ++i) {
        auto* pane = new QTextBrowser(this);
        pane->setObjectName(shellui::arrayName(QStringLiteral("rtbWhatsNew"), i));
        pane->setHtml(ReleaseNotesHtml(i));
        pane->hide();
        panes->addWidget(pane, 0, 0);
        rtbWhatsNew_[size_t(i)] = pane;
    }
    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("C&lose"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    buttons->addWidget(ok);

    // Connected before the list is filled, so that the initial selection below already runs
    // through the handler.
    connect(lstBuildNotes_, &QListWidget::currentRowChanged, this, [this](int row) { lstBuildNotes_Click(row); });
    connect(save, &QToolButton::clicked, this, [this] { cmdSaveToDisk_Click(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    lstBuildNotes_->addItems(ReleaseNoteTitles());
    lstBuildNotes_->setCurrentRow(1);
    // Needed when the list has fewer than two titles: row 1 then selects nothing, no signal
    // arrives, and without this call no pane would show. Otherwise the handler has shown it
    // already and the call changes nothing.
    rtbWhatsNew_[1]->show();
}

// Hides all panes first, then shows the one matching the row. Row -1, which the list sends when
// nothing is current, or a row beyond the panes leaves none showing, and saving then does nothing.
void frmHOJWhatsNew::lstBuildNotes_Click(int row)
{
    for (QTextBrowser* pane : rtbWhatsNew_)
        pane->hide();
    if (row >= 0 && row < int(rtbWhatsNew_.size()))
        rtbWhatsNew_[size_t(row)]->show();
}

// Tests isHidden() rather than isVisible(), because a child counts as not visible until its dialog
// is on screen. The answer is therefore right even before exec(). Returns -1 when every pane is
// hidden.
int frmHOJWhatsNew::visiblePane() const
{
    for (int i = 0; i < int(rtbWhatsNew_.size()); ++i)
        if (!rtbWhatsNew_[size_t(i)]->isHidden())
            return i;
    return -1;
}

// Runs in a fixed order: choose a path, check the space, confirm and remove an existing file, then
// write. Once a pane is found, every way out gives the focus back to it, whether the save
// succeeds, fails or is cancelled.
void frmHOJWhatsNew::cmdSaveToDisk_Click()
{
    const int pane = visiblePane();
    if (pane < 0)
        return;
    QTextBrowser* shown = rtbWhatsNew_[size_t(pane)];
    const QString proposed = ReleaseNotesFileName(lstBuildNotes_->currentRow());
    QString path;
    // Repeats until a path passes the space check or the user cancels, which arrives as an empty
    // path. Each round proposes the same file name again.
    for (;;) {
        const ui::SaveFileChoice chosen =
            ui::saveFileChoiceBox(QStringLiteral("Save As..."), QString(), proposed,
                                  QStringLiteral("Rich Text (*.rtf)|*.rtf|Text File (*.txt)|*.txt "), 1);
        if (chosen.path.isEmpty()) {
            shown->setFocus();
            return;
        }
        path = ReleaseNotesTargetPath(chosen.path, chosen.filterIndex);
        // Looks at the folder, since the file itself may not exist yet. When the volume can't be
        // queried the check is skipped, and a full disk then shows up as a failed write.
        const QStorageInfo storage(QFileInfo(path).absolutePath());
        if (storage.isValid() && storage.isReady() && storage.bytesAvailable() >= 0 &&
            !EnoughFreeSpace(storage.bytesAvailable())) {
            ui::msgBox(QStringLiteral("Insufficient disk space!"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                       QStringLiteral("Zavora - Save As"));
            continue;
        }
        break;
    }
    const QFileInfo target(path);
    auto failed = [shown] {
        ui::msgBox(QStringLiteral("There was an error saving to file."), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("Zavora - Save to File"));
        shown->setFocus();
    };
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is
    // tested too; such a name is also taken.
    if (target.exists() || target.isSymLink()) {
        // The second button, No, is the default, so pressing Enter keeps the file. Any answer but
        // Yes ends the save.
        if (ui::msgBox(QStringLiteral("The file already exists.\r\nDo you wish to overwrite it?"), ui::Buttons::YesNo,
                       ui::Icon::Question, QStringLiteral("Zavora - File Exists"),
                       ui::DefaultButton::Second) != ui::Answer::Yes) {
            shown->setFocus();
            return;
        }
        QFile existing(path);
        // Adds the owner's write permission because Windows refuses to delete a read-only file.
        // The result is not checked, as remove() decides whether the save can go on.
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner);
        if (!existing.remove()) {
            failed();
            return;
        }
    }
    // The final path picks the format, not the filter chosen in the dialog. Either form is written
    // as UTF-8 bytes.
    const QString content = SavesAsPlainText(path) ? ReleaseNotesText(pane) : ReleaseNotesRtf(pane);
    if (!config::writeWholeFile(path, content.toUtf8())) {
        failed();
        return;
    }
    shown->setFocus();
}

// --- System Info -------------------------------------------------------------------

frmZAVSystemInfo::frmZAVSystemInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVSystemInfo"));
    setWindowTitle(QStringLiteral("Zavora - System Information"));
    resize(shellui::px(7500), shellui::px(4500));
    auto* layout = new QVBoxLayout(this);
    txtSystemInfo_ = new QPlainTextEdit(this);
    txtSystemInfo_->setObjectName(QStringLiteral("txtSystemInfo"));
    txtSystemInfo_->setReadOnly(true);
    // Read once, at construction: the box shows a snapshot that doesn't refresh while the dialog
    // is open. An exception from here passes to StartSysInfo.
    txtSystemInfo_->setPlainText(SystemInfoLines().join(QLatin1Char('\n')));
    layout->addWidget(txtSystemInfo_, 1);
    auto* close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Gives back the snapshot, one entry per line; the box is read-only, so the user can't have
// altered it.
QString frmZAVSystemInfo::text() const
{
    return txtSystemInfo_->toPlainText();
}

}  // namespace zav
