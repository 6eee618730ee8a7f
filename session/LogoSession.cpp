#include "session/LogoSession.h"

#include "imaging/Fit.h"
#include "text/NameText.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tavolet {

namespace {

bool SameSettings(const RenderSettings& a, const RenderSettings& b) { return a == b; }

Placement StartPlace(LogoSlot slot) { return slot == LogoSlot::startup ? kStartupStartPlace : kShutdownStartPlace; }

// The gray of the screen around a picture: the framebuffer is filled with
// 0xFF, the highest level. A preview not rendered to levels (a depth without
// them) is its picture's own colours.
int ScreenWhite(int bitsPerPixel) {
    if (bitsPerPixel < 1 || bitsPerPixel > 8) return 255;
    return PreviewGray((1 << bitsPerPixel) - 1, bitsPerPixel);
}

// True when a pixel of `pixels` (a preview in grays, its top left corner at
// `place` on the screen) inside the model's message area is not the screen's
// white.
bool AnyMarkIn(const Bitmap& pixels, Placement place, const DeviceInfo& d) {
    // The overlap of the area and the pixels, in their own coordinates; 64
    // bits, as the catalogue's numbers are arbitrary.
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{d.messageLeft} - place.left, 0);
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{d.messageTop} - place.top, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{d.messageLeft} + d.messageWidth - place.left, pixels.width());
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{d.messageTop} + d.messageHeight - place.top, pixels.height());
    if (left >= right || top >= bottom) return false;
    const auto white = static_cast<std::uint8_t>(ScreenWhite(d.bitsPerPixel));
    for (auto y = static_cast<int>(top); y < bottom; ++y) {
        const std::uint8_t* row = pixels.row(y);
        const auto end = static_cast<std::size_t>(right) * 3;
        for (auto i = static_cast<std::size_t>(left) * 3; i < end; ++i) {
            if (row[i] != white) return true;
        }
    }
    return false;
}

}  // namespace

int ToCoordinate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

std::size_t OutputSlotCount(const DeviceInfo& device) {
    return static_cast<std::size_t>(KindInfo(device.kind).logoCount);
}

LogoSession::LogoSession(Previews previews) : previews_(previews) {
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) At(slot).place = StartPlace(slot);
}

void LogoSession::ChooseModel(const DeviceInfo& device, const std::array<std::optional<FitOptions>, kSlotCount>& fits) {
    for (const LogoSlot lost : SlotsLostTo(device)) Empty(lost);
    const bool sameScreen = device_ && device_->width == device.width && device_->height == device.height &&
                            device_->bitsPerPixel == device.bitsPerPixel;
    for (SlotState& s : slots_) s.levels = s.levels && sameScreen;
    device_ = device;
    // The pictures were fitted to the old screen: each is fitted again from
    // its source, as opening it on this model would.
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        SlotState& s = slots_[i];
        const FitOptions fit = fits[i].value_or(s.fit);
        if (s.source) {
            if (Fit(s, *s.source, s.quarterTurns, fit)) {
                Render(s);
            } else {
                Empty(static_cast<LogoSlot>(i));
            }
        }
        s.fit = fit;
        // The depth decides the glyphs' edges, the screen the place.
        DrawText(s);
    }
    SelectSlot(LogoSlot::startup);
    ++revision_;
}

std::vector<LogoSlot> LogoSession::SlotsLostTo(const DeviceInfo& device) const {
    std::vector<LogoSlot> lost;
    for (std::size_t i = OutputSlotCount(device); i < kSlotCount; ++i) {
        if (slots_[i].source) lost.push_back(static_cast<LogoSlot>(i));
    }
    return lost;
}

void LogoSession::ClearModel() {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const auto slot = static_cast<LogoSlot>(i);
        Empty(slot);
        At(slot).place = StartPlace(slot);
    }
    device_.reset();
    currentSlot_.reset();
    for (SlotState& s : slots_) DrawText(s);
    ++revision_;
}

bool LogoSession::HoldsPictures() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const SlotState& s) { return s.source != nullptr; });
}

void LogoSession::Empty(LogoSlot slot) {
    SlotState& s = At(slot);
    if (!s.source && !s.working) return;
    s.source.reset();
    s.working.reset();
    s.preview = Bitmap();
    ++s.previewRevision;
    s.quarterTurns = 0;
    s.levels = false;
    s.place = StartPlace(slot);
    ComposeText(s);
}

void LogoSession::SelectSlot(LogoSlot slot) { currentSlot_ = slot; }

bool LogoSession::PutPicture(LogoSlot slot, Bitmap source) {
    if (!device_) return false;
    return !PutPicture(slot, std::make_shared<const HeldPicture>(std::move(source)));
}

std::optional<std::string> LogoSession::PutPicture(LogoSlot slot, std::shared_ptr<const PictureSource> source,
                                                   int quarterTurns) {
    if (!device_ || !source) return std::string();
    SlotState& s = At(slot);
    // A failed fit leaves the slot as it was, exact or not.
    const bool wasExact = std::exchange(s.levels, false);
    if (!Fit(s, *source, ((quarterTurns % 4) + 4) % 4, s.fit)) {
        s.levels = wasExact;
        return TakeFitFailure();
    }
    s.source = std::move(source);
    Render(s);
    ++revision_;
    return std::nullopt;
}

