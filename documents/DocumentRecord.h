#pragma once

#include <QString>

// The document, variant and version the program is working on: what the
// documents grid's menus hand to the details dialog and the register's adds
// and updates store.
namespace zav {

namespace ui {
class GridModel;
}

// Dates are short-date texts (a grid row adds the time); "" is none, and a
// text that is no date counts as none when stored.
struct DocumentRecord
{
    int CategoryID = 0;  // document type
    QString CategoryName;
    int ZAVSystemID = -1;  // -1: every management system
    QString ZAVSystemName;
    int CatalogueID = 0;  // 0 until the document is in the register
    QString Number;       // document code
    QString Title;
    QString Certificate;  // code, a blank and title (the title alone without a code)
    QString Author;
    int AuthorUserID = 0;
    QString DateCreated;
    int VariantLevel = 1;
    QString VariantDefinition;
    QString VersionLevel = QStringLiteral("A");
    QString FileType;
    QString FileSize = QStringLiteral("0 KB");
    QString Owner;
    QString OfficeLoc;
    QString Priority = QStringLiteral("Low");
    QString WorkStatus = QStringLiteral("DRAFT");
    QString ApprovedBy;
    QString DateApproved;
    QString NextReview;
    int ThemeID = 0;
    int EventID = 0;  // vault documents only
    short FolderNo = 1;
    bool Linked = false;  // the version's file is an external link
    QString FileNameExt;
    QString FileRepository;
    QString ExternalPath;
    QString Subject;  // the document's history (own register)
};

extern DocumentRecord gCurrentDocument;

// What the details dialog does with gCurrentDocument.
enum DocDetailsMode : short {
    kNewDocument = 0,
    kCopyDocument = 1,
    kNewVariant = 2,
    kNewVersion = 3,
    kEditProfile = 4,
};
extern short gDocDetailsMode;

// Every field to its default: the logged-in user as author, today created,
// variant 1, version "A", "DRAFT", "Low", "0 KB", folder 1, system -1.
void ClearCurrentDocument();

// Fills gCurrentDocument from a row of a documents grid (no rows: cleared).
// Modes 2 and 3 start the version afresh (today, DRAFT, no approval, no
// file); mode 4 takes the version's values from the row. AuthorUserID is 0.
void LoadCurrentDocumentFromRow(const ui::GridModel& grid, int row, short mode);

}  // namespace zav
