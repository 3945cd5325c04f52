/*
 * Offers a user name found by CompleteUserName as a replaceable suggestion behind the typed text.
 */
#include "users/NameCompletion.h"

#include "users/UserAccounts.h"

#include <QLineEdit>

namespace zav {

QString CompleteNameInBox(QLineEdit& box, QLineEdit& typedCopy)
{
    const QString typed = box.text();
    typedCopy.setText(typed);
    if (typed.isEmpty())
        return QString();
    const QString name = CompleteUserName(typed);
    if (name.isEmpty())
        return QString();
    box.setText(name);
    // With 2 characters typed and a name of 5, characters 3 to 5 are selected.
    box.setSelection(int(typed.size()), int(name.size() - typed.size()));
    return name;
}

}  // namespace zav
