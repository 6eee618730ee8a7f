#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Fit.h"
#include "imaging/Render.h"
#include "imaging/ViewScale.h"
#include "output/Backup.h"
#include "output/CardPlan.h"
#include "output/UserMessage.h"
#include "session/LogoSession.h"
#include "session/PreviewDrag.h"
#include "session/SettingsByModel.h"
#include "session/SlotSettings.h"
#include "session/ViewZoom.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolet {

// What a command may need the user to answer before it goes on. The front
// end asks in its own way (a box, a page dialog); a test answers directly.
class EditorQuestions {
public:
    virtual ~EditorQuestions() = default;
    // Going back to no model gives up the open pictures.
    virtual bool ConfirmClearPictures() = 0;
    // The model `modelName` (UTF-8) takes no shutdown logo: its picture goes.
    virtual bool ConfirmDropShutdown(const std::string& modelName) = 0;
    // The card's old logo could not be kept (`problem`, filled in): write
    // over it anyway? No, unless the front end asks.
    virtual bool ConfirmWriteWithoutBackup(const std::string& problem) {
        (void)problem;
        return false;
    }
};

// Smooth scaling and accurate tone together: the best-quality toggle.
enum class BestQuality { off, partly, on };

// How the preview shows the levels: at their ideal evenly spaced grays, or
// at the grays the model's panel was measured to show (DeviceInfo::grays).
enum class PreviewView { ideal, reader };

// The view as remembered between runs ("ideal", "reader"), and back; text
// that is neither is none.
const char* PreviewViewSetting(PreviewView view);
std::optional<PreviewView> PreviewViewOfSetting(std::string_view setting);

// The gray to show for each of the 256 grays a preview holds, for the view
// "as on the reader" of `device`: each level's ideal gray becomes its panel
// gray (PanelGrays), grays between two levels' are spread between theirs.
// Empty for a model without measured grays.
std::vector<std::uint8_t> ReaderViewGrays(const DeviceInfo& device);

inline constexpr const char* kReaderViewText = TAVOLET_TR_NOOP("core", "Как на экране книги");
inline constexpr const char* kReaderViewShownText = TAVOLET_TR_NOOP("core", "Вид: как на экране книги");
inline constexpr const char* kIdealViewShownText = TAVOLET_TR_NOOP("core", "Вид: ровные оттенки");
inline constexpr const char* kReaderViewUncalibratedText =
    TAVOLET_TR_NOOP("core",
                    "Оттенки экрана этой модели не измерены. Покажите на книге проверочную таблицу, "
                    "сфотографируйте экран и измерьте его: Карта → «Оттенки экрана по фото…» "
                    "или tavolet-cli calibrate ФОТО --model МОДЕЛЬ --write");

// What the window shows after a command: plain values, nothing to compute.
struct EditorView {
    std::uint64_t revision = 0;  // changes with anything below
    // The model list: 0 is the placeholder, i + 1 the editor's model i.
    std::size_t modelIndex = 0;
    bool twoLogos = false;  // the logo buttons and their check marks show
    LogoSlot currentSlot = LogoSlot::startup;
    std::array<bool, kSlotCount> hasPicture{};  // the check marks
    // Each slot's settings (the rows of the slot settings table); only the
    // current slot's are shown, and Changeable says which take a change.
    std::array<SlotSettings, kSlotCount> settings{};
    // Each slot's SlotState::previewRevision: its pixels changed when this does.
    std::array<std::uint64_t, kSlotCount> previewRevisions{};
    // Each slot's text layer: its settings, whether it is drawn, and
    // SlotState::textRevision.
    std::array<TextSettings, kSlotCount> text{};
    std::array<bool, kSlotCount> hasText{};
    std::array<std::uint64_t, kSlotCount> textRevisions{};
    // The current slot's text: why it is not drawn (a text id, or null), and
    // whether its family was missing and the default one drawn instead.
    const char* textProblem = nullptr;
    bool textFamilyMissing = false;
    bool canEditText = false;  // a model is chosen
    // The session's revision: anything written would differ when this does.
    std::uint64_t sessionRevision = 0;
    bool canOpen = false;    // open, paste, drop
    bool canCreate = false;  // a model and a picture
    bool canTurn = false;    // the current slot holds a picture
    bool canChoose = false;  // scaling, tone and fit, also before a picture
    bool smooth = false;
    bool accurate = false;
    BestQuality bestQuality = BestQuality::off;
    FitMode fit = FitMode::width;
    WidthFitLoss fitLoss;      // the current slot's, for the note that names the whole fit
    std::string instructions;  // in the front end's language
    bool canvasShown = false;
    bool zoomFits = false;   // the whole screen in view, following the view's size
    ViewScale zoom;          // the scale shown now
    ViewScale fittingScale;  // the scale that shows the whole screen
    // The point of the view the last zoom change keeps in place; none: the
    // view's centre.
    std::optional<ViewPoint> zoomAnchor;
    // The view of the levels chosen, the one shown (the reader's only for a
    // model with measured grays), whether it can be chosen now, and the text
    // id saying which is shown; none without a model.
    PreviewView chosenView = PreviewView::ideal;
    PreviewView shownView = PreviewView::ideal;
    bool canShowReaderView = false;
    const char* viewNote = nullptr;
    // The gray to show for each preview gray (ReaderViewGrays); empty: as held.
    std::vector<std::uint8_t> shownGrays;
    bool AdjustmentsEnabled() const { return hasPicture[SlotIndex(currentSlot)]; }
    // Whether the controls of `row` in `slot` take a change now: a model is
    // chosen, a picture is there for a picture's adjustment, and the row
    // applies.
    bool Changeable(const SlotSettingInfo& row, LogoSlot slot) const {
        return canChoose && SettingChangeable(row, settings[SlotIndex(slot)], hasPicture[SlotIndex(slot)]);
    }
    friend bool operator==(const EditorView&, const EditorView&) = default;
};

