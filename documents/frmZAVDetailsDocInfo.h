#pragma once

#include "core/DetailsDialog.h"
#include "documents/DocumentRegister.h"
#include "documents/VersionFile.h"
#include "platform/ui/WidgetForward.h"

#include <QList>

class QRadioButton;

namespace zav {

namespace ui {
class GridModel;
}

// Prepares gCurrentDocument for the mode from the documents grid's row (a
// new document cleared; a copy cleared with the row's type and system; a
// new variant, new version or profile loaded from the row), sets
// gDocDetailsMode, shows frmZAVDetailsDocInfo modally and returns the
// CatalogueID gCurrentDocument then holds (0 when nothing was created). The
// grid is what the copy option copies from; it may be null.
int ShowDocInfoDetails(QWidget* parent, short mode, const ui::GridModel* documentsGrid, int row);

// The details of one document of the own register: a new document, a copy,
// a new variant, a new version, or the profile of a version, on
// gCurrentDocument in the mode of gDocDetailsMode. It loads itself when it
// is made; every control carries its form name.
class frmZAVDetailsDocInfo : public DetailsDialog
{
    Q_OBJECT

public:
    frmZAVDetailsDocInfo(const ui::GridModel* documentsGrid, int row, QWidget* parent = nullptr);

    // Save: DetailsDialog. Close asks about unsaved changes of a profile only.
    void cmdClose_Click() override;
    void cmdHelp_Click();
    void cmdPreview_Click();
    void optDocSource_Click(int index);
    void SelectDocSourceFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The boxes of the two arrays, by index.
    enum Detail { kCode = 0, kTitle = 1, kVariantLevel = 2, kDefinition = 3, kAuthor = 4, kOffice = 5 };
    enum Change { kOwner = 0, kContact = 1, kVersion = 2, kApprover = 3, kNextReview = 4 };
    enum Page { kIdentification = 0, kChangeControl = 1, kOptions = 2 };

    void build();
    void loadNew();
    // rowsGiven: rowsRead_ already holds the rows gCurrentDocument was taken from.
    void loadExisting(bool rowsGiven = false);
    void FillWorkStatusCombo(const QString& statusName);
    void UpdateDocSaveEnabled();
    bool saveRule() const;
    void WriteOfficeProperties(const QString& path);
    VersionFileSource chosenFileSource() const;

    // Events.
    void docTypeChosen();
    void workStatusChosen();
    void approvalDateChanged();
    bool keyPress(QObject* box, QKeyEvent* key);
    void keyRelease(QObject* box, QKeyEvent* key);
    void complete(QLineEdit* box, QLineEdit* copy, int key);

    // The save's branches; true when the dialog stays usable (nothing to
    // retry).
    bool save();
    void takeValues(int statusID);
    bool saveProfile();
    void saveObsolete();
    bool saveCreation();

    int typeNumber(const char* column) const;
    QString typeText(const char* column) const;
    bool templateExists() const;
    int chosenSource() const;
    void lock(QLineEdit* box, bool locked);
    void showApproval(bool shown);
    void showHistory(const QString& text);

    const ui::GridModel* grid_;
    int row_;
    bool mCopyDocument = false;
    QString loadedApproval;  // DateApproved as the record held it when loaded
    QString lastChosenSource_;  // the file dialog's name, kept when it is cancelled
    DocumentRowsAsRead rowsRead_;  // the profile's rows as last read or written

    QTabWidget* sstabDocInfo_ = nullptr;
    QWidget* pageChange_ = nullptr;
    QWidget* pageOptions_ = nullptr;
    ui::DataCombo* sscboDocType_ = nullptr;
    ui::DataCombo* sscboZAVSystem_ = nullptr;
    ui::DataCombo* sscboPriority_ = nullptr;
    ui::DataCombo* sscboThemes_ = nullptr;
    ui::DataCombo* sscboWorkStatus_ = nullptr;
    ui::DataCombo* sscboOfficeList_ = nullptr;
    ui::DatePicker* dtpDateCreated_ = nullptr;
    ui::DatePicker* dtpDateApproved_ = nullptr;
    QList<QLineEdit*> txtDocDetail_;
    QList<QLineEdit*> txtDocChange_;
    QLineEdit* txtAuthorCopy_ = nullptr;
    QLineEdit* txtOwnerCopy_ = nullptr;
    QLineEdit* txtApproverCopy_ = nullptr;
    QLabel* lblApprovedOn_ = nullptr;
    QLabel* lblApprovedBy_ = nullptr;
    QLabel* lblNextReview_ = nullptr;
    QPlainTextEdit* txtDocHistory_ = nullptr;
    QList<QRadioButton*> optDocSource_;
    QPlainTextEdit* txtExternalPathUrl_ = nullptr;
    QPushButton* btnSelectSource_ = nullptr;
    QPushButton* cmdPreview_ = nullptr;
    QPushButton* cmdNotify_ = nullptr;
};

}  // namespace zav
