// The marks a documents list notes of its version files, which a check-in
// holds against: each of the very file its row's cells name, whatever form
// the version's folder is stored in; none for a version without a file.
#include "DocumentsFixture.h"

#include "documents/DocumentQuery.h"
#include "documents/ListedVersionFiles.h"
#include "platform/ui/GridModel.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace documentstest {

using namespace zav;

class ListedVersionFilesTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearRegister();
        addType(2, QStringLiteral("Procedure"));
    }

    void add(int document, const QString& fileType, const QString& repository, int folder = 1,
             const QString& external = {})
    {
        addDocument(document, 2, QStringLiteral("PR-%1").arg(document), QStringLiteral("Plan %1").arg(document));
        addVariant(document, 1);
        addVersion({.document = document, .fileType = fileType, .external = external, .repository = repository});
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET WinFolderID = ? WHERE fCatalogueID = ?"),
                    {folder, document});
    }

    // The rows of the list by document, as the panel lists them.
    QHash<int, int> load()
    {
        RetrieveDocumentList(grid, everyVersionOf(QStringLiteral("2")));
        QHash<int, int> rows;
        for (int r = 0; r < grid.count(); ++r)
            rows.insert(grid.cell(r, grid.columnIndex(QStringLiteral("CatalogueID"))).toInt(), r);
        return rows;
    }

    QString home = zavtest::currentHome().path();
    ui::GridModel grid;
};

// Each row's file is the one its cells name, found however the folder is
// stored: with "\" separators, without its last "/", with blanks around a
// separator, in letters beyond ASCII. Linked versions, and those without a
// file type or a folder, have none.
TEST_P(ListedVersionFilesTest, EachRowsMarkIsThatOfTheFileItsCellsName)
{
    const QString plain = home + QStringLiteral("/records/Documented Information/");
    QString backslashed = home + QStringLiteral("/records/Other Folder");
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString blanks = home + QStringLiteral("/records/ Spaced /");
    const QString letters = home + QStringLiteral("/records/Dokumentē Ünter/");
    add(21, QStringLiteral(".txt"), plain);
    add(22, QStringLiteral(".pdf"), backslashed, 7);
    add(23, QStringLiteral(" .docx "), blanks, 3);
    add(24, QStringLiteral(".xlsx"), letters, 12);
    add(25, QStringLiteral(".txt"), plain, 2);  // no file on disk
    add(26, QStringLiteral(".txt"), plain, 1, QStringLiteral("https://intranet/doc"));
    add(27, QString(), plain);
    add(28, QStringLiteral(".txt"), QString());
    const struct
    {
        int document;
        QString file;  // "" for none
    } cases[] = {
        {21, plain + QStringLiteral("Folder 1/Z000000021 0001 A.txt")},
        {22, home + QStringLiteral("/records/Other Folder/Folder 7/Z000000022 0001 A.pdf")},
        {23, home + QStringLiteral("/records/Spaced/Folder 3/Z000000023 0001 A.docx")},
        {24, letters + QStringLiteral("Folder 12/Z000000024 0001 A.xlsx")},
        {25, plain + QStringLiteral("Folder 2/Z000000025 0001 A.txt")},
        {26, QString()},
        {27, QString()},
        {28, QString()},
    };
    for (const auto& c : cases)
        if (!c.file.isEmpty() && c.document != 25)
            writeFile(c.file, "version " + QByteArray::number(c.document));

    const QHash<int, int> rows = load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        ASSERT_TRUE(rows.contains(c.document));
        const QString path = ListedVersionFilePath(grid, rows[c.document]);
        EXPECT_EQ(path, c.file);
        if (path.isEmpty())
            continue;
        const std::optional<FileMark> mark = ListedFileMark(path);
        ASSERT_TRUE(mark.has_value()) << "the list noted no mark of " << path.toStdString();
        EXPECT_EQ(*mark, ReadFileMark(path));
        EXPECT_EQ(mark->present, c.document != 25);
    }
}

// Once the list's marks are noted, a file put in a version's place (a new
// file of the same name, type and size) is told apart from the one listed,
// and a file left alone is not; the next list notes the new one.
TEST_P(ListedVersionFilesTest, AFileReplacedAfterTheListIsToldApartUntilListedAgain)
{
    const QString records = home + QStringLiteral("/records/Documented Information/");
    add(31, QStringLiteral(".txt"), records);
    add(32, QStringLiteral(".txt"), records);
    const QString replaced = records + QStringLiteral("Folder 1/Z000000031 0001 A.txt");
    const QString kept = records + QStringLiteral("Folder 1/Z000000032 0001 A.txt");
    writeFile(replaced, "the old file");
    writeFile(kept, "the kept file");
    load();
    WaitForListedFileMarks();

    const QString incoming = replaced + QStringLiteral(".new");
    writeFile(incoming, "the new file");
    ASSERT_EQ(::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(replaced).constData()), 0);
    ASSERT_TRUE(ListedFileMark(replaced).has_value());
    EXPECT_NE(*ListedFileMark(replaced), ReadFileMark(replaced));
    ASSERT_TRUE(ListedFileMark(kept).has_value());
    EXPECT_EQ(*ListedFileMark(kept), ReadFileMark(kept));

    load();
    EXPECT_EQ(*ListedFileMark(replaced), ReadFileMark(replaced));
}

ZAV_INSTANTIATE_DB_TEST(ListedVersionFilesTest);

}  // namespace documentstest
