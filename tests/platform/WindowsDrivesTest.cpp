// Windows only, run under Wine with the drives tests/support/wine-prefix.sh
// gives the prefix: E: removable, F: fixed, G: CD-ROM, H: network, I: RAM
// disk, Q: missing; each a folder under <build>/wine-drives.

#include "DriveLinePrint.h"
#include "platform/Drives.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

namespace tavolet::platform {
namespace {

namespace fs = std::filesystem;

// "Карта" in UTF-16, in UTF-8 and in code page 1251.
const std::wstring kCardWide = L"\u041a\u0430\u0440\u0442\u0430";
const std::string kCardUtf8 = "\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0";
const std::string kCard1251 = "\xca\xe0\xf0\xf2\xe0";

// The folder behind a test drive, seen through Wine's Z: (the Unix root).
fs::path UnixFolderOf(char letter) {
    std::string folder =
        std::string("Z:") + TAVOLET_BINARY_DIR + "/wine-drives/" + static_cast<char>(letter - 'A' + 'a');
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return fs::path(folder);
}

// A drive folder emptied for the test.
fs::path EmptyDrive(char letter) {
    const fs::path root = std::string(1, letter) + ":\\";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(root, ignored)) fs::remove_all(entry.path(), ignored);
    return root;
}

TEST(WindowsDrives, LinesFromGetDriveTypeWithRealDrives) {
    std::vector<std::string> names;
    std::vector<DriveType> kinds;
    for (const DriveLine& line : ListDrives()) {
        names.push_back(line.name);
        kinds.push_back(line.kind);
        EXPECT_TRUE(line.mountPoint) << line.name;
        EXPECT_EQ(line.root.string(), line.name + "\\") << line.name;
        // The network drive is not asked for its label and size; the others answer.
        EXPECT_EQ(line.capacityBytes.has_value(), line.kind != DriveRemote) << line.name;
    }
    // Q: is missing, and the letters come in order.
    EXPECT_EQ(names, (std::vector<std::string>{"C:", "E:", "F:", "G:", "H:", "I:", "Z:"}));
    EXPECT_EQ(kinds, (std::vector<DriveType>{DriveFixed, DriveRemovable, DriveFixed, DriveCdrom, DriveRemote,
                                             DriveRamdisk, DriveFixed}));
    EXPECT_EQ(GetDriveTypeA("E:\\"), static_cast<UINT>(DriveRemovable));
    EXPECT_EQ(GetDriveTypeA("Q:\\"), static_cast<UINT>(DriveNoRootDir));
}

TEST(WindowsDrives, LabelAndSizeAsWindowsGivesThem) {
    // Wine's mount manager keeps a label from its first look at the drive,
    // so the test takes whatever label it has.
    wchar_t label[MAX_PATH + 1] = {};
    ASSERT_TRUE(GetVolumeInformationW(L"E:\\", label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0));
    const std::u8string labelUtf8 = fs::path(std::wstring(label)).u8string();
    ULARGE_INTEGER total{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"E:\\", nullptr, &total, nullptr));
    const std::vector<DriveLine> lines = ListDrives();
    const auto e = std::find_if(lines.begin(), lines.end(), [](const DriveLine& line) { return line.name == "E:"; });
    ASSERT_NE(e, lines.end());
    const DriveLine expected{"E:\\",         "E:", DriveRemovable, std::string(labelUtf8.begin(), labelUtf8.end()),
                             total.QuadPart, true};
    EXPECT_EQ(*e, expected);
}

TEST(WindowsDrives, ADriveRootIsAMountPointAndAFolderOnItIsNot) {
    const fs::path root = EmptyDrive('E');
    EXPECT_EQ(IsMountPoint(root), std::optional<bool>(true));
    EXPECT_EQ(IsMountPoint(fs::path("F:\\")), std::optional<bool>(true));
    ASSERT_TRUE(CreateFolder(root / "jinke"));
    EXPECT_EQ(IsMountPoint(root / "jinke"), std::optional<bool>(false));
    EXPECT_EQ(IsMountPoint(fs::path("Q:\\")), std::nullopt);
}

