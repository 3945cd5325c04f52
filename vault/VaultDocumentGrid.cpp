/*
 * Fills a documents grid from one vault query and decides which row becomes current. The load loop
 * walks the recordset once and keeps only the positions of the rows to list, dropping further
 * versions and untagged documents where asked. The recordset and those positions then move into a
 * row source, which makes the text of a cell when the grid asks for it. The column enum, the list
 * of column names and the map from grid columns to enum values tie the two halves together, so
 * they must stay in step.
 */
#include "vault/VaultDocumentGrid.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/WaitCursor.h"
#include "vault/VaultFormat.h"
#include "vault/VaultRead.h"

#include <QHash>
#include <QLabel>
#include <QSet>
#include <memory>
#include <vector>

namespace zav {

namespace {

// The order must be that of VaultDocumentGridColumns, because a name's position in that list is
// used as the enum value in made(). A new column goes into both at the same place, before
// ColumnCount. The static_assert below checks only the count here, not the names or their order.
enum Column {
    Tag, CategoryID, CategoryName, CatalogueID, CatalogueName, CertificateID, Certificate, Number, Title,
    VariantLevel, VersionLevel, NVIndicator, Author, Owner, DateCreated, DateApproved, Priority, WorkStatus,
    Security, Subject, VariantNote, VersionNote, ThemeID, ThemeTitle, EventID, EventTitle, ArchiveBoxID,
    ArchiveRef, Complete, Budget, Actual, Forecast, FileNameExt, Transmittal, Received, VarDefs, Template,
    OfficeLoc, FileType, ApprovedBy, PDF, FileSize, Linked, FolderNo, FileRepository, ExternalPath,
    VariantDefinition, ColumnCount
};

constexpr int kSubjectShown = 7300;

// The query's fields a row is made of.
const char* const kFields[] = {
    "CategoryName",  "VerMajorPreamble", "VerMinorPreamble", "VerMicroPreamble", "fCategoryID",  "CatalogueID",
    "Template",      "CertificateID",    "DocTitle",         "DocCode",          "OwnerName",    "Subject",
    "VariantLevel",  "Author",           "Priority",         "VariantNote",      "fThemeID",     "fEventID",
    "Complete",      "Budget",           "Actual",           "Forecast",         "OfficeLoc",    "MajorVerState",
    "MinorVerState", "MicroVerState",    "VersionCreated",   "ApprovedBy",       "DateApproved", "VersionNote",
    "VerFileExtension", "WorkStatus",    "fArchiveBoxID",    "Transmittal",      "DateReceived", "fDocProvider",
    "WinFolderID",   "FileSize",         "ThemeTitle",       "EventTitle",       "BoxName",      "ProviderExtension",
    "LinkedPath",    "DriveName",        "PathName"};

// Fields a listed version must have: a Null there ends the fill.
const char* const kRequired[] = {"CatalogueID", "fCategoryID", "Subject", "WorkStatus", "FileSize", "fDocProvider"};

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The rows of one load: the recordset as read and the positions listed;
// cells are made when the grid shows them.
class VaultDocumentRows final : public ui::GridRowSource
{
public:
    // Takes over the recordset. The positions are recordset rows in display order; byGridColumn
    // gives the Column value for each grid column, or -1 for a column the vault does not fill.
    VaultDocumentRows(std::unique_ptr<db::Recordset> rs, std::vector<int> positions, std::vector<int> byGridColumn,
                      std::optional<QString> tagged)
        : rs_(std::move(rs)), positions_(std::move(positions)), byGridColumn_(std::move(byGridColumn)),
          tagged_(std::move(tagged))
    {
        // Field positions are looked up once here, so that painting a cell does not search the
        // recordset's field names again.
        for (const char* name : kFields)
            fields_.insert(QLatin1String(name), rs_->fieldIndex(QLatin1String(name)));
    }

    int rowCount() const override { return int(positions_.size()); }

