// platform::IsMountPoint: tells a mounted card from the empty folder an
// unmounted card leaves behind.

#include "output/OutputTestSupport.h"
#include "platform/FileOps.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace tavolet {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

TEST(IsMountPoint, PlainFoldersAreNot) {
    TempFolder folder;
    fs::create_directory(folder.path() / "inner");
    EXPECT_EQ(platform::IsMountPoint(folder.path()), std::optional<bool>(false));
    EXPECT_EQ(platform::IsMountPoint(folder.path() / "inner"), std::optional<bool>(false));
    EXPECT_EQ(platform::IsMountPoint(folder.path() / "inner" / ""), std::optional<bool>(false));
}

TEST(IsMountPoint, TheRootIs) {
#ifdef _WIN32
    EXPECT_EQ(platform::IsMountPoint("C:\\"), std::optional<bool>(true));
#else
    EXPECT_EQ(platform::IsMountPoint("/"), std::optional<bool>(true));
#endif
}

TEST(IsMountPoint, WhatCannotBeExaminedIsUnknown) {
    TempFolder folder;
    EXPECT_EQ(platform::IsMountPoint(folder.path() / "absent"), std::nullopt);
    std::ofstream(folder.path() / "file") << "x";
    EXPECT_EQ(platform::IsMountPoint(folder.path() / "file"), std::nullopt);
}

#ifdef __linux__
TEST(IsMountPoint, MountedFileSystemsAndBindMountsAre) {
    TempFolder folder;
    const fs::path card = folder.path() / "card";
    const fs::path bound = folder.path() / "bound";
    fs::create_directory(card);
    fs::create_directory(bound);
    if (::mount("tmpfs", card.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting is not permitted here (" << std::strerror(errno) << ")";
    EXPECT_EQ(platform::IsMountPoint(card), std::optional<bool>(true));
    EXPECT_EQ(platform::IsMountPoint(card / ""), std::optional<bool>(true));
    fs::create_directory(card / "inner");
    EXPECT_EQ(platform::IsMountPoint(card / "inner"), std::optional<bool>(false));
    ::umount2(card.c_str(), MNT_DETACH);
    EXPECT_EQ(platform::IsMountPoint(card), std::optional<bool>(false));

    // A bind mount from the same file system keeps the device number.
    fs::create_directory(card / "source");
    ASSERT_EQ(::mount((card / "source").c_str(), bound.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    EXPECT_EQ(platform::IsMountPoint(bound), std::optional<bool>(true));
    ::umount2(bound.c_str(), MNT_DETACH);
    EXPECT_EQ(platform::IsMountPoint(bound), std::optional<bool>(false));
}
#endif

}  // namespace
}  // namespace tavolet
