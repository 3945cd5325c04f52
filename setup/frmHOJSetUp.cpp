/*
 * Walks a new installation through five pages that choose or create the database, name the records
 * folder and collect the administrator, company and picture details. An existing database ends the
 * wizard on its first page. A new one is created at once, while the details of the later pages
 * wait in their fields until finishSetUp() stores them in one transaction, together with ZAV.ini.
 * Whatever is created on the way is noted in members, so that reject() can take it back as long as
 * done_ is false. The outcome reaches the program through globals such as gServerName and
 * gIsSqlServer.
 */
#include "setup/frmHOJSetUp.h"

#include "core/AccessRights.h"
#include "core/Cipher.h"
#include "core/ConfigStores.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/RecordsLocation.h"
#include "core/StartUp.h"
#include "lists/AppearanceImages.h"
#include "lists/ReferenceSavers.h"
#include "lists/RiskTypeAccess.h"
#include "lists/SetupOptions.h"
#include "platform/config/Stores.h"
#include "platform/config/ZavIni.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/sys/SharedFolder.h"
#include "platform/db/Slots.h"
#include "platform/db/Transaction.h"
#include "platform/mail/Address.h"
#include "platform/sys/Folders.h"
#include "platform/sys/System.h"
#include "platform/ui/Prompt.h"
#include "setup/NewDatabase.h"
#include "core/schema/ZavSchema.h"
#include "users/UserAccounts.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zav {

namespace {

const QString kTitle = QStringLiteral("ZAV - Set-Up");
// The part before the bar is the text shown to the user, the part after it the patterns, parted by
// semicolons.
const QString kPictureFilter = QStringLiteral("Pictures (*.png, *.jpg, *.bmp, *.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif");

void tell(const QString& text, ui::Icon icon = ui::Icon::Exclamation)
{
    ui::msgBox(text, ui::Buttons::OKOnly, icon, kTitle);
}

// Writes the engine's own text to the log as a side effect and returns a short form for a message
// box, such as "[code] description".
QString describe(const db::DbError& error)
{
    logEngineText(error);
    return QStringLiteral("[%1] %2").arg(error.code(), error.description());
}

// A maxLength of 0 leaves Qt's own limit in place. The text is set before the limit, so a preset
// that is longer is cut to it.
QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& text = QString(), int maxLength = 0)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A push button in a dialog is auto-default unless told otherwise, and Enter in a line edit
    // would then press one of them. With this off, Enter does not move the wizard on or cancel it.
    b->setAutoDefault(false);
    return b;
}

// A line edit with a "..." button that fills it from a folder or file box.
QWidget* withBrowse(QWidget* parent, QLineEdit* edit, const QString& buttonName, std::function<QString()> choose)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The edit moves into the row, which owns it from here on. Callers keep their own pointer to
    // it and go on using that.
    edit->setParent(row);
    layout->addWidget(edit, 1);
    QPushButton* browse = button(row, buttonName, QStringLiteral("..."));
    layout->addWidget(browse);
    // The edit is the context object, so the connection ends with it and the captured pointer is
    // not used after its deletion. The lambda holds its own copy of choose, as the parameter is
    // gone by the time of a click.
    QObject::connect(browse, &QPushButton::clicked, edit, [edit, choose] {
        const QString chosen = choose();
        // An empty answer means that nothing was chosen, and the text typed so far stays.
        if (!chosen.isEmpty())
            edit->setText(QDir::toNativeSeparators(chosen));
    });
    return row;
}

// Turns the typed text into the form the code works with: trimmed, with forward slashes, without
// "..", doubled or trailing slashes. " /srv/zav/../data/ " becomes "/srv/data". Blank input gives
// an empty string, which the callers test for; a relative path stays relative and is refused by
// the steps that need a full one.
QString cleanedPath(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(text));
}

// Takes a copy of a file for restoreBytes(). The flag is needed besides the bytes, because an
// empty array alone does not tell an empty file from an absent one.
QByteArray readBytes(const QString& path, bool* existed)
{
    QFile file(path);
    *existed = file.open(QIODevice::ReadOnly);
    return *existed ? file.readAll() : QByteArray();
}

