/*
 * Opens an Office package as a zip archive and takes single values out of its XML parts.
 * packagePart is the base: the property readers and updateFieldsSetting reach it through loadPart,
 * which parses the text, while hasOverride searches the text as it is. Each call opens the archive
 * by its path and drops the handle again, so nothing is shared between calls. craftPackage goes
 * the other way: it copies a package, replaces a part through libzip and then, when a size is
 * given, patches the bytes of the finished file.
 */
#include "OfficePackageReader.h"

#include <QFile>

#include <pugixml.hpp>
#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace documentstest {

namespace {

// Cuts after the first colon, so "dc:title" gives "title" and an unprefixed "Company" comes back
// whole. Elements are thus matched whatever prefix the package gave them.
std::string localOf(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

bool loadPart(const QString& path, const QString& part, pugi::xml_document& doc)
{
    const QByteArray xml = packagePart(path, part).toUtf8();
    // parse_ws_pcdata_single keeps a text made of blanks when it is its element's sole child;
    // pugixml's default would drop it and a blank property would read as an empty one.
    return !xml.isEmpty() && doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

}  // namespace

QString packagePart(const QString& path, const QString& part)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return QString();
    QString out;
    zip_stat_t stat;
    zip_stat_init(&stat);
    const QByteArray name = part.toUtf8();
    if (zip_stat(zip, name.constData(), 0, &stat) == 0) {
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen(zip, name.constData(), 0);
        // A short read and zip_fread's -1 both fail this comparison, so the result stays null
        // instead of holding half a part.
        if (file && zip_fread(file, bytes.data(), stat.size) == zip_int64_t(stat.size))
            out = QString::fromUtf8(bytes);
        if (file)
            zip_fclose(file);
    }
    zip_discard(zip);
    return out;
}

QStringList packageParts(const QString& path)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    QStringList names;
    if (!zip)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names << QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
    zip_discard(zip);
    return names;
}

QString coreProperty(const QString& path, const char* localName)
{
    pugi::xml_document doc;
    if (!loadPart(path, QStringLiteral("docProps/core.xml"), doc))
        return QString();
    for (pugi::xml_node n : doc.document_element().children())
        if (localOf(n.name()) == localName)
            return QString::fromUtf8(n.text().get());
    return QString();
}

QString appProperty(const QString& path, const char* name)
{
    pugi::xml_document doc;
    if (!loadPart(path, QStringLiteral("docProps/app.xml"), doc))
        return QString();
    for (pugi::xml_node n : doc.document_element().children())
        if (localOf(n.name()) == name)
            return QString::fromUtf8(n.text().get());
    return QString();
}

QString customProperty(const QString& path, const char* name)
{
    pugi::xml_document doc;
    if (!loadPart(path, QStringLiteral("docProps/custom.xml"), doc))
        return QString();
    // A custom property has its name in an attribute and its value in a typed child element, hence
    // first_child() before text().
    for (pugi::xml_node n : doc.document_element().children())
        if (std::strcmp(n.attribute("name").value(), name) == 0)
            return QString::fromUtf8(n.first_child().text().get());
    return QString();
}

QString updateFieldsSetting(const QString& path)
{
    pugi::xml_document doc;
    if (!loadPart(path, QStringLiteral("word/settings.xml"), doc))
        return QString();
    // The element is matched by its local name but the attribute by the literal "w:val".
    for (pugi::xml_node n : doc.document_element().children())
        if (localOf(n.name()) == "updateFields")
            return QString::fromUtf8(n.attribute("w:val").value());
    return QString();
}

bool hasOverride(const QString& path, const QString& part)
{
    // A plain text search: the part "word/document.xml" is found as PartName="/word/document.xml",
    // in that exact case and with double quotes.
    return packagePart(path, QStringLiteral("[Content_Types].xml"))
        .contains(QStringLiteral("PartName=\"/") + part + QLatin1Char('"'));
}

// A copy of the package with one part's bytes replaced and, when given,
// the size its central directory declares for that part set by hand.
bool craftPackage(const QString& from, const QString& to, const char* part, const QByteArray& bytes,
                  std::optional<quint32> declared)
{
    // QFile::copy does not overwrite, so an older target has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(to).constData(), 0, &error);
    if (!zip)
        return false;
    void* copy = std::malloc(size_t(bytes.size()));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    // The last argument hands the malloc'd copy to libzip, which frees it. The bytes have to stay
    // alive until zip_close, where they are read.
    zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(bytes.size()), 1);
    if (zip_file_add(zip, part, source, ZIP_FL_OVERWRITE) < 0) {
        zip_discard(zip);
        return false;
    }
    if (zip_close(zip) != 0)
        return false;
    if (!declared)
        return true;
    // libzip writes the true size itself, so a declared one can be put in only after the archive
    // is closed.
    QByteArray raw;
    {
        QFile in(to);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        raw = in.readAll();
    }
    const QByteArray name(part);
    bool patched = false;
    // This signature starts a central directory record: the uncompressed size is at offset 24, the
    // name's length at 28 and the name at 46, numbers low byte first.
    for (qsizetype at = raw.indexOf("PK\x01\x02"); at >= 0; at = raw.indexOf("PK\x01\x02", at + 4)) {
        const int length = uchar(raw[at + 28]) | (uchar(raw[at + 29]) << 8);
        if (raw.mid(at + 46, length) != name)
            continue;
        // Low byte first: 0xFFFFFFF0 is written as F0 FF FF FF.
        for (int b = 0; b < 4; ++b)
            raw[at + 24 + b] = char((*declared >> (8 * b)) & 0xFF);
        patched = true;
    }
    QFile out(to);
    // When no record had the name, the file is not opened again and stays as libzip wrote it.
    return patched && out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(raw) == raw.size();
}


}  // namespace documentstest
