/*
 * Writes a document's details into the property parts of an Office package, and has Word refresh
 * its fields at the next opening. UpdateOfficeProperties checks the file, makes it writable and
 * runs writeProfile beside the window thread, which edits the parts as pugixml trees and queues
 * them in Package. Nothing reaches the file before Package::save, so an exception or a cancel
 * ahead of it leaves the content as it was. The trees of relationships and content types are
 * shared by the steps and must be written after the last step that may add to them.
 */
#include "documents/OfficeProperties.h"

#include "core/AccessRights.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFormat.h"
#include "platform/sys/Dates.h"
#include "platform/ui/BesideWork.h"
#include "platform/ui/Prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <pugixml.hpp>
#include <zip.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <stdexcept>

namespace zav {

namespace {

const QString kPropertiesTitle = QStringLiteral("ZAV - Update Office Properties");

// Namespaces are compared as whole strings with the xmlns attributes of a part, so not even a
// trailing slash may change here.
const char* const kCoreNs = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
const char* const kDcNs = "http://purl.org/dc/elements/1.1/";
const char* const kAppNs = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
const char* const kCustomNs = "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties";
const char* const kVtNs = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
const char* const kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";

// Parts are found through these relationship types, since a package may store them under other
// names; the docProps names further down serve only for parts that are added.
const char* const kCoreRel = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
const char* const kAppRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
const char* const kCustomRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";
const char* const kMainRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* const kSettingsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";

// The property set Office gives the custom properties it adds.
const char* const kCustomFmtId = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";

// A failure while the package is worked on: its number and description.
struct PackageError : std::runtime_error
{
    PackageError(int number, const QString& text) : std::runtime_error(text.toStdString()), number(number) {}
    // Shown in brackets before the text; 0 where the failure was found here and libzip gave no
    // code.
    int number;
};

// The parts read are XML of a few kilobytes, settings.xml the largest of
// them: these bounds leave room for the largest real ones and keep a
// crafted package from taking the memory.
constexpr zip_uint64_t kPartBytes = zip_uint64_t(32) << 20;
// 64 MiB for all parts one Package reads, against 32 MiB for a single part; inflated_ keeps the
// sum.
constexpr zip_uint64_t kPackageBytes = zip_uint64_t(64) << 20;

// The parts of one Office package, read and written through libzip; the
// changes reach the file only when saved.
class Package
{
public:
    explicit Package(const QString& path)
    {
        int error = 0;
        // Without flags libzip opens only an existing archive and does not create one. When this
        // throws, the destructor does not run, and there is no handle to release.
        zip_ = zip_open(QFile::encodeName(path).constData(), 0, &error);
        if (!zip_) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
            zip_error_fini(&e);
            throw PackageError(error, QStringLiteral("The file is not an Office package: ") + text);
        }
    }
    ~Package()
    {
        // Drops the queued changes without touching the file. Reached with a handle when save was
        // not called, or when it failed, as zip_close then leaves the archive open.
        if (zip_)
            zip_discard(zip_);
    }
    // A copy would hold the same handle, and the second destructor would discard it again.
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool has(const QString& name) const { return zip_name_locate(zip_, name.toUtf8().constData(), 0) >= 0; }

