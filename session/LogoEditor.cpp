#include "session/LogoEditor.h"

#include "text/NameText.h"
#include "catalogue/OutputKind.h"
#include "text/UserText.h"
#include "output/CardFileCheck.h"
#include "output/CardWriters.h"
#include "output/Restore.h"
#include "catalogue/Catalogue.h"
#include "imaging/TestPattern.h"

#include <algorithm>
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

}  // namespace

// The card's logo does not fit the model: the check's own words follow.
constexpr const char* kTextCardLogoRefused =
    TAVOLET_TR_NOOP("core", "Заставку с карты нельзя открыть для этой модели:");
constexpr const char* kTextNoCardLogo = TAVOLET_TR_NOOP("core", "На карте нет заставки для этой модели: нет файла %1");

LogoEditor::LogoEditor(std::vector<DeviceInfo> models)
    : models_(std::move(models)), backupsFolder_(UserBackupsFolder()) {}

EditorView LogoEditor::View() const {
    EditorView view;
    view.revision = revision_ + session_.Revision() + zoom_.Revision();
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
        view.text[SlotIndex(each)] = session_.Text(each);
        view.hasText[SlotIndex(each)] = session_.TextLayer(each) != nullptr;
        view.textRevisions[SlotIndex(each)] = session_.TextRevision(each);
    }
    if (slot) {
        view.textProblem = session_.TextState(*slot).problem;
        view.textFamilyMissing = session_.TextState(*slot).familyMissing;
    }
    view.canEditText = device != nullptr && slot.has_value();
    view.canOpen = device != nullptr && slot.has_value();
    view.canCreate = device != nullptr && (session_.HoldsPictures() || session_.HoldsText());
    view.canTurn = slot && session_.HasPicture(*slot) && !session_.HoldsLevels(*slot);
    view.canChoose = slot.has_value();
    const FitOptions fit = slot ? session_.FitChoice(*slot) : FitOptions{};
    const Tone tone = slot ? session_.Settings(*slot).tone : Tone::classic;
    view.smooth = fit.scale == ScaleMethod::smooth;
    view.accurate = tone == Tone::accurate;
    view.bestQuality = view.smooth && view.accurate   ? BestQuality::on
                       : view.smooth || view.accurate ? BestQuality::partly
                                                      : BestQuality::off;
    view.fit = fit.mode;
    if (slot) view.fitLoss = session_.FitLoss(*slot);
    view.instructions = device != nullptr ? InstructionText(device->kind) : Translated(kStartInstructions);
    view.canvasShown = device != nullptr;
    view.zoomFits = zoom_.Fits();
    view.zoom = zoom_.Scale();
    view.fittingScale = zoom_.FittingScale();
    view.zoomAnchor = zoom_.Anchor();
    return view;
}

// ---- model and slot ----

bool LogoEditor::ChooseModel(std::size_t index, EditorQuestions& questions) {
    if (index == modelIndex_ || index > models_.size()) return false;
    if (index == 0) {
        // Pictures are not given up by a stray key press on the list.
        if (session_.HoldsPictures() && !questions.ConfirmClearPictures()) return false;
        session_.ClearModel();
        zoom_.ClearScreen();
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
    zoom_.ShowScreen(chosen.width, chosen.height);
    Touch();
    return true;
}

std::string LogoEditor::ModelSetting() const {
    return modelIndex_ == 0 ? std::string() : CatalogueLineOf(models_[modelIndex_ - 1]);
}

std::optional<std::size_t> LogoEditor::ModelListIndexOf(std::string_view line) const {
    const auto found = std::find_if(models_.begin(), models_.end(),
                                    [line](const DeviceInfo& model) { return CatalogueLineOf(model) == line; });
    if (found == models_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - models_.begin()) + 1;
}

void LogoEditor::RestoreModel(std::string_view setting) {
    // What was remembered never outweighs what is open now.
    class KeepEverything final : public EditorQuestions {
    public:
        bool ConfirmClearPictures() override { return false; }
        bool ConfirmDropShutdown(const std::string&) override { return false; }
    } keep;
    if (const std::optional<std::size_t> index = ModelListIndexOf(setting)) ChooseModel(*index, keep);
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

bool LogoEditor::PutLevels(const LevelPicture& picture) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return false;
    return session_.PutLevels(*slot, picture);
}

bool LogoEditor::PutTestPattern() {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr) return false;
    const std::optional<TestPattern> pattern = DrawTestPattern(*device);
    return pattern && PutLevels(pattern->picture);
}

