/*
 * Turns the kernel's mount table into the list of drives offered to the user. Each line is parsed
 * into an entry, and a later mount replaces an earlier one on the same folder. The mounts that are
 * neither hidden nor remote are then probed for access, label and size. Last comes a filter that
 * works on the collected data alone: it drops hidden mounts, the computer's own disks and unusable
 * folders, then sorts the rest. The drive type has to be known before the probing, because it
 * decides whether a mount may be touched.
 */
#include "platform/Mounts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tavolet::platform {

namespace fs = std::filesystem;

namespace {

// The fields are views into `line`, so they are good only while the caller's text lives. Runs of
// blanks yield no empty fields.
std::vector<std::string_view> SplitSpaces(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// The kernel writes space, tab, newline and backslash as \ooo.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that does not start a complete escape is copied as it stands. The first
        // digit stops at 3 so that the value fits a byte: \040 gives 0 * 64 + 4 * 8 + 0 = 32, a
        // space, and \377 gives 255.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const char a = text[i + 1], b = text[i + 2], c = text[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Compares whole items between commas, so "errors=remount-ro" does not count as "ro". After the
// last item `start` becomes size + 1, which ends the loop.
bool HasOption(std::string_view options, std::string_view wanted) {
    std::size_t start = 0;
    while (start <= options.size()) {
        std::size_t end = options.find(',', start);
        if (end == std::string_view::npos) end = options.size();
        if (options.substr(start, end - start) == wanted) return true;
        start = end + 1;
    }
    return false;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// True when `path` is `folder` or lies below it.
bool IsUnder(const std::string& path, std::string_view folder) {
    // The character after the prefix must be a slash, or "/media2" would pass as lying under
    // "/media". A `folder` of "/" matches only itself here, so callers that mean the root test for
    // it separately.
    return StartsWith(path, folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

template <std::size_t N>
bool OneOf(std::string_view value, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

constexpr std::array<std::string_view, 26> kPseudoFileSystems = {
    "proc",     "sysfs",       "cgroup",      "cgroup2",    "devpts",         "mqueue",    "debugfs",
    "tracefs",  "securityfs",  "pstore",      "bpf",        "autofs",         "hugetlbfs", "fusectl",
    "configfs", "binfmt_misc", "devtmpfs",    "efivarfs",   "rpc_pipefs",     "nsfs",      "selinuxfs",
    "nfsd",     "rootfs",      "fuse.portal", "fuse.lxcfs", "fuse.gvfsd-fuse"};

constexpr std::array<std::string_view, 17> kNetworkFileSystems = {
    "nfs", "nfs4", "cifs",      "smb3",           "smbfs", "sshfs",       "fuse.sshfs",  "9p",    "ncpfs",
    "afs", "ceph", "glusterfs", "fuse.glusterfs", "davfs", "fuse.davfs2", "fuse.rclone", "lustre"};

// A flag file that is missing, empty or unreadable counts as 0.
bool ReadsOne(const fs::path& flagFile) {
    std::ifstream in(flagFile);
    char c = 0;
    return in.get(c) && c == '1';
}

// The sysfs "removable" flag of the disk holding `device` (a disk or one of
// its partitions).
bool RemovableFlag(const std::string& device, const fs::path& sysRoot) {
    // The name becomes one component of a sysfs path, so anything that would lead to another
    // folder is turned away.
    if (device.empty() || device.find('/') != std::string::npos || device == "." || device == "..") return false;
    std::error_code ec;
    const fs::path blockDir = sysRoot / "block";
    // A whole disk such as "sdb" has its own flag. For "sdb1" this test fails, and the search
    // below finds the disk folder that contains it and reads that disk's flag.
    if (fs::exists(blockDir / device / "removable", ec)) return ReadsOne(blockDir / device / "removable");
    // A partition sits in its disk's folder: /sys/block/sdb/sdb1.
    for (fs::directory_iterator it(blockDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (fs::exists(it->path() / device, ec)) return ReadsOne(it->path() / "removable");
    }
    return false;
}

enum class Access { None, Writable, ReadOnly };

// A folder on a read-only file system reports EROFS before any permission.
Access ProbeAccess(const fs::path& folder, bool mountedReadOnly) {
    std::error_code ec;
    // A mount point that is gone, or that cannot be examined, ends up here as well.
    if (!fs::is_directory(folder, ec)) return Access::None;
    if (mountedReadOnly) return Access::ReadOnly;
#ifdef _WIN32
    return Access::Writable;
#else
    // access() asks about rights without writing anything. errno must be read right after it,
    // before another call can change it.
    if (::access(folder.c_str(), W_OK) == 0) return Access::Writable;
    return errno == EROFS ? Access::ReadOnly : Access::None;
#endif
}

// udev writes unsafe characters of a label as \xHH ("MY\x20CARD").
std::string UnescapeLabel(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both hex digits are checked before decoding: \x20 gives 2 * 16 + 0 = 32, a space. An
        // incomplete escape stays as text.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) >= 0 &&
            hex(text[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hex(text[i + 2]) * 16 + hex(text[i + 3])));
            i += 3;
            continue;
        }
        out.push_back(text[i]);
    }
    // A label is shown on one line.
    for (char& c : out) {
        // This runs after the decoding, so an escaped line break (\x0A) is caught too. The
        // unsigned cast keeps bytes from 0x80 up out of the test, which leaves UTF-8 labels whole.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return out;
}

// Device name (the link's target, "sdb1") to volume label, from the links
// udev keeps in <devRoot>/disk/by-label.
std::map<std::string, std::string> VolumeLabels(const fs::path& devRoot) {
    std::map<std::string, std::string> labels;
    std::error_code ec;
    // Without a by-label folder `ec` is set, the loop does not run and the drives simply have no
    // labels.
    for (fs::directory_iterator it(devRoot / "disk" / "by-label", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(it->path(), linkError);
        if (linkError) continue;
        // The link points to a path such as "../../sdb1"; its last component is the key, and the
        // link's own name is the label.
        labels[target.filename().string()] = UnescapeLabel(it->path().filename().string());
    }
    return labels;
}

// An empty result means that no home folder is known; BuildMountDriveLines() then protects only
// the root file system.
fs::path HomeFolder(const fs::path& home) {
    if (!home.empty()) return home;
    const char* env = std::getenv("HOME");
    return env ? fs::path(env) : fs::path();
}

}  // namespace

std::optional<MountEntry> ParseMountInfoLine(std::string_view line) {
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const std::vector<std::string_view> fields = SplitSpaces(line);
    // Six fixed fields, the "-" and the three fields after it make ten. Optional fields before the
    // "-" only add to that.
    if (fields.size() < 10) return std::nullopt;
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    // Catches a missing "-" as well, since `separator` then equals the number of fields. It
    // guarantees that the type and the source can be read; the super options may still be absent.
    if (separator + 3 > fields.size()) return std::nullopt;
    MountEntry entry;
    entry.device = std::string(fields[2]);
    entry.mountPoint = fs::path(Unescape(fields[4]));
    entry.fsType = Unescape(fields[separator + 1]);
    entry.source = Unescape(fields[separator + 2]);
    const std::string_view superOptions = separator + 3 < fields.size() ? fields[separator + 3] : std::string_view();
    // Either place is enough: one file system can be mounted "rw" in one folder and "ro" in
    // another, and a read-only super block rules out writing through each of them.
    entry.readOnly = HasOption(fields[5], "ro") || HasOption(superOptions, "ro");
    return entry;
}

DriveType MountDriveType(const MountEntry& entry, const fs::path& sysRoot) {
    const std::string point = entry.mountPoint.generic_string();
    // The type tests come before the folder tests, so a network share under /media stays remote.
    // ListMountedDrives() relies on that to leave it unprobed.
    if (OneOf(entry.fsType, kNetworkFileSystems)) return DriveRemote;
    if (entry.fsType == "iso9660" || entry.fsType == "udf") return DriveCdrom;
    if (entry.fsType == "tmpfs" || entry.fsType == "ramfs") return DriveRamdisk;
    if (IsUnder(point, "/media") || IsUnder(point, "/run/media")) return DriveRemovable;
    if (StartsWith(entry.source, "/dev/")) {
        const std::string device = fs::path(entry.source).filename().string();
        // Matches partitions such as "mmcblk0p1" too, and does so without asking sysfs.
        if (StartsWith(device, "mmcblk")) return DriveRemovable;
        if (RemovableFlag(device, sysRoot)) return DriveRemovable;
    }
    return DriveFixed;
}

bool IsHiddenMount(const MountEntry& entry) {
    if (OneOf(entry.fsType, kPseudoFileSystems) || entry.fsType == "squashfs" || entry.fsType == "erofs") return true;
    const std::string point = entry.mountPoint.generic_string();
    // Has to come before the test for /run, which would otherwise hide the cards that desktops
    // mount under /run/media.
    if (IsUnder(point, "/run/media")) return false;
    return IsUnder(point, "/proc") || IsUnder(point, "/sys") || IsUnder(point, "/dev") || IsUnder(point, "/run");
}

std::vector<DriveLine> BuildMountDriveLines(const std::vector<MountedDrive>& mounts, const fs::path& home) {
    // The computer's own disks: the root file system and the one that holds
    // the home folder (the deepest mount point above it), wherever mounted.
    std::set<std::string> ownDevices;
    std::set<fs::path> ownPoints;
    const MountEntry* homeMount = nullptr;
    const std::string homeText = home.generic_string();
    for (const MountedDrive& mount : mounts) {
        const std::string point = mount.entry.mountPoint.generic_string();
        if (point == "/") ownPoints.insert(mount.entry.mountPoint);
        // Looks for the longest mount point above the home folder: for /home/user, a mount on
        // /home wins over "/". The root is named separately because IsUnder() does not match it as
        // a parent.
        if (!homeText.empty() && (point == "/" || IsUnder(homeText, point)) &&
            (!homeMount || point.size() >= homeMount->mountPoint.generic_string().size())) {
            homeMount = &mount.entry;
        }
    }
    if (homeMount) ownPoints.insert(homeMount->mountPoint);
    for (const MountedDrive& mount : mounts) {
        // Goes from the protected folders to their device numbers. If /home is 8:2, another mount
        // of 8:2 at /mnt/data is then recognised as the same disk and left out.
        if (ownPoints.count(mount.entry.mountPoint) && !mount.entry.device.empty()) {
            ownDevices.insert(mount.entry.device);
        }
    }
    auto isOwn = [&](const MountEntry& entry) {
        return ownPoints.count(entry.mountPoint) > 0 || (!entry.device.empty() && ownDevices.count(entry.device) > 0);
    };

    std::vector<const MountedDrive*> listed;
    for (const MountedDrive& mount : mounts) {
        if (IsHiddenMount(mount.entry) || isOwn(mount.entry)) continue;
        // A local mount with neither flag was found inaccessible by the probe. A network mount was
        // not probed, so its missing flags say nothing.
        if (mount.type != DriveRemote && !mount.writable && !mount.readOnly) continue;
        listed.push_back(&mount);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const MountedDrive* a, const MountedDrive* b) {
        const bool aRemovable = a->type == DriveRemovable, bRemovable = b->type == DriveRemovable;
        // Only when both or neither are removable does the mount point decide the order.
        if (aRemovable != bRemovable) return aRemovable;
        return a->entry.mountPoint < b->entry.mountPoint;
    });
    std::vector<DriveLine> lines;
    lines.reserve(listed.size());
    for (const MountedDrive* mount : listed) {
        DriveLine line;
        line.root = mount->entry.mountPoint;
        line.name = mount->entry.mountPoint.string();
        line.kind = mount->type;
        line.label = mount->label;
        line.capacityBytes = mount->capacity;
        line.mountPoint = true;
        line.readOnly = mount->readOnly;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<DriveLine> ListMountedDrives(const MountSources& sources) {
    std::ifstream in(sources.mountInfo);
    if (!in) return {};
    // Later lines mount over earlier ones on the same folder.
    std::vector<MountedDrive> mounts;
    std::string line;
    while (std::getline(in, line)) {
        std::optional<MountEntry> entry = ParseMountInfoLine(line);
        if (!entry) continue;
        // The old entry goes even if the new one is of a hidden type, since it can no longer be
        // reached through that folder. With autofs first and the real file system mounted over it,
        // the real one remains.
        std::erase_if(mounts, [&](const MountedDrive& m) { return m.entry.mountPoint == entry->mountPoint; });
        mounts.push_back({std::move(*entry)});
    }
    const std::map<std::string, std::string> labels = VolumeLabels(sources.devRoot);
    for (MountedDrive& mount : mounts) {
        // Hidden mounts are not probed but stay in the vector: BuildMountDriveLines() still
        // considers them when it looks for the mount that holds the home folder, and drops them
        // afterwards.
        if (IsHiddenMount(mount.entry)) continue;
        mount.type = MountDriveType(mount.entry, sources.sysRoot);
        // Probing a network mount can block for minutes when its server is
        // gone; those are listed unprobed, like a mapped drive letter.
        if (mount.type == DriveRemote) {
            mount.readOnly = mount.entry.readOnly;
            continue;
        }
        const Access access = ProbeAccess(mount.entry.mountPoint, mount.entry.readOnly);
        mount.writable = access == Access::Writable;
        mount.readOnly = access == Access::ReadOnly;
        // With both flags false the mount will be dropped from the list, so its label and size are
        // not looked up.
        if (access == Access::None) continue;
        if (StartsWith(mount.entry.source, "/dev/")) {
            const auto label = labels.find(fs::path(mount.entry.source).filename().string());
            if (label != labels.end()) mount.label = label->second;
        }
        std::error_code ec;
        const fs::space_info space = fs::space(mount.entry.mountPoint, ec);
        // The library reports a size it could not determine as -1 converted to unsigned; the
        // capacity then stays empty.
        if (!ec && space.capacity != static_cast<std::uintmax_t>(-1)) mount.capacity = space.capacity;
    }
    return BuildMountDriveLines(mounts, HomeFolder(sources.home));
}

}  // namespace tavolet::platform
