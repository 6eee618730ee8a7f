#include "text/UserText.h"

#include <atomic>
#include <vector>

namespace tavolet {

namespace {

std::atomic<TextTranslator> translatorInUse{nullptr};

}  // namespace

void SetTextTranslator(TextTranslator translator) { translatorInUse.store(translator); }

std::string Translated(const char* source) {
    const TextTranslator translator = translatorInUse.load();
    return translator ? translator(source) : std::string(source);
}

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> values(arguments);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size()) {
                text += values[index];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

std::string GroupedDigits(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t group = digits.size(); group > 3; group -= 3) digits.insert(group - 3, 1, ' ');
    return digits;
}

}  // namespace tavolet
