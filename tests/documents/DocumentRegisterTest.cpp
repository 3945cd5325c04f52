/*
 * Checks the functions that add, change and read documents, variants and versions, by calling them
 * and then reading the stored rows back with separate queries. Most tests empty the register first
 * and seed just the rows they need, since a new database already holds four documents. A profile
 * save takes two inputs: the record with the new values, and the rows as they were read before,
 * against which the save detects changes made by others. The functions also work through globals:
 * gCurrentDocument holds the document being edited, and gLastCommandError the reason for the last
 * refusal.
 */
#include "platform/db/DbError.h"
#include "DocumentsFixture.h"

#include "core/Globals.h"
#include "documents/DocumentFormat.h"
#include "documents/DocumentRecord.h"
#include "documents/DocumentRegister.h"
#include "documents/DocumentsGrid.h"
#include "platform/ui/GridModel.h"

namespace documentstest {

using namespace zav;

class DocumentRegisterTest : public DocumentsTest
{
protected:
    // Returns the whole log as stored. Newer entries stand above older ones, so the tests compare
    // the text from the latest change downwards.
    QString history(int id)
    {
        return field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("HistoryLog"),
                     QStringLiteral("CatalogueID = ?"), {id})
            .toString();
    }

    // A new document of type 1 through the three adds, as the details dialog
    // saves one.
    DocumentRecord newDocument(const QString& code, const QString& title)
    {
        // The cleared global supplies the defaults of a new document. The author is not set below,
        // for example, and comes out as the logged-in user.
        ClearCurrentDocument();
        DocumentRecord d = gCurrentDocument;
        d.CategoryID = 1;
        d.ZAVSystemID = 2;
        d.Number = code;
        d.Title = title;
        d.Owner = QStringLiteral("Ann Owner");
        d.Priority = QStringLiteral("high");
        d.NextReview = QStringLiteral("16/12/2027");
        // The order of the three adds matters. The variant needs the document's id and the version
        // needs both keys, so each result is written into the record before the next call.
        d.CatalogueID = AddDocument(d);
        d.VariantLevel = AddDocumentVariant(d);
        d.VersionLevel = AddDocumentVersion(d);
        return d;
    }
};

TEST_P(DocumentRegisterTest, ANewDatabaseHoldsTheFourStandards)
{
    // The register is not cleared in this test, as the rows a new database brings are the subject.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegister")), 4);
    const struct
    {
        int id;
        const char* code;
        const char* version;
        int system;
    } rows[] = {{1, "XXX-XS-0001", "2015", 1}, {2, "XXX-XS-0002", "2018", 2}, {3, "XXX-XS-0003", "2015", 3},
                {4, "XXX-XS-0004", "2009", -1}};
    for (const auto& r : rows) {
        EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("DocCode"), QStringLiteral("CatalogueID = ?"),
                        {r.id}),
                  QString::fromLatin1(r.code));
        EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("fSystemID"),
                        QStringLiteral("CatalogueID = ?"), {r.id})
                      .toInt(),
                  r.system);
        // The version levels of these documents are years, stored as ordinary levels of variant 1.
        EXPECT_EQ(status(r.id, 1, QString::fromLatin1(r.version)), kDraft);
    }
    EXPECT_EQ(GetOrSetDocumentField(1, QStringLiteral("Certificate")),
              QStringLiteral("XXX-XS-0001 ISO 9001 Quality Management Systems - Requirements"));
    // A year is raised like any other number: 2015 gives 2016, whatever the date is.
    EXPECT_EQ(GetNextVersionLevel(1, 1), QStringLiteral("2016"));
    EXPECT_EQ(value(QStringLiteral("SELECT DocType FROM tblZAV_DocInfoTypes WHERE DocTypeID = 1")),
              QStringLiteral("ISO Standard"));
}

TEST_P(DocumentRegisterTest, AddsADocumentItsVariantAndVersion)
{
    clearRegister();
    const DocumentRecord d = newDocument(QStringLiteral("QA-01"), QStringLiteral("Quality Manual"));
    EXPECT_EQ(d.CatalogueID, 1);
    // The folder number and the file name ending were not set by the caller. The adds write them
    // into the record passed to them, which is why newDocument can return them.
    EXPECT_EQ(d.FolderNo, 1);
    EXPECT_EQ(d.VariantLevel, 1);
    EXPECT_EQ(d.VersionLevel, QStringLiteral("A"));
    EXPECT_EQ(d.FileNameExt, QStringLiteral(" 0001 A"));
    EXPECT_EQ(history(1), QStringLiteral("16/12/2026 New Document created by  Olga Officer."));
    const QString variant = QStringLiteral("fCatalogueID = 1 AND VariantLevel = 1");
    // The record said "high" in lower case; the name is matched without regard to case and stored
    // as its number.
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("fPriorityID"), variant).toInt(), 3);
    // Typed with the day first, stored with the year first.
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("NextReview"), variant),
              QStringLiteral("2027-12-16"));
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("Author"), variant),
              QStringLiteral("Olga Officer"));
    const QString version = QStringLiteral("fCatalogueID = 1 AND fVariantLevelID = 1 AND VersionLevel = 'A'");
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("RepositoryPath"), version),
              QStringLiteral("/records/Documented Information/"));
    // The creation date is stored as the day alone, with the time at midnight.
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("DateCreated"), version),
              QStringLiteral("2026-12-16 00:00:00"));
    // The lines above read other columns of the same row, so the invalid value here means a NULL
    // and not a missing version.
    EXPECT_FALSE(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("DateApproved"), version).isValid());

    // The next document, and one past folder 1.
    insert(QStringLiteral("tblZAV_DocInfoRegister"), {{"CatalogueID", 1000}, {"DocTitle", "Filler"}});
    DocumentRecord next = gCurrentDocument;
    next.Title = QStringLiteral("Second");
    // The new id follows the highest one stored, not the number of rows: there are two documents,
    // with ids 1 and 1000, and the next is 1001. That is the first id of folder 2, and the add
    // puts the folder number into the record.
    EXPECT_EQ(AddDocument(next), 1001);
    EXPECT_EQ(next.FolderNo, 2);
}

