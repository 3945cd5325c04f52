/*
 * Checks the vault's text rules without a vault: catalogue names, version labels, priority, size
 * and kind texts, the search for a file's real extension, and the turning of keyword templates
 * into SQL conditions. The keyword tests build a template from units and glue, expand it with a
 * dialect and a QueryParams, and then write the bound values back into the text so that one string
 * can be compared. The only database pieces used are the dialects, and the only files are those
 * made in a temporary folder. One test switches the global gUseNRVDocInfo and puts it back at its
 * end.
 */
#include "core/Globals.h"
#include "core/RegisterLoader.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlDialect.h"
#include "vault/VaultFormat.h"
#include "vault/VaultKeywords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(VaultFormatTest, CatalogueNamesHaveNineDigitsAtLeast)
{
    // Nine digits is a least width, not a limit: 42 is padded with zeros, while the ten digits of
    // 1234567890 are kept whole. Without a number there is no name, not a name of zeros.
    EXPECT_EQ(zav::RetrieveVaultCatalogFileName(42), QStringLiteral("D000000042"));
    EXPECT_EQ(zav::RetrieveVaultCatalogFileName(1234567890LL), QStringLiteral("D1234567890"));
    EXPECT_EQ(zav::RetrieveVaultCatalogFileName(), QString());
}

