#pragma once

#include "shell/ShellRegistry.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace zav {

class frmZAV;

// The main window: an MDI frame whose one working child is the dashboard.
// Its menus offer the modules the user may use (by access level and module
// rights) and whose subsystems are built; its status bar shows the build, the
// notice, the database, the date and the time; a background picture covers
// the frame while no child is shown. Closing it closes the program.
//
// Constructing it builds its design state; MDIForm_Load builds it for the
// logged-in user (the monitor calls it when it opens the main window).
class frmZAVMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmZAVMain(QWidget* parent = nullptr);
    ~frmZAVMain() override;

    static frmZAVMain* instance();

    void MDIForm_Load();
    bool isLoaded() const { return loaded_; }

    // Opens the dashboard, or gives it the focus when it is open.
    void StartDashboard();
    // Gives the dashboard the focus, loading it when needed (the monitor).
    void focusDashboard();
    // Brings a module's panel to the front (loading the dashboard first).
    void ShowModulePanel(int panel);

    frmZAV* dashboard() const;
    QMdiArea* mdiArea() const { return mdiArea_; }
    // The MDI area's current child is the dashboard / there is one.
    bool isDashboardCurrentChild() const;
    bool hasCurrentChild() const;

    // Timers.
    void tmrFormLoad_Timer();
    void label100_Timer();
    QTimer* tmrFormLoad() const { return tmrFormLoad_; }
    QTimer* label100() const { return label100_; }
    bool isBackgroundVisible() const;

    // File menu.
    void mnuStartZAV_Click();
    void mnuFileExit_Click();
    void mnuUserAccess_Click();
    void mnuLists_Click();
    void mnuZAVOptions_Click();
    void mnuMigrateSQL_Click();
    void mnuMailSettings_Click();
    void mnuNewItem_Click(int index);

    // Module menus: the item index of the module's menu array.
    void moduleMenu_Click(int moduleNo, int index);
    void placeholderMenu_Click(int moduleNo);
    void runReport(int moduleNo, const ReportCommand& report);

    // Toolbar, by the button's key.
    void tbToolBar_ButtonClick(const QString& key);

    // Window menu.
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuWindowArrangeIcons_Click();

    // Help menu.
    void mnuHelpContents_Click();
    void mnuHelpSearchForHelpOn_Click();
    void mnuAdminEnquiry_Click();
    void mnuSalesEnquiry_Click();
    void mnuSupportTicket_Click();
    void mnuVisitORX_Click();
    void mnuVideo_Click(int index);
    void mnuVisitForum_Click();
    void mnuTellFriend_Click();
    void mnuSurvey_Click();
    void mnuPriceList_Click();
    void mnuAboutZAV_Click();

    // A status bar panel's text, 1 to 5.
    QString statusPanelText(int panel) const;
    // A menu entry by its name (nullptr when there is none).
    QAction* menuAction(const QString& name) const;

    // The close-down of the program (closing the frame runs it).
    void CloseDown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildModuleMenus(QMenu* modules);
    void buildHelpMenu();
    void buildToolBar();
    void buildStatusBar();
    void buildBackground();
    void applyRights();
    void loadBackgroundPicture();
    void runConfiguration(int mode);
    void updateClock();
    void fillWindowList();
    QAction* addAction(QMenu* menu, const QString& name, const QString& caption);
    QAction* addSeparator(QMenu* menu, const QString& name);
    QMenu* addMenu(QMenu* parentMenu, const QString& name, const QString& caption);
    void setEntryVisible(const QString& name, bool visible);
    bool entryVisible(const QString& name) const;

    bool loaded_ = false;
    bool closing_ = false;
    QMdiArea* mdiArea_ = nullptr;
    QPointer<QMdiSubWindow> dashboardWindow_;
    QWidget* picZAVBackground_ = nullptr;
    QLabel* imgZAVBackground_ = nullptr;
    QToolBar* tbToolBar_ = nullptr;
    QTimer* tmrFormLoad_ = nullptr;
    QTimer* label100_ = nullptr;
    QTimer* clock_ = nullptr;
    QLabel* statusPanels_[5] = {};
    QMenu* mnuWindow_ = nullptr;
    QList<QAction*> windowListActions_;
    QHash<QString, QAction*> entries_;
};

}  // namespace zav
