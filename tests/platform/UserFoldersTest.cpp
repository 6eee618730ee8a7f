#include "platform/UserFolders.h"

#include <gtest/gtest.h>

namespace tavolet::platform {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
TEST(BackupsFolder, IsUnderTheLocalApplicationData) {
    EXPECT_EQ(BackupsFolderFrom({"", "", fs::path(L"C:\\Users\\\u0418\u0432\u0430\u043d\\AppData\\Local")}),
              fs::path(L"C:\\Users\\\u0418\u0432\u0430\u043d\\AppData\\Local\\Tavolet\\backups"));
    EXPECT_TRUE(BackupsFolderFrom({"/data", "/home/u", {}}).empty());
    // Wine gives the folder as Windows does.
    EXPECT_FALSE(BackupsFolder().empty());
}
#else
struct FolderCase {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
};

TEST(BackupsFolder, FollowsXdgDataHome) {
    const FolderCase cases[] = {
        {"/data", "/home/u", "/data/tavolet/backups"},
        {"", "/home/u", "/home/u/.local/share/tavolet/backups"},
        {"relative/data", "/home/u", "/home/u/.local/share/tavolet/backups"},  // not absolute: ignored
        {"", "", ""},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(BackupsFolderFrom({c.xdgDataHome, c.home, {}}), fs::path(c.folder)) << c.xdgDataHome << c.home;
    }
}
#endif

}  // namespace
}  // namespace tavolet::platform
