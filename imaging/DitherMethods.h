#pragma once

// The dithering methods: their names, their error-diffusion kernels and
// their threshold screens. Plain data, for the render pass and for every
// front end that lists them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tavolet {

enum class DitherMethod {
    floydSteinberg,
    atkinson,
    jarvis,
    stucki,
    burkes,
    sierra,
    sierra2,
    sierraLite,
    bayer2,
    bayer4,
    bayer8,
    blueNoise,
};

// One share of a pixel's error: `weight` / divisor of it goes `dx` columns
// ahead (in the direction the row runs) and `dy` rows down.
struct DiffusionTap {
    int dx = 0;
    int dy = 0;
    int weight = 0;
};

template <std::size_t N>
struct DiffusionKernel {
    std::array<DiffusionTap, N> taps;
    int divisor = 1;
    static constexpr std::size_t kTaps = N;
};

inline constexpr DiffusionKernel<4> kFloydSteinbergKernel{{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}, 16};
// Passes on three quarters of the error: light and dark areas open up,
// which keeps line art and text crisp.
inline constexpr DiffusionKernel<6> kAtkinsonKernel{
    {{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}}, 8};
inline constexpr DiffusionKernel<12> kJarvisKernel{{{{1, 0, 7},
                                                     {2, 0, 5},
                                                     {-2, 1, 3},
                                                     {-1, 1, 5},
                                                     {0, 1, 7},
                                                     {1, 1, 5},
                                                     {2, 1, 3},
                                                     {-2, 2, 1},
                                                     {-1, 2, 3},
                                                     {0, 2, 5},
                                                     {1, 2, 3},
                                                     {2, 2, 1}}},
                                                   48};
inline constexpr DiffusionKernel<12> kStuckiKernel{{{{1, 0, 8},
                                                     {2, 0, 4},
                                                     {-2, 1, 2},
                                                     {-1, 1, 4},
                                                     {0, 1, 8},
                                                     {1, 1, 4},
                                                     {2, 1, 2},
                                                     {-2, 2, 1},
                                                     {-1, 2, 2},
                                                     {0, 2, 4},
                                                     {1, 2, 2},
                                                     {2, 2, 1}}},
                                                   42};
inline constexpr DiffusionKernel<7> kBurkesKernel{
    {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}}, 32};
inline constexpr DiffusionKernel<10> kSierraKernel{
    {{{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2}, {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}},
    32};
inline constexpr DiffusionKernel<7> kSierra2Kernel{
    {{{1, 0, 4}, {2, 0, 3}, {-2, 1, 1}, {-1, 1, 2}, {0, 1, 3}, {1, 1, 2}, {2, 1, 1}}}, 16};
inline constexpr DiffusionKernel<3> kSierraLiteKernel{{{{1, 0, 2}, {-1, 1, 1}, {0, 1, 1}}}, 4};

// A kernel without its size in the type, for tables and tests.
struct KernelView {
    std::span<const DiffusionTap> taps;
    int divisor = 1;
};

enum class DitherKind { errorDiffusion, ordered };

struct DitherMethodInfo {
    DitherMethod method;
    const char* name;   // as typed on the command line: "floyd-steinberg"
    const char* title;  // as the window lists it: a text id (Russian)
    DitherKind kind;
    KernelView kernel;   // error diffusion only
    int screenSize = 0;  // ordered only: the threshold screen's side
};

// Every method, in the order the front ends list them; the first is the default.
std::span<const DitherMethodInfo> DitherMethods();
const DitherMethodInfo& InfoOf(DitherMethod method);
const char* DitherMethodName(DitherMethod method);
std::optional<DitherMethod> DitherMethodNamed(std::string_view name);
// "floyd-steinberg, atkinson, ..., blue-noise"
std::string_view DitherMethodList();

// A square threshold screen whose side is a power of two: each of its
// side × side cells holds a distinct rank, 0 .. side² − 1.
struct ThresholdScreen {
    int side = 0;
    std::vector<std::uint16_t> ranks;  // row by row
    int rank(int x, int y) const { return ranks[static_cast<std::size_t>(y) * side + x]; }
};

// The recursive Bayer matrix of `side` (2, 4 or 8).
ThresholdScreen BayerScreen(int side);
// Blue noise made by void and cluster on a torus (Gaussian of sigma 1.5),
// from a fixed seed: the same screen every run, on every system. Made once,
// on first use.
const ThresholdScreen& BlueNoiseScreen();
inline constexpr int kBlueNoiseSide = 64;
// The screen of an ordered method (nullptr for error diffusion).
const ThresholdScreen* ScreenOf(DitherMethod method);

}  // namespace tavolet
