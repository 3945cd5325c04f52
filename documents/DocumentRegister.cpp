/*
 * Stores documents, their variants and their versions in three register tables and works out the
 * next level or code for each. A new document is added in steps: the caller must put the id from
 * AddDocument, then the level from AddDocumentVariant, into the record before the next add. An
 * edit starts with ReadDocumentRowsAsRead or DocumentAsStored, whose rows UpdateDocumentProfile
 * later compares against in one transaction. The public writers open a LevelLimit permit first. A
 * failed add or profile update comes back as a return value, with its text in gLastAddFailure or
 * gLastCommandError.
 */
#include "documents/DocumentRegister.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/Globals.h"
#include "core/RowAsRead.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "documents/DocDetailsRules.h"
#include "documents/DocumentFormat.h"
#include "documents/VariantLists.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"

#include <algorithm>

namespace zav {

namespace {

// The three levels of the register. A document is keyed by CatalogueID, a variant by fCatalogueID
// and VariantLevel, a version by fCatalogueID, fVariantLevelID and VersionLevel. A change to one
// of these keys has to be followed in variantKey, versionKey and the conditions written out in the
// statements below.
const QString kDocuments = QStringLiteral("tblZAV_DocInfoRegister");
const QString kVariants = QStringLiteral("tblZAV_DocInfoRegisterVariants");
const QString kVersions = QStringLiteral("tblZAV_DocInfoRegisterVersions");

QString todayText()
{
    return sys::today().toString(sys::shortDateFormat());
}

// A stored date for a record's date text; invalid (not written) when none.
QVariant storedDate(const QString& text)
{
    const QString iso = DocumentDateToIso(text);
    return iso.isEmpty() ? QVariant() : QVariant(iso);
}

// As storedDate, but cut to the first ten characters of the ISO text, which are the day
// (yyyy-MM-dd). NextReview is written this way, without a time.
QVariant storedDay(const QString& text)
{
    const QString iso = DocumentDateToIso(text);
    return iso.isEmpty() ? QVariant() : QVariant(iso.left(10));
}

// At least one character, and nothing but 0 to 9; the explicit range keeps out digits of other
// scripts, which QChar::isDigit would accept. GetNextDocumentCode puts the tail of a code to the
// same test.
bool isNumberLevel(const QString& level)
{
    if (level.isEmpty())
        return false;
    return std::all_of(level.begin(), level.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Whether level a counts newer than b among versions created at one moment.
bool newerLevel(const QString& a, const QString& b)
{
    const bool na = isNumberLevel(a), nb = isNumberLevel(b);
    // A number outranks letters, so 0 is newer than D: nextVersionLevel gives out numbers only
    // after a version has been approved.
    if (na != nb)
        return na;
    // Compared as numbers, since as texts 9 would come after 10.
    if (na)
        return a.toLongLong() > b.toLongLong();
    // The longer text is newer, because AA follows Z in GetNextVersionLetter; only texts of equal
    // length are compared letter by letter.
    if (a.size() != b.size())
        return a.size() > b.size();
    return a > b;
}

struct Version
{
    QString level;
    QString created;  // ISO
    bool approved = false;
};

// The versions of one variant in whatever order the database gives them, so callers must not rely
// on the order. A version counts as approved when its DateApproved reads as a date; its work
// status plays no part.
QList<Version> readVersions(int catalogueID, int variantLevel)
{
    db::Recordset rs;
    rs.open(gMainConnection(),
            QStringLiteral("SELECT VersionLevel, DateCreated, DateApproved FROM tblZAV_DocInfoRegisterVersions"
                           " WHERE fCatalogueID = ? AND fVariantLevelID = ?"),
            {catalogueID, variantLevel});
    QList<Version> versions;
    for (; !rs.eof(); rs.moveNext())
        versions.append({rs.text(QStringLiteral("VersionLevel")), rs.text(QStringLiteral("DateCreated")),
                         sys::dateTimeFromIso(rs.text(QStringLiteral("DateApproved"))).isValid()});
    return versions;
}

// The level rule; throws when it cannot be worked out.
QString nextVersionLevel(int catalogueID, int variantLevel)
{
    const QList<Version> versions = readVersions(catalogueID, variantLevel);
    if (versions.isEmpty())
        return QStringLiteral("A");
    const Version* newest = &versions.first();
    // The newest version is the one created last, and newerLevel settles a tie: with A and B
    // created at the same moment, B is the newest. The newest one decides below whether the
    // variant is still lettered.
    for (const Version& v : versions) {
        const QDateTime a = sys::dateTimeFromIso(v.created), b = sys::dateTimeFromIso(newest->created);
        if (a > b || (a == b && newerLevel(v.level, newest->level)))
            newest = &v;
    }
    // Never a level the variant has, nor one below a level of its kind: a
    // version dated earlier can hold a higher level.
    const auto highest = [&versions](bool numbers) {
        const Version* top = nullptr;
        for (const Version& v : versions)
            if (isNumberLevel(v.level) == numbers && (!top || newerLevel(v.level, top->level)))
                top = &v;
        return top;
    };
    // Numbering starts once any version of the variant is approved, and goes on from there. With A
    // and B, B approved and no number yet, n is -1 and the next level is 0; with 0 and 1 present
    // it is 2, whatever letters there are.
    if (isNumberLevel(newest->level)
        || std::any_of(versions.begin(), versions.end(), [](const Version& v) { return v.approved; })) {
        const Version* top = highest(true);
        const qint64 n = top ? top->level.toLongLong() : -1;
        // 32767 is the highest number given out: 32766 still leads to it, but from 32767 on the
        // throw ends the attempt. AddDocumentVersion and GetNextVersionLevel both turn that into
        // an empty text.
        if (n >= 32767)
            throw std::runtime_error("the version number cannot be raised");
        return QString::number(n + 1);
    }
    QString level = GetNextVersionLetter(newest->level);
    // If B was created last but D is on record, the next letter C would fall below D, so the
    // letter after D is taken and the result is E. If nothing is higher, the letter after the
    // newest version stands.
    if (const Version* top = highest(false); top && !newerLevel(level, top->level))
        level = GetNextVersionLetter(top->level);
    return level;
}

int nextVariantLevel(int catalogueID)
{
    // MAX over no rows is Null, so the first variant gets level 1. Gaps are not filled: variants 1
    // and 3 lead to 4.
    const QVariant highest = db::scalar(gMainConnection(),
                                        QStringLiteral("SELECT MAX(VariantLevel) FROM tblZAV_DocInfoRegisterVariants"
                                                       " WHERE fCatalogueID = ?"),
                                        {catalogueID});
    return highest.isNull() || !highest.isValid() ? 1 : highest.toInt() + 1;
}

// Why the last add failed, for the caller's message.
QString gLastAddFailure;

// The common end of the three adds: it keeps the text for LastDocumentAddFailure and gives the -1
// that AddDocument and AddDocumentVariant return. A later add that succeeds does not clear the
// text, so it means something only right after a failed add.
int failedAdd(const std::exception& error)
{
    gLastAddFailure = ErrorText(error);
    ClearConnectionErrors();
    return -1;
}

// One line of the history log. The parts are joined without separators, so a label has to bring
// its own blanks on both sides. The closing line break lets UpdateDocumentProfile put lines on top
// of each other and in front of the stored log.
QString historyLine(const QString& label, const QString& value)
{
    return todayText() + label + value + QStringLiteral(" updated by ") + gCurrentUser.UserName
        + QStringLiteral(".\r\n");
}

// Whether a text as read differs from the record's (a Null never counts).
bool textChanged(const RowSave& save, const QString& column, const QString& value)
{
    return !save.asReadIsNull(column) && save.asRead(column).toString() != value;
}

// As textChanged, for a column of whole numbers: a column that was Null when read does not count
// as changed, so the caller leaves it unwritten.
bool numberChanged(const RowSave& save, const QString& column, qint64 value)
{
    return !save.asReadIsNull(column) && save.asRead(column).toLongLong() != value;
}

// A work status the window would not offer for the stored one at the
// user's stored level.
struct StatusRefused
{
    QString text;
};

// Every status is offered to an Administrator alone: so is an approved
// version set back.
const LevelLimit kReopenApprovedVersion{"UpdateDocumentProfile (an approved version to an earlier status)",
                                        kLevelAdministrator, Writes{"tblZAV_DocInfoRegisterVersions"}};

// Asks WorkStatusChoices what an Officer is offered from the stored status; the status number
// stands before the first tab of each row. A status not among them passes only if the
// Administrator's permit opens, otherwise StatusRefused carries the message out of the caller's
// transaction. A Null stored status is looked up under an empty name.
void requireStatusOffered(const QVariant& stored, int status)
{
    const QString storedName = stored.isNull() ? QString() : GetWorkStatusName(stored.toInt());
    for (const QString& row : WorkStatusChoices(storedName, kLevelOfficer))
        if (row.section(QLatin1Char('\t'), 0, 0).toInt() == status)
            return;
    if (kReopenApprovedVersion.openQuietly())
        return;
    throw StatusRefused{QStringLiteral("Only an Administrator can set a Version in work status %1 to %2.")
                            .arg(storedName, GetWorkStatusName(status))};
}

// The lines in front of the stored log in one statement, so that lines
// another user stored meanwhile stay below them.
void prependHistory(db::Connection& conn, int catalogueID, const QString& lines)
{
    // The concatenation comes from the dialect because databases write it differently. Its ?
    // stands before the one in the WHERE, so the lines have to be bound first and the id second.
    conn.exec(QStringLiteral("UPDATE tblZAV_DocInfoRegister SET HistoryLog = %1 WHERE CatalogueID = ?")
                  .arg(conn.dialect().concat(QStringLiteral("CAST(? AS TEXT)"), QStringLiteral("HistoryLog"))),
              {lines, catalogueID});
}

// The level's column is VariantLevel in the variants table but fVariantLevelID in the versions
// table, as versionKey has it.
QVariantMap variantKey(int catalogueID, int variantLevel)
{
    return {{QStringLiteral("fCatalogueID"), catalogueID}, {QStringLiteral("VariantLevel"), variantLevel}};
}

QVariantMap versionKey(int catalogueID, int variantLevel, const QString& versionLevel)
{
    return {{QStringLiteral("fCatalogueID"), catalogueID},
            {QStringLiteral("fVariantLevelID"), variantLevel},
            {QStringLiteral("VersionLevel"), versionLevel}};
}

}  // namespace

// As AddDocumentRows, whose first step it is.
const LevelLimit kAddDocument{"AddDocument", kLevelOfficer, Writes{"tblZAV_DocInfoRegister"}};

int AddDocument(DocumentRecord& document)
{
    // Held in a named variable so that it lives until the writes below are done. A refusal returns
    // 0 and a failure -1, so a caller has to test for an id above 0, not just for non-zero.
    const Permit permit = kAddDocument.openTelling(gLastCommandError);
    if (!permit)
        return 0;
    try {
        db::Recordset rs;
        // WHERE 1 = 0 selects no rows but still brings the table's columns, which is all addNew
        // needs. The variant and version adds open their tables the same way.
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_DocInfoRegister WHERE 1 = 0"));
        rs.addNew();
        rs.setValue(QStringLiteral("CatalogueID"),
                    db::nextKey(gMainConnection(), kDocuments, QStringLiteral("CatalogueID")));
        rs.setValue(QStringLiteral("fDocTypeID"), document.CategoryID);
        rs.setValue(QStringLiteral("fSystemID"), document.ZAVSystemID);
        rs.setValue(QStringLiteral("DocCode"), document.Number);
        rs.setValue(QStringLiteral("DocTitle"), document.Title);
        rs.setValue(QStringLiteral("HistoryLog"), todayText() + QStringLiteral(" New Document created by  ")
                                                      + gCurrentUser.UserName + QLatin1Char('.'));
        rs.update();
        // Taken from the row after the save rather than kept from nextKey, so that the caller gets
        // the id the row ended up with. The record's own CatalogueID is not set here; that is left
        // to the caller.
        const int id = rs.value(QStringLiteral("CatalogueID")).toInt();
        // Follows from the new id, so it cannot be known earlier, and has to be in the record
        // before AddDocumentVersion stores it as WinFolderID.
        document.FolderNo = short(DocumentFolderNumber(id));
        return id;
    } catch (const std::exception& error) {
        return failedAdd(error);
    }
}

// As AddDocumentRows, of which it is a step.
const LevelLimit kAddDocumentVariant{"AddDocumentVariant", kLevelOfficer, Writes{"tblZAV_DocInfoRegisterVariants"}};

int AddDocumentVariant(const DocumentRecord& document)
{
    const Permit permit = kAddDocumentVariant.openTelling(gLastCommandError);
    if (!permit)
        return 0;
    try {
        // Worked out at the moment of adding; the record's own VariantLevel is not looked at. The
        // caller has to put the returned level in the record before adding a version, or the
        // version goes under another variant.
        const int level = nextVariantLevel(document.CatalogueID);
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVariants WHERE 1 = 0"));
        rs.setKeyCounter(QString());  // a level taken meanwhile fails the add
        rs.addNew();
        rs.setValue(QStringLiteral("fCatalogueID"), document.CatalogueID);
        rs.setValue(QStringLiteral("VariantLevel"), level);
        rs.setValue(QStringLiteral("Author"), document.Author);
        rs.setValue(QStringLiteral("DocOwner"), document.Owner);
        rs.setValue(QStringLiteral("OfficeLocation"), document.OfficeLoc);
        rs.setValue(QStringLiteral("fPriorityID"), PriorityNumber(document.Priority));
        rs.setValue(QStringLiteral("fThemeID"), document.ThemeID);
        const QVariant review = storedDay(document.NextReview);
        // Without a review date the column is left out of the insert altogether.
        if (review.isValid())
            rs.setValue(QStringLiteral("NextReview"), review);
        rs.update();
        return level;
    } catch (const std::exception& error) {
        return failedAdd(error);
    }
}

QString LastDocumentAddFailure()
{
    return gLastAddFailure;
}

int GetNextVariantLevel(int catalogueID)
{
    // A forecast for display: the level is not reserved, and AddDocumentVariant works it out
    // again. A document without variants gives 1, and -1 means that the query failed.
    try {
        return nextVariantLevel(catalogueID);
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return -1;
    }
}

const LevelLimit kAddDocumentVersion{"AddDocumentVersion", kLevelOfficer, Writes{"tblZAV_DocInfoRegisterVersions"}};

QString AddDocumentVersion(DocumentRecord& document)
{
    // CatalogueID, VariantLevel and FolderNo must be set by now. An empty text comes back both for
    // a refusal, with its reason in gLastCommandError, and for a failure, with its reason in
    // LastDocumentAddFailure.
    const Permit permit = kAddDocumentVersion.openTelling(gLastCommandError);
    if (!permit)
        return QString();
    try {
        const QString level = nextVersionLevel(document.CatalogueID, document.VariantLevel);
        // Built from the level just found, not from the record's VersionLevel, and left in the
        // record so that the caller has the suffix that belongs to the new version.
        document.FileNameExt = FileVersionSuffix(document.VariantLevel, level);
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_DocInfoRegisterVersions WHERE 1 = 0"));
        // As in AddDocumentVariant, a level taken meanwhile must fail the add: the suffix above
        // was built from this level and would not fit another one.
        rs.setKeyCounter(QString());
        rs.addNew();
        rs.setValue(QStringLiteral("fCatalogueID"), document.CatalogueID);
        rs.setValue(QStringLiteral("fVariantLevelID"), document.VariantLevel);
        rs.setValue(QStringLiteral("VersionLevel"), level);
        // A date text that is no date leaves its column out of the insert; the same goes for
        // DateApproved below.
        const QVariant created = storedDate(document.DateCreated);
        if (created.isValid())
            rs.setValue(QStringLiteral("DateCreated"), created);
        rs.setValue(QStringLiteral("ApprovedBy"), document.ApprovedBy);
        const QVariant approved = storedDate(document.DateApproved);
        if (approved.isValid())
            rs.setValue(QStringLiteral("DateApproved"), approved);
        rs.setValue(QStringLiteral("fWorkStatusID"), GetWorkStatusID(document.WorkStatus));
        rs.setValue(QStringLiteral("WinFolderID"), document.FolderNo);
        rs.setValue(QStringLiteral("FileVerExtension"), document.FileNameExt);
        rs.setValue(QStringLiteral("RepositoryPath"), gDocInfoRecordsPath);
        // A new version starts without a file: type, size and external path are stored empty
        // whatever the record carries. Its repository is the records folder in use now, not the
        // record's FileRepository.
        rs.setValue(QStringLiteral("FileType"), QString());
        rs.setValue(QStringLiteral("SizeOnDisk"), 0);
        rs.setValue(QStringLiteral("ExternalPath"), QString());
        rs.update();
        return level;
    } catch (const std::exception& error) {
        failedAdd(error);
        return QString();
    }
}

QString GetNextVersionLevel(int catalogueID, int variantLevel)
{
    // The level AddDocumentVersion would give at this moment, without reserving it. An empty text
    // means that the versions could not be read or that the number cannot be raised any further.
    try {
        return nextVersionLevel(catalogueID, variantLevel);
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return QString();
    }
}

QString GetNextVersionLetter(const QString& level)
{
    if (level.isEmpty())
        return QStringLiteral("A");
    const QChar last = level.back();
    if (last != QLatin1Char('Z')) {
        QChar c = last;
        if (c == QLatin1Char('H'))
            c = QLatin1Char('I');
        else if (c == QLatin1Char('N'))
            c = QLatin1Char('O');
        return level.left(level.size() - 1) + QChar(c.unicode() + 1);
    }
    // Trailing Zs work like nines in a sum: each becomes A and the letter in front of them goes up
    // by one. AZ gives BA; ABZZ has a run of 2, so d is 1 and the result is ACAA.
    int run = 0;
    while (run < level.size() && level.at(level.size() - 1 - run) == QLatin1Char('Z'))
        ++run;
    // With nothing but Zs there is no letter left to raise, so the text grows by one: Z gives AA
    // and ZZ gives AAA.
    if (run == level.size())
        return QString(level.size() + 1, QLatin1Char('A'));
    const int d = level.size() - 1 - run;
    return level.left(d) + QChar(level.at(d).unicode() + 1) + QString(run, QLatin1Char('A'));
}

// The three rows as stored at this moment. The document is read first because its type is needed
// to look up the variant's name. The functions below take an empty row as one that is not there
// and pass over it.
DocumentRowsAsRead ReadDocumentRowsAsRead(int catalogueID, int variantLevel, const QString& versionLevel)
{
    DocumentRowsAsRead read;
    read.document = ReadRowAsRead(kDocuments, QStringLiteral("CatalogueID"), catalogueID);
    read.variant = ReadRowAsRead(kVariants, variantKey(catalogueID, variantLevel));
    read.version = ReadRowAsRead(kVersions, versionKey(catalogueID, variantLevel, versionLevel));
    read.variantName = GetVariantDefinition(read.document.value(QStringLiteral("fDocTypeID")).toInt(), catalogueID,
                                            variantLevel);
    return read;
}

// Reads the stored rows, then puts back the values the grid showed wherever the two differ. The
// rows then stand for what the user saw, so a change stored between the filling of the grid and
// this call is not mistaken for something the user has already seen. The three dates are not put
// back; they stay as just read.
DocumentRowsAsRead ReadDocumentRowsAsRead(const DocumentRecord& shown)
{
    DocumentRowsAsRead read = ReadDocumentRowsAsRead(shown.CatalogueID, shown.VariantLevel, shown.VersionLevel);
    // Null and empty text compare as equal, so a Null column stays Null when the record shows
    // nothing. With trimmed set, blanks around the stored text are no difference either; only the
    // document code is compared that way.
    const auto text = [](RowAsRead& row, const char* column, const QString& value, bool trimmed = false) {
        const QVariant stored = row.value(QLatin1String(column));
        QString storedText = stored.isNull() ? QString() : stored.toString();
        if (trimmed)
            storedText = storedText.trimmed();
        if (!row.row.isEmpty() && storedText != value)
            row.setValue(QLatin1String(column), value);
    };
    // A Null is left alone because the record holds a plain number in its place, such as -1 for
    // the system, and cannot tell the two apart.
    const auto number = [](RowAsRead& row, const char* column, qint64 value) {
        const QVariant stored = row.value(QLatin1String(column));
        if (!row.row.isEmpty() && !stored.isNull() && stored.toLongLong() != value)
            row.setValue(QLatin1String(column), value);
    };
    text(read.variant, "Author", shown.Author);
    text(read.variant, "DocOwner", shown.Owner);
    text(read.variant, "OfficeLocation", shown.OfficeLoc);
    // Priority and status as the grid names them.
    const QVariant priority = read.variant.value(QStringLiteral("fPriorityID"));
    // The record has the priority's name, not its number, so the names are compared and the number
    // is set only when they differ. A Null priority counts as 0, as it does in DocumentAsStored.
    if (!read.variant.row.isEmpty() && GetPriorityName(priority.isNull() ? QVariant(0) : priority) != shown.Priority)
        read.variant.setValue(QStringLiteral("fPriorityID"), PriorityNumber(shown.Priority));
    const QVariant status = read.version.value(QStringLiteral("fWorkStatusID"));
    if (!read.version.row.isEmpty()
        && (status.isNull() ? QString() : GetWorkStatusName(status.toInt())) != shown.WorkStatus)
        read.version.setValue(QStringLiteral("fWorkStatusID"), GetWorkStatusID(shown.WorkStatus));
    number(read.variant, "fThemeID", shown.ThemeID);
    text(read.version, "ApprovedBy", shown.ApprovedBy);
    number(read.document, "fDocTypeID", shown.CategoryID);
    number(read.document, "fSystemID", shown.ZAVSystemID);
    text(read.document, "DocCode", shown.Number, true);
    text(read.document, "DocTitle", shown.Title);
    text(read.document, "HistoryLog", shown.Subject);
    read.variantName = shown.VariantDefinition;
    return read;
}

DocumentRecord DocumentAsStored(const DocumentRecord& shown, DocumentRowsAsRead& read)
{
    // Starting from the shown record keeps whatever the rows below do not supply, such as the
    // file's type, size and folder, and the values of a row that is not there. The rows go out
    // through read, which belongs with the returned record when UpdateDocumentProfile is called.
    DocumentRecord d = shown;
    read = ReadDocumentRowsAsRead(shown.CatalogueID, shown.VariantLevel, shown.VersionLevel);
    const auto text = [](const RowAsRead& row, const char* column, QString& field) {
        if (!row.row.isEmpty())
            field = row.value(QLatin1String(column)).toString();
    };
    // Dates as a grid row of the register gives them.
    const auto day = [](const RowAsRead& row, const char* column, QString& field) {
        if (!row.row.isEmpty())
            field = DocumentDateTimeText(row.value(QLatin1String(column)));
    };
    if (!read.document.row.isEmpty()) {
        text(read.document, "DocCode", d.Number);
        text(read.document, "DocTitle", d.Title);
        text(read.document, "HistoryLog", d.Subject);
        d.CategoryID = read.document.value(QStringLiteral("fDocTypeID")).toInt();
        const QVariant system = read.document.value(QStringLiteral("fSystemID"));
        // A Null system means every management system, which the record writes as -1; a plain
        // toInt would make it 0.
        d.ZAVSystemID = system.isNull() ? -1 : system.toInt();
        try {
            db::Connection& conn = gMainConnection();
            d.CategoryName = db::scalar(conn, QStringLiteral("SELECT DocType FROM tblZAV_DocInfoTypes WHERE DocTypeID = ?"),
                                        {d.CategoryID})
                                 .toString();
            const QString systemName =
                system.isNull() ? QString()
                                : db::scalar(conn, QStringLiteral("SELECT SystemName FROM tblZAV_Systems WHERE SystemID = ?"),
                                             {system})
                                      .toString();
            d.ZAVSystemName = systemName.isEmpty() ? QStringLiteral("All ZAV Systems") : systemName;
        } catch (const std::exception&) {
            // The names stay as shown; the ids are the stored ones.
        }
        // Put together here because it must follow the stored code and title taken over above, not
        // the ones shown.
        d.Certificate = d.Number.isEmpty() ? d.Title : d.Number + QLatin1Char(' ') + d.Title;
    }
    if (!read.variant.row.isEmpty()) {
        text(read.variant, "Author", d.Author);
        text(read.variant, "DocOwner", d.Owner);
        text(read.variant, "OfficeLocation", d.OfficeLoc);
        const QVariant priority = read.variant.value(QStringLiteral("fPriorityID"));
        d.Priority = GetPriorityName(priority.isNull() ? QVariant(0) : priority);
        d.ThemeID = read.variant.value(QStringLiteral("fThemeID")).toInt();
        // The review date is shown as a bare day, in keeping with storedDay, while the two version
        // dates below go through DocumentDateTimeText. A stored text that is no date gives an
        // empty one.
        const QDate review = sys::dateFromIso(read.variant.value(QStringLiteral("NextReview")).toString());
        d.NextReview = review.isValid() ? review.toString(sys::shortDateFormat()) : QString();
        d.VariantDefinition = read.variantName;
    }
    if (!read.version.row.isEmpty()) {
        text(read.version, "ApprovedBy", d.ApprovedBy);
        day(read.version, "DateCreated", d.DateCreated);
        day(read.version, "DateApproved", d.DateApproved);
        const QVariant status = read.version.value(QStringLiteral("fWorkStatusID"));
        d.WorkStatus = status.isNull() ? QString() : GetWorkStatusName(status.toInt());
    }
    return d;
}

// True as soon as one of the three rows or the variant's name is marked as changed by someone
// else. The marks on the rows also decide, in UpdateDocumentProfile, which rows are kept after a
// failure.
bool DocumentRowsAsRead::changedMeanwhile() const
{
    return document.changedMeanwhile || variant.changedMeanwhile || version.changedMeanwhile
        || variantNameChangedMeanwhile;
}

// One permit for three tables, because a single save can write to all of them.
const LevelLimit kUpdateDocumentProfile{"UpdateDocumentProfile", kLevelOfficer, Writes{"tblZAV_DocInfoRegister", "tblZAV_DocInfoRegisterVariants", "tblZAV_DocInfoRegisterVersions"}};
const LevelLimit kSetAllVersionsWorkStatus{"SetAllVersionsWorkStatus", kLevelOfficer, Writes{"tblZAV_DocInfoRegisterVersions"}};

bool UpdateDocumentProfile(const DocumentRecord& d, DocumentRowsAsRead& read, const QString& note)
{
    // Saves the variant, then the version, then the document. The document has to come last, since
    // the history lines gathered from the other two are stored in its HistoryLog. The record's
    // CatalogueID, VariantLevel and VersionLevel only pick the rows and are not changed by the
    // save.
    const Permit permit = kUpdateDocumentProfile.openTelling(gLastCommandError);
    if (!permit)
        return false;
    // Undone with the transaction: the rows stay as the dialog read them.
    const DocumentRowsAsRead before = read;
    const QString gone = QStringLiteral("The document is no longer in the register.");
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        QString lines;
        const auto line = [&lines](const char* label, const QString& value) {
            // Each new line goes on top, so the log reads from the latest down: a changed title
            // ends up above a changed owner, and the note above both.
            lines = historyLine(QString::fromLatin1(label), value) + lines;
        };

        if (!read.variant.row.isEmpty()) {
            RowSave variant(conn, kVariants, variantKey(d.CatalogueID, d.VariantLevel), read.variant, gone);
            db::Recordset& rs = variant.rs();
            if (textChanged(variant, QStringLiteral("Author"), d.Author)) {
                line(" New Author ", d.Author);
                rs.setValue(QStringLiteral("Author"), d.Author);
            }
            if (textChanged(variant, QStringLiteral("DocOwner"), d.Owner)) {
                line(" New Owner ", d.Owner);
                rs.setValue(QStringLiteral("DocOwner"), d.Owner);
            }
            if (textChanged(variant, QStringLiteral("OfficeLocation"), d.OfficeLoc)) {
                line(" New Office Location ", d.OfficeLoc);
                rs.setValue(QStringLiteral("OfficeLocation"), d.OfficeLoc);
            }
            const int priority = PriorityNumber(d.Priority);
            if (numberChanged(variant, QStringLiteral("fPriorityID"), priority)) {
                line(" New Priority  ", d.Priority);
                rs.setValue(QStringLiteral("fPriorityID"), priority);
            }
            // A change of theme is stored without a line in the history.
            if (numberChanged(variant, QStringLiteral("fThemeID"), d.ThemeID))
                rs.setValue(QStringLiteral("fThemeID"), d.ThemeID);
            // Written on every save, with an invalid value when there is no date, so that a review
            // date the user emptied is not skipped the way AddDocumentVariant skips it.
            rs.setValue(QStringLiteral("NextReview"), storedDay(d.NextReview));
            variant.update();
        }

        if (!read.version.row.isEmpty()) {
            RowSave version(conn, kVersions, versionKey(d.CatalogueID, d.VariantLevel, d.VersionLevel), read.version,
                            gone);
            db::Recordset& rs = version.rs();
            // A creation date that cannot be read leaves the stored one in place. DateApproved
            // further down is written either way, because an approval can be taken back.
            const QVariant created = storedDate(d.DateCreated);
            if (created.isValid())
                rs.setValue(QStringLiteral("DateCreated"), created);
            // No approver as read and none now is no change (Null and empty alike).
            const QString approver = version.asReadIsNull(QStringLiteral("ApprovedBy"))
                ? QString()
                : version.asRead(QStringLiteral("ApprovedBy")).toString();
            if (approver != d.ApprovedBy) {
                line(" Document Approval by ", d.ApprovedBy);
                rs.setValue(QStringLiteral("ApprovedBy"), d.ApprovedBy.isEmpty() ? QVariant() : QVariant(d.ApprovedBy));
            }
            rs.setValue(QStringLiteral("DateApproved"), storedDate(d.DateApproved));
            const int status = GetWorkStatusID(d.WorkStatus);
            if (numberChanged(version, QStringLiteral("fWorkStatusID"), status)) {
                // Has to come before the new status is set, while rs still gives the old one. A
                // refusal throws, which also undoes the variant's changes made above.
                requireStatusOffered(rs.value(QStringLiteral("fWorkStatusID")), status);
                line(" Work Status ", d.WorkStatus);
                rs.setValue(QStringLiteral("fWorkStatusID"), status);
            }
            // Taken from the row, so it is the day that holds whether or not a new creation date
            // was set above.
            const QDate editedDay = sys::dateFromIso(rs.text(QStringLiteral("DateCreated")));
            version.update();
            // Runs on every save in one of these two statuses, not only when the status has just
            // changed. Dates are compared as ISO texts against the bare day, and a text of that
            // same day, with or without a time, is not below it. So the saved version and others
            // created that day keep their status, as do versions with an empty date.
            if (d.WorkStatus == QLatin1String("APPROVED") || d.WorkStatus == QLatin1String("CERT FINAL")) {
                // The older versions of the variant by day of creation.
                conn.exec(QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET fWorkStatusID = %1"
                                         " WHERE fCatalogueID = ? AND fVariantLevelID = ? AND DateCreated < ?"
                                         " AND DateCreated <> ''")
                              .arg(kSuperseded),
                          {d.CatalogueID, d.VariantLevel, sys::isoDate(editedDay)});
            }
        }

        if (!read.document.row.isEmpty()) {
            RowSave document(conn, kDocuments, QStringLiteral("CatalogueID"), d.CatalogueID, read.document, gone);
            db::Recordset& rs = document.rs();
            if (numberChanged(document, QStringLiteral("fDocTypeID"), d.CategoryID)) {
                line(" Document Type ", d.CategoryName);
                rs.setValue(QStringLiteral("fDocTypeID"), d.CategoryID);
            }
            if (numberChanged(document, QStringLiteral("fSystemID"), d.ZAVSystemID)) {
                line(" ZAV System ", d.ZAVSystemName);
                rs.setValue(QStringLiteral("fSystemID"), d.ZAVSystemID);
            }
            if (textChanged(document, QStringLiteral("DocCode"), d.Number)) {
                line(" Document Code ", d.Number);
                rs.setValue(QStringLiteral("DocCode"), d.Number);
            }
            if (textChanged(document, QStringLiteral("DocTitle"), d.Title)) {
                line(" Document Title ", d.Title);
                rs.setValue(QStringLiteral("DocTitle"), d.Title);
            }
            // The note follows the date directly, so it has to bring its own leading blank.
            if (!note.isEmpty())
                lines = todayText() + note + QStringLiteral("\r\n") + lines;
            // A log the user edited in the window is a change of its own,
            // written against the log as read; otherwise the new lines go in
            // front of the log as stored, whoever wrote it last.
            const QString shown = document.asReadIsNull(QStringLiteral("HistoryLog"))
                ? QString()
                : document.asRead(QStringLiteral("HistoryLog")).toString();
            // Both sides are compared with tabs turned into blanks, the form in which the log is
            // written below, so a tab alone does not pass for an edit by the user.
            const bool edited = ReplaceTabs(d.Subject, QStringLiteral(" ")) != ReplaceTabs(shown, QStringLiteral(" "));
            if (edited)
                rs.setValue(QStringLiteral("HistoryLog"), ReplaceTabs(lines + d.Subject, QStringLiteral(" ")));
            document.update();
            if (!edited && !lines.isEmpty())
                prependHistory(conn, d.CatalogueID, ReplaceTabs(lines, QStringLiteral(" ")));
            // The window shows the log as stored now, and reads it as that.
            read.document.setValue(QStringLiteral("HistoryLog"),
                                   db::scalar(conn,
                                              QStringLiteral("SELECT HistoryLog FROM tblZAV_DocInfoRegister"
                                                             " WHERE CatalogueID = ?"),
                                              {d.CatalogueID}));
        }
        transaction.commit();
        return true;
    } catch (const StatusRefused& refused) {
        // StatusRefused is not derived from std::exception, so the handler below would not catch
        // it. Its text is already a full sentence for the user and is passed on as it is.
        gLastCommandError = refused.text;
        read = before;
        ClearConnectionErrors();
        return false;
    } catch (const std::exception& error) {
        gLastCommandError = ErrorTextOld(error);
        // A newer change met keeps its row as RowSave left it, for the next save.
        for (auto [row, was] : {std::pair{&read.document, &before.document}, std::pair{&read.variant, &before.variant},
                                std::pair{&read.version, &before.version}})
            if (!row->changedMeanwhile)
                *row = *was;
        ClearConnectionErrors();
        return false;
    }
}

bool SetAllVersionsWorkStatus(int catalogueID)
{
    // Marks the versions of all variants of the document as obsolete, whatever status they had,
    // and writes no history line. A document without versions also gives true. A refusal leaves
    // its reason in gLastCommandError; a failed statement gives false without a text.
    const Permit permit = kSetAllVersionsWorkStatus.openTelling(gLastCommandError);
    if (!permit)
        return false;
    try {
        db::Transaction transaction(gMainConnection());
        gMainConnection().exec(
            QStringLiteral("UPDATE tblZAV_DocInfoRegisterVersions SET fWorkStatusID = %1 WHERE fCatalogueID = ?")
                .arg(kObsolete),
            {catalogueID});
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return false;
    }
}

QString GetNextDocumentCode(int docTypeID, const QString& codeProforma)
{
    try {
        db::Recordset rs;
        // The next code follows the document of this type that was added last, by CatalogueID, and
        // not the highest code in use.
        rs.open(gMainConnection(),
                QStringLiteral("SELECT DocCode FROM tblZAV_DocInfoRegister WHERE fDocTypeID = ?"
                               " ORDER BY CatalogueID DESC")
                    + gMainConnection().dialect().limit(1),
                {docTypeID});
        // The first document of a type: company code ABC and proforma PR give ABC-QA-PR-01.
        if (rs.eof())
            return GetZAVSetting(QStringLiteral("CompanyCode")) + QStringLiteral("-QA-") + codeProforma
                + QStringLiteral("-01");
        if (rs.isNull(QStringLiteral("DocCode")))
            return QString();
        const QString code = rs.text(QStringLiteral("DocCode"));
        // Without a hyphen lastIndexOf gives -1, so p is 0 and the whole code is the tail.
        const int p = code.lastIndexOf(QLatin1Char('-')) + 1;
        const QString tail = code.mid(p);
        if (!isNumberLevel(tail))
            return code + QStringLiteral("-??");
        const qint64 value = tail.toLongLong();
        if (value >= 32767)
            return QString();
        // The tail's length is the least width, filled with zeros: 007 gives 008 and 09 gives 10,
        // while 99 grows to 100.
        return code.left(p) + QStringLiteral("%1").arg(value + 1, int(tail.size()), 10, QLatin1Char('0'));
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return QString();
    }
}

namespace {

QString fieldAccess(const LevelLimit& storing, const QString& table, const QString& where, const QVariantList& key,
                    const QString& column, const QVariant& value, const QString& special,
                    const std::function<QString(const db::Recordset&)>& specialRead)
{
    // A valid value means store and an invalid one means read; only storing needs the permit. It
    // is declared outside the condition so that it lasts until the row is written.
    Permit permit;
    if (value.isValid() && !(permit = storing.openQuietly()))
        return QString();
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where, key);
        // No row, a Null column, a refusal and a failure all give an empty text, so the caller
        // cannot tell them apart.
        if (rs.eof())
            return QString();
        if (value.isValid()) {
            rs.setValue(column, value);
            rs.update();
            // The value as it was given, not read back from the row.
            return value.toString();
        }
        // The one column whose text is worked out instead of read as stored: the certificate of a
        // document, the size of a version.
        if (column == special)
            return specialRead(rs);
        if (rs.isNull(column))
            return QString();
        return rs.text(column);
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return QString();
    }
}

}  // namespace

