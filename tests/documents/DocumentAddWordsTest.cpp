// A new document the database refuses is reported in words: the step that
// failed, the engine's code, and no text of the engine's own.
#include "DocumentsFixture.h"

#include "core/Globals.h"
#include "documents/DocDetailsSave.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentRegister.h"

namespace documentstest {

using namespace zav;

using DocumentAddWordsTest = DocumentsTest;

TEST_P(DocumentAddWordsTest, ACodeAnotherDocumentHoldsIsRefusedInWords)
{
    // A database whose administrator made document codes unique.
    conn().exec(QStringLiteral("CREATE UNIQUE INDEX tblzav_docinforegister_code ON tblZAV_DocInfoRegister (DocCode)"));
    const int before = count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegister"));
    ClearCurrentDocument();
    DocumentRecord d = gCurrentDocument;
    d.CategoryID = 1;
    d.ZAVSystemID = 2;
    d.Number = QStringLiteral("XXX-XS-0001");
    d.Title = QStringLiteral("A second standard");
    QString history, failure;
    EXPECT_FALSE(AddDocumentRows(d, kNewDocument, QString(), history, failure));
    const QString code = engine() == db::Engine::SQLite ? QStringLiteral("2067") : QStringLiteral("23505");
    EXPECT_EQ(failure, QStringLiteral("Sorry, the Document could not be created.\r\n\r\nError (%1) %2")
                           .arg(code, db::DbError::wordsFor(db::DbError::Kind::UniqueKey, engine())))
        << failure.toStdString();
    for (const char* engineText : {"UNIQUE constraint", "duplicate key", "violates", "DocCode", "docinforegister"})
        EXPECT_FALSE(failure.contains(QLatin1String(engineText), Qt::CaseInsensitive)) << failure.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegister")), before);
}

ZAV_INSTANTIATE_DB_TEST(DocumentAddWordsTest);

}  // namespace documentstest
