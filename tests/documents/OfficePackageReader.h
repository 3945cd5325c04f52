#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reads an Office package back for the tests: a part's text, the core,
// extended and custom properties by name, and the Word setting that marks
// fields for update.
namespace documentstest {

// The part's bytes as text; "" when the package or part is missing.
QString packagePart(const QString& path, const QString& part);
QStringList packageParts(const QString& path);

// A core property by its local name ("title", "creator", "category"...),
// an extended one ("Template", "Company", "HyperlinkBase") and a custom one
// by its name; a null QString when absent.
QString coreProperty(const QString& path, const char* localName);
QString appProperty(const QString& path, const char* name);
QString customProperty(const QString& path, const char* name);
// The w:val of word/settings.xml's updateFields, "" when absent.
QString updateFieldsSetting(const QString& path);
// Whether the content types name the part.
bool hasOverride(const QString& path, const QString& part);

// A copy of the package at `from` made at `to` with one part's bytes
// replaced and, when given, the size its central directory declares for
// that part set by hand (a package that lies about its parts). False when
// it cannot be made.
bool craftPackage(const QString& from, const QString& to, const char* part, const QByteArray& bytes,
                  std::optional<quint32> declared);

}  // namespace documentstest
