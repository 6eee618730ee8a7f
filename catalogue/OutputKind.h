#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavolet {

// What a model's logo becomes on the card. devices.ini's package flag
// decides: 0 gives card logo files, anything else a firmware package.
enum class OutputKind { CardFiles, FirmwarePackage };

// One numbered step of the window's instructions: a piece of whole
// sentences (a text id; null for the step that asks for the card), and
// another after it, if any; the first piece as the page says it, where the
// browser makes it differ.
struct InstructionStep {
    const char* first = nullptr;
    const char* then = nullptr;
    const char* inBrowser = nullptr;
};

// Everything the window and the command line tell apart by kind. A new kind
// is a row of the table (and its writer in output/), nothing else.
struct OutputKindInfo {
    int logoCount = 1;                       // logos it holds: the startup logo, then the shutdown logo
    const char* takes = "";                  // "model X takes ...": what the model is given
    const char* summary = "";                // the kind and its main file, for the model list
    std::span<const InstructionStep> steps;  // the window's instructions
};

const OutputKindInfo& KindInfo(OutputKind kind);

// How the instructions ask for the card: by the card reader's drive letter
// (Windows), or as the SD card (elsewhere, where the drive list names it).
enum class CardNaming { driveLetter, sdCard };
#ifdef _WIN32
inline constexpr CardNaming kPlatformCardNaming = CardNaming::driveLetter;
#else
inline constexpr CardNaming kPlatformCardNaming = CardNaming::sdCard;
#endif

// Who decodes the pictures: the program's own readers, or the browser the
// page runs in, which opens other kinds.
enum class PictureReader { program, browser };

// The window's instructions for `kind`, its steps numbered from 1 and
// translated (Translated), a blank line between them, UTF-8.
std::string InstructionText(OutputKind kind, CardNaming naming = kPlatformCardNaming,
                            PictureReader reader = PictureReader::program);

// The steps of those instructions that name no control of the window,
// translated: the first, what to prepare, in `reader`'s words, and those
// after the step that asks for the card, what is done at the reader. For a
// front end that words the steps between them its own way.
struct CommonSteps {
    std::string prepare;
    std::vector<std::string> atReader;
};
CommonSteps CommonInstructionSteps(OutputKind kind, PictureReader reader);

// The kind devices.ini's package flag (its fifth field) stands for.
constexpr OutputKind KindOfPackageFlag(std::int32_t packageFlag) {
    return packageFlag == 0 ? OutputKind::CardFiles : OutputKind::FirmwarePackage;
}

}  // namespace tavolet
