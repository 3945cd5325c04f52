#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// The filter of the documents list and the values that go with it: the
// type-id list it starts from, the list's sort name and where the filter
// dialog opens.
namespace zav {

// Texts hold what the user typed: the loaders quote and escape them. An
// empty text, a theme or event of 0 and a system of -1 mean any.
struct DocumentFilter
{
    QString TypeIDs;     // "1;2;5": the types (or vault categories) listed; "" lists nothing
    QString OwnerLike;   // contained in the variant's owner
    QString AuthorLike;  // contained in the variant's author
    QString SystemName;  // shown again by the filter dialog only
    int SystemID = -1;   // above 0: that system's documents and those of every system
    int ThemeID = 0;
    int EventID = 0;  // vault only
    QDateTime DateFrom;  // version created, both bounds included
    QDateTime DateTo;
    QString TransmittalLike;  // vault only
    QString OfficeLike;       // words; a variant matches one of them, or has no office
    int MinPriority = 1;      // above 1 lists that priority and higher
    QString WorkStatusSet;    // digits 0-7; "0123456" is every status but OBSOLETE
    std::array<short, 8> WorkStatusEnabled{};  // boxes the filter dialog offers (-1 / 0)
    short ShowClosedThemes = 0;
    short ShowClosedEvents = 0;
    short SearchCodeTitle = 1;  // the keywords are applied only when a search flag is exactly 1
    short SearchSubject = 0;
    short SearchVariantNote = 0;
    short SearchVersionNote = 0;
    QString KeywordTemplate;  // units made by KeywordUnit (DocumentKeywords.h); "" for none
    std::array<QString, 5> KeywordTexts;  // the filter dialog's keyword boxes as typed
};

extern DocumentFilter gDocumentFilter;
// Every type's (or linked vault category's) id, "*" after those handed out as
// PDF: "1;2*;5".
extern QString gDocTypeIDList;
// Reads gDocTypeIDList as stored now (the own types, or the vault's linked
// categories), so that a type another user marked "Open As PDF" since is
// handed out so.
void ReadDocTypeIDList();
// The documents list's order: "DEFAULT" or a sort name of DocumentsGrid.h.
extern QString gDocSortName;
extern short gDocFilterTop;
extern short gDocFilterLeft;

// The reset: the type list rebuilt when TypeIDs is empty, every criterion to
// any, created from 1930-01-01 to 9999-12-31 23:59:59, statuses "46" for the
// vault or a user of level 0, else "0123456" or the user's stored
// DocInfoWSFilter, code and title searched.
void InitFilter_DocInfo();
void ResetDocumentFilter(DocumentFilter& filter);

// The type list without its PDF marks.
QString TypeIDsOf(const QString& typeIdList);

}  // namespace zav
