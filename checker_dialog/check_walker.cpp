#include "checker_dialog/check_walker.h"

#include <algorithm>
#include <cstring>

#include "checker_dialog/word_extent.h"

namespace checker_dialog {

namespace {

// Where the text may be cut without changing what Aspell makes of it: its URL filter
// judges each run of bytes between these (and line ends) whole, so a cut beside one of
// them where the last run has ended (lastRunAtEnd) leaves every run, and every word, as
// it was.
bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '"';
}

// A byte of a run to Aspell's URL filter: anything but a blank or a line end.
bool isRunByte(unsigned char c) {
    return !isBlank(c) && c != '\n';
}

// Whether the text after `b[0, count)` decides where the filter's last run there ends. The
// filter takes a run's second byte whatever it is and then goes on while the byte after
// the one it is at is a run byte, so a run of one byte takes the blank after it and goes
// on into the next run ("x @teh" and "x\ty" are single runs to it). Found by reading the
// runs from the start as the filter does (from a NUL on the checker takes a new text).
enum class RunAtEnd { ended, goesOnIntoARunByte, goesOnIntoAnyByte };

RunAtEnd lastRunAtEnd(const unsigned char* b, int count) {
    int i = 0;
    for (int k = count; k > 0; --k)
        if (b[k - 1] == 0) {
            i = k;
            break;
        }
    while (i < count) {
        if (!isRunByte(b[i])) {
            ++i;
            continue;
        }
        const int start = i;
        for (++i; i + 1 < count && isRunByte(b[i + 1]); ++i) {
        }
        if (i + 1 >= count)
            return start == count - 1 ? RunAtEnd::goesOnIntoAnyByte : RunAtEnd::goesOnIntoARunByte;
        i += 2;  // past the run and the blank that ended it, as the filter goes on
    }
    return RunAtEnd::ended;
}

bool mayBePartOfWord(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '\'';
}

// Where to end a filled buffer of an overlong line so that no word is cut in two: after
// the last blank, else after the last byte no word contains, else before a UTF-8
// sequence the buffer cut short. The rest is read again as the line's next part.
int cutAtWordBoundary(const char* buffer, int count) {
    const auto* b = reinterpret_cast<const unsigned char*>(buffer);
    for (int i = count; i > 0; --i)
        if (isBlank(b[i - 1]) && lastRunAtEnd(b, i) == RunAtEnd::ended) return i;
    for (int i = count; i > 0; --i)
        if (!mayBePartOfWord(b[i - 1])) return i;
    int lead = count - 1;
    while (lead > 0 && lead > count - 4 && (b[lead] & 0xC0) == 0x80) --lead;
    const int sequence = b[lead] >= 0xF0 ? 4 : b[lead] >= 0xE0 ? 3 : b[lead] >= 0xC0 ? 2 : 1;
    return (lead > 0 && lead + sequence > count) ? lead : count;
}

// Copies display line `line` into `dest` as EM_GETLINE does: the capacity travels in
// the buffer's first word, and the characters copied overwrite it.
int fetchLine(TextView& view, int line, char* dest, int capacity) {
    dest[0] = static_cast<char>(capacity & 0xFF);
    dest[1] = static_cast<char>((capacity >> 8) & 0xFF);
    return std::clamp(view.getLine(line, dest, capacity), 0, capacity);
}

}  // namespace

CheckWalker::CheckWalker(TextView& view, SpellerContext& context, CheckWalkerOwner& owner)
    : m_view(view), m_context(context), m_owner(owner) {}

void CheckWalker::startWalk() {
    if (m_state != State::notStarted || !m_context.checker()) return;
    m_state = State::walking;
    m_accepting = 1;
    if (readFrom(0, 0)) nextMisspelling();
}

