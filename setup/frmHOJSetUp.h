#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace zav {

// The first-run set-up wizard, shown modally by the start-up when the main
// connection could not be opened.
//
// Its first step chooses the database: an existing one (a folder holding
// ZAV.db, or the database on a PostgreSQL server), which it opens and
// writes into ZAV.ini, and the wizard is done; or a new one (ZAV.db in a
// folder, or the database "zav" on a PostgreSQL server), which it creates
// and opens, and then asks for the records folder, the first administrator
// (this account), the company, the reference prefixes and the pictures.
// Finish stores them, logs the administrator in, writes ZAV.ini and sets
// gFirstRunAfterSetup. A connection that fails is reported in a box and the
// wizard stays on its step.
//
// Cancel (also Escape or closing the window) offers to delete the folders
// the wizard created, removes a database it created, sets gServerName to ""
// and closes the wizard.
class frmHOJSetUp : public QDialog
{
    Q_OBJECT

public:
    enum Step { StepDatabase, StepRecords, StepAdministrator, StepCompany, StepPictures };

    explicit frmHOJSetUp(QWidget* parent = nullptr);
    ~frmHOJSetUp() override;

    int currentStep() const;
    // Folders the wizard made, topmost first.
    const QStringList& createdFolders() const { return createdFolders_; }

public slots:
    void reject() override;

private:
    void buildDatabaseStep(QWidget* page);
    void buildRecordsStep(QWidget* page);
    void buildAdministratorStep(QWidget* page);
    void buildCompanyStep(QWidget* page);
    void buildPicturesStep(QWidget* page);
    void showStep(int step);

    void cmdNext_Click();
    void cmdBack_Click();
    void cmdFinish_Click();

    bool databaseStep();
    bool openExistingFolder(const QString& folder);
    bool openExistingServer(const QString& server);
    bool createNewFolderDatabase(const QString& folder);
    bool createNewServerDatabase(const QString& server);
    bool recordsStep();
    bool administratorStep();
    bool companyStep();
    bool finishSetUp();
    bool cipherKeyReady();
    bool writeIni();
    void removeCreatedDatabase();
    // Makes the folder, noting the topmost level that did not exist.
    bool makeFolder(const QString& folder);

    QStackedWidget* stkSteps_ = nullptr;
    QLabel* lblStepTitle_ = nullptr;
    QRadioButton* optNewDatabase_ = nullptr;
    QRadioButton* optExistingDatabase_ = nullptr;
    QRadioButton* optNewServer_ = nullptr;
    QRadioButton* optExistingServer_ = nullptr;
    QLineEdit* txtDatabaseFolder_ = nullptr;
    QLineEdit* txtServerName_ = nullptr;
    QLineEdit* txtRecordsFolder_ = nullptr;
    QLineEdit* txtAccountName_ = nullptr;
    QLineEdit* txtAdminName_ = nullptr;
    QLineEdit* txtAdminEmail_ = nullptr;
    QLineEdit* txtCompanyName_ = nullptr;
    QLineEdit* txtCompanyCode_ = nullptr;
    QLineEdit* txtOfficeLocation_ = nullptr;
    QLineEdit* txtIRRefPrefix_ = nullptr;
    QLineEdit* txtIHRRefPrefix_ = nullptr;
    QLineEdit* txtRiskRefPrefix_ = nullptr;
    QLineEdit* txtADIRefPrefix_ = nullptr;
    QLineEdit* txtBackgroundPicture_ = nullptr;
    QLineEdit* txtLogoPicture_ = nullptr;
    QPushButton* cmdBack_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    QPushButton* cmdFinish_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

    QStringList createdFolders_;
    QString createdDatabaseFile_;    // ZAV.db made by this wizard
    QString createdServer_;          // server of the database "zav" made by this wizard
    QString databaseEntry_;          // the folder (ending in "/") or the server of the new database
    bool newOnServer_ = false;
    QString recordsFolder_;
    int isSqlServerBefore_ = 0;
    bool done_ = false;
};

// Shows frmHOJSetUp modally (the start-up's hook).
void ShowSetUpWizard();

}  // namespace zav
