#pragma once

#include "imaging/ViewScale.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavolet {

// View pixels of white around the reader's screen on the canvas.
inline constexpr int kCanvasMargin = 5;

// A point of the view or of its scrolled content, in view pixels.
struct ViewPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

// The canvas's zoom, the same in the window and on the page: the scale
// shown, whether it follows the view's size to show the whole screen, and
// the point of the view a change keeps in place. Until the user (or the
// remembered setting) chooses a zoom, each screen opens at 1:1 where it fits
// the view there, else whole.
class ViewZoom {
public:
    // The reader's screen shown on the canvas, in reader pixels; Clear: none
    // (the zoom stays as it is).
    void ShowScreen(int width, int height);
    void ClearScreen();
    // The room the canvas has, in view pixels (the margins are inside it).
    void SetViewportSize(int width, int height);

    void Fit();
    void To(ViewScale scale);
    // The next step up or down; at the last step, or whole below the
    // smallest step, the zoom stays as it is, fitting the view if it did.
    void In();
    void Out();
    // A wheel step (steps > 0 zooms in) over `at`, a point of the view,
    // which stays where it is.
    void Wheel(int steps, std::optional<ViewPoint> at = std::nullopt);

    // The zoom as remembered between runs ("fit" or "num/den", e.g. "1/2";
    // empty until chosen), and restoring it; a remembered zoom counts as
    // chosen. Text that is not one of the choices is passed over.
    std::string Setting() const;
    void Restore(std::string_view setting);

    bool Fits() const { return fits_; }
    ViewScale Scale() const { return scale_; }
    // The scale that shows the whole screen (the scale shown without one).
    ViewScale FittingScale() const;
    // The point of the view the last change keeps in place; none: the
    // view's centre.
    std::optional<ViewPoint> Anchor() const { return anchor_; }
    // Changes with anything above.
    std::uint64_t Revision() const { return revision_; }

private:
    void Apply(bool fits, ViewScale scale, std::optional<ViewPoint> at = std::nullopt);
    void ChooseOpening();
    void Show(ViewScale scale, std::optional<ViewPoint> at = std::nullopt);

    bool hasScreen_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    bool fits_ = false;
    bool chosen_ = false;
    // A screen was shown before the view's size was known.
    bool openingPending_ = false;
    ViewScale scale_;
    std::optional<ViewPoint> anchor_;
    std::uint64_t revision_ = 0;
};

// The scroll offsets of a view scrolled to `scroll` that keep the content
// under `at` (a point of the view) where it is when the canvas, starting at
// `canvas` in the scrolled content, goes from scale `from` to `to`.
ViewPoint ScrollAfterZoom(ViewPoint scroll, ViewPoint at, ViewPoint canvas, ViewScale from, ViewScale to);

}  // namespace tavolet