UserMessages LogoEditor::OpenCardLogo(const std::filesystem::path& cardRoot) {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr) return {{UserMessage::Kind::Warning, kTextNoScreenLayout}};
    const bool package = device->kind == OutputKind::FirmwarePackage;
    const std::filesystem::path file = package ? CardPackagePath(cardRoot) : CardLogoBinPath(cardRoot);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return {{UserMessage::Kind::Warning,
                 FillText(Translated(kTextNoCardLogo), {package ? kPackageFileName : kLogoBinShownPath})}};
    }
    const InspectionReport report = InspectCardPath(file, device);
    const std::size_t slots = OutputSlotCount(*device);
    if (!report.ok() || report.frames.size() < slots) {
        std::string text = Translated(kTextCardLogoRefused);
        for (const std::string& failure : report.failures()) text += "\n" + failure;
        return {{UserMessage::Kind::Warning, text}};
    }
    std::vector<LevelPicture> frames;
    for (std::size_t i = 0; i < slots; ++i) {
        const InspectedFrame& frame = report.frames[i];
        frames.push_back(LevelsOfFrame(frame.bytes, frame.width, frame.height, frame.bitsPerPixel));
        if (!FitsScreen(frames.back(), *device))
            return {{UserMessage::Kind::Warning, Translated(kTextCardLogoRefused)}};
    }
    for (std::size_t i = 0; i < slots; ++i) session_.PutLevels(static_cast<LogoSlot>(i), frames[i]);
    Touch();
    return {};
}

std::optional<std::string> LogoEditor::PutPicture(std::shared_ptr<const PictureSource> source) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot || session_.Device() == nullptr) return std::string();
    return session_.PutPicture(*slot, std::move(source));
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

bool LogoEditor::MoveTextBy(int dx, int dy) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot || session_.TextLayer(*slot) == nullptr) return false;
    const Placement at = session_.TextPosition(*slot);
    return session_.MoveTextTo(*slot, {StepCoordinate(at.left, dx), StepCoordinate(at.top, dy)}) != at;
}

// ---- the text layer ----

TextOutcome LogoEditor::SetText(const TextSettings& settings) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return {};
    TextSettings wanted = settings;
    // Choosing an explicit place keeps the text where it is now.
    if (wanted.anchor == TextAnchor::free && session_.Text(*slot).anchor != TextAnchor::free) {
        wanted.position = session_.TextPosition(*slot);
    }
    return session_.SetText(*slot, wanted);
}

void LogoEditor::SetTextRasterizer(TextRasterizer* rasterizer) {
    session_.SetTextRasterizer(rasterizer);
    Touch();
}

// ---- the create command ----

const char* LogoEditor::CreateRefusal() const {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr || !CanWriteLogo(*device)) return kTextNoScreenLayout;
    // A text that cannot be drawn is not left out silently.
    for (std::size_t i = 0; i < OutputSlotCount(*device); ++i) {
        if (const char* problem = session_.TextState(static_cast<LogoSlot>(i)).problem) return problem;
    }
    return nullptr;
}

namespace {

std::function<bool(const std::string&)> AskToWriteAnyway(EditorQuestions* questions) {
    if (questions == nullptr) return {};
    return [questions](const std::string& problem) { return questions->ConfirmWriteWithoutBackup(problem); };
}

}  // namespace

CardPlan LogoEditor::CreatePlan() const {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr) return RefusedPlan(kTextNoScreenLayout);
    return PlanLogoWrite(*device, session_.Jobs());
}

UserMessages LogoEditor::Create(const std::filesystem::path& cardRoot, EditorQuestions* questions,
                                const std::string& volumeLabel) const {
    CardPlan plan = CreatePlan();
    // Refused before the card is touched: nothing to keep either.
    if (!plan.TouchesCard()) return CarryOutCardPlan(cardRoot, std::move(plan));
    const BackupRequest request{backupsFolder_, CatalogueLineOf(*session_.Device()), volumeLabel, {}};
    return WriteWithBackup(cardRoot, &request, AskToWriteAnyway(questions),
                           [&] { return CarryOutCardPlan(cardRoot, std::move(plan)); });
}

UserMessages LogoEditor::Restore(const BackupEntry& backup, const std::filesystem::path& cardRoot,
                                 EditorQuestions* questions, const std::string& volumeLabel) const {
    if (backup.damaged()) return {{UserMessage::Kind::Warning, kTextBackupDamaged}};
    const BackupRequest request{backupsFolder_, backup.modelLine, volumeLabel, {}};
    return WriteWithBackup(cardRoot, &request, AskToWriteAnyway(questions),
                           [&] { return RestoreBackup(backup, cardRoot); });
}

}  // namespace tavolet
