#include "platform/Drives.h"

#include "text/UserText.h"

#include <algorithm>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/Mounts.h"
#endif

namespace tavolet::platform {

const char* DriveKindText(unsigned type) {
    switch (type) {
    case DriveRemovable: return TAVOLET_TR_NOOP("core", "Сменный диск");
    case DriveFixed: return TAVOLET_TR_NOOP("core", "Жесткий диск");
    case DriveRemote: return TAVOLET_TR_NOOP("core", "Сетевой диск");
    case DriveCdrom: return "CD-ROM";
    case DriveRamdisk: return TAVOLET_TR_NOOP("core", "RAM-диск");
    default: return "(?)";
    }
}

std::vector<DriveLine> BuildDriveLines(const std::array<unsigned, 26>& types) {
    std::vector<DriveLine> lines;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == DriveUnknown || types[i] == DriveNoRootDir) continue;
        const std::string letter(1, static_cast<char>('A' + i));
        DriveLine line;
        line.root = std::filesystem::path(letter + ":\\");
        line.name = letter + ":";
        line.kind = static_cast<DriveType>(types[i]);
        line.mountPoint = true;
        lines.push_back(std::move(line));
    }
    return lines;
}

bool NeedsConfirmation(const DriveLine& line) { return line.kind != DriveRemovable; }

std::optional<std::size_t> PreselectedDrive(const std::vector<DriveLine>& lines) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != DriveRemovable) continue;
        if (found) return std::nullopt;  // two cards: which one is the reader's is the user's call
        found = i;
    }
    // A locked card still counts above: with it and a stick the user picks.
    if (found && lines[*found].readOnly) return std::nullopt;
    return found;
}

namespace {

// `path` absolute, without "." or ".." (nor links, as far as it exists) and
// without a separator at its end, so that its parts compare.
std::filesystem::path Comparable(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    if (error) full = path.lexically_normal();
    if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
    return full;
}

}  // namespace

DriveLine FolderLine(const std::filesystem::path& folder, const std::vector<DriveLine>& drives) {
    DriveLine line;
    line.root = folder;
    const std::u8string name = folder.u8string();
    line.name.assign(name.begin(), name.end());
    const std::filesystem::path wanted = Comparable(folder);
    const DriveLine* holder = nullptr;
    std::ptrdiff_t holderDepth = -1;
    for (const DriveLine& drive : drives) {
        const std::filesystem::path root = Comparable(drive.root);
        const bool holds = std::mismatch(root.begin(), root.end(), wanted.begin(), wanted.end()).first == root.end();
        const std::ptrdiff_t depth = std::distance(root.begin(), root.end());
        if (holds && depth > holderDepth) {
            holder = &drive;
            holderDepth = depth;
        }
    }
    if (holder) {
        line.kind = holder->kind;
        line.label = holder->label;
        line.capacityBytes = holder->capacityBytes;
        line.readOnly = holder->readOnly;
        line.mountPoint = holder->mountPoint && Comparable(holder->root) == wanted;
    }
    return line;
}

#ifdef _WIN32
namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

// The drive's label and size. A network drive is not asked: a lost server
// would block; an empty card reader gives no "insert a disk" box.
void ReadVolume(DriveLine& line) {
    if (line.kind == DriveRemote) return;
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
    const std::wstring root = line.root.wstring();
    wchar_t label[MAX_PATH + 1] = {};
    DWORD flags = 0;
    if (GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, &flags, nullptr, 0)) {
        line.label = Utf8(label);
        line.readOnly = (flags & FILE_READ_ONLY_VOLUME) != 0;
    }
    ULARGE_INTEGER total{};
    if (GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, nullptr)) line.capacityBytes = total.QuadPart;
    SetThreadErrorMode(previousMode, nullptr);
}

}  // namespace
#endif

std::vector<DriveLine> ListDrives() {
#ifdef _WIN32
    std::array<unsigned, 26> types{};
    for (std::size_t i = 0; i < types.size(); ++i) {
        const char root[3] = {static_cast<char>('A' + i), ':', '\0'};
        types[i] = GetDriveTypeA(root);
    }
    std::vector<DriveLine> lines = BuildDriveLines(types);
    for (DriveLine& line : lines) ReadVolume(line);
    return lines;
#else
    return ListMountedDrives();
#endif
}

std::string VolumeLabelOf(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(folder, error);
    if (error) return {};
    for (const DriveLine& line : ListDrives()) {
        if (std::filesystem::weakly_canonical(line.root, error) == wanted && !error) return line.label;
    }
    return {};
}

}  // namespace tavolet::platform
