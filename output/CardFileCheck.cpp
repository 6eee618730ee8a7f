#include "output/CardFileCheck.h"

#include "imaging/Framebuffer.h"
#include "imaging/PictureSignatures.h"
#include "output/CheckReportText.h"
#include "platform/BoundedRead.h"
#include "text/NameText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

namespace tavolet {

using namespace inspection;

namespace inspection {

std::string Hex(std::uint64_t value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return "0x" + text;
}

namespace {

// The bits of pixel `pos` exactly as stored (a 3-bit level takes a nibble).
// Empty when the pixel's byte is not in the frame.
std::optional<unsigned> StoredBits(std::span<const std::uint8_t> frame, std::uint64_t pos, int bitsPerPixel,
                                   unsigned& fieldMask) {
    const auto field = PixelFieldOf(pos, bitsPerPixel);
    if (!field) return std::nullopt;
    fieldMask = field->mask;
    if (field->byte >= frame.size()) return std::nullopt;
    return (frame[field->byte] >> field->shift) & field->mask;
}

// "startup frame", "shutdown frame": the name stays as it is in file names.
std::string FrameTitle(const std::string& name) {
    if (name == "startup") return Translated(TAVOLET_EN_NOOP("core", "startup frame"));
    if (name == "shutdown") return Translated(TAVOLET_EN_NOOP("core", "shutdown frame"));
    return Say(TAVOLET_EN_NOOP("core", "%1 frame"), {name});
}

}  // namespace

// At 3 bits per pixel a nibble is an even level or the fill; anything else
// cannot come from a writer.
void DescribeFrame(const InspectedFrame& frame, InspectionReport& report) {
    const std::int64_t width = frame.width;
    const std::int64_t height = frame.height;
    std::int64_t left = width, top = height, right = -1, bottom = -1;
    std::uint64_t oddNibbles = 0;
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            unsigned mask = 0;
            const auto bits =
                StoredBits(frame.bytes, static_cast<std::uint64_t>(y * width + x), frame.bitsPerPixel, mask);
            if (!bits || *bits == mask) continue;
            if (frame.bitsPerPixel == 3 && (*bits & 1) != 0) ++oddNibbles;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        report.fact(
            Say(TAVOLET_EN_NOOP("core", "%1: blank (every pixel is the white fill)"), {FrameTitle(frame.name)}));
    } else {
        report.fact(Say(
            TAVOLET_EN_NOOP("core", "%1: pixels other than the white fill span %2 × %3 at %4,%5 of the %6 × %7 screen"),
            {FrameTitle(frame.name), Num(right - left + 1), Num(bottom - top + 1), Num(left), Num(top), Num(width),
             Num(height)}));
    }
    if (oddNibbles != 0) {
        report.fail(
            Say(TAVOLET_EN_NOOP(
                    "core", "%1: %2 pixels hold an odd nibble other than the fill (3-bit levels are stored doubled)"),
                {FrameTitle(frame.name), Num(oddNibbles)}));
    }
}

}  // namespace inspection

namespace {

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

InspectionReport InspectFile(const std::filesystem::path& file, bool package, const DeviceInfo* model) {
    return CheckCardFile(file, package, model).report;
}

bool IsLogoBinName(const std::filesystem::path& file) {
    return LowerAscii(file.filename().string()) == kLogoBinFileName;
}

// A file given by name: a .pak is a package, logo.bin card logo files; any
// other name is told by the package magic.
bool LooksLikePackage(const std::filesystem::path& file) {
    const std::string name = LowerAscii(file.filename().string());
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".pak") == 0) return true;
    if (IsLogoBinName(file)) return false;
    std::ifstream in(file, std::ios::binary);
    std::array<char, kMagic.size()> magic{};
    in.seekg(static_cast<std::streamoff>(kMagicOffset));
    if (!in.read(magic.data(), static_cast<std::streamsize>(magic.size()))) return false;
    return std::memcmp(magic.data(), kMagic.data(), kMagic.size()) == 0;
}