    // False when the part is missing; throws when it cannot be read, or when
    // it is larger than a properties part can be: what a package says of
    // its parts is not trusted, nor is what its data inflates to.
    bool read(const QString& name, pugi::xml_document& doc)
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(zip_, n.constData(), 0, &stat) != 0)
            return false;
        const QString tooLarge = QStringLiteral("The part ") + name
            + QStringLiteral(" is larger than the properties of an Office document can be.");
        // The rest is taken by subtraction because adding a huge declared size could wrap around.
        // inflated_ never exceeds the limit, so the difference cannot wrap either: with 40 MiB
        // read, a part of 30 MiB is refused although it is below the limit for one part.
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kPartBytes || stat.size > kPackageBytes - inflated_)
            throw PackageError(0, tooLarge);
        QByteArray xml(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen(zip_, n.constData(), 0);
        bool ok = file && zip_fread(file, xml.data(), stat.size) == zip_int64_t(stat.size);
        // A part whose data goes on past its declared size is refused.
        char more = 0;
        // One byte more is asked for only after a full read: 1 means the data goes on, 0 that it
        // ends here, and -1 an error, such as a wrong checksum, which the test below turns into a
        // part that cannot be read.
        const zip_int64_t past = ok ? zip_fread(file, &more, 1) : 0;
        if (file)
            zip_fclose(file);
        if (past > 0)
            throw PackageError(0, tooLarge);
        ok = ok && past == 0;
        inflated_ += stat.size;
        // The declaration is kept so that it is written back as it was. White space that is an
        // element's only content is kept too, or the single blank setCustom stores would be lost
        // at the next update.
        if (!ok || !doc.load_buffer(xml.constData(), size_t(xml.size()),
                                    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single))
            throw PackageError(zip_error_code_zip(zip_get_error(zip_)), QStringLiteral("The part ") + name
                                                                            + QStringLiteral(" cannot be read."));
        return true;
    }

    // Queues the tree as it is now, replacing the part or adding it. Later changes to the tree do
    // not reach the package unless it is written again.
    void write(const QString& name, const pugi::xml_document& doc)
    {
        struct Writer : pugi::xml_writer
        {
            QByteArray out;
            void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
        } writer;
        // Raw, because indentation would add white space that the part did not have.
        doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
        // libzip frees the copy once the archive is closed.
        void* copy = std::malloc(size_t(writer.out.size()));
        std::memcpy(copy, writer.out.constData(), size_t(writer.out.size()));
        zip_source_t* source = zip_source_buffer(zip_, copy, zip_uint64_t(writer.out.size()), 1);
        // Ownership passes in two steps. Until a source exists the copy is freed here; the source
        // then owns it, and is itself freed below unless the archive has taken it.
        if (!source) {
            std::free(copy);
            throw PackageError(zip_error_code_zip(zip_get_error(zip_)), QString::fromLocal8Bit(zip_strerror(zip_)));
        }
        if (zip_file_add(zip_, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            throw PackageError(zip_error_code_zip(zip_get_error(zip_)), QString::fromLocal8Bit(zip_strerror(zip_)));
        }
    }

    void save()
    {
        // Writes the whole archive anew and puts it in the place of the old file. On failure the
        // handle stays valid, which is why its error can still be read.
        if (zip_close(zip_) != 0) {
            const int code = zip_error_code_zip(zip_get_error(zip_));
            const QString text = QString::fromLocal8Bit(zip_strerror(zip_));
            throw PackageError(code, QStringLiteral("The Office file cannot be saved: ") + text);
        }
        // zip_close has released the handle, so the destructor must not discard it.
        zip_ = nullptr;
    }

private:
    zip_t* zip_ = nullptr;
    zip_uint64_t inflated_ = 0;  // bytes of the parts read so far
};

// The qualified name of an element in the namespace, declaring the namespace
// on the root when it is not declared there yet.
std::string qualified(pugi::xml_node root, const char* ns, const char* preferredPrefix, const char* local)
{
    // The prefix a part already uses wins over the preferred one, so existing elements are found
    // under their own names.
    for (pugi::xml_attribute a : root.attributes()) {
        const std::string name = a.name();
        if (std::strcmp(a.value(), ns) != 0)
            continue;
        // The default namespace needs no prefix: "Company" stays "Company".
        if (name == "xmlns")
            return local;
        // "xmlns:" has six characters, so "xmlns:cp" leaves "cp" and "keywords" becomes
        // "cp:keywords".
        if (name.rfind("xmlns:", 0) == 0)
            return name.substr(6) + ":" + local;
    }
    root.append_attribute((std::string("xmlns:") + preferredPrefix).c_str()) = ns;
    return std::string(preferredPrefix) + ":" + local;
}

