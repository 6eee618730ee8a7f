// Free space and write access of a folder, read without writing.

#include "platform/FreeSpace.h"

#include "support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace tavolet::platform {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

void WriteFile(const fs::path& path, std::size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

TEST(FreeSpace, AnOrdinaryFolder) {
    TempFolder folder;
    const std::optional<VolumeSpace> space = FreeSpace(folder.path());
    ASSERT_TRUE(space);
    EXPECT_GT(space->blockSize, 0u);
    EXPECT_EQ(space->availableBytes % space->blockSize, 0u);
    EXPECT_FALSE(FreeSpace(folder / "missing"));
    EXPECT_EQ(FolderWriteAccess(folder.path()), FolderAccess::Writable);
    EXPECT_EQ(FolderWriteAccess(folder / "missing"), FolderAccess::Missing);
    WriteFile(folder / "file", 10);
    EXPECT_EQ(FolderWriteAccess(folder / "file"), FolderAccess::NotAFolder);
    EXPECT_FALSE(IsReadOnlyFile(folder / "file"));
    EXPECT_FALSE(IsReadOnlyFile(folder / "missing"));
    fs::permissions(folder / "file", fs::perms::all, fs::perm_options::remove);
    fs::permissions(folder / "file", fs::perms::owner_read, fs::perm_options::add);
#ifdef _WIN32
    EXPECT_TRUE(IsReadOnlyFile(folder / "file")) << "MoveFileExW would not replace it";
#else
    EXPECT_FALSE(IsReadOnlyFile(folder / "file")) << "rename(2) replaces it";
#endif
    fs::permissions(folder / "file", fs::perms::owner_write, fs::perm_options::add);
}

#ifdef __linux__
// Unmounted before its folder goes.
struct Unmount {
    const fs::path& folder;
    ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
};

TEST(FreeSpace, ASmallTmpfsToThePage) {
    TempFolder folder;
    if (::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs (" << std::strerror(errno) << ")";
    const Unmount unmount{folder.path()};
    const long page = ::sysconf(_SC_PAGESIZE);
    EXPECT_EQ(FreeSpace(folder.path())->blockSize, static_cast<std::uint64_t>(page));
    const std::uint64_t empty = FreeSpace(folder.path())->availableBytes;
    EXPECT_EQ(empty, 65536u);
    WriteFile(folder / "one", 1);
    WriteFile(folder / "two", static_cast<std::size_t>(page) + 1);
    EXPECT_EQ(FreeSpace(folder.path())->availableBytes, empty - 3 * static_cast<std::uint64_t>(page));
    EXPECT_EQ(FolderWriteAccess(folder.path()), FolderAccess::Writable);
    ASSERT_EQ(::mount("tmpfs", folder.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    EXPECT_EQ(FolderWriteAccess(folder.path()), FolderAccess::ReadOnlyVolume);
}

TEST(FreeSpace, AFolderWithoutWriteRights) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes in read-only folders";
    TempFolder folder;
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(FolderWriteAccess(folder.path()), FolderAccess::NoPermission);
    fs::permissions(folder.path(), fs::perms::owner_all);
}
#endif

}  // namespace
}  // namespace tavolet::platform
