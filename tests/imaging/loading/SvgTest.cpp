// SVG is drawn by Qt SVG straight at the size the fit gives it, on white,
// and a hostile file is refused before Qt sees it. Qt SVG draws text
// through Qt's fonts, so this program has a QGuiApplication of its own.

#include "TestPictures.h"
#include "imaging/Fit.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureLoader.h"
#include "support/TempFolder.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

namespace tavolet {
namespace {

using testing::Bytes;
using testing::Screen;
using testsupport::TempFolder;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

PictureResult LoadSvgText(const std::string& svg, const DeviceInfo& screen, FitOptions options = {},
                          int quarterTurns = 0) {
    const TempFolder folder;
    return LoadFittedPicture(folder.write("logo.svg", Text(svg)), screen, options, quarterTurns);
}

int Gray(const Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.row(y) + x * 3;
    return (p[0] + p[1] + p[2]) / 3;
}

// Pixels along row `y` that are neither black nor white: the width of the
// edges it crosses.
int GrayPixels(const Bitmap& b, int y) {
    int count = 0;
    for (int x = 0; x < b.width(); ++x) {
        const int g = Gray(b, x, y);
        if (g > 16 && g < 239) ++count;
    }
    return count;
}

// 60 × 80: a black disc on the left half, nothing on the right.
const std::string kLogo = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!-- a small logo -->
<svg xmlns="http://www.w3.org/2000/svg" width="60" height="80" viewBox="0 0 60 80">
  <circle cx="20" cy="40" r="15" fill="black"/>
</svg>)svg";

// --- drawn at the size it is shown --------------------------------------------------

TEST(SvgSizeTest, ASmallLogoIsCrispOnALargeScreen) {
    const DeviceInfo screen = Screen(1404, 1872);
    const PictureResult drawn = LoadSvgText(kLogo, screen, {ScaleMethod::smooth, FitMode::whole});
    ASSERT_TRUE(drawn.ok()) << drawn.error;
    ASSERT_EQ(drawn.bitmap.width(), 1404);
    ASSERT_EQ(drawn.bitmap.height(), 1872);
    // The row through the disc's centre crosses its edge twice, each within
    // the one or two pixels of antialiasing.
    EXPECT_EQ(Gray(drawn.bitmap, 468, 936), 0);
    EXPECT_EQ(Gray(drawn.bitmap, 1200, 936), 255);
    EXPECT_LE(GrayPixels(drawn.bitmap, 936), 4);
    // The same logo drawn at its own 60 × 80 and then enlarged has edges
    // more than twenty pixels wide.
    const TempFolder folder;
    const PictureResult nominal = LoadPictureFile(folder.write("logo.svg", Text(kLogo)));
    ASSERT_TRUE(nominal.ok()) << nominal.error;
    ASSERT_EQ(nominal.bitmap.width(), 60);
    const Bitmap enlarged = FitPicture(nominal.bitmap, screen, {ScaleMethod::smooth, FitMode::whole});
    EXPECT_GE(GrayPixels(enlarged, 936), 20);
}

TEST(SvgSizeTest, EachFitDrawsAtItsOwnSize) {
    const struct {
        const char* what;
        DeviceInfo screen;
        FitOptions options;
        int turns;
        int width, height;
    } cases[] = {
        // The width fit draws at the screen's width, enlarging too, and cuts at the bottom.
        {"width", Screen(600, 800), {}, 0, 600, 800},
        {"width, cut", Screen(600, 700), {}, 0, 600, 700},
        {"whole", Screen(600, 600), {ScaleMethod::nearest, FitMode::whole}, 0, 450, 600},
        {"fill", Screen(600, 600), {ScaleMethod::nearest, FitMode::fill}, 0, 600, 600},
        {"turned, whole", Screen(1404, 1872), {ScaleMethod::smooth, FitMode::whole}, 1, 1404, 1053},
    };
    for (const auto& c : cases) {
        const PictureResult drawn = LoadSvgText(kLogo, c.screen, c.options, c.turns);
        ASSERT_TRUE(drawn.ok()) << drawn.error;
        EXPECT_EQ(drawn.bitmap.width(), c.width) << c.what;
        EXPECT_EQ(drawn.bitmap.height(), c.height) << c.what;
        EXPECT_LE(GrayPixels(drawn.bitmap, drawn.bitmap.height() / 2), 4) << c.what;
    }
    // Turned a quarter clockwise, the disc on the left comes to the top.
    const PictureResult turned = LoadSvgText(kLogo, Screen(800, 600), {ScaleMethod::nearest, FitMode::whole}, 1);
    ASSERT_TRUE(turned.ok()) << turned.error;
    ASSERT_EQ(turned.bitmap.width(), 800);
    EXPECT_EQ(Gray(turned.bitmap, 400, 200), 0);
    EXPECT_EQ(Gray(turned.bitmap, 400, 500), 255);
    // Fill cuts evenly: the disc's centre stays where it was across the height.
    const PictureResult fill = LoadSvgText(kLogo, Screen(600, 300), {ScaleMethod::nearest, FitMode::fill});
    ASSERT_TRUE(fill.ok()) << fill.error;
    EXPECT_EQ(Gray(fill.bitmap, 200, 150), 0);
}

// Drawn by rsvg-convert (librsvg) at the same size, the same picture within
// antialiasing's differences; what is transparent is white paper.
TEST(SvgSizeTest, AsAReferenceRendererDrawsIt) {
    const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 90" width="120" height="90">
  <defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#204080"/>
  <stop offset="1" stop-color="#f0c040"/></linearGradient></defs>
  <rect x="5" y="5" width="110" height="40" fill="url(#g)"/>
  <path d="M10 80 L60 50 L110 80 Z" fill="none" stroke="#802020" stroke-width="4"/>
  <ellipse cx="90" cy="65" rx="20" ry="10" fill="#008000" fill-opacity="0.5"/>
</svg>)svg";
    const TempFolder folder;
    const auto path = folder.write("drawing.svg", Text(svg));
    const PictureResult drawn = LoadFittedPicture(path, Screen(480, 600));
    ASSERT_TRUE(drawn.ok()) << drawn.error;
    ASSERT_EQ(drawn.bitmap.width(), 480);
    ASSERT_EQ(drawn.bitmap.height(), 360);
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    ASSERT_FALSE(rsvg.isEmpty()) << "rsvg-convert is missing: install librsvg2-bin";
    const auto reference = folder / "reference.png";
    QProcess process;
    process.start(rsvg, {"-w", "480", "-h", "360", "-b", "white", "-o", QString::fromStdString(reference.string()),
                         QString::fromStdString(path.string())});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0);
    const Bitmap expected = testing::OnWhite(QImage(QString::fromStdString(reference.string())));
    ASSERT_EQ(expected.width(), 480);
    double sum = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (std::size_t i = 0; i < expected.rowBytes(); ++i)
            sum += std::abs(expected.row(y)[i] - drawn.bitmap.row(y)[i]);
    EXPECT_LE(sum / (static_cast<double>(expected.rowBytes()) * expected.height()), 1.5);
    EXPECT_EQ(Gray(drawn.bitmap, 2, 2), 255);
}

