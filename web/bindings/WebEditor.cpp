#include "web/bindings/WebEditor.h"

#include "catalogue/Catalogue.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/Transparency.h"
#include "output/CardPlan.h"
#include "text/NameText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace tavolet::web {

namespace {

namespace fs = std::filesystem;

// The card the page read a logo from: a folder in the module's memory,
// emptied before each reading.
const fs::path kOpenedCard = "/opened";

class CollectingSink : public CatalogueSink {
public:
    explicit CollectingSink(CatalogueResult& result) : result_(result) {}
    void fatal(const std::string& text) override { result_.fatal = text; }
    void warning(const std::string& text) override { result_.warning = text; }
    void modelAdded(const DeviceInfo& device) override { result_.names.push_back(DisplayNameUtf8(device.name)); }

private:
    CatalogueResult& result_;
};

constexpr std::uint32_t Opaque(std::uint8_t gray) { return 0xFF000000u | std::uint32_t{gray} * 0x010101u; }

// Gray rows (one byte per pixel, `stride` apart, or the blue bytes of a
// Bitmap with step 3) into RGBA.
void GrayToRgba(const std::uint8_t* gray, int step, int width, std::uint32_t* out) {
    for (int x = 0; x < width; ++x) out[x] = Opaque(gray[static_cast<std::ptrdiff_t>(x) * step]);
}

// The part of `image`, placed at `place`, that lies on a screen of
// width × height, in screen pixels.
struct OnScreen {
    int left = 0, top = 0, right = 0, bottom = 0;
};

OnScreen ClipToScreen(Placement place, const Bitmap& image, int width, int height) {
    const auto clamp = [](std::int64_t value, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(value, 0, limit));
    };
    return {clamp(place.left, width), clamp(place.top, height), clamp(std::int64_t{place.left} + image.width(), width),
            clamp(std::int64_t{place.top} + image.height(), height)};
}

// Copies the part of `image` at `place` that lies on `screen` (the whole screen).
void CopyOnto(const Bitmap& image, Placement place, Bitmap& screen) {
    const OnScreen part = ClipToScreen(place, image, screen.width(), screen.height());
    if (part.right <= part.left) return;
    for (int y = part.top; y < part.bottom; ++y) {
        std::memcpy(screen.row(y) + static_cast<std::size_t>(part.left) * 3,
                    image.row(y - place.top) + static_cast<std::size_t>(part.left - place.left) * 3,
                    static_cast<std::size_t>(part.right - part.left) * 3);
    }
}

// Paints the part of the gray `image` at `place` that lies on the RGBA screen
// `out` of width × height.
void PaintOnto(const Bitmap& image, Placement place, int width, int height, std::uint32_t* out) {
    const OnScreen part = ClipToScreen(place, image, width, height);
    if (part.right <= part.left) return;
    for (int y = part.top; y < part.bottom; ++y) {
        GrayToRgba(
            image.row(y - place.top) + static_cast<std::size_t>(part.left - place.left) * 3, 3, part.right - part.left,
            out + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(part.left));
    }
}

}  // namespace

WebEditor::WebEditor() : editor_(std::make_unique<LogoEditor>(std::vector<DeviceInfo>{})) {}

WebEditor::ReadModels WebEditor::ReadCatalogue(const std::string& bytes, const std::string& shownName) {
    ReadModels read;
    CollectingSink sink(read.result);
    // fmemopen takes no empty buffer; an empty file reads as no lines.
    std::string text = bytes.empty() ? std::string("\n") : bytes;
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    if (file == nullptr) {
        sink.fatal(CatalogueText(kCatalogueOpenError, shownName));
        return read;
    }
    ReadDeviceCatalogue(file, read.table, sink, shownName);
    std::fclose(file);
    return read;
}

CatalogueResult WebEditor::LoadCatalogue(const std::string& bytes, const std::string& shownName) {
    ReadModels read = ReadCatalogue(bytes, shownName);
    if (!read.table.empty()) {
        editor_ = std::make_unique<LogoEditor>(std::move(read.table));
        editor_->SetTextRasterizer(rasterizer_.get());
    }
    return read.result;
}

void WebEditor::SetTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer) {
    // The editor lets go of the old one before it goes.
    editor_->SetTextRasterizer(rasterizer.get());
    rasterizer_ = std::move(rasterizer);
}

std::string WebEditor::ReservePicture(int width, int height) {
    rgba_.clear();
    rgba_.shrink_to_fit();
    if (std::string refusal = PictureSizeRefusal(width, height); !refusal.empty()) return refusal;
    try {
        rgba_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    } catch (const std::bad_alloc&) {
        return std::string(Translated(loading::kReasonNoMemory.data()));
    }
    pictureWidth_ = width;
    pictureHeight_ = height;
    return {};
}

std::string WebEditor::PictureSizeRefusal(int width, int height) {
    if (width <= 0 || height <= 0) return loading::NoPixelsReason(width, height);
    if (std::int64_t{width} * height > kMaxPicturePixels) return loading::TooBigReason(width, height);
    return {};
}

