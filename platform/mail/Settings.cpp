/*
 * Keeps the user's mail settings as text in the per-user store and turns them into the values a
 * delivery works with. Loading falls back to a default where an entry is missing or unreadable,
 * and port 0 stays in place until effectivePort resolves it against the security mode. The
 * signature is stored apart from SmtpSettings.
 */
#include "platform/mail/Settings.h"

#include "platform/config/Stores.h"
#include "platform/mail/Html.h"

namespace zav::mail {

namespace {

QString value(const char* name) { return config::userValue(QLatin1String(name)).trimmed(); }

bool store(const char* name, const QString& text) { return config::setUserValue(QLatin1String(name), text); }

}  // namespace

QString securityName(Security security)
{
    switch (security) {
    case Security::None: return QStringLiteral("None");
    case Security::StartTls: return QStringLiteral("StartTLS");
    case Security::Tls: return QStringLiteral("TLS");
    }
    return QString();
}

std::optional<Security> securityFromName(const QString& name)
{
    // Compares with securityName, so the stored spelling is defined in one place: " starttls "
    // gives StartTls, an empty name nullopt.
    for (Security s : {Security::None, Security::StartTls, Security::Tls}) {
        if (name.trimmed().compare(securityName(s), Qt::CaseInsensitive) == 0)
            return s;
    }
    return std::nullopt;
}

bool SmtpSettings::isConfigured() const { return !host.trimmed().isEmpty() && !senderAddress.trimmed().isEmpty(); }

int SmtpSettings::effectivePort() const
{
    // An explicit port wins over the mode: 2525 with Tls stays 2525, 0 with Tls gives 465.
    if (port > 0)
        return port;
    switch (security) {
    case Security::None: return 25;
    case Security::StartTls: return 587;
    case Security::Tls: return 465;
    }
    return 25;
}

SmtpSettings SmtpSettings::load()
{
    SmtpSettings s;
    s.host = value(kSettingHost);
    bool ok = false;
    const int port = value(kSettingPort).toInt(&ok);
    s.port = ok && port > 0 && port <= 65535 ? port : 0;
    s.security = securityFromName(value(kSettingSecurity)).value_or(Security::StartTls);
    s.user = value(kSettingUser);
    s.caFile = value(kSettingCaFile);
    s.senderAddress = value(kSettingSender);
    s.senderName = value(kSettingSenderName);
    return s;
}

bool SmtpSettings::save() const
{
    bool ok = store(kSettingHost, host.trimmed());
    // Port 0 is stored as empty text, which load reads back as 0. The store call stands left of &&
    // so that an earlier failed write does not skip this one.
    ok = store(kSettingPort, port > 0 ? QString::number(port) : QString()) && ok;
    ok = store(kSettingSecurity, securityName(security)) && ok;
    ok = store(kSettingUser, user.trimmed()) && ok;
    ok = store(kSettingCaFile, caFile.trimmed()) && ok;
    ok = store(kSettingSender, senderAddress.trimmed()) && ok;
    ok = store(kSettingSenderName, senderName.trimmed()) && ok;
    return ok;
}

// Bypasses value(), so blanks and line breaks around the signature are kept.
QString userSignature() { return config::userValue(QLatin1String(kSettingSignature)); }

bool setUserSignature(const QString& text) { return store(kSettingSignature, text); }

QString signatureHtml(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    return QStringLiteral("<BR>") + htmlText(text) + QStringLiteral("<BR>");
}

}  // namespace zav::mail
