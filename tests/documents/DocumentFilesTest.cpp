/*
 * Runs the program's document hand-out from end to end: opening, PDF making, printing, saving,
 * clipboard copies and the Excel register. A test files documents as database rows with real files
 * under a temporary home, loads them into a grid, tags rows, calls the function and then checks
 * the files left behind, the addresses opened and the boxes shown. Answers to boxes are queued
 * before the call, in the order the boxes come up. LibreOffice is either the installed one or a
 * shell script put alone on PATH. The paths, the user's level, PATH and the print command are
 * process-wide, so tests set them before the call that reads them.
 */
#include "DocumentsFixture.h"

#include "core/FileServices.h"
#include "core/TextHelpers.h"
#include "core/Globals.h"
#include "documents/DocumentFiles.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentQuery.h"
#include "documents/HandOutNames.h"
#include "documents/PdfConversion.h"
#include "platform/excel/XlsxReader.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/GridModel.h"
#include "support/SourceCutter.h"
#include "support/TempHome.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <signal.h>
#include <sys/resource.h>

namespace documentstest {

using namespace zav;

namespace {

// A small Word-kind file that LibreOffice converts.
QByteArray rtf(const char* text)
{
    // The text goes into the RTF unescaped, so it must hold no brace or backslash. Checks call
    // this helper again to get the exact bytes expected, for example rtf("Document text") for a
    // file that should be unchanged.
    return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ") + text + "\\par}";
}

// Makes the missing parent folders and replaces what the file held. It returns void because
// ASSERT_TRUE can be used only in such functions; a failed open is recorded as a failure, but
// leaves this helper alone and the calling test carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Looks at the first five bytes and no further, so a cut file or "%PDF-1.4 forged" passes as well.
// Where that difference matters, the tests compare the contents or call IsWholePdf.
bool isPdf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// Reads the owner's write bit instead of trying to write, because an account such as root could
// write in spite of it. A path without a file has no bits set and gives true too, so pair this
// with a check that the file is there.
bool readOnly(const QString& path)
{
    return !(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

// A missing or unreadable file gives the same empty array as an empty file. Comparing with
// expected text therefore proves existence too, and a process id read from a file not yet written
// parses as 0.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where the read-only copy of a document opens.
QString localCopy(int id, const QString& name)
{
    // The id is padded with zeros to nine digits: 43 gives "ZAV Local Documents/Z000000043/". The
    // name is added after arg() has run, so a percent sign in it is left alone. With an empty name
    // the result is the document's folder, which some tests remove to start afresh.
    return gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/Z%1/").arg(id, 9, 10, QLatin1Char('0')) + name;
}

// A stand-in "soffice", alone on PATH while it lives ("" for none at all):
// a shell script with the body given, which finds its folder as $DIR.
class StandInOffice
{
public:
    explicit StandInOffice(const QByteArray& body) : path_(qgetenv("PATH"))
    {
        folder = zavtest::currentHome().path() + QStringLiteral("/stand-in");
        QDir().mkpath(folder);
        if (!body.isEmpty()) {
            const QString script = folder + QStringLiteral("/soffice");
            // The folder is put between single quotes in the script, so the home path must not
            // contain one. The body can then write its logs under $DIR whatever folder it is
            // started in.
            write(script, "#!/bin/sh\nDIR='" + folder.toUtf8() + "'\n" + body + "\n");
            QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        }
        // PATH becomes this one folder, not a longer list, so an installed LibreOffice cannot be
        // found in its place. It also means that a script body has to use shell built-ins or full
        // paths such as /bin/sleep.
        qputenv("PATH", folder.toUtf8());
    }
    ~StandInOffice() { qputenv("PATH", path_); }

    QString folder;

private:
    QByteArray path_;
};

// Writes `pdf` as the PDF of every file it is given, in the --outdir
// folder, and ends with the exit code.
QByteArray writesPdf(const QByteArray& pdf, int exitCode)
{
    // The first loop remembers the previous argument, so the one after --outdir becomes $out. The
    // second takes the other arguments that begin with "/" as input files and strips folder and
    // last extension: /a/Plan.rtf is written as $out/Plan.pdf. The PDF stands between single
    // quotes and must contain none. It is written before the exit, so a run with a failing code
    // still leaves its files.
    return "out=''; prev=''\n"
           "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; prev=\"$a\"; done\n"
           "for a in \"$@\"; do case \"$a\" in /*) if [ \"$a\" != \"$out\" ]; then n=\"${a##*/}\"; n=\"${n%.*}\";"
           " printf '%s' '" + pdf + "' > \"$out/$n.pdf\"; fi;; esac; done\n"
           "exit " + QByteArray::number(exitCode);
}

// Has both a "%PDF-" start and an "%%EOF" end. Its first 30 bytes are exactly the first two lines,
// 9 and 21 bytes, which the tests use as a PDF that begins well but was cut.
constexpr const char* kWholePdf = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";

// Never ends; leaves its process id and its arguments behind.
constexpr const char* kNeverEnds = "echo $$ > \"$DIR/pid\"\necho \"$@\" > \"$DIR/args\"\nexec /bin/sleep 600";

}  // namespace

// Adds to the database fixture a home with its own folders, two document types and a grid. Type 2
// is opened and saved in its own format; type 3 is the one whose approved documents the tests
// expect as PDF.
class DocumentFilesTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it is
        // asked for again before the database is used below.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString home = zavtest::currentHome().path();
        // The records and common paths end in a slash because names are joined straight on to
        // them. The clip copy, temp and save paths have none, and what is joined to them brings
        // its own slash.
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
        // The variant and level are left at the helper's defaults, which have to agree with the
        // "0001 A" in the file name built below; otherwise the register would point at another
        // file.
        addVersion({.document = id, .status = status, .fileType = fileType.isEmpty() ? QString() : fileType,
                    .external = external, .repository = gDocInfoRecordsPath});
        // Document 42 gives "Folder 1/Z000000042 0001 A.rtf" under the records path. With an empty
        // type the path returned still ends in .rtf although nothing is written there, so callers
        // that pass an empty type ignore it.
        const QString path = gDocInfoRecordsPath + QStringLiteral("Folder 1/Z%1 0001 A").arg(id, 9, 10, QLatin1Char('0'))
            + (fileType.isEmpty() ? QStringLiteral(".rtf") : fileType);
        if (!fileType.isEmpty())
            write(path, rtf("Document text"));
        return path;
    }

    // The grid as the panel loads it, expanded, every status.
    void load()
    {
        // The grid shows the register as it was at this call. A test that files another document
        // afterwards loads again before it looks for the row.
        RetrieveDocumentList(grid_, everyVersionOf(QStringLiteral("1;2;3")));
    }

    void tagAll()
    {
        for (int r = 0; r < grid_.count(); ++r)
            grid_.setCell(r, QStringLiteral("Tag"), QStringLiteral("True"));
    }

    // Finds the row by the id as text, so that tests do not depend on the order of the list. The
    // documents loaded into the grid have one version each, which makes an id stand for a single
    // row.
    int rowOf(int id) { return grid_.findRow(grid_.columnIndex(QStringLiteral("CatalogueID")), QString::number(id)); }

    // Shared by the helpers above and the tests. GoogleTest makes a new fixture object for each
    // test, so tags and rows do not carry over from one to the next.
    ui::GridModel grid_;
};