TEST_P(DocumentRegisterTest, VersionLevelsFollowTheRule)
{
    clearRegister();
    addDocument(9, 1, QStringLiteral("QA-09"), QStringLiteral("Plan"));
    for (int v = 1; v <= 6; ++v)
        addVariant(9, v);
    // A variant without versions starts at A.
    EXPECT_EQ(GetNextVersionLevel(9, 1), QStringLiteral("A"));
    addVersion({.document = 9, .variant = 1, .level = QStringLiteral("A"), .created = QStringLiteral("2026-01-01 09:00:00")});
    addVersion({.document = 9, .variant = 1, .level = QStringLiteral("H"), .created = QStringLiteral("2026-01-02 09:00:00")});
    EXPECT_EQ(GetNextVersionLevel(9, 1), QStringLiteral("J"));
    addVersion({.document = 9, .variant = 2, .level = QStringLiteral("C"), .created = QStringLiteral("2026-01-02 09:00:00"),
                .status = kApproved, .approvedOn = QStringLiteral("2026-01-03 10:00:00")});
    // An approval ends the letters. The newest version C is approved, so the numbers begin at 0.
    EXPECT_EQ(GetNextVersionLevel(9, 2), QStringLiteral("0"));
    addVersion({.document = 9, .variant = 3, .level = QStringLiteral("9"), .created = QStringLiteral("2026-01-02 09:00:00")});
    // Numbers are raised as numbers, from one digit to two.
    EXPECT_EQ(GetNextVersionLevel(9, 3), QStringLiteral("10"));
    // Versions created at one moment: a number is newer than a letter, a
    // higher level newer than a lower one.
    const QString moment = QStringLiteral("2026-02-01 08:00:00");
    // The approved A alone would lead to 0. The unapproved 0 of the same moment has to count as
    // the newer one, so that the next level is 1 and not a second 0.
    addVersion({.document = 9, .variant = 4, .level = QStringLiteral("A"), .created = moment, .approvedOn = moment});
    addVersion({.document = 9, .variant = 4, .level = QStringLiteral("0"), .created = moment});
    EXPECT_EQ(GetNextVersionLevel(9, 4), QStringLiteral("1"));
    addVersion({.document = 9, .variant = 5, .level = QStringLiteral("9"), .created = moment});
    addVersion({.document = 9, .variant = 5, .level = QStringLiteral("10"), .created = moment});
    // Compared as text, "9" would stand above "10" and the next level would be a second 10.
    EXPECT_EQ(GetNextVersionLevel(9, 5), QStringLiteral("11"));
    addVersion({.document = 9, .variant = 6, .level = QStringLiteral("Z"), .created = moment});
    addVersion({.document = 9, .variant = 6, .level = QStringLiteral("AA"), .created = moment});
    // Letters go on from Z to AA, so a longer level counts as higher than a shorter one although
    // it sorts lower as text.
    EXPECT_EQ(GetNextVersionLevel(9, 6), QStringLiteral("AB"));
    EXPECT_EQ(GetNextVariantLevel(9), 7);
    // Document 77 does not exist; with no variant to build on, the first level is 1.
    EXPECT_EQ(GetNextVariantLevel(77), 1);

    // A number that cannot be raised fails the add.
    addVariant(9, 7);
    addVersion({.document = 9, .variant = 7, .level = QStringLiteral("32767")});
    DocumentRecord d;
    d.CatalogueID = 9;
    d.VariantLevel = 7;
    // The failed add reports an empty level instead of wrapping round or throwing, and the count
    // below shows that no row was written.
    EXPECT_EQ(AddDocumentVersion(d), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions WHERE fCatalogueID = 9 AND "
                                   "fVariantLevelID = 7")),
              1);
}

TEST_P(DocumentRegisterTest, ANewVariantTakesTheLevelAboveTheHighest)
{
    clearRegister();
    addDocument(5, 1, QStringLiteral("QA-05"), QStringLiteral("Plan"));
    addVariant(5, 1);
    DocumentRecord d;
    d.CatalogueID = 5;
    addVariant(5, 2);
    // Stored after the record was made. The add looks up the highest level in the table when it
    // runs, so it finds this 3 and gives 4.
    insert(QStringLiteral("tblZAV_DocInfoRegisterVariants"), {{"fCatalogueID", 5}, {"VariantLevel", 3}});
    EXPECT_EQ(AddDocumentVariant(d), 4);
}

