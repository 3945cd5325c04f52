#pragma once

#include "platform/ui/WidgetForward.h"
#include "surveillance/ADIRegister.h"

#include <QDialog>
#include <QHash>
#include <functional>

namespace zav {

class DetailsDialogCycle;

// The job search of the vault link, once it is built (frmDVXSearchJobs,
// modal): the chosen job's number, stored in tblZAV_Jobs by the search, or
// jobNo unchanged when closed without a choice. Without one the job-search
// picture does nothing.
void SetADIJobSearch(std::function<QString(int jobID, const QString& jobNo)> search);

// Sets gCurrentADIID to the activity (0 = a new one) and shows
// frmZAVDetailsADI modally; returns when it has closed with the id
// gCurrentADIID then holds (a created activity's, or still 0 when a new one
// was never saved).
int ShowADIDetails(QWidget* parent, int adiID);

// The details dialog of one surveillance activity: its plan, its attendees'
// appointments and their meeting requests, its results, cancelling and
// discontinuing it. It loads itself when it is made; every control carries
// its form name as its objectName.
class frmZAVDetailsADI : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsADI(QWidget* parent = nullptr);
    ~frmZAVDetailsADI() override;

    const ADIRecord& currentADI() const { return mADI; }

    // The commands.
    void cmdSave_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void imgFindJob_Click();
    void cmdMakeAppointment_Click(int index);  // 0 ">>", 1 "<<"
    void cmdSendAppointments_Click();

    void LockADIControlsByStatus();

    // The job-search picture's click and the appointments grid's key filter.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load();
    void fillLists(bool existing);
    void keepStored(ui::DataCombo* list, int id, const QString& row);

    void UpdateADISaveButton();
    void FillADIDateList();
    void FillAppointmentTimes();
    void applyActualRule(bool withDiscontinued);

    // Events.
    void typePicked();
    void plannedChanged(int index);
    void actualChanged(int index);
    void cancelledClicked();
    void discontinuedClicked();
    void appointmentEdited(int row, int column);
    // Reads the appointments' rows, then fills the grid with them.
    void loadAppointments();

    ADIValues shownValues() const;
    bool save();
    bool guardAppointments();

    ADIRecord mADI;
    RowAsRead mRowRead;  // the stored row as last read or written
    QHash<int, RowAsRead> appointmentsRead_;  // the appointments' rows as last read or written
    DetailsDialogCycle* cycle_ = nullptr;

    QLineEdit* txtADIReference_ = nullptr;
    QLabel* lblReferenceHint_ = nullptr;
    ui::DataCombo* sscboADITypes_ = nullptr;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    QTabWidget* sstabADI_ = nullptr;
    ui::DatePicker* dtpPlanned_[2] = {};
    QLineEdit* txtADICompany_ = nullptr;
    QLineEdit* txtADILead_ = nullptr;
    QPlainTextEdit* txtScope_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    ui::DataCombo* sscboDepartment_ = nullptr;
    ui::DataCombo* sscboJobList_ = nullptr;
    QLabel* imgFindJob_ = nullptr;
    QListWidget* lstUserList_ = nullptr;
    QPushButton* cmdMakeAppointment_[2] = {};
    ui::DataGrid* ssgrdAppointmentsList_ = nullptr;
    ui::DataDropDown* ssddADIDates_ = nullptr;
    ui::DataDropDown* ssddADITimes_ = nullptr;
    QPushButton* cmdSendAppointments_ = nullptr;
    QPlainTextEdit* txtKeyFindings_ = nullptr;
    ui::DatePicker* dtpActual_[2] = {};
    QCheckBox* chkADICancelled_ = nullptr;
    QCheckBox* chkADIDiscontinued_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace zav