TEST_P(DocumentFilesTest, FilePathsAndTheMissingFileMessages)
{
    const QString file = addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Plan"), 0);
    // With the type "FLDR" the helper writes a file whose name ends in "AFLDR". The path expected
    // later is instead that of the .pdf written next, which has the same stem, so the stored type
    // is not simply added to the name.
    const QString found = addFiled(43, 2, QStringLiteral("PR-43"), QStringLiteral("Found"), 0, QStringLiteral("FLDR"));
    write(gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000043 0001 A.pdf"), "%PDF-1.4");
    addFiled(44, 2, QStringLiteral("PR-44"), QStringLiteral("Web"), 0, {}, QStringLiteral("https://example.com/x"));
    // The link of 45 is the path of 42's own file. It resolves to that file, while the link of 46
    // leads nowhere and gives an empty path.
    addFiled(45, 2, QStringLiteral("PR-45"), QStringLiteral("Linked"), 0, {}, file);
    addFiled(46, 2, QStringLiteral("PR-46"), QStringLiteral("Broken"), 0, {}, QStringLiteral("/no/such/file.docx"));
    addFiled(47, 2, QStringLiteral("PR-47"), QStringLiteral("No file"), 0, {});
    addFiled(3, 1, QStringLiteral("XXX-XS-0003"), QStringLiteral("ISO 14001"), 0, {});
    load();
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(42), false, true), file);
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(43), false, true), gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000043 0001 A.pdf"));
    // With the third argument false a web address gives an empty path, since it is no file; with
    // true the same row gives the address itself.
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(44), false, true), QString());
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(44), true, true), QStringLiteral("https://example.com/x"));
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(45), false, true), file);
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(46), false, true), QString());
    // Checked at this point because the two rows that follow, with neither file nor link, do show
    // a box each.
    EXPECT_TRUE(boxes().isEmpty()) << "links say nothing";
    EXPECT_EQ(GetDocumentFilePath(grid_, rowOf(47), false, true), QString());
    // Document 3 is of type 1, and that alone changes the box: its title and text speak of a
    // standard where 47's speak of a document.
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
    // The fourth call, with 5 as its third argument, opens nothing. That is why four calls leave
    // three addresses.
    OpenDocumentFile(grid_, rowOf(42), 5, nullptr);
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), draft) << "a draft opens in place for an officer";
    EXPECT_EQ(catcher.opened[1].toString(), QStringLiteral("https://example.com/x"));
    // The archive is approved, like 43 below, yet it is opened where it is stored and not as a
    // local copy.
    EXPECT_EQ(catcher.opened[2].toLocalFile(), zip);

    // Approved: a read-only copy named by code, title and version, stamped
    // with the source's time and reused while that matches.
    const QString copy = localCopy(43, QStringLiteral("PR-43 Approved_0001_A.rtf"));
    OpenDocumentFile(grid_, rowOf(43), 1, nullptr);
    ASSERT_EQ(catcher.opened.size(), 4);
    EXPECT_EQ(catcher.opened[3].toLocalFile(), copy);
    EXPECT_TRUE(readOnly(copy));
    EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(approved).lastModified());
    // The new text differs in length from the old, and the time is moved a minute ahead, so the
    // change shows even where file times are coarse. The copy must then follow in both time and
    // size.
    write(approved, rtf("Changed"));
    SetFileTimes(approved, QDateTime::currentDateTime().addSecs(60));
    OpenDocumentFile(grid_, rowOf(43), 0, nullptr);
    EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(approved).lastModified()) << "a changed source is copied again";
    EXPECT_EQ(QFile(copy).size(), QFile(approved).size());

    // An ordinary user gets a copy of the draft as well; its name loses
    // what a file name cannot hold.
    gCurrentUser.ZAVAccessLevel = kLevelUser;
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    // "Draft: Plan" loses its colon, and the blanks of the version part " 0001 A" turn into
    // underscores, while those between code and title stay.
    EXPECT_EQ(catcher.opened.last().toLocalFile(), localCopy(42, QStringLiteral("PR-42 Draft Plan_0001_A.rtf")));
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
    // The kind is taken from the extension without regard to case, so "b.PUB" counts. A PDF has no
    // Office kind and gives an empty string.
    EXPECT_EQ(GetOfficeAppKind(QStringLiteral("b.PUB")), QStringLiteral("PUBLISHER"));
    EXPECT_EQ(GetOfficeAppKind(QStringLiteral("c.xlsx")), QStringLiteral("EXCEL"));
    EXPECT_EQ(GetOfficeAppKind(QStringLiteral("d.pdf")), QString());

    const QString source = addFiled(42, 3, QStringLiteral("PR-42"), QStringLiteral("Plan"), 4);
    load();
    zavtest::UrlCatcher catcher;
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    const QString pdf = localCopy(42, QStringLiteral("PR-42 Plan_0001_A.pdf"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), pdf);
    EXPECT_TRUE(isPdf(pdf));
    EXPECT_TRUE(readOnly(pdf));
    // The conversion works from a copy of the source, and that copy must not remain beside the
    // PDF, where it would be an editable version of a document handed out as PDF.
    EXPECT_FALSE(QFileInfo::exists(localCopy(42, QStringLiteral("PR-42 Plan_0001_A.rtf"))));
    // The metadata change time is compared, not the modified time. The latter can be set back to
    // the source's after a rewrite, while the former moves with each write or change of attributes
    // and so shows that the file was not touched.
    const QDateTime made = QFileInfo(pdf).fileTime(QFileDevice::FileMetadataChangeTime);
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    EXPECT_EQ(QFileInfo(pdf).fileTime(QFileDevice::FileMetadataChangeTime), made) << "the PDF is reused";
    EXPECT_TRUE(QFileInfo::exists(source));

    const QString kept = zavtest::currentHome().path() + QStringLiteral("/kept.rtf");
    write(kept, rtf("Kept"));
    // A conversion that works gives 1. With the last argument false the source stays beside its
    // PDF.
    EXPECT_EQ(ConvertToPDF(kept, kept + QStringLiteral(".pdf"), false), 1);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(isPdf(kept + QStringLiteral(".pdf")));
}

TEST_P(DocumentFilesTest, LatestApprovedVersion)
{
    addDocument(42, 2, QStringLiteral("PR-42"), QStringLiteral("Plan"));
    addVariant(42, 1);
    addVariant(42, 2);
    // Three versions compete: 0001 0 of March with status 4, 0002 0 of February with status 6, and
    // 0002 1 of April with the default status. The first has to be opened, so neither the highest
    // variant nor the newest date decides alone.
    addVersion({.document = 42, .variant = 1, .level = QStringLiteral("0"), .created = QStringLiteral("2026-03-01 09:00:00"),
                .status = 4, .fileType = QStringLiteral(".rtf"), .repository = gDocInfoRecordsPath});
    addVersion({.document = 42, .variant = 2, .level = QStringLiteral("0"), .created = QStringLiteral("2026-02-01 09:00:00"),
                .status = 6, .fileType = QStringLiteral(".rtf"), .repository = gDocInfoRecordsPath});
    addVersion({.document = 42, .variant = 2, .level = QStringLiteral("1"), .created = QStringLiteral("2026-04-01 09:00:00"),
                .fileType = QStringLiteral(".rtf"), .repository = gDocInfoRecordsPath});
    write(gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000042 0001 0.rtf"), rtf("One"));
    write(gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000042 0002 0.rtf"), rtf("Two"));
    zavtest::UrlCatcher catcher({QStringLiteral("file"), QStringLiteral("https")});
    // Takes the document's id and asks the database itself, so this test loads no grid.
    OpenDocumentLatestApproved(42, nullptr);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), localCopy(42, QStringLiteral("PR-42 Plan_0001_0.rtf")));
    // Document 43 is not in the register at all and gets the box about no approved version, not an
    // error.
    OpenDocumentLatestApproved(43, nullptr);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Open Document Latest Approved|There is no Approved Version of "
                                                  "this Document to open.")});
    addDocument(44, 2, QStringLiteral("PR-44"), QStringLiteral("Web"));
    addVariant(44, 1);
    addVersion({.document = 44, .status = 4, .external = QStringLiteral("https://example.com/y")});
    OpenDocumentLatestApproved(44, nullptr);
    EXPECT_EQ(catcher.opened.last().toString(), QStringLiteral("https://example.com/y"));
    // Still the one box from document 43: the web address opens without a message.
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
    // Row 44 has a file, so its absence from the printed list can come only from the missing tag.
    // The rows 42 and 43 are tagged but have no file.
    grid_.setCell(rowOf(44), QStringLiteral("Tag"), QStringLiteral("False"));
    QStringList printed;
    // Replaces the real print command with one that notes the path and reports success. It holds a
    // reference to a local list, so it has to be taken out again before that list goes.
    SetPrintCommand([&printed](const QString& path, const std::atomic<bool>&) {
        printed << path;
        return OfficeRun::Done;
    });
    prompt().queueAnswer(ui::Answer::Cancel);
    PrintTaggedDocuments(grid_, nullptr);
    EXPECT_TRUE(printed.isEmpty());
    prompt().queueAnswer(ui::Answer::OK);
    PrintTaggedDocuments(grid_, nullptr);
    EXPECT_EQ(printed, QStringList{one});
    const QStringList shown = boxes();
    // The boxes add up over both calls: the question answered with Cancel, the question answered
    // with OK, one box for each of the two rows without a file, and the closing report. That is
    // why the checks start at index 2.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("ZAV - Documented Information|")));
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("ZAV - Documented Information|")));
    EXPECT_EQ(shown[4], QStringLiteral("ZAV - Print Documented Information|Not all documents could be printed!"));
    SetPrintCommand({});
}

