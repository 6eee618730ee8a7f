#include "imaging/loading/JpegReader.h"

#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureLoader.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

// jpeglib.h wants FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tavolet::loading {

namespace {

constexpr std::size_t kInputBufferBytes = 64 * 1024;
// libjpeg's own working memory: the coefficient buffers of progressive and
// multi-scan pictures dominate it. The same bound as for the decoded picture.
constexpr long kMaxDecoderMemory = 1L << 30;
// Ordinary progressive files have about ten scans. Each scan walks the whole
// picture again, so a file made of thousands of them is a way to hang us.
constexpr int kMaxScans = 100;

}  // namespace

struct JpegReader::State {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    jpeg_source_mgr source;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;

    std::FILE* file = nullptr;
    std::vector<JOCTET> input = std::vector<JOCTET>(kInputBufferBytes);
    bool sawInput = false;

    bool failed = false;
    bool readError = false;
    bool tooManyScans = false;
    int code = 0;
    char message[JMSG_LENGTH_MAX] = {};

    bool cmyk = false;           // libjpeg hands out CMYK; converted here
    bool adobeInverted = false;  // the CMYK values are stored inverted
    bool swapRedBlue = false;    // libjpeg without the B,G,R extension
    std::vector<std::uint8_t> cmykRow;
};

namespace {

using State = JpegReader::State;

State* StateOf(j_common_ptr cinfo) { return static_cast<State*>(cinfo->client_data); }

// --- callbacks that libjpeg calls --------------------------------------------

void StopDecoding(j_common_ptr cinfo) {
    State* state = StateOf(cinfo);
    state->failed = true;
    state->code = cinfo->err->msg_code;
    (*cinfo->err->format_message)(cinfo, state->message);
    // Back into the guarded call that is running; no C++ object lives in the
    // frames in between.
    std::longjmp(state->jump, 1);
}

// Warnings that do not change a single pixel; everything else that libjpeg
// warns about (premature end of data, corrupt entropy data, a bad
// progression) means rows of invented gray, and fails the load.
bool IsHarmlessWarning(int code) {
    switch (code) {
    case JWRN_EXTRANEOUS_DATA:  // stray bytes between segments
    case JWRN_JFIF_MAJOR:       // newer JFIF version number
    case JWRN_ADOBE_XFORM:      // unknown transform code; libjpeg guesses
    case JWRN_BOGUS_ICC:        // broken colour profile, which we ignore
    case JWRN_TOO_MUCH_DATA: return true;
    default: return false;
    }
}

void EmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    if (IsHarmlessWarning(cinfo->err->msg_code)) {
        ++cinfo->err->num_warnings;
        return;
    }
    StopDecoding(cinfo);
}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    State* state = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
    const std::size_t got = std::fread(state->input.data(), 1, state->input.size(), state->file);
    if (got == 0) {
        // No fake end marker as libjpeg's file source inserts: a short file
        // is an error here, not a picture with a gray bottom.
        if (std::ferror(state->file)) {
            state->readError = true;
            ERREXIT(cinfo, JERR_FILE_READ);
        }
        ERREXIT(cinfo, state->sawInput ? JERR_INPUT_EOF : JERR_INPUT_EMPTY);
    }
    state->sawInput = true;
    cinfo->src->next_input_byte = state->input.data();
    cinfo->src->bytes_in_buffer = got;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    while (static_cast<std::size_t>(count) > source->bytes_in_buffer) {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void WatchScans(j_common_ptr cinfo) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) {
        StateOf(cinfo)->tooManyScans = true;
        cinfo->err->msg_code = 0;
        StopDecoding(cinfo);
    }
}

// --- guarded calls -------------------------------------------------------------
// Every libjpeg call that can fail runs inside one of these. They are plain
// C-style functions: setjmp is taken here and nothing with a destructor is
// alive between it and the longjmp in StopDecoding.

bool GuardedCreate(State* state) {
    if (setjmp(state->jump)) return false;
    jpeg_create_decompress(&state->cinfo);
    return true;
}

bool GuardedReadHeader(State* state) {
    if (setjmp(state->jump)) return false;
    // Kept for the orientation (EXIF in APP1) and the colour profile (ICC
    // in APP2); they change nothing in the decoding.
    jpeg_save_markers(&state->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&state->cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&state->cinfo, TRUE);
    return true;
}

#ifdef LIBJPEG_TURBO_VERSION
bool GuardedReadIcc(State* state, JOCTET** data, unsigned* length) {
    if (setjmp(state->jump)) return false;
    return jpeg_read_icc_profile(&state->cinfo, data, length);
}
#endif

bool GuardedStart(State* state) {
    if (setjmp(state->jump)) return false;
    jpeg_start_decompress(&state->cinfo);
    return true;
}

