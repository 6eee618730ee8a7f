#pragma once

#include <cstdint>

namespace tavolet {

// What a model's logo becomes on the card. devices.ini's package flag
// decides: 0 gives card logo files, anything else a firmware package.
enum class OutputKind { CardFiles, FirmwarePackage };

// Everything the window and the command line tell apart by kind. A new kind
// is a row of the table (and its writer in output/), nothing else.
struct OutputKindInfo {
    int logoCount = 1;         // logos it holds: the startup logo, then the shutdown logo
    const char* takes = "";    // "model X takes ...": what the model is given
    const char* summary = "";  // the kind and its main file, for the model list
    // The window's steps for this kind, UTF-8: asking for the card reader's
    // drive letter (Windows) or for the SD card (elsewhere), and this
    // platform's choice of the two.
    const char* instructionsDriveLetter = "";
    const char* instructionsSdCard = "";
    const char* instructions = "";
};

const OutputKindInfo& KindInfo(OutputKind kind);

// The kind devices.ini's package flag (its fifth field) stands for.
constexpr OutputKind KindOfPackageFlag(std::int32_t packageFlag) {
    return packageFlag == 0 ? OutputKind::CardFiles : OutputKind::FirmwarePackage;
}

}  // namespace tavolet
