/*
 * Fills the folder globals and routes reads and writes of settings, by tag or by key name, to the
 * INI file, the two per-user keys or the preference store. InitSpecialFolders has to run before
 * GetIniFilePath, which builds its path on gAppDataPath. The INI branches work on gIniPath, which
 * is only read here, so it must be set before the first such call. The registry-style readers
 * treat an empty value as a missing one.
 */
#include "core/ConfigStores.h"

#include "core/AccessRights.h"
#include "core/FileOps.h"
#include "core/Globals.h"
#include "platform/config/Stores.h"
#include "platform/config/ZavIni.h"
#include "platform/sys/Folders.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace zav {

namespace {

const QString kZavoraKey = QStringLiteral("Software\\ORX\\Zavora");
const QString kNerovaKey = QStringLiteral("Software\\ORX\\Nerova");
bool g_iniMissingShown = false;

QString withSlash(const QString& path)
{
    // An empty path stays empty, because callers test for that to learn that a folder is unknown;
    // adding the slash would turn it into the root folder.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

bool sameKey(const QString& a, const QString& b)
{
    // Works on copies so that slash direction and case do not matter: "software/orx/zavora" equals
    // kZavoraKey.
    QString x = a, y = b;
    x.replace(QLatin1Char('/'), QLatin1Char('\\'));
    y.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return x.compare(y, Qt::CaseInsensitive) == 0;
}

}  // namespace

void InitSpecialFolders()
{
    gMyDocumentsPath = withSlash(sys::documents());
    gLastSaveFolder = gMyDocumentsPath;
    gAppDataPath = withSlash(sys::appData());
    // Without an application data folder the four local paths below keep their earlier values and
    // no folder is made.
    if (!gAppDataPath.isEmpty()) {
        QDir().mkpath(gAppDataPath);
        gLocalDataPath = gAppDataPath + QStringLiteral("ORX/Zavora");
        // Of the four local paths only this one ends in a slash; code that appends a file name to
        // the others has to add its own.
        gGraphicFilesPath = gLocalDataPath + QStringLiteral("/Graphic Files/");
        gClipCopyPath = gLocalDataPath + QStringLiteral("/ClipCopy File");
        gTempPath = gLocalDataPath + QStringLiteral("/Temp");
        for (const QString& folder : {gLocalDataPath, gGraphicFilesPath, gClipCopyPath, gTempPath})
            if (!QFileInfo(folder).isDir())
                CreateFolderPath(folder);
    }
    gCommonAppDataPath = withSlash(sys::commonAppData());
    // The machine's shared documents live with its shared program data.
    gCommonDocumentsPath = gCommonAppDataPath.isEmpty() ? QString() : gCommonAppDataPath + QStringLiteral("ORX/Zavora/Documents/");
    // The shared program folder is made only below a common folder that already exists. The
    // Documents folder named above is not created here.
    if (!gCommonAppDataPath.isEmpty() && QFileInfo(gCommonAppDataPath).isDir()) {
        const QString common = gCommonAppDataPath + QStringLiteral("ORX/Zavora");
        if (!QFileInfo(common).isDir())
            QDir().mkpath(common);
    }
}

QString GetIniFilePath()
{
    if (gAppDataPath.isEmpty() || !QFileInfo(gAppDataPath).isDir())
        return QString();
    const QString folder = gAppDataPath + QStringLiteral("ORX/Zavora");
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    const QString ini = folder + QStringLiteral("/ZAV.ini");
    if (QFileInfo(ini).isFile())
        return ini;
    // The sibling's file is looked at only when ZAV.ini is absent, so existing settings are not
    // overwritten. After a successful copy the next call already returns at the test above; a
    // failed copy gives "".
    const QString sibling = gAppDataPath + QStringLiteral("ORX/Nerova/NRV.ini");
    if (QFileInfo(sibling).isFile())
        return CopyFileOrFolder(sibling, ini, kAttrNormal, false) ? ini : QString();
    return QString();
}

QString GetConfigValue(const QString& tag, const QString& name)
{
    if (tag == QLatin1String("HKLU"))
        return ReadRegistryString(RegistryRoot::CurrentUser, kZavoraKey, name, QString());
    if (tag == QLatin1String("NRVHKLU"))
        return ReadRegistryString(RegistryRoot::CurrentUser, kNerovaKey, name, QString());
    // Every tag other than the two above ends up here, a misspelt one included.
    if (gIniPath.isEmpty() || !QFileInfo(gIniPath).isFile()) {
        if (!g_iniMissingShown) {
            // Set before the box opens, so a read made while it is still showing does not bring up
            // a second one.
            g_iniMissingShown = true;
            ui::msgBox(QStringLiteral("The ZAV.ini file was not found!\r\n\r\n"
                                      "Please contact your ZAV Administrator to restore the following important file.\r\n") +
                           gIniPath,
                       ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("Zavora"));
        }
        return QString();
    }
    return config::readZavIniValue(gIniPath, name);
}


int SaveConfigValue(const QString& tag, const QString& value, const QString& name)
{
    if (tag == QLatin1String("HKLU"))
        return config::setUserValue(name, value) ? 1 : -1;
    if (tag == QLatin1String("NRVHKLU"))
        return -1;  // the sibling's key is read only
    if (gIniPath.isEmpty())
        return -1;
    return config::writeZavIniValue(gIniPath, name, value) ? 1 : -1;
}


void UpdateServerList(const QString& givenName, const QString& action)
{
    if (action != QLatin1String("ADD"))
        return;
    QString list = GetConfigValue(QStringLiteral("HKLM"), QStringLiteral("ServerName")).trimmed();
    QString name = givenName.trimmed();
    // The bar separates the entries of the stored list, as in "|SRV1|SRV2|", so it cannot be part
    // of a name.
    name.remove(QLatin1Char('|'));
    // A name holds no bar by now, so it can equal the whole stored value only when that is a
    // single bare name, which is then left as it is.
    if (name.isEmpty() || name == list)
        return;
    if (list.isEmpty()) {
        list = QLatin1Char('|') + name + QLatin1Char('|');
    } else {
        // Take out an older entry equal to the name, never one that only
        // begins with it ("SRV" must not remove "SRV2").
        QStringList entries = list.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (list.startsWith(QLatin1Char('|'))) {
            // Comparing without case moves an entry to the front instead of doubling it: adding
            // "srv2" to "|SRV1|SRV2|" drops SRV2, leaves "|SRV1|" and ends as "|srv2|SRV1|", with
            // the new spelling.
            entries.removeIf([&](const QString& e) { return e.trimmed().compare(name, Qt::CaseInsensitive) == 0; });
            list = entries.isEmpty() ? QString() : QLatin1Char('|') + entries.join(QLatin1Char('|')) + QLatin1Char('|');
            // What remains already starts with a bar, which closes the new name; only an empty
            // remainder needs a bar of its own.
            list = QLatin1Char('|') + name + (list.isEmpty() ? QStringLiteral("|") : list);
        } else {
            // A folder left from the file database is not a list: start one.
            list = QLatin1Char('|') + name + QLatin1Char('|');
        }
    }
    SaveConfigValue(QStringLiteral("HKLM"), list.trimmed(), QStringLiteral("ServerName"));
}

QString GetRegSetting(const QString& key)
{
    return config::preference(key);
}


int SaveRegSetting(const QString& value, const QString& key)
{
    config::setPreference(key, value);
    return 1;
}

QString ReadRegistryString(RegistryRoot root, const QString& subKey, const QString& name, const QString& def)
{
    if (root != RegistryRoot::CurrentUser)
        return def;
    QString value;
    if (sameKey(subKey, kZavoraKey))
        value = config::userValue(name);
    else if (sameKey(subKey, kNerovaKey))
        value = config::siblingUserValue(name);
    else
        return def;
    // An empty stored value also gives the default, so callers cannot tell it from a missing one.
    return value.isEmpty() ? def : value;
}

void WriteRegistryString(RegistryRoot root, const QString& subKey, const QString& name, const QString& value)
{
    // A write to any other root or key, the sibling's included, is dropped without a sign to the
    // caller.
    if (root == RegistryRoot::CurrentUser && sameKey(subKey, kZavoraKey))
        config::setUserValue(name, value);
}

bool ReadRegistryValue(RegistryRoot root, const QString& subKey, const QString& name, QString& text)
{
    // The empty default serves as the mark for "not found"; `text` is assigned either way, so no
    // old content survives a false result.
    const QString value = ReadRegistryString(root, subKey, name, QString());
    if (value.isEmpty()) {
        text.clear();
        return false;
    }
    text = value;
    return true;
}

void ResetIniMissingNotice()
{
    g_iniMissingShown = false;
}

}  // namespace zav
