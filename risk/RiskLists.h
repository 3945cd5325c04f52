#pragma once

#include "lists/ListControl.h"
#include "platform/ui/WidgetForward.h"

#include <QString>
#include <array>

// The reference lists of the risk model: the fixed scales and lists that
// come with the database (likelihoods, consequences, control impacts,
// statuses, types) and the lists the risk configuration edits
// (classifications, control levels, criteria, treatments).
//
// Each filler empties the control, adds the blank row "0" + TAB when asked
// for, then one TAB-separated row per table row with the id first, and makes
// current the last row whose name equals the name to preselect (exact), else
// the first row. A failure shows "Error (<n>) <description>" titled with the
// filler's operation; the rows read until then stay.
namespace zav {

// Names by id (0-10), "" where no row has that id; filled by the fillers
// called without a control, read by the risk filter dialog.
using RONameArray = std::array<QString, 11>;
extern RONameArray gROStatusNames;
extern RONameArray gROLikelihoodNames;
extern RONameArray gROConsequenceNames;

// ConsequenceID, Consequence / LikelihoodID, Likelihood, in id order.
void GetROConsequences(ListControl list, bool addBlank = false, const QString& selectName = QString());
void GetROLikelihoods(ListControl list, bool addBlank = false, const QString& selectName = QString());
// ROStatusID, ROStatus in id order; preselects by id.
void GetROStatusList(ListControl list, int selectID = 0);
// The name arrays; an id outside 0-10 ends the fill with the error box.
void GetROConsequences();
void GetROLikelihoods();
void GetROStatusList();

// ControlImpactID, ControlImpact by name.
void GetROControlImpacts(ListControl list, bool addBlank = false, const QString& selectName = QString());
// ClassificationID, Classification, ClassificationDetails, Active by name.
void GetROClassifications(ListControl list, bool addBlank, bool activeOnly, const QString& selectName = QString());
// ControlID, Control, Active by name.
void GetROControlLevels(ListControl list, bool addBlank, bool activeOnly, const QString& selectName = QString());
// CriteriaID, CriteriaName, CriteriaDescription, Active by name.
void GetROCriteria(ListControl list, bool addBlank, bool activeOnly, const QString& selectName = QString());
// ROTreatmentID, ROTreatment, Active by name; without a match the third row
// is made current (the first when there are fewer).
void GetROTreatments(ListControl list, bool addBlank, bool activeOnly, const QString& selectName = QString());

// ROTypeID, ROType, TypeDetails, Active by name: every type for an
// Administrator, for anyone else only the types granted to the logged-in
// user (tblRisk_UserAccess).
void GetROTypes(ListControl list, bool addBlank, bool activeOnly, const QString& selectName = QString());
// The same types into a plain list: the text ROType, the item data
// (Qt::UserRole) ROTypeID; the blank row is an empty item of data 0. The
// first item is made current when there is one.
void GetROTypes(QListWidget& list, bool addBlank, bool activeOnly);

}  // namespace zav
