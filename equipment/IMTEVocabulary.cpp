/*
 * Holds the current item record and converts its coded values to and from what users read: status
 * ids and names, category letters and descriptions, shown and ISO dates, and service intervals.
 * The status and category fillers build tab-separated rows and pass them on with the index of the
 * row to select. An interval is one number of days, from which the count and the unit are worked
 * out separately. The current item is a single global, overwritten either from a grid row or by a
 * reset.
 */
#include "equipment/IMTEVocabulary.h"

#include "lists/ListControl.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Dates.h"
#include "platform/ui/GridModel.h"

namespace zav {

IMTEItemRecord gCurrentIMTEItem;

namespace {

// The position is the status id, so reordering or inserting entries changes what existing ids
// mean.
constexpr const char* kStatusNames[] = {"Discarded",    "Unknown",           "Unable to Locate",     "Still In Service",
                                        "Tagged Out of Service", "Sent For Testing", "Retired from Service", "Not In Use"};
// Status ids in display order; an id left out here would not be offered in the list.
constexpr int kStatusListOrder[] = {3, 4, 5, 0, 6, 2, 1, 7};

constexpr const char* kCategoryDescriptions[] = {
    "Measuring equipment that must be calibrated or verified at specified intervals with objective evidence retained.",
    "Indicating devices that need verification at regular intervals for good working order and wear/damage.",
    "Test software (or comparative references such as test hardware) that are checked at prescribed intervals.",
    "Ancilliaries including handles and leads that are to be checked at prescribed intervals for proper working "
    "condition."};

// Days of 1-12 months: each month count's share of a 365-day year, halves
// to the even day.
constexpr int kMonthDays[] = {0, 30, 61, 91, 122, 152, 182, 213, 243, 274, 304, 335, 365};

}  // namespace

QDate IMTEToday()
{
    return sys::today();
}

QString IMTEIsoDate(const QString& shown)
{
    const QString text = shown.trimmed();
    // A plain short date is tried first; text with a time falls through to the second reading,
    // whose first ten characters (yyyy-MM-dd) are the date.
    QString iso = sys::fromShortDate(text);
    if (iso.isEmpty())
        iso = sys::fromShortDateTime(text).left(10);
    return iso;
}

QDate IMTEDate(const QString& shown)
{
    return sys::dateFromIso(IMTEIsoDate(shown));
}

QString IMTEShownDate(const QDate& date)
{
    return sys::toShortDate(sys::isoDate(date));
}

QString ConvertIMTEStatus(int statusID)
{
    if (statusID < 0 || statusID > 7)
        return QStringLiteral("Unknown");
    return QLatin1String(kStatusNames[statusID]);
}

// Names must match exactly, including case; anything else gives 1, the id of "Unknown".
int IMTEStatusID(const QString& name)
{
    for (int id = 0; id <= 7; ++id)
        if (name == QLatin1String(kStatusNames[id]))
            return id;
    return 1;
}

void GetIMTEStatusList(ListControl list, const QString& name)
{
    list.beginFill();
    QStringList rows;
    int selected = 0;
    for (int id : kStatusListOrder) {
        // Taken before the row is appended, so the size is the coming row's index: "Discarded"
        // gives 3. An unmatched name leaves row 0, "Still In Service".
        if (name == QLatin1String(kStatusNames[id]))
            selected = int(rows.size());
        rows << QString::number(id) + QLatin1Char('\t') + QLatin1String(kStatusNames[id]);
    }
    list.endFill(rows, selected);
}

void FillIMTECategories(ListControl list, bool withBlankRow, const QString& code)
{
    list.beginFill();
    QStringList rows;
    if (withBlankRow)
        rows << QStringLiteral("0\t\t");
    int selected = 0;
    for (int i = 0; i < 4; ++i) {
        const QString letter(QChar(u'A' + i));
        rows << QStringLiteral("%1\t%2\t%3").arg(i + 1).arg(letter, QLatin1String(kCategoryDescriptions[i]));
        if (code == letter)
            selected = int(rows.size()) - 1;
    }
    // A code other than A to D, lower case included, selects the last row, D; an empty code stays
    // on row 0.
    if (!code.isEmpty() && !(code.size() == 1 && code[0] >= u'A' && code[0] <= u'D'))
        selected = int(rows.size()) - 1;
    list.endFill(rows, selected);
}

QString GetIMTECategoryDescription(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c.size() == 1 && c[0] >= u'A' && c[0] <= u'D')
        return QLatin1String(kCategoryDescriptions[c[0].unicode() - u'A']);
    return QStringLiteral("Category Unknown");
}