// A version dated before the newest can hold a higher level (a "0" added
// before a letter version was approved, levels typed in by another
// installation): the next level is above every level of the variant, so the
// add never meets a level the variant has.
TEST_P(DocumentRegisterTest, TheNextVersionLevelIsAboveEveryLevelTheVariantHas)
{
    // One stored version. An approved one gets its creation time as its approval time too.
    struct Level
    {
        const char* level;
        const char* created;
        bool approved;
    };
    struct Case
    {
        std::vector<Level> versions;
        const char* next;
    };
    // In the first five cases the newest version alone would lead to a level that is taken or too
    // low. An approved A leads to 0, which exists, so 1 is given; B leads to C, which exists, so
    // D. Z leads to AA, which lies below the stored AB, so AC. In the fifth case the newest is a
    // letter, but numbers rank above letters, so the 3 leads to 4.
    const Case cases[] = {
        {{{"0", "2026-02-01 09:00:00", false}, {"A", "2026-03-01 09:00:00", true}}, "1"},
        {{{"C", "2025-01-01 09:00:00", false}, {"B", "2026-01-01 09:00:00", false}}, "D"},
        {{{"AB", "2025-01-01 09:00:00", false}, {"Z", "2026-01-01 09:00:00", false}}, "AC"},
        {{{"5", "2025-01-01 09:00:00", false}, {"2", "2026-01-01 09:00:00", false}}, "6"},
        {{{"3", "2025-01-01 09:00:00", true}, {"B", "2026-01-01 09:00:00", false}}, "4"},
        // The rule as it stands where no older version holds a higher level.
        {{{"A", "2025-01-01 09:00:00", false}, {"B", "2026-01-01 09:00:00", false}}, "C"},
        {{{"A", "2025-01-01 09:00:00", true}}, "0"},
        {{{"0", "2025-01-01 09:00:00", false}, {"1", "2026-01-01 09:00:00", false}}, "2"},
    };
    clearRegister();
    addDocument(5, 1, QStringLiteral("QA-05"), QStringLiteral("Plan"));
    int variant = 0;
    for (const Case& c : cases) {
        // Each case gets a variant of its own under the same document, so the levels of one case
        // do not count in another.
        addVariant(5, ++variant);
        for (const Level& v : c.versions)
            addVersion({.document = 5, .variant = variant, .level = QLatin1String(v.level), .created = QLatin1String(v.created),
                        .approvedOn = v.approved ? QVariant(QLatin1String(v.created)) : QVariant()});
        EXPECT_EQ(GetNextVersionLevel(5, variant), QLatin1String(c.next)) << "variant " << variant;
        DocumentRecord d;
        d.CatalogueID = 5;
        d.VariantLevel = variant;
        // Asking for the next level stores nothing, so the add that follows has to arrive at the
        // same one.
        EXPECT_EQ(AddDocumentVersion(d), QLatin1String(c.next)) << "variant " << variant;
    }
}

TEST_P(DocumentRegisterTest, ProfileUpdateWritesChangesWithHistoryLines)
{
    clearRegister();
    addTheme(2, QStringLiteral("Safety"));
    addDocument(7, 1, QStringLiteral("QA-07"), QStringLiteral("Manual"));
    addVariant(7, 1, QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Perth"), 1);
    addVersion({.document = 7, .level = QStringLiteral("A"), .created = QStringLiteral("2026-01-01 09:00:00")});
    addVersion({.document = 7, .level = QStringLiteral("B"), .created = QStringLiteral("2026-02-01 09:00:00")});
    addVersion({.document = 7, .level = QStringLiteral("C"), .created = QStringLiteral("2026-03-01 09:00:00")});
    // Created on the same day as C but later. Whether a version is superseded is decided by day,
    // so this one has to keep its status when C is approved, as does E of a later month.
    addVersion({.document = 7, .level = QStringLiteral("D"), .created = QStringLiteral("2026-03-01 17:00:00")});
    addVersion({.document = 7, .level = QStringLiteral("E"), .created = QStringLiteral("2026-04-01 09:00:00")});

    // Against the stored rows the record changes the owner, priority, theme, title, status and
    // approval. Author, office, code and type stay the same, so none of these gets a history line.
    DocumentRecord d;
    d.CatalogueID = 7;
    d.VariantLevel = 1;
    d.VersionLevel = QStringLiteral("C");
    d.Author = QStringLiteral("Ann");
    d.Owner = QStringLiteral("Carl");
    d.OfficeLoc = QStringLiteral("Perth");
    d.Priority = QStringLiteral("High");
    d.ThemeID = 2;
    d.DateCreated = QStringLiteral("01/03/2026 09:00:00 AM");
    d.ApprovedBy = QStringLiteral("Dana");
    d.DateApproved = QStringLiteral("02/03/2026");
    d.WorkStatus = QStringLiteral("APPROVED");
    d.CategoryID = 1;
    d.ZAVSystemID = 1;
    d.Number = QStringLiteral("QA-07");
    d.Title = QStringLiteral("Quality Manual");
    // The save puts its new lines above the text in Subject and stores the result as the whole
    // log. It does not add to the log in the table, so a caller has to load the current history
    // into the record before each save, as the later steps do.
    d.Subject = QStringLiteral("old history");
    DocumentRowsAsRead read = ReadDocumentRowsAsRead(7, 1, QStringLiteral("C"));
    ASSERT_TRUE(UpdateDocumentProfile(d, read));

    // Each new line ends with a line break, so the previous history follows directly after the
    // last one.
    const QString by = QStringLiteral(" updated by Olga Officer.\r\n");
    const QString day = QStringLiteral("16/12/2026");
    // The expected text is compared character by character, including the two spaces before
    // "High". The new theme was stored too, but it has no line here.
    EXPECT_EQ(history(7), day + QStringLiteral(" Document Title Quality Manual") + by + day
                              + QStringLiteral(" Work Status APPROVED") + by + day
                              + QStringLiteral(" Document Approval by Dana") + by + day
                              + QStringLiteral(" New Priority  High") + by + day + QStringLiteral(" New Owner Carl") + by
                              + QStringLiteral("old history"));
    EXPECT_EQ(status(7, 1, QStringLiteral("A")), kSuperseded);
    EXPECT_EQ(status(7, 1, QStringLiteral("B")), kSuperseded);
    EXPECT_EQ(status(7, 1, QStringLiteral("C")), kApproved);
    EXPECT_EQ(status(7, 1, QStringLiteral("D")), kDraft) << "created the same day";
    EXPECT_EQ(status(7, 1, QStringLiteral("E")), kDraft);
    const QString variant = QStringLiteral("fCatalogueID = 7 AND VariantLevel = 1");
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("fThemeID"), variant).toInt(), 2);
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("fPriorityID"), variant).toInt(), 3);
    // The record has no next review date, and that is stored as NULL rather than as an empty text.
    EXPECT_FALSE(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("NextReview"), variant).isValid());
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("DateApproved"),
                    QStringLiteral("fCatalogueID = 7 AND VersionLevel = 'C'")),
              QStringLiteral("2026-03-02 00:00:00"));

    // Only the owner changes now: one line above the previous history; an
    // approver stays, so no approval line.
    d.Subject = history(7);
    d.Owner = QStringLiteral("Eve");
    ASSERT_TRUE(UpdateDocumentProfile(d, read)) << "the rows as written are the rows as read";
    EXPECT_EQ(history(7), day + QStringLiteral(" New Owner Eve") + by + d.Subject);

    // A lower-case status name is stored by number but supersedes nothing.
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET fWorkStatusID = 0 WHERE fCatalogueID = 7"));
    // The statuses were just changed by a direct statement, so both the history and the rows have
    // to be read again. With the old rows the save would be taken for a conflict with another
    // user.
    d.Subject = history(7);
    d.WorkStatus = QStringLiteral("cert final");
    read = ReadDocumentRowsAsRead(7, 1, QStringLiteral("C"));
    ASSERT_TRUE(UpdateDocumentProfile(d, read));
    EXPECT_EQ(status(7, 1, QStringLiteral("C")), kCertFinal);
    EXPECT_EQ(status(7, 1, QStringLiteral("A")), kDraft);
}

