#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Fit.h"
#include "imaging/LevelPicture.h"
#include "imaging/LogoJob.h"
#include "imaging/PictureSource.h"
#include "imaging/Render.h"
#include "imaging/TextLayer.h"
#include "text/UserText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavolet {

enum class LogoSlot { startup = 0, shutdown = 1 };
inline constexpr std::size_t kSlotCount = 2;
inline constexpr std::size_t SlotIndex(LogoSlot slot) { return static_cast<std::size_t>(slot); }

// Size of a slot's preview on the reader's screen, in screen pixels.
struct Extent {
    int width = 0;
    int height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};

// Before a picture is opened, a slot's preview is an empty square at its own
// start place; it can already be dragged.
inline constexpr Extent kEmptyPreviewExtent{105, 105};
inline constexpr Placement kStartupStartPlace{48, 32};
inline constexpr Placement kShutdownStartPlace{168, 32};

// Where a slot's text layer lies: centred across the screen at the top, the
// middle or the bottom, or by default just above the model's message area
// (at the bottom when it has none); or at an explicit place (dragged, moved
// with the keys, or given).
enum class TextAnchor { standard, top, middle, bottom, free };

// Room between a text layer and the screen's edge or the message area.
inline constexpr int kTextMargin = 8;
inline constexpr int kDefaultTextSize = 32;

// A slot's text layer as the user set it. An empty text is no layer.
struct TextSettings {
    std::string text;  // UTF-8, lines broken at '\n'
    std::string family = kDefaultTextFamily;
    int size = kDefaultTextSize;  // the font's pixel size on the reader's screen
    bool bold = false;
    TextAlign align = TextAlign::center;
    TextInk ink = TextInk::black;
    TextPlate plate = TextPlate::none;
    TextAnchor anchor = TextAnchor::standard;
    Placement position;  // the box's top left corner, for TextAnchor::free
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// What became of a slot's text settings: the text id of the refusal (the
// layer is then not drawn nor written), and whether the family was missing
// and the default one drawn instead.
struct TextOutcome {
    const char* problem = nullptr;
    bool familyMissing = false;
};

inline constexpr const char* kTextTextTooLarge =
    TAVOLET_TR_NOOP("core", "Текст не помещается на экране: уменьшите размер или сократите текст");
inline constexpr const char* kTextTextInvalid = TAVOLET_TR_NOOP("core", "Текст не в кодировке UTF-8");
inline constexpr const char* kTextTextSize = TAVOLET_TR_NOOP("core", "Размер текста должен быть от 6 до 400 точек");
inline constexpr const char* kTextNoFonts = TAVOLET_TR_NOOP("core", "Текст нельзя нарисовать: нет шрифтов");
// The settings under which every level's preview gray renders to that level
// at every depth: neutral brightness and contrast, no dithering, the
// nearest level (the classic rule is no identity at some depths).
inline constexpr RenderSettings kLevelSettings{15, 15, false, Tone::accurate};

// Which mouse button a drag event comes from: only the left one drags.
enum class DragButton { left, other };

// What one slot holds, frozen for a worker: the pictures are shared and never
// change once made, so a snapshot costs no pixel copies.
struct SlotSnapshot {
    std::shared_ptr<const Bitmap> working;  // null when no picture was opened
    RenderSettings settings;
    Placement place;
    std::shared_ptr<const TextStamp> text;  // null without a text layer
    Placement textPlace;
};

struct SessionSnapshot {
    std::uint64_t revision = 0;
    std::optional<DeviceInfo> device;
    std::array<SlotSnapshot, kSlotCount> slotStates;
    // The jobs of the snapshot's slots, as LogoSession::Jobs() gives them;
    // valid while the snapshot lives.
    std::vector<LogoJob> Jobs() const;
};

// Whether the session draws each slot's preview. The command line needs none:
// the writer's pass is then the only render.
enum class Previews { rendered, skipped };

// What the user is working on: the chosen reader model, the slot being
// edited, and per slot the picture as opened (its source), the working
// picture fitted to the screen, the settings, the place on the screen and the
// preview in the reader's gray levels. The window and the command line are
// front ends over it; nothing here knows about either.
//
// Every change bumps Revision(), so that work done on a snapshot can be told
// to be outdated. Previews are rendered into buffers the session keeps, so a
// settings change allocates nothing once a slot has rendered.
class LogoSession {
public:
    explicit LogoSession(Previews previews = Previews::rendered);

    // The model; none until the first ChooseModel.
    const DeviceInfo* Device() const { return device_ ? &*device_ : nullptr; }
    // Makes `device` the model and the startup slot current, at any time.
    // Each slot's picture is fitted to the new screen again from its source,
    // with its turn and fit choice, centred and rendered with its settings,
    // as opening it does; one whose source fails (a file gone) gives up its
    // picture and leaves the reason for TakeFitFailure. A slot the model's output does not take (the
    // shutdown slot of a one-logo model) gives up its picture, its preview
    // going back to its start place; its settings and fit choice stay.
    void ChooseModel(const DeviceInfo& device);
    // The slots whose pictures choosing `device` would give up, in slot order.
    std::vector<LogoSlot> SlotsLostTo(const DeviceInfo& device) const;
    // Back to no model, as at start: no current slot, no pictures, each
    // preview at its start place. Settings and fit choices stay.
    void ClearModel();
    // True while a slot holds a picture.
    bool HoldsPictures() const;

