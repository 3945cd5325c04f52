// The file of a new version on both engines: where it goes, the question
// before a file is replaced, its read-only state by status and source, the
// links recorded in place of a copy, and the template preview.
#include "DocumentsFixture.h"
#include "OfficePackageReader.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/TextHelpers.h"
#include "documents/DocumentFormat.h"
#include "documents/OfficeDocuments.h"
#include "documents/VersionFile.h"
#include "platform/sys/Folders.h"
#include "support/SmallDisk.h"
#include "support/SourceCutter.h"
#include "support/TempHome.h"
#include "support/UrlCatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace documentstest {

using namespace zav;

// Every test starts from document 42 with one variant and one version row, and with doc holding
// the same version in memory. CreateVersionFile gets doc and a VersionFileSource; the tests then
// compare four things that have to agree: the file in the folder, the version row, doc itself and
// the boxes shown.
class VersionFileTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Returning from the base SetUp does not stop this one, so a skip or a failure there has
        // to be asked for before the register is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        sys::setProgramDataFolder(QStringLiteral(ZAV_BUILD_DATA_DIR));
        DetectOfficeVersions();
        home = zavtest::currentHome().path();
        useRecordsRoot(home + QStringLiteral("/records/"));
        // The documents lie straight under the records root, so the version's file is expected in
        // "Folder 1" below gDocInfoRecordsPath.
        gDocInfoRecordsPath = gRecordsPath;
        gCommonDocumentsPath = home + QStringLiteral("/common/");
        clearRegister();
        addType(2, QStringLiteral("Procedure"));
        addDocument(42, 2, QStringLiteral("PR-42"), QStringLiteral("Welding"));
        addVariant(42, 1);
        addVersion({.document = 42, .repository = gDocInfoRecordsPath});
        // These values have to name the version that stored() looks up: document 42, variant 1,
        // level A. A change here needs the same change there.
        doc.CatalogueID = 42;
        doc.CategoryName = QStringLiteral("Procedure");
        doc.Title = QStringLiteral("Welding");
        doc.VariantLevel = 1;
        doc.VersionLevel = QStringLiteral("A");
        doc.FolderNo = 1;
        doc.FileNameExt = FileVersionSuffix(1, QStringLiteral("A"));
        doc.DateCreated = QStringLiteral("16/12/2026");
        // The path handed in has no extension, so the returned one is kept; the preview test
        // expects it to end in Template_2.docx.
        templatePath = CreateOfficeDocument(QStringLiteral("Word"), home + QStringLiteral("/Template_2"));
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too. The program data folder set there is emptied
        // here, so that it does not stay set for the next test.
        catcher.release();
        sys::setProgramDataFolder(QString());
        DocumentsTest::TearDown();
    }
    // A column holding NULL reads as an empty text here, so QString() in an expectation means that
    // nothing was recorded.
    QString stored(const char* column)
    {
        return field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QLatin1String(column),
                     QStringLiteral("fCatalogueID = 42 AND fVariantLevelID = 1 AND VersionLevel = 'A'"))
            .toString();
    }
    // Asks for the owner's write bit and not for QFileInfo::isWritable, which tells whether this
    // process may write and would be true for root whatever the bits say.
    static bool writable(const QString& path) { return QFileInfo(path).permissions() & QFileDevice::WriteOwner; }

    QString home;
    QString templatePath;
    DocumentRecord doc;
    // Collects the file and https addresses that get opened, so a test can count them in
    // catcher.opened.
    zavtest::UrlCatcher catcher{{QStringLiteral("file"), QStringLiteral("https")}};
};

