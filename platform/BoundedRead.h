#pragma once

// Reading a whole file that comes from the outside (a card) with a ceiling on
// what is allocated: the size is looked at before a single byte is read.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavolet::platform {

struct BoundedRead {
    enum class Outcome {
        Read,            // `bytes` hold the file
        Missing,         // nothing by that name, or its status cannot be had
        NotRegularFile,  // a folder, a device or a pipe: could be endless or block
        SizeUnknown,     // the size cannot be had; `systemMessage` says why
        TooLarge,        // `size` is above the limit: nothing was read
        CannotOpen,
        CannotRead,  // the read failed; `bytes` is empty
    };
    Outcome outcome = Outcome::Read;
    std::vector<std::uint8_t> bytes;
    std::uint64_t size = 0;     // the size found, once it was found
    std::string systemMessage;  // the system's own words for SizeUnknown
    bool ok() const { return outcome == Outcome::Read; }
};

// Reads the regular file `path` whole if it holds at most `limit` bytes.
// Nothing larger than `limit` is ever allocated. A file that grows meanwhile
// is read up to the size seen; one that shrank is what it is now.
BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::uint64_t limit);

}  // namespace tavolet::platform
