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
