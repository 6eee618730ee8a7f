#include "imaging/Homography.h"

#include <gtest/gtest.h>

namespace tavolet {
namespace {

TEST(Homography, TakesFourPointsWhereAskedAndBack) {
    const std::array<PlanePoint, 4> screen = {PlanePoint{0, 0}, PlanePoint{600, 0}, PlanePoint{600, 800},
                                              PlanePoint{0, 800}};
    const std::array<PlanePoint, 4> photo = {PlanePoint{410, 130}, PlanePoint{1190, 160}, PlanePoint{1260, 1100},
                                             PlanePoint{330, 1050}};
    const std::optional<Homography> map = Homography::Between(screen, photo);
    ASSERT_TRUE(map);
    for (std::size_t i = 0; i < 4; ++i) {
        const PlanePoint p = (*map)(screen[i]);
        EXPECT_NEAR(p.x, photo[i].x, 1e-6);
        EXPECT_NEAR(p.y, photo[i].y, 1e-6);
    }
    const std::optional<Homography> back = map->Inverse();
    ASSERT_TRUE(back);
    const PlanePoint middle = (*back)((*map)({300, 400}));
    EXPECT_NEAR(middle.x, 300, 1e-6);
    EXPECT_NEAR(middle.y, 400, 1e-6);
    // Three in a line make no map.
    EXPECT_FALSE(Homography::Between({PlanePoint{0, 0}, PlanePoint{1, 1}, PlanePoint{2, 2}, PlanePoint{0, 5}}, photo));
}

}  // namespace
}  // namespace tavolet
