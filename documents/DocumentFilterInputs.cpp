/*
 * Turns typed filter text and ticked boxes into the values of a DocumentFilter record. Keyword
 * text is tidied, split into terms, made into units and joined with AND or OR inside parentheses.
 * The class applies each input to its private record, and only run() copies that record out, after
 * a non-empty template has passed the syntax check. The search box takes a shorter path through
 * MakeDocLikePattern, which keeps each line whole instead of splitting it into terms.
 */
#include "documents/DocumentFilterInputs.h"

#include "documents/DocumentFormat.h"
#include "documents/DocumentKeywords.h"

#include <QRegularExpression>

namespace zav {

namespace {

// Runs of blanks as one blank.
QString collapseBlanks(const QString& text)
{
    // Only the blank character is matched, so line feeds survive for MakeDocLikePattern to split
    // on, and tabs stay too.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    return QString(text).replace(blanks, QStringLiteral(" "));
}

QString joinUnits(const QStringList& terms, bool notLike, const QString& join)
{
    QStringList units;
    for (const QString& term : terms)
        units << KeywordUnit(term, notLike);
    return units.join(join);
}

}  // namespace

QString MakeDocLikePattern(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QStringList units;
    for (const QString& line : collapseBlanks(text.trimmed()).split(QLatin1Char('\n'))) {
        // The unit of an empty text gives the length of the bare wrapping; a unit no longer than
        // that holds no search text. An empty line between two pasted lines is dropped the same
        // way.
        const QString unit = KeywordUnit(line);
        // A line of nothing but control characters asks for nothing.
        if (unit.size() > KeywordUnit(QString()).size())
            units << unit;
    }
    if (units.isEmpty())
        return QString();
    return QLatin1Char('(') + units.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

QStringList SplitKeywords(const QString& text)
{
    // Blanks inside quotes are swapped for this character, so that the split at blanks leaves
    // quoted pieces whole, and are swapped back afterwards. For example, pump "main valve" gives
    // the terms pump and main valve.
    constexpr QChar kProtectedBlank = QChar(27);
    QString work = text;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = work.indexOf(QLatin1Char('"'), from);
        if (open < 0)
            break;
        const qsizetype close = work.indexOf(QLatin1Char('"'), open + 1);
        const QString piece = work.mid(open, close < 0 ? -1 : close - open + 1);
        // One character replaces one character, so the text keeps its length and `close` still
        // points at the closing quote when the search goes on behind it.
        work.replace(piece, QString(piece).replace(QLatin1Char(' '), kProtectedBlank));
        if (close < 0)
            break;
        from = close + 1;
    }
    // The quotes go only after all pieces are protected. A quote inside a word joins its piece to
    // that word: ab"c d" gives the single term abc d, while an empty pair of quotes gives no term.
    work.remove(QLatin1Char('"'));
    QStringList terms;
    for (const QString& term : work.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        terms << QString(term).replace(kProtectedBlank, QLatin1Char(' '));
    return terms;
}

QString TidyKeywordBox(int index, const QString& text)
{
    // Blanks are part of a phrase, so even those at its ends are kept.
    if (index == kHasPhrase)
        return text;
    return collapseBlanks(text.trimmed());
}

QString BuildKeywordTemplate(const std::array<QString, kKeywordBoxes>& boxes)
{
    // Each box's terms are joined first, at the box's own index. A box that yields no term, such
    // as one holding only a pair of quotes, leaves its group empty and is skipped below.
    std::array<QString, kKeywordBoxes> group;
    for (int i = 0; i < kKeywordBoxes; ++i) {
        const QString text = TidyKeywordBox(i, boxes[size_t(i)]);
        if (text.isEmpty())
            continue;
        switch (i) {
        case kMayContain: group[size_t(i)] = joinUnits(SplitKeywords(text), false, QStringLiteral(" OR ")); break;
        case kDoesContain: group[size_t(i)] = joinUnits(SplitKeywords(text), false, QStringLiteral(" AND ")); break;
        case kHasPhrase: group[size_t(i)] = KeywordUnit(text); break;
        case kAndWithout: group[size_t(i)] = joinUnits(SplitKeywords(text), true, QStringLiteral(" AND ")); break;
        case kOrWithout: group[size_t(i)] = joinUnits(SplitKeywords(text), true, QStringLiteral(" OR ")); break;
        default: break;
        }
    }
    QString r;
    // Opens the template with the group when nothing precedes it, otherwise appends it with AND.
    const auto andGroup = [&r](const QString& inner) {
        r = (r.isEmpty() ? QStringLiteral("(") : r + QStringLiteral(" AND (")) + inner + QLatin1Char(')');
    };
    if (!group[kDoesContain].isEmpty())
        r = QLatin1Char('(') + group[kDoesContain] + QLatin1Char(')');
    const QString& any = group[kMayContain];
    const QString& orWithout = group[kOrWithout];
    // Both OR boxes share one pair of parentheses, so that a match on either satisfies the group;
    // as separate groups they would both have to match.
    if (!any.isEmpty() && !orWithout.isEmpty())
        andGroup(any + QStringLiteral(" OR ") + orWithout);
    else if (!any.isEmpty() || !orWithout.isEmpty())
        andGroup(any.isEmpty() ? orWithout : any);
    if (!group[kHasPhrase].isEmpty())
        andGroup(group[kHasPhrase]);
    // What was built so far is wrapped once more before the exclusions are added. With units A and
    // B required, C optional and D excluded, the result is ((A AND B) AND (C)) AND (D), where D is
    // a unit made with notLike.
    if (!group[kAndWithout].isEmpty())
        r = (r.isEmpty() ? QStringLiteral("(") : QLatin1Char('(') + r + QStringLiteral(") AND (")) + group[kAndWithout]
            + QLatin1Char(')');
    return r;
}

QString DocumentFilterInputs::storeOwner(const QString& text)
{
    record_.OwnerLike = text.trimmed();
    return record_.OwnerLike;
}

QString DocumentFilterInputs::storeAuthor(const QString& text)
{
    record_.AuthorLike = text.trimmed();
    return record_.AuthorLike;
}

QString DocumentFilterInputs::storeOfficeLocation(const QString& text)
{
    // Trimming removes tabs only at the ends, so those between words are turned into blanks first.
    record_.OfficeLike = QString(text).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
    return record_.OfficeLike;
}

// The index is not used: every box is tidied and the template rebuilt whole, so texts and template
// cannot drift apart. BuildKeywordTemplate tidies again, which changes nothing in text already
// tidied.
std::array<QString, kKeywordBoxes> DocumentFilterInputs::storeKeywordBoxes(int,
                                                                            const std::array<QString, kKeywordBoxes>& boxes)
{
    std::array<QString, kKeywordBoxes> shown;
    for (int i = 0; i < kKeywordBoxes; ++i)
        shown[size_t(i)] = TidyKeywordBox(i, boxes[size_t(i)]);
    record_.KeywordTexts = shown;
    record_.KeywordTemplate = BuildKeywordTemplate(shown);
    return shown;
}

std::array<bool, kWorkStatusBoxes> DocumentFilterInputs::clickWorkStatus(std::array<bool, kWorkStatusBoxes> ticked,
                                                                         int clicked)
{
    QString digits;
    for (int i = 0; i < kWorkStatusBoxes; ++i)
        if (ticked[size_t(i)])
            digits += QString::number(i);
    // Unticking the last box would leave an empty set, so the clicked status is put back: with
    // only 4 ticked, a click on it stores "4" again. A `clicked` outside 0 to 7 leaves the set
    // empty.
    if (digits.isEmpty() && clicked >= 0 && clicked < kWorkStatusBoxes) {
        digits = QString::number(clicked);
        ticked[size_t(clicked)] = true;
    }
    record_.WorkStatusSet = digits;
    return ticked;
}

std::array<bool, kWorkStatusBoxes> DocumentFilterInputs::tickedStatuses() const
{
    std::array<bool, kWorkStatusBoxes> ticked{};
    // Each status is a single digit, so looking for the digit is enough; the order in the set does
    // not matter.
    for (int i = 0; i < kWorkStatusBoxes; ++i)
        ticked[size_t(i)] = record_.WorkStatusSet.contains(QString::number(i));
    return ticked;
}

void DocumentFilterInputs::setSystem(int systemID, const QString& systemName)
{
    record_.SystemID = systemID;
    record_.SystemName = systemName;
}

// An empty list stores "", which ResetDocumentFilter later takes as a request for every type.
void DocumentFilterInputs::setTypes(const QList<int>& tickedIDs)
{
    QStringList ids;
    for (int id : tickedIDs)
        ids << QString::number(id);
    record_.TypeIDs = ids.join(QLatin1Char(';'));
}

// Differs from ResetDocumentFilter in that the types are always replaced, while the dates, the
// transmittal text and the enabled boxes are kept.
void DocumentFilterInputs::reset(const QString& typeIdList)
{
    DocumentFilter& f = record_;
    f.TypeIDs = TypeIDsOf(typeIdList);
    f.SystemName.clear();
    f.SystemID = -1;
    f.OwnerLike.clear();
    f.AuthorLike.clear();
    f.ThemeID = 0;
    f.EventID = 0;
    f.MinPriority = 1;
    f.KeywordTemplate.clear();
    for (QString& text : f.KeywordTexts)
        text.clear();
    f.SearchCodeTitle = 1;
    f.SearchSubject = 0;
    f.SearchVariantNote = 0;
    f.SearchVersionNote = 0;
    // The set comes from the enabled boxes, not from the stored setting: flags at 4 and 6 give
    // "46", all flags give "0123456". The loop ends before kObsolete, so that status is never
    // ticked by a reset.
    f.WorkStatusSet.clear();
    for (int i = 0; i < kObsolete; ++i)
        if (f.WorkStatusEnabled[size_t(i)])
            f.WorkStatusSet += QString::number(i);
    f.ShowClosedThemes = 0;
    f.ShowClosedEvents = 0;
}

bool DocumentFilterInputs::run(DocumentFilter& target) const
{
    // An empty template means no keywords and skips the check.
    if (!record_.KeywordTemplate.isEmpty() && !CheckKeywordsSyntax(record_.KeywordTemplate))
        return false;
    target = record_;
    return true;
}

}  // namespace zav
