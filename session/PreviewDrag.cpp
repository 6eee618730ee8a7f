#include "session/PreviewDrag.h"

#include <cstdint>
#include <optional>

namespace tavolet {

void PreviewDrag::Press(const LogoSession& session, DragButton button, int x, int y) {
    originX_ = x;
    originY_ = y;
    text_ = false;
    if (const std::optional<LogoSlot> slot = session.CurrentSlot()) {
        // The text lies over the picture: a press on its box takes the text.
        const TextStamp* stamp = session.Slot(*slot).stamp.get();
        const Placement place = session.Slot(*slot).place;
        const Placement textPlace = session.Slot(*slot).textPlace;
        const std::int64_t screenX = std::int64_t{place.left} + x - textPlace.left;
        const std::int64_t screenY = std::int64_t{place.top} + y - textPlace.top;
        if (stamp && screenX >= 0 && screenX < stamp->width && screenY >= 0 && screenY < stamp->height) {
            text_ = true;
            // Kept relative to the box, so that the grabbed point stays under the pointer.
            originX_ = static_cast<int>(screenX);
            originY_ = static_cast<int>(screenY);
        }
    }
    if (button == DragButton::left) dragging_ = true;
}

bool PreviewDrag::Move(LogoSession& session, int x, int y) {
    const std::optional<LogoSlot> slot = session.CurrentSlot();
    if (!dragging_ || !slot || session.Device() == nullptr) return false;
    const Placement place = session.Slot(*slot).place;
    if (text_) {
        const Placement before = session.Slot(*slot).textPlace;
        const Placement wanted{ToCoordinate(std::int64_t{place.left} + x - originX_),
                               ToCoordinate(std::int64_t{place.top} + y - originY_)};
        return session.MoveTextTo(*slot, wanted) != before;
    }
    // The preview moves with the pointer, so the grabbed point stays under it.
    const Placement wanted{ToCoordinate(std::int64_t{place.left} + x - originX_),
                           ToCoordinate(std::int64_t{place.top} + y - originY_)};
    return session.MoveTo(*slot, wanted) != place;
}

void PreviewDrag::End() {
    dragging_ = false;
    text_ = false;
}

}  // namespace tavolet
