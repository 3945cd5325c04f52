/*
 * Reads and saves the configuration of document types, themes and linked NRV categories, and
 * serves it as lists and id strings. The list readers turn each row into tab-separated text for
 * FillList, while the type and theme grids are described to SaveConfigGrid through callbacks.
 * Single type values and category links are written here directly, and both compare the stored row
 * with what the grid showed, so that another user's change is reported instead of overwritten.
 * These direct writers open their permit first, then catch exceptions, show them and clear the
 * connection's errors.
 */
#include "documents/DocumentTypes.h"

#include "core/AccessRights.h"
#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/TextHelpers.h"
#include "core/schema/ZavSchema.h"
#include "platform/db/DbError.h"
#include "lists/ConfigGridSaver.h"
#include "lists/ListQuery.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Prompt.h"

#include <QListWidget>

namespace zav {

namespace {

const QString kBlank = QStringLiteral(" ");

// Any number other than zero counts as set, so 1 and -1 are both true; null and invalid values are
// false.
bool isTrue(const QVariant& v)
{
    return v.isValid() && !v.isNull() && v.toLongLong() != 0;
}

QString flagText(const QVariant& v)
{
    // A null flag becomes an empty cell, which keeps it apart from a stored 0.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The ids of a table with their PDF marks, in the table's order.
QString idList(const QString& sql, const QString& idColumn, const QString& title)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), sql);
        QStringList ids;
        // A null mark adds no star, as isTrue takes null for false.
        for (; !rs.eof(); rs.moveNext())
            ids << rs.text(idColumn) + (isTrue(rs.value(QStringLiteral("OpenAsPDF"))) ? QStringLiteral("*") : QString());
        return ids.join(QLatin1Char(';'));
    } catch (const std::exception& error) {
        ShowErrorOld(title, error, QStringLiteral(">"));
        ClearConnectionErrors();
        return QString();
    }
}

}  // namespace

void GetDocumentTypes(QListWidget& list, bool activeOnly, const QString& selectIDs)
{
    list.clear();
    // Constructing the item with the list as parent both appends it and gives the list its
    // ownership. It is added before the query, so it is there even when the read fails.
    auto* all = new QListWidgetItem(QStringLiteral("SELECT All"), &list);
    all->setData(Qt::UserRole, -1);
    all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
    all->setCheckState(Qt::Unchecked);
    // The separators at both ends let whole ids be searched: with "12;31" the text is ";12;31;",
    // which does not contain ";1;", so type 1 stays unticked.
    const QString selection = QLatin1Char(';') + selectIDs + QLatin1Char(';');
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT DocTypeID, DocType FROM tblZAV_DocInfoTypes")
                                       + ActiveOnlyWhere(activeOnly) + QStringLiteral(" ORDER BY ")
                                       + OrderByName(QStringLiteral("DocType")));
        for (; !rs.eof(); rs.moveNext()) {
            const QString id = rs.text(QStringLiteral("DocTypeID"));
            auto* item = new QListWidgetItem(rs.text(QStringLiteral("DocType")), &list);
            item->setData(Qt::UserRole, id.toInt());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(selection.contains(QLatin1Char(';') + id + QLatin1Char(';')) ? Qt::Checked
                                                                                             : Qt::Unchecked);
        }
    } catch (const std::exception& error) {
        ShowErrorOld(QStringLiteral("ZAV - Document Types"), error, QStringLiteral(">"));
        ClearConnectionErrors();
    }
}

