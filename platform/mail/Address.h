#pragma once

#include <QString>
#include <QStringList>

namespace zav::mail {

// A bare address "local@domain.tld" in plain ASCII: a local part of letters,
// digits, dots (not first, last or doubled) and !#$%&'*+/=?^_`{|}~- ; a
// domain of at least two dot-separated labels of letters, digits and inner
// hyphens. Display names, quoted local parts, address literals and blanks
// are refused: the layer passes addresses to SMTP as they are.
bool isValidAddress(const QString& address);

// A recipient line cut at ';' and ',', each piece trimmed, empty pieces
// dropped ("a@x.com; b@y.com;" gives two addresses).
QStringList splitAddresses(const QString& line);

}  // namespace zav::mail