TEST_P(DocumentFilesTest, SavingTaggedRowsAs)
{
    addFiled(41, 2, QStringLiteral("PR-41"), QStringLiteral("One"), 0);
    addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Two"), 4);
    // Has no code and a title of 51 letters, one more than the closing report shows. The report
    // cuts it to 50 and adds " ...".
    addFiled(43, 2, QString(), QString(51, QLatin1Char('x')), 0, {});
    addFiled(44, 3, QStringLiteral("PR-44"), QStringLiteral("Draft of a PDF type"), 0);
    load();
    tagAll();
    // Several files go into a folder chosen as a folder.
    const QString folder = zavtest::currentHome().path() + QStringLiteral("/chosen/");
    QDir().mkpath(folder);
    write(folder + QStringLiteral("PR-42 Two_0001_A.rtf"), "old");
    // The queued answers must follow the order of the boxes: the row without a file, the folder
    // dialog, the question about the existing PR-42 and the final report. This is also why the
    // dialog is found at index 1 below.
    prompt().queueAnswer(ui::Answer::OK);  // the row without a file is named
    prompt().queueText(folder);
    prompt().queueAnswer(ui::Answer::No);  // PR-42 exists: kept
    prompt().queueAnswer(ui::Answer::OK);  // and reported
    SaveTaggedDocumentsAs(grid_);
    // The chosen folder is remembered in both globals, so a change to one of them alone would
    // break this check.
    EXPECT_EQ(gSavedDocumentsFolder, folder);
    EXPECT_EQ(gLastSaveFolder, folder);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("PR-41 One_0001_A.rtf")));
    QFile kept(folder + QStringLiteral("PR-42 Two_0001_A.rtf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("PR-44 Draft of a PDF type_0001_A.rtf")))
        << "an officer gets a draft of a PDF type in its own format";
    // A saved file belongs to the user and can be written to, unlike the read-only copies made for
    // opening and for the clipboard.
    EXPECT_FALSE(readOnly(folder + QStringLiteral("PR-41 One_0001_A.rtf")));
    const ui::ScriptedPrompt::Box& dialog = prompt().boxes()[1];
    EXPECT_EQ(dialog.kind, ui::ScriptedPrompt::Kind::ChooseFolder);
    EXPECT_EQ(dialog.title, QStringLiteral("Save Documents In..."));
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Documented Information"));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Not all documents could be saved!\r\n")
                                           + QString(50, QLatin1Char('x')) + QStringLiteral(" ..."));
    // Fails when an answer was left over or a box had none, which catches a box added or dropped
    // even if the files came out right.
    EXPECT_TRUE(prompt().planUsedExactly()) << prompt().planErrors().join(QStringLiteral("; ")).toStdString();

    // An ordinary user gets the PDF, under the name typed for the one file;
    // cancelling the dialog still reports.
    prompt().clear();
    gCurrentUser.ZAVAccessLevel = kLevelUser;
    // With a single row tagged the dialog asks for a file name and not for a folder, and the
    // suggested name already carries .pdf although the source is .rtf.
    for (int r = 0; r < grid_.count(); ++r)
        grid_.setCell(r, QStringLiteral("Tag"), r == rowOf(44) ? QStringLiteral("True") : QStringLiteral("False"));
    prompt().queueText(folder + QStringLiteral("x.pdf"));
    SaveTaggedDocumentsAs(grid_);
    EXPECT_EQ(prompt().boxes().first().kind, ui::ScriptedPrompt::Kind::SaveFile);
    EXPECT_EQ(prompt().boxes().first().suggestedName, QStringLiteral("PR-44 Draft of a PDF type_0001_A.pdf"));
    EXPECT_TRUE(isPdf(folder + QStringLiteral("x.pdf")));
    // The PDF is made under the name typed, so neither a file under the suggested name nor the
    // .rtf copy in the clip folder may remain.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("PR-44 Draft of a PDF type_0001_A.pdf")));
    EXPECT_FALSE(QFileInfo::exists(gClipCopyPath + QStringLiteral("/PR-44 Draft of a PDF type_0001_A.rtf")));
    prompt().clear();
    grid_.setCell(rowOf(43), QStringLiteral("Tag"), QStringLiteral("True"));
    prompt().queueCancel();
    SaveTaggedDocumentsAs(grid_);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Save Documented Information"));
}

// One file is saved under the name typed for it, with its extension added
// when the name has none; several keep every letter of their titles.
TEST_P(DocumentFilesTest, SaveAsKeepsTheNameTypedAndEveryLetter)
{
    addFiled(41, 2, QStringLiteral("PR-41"), QStringLiteral("Kraków & Gdańsk – plan"), 0);
    addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Łódź „Zielona” ćma"), 0);
    load();
    const QString folder = zavtest::currentHome().path() + QStringLiteral("/chosen/");
    QDir().mkpath(folder);
    grid_.setCell(rowOf(41), QStringLiteral("Tag"), QStringLiteral("True"));
    // The last case shows why a dot is not enough to count as an extension: "v1.2 plan" has the
    // suffix "2 plan" by a plain split at the dot, yet it still has to get .rtf.
    const struct
    {
        QString typed;
        QString saved;
    } cases[] = {{QStringLiteral("Kraków & Gdańsk – mój plan.rtf"), QStringLiteral("Kraków & Gdańsk – mój plan.rtf")},
                 {QStringLiteral("Plan bez rozszerzenia"), QStringLiteral("Plan bez rozszerzenia.rtf")},
                 {QStringLiteral("v1.2 plan"), QStringLiteral("v1.2 plan.rtf")}};
    for (const auto& c : cases) {
        prompt().clear();
        prompt().queueText(folder + c.typed);
        SaveTaggedDocumentsAs(grid_);
        // The suggestion comes from the document, so it is the same in each round whatever was
        // typed in the one before.
        EXPECT_EQ(prompt().boxes().first().suggestedName, QStringLiteral("PR-41 Kraków & Gdańsk – plan_0001_A.rtf"));
        EXPECT_TRUE(QFileInfo::exists(folder + c.saved)) << c.saved.toStdString();
        EXPECT_EQ(contents(folder + c.saved), rtf("Document text"));
        EXPECT_TRUE(prompt().planUsedExactly()) << prompt().planErrors().join(QStringLiteral("; ")).toStdString();
    }
    prompt().clear();
    tagAll();
    QDir().mkpath(folder + QStringLiteral("many"));
    // The folder is given without a closing slash, unlike in the test above. The files still have
    // to land inside it and not beside it under a joined name.
    prompt().queueText(folder + QStringLiteral("many"));
    SaveTaggedDocumentsAs(grid_);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("many/PR-41 Kraków & Gdańsk – plan_0001_A.rtf")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("many/PR-42 Łódź „Zielona” ćma_0001_A.rtf")));
    EXPECT_EQ(boxes().size(), 1) << "the folder box alone: " << boxes().join(QStringLiteral("; ")).toStdString();
}

TEST_P(DocumentFilesTest, ClipboardGetsTheFilesMade)
{
    addFiled(41, 2, QStringLiteral("PR-41"), QStringLiteral("Draft"), 0);
    addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Approved"), 4);
    addFiled(43, 2, QStringLiteral("PR-43"), QStringLiteral("No file"), 0, {});
    addFiled(44, 2, QStringLiteral("PR-44"), QStringLiteral("Already PDF"), 4, QStringLiteral(".pdf"));
    load();
    QDir().mkpath(gClipCopyPath);
    // A file from an earlier clip copy. It must be gone afterwards, because the folder is to hold
    // just what the clipboard now offers.
    write(gClipCopyPath + QStringLiteral("/left over.txt"), "old");
    tagAll();
    const QStringList made = ClipCopyTaggedDocuments(grid_, false);
    // The draft keeps its own format, while the approved document becomes a PDF although its type
    // is the ordinary one. The document that is a PDF already is passed on as it is, and the row
    // without a file adds nothing.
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
    // With no row tagged the call still clears up: the files of the previous call leave the folder
    // and the clipboard, so an old selection cannot be pasted by mistake.
    EXPECT_TRUE(ClipCopyTaggedDocuments(grid_, true).isEmpty());
    EXPECT_TRUE(QDir(gClipCopyPath).isEmpty());
    EXPECT_TRUE(sys::filesOnClipboard().isEmpty());
}

