/*
 * Keeps the equipment grid's one shared filter record and sets a filter record back to its
 * defaults, either that shared one or one the caller passes, with the location and project read
 * anew from the preferences at each reset.
 */
#include "equipment/IMTEFilter.h"

#include "core/ConfigStores.h"
#include "equipment/IMTEVocabulary.h"

namespace zav {

IMTEFilter gIMTEFilter;

void ResetIMTEFilter(IMTEFilter& f)
{
    f.ItemTypeName.clear();
    f.Identifier.clear();
    f.SerialNo.clear();
    f.ModelNo.clear();
    f.Manufacturer.clear();
    f.Owner.clear();
    f.Category.clear();
    f.Holder.clear();
    f.Location = GetRegSetting(QStringLiteral("IMTELocation"));
    f.Project = GetRegSetting(QStringLiteral("IMTEProject"));
    f.ServiceType.clear();
    f.Supplier.clear();
    const QDate start(1930, 1, 1);
    f.ServicedFrom = start;
    f.NextDueFrom = start;
    f.ServicedTo = IMTEToday();
    f.NextDueTo = IMTEToday();
    f.ShowOverdue = false;
    f.ShowExpired = false;
    f.Statuses = QStringLiteral("12345");
    // Turns off the 15 named switches, indexes 0 to 14 of the array's 21.
    for (int i = 0; i < IMTEFilter::kCriterionCount; ++i)
        f.UseCriterion[size_t(i)] = false;
}

void ResetIMTEFilter()
{
    ResetIMTEFilter(gIMTEFilter);
}

}  // namespace zav
