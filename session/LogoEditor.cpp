#include "session/LogoEditor.h"

#include "catalogue/Catalogue.h"
#include "catalogue/OutputKind.h"
#include "imaging/TestPattern.h"
#include "output/CardFileCheck.h"
#include "output/CardWriters.h"
#include "output/Restore.h"
#include "text/NameText.h"
#include "text/UserText.h"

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

LogoEditor::LogoEditor(std::vector<DeviceInfo> models, Previews previews)
    : models_(std::move(models)), session_(previews), backupsFolder_(UserBackupsFolder()) {}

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
        const SlotState& s = session_.Slot(each);
        const std::size_t i = SlotIndex(each);
        view.hasPicture[i] = s.HasPicture();
        view.settings[i] = SettingsOf(each);
        view.previewRevisions[i] = s.previewRevision;
        view.text[i] = s.text;
        view.hasText[i] = s.stamp != nullptr;
        view.textRevisions[i] = s.textRevision;
    }
    if (slot) {
        view.textProblem = session_.Slot(*slot).textOutcome.problem;
        view.textFamilyMissing = session_.Slot(*slot).textOutcome.familyMissing;
    }
    view.canEditText = device != nullptr && slot.has_value();
    view.canOpen = device != nullptr && slot.has_value();
    view.canCreate = device != nullptr && (session_.HoldsPictures() || session_.HoldsText());
    view.canTurn = slot && session_.Slot(*slot).HasPicture() && !session_.Slot(*slot).levels;
    view.canChoose = slot.has_value();
    const FitOptions fit = slot ? session_.Slot(*slot).fit : FitOptions{};
    const Tone tone = slot ? session_.Slot(*slot).settings.tone : Tone::classic;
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
    view.chosenView = view_;
    view.canShowReaderView = device != nullptr && !device->grays.empty();
    if (view.canShowReaderView && view_ == PreviewView::reader) {
        view.shownView = PreviewView::reader;
        view.shownGrays = ReaderViewGrays(*device);
    }
    if (device != nullptr) {
        view.viewNote = view.shownView == PreviewView::reader ? kReaderViewShownText : kIdealViewShownText;
    }
    return view;
}

const char* PreviewViewSetting(PreviewView view) { return view == PreviewView::reader ? "reader" : "ideal"; }

