#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace zavtest {

// Takes what the program hands to the desktop to open, for the schemes given,
// while it lives, instead of starting a file manager or a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QStringList& schemes = {QStringLiteral("file")});
    ~UrlCatcher() override;

    // Hands the schemes back to the platform before the end.
    void release();

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);

private:
    QStringList schemes_;
};

}  // namespace zavtest
