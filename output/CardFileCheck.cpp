#include "output/CardFileCheck.h"

#include "catalogue/NameText.h"
#include "imaging/Framebuffer.h"
#include "imaging/Render.h"
#include "output/Lzss.h"
#include "output/Md5.h"
#include "output/Package.h"
#include "output/PackageLayout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace tavolet {

namespace {

// A pair (2 stream bytes) yields at most 18 bytes, a literal 1 for 1: no
// stream gives more than 9 bytes per stream byte.
constexpr std::uint64_t kLzssMaxGrowth = 9;

std::string Hex(std::uint64_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return "0x" + text;
}

std::string Num(std::uint64_t value) { return std::to_string(value); }
std::string Num(std::int64_t value) { return std::to_string(value); }
std::string Num(int value) { return std::to_string(value); }
std::string Num(unsigned value) { return std::to_string(value); }

std::string Quoted(std::string_view bytes) { return "\"" + PrintableText(bytes) + "\""; }

// A zero-terminated text of the format, without its zero.
template <std::size_t N>
std::string TextOf(const std::array<std::uint8_t, N>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()));
}

std::string ModelName(const DeviceInfo& model) { return Quoted(DisplayNameUtf8(model.name)); }

std::string Screen(std::int64_t width, std::int64_t height, std::int64_t bitsPerPixel) {
    return Num(width) + " × " + Num(height) + " at " + Num(bitsPerPixel) + " bits per pixel";
}

bool AllBytes(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t b) { return b == value; });
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The bits of pixel `pos` exactly as stored (a 3-bit level takes a nibble).
// Empty when the pixel's byte is not in the frame.
std::optional<unsigned> StoredBits(std::span<const std::uint8_t> frame, std::uint64_t pos, int bitsPerPixel,
                                   unsigned& fieldMask) {
    const auto field = PixelFieldOf(pos, bitsPerPixel);
    if (!field) return std::nullopt;
    fieldMask = field->mask;
    if (field->byte >= frame.size()) return std::nullopt;
    return (frame[field->byte] >> field->shift) & field->mask;
}

// One line about what a frame shows: blank, or where the pixels that are not
// the writer's fill lie. At 3 bits per pixel a nibble is an even level or the
// fill; anything else cannot come from a writer.
void DescribeFrame(const InspectedFrame& frame, InspectionReport& report) {
    const std::int64_t width = frame.width;
    const std::int64_t height = frame.height;
    std::int64_t left = width, top = height, right = -1, bottom = -1;
    std::uint64_t oddNibbles = 0;
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            unsigned mask = 0;
            const auto bits =
                StoredBits(frame.bytes, static_cast<std::uint64_t>(y * width + x), frame.bitsPerPixel, mask);
            if (!bits || *bits == mask) continue;
            if (frame.bitsPerPixel == 3 && (*bits & 1) != 0) ++oddNibbles;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        report.fact(frame.name + " frame: blank (every pixel is the white fill)");
    } else {
        report.fact(frame.name + " frame: pixels other than the white fill span " + Num(right - left + 1) + " × " +
                    Num(bottom - top + 1) + " at " + Num(left) + "," + Num(top) + " of the " + Num(width) + " × " +
                    Num(height) + " screen");
    }
    if (oddNibbles != 0) {
        report.fail(frame.name + " frame: " + Num(oddNibbles) +
                    " pixels hold an odd nibble other than the fill (3-bit levels are stored doubled)");
    }
}

