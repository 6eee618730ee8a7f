#include "TestPictures.h"

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace tavolet::testing {

namespace {

void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Set32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + salt) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

struct Rgb {
    std::uint8_t r, g, b;
};

std::uint8_t Clamp255(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Gradients, a disc and a bar with hard edges, and some grain.
Rgb PhotoPixel(int x, int y, int width, int height) {
    const int noise = static_cast<int>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 7) % 31) - 15;
    int r = x * 255 / std::max(width, 1);
    int g = y * 255 / std::max(height, 1);
    int b = 128 + ((x + 2 * y) % 64) * 2 - 64;
    const int cx = width / 3;
    const int cy = height / 2;
    const long long radius = std::max(2, std::min(width, height) / 4);
    if (static_cast<long long>(x - cx) * (x - cx) + static_cast<long long>(y - cy) * (y - cy) < radius * radius) {
        r = 230, g = 40, b = 30;
    }
    if (x > width * 2 / 3 && y > height / 5 && y < height / 5 + std::max(2, height / 6)) r = 20, g = 200, b = 240;
    return Rgb{Clamp255(r + noise), Clamp255(g + noise), Clamp255(b + noise)};
}

// --- BMP -------------------------------------------------------------------------

struct Palette {
    std::vector<Rgb> colours;
};

Palette MakePalette(int count) {
    Palette palette;
    for (int i = 0; i < count; ++i) {
        palette.colours.push_back(Rgb{static_cast<std::uint8_t>(i * 53 + 200), static_cast<std::uint8_t>(i * 91 + 5),
                                      static_cast<std::uint8_t>(i * 37 + 11)});
    }
    return palette;
}

int PatternIndex(int x, int y, int colours) { return ((x / 3) + 2 * y + (x * y) % 5) % colours; }

void PutBgr(Bitmap& bitmap, int x, int y, Rgb c) {
    std::uint8_t* px = bitmap.row(y) + static_cast<std::size_t>(x) * 3;
    px[0] = c.b;
    px[1] = c.g;
    px[2] = c.r;
}

// Rows in file order (bottom first unless top-down) of index values.
void EncodeRleRow(Bytes& out, const std::vector<int>& row, std::size_t from, std::size_t to, bool fourBits) {
    std::size_t i = from;
    auto runAt = [&](std::size_t at) {
        std::size_t run = 1;
        while (at + run < to && run < 255 && row[at + run] == row[at]) ++run;
        return run;
    };
    while (i < to) {
        const std::size_t run = runAt(i);
        if (run >= 3 || to - i < 3) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(static_cast<std::uint8_t>(fourBits ? (row[i] << 4) | row[i] : row[i]));
            i += run;
            continue;
        }
        std::size_t j = i;
        while (j < to && j - i < 255 && !(runAt(j) >= 3)) ++j;
        const std::size_t count = j - i;
        if (count < 3) {
            for (; i < j; ++i) {
                out.push_back(1);
                out.push_back(static_cast<std::uint8_t>(fourBits ? (row[i] << 4) | row[i] : row[i]));
            }
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(count));
        std::size_t bytes = 0;
        if (fourBits) {
            for (std::size_t k = 0; k < count; k += 2) {
                const int hi = row[i + k];
                const int lo = k + 1 < count ? row[i + k + 1] : 0;
                out.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
                ++bytes;
            }
        } else {
            for (std::size_t k = 0; k < count; ++k) out.push_back(static_cast<std::uint8_t>(row[i + k]));
            bytes = count;
        }
        if (bytes % 2) out.push_back(0);
        i = j;
    }
}

}  // namespace

