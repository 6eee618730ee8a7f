#include "imaging/Render.h"

#include "imaging/Framebuffer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace tavolet {

namespace {

bool HasLevels(int bitsPerPixel) { return bitsPerPixel >= 1 && bitsPerPixel <= 8; }

int LevelCount(int bitsPerPixel) { return 1 << bitsPerPixel; }

int LevelStep(int bitsPerPixel) { return 256 / (LevelCount(bitsPerPixel) - 1); }

// Error cells never leave about ±256, so adjusted values beyond these bounds
// give the same limited value as the exact ones, and cell sums cannot overflow.
constexpr int kValueBound = 1 << 12;

// Everything per call that depends on a byte-sized input only.
struct RenderTables {
    std::array<int, 256> valueOfGray{};       // adjusted, within ±kValueBound
    std::array<std::uint8_t, 256> levelOfValue{};
    std::array<std::uint8_t, 256> shownOfValue{};
    int step = 0;

    RenderTables(const RenderSettings& settings, int bitsPerPixel) : step(LevelStep(bitsPerPixel)) {
        for (int i = 0; i < 256; ++i) {
            valueOfGray[i] = std::clamp(AdjustedValue(i, settings), -kValueBound, kValueBound);
            const int level = QuantizeLevel(i, bitsPerPixel);
            levelOfValue[i] = static_cast<std::uint8_t>(level);
            shownOfValue[i] = static_cast<std::uint8_t>(PreviewGray(level, bitsPerPixel));
        }
    }
};

// Screen columns [first, last) of a preview row that lie on the screen, as
// columns of the picture. Pixels off the screen are never packed: a row must
// not run on into the next one, nor a picture into the framebuffer after it.
struct RowClip {
    int first = 0;
    int last = 0;
};

RowClip ClipColumns(int pictureWidth, int left, int screenWidth) {
    const std::int64_t first = std::max<std::int64_t>(0, -static_cast<std::int64_t>(left));
    const std::int64_t last =
        std::min<std::int64_t>(pictureWidth, static_cast<std::int64_t>(screenWidth) - left);
    if (last <= first) return {};
    return RowClip{static_cast<int>(first), static_cast<int>(last)};
}

class RowPacker {
public:
    RowPacker(std::span<std::uint8_t> framebuffer, Placement place, int pictureWidth, const DeviceInfo& device)
        : framebuffer_(framebuffer), place_(place), device_(device) {
        active_ = !framebuffer.empty() && HasPixelLayout(device.bitsPerPixel) && device.width > 0 &&
                  device.height > 0;
        if (active_) clip_ = ClipColumns(pictureWidth, place.left, device.width);
    }

