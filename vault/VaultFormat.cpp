/*
 * Turns raw values of vault rows into the texts that lists and grids show, and a few of them back
 * into numbers. The functions keep no state between calls. Most take a QVariant and test it for
 * Null before converting, since a Null would otherwise read as 0 or as blank text. Both date
 * functions read their value through storedDateTime, and the version label is built from
 * VaultCellText.
 */
#include "vault/VaultFormat.h"

#include "platform/sys/Dates.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace zav {

namespace {

// Accepts a date-time, a date or ISO text, as a column may arrive in any of these forms; anything
// else gives an invalid QDateTime, which callers must test for.
QDateTime storedDateTime(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull())
        return QDateTime();
    if (stored.metaType().id() == QMetaType::QDateTime)
        return stored.toDateTime();
    if (stored.metaType().id() == QMetaType::QDate)
        return QDateTime(stored.toDate(), QTime(0, 0));
    const QString text = stored.toString().trimmed();
    QDateTime when = sys::dateTimeFromIso(text);
    // Text with a day but no time is read as midnight of that day.
    if (!when.isValid()) {
        const QDate day = sys::dateFromIso(text);
        if (day.isValid())
            when = QDateTime(day, QTime(0, 0));
    }
    return when;
}

QString extensionOf(const QString& fileName)
{
    // The last dot counts: "plan.v1.dwg" gives ".dwg".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

}  // namespace

QString RetrieveVaultCatalogFileName(const QVariant& catalogueID)
{
    if (!catalogueID.isValid() || catalogueID.isNull())
        return QString();
    bool ok = false;
    // Read by way of text, so a number and a text holding digits are treated alike.
    const qint64 id = catalogueID.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        ui::msgBox(QStringLiteral("[Error 13] Type mismatch"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("DVX - Retrieve Catalog File Name"));
        return QString();
    }
    // The sign is written apart from the digits: -42 gives "D-000000042". Padding -42 itself would
    // count the sign among the nine places. Longer ids are not cut.
    return id < 0 ? QStringLiteral("D-%1").arg(-id, 9, 10, QLatin1Char('0'))
                  : QStringLiteral("D%1").arg(id, 9, 10, QLatin1Char('0'));
}

