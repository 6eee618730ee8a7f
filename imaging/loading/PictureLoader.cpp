#include "imaging/loading/PictureLoader.h"

#include "imaging/Fit.h"
#include "imaging/Orientation.h"
#include "imaging/SmoothScale.h"
#include "imaging/loading/BmpReader.h"
#include "imaging/loading/ColourProfile.h"
#include "imaging/loading/Exif.h"
#include "imaging/loading/HeifReader.h"
#include "imaging/loading/JpegBands.h"
#include "imaging/loading/JpegReader.h"
#include "imaging/loading/JxlReader.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureFile.h"
#include "imaging/loading/PictureKind.h"
#include "imaging/loading/PngReader.h"
#include "imaging/loading/QtReading.h"
#include "imaging/loading/RowFit.h"
#include "imaging/loading/SmoothJpeg.h"
#include "imaging/loading/SvgPicture.h"
#include "imaging/loading/WebpReader.h"

#include <QColorSpace>

#include <algorithm>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <span>
#include <vector>

namespace tavolet {

namespace {

using namespace loading;

// The whole picture is taken in two steps: rows worth this many bytes first,
// the full size only once they have decoded. A short file that claims a huge
// picture thus fails before the big allocation.
constexpr std::int64_t kFirstStepBytes = 16ll << 20;

std::string DecodeWholeJpeg(JpegReader& jpeg, Bitmap& out) {
    if (std::string reason = jpeg.start(); !reason.empty()) return reason;
    const int width = jpeg.outputWidth();
    const int height = jpeg.outputHeight();
    const std::int64_t rowBytes = static_cast<std::int64_t>(width) * 3;
    const int firstRows = static_cast<int>(std::clamp<std::int64_t>(kFirstStepBytes / rowBytes, 1, height));
    out.resize(width, firstRows);
    for (int y = 0; y < height; ++y) {
        if (y == out.height()) out.resize(width, height);
        if (!jpeg.readRow(out.row(y))) return jpeg.failure();
    }
    return {};
}

// The share of a nearest fit's lines the first reader takes: the second
// one passes over the rows above its band first, which at full scale costs
// about two thirds of decoding them: the entropy decoding is most of the
// work (measured on the 24-megapixel photo of the loading benchmark).
constexpr double kNearestUpperShare = 0.72;

// A nearest fit as lines: line i takes stored row storedRow(i), ascending,
// and `put` copies its pixels into the result.
struct NearestLines {
    int count = 0;
    std::function<int(int line)> storedRow;
    std::function<void(int line, const std::uint8_t* bgr)> put;
};

// Lines [first, end) from `jpeg` (started): each stored row they need is
// decoded once, the others are passed over, and decoding stops after the
// last one needed.
std::string DecodeLines(JpegReader& jpeg, const NearestLines& lines, int first, int end) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(jpeg.outputWidth()) * 3);
    int decoded = -1;
    for (int i = first; i < end; ++i) {
        const int wanted = lines.storedRow(i);
        if (wanted != decoded) {
            if (!jpeg.skipRows(wanted - jpeg.nextRow()) || !jpeg.readRow(row.data())) return jpeg.failure();
            decoded = wanted;
        }
        lines.put(i, row.data());
    }
    return {};
}

// All lines, for a large picture in two bands at once (the same bytes: a
// row read after passing over others is the row a full decoding gives).
std::string DecodeNearestJpeg(JpegReader& jpeg, const Reopen& reopen, const NearestLines& lines) {
    if (lines.count <= 0) return {};
    const int bands = JpegBands(jpeg);  // asked before the decoder starts
    if (std::string reason = jpeg.start(); !reason.empty()) return reason;
    const int count = lines.count;
    const int split =
        bands > 1 && count > 1 ? std::clamp(static_cast<int>(count * kNearestUpperShare), 1, count - 1) : count;
    if (split < count) {
        // The bands put disjoint lines, so disjoint bytes of the result.
        const BandWork upper = [&](JpegReader& reader) { return DecodeLines(reader, lines, 0, split); };
        const BandWork lower = [&](JpegReader& reader) { return DecodeLines(reader, lines, split, count); };
        if (std::optional<std::string> both = DecodeInTwoBands(jpeg, reopen, 8, upper, lower)) return *both;
    }
    return DecodeLines(jpeg, lines, 0, count);
}