bool GuardedReadRow(State* state, JSAMPROW row) {
    if (setjmp(state->jump)) return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&state->cinfo, rows, 1) == 1;
}

#ifdef LIBJPEG_TURBO_VERSION
bool GuardedSkip(State* state, JDIMENSION count) {
    if (setjmp(state->jump)) return false;
    return jpeg_skip_scanlines(&state->cinfo, count) == count;
}
#endif

// ------------------------------------------------------------------------------

std::string WithDetail(std::string_view reason, const char* detail) {
    std::string text(reason);
    if (detail && *detail) {
        text += " (";
        text += detail;
        text += ")";
    }
    return text;
}

std::string FailureReason(const State& state) {
    if (state.tooManyScans) return std::string(kReasonTooManyScans);
    if (state.readError) return std::string(kReasonReadError);
    switch (state.code) {
    case JERR_NO_SOI: return NotPictureReason();
    case JERR_INPUT_EMPTY: return std::string(kReasonEmptyFile);
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF: return std::string(kReasonTruncated);
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE: return std::string(kReasonNoMemory);
    case JERR_EMPTY_IMAGE: return NoPixelsReason(state.cinfo.image_width, state.cinfo.image_height);
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return FillText(Translated(TAVOLET_TR_NOOP("core", "картинка слишком велика (больше %1 точек по стороне)")),
                        {std::to_string(JPEG_MAX_DIMENSION)});
    case JERR_BAD_PRECISION:
    case JERR_SOF_UNSUPPORTED:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_ARITH_NOTIMPL: return WithDetail(kReasonUnsupportedJpeg, state.message);
    default: return WithDetail(kReasonDamaged, state.message);
    }
}

// Adobe's CMYK files store every value inverted (255 means no ink), and
// libjpeg hands them out as stored. On the inverted values c, m, y, k:
//   red = c × k / 255, green = m × k / 255, blue = y × k / 255
// (integer, truncating). Files without the Adobe marker store plain ink
// amounts and are inverted first.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
    const unsigned flip = inverted ? 0 : 255;
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const unsigned c = cmyk[0] ^ flip;
        const unsigned m = cmyk[1] ^ flip;
        const unsigned y = cmyk[2] ^ flip;
        const unsigned k = cmyk[3] ^ flip;
        bgr[0] = static_cast<std::uint8_t>(y * k / 255);
        bgr[1] = static_cast<std::uint8_t>(m * k / 255);
        bgr[2] = static_cast<std::uint8_t>(c * k / 255);
    }
}

}  // namespace

JpegReader::JpegReader(std::FILE* file) : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.file = file;
    std::memset(&state.cinfo, 0, sizeof state.cinfo);
    state.cinfo.err = jpeg_std_error(&state.errors);
    state.errors.error_exit = StopDecoding;
    state.errors.emit_message = EmitMessage;
    state.cinfo.client_data = &state;
    if (!GuardedCreate(&state)) return;  // reported by readHeader

    state.source.init_source = InitSource;
    state.source.fill_input_buffer = FillInputBuffer;
    state.source.skip_input_data = SkipInputData;
    state.source.resync_to_restart = jpeg_resync_to_restart;
    state.source.term_source = TermSource;
    state.source.next_input_byte = nullptr;
    state.source.bytes_in_buffer = 0;
    state.cinfo.src = &state.source;

    state.progress.progress_monitor = WatchScans;
    state.cinfo.progress = &state.progress;
    state.cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
}

JpegReader::~JpegReader() {
    // Frees everything, also after a failure half way; raises no errors.
    jpeg_destroy_decompress(&state_->cinfo);
}

std::string JpegReader::readHeader() {
    State& state = *state_;
    if (state.failed || !GuardedReadHeader(&state)) return FailureReason(state);

    jpeg_decompress_struct& cinfo = state.cinfo;
    const std::int64_t width = cinfo.image_width;
    const std::int64_t height = cinfo.image_height;
    if (width <= 0 || height <= 0) return NoPixelsReason(width, height);
    // Before anything the size of the picture is taken.
    if (width * height > kMaxPicturePixels) return TooBigReason(width, height);

    switch (cinfo.jpeg_color_space) {
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo.out_color_space = JCS_CMYK;
        state.cmyk = true;
        state.adobeInverted = cinfo.saw_Adobe_marker;
        break;
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
#ifdef JCS_EXTENSIONS
        cinfo.out_color_space = JCS_EXT_BGR;
#else
        cinfo.out_color_space = JCS_RGB;
        state.swapRedBlue = true;
#endif
        break;
    default: return std::string(kReasonUnsupportedJpeg);
    }
    // libjpeg's defaults, spelled out: the whole picture and the fitted rows
    // must come out of the same arithmetic.
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.quantize_colors = FALSE;
    return {};
}

