/*
 * Shows, checks and stores the setup options and the links to NRV. Loading notes in optionsShown_
 * the text behind the reference, pre-notice, restricted mode and name controls, and saving hands
 * it back with the new value, so that a setting changed elsewhere is refused instead of
 * overwritten. Handlers mark the tab as changed unless the initialising flag is set, which is how
 * filling a box from code is told from typing. For the links, the save compares each check box
 * with its global flag to see what was turned on or off.
 */
#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "lists/ConfigGridEditor.h"
#include "lists/ConfigState.h"
#include "lists/SetupOptions.h"
#include "lists/frmZAVConfig.h"
#include "lists/frmZAVConfigCommon.h"
#include "platform/ui/FormSize.h"
#include "platform/ui/Prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace zav {

using config_detail::named;
using config_detail::twips;

namespace {

// QLineEdit applies the limit to text set from code as well as to typing, so a longer text is cut
// to maxLength.
QLineEdit* optionBox(const char* name, int maxLength)
{
    auto* box = named<QLineEdit>(name);
    box->setMaxLength(maxLength);
    return box;
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void info(const QString& text, const QString& title)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, title);
}

}  // namespace

// Builds both option tabs, in every mode. Their order counts: saveOptionsTab takes index 0 for the
// setup options and 1 for NRV, and loadOptionsMode shows or hides index 1.
void frmZAVConfig::buildOptionsPage()
{
    txtIRRefPrefix_ = optionBox("txtIRRefPrefix", 20);
    txtIHRRefPrefix_ = optionBox("txtIHRRefPrefix", 20);
    txtRiskRefPrefix_ = optionBox("txtRiskRefPrefix", 20);
    txtADIRefPrefix_ = optionBox("txtADIRefPrefix", 20);
    txtIMTEPreNotify_ = optionBox("txtIMTEPreNotify", 32767);
    txtIMTEPreNotify_->setAlignment(Qt::AlignCenter);
    // Set before the textChanged connection below is made, so this first value is not reported as
    // an edit.
    txtIMTEPreNotify_->setText(QStringLiteral("0"));
    chkRestrictedMode_ = named<QCheckBox>("chkRestrictedMode", QStringLiteral("ZAV Restricted Mode"));
    lblRestrictedMode_ = named<QLabel>("lblRestrictedMode",
                                       QStringLiteral("(Restricts Zavora access to Administrators and ZAV Officers only)"));

    auto* setup = new QWidget;
    auto* grid = new QGridLayout(setup);
    grid->addWidget(heading(QStringLiteral("Customise ZAV Setup Preferences:")), 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Item Reference Prefixes:")), 1, 0, 1, 3);
    const std::pair<const char*, QLineEdit*> prefixes[] = {{"NCRs/Improvements:", txtIRRefPrefix_},
                                                           {"Incidents/Hazards:", txtIHRRefPrefix_},
                                                           {"Risks/Opportunities:", txtRiskRefPrefix_},
                                                           {"Audits/Drills/Inspections:", txtADIRefPrefix_}};
    // The prefixes take rows 2 to 5, the pre-notice row 6, and restricted mode rows 7 and 8. The
    // stretch then lands on row 9 and keeps everything at the top.
    int row = 2;
    for (const auto& [label, box] : prefixes) {
        grid->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Pre-Notify IMTE by:")), row, 0);
    grid->addWidget(txtIMTEPreNotify_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("days")), row++, 2);
    grid->addWidget(chkRestrictedMode_, row++, 0, 1, 3);
    grid->addWidget(lblRestrictedMode_, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    sstabConfigOptions_->addTab(setup, QStringLiteral("Setup Options"));

    lblNRVServer_ = named<QLabel>("lblNRVServer", QStringLiteral("NRV Server Name:"));
    lblNRVVault_ = named<QLabel>("lblNRVVault", QStringLiteral("NRV Vault Name:"));
    txtNRVServer_ = optionBox("txtNRVServer", 255);
    txtNRVVault_ = optionBox("txtNRVVault", 255);
    chkLinkNRVUsers_ = named<QCheckBox>("chkLinkNRVUsers", QStringLiteral("Synchronise Users list from a NRV Cell"));
    chkLinkNRVDocInfo_ =
        named<QCheckBox>("chkLinkNRVDocInfo", QStringLiteral("Synchronise Documented Information from a NRV Vault"));
    chkLinkNRVJobs_ = named<QCheckBox>("chkLinkNRVJobs", QStringLiteral("Synchronise Jobs from a NRV Vault"));
    auto* synch = new QWidget;
    auto* nrv = new QGridLayout(synch);
    nrv->addWidget(heading(QStringLiteral("Synchronise Information from NRV:")), 0, 0, 1, 2);
    nrv->addWidget(lblNRVServer_, 1, 0);
    nrv->addWidget(txtNRVServer_, 1, 1);
    nrv->addWidget(lblNRVVault_, 2, 0);
    nrv->addWidget(txtNRVVault_, 2, 1);
    nrv->addWidget(chkLinkNRVUsers_, 3, 0, 1, 2);
    nrv->addWidget(chkLinkNRVDocInfo_, 4, 0, 1, 2);
    nrv->addWidget(chkLinkNRVJobs_, 5, 0, 1, 2);
    nrv->setRowStretch(6, 1);
    sstabConfigOptions_->addTab(synch, QStringLiteral("NRV Synch Options"));

    // textChanged also fires when code fills a box, hence the test of the flag before marking a
    // change. The event filter serves another purpose here: it decides which keys reach the box.
    for (QLineEdit* box : {txtIRRefPrefix_, txtIHRRefPrefix_, txtRiskRefPrefix_, txtADIRefPrefix_, txtIMTEPreNotify_}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!state_->initialising())
                state_->markChanged();
        });
    }
    // These two have no textChanged connection; eventFilter marks the change when a key is pressed
    // in them.
    txtNRVServer_->installEventFilter(this);
    txtNRVVault_->installEventFilter(this);
    // clicked comes from the user, not from setChecked, so loading the options does not bring up
    // the messages of these handlers.
    connect(chkRestrictedMode_, &QCheckBox::clicked, this, [this] { restrictedModeClicked(); });
    for (QCheckBox* box : {chkLinkNRVUsers_, chkLinkNRVDocInfo_, chkLinkNRVJobs_})
        connect(box, &QCheckBox::clicked, this, [this, box] { linkClicked(box); });
}

