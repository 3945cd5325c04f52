/*
 * Makes new, empty documents and lists the kinds they can have. A kind's title is looked up in one
 * fixed table, the extension comes from the format strings that DetectOfficeVersions fills, and
 * the new file is a copy of a shipped blank or, for Notepad, a file of no bytes. Until
 * DetectOfficeVersions has run the extensions are empty and creation is refused. Failures share
 * one flag, so after the first box later ones are reported by the empty result alone.
 */
#include "documents/OfficeDocuments.h"

#include "core/FileServices.h"
#include "documents/PdfConversion.h"
#include "platform/sys/Folders.h"
#include "platform/sys/ReplaceFile.h"
#include "platform/sys/SharedFolder.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Prompt.h"

#include <QFile>
#include <QFileInfo>

namespace zav {

int gWordVersion = 0;
int gExcelVersion = 0;
int gPowerPointVersion = 0;
QString gWordExtension;
QString gWordMacroExtension;
QString gExcelExtension;
QString gExcelMacroExtension;
QString gPowerPointExtension;
QString gPowerPointMacroExtension;
QString gPublisherExtension;
QString gNotepadExtension;

namespace {

bool gMessageShown = false;

struct Kind
{
    // Not unique: the plain and the macro enabled kind of an application share an id, so only the
    // title tells them apart.
    int id;
    const char* name;
    const char* application;  // the details text's application
    // Points at the global instead of holding its text, so that the table shows what
    // DetectOfficeVersions sets later. Null for Publisher and Notepad, which must be told by id
    // before this is followed.
    const QString* extension;
};

const Kind kKinds[] = {
    {-1, "Word", "Word", &gWordExtension},
    {-1, "Word (Macro Enabled)", "Word", &gWordMacroExtension},
    {-3, "Excel", "Excel", &gExcelExtension},
    {-3, "Excel (Macro Enabled)", "Excel", &gExcelMacroExtension},
    {-4, "PowerPoint", "PowerPoint", &gPowerPointExtension},
    {-4, "PowerPoint (Macro Enabled)", "PowerPoint", &gPowerPointMacroExtension},
    {-6, "Publisher", "Publisher", nullptr},
    {-5, "Notepad", "Notepad", nullptr},
};

// The title must match exactly, case included; null for a title that is not in the table.
const Kind* kindNamed(const QString& name)
{
    for (const Kind& k : kKinds)
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

void tellOnce(const QString& text, const QString& title)
{
    if (gMessageShown)
        return;
    gMessageShown = true;
    ui::msgBox(text, ui::Buttons::OKOnly, ui::Icon::Information, title);
}

}  // namespace

void DetectOfficeVersions()
{
    gWordVersion = gExcelVersion = gPowerPointVersion = 16;
    gWordExtension = QStringLiteral(".docx");
    gWordMacroExtension = QStringLiteral(".docm");
    gExcelExtension = QStringLiteral(".xlsx");
    gExcelMacroExtension = QStringLiteral(".xlsm");
    gPowerPointExtension = QStringLiteral(".pptx");
    gPowerPointMacroExtension = QStringLiteral(".pptm");
    gPublisherExtension = QStringLiteral(".pub");
    gNotepadExtension = QStringLiteral(".txt");
}

void FillOfficeTemplateTypes(ui::DataCombo& combo, int preselectID)
{
    QStringList rows;
    int chosen = -1;
    for (const Kind& k : kKinds) {
        QString details;
        if (k.extension)
            details = QStringLiteral("Microsoft %1 Template (%2)").arg(QLatin1String(k.application), *k.extension);
        else if (k.id == -6)
            details = QStringLiteral("Microsoft Publisher Template (.pub)");
        else
            details = QStringLiteral("Microsoft Notepad Template (.txt)");
        // Read before the row is added, so the size is the index this row will get. Only the first
        // match counts: -3 chooses row 2, "Excel", not row 3, its macro enabled twin.
        if (chosen < 0 && k.id == preselectID)
            chosen = int(rows.size());
        rows << QStringLiteral("%1\t%2\t%3").arg(k.id).arg(QLatin1String(k.name), details);
    }
    combo.setRows(rows);
    combo.setCurrentRow(chosen < 0 ? 0 : chosen);
}

QString OfficeKindExtension(const QString& kind)
{
    const Kind* k = kindNamed(kind);
    // Publisher has to leave here and Notepad just below, since the last line follows a pointer
    // that is null for both.
    if (!k || k->id == -6)
        return QString();
    if (k->id == -5)
        return gNotepadExtension;
    return *k->extension;
}

QString CreateOfficeDocument(const QString& kind, const QString& basePath)
{
    const QString extension = OfficeKindExtension(kind);
    if (extension.isEmpty()) {
        tellOnce(QStringLiteral("Zavora cannot create a new document of this kind (") + kind + QStringLiteral(")."),
                 QStringLiteral("DVX - Create Office Template"));
        return QString();
    }
    const QString target = basePath + (kind == QLatin1String("Notepad") ? QStringLiteral(".txt") : extension);
    // Comes before the folder test, so a document that is already there is returned even where
    // this account cannot write.
    if (QFileInfo::exists(target))
        return target;
    // Said as it is: the folder this account cannot write, the blank that
    // is not installed, or why the copy failed.
    const QString title = QStringLiteral("ZAV - Create Blank Office Document");
    if (const QString why = sys::whyThisAccountCannotWrite(QFileInfo(target).path()); !why.isEmpty()) {
        tellOnce(QStringLiteral("A new ") + kind + QStringLiteral(" document could not be created.\r\n\r\n") + why, title);
        return QString();
    }
    QString why;
    if (kind == QLatin1String("Notepad")) {
        QFile file(target);
        // NewOnly makes the open fail when the file has appeared since the test above, so its
        // content is not emptied.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            why = file.errorString();
    } else {
        const QString blank = BlankOfficeDocumentPath(kind);
        if (!QFileInfo(blank).isFile())
            why = QStringLiteral("The blank %1 document of Zavora is not installed:\r\n%2").arg(kind, blank);
        else if (sys::replaceFile(blank, target, &why))
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    // The file is looked for as well, so a step that failed without leaving a reason still counts
    // as a failure.
    if (!why.isEmpty() || !QFileInfo(target).isFile()) {
        tellOnce(QStringLiteral("A new ") + kind + QStringLiteral(" document could not be created:\r\n") + why
                     + QStringLiteral("\r\n") + target,
                 title);
        return QString();
    }
    return target;
}

QString BlankOfficeDocumentPath(const QString& kind)
{
    const QString extension = OfficeKindExtension(kind);
    if (kind == QLatin1String("Notepad") || extension.isEmpty())
        return QString();
    // The blank carries the kind's full title: "Excel (Macro Enabled)" is looked for as "Excel
    // (Macro Enabled).xlsm".
    return sys::programDataFolder() + QStringLiteral("/Templates/") + kind + extension;
}

void ResetOfficeDocumentMessages()
{
    gMessageShown = false;
}

bool OpenWorkbookInExcel(const QString& path, QWidget* owner)
{
    if (!QFileInfo(path).isFile() || GetOfficeAppKind(path) != QLatin1String("EXCEL"))
        return false;
    // The result below says that the file was handed over, not that a program has opened it.
    ShellOpenFile(owner, path, kShowMaximized);
    return true;
}

}  // namespace zav
