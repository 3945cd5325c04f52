#pragma once

#include <QString>

// The program's folders and three of its configuration stores: ZAV.ini (which
// database), the per-user key (window state, switches, grid layouts) and the
// per-user preference store (last choices).
namespace zav {

// Resolves the special folders into the folder globals (each ending in "/")
// and creates the local data folders.
void InitSpecialFolders();

// The path of ZAV.ini in the local data folder, copying the sibling product's
// NRV.ini there when only that exists; "" when there is none.
QString GetIniFilePath();

// Tags of the stores: "HKLU" the per-user key, "NRVHKLU" the sibling product's
// per-user key (read only), any other tag ("HKLM" by convention) ZAV.ini.
QString GetConfigValue(const QString& tag, const QString& name);
// 1 on success, -1 on failure.
int SaveConfigValue(const QString& tag, const QString& value, const QString& name);

// Makes `name` the newest entry of the recent-server list kept in ZAV.ini.
void UpdateServerList(const QString& name, const QString& action);

// Last choices, section "Settings" of the preference store.
QString GetRegSetting(const QString& key);
int SaveRegSetting(const QString& value, const QString& key);

// Registry-style access for the few callers that name a key. Only the
// program's and the sibling's per-user keys exist here; others read `def`.
enum class RegistryRoot { CurrentUser, LocalMachine };
QString ReadRegistryString(RegistryRoot root, const QString& subKey, const QString& name, const QString& def);
void WriteRegistryString(RegistryRoot root, const QString& subKey, const QString& name, const QString& value);
bool ReadRegistryValue(RegistryRoot root, const QString& subKey, const QString& name, QString& text);

// For tests: the "ZAV.ini was not found" box shows once per process.
void ResetIniMissingNotice();

}  // namespace zav