// A value given is stored as the document's details dialog stores it.
const LevelLimit kSetDocumentField{"GetOrSetDocumentField (a value stored)", kLevelOfficer, Writes{"tblZAV_DocInfoRegister"}};
const LevelLimit kSetVariantField{"GetOrSetVariantField (a value stored)", kLevelOfficer, Writes{"tblZAV_DocInfoRegisterVariants"}};
const LevelLimit kSetVersionField{"GetOrSetVersionField (a value stored)", kLevelOfficer, Writes{"tblZAV_DocInfoRegisterVersions"}};

QString GetOrSetDocumentField(int catalogueID, const QString& column, const QVariant& value)
{
    return fieldAccess(kSetDocumentField, kDocuments, QStringLiteral("CatalogueID = ?"), {catalogueID}, column, value,
                       QStringLiteral("Certificate"), [](const db::Recordset& rs) {
                           // Without a title there is no certificate, even if the document has a
                           // code; without a code the title stands alone.
                           if (rs.isNull(QStringLiteral("DocTitle")))
                               return QString();
                           const QString title = rs.text(QStringLiteral("DocTitle"));
                           return rs.isNull(QStringLiteral("DocCode"))
                               ? title
                               : rs.text(QStringLiteral("DocCode")) + QLatin1Char(' ') + title;
                       });
}

