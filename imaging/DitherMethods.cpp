#include "imaging/DitherMethods.h"

#include "text/UserText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tavolet {

namespace {

constexpr KernelView ViewOf(const auto& kernel) { return KernelView{kernel.taps, kernel.divisor}; }

constexpr DitherMethodInfo Diffusion(DitherMethod method, const char* name, const char* title, KernelView kernel) {
    return DitherMethodInfo{method, name, title, DitherKind::errorDiffusion, kernel, 0};
}

constexpr DitherMethodInfo Ordered(DitherMethod method, const char* name, const char* title, int side) {
    return DitherMethodInfo{method, name, title, DitherKind::ordered, {}, side};
}

constexpr std::array kMethods{
    Diffusion(DitherMethod::floydSteinberg, "floyd-steinberg", TAVOLET_TR_NOOP("core", "Флойд — Стейнберг"),
              ViewOf(kFloydSteinbergKernel)),
    Diffusion(DitherMethod::atkinson, "atkinson", TAVOLET_TR_NOOP("core", "Аткинсон"), ViewOf(kAtkinsonKernel)),
    Diffusion(DitherMethod::jarvis, "jarvis", TAVOLET_TR_NOOP("core", "Джарвис — Джудис — Нинке"),
              ViewOf(kJarvisKernel)),
    Diffusion(DitherMethod::stucki, "stucki", TAVOLET_TR_NOOP("core", "Штукки"), ViewOf(kStuckiKernel)),
    Diffusion(DitherMethod::burkes, "burkes", TAVOLET_TR_NOOP("core", "Беркс"), ViewOf(kBurkesKernel)),
    Diffusion(DitherMethod::sierra, "sierra", TAVOLET_TR_NOOP("core", "Сьерра"), ViewOf(kSierraKernel)),
    Diffusion(DitherMethod::sierra2, "sierra-2", TAVOLET_TR_NOOP("core", "Сьерра, две строки"), ViewOf(kSierra2Kernel)),
    Diffusion(DitherMethod::sierraLite, "sierra-lite", TAVOLET_TR_NOOP("core", "Сьерра, облегчённый"),
              ViewOf(kSierraLiteKernel)),
    Ordered(DitherMethod::bayer2, "bayer-2", TAVOLET_TR_NOOP("core", "Байер 2 × 2"), 2),
    Ordered(DitherMethod::bayer4, "bayer-4", TAVOLET_TR_NOOP("core", "Байер 4 × 4"), 4),
    Ordered(DitherMethod::bayer8, "bayer-8", TAVOLET_TR_NOOP("core", "Байер 8 × 8"), 8),
    Ordered(DitherMethod::blueNoise, "blue-noise", TAVOLET_TR_NOOP("core", "Синий шум"), kBlueNoiseSide),
};

// Void and cluster on a side × side torus. Energies are integers (the
// Gaussian scaled and rounded once), so that the choices, ties included,
// come out the same whatever the floating point of the system.
class VoidAndCluster {
public:
    explicit VoidAndCluster(int side) : side_(side), count_(side * side), gauss_(Size()), energy_(Size()), on_(Size()) {
        constexpr double kSigma = 1.5;
        for (int dy = 0; dy < side; ++dy) {
            for (int dx = 0; dx < side; ++dx) {
                const int wx = std::min(dx, side - dx);
                const int wy = std::min(dy, side - dy);
                const double g = std::exp(-(wx * wx + wy * wy) / (2 * kSigma * kSigma));
                gauss_[Index(dx, dy)] = static_cast<std::int64_t>(std::llround(g * (1 << 20)));
            }
        }
    }

