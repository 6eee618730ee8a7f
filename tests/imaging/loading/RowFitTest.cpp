// Every fit from stored rows gives the bytes of the whole picture turned and
// fitted, whether the rows come in any order or only top to bottom.

#include "imaging/loading/RowFit.h"

#include "imaging/Fit.h"
#include "imaging/Orientation.h"
#include "support/PictureQuality.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using loading::HeldRows;
using loading::StoredRows;

DeviceInfo Screen(int width, int height) {
    DeviceInfo device;
    device.width = width;
    device.height = height;
    return device;
}

// A held picture that hands its rows out top to bottom only, as a decoder
// reading a file does; asking for one above the last fails the test.
class RowsInOrder final : public StoredRows {
public:
    explicit RowsInOrder(const Bitmap& picture) : held_(picture) {}
    int width() const override { return held_.width(); }
    int height() const override { return held_.height(); }
    bool anyOrder() const override { return false; }
    std::string read(int y, std::span<const int> columns, std::uint8_t* bgr) override {
        EXPECT_GT(y, last_) << "rows asked for out of order";
        last_ = y;
        return held_.read(y, columns, bgr);
    }

private:
    HeldRows held_;
    int last_ = -1;
};

TEST(RowFitTest, EveryFitOfEveryTurnAsTheWholePicture) {
    const Bitmap picture = quality::PhotoLike(53, 37);
    const DeviceInfo screens[] = {Screen(30, 80), Screen(70, 20), Screen(120, 90)};
    for (int exif = 1; exif <= 8; ++exif) {
        const Orientation orientation = OrientationFromExif(exif);
        const Bitmap upright = Upright(picture, orientation);
        for (const DeviceInfo& screen : screens) {
            for (const ScaleMethod scale : {ScaleMethod::nearest, ScaleMethod::smooth}) {
                for (const FitMode mode : {FitMode::width, FitMode::whole, FitMode::fill}) {
                    const FitOptions options{scale, mode};
                    const Bitmap expected = FitPicture(upright, screen, options);
                    HeldRows anyOrder(picture);
                    RowsInOrder inOrder(picture);
                    for (StoredRows* rows : {static_cast<StoredRows*>(&anyOrder), static_cast<StoredRows*>(&inOrder)}) {
                        Bitmap fitted;
                        ASSERT_EQ(loading::FitRows(*rows, orientation, &screen, options, fitted), "");
                        EXPECT_TRUE(fitted == expected)
                            << "exif " << exif << " scale " << static_cast<int>(scale) << " mode "
                            << static_cast<int>(mode) << " screen " << screen.width << "x" << screen.height
                            << (rows->anyOrder() ? " any order" : " in order");
                    }
                }
            }
        }
        HeldRows rows(picture);
        Bitmap whole;
        ASSERT_EQ(loading::FitRows(rows, orientation, nullptr, {}, whole), "");
        EXPECT_TRUE(whole == upright) << exif;
    }
}

// A turned picture too large to hold is averaged down as it streams, then
// fitted: on average within a level of the exact fit, and within 40 at
// worst, where a hard edge splits a pixel of the first stage (as with
// libjpeg's own scaling).
TEST(RowFitTest, ATurnedPictureTooLargeToHoldComesClose) {
    const Bitmap picture = quality::PhotoLike(640, 480);
    for (const int exif : {3, 6, 7}) {
        const Orientation orientation = OrientationFromExif(exif);
        const FitOptions options{ScaleMethod::smooth, FitMode::whole};
        const Bitmap expected = FitPicture(Upright(picture, orientation), Screen(80, 60), options);
        RowsInOrder rows(picture);
        Bitmap fitted;
        // Room for a sixteenth of the picture: first reduced by 4.
        const DeviceInfo screen = Screen(80, 60);
        ASSERT_EQ(loading::FitRows(rows, orientation, &screen, options, fitted, 640 * 480 * 3 / 16), "");
        ASSERT_EQ(fitted.width(), expected.width());
        ASSERT_EQ(fitted.height(), expected.height());
        double sum = 0;
        int largest = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (std::size_t i = 0; i < expected.rowBytes(); ++i) {
                const int d = std::abs(fitted.row(y)[i] - expected.row(y)[i]);
                sum += d;
                largest = std::max(largest, d);
            }
        }
        EXPECT_LE(sum / (static_cast<double>(expected.rowBytes()) * expected.height()), 1.0) << exif;
        EXPECT_LE(largest, 40) << exif;
    }
}

}  // namespace
}  // namespace tavolet