TEST_P(DocumentFilesTest, ApprovedDocumentsWorkbookReadBack)
{
    // The code "0042" has leading zeros that a number cell would lose, which makes it the case for
    // codes being written as text.
    addFiled(41, 2, QStringLiteral("0042"), QStringLiteral("Quality Plan"), 4);
    addFiled(42, 2, QString(), QStringLiteral("Untitled"), 0, {}, QStringLiteral("https://example.com/z"));
    addFiled(43, 2, QStringLiteral("PR-43"), QStringLiteral("Untagged"), 4);
    // The dates are set by SQL because addFiled takes none. The afternoon time checks the change
    // to a twelve-hour clock: 14:05 has to read 02:05 PM.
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
        // A fatal check, since the pointer is used on the next lines. The width is accepted from
        // the wanted value up to one unit above it, as writers add a little padding to the column.
        ASSERT_NE(sheet.column(column), nullptr) << column;
        EXPECT_GE(sheet.column(column)->width, width) << column;
        EXPECT_LT(sheet.column(column)->width, width + 1) << column;
    }
    EXPECT_TRUE(book.cellStyle(sheet, QStringLiteral("B3")).italic);
    EXPECT_EQ(sheet.text(QStringLiteral("A4")), QStringLiteral("1"));
    EXPECT_EQ(sheet.text(QStringLiteral("C4")), QStringLiteral("0042"));
    // Either sign of text will do: the quote prefix in the style, or a cell type that is set. In a
    // workbook a cell without a type is a number.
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
    // The headings are in row 3 and the two tagged documents in rows 4 and 5, so the filter spans
    // A3 to N5. The untagged third document would have made it N6.
    EXPECT_EQ(sheet.autoFilter, QStringLiteral("A3:N5"));
    // The closing line stands three rows below the last one used: 3 for the headings, plus 2
    // documents, plus 3 gives A8. Without documents the same sum gives A6, as checked further
    // down.
    EXPECT_TRUE(sheet.text(QStringLiteral("A8")).startsWith(QStringLiteral("Printed on Dec 16 2026  ")));
    EXPECT_EQ(catcher.opened.size(), 1);

    for (int r = 0; r < grid_.count(); ++r)
        grid_.setCell(r, QStringLiteral("Tag"), QStringLiteral("False"));
    // An empty selection still produces a workbook, with headings and closing line but no filter,
    // and a box says that the report is empty.
    const zavtest::XSheet empty = zavtest::XlsxBook(SendDocInfoToExcel(grid_)).sheet(QStringLiteral("Sheet1"));
    EXPECT_TRUE(empty.text(QStringLiteral("A6")).startsWith(QStringLiteral("Printed on ")));
    EXPECT_TRUE(empty.autoFilter.isEmpty());
    EXPECT_EQ(boxes().last(), QStringLiteral("DVX - Document List Report|Requested report is empty.\r\nPlease tag "
                                             "documents to include in this report."));
}

// A copy is reused only when it is the source's own: a planted file with the
// source's name, size and time is replaced, and two documents whose names
// clean to one each open their own.
TEST_P(DocumentFilesTest, LocalCopyIsReusedOnlyWhenItIsTheSourcesOwn)
{
    // The dot is dropped in cleaning, so both documents come to "P1 Plan_0001_A.rtf". They stay
    // apart because the folder holds the id: Z000000042 for the one and Z000000043 for the other.
    const QString first = addFiled(42, 2, QStringLiteral("P.1"), QStringLiteral("Plan"), 4);
    const QString second = addFiled(43, 2, QStringLiteral("P1"), QStringLiteral("Plan"), 4);
    write(second, rtf("Another plan"));
    load();
    zavtest::UrlCatcher catcher;
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    OpenDocumentFile(grid_, rowOf(43), 0, nullptr);
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_NE(catcher.opened[0], catcher.opened[1]);
    EXPECT_EQ(contents(catcher.opened[0].toLocalFile()), contents(first));
    EXPECT_EQ(contents(catcher.opened[1].toLocalFile()), contents(second));
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    EXPECT_EQ(contents(catcher.opened.last().toLocalFile()), contents(first)) << "the first again, not the second";

    // Planted: the same size and time, other bytes.
    const QString copy = catcher.opened[0].toLocalFile();
    // Copies are read-only, so the write permission has to be given back before the test can
    // replace the bytes.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    QByteArray planted = contents(first);
    // The replacement has nine letters for eight, which makes the file one byte longer. The resize
    // cuts it back to the source's size at the cost of the closing brace, so size and time both
    // match and only the bytes differ.
    planted.replace("Document", "Forgedxxx");
    planted.resize(contents(first).size());
    write(copy, planted);
    SetFileTimes(copy, QFileInfo(first).lastModified());
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    EXPECT_EQ(catcher.opened.last().toLocalFile(), copy);
    EXPECT_EQ(contents(copy), contents(first)) << "a planted copy is not handed out";
    EXPECT_TRUE(readOnly(copy));

    // A PDF planted with the time of the one made is made again.
    const QString source = addFiled(44, 3, QStringLiteral("PR-44"), QStringLiteral("Handed out"), 4);
    // Document 44 was filed after the first load, so its row is found only after this one.
    load();
    OpenDocumentFile(grid_, rowOf(44), 0, nullptr);
    const QString pdf = localCopy(44, QStringLiteral("PR-44 Handed out_0001_A.pdf"));
    ASSERT_EQ(catcher.opened.last().toLocalFile(), pdf);
    ASSERT_TRUE(isPdf(pdf));
    const QDateTime made = QFileInfo(pdf).fileTime(QFileDevice::FileMetadataChangeTime);
    OpenDocumentFile(grid_, rowOf(44), 0, nullptr);
    EXPECT_EQ(QFileInfo(pdf).fileTime(QFileDevice::FileMetadataChangeTime), made) << "the PDF made is reused";
    QFile::setPermissions(pdf, QFile::permissions(pdf) | QFileDevice::WriteOwner);
    write(pdf, "%PDF-1.4 forged");
    SetFileTimes(pdf, QFileInfo(source).lastModified());
    OpenDocumentFile(grid_, rowOf(44), 0, nullptr);
    EXPECT_EQ(catcher.opened.last().toLocalFile(), pdf);
    // The planted bytes begin with "%PDF-" and would satisfy isPdf by themselves, so the contents
    // are compared first.
    EXPECT_NE(contents(pdf), QByteArray("%PDF-1.4 forged"));
    EXPECT_TRUE(isPdf(pdf));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QStringLiteral("; ")).toStdString();
}