int ConvertMonthsDays(const QString& mode, int number)
{
    if (mode == QLatin1String("ENCODE")) {
        // The largest divisor wins, which keeps rounding small: 18 months is 2 x 9, so 2 x 274 =
        // 548 days. A count with no divisor from 2 to 12, such as 13, uses 30-day months: 390.
        for (int k = 12; k >= 2; --k)
            if (number % k == 0)
                return number / k * kMonthDays[k];
        return number * 30;
    }
    if (mode == QLatin1String("DECODE")) {
        if (number <= 0)
            return 0;
        // Mirrors the encoding, longest month group first: 548 is 2 x 274, so 18 months. Zero
        // means the days are no whole number of months.
        for (int k = 12; k >= 1; --k)
            if (number % kMonthDays[k] == 0)
                return number / kMonthDays[k] * k;
    }
    return 0;
}

// The unit is matched without regard to case or outer blanks; an unrecognised one yields 0 days.
int EncodeServiceInterval(int count, const QString& unit)
{
    const QString u = unit.trimmed().toUpper();
    if (u == QLatin1String("YEAR"))
        return count * 365;
    if (u == QLatin1String("MONTH"))
        return ConvertMonthsDays(QStringLiteral("ENCODE"), count);
    if (u == QLatin1String("WEEKS"))
        return count * 7;
    if (u == QLatin1String("DAYS"))
        return count;
    return 0;
}

int DecodeServiceInterval(int days)
{
    // Tests run from year to month to week, and GetServiceIntervalUnit must keep the same order or
    // count and unit would disagree. 365 gives 1 Year, even if entered as 12 months; 14 gives 2
    // Weeks; 0 gives 0 Year.
    if (days % 365 == 0)
        return days / 365;
    if (const int months = ConvertMonthsDays(QStringLiteral("DECODE"), days); months > 0)
        return months;
    if (days % 7 == 0)
        return days / 7;
    return days;
}

QString GetServiceIntervalUnit(int days)
{
    if (days % 365 == 0)
        return QStringLiteral("Year");
    if (ConvertMonthsDays(QStringLiteral("DECODE"), days) > 0)
        return QStringLiteral("Month");
    if (days % 7 == 0)
        return QStringLiteral("Weeks");
    return QStringLiteral("Days");
}

void ClearCurrentIMTEItem()
{
    gCurrentIMTEItem = IMTEItemRecord();
    gCurrentIMTEItem.PurchaseDate = IMTEShownDate(IMTEToday());
}

void FillCurrentIMTEItem(const ui::GridModel& grid, int row)
{
    // A row outside the grid resets the record, so no earlier item's data remains.
    if (row < 0 || row >= grid.count()) {
        ClearCurrentIMTEItem();
        return;
    }
    const auto text = [&grid, row](const char* column) { return grid.cell(row, QLatin1String(column)); };
    // Empty or non-numeric cells become 0.
    const auto number = [&text](const char* column) { return text(column).trimmed().toInt(); };
    // Fields are overwritten one by one without a reset, so a field added to the record needs a
    // line here or it keeps the previous item's value.
    IMTEItemRecord& r = gCurrentIMTEItem;
    r.ItemID = number("ItemID");
    r.TypeID = number("TypeID");
    r.TypeName = text("TypeName");
    r.Identifier = text("Identifier");
    r.SerialNo = text("SerialNo");
    r.ModelNo = text("ModelNo");
    r.Description = text("Description");
    r.Manufacturer = text("Manufacturer");
    r.Owner = text("Owner");
    r.PurchaseDate = text("PurchaseDate");
    r.LifeExpiryDate = text("LifeExpiryDate");
    r.StatusID = number("StatusID");
    r.Status = text("Status");
    r.ServiceType = text("ServiceType");
    r.LastServicedBy = text("LastServicedBy");
    r.ServiceDays = number("ServiceDays");
    r.ServiceInterval = number("ServiceInterval");
    r.IntervalUnits = text("IntervalUnits");
    r.IntervalReason = text("IntervalReason");
    r.LastService = text("LastService");
    r.NextService = text("NextService");
    r.UserID = number("UserID");
    r.HolderName = text("HolderName");
    r.HolderContact = text("HolderContact");
    r.Location = text("Location");
    r.ProjectNo = text("ProjectNo");
    r.ProjectName = text("ProjectName");
    r.HolderHistory = text("HolderHistory");
    r.DocID = number("DocID");
    r.Notes = text("Notes");
    r.NotificationSent = number("NotificationSent");
}

}  // namespace zav
