#pragma once

#include <string>
#include <vector>

namespace tavolet::cli {

enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// The whole program: argv[1..] in, exit code out. Writes to stdout/stderr.
int RunCli(const std::vector<std::string>& args);

}  // namespace tavolet::cli
