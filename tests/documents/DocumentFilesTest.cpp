#include "DocumentsFixture.h"

#include "core/FileServices.h"
#include "core/Globals.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentQuery.h"
#include "documents/PdfConversion.h"
#include "platform/excel/XlsxReader.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/GridModel.h"
#include "support/TempHome.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace documentstest {

using namespace zav;

namespace {

// A small Word-kind file that LibreOffice converts.
QByteArray rtf(const char* text)
{
    return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ") + text + "\\par}";
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

bool isPdf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

bool readOnly(const QString& path)
{
    return !(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

}  // namespace

class DocumentFilesTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString home = zavtest::currentHome().path();
        gDocInfoRecordsPath = home + QStringLiteral("/records/");
        gCommonDocumentsPath = home + QStringLiteral("/common/");
        gClipCopyPath = home + QStringLiteral("/local/ClipCopy File");
        gTempPath = home + QStringLiteral("/temp");
        gLastSaveFolder = home + QStringLiteral("/saved");
        QDir().mkpath(gLastSaveFolder);
        clearRegister();
        addType(2, QStringLiteral("Procedure"));
        addType(3, QStringLiteral("Handed out as PDF"), true, true);
        gDocTypeIDList = QStringLiteral("1;2;3*");
    }

    // Document id of the type with one version of the status, its file
    // written unless fileType is empty.
    QString addFiled(int id, int type, const QString& code, const QString& title, int status,
                     const QString& fileType = QStringLiteral(".rtf"), const QString& external = {})
    {
        addDocument(id, type, code, title);
        addVariant(id, 1);
        addVersion({.document = id, .status = status, .fileType = fileType.isEmpty() ? QString() : fileType,
                    .external = external, .repository = gDocInfoRecordsPath});
        const QString path = gDocInfoRecordsPath + QStringLiteral("Folder 1/Z%1 0001 A").arg(id, 9, 10, QLatin1Char('0'))
            + (fileType.isEmpty() ? QStringLiteral(".rtf") : fileType);
        if (!fileType.isEmpty())
            write(path, rtf("Document text"));
        return path;
    }

    // The grid as the panel loads it, expanded, every status.
    void load()
    {
        DocumentListArgs a;
        a.typeIDs = QStringLiteral("1;2;3");
        a.view = 1;
        a.workStatusDigits = QString();
        a.sortName = QStringLiteral("Catalog");
        RetrieveDocumentList(grid_, a);
    }

    void tagAll()
    {
        for (int r = 0; r < grid_.count(); ++r)
            grid_.setCell(r, QStringLiteral("Tag"), QStringLiteral("True"));
    }

    int rowOf(int id) { return grid_.findRow(grid_.columnIndex(QStringLiteral("CatalogueID")), QString::number(id)); }

    ui::GridModel grid_;
};

TEST_P(DocumentFilesTest, FilePathsAndTheMissingFileMessages)
{
    const QString file = addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Plan"), 0);
    const QString found = addFiled(43, 2, QStringLiteral("PR-43"), QStringLiteral("Found"), 0, QStringLiteral("FLDR"));
    write(gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000043 0001 A.pdf"), "%PDF-1.4");
    addFiled(44, 2, QStringLiteral("PR-44"), QStringLiteral("Web"), 0, {}, QStringLiteral("https://example.com/x"));
    addFiled(45, 2, QStringLiteral("PR-45"), QStringLiteral("Linked"), 0, {}, file);
    addFiled(46, 2, QStringLiteral("PR-46"), QStringLiteral("Broken"), 0, {}, QStringLiteral("/no/such/file.docx"));
    addFiled(47, 2, QStringLiteral("PR-47"), QStringLiteral("No file"), 0, {});
    addFiled(3, 1, QStringLiteral("XXX-XS-0003"), QStringLiteral("ISO 14001"), 0, {});
    load();
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(42), false, true), file);
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(43), false, true), gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000043 0001 A.pdf"));
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(44), false, true), QString());
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(44), true, true), QStringLiteral("https://example.com/x"));
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(45), false, true), file);
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(46), false, true), QString());
    EXPECT_TRUE(boxes().isEmpty()) << "links say nothing";
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(47), false, true), QString());
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(3), false, true), QString());
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_TRUE(boxes()[0].startsWith(QStringLiteral("ZAV - Documented Information|The requested Document")));
    EXPECT_TRUE(boxes()[1].startsWith(QStringLiteral("ZAV - Open ISO Standard|The requested Standard")));
    Q_UNUSED(found);
}

