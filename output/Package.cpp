#include "output/Package.h"

#include "imaging/ByteOrder.h"
#include "output/Lzss.h"
#include "output/OutputFile.h"
#include "output/UserMessage.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace tavolet {
namespace {

constexpr std::size_t kStreamRoom = kWorkingAreaSize - kPictureStreamOffset;  // 258016

// Fills the payload to PaddedLength with 0xFF in place and makes its header.
std::array<std::uint8_t, kPackageHeaderSize> FinishPackage(std::uint8_t* payload, std::uint32_t payloadLength,
                                                           const char* payloadName, std::uint32_t payloadAddress) {
    const std::uint32_t paddedLength = PaddedLength(payloadLength);
    if (payloadLength < paddedLength) std::memset(payload + payloadLength, 0xFF, paddedLength - payloadLength);
    std::array<std::uint8_t, kPackageHeaderSize> header{};
    const std::uint16_t checksum = Checksum16(payload, static_cast<std::int32_t>(paddedLength));
    MakePackageHeader(header.data(), payloadName, checksum, payloadAddress, paddedLength);
    return header;
}

}  // namespace

std::uint16_t Checksum16(const std::uint8_t* data, std::int32_t count) {
    std::uint16_t sum = 0;
    if (count <= 0) return sum;
    const std::int32_t pairs = count / 2;
    for (std::int32_t i = 0; i < pairs; ++i) sum ^= LoadLe16(data + 2 * i);
    // An odd count has a last word without a high byte; it is not read.
    if (count % 2 != 0) sum ^= data[count - 1];
    return sum;
}

bool WritePackage(std::uint8_t* payload, std::uint32_t payloadLength, const char* payloadName,
                  std::uint32_t payloadAddress, OutputFile& file) {
    const std::array<std::uint8_t, kPackageHeaderSize> header =
        FinishPackage(payload, payloadLength, payloadName, payloadAddress);
    if (!file.write(header.data(), header.size())) return false;
    return file.write(payload, PaddedLength(payloadLength));
}

std::optional<std::string> PackPictureResource(std::uint8_t* area, const std::uint8_t* framebuffer,
                                               std::int32_t frameSize, std::int32_t width, std::int32_t height,
                                               std::int32_t bitsPerPixel, std::int32_t maxPackageSize,
                                               std::uint32_t& payloadLength) {
    payloadLength = 0;
    const std::optional<std::int32_t> bytesPerRow = BytesPerRow(width, bitsPerPixel);
    if (!bytesPerRow) return kTextPackFailed;
    FillResourceBlock(area);

    // The stream may not pass the end of the area: an input that does not
    // compress well enough is refused before the encoder could overrun it.
    std::int32_t packedLength = 0;
    const bool fits = LzssEncodeBounded(framebuffer, frameSize, area + kPictureStreamOffset, kStreamRoom, packedLength);
    if (fits && packedLength == 0) return kTextPackFailed;
    if (!fits) return kTextTooLarge;
    const std::int64_t length = static_cast<std::int64_t>(kPictureStreamOffset) + packedLength;
    // Within the area, so it fits 32 bits; told even when too large, for the budget.
    payloadLength = static_cast<std::uint32_t>(length);
    if (length >= maxPackageSize) return kTextTooLarge;

    FillPictureHeader(area, width, height, bitsPerPixel, *bytesPerRow, packedLength);
    return std::nullopt;
}

std::optional<std::string> MakePictureResourcePackage(const std::uint8_t* framebuffer, std::int32_t frameSize,
                                                      std::int32_t width, std::int32_t height,
                                                      std::int32_t bitsPerPixel, std::int32_t maxPackageSize,
                                                      std::vector<std::uint8_t>& package) {
    package.clear();
    if (!BytesPerRow(width, bitsPerPixel)) return kTextPackFailed;
    const std::unique_ptr<std::uint8_t[]> area(new (std::nothrow) std::uint8_t[kWorkingAreaSize]());
    if (!area) return kTextOutOfMemory;
    std::uint32_t payloadLength = 0;
    if (auto problem = PackPictureResource(area.get(), framebuffer, frameSize, width, height, bitsPerPixel,
                                           maxPackageSize, payloadLength)) {
        return problem;
    }
    // The payload ends inside the area, and so does its fill: the area size
    // is a multiple of 256.
    const std::array<std::uint8_t, kPackageHeaderSize> header =
        FinishPackage(area.get(), payloadLength, kPackagePayloadName, kPictureResourceAddress);
    package.reserve(header.size() + PaddedLength(payloadLength));
    package.assign(header.begin(), header.end());
    package.insert(package.end(), area.get(), area.get() + PaddedLength(payloadLength));
    return std::nullopt;
}

std::optional<std::string> BuildPictureResource(OutputFile& file, const std::uint8_t* framebuffer,
                                                std::int32_t frameSize, std::int32_t width, std::int32_t height,
                                                std::int32_t bitsPerPixel, std::int32_t maxPackageSize) {
    std::vector<std::uint8_t> package;
    try {
        if (auto problem = MakePictureResourcePackage(framebuffer, frameSize, width, height, bitsPerPixel,
                                                      maxPackageSize, package)) {
            return problem;
        }
    } catch (const std::bad_alloc&) {
        return kTextOutOfMemory;
    }
    if (!file.write(package.data(), kPackageHeaderSize)) return kTextWriteFailed;
    if (!file.write(package.data() + kPackageHeaderSize, package.size() - kPackageHeaderSize)) return kTextWriteFailed;
    return std::nullopt;
}

}  // namespace tavolet
