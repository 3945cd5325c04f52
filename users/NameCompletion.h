#pragma once

#include <QString>

class QLineEdit;

namespace zav {

// The completion of a person box (raised by, assigned to, issued to): the
// typed text is kept in typedCopy; when a user name begins with it, the box
// shows that name with the caret after the typed characters and the rest
// selected, so that typing on replaces it. Returns the user name; "" when
// the box is empty or no user name begins with its text (the box then keeps
// what was typed).
QString CompleteNameInBox(QLineEdit& box, QLineEdit& typedCopy);

}  // namespace zav