    QString cell(int row, int column) const override
    {
        // The preset cell wins over the text made from the record.
        if (row == presetRow_ && column == presetColumn_)
            return presetText_;
        // Two translations lead to a cell. With positions {0, 3, 7}, grid row 2 reads recordset
        // row 7; the grid column becomes a Column value by way of the map. A column outside the
        // map or marked -1 shows blank. The row is not checked, so it must be below rowCount().
        const int spec = column >= 0 && column < int(byGridColumn_.size()) ? byGridColumn_[column] : -1;
        return spec < 0 ? QString() : made(positions_[row], spec);
    }

    // Holds one cell only: a second call replaces the first, and the earlier cell goes back to its
    // made text.
    void preset(int row, int column, const QString& text)
    {
        presetRow_ = row;
        presetColumn_ = column;
        presetText_ = text;
    }

private:
    // The name must be listed in kFields. For another name the hash returns 0, and the value would
    // silently come from the recordset's first field.
    QVariant v(int pos, const char* name) const { return rs_->valueAt(pos, fields_.value(QLatin1String(name))); }
    QString s(int pos, const char* name) const { return VaultCellText(v(pos, name)); }

    QString linkedPath(int pos) const { return s(pos, "LinkedPath"); }

    // Here `pos` is a recordset row, not a grid row. NVIndicator, Security, VarDefs, PDF and
    // VariantDefinition have no case and stay blank.
    QString made(int pos, int column) const
    {
        switch (column) {
        case Tag:
            // The id is searched with its semicolons, so that 1 is not found in ";12;40;" while 12
            // is. Without a tagged list the answer is "False" for every row, and the preset cell
            // alone shows a tick.
            return boolText(tagged_ && tagged_->contains(QLatin1Char(';') + s(pos, "CatalogueID") + QLatin1Char(';')));
        case CategoryID: return s(pos, "fCategoryID");
        case CategoryName: return s(pos, "CategoryName");
        case CatalogueID: return s(pos, "CatalogueID");
        case CatalogueName: return RetrieveVaultCatalogFileName(v(pos, "CatalogueID"));
        case CertificateID: return s(pos, "CertificateID");
        case Certificate: return MakeCertificateText(s(pos, "DocCode"), s(pos, "DocTitle"));
        case Number: return s(pos, "DocCode").trimmed();
        case Title: return s(pos, "DocTitle");
        case VariantLevel: return s(pos, "VariantLevel");
        case VersionLevel:
            return VaultVersionLabel(v(pos, "VerMajorPreamble"), v(pos, "MajorVerState"), v(pos, "VerMinorPreamble"),
                                     v(pos, "MinorVerState"), v(pos, "VerMicroPreamble"), v(pos, "MicroVerState"));
        case Author: return s(pos, "Author");
        case Owner: return s(pos, "OwnerName");
        case DateCreated: return VaultDateTimeText(v(pos, "VersionCreated"));
        case DateApproved: return VaultDateTimeText(v(pos, "DateApproved"));
        case Priority: return VaultPriorityName(v(pos, "Priority"));
        case WorkStatus: return GetWorkStatusName(v(pos, "WorkStatus").toInt());
        case Subject: return s(pos, "Subject").left(kSubjectShown);
        case VariantNote: return s(pos, "VariantNote");
        case VersionNote: return s(pos, "VersionNote");
        case ThemeID: return s(pos, "fThemeID");
        case ThemeTitle: return s(pos, "ThemeTitle");
        case EventID: return s(pos, "fEventID");
        case EventTitle: return s(pos, "EventTitle");
        case ArchiveBoxID: return s(pos, "fArchiveBoxID");
        case ArchiveRef: {
            const QVariant box = v(pos, "BoxName");
            // Tests the name, not the id: a version whose box has no name shows nothing. Box 7
            // named "Plans" gives "Box 7: Plans".
            return box.isNull() ? QString()
                                : QStringLiteral("Box ") + s(pos, "fArchiveBoxID") + QStringLiteral(": ") + s(pos, "BoxName");
        }
        case Complete: return s(pos, "Complete");
        case Budget: return s(pos, "Budget");
        case Actual: return s(pos, "Actual");
        case Forecast: return s(pos, "Forecast");
        case FileNameExt: return s(pos, "VerFileExtension");
        case Transmittal: return s(pos, "Transmittal");
        case Received: return VaultDateTimeText(v(pos, "DateReceived"));
        case Template: return s(pos, "Template");
        case OfficeLoc: return s(pos, "OfficeLoc");
        case FileType: {
            const QVariant extension = v(pos, "ProviderExtension");
            // The provider's own extension is preferred; when it is Null, the kind is worked out
            // from the provider number.
            return extension.isNull() ? GetFileKindCode(QVariant(), v(pos, "fDocProvider")) : VaultCellText(extension);
        }
        case ApprovedBy: return s(pos, "ApprovedBy");
        case FileSize: return FormatFileSize(v(pos, "FileSize").toDouble(), v(pos, "fDocProvider").toInt());
        case Linked: return boolText(!v(pos, "LinkedPath").isNull());
        case FolderNo: return s(pos, "WinFolderID");
        case FileRepository: {
            // A document with a linked path shows that path in ExternalPath and leaves the
            // repository blank, so the two columns are not both filled.
            if (!linkedPath(pos).isEmpty())
                return QString();
            const QString path = s(pos, "DriveName") + s(pos, "PathName");
            // The path ends in one added backslash unless it has one: "D:" and "\Docs" give
            // "D:\Docs\". With drive and path both empty the result is a single backslash.
            return path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('\\');
        }
        case ExternalPath: return linkedPath(pos);
        default: return QString();
        }
    }

