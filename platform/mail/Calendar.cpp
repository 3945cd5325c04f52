/*
 * Builds the calendar of a message's meeting as a libical component tree and turns it into bytes.
 * calendarText() attaches the event to the calendar first, then hangs times, people, attachments,
 * user properties and the alarm on it, and serialises the tree last. The calendar owns whatever
 * has been added to it, so one smart pointer on the top component is enough to clean up on each
 * return. calendarMethod() and plainBody() supply the METHOD and the description.
 */
#include "platform/mail/Calendar.h"

#include "platform/mail/Message.h"
#include "platform/sys/Clock.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zav::mail {

namespace {

// Freeing the top component also frees the properties and child components attached to it, so
// nothing below it may be freed separately.
struct ComponentFree
{
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

QByteArray utf8(const QString& text) { return text.toUtf8(); }

// iCalendar text knows only LF as a line break.
QByteArray utf8Text(QString text)
{
    // The pair has to go first: replacing lone CRs before it would turn "a\r\nb" into two line
    // breaks.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8();
}

icaltimetype utcTime(const QDateTime& when)
{
    // The 0 says that this is a time and not a date, and the UTC zone makes libical write it with
    // a trailing Z. Fractions of a second are dropped.
    return icaltime_from_timet_with_zone(static_cast<time_t>(when.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

icaltimetype dateOnly(const QDate& date)
{
    // The null date is already marked as a date without a time, so filling in year, month and day
    // is enough for a DATE value.
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

// Has the shape of libical's attachment callback. The data comes from strdup(), so std::free() is
// its match.
void freeData(char* data, void*) { std::free(data); }

icalproperty* attendee(const QString& address, icalparameter_role role, bool rsvp)
{
    // The temporary byte array dies at the end of the statement; that is fine because libical
    // copies the string.
    icalproperty* p = icalproperty_new_attendee(utf8(QStringLiteral("mailto:") + address).constData());
    icalproperty_add_parameter(p, icalparameter_new_cutype(ICAL_CUTYPE_INDIVIDUAL));
    icalproperty_add_parameter(p, icalparameter_new_role(role));
    icalproperty_add_parameter(p, icalparameter_new_partstat(ICAL_PARTSTAT_NEEDSACTION));
    icalproperty_add_parameter(p, icalparameter_new_rsvp(rsvp ? ICAL_RSVP_TRUE : ICAL_RSVP_FALSE));
    return p;
}

icalparameter* xParameter(const char* name, const QString& value)
{
    icalparameter* p = icalparameter_new_x(utf8(value).constData());
    icalparameter_set_xname(p, name);
    return p;
}

}  // namespace

QString calendarMethod(const Message& message)
{
    return message.recipients().isEmpty() ? QStringLiteral("PUBLISH") : QStringLiteral("REQUEST");
}

QString plainBody(const Message& message)
{
    if (message.format == BodyFormat::Text)
        return message.body;
    return QTextDocumentFragment::fromHtml(message.body).toPlainText();
}

QByteArray calendarText(const Message& message, const CalendarOptions& options)
{
    if (!message.meeting)
        return QByteArray();
    const Meeting& m = *message.meeting;
    // Asking calendarMethod() instead of testing the recipients again keeps METHOD equal to what
    // other callers of that function get.
    const bool request = calendarMethod(message) == QLatin1String("REQUEST");

    ComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent* cal = calendar.get();
    icalcomponent_add_property(cal, icalproperty_new_prodid("-//ORX//Zavora//EN"));
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_method(request ? ICAL_METHOD_REQUEST : ICAL_METHOD_PUBLISH));

    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_component(cal, event);

    // A generated uid is not written back to the const message, so two calls for a meeting without
    // a uid describe two different events. For a later calendar to update the same event, the uid
    // must be set beforehand.
    const QString uid = m.uid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@zavora")
                                        : m.uid;
    icalcomponent_add_property(event, icalproperty_new_uid(utf8(uid).constData()));
    const QDateTime stamp = options.stamp.isValid() ? options.stamp : sys::nowUtc();
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utcTime(stamp)));
    if (m.allDay) {
        // For 3 to 5 May this gives DTSTART 3 May and DTEND 6 May. An end before the start counts
        // as the first day, so the event lasts at least one day.
        const QDate first = m.start.date();
        // DTEND of an all-day event is the day after the last one.
        const QDate after = std::max(m.end.date(), first).addDays(1);
        icalcomponent_add_property(event, icalproperty_new_dtstart(dateOnly(first)));
        icalcomponent_add_property(event, icalproperty_new_dtend(dateOnly(after)));
    } else {
        icalcomponent_add_property(event, icalproperty_new_dtstart(utcTime(m.start)));
        icalcomponent_add_property(event, icalproperty_new_dtend(utcTime(m.end)));
    }
    icalcomponent_add_property(event, icalproperty_new_sequence(m.sequence));
    icalcomponent_add_property(event, icalproperty_new_summary(utf8Text(message.subject).constData()));
    if (!m.location.isEmpty())
        icalcomponent_add_property(event, icalproperty_new_location(utf8Text(m.location).constData()));
    const QString description = plainBody(message);
    if (!description.isEmpty())
        icalcomponent_add_property(event, icalproperty_new_description(utf8Text(description).constData()));
    icalcomponent_add_property(event, icalproperty_new_status(ICAL_STATUS_CONFIRMED));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));

