#pragma once

#include <QString>
#include <functional>

namespace zav::db {
class Connection;
}

// The start the picture tools share: the program's folders under the
// throwaway home, a SQLite database of its own with the schema, the
// administrator "Ann Lee" (account "ann") logged in, and the tool's own rows.
// The picture path prefix is the first argument. False, said on stderr, when
// any step fails.
bool StartPictureSession(int argc, char** argv, QString& prefix,
                         const std::function<void(zav::db::Connection&)>& seed = {});

class QWidget;

// A picture tool's whole run: the session with `seed`, then `start`
// (modules, first windows), then after `delayMs` the pictures `take` saves
// under the prefix, true when it saved them all. Says on stderr what it
// saved; 0 when all was saved, else 1.
int RunPictureTool(int argc, char** argv, const std::function<void(zav::db::Connection&)>& seed,
                   const std::function<void()>& start, int delayMs, const std::function<bool(const QString& prefix)>& take);

// Shows the window, lets it lay out and saves it as <prefix>-<name>.png.
bool SaveWindowPicture(QWidget& window, const QString& prefix, const QString& name);