// Only the rows that the plan samples are decoded. A turned picture takes
// its result columns from the stored rows in the same way.
std::string DecodeFittedJpeg(JpegReader& jpeg, const Reopen& reopen, const FitPlan& plan, Bitmap& out) {
    out = Bitmap(plan.width, plan.height);
    if (out.empty()) return {};
    const NearestLines lines{static_cast<int>(plan.lines.size()),
                             [&plan](int i) { return plan.lines[static_cast<std::size_t>(i)].storedRow; },
                             [&plan, &out](int i, const std::uint8_t* bgr) {
                                 PutLine(plan, plan.lines[static_cast<std::size_t>(i)], bgr, 3, out.data(),
                                         out.rowBytes());
                             }};
    return DecodeNearestJpeg(jpeg, reopen, lines);
}

// Any other fit of an upright JPEG: nearest through the geometry, only the
// sampled rows decoded (enlarging reuses the row just read).
std::string DecodeGeometryJpeg(JpegReader& jpeg, const Reopen& reopen, const FitGeometry& geometry, Bitmap& out) {
    const int srcW = jpeg.width();
    const int srcH = jpeg.height();
    out = Bitmap(geometry.size.width, geometry.size.height);
    if (out.empty()) return {};
    const std::vector<std::size_t> columnOffset = NearestColumnOffsets(geometry, srcW);
    const NearestLines lines{
        geometry.size.height,
        [&geometry, srcH](int y) { return NearestSourceIndex(y + geometry.offsetY, geometry, srcH); },
        [&columnOffset, &out](int y, const std::uint8_t* row) { CopyNearestRow(row, columnOffset, out.row(y)); }};
    return DecodeNearestJpeg(jpeg, reopen, lines);
}

// The fit the user chose for an upright JPEG, streamed.
std::string DecodeChosenFitJpeg(JpegReader& jpeg, const Reopen& reopen, const Colours& colours,
                                const DeviceInfo& device, const FitOptions& options, Bitmap& out) {
    const FitGeometry geometry = FitGeometryFor(jpeg.width(), jpeg.height(), device, options.mode);
    return options.scale == ScaleMethod::smooth
               ? DecodeSmoothJpeg(jpeg, reopen, colours, geometry, JpegBands(jpeg), out)
               : DecodeGeometryJpeg(jpeg, reopen, geometry, out);
}

