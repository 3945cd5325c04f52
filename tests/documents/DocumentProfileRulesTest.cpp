// What the routines of the documents register hold whoever calls them, on
// both engines: two users saving one profile at once keep each other's
// changes and history lines, a variant's name is written only when changed
// and against the name as read, the work statuses a level may choose, and
// the files of approved versions, which no check-in replaces.
#include "platform/db/DbError.h"
#include "DocumentsFixture.h"

#include "core/Globals.h"
#include "documents/DocDetailsSave.h"
#include "documents/DocumentCheckIn.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentQuery.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentRegister.h"
#include "documents/DocumentsGrid.h"
#include "platform/ui/GridModel.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace documentstest {

using namespace zav;

class DocumentProfileRulesTest : public DocumentsTest
{
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearRegister();
        conn().exec(QStringLiteral("DELETE FROM tblZAV_UserAccess WHERE UserID IN (1, 3)"));
        addUser(1, QStringLiteral("Ada Admin"), QString(), kLevelAdministrator, QStringLiteral("Manager"));
        addUser(3, QStringLiteral("Olga Officer"), QString(), kLevelOfficer, QStringLiteral("QA Lead"));
        addDocument(7, 1, QStringLiteral("QA-07"), QStringLiteral("Manual"));
        addVariant(7, 1, QStringLiteral("Ann"), QStringLiteral("Bob"));
        addVersion({.document = 7});
    }

    // The profile as a window shows it after reading the rows.
    DocumentRecord shown()
    {
        DocumentRecord d;
        d.CatalogueID = 7;
        d.VariantLevel = 1;
        d.VersionLevel = QStringLiteral("A");
        d.Author = QStringLiteral("Ann");
        d.Owner = QStringLiteral("Bob");
        d.Priority = GetPriorityName(1);
        d.WorkStatus = GetWorkStatusName(status(7, 1, QStringLiteral("A")));
        d.CategoryID = 1;
        d.ZAVSystemID = 1;
        d.Number = QStringLiteral("QA-07");
        d.Title = QStringLiteral("Manual");
        d.Subject = history();
        return d;
    }
    QString history()
    {
        return field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("HistoryLog"), QStringLiteral("CatalogueID = 7"))
            .toString();
    }
    QString owner()
    {
        return field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("DocOwner"),
                     QStringLiteral("fCatalogueID = 7 AND VariantLevel = 1"))
            .toString();
    }
    QString title()
    {
        return field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("DocTitle"), QStringLiteral("CatalogueID = 7"))
            .toString();
    }
    static QString line(const QString& user, const QString& change)
    {
        return QStringLiteral("16/12/2026 ") + change + QStringLiteral(" updated by ") + user + QStringLiteral(".\r\n");
    }
    void setVersion(int status, const QVariant& approvedBy = {})
    {
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET fWorkStatusID = ?, ApprovedBy = ?"
                                   " WHERE fCatalogueID = 7"),
                    {status, approvedBy});
    }
};

