#pragma once

#include "equipment/IMTESetupLists.h"
#include "lists/ConfigDialogBase.h"

#include <QHash>
#include <QVariant>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zav {

class ConfigGridEditor;

namespace ui {
class DataCombo;
}

// Shows frmZAVConfigIMTE ("ZAV - Configure IMTE") modally.
void ShowConfigIMTE(QWidget* parent = nullptr);

// The equipment set-up: item types, service providers, the preferred
// providers of each type and the service types. The item-type, provider
// and service-type grids are written by Save, tab by tab; the preferred
// providers and a provider's Approved and Active boxes are written as the
// user acts.
class frmZAVConfigIMTE : public ConfigDialogBase
{
    Q_OBJECT

public:
    enum Tab : int { kItemTypesTab = 0, kProvidersTab = 1, kPreferredTab = 2, kServiceTypesTab = 3, kTabCount = 4 };

    explicit frmZAVConfigIMTE(QWidget* parent = nullptr);
    ~frmZAVConfigIMTE() override;

    void LoadConfigIMTEGrids();
    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click() override;
    void cmdSuppliers_Click(int index);  // 0 ">>" adds the ticked providers, 1 "<<" removes the tagged rows

    // Set when an interval of a stored or started type row was typed in.
    bool gbPromptUser1 = false;

private:
    ConfigGridEditor* makeGrid(ui::DataGrid*& grid, const char* name, const QList<ui::GridColumn>& columns);
    QWidget* buildPreferredTab();
    void typeCellChanged(int row, int column);
    void providerCellChanged(int row, int column);
    void fillPreferred();
    void fillSupplierList();
    void showInstruction();
    void writePreferredRow(const QString& mode);
    bool saveTab(int tab, bool recalculate);
    int comboTypeID() const;

    QTabWidget* sstabConfigIMTE_ = nullptr;
    ui::DataGrid* ssgrdIMTETItemTypes_ = nullptr;
    ui::DataGrid* ssgrdServiceProviders_ = nullptr;
    ui::DataGrid* ssgrdPreferredSuppliers_ = nullptr;
    ui::DataGrid* ssgrdIMTEServiceTypes_ = nullptr;
    ui::DataDropDown* ssddCategories_ = nullptr;
    ui::DataDropDown* ssddIntervalUnits_ = nullptr;
    ui::DataDropDown* ssddServiceTypes_ = nullptr;
    ui::DataDropDown* ssddControllingDocs_ = nullptr;
    ui::DataDropDown* ssddSupplierRating_ = nullptr;
    ui::DataCombo* sscboItemType_ = nullptr;
    QListWidget* lstAllSuppliers_ = nullptr;
    QPlainTextEdit* txtSupplierInstruction_ = nullptr;
    ConfigGridEditor* typesEditor_ = nullptr;
    ConfigGridEditor* providersEditor_ = nullptr;
    ConfigGridEditor* preferredEditor_ = nullptr;
    ConfigGridEditor* servicesEditor_ = nullptr;
    bool filling_ = false;
    // The preferred providers' rows as the grid shows them stored, by
    // SupplierID, and the providers' flags written at once as stored, by
    // "<SupplierID>/<column>": the writes are held against them.
    QHash<int, IMTEPreferredSupplierRecord> preferredRead_;
    QHash<QString, QVariant> providerFlagsRead_;
};

}  // namespace zav