// Orientation and colour profile are steps around the decoder: the header
// tells both, the decoder hands out the stored rows, and the profile is
// applied to what was kept. A smooth fit averages colours, so it gets them
// in sRGB before it averages.
std::string LoadJpeg(std::FILE* file, const Reopen& reopen, const DeviceInfo* device, const FitOptions& options,
                     int quarterTurns, Bitmap& out, FitSize& size) {
    JpegReader jpeg(file);
    if (std::string reason = jpeg.readHeader(); !reason.empty()) return reason;
    const Orientation orientation =
        TurnedClockwise(OrientationFromExif(ExifOrientation(jpeg.exifBlock())), quarterTurns);
    size = UprightSize(jpeg.width(), jpeg.height(), orientation);
    const std::vector<std::uint8_t> icc = jpeg.iccProfile();
    const PixelModel model = jpeg.isGray() ? PixelModel::gray : PixelModel::rgb;
    const bool smooth = device && options.scale == ScaleMethod::smooth;
    if (device && options != FitOptions{}) {
        if (orientation == Orientation{}) {
            if (std::string reason = DecodeChosenFitJpeg(jpeg, reopen, Colours{icc, model}, *device, options, out);
                !reason.empty()) {
                return reason;
            }
        } else if (options.scale == ScaleMethod::nearest) {
            const FitSize upright = UprightSize(jpeg.width(), jpeg.height(), orientation);
            const FitGeometry geometry = FitGeometryFor(upright.width, upright.height, *device, options.mode);
            if (std::string reason = DecodeFittedJpeg(
                    jpeg, reopen, PlanNearest(jpeg.width(), jpeg.height(), orientation, geometry), out);
                !reason.empty()) {
                return reason;
            }
        } else {
            // A turned picture, smooth: held whole at libjpeg's reduced
            // scale, in sRGB, and averaged in upright rows.
            const FitSize upright = UprightSize(jpeg.width(), jpeg.height(), orientation);
            const FitGeometry geometry = FitGeometryFor(upright.width, upright.height, *device, options.mode);
            const int eighths = DctEighths(geometry);
            jpeg.setScale(eighths);
            Bitmap whole;
            if (std::string reason = DecodeWholeJpeg(jpeg, whole); !reason.empty()) return reason;
            ConvertToSrgb(whole, icc, model);
            HeldRows rows(whole);
            if (std::string reason = SmoothFitTurned(rows, orientation, geometry, eighths, 8, out); !reason.empty()) {
                return reason;
            }
        }
    } else if (device) {
        if (std::string reason =
                DecodeFittedJpeg(jpeg, reopen, PlanFit(jpeg.width(), jpeg.height(), orientation, *device), out);
            !reason.empty()) {
            return reason;
        }
    } else {
        if (std::string reason = DecodeWholeJpeg(jpeg, out); !reason.empty()) return reason;
        if (orientation != Orientation{}) out = Upright(out, orientation);
    }
    if (!smooth) ConvertToSrgb(out, icc, model);
    return {};
}

// BMP and the formats Qt reads: Qt has the whole picture; its pixels are
// taken from there as the fit samples them, turned and fitted in one pass,
// without a 24-bit copy.
std::string LoadQtImage(const QImage& image, Orientation orientation, const std::vector<std::uint8_t>& icc,
                        bool usesAlpha, const DeviceInfo* device, const FitOptions& options, Bitmap& out,
                        FitSize& size) {
    size = UprightSize(image.width(), image.height(), orientation);
    QtImageRows rows(image, icc, usesAlpha);
    return FitRows(rows, orientation, device, options, out);
}

std::string LoadBmp(std::FILE* file, const DeviceInfo* device, const FitOptions& options, int quarterTurns, Bitmap& out,
                    FitSize& size) {
    QImage image;
    const Orientation orientation = TurnedClockwise(Orientation{}, quarterTurns);
    if (std::string reason = ReadBmp(file, image); !reason.empty()) return reason;
    return LoadQtImage(image, orientation, {}, BmpUsesAlpha(image), device, options, out, size);
}

std::string LoadOther(std::FILE* file, const QByteArray& format, const DeviceInfo* device, const FitOptions& options,
                      int quarterTurns, Bitmap& out, FitSize& size) {
    QtPicture picture;
    if (std::string reason = ReadQtPicture(file, format, picture); !reason.empty()) return reason;
    return LoadQtImage(picture.image, TurnedClockwise(picture.orientation, quarterTurns), picture.icc,
                       picture.image.hasAlphaChannel(), device, options, out, size);
}

// PNG row by row through libpng, upright by its eXIf chunk.
std::string LoadPng(std::FILE* file, const DeviceInfo* device, const FitOptions& options, int quarterTurns, Bitmap& out,
                    FitSize& size) {
    const Orientation orientation =
        TurnedClockwise(OrientationFromExif(FileExifOrientation(file, "png")), quarterTurns);
    if (!SeekTo(file, 0)) return std::string(kReasonReadError);
    PngReader png(file);
    if (std::string reason = png.readHeader(); !reason.empty()) return reason;
    size = UprightSize(png.width(), png.height(), orientation);
    return FitRows(png, orientation, device, options, out);
}