    // Owned here because cells are read from it for as long as the grid keeps this source.
    std::unique_ptr<db::Recordset> rs_;
    std::vector<int> positions_;
    std::vector<int> byGridColumn_;
    std::optional<QString> tagged_;
    QHash<QString, int> fields_;
    // -1 matches no grid cell, so nothing is overridden until preset() is called.
    int presetRow_ = -1;
    int presetColumn_ = -1;
    QString presetText_;
};

void showRetrieving(QLabel* label, int row, int count)
{
    if (!label)
        return;
    label->setText(QStringLiteral("Retrieving %1 of %2 records").arg(row).arg(count));
    // Paints at once, since the load loop does not return to the event loop, where a normal update
    // would be handled.
    label->repaint();
}

}  // namespace

const QStringList& VaultDocumentGridColumns()
{
    // Built on the first call and kept, so the returned reference stays valid. Each name must
    // stand at the position of its enum value in Column.
    static const QStringList names = {
        QStringLiteral("Tag"),          QStringLiteral("CategoryID"),    QStringLiteral("CategoryName"),
        QStringLiteral("CatalogueID"),  QStringLiteral("CatalogueName"), QStringLiteral("CertificateID"),
        QStringLiteral("Certificate"),  QStringLiteral("Number"),        QStringLiteral("Title"),
        QStringLiteral("VariantLevel"), QStringLiteral("VersionLevel"),  QStringLiteral("NVIndicator"),
        QStringLiteral("Author"),       QStringLiteral("Owner"),         QStringLiteral("DateCreated"),
        QStringLiteral("DateApproved"), QStringLiteral("Priority"),      QStringLiteral("WorkStatus"),
        QStringLiteral("Security"),     QStringLiteral("Subject"),       QStringLiteral("VariantNote"),
        QStringLiteral("VersionNote"),  QStringLiteral("ThemeID"),       QStringLiteral("ThemeTitle"),
        QStringLiteral("EventID"),      QStringLiteral("EventTitle"),    QStringLiteral("ArchiveBoxID"),
        QStringLiteral("ArchiveRef"),   QStringLiteral("Complete"),      QStringLiteral("Budget"),
        QStringLiteral("Actual"),       QStringLiteral("Forecast"),      QStringLiteral("FileNameExt"),
        QStringLiteral("Transmittal"),  QStringLiteral("Received"),      QStringLiteral("VarDefs"),
        QStringLiteral("Template"),     QStringLiteral("OfficeLoc"),     QStringLiteral("FileType"),
        QStringLiteral("ApprovedBy"),   QStringLiteral("PDF"),           QStringLiteral("FileSize"),
        QStringLiteral("Linked"),       QStringLiteral("FolderNo"),      QStringLiteral("FileRepository"),
        QStringLiteral("ExternalPath"), QStringLiteral("VariantDefinition")};
    return names;
}

int RetrieveVaultDocumentList(ui::GridModel& grid, const VaultDocumentGridArgs& a)
{
    static_assert(ColumnCount == 47);
    // Only a grid without columns gets the standard set. One that has columns keeps them in its
    // own order, and the map below adapts to it.
    if (grid.columnCount() == 0) {
        QList<ui::GridColumn> columns;
        for (const QString& name : VaultDocumentGridColumns())
            columns << ui::GridColumn{name, name, 1440, false};
        grid.setColumns(columns);
    }
    // Emptied before the category test, so that old rows do not stay when there is nothing to ask
    // for.
    grid.setRows({});
    if (VaultCategoryIDs(a.criteria.categories).isEmpty())
        return -1;

    ui::WaitCursor wait;
    if (a.countLabel)
        a.countLabel->clear();
    // Maps by name, so the grid's column order is free. indexOf gives -1 for a name the vault does
    // not know, and such a column shows blank.
    std::vector<int> byGridColumn(size_t(grid.columnCount()), -1);
    for (int c = 0; c < grid.columnCount(); ++c)
        byGridColumn[size_t(c)] = int(VaultDocumentGridColumns().indexOf(grid.columnName(c)));
    // Needs both arguments: showAll 0 without a tagged list still lists all documents.
    const bool keepTaggedOnly = a.showAll && a.taggedIDs && *a.showAll == 0;

    int selRow = 0;
    // Declared outside the try block because the rows listed before a failure are still handed to
    // the grid after it.
    auto rs = std::make_unique<db::Recordset>();
    std::vector<int> positions;
    try {
        db::Connection& vault = vaultread::vault();
        QVariantList params;
        const QString sql = VaultDocumentListSql(a.criteria, vault.dialect(), params);
        rs->open(vault, sql, params);
        const int count = rs->recordCount();
        showRetrieving(a.countLabel, 1, count);
        const int idField = rs->fieldIndex(QStringLiteral("CatalogueID"));
        const int codeField = rs->fieldIndex(QStringLiteral("DocCode"));
        const int titleField = rs->fieldIndex(QStringLiteral("DocTitle"));
        const int variantField = rs->fieldIndex(QStringLiteral("VariantLevel"));
        std::vector<int> required;
        for (const char* name : kRequired)
            required.push_back(rs->fieldIndex(QLatin1String(name)));
        // In the argument order of VaultVersionLabel: preamble, then state, for major, minor and
        // micro.
        const int levelFields[] = {
            rs->fieldIndex(QStringLiteral("VerMajorPreamble")), rs->fieldIndex(QStringLiteral("MajorVerState")),
            rs->fieldIndex(QStringLiteral("VerMinorPreamble")), rs->fieldIndex(QStringLiteral("MinorVerState")),
            rs->fieldIndex(QStringLiteral("VerMicroPreamble")), rs->fieldIndex(QStringLiteral("MicroVerState"))};
        positions.reserve(size_t(count));
        QSet<qint64> listed;
        for (int pos = 0; pos < count; ++pos) {
            // Runs before the duplicate and tag tests, so a Null ends the fill even in a row that
            // would not have been listed. The throw goes to the catch below, and the positions
            // collected so far remain.
            for (size_t f = 0; f < required.size(); ++f) {
                if (rs->valueAt(pos, required[f]).isNull())
                    throw db::DbError(QStringLiteral("94"), QStringLiteral("Invalid use of Null: ")
                                                                + QLatin1String(kRequired[f]));
            }
            const qint64 id = rs->valueAt(pos, idField).toLongLong();
            // With one row per document the first row met stands for it, so the query's sort order
            // decides which version is shown. Rows of documents 12, 12 and 40 list 12 and 40.
            if (a.expanded == 0 && listed.contains(id))
                continue;
            const QString idText = QString::number(id);
            if (keepTaggedOnly && !a.taggedIDs->contains(QLatin1Char(';') + idText + QLatin1Char(';')))
                continue;
            listed.insert(id);
            positions.push_back(pos);
            // The grid row, not the recordset position: skipped records do not count, and selRow
            // is held in these terms.
            const int row = int(positions.size()) - 1;
            if (row % 100 == 0 && row > 0)
                showRetrieving(a.countLabel, row, count);
            // selectID counts only when no certificate is given. The loop does not stop at a
            // match, so in an expanded list the last row of that document becomes current.
            if (!a.selectCertificate) {
                if (a.selectID && *a.selectID == id)
                    selRow = row;
                continue;
            }
            const QString certificate = MakeCertificateText(VaultCellText(rs->valueAt(pos, codeField)),
                                                             VaultCellText(rs->valueAt(pos, titleField)));
            // The text to select may be either form, the certificate or the catalogue name, so a
            // row is passed over only when both differ.
            if (*a.selectCertificate != certificate && *a.selectCertificate != RetrieveVaultCatalogFileName(id))
                continue;
            // With one row per document the variant and version wishes are ignored, as the
            // document's row may show another version than the one asked for.
            if (a.expanded == 0 || !a.selectVariant) {
                selRow = row;
                continue;
            }
            if (rs->valueAt(pos, variantField).toInt() != *a.selectVariant)
                continue;
            // Reached only when certificate and variant match. Without a version wish that is
            // enough; otherwise the full version label must be equal too.
            if (!a.selectVersion
                || *a.selectVersion
                    == VaultVersionLabel(rs->valueAt(pos, levelFields[0]), rs->valueAt(pos, levelFields[1]),
                                         rs->valueAt(pos, levelFields[2]), rs->valueAt(pos, levelFields[3]),
                                         rs->valueAt(pos, levelFields[4]), rs->valueAt(pos, levelFields[5])))
                selRow = row;
        }
    } catch (const std::exception& error) {
        // Does not return: the code below still shows the rows collected before the failure, or
        // "Document 0 of 0" when there are none.
        vaultread::showFailure(QStringLiteral("DVX - Retrieve Document List"), error);
        ClearConnectionErrors();
    }

    // Taken before the positions are moved away, since the label and the return value need it
    // afterwards.
    const int rowCount = int(positions.size());
    if (rowCount > 0) {
        // From here the row source owns the recordset; `rs` is null and must not be read again.
        auto rows = std::make_unique<VaultDocumentRows>(std::move(rs), std::move(positions), byGridColumn, a.taggedIDs);
        const int tagColumn = grid.columnIndex(QStringLiteral("Tag"));
        // Without a tagged list the current row alone is ticked. With one, made() decides each
        // tick, and a preset could contradict it.
        if (!a.taggedIDs && tagColumn >= 0)
            rows->preset(selRow, tagColumn, QStringLiteral("True"));
        grid.setSource(std::move(rows));
    }
    if (a.countLabel) {
        // selRow counts from 0 and the label from 1. When nothing matched the selection, selRow is
        // still 0 and the first row is current.
        a.countLabel->setText(rowCount > 0 ? QStringLiteral("Document %1 of %2").arg(selRow + 1).arg(rowCount)
                                           : QStringLiteral("Document 0 of 0"));
        a.countLabel->repaint();
    }
    return rowCount > 0 ? selRow : -1;
}

}  // namespace zav
