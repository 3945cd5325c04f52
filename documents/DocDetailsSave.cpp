/*
 * Stores what creating a document, variant or version needs in one database transaction.
 * AddDocumentRows adds the rows the mode calls for, and each step writes its new key into the
 * record for the next one. The variant's name and the history line follow, then the file. A step
 * that cannot go on throws, and a single catch block takes the file back, restores the record and
 * words the failure. StoreVariantName can also be called by itself; within AddDocumentRows its own
 * transaction opens while the outer one is still open.
 */
#include "documents/DocDetailsSave.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "core/TextHelpers.h"
#include "documents/DocDetailsRules.h"
#include "documents/DocumentRegister.h"
#include "documents/VariantLists.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"

#include <stdexcept>

namespace zav {

namespace {

// A separate type lets the catch block of AddDocumentRows tell a step's finished wording, passed
// on as it is, from other exceptions, which go through ErrorText.
struct StepFailed : std::runtime_error
{
    explicit StepFailed(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Never returns, so the code after a failed check can rely on the id, level or version it tested.
// The cause follows after a blank line, or is left out when empty.
[[noreturn]] void fail(const char* step, const QString& cause)
{
    throw StepFailed(QString::fromLatin1(step) + (cause.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + cause));
}

}  // namespace

// The windows give documents to officers and administrators: a user reads them.
const LevelLimit kAddDocumentRows{"AddDocumentRows", kLevelOfficer, Writes{"tblZAV_DocInfoRegister"}};
const LevelLimit kStoreVariantName{"StoreVariantName", kLevelOfficer, Writes{"tblZAV_DocInfoVariantDefinitions"}};

bool StoreVariantName(const DocumentRecord& d, DocumentRowsAsRead& read)
{
    // Cleared first, so that a true flag after the call always stems from this call.
    read.variantNameChangedMeanwhile = false;
    const QString& name = d.VariantDefinition;
    // Another user's name is taken as read, so that a second save, once the
    // user has been told, stores this one.
    const auto renamed = [&read](const QString& now) {
        read.variantName = now;
        read.variantNameChangedMeanwhile = true;
        gLastCommandError = QStringLiteral("Another user named this Variant \"%1\" since it was last read.").arg(now);
        return false;
    };
    // These cases succeed before the permit is asked for: true means there is nothing left to
    // store, not that a row was written. Catalogue 0 asks for the name the type gives the level.
    if (name == read.variantName || name.trimmed().isEmpty()
        || name == GetVariantDefinition(d.CategoryID, 0, d.VariantLevel))
        return true;
    const Permit permit = kStoreVariantName.openTelling(gLastCommandError);
    if (!permit)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        // The name the level shows: the most specific row.
        db::Recordset rs;
        // For category 3 and catalogue 12, a row of catalogue 12 sorts before one of type 3 with
        // catalogue 0, and that before the row with both 0. Only the first row is used.
        rs.open(conn,
                QStringLiteral("SELECT * FROM tblZAV_DocInfoVariantDefinitions WHERE (DocTypeID = 0 OR DocTypeID = ?)"
                               " AND (CatalogueID = 0 OR CatalogueID = ?) AND VariantLevel = ?"
                               " ORDER BY CatalogueID DESC, DocTypeID DESC"),
                {d.CategoryID, d.CatalogueID, d.VariantLevel});
        const QString now = rs.eof() ? QString() : rs.text(QStringLiteral("Definition"));
        // The wanted name is already there, so only the name as read is brought up to date and
        // nothing needs a commit.
        if (now == name) {
            read.variantName = now;
            return true;
        }
        if (now != read.variantName)
            return renamed(now);
        // Only a row of this very document is changed. A name inherited from a row with catalogue
        // 0 also serves other documents, so the document gets its own row instead, as it does when
        // no row was found.
        if (!rs.eof() && rs.value(QStringLiteral("CatalogueID")).toInt() == d.CatalogueID) {
            rs.setReadValues({{QStringLiteral("Definition"), now}});
            rs.setValue(QStringLiteral("Definition"), name);
        } else {
            rs.addNew();
            rs.setValue(QStringLiteral("DocTypeID"), 0);
            rs.setValue(QStringLiteral("CatalogueID"), d.CatalogueID);
            rs.setValue(QStringLiteral("VariantLevel"), d.VariantLevel);
            rs.setValue(QStringLiteral("Definition"), name);
        }
        rs.update();
        transaction.commit();
        // Set only after the commit, so a failed store leaves the old name to compare with next
        // time.
        read.variantName = name;
        return true;
    } catch (const std::exception& error) {
        ClearConnectionErrors();
        // Two users can both pass the comparison above. The later one then meets a changed row, or
        // a unique violation when both add one, and is answered as for a rename, with the name
        // read afresh.
        const auto* db = dynamic_cast<const db::DbError*>(&error);
        if (db && (db->isRowChanged() || db->isUniqueViolation()))
            return renamed(GetVariantDefinition(d.CategoryID, d.CatalogueID, d.VariantLevel));
        gLastCommandError = describeError(error).description;
        return false;
    }
}

bool AddDocumentRows(DocumentRecord& document, short mode, const QString& historyLog, QString& storedHistory,
                     QString& failure, NewVersionFile* file)
{
    const Permit permit = kAddDocumentRows.openTelling(failure);
    if (!permit)
        return false;
    // Copied before any step changes the record: the catch block restores it, and its Subject is
    // the log as the window read it.
    const DocumentRecord before = document;
    const QString user = gCurrentUser.UserName;
    try {
        db::Transaction transaction(gMainConnection());
        // Last before the commit: the rows are stored with their file or not at all.
        const auto placeFile = [&] {
            // Without a file there is nothing to do. Place receives the record with its new keys,
            // so this must run after the version level is set.
            QString why;
            if (!file || file->place(document, why))
                return;
            if (file->folder().isEmpty())
                throw StepFailed(QStringLiteral("Nothing was stored: the file of the new Version could not be "
                                                "recorded.\r\n\r\n")
                                 + why);
            throw StepFailed(QStringLiteral("Nothing was stored: the file of the new Version could not be put in "
                                            "the folder %1.\r\n\r\n%2")
                                 .arg(file->folder(), why));
        };
        // The first step to set the note wins: a new document also gets a variant and a version,
        // but its history line names only the document.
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
        // A new version's variant keeps its name: the dialog does not let it
        // be changed there.
        if (mode != kNewVersion) {
            // Starting from the name the level shows now, StoreVariantName writes only if the
            // record's name differs from it.
            DocumentRowsAsRead names;
            names.variantName = GetVariantDefinition(document.CategoryID, document.CatalogueID, document.VariantLevel);
            if (!StoreVariantName(document, names))
                fail("The name of the Variant could not be stored.", gLastCommandError);
        }
        if (mode == kNewDocument) {
            const QString history = DocHistoryText(sys::today(), note, historyLog);
            // The call hands back the field's text; anything but the text sent counts as a failed
            // store.
            if (GetOrSetDocumentField(document.CatalogueID, QStringLiteral("HistoryLog"), history) != history)
                fail("The Document's history could not be stored.", QString());
            placeFile();
            transaction.commit();
            storedHistory = history;
            return true;
        }
        // The line goes before the log as stored, so that lines another user
        // stored since the window read the document stay; a log the user
        // edited in the window is written whole, only while the stored log is
        // still the one read (the record's Subject).
        db::Connection& connection = gMainConnection();
        const RowAsRead row{ReadStoredRow(connection, QStringLiteral("tblZAV_DocInfoRegister"),
                                          QStringLiteral("CatalogueID"), document.CatalogueID)};
        const QVariant stored = row.value(QStringLiteral("HistoryLog"));
        const QString logAsRead = ReplaceTabs(before.Subject, QStringLiteral(" "));
        // Say the window read "A" and another user has since stored "B, A". If the window still
        // holds "A", the new line goes before "B, A"; if it holds "A2", the step fails rather than
        // lose B.
        const bool edited = historyLog != logAsRead;
        if (edited && stored.toString() != logAsRead)
            fail("The Document's history could not be stored.",
                 QStringLiteral("Another user changed the Document's history since it was last read."));
        const QString history = DocHistoryText(sys::today(), note, edited ? historyLog : stored.toString());
        // The stored value goes along as the expected old one, and a false result ends the whole
        // creation.
        if (!UpdateColumnAsRead(connection, QStringLiteral("tblZAV_DocInfoRegister"),
                                {{QStringLiteral("CatalogueID"), document.CatalogueID}}, QStringLiteral("HistoryLog"),
                                stored, history))
            fail("The Document's history could not be stored.", QString());
        placeFile();
        transaction.commit();
        storedHistory = history;
        return true;
    } catch (const std::exception& error) {
        // The transaction was local to the try block, so it has already ended here without a
        // commit. The file is taken back even when the failure came before it was placed.
        ClearConnectionErrors();
        if (file)
            file->takeBack();
        document = before;
        // A step's own words, or the database's in words.
        failure = dynamic_cast<const StepFailed*>(&error) ? QString::fromStdString(error.what()) : ErrorText(error);
        return false;
    }
}

}  // namespace zav
