#include "output/PackageLayout.h"

#include "imaging/ByteOrder.h"
#include "imaging/Framebuffer.h"

#include <algorithm>
#include <cstring>

namespace tavolet {

namespace {

bool AllZero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

std::optional<std::int32_t> BytesPerRow(std::int32_t width, std::int32_t bitsPerPixel) {
    const int perByte = PixelsPerByte(bitsPerPixel);
    if (perByte == 0) return std::nullopt;
    return width / perByte;
}

void MakePackageHeader(std::uint8_t header[kPackageHeaderSize], const char* payloadName, std::uint16_t checksum,
                       std::uint32_t payloadAddress, std::uint32_t paddedLength) {
    std::memset(header, 0, kPackageHeaderSize);
    std::uint8_t* name = header + kPayloadNameOffset;
    for (std::size_t i = 0; payloadName != nullptr && i < kPayloadNameField - 1 && payloadName[i] != '\0'; ++i)
        name[i] = static_cast<std::uint8_t>(payloadName[i]);
    StoreLe16(header + kChecksumOffset, checksum);
    StoreLe32(header + kPayloadAddressOffset, payloadAddress);
    StoreLe32(header + kPaddedLengthOffset, paddedLength);
    std::copy(kMagic.begin(), kMagic.end(), header + kMagicOffset);
}

void FillResourceBlock(std::uint8_t* payload) {
    std::copy(kResourceName.begin(), kResourceName.end(), payload);
    StoreLe32(payload + kResourceCountOffset, 1);
    StoreLe32(payload + kResourceHeaderOffsetField, kPictureHeaderOffset);
}

void FillPictureHeader(std::uint8_t* payload, std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                       std::int32_t bytesPerRow, std::int32_t packedLength) {
    // Each field keeps the low 16 bits of its value.
    std::uint8_t* header = payload + kPictureHeaderOffset;
    StoreLe16(header + kPictureVersionField, kPictureVersion);
    StoreLe16(header + kPictureWidthField, static_cast<std::uint32_t>(width));
    StoreLe16(header + kPictureBitsPerPixelField, static_cast<std::uint32_t>(bitsPerPixel));
    StoreLe16(header + kPictureBytesPerRowField, static_cast<std::uint32_t>(bytesPerRow));
    StoreLe16(header + kPictureHeightField, static_cast<std::uint32_t>(height));
    StoreLe16(header + kPicturePackedLengthField, static_cast<std::uint32_t>(packedLength));
    std::copy(kPictureTag.begin(), kPictureTag.end(), header + kPictureTagField);
}

std::optional<PackageHeaderFields> ParsePackageHeader(std::span<const std::uint8_t> file) {
    if (file.size() < kPackageHeaderSize) return std::nullopt;
    const std::span<const std::uint8_t> header = file.first(kPackageHeaderSize);
    const std::uint8_t* h = header.data();
    PackageHeaderFields fields;
    const std::uint8_t* name = h + kPayloadNameOffset;
    const auto* nameEnd = static_cast<const std::uint8_t*>(std::memchr(name, 0, kPayloadNameField));
    fields.payloadNameEnded = nameEnd != nullptr;
    const std::size_t nameLength = nameEnd ? static_cast<std::size_t>(nameEnd - name) : kPayloadNameField;
    fields.payloadName.assign(reinterpret_cast<const char*>(name), nameLength);
    fields.checksum = LoadLe16(h + kChecksumOffset);
    fields.payloadAddress = LoadLe32(h + kPayloadAddressOffset);
    fields.paddedLength = LoadLe32(h + kPaddedLengthOffset);
    fields.magicOk = std::equal(kMagic.begin(), kMagic.end(), h + kMagicOffset);
    // Unused: the name field after its zero and every byte between the fields.
    const std::size_t nameRest = std::min(nameLength + 1, kPayloadNameField);
    const std::size_t addressEnd = kPayloadAddressOffset + 4;
    const std::size_t paddedEnd = kPaddedLengthOffset + 4;
    const std::size_t magicEnd = kMagicOffset + kMagic.size();
    fields.restIsZero = AllZero(header.subspan(kPayloadNameOffset + nameRest, kPayloadNameField - nameRest)) &&
                        AllZero(header.subspan(addressEnd, kPaddedLengthOffset - addressEnd)) &&
                        AllZero(header.subspan(paddedEnd, kMagicOffset - paddedEnd)) &&
                        AllZero(header.subspan(magicEnd));
    return fields;
}

std::optional<PictureHeaderFields> ParsePictureHeader(std::span<const std::uint8_t> payload) {
    if (payload.size() < kPictureStreamOffset) return std::nullopt;
    const std::span<const std::uint8_t> header = payload.subspan(kPictureHeaderOffset, kPictureHeaderSize);
    const std::uint8_t* p = header.data();
    PictureHeaderFields fields;
    fields.version = LoadLe16(p + kPictureVersionField);
    fields.width = LoadLe16(p + kPictureWidthField);
    fields.bitsPerPixel = LoadLe16(p + kPictureBitsPerPixelField);
    fields.bytesPerRow = LoadLe16(p + kPictureBytesPerRowField);
    fields.height = LoadLe16(p + kPictureHeightField);
    fields.packedLength = LoadLe16(p + kPicturePackedLengthField);
    fields.reservedZero = AllZero(header.subspan(kPictureReservedField, kPictureTagField - kPictureReservedField));
    fields.tagOk = std::equal(kPictureTag.begin(), kPictureTag.end(), p + kPictureTagField) &&
                   AllZero(header.subspan(kPictureTagField + kPictureTag.size()));
    return fields;
}

}  // namespace tavolet
