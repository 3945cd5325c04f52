#include "shell/Help.h"

#include "core/AccessRights.h"
#include "core/Globals.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QWidget>

namespace zav {

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

QString boxTitle()
{
    return gMainWindow ? gMainWindow->windowTitle() : QStringLiteral("Zavora");
}

// Whether the user was told that the desktop cannot show the guide.
bool& noHandlerTold()
{
    static bool told = false;
    return told;
}

// A page the desktop has no program for is said so, never dropped in
// silence; once a run is enough, as every later page fails alike (the
// first-run walk-through opens seven).
void openPage(const QString& page)
{
    if (sys::shellOpen(HelpGuideFolder() + QLatin1Char('/') + page) != sys::OpenResult::NoHandler || noHandlerTold())
        return;
    noHandlerTold() = true;
    // Where the guide lies, so that it can still be read in a browser.
    ui::msgBox(QStringLiteral("No program is set up to show the pages of the help guide.\r\n"
                              "The guide starts at the page\r\n") +
                   QDir::toNativeSeparators(HelpGuideFile()) +
                   QStringLiteral("\r\nwhich any web browser opens."),
               ui::Buttons::OKOnly, ui::Icon::None, QStringLiteral("Zavora"));
}

}  // namespace

QString HelpGuideFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return sys::programDataFolder() + QStringLiteral("/Documentation");
}


void SetHelpGuideFolder(const QString& folder)
{
    folderOverride() = folder;
    noHandlerTold() = false;  // another guide, another try
}

QString HelpGuideFile()
{
    return HelpGuideFolder() + QStringLiteral("/index.html");
}

bool HelpGuidePresent()
{
    return QFileInfo(HelpGuideFile()).isFile();
}

QString HelpTopicPage(int contextId)
{
    QFile file(HelpGuideFolder() + QStringLiteral("/contexts.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool numeric = false;
        if (parts.size() == 2 && parts[0].toInt(&numeric) == contextId && numeric) {
            // Pages lie in the guide's folder itself.
            if (parts[1].contains(QLatin1Char('/')) || parts[1].contains(QLatin1String("..")))
                return QString();
            return parts[1];
        }
    }
    return QString();
}

void ShowHelpMissing()
{
    ui::msgBox(QStringLiteral("Unable to display Help Contents.\r\nThe Help file could not be found.\r\n") +
                   HelpGuideFile(),
               ui::Buttons::OKOnly, ui::Icon::Information, boxTitle());
}

void ShowHelpContents()
{
    if (!HelpGuidePresent()) {
        ShowHelpMissing();
        return;
    }
    openPage(QStringLiteral("index.html"));
}

void ShowHelpSearch()
{
    if (!HelpGuidePresent()) {
        ShowHelpMissing();
        return;
    }
    openPage(QStringLiteral("genindex.html"));
}

void OpenHelpTopic(int contextId)
{
    if (!HelpGuidePresent()) {
        ShowHelpMissing();
        return;
    }
    const QString page = HelpTopicPage(contextId);
    if (page.isEmpty() || !QFileInfo(HelpGuideFolder() + QLatin1Char('/') + page).isFile())
        openPage(QStringLiteral("index.html"));
    else
        openPage(page);
}

}  // namespace zav
