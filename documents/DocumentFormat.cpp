#include "documents/DocumentFormat.h"

#include "platform/sys/Dates.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Prompt.h"

#include <QLocale>
#include <QTime>
#include <cmath>

namespace zav {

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

QDate DocumentDate(const QString& text)
{
    const QString iso = DocumentDateToIso(text);
    return iso.isEmpty() ? QDate() : sys::dateFromIso(iso.left(10));
}

void FillPriorityCombo(ui::DataCombo& combo, const QVariant& priority)
{
    combo.removeAll();
    QStringList rows;
    for (int i = 0; i < 4; ++i)
        rows << QStringLiteral("%1\t%2").arg(i + 1).arg(GetPriorityName(i + 1));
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
                if (priority.toString() == GetPriorityName(i + 1))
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