    // The slot being edited; none until a model is chosen.
    std::optional<LogoSlot> CurrentSlot() const { return currentSlot_; }
    // Makes `slot` current. Ends a drag. Changes no picture and renders nothing.
    void SelectSlot(LogoSlot slot);

    // Puts a decoded picture into `slot` (model needed; false without one):
    // keeps it as the slot's source, fits it to the screen, centres it and
    // renders the preview with the slot's settings, which stay as they were.
    bool PutPicture(LogoSlot slot, Bitmap source);
    // The same for a picture that is fitted from `source` (a file read again
    // at each fit), turned by `quarterTurns` from the start. Returns why it
    // could not be fitted; the slot then keeps what it had. Without a model
    // nothing happens and the answer is empty.
    std::optional<std::string> PutPicture(LogoSlot slot, std::shared_ptr<const PictureSource> source,
                                          int quarterTurns = 0);

    // Puts a whole screen given in the model's levels into `slot` (the
    // card's logo read back, the test pattern): it covers the screen at 0,0
    // and is neither scaled nor turned, and the slot's settings become
    // kLevelSettings, under which every gray renders to its own level, so
    // the card gets the levels exactly, whatever the settings were. False, and
    // nothing changes, without a model or when the picture does not fit its
    // screen (FitsScreen). Settings changed afterwards apply as to any
    // picture; choosing another model keeps it exact only when the screen
    // and depth stay the same, else it is fitted as any picture.
    bool PutLevels(LogoSlot slot, const LevelPicture& picture);
    // True while the slot holds such a picture.
    bool HoldsLevels(LogoSlot slot) const { return slots_[SlotIndex(slot)].exact; }

    // Turns a slot's picture by `quarterTurns` × 90° clockwise (negative:
    // counter-clockwise) on top of its present turn, and re-fits it from its
    // source as PutPicture does: centred again, with the slot's settings.
    // False, and nothing changes, when the slot has no picture, holds levels
    // (PutLevels) or its source fails (see TakeFitFailure).
    bool Rotate(LogoSlot slot, int quarterTurns);
    // The slot's turn: 0 to 3 quarter turns clockwise. A new picture starts
    // at 0.
    int QuarterTurns(LogoSlot slot) const { return slots_[SlotIndex(slot)].quarterTurns; }

    // How a slot's pictures are fitted: nearest and width by default. A
    // change fits the slot's source anew (with its turn), centres it and
    // renders it; a slot without a picture keeps the choice for its next one.
    // When the source fails the choice stays as it was (see TakeFitFailure).
    void SetFit(LogoSlot slot, const FitOptions& options);
    const FitOptions& FitChoice(LogoSlot slot) const { return slots_[SlotIndex(slot)].fit; }

    // What the width fit costs the slot's picture (WidthFitLossFor), while it
    // is fitted so; none for a screen in levels or another fit.
    WidthFitLoss FitLoss(LogoSlot slot) const;

    // Changes a slot's settings and re-renders its preview.
    void SetSettings(LogoSlot slot, const RenderSettings& settings);
    const RenderSettings& Settings(LogoSlot slot) const { return slots_[SlotIndex(slot)].settings; }

    // Puts a slot's preview at `wanted` after the drag clamps (left, top,
    // right, bottom edge in this order). Returns where it went. Without a
    // model it stays where it is.
    Placement MoveTo(LogoSlot slot, Placement wanted);
    Placement Position(LogoSlot slot) const { return slots_[SlotIndex(slot)].place; }
    // The preview's size: the working picture's, or kEmptyPreviewExtent.
    Extent PreviewExtent(LogoSlot slot) const;

    // True when the slot's picture leaves a mark in the model's message area:
    // a preview pixel there, at its present place, that is not the white of
    // the screen around the picture. The reader writes its messages there.
    bool CoversMessageArea(LogoSlot slot) const;

    // ---- the text layer ----
    // The rasteriser the text layers are drawn with (the front end's; it
    // must outlive the session). Without one no text is drawn.
    void SetTextRasterizer(TextRasterizer* rasterizer);
    // Changes a slot's text layer: drawn again and placed by its anchor (an
    // explicit place within the clamps). Settings that cannot be drawn are
    // kept, with the refusal, and leave no layer.
    TextOutcome SetText(LogoSlot slot, const TextSettings& settings);
    const TextSettings& Text(LogoSlot slot) const { return slots_[SlotIndex(slot)].text; }
    const TextOutcome& TextState(LogoSlot slot) const { return slots_[SlotIndex(slot)].textOutcome; }
    // The layer as laid onto the screen; null without one.
    const TextStamp* TextLayer(LogoSlot slot) const { return slots_[SlotIndex(slot)].stamp.get(); }
    // The box's top left corner on the screen.
    Placement TextPosition(LogoSlot slot) const { return slots_[SlotIndex(slot)].textPlace; }
    // Puts the layer's box at `wanted` after the picture's clamps; the anchor
    // becomes that explicit place. Returns where it went.
    Placement MoveTextTo(LogoSlot slot, Placement wanted);
    // The box as the reader shows it (the picture and the screen under it
    // with the text laid on), in preview grays; empty without a layer.
    const Bitmap& TextPreview(LogoSlot slot) const { return slots_[SlotIndex(slot)].textPreview; }
    // Changes whenever TextPreview's pixels do.
    std::uint64_t TextRevision(LogoSlot slot) const { return slots_[SlotIndex(slot)].textRevision; }
    // True while a slot the model's output takes holds a text layer.
    bool HoldsText() const;

