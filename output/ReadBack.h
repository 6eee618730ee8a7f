#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace tavolet {

enum class ReadBackResult {
    Same,        // the file holds exactly `expected`
    Different,   // other bytes, or another length
    Unreadable,  // it could not be opened or read
};

// Reads a file that was just written, synced and closed back from the card
// and compares it with what was meant to be written. The system's cache is
// passed by where it allows (O_DIRECT, else dropping the cached pages;
// FILE_FLAG_NO_BUFFERING on Windows), so that a card that loses or alters
// data is caught. Reads in chunks of at most 1 MiB.
ReadBackResult ReadBackAndCompare(const std::filesystem::path& path, std::span<const std::uint8_t> expected);

}  // namespace tavolet
