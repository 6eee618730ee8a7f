#include "cli/CliTestSupport.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tavolet::clitest {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void MakePicture(const std::filesystem::path& file, int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int r = (x * 255 / std::max(1, width - 1) + seed * 37) % 256;
            const int g = (y * 255 / std::max(1, height - 1) + seed * 11) % 256;
            const int b = ((x / 5 + y / 7 + seed) % 2) * 200 + 20;
            image.setPixelColor(x, y, QColor(r, g, b));
        }
    }
    const std::string name = file.filename().string();
    const bool bmp = name.size() >= 4 && QString::fromStdString(name.substr(name.size() - 4)).toLower() == ".bmp";
    // Saved through a plain ASCII temporary name: the test's own odd names
    // must not depend on how Qt spells them.
    const std::filesystem::path plain = file.parent_path() / (bmp ? "tmp-picture.bmp" : "tmp-picture.jpg");
    if (!image.save(QString::fromStdString(plain.string()), bmp ? "BMP" : "JPEG", 90)) {
        throw std::runtime_error("cannot save " + plain.string());
    }
    std::filesystem::rename(plain, file);
}

}  // namespace tavolet::clitest

#include "catalogue/Catalogue.h"
#include "cli/CliTestCatalogue.h"

#include <cstdio>
#include <memory>

namespace tavolet::clitest {

namespace {

struct QuietSink : CatalogueSink {
    void fatal(const std::string&) override {}
    void warning(const std::string&) override {}
    void modelAdded(const DeviceInfo&) override {}
};

}  // namespace

DeviceInfo TestModel(int index) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    if (!file) throw std::runtime_error("tmpfile failed");
    const std::string text = TestCatalogueText();
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    std::vector<DeviceInfo> table;
    QuietSink sink;
    ReadDeviceCatalogue(file.get(), table, sink);
    return table.at(static_cast<std::size_t>(index - 1));
}

}  // namespace tavolet::clitest