// Puts a file back as readBytes() found it: one that was not there before is removed, otherwise
// the old bytes replace the whole content. Truncate matters when the new content is longer than
// the old, or its tail would remain.
void restoreBytes(const QString& path, const QByteArray& bytes, bool existed)
{
    if (!existed) {
        QFile::remove(path);
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

}  // namespace

// Builds the pages up front, so showStep() only switches between them. The fields therefore keep
// their text when the user goes back, and finishSetUp() can read them straight from the widgets at
// the end.
frmHOJSetUp::frmHOJSetUp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHOJSetUp"));
    setWindowTitle(QStringLiteral("Zavora - Set-Up"));
    setModal(true);
    // Taken before a step can change gIsSqlServer. openExistingServer() and
    // removeCreatedDatabase() put this value back when an attempt fails or is undone.
    isSqlServerBefore_ = gIsSqlServer;
    // Must come before the pages are built, as buildAdministratorStep() copies the name into its
    // fields. It can still be empty afterwards, and administratorStep() then refuses to go on.
    if (gWindowsUserName.isEmpty())
        gWindowsUserName = FitAccountName(sys::accountName());

    auto* layout = new QVBoxLayout(this);
    lblStepTitle_ = new QLabel(this);
    lblStepTitle_->setObjectName(QStringLiteral("lblStepTitle"));
    QFont heading = lblStepTitle_->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    lblStepTitle_->setFont(heading);
    layout->addWidget(lblStepTitle_);

    stkSteps_ = new QStackedWidget(this);
    stkSteps_->setObjectName(QStringLiteral("stkSteps"));
    layout->addWidget(stkSteps_, 1);
    // The order here gives the page numbers and has to match the Step constants, which are used
    // below as indexes into the stack, and the titles in showStep(). A new page has to be added in
    // the three places alike.
    const char* pages[] = {"fraDatabase", "fraRecords", "fraAdministrator", "fraCompany", "fraPictures"};
    for (const char* name : pages) {
        auto* page = new QWidget(stkSteps_);
        page->setObjectName(QLatin1String(name));
        stkSteps_->addWidget(page);
    }
    buildDatabaseStep(stkSteps_->widget(StepDatabase));
    buildRecordsStep(stkSteps_->widget(StepRecords));
    buildAdministratorStep(stkSteps_->widget(StepAdministrator));
    buildCompanyStep(stkSteps_->widget(StepCompany));
    buildPicturesStep(stkSteps_->widget(StepPictures));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdBack_ = button(this, QStringLiteral("cmdBack"), QStringLiteral("< &Back"));
    cmdNext_ = button(this, QStringLiteral("cmdNext"), QStringLiteral("&Next >"));
    cmdFinish_ = button(this, QStringLiteral("cmdFinish"), QStringLiteral("&Finish"));
    cmdCancel_ = button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdBack_, cmdNext_, cmdFinish_, cmdCancel_})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(cmdBack_, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdNext_, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdFinish_, &QPushButton::clicked, this, [this] { cmdFinish_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, &frmHOJSetUp::reject);

    resize(640, 420);
    // Comes last because showStep() sets the title and the state of the buttons, which have to
    // exist by then.
    showStep(StepDatabase);
}

frmHOJSetUp::~frmHOJSetUp() = default;

void frmHOJSetUp::buildDatabaseStep(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* intro = new QLabel(QStringLiteral("Choose the database that Zavora keeps its registers in."), page);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    optNewDatabase_ = new QRadioButton(QStringLiteral("Create a &new database on this computer (SQLite)"), page);
    optNewDatabase_->setObjectName(QStringLiteral("optNewDatabase"));
    optExistingDatabase_ = new QRadioButton(QStringLiteral("Use an &existing database folder (holding ZAV.db)"), page);
    optExistingDatabase_->setObjectName(QStringLiteral("optExistingDatabase"));
    optNewServer_ = new QRadioButton(QStringLiteral("Create a new database on a &PostgreSQL server"), page);
    optNewServer_->setObjectName(QStringLiteral("optNewServer"));
    optExistingServer_ = new QRadioButton(QStringLiteral("Use the Zavora database on a PostgreSQL &server"), page);
    optExistingServer_->setObjectName(QStringLiteral("optExistingServer"));
    // One choice among the four, though they sit in two boxes.
    auto* choices = new QButtonGroup(page);
    for (QRadioButton* option : {optNewDatabase_, optExistingDatabase_, optNewServer_, optExistingServer_})
        choices->addButton(option);
    optNewDatabase_->setChecked(true);

    txtDatabaseFolder_ = lineEdit(page, QStringLiteral("txtDatabaseFolder"), QDir::toNativeSeparators(DefaultDatabaseFolder()));
    // gServerName holds a folder when the database is a file, as openExistingFolder() stores it,
    // so it is offered as a server name only in server mode.
    txtServerName_ = lineEdit(page, QStringLiteral("txtServerName"), gIsSqlServer == 1 ? gServerName : QString(), 255);
    txtServerName_->setPlaceholderText(QStringLiteral("host or host:port"));

    auto* fileBox = new QGroupBox(QStringLiteral("Database file"), page);
    auto* fileLayout = new QVBoxLayout(fileBox);
    fileLayout->addWidget(optNewDatabase_);
    fileLayout->addWidget(optExistingDatabase_);
    auto* folderForm = new QFormLayout;
    folderForm->addRow(QStringLiteral("Folder:"),
                       withBrowse(fileBox, txtDatabaseFolder_, QStringLiteral("cmdBrowseDatabaseFolder"), [this] {
                           // The field is read at the time of the click, so the box gets the
                           // folder typed last and not the preset one.
                           return ui::chooseFolderBox(QStringLiteral("Database Folder"), cleanedPath(txtDatabaseFolder_));
                       }));
    fileLayout->addLayout(folderForm);
    layout->addWidget(fileBox);

    auto* serverBox = new QGroupBox(QStringLiteral("PostgreSQL server"), page);
    auto* serverLayout = new QVBoxLayout(serverBox);
    serverLayout->addWidget(optNewServer_);
    serverLayout->addWidget(optExistingServer_);
    auto* serverForm = new QFormLayout;
    serverForm->addRow(QStringLiteral("Server:"), txtServerName_);
    serverLayout->addLayout(serverForm);
    layout->addWidget(serverBox);
    layout->addStretch(1);
}

