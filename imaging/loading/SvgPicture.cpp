#include "imaging/loading/SvgPicture.h"

#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/QtReading.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include <zlib.h>

namespace tavolet::loading {

namespace {

constexpr int kMaxDepth = 256;
constexpr std::int64_t kMaxDrawnElements = 50000;
// How far <use> references are followed into each other.
constexpr int kMaxUseChain = 512;
// What an embedded raster picture may take while Qt SVG decodes it.
constexpr int kEmbeddedPictureMegabytes = 64;
// Bytes held per pixel drawn: Qt's picture and the result.
constexpr std::int64_t kDrawnBytesPerPixel = 4 + 3;

// --- reading the file ------------------------------------------------------------------

std::string ReadBounded(std::FILE* file, QByteArray& out) {
    out.clear();
    char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got > 0) out.append(chunk, static_cast<qsizetype>(got));
        if (static_cast<std::size_t>(out.size()) > kMaxSvgBytes) return std::string(kReasonSvgTooComplex);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file)) return std::string(kReasonReadError);
    return {};
}

// A gzip stream unpacked, no further than kMaxSvgBytes.
std::string Gunzip(const QByteArray& packed, QByteArray& out) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::string(kReasonNoMemory);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    out.clear();
    char chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        if (static_cast<std::size_t>(out.size()) > kMaxSvgBytes) {
            inflateEnd(&stream);
            return std::string(kReasonSvgTooComplex);
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? std::string() : std::string(kReasonDamaged);
}

// --- what the document asks for, before Qt SVG sees it ------------------------------------

