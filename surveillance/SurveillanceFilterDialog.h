#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace zav {

namespace ui {
class DataCombo;
class DatePicker;
}  // namespace ui

// What the plan and findings filter dialogs share: the three tabs with one
// criterion box (chkFilter(n)) before each criterion row, the text boxes and
// lists that tick their box as they change, the risk-level boxes with the
// label naming the level under the mouse, the location and project number
// remembered by Run for every register, and Reset, Run and the hidden
// Close.
class SurveillanceFilterDialog : public QDialog
{
    Q_OBJECT

public:
    QCheckBox* criterionBox(int index) const { return chkFilter_.at(size_t(index)); }

    void cmdReset_Click();
    void cmdRun_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    SurveillanceFilterDialog(QWidget* parent, const char* formName, const QString& caption, int boxCount,
                             int helpContext);

    // Where the criteria both dialogs have stand among the criterion boxes.
    struct CommonBoxes
    {
        int reference, type, system, company, lead, location, department, projectNo, projectName, client, actual;
        bool typeTrimmed;  // the type list's blank row (" ") leaves its box off
    };
    struct Row
    {
        int box;  // -1: none
        const char* label;
        QWidget* input;
    };

    // Adds criterion rows to a tab page's grid.
    void addRows(QGridLayout& page, std::initializer_list<Row> rows);
    void addRow(QGridLayout& page, int box, const QString& label, QWidget* input);
    // The "By Where" page, the same in both.
    void addWherePage(const CommonBoxes& boxes);
    // Every common input ticks its box as it changes.
    void connectCommonTicks(const CommonBoxes& boxes);
    QGridLayout* addPage(const QString& caption, const char* frameName);
    // The controls both dialogs hold, made once.
    void makeCommonInputs(const char* typeListName, const QStringList& typeColumns);
    void addRiskRow(QGridLayout& page);
    void addDateRange(QGridLayout& page, int box, const QString& label, ui::DatePicker* from, ui::DatePicker* to);
    // A text box ticks its box while it holds text; a list ticks it when its
    // shown text (trimmed when asked) is not empty; a date change ticks it.
    void tickOnText(QLineEdit* edit, int box);
    void tickOnChoice(ui::DataCombo* list, int box, bool trimmed);
    void tickOnDate(ui::DatePicker* picker, int box);
    // Steps of loading, reset and store the two share.
    void loadCommonLists(int typeID, const QString& systemName, int locationID, int departmentID);
    void applyFlags(const bool* flags, int count, int locationBox, int projectBox);
    QString riskDigits() const;
    void showRiskDigits(const QString& levels);
    void resetCommonInputs();
    // The fields both filter records (ADIFilter, ADIFindingsFilter) have, to
    // the common inputs and back with every criterion box.
    template <class Filter>
    void loadCommonFields(const Filter& r);
    template <class Filter>
    void storeCommonFields(Filter& r) const;
    void storePreferences();
    static int rowId(const ui::DataCombo* list);
    static QString rowText(const ui::DataCombo* list, const QString& column);

    virtual void store() = 0;
    virtual void reset() = 0;

    bool loading_ = false;
    int helpContext_ = 0;
    std::vector<QCheckBox*> chkFilter_;
    QTabWidget* SSTab1_ = nullptr;
    QLineEdit* txtReference_ = nullptr;
    ui::DataCombo* typeList_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    QLineEdit* txtADICo_ = nullptr;
    QLineEdit* txtADILead_ = nullptr;
    std::array<QCheckBox*, 5> chkRisk_{};
    QLabel* lblRiskLevel_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    QLineEdit* txtProjectNo_ = nullptr;
    QLineEdit* txtProjectName_ = nullptr;
    QLineEdit* txtClientName_ = nullptr;
    ui::DatePicker* dtpActualFrom_ = nullptr;
    ui::DatePicker* dtpActualTo_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QPushButton* cmdRun_ = nullptr;
    QPushButton* cmdClose_ = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zav
