#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zav {

namespace ui {
class DataGrid;
class DatePicker;
}  // namespace ui

// The job search: lists the sibling product's jobs by number, name, client
// and start date from gJobSearch, sorts them by a clicked header, copies the
// chosen job into tblZAV_Jobs and hands its number back in gJobSearch. Its
// filter panel lies above the grid or slides in from the left (JobFilter
// "TOP" or "LEFT").
class frmDVXSearchJobs : public QDialog
{
public:
    explicit frmDVXSearchJobs(QWidget* parent = nullptr);

    void cmdSelectJob_Click();
    void cmdAddToZAV_Click();
    void cmdClose_Click();
    void cmdClear_Click();
    void cmdFindPanel_Click();
    void ssgrdJobsList_HeadClick(int column);

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void RefreshJobsList();
    // GetNRVJobsList with the search as it stands; a failure is said once
    // (again only when it changes, or after a listing that worked).
    int listJobs();
    void ArrangeFilterPanel(const QString& layout);
    void showSidePanel(bool shown);
    void addCurrentJob();

    bool loading_ = true;
    QString failureShown_;
    bool sideLayout_ = false;
    int openedWithJobID_ = 0;
    int lastRowJobID_ = 0;

    QGroupBox* fraFindJobs_ = nullptr;
    QLineEdit* txtJobNo_ = nullptr;
    QLineEdit* txtJobName_ = nullptr;
    QLineEdit* txtClientName_ = nullptr;
    QLabel* lblStartedFrom_ = nullptr;
    QLabel* lblStartedTo_ = nullptr;
    ui::DatePicker* dtpStartedFrom_ = nullptr;
    ui::DatePicker* dtpStartedTo_ = nullptr;
    QCheckBox* chkClosedJobs_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdFindPanel_ = nullptr;
    QGroupBox* fraJobsList_ = nullptr;
    ui::DataGrid* ssgrdJobsList_ = nullptr;
    QPushButton* cmdAddToZAV_ = nullptr;
    QPushButton* cmdSelectJob_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QWidget* Frame1_ = nullptr;
};

// The details dialogs' job search (the picture beside their job list): the
// caller's job and number go in, the dates are reset to 1 January 2000 up
// to now, the dialog runs modally over the active window; returns the chosen
// job's number, or `jobNo` when none was chosen.
QString SearchVaultJobs(int jobID, const QString& jobNo);

// Hands the job search to the details dialogs that take it from the shared
// list sources.
void InstallVaultJobSearch();

}  // namespace zav