TEST_P(DocumentRegisterTest, AFailedProfileUpdateStoresNothing)
{
    clearRegister();
    addDocument(7, 1, QStringLiteral("QA-07"), QStringLiteral("Manual"));
    addVariant(7, 1, QStringLiteral("Ann"), QStringLiteral("Bob"));
    addVersion({.document = 7});
    DocumentRecord d;
    d.CatalogueID = 7;
    // Only the owner and the title differ from what is stored. The owner alone could be written,
    // so finding "Bob" afterwards shows that the failing title took the whole save with it.
    d.Author = QStringLiteral("Ann");
    d.Owner = QStringLiteral("Zed");
    d.WorkStatus = QStringLiteral("DRAFT");
    d.CategoryID = 1;
    d.ZAVSystemID = 1;
    d.Number = QStringLiteral("QA-07");
    d.Title = QString(300, QLatin1Char('T'));  // longer than the title column holds
    DocumentRowsAsRead read = ReadDocumentRowsAsRead(7, 1, QStringLiteral("A"));
    EXPECT_FALSE(UpdateDocumentProfile(d, read));
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("DocOwner"),
                    QStringLiteral("fCatalogueID = 7")),
              QStringLiteral("Bob"));
    EXPECT_EQ(read.variant.value(QStringLiteral("DocOwner")), QStringLiteral("Bob")) << "the rows stay as read";
    // Tells the two kinds of refusal apart: the engine turned the save down, and nobody else
    // changed the rows. A caller can correct the title and save again with the same rows.
    EXPECT_FALSE(read.changedMeanwhile());
}

// Two users edit one profile: the later save meets the earlier one's changes
// and is refused, saying so through the rows as read, never writing over
// them; a profile whose rows were never read writes nothing.
TEST_P(DocumentRegisterTest, AProfileIsWrittenOnlyAgainstTheRowsAsRead)
{
    clearRegister();
    addDocument(7, 1, QStringLiteral("QA-07"), QStringLiteral("Manual"));
    addVariant(7, 1, QStringLiteral("Ann"), QStringLiteral("Bob"));
    addVersion({.document = 7});
    // Variant and version are left at their defaults in this record, which have to name the same
    // rows as the reads below: variant 1, version A.
    DocumentRecord d;
    d.CatalogueID = 7;
    d.Author = QStringLiteral("Ann");
    d.Owner = QStringLiteral("Bob");
    d.WorkStatus = QStringLiteral("DRAFT");
    d.CategoryID = 1;
    d.ZAVSystemID = 1;
    d.Number = QStringLiteral("QA-07");
    d.Title = QStringLiteral("Manual");
    // Both reads take place before either save, like two windows open on the same document.
    DocumentRowsAsRead first = ReadDocumentRowsAsRead(7, 1, QStringLiteral("A"));
    DocumentRowsAsRead second = ReadDocumentRowsAsRead(7, 1, QStringLiteral("A"));

    DocumentRecord a = d;
    a.Owner = QStringLiteral("Carl");
    ASSERT_TRUE(UpdateDocumentProfile(a, first));
    DocumentRecord b = d;
    b.Owner = QStringLiteral("Dee");
    // The approver goes to the version row, which the first save did not conflict over. It must
    // still not be stored, because the changed owner in the variant row refuses the save as a
    // whole.
    b.ApprovedBy = QStringLiteral("Eve");
    EXPECT_FALSE(UpdateDocumentProfile(b, second));
    EXPECT_TRUE(second.changedMeanwhile());
    EXPECT_EQ(gLastCommandError, QLatin1String(db::errc::kRowChangedText))
        << gLastCommandError.toStdString();
    const QString variant = QStringLiteral("fCatalogueID = 7 AND VariantLevel = 1");
    // The first user's value is still there, so the refused save has not written over it.
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("DocOwner"), variant),
              QStringLiteral("Carl"));
    EXPECT_FALSE(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("ApprovedBy"),
                       QStringLiteral("fCatalogueID = 7"))
                     .isValid())
        << "all or nothing";
    EXPECT_TRUE(history(7).contains(QLatin1String(" New Owner Carl"))) << history(7).toStdString();

    DocumentRowsAsRead unread;
    // Takes over a variant row that was read properly and then relabels it as variant 2, while the
    // record is for variant 1. The other rows in this object were never filled.
    unread.variant.row = first.variant.row;
    unread.variant.setValue(QStringLiteral("VariantLevel"), 2);
    EXPECT_FALSE(UpdateDocumentProfile(b, unread)) << "a row read for another key";
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("DocOwner"), variant),
              QStringLiteral("Carl"));
}