    void pack(int row, const std::uint8_t* levels) const {
        if (!active_ || clip_.first == clip_.last) return;
        const std::int64_t y = static_cast<std::int64_t>(place_.top) + row;
        if (y < 0 || y >= device_.height) return;
        const std::uint64_t rowStart = static_cast<std::uint64_t>(y * device_.width + place_.left);
        for (int col = clip_.first; col < clip_.last; ++col) {
            PackPixel(framebuffer_, rowStart + static_cast<std::uint64_t>(col), levels[col], device_.bitsPerPixel);
        }
    }

private:
    std::span<std::uint8_t> framebuffer_;
    Placement place_;
    const DeviceInfo& device_;
    bool active_ = false;
    RowClip clip_;
};

void ShowLevel(std::uint8_t* pixel, std::uint8_t shown) {
    pixel[0] = shown;
    pixel[1] = shown;
    pixel[2] = shown;
}

void RenderPlain(const RenderTables& tables, Bitmap& preview, const RowPacker& packer, std::uint8_t* levels) {
    std::array<std::uint8_t, 256> levelOfGray{};
    std::array<std::uint8_t, 256> shownOfGray{};
    for (int gray = 0; gray < 256; ++gray) {
        const int value = std::clamp(tables.valueOfGray[gray], 0, 255);
        levelOfGray[gray] = tables.levelOfValue[value];
        shownOfGray[gray] = tables.shownOfValue[value];
    }
    const int width = preview.width();
    for (int r = 0; r < preview.height(); ++r) {
        std::uint8_t* pixel = preview.row(r);
        for (int col = 0; col < width; ++col, pixel += 3) {
            const int gray = PixelGray(pixel[0], pixel[1], pixel[2]);
            levels[col] = levelOfGray[gray];
            ShowLevel(pixel, shownOfGray[gray]);
        }
        packer.pack(r, levels);
    }
}

// What a limited value passes on: its level, its preview gray and the four
// shares of its error (right, below left, below, below right).
struct Diffusion {
    std::uint8_t level = 0;
    std::uint8_t shown = 0;
    int right = 0;
    int belowLeft = 0;
    int below = 0;
    int belowRight = 0;
};

// Floyd–Steinberg, left to right on every row. Only the current and the next
// row of error cells are live. The rightward share is carried in a register
// and the three cells of the next row that a pixel touches are rolled along,
// so each next-row cell is stored once, which also clears what it held.
// Sums are taken in another order than cell by cell; integer addition makes
// that the same.
void RenderDithered(const RenderTables& tables, Bitmap& preview, const RowPacker& packer, std::uint8_t* levels) {
    std::array<Diffusion, 256> diffusion{};
    for (int value = 0; value < 256; ++value) {
        const int level = tables.levelOfValue[value];
        const int error = value - level * tables.step;
        diffusion[value] = Diffusion{tables.levelOfValue[value], tables.shownOfValue[value], (error * 7) >> 4,
                                     (error * 3) >> 4, (error * 5) >> 4, error >> 4};
    }
    const int width = preview.width();
    // A spare cell at both ends takes the shares that fall outside the picture.
    const std::size_t rowCells = static_cast<std::size_t>(width) + 2;
    std::vector<int> cells(rowCells * 2, 0);
    int* current = cells.data() + 1;
    int* next = current + rowCells;
    for (int r = 0; r < preview.height(); ++r) {
        std::uint8_t* pixel = preview.row(r);
        int fromLeft = 0;
        int belowBehind = 0;  // next[col - 1] so far
        int belowHere = 0;    // next[col] so far
        for (int col = 0; col < width; ++col, pixel += 3) {
            const int gray = PixelGray(pixel[0], pixel[1], pixel[2]);
            const int value = std::clamp(tables.valueOfGray[gray] + current[col] + fromLeft, 0, 255);
            const Diffusion& d = diffusion[value];
            fromLeft = d.right;
            next[col - 1] = belowBehind + d.belowLeft;
            belowBehind = belowHere + d.below;
            belowHere = d.belowRight;
            levels[col] = d.level;
            ShowLevel(pixel, d.shown);
        }
        next[width - 1] = belowBehind;
        next[width] = belowHere;
        packer.pack(r, levels);
        std::swap(current, next);
    }
}

}  // namespace

int PixelGray(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    return (blue + 6 * green + 3 * red) / 10;
}

int AdjustedValue(int gray, const RenderSettings& settings) {
    const std::int64_t value = static_cast<std::int64_t>(gray - 128) * settings.contrast / 15 +
                               10 * static_cast<std::int64_t>(settings.brightness) - 22;
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int QuantizeLevel(int value, int bitsPerPixel) {
    if (!HasLevels(bitsPerPixel)) return 0;
    value = std::clamp(value, 0, 255);
    // The half-step rule has no divisor at 8 bits: there every value is a level.
    if (bitsPerPixel == 8) return value;
    const int levels = LevelCount(bitsPerPixel);
    const int half = 256 / (2 * levels - 2);
    const int level = ((value - 1) / half + 1) / 2;
    return std::min(level, levels - 1);
}

int PreviewGray(int level, int bitsPerPixel) {
    if (!HasLevels(bitsPerPixel)) return 0;
    return std::clamp(level * LevelStep(bitsPerPixel), 0, 255);
}

void RenderLogo(const RenderSettings& settings, const Bitmap* source, Bitmap& preview, Placement place,
                const DeviceInfo& device, std::span<std::uint8_t> framebuffer) {
    if (source != nullptr && source != &preview) preview.assign(*source);
    if (!HasLevels(device.bitsPerPixel) || preview.empty()) return;

    const RenderTables tables(settings, device.bitsPerPixel);
    const RowPacker packer(framebuffer, place, preview.width(), device);
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(preview.width()));
    if (settings.dither) {
        RenderDithered(tables, preview, packer, levels.data());
    } else {
        RenderPlain(tables, preview, packer, levels.data());
    }
}

}  // namespace tavolet
