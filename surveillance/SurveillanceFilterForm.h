#pragma once

#include "surveillance/SurveillanceFilterDialog.h"
#include "surveillance/SurveillanceFilterInputs.h"

namespace zav {

// The plan or findings filter dialog over its own inputs record: a change the
// user makes reads the inputs as they stand, brings them to the rules of
// SurveillanceFilterInputs.h and shows the boxes those rules set; nothing
// answers while the dialog itself is showing a record.
template <typename Inputs>
class SurveillanceFilterForm : public SurveillanceFilterDialog
{
protected:
    using SurveillanceFilterDialog::SurveillanceFilterDialog;

    virtual Inputs inputs() const = 0;
    virtual void showSwitches(const Inputs& inputs) = 0;

    template <typename Rule>
    void follow(Rule rule)
    {
        if (loading_)
            return;
        Inputs in = inputs();
        rule(in);
        showSwitches(in);
    }

    void followText(int box, const QString& text) final
    {
        follow([box, &text](Inputs& in) { FollowADIText(in, box, text); });
    }
    void followDate(int box) final
    {
        follow([box](Inputs& in) { FollowADIDate(in, box); });
    }
};

}  // namespace zav
