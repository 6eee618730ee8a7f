#include "imaging/loading/BmpReader.h"

#include "imaging/ByteOrder.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureFile.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/QtReading.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavolet::loading {

namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;  // OS/2 1.x
constexpr std::uint32_t kInfoHeaderBytes = 40;  // and the longer V4/V5 ones
constexpr std::uint32_t kV4HeaderBytes = 108;   // the first to hold the bit masks
constexpr std::uint32_t kMostColours = 256;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

// Reads a file forward in blocks; used to walk an RLE stream.
class ByteStream {
public:
    explicit ByteStream(std::FILE* file) : file_(file), buffer_(64 * 1024) {}

    bool next(std::uint8_t& byte) {
        if (pos_ == end_ && !refill()) return false;
        byte = buffer_[pos_++];
        return true;
    }

    // Bytes handed out or skipped so far.
    std::int64_t consumed() const { return filled_ - static_cast<std::int64_t>(end_ - pos_); }

    bool skip(std::int64_t count) {
        while (count > 0) {
            if (pos_ == end_ && !refill()) return false;
            const std::int64_t here = std::min<std::int64_t>(count, static_cast<std::int64_t>(end_ - pos_));
            pos_ += static_cast<std::size_t>(here);
            count -= here;
        }
        return true;
    }

private:
    bool refill() {
        pos_ = 0;
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        filled_ += static_cast<std::int64_t>(end_);
        return end_ > 0;
    }

    std::FILE* file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::int64_t filled_ = 0;
};

struct RleLayout {
    bool fourBits = false;
    std::int64_t width = 0;
    std::int64_t rows = 0;
};

struct RleWalk {
    // The codes cover every row: they reach the end-of-picture code, or run
    // past the last row.
    bool covered = false;
    std::int64_t codeBytes = 0;  // up to and with the last code read
};

// Walks the RLE stream from the current file position without decoding it.
RleWalk WalkRle(std::FILE* file, const RleLayout& rle) {
    ByteStream in(file);
    std::int64_t x = 0;
    std::int64_t y = 0;
    auto ended = [&](bool covered) { return RleWalk{covered, in.consumed()}; };
    auto covered = [&] { return y >= rle.rows || (y == rle.rows - 1 && x >= rle.width); };
    while (y < rle.rows) {
        std::uint8_t count = 0;
        std::uint8_t code = 0;
        if (!in.next(count) || !in.next(code)) return ended(covered());
        if (count > 0) {
            x += count;
            continue;
        }
        switch (code) {
        case 0:  // end of row
            x = 0;
            ++y;
            break;
        case 1: return ended(true);  // end of picture
        case 2: {                    // move right and on
            std::uint8_t dx = 0;
            std::uint8_t dy = 0;
            if (!in.next(dx) || !in.next(dy)) return ended(covered());
            x += dx;
            y += dy;
            break;
        }
        default: {  // `code` literal pixels, padded to a 16-bit boundary
            const std::int64_t bytes = rle.fourBits ? (code + 3) / 4 * 2 : (code + 1) / 2 * 2;
            if (!in.skip(bytes)) return ended(covered());
            x += code;
            break;
        }
        }
    }
    return ended(true);
}

// Checked with the header, so that both loaders refuse alike before Qt
// decodes: the fitted one samples a few rows, the whole one makes every pixel.
bool RleCodesCanHold(std::int64_t pixels, std::int64_t codeBytes) {
    return pixels <= kRleFreePixels || (pixels + kRlePixelsPerCodeByte - 1) / kRlePixelsPerCodeByte <= codeBytes;
}

