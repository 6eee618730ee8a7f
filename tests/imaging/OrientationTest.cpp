#include "imaging/Orientation.h"

#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

DeviceInfo Screen(int width, int height) {
    DeviceInfo d;
    d.width = width;
    d.height = height;
    d.bitsPerPixel = 4;
    return d;
}

// Every pixel different: blue x, green y, red a mix.
Bitmap Numbered(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x * 7 + y * 13);
        }
    }
    return b;
}

// The turns written out one by one, as the EXIF standard describes each
// value: what the stored picture must undergo to stand upright.
Bitmap Mirrored(const Bitmap& in) {
    Bitmap out(in.width(), in.height());
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) std::copy_n(in.row(y) + (in.width() - 1 - x) * 3, 3, out.row(y) + x * 3);
    return out;
}

Bitmap Flipped(const Bitmap& in) {
    Bitmap out(in.width(), in.height());
    for (int y = 0; y < in.height(); ++y) std::copy_n(in.row(in.height() - 1 - y), in.rowBytes(), out.row(y));
    return out;
}

Bitmap Transposed(const Bitmap& in) {
    Bitmap out(in.height(), in.width());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) std::copy_n(in.row(x) + y * 3, 3, out.row(y) + x * 3);
    return out;
}

// 90° clockwise: the left column becomes the top row.
Bitmap TurnedRight(const Bitmap& in) { return Mirrored(Transposed(in)); }

Bitmap ByExif(const Bitmap& stored, int value) {
    switch (value) {
    case 2: return Mirrored(stored);
    case 3: return Flipped(Mirrored(stored));
    case 4: return Flipped(stored);
    case 5: return Transposed(stored);
    case 6: return TurnedRight(stored);
    case 7: return Flipped(Mirrored(Transposed(stored)));
    case 8: return TurnedRight(TurnedRight(TurnedRight(stored)));
    default: return stored;
    }
}

TEST(OrientationTest, EachExifValueTurnsAsTheStandardSays) {
    const Bitmap stored = Numbered(7, 4);
    for (int value = 1; value <= 8; ++value) {
        SCOPED_TRACE(value);
        const Orientation orientation = OrientationFromExif(value);
        EXPECT_EQ(ExifValue(orientation), value);
        EXPECT_TRUE(Upright(stored, orientation) == ByExif(stored, value));
    }
    for (int value : {0, 9, -1, 256}) EXPECT_EQ(OrientationFromExif(value), Orientation{});
}

TEST(OrientationTest, QuarterTurnsFollowTheExifOrientation) {
    const Bitmap stored = Numbered(5, 3);
    for (int value = 1; value <= 8; ++value) {
        Bitmap expected = ByExif(stored, value);
        for (int turns = 0; turns < 8; ++turns) {
            SCOPED_TRACE(testing::Message() << "exif " << value << ", turns " << turns);
            EXPECT_TRUE(Upright(stored, TurnedClockwise(OrientationFromExif(value), turns)) == expected);
            // Counter-clockwise turns undo clockwise ones.
            EXPECT_EQ(TurnedClockwise(TurnedClockwise(OrientationFromExif(value), turns), -turns),
                      OrientationFromExif(value));
            expected = TurnedRight(expected);
        }
    }
}

TEST(OrientationTest, FitPlanGivesTheFittedUprightPicture) {
    const std::vector<DeviceInfo> screens = {Screen(300, 400), Screen(40, 30), Screen(13, 200), Screen(200, 9),
                                             Screen(1, 1),     Screen(0, 5),   Screen(37, 61)};
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{37, 61}, {120, 45}, {1, 90}, {90, 1}, {8, 8}}) {
        const Bitmap stored = Numbered(w, h);
        for (int value = 1; value <= 8; ++value) {
            const Orientation orientation = OrientationFromExif(value);
            for (const DeviceInfo& screen : screens) {
                SCOPED_TRACE(testing::Message()
                             << w << "x" << h << " exif " << value << " on " << screen.width << "x" << screen.height);
                const FitPlan plan = PlanFit(w, h, orientation, screen);
                Bitmap fitted(plan.width, plan.height);
                int previous = -1;
                for (const FitPlan::Line& line : plan.lines) {
                    // Stored rows are asked for top to bottom.
                    EXPECT_GT(line.storedRow, previous);
                    previous = line.storedRow;
                    PutLine(plan, line, stored.row(line.storedRow), 3, fitted.data(), fitted.rowBytes());
                }
                EXPECT_TRUE(fitted == FitPicture(ByExif(stored, value), screen));
                EXPECT_TRUE(FitPicture(stored, screen, orientation) == fitted);
                // Upright and upside-down pictures take whole stored rows as they are.
                EXPECT_EQ(plan.rowsAsStored, (value == 1 || value == 4) && plan.width == w);
            }
        }
    }
}

TEST(OrientationTest, UprightSizeSwapsForTheQuarterTurns) {
    for (int value = 1; value <= 8; ++value) {
        const FitSize size = UprightSize(6, 2, OrientationFromExif(value));
        EXPECT_EQ(size.width, value >= 5 ? 2 : 6);
        EXPECT_EQ(size.height, value >= 5 ? 6 : 2);
    }
}

}  // namespace
}  // namespace tavolet
