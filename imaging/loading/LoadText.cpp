#include "imaging/loading/LoadText.h"

#include "imaging/Fit.h"
#include "imaging/loading/PictureKind.h"
#include "imaging/loading/PictureLoader.h"

#include <cmath>

namespace tavolet::loading {

namespace {

// A size a picture at the limit may have, for people to picture it: about
// 4:3, its width down to hundreds, then as tall as that width allows, down
// to hundreds too.
FitSize LargestPictureExample() {
    constexpr std::int64_t kRound = 100;
    const auto width =
        static_cast<std::int64_t>(std::sqrt(static_cast<double>(kMaxPicturePixels) * 4 / 3)) / kRound * kRound;
    const std::int64_t height = kMaxPicturePixels / width / kRound * kRound;
    return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

std::string TooBigReason(std::int64_t width, std::int64_t height) {
    const FitSize example = LargestPictureExample();
    return FillText(
        Translated(TAVOLET_TR_NOOP(
            "core", "картинка слишком велика: %1 × %2 точек (наибольшая — %3 млн точек, например %4 × %5)")),
        {std::to_string(width), std::to_string(height), std::to_string(kMaxPicturePixels / 1'000'000),
         GroupedDigits(static_cast<std::uint64_t>(example.width)),
         GroupedDigits(static_cast<std::uint64_t>(example.height))});
}

std::string TooMuchMemoryReason(std::int64_t width, std::int64_t height, std::int64_t bytes) {
    constexpr std::int64_t kMegabyte = 1 << 20;
    return FillText(Translated(TAVOLET_TR_NOOP("core",
                                               "картинка слишком велика: %1 × %2 точек, для её чтения нужно около "
                                               "%3 МБ памяти (можно не больше %4 МБ)")),
                    {std::to_string(width), std::to_string(height), std::to_string((bytes + kMegabyte - 1) / kMegabyte),
                     std::to_string(kDecodeMemoryBytes / kMegabyte)});
}

std::string NoPixelsReason(std::int64_t width, std::int64_t height) {
    return FillText(Translated(TAVOLET_TR_NOOP("core", "в картинке нет ни одной точки (%1 × %2)")),
                    {std::to_string(width), std::to_string(height)});
}

std::string OpenFailedReason(int errorNumber) {
    return FillText(Translated(TAVOLET_TR_NOOP("core", "файл не открывается (код ошибки %1)")),
                    {std::to_string(errorNumber)});
}

std::string NotPictureReason() {
    return FillText(Translated(TAVOLET_TR_NOOP("core", "это не картинка. Открываются %1 и другие картинки")),
                    {OpeningKindNames()});
}

std::string KindNotReadableReason(const std::string& kindName) {
    return FillText(Translated(TAVOLET_TR_NOOP("core", "картинки %1 не открываются: в Qt нет модуля для них")),
                    {kindName});
}

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string ReadFailure(const std::filesystem::path& path, std::string_view reason) {
    // A fixed reason is translated here; a composed one already was.
    return FillText(Translated(TAVOLET_TR_NOOP("core", "Не удалось прочитать файл «%1»: %2")),
                    {PathText(path), Translated(std::string(reason).c_str())});
}

}  // namespace tavolet::loading