TEST_P(VersionFileTest, TheFileTakesItsCatalogueNameAndItsStatusDecidesItsReadOnlyState)
{
    // The path is spelled out by hand once, which checks VersionFileBase itself; the other tests
    // can then build their target from it.
    const QString target = gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000042 0001 A.docx");
    EXPECT_EQ(VersionFileBase(doc) + QStringLiteral(".docx"), target);
    // Approved: a template copy is read-only, an imported file too; a new Office document never.
    struct Case
    {
        int option;
        const char* status;
        bool writableAfter;
    };
    const Case cases[] = {{kSourceTemplate, "APPROVED", false}, {kSourceTemplate, "DRAFT", true},
                          {kSourceImport, "CERT FINAL", false}, {kSourceNewOffice, "APPROVED", true}};
    for (const Case& c : cases) {
        // Without the file of the round before there is no overwrite question, and the test ends
        // by expecting no box at all.
        QFile::remove(target);
        doc.WorkStatus = QLatin1String(c.status);
        VersionFileSource source;
        source.option = c.option;
        source.officeKind = QStringLiteral("Word");
        source.templatePath = templatePath;
        // The leading blank and the trailing tab have to be trimmed before the import can find the
        // file. The fields for all three sources are filled in each round; the option decides
        // which of them counts.
        source.typedPath = QStringLiteral(" ") + templatePath + QStringLiteral("\t");
        CreateVersionFile(doc, source, nullptr);
        ASSERT_TRUE(QFileInfo(target).isFile()) << c.option << c.status;
        EXPECT_EQ(writable(target), c.writableAfter) << c.option << c.status;
        // The row and the caller's doc both have to learn the type: CreateVersionFile changes doc
        // in place, and a stale doc would disagree with the register.
        EXPECT_EQ(stored("FileType"), QStringLiteral(".docx"));
        EXPECT_EQ(doc.FileType, QStringLiteral(".docx"));
        EXPECT_EQ(coreProperty(target, "title"), QStringLiteral("Welding")) << c.option;
        // Gives the file its write permission back, because some platforms do not delete a
        // read-only file and the next round removes it.
        SetDocumentFileAttributes(target, kAttrNormal);
    }
    // The template itself is kept read-only once it served.
    EXPECT_FALSE(writable(templatePath));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('\n')).toStdString();
}

TEST_P(VersionFileTest, NoToTheOverwriteQuestionCopiesAndRecordsNothing)
{
    QDir().mkpath(gDocInfoRecordsPath + QStringLiteral("Folder 1"));
    const QString target = VersionFileBase(doc) + QStringLiteral(".docx");
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    // The answer is queued before the call, since the question is asked while CreateVersionFile
    // runs.
    prompt().queueAnswer(ui::Answer::No);
    CreateVersionFile(doc, {.option = kSourceTemplate, .templatePath = templatePath}, nullptr);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("kept"));
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Document File Exists"));
    // One box means that the refusal is not followed by a second message: No is a choice and not
    // an error.
    EXPECT_EQ(prompt().boxCount(), 1);
    EXPECT_EQ(stored("FileType"), QString());
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_P(VersionFileTest, AnImportCutShortOrOntoAFullDiskKeepsTheOldFile)
{
    const QString folder = gDocInfoRecordsPath + QStringLiteral("Folder 1");
    const QString target = VersionFileBase(doc) + QStringLiteral(".pdf");
    const QString chosen = home + QStringLiteral("/scan.pdf");
    // An ASSERT inside a lambda leaves the lambda and not the test, so a failure here is reported
    // while the test body goes on.
    const auto putFile = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const auto expectKept = [&](const char* why) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("the old file"));
        // The listing includes hidden files, so a partial or staged copy left beside the old file
        // would show up as a second name.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
        EXPECT_EQ(stored("FileType"), QString()) << "nothing recorded";
        EXPECT_EQ(prompt().lastBox().text,
                  QStringLiteral("Source file could not be copied.\r\n\r\n") + QLatin1String(why));
        EXPECT_TRUE(catcher.opened.isEmpty());
    };
    putFile(target, "the old file");

    // The 48 MB keep the copy busy long enough for the source to be cut short meanwhile. Whether
    // that worked is asked below, because a copy that ended first would prove nothing.
    putFile(chosen, QByteArray(48 * 1024 * 1024, 'n'));
    // Yes to the overwrite question, then OK to the box that reports the failed copy.
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    bool cut = false;
    {
        // The block ends the cutter's life before expectKept reads the target and lists the
        // folder.
        zavtest::SourceCutter cutter(chosen, folder);
        CreateVersionFile(doc, {.option = kSourceImport, .typedPath = chosen}, nullptr);
        cut = cutter.stop();
    }
    ASSERT_TRUE(cut) << "the copy ended before the file was cut";
    expectKept("The file to copy changed while it was being copied.");

    putFile(chosen, QByteArray(3 * 1024 * 1024, 'n'));
    zavtest::SmallDisk disk(folder, 1024 * 1024);
    // Where no small file system can be had the rest is skipped; the import cut short has been
    // checked by then.
    if (!disk.available())
        GTEST_SKIP() << "no small file system to fill: " << disk.why();
    // The old file is written again once the 1 MB disk is set up for the folder, so there is
    // something to keep when the 3 MB source does not fit.
    putFile(target, "the old file");
    prompt().clear();
    prompt().queueAnswer(ui::Answer::Yes).queueAnswer(ui::Answer::OK);
    CreateVersionFile(doc, {.option = kSourceImport, .typedPath = chosen}, nullptr);
    expectKept("The copy could not be written: No space left on device");
}

