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

bool isTrue(const QVariant& v)
{
    return v.isValid() && !v.isNull() && v.toLongLong() != 0;
}

QString flagText(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The ids of a table with their PDF marks, in the table's order.
QString idList(const QString& sql, const QString& idColumn, const QString& title)
{
    try {
        db::Recordset rs;
        rs.open(gMainConnection(), sql);
        QStringList ids;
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
    auto* all = new QListWidgetItem(QStringLiteral("SELECT All"), &list);
    all->setData(Qt::UserRole, -1);
    all->setFlags(all->flags() | Qt::ItemIsUserCheckable);
    all->setCheckState(Qt::Unchecked);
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
    bool numeric = false;
    const qint64 selectID = select.toString().trimmed().toLongLong(&numeric);
    const bool byName = select.isValid() && !select.isNull() && !numeric;
    ListQuery q;
    q.title = QStringLiteral("ZAV - Document Types");
    q.clearComboText = true;
    q.sql = QStringLiteral("SELECT * FROM tblZAV_DocInfoTypes") + ActiveOnlyWhere(activeOnly)
        + QStringLiteral(" ORDER BY ") + OrderByName(QStringLiteral("DocType"));
    q.row = [combo](const db::Recordset& rs) {
        QStringList fields{rs.text(QStringLiteral("DocTypeID")), rs.text(QStringLiteral("DocType")),
                           rs.text(QStringLiteral("DocTemplatePath")), flagText(rs.value(QStringLiteral("OpenAsPDF"))),
                           rs.text(QStringLiteral("ReviewIntervalMonths")), rs.text(QStringLiteral("CodeProforma"))};
        if (!combo)
            fields << flagText(rs.value(QStringLiteral("Active")));
        for (QString& f : fields)
            f.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return fields.join(QLatin1Char('\t'));
    };
    if (numeric || byName) {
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
const LevelLimit kSaveDocumentTypes{"SaveDocumentTypes", kLevelAdministrator};
const LevelLimit kSaveDocumentTypeParameter{"SaveDocumentTypeParameter", kLevelAdministrator};
const LevelLimit kSaveDocumentThemes{"SaveDocumentThemes", kLevelAdministrator};
const LevelLimit kSaveLinkedNRVCategories{"SaveLinkedNRVCategories", kLevelAdministrator};

bool SaveDocumentTypes(const ui::GridModel& grid)
{
    if (!kSaveDocumentTypes.allows(QStringLiteral("ZAV - Save Document Types")))
        return false;
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save Document Types");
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
        bool ok = false;
        const int months = g.cell(row, QStringLiteral("ReviewIntervalMonths")).trimmed().toInt(&ok);
        rs.setValue(QStringLiteral("ReviewIntervalMonths"), ok ? months : 12);
        rs.setValue(QStringLiteral("CodeProforma"), ReplaceTabs(g.cell(row, QStringLiteral("CodeProforma")), kBlank));
        rs.setValue(QStringLiteral("OpenAsPDF"), FlagCell(g.cell(row, QStringLiteral("OpenAsPDF"))));
        rs.setValue(QStringLiteral("Active"), FlagCell(g.cell(row, QStringLiteral("Active"))));
    };
    s.duplicateText = [](const ui::GridModel& g, int row) {
        return QStringLiteral("Type %1 already exists.").arg(ReplaceTabs(g.cell(row, QStringLiteral("DocType")), kBlank));
    };
    return SaveConfigGrid(grid, s);
}

void SaveDocumentTypeParameter(int docTypeID, const QString& columnName, const QVariant& value)
{
    if (!kSaveDocumentTypeParameter.allows(QStringLiteral("ZAV - Save Document Type Parameter")))
        return;
    const db::TableDef* table = ZavSchema().table(QStringLiteral("tblZAV_DocInfoTypes"));
    try {
        if (!table->findColumn(columnName))
            throw db::DbError(QStringLiteral("3265"), QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                   "requested name or ordinal."));
        db::Recordset rs;
        rs.open(gMainConnection(), QStringLiteral("SELECT * FROM tblZAV_DocInfoTypes WHERE DocTypeID = ?"),
                {docTypeID});
        if (rs.eof())
            return;
        if (columnName == QLatin1String("Active") || columnName == QLatin1String("OpenAsPDF")) {
            const bool on = value.isValid() && !value.isNull()
                && (value.typeId() == QMetaType::Bool ? value.toBool()
                                                       : value.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                                                           || value.toLongLong() != 0);
            rs.setValue(columnName, on ? 1 : 0);
        } else {
            rs.setValue(columnName, value);
        }
        rs.update();
    } catch (const std::exception& error) {
        const ErrorInfo info = describeError(error);
        ui::msgBox(QStringLiteral("Error (%1) %2<%3>").arg(info.number, info.description, columnName),
                   ui::Buttons::OKOnly, ui::Icon::Exclamation, QStringLiteral("ZAV - Save Document Type Parameter"));
        ClearConnectionErrors();
    }
}

void GetDocumentThemes(ListControl control, bool includeClosed, int selectThemeID)
{
    const bool combo = control.combo() != nullptr;
    ListQuery q;
    q.title = QStringLiteral("ZAV - Document Themes");
    q.clearComboText = true;
    if (combo)
        q.firstRows << QStringLiteral("0\t\t");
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
    q.matches = [selectThemeID](const db::Recordset& rs) {
        return rs.value(QStringLiteral("ThemeID")).toInt() == selectThemeID;
    };
    try {
        FillList(control, q);
    } catch (const std::exception&) {
        ClearConnectionErrors();
    }
}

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

bool SaveDocumentThemes(const ui::GridModel& grid)
{
    if (!kSaveDocumentThemes.allows(QStringLiteral("ZAV - Save Document Themes")))
        return false;
    ConfigGridSaver s;
    s.title = QStringLiteral("ZAV - Save Document Themes");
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

bool SaveLinkedNRVCategories(const ui::GridModel& grid)
{
    if (!kSaveLinkedNRVCategories.allows(QStringLiteral("ZAV - Save Linked NRV Categories")))
        return false;
    const QString title = QStringLiteral("ZAV - Save Linked NRV Categories");
    try {
        db::Connection& conn = gMainConnection();
        db::Transaction transaction(conn);
        for (int row = 0; row < grid.count(); ++row) {
            bool ok = false;
            const qint64 id = grid.cell(row, QStringLiteral("CategoryID")).trimmed().toLongLong(&ok);
            if (!ok)
                continue;
            const bool linked = FlagCell(grid.cell(row, QStringLiteral("LinkToZAV"))) != 0;
            const int approvedOnly = FlagCell(grid.cell(row, QStringLiteral("ApprovedOnly")));
            const int pdf = FlagCell(grid.cell(row, QStringLiteral("OpenAsPDF")));
            db::Recordset rs;
            rs.open(conn, QStringLiteral("SELECT * FROM tblZAV_DocInfoNRVSourced WHERE fNRVCategoryID = ?"), {id});
            if (rs.eof() && !linked)
                continue;
            if (!linked) {
                rs.deleteCurrent();
                continue;
            }
            if (rs.eof()) {
                rs.addNew();
                rs.setValue(QStringLiteral("fNRVCategoryID"), id);
            }
            rs.setValue(QStringLiteral("ShowApprovedOnly"), approvedOnly);
            rs.setValue(QStringLiteral("OpenAsPDF"), pdf);
            rs.update();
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
