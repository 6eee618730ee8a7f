#include "session/LogoEditor.h"

#include "text/NameText.h"
#include "catalogue/OutputKind.h"
#include "text/UserText.h"
#include "output/CardWriters.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

namespace tavolet {

namespace {

// The instruction panel before a model is chosen.
constexpr const char* kStartInstructions =
    TAVOLET_TR_NOOP("core", "\nПожалуйста, выберите модель \nВашего устройства.");

int StepCoordinate(int from, int by) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{from} + by, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

std::optional<int> PositiveNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

}  // namespace

LogoEditor::LogoEditor(std::vector<DeviceInfo> models) : models_(std::move(models)) {}

EditorView LogoEditor::View() const {
    EditorView view;
    view.revision = revision_ + session_.Revision();
    view.sessionRevision = session_.Revision();
    view.modelIndex = modelIndex_;
    const DeviceInfo* device = session_.Device();
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    view.twoLogos = device != nullptr && KindInfo(device->kind).logoCount == 2;
    view.currentSlot = slot.value_or(LogoSlot::startup);
    for (const LogoSlot each : {LogoSlot::startup, LogoSlot::shutdown}) {
        view.hasPicture[SlotIndex(each)] = session_.HasPicture(each);
        view.settings[SlotIndex(each)] = session_.Settings(each);
        view.previewRevisions[SlotIndex(each)] = session_.PreviewRevision(each);
    }
    view.canOpen = device != nullptr && slot.has_value();
    view.canCreate = device != nullptr && session_.HoldsPictures();
    view.canTurn = slot && session_.HasPicture(*slot);
    view.canChoose = slot.has_value();
    const FitOptions fit = slot ? session_.FitChoice(*slot) : FitOptions{};
    const Tone tone = slot ? session_.Settings(*slot).tone : Tone::classic;
    view.smooth = fit.scale == ScaleMethod::smooth;
    view.accurate = tone == Tone::accurate;
    view.bestQuality = view.smooth && view.accurate   ? BestQuality::on
                       : view.smooth || view.accurate ? BestQuality::partly
                                                      : BestQuality::off;
    view.fit = fit.mode;
    view.instructions = device != nullptr ? KindInfo(device->kind).instructions : kStartInstructions;
    view.canvasShown = device != nullptr;
    view.zoomFits = zoomFits_;
    view.zoom = zoom_;
    view.fittingScale = FittingScale();
    return view;
}

// ---- model and slot ----

bool LogoEditor::ChooseModel(std::size_t index, EditorQuestions& questions) {
    if (index == modelIndex_ || index > models_.size()) return false;
    if (index == 0) {
        // Pictures are not given up by a stray key press on the list.
        if (session_.HoldsPictures() && !questions.ConfirmClearPictures()) return false;
        session_.ClearModel();
        modelIndex_ = 0;
        Touch();
        return true;
    }
    const DeviceInfo& chosen = models_[index - 1];
    if (!session_.SlotsLostTo(chosen).empty() && !questions.ConfirmDropShutdown(DisplayNameUtf8(chosen.name)))
        return false;
    // The session fits the pictures to the new screen again.
    session_.ChooseModel(chosen);
    modelIndex_ = index;
    // Until the user chooses a zoom, a screen is shown at 1:1 where it fits
    // the view there, else whole.
    if (zoomChosen_) {
        if (zoomFits_) zoom_ = FittingScale();
    } else {
        ChooseOpeningZoom();
    }
    Touch();
    return true;
}

void LogoEditor::SelectSlot(LogoSlot slot) {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr || SlotIndex(slot) >= OutputSlotCount(*device)) return;
    session_.SelectSlot(slot);
    Touch();
}

void LogoEditor::SwitchSlot() {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    SelectSlot(*slot == LogoSlot::startup ? LogoSlot::shutdown : LogoSlot::startup);
}

// ---- pictures ----

bool LogoEditor::PutPicture(Bitmap picture) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot || session_.Device() == nullptr) return false;
    return session_.PutPicture(*slot, std::move(picture));
}

void LogoEditor::Turn(int quarterTurns) {
    if (const std::optional<LogoSlot> slot = session_.CurrentSlot()) session_.Rotate(*slot, quarterTurns);
}

void LogoEditor::ChangeFit(const FitOptions& options) {
    if (const std::optional<LogoSlot> slot = session_.CurrentSlot()) session_.SetFit(*slot, options);
}

void LogoEditor::ChangeSettings(const RenderSettings& settings) {
    if (const std::optional<LogoSlot> slot = session_.CurrentSlot()) {
        if (session_.Settings(*slot) != settings) session_.SetSettings(*slot, settings);
    }
}

void LogoEditor::SetSmooth(bool on) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    FitOptions options = session_.FitChoice(*slot);
    options.scale = on ? ScaleMethod::smooth : ScaleMethod::nearest;
    ChangeFit(options);
}

void LogoEditor::SetAccurate(bool on) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    RenderSettings settings = session_.Settings(*slot);
    settings.tone = on ? Tone::accurate : Tone::classic;
    ChangeSettings(settings);
}

void LogoEditor::ToggleBestQuality() {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    const bool best =
        session_.FitChoice(*slot).scale == ScaleMethod::smooth && session_.Settings(*slot).tone == Tone::accurate;
    SetSmooth(!best);
    SetAccurate(!best);
}

void LogoEditor::SetFitMode(FitMode mode) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    FitOptions options = session_.FitChoice(*slot);
    options.mode = mode;
    ChangeFit(options);
}

// ---- adjustments ----