// Bytes that Qt reads after the headers before it looks for the pixels: the
// bit masks that follow a header older than V4, or the colour table of a
// picture of 8 bits or fewer (3 bytes an entry after an OS/2 header, 4 after
// the others; all 2^bits entries when the header says 0).
std::int64_t MasksOrColoursBytes(std::uint32_t infoSize, std::uint32_t bits, std::uint32_t compression,
                                 std::uint32_t colours) {
    if (bits <= 8) {
        const std::int64_t entries = colours != 0 ? colours : std::int64_t{1} << bits;
        return entries * (infoSize == kCoreHeaderBytes ? 3 : 4);
    }
    const bool masks = (compression == kBitFields || compression == kAlphaBitFields) && (bits == 16 || bits == 32);
    if (!masks || infoSize >= kV4HeaderBytes) return 0;
    return compression == kAlphaBitFields ? 16 : 12;
}

struct HeaderCheck {
    std::string reason;       // non-empty: refuse before Qt sees the file
    std::int64_t pixels = 0;  // claimed size
    bool rle = false;
    RleLayout rleLayout;
};

HeaderCheck CheckHeader(std::FILE* file) {
    HeaderCheck check;
    const std::int64_t fileSize = OpenFileSize(file);
    unsigned char head[kFileHeaderBytes + kInfoHeaderBytes] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    if (std::ferror(file)) {
        check.reason = kReasonReadError;
        return check;
    }
    if (got == 0) {
        check.reason = kReasonEmptyFile;
        return check;
    }
    if (got < 2 || head[0] != 'B' || head[1] != 'M') {
        check.reason = NotPictureReason();
        return check;
    }
    if (got < kFileHeaderBytes + 4) {
        check.reason = kReasonTruncated;
        return check;
    }
    const std::uint32_t dataOffset = LoadLe32(head + 10);
    const std::uint32_t infoSize = LoadLe32(head + 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colours = 0;  // in the colour table; 0: as many as the bits tell
    if (infoSize == kCoreHeaderBytes) {
        if (got < kFileHeaderBytes + kCoreHeaderBytes) {
            check.reason = kReasonTruncated;
            return check;
        }
        width = LoadLe16(head + 18);
        height = LoadLe16(head + 20);
        bits = LoadLe16(head + 24);
    } else if (infoSize >= kInfoHeaderBytes) {
        if (got < kFileHeaderBytes + kInfoHeaderBytes) {
            check.reason = kReasonTruncated;
            return check;
        }
        width = static_cast<std::int32_t>(LoadLe32(head + 18));
        height = static_cast<std::int32_t>(LoadLe32(head + 22));  // negative: rows top to bottom
        bits = LoadLe16(head + 28);
        compression = LoadLe32(head + 30);
        colours = LoadLe32(head + 46);
    } else {
        // Without its size and layout the file cannot be checked; Qt reads
        // none of these short header variants anyway.
        check.reason = kReasonUnsupportedBmp;
        return check;
    }

    const std::int64_t rows = height < 0 ? -height : height;
    if (width < 0) {
        check.reason = kReasonDamaged;
        return check;
    }
    if (width == 0 || rows == 0) {
        check.reason = NoPixelsReason(width, rows);
        return check;
    }
    if (width * rows > kMaxPicturePixels) {
        check.reason = TooBigReason(width, rows);
        return check;
    }
    check.pixels = width * rows;
    // Qt holds a palette picture in a byte a pixel, any other in four.
    const std::int64_t heldBytes = width * rows * (bits <= 8 ? 1 : 4);
    if (heldBytes > kDecodeMemoryBytes) {
        check.reason = TooMuchMemoryReason(width, rows, heldBytes);
        return check;
    }

    const bool plainBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (plainBits && bits <= 8 && colours > kMostColours) {
        check.reason = kReasonDamaged;  // Qt refuses such a colour table
        return check;
    }
    // Qt reads the headers and the masks or colours after them, then moves on
    // to the offset the file header gives, but never back: the pixels start
    // at the later of the two.
    const std::int64_t tableEnd =
        std::int64_t{kFileHeaderBytes} + infoSize + MasksOrColoursBytes(infoSize, bits, compression, colours);
    const bool offsetUsable = dataOffset >= tableEnd;
    const std::int64_t dataStart = std::max<std::int64_t>(dataOffset, tableEnd);
    const bool plain = compression == kRgb || compression == kBitFields || compression == kAlphaBitFields;
    if (plain && plainBits) {
        const std::int64_t stride = (width * bits + 31) / 32 * 4;
        if (fileSize >= 0 && dataStart + stride * rows > fileSize) check.reason = kReasonTruncated;
        return check;
    }
    const bool rle = (compression == kRle8 && bits == 8) || (compression == kRle4 && bits == 4);
    if (!rle) {
        // Embedded JPEG/PNG, 2 or 64 bits, OS/2 compressions: Qt reads none
        // of them, and the data could not be checked.
        check.reason = kReasonUnsupportedBmp;
        return check;
    }
    // An offset into the headers or the colours marks a damaged file, and
    // the stream must be found for sure to clear what it leaves out.
    if (!offsetUsable) {
        check.reason = kReasonDamaged;
        return check;
    }
    check.rle = true;
    check.rleLayout = RleLayout{compression == kRle4, width, rows};
    // An RLE stream may legally stop early (the rest is background), so the
    // file size tells nothing; the codes themselves must reach the end.
    const RleWalk walk = SeekTo(file, dataOffset) ? WalkRle(file, check.rleLayout) : RleWalk{};
    if (!walk.covered) {
        check.reason = std::ferror(file) ? kReasonReadError : kReasonTruncated;
    } else if (!RleCodesCanHold(check.pixels, walk.codeBytes)) {
        check.reason = kReasonDamaged;
    }
    return check;
}

int LimitMegabytes(std::int64_t pixels) {
    // Qt holds BMP pixels in at most 4 bytes each (32-bit formats).
    return AllocationLimitMegabytes(pixels, 4);
}

}  // namespace