InspectionReport InspectFile(const std::filesystem::path& file, bool package, const DeviceInfo* model) {
    InspectionReport report;
    const BoundedFile content = ReadBoundedFile(file);
    if (!content.ok()) {
        report.fail(content.error);
        return report;
    }
    if (package) {
        report.heading("Package " + PrintablePath(file) + " (" + Num(static_cast<std::uint64_t>(content.bytes.size())) +
                       " bytes)");
        report.append(InspectPackage(content.bytes, model));
        return report;
    }
    report.heading("Card logo file " + PrintablePath(file) + " (" +
                   Num(static_cast<std::uint64_t>(content.bytes.size())) + " bytes)");
    const std::filesystem::path md5Path = file.parent_path() / kLogoMd5FileName;
    std::optional<std::string> md5Text;
    std::error_code error;
    if (std::filesystem::exists(md5Path, error)) {
        // logo.md5 is 32 bytes; a bit more is read so that a longer one is told apart.
        const BoundedFile md5 = ReadBoundedFile(md5Path, 4096);
        if (md5.ok()) {
            md5Text = std::string(md5.bytes.begin(), md5.bytes.end());
        } else {
            report.fail(md5.error);
        }
    }
    report.append(InspectCardLogo(content.bytes, md5Text, model));
    return report;
}

// A file given by name: a .pak is a package, logo.bin card logo files; any
// other name is told by the package magic.
bool LooksLikePackage(const std::filesystem::path& file) {
    const std::string name = LowerAscii(file.filename().string());
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".pak") == 0) return true;
    if (name == kLogoBinFileName) return false;
    std::ifstream in(file, std::ios::binary);
    std::array<char, kMagic.size()> magic{};
    in.seekg(static_cast<std::streamoff>(kMagicOffset));
    if (!in.read(magic.data(), static_cast<std::streamsize>(magic.size()))) return false;
    return std::memcmp(magic.data(), kMagic.data(), kMagic.size()) == 0;
}

}  // namespace

bool InspectionReport::ok() const {
    return std::none_of(lines.begin(), lines.end(),
                        [](const InspectionLine& line) { return line.kind == InspectionLine::Kind::Fail; });
}

std::vector<std::string> InspectionReport::failures() const {
    std::vector<std::string> texts;
    for (const InspectionLine& line : lines) {
        if (line.kind == InspectionLine::Kind::Fail) texts.push_back(line.text);
    }
    return texts;
}

void InspectionReport::heading(std::string text) { lines.push_back({InspectionLine::Kind::Heading, std::move(text)}); }
void InspectionReport::fact(std::string text) { lines.push_back({InspectionLine::Kind::Fact, std::move(text)}); }
void InspectionReport::pass(std::string text) { lines.push_back({InspectionLine::Kind::Pass, std::move(text)}); }
void InspectionReport::fail(std::string text) { lines.push_back({InspectionLine::Kind::Fail, std::move(text)}); }

void InspectionReport::append(InspectionReport other) {
    for (InspectionLine& line : other.lines) lines.push_back(std::move(line));
    for (InspectedFrame& frame : other.frames) frames.push_back(std::move(frame));
}

std::optional<std::uint32_t> PackageStreamLength(std::uint16_t packedLength, std::uint32_t paddedLength) {
    for (std::uint64_t length = packedLength; kPictureStreamOffset + length <= paddedLength; length += 0x10000) {
        const std::uint64_t payload = kPictureStreamOffset + length;
        if (PaddedLength(static_cast<std::uint32_t>(payload)) == paddedLength) {
            return static_cast<std::uint32_t>(length);
        }
    }
    return std::nullopt;
}

