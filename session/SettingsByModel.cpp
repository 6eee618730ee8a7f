#include "session/SettingsByModel.h"

#include <algorithm>
#include <optional>

namespace tavolet {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool Escaped(unsigned char c) { return c <= ' ' || c >= 0x7F || c == '%'; }

std::string EscapedLine(std::string_view line) {
    std::string text;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (Escaped(byte)) {
            text += '%';
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<int> HexDigit(char c) {
    const char* found = std::find(std::begin(kHex), std::end(kHex) - 1, c);
    if (found == std::end(kHex) - 1) return std::nullopt;
    return static_cast<int>(found - kHex);
}

std::optional<std::string> UnescapedLine(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (Escaped(static_cast<unsigned char>(text[i]))) return std::nullopt;
            line += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const std::optional<int> high = HexDigit(text[i + 1]);
        const std::optional<int> low = HexDigit(text[i + 2]);
        if (!high || !low) return std::nullopt;
        line += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return line;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string SlotText(const SlotSettings& settings) {
    std::string text;
    for (const SlotSettingInfo& row : SlotSettingsTable()) {
        if (!text.empty()) text += ' ';
        text += row.id;
        text += '=';
        text += ValueText(row, row.reach.get(settings));
    }
    return text;
}

SlotSettings SlotOfText(std::string_view text) {
    SlotSettings settings;
    for (const std::string_view item : Split(text, ' ')) {
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) continue;
        const SlotSettingInfo* row = FindSlotSetting(item.substr(0, equals));
        if (row == nullptr) continue;
        if (const std::optional<double> value = ValueOfText(*row, item.substr(equals + 1)))
            row->reach.put(settings, *value);
    }
    return settings;
}

}  // namespace

const SettingsByModel::Slots* SettingsByModel::Find(std::string_view line) const {
    const auto found =
        std::find_if(models_.begin(), models_.end(), [line](const auto& model) { return model.first == line; });
    return found == models_.end() ? nullptr : &found->second;
}

void SettingsByModel::Put(std::string_view line, const Slots& slots) {
    std::erase_if(models_, [line](const auto& model) { return model.first == line; });
    models_.insert(models_.begin(), {std::string(line), slots});
    if (models_.size() > kMaxModels) models_.resize(kMaxModels);
}

std::string SettingsByModel::Text() const {
    std::string text;
    for (const auto& [line, slots] : models_) {
        text += EscapedLine(line);
        for (const SlotSettings& slot : slots) text += '\t' + SlotText(slot);
        text += '\n';
    }
    return text;
}

SettingsByModel SettingsByModel::FromText(std::string_view text) {
    SettingsByModel read;
    for (const std::string_view lineText : Split(text, '\n')) {
        if (read.models_.size() == kMaxModels) break;
        const std::vector<std::string_view> fields = Split(lineText, '\t');
        if (fields.size() != 1 + kSlotCount) continue;
        const std::optional<std::string> line = UnescapedLine(fields[0]);
        if (!line || line->empty() || read.Find(*line) != nullptr) continue;
        Slots slots{};
        for (std::size_t i = 0; i < kSlotCount; ++i) slots[i] = SlotOfText(fields[1 + i]);
        read.models_.emplace_back(*line, slots);
    }
    return read;
}

}  // namespace tavolet
