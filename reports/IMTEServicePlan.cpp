/*
 * Builds the service plan workbook straight from the equipment tables. ReportIMTEServicePlan reads
 * the items, WriteIMTEServicePlan splits them into two sorted sections and writes one row per item
 * under the section titles, and HandOver takes the finished book. The running row number links the
 * steps: it places the titles and items and, less one, tells the finishing how far the body
 * reaches. The formats cover whole columns from row 7 down, so the look of a lower section title
 * has to be restored after them.
 */
#include "reports/IMTEServicePlan.h"

#include "core/Connections.h"
#include "core/ErrorBox.h"
#include "core/RegisterLoader.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/WaitCursor.h"
#include "reports/RegisterFormats.h"
#include "reports/ReportFrame.h"

#include <algorithm>

namespace zav::reports {

using namespace excel;

namespace {

const QString kFailureTitle = QStringLiteral("ZAV - IMTE Service Plan");
constexpr int kDiscarded = 0;
constexpr int kRetired = 6;
constexpr int kPlanLastColumn = 8;  // H

FrameValues planFrame()
{
    FrameValues frame;
    frame.sheetName = QStringLiteral("IMTE Service Plan");
    frame.title = QStringLiteral("IMTE 12 MONTH SERVICE, INSPECTION & RE-CALIBRATION PLAN");
    frame.failureTitle = kFailureTitle;
    // The heading stands in row 5 and a section title takes row 6, so the first item is in row 7.
    // The limits and formulas in planFormats use the same 7 and must change with it.
    frame.firstDataRow = 7;
    return frame;
}

// An empty date before any date, then type and identifier without regard
// to case.
bool before(const QDate& a, const QDate& b, const IMTEPlanItem& x, const IMTEPlanItem& y)
{
    // Two empty dates compare equal and go on to the names. When the dates differ and one is
    // empty, the answer is whether a is the empty one, which gives opposite answers for the two
    // call orders, as the sort requires.
    if (a != b) {
        if (!a.isValid() || !b.isValid())
            return !a.isValid();
        return a < b;
    }
    if (const int c = x.itemTypeName.compare(y.itemTypeName, Qt::CaseInsensitive))
        return c < 0;
    return x.itemIdentifier.compare(y.itemIdentifier, Qt::CaseInsensitive) < 0;
}

void sectionTitle(Worksheet& sheet, int row, const QString& title)
{
    Range first = sheet.cell(row, 1);
    first.setText(title);
    first.setHorizontalAlignment(HAlign::Left);
    Range line = sheet.cells(row, 1, row, kPlanLastColumn);
    Interior interior = line.interior();
    interior.setPattern(Pattern::Solid);
    interior.setPatternColorIndex(-4105);
    interior.setTintAndShade(-0.249977111117893);
    line.font().setSize(10);
    line.font().setFontStyle(QStringLiteral("Bold"));
    line.font().setUnderline(Underline::Single);
}

// Empty values leave their cells untouched. For the life expiry in column E this matters, as the
// blank test in planFormats looks for exactly such cells.
void itemRow(Worksheet& sheet, int row, const IMTEPlanItem& item)
{
    if (item.nextServiceDue.isValid())
        sheet.cell(row, 1).setDate(item.nextServiceDue);
    const QString* const quoted[] = {&item.itemTypeName, &item.itemIdentifier, &item.itemDescription};
    for (int c = 0; c < 3; ++c)
        if (!quoted[c]->isEmpty())
            sheet.cell(row, c + 2).setQuotedText(*quoted[c]);
    if (item.lifeExpiryDate.isValid())
        sheet.cell(row, 5).setDate(item.lifeExpiryDate);
    Range holder = sheet.cell(row, 6);
    if (!item.holderName.isEmpty())
        holder.setText(item.holderName);
    // The link depends on the contact alone, so a holder without one stays plain text.
    if (!item.holderContact.isEmpty())
        holder.addHyperlink(QStringLiteral("Mailto:") + item.holderContact, item.holderName);
    if (!item.currentLocation.isEmpty())
        sheet.cell(row, 7).setText(item.currentLocation);
    if (!item.projectNumber.isEmpty())
        sheet.cell(row, 8).setText(item.projectNumber + QStringLiteral(" - ") + item.projectName);
}

void planFormats(Worksheet& sheet, int lastRow)
{
    if (lastRow < 7)
        return;
    const auto range = [&](const char* column) {
        return sheet.range(QStringLiteral("%1%2:%1%3").arg(QLatin1String(column)).arg(7).arg(lastRow));
    };
    // The ranges run through both sections without a gap, so a plan title below row 6 gets the
    // same rules and alignments as the items around it. WriteIMTEServicePlan puts its look right
    // afterwards.
    Finishing([&] { AddRules(range("A"), OverdueRules()); });
    Finishing([&] {
        QList<RuleSpec> rules{
            {ConditionType::Expression, ConditionOperator::Equal, QStringLiteral("=LEN(TRIM(E7))=0"), kGreenLook}};
        rules << OverdueRules().value(1) << OverdueRules().value(0);
        AddRules(range("E"), rules);
    });
    Finishing([&] {
        range("A").setHorizontalAlignment(HAlign::Right);
        range("C").setHorizontalAlignment(HAlign::Center);
        range("E").setHorizontalAlignment(HAlign::Right);
    });
}

}  // namespace

QList<IMTEPlanItem> GetIMTEPlanItems()
{
    db::Connection& conn = gMainConnection();
    const db::SqlDialect& d = conn.dialect();
    db::Recordset rs;
    // The comparison with <> is not true for a Null status in SQL, so an item without a status is
    // left out along with the two excluded ones. The LEFT JOIN keeps an item that has no job.
    rs.open(conn,
            QStringLiteral(
                "SELECT tblIMTE_ItemsRegister.ItemID, tblIMTE_ItemsRegister.fItemTypeID, tblIMTE_ItemTypes.ItemTypeName,"
                " tblIMTE_ItemsRegister.ItemIdentifier, tblIMTE_ItemsRegister.ItemSerialNo,"
                " tblIMTE_ItemsRegister.ItemModelNo, tblIMTE_ItemsRegister.ItemDescription,"
                " tblIMTE_ItemsRegister.CurrentStatusID, tblIMTE_ItemsRegister.NextServiceDue,"
                " tblIMTE_ItemsRegister.HolderName, tblIMTE_ItemsRegister.HolderContact,"
                " tblIMTE_ItemsRegister.CurrentLocation, tblIMTE_ItemsRegister.LifeExpiryDate,"
                " tblZAV_Jobs.ProjectNumber, tblZAV_Jobs.ProjectName, tblZAV_Jobs.ClientName"
                " FROM (tblIMTE_ItemTypes"
                " INNER JOIN tblIMTE_ItemsRegister ON tblIMTE_ItemTypes.ItemTypeID = tblIMTE_ItemsRegister.fItemTypeID)"
                " LEFT JOIN tblZAV_Jobs ON tblIMTE_ItemsRegister.fProjectID = tblZAV_Jobs.ProjectID"
                " WHERE tblIMTE_ItemsRegister.CurrentStatusID <> %1 AND tblIMTE_ItemsRegister.CurrentStatusID <> %2"
                " ORDER BY %3, %4, %5")
                .arg(kDiscarded)
                .arg(kRetired)
                .arg(d.orderAsc(QStringLiteral("tblIMTE_ItemsRegister.NextServiceDue")),
                     d.orderAsc(QStringLiteral("tblIMTE_ItemTypes.ItemTypeName")),
                     d.orderAsc(QStringLiteral("tblIMTE_ItemsRegister.ItemIdentifier"))));
    const auto at = [&rs](const char* name) { return rs.fieldIndex(QLatin1String(name)); };
    const int next = at("NextServiceDue"), type = at("ItemTypeName"), identifier = at("ItemIdentifier"),
              description = at("ItemDescription"), life = at("LifeExpiryDate"), holder = at("HolderName"),
              contact = at("HolderContact"), location = at("CurrentLocation"), number = at("ProjectNumber"),
              name = at("ProjectName");
    QList<IMTEPlanItem> items;
    items.reserve(rs.recordCount());
    for (int row = 0; row < rs.recordCount(); ++row) {
        const auto text = [&](int column) { return GridText(rs.valueAt(row, column)); };
        const auto date = [&](int column) { return sys::dateFromIso(rs.valueAt(row, column).toString()); };
        // The values fill IMTEPlanItem by position, not by name. Most members are strings, so two
        // swapped entries would still compile and put the texts in the wrong columns; keep this
        // list in the order of the struct.
        items << IMTEPlanItem{date(next),        text(type),    text(identifier), text(description),
                              date(life),        text(holder),  text(contact),    text(location),
                              text(number),      text(name)};
    }
    return items;
}

IMTEPlanSections SplitIMTEPlan(const QList<IMTEPlanItem>& items, const QDateTime& now)
{
    // There is no lower limit, so an item whose life has already ended also counts as expiring.
    // With a leap day in between, 365 days end one day short of the same calendar day next year.
    const QDate cutoff = now.date().addDays(365);
    IMTEPlanSections sections;
    // An item whose life ends by the cutoff day stands in the expiry
    // section only.
    for (const IMTEPlanItem& item : items)
        (item.lifeExpiryDate.isValid() && item.lifeExpiryDate <= cutoff ? sections.expiring : sections.plan) << item;
    // Each section is sorted here by its own date, so the order of the query shows only between
    // items that compare equal, which a stable sort leaves as they came.
    std::stable_sort(sections.expiring.begin(), sections.expiring.end(), [](const auto& x, const auto& y) {
        return before(x.lifeExpiryDate, y.lifeExpiryDate, x, y);
    });
    std::stable_sort(sections.plan.begin(), sections.plan.end(), [](const auto& x, const auto& y) {
        return before(x.nextServiceDue, y.nextServiceDue, x, y);
    });
    return sections;
}

bool WriteIMTEServicePlan(Workbook& book, const QList<IMTEPlanItem>& items, const QDateTime& now)
{
    const FrameValues frame = planFrame();
    Worksheet* sheet = nullptr;
    try {
        sheet = &OpenReportSheet(book, frame.sheetName);
    } catch (const ExcelError&) {
        return false;
    }
    // The next free row, kept outside the try so that the finishing knows the extent after an
    // error. The row++ in a call takes effect before the cells are written, so an item that fails
    // halfway still lies within lastRow.
    int row = 0;
    int expiryTitle = 0;
    int planTitle = 0;
    try {
        WriteTopRows(*sheet, frame);
        row = frame.headingRow;
        WriteHeadingRow(*sheet, frame.headingRow,
                        {{QStringLiteral("Next Service"), 10, kDateFormat},
                         {QStringLiteral("Item Type"), 15},
                         {QStringLiteral("Identifier"), 20},
                         {QStringLiteral("Description"), 40, QString(), true},
                         {QStringLiteral("Life Expiry"), 10, kDateFormat},
                         {QStringLiteral("Holder Name"), 15},
                         {QStringLiteral("Location"), 20},
                         {QStringLiteral("Job/Project"), 22}});
        // The heading font reaches column Z.
        Range beyond = sheet->range(QStringLiteral("I5:Z5"));
        beyond.font().setSize(10);
        beyond.font().setBold(true);
        beyond.setVerticalAlignment(VAlign::Bottom);
        row = frame.headingRow + 1;
        if (!items.isEmpty()) {
            const IMTEPlanSections sections = SplitIMTEPlan(items, now);
            if (!sections.expiring.isEmpty()) {
                expiryTitle = row;
                sectionTitle(*sheet, row++, QStringLiteral("ITEMS EXPIRING NEXT 12 MONTHS"));
                for (const IMTEPlanItem& item : sections.expiring)
                    itemRow(*sheet, row++, item);
            }
            // This title is written even if every item went to the expiry section, whereas the
            // expiry title needs at least one item. With no items at all the sheet ends at its
            // headings.
            planTitle = row;
            sectionTitle(*sheet, row++, QStringLiteral("12 MONTH SERVICE PLAN"));
            for (const IMTEPlanItem& item : sections.plan)
                itemRow(*sheet, row++, item);
        }
    } catch (const ExcelError&) {
        // The rest of the body is skipped; the finishing runs on what was written.
    }
    const int lastRow = row - 1;
    FinishRegisterSheet(*sheet, frame, lastRow, kPlanLastColumn, planFormats);
    // A plan title below the first data row takes the expiry title's look
    // back from the small print and the date colours.
    if (expiryTitle > 0 && planTitle > 0)
        Finishing([&] {
            // With two expiring items the expiry title is in row 6, the items in 7 and 8 and the
            // plan title in 9, so the formats of A6:H6 go to row 9. Row 6 lies above the ranges of
            // planFormats and still has its title look. Without expiring items the plan title is
            // itself in row 6 and nothing is copied.
            sheet->cells(expiryTitle, 1, expiryTitle, kPlanLastColumn).copyFormatsTo(sheet->cell(planTitle, 1));
        });
    return true;
}

bool ReportIMTEServicePlan()
{
    ui::WaitCursor wait;
    // The clock is read once, before the query, and this value sets the cutoff day of the split.
    const QDateTime now = sys::now();
    QList<IMTEPlanItem> items;
    try {
        items = GetIMTEPlanItems();
    } catch (const std::exception& e) {
        ShowError(kFailureTitle, e);
        return false;
    }
    Workbook book;
    if (!WriteIMTEServicePlan(book, items, now)) {
        ShowReportFailed(kFailureTitle);
        return true;
    }
    return HandOver(book, planFrame());
}

}  // namespace zav::reports