bool LogoEditor::Adjustable() const {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    return slot && session_.HasPicture(*slot);
}

void LogoEditor::Adjust(const std::function<void(RenderSettings&)>& change) {
    if (!Adjustable()) return;
    RenderSettings settings = session_.Settings(*session_.CurrentSlot());
    change(settings);
    ChangeSettings(settings);
}

void LogoEditor::SetBrightness(int value) {
    Adjust([value](RenderSettings& s) { s.brightness = value; });
}

void LogoEditor::SetContrast(int value) {
    Adjust([value](RenderSettings& s) { s.contrast = value; });
}

void LogoEditor::SetDither(bool on) {
    Adjust([on](RenderSettings& s) { s.dither = on; });
}

void LogoEditor::ToggleDither() {
    Adjust([](RenderSettings& s) { s.dither = !s.dither; });
}

void LogoEditor::SetDitherMethod(DitherMethod method) {
    Adjust([method](RenderSettings& s) {
        s.method = method;
        s.dither = true;
    });
}

void LogoEditor::SetSerpentine(bool on) {
    Adjust([on](RenderSettings& s) { s.serpentine = on; });
}

void LogoEditor::RestoreDitherChoice(DitherMethod method, bool serpentine) {
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        RenderSettings settings = session_.Settings(slot);
        settings.method = method;
        settings.serpentine = serpentine;
        if (settings != session_.Settings(slot)) session_.SetSettings(slot, settings);
    }
    Touch();
}

// ---- placing ----

void LogoEditor::DragPress(DragButton button, int x, int y) { session_.DragPress(button, x, y); }

bool LogoEditor::DragMove(int x, int y) { return session_.DragMove(x, y); }

void LogoEditor::DragRelease() { session_.DragRelease(); }

bool LogoEditor::MoveBy(int dx, int dy) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return false;
    const Placement at = session_.Position(*slot);
    return session_.MoveTo(*slot, {StepCoordinate(at.left, dx), StepCoordinate(at.top, dy)}) != at;
}

// ---- the view ----

ViewScale LogoEditor::FittingScale() const {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr) return zoom_;
    return FitScale(device->width, device->height, std::int64_t{viewportWidth_} - 2 * kCanvasMargin,
                    std::int64_t{viewportHeight_} - 2 * kCanvasMargin);
}

void LogoEditor::ChooseOpeningZoom() {
    // Without a known view the decision waits for the first size.
    openingZoomPending_ = viewportWidth_ <= 0 || viewportHeight_ <= 0;
    zoomFits_ = !openingZoomPending_ && FittingScale().Reduces();
    zoom_ = zoomFits_ ? FittingScale() : ViewScale{1, 1};
}

void LogoEditor::SetViewportSize(int width, int height) {
    if (width == viewportWidth_ && height == viewportHeight_) return;
    viewportWidth_ = width;
    viewportHeight_ = height;
    if (openingZoomPending_ && !zoomChosen_ && session_.Device() != nullptr) {
        ChooseOpeningZoom();
    } else if (zoomFits_) {
        zoom_ = FittingScale();
    }
    Touch();
}

void LogoEditor::ApplyZoom(bool fits, ViewScale scale) {
    if (zoomChosen_ && fits == zoomFits_ && (fits || scale == zoom_)) return;
    zoomChosen_ = true;
    openingZoomPending_ = false;
    zoomFits_ = fits;
    zoom_ = fits ? FittingScale() : scale;
    Touch();
}

void LogoEditor::ZoomFit() { ApplyZoom(true, zoom_); }

void LogoEditor::ZoomTo(ViewScale scale) { ApplyZoom(false, scale); }

// At the last step, or whole below the smallest step, there is no further
// to go: the zoom stays as it is, fitting the view if it did.
void LogoEditor::ZoomIn() {
    const ViewScale next = ZoomStepUp(zoom_);
    if (next != zoom_) ZoomTo(next);
}

void LogoEditor::ZoomOut() {
    const ViewScale next = ZoomStepDown(zoom_);
    if (next != zoom_) ZoomTo(next);
}

void LogoEditor::ZoomWheel(int steps) {
    if (steps > 0) {
        ZoomIn();
    } else if (steps < 0) {
        ZoomOut();
    }
}

std::string LogoEditor::ZoomSetting() const {
    if (!zoomChosen_) return {};
    if (zoomFits_) return "fit";
    return std::to_string(zoom_.num) + "/" + std::to_string(zoom_.den);
}

void LogoEditor::RestoreZoom(std::string_view setting) {
    if (setting == "fit") {
        ApplyZoom(true, zoom_);
        return;
    }
    const std::size_t slash = setting.find('/');
    if (slash == std::string_view::npos) return;
    const std::optional<int> num = PositiveNumber(setting.substr(0, slash));
    const std::optional<int> den = PositiveNumber(setting.substr(slash + 1));
    if (!num || !den) return;
    const ViewScale scale{*num, *den};
    const auto& steps = ZoomSteps();
    const auto step = std::find(steps.begin(), steps.end(), scale);
    // "2/4" is the step 1/2, kept in its own terms.
    if (step != steps.end()) ApplyZoom(false, *step);
}

// ---- the create command ----

const char* LogoEditor::CreateRefusal() const {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr || !CanWriteLogo(*device)) return kTextNoScreenLayout;
    return nullptr;
}

UserMessages LogoEditor::Create(const std::filesystem::path& cardRoot) const {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr) return {{UserMessage::Kind::Warning, kTextNoScreenLayout}};
    return WriteLogo(cardRoot, *device, session_.Jobs());
}

}  // namespace tavolet
