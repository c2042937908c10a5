/*
 * Keeps an edit's UTF-16 text, its byte map and its line starts in step through a replacement. The
 * line data is built by makeLines; until then replace updates only the text and the map, and
 * afterwards it shifts the later line starts or, when a line break may be involved, rebuilds them
 * all.
 */
#include "platform/win32/win32_edit_text.h"

#include <algorithm>

namespace win32desk {

namespace {

bool isHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool hasLineBreakByte(std::string_view bytes) {
    return bytes.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

// The map reads the member `text`, since `units` is already moved from; `text` must stay declared
// before `map`.
EditText::EditText(std::u16string units) : text(std::move(units)), map(text) {}

void EditText::makeLines() {
    bytes = utf16ToUtf8(text);
    lineStarts.assign(1, 0);
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
        lineStarts.push_back(static_cast<int>(at + 2));
    hasLines = true;
}

bool EditText::replace(int start, int end, std::u16string_view inserted) {
    const int units = map.units();
    if (start < 0 || end < start || end > units) return false;
    const auto s = static_cast<std::size_t>(start);
    const auto e = static_cast<std::size_t>(end);
    // Each edge, before and after, must fall between characters: a pair cut or joined maps
    // differently from its halves.
    if (s > 0 && isHigh(text[s - 1]) &&
        ((s < text.size() && isLow(text[s])) || (!inserted.empty() && isLow(inserted.front()))))
        return false;
    if (e < text.size() && isLow(text[e]) &&
        ((e > 0 && isHigh(text[e - 1])) || (!inserted.empty() && isHigh(inserted.back()))))
        return false;
    // Half a pair at either end of the insertion is refused whatever its neighbours are.
    if (!inserted.empty() && (isLow(inserted.front()) || isHigh(inserted.back()))) return false;

    // Both offsets are taken before the map changes, as they index the old `bytes`.
    const int byteStart = map.byteOf(start);
    const int byteEnd = map.byteOf(end);
    const std::string added = utf16ToUtf8(inserted);
    map.replace(start, end, PositionMap(inserted));
    text.replace(s, e - s, inserted);
    if (!hasLines) return true;
    const std::string_view removed(bytes.data() + byteStart, static_cast<std::size_t>(byteEnd - byteStart));
    // A line break in or next to the change: the lines are found again.
    const bool breaks = hasLineBreakByte(removed) || hasLineBreakByte(added) ||
                        (byteStart > 0 && bytes[static_cast<std::size_t>(byteStart) - 1] == '\r') ||
                        (static_cast<std::size_t>(byteEnd) < bytes.size() &&
                         bytes[static_cast<std::size_t>(byteEnd)] == '\n');
    bytes.replace(static_cast<std::size_t>(byteStart), removed.size(), added);
    if (breaks) {
        makeLines();
        return true;
    }
    // A line starting exactly at byteStart keeps its start; only later ones move. In "a\r\nb" the
    // starts are 0 and 3; replacing "a" with a two-byte character gives delta 1 and starts 0 and
    // 4.
    const int delta = static_cast<int>(added.size()) - static_cast<int>(removed.size());
    for (auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), byteStart); it != lineStarts.end();
         ++it)
        *it += delta;
    return true;
}

}  // namespace win32desk
