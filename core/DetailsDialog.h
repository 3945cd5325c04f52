#pragma once

#include "core/DetailsDialogCycle.h"
#include "platform/ui/FormParts.h"

#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;

// What every register's details dialog is before its own controls: the
// frame (form name, fixed title bar, title), the foot with Help, Save and
// Close, and the save cycle behind them. A dialog derives from it, builds
// its controls, takes the foot from makeButtonBar and then starts the cycle
// with its own save rule and save; what is left in the dialog is what it
// alone holds.
namespace zav {

class DetailsDialog : public QDialog
{
    Q_OBJECT

public:
    ~DetailsDialog() override;

    // While the dialog fills its controls (and while it is being built,
    // before the cycle is started) events are no edits.
    bool isLoading() const;

    // The commands of the foot. Close runs the cycle's close; a dialog
    // whose Close asks otherwise gives its own.
    void cmdSave_Click();
    virtual void cmdClose_Click();

protected:
    DetailsDialog(QWidget* parent, const char* formName, const QString& title);

    // The foot: cmdHelp (a square of helpTwips when given), cmdSave and
    // cmdClose, their clicks on help, cmdSave_Click and cmdClose_Click.
    ui::DetailsButtonBar makeButtonBar(std::function<void()> help, int helpTwips = 0);

    // Starts the save cycle on cmdSave (made by makeButtonBar). Without a
    // close hook, closing ends the dialog as accepted.
    void startCycle(const QString& closeTitle, DetailsDialogCycle::Hooks hooks);

    bool loading() const { return isLoading(); }
    // Save on or off as an edit says; off while loading.
    void setSave(bool on);
    // Save on when the condition holds and the dialog is not loading;
    // otherwise Save stays as it is.
    void saveOnWhen(bool condition);

    DetailsDialogCycle* cycle_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace zav
