/*
 * Keeps the shared filter of the documents list and sets it back to its defaults.
 * InitFilter_DocInfo applies ResetDocumentFilter to the global record, but the reset works on
 * whatever record it is given. When that record lists no types, the reset first refreshes
 * gDocTypeIDList, whose "*" marks stay in the global and are stripped from the record's copy.
 */
#include "documents/DocumentFilter.h"

#include "core/ConfigStores.h"
#include "core/Globals.h"
#include "documents/DocumentTypes.h"

namespace zav {

DocumentFilter gDocumentFilter;
QString gDocTypeIDList;
QString gDocSortName = QStringLiteral("DEFAULT");
short gDocFilterTop = 0;
short gDocFilterLeft = 0;

void ReadDocTypeIDList()
{
    gDocTypeIDList = gUseNRVDocInfo ? GetNRVCategoriesSourceString() : GetDocumentTypesString();
}

QString TypeIDsOf(const QString& typeIdList)
{
    return QString(typeIdList).remove(QLatin1Char('*'));
}

void ResetDocumentFilter(DocumentFilter& f)
{
    // A type selection already in the record survives the reset, and gDocTypeIDList is then not
    // read again.
    if (f.TypeIDs.isEmpty()) {
        ReadDocTypeIDList();
        f.TypeIDs = TypeIDsOf(gDocTypeIDList);
    }
    f.SystemName.clear();
    f.AuthorLike.clear();
    f.OwnerLike.clear();
    f.KeywordTemplate.clear();
    for (QString& text : f.KeywordTexts)
        text.clear();
    f.TransmittalLike.clear();
    f.OfficeLike.clear();
    f.SystemID = -1;
    f.ThemeID = 0;
    f.EventID = 0;
    f.MinPriority = 1;
    f.DateFrom = QDateTime(QDate(1930, 1, 1), QTime(0, 0));
    // Far enough that no version created later drops out of the list.
    f.DateTo = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    if (gUseNRVDocInfo || gCurrentUser.ZAVAccessLevel == kLevelUser) {
        f.WorkStatusSet = QStringLiteral("46");
        for (int i = 0; i < 8; ++i)
            f.WorkStatusEnabled[i] = (i == 4 || i == 6) ? -1 : 0;
    } else {
        f.WorkStatusSet = QStringLiteral("0123456");
        // The stored setting replaces only the set of statuses; all eight boxes are enabled either
        // way, so OBSOLETE can still be ticked.
        const QString stored = GetConfigValue(QStringLiteral("HKLU"), QStringLiteral("DocInfoWSFilter"));
        if (!stored.isEmpty())
            f.WorkStatusSet = stored;
        f.WorkStatusEnabled.fill(-1);
    }
    f.ShowClosedThemes = 0;
    f.ShowClosedEvents = 0;
    f.SearchCodeTitle = 1;
    f.SearchSubject = 0;
    f.SearchVariantNote = 0;
    f.SearchVersionNote = 0;
}

void InitFilter_DocInfo()
{
    ResetDocumentFilter(gDocumentFilter);
}

}  // namespace zav
