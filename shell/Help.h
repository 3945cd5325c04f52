#pragma once

#include <QString>

// The help guide: a folder "Documentation" among the program's own files
// (sys::programDataFolder) with a contents page (index.html), an index page
// (genindex.html), one page per help context id and the table contexts.txt
// from context id to page. Pages open in the desktop's browser.
namespace zav {

// The guide's folder; SetHelpGuideFolder overrides it ("" goes back to the
// program's files).
QString HelpGuideFolder();
void SetHelpGuideFolder(const QString& folder);

// The contents page: the file whose absence means that the guide is missing.
QString HelpGuideFile();
bool HelpGuidePresent();

// The page of a context id ("" when the table has none).
QString HelpTopicPage(int contextId);

// Help > Contents and Help > Search for Help. A missing guide gives
// "Unable to display Help Contents." titled with the main window's caption.
void ShowHelpContents();
void ShowHelpSearch();

// A window's Help button: the page of the context id; the contents page for
// an id the guide does not list; the missing-guide box without a guide.
void OpenHelpTopic(int contextId);

// The box of a missing guide.
void ShowHelpMissing();

}  // namespace zav
