// New Office documents made from the blank packages the program ships, the
// profile written into them and read back from the saved packages, the
// templates installed for document types, and LibreOffice turning a
// stamped document into a real PDF.
#include "DocumentsFixture.h"
#include "OfficePackageReader.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "documents/DocumentTemplates.h"
#include "documents/OfficeDocuments.h"
#include "documents/OfficeProperties.h"
#include "documents/PdfConversion.h"
#include "documents/VersionFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Folders.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/ScriptedPrompt.h"
#include "support/SourceCutter.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace documentstest {

using namespace zav;

namespace {

// Puts each box on its own line as title|text, so one comparison with the expected string checks
// the number, order, titles and texts of the boxes together. No box gives an empty string.
QString officeBoxes(const ui::ScriptedPrompt& prompt)
{
    QStringList out;
    for (const auto& box : prompt.boxes())
        out << box.title + QLatin1Char('|') + box.text;
    return out.join(QLatin1Char('\n'));
}

// A file that cannot be opened gives the same empty array as an empty file, so a before and after
// comparison only tells something for a file that can be read.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looks at the first five bytes and not at the name. A missing file stops at the open, and a file
// shorter than five bytes cannot match.
bool isPdfFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

}  // namespace

// Tests that need files but no database. The data folder, clock, records path and format
// extensions are process-wide, so SetUp sets them for each test, and TearDown gives back the data
// folder and clock and clears the extensions. Files go under the test's home folder, and the
// program's boxes are caught by the scripted prompt, where the tests count and read them.
class OfficeFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CreateOfficeDocument finds the blank packages through this folder; with it pointing
        // elsewhere, creation fails, as AMissingBlankPackageIsReportedAndNothingIsMade shows.
        sys::setProgramDataFolder(QStringLiteral(ZAV_BUILD_DATA_DIR));
        // A set locale, so that text formed with the default one, such as a month's name, does not
        // depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        sys::setClock(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        // The closing slash matters: the tests append file names straight to this string.
        folder = zavtest::currentHome().path() + QStringLiteral("/files/");
        QDir().mkpath(folder);
        gDocInfoRecordsPath = zavtest::currentHome().path() + QStringLiteral("/records/Documented Information/");
        // The refusal of a kind is shown once until this reset. Without it a refusal in an earlier
        // test of the same process would swallow the box a later one expects.
        ResetOfficeDocumentMessages();
        // Sets the extension globals that creation and the kinds list read. It must come before
        // either, as an empty extension means the kind is refused.
        DetectOfficeVersions();
    }
    void TearDown() override
    {
        sys::setProgramDataFolder(QString());
        sys::resetClock();
        // Empty extensions are the state before DetectOfficeVersions has run. Clearing them keeps
        // one test's formats from reaching the next.
        gWordExtension.clear();
        gWordMacroExtension.clear();
        gExcelExtension.clear();
        gExcelMacroExtension.clear();
        gPowerPointExtension.clear();
        gPowerPointMacroExtension.clear();
        gPublisherExtension.clear();
        gNotepadExtension.clear();
    }

    // A record with every property these tests read back, its kind worked out from the path.
    // Several values are chosen to be changed on the way into the package: the author's three
    // words, the day-first dates and the overlong subject.
    static OfficePropertiesRecord profile(const QString& path)
    {
        OfficePropertiesRecord r;
        r.AppKind = GetOfficeAppKind(path);
        r.FilePath = path;
        r.Title = QStringLiteral("Hazard Register");
        r.DocumentCode = QStringLiteral("ACME-QA-PR-07");
        r.Author = QStringLiteral("Mary Ann Jones");
        r.Variant = QStringLiteral("2");
        r.Version = QStringLiteral("B");
        // Day and month could both be a month, so reading them in the wrong order would show up as
        // 11 May instead of 5 November.
        r.VersionDate = QStringLiteral("05/11/2020");
        r.ApprovalDate = QStringLiteral("09/11/2020");
        // The tab must come out as a space, and the 8 characters before the run of x make 308 in
        // all, which must be cut to 255.
        r.Subject = QStringLiteral("one\ttwo ") + QString(300, QLatin1Char('x'));
        r.Keywords = QStringLiteral("hazards");
        r.Comments = QStringLiteral("Kept by the safety office");
        r.Template = QStringLiteral("Procedure.dotx");
        r.Category = QStringLiteral("Procedure");
        r.Company = QStringLiteral("ACME Pty Ltd");
        r.HyperlinkBase = QStringLiteral("https://intranet.acme.example/docs/");
        r.CatalogNo = QStringLiteral("Z000000042");
        r.AuthorsTitle = QStringLiteral("Safety Manager");
        r.JobNo = QStringLiteral("J-100");
        r.JobName = QStringLiteral("Bridge");
        r.JobClient = QStringLiteral("City Council");
        return r;
    }

    QString folder;
    // googletest builds a new fixture object for each test, so each one starts with an empty list
    // of boxes.
    ui::ScopedScriptedPrompt prompt;
};