TEST_P(DocumentFilesTest, OpeningInPlaceAndAsReadOnlyCopies)
{
    const QString draft = addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Draft: Plan"), 0);
    const QString approved = addFiled(43, 2, QStringLiteral("PR-43"), QStringLiteral("Approved"), 4);
    addFiled(44, 2, QStringLiteral("PR-44"), QStringLiteral("Web"), 4, {}, QStringLiteral("https://example.com/x"));
    const QString zip = addFiled(45, 2, QStringLiteral("PR-45"), QStringLiteral("Archive"), 4, QStringLiteral(".zip"));
    load();
    zavtest::UrlCatcher catcher({QStringLiteral("file"), QStringLiteral("https")});
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    OpenDocumentFile(grid_, rowOf(44), 1, nullptr);
    OpenDocumentFile(grid_, rowOf(45), 0, nullptr);
    OpenDocumentFile(grid_, rowOf(42), 5, nullptr);
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), draft) << "a draft opens in place for an officer";
    EXPECT_EQ(catcher.opened[1].toString(), QStringLiteral("https://example.com/x"));
    EXPECT_EQ(catcher.opened[2].toLocalFile(), zip);

    // Approved: a read-only copy named by code, title and version, stamped
    // with the source's time and reused while that matches.
    const QString copy = gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/PR-43 Approved_0001_A.rtf");
    OpenDocumentFile(grid_, rowOf(43), 1, nullptr);
    ASSERT_EQ(catcher.opened.size(), 4);
    EXPECT_EQ(catcher.opened[3].toLocalFile(), copy);
    EXPECT_TRUE(readOnly(copy));
    EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(approved).lastModified());
    write(approved, rtf("Changed"));
    SetFileTimes(approved, QDateTime::currentDateTime().addSecs(60));
    OpenDocumentFile(grid_, rowOf(43), 0, nullptr);
    EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(approved).lastModified()) << "a changed source is copied again";
    EXPECT_EQ(QFile(copy).size(), QFile(approved).size());

    // An ordinary user gets a copy of the draft as well; its name loses
    // what a file name cannot hold.
    gCurrentUser.ZAVAccessLevel = kLevelUser;
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    EXPECT_EQ(catcher.opened.last().toLocalFile(),
              gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/PR-42 Draft Plan_0001_A.rtf"));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(DocumentFilesTest, PdfHandOutWithLibreOffice)
{
    EXPECT_EQ(ConvertToPDF(QStringLiteral("   "), QStringLiteral("/tmp/x.pdf"), true), -1);
    EXPECT_EQ(ConvertToPDF(QStringLiteral("/no/such.docx"), QStringLiteral("/tmp/x.pdf"), true), -1);
    const QString text = zavtest::currentHome().path() + QStringLiteral("/plain.txt");
    write(text, "plain");
    EXPECT_EQ(ConvertToPDF(text, text + QStringLiteral(".pdf"), true), -1);
    EXPECT_TRUE(QFileInfo::exists(text));
    EXPECT_EQ(GetOfficeAppKind(QStringLiteral("a.pptx")), QStringLiteral("PPOINT"));
    EXPECT_EQ(GetOfficeAppKind(QStringLiteral("plan.vsd")), QStringLiteral("VISIO"));
    EXPECT_EQ(GetOfficeAppKind(QStringLiteral("b.PUB")), QStringLiteral("PUBLISHER"));
    EXPECT_EQ(GetOfficeAppKind(QStringLiteral("c.xlsx")), QStringLiteral("EXCEL"));
    EXPECT_EQ(GetOfficeAppKind(QStringLiteral("d.pdf")), QString());

    const QString source = addFiled(42, 3, QStringLiteral("PR-42"), QStringLiteral("Plan"), 4);
    load();
    zavtest::UrlCatcher catcher;
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    const QString pdf = gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/PR-42 Plan_0001_A.pdf");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), pdf);
    EXPECT_TRUE(isPdf(pdf));
    EXPECT_TRUE(readOnly(pdf));
    EXPECT_FALSE(QFileInfo::exists(gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/PR-42 Plan_0001_A.rtf")));
    const QDateTime made = QFileInfo(pdf).fileTime(QFileDevice::FileMetadataChangeTime);
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    EXPECT_EQ(QFileInfo(pdf).fileTime(QFileDevice::FileMetadataChangeTime), made) << "the PDF is reused";
    EXPECT_TRUE(QFileInfo::exists(source));

    const QString kept = zavtest::currentHome().path() + QStringLiteral("/kept.rtf");
    write(kept, rtf("Kept"));
    EXPECT_EQ(ConvertToPDF(kept, kept + QStringLiteral(".pdf"), false), 1);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(isPdf(kept + QStringLiteral(".pdf")));
}

TEST_P(DocumentFilesTest, LatestApprovedVersion)
{
    addDocument(42, 2, QStringLiteral("PR-42"), QStringLiteral("Plan"));
    addVariant(42, 1);
    addVariant(42, 2);
    addVersion({.document = 42, .variant = 1, .level = QStringLiteral("0"), .created = QStringLiteral("2026-03-01 09:00:00"),
                .status = 4, .fileType = QStringLiteral(".rtf"), .repository = gDocInfoRecordsPath});
    addVersion({.document = 42, .variant = 2, .level = QStringLiteral("0"), .created = QStringLiteral("2026-02-01 09:00:00"),
                .status = 6, .fileType = QStringLiteral(".rtf"), .repository = gDocInfoRecordsPath});
    addVersion({.document = 42, .variant = 2, .level = QStringLiteral("1"), .created = QStringLiteral("2026-04-01 09:00:00"),
                .fileType = QStringLiteral(".rtf"), .repository = gDocInfoRecordsPath});
    write(gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000042 0001 0.rtf"), rtf("One"));
    write(gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000042 0002 0.rtf"), rtf("Two"));
    zavtest::UrlCatcher catcher({QStringLiteral("file"), QStringLiteral("https")});
    OpenDocumentLatestApproved(42, nullptr);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/PR-42 Plan_0001_0.rtf"));
    OpenDocumentLatestApproved(43, nullptr);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Open Document Latest Approved|There is no Approved Version of "
                                                  "this Document to open.")});
    addDocument(44, 2, QStringLiteral("PR-44"), QStringLiteral("Web"));
    addVariant(44, 1);
    addVersion({.document = 44, .status = 4, .external = QStringLiteral("https://example.com/y")});
    OpenDocumentLatestApproved(44, nullptr);
    EXPECT_EQ(catcher.opened.last().toString(), QStringLiteral("https://example.com/y"));
    EXPECT_EQ(boxes().size(), 1);
}

TEST_P(DocumentFilesTest, PrintingTaggedRows)
{
    const QString one = addFiled(41, 2, QStringLiteral("PR-41"), QStringLiteral("One"), 0);
    addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("No file"), 0, {});
    addFiled(43, 2, QStringLiteral("PR-43"), QStringLiteral("None either"), 0, {});
    addFiled(44, 2, QStringLiteral("PR-44"), QStringLiteral("Untagged"), 0);
    load();
    tagAll();
    grid_.setCell(rowOf(44), QStringLiteral("Tag"), QStringLiteral("False"));
    QStringList printed;
    SetPrintCommand([&printed](const QString& path) {
        printed << path;
        return true;
    });
    prompt().queueAnswer(ui::Answer::Cancel);
    PrintTaggedDocuments(grid_, nullptr);
    EXPECT_TRUE(printed.isEmpty());
    prompt().queueAnswer(ui::Answer::OK);
    PrintTaggedDocuments(grid_, nullptr);
    EXPECT_EQ(printed, QStringList{one});
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("ZAV - Documented Information|")));
    EXPECT_EQ(shown[3], QStringLiteral("ZAV - Print Documented Information|Not all documents could be printed!"));
    EXPECT_TRUE(shown[4].startsWith(QStringLiteral("ZAV - Documented Information|")));
    SetPrintCommand({});
}

