#pragma once

#include <string>

namespace tavolet::platform {

// The folder that holds the running executable, or empty when the system does
// not say (Linux: /proc/self/exe; Windows: the module's file name).
std::string ExecutableFolder();

}  // namespace tavolet::platform
