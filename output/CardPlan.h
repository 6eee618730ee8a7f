#pragma once

// A write onto the card as the steps every front end carries out in the same
// order: the desktop with its crash-safe file layer (CarryOutCardPlan in
// CardWriters.h), the browser page with the File System Access API. The plan
// is made without the card; only carrying it out touches it.

#include "catalogue/DeviceInfo.h"
#include "imaging/LogoJob.h"
#include "output/UserMessage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavolet {

// One file the plan writes; paths are relative to the card's root, '/'
// between folders.
struct CardPlanFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
    // The package goes to the card as its header, then its payload: the
    // first `headerBytes` bytes in one write, the rest in a second. 0: one write.
    std::size_t headerBytes = 0;
    // What the user is told when it cannot be written whole (a text id).
    const char* writeFailure = kTextNoRoom;
    // logo.md5: the MD5 of files[*digestOf] in 32 hex digits, taken while
    // that file is staged; `bytes` stay empty until then (TakeDigests).
    std::optional<std::size_t> digestOf;
};

enum class CardAction {
    MakeFolder,  // `path`, a folder, made where it is missing
    Remove,      // `path` removed where it is there; a failure passes unsaid
    Stage,       // file `file` written whole under `temporary`, flushed, synced and closed
    Verify,      // `temporary` read back and compared with file `file`
    Replace,     // `temporary` takes the place of `path`
    Refuse,      // the write ends here with `refusal`
};

// "make-folder", "remove", "stage", "verify", "replace", "refuse": the
// action as the page and the tests name it.
const char* CardActionName(CardAction action);

struct CardStep {
    CardAction action = CardAction::Refuse;
    std::string path;
    std::string temporary;  // Stage, Verify, Replace
    std::size_t file = 0;   // Stage, Verify, Replace: index into CardPlan::files
    // Verify: a difference is told after the replace instead of keeping the
    // file off the card.
    bool replaceAnyway = false;
    std::string refusal;  // Refuse: a text id
    friend bool operator==(const CardStep&, const CardStep&) = default;
};

// After any failure every file staged and not yet in place is removed; the
// failure's warning is the one message. A plan that went through says
// kTextWritten; one without steps writes and says nothing.
struct CardPlan {
    // The card's old logo, kept before anything is written: each group only
    // when all its files are there (logo.bin with logo.md5; ZOVIDERE.PAK).
    std::vector<std::vector<std::string>> keep;
    std::vector<CardPlanFile> files;
    std::vector<CardStep> steps;
    // An older kind of logo the new one leaves on the card: after a write
    // that went through, the last of these, when it is on the card, is told
    // (kTextOldPackageLeft), and on request all are removed in this order.
    std::vector<std::string> removableOnRequest;

    // False for a plan refused before anything on the card is touched.
    bool TouchesCard() const;
    // The text the plan ends with instead of writing; none when it writes.
    std::optional<std::string> Refusal() const;
};

// The groups CardPlan::keep lists, whatever is written.
const std::vector<std::vector<std::string>>& CardLogoFileGroups();
// Their files one after the other: every file a card's logo is made of.
std::vector<std::string> CardLogoFiles();
bool IsCardLogoFile(const std::string& path);

// The old package and its list, in the order of their removal: the list
// first, as without its package it would point the reader at nothing.
const std::vector<std::string>& OldPackageFiles();

// True when `device`'s screen gives a framebuffer the writers can fill: a
// depth with a pixel layout and a size of at least one byte, at most
// kMaxFramebufferBytes. Other screens are refused before the card is touched.
bool CanWriteLogo(const DeviceInfo& device);

// The plan of a create: `jobs` (one per slot of the model's kind, startup
// first; a missing one is an empty slot, extra ones are not used) rendered
// and written in the form the kind takes. Renders into the plan's own bytes.
CardPlan PlanLogoWrite(const DeviceInfo& device, std::span<const LogoJob> jobs);

// The same by kind, with the framebuffer size given, checked against the
// model's before anything else.
// <card>/jinke/logo/logo.bin and logo.md5: both staged and read back before
// either takes its name, so that the reader never finds half a pair.
CardPlan PlanCardLogoFiles(const DeviceInfo& device, std::int32_t frameSize, const LogoJob& startup,
                           const LogoJob& shutdown);
// <card>/ZOVIDERE.PAK; ZOVIDERE.LST is removed once the new package has
// taken its name, so that a failed write leaves the old package with its
// list. A package that fails its check still takes its name, and the
// check's warning says so.
CardPlan PlanPackage(const DeviceInfo& device, std::int32_t frameSize, const LogoJob& startup);

// Files given as they are (a backup written back): logo.bin with logo.md5
// (without one, its digest is taken), or ZOVIDERE.PAK, by the same steps.
CardPlan PlanLogoFileBytes(std::vector<std::uint8_t> logoBin, std::optional<std::vector<std::uint8_t>> logoMd5);
CardPlan PlanPackageBytes(std::vector<std::uint8_t> package);
// `later`'s files and steps after `plan`'s; what `later` leaves on the card
// is what the whole leaves.
void AppendPlan(CardPlan& plan, CardPlan later);

// A plan that only refuses, with `text`.
CardPlan RefusedPlan(std::string text);

// Fills in the digests the plan leaves to be taken on the way.
void TakeDigests(CardPlan& plan);

}  // namespace tavolet
