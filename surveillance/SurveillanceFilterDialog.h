#pragma once

#include "core/FilterDialog.h"
#include "lists/FilterDialogParts.h"
#include "platform/ui/WidgetForward.h"

#include <QCheckBox>
#include <QString>

#include <array>
#include <vector>

namespace zav {

struct SurveillanceFilterInputs;

// The widgets the plan and findings filter dialogs share, on the shared
// filter dialog (core/FilterDialog.h): the three tabs with one
// criterion box (chkFilter(n)) before each criterion row, the common inputs,
// the risk-level boxes with the label naming the level under the mouse, the
// "By Where" page, and Reset, Run and the hidden Close. What the inputs mean
// and how the boxes follow them is in SurveillanceFilterInputs.h; each
// dialog reads and shows its own inputs there.
class SurveillanceFilterDialog : public FilterDialog
{
    Q_OBJECT

public:
    void cmdReset_Click();
    void cmdRun_Click();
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

    // The controls both dialogs hold, made once.
    void makeCommonInputs(const char* typeListName, const QStringList& typeColumns);
    // The risk-level row, its boxes named.
    FilterCriterion riskRow();
    // The "By Where" page, the same in both.
    void addWherePage(const CommonBoxes& boxes);
    // Under the pages the buttons; the level boxes named, the first page shown.
    void finishFrame();
    // Every common input, and each picker given, has its box follow it.
    void connectCommonInputs(const CommonBoxes& boxes);
    void followTextOf(QLineEdit* edit, int box);
    void followChoiceOf(ui::DataCombo* list, int box, bool trimmed);
    void followDateOf(ui::DatePicker* picker, int box);

    // The common lists filled and showing the record's choices.
    void loadCommonLists(int typeID, const QString& systemName, int locationID, int departmentID);
    // The common inputs read from the controls, or only what the lists
    // select; and shown (but the lists).
    void readCommonInputs(SurveillanceFilterInputs& inputs) const;
    void readCommonLists(SurveillanceFilterInputs& inputs) const;
    void showCommonInputs(const SurveillanceFilterInputs& inputs);
    // The lists' blank first rows, the location of that name.
    void resetCommonLists(const QString& location);
    template <size_t N>
    void readBoxes(std::array<bool, N>& boxes) const
    {
        for (size_t i = 0; i < N; ++i)
            boxes[i] = chkFilter_.at(i)->isChecked();
    }
    template <size_t N>
    void showBoxes(const std::array<bool, N>& boxes)
    {
        for (size_t i = 0; i < N; ++i)
            chkFilter_.at(i)->setChecked(boxes[i]);
    }

    // Each dialog: its inputs brought to the rules after a change of the
    // text (a list's: its shown text) of criterion `box`, or of a date of
    // its range; Reset's inputs shown; Run.
    virtual void followText(int box, const QString& text) = 0;
    virtual void followDate(int box) = 0;
    virtual void reset() = 0;
    virtual void run() = 0;

    int helpContext_ = 0;
    FilterBoxRow* levelRow_ = nullptr;
    WhereInputs where_;  // the "By Where" inputs
    QLineEdit* txtReference_ = nullptr;
    ui::DataCombo* typeList_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    QLineEdit* txtADICo_ = nullptr;
    QLineEdit* txtADILead_ = nullptr;
    std::array<QCheckBox*, 5> chkRisk_{};
    ui::DatePicker* dtpActualFrom_ = nullptr;
    ui::DatePicker* dtpActualTo_ = nullptr;
};

}  // namespace zav
