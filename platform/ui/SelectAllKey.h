#pragma once

class QApplication;

namespace zav::ui {

// Ctrl+A (the platform's Select All) selects the whole text of the box that
// has the keyboard, in every text, number, date and editable list box,
// whatever the box's own key filter makes of the key (a digits-only filter
// would drop it as a character), so that typing then replaces the text.
// Installed once on the application, ahead of every box's filter; a second
// call does nothing.
void installSelectAllKey(QApplication& app);

}  // namespace zav::ui
