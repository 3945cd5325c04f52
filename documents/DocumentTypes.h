#pragma once

#include "lists/ListControl.h"

#include <QString>
#include <QVariant>

class QListWidget;

// Document types, themes and the vault categories linked in their place:
// their pick-lists, id lists and configuration grid savers. The savers store
// for an Administrator as stored only; anyone else is told so.
namespace zav {

struct ConfigGridOutcome;

namespace ui {
class GridModel;
}

// The filter's check-box list: "SELECT All" (item data -1), then every
// (active) type by name, ticked when its id is in the ";"-list.
void GetDocumentTypes(QListWidget& list, bool activeOnly, const QString& selectIDs);
// A combo (TypeID, TypeName, TemplatePath, OpenAsPDF, ReviewIntervalMonths,
// CodeProforma) or the configuration grid (the same and Active), by name;
// select: a number chooses that DocTypeID, a text that DocType (exact), else
// the first row. Failures: "ZAV - Document Types".
void GetDocumentTypes(ListControl control, bool activeOnly, const QVariant& select = QVariant());
// Every type's id by id, "*" after those opened as PDF:
// "1;2*;5". "" on failure (after a box).
QString GetDocumentTypesString();
// The configuration grid (DocTypeID 0 for a new type) through
// SaveConfigGrid: only the cells changed since the grid was filled, against
// the types as stored then; rows without a name are left out, nothing is
// deleted; a refused row: "Type <name> already exists.". True when stored;
// `outcome` (optional) tells the rows refused and the keys of the rows added.
bool SaveDocumentTypes(const ui::GridModel& grid, ConfigGridOutcome* outcome = nullptr);
// One column of one type ("Active" and "OpenAsPDF" as flags), written only
// while the stored type still holds `asRead` there as the grid showed it;
// else, as when another user changed a grid row meanwhile, a box says so
// and nothing is written. The column must be one of the table's. True when
// written or when no type has the id.
bool SaveDocumentTypeParameter(int docTypeID, const QString& columnName, const QVariant& asRead,
                               const QVariant& value);
// Whether the stored type still holds `asRead` in that column as the grid
// showed it (true when no type has the id); when not, the box above.
bool DocumentTypeHoldsAsRead(int docTypeID, const QString& columnName, const QVariant& asRead);

// A combo (blank row, then ID, Title, Details, Closed) or the configuration
// grid (ThemeID, ThemeTitle, ThemeDetails, Closed), by title; the theme of
// selectThemeID chosen (in a combo the blank row when none).
void GetDocumentThemes(ListControl control, bool includeClosed, int selectThemeID);
// "TITLE" or "NOTE" (exact) of a theme; "" otherwise.
QString GetDocumentThemeDetail(int themeID, const QString& what);
// The themes grid; "Theme <title> already exists." for a refused row.
bool SaveDocumentThemes(const ui::GridModel& grid);

// The linked vault categories' ids as GetDocumentTypesString gives types.
QString GetNRVCategoriesSourceString();
// The categories grid (CategoryID, LinkToZAV, CategoryName, ApprovedOnly,
// OpenAsPDF): linked rows added or updated, unlinked ones deleted, in one
// transaction. True when stored.
bool SaveLinkedNRVCategories(const ui::GridModel& grid);

}  // namespace zav
