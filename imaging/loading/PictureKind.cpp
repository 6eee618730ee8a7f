#include "imaging/loading/PictureKind.h"

#include <QImageReader>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tavolet::loading {

namespace {

using namespace std::string_view_literals;

struct Signature {
    PictureKind kind;
    std::string_view bytes;
    // Bytes [anyFrom, anyTo) may hold anything: the RIFF size.
    std::size_t anyFrom = 0;
    std::size_t anyTo = 0;
};

constexpr std::array kSignatures = {
    Signature{PictureKind::jpeg, "\xFF\xD8\xFF"sv},
    Signature{PictureKind::png, "\x89PNG\r\n\x1A\n"sv},
    Signature{PictureKind::bmp, "BM"sv},
    Signature{PictureKind::gif, "GIF87a"sv},
    Signature{PictureKind::gif, "GIF89a"sv},
    Signature{PictureKind::webp, "RIFF\0\0\0\0WEBP"sv, 4, 8},
    Signature{PictureKind::tiff, "II*\0"sv},
    Signature{PictureKind::tiff, "MM\0*"sv},
};

// Whether the first `count` bytes of `head` agree with `signature`.
bool Agrees(const Signature& signature, std::span<const std::uint8_t> head, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= signature.anyFrom && i < signature.anyTo) continue;
        if (head[i] != static_cast<std::uint8_t>(signature.bytes[i])) return false;
    }
    return true;
}

struct Named {
    PictureKind kind;
    const char* qtFormat;
    const char* name;
};

// The order of the names in the list of what opens.
constexpr std::array kNames = {
    Named{PictureKind::bmp, "bmp", "BMP"},    Named{PictureKind::jpeg, "jpeg", "JPEG"},
    Named{PictureKind::png, "png", "PNG"},    Named{PictureKind::gif, "gif", "GIF"},
    Named{PictureKind::webp, "webp", "WebP"}, Named{PictureKind::tiff, "tiff", "TIFF"},
};

}  // namespace

PictureKind KindBySignature(std::span<const std::uint8_t> head) {
    for (const Signature& signature : kSignatures) {
        const std::size_t size = signature.bytes.size();
        if (head.size() >= size && Agrees(signature, head, size)) return signature.kind;
    }
    return PictureKind::none;
}

PictureKind KindByEnding(const std::filesystem::path& path) {
    std::string ending = path.extension().string();
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending == ".jpg" || ending == ".jpeg" || ending == ".jpe" || ending == ".jfif") return PictureKind::jpeg;
    if (ending == ".png") return PictureKind::png;
    if (ending == ".bmp") return PictureKind::bmp;
    if (ending == ".gif") return PictureKind::gif;
    if (ending == ".webp") return PictureKind::webp;
    if (ending == ".tif" || ending == ".tiff") return PictureKind::tiff;
    return PictureKind::none;
}

bool CutInSignature(std::span<const std::uint8_t> whole, PictureKind kind) {
    return std::any_of(kSignatures.begin(), kSignatures.end(), [&](const Signature& signature) {
        return signature.kind == kind && whole.size() < signature.bytes.size() &&
               Agrees(signature, whole, whole.size());
    });
}

const char* QtFormatName(PictureKind kind) {
    for (const Named& named : kNames) {
        if (named.kind == kind) return named.qtFormat;
    }
    return "";
}

std::string KindName(const std::string& qtFormat) {
    for (const Named& named : kNames) {
        if (qtFormat == named.qtFormat) return named.name;
    }
    std::string name = qtFormat;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string OpeningKindNames() {
    const QList<QByteArray> qtFormats = QImageReader::supportedImageFormats();
    std::string names;
    for (const Named& named : kNames) {
        // libjpeg and Qt's built-in BMP reader are always there.
        const bool opens = named.kind == PictureKind::bmp || named.kind == PictureKind::jpeg ||
                           qtFormats.contains(QByteArray(named.qtFormat));
        if (!opens) continue;
        if (!names.empty()) names += ", ";
        names += named.name;
    }
    return names;
}

}  // namespace tavolet::loading