TEST_P(DocumentFilesTest, SavingTaggedRowsAs)
{
    addFiled(41, 2, QStringLiteral("PR-41"), QStringLiteral("One"), 0);
    addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Two"), 4);
    addFiled(43, 2, QString(), QString(51, QLatin1Char('x')), 0, {});
    addFiled(44, 3, QStringLiteral("PR-44"), QStringLiteral("Draft of a PDF type"), 0);
    load();
    tagAll();
    const QString folder = zavtest::currentHome().path() + QStringLiteral("/chosen/");
    QDir().mkpath(folder);
    write(folder + QStringLiteral("PR-42 Two_0001_A.rtf"), "old");
    prompt().queueText(folder + QStringLiteral("typed name.rtf"));
    prompt().queueAnswer(ui::Answer::No);  // PR-42 exists: kept
    prompt().queueAnswer(ui::Answer::OK);  // the row without a file is named
    prompt().queueAnswer(ui::Answer::OK);  // and reported
    SaveTaggedDocumentsAs(grid_);
    EXPECT_EQ(gSavedDocumentsFolder, folder);
    EXPECT_EQ(gLastSaveFolder, folder);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("PR-41 One_0001_A.rtf")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("typed name.rtf")));
    QFile kept(folder + QStringLiteral("PR-42 Two_0001_A.rtf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("PR-44 Draft of a PDF type_0001_A.rtf")))
        << "an officer gets a draft of a PDF type in its own format";
    EXPECT_FALSE(readOnly(folder + QStringLiteral("PR-41 One_0001_A.rtf")));
    const ui::ScriptedPrompt::Box& dialog = prompt().boxes().first();
    EXPECT_EQ(dialog.title, QStringLiteral("Save Document As..."));
    EXPECT_EQ(dialog.suggestedName, QStringLiteral("PR-41 One_0001_A.rtf"));
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Documented Information"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Not all documents could be saved!\r\n")
                                           + QString(50, QLatin1Char('x')) + QStringLiteral(" ..."));
    EXPECT_TRUE(prompt().planUsedExactly()) << prompt().planErrors().join(QStringLiteral("; ")).toStdString();

    // An ordinary user gets the PDF; cancelling the dialog still reports.
    prompt().clear();
    gCurrentUser.ZAVAccessLevel = kLevelUser;
    for (int r = 0; r < grid_.count(); ++r)
        grid_.setCell(r, QStringLiteral("Tag"), r == rowOf(44) ? QStringLiteral("True") : QStringLiteral("False"));
    prompt().queueText(folder + QStringLiteral("x.pdf"));
    SaveTaggedDocumentsAs(grid_);
    EXPECT_TRUE(isPdf(folder + QStringLiteral("PR-44 Draft of a PDF type_0001_A.pdf")));
    EXPECT_FALSE(QFileInfo::exists(gClipCopyPath + QStringLiteral("/PR-44 Draft of a PDF type_0001_A.rtf")));
    prompt().clear();
    grid_.setCell(rowOf(43), QStringLiteral("Tag"), QStringLiteral("True"));
    prompt().queueCancel();
    SaveTaggedDocumentsAs(grid_);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Documented Information"));
}

