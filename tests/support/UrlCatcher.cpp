/*
 * Routes QDesktopServices::openUrl calls for the given schemes into a list, from construction
 * until release() or destruction.
 */
#include "support/UrlCatcher.h"

#include <QDesktopServices>

namespace zavtest {

UrlCatcher::UrlCatcher(const QStringList& schemes) : schemes_(schemes)
{
    for (const QString& scheme : schemes_)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher()
{
    release();
}

void UrlCatcher::release()
{
    for (const QString& scheme : schemes_)
        QDesktopServices::unsetUrlHandler(scheme);
    // Emptied, so that a later call, such as the destructor's, unsets nothing twice.
    schemes_.clear();
}

void UrlCatcher::open(const QUrl& url)
{
    opened.append(url);
}

}  // namespace zavtest
