#include "hardening/HardeningSupport.h"

#include "imaging/Framebuffer.h"
#include "imaging/Render.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

namespace tavolet::hardening {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

DeviceInfo SmallCardModel() { return Device(OutputKind::CardFiles, 8, 2, 1); }
DeviceInfo SmallPackageModel() { return Device(OutputKind::FirmwarePackage, 8, 2, 1, 5000); }

Bitmap BlackAndWhitePicture() {
    Bitmap picture(4, 2);
    for (const auto& [x, y] : {std::pair{1, 0}, std::pair{2, 1}}) {
        std::uint8_t* pixel = picture.row(y) + 3 * x;
        pixel[0] = pixel[1] = pixel[2] = 255;
    }
    return picture;
}

Bitmap NoisePicture(int width, int height, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.row(y);
        for (std::size_t i = 0; i < picture.rowBytes(); ++i) row[i] = static_cast<std::uint8_t>(generator());
    }
    return picture;
}

Bytes RenderedFrame(const Slot& slot, const DeviceInfo& device) {
    Bytes frame(static_cast<std::size_t>(FramebufferSize(device).value()), 0xFF);
    Bitmap preview;
    RenderLogo(slot.settings, slot.hasPicture ? &slot.source : nullptr, preview, slot.place, device, frame);
    return frame;
}

fs::path LogoBinOf(const fs::path& card) { return card / "jinke" / "logo" / "logo.bin"; }
fs::path LogoMd5Of(const fs::path& card) { return card / "jinke" / "logo" / "logo.md5"; }
fs::path PackageOf(const fs::path& card) { return card / "ZOVIDERE.PAK"; }
fs::path ListOf(const fs::path& card) { return card / "ZOVIDERE.LST"; }

UserMessages Success() { return {{UserMessage::Kind::Info, kTextWritten}}; }

UserMessages Warnings(std::initializer_list<const char*> texts) {
    UserMessages messages;
    for (const char* text : texts) messages.push_back({UserMessage::Kind::Warning, text});
    return messages;
}

std::string Describe(const UserMessages& messages) {
    std::string text;
    for (const UserMessage& message : messages) {
        text += message.kind == UserMessage::Kind::Info ? "[info] " : "[warning] ";
        text += message.text;
        text += "; ";
    }
    return text.empty() ? "(nothing)" : text;
}

void ExpectTold(const UserMessages& got, const UserMessages& expected, const std::string& context) {
    EXPECT_EQ(Describe(got), Describe(expected)) << context;
    const bool toldSuccess = std::any_of(got.begin(), got.end(), [](const UserMessage& m) {
        return m.kind == UserMessage::Kind::Info || m.text == kTextWritten;
    });
    if (toldSuccess) {
        EXPECT_EQ(got, Success()) << "success mixed with warnings: " << context;
    }
}

std::vector<std::string> Snapshot(const fs::path& folder, const fs::path& skip) {
    std::vector<std::string> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path& path = it->path();
        if (!skip.empty() && path == skip) {
            it.disable_recursion_pending();
            continue;
        }
        std::string line = path.lexically_relative(folder).string();
        std::error_code ignored;
        if (it->is_directory(ignored)) {
            line += "/";
        } else {
            line += " " + std::to_string(it->file_size(ignored));
        }
        line += " @" + std::to_string(it->last_write_time(ignored).time_since_epoch().count());
        entries.push_back(line);
    }
    if (error) entries.push_back("unlistable: " + error.message());
    std::sort(entries.begin(), entries.end());
    return entries;
}

Sandbox::Sandbox() {
    fs::create_directory(card());
    fs::create_directory(path() / "neighbour");
    testsupport::WriteFileBytes(path() / "neighbour" / "keep.txt", testsupport::BytesOf("not on the card"));
    remember();
}

Sandbox::~Sandbox() = default;

void Sandbox::remember() { outside_ = Snapshot(path(), card()); }

void Sandbox::expectUntouched(const std::string& context) const {
    EXPECT_EQ(Snapshot(path(), card()), outside_) << "outside the card: " << context;
    // A writer that lost its card root would write relative to the working
    // folder or the temp folder.
    std::error_code ignored;
    for (const fs::path& base : {fs::current_path(), fs::temp_directory_path()}) {
        for (const char* name : {"jinke", "ZOVIDERE.PAK", "ZOVIDERE.LST", "logo.bin", "logo.md5"})
            EXPECT_FALSE(fs::exists(base / name, ignored)) << (base / name) << " " << context;
    }
}

void ExpectHealthyCardStillWorks(const std::string& context) {
    testsupport::TempFolder card;
    Slot startup(BlackAndWhitePicture(), kBlackAndWhitePlace);
    Slot shutdown;
    EXPECT_EQ(WriteCardLogoFiles(card.path(), SmallCardModel(), 2, startup.job(), shutdown.job()), Success())
        << "healthy card after: " << context;
    const Bytes logo = {0xD3, 0xCB, 0xFF, 0xFF};
    EXPECT_EQ(ReadFileBytes(LogoBinOf(card.path())), logo) << context;
    EXPECT_EQ(ReadFileBytes(LogoMd5Of(card.path())),
              testsupport::BytesOf(testsupport::OpenSslMd5Hex(logo.data(), logo.size())))
        << context;
    EXPECT_EQ(WriteFirmwarePackageToCard(card.path(), SmallPackageModel(), 2, startup.job()), Success())
        << "healthy card after: " << context;
    EXPECT_EQ(ReadFileBytes(PackageOf(card.path())), testsupport::ExpectedD3CbPackage()) << context;
}

}  // namespace tavolet::hardening