std::optional<PreviewView> PreviewViewOfSetting(std::string_view setting) {
    for (const PreviewView view : {PreviewView::ideal, PreviewView::reader}) {
        if (setting == PreviewViewSetting(view)) return view;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ReaderViewGrays(const DeviceInfo& device) {
    if (device.grays.empty()) return {};
    const std::vector<std::uint8_t> panel = PanelGrays(device);
    if (panel.empty()) return {};
    std::vector<std::uint8_t> shown(256);
    for (std::size_t level = 0; level + 1 < panel.size(); ++level) {
        const int from = PreviewGray(static_cast<int>(level), device.bitsPerPixel);
        const int to = PreviewGray(static_cast<int>(level) + 1, device.bitsPerPixel);
        for (int gray = from; gray <= to; ++gray) {
            const int spread = (panel[level] * (to - gray) + panel[level + 1] * (gray - from) + (to - from) / 2) /
                               std::max(1, to - from);
            shown[static_cast<std::size_t>(gray)] = static_cast<std::uint8_t>(spread);
        }
    }
    // Above the top level's gray (its ideal gray is below 255 at some depths).
    const int top = PreviewGray(static_cast<int>(panel.size()) - 1, device.bitsPerPixel);
    for (int gray = top; gray < 256; ++gray) shown[static_cast<std::size_t>(gray)] = panel.back();
    return shown;
}

void LogoEditor::ChooseView(PreviewView view) {
    if (view == view_) return;
    view_ = view;
    Touch();
}

// ---- model and slot ----

bool LogoEditor::ChooseModel(std::size_t index, EditorQuestions& questions) {
    if (index == modelIndex_ || index > models_.size()) return false;
    if (index == 0) {
        // Pictures are not given up by a stray key press on the list.
        if (session_.HoldsPictures() && !questions.ConfirmClearPictures()) return false;
        remembered_ = RememberedWithCurrent();
        session_.ClearModel();
        drag_.End();
        zoom_.ClearScreen();
        modelIndex_ = 0;
        Touch();
        return true;
    }
    const DeviceInfo& chosen = models_[index - 1];
    if (!session_.SlotsLostTo(chosen).empty() && !questions.ConfirmDropShutdown(DisplayNameUtf8(chosen.name)))
        return false;
    remembered_ = RememberedWithCurrent();
    // The session fits the pictures to the new screen again, by the fit
    // last used with the model where it was used before.
    const SettingsByModel::Slots* own = remembered_.Find(CatalogueLineOf(chosen));
    std::array<std::optional<FitOptions>, kSlotCount> fits{};
    if (own != nullptr) {
        for (std::size_t i = 0; i < kSlotCount; ++i) fits[i] = (*own)[i].fit;
    }
    session_.ChooseModel(chosen, fits);
    if (own != nullptr) {
        for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
            // A screen in levels kept on a screen like its own stays exact.
            if (!session_.Slot(slot).levels) session_.SetSettings(slot, (*own)[SlotIndex(slot)].render);
        }
    }
    shownWith_ = CurrentSettings();
    drag_.End();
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

std::optional<std::size_t> LogoEditor::ModelListIndexNamed(std::string_view name) const {
    const std::string shown = DisplayNameUtf8(name);
    const auto found = std::find_if(models_.begin(), models_.end(),
                                    [&shown](const DeviceInfo& model) { return DisplayNameUtf8(model.name) == shown; });
    if (found == models_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - models_.begin()) + 1;
}

void LogoEditor::ReplaceModels(std::vector<DeviceInfo> models, std::string_view followerName) {
    const std::string shownLine = ModelSetting();
    models_ = std::move(models);
    modelIndex_ = 0;
    Touch();
    if (shownLine.empty()) return;
    // The model shown was changed or taken out by the user: nothing is asked.
    class GiveUp final : public EditorQuestions {
    public:
        bool ConfirmClearPictures() override { return true; }
        bool ConfirmDropShutdown(const std::string&) override { return true; }
    } giveUp;
    if (const std::optional<std::size_t> index = ModelListIndexOf(shownLine)) {
        // Its line leaves out the measured grays: new ones render it again.
        if (models_[*index - 1].grays != session_.Device()->grays) {
            ChooseModel(*index, giveUp);
        } else {
            modelIndex_ = *index;
        }
        return;
    }
    const std::optional<std::size_t> follower = followerName.empty() ? std::nullopt : ModelListIndexNamed(followerName);
    if (follower) {
        ChooseModel(*follower, giveUp);
    } else {
        session_.ClearModel();
    }
}

void LogoEditor::SelectSlot(LogoSlot slot) {
    const DeviceInfo* device = session_.Device();
    if (device == nullptr || SlotIndex(slot) >= OutputSlotCount(*device)) return;
    session_.SelectSlot(slot);
    drag_.End();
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

std::optional<std::string> LogoEditor::PutPicture(std::shared_ptr<const PictureSource> source, int quarterTurns) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot || session_.Device() == nullptr) return std::string();
    return session_.PutPicture(*slot, std::move(source), quarterTurns);
}

void LogoEditor::Turn(int quarterTurns) {
    if (const std::optional<LogoSlot> slot = session_.CurrentSlot()) session_.Rotate(*slot, quarterTurns);
}

void LogoEditor::ToggleBestQuality() {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    const SlotState& s = session_.Slot(*slot);
    const bool best = s.fit.scale == ScaleMethod::smooth && s.settings.tone == Tone::accurate;
    // Smooth scaling and the accurate tone are the second choice of their rows.
    Set("scale", best ? 0 : 1);
    Set("tone", best ? 0 : 1);
}

// ---- the slot settings ----

SlotSettings LogoEditor::SettingsOf(LogoSlot slot) const {
    const SlotState& s = session_.Slot(slot);
    return {s.settings, s.fit, s.levels};
}

void LogoEditor::ChangeSettings(LogoSlot slot, const SlotSettings& settings) {
    if (settings.fit != session_.Slot(slot).fit) session_.SetFit(slot, settings.fit);
    if (settings.render != session_.Slot(slot).settings) session_.SetSettings(slot, settings.render);
}

bool LogoEditor::Set(std::string_view id, double value) {
    const SlotSettingInfo* row = FindSlotSetting(id);
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (row == nullptr || !slot) return false;
    SlotSettings settings = SettingsOf(*slot);
    const std::optional<double> valid = ValidValue(*row, value);
    // A setting that does not apply now is still kept, for when it does.
    const bool needsPicture = row->scope == SettingScope::picture;
    if (!valid || (needsPicture && !session_.Slot(*slot).HasPicture())) return false;
    row->reach.put(settings, *valid);
    if (row->turnsOn != nullptr) SlotSetting(row->turnsOn).reach.put(settings, 1);
    ChangeSettings(*slot, settings);
    return true;
}

bool LogoEditor::Set(std::string_view id, std::string_view value) {
    const SlotSettingInfo* row = FindSlotSetting(id);
    const std::optional<double> number = row ? ValueOfText(*row, value) : std::nullopt;
    return number && Set(id, *number);
}

void LogoEditor::RestoreSetting(std::string_view id, std::string_view value) {
    const SlotSettingInfo* row = FindSlotSetting(id);
    if (const std::optional<double> number = row ? ValueOfText(*row, value) : std::nullopt) RestoreSetting(id, *number);
}

void LogoEditor::RestoreSetting(std::string_view id, double value) {
    const SlotSettingInfo* row = FindSlotSetting(id);
    const std::optional<double> valid = row ? ValidValue(*row, value) : std::nullopt;
    if (!valid) return;
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        SlotSettings settings = SettingsOf(slot);
        row->reach.put(settings, *valid);
        ChangeSettings(slot, settings);
    }
    Touch();
}

