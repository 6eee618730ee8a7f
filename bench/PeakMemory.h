#pragma once

// How much a piece of work grows the resident memory's peak, measured in a
// child process of its own (Linux: /proc/self/status and clear_refs).

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavolet::bench {

// A "VmRSS:" or "VmHWM:" figure of /proc/self/status in kB; -1 if absent.
inline long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return -1;
}

// Growth of the resident memory's peak while `load` runs once, in a child
// process: freed memory of earlier runs is handed back first and the peak
// is reset (clear_refs 5), so they cannot hide or inflate it. -1 when it
// cannot be told.
inline double PeakGrowthMegabytes(const std::function<void()>& load) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKilobytes("VmRSS:");
        load();
        const long peak = StatusKilobytes("VmHWM:");
        const double grown = before < 0 || peak < 0 ? -1.0 : static_cast<double>(peak - before) / 1024.0;
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &grown, sizeof grown);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    double grown = -1;
    if (::read(pipeEnds[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown)) grown = -1;
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return grown;
}

}  // namespace tavolet::bench
