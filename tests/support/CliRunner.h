#pragma once

// Runs the real tavolet-cli binary (no shell) with its output captured: the
// one runner the cli and hardening tests share.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavolet::testsupport {

struct CliRunOptions {
    // Limits the child's address space (RLIMIT_AS) to this many bytes.
    std::optional<std::uint64_t> addressSpaceLimit;
    // Kills the child (SIGKILL) once it has run this long.
    std::optional<std::chrono::seconds> killAfter;
    // "NAME=VALUE" entries set for the child on top of this process's
    // environment ("TAVOLET_LANG=en" for the English texts).
    std::vector<std::string> environment = {};
};

// The options for a run in English.
inline CliRunOptions English() {
    CliRunOptions options;
    options.environment = {"TAVOLET_LANG=en"};
    return options;
}

struct CliRun {
    int exitCode = -1;  // 128 + signal when killed
    std::string out;
    std::string err;
    double seconds = 0;  // wall time from fork to exit
    long maxResidentKilobytes = 0;
    bool timedOut = false;  // killed after options.killAfter
};

// Runs tavolet-cli with `args` in folder `workDir`, stdin from /dev/null.
CliRun RunCli(std::vector<std::string> args, const std::filesystem::path& workDir, const CliRunOptions& options = {});

}  // namespace tavolet::testsupport
