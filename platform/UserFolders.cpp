#include "platform/UserFolders.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tavolet::platform {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

#ifdef _WIN32
// Read as wide characters, so that a user name outside the code page survives.
std::filesystem::path LocalAppDataFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::filesystem::path(std::wstring(buffer, length));
}
#endif

}  // namespace

std::filesystem::path BackupsFolderFrom(const UserFolderInput& input) {
#ifdef _WIN32
    if (input.localAppData.empty()) return {};
    return input.localAppData / "Tavolet" / "backups";
#else
    const std::filesystem::path dataHome(input.xdgDataHome);
    if (!input.xdgDataHome.empty() && dataHome.is_absolute()) return dataHome / "tavolet" / "backups";
    if (input.home.empty()) return {};
    return std::filesystem::path(input.home) / ".local" / "share" / "tavolet" / "backups";
#endif
}

UserFolderInput UserFolderInputFromSystem() {
    UserFolderInput input;
    input.xdgDataHome = Environment("XDG_DATA_HOME");
    input.home = Environment("HOME");
#ifdef _WIN32
    input.localAppData = LocalAppDataFolder();
#endif
    return input;
}

std::filesystem::path BackupsFolder() { return BackupsFolderFrom(UserFolderInputFromSystem()); }

}  // namespace tavolet::platform
