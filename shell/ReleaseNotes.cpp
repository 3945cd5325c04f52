/*
 * Holds the release notes as nested lists and renders them as HTML, RTF or plain text. Each
 * renderer fetches one release by index and walks its sections, items and places in order,
 * differing only in mark-up and escaping. The remaining functions serve the save: they propose a
 * file name, add the extension, pick the format by it and test the free space. The index is the
 * key shared by the titles and the notes.
 */
#include "shell/ReleaseNotes.h"

#include "core/StartUp.h"

#include <QList>

#include <cmath>

namespace zav {

namespace {

struct Item
{
    QString text;
    QStringList places;  // a bullet list under the item
};

struct Section
{
    QString heading;
    QList<Item> items;
};

struct Release
{
    QString title;
    QList<Section> sections;
};

// The position here is the index the callers pass, so a release added here needs its entry at the
// same place in ReleaseNoteTitles.
QList<Release> releases()
{
    return {
        {QStringLiteral("Zavora Release 3.1"),
         {{QStringLiteral("New Features"),
           {{QStringLiteral("Accident, incident and hazard register with trend sheets for safety and environment."), {}},
            {QStringLiteral("Inspection, measuring and test equipment register with its service plan."), {}},
            {QStringLiteral("ISO compliance matrix linking each requirement to its controlling documents."), {}}}},
          {QStringLiteral("Enhancements"),
           {{QStringLiteral("Register reports open as spreadsheets:"),
             {QStringLiteral("NCR & Improvements Register"), QStringLiteral("Corrective Actions Register"),
              QStringLiteral("Risk/Opportunity Register")}},
            {QStringLiteral("Filters remember the office location and job last chosen."), {}}}},
          {QStringLiteral("Problems Resolved"),
           {{QStringLiteral("Dates entered in the details dialogs are kept as entered on every computer."), {}},
            {QStringLiteral("Long tracking histories no longer shorten when saved."), {}}}}}},
        {QStringLiteral("Zavora Release 3.2"),
         {{QStringLiteral("New Features"),
           {{QStringLiteral("The database can be kept on a PostgreSQL server shared by all users."), {}},
            {QStringLiteral("The monitor tab at the edge of the screen polls your alerts and due items."), {}},
            {QStringLiteral("Daily e-mail notices to the holders of equipment due for service."), {}}}},
          {QStringLiteral("Enhancements"),
           {{QStringLiteral("Column layouts of the dashboard's grids are kept for each user in:"),
             {QStringLiteral("Risk & Opportunity"), QStringLiteral("Non-Conformance & System Improvement"),
              QStringLiteral("Corrective Action"), QStringLiteral("Documented Information")}},
            {QStringLiteral("The dashboard opens on the module panel last used."), {}},
            {QStringLiteral("A first-run walk-through leads through the configuration of every module."), {}}}},
          {QStringLiteral("Problems Resolved"),
           {{QStringLiteral("Alerts are matched to the whole user name only."), {}},
            {QStringLiteral("Saving What's New no longer overwrites a file without asking."), {}}}}}},
    };
}

Release release(int index)
{
    const QList<Release> all = releases();
    // An index out of range, such as -1, gives an empty release; the renderers then produce a
    // document with an empty title and no sections.
    return index >= 0 && index < all.size() ? all[index] : Release();
}

QString htmlEscape(const QString& text)
{
    return text.toHtmlEscaped();
}

}  // namespace

QStringList ReleaseNoteTitles()
{
    return {QStringLiteral("Release 3.1 -  Build 3.1.3"),
            QStringLiteral("Release 3.2 -  Build ") + GetVersionText() + QStringLiteral(".30")};
}

QString ReleaseNotesHtml(int index)
{
    const Release r = release(index);
    QString html = QStringLiteral("<html><body style=\"font-family:Calibri\">\n<p style=\"font-size:18pt\"><b>") +
                   htmlEscape(r.title) + QStringLiteral("</b></p>\n");
    for (const Section& section : r.sections) {
        html += QStringLiteral("<p style=\"color:#1f4eb4; font-size:13pt\"><b>") + htmlEscape(section.heading) +
                QStringLiteral("</b></p>\n<ol>\n");
        for (const Item& item : section.items) {
            html += QStringLiteral("<li>") + htmlEscape(item.text);
            // The test keeps an item without places from getting an empty list; the nested list
            // stays inside its item's li element.
            if (!item.places.isEmpty()) {
                html += QStringLiteral("<ul>");
                for (const QString& place : item.places)
                    html += QStringLiteral("<li>") + htmlEscape(place) + QStringLiteral("</li>");
                html += QStringLiteral("</ul>");
            }
            html += QStringLiteral("</li>\n");
        }
        html += QStringLiteral("</ol>\n");
    }
    return html + QStringLiteral("</body></html>\n");
}

QString RtfText(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\r')) {
            // A "\r\n" pair thus gives a single \line, from its \n.
            continue;
        } else if (code < 0x20) {
            // Other control characters are dropped, tabs included.
            continue;
        } else if (code < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(code));
        }
    }
    return out;
}