// The record a window shows comes from a grid row read earlier: a change
// stored since then is another user's. One the user leaves alone stays; one
// the user changes too is refused.
TEST_P(DocumentRegisterTest, AChangeStoredSinceTheGridWasReadIsAnotherUsers)
{
    clearRegister();
    addDocument(7, 1, QStringLiteral("QA-07"), QStringLiteral("Manual"));
    addVariant(7, 1, QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Perth"));
    addVersion({.document = 7});
    // Holds the values a grid row had before the other user's change. They have to agree with the
    // rows seeded above, since a difference would itself count as a change stored in the meantime.
    DocumentRecord shown;
    shown.CatalogueID = 7;
    shown.Author = QStringLiteral("Ann");
    shown.Owner = QStringLiteral("Bob");
    shown.OfficeLoc = QStringLiteral("Perth");
    shown.Priority = GetPriorityName(1);
    shown.WorkStatus = QStringLiteral("DRAFT");
    shown.CategoryID = 1;
    shown.ZAVSystemID = 1;
    shown.Number = QStringLiteral("QA-07");
    shown.Title = QStringLiteral("Manual");
    shown.Subject = history(7);
    // Another user, after the grid was read and before the window opened.
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVariants SET DocOwner = 'Zed' WHERE fCatalogueID = 7"));

    // This overload takes the record shown as the starting point, not just the keys. The stored
    // owner "Zed" against the shown "Bob" is therefore known as someone else's change, even though
    // it was there before this read.
    DocumentRowsAsRead read = ReadDocumentRowsAsRead(shown);
    DocumentRecord mine = shown;
    // The owner in this record is still the shown "Bob", so the user has not touched it. The save
    // writes the title and leaves "Zed" alone instead of putting "Bob" back.
    mine.Title = QStringLiteral("Quality Manual");
    ASSERT_TRUE(UpdateDocumentProfile(mine, read)) << gLastCommandError.toStdString();
    const QString variant = QStringLiteral("fCatalogueID = 7 AND VariantLevel = 1");
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("DocOwner"), variant),
              QStringLiteral("Zed"));
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("DocTitle"), QStringLiteral("CatalogueID = 7")),
              QStringLiteral("Quality Manual"));

    read = ReadDocumentRowsAsRead(shown);
    // Now both sides have changed the owner: shown was "Bob", stored is "Zed", wanted is "Carl".
    // Neither can be chosen without losing a change, so the save is refused.
    mine.Owner = QStringLiteral("Carl");
    mine.Subject = history(7);
    EXPECT_FALSE(UpdateDocumentProfile(mine, read));
    EXPECT_TRUE(read.changedMeanwhile());
    EXPECT_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVariants"), QStringLiteral("DocOwner"), variant),
              QStringLiteral("Zed"));
}

TEST_P(DocumentRegisterTest, ObsoleteSetsEveryVersion)
{
    clearRegister();
    addDocument(7, 1, QStringLiteral("QA-07"), QStringLiteral("Manual"));
    addDocument(8, 1, QStringLiteral("QA-08"), QStringLiteral("Other"));
    // Two variants with two versions each make the four rows counted below. Every variant of the
    // document is covered, not just the first, and document 8 shows that other documents are not.
    for (int v : {1, 2})
        for (const char* level : {"A", "B"})
            addVersion({.document = 7, .variant = v, .level = QString::fromLatin1(level)});
    addVersion({.document = 8});
    EXPECT_TRUE(SetAllVersionsWorkStatus(7));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions WHERE fWorkStatusID = 7")), 4);
    EXPECT_EQ(status(8, 1, QStringLiteral("A")), kDraft);
}