// Sets the rights once per opening. Prefixes need an Administrator; restricted mode and the NRV
// controls need the server database as well. The pre-notice box is not restricted here. The NRV
// tab is hidden from an Administrator without the server database, while other users see it with
// its controls disabled.
void frmZAVConfig::loadOptionsMode()
{
    setWindowTitle(QStringLiteral("ZAV - Configure Setup Options"));
    sstabConfigOptions_->show();
    sstabConfigOptions_->setCurrentIndex(0);
    state_->setTabs(sstabConfigOptions_);
    ui::setDesignedFixedSize(this, QSize(twips(this, 10110 - 2115), twips(this, 5460)));

    const bool administrator = isAdministrator();
    const bool server = gIsSqlServer == 1;
    for (QLineEdit* box : {txtIRRefPrefix_, txtIHRRefPrefix_, txtRiskRefPrefix_, txtADIRefPrefix_})
        box->setEnabled(administrator);
    chkRestrictedMode_->setEnabled(administrator && server);
    lblRestrictedMode_->setEnabled(administrator && server);
    // The list type is spelled out because labels, line edits and check boxes have different
    // pointer types, from which the compiler cannot deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{lblNRVServer_, lblNRVVault_, txtNRVServer_, txtNRVVault_,
                                                      chkLinkNRVUsers_, chkLinkNRVDocInfo_, chkLinkNRVJobs_})
        w->setEnabled(administrator && server);
    // The links to the sibling product need the server database.
    sstabConfigOptions_->setTabVisible(1, !(administrator && !server));
}

// Reads a setting and notes it as the value its box is about to show. SaveZAVSetting later
// receives this note, so a setting that is saved against its shown value must be loaded through
// here.
QString frmZAVConfig::shownOption(const QString& column)
{
    const QString value = GetZAVSetting(column);
    optionsShown_.insert(column, value);
    return value;
}

