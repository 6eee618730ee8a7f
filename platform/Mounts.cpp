#include "platform/Mounts.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tavolet::platform {

namespace fs = std::filesystem;

namespace {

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

bool ReadsOne(const fs::path& flagFile) {
    std::ifstream in(flagFile);
    char c = 0;
    return in.get(c) && c == '1';
}

// The sysfs "removable" flag of the disk holding `device` (a disk or one of
// its partitions).
bool RemovableFlag(const std::string& device, const fs::path& sysRoot) {
    if (device.empty() || device.find('/') != std::string::npos || device == "." || device == "..") return false;
    std::error_code ec;
    const fs::path blockDir = sysRoot / "block";
    if (fs::exists(blockDir / device / "removable", ec)) return ReadsOne(blockDir / device / "removable");
    // A partition sits in its disk's folder: /sys/block/sdb/sdb1.
    for (fs::directory_iterator it(blockDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (fs::exists(it->path() / device, ec)) return ReadsOne(it->path() / "removable");
    }
    return false;
}

bool Writable(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
#ifdef _WIN32
    return true;
#else
    return ::access(folder.c_str(), W_OK) == 0;
#endif
}

}  // namespace

std::optional<MountEntry> ParseMountInfoLine(std::string_view line) {
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const std::vector<std::string_view> fields = SplitSpaces(line);
    if (fields.size() < 10) return std::nullopt;
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    if (separator + 3 > fields.size()) return std::nullopt;
    MountEntry entry;
    entry.mountPoint = fs::path(Unescape(fields[4]));
    entry.fsType = Unescape(fields[separator + 1]);
    entry.source = Unescape(fields[separator + 2]);
    const std::string_view superOptions = separator + 3 < fields.size() ? fields[separator + 3] : std::string_view();
    entry.readOnly = HasOption(fields[5], "ro") || HasOption(superOptions, "ro");
    return entry;
}

DriveType MountDriveType(const MountEntry& entry, const fs::path& sysRoot) {
    const std::string point = entry.mountPoint.generic_string();
    if (OneOf(entry.fsType, kNetworkFileSystems)) return DriveRemote;
    if (entry.fsType == "iso9660" || entry.fsType == "udf") return DriveCdrom;
    if (entry.fsType == "tmpfs" || entry.fsType == "ramfs") return DriveRamdisk;
    if (IsUnder(point, "/media") || IsUnder(point, "/run/media")) return DriveRemovable;
    if (StartsWith(entry.source, "/dev/")) {
        const std::string device = fs::path(entry.source).filename().string();
        if (StartsWith(device, "mmcblk")) return DriveRemovable;
        if (RemovableFlag(device, sysRoot)) return DriveRemovable;
    }
    return DriveFixed;
}

bool IsHiddenMount(const MountEntry& entry) {
    if (entry.readOnly || OneOf(entry.fsType, kPseudoFileSystems)) return true;
    const std::string point = entry.mountPoint.generic_string();
    if (IsUnder(point, "/run/media")) return false;
    return IsUnder(point, "/proc") || IsUnder(point, "/sys") || IsUnder(point, "/dev") || IsUnder(point, "/run");
}

std::vector<DriveLine> ListMountedDrives(const MountSources& sources) {
    std::ifstream in(sources.mountInfo);
    if (!in) return {};
    // Later lines mount over earlier ones on the same folder.
    std::vector<MountEntry> mounts;
    std::string line;
    while (std::getline(in, line)) {
        std::optional<MountEntry> entry = ParseMountInfoLine(line);
        if (!entry) continue;
        std::erase_if(mounts, [&](const MountEntry& m) { return m.mountPoint == entry->mountPoint; });
        mounts.push_back(std::move(*entry));
    }
    struct Listed {
        DriveType type;
        MountEntry entry;
    };
    std::vector<Listed> listed;
    for (MountEntry& entry : mounts) {
        if (IsHiddenMount(entry)) continue;
        const DriveType type = MountDriveType(entry, sources.sysRoot);
        // Probing a network mount can block for minutes when its server is
        // gone; those are listed unprobed, like a mapped drive letter.
        if (type != DriveRemote && !Writable(entry.mountPoint)) continue;
        listed.push_back({type, std::move(entry)});
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        const bool aRemovable = a.type == DriveRemovable, bRemovable = b.type == DriveRemovable;
        if (aRemovable != bRemovable) return aRemovable;
        return a.entry.mountPoint < b.entry.mountPoint;
    });
    std::vector<DriveLine> lines;
    lines.reserve(listed.size());
    for (const Listed& item : listed) {
        // Appended piece by piece: GCC 12 warns falsely about chained '+' here.
        std::string text = " ";
        text += item.entry.mountPoint.string();
        text += "     ";
        text += DriveKindText(item.type);
        lines.push_back({std::move(text), item.entry.mountPoint, true});
    }
    return lines;
}

}  // namespace tavolet::platform
