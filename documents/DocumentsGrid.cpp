/*
 * Describes the columns of the documents register and turns the name of a sort into an ORDER BY
 * clause. A table of column designs is built once into the shared register description, which also
 * gives each column its two sort names. A click on a column leads through GetDocumentSortName to
 * one of these names, and the order functions look that name up in a table of sort keys. The names
 * in both tables must therefore agree letter for letter, or the lookup finds nothing and the
 * clause is empty.
 */
#include "documents/DocumentsGrid.h"

#include "platform/db/SqlDialect.h"

#include <QHash>

namespace zav {

namespace {

// One column as designed, before build turns it into a RegisterColumn. Empty sort names mark a
// column that a click does not sort.
struct Design
{
    const char* name;
    const char* caption;
    int width;  // 0: hidden
    const char* ascending;
    const char* descending;
};

// The position of an entry matters: GetDocumentSortName receives it as the column index and names
// some positions by number. Inserting or moving an entry means checking those numbers too.
constexpr Design kColumns[] = {
    {"Tag", "Tag", 741, "", ""},
    {"CategoryID", "CategoryID", 0, "", ""},
    {"CategoryName", "Document Type", 3201, "Category", "Category Descending"},
    {"CatalogueID", "CatalogueID", 0, "", ""},
    {"CatalogueName", "Catalog Number", 0, "Catalog", "Catalog Descending"},
    {"CertificateID", "CertificateID", 0, "", ""},
    {"Certificate", "Certificate", 0, "", ""},
    {"Number", "Document Code", 4233, "Code", "Code Descending"},
    {"Title", "Document Title", 6535, "Title", "Title Descending"},
    {"VariantLevel", "Variant", 1191, "", ""},
    {"VersionLevel", "Version", 1773, "", ""},
    {"NVIndicator", "", 0, "", ""},
    {"Author", "Author", 2302, "Author", "Author Descending"},
    {"Owner", "Owner", 2302, "Owner", "Owner Descending"},
    {"DateCreated", "Created", 0, "Date Ascending", "Latest Date"},
    {"DateApproved", "Approved On", 2011, "Approved Ascending", "Latest Approved"},
    {"Priority", "Priority", 1244, "Priority", "Priority Descending"},
    {"WorkStatus", "Work Status", 2434, "WorkStatus", "WorkStatus Descending"},
    {"Security", "Security", 0, "", ""},
    {"Subject", "Subject", 0, "", ""},
    {"VariantNote", "VariantNote", 0, "", ""},
    {"VersionNote", "VersionNote", 0, "", ""},
    {"ThemeID", "ThemeID", 0, "", ""},
    {"ThemeTitle", "Theme", 3889, "Themes", "Themes Descending"},
    {"EventID", "EventID", 0, "", ""},
    {"EventTitle", "Event", 3889, "Events", "Events Descending"},
    {"ArchiveBoxID", "ArchiveBoxID", 0, "", ""},
    {"ArchiveRef", "Archive", 0, "Archive", "Archive Descending"},
    {"Complete", "%Complete", 0, "", ""},
    {"Budget", "Budget", 0, "", ""},
    {"Actual", "Actual", 0, "", ""},
    {"Forecast", "Forecast", 0, "", ""},
    {"FileNameExt", "FileNameExt", 0, "", ""},
    {"Transmittal", "Transmittal", 0, "Transmittal", "Transmittal Descending"},
    {"Received", "Received", 0, "Received Ascending", "Latest Received"},
    {"VarDefs", "VarDefs", 0, "", ""},
    {"Template", "Template", 0, "", ""},
    {"OfficeLoc", "Office Location", 3201, "Office Location", "Office Location Descending"},
    {"FileType", "File Type", 1482, "File Type", "File Type Descending"},
    {"ApprovedBy", "Approved By", 2302, "Approved By", "Approved By Descending"},
    {"PDF", "PDF", 0, "", ""},
    {"FileSize", "File Size", 1482, "File Size", "File Size Descending"},
    {"Linked", "", 0, "", ""},
    {"FolderNo", "FolderNo", 0, "", ""},
    {"FileRepository", "FileRepository", 0, "", ""},
    {"ExternalPath", "ExternalPath", 0, "", ""},
    {"VariantDefinition", "Variant Definition", 0, "", ""},
    {"ZAVSystemID", "ZAVSystemID", 0, "", ""},
    {"ZAVSystemName", "ZAV System", 3201, "SystemName", "SystemName Descending"},
    {"NextReview", "Next Review", 2011, "NextReview", "NextReview Descending"},
};

RegisterDescription build()
{
    RegisterDescription d;
    for (const Design& design : kColumns) {
        // A hidden column still gets a width, 1440, so that it does not have zero width if it is
        // shown later: CatalogueName, designed with 0, becomes 1440 wide and hidden.
        RegisterColumn c =
            DesignedColumn({design.name, design.caption, design.width ? design.width : 1440, design.width == 0});
        c.sortAscending = QLatin1String(design.ascending);
        c.sortDescending = QLatin1String(design.descending);
        c.checkBox = c.name == QLatin1String("Tag") || c.name == QLatin1String("Linked");
        c.centred = c.checkBox;
        d.columns << c;
    }
    // Without a stored layout these columns stand at these places.
    QStringList order = d.columnNames();
    // The moves run one after another, each on the list the earlier ones left, so their order
    // matters. Linked, for example, goes from place 42 to 1 and pushes CategoryID from 1 to 2, and
    // ZAVSystemName at 2 then pushes it to 3.
    const std::pair<const char*, int> moves[] = {{"Linked", 1},      {"ZAVSystemName", 2}, {"VariantDefinition", 12},
                                                 {"FileType", 15},   {"FileSize", 16},     {"OfficeLoc", 19},
                                                 {"ApprovedBy", 25}, {"DateApproved", 26}, {"NextReview", 27}};
    for (const auto& [name, place] : moves) {
        order.removeOne(QLatin1String(name));
        order.insert(place, QLatin1String(name));
    }
    d.displayOrder = order;
    d.keyColumn = QStringLiteral("Certificate");
    d.layoutName = QStringLiteral("DocInfoGrid");
    return d;
}

// A key list: "-" before a key makes it descending.
using Keys = QStringList;

// Keys "A" and "-B" give " ORDER BY " with A ascending, then B descending, in the dialect's own
// wording. The leading blank lets the text be appended to a statement. An empty list would leave
// the bare words, so callers must pass at least one key.
QString render(const Keys& keys, const db::SqlDialect& dialect)
{
    QStringList terms;
    for (const QString& key : keys)
        terms << (key.startsWith(QLatin1Char('-')) ? dialect.orderDesc(key.mid(1)) : dialect.orderAsc(key));
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// The first key turned round.
Keys flipFirst(Keys keys)
{
    // Only the leading key changes its direction and the tie-breakers keep theirs; "SystemName
    // Descending" still lists the types within a system in ascending order. The list must not be
    // empty.
    keys[0] = keys[0].startsWith(QLatin1Char('-')) ? keys[0].mid(1) : QLatin1Char('-') + keys[0];
    return keys;
}

// Built on the first call and constant from then on, which is why keysOf may hand out pointers
// into it.
const QHash<QString, Keys>& ownOrders()
{
    static const QHash<QString, Keys> orders = [] {
        const QString R = QStringLiteral("tblZAV_DocInfoRegister."), V = QStringLiteral("tblZAV_DocInfoRegisterVariants."),
                      W = QStringLiteral("tblZAV_DocInfoRegisterVersions.");
        // The minus signs are part of these strings: variant, creation date and version level put
        // the highest or latest first wherever they serve as tie-breakers.
        const QString title = R + "DocTitle", code = R + "DocCode", id = R + "CatalogueID",
                      variant = "-" + V + "VariantLevel", created = "-" + W + "DateCreated",
                      level = "-" + W + "VersionLevel";
        const Keys tail{title, code, id, variant, created, level};
        QHash<QString, Keys> o;
        // Enters a sort under its plain name and, with the first key turned round, under the name
        // with " Descending" added. Sorts that do not fit this pattern are inserted one by one.
        const auto both = [&o](const char* name, const Keys& keys) {
            o.insert(QLatin1String(name), keys);
            o.insert(QLatin1String(name) + QStringLiteral(" Descending"), flipFirst(keys));
        };
        both("SystemName", Keys{QStringLiteral("tblZAV_Systems.SystemName"), QStringLiteral("tblZAV_DocInfoTypes.DocType")} + tail);
        both("Category", Keys{QStringLiteral("tblZAV_DocInfoTypes.DocType")} + tail);
        both("Owner", Keys{V + "DocOwner"} + tail);
        both("Author", Keys{V + "Author", variant, title, code, id, created, level});
        both("Catalog", Keys{id, variant, created, level});
        o.insert(QStringLiteral("Code"), Keys{code, title, variant, created, id, level});
        // Written out because both the code and the title turn round here, while flipFirst would
        // turn the code alone.
        o.insert(QStringLiteral("Code Descending"), Keys{"-" + code, "-" + title, variant, created, id, level});
        both("Title", Keys{title, code, variant, created, id, level});
        both("Priority", Keys{V + "fPriorityID"} + tail);
        both("WorkStatus", Keys{W + "fWorkStatusID"} + tail);
        both("Themes", Keys{QStringLiteral("tblZAV_DocInfoThemesList.ThemeTitle"), title, code, id, created, level});
        both("NextReview", Keys{V + "NextReview"} + tail);
        const Keys byCode{code, title, id, variant, created, level};
        both("Office Location", Keys{V + "OfficeLocation"} + byCode);
        both("File Type", Keys{W + "FileType"} + byCode);
        both("File Size", Keys{W + "SizeOnDisk"} + byCode);
        both("Approved By", Keys{W + "ApprovedBy", code, title, id, variant, level});
        // The date sorts have names of their own, such as "Latest Approved", instead of the "
        // Descending" ending, so each direction is entered separately.
        o.insert(QStringLiteral("Latest Approved"), Keys{"-" + W + "DateApproved", code, title, id, variant, level});
        o.insert(QStringLiteral("Approved Ascending"), Keys{W + "DateApproved", code, title, id, variant, level});
        o.insert(QStringLiteral("Latest Date"), Keys{created, id, code, title, variant, level});
        o.insert(QStringLiteral("Date Ascending"), Keys{W + "DateCreated", id, code, title, variant, level});
        return o;
    }();
    return orders;
}

// "DEFAULT" stands for the "Category" order. An unknown name gives a null pointer, which the
// callers turn into an empty clause and so into no ordering.
const Keys* keysOf(const QHash<QString, Keys>& orders, const QString& sortName)
{
    const QString name = sortName == QLatin1String("DEFAULT") ? QStringLiteral("Category") : sortName;
    const auto it = orders.find(name);
    return it == orders.end() ? nullptr : &*it;
}

QString orderBy(const QHash<QString, Keys>& orders, const QString& sortName, const db::SqlDialect& dialect)
{
    const Keys* keys = keysOf(orders, sortName);
    return keys ? render(*keys, dialect) : QString();
}

}  // namespace

const RegisterDescription& DocumentsGrid()
{
    static const RegisterDescription description = build();
    return description;
}

QString GetDocumentSortName(int columnIndex, const QString& current)
{
    const RegisterDescription& d = DocumentsGrid();
    // Index 0 is the Tag check box, which does not sort. The index counts columns in the order of
    // kColumns, not in the order displayed.
    if (columnIndex <= 0 || columnIndex >= d.columns.size())
        return QString();
    const RegisterColumn& c = d.columns.at(columnIndex);
    if (c.sortAscending.isEmpty())
        return QString();
    const bool isDefault = current == QLatin1String("DEFAULT");
    // The cases are positions in kColumns: 14 is DateCreated, 15 DateApproved, 34 Received and 39
    // ApprovedBy.
    switch (columnIndex) {
    case 14:  // the dates sort newest first on the first click
    case 15:
    case 34:
        return current == c.sortDescending || isDefault ? c.sortAscending : c.sortDescending;
    case 39:  // approved by: descending first
        return current == c.sortAscending || isDefault ? c.sortDescending : c.sortAscending;
    default:
        // For Title, "DEFAULT" leads to "Title", that to "Title Descending", and the next click
        // back to "Title". Coming from another column's sort, the first click gives "Title
        // Descending".
        return current == c.sortDescending || isDefault ? c.sortAscending : c.sortDescending;
    }
}

QString GetDocumentsOrderBy(const QString& sortName, const db::SqlDialect& dialect)
{
    return orderBy(ownOrders(), sortName, dialect);
}

QString GetDocumentRowsOrderBy(const QString& sortName, const db::SqlDialect& dialect)
{
    const Keys* keys = keysOf(ownOrders(), sortName);
    if (!keys)
        return QString();
    // The document's, type's and system's keys are the same on each of its rows.
    Keys own;
    // The sign is taken off only for the test, and the key is kept with it. The "Title" order thus
    // shrinks to variant, creation date and version level, all descending, while "Owner" still
    // begins with DocOwner. The dot that ends each prefix keeps it to exactly that table.
    for (const QString& key : *keys) {
        const QString column = key.startsWith(QLatin1Char('-')) ? key.mid(1) : key;
        if (column.startsWith(QLatin1String("tblZAV_DocInfoRegisterVariants."))
            || column.startsWith(QLatin1String("tblZAV_DocInfoRegisterVersions."))
            || column.startsWith(QLatin1String("tblZAV_DocInfoThemesList.")))
            own << key;
    }
    // Every order in ownOrders has at least one variant or version key, so something is left to
    // render; a new order must keep to this or the clause would have no terms.
    return render(own, dialect);
}

}  // namespace zav