TEST(SvgSizeTest, TextIsDrawnInTheFontItNames) {
    const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="60">
  <text x="10" y="45" font-family="DejaVu Sans" font-size="40" fill="black">Жук</text>
</svg>)svg";
    const PictureResult drawn = LoadSvgText(svg, Screen(200, 60));
    ASSERT_TRUE(drawn.ok()) << drawn.error;
    int dark = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) dark += Gray(drawn.bitmap, x, y) < 128;
    EXPECT_GT(dark, 300);
}

Bytes Gzipped(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(compressBound(static_cast<uLong>(text.size())) + 64);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST(SvgSizeTest, SvgzOpensAsItsSvg) {
    const TempFolder folder;
    const PictureResult plain = LoadFittedPicture(folder.write("a.svg", Text(kLogo)), Screen(300, 400));
    const PictureResult packed = LoadFittedPicture(folder.write("a.svgz", Gzipped(kLogo)), Screen(300, 400));
    ASSERT_TRUE(plain.ok()) << plain.error;
    ASSERT_TRUE(packed.ok()) << packed.error;
    EXPECT_TRUE(packed.bitmap == plain.bitmap);
    const PictureResult other = LoadFittedPicture(folder.write("notes.gz", Gzipped("milk, bread")), Screen(300, 400));
    EXPECT_FALSE(other.ok());
}

// --- refused ------------------------------------------------------------------------------

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// <use> of <use> of ...: 10 levels of 10 copies each.
std::string UseBomb() {
    std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"><defs>)svg";
    svg += R"svg(<rect id="l0" width="1" height="1"/>)svg";
    for (int level = 1; level <= 10; ++level) {
        svg += "<g id=\"l" + std::to_string(level) + "\">";
        svg += Repeated("<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>", 10);
        svg += "</g>";
    }
    return svg + R"svg(</defs><use xlink:href="#l10"/></svg>)svg";
}

TEST(SvgRefusedTest, HostileFilesAreRefusedWithTheirReason) {
    const std::string open =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)svg";
    const std::string tooLarge = "картинка слишком велика";
    const struct {
        const char* what;
        std::string svg;
        std::string reason;
    } cases[] = {
        {"deep nesting", open + Repeated("<g>", 100000) + Repeated("</g>", 100000) + "</svg>",
         std::string(loading::kReasonSvgTooDeep)},
        {"entities",
         "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" + open +
             "<text>&b;</text></svg>",
         std::string(loading::kReasonSvgEntities)},
        {"use bomb", UseBomb(), std::string(loading::kReasonSvgTooComplex)},
        {"use cycle", open + R"svg(<g id="a"><use xlink:href="#b"/></g><g id="b"><use xlink:href="#a"/></g></svg>)svg",
         std::string(loading::kReasonSvgTooComplex)},
        {"many elements", open + Repeated("<rect width=\"1\" height=\"1\"/>", 60000) + "</svg>",
         std::string(loading::kReasonSvgTooComplex)},
        {"huge declared size",
         R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100000000" height="100000000"/>)svg", tooLarge},
        {"a file's picture", open + R"svg(<image xlink:href="file:///etc/hostname" width="10" height="10"/></svg>)svg",
         std::string(loading::kReasonSvgExternal)},
        {"a web picture", open + R"svg(<image href="https://example.com/a.png" width="10" height="10"/></svg>)svg",
         std::string(loading::kReasonSvgExternal)},
        {"another file's element", open + R"svg(<use xlink:href="other.svg#logo"/></svg>)svg",
         std::string(loading::kReasonSvgExternal)},
        {"another file's paint", open + R"svg(<rect width="9" height="9" fill="url(other.svg#g)"/></svg>)svg",
         std::string(loading::kReasonSvgExternal)},
        {"a style sheet", open + R"svg(<style>@import url("style.css");</style></svg>)svg",
         std::string(loading::kReasonSvgExternal)},
        {"a linked style sheet", "<?xml-stylesheet href=\"style.css\"?>" + open + "</svg>",
         std::string(loading::kReasonSvgExternal)},
        {"damaged", open + "<g><rect></svg>", std::string(loading::kReasonDamaged)},
        {"too long", open + Repeated("<!-- padding padding padding padding -->", 250000) + "</svg>",
         std::string(loading::kReasonSvgTooComplex)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureResult result = LoadSvgText(c.svg, Screen(600, 800));
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.bitmap.empty());
        EXPECT_NE(result.error.find("»: " + c.reason), std::string::npos) << result.error;
    }
}

// Whatever the screen, nothing is drawn larger than the pixel limit.
TEST(SvgRefusedTest, NothingIsDrawnPastThePixelLimit) {
    const PictureResult result = LoadSvgText(kLogo, Screen(30000, 40000), {ScaleMethod::nearest, FitMode::whole});
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("картинка слишком велика: 30000 × 40000 точек"), std::string::npos) << result.error;
}

// An embedded picture is allowed, a data: URL inside the file.
TEST(SvgRefusedTest, AnEmbeddedPictureIsNoReference) {
    const std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8">
  <image width="8" height="8" xlink:href="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVQI12NgAAAAAgAB4iG8MwAAAABJRU5ErkJggg=="/>
</svg>)svg";
    const PictureResult result = LoadSvgText(svg, Screen(8, 8));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(Gray(result.bitmap, 4, 4), 0);
}

}  // namespace
}  // namespace tavolet

int main(int argc, char** argv) {
    // Listing the tests runs the program without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
