#include "checker_dialog/word_extent.h"

namespace checker_dialog {

namespace {

bool isLetter(char32_t cp) {
    if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
    if (cp == 0xD7 || cp == 0xF7) return false;  // multiplication and division signs
    return (cp >= 0xC0 && cp <= 0x24F) ||        // Latin-1 letters, Latin Extended-A and -B
           (cp >= 0x300 && cp <= 0x36F) ||       // combining marks
           (cp >= 0x370 && cp <= 0x3FF && cp != 0x37E && cp != 0x387) ||  // Greek
           (cp >= 0x400 && cp <= 0x52F) ||                                // Cyrillic
           (cp >= 0x1E00 && cp <= 0x1FFF);  // Latin Extended Additional, Greek Extended
}

// The code point that starts at `pos`, and its length in bytes; length 0 when the bytes there
// are no valid UTF-8 (such a byte is no letter).
char32_t decodeAt(std::string_view text, std::size_t pos, std::size_t& length) {
    length = 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t n = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 0;
    if (n == 0 || pos + n > text.size()) return 0;
    char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    length = n;
    return cp;
}

// The letter that ends just before `end`: its start, or `end` when none ends there.
std::size_t letterBefore(std::string_view text, std::size_t end) {
    std::size_t start = end;
    for (int back = 0; back < 4 && start > 0; ++back) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
    }
    std::size_t length = 0;
    const char32_t cp = start < end ? decodeAt(text, start, length) : 0;
    return length != 0 && start + length == end && isLetter(cp) ? start : end;
}

}  // namespace

WordExtent wholeWordAround(std::string_view text, WordExtent reported) {
    std::size_t begin = reported.offset;
    std::size_t end = static_cast<std::size_t>(reported.offset) + reported.length;
    if (begin > text.size() || end > text.size()) return reported;
    for (std::size_t before; (before = letterBefore(text, begin)) != begin;) begin = before;
    for (std::size_t length; end < text.size() && isLetter(decodeAt(text, end, length)) && length != 0;)
        end += length;
    return {static_cast<unsigned>(begin), static_cast<unsigned>(end - begin)};
}

}  // namespace checker_dialog
