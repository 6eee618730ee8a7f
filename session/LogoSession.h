#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Fit.h"
#include "imaging/LevelPicture.h"
#include "imaging/LogoJob.h"
#include "imaging/PictureSource.h"
#include "imaging/Render.h"
#include "imaging/TextLayer.h"
#include "session/TextSettings.h"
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

// The settings under which every level's preview gray renders to that level
// at every depth: the neutral adjustments, no dithering, the nearest level
// (the classic rule is no identity at some depths).
inline constexpr RenderSettings kLevelSettings{15, 15, false, Tone::accurate};

// What one slot puts on the screen: its settings, its working picture and
// place, its text layer and the place of the layer's box. The pictures are
// shared and never change once made, so that a copy (a snapshot for a
// worker) costs no pixel copies.
struct SlotOutput {
    RenderSettings settings;
    std::shared_ptr<const Bitmap> working;  // fitted to the screen; null when no picture was opened
    Placement place;
    std::shared_ptr<const TextStamp> stamp;  // the text layer as laid onto the screen; null without one
    Placement textPlace;                     // the top left corner of the layer's box
    // The picture is a whole screen in the model's levels, used as it is
    // (LogoSession::PutLevels), and rendered against the ideal grays.
    bool levels = false;
    // The settings the picture is rendered with: a screen in levels takes no
    // tone tools, whatever the slot keeps for a picture after it.
    RenderSettings RenderedSettings() const {
        RenderSettings rendered = settings;
        if (levels) rendered.toneTools = {};
        return rendered;
    }
    // The writers' view of it; valid while this lives.
    LogoJob Job() const { return {RenderedSettings(), working.get(), place, stamp.get(), textPlace, levels}; }
};

// Everything one slot holds, as the session keeps it; read-only outside it.
struct SlotState : SlotOutput {
    // Where the picture is fitted from; null when none.
    std::shared_ptr<const PictureSource> source;
    // How the slot's pictures are fitted, and the turn: 0 to 3 quarter turns
    // clockwise (a new picture starts at 0).
    FitOptions fit;
    int quarterTurns = 0;
    // The source's size, turned, before the fit.
    FitSize pictureSize;
    // The preview in the reader's gray levels (blue = green = red); empty
    // until a picture was put. Its revision changes whenever its pixels do
    // (not when it only moves), so that a front end redraws only then.
    Bitmap preview;
    std::uint64_t previewRevision = 0;
    // The text layer as the user set it, and what became of it.
    TextSettings text;
    TextOutcome textOutcome;
    // The layer's box as the reader shows it (the picture and the screen
    // under it with the text laid on), in preview grays; empty without a
    // layer. Its revision changes whenever its pixels do.
    Bitmap textPreview;
    std::uint64_t textRevision = 0;

    bool HasPicture() const { return working != nullptr; }
    // The picture as opened, where the session keeps it (not for a file);
    // null otherwise.
    const Bitmap* HeldSource() const { return source ? source->Held() : nullptr; }
    // The preview's size: the working picture's, or kEmptyPreviewExtent.
    Extent PreviewExtent() const { return working ? Extent{working->width(), working->height()} : kEmptyPreviewExtent; }
};

struct SessionSnapshot {
    std::uint64_t revision = 0;
    std::optional<DeviceInfo> device;
    std::array<SlotOutput, kSlotCount> outputs;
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
    // A slot with a fit in `fits` takes that choice first, for its picture
    // and the pictures after it.
    void ChooseModel(const DeviceInfo& device, const std::array<std::optional<FitOptions>, kSlotCount>& fits = {});
    // The slots whose pictures choosing `device` would give up, in slot order.
    std::vector<LogoSlot> SlotsLostTo(const DeviceInfo& device) const;
    // Back to no model, as at start: no current slot, no pictures, each
    // preview at its start place. Settings and fit choices stay.
    void ClearModel();
    // True while a slot holds a picture.
    bool HoldsPictures() const;

    // The slot being edited; none until a model is chosen.
    std::optional<LogoSlot> CurrentSlot() const { return currentSlot_; }
    // Makes `slot` current. Changes no picture and renders nothing.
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

    // Turns a slot's picture by `quarterTurns` × 90° clockwise (negative:
    // counter-clockwise) on top of its present turn, and re-fits it from its
    // source as PutPicture does: centred again, with the slot's settings.
    // False, and nothing changes, when the slot has no picture, holds levels
    // (PutLevels) or its source fails (see TakeFitFailure).
    bool Rotate(LogoSlot slot, int quarterTurns);

    // How a slot's pictures are fitted: nearest and width by default. A
    // change fits the slot's source anew (with its turn), centres it and
    // renders it; a slot without a picture keeps the choice for its next one.
    // When the source fails the choice stays as it was (see TakeFitFailure).
    void SetFit(LogoSlot slot, const FitOptions& options);

    // What the width fit costs the slot's picture (WidthFitLossFor), while it
    // is fitted so; none for a screen in levels or another fit.
    WidthFitLoss FitLoss(LogoSlot slot) const;

    // Changes a slot's settings and re-renders its preview.
    void SetSettings(LogoSlot slot, const RenderSettings& settings);

    // Puts a slot's preview at `wanted` after the drag clamps (left, top,
    // right, bottom edge in this order). Returns where it went. Without a
    // model it stays where it is.
    Placement MoveTo(LogoSlot slot, Placement wanted);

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
    // Puts the layer's box at `wanted` after the picture's clamps; the anchor
    // becomes that explicit place. Returns where it went.
    Placement MoveTextTo(LogoSlot slot, Placement wanted);
    // True while a slot the model's output takes holds a text layer.
    bool HoldsText() const;

    // What `slot` holds now.
    const SlotState& Slot(LogoSlot slot) const { return slots_[SlotIndex(slot)]; }
    // Why the last fit from a source failed, once; none when it did not.
    std::optional<std::string> TakeFitFailure() { return std::exchange(fitFailure_, std::nullopt); }

    // The slots the model's output takes, in slot order: the startup slot for
    // a firmware package, both for card logo files. Empty without a model.
    std::vector<LogoJob> Jobs() const;

    std::uint64_t Revision() const { return revision_; }
    SessionSnapshot Snapshot() const;

private:
    void Render(SlotState& slot);
    // Fits `source` into the slot with this turn and fit choice, centred;
    // false, with the slot unchanged and the reason kept, when that fails.
    bool Fit(SlotState& slot, const PictureSource& source, int quarterTurns, const FitOptions& options);
    // Gives up the slot's picture; the empty preview goes back to its start place.
    void Empty(LogoSlot slot);
    SlotState& At(LogoSlot slot) { return slots_[SlotIndex(slot)]; }
    // Draws the slot's text layer again for the model, then places it.
    void DrawText(SlotState& slot);
    void PlaceText(SlotState& slot);
    // The text's box over the picture under it, in preview grays.
    void ComposeText(SlotState& slot);

    Previews previews_ = Previews::rendered;
    std::optional<std::string> fitFailure_;
    std::optional<DeviceInfo> device_;
    TextRasterizer* rasterizer_ = nullptr;
    std::optional<LogoSlot> currentSlot_;
    std::array<SlotState, kSlotCount> slots_;
    std::uint64_t revision_ = 0;
};

// A sum of screen coordinates, made in 64 bits (the catalogue's numbers are
// arbitrary 32-bit values), brought back into a range where later sums
// cannot overflow either.
int ToCoordinate(std::int64_t value);

// The slots a model's output takes: 1 for a firmware package, 2 otherwise.
std::size_t OutputSlotCount(const DeviceInfo& device);

}  // namespace tavolet
