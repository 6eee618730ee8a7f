#include "imaging/PictureSignatures.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavolet {

namespace {

using namespace std::string_view_literals;

struct Signature {
    PictureKind kind;
    std::string_view bytes;
    // Bytes [anyFrom, anyTo) may hold anything: a size field.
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
    Signature{PictureKind::jxl, "\xFF\x0A"sv},
    Signature{PictureKind::jxl, "\0\0\0\x0CJXL \r\n\x87\n"sv},
    // HEIC and AVIF share their container; the brands that follow tell them apart.
    Signature{PictureKind::heic, "\0\0\0\0ftyp"sv, 0, 4},
    Signature{PictureKind::avif, "\0\0\0\0ftyp"sv, 0, 4},
};

// Whether the first `count` bytes of `head` agree with `signature`.
bool Agrees(const Signature& signature, std::span<const std::uint8_t> head, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= signature.anyFrom && i < signature.anyTo) continue;
        if (head[i] != static_cast<std::uint8_t>(signature.bytes[i])) return false;
    }
    return true;
}

std::string_view Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// --- the ISO base media file of HEIF and AVIF --------------------------------------

constexpr std::array kAvifBrands = {"avif"sv, "avis"sv};
constexpr std::array kHevcBrands = {"heic"sv, "heix"sv, "hevc"sv, "hevx"sv, "heim"sv, "heis"sv, "hevm"sv, "hevs"sv};
// Brands of any HEIF file, whatever codes its pictures.
constexpr std::array kGenericBrands = {"mif1"sv, "msf1"sv, "mif2"sv, "miaf"sv};

template <std::size_t N>
bool OneOf(std::string_view brand, const std::array<std::string_view, N>& brands) {
    return std::find(brands.begin(), brands.end(), brand) != brands.end();
}

// The file type box comes first: its size, "ftyp", the major brand, a
// version, then the compatible brands up to the box's end.
PictureKind KindOfFileTypeBox(std::string_view head) {
    if (head.size() < 16 || head.substr(4, 4) != "ftyp") return PictureKind::none;
    const std::size_t boxSize = (static_cast<std::size_t>(static_cast<std::uint8_t>(head[0])) << 24) |
                                (static_cast<std::size_t>(static_cast<std::uint8_t>(head[1])) << 16) |
                                (static_cast<std::size_t>(static_cast<std::uint8_t>(head[2])) << 8) |
                                static_cast<std::size_t>(static_cast<std::uint8_t>(head[3]));
    if (boxSize < 16) return PictureKind::none;
    const std::string_view major = head.substr(8, 4);
    if (OneOf(major, kAvifBrands)) return PictureKind::avif;
    if (OneOf(major, kHevcBrands)) return PictureKind::heic;
    if (!OneOf(major, kGenericBrands)) return PictureKind::none;
    const std::size_t end = std::min(boxSize, head.size());
    for (std::size_t at = 16; at + 4 <= end; at += 4) {
        if (OneOf(head.substr(at, 4), kAvifBrands)) return PictureKind::avif;
    }
    return PictureKind::heic;
}

// --- SVG: XML whose root element is svg ---------------------------------------------

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Past a doctype's closing '>', which may follow an internal subset in
// brackets; npos when the head ends first.
std::size_t PastDoctype(std::string_view text, std::size_t at) {
    int depth = 0;
    for (; at < text.size(); ++at) {
        if (text[at] == '[') ++depth;
        if (text[at] == ']') --depth;
        if (text[at] == '>' && depth <= 0) return at + 1;
    }
    return std::string_view::npos;
}

bool IsSvgDocument(std::string_view text) {
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at != std::string_view::npos && at < text.size()) {
        if (IsXmlSpace(text[at])) {
            ++at;
        } else if (text.substr(at).starts_with("<?")) {
            const std::size_t end = text.find("?>", at + 2);
            at = end == std::string_view::npos ? end : end + 2;
        } else if (text.substr(at).starts_with("<!--")) {
            const std::size_t end = text.find("-->", at + 4);
            at = end == std::string_view::npos ? end : end + 3;
        } else if (text.substr(at).starts_with("<!DOCTYPE")) {
            at = PastDoctype(text, at + 9);
        } else if (text[at] == '<') {
            std::size_t end = at + 1;
            while (end < text.size() && IsNameChar(text[end])) ++end;
            if (end == text.size()) return false;
            std::string_view name = text.substr(at + 1, end - at - 1);
            if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) {
                name = name.substr(colon + 1);
            }
            return name == "svg";
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace

PictureKind KindOfContent(std::span<const std::uint8_t> head) {
    const std::string_view text = Text(head);
    if (const PictureKind box = KindOfFileTypeBox(text); box != PictureKind::none) return box;
    for (const Signature& signature : kSignatures) {
        if (signature.kind == PictureKind::heic || signature.kind == PictureKind::avif) continue;
        const std::size_t size = signature.bytes.size();
        if (head.size() >= size && Agrees(signature, head, size)) return signature.kind;
    }
    if (IsSvgDocument(text)) return PictureKind::svg;
    return PictureKind::none;
}

bool CutInSignature(std::span<const std::uint8_t> whole, PictureKind kind) {
    return std::any_of(kSignatures.begin(), kSignatures.end(), [&](const Signature& signature) {
        return signature.kind == kind && whole.size() < signature.bytes.size() &&
               Agrees(signature, whole, whole.size());
    });
}

const char* PictureKindName(PictureKind kind) {
    switch (kind) {
    case PictureKind::jpeg: return "JPEG";
    case PictureKind::png: return "PNG";
    case PictureKind::bmp: return "BMP";
    case PictureKind::gif: return "GIF";
    case PictureKind::webp: return "WebP";
    case PictureKind::tiff: return "TIFF";
    case PictureKind::heic: return "HEIC";
    case PictureKind::avif: return "AVIF";
    case PictureKind::jxl: return "JPEG XL";
    case PictureKind::svg: return "SVG";
    case PictureKind::none: break;
    }
    return "";
}

}  // namespace tavolet
