/*
 * Adds the tables of the document register, with one document type and four ISO standards as first
 * rows. A document is spread over three tables: the register row under its CatalogueID, its
 * variants under that number and a level, and the versions of each variant under both and a
 * version level. The loop over the standards seeds all three with the same number, which is why
 * these definitions are kept as local variables and added to the schema only after it. Types,
 * themes, variant definitions and the NRV categories stand beside them.
 */
#include "core/schema/Tables.h"

namespace zav {

using tables::row;

using db::ColumnType;
using db::TableDef;

namespace {

// The four standards a new database starts with, in draft without a file:
// the set-up gives them the company's code and the records folder.
struct Standard
{
    // Read as Latin-1, so a title with characters outside it would be garbled; DocTitle holds 255.
    const char* title;
    // Becomes the VersionLevel, part of the version's key, and the end of its FileVerExtension; at
    // most 20 characters.
    const char* version;
    // Stored as this text in a date-time column, so a new entry keeps the same form, time
    // included.
    const char* created;
    // The numbers are those seeded in tblZAV_Systems: 1 quality, 2 safety, 3 environment.
    int system;  // -1: every system
};

// The position in this list gives the CatalogueID and the number in the document code, so a new
// standard goes at the end: put in the middle, it would renumber those after it.
const Standard kStandards[] = {
    {"ISO 9001 Quality Management Systems - Requirements", "2015", "2015-09-15 00:00:00", 1},
    {"ISO 45001 Occupational Health and Safety Management Systems - Requirements", "2018", "2018-03-12 00:00:00", 2},
    {"ISO 14001 Environmental Management Systems - Requirements", "2015", "2015-09-15 00:00:00", 3},
    {"ISO 31000 Risk Management - Principles and Guidelines", "2009", "2009-11-15 00:00:00", -1},
};

}  // namespace

// Rows that belong together are matched by number alone, as no link between tables is declared:
// each variant seed needs its register seed, and each version seed its variant seed.
void addDocumentTables(db::Schema& schema)
{
    TableDef types(QStringLiteral("tblZAV_DocInfoTypes"));
    // The seeded standards refer to this type by the number 1, and their codes carry its proforma
    // "XS"; a change to either has to be made in the loop below too.
    types.column(QStringLiteral("DocTypeID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("DocType"), ColumnType::Text, 100)
        .column(QStringLiteral("DocTemplatePath"), ColumnType::Memo)
        .column(QStringLiteral("ReviewIntervalMonths"), ColumnType::Integer, 0, false, 12)
        .column(QStringLiteral("CodeProforma"), ColumnType::Text, 50)
        .column(QStringLiteral("Active"), ColumnType::Flag, 0, false, 1)
        .column(QStringLiteral("OpenAsPDF"), ColumnType::Flag)
        .key({QStringLiteral("DocTypeID")})
        .unique({QStringLiteral("DocType")})
        .seed(row({{"DocTypeID", 1},
                   {"DocType", QStringLiteral("ISO Standard")},
                   {"ReviewIntervalMonths", 12},
                   {"CodeProforma", QStringLiteral("XS")},
                   {"Active", 1},
                   {"OpenAsPDF", 0}}));
    schema.add(types);

    TableDef themes(QStringLiteral("tblZAV_DocInfoThemesList"));
    // No theme is seeded, while a variant's fThemeID defaults to 0. A query that joins variants to
    // themes must keep variants without a match, or these drop out of it.
    themes.column(QStringLiteral("ThemeID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("ThemeTitle"), ColumnType::Text, 255)
        .column(QStringLiteral("ThemeDetails"), ColumnType::Memo)
        .column(QStringLiteral("Closed"), ColumnType::Flag, 0, false, 0)
        .key({QStringLiteral("ThemeID")})
        .unique({QStringLiteral("ThemeTitle")});
    schema.add(themes);

    TableDef documents(QStringLiteral("tblZAV_DocInfoRegister"));
    // Only the CatalogueID is unique: the table itself does not stop two documents from having the
    // same DocCode.
    documents.column(QStringLiteral("CatalogueID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("fDocTypeID"), ColumnType::Integer)
        .column(QStringLiteral("fSystemID"), ColumnType::Integer)
        .column(QStringLiteral("DocCode"), ColumnType::Text, 100)
        .column(QStringLiteral("DocTitle"), ColumnType::Text, 255)
        .column(QStringLiteral("HistoryLog"), ColumnType::Memo)
        .key({QStringLiteral("CatalogueID")})
        // The code proposal reads the last document of a type.
        .index({QStringLiteral("fDocTypeID"), QStringLiteral("CatalogueID")});

    TableDef variants(QStringLiteral("tblZAV_DocInfoRegisterVariants"));
    // Author, owner, office, priority, theme and next review belong to the variant, so two
    // variants of one document can differ in each of them, while code and title are shared through
    // the register row.
    variants.column(QStringLiteral("fCatalogueID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("VariantLevel"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("Author"), ColumnType::Text, 255)
        .column(QStringLiteral("DocOwner"), ColumnType::Text, 255)
        .column(QStringLiteral("OfficeLocation"), ColumnType::Text, 255)
        .column(QStringLiteral("fPriorityID"), ColumnType::Integer, 0, false, 1)
        .column(QStringLiteral("fThemeID"), ColumnType::Integer, 0, false, 0)
        .column(QStringLiteral("NextReview"), ColumnType::Date)
        .key({QStringLiteral("fCatalogueID"), QStringLiteral("VariantLevel")});

    // A level is part of a version's identity and of its file's name, so
    // one variant never holds it twice.
    TableDef versions(QStringLiteral("tblZAV_DocInfoRegisterVersions"));
    // VersionLevel is text and sorts as text, "10" before "2", so it does not tell which version
    // is the latest. The index lists a variant's versions by DateCreated instead.
    versions.column(QStringLiteral("fCatalogueID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("fVariantLevelID"), ColumnType::Integer, 0, true)
        .column(QStringLiteral("VersionLevel"), ColumnType::Text, 20, true)
        .column(QStringLiteral("DateCreated"), ColumnType::DateTime)
        .column(QStringLiteral("ApprovedBy"), ColumnType::Text, 255)
        .column(QStringLiteral("DateApproved"), ColumnType::DateTime)
        .column(QStringLiteral("fWorkStatusID"), ColumnType::Integer, 0, false, 0)
        .column(QStringLiteral("WinFolderID"), ColumnType::Integer, 0, false, 1)
        .column(QStringLiteral("FileVerExtension"), ColumnType::Text, 50)
        .column(QStringLiteral("RepositoryPath"), ColumnType::Memo)
        .column(QStringLiteral("FileType"), ColumnType::Text, 20)
        .column(QStringLiteral("SizeOnDisk"), ColumnType::Double, 0, false, 0)
        .column(QStringLiteral("ExternalPath"), ColumnType::Memo)
        .key({QStringLiteral("fCatalogueID"), QStringLiteral("fVariantLevelID"), QStringLiteral("VersionLevel")})
        .index({QStringLiteral("fCatalogueID"), QStringLiteral("fVariantLevelID"), QStringLiteral("DateCreated")});

    int id = 0;
    for (const Standard& s : kStandards) {
        // Raised before use, so that the first standard gets 1 and no document gets 0.
        ++id;
        const QString version = QString::fromLatin1(s.version);
        // The number is padded with zeros to four digits: the third standard gets "XXX-XS-0003".
        documents.seed(row({{"CatalogueID", id},
                            {"fDocTypeID", 1},
                            {"fSystemID", s.system},
                            {"DocCode", QStringLiteral("XXX-XS-%1").arg(id, 4, 10, QLatin1Char('0'))},
                            {"DocTitle", QString::fromLatin1(s.title)},
                            {"HistoryLog", QString()}}));
        variants.seed(row({{"fCatalogueID", id},
                           {"VariantLevel", 1},
                           {"Author", QString()},
                           {"DocOwner", QString()},
                           {"OfficeLocation", QString()},
                           {"fPriorityID", 1},
                           {"fThemeID", 0}}));
        // The key repeats the number and the level 1 of the variant seeded just above. For the
        // 2015 edition the extension becomes " 0001 2015", with its leading blank. ApprovedBy and
        // DateApproved are left out and have no default, so the version starts without an
        // approval.
        versions.seed(row({{"fCatalogueID", id},
                           {"fVariantLevelID", 1},
                           {"VersionLevel", version},
                           {"DateCreated", QString::fromLatin1(s.created)},
                           {"fWorkStatusID", 0},
                           {"WinFolderID", 1},
                           {"FileVerExtension", QStringLiteral(" 0001 ") + version},
                           {"RepositoryPath", QString()},
                           {"FileType", QString()},
                           {"SizeOnDisk", 0},
                           {"ExternalPath", QString()}}));
    }
    // Added only now that the loop has given the three their rows.
    schema.add(documents);
    schema.add(variants);
    schema.add(versions);

    // A definition names one variant level of one document within a type; the key takes all three
    // numbers, so a level can be worded differently for each document.
    schema.add(TableDef(QStringLiteral("tblZAV_DocInfoVariantDefinitions"))
                   .column(QStringLiteral("DocTypeID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("CatalogueID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("VariantLevel"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("Definition"), ColumnType::Text, 100)
                   .key({QStringLiteral("DocTypeID"), QStringLiteral("CatalogueID"), QStringLiteral("VariantLevel")}));

    // One row per NRV category. ShowApprovedOnly falls back to 0, but OpenAsPDF has no default, so
    // an insert should give it a value.
    schema.add(TableDef(QStringLiteral("tblZAV_DocInfoNRVSourced"))
                   .column(QStringLiteral("fNRVCategoryID"), ColumnType::Integer, 0, true)
                   .column(QStringLiteral("ShowApprovedOnly"), ColumnType::Flag, 0, false, 0)
                   .column(QStringLiteral("OpenAsPDF"), ColumnType::Flag)
                   .key({QStringLiteral("fNRVCategoryID")}));
}

}  // namespace zav
