/*
 * Drives the move of the database to a PostgreSQL server from a dialog. A click on Migrate passes
 * the rights and input checks and calls MigrateToServer, which returns only when the run has
 * ended; in between it calls back into onProgress, which updates the display, lets waiting events
 * through and answers whether to go on. A cancel travels the other way: reject sets
 * cancelRequested_, and the next onProgress turns it into false. running_ tells reject and the
 * buttons which state the dialog is in, so it has to be set before the run and cleared after it.
 */
#include "setup/frmZAVMigrateSQL.h"

#include "core/Globals.h"
#include "users/ServerLogins.h"
#include "platform/ui/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zav {

namespace {

const QString kMigrateTitle = QStringLiteral("ZAV - Migrate to PostgreSQL");
// The bar counts in thousandths of the whole, not in rows, as QProgressBar takes int values while
// the row total is 64-bit.
constexpr int kBarSteps = 1000;

}  // namespace

frmZAVMigrateSQL::frmZAVMigrateSQL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZAVMigrateSQL"));
    setWindowTitle(kMigrateTitle);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("The Zavora database will be moved from its SQLite file to a new database "
                                            "\"zav\" on a PostgreSQL server. Every other user must close Zavora "
                                            "first. The SQLite file itself is not changed."),
                             this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    txtServerName_ = new QLineEdit(this);
    txtServerName_->setObjectName(QStringLiteral("txtServerName"));
    txtServerName_->setMaxLength(255);
    txtServerName_->setPlaceholderText(QStringLiteral("host or host:port"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("PostgreSQL server:"), txtServerName_);
    layout->addLayout(form);

    akProgressBar_ = new QProgressBar(this);
    akProgressBar_->setObjectName(QStringLiteral("akProgressBar"));
    akProgressBar_->setRange(0, kBarSteps);
    akProgressBar_->setValue(0);
    layout->addWidget(akProgressBar_);
    lblProgress_ = new QLabel(this);
    lblProgress_->setObjectName(QStringLiteral("lblProgress"));
    layout->addWidget(lblProgress_);
    rtbLog_ = new QTextBrowser(this);
    rtbLog_->setObjectName(QStringLiteral("rtbLog"));
    layout->addWidget(rtbLog_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdMigrate_ = new QPushButton(QStringLiteral("&Migrate"), this);
    cmdMigrate_->setObjectName(QStringLiteral("cmdMigrate"));
    // With auto-default left on, Enter in the server field could press this button and start the
    // run.
    cmdMigrate_->setAutoDefault(false);
    cmdCancel_ = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    buttons->addWidget(cmdMigrate_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);
    connect(cmdMigrate_, &QPushButton::clicked, this, [this] { cmdMigrate_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, &frmZAVMigrateSQL::reject);
    resize(560, 400);
}

// The Cancel button stays enabled in both states, since it leads to reject while a run is on; only
// its caption changes.
void frmZAVMigrateSQL::setRunning(bool running)
{
    running_ = running;
    txtServerName_->setEnabled(!running);
    cmdMigrate_->setEnabled(!running);
    cmdCancel_->setText(running ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
}

bool frmZAVMigrateSQL::onProgress(const MigrationProgress& progress)
{
    // A report with no rows done yet is taken as the start of a table; later reports for the same
    // table move only the bar and the label.
    if (progress.tableDone == 0) {
        rtbLog_->append(QStringLiteral("Copying %1 (%2 rows)...").arg(progress.table).arg(progress.tableRows));
        emit tableStarted(progress.table, progress.tableIndex, progress.tableCount);
    }
    // At least 1, so that a database without rows does not divide by zero. Multiplying before
    // dividing matters in integers: 300 of 1200 rows gives 300 * 1000 / 1200 = 250, a quarter of
    // the bar, whereas 300 / 1200 alone would be 0.
    const qint64 total = std::max<qint64>(progress.totalRows, 1);
    akProgressBar_->setValue(int(progress.totalDone * kBarSteps / total));
    lblProgress_->setText(QStringLiteral("Table %1 of %2: %3, %4 of %5 rows")
                              .arg(progress.tableIndex)
                              .arg(progress.tableCount)
                              .arg(progress.table)
                              .arg(progress.tableDone)
                              .arg(progress.tableRows));
    // The run holds up the event loop, so without this call a click on Cancel would not reach
    // reject. It comes before the flag is read, so that a click handled here already counts for
    // this report.
    QCoreApplication::processEvents();
    return !cancelRequested_;
}

void frmZAVMigrateSQL::cmdMigrate_Click()
{
    // Events are processed during a run, so a second start is refused here as well as by the
    // disabled button.
    if (running_)
        return;
    if (gCurrentUser.ZAVAccessLevel != kLevelAdministrator) {
        ui::msgBox(QStringLiteral("Only an administrator may migrate the database."), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, kMigrateTitle);
        return;
    }
    const QString server = txtServerName_->text().trimmed();
    if (server.isEmpty()) {
        ui::msgBox(QStringLiteral("Please type the name of the PostgreSQL server."), ui::Buttons::OKOnly,
                   ui::Icon::Exclamation, kMigrateTitle);
        txtServerName_->setFocus();
        return;
    }
    // A flag left over from an earlier cancelled run would end this one at its first report.
    cancelRequested_ = false;
    akProgressBar_->setValue(0);
    rtbLog_->clear();
    setRunning(true);
    outcome_ = MigrateToServer(server, [this](const MigrationProgress& p) { return onProgress(p); });
    // While running_ is set, reject only notes a cancel, so the dialog could not be closed by the
    // user if this were left out.
    setRunning(false);

    const QString log = QDir::toNativeSeparators(MigrationLogPath());
    switch (outcome_.result) {
    case MigrationResult::Done:
        akProgressBar_->setValue(kBarSteps);
        // GiveServerLogins is called while the text is being built, so it runs only after a
        // successful migration and before the box appears. The two-argument arg fills both places
        // at once, so a "%" in the server name is not taken for a place marker.
        ui::msgBox(QStringLiteral("The Zavora database has been migrated to the PostgreSQL server %1.\r\n\r\n"
                                  "Every other user of Zavora must now choose this server when Zavora asks for "
                                  "its database.\r\n\r\n%2")
                       .arg(server, LoginsAfterMigration(GiveServerLogins(StoredUserLogins()))),
                   ui::Buttons::OKOnly, ui::Icon::Information, kMigrateTitle);
        accept();
        return;
    case MigrationResult::Cancelled:
        rtbLog_->append(outcome_.message);
        ui::msgBox(outcome_.message + QStringLiteral("\r\n\r\nZavora goes on with the SQLite database."),
                   ui::Buttons::OKOnly, ui::Icon::Information, kMigrateTitle);
        break;
    case MigrationResult::Failed:
        rtbLog_->append(outcome_.message);
        ui::msgBox(QStringLiteral("The migration failed.\r\n\r\n") + outcome_.message +
                       QStringLiteral("\r\n\r\nZavora goes on with the SQLite database. The log %1 tells what was done.")
                           .arg(log),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, kMigrateTitle);
        break;
    }
    // Reached only after a cancel or a failure. The dialog stays open with the server name still
    // typed, ready for another try.
    akProgressBar_->setValue(0);
}

// Escape and the window's close button come here too, so neither closes the dialog during a run.
// The flag is only a request: the run goes on until onProgress next returns false.
void frmZAVMigrateSQL::reject()
{
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    QDialog::reject();
}

void ShowMigrationWizard()
{
    frmZAVMigrateSQL wizard(gMainWindow);
    wizard.exec();
}

}  // namespace zav
