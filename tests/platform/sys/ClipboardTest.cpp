/*
 * Checks that local file paths survive the trip to the clipboard and back, and that reading skips
 * whatever is not a local file. Writing goes through the application's clipboard, while some
 * reading cases hand a QMimeData straight to the reader.
 */
#include "platform/sys/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace zs = zav::sys;

namespace {

TEST(Clipboard, FileListsGoOnTheClipboardInBothForms)
{
    const QStringList files = {QStringLiteral("/data/Records/Report 1.pdf"), QStringLiteral("/data/été #2.docx")};
    zs::putFilesOnClipboard(files);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls().at(0), QUrl::fromLocalFile(files.at(0)));
    EXPECT_EQ(data->urls().at(1), QUrl::fromLocalFile(files.at(1)));
    // An action word, then one URL per line with no newline at the end. The # is written as %23,
    // since a bare one would start a URL fragment.
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
              QByteArray("copy\nfile:///data/Records/Report%201.pdf\nfile:///data/%C3%A9t%C3%A9%20%232.docx"));

    EXPECT_EQ(zs::filesOnClipboard(), files);
}

TEST(Clipboard, AGnomeFileListAloneIsRead)
{
    QMimeData data;
    // The action line, the carriage return and the web address must leave no trace in the result.
    data.setData(QStringLiteral("x-special/gnome-copied-files"),
                 "cut\nfile:///a/b%20c.txt\r\nhttps://example.com/x\nfile:///d.txt\n");
    EXPECT_EQ(zs::fileListFromMimeData(&data), (QStringList{QStringLiteral("/a/b c.txt"), QStringLiteral("/d.txt")}));
}

TEST(Clipboard, OnlyLocalFilesCount)
{
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.com/a.pdf")), QUrl::fromLocalFile(QStringLiteral("/x/y.pdf"))});
    EXPECT_EQ(zs::fileListFromMimeData(&data), QStringList{QStringLiteral("/x/y.pdf")});

    // Text that merely looks like a path is no file list.
    QGuiApplication::clipboard()->setText(QStringLiteral("/not/a/file/list"));
    EXPECT_TRUE(zs::filesOnClipboard().isEmpty());
    EXPECT_TRUE(zs::fileListFromMimeData(nullptr).isEmpty());
}

}  // namespace