// Whether every url(...) in `text` points inside the document.
bool UrlsStayInside(QStringView text) {
    for (qsizetype at = text.indexOf(u"url(", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(u"url(", at + 4, Qt::CaseInsensitive)) {
        QStringView target = text.mid(at + 4).trimmed();
        if (target.startsWith(u'"') || target.startsWith(u'\'')) target = target.mid(1).trimmed();
        if (!target.startsWith(u'#')) return false;
    }
    return true;
}

// A length in pixels from an SVG width or height: a number and a unit;
// none for a percentage or what is no length.
std::optional<double> LengthInPixels(QStringView value) {
    const QString text = value.trimmed().toString();
    const QByteArray latin = text.toLatin1();
    char* end = nullptr;
    const double number = std::strtod(latin.constData(), &end);
    if (end == latin.constData() || !std::isfinite(number)) return std::nullopt;
    const QStringView unit = QStringView(text).mid(end - latin.constData()).trimmed();
    double perUnit = 1;
    if (unit == u"pt")
        perUnit = 96.0 / 72;
    else if (unit == u"pc")
        perUnit = 16;
    else if (unit == u"mm")
        perUnit = 96 / 25.4;
    else if (unit == u"cm")
        perUnit = 96 / 2.54;
    else if (unit == u"in")
        perUnit = 96;
    else if (unit == u"em")
        perUnit = 16;
    else if (unit == u"ex")
        perUnit = 8;
    else if (!unit.isEmpty() && unit != u"px")
        return std::nullopt;
    return number * perUnit;
}

struct Element {
    std::vector<int> children;
    QString useTarget;  // the id a <use> draws again
};

// Elements drawn, counting the copies <use> makes; past the limit it stops.
class DrawnCount {
public:
    DrawnCount(const std::vector<Element>& elements, const std::unordered_map<QString, int>& ids)
        : elements_(elements), ids_(ids), cost_(elements.size(), -1) {}

    std::int64_t of(int index, int chain = 0) {
        const std::size_t i = static_cast<std::size_t>(index);
        if (cost_[i] >= 0) return cost_[i];
        if (cost_[i] == kVisiting || chain > kMaxUseChain) return kMaxDrawnElements + 1;  // a cycle, or endless
        cost_[i] = kVisiting;
        std::int64_t total = 1;
        for (const int child : elements_[i].children) total = std::min(total + of(child, chain), kMaxDrawnElements + 1);
        if (!elements_[i].useTarget.isEmpty()) {
            if (const auto found = ids_.find(elements_[i].useTarget); found != ids_.end()) {
                total = std::min(total + of(found->second, chain + 1), kMaxDrawnElements + 1);
            }
        }
        cost_[i] = total;
        return total;
    }

private:
    static constexpr std::int64_t kVisiting = -2;
    const std::vector<Element>& elements_;
    const std::unordered_map<QString, int>& ids_;
    std::vector<std::int64_t> cost_;
};

struct Declared {
    std::optional<double> width;
    std::optional<double> height;
};

// The reason the document is refused, or empty; `declared` gets the root's
// width and height.
std::string CheckDocument(const QByteArray& bytes, Declared& declared) {
    QXmlStreamReader xml(bytes);
    std::vector<Element> elements;
    std::vector<int> open;
    std::unordered_map<QString, int> ids;
    bool rootSeen = false;
    bool inStyle = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (xml.text().contains(u"<!ENTITY")) return std::string(kReasonSvgEntities);
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget() == u"xml-stylesheet") return std::string(kReasonSvgExternal);
            break;
        case QXmlStreamReader::EntityReference: return std::string(kReasonSvgEntities);
        case QXmlStreamReader::StartElement: {
            if (open.size() >= static_cast<std::size_t>(kMaxDepth)) return std::string(kReasonSvgTooDeep);
            if (static_cast<std::int64_t>(elements.size()) >= kMaxDrawnElements) {
                return std::string(kReasonSvgTooComplex);
            }
            const int index = static_cast<int>(elements.size());
            elements.emplace_back();
            if (!open.empty()) elements[static_cast<std::size_t>(open.back())].children.push_back(index);
            open.push_back(index);
            const QStringView name = xml.name();
            inStyle = name == u"style";
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const QStringView value = attribute.value();
                if (attribute.name() == u"href") {
                    const QStringView target = value.trimmed();
                    const bool inside = target.startsWith(u'#');
                    const bool embedded = name == u"image" && target.startsWith(u"data:", Qt::CaseInsensitive);
                    if (!inside && !embedded) return std::string(kReasonSvgExternal);
                    if (name == u"use" && inside) elements.back().useTarget = target.mid(1).toString();
                }
                if (attribute.name() == u"id") ids.emplace(value.toString(), index);
                if (!UrlsStayInside(value)) return std::string(kReasonSvgExternal);
            }
            if (!rootSeen) {
                rootSeen = true;
                declared.width = LengthInPixels(xml.attributes().value(QStringLiteral("width")));
                declared.height = LengthInPixels(xml.attributes().value(QStringLiteral("height")));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty()) open.pop_back();
            inStyle = false;
            break;
        case QXmlStreamReader::Characters:
            if (inStyle && (xml.text().contains(u"@import", Qt::CaseInsensitive) || !UrlsStayInside(xml.text()))) {
                return std::string(kReasonSvgExternal);
            }
            break;
        default: break;
        }
    }
    if (xml.hasError() || elements.empty()) return std::string(kReasonDamaged);
    const double width = declared.width.value_or(0);
    const double height = declared.height.value_or(0);
    if (width < 0 || height < 0 || width * height > static_cast<double>(kMaxPicturePixels) || width > 1e9 ||
        height > 1e9) {
        return TooBigReason(std::llround(std::min(width, 1e18)), std::llround(std::min(height, 1e18)));
    }
    DrawnCount drawn(elements, ids);
    if (drawn.of(0) > kMaxDrawnElements) return std::string(kReasonSvgTooComplex);
    return {};
}

// --- drawing ------------------------------------------------------------------------------

// Where the turned drawing lies: scaled to scaledW × scaledH, of which the
// part from (offsetX, offsetY) on is kept, width × height.
struct Placed {
    int width = 0;
    int height = 0;
    double scaledW = 0;
    double scaledH = 0;
    double offsetX = 0;
    double offsetY = 0;
};

Placed PlaceOnScreen(double aspectW, double aspectH, const DeviceInfo& device, FitMode mode) {
    Placed placed;
    const double screenW = device.width;
    const double screenH = device.height;
    if (screenW <= 0 || screenH <= 0) return placed;
    const double byWidth = screenW / aspectW;
    const double byHeight = screenH / aspectH;
    const double scale = mode == FitMode::width   ? byWidth
                         : mode == FitMode::whole ? std::min(byWidth, byHeight)
                                                  : std::max(byWidth, byHeight);
    placed.scaledW = std::max(1.0, std::round(aspectW * scale));
    placed.scaledH = std::max(1.0, std::round(aspectH * scale));
    placed.width = static_cast<int>(std::min(placed.scaledW, screenW));
    placed.height = static_cast<int>(std::min(placed.scaledH, screenH));
    // Fill cuts the overflow evenly; width cuts at the bottom.
    if (mode == FitMode::fill) {
        placed.offsetX = std::floor((placed.scaledW - placed.width) / 2);
        placed.offsetY = std::floor((placed.scaledH - placed.height) / 2);
    }
    return placed;
}