std::string ReadBmp(std::FILE* file, QImage& image) {
    const HeaderCheck check = CheckHeader(file);
    if (!check.reason.empty()) return check.reason;
    if (!SeekTo(file, 0)) return std::string(kReasonReadError);

    QFile device;
    if (!device.open(file, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return std::string(kReasonReadError);
    }
    QImageReader reader(&device, "bmp");
    // The signature chose the decoder; Qt does not get to choose another.
    reader.setAutoDetectImageFormat(false);
    // Qt leaves the pixels that RLE codes skip (after an early end, a short
    // row, a move) as the memory held them, and on damaged codes it skips
    // others than the codes say. Handed a picture of its size and format, it
    // reads into that one: cleared, the skipped pixels are index 0.
    const uchar* cleared = nullptr;
    if (check.rle) {
        image = QImage(static_cast<int>(check.rleLayout.width), static_cast<int>(check.rleLayout.rows),
                       QImage::Format_Indexed8);
        if (image.isNull()) return std::string(kReasonNoMemory);
        image.fill(0);
        cleared = image.constBits();
    }
    bool read = false;
    {
        const AllocationLimitScope limit(LimitMegabytes(check.pixels));
        read = reader.read(&image);
    }
    if (!read) {
        image = QImage();
        switch (reader.error()) {
        case QImageReader::DeviceError: return std::string(kReasonReadError);
        case QImageReader::UnsupportedFormatError: return std::string(kReasonUnsupportedBmp);
        default: return std::string(kReasonDamaged);
        }
    }
    if (cleared && image.constBits() != cleared) {
        // A Qt that decodes into a picture of its own: the skipped pixels
        // would show whatever the memory held.
        image = QImage();
        return std::string(kReasonUnsupportedBmp);
    }
    const std::int64_t pixels = static_cast<std::int64_t>(image.width()) * image.height();
    if (pixels > kMaxPicturePixels) {
        const std::int64_t width = image.width();
        const std::int64_t height = image.height();
        image = QImage();
        return TooBigReason(width, height);
    }
    return {};
}

bool BmpUsesAlpha(const QImage& image) {
    if (!image.hasAlphaChannel()) return false;
    if (image.format() != QImage::Format_ARGB32) return true;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) return true;
        }
    }
    return false;
}

}  // namespace tavolet::loading
