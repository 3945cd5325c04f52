#pragma once

#include "equipment/IMTEItemStore.h"
#include "platform/ui/WidgetForward.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

namespace zav {

class DetailsDialogCycle;
class ConfigGridEditor;
class JobFinder;

// Fills gCurrentIMTEItem with the item (0: a new one, the record cleared)
// and shows frmZAVDetailsIMTE modally on it; returns when it has closed with
// the ItemID the record then holds (a created item's, or still 0 when a new
// one was never saved). An item that cannot be read opens nothing and
// gives 0.
int ShowIMTEDetails(QWidget* parent, int itemID);

// The job search the item dialog's find-job picture runs (the vault's):
// the chosen job's number, or jobNo when none was chosen.
void SetIMTEJobSearch(std::function<QString(int jobID, const QString& jobNo)> search);

// One equipment item on three tabs: its details and type, its holder,
// location, job and history, and its service interval, status, service
// records and notes. Save stores the item with its service records in one
// write; Notify mails the holder and records the notice.
class frmZAVDetailsIMTE : public QDialog
{
    Q_OBJECT

public:
    explicit frmZAVDetailsIMTE(QWidget* parent = nullptr);
    ~frmZAVDetailsIMTE() override;

    bool SaveIMTEItemDetails();
    void cmdSave_Click();
    void cmdClose_Click();
    void cmdNotify_Click();
    void cmdVerifyService_Click();
    void cmdHelp_Click();
    void imgFindJob_Click();
    // The state the Parts name.
    bool serviceRecordsChanged() const { return gbServiceRecordsChanged_; }
    QString deletedServiceRecords() const { return gsDeletedServiceRecords_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* buildDetailsTab();
    QWidget* buildLocationTab();
    QWidget* buildServiceTab();
    // The job search SetIMTEJobSearch handed in (empty: none).
    static std::function<QString(int, const QString&)> jobSearchSet();
    void Form_Load();
    void fillTypes(const QString& selectName, int keepTypeID);
    void fillJobs(const QString& selectNumber, int keepProjectID);
    void showTypeRow();
    void itemTypeChosen();
    void unitChosen();
    void intervalLeft();
    bool intervalFits();
    void purchaseDateChanged();
    void expiryLeft();
    void statusChosen();
    void recordStatusLine(const QString& text);
    void locationLeft(int index);
    void markServiceRowChanged(int row);
    void deleteServiceRow();
    void UpdateIMTEDueIndicator(const QDate& due);
    void edited();
    int typeRow() const;
    QString typeCell(const char* column) const;
    int currentInterval() const;

    std::unique_ptr<DetailsDialogCycle> cycle_;
    DetailsDialogCycle* cycleForJobs_ = nullptr;  // the job finder's view of cycle_
    IMTEItemRowRead read_;
    IMTEServiceRecordsRead serviceRead_;
    bool gbSuppressChange_ = true;
    bool gbIntervalChanged_ = false;
    std::array<bool, 4> gbLocationChanged_{};
    bool gbServiceRecordsChanged_ = false;
    QString gsDeletedServiceRecords_ = QStringLiteral(";");

    QTabWidget* sstabIMTE_ = nullptr;
    ui::DataCombo* sscboItemType_ = nullptr;
    ui::DatePicker* dtpPurchaseDate_ = nullptr;
    std::array<QLineEdit*, 8> txtItemDetail_{};
    QPlainTextEdit* txtDescription_ = nullptr;
    QLabel* lblCategoryDescription_ = nullptr;
    QLabel* lblItemExpired_ = nullptr;
    std::array<QLineEdit*, 3> txtItemLocation_{};
    ui::DataCombo* sscboJobList_ = nullptr;
    JobFinder* jobFinder_ = nullptr;
    QPushButton* cmdNotify_ = nullptr;
    QPlainTextEdit* txtLocationHistory_ = nullptr;
    std::array<QLineEdit*, 4> txtItemService_{};
    ui::DataCombo* sscboIntervalUnits_ = nullptr;
    QPushButton* cmdVerifyService_ = nullptr;
    QLabel* lblOverdue_ = nullptr;
    ui::DataCombo* sscboItemStatus_ = nullptr;
    ui::DataGrid* ssgrdServiceHistory_ = nullptr;
    ui::DataDropDown* ssddServiceProviders_ = nullptr;
    ui::DataDropDown* ssddServiceResult_ = nullptr;
    ConfigGridEditor* serviceEditor_ = nullptr;
    QPlainTextEdit* txtItemNotes_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QTimer* tmrItemExpired_ = nullptr;
    QTimer* tmrServiceOverdue_ = nullptr;
};

}  // namespace zav