void frmHOJSetUp::buildRecordsStep(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* intro = new QLabel(QStringLiteral("Every record can keep its files in a folder of its own. Choose the folder, "
                                            "usually on a shared drive, under which Zavora keeps these record folders.\n\n"
                                            "The records folder must be one that every Zavora user can write: not a "
                                            "folder in your own home folder, but one whose group (or an access list) "
                                            "lets the other accounts write it."),
                             page);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // gMyDocumentsPath is expected to end with a slash, since the folder name is joined on without
    // one. The fallback adds the slash itself: "/home/user/Documents" becomes
    // "/home/user/Documents/Zavora Records".
    const QString documents = gMyDocumentsPath.isEmpty() ? sys::documents() + QLatin1Char('/') : gMyDocumentsPath;
    txtRecordsFolder_ = lineEdit(page, QStringLiteral("txtRecordsFolder"),
                                 QDir::toNativeSeparators(documents + QStringLiteral("Zavora Records")));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Records folder:"),
                 withBrowse(page, txtRecordsFolder_, QStringLiteral("cmdBrowseRecordsFolder"), [this] {
                     return ui::chooseFolderBox(QStringLiteral("Records Folder"), cleanedPath(txtRecordsFolder_));
                 }));
    layout->addLayout(form);
    layout->addStretch(1);
}

void frmHOJSetUp::buildAdministratorStep(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* intro = new QLabel(QStringLiteral("Your account becomes the first Zavora administrator."), page);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    txtAccountName_ = lineEdit(page, QStringLiteral("txtAccountName"), gWindowsUserName);
    // Only shown, never edited: finishSetUp() stores gWindowsUserName itself and does not read
    // this field.
    txtAccountName_->setReadOnly(true);
    // The account name is just a first proposal for the display name, which the user may change
    // but not leave blank. The e-mail address below may stay empty.
    txtAdminName_ = lineEdit(page, QStringLiteral("txtAdminName"), gWindowsUserName, 255);
    txtAdminEmail_ = lineEdit(page, QStringLiteral("txtAdminEmail"), QString(), 255);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Account:"), txtAccountName_);
    form->addRow(QStringLiteral("Name:"), txtAdminName_);
    form->addRow(QStringLiteral("E-mail address:"), txtAdminEmail_);
    layout->addLayout(form);
    layout->addStretch(1);
}

void frmHOJSetUp::buildCompanyStep(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    txtCompanyName_ = lineEdit(page, QStringLiteral("txtCompanyName"), QString(), 255);
    txtCompanyCode_ = lineEdit(page, QStringLiteral("txtCompanyCode"), QString(), 50);
    txtOfficeLocation_ = lineEdit(page, QStringLiteral("txtOfficeLocation"), QStringLiteral("Head Office"), 255);
    auto* company = new QFormLayout;
    company->addRow(QStringLiteral("Company name:"), txtCompanyName_);
    company->addRow(QStringLiteral("Company code:"), txtCompanyCode_);
    company->addRow(QStringLiteral("Head office:"), txtOfficeLocation_);
    layout->addLayout(company);

    auto* prefixes = new QGroupBox(QStringLiteral("Item Reference Prefixes:"), page);
    auto* form = new QFormLayout(prefixes);
    // The prefixes are stored as typed, with the %YY% mark still in them, so the year is not fixed
    // at set-up. By the hint below, "IR-%YY%-" stands for "IR-25-" on an item of 2025.
    txtIRRefPrefix_ = lineEdit(prefixes, QStringLiteral("txtIRRefPrefix"), QStringLiteral("IR-%YY%-"), 20);
    txtIHRRefPrefix_ = lineEdit(prefixes, QStringLiteral("txtIHRRefPrefix"), QStringLiteral("IH-%YY%-"), 20);
    txtRiskRefPrefix_ = lineEdit(prefixes, QStringLiteral("txtRiskRefPrefix"), QStringLiteral("RO-%YY%-"), 20);
    txtADIRefPrefix_ = lineEdit(prefixes, QStringLiteral("txtADIRefPrefix"), QStringLiteral("ADI-%YY%-"), 20);
    form->addRow(QStringLiteral("NCRs/Improvements:"), txtIRRefPrefix_);
    form->addRow(QStringLiteral("Incidents/Hazards:"), txtIHRRefPrefix_);
    form->addRow(QStringLiteral("Risks/Opportunities:"), txtRiskRefPrefix_);
    form->addRow(QStringLiteral("Audits/Drills/Inspections:"), txtADIRefPrefix_);
    auto* hint = new QLabel(QStringLiteral("\"%YY%\" stands for the two-digit year of the item."), prefixes);
    form->addRow(hint);
    layout->addWidget(prefixes);
    layout->addStretch(1);
}

