#pragma once

#include "imaging/loading/RowFit.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace tavolet::loading {

// JPEG XL through libjxl: the first frame as shown (an animation's first,
// layers put together), upright as the codestream's orientation says,
// decoded whole into a buffer of 8 or 16 bits a sample. A lossy picture
// comes from libjxl in sRGB already; any other is converted from its
// colour encoding or ICC profile to sRGB when read (HDR tone-mapped, see
// WideToSrgb), and put on white paper by its alpha. The size is checked
// against kMaxPicturePixels, and the buffer and what libjxl needs beside it
// against kDecodeMemoryBytes, before any pixel is decoded.
class JxlReader final : public StoredRows {
public:
    explicit JxlReader(std::FILE* file);  // the file stays the caller's
    ~JxlReader() override;
    JxlReader(const JxlReader&) = delete;
    JxlReader& operator=(const JxlReader&) = delete;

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
