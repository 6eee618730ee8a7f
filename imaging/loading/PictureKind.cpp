#include "imaging/loading/PictureKind.h"

#include "imaging/loading/HeifReader.h"

#include <QImageReader>

#include <array>
#include <cctype>
#include <string_view>

namespace tavolet::loading {

namespace {

using namespace std::string_view_literals;

struct Named {
    PictureKind kind;
    const char* qtFormat;  // empty for the kinds read without Qt's readers
    std::array<std::string_view, 4> endings;
};

// The order of the names in the list of what opens.
constexpr std::array kNames = {
    Named{PictureKind::bmp, "bmp", {"bmp"sv}},
    Named{PictureKind::jpeg, "jpeg", {"jpg"sv, "jpeg"sv, "jpe"sv, "jfif"sv}},
    Named{PictureKind::png, "png", {"png"sv}},
    Named{PictureKind::gif, "gif", {"gif"sv}},
    Named{PictureKind::webp, "webp", {"webp"sv}},
    Named{PictureKind::tiff, "tiff", {"tif"sv, "tiff"sv}},
    Named{PictureKind::heic, "", {"heic"sv, "heif"sv, "hif"sv}},
    Named{PictureKind::avif, "", {"avif"sv}},
    Named{PictureKind::jxl, "", {"jxl"sv}},
    Named{PictureKind::svg, "", {"svg"sv, "svgz"sv}},
};

// Whether this build reads the kind: libjpeg, Qt's own BMP reader, PNG
// through libpng, JPEG XL and SVG are always there; HEIC and AVIF need
// libheif's decoders, the rest Qt's readers.
bool Opens(const Named& named, const QList<QByteArray>& qtFormats) {
    switch (named.kind) {
    case PictureKind::heic:
    case PictureKind::avif: return HeifDecodes(named.kind);
    case PictureKind::gif:
    case PictureKind::webp:
    case PictureKind::tiff: return qtFormats.contains(QByteArray(named.qtFormat));
    default: return true;
    }
}

}  // namespace

PictureKind KindByEnding(const std::filesystem::path& path) {
    std::string ending = path.extension().string();
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending.empty()) return PictureKind::none;
    const std::string_view bare = std::string_view(ending).substr(1);
    for (const Named& named : kNames) {
        for (const std::string_view known : named.endings) {
            if (!known.empty() && known == bare) return named.kind;
        }
    }
    return PictureKind::none;
}

const char* QtFormatName(PictureKind kind) {
    for (const Named& named : kNames) {
        if (named.kind == kind) return named.qtFormat;
    }
    return "";
}

std::string KindName(const std::string& qtFormat) {
    for (const Named& named : kNames) {
        if (*named.qtFormat != '\0' && qtFormat == named.qtFormat) return PictureKindName(named.kind);
    }
    std::string name = qtFormat;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string OpeningKindNames() {
    const QList<QByteArray> qtFormats = QImageReader::supportedImageFormats();
    std::string names;
    for (const Named& named : kNames) {
        if (!Opens(named, qtFormats)) continue;
        if (!names.empty()) names += ", ";
        names += PictureKindName(named.kind);
    }
    return names;
}

std::vector<std::string> KindEndings() {
    std::vector<std::string> endings;
    const QList<QByteArray> qtFormats = QImageReader::supportedImageFormats();
    for (const Named& named : kNames) {
        if (!Opens(named, qtFormats)) continue;
        for (const std::string_view ending : named.endings) {
            if (!ending.empty()) endings.emplace_back(ending);
        }
    }
    return endings;
}

}  // namespace tavolet::loading
