/*
 * Keeps a grid of characters up to date from the raw bytes a program writes to its terminal, so
 * that a reader can ask what the window shows. feed runs a small state machine that hands plain
 * characters to print, control bytes to control and finished sequences to escape or csi. These
 * move one shared cursor, edit the cells or scroll the rows between m_top and m_bottom. Text comes
 * out through row and text, which leave the state as it is and can be called between any two
 * feeds.
 */
#include "platform/sim/sim_console_screen.h"

#include <algorithm>

namespace sim {

// Sizes below 1 are raised to 1, so there is at least one cell for the cursor to stand on. The
// scrolling region starts as the whole screen.
ConsoleScreen::ConsoleScreen(int rows, int columns)
    : m_rows(std::max(rows, 1)),
      m_columns(std::max(columns, 1)),
      m_cells(static_cast<std::size_t>(m_rows), std::string(static_cast<std::size_t>(m_columns), ' ')),
      m_bottom(m_rows - 1) {}

// The parser state and the collected parameters are members, so a sequence cut in two by the
// caller's reads carries on in the next call.
void ConsoleScreen::feed(std::string_view bytes) {
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (m_state) {
            case State::ground:
                if (byte == 0x1b)
                    m_state = State::escape;
                else if (byte < 0x20 || byte == 0x7f)
                    control(ch);
                else
                    print(ch);
                break;
            case State::escape:
                escape(ch);
                break;
            case State::csi:
                // A byte from 0x40 to 0x7e ends the sequence. The state returns to ground before
                // csi acts on it, with the parameters still in m_params; bytes past the first 64
                // of those are dropped, which bounds the buffer.
                if (byte >= 0x40 && byte <= 0x7e) {
                    m_state = State::ground;
                    csi(ch);
                } else if (m_params.size() < 64) {
                    m_params += ch;
                }
                break;
            case State::osc:
                // An operating-system command (a window title) ends at BEL or ESC backslash.
                if (byte == 0x07)
                    m_state = State::ground;
                else if (byte == 0x1b)
                    m_state = State::oscEscape;
                break;
            case State::oscEscape:
                // Any byte other than a backslash goes back to the command's text, so a stray ESC
                // does not end it.
                m_state = byte == '\\' ? State::ground : State::osc;
                break;
            case State::charset:
                m_state = State::ground;  // the designated character set is not drawn
                break;
        }
    }
}

void ConsoleScreen::control(char ch) {
    switch (ch) {
        case '\r':
            m_col = 0;
            m_wrapPending = false;
            break;
        case '\n':
        case '\v':
        case '\f':
            lineFeed();
            break;
        case '\b':
            // Backspace moves the cursor and leaves the cell as it was; a program erases by
            // printing a blank over it.
            if (m_col > 0) --m_col;
            m_wrapPending = false;
            break;
        case '\t':
            // Tab stops lie every 8 columns: from column 3 the cursor goes to 8, from 8 to 16, and
            // on an 80-column screen no further than 79.
            m_col = std::min(m_columns - 1, (m_col / 8 + 1) * 8);
            break;
        default:
            break;  // bell, shift in and out: nothing to see
    }
}

// Wrapping is put off until the next character. On 80 columns the 80th character leaves the cursor
// in column 79 with m_wrapPending set, so a full bottom line does not scroll the screen by itself,
// and a carriage return after it stays on the same row.
void ConsoleScreen::print(char ch) {
    if (m_wrapPending) {
        m_col = 0;
        lineFeed();
        m_wrapPending = false;
    }
    m_cells[static_cast<std::size_t>(m_row)][static_cast<std::size_t>(m_col)] = ch;
    if (m_col + 1 < m_columns)
        ++m_col;
    else
        m_wrapPending = true;
}

