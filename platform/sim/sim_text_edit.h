// A multi-line edit control in memory: lines end at CR LF, LF or CR (the break
// belongs to neither line), and optionally wrap at a width, as the control wraps
// at its window's width. Positions count bytes.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

class SimTextEdit {
public:
    void setText(std::string text);
    const std::string& text() const { return m_text; }
    // Display lines hold at most `width` bytes, broken after a blank where one fits (blanks
    // right after a full line hang at its end); 0 breaks lines only at line ends.
    void setWrapWidth(int width);
    // A run without a space up to the wrap width is never broken (breaks fall after spaces).
    int longestUnbrokenRun() const { return m_wrapWidth > 0 ? m_wrapWidth : INT_MAX; }

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // Position of the line's first byte; -1 past the last line.
    int lineIndex(int line) const;
    int lineLength(int line) const;
    // Copies at most `capacity` bytes of the line, no break, no terminator; the count.
    int getLine(int line, char* buffer, int capacity) const;
    std::pair<int, int> getSel() const { return {m_selStart, m_selEnd}; }
    // (0, -1) selects everything; positions are clamped to the text.
    void setSel(int start, int end);
    void replaceSel(std::string_view text);
    void scrollCaret();
    int firstVisibleLine() const { return m_firstVisible; }
    // Copies at most capacity - 1 bytes and a NUL; the count copied.
    int getText(char* buffer, int capacity) const;
    // Copies at most `capacity` bytes from position `start`, no terminator; the count
    // copied, 0 past the end (as EM_GETTEXTRANGE of a rich edit).
    int getTextRange(int start, char* buffer, int capacity) const;

private:
    struct Line {
        int start;
        int length;
    };
    void relayout();

    std::string m_text;
    std::vector<Line> m_lines{{0, 0}};
    int m_wrapWidth = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
    int m_firstVisible = 0;
};

}  // namespace sim