// HEIC, AVIF and JPEG XL: their libraries turn them upright themselves.
template <typename Reader>
std::string LoadDecodedWhole(std::FILE* file, const DeviceInfo* device, const FitOptions& options, int quarterTurns,
                             Bitmap& out, FitSize& size) {
    Reader reader(file);
    if (std::string reason = reader.decode(); !reason.empty()) return reason;
    const Orientation turn = TurnedClockwise(Orientation{}, quarterTurns);
    size = UprightSize(reader.width(), reader.height(), turn);
    return FitRows(reader, turn, device, options, out);
}

// Qt SVG draws text through Qt's fonts, which need a QGuiApplication.
std::string LoadSvgWithGui(std::FILE* file, const DeviceInfo* device, const FitOptions& options, int quarterTurns,
                           Bitmap& out, FitSize& size) {
    AskForGui();
    return LoadSvg(file, device, options, quarterTurns, out, size);
}

// The kind is told by the file's signature, then by Qt's readers. The name's
// ending counts only for a file cut inside the signature of the kind it names.
std::string LoadByContent(std::FILE* file, const std::filesystem::path& path, const Reopen& reopen,
                          const DeviceInfo* device, const FitOptions& options, int quarterTurns, Bitmap& out,
                          FitSize& size) {
    std::vector<std::uint8_t> head(kKindHeadBytes);
    const std::size_t got = std::fread(head.data(), 1, head.size(), file);
    if (std::ferror(file)) return std::string(kReasonReadError);
    if (got == 0) return std::string(kReasonEmptyFile);
    if (!SeekTo(file, 0)) return std::string(kReasonReadError);
    const std::span<const std::uint8_t> start(head.data(), got);
    switch (const PictureKind kind = KindOfContent(start)) {
    case PictureKind::jpeg: return LoadJpeg(file, reopen, device, options, quarterTurns, out, size);
    case PictureKind::bmp: return LoadBmp(file, device, options, quarterTurns, out, size);
    case PictureKind::png: return LoadPng(file, device, options, quarterTurns, out, size);
    case PictureKind::heic:
    case PictureKind::avif: return LoadDecodedWhole<HeifReader>(file, device, options, quarterTurns, out, size);
    case PictureKind::jxl: return LoadDecodedWhole<JxlReader>(file, device, options, quarterTurns, out, size);
    case PictureKind::svg: return LoadSvgWithGui(file, device, options, quarterTurns, out, size);
    case PictureKind::webp:
        if (std::optional<std::string> large = LoadLargeWebp(file, device, options, quarterTurns, out, size)) {
            return *large;
        }
        return LoadOther(file, QtFormatName(kind), device, options, quarterTurns, out, size);
    case PictureKind::none: break;
    default: return LoadOther(file, QtFormatName(kind), device, options, quarterTurns, out, size);
    }
    if (IsGzip(start)) return LoadSvgWithGui(file, device, options, quarterTurns, out, size);
    const QByteArray format = DetectFormat(file);
    if (!SeekTo(file, 0)) return std::string(kReasonReadError);
    // What Qt takes for JPEG (it looks at two bytes only) libjpeg reads better.
    if (format == "jpeg" || format == "jpg" || format == "jfif") {
        return LoadJpeg(file, reopen, device, options, quarterTurns, out, size);
    }
    if (format == "bmp") return LoadBmp(file, device, options, quarterTurns, out, size);
    if (format == "svg" || format == "svgz") return LoadSvgWithGui(file, device, options, quarterTurns, out, size);
    if (!format.isEmpty()) {
        // Outside the kinds above a reader may draw the picture.
        AskForGui();
        return LoadOther(file, format, device, options, quarterTurns, out, size);
    }
    if (got < head.size() && CutInSignature(start, KindByEnding(path))) return std::string(kReasonTruncated);
    return NotPictureReason();
}