void LogoEditor::ResetSettings() {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return;
    SlotSettings defaults;
    if (session_.Slot(*slot).levels) defaults.render = kLevelSettings;
    ChangeSettings(*slot, defaults);
    Touch();
}

// ---- the settings remembered per model ----

SettingsByModel::Slots LogoEditor::CurrentSettings() const {
    return {SettingsOf(LogoSlot::startup), SettingsOf(LogoSlot::shutdown)};
}

SettingsByModel LogoEditor::RememberedWithCurrent() const {
    SettingsByModel remembered = remembered_;
    if (modelIndex_ == 0) return remembered;
    const std::string line = CatalogueLineOf(models_[modelIndex_ - 1]);
    const SettingsByModel::Slots* before = remembered.Find(line);
    // A model only passed over on the way to another (the arrow keys on the
    // list) has nothing of its own to remember.
    if (before == nullptr && CurrentSettings() == shownWith_) return remembered;
    SettingsByModel::Slots slots = before != nullptr ? *before : SettingsByModel::Slots{};
    for (const LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
        // A screen in levels has settings of its own, not the user's.
        if (session_.Slot(slot).levels) continue;
        slots[SlotIndex(slot)] = SettingsOf(slot);
    }
    remembered.Put(line, slots);
    return remembered;
}

std::string LogoEditor::RememberedSettings() const { return RememberedWithCurrent().Text(); }

void LogoEditor::RestoreRememberedSettings(std::string_view text) { remembered_ = SettingsByModel::FromText(text); }

// ---- placing ----

void LogoEditor::DragPress(DragButton button, int x, int y) { drag_.Press(session_, button, x, y); }

bool LogoEditor::DragMove(int x, int y) { return drag_.Move(session_, x, y); }

void LogoEditor::DragRelease() { drag_.End(); }

