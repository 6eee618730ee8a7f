// The checks of a ZOVIDERE.PAK in memory: the package header, the picture
// resource's block and header, then the LZSS stream, in this order; each
// adds its lines to the report.

#include "output/CardFileCheck.h"

#include "imaging/Framebuffer.h"
#include "output/InspectionText.h"
#include "output/Lzss.h"
#include "output/Package.h"
#include "output/PackageLayout.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavolet {

using namespace inspection;

namespace {

// A pair (2 stream bytes) yields at most 18 bytes, a literal 1 for 1: no
// stream gives more than 9 bytes per stream byte.
constexpr std::uint64_t kLzssMaxGrowth = 9;

// The 1024-byte header's fields and the file's length against them. Returns
// the payload, as far as the file holds it.
std::span<const std::uint8_t> CheckPackageHeader(std::span<const std::uint8_t> file, const PackageHeaderFields& header,
                                                 InspectionReport& report) {
    if (!header.payloadNameEnded) {
        report.fail("payload name " + Quoted(header.payloadName) + " has no zero byte within its 14 bytes");
    } else if (header.payloadName != kPackagePayloadName) {
        report.fail("payload name is " + Quoted(header.payloadName) + ", expected " + Quoted(kPackagePayloadName));
    } else {
        report.pass("payload name " + Quoted(kPackagePayloadName));
    }
    if (header.magicOk) {
        report.pass("magic " + Quoted(TextOf(kMagic)) + " at offset " + Num(std::uint64_t{kMagicOffset}));
    } else {
        report.fail(
            "wrong magic at offset " + Num(std::uint64_t{kMagicOffset}) + ": " +
            Quoted(std::string_view(reinterpret_cast<const char*>(file.data() + kMagicOffset), kMagic.size() - 1)) +
            " instead of " + Quoted(TextOf(kMagic)));
    }
    if (header.payloadAddress == kPictureResourceAddress) {
        report.pass("payload address " + Hex(header.payloadAddress, 6));
    } else {
        report.fail("payload address is " + Hex(header.payloadAddress, 6) + ", expected " +
                    Hex(kPictureResourceAddress, 6));
    }
    if (!header.restIsZero) report.fail("unused header bytes are not zero");

    const std::uint32_t padded = header.paddedLength;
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
    return file.subspan(kPackageHeaderSize,
                        static_cast<std::size_t>(std::min(fileLength, expectedLength)) - kPackageHeaderSize);
}

// The header's checksum against the payload, when the payload is whole.
void CheckChecksum(std::span<const std::uint8_t> payload, const PackageHeaderFields& header, InspectionReport& report) {
    if (payload.size() == header.paddedLength) {
        const std::uint16_t sum = Checksum16(payload.data(), static_cast<std::int32_t>(payload.size()));
        if (sum == header.checksum) {
            report.pass("checksum " + Hex(sum, 4) + " matches the payload");
        } else {
            report.fail("checksum mismatch: the header holds " + Hex(header.checksum, 4) + ", the payload gives " +
                        Hex(sum, 4));
        }
    } else {
        report.fact("checksum " + Hex(header.checksum, 4) + " not checked: the payload is incomplete");
    }
}

// The "PictureResource" block byte for byte. False when the payload ends
// inside it: nothing after it can be checked.
bool CheckResourceBlock(std::span<const std::uint8_t> payload, InspectionReport& report) {
    if (payload.size() < kResourceBlockSize) {
        report.fail("payload ends after " + Num(static_cast<std::uint64_t>(payload.size())) + " bytes, inside the " +
                    Quoted(TextOf(kResourceName)) + " block");
        return false;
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
    return true;
}

struct PictureCheck {
    PictureHeaderFields fields;
    // The version and the depth allow a framebuffer to be decoded.
    bool sound = true;
};

// The picture header's fields. Empty when the payload ends inside it.
std::optional<PictureCheck> CheckPictureHeader(std::span<const std::uint8_t> payload, InspectionReport& report) {
    const auto parsed = ParsePictureHeader(payload);
    if (!parsed) {
        report.fail("payload ends after " + Num(static_cast<std::uint64_t>(payload.size())) +
                    " bytes, inside the picture header");
        return std::nullopt;
    }
    PictureCheck check{*parsed};
    const PictureHeaderFields& picture = check.fields;
    report.fact("picture header: " + Num(unsigned{picture.version}) + ", width " + Num(unsigned{picture.width}) + ", " +
                Num(unsigned{picture.bitsPerPixel}) + " bits per pixel, " + Num(unsigned{picture.bytesPerRow}) +
                " bytes per row, height " + Num(unsigned{picture.height}) + ", packed length " +
                Num(unsigned{picture.packedLength}));
    if (picture.version != 1) {
        report.fail("picture header begins with " + Num(unsigned{picture.version}) + ", expected 1");
        check.sound = false;
    }
    if (picture.tagOk) {
        report.pass("tag " + Quoted(TextOf(kPictureTag)));
    } else {
        report.fail("the picture header's tag is not " + Quoted(TextOf(kPictureTag)) + " followed by zero bytes");
    }
    if (!picture.reservedZero) report.fail("picture header bytes 12 to 15 are not zero");
    const int bpp = picture.bitsPerPixel;
    if (!HasPixelLayout(bpp)) {
        report.fail(Num(bpp) + " bits per pixel has no framebuffer layout");
        check.sound = false;
    } else if (const std::int32_t rowBytes = *BytesPerRow(picture.width, bpp);
               picture.bytesPerRow != static_cast<std::uint16_t>(rowBytes)) {
        report.fail("bytes per row is " + Num(unsigned{picture.bytesPerRow}) + ", width " +
                    Num(unsigned{picture.width}) + " at " + Num(bpp) + " bits per pixel gives " + Num(rowBytes));
    }
    return check;
}

// Where the stream ends, the fill after it and the model's limit. Returns
// the stream's length within the payload: the header keeps its low 16 bits
// only, the fill tells the rest.
std::size_t CheckStreamLength(std::span<const std::uint8_t> payload, const PictureHeaderFields& picture,
                              std::uint32_t padded, const DeviceInfo* model, InspectionReport& report) {
    const std::size_t available = payload.size() - kPictureStreamOffset;
    std::size_t streamLength = std::min<std::size_t>(picture.packedLength, available);
    if (const auto length = PackageStreamLength(picture.packedLength, padded)) {
        streamLength = std::min<std::size_t>(*length, available);
        const std::uint64_t payloadLength = kPictureStreamOffset + std::uint64_t{*length};
        if (*length != picture.packedLength) {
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
        report.fail("packed length " + Num(unsigned{picture.packedLength}) + " does not agree with the padded length " +
                    Num(padded));
    }
    return streamLength;
}

// The model's output kind and screen against the picture's.
void CheckModel(const PictureHeaderFields& picture, const DeviceInfo& model, InspectionReport& report) {
    const int bpp = picture.bitsPerPixel;
    if (model.kind != OutputKind::FirmwarePackage) {
        report.fail("model " + ModelName(model) + " takes " + KindInfo(model.kind).takes + ", not a package");
    }
    if (picture.width == model.width && picture.height == model.height && picture.bitsPerPixel == model.bitsPerPixel) {
        report.pass("screen " + Screen(picture.width, picture.height, bpp) + " as model " + ModelName(model));
    } else {
        report.fail("the picture is " + Screen(picture.width, picture.height, bpp) + ", model " + ModelName(model) +
                    " has " + Screen(model.width, model.height, model.bitsPerPixel));
    }
}

// Decodes the stream into one framebuffer of the picture's screen; a
// complete frame is described and kept in the report.
void CheckStream(std::span<const std::uint8_t> stream, const PictureHeaderFields& picture, InspectionReport& report) {
    const int bpp = picture.bitsPerPixel;
    DeviceInfo screen;
    screen.width = picture.width;
    screen.height = picture.height;
    screen.bitsPerPixel = bpp;
    const auto frameSize = FramebufferSize(screen);
    if (!frameSize || *frameSize <= 0) {
        report.fail("a screen of " + Screen(picture.width, picture.height, bpp) + " has no framebuffer");
        return;
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(*frameSize);
    // Refused before anything is allocated: the stream cannot be that large.
    if (frameBytes > kLzssMaxGrowth * stream.size()) {
        report.fail("the LZSS stream of " + Num(static_cast<std::uint64_t>(stream.size())) +
                    " bytes cannot hold a framebuffer of " + Num(frameBytes) + " bytes");
        return;
    }
    InspectedFrame frame;
    frame.name = "startup";
    frame.width = picture.width;
    frame.height = picture.height;
    frame.bitsPerPixel = bpp;
    frame.bytes.resize(static_cast<std::size_t>(frameBytes));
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
}

}  // namespace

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
    const std::span<const std::uint8_t> payload = CheckPackageHeader(file, *header, report);
    CheckChecksum(payload, *header, report);
    if (!CheckResourceBlock(payload, report)) return report;
    const auto picture = CheckPictureHeader(payload, report);
    if (!picture) return report;
    const std::size_t streamLength = CheckStreamLength(payload, picture->fields, header->paddedLength, model, report);
    if (model) CheckModel(picture->fields, *model, report);
    if (!picture->sound) return report;
    CheckStream(payload.subspan(kPictureStreamOffset, streamLength), picture->fields, report);
    return report;
}

}  // namespace tavolet