// The names of one hand-out are its own, and each fits a Linux file name
// (255 bytes), cut between whole characters.
TEST_P(DocumentFilesTest, HandOutNamesAreUniqueAndFitAFileName)
{
    // The ending "_0001_A.rtf" takes 11 bytes, which leaves 244 of the 255. That holds 122 letters
    // of two bytes (244), 81 pairs of e and accent (243) and 61 emoji of four bytes (244). The
    // plain x title stops at 200 letters, well before the byte limit, so the length is capped in
    // characters too.
    const struct
    {
        QString title;
        QString kept;  // what the name begins with
    } cases[] = {
        {QString(250, QLatin1Char('x')), QString(200, QLatin1Char('x'))},
        {QString(150, QChar(0x017C)), QString(122, QChar(0x017C))},                          // ż, two bytes
        {QStringLiteral("e\u0301").repeated(100), QStringLiteral("e\u0301").repeated(81)},  // e and its accent
        {QStringLiteral("\U0001F600").repeated(100), QStringLiteral("\U0001F600").repeated(61)},
        {QStringLiteral("Kraków & Gdańsk – plan"), QStringLiteral("Kraków & Gdańsk – plan")},
    };
    // The cases get the ids 50 to 54 in order. The check at the end relies on it: document 51 is
    // the second case, cases[1].
    int id = 50;
    for (const auto& c : cases)
        addFiled(id++, 2, QString(), c.title, 0);
    addFiled(42, 2, QStringLiteral("P.1"), QStringLiteral("Plan"), 0);
    addFiled(43, 2, QStringLiteral("P1"), QStringLiteral("Plan"), 0);
    write(gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000043 0001 A.rtf"), rtf("Another plan"));
    load();
    tagAll();
    const QStringList made = ClipCopyTaggedDocuments(grid_, false);
    // Five titles from the table and the two documents that share a name. Losing one would mean
    // that a file overwrote another.
    ASSERT_EQ(made.size(), 7) << made.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(sys::filesOnClipboard(), made);
    QStringList names;
    for (const QString& path : made) {
        const QString name = QFileInfo(path).fileName();
        names << name;
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        EXPECT_LE(name.toUtf8().size(), 255) << path.toStdString();
        // A name cut in the middle of a character would show the replacement character when read
        // back as text.
        EXPECT_FALSE(name.contains(QChar(QChar::ReplacementCharacter)));
    }
    for (const auto& c : cases) {
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const QString& n) { return n == c.kept + QStringLiteral("_0001_A.rtf"); });
        EXPECT_NE(found, names.end()) << c.kept.toStdString();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("P1 Plan_0001_A.rtf")));
    // The number goes before the extension, so the file keeps its kind. The two contents are
    // compared next, since equal ones would mean that one document was copied twice.
    EXPECT_TRUE(names.contains(QStringLiteral("P1 Plan_0001_A (2).rtf")));
    EXPECT_NE(contents(gClipCopyPath + QStringLiteral("/P1 Plan_0001_A.rtf")),
              contents(gClipCopyPath + QStringLiteral("/P1 Plan_0001_A (2).rtf")));

    // A local copy with such a title opens too.
    zavtest::UrlCatcher catcher;
    // An ordinary user is needed because the document is a draft, which an officer would open in
    // place without a local copy.
    gCurrentUser.ZAVAccessLevel = kLevelUser;
    OpenDocumentFile(grid_, rowOf(51), 0, nullptr);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), localCopy(51, cases[1].kept + QStringLiteral("_0001_A.rtf")));
    EXPECT_TRUE(QFileInfo(catcher.opened[0].toLocalFile()).isFile());
}

// The whole name is cleaned, the stored version part too, and a name with
// nothing left is still a visible one.
TEST(HandOutNamesTest, EveryPartIsCleanedAndNoNameIsHidden)
{
    // Slashes, colons and control characters vanish and blanks in the version part become
    // underscores: " 00:01\x01 A" gives "_0001_A". An empty code adds no leading blank. "Document"
    // stands in only when nothing at all is left, so "..." with a version part stays "_0001_A".
    // The blank after \x01 ends the escape; a hex digit there would be read as part of it.
    const struct
    {
        const char* code;
        const char* title;
        const char* suffix;
        const char* name;
    } cases[] = {
        {"PR-1", "Plan", " 0001 A", "PR-1 Plan_0001_A"},
        {"", "Plan", " 0001/A", "Plan_0001A"},
        {"", "Plan", " 0001\\..\\A", "Plan_0001A"},
        {"", "Plan", " 00:01\x01 A", "Plan_0001_A"},
        {"", "...", "", "Document"},
        {"", ". . .", "", "Document"},
        {"..", "", "", "Document"},
        {"", "...", " 0001 A", "_0001_A"},
    };
    for (const auto& c : cases) {
        // A new object for each case, because it remembers the names it gave. Two cases come to
        // "Plan_0001A", and with a shared object the second would get a number.
        docshared::HandOutNames names;
        EXPECT_EQ(names.take(QString::fromUtf8(c.code), QString::fromUtf8(c.title), QString::fromUtf8(c.suffix),
                             {QStringLiteral(".docx"), QStringLiteral(".pdf")}),
                  QString::fromUtf8(c.name))
            << c.code << "|" << c.title << "|" << c.suffix;
    }
    // The same object is asked twice on purpose: two titles that clean away to nothing still get
    // different names.
    docshared::HandOutNames names;
    EXPECT_EQ(names.take(QString(), QStringLiteral("..."), QString(), {QStringLiteral(".docx")}),
              QStringLiteral("Document"));
    EXPECT_EQ(names.take(QString(), QStringLiteral("///"), QString(), {QStringLiteral(".docx")}),
              QStringLiteral("Document (2)"));
}

// Without a PDF the user is told, and an ordinary user is not handed the
// editable file of a type given out as PDF only.
TEST_P(DocumentFilesTest, PdfThatCannotBeMadeIsSaid)
{
    const QString source = addFiled(42, 3, QStringLiteral("PR-42"), QStringLiteral("Plan"), 4);
    addFiled(43, 3, QStringLiteral("PR-43"), QStringLiteral("Draft"), 0);
    load();
    const QString folder = zavtest::currentHome().path() + QStringLiteral("/chosen/");
    QDir().mkpath(folder);
    const struct
    {
        const char* body;  // the stand-in; "" for no LibreOffice at all
        const char* why;
    } cases[] = {{"", "LibreOffice, which makes the PDF copies, is not installed on this computer."},
                 {"exit 1", "LibreOffice could not make a PDF of this file."},
                 // A whole PDF left by a run that failed is not taken; nor
                 // is an empty or a cut one left by a run that ended well.
                 {"whole, exit 1", "LibreOffice could not make a PDF of this file."},
                 {"empty", "LibreOffice could not make a PDF of this file."},
                 {"cut", "LibreOffice could not make a PDF of this file."}};
    // Turns the short labels of the table into scripts. Other bodies pass through unchanged as
    // shell text, so "" means no script and "exit 1" is run as it stands.
    const auto bodyOf = [](const char* body) {
        const QByteArray b(body);
        if (b == "whole, exit 1")
            return writesPdf(kWholePdf, 1);
        if (b == "empty")
            return writesPdf("", 0);
        if (b == "cut")
            return writesPdf(QByteArray(kWholePdf).left(30), 0);
        return b;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.body) + ": " + c.why);
        StandInOffice office{bodyOf(c.body)};
        // The part common to the messages for opening and saving. What is done instead, or that
        // nothing is, follows it and depends on the user's level and the action.
        const QString text = QStringLiteral("The PDF copy of PR-42 Plan_0001_A.pdf could not be made.\r\n\r\n")
            + QLatin1String(c.why) + QStringLiteral("\r\nThe document's own file is unchanged.\r\n\r\n");
        zavtest::UrlCatcher catcher;
        // Set anew in each round, because the second half of the loop changes the level to an
        // ordinary user.
        gCurrentUser.ZAVAccessLevel = kLevelOfficer;
        prompt().clear();
        OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(catcher.opened[0].toLocalFile(), localCopy(42, QStringLiteral("PR-42 Plan_0001_A.rtf")));
        EXPECT_TRUE(readOnly(catcher.opened[0].toLocalFile()));
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Documented Information|") + text
                                       + QStringLiteral("A read-only copy in its own format is opened instead.")});
        EXPECT_FALSE(QFileInfo::exists(localCopy(42, QStringLiteral("PR-42 Plan_0001_A.pdf"))))
            << "no PDF is left to be handed out";

        gCurrentUser.ZAVAccessLevel = kLevelUser;
        // Removes the read-only .rtf made for the officer above. Left in place, it would make the
        // check that an ordinary user gets no editable copy fail for the wrong reason.
        QDir(localCopy(42, QString())).removeRecursively();
        prompt().clear();
        OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
        // The count is still 1 from the officer's opening, as both share this round's catcher.
        EXPECT_EQ(catcher.opened.size(), 1) << "nothing opened";
        EXPECT_FALSE(QFileInfo::exists(localCopy(42, QStringLiteral("PR-42 Plan_0001_A.rtf"))));
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Documented Information|") + text
                                       + QStringLiteral("This document is handed out only as PDF.")});

        for (int r = 0; r < grid_.count(); ++r)
            grid_.setCell(r, QStringLiteral("Tag"), r == rowOf(42) ? QStringLiteral("True") : QStringLiteral("False"));
        prompt().clear();
        prompt().queueText(folder + QStringLiteral("Plan.pdf"));
        SaveTaggedDocumentsAs(grid_);
        EXPECT_TRUE(QDir(folder).isEmpty()) << "no native file saved in its place";
        ASSERT_EQ(boxes().size(), 3) << boxes().join(QStringLiteral("; ")).toStdString();
        // When saving, the message names the file as the user typed it, Plan.pdf, and not the name
        // made up from code, title and version.
        EXPECT_EQ(boxes()[1], QStringLiteral("ZAV - Save Document|")
                                  + QString(text).replace(QStringLiteral("PR-42 Plan_0001_A.pdf"), QStringLiteral("Plan.pdf"))
                                  + QStringLiteral("This document is handed out only as PDF, so it was not saved."));
        EXPECT_EQ(boxes()[2], QStringLiteral("ZAV - Save Documented Information|Not all documents could be saved!\r\n"
                                             "PR-42 Plan"));

        prompt().clear();
        // The level is still that of an ordinary user, so the document is left out of the
        // clipboard altogether and the second box names it.
        EXPECT_TRUE(ClipCopyTaggedDocuments(grid_, false).isEmpty());
        EXPECT_TRUE(QDir(gClipCopyPath).isEmpty());
        ASSERT_EQ(boxes().size(), 2);
        EXPECT_EQ(boxes()[1], QStringLiteral("DVX - Clip Copy File|These tagged Documents have no PDF copy and were "
                                             "left off the Clipboard:\r\nPR-42 Plan"));
        EXPECT_EQ(contents(source), rtf("Document text"));
    }

    // Once LibreOffice works the PDF is made afresh: no earlier failure's
    // file is handed out.
    StandInOffice working{writesPdf(kWholePdf, 0)};
    // The last round ended as an ordinary user with the local folder removed, so the PDF opened
    // below can come only from this working run.
    gCurrentUser.ZAVAccessLevel = kLevelOfficer;
    zavtest::UrlCatcher catcher;
    prompt().clear();
    OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
    ASSERT_EQ(catcher.opened.size(), 1);
    const QString pdf = localCopy(42, QStringLiteral("PR-42 Plan_0001_A.pdf"));
    EXPECT_EQ(catcher.opened[0].toLocalFile(), pdf);
    EXPECT_EQ(contents(pdf), QByteArray(kWholePdf));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QStringLiteral("; ")).toStdString();
}

