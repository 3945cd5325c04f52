/*
 * Defines the columns of the compliance grid and of its two drop-downs, with the colours and the
 * editable set that go with them. The column names are the keys by which the panel and the export
 * read and write cells, so a renamed column has to be renamed there too. Hidden columns carry ids
 * and file details that the panel copies between the lists and the current row.
 */
#include "compliance/ComplianceGrid.h"

namespace zav {

namespace {

// The width is in twips. Columns are locked unless the caller says otherwise.
ui::GridColumn shown(const char* name, const char* caption, int width, bool centred = false, bool locked = true)
{
    ui::GridColumn c;
    c.name = QLatin1String(name);
    c.caption = QLatin1String(caption);
    c.widthTwips = width;
    c.locked = locked;
    if (centred)
        c.alignment = Qt::AlignCenter;
    return c;
}

ui::GridColumn hidden(const char* name, const char* caption = "")
{
    ui::GridColumn c;
    c.name = QLatin1String(name);
    c.caption = QLatin1String(caption);
    c.hidden = true;
    c.locked = true;
    return c;
}

}  // namespace

QList<ui::GridColumn> ComplianceMatrixColumns()
{
    // The first twelve, up to CategoryID, match kMatrixRowFields in number, so a further column
    // belongs behind them. Number and VariantLevel are unlocked for all users because they carry
    // the drop-downs.
    return {hidden("RequirementID", "ISO Requirement"),
            shown("RequirementTitle", "ISO Requirement", 2699),
            shown("HowImplemented", "How Implemented", 2672),
            hidden("CatalogueID"),
            shown("Number", "Controlling Documents", 3678, true, false),
            shown("VariantLevel", "Variant", 1270, true, false),
            shown("ISO9001Clauses", "ISO9001 Clauses", 2990, true),
            shown("ISO45001Clauses", "ISO45001 Clauses", 2990, true),
            shown("ISO14001Clauses", "ISO14001 Clauses", 2990, true),
            hidden("OfficeLocation"),
            hidden("Title"),
            hidden("CategoryID"),
            hidden("FileNameExt"),
            hidden("FileType"),
            hidden("FileRepository"),
            hidden("FolderNo"),
            hidden("CatalogueName"),
            hidden("ExternalPath")};
}

QColor ComplianceColumnColour(const QString& column)
{
    if (column == QLatin1String("RequirementTitle"))
        return QColor(255, 255, 179);
    if (column == QLatin1String("ISO9001Clauses"))
        return QColor(179, 255, 255);
    if (column == QLatin1String("ISO45001Clauses"))
        return QColor(255, 168, 168);
    if (column == QLatin1String("ISO14001Clauses"))
        return QColor(166, 255, 166);
    // An invalid colour means the column has none; the panel tests isValid() before it uses the
    // result.
    return {};
}

QStringList ComplianceEditableColumns()
{
    // The panel unlocks these for administrators. Number and VariantLevel are missing because
    // choosing a document is not part of what a save stores.
    return {QStringLiteral("RequirementTitle"), QStringLiteral("HowImplemented"), QStringLiteral("ISO9001Clauses"),
            QStringLiteral("ISO45001Clauses"), QStringLiteral("ISO14001Clauses")};
}

QList<ui::GridColumn> ControllingDocColumns()
{
    // The code is what the drop-down puts into the grid's Number column; the hidden fields travel
    // with it.
    return {hidden("CatalogueID"),
            shown("DocCode", "Document Code", 3016),
            shown("DocTitle", "Document Title", 8758),
            hidden("FileNameExt"),
            hidden("FileType"),
            hidden("FileRepository"),
            hidden("FolderNo"),
            hidden("ExternalPath"),
            hidden("VariantLevel", "Variant"),
            hidden("CategoryID")};
}

QList<ui::GridColumn> DocumentVariantColumns()
{
    // Of the hidden columns the panel copies FileNameExt, FileType and ExternalPath into the
    // matrix row, together with the level.
    return {shown("Level", "Level", 1244, true),
            hidden("Note"),
            hidden("Author"),
            hidden("DateCreated"),
            hidden("Priority"),
            hidden("fEventID"),
            hidden("fThemeID"),
            shown("Definition", "Definition", 6191),
            hidden("Complete"),
            hidden("Budget"),
            hidden("Actual"),
            hidden("Forecast"),
            hidden("OfficeLoc"),
            hidden("FileNameExt"),
            hidden("FileType"),
            hidden("ExternalPath")};
}

}  // namespace zav
