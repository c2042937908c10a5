/*
 * Keeps a text together with a table of display lines, each a start offset and a length in bytes.
 * Every change of the text or the wrap width rebuilds the whole table through relayout(), since
 * line queries and scrolling rely on it matching the text. The selection is kept ordered and
 * inside the text, which lets replaceSel use it unchecked.
 */
#include "platform/sim/sim_text_edit.h"

#include <algorithm>
#include <cstring>

namespace sim {

void SimTextEdit::setText(std::string text) {
    m_text = std::move(text);
    m_selStart = m_selEnd = 0;
    relayout();
}

void SimTextEdit::setWrapWidth(int width) {
    m_wrapWidth = std::max(0, width);
    relayout();
}

// Each pass handles one paragraph and adds at least one line, so even an empty text has a line. A
// break at the very end adds an empty last line: "ab" with CR LF gives {0,2} and {4,0}.
void SimTextEdit::relayout() {
    m_lines.clear();
    const int n = static_cast<int>(m_text.size());
    int pos = 0;
    while (true) {
        int end = pos;
        while (end < n && m_text[end] != '\r' && m_text[end] != '\n') ++end;
        // Wrap the paragraph [pos, end).
        int start = pos;
        // With width 5, "hello world" is full at the blank, which hangs on, giving {0,6} and
        // {6,5}. With width 7 the cut falls inside "world" and moves back to 6. A word longer than
        // the width is cut at the width.
        while (m_wrapWidth > 0 && end - start > m_wrapWidth) {
            int cut = start + m_wrapWidth;
            if (m_text[cut] == ' ') {
                // The line is full at a word's end; the blanks after it hang at its end.
                while (cut < end && m_text[cut] == ' ') ++cut;
            } else {
                int blank = cut;
                while (blank > start && m_text[blank - 1] != ' ') --blank;
                if (blank > start) cut = blank;  // the blank stays at the end of its line
            }
            // Only hanging blanks were left, so they stay on this line instead of producing an
            // empty one.
            if (cut >= end) break;
            m_lines.push_back({start, cut - start});
            start = cut;
        }
        m_lines.push_back({start, end - start});
        if (end >= n) break;
        pos = end + ((m_text[end] == '\r' && end + 1 < n && m_text[end + 1] == '\n') ? 2 : 1);
    }
    // Keeps the scroll position unless the new layout has too few lines.
    m_firstVisible = std::min(m_firstVisible, lineCount() - 1);
}

int SimTextEdit::lineIndex(int line) const {
    if (line < 0 || line >= lineCount()) return -1;
    return m_lines[static_cast<std::size_t>(line)].start;
}

int SimTextEdit::lineLength(int line) const {
    if (line < 0 || line >= lineCount()) return 0;
    return m_lines[static_cast<std::size_t>(line)].length;
}

int SimTextEdit::getLine(int line, char* buffer, int capacity) const {
    if (line < 0 || line >= lineCount() || capacity <= 0) return 0;
    const auto& l = m_lines[static_cast<std::size_t>(line)];
    const int count = std::min(l.length, capacity);
    std::memcpy(buffer, m_text.data() + l.start, static_cast<std::size_t>(count));
    return count;
}

void SimTextEdit::setSel(int start, int end) {
    const int n = static_cast<int>(m_text.size());
    // Any negative end means the end of the text. Reversed positions are swapped below, so 8 and 3
    // select 3 to 8.
    if (end < 0) end = n;
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    if (start > end) std::swap(start, end);
    m_selStart = start;
    m_selEnd = end;
}

void SimTextEdit::replaceSel(std::string_view text) {
    m_text.replace(static_cast<std::size_t>(m_selStart), static_cast<std::size_t>(m_selEnd - m_selStart),
                   text);
    m_selStart = m_selEnd = m_selStart + static_cast<int>(text.size());
    relayout();
}

void SimTextEdit::scrollCaret() {
    // The last line that starts at or before the caret; lines are in position order.
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), m_selEnd,
                                        [](int pos, const Line& l) { return pos < l.start; });
    m_firstVisible = after == m_lines.begin() ? 0 : static_cast<int>(after - m_lines.begin()) - 1;
}

int SimTextEdit::getText(char* buffer, int capacity) const {
    if (capacity <= 0) return 0;
    // One byte is reserved for the NUL: capacity 4 turns "hello" into "hel" and returns 3.
    const int count = std::min(static_cast<int>(m_text.size()), capacity - 1);
    std::memcpy(buffer, m_text.data(), static_cast<std::size_t>(count));
    buffer[count] = '\0';
    return count;
}

int SimTextEdit::getTextRange(int start, char* buffer, int capacity) const {
    const int n = static_cast<int>(m_text.size());
    if (start < 0 || start >= n || capacity <= 0) return 0;
    const int count = std::min(n - start, capacity);
    std::memcpy(buffer, m_text.data() + start, static_cast<std::size_t>(count));
    return count;
}

}  // namespace sim