void frmHOJSetUp::buildPicturesStep(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* intro = new QLabel(QStringLiteral("Optionally choose the background picture of the main window and the logo "
                                            "of the reports. Both can be changed later in the settings."),
                             page);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    txtBackgroundPicture_ = lineEdit(page, QStringLiteral("txtBackgroundPicture"));
    txtLogoPicture_ = lineEdit(page, QStringLiteral("txtLogoPicture"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Background picture:"),
                 withBrowse(page, txtBackgroundPicture_, QStringLiteral("cmdBrowseBackground"), [] {
                     return ui::openFileBox(QStringLiteral("Background Picture"), QString(), kPictureFilter);
                 }));
    form->addRow(QStringLiteral("Report logo:"), withBrowse(page, txtLogoPicture_, QStringLiteral("cmdBrowseLogo"), [] {
                     return ui::openFileBox(QStringLiteral("Report Logo"), QString(), kPictureFilter);
                 }));
    layout->addLayout(form);
    layout->addStretch(1);
}

int frmHOJSetUp::currentStep() const
{
    return stkSteps_->currentIndex();
}

// Assumes a valid page number, as it indexes the titles without a check. Next and Finish take each
// other's place: Next shows on the pages before the last, Finish on the last alone.
void frmHOJSetUp::showStep(int step)
{
    static const char* titles[] = {"Database", "Records Folder", "First Administrator", "Company and References",
                                   "Pictures"};
    stkSteps_->setCurrentIndex(step);
    lblStepTitle_->setText(QString::fromLatin1(titles[step]));
    // Once the new database exists the way back to its choice is closed.
    cmdBack_->setEnabled(step > StepRecords);
    cmdNext_->setVisible(step < StepPictures);
    cmdFinish_->setVisible(step == StepPictures);
}

// Uses the same bound as the button's enabled state in showStep(), so the database page is not
// reached again and a second database cannot be created in the same run.
void frmHOJSetUp::cmdBack_Click()
{
    if (currentStep() > StepRecords)
        showStep(currentStep() - 1);
}

// Each page is checked by its own step function, which shows a box and sets the focus where a
// field is wrong. Going back and changing a field therefore means passing its check again on the
// way forward.
void frmHOJSetUp::cmdNext_Click()
{
    bool ok = false;
    switch (currentStep()) {
    case StepDatabase: ok = databaseStep(); break;
    case StepRecords: ok = recordsStep(); break;
    case StepAdministrator: ok = administratorStep(); break;
    case StepCompany: ok = companyStep(); break;
    default: break;
    }
    // Opening an existing database also returns true, but has set done_ and accepted the dialog
    // already. Without the test of done_ the closing wizard would still turn to the records page.
    if (ok && !done_ && currentStep() < StepPictures)
        showStep(currentStep() + 1);
}

// The dialog is accepted only after finishSetUp() has stored everything. On false the wizard stays
// on the last page with its fields as they are, and the user can try again.
void frmHOJSetUp::cmdFinish_Click()
{
    if (currentStep() == StepPictures && finishSetUp())
        accept();
}

// Creates a folder with its missing parents and notes the topmost one that was new, so that
// reject() can offer to delete exactly what the set-up added. A folder that existed before is not
// noted and so is not offered.
bool frmHOJSetUp::makeFolder(const QString& folder)
{
    QString topmost;
    // Climbs until a folder exists. With only /srv present, /srv/a/b/c is tried first, then
    // /srv/a/b and /srv/a, and topmost ends as /srv/a; deleting that one takes the others with it.
    // The search has to run before the folders are made, as afterwards nothing is missing.
    for (QString path = QDir::cleanPath(folder); !path.isEmpty() && !QFileInfo::exists(path);) {
        topmost = path;
        const QString parent = QFileInfo(path).path();
        // The parent of a root is the root itself, so without this stop a root that does not exist
        // would keep the loop running for ever.
        if (parent == path)
            break;
        path = parent;
    }
    if (CreateFolderPath(folder).isEmpty())
        return false;
    // A step can run several times, after a failed attempt or after Back, so an entry already in
    // the list is not added again.
    if (!topmost.isEmpty() && QFileInfo(topmost).isDir() && !createdFolders_.contains(topmost))
        createdFolders_ << topmost;
    return true;
}

// Sends the four choices to their functions. The two file choices need a full path, since a
// relative one would depend on the directory the program was started in. The two server choices
// need a name that passes IsValidServerName().
bool frmHOJSetUp::databaseStep()
{
    if (optNewDatabase_->isChecked() || optExistingDatabase_->isChecked()) {
        const QString folder = cleanedPath(txtDatabaseFolder_);
        if (folder.isEmpty() || QDir::isRelativePath(folder)) {
            tell(QStringLiteral("Please give the full path of the database folder."));
            txtDatabaseFolder_->setFocus();
            return false;
        }
        return optNewDatabase_->isChecked() ? createNewFolderDatabase(folder) : openExistingFolder(folder);
    }
    const QString server = txtServerName_->text().trimmed();
    if (server.isEmpty() || !IsValidServerName(server)) {
        tell(QStringLiteral("Please give the name of the PostgreSQL server (host or host:port)."));
        txtServerName_->setFocus();
        return false;
    }
    return optNewServer_->isChecked() ? createNewServerDatabase(server) : openExistingServer(server);
}

// Uses a database that is already there, so the remaining pages are skipped: ZAV.ini is pointed at
// the folder and the dialog is accepted. The connection is opened first, so ZAV.ini is not changed
// for a folder that cannot be opened.
bool frmHOJSetUp::openExistingFolder(const QString& folder)
{
    gIsSqlServer = 0;
    QString source = folder, catalog = QLatin1String(kDatabaseCatalog), workgroup = folder;
    if (!OpenConnection(db::kMainSlot, source, catalog, workgroup, false))
        return false;
    bool existed = false;
    const QByteArray before = readBytes(gIniPath, &existed);
    // Two values make up one setting. If the second write fails, the first may already be in the
    // file, and ZAV.ini would name the new mode with the old place; hence the whole file is put
    // back. The stored place is source as it stands after OpenConnection(), not the folder passed
    // in.
    if (SaveConfigValue(QStringLiteral("HKLM"), QStringLiteral("0"), QStringLiteral("DBSQL")) != 1
        || SaveConfigValue(QStringLiteral("HKLM"), source, QStringLiteral("ServerName")) != 1) {
        restoreBytes(gIniPath, before, existed);
        CloseConnection(db::kMainSlot);
        tell(QStringLiteral("The ZAV.ini file could not be written:\r\n") + gIniPath);
        return false;
    }
    gServerName = source;
    done_ = true;
    accept();
    return true;
}

bool frmHOJSetUp::openExistingServer(const QString& server)
{
    gIsSqlServer = 1;
    QString source = server, catalog = QLatin1String(kDatabaseCatalog), workgroup = server;
    if (!OpenConnection(db::kMainSlot, source, catalog, workgroup, true)) {
        // The error is copied out of the slot at once, before the mode is put back and the text is
        // put together.
        const db::DbError error = db::slot(db::kMainSlot).lastError();
        gIsSqlServer = isSqlServerBefore_;
        tell(QStringLiteral("The Zavora database could not be opened on the server %1.\r\n\r\n%2")
                 .arg(server, describe(error)));
        return false;
    }
    bool existed = false;
    const QByteArray before = readBytes(gIniPath, &existed);
    if (SaveConfigValue(QStringLiteral("HKLM"), QStringLiteral("1"), QStringLiteral("DBSQL")) != 1) {
        restoreBytes(gIniPath, before, existed);
        CloseConnection(db::kMainSlot);
        gIsSqlServer = isSqlServerBefore_;
        tell(QStringLiteral("The ZAV.ini file could not be written:\r\n") + gIniPath);
        return false;
    }
    UpdateServerList(server, QStringLiteral("ADD"));
    gServerName = server;
    done_ = true;
    accept();
    return true;
}

// Creates the SQLite file and leaves its connection open for finishSetUp(). ZAV.ini is not touched
// yet, so until the last page the installation does not point at the new database.
bool frmHOJSetUp::createNewFolderDatabase(const QString& folder)
{
    // Checked before anything is created: an existing database must not be overwritten, nor be
    // noted as one of the set-up's own, since removeCreatedDatabase() deletes what is noted.
    if (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(kDatabaseFileName))) {
        tell(QStringLiteral("A Zavora database already exists in the folder %1.\r\n\r\nChoose \"Use an existing database "
                            "folder\" to open it.")
                 .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    if (!makeFolder(folder))
        return false;
    QString why;
    if (!CreateLocalDatabase(folder, &why)) {
        tell(QStringLiteral("The new database could not be created.\r\n\r\n") + why);
        return false;
    }
    // Noted before the connection is tried, so that a failure to open it, or a later cancel,
    // removes the file again.
    createdDatabaseFile_ = folder + QLatin1Char('/') + QLatin1String(kDatabaseFileName);
    gIsSqlServer = 0;
    QString source = folder, catalog = QLatin1String(kDatabaseCatalog), workgroup = folder;
    if (!OpenConnection(db::kMainSlot, source, catalog, workgroup, false)) {
        removeCreatedDatabase();
        return false;
    }
    databaseEntry_ = source;
    newOnServer_ = false;
    gFirstRunAfterSetup = true;
    return true;
}

// Builds the database in steps on the server and then opens it like an existing one. The inner
// block ends the life of target before the program's own connection is opened.
bool frmHOJSetUp::createNewServerDatabase(const QString& server)
{
    {
        NewServerDatabase target;
        QString why;
        if (!target.create(server, &why)) {
            tell(QStringLiteral("The new database could not be created on the server %1.\r\n\r\n%2").arg(server, why));
            return false;
        }
        try {
            target.createTables(ZavSchema(), true);
        } catch (const db::DbError& error) {
            tell(QStringLiteral("The tables of the new database could not be created.\r\n\r\n") + describe(error));
            return false;  // the database is dropped again
        }
        target.grantGroups();
        if (!target.giveFinalName(&why)) {
            tell(why);
            return false;  // the database is dropped again
        }
        // Has to stay the last call on target: a return before this point leaves the database to
        // be dropped again. From here on the duty to remove it passes to createdServer_, which is
        // set right after the block.
        target.finish();
    }
    createdServer_ = server;
    gIsSqlServer = 1;
    QString source = server, catalog = QLatin1String(kDatabaseCatalog), workgroup = server;
    if (!OpenConnection(db::kMainSlot, source, catalog, workgroup, true)) {
        // Copied before removeCreatedDatabase(), which closes the same slot and may show a box of
        // its own.
        const db::DbError error = db::slot(db::kMainSlot).lastError();
        removeCreatedDatabase();
        tell(QStringLiteral("The Zavora database could not be opened on the server %1.\r\n\r\n%2")
                 .arg(server, describe(error)));
        return false;
    }
    databaseEntry_ = server;
    newOnServer_ = true;
    gFirstRunAfterSetup = true;
    return true;
}

// Undoes createNewFolderDatabase() or createNewServerDatabase() by the names they noted. With both
// names empty, as on a cancel on the first page, it only closes the slot and restores the mode.
// Clearing the names makes a second call harmless.
void frmHOJSetUp::removeCreatedDatabase()
{
    // Must come first: PostgreSQL refuses to drop a database that still has sessions, and SQLite's
    // files should not be deleted under an open connection.
    CloseConnection(db::kMainSlot);
    if (!createdDatabaseFile_.isEmpty()) {
        // The empty suffix is the database file itself; the others are the side files SQLite may
        // keep beside it. One left behind could be taken for the journal of a later database of
        // the same name.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(createdDatabaseFile_ + QLatin1String(suffix));
        createdDatabaseFile_.clear();
    }
    if (!createdServer_.isEmpty()) {
        QString why;
        if (!DropServerDatabase(createdServer_, &why))
            tell(QStringLiteral("The new database could not be removed from the server %1.\r\n\r\n%2")
                     .arg(createdServer_, why));
        // Cleared even when the drop failed. The user has been told, and the drop is not tried a
        // second time.
        createdServer_.clear();
    }
    gIsSqlServer = isSqlServerBefore_;
}

// Creates the folder at once, as the check for other users looks at the folder itself.
// recordsFolder_ is set only when the folder is accepted, and finishSetUp() stores that member and
// not the text of the field.
bool frmHOJSetUp::recordsStep()
{
    const QString folder = cleanedPath(txtRecordsFolder_);
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        tell(QStringLiteral("Please give the full path of the records folder."));
        txtRecordsFolder_->setFocus();
        return false;
    }
    if (!makeFolder(folder))
        return false;
    const QString why = sys::whyOthersCannotWrite(folder);
    if (!why.isEmpty()) {
        const QString shown = QDir::toNativeSeparators(folder);
        // Both texts go in with a single arg() call, which fills each place in one pass. With two
        // chained calls, a folder name holding "%2" would be replaced as well.
        const QString question =
            QStringLiteral("Other Zavora users will not be able to keep files in the records folder %1:\r\n%2\r\n\r\n"
                           "Choose a folder that every Zavora user can write, or let a group of all Zavora users write "
                           "it and every folder above it open, for example:\r\n"
                           "chgrp <group> \"%1\" && chmod 2775 \"%1\"\r\n\r\n"
                           "Use this folder anyway?")
                .arg(shown, why);
        // No is the default button, so a hasty Enter returns to the field and does not accept a
        // folder that others cannot write.
        if (ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Exclamation, kTitle, ui::DefaultButton::Second)
            != ui::Answer::Yes) {
            txtRecordsFolder_->setFocus();
            return false;
        }
    }
    recordsFolder_ = folder;
    return true;
}