// LibreOffice's output is read as it comes and not kept: a run that says
// a quarter of a gigabyte costs no such memory, and its PDF still counts.
TEST_P(DocumentFilesTest, LibreOfficesOutputIsNotKept)
{
    const QString source = addFiled(42, 3, QStringLiteral("PR-42"), QStringLiteral("Plan"), 4);
    StandInOffice office{"/usr/bin/head -c 268435456 /dev/zero\n" + writesPdf(kWholePdf, 0)};
    const QString target = zavtest::currentHome().path() + QStringLiteral("/made.pdf");
    struct rusage before = {};
    ::getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(ConvertToPdfFile(source, target, false), OfficeRun::Done);
    struct rusage after = {};
    ::getrusage(RUSAGE_SELF, &after);
    // On Linux ru_maxrss is the highest use so far, in kilobytes, so a buffer freed again before
    // the second reading still counts. The limit is 64 MiB, a quarter of what the run prints.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes more at the peak";
    EXPECT_EQ(contents(target), QByteArray(kWholePdf));
}

TEST_P(DocumentFilesTest, PrintingWithLibreOffice)
{
    const QString one = addFiled(41, 2, QStringLiteral("PR-41"), QStringLiteral("One"), 0);
    const QString two = addFiled(42, 2, QStringLiteral("PR-42"), QStringLiteral("Two"), 0);
    load();
    tagAll();
    // An empty command selects the program's own, which runs LibreOffice. Without this the test
    // would use whatever a previous one had set.
    SetPrintCommand({});
    {
        StandInOffice missing{QByteArray()};
        prompt().queueAnswer(ui::Answer::OK);
        PrintTaggedDocuments(grid_, nullptr);
        EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Print Documented Information|Nothing was printed: LibreOffice, "
                                                 "which prints the documents, is not installed on this computer."));
    }
    {
        // Appends one line for each run, so two lines show that the two documents were printed by
        // two runs and in the order of the rows.
        StandInOffice printer{"echo \"$@\" >> \"$DIR/args\""};
        prompt().clear();
        prompt().queueAnswer(ui::Answer::OK);
        PrintTaggedDocuments(grid_, nullptr);
        EXPECT_EQ(boxes().size(), 1) << boxes().join(QStringLiteral("; ")).toStdString();
        const QStringList lines = QString::fromUtf8(contents(printer.folder + QStringLiteral("/args"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" -p ") + one)) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" -p ") + two));
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("--headless ")));
    }
    {
        StandInOffice failing{"exit 3"};
        prompt().clear();
        prompt().queueAnswer(ui::Answer::OK);
        PrintTaggedDocuments(grid_, nullptr);
        EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Print Documented Information|Not all documents could be printed!"));
    }
    {
        // A printer that never answers: the box names the file and Cancel
        // stops LibreOffice and the rest.
        StandInOffice hanging{kNeverEnds};
        prompt().clear();
        prompt().queueAnswer(ui::Answer::OK);
        QString label;
        QTimer canceller;
        // PrintTaggedDocuments does not return while the printer hangs, so the click has to come
        // from a timer fired by the event loop running under the box. Until the box with the right
        // object name is up, the handler just waits for the next tick.
        QObject::connect(&canceller, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QLatin1String("dlgPrintProgress"))
                return;
            // Stopped before the click, since the box closes as a result and a later tick could
            // meet another window.
            canceller.stop();
            label = box->labelText();
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
        });
        canceller.start(50);
        PrintTaggedDocuments(grid_, nullptr);
        EXPECT_EQ(label, QStringLiteral("Printing Z000000041 0001 A.rtf ..."));
        // The count is 2 of two: the document being printed when Cancel was pressed counts as not
        // printed, as does the one not yet begun.
        EXPECT_EQ(boxes().last(), QStringLiteral("ZAV - Print Documented Information|Printing was cancelled: 2 of the "
                                                 "tagged documents were not printed."));
        const qint64 pid = contents(hanging.folder + QStringLiteral("/pid")).trimmed().toLongLong();
        ASSERT_GT(pid, 0);
        // Signal 0 sends nothing and just asks whether the process exists. The script runs exec,
        // so the id it wrote is that of the sleeping process itself. An ended process still exists
        // until its parent has waited for it, so this also shows that it was collected.
        EXPECT_NE(::kill(pid_t(pid), 0), 0) << "LibreOffice is stopped";
    }
}