TEST(VaultFormatTest, VersionLabelsJoinPreamblesAndStatesAsStored)
{
    struct Case
    {
        QVariant major, minor, micro;
        // In the order major, minor, micro. The function under test takes them alternating with
        // the preambles, so the call below interleaves the two sets.
        QVariant states[3];
        const char* label;
    };
    const QVariant null;
    // A label is plain joining, with nothing put in or left out: "Rev " 3 "." 0 "" 4 gives "Rev
    // 3.04", since an empty micro preamble leaves 0 and 4 side by side. A null counts as empty
    // text, so a missing minor state leaves both dots standing in "V2..0".
    const Case cases[] = {
        {QStringLiteral("V"), QStringLiteral("."), QStringLiteral("."), {2, 1, 0}, "V2.1.0"},
        {QStringLiteral("Rev "), QStringLiteral("."), QString(), {3, 0, 4}, "Rev 3.04"},
        {QString(), QString(), QString(), {2, 1, 0}, "210"},
        {QStringLiteral("Issue "), null, null, {5, 0, 0}, "Issue 500"},
        {QStringLiteral("V"), QStringLiteral("."), QStringLiteral("."), {2, null, 0}, "V2..0"},
        {null, null, null, {null, null, null}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zav::VaultVersionLabel(c.major, c.states[0], c.minor, c.states[1], c.micro, c.states[2]),
                  QString::fromLatin1(c.label));
}

TEST(VaultFormatTest, PriorityNamesSizesAndKinds)
{
    EXPECT_EQ(zav::VaultPriorityName(3), QStringLiteral("High"));
    // A priority outside the named ones, and a null, falls back to "Low" rather than to an empty
    // text.
    EXPECT_EQ(zav::VaultPriorityName(0), QStringLiteral("Low"));
    EXPECT_EQ(zav::VaultPriorityName(5), QStringLiteral("Low"));
    EXPECT_EQ(zav::VaultPriorityName(QVariant()), QStringLiteral("Low"));
    EXPECT_EQ(zav::FormatFileSize(700, 1), QStringLiteral("700 KB"));
    // Two separate reasons for an empty size: here the provider is negative, in the next but one
    // line the size itself is.
    EXPECT_EQ(zav::FormatFileSize(12, -2), QString());
    EXPECT_EQ(zav::FormatFileSize(-1, 1), QString());
    EXPECT_EQ(zav::GetFileKindCode(QVariant(), -1), QStringLiteral("FLDR"));
    EXPECT_EQ(zav::GetFileKindCode(QVariant(), -4), QStringLiteral("REFC"));
    EXPECT_EQ(zav::GetFileKindCode(QVariant(), -5), QString());
}

TEST(VaultFormatTest, ActualFileTypePassesOverLockFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The ASSERT needs a function returning void and leaves only this lambda, so a file that can't
    // be made marks the test as failed but doesn't stop it.
    const auto touch = [&dir](const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("Manual.ldb"));
    touch(QStringLiteral("Manual.DOCX"));
    touch(QStringLiteral("Lock.ldb"));
    touch(QStringLiteral(".Hidden.pdf"));
    // With write permission gone and a leading dot in its name, the file must still be found.
    QFile::setPermissions(dir.filePath(QStringLiteral(".Hidden.pdf")), QFile::ReadOwner);
    // Manual.ldb lies beside Manual.DOCX and is passed over, and the extension comes back in the
    // case it has on disk. For "Lock" below, the .ldb file is the only match and is therefore
    // taken.
    EXPECT_EQ(zav::GetActualFileType(dir.filePath(QStringLiteral("Manual"))), QStringLiteral(".DOCX"));
    EXPECT_EQ(zav::GetActualFileType(dir.filePath(QStringLiteral("Manual.DOCX"))), QStringLiteral(".DOCX"));
    EXPECT_EQ(zav::GetActualFileType(dir.filePath(QStringLiteral("Lock"))), QStringLiteral(".ldb"));
    EXPECT_EQ(zav::GetActualFileType(dir.filePath(QStringLiteral(".Hidden"))), QStringLiteral(".pdf"));
    // No matching file, no such folder and an empty path end alike in an empty text, without an
    // error.
    EXPECT_EQ(zav::GetActualFileType(dir.filePath(QStringLiteral("None"))), QString());
    EXPECT_EQ(zav::GetActualFileType(dir.filePath(QStringLiteral("gone/None"))), QString());
    EXPECT_EQ(zav::GetActualFileType(QString()), QString());
}

// The keyword template's units, as the documents filter makes them.
QString unit(const QString& keyword, bool notLike = false)
{
    // Character 12 opens a unit and character 13 ends it. What stands outside these marks is glue,
    // so a helper that dropped either would test another rule.
    return QChar(12) + QString::fromLatin1(notLike ? " NOT LIKE " : " LIKE ") + keyword + QChar(13);
}

// A condition with each bound keyword written in as the literal it stands
// for, so that it reads as one text.
QString written(const QString& condition, const zav::QueryParams& params, const zav::db::SqlDialect& d)
{
    QVariantList values;
    const QString marked = params.finish(condition, values);
    QString out;
    qsizetype next = 0;
    // Values are used up from left to right, so they must come out of finish() in the order of
    // their question marks. The result goes to a separate string, so a question mark inside a
    // keyword isn't taken for a further place; one left over once the values are used up stays as
    // it is.
    for (const QChar c : marked)
        out += c == QLatin1Char('?') && next < values.size() ? d.quoteLiteral(values.at(next++).toString()) : QString(c);
    return out;
}

QString expandVault(const QString& keywords, int a, int b, int c, int e, const zav::db::SqlDialect& d)
{
    zav::QueryParams params;
    // One QueryParams serves both calls: the expansion binds the keywords into it, and written()
    // reads them only after its arguments are evaluated. The four switches turn on, in order, code
    // with title, subject, variant note and version note.
    return written(zav::ExpandVaultKeywords(keywords, a, b, c, e, d, params), params, d);
}

QString buildClause(const QString& keywords, int a, int b, int c, int e, const zav::db::SqlDialect* d)
{
    zav::QueryParams params;
    // The dialect is also needed for writing the values back, so d must not be null here.
    return written(zav::BuildKeywordsWhereClause(keywords, a, b, c, e, params, d), params, *d);
}

TEST(VaultFormatTest, KeywordUnitsTestEverySwitchedColumnInOrder)
{
    const zav::db::SqlDialect& d = zav::db::dialectFor(zav::db::Engine::SQLite);
    const auto like = [&d](const char* column, const char* pattern) {
        // The pattern goes in without escaping, so this helper suits only keywords that hold no
        // wildcard of their own.
        return d.like(QString::fromLatin1(column), d.quoteLiteral(QString::fromLatin1(pattern)));
    };
    // The worked example: "audit" or the phrase, and without "memo".
    const QString keywords = QStringLiteral("((") + unit(QStringLiteral("audit")) + QStringLiteral(" OR ")
        + unit(QStringLiteral("risk register")) + QStringLiteral(")) AND (") + unit(QStringLiteral("memo"), true)
        + QStringLiteral(")");
    // A LIKE unit joins its columns with OR, because one hit is enough. A NOT LIKE unit negates
    // each column and joins with AND, because "memo" in a single column must already shut the
    // document out. The inner parentheses come from the units, the outer ones from the template.
    const QString expected = QStringLiteral("(((") + like("UtblDVX_Documents.DocCode", "%audit%") + " OR "
        + like("UtblDVX_Documents.DocTitle", "%audit%") + " OR " + like("UtblDVX_Documents.Subject", "%audit%")
        + ") OR (" + like("UtblDVX_Documents.DocCode", "%risk register%") + " OR "
        + like("UtblDVX_Documents.DocTitle", "%risk register%") + " OR "
        + like("UtblDVX_Documents.Subject", "%risk register%") + "))) AND ((NOT ("
        + like("UtblDVX_Documents.DocCode", "%memo%") + ") AND NOT (" + like("UtblDVX_Documents.DocTitle", "%memo%")
        + ") AND NOT (" + like("UtblDVX_Documents.Subject", "%memo%") + ")))";
    EXPECT_EQ(expandVault(keywords, 1, 1, 0, 0, d), expected);

    // Variant and version notes alone; a phrase holding "not like" is still
    // a LIKE unit; an end mark in the glue goes.
    EXPECT_EQ(expandVault(QStringLiteral("(") + unit(QStringLiteral("management review")) + ")", 0, 0, 1, 1, d),
              QStringLiteral("((") + like("UtblDVX_Variants.VariantNote", "%management review%") + " OR "
                  + like("UtblDVX_Versions.VersionNote", "%management review%") + "))");
    EXPECT_EQ(expandVault(unit(QStringLiteral("does not like")), 0, 0, 0, 1, d),
              QStringLiteral("(") + like("UtblDVX_Versions.VersionNote", "%does not like%") + ")");
    EXPECT_EQ(expandVault(QStringLiteral("(") + QChar(13) + unit(QStringLiteral("x")) + ")", 0, 0, 0, 1, d),
              QStringLiteral("((") + like("UtblDVX_Versions.VersionNote", "%x%") + "))");
    // A template without units is only glue; no switch, no condition.
    EXPECT_EQ(expandVault(QStringLiteral("()"), 1, 0, 0, 0, d), QStringLiteral("()"));
    EXPECT_EQ(expandVault(unit(QStringLiteral("x")), 0, 0, 0, 0, d), QString());
    EXPECT_EQ(expandVault(QString(), 1, 1, 1, 1, d), QString());
    // A unit without its end mark still ends.
    EXPECT_EQ(expandVault(QChar(12) + QStringLiteral(" LIKE x"), 0, 0, 0, 1, d),
              QStringLiteral("(") + like("UtblDVX_Versions.VersionNote", "%x%") + ")");

    // The own register's columns while documents are not the vault's: code
    // and title whatever else is switched on.
    const bool wasVault = zav::gUseNRVDocInfo;
    // The flag is global, so it is saved above and restored after the last check. The checks are
    // EXPECTs, which don't return early and so don't jump over the restoring line.
    zav::gUseNRVDocInfo = false;
    EXPECT_EQ(buildClause(unit(QStringLiteral("audit"), true), 1, 1, 1, 1, &d),
              QStringLiteral("(NOT (") + like("tblZAV_DocInfoRegister.DocCode", "%audit%") + ") AND NOT ("
                  + like("tblZAV_DocInfoRegister.DocTitle", "%audit%") + "))");
    // The own register offers only code and title to search. With that switch off, the other three
    // add no column and no condition comes out.
    EXPECT_EQ(buildClause(unit(QStringLiteral("audit")), 0, 1, 1, 1, &d), QString());
    zav::gUseNRVDocInfo = true;
    EXPECT_EQ(buildClause(keywords, 1, 1, 0, 0, &d), expected);
    zav::gUseNRVDocInfo = wasVault;
}

TEST(VaultFormatTest, KeywordTextsAreLiteralAndTheGlueOnlyJoins)
{
    const zav::db::SqlDialect& d = zav::db::dialectFor(zav::db::Engine::PostgreSQL);
    // Control characters typed into a keyword cannot make marks.
    const QString clause = expandVault(unit(QStringLiteral("it's 50%_[a]\\") + QChar(9)), 1, 0, 0, 0, d);
    // Two layers are needed in this order: escapeLike takes the wildcard meaning from characters
    // of the keyword, then quoteLiteral makes the whole pattern an SQL literal. The outer percent
    // signs are added in between, so they stay wildcards. The tab typed after the keyword is
    // missing from the expected pattern.
    const QString pattern = d.quoteLiteral(QStringLiteral("%") + zav::db::SqlDialect::escapeLike(QStringLiteral("it's 50%_[a]\\")) + "%");
    EXPECT_EQ(clause, QStringLiteral("(") + d.like(QStringLiteral("UtblDVX_Documents.DocCode"), pattern) + " OR "
                          + d.like(QStringLiteral("UtblDVX_Documents.DocTitle"), pattern) + ")");
    EXPECT_THROW(expandVault(unit(QStringLiteral("x")) + QStringLiteral(" OR 1=1"), 1, 0, 0, 0, d),
                 std::exception);

    // The keyword never stands in the statement: it is bound; a keyword too
    // long to look for is refused in words.
    zav::QueryParams params;
    const QString bound = zav::ExpandVaultKeywords(unit(QStringLiteral("it's")), 1, 0, 0, 0, d, params);
    EXPECT_FALSE(bound.contains(QLatin1String("it's")));
    QVariantList values;
    params.finish(bound, values);
    // The pattern is bound twice, once for the code and once for the title, and its quote isn't
    // doubled because a bound value is no SQL text.
    EXPECT_EQ(values, (QVariantList{QStringLiteral("%it's%"), QStringLiteral("%it's%")}));
    for (const zav::db::Engine engine : {zav::db::Engine::SQLite, zav::db::Engine::PostgreSQL}) {
        try {
            zav::QueryParams tooLong;
            // Both dialects must refuse with the same words, so the limit doesn't depend on the
            // engine.
            zav::ExpandVaultKeywords(unit(QString(100000, QLatin1Char('x'))), 1, 0, 0, 0, zav::db::dialectFor(engine),
                                     tooLong);
            ADD_FAILURE() << "a keyword of 100,000 characters was taken";
        } catch (const zav::db::DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("A text to look for may have at most 255 characters; the one "
                                                      "given has 100000. Please shorten it in the filter."));
        }
    }
}