TEST_P(VersionFileTest, LinksAreRecordedInPlaceOfACopy)
{
    const QString folder = home + QStringLiteral("/shared drawings");
    QDir().mkpath(folder);
    QFile part(folder + QStringLiteral("/plan.pdf"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(QByteArray(4000, 'x'));
    part.close();
    struct Case
    {
        int option;
        QString path;
        const char* type;
        const char* size;
    };
    // The web address is recorded with size 0, the 4000-byte file and the folder that holds it
    // with 4. The last case shows that importing a folder ends in a link to it, with the same FLDR
    // type as the link above.
    const Case cases[] = {{kSourceLink, QStringLiteral("\twww.acme.example/plan "), "URL", "0"},
                          {kSourceLink, folder + QStringLiteral("/plan.pdf"), ".pdf", "4"},
                          {kSourceLink, folder, "FLDR", "4"},
                          {kSourceImport, folder, "FLDR", "4"}};
    for (const Case& c : cases) {
        VersionFileSource source;
        source.option = c.option;
        source.typedPath = c.path;
        CreateVersionFile(doc, source, nullptr);
        EXPECT_EQ(stored("FileType"), QLatin1String(c.type)) << c.path.toStdString();
        EXPECT_EQ(stored("ExternalPath"), ReplaceTabs(c.path.trimmed(), QString()).trimmed());
        EXPECT_DOUBLE_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("SizeOnDisk"),
                               QStringLiteral("fCatalogueID = 42"))
                             .toDouble(),
                         QString::fromLatin1(c.size).toDouble())
            << c.path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000042 0001 A.pdf")));
    // One opening for each of the four cases. The two refused calls below come after this count.
    EXPECT_EQ(catcher.opened.size(), 4);
    // A path that names nothing is refused.
    CreateVersionFile(doc, {.option = kSourceLink, .typedPath = home + QStringLiteral("/nowhere")}, nullptr);
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("Please select a valid file or Folder."));
    CreateVersionFile(doc, {}, nullptr);
    EXPECT_EQ(prompt().lastBox().title, QStringLiteral("ZAV - Create Document"));
}

// The file put in place and its record on the version row are one: when the
// row cannot take the record (another user removed the version, the write
// fails), the file goes again, nothing is opened and the user is told.
TEST_P(VersionFileTest, AFileTheVersionRowCannotRecordIsNotKeptAndTheUserIsTold)
{
    const QString target = VersionFileBase(doc) + QStringLiteral(".docx");
    // With the table renamed, a statement on it fails although the row still exists, which gives a
    // write error without losing the row that is checked afterwards.
    const QString away = QStringLiteral("ALTER TABLE tblZAV_DocInfoRegisterVersions RENAME TO tblVersionsAway");
    const QString back = QStringLiteral("ALTER TABLE tblVersionsAway RENAME TO tblZAV_DocInfoRegisterVersions");
    struct Case
    {
        int option;
        bool rowGone;  // else the write fails
    };
    const Case cases[] = {{kSourceTemplate, true}, {kSourceNewOffice, true}, {kSourceImport, false},
                          {kSourceLink, false},    {kSourceLink, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.option << (c.rowGone ? " row gone" : " write fails"));
        conn().exec(QStringLiteral("DELETE FROM tblZAV_DocInfoRegisterVersions"));
        // The two kinds of failure differ here: with rowGone the table is there but holds no row
        // to update, otherwise the row is there and its table is out of reach during the call.
        if (!c.rowGone)
            addVersion({.document = 42, .repository = gDocInfoRecordsPath});
        prompt().clear();
        VersionFileSource source;
        source.option = c.option;
        source.officeKind = QStringLiteral("Word");
        source.templatePath = templatePath;
        source.typedPath = templatePath;
        if (!c.rowGone)
            conn().exec(away);
        CreateVersionFile(doc, source, nullptr);
        // The table has to be back before stored() reads it and before the next round deletes from
        // it.
        if (!c.rowGone)
            conn().exec(back);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Create Document|The file of this Version could not be recorded "
                                                      "in the register, so it was not kept: the Version has no file yet.")});
        // doc must not name a file that was taken away again, and the next round starts from the
        // same doc.
        EXPECT_TRUE(doc.FileType.isEmpty());
        EXPECT_TRUE(doc.ExternalPath.isEmpty());
        EXPECT_TRUE(catcher.opened.isEmpty());
        if (!c.rowGone) {
            EXPECT_EQ(stored("FileType"), QString());
            EXPECT_EQ(stored("ExternalPath"), QString());
        }
    }
    EXPECT_TRUE(QFileInfo(templatePath).isFile()) << "the source stays";
}

