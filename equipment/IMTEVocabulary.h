#pragma once

#include <QDate>
#include <QString>

// The fixed words of the equipment register (item statuses, categories,
// service intervals and their units) and the record one item travels in
// between the windows. Nothing here touches the database.
namespace zav {

class ListControl;

namespace ui {
class GridModel;
}

// Today, as every equipment rule reads it.
QDate IMTEToday();

// A date as the windows show it (short date, with or without a time) as
// stored ISO date text, "" when it is no date; and back.
QString IMTEIsoDate(const QString& shown);
QDate IMTEDate(const QString& shown);
QString IMTEShownDate(const QDate& date);

// The longest service interval a day count holds; a longer one is refused
// where it is typed.
inline constexpr int kMaxServiceDays = 32767;

// Statuses 0-7 by name; "Unknown" for any other id.
QString ConvertIMTEStatus(int statusID);
// The id of a status name (exact), 1 "Unknown" for a name that is none.
int IMTEStatusID(const QString& name);
inline constexpr int kIMTEDiscarded = 0;
inline constexpr int kIMTEStillInService = 3;
inline constexpr int kIMTESentForTesting = 5;
inline constexpr int kIMTERetired = 6;

// Fills a combo (columns StatusID, StatusName) with the eight statuses in
// list order (3, 4, 5, 0, 6, 2, 1, 7) and makes the row named `name`
// current (exactly), the first when none is.
void GetIMTEStatusList(ListControl list, const QString& name);

// Category rows "<n>\t<code>\t<description>" for A-D (1-4), after a blank
// row 0 when asked; the row of `code` is made current: the first for "",
// D's for a code that is none of A-D.
void FillIMTECategories(ListControl list, bool withBlankRow, const QString& code);
// The description of a category code (any case); "Category Unknown" for any
// other.
QString GetIMTECategoryDescription(const QString& code);

// The days of an interval of `count` units "Days", "Weeks", "Month" or
// "Year" (any case); 0 for any other unit. Not limited to what a day count
// holds: callers refuse more than kMaxServiceDays.
int EncodeServiceInterval(int count, const QString& unit);
// The count and unit an interval of days is shown in: years, else months
// (by the month table), else weeks, else days.
int DecodeServiceInterval(int days);
QString GetServiceIntervalUnit(int days);
// "ENCODE": months to days; "DECODE": days to months (0 when no month
// count fits).
int ConvertMonthsDays(const QString& mode, int number);

// One equipment item as the windows hold it; dates are short-date texts, ""
// for none.
struct IMTEItemRecord
{
    int ItemID = 0;
    int TypeID = 0;
    QString TypeName;
    QString Identifier;
    QString SerialNo;
    QString ModelNo;
    QString Description;
    QString Manufacturer;
    QString Owner;
    QString PurchaseDate;
    QString LifeExpiryDate;
    int StatusID = 0;
    QString Status;
    QString ServiceType;
    QString LastServicedBy;
    int ServiceDays = 0;
    int ServiceInterval = 0;
    QString IntervalUnits;
    QString IntervalReason;
    QString LastService;
    QString NextService;
    int UserID = 0;
    QString HolderName;
    QString HolderContact;
    QString Location;
    int ProjectID = 0;
    QString ProjectNo;
    QString ProjectName;
    QString HolderHistory;
    int DocID = 0;
    QString Notes;
    int NotificationSent = 0;
};

extern IMTEItemRecord gCurrentIMTEItem;

// A new item: numbers 0, texts empty, the purchase date today.
void ClearCurrentIMTEItem();
// The row of an equipment grid (the 37 columns of the register) into the
// record by column name; ProjectID is left to the details dialog. An empty
// grid or a row out of range clears the record.
void FillCurrentIMTEItem(const ui::GridModel& grid, int row);

}  // namespace zav