// Olga and Ada open one profile at once; Olga saves first. A field both
// change is refused to Ada with the reason, Olga's value kept; a field each
// changes alone is kept for both. The history log keeps every line either
// wrote, also when Ada saves again after being told, and a version without
// an approver adds no approval line.
TEST_P(DocumentProfileRulesTest, TwoEditorsAtOnceKeepEachOthersChangesAndHistoryLines)
{
    const QString before = history();
    struct Case
    {
        const char* what;
        std::function<void(DocumentRecord&)> olga, ada;
        bool adaRefused;
        QString owner, title;
        QStringList lines;  // above the history as it was, newest first
    };
    const Case cases[] = {
        {"both change the owner", [](DocumentRecord& d) { d.Owner = QStringLiteral("Carl"); },
         [](DocumentRecord& d) { d.Owner = QStringLiteral("Dee"); }, true, QStringLiteral("Carl"), QStringLiteral("Manual"),
         {line(QStringLiteral("Olga Officer"), QStringLiteral("New Owner Carl"))}},
        {"one the owner, the other the title", [](DocumentRecord& d) { d.Owner = QStringLiteral("Carl"); },
         [](DocumentRecord& d) { d.Title = QStringLiteral("Quality Manual"); }, false, QStringLiteral("Carl"),
         QStringLiteral("Quality Manual"),
         {line(QStringLiteral("Ada Admin"), QStringLiteral("Document Title Quality Manual")),
          line(QStringLiteral("Olga Officer"), QStringLiteral("New Owner Carl"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVariants SET DocOwner = 'Bob' WHERE fCatalogueID = 7"));
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegister SET DocTitle = 'Manual', HistoryLog = ? WHERE CatalogueID = 7"),
                    {before});
        const DocumentRecord both = shown();
        DocumentRowsAsRead olgaRead = ReadDocumentRowsAsRead(both);
        DocumentRowsAsRead adaRead = ReadDocumentRowsAsRead(both);
        DocumentRecord olga = both, ada = both;
        c.olga(olga);
        c.ada(ada);

        // Each window shows the log as stored after its save.
        const auto saved = [](DocumentRecord& d, DocumentRowsAsRead& read) {
            d.Subject = read.document.value(QStringLiteral("HistoryLog")).toString();
        };
        logIn(3, QStringLiteral("Olga Officer"), kLevelOfficer);
        ASSERT_TRUE(UpdateDocumentProfile(olga, olgaRead)) << gLastCommandError.toStdString();
        saved(olga, olgaRead);
        logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
        gLastCommandError.clear();
        EXPECT_EQ(UpdateDocumentProfile(ada, adaRead), !c.adaRefused) << gLastCommandError.toStdString();
        if (!c.adaRefused)
            saved(ada, adaRead);
        EXPECT_EQ(adaRead.changedMeanwhile(), c.adaRefused);
        if (c.adaRefused) {
            EXPECT_EQ(gLastCommandError, QLatin1String(db::errc::kRowChangedText))
                << gLastCommandError.toStdString();
        }
        EXPECT_EQ(owner(), c.owner);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(history(), c.lines.join(QString()) + before);
        EXPECT_FALSE(history().contains(QLatin1String("Approval by  updated")));

        if (c.adaRefused) {
            // Told, Ada saves her owner again: it is stored, and Olga's line
            // stays below hers.
            ASSERT_TRUE(UpdateDocumentProfile(ada, adaRead)) << gLastCommandError.toStdString();
            saved(ada, adaRead);
            EXPECT_EQ(owner(), QStringLiteral("Dee"));
            EXPECT_EQ(history(), line(QStringLiteral("Ada Admin"), QStringLiteral("New Owner Dee")) + c.lines.join(QString())
                                     + before);
        }
        // Saved again unchanged, a profile adds no line.
        const QString now = history();
        EXPECT_TRUE(UpdateDocumentProfile(ada, adaRead)) << gLastCommandError.toStdString();
        EXPECT_EQ(history(), now);
        EXPECT_EQ(adaRead.document.value(QStringLiteral("HistoryLog")).toString(), now) << "the log the window shows";
    }
}

// A log the user edited in the window is written whole, with the new lines
// above it, and only against the log as read.
TEST_P(DocumentProfileRulesTest, AnEditedHistoryLogIsWrittenAgainstTheLogAsRead)
{
    const QString before = history();
    DocumentRecord mine = shown();
    DocumentRowsAsRead read = ReadDocumentRowsAsRead(mine);
    DocumentRecord other = mine;
    DocumentRowsAsRead otherRead = ReadDocumentRowsAsRead(other);
    mine.Subject = QStringLiteral("01/01/2026 Issued for the audit.\r\n") + before;
    mine.Owner = QStringLiteral("Carl");
    ASSERT_TRUE(UpdateDocumentProfile(mine, read)) << gLastCommandError.toStdString();
    EXPECT_EQ(history(), line(QStringLiteral("Olga Officer"), QStringLiteral("New Owner Carl")) + mine.Subject);

    // Another window's edit of the log it read before is refused.
    other.Subject = QStringLiteral("rewritten");
    EXPECT_FALSE(UpdateDocumentProfile(other, otherRead));
    EXPECT_TRUE(otherRead.changedMeanwhile());
    EXPECT_TRUE(history().endsWith(mine.Subject));
}

// The statuses a user may give a version are those the details window offers
// for the stored status at the user's level as stored now: below an
// Administrator an approved version moves forward only. A refused save
// stores nothing of the profile.
TEST_P(DocumentProfileRulesTest, AVersionTakesOnlyTheStatusesItsLevelIsOffered)
{
    struct Case
    {
        int stored;
        const char* chosen;
        int user;           // logged in as
        int storedLevel;    // that user's level as stored now
        bool allowed;
    };
    const Case cases[] = {
        {kApproved, "DRAFT", 3, kLevelOfficer, false},
        {kApproved, "FOR APPROVAL", 3, kLevelOfficer, false},
        {kSuperseded, "APPROVED", 3, kLevelOfficer, false},
        {kObsolete, "DRAFT", 3, kLevelOfficer, false},
        {kApproved, "CERT FINAL", 3, kLevelOfficer, true},
        {kApproved, "SUPERSEDED", 3, kLevelOfficer, true},
        {kDraft, "APPROVED", 3, kLevelOfficer, true},
        {kApproved, "DRAFT", 1, kLevelAdministrator, true},
        // An Administrator demoted meanwhile has an Officer's choices.
        {kApproved, "DRAFT", 1, kLevelOfficer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << GetWorkStatusName(c.stored).toStdString() << " to " << c.chosen << " by "
                                          << c.user << " at " << c.storedLevel);
        setVersion(c.stored, QStringLiteral("Ada Admin"));
        conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = ? WHERE UserID = ?"),
                    {c.storedLevel, c.user});
        logIn(c.user, c.user == 1 ? QStringLiteral("Ada Admin") : QStringLiteral("Olga Officer"),
              c.user == 1 ? kLevelAdministrator : kLevelOfficer);
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVariants SET DocOwner = 'Bob' WHERE fCatalogueID = 7"));
        DocumentRecord d = shown();
        d.ApprovedBy = QStringLiteral("Ada Admin");
        DocumentRowsAsRead read = ReadDocumentRowsAsRead(d);
        d.WorkStatus = QLatin1String(c.chosen);
        d.Owner = QStringLiteral("Carl");
        if (GetWorkStatusID(d.WorkStatus) < kApproved)
            d.ApprovedBy.clear();
        const QString log = history();
        gLastCommandError.clear();
        EXPECT_EQ(UpdateDocumentProfile(d, read), c.allowed) << gLastCommandError.toStdString();
        EXPECT_EQ(status(7, 1, QStringLiteral("A")), c.allowed ? GetWorkStatusID(d.WorkStatus) : c.stored);
        EXPECT_EQ(owner(), c.allowed ? QStringLiteral("Carl") : QStringLiteral("Bob"));
        if (!c.allowed) {
            EXPECT_EQ(gLastCommandError, QStringLiteral("Only an Administrator can set a Version in work status %1 to %2.")
                                             .arg(GetWorkStatusName(c.stored), QLatin1String(c.chosen)));
            EXPECT_EQ(history(), log);
            EXPECT_EQ(read.variant.value(QStringLiteral("DocOwner")), QStringLiteral("Bob")) << "the rows stay as read";
        }
        conn().exec(QStringLiteral("UPDATE tblZAV_UserAccess SET ZAVAccessLevel = ? WHERE UserID = 1"),
                    {kLevelAdministrator});
    }
}

// A variant's name is written only when the window changed it, and only
// while the level still shows the name the window read.
TEST_P(DocumentProfileRulesTest, AVariantsNameIsWrittenOnlyWhenChangedAndAgainstTheNameAsRead)
{
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"),
           {{"DocTypeID", 1}, {"CatalogueID", 0}, {"VariantLevel", 1}, {"Definition", "Master"}});
    insert(QStringLiteral("tblZAV_DocInfoVariantDefinitions"),
           {{"DocTypeID", 0}, {"CatalogueID", 7}, {"VariantLevel", 1}, {"Definition", "Site copy"}});
    const auto name = [this] {
        return field(QStringLiteral("tblZAV_DocInfoVariantDefinitions"), QStringLiteral("Definition"),
                     QStringLiteral("CatalogueID = 7 AND VariantLevel = 1"))
            .toString();
    };
    DocumentRecord d = shown();
    d.VariantDefinition = QStringLiteral("Site copy");
    DocumentRowsAsRead olga = ReadDocumentRowsAsRead(d);
    DocumentRowsAsRead ada = ReadDocumentRowsAsRead(7, 1, QStringLiteral("A"));
    EXPECT_EQ(ada.variantName, QStringLiteral("Site copy"));

    // Ada renames; Olga's window, which left the name alone, writes nothing.
    DocumentRecord adas = d;
    adas.VariantDefinition = QStringLiteral("Field copy");
    ASSERT_TRUE(StoreVariantName(adas, ada)) << gLastCommandError.toStdString();
    EXPECT_EQ(ada.variantName, QStringLiteral("Field copy"));
    EXPECT_TRUE(StoreVariantName(d, olga));
    EXPECT_EQ(name(), QStringLiteral("Field copy"));

    // Both rename: the later is refused, saying so, and writes on a second
    // save once told.
    DocumentRecord olgas = d;
    olgas.VariantDefinition = QStringLiteral("Office copy");
    gLastCommandError.clear();
    EXPECT_FALSE(StoreVariantName(olgas, olga));
    EXPECT_TRUE(olga.changedMeanwhile());
    EXPECT_EQ(gLastCommandError, QStringLiteral("Another user named this Variant \"Field copy\" since it was last read."));
    EXPECT_EQ(name(), QStringLiteral("Field copy"));
    EXPECT_TRUE(StoreVariantName(olgas, olga));
    EXPECT_FALSE(olga.changedMeanwhile());
    EXPECT_EQ(name(), QStringLiteral("Office copy"));

    // A level named by its type only gets the document's own name beside
    // the type's.
    conn().exec(QStringLiteral("DELETE FROM tblZAV_DocInfoVariantDefinitions WHERE CatalogueID = 7"));
    DocumentRowsAsRead read = ReadDocumentRowsAsRead(7, 1, QStringLiteral("A"));
    EXPECT_EQ(read.variantName, QStringLiteral("Master"));
    d.VariantDefinition = QStringLiteral("Site copy");
    ASSERT_TRUE(StoreVariantName(d, read)) << gLastCommandError.toStdString();
    EXPECT_EQ(name(), QStringLiteral("Site copy"));
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoVariantDefinitions"), QStringLiteral("Definition"),
                    QStringLiteral("DocTypeID = 1 AND CatalogueID = 0"))
                  .toString(),
              QStringLiteral("Master"));
}

