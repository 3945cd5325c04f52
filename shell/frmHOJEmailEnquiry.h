#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zav {

// The e-mail enquiry to the program's administrators (gEnquiryKind
// "ADMINISTRATOR") or to the maker's sales address ("SALES"), read when it
// loads.
class frmHOJEmailEnquiry : public QDialog
{
    Q_OBJECT

public:
    explicit frmHOJEmailEnquiry(QWidget* parent = nullptr);

    QString kind() const { return kind_; }
    void cmdSendQuery_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateSend();

    QString kind_;
    QLabel* lblInstruction_ = nullptr;
    QLineEdit* txtQueryTitle_ = nullptr;
    QPlainTextEdit* txtQueryDetails_ = nullptr;
    QPushButton* cmdSendQuery_ = nullptr;
};

}  // namespace zav