bool LogoSession::PutLevels(LogoSlot slot, const LevelPicture& picture) {
    if (!device_ || !FitsScreen(picture, *device_)) return false;
    SlotState& s = At(slot);
    s.source = std::make_shared<const HeldPicture>(GraysOfLevels(picture));
    s.levels = true;
    s.settings = kLevelSettings;
    Fit(s, *s.source, 0, s.fit);
    Render(s);
    ++revision_;
    return true;
}

bool LogoSession::Rotate(LogoSlot slot, int quarterTurns) {
    SlotState& s = At(slot);
    if (!device_ || !s.source || s.levels) return false;
    if (!Fit(s, *s.source, ((s.quarterTurns + quarterTurns) % 4 + 4) % 4, s.fit)) return false;
    Render(s);
    ++revision_;
    return true;
}

bool LogoSession::Fit(SlotState& s, const PictureSource& source, int quarterTurns, const FitOptions& options) {
    if (s.levels && source.Held() != nullptr) {
        // A screen in levels is used as it is: no scaling, no turn.
        s.quarterTurns = 0;
        s.fit = options;
        s.place = Placement{0, 0};
        s.working = std::make_shared<const Bitmap>(*source.Held());
        return true;
    }
    FittedPicture fitted = source.Fit(*device_, options, quarterTurns);
    if (!fitted.ok()) {
        fitFailure_ = std::move(fitted.error);
        return false;
    }
    s.quarterTurns = quarterTurns;
    s.fit = options;
    s.pictureSize = fitted.pictureSize;
    s.place = CenteredPlacement(fitted.bitmap.width(), fitted.bitmap.height(), *device_);
    s.working = std::make_shared<const Bitmap>(std::move(fitted.bitmap));
    return true;
}

void LogoSession::SetSettings(LogoSlot slot, const RenderSettings& settings) {
    SlotState& s = At(slot);
    const bool changed = !SameSettings(s.settings, settings);
    s.settings = settings;
    Render(s);
    if (changed) ++revision_;
}

void LogoSession::SetFit(LogoSlot slot, const FitOptions& options) {
    SlotState& s = At(slot);
    if (s.fit == options) return;
    if (device_ && s.source) {
        if (!Fit(s, *s.source, s.quarterTurns, options)) return;
        Render(s);
    }
    s.fit = options;
    ++revision_;
}

WidthFitLoss LogoSession::FitLoss(LogoSlot slot) const {
    const SlotState& s = slots_[SlotIndex(slot)];
    if (!device_ || !s.working || s.levels || s.fit.mode != FitMode::width) return {};
    return WidthFitLossFor(s.pictureSize.width, s.pictureSize.height, *device_);
}

void LogoSession::Render(SlotState& slot) {
    if (!device_ || !slot.working || previews_ == Previews::skipped) return;
    RenderLogo(slot.RenderedSettings(), slot.working.get(), slot.preview, slot.place, *device_, {},
               slot.levels ? LevelGrays::ideal : LevelGrays::measured);
    ++slot.previewRevision;
    ComposeText(slot);
}

bool LogoSession::CoversMessageArea(LogoSlot slot) const {
    if (!device_) return false;
    const SlotState& s = slots_[SlotIndex(slot)];
    const DeviceInfo& d = *device_;
    if (d.messageWidth <= 0 || d.messageHeight <= 0) return false;
    if (s.stamp && AnyMarkIn(s.textPreview, s.textPlace, d)) return true;
    if (!s.working) return false;
    return AnyMarkIn(s.preview, s.place, d);
}

Placement LogoSession::MoveTo(LogoSlot slot, Placement wanted) {
    SlotState& s = At(slot);
    if (!device_) return s.place;
    const Extent extent = s.PreviewExtent();
    const Placement place = ClampPlacement(wanted, extent.width, extent.height, *device_);
    if (place != s.place) {
        s.place = place;
        ComposeText(s);
        ++revision_;
    }
    return s.place;
}

// ---- the text layer ----

void LogoSession::SetTextRasterizer(TextRasterizer* rasterizer) {
    rasterizer_ = rasterizer;
    for (SlotState& s : slots_) DrawText(s);
    ++revision_;
}

TextOutcome LogoSession::SetText(LogoSlot slot, const TextSettings& settings) {
    SlotState& s = At(slot);
    if (s.text == settings) return s.textOutcome;
    s.text = settings;
    DrawText(s);
    ++revision_;
    return s.textOutcome;
}