QString ReleaseNotesRtf(int index)
{
    const Release r = release(index);
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Calibri;}}"
                                 "{\\colortbl ;\\red0\\green0\\blue0;\\red31\\green78\\blue180;}\n"
                                 "\\f0\\fs22\n");
    rtf += QStringLiteral("\\pard\\sa200\\b\\fs36 ") + RtfText(r.title) + QStringLiteral("\\b0\\fs22\\par\n");
    for (const Section& section : r.sections) {
        rtf += QStringLiteral("\\pard\\sa120\\cf2\\b\\fs26 ") + RtfText(section.heading) +
               QStringLiteral("\\cf1\\b0\\fs22\\par\n");
        // Numbers are written as text and start again at 1 in each section, as the HTML's ol does.
        int number = 0;
        for (const Item& item : section.items) {
            // The item text is added after arg() has run, so a %1 in it would stay as it is. The
            // first line starts at 720 - 360 = 360 twips, and the tab takes the text to 720.
            rtf += QStringLiteral("\\pard\\fi-360\\li720\\sa60 %1.\\tab ").arg(++number) + RtfText(item.text) +
                   QStringLiteral("\\par\n");
            for (const QString& place : item.places)
                rtf += QStringLiteral("\\pard\\fi-360\\li1080\\sa60 \\bullet\\tab ") + RtfText(place) +
                       QStringLiteral("\\par\n");
        }
    }
    // Closes the group opened by {\rtf1.
    return rtf + QStringLiteral("}\n");
}

QString ReleaseNotesText(int index)
{
    const Release r = release(index);
    QString text = r.title + QStringLiteral("\n\n");
    for (const Section& section : r.sections) {
        text += section.heading + QLatin1Char('\n');
        int number = 0;
        for (const Item& item : section.items) {
            text += QStringLiteral("  %1. ").arg(++number) + item.text + QLatin1Char('\n');
            for (const QString& place : item.places)
                text += QStringLiteral("      - ") + place + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString ReleaseNotesFileName(int index)
{
    // Index 0 gives "Zavora - Whats New in Release 3_1 -  Build 3_1_3"; for an index out of range
    // value() yields an empty string and only the prefix remains.
    return QStringLiteral("Zavora - Whats New in ") +
           ReleaseNoteTitles().value(index).replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString ReleaseNotesTargetPath(const QString& chosen, int filterIndex)
{
    // Any filter but 2 means rich text. With filter 1, "notes" becomes "notes.rtf" and "notes.txt"
    // becomes "notes.txt.rtf", which SavesAsPlainText then takes as rich text.
    const QString extension = filterIndex == 2 ? QStringLiteral(".txt") : QStringLiteral(".rtf");
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

bool SavesAsPlainText(const QString& path)
{
    return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

bool EnoughFreeSpace(qint64 bytesAvailable)
{
    // Rounding lets slightly less than the minimum pass: 51,199,488 bytes are 49,999.5 KB, which
    // rounds to 50,000.
    return std::llround(double(bytesAvailable) / 1024.0) >= kSaveMinimumKB;
}

}  // namespace zav
