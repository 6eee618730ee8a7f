#include "imaging/PictureSource.h"

#include "imaging/Orientation.h"

namespace tavolet {

FittedPicture HeldPicture::Fit(const DeviceInfo& device, const FitOptions& options, int quarterTurns) const {
    const Orientation turn = TurnedClockwise(Orientation{}, quarterTurns);
    FittedPicture fitted;
    fitted.pictureSize = UprightSize(picture_.width(), picture_.height(), turn);
    if (options == FitOptions{}) {
        fitted.bitmap = FitPicture(picture_, device, turn);
    } else if (turn == Orientation{}) {
        fitted.bitmap = FitPicture(picture_, device, options);
    } else {
        // Any other fit than the default works on the turned picture itself.
        fitted.bitmap = FitPicture(Upright(picture_, turn), device, options);
    }
    return fitted;
}

}  // namespace tavolet
