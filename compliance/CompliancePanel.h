#pragma once

#include "compliance/ComplianceData.h"
#include "core/RowAsRead.h"
#include "shell/ShellRegistry.h"

#include <QHash>

#include <QObject>
#include <QPoint>
#include <QString>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zav {

class ConfigGridEditor;
class frmZAV;

namespace ui {
class DataCombo;
class DataDropDown;
class DataGrid;
class DatePicker;
}  // namespace ui

// Dashboard panel 0, "ISO Standards Compliance": the certificate's scope and
// expiry for the chosen office location and system, and the compliance
// matrix with its controlling-document and variant drop-downs, edited in
// place by administrators.
class CompliancePanelView : public QObject
{
    Q_OBJECT

public:
    CompliancePanelView(frmZAV& dashboard, QWidget& content);
    ~CompliancePanelView() override;

    static CompliancePanelView* find(const frmZAV& dashboard);

    void InitISOCompliancePanel();
    // The panel's part of the dashboard's full refresh: typed edits are
    // dropped, combos, certificate and matrix read again.
    void refreshAll();

    ui::DataGrid* grid() const { return ssgrdComplianceMatrix_; }
    ui::DataDropDown* controllingDocs() const { return ssddControllingDoc_; }
    ui::DataDropDown* variants() const { return ssddDocumentVariants0_; }
    ui::DataCombo* locations() const { return sscboLocation_; }
    ui::DataCombo* systems() const { return sscboZAVSystem_; }
    QPlainTextEdit* scopeBox() const { return txtISOStandardScope_; }
    ui::DatePicker* expiryPicker() const { return dtpISOCertificateExpiry_; }
    QPushButton* saveScopeButton() const { return cmdSaveISOScope_; }

    // A key passed the grid's filter since the last save or reload.
    bool rowChanged() const { return gbComplianceRowChanged_; }
    // The rows of requirements, without the line where a new one is typed.
    int requirementRows() const;

    void sscboLocation_CloseUp();
    void sscboZAVSystem_CloseUp();
    void cmdSaveISOScope_Click();
    void ApplyControllingDocument();
    void CopyControllingDocumentToRow();
    void CopyDocumentVariantToRow();
    void SaveComplianceMatrixRow();
    // The grid's context menu at a screen position.
    void ssgrdComplianceMatrix_ContextMenu(const QPoint& globalPos);
    void ssgrdComplianceMatrix_DblClick();
    // Deletes the current row after the confirmation (administrators).
    void deleteCurrentRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillCombos(const QString& locationName, const QString& systemName);
    void showCertificate();
    void reloadMatrix(int requirementID);
    // Refills ssddControllingDoc for the current row and applies it.
    void refillControllingDocs(int catalogueID, int variantLevel);
    void rowChange(int row, int previous);
    void saveRow(int row);
    void cellCommitted(int row, int column);
    void focusChanged(QWidget* old, QWidget* now);
    bool belongsToGrid(const QObject* object) const;
    bool keyPress(QKeyEvent& key);
    void escape();
    QString currentCell(const char* column) const;
    int currentInt(const char* column) const;
    bool isAdministrator() const;

    frmZAV& dashboard_;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    ui::DataCombo* sscboLocation_ = nullptr;
    QPlainTextEdit* txtISOStandardScope_ = nullptr;
    ui::DatePicker* dtpISOCertificateExpiry_ = nullptr;
    QPushButton* cmdSaveISOScope_ = nullptr;
    ui::DataGrid* ssgrdComplianceMatrix_ = nullptr;
    ui::DataDropDown* ssddControllingDoc_ = nullptr;
    ui::DataDropDown* ssddDocumentVariants0_ = nullptr;
    ConfigGridEditor* newRow_ = nullptr;

    bool gbComplianceRowChanged_ = false;
    int glDeletedRequirementID_ = 0;
    int glResponseRequirementID_ = 0;
    bool gbControllingDocNoteShown_ = false;
    bool loading_ = false;
    // The rows the matrix and the certificate show, as read, for their saves.
    QHash<int, RequirementRowsAsRead> rowsAsRead_;
    RowAsRead certificateAsRead_;
};

// The panel's registration: set-up, refresh, stored layout and the
// certificate pictures beside the panels.
DashboardPanel CompliancePanel();

}  // namespace zav
