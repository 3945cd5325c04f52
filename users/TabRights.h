#pragma once

#include <QString>

class QListWidget;

// The modules (dashboard tabs) each user may open.
namespace zav {

// The user's tab text: every granted module number between two ";". An
// active Administrator has EnabledZAVTabs; anyone else ";12;" followed by
// the stored modules in ascending order. "" for an id below 1. A list box
// passed is refilled with one item per module (text the module's name, the
// number as Qt::UserRole data), "Documented Information" last, the first
// item selected.
QString GetUserZAVTabs(int userID, QListWidget* list = nullptr);

// Mode "ADD" (exactly) grants the module once; any other mode withdraws it,
// except module 12, which is never withdrawn. Refused, with a box, when the
// logged-in user is not an active Administrator.
void SaveUserZAVTabs(int userID, int moduleNo, const QString& mode);

inline constexpr int kDocumentedInformationTab = 12;

}  // namespace zav