void setText(pugi::xml_node node, const QString& value)
{
    // Removes all children, not just the first text, so no rest of the old value stays beside the
    // new one.
    while (node.first_child())
        node.remove_child(node.first_child());
    // Takes plain text; pugixml escapes characters such as & and < when the tree is saved.
    node.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

// Sets the element's text, adding the element when the part lacks it; an
// empty value leaves the part alone.
void setElement(pugi::xml_node root, const std::string& name, const QString& value)
{
    if (value.isEmpty())
        return;
    // Compares the name with its prefix as text, so it must come from qualified() on this same
    // root.
    pugi::xml_node node = root.child(name.c_str());
    if (!node)
        node = root.append_child(name.c_str());
    setText(node, value);
}

// A part named by a package relationship of the type, "" when none.
QString relatedPart(const pugi::xml_document& rels, const char* type, const QString& base = QString())
{
    for (pugi::xml_node r : rels.document_element().children()) {
        if (std::strcmp(r.attribute("Type").value(), type) != 0)
            continue;
        QString target = QString::fromUtf8(r.attribute("Target").value());
        // Archive entries have no leading slash: "/docProps/core.xml" becomes "docProps/core.xml".
        // A relative target is joined to the base instead, "settings.xml" with "word/" giving
        // "word/settings.xml".
        if (target.startsWith(QLatin1Char('/')))
            return target.mid(1);
        return base + target;
    }
    return QString();
}

QString freeRelationshipId(const pugi::xml_document& rels)
{
    // Ids must be unique within one relationships part: with rIdZav1 taken, rIdZav2 is tried next.
    for (int n = 1;; ++n) {
        const QString id = QStringLiteral("rIdZav%1").arg(n);
        bool taken = false;
        for (pugi::xml_node r : rels.document_element().children())
            taken = taken || QString::fromUtf8(r.attribute("Id").value()) == id;
        if (!taken)
            return id;
    }
}

void addRelationship(pugi::xml_document& rels, const char* type, const QString& target)
{
    // An empty tree stands for a relationships part the package lacks, so its root is made first.
    if (!rels.document_element()) {
        pugi::xml_node root = rels.append_child("Relationships");
        root.append_attribute("xmlns") = kRelsNs;
    }
    pugi::xml_node r = rels.document_element().append_child("Relationship");
    // The new element is already in the tree but has no Id yet, so it cannot clash with the id
    // being looked for.
    r.append_attribute("Id") = freeRelationshipId(rels).toUtf8().constData();
    r.append_attribute("Type") = type;
    r.append_attribute("Target") = target.toUtf8().constData();
}

void addOverride(pugi::xml_document& types, const QString& part, const char* contentType)
{
    // Content types name a part with a leading slash, archive entries without one. An entry that
    // differs only in case is the same part, and a second Override for it would make the package
    // invalid.
    const QString name = QLatin1Char('/') + part;
    for (pugi::xml_node o : types.document_element().children("Override"))
        if (QString::fromUtf8(o.attribute("PartName").value()).compare(name, Qt::CaseInsensitive) == 0)
            return;
    pugi::xml_node o = types.document_element().append_child("Override");
    o.append_attribute("PartName") = name.toUtf8().constData();
    o.append_attribute("ContentType") = contentType;
}

QString relsOf(const QString& part)
{
    // "word/document.xml" gives "word/_rels/document.xml.rels". Without a slash the index is -1,
    // the folder comes out empty and the result starts with "_rels/".
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString folderOf(const QString& part)
{
    // Keeps the trailing slash, "word/document.xml" giving "word/", and is empty for a part at the
    // root.
    return part.left(part.lastIndexOf(QLatin1Char('/')) + 1);
}

// A properties part the package has, or a new one it is given.
struct PropertiesPart
{
    // The archive entry's name, without a leading slash, to which the caller writes the tree back.
    QString name;
    pugi::xml_document doc;
};

// Reads the part its relationship names, or starts an empty one and enters it in rels and types.
// It changes only the trees in memory; the caller has to write all three.
void openPart(Package& package, pugi::xml_document& rels, pugi::xml_document& types, const char* relType,
              const QString& defaultName, const char* contentType, const char* rootName, const char* nsAttribute,
              const char* rootNs, PropertiesPart& part)
{
    part.name = relatedPart(rels, relType);
    if (!part.name.isEmpty() && package.read(part.name, part.doc))
        return;
    // A relationship whose part is missing keeps its target, and the new part takes that name.
    // Only a package without the relationship gets the default name and a new entry.
    if (part.name.isEmpty()) {
        part.name = defaultName;
        addRelationship(rels, relType, defaultName);
    }
    addOverride(types, part.name, contentType);
    part.doc.reset();
    pugi::xml_node decl = part.doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    // This attribute decides the names qualified() gives later: with "xmlns" the elements have no
    // prefix, with "xmlns:cp" they have "cp:".
    part.doc.append_child(rootName).append_attribute(nsAttribute) = rootNs;
}

QString shortDateText(const QString& text)
{
    const QDate date = DocumentDate(text);
    // Text that is no valid date is stored as it stands.
    return date.isValid() ? date.toString(sys::shortDateFormat()) : text;
}

QString longDateText(const QString& text)
{
    const QDate date = DocumentDate(text);
    // The month is written in the language of the program's default locale, as in "5 March 2021"
    // for English.
    return date.isValid() ? QLocale().toString(date, QStringLiteral("d MMMM yyyy")) : text;
}

// How a custom property is written: always, only when the value is given,
// or with a blank in place of an empty value.
enum class Rule { Always, WhenGiven, BlankWhenEmpty };

// The rule applies to a property the part already has. A missing one is added with the value as
// given, even an empty one, so that document fields naming it find it.
void setCustom(pugi::xml_node root, const char* name, const QString& value, Rule rule)
{
    pugi::xml_node found;
    // Starts at 1 because the ids of custom properties begin at 2. With 2 and 5 in use the next is
    // 6, so gaps are not filled.
    int highestPid = 1;
    for (pugi::xml_node p : root.children()) {
        highestPid = std::max(highestPid, p.attribute("pid").as_int());
        // The loop goes on after a match, since the highest pid must be known over all properties.
        if (!found && std::strcmp(p.attribute("name").value(), name) == 0)
            found = p;
    }
    QString stored = value;
    if (found) {
        if (rule == Rule::WhenGiven && value.isEmpty())
            return;
        if (rule == Rule::BlankWhenEmpty && value.isEmpty())
            stored = QStringLiteral(" ");
    } else {
        found = root.append_child(qualified(root, kCustomNs, "op", "property").c_str());
        found.append_attribute("fmtid") = kCustomFmtId;
        found.append_attribute("pid") = highestPid + 1;
        found.append_attribute("name") = name;
    }
    // The old value may be of another type, such as a number or a date, so the typed element is
    // replaced whole and not just its text.
    while (found.first_child())
        found.remove_child(found.first_child());
    const std::string lpwstr = qualified(root, kVtNs, "vt", "lpwstr");
    setText(found.append_child(lpwstr.c_str()), stored);
}

// Word updates the fields of a document marked so when it opens it next.
void markFieldsForUpdate(Package& package, const pugi::xml_document& rels, pugi::xml_document& types)
{
    const QString main = relatedPart(rels, kMainRel);
    // Without a main document there is no settings part to find, and the other properties are
    // still written.
    if (main.isEmpty())
        return;
    const QString mainRelsName = relsOf(main);
    // Stays empty when the main part has no relationships; no settings are found then, and
    // addRelationship makes the root.
    pugi::xml_document mainRels;
    package.read(mainRelsName, mainRels);
    // Targets in this part are relative to the main part's folder, hence the base.
    QString settingsName = relatedPart(mainRels, kSettingsRel, folderOf(main));
    pugi::xml_document settings;
    if (settingsName.isEmpty() || !package.read(settingsName, settings)) {
        if (settingsName.isEmpty()) {
            settingsName = folderOf(main) + QStringLiteral("settings.xml");
            addRelationship(mainRels, kSettingsRel, QStringLiteral("settings.xml"));
            package.write(mainRelsName, mainRels);
        }
        // Changes the caller's content types, so they must be written after this method returns.
        addOverride(types, settingsName, "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml");
        settings.reset();
        pugi::xml_node decl = settings.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        settings.append_child("w:settings").append_attribute("xmlns:w") = kWordNs;
    }
    pugi::xml_node root = settings.document_element();
    const std::string update = qualified(root, kWordNs, "w", "updateFields");
    const size_t colon = update.find(':');
    // The attribute takes the element's prefix: "w:updateFields" gives "w:" and so "w:val".
    const std::string val = (colon == std::string::npos ? std::string() : update.substr(0, colon + 1)) + "val";
    pugi::xml_node node = root.child(update.c_str());
    if (!node) {
        // The settings keep a fixed order: updateFields comes before these.
        static const char* const later[] = {
            "hdrShapeDefaults", "footnotePr", "endnotePr", "compat", "docVars", "rsids", "mathPr", "attachedSchema",
            "themeFontLang", "clrSchemeMapping", "doNotIncludeSubdocsInStats", "doNotAutoCompressPictures",
            "forceUpgrade", "captions", "readModeInkLockDown", "smartTagType", "schemaLibrary", "shapeDefaults",
            "doNotEmbedSmartTags", "decimalSymbol", "listSeparator"};
        pugi::xml_node before;
        for (pugi::xml_node c : root.children()) {
            std::string local = c.name();
            // Cuts the prefix, so that "w:compat" and "m:mathPr" are compared as "compat" and
            // "mathPr".
            local = local.substr(local.find(':') == std::string::npos ? 0 : local.find(':') + 1);
            for (const char* l : later)
                if (local == l)
                    before = c;
            // Only the first such element matters: standing before it means standing before all
            // that follow.
            if (before)
                break;
        }
        node = before ? root.insert_child_before(update.c_str(), before) : root.append_child(update.c_str());
    }
    // Removed and added again, so one value remains whether the mark was absent, "false" or
    // already "true".
    node.remove_attribute(val.c_str());
    node.append_attribute(val.c_str()) = "true";
    package.write(settingsName, settings);
}

// False when cancelled before the package was saved: the file is then as
// it was.
bool writeProfile(const OfficePropertiesRecord& r, const std::atomic<bool>& cancel)
{
    Package package(r.FilePath);
    pugi::xml_document rels;
    pugi::xml_document types;
    // Both parts are needed before anything can be changed: the first leads to the other parts,
    // the second gives their types.
    if (!package.read(QStringLiteral("_rels/.rels"), rels) || !package.read(QStringLiteral("[Content_Types].xml"), types))
        throw PackageError(0, QStringLiteral("The file is not an Office package: its relationships are missing."));
    // addOverride searches for and adds elements without a prefix, which is right only when this
    // is the root's default namespace.
    if (std::strcmp(types.document_element().attribute("xmlns").value(), kTypesNs) != 0)
        throw PackageError(0, QStringLiteral("The file is not an Office package: its content types are unknown."));

    PropertiesPart core;
    openPart(package, rels, types, kCoreRel, QStringLiteral("docProps/core.xml"),
             "application/vnd.openxmlformats-package.core-properties+xml", "cp:coreProperties", "xmlns:cp", kCoreNs,
             core);
    pugi::xml_node c = core.doc.document_element();
    setElement(c, qualified(c, kDcNs, "dc", "title"), r.Title);
    setElement(c, qualified(c, kDcNs, "dc", "creator"), OfficeAuthorName(r.Author));
    QString subject = r.Subject;
    subject.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Trimmed before it is cut, so outer blanks do not use up the 255 characters. A subject of
    // blanks alone becomes empty, and setElement then keeps the one in the file.
    setElement(c, qualified(c, kDcNs, "dc", "subject"), subject.trimmed().left(255));
    setElement(c, qualified(c, kCoreNs, "cp", "keywords"), r.Keywords);
    setElement(c, qualified(c, kDcNs, "dc", "description"), r.Comments);
    setElement(c, qualified(c, kCoreNs, "cp", "category"), r.Category);

    PropertiesPart app;
    openPart(package, rels, types, kAppRel, QStringLiteral("docProps/app.xml"),
             "application/vnd.openxmlformats-officedocument.extended-properties+xml", "Properties", "xmlns", kAppNs,
             app);
    pugi::xml_node a = app.doc.document_element();
    setElement(a, qualified(a, kAppNs, "ep", "Template"), r.Template);
    setElement(a, qualified(a, kAppNs, "ep", "Company"), r.Company);
    setElement(a, qualified(a, kAppNs, "ep", "HyperlinkBase"), r.HyperlinkBase);

    PropertiesPart custom;
    openPart(package, rels, types, kCustomRel, QStringLiteral("docProps/custom.xml"),
             "application/vnd.openxmlformats-officedocument.custom-properties+xml", "Properties", "xmlns",
             kCustomNs, custom);
    pugi::xml_node p = custom.doc.document_element();
    // Called only to declare the namespace on the root before the first property; the name it
    // returns is not needed.
    qualified(p, kVtNs, "vt", "lpwstr");
    setCustom(p, "Job No", r.JobNo, Rule::Always);
    setCustom(p, "Job Name", r.JobName, Rule::Always);
    setCustom(p, "Job Client", r.JobClient, Rule::Always);
    setCustom(p, "Catalog No", r.CatalogNo, Rule::WhenGiven);
    setCustom(p, "Document Code", r.DocumentCode, Rule::WhenGiven);
    setCustom(p, "Variant", r.Variant, Rule::WhenGiven);
    setCustom(p, "Version", r.Version, Rule::WhenGiven);
    setCustom(p, "Version Date", shortDateText(r.VersionDate), Rule::WhenGiven);
    // The same date as the property before it, with the month in words.
    setCustom(p, "Version Date2", longDateText(r.VersionDate), Rule::WhenGiven);
    setCustom(p, "Approval Date", shortDateText(r.ApprovalDate), Rule::BlankWhenEmpty);
    setCustom(p, "Authors Title", r.AuthorsTitle, Rule::BlankWhenEmpty);

    // Has to come before the writes below, as it may add the settings part to the content types.
    if (r.AppKind == QLatin1String("WORD"))
        markFieldsForUpdate(package, rels, types);

    package.write(core.name, core.doc);
    package.write(app.name, app.doc);
    package.write(custom.name, custom.doc);
    package.write(QStringLiteral("_rels/.rels"), rels);
    package.write(QStringLiteral("[Content_Types].xml"), types);
    // The last point at which a cancel counts. Returning destroys the package, which discards what
    // was queued; once the save has begun it runs to its end.
    if (cancel)
        return false;
    package.save();
    return true;
}

void inform(const QString& text)
{
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, kPropertiesTitle);
}

}  // namespace