// Only checks; the account is made in finishSetUp(). An empty gWindowsUserName cannot be mended on
// this page, as its field is read-only, so the wizard can then only be gone back in or cancelled.
bool frmHOJSetUp::administratorStep()
{
    if (gWindowsUserName.isEmpty()) {
        tell(QStringLiteral("The name of your account is longer than 24 characters, so Zavora cannot log it in."));
        return false;
    }
    if (txtAdminName_->text().trimmed().isEmpty()) {
        tell(QStringLiteral("Please type the administrator's name."));
        txtAdminName_->setFocus();
        return false;
    }
    const QString email = txtAdminEmail_->text().trimmed();
    if (!email.isEmpty() && !mail::isValidAddress(email)) {
        tell(QStringLiteral("The e-mail address is not valid."));
        txtAdminEmail_->setFocus();
        return false;
    }
    return true;
}

bool frmHOJSetUp::companyStep()
{
    // The checks look at the text after CleanOptionText(), the same form that finishSetUp()
    // stores, so a name that is empty once cleaned is refused here. An empty company code is
    // allowed.
    if (CleanOptionText(txtCompanyName_->text()).isEmpty()) {
        tell(QStringLiteral("Please type the name of the company."));
        txtCompanyName_->setFocus();
        return false;
    }
    if (CleanOptionText(txtCompanyCode_->text()).contains(QLatin1Char(' '))) {
        tell(QStringLiteral("The company code may not hold blanks."));
        txtCompanyCode_->setFocus();
        return false;
    }
    return true;
}