// The file of a version stored as approved, or past approval, stays as it
// was approved, at every level and whatever the grid showed when it was
// read; a draft's is checked in.
TEST_P(DocumentProfileRulesTest, NoCheckInReplacesTheFileOfAnApprovedVersion)
{
    useRecordsRoot(zavtest::currentHome().path() + QStringLiteral("/records/"));
    gDocInfoRecordsPath = gRecordsPath;
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET FileType = '.txt', RepositoryPath = ?"
                               " WHERE fCatalogueID = 7"),
                {gDocInfoRecordsPath});
    QDir().mkpath(gDocInfoRecordsPath + QStringLiteral("Folder 1"));
    const QString stored = gDocInfoRecordsPath + QStringLiteral("Folder 1/Z000000007 0001 A.txt");
    const QString chosen = zavtest::currentHome().path() + QStringLiteral("/edited.txt");
    for (const auto& [path, text] : {std::pair{stored, "approved"}, std::pair{chosen, "edited"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const auto storedText = [&stored] {
        QFile f(stored);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ui::GridModel grid;
    grid.setColumns(DocumentsGrid().gridColumns());
    DocumentListArgs args;
    args.typeIDs = QStringLiteral("1");
    args.view = 1;
    args.workStatusDigits = QStringLiteral("01234567");
    ASSERT_EQ(RetrieveDocumentList(grid, args), 0);
    ASSERT_EQ(grid.count(), 1);
    ASSERT_EQ(grid.cell(0, QStringLiteral("WorkStatus")), QStringLiteral("DRAFT"));

    logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
    for (int locked : {kApproved, kSuperseded, kCertFinal, kObsolete}) {
        setVersion(locked);  // after the grid was read
        prompt().clear();
        EXPECT_FALSE(CheckInVersionFile(grid, 0, chosen));
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("ZAV - Check-In Document|The file of a Version in work status %1 "
                                                      "cannot be replaced.")
                                           .arg(GetWorkStatusName(locked))});
        EXPECT_EQ(storedText(), QByteArray("approved"));
    }
    setVersion(kDraft);
    prompt().clear();
    prompt().queueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(CheckInVersionFile(grid, 0, chosen)) << boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storedText(), QByteArray("edited"));
}

ZAV_INSTANTIATE_DB_TEST(DocumentProfileRulesTest);

}  // namespace documentstest
