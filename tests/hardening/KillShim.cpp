// Preloaded into tavolet-cli by the kill test: counts the calls the program
// makes on the card (folders made, files removed, opened, written, flushed,
// synced, closed, renamed) and kills the process with SIGKILL just before
// the Nth of them; a write is cut halfway, the first half reaching the file.
// Environment: TAVOLET_KILL_CARD the card folder (absolute), TAVOLET_KILL_AT
// N (0: never), TAVOLET_KILL_LOG a file that gets one line per call.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plain values only: the constructor below may run before C++ initialisers.
const char* gCard = nullptr;
std::size_t gCardLength = 0;
long gKillAt = 0;
long gSteps = 0;
int gLog = -1;

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void Start() {
    if (const char* card = std::getenv("TAVOLET_KILL_CARD")) {
        gCard = card;
        gCardLength = std::strlen(card);
    }
    if (const char* at = std::getenv("TAVOLET_KILL_AT")) gKillAt = std::atol(at);
    if (const char* log = std::getenv("TAVOLET_KILL_LOG")) gLog = ::open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
}

bool OnCard(const char* path) {
    if (gCard == nullptr || gCardLength == 0 || path == nullptr) return false;
    const std::size_t n = gCardLength;
    return std::strncmp(path, gCard, n) == 0 && (path[n] == '\0' || path[n] == '/');
}

bool FdOnCard(int fd) {
    if (gCard == nullptr || fd < 0) return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    return OnCard(target);
}

// Counts one call; true when this is the one to kill at.
bool Step(const char* call, const char* path) {
    ++gSteps;
    if (gLog >= 0) {
        const std::string line =
            std::to_string(gSteps) + " " + call + " " +
            (path != nullptr && OnCard(path) && path[gCardLength] != '\0' ? path + gCardLength : "/") + "\n";
        if (::write(gLog, line.data(), line.size()) < 0) {
        }
    }
    return gSteps == gKillAt;
}

[[noreturn]] void Die() {
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
}

std::string FdPath(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

extern "C" {

FILE* fopen(const char* path, const char* mode) {
    static const auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
    if (OnCard(path) && Step("fopen", path)) Die();
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static const auto real = Next<FILE* (*)(const char*, const char*)>("fopen64");
    if (OnCard(path) && Step("fopen", path)) Die();
    return real(path, mode);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* file) {
    static const auto real = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    static const auto realFlush = Next<int (*)(FILE*)>("fflush");
    if (FdOnCard(fileno(file)) && Step("fwrite", FdPath(fileno(file)).c_str())) {
        real(data, 1, size * count / 2, file);
        realFlush(file);
        Die();
    }
    return real(data, size, count, file);
}

int fflush(FILE* file) {
    static const auto real = Next<int (*)(FILE*)>("fflush");
    if (file != nullptr && FdOnCard(fileno(file)) && Step("fflush", FdPath(fileno(file)).c_str())) Die();
    return real(file);
}

int fclose(FILE* file) {
    static const auto real = Next<int (*)(FILE*)>("fclose");
    if (FdOnCard(fileno(file)) && Step("fclose", FdPath(fileno(file)).c_str())) Die();
    return real(file);
}

int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    if (FdOnCard(fd) && Step("fsync", FdPath(fd).c_str())) Die();
    return real(fd);
}

int open(const char* path, int flags, ...) {
    static const auto real = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (OnCard(path) && Step("open", path)) Die();
    return real(path, flags, mode);
}

int rename(const char* from, const char* to) {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    if ((OnCard(from) || OnCard(to)) && Step("rename", to)) Die();
    return real(from, to);
}

int unlink(const char* path) {
    static const auto real = Next<int (*)(const char*)>("unlink");
    if (OnCard(path) && Step("unlink", path)) Die();
    return real(path);
}

int mkdir(const char* path, mode_t mode) {
    static const auto real = Next<int (*)(const char*, mode_t)>("mkdir");
    if (OnCard(path) && Step("mkdir", path)) Die();
    return real(path, mode);
}

}  // extern "C"
