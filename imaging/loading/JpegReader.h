#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tavolet::loading {

// Row-by-row JPEG decoding through libjpeg into B,G,R bytes. Gray, YCbCr and
// RGB pictures come out of libjpeg's own colour conversion; CMYK and YCCK are
// converted here. libjpeg's fatal errors, and the warnings that mean picture
// data was lost, end the decoding with a reason instead of ending the program.
class JpegReader {
public:
    explicit JpegReader(std::FILE* file);  // the file stays the caller's
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    // Each returns an empty string on success, otherwise the user text of the
    // reason. After a failure only the destructor may follow.
    std::string readHeader();  // also refuses pictures above kMaxPicturePixels
    std::string start();       // called once, after readHeader

    // Between readHeader and start: decode at eighths / 8 of the full size
    // (1..8), by libjpeg's DCT scaling, much cheaper than decoding it all.
    void setScale(int eighths);

    int width() const;   // of the picture
    int height() const;  // of the picture
    // Of the rows handed out: the picture's size, or the scaled size
    // (rounded up) after setScale.
    int outputWidth() const;
    int outputHeight() const;
    int nextRow() const;  // index of the row readRow hands out next

    // Decodes the next row into `bgr` (outputWidth() × 3 bytes).
    bool readRow(std::uint8_t* bgr);
    // Passes over `count` rows. The rows read afterwards are the same bytes
    // as in a decoding that reads every row.
    bool skipRows(int count);
    // True when skipRows costs only the entropy decoding of the rows passed
    // over (a sequential file, libjpeg-turbo): no inverse DCT, no colours.
    // A progressive file has to be decoded whole before any row comes out.
    bool skipsCheaply() const;
    // The reason for the last false answer.
    std::string failure() const;

    // What the header told besides the pixels, valid after readHeader: the
    // EXIF block of the first APP1 segment that holds one (empty when none),
    // the ICC profile put together from the APP2 segments (empty when none or
    // damaged), and whether the pixels are gray.
    std::vector<std::uint8_t> exifBlock() const;
    std::vector<std::uint8_t> iccProfile();
    bool isGray() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace tavolet::loading