// Makes sure that gCipherKey is set before the first account is stored. A key already in the
// installation's settings is used without asking; otherwise one is asked for and kept there. False
// means that a box has been shown and nothing may be stored.
bool frmHOJSetUp::cipherKeyReady()
{
    const QString setting = QString::fromLatin1(kCipherKeySetting);
    QString key = config::installationValue(setting);
    if (key.isEmpty()) {
        const auto typed = ui::inputBox(kTitle,
                                        QStringLiteral("This installation has no cipher key yet. Type the key that protects "
                                                       "the account names and e-mail addresses of the users (at most 56 "
                                                       "characters). Every installation that opens this database must "
                                                       "use the same key."));
        // A cancelled box gives no value and an empty answer gives an empty text; both stop the
        // set-up.
        if (!typed || typed->isEmpty()) {
            tell(QStringLiteral("The set-up cannot go on without a cipher key."));
            return false;
        }
        key = *typed;
        // The limit counts the bytes that TextToBytes() makes of the key, not the length of the
        // QString. An overlong key is refused before it is stored.
        if (TextToBytes(key).size() > kMaxCipherKeyBytes) {
            tell(QStringLiteral("The cipher key may have at most 56 characters."));
            return false;
        }
        if (!config::setInstallationValue(setting, key)) {
            tell(QStringLiteral("The cipher key could not be stored in the following file.\r\n") +
                 config::installationFilePath());
            return false;
        }
    } else if (TextToBytes(key).size() > kMaxCipherKeyBytes) {
        tell(QStringLiteral("The cipher key of this installation is not valid. Please correct it in the following "
                            "file.\r\n") +
             config::installationFileToRead());
        return false;
    }
    gCipherKey = key;
    return true;
}