InspectionReport InspectPackage(std::span<const std::uint8_t> file, const DeviceInfo* model) {
    InspectionReport report;
    const auto header = ParsePackageHeader(file);
    if (!header) {
        report.fail("file is truncated: " + Num(static_cast<std::uint64_t>(file.size())) +
                    " bytes, shorter than the 1024-byte package header");
        return report;
    }

    if (!header->payloadNameEnded) {
        report.fail("payload name " + Quoted(header->payloadName) + " has no zero byte within its 14 bytes");
    } else if (header->payloadName != kPackagePayloadName) {
        report.fail("payload name is " + Quoted(header->payloadName) + ", expected " + Quoted(kPackagePayloadName));
    } else {
        report.pass("payload name " + Quoted(kPackagePayloadName));
    }
    if (header->magicOk) {
        report.pass("magic " + Quoted(TextOf(kMagic)) + " at offset " + Num(std::uint64_t{kMagicOffset}));
    } else {
        report.fail(
            "wrong magic at offset " + Num(std::uint64_t{kMagicOffset}) + ": " +
            Quoted(std::string_view(reinterpret_cast<const char*>(file.data() + kMagicOffset), kMagic.size() - 1)) +
            " instead of " + Quoted(TextOf(kMagic)));
    }
    if (header->payloadAddress == kPictureResourceAddress) {
        report.pass("payload address " + Hex(header->payloadAddress, 6));
    } else {
        report.fail("payload address is " + Hex(header->payloadAddress, 6) + ", expected " +
                    Hex(kPictureResourceAddress, 6));
    }
    if (!header->restIsZero) report.fail("unused header bytes are not zero");

    const std::uint32_t padded = header->paddedLength;
    if (padded == 0 || padded % 256 != 0) {
        report.fail("padded length " + Num(padded) + " is not a positive multiple of 256");
    }
    const std::uint64_t expectedLength = std::uint64_t{kPackageHeaderSize} + padded;
    const std::uint64_t fileLength = file.size();
    if (fileLength == expectedLength) {
        report.pass("file length " + Num(fileLength) + " = 1024 + padded length " + Num(padded));
    } else if (fileLength < expectedLength) {
        report.fail("file is truncated: " + Num(fileLength) + " bytes, the header announces 1024 + " + Num(padded) +
                    " = " + Num(expectedLength));
    } else {
        report.fail("file is " + Num(fileLength - expectedLength) + " bytes longer than 1024 + padded length " +
                    Num(padded));
    }

    const std::span<const std::uint8_t> payload = file.subspan(
        kPackageHeaderSize, static_cast<std::size_t>(std::min(fileLength, expectedLength)) - kPackageHeaderSize);
    const bool payloadComplete = payload.size() == padded;
    if (payloadComplete) {
        const std::uint16_t sum = Checksum16(payload.data(), static_cast<std::int32_t>(payload.size()));
        if (sum == header->checksum) {
            report.pass("checksum " + Hex(sum, 4) + " matches the payload");
        } else {
            report.fail("checksum mismatch: the header holds " + Hex(header->checksum, 4) + ", the payload gives " +
                        Hex(sum, 4));
        }
    } else {
        report.fact("checksum " + Hex(header->checksum, 4) + " not checked: the payload is incomplete");
    }

    if (payload.size() < kResourceBlockSize) {
        report.fail("payload ends after " + Num(static_cast<std::uint64_t>(payload.size())) + " bytes, inside the " +
                    Quoted(TextOf(kResourceName)) + " block");
        return report;
    }
    std::array<std::uint8_t, kResourceBlockSize> block{};
    FillResourceBlock(block.data());
    const auto difference = std::mismatch(block.begin(), block.end(), payload.begin());
    if (difference.first == block.end()) {
        report.pass(Quoted(TextOf(kResourceName)) + " block");
    } else {
        report.fail(Quoted(TextOf(kResourceName)) + " block differs at payload offset " +
                    Num(static_cast<std::int64_t>(difference.first - block.begin())));
    }

    const auto picture = ParsePictureHeader(payload);
    if (!picture) {
        report.fail("payload ends after " + Num(static_cast<std::uint64_t>(payload.size())) +
                    " bytes, inside the picture header");
        return report;
    }
    report.fact("picture header: " + Num(unsigned{picture->version}) + ", width " + Num(unsigned{picture->width}) +
                ", " + Num(unsigned{picture->bitsPerPixel}) + " bits per pixel, " +
                Num(unsigned{picture->bytesPerRow}) + " bytes per row, height " + Num(unsigned{picture->height}) +
                ", packed length " + Num(unsigned{picture->packedLength}));
    bool headerSound = true;
    if (picture->version != 1) {
        report.fail("picture header begins with " + Num(unsigned{picture->version}) + ", expected 1");
        headerSound = false;
    }
    if (picture->tagOk) {
        report.pass("tag " + Quoted(TextOf(kPictureTag)));
    } else {
        report.fail("the picture header's tag is not " + Quoted(TextOf(kPictureTag)) + " followed by zero bytes");
    }
    if (!picture->reservedZero) report.fail("picture header bytes 12 to 15 are not zero");
    const int bpp = picture->bitsPerPixel;
    if (!HasPixelLayout(bpp)) {
        report.fail(Num(bpp) + " bits per pixel has no framebuffer layout");
        headerSound = false;
    } else if (const std::int32_t rowBytes = *BytesPerRow(picture->width, bpp);
               picture->bytesPerRow != static_cast<std::uint16_t>(rowBytes)) {
        report.fail("bytes per row is " + Num(unsigned{picture->bytesPerRow}) + ", width " +
                    Num(unsigned{picture->width}) + " at " + Num(bpp) + " bits per pixel gives " + Num(rowBytes));
    }

    // Where the stream ends: the header keeps its low 16 bits only.
    const std::size_t available = payload.size() - kPictureStreamOffset;
    std::size_t streamLength = std::min<std::size_t>(picture->packedLength, available);
    if (const auto length = PackageStreamLength(picture->packedLength, padded)) {
        streamLength = std::min<std::size_t>(*length, available);
        const std::uint64_t payloadLength = kPictureStreamOffset + std::uint64_t{*length};
        if (*length != picture->packedLength) {
            report.fact("stream length " + Num(std::uint64_t{*length}) + " (the header holds its low 16 bits)");
        }
        const std::span<const std::uint8_t> fill =
            payload.subspan(std::min<std::size_t>(payload.size(), static_cast<std::size_t>(payloadLength)));
        if (AllBytes(fill, 0xFF)) {
            report.pass("payload of " + Num(payloadLength) + " bytes, filled with " + Num(padded - payloadLength) +
                        " bytes 0xFF");
        } else {
            report.fail("the fill after the stream is not all 0xFF");
        }
        if (model && payloadLength >= static_cast<std::uint64_t>(std::max<std::int32_t>(model->maxPackageSize, 0))) {
            report.fail("payload of " + Num(payloadLength) + " bytes is not below the limit of " + ModelName(*model) +
                        ", " + Num(std::int64_t{model->maxPackageSize}) + " bytes");
        }
    } else {
        report.fail("packed length " + Num(unsigned{picture->packedLength}) +
                    " does not agree with the padded length " + Num(padded));
    }

    if (model) {
        if (model->kind != OutputKind::FirmwarePackage) {
            report.fail("model " + ModelName(*model) + " takes " + KindInfo(model->kind).takes + ", not a package");
        }
        if (picture->width == model->width && picture->height == model->height &&
            picture->bitsPerPixel == model->bitsPerPixel) {
            report.pass("screen " + Screen(picture->width, picture->height, bpp) + " as model " + ModelName(*model));
        } else {
            report.fail("the picture is " + Screen(picture->width, picture->height, bpp) + ", model " +
                        ModelName(*model) + " has " + Screen(model->width, model->height, model->bitsPerPixel));
        }
    }

    if (!headerSound) return report;
    DeviceInfo screen;
    screen.width = picture->width;
    screen.height = picture->height;
    screen.bitsPerPixel = bpp;
    const auto frameSize = FramebufferSize(screen);
    if (!frameSize || *frameSize <= 0) {
        report.fail("a screen of " + Screen(picture->width, picture->height, bpp) + " has no framebuffer");
        return report;
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(*frameSize);
    // Refused before anything is allocated: the stream cannot be that large.
    if (frameBytes > kLzssMaxGrowth * streamLength) {
        report.fail("the LZSS stream of " + Num(static_cast<std::uint64_t>(streamLength)) +
                    " bytes cannot hold a framebuffer of " + Num(frameBytes) + " bytes");
        return report;
    }
    InspectedFrame frame;
    frame.name = "startup";
    frame.width = picture->width;
    frame.height = picture->height;
    frame.bitsPerPixel = bpp;
    frame.bytes.resize(static_cast<std::size_t>(frameBytes));
    const std::span<const std::uint8_t> stream = payload.subspan(kPictureStreamOffset, streamLength);
    const LzssDecodeResult decoded = LzssDecode(stream.data(), stream.size(), frame.bytes.data(), frame.bytes.size());
    bool frameComplete = decoded.produced == frame.bytes.size();
    if (frameComplete && !decoded.outputFull && !decoded.truncatedItem && decoded.consumed == stream.size()) {
        report.pass("the LZSS stream of " + Num(static_cast<std::uint64_t>(stream.size())) +
                    " bytes decodes to exactly one framebuffer of " + Num(frameBytes) + " bytes");
    } else if (decoded.outputFull || (frameComplete && decoded.consumed < stream.size())) {
        report.fail("the LZSS stream holds more than one framebuffer: " + Num(frameBytes) + " bytes came from " +
                    Num(static_cast<std::uint64_t>(decoded.consumed)) + " of its " +
                    Num(static_cast<std::uint64_t>(stream.size())) + " bytes");
    } else if (decoded.truncatedItem) {
        report.fail("the LZSS stream ends inside an item, after " + Num(static_cast<std::uint64_t>(decoded.produced)) +
                    " of " + Num(frameBytes) + " bytes");
        frameComplete = false;
    } else {
        report.fail("the LZSS stream decodes to " + Num(static_cast<std::uint64_t>(decoded.produced)) +
                    " bytes, one framebuffer is " + Num(frameBytes));
    }
    if (frameComplete) {
        DescribeFrame(frame, report);
        report.frames.push_back(std::move(frame));
    }
    return report;
}

InspectionReport InspectCardLogo(std::span<const std::uint8_t> logoBin, const std::optional<std::string>& md5Text,
                                 const DeviceInfo* model) {
    InspectionReport report;
    const std::string digest = Md5Hex(logoBin.data(), logoBin.size());
    if (!md5Text) {
        report.fail("logo.md5 is missing");
    } else {
        const std::string& text = *md5Text;
        const bool hex = std::all_of(text.begin(), text.end(),
                                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
        if (text.size() != 32 || !hex) {
            std::string why = "logo.md5 must be 32 lower-case hexadecimal characters without a line end, it holds " +
                              Num(static_cast<std::uint64_t>(text.size())) + " bytes";
            if (text.size() > 32 && text.compare(0, 32, digest) == 0) why += " (the digest of logo.bin, then more)";
            report.fail(why);
        } else if (text == digest) {
            report.pass("MD5 " + digest + " in logo.md5 matches logo.bin");
        } else {
            report.fail("MD5 mismatch: logo.md5 holds " + text + ", logo.bin gives " + digest);
        }
    }

    if (!model) {
        report.fact("give the model (--model or --model-index) to check the length and the two frames");
        return report;
    }
    if (model->kind != OutputKind::CardFiles) {
        report.fail("model " + ModelName(*model) + " takes " + KindInfo(model->kind).takes + ", not card logo files");
    }
    const auto frameSize = FramebufferSize(*model);
    if (!frameSize || *frameSize <= 0) {
        report.fail("model " + ModelName(*model) + " (" + Screen(model->width, model->height, model->bitsPerPixel) +
                    ") has no framebuffer layout");
        return report;
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(*frameSize);
    if (logoBin.size() != 2 * frameBytes) {
        report.fail("logo.bin is " + Num(static_cast<std::uint64_t>(logoBin.size())) + " bytes, model " +
                    ModelName(*model) + " needs 2 × " + Num(frameBytes) + " = " + Num(2 * frameBytes));
        return report;
    }
    report.pass("length " + Num(2 * frameBytes) + " = 2 × frame size " + Num(frameBytes) + " of model " +
                ModelName(*model));
    const char* names[] = {"startup", "shutdown"};
    for (std::size_t i = 0; i < 2; ++i) {
        InspectedFrame frame;
        frame.name = names[i];
        frame.width = model->width;
        frame.height = model->height;
        frame.bitsPerPixel = model->bitsPerPixel;
        const auto half = logoBin.subspan(i * frameBytes, static_cast<std::size_t>(frameBytes));
        frame.bytes.assign(half.begin(), half.end());
        DescribeFrame(frame, report);
        report.frames.push_back(std::move(frame));
    }
    return report;
}

InspectionReport InspectCardPath(const std::filesystem::path& path, const DeviceInfo* model) {
    InspectionReport report;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        report.fail(PrintablePath(path) + " does not exist");
        return report;
    }
    if (!std::filesystem::is_directory(status)) {
        report.append(InspectFile(path, LooksLikePackage(path), model));
        return report;
    }

    const std::filesystem::path logoBin = CardLogoBinPath(path);
    const std::filesystem::path package = CardPackagePath(path);
    const bool haveLogoBin = std::filesystem::exists(logoBin, error);
    const bool havePackage = std::filesystem::exists(package, error);
    if (model) {
        // The card is checked for what this model's writer makes.
        const bool wantPackage = model->kind == OutputKind::FirmwarePackage;
        const std::filesystem::path& file = wantPackage ? package : logoBin;
        if (!(wantPackage ? havePackage : haveLogoBin)) {
            report.fail("no " + std::string(wantPackage ? kPackageFileName : kLogoBinShownPath) + " in " +
                        PrintablePath(path) + " (model " + ModelName(*model) + ")");
            return report;
        }
        report.append(InspectFile(file, wantPackage, model));
        return report;
    }
    if (!haveLogoBin && !havePackage) {
        report.fail(std::string("no ") + kLogoBinShownPath + " and no " + kPackageFileName + " in " +
                    PrintablePath(path));
        return report;
    }
    if (haveLogoBin) report.append(InspectFile(logoBin, false, nullptr));
    if (havePackage) {
        InspectionReport packageReport = InspectFile(package, true, nullptr);
        // Both kinds on one card: keep the package's frame apart from logo.bin's.
        if (haveLogoBin) {
            for (InspectedFrame& frame : packageReport.frames) frame.name = "package-" + frame.name;
        }
        report.append(std::move(packageReport));
    }
    return report;
}

std::vector<std::uint8_t> FrameGrays(const InspectedFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return {};
    const std::uint64_t pixels = static_cast<std::uint64_t>(frame.width) * static_cast<std::uint64_t>(frame.height);
    std::vector<std::uint8_t> grays(static_cast<std::size_t>(pixels), 255);
    for (std::uint64_t pos = 0; pos < pixels; ++pos) {
        const auto level = UnpackPixel(frame.bytes, pos, frame.bitsPerPixel);
        if (level)
            grays[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(PreviewGray(*level, frame.bitsPerPixel));
    }
    return grays;
}

BoundedFile ReadBoundedFile(const std::filesystem::path& path, std::uint64_t limit) {
    BoundedFile result;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        result.error = PrintablePath(path) + " does not exist";
        return result;
    }
    // Devices and pipes could be endless or block.
    if (!std::filesystem::is_regular_file(status)) {
        result.error = PrintablePath(path) + " is not a regular file";
        return result;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        result.error = "cannot read " + PrintablePath(path) + ": " + error.message();
        return result;
    }
    if (size > limit) {
        result.error = PrintablePath(path) + " is " + Num(static_cast<std::uint64_t>(size)) +
                       " bytes, larger than the " + Num(limit) + " bytes a card file can have: not read";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + PrintablePath(path);
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(size));
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grows meanwhile is read up to the size seen; one that
    // shrank is what it is now.
    if (in.bad()) {
        result.bytes.clear();
        result.error = "cannot read " + PrintablePath(path);
    }
    return result;
}

std::string PrintableText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Whole valid UTF-8 sequences pass; anything else is escaped byte by byte.
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
        const bool control = byte < 0x20 || byte == 0x7F;
        if (!control && length != 0 && i + length <= bytes.size() && IsValidUtf8(bytes.substr(i, length))) {
            text.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        static const char kDigits[] = "0123456789abcdef";
        text += "\\x";
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
        ++i;
    }
    return text;
}

std::string PrintablePath(const std::filesystem::path& path) { return PrintableText(path.string()); }

}  // namespace tavolet
