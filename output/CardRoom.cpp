#include "output/CardRoom.h"

#include "output/CardPaths.h"
#include "output/UserMessage.h"

#include <set>

namespace tavolet {
namespace {

namespace fs = std::filesystem;

// The folders a planned file goes into, from its own up to the card's root.
std::vector<fs::path> FoldersOf(const fs::path& cardRoot, const PlannedFile& file) {
    std::vector<fs::path> folders;
    for (fs::path relative = fs::path(file.path).parent_path(); !relative.empty(); relative = relative.parent_path())
        folders.push_back(cardRoot / relative);
    folders.push_back(cardRoot);
    return folders;
}

// The size of a file the writer deletes before writing, when it can.
std::optional<std::uint64_t> RemovableFileSize(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error) || platform::IsReadOnlyFile(path)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

// The nearest folder of `file` that exists, where the writer creates the
// first new entry; empty when the writer could not create anything there.
std::optional<fs::path> WritableFolderFor(const fs::path& cardRoot, const PlannedFile& file) {
    for (const fs::path& folder : FoldersOf(cardRoot, file)) {
        const platform::FolderAccess access = platform::FolderWriteAccess(folder);
        if (access == platform::FolderAccess::Missing) continue;
        if (access == platform::FolderAccess::Writable) return folder;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::uint64_t BlocksOf(std::uint64_t size, std::uint64_t blockSize) {
    if (blockSize == 0) return size;
    return size / blockSize + (size % blockSize != 0 ? 1 : 0);
}

bool HasRoom(const RoomNeed& need, const platform::VolumeSpace& space) {
    const std::uint64_t block = space.blockSize != 0 ? space.blockSize : 1;
    std::uint64_t needed = need.newFolders;
    for (const std::uint64_t size : need.written) needed += BlocksOf(size, block);
    std::uint64_t freed = 0;
    for (const std::uint64_t size : need.removedFirst) freed += BlocksOf(size, block);
    return needed <= space.availableBytes / block + freed;
}

RoomNeed RoomNeededFor(const fs::path& cardRoot, const OutputPlan& plan) {
    RoomNeed need;
    std::set<fs::path> missingFolders;
    for (const PlannedFile& file : plan.files) {
        need.written.push_back(file.size);
        // Left by an interrupted run.
        if (const auto size = RemovableFileSize(CardTemporaryPath(cardRoot / file.path)))
            need.removedFirst.push_back(*size);
        const std::vector<fs::path> folders = FoldersOf(cardRoot, file);
        for (auto folder = folders.begin(); folder + 1 != folders.end(); ++folder) {
            std::error_code error;
            if (!fs::exists(*folder, error)) missingFolders.insert(*folder);
        }
    }
    need.newFolders = missingFolders.size();
    return need;
}

std::optional<std::string> CheckCardForPlan(const fs::path& cardRoot, const OutputPlan& plan,
                                            const FreeSpaceSource& freeSpace) {
    if (plan.problem || plan.files.empty()) return std::nullopt;
    std::optional<fs::path> firstFolder;
    for (const PlannedFile& file : plan.files) {
        const std::optional<fs::path> folder = WritableFolderFor(cardRoot, file);
        if (!folder) return kTextCreateFailed;
        if (!firstFolder) firstFolder = folder;
        // Neither deleted nor opened over on Windows.
        if (platform::IsReadOnlyFile(CardTemporaryPath(cardRoot / file.path))) return kTextCreateFailed;
    }
    const std::optional<platform::VolumeSpace> space = freeSpace ? freeSpace(*firstFolder) : std::nullopt;
    if (space && !HasRoom(RoomNeededFor(cardRoot, plan), *space)) return plan.package ? kTextWriteFailed : kTextNoRoom;
    // Only written files are moved over the old ones, so this comes last.
    for (const PlannedFile& file : plan.files) {
        if (platform::IsReadOnlyFile(cardRoot / file.path)) return kTextCreateFailed;
    }
    return std::nullopt;
}

}  // namespace tavolet
