// The checks of a ZOVIDERE.PAK in memory: the package header, the picture
// resource's block and header, then the LZSS stream, in this order; each
// adds its lines to the report.

#include "imaging/Framebuffer.h"
#include "output/CardFileCheck.h"
#include "output/CheckReportText.h"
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
        report.fail(Say(TAVOLET_EN_NOOP("core", "payload name %1 has no zero byte within its 14 bytes"),
                        {Quoted(header.payloadName)}));
    } else if (header.payloadName != kPackagePayloadName) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "payload name is %1, expected %2"),
                        {Quoted(header.payloadName), Quoted(kPackagePayloadName)}));
    } else {
        report.pass(Say(TAVOLET_EN_NOOP("core", "payload name %1"), {Quoted(kPackagePayloadName)}));
    }
    if (header.magicOk) {
        report.pass(Say(TAVOLET_EN_NOOP("core", "magic %1 at offset %2"),
                        {Quoted(TextOf(kMagic)), Num(std::uint64_t{kMagicOffset})}));
    } else {
        report.fail(
            Say(TAVOLET_EN_NOOP("core", "wrong magic at offset %1: %2 instead of %3"),
                {Num(std::uint64_t{kMagicOffset}),
                 Quoted(std::string_view(reinterpret_cast<const char*>(file.data() + kMagicOffset), kMagic.size() - 1)),
                 Quoted(TextOf(kMagic))}));
    }
    if (header.payloadAddress == kPictureResourceAddress) {
        report.pass(Say(TAVOLET_EN_NOOP("core", "payload address %1"), {Hex(header.payloadAddress, 6)}));
    } else {
        report.fail(Say(TAVOLET_EN_NOOP("core", "payload address is %1, expected %2"),
                        {Hex(header.payloadAddress, 6), Hex(kPictureResourceAddress, 6)}));
    }
    if (!header.restIsZero) report.fail(Translated(TAVOLET_EN_NOOP("core", "unused header bytes are not zero")));

    const std::uint32_t padded = header.paddedLength;
    if (padded == 0 || padded % 256 != 0) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "padded length %1 is not a positive multiple of 256"), {Num(padded)}));
    }
    const std::uint64_t expectedLength = std::uint64_t{kPackageHeaderSize} + padded;
    const std::uint64_t fileLength = file.size();
    if (fileLength == expectedLength) {
        report.pass(
            Say(TAVOLET_EN_NOOP("core", "file length %1 = 1024 + padded length %2"), {Num(fileLength), Num(padded)}));
    } else if (fileLength < expectedLength) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "file is truncated: %1 bytes, the header announces 1024 + %2 = %3"),
                        {Num(fileLength), Num(padded), Num(expectedLength)}));
    } else {
        report.fail(Say(TAVOLET_EN_NOOP("core", "file is %1 bytes longer than 1024 + padded length %2"),
                        {Num(fileLength - expectedLength), Num(padded)}));
    }
    return file.subspan(kPackageHeaderSize,
                        static_cast<std::size_t>(std::min(fileLength, expectedLength)) - kPackageHeaderSize);
}

// The header's checksum against the payload, when the payload is whole.
void CheckChecksum(std::span<const std::uint8_t> payload, const PackageHeaderFields& header, InspectionReport& report) {
    if (payload.size() == header.paddedLength) {
        const std::uint16_t sum = Checksum16(payload.data(), static_cast<std::int32_t>(payload.size()));
        if (sum == header.checksum) {
            report.pass(Say(TAVOLET_EN_NOOP("core", "checksum %1 matches the payload"), {Hex(sum, 4)}));
        } else {
            report.fail(Say(TAVOLET_EN_NOOP("core", "checksum mismatch: the header holds %1, the payload gives %2"),
                            {Hex(header.checksum, 4), Hex(sum, 4)}));
        }
    } else {
        report.fact(Say(TAVOLET_EN_NOOP("core", "checksum %1 not checked: the payload is incomplete"),
                        {Hex(header.checksum, 4)}));
    }
}

