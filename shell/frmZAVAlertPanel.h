#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <array>

class QGroupBox;
class QPushButton;
class QTimer;
class QToolButton;

namespace zav {

namespace ui {
class DataGrid;
}

// The alert panel behind the monitor's Respond button: the user's alerts
// (pages 0 to 2: improvement requests, corrective actions, review actions)
// and open assignments (pages 3 to 8), one page at a time. It opens on the
// first page with rows; Close moves on to the next page with rows and ends
// the panel after the last; Acknowledge clears the user's alert of the
// selected row on an alert page; Respond opens the selected item of an
// assignment page. Every page, its captions and columns come from its
// module (ShellRegistry.h); a page no module registered stays empty.
class frmZAVAlertPanel : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 9;
    static const QColor kAlertColour;
    static const QColor kEquipmentColour;

    explicit frmZAVAlertPanel(QWidget* parent = nullptr);
    ~frmZAVAlertPanel() override;

    // The visible page, -1 when none is.
    int visiblePage() const;
    ui::DataGrid* grid(int page) const;
    QGroupBox* page(int index) const;
    // The background of the window (alert colour, button face, equipment
    // colour).
    QColor backgroundColour() const;

    void cmdClose_Click();
    void cmdAcknowledge_Click();
    void cmdRespond_Click();
    void cmdHelp_Click();
    void headClick(int page, int column);
    void tmrFlashBackground_Timer();
    QTimer* tmrFlashBackground() const { return tmrFlashBackground_; }

private:
    void buildControls();
    void Form_Load();
    void showPage(int index, bool reachedByClose);
    void setColour(const QColor& colour, bool alertPages);

    std::array<QGroupBox*, kPageCount> fraAlerts_{};
    std::array<ui::DataGrid*, kPageCount> grids_{};
    QToolButton* cmdHelp_ = nullptr;
    QPushButton* cmdRespond_ = nullptr;
    QPushButton* cmdAcknowledge_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QTimer* tmrFlashBackground_ = nullptr;
    QColor colour_;
};

}  // namespace zav
