#pragma once

#include "documents/DocumentFilter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// What the documents filter dialog and the documents search box make of
// what the user typed, apart from their widgets: keyword templates, the
// pattern boxes, the work-status boxes, Reset and Run on the dialog's
// private copy of the filter record. Every text stays as typed (the loaders
// quote it); a keyword term becomes a unit of DocumentKeywords.h.
namespace zav {

// The keyword boxes of the dialog, by index.
inline constexpr int kMayContain = 0;
inline constexpr int kDoesContain = 1;
inline constexpr int kHasPhrase = 2;
inline constexpr int kAndWithout = 3;
inline constexpr int kOrWithout = 4;
inline constexpr int kKeywordBoxes = 5;
inline constexpr int kWorkStatusBoxes = 8;

// The search box's template: "" for an empty box; else the text trimmed,
// blanks collapsed, one unit per line (pasted line feeds; every line must
// match) in one pair of parentheses. The whole line is one phrase.
QString MakeDocLikePattern(const QString& text);

// The terms of a keyword box: blanks separate them, a double-quoted piece
// (to the end of the text when the quote is not closed) is one term.
QStringList SplitKeywords(const QString& text);

// A box's text as the dialog keeps it: trimmed and with runs of blanks as
// one; the phrase box keeps its blanks.
QString TidyKeywordBox(int index, const QString& text);

// The template of the five boxes (tidied first): "(All) AND (Any OR
// Or-without) AND (Phrase)", then "(...) AND (And-without)", each group
// present only for a box with text; "" when all are empty.
QString BuildKeywordTemplate(const std::array<QString, kKeywordBoxes>& boxes);

// The dialog's private copy of gDocumentFilter and what its inputs do to
// it. Nothing reaches gDocumentFilter but run().
class DocumentFilterInputs
{
public:
    explicit DocumentFilterInputs(const DocumentFilter& record) : record_(record) {}

    const DocumentFilter& record() const { return record_; }

    // Leaving a pattern box: the text trimmed (the office box with its tabs
    // as blanks), stored and returned for the box to show.
    QString storeOwner(const QString& text);
    QString storeAuthor(const QString& text);
    QString storeOfficeLocation(const QString& text);

    // Leaving keyword box `index`: every box tidied (returned for the boxes
    // to show), the texts kept and the template rebuilt from them; from then
    // on the dialog's keywords replace the search box's.
    std::array<QString, kKeywordBoxes> storeKeywordBoxes(int index, const std::array<QString, kKeywordBoxes>& boxes);

    // A work-status box clicked: the statuses ticked, in ascending order;
    // with none ticked the clicked one stays (it is returned ticked).
    std::array<bool, kWorkStatusBoxes> clickWorkStatus(std::array<bool, kWorkStatusBoxes> ticked, int clicked);
    // Which boxes the set ticks.
    std::array<bool, kWorkStatusBoxes> tickedStatuses() const;

    void setSystem(int systemID, const QString& systemName);
    void setTheme(int themeID) { record_.ThemeID = themeID; }
    void setEvent(int eventID) { record_.EventID = eventID; }
    void setMinPriority(int priority) { record_.MinPriority = priority; }
    // The ticked types (or categories) in list order.
    void setTypes(const QList<int>& tickedIDs);

    // Reset: every type of `typeIdList` (its PDF marks dropped; the caller
    // rebuilt it), any system, owner, author, theme, event and keyword,
    // lowest priority, the enabled statuses DRAFT to CERT FINAL, code and
    // title searched, no closed themes or events. The office location stays.
    void reset(const QString& typeIdList);

    // Run: the copy into the record. False, with the record untouched, when
    // the keyword template is refused (CheckKeywordsSyntax has said why).
    bool run(DocumentFilter& target) const;

private:
    DocumentFilter record_;
};

}  // namespace zav