TEST_P(DocumentRegisterTest, CodeProposals)
{
    clearRegister();
    conn().exec(QStringLiteral("UPDATE tblZAV_Settings SET CompanyCode = 'ACME'"));
    // With no document of the type to follow, the code is put together from the company code and
    // the category given, and numbering starts at 01.
    EXPECT_EQ(GetNextDocumentCode(1, QStringLiteral("PRO")), QStringLiteral("ACME-QA-PRO-01"));
    const std::pair<const char*, const char*> cases[] = {
        {"ABC-QA-PRO-09", "ABC-QA-PRO-10"}, {"ABC-QA-PRO-99", "ABC-QA-PRO-100"}, {"ABC-QA-PRO-7", "ABC-QA-PRO-8"},
        {"0042", "0043"},                   {"ABC-QA-PRO-A1", "ABC-QA-PRO-A1-??"}, {"ABC-", "ABC--??"},
        {"MAN-32767", ""}};
    int id = 10;
    for (const auto& [last, next] : cases) {
        // Each round adds a document with a higher id, which makes it the last one of type 1 and
        // so the one the proposal follows.
        addDocument(++id, 1, QString::fromLatin1(last), QStringLiteral("Doc"));
        EXPECT_EQ(GetNextDocumentCode(1, QStringLiteral("PRO")), QString::fromLatin1(next)) << last;
    }
    // The last document of the type, not the highest code.
    addDocument(++id, 1, QStringLiteral("MAN-1"), QStringLiteral("Typed by hand"));
    addDocument(++id, 2, QStringLiteral("ZZZ-9"), QStringLiteral("Another type"));
    // MAN-1 was added last among the documents of type 1, so it is followed although ABC codes
    // exist. ZZZ-9 was added later but belongs to type 2.
    EXPECT_EQ(GetNextDocumentCode(1, QStringLiteral("PRO")), QStringLiteral("MAN-2"));
    addDocument(++id, 1, QString(), QStringLiteral("No code"));
    // The last document has no code to follow. The search does not go back to an earlier one, and
    // the proposal stays empty.
    EXPECT_EQ(GetNextDocumentCode(1, QStringLiteral("PRO")), QString());
}

TEST_P(DocumentRegisterTest, FieldAccess)
{
    clearRegister();
    addDocument(42, 1, QStringLiteral("ABC-1"), QStringLiteral("Quality Manual"));
    addDocument(43, 1, QString(), QStringLiteral("Untitled Code"));
    addVariant(42, 1);
    // One size for each unit: 1500 is shown in MB, 700 still in KB and 700001 already in GB,
    // rounded to 0.7.
    for (const auto& [level, size] : {std::pair{"A", 1500.0}, std::pair{"B", 700.0}, std::pair{"C", 700001.0}})
        addVersion({.document = 42, .level = QString::fromLatin1(level), .size = size});
    EXPECT_EQ(GetOrSetDocumentField(42, QStringLiteral("Certificate")), QStringLiteral("ABC-1 Quality Manual"));
    // Without a code the certificate is the title alone, with no space left in front of it.
    EXPECT_EQ(GetOrSetDocumentField(43, QStringLiteral("Certificate")), QStringLiteral("Untitled Code"));
    // The certificate is put together from other fields under exactly this name. In another case
    // it is neither that nor a column, and the answer is empty.
    EXPECT_EQ(GetOrSetDocumentField(42, QStringLiteral("certificate")), QString());
    EXPECT_EQ(GetOrSetDocumentField(99, QStringLiteral("DocTitle")), QString());
    EXPECT_EQ(GetOrSetDocumentField(42, QStringLiteral("DocTitle")), QStringLiteral("Quality Manual"));
    EXPECT_EQ(GetOrSetVersionField(42, 1, QStringLiteral("A"), QStringLiteral("SizeOnDisk")), QStringLiteral("1.5 MB"));
    EXPECT_EQ(GetOrSetVersionField(42, 1, QStringLiteral("B"), QStringLiteral("SizeOnDisk")), QStringLiteral("700 KB"));
    EXPECT_EQ(GetOrSetVersionField(42, 1, QStringLiteral("C"), QStringLiteral("SizeOnDisk")), QStringLiteral("0.7 GB"));
    // A value as the last argument turns the read into a write. There is no version "a", so
    // nothing is written and the answer is empty.
    EXPECT_EQ(GetOrSetVersionField(42, 1, QStringLiteral("a"), QStringLiteral("FileType"), QStringLiteral(".docx")),
              QString())
        << "levels compare exactly";
    // After a write the answer is the value itself, not the size text with its unit that a read
    // gives.
    EXPECT_EQ(GetOrSetVersionField(42, 1, QStringLiteral("A"), QStringLiteral("SizeOnDisk"), 12.345),
              QStringLiteral("12.345"));
    EXPECT_DOUBLE_EQ(field(QStringLiteral("tblZAV_DocInfoRegisterVersions"), QStringLiteral("SizeOnDisk"),
                           QStringLiteral("fCatalogueID = 42 AND VersionLevel = 'A'"))
                         .toDouble(),
                     12.345);
    EXPECT_EQ(GetOrSetVariantField(42, 1, QStringLiteral("NoSuchColumn"), 1), QString());
    // The quote in the level must not end the text inside the statement. It is looked for as it
    // stands and finds no version.
    EXPECT_EQ(GetOrSetVersionField(42, 1, QStringLiteral("O'Neil"), QStringLiteral("FileType")), QString());
}