std::string JpegReader::start() {
    State& state = *state_;
    if (state.failed || !GuardedStart(&state)) return FailureReason(state);
    const jpeg_decompress_struct& cinfo = state.cinfo;
    const int components = state.cmyk ? 4 : 3;
    const bool scaled = cinfo.scale_num != cinfo.scale_denom;
    if (cinfo.output_components != components || cinfo.output_width == 0 || cinfo.output_height == 0 ||
        (!scaled && (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height))) {
        return std::string(kReasonUnsupportedJpeg);
    }
    if (state.cmyk) state.cmykRow.resize(static_cast<std::size_t>(cinfo.output_width) * 4);
    return {};
}

void JpegReader::setScale(int eighths) {
    state_->cinfo.scale_num = static_cast<unsigned>(eighths < 1 || eighths > 8 ? 8 : eighths);
    state_->cinfo.scale_denom = 8;
}

int JpegReader::width() const { return static_cast<int>(state_->cinfo.image_width); }

int JpegReader::outputWidth() const {
    const jpeg_decompress_struct& cinfo = state_->cinfo;
    return static_cast<int>(cinfo.output_width != 0 ? cinfo.output_width : cinfo.image_width);
}

int JpegReader::outputHeight() const {
    const jpeg_decompress_struct& cinfo = state_->cinfo;
    return static_cast<int>(cinfo.output_height != 0 ? cinfo.output_height : cinfo.image_height);
}

int JpegReader::height() const { return static_cast<int>(state_->cinfo.image_height); }

bool JpegReader::skipsCheaply() const {
#ifdef LIBJPEG_TURBO_VERSION
    return !jpeg_has_multiple_scans(&state_->cinfo);
#else
    return false;
#endif
}

int JpegReader::nextRow() const { return static_cast<int>(state_->cinfo.output_scanline); }

bool JpegReader::readRow(std::uint8_t* bgr) {
    State& state = *state_;
    if (state.failed) return false;
    if (state.cmyk) {
        if (!GuardedReadRow(&state, state.cmykRow.data())) return false;
        CmykToBgr(state.cmykRow.data(), bgr, outputWidth(), state.adobeInverted);
        return true;
    }
    if (!GuardedReadRow(&state, bgr)) return false;
    if (state.swapRedBlue) {
        for (std::uint8_t* px = bgr; px != bgr + static_cast<std::ptrdiff_t>(outputWidth()) * 3; px += 3) {
            std::swap(px[0], px[2]);
        }
    }
    return true;
}

bool JpegReader::skipRows(int count) {
    State& state = *state_;
    if (state.failed) return false;
    if (count <= 0) return true;
    std::vector<std::uint8_t> scratch;
    auto dropRow = [&] {
        scratch.resize(static_cast<std::size_t>(outputWidth()) * 4);  // up to 4 components
        return GuardedReadRow(&state, scratch.data());
    };
#ifdef LIBJPEG_TURBO_VERSION
    // libjpeg-turbo's skip forgets the rows its upsampler still holds when it
    // starts inside a row group (max_v_samp_factor rows): with three or four
    // rows to a group the rows after it came out wrong, or the decoder never
    // ended. The rest of the group is decoded and dropped first.
    const int group = std::max(1, state.cinfo.max_v_samp_factor);
    for (; count > 0 && state.cinfo.output_scanline % static_cast<JDIMENSION>(group) != 0; --count) {
        if (!dropRow()) return false;
    }
    return count == 0 || GuardedSkip(&state, static_cast<JDIMENSION>(count));
#else
    // Plain libjpeg cannot skip: decode the rows and drop them.
    for (; count > 0; --count) {
        if (!dropRow()) return false;
    }
    return true;
#endif
}

std::vector<std::uint8_t> JpegReader::exifBlock() const {
    static constexpr char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr marker = state_->cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < sizeof kExif) continue;
        if (std::memcmp(marker->data, kExif, sizeof kExif) != 0) continue;
        return std::vector<std::uint8_t>(marker->data, marker->data + marker->data_length);
    }
    return {};
}

std::vector<std::uint8_t> JpegReader::iccProfile() {
    State& state = *state_;
    if (state.failed) return {};
    std::vector<std::uint8_t> profile;
#ifdef LIBJPEG_TURBO_VERSION
    JOCTET* data = nullptr;
    unsigned length = 0;
    // A damaged set of chunks is a warning we let pass: no profile then.
    if (GuardedReadIcc(&state, &data, &length) && data) profile.assign(data, data + length);
    std::free(data);
    // A failure here concerns the profile only; the pixels may still decode.
    state.failed = false;
#endif
    return profile;
}

bool JpegReader::isGray() const { return state_->cinfo.jpeg_color_space == JCS_GRAYSCALE; }

std::string JpegReader::failure() const {
    if (!state_->failed) return std::string(kReasonDamaged);
    return FailureReason(*state_);
}

}  // namespace tavolet::loading