// The kind of picture a file starts like ("JPEG"), or nullptr: a picture
// given in place of the card or a card file is called so, not checked as a
// logo.bin without its logo.md5.
const char* PictureKindOf(const std::filesystem::path& file) {
    std::array<char, kKindHeadBytes> head{};
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    const PictureKind kind = KindOfContent(
        std::span(reinterpret_cast<const std::uint8_t*>(head.data()), static_cast<std::size_t>(in.gcount())));
    return kind == PictureKind::none ? nullptr : PictureKindName(kind);
}

}  // namespace

bool InspectionReport::ok() const {
    return std::none_of(lines.begin(), lines.end(),
                        [](const InspectionLine& line) { return line.kind == InspectionLine::Kind::Fail; });
}

std::vector<std::string> InspectionReport::failures() const {
    std::vector<std::string> texts;
    for (const InspectionLine& line : lines) {
        if (line.kind == InspectionLine::Kind::Fail) texts.push_back(line.text);
    }
    return texts;
}

void InspectionReport::heading(std::string text) { lines.push_back({InspectionLine::Kind::Heading, std::move(text)}); }
void InspectionReport::fact(std::string text) { lines.push_back({InspectionLine::Kind::Fact, std::move(text)}); }
void InspectionReport::pass(std::string text) { lines.push_back({InspectionLine::Kind::Pass, std::move(text)}); }
void InspectionReport::fail(std::string text) { lines.push_back({InspectionLine::Kind::Fail, std::move(text)}); }

void InspectionReport::append(InspectionReport other) {
    for (InspectionLine& line : other.lines) lines.push_back(std::move(line));
    for (InspectedFrame& frame : other.frames) frames.push_back(std::move(frame));
}

CardFileContent ReadCardFile(const std::filesystem::path& path, std::uint64_t limit) {
    using Outcome = platform::BoundedRead::Outcome;
    platform::BoundedRead read = platform::ReadBoundedFile(path, limit);
    CardFileContent result;
    switch (read.outcome) {
    case Outcome::Read: result.bytes = std::move(read.bytes); break;
    case Outcome::Missing:
        result.error = Say(TAVOLET_EN_NOOP("core", "%1 does not exist"), {PrintablePath(path)});
        break;
    case Outcome::NotRegularFile:
        result.error = Say(TAVOLET_EN_NOOP("core", "%1 is not a regular file"), {PrintablePath(path)});
        break;
    case Outcome::SizeUnknown:
        result.error = Say(TAVOLET_EN_NOOP("core", "cannot read %1: %2"), {PrintablePath(path), read.systemMessage});
        break;
    case Outcome::TooLarge:
        result.error =
            Say(TAVOLET_EN_NOOP("core", "%1 is %2 bytes, larger than the %3 bytes a card file can have: not read"),
                {PrintablePath(path), Num(read.size), Num(limit)});
        break;
    case Outcome::CannotOpen:
        result.error = Say(TAVOLET_EN_NOOP("core", "cannot open %1"), {PrintablePath(path)});
        break;
    case Outcome::CannotRead:
        result.error = Say(TAVOLET_EN_NOOP("core", "cannot read %1"), {PrintablePath(path)});
        break;
    }
    return result;
}

CheckedCardFile CheckCardFile(const std::filesystem::path& file, bool package, const DeviceInfo* model) {
    CheckedCardFile checked;
    InspectionReport& report = checked.report;
    CardFileContent content = ReadCardFile(file);
    if (!content.ok()) {
        report.fail(content.error);
        return checked;
    }
    checked.bytes = std::move(content.bytes);
    const std::span<const std::uint8_t> bytes = *checked.bytes;
    if (package) {
        report.heading(Say(TAVOLET_EN_NOOP("core", "Package %1 (%2 bytes)"),
                           {PrintablePath(file), Num(static_cast<std::uint64_t>(bytes.size()))}));
        report.append(InspectPackage(bytes, model));
        return checked;
    }
    report.heading(Say(TAVOLET_EN_NOOP("core", "Card logo file %1 (%2 bytes)"),
                       {PrintablePath(file), Num(static_cast<std::uint64_t>(bytes.size()))}));
    const std::filesystem::path md5Path = file.parent_path() / kLogoMd5FileName;
    std::optional<std::string> md5Text;
    std::error_code error;
    if (std::filesystem::exists(md5Path, error)) {
        // logo.md5 is 32 bytes; a bit more is read so that a longer one is told apart.
        const CardFileContent md5 = ReadCardFile(md5Path, 4096);
        if (md5.ok()) {
            md5Text = std::string(md5.bytes.begin(), md5.bytes.end());
        } else {
            report.fail(md5.error);
        }
    }
    report.append(InspectCardLogo(bytes, md5Text, model));
    return checked;
}