bool IsOfficePackageName(const QString& fileName)
{
    // Documents, templates and slide shows, with and without macros. The name alone is judged, in
    // any case, so "PLAN.DOCX" passes and "plan.doc" does not.
    static const char* const extensions[] = {".docx", ".docm", ".dotx", ".dotm", ".xlsx", ".xlsm", ".xltx",
                                             ".xltm", ".pptx", ".pptm", ".potx", ".potm", ".ppsx", ".ppsm"};
    for (const char* e : extensions)
        if (fileName.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}

QString OfficeAuthorName(const QString& author)
{
    // Moves the first word to the end: "Doe Jane Ann" becomes "Jane Ann Doe". A single word, an
    // empty name or one that starts with a blank is returned as it is.
    const int blank = author.indexOf(QLatin1Char(' '));
    if (blank < 1)
        return author;
    return author.mid(blank + 1) + QLatin1Char(' ') + author.left(blank);
}


// Runs on the window thread and reports only through boxes, so the caller does not learn whether
// the properties were written.
void UpdateOfficeProperties(const OfficePropertiesRecord& record)
{
    const QString& path = record.FilePath;
    const short state = ClassifyPath(path, true, false, false, false, true, false);
    // Only 0 lets the update go on; each other state ends here with a box, before the file's mode
    // is touched.
    if (state != 0) {
        inform(state == -1 ? QStringLiteral("The file is in use and Office properties could not be updated!\r\n\r\n"
                                            "Please close the Document and try again.")
               : state == -999 ? QStringLiteral("The file was not found so Office properties were not updated!")
                               : QStringLiteral("There was a problem updating Office properties!"));
        QCoreApplication::processEvents();
        return;
    }
    const QString& kind = record.AppKind;
    // This name decides whether the file counts as a package and is the one shown to the user,
    // while the file opened is the one at path.
    const QString named = record.NamedAs.isEmpty() ? path : record.NamedAs;
    // Publisher, Visio and the older binary formats keep their properties.
    if ((kind != QLatin1String("WORD") && kind != QLatin1String("EXCEL") && kind != QLatin1String("PPOINT"))
        || !IsOfficePackageName(named))
        return;

    // The mode bits alone: the "user" flags say what this process may do.
    const QFile::Permissions remembered =
        QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    // A read-only file gets write permission for the time of the update; the mode it had is set
    // again at the end, after a success, a failure or a cancel.
    QFile::setPermissions(path, remembered | QFileDevice::WriteOwner);
    QCoreApplication::processEvents();
    // Beside the window thread: a large presentation takes its time.
    std::optional<PackageError> failure;
    // Stays true when the work throws, so the failure has to be tested first below. Both results
    // are locals the work refers to, so runBeside must not return before the work has ended.
    bool written = true;
    ui::runBeside(
        [&](const std::atomic<bool>& cancel) {
            // Each exception is turned into a stored failure here, so that none leaves the work
            // and the boxes are shown from the window thread.
            try {
                written = writeProfile(record, cancel);
            } catch (const PackageError& error) {
                failure = error;
            } catch (const std::bad_alloc&) {
                failure = PackageError(0, QStringLiteral("There is not enough memory to read this Office file."));
            } catch (const std::exception&) {
                failure = PackageError(0, QStringLiteral("The Office file could not be worked on."));
            } catch (...) {
                failure = PackageError(0, QStringLiteral("The Office file could not be worked on."));
            }
        },
        {kPropertiesTitle, QStringLiteral("Updating the properties of %1 ...").arg(QFileInfo(named).fileName()),
         QStringLiteral("dlgPropertiesProgress")});
    if (failure) {
        // Which file, where, and what lets it be saved: the file is written
        // anew beside itself, so its folder must be one this account can write.
        const QFileInfo file(named);
        QString where = QStringLiteral("\r\n\r\nFile: %1\r\nFolder: %2")
                            .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
        if (!QFileInfo(file.absolutePath()).isWritable())
            where += QStringLiteral("\r\n\r\nYour account cannot write this folder. Ask your administrator to let "
                                    "every Zavora user write the records folders, then save again.");
        // Two boxes follow each other: the number, reason and place for whoever looks into it,
        // then the plain message for the user.
        ui::msgBox(QStringLiteral("[%1] %2").arg(failure->number).arg(QString::fromStdString(failure->what())) + where,
                   ui::Buttons::OKOnly, ui::Icon::None, QString());
        inform(QStringLiteral("Sorry, not all properties could be updated in this Office document."));
    } else if (!written) {
        inform(QStringLiteral("The update of the Office properties was cancelled; the file is unchanged."));
    }
    // Set by path, so the mode also goes to the new file that a save has put in the old one's
    // place.
    QFile::setPermissions(path, remembered);
    QCoreApplication::processEvents();
}

}  // namespace zav