// Points ZAV.ini at the new database. It may leave the file half changed when it returns false, so
// the caller keeps a copy and restores it.
bool frmHOJSetUp::writeIni()
{
    if (newOnServer_) {
        if (SaveConfigValue(QStringLiteral("HKLM"), QStringLiteral("1"), QStringLiteral("DBSQL")) != 1)
            return false;
        UpdateServerList(databaseEntry_, QStringLiteral("ADD"));
        // The server list is checked by reading it back: the new server has to stand first between
        // bars. For "db1:5432" the value must start with "|db1:5432|"; with the closing bar in the
        // test, "|db1:54321|" does not pass.
        return config::readZavIniValue(gIniPath, QStringLiteral("ServerName"))
            .trimmed()
            .startsWith(QLatin1Char('|') + databaseEntry_ + QLatin1Char('|'));
    }
    return SaveConfigValue(QStringLiteral("HKLM"), QStringLiteral("0"), QStringLiteral("DBSQL")) == 1
        && SaveConfigValue(QStringLiteral("HKLM"), databaseEntry_, QStringLiteral("ServerName")) == 1;
}

// The wizard's last step stores the settings, the first office and the
// first administrator into the new database, while no user is stored yet.
const OpenRoutine kOpenFinishSetUp{"frmHOJSetUp::finishSetUp",
                                   "the set-up stores the first administrator and the settings before any user is "
                                   "stored", Writes{"tblRisk_UserAccess", "tblZAV_Settings"},
                                   NoUserStored,
                                   "The new database holds users already: the set-up stores nothing over them."};