TestFile MakeBmp(const BmpOptions& o) {
    const int w = o.width;
    const int h = o.height;
    const bool rle = o.kind == BmpKind::rle8 || o.kind == BmpKind::rle4 || o.kind == BmpKind::rle8EarlyEnd ||
                     o.kind == BmpKind::rle8Delta || o.kind == BmpKind::rle8ShortRows;
    const int bits = o.kind == BmpKind::rle4           ? 4
                     : rle                             ? 8
                     : o.kind == BmpKind::bitFields565 ? 16
                     : o.kind == BmpKind::v5Alpha      ? 32
                     : o.kind == BmpKind::v5ZeroAlpha  ? 32
                                                       : o.bits;
    const bool indexed = bits <= 8;
    const int colours = indexed ? (1 << bits) : 0;
    const Palette palette = MakePalette(colours);

    TestFile file;
    file.expected = Bitmap(w, h);

    // Pixel values, picture rows top to bottom.
    std::vector<std::vector<int>> index(static_cast<std::size_t>(h), std::vector<int>(static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            index[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = indexed ? PatternIndex(x, y, colours) : 0;
    }
    // Parts an RLE stream leaves out come out as index 0.
    const int earlyRows = 2;  // rows (from the bottom) before the end code
    if (o.kind == BmpKind::rle8EarlyEnd) {
        for (int y = 0; y < h - earlyRows; ++y)
            std::fill(index[static_cast<std::size_t>(y)].begin(), index[static_cast<std::size_t>(y)].end(), 0);
    }
    const int deltaRow = h - 2;  // picture row of the delta code (file row 1)
    if (o.kind == BmpKind::rle8Delta) {
        for (int x = 2; x < w; ++x) index[static_cast<std::size_t>(deltaRow)][static_cast<std::size_t>(x)] = 0;
        for (int x = 0; x < std::min(w, 3); ++x)
            index[static_cast<std::size_t>(deltaRow - 1)][static_cast<std::size_t>(x)] = 0;
    }

    if (o.kind == BmpKind::rle8ShortRows) {
        for (int y = 1; y < h; y += 2)
            std::fill(index[static_cast<std::size_t>(y)].begin() + w / 2, index[static_cast<std::size_t>(y)].end(), 0);
    }

    Bytes pixels;
    if (rle) {
        for (int fileRow = 0; fileRow < h; ++fileRow) {
            const int y = o.topDown ? fileRow : h - 1 - fileRow;
            const std::vector<int>& row = index[static_cast<std::size_t>(y)];
            if (o.kind == BmpKind::rle8EarlyEnd && fileRow == earlyRows) break;
            if (o.kind == BmpKind::rle8Delta && fileRow == 1) {
                EncodeRleRow(pixels, row, 0, 2, false);
                pixels.insert(pixels.end(), {0, 2, 1, 1});  // to (3, next file row)
                EncodeRleRow(pixels, index[static_cast<std::size_t>(y - 1)], 3, static_cast<std::size_t>(w), false);
                pixels.insert(pixels.end(), {0, 0});
                ++fileRow;
                continue;
            }
            const bool shortRow = o.kind == BmpKind::rle8ShortRows && y % 2 == 1;
            EncodeRleRow(pixels, row, 0, static_cast<std::size_t>(shortRow ? w / 2 : w), o.kind == BmpKind::rle4);
            pixels.insert(pixels.end(), {0, 0});
        }
        pixels.insert(pixels.end(), {0, 1});
    } else {
        const std::size_t stride = (static_cast<std::size_t>(w) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
        for (int fileRow = 0; fileRow < h; ++fileRow) {
            const int y = o.topDown ? fileRow : h - 1 - fileRow;
            Bytes line(stride, 0);
            for (int x = 0; x < w; ++x) {
                const Rgb c = PhotoPixel(x, y, w, h);
                const int v = index[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                switch (bits) {
                case 1: line[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(v << (7 - x % 8)); break;
                case 4: line[static_cast<std::size_t>(x) / 2] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4); break;
                case 8: line[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(v); break;
                case 16: {
                    unsigned word = 0;
                    if (o.kind == BmpKind::bitFields565) {
                        word = (c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3);
                        PutBgr(
                            file.expected, x, y,
                            Rgb{static_cast<std::uint8_t>((c.r >> 3) << 3), static_cast<std::uint8_t>((c.g >> 2) << 2),
                                static_cast<std::uint8_t>((c.b >> 3) << 3)});
                    } else {
                        word = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
                        PutBgr(
                            file.expected, x, y,
                            Rgb{static_cast<std::uint8_t>((c.r >> 3) << 3), static_cast<std::uint8_t>((c.g >> 3) << 3),
                                static_cast<std::uint8_t>((c.b >> 3) << 3)});
                    }
                    line[static_cast<std::size_t>(x) * 2] = static_cast<std::uint8_t>(word);
                    line[static_cast<std::size_t>(x) * 2 + 1] = static_cast<std::uint8_t>(word >> 8);
                    break;
                }
                case 24:
                case 32: {
                    const std::size_t at = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits / 8);
                    line[at] = c.b;
                    line[at + 1] = c.g;
                    line[at + 2] = c.r;
                    // Alpha varies, and the loader puts the picture on white.
                    if (bits == 32 && o.kind == BmpKind::v5Alpha) {
                        const int a = 40 + (x * 50 + y) % 200;
                        line[at + 3] = static_cast<std::uint8_t>(a);
                        const auto onWhite = [a](int level) {
                            return static_cast<std::uint8_t>((level * a + 255 * (255 - a) + 127) / 255);
                        };
                        PutBgr(file.expected, x, y, Rgb{onWhite(c.r), onWhite(c.g), onWhite(c.b)});
                        break;
                    }
                    PutBgr(file.expected, x, y, c);
                    break;
                }
                }
            }
            pixels.insert(pixels.end(), line.begin(), line.end());
        }
    }
    if (indexed) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                PutBgr(file.expected, x, y,
                       palette.colours[static_cast<std::size_t>(
                           index[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])]);
            }
        }
    }

    Bytes header;
    const bool core = o.kind == BmpKind::core;
    const bool v5 = o.kind == BmpKind::v5Alpha || o.kind == BmpKind::v5ZeroAlpha;
    const std::uint32_t infoSize = core ? 12 : v5 ? 124 : 40;
    Bytes extra;  // masks and palette
    if (o.kind == BmpKind::bitFields565) {
        Put32(extra, 0xF800);
        Put32(extra, 0x07E0);
        Put32(extra, 0x001F);
    }
    for (const Rgb& c : palette.colours) {
        extra.push_back(c.b);
        extra.push_back(c.g);
        extra.push_back(c.r);
        if (!core) extra.push_back(0);
    }
    header.push_back('B');
    header.push_back('M');
    Put32(header, 0);  // file size, set below
    Put32(header, 0);
    Put32(header, 0);  // pixel offset, set below
    Put32(header, infoSize);
    if (core) {
        Put16(header, static_cast<unsigned>(w));
        Put16(header, static_cast<unsigned>(h));
        Put16(header, 1);
        Put16(header, static_cast<unsigned>(bits));
    } else {
        Put32(header, static_cast<std::uint32_t>(w));
        Put32(header, static_cast<std::uint32_t>(o.topDown ? -h : h));
        Put16(header, 1);
        Put16(header, static_cast<unsigned>(bits));
        const std::uint32_t compression = o.kind == BmpKind::rle4                   ? 2
                                          : rle                                     ? 1
                                          : (o.kind == BmpKind::bitFields565 || v5) ? 3
                                                                                    : 0;
        Put32(header, compression);
        Put32(header, static_cast<std::uint32_t>(pixels.size()));
        Put32(header, 2835);
        Put32(header, 2835);
        Put32(header, static_cast<std::uint32_t>(colours));
        Put32(header, 0);
        if (v5) {
            Put32(header, 0x00FF0000);
            Put32(header, 0x0000FF00);
            Put32(header, 0x000000FF);
            Put32(header, 0xFF000000);
            Put32(header, 0x73524742);  // 'sRGB'
            while (header.size() < 14 + 124) header.push_back(0);
        }
    }
    header.insert(header.end(), extra.begin(), extra.end());
    Set32(header, 10, static_cast<std::uint32_t>(header.size()));
    Set32(header, 2, static_cast<std::uint32_t>(header.size() + pixels.size()));
    file.bytes = header;
    file.bytes.insert(file.bytes.end(), pixels.begin(), pixels.end());
    return file;
}

Bytes BmpHeaderOnly(std::int32_t width, std::int32_t height) {
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 70);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    for (int i = 0; i < 16; ++i) out.push_back(0x55);
    return out;
}

