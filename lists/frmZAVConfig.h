#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace zav {

namespace ui {
class DataCombo;
class DataDropDown;
class DataGrid;
}  // namespace ui

class ConfigGridEditor;
class ConfigTabState;

// The settings dialog. Its opener sets gConfigMode and shows it modally; it
// is built afresh for every opening and loads in that mode: 0 the shared
// lists (locations, departments, jobs, record sub-folders, the shared
// pictures), 1 user access, 2 setup options. Every control carries its
// design name as objectName.
class frmZAVConfig : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVConfig(QWidget* parent = nullptr);
    ~frmZAVConfig() override;

    int mode() const { return mode_; }
    // True while the dialog loads, reloads or saves.
    bool gbInitForm() const;

    // Reloads everything the mode shows, clears its tabs' changes and
    // disables Save and Cancel.
    void LoadConfigGrids();

    // Lets the user pick a picture and installs it under the name in the
    // shared and the user's picture folders, showing it in the preview.
    void SelectAppearanceImage(const QString& baseName, QLabel* preview);

    // The help topic of the tab shown.
    int helpContextId() const;

    // User access: the one-shot load of the user lists (tmrUserList's tick),
    // the grid's locks by the user source, and the copy of the sibling
    // product's users with the reload of every list of the page.
    void tmrUserList_Timer();
    void SetUserGridForNRVUsers();
    void ResynchConfigUsers();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame();
    void buildListsPage();
    void buildUserAccessPage();
    void buildOptionsPage();
    void loadListsMode();
    void loadUserAccessMode();
    void widenForUserColumns();
    bool widened_ = false;
    void loadOptionsMode();
    void loadLists();
    void loadOptions();

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

    // Lists mode.
    bool saveListsTab(int tab);
    void listCellChanged(ConfigGridEditor* editor, const QString& keyColumn, int row);
    void subFolderTypeChosen();
    int subFolderType() const;
    void appearanceOptionClicked(int index);
    void cmdChangeAppearence_Click();
    void showPicture(QLabel* preview, const QString& file, bool emptyWhenNone);

    // User access mode.
    bool saveUsersTab(int tab);
    void userCellChanged(int row, int column);
    void accessLevelChosen(int row);
    void alertLevelChosen(int row, const QString& column, ui::DataDropDown* dropDown);
    // The cell as the window showed it before the user's choice: as stored
    // when the grid was filled, or as this window last wrote or put back.
    QString userCellShown(int row, const QString& column) const;
    void userCellStored(int row, const QString& column);
    void reloadUserLists();
    void showUserModules();
    void usersComboChosen();
    void cmdUsersTabs_Click(int index);
    void showUserRiskTypes();
    void cmdRiskAccess_Click(int index);
    bool isAdministrator() const;
    bool isAdministratorRow(int row) const;
    void setModuleButtonsEnabled(bool on);

    // Setup options mode.
    bool saveOptionsTab(int tab);
    bool saveSetupOptions();
    bool saveNRVOptions();
    void restrictedModeClicked();
    void linkClicked(QCheckBox* box);
    void setResynchVisible(bool on);

    int mode_ = 0;
    ConfigTabState* state_ = nullptr;

    QTabWidget* sstabConfigLists_ = nullptr;
    QTabWidget* sstabConfigUserAccess_ = nullptr;
    QTabWidget* sstabConfigOptions_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdResynchNRVUsers_ = nullptr;

    // Lists mode.
    ui::DataGrid* ssgrdLocationList_ = nullptr;
    ui::DataGrid* ssgrdDepartmentsList_ = nullptr;
    ui::DataGrid* ssgrdProjectList_ = nullptr;
    ui::DataGrid* ssgrdSubFolders_ = nullptr;
    ConfigGridEditor* locationsEditor_ = nullptr;
    ConfigGridEditor* departmentsEditor_ = nullptr;
    ConfigGridEditor* projectsEditor_ = nullptr;
    ConfigGridEditor* subFoldersEditor_ = nullptr;
    ui::DataCombo* sscboSubFolders_ = nullptr;
    QRadioButton* optAppearence_[2] = {nullptr, nullptr};
    QLabel* imgSampleBackground_ = nullptr;
    QFrame* fraMyLogo_ = nullptr;
    QLabel* imgSampleLogo_ = nullptr;
    QPushButton* cmdChangeAppearence_ = nullptr;

    // User access mode.
    ui::DataGrid* ssgrdUserSettings_ = nullptr;
    QHash<QString, QString> userCellsShown_;
    QHash<QString, QString> optionsShown_;  // setting column -> as its box shows it since loadOptions
    QString shownOption(const QString& column);  // "<UserID>/<column>" -> as shown since the grid was filled
    ConfigGridEditor* usersEditor_ = nullptr;
    ui::DataDropDown* ssddAccessLevels_ = nullptr;
    ui::DataDropDown* ssddRiskLevels_ = nullptr;
    ui::DataDropDown* ssddPriorityLevels_ = nullptr;
    QListWidget* lstZAVTabs_ = nullptr;
    QListWidget* lstUsersTabs_ = nullptr;
    ui::DataCombo* sscboUsers_ = nullptr;
    QPushButton* cmdUsersTabs_[2] = {nullptr, nullptr};
    QListWidget* lstROTypes_ = nullptr;
    QListWidget* lstRiskAccess_ = nullptr;
    ui::DataCombo* sscboUsers1_ = nullptr;
    QPushButton* cmdRiskAccess_[2] = {nullptr, nullptr};
    QTimer* tmrUserList_ = nullptr;

    // Setup options mode.
    QLineEdit* txtIRRefPrefix_ = nullptr;
    QLineEdit* txtIHRRefPrefix_ = nullptr;
    QLineEdit* txtRiskRefPrefix_ = nullptr;
    QLineEdit* txtADIRefPrefix_ = nullptr;
    QLineEdit* txtIMTEPreNotify_ = nullptr;
    QCheckBox* chkRestrictedMode_ = nullptr;
    QLabel* lblRestrictedMode_ = nullptr;
    QLabel* lblNRVServer_ = nullptr;
    QLabel* lblNRVVault_ = nullptr;
    QLineEdit* txtNRVServer_ = nullptr;
    QLineEdit* txtNRVVault_ = nullptr;
    QCheckBox* chkLinkNRVUsers_ = nullptr;
    QCheckBox* chkLinkNRVDocInfo_ = nullptr;
    QCheckBox* chkLinkNRVJobs_ = nullptr;
};

}  // namespace zav
