#include "platform/Mounts.h"

#include "DriveLinePrint.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::platform {
namespace {

namespace fs = std::filesystem;

using testsupport::TempFolder;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(ParseMountInfoLine, Fields) {
    struct Case {
        const char* line;
        bool valid;
        std::string point, type, source;
        bool readOnly;
        std::string device = {};
    };
    const Case cases[] = {
        {"36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue", true, "/mnt2", "ext3",
         "/dev/root", false, "98:0"},
        {"27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard", true, "/", "ext4", "/dev/vda", false, "254:0"},
        {"40 27 8:17 / /media/user/MY\\040CARD rw,nosuid shared:5 - vfat /dev/sdb1 rw,fmask=0022", true,
         "/media/user/MY CARD", "vfat", "/dev/sdb1", false, "8:17"},
        {"41 27 8:18 / /mnt/ro ro,relatime - ext4 /dev/sdc1 rw", true, "/mnt/ro", "ext4", "/dev/sdc1", true, "8:18"},
        {"42 27 8:19 / /mnt/ro2 rw,relatime - ext4 /dev/sdc2 ro,errors=remount-ro", true, "/mnt/ro2", "ext4",
         "/dev/sdc2", true, "8:19"},
        {"43 27 0:50 / /tmp/a\\134b rw - tmpfs tmpfs rw", true, "/tmp/a\\b", "tmpfs", "tmpfs", false, "0:50"},
        {"garbage", false, "", "", "", false},
        {"1 2 3:4 / /x rw shared:1 no-separator here", false, "", "", "", false},
        {"", false, "", "", "", false},
    };
    for (const Case& c : cases) {
        const std::optional<MountEntry> entry = ParseMountInfoLine(c.line);
        ASSERT_EQ(entry.has_value(), c.valid) << c.line;
        if (!entry) continue;
        EXPECT_EQ(entry->mountPoint.string(), c.point) << c.line;
        EXPECT_EQ(entry->fsType, c.type) << c.line;
        EXPECT_EQ(entry->source, c.source) << c.line;
        EXPECT_EQ(entry->readOnly, c.readOnly) << c.line;
        EXPECT_EQ(entry->device, c.device) << c.line;
    }
}

TEST(MountDriveType, KindsFromTypeSysfsAndPlace) {
    TempFolder sys;
    WriteFile(sys.path() / "block/sda/removable", "0\n");
    WriteFile(sys.path() / "block/sda/sda1/partition", "1\n");
    WriteFile(sys.path() / "block/sdb/removable", "1\n");
    WriteFile(sys.path() / "block/sdb/sdb1/partition", "1\n");
    WriteFile(sys.path() / "block/sdd/removable", "1\n");
    struct Case {
        const char* point;
        const char* type;
        const char* source;
        DriveType expected;
    };
    const Case cases[] = {
        {"/", "ext4", "/dev/sda1", DriveFixed},
        {"/mnt/card", "vfat", "/dev/sdb1", DriveRemovable},  // partition of a removable disk
        {"/mnt/whole", "vfat", "/dev/sdd", DriveRemovable},  // the removable disk itself
        {"/mnt/unknown", "vfat", "/dev/sdx9", DriveFixed},   // no sysfs entry
        {"/mnt/sd", "vfat", "/dev/mmcblk0p1", DriveRemovable},
        {"/media/user/CARD", "vfat", "/dev/sda1", DriveRemovable},
        {"/run/media/user/CARD", "exfat", "/dev/sda1", DriveRemovable},
        {"/mediafiles", "ext4", "/dev/sda1", DriveFixed},
        {"/net", "nfs4", "server:/export", DriveRemote},
        {"/net2", "cifs", "//server/share", DriveRemote},
        {"/net3", "fuse.sshfs", "user@host:", DriveRemote},
        {"/cd", "iso9660", "/dev/sr0", DriveCdrom},
        {"/dvd", "udf", "/dev/sr1", DriveCdrom},
        {"/tmp", "tmpfs", "tmpfs", DriveRamdisk},
        {"/ram", "ramfs", "ramfs", DriveRamdisk},
        {"/", "overlay", "overlay", DriveFixed},
    };
    for (const Case& c : cases) {
        MountEntry entry{c.point, c.type, c.source, false};
        EXPECT_EQ(MountDriveType(entry, sys.path()), c.expected) << c.point << " " << c.type;
    }
}

TEST(IsHiddenMount, PseudoImagesAndSystemFolders) {
    struct Case {
        const char* point;
        const char* type;
        bool readOnly;
        bool hidden;
    };
    const Case cases[] = {
        {"/proc", "proc", false, true},
        {"/sys", "sysfs", false, true},
        {"/sys/fs/cgroup/cpu", "cgroup", false, true},
        {"/dev/pts", "devpts", false, true},
        {"/dev/mqueue", "mqueue", false, true},
        {"/x", "debugfs", false, true},
        {"/x", "tracefs", false, true},
        {"/x", "securityfs", false, true},
        {"/x", "pstore", false, true},
        {"/x", "bpf", false, true},
        {"/x", "autofs", false, true},
        {"/x", "hugetlbfs", false, true},
        {"/x", "fusectl", false, true},
        {"/x", "configfs", false, true},
        {"/x", "binfmt_misc", false, true},
        {"/dev/shm", "tmpfs", false, true},
        {"/run", "tmpfs", false, true},
        {"/run/user/1000", "tmpfs", false, true},
        {"/run/media/u/CARD", "vfat", false, false},
        {"/mnt/card", "vfat", true, false},  // a locked card: listed as read-only
        {"/mnt/card", "vfat", false, false},
        {"/snap/core22/1122", "squashfs", true, true},
        {"/x", "erofs", true, true},
        {"/", "overlay", false, false},
        {"/tmp", "tmpfs", false, false},
        {"/devices", "ext4", false, false},
    };
    for (const Case& c : cases) {
        MountEntry entry{c.point, c.type, "src", c.readOnly};
        EXPECT_EQ(IsHiddenMount(entry), c.hidden) << c.point << " " << c.type;
    }
}

// A line as the mount list makes it: named and rooted by its mount point.
DriveLine Mounted(const fs::path& point, DriveType kind, std::string label = {},
                  std::optional<std::uint64_t> capacity = std::nullopt, bool readOnly = false) {
    return {point, point.string(), kind, std::move(label), capacity, true, readOnly};
}

TEST(BuildMountDriveLines, OwnDisksLeftOutRemovableFirstWithLabelAndSize) {
    auto mount = [](const char* point, const char* type, const char* device, DriveType kind, bool writable,
                    std::string label = {}, std::optional<std::uint64_t> capacity = std::nullopt,
                    bool readOnly = false) {
        MountedDrive m;
        m.entry = MountEntry{point, type, "/dev/x", readOnly, device};
        m.type = kind;
        m.writable = writable;
        m.label = std::move(label);
        m.capacity = capacity;
        m.readOnly = readOnly;
        return m;
    };
    const std::vector<MountedDrive> mounts = {
        mount("/", "ext4", "254:0", DriveFixed, true, "system", 64424509440ull),
        mount("/proc", "proc", "0:20", DriveFixed, false),
        mount("/dev/shm", "tmpfs", "0:23", DriveRamdisk, true),
        mount("/home", "ext4", "254:1", DriveFixed, true, {}, 483183820800ull),
        mount("/srv/rootbind", "ext4", "254:0", DriveFixed, true),  // the root file system again
        mount("/mnt/homebind", "ext4", "254:1", DriveFixed, true),  // the home file system again
        mount("/mnt/data", "ext4", "8:1", DriveFixed, true, {}, 1000204886016ull),
        mount("/mnt/noaccess", "ext4", "8:2", DriveFixed, false, {}, 1024),
        mount("/net", "nfs4", "0:60", DriveRemote, false),  // not probed, still listed
        mount("/run/media/someone/3F2A-1B4C-LONG", "exfat", "179:1", DriveRemovable, true, {}, 31914983424ull),
        mount("/media/user/CARD", "vfat", "8:17", DriveRemovable, true, "VODOR CARD", 7948206080ull),
        mount("/tmp", "tmpfs", "0:40", DriveRamdisk, true, {}, 1048576),
        mount("/media/user/LOCKED", "vfat", "8:33", DriveRemovable, false, "VODOR", 7948206080ull, true),
        mount("/mnt/rodata", "ext4", "8:3", DriveFixed, false, {}, 2048, true),
    };
    const DriveLine card = Mounted("/media/user/CARD", DriveRemovable, "VODOR CARD", 7948206080ull);
    const DriveLine longCard = Mounted("/run/media/someone/3F2A-1B4C-LONG", DriveRemovable, {}, 31914983424ull);
    const DriveLine data = Mounted("/mnt/data", DriveFixed, {}, 1000204886016ull);
    const DriveLine home = Mounted("/home", DriveFixed, {}, 483183820800ull);
    const DriveLine homeBind = Mounted("/mnt/homebind", DriveFixed);
    const DriveLine net = Mounted("/net", DriveRemote);
    const DriveLine tmp = Mounted("/tmp", DriveRamdisk, {}, 1048576);
    const DriveLine locked = Mounted("/media/user/LOCKED", DriveRemovable, "VODOR", 7948206080ull, true);
    const DriveLine roData = Mounted("/mnt/rodata", DriveFixed, {}, 2048, true);
    struct Case {
        const char* name;
        const char* home;
        std::vector<DriveLine> lines;
    };
    const Case cases[] = {
        {"home on its own file system", "/home/user", {card, locked, longCard, data, roData, net, tmp}},
        {"home on the root file system", "/root", {card, locked, longCard, home, data, homeBind, roData, net, tmp}},
        {"home on a card's file system",
         "/media/user/CARD/me",
         {locked, longCard, home, data, homeBind, roData, net, tmp}},
        {"no home known", "", {card, locked, longCard, home, data, homeBind, roData, net, tmp}},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildMountDriveLines(mounts, c.home), c.lines) << c.name;
}

TEST(ListMountedDrives, FakeMountInfoAndSysfs) {
#ifdef _WIN32
    GTEST_SKIP() << "reads a Linux mount table and sysfs; its fake /dev/disk/by-label needs symlinks, which Wine "
                    "cannot make";
#endif
    TempFolder root;
    const fs::path sys = root.path() / "sys";
    WriteFile(sys / "block/sda/removable", "0\n");
    WriteFile(sys / "block/sda/sda1/partition", "1\n");
    WriteFile(sys / "block/sdb/removable", "1\n");
    WriteFile(sys / "block/sdb/sdb1/partition", "1\n");
    WriteFile(sys / "block/sdb/sdb2/partition", "1\n");
    const fs::path disk = root.path() / "disk";
    const fs::path card = root.path() / "card with space";
    const fs::path ram = root.path() / "ram";
    const fs::path nfs = root.path() / "nfs";
    const fs::path readOnly = root.path() / "ro";
    const fs::path locked = root.path() / "locked card";
    const fs::path roServer = root.path() / "ro server";
    const fs::path snap = root.path() / "snap";
    const fs::path shadowed = root.path() / "shadowed";
    const fs::path rootBind = root.path() / "root bind";
    const fs::path homeDisk = root.path() / "home";
    const fs::path homeBind = root.path() / "home bind";
    for (const fs::path& p :
         {disk, card, ram, nfs, readOnly, locked, roServer, snap, shadowed, rootBind, homeDisk / "user", homeBind}) {
        fs::create_directories(p);
    }
    WriteFile(root.path() / "file-mount", "not a folder");

    auto escaped = [](const fs::path& p) {
        std::string out;
        for (char c : p.string()) out += c == ' ' ? std::string("\\040") : std::string(1, c);
        return out;
    };
    const std::string mountInfo =
        "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
        "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
        "26 23 0:24 / /dev/pts rw,relatime - devpts devpts rw\n"
        "30 25 0:27 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
        "31 1 8:1 / " +
        escaped(disk) +
        " rw,relatime - ext4 /dev/sda1 rw\n"
        "32 1 0:40 / " +
        escaped(ram) +
        " rw - tmpfs tmpfs rw\n"
        "33 1 0:41 / " +
        escaped(nfs) +
        " rw - nfs4 server:/x rw\n"
        "34 1 8:17 / " +
        escaped(card) +
        " rw,nosuid shared:7 - vfat /dev/sdb1 rw\n"
        "35 1 8:2 / " +
        escaped(readOnly) +
        " ro - ext4 /dev/sda2 ro\n"
        "36 1 8:1 / " +
        escaped(root.path() / "file-mount") +
        " rw - ext4 /dev/sda1 rw\n"
        "37 1 8:1 / " +
        escaped(root.path() / "missing") +
        " rw - ext4 /dev/sda1 rw\n"
        "38 1 8:1 / " +
        escaped(shadowed) +
        " rw - vfat /dev/sdb1 rw\n"
        "39 1 8:1 / " +
        escaped(shadowed) +
        " rw - ext4 /dev/sda1 rw\n"
        "40 1 0:42 / " +
        escaped(root.path() / "gone server") +
        " rw - cifs //gone/share rw\n"
        // The computer's own disks, each also bound elsewhere: never listed.
        "41 0 254:0 / / rw - ext4 /dev/vda rw\n"
        "42 1 254:0 /srv " +
        escaped(rootBind) +
        " rw - ext4 /dev/vda rw\n"
        "43 1 8:5 / " +
        escaped(homeDisk) +
        " rw - ext4 /dev/sda5 rw\n"
        "44 1 8:5 /user " +
        escaped(homeBind) +
        " rw - ext4 /dev/sda5 rw\n"
        // A locked card: the super-block is read-only; it is listed as such.
        "45 1 8:18 / " +
        escaped(locked) +
        " rw,nosuid - vfat /dev/sdb2 ro,fmask=0022\n"
        "46 1 0:43 / " +
        escaped(roServer) +
        " ro - nfs4 server:/ro ro\n"
        // Read-only, but not a folder, gone, or an image: left out.
        "47 1 8:1 / " +
        escaped(root.path() / "file-mount") +
        " ro - ext4 /dev/sda1 ro\n"
        "48 1 8:1 / " +
        escaped(root.path() / "missing ro") +
        " ro - ext4 /dev/sda1 ro\n"
        "49 1 7:0 / " +
        escaped(snap) +
        " ro,nodev - squashfs /dev/loop0 ro\n"
        "broken line\n";
    WriteFile(root.path() / "mountinfo", mountInfo);
    // udev's label links, one for the card's partition.
    const fs::path labels = root.path() / "dev/disk/by-label";
    fs::create_directories(labels);
    std::error_code linkError;
    fs::create_symlink("../../sdb1", labels / "MY\\x20CARD", linkError);
    fs::create_symlink("../../sdc1", labels / "OTHER", linkError);
    if (!linkError) fs::create_symlink("../../sdb2", labels / "VODOR", linkError);
#ifdef _WIN32
    const bool labelLinks = !linkError;  // Wine's file systems may have no links
#else
    ASSERT_FALSE(linkError) << linkError.message();
    const bool labelLinks = true;
#endif

    const std::vector<DriveLine> lines =
        ListMountedDrives({root.path() / "mountinfo", sys, root.path() / "dev", homeDisk / "user"});
    auto size = [](const fs::path& p) { return std::optional<std::uint64_t>(fs::space(p).capacity); };
    std::vector<DriveLine> others = {Mounted(disk, DriveFixed, {}, size(disk)),
                                     Mounted(nfs, DriveRemote),
                                     Mounted(ram, DriveRamdisk, {}, size(ram)),
                                     Mounted(readOnly, DriveFixed, {}, size(readOnly), true),
                                     Mounted(roServer, DriveRemote, {}, std::nullopt, true),  // unprobed
                                     Mounted(shadowed, DriveFixed, {}, size(shadowed)),
                                     Mounted(root.path() / "gone server", DriveRemote)};  // listed unprobed
    std::sort(others.begin(), others.end(), [](const DriveLine& a, const DriveLine& b) { return a.root < b.root; });
    std::vector<DriveLine> expected = {
        Mounted(card, DriveRemovable, labelLinks ? std::string("MY CARD") : std::string(), size(card)),
        Mounted(locked, DriveRemovable, labelLinks ? std::string("VODOR") : std::string(), size(locked), true)};
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(lines, expected);
}

TEST(ListMountedDrives, MissingMountInfoGivesNoLines) {
    TempFolder root;
    EXPECT_TRUE(ListMountedDrives({root.path() / "nothing", root.path()}).empty());
}

TEST(ListDrives, ListsThisMachineWithoutFailing) {
    for (const DriveLine& line : ListDrives()) {
#ifdef _WIN32
        // "E:" for the root "E:\".
        EXPECT_EQ(line.root.string(), line.name + "\\") << line.name;
        EXPECT_EQ(line.name.size(), 2u) << line.name;
#else
        EXPECT_EQ(line.name, line.root.string());
#endif
        EXPECT_TRUE(line.mountPoint) << line.name;
        EXPECT_NE(line.kind, DriveUnknown) << line.name;
    }
}

}  // namespace
}  // namespace tavolet::platform
