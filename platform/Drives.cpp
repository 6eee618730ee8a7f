#include "platform/Drives.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/Mounts.h"
#endif

// Marks a user text for lupdate, as catalogue/UserText.h does (this layer
// sits below it); the window translates the kind names it shows.
#ifndef TAVOLET_TR_NOOP
#define TAVOLET_TR_NOOP(context, text) text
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
        const char letter = static_cast<char>('A' + i);
        DriveLine line;
        line.text = std::string(" ") + letter + ":     " + DriveKindText(types[i]);
        line.root = std::filesystem::path(std::string(1, letter) + ":\\");
        line.mountPoint = true;
        line.type = static_cast<DriveType>(types[i]);
        line.name = std::string(1, letter) + ":";
        lines.push_back(std::move(line));
    }
    return lines;
}

bool NeedsConfirmation(const DriveLine& line) { return line.type != DriveRemovable; }

std::optional<std::size_t> PreselectedDrive(const std::vector<DriveLine>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].type == DriveRemovable) return i;
    }
    return std::nullopt;
}

std::string FormatDriveSize(std::uint64_t bytes) {
    static constexpr std::array<const char*, 5> kUnits = {TAVOLET_TR_NOOP("core", "Б"), TAVOLET_TR_NOOP("core", "КБ"),
                                                          TAVOLET_TR_NOOP("core", "МБ"), TAVOLET_TR_NOOP("core", "ГБ"),
                                                          TAVOLET_TR_NOOP("core", "ТБ")};
    if (bytes < 1024) return std::to_string(bytes) + " " + kUnits[0];
    std::size_t unit = 1;
    std::uint64_t divisor = 1024;
    while (unit + 1 < kUnits.size() && bytes / divisor >= 1024) {
        divisor *= 1024;
        ++unit;
    }
    // Tenths, rounded half up; split so that nothing overflows.
    std::uint64_t tenths = bytes / divisor * 10 + ((bytes % divisor) * 10 + divisor / 2) / divisor;
    if (tenths >= 10240 && unit + 1 < kUnits.size()) {  // 1023,96 МБ reads better as 1,0 ГБ
        tenths = (tenths + 512) / 1024;
        ++unit;
    }
    std::string text = std::to_string(tenths / 10);
    text += ',';
    text += static_cast<char>('0' + tenths % 10);
    text += ' ';
    text += kUnits[unit];
    return text;
}

std::string ShortenMiddle(std::string_view text, std::size_t maxCharacters) {
    // Byte offsets where characters start.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    if (starts.size() <= maxCharacters) return std::string(text);
    if (maxCharacters == 0) return {};
    const std::size_t kept = maxCharacters - 1;  // one character goes to "…"
    const std::size_t head = kept / 3;
    const std::size_t tail = kept - head;
    std::string out(text.substr(0, starts[head]));
    out += "…";
    if (tail > 0) out += text.substr(starts[starts.size() - tail]);
    return out;
}

std::vector<DriveLine> ListDrives() {
#ifdef _WIN32
    std::array<unsigned, 26> types{};
    for (std::size_t i = 0; i < types.size(); ++i) {
        const char root[3] = {static_cast<char>('A' + i), ':', '\0'};
        types[i] = GetDriveTypeA(root);
    }
    return BuildDriveLines(types);
#else
    return ListMountedDrives();
#endif
}

}  // namespace tavolet::platform