// A LibreOffice that never ends: the window goes on answering (a timer
// fires), the box names the file, and a cancel or a kill stops the
// conversion and leaves the stored file as it was, and the user is told.
TEST_P(DocumentFilesTest, ConversionRunsBesideTheWindowAndStops)
{
    const QString source = addFiled(42, 3, QStringLiteral("PR-42"), QStringLiteral("Plan"), 4);
    load();
    const struct
    {
        bool kill;
        const char* why;
    } cases[] = {{false, "The conversion was cancelled."}, {true, "LibreOffice stopped before the PDF was made."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StandInOffice office{kNeverEnds};
        // Removes the copy left by the round before, so what is opened in this round was made in
        // it.
        QDir(localCopy(42, QString())).removeRecursively();
        prompt().clear();
        int ticks = 0;
        QString label;
        qint64 pid = 0;
        QTimer tick;
        // Counts only while events are handled. If the conversion blocked the window, the count
        // would stand still and the check for ten ticks would fail.
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(20);
        QTimer stopper;
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            // Waits for ten ticks of 20 ms and then for a process id, so the stop comes while
            // LibreOffice is running and not before it has started.
            if (!box || box->objectName() != QLatin1String("dlgPdfProgress") || ticks < 10)
                return;
            pid = contents(office.folder + QStringLiteral("/pid")).trimmed().toLongLong();
            if (pid <= 0)
                return;
            label = box->labelText();
            stopper.stop();
            // The two ways to end the run lead to different reasons in the box: SIGKILL looks like
            // LibreOffice stopping by itself, the button like the user's wish. The rest of the
            // outcome is the same for both.
            if (c.kill)
                ::kill(pid_t(pid), SIGKILL);
            else if (auto* cancel = box->findChild<QPushButton*>())
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        stopper.start(50);
        zavtest::UrlCatcher catcher;
        QElapsedTimer took;
        took.start();
        OpenDocumentFile(grid_, rowOf(42), 0, nullptr);
        EXPECT_LT(took.elapsed(), 60000);
        EXPECT_GE(ticks, 10) << "the window answered while LibreOffice ran";
        EXPECT_EQ(label, QStringLiteral("Making the PDF of PR-42 Plan_0001_A.rtf ..."));
        ASSERT_GT(pid, 0);
        EXPECT_NE(::kill(pid_t(pid), 0), 0) << "LibreOffice is stopped";
        EXPECT_TRUE(contents(office.folder + QStringLiteral("/args")).contains("--convert-to pdf"));
        EXPECT_EQ(contents(source), rtf("Document text")) << "the stored file is as it was";
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Documented Information|The PDF copy of PR-42 "
                                                      "Plan_0001_A.pdf could not be made.\r\n\r\n")
                                       + QLatin1String(c.why)
                                       + QStringLiteral("\r\nThe document's own file is unchanged.\r\n\r\nA read-only "
                                                        "copy in its own format is opened instead.")});
        // The officer still gets the document, as a copy in its own format, even after cancelling
        // the PDF.
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(contents(catcher.opened[0].toLocalFile()), rtf("Document text"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box has gone";
    }
}

// A stand-in that logs each run's file count in $DIR/runs, writes a whole
// PDF of each file it is given but a cut one for a name with "Bad" in it,
// and fails a run of several files when told so (the file $DIR/fail-many).
const char* const kBatchOffice =
    "out=''; prev=''; count=0\n"
    "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; prev=\"$a\"; done\n"
    "for a in \"$@\"; do case \"$a\" in /*) [ \"$a\" != \"$out\" ] && count=$((count+1));; esac; done\n"
    "echo $count >> \"$DIR/runs\"\n"
    "[ $count -gt 1 ] && [ -e \"$DIR/fail-many\" ] && exit 1\n"
    "for a in \"$@\"; do case \"$a\" in /*) if [ \"$a\" != \"$out\" ]; then n=\"${a##*/}\"; n=\"${n%.*}\";"
    " case \"$n\" in *Bad*) printf '%s' '%PDF-1.4 cut' > \"$out/$n.pdf\";;"
    " *) printf '%s\\n' '%PDF-1.4' 'trailer << >>' '%%EOF' > \"$out/$n.pdf\";; esac; fi;; esac; done\n"
    "exit 0";

// A clip copy whose PDFs stop coming out half-way names every PDF not
// made, not only the first.
TEST_P(DocumentFilesTest, AClipCopyNamesEveryPdfNotMade)
{
    addFiled(51, 3, QStringLiteral("PR-51"), QStringLiteral("One"), 4);
    addFiled(52, 3, QStringLiteral("PR-52"), QStringLiteral("Bad two"), 4);
    addFiled(53, 3, QStringLiteral("PR-53"), QStringLiteral("Bad three"), 4);
    addFiled(54, 3, QStringLiteral("PR-54"), QStringLiteral("Bad four"), 4);
    load();
    tagAll();
    // Writes a cut PDF for the three names with "Bad" in them and still ends with code 0, so the
    // failure shows only when the files themselves are looked at.
    StandInOffice office{kBatchOffice};
    prompt().clear();
    const QStringList made = ClipCopyTaggedDocuments(grid_, false);
    EXPECT_EQ(made.size(), 4) << "the native files in place of the PDFs not made";
    ASSERT_FALSE(boxes().isEmpty());
    // The first box closes with the number and the names of the missing PDFs, in the order of the
    // rows; PR-51, whose PDF came out whole, is not among them.
    EXPECT_TRUE(boxes()[0].endsWith(QStringLiteral("\r\n\r\nThese 3 PDF files were not made:\r\n"
                                                   "PR-52 Bad two_0001_A.pdf\r\nPR-53 Bad three_0001_A.pdf\r\n"
                                                   "PR-54 Bad four_0001_A.pdf")))
        << boxes()[0].toStdString();
}