// Runs from LoadConfigGrids with the initialising flag set; otherwise each setText on a watched
// box would mark the tab as changed.
void frmZAVConfig::loadOptions()
{
    // Each setting as its box shows it: a save writes only what the user
    // changed, against that.
    optionsShown_.clear();
    txtIRRefPrefix_->setText(shownOption(QStringLiteral("SIRReferencePrefix")));
    txtIHRRefPrefix_->setText(shownOption(QStringLiteral("IHReferencePrefix")));
    txtRiskRefPrefix_->setText(shownOption(QStringLiteral("RiskReferencePrefix")));
    txtADIRefPrefix_->setText(shownOption(QStringLiteral("ADIReferencePrefix")));
    txtIMTEPreNotify_->setText(shownOption(QStringLiteral("IMTEPreNotify")));
    // The box is ticked for the exact text "True" alone; any other text, an empty one included,
    // leaves it clear.
    chkRestrictedMode_->setChecked(shownOption(QStringLiteral("PesterMode")) == QLatin1String("True"));
    txtNRVServer_->setText(shownOption(QStringLiteral("UseNRVServerName")));
    txtNRVVault_->setText(shownOption(QStringLiteral("UseNRVVaultName")));
    // Cleared first because the code below sets them only when the names they depend on are
    // present. A reload would otherwise keep ticks from before.
    for (QCheckBox* box : {chkLinkNRVUsers_, chkLinkNRVDocInfo_, chkLinkNRVJobs_})
        box->setChecked(false);
    bool usersLinked = false;
    // The users link needs a server name, and the other two need a vault name as well. With a
    // server but no vault, just the users box can come up ticked.
    if (!txtNRVServer_->text().isEmpty() && gIsSqlServer == 1) {
        usersLinked = GetZAVSetting(QStringLiteral("UseNRVUsers")) == QLatin1String("True");
        chkLinkNRVUsers_->setChecked(usersLinked);
        if (!txtNRVVault_->text().isEmpty()) {
            chkLinkNRVDocInfo_->setChecked(GetZAVSetting(QStringLiteral("UseNRVDocInfo")) == QLatin1String("True"));
            chkLinkNRVJobs_->setChecked(GetZAVSetting(QStringLiteral("UseNRVJobs")) == QLatin1String("True"));
        }
    }
    // The button for copying the users again is offered according to the stored link, not to a
    // tick that has yet to be saved.
    setResynchVisible(usersLinked);
}

// Sees the keys typed into the option boxes before they do. Returning true swallows the key, and
// false lets the box handle it.
bool frmZAVConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int code = KeyAsciiOf(*static_cast<QKeyEvent*>(event));
    // A negative code leaves the key to the normal handling, before any of the per-box rules
    // apply.
    if (code < 0)
        return QDialog::eventFilter(watched, event);
    // A result of 0 from FilterDigitKey means the key is dropped. Accepted keys change the text,
    // and textChanged then marks the tab.
    if (watched == txtIMTEPreNotify_)
        return FilterDigitKey(code) == 0;
    // The key is only noted, not filtered: false passes it on to the box. Since the mark is set
    // before the box acts, it does not depend on the text really changing.
    if (watched == txtNRVServer_ || watched == txtNRVVault_) {
        if (!state_->initialising())
            state_->markChanged();
        return false;
    }
    // Codes 13 and 10 are carriage return and line feed, so Enter has no effect in a prefix box
    // and does not travel on to the dialog. Other characters pass.
    for (QLineEdit* box : {txtIRRefPrefix_, txtIHRRefPrefix_, txtRiskRefPrefix_, txtADIRefPrefix_})
        if (watched == box)
            return code == 13 || code == 10;
    return QDialog::eventFilter(watched, event);
}

// The box already has its new state when clicked arrives, so the message describes the mode being
// switched to. Nothing is stored until Save.
void frmZAVConfig::restrictedModeClicked()
{
    if (state_->initialising())
        return;
    if (chkRestrictedMode_->isChecked())
        info(QStringLiteral("Only Users with Administrator or ZAV Officer permissions will be able to access the Zavora."),
             QStringLiteral("ZAV - Restricted Mode"));
    else
        info(QStringLiteral("All Users will be able to access the Zavora."), QStringLiteral("ZAV - Unrestricted Mode"));
    state_->markChanged();
}