Bytes Rle8WithCodes(std::int32_t width, std::int32_t height, const Bytes& codes) {
    constexpr std::uint32_t kHeaders = 14 + 40;
    constexpr std::uint32_t kPalette = 256 * 4;
    const auto codeBytes = static_cast<std::uint32_t>(codes.size());
    Bytes out = {'B', 'M'};
    Put32(out, kHeaders + kPalette + codeBytes);
    Put32(out, 0);
    Put32(out, kHeaders + kPalette);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 1);  // RLE8
    Put32(out, codeBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 256);
    Put32(out, 0);
    for (unsigned i = 0; i < 256; ++i) Put32(out, i * 0x010101u);
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

Bytes RleLeavingAllOut(std::int32_t width, std::int32_t height, std::size_t codeBytes) {
    Bytes codes;
    for (std::size_t i = 2; i < codeBytes; i += 2) codes.insert(codes.end(), {0, 0});  // end of row
    codes.insert(codes.end(), {0, 1});                                                 // end of picture
    return Rle8WithCodes(width, height, codes);
}

// --- JPEG -------------------------------------------------------------------------

namespace {

[[noreturn]] void AbortOnJpegError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "test JPEG helper: %s\n", text);
    std::abort();
}

}  // namespace

Bytes MakeJpeg(const JpegOptions& o) {
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    errors.error_exit = AbortOnJpegError;
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);

    const bool gray = o.colour == JpegColour::gray;
    const bool fourColours = o.colour == JpegColour::cmyk || o.colour == JpegColour::ycck;
    c.image_width = static_cast<JDIMENSION>(o.width);
    c.image_height = static_cast<JDIMENSION>(o.height);
    c.input_components = gray ? 1 : fourColours ? 4 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : fourColours ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, o.quality, TRUE);
    switch (o.colour) {
    case JpegColour::ycc420: break;
    case JpegColour::ycc422:
        c.comp_info[0].h_samp_factor = 2;
        c.comp_info[0].v_samp_factor = 1;
        break;
    case JpegColour::ycc444:
        c.comp_info[0].h_samp_factor = 1;
        c.comp_info[0].v_samp_factor = 1;
        break;
    case JpegColour::ycc440:
        c.comp_info[0].h_samp_factor = 1;
        c.comp_info[0].v_samp_factor = 2;
        break;
    case JpegColour::rgb: jpeg_set_colorspace(&c, JCS_RGB); break;
    case JpegColour::ycck:
        jpeg_set_colorspace(&c, JCS_YCCK);
        c.comp_info[0].h_samp_factor = 2;
        c.comp_info[0].v_samp_factor = 2;
        c.comp_info[3].h_samp_factor = 2;
        c.comp_info[3].v_samp_factor = 2;
        break;
    case JpegColour::gray:
    case JpegColour::cmyk: break;
    }
    for (std::size_t i = 0; i < o.sampling.size(); ++i) {
        c.comp_info[i].h_samp_factor = o.sampling[i][0];
        c.comp_info[i].v_samp_factor = o.sampling[i][1];
    }
    if (o.progressive) jpeg_simple_progression(&c);
    // One scan per AC coefficient, with or without a refinement pass each.
    std::vector<jpeg_scan_info> scans;
    if (o.scanCount > 0) {
        scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, 0, 0, 0, 0});
        const bool refine = o.scanCount > 64;
        for (int k = 1; k < 64; ++k) scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, 0, refine ? 1 : 0});
        if (refine) {
            for (int k = 1; k < 64; ++k) scans.push_back(jpeg_scan_info{1, {0, 0, 0, 0}, k, k, 1, 0});
        }
        c.scan_info = scans.data();
        c.num_scans = static_cast<int>(scans.size());
    }
    c.arith_code = o.arithmetic ? TRUE : FALSE;
    c.restart_in_rows = o.restartRows;

    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(o.width) * static_cast<std::size_t>(c.input_components));
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < o.width; ++x) {
            const Rgb p = PhotoPixel(x, y, o.width, o.height);
            JSAMPLE* out = row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(c.input_components);
            if (gray) {
                out[0] = static_cast<JSAMPLE>((p.r * 77 + p.g * 150 + p.b * 29) >> 8);
            } else if (fourColours) {
                // Adobe style: inverted ink amounts.
                const int k = 255 - std::max({p.r, p.g, p.b});
                out[0] = static_cast<JSAMPLE>(255 - (255 - p.r - k));
                out[1] = static_cast<JSAMPLE>(255 - (255 - p.g - k));
                out[2] = static_cast<JSAMPLE>(255 - (255 - p.b - k));
                out[3] = static_cast<JSAMPLE>(255 - k);
            } else {
                out[0] = p.r;
                out[1] = p.g;
                out[2] = p.b;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Bytes JpegFromPixels(const Bitmap& pixels, JpegColour colour, int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    errors.error_exit = AbortOnJpegError;
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    const bool gray = colour == JpegColour::gray;
    c.image_width = static_cast<JDIMENSION>(pixels.width());
    c.image_height = static_cast<JDIMENSION>(pixels.height());
    c.input_components = gray ? 1 : 3;
    c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (colour == JpegColour::ycc444) {
        c.comp_info[0].h_samp_factor = 1;
        c.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(c.input_components));
    while (c.next_scanline < c.image_height) {
        const std::uint8_t* in = pixels.row(static_cast<int>(c.next_scanline));
        for (int x = 0; x < pixels.width(); ++x, in += 3) {
            if (gray) {
                row[static_cast<std::size_t>(x)] = in[0];
            } else {
                JSAMPLE* out = row.data() + static_cast<std::size_t>(x) * 3;
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Bitmap ReferenceJpegDecode(const Bytes& jpeg) {
    jpeg_decompress_struct d;
    jpeg_error_mgr errors;
    d.err = jpeg_std_error(&errors);
    errors.error_exit = AbortOnJpegError;
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    const bool fourColours = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    const bool gray = d.jpeg_color_space == JCS_GRAYSCALE;
    d.out_color_space = fourColours ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&d);
    Bitmap out(static_cast<int>(d.output_width), static_cast<int>(d.output_height));
    std::vector<JSAMPLE> row(static_cast<std::size_t>(d.output_width) * static_cast<std::size_t>(d.output_components));
    while (d.output_scanline < d.output_height) {
        const int y = static_cast<int>(d.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&d, rows, 1);
        for (int x = 0; x < out.width(); ++x) {
            std::uint8_t* px = out.row(y) + static_cast<std::size_t>(x) * 3;
            const JSAMPLE* in =
                row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(d.output_components);
            if (gray) {
                px[0] = px[1] = px[2] = in[0];
            } else if (fourColours) {
                // Inverted values: r = c × k / 255 and so on.
                const auto plain = [&](int i) { return d.saw_Adobe_marker ? in[i] : 255 - in[i]; };
                px[2] = static_cast<std::uint8_t>(plain(0) * plain(3) / 255);
                px[1] = static_cast<std::uint8_t>(plain(1) * plain(3) / 255);
                px[0] = static_cast<std::uint8_t>(plain(2) * plain(3) / 255);
            } else {
                px[0] = in[2];
                px[1] = in[1];
                px[2] = in[0];
            }
        }
    }
    jpeg_abort_decompress(&d);
    jpeg_destroy_decompress(&d);
    return out;
}

void PatchJpegSize(Bytes& jpeg, int width, int height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF) continue;
        const std::uint8_t marker = jpeg[i + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return;
        }
    }
    throw std::runtime_error("no SOF marker");
}

// --- files ------------------------------------------------------------------------

Bytes MakePng(const PngOptions& o) {
    const bool every = o.everyValue && o.bits == 16;
    const int width = every ? 256 : o.width;
    const int height = every ? 256 : o.height;
    const auto [type, channels] = [&]() -> std::pair<int, int> {
        switch (o.colour) {
        case PngColour::gray: return {PNG_COLOR_TYPE_GRAY, 1};
        case PngColour::grayAlpha: return {PNG_COLOR_TYPE_GRAY_ALPHA, 2};
        case PngColour::rgba: return {PNG_COLOR_TYPE_RGB_ALPHA, 4};
        case PngColour::palette: return {PNG_COLOR_TYPE_PALETTE, 1};
        default: return {PNG_COLOR_TYPE_RGB, 3};
        }
    }();
    const unsigned top = (1u << o.bits) - 1;
    // Sample c of pixel (x, y).
    auto sample = [&](int x, int y, int c) -> unsigned {
        if (every && c == 0) return static_cast<unsigned>(y * 256 + x);
        if (o.colour == PngColour::palette) return static_cast<unsigned>(PatternIndex(x, y, static_cast<int>(top) + 1));
        return Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(c + 1)) %
               (top + 1);
    };
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test picture");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), o.bits, type,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (o.colour == PngColour::palette) {
        for (unsigned i = 0; i <= top; ++i) {
            palette.push_back(
                {static_cast<png_byte>(i * 53), static_cast<png_byte>(255 - i * 17), static_cast<png_byte>(i * 101)});
            alphas.push_back(static_cast<png_byte>(i * 255 / std::max(top, 1u)));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (o.transparency) {
        if (o.colour == PngColour::palette) {
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        } else {
            png_color_16 colour{};
            colour.gray = static_cast<png_uint_16>(sample(0, 0, 0));
            colour.red = static_cast<png_uint_16>(sample(0, 0, 0));
            colour.green = static_cast<png_uint_16>(sample(0, 0, 1));
            colour.blue = static_cast<png_uint_16>(sample(0, 0, 2));
            png_set_tRNS(png, info, nullptr, 0, &colour);
        }
    }
    png_write_info(png, info);
    const int passes = o.interlaced ? png_set_interlace_handling(png) : 1;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * channels * o.bits + 7) / 8;
    std::vector<png_byte> row(rowBytes);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), png_byte{0});
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < channels; ++c) {
                    const unsigned v = sample(x, y, c);
                    const std::size_t bit = (static_cast<std::size_t>(x) * channels + c) * o.bits;
                    if (o.bits == 16) {
                        row[bit / 8] = static_cast<png_byte>(v >> 8);
                        row[bit / 8 + 1] = static_cast<png_byte>(v);
                    } else if (o.bits == 8) {
                        row[bit / 8] = static_cast<png_byte>(v);
                    } else {
                        row[bit / 8] |= static_cast<png_byte>(v << (8 - o.bits - bit % 8));
                    }
                }
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bitmap OnWhite(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap b(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            const int a = qAlpha(c);
            auto on = [a](int v) { return static_cast<std::uint8_t>((v * a + 255 * (255 - a) + 127) / 255); };
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = on(qBlue(c));
            p[1] = on(qGreen(c));
            p[2] = on(qRed(c));
        }
    }
    return b;
}

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tavolet::testing