void GetDocumentTypes(ListControl control, bool activeOnly, const QVariant& select)
{
    const bool combo = control.combo() != nullptr;
    // Text that reads as a number counts as an id, so "12" looks for DocTypeID 12 and not for a
    // type named "12". A null selection gives neither a number nor a name, and no match function
    // is set.
    bool numeric = false;
    const qint64 selectID = select.toString().trimmed().toLongLong(&numeric);
    const bool byName = select.isValid() && !select.isNull() && !numeric;
    ListQuery q;
    q.title = QStringLiteral("ZAV - Document Types");
    q.clearComboText = true;
    q.sql = QStringLiteral("SELECT * FROM tblZAV_DocInfoTypes") + ActiveOnlyWhere(activeOnly)
        + QStringLiteral(" ORDER BY ") + OrderByName(QStringLiteral("DocType"));
    // Only combo is captured, by value, so the function does not depend on this call's local
    // variables. The order of the fields is the column order the control receives, and Active must
    // stay last because a combo goes without it.
    q.row = [combo](const db::Recordset& rs) {
        QStringList fields{rs.text(QStringLiteral("DocTypeID")), rs.text(QStringLiteral("DocType")),
                           rs.text(QStringLiteral("DocTemplatePath")), flagText(rs.value(QStringLiteral("OpenAsPDF"))),
                           rs.text(QStringLiteral("ReviewIntervalMonths")), rs.text(QStringLiteral("CodeProforma"))};
        if (!combo)
            fields << flagText(rs.value(QStringLiteral("Active")));
        // The tab separates the fields, so one inside a name would push every later field a column
        // to the right.
        for (QString& f : fields)
            f.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return fields.join(QLatin1Char('\t'));
    };
    if (numeric || byName) {
        // The name is compared untrimmed, although the number test above trims: " 12 " finds id
        // 12, but " Report " does not find "Report".
        const QString name = select.toString();
        q.matches = [numeric, selectID, name](const db::Recordset& rs) {
            return numeric ? rs.value(QStringLiteral("DocTypeID")).toLongLong() == selectID
                           : rs.text(QStringLiteral("DocType")) == name;
        };
    }
    FillList(control, q);
}

QString GetDocumentTypesString()
{
    return idList(QStringLiteral("SELECT DocTypeID, OpenAsPDF FROM tblZAV_DocInfoTypes ORDER BY DocTypeID"), QStringLiteral("DocTypeID"),
                  QStringLiteral("ZAV - Document Types String"));
}

// The configuration of documented information is the administrators'.
const LevelLimit kSaveDocumentTypes{"SaveDocumentTypes", kLevelAdministrator, Writes{"tblZAV_DocInfoTypes", "tblZAV_KeysGiven"}};
// Names no tblZAV_KeysGiven, unlike the limits of the two configuration grids: this save changes a
// row that exists and adds none.
const LevelLimit kSaveDocumentTypeParameter{"SaveDocumentTypeParameter", kLevelAdministrator, Writes{"tblZAV_DocInfoTypes"}};
const LevelLimit kSaveDocumentThemes{"SaveDocumentThemes", kLevelAdministrator, Writes{"tblZAV_DocInfoThemesList", "tblZAV_KeysGiven"}};
// Unlinking deletes rows, so the table is named for deleting as well as for writing. The key is
// the category's own id, and tblZAV_KeysGiven is not among the tables.
const LevelLimit kSaveLinkedNRVCategories{"SaveLinkedNRVCategories", kLevelAdministrator,
                                          Writes{"tblZAV_DocInfoNRVSourced"}.deletingFrom({"tblZAV_DocInfoNRVSourced"})};

