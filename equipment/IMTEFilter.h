#pragma once

#include <QDate>
#include <QString>
#include <array>

// The equipment grid's filter record. Its location and project are texts
// matched by containment, not ids of the reference lists, so the shared
// location and job number of the other registers' filters never reach it.
namespace zav {

struct IMTEFilter
{
    // Criterion switches, by the index of UseCriterion.
    enum Criterion {
        kItemType = 0,
        kIdentifier,
        kSerialNo,
        kDescription,
        kModelNo,
        kManufacturer,
        kOwner,
        kCategory,
        kHolder,
        kLocation,
        kProject,
        kServiceType,
        kSupplier,
        kServicedOn,
        kNextDue,
        kCriterionCount  // 15 switches are read; the record keeps 21
    };

    QString ItemTypeName;
    QString Identifier;
    QString SerialNo;
    QString Description;
    QString ModelNo;
    QString Manufacturer;
    QString Owner;
    QString Holder;
    QString Location;
    QString Project;
    QString Category;
    QString ServiceType;
    QString Supplier;
    QDate ServicedFrom;
    QDate ServicedTo;
    QDate NextDueFrom;
    QDate NextDueTo;
    QString Statuses;  // digits of the chosen statuses 0-7; "" means any
    bool ShowOverdue = false;
    bool ShowExpired = false;
    std::array<bool, 21> UseCriterion{};
};

extern IMTEFilter gIMTEFilter;

// The defaults: texts empty but the description (kept, its switch off), the
// location and project from the preferences IMTELocation and IMTEProject,
// dates 1 January 1930 to today, statuses "12345", no show option, every
// switch off.
void ResetIMTEFilter();
void ResetIMTEFilter(IMTEFilter& filter);

}  // namespace zav
