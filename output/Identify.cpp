#include "output/Identify.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueEdit.h"
#include "imaging/Framebuffer.h"
#include "output/CardFileCheck.h"
#include "output/CardPaths.h"
#include "output/PackageLayout.h"
#include "text/NameText.h"
#include "text/UserText.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>
#include <string_view>
#include <system_error>

namespace tavolet {

namespace {

std::string Say(const char* pattern, std::initializer_list<std::string_view> arguments) {
    return FillText(Translated(pattern), arguments);
}

std::string Num(std::uint64_t value) { return std::to_string(value); }

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

std::string ListText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::string ScreensTriedNote() {
    std::vector<std::string> sizes, depths;
    for (const ScreenSize& size : CommonScreenSizes()) sizes.push_back(SizeText(size.width, size.height));
    for (const std::int32_t bits : kWritableDepths) depths.push_back(std::to_string(bits));
    return Say(TAVOLET_EN_NOOP("core",
                               "screens tried: %1, each also turned (the panels of common 6\" to 10.3\" e-ink "
                               "readers), at %2 bits per pixel"),
               {ListText(sizes), ListText(depths)});
}

std::string PatternConfirms(const DeviceInfo& model) {
    return Say(TAVOLET_EN_NOOP("core",
                               "its test pattern confirms it: a whole frame on the outermost pixels with the arrow "
                               "at the top shows %1, clean numbered gray bands, lines and checkers show %2 bits "
                               "per pixel"),
               {SizeText(model.width, model.height), std::to_string(model.bitsPerPixel)});
}

// The proposal for `model`, when its line reads back as that very model.
std::optional<ModelProposal> Proposal(const DeviceInfo& model) {
    const ModelCheck check = CheckModel(model);
    if (!check.sound() || check.model != model) return std::nullopt;
    return ModelProposal{model, CatalogueLineOf(model), PatternConfirms(model)};
}

std::optional<std::uint64_t> FrameBytes(const DeviceInfo& model) {
    const auto size = FramebufferSize(model);
    if (!size || *size <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(*size);
}

// A logo file read and checked: its identity so far, and its bytes when it
// could be read.
struct ReadLogoFile {
    LogoFileIdentity identity;
    std::optional<std::vector<std::uint8_t>> bytes;
};

ReadLogoFile ReadAndCheck(const std::filesystem::path& file, OutputKind kind) {
    const bool package = kind == OutputKind::FirmwarePackage;
    CheckedCardFile checked = CheckCardFile(file, package, nullptr);
    ReadLogoFile read;
    read.identity.kind = kind;
    read.identity.file = package ? kPackageFileName : kLogoBinShownPath;
    read.identity.problems = checked.report.failures();
    read.bytes = std::move(checked.bytes);
    return read;
}

LogoFileIdentity IdentifyLogoBin(const std::filesystem::path& file, const std::vector<DeviceInfo>& catalogue) {
    const ReadLogoFile read = ReadAndCheck(file, OutputKind::CardFiles);
    LogoFileIdentity identity = read.identity;
    if (!read.bytes) return identity;
    const std::uint64_t length = read.bytes->size();
    identity.searched = true;
    if (length % 2 != 0) {
        identity.holds =
            Say(TAVOLET_EN_NOOP("core", "%1 bytes, an odd length: not two frames of one size"), {Num(length)});
        identity.notes.push_back(Translated(TAVOLET_EN_NOOP("core", "no screen explains it: no line is proposed")));
        return identity;
    }
    identity.holds = Say(TAVOLET_EN_NOOP("core", "%1 bytes: two frames of %2 bytes"), {Num(length), Num(length / 2)});
    identity.models = CardFileModelsFor(length, catalogue);
    if (!identity.models.empty()) return identity;
    identity.proposals = ProposeCardFileModels(length);
    if (identity.proposals.empty()) {
        identity.notes.push_back(
            Say(TAVOLET_EN_NOOP("core", "no common screen has frames of %1 bytes: no line is proposed"),
                {Num(length / 2)}));
    }
    identity.notes.push_back(ScreensTriedNote());
    return identity;
}

// The picture's screen and the payload's length, as far as the package
// tells them.
struct PackageNumbers {
    PictureHeaderFields picture;
    std::uint64_t payloadLength = 0;
};

std::optional<PackageNumbers> ReadPackageNumbers(std::span<const std::uint8_t> file) {
    const auto header = ParsePackageHeader(file);
    if (!header) return std::nullopt;
    const std::span<const std::uint8_t> payload = file.subspan(kPackageHeaderSize);
    const auto picture = ParsePictureHeader(payload);
    if (!picture) return std::nullopt;
    PackageNumbers numbers{*picture};
    // Without a stream length that agrees with the fill, the padded payload is
    // as much as it can be.
    if (const auto stream = PackageStreamLength(picture->packedLength, header->paddedLength)) {
        numbers.payloadLength = kPictureStreamOffset + std::uint64_t{*stream};
    } else {
        numbers.payloadLength = std::min<std::uint64_t>(header->paddedLength, payload.size());
    }
    return numbers;
}

LogoFileIdentity IdentifyPackage(const std::filesystem::path& file, const std::vector<DeviceInfo>& catalogue) {
    const ReadLogoFile read = ReadAndCheck(file, OutputKind::FirmwarePackage);
    LogoFileIdentity identity = read.identity;
    if (!read.bytes) return identity;
    const std::optional<PackageNumbers> numbers = ReadPackageNumbers(*read.bytes);
    if (!numbers) {
        identity.holds = Translated(TAVOLET_EN_NOOP("core", "no picture header can be read"));
        return identity;
    }
    const PictureHeaderFields& picture = numbers->picture;
    identity.searched = true;
    identity.holds =
        Say(TAVOLET_EN_NOOP("core", "a picture of %1 at %2 bits per pixel, a payload of %3 bytes"),
            {SizeText(picture.width, picture.height), Num(picture.bitsPerPixel), Num(numbers->payloadLength)});
    identity.models = PackageModelsFor(picture.width, picture.height, picture.bitsPerPixel, catalogue);
    if (!identity.models.empty()) return identity;
    if (auto proposal =
            ProposePackageModel(picture.width, picture.height, picture.bitsPerPixel, numbers->payloadLength)) {
        identity.notes.push_back(
            Say(TAVOLET_EN_NOOP("core",
                                "check the limit: %1 bytes is this package's payload of %2 bytes rounded up to a "
                                "power of two, not the reader's own limit (and a test pattern that does not stay "
                                "below it is refused)"),
                {Num(static_cast<std::uint64_t>(proposal->model.maxPackageSize)), Num(numbers->payloadLength)}));
        identity.proposals.push_back(std::move(*proposal));
    } else {
        identity.notes.push_back(
            Say(TAVOLET_EN_NOOP("core", "%1 at %2 bits per pixel is no screen a catalogue takes: no line is proposed"),
                {SizeText(picture.width, picture.height), Num(picture.bitsPerPixel)}));
    }
    return identity;
}

}  // namespace

bool CardIdentity::found() const {
    return std::any_of(files.begin(), files.end(),
                       [](const LogoFileIdentity& file) { return !file.models.empty() || !file.proposals.empty(); });
}

std::vector<std::size_t> CardIdentity::models() const {
    std::vector<std::size_t> all;
    for (const LogoFileIdentity& file : files) all.insert(all.end(), file.models.begin(), file.models.end());
    return all;
}

const std::vector<ScreenSize>& CommonScreenSizes() {
    static const std::vector<ScreenSize> sizes = {
        {600, 800},   {758, 1024},  {768, 1024},  {825, 1200},  {1072, 1448},
        {1200, 1600}, {1236, 1648}, {1264, 1680}, {1404, 1872}, {1440, 1920},
    };
    return sizes;
}

std::vector<std::size_t> CardFileModelsFor(std::uint64_t length, const std::vector<DeviceInfo>& catalogue) {
    std::vector<std::size_t> models;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const DeviceInfo& model = catalogue[i];
        if (model.kind != OutputKind::CardFiles) continue;
        const auto frame = FrameBytes(model);
        if (frame && 2 * *frame == length) models.push_back(i);
    }
    return models;
}

std::vector<std::size_t> PackageModelsFor(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                          const std::vector<DeviceInfo>& catalogue) {
    std::vector<std::size_t> models;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const DeviceInfo& model = catalogue[i];
        if (model.kind == OutputKind::FirmwarePackage && model.width == width && model.height == height &&
            model.bitsPerPixel == bitsPerPixel) {
            models.push_back(i);
        }
    }
    return models;
}