bool WebEditor::PutPicture() {
    if (rgba_.empty()) return false;
    bool put = false;
    try {
        Bitmap picture(pictureWidth_, pictureHeight_);
        const std::size_t pixels = static_cast<std::size_t>(pictureWidth_) * static_cast<std::size_t>(pictureHeight_);
        std::vector<std::uint8_t> alpha(pixels);
        const std::uint8_t* in = rgba_.data();
        std::uint8_t* out = picture.data();
        for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            alpha[i] = in[3];
        }
        // The picture alone is enough from here on.
        rgba_.clear();
        rgba_.shrink_to_fit();
        loading::CompositeOnWhite(picture, alpha);
        put = editor_->PutPicture(std::move(picture));
    } catch (const std::bad_alloc&) {
        put = false;
    }
    rgba_.clear();
    rgba_.shrink_to_fit();
    return put;
}

ScreenImage WebEditor::DrawScreen() {
    const LogoSession& session = editor_->Session();
    const DeviceInfo* device = session.Device();
    if (device == nullptr || device->width <= 0 || device->height <= 0) return {};
    const EditorView view = editor_->View();
    const Bitmap& preview = session.Slot(view.currentSlot).preview;
    const Placement place = session.Slot(view.currentSlot).place;
    const Bitmap& text = session.Slot(view.currentSlot).textPreview;
    const Placement textPlace = session.Slot(view.currentSlot).textPlace;
    const int width = device->width;
    const int height = device->height;

    ScreenImage image;
    if (view.zoom.Reduces()) {
        // Area average down, as the window shows it: from the whole screen,
        // which a picture covering it already is.
        // The reader's view maps the grays before averaging, as the window does.
        const bool coversScreen = view.shownGrays.empty() && text.empty() && place.left == 0 && place.top == 0 &&
                                  preview.width() == width && preview.height() == height;
        if (!coversScreen) {
            composed_.resize(width, height);
            std::memset(composed_.data(), 0xFF, composed_.rowBytes() * static_cast<std::size_t>(height));
            CopyOnto(preview, place, composed_);
            if (!text.empty()) CopyOnto(text, textPlace, composed_);
            if (!view.shownGrays.empty()) {
                std::uint8_t* bytes = composed_.data();
                std::transform(bytes, bytes + composed_.rowBytes() * static_cast<std::size_t>(height), bytes,
                               [&view](std::uint8_t gray) { return view.shownGrays[gray]; });
            }
        }
        const Bitmap& screen = coversScreen ? preview : composed_;
        image.width = static_cast<int>(ToView(width, view.zoom));
        image.height = static_cast<int>(ToView(height, view.zoom));
        const std::size_t stride = static_cast<std::size_t>(image.width);
        reduced_.resize(stride * static_cast<std::size_t>(image.height));
        screen_.resize(reduced_.size() * 4);
        if (!reduced_.empty()) ReduceGray(screen, view.zoom, reduced_.data(), stride, reduceScratch_);
        auto* out = reinterpret_cast<std::uint32_t*>(screen_.data());
        for (int y = 0; y < image.height; ++y)
            GrayToRgba(reduced_.data() + stride * static_cast<std::size_t>(y), 1, image.width,
                       out + stride * static_cast<std::size_t>(y));
        return image;
    }
    // 1:1, or N × N blocks that the page enlarges the image into.
    image.width = width;
    image.height = height;
    image.blockFactor = view.zoom.num / std::max(view.zoom.den, 1);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    screen_.resize(pixels * 4);
    auto* out = reinterpret_cast<std::uint32_t*>(screen_.data());
    std::fill(out, out + pixels, Opaque(0xFF));
    PaintOnto(preview, place, width, height, out);
    // The text layer's box already holds what lies under it.
    if (!text.empty()) PaintOnto(text, textPlace, width, height, out);
    if (!view.shownGrays.empty()) {
        for (std::size_t i = 0; i < pixels; ++i) out[i] = Opaque(view.shownGrays[out[i] & 0xFFu]);
    }
    return image;
}

void PutInMemoryCard(const std::filesystem::path& folder, const std::vector<CardFile>& files) {
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    for (const CardFile& file : files) {
        const fs::path relative = fs::path(file.path).lexically_normal();
        if (!IsCardLogoFile(relative.generic_string())) continue;
        const fs::path path = folder / relative;
        fs::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    }
}

UserMessages WebEditor::OpenCardLogo(const std::vector<CardFile>& files) {
    PutInMemoryCard(kOpenedCard, files);
    UserMessages messages = editor_->OpenCardLogo(kOpenedCard);
    std::error_code error;
    fs::remove_all(kOpenedCard, error);
    return messages;
}

CardPlan WebEditor::CreatePlan() const {
    CardPlan plan = editor_->CreatePlan();
    TakeDigests(plan);
    return plan;
}

}  // namespace tavolet::web
