#pragma once

#include <QString>

// The process-wide state the main window, the monitor and the dashboard share.
// User-interface thread only.
namespace zav {

// True while the dashboard is loaded.
extern bool gDashboardOpen;
// Twips by which the screen exceeds the size the dashboard was laid out for;
// set by the main window's load, either may be negative.
extern long gDashboardHeightDelta;
extern long gDashboardWidthDelta;
// The dashboard asks the main window to hide its background picture.
extern bool gHideMainBackground;
// "ADMINISTRATOR" or "SALES": whom the e-mail enquiry goes to.
extern QString gEnquiryKind;

inline const QString kEnquiryAdministrator = QStringLiteral("ADMINISTRATOR");
inline const QString kEnquirySales = QStringLiteral("SALES");

// Back to the state of a new process (tests).
void ResetShellGlobals();

}  // namespace zav
