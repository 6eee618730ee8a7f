#include "session/ViewZoom.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tavolet {

namespace {

std::optional<int> PositiveNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

int ToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

ViewScale ViewZoom::FittingScale() const {
    if (!hasScreen_) return scale_;
    return FitScale(screenWidth_, screenHeight_, std::int64_t{viewportWidth_} - 2 * kCanvasMargin,
                    std::int64_t{viewportHeight_} - 2 * kCanvasMargin);
}

void ViewZoom::Show(ViewScale scale, std::optional<ViewPoint> at) {
    scale_ = scale;
    anchor_ = at;
    ++revision_;
}

void ViewZoom::ChooseOpening() {
    // Without a known view the decision waits for the first size.
    openingPending_ = viewportWidth_ <= 0 || viewportHeight_ <= 0;
    fits_ = !openingPending_ && FittingScale().Reduces();
    Show(fits_ ? FittingScale() : ViewScale{1, 1});
}

void ViewZoom::ShowScreen(int width, int height) {
    hasScreen_ = true;
    screenWidth_ = width;
    screenHeight_ = height;
    if (!chosen_) {
        ChooseOpening();
    } else if (fits_) {
        Show(FittingScale());
    }
}

void ViewZoom::ClearScreen() {
    hasScreen_ = false;
    ++revision_;
}

void ViewZoom::SetViewportSize(int width, int height) {
    if (width == viewportWidth_ && height == viewportHeight_) return;
    viewportWidth_ = width;
    viewportHeight_ = height;
    if (openingPending_ && !chosen_ && hasScreen_) {
        ChooseOpening();
    } else if (fits_) {
        Show(FittingScale());
    }
    ++revision_;
}

void ViewZoom::Apply(bool fits, ViewScale scale, std::optional<ViewPoint> at) {
    if (chosen_ && fits == fits_ && (fits || scale == scale_)) return;
    chosen_ = true;
    openingPending_ = false;
    fits_ = fits;
    Show(fits ? FittingScale() : scale, at);
}

void ViewZoom::Fit() { Apply(true, scale_); }

void ViewZoom::To(ViewScale scale) { Apply(false, scale); }

void ViewZoom::In() { Wheel(1); }

void ViewZoom::Out() { Wheel(-1); }

void ViewZoom::Wheel(int steps, std::optional<ViewPoint> at) {
    if (steps == 0) return;
    const ViewScale next = steps > 0 ? ZoomStepUp(scale_) : ZoomStepDown(scale_);
    if (next != scale_) Apply(false, next, at);
}

std::string ViewZoom::Setting() const {
    if (!chosen_) return {};
    if (fits_) return "fit";
    return std::to_string(scale_.num) + "/" + std::to_string(scale_.den);
}

void ViewZoom::Restore(std::string_view setting) {
    if (setting == "fit") {
        Apply(true, scale_);
        return;
    }
    const std::size_t slash = setting.find('/');
    if (slash == std::string_view::npos) return;
    const std::optional<int> num = PositiveNumber(setting.substr(0, slash));
    const std::optional<int> den = PositiveNumber(setting.substr(slash + 1));
    if (!num || !den) return;
    const ViewScale scale{*num, *den};
    const auto& steps = ZoomSteps();
    const auto step = std::find(steps.begin(), steps.end(), scale);
    // "2/4" is the step 1/2, kept in its own terms.
    if (step != steps.end()) Apply(false, *step);
}

ViewPoint ScrollAfterZoom(ViewPoint scroll, ViewPoint at, ViewPoint canvas, ViewScale from, ViewScale to) {
    return {ToInt(AnchoredScroll(scroll.x, at.x, canvas.x, from, to)),
            ToInt(AnchoredScroll(scroll.y, at.y, canvas.y, from, to))};
}

}  // namespace tavolet
