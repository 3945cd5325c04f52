#pragma once

#include <QString>

// A document's profile written into its Office file: the package's core,
// extended and custom properties (docProps/core.xml, app.xml, custom.xml),
// and for Word documents the fields marked to be updated when the document
// is next opened. Only Office Open XML packages are written; the older
// binary formats and Publisher and Visio files are left as they are.
namespace zav {

// What is written; every field is text and empty by default. Empty built-in
// fields leave the file's property alone.
struct OfficePropertiesRecord
{
    QString AppKind;   // GetOfficeAppKind of the file
    QString FilePath;
    // The name the file will stand under when FilePath is a staged copy of
    // it: its kind and the progress box go by this name. FilePath's own
    // name when empty.
    QString NamedAs;
    QString Title;         // core title
    QString DocumentCode;  // custom "Document Code"
    QString Author;        // core creator, first word moved to the end
    QString Variant;       // custom "Variant"
    QString Version;       // custom "Version"
    QString VersionDate;   // custom "Version Date" (short date) and "Version Date2" (d MMMM yyyy)
    QString ApprovalDate;  // custom "Approval Date", a blank when empty
    QString Subject;       // core subject: TABs to blanks, trimmed, at most 255 characters
    QString Keywords;
    QString Comments;  // core description
    QString Template;  // extended Template
    QString Category;
    QString Company;        // extended Company
    QString HyperlinkBase;  // extended HyperlinkBase
    QString CatalogNo;      // custom "Catalog No"
    QString AuthorsTitle;   // custom "Authors Title", a blank when empty
    QString JobNo;          // custom "Job No", "Job Name", "Job Client": always written
    QString JobName;
    QString JobClient;
    QString Spare1;
    QString Spare2;
};

// Writes the record into FilePath. A file in use, missing or otherwise not
// workable is refused with a box titled "ZAV - Update Office Properties";
// the first failure while writing is shown once ("[<number>] <description>"
// and "Sorry, not all properties could be updated in this Office
// document."). The file keeps its read-only state as it was before.
void UpdateOfficeProperties(const OfficePropertiesRecord& record);

// Whether the file name is one of the Office Open XML packages whose
// properties are written (.docx .docm .dotx .dotm .xlsx .xlsm .xltx .xltm
// .pptx .pptm .potx .potm .ppsx .ppsm).
bool IsOfficePackageName(const QString& fileName);
// Whether the path is a symbolic link, or a file whose data another name
// shares (a hard link): never changed through, its other name may lie
// outside the records.
bool IsLinkedFile(const QString& path);

// "Author" as Office shows it: "John Smith" becomes "Smith John"; a name
// without a blank after its first character is kept.
QString OfficeAuthorName(const QString& author);

}  // namespace zav
