#pragma once

#include "imaging/PictureSignatures.h"
#include "imaging/loading/RowFit.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace tavolet::loading {

// Whether libheif has a decoder for the kind (HEIC: HEVC, AVIF: AV1).
bool HeifDecodes(PictureKind kind);

// HEIC, HEIF and AVIF through libheif: the file's primary picture (never a
// thumbnail, a depth map or a later frame of a burst), turned and cut as
// its irot, imir and clap say, decoded whole as libheif does and then held
// as YCbCr samples. Each pixel read is converted to sRGB from its colour
// profile or its nclx description (HDR tone-mapped, see WideToSrgb) and
// put on white paper by its alpha. The size is checked against
// kMaxPicturePixels, and what the decoding would take against
// kDecodeMemoryBytes, before anything is decoded.
class HeifReader final : public StoredRows {
public:
    explicit HeifReader(std::FILE* file);  // the file stays the caller's
    ~HeifReader() override;
    HeifReader(const HeifReader&) = delete;
    HeifReader& operator=(const HeifReader&) = delete;

    // Empty on success, otherwise the reason; after a failure only the
    // destructor may follow.
    std::string decode();

    int width() const override;
    int height() const override;
    bool anyOrder() const override { return true; }
    std::string read(int y, std::span<const int> columns, std::uint8_t* bgr) override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace tavolet::loading