// Lines without misspellings are passed in this loop, never by nested calls, so a long
// text cannot exhaust the stack.
void CheckWalker::nextMisspelling() {
    if (m_state != State::walking) return;
    for (;;) {
        m_misspelling = m_context.api().aspell_document_checker_next_misspelling(m_context.checker());
        // The checker's tokens are trusted; this only keeps a stray one inside the buffer.
        const auto limit = static_cast<unsigned>(m_checkedLength);
        if (m_misspelling.offset >= limit)
            m_misspelling.len = 0;
        else
            m_misspelling.len = std::min(m_misspelling.len, limit - m_misspelling.offset);
        // A part of a word already stopped at as a whole is not a stop of its own.
        if (m_misspelling.len != 0 && m_misspelling.offset < m_wordEnd) continue;
        if (m_misspelling.len != 0) break;
        if (!advanceLine()) return;
    }
    const WordExtent word =
        wholeWordAround(std::string_view(m_lineBuffer, static_cast<std::size_t>(m_checkedLength)),
                        {m_misspelling.offset, m_misspelling.len});
    m_misspelling.offset = word.offset;
    m_misspelling.len = word.length;
    m_wordEnd = word.offset + word.length;
    const int offset = static_cast<int>(m_misspelling.offset);
    const int length = static_cast<int>(m_misspelling.len);
    const int start = m_partStart + m_lineDelta + offset;
    m_view.setSel(start, start + length);
    m_owner.showMisspelling(std::string_view(m_lineBuffer + offset, static_cast<std::size_t>(length)));
}

bool CheckWalker::advanceLine() {
    // Untouched, the part's line is as it was read: go on with the next line. Otherwise
    // go on from the first byte not yet examined, wherever the view now shows it: a
    // replacement can pull words up onto this line or push them down onto the next.
    if (m_partEndsLine && !m_replaced && m_view.lineIndex(m_lastLine + 1) == m_nextLineStart)
        return readFrom(m_lastLine + 1, 0);
    const int from = std::max(0, m_partStart + m_partLength + m_lineDelta);
    const int line = lineContaining(from, m_lastLine);
    return readFrom(line, std::max(0, from - m_view.lineIndex(line)));
}

bool CheckWalker::readFrom(int line, int offset) {
    for (;;) {
        if (readPart(line, offset)) return true;
        // Asked anew every time: replacements can change the number of lines. The line
        // numbered with the count itself is read too; it yields nothing. A line exists
        // when it has a position: a view that lays out lines as they are asked for need
        // not lay out the whole text to say so.
        if (m_view.lineIndex(line) < 0) {
            finish();
            return false;
        }
        ++line;
        offset = 0;
    }
}

