#include "imaging/loading/PngReader.h"

#include "imaging/loading/ColourProfile.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/Transparency.h"

#include <csetjmp>
#include <cstring>
#include <optional>

#include <png.h>

namespace tavolet::loading {

namespace {

// Past libpng's own limits only a broken file asks for more: a chunk is
// at most a colour profile, text or EXIF, and a thousand of the small ones.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxCachedChunks = 1000;
// Wider or taller than this is past the pixel limit whatever the other side.
constexpr png_uint_32 kMaxSide = 1u << 24;

// A 16-bit sample as the nearest 8-bit one, as Qt rounds its 64-bit colours.
std::uint8_t To8(const std::uint8_t* bigEndian) {
    const unsigned v = (static_cast<unsigned>(bigEndian[0]) << 8) | bigEndian[1];
    return static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
}

}  // namespace

struct PngReader::State {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool readError = false;

    int width = 0;
    int height = 0;
    int channels = 0;  // after the expansion: 1 gray, 2 gray + alpha, 3 RGB, 4 RGBA
    int bytesPerSample = 1;
    bool interlaced = false;
    std::size_t rowBytes = 0;
    int nextRow = 0;
    std::vector<std::uint8_t> row;    // one row as libpng hands it out
    std::vector<std::uint8_t> whole;  // an interlaced picture, every row
    std::vector<std::uint8_t> alpha;
    std::optional<SrgbRowConverter> toSrgb;
};

namespace {

using State = PngReader::State;

void ReadData(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<State*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, state->file) == length) return;
    if (std::ferror(state->file)) state->readError = true;
    png_error(png, "file ends early");
}

void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Warn(png_structp, png_const_charp) {}

// --- guarded calls ----------------------------------------------------------------
// libpng leaves through longjmp on an error; nothing with a destructor is
// alive between each setjmp here and that jump.

bool GuardedReadInfo(State* state) {
    if (setjmp(png_jmpbuf(state->png))) return false;
    png_set_user_limits(state->png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(state->png, kMaxChunkBytes);
    png_set_chunk_cache_max(state->png, kMaxCachedChunks);
    png_read_info(state->png, state->info);
    return true;
}

bool GuardedSetUp(State* state) {
    if (setjmp(png_jmpbuf(state->png))) return false;
    // Palette to colours, gray below 8 bits to 8, tRNS to alpha.
    png_set_expand(state->png);
    if (state->interlaced) png_set_interlace_handling(state->png);
    png_read_update_info(state->png, state->info);
    return true;
}

bool GuardedReadRow(State* state, png_bytep row) {
    if (setjmp(png_jmpbuf(state->png))) return false;
    png_read_row(state->png, row, nullptr);
    return true;
}

bool GuardedReadImage(State* state, png_bytepp rows) {
    if (setjmp(png_jmpbuf(state->png))) return false;
    png_read_image(state->png, rows);
    return true;
}

bool GuardedIcc(State* state, png_bytep* profile, png_uint_32* length) {
    if (setjmp(png_jmpbuf(state->png))) return false;
    png_charp name = nullptr;
    int compression = 0;
    return png_get_iCCP(state->png, state->info, &name, &compression, profile, length) != 0;
}

}  // namespace

PngReader::PngReader(std::FILE* file) : state_(std::make_unique<State>()) {
    state_->file = file;
    state_->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state_.get(), Fail, Warn);
    if (state_->png) state_->info = png_create_info_struct(state_->png);
    if (state_->png) png_set_read_fn(state_->png, state_.get(), ReadData);
}

PngReader::~PngReader() {
    if (state_->png) png_destroy_read_struct(&state_->png, state_->info ? &state_->info : nullptr, nullptr);
}

