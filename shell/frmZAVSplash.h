#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace zav {

// The splash shown while the main window opens; it closes itself 3 s after
// it loads, or as soon as a modal window (a question) shows, and deletes
// itself. One at a time.
class frmZAVSplash : public QWidget
{
    Q_OBJECT

public:
    explicit frmZAVSplash(QWidget* parent = nullptr);
    ~frmZAVSplash() override;

    static frmZAVSplash* instance();

    void Form_Activate();
    void tmrClose_Timer();
    QTimer* tmrClose() const { return tmrClose_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer* tmrClose_ = nullptr;
};

}  // namespace zav
