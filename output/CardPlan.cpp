#include "output/CardPlan.h"

#include "imaging/Framebuffer.h"
#include "output/CardPaths.h"
#include "output/Md5.h"
#include "output/Package.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tavolet {

namespace {

// A frame size the writers can work with: positive, not larger than any
// real screen, and for a model whose depth has a pixel layout.
bool HasScreenLayout(const DeviceInfo& device, std::int32_t frameSize) {
    return frameSize > 0 && frameSize <= kMaxFramebufferBytes && FramebufferSize(device).has_value();
}

std::string TemporaryOf(const std::string& path) { return CardTemporaryPath(path).generic_string(); }

CardStep Step(CardAction action, std::string path, std::size_t file = 0) {
    CardStep step;
    step.action = action;
    step.temporary = action == CardAction::Stage || action == CardAction::Verify || action == CardAction::Replace
                         ? TemporaryOf(path)
                         : std::string();
    step.path = std::move(path);
    step.file = file;
    return step;
}

// Each folder on the way to `path`, outermost first.
void MakeFolders(CardPlan& plan, const std::string& path) {
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        plan.steps.push_back(Step(CardAction::MakeFolder, path.substr(0, slash)));
}

// Every plan that writes keeps the card's old logo of either kind first.
CardPlan StartPlan() {
    CardPlan plan;
    plan.keep = CardLogoFileGroups();
    return plan;
}

CardPlanFile FileOf(std::string path, std::vector<std::uint8_t> bytes = {}) {
    CardPlanFile file;
    file.path = std::move(path);
    file.bytes = std::move(bytes);
    return file;
}

std::size_t AddFile(CardPlan& plan, CardPlanFile file) {
    plan.files.push_back(std::move(file));
    return plan.files.size() - 1;
}

// A temporary package left by an interrupted run goes first.
void ClearForPackage(CardPlan& plan) { plan.steps.push_back(Step(CardAction::Remove, TemporaryOf(kPackageFileName))); }

void AddRefusal(CardPlan& plan, std::string text) {
    CardStep refuse;
    refuse.refusal = std::move(text);
    plan.steps.push_back(std::move(refuse));
}

void StagePackage(CardPlan& plan, CardPlanFile file, bool replaceAnyway) {
    const std::size_t index = AddFile(plan, std::move(file));
    plan.steps.push_back(Step(CardAction::Stage, kPackageFileName, index));
    CardStep verify = Step(CardAction::Verify, kPackageFileName, index);
    verify.replaceAnyway = replaceAnyway;
    plan.steps.push_back(std::move(verify));
    plan.steps.push_back(Step(CardAction::Replace, kPackageFileName, index));
    // Only now: a write that fails before leaves the old package with its list.
    plan.steps.push_back(Step(CardAction::Remove, kPackageListFileName));
}

}  // namespace

const char* CardActionName(CardAction action) {
    switch (action) {
    case CardAction::MakeFolder: return "make-folder";
    case CardAction::Remove: return "remove";
    case CardAction::Stage: return "stage";
    case CardAction::Verify: return "verify";
    case CardAction::Replace: return "replace";
    case CardAction::Refuse: return "refuse";
    }
    return "refuse";
}

bool CardPlan::TouchesCard() const { return !steps.empty() && steps.front().action != CardAction::Refuse; }

std::optional<std::string> CardPlan::Refusal() const {
    if (steps.empty() || steps.back().action != CardAction::Refuse) return std::nullopt;
    return steps.back().refusal;
}

const std::vector<std::vector<std::string>>& CardLogoFileGroups() {
    static const std::vector<std::vector<std::string>> groups = {{kLogoBinShownPath, kLogoMd5ShownPath},
                                                                 {kPackageFileName}};
    return groups;
}

std::vector<std::string> CardLogoFiles() {
    std::vector<std::string> files;
    for (const std::vector<std::string>& group : CardLogoFileGroups())
        files.insert(files.end(), group.begin(), group.end());
    return files;
}

bool IsCardLogoFile(const std::string& path) {
    const std::vector<std::string> files = CardLogoFiles();
    return std::find(files.begin(), files.end(), path) != files.end();
}

const std::vector<std::string>& OldPackageFiles() {
    static const std::vector<std::string> files = {kPackageListFileName, kPackageFileName};
    return files;
}

bool CanWriteLogo(const DeviceInfo& device) {
    const std::optional<std::int32_t> frameSize = FramebufferSize(device);
    return frameSize && HasScreenLayout(device, *frameSize);
}

CardPlan RefusedPlan(std::string text) {
    CardPlan plan;
    AddRefusal(plan, std::move(text));
    return plan;
}

