#pragma once

#include "core/FilterDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DatePicker.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// A filter dialog over its inputs record: each control is declared with the
// field of the record it shows, so that reading the inputs, showing them and
// the rules that follow a user's change are written once. Fields marked as
// following are those the rules set (the criterion boxes, the switches and
// the status boxes); showing only them leaves the user's text where it is.
namespace zav {

template <typename Inputs>
class FilterForm : public FilterDialog
{
public:
    // The values the inputs show now.
    virtual Inputs inputs() const
    {
        Inputs in;
        for (const Field& f : fields_)
            f.read(in);
        readLists(in);
        return in;
    }

protected:
    using FilterDialog::FilterDialog;

    // What the lists select, which each dialog reads its own way.
    virtual void readLists(Inputs&) const {}

    void text(QLineEdit* edit, QString Inputs::*field)
    {
        fields_.push_back({[edit, field](Inputs& in) { in.*field = edit->text(); },
                           [edit, field](const Inputs& in) { edit->setText(in.*field); }, false});
    }
    void texts(std::initializer_list<std::pair<QLineEdit*, QString Inputs::*>> list)
    {
        for (const auto& [edit, field] : list)
            text(edit, field);
    }
    void dates(std::initializer_list<std::pair<ui::DatePicker*, QDate Inputs::*>> list)
    {
        for (const auto& [picker, field] : list)
            date(picker, field);
    }
    void date(ui::DatePicker* picker, QDate Inputs::*field)
    {
        fields_.push_back({[picker, field](Inputs& in) { in.*field = picker->date(); },
                           [picker, field](const Inputs& in) { picker->setDate(in.*field); }, false});
    }
    void check(QCheckBox* box, bool Inputs::*field, bool follows)
    {
        fields_.push_back({[box, field](Inputs& in) { in.*field = box->isChecked(); },
                           [box, field](const Inputs& in) { box->setChecked(in.*field); }, follows});
    }
    // Box i stands for element offset + i of the array.
    template <size_t N>
    void boxes(const QList<QCheckBox*>& row, std::array<bool, N> Inputs::*field, int offset, bool follows)
    {
        fields_.push_back({[row, field, offset](Inputs& in) {
                               for (qsizetype i = 0; i < row.size(); ++i)
                                   (in.*field)[size_t(offset + i)] = row.at(i)->isChecked();
                           },
                           [row, field, offset](const Inputs& in) {
                               for (qsizetype i = 0; i < row.size(); ++i)
                                   row.at(i)->setChecked((in.*field)[size_t(offset + i)]);
                           },
                           follows});
    }
    // The criterion boxes chkFilter(i) as element i.
    template <size_t N>
    void criterionBoxes(std::array<bool, N> Inputs::*field)
    {
        boxes(QList<QCheckBox*>(chkFilter_.begin(), chkFilter_.end()), field, 0, true);
    }
    // A field shown and read by the dialog's own code.
    void field(std::function<void(Inputs&)> read, std::function<void(const Inputs&)> show, bool follows)
    {
        fields_.push_back({std::move(read), std::move(show), follows});
    }

    // Sets every input but the lists, without the rules answering.
    void showInputs(const Inputs& in) { showFields(in, false); }
    // Sets what the rules set.
    void showBoxes(const Inputs& in) { showFields(in, true); }

    // A user's change: the inputs after it go through the rule and the boxes
    // show the result.
    template <typename Rule>
    void follow(Rule rule)
    {
        if (loading_)
            return;
        Inputs in = inputs();
        rule(in);
        showBoxes(in);
    }

    using TextRule = void (*)(Inputs&, int box, const QString& text);
    using BoxRule = void (*)(Inputs&, int box);

    // Each text's criterion follows its text.
    void followTexts(std::initializer_list<std::pair<QLineEdit*, int>> texts, TextRule rule)
    {
        for (const auto& [edit, box] : texts)
            QObject::connect(edit, &QLineEdit::textChanged, this, [this, box, rule](const QString& text) {
                follow([box, rule, &text](Inputs& in) { rule(in, box, text); });
            });
    }
    // Each list's criterion follows the text of the row chosen.
    void followLists(std::initializer_list<std::pair<ui::DataCombo*, int>> lists, TextRule rule)
    {
        for (const auto& [list, box] : lists)
            QObject::connect(list, &QComboBox::activated, this, [this, list, box, rule] {
                const QString text = list->text();
                follow([box, rule, &text](Inputs& in) { rule(in, box, text); });
            });
    }
    // Each date's criterion follows either date of its range.
    void followDates(std::initializer_list<std::pair<ui::DatePicker*, int>> dates, BoxRule rule)
    {
        for (const auto& [picker, box] : dates)
            QObject::connect(picker, &ui::DatePicker::dateChanged, this,
                             [this, box, rule] { follow([box, rule](Inputs& in) { rule(in, box); }); });
    }
    // The rule answers a criterion box the user sets; `byClickOnly` leaves
    // the program's own setting unanswered.
    void followCriterionBoxes(BoxRule rule, bool byClickOnly)
    {
        for (int i = 0; i < int(chkFilter_.size()); ++i) {
            const auto answer = [this, i, rule] { follow([i, rule](Inputs& in) { rule(in, i); }); };
            if (byClickOnly)
                QObject::connect(chkFilter_[size_t(i)], &QCheckBox::clicked, this, answer);
            else
                QObject::connect(chkFilter_[size_t(i)], &QCheckBox::toggled, this, answer);
        }
    }

private:
    struct Field
    {
        std::function<void(Inputs&)> read;
        std::function<void(const Inputs&)> show;
        bool follows = false;
    };

    void showFields(const Inputs& in, bool followingOnly)
    {
        const bool wasLoading = loading_;
        loading_ = true;
        for (const Field& f : fields_)
            if (f.follows || !followingOnly)
                f.show(in);
        loading_ = wasLoading;
    }

    std::vector<Field> fields_;
};

}  // namespace zav