    ThresholdScreen Make() {
        ThresholdScreen screen{side_, std::vector<std::uint16_t>(Size(), 0)};
        // A tenth of the cells, spread by a fixed pseudo-random sequence...
        std::uint32_t state = 0x2545F491u;
        int placed = 0;
        while (placed < count_ / 10) {
            state = state * 1664525u + 1013904223u;
            const int cell = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(count_));
            if (on_[static_cast<std::size_t>(cell)]) continue;
            Set(cell, true);
            ++placed;
        }
        // ...then evened out: the tightest cluster moves into the largest void
        // until it would come straight back.
        for (int round = 0; round < count_; ++round) {
            const int cluster = Tightest();
            Set(cluster, false);
            const int emptiest = Emptiest();
            Set(emptiest, true);
            if (emptiest == cluster) break;
        }
        const std::vector<bool> start = on_;
        const std::vector<std::int64_t> startEnergy = energy_;
        // Ranks below the start: take the tightest cluster away, one by one.
        for (int rank = placed - 1; rank >= 0; --rank) {
            const int cluster = Tightest();
            Set(cluster, false);
            screen.ranks[static_cast<std::size_t>(cluster)] = static_cast<std::uint16_t>(rank);
        }
        on_ = start;
        energy_ = startEnergy;
        // Ranks from the start on: fill the largest void, one by one.
        for (int rank = placed; rank < count_; ++rank) {
            const int emptiest = Emptiest();
            Set(emptiest, true);
            screen.ranks[static_cast<std::size_t>(emptiest)] = static_cast<std::uint16_t>(rank);
        }
        return screen;
    }

private:
    std::size_t Size() const { return static_cast<std::size_t>(count_); }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * side_ + x; }

    void Set(int cell, bool on) {
        on_[static_cast<std::size_t>(cell)] = on;
        const int cx = cell % side_;
        const int cy = cell / side_;
        const std::int64_t sign = on ? 1 : -1;
        for (int y = 0; y < side_; ++y) {
            const int dy = (y - cy + side_) % side_;
            for (int x = 0; x < side_; ++x) {
                const int dx = (x - cx + side_) % side_;
                energy_[Index(x, y)] += sign * gauss_[Index(dx, dy)];
            }
        }
    }

    // The set cell of highest energy (the first on a tie).
    int Tightest() const {
        int best = -1;
        for (int cell = 0; cell < count_; ++cell) {
            const auto i = static_cast<std::size_t>(cell);
            if (on_[i] && (best < 0 || energy_[i] > energy_[static_cast<std::size_t>(best)])) best = cell;
        }
        return best;
    }

    // The free cell of lowest energy (the first on a tie).
    int Emptiest() const {
        int best = -1;
        for (int cell = 0; cell < count_; ++cell) {
            const auto i = static_cast<std::size_t>(cell);
            if (!on_[i] && (best < 0 || energy_[i] < energy_[static_cast<std::size_t>(best)])) best = cell;
        }
        return best;
    }

    int side_;
    int count_;
    std::vector<std::int64_t> gauss_;
    std::vector<std::int64_t> energy_;
    std::vector<bool> on_;
};

}  // namespace

std::span<const DitherMethodInfo> DitherMethods() { return kMethods; }

const DitherMethodInfo& InfoOf(DitherMethod method) {
    for (const DitherMethodInfo& info : kMethods) {
        if (info.method == method) return info;
    }
    return kMethods.front();
}

const char* DitherMethodName(DitherMethod method) { return InfoOf(method).name; }

std::optional<DitherMethod> DitherMethodNamed(std::string_view name) {
    for (const DitherMethodInfo& info : kMethods) {
        if (name == info.name) return info.method;
    }
    return std::nullopt;
}

std::string_view DitherMethodList() {
    static const std::string list = [] {
        std::string text;
        for (const DitherMethodInfo& info : kMethods) {
            if (!text.empty()) text += ", ";
            text += info.name;
        }
        return text;
    }();
    return list;
}

ThresholdScreen BayerScreen(int side) {
    ThresholdScreen screen{1, {0}};
    // Each doubling puts the four copies of the smaller matrix in the order
    // 0, 2, 3, 1 (top left, bottom right, top right, bottom left).
    while (screen.side < side) {
        const int n = screen.side;
        ThresholdScreen next{2 * n, std::vector<std::uint16_t>(static_cast<std::size_t>(4 * n * n))};
        constexpr int kQuadrant[2][2] = {{0, 2}, {3, 1}};
        for (int y = 0; y < 2 * n; ++y) {
            for (int x = 0; x < 2 * n; ++x) {
                const int value = 4 * screen.rank(x % n, y % n) + kQuadrant[y / n][x / n];
                next.ranks[static_cast<std::size_t>(y) * 2 * n + x] = static_cast<std::uint16_t>(value);
            }
        }
        screen = std::move(next);
    }
    return screen;
}

const ThresholdScreen& BlueNoiseScreen() {
    static const ThresholdScreen screen = VoidAndCluster(kBlueNoiseSide).Make();
    return screen;
}

const ThresholdScreen* ScreenOf(DitherMethod method) {
    static const ThresholdScreen bayer2 = BayerScreen(2);
    static const ThresholdScreen bayer4 = BayerScreen(4);
    static const ThresholdScreen bayer8 = BayerScreen(8);
    switch (method) {
    case DitherMethod::bayer2: return &bayer2;
    case DitherMethod::bayer4: return &bayer4;
    case DitherMethod::bayer8: return &bayer8;
    case DitherMethod::blueNoise: return &BlueNoiseScreen();
    default: return nullptr;
    }
}

}  // namespace tavolet