void ConsoleScreen::escape(char ch) {
    m_state = State::ground;
    switch (ch) {
        case '[':
            // Parameters of the previous sequence are still there and must go before new ones are
            // collected.
            m_params.clear();
            m_state = State::csi;
            break;
        case ']':
            m_state = State::osc;
            break;
        case '(':
        case ')':
        case '*':
        case '+':
            m_state = State::charset;
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            m_col = 0;
            lineFeed();
            break;
        case 'M':
            reverseLineFeed();
            break;
        case '7':
            m_savedRow = m_row;
            m_savedCol = m_col;
            break;
        case '8':
            // Goes through moveTo, which also drops a pending wrap. Without an earlier save this
            // is the top left corner.
            moveTo(m_savedRow, m_savedCol);
            break;
        case 'c':
            *this = ConsoleScreen(m_rows, m_columns);
            break;
        default:
            break;  // keypad modes and the like change nothing on the screen
    }
}

// Reads the parameter at a zero-based index from the semicolon-separated list. With "5;10", index
// 1 gives 10 and index 2 gives the fallback. A missing, empty or zero parameter also gives the
// fallback.
int ConsoleScreen::param(std::size_t index, int fallback) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = m_params.find(';', start);
        if (start == std::string::npos) return fallback;
        ++start;
    }
    int value = 0;
    bool any = false;
    for (std::size_t i = start; i < m_params.size() && m_params[i] != ';'; ++i) {
        if (m_params[i] < '0' || m_params[i] > '9') continue;  // '?' and other markers
        // The cap of 10000 keeps a long run of digits, and the cursor sums made from the result,
        // from overflowing an int.
        value = std::min(value * 10 + (m_params[i] - '0'), 10000);
        any = true;
    }
    return any && value > 0 ? value : fallback;
}

// Positions outside the screen land on its edge, so the cursor can index m_cells without further
// checks. On 24 by 80, a request for row 998 and column 998 ends at 23, 79.
void ConsoleScreen::moveTo(int r, int c) {
    m_row = std::clamp(r, 0, m_rows - 1);
    m_col = std::clamp(c, 0, m_columns - 1);
    m_wrapPending = false;
}

// Blanks the cells from `from` up to but not including `to`; both are clamped, so callers may pass
// an end beyond the row.
void ConsoleScreen::clearRow(int r, int from, int to) {
    std::string& cells = m_cells[static_cast<std::size_t>(r)];
    from = std::clamp(from, 0, m_columns);
    to = std::clamp(to, from, m_columns);
    std::fill(cells.begin() + from, cells.begin() + to, ' ');
}