TEST_F(OfficeFilesTest, TheKindsListOpensOnTheKindOfTheIdAndShowsTheCurrentFormats)
{
    ui::DataCombo combo(QStringLiteral("sscboOfficeList"));
    combo.setColumns(QStringList{QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Details")},
                     QStringLiteral("Title"));
    // The list is filled again into the same combo for each id, so the order of the cases also
    // shows that a new selection replaces the one before.
    const std::pair<int, const char*> cases[] = {{0, "Word"}, {-3, "Excel"}, {-6, "Publisher"}, {-4, "PowerPoint"}};
    for (const auto& [id, kind] : cases) {
        FillOfficeTemplateTypes(combo, id);
        // Still 8 after the second and later fills: filling replaces the rows and does not add to
        // them.
        EXPECT_EQ(combo.rowCount(), 8);
        EXPECT_EQ(combo.text(), QLatin1String(kind)) << id;
    }
    // Rows count from 0, so row 1 is the second kind and row 7 the last of the 8.
    EXPECT_EQ(combo.cellText(1, QStringLiteral("Details")), QStringLiteral("Microsoft Word Template (.docm)"));
    EXPECT_EQ(combo.cellText(7, QStringLiteral("Title")), QStringLiteral("Notepad"));
    // Before the formats are set, the brackets are empty.
    gExcelExtension.clear();
    // The extension is put into the text when the list is filled, so the cleared global shows only
    // after another fill.
    FillOfficeTemplateTypes(combo, 0);
    EXPECT_EQ(combo.cellText(2, QStringLiteral("Details")), QStringLiteral("Microsoft Excel Template ()"));
}

TEST_F(OfficeFilesTest, EachKindIsMadeFromItsBlankPackageAndAnExistingFileIsLeftAlone)
{
    // The third column is part of the content type that the package itself declares. It tells a
    // real macro-enabled package from a plain one that was merely given the other extension.
    const std::tuple<const char*, const char*, const char*> kinds[] = {
        {"Word", ".docx", "wordprocessingml.document.main+xml"},
        {"Word (Macro Enabled)", ".docm", "ms-word.document.macroEnabled.main+xml"},
        {"Excel", ".xlsx", "spreadsheetml.sheet.main+xml"},
        {"Excel (Macro Enabled)", ".xlsm", "ms-excel.sheet.macroEnabled.main+xml"},
        {"PowerPoint", ".pptx", "presentationml.presentation.main+xml"},
        {"PowerPoint (Macro Enabled)", ".pptm", "ms-powerpoint.presentation.macroEnabled.main+xml"},
    };
    for (const auto& [kind, extension, type] : kinds) {
        // The base name has no extension; CreateOfficeDocument adds it. Four letters of the kind
        // give the plain and macro versions the same base, \"Z000000042 0001 A Word\", so .docx
        // and .docm alone keep the two files apart.
        const QString base = folder + QStringLiteral("Z000000042 0001 A ") + QLatin1String(kind).left(4);
        const QString made = CreateOfficeDocument(QLatin1String(kind), base);
        ASSERT_EQ(made, base + QLatin1String(extension)) << kind;
        // The profile is written into the file after it is made, so the copy has to be writable
        // whatever the mode of the blank package.
        EXPECT_TRUE(QFileInfo(made).isWritable());
        EXPECT_TRUE(packagePart(made, QStringLiteral("[Content_Types].xml")).contains(QLatin1String(type))) << kind;
    }
    const QString text = CreateOfficeDocument(QStringLiteral("Notepad"), folder + QStringLiteral("notes"));
    EXPECT_EQ(text, folder + QStringLiteral("notes.txt"));
    // A text file has no blank package behind it and starts with no bytes.
    EXPECT_EQ(QFileInfo(text).size(), 0);

    QFile existing(folder + QStringLiteral("kept.docx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    // An existing file counts as success: its path comes back just as for a new one, so the caller
    // cannot tell the two apart by the result. The four bytes read back below prove that no blank
    // package was copied over it.
    EXPECT_EQ(CreateOfficeDocument(QStringLiteral("Word"), folder + QStringLiteral("kept")), existing.fileName());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("mine"));
    EXPECT_EQ(prompt->boxCount(), 0);
}

TEST_F(OfficeFilesTest, KindsWithoutAFormatAreRefusedOnceARun)
{
    EXPECT_EQ(CreateOfficeDocument(QStringLiteral("Publisher"), folder + QStringLiteral("flyer")), QString());
    // Comparing the whole joined text also proves that this was the only box.
    EXPECT_EQ(officeBoxes(*prompt), QStringLiteral("DVX - Create Office Template|Zavora cannot create a new document "
                                                   "of this kind (Publisher)."));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("flyer.pub")));
    // Before the formats are set every kind is refused, without a second box.
    gWordExtension.clear();
    // Together with the line before, this puts Word and Notepad back to the state before
    // DetectOfficeVersions, in which no file name can be formed for them.
    gNotepadExtension.clear();
    EXPECT_EQ(CreateOfficeDocument(QStringLiteral("Word"), folder + QStringLiteral("a")), QString());
    EXPECT_EQ(CreateOfficeDocument(QStringLiteral("Notepad"), folder + QStringLiteral("b")), QString());
    EXPECT_EQ(CreateOfficeDocument(QStringLiteral("word"), folder + QStringLiteral("c")), QString());
    // Still the Publisher box alone: the once holds for the run and not for each kind, so Word and
    // Notepad are refused with just the empty result.
    EXPECT_EQ(prompt->boxCount(), 1);
    // Covers the refused names all at once, whatever extension a stray file might have been given.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(OfficeFilesTest, AMissingBlankPackageIsReportedAndNothingIsMade)
{
    // Replaces the folder set in SetUp for this test alone; TearDown clears it.
    sys::setProgramDataFolder(zavtest::currentHome().path() + QStringLiteral("/nowhere"));
    EXPECT_EQ(CreateOfficeDocument(QStringLiteral("Excel"), folder + QStringLiteral("book")), QString());
    ASSERT_EQ(prompt->boxCount(), 1);
    EXPECT_EQ(prompt->lastBox().title, QStringLiteral("ZAV - Create Blank Office Document"));
    // Neither an empty nor a partial workbook may stay behind, because a later call would take it
    // for an existing file and return its path.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("book.xlsx")));
}

TEST_F(OfficeFilesTest, AWordDocumentReceivesTheWholeProfileAndItsFieldsAreMarkedForUpdate)
{
    const QString path = CreateOfficeDocument(QStringLiteral("Word"), folder + QStringLiteral("Z000000042 0002 B"));
    ASSERT_FALSE(path.isEmpty());
    // A full profile goes in without a box; the checks that follow read the saved package and not
    // the record.
    UpdateOfficeProperties(profile(path));
    EXPECT_EQ(prompt->boxCount(), 0) << officeBoxes(*prompt).toStdString();

    EXPECT_EQ(coreProperty(path, "title"), QStringLiteral("Hazard Register"));
    // The first word moves to the end: \"Mary Ann Jones\" is stored as \"Ann Jones Mary\".
    EXPECT_EQ(coreProperty(path, "creator"), QStringLiteral("Ann Jones Mary"));
    const QString subject = coreProperty(path, "subject");
    // 308 characters went in: 8 before the run and 300 in it. The cut comes after the tab has
    // become a space, or at least leaves the same result.
    EXPECT_EQ(subject.size(), 255);
    EXPECT_TRUE(subject.startsWith(QStringLiteral("one two xxx")));
    EXPECT_EQ(coreProperty(path, "keywords"), QStringLiteral("hazards"));
    EXPECT_EQ(coreProperty(path, "description"), QStringLiteral("Kept by the safety office"));
    EXPECT_EQ(coreProperty(path, "category"), QStringLiteral("Procedure"));
    EXPECT_EQ(appProperty(path, "Template"), QStringLiteral("Procedure.dotx"));
    EXPECT_EQ(appProperty(path, "Company"), QStringLiteral("ACME Pty Ltd"));
    EXPECT_EQ(appProperty(path, "HyperlinkBase"), QStringLiteral("https://intranet.acme.example/docs/"));
    // Version Date2 has no field of its own in the record. It is made from VersionDate, read day
    // first: 05/11/2020 becomes 5 November 2020.
    const std::pair<const char*, const char*> custom[] = {
        {"Job No", "J-100"},         {"Job Name", "Bridge"},          {"Job Client", "City Council"},
        {"Catalog No", "Z000000042"}, {"Document Code", "ACME-QA-PR-07"}, {"Variant", "2"},
        {"Version", "B"},            {"Version Date", "05/11/2020"},  {"Version Date2", "5 November 2020"},
        {"Approval Date", "09/11/2020"}, {"Authors Title", "Safety Manager"}};
    for (const auto& [name, value] : custom)
        EXPECT_EQ(customProperty(path, name), QLatin1String(value)) << name;
    // This setting asks Word to recalculate the document's fields on opening. Without it, fields
    // that show these properties could keep their old text.
    EXPECT_EQ(updateFieldsSetting(path), QStringLiteral("true"));
    // A part inside the zip is not enough: the package must also declare its content type and, for
    // the custom properties, relate it from the root. A reader finds the part through these
    // entries, hence the three checks.
    EXPECT_TRUE(hasOverride(path, QStringLiteral("docProps/custom.xml")));
    EXPECT_TRUE(hasOverride(path, QStringLiteral("word/settings.xml")));
    EXPECT_TRUE(packagePart(path, QStringLiteral("_rels/.rels")).contains(QStringLiteral("custom-properties")));
}

TEST_F(OfficeFilesTest, ASecondProfileKeepsWhatItLeavesEmptyAndBlanksTheApproval)
{
    const QString path = CreateOfficeDocument(QStringLiteral("PowerPoint"), folder + QStringLiteral("deck"));
    UpdateOfficeProperties(profile(path));
    OfficePropertiesRecord second;
    // Set by hand, not by GetOfficeAppKind as in profile(), since this record starts empty. Only
    // the version has a new value, so each check below shows what an empty field does.
    second.AppKind = QStringLiteral("PPOINT");
    second.FilePath = path;
    second.Version = QStringLiteral("C");
    UpdateOfficeProperties(second);
    EXPECT_EQ(prompt->boxCount(), 0);
    // Built-in properties without a value stay as they were.
    EXPECT_EQ(coreProperty(path, "title"), QStringLiteral("Hazard Register"));
    EXPECT_EQ(appProperty(path, "Company"), QStringLiteral("ACME Pty Ltd"));
    EXPECT_EQ(customProperty(path, "Version"), QStringLiteral("C"));
    // Catalog No and the long version date keep the first profile's values although the second
    // record leaves both fields empty.
    EXPECT_EQ(customProperty(path, "Catalog No"), QStringLiteral("Z000000042"));
    EXPECT_EQ(customProperty(path, "Version Date2"), QStringLiteral("5 November 2020"));
    // Job properties are not kept in this way: after the second profile they read back empty.
    EXPECT_EQ(customProperty(path, "Job No"), QString());
    EXPECT_EQ(customProperty(path, "Job Client"), QString());
    // The approval is overwritten with a single space and not left alone. Were it kept, version C
    // would still show 09/11/2020, the approval date given with version B.
    EXPECT_EQ(customProperty(path, "Approval Date"), QStringLiteral(" "));
    EXPECT_EQ(customProperty(path, "Authors Title"), QStringLiteral(" "));
    // Only Word documents carry the field setting.
    EXPECT_FALSE(packageParts(path).contains(QStringLiteral("word/settings.xml")));
}

TEST_F(OfficeFilesTest, AReadOnlyWorkbookIsWrittenAndStaysReadOnly)
{
    const QString path = CreateOfficeDocument(QStringLiteral("Excel"), folder + QStringLiteral("book"));
    // Takes away the owner's write permission before the update, so the writer has to get past it
    // and put it back.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    UpdateOfficeProperties(profile(path));
    EXPECT_EQ(prompt->boxCount(), 0);
    EXPECT_EQ(customProperty(path, "Document Code"), QStringLiteral("ACME-QA-PR-07"));
    // Tests the permission bit itself. QFileInfo::isWritable asks whether this process may write,
    // which is true for root whatever the mode.
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

TEST_F(OfficeFilesTest, FilesThatCannotBeWrittenAreReportedOrLeftAlone)
{
    // Missing.
    UpdateOfficeProperties(profile(folder + QStringLiteral("gone.docx")));
    // The count of boxes runs on through this test, as the prompt is not cleared: 1 here, 3 after
    // the broken package, 4 after the busy document and still 4 after the binary one.
    EXPECT_EQ(officeBoxes(*prompt),
              QStringLiteral("ZAV - Update Office Properties|The file was not found so Office properties were not updated!"));

    // Not a package, though named as one: the failure and the apology, once.
    QFile broken(folder + QStringLiteral("broken.docx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a zip");
    broken.close();
    UpdateOfficeProperties(profile(broken.fileName()));
    ASSERT_EQ(prompt->boxCount(), 3);
    // The box starts with an error number in brackets and ends with the file and its folder; the
    // wording between them is left open here.
    EXPECT_TRUE(prompt->boxes().at(1).text.startsWith(QLatin1Char('[')));
    EXPECT_TRUE(prompt->boxes().at(1).text.endsWith(
        QStringLiteral("\r\n\r\nFile: broken.docx\r\nFolder: ")
        + QDir::toNativeSeparators(QFileInfo(broken.fileName()).absolutePath())))
        << "names the file and its folder: " << prompt->boxes().at(1).text.toStdString();
    EXPECT_EQ(prompt->boxes().at(1).title, QString());
    EXPECT_EQ(prompt->boxes().at(2).text, QStringLiteral("Sorry, not all properties could be updated in this Office document."));

    // A document an office suite holds open is refused and left as it is.
    const QString busy = CreateOfficeDocument(QStringLiteral("Word"), folder + QStringLiteral("busy"));
    // LibreOffice marks an open document with a file of this name beside it. An empty one is
    // enough here, so its presence counts and not its content.
    QFile lock(folder + QStringLiteral(".~lock.busy.docx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    UpdateOfficeProperties(profile(busy));
    ASSERT_EQ(prompt->boxCount(), 4);
    EXPECT_EQ(prompt->lastBox().text, QStringLiteral("The file is in use and Office properties could not be updated!\r\n\r\n"
                                                     "Please close the Document and try again."));
    // The blank document has no title, so an empty one shows that nothing of the profile was
    // written before the refusal.
    EXPECT_EQ(coreProperty(busy, "title"), QString());

    // The older binary formats keep their properties, without a word.
    QFile binary(folder + QStringLiteral("old.doc"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    binary.write("\xD0\xCF\x11\xE0");
    binary.close();
    UpdateOfficeProperties(profile(binary.fileName()));
    // No new box: for this format, leaving the file alone is not reported as a failure.
    EXPECT_EQ(prompt->boxCount(), 4);
    ASSERT_TRUE(binary.open(QIODevice::ReadOnly));
    // These four bytes are the whole file, so any property written into it would show.
    EXPECT_EQ(binary.readAll(), QByteArray("\xD0\xCF\x11\xE0"));
}

// A package that declares a part larger than memory, or inflates one far
// past what properties take, is refused in words and left as it was: it
// never takes the memory, nor ends the program.
TEST_F(OfficeFilesTest, APackageWithAHugeOrLyingPartIsRefusedInWords)
{
    const QString blank = CreateOfficeDocument(QStringLiteral("Word"), folder + QStringLiteral("blank"));
    ASSERT_FALSE(blank.isEmpty());
    // The genuine content types serve as a base, so a refusal comes from the size and not from bad
    // XML.
    const QByteArray types = packagePart(blank, QStringLiteral("[Content_Types].xml")).toUtf8();
    ASSERT_FALSE(types.isEmpty());
    // Blanks after the root are still well-formed XML, and inflate from a
    // few kilobytes.
    const QByteArray inflated = types + QByteArray(48 << 20, ' ');
    // Each case needs its own check. The first has little data but declares 4,294,967,280 bytes,
    // so the declared size must be judged before memory is reserved. The second declares its true
    // size, 48 MiB and a little more. The third declares a small, believable size, so the bytes
    // must be counted while they inflate. An empty declared value leaves the true size in place.
    const struct
    {
        const char* what;
        QByteArray bytes;
        std::optional<quint32> declared;
    } cases[] = {
        {"declared as 4 GiB", types, 0xFFFFFFF0u},
        {"inflating to 48 MiB, as declared", inflated, std::nullopt},
        {"inflating to 48 MiB, declared as its first kilobytes", inflated, quint32(types.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder + QStringLiteral("crafted.docx");
        ASSERT_TRUE(craftPackage(blank, path, "[Content_Types].xml", c.bytes, c.declared));
        // Taken after the crafting and before the update, so it holds the crafted package and not
        // the blank one.
        const QByteArray before = fileBytes(path);
        // Starts the count again for each case, so that exactly two boxes, the reason and the
        // apology, belong to this file.
        prompt->clear();
        UpdateOfficeProperties(profile(path));
        ASSERT_EQ(prompt->boxCount(), 2) << officeBoxes(*prompt).toStdString();
        EXPECT_EQ(prompt->boxes().at(0).text,
                  QStringLiteral("[0] The part [Content_Types].xml is larger than the properties of an Office document "
                                 "can be.\r\n\r\nFile: crafted.docx\r\nFolder: ")
                      + QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        EXPECT_EQ(prompt->boxes().at(1).text,
                  QStringLiteral("Sorry, not all properties could be updated in this Office document."));
        EXPECT_EQ(fileBytes(path), before) << "the file is left as it was";
    }
}

// A package holding one part twice is refused in words and left as it was:
// which of the two a reader takes is anyone's guess.
TEST_F(OfficeFilesTest, APackageHoldingAPartTwiceIsRefusedInWords)
{
    const QString blank = CreateOfficeDocument(QStringLiteral("Word"), folder + QStringLiteral("blank"));
    ASSERT_FALSE(blank.isEmpty());
    const QString path = folder + QStringLiteral("twice.docx");
    // A second core part under a name of the same length, renamed to the
    // first one's in the package's bytes.
    ASSERT_TRUE(craftPackage(blank, path, "docProps/CORE.xml", QByteArray("<stale/>"), std::nullopt));
    // A zip stores a part's name in its local header and again in the central directory, and
    // replace() changes both. The equal length keeps the stored name lengths and offsets right,
    // and the checksum covers the content and not the name, so the duplicate is the only thing
    // wrong with the package.
    QByteArray raw = fileBytes(path);
    // Without this the replacement could find nothing to change, and the test would go on with a
    // package that has no duplicate.
    ASSERT_TRUE(raw.contains("docProps/CORE.xml"));
    raw.replace("docProps/CORE.xml", "docProps/core.xml");
    {
        // The inner scope closes the file, so all the bytes are on disk before the update opens
        // it.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(raw), raw.size());
    }
    prompt->clear();
    UpdateOfficeProperties(profile(path));
    ASSERT_EQ(prompt->boxCount(), 2) << officeBoxes(*prompt).toStdString();
    EXPECT_EQ(prompt->boxes().at(0).text,
              QStringLiteral("[0] The file is not a sound Office package: it holds the part docProps/core.xml twice, "
                             "so it was not changed.\r\n\r\nFile: twice.docx\r\nFolder: ")
                  + QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    EXPECT_EQ(fileBytes(path), raw) << "the file is left as it was";
}

// A link in the records (symbolic or hard) to a read-only file outside them
// is never followed: the properties are not written and the file keeps its
// mode and bytes.
TEST_F(OfficeFilesTest, PropertiesAreNeverWrittenThroughALink)
{
    // Beside the files folder and not in it, yet under the same home: a hard link can only be made
    // within one file system.
    const QString outsideFolder = zavtest::currentHome().path() + QStringLiteral("/outside/");
    QDir().mkpath(outsideFolder);
    const QString outside = CreateOfficeDocument(QStringLiteral("Word"), outsideFolder + QStringLiteral("plan"));
    ASSERT_FALSE(outside.isEmpty());
    const QByteArray outsidePath = QFile::encodeName(outside);
    // Read-only, so that both a write and a change of mode through a link would be visible
    // afterwards.
    ASSERT_EQ(::chmod(outsidePath.constData(), 0444), 0);
    const QByteArray before = fileBytes(outside);
    const QString symbolic = folder + QStringLiteral("linked.docx");
    const QString hard = folder + QStringLiteral("hard.docx");
    ASSERT_TRUE(QFile::link(outside, symbolic));
    // Unlike the symbolic link, a hard link has no target to read. It is a second name of the same
    // file, which shows only in the file's link count.
    ASSERT_EQ(::link(outsidePath.constData(), QFile::encodeName(hard).constData()), 0);
    for (const QString& path : {symbolic, hard}) {
        SCOPED_TRACE(path.toStdString());
        prompt->clear();
        UpdateOfficeProperties(profile(path));
        // Title and path are filled in by one arg() call, so a percent sign with a digit in the
        // path is not taken for a place marker.
        EXPECT_EQ(officeBoxes(*prompt),
                  QStringLiteral("%2|The file %1 is a link to another file, so its Office properties were not updated: "
                                 "Zavora does not change a file through a link.")
                      .arg(QDir::toNativeSeparators(path), QStringLiteral("ZAV - Update Office Properties")));
        // Making a file's attributes normal would lift its write protection, and chmod follows
        // links, so this call must be stopped at the link as well.
        SetDocumentFileAttributes(path, zav::kAttrNormal);
        struct stat info{};
        ASSERT_EQ(::stat(outsidePath.constData(), &info), 0);
        // The mask drops the file type and keeps the permission and special bits, so 0444 must
        // match exactly.
        EXPECT_EQ(info.st_mode & 07777, 0444u);
        EXPECT_EQ(fileBytes(outside), before);
    }
}

TEST_F(OfficeFilesTest, OfficeShowsTheAuthorWithTheFirstNameLast)
{
    // Only the first space matters: the word before it goes to the end. \"Mary\" has no space and
    // \" Mary\" has nothing before it, so both stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"John Smith", "Smith John"}, {"Mary Ann Jones", "Ann Jones Mary"}, {"Mary", "Mary"}, {" Mary", " Mary"}};
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(OfficeAuthorName(QLatin1String(given)), QLatin1String(shown)) << given;
}

TEST_F(OfficeFilesTest, LibreOfficeMakesARealPdfOfAStampedDocument)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString path = CreateOfficeDocument(QStringLiteral("Word"), folder + QStringLiteral("stamped"));
    UpdateOfficeProperties(profile(path));
    const QString pdf = folder + QStringLiteral("stamped.pdf");
    // With true as the third argument the source document is gone after the conversion, as the
    // last check shows; 1 is the result on success.
    EXPECT_EQ(ConvertToPDF(path, pdf, true), 1);
    EXPECT_TRUE(isPdfFile(pdf));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Installing a template belongs to the administrators' configuration: an
// Administrator is stored, on each engine.
class TemplateInstallTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // asked for here. Otherwise the set-up would go on without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        sys::setProgramDataFolder(QStringLiteral(ZAV_BUILD_DATA_DIR));
        folder = zavtest::currentHome().path() + QStringLiteral("/files/");
        QDir().mkpath(folder);
        gDocInfoRecordsPath = zavtest::currentHome().path() + QStringLiteral("/records/Documented Information/");
        ResetOfficeDocumentMessages();
        DetectOfficeVersions();
        // The stored user and the session opened on the next line must agree in id, name and
        // level.
        addUser(1, QStringLiteral("Ada Admin"), QString(), kLevelAdministrator);
        logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
    }
    void TearDown() override
    {
        // googletest calls TearDown even after SetUp was skipped or left early, so it relies on
        // nothing made there.
        sys::setProgramDataFolder(QString());
        DocumentsTest::TearDown();
    }

    QString folder;
};

ZAV_INSTANTIATE_DB_TEST(TemplateInstallTest);

TEST_P(TemplateInstallTest, ATemplateIsCopiedInBeforeTheOldOneGoesAndIsStamped)
{
    const QString source = CreateOfficeDocument(QStringLiteral("Word"), folder + QStringLiteral("source"));
    QDir().mkpath(DocumentTemplatesFolder());
    // The old template has another extension than the new one. Copying Template_3.docx in does not
    // overwrite it, so it must be removed separately, or two files would stand for type 3.
    QFile old(DocumentTemplatesFolder() + QStringLiteral("Template_3.doc"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // The template is found by the type's id, whatever its extension.
    EXPECT_EQ(FindDocumentTemplate(QStringLiteral("3")), old.fileName());

    const QString installed = InstallDocumentTemplate(QStringLiteral("3"), source);
    EXPECT_EQ(installed, DocumentTemplatesFolder() + QStringLiteral("Template_3.docx"));
    EXPECT_FALSE(QFileInfo::exists(old.fileName()));
    // Hidden files are listed too, so a temporary copy left behind would fail this check.
    EXPECT_EQ(QDir(DocumentTemplatesFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Template_3.docx")});
    // Stamps the installed copy and not the source. The title is the type's name with \"
    // Template\" after it, and the creator is what OfficeAuthorName makes of \"Author Name\".
    WriteTemplateProperties(installed, QStringLiteral("Procedure"), QStringLiteral("PR"));
    EXPECT_EQ(coreProperty(installed, "title"), QStringLiteral("Procedure Template"));
    EXPECT_EQ(coreProperty(installed, "creator"), QStringLiteral("Name Author"));
    EXPECT_EQ(customProperty(installed, "Catalog No"), QStringLiteral("Z000000000"));
    EXPECT_EQ(customProperty(installed, "Version Date"), QStringLiteral("16/12/2026"));
    EXPECT_EQ(customProperty(installed, "Document Code"), QStringLiteral("PR"));

    // A source that cannot be read leaves the installed template in place.
    EXPECT_EQ(InstallDocumentTemplate(QStringLiteral("3"), folder + QStringLiteral("missing.docx")), QString());
    // A failed install returns an empty path and must not have touched the earlier template, which
    // is why the old one may go only after the new copy is complete.
    EXPECT_TRUE(QFileInfo::exists(installed));
    EXPECT_EQ(prompt().lastBox().text, QStringLiteral("The selected file could not be copied to the Templates folder."));
    // A source cut short while it is copied leaves the installed template.
    const QString big = folder + QStringLiteral("big.docx");
    {
        // 48 MiB, so that the copy lasts long enough to be cut while it runs. The inner scope
        // closes the file before the install starts.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(48 * 1024 * 1024, 'b'));
    }
    // Read after WriteTemplateProperties, so these are the stamped bytes that have to survive the
    // failed install.
    const QByteArray before = [&] {
        QFile f(installed);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    bool cut = false;
    {
        zavtest::SourceCutter cutter(big, DocumentTemplatesFolder());
        EXPECT_EQ(InstallDocumentTemplate(QStringLiteral("3"), big), QString());
        cut = cutter.stop();
    }
    // If the copy finished first, the test would have proved nothing about a shortened source, so
    // that counts as a failure.
    ASSERT_TRUE(cut) << "the copy ended before the file was cut";
    QFile kept(installed);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    // The part already copied must be gone as well: only the earlier template remains, with no
    // second file beside it.
    EXPECT_EQ(QDir(DocumentTemplatesFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Template_3.docx")});
    // A type not yet saved installs as Template_0.
    EXPECT_EQ(InstallDocumentTemplate(QString(), source), DocumentTemplatesFolder() + QStringLiteral("Template_0.docx"));
}

}  // namespace documentstest
