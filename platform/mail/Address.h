#pragma once

#include <QString>
#include <QStringList>

namespace zav::mail {

// A bare address "local@domain.tld": a local part of ASCII letters, digits,
// dots (not first, last or doubled) and !#$%&'*+/=?^_`{|}~- ; a domain of at
// least two dot-separated labels of letters, digits and inner hyphens, in
// ASCII or as an internationalised domain that asciiAddress() can write.
// Display names, quoted local parts, address literals and blanks are
// refused.
bool isValidAddress(const QString& address);

// The address as SMTP and the headers carry it: an internationalised domain
// in its ASCII (punycode) form, an ASCII address as it is; "" when the
// domain has no ASCII form.
QString asciiAddress(const QString& address);

// A recipient line cut at ';' and ',', each piece trimmed, empty pieces
// dropped ("a@x.com; b@y.com;" gives two addresses).
QStringList splitAddresses(const QString& line);

}  // namespace zav::mail