bool LogoEditor::MoveBy(int dx, int dy) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return false;
    const Placement at = session_.Slot(*slot).place;
    return session_.MoveTo(*slot, {StepCoordinate(at.left, dx), StepCoordinate(at.top, dy)}) != at;
}

bool LogoEditor::MoveTextBy(int dx, int dy) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot || session_.Slot(*slot).stamp == nullptr) return false;
    const Placement at = session_.Slot(*slot).textPlace;
    return session_.MoveTextTo(*slot, {StepCoordinate(at.left, dx), StepCoordinate(at.top, dy)}) != at;
}

void LogoEditor::MoveTo(Placement wanted) {
    if (const std::optional<LogoSlot> slot = session_.CurrentSlot()) session_.MoveTo(*slot, wanted);
}

void LogoEditor::MoveTextTo(Placement wanted) {
    if (const std::optional<LogoSlot> slot = session_.CurrentSlot()) session_.MoveTextTo(*slot, wanted);
}

// ---- the text layer ----

TextOutcome LogoEditor::SetText(const TextSettings& settings) {
    const std::optional<LogoSlot> slot = session_.CurrentSlot();
    if (!slot) return {};
    TextSettings wanted = settings;
    // Choosing an explicit place keeps the text where it is now.
    if (wanted.anchor == TextAnchor::free && session_.Slot(*slot).text.anchor != TextAnchor::free) {
        wanted.position = session_.Slot(*slot).textPlace;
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
        if (const char* problem = session_.Slot(static_cast<LogoSlot>(i)).textOutcome.problem) return problem;
    }
    return nullptr;
}

namespace {

std::function<bool(const std::string&)> AskToWriteAnyway(EditorQuestions* questions) {
    if (questions == nullptr) return {};
    return [questions](const std::string& problem) { return questions->ConfirmWriteWithoutBackup(problem); };
}

// Once the logo is written, an old package left on the card goes, and its
// removal is said instead of the advice to remove it.
void RemoveOldPackageAfter(const std::filesystem::path& cardRoot, UserMessages& messages) {
    std::erase(messages, UserMessage{UserMessage::Kind::Info, kTextOldPackageLeft});
    const bool logoWritten = !messages.empty() && messages.front().kind == UserMessage::Kind::Info;
    if (!logoWritten) return;
    for (UserMessage& removal : RemoveOldPackage(cardRoot)) messages.push_back(std::move(removal));
}

}  // namespace

CardPlan LogoEditor::CreatePlan() const {
    // A refusal the window tells before asking for the card ends every
    // other front end's write too, before anything is made.
    if (const char* refusal = CreateRefusal()) return RefusedPlan(refusal);
    return PlanLogoWrite(*session_.Device(), session_.Jobs());
}

UserMessages LogoEditor::Create(const std::filesystem::path& cardRoot, EditorQuestions* questions,
                                const std::string& volumeLabel, const CreateOptions& options) const {
    CardPlan plan = CreatePlan();
    // Refused before the card is touched: nothing to keep either.
    if (!plan.TouchesCard()) return CarryOutCardPlan(cardRoot, std::move(plan));
    const BackupRequest request{backupsFolder_, CatalogueLineOf(*session_.Device()), volumeLabel, {}};
    UserMessages messages = WriteWithBackup(cardRoot, options.backup ? &request : nullptr, AskToWriteAnyway(questions),
                                            [&] { return CarryOutCardPlan(cardRoot, std::move(plan)); });
    if (options.removeOldPackage) RemoveOldPackageAfter(cardRoot, messages);
    return messages;
}

UserMessages LogoEditor::Restore(const BackupEntry& backup, const std::filesystem::path& cardRoot,
                                 EditorQuestions* questions, const std::string& volumeLabel) const {
    if (backup.damaged()) return {{UserMessage::Kind::Warning, kTextBackupDamaged}};
    const BackupRequest request{backupsFolder_, backup.modelLine, volumeLabel, {}};
    return WriteWithBackup(cardRoot, &request, AskToWriteAnyway(questions),
                           [&] { return RestoreBackup(backup, cardRoot); });
}

}  // namespace tavolet
