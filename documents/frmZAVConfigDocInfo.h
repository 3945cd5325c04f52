#pragma once

#include "lists/ConfigDialogBase.h"
#include "lists/TypedSinceLoaded.h"

class QLineEdit;
class QToolButton;

namespace zav {

class ConfigGridEditor;

// Shows frmZAVConfigDocInfo ("ZAV - Configure Documented Information")
// modally.
void ShowConfigDocInfo(QWidget* parent = nullptr);

// The document types with their templates and the document themes of the
// own register, or, while documents come from the sibling vault, the vault
// categories linked in their place. Every control carries its form name.
class frmZAVConfigDocInfo : public ConfigDialogBase
{
    Q_OBJECT

public:
    // The tabs, by index; the index is also the tab's changed flag.
    enum Tab : int { kTypesTab = 0, kThemesTab = 1, kCategoriesTab = 2, kTabCount = 3 };

    explicit frmZAVConfigDocInfo(QWidget* parent = nullptr);
    ~frmZAVConfigDocInfo() override;

    void FillDocInfoConfigGrids();

    void cmdSave_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click() override;

    // The button of a type's "Use Template" cell.
    void InstallTemplate(int row);
    // The button of a row's template cell, nullptr when there is none.
    QToolButton* templateButton(int row) const;

    // 1130 types, 1140 themes, 0 (none) for the categories.
    static int HelpContextOf(int tab);

private:
    void fillTypes(const QString& selectTypeID = QString());
    void fillThemes(const QString& selectThemeID = QString());
    void fillCategories();
    void placeTemplateButtons();
    void typesChanged(int row);
    void themesChanged(int row);
    bool saveTab(int tab);
    // Saves the types, asked first, so that the new type of `row` has its
    // key; `row` then is where that type shows. False when it was not saved.
    bool saveNewTypeFirst(int& row);

    QTabWidget* sstabConfigDocInfo_ = nullptr;
    ui::DataGrid* ssgrdDocumentTypes_ = nullptr;
    ui::DataGrid* ssgrdDocumentThemes_ = nullptr;
    ui::DataGrid* ssgrdNRVCategories_ = nullptr;
    QLineEdit* txtFilterCategoryList_ = nullptr;
    ConfigGridEditor* typesEditor_ = nullptr;
    ConfigGridEditor* themesEditor_ = nullptr;
    ConfigGridEditor* categoriesEditor_ = nullptr;
    // The ticks typed into the categories and not saved yet, also of those
    // the filter box hides now.
    TypedSinceLoaded categoriesTyped_;
    // While a new type is saved for its template: its grid row, then its key.
    int addedTypeRow_ = -1;
    qint64 addedTypeKey_ = 0;
};

}  // namespace zav