// Why a model's test pattern was not put in: its screen is too large to draw.
inline constexpr const char* kNoTestPatternText =
    TAVOLET_TR_NOOP("core", "Для экрана этой модели проверочную таблицу не нарисовать");

// How a create goes beyond what the window asks for.
struct CreateOptions {
    // The card's old logo is kept in the backups folder first.
    bool backup = true;
    // Card logo file models: an old firmware package on the card (which the
    // reader may install instead) is removed once the logo is written; its
    // removal is said instead of the advice to remove it.
    bool removeOldPackage = false;
};

// The window's rules over a LogoSession: every command the window (or the
// browser page) offers, and the EditorView it shows afterwards. No widget,
// no Qt: the front ends only pass on the user's wishes and show View().
class LogoEditor {
public:
    // The command line needs no previews (Previews::skipped): what it writes is the only render.
    explicit LogoEditor(std::vector<DeviceInfo> models, Previews previews = Previews::rendered);

    const std::vector<DeviceInfo>& Models() const { return models_; }
    const LogoSession& Session() const { return session_; }
    EditorView View() const;

    // ---- model and slot ----
    // Shows item `index` of the model list (0: the placeholder). A choice
    // that would give up pictures asks first; a No, or an index out of range,
    // keeps the model shown. Returns whether the model changed.
    bool ChooseModel(std::size_t index, EditorQuestions& questions);
    // The chosen model as remembered between runs: its catalogue line
    // (CatalogueLineOf), empty with none chosen.
    std::string ModelSetting() const;
    // The list item (1 for the first model) of the model whose catalogue
    // line is `line`, in full; none when no model has that line.
    std::optional<std::size_t> ModelListIndexOf(std::string_view line) const;
    // Chooses the model remembered as `setting`, as long as that gives up
    // nothing; a line the catalogue no longer holds chooses nothing.
    void RestoreModel(std::string_view setting);
    // The list item of the first model shown by `name` (a name in 1251 and
    // in UTF-8 is one); none when no model is.
    std::optional<std::size_t> ModelListIndexNamed(std::string_view name) const;
    // The catalogue read again after a model was made, changed or taken
    // out: the list becomes `models`. The model shown stays, at its place in
    // the new list. When the list no longer has its line, the model shown by
    // `followerName` (the model saved in its place) takes over, its
    // pictures fitted again and a shutdown logo it has no room for given up;
    // with no such model, the editor goes back to no model.
    void ReplaceModels(std::vector<DeviceInfo> models, std::string_view followerName = {});
    void SelectSlot(LogoSlot slot);
    // The other slot, on a model with two logos.
    void SwitchSlot();

    // ---- pictures ----
    // Puts an opened picture into the current slot; false when no picture
    // can be taken now (see EditorView::canOpen).
    bool PutPicture(Bitmap picture);
    // Puts a picture fitted from `source` (a file, read again for each later
    // fit) into the current slot, turned by `quarterTurns` × 90° clockwise.
    // The reason it could not be read, if any; the slot then keeps what it
    // had. Empty when no picture can be taken now.
    std::optional<std::string> PutPicture(std::shared_ptr<const PictureSource> source, int quarterTurns = 0);
    // Why a turn, a fit or a model change could not read the picture's file
    // again, once; none when nothing failed since the last call.
    std::optional<std::string> TakeFitFailure() { return session_.TakeFitFailure(); }
    // Puts a whole screen in the model's levels into the current slot, to
    // reach the card exactly (LogoSession::PutLevels); false when it cannot.
    bool PutLevels(const LevelPicture& picture);
    // The model's test pattern into the current slot; false without a model
    // or for a screen the pattern cannot be drawn for (kNoTestPatternText).
    bool PutTestPattern();
    // Reads the card's logo for the current model (the frames of logo.bin,
    // or the screen in ZOVIDERE.PAK) and puts each frame into its slot,
    // exactly. A file that does not fit the model gives the check's own
    // words and changes nothing. No messages when it worked.
    UserMessages OpenCardLogo(const std::filesystem::path& cardRoot);

    // The current slot's picture turned by quarterTurns × 90° clockwise.
    void Turn(int quarterTurns);
    // Both on: both off; otherwise both on.
    void ToggleBestQuality();

