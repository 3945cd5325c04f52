#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QTimer;

namespace zav {

// The monitor: the program's first window, a small translucent tab that
// stays on top at the right edge of the screen. Half a second after it loads
// it opens the main window; then it polls the user's outstanding work and
// alerts, marks the tab ("!") when something is outstanding and expands and
// flashes when something is urgent. Its state is the expose button's caption:
// "<" collapsed with nothing outstanding, "!" collapsed with something
// outstanding, ">" expanded. It lives as long as the process; the main
// window's close-down ends it.
//
// The timers' handlers are public so that tests can drive them.
class frmZAVMonitor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFirstCheckMs = 1000;
    static constexpr int kCheckMs = 50000;
    // The collapsed tab covers this much of the screen's right edge (twips).
    static constexpr int kCollapsedGapTwips = 500;
    // The expanded monitor's width at the screen's right edge (twips).
    static constexpr int kExpandedWidthTwips = 2295;

    explicit frmZAVMonitor(QWidget* parent = nullptr);
    ~frmZAVMonitor() override;

    static frmZAVMonitor* instance();

    void Form_Activate();

    // Buttons.
    void btnExposeMonitor_Click();
    void cmdOpenZAV_Click();
    void cmdRespond_Click();
    void cmdRaiseImprovement_MouseDown();
    void cmdRaiseImprovement_Click();
    void cmdRaiseAIH_Click();
    void imgZAV_MouseUp(Qt::MouseButton button);

    // Timers.
    void tmrStartZAV_Timer();
    void tmrEnableMonitor_Timer();
    void tmrCheckAlerts_Timer();
    void tmrFlashAlert_Timer();
    QTimer* tmrStartZAV() const { return tmrStartZAV_; }
    QTimer* tmrEnableMonitor() const { return tmrEnableMonitor_; }
    QTimer* tmrCheckAlerts() const { return tmrCheckAlerts_; }
    QTimer* tmrFlashAlert() const { return tmrFlashAlert_; }

    QString state() const;  // the expose button's caption
    int tickCounter() const { return counter_; }
    bool isExpanded() const;

    // The tab's size and left edge in twips (collapsed 465 x 960 at the
    // screen's width - 500, expanded 2295 x 2820 flush right).
    QSize sizeTwips() const;
    int leftTwips() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void collapse();
    void expand();
    void startChecks();
    void showNormalIcon();
    bool checksAllowed() const;
    void place(int widthTwips, int heightTwips, int leftTwips);

    QPushButton* btnExposeMonitor_ = nullptr;
    std::array<QLabel*, 2> imgZAV_{};
    QPushButton* cmdRespond_ = nullptr;
    QPushButton* cmdRaiseImprovement_ = nullptr;
    QPushButton* cmdRaiseAIH_ = nullptr;
    QPushButton* cmdRaiseAction1_ = nullptr;
    QPushButton* cmdOpenZAV_ = nullptr;
    QTimer* tmrStartZAV_ = nullptr;
    QTimer* tmrEnableMonitor_ = nullptr;
    QTimer* tmrCheckAlerts_ = nullptr;
    QTimer* tmrFlashAlert_ = nullptr;
    qint16 counter_ = 0;
    int topTwips_ = 0;
    int leftTwips_ = 0;
    QSize sizeTwips_;
};

}  // namespace zav
