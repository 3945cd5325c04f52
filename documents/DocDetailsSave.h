#pragma once

#include "documents/DocumentRecord.h"
#include "documents/DocumentRegister.h"
#include "documents/VersionFile.h"

#include <QString>

// What the document details dialog stores when it creates something: the
// new document (mode 0), variant (modes 0 and 2) and version, the variant's
// own name and the history line, all in one transaction.
namespace zav {

// Adds the rows for the mode and puts the creation's history line in front
// of `historyLog`; for a variant or version of a stored document in front of
// the log as stored, so that lines another user stored since the window read
// the document (the record's Subject) stay, and a log the user edited in the
// window is written whole only while the stored log is still the one read.
// On success the record names the new version and
// `storedHistory` holds the document's history as stored; on failure
// nothing is stored, the record is as it was and `failure` says what went
// wrong in the words of the step and of its cause. Below ZAV Officer as
// stored nothing is added. With `file` (prepared), the new version's file is
// put in place and recorded in the same transaction, last before it commits:
// when it cannot be, nothing is stored and `failure` names the folder.
bool AddDocumentRows(DocumentRecord& document, short mode, const QString& historyLog, QString& storedHistory,
                     QString& failure, NewVersionFile* file = nullptr);

// Stores the variant's name for this document when it differs from the name
// as read (read.variantName) and is neither blank nor the name its type gives
// that level; written only while the level still shows the name as read,
// which then holds the name stored. False when the store failed
// (gLastCommandError says why; read.variantNameChangedMeanwhile when another
// user named the level meanwhile, whose name is then taken as read; also
// below ZAV Officer as stored).
bool StoreVariantName(const DocumentRecord& document, DocumentRowsAsRead& read);

}  // namespace zav