void ConsoleScreen::csi(char final) {
    if (!m_params.empty() && m_params[0] == '?') {
        return;  // private modes (alternate screen, cursor keys) change nothing drawn
    }
    const int n = param(0, 1);
    switch (final) {
        case 'H':
        case 'f':
            // The sequence counts from 1 and the cells from 0: "5;10H" goes to row 4, column 9,
            // and a bare "H" to the top left.
            moveTo(param(0, 1) - 1, param(1, 1) - 1);
            break;
        case 'A':
            moveTo(m_row - n, m_col);
            break;
        case 'B':
        case 'e':
            moveTo(m_row + n, m_col);
            break;
        case 'C':
        case 'a':
            moveTo(m_row, m_col + n);
            break;
        case 'D':
            moveTo(m_row, m_col - n);
            break;
        case 'd':
            moveTo(n - 1, m_col);
            break;
        case 'G':
        case '`':
            moveTo(m_row, n - 1);
            break;
        case 'J': {
            const int mode = param(0, 0);
            if (mode == 0) {
                clearRow(m_row, m_col, m_columns);
                for (int r = m_row + 1; r < m_rows; ++r) clearRow(r, 0, m_columns);
            } else if (mode == 1) {
                for (int r = 0; r < m_row; ++r) clearRow(r, 0, m_columns);
                // The cell under the cursor belongs to the erased part, hence the + 1.
                clearRow(m_row, 0, m_col + 1);
            } else {
                for (int r = 0; r < m_rows; ++r) clearRow(r, 0, m_columns);
            }
            break;
        }
        case 'K': {
            const int mode = param(0, 0);
            if (mode == 0)
                clearRow(m_row, m_col, m_columns);
            else if (mode == 1)
                clearRow(m_row, 0, m_col + 1);
            else
                clearRow(m_row, 0, m_columns);
            break;
        }
        case 'X':
            clearRow(m_row, m_col, m_col + n);
            break;
        case 'P': {
            std::string& cells = m_cells[static_cast<std::size_t>(m_row)];
            // No more cells than remain to the right can be deleted: at column 78 of 80, a count
            // of 5 becomes 2. The same number of blanks is appended, because each row must keep
            // exactly m_columns cells.
            const int count = std::min(n, m_columns - m_col);
            cells.erase(static_cast<std::size_t>(m_col), static_cast<std::size_t>(count));
            cells.append(static_cast<std::size_t>(count), ' ');
            break;
        }
        case '@': {
            std::string& cells = m_cells[static_cast<std::size_t>(m_row)];
            const int count = std::min(n, m_columns - m_col);
            cells.insert(static_cast<std::size_t>(m_col), static_cast<std::size_t>(count), ' ');
            // Cells pushed past the right edge are lost, which restores the row's width.
            cells.resize(static_cast<std::size_t>(m_columns));
            break;
        }
        case 'L':
            // Inserting lines shifts only the rows from the cursor to the bottom of the region;
            // with the cursor outside the region nothing happens.
            if (m_row >= m_top && m_row <= m_bottom)
                for (int i = 0; i < n; ++i) scrollDown(m_row, m_bottom);
            break;
        case 'M':
            if (m_row >= m_top && m_row <= m_bottom)
                for (int i = 0; i < n; ++i) scrollUp(m_row, m_bottom);
            break;
        case 'r': {
            const int top = param(0, 1) - 1;
            const int bottom = param(1, m_rows) - 1;
            // A region needs at least two rows and must fit the screen, otherwise the old one
            // stays. "5;20r" sets rows 4 to 19, and no parameters mean the whole screen. The
            // cursor goes home in either case.
            if (top >= 0 && bottom < m_rows && top < bottom) {
                m_top = top;
                m_bottom = bottom;
            }
            moveTo(0, 0);
            break;
        }
        default:
            break;  // colours, modes, reports: nothing drawn
    }
}

void ConsoleScreen::scrollUp(int top, int bottom) {
    // Copies from the top down, so each row is read before it is overwritten; scrollDown runs the
    // other way for the same reason.
    for (int r = top; r < bottom; ++r)
        m_cells[static_cast<std::size_t>(r)] = m_cells[static_cast<std::size_t>(r + 1)];
    clearRow(bottom, 0, m_columns);
}

void ConsoleScreen::scrollDown(int top, int bottom) {
    for (int r = bottom; r > top; --r)
        m_cells[static_cast<std::size_t>(r)] = m_cells[static_cast<std::size_t>(r - 1)];
    clearRow(top, 0, m_columns);
}

// Moves down without changing the column. At the region's last row the region scrolls instead; at
// the screen's last row below the region the cursor simply stays.
void ConsoleScreen::lineFeed() {
    m_wrapPending = false;
    if (m_row == m_bottom)
        scrollUp(m_top, m_bottom);
    else if (m_row < m_rows - 1)
        ++m_row;
}

void ConsoleScreen::reverseLineFeed() {
    m_wrapPending = false;
    if (m_row == m_top)
        scrollDown(m_top, m_bottom);
    else if (m_row > 0)
        --m_row;
}

std::string ConsoleScreen::row(int index) const {
    if (index < 0 || index >= m_rows) return {};
    std::string r = m_cells[static_cast<std::size_t>(index)];
    // For a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole string is
    // erased.
    r.erase(r.find_last_not_of(' ') + 1);
    return r;
}

std::string ConsoleScreen::text() const {
    std::string all;
    // Blank rows between text are kept so that lines hold their places: "a", a blank row and "b"
    // give "a\n\nb".
    int lastNonEmpty = -1;
    for (int r = 0; r < m_rows; ++r)
        if (!row(r).empty()) lastNonEmpty = r;
    for (int r = 0; r <= lastNonEmpty; ++r) {
        if (r > 0) all += '\n';
        all += row(r);
    }
    return all;
}

}  // namespace sim
