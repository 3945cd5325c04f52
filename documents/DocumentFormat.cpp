/*
 * Converts between the values the documents register stores and the texts its rows, file names and
 * combos show. Dates go out through DocumentDateTimeText and come back through
 * ReadDocumentDateTime, on which the ISO and date-only conversions rest, so all of them accept the
 * same texts. That reader tries the quick hand-written time parser first and falls back to the C
 * locale's formats.
 */
#include "documents/DocumentFormat.h"

#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Prompt.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace zav {

// Unknown text returns the same 0 as kDraft, so a caller cannot tell the two apart.
int GetWorkStatusID(const QString& name)
{
    const QString upper = name.toUpper();
    for (int i = 0; i <= 7; ++i)
        if (upper == GetWorkStatusName(i))
            return i;
    return 0;
}

QString RetrieveCatalogFileName(const QVariant& catalogueID, bool withVersionPart)
{
    if (!catalogueID.isValid() || catalogueID.isNull())
        return QString();
    bool ok = false;
    // Ids read from the database come as numbers: no detour through text,
    // and an int (most are) without the conversion.
    const int type = catalogueID.typeId();
    // Other integer types convert directly; everything else, text included, must read as a whole
    // number once trimmed, so "12.5" ends in the message box.
    const bool whole = type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
    qint64 id = 0;
    if (type == QMetaType::Int) {
        id = *static_cast<const int*>(catalogueID.constData());
        ok = true;
    } else {
        id = whole ? catalogueID.toLongLong(&ok) : catalogueID.toString().trimmed().toLongLong(&ok);
    }
    if (!ok) {
        ui::msgBox(QStringLiteral("[Error 13] Type mismatch"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Retrieve Catalog File Name"));
        return QString();
    }
    QString name;
    // Within this range the number fits the nine places behind the "Z": 42 gives "Z000000042". A
    // larger id takes the other branch, where nine is only the least width, so 1234567890 keeps
    // all ten digits.
    if (id >= 0 && id <= 999999999) {
        // Written digit by digit: a list makes one for every row.
        name = QString(10, Qt::Uninitialized);
        QChar* out = name.data();
        out[0] = QLatin1Char('Z');
        // Fills from the last place to the first, taking the lowest digit each time; places left
        // over get zeros because `rest` has reached 0. Every place must be written, as the string
        // starts uninitialized.
        for (qint64 rest = id, i = 9; i >= 1; --i, rest /= 10)
            out[i] = QLatin1Char(char('0' + rest % 10));
    } else {
        name = QStringLiteral("Z%1").arg(id, 9, 10, QLatin1Char('0'));
    }
    if (withVersionPart)
        name += QLatin1Char(' ');
    return name;
}

int DocumentFolderNumber(qint64 catalogueID)
{
    // Halves go to the even neighbour, so the ranges are uneven: 1000 gives folder 1, 1001 to 2999
    // give folder 2, and 3000 to 5000 give folder 3.
    return int(std::nearbyint(double(catalogueID) / 2000.0)) + 1;  // the default rounding is half to even
}

QString FileVersionSuffix(int variantLevel, const QString& versionLevel)
{
    return QStringLiteral(" %1 %2").arg(variantLevel, 4, 10, QLatin1Char('0')).arg(versionLevel);
}

QString DocumentDateTimeText(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return QString();
    const QDateTime at = sys::dateTimeFromIso(stored.toString());
    if (!at.isValid())
        return QString();
    // The C locale keeps AM and PM the same whatever the system's language, in the shape
    // readPlainTime accepts, such as "02:05:09 PM".
    return at.date().toString(sys::shortDateFormat()) + QLatin1Char(' ')
        + QLocale::c().toString(at.time(), QStringLiteral("hh:mm:ss AP"));
}

namespace {

// Takes ASCII digits only and gives -1 for anything else; `at` must lie inside the text.
int digitAt(const QString& text, qsizetype at)
{
    const char16_t c = text.at(at).unicode();
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

// The times a document row writes, "hh:mm:ss AM" and the like, read by hand:
// the locale's parser takes most of the time of a long list. False when the
// text has another shape, which is then left to the locale.
bool readPlainTime(const QString& text, QTime* time)
{
    qsizetype at = 0;
    const qsizetype n = text.size();
    // Reads up to maxDigits digits, moves `at` past them and returns how many there were, so
    // callers can demand an exact count.
    const auto number = [&](int maxDigits, int* value) {
        int digits = 0;
        *value = 0;
        while (at < n && digits < maxDigits && digitAt(text, at) >= 0) {
            *value = *value * 10 + digitAt(text, at++);
            ++digits;
        }
        return digits;
    };
    int hour = 0, minute = 0, second = 0;
    if (number(2, &hour) == 0 || at >= n || text.at(at) != u':')
        return false;
    ++at;
    if (number(2, &minute) != 2)
        return false;
    // Seconds are optional and stay 0 when left out, but a second colon must be followed by two
    // digits.
    if (at < n && text.at(at) == u':') {
        ++at;
        if (number(2, &second) != 2)
            return false;
    }
    int half = -1;  // 0 AM, 1 PM, -1 a 24-hour time
    if (at < n) {
        // Exactly a blank and AM or PM may remain. The comparison is with capitals, so the caller
        // must pass the text in upper case.
        if (n - at != 3 || text.at(at) != u' ' || text.at(at + 2) != u'M')
            return false;
        const QChar h = text.at(at + 1);
        if (h != u'A' && h != u'P')
            return false;
        half = h == u'P' ? 1 : 0;
    }
    if (minute > 59 || second > 59)
        return false;
    if (half < 0) {
        if (hour > 23)
            return false;
    } else {
        if (hour < 1 || hour > 12)
            return false;
        // Twelve counts as zero before the half day is added: 12 AM becomes 0, 12 PM stays 12 and
        // 2 PM becomes 14.
        hour = hour % 12 + 12 * half;
    }
    *time = QTime(hour, minute, second);
    return true;
}

}  // namespace

bool ReadDocumentDateTime(const QString& text, QDate* date, QTime* time)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The first blank ends the date, so everything behind it must read as a time.
    const int blank = t.indexOf(QLatin1Char(' '));
    const QDate day = sys::dateFromShortDate(blank < 0 ? t : t.left(blank));
    if (!day.isValid())
        return false;
    QTime at(0, 0);
    if (blank >= 0) {
        const QString clock = t.mid(blank + 1).trimmed().toUpper();
        if (!readPlainTime(clock, &at)) {
            // The midnight default is dropped here, so that a clock text no format accepts fails
            // instead of passing as 00:00.
            at = QTime();
            for (const char* format : {"hh:mm:ss AP", "h:mm:ss AP", "h:mm AP", "H:mm:ss", "H:mm"}) {
                at = QLocale::c().toTime(clock, QString::fromLatin1(format));
                if (at.isValid())
                    break;
            }
            if (!at.isValid())
                return false;
        }
    }
    *date = day;
    *time = at;
    return true;
}

QString DocumentDateToIso(const QString& text)
{
    QDate date;
    QTime time;
    if (!ReadDocumentDateTime(text, &date, &time))
        return QString();
    return sys::isoDate(date) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QDate DocumentDate(const QString& text)
{
    QDate date;
    QTime time;
    // A time that cannot be read makes the date invalid too, even when the date part is good.
    return ReadDocumentDateTime(text, &date, &time) ? date : QDate();
}

void FillPriorityCombo(ui::DataCombo& combo, const QVariant& priority)
{
    combo.removeAll();
    QStringList rows;
    // A tab parts id and name. Priority n sits in row n - 1, which the selection below relies on:
    // 3 chooses row 2.
    for (int i = 0; i < 4; ++i)
        rows << QStringLiteral("%1\t%2").arg(i + 1).arg(GetPriorityName(i + 1));
    combo.addItems(rows);
    int chosen = 0;
    if (priority.isValid() && !priority.isNull()) {
        bool numeric = false;
        const int n = priority.toString().trimmed().toInt(&numeric);
        // A number outside 1 to 4 keeps row 0, as does an unknown name; names must match exactly,
        // including case.
        if (numeric) {
            if (n >= 1 && n <= 4)
                chosen = n - 1;
        } else {
            for (int i = 0; i < 4; ++i)
                if (priority.toString() == GetPriorityName(i + 1))
                    chosen = i;
        }
    }
    combo.setCurrentRow(chosen);
}

bool IsPdfHandOut(const QString& typeIdList, const QString& typeID)
{
    // Separators around both list and id make only whole entries match: ";1;2*;5;" contains
    // ";2*;", so type 2 is marked, while an entry "12*" would not count for it. The list must
    // still carry its marks; one stripped by TypeIDsOf matches no plain id.
    return (QLatin1Char(';') + typeIdList + QLatin1Char(';'))
        .contains(QLatin1Char(';') + typeID.trimmed() + QStringLiteral("*;"), Qt::CaseInsensitive);
}

}  // namespace zav