Bitmap Draw(QSvgRenderer& renderer, const Placed& placed, int quarterTurns) {
    QImage image(placed.width, placed.height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        painter.translate(-placed.offsetX, -placed.offsetY);
        const int turns = ((quarterTurns % 4) + 4) % 4;
        // The drawing before its turn, then turned into the upright frame.
        QRectF drawn(0, 0, placed.scaledW, placed.scaledH);
        if (turns % 2 == 1) drawn = QRectF(0, 0, placed.scaledH, placed.scaledW);
        if (turns == 1) painter.translate(placed.scaledW, 0);
        if (turns == 2) painter.translate(placed.scaledW, placed.scaledH);
        if (turns == 3) painter.translate(0, placed.scaledH);
        painter.rotate(90.0 * turns);
        renderer.render(&painter, drawn);
    }
    Bitmap out(placed.width, placed.height);
    for (int y = 0; y < placed.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < placed.width; ++x, dst += 3) {
            dst[0] = static_cast<std::uint8_t>(qBlue(line[x]));
            dst[1] = static_cast<std::uint8_t>(qGreen(line[x]));
            dst[2] = static_cast<std::uint8_t>(qRed(line[x]));
        }
    }
    return out;
}

}  // namespace

bool IsGzip(std::span<const std::uint8_t> head) { return head.size() >= 3 && head[0] == 0x1F && head[1] == 0x8B; }

std::string LoadSvg(std::FILE* file, const DeviceInfo* device, const FitOptions& options, int quarterTurns, Bitmap& out,
                    FitSize& size) {
    QByteArray bytes;
    if (std::string reason = ReadBounded(file, bytes); !reason.empty()) return reason;
    if (IsGzip(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())))) {
        QByteArray packed;
        packed.swap(bytes);
        if (std::string reason = Gunzip(packed, bytes); !reason.empty()) return reason;
    }
    Declared declared;
    if (std::string reason = CheckDocument(bytes, declared); !reason.empty()) return reason;

    const AllocationLimitScope limit(kEmbeddedPictureMegabytes);
    QSvgRenderer renderer;
    if (!renderer.load(bytes) || !renderer.isValid()) return std::string(kReasonDamaged);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    // Its proportions: the declared size, else the view box.
    QSizeF own = renderer.defaultSize();
    if (own.isEmpty()) own = renderer.viewBoxF().size();
    if (!(own.width() > 0 && own.height() > 0)) return NoPixelsReason(0, 0);
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const double aspectW = turns % 2 ? own.height() : own.width();
    const double aspectH = turns % 2 ? own.width() : own.height();
    Placed placed;
    if (device) {
        placed = PlaceOnScreen(aspectW, aspectH, *device, options.mode);
    } else {
        placed.scaledW = std::max(1.0, std::round(aspectW));
        placed.scaledH = std::max(1.0, std::round(aspectH));
        if (placed.scaledW * placed.scaledH > static_cast<double>(kMaxPicturePixels)) {
            return TooBigReason(std::llround(placed.scaledW), std::llround(placed.scaledH));
        }
        placed.width = static_cast<int>(placed.scaledW);
        placed.height = static_cast<int>(placed.scaledH);
    }
    size = {static_cast<int>(std::min(placed.scaledW, 2e9)), static_cast<int>(std::min(placed.scaledH, 2e9))};
    const std::int64_t pixels = static_cast<std::int64_t>(placed.width) * placed.height;
    if (pixels <= 0) {
        out = Bitmap(placed.width, placed.height);
        return {};
    }
    if (pixels > kMaxPicturePixels) return TooBigReason(placed.width, placed.height);
    if (pixels * kDrawnBytesPerPixel > kDecodeMemoryBytes) {
        return TooMuchMemoryReason(placed.width, placed.height, pixels * kDrawnBytesPerPixel);
    }
    out = Draw(renderer, placed, quarterTurns);
    if (out.empty()) return std::string(kReasonNoMemory);
    return {};
}

}  // namespace tavolet::loading