CardPlan PlanLogoFileBytes(std::vector<std::uint8_t> logoBin, std::optional<std::vector<std::uint8_t>> logoMd5) {
    CardPlan plan = StartPlan();
    MakeFolders(plan, kLogoBinShownPath);
    // Left by a run that was interrupted.
    plan.steps.push_back(Step(CardAction::Remove, TemporaryOf(kLogoBinShownPath)));
    plan.steps.push_back(Step(CardAction::Remove, TemporaryOf(kLogoMd5ShownPath)));
    const std::size_t bin = AddFile(plan, FileOf(kLogoBinShownPath, std::move(logoBin)));
    CardPlanFile md5 = FileOf(kLogoMd5ShownPath);
    if (logoMd5) {
        md5.bytes = std::move(*logoMd5);
    } else {
        md5.digestOf = bin;
    }
    const std::size_t digest = AddFile(plan, std::move(md5));
    // The reader takes logo.bin only with a matching logo.md5, so neither
    // file replaces the old one until both new ones are whole on the card;
    // the two replaces follow each other to keep the mismatch between them short.
    for (const std::size_t file : {bin, digest}) {
        plan.steps.push_back(Step(CardAction::Stage, plan.files[file].path, file));
        plan.steps.push_back(Step(CardAction::Verify, plan.files[file].path, file));
    }
    for (const std::size_t file : {bin, digest})
        plan.steps.push_back(Step(CardAction::Replace, plan.files[file].path, file));
    plan.removableOnRequest = OldPackageFiles();
    return plan;
}

CardPlan PlanPackageBytes(std::vector<std::uint8_t> package) {
    CardPlan plan = StartPlan();
    ClearForPackage(plan);
    StagePackage(plan, FileOf(kPackageFileName, std::move(package)), false);
    return plan;
}

void AppendPlan(CardPlan& plan, CardPlan later) {
    const std::size_t shift = plan.files.size();
    for (CardPlanFile& file : later.files) {
        if (file.digestOf) *file.digestOf += shift;
        plan.files.push_back(std::move(file));
    }
    for (CardStep& step : later.steps) {
        step.file += shift;
        plan.steps.push_back(std::move(step));
    }
    plan.removableOnRequest = std::move(later.removableOnRequest);
}

CardPlan PlanCardLogoFiles(const DeviceInfo& device, std::int32_t frameSize, const LogoJob& startup,
                           const LogoJob& shutdown) {
    if (!HasScreenLayout(device, frameSize)) return RefusedPlan(kTextNoScreenLayout);
    try {
        const std::size_t slotSize = static_cast<std::size_t>(frameSize);
        std::vector<std::uint8_t> logo(2 * slotSize, 0xFF);
        const std::span<std::uint8_t> frames(logo);
        {
            Bitmap scratch;
            RenderJob(startup, device, frames.first(slotSize), scratch);
            RenderJob(shutdown, device, frames.subspan(slotSize), scratch);
        }
        return PlanLogoFileBytes(std::move(logo), std::nullopt);
    } catch (const std::bad_alloc&) {
        return RefusedPlan(kTextOutOfMemory);
    }
}

CardPlan PlanPackage(const DeviceInfo& device, std::int32_t frameSize, const LogoJob& startup) {
    if (!HasScreenLayout(device, frameSize)) return RefusedPlan(kTextNoScreenLayout);
    try {
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(frameSize), 0xFF);
        RenderJob(startup, device, frame);
        CardPlanFile package = FileOf(kPackageFileName);
        const std::optional<std::string> problem =
            MakePictureResourcePackage(frame.data(), frameSize, device.width, device.height, device.bitsPerPixel,
                                       device.maxPackageSize, package.bytes);
        CardPlan plan = StartPlan();
        ClearForPackage(plan);
        if (problem) {
            AddRefusal(plan, *problem);
            return plan;
        }
        package.headerBytes = kPackageHeaderSize;
        package.writeFailure = kTextWriteFailed;
        StagePackage(plan, std::move(package), true);
        return plan;
    } catch (const std::bad_alloc&) {
        return RefusedPlan(kTextOutOfMemory);
    }
}

CardPlan PlanLogoWrite(const DeviceInfo& device, std::span<const LogoJob> jobs) {
    const std::optional<std::int32_t> frameSize = FramebufferSize(device);
    if (!frameSize) return RefusedPlan(kTextNoScreenLayout);
    const LogoJob empty;
    const LogoJob& startup = jobs.size() > 0 ? jobs[0] : empty;
    const LogoJob& shutdown = jobs.size() > 1 ? jobs[1] : empty;
    switch (device.kind) {
    case OutputKind::CardFiles: return PlanCardLogoFiles(device, *frameSize, startup, shutdown);
    case OutputKind::FirmwarePackage: return PlanPackage(device, *frameSize, startup);
    }
    return RefusedPlan(kTextNoScreenLayout);
}

void TakeDigests(CardPlan& plan) {
    for (CardPlanFile& file : plan.files) {
        if (!file.digestOf || !file.bytes.empty()) continue;
        const std::vector<std::uint8_t>& of = plan.files[*file.digestOf].bytes;
        const std::string digest = Md5Hex(of.data(), of.size());
        file.bytes.assign(digest.begin(), digest.end());
    }
}

}  // namespace tavolet
