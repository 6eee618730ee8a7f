#include "imaging/FinderMarks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace tavolet {

namespace {

// The light each pixel is told dark against: the mean over a window a tenth
// of the plane across (larger than any mark that can still be measured), or
// the lightest of the tiles around, each a fortieth of it.
std::vector<std::uint32_t> LightAround(const GrayPlane& plane, DarkThreshold::Against against) {
    const int w = plane.width;
    const int h = plane.height;
    std::vector<std::uint32_t> around(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const auto index = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x; };
    if (against == DarkThreshold::Against::lightestAround) {
        const int tile = std::max(4, std::min(w, h) / 40);
        const int tilesAcross = (w + tile - 1) / tile;
        const int tilesDown = (h + tile - 1) / tile;
        std::vector<std::uint8_t> lightest(static_cast<std::size_t>(tilesAcross) * static_cast<std::size_t>(tilesDown));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t& l = lightest[static_cast<std::size_t>(y / tile * tilesAcross + x / tile)];
                l = std::max(l, plane.at(x, y));
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t l = 0;
                for (int ty = std::max(0, y / tile - 2); ty <= std::min(tilesDown - 1, y / tile + 2); ++ty) {
                    for (int tx = std::max(0, x / tile - 2); tx <= std::min(tilesAcross - 1, x / tile + 2); ++tx) {
                        l = std::max(l, lightest[static_cast<std::size_t>(ty * tilesAcross + tx)]);
                    }
                }
                around[index(x, y)] = l;
            }
        }
        return around;
    }
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1), 0);
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w + 1) + x; };
    for (int y = 0; y < h; ++y) {
        std::uint64_t row = 0;
        for (int x = 0; x < w; ++x) {
            row += plane.at(x, y);
            sums[at(x + 1, y + 1)] = sums[at(x + 1, y)] + row;
        }
    }
    const int radius = std::max(4, std::min(w, h) / 10);
    for (int y = 0; y < h; ++y) {
        const int y0 = std::max(0, y - radius);
        const int y1 = std::min(h, y + radius + 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - radius);
            const int x1 = std::min(w, x + radius + 1);
            const std::uint64_t sum = sums[at(x1, y1)] - sums[at(x0, y1)] - sums[at(x1, y0)] + sums[at(x0, y0)];
            const auto count = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
            around[index(x, y)] = static_cast<std::uint32_t>(sum / count);
        }
    }
    return around;
}

std::vector<std::uint8_t> DarkPixels(const GrayPlane& plane, DarkThreshold threshold) {
    const std::vector<std::uint32_t> around = LightAround(plane, threshold.against);
    std::vector<std::uint8_t> dark(around.size());
    for (std::size_t i = 0; i < dark.size(); ++i) {
        dark[i] = plane.pixels[i] * 16u < around[i] * static_cast<std::uint32_t>(threshold.sixteenths) ? 1 : 0;
    }
    return dark;
}

class DisjointSets {
public:
    int make() {
        parent_.push_back(static_cast<int>(parent_.size()));
        return parent_.back();
    }
    int find(int a) {
        while (parent_[static_cast<std::size_t>(a)] != a) {
            parent_[static_cast<std::size_t>(a)] =
                parent_[static_cast<std::size_t>(parent_[static_cast<std::size_t>(a)])];
            a = parent_[static_cast<std::size_t>(a)];
        }
        return a;
    }
    void join(int a, int b) {
        a = find(a);
        b = find(b);
        if (a != b) parent_[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }
    std::size_t size() const { return parent_.size(); }

private:
    std::vector<int> parent_;
};

struct Component {
    bool dark = false;
    bool border = false;
    std::int64_t area = 0;
    double sumX = 0;
    double sumY = 0;
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;

    PlanePoint centroid() const { return {sumX / static_cast<double>(area), sumY / static_cast<double>(area)}; }
};

// Connected parts of one colour: dark ones 8-connected, light ones
// 4-connected, so that a thin dark ring turned 45° still closes and the
// light inside it does not leak through its corners.
struct Parts {
    std::vector<int> label;  // per pixel, into `components`
    std::vector<Component> components;
};

Parts Label(const std::vector<std::uint8_t>& dark, int w, int h) {
    Parts parts;
    parts.label.assign(dark.size(), 0);
    DisjointSets sets;
    const auto index = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = index(x, y);
            const std::uint8_t colour = dark[i];
            int found = -1;
            const auto take = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= w) return;
                const std::size_t j = index(nx, ny);
                if (dark[j] != colour) return;
                if (found < 0) {
                    found = parts.label[j];
                } else {
                    sets.join(found, parts.label[j]);
                }
            };
            take(x - 1, y);
            take(x, y - 1);
            if (colour != 0) {
                take(x - 1, y - 1);
                take(x + 1, y - 1);
            }
            parts.label[i] = found >= 0 ? found : sets.make();
        }
    }
    std::vector<int> compact(sets.size(), -1);
    for (std::size_t i = 0; i < parts.label.size(); ++i) {
        const int root = sets.find(parts.label[i]);
        int& c = compact[static_cast<std::size_t>(root)];
        if (c < 0) {
            c = static_cast<int>(parts.components.size());
            Component fresh;
            fresh.dark = dark[i] != 0;
            fresh.minX = w;
            fresh.minY = h;
            parts.components.push_back(fresh);
        }
        parts.label[i] = c;
        const int x = static_cast<int>(i % static_cast<std::size_t>(w));
        const int y = static_cast<int>(i / static_cast<std::size_t>(w));
        Component& part = parts.components[static_cast<std::size_t>(c)];
        ++part.area;
        part.sumX += x + 0.5;
        part.sumY += y + 0.5;
        part.minX = std::min(part.minX, x);
        part.maxX = std::max(part.maxX, x);
        part.minY = std::min(part.minY, y);
        part.maxY = std::max(part.maxY, y);
        part.border = part.border || x == 0 || y == 0 || x == w - 1 || y == h - 1;
    }
    return parts;
}