// Describes the types table to SaveConfigGrid and leaves the saving to it. The type's name goes
// through the same ReplaceTabs call for skipping, storing and reporting, so a row is judged and
// named by the text that would be stored.
bool SaveDocumentTypes(const ui::GridModel& grid, ConfigGridOutcome* outcome)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save Document Types");
    s.limit = &kSaveDocumentTypes;
    s.table = QStringLiteral("tblZAV_DocInfoTypes");
    s.keyColumn = QStringLiteral("DocTypeID");
    s.idCell = QStringLiteral("DocTypeID");
    s.skipRow = [](const ui::GridModel& g, int row, bool) {
        return ReplaceTabs(g.cell(row, QStringLiteral("DocType")), kBlank).isEmpty();
    };
    s.writeRow = [](const ui::GridModel& g, int row, db::Recordset& rs) {
        rs.setValue(QStringLiteral("DocType"), ReplaceTabs(g.cell(row, QStringLiteral("DocType")), kBlank));
        rs.setValue(QStringLiteral("DocTemplatePath"),
                    ReplaceTabs(g.cell(row, QStringLiteral("DocTemplatePath")), kBlank));
        // Text that is no whole number falls back to 12: "" and "6.5" both store 12, while "6"
        // stores 6. A 0 or a negative number converts and is stored as it is.
        bool ok = false;
        const int months = g.cell(row, QStringLiteral("ReviewIntervalMonths")).trimmed().toInt(&ok);
        rs.setValue(QStringLiteral("ReviewIntervalMonths"), ok ? months : 12);
        rs.setValue(QStringLiteral("CodeProforma"), ReplaceTabs(g.cell(row, QStringLiteral("CodeProforma")), kBlank));
        rs.setValue(QStringLiteral("OpenAsPDF"), FlagCell(g.cell(row, QStringLiteral("OpenAsPDF"))));
        rs.setValue(QStringLiteral("Active"), FlagCell(g.cell(row, QStringLiteral("Active"))));
    };
    s.rowName = [](const ui::GridModel& g, int row) {
        return ReplaceTabs(g.cell(row, QStringLiteral("DocType")), kBlank);
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Type %1 already exists.").arg(ReplaceTabs(g.cell(row, QStringLiteral("DocType")), kBlank));
    };
    s.outcome = outcome;
    return SaveConfigGrid(grid, s);
}

namespace {

const QString kParameterTitle = QStringLiteral("ZAV - Save Document Type Parameter");

// The stored type's value as the configuration grid would write it.
QVariant parameterValue(const QString& columnName, const QVariant& value)
{
    // Only these two columns are turned into 1 or 0; other values pass through unchanged. A bool
    // is taken as it is, otherwise the text "True" in any case or a number other than zero means
    // on: "true" and -1 give 1, while "False", 0 and null give 0.
    if (columnName == QLatin1String("Active") || columnName == QLatin1String("OpenAsPDF")) {
        const bool on = value.isValid() && !value.isNull()
            && (value.typeId() == QMetaType::Bool ? value.toBool()
                                                   : value.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                                                       || value.toLongLong() != 0);
        return on ? 1 : 0;
    }
    return value;
}

// Opens the type's row; false when there is none. Throws DbError when the
// stored value is no longer the one the grid showed.
bool openAsRead(db::Recordset& rs, int docTypeID, const QString& columnName, const QVariant& asRead)
{
    // Checked before the row is read, so an unknown column is an error even when no type has the
    // id.
    const db::TableDef* table = ZavSchema().table(QStringLiteral("tblZAV_DocInfoTypes"));
    if (!table->findColumn(columnName))
        throw db::DbError(QStringLiteral("3265"), QStringLiteral("Item cannot be found in the collection corresponding to the "
                                               "requested name or ordinal."));
    rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_DocInfoTypes WHERE DocTypeID = ?"), {docTypeID});
    if (rs.eof())
        return false;
    // A flag may come from the grid as "True" while the table holds a number, so the shown value
    // goes through the same conversion as a value to be stored before the two are compared. Other
    // columns are compared as they stand.
    const bool flag = columnName == QLatin1String("Active") || columnName == QLatin1String("OpenAsPDF");
    const QVariant shown = flag ? parameterValue(columnName, asRead) : asRead;
    if (!StoredAsShown(rs.value(columnName), shown, flag ? ShownAs::Tick : ShownAs::AsItStands))
        throw RowChangedMeanwhile(ReplaceTabs(rs.text(QStringLiteral("DocType")), kBlank), false);
    return true;
}

// Shared by the save and the check, so both report a clash in the same box, with the column in
// angle brackets, such as "<Active>".
void showParameterError(const std::exception& error, const QString& columnName)
{
    ShowError(kParameterTitle, error, QLatin1Char('<') + columnName + QLatin1Char('>'));
    ClearConnectionErrors();
}

}  // namespace

