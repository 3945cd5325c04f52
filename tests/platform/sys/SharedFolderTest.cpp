// Whether other accounts can keep files in a folder: the folder's mode, its
// access ACL as the kernel stores it, and the folders above it.
#include "platform/sys/SharedFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

// Sets the exact mode, which the umask would cut if it were given on creation. A failure ends this
// helper only, not the calling test.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

TEST(SharedFolder, TheModeOfTheFolderAndOfTheFoldersAboveIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString shared = root.path() + QStringLiteral("/Zavora Records");
    ASSERT_TRUE(QDir().mkpath(shared + QStringLiteral("/Inner")));
    // QTemporaryDir makes its folder for the owner alone, which would by itself keep other
    // accounts out.
    setMode(root.path(), 0755);
    struct Case
    {
        mode_t folder;
        mode_t above;
        // In the text %1 stands for the folder and %2 for the one above it.
        const char* why;  // "" when others can write it
    };
    // A class of accounts needs write and search together. In 0773 others have 3 = 2 + 1, which is
    // enough; in 0765 the group has 6 = 4 + 2 without search and others 5 = 4 + 1 without write,
    // so neither counts. For the folder above, search alone will do, as 0711 shows.
    const Case cases[] = {
        {0755, 0755, "Only the account that owns the folder %1 can write it."},
        {0775, 0755, ""},
        {02770, 0750, ""},
        {0777, 0711, ""},
        {0773, 0755, ""},  // others may write and enter, though not list it
        {0765, 0755, "Only the account that owns the folder %1 can write it."},  // write without search
        {0775, 0700, "Only the account that owns the folder %2 can open it, so no other account reaches the folders in it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.folder << " under " << c.above);
        setMode(shared, c.folder);
        setMode(root.path(), c.above);
        QString expected = QString::fromLatin1(c.why);
        // arg() fills the lowest marker present, so in the last case, which has only %2, it would
        // put in the wrong folder. replace() goes by the marker itself.
        expected.replace(QStringLiteral("%1"), QDir::toNativeSeparators(shared))
            .replace(QStringLiteral("%2"), QDir::toNativeSeparators(root.path()));
        EXPECT_EQ(zav::sys::whyOthersCannotWrite(shared), expected);
    }
    // The last case left this folder at 0700. Opening it again leaves the missing folder as the
    // only reason to report.
    setMode(root.path(), 0755);
    EXPECT_EQ(zav::sys::whyOthersCannotWrite(root.path() + QStringLiteral("/gone")),
              QStringLiteral("The folder %1 does not exist.").arg(root.path() + QStringLiteral("/gone")));
}

// An access ACL in the kernel's own form: version 2, then tag, permissions
// and id of each entry.
std::vector<unsigned char> acl(const std::vector<std::array<unsigned, 3>>& entries)
{
    // The version takes four bytes, lowest byte first.
    std::vector<unsigned char> bytes{2, 0, 0, 0};
    // Each entry becomes eight bytes, lowest byte first in each number: {kGroup, 7, 100} gives 08
    // 00 07 00 64 00 00 00.
    for (const auto& [tag, perm, id] : entries)
        for (const auto& [value, width] : {std::pair{tag, 2}, std::pair{perm, 2}, std::pair{id, 4}})
            for (int i = 0; i < width; ++i)
                bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xff));
    return bytes;
}

TEST(SharedFolder, AnAccessListEntryForAGroupOrUserCounts)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    setMode(root.path(), 0755);
    const QString folder = root.path() + QStringLiteral("/Records");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QByteArray path = QFile::encodeName(folder);
    constexpr unsigned kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20;
    // The id of entries that name no particular user or group.
    constexpr unsigned kNobody = 0xffffffffu;
    struct Case
    {
        const char* name;
        std::vector<std::array<unsigned, 3>> entries;
        bool shared;
    };
    // The kernel takes the entries only in the order of their tags, and wants a mask once a user
    // or group is named. The mask limits such an entry: 7 under mask 5 leaves 5, so the write bit
    // is gone.
    const Case cases[] = {
        {"a group may write", {{kUserObj, 7, kNobody}, {kGroupObj, 5, kNobody}, {kGroup, 7, 100}, {kMask, 7, kNobody}, {kOther, 5, kNobody}}, true},
        {"a user may write", {{kUserObj, 7, kNobody}, {kUser, 7, 1000}, {kGroupObj, 5, kNobody}, {kMask, 7, kNobody}, {kOther, 5, kNobody}}, true},
        {"the mask takes the write away", {{kUserObj, 7, kNobody}, {kGroupObj, 5, kNobody}, {kGroup, 7, 100}, {kMask, 5, kNobody}, {kOther, 5, kNobody}}, false},
        {"a group may only read", {{kUserObj, 7, kNobody}, {kGroupObj, 5, kNobody}, {kGroup, 5, 100}, {kMask, 5, kNobody}, {kOther, 5, kNobody}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes = acl(c.entries);
        // Flags of 0 create the attribute or replace it, so the cases can follow each other on one
        // folder.
        if (setxattr(path.constData(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) != 0) {
            // Any other error fails the test, so a malformed list is not mistaken for missing
            // support.
            if (errno == ENOTSUP || errno == EOPNOTSUPP)
                GTEST_SKIP() << "the test folder's file system keeps no access lists";
            FAIL() << "setxattr: " << errno;
        }
        EXPECT_EQ(zav::sys::whyOthersCannotWrite(folder).isEmpty(), c.shared)
            << zav::sys::whyOthersCannotWrite(folder).toStdString();
    }
}

}  // namespace