TEST_P(DocumentFilesTest, ClipboardGetsTheFilesMade)
{
    addFiled(41, 2, QStringLiteral("PR-41"), QStringLiteral("Draft"), 0);
    addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Approved"), 4);
    addFiled(43, 2, QStringLiteral("PR-43"), QStringLiteral("No file"), 0, {});
    addFiled(44, 2, QStringLiteral("PR-44"), QStringLiteral("Already PDF"), 4, QStringLiteral(".pdf"));
    load();
    QDir().mkpath(gClipCopyPath);
    write(gClipCopyPath + QStringLiteral("/left over.txt"), "old");
    tagAll();
    const QStringList made = ClipCopyTaggedDocuments(grid_, false);
    const QStringList expected{gClipCopyPath + QStringLiteral("/PR-41 Draft_0001_A.rtf"),
                               gClipCopyPath + QStringLiteral("/PR-42 Approved_0001_A.pdf"),
                               gClipCopyPath + QStringLiteral("/PR-44 Already PDF_0001_A.pdf")};
    EXPECT_EQ(made, expected);
    EXPECT_EQ(sys::filesOnClipboard(), expected);
    EXPECT_FALSE(QFileInfo::exists(gClipCopyPath + QStringLiteral("/left over.txt")));
    EXPECT_TRUE(isPdf(expected[1]));
    EXPECT_TRUE(readOnly(expected[0]));
    EXPECT_FALSE(QFileInfo::exists(gClipCopyPath + QStringLiteral("/PR-42 Approved_0001_A.rtf")));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral(
                           "DVX - Clip Copy File|You do not have permission to copy some tagged Documents onto the "
                           "Clipboard!\r\nAlso, some tagged Documents could not be converted to .PDF and have been "
                           "copied to the Clipboard as native format.")});

    for (int r = 0; r < grid_.count(); ++r)
        grid_.setCell(r, QStringLiteral("Tag"), QStringLiteral("False"));
    EXPECT_TRUE(ClipCopyTaggedDocuments(grid_, true).isEmpty());
    EXPECT_TRUE(QDir(gClipCopyPath).isEmpty());
    EXPECT_TRUE(sys::filesOnClipboard().isEmpty());
}