// Reads or stores one column of a variant as fieldAccess does, with no worked-out column:
// fPriorityID, for one, comes back as its number and not as a name.
QString GetOrSetVariantField(int catalogueID, int variantLevel, const QString& column, const QVariant& value)
{
    return fieldAccess(kSetVariantField, kVariants, QStringLiteral("fCatalogueID = ? AND VariantLevel = ?"), {catalogueID, variantLevel},
                       column, value, QString(), {});
}

QString GetOrSetVersionField(int catalogueID, int variantLevel, const QString& versionLevel, const QString& column,
                             const QVariant& value)
{
    // The level compares exactly, letter case included.
    const QString where = QStringLiteral("fCatalogueID = ? AND fVariantLevelID = ? AND ")
        + gMainConnection().dialect().sameValue(QStringLiteral("VersionLevel"), QStringLiteral("?"));
    return fieldAccess(kSetVersionField, kVersions, where,
                       {catalogueID, variantLevel, versionLevel}, column, value, QStringLiteral("SizeOnDisk"),
                       [](const db::Recordset& rs) {
                           // The size is stored as a number but comes back formatted for display,
                           // so the result is not meant for calculating. A Null size gives an
                           // empty text, not a size of zero.
                           if (rs.isNull(QStringLiteral("SizeOnDisk")))
                               return QString();
                           return FormatFileSize(rs.value(QStringLiteral("SizeOnDisk")).toDouble());
                       });
}

