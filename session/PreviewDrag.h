#pragma once

#include "session/LogoSession.h"

namespace tavolet {

// Which mouse button a drag event comes from: only the left one drags.
enum class DragButton { left, other };

// The drag rules on the current slot's preview: the pointer's state, kept
// apart from what the user is working on. x and y are in screen pixels
// relative to the preview's top left corner. A press of any button sets the
// grab point, the left one starts a drag; a move while dragging puts the
// grabbed point at (x, y) within the clamps; a release of any button ends
// the drag. A press on the current slot's text layer drags the layer
// instead.
class PreviewDrag {
public:
    void Press(const LogoSession& session, DragButton button, int x, int y);
    // True when the preview (or the text layer) moved.
    bool Move(LogoSession& session, int x, int y);
    // The release, and anything else that ends a drag (another slot, another model).
    void End();

    bool Dragging() const { return dragging_; }
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }

private:
    bool dragging_ = false;
    bool text_ = false;
    int originX_ = 0;
    int originY_ = 0;
};

}  // namespace tavolet
