#pragma once

#include "shell/ContactMail.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zav {

// The freeware survey: three questions, the country, the operating system
// and comments, composed into a mail to the maker that the user sends from
// the mail window. Once composed the survey counts as sent (SurveySent).
class frmHOJFreewareSurvey : public QDialog
{
    Q_OBJECT

public:
    explicit frmHOJFreewareSurvey(QWidget* parent = nullptr);

    // "Yes", "No" or "Maybe" for question 1 to 3, "" for another number.
    QString GetSurveyAnswer(int question) const;
    // The answers as the dialog holds them (consent not asked yet).
    SurveyAnswers answers() const;

    // The mail window shown modally (the program's close-down, which would
    // otherwise close it).
    void setModalMail(bool modal) { modalMail_ = modal; }

    void cmdResponse_Click(int index);
    // Composes the mail and shows it; true when it was shown.
    bool SendSurveyResponse();

private:
    void updateSend();

    std::array<QLabel*, 3> lblSurveyQuestion_{};
    // Per question: Yes (0), No (1), Maybe (2).
    std::array<std::array<QRadioButton*, 3>, 3> options_{};
    QComboBox* cboCountries_ = nullptr;
    QComboBox* cboOSys_ = nullptr;
    QPlainTextEdit* txtComments_ = nullptr;
    std::array<QPushButton*, 2> cmdResponse_{};
    bool modalMail_ = false;
};

// Fills the list (when given) with the running system's name and the
// Windows version names, on its first entry, and returns the Windows version
// name of the running system ("" on any other system).
QString GetWindowsVersionName(QComboBox* list = nullptr);
// "<major>.<minor>" of a running Windows, "" on any other system.
QString GetWindowsVersionNumber();
// The country of the user's locale in English, "United States" when it has
// none; and the countries offered.
QString LocaleCountryName();
QStringList CountryNames();

}  // namespace zav