void LogoSession::DrawText(SlotState& s) {
    const bool had = s.stamp != nullptr;
    s.stamp.reset();
    s.textOutcome = {};
    const TextSettings& t = s.text;
    // Far more than any screen holds: not worth shaping.
    constexpr std::size_t kMaxTextBytes = 64 * 1024;
    if (t.text.size() > kMaxTextBytes) {
        s.textOutcome.problem = kTextTextTooLarge;
    } else if (!t.text.empty() && !IsValidUtf8(t.text)) {
        s.textOutcome.problem = kTextTextInvalid;
    } else if (!t.text.empty() && (t.size < kMinTextSize || t.size > kMaxTextSize)) {
        s.textOutcome.problem = kTextTextSize;
    } else if (!t.text.empty() && device_ && rasterizer_ == nullptr) {
        s.textOutcome.problem = kTextNoFonts;
    } else if (!t.text.empty() && device_) {
        const int padding = TextPadding(t.size);
        TextRequest request;
        request.utf8 = t.text;
        request.family = t.family.empty() ? kDefaultTextFamily : t.family;
        request.pixelSize = t.size;
        request.bold = t.bold;
        request.align = t.align;
        request.antialiased = device_->bitsPerPixel != 1;
        // The room inside the padding; the catalogue's numbers are arbitrary.
        const auto room = [padding](std::int32_t side) {
            return static_cast<int>(
                std::clamp<std::int64_t>(std::int64_t{side} - 2 * padding, 0, std::numeric_limits<int>::max()));
        };
        request.maxWidth = room(device_->width);
        request.maxHeight = room(device_->height);
        const RasterizedText drawn = rasterizer_->Rasterize(request);
        s.textOutcome.familyMissing = drawn.familyMissing;
        const TextCoverage& glyphs = drawn.coverage;
        // Never cut: a layer either fits on the screen whole or is refused.
        if (drawn.tooLarge || glyphs.width > request.maxWidth || glyphs.height > request.maxHeight) {
            s.textOutcome.problem = kTextTextTooLarge;
        } else if (glyphs.width > 0 && glyphs.height > 0) {
            s.stamp = std::make_shared<const TextStamp>(MakeTextStamp(glyphs, padding, t.ink, t.plate));
        }
    }
    PlaceText(s);
    if (had || s.stamp) ComposeText(s);
}

void LogoSession::PlaceText(SlotState& s) {
    if (!device_ || !s.stamp) return;
    const DeviceInfo& d = *device_;
    const std::int64_t w = s.stamp->width;
    const std::int64_t h = s.stamp->height;
    const std::int64_t centredLeft = (std::int64_t{d.width} - w) / 2;
    const std::int64_t bottom = std::int64_t{d.height} - h - kTextMargin;
    std::int64_t top = bottom;
    switch (s.text.anchor) {
    case TextAnchor::top: top = kTextMargin; break;
    case TextAnchor::middle: top = (std::int64_t{d.height} - h) / 2; break;
    case TextAnchor::bottom: top = bottom; break;
    case TextAnchor::standard:
        if (d.messageWidth > 0 && d.messageHeight > 0) top = std::int64_t{d.messageTop} - h - kTextMargin;
        break;
    case TextAnchor::free: break;
    }
    const Placement wanted =
        s.text.anchor == TextAnchor::free ? s.text.position : Placement{ToCoordinate(centredLeft), ToCoordinate(top)};
    s.textPlace = ClampPlacement(wanted, s.stamp->width, s.stamp->height, d);
}

Placement LogoSession::MoveTextTo(LogoSlot slot, Placement wanted) {
    SlotState& s = At(slot);
    if (!device_ || !s.stamp) return s.textPlace;
    const Placement place = ClampPlacement(wanted, s.stamp->width, s.stamp->height, *device_);
    s.text.anchor = TextAnchor::free;
    s.text.position = place;
    if (place != s.textPlace) {
        s.textPlace = place;
        ComposeText(s);
        ++revision_;
    }
    return s.textPlace;
}

void LogoSession::ComposeText(SlotState& s) {
    if (!device_ || !s.stamp) {
        if (!s.textPreview.empty()) {
            s.textPreview = Bitmap();
            ++s.textRevision;
        }
        return;
    }
    ComposeTextPreview(*s.stamp, s.textPlace, s.preview, s.place, device_->bitsPerPixel, s.textPreview);
    ++s.textRevision;
}

bool LogoSession::HoldsText() const {
    if (!device_) return false;
    for (std::size_t i = 0; i < OutputSlotCount(*device_); ++i) {
        if (slots_[i].stamp) return true;
    }
    return false;
}

namespace {

// The jobs of the slots the model's output takes, in slot order.
template <typename Slots>
std::vector<LogoJob> JobsOf(const std::optional<DeviceInfo>& device, const Slots& slots) {
    std::vector<LogoJob> jobs;
    if (!device) return jobs;
    for (std::size_t i = 0; i < OutputSlotCount(*device); ++i) jobs.push_back(slots[i].Job());
    return jobs;
}

}  // namespace

std::vector<LogoJob> LogoSession::Jobs() const { return JobsOf(device_, slots_); }

SessionSnapshot LogoSession::Snapshot() const {
    SessionSnapshot snapshot;
    snapshot.revision = revision_;
    snapshot.device = device_;
    // Sliced on purpose: what the slots put on the screen, their pictures shared.
    for (std::size_t i = 0; i < kSlotCount; ++i) snapshot.outputs[i] = slots_[i];
    return snapshot;
}

std::vector<LogoJob> SessionSnapshot::Jobs() const { return JobsOf(device, outputs); }

}  // namespace tavolet