std::vector<ModelProposal> ProposeCardFileModels(std::uint64_t length) {
    std::vector<ModelProposal> proposals;
    for (const ScreenSize& upright : CommonScreenSizes()) {
        for (const ScreenSize size : {upright, ScreenSize{upright.height, upright.width}}) {
            for (const std::int32_t bits : kWritableDepths) {
                const std::string name = std::string(kProposedModelName) + " " + std::to_string(size.width) + "x" +
                                         std::to_string(size.height) + " " + std::to_string(bits) + "-bit";
                const DeviceInfo model = ModelOfNumbers(name, {size.width, size.height, bits, 0, 0, 0, 0, 0, 0});
                const auto frame = FrameBytes(model);
                if (!frame || 2 * *frame != length) continue;
                if (auto proposal = Proposal(model)) proposals.push_back(std::move(*proposal));
            }
        }
    }
    return proposals;
}

std::optional<ModelProposal> ProposePackageModel(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                                 std::uint64_t payloadLength) {
    // A package is taken when its payload is below the limit, which a
    // catalogue field holds as a signed 32-bit number.
    constexpr auto kLargestLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (payloadLength >= kLargestLimit) return std::nullopt;
    const std::uint64_t limit = std::bit_ceil(payloadLength + 1);
    if (limit > kLargestLimit) return std::nullopt;
    return Proposal(ModelOfNumbers(kProposedModelName,
                                   {width, height, bitsPerPixel, 1, static_cast<std::int32_t>(limit), 0, 0, 0, 0}));
}

CardIdentity IdentifyCard(const std::filesystem::path& cardRoot, const std::vector<DeviceInfo>& catalogue) {
    CardIdentity identity;
    std::error_code error;
    const std::filesystem::path logoBin = CardLogoBinPath(cardRoot);
    const std::filesystem::path package = CardPackagePath(cardRoot);
    if (std::filesystem::exists(logoBin, error)) identity.files.push_back(IdentifyLogoBin(logoBin, catalogue));
    if (std::filesystem::exists(package, error)) identity.files.push_back(IdentifyPackage(package, catalogue));
    if (identity.files.empty()) {
        identity.noLogo = Say(TAVOLET_EN_NOOP("core",
                                              "no logo on the card %1: looked for %2 (card logo files) and %3 (a "
                                              "firmware package)"),
                              {PrintablePath(cardRoot), kLogoBinShownPath, kPackageFileName});
    }
    return identity;
}

}  // namespace tavolet