std::string PngReader::readHeader() {
    State& s = *state_;
    if (!s.png || !s.info) return std::string(kReasonNoMemory);
    if (!GuardedReadInfo(&s)) return std::string(s.readError ? kReasonReadError : kReasonDamaged);
    const std::int64_t width = png_get_image_width(s.png, s.info);
    const std::int64_t height = png_get_image_height(s.png, s.info);
    if (width <= 0 || height <= 0) return NoPixelsReason(width, height);
    if (width * height > kMaxPicturePixels) return TooBigReason(width, height);
    s.width = static_cast<int>(width);
    s.height = static_cast<int>(height);
    s.interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
    if (!GuardedSetUp(&s)) return std::string(s.readError ? kReasonReadError : kReasonDamaged);
    s.channels = png_get_channels(s.png, s.info);
    s.bytesPerSample = png_get_bit_depth(s.png, s.info) == 16 ? 2 : 1;
    s.rowBytes = png_get_rowbytes(s.png, s.info);
    if (s.channels < 1 || s.channels > 4 ||
        s.rowBytes != static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.channels * s.bytesPerSample)) {
        return std::string(kReasonDamaged);
    }
    // Only an embedded profile counts: a bare gAMA or cHRM is taken for sRGB.
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    std::vector<std::uint8_t> icc;
    if (GuardedIcc(&s, &profile, &length) && profile) icc.assign(profile, profile + length);
    s.toSrgb.emplace(icc, PixelModel::rgb);
    if (!s.interlaced) {
        s.row.resize(s.rowBytes);
        return {};
    }
    // Every pass writes into every row: the whole picture first.
    const std::int64_t bytes = static_cast<std::int64_t>(s.rowBytes) * s.height;
    if (bytes > kDecodeMemoryBytes) return TooMuchMemoryReason(width, height, bytes);
    s.whole.resize(static_cast<std::size_t>(bytes));
    std::vector<png_bytep> rows(static_cast<std::size_t>(s.height));
    for (int y = 0; y < s.height; ++y) rows[static_cast<std::size_t>(y)] = s.whole.data() + s.rowBytes * y;
    if (!GuardedReadImage(&s, rows.data())) return std::string(s.readError ? kReasonReadError : kReasonDamaged);
    return {};
}

int PngReader::width() const { return state_->width; }
int PngReader::height() const { return state_->height; }
bool PngReader::anyOrder() const { return state_->interlaced; }

std::string PngReader::read(int y, std::span<const int> columns, std::uint8_t* bgr) {
    State& s = *state_;
    const std::uint8_t* stored = nullptr;
    if (s.interlaced) {
        stored = s.whole.data() + s.rowBytes * static_cast<std::size_t>(y);
    } else {
        if (y < s.nextRow) return std::string(kReasonDamaged);
        for (; s.nextRow <= y; ++s.nextRow) {
            if (!GuardedReadRow(&s, s.row.data())) return std::string(s.readError ? kReasonReadError : kReasonDamaged);
        }
        stored = s.row.data();
    }
    const int count = columns.empty() ? s.width : static_cast<int>(columns.size());
    if (s.alpha.size() < static_cast<std::size_t>(count)) s.alpha.resize(static_cast<std::size_t>(count));
    const std::size_t pixelBytes = static_cast<std::size_t>(s.channels * s.bytesPerSample);
    const std::size_t sample = static_cast<std::size_t>(s.bytesPerSample);
    const bool gray = s.channels < 3;
    const bool hasAlpha = s.channels == 2 || s.channels == 4;
    for (int i = 0; i < count; ++i) {
        const std::size_t x = static_cast<std::size_t>(columns.empty() ? i : columns[static_cast<std::size_t>(i)]);
        const std::uint8_t* p = stored + x * pixelBytes;
        auto at = [&](int channel) {
            const std::uint8_t* v = p + static_cast<std::size_t>(channel) * sample;
            return sample == 2 ? To8(v) : *v;
        };
        std::uint8_t* out = bgr + static_cast<std::size_t>(i) * 3;
        out[0] = at(gray ? 0 : 2);
        out[1] = at(gray ? 0 : 1);
        out[2] = at(0);
        s.alpha[static_cast<std::size_t>(i)] = hasAlpha ? at(s.channels - 1) : 255;
    }
    s.toSrgb->convert(bgr, count);
    if (hasAlpha) CompositeOnWhite(bgr, s.alpha.data(), static_cast<std::size_t>(count));
    return {};
}

}  // namespace tavolet::loading
