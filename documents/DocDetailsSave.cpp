#include "documents/DocDetailsSave.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "documents/DocDetailsRules.h"
#include "documents/DocumentRegister.h"
#include "documents/VariantLists.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

#include <stdexcept>

namespace zav {

namespace {

struct StepFailed : std::runtime_error
{
    explicit StepFailed(const QString& text) : std::runtime_error(text.toStdString()) {}
};

[[noreturn]] void fail(const char* step, const QString& cause)
{
    throw StepFailed(QString::fromLatin1(step) + (cause.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + cause));
}

}  // namespace

bool StoreVariantName(const DocumentRecord& d)
{
    if (d.VariantDefinition.trimmed().isEmpty()
        || d.VariantDefinition == GetVariantDefinition(d.CategoryID, 0, d.VariantLevel))
        return true;
    GetVariantDefinition(0, d.CatalogueID, d.VariantLevel, d.VariantDefinition);
    return GetVariantDefinition(0, d.CatalogueID, d.VariantLevel) == d.VariantDefinition;
}

bool AddDocumentRows(DocumentRecord& document, short mode, const QString& historyLog, QString& storedHistory,
                     QString& failure)
{
    const DocumentRecord before = document;
    const QString user = gCurrentUser.UserName;
    try {
        db::Transaction transaction(gMainConnection());
        QString note;
        if (mode == kNewDocument) {
            const int id = AddDocument(document);
            if (id < 1)
                fail("Sorry, the Document could not be created.", LastDocumentAddFailure());
            document.CatalogueID = id;
            note = NewDocumentNote(user);
        }
        if (mode != kNewVersion) {
            const int level = AddDocumentVariant(document);
            if (level < 1)
                fail("Variant level could not be created.", LastDocumentAddFailure());
            document.VariantLevel = level;
            if (note.isEmpty())
                note = NewVariantNote(level, user);
        }
        const QString version = AddDocumentVersion(document);
        if (version.isEmpty())
            fail("Version level could not be created.", LastDocumentAddFailure());
        document.VersionLevel = version;
        if (note.isEmpty())
            note = NewVersionNote(version, user);
        if (!StoreVariantName(document))
            fail("The name of the Variant could not be stored.", gLastCommandError);
        const QString history = DocHistoryText(sys::today(), note, historyLog);
        if (GetOrSetDocumentField(document.CatalogueID, QStringLiteral("HistoryLog"), history) != history)
            fail("The Document's history could not be stored.", QString());
        transaction.commit();
        storedHistory = history;
        return true;
    } catch (const std::exception& error) {
        ClearConnectionErrors();
        document = before;
        failure = QString::fromStdString(error.what());
        return false;
    }
}

}  // namespace zav