TEST_P(DocumentFilesTest, ApprovedDocumentsWorkbookReadBack)
{
    addFiled(41, 2, QStringLiteral("0042"), QStringLiteral("Quality Plan"), 4);
    addFiled(42, 2, QString(), QStringLiteral("Untitled"), 0, {}, QStringLiteral("https://example.com/z"));
    addFiled(43, 2, QStringLiteral("PR-43"), QStringLiteral("Untagged"), 4);
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET DateApproved = '2020-12-05 14:05:00',"
                               " DateCreated = '2020-12-01 09:30:00' WHERE fCatalogueID = 41"));
    load();
    tagAll();
    grid_.setCell(rowOf(43), QStringLiteral("Tag"), QStringLiteral("False"));
    zavtest::UrlCatcher catcher;
    const QString path = SendDocInfoToExcel(grid_);
    ASSERT_FALSE(path.isEmpty());
    const zavtest::XlsxBook book(path);
    ASSERT_TRUE(book.isOpen());
    const zavtest::XSheet sheet = book.sheet(QStringLiteral("Sheet1"));
    EXPECT_EQ(sheet.text(QStringLiteral("A1")), QStringLiteral("ZAV DOCUMENTED INFORMATION - APPROVED DOCUMENTS REGISTER"));
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("A1")).bold);
    EXPECT_EQ(sheet.text(QStringLiteral("N3")), QStringLiteral("Event"));
    // Each heading's column has its own width: Item narrow, Title wide.
    for (const auto& [column, width] : {std::pair{1, 6.0}, std::pair{4, 50.0}, std::pair{14, 20.0}}) {
        ASSERT_NE(sheet.column(column), nullptr) << column;
        EXPECT_GE(sheet.column(column)->width, width) << column;
        EXPECT_LT(sheet.column(column)->width, width + 1) << column;
    }
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("B3")).italic);
    EXPECT_EQ(sheet.text(QStringLiteral("A4")), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(QStringLiteral("C4")), QStringLiteral("0042"));
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("C4")).quotePrefix || sheet.cell(QStringLiteral("C4")).type != QString())
        << "the code stays text";
    EXPECT_EQ(sheet.text(QStringLiteral("I4")), QStringLiteral("Dec 1 2020 09:30 AM"));
    EXPECT_EQ(sheet.text(QStringLiteral("K4")), QStringLiteral("Dec 5 2020 02:05 PM"));
    EXPECT_EQ(sheet.text(QStringLiteral("H4")), QStringLiteral("A"));
    EXPECT_EQ(sheet.text(QStringLiteral("A5")), QStringLiteral("2"));
    EXPECT_TRUE(sheet.cell(QStringLiteral("K5")).exists) << "a blank for no approval date";
    EXPECT_EQ(sheet.text(QStringLiteral("K5")).trimmed(), QString());
    EXPECT_TRUE(sheet.hyperlinks.contains(QStringLiteral("C4")));
    EXPECT_EQ(sheet.hyperlinks.value(QStringLiteral("D5")), QStringLiteral("https://example.com/z"));
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A3:N5"));
    EXPECT_TRUE(sheet.text(QStringLiteral("A8")).startsWith(QStringLiteral("Printed on Dec 16 2026  ")));
    EXPECT_EQ(catcher.opened.size(), 1);

    for (int r = 0; r < grid_.count(); ++r)
        grid_.setCell(r, QStringLiteral("Tag"), QStringLiteral("False"));
    const zavtest::XSheet empty = zavtest::XlsxBook(SendDocInfoToExcel(grid_)).sheet(QStringLiteral("Sheet1"));
    EXPECT_TRUE(empty.text(QStringLiteral("A6")).startsWith(QStringLiteral("Printed on ")));
    EXPECT_TRUE(empty.autoFilter.isEmpty());
    EXPECT_EQ(boxes().last(), QStringLiteral("DVX - Document List Report|Requested report is empty.\r\nPlease tag "
                                             "documents to include in this report."));
}

