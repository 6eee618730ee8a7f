#include "imaging/loading/BmpReader.h"

#include "imaging/ByteOrder.h"
#include "imaging/Fit.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureFile.h"
#include "imaging/loading/QtReading.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tavolet::loading {

namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;  // OS/2 1.x
constexpr std::uint32_t kInfoHeaderBytes = 40;  // and the longer V4/V5 ones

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
        return end_ > 0;
    }

    std::FILE* file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

struct RleLayout {
    std::uint32_t dataOffset = 0;
    bool fourBits = false;
    bool topDown = false;
    std::int64_t width = 0;
    std::int64_t rows = 0;
};

// Where the pixels an RLE stream leaves out are set to index 0: the image,
// and the only rows that will be read from it (all when null).
struct ClearTarget {
    QImage* image = nullptr;
    const std::vector<int>* rows = nullptr;  // ascending
};

void ClearRow(QImage& image, int row, std::int64_t xFrom, std::int64_t xTo) {
    if (image.format() == QImage::Format_Indexed8) {
        std::fill(image.scanLine(row) + xFrom, image.scanLine(row) + xTo, uchar{0});
        return;
    }
    for (std::int64_t x = xFrom; x < xTo; ++x) image.setPixel(static_cast<int>(x), row, 0);
}

// Clears rows [rowFrom, rowTo) in stream order, columns [xFrom, xTo).
void ClearArea(const ClearTarget& target, const RleLayout& rle, std::int64_t rowFrom, std::int64_t rowTo,
               std::int64_t xFrom, std::int64_t xTo) {
    QImage& image = *target.image;
    rowTo = std::min(rowTo, rle.rows);
    xFrom = std::min(xFrom, rle.width);
    xTo = std::min(xTo, rle.width);
    if (rowFrom >= rowTo || xFrom >= xTo || image.height() != rle.rows || image.width() != rle.width) return;
    const std::int64_t first = rle.topDown ? rowFrom : rle.rows - rowTo;
    const std::int64_t end = rle.topDown ? rowTo : rle.rows - rowFrom;
    if (!target.rows) {
        for (std::int64_t row = first; row < end; ++row) ClearRow(image, static_cast<int>(row), xFrom, xTo);
        return;
    }
    // A few bytes of RLE can leave a huge picture out; only the rows that the
    // fitting samples are worth touching.
    for (auto it = std::lower_bound(target.rows->begin(), target.rows->end(), first);
         it != target.rows->end() && *it < end; ++it) {
        ClearRow(image, *it, xFrom, xTo);
    }
}

// Walks the RLE stream from the current file position without decoding it.
// Returns true when the codes cover every row: they reach the end-of-picture
// code, or run past the last row. With `clear`, the pixels that the codes
// leave out (after an early end, a short row, a move) are set to index 0:
// Qt's reader leaves them as whatever the memory held before.
bool WalkRle(std::FILE* file, const RleLayout& rle, const ClearTarget* clear) {
    ByteStream in(file);
    std::int64_t x = 0;
    std::int64_t y = 0;
    auto covered = [&] { return y >= rle.rows || (y == rle.rows - 1 && x >= rle.width); };
    auto skipped = [&](std::int64_t rowFrom, std::int64_t rowTo, std::int64_t xFrom, std::int64_t xTo) {
        if (clear) ClearArea(*clear, rle, rowFrom, rowTo, xFrom, xTo);
    };
    while (y < rle.rows) {
        std::uint8_t count = 0;
        std::uint8_t code = 0;
        if (!in.next(count) || !in.next(code)) return covered();
        if (count > 0) {
            x += count;
            continue;
        }
        switch (code) {
        case 0:  // end of row
            skipped(y, y + 1, x, rle.width);
            x = 0;
            ++y;
            break;
        case 1:  // end of picture
            skipped(y, y + 1, x, rle.width);
            skipped(y + 1, rle.rows, 0, rle.width);
            return true;
        case 2: {  // move right and on
            std::uint8_t dx = 0;
            std::uint8_t dy = 0;
            if (!in.next(dx) || !in.next(dy)) return covered();
            if (dy == 0) {
                skipped(y, y + 1, x, x + dx);
            } else {
                skipped(y, y + 1, x, rle.width);
                skipped(y + 1, y + dy, 0, rle.width);
                skipped(y + dy, y + dy + 1, 0, x + dx);
            }
            x += dx;
            y += dy;
            break;
        }
        default: {  // `code` literal pixels, padded to a 16-bit boundary
            const std::int64_t bytes = rle.fourBits ? (code + 3) / 4 * 2 : (code + 1) / 2 * 2;
            if (!in.skip(bytes)) return covered();
            x += code;
            break;
        }
        }
    }
    return true;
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

    // Qt starts the pixels at the offset the file header gives, unless that
    // points into the headers; then they follow the headers. The headers'
    // end is a lower bound of the start either way.
    const std::int64_t headersEnd = std::int64_t{kFileHeaderBytes} + infoSize;
    const bool offsetUsable = dataOffset >= headersEnd;
    const std::int64_t dataStart = offsetUsable ? std::int64_t{dataOffset} : headersEnd;
    const bool plain = compression == kRgb || compression == kBitFields || compression == kAlphaBitFields;
    const bool plainBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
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
    // Without a usable offset the stream's start is a guess, and the stream
    // must be found to clear what it leaves out.
    if (!offsetUsable) {
        check.reason = kReasonDamaged;
        return check;
    }
    check.rle = true;
    check.rleLayout = RleLayout{dataOffset, compression == kRle4, height < 0, width, rows};
    // An RLE stream may legally stop early (the rest is background), so the
    // file size tells nothing; the codes themselves must reach the end.
    if (!SeekTo(file, dataOffset) || !WalkRle(file, check.rleLayout, nullptr)) {
        check.reason = std::ferror(file) ? kReasonReadError : kReasonTruncated;
    }
    return check;
}

int LimitMegabytes(std::int64_t pixels) {
    // Qt holds BMP pixels in at most 4 bytes each (32-bit formats).
    return AllocationLimitMegabytes(pixels, 4);
}

}  // namespace

std::string ReadBmp(std::FILE* file, QImage& image, Orientation orientation, const DeviceInfo* fitFor) {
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
    {
        const AllocationLimitScope limit(LimitMegabytes(check.pixels));
        image = reader.read();
    }
    if (image.isNull()) {
        switch (reader.error()) {
        case QImageReader::DeviceError: return std::string(kReasonReadError);
        case QImageReader::UnsupportedFormatError: return std::string(kReasonUnsupportedBmp);
        default: return std::string(kReasonDamaged);
        }
    }
    const std::int64_t pixels = static_cast<std::int64_t>(image.width()) * image.height();
    if (pixels > kMaxPicturePixels) {
        const std::int64_t width = image.width();
        const std::int64_t height = image.height();
        image = QImage();
        return TooBigReason(width, height);
    }
    if (check.rle) {
        std::vector<int> sampledRows;
        ClearTarget target{&image, nullptr};
        if (fitFor) {
            const FitPlan plan = PlanFit(image.width(), image.height(), orientation, *fitFor);
            sampledRows.reserve(plan.lines.size());
            for (const FitPlan::Line& line : plan.lines) sampledRows.push_back(line.storedRow);
            target.rows = &sampledRows;
        }
        if (!SeekTo(file, check.rleLayout.dataOffset)) return std::string(kReasonReadError);
        WalkRle(file, check.rleLayout, &target);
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