TEST(WindowsDrives, FoldersFilesAndMovesOnADrive) {
    const fs::path root = EmptyDrive('E');
    EXPECT_TRUE(CreateFolder(root / "jinke"));
    EXPECT_FALSE(CreateFolder(root / "jinke")) << "an existing folder";
    EXPECT_FALSE(CreateFolder(fs::path("Q:\\jinke"))) << "a missing drive";
    EXPECT_TRUE(fs::is_directory(UnixFolderOf('E') / "jinke"));

    const fs::path from = root / "jinke" / "new.tmp";
    const fs::path to = root / "jinke" / "logo.bin";
    std::ofstream(from, std::ios::binary) << "new";
    std::ofstream(to, std::ios::binary) << "old!";
    ASSERT_TRUE(MoveOver(from, to)) << GetLastError();
    EXPECT_FALSE(fs::exists(from));
    {
        std::ifstream in(UnixFolderOf('E') / "jinke" / "logo.bin", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    }  // closed: Windows deletes no open file
    EXPECT_FALSE(MoveOver(from, to)) << "nothing to move";
    EXPECT_TRUE(SyncFolder(root / "jinke"));

    EXPECT_TRUE(DeleteFileQuietly(to));
    EXPECT_FALSE(DeleteFileQuietly(to)) << "already gone";
    EXPECT_FALSE(fs::exists(UnixFolderOf('E') / "jinke" / "logo.bin"));
}

TEST(WindowsNames, CyrillicNamesGoThroughTheWideCalls) {
    // The file operations take the path's UTF-16 as it is, whatever the ANSI
    // code page: the Unix side gets the name in UTF-8.
    const fs::path root = EmptyDrive('E');
    const fs::path folder = root / fs::path(kCardWide);
    ASSERT_TRUE(CreateFolder(folder));
    EXPECT_TRUE(fs::is_directory(UnixFolderOf('E') / fs::path(kCardWide)));
    std::ofstream(folder / "a.tmp") << "x";
    EXPECT_TRUE(MoveOver(folder / "a.tmp", folder / fs::path(kCardWide + L".bin")));
    EXPECT_TRUE(fs::exists(UnixFolderOf('E') / fs::path(kCardWide) / fs::path(kCardWide + L".bin")));
    EXPECT_TRUE(DeleteFileQuietly(folder / fs::path(kCardWide + L".bin")));
    // Text in UTF-8 becomes a path through char8_t; a plain std::string is
    // widened byte by byte by this standard library, whatever the code page.
    EXPECT_EQ(fs::path(std::u8string(kCardUtf8.begin(), kCardUtf8.end())).wstring(), kCardWide);
    EXPECT_NE(fs::path(kCardUtf8).wstring(), kCardWide);
}

// What a narrow call makes of `bytes`: the name it creates, read in UTF-16.
std::wstring NameCreatedByTheNarrowCall(const std::string& bytes) {
    const fs::path root = EmptyDrive('F');
    if (CreateDirectoryA(("F:\\" + bytes).c_str(), nullptr) == 0) return L"(refused)";
    for (const auto& entry : fs::directory_iterator(root)) return entry.path().filename().wstring();
    return L"(nothing)";
}

TEST(WindowsNames, TheNarrowCallsReadBytesInTheAnsiCodePage) {
    // Code page 1251 bytes give the Cyrillic name only where the ANSI code
    // page is 1251; UTF-8 bytes never do (unless the code page is UTF-8).
    const UINT codePage = GetACP();
    std::printf("[   NOTE   ] ANSI code page %u\n", codePage);
    EXPECT_EQ(NameCreatedByTheNarrowCall(kCard1251) == kCardWide, codePage == 1251);
    EXPECT_EQ(NameCreatedByTheNarrowCall(kCardUtf8) == kCardWide, codePage == CP_UTF8);
    // Either way the name is the bytes read in that code page.
    wchar_t decoded[16] = {};
    MultiByteToWideChar(CP_ACP, 0, kCard1251.c_str(), -1, decoded, 16);
    EXPECT_EQ(NameCreatedByTheNarrowCall(kCard1251), std::wstring(decoded));
}

TEST(WindowsNames, TheCodePage1251RunHasTheRussianCodePage) {
    if (std::getenv("LOCPATH") == nullptr) GTEST_SKIP() << "the run with the default code page";
    EXPECT_EQ(GetACP(), 1251u);
}

}  // namespace
}  // namespace tavolet::platform
