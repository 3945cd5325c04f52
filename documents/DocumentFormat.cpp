#include "documents/DocumentFormat.h"

#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Prompt.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace zav {

namespace {

const char* const kStatusNames[] = {"DRAFT",    "IN REVIEW",  "FOR APPROVAL", "NOT APPROVED",
                                    "APPROVED", "SUPERSEDED", "CERT FINAL",   "OBSOLETE"};
const char* const kPriorityNames[] = {"Low", "Medium", "High", "Critical"};
const char* const kKindWords[] = {"FLDR", "URL", "MID", "REFC"};

}  // namespace

QString GetWorkStatusName(int id)
{
    return id >= 0 && id <= 7 ? QString::fromLatin1(kStatusNames[id]) : QString();
}

int GetWorkStatusID(const QString& name)
{
    const QString upper = name.toUpper();
    for (int i = 0; i <= 7; ++i)
        if (upper == QLatin1String(kStatusNames[i]))
            return i;
    return 0;
}

QString GetPriorityName(const QVariant& number, const QVariant& name)
{
    if (number.isValid() && !number.isNull()) {
        bool ok = false;
        const int n = number.toString().trimmed().toInt(&ok);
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

QString RetrieveCatalogFileName(const QVariant& catalogueID, bool withVersionPart)
{
    if (!catalogueID.isValid() || catalogueID.isNull())
        return QString();
    bool ok = false;
    const qint64 id = catalogueID.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        ui::msgBox(QStringLiteral("[Error 13] Type mismatch"), ui::Buttons::OKOnly, ui::Icon::Exclamation,
                   QStringLiteral("ZAV - Retrieve Catalog File Name"));
        return QString();
    }
    QString name = QStringLiteral("Z%1").arg(id, 9, 10, QLatin1Char('0'));
    if (withVersionPart)
        name += QLatin1Char(' ');
    return name;
}

QString MakeCertificateText(const QVariant& code, const QVariant& title)
{
    if (!title.isValid() || title.isNull())
        return QString();
    const QString t = title.toString().trimmed();
    const QString c = code.isNull() ? QString() : code.toString().trimmed();
    return (c.isEmpty() ? t : c + QLatin1Char(' ') + t).left(255);
}

QString FormatFileSize(double sizeKB, int fileKind)
{
    if (fileKind == -4 || fileKind == -2 || sizeKB < 0)
        return QString();
    const QLocale locale;
    if (sizeKB > 700000)
        return locale.toString(sizeKB / 1000000.0, 'f', 1) + QStringLiteral(" GB");
    if (sizeKB > 700)
        return locale.toString(sizeKB / 1000.0, 'f', 1) + QStringLiteral(" MB");
    return QString::number(qint64(std::llround(sizeKB))) + QStringLiteral(" KB");
}

QString GetFileKindCode(const QVariant& code, const QVariant& number)
{
    if (code.isValid() && !code.isNull()) {
        for (int i = 0; i < 4; ++i)
            if (code.toString() == QLatin1String(kKindWords[i]))
                return QString::number(-(i + 1));
        return QStringLiteral("0");
    }
    if (number.isValid() && !number.isNull()) {
        bool ok = false;
        const int n = number.toString().toInt(&ok);
        return ok && n <= -1 && n >= -4 ? QString::fromLatin1(kKindWords[-n - 1]) : QString();
    }
    return QString();
}

int DocumentFolderNumber(qint64 catalogueID)
{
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
    return at.date().toString(sys::shortDateFormat()) + QLatin1Char(' ')
        + QLocale::c().toString(at.time(), QStringLiteral("hh:mm:ss AP"));
}

QString DocumentDateToIso(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    const int blank = t.indexOf(QLatin1Char(' '));
    const QString date = sys::fromShortDate(blank < 0 ? t : t.left(blank));
    if (date.isEmpty())
        return QString();
    if (blank < 0)
        return date + QStringLiteral(" 00:00:00");
    const QString time = t.mid(blank + 1).trimmed().toUpper();
    for (const char* format : {"hh:mm:ss AP", "h:mm:ss AP", "h:mm AP", "H:mm:ss", "H:mm"}) {
        const QTime parsed = QLocale::c().toTime(time, QString::fromLatin1(format));
        if (parsed.isValid())
            return date + QLatin1Char(' ') + parsed.toString(QStringLiteral("HH:mm:ss"));
    }
    return QString();
}

void FillPriorityCombo(ui::DataCombo& combo, const QVariant& priority)
{
    combo.removeAll();
    QStringList rows;
    for (int i = 0; i < 4; ++i)
        rows << QStringLiteral("%1\t%2").arg(i + 1).arg(QLatin1String(kPriorityNames[i]));
    combo.addItems(rows);
    int chosen = 0;
    if (priority.isValid() && !priority.isNull()) {
        bool numeric = false;
        const int n = priority.toString().trimmed().toInt(&numeric);
        if (numeric) {
            if (n >= 1 && n <= 4)
                chosen = n - 1;
        } else {
            for (int i = 0; i < 4; ++i)
                if (priority.toString() == QLatin1String(kPriorityNames[i]))
                    chosen = i;
        }
    }
    combo.setCurrentRow(chosen);
}

bool IsPdfHandOut(const QString& typeIdList, const QString& typeID)
{
    return (QLatin1Char(';') + typeIdList + QLatin1Char(';'))
        .contains(QLatin1Char(';') + typeID.trimmed() + QStringLiteral("*;"), Qt::CaseInsensitive);
}

}  // namespace zav