bool SaveDocumentTypeParameter(int docTypeID, const QString& columnName, const QVariant& asRead, const QVariant& value)
{
    const Permit permit = kSaveDocumentTypeParameter.open(kParameterTitle);
    if (!permit)
        return false;
    try {
        // The recordset opened by openAsRead is kept for the write, so the update works on the
        // very row that was compared with asRead.
        db::Recordset rs;
        if (!openAsRead(rs, docTypeID, columnName, asRead))
            return true;
        const QVariant stored = parameterValue(columnName, value);
        // Comes after the comparison with asRead: if the grid showed 12, another user stored 6 and
        // this user also enters 6, the save is still refused. Only a value that was current and
        // stays the same ends here without a write.
        if (db::sameFieldValue(rs.value(columnName), stored))
            return true;
        rs.setValue(columnName, stored);
        // The comparison in openAsRead covers changes made before the read; this inner try covers
        // those made after it. Both end in the same RowChangedMeanwhile, and other database errors
        // go on to the outer handler unchanged.
        try {
            rs.update();
        } catch (const db::DbError& error) {
            // Changed by another user between the read and the write.
            if (error.isRowChanged())
                throw RowChangedMeanwhile(ReplaceTabs(rs.text(QStringLiteral("DocType")), kBlank), false);
            throw;
        }
        return true;
    } catch (const std::exception& error) {
        showParameterError(error, columnName);
        return false;
    }
}

bool DocumentTypeHoldsAsRead(int docTypeID, const QString& columnName, const QVariant& asRead)
{
    try {
        db::Recordset rs;
        // The result is dropped on purpose: a missing type counts as holding the value, and only
        // an exception means that it does not.
        openAsRead(rs, docTypeID, columnName, asRead);
        return true;
    } catch (const std::exception& error) {
        showParameterError(error, columnName);
        return false;
    }
}

void GetDocumentThemes(ListControl control, bool includeClosed, int selectThemeID)
{
    const bool combo = control.combo() != nullptr;
    ListQuery q;
    q.title = QStringLiteral("ZAV - Document Themes");
    q.clearComboText = true;
    // The added row has id 0 with an empty title and empty details, and only a combo gets it, so
    // that the configuration grid shows stored themes alone.
    if (combo)
        q.firstRows << QStringLiteral("0\t\t");
    // Themes whose Closed is null are left out along with the closed ones, since a comparison of
    // null with 0 is not true in SQL.
    q.sql = QStringLiteral("SELECT * FROM tblZAV_DocInfoThemesList")
        + (includeClosed ? QString() : QStringLiteral(" WHERE Closed = 0")) + QStringLiteral(" ORDER BY ")
        + OrderByName(QStringLiteral("ThemeTitle"));
    q.row = [](const db::Recordset& rs) {
        QStringList fields{rs.text(QStringLiteral("ThemeID")), rs.text(QStringLiteral("ThemeTitle")),
                           rs.text(QStringLiteral("ThemeDetails")), flagText(rs.value(QStringLiteral("Closed")))};
        for (QString& f : fields)
            f.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return fields.join(QLatin1Char('\t'));
    };
    // Set for every call, unlike in the types list, so a selectThemeID that no theme has simply
    // matches no stored row.
    q.matches = [selectThemeID](const db::Recordset& rs) {
        return rs.value(QStringLiteral("ThemeID")).toInt() == selectThemeID;
    };
    // An exception that leaves FillList ends here with the connection's errors cleared and no box
    // from this function; the types list lets it go on to the caller.
    try {
        FillList(control, q);
    } catch (const std::exception&) {
        ClearConnectionErrors();
    }
}

