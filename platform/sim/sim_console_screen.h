// The screen of the simulated desktop's console window, as the program in it draws it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A terminal screen as a program draws it with a VT100's control sequences: the part of them
// that curses programs use, enough to read what is on the screen at any moment.
class ConsoleScreen {
public:
    explicit ConsoleScreen(int rows = 24, int columns = 80);

    void feed(std::string_view bytes);
    // The rows, top first, without trailing blanks, joined by '\n'; trailing empty rows dropped.
    std::string text() const;
    std::string row(int index) const;
    bool shows(std::string_view text) const { return this->text().find(text) != std::string::npos; }

private:
    enum class State { ground, escape, csi, osc, oscEscape, charset };
    void print(char ch);
    void control(char ch);
    void escape(char ch);
    void csi(char final);
    void lineFeed();
    void reverseLineFeed();
    void scrollUp(int top, int bottom);
    void scrollDown(int top, int bottom);
    void clearRow(int r, int from, int to);
    int param(std::size_t index, int fallback) const;
    void moveTo(int r, int c);

    int m_rows;
    int m_columns;
    std::vector<std::string> m_cells;
    int m_row = 0;
    int m_col = 0;
    bool m_wrapPending = false;
    int m_top = 0;
    int m_bottom;
    int m_savedRow = 0;
    int m_savedCol = 0;
    State m_state = State::ground;
    std::string m_params;
};

}  // namespace sim
