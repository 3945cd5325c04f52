#pragma once

#include "setup/Migration.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextBrowser;

namespace zav {

// The migration wizard: moves the SQLite database to a new database on a
// PostgreSQL server (see MigrateToServer). While it runs, the progress bar
// follows the rows copied and Cancel stops it; afterwards a box tells the
// outcome. After a successful migration it closes with gIsSqlServer 1 and
// the main connection on the new database; otherwise both are as they were.
class frmZAVMigrateSQL : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVMigrateSQL(QWidget* parent = nullptr);

    bool isRunning() const { return running_; }
    const MigrationOutcome& outcome() const { return outcome_; }

signals:
    // A table's copy begins (1-based index).
    void tableStarted(const QString& table, int index, int count);

public slots:
    // Cancel: while the migration runs, stops it; otherwise closes.
    void reject() override;

private:
    void cmdMigrate_Click();
    bool onProgress(const MigrationProgress& progress);
    void setRunning(bool running);

    QLineEdit* txtServerName_ = nullptr;
    QProgressBar* akProgressBar_ = nullptr;
    QLabel* lblProgress_ = nullptr;
    QTextBrowser* rtbLog_ = nullptr;
    QPushButton* cmdMigrate_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    bool running_ = false;
    bool cancelRequested_ = false;
    MigrationOutcome outcome_;
};

// Shows frmZAVMigrateSQL modally over the main window (the shell's
// Configure ZAV > Migrate entry).
void ShowMigrationWizard();

}  // namespace zav
