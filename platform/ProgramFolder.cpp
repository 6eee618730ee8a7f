/*
 * Asks the system for the running executable's path and cuts off the file name.
 */
#include "platform/ProgramFolder.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tavolet::platform {

std::string ExecutableFolder() {
#ifdef _WIN32
    char name[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
    // A result of MAX_PATH means the name was cut short, and its parent folder could be wrong.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::filesystem::path(std::string(name, length)).parent_path().string();
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return self.parent_path().string();
#endif
}

}  // namespace tavolet::platform
