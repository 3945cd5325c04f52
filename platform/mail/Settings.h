#pragma once

#include <QString>
#include <optional>

// The user's own mail settings, kept in the per-user store (ORX/Zavora.conf,
// [General]) under the names below. The password is never kept by Zavora:
// libcurl takes it from the user's ~/.netrc ("machine <host> login <user>
// password <secret>").
namespace zav::mail {

inline constexpr auto kSettingHost = "MailSmtpHost";          // host name or address
inline constexpr auto kSettingPort = "MailSmtpPort";          // number; empty = the mode's usual port
inline constexpr auto kSettingSecurity = "MailSmtpSecurity";  // "None", "StartTLS" or "TLS"
inline constexpr auto kSettingUser = "MailSmtpUser";          // login name; empty = no login
inline constexpr auto kSettingCaFile = "MailSmtpCAFile";      // certificate(s) to trust besides the system's
inline constexpr auto kSettingSender = "MailSenderAddress";   // From and envelope sender
inline constexpr auto kSettingSenderName = "MailSenderName";  // shown name in From; may be empty
inline constexpr auto kSettingSignature = "MailSignature";    // plain text, appended to bodies

enum class Security {
    None,      // plain SMTP
    StartTls,  // SMTP, upgraded with STARTTLS; refused when the server cannot
    Tls,       // SMTP inside TLS from the first byte (SMTPS)
};

QString securityName(Security security);
std::optional<Security> securityFromName(const QString& name);  // case-insensitive

struct SmtpSettings
{
    QString host;
    int port = 0;  // 0 = the usual port of the mode: 25, 587 or 465
    Security security = Security::StartTls;
    QString user;
    QString caFile;
    QString senderAddress;
    QString senderName;

    // A host and a sender address are given.
    bool isConfigured() const;
    int effectivePort() const;

    // The user's settings as stored; an unknown security name reads as
    // StartTLS, a port that is no number in 1..65535 as 0.
    static SmtpSettings load();
    // Writes every value; true when all reached the disk.
    bool save() const;
};

// The user's signature (plain text) and its HTML form ("" when none).
QString userSignature();
bool setUserSignature(const QString& text);
QString signatureHtml(const QString& text);

}  // namespace zav::mail