// An unknown theme, a word other than the two and a database error all give the same empty text,
// and no box is shown. The caller therefore cannot tell a failure from a theme without details.
QString GetDocumentThemeDetail(int themeID, const QString& what)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT ThemeTitle, ThemeDetails FROM tblZAV_DocInfoThemesList"
                                                  " WHERE ThemeID = ?"),
                {themeID});
        if (rs.eof())
            return QString();
        if (what == QLatin1String("TITLE"))
            return rs.text(QStringLiteral("ThemeTitle"));
        if (what == QLatin1String("NOTE"))
            return rs.text(QStringLiteral("ThemeDetails"));
    } catch (const std::exception&) {
        ClearConnectionErrors();
    }
    return QString();
}

// Works as SaveDocumentTypes does, with ThemeTitle as the name that decides whether a row is
// skipped and how it is reported. No outcome is set here, so the caller learns only whether the
// save succeeded.
bool SaveDocumentThemes(const ui::GridModel& grid)
{
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save Document Themes");
    s.limit = &kSaveDocumentThemes;
    s.table = QStringLiteral("tblZAV_DocInfoThemesList");
    s.keyColumn = QStringLiteral("ThemeID");
    s.idCell = QStringLiteral("ThemeID");
    s.skipRow = [](const ui::GridModel& g, int row, bool) {
        return ReplaceTabs(g.cell(row, QStringLiteral("ThemeTitle")), kBlank).isEmpty();
    };
    s.writeRow = [](const ui::GridModel& g, int row, db::Recordset& rs) {
        rs.setValue(QStringLiteral("ThemeTitle"), ReplaceTabs(g.cell(row, QStringLiteral("ThemeTitle")), kBlank));
        rs.setValue(QStringLiteral("ThemeDetails"), ReplaceTabs(g.cell(row, QStringLiteral("ThemeDetails")), kBlank));
        rs.setValue(QStringLiteral("Closed"), FlagCell(g.cell(row, QStringLiteral("Closed"))));
    };
    s.rowName = [](const ui::GridModel& g, int row) {
        return ReplaceTabs(g.cell(row, QStringLiteral("ThemeTitle")), kBlank);
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Theme %1 already exists.")
            .arg(ReplaceTabs(g.cell(row, QStringLiteral("ThemeTitle")), kBlank));
    };
    return SaveConfigGrid(grid, s);
}

QString GetNRVCategoriesSourceString()
{
    return idList(QStringLiteral("SELECT fNRVCategoryID, OpenAsPDF FROM tblZAV_DocInfoNRVSourced ORDER BY fNRVCategoryID"),
                  QStringLiteral("fNRVCategoryID"), QStringLiteral("ZAV - NRV Categories Source String"));
}

