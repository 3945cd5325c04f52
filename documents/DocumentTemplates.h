#pragma once

#include <QString>

// The document types' templates: one file per type in the templates folder
// of documented information, "Template_<DocTypeID>" with the extension of
// the file it was installed from.
namespace zav {

// gDocInfoRecordsPath + "Templates/".
QString DocumentTemplatesFolder();

// The installed template of a type (any extension, hidden and read-only
// files included); "" when there is none. An empty id counts as 0.
QString FindDocumentTemplate(const QString& typeID);

// Installs `source` as the type's template: the new file is copied in
// first, and only once the copy exists does an older template go to the
// trash. The new template's path; "" when the copy failed (after the
// warning "The selected file could not be copied to the Templates folder."),
// the older template then kept; "" too, after a box, below Administrator as
// stored.
QString InstallDocumentTemplate(const QString& typeID, const QString& source);

// Stamps a template with placeholder Office properties: "<type> Template",
// the code proforma, "Author Name", variant "1", version "A", today,
// category the type, "Z000000000", "Author Title". A file that is no Office
// file keeps its properties.
void WriteTemplateProperties(const QString& path, const QString& typeName, const QString& codeProforma);

}  // namespace zav