// The company code goes into every document's code in one go: however many
// documents there are, the same exchanges.
TEST_P(DocumentRegisterTest, TheCompanyCodeCostsTheExchangesOfAFewWhateverTheDocuments)
{
    addUser(4, QStringLiteral("Ada Admin"), QString(), zav::kLevelAdministrator);
    logIn(4, QStringLiteral("Ada Admin"), zav::kLevelAdministrator);
    clearRegister();
    zav::db::Connection& main = conn();
    std::vector<quint64> exchanges;
    int documents = 0;
    // The first two rounds use the same number of documents and are dropped again below. The
    // rounds of 3, 30 and 300 are compared, so an exchange for each document would show at once.
    for (const int n : {2, 2, 3, 30, 300}) {
        SCOPED_TRACE(n);
        while (documents < n) {
            ++documents;
            addDocument(documents, 1, QStringLiteral("XXX-XS-%1").arg(documents), QStringLiteral("Doc %1").arg(documents));
        }
        // Puts the placeholder back into each code before the round. Otherwise the codes changed
        // in the round before would leave the call with little to write.
        conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegister SET DocCode = 'XXX-' || DocTitle"));
        // Taken after the codes are reset, so that only the exchanges of the call itself are
        // counted.
        const quint64 before = main.roundTrips();
        EXPECT_TRUE(ApplyCompanyCodeToDocCodes(QStringLiteral("ACME"))) << gLastCommandError.toStdString();
        exchanges.push_back(main.roundTrips() - before);
        EXPECT_EQ(count(QStringLiteral("SELECT * FROM tblZAV_DocInfoRegister WHERE DocCode LIKE 'ACME-Doc %'")), n);
        // The call has to end the transaction it opened, as the next round uses the same
        // connection.
        EXPECT_FALSE(main.inTransaction());
    }
    // The first two made the statements known: a text is prepared on its
    // second run.
    exchanges.erase(exchanges.begin(), exchanges.begin() + 2);
    // The level looked up, the codes read, the writes, the commit.
    zavtest::ExpectExchangesHeld(engine(), exchanges, 4);
}

TEST_P(DocumentRegisterTest, CompanyCodeAndRepositoryRebase)
{
    // Both follow an Administrator's settings.
    addUser(4, QStringLiteral("Ada Admin"), QString(), zav::kLevelAdministrator);
    // Logged in as an administrator, because the call looks up the user's level before it writes.
    logIn(4, QStringLiteral("Ada Admin"), zav::kLevelAdministrator);
    clearRegister();
    addDocument(1, 1, QStringLiteral("XXX-XS-0001"), QStringLiteral("One"));
    addDocument(2, 1, QStringLiteral("xxx-QA-XXX-01"), QStringLiteral("Two"));
    // A document without a code stands between them: passed over, not an end.
    addDocument(3, 1, QStringLiteral("XXX-XS-0003"), QStringLiteral("Three"));
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegister SET DocCode = NULL WHERE CatalogueID = 2"));
    addDocument(4, 1, QStringLiteral("xxx-QA-XXX-01"), QStringLiteral("Four"));
    EXPECT_TRUE(ApplyCompanyCodeToDocCodes(QStringLiteral("ACME"))) << gLastCommandError.toStdString();
    EXPECT_EQ(GetOrSetDocumentField(1, QStringLiteral("DocCode")), QStringLiteral("ACME-XS-0001"));
    EXPECT_EQ(GetOrSetDocumentField(3, QStringLiteral("DocCode")), QStringLiteral("ACME-XS-0003"));
    // Each occurrence in the code is replaced, not just the leading one, and the lower-case "xxx"
    // counts too.
    EXPECT_EQ(GetOrSetDocumentField(4, QStringLiteral("DocCode")), QStringLiteral("ACME-QA-ACME-01"));
    // A missing code stays NULL and does not turn into an empty text or into the company code.
    EXPECT_TRUE(field(QStringLiteral("tblZAV_DocInfoRegister"), QStringLiteral("DocCode"), QStringLiteral("CatalogueID = 2"))
                    .isNull());

    // Every document or none: one refused leaves all as they were, and says why.
    conn().exec(QStringLiteral("UPDATE tblZAV_DocInfoRegister SET DocCode = 'XXX-A' WHERE CatalogueID IN (1, 3)"));
    // The trigger refuses document 3 alone, so document 1 could be written. The two engines need
    // different statements: SQLite raises the error in the trigger itself, while PostgreSQL needs
    // a function for the trigger to call.
    if (engine() == db::Engine::SQLite) {
        conn().exec(QStringLiteral("CREATE TRIGGER refuse_code BEFORE UPDATE ON tblZAV_DocInfoRegister FOR EACH ROW "
                                   "WHEN NEW.CatalogueID = 3 BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    } else {
        conn().exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_code() RETURNS trigger AS $$ BEGIN "
                                   "RAISE EXCEPTION 'refused by the test'; END $$ LANGUAGE plpgsql"));
        conn().exec(QStringLiteral("CREATE TRIGGER refuse_code BEFORE UPDATE ON tblZAV_DocInfoRegister FOR EACH ROW "
                                   "WHEN (NEW.CatalogueID = 3) EXECUTE FUNCTION refuse_code()"));
    }
    EXPECT_FALSE(ApplyCompanyCodeToDocCodes(QStringLiteral("ORX")));
    EXPECT_TRUE(gLastCommandError.startsWith(QStringLiteral("The document codes could not be given the company code, so "
                                                            "none of them was changed: ")))
        << gLastCommandError.toStdString();
    // Document 1 was not refused itself, so its old code shows that the whole change was taken
    // back.
    EXPECT_EQ(GetOrSetDocumentField(1, QStringLiteral("DocCode")), QStringLiteral("XXX-A"));
    EXPECT_EQ(GetOrSetDocumentField(3, QStringLiteral("DocCode")), QStringLiteral("XXX-A"));
    // PostgreSQL wants the table named when a trigger is dropped, SQLite takes the name of the
    // trigger alone.
    conn().exec(engine() == db::Engine::SQLite ? QStringLiteral("DROP TRIGGER refuse_code")
                                               : QStringLiteral("DROP TRIGGER refuse_code ON tblZAV_DocInfoRegister"));

    // The records folder moves at Administrator.
    addUser(1, QStringLiteral("Ada Admin"), QString(), kLevelAdministrator);
    logIn(1, QStringLiteral("Ada Admin"), kLevelAdministrator);
    addVersion({.document = 1, .level = QStringLiteral("A"), .repository = QStringLiteral("C:\\Old\\Documented Information\\")});
    // Differs from the old folder only in the case of its first letters. Paths are compared
    // exactly, so this one is not moved, while the path of version A gets the new folder.
    addVersion({.document = 1, .level = QStringLiteral("B"), .repository = QStringLiteral("c:\\old\\Documented Information\\")});
    RebaseRepositoryPaths(QStringLiteral("C:\\Old\\Documented Information\\"),
                          QStringLiteral("D:\\New\\Documented Information\\"));
    EXPECT_EQ(GetOrSetVersionField(1, 1, QStringLiteral("A"), QStringLiteral("RepositoryPath")),
              QStringLiteral("D:\\New\\Documented Information\\"));
    EXPECT_EQ(GetOrSetVersionField(1, 1, QStringLiteral("B"), QStringLiteral("RepositoryPath")),
              QStringLiteral("c:\\old\\Documented Information\\"));
}