    // ---- the slot settings of the current slot ----
    // Sets the row `id` of the slot settings table to `value`, when `value`
    // is one of the row's (ValidValue) and a picture is there for a
    // picture's adjustment; the row it turns on goes on too (a method turns
    // dithering on). A row that does not apply now (Applies) is kept for
    // when it does. A choice that fits the picture anew reads its file again
    // (see TakeFitFailure). False when nothing was taken.
    bool Set(std::string_view id, double value);
    // The same with the value as text (ValueOfText): a choice by its name.
    bool Set(std::string_view id, std::string_view value);
    // A value of row `id` remembered from an earlier run, for both slots,
    // pictures or not; nothing else follows from it. Text that is none of
    // the row's values is passed over.
    void RestoreSetting(std::string_view id, double value);
    void RestoreSetting(std::string_view id, std::string_view value);
    // Every row of the current slot back to its default (a screen in levels
    // to kLevelSettings, which keep it exact); a fit that changes reads the
    // picture's file again (see TakeFitFailure).
    void ResetSettings();

    // ---- the settings remembered per model ----
    // Each model's slot settings as last used with it (SettingsByModel's
    // text), the model shown now with what its slots hold now, unless it has
    // none remembered and nothing changed since it was chosen; a slot
    // holding a screen in levels keeps what it had before.
    std::string RememberedSettings() const;
    // Settings remembered from an earlier run: a model chosen afterwards
    // starts from its own, its pictures fitted and rendered by them. A model
    // without any keeps the settings the slots have, as always.
    void RestoreRememberedSettings(std::string_view text);

    // ---- placing ----
    // The drag on the current slot's preview (PreviewDrag's rules); true when it moved.
    void DragPress(DragButton button, int x, int y);
    bool DragMove(int x, int y);
    void DragRelease();
    const PreviewDrag& Drag() const { return drag_; }
    // The arrow keys: by (dx, dy) reader pixels within the clamps; true when it moved.
    bool MoveBy(int dx, int dy);
    // Alt with the arrow keys: the current slot's text layer, likewise.
    bool MoveTextBy(int dx, int dy);
    // The current slot's preview, or its text layer's box, with its top left
    // corner at `wanted`, within the clamps, as a drag there would put it.
    void MoveTo(Placement wanted);
    void MoveTextTo(Placement wanted);

    // ---- the text layer of the current slot ----
    // Replaces its settings (LogoSession::SetText); nothing without a slot.
    TextOutcome SetText(const TextSettings& settings);
    // The front end's rasteriser (LogoSession::SetTextRasterizer).
    void SetTextRasterizer(TextRasterizer* rasterizer);

    // ---- the view ----
    // The canvas's zoom, which follows the model's screen.
    ViewZoom& Zoom() { return zoom_; }
    const ViewZoom& Zoom() const { return zoom_; }
    // The view of the levels; kept while a model without grays is shown.
    void ChooseView(PreviewView view);

    // ---- the create command ----
    // Why no logo can be made for this model (a text id), checked before the
    // card is asked for; none when it can.
    const char* CreateRefusal() const;
    // What writing the logo of what is shown does to a card, step by step
    // (the page carries it out itself); CreateRefusal's text, if any, as a
    // plan that only refuses.
    CardPlan CreatePlan() const;
    // Carries CreatePlan out on the card at `cardRoot`; the messages to
    // show, in order. The card's old logo is backed up first
    // (BackUpCardLogo) unless `options` say not to; when that fails nothing
    // is written unless `questions` (if given) says to write anyway.
    // `volumeLabel` is the card's, for backup.ini, where known.
    UserMessages Create(const std::filesystem::path& cardRoot, EditorQuestions* questions = nullptr,
                        const std::string& volumeLabel = {}, const CreateOptions& options = {}) const;
    // Writes a backup back onto the card, after backing up what the card
    // holds now, as Create does; a damaged backup is refused.
    UserMessages Restore(const BackupEntry& backup, const std::filesystem::path& cardRoot,
                         EditorQuestions* questions = nullptr, const std::string& volumeLabel = {}) const;
    // Where the backups go and are listed from; the user's data folder
    // (UserBackupsFolder) unless set.
    const std::filesystem::path& BackupsFolder() const { return backupsFolder_; }
    void SetBackupsFolder(std::filesystem::path folder) { backupsFolder_ = std::move(folder); }

private:
    void Touch() { ++revision_; }
    SlotSettings SettingsOf(LogoSlot slot) const;
    SettingsByModel::Slots CurrentSettings() const;
    // The settings remembered, those of the model shown now among them.
    SettingsByModel RememberedWithCurrent() const;
    // Gives `slot` these settings: rendered again, or fitted again where the fit changed.
    void ChangeSettings(LogoSlot slot, const SlotSettings& settings);

    std::vector<DeviceInfo> models_;
    LogoSession session_;
    PreviewDrag drag_;
    std::size_t modelIndex_ = 0;
    ViewZoom zoom_;
    SettingsByModel remembered_;
    // The slots' settings when the model shown was chosen.
    SettingsByModel::Slots shownWith_{};
    PreviewView view_ = PreviewView::ideal;
    std::uint64_t revision_ = 0;
    std::filesystem::path backupsFolder_;
};

}  // namespace tavolet
