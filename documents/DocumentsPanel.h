#pragma once

#include "platform/ui/WidgetForward.h"
#include "shell/ShellRegistry.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

namespace zav {

class RegisterPanel;

// The documents' own dialogs as the panel opens them (the module sets them;
// tests put their own): frmZAVDetailsDocInfo in a mode for a row of the
// grid, modal, returning the CatalogueID of gCurrentDocument afterwards;
// frmZAVConfigDocInfo, modal. An empty one is a command not offered.
struct DocumentsPanelHooks
{
    std::function<int(QWidget* parent, short mode, const ui::GridModel* grid, int row)> showDetails;
    std::function<void(QWidget* parent)> showConfig;
};
DocumentsPanelHooks& documentsPanelHooks();

// Dashboard panel 12, "Documented Information": the documents grid
// ssgrdDVXDocumentList on the shared register panel, whose search box
// reloads the list through the keyword template, the variant and version
// drop-downs of the compact view, the expanded-view and custom-sort boxes,
// and the grid's context menu frmZAVPopupDocInfo.
class DocumentsPanelView final : public QObject
{
    Q_OBJECT

public:
    DocumentsPanelView(frmZAV& dashboard, QWidget& content);

    static DocumentsPanelView* find(const frmZAV& dashboard);

    RegisterPanel& registerPanel() const { return *panel_; }
    ui::DataGrid* grid() const;
    QLabel* countLabel() const;
    QLineEdit* searchBox() const;
    QCheckBox* expandedView() const { return chkExpandedView_; }
    QCheckBox* customSort() const { return chkCustomSort1_; }
    ui::DataDropDown* variants() const { return ssddDocumentVariants_; }
    ui::DataDropDown* versions() const { return ssddDocumentVersions_; }
    // How many lists the panel has loaded (the search box's coalescing).
    int loadCount() const { return loads_; }

    void InitDocInfoPanel();
    // Reloads the list and finds the document of `certificate` again (its
    // variant and version in the compact view). A call while a load runs
    // waits: once the load has ended the list is loaded once more.
    void FillDocumentList(const QString& certificate = QString(), std::optional<int> variantLevel = std::nullopt,
                          const QString& versionLevel = QString());
    // The reload that keeps the current row's document, variant and version.
    void FillKeepingCurrent();
    QString currentCell(const QString& column) const;

    // Handlers.
    void cmdDIRefreshDocumentList_Click();
    void txtFilterDocumentsList_Change();
    void chkCustomSort1_Click();
    void chkExpandedView_Click();
    void ssgrdDVXDocumentList_HeadClick(int column);
    void ssgrdDVXDocumentList_RowColChange();
    void ssgrdDVXDocumentList_DblClick();
    void ssgrdDVXDocumentList_KeyPress(int key);
    void ssgrdDVXDocumentList_MouseUp(const QPoint& globalPos);
    void cmdDIFilter_Click();
    void cmdDIFilter_Reset();
    void ssddDocumentVariants_CloseUp();
    void ssddDocumentVersions_CloseUp();

    // Commands of the menus and the context menu. New Document from the
    // context menu first offers to set up templates when there are none.
    void NewDocument(bool askForTemplates);
    void CopyDocument();
    void NewVariant();
    void NewVersion();
    void EditProfile();
    void CheckInDocumentVersion();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(const QString& certificate, std::optional<int> variantLevel, const QString& versionLevel);
    // The variants and versions of the row's document; the filter's
    // transmittal narrows the variants unless the row was only moved to.
    void fillDropDowns(int row, std::optional<int> variantLevel, const QString& versionLevel,
                       bool withTransmittal = true);
    void fillVersions(int row, const QString& versionLevel);
    void showCount();
    void showCustomSort();
    void runPopupChoice(int index);
    bool showDetails(short mode);

    frmZAV& dashboard_;
    RegisterPanel* panel_ = nullptr;
    QCheckBox* chkExpandedView_ = nullptr;
    QCheckBox* chkCustomSort1_ = nullptr;
    ui::DataDropDown* ssddDocumentVariants_ = nullptr;
    ui::DataDropDown* ssddDocumentVersions_ = nullptr;
    // The tag the last click on the Tag header gave every row.
    bool mAllRowsTagged_ = false;
    // The context menu's walks through the tagged rows leave tags alone.
    bool mSuspendRowTagging_ = false;
    int lastCatalogueID_ = 0;
    bool loading_ = false;
    // A reload asked for while one ran, to be made once it has ended.
    struct Request
    {
        bool keepCurrent = true;
        QString certificate;
        std::optional<int> variantLevel;
        QString versionLevel;
    };
    std::optional<Request> pending_;
    int loads_ = 0;
};

DashboardPanel DocumentsPanel();

// Registers panel 12 with its stored layout "DocInfoGrid" and the per-user
// values the dashboard keeps at its close.
void InstallDocumentsPanel();

}  // namespace zav
