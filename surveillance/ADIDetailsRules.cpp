/*
 * Works out what the activity dialog locks, offers and accepts from plain values alone; no state
 * is kept between calls. ADIActualDatesOpen decides whether actual dates count, and
 * ADIFutureActualDatesRefusal asks it first, so both follow one rule. The two list functions build
 * date and time texts, while ADIAppointmentKeyAccepted judges single keys and never the finished
 * text.
 */
#include "surveillance/ADIDetailsRules.h"

#include "core/Globals.h"
#include "platform/sys/Dates.h"

namespace zav {

namespace {

// Takes the ASCII digits only; QChar::isDigit would also let digits of other scripts through.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

ADILocks ADILockTable(int level, bool completedOrCancelled, bool hasAppointments)
{
    ADILocks l;
    // An administrator keeps the open defaults even when the activity is completed or cancelled;
    // only sending still depends on the grid having rows.
    if (level >= kLevelAdministrator) {
        l.sendEnabled = hasAppointments;
        return l;
    }
    l.identifierLocked = true;
    // sendEnabled keeps its default of false here, whatever the grid holds.
    if (level <= 0) {
        l.planningLocked = true;
        l.keyFindingsLocked = true;
        l.actualsByRule = false;
        l.flagsEnabled = false;
        l.appointmentButtons = false;
        return l;
    }
    l.planningLocked = completedOrCancelled;
    l.appointmentButtons = !completedOrCancelled;
    l.sendEnabled = !completedOrCancelled && hasAppointments;
    return l;
}

bool ADIActualDatesOpen(const QString& keyFindings, bool cancelled)
{
    QString text = keyFindings;
    text.remove(QLatin1Char('\t'));
    return !text.trimmed().isEmpty() && !cancelled;
}

QString ADIFutureActualDatesRefusal(const QString& keyFindings, bool cancelled, const QDate& actualStart,
                                    const QDate& actualEnd, const QDate& today)
{
    // With today at 3 May, a start on 3 May passes, but an end on 4 May brings the message. Dates
    // that are not open are never refused.
    if (!ADIActualDatesOpen(keyFindings, cancelled) || (actualStart <= today && actualEnd <= today))
        return QString();
    return QStringLiteral("The Actual From and Actual To dates cannot be later than today (%1): record the activity "
                          "once it has been carried out.")
        .arg(sys::toShortDate(sys::isoDate(today)));
}

int ADIHelpContext(bool newActivity, int tab)
{
    if (!newActivity)
        return 2070;
    switch (tab) {
    case 0: return 2050;
    case 1: return 2060;
    default: return 2070;
    }
}

QStringList ADIDateList(const QDate& from, const QDate& to)
{
    QStringList days;
    // An end before the start leaves one day: 5 May to 2 May lists 5 May alone. An invalid start
    // gives an empty list.
    const QDate last = to < from ? from : to;
    for (QDate day = from; day.isValid() && day <= last; day = day.addDays(1))
        days << sys::toShortDate(sys::isoDate(day));
    return days;
}

QStringList ADIAppointmentTimes()
{
    QStringList times;
    for (int h = 0; h < 24; ++h) {
        // Noon stays 12 with PM, 13 becomes 01, and midnight shows as 00 with AM.
        const int shown = h <= 12 ? h : h - 12;
        const QString half = h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM");
        for (int m = 0; m < 60; m += 15)
            times << QStringLiteral("%1:%2").arg(shown, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')) + half;
    }
    return times;
}

bool ADIAppointmentKeyAccepted(const QString& column, QChar key)
{
    const bool control = key == QChar(8);
    if (column.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return control || key == QLatin1Char('/') || isDigit(key);
    if (column.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
        return control || isDigit(key) || key == QLatin1Char(':') || QStringLiteral("APap").contains(key);
    if (column.compare(QLatin1String("Duration"), Qt::CaseInsensitive) == 0)
        return control || key == QLatin1Char('.') || isDigit(key);
    return true;
}

QString ADIJoinNames(const QStringList& names)
{
    QStringList kept;
    // The first spelling wins and the order is kept: "Abc", "Xyz", "ABC" gives "Abc, Xyz".
    for (const QString& name : names)
        if (!kept.contains(name, Qt::CaseInsensitive))
            kept << name;
    return kept.join(QStringLiteral(", "));
}

}  // namespace zav