// Runs in a fixed order: first the checks that need no undoing, then the database changes and
// ZAV.ini together, and last the globals and pictures. Up to the commit a failure returns false
// and leaves the wizard open for another try.
bool frmHOJSetUp::finishSetUp()
{
    const QString background = cleanedPath(txtBackgroundPicture_);
    const QString logo = cleanedPath(txtLogoPicture_);
    // Tested before the first write, so a mistyped picture costs nothing. An empty path means that
    // no picture is wanted.
    for (const QString& picture : {background, logo}) {
        if (!picture.isEmpty() && !QFileInfo(picture).isFile()) {
            tell(QStringLiteral("The picture %1 was not found.").arg(QDir::toNativeSeparators(picture)));
            return false;
        }
    }
    if (!cipherKeyReady())
        return false;

    db::Connection& connection = gMainConnection();
    const Permit permit = kOpenFinishSetUp.open();
    if (!permit) {
        tell(permit.refusal());
        return false;
    }
    bool iniExisted = false;
    // Copied before the transaction starts, so that both the failure branch and the exception
    // handler can put the same state back.
    const QByteArray iniBefore = readBytes(gIniPath, &iniExisted);
    // Declared outside the try block because the account's number is needed after the commit. A
    // value below 1 stands for no account.
    int userID = -1;
    try {
        db::Transaction tx(connection);
        // The values are bound by position, so their order has to follow the question marks. The
        // update relies on the settings row with SettingID 1 being there in the new database.
        connection.exec(QStringLiteral("UPDATE tblZAV_Settings SET ZAVRecordsPath = ?, CompanyName = ?, CompanyCode = ?, "
                                       "SIRReferencePrefix = ?, IHReferencePrefix = ?, RiskReferencePrefix = ?, "
                                       "ADIReferencePrefix = ? WHERE SettingID = 1"),
                        {recordsFolder_, CleanOptionText(txtCompanyName_->text()),
                         CleanOptionText(txtCompanyCode_->text()), CleanOptionText(txtIRRefPrefix_->text()),
                         CleanOptionText(txtIHRRefPrefix_->text()), CleanOptionText(txtRiskRefPrefix_->text()),
                         CleanOptionText(txtADIRefPrefix_->text())});
        const QString office = CleanOptionText(txtOfficeLocation_->text());
        // An empty field leaves the location of the new database as it is.
        if (!office.isEmpty()) {
            // The first location as the new database holds it: no window
            // showed it to anyone else yet.
            db::Recordset first;
            first.open(connection, QStringLiteral("SELECT Location FROM tblZAV_OfficeLocations WHERE LocationID = 1"));
            if (!first.eof())
                SaveLocationParameter(1, QStringLiteral("Location"), first.value(0), office);
        }

        UserRecord admin;
        admin.UserName = CleanOptionText(txtAdminName_->text());
        admin.NTUserName = gWindowsUserName;
        admin.EmailContact = txtAdminEmail_->text().trimmed();
        admin.ZAVAccessLevel = short(kLevelAdministrator);
        userID = NewUserAccount(admin);
        if (userID < 1)
            return false;  // its own box; the transaction is rolled back
        // The first administrator works with the four risk types from the start.
        if (const RiskTypeAccess* access = FindRiskTypeAccess(); access && access->grant)
            for (int type = 1; type <= 4; ++type)
                access->grant(connection, userID, type);
        // ZAV.ini is written while the transaction is still open. If the file fails, the return
        // rolls the database back; if the commit fails, the handler restores the file. Committing
        // first could leave a filled database that ZAV.ini does not point to.
        if (!writeIni()) {
            restoreBytes(gIniPath, iniBefore, iniExisted);
            tell(QStringLiteral("The ZAV.ini file could not be written:\r\n") + gIniPath);
            return false;
        }
        tx.commit();
    } catch (const std::exception& error) {
        // The transaction object has been destroyed by the time the handler runs, so the rollback
        // comes before the message box and does not wait for the user. Restoring the file does no
        // harm if writeIni() was not reached, as the same bytes are written back.
        restoreBytes(gIniPath, iniBefore, iniExisted);
        const auto* dbError = dynamic_cast<const db::DbError*>(&error);
        tell(QStringLiteral("The set-up could not be stored.\r\n\r\n") +
             (dbError ? describe(*dbError) : QString::fromLocal8Bit(error.what())));
        return false;
    }

    // From here on the new database is the program's.
    createdDatabaseFile_.clear();
    // With both names empty, removeCreatedDatabase() no longer has anything to delete.
    createdServer_.clear();
    gIsSqlServer = newOnServer_ ? 1 : 0;
    gServerName = databaseEntry_;
    gFirstRunAfterSetup = true;
    GetUserSettings(gCurrentUser, userID);
    InitRecordsLocation(kLevelAdministrator);
    // The pictures every user shares, and this user's own copies.
    const std::pair<QString, QString> pictures[] = {{background, kBackgroundImageName}, {logo, kLogoImageName}};
    // The database is committed by now, so a picture that cannot be installed only brings up a box
    // and does not fail the set-up. The user's own copy is made only after the shared one
    // succeeded.
    for (const auto& [picture, name] : pictures) {
        if (picture.isEmpty())
            continue;
        if (gGraphicsRecordsPath.isEmpty() || InstallAppearanceImage(picture, gGraphicsRecordsPath, name).isEmpty())
            tell(QStringLiteral("The picture %1 could not be installed; it can be chosen again in the settings.")
                     .arg(QDir::toNativeSeparators(picture)));
        else if (!gGraphicFilesPath.isEmpty())
            InstallAppearanceImage(picture, gGraphicFilesPath, name);
    }
    done_ = true;
    return true;
}

// Takes over from QDialog for Cancel, Escape and the window's close button, so each of them undoes
// an unfinished set-up in the same way. After done_ there is nothing to undo.
void frmHOJSetUp::reject()
{
    if (done_) {
        QDialog::reject();
        return;
    }
    // Goes before the question about the folders: the database is removed whatever the answer, and
    // its file is no longer open when its folder is deleted.
    removeCreatedDatabase();
    QStringList existing;
    // The list can name folders that have been deleted since, and only those still there are
    // offered.
    for (const QString& folder : std::as_const(createdFolders_))
        if (QFileInfo::exists(folder))
            existing << folder;
    if (!existing.isEmpty()) {
        QStringList shown;
        for (const QString& folder : existing)
            shown << QDir::toNativeSeparators(folder);
        const ui::Answer answer = ui::msgBox(QStringLiteral("Do you wish to delete the folders that the set-up "
                                                            "created?\r\n\r\n") +
                                                 shown.join(QLatin1String("\r\n")),
                                             ui::Buttons::YesNo, ui::Icon::Question, kTitle);
        if (answer == ui::Answer::Yes)
            for (const QString& folder : existing)
                DeleteFileOrFolder(folder, false);
    }
    // Resets what the creating steps set, gFirstRunAfterSetup above all, since no new database is
    // left. done_ then keeps a further call from running the undo again.
    gServerName.clear();
    gFirstRunAfterSetup = false;
    done_ = true;
    QDialog::reject();
}

// Blocks until the wizard is closed. The result of exec() is not passed on, so callers learn the
// outcome from the globals.
void ShowSetUpWizard()
{
    frmHOJSetUp wizard;
    wizard.exec();
}

}  // namespace zav
