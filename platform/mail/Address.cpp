/*
 * Validates, converts and splits bare mail addresses by plain string checks. isValidAddress()
 * first passes its input through asciiAddress(), so the length, character and label rules apply to
 * the punycode form, not to what was typed. splitAddresses() only cuts and trims; it validates
 * none of its pieces.
 */
#include "platform/mail/Address.h"

#include <QRegularExpression>
#include <QUrl>

namespace zav::mail {

namespace {

bool isLocalChar(QChar c)
{
    // This must come before isLetterOrNumber(), which accepts letters and digits of every script.
    if (c.unicode() > 127)
        return false;
    if (c.isLetterOrNumber())
        return true;
    return QStringLiteral("!#$%&'*+/=?^_`{|}~-").contains(c);
}

bool isValidLabel(const QString& label)
{
    if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
        return false;
    for (QChar c : label) {
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('-')))
            return false;
    }
    return true;
}

}  // namespace

QString asciiAddress(const QString& address)
{
    // Without an '@' this is -1, so mid(0) scans the whole string as if it were a domain.
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString domain = address.mid(at + 1);
    bool ascii = true;
    for (QChar c : domain) {
        if (c.unicode() < 128)
            continue;
        // Letters of any script make a domain name; other signs do not,
        // though the conversion would take some of them.
        if (!(c.isLetterOrNumber() || c.isMark()))
            return QString();
        ascii = false;
    }
    if (at < 0 || ascii)
        return address;
    const QByteArray ace = QUrl::toAce(domain);
    if (ace.isEmpty())
        return QString();
    return address.left(at + 1) + QString::fromLatin1(ace);
}

bool isValidAddress(const QString& given)
{
    const QString address = asciiAddress(given);
    if (address.isEmpty() || address.size() > 254)
        return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')))
        return false;
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    if (local.size() > 64 || local.startsWith(QLatin1Char('.')) || local.endsWith(QLatin1Char('.'))
        || local.contains(QLatin1String("..")))
        return false;
    for (QChar c : local) {
        if (c != QLatin1Char('.') && !isLocalChar(c))
            return false;
    }
    const QStringList labels = domain.split(QLatin1Char('.'));
    if (labels.size() < 2)
        return false;
    for (const QString& label : labels) {
        if (!isValidLabel(label))
            return false;
    }
    // A top-level domain is never all digits: "a@1.2.3.4" is no address.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return !digits.match(labels.last()).hasMatch();
}

QStringList splitAddresses(const QString& line)
{
    // Static, so the pattern is compiled once and not on every call.
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    for (const QString& piece : line.split(separators)) {
        const QString address = piece.trimmed();
        if (!address.isEmpty())
            out.append(address);
    }
    return out;
}

}  // namespace zav::mail
