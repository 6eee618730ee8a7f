// Hostile sizes end to end through the real tavolet-cli: models whose screen
// cannot be held, pictures of one pixel in either direction, and tiny files
// that claim huge pictures. The child runs with its address space limited
// to 1 GiB (not under AddressSanitizer, which reserves far more) and a time
// limit; its peak memory is measured either way.

#include "hardening/HardeningSupport.h"
#include "imaging/Framebuffer.h"
#include "output/Lzss.h"
#include "output/Package.h"
#include "support/CliRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a predefined macro and Clang through __has_feature, so both
// spellings are asked and lead to the same switch.
#define TAVOLET_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a preprocessor without __has_feature cannot
// parse the call, even behind a defined() check on the same line.
#define TAVOLET_UNDER_ASAN 1
#endif
#endif

namespace tavolet::hardening {
namespace {

namespace fs = std::filesystem;
using testsupport::CliRun;
using testsupport::CliRunOptions;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

constexpr std::uint64_t kAddressSpaceLimit = std::uint64_t{1} << 30;
constexpr double kFastSeconds = 10.0;  // a Debug or sanitizer build included
// 300 MB of resident memory, well below the address-space limit. An 18000 × 18000 picture at 3
// bytes a pixel is 972 MB, which is still under 1 GiB, so this bound catches a decoder that fills
// such a buffer within the limit.
constexpr long kMostResidentKilobytes = 300 * 1024;
// Far above kFastSeconds, so a run that is merely slow still ends by itself and is reported with
// its real time.
constexpr int kKillAfterSeconds = 60;

// Each run: the address space bounded (not under AddressSanitizer) and a
// kill after kKillAfterSeconds.
CliRun RunCli(std::vector<std::string> args, const fs::path& workDir) {
    CliRunOptions options;
#ifndef TAVOLET_UNDER_ASAN
    // Under AddressSanitizer this option keeps its default, and only the time and resident-memory
    // checks apply.
    options.addressSpaceLimit = kAddressSpaceLimit;
#endif
    options.killAfter = std::chrono::seconds(kKillAfterSeconds);
    return testsupport::RunCli(std::move(args), workDir, options);
}

std::string Show(const CliRun& run) {
    return "exit " + std::to_string(run.exitCode) + " after " + std::to_string(run.seconds) + " s, peak " +
           std::to_string(run.maxResidentKilobytes / 1024) + " MB; stdout: " + run.out + "; stderr: " + run.err;
}

// The slowest run and the largest peak, printed by each test.
struct Extremes;
// Null outside a running test. The pointer is declared before the struct is complete because the
// destructor below has to reset it.
Extremes* gExtremes = nullptr;

// Each test makes one of these on its stack and points gExtremes at it. The destructor also runs
// when an ASSERT leaves the test early, so the note is still printed and the pointer never
// outlives the object.
struct Extremes {
    double seconds = 0;
    long kilobytes = 0;
    ~Extremes() {
        gExtremes = nullptr;
        std::printf("[   NOTE   ] slowest run %.2f s, largest peak %ld MB%s\n", seconds, kilobytes / 1024,
#ifdef TAVOLET_UNDER_ASAN
                    " (no address-space limit under AddressSanitizer)"
#else
                    " (address space limited to 1 GiB)"
#endif
        );
    }
};

// The figures are recorded before anything is checked, so a run that breaks a bound still shows up
// in the closing note.
void ExpectFastAndSmall(const CliRun& run, const std::string& context) {
    if (gExtremes != nullptr) {
        gExtremes->seconds = std::max(gExtremes->seconds, run.seconds);
        gExtremes->kilobytes = std::max(gExtremes->kilobytes, run.maxResidentKilobytes);
    }
    EXPECT_FALSE(run.timedOut) << context;
    EXPECT_LT(run.seconds, kFastSeconds) << context << ": " << Show(run);
    EXPECT_LT(run.maxResidentKilobytes, kMostResidentKilobytes) << context << ": " << Show(run);
}

// ---- pictures made byte by byte ----

void PutLe(Bytes& out, std::uint32_t value, int bytes) {
    // Lowest byte first: 54 in 4 bytes becomes 36 00 00 00. `bytes` must not exceed 4, since
    // shifting a 32-bit value by 32 is undefined.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 24-bit BMP of `width` × `height` pixels of one gray; `claimedWidth` and
// `claimedHeight` go into the header (a tiny file claiming a huge picture
// when they differ).
Bytes Bmp(int width, int height, std::uint8_t gray, std::int32_t claimedWidth, std::int32_t claimedHeight) {
    // BMP rows are padded to a multiple of 4 bytes: 1 pixel gives (3 + 3) / 4 * 4 = 4, and 65000
    // pixels give 195000 with no padding.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // Taken from the real size, not the claimed one, so a 1 × 1 file stays at 54 + 4 = 58 bytes
    // whatever its header says.
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(height);
    Bytes file = {'B', 'M'};
    PutLe(file, static_cast<std::uint32_t>(54 + pixelBytes), 4);
    PutLe(file, 0, 4);
    PutLe(file, 54, 4);
    PutLe(file, 40, 4);
    PutLe(file, static_cast<std::uint32_t>(claimedWidth), 4);
    // The cast keeps the two's complement bits of a negative height, which in a BMP means that the
    // rows are stored from the top down.
    PutLe(file, static_cast<std::uint32_t>(claimedHeight), 4);
    PutLe(file, 1, 2);
    PutLe(file, 24, 2);
    PutLe(file, 0, 4);
    PutLe(file, static_cast<std::uint32_t>(pixelBytes), 4);
    PutLe(file, 2835, 4);
    PutLe(file, 2835, 4);
    PutLe(file, 0, 4);
    PutLe(file, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) file.insert(file.end(), 3, gray);
        // The zero bytes that fill the row up to rowBytes: one for a picture 1 pixel wide, none at
        // 65000.
        file.insert(file.end(), rowBytes - static_cast<std::size_t>(width) * 3, 0);
    }
    return file;
}

Bytes Bmp(int width, int height, std::uint8_t gray) { return Bmp(width, height, gray, width, height); }

// A JPEG segment length is big-endian and counts its own two bytes but not the marker. The 65-byte
// quantization payload is therefore written as 67, or 00 43. A payload may hold at most 65533
// bytes.
void PutSegment(Bytes& out, std::uint8_t marker, const Bytes& payload) {
    out.push_back(0xFF);
    out.push_back(marker);
    out.push_back(static_cast<std::uint8_t>((payload.size() + 2) >> 8));
    out.push_back(static_cast<std::uint8_t>(payload.size() + 2));
    out.insert(out.end(), payload.begin(), payload.end());
}

// A baseline gray JPEG whose header says `width` × `height`; every 8 × 8
// block is flat mid-gray (DC difference 0, then end of block: two 1-bit
// codes). `blocks` says how many blocks the scan holds: all of them for a
// real picture, a few for a file that only claims its size.
Bytes Jpeg(int width, int height, std::size_t blocks) {
    Bytes file = {0xFF, 0xD8};
    // Table 0 with 8-bit entries, all of them 1. The values hardly matter, because every
    // coefficient in the scan is zero.
    Bytes quant = {0x00};
    quant.insert(quant.end(), 64, 1);
    PutSegment(file, 0xDB, quant);
    // The frame header stores height before width, 16 bits each, so neither may exceed 65535;
    // 60000 is written as EA 60. One component with 1 × 1 sampling makes each coded unit a single
    // 8 × 8 block.
    PutSegment(file, 0xC0,
               {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
    for (const std::uint8_t tableClass : {std::uint8_t{0x00}, std::uint8_t{0x10}}) {
        // The class byte is followed by sixteen counts, one for each code length. A single 1-bit
        // code and nothing longer means that the only code is the bit 0, in the DC table and in
        // the AC table alike.
        Bytes table = {tableClass, 1};
        table.insert(table.end(), 15, 0);
        table.push_back(0);  // the one symbol: DC category 0, or AC end of block
        PutSegment(file, 0xC4, table);
    }
    PutSegment(file, 0xDA, {1, 1, 0x00, 0, 63, 0});
    // Four blocks take 8 bits, one zero byte. One block takes 2 bits, and the padding turns its
    // byte into 0xFF >> 2 = 0x3F. A padded byte starts with a zero bit, so the scan never contains
    // 0xFF and needs no byte stuffing.
    const std::size_t bits = 2 * blocks;
    Bytes scan((bits + 7) / 8, 0x00);
    if (bits % 8 != 0) scan.back() = static_cast<std::uint8_t>(0xFF >> (bits % 8));  // padded with ones
    file.insert(file.end(), scan.begin(), scan.end());
    file.push_back(0xFF);
    file.push_back(0xD9);
    return file;
}

// Partly filled blocks count as whole ones: 1 × 1 needs 1 block, and 65000 × 1 needs 8125 × 1.
std::size_t BlocksOf(int width, int height) {
    return static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>((height + 7) / 8);
}

// ---- the catalogue ----

struct Model {
    // Goes into devices.ini as it stands; `name` only serves the failure messages.
    const char* line;
    const char* name;
};

// Ten fields: name, width, height, bits per pixel, package flag, limit,
// message area.
// Screens that cannot be made are not offered at all: they come last in the
// file, so that the models before them keep their places in the list.
const Model kUnmakeableModels[] = {
    {"Zero width:0:600:4:0:0:0:0:0:0", "zero width"},
    {"Zero height:600:0:4:0:0:0:0:0:0", "zero height"},
    {"Negative width:-600:800:4:0:0:0:0:0:0", "negative width"},
    {"Negative height:600:-800:4:1:262144:0:0:0:0", "negative height, package"},
};

// Offered, and refused by the writers.
const Model kHostileModels[] = {
    {"Giant:2000000000:2000000000:8:0:0:0:0:0:0", "2000000000 x 2000000000"},
    {"Giant package:2000000000:2000000000:8:1:262144:0:0:0:0", "2000000000 x 2000000000, package"},
    {"Square:65535:65535:8:0:0:0:0:0:0", "65535 x 65535 at 8 bpp"},
    {"Square package:65535:65535:8:1:262144:0:0:0:0", "65535 x 65535 at 8 bpp, package"},
    {"Overflow:2147483647:2147483647:1:0:0:0:0:0:0", "int32 max squared"},
    {"Just over:8193:8192:8:0:0:0:0:0:0", "one column over 64 MiB"},
};

// The numbers repeat those in `line`, so that a test can build the matching DeviceInfo without
// parsing. Change both together.
struct GoodModel {
    const char* line;
    OutputKind kind;
    int width, height, bitsPerPixel;
};

// The order matters: the test of claimed sizes takes the first three entries by index, which gives
// it both card models and one package model.
const GoodModel kGoodModels[] = {
    {"Card 8bpp:50:40:8:0:0:0:0:0:0", OutputKind::CardFiles, 50, 40, 8},
    {"Card 4bpp:600:800:4:0:0:0:0:0:0", OutputKind::CardFiles, 600, 800, 4},
    {"Package 8bpp:50:40:8:1:262144:0:0:0:0", OutputKind::FirmwarePackage, 50, 40, 8},
    {"Package 4bpp:600:800:4:1:262144:0:0:0:0", OutputKind::FirmwarePackage, 600, 800, 4},
};

// HostileIndex, GoodIndex and UnmakeableLine rely on this order and on each model taking exactly
// one line.
std::string Catalogue() {
    std::string text;
    for (const Model& model : kHostileModels) text += std::string(model.line) + "\n";
    for (const GoodModel& model : kGoodModels) text += std::string(model.line) + "\n";
    for (const Model& model : kUnmakeableModels) text += std::string(model.line) + "\n";
    return text;
}

// List positions start at 1. With six hostile and four good models, the hostile ones are 1 to 6
// and the good ones 7 to 10.
int HostileIndex(std::size_t i) { return static_cast<int>(i) + 1; }
int GoodIndex(std::size_t i) { return static_cast<int>(std::size(kHostileModels) + i) + 1; }
int UnmakeableLine(std::size_t i) {
    return static_cast<int>(std::size(kHostileModels) + std::size(kGoodModels) + i) + 1;
}

// A work folder with devices.ini and a card folder holding old files.
struct Workbench {
    // Must be declared before `card`, whose initializer uses it; members are initialized in
    // declaration order.
    TempFolder folder;
    fs::path card = folder.path() / "card";
    Workbench() {
        // The temporary stream is closed at the end of this statement, so the catalogue is
        // complete before any child reads it.
        std::ofstream(folder.path() / "devices.ini", std::ios::binary) << Catalogue();
        fs::create_directories(card / "jinke" / "logo");
        WriteFileBytes(card / "jinke" / "logo" / "logo.bin", Bytes(100, 0x12));
        WriteFileBytes(card / "ZOVIDERE.LST", testsupport::BytesOf("old list"));
    }
    // Written next to the card folder, not into it, so adding a picture does not alter a snapshot
    // of the card.
    fs::path picture(const std::string& name, const Bytes& bytes) const {
        const fs::path path = folder.path() / name;
        WriteFileBytes(path, bytes);
        return path;
    }
    // Passes a startup picture only; the shutdown half of logo.bin is left to the program.
    CliRun make(int modelIndex, const fs::path& startup) const {
        return RunCli({"make", "--catalogue", (folder.path() / "devices.ini").string(), "--model-index",
                       std::to_string(modelIndex), "--card", card.string(), "--startup", startup.string()},
                      folder.path());
    }
};

// Six models with three pictures make 18 runs. The tall and wide pictures are there so that a
// refusal cannot depend on an ordinary picture shape.
TEST(CliHostileSizes, ModelsWhoseScreenCannotBeHeldAreRefused) {
    Extremes extremes;
    gExtremes = &extremes;
    Workbench bench;
    const fs::path pictures[] = {bench.picture("one.bmp", Bmp(1, 1, 0)), bench.picture("tall.bmp", Bmp(1, 65000, 0)),
                                 bench.picture("wide.bmp", Bmp(65000, 1, 0))};
    // Taken once, after the old files are in place. Every refused run has to leave exactly this
    // state, so the runs can share one card.
    const std::vector<std::string> cardBefore = Snapshot(bench.card);
    for (std::size_t i = 0; i < std::size(kHostileModels); ++i) {
        for (const fs::path& picture : pictures) {
            const std::string context = std::string(kHostileModels[i].name) + " with " + picture.filename().string();
            const CliRun run = bench.make(HostileIndex(i), picture);
            for (std::size_t u = 0; u < std::size(kUnmakeableModels); ++u) {
                EXPECT_NE(run.err.find(" " + std::to_string(UnmakeableLine(u)) + " "), std::string::npos)
                    << kUnmakeableModels[u].name << " is not reported as skipped: " << Show(run);
            }
            EXPECT_EQ(run.exitCode, 1) << context << ": " << Show(run);
            EXPECT_NE(run.err.find(kTextNoScreenLayout), std::string::npos) << context << ": " << Show(run);
            EXPECT_EQ(run.out.find(kTextWritten), std::string::npos) << context;
            ExpectFastAndSmall(run, context);
            EXPECT_EQ(Snapshot(bench.card), cardBefore) << context << ": the card was touched";
        }
    }
}

// The picture as the fit places it: fitW × fitH at the centre, one level.
void ExpectFlatPictureOnFrame(std::span<const std::uint8_t> frame, const GoodModel& model, int pictureWidth,
                              int pictureHeight, const std::string& context) {
    // Only a picture wider than the screen is scaled. On a 50 × 40 screen, 1 × 65000 keeps its
    // width and is cut to 40 rows in column 24, while 65000 × 1 gets a height of 50 * 1 / 65000 =
    // 0 and leaves the screen white.
    int fitW = pictureWidth;
    int fitH = pictureHeight;
    if (model.width < pictureWidth) {
        fitH = static_cast<int>(static_cast<std::int64_t>(model.width) * pictureHeight / pictureWidth);
        fitW = model.width;
    }
    fitH = std::min(fitH, model.height);
    if (fitH <= 0) fitW = fitH = 0;  // an empty working bitmap: nothing drawn
    const int left = (model.width - fitW) / 2;
    const int top = (model.height - fitH) / 2;
    // The highest level is white: 255 at 8 bits per pixel, 15 at 4.
    const int white = (1 << model.bitsPerPixel) - 1;
    std::optional<int> pictureLevel;
    int wrong = 0;
    for (int y = 0; y < model.height; ++y) {
        for (int x = 0; x < model.width; ++x) {
            // The index counts pixels through the whole frame, with no padding between rows. The
            // ASSERT below leaves only this helper, not the test that called it.
            const auto level = UnpackPixel(frame, static_cast<std::uint64_t>(y) * model.width + x, model.bitsPerPixel);
            ASSERT_TRUE(level.has_value()) << context;
            const bool inside = x >= left && x < left + fitW && y >= top && y < top + fitH;
            // The first pixel inside sets the level for the rest. The exact gray is not
            // prescribed, only that it is uniform and not white.
            if (inside && !pictureLevel) pictureLevel = *level;
            const bool right = inside ? (*level == *pictureLevel && *level != white) : *level == white;
            // Reports the first three wrong pixels and goes on counting, so a bad frame does not
            // flood the log.
            if (!right && ++wrong <= 3) ADD_FAILURE() << context << ": pixel " << x << "," << y << " level " << *level;
        }
    }
    EXPECT_EQ(wrong, 0) << context;
}

// Six pictures on four models make 24 runs, and the written files are unpacked again and compared
// pixel by pixel.
TEST(CliHostileSizes, PicturesOfOnePixelInEitherDirection) {
    Extremes extremes;
    gExtremes = &extremes;
    Workbench bench;
    struct Picture {
        std::string name;
        Bytes bytes;
        int width, height;
    };
    const Picture pictures[] = {
        {"one.bmp", Bmp(1, 1, 0), 1, 1},
        {"tall.bmp", Bmp(1, 65000, 0), 1, 65000},
        {"wide.bmp", Bmp(65000, 1, 0), 65000, 1},
        {"one.jpg", Jpeg(1, 1, BlocksOf(1, 1)), 1, 1},
        {"tall.jpg", Jpeg(1, 65000, BlocksOf(1, 65000)), 1, 65000},
        {"wide.jpg", Jpeg(65000, 1, BlocksOf(65000, 1)), 65000, 1},
    };
    for (const Picture& picture : pictures) {
        const fs::path file = bench.picture(picture.name, picture.bytes);
        for (std::size_t i = 0; i < std::size(kGoodModels); ++i) {
            const GoodModel& model = kGoodModels[i];
            const std::string context = picture.name + " on " + model.line;
            // Starts from an empty card, so the files checked below can only come from this run.
            fs::remove_all(bench.card);
            fs::create_directory(bench.card);
            const CliRun run = bench.make(GoodIndex(i), file);
            // An ASSERT, because everything after it reads files that a failed run would not have
            // written.
            ASSERT_EQ(run.exitCode, 0) << context << ": " << Show(run);
            EXPECT_NE(run.out.find(kTextWritten), std::string::npos) << context;
            ExpectFastAndSmall(run, context);
            const DeviceInfo device = Device(model.kind, model.width, model.height, model.bitsPerPixel);
            const std::size_t frameSize = static_cast<std::size_t>(FramebufferSize(device).value());
            if (model.kind == OutputKind::CardFiles) {
                const Bytes logo = ReadFileBytes(LogoBinOf(bench.card));
                // Two frames, startup first: at 600 × 800 and 4 bits per pixel that is 2 × 240000
                // bytes.
                ASSERT_EQ(logo.size(), 2 * frameSize) << context;
                ExpectFlatPictureOnFrame(std::span(logo).first(frameSize), model, picture.width, picture.height,
                                         context);
                EXPECT_TRUE(std::all_of(logo.begin() + static_cast<std::ptrdiff_t>(frameSize), logo.end(),
                                        [](std::uint8_t b) { return b == 0xFF; }))
                    << context << ": the shutdown half is white";
                // The digest covers both halves, and logo.md5 must hold the hex text alone,
                // without a line end.
                EXPECT_EQ(ReadFileBytes(LogoMd5Of(bench.card)),
                          testsupport::BytesOf(testsupport::OpenSslMd5Hex(logo.data(), logo.size())))
                    << context;
            } else {
                const Bytes package = ReadFileBytes(PackageOf(bench.card));
                const std::size_t stream = kPackageHeaderSize + kPictureStreamOffset;
                // Also keeps `package.size() - stream` below from wrapping around.
                ASSERT_GT(package.size(), stream) << context;
                Bytes frame(frameSize);
                const LzssDecodeResult decoded =
                    LzssDecode(package.data() + stream, package.size() - stream, frame.data(), frame.size());
                // A short stream would leave the rest of `frame` at zero, so the full length is
                // required before any pixel is judged.
                ASSERT_EQ(decoded.produced, frameSize) << context;
                ExpectFlatPictureOnFrame(frame, model, picture.width, picture.height, context);
            }
        }
    }
}

TEST(CliHostileSizes, TinyFilesClaimingHugePicturesAreRefused) {
    Extremes extremes;
    gExtremes = &extremes;
    Workbench bench;
    struct Claim {
        std::string name;
        Bytes bytes;
    };
    const Claim claims[] = {
        {"claims-60000.bmp", Bmp(1, 1, 0, 60000, 60000)},
        {"claims-60000-top-down.bmp", Bmp(1, 1, 0, 60000, -60000)},
        {"claims-18000.bmp", Bmp(1, 1, 0, 18000, 18000)},  // below any pixel cap: 972 MB of pixels
        {"claims-1x300000000.bmp", Bmp(1, 1, 0, 1, 300000000)},
        {"claims-0-wide.bmp", Bmp(1, 1, 0, 0, 5)},
        {"claims-60000.jpg", Jpeg(60000, 60000, 4)},
        {"claims-16000.jpg", Jpeg(16000, 16000, 4)},        // 768 MB of pixels, 4 blocks of data
        {"claims-20000x15000.jpg", Jpeg(20000, 15000, 4)},  // 900 MB of pixels
    };
    const std::vector<std::string> cardBefore = Snapshot(bench.card);
    for (const Claim& claim : claims) {
        const fs::path file = bench.picture(claim.name, claim.bytes);
        // Guards the premise of the test: the BMP files are 58 bytes long and the JPEG files 141.
        EXPECT_LT(claim.bytes.size(), 200u);
        for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
            const std::string context = claim.name + " on " + kGoodModels[i].line;
            const CliRun run = bench.make(GoodIndex(i), file);
            EXPECT_EQ(run.exitCode, 1) << context << ": " << Show(run);
            // The message has to name the picture, so a refusal for some other reason does not
            // pass.
            EXPECT_NE(run.err.find(claim.name), std::string::npos) << context << ": names the file; " << Show(run);
            EXPECT_EQ(run.out.find(kTextWritten), std::string::npos) << context;
            ExpectFastAndSmall(run, context);
            EXPECT_EQ(Snapshot(bench.card), cardBefore) << context << ": the card was touched";
        }
    }
}

}  // namespace
}  // namespace tavolet::hardening
