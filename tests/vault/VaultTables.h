#pragma once

namespace zav::db {
class Connection;
}

// The sibling vault's tables, as the program reads them, created on a
// database of the test's or picture tool's own, with repository 1 "V:"
// "/vault".
namespace vaulttest {

void CreateVaultTables(zav::db::Connection& conn);

}  // namespace vaulttest