// The pairs of parts that touch (a dark one first), for the parts `wanted`.
std::vector<std::pair<int, int>> Touching(const Parts& parts, const std::vector<bool>& wanted, int w, int h) {
    std::vector<std::pair<int, int>> pairs;
    const auto note = [&](int a, int b) {
        if (!wanted[static_cast<std::size_t>(a)] && !wanted[static_cast<std::size_t>(b)]) return;
        if (!parts.components[static_cast<std::size_t>(a)].dark) std::swap(a, b);
        if (pairs.empty() || pairs.back() != std::pair{a, b}) pairs.emplace_back(a, b);
    };
    for (int y = 0; y < h; ++y) {
        const int* row = parts.label.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x + 1 < w; ++x) {
            if (row[x] != row[x + 1]) note(row[x], row[x + 1]);
        }
        if (y + 1 < h) {
            const int* below = row + w;
            for (int x = 0; x < w; ++x) {
                if (row[x] != below[x]) note(row[x], below[x]);
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

}  // namespace

std::vector<FinderMark> FindFinderMarks(const GrayPlane& plane, DarkThreshold threshold) {
    std::vector<FinderMark> marks;
    const int w = plane.width;
    const int h = plane.height;
    if (w < 8 || h < 8) return marks;
    const Parts parts = Label(DarkPixels(plane, threshold), w, h);
    const std::vector<Component>& components = parts.components;
    const std::int64_t largest = static_cast<std::int64_t>(w) * h / 16;
    std::vector<bool> wanted(components.size());
    for (std::size_t i = 0; i < components.size(); ++i) {
        wanted[i] = !components[i].border && components[i].area >= 3 && components[i].area <= largest;
    }
    // Each part's neighbours: the light ones of a dark part and the other way.
    std::vector<std::vector<int>> neighbours(components.size());
    for (const auto& [darkPart, lightPart] : Touching(parts, wanted, w, h)) {
        if (wanted[static_cast<std::size_t>(darkPart)])
            neighbours[static_cast<std::size_t>(darkPart)].push_back(lightPart);
        if (wanted[static_cast<std::size_t>(lightPart)])
            neighbours[static_cast<std::size_t>(lightPart)].push_back(darkPart);
    }
    for (std::size_t c = 0; c < components.size(); ++c) {
        const Component& centre = components[c];
        if (!centre.dark || !wanted[c] || neighbours[c].size() != 1) continue;
        const auto ring = static_cast<std::size_t>(neighbours[c].front());
        const Component& white = components[ring];
        if (!wanted[ring] || neighbours[ring].size() != 2) continue;
        const auto outer = static_cast<std::size_t>(neighbours[ring][0] == static_cast<int>(c) ? neighbours[ring][1]
                                                                                               : neighbours[ring][0]);
        const Component& black = components[outer];
        // As drawn: centre 9 modules, white ring 16, black ring 24.
        const double whiteRatio = static_cast<double>(white.area) / static_cast<double>(centre.area);
        const double blackRatio = static_cast<double>(black.area) / static_cast<double>(centre.area);
        if (whiteRatio < 0.3 || whiteRatio > 5 || blackRatio < 0.8 || blackRatio > 8) continue;
        const std::int64_t total = centre.area + white.area + black.area;
        const double side = std::sqrt(static_cast<double>(total));
        const PlanePoint a = centre.centroid();
        const PlanePoint b = black.centroid();
        if (std::hypot(a.x - b.x, a.y - b.y) > 0.2 * side) continue;
        const int boxWidth = black.maxX - black.minX + 1;
        const int boxHeight = black.maxY - black.minY + 1;
        if (boxWidth > 3 * boxHeight || boxHeight > 3 * boxWidth) continue;
        const double filled = static_cast<double>(total) / (static_cast<double>(boxWidth) * boxHeight);
        if (filled < 0.35 || filled > 1.05) continue;
        FinderMark mark;
        mark.centre = {(centre.sumX + white.sumX + black.sumX) / static_cast<double>(total),
                       (centre.sumY + white.sumY + black.sumY) / static_cast<double>(total)};
        mark.module = side / 7;
        mark.fit = std::exp(-std::pow(std::log(whiteRatio * 9 / 16), 2) - std::pow(std::log(blackRatio * 9 / 24), 2));
        marks.push_back(mark);
    }
    std::sort(marks.begin(), marks.end(), [](const FinderMark& x, const FinderMark& y) { return x.fit > y.fit; });
    return marks;
}

}  // namespace tavolet