// Shared by the three link boxes. It checks that the link is possible, tells the user what saving
// will do and marks the tab; a refused tick is taken back and leaves no mark. The link itself is
// made in saveNRVOptions.
void frmZAVConfig::linkClicked(QCheckBox* box)
{
    if (state_->initialising())
        return;
    struct Texts
    {
        const char* title;
        const char* notServer;
        const char* missing;
        const char* on;
        const char* off;
    };
    static const Texts users{"ZAV - Users List",
                             "You must migrate Zavora to PostgreSQL before you can source the User's list from Nerova.",
                             "You must specify an Nerova server name to source Users from.",
                             "Click Save to confirm the Users list will now be sourced from Nerova.",
                             "Click Save to confirm the Users list will now be sourced from Zavora."};
    static const Texts docInfo{
        "ZAV - Documented Information",
        "You must migrate Zavora to PostgreSQL before you can source Documented Information from Nerova.",
        "You must specify an NRV Server and Vault to source Documented Information from.",
        "Click Save to confirm Documented Information will now be sourced from Nerova.",
        "Click Save to confirm Documented Information will now be sourced from Zavora."};
    static const Texts jobs{"ZAV - Jobs List",
                            "You must migrate Zavora to PostgreSQL before you can source the Jobs list from Nerova.",
                            "You must specify NRV Server and Vault to source Jobs from.",
                            "Click Save to confirm the Jobs List will now be sourced from the selected Nerova Vault.",
                            "Click Save to confirm the Jobs List will now be sourced from the Zavora."};
    // Anything other than the first two boxes gets the jobs texts, so a fourth link box would need
    // its own case here.
    const Texts& t = box == chkLinkNRVUsers_ ? users : (box == chkLinkNRVDocInfo_ ? docInfo : jobs);
    const QString title = QString::fromLatin1(t.title);
    // Cleaned in the same way as in saveNRVOptions, so a name that is empty after cleaning counts
    // as missing in both places.
    const QString server = CleanOptionText(txtNRVServer_->text());
    const QString vault = CleanOptionText(txtNRVVault_->text());
    // Explains the refusal, then clears the tick under the initialising flag. Setting the flag
    // straight back to false is right because the handler returns at its top when the flag is
    // already set.
    auto refuse = [&](const char* text) {
        info(QString::fromLatin1(text), title);
        state_->setInitialising(true);
        box->setChecked(false);
        state_->setInitialising(false);
    };
    if (gIsSqlServer != 1) {
        refuse(t.notServer);
        return;
    }
    if (box->isChecked()) {
        // With a server name but no vault, the users link is accepted while documented information
        // and jobs are refused. Unticking skips this test, so a link can be switched off with both
        // boxes empty.
        const bool missing = server.isEmpty() || (box != chkLinkNRVUsers_ && vault.isEmpty());
        if (missing) {
            refuse(t.missing);
            return;
        }
        info(QString::fromLatin1(t.on), title);
    } else {
        info(QString::fromLatin1(t.off), title);
    }
    state_->markChanged();
}

// The indexes follow the order of the addTab calls in buildOptionsPage; an unknown tab counts as
// saved.
bool frmZAVConfig::saveOptionsTab(int tab)
{
    switch (tab) {
    case 0: return saveSetupOptions();
    case 1: return saveNRVOptions();
    default: return true;
    }
}

