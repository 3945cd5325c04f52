#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLayoutItem;
class QPushButton;
class QTabWidget;

// What every register's filter dialog is: tabs of criterion rows, each row
// a criterion box (chkFilter(n)), its caption and its inputs, with the help
// button, Reset and Run under the tabs. A register declares its rows; the
// dialog lays them out with layouts, so that it fits its text at any font.
namespace zav {

class FilterBoxRow;

// One row of a filter page as the register declares it.
struct FilterCriterion
{
    enum class Kind {
        Input,   // box, caption and one input
        Range,   // box, caption, the "from" input, "to" and the "to" input
        Switch,  // box and caption alone ("Exclude Confidential Items")
        Line,    // controls of their own across the row (a check box "Show ...")
        Boxes,    // caption and a row of boxes array(first) ... with the hover label under them
        Choices,  // caption and controls of their own, `lines` to a column
    };
    Kind kind = Kind::Input;
    int box = -1;  // the criterion box; none below 0
    QString caption;
    QList<QWidget*> widgets;
    bool hidden = false;  // kept for what it carries, never shown
    QLabel** captionMade = nullptr;  // receives the caption, for a dialog that greys it

    // Boxes rows.
    QString array;
    int first = 0;
    int count = 0;
    int lines = 1;  // named boxes wrap onto this many lines
    QLabel* hover = nullptr;
    QList<QLabel*> hovers;  // or a label of its own for each box, the one pointed at shown
    bool hoverWhilePointing = false;  // the hover label shows only while the mouse is on a box
    std::function<QString(int index)> hoverName;
    FilterBoxRow** made = nullptr;
};

FilterCriterion FilterInput(int box, const QString& caption, QWidget* input);
FilterCriterion FilterRange(int box, const QString& caption, QWidget* from, QWidget* to);
FilterCriterion FilterSwitch(int box, const QString& caption);
FilterCriterion FilterLine(const QList<QWidget*>& widgets);
// The controls under one caption, `columns` to a line.
FilterCriterion FilterChoices(const QString& caption, const QList<QWidget*>& widgets, int columns);
// Boxes named array(first) ... array(first + count - 1); `made` receives the
// row. Names given later (FilterBoxRow::setNames) wrap onto `lines` lines.
FilterCriterion FilterBoxes(const QString& caption, const char* array, int first, int count, QLabel* hover,
                            std::function<QString(int index)> hoverName, FilterBoxRow** made, int lines = 1);

// A row of boxes and the label that names the box under the mouse, centred
// under it. The boxes and the label are children of the page.
class FilterBoxRow : public QObject
{
public:
    FilterBoxRow(QWidget* page, const FilterCriterion& row);

    QCheckBox* box(int index) const { return boxes_.at(index); }  // index from 0, not from `first`
    const QList<QCheckBox*>& boxes() const { return boxes_; }
    QLabel* hover() const { return hover_; }
    QGridLayout* layout() const { return grid_; }
    QLayoutItem* room() const { return room_; }

    // Each box its name ('&' shown as itself), laid out on the row's lines.
    void setNames(const QStringList& names);
    // The label names box `index` under it; without `rename` it keeps its
    // text and only stands under that box.
    void point(int index, bool rename = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void arrange();

    QList<QCheckBox*> boxes_;
    QList<QLabel*> hovers_;  // one for every box, or the one for all
    QLabel* hover_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QLayoutItem* room_ = nullptr;
    int lines_ = 1;
    bool named_ = false;
    bool whilePointing_ = false;
    int pointed_ = -1;
    std::function<QString(int)> hoverName_;
};

// A grey, bold, centred label to go under a row of boxes.
QLabel* MakeFilterHoverLabel(const char* name, const QString& text = QString());

// The dialog. A register's dialog names its form and title, adds its pages
// and then its frame.
class FilterDialog : public QDialog
{
    Q_OBJECT

public:
    QCheckBox* criterionBox(int index) const { return chkFilter_.at(size_t(index)); }

    void cmdClose_Click();

protected:
    // The form name, Tahoma 8, a title bar with the close box only, the
    // title, at 2000, 3000 twips; the criterion boxes boxArray(0) ...
    FilterDialog(QWidget* parent, const char* formName, const QString& title, int boxCount,
                 const char* tabsName = "SSTab1", const char* boxArray = "chkFilter");

    // A tab page named `frameName` holding the rows top down.
    QWidget* addPage(const QString& caption, const char* frameName, const QList<FilterCriterion>& rows);
    // Under the tabs the help picture button, Reset ("Re&set") and Run
    // ("&Run"); with `keepClose` a hidden cmdClose ("&Close") whose click
    // closes as the close box does. The tab order: the pages' rows, then the
    // buttons.
    void addFrame(const std::function<void()>& help, const std::function<void()>& reset,
                  const std::function<void()>& run, bool keepClose, const char* resetName = "cmdReset",
                  const char* runName = "cmdRun");

    // Opened where the form stands, moved up and left as far as it must to
    // lie whole on the screen.
    void showEvent(QShowEvent* event) override;

    // True while the program sets the controls: their change signals then
    // follow no rule.
    bool loading_ = false;

    QTabWidget* tabs_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdReset_ = nullptr;
    QPushButton* cmdRun_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    std::vector<QCheckBox*> chkFilter_;

private:
    void keepOnScreen();

    QList<QWidget*> order_;
    QList<QLabel*> captions_;
};

}  // namespace zav
