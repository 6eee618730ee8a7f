#include "session/LogoSession.h"

#include "imaging/Fit.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tavolet {

namespace {

// Catalogue numbers are arbitrary 32-bit values: sums are made in 64 bits and
// brought back into a range where later sums cannot overflow either.
int ToCoordinate(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

bool SameSettings(const RenderSettings& a, const RenderSettings& b) { return a == b; }

Placement StartPlace(LogoSlot slot) { return slot == LogoSlot::startup ? kStartupStartPlace : kShutdownStartPlace; }

// The gray of the screen around a picture: the framebuffer is filled with
// 0xFF, the highest level. A preview not rendered to levels (a depth without
// them) is its picture's own colours.
int ScreenWhite(int bitsPerPixel) {
    if (bitsPerPixel < 1 || bitsPerPixel > 8) return 255;
    return PreviewGray((1 << bitsPerPixel) - 1, bitsPerPixel);
}

}  // namespace

std::size_t OutputSlotCount(const DeviceInfo& device) {
    return static_cast<std::size_t>(KindInfo(device.kind).logoCount);
}

LogoSession::LogoSession(Previews previews) : previews_(previews) {
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) At(slot).place = StartPlace(slot);
}

void LogoSession::ChooseModel(const DeviceInfo& device) {
    for (const LogoSlot lost : SlotsLostTo(device)) Empty(lost);
    device_ = device;
    // The pictures were fitted to the old screen: each is fitted again from
    // its source, as opening it on this model would.
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        Slot& s = slots_[i];
        if (!s.source) continue;
        if (!Fit(s, *s.source, s.quarterTurns, s.fit)) {
            Empty(static_cast<LogoSlot>(i));
            continue;
        }
        Render(s);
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
    dragging_ = false;
    ++revision_;
}

bool LogoSession::HoldsPictures() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.source != nullptr; });
}

void LogoSession::Empty(LogoSlot slot) {
    Slot& s = At(slot);
    if (!s.source && !s.working) return;
    s.source.reset();
    s.working.reset();
    s.preview = Bitmap();
    ++s.previewRevision;
    s.quarterTurns = 0;
    s.place = StartPlace(slot);
}

void LogoSession::SelectSlot(LogoSlot slot) {
    currentSlot_ = slot;
    dragging_ = false;
}

bool LogoSession::PutPicture(LogoSlot slot, Bitmap source) {
    if (!device_) return false;
    return !PutPicture(slot, std::make_shared<const HeldPicture>(std::move(source)));
}

std::optional<std::string> LogoSession::PutPicture(LogoSlot slot, std::shared_ptr<const PictureSource> source,
                                                   int quarterTurns) {
    if (!device_ || !source) return std::string();
    Slot& s = At(slot);
    if (!Fit(s, *source, ((quarterTurns % 4) + 4) % 4, s.fit)) return TakeFitFailure();
    s.source = std::move(source);
    Render(s);
    ++revision_;
    return std::nullopt;
}

bool LogoSession::Rotate(LogoSlot slot, int quarterTurns) {
    Slot& s = At(slot);
    if (!device_ || !s.source) return false;
    if (!Fit(s, *s.source, ((s.quarterTurns + quarterTurns) % 4 + 4) % 4, s.fit)) return false;
    Render(s);
    ++revision_;
    return true;
}

bool LogoSession::Fit(Slot& s, const PictureSource& source, int quarterTurns, const FitOptions& options) {
    FittedPicture fitted = source.Fit(*device_, options, quarterTurns);
    if (!fitted.ok()) {
        fitFailure_ = std::move(fitted.error);
        return false;
    }
    s.quarterTurns = quarterTurns;
    s.fit = options;
    s.place = CenteredPlacement(fitted.bitmap.width(), fitted.bitmap.height(), *device_);
    s.working = std::make_shared<const Bitmap>(std::move(fitted.bitmap));
    return true;
}

void LogoSession::SetSettings(LogoSlot slot, const RenderSettings& settings) {
    Slot& s = At(slot);
    const bool changed = !SameSettings(s.settings, settings);
    s.settings = settings;
    Render(s);
    if (changed) ++revision_;
}

