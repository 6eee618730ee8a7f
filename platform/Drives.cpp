#include "platform/Drives.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/Mounts.h"
#endif

namespace tavolet::platform {

const char* DriveKindText(unsigned type) {
    switch (type) {
    case DriveRemovable: return "Сменный диск";
    case DriveFixed: return "Жесткий диск";
    case DriveRemote: return "Сетевой диск";
    case DriveCdrom: return "CD-ROM";
    case DriveRamdisk: return "RAM-диск";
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
        lines.push_back(std::move(line));
    }
    return lines;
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