// Compares three states of each changed row: the grid as loaded, the grid as it is now and the
// stored link. The loaded and the present LinkToZAV choose between deleting, adding and updating,
// and the stored link decides whether that is still possible. One clash throws out of the loop
// before the commit, so the rows before it are not committed either.
bool SaveLinkedNRVCategories(const ui::GridModel& grid)
{
    const Permit permit = kSaveLinkedNRVCategories.open(QStringLiteral("ZAV - Save Linked NRV Categories"));
    if (!permit)
        return false;
    const QString title = QStringLiteral("ZAV - Save Linked NRV Categories");
    const QString approvedOnly = QStringLiteral("ShowApprovedOnly");
    const QString pdf = QStringLiteral("OpenAsPDF");
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        // Every link read at once and every write sent along, each against
        // the link as read: a save costs the same exchanges however many
        // categories it changes.
        db::Recordset rs;
        rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_DocInfoNRVSourced"));
        // The key is the category's own: another user's link of it meanwhile
        // is a clash, never a link under another number.
        rs.setKeyCounter(QString());
        for (int row = 0; row < grid.count(); ++row) {
            bool ok = false;
            const qint64 id = grid.cell(row, QStringLiteral("CategoryID")).trimmed().toLongLong(&ok);
            // Only what the user changed is written, against the grid as
            // filled, so that another user's links meanwhile stay.
            if (!ok || !grid.rowChanged(row))
                continue;
            // Reads a tick either as the grid was filled (true) or as it stands now (false), in
            // the number FlagCell gives, so the two can be compared directly.
            const auto flag = [&grid, row](const char* cell, bool loaded) {
                const QString column = QLatin1String(cell);
                return FlagCell(loaded ? grid.loadedCell(row, column) : grid.cell(row, column));
            };
            const bool wasLinked = flag("LinkToZAV", true) != 0;
            const bool linked = flag("LinkToZAV", false) != 0;
            const QString name = ReplaceTabs(grid.loadedCell(row, QStringLiteral("CategoryName")), kBlank);
            // Handed over with a queued write, and so may be called after the loop has moved on to
            // another row. It therefore holds its own copy of the name; a reference would point to
            // a string that is gone.
            const auto refused = [name] { throw RowChangedMeanwhile(name); };
            // Narrows the links already read to this category instead of asking the database
            // again. The id has been parsed as a number, so the filter text holds only digits and
            // perhaps a sign.
            rs.setFilter(QStringLiteral("fNRVCategoryID = %1").arg(id));
            const bool stored = !rs.eof();
            // Compares the stored link with the ticks as loaded, which tells whether somebody else
            // changed it; storedAsNow compares it with the ticks the user wants. Both read the
            // filtered row, so they may be called only when stored is true.
            const auto storedAsShown = [&] {
                return StoredAsShown(rs.value(approvedOnly), flag("ApprovedOnly", true), ShownAs::Tick)
                    && StoredAsShown(rs.value(pdf), flag("OpenAsPDF", true), ShownAs::Tick);
            };
            const auto storedAsNow = [&] {
                return StoredAsShown(rs.value(approvedOnly), flag("ApprovedOnly", false), ShownAs::Tick)
                    && StoredAsShown(rs.value(pdf), flag("OpenAsPDF", false), ShownAs::Tick);
            };
            if (!linked) {
                if (!wasLinked || !stored)
                    continue;  // never linked here, or unlinked meanwhile
                // A link whose ticks another user has changed is not deleted unseen.
                if (!storedAsShown())
                    throw RowChangedMeanwhile(name);
                rs.deleteAlongWithNext(refused);
                continue;
            }
            if (!wasLinked) {
                if (stored) {
                    // Linked meanwhile by another user: the same link is no clash.
                    if (!storedAsNow())
                        throw RowChangedMeanwhile(name);
                    continue;
                }
                rs.addNew();
                rs.setValue(QStringLiteral("fNRVCategoryID"), id);
                rs.setValue(approvedOnly, flag("ApprovedOnly", false));
                rs.setValue(pdf, flag("OpenAsPDF", false));
                rs.insertAlongWithNext();
                continue;
            }
            // The link was there when the grid was filled and has gone since. It is reported and
            // not added again, as that would undo the other user's unlinking.
            if (!stored)
                throw RowChangedMeanwhile(name);
            // Each tick is judged by itself, so changes to different ticks of one link can both
            // stand. If the grid showed 0 and 0, this user ticks OpenAsPDF and another has stored
            // ApprovedOnly 1, the first tick is skipped as unchanged here and only OpenAsPDF is
            // written.
            const std::pair<const char*, const QString*> cells[] = {{"ApprovedOnly", &approvedOnly}, {"OpenAsPDF", &pdf}};
            for (const auto& [cell, column] : cells) {
                const int now = flag(cell, false);
                if (now == flag(cell, true) || StoredAsShown(rs.value(*column), now, ShownAs::Tick))
                    continue;
                // The stored tick is neither what the user wants nor what the grid showed, so
                // writing it would overwrite somebody else's change.
                if (!StoredAsShown(rs.value(*column), flag(cell, true), ShownAs::Tick))
                    throw RowChangedMeanwhile(name);
                rs.setValue(*column, now);
            }
            // When both ticks were skipped, nothing is pending and no update is queued.
            if (rs.editPending())
                rs.updateAlongWithNext(refused);
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        ShowError(title, error);
        ClearConnectionErrors();
        return false;
    }
}

}  // namespace zav
