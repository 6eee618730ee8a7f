#include "output/OutputFile.h"

#include "platform/FileOps.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tavolet {
namespace {

FileFaultHook& FaultHook() {
    static FileFaultHook hook;
    return hook;
}

FileDataHook& DataHook() {
    static FileDataHook hook;
    return hook;
}

bool Injected(FileStep step, const std::filesystem::path& path) {
    const FileFaultHook& hook = FaultHook();
    return hook && hook(step, path);
}

}  // namespace

FileFaultHook SetFileFaultHook(FileFaultHook hook) { return std::exchange(FaultHook(), std::move(hook)); }

bool FileFaultInjected(FileStep step, const std::filesystem::path& path) { return Injected(step, path); }

FileDataHook SetFileDataHook(FileDataHook hook) { return std::exchange(DataHook(), std::move(hook)); }

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open(const std::filesystem::path& path) {
    abandon();
    path_ = path;
    offset_ = 0;
    copy_.clear();
    if (Injected(FileStep::Open, path_)) return false;
    file_ = platform::OpenForWriting(path_);
    return file_ != nullptr;
}

bool OutputFile::write(const void* data, std::size_t size) {
    if (file_ == nullptr) return false;
    if (Injected(FileStep::Write, path_)) return false;
    if (size == 0) return true;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (keepCopy_) copy_.insert(copy_.end(), bytes, bytes + size);
    const std::uint64_t offset = std::exchange(offset_, offset_ + size);
    if (const FileDataHook& hook = DataHook()) {
        std::vector<std::uint8_t> altered(bytes, bytes + size);
        hook(path_, offset, altered);
        return std::fwrite(altered.data(), 1, size, file_) == size;
    }
    return std::fwrite(data, 1, size, file_) == size;
}

bool OutputFile::finish() {
    if (file_ == nullptr) return false;
    // Data handed to the system must reach the card before we call it written:
    // a removable card is often pulled out right after the success message.
    bool flushed = std::fflush(file_) == 0 && platform::SyncFile(file_);
    if (Injected(FileStep::Flush, path_)) flushed = false;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (Injected(FileStep::Close, path_)) closed = false;
    return flushed && closed;
}

void OutputFile::abandon() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace tavolet
