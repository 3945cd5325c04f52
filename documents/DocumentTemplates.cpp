/*
 * Keeps one template file per document type in a Templates folder and stamps such files with
 * Office properties. The type id gives the file's base name, which both the search and the install
 * use, so the two must agree on it. An install prepares the new file, moves the old one to the
 * trash and only then commits; a failed commit renames the old file back when its place in the
 * trash is known. Installing and stamping are separate calls, and each opens its own administrator
 * permit before it touches a file.
 */
#include "documents/DocumentTemplates.h"

#include "core/AccessRights.h"
#include "core/FileOps.h"
#include "core/Globals.h"
#include "documents/DocumentsShared.h"
#include "documents/OfficeProperties.h"
#include "documents/PdfConversion.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/sys/ReplaceFile.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zav {

namespace {

using docshared::makeWritable;

QString baseName(const QString& typeID)
{
    // An id of " 7 " gives "Template_7" and a blank one gives "Template_0".
    const QString id = typeID.trimmed();
    return QStringLiteral("Template_") + (id.isEmpty() ? QStringLiteral("0") : id);
}

void refuseCopy()
{
    ui::msgBox(QStringLiteral("The selected file could not be copied to the Templates folder."), ui::Buttons::OKOnly,
               ui::Icon::Exclamation, QStringLiteral("ZAV - Setup Template"));
}

}  // namespace

QString DocumentTemplatesFolder()
{
    return gDocInfoRecordsPath + QStringLiteral("Templates/");
}

QString FindDocumentTemplate(const QString& typeID)
{
    const QString base = baseName(typeID);
    const QFileInfoList found = QDir(DocumentTemplatesFolder())
                                    .entryInfoList({base + QStringLiteral(".*"), base},
                                                   QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The ".*" pattern also lists "Template_7.old.docx" for type 7; its complete base name is
    // "Template_7.old", so the comparison drops it. When several files fit, the first by name is
    // taken.
    for (const QFileInfo& f : found)
        if (f.completeBaseName() == base || f.fileName() == base)
            return f.absoluteFilePath();
    return QString();
}

const LevelLimit kInstallDocumentTemplate{"InstallDocumentTemplate", kLevelAdministrator, Writes::filesOnly()};

QString InstallDocumentTemplate(const QString& typeID, const QString& source)
{
    const Permit permit = kInstallDocumentTemplate.open(QStringLiteral("ZAV - Setup Template"));
    if (!permit)
        return QString();
    const QString folder = DocumentTemplatesFolder();
    if (!QFileInfo(folder).isDir())
        CreateFolderPath(folder);
    // Looked up before the commit, because the new file has the same base name and the search
    // could then return it instead.
    const QString old = FindDocumentTemplate(typeID);
    // Only the last extension is kept: "plan.v2.docx" for type 7 becomes "Template_7.docx".
    const QString suffix = QFileInfo(source).suffix();
    const QString target = folder + baseName(typeID) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    // The new template is copied in whole and checked beside the old one
    // before the old one goes.
    sys::FileReplacement incoming;
    if (!incoming.prepare(source, target)) {
        refuseCopy();
        return QString();
    }
    // Receives the old file's place in the trash, which the rename after a failed commit needs.
    QString trashed;
    if (!old.isEmpty()) {
        makeWritable(old);
        // When the trash does not take it, the type keeps its template.
        if (!QFile::moveToTrash(old, &trashed)) {
            refuseCopy();
            return QString();
        }
    }
    if (!incoming.commit()) {
        if (!trashed.isEmpty())
            QFile::rename(trashed, old);
        refuseCopy();
        return QString();
    }
    makeWritable(target);
    return target;
}

// As the template's setting up, in the document types' configuration.
const LevelLimit kWriteTemplateProperties{"WriteTemplateProperties", kLevelAdministrator, Writes::filesOnly()};

void WriteTemplateProperties(const QString& path, const QString& typeName, const QString& codeProforma)
{
    const Permit permit = kWriteTemplateProperties.open(QStringLiteral("ZAV - Setup Template"));
    if (!permit)
        return;
    makeWritable(path);
    const QString kind = GetOfficeAppKind(path);
    // An empty kind ends the call before any property is set; makeWritable has already run on the
    // file by then.
    if (kind.isEmpty())
        return;
    OfficePropertiesRecord r;
    r.AppKind = kind;
    r.FilePath = path;
    r.Title = typeName + QStringLiteral(" Template");
    r.DocumentCode = codeProforma;
    r.Author = QStringLiteral("Author Name");
    r.Variant = QStringLiteral("1");
    r.Version = QStringLiteral("A");
    r.VersionDate = sys::today().toString(sys::shortDateFormat());
    r.Category = typeName;
    r.CatalogNo = QStringLiteral("Z000000000");
    r.AuthorsTitle = QStringLiteral("Author Title");
    UpdateOfficeProperties(r);
}

}  // namespace zav
