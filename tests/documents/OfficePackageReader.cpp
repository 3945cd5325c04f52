#include "OfficePackageReader.h"

#include <QFile>

#include <pugixml.hpp>
#include <zip.h>

#include <cstring>

namespace documentstest {

namespace {

std::string localOf(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

bool loadPart(const QString& path, const QString& part, pugi::xml_document& doc)
{
    const QByteArray xml = packagePart(path, part).toUtf8();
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
    for (pugi::xml_node n : doc.document_element().children())
        if (localOf(n.name()) == "updateFields")
            return QString::fromUtf8(n.attribute("w:val").value());
    return QString();
}

bool hasOverride(const QString& path, const QString& part)
{
    return packagePart(path, QStringLiteral("[Content_Types].xml"))
        .contains(QStringLiteral("PartName=\"/") + part + QLatin1Char('"'));
}

}  // namespace documentstest