    if (!options.organizer.isEmpty()) {
        icalproperty* org = icalproperty_new_organizer(utf8(QStringLiteral("mailto:") + options.organizer).constData());
        if (!options.organizerName.isEmpty())
            icalproperty_add_parameter(org, icalparameter_new_cn(utf8(options.organizerName).constData()));
        icalcomponent_add_property(event, org);
    }
    for (const QString& address : message.to)
        icalcomponent_add_property(event, attendee(address, ICAL_ROLE_REQPARTICIPANT, m.responseRequested));
    for (const QString& address : message.cc)
        icalcomponent_add_property(event, attendee(address, ICAL_ROLE_OPTPARTICIPANT, m.responseRequested));

    // The index ties each attachment to its entry in contentIds, so both lists must have the same
    // order and length; value() gives an empty id past the end of the list.
    for (qsizetype i = 0; i < message.attachments.size(); ++i) {
        const Attachment& a = message.attachments.at(i);
        icalattach* attach = nullptr;
        if (options.attachments == CalendarAttachments::ContentIds) {
            attach = icalattach_new_from_url(utf8(QStringLiteral("CID:") + options.contentIds.value(i)).constData());
        } else {
            QByteArray content;
            // One unreadable file gives up the whole calendar, not just its ATTACH; the smart
            // pointer frees the half-built tree.
            if (!a.readContent(&content))
                return QByteArray();
            // libical keeps this pointer instead of copying the data, so it needs a heap copy that
            // outlives the temporary base64 array.
            attach = icalattach_new_from_data(strdup(content.toBase64().constData()), freeData, nullptr);
        }
        icalproperty* p = icalproperty_new_attach(attach);
        // The property holds its own reference by now. Dropping ours leaves it the sole owner, and
        // the attachment goes when the tree is freed.
        icalattach_unref(attach);
        icalproperty_add_parameter(p, icalparameter_new_fmttype(utf8(a.contentType()).constData()));
        // Only embedded bytes need these two marks; a CID reference is a URI, the default value
        // type of ATTACH.
        if (options.attachments == CalendarAttachments::Inline) {
            icalproperty_add_parameter(p, icalparameter_new_encoding(ICAL_ENCODING_BASE64));
            icalproperty_add_parameter(p, icalparameter_new_value(ICAL_VALUE_BINARY));
        }
        icalproperty_add_parameter(p, xParameter("X-FILENAME", a.shownName()));
        icalcomponent_add_property(event, p);
    }

    for (const auto& prop : message.properties) {
        // iCalendar names take letters, digits and '-' only.
        static const QRegularExpression calendarName(QStringLiteral("^[A-Za-z0-9-]+$"));
        const QString header = propertyHeaderName(prop.first);
        // A name with, say, an underscore in it loses only its own property; the rest of the
        // calendar is still written.
        if (!calendarName.match(header).hasMatch())
            continue;
        // The constructor takes the value; the name has to be set in a second step.
        icalproperty* p = icalproperty_new_x(utf8(prop.second).constData());
        icalproperty_set_x_name(p, utf8(header.toUpper()).constData());
        icalcomponent_add_property(event, p);
    }

    // Tests whether a reminder is set, not its value: 0 minutes still makes an alarm, at the start
    // of the event.
    if (m.reminderMinutes) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger;
        // A null time tells libical to write the duration instead of a fixed moment.
        trigger.time = icaltime_null_time();
        // Seconds, negative for before the start: 15 minutes become -900. A negative setting is
        // raised to 0, so the alarm is never placed after the start.
        trigger.duration = icaldurationtype_from_int(-60 * std::max(0, *m.reminderMinutes));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_property(alarm, icalproperty_new_description("Reminder"));
        icalcomponent_add_component(event, alarm);
    }

    // The _r variant hands over a buffer that the caller must release, so it is copied into the
    // byte array and then freed.
    char* text = icalcomponent_as_ical_string_r(cal);
    if (!text)
        return QByteArray();
    QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

}  // namespace zav::mail