// The one expansion both the vault and the own register use, on templates
// as the builders make them and as they never do.
TEST(VaultFormatTest, KeywordTemplatesWellAndBadlyFormed)
{
    const zav::KeywordContainsTest contains = [](const QString& column, const QString& keyword) {
        return column + QStringLiteral(" HAS <") + keyword + QStringLiteral(">");
    };
    const QStringList columns{QStringLiteral("A"), QStringLiteral("B")};
    struct Case
    {
        const char* what;
        QString keywords;
        QString expanded;  // "" with `refused`
        bool refused = false;
    };
    const QChar ff(12), cr(13);
    // The accepted cases show what is dropped and what is kept: "(" and ")" of the glue stay
    // beside the unit's own parentheses, while stray marks vanish. The case with ") OR (" has as
    // many opening as closing parentheses, yet is refused: its first one closes before any is
    // open, so comparing totals wouldn't be enough.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"a unit", ff + QStringLiteral(" LIKE pump") + cr, QStringLiteral("(A HAS <pump> OR B HAS <pump>)")},
        {"a NOT LIKE unit in any case", ff + QStringLiteral(" not like pump") + cr,
         QStringLiteral("(NOT (A HAS <pump>) AND NOT (B HAS <pump>))")},
        {"glue kept", QStringLiteral("((") + ff + QStringLiteral(" LIKE a") + cr + QStringLiteral(") AND NOT (") + ff
             + QStringLiteral(" LIKE b") + cr + QStringLiteral("))"),
         QStringLiteral("(((A HAS <a> OR B HAS <a>)) AND NOT ((A HAS <b> OR B HAS <b>)))")},
        {"glue alone", QStringLiteral("( )"), QStringLiteral("( )")},
        {"an end mark in the glue", QStringLiteral("(") + cr + ff + QStringLiteral(" LIKE a") + cr + QStringLiteral(")") + cr,
         QStringLiteral("((A HAS <a> OR B HAS <a>))")},
        {"no end mark", ff + QStringLiteral(" LIKE a b"), QStringLiteral("(A HAS <a b> OR B HAS <a b>)")},
        {"a column mark inside a unit", ff + QStringLiteral(" LIKE a") + ff + QStringLiteral("b") + cr,
         QStringLiteral("(A HAS <ab> OR B HAS <ab>)")},
        {"other glue", ff + QStringLiteral(" LIKE a") + cr + QStringLiteral(" OR 1=1"), {}, true},
        {"a statement", ff + QStringLiteral(" LIKE a") + cr + QStringLiteral("; DROP TABLE x"), {}, true},
        {"an open parenthesis", QStringLiteral("(") + ff + QStringLiteral(" LIKE a") + cr, {}, true},
        {"a parenthesis closing the caller's", ff + QStringLiteral(" LIKE a") + cr + QStringLiteral(") OR (") + ff
             + QStringLiteral(" LIKE b") + cr, {}, true},
        {"a unit that is no LIKE", ff + QStringLiteral(" = 1") + cr, {}, true},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the checks below are the same lines for each
        // of them.
        SCOPED_TRACE(c.what);
        if (c.refused) {
            EXPECT_THROW(zav::ExpandKeywordTemplate(c.keywords, columns, contains), zav::KeywordTemplateError);
            // The refusal must also come through BuildKeywordsWhereClause. The global flag isn't
            // set here, so this has to hold for whichever set of columns it selects.
            EXPECT_THROW(buildClause(c.keywords, 1, 1, 1, 1,
                                                       &zav::db::dialectFor(zav::db::Engine::SQLite)),
                         zav::KeywordTemplateError);
        } else {
            EXPECT_EQ(zav::ExpandKeywordTemplate(c.keywords, columns, contains), c.expanded);
        }
    }
}

}  // namespace
