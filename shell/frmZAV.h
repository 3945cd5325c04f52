#pragma once

#include "shell/PanelSplitter.h"

#include <QString>
#include <QWidget>
#include <array>

class QHBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace zav {

// The dashboard: the main window's one working child. Fourteen stacked
// module panels fraZAV(0) to fraZAV(13), one visible at a time, the
// navigation labels lblZAVControl(i) on the left for the modules the user
// may open, the refresh and help buttons, the status box and the timers of
// the first-run walk-through, the navigation hover and the automatic
// equipment notices. A panel's contents belong to its module, which
// registers it (ShellRegistry.h); a module not built gets no label.
//
// One instance at a time; creating it loads it (Form_Load).
class frmZAV : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPanelCount = 14;
    // The home panel shown when no module panel can be (title only).
    static constexpr int kDashboardPanel = 13;

    explicit frmZAV(QWidget* parent = nullptr);
    ~frmZAV() override;

    static frmZAV* instance();

    // Runs every time the dashboard becomes the active child.
    void Form_Activate();
    // Saves the grid layouts and the per-user values; runs once, when the
    // dashboard closes.
    void Form_Unload();

    // Panels.
    QFrame* panel(int index) const;
    // Where the module builds its controls (no layout set).
    QWidget* panelContent(int index) const;
    QLabel* navigationLabel(int index) const;
    bool isPanelVisible(int index) const;
    // The lowest visible panel, -1 when none is.
    int visiblePanel() const;
    // Module offered to the user: granted, enabled in this build and built.
    bool isOffered(int index) const;
    // ShowModulePanel: makes the panel the only visible one; nothing when it
    // is visible already.
    void ShowPanel(int index);

    // The refresh and help commands.
    void cmdRefreshZAV_Click();
    // Reloads one module's panel, shown or not, after its records changed
    // from outside it (a record raised from the monitor).
    void refreshModulePanel(int index);
    // The right margin that keeps the panels clear of the monitor tab at
    // the screen's right edge, collapsed or expanded as it now stands.
    void leaveRoomForMonitor();
    void cmdRefreshActiveTab_Click();
    void cmdHelp_Click();

    // Navigation.
    void lblZAVControl_Click(int index);
    void lblZAVControl_MouseMove(int index);
    void fraZAVControls_MouseMove();
    bool isHighlighted(int index) const;

    // Timers.
    void tmrModuleControls_Timer();
    void tmrConfigZAV_Timer();
    void tmrAutoNotifyIMTE_Timer();
    QTimer* tmrConfigZAV() const { return tmrConfigZAV_; }
    QTimer* tmrModuleControls() const { return tmrModuleControls_; }
    QTimer* tmrAutoNotifyIMTE() const { return tmrAutoNotifyIMTE_; }

    // Splitter bars: a drag in progress, and a new bar on a panel.
    bool splitterDragging() const { return splitterDragging_; }
    void setSplitterDragging(bool on) { splitterDragging_ = on; }
    PanelSplitter* addSplitter(int index, PanelSplitter::Spec spec, QWidget* parent);

    // The status box (messages of searches and unavailable commands).
    void setStatusText(const QString& text);
    QString statusText() const;

    // The dashboard's Tag, which filter dialogs read ("Meeting").
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // bSearchNext: the next search of the improvement, incident or risk
    // panel continues below the last find; whichever searched last decides.
    bool& searchNext() { return bSearchNext_; }

    // The user's tab list read at load.
    QString userTabs() const { return tabs_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    int firstPanel() const;
    void setHighlight(int index, bool on);
    // The daily runs of the offered panels whose user wants them.
    void runDailyRuns();

    std::array<QFrame*, kPanelCount> fraZAV_{};
    std::array<QWidget*, kPanelCount> content_{};
    std::array<QLabel*, kPanelCount> lblZAVControl_{};
    std::array<bool, kPanelCount> offered_{};
    QHBoxLayout* outer_ = nullptr;
    QFrame* fraZAVControls_ = nullptr;
    QToolButton* cmdHelp_ = nullptr;
    QToolButton* cmdRefreshZAV_ = nullptr;
    QToolButton* cmdRefreshActiveTab_ = nullptr;
    std::array<QLabel*, 8> imgCert_{};
    std::array<QPushButton*, 2> btnCertificates_{};
    QLineEdit* txtStatus_ = nullptr;
    QWidget* Picture1_ = nullptr;
    QTimer* tmrConfigZAV_ = nullptr;
    QTimer* tmrModuleControls_ = nullptr;
    QTimer* tmrAutoNotifyIMTE_ = nullptr;
    int autoNotifyTicks_ = 0;
    bool splitterDragging_ = false;
    bool unloaded_ = false;
    bool bSearchNext_ = false;
    QString tabs_;
    QString tag_;
};

// The help topic of each panel.
int PanelHelpContext(int index);

}  // namespace zav
