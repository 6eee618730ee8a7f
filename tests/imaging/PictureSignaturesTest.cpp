// The kind of picture a file is, by its first bytes alone.

#include "imaging/PictureSignatures.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using namespace std::string_literals;

PictureKind KindOf(const std::string& head) {
    return KindOfContent(std::span(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()));
}

// A file type box of these brands, its size as written.
std::string FileType(const std::string& major, const std::vector<std::string>& compatible) {
    std::string box = "\0\0\0\0ftyp"s + major + "\0\0\0\0"s;
    for (const std::string& brand : compatible) box += brand;
    box[3] = static_cast<char>(box.size());
    return box + "\0\0\0\x08meta"s;
}

TEST(PictureSignatures, EachKindByItsFirstBytes) {
    const struct {
        const char* what;
        std::string head;
        PictureKind kind;
    } cases[] = {
        {"JPEG", "\xFF\xD8\xFF\xE0"s, PictureKind::jpeg},
        {"PNG", "\x89PNG\r\n\x1A\n"s, PictureKind::png},
        {"BMP", "BM\x36\0"s, PictureKind::bmp},
        {"GIF", "GIF89a"s, PictureKind::gif},
        {"WebP", "RIFF\x10\0\0\0WEBPVP8 "s, PictureKind::webp},
        {"TIFF, Intel", "II*\0"s, PictureKind::tiff},
        {"TIFF, Motorola", "MM\0*"s, PictureKind::tiff},
        {"JPEG XL codestream", "\xFF\x0A\xFA"s, PictureKind::jxl},
        {"JPEG XL container", "\0\0\0\x0CJXL \r\n\x87\n\0\0"s, PictureKind::jxl},
        {"HEIC of an iPhone", FileType("heic", {"mif1", "heic", "miaf"}), PictureKind::heic},
        {"HEIF of HEVC", FileType("mif1", {"mif1", "heic"}), PictureKind::heic},
        {"HEIF burst", FileType("msf1", {"msf1", "hevc"}), PictureKind::heic},
        {"AVIF", FileType("avif", {"mif1", "avif", "miaf"}), PictureKind::avif},
        {"AVIF, generic brand first", FileType("mif1", {"mif1", "avif"}), PictureKind::avif},
        {"AVIF sequence", FileType("avis", {"avis", "msf1"}), PictureKind::avif},
        {"MP4 video", FileType("isom", {"isom", "avc1"}), PictureKind::none},
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", PictureKind::svg},
        {"SVG with its prologue",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- Created by hand -->\n"
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x\" [<!ELEMENT a ANY>]>\n  <svg width=\"1\">",
         PictureKind::svg},
        {"SVG with a prefix", "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\">", PictureKind::svg},
        {"other XML", "<?xml version=\"1.0\"?><html><svg/></html>", PictureKind::none},
        {"an element that only starts like svg", "<svgfont/>", PictureKind::none},
        {"a comment that runs on", "<!-- no end", PictureKind::none},
        {"text", "Milk, bread", PictureKind::none},
        {"nothing", "", PictureKind::none},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOf(c.head), c.kind) << c.what;
}

// The compatible brands end where the box ends, whatever follows it.
TEST(PictureSignatures, BrandsPastTheFileTypeBoxDoNotCount) {
    std::string box = FileType("mif1", {"mif1"});
    box += "avif";
    EXPECT_EQ(KindOf(box), PictureKind::heic);
    // A file type box too short for its own fields is none.
    std::string shortBox = FileType("heic", {});
    shortBox[3] = 12;
    EXPECT_EQ(KindOf(shortBox), PictureKind::none);
}

TEST(PictureSignatures, CutInsideASignature) {
    auto cut = [](const std::string& whole, PictureKind kind) {
        return CutInSignature(std::span(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size()), kind);
    };
    EXPECT_TRUE(cut("\x89PN", PictureKind::png));
    EXPECT_TRUE(cut("\xFF", PictureKind::jpeg));
    EXPECT_TRUE(cut("\xFF", PictureKind::jxl));
    EXPECT_TRUE(cut("\0\0\0\x18"s + "fty", PictureKind::heic));
    EXPECT_TRUE(cut("\0\0"s, PictureKind::avif));
    EXPECT_FALSE(cut("\x89PX", PictureKind::png));
    EXPECT_FALSE(cut("\x89PNG\r\n\x1A\n", PictureKind::png));  // not shorter than it
    EXPECT_FALSE(cut("<sv", PictureKind::svg));                // text has no signature
}

TEST(PictureSignatures, KindsByTheNamePeopleKnow) {
    EXPECT_STREQ(PictureKindName(PictureKind::heic), "HEIC");
    EXPECT_STREQ(PictureKindName(PictureKind::jxl), "JPEG XL");
    EXPECT_STREQ(PictureKindName(PictureKind::webp), "WebP");
    EXPECT_STREQ(PictureKindName(PictureKind::none), "");
}

}  // namespace
}  // namespace tavolet