// A crafted package imported as the version's file cannot end the program:
// its properties are refused in words, and the file in the folder is the
// one the row names, with nothing half-made beside it.
TEST_P(VersionFileTest, ACraftedPackageImportedIsRefusedInWordsAndTheFileGoesWithItsRow)
{
    const QString chosen = home + QStringLiteral("/crafted.docx");
    // The part is replaced by its own content, so the declared size is the one thing that is false
    // in the package.
    const QByteArray types = packagePart(templatePath, QStringLiteral("[Content_Types].xml")).toUtf8();
    ASSERT_FALSE(types.isEmpty());
    // QFile::copy carries the permissions over, so a read-only template would give a copy that
    // craftPackage could not open for writing.
    SetDocumentFileAttributes(templatePath, kAttrNormal);
    ASSERT_TRUE(craftPackage(templatePath, chosen, "[Content_Types].xml", types, 0xFFFFFFF0u));
    QFile in(chosen);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    doc.WorkStatus = QStringLiteral("DRAFT");
    CreateVersionFile(doc, {.option = kSourceImport, .typedPath = chosen}, nullptr);
    const QString target = VersionFileBase(doc) + QStringLiteral(".docx");
    ASSERT_GE(boxes().size(), 2) << boxes().join(QLatin1Char('\n')).toStdString();
    // The box names the version's file, not the copy it was staged in.
    EXPECT_TRUE(boxes().contains(QStringLiteral("|[0] The part [Content_Types].xml is larger than the properties of "
                                                "an Office document can be.\r\n\r\nFile: %1\r\nFolder: %2")
                                     .arg(QFileInfo(target).fileName(),
                                          QDir::toNativeSeparators(QFileInfo(target).absolutePath()))))
        << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes().contains(QStringLiteral("ZAV - Update Office Properties|Sorry, not all properties could be "
                                                "updated in this Office document.")))
        << boxes().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(stored("FileType"), QStringLiteral(".docx")) << "the file in place is recorded";
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared byte for byte with what was read before the import: a refused update of the
    // properties must not rewrite even a part of the package.
    EXPECT_EQ(kept.readAll(), bytes) << "the package is kept as it came";
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QFileInfo(target).fileName()});
    EXPECT_EQ(QFileInfo(chosen).size(), bytes.size()) << "the chosen file stays";
}

TEST_P(VersionFileTest, ThePreviewIsAReadOnlyLocalCopyMadeAfresh)
{
    PreviewTemplate(templatePath, nullptr);
    const QString copy = gCommonDocumentsPath + QStringLiteral("ZAV Local Documents/Template_2.docx");
    ASSERT_TRUE(QFileInfo(copy).isFile());
    EXPECT_FALSE(writable(copy));
    // The second preview meets the read-only copy of the first one and has to replace it without a
    // box.
    PreviewTemplate(templatePath, nullptr);
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(catcher.opened.size(), 2);
    // A template that does not exist is passed over in silence: the count of openings stays at 2
    // and no box comes.
    PreviewTemplate(home + QStringLiteral("/missing.docx"), nullptr);
    EXPECT_EQ(catcher.opened.size(), 2);
    EXPECT_TRUE(boxes().isEmpty());
}

// TEST_P bodies run only for a suite that is instantiated, so a new suite in this file needs a
// line like this one.
ZAV_INSTANTIATE_DB_TEST(VersionFileTest);

}  // namespace documentstest