// Checks the pre-notice days first and returns false before anything is written if they exceed the
// limit or the user declines the question. After that each setting is tried by itself, so one
// refusal does not stop the rest, but it does make the result false.
bool frmZAVConfig::saveSetupOptions()
{
    int days = 0;
    // When the text cannot be read as a number, the limit, the question and the saving of the days
    // are all skipped, and the other settings are still saved.
    const bool numeric = ReadPreNotifyDays(txtIMTEPreNotify_->text(), days);
    if (numeric && days > kMaxPreNotifyDays) {
        ui::msgBox(QStringLiteral("The IMTE pre-notification period cannot be more than %1 days.").arg(kMaxPreNotifyDays),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Setup Options"));
        return false;
    }
    // An unchanged number brings up no question. PreNoticeQuestion weighs a new one against the
    // shortest service interval, and an empty answer from it means there is nothing to ask.
    if (numeric && days != gIMTEPreNotify) {
        const QString question = PreNoticeQuestion(days, GetShortestServiceInterval());
        if (!question.isEmpty()
            && ui::msgBox(question, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("ZAV - Setup Options"))
                   != ui::Answer::Yes)
            return false;
    }
    // Only what the user changed, against what the box showed; a setting
    // another user changed meanwhile is refused and its box shows it as
    // stored now, without counting as an edit.
    bool allSaved = true;
    // Kept so that the helper below can put the flag back as it was; it may already be set by the
    // caller, and clearing it outright would end that state too early.
    const bool was = state_->initialising();
    const auto save = [&](const QString& column, const QVariant& value, const std::function<void(const QString&)>& show) {
        // A reference into the hash, not a copy: after a refusal it is the text that show() puts
        // in the box, and the next attempt is compared with it.
        QString& shown = optionsShown_[column];
        if (SaveZAVSetting(column, value, shown))
            return true;
        allSaved = false;
        state_->setInitialising(true);
        show(shown);
        state_->setInitialising(was);
        return false;
    };
    // Makes the function that writes a text into one line edit. The pointer is captured by value,
    // as the returned function outlives the call.
    const auto box = [](QLineEdit* edit) { return [edit](const QString& text) { edit->setText(text); }; };
    // A ZAV Officer changes the pre-notice only.
    if (isAdministrator()) {
        save(QStringLiteral("SIRReferencePrefix"), CleanOptionText(txtIRRefPrefix_->text()), box(txtIRRefPrefix_));
        save(QStringLiteral("IHReferencePrefix"), CleanOptionText(txtIHRRefPrefix_->text()), box(txtIHRRefPrefix_));
        save(QStringLiteral("RiskReferencePrefix"), CleanOptionText(txtRiskRefPrefix_->text()), box(txtRiskRefPrefix_));
        save(QStringLiteral("ADIReferencePrefix"), CleanOptionText(txtADIRefPrefix_->text()), box(txtADIRefPrefix_));
    }
    // The global follows only when the setting was really stored. After a refusal it keeps its old
    // value, so the comparison above sees a difference on the next save as well.
    if (numeric && save(QStringLiteral("IMTEPreNotify"), days, box(txtIMTEPreNotify_)))
        gIMTEPreNotify = days;
    // Written as 1 or 0, but compared as text when read back: "True" ticks the box.
    if (isAdministrator() && gIsSqlServer == 1)
        save(QStringLiteral("PesterMode"), chkRestrictedMode_->isChecked() ? 1 : 0,
             [this](const QString& text) { chkRestrictedMode_->setChecked(text == QLatin1String("True")); });
    return allSaved;
}

// Works in a fixed order: the names are checked, then stored, then the users link is settled, and
// last the two links that need the vault. False means that the names were rejected or refused and
// no link was touched. Later problems are reported to the user, but the tab still counts as saved.
bool frmZAVConfig::saveNRVOptions()
{
    // For anyone who may not change these options the tab counts as saved without a write, so it
    // does not block the other tab.
    if (!isAdministrator() || gIsSqlServer != 1)
        return true;
    const QString title = QStringLiteral("ZAV - NRV Synch Options");
    const QString server = CleanOptionText(txtNRVServer_->text());
    const QString vault = CleanOptionText(txtNRVVault_->text());
    // An empty name passes this check and the next one, as clearing the names is how the links are
    // given up.
    if (!server.isEmpty() && !IsValidServerName(server)) {
        ui::msgBox(QStringLiteral("'%1' is not a valid NRV server name.").arg(server), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, title);
        return false;
    }
    if (!vault.isEmpty() && !IsValidVaultName(vault)) {
        ui::msgBox(QStringLiteral("'%1' is not a valid NRV vault name.").arg(vault), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, title);
        return false;
    }

    // Both names or neither, against what their boxes showed, as on the
    // setup page; refused, the boxes show the names as stored now.
    {
        // The cleaned names go into the boxes, so the user sees what is being stored. The flag is
        // set meanwhile and goes back to its former value before either way out of this block.
        const bool was = state_->initialising();
        state_->setInitialising(true);
        txtNRVServer_->setText(server);
        txtNRVVault_->setText(vault);
        // The two names are stored in one call because they belong together: a new server with the
        // old vault would point to a place nobody chose.
        const bool stored = SaveZAVSettings(
            {{QStringLiteral("UseNRVServerName"), server, &optionsShown_[QStringLiteral("UseNRVServerName")]},
             {QStringLiteral("UseNRVVaultName"), vault, &optionsShown_[QStringLiteral("UseNRVVaultName")]}});
        if (!stored) {
            txtNRVServer_->setText(optionsShown_.value(QStringLiteral("UseNRVServerName")));
            txtNRVVault_->setText(optionsShown_.value(QStringLiteral("UseNRVVaultName")));
        }
        state_->setInitialising(was);
        if (!stored)
            return false;
    }
    // A tick with the global still false means that the link was just turned on. If both agree,
    // neither branch runs and the users are not copied again.
    if (chkLinkNRVUsers_->isChecked() && !gUseNRVUsers) {
        if (!server.isEmpty()) {
            SaveZAVSetting(QStringLiteral("UseNRVUsers"), 1);
            // Set before the call, so the link already counts as on while the users are copied.
            gUseNRVUsers = true;
            ResynchConfigUsers();
        } else {
            // Without a server there is nothing to link to, so the tick is taken back and the
            // stored setting and the global are made to agree with it.
            SaveZAVSetting(QStringLiteral("UseNRVUsers"), 0);
            chkLinkNRVUsers_->setChecked(false);
            gUseNRVUsers = false;
        }
    } else if (!chkLinkNRVUsers_->isChecked() && gUseNRVUsers) {
        SaveZAVSetting(QStringLiteral("UseNRVUsers"), 0);
        gUseNRVUsers = false;
    }
    // Comes after both branches, when gUseNRVUsers has its final value, because the locks of the
    // users grid depend on where the users come from.
    SetUserGridForNRVUsers();

    // Turns off the two links that need a vault, in the settings, the boxes and the globals alike.
    // The document sources are reset only if that link was in use, so the test must come before
    // the global is cleared.
    auto linksOff = [this] {
        SaveZAVSetting(QStringLiteral("UseNRVDocInfo"), 0);
        SaveZAVSetting(QStringLiteral("UseNRVJobs"), 0);
        chkLinkNRVDocInfo_->setChecked(false);
        chkLinkNRVJobs_->setChecked(false);
        if (gUseNRVDocInfo)
            ResetDocumentSourceList();
        gUseNRVDocInfo = false;
        gUseNRVJobs = false;
    };
    // With a server name and no vault the users link settled above stays as it is, and just the
    // two vault links go off.
    if (server.isEmpty() || vault.isEmpty()) {
        linksOff();
        return true;
    }
    // The test comes before the vault links are looked at, so none is turned on for a vault that
    // does not answer. The result is still true because the names are already stored.
    if (!TestVaultConnection(server, vault)) {
        linksOff();
        ResetDocumentSourceList();
        SaveConfigValue(QStringLiteral("HKLU"), QString(), QStringLiteral("DocInfoWSFilter"));
        ui::msgBox(QStringLiteral("The selected NRV Vault could not be contacted to source Jobs and/or Documented "
                                  "Information!\r\nNRV Vault: %1\\%2\r\n\r\nThe server and vault names were saved; "
                                  "the links to the vault are off until it can be contacted.")
                       .arg(server, vault),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - NRV Vault Connection Failed"));
        return true;
    }
    if (chkLinkNRVJobs_->isChecked() && !gUseNRVJobs) {
        SaveZAVSetting(QStringLiteral("UseNRVJobs"), 0);
        chkLinkNRVJobs_->setChecked(false);
        gUseNRVJobs = false;
        ui::msgBox(QStringLiteral("Sorry, Jobs could not be synchronized from Nerova at this time."), ui::Buttons::OKOnly,
                   ui::Icon::None, QStringLiteral("Zavora - Sync NRV Jobs"));
    } else if (!chkLinkNRVJobs_->isChecked() && gUseNRVJobs) {
        SaveZAVSetting(QStringLiteral("UseNRVJobs"), 0);
        gUseNRVJobs = false;
    }
    // As with the users, box and global are compared, and nothing is written when they agree.
    // Turning the link on or off resets the document sources after the global has its new value.
    if (chkLinkNRVDocInfo_->isChecked() && !gUseNRVDocInfo) {
        SaveZAVSetting(QStringLiteral("UseNRVDocInfo"), 1);
        gUseNRVDocInfo = true;
        ResetDocumentSourceList();
        ui::msgBox(QStringLiteral("Please link NRV Categories to synchronize documented information from Nerova."),
                   ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("Zavora - Sync NRV Doc Info"));
    } else if (!chkLinkNRVDocInfo_->isChecked() && gUseNRVDocInfo) {
        SaveZAVSetting(QStringLiteral("UseNRVDocInfo"), 0);
        gUseNRVDocInfo = false;
        ResetDocumentSourceList();
        SaveConfigValue(QStringLiteral("HKLU"), QString(), QStringLiteral("DocInfoWSFilter"));
    }
    return true;
}

}  // namespace zav
