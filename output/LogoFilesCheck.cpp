// The checks of the card logo files in memory: logo.md5 against logo.bin,
// then logo.bin's length and its two frames against the model.

#include "imaging/Framebuffer.h"
#include "output/CardFileCheck.h"
#include "output/CheckReportText.h"
#include "output/Md5.h"

#include <algorithm>
#include <utility>

namespace tavolet {

using namespace inspection;

namespace {

// logo.md5 must hold exactly the lower-case hexadecimal digest of logo.bin.
void CheckMd5File(std::span<const std::uint8_t> logoBin, const std::optional<std::string>& md5Text,
                  InspectionReport& report) {
    const std::string digest = Md5Hex(logoBin.data(), logoBin.size());
    if (!md5Text) {
        report.fail(Translated(TAVOLET_EN_NOOP("core", "logo.md5 is missing")));
        return;
    }
    const std::string& text = *md5Text;
    const bool hex =
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    if (text.size() != 32 || !hex) {
        const char* why =
            text.size() > 32 && text.compare(0, 32, digest) == 0
                ? TAVOLET_EN_NOOP("core",
                                  "logo.md5 must be 32 lower-case hexadecimal characters without a line end, it holds "
                                  "%1 bytes (the digest of logo.bin, then more)")
                : TAVOLET_EN_NOOP("core",
                                  "logo.md5 must be 32 lower-case hexadecimal characters without a line end, it holds "
                                  "%1 bytes");
        report.fail(Say(why, {Num(static_cast<std::uint64_t>(text.size()))}));
    } else if (text == digest) {
        report.pass(Say(TAVOLET_EN_NOOP("core", "MD5 %1 in logo.md5 matches logo.bin"), {digest}));
    } else {
        report.fail(Say(TAVOLET_EN_NOOP("core", "MD5 mismatch: logo.md5 holds %1, logo.bin gives %2"), {text, digest}));
    }
}

// logo.bin's length against the model's framebuffer; when it is right, the
// startup and the shutdown frame are described and kept in the report.
void CheckFrames(std::span<const std::uint8_t> logoBin, const DeviceInfo& model, InspectionReport& report) {
    if (model.kind != OutputKind::CardFiles) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "model %1 takes %2, not card logo files"),
                        {ModelName(model), Translated(KindInfo(model.kind).takes)}));
    }
    const auto frameSize = FramebufferSize(model);
    if (!frameSize || *frameSize <= 0) {
        report.fail(Say(TAVOLET_EN_NOOP("core", "model %1 (%2) has no framebuffer layout"),
                        {ModelName(model), Screen(model.width, model.height, model.bitsPerPixel)}));
        return;
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(*frameSize);
    if (logoBin.size() != 2 * frameBytes) {
        report.fail(Say(
            TAVOLET_EN_NOOP("core", "logo.bin is %1 bytes, model %2 needs 2 × %3 = %4"),
            {Num(static_cast<std::uint64_t>(logoBin.size())), ModelName(model), Num(frameBytes), Num(2 * frameBytes)}));
        return;
    }
    report.pass(Say(TAVOLET_EN_NOOP("core", "length %1 = 2 × frame size %2 of model %3"),
                    {Num(2 * frameBytes), Num(frameBytes), ModelName(model)}));
    const char* names[] = {"startup", "shutdown"};
    for (std::size_t i = 0; i < 2; ++i) {
        InspectedFrame frame;
        frame.name = names[i];
        frame.width = model.width;
        frame.height = model.height;
        frame.bitsPerPixel = model.bitsPerPixel;
        const auto half = logoBin.subspan(i * frameBytes, static_cast<std::size_t>(frameBytes));
        frame.bytes.assign(half.begin(), half.end());
        DescribeFrame(frame, report);
        report.frames.push_back(std::move(frame));
    }
}

}  // namespace

InspectionReport InspectCardLogo(std::span<const std::uint8_t> logoBin, const std::optional<std::string>& md5Text,
                                 const DeviceInfo* model) {
    InspectionReport report;
    CheckMd5File(logoBin, md5Text, report);
    if (!model) {
        report.fact(Translated(TAVOLET_EN_NOOP(
            "core", "give the model (--model or --model-index) to check the length and the two frames")));
        return report;
    }
    CheckFrames(logoBin, *model, report);
    return report;
}

}  // namespace tavolet