int CheckWalker::lineContaining(int pos, int hint) {
    if (m_view.lineIndex(1) < 0) return 0;
    // Lines are asked for by position, so that a view that lays them out as they are asked
    // for lays out no further than the hint; only a hint past the end needs the count.
    int line = std::max(0, hint);
    if (line > 0 && m_view.lineIndex(line) < 0) line = std::max(0, m_view.getLineCount() - 1);
    // A replacement moves the line breaks by a few lines at most: look near the hint.
    for (int steps = 0; steps < 64; ++steps) {
        if (line > 0 && m_view.lineIndex(line) > pos) {
            --line;
            continue;
        }
        const int next = m_view.lineIndex(line + 1);  // -1 past the last line
        if (next >= 0 && next <= pos) {
            ++line;
            continue;
        }
        return line;
    }
    // Far off, as after a large replacement of the user's own selection: halve the range.
    int lo = 0;
    int hi = m_view.getLineCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (m_view.lineIndex(mid) <= pos)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

bool CheckWalker::readPart(int line, int offset) {
    m_lineNumber = line;
    m_lastLine = line;
    m_lineDelta = 0;
    m_replaced = false;
    m_partEndsLine = false;
    m_partLength = 0;
    m_checkedLength = 0;
    m_wordEnd = 0;
    int count = fetchLine(m_view, line, m_lineBuffer, kLineCapacity);
    if (count == 0) return false;
    const int lineStart = m_view.lineIndex(line);
    if (lineStart < 0) return false;
    bool endsLine = count < kLineCapacity;
    if (offset > 0) {
        if (endsLine) {
            if (offset >= count) return false;
            std::memmove(m_lineBuffer, m_lineBuffer + offset, static_cast<std::size_t>(count - offset));
            count -= offset;
        } else {
            count = readRestOfLongLine(line, lineStart + offset, endsLine);
            if (count == 0) return false;
        }
    }
    m_partStart = lineStart + offset;
    // A display line whose last run the URL filter reads on into the next line (a wrap
    // inside a word, or after a run of one byte) goes on with the next one, so that the
    // checker sees the run, and the word, whole.
    while (endsLine && count < kLineCapacity) {
        const RunAtEnd run = lastRunAtEnd(reinterpret_cast<const unsigned char*>(m_lineBuffer), count);
        if (run == RunAtEnd::ended) break;
        const int next = m_lastLine + 1;
        // Past the last line there is no position, and no line to fetch.
        if (m_view.lineIndex(next) != m_partStart + count) break;
        const int room = kLineCapacity - count;
        const int more = fetchLine(m_view, next, m_lineBuffer + count, room);
        if (more == 0) break;
        if (run == RunAtEnd::goesOnIntoARunByte &&
            !isRunByte(static_cast<unsigned char>(m_lineBuffer[count])))
            break;
        count += more;
        m_lastLine = next;
        endsLine = more < room;
    }
    if (endsLine) m_nextLineStart = m_view.lineIndex(m_lastLine + 1);
    examine(count, endsLine);
    return true;
}

int CheckWalker::readRestOfLongLine(int line, int from, bool& endsLine) {
    int limit = kLineCapacity;
    if (line + 1 < m_view.getLineCount()) {
        const int next = m_view.lineIndex(line + 1);
        if (next >= 0) limit = std::min(limit, next - from);
    }
    if (limit <= 0) return 0;
    const int count = std::clamp(m_view.getTextFrom(from, m_lineBuffer, limit), 0, limit);
    // A stored line break ends the line; it belongs to no line.
    const char* end =
        std::find_if(m_lineBuffer, m_lineBuffer + count, [](char c) { return c == '\r' || c == '\n'; });
    endsLine = end != m_lineBuffer + count || count < kLineCapacity;
    return static_cast<int>(end - m_lineBuffer);
}

void CheckWalker::examine(int count, bool endsLine) {
    m_partLength = count;
    m_checkedLength = count;
    if (const void* nul = std::memchr(m_lineBuffer, 0, static_cast<std::size_t>(count))) {
        // The checker takes a text up to its NUL; what follows is read as the next part.
        m_checkedLength = static_cast<int>(static_cast<const char*>(nul) - m_lineBuffer);
        m_partLength = m_checkedLength + 1;
        endsLine = endsLine && m_partLength == count;
    } else if (count == kLineCapacity) {
        m_checkedLength = m_partLength = cutAtWordBoundary(m_lineBuffer, count);
        endsLine = false;
    }
    m_partEndsLine = endsLine;
    m_lineBuffer[m_checkedLength] = '\0';
    m_context.api().aspell_document_checker_process(m_context.checker(), m_lineBuffer, -1);
}

void CheckWalker::finish() {
    m_state = State::finished;
    collectResult();
    m_owner.endWalk();
}

void CheckWalker::replaceSelection(std::string_view text) {
    const auto [selStart, selEnd] = m_view.getSel();
    m_view.replaceSel(text);
    m_replaced = true;
    const int length = static_cast<int>(text.size());
    m_view.setSel(selStart, selStart + length);
    m_lineDelta += length - (selEnd - selStart);
}

void CheckWalker::collectResult() {
    if (m_accepting == 0) {
        m_result.reset();
        return;
    }
    m_view.setSel(0, -1);
    m_view.scrollCaret();
    const int end = std::max(0, m_view.getSel().second);
    // getText fills it, so no zeroing first.
    m_result.reset(new char[static_cast<std::size_t>(end) + 1]);
    m_view.getText(m_result.get(), end + 1);
    m_result[static_cast<std::size_t>(end)] = '\0';
}

void CheckWalker::cancelResult() {
    m_result.reset();
    m_accepting = 0;
}

}  // namespace checker_dialog
