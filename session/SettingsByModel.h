#pragma once

#include "session/LogoSession.h"
#include "session/SlotSettings.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavolet {

// The slot settings last used with each model, the model known by its
// catalogue line, the most recently used first. The front ends keep them
// between runs as text.
class SettingsByModel {
public:
    using Slots = std::array<SlotSettings, kSlotCount>;
    // As many models as a catalogue holds; the longest unused go first.
    static constexpr std::size_t kMaxModels = 256;

    // The settings kept for the model of catalogue line `line`; null: none.
    const Slots* Find(std::string_view line) const;
    // Keeps `slots` for the model of `line`, as the most recent.
    void Put(std::string_view line, const Slots& slots);
    std::size_t Size() const { return models_.size(); }

    // One line per model: its catalogue line, every byte outside printable
    // ASCII and '%' as %XX; then for each slot a tab and the slot's rows as
    // id=value (ValueText), separated by blanks. Plain ASCII whatever the
    // catalogue's encoding.
    std::string Text() const;
    // The text read back. A line that is not one passes unread, as does a
    // row or a value it no longer knows: that row keeps its default.
    static SettingsByModel FromText(std::string_view text);

private:
    std::vector<std::pair<std::string, Slots>> models_;
};

}  // namespace tavolet
