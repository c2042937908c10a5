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

namespace {

// The words of `text` from `from` on, at most `most` of them (all when 0), appended to `words`.
void collectWords(std::string_view text, std::size_t from, std::size_t most,
                  std::vector<std::string_view>& words) {
    std::size_t i = from;
    std::size_t taken = 0;
    while (i < text.size() && (most == 0 || taken < most)) {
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
        ++taken;
    }
}

// Where the word that holds `at` ends: a window that starts inside a word skips the rest of it.
std::size_t nextWordStart(std::string_view text, std::size_t at) {
    while (at < text.size() && isLetterByte(static_cast<unsigned char>(text[at])) &&
           separatorLength(text, at) == 0)
        ++at;
    return at;
}

}  // namespace

std::vector<std::string_view> sampleWords(std::string_view text, std::size_t most) {
    std::vector<std::string_view> words;
    // A text of a few words a window each is read whole, and every n-th word taken.
    constexpr std::size_t kWindows = 16;
    if (most == 0 || text.size() <= most * 8 * 4) {
        collectWords(text, 0, 0, words);
        if (most == 0 || words.size() <= most) return words;
        std::vector<std::string_view> sample;
        sample.reserve(most);
        for (std::size_t k = 0; k < most; ++k) sample.push_back(words[k * words.size() / most]);
        return sample;
    }
    // A long one in windows spread over its length, so that a text whose language changes part
    // way is judged as a whole, at a cost that does not grow with the text.
    const std::size_t perWindow = (most + kWindows - 1) / kWindows;
    for (std::size_t w = 0; w < kWindows && words.size() < most; ++w) {
        const std::size_t at = w * (text.size() / kWindows);
        collectWords(text, w == 0 ? 0 : nextWordStart(text, at), std::min(perWindow, most - words.size()),
                     words);
    }
    return words;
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
