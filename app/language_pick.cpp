#include "app/language_pick.h"

#include <algorithm>

namespace app {

namespace {

// Bytes that end a word although they are not ASCII: the UTF-8 forms of no-break space,
// guillemets, general punctuation (dashes, curly quotes) and the like.
std::size_t separatorLength(std::string_view text, std::size_t i) {
    const auto b = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned c = b(i);
    if (c == 0xC2 && b(i + 1) >= 0xA0 && b(i + 1) <= 0xBF) return 2;    // U+00A0..U+00BF
    if (c == 0xC3 && b(i + 1) == 0x97) return 2;                        // ×
    if (c == 0xE2 && (b(i + 1) == 0x80 || b(i + 1) == 0x81)) return 3;  // U+2000..U+207F
    if (c == 0xE3 && b(i + 1) == 0x80 && b(i + 2) <= 0x82) return 3;    // ideographic space and stops
    return 0;
}

bool isLetterByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

}  // namespace

std::vector<std::string_view> sampleWords(std::string_view text, std::size_t most) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!isLetterByte(c) || separatorLength(text, i) > 0) {
            const std::size_t skip = separatorLength(text, i);
            i += skip ? skip : 1;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size()) {
            const auto d = static_cast<unsigned char>(text[i]);
            if (isLetterByte(d) && separatorLength(text, i) == 0) {
                ++i;
            } else if (d == '\'' && i + 1 < text.size() &&
                       isLetterByte(static_cast<unsigned char>(text[i + 1])) &&
                       separatorLength(text, i + 1) == 0) {
                ++i;  // l'école, don't
            } else {
                break;
            }
        }
        words.push_back(text.substr(start, i - start));
    }
    if (words.size() <= most || most == 0) return words;
    // Every n-th word, so that a text whose language changes part way is judged as a whole.
    std::vector<std::string_view> sample;
    sample.reserve(most);
    for (std::size_t k = 0; k < most; ++k) sample.push_back(words[k * words.size() / most]);
    return sample;
}

std::string pickDictionary(const std::vector<DictionaryScore>& scores, std::size_t words,
                           const std::string& localeDictionary) {
    const DictionaryScore* best = nullptr;
    for (const auto& s : scores) {
        if (!best || s.misspelled < best->misspelled ||
            (s.misspelled == best->misspelled && s.dictionary == localeDictionary))
            best = &s;
    }
    if (!best || words == 0 || best->misspelled >= words) return localeDictionary;
    return best->dictionary;
}

std::vector<std::string> installedAmong(const std::vector<std::string>& among,
                                        const std::vector<std::string>& installed) {
    std::vector<std::string> out;
    for (const auto& name : among)
        if (std::find(installed.begin(), installed.end(), name) != installed.end() &&
            std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(name);
    return out;
}

}  // namespace app