// The "PictureResource" block byte for byte. False when the payload ends
// inside it: nothing after it can be checked.
bool CheckResourceBlock(std::span<const std::uint8_t> payload, InspectionReport& report) {
    if (payload.size() < kResourceBlockSize) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "payload ends after %1 bytes, inside the %2 block"),
                        {Num(static_cast<std::uint64_t>(payload.size())), Quoted(TextOf(kResourceName))}));
        return false;
    }
    std::array<std::uint8_t, kResourceBlockSize> block{};
    FillResourceBlock(block.data());
    const auto difference = std::mismatch(block.begin(), block.end(), payload.begin());
    if (difference.first == block.end()) {
        report.pass(Say(TAVOLET_EN_NOOP("core", "%1 block"), {Quoted(TextOf(kResourceName))}));
    } else {
        report.fail(
            Say(TAVOLET_EN_NOOP("core", "%1 block differs at payload offset %2"),
                {Quoted(TextOf(kResourceName)), Num(static_cast<std::int64_t>(difference.first - block.begin()))}));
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
        report.fail(Say(TAVOLET_EN_NOOP("core", "payload ends after %1 bytes, inside the picture header"),
                        {Num(static_cast<std::uint64_t>(payload.size()))}));
        return std::nullopt;
    }
    PictureCheck check{*parsed};
    const PictureHeaderFields& picture = check.fields;
    report.fact(Say(
        TAVOLET_EN_NOOP(
            "core", "picture header: %1, width %2, %3 bits per pixel, %4 bytes per row, height %5, packed length %6"),
        {Num(unsigned{picture.version}), Num(unsigned{picture.width}), Num(unsigned{picture.bitsPerPixel}),
         Num(unsigned{picture.bytesPerRow}), Num(unsigned{picture.height}), Num(unsigned{picture.packedLength})}));
    if (picture.version != 1) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "picture header begins with %1, expected 1"),
                        {Num(unsigned{picture.version})}));
        check.sound = false;
    }
    if (picture.tagOk) {
        report.pass(Say(TAVOLET_EN_NOOP("core", "tag %1"), {Quoted(TextOf(kPictureTag))}));
    } else {
        report.fail(Say(TAVOLET_EN_NOOP("core", "the picture header's tag is not %1 followed by zero bytes"),
                        {Quoted(TextOf(kPictureTag))}));
    }
    if (!picture.reservedZero)
        report.fail(Translated(TAVOLET_EN_NOOP("core", "picture header bytes 12 to 15 are not zero")));
    const int bpp = picture.bitsPerPixel;
    if (!HasPixelLayout(bpp)) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "%1 bits per pixel has no framebuffer layout"), {Num(bpp)}));
        check.sound = false;
    } else if (const std::int32_t rowBytes = *BytesPerRow(picture.width, bpp);
               picture.bytesPerRow != static_cast<std::uint16_t>(rowBytes)) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "bytes per row is %1, width %2 at %3 bits per pixel gives %4"),
                        {Num(unsigned{picture.bytesPerRow}), Num(unsigned{picture.width}), Num(bpp), Num(rowBytes)}));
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
            report.fact(Say(TAVOLET_EN_NOOP("core", "stream length %1 (the header holds its low 16 bits)"),
                            {Num(std::uint64_t{*length})}));
        }
        const std::span<const std::uint8_t> fill =
            payload.subspan(std::min<std::size_t>(payload.size(), static_cast<std::size_t>(payloadLength)));
        if (AllBytes(fill, 0xFF)) {
            report.pass(Say(TAVOLET_EN_NOOP("core", "payload of %1 bytes, filled with %2 bytes 0xFF"),
                            {Num(payloadLength), Num(padded - payloadLength)}));
        } else {
            report.fail(Translated(TAVOLET_EN_NOOP("core", "the fill after the stream is not all 0xFF")));
        }
        if (model && payloadLength >= static_cast<std::uint64_t>(std::max<std::int32_t>(model->maxPackageSize, 0))) {
            report.fail(Say(TAVOLET_EN_NOOP("core", "payload of %1 bytes is not below the limit of %2, %3 bytes"),
                            {Num(payloadLength), ModelName(*model), Num(std::int64_t{model->maxPackageSize})}));
        }
    } else {
        report.fail(Say(TAVOLET_EN_NOOP("core", "packed length %1 does not agree with the padded length %2"),
                        {Num(unsigned{picture.packedLength}), Num(padded)}));
    }
    return streamLength;
}

// The model's output kind and screen against the picture's.
void CheckModel(const PictureHeaderFields& picture, const DeviceInfo& model, InspectionReport& report) {
    const int bpp = picture.bitsPerPixel;
    if (model.kind != OutputKind::FirmwarePackage) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "model %1 takes %2, not a package"),
                        {ModelName(model), Translated(KindInfo(model.kind).takes)}));
    }
    if (picture.width == model.width && picture.height == model.height && picture.bitsPerPixel == model.bitsPerPixel) {
        report.pass(Say(TAVOLET_EN_NOOP("core", "screen %1 as model %2"),
                        {Screen(picture.width, picture.height, bpp), ModelName(model)}));
    } else {
        report.fail(Say(TAVOLET_EN_NOOP("core", "the picture is %1, model %2 has %3"),
                        {Screen(picture.width, picture.height, bpp), ModelName(model),
                         Screen(model.width, model.height, model.bitsPerPixel)}));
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
        report.fail(Say(TAVOLET_EN_NOOP("core", "a screen of %1 has no framebuffer"),
                        {Screen(picture.width, picture.height, bpp)}));
        return;
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(*frameSize);
    // Refused before anything is allocated: the stream cannot be that large.
    if (frameBytes > kLzssMaxGrowth * stream.size()) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "the LZSS stream of %1 bytes cannot hold a framebuffer of %2 bytes"),
                        {Num(static_cast<std::uint64_t>(stream.size())), Num(frameBytes)}));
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
        report.pass(
            Say(TAVOLET_EN_NOOP("core", "the LZSS stream of %1 bytes decodes to exactly one framebuffer of %2 bytes"),
                {Num(static_cast<std::uint64_t>(stream.size())), Num(frameBytes)}));
    } else if (decoded.outputFull || (frameComplete && decoded.consumed < stream.size())) {
        report.fail(
            Say(TAVOLET_EN_NOOP(
                    "core", "the LZSS stream holds more than one framebuffer: %1 bytes came from %2 of its %3 bytes"),
                {Num(frameBytes), Num(static_cast<std::uint64_t>(decoded.consumed)),
                 Num(static_cast<std::uint64_t>(stream.size()))}));
    } else if (decoded.truncatedItem) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "the LZSS stream ends inside an item, after %1 of %2 bytes"),
                        {Num(static_cast<std::uint64_t>(decoded.produced)), Num(frameBytes)}));
        frameComplete = false;
    } else {
        report.fail(Say(TAVOLET_EN_NOOP("core", "the LZSS stream decodes to %1 bytes, one framebuffer is %2"),
                        {Num(static_cast<std::uint64_t>(decoded.produced)), Num(frameBytes)}));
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
        report.fail(
            Say(TAVOLET_EN_NOOP("core", "file is truncated: %1 bytes, shorter than the 1024-byte package header"),
                {Num(static_cast<std::uint64_t>(file.size()))}));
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