TEST_P(DocumentRegisterTest, CurrentDocumentFromAGridRow)
{
    ui::GridModel grid;
    grid.setColumns(DocumentsGrid().gridColumns());
    // The grid has columns but no rows. Asking for row 0 then gives the defaults of a new
    // document: all systems, version A, folder 1, and the logged-in user as the author.
    LoadCurrentDocumentFromRow(grid, 0, kEditProfile);
    EXPECT_EQ(gCurrentDocument.ZAVSystemID, -1);
    EXPECT_EQ(gCurrentDocument.VersionLevel, QStringLiteral("A"));
    EXPECT_EQ(gCurrentDocument.FolderNo, 1);
    EXPECT_EQ(gCurrentDocument.Author, QStringLiteral("Olga Officer"));
    EXPECT_EQ(gCurrentDocument.AuthorUserID, 3);
    EXPECT_EQ(gCurrentDocument.DateCreated, QStringLiteral("16/12/2026"));

    // One cell for each of the 50 columns, blank unless set below. The names passed to set have to
    // be columns of the grid, because the index found is used without a check.
    QStringList cells(50);
    const auto set = [&](const char* name, const char* value) {
        cells[DocumentsGrid().columnIndex(QLatin1String(name))] = QLatin1String(value);
    };
    set("CategoryID", "3");
    set("CatalogueID", "42");
    set("Number", "QA-42");
    set("Title", "Manual");
    set("Author", "Ann");
    set("Owner", "Bob");
    set("VariantLevel", "2");
    set("VersionLevel", "C");
    set("WorkStatus", "APPROVED");
    set("DateCreated", "01/03/2026 09:00:00 AM");
    set("DateApproved", "02/03/2026 10:00:00 AM");
    set("FileType", ".docx");
    set("FileSize", "12 KB");
    set("Linked", "True");
    set("ExternalPath", "/share/manual.docx");
    set("FolderNo", "5");
    set("ZAVSystemID", "");
    // A grid row is one text with tabs between the cells, so none of the values may hold a tab.
    grid.setRows({cells.join(QLatin1Char('\t'))});

    // For a new version the row gives the identity of the document, its owner, folder and variant.
    // What belonged to the old version starts afresh: status, creation date, file size and link.
    LoadCurrentDocumentFromRow(grid, 0, kNewVersion);
    EXPECT_EQ(gCurrentDocument.CatalogueID, 42);
    EXPECT_EQ(gCurrentDocument.Owner, QStringLiteral("Bob"));
    EXPECT_EQ(gCurrentDocument.FolderNo, 5);
    EXPECT_EQ(gCurrentDocument.VariantLevel, 2);
    EXPECT_EQ(gCurrentDocument.ZAVSystemID, -1);
    // The load before left user 3 in the global. The author is now "Ann" from the row, so that id
    // must not stay behind next to her name.
    EXPECT_EQ(gCurrentDocument.AuthorUserID, 0);
    EXPECT_EQ(gCurrentDocument.WorkStatus, QStringLiteral("DRAFT"));
    EXPECT_EQ(gCurrentDocument.DateCreated, QStringLiteral("16/12/2026"));
    EXPECT_EQ(gCurrentDocument.FileSize, QStringLiteral("0 KB"));
    EXPECT_FALSE(gCurrentDocument.Linked);

    // The same row loaded for editing keeps the values that the new version dropped. The global is
    // filled again from the row, so nothing of the load before remains in these fields.
    LoadCurrentDocumentFromRow(grid, 0, kEditProfile);
    EXPECT_EQ(gCurrentDocument.WorkStatus, QStringLiteral("APPROVED"));
    EXPECT_EQ(gCurrentDocument.DateApproved, QStringLiteral("02/03/2026 10:00:00 AM"));
    EXPECT_TRUE(gCurrentDocument.Linked);
    EXPECT_EQ(gCurrentDocument.ExternalPath, QStringLiteral("/share/manual.docx"));
}

// Runs the tests above for each parameter the macro supplies; the engine checks inside them rely
// on that.
ZAV_INSTANTIATE_DB_TEST(DocumentRegisterTest);

}  // namespace documentstest
