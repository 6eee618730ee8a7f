#pragma once

// Where the logo files lie on a reader's card. The writers and the check both
// take their paths from here.

#include "platform/FileOps.h"

#include <filesystem>

namespace tavolet {

// Card logo files: <card>/jinke/logo/logo.bin and logo.md5.
inline constexpr const char* kLogoFolderName = "jinke";
inline constexpr const char* kLogoSubfolderName = "logo";
inline constexpr const char* kLogoBinFileName = "logo.bin";
inline constexpr const char* kLogoMd5FileName = "logo.md5";
// logo.bin and logo.md5 as the texts name them, relative to the card.
inline constexpr const char* kLogoBinShownPath = "jinke/logo/logo.bin";
inline constexpr const char* kLogoMd5ShownPath = "jinke/logo/logo.md5";

// Firmware package: <card>/ZOVIDERE.PAK; the reader's ZOVIDERE.LST would
// point it at the old one and is deleted.
inline constexpr const char* kPackageFileName = "ZOVIDERE.PAK";
inline constexpr const char* kPackageListFileName = "ZOVIDERE.LST";

inline std::filesystem::path CardLogoFolder(const std::filesystem::path& cardRoot) {
    return cardRoot / kLogoFolderName / kLogoSubfolderName;
}
inline std::filesystem::path CardLogoBinPath(const std::filesystem::path& cardRoot) {
    return CardLogoFolder(cardRoot) / kLogoBinFileName;
}
inline std::filesystem::path CardLogoMd5Path(const std::filesystem::path& cardRoot) {
    return CardLogoFolder(cardRoot) / kLogoMd5FileName;
}
inline std::filesystem::path CardPackagePath(const std::filesystem::path& cardRoot) {
    return cardRoot / kPackageFileName;
}
inline std::filesystem::path CardPackageListPath(const std::filesystem::path& cardRoot) {
    return cardRoot / kPackageListFileName;
}

// The name a card file is written under before it takes `finalPath`'s
// place: the same folder, the final name with ".tavolet.tmp" appended (no
// reader looks for it).
inline std::filesystem::path CardTemporaryPath(const std::filesystem::path& finalPath) {
    return platform::TemporaryPathFor(finalPath);
}

}  // namespace tavolet
