#pragma once

// Runs the real tavolet-cli binary (through the shared runner) and makes
// the files it is given.

#include "support/CliRunner.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavolet::clitest {

using testsupport::CliRun;
using testsupport::CliRunOptions;
using testsupport::English;
using testsupport::RunCli;
using testsupport::TempFolder;

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::filesystem::path& file, const std::string& text);

// A colourful test picture (gradients and blocks, so every gray level and
// dithering path is used), saved as BMP or JPEG by its name's ending.
void MakePicture(const std::filesystem::path& file, int width, int height, int seed);

}  // namespace tavolet::clitest
