/*
 * Holds the one current document the program works on and the two ways to fill it: with defaults
 * for the logged-in user, or from a row of a documents grid. Both build a local record and assign
 * it whole to gCurrentDocument, so nothing of the previous document survives. Neither reads nor
 * sets gDocDetailsMode; the load takes its mode as an argument.
 */
#include "documents/DocumentRecord.h"

#include "core/Globals.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"

namespace zav {

DocumentRecord gCurrentDocument;
short gDocDetailsMode = kNewDocument;

namespace {

QString today()
{
    return sys::today().toString(sys::shortDateFormat());
}

// A freshly started version: no approval, no file.
void resetVersion(DocumentRecord& d)
{
    d.DateCreated = today();
    d.WorkStatus = QStringLiteral("DRAFT");
    d.ApprovedBy.clear();
    d.DateApproved.clear();
    d.NextReview.clear();
    d.FileType.clear();
    d.FileSize = QStringLiteral("0 KB");
    d.Linked = false;
    d.FileNameExt.clear();
    d.FileRepository.clear();
    d.ExternalPath.clear();
}

// Grid cells are texts: " 12 " gives 12, while an empty or non-numeric cell gives none, which the
// caller picks for the field.
int number(const QString& text, int none = 0)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : none;
}

}  // namespace

void ClearCurrentDocument()
{
    DocumentRecord d;
    d.Author = gCurrentUser.UserName;
    d.AuthorUserID = gCurrentUser.UserID;
    d.DateCreated = today();
    gCurrentDocument = d;
}

void LoadCurrentDocumentFromRow(const ui::GridModel& grid, int row, short mode)
{
    if (grid.count() < 1 || row < 0 || row >= grid.count()) {
        ClearCurrentDocument();
        return;
    }
    const auto cell = [&](const char* name) { return grid.cell(row, QString::fromLatin1(name)); };
    DocumentRecord d;
    d.CategoryID = number(cell("CategoryID"));
    d.CategoryName = cell("CategoryName");
    // A blank cell becomes -1, every management system, not the 0 the other ids fall back to.
    d.ZAVSystemID = number(cell("ZAVSystemID"), -1);
    d.ZAVSystemName = cell("ZAVSystemName");
    d.CatalogueID = number(cell("CatalogueID"));
    d.Number = cell("Number");
    d.Title = cell("Title");
    d.Certificate = cell("Certificate");
    d.Author = cell("Author");
    d.AuthorUserID = 0;
    d.VariantLevel = number(cell("VariantLevel"), 1);
    d.VariantDefinition = cell("VariantDefinition");
    d.VersionLevel = cell("VersionLevel");
    d.Owner = cell("Owner");
    d.OfficeLoc = cell("OfficeLoc");
    d.Priority = cell("Priority");
    d.ThemeID = number(cell("ThemeID"));
    d.EventID = number(cell("EventID"));
    d.Subject = cell("Subject");
    d.FolderNo = short(number(cell("FolderNo"), 1));
    // The fields above, VersionLevel included, keep the row's values in every mode; only what
    // follows starts over for a new variant or version.
    if (mode == kNewVariant || mode == kNewVersion) {
        resetVersion(d);
    } else {
        d.DateCreated = cell("DateCreated");
        d.WorkStatus = cell("WorkStatus");
        d.ApprovedBy = cell("ApprovedBy");
        d.DateApproved = cell("DateApproved");
        d.NextReview = cell("NextReview");
        d.FileType = cell("FileType");
        d.FileSize = cell("FileSize");
        const QString linked = cell("Linked").trimmed();
        // "True" in any letter case or a non-zero number such as 1 or -1 counts as linked; an
        // empty cell or "False" reads as 0 and does not.
        d.Linked = linked.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || (number(linked) != 0);
        d.FileNameExt = cell("FileNameExt");
        d.FileRepository = cell("FileRepository");
        d.ExternalPath = cell("ExternalPath");
    }
    gCurrentDocument = d;
}

}  // namespace zav