InspectionReport InspectCardPath(const std::filesystem::path& path, const DeviceInfo* model) {
    InspectionReport report;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "%1 does not exist"), {PrintablePath(path)}));
        return report;
    }
    if (!std::filesystem::is_directory(status)) {
        const bool package = std::filesystem::is_regular_file(status) && LooksLikePackage(path);
        if (std::filesystem::is_regular_file(status) && !package && !IsLogoBinName(path)) {
            if (const char* kind = PictureKindOf(path)) {
                report.fail(Say(TAVOLET_EN_NOOP("core",
                                                "%1 is a picture (%2), not a card file: give the card's folder, its "
                                                "%3 or its %4"),
                                {PrintablePath(path), kind, kLogoBinShownPath, kPackageFileName}));
                return report;
            }
        }
        report.append(InspectFile(path, package, model));
        return report;
    }

    const std::filesystem::path logoBin = CardLogoBinPath(path);
    const std::filesystem::path package = CardPackagePath(path);
    const bool haveLogoBin = std::filesystem::exists(logoBin, error);
    const bool havePackage = std::filesystem::exists(package, error);
    if (model) {
        // The card is checked for what this model's writer makes.
        const bool wantPackage = model->kind == OutputKind::FirmwarePackage;
        const std::filesystem::path& file = wantPackage ? package : logoBin;
        if (!(wantPackage ? havePackage : haveLogoBin)) {
            report.fail(
                Say(TAVOLET_EN_NOOP("core", "no %1 in %2 (model %3)"),
                    {wantPackage ? kPackageFileName : kLogoBinShownPath, PrintablePath(path), ModelName(*model)}));
            return report;
        }
        report.append(InspectFile(file, wantPackage, model));
        // The other kind on the same card is checked too, without the model.
        if (wantPackage && haveLogoBin) {
            report.append(InspectFile(logoBin, false, nullptr));
            report.fact(Say(TAVOLET_EN_NOOP("core", "%1 is on the card too; model %2 takes %3"),
                            {kLogoBinShownPath, ModelName(*model), kPackageFileName}));
        } else if (!wantPackage && havePackage) {
            InspectionReport packageReport = InspectFile(package, true, nullptr);
            for (InspectedFrame& frame : packageReport.frames) frame.name = "package-" + frame.name;
            report.append(std::move(packageReport));
            report.fail(Say(TAVOLET_EN_NOOP("core",
                                            "an old %1 is on the card too: model %2 may install it instead of the "
                                            "logo files (delete it, or make with --remove-package)"),
                            {kPackageFileName, ModelName(*model)}));
        }
        return report;
    }
    if (!haveLogoBin && !havePackage) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "no %1 and no %2 in %3"),
                        {kLogoBinShownPath, kPackageFileName, PrintablePath(path)}));
        return report;
    }
    if (haveLogoBin) report.append(InspectFile(logoBin, false, nullptr));
    if (havePackage) {
        InspectionReport packageReport = InspectFile(package, true, nullptr);
        // Both kinds on one card: keep the package's frame apart from logo.bin's.
        if (haveLogoBin) {
            for (InspectedFrame& frame : packageReport.frames) frame.name = "package-" + frame.name;
        }
        report.append(std::move(packageReport));
    }
    if (haveLogoBin && havePackage) {
        report.fact(Say(TAVOLET_EN_NOOP("core",
                                        "the card holds both kinds: a card logo file model may install %1 instead "
                                        "of %2"),
                        {kPackageFileName, kLogoBinShownPath}));
    }
    return report;
}

}  // namespace tavolet
