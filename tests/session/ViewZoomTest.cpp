#include "session/ViewZoom.h"

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

// A 600 x 800 screen in a view that shows it whole at 1:1.
ViewZoom ShownAtOneToOne() {
    ViewZoom zoom;
    zoom.SetViewportSize(1000, 1000);
    zoom.ShowScreen(600, 800);
    return zoom;
}

TEST(ViewZoom, TheWheelsPointIsTheAnchorOfItsChangeOnly) {
    const ViewPoint at{120, 45};
    struct Case {
        const char* name;
        std::function<void(ViewZoom&)> next;
    };
    const Case cases[] = {
        {"a step in", [](ViewZoom& z) { z.In(); }},
        {"a step out", [](ViewZoom& z) { z.Out(); }},
        {"the whole screen", [](ViewZoom& z) { z.Fit(); }},
        {"a wheel step without a point", [](ViewZoom& z) { z.Wheel(-1); }},
        {"another screen while whole",
         [](ViewZoom& z) {
             z.Fit();
             z.ShowScreen(1404, 1872);
         }},
    };
    for (const Case& c : cases) {
        ViewZoom zoom = ShownAtOneToOne();
        EXPECT_EQ(zoom.Anchor(), std::nullopt) << c.name;
        zoom.Wheel(1, at);
        EXPECT_TRUE(zoom.Scale() == (ViewScale{2, 1})) << c.name;
        EXPECT_EQ(zoom.Anchor(), std::optional<ViewPoint>(at)) << c.name;
        c.next(zoom);
        EXPECT_EQ(zoom.Anchor(), std::nullopt) << c.name << ": the view's centre stays";
    }
}

TEST(ViewZoom, AWheelWithNowhereToGoChangesNothing) {
    ViewZoom zoom = ShownAtOneToOne();
    zoom.To({8, 1});
    const std::uint64_t revision = zoom.Revision();
    zoom.Wheel(1, ViewPoint{3, 4});
    EXPECT_TRUE(zoom.Scale() == (ViewScale{8, 1}));
    EXPECT_EQ(zoom.Anchor(), std::nullopt);
    EXPECT_EQ(zoom.Revision(), revision);
}

// Each axis as AnchoredScroll keeps it (ViewScaleTest), and a magnified
// view keeps the very reader pixel under the anchor.
TEST(ViewZoom, TheScrollAfterAZoomKeepsThePixelUnderTheAnchor) {
    const ViewPoint canvas{kCanvasMargin, kCanvasMargin};
    const ViewPoint scroll{300, 410};
    const ViewPoint at{97, 250};
    for (const auto& [from, to] :
         {std::pair{ViewScale{1, 1}, ViewScale{2, 1}}, std::pair{ViewScale{2, 1}, ViewScale{6, 1}},
          std::pair{ViewScale{1, 2}, ViewScale{2, 3}}}) {
        const ViewPoint after = ScrollAfterZoom(scroll, at, canvas, from, to);
        EXPECT_EQ(after.x, AnchoredScroll(scroll.x, at.x, canvas.x, from, to));
        EXPECT_EQ(after.y, AnchoredScroll(scroll.y, at.y, canvas.y, from, to));
        if (to.Magnifies()) {
            EXPECT_EQ(ToReader(after.x + at.x - canvas.x, to), ToReader(scroll.x + at.x - canvas.x, from));
            EXPECT_EQ(ToReader(after.y + at.y - canvas.y, to), ToReader(scroll.y + at.y - canvas.y, from));
        }
    }
}

}  // namespace
}  // namespace tavolet