QString GetActualFileType(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo named(path);
    if (named.isFile())
        return extensionOf(named.fileName());
    QDir folder = named.dir();
    if (!folder.exists())
        return QString();
    // Unsorted, so with several matches the one taken depends on the order in which the folder
    // returns them.
    const QStringList matches = folder.entryList({named.fileName() + QStringLiteral(".*")},
                                                 QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    QString found;
    // Stops at the first match that is no lock file. If there is none, `found` still holds ".ldb"
    // from the last round, and without matches it stays empty.
    for (const QString& match : matches) {
        found = extensionOf(match);
        if (found != QLatin1String(".ldb"))
            break;
    }
    return found;
}

QString GetWorkStatusName(int id)
{
    static const char* const names[] = {"DRAFT",    "IN REVIEW",  "FOR APPROVAL", "NOT APPROVED",
                                        "APPROVED", "SUPERSEDED", "CERT FINAL",   "OBSOLETE"};
    // The range test guards the array; both must change together when a status is added.
    return id >= 0 && id <= 7 ? QString::fromLatin1(names[id]) : QString();
}

namespace {
// The position is the meaning: entry 0 is priority 1. GetPriorityName and PriorityNumber both
// count on it.
const char* const kPriorityNames[] = {"Low", "Medium", "High", "Critical"};
}

QString GetPriorityName(const QVariant& number, const QVariant& name)
{
    if (number.isValid() && !number.isNull()) {
        bool ok = false;
        const int n = number.toString().trimmed().toInt(&ok);
        // 3 gives entry 2, "High"; 0, 9 or a text that is no number falls to entry 0, "Low".
        return QString::fromLatin1(kPriorityNames[ok && n >= 1 && n <= 4 ? n - 1 : 0]);
    }
    if (name.isValid() && !name.isNull())
        return QString::number(PriorityNumber(name.toString()));
    return QString();
}

int PriorityNumber(const QString& name)
{
    const QString upper = name.toUpper();
    for (int i = 0; i < 4; ++i)
        if (upper == QString::fromLatin1(kPriorityNames[i]).toUpper())
            return i + 1;
    return 1;
}

QString VaultPriorityName(const QVariant& number)
{
    // A Null is replaced by 0, which is out of range and so becomes "Low"; passed on as Null it
    // would give "".
    return GetPriorityName(number.isValid() && !number.isNull() ? number : QVariant(0));
}

QString MakeCertificateText(const QVariant& code, const QVariant& title)
{
    if (!title.isValid() || title.isNull())
        return QString();
    const QString t = title.toString().trimmed();
    const QString c = code.isNull() ? QString() : code.toString().trimmed();
    // The cut comes after joining, so a long code shortens the title.
    return (c.isEmpty() ? t : c + QLatin1Char(' ') + t).left(255);
}

QString VaultVersionLabel(const QVariant& majorPreamble, const QVariant& major, const QVariant& minorPreamble,
                          const QVariant& minor, const QVariant& microPreamble, const QVariant& micro)
{
    return VaultCellText(majorPreamble) + VaultCellText(major) + VaultCellText(minorPreamble) + VaultCellText(minor)
        + VaultCellText(microPreamble) + VaultCellText(micro);
}

QString FormatFileSize(double sizeKB, int fileKind)
{
    if (fileKind == -4 || fileKind == -2 || sizeKB < 0)
        return QString();
    const QLocale locale;
    // The limits lie at 700, not 1000, and are exclusive: 700 stays "700 KB", while 701 becomes
    // 0.7 MB.
    if (sizeKB > 700000)
        return locale.toString(sizeKB / 1000000.0, 'f', 1) + QStringLiteral(" GB");
    if (sizeKB > 700)
        return locale.toString(sizeKB / 1000.0, 'f', 1) + QStringLiteral(" MB");
    return QString::number(qint64(std::llround(sizeKB))) + QStringLiteral(" KB");
}

QString GetFileKindCode(const QVariant& code, const QVariant& number)
{
    // Word i stands for -(i + 1), so "MID" at 2 is -3. The code is compared exactly and, when
    // present, the number is not looked at.
    static const char* const words[] = {"FLDR", "URL", "MID", "REFC"};
    if (code.isValid() && !code.isNull()) {
        for (int i = 0; i < 4; ++i)
            if (code.toString() == QLatin1String(words[i]))
                return QString::number(-(i + 1));
        return QStringLiteral("0");
    }
    if (number.isValid() && !number.isNull()) {
        bool ok = false;
        const int n = number.toString().toInt(&ok);
        return ok && n <= -1 && n >= -4 ? QString::fromLatin1(words[-n - 1]) : QString();
    }
    return QString();
}

QString VaultDateTimeText(const QVariant& stored)
{
    const QDateTime when = storedDateTime(stored);
    if (!when.isValid())
        return QString();
    // The C locale keeps AM and PM the same under any user locale: 14:05:09 gives "02:05:09 PM".
    return sys::toShortDate(sys::isoDate(when.date())) + QLatin1Char(' ')
        + QLocale::c().toString(when.time(), QStringLiteral("hh:mm:ss AP"));
}

QString VaultGeneralDateText(const QVariant& stored)
{
    const QDateTime when = storedDateTime(stored);
    // Unlike VaultDateTimeText, a text that is no date is shown as it stands instead of vanishing.
    if (!when.isValid())
        return VaultCellText(stored);
    if (when.time() == QTime(0, 0))
        return sys::toShortDate(sys::isoDate(when.date()));
    return sys::toShortDateTime(sys::isoDateTime(when));
}

QString VaultRowField(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

QString VaultCellText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType().id() == QMetaType::Double) {
        const double d = value.toDouble();
        // A whole double loses its decimals, so 12.0 shows as "12"; others use the decimal
        // separator of the default locale.
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QLocale().toString(d);
    }
    QString text = value.toString();
    // A tab inside a vault text would split the row it is written into.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

}  // namespace zav