// Several documents saved as PDF go through one LibreOffice run, each PDF
// checked on its own: the one that came out cut is said by name and saved
// in its own format; a run that fails counts for none of its files, which
// are then made one by one.
TEST_P(DocumentFilesTest, SavingSeveralAsPdfTakesOneLibreOfficeRun)
{
    addFiled(41, 3, QStringLiteral("PR-41"), QStringLiteral("One"), 4);
    addFiled(42, 3, QStringLiteral("PR-42"), QStringLiteral("Two"), 4);
    addFiled(43, 3, QStringLiteral("PR-43"), QStringLiteral("Bad three"), 4);
    addFiled(44, 3, QStringLiteral("PR-44"), QStringLiteral("Four"), 4);
    load();
    tagAll();
    StandInOffice office{kBatchOffice};
    const QString folder = zavtest::currentHome().path() + QStringLiteral("/chosen/");
    const QStringList whole{QStringLiteral("PR-41 One_0001_A.pdf"), QStringLiteral("PR-42 Two_0001_A.pdf"),
                            QStringLiteral("PR-44 Four_0001_A.pdf")};
    // The log holds one line for each run with its number of files. Normally that is a single "4".
    // When the run of several fails, "4" is followed by four times "1", as each document is then
    // tried alone, which the script lets through.
    const struct
    {
        bool failMany;
        QByteArray runs;  // the files of each LibreOffice run
    } cases[] = {{false, "4\n"}, {true, "4\n1\n1\n1\n1\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failMany ? "a run of several fails" : "one run");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The script appends to its log, so the lines of the round before have to go first.
        QFile::remove(office.folder + QStringLiteral("/runs"));
        if (c.failMany)
            write(office.folder + QStringLiteral("/fail-many"), "");
        prompt().clear();
        prompt().queueText(folder);
        SaveTaggedDocumentsAs(grid_);
        EXPECT_EQ(contents(office.folder + QStringLiteral("/runs")), c.runs);
        QStringList expected = QStringList(whole) << QStringLiteral("PR-43 Bad three_0001_A.rtf");
        expected.sort();
        // Hidden files are listed too, so a scratch file left in the chosen folder would show. The
        // expected names are sorted because the PDFs and the one .rtf are put together from two
        // lists.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        for (const QString& pdf : whole)
            EXPECT_TRUE(IsWholePdf(folder + pdf)) << pdf.toStdString();
        // Skips the folder dialog, which is the first box. One message about PR-43 is to follow
        // and no closing report, since the document was saved, if in another format.
        EXPECT_EQ(boxes().mid(1), QStringList{QStringLiteral("ZAV - Save Document|The PDF copy of PR-43 Bad three_0001_A.pdf "
                                                      "could not be made.\r\n\r\nLibreOffice could not make a PDF of "
                                                      "this file.\r\nThe document's own file is unchanged.\r\n\r\n"
                                                      "It is saved in its own format instead.")});
        EXPECT_TRUE(QDir(gClipCopyPath).isEmpty()) << "no copy made for the conversion stays";
    }

    // The clipboard's copies too: one run, each PDF checked, in the rows'
    // order.
    QFile::remove(office.folder + QStringLiteral("/fail-many"));
    QFile::remove(office.folder + QStringLiteral("/runs"));
    prompt().clear();
    const QStringList made = ClipCopyTaggedDocuments(grid_, false);
    EXPECT_EQ(contents(office.folder + QStringLiteral("/runs")), QByteArray("4\n"));
    QStringList names;
    for (const QString& path : made)
        names << QFileInfo(path).fileName();
    // The .rtf of PR-43 keeps its place between the PDFs. The inner parentheses are needed because
    // the macro would otherwise split the list at its commas.
    EXPECT_EQ(names, (QStringList{QStringLiteral("PR-41 One_0001_A.pdf"), QStringLiteral("PR-42 Two_0001_A.pdf"),
                                  QStringLiteral("PR-43 Bad three_0001_A.rtf"), QStringLiteral("PR-44 Four_0001_A.pdf")}));
    for (const QString& path : made) {
        if (path.endsWith(QLatin1String(".pdf"))) {
            EXPECT_TRUE(IsWholePdf(path)) << path.toStdString();
        }
    }
    ASSERT_EQ(boxes().size(), 2) << boxes().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(boxes()[0].contains(QStringLiteral("PR-43 Bad three_0001_A.pdf could not be made")));
    EXPECT_EQ(boxes()[1], QStringLiteral("DVX - Clip Copy File|Some tagged Documents could not be converted to .PDF and "
                                         "have been copied to the Clipboard as native format."));

    // The user cancels the run: nothing is taken as made, and every document
    // not saved is named.
    StandInOffice hanging{kNeverEnds};
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    prompt().clear();
    prompt().queueText(folder);
    QTimer stopper;
    QString label;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        // Clicks only once the script has written its process id, so that a running conversion is
        // cancelled and not one still to be started.
        if (!box || box->objectName() != QLatin1String("dlgPdfProgress")
            || contents(hanging.folder + QStringLiteral("/pid")).trimmed().toLongLong() <= 0)
            return;
        label = box->labelText();
        stopper.stop();
        if (auto* cancel = box->findChild<QPushButton*>())
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    stopper.start(50);
    SaveTaggedDocumentsAs(grid_);
    EXPECT_EQ(label, QStringLiteral("Making the PDF copies of 4 documents ..."));
    // Cancelling a run of several is not treated like a failed one: the documents are neither
    // tried one by one nor saved in their own format, even for an officer.
    EXPECT_TRUE(QDir(folder).isEmpty()) << QDir(folder).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(boxes().size(), 3) << boxes().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(boxes()[1].contains(QStringLiteral("The conversion was cancelled.")));
    // The report lists the documents by code and title, without version part or extension, and
    // includes PR-43, whose PDF would have been cut in any case.
    EXPECT_EQ(boxes()[2], QStringLiteral("ZAV - Save Documented Information|Not all documents could be saved!\r\n"
                                         "PR-41 One\r\nPR-42 Two\r\nPR-43 Bad three\r\nPR-44 Four"));
}

// Two programs of one computer (two users of one desk) open one document
// handed out as PDF only at the same time, each making its PDF afresh: each
// converts a copy of its own, so neither is refused.
TEST_P(DocumentFilesTest, TwoProgramsOpeningOnePdfOnlyDocumentAtOnceBothGetIt)
{
    const QString home = zavtest::currentHome().path();
    const QString source = home + QStringLiteral("/source/Z000000012 0001 A.rtf");
    write(source, rtf("Audit plan"));
    if (!CanConvertToPDF(source) || QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // The file that serves as the starting signal. It is written after both programs have started,
    // which lets their work overlap.
    const QString go = home + QStringLiteral("/go");
    // Held by pointer because a QProcess can be neither copied nor moved. Both have to stay alive
    // until the loop below has waited for them.
    std::vector<std::unique_ptr<QProcess>> users;
    for (const char* user : {"first", "second"}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Each user's own record of the copies made, so that both convert.
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/") + QLatin1String(user));
        process->setProcessEnvironment(env);
        // Error output goes straight to the test's own, which leaves standard output with just the
        // line that is compared below.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(ZAV_CONCURRENT_PDF_OPEN), {gCommonDocumentsPath, source, QStringLiteral("3"), go});
        ASSERT_TRUE(process->waitForStarted(60000));
        users.push_back(std::move(process));
    }
    write(go, "");
    for (auto& user : users) {
        // Allows nine minutes for each, since two real conversions run side by side.
        ASSERT_TRUE(user->waitForFinished(540000));
        EXPECT_EQ(user->exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(user->readAllStandardOutput()).trimmed(), QStringLiteral("opened 3"));
    }
    const QStringList left = QDir(gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/Z000000012"))
                                 .entryList(QDir::Files | QDir::Hidden);
    // Both programs made a PDF, but under the same name, so one file has to remain. Hidden files
    // are counted as well, which would reveal a scratch copy.
    ASSERT_EQ(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.first().endsWith(QLatin1String(".pdf"))) << "no scratch copy left beside the PDF";
}

// A read-only copy refused because the document changed while it was being
// copied says so, not only that the copy could not be made.
TEST_P(DocumentFilesTest, AHandOutCutShortSaysTheFileChangedDuringTheCopy)
{
    const QString source = zavtest::currentHome().path() + QStringLiteral("/source/Z000000044 0001 A.txt");
    // 48 MiB make the copy last long enough for the source to be cut while it is under way.
    write(source, QByteArray(48 * 1024 * 1024, 'n'));
    const QString folder = gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/Z000000044");
    // Made in advance because the cutter is given this folder and starts before the copy does.
    QDir().mkpath(folder);
    QString opened;
    bool cut = false;
    {
        zavtest::SourceCutter cutter(source, folder);
        opened = MakeLocalDocumentCopy(QStringLiteral("2"), source, QStringLiteral("Z000000044"), QStringLiteral("PR-44"),
                                       QStringLiteral("Plan"), QStringLiteral(" 0001 A"), QStringLiteral(".txt"), nullptr);
        cut = cutter.stop();
    }
    // If the copy was quicker than the cut, the checks below would say nothing about a changed
    // source, so the test stops with that reason.
    ASSERT_TRUE(cut) << "the copy ended before the file was cut";
    EXPECT_EQ(opened, QString());
    ASSERT_FALSE(boxes().isEmpty());
    // The cause is the last paragraph of the box, after the general words about the copy. The
    // empty path returned tells the caller that there is nothing to open.
    EXPECT_TRUE(boxes().last().endsWith(QStringLiteral("\r\n\r\nThe file to copy changed while it was being copied.")))
        << boxes().last().toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no part of a copy is left";
}

TEST_P(DocumentFilesTest, PathKinds)
{
    const QString home = zavtest::currentHome().path();
    const QString file = home + QStringLiteral("/kinds/file.txt");
    write(file, "x");
    // This folder holds a hidden file and "_Multi-File Mixed.txt". It is refused as an ordinary
    // folder and accepted as kind 4, unlike /kinds, which is kind 2.
    write(home + QStringLiteral("/multi/.hidden"), "x");
    write(home + QStringLiteral("/multi/_Multi-File Mixed.txt"), "x");
    // The six flags say which kinds the caller accepts, and -999 means that the path is none of
    // them. The web address gives 5 with the fourth flag and -999 when the first three are set
    // without it.
    EXPECT_EQ(ClassifyPath(QStringLiteral("https://x.org"), false, false, false, true, false, false), 5);
    EXPECT_EQ(ClassifyPath(QStringLiteral("https://x.org"), true, true, true, false, false, false), -999);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/kinds"), false, true, false, false, false, false), 2);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/kinds/"), false, true, false, false, false, false), 2);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/multi"), false, true, false, false, false, false), -999);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/multi"), false, false, true, false, false, false), 4);
    // The root is a folder as well, but it gets a kind of its own, 3, under the same flag that
    // gives 2 for /kinds.
    EXPECT_EQ(ClassifyPath(QStringLiteral("/"), false, true, false, false, false, false), 3);
    EXPECT_EQ(ClassifyPath(file, true, false, false, false, false, false), 1);
    // With the fifth or the sixth flag set, the existing file gives 0 in place of 1. The fifth
    // does not help a missing file, which still gives -999.
    EXPECT_EQ(ClassifyPath(file, true, false, false, false, true, false), 0);
    EXPECT_EQ(ClassifyPath(file, true, false, false, false, false, true), 0);
    EXPECT_EQ(ClassifyPath(home + QStringLiteral("/missing.txt"), true, false, false, false, true, false), -999);
    EXPECT_EQ(ClassifyPath(QString(), true, true, true, true, true, true), -999);
}

// TEST_P only describes the tests; without this line they would have no parameter to run with.
// HandOutNamesTest uses no database and is a plain TEST, so it does not depend on it.
ZAV_INSTANTIATE_DB_TEST(DocumentFilesTest);

}  // namespace documentstest