// A second handle on `path` for a second reader. Only a plain file reads the
// same the second time, and only while it keeps the size `first` has.
Reopen SameFileAgain(const std::filesystem::path& path, std::FILE* first) {
    std::error_code error;
    if (!first || !std::filesystem::is_regular_file(path, error)) return {};
    return [&path, first](std::string& why) {
        FileHandle again = OpenPictureFile(path, why);
        if (again && OpenFileSize(again.get()) != OpenFileSize(first)) again.reset();
        return again;
    };
}

PictureResult Load(const std::filesystem::path& path, const DeviceInfo* device, const FitOptions& options,
                   int quarterTurns) {
    PictureResult result;
    std::string reason;
    try {
        const FileHandle file = OpenPictureFile(path, reason);
        const Reopen reopen = SameFileAgain(path, file.get());
        if (file) {
            reason = LoadByContent(file.get(), path, reopen, device, options, quarterTurns, result.bitmap,
                                   result.pictureSize);
        }
    } catch (const std::bad_alloc&) {
        reason = kReasonNoMemory;
    } catch (const std::exception&) {
        reason = kReasonDamaged;
    }
    if (!reason.empty()) {
        result.bitmap = Bitmap();
        result.pictureSize = {};
        result.error = ReadFailure(path, reason);
    }
    return result;
}

}  // namespace

PictureResult LoadPictureFile(const std::filesystem::path& path, int quarterTurns) {
    return Load(path, nullptr, FitOptions{}, quarterTurns);
}

PictureResult LoadFittedPicture(const std::filesystem::path& path, const DeviceInfo& device, int quarterTurns) {
    return Load(path, &device, FitOptions{}, quarterTurns);
}

PictureResult LoadFittedPicture(const std::filesystem::path& path, const DeviceInfo& device, const FitOptions& options,
                                int quarterTurns) {
    return Load(path, &device, options, quarterTurns);
}

FittedPicture PictureFileSource::Fit(const DeviceInfo& device, const FitOptions& options, int quarterTurns) const {
    PictureResult loaded = LoadFittedPicture(path_, device, options, quarterTurns);
    return FittedPicture{std::move(loaded.bitmap), std::move(loaded.error), loaded.pictureSize};
}

PictureResult PictureFromImage(const QImage& image) {
    PictureResult result;
    std::string reason;
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    try {
        if (width <= 0 || height <= 0) {
            reason = NoPixelsReason(width, height);
        } else if (width * height > kMaxPicturePixels) {
            reason = TooBigReason(width, height);
        } else {
            std::vector<std::uint8_t> icc;
            // sRGB's primaries with a plain gamma is what Qt makes of a PNG's
            // bare gAMA chunk, which a file's reading does not take for a
            // profile either.
            const QColorSpace space = image.colorSpace();
            const bool bareGamma = space.primaries() == QColorSpace::Primaries::SRgb &&
                                   space.transferFunction() == QColorSpace::TransferFunction::Gamma;
            if (space.isValid() && !bareGamma) {
                const QByteArray profile = space.iccProfile();
                icc.assign(profile.begin(), profile.end());
            }
            reason = LoadQtImage(image, Orientation{}, icc, image.hasAlphaChannel(), nullptr, FitOptions{},
                                 result.bitmap, result.pictureSize);
        }
    } catch (const std::bad_alloc&) {
        reason = kReasonNoMemory;
    }
    if (!reason.empty()) {
        result.bitmap = Bitmap();
        result.pictureSize = {};
        // A fixed reason is translated here; a composed one already was.
        result.error = Translated(reason.c_str());
    }
    return result;
}

std::vector<std::string> ReadablePictureEndings() {
    std::vector<std::string> endings = KindEndings();
    for (std::string& ending : QtReadableEndings()) {
        if (std::find(endings.begin(), endings.end(), ending) == endings.end()) endings.push_back(std::move(ending));
    }
    return endings;
}

}  // namespace tavolet
