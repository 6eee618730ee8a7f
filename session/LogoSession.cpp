#include "session/LogoSession.h"

#include "imaging/Fit.h"
#include "imaging/Orientation.h"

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

}  // namespace

std::size_t OutputSlotCount(const DeviceInfo& device) {
    return static_cast<std::size_t>(KindInfo(device.kind).logoCount);
}

LogoSession::LogoSession() {
    slots_[SlotIndex(LogoSlot::startup)].place = kStartupStartPlace;
    slots_[SlotIndex(LogoSlot::shutdown)].place = kShutdownStartPlace;
}

bool LogoSession::ChooseModel(const DeviceInfo& device) {
    if (modelFixed_) return false;
    device_ = device;
    SelectSlot(LogoSlot::startup);
    ++revision_;
    return true;
}

void LogoSession::SelectSlot(LogoSlot slot) {
    currentSlot_ = slot;
    dragging_ = false;
}

bool LogoSession::PutPicture(LogoSlot slot, Bitmap source) {
    if (!device_) return false;
    Slot& s = At(slot);
    s.source = std::make_shared<const Bitmap>(std::move(source));
    s.quarterTurns = 0;
    Fit(s);
    modelFixed_ = true;
    Render(s);
    ++revision_;
    return true;
}

bool LogoSession::Rotate(LogoSlot slot, int quarterTurns) {
    Slot& s = At(slot);
    if (!device_ || !s.source) return false;
    s.quarterTurns = ((s.quarterTurns + quarterTurns) % 4 + 4) % 4;
    Fit(s);
    Render(s);
    ++revision_;
    return true;
}

void LogoSession::Fit(Slot& s) {
    const Orientation turn = TurnedClockwise(Orientation{}, s.quarterTurns);
    std::shared_ptr<const Bitmap> working;
    if (s.fit == FitOptions{}) {
        working = std::make_shared<const Bitmap>(FitPicture(*s.source, *device_, turn));
    } else if (turn == Orientation{}) {
        working = std::make_shared<const Bitmap>(FitPicture(*s.source, *device_, s.fit));
    } else {
        // Any other fit than the default works on the turned picture itself.
        working = std::make_shared<const Bitmap>(FitPicture(Upright(*s.source, turn), *device_, s.fit));
    }
    s.place = CenteredPlacement(working->width(), working->height(), *device_);
    s.working = std::move(working);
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
    s.fit = options;
    ++revision_;
    if (!device_ || !s.source) return;
    Fit(s);
    Render(s);
}

void LogoSession::Render(Slot& slot) {
    if (!device_ || !slot.working) return;
    RenderLogo(slot.settings, slot.working.get(), slot.preview, slot.place, *device_);
}

Extent LogoSession::PreviewExtent(LogoSlot slot) const {
    const Slot& s = slots_[SlotIndex(slot)];
    if (!s.working) return kEmptyPreviewExtent;
    return {s.working->width(), s.working->height()};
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

std::vector<LogoJob> LogoSession::Jobs() {
    std::vector<LogoJob> jobs;
    if (!device_) return jobs;
    const std::size_t count = OutputSlotCount(*device_);
    for (std::size_t i = 0; i < count; ++i) {
        Slot& s = slots_[i];
        jobs.push_back(LogoJob{s.settings, s.working.get(), &s.preview, s.place});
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
        jobs.push_back(LogoJob{slotStates[i].settings, slotStates[i].working.get(), nullptr, slotStates[i].place});
    }
    return jobs;
}

}  // namespace tavolet
