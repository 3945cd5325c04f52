#pragma once

#include "core/FilterDialog.h"
#include "documents/DocumentFilterInputs.h"
#include "platform/ui/WidgetForward.h"

#include <array>

class QListWidget;
class QListWidgetItem;

namespace zav {

class SearchCombo;

// Shows frmZAVFilterDocInfo modally at gDocFilterLeft, gDocFilterTop on
// gDocumentFilter. True when the user ran the filter (the dashboard's Tag
// then reads "RUN"): the caller reloads the documents list.
bool ShowDocumentFilter(QWidget* parent = nullptr);

// The documents filter dialog: it edits a private copy of gDocumentFilter
// (DocumentFilterInputs); Run tests the keyword template, stores the copy
// and closes; the close box leaves gDocumentFilter as it was.
class frmZAVFilterDocInfo : public FilterDialog
{
    Q_OBJECT

public:
    explicit frmZAVFilterDocInfo(QWidget* parent = nullptr);
    ~frmZAVFilterDocInfo() override;

    const DocumentFilterInputs& inputs() const { return inputs_; }

    void cmdResetFilter_Click();
    void cmdRunFilter_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QList<FilterCriterion> keywordRows();
    QList<FilterCriterion> detailsRows();
    void FillDocFilterLists();
    void showKeywordBoxes(const std::array<QString, kKeywordBoxes>& texts);
    void showStatuses();
    void StoreOwnerFilter();
    void StoreAuthorFilter();
    void StoreOfficeLocationFilter();
    void StoreKeywordBox(int index);
    void typeItemChanged(QListWidgetItem* item);
    void workStatusClicked(int index);
    void connectDetails();
    void setTypesListOpen(bool open);
    int closedTypesListHeight() const;

    DocumentFilterInputs inputs_;
    // "SELECT All" was ticked by the user.
    bool allTicked_ = false;

    QWidget* fraKeywordSearch_ = nullptr;
    // Holds the type list's place in the rows; the list lies over it, one
    // row high until the mouse comes and then over the rows below.
    QWidget* typesPlace_ = nullptr;
    QListWidget* lstDIType_ = nullptr;
    QLabel* lblSystem_ = nullptr;
    ui::DataCombo* sscboSystem_ = nullptr;
    std::array<QLineEdit*, kKeywordBoxes> txtSearchKeywords_{};
    QLineEdit* txtSearchOwner_ = nullptr;
    QLineEdit* txtSearchAuthor_ = nullptr;
    QLineEdit* txtSearchOfficeLoc_ = nullptr;
    ui::DataCombo* sscboSearchPriority_ = nullptr;
    FilterBoxRow* statusRow_ = nullptr;
    std::array<QCheckBox*, kWorkStatusBoxes> chkWorkStatus_{};
    std::array<QLabel*, kWorkStatusBoxes> lblWorkStatus_{};
    SearchCombo* sscboSearchTheme_ = nullptr;
    QCheckBox* chkSearchClosedThemes_ = nullptr;
    QLabel* lblEvent_ = nullptr;
    SearchCombo* sscboSearchEvent_ = nullptr;
    QCheckBox* chkSearchClosedEvents_ = nullptr;
};

}  // namespace zav