    // The drag rules on the current slot's preview. x and y are in screen
    // pixels relative to the preview's top left corner. A press of any button
    // sets the grab point, the left one starts a drag; a move while dragging
    // puts the grabbed point at (x, y) within the clamps; a release of any
    // button ends the drag. A press on the current slot's text layer drags
    // the layer instead. Return true when the preview moved.
    void DragPress(DragButton button, int x, int y);
    bool DragMove(int x, int y);
    void DragRelease();
    bool Dragging() const { return dragging_; }
    int DragOriginX() const { return dragOriginX_; }
    int DragOriginY() const { return dragOriginY_; }

    bool HasPicture(LogoSlot slot) const { return slots_[SlotIndex(slot)].working != nullptr; }
    // Where the slot's picture is fitted from; null when none.
    const std::shared_ptr<const PictureSource>& SourceOf(LogoSlot slot) const { return slots_[SlotIndex(slot)].source; }
    // The picture as opened, where the session keeps it (not for a file);
    // null otherwise.
    const Bitmap* Source(LogoSlot slot) const {
        const PictureSource* source = SourceOf(slot).get();
        return source ? source->Held() : nullptr;
    }
    // Why the last fit from a source failed, once; none when it did not.
    std::optional<std::string> TakeFitFailure() { return std::exchange(fitFailure_, std::nullopt); }
    // The picture fitted to the screen; null when none.
    const Bitmap* Working(LogoSlot slot) const { return slots_[SlotIndex(slot)].working.get(); }
    // The preview in the reader's gray levels (blue = green = red); empty
    // until a picture was put.
    const Bitmap& Preview(LogoSlot slot) const { return slots_[SlotIndex(slot)].preview; }
    // For a front end that draws into the preview itself (tests of painting).
    Bitmap& MutablePreview(LogoSlot slot) { return slots_[SlotIndex(slot)].preview; }
    // Changes whenever the slot's preview pixels do (not when it only moves),
    // so that a front end redraws only then.
    std::uint64_t PreviewRevision(LogoSlot slot) const { return slots_[SlotIndex(slot)].previewRevision; }

    // The slots the model's output takes, in slot order: the startup slot for
    // a firmware package, both for card logo files. Empty without a model.
    std::vector<LogoJob> Jobs() const;

    std::uint64_t Revision() const { return revision_; }
    SessionSnapshot Snapshot() const;

private:
    struct Slot {
        std::shared_ptr<const PictureSource> source;
        std::shared_ptr<const Bitmap> working;
        FitSize pictureSize;  // the source's, turned, before the fit
        Bitmap preview;
        RenderSettings settings;
        FitOptions fit;
        Placement place;
        int quarterTurns = 0;
        std::uint64_t previewRevision = 0;
        TextSettings text;
        TextOutcome textOutcome;
        std::shared_ptr<const TextStamp> stamp;
        Placement textPlace;
        Bitmap textPreview;
        std::uint64_t textRevision = 0;
        bool exact = false;  // the source is a screen in levels, used as it is
    };

    void Render(Slot& slot);
    // Fits `source` into the slot with this turn and fit choice, centred;
    // false, with the slot unchanged and the reason kept, when that fails.
    bool Fit(Slot& slot, const PictureSource& source, int quarterTurns, const FitOptions& options);
    // Gives up the slot's picture; the empty preview goes back to its start place.
    void Empty(LogoSlot slot);
    Slot& At(LogoSlot slot) { return slots_[SlotIndex(slot)]; }
    // Draws the slot's text layer again for the model, then places it.
    void DrawText(Slot& slot);
    void PlaceText(Slot& slot);
    // The text's box over the picture under it, in preview grays.
    void ComposeText(Slot& slot);

    Previews previews_ = Previews::rendered;
    std::optional<std::string> fitFailure_;
    std::optional<DeviceInfo> device_;
    TextRasterizer* rasterizer_ = nullptr;
    bool draggingText_ = false;
    std::optional<LogoSlot> currentSlot_;
    std::array<Slot, kSlotCount> slots_;
    bool dragging_ = false;
    int dragOriginX_ = 0;
    int dragOriginY_ = 0;
    std::uint64_t revision_ = 0;
};

// The slots a model's output takes: 1 for a firmware package, 2 otherwise.
std::size_t OutputSlotCount(const DeviceInfo& device);

}  // namespace tavolet
