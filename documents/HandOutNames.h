#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The names the hand-outs of this folder's documents are given (saved
// copies, clipboard copies, local copies); not for other folders.
namespace zav::docshared {

// The name text as a file name may hold it: every letter is kept (a Linux
// file name holds any but "/"), the control characters go, and so do the
// marks that other systems refuse (" ' * . / \ : ; < > ? |), as on a copy
// that is mailed or put on a stick.
QString cleanHandOutName(const QString& text);

// The names given out in one hand-out: "<code> <title>" (the title alone
// without a code) cleaned and cut to 200 characters, then the version part
// cleaned the same way with "_" for its blanks ("Document" when nothing is
// left of either); " (2)", " (3)" ... when a name is taken already
// (names that clean to one, "P.1 Plan" and "P1 Plan"), and short enough that
// each of the extensions fits a file name.
class HandOutNames
{
public:
    QString take(const QString& code, const QString& title, const QString& suffix, const QStringList& extensions);

private:
    QSet<QString> taken_;
};

}  // namespace zav::docshared
