#pragma once

// A deliberately plain render pass for differential tests: a full W × H
// array of 16-bit error cells, every bound checked where the share is made,
// and a pixel store written out bit by bit. Slow and obvious on purpose.

#include "imaging/Bitmap.h"

#include <cstdint>
#include <vector>

namespace tavolet::reference {

struct Screen {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

inline void StorePixel(std::vector<std::uint8_t>& fb, long long pos, int level, int bpp) {
    long long byte = 0;
    int shift = 0;
    int bits = 0;
    int stored = level;
    switch (bpp) {
    case 1:
        byte = pos / 8;
        shift = 7 - static_cast<int>(pos % 8);
        bits = 1;
        break;
    case 2:
        byte = pos / 4;
        shift = (3 - static_cast<int>(pos % 4)) * 2;
        bits = 2;
        break;
    case 3:
        byte = pos / 2;
        shift = (1 - static_cast<int>(pos % 2)) * 4;
        bits = 4;
        stored = level * 2;
        break;
    case 4:
        byte = pos / 2;
        shift = (1 - static_cast<int>(pos % 2)) * 4;
        bits = 4;
        break;
    case 8:
        byte = pos;
        shift = 0;
        bits = 8;
        break;
    default: return;
    }
    if (byte >= static_cast<long long>(fb.size())) return;
    for (int bit = 0; bit < bits; ++bit) {
        const int mask = 1 << (shift + bit);
        if ((stored >> bit) & 1) {
            fb[static_cast<std::size_t>(byte)] |= static_cast<std::uint8_t>(mask);
        } else {
            fb[static_cast<std::size_t>(byte)] &= static_cast<std::uint8_t>(~mask);
        }
    }
}

// Renders `source` into `image` (settings in 0..30). Pixels off the screen are
// not stored. `cellsFound`, when given, receives the cell each pixel found.
inline void Render(int b, int c, bool dither, const Bitmap& source, Bitmap& image, int left, int top,
                   const Screen& screen, std::vector<std::uint8_t>* fb, std::vector<int>* cellsFound = nullptr) {
    image = source;
    const int bpp = screen.bitsPerPixel;
    const int levels = 1 << bpp;
    const int half = bpp == 8 ? 0 : 256 / (2 * levels - 2);
    const int step = 256 / (levels - 1);
    const int W = image.width();
    const int H = image.height();
    std::vector<std::int16_t> cells(dither ? static_cast<std::size_t>(W) * H : 0, 0);
    auto cell = [&](int r, int col) -> std::int16_t& { return cells[static_cast<std::size_t>(r) * W + col]; };
    for (int r = 0; r < H; ++r) {
        for (int col = 0; col < W; ++col) {
            std::uint8_t* p = image.row(r) + col * 3;
            const int gray = (p[0] + 6 * p[1] + 3 * p[2]) / 10;
            int value = (gray - 128) * c / 15 + 10 * b - 22;
            if (dither) {
                if (cellsFound) cellsFound->push_back(cell(r, col));
                value += cell(r, col);
            }
            if (value < 0) value = 0;
            if (value > 255) value = 255;
            int level = bpp == 8 ? value : ((value - 1) / half + 1) / 2;
            if (level >= levels) level = levels - 1;
            const long long x = static_cast<long long>(left) + col;
            const long long y = static_cast<long long>(top) + r;
            if (fb && x >= 0 && x < screen.width && y >= 0 && y < screen.height) {
                StorePixel(*fb, y * screen.width + x, level, bpp);
            }
            if (dither) {
                const int error = value - level * step;
                if (col < W - 1) cell(r, col + 1) = static_cast<std::int16_t>(cell(r, col + 1) + ((error * 7) >> 4));
                if (r < H - 1 && col > 0)
                    cell(r + 1, col - 1) = static_cast<std::int16_t>(cell(r + 1, col - 1) + ((error * 3) >> 4));
                if (r < H - 1) cell(r + 1, col) = static_cast<std::int16_t>(cell(r + 1, col) + ((error * 5) >> 4));
                if (r < H - 1 && col < W - 1)
                    cell(r + 1, col + 1) = static_cast<std::int16_t>(cell(r + 1, col + 1) + (error >> 4));
            }
            int shown = level * step;
            if (shown > 255) shown = 255;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(shown);
        }
    }
}

}  // namespace tavolet::reference