TEST_P(DocumentFilesTest, PathKinds)
{
    const QString home = zavtest::currentHome().path();
    const QString file = home + QStringLiteral("/kinds/file.txt");
    write(file, "x");
    write(home + QStringLiteral("/multi/.hidden"), "x");
    write(home + QStringLiteral("/multi/_Multi-File Mixed.txt"), "x");
    EXPECT_EQ(ClassifyPath(QStringLiteral("https://x.org"), false, false, false, true, false, false), 5);
    EXPECT_EQ(ClassifyPath(QStringLiteral("https://x.org"), true, true, true, false, false, false), -999);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/kinds"), false, true, false, false, false, false), 2);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/kinds/"), false, true, false, false, false, false), 2);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/multi"), false, true, false, false, false, false), -999);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/multi"), false, false, true, false, false, false), 4);
    EXPECT_EQ(ClassifyPath(QStringLiteral("/"), false, true, false, false, false, false), 3);
    EXPECT_EQ(ClassifyPath(file, true, false, false, false, false, false), 1);
    EXPECT_EQ(ClassifyPath(file, true, false, false, false, true, false), 0);
    EXPECT_EQ(ClassifyPath(file, true, false, false, false, false, true), 0);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/missing.txt"), true, false, false, false, true, false), -999);
    EXPECT_EQ(ClassifyPath(QString(), true, true, true, true, true, true), -999);
}

ZAV_INSTANTIATE_DB_TEST(DocumentFilesTest);

}  // namespace documentstest
