#pragma once

#include "catalogue/DeviceInfo.h"
#include "output/CardWriters.h"
#include "output/OutputFile.h"
#include "support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tavolet::testsupport {

using Bytes = std::vector<std::uint8_t>;

Bytes RandomBytes(std::size_t count, std::uint32_t seed);
Bytes BytesOf(const std::string& text);
Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);
// Writes into `path` until the file system refuses more.
void FillUp(const std::filesystem::path& path);

// A reader model named "Test reader" with the given kind, screen and
// package limit; everything else left at its default.
DeviceInfo Device(OutputKind kind, int width, int height, int bitsPerPixel, int maxPackageSize = 0);

// MD5 from OpenSSL, the oracle for our own.
std::string OpenSslMd5Hex(const std::uint8_t* data, std::size_t length);

// ZOVIDERE.PAK for the 8 x 2 screen at 1 bit per pixel whose framebuffer
// is D3 CB, written out byte by byte.
Bytes ExpectedD3CbPackage();

// Makes the file layer fail at the `occurrence`-th time (1-based) it reaches
// `step`, counting from construction; restores the previous hook at the end.
// Plans nest: an outer plan still sees the steps the inner one lets pass.
class FaultPlan {
public:
    FaultPlan(FileStep step, int occurrence);
    ~FaultPlan();
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;
    bool fired() const { return fired_; }

private:
    FileFaultHook previous_;
    int seen_ = 0;
    bool fired_ = false;
};

// Flips every bit of the byte at `offset` of each card file `fileName` on
// its way to the card, as a failing or fake card would; the writer's own
// buffer stays intact. Restores the previous data hook at the end.
class CorruptedByte {
public:
    CorruptedByte(std::string fileName, std::uint64_t offset);
    ~CorruptedByte();
    CorruptedByte(const CorruptedByte&) = delete;
    CorruptedByte& operator=(const CorruptedByte&) = delete;
    int flipped() const { return flipped_; }

private:
    FileDataHook previous_;
    int flipped_ = 0;
};

// A tiny real card: a tmpfs of `size` (64 KiB by default), optionally
// read-only, mounted on a fresh folder. Mounting needs root on Linux;
// `reason()` says why it is missing.
class SmallCard {
public:
    explicit SmallCard(bool readOnly = false);
    SmallCard(bool readOnly, const std::string& size);
    ~SmallCard();
    SmallCard(const SmallCard&) = delete;
    SmallCard& operator=(const SmallCard&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TempFolder folder_;
    bool mounted_ = false;
    std::string reason_;
};

// One logo slot as the window holds it.
struct Slot {
    Bitmap source;
    RenderSettings settings;
    Placement place;
    bool hasPicture = false;

    Slot() = default;
    Slot(Bitmap picture, Placement at, RenderSettings how = {})
        : source(std::move(picture)), settings(how), place(at), hasPicture(true) {}

    LogoJob job() const { return LogoJob{settings, hasPicture ? &source : nullptr, place}; }
};

// A file step as tests print it.
std::string StepName(FileStep step);

// The card file a path the writers work on stands for: its file name, with
// the temporary ending taken off ("logo.bin" for "logo.bin.tavolet.tmp").
std::string CardNameOf(const std::filesystem::path& path);

// Whether a card file's temporary name is on the card under `cardRoot`.
bool AnyTemporaryFileUnder(const std::filesystem::path& cardRoot);

}  // namespace tavolet::testsupport
