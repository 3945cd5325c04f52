#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zav {

namespace ui {
class DataGrid;
}

// "ZAV - Configure ISO Compliance": the controlling documents of one
// requirement, each tick or untick stored at once. The own register's
// documents in a check-box list; the vault's in a documents grid while
// documents come from the vault.
class frmZAVConfigISO : public QDialog
{
    Q_OBJECT

public:
    frmZAVConfigISO(QWidget* parent, int requirementID, const QString& requirementTitle);

    QListWidget* lstComplianceDocs() const { return lstComplianceDocs_; }
    ui::DataGrid* ssgrdDVXDocumentList() const { return ssgrdDVXDocumentList_; }
    QCheckBox* chkAllDocs() const { return chkAllDocs_; }
    QLineEdit* txtFilterDocs() const { return txtFilterDocs_; }

    // The refill on a click of the show-all box or a key released in the
    // filter box.
    void refill();

private:
    void Form_Load();
    void fillList(int requirementID, bool showAll, const QString& filter);
    void FillVaultComplianceDocuments();
    void itemChanged(QListWidgetItem* item);
    void vaultCellEdited(int row, int column);
    void vaultDoubleClick();

    int requirementID_ = 0;
    bool loading_ = false;
    QLabel* lblISORequirement_ = nullptr;
    QLineEdit* txtFilterDocs_ = nullptr;
    QListWidget* lstComplianceDocs_ = nullptr;
    ui::DataGrid* ssgrdDVXDocumentList_ = nullptr;
    QCheckBox* chkAllDocs_ = nullptr;
};

// The vault search text as the keyword unit of the vault list: "" for
// blanks, else the trimmed text with runs of blanks made one.
QString GetVaultFilterClause(const QString& text);

// Shows the dialog modally for the requirement.
void ShowConfigISO(QWidget* parent, int requirementID, const QString& requirementTitle);

}  // namespace zav
