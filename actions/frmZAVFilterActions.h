#pragma once

class QWidget;

namespace zav {

// Shows frmZAVFilterActions modally: reviewMode (the dashboard's Tag is
// "Meeting") edits gReviewActionsFilter, otherwise gCorrectiveActionsFilter.
// The caller reloads its grid afterwards, however the dialog was closed.
void ShowActionsFilter(QWidget* parent, bool reviewMode);

}  // namespace zav