// With the company code, which an Administrator sets.
const LevelLimit kApplyCompanyCodeToDocCodes{"ApplyCompanyCodeToDocCodes", kLevelAdministrator, Writes{"tblZAV_DocInfoRegister"}};

bool ApplyCompanyCodeToDocCodes(const QString& companyCode)
{
    // Emptied first, so that a text found here afterwards belongs to this call.
    gLastCommandError.clear();
    const Permit permit = kApplyCompanyCodeToDocCodes.openTelling(gLastCommandError);
    if (!permit)
        return false;
    try {
        db::Connection& conn = gMainConnection();
        // Every document or none.
        db::Transaction transaction(conn);
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT CatalogueID, DocCode FROM tblZAV_DocInfoRegister ORDER BY CatalogueID"));
        for (; !rs.eof(); rs.moveNext()) {
            // A document without a code has nothing to put the company in.
            if (rs.isNull(QStringLiteral("DocCode")))
                continue;
            const QString read = rs.text(QStringLiteral("DocCode"));
            QString code = read;
            // The placeholder is replaced wherever it stands in the code and in any letter case:
            // with company code ABC, xxx-QA-PR-01 becomes ABC-QA-PR-01.
            code.replace(QStringLiteral("XXX-"), companyCode + QLatin1Char('-'), Qt::CaseInsensitive);
            // Codes without the placeholder are not written at all, so they take no part in the
            // exchange.
            if (code == read)
                continue;
            rs.setValue(QStringLiteral("DocCode"), code);
            // With the others in one exchange, each against the code as read.
            rs.updateAlongWithNext();
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        gLastCommandError = QStringLiteral("The document codes could not be given the company code, so none of them "
                                           "was changed: %1")
                                .arg(describeError(error).description);
        ClearConnectionErrors();
        return false;
    }
}

// The records folder is moved by an Administrator (the migration).
const LevelLimit kRebaseRepositoryPaths{"RebaseRepositoryPaths", kLevelAdministrator, Writes{"tblZAV_DocInfoRegisterVersions"}};

void RebaseRepositoryPaths(const QString& oldFolder, const QString& newFolder)
{
    // Neither a refusal nor a failure is reported to the caller. Each row is saved by itself and
    // not in a shared transaction, so paths already moved stay moved when a later row fails.
    const Permit permit = kRebaseRepositoryPaths.openQuietly();
    if (!permit)
        return;
    db::Recordset rs;
    try {
        rs.open(gMainConnection(),
                QStringLiteral("SELECT fCatalogueID, fVariantLevelID, VersionLevel, RepositoryPath"
                               " FROM tblZAV_DocInfoRegisterVersions"));
    } catch (const std::exception&) {
        ClearConnectionErrors();
        return;
    }
    for (; !rs.eof(); rs.moveNext()) {
        try {
            if (rs.isNull(QStringLiteral("RepositoryPath")))
                continue;
            QString path = rs.text(QStringLiteral("RepositoryPath"));
            // Every text starts with an empty one, so without the second test an empty old folder
            // would match every path and replace would put the new folder in between all its
            // characters.
            if (!path.startsWith(oldFolder, Qt::CaseSensitive) || oldFolder.isEmpty())
                continue;
            path.replace(oldFolder, newFolder, Qt::CaseInsensitive);
            rs.setValue(QStringLiteral("RepositoryPath"), path);
            rs.update();
        } catch (const std::exception&) {
            // Drops the value still waiting in the failed row, so that the loop can go on to the
            // next version.
            rs.cancelUpdate();
            ClearConnectionErrors();
        }
    }
}

}  // namespace zav
