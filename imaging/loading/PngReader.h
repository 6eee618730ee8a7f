#pragma once

#include "imaging/loading/RowFit.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tavolet::loading {

// PNG through libpng, row by row: only the row being read is in memory,
// so a fit keeps no more than its own result. The pixels are those Qt's
// reader gives: palette, gray and tRNS expanded, 16-bit samples rounded to
// 8 bits, the colours of an embedded ICC profile converted to sRGB and
// alpha put on white. An interlaced file has every row only after its last
// pass, so it is decoded whole first, within kDecodeMemoryBytes. libpng's
// errors end the reading with a reason instead of ending the program.
class PngReader final : public StoredRows {
public:
    explicit PngReader(std::FILE* file);  // the file stays the caller's
    ~PngReader() override;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the header, refuses pictures above kMaxPicturePixels and sets up
    // the conversion. Empty on success, otherwise the reason; after a
    // failure only the destructor may follow.
    std::string readHeader();

    int width() const override;
    int height() const override;
    bool anyOrder() const override;
    std::string read(int y, std::span<const int> columns, std::uint8_t* bgr) override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace tavolet::loading
