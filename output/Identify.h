#pragma once

// Which model a card's logo was made for: the catalogue's models that fit
// what the card holds, or, when none does, catalogue lines that would. The
// card is read by the card file checks (CardFileCheck.h), so a damaged file
// is told in the checks' words.

#include "catalogue/DeviceInfo.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavolet {

// A catalogue line proposed for a card whose logo no model fits.
struct ModelProposal {
    DeviceInfo model;      // the line reads back through the catalogue as this model
    std::string line;      // the catalogue line, ready to paste
    std::string confirms;  // what the model's test pattern will show on the reader
};

// What one logo file of the card tells.
struct LogoFileIdentity {
    OutputKind kind = OutputKind::CardFiles;
    std::string file;                      // as the texts name it: "jinke/logo/logo.bin"
    std::string holds;                     // what the file holds, one line; empty when it could not be read
    bool searched = false;                 // it told enough for the catalogue's models to be looked at
    std::vector<std::string> problems;     // the checks that failed for it, in their words
    std::vector<std::size_t> models;       // the catalogue's models that fit, by their place in it
    std::vector<ModelProposal> proposals;  // when no model fits
    std::vector<std::string> notes;        // about the proposals, or why there are none
};

struct CardIdentity {
    std::vector<LogoFileIdentity> files;  // logo.bin first, then ZOVIDERE.PAK
    std::string noLogo;                   // when the card holds neither: what was looked for
    // Some file gave a fitting model or a proposal.
    bool found() const;
    // Every file's fitting models, in the order of the files (a model takes
    // one kind of file, so none comes twice).
    std::vector<std::size_t> models() const;
};

// Reads <cardRoot>/jinke/logo/logo.bin and <cardRoot>/ZOVIDERE.PAK, each
// when it is there, and finds the models of `catalogue` each fits.
CardIdentity IdentifyCard(const std::filesystem::path& cardRoot, const std::vector<DeviceInfo>& catalogue);

// The pieces, on their own.

// The models that take card logo files and whose frame is half of a
// logo.bin of `length` bytes.
std::vector<std::size_t> CardFileModelsFor(std::uint64_t length, const std::vector<DeviceInfo>& catalogue);

// The models that take a package, with the picture's screen.
std::vector<std::size_t> PackageModelsFor(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                          const std::vector<DeviceInfo>& catalogue);

// A common e-ink screen, upright.
struct ScreenSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// The panels of the common 6" to 10.3" readers; each is also tried turned.
const std::vector<ScreenSize>& CommonScreenSizes();

// A line for every common screen, upright and turned, at every depth that
// has a pixel layout, whose two frames make `length` bytes; none when no
// such screen does.
std::vector<ModelProposal> ProposeCardFileModels(std::uint64_t length);

// The line for a package's picture: its screen, package flag 1, and as the
// limit the smallest power of two the payload stays below. Empty when the
// numbers make no model the catalogue takes.
std::optional<ModelProposal> ProposePackageModel(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                                 std::uint64_t payloadLength);

// The name of a proposed model's line.
inline constexpr const char* kProposedModelName = "My reader";

}  // namespace tavolet
