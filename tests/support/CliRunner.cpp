#include "support/CliRunner.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavolet::testsupport {

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

CliRun RunCli(std::vector<std::string> args, const fs::path& workDir, const CliRunOptions& options) {
    const TempFolder capture("cli-capture");
    const fs::path outFile = capture.path() / "out";
    const fs::path errFile = capture.path() / "err";
    args.insert(args.begin(), TAVOLET_CLI);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool limitAddressSpace = options.addressSpaceLimit.has_value();
    const rlimit bound{static_cast<rlim_t>(options.addressSpaceLimit.value_or(0)),
                       static_cast<rlim_t>(options.addressSpaceLimit.value_or(0))};

    // The child's environment, made before the fork: ours with the options' entries in place.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : options.environment) replaced = replaced || own.starts_with(name);
        if (!replaced) variables.emplace_back(text);
    }
    variables.insert(variables.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || chdir(workDir.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (limitAddressSpace) setrlimit(RLIMIT_AS, &bound);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    CliRun run;
    int status = 0;
    rusage usage{};
    if (options.killAfter) {
        for (;;) {
            const pid_t done = wait4(child, &status, WNOHANG, &usage);
            if (done == child) break;
            if (std::chrono::steady_clock::now() - start > *options.killAfter && !run.timedOut) {
                run.timedOut = true;
                kill(child, SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        while (wait4(child, &status, 0, &usage) < 0) {
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.maxResidentKilobytes = usage.ru_maxrss;
    run.out = ReadText(outFile);
    run.err = ReadText(errFile);
    return run;
}

}  // namespace tavolet::testsupport