void LogoSession::SetFit(LogoSlot slot, const FitOptions& options) {
    Slot& s = At(slot);
    if (s.fit == options) return;
    if (device_ && s.source) {
        if (!Fit(s, *s.source, s.quarterTurns, options)) return;
        Render(s);
    }
    s.fit = options;
    ++revision_;
}

void LogoSession::Render(Slot& slot) {
    if (!device_ || !slot.working || previews_ == Previews::skipped) return;
    RenderLogo(slot.settings, slot.working.get(), slot.preview, slot.place, *device_);
    ++slot.previewRevision;
}

Extent LogoSession::PreviewExtent(LogoSlot slot) const {
    const Slot& s = slots_[SlotIndex(slot)];
    if (!s.working) return kEmptyPreviewExtent;
    return {s.working->width(), s.working->height()};
}

bool LogoSession::CoversMessageArea(LogoSlot slot) const {
    if (!device_) return false;
    const Slot& s = slots_[SlotIndex(slot)];
    const DeviceInfo& d = *device_;
    if (!s.working || d.messageWidth <= 0 || d.messageHeight <= 0) return false;
    // The overlap of the area and the preview, in preview pixels; 64 bits, as
    // the catalogue's numbers are arbitrary.
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{d.messageLeft} - s.place.left, 0);
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{d.messageTop} - s.place.top, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{d.messageLeft} + d.messageWidth - s.place.left, s.preview.width());
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{d.messageTop} + d.messageHeight - s.place.top, s.preview.height());
    if (left >= right || top >= bottom) return false;
    const auto white = static_cast<std::uint8_t>(ScreenWhite(d.bitsPerPixel));
    for (auto y = static_cast<int>(top); y < bottom; ++y) {
        const std::uint8_t* row = s.preview.row(y);
        const auto end = static_cast<std::size_t>(right) * 3;
        for (auto i = static_cast<std::size_t>(left) * 3; i < end; ++i) {
            if (row[i] != white) return true;
        }
    }
    return false;
}

Placement LogoSession::MoveTo(LogoSlot slot, Placement wanted) {
    Slot& s = At(slot);
    if (!device_) return s.place;
    const Extent extent = PreviewExtent(slot);
    const Placement place = ClampPlacement(wanted, extent.width, extent.height, *device_);
    if (place != s.place) {
        s.place = place;
        ++revision_;
    }
    return s.place;
}

void LogoSession::DragPress(DragButton button, int x, int y) {
    dragOriginX_ = x;
    dragOriginY_ = y;
    if (button == DragButton::left) dragging_ = true;
}

bool LogoSession::DragMove(int x, int y) {
    if (!dragging_ || !currentSlot_ || !device_) return false;
    const Placement before = Position(*currentSlot_);
    // The preview moves with the pointer, so the grabbed point stays under it.
    const Placement wanted{ToCoordinate(std::int64_t{before.left} + x - dragOriginX_),
                           ToCoordinate(std::int64_t{before.top} + y - dragOriginY_)};
    return MoveTo(*currentSlot_, wanted) != before;
}

void LogoSession::DragRelease() { dragging_ = false; }

std::vector<LogoJob> LogoSession::Jobs() const {
    std::vector<LogoJob> jobs;
    if (!device_) return jobs;
    const std::size_t count = OutputSlotCount(*device_);
    for (std::size_t i = 0; i < count; ++i) {
        const Slot& s = slots_[i];
        jobs.push_back(LogoJob{s.settings, s.working.get(), s.place});
    }
    return jobs;
}

SessionSnapshot LogoSession::Snapshot() const {
    SessionSnapshot snapshot;
    snapshot.revision = revision_;
    snapshot.device = device_;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        snapshot.slotStates[i] = SlotSnapshot{slots_[i].working, slots_[i].settings, slots_[i].place};
    }
    return snapshot;
}

std::vector<LogoJob> SessionSnapshot::Jobs() const {
    std::vector<LogoJob> jobs;
    if (!device) return jobs;
    const std::size_t count = OutputSlotCount(*device);
    for (std::size_t i = 0; i < count; ++i) {
        jobs.push_back(LogoJob{slotStates[i].settings, slotStates[i].working.get(), slotStates[i].place});
    }
    return jobs;
}

}  // namespace tavolet
