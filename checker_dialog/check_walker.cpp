#include "checker_dialog/check_walker.h"

#include <algorithm>

namespace checker_dialog {

namespace {

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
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
        if (isBlank(b[i - 1])) return i;
    for (int i = count; i > 0; --i)
        if (!mayBePartOfWord(b[i - 1])) return i;
    int lead = count - 1;
    while (lead > 0 && lead > count - 4 && (b[lead] & 0xC0) == 0x80) --lead;
    const int sequence = b[lead] >= 0xF0 ? 4 : b[lead] >= 0xE0 ? 3 : b[lead] >= 0xC0 ? 2 : 1;
    return (lead > 0 && lead + sequence > count) ? lead : count;
}

}  // namespace

CheckWalker::CheckWalker(TextView& view, SpellerContext& context, CheckWalkerOwner& owner)
    : m_view(view), m_context(context), m_owner(owner) {}

void CheckWalker::startWalk() {
    if (m_state != State::notStarted || !m_context.checker()) return;
    m_state = State::walking;
    m_accepting = 1;
    if (readLine(0) || advanceLine()) nextMisspelling();
}

// Lines without misspellings are passed in this loop, never by nested calls, so a long
// text cannot exhaust the stack.
void CheckWalker::nextMisspelling() {
    if (m_state != State::walking) return;
    for (;;) {
        m_misspelling = aspell_document_checker_next_misspelling(m_context.checker());
        // The checker's tokens are trusted; this only keeps a stray one inside the buffer.
        const auto limit = static_cast<unsigned>(m_segmentLength);
        if (m_misspelling.offset >= limit)
            m_misspelling.len = 0;
        else
            m_misspelling.len = std::min(m_misspelling.len, limit - m_misspelling.offset);
        if (m_misspelling.len != 0) break;
        if (!advanceLine()) return;
    }
    const int offset = static_cast<int>(m_misspelling.offset);
    const int length = static_cast<int>(m_misspelling.len);
    // The line's position is asked anew: replacements on earlier lines move it.
    const int start = m_view.lineIndex(m_lineNumber) + m_lineDelta + m_segmentStart + offset;
    m_view.setSel(start, start + length);
    m_owner.showMisspelling(std::string_view(m_lineBuffer + offset, static_cast<std::size_t>(length)));
}

bool CheckWalker::advanceLine() {
    if (readRestOfLine()) return true;
    for (;;) {
        // Asked anew every time: replacements can change the number of lines. The line
        // numbered with the count itself is read too; it yields nothing.
        if (m_lineNumber >= m_view.getLineCount()) {
            finish();
            return false;
        }
        if (readLine(m_lineNumber + 1)) return true;
    }
}

bool CheckWalker::readLine(int n) {
    m_lineNumber = n;
    m_lineDelta = 0;
    m_segmentStart = 0;
    m_segmentLength = 0;
    m_lineContinues = false;
    // EM_GETLINE's convention: the buffer's first word holds its capacity.
    m_lineBuffer[0] = static_cast<char>(kLineCapacity & 0xFF);
    m_lineBuffer[1] = static_cast<char>((kLineCapacity >> 8) & 0xFF);
    const int count = std::clamp(m_view.getLine(n, m_lineBuffer, kLineCapacity), 0, kLineCapacity);
    if (count == 0) return false;
    examine(count);
    return true;
}

bool CheckWalker::readRestOfLine() {
    if (!m_lineContinues) return false;
    m_lineContinues = false;
    const int lineStart = m_view.lineIndex(m_lineNumber);
    if (lineStart < 0) return false;
    const int from = lineStart + m_lineDelta + m_segmentStart + m_segmentLength;
    int limit = kLineCapacity;
    if (m_lineNumber + 1 < m_view.getLineCount()) {
        const int next = m_view.lineIndex(m_lineNumber + 1);
        if (next >= 0) limit = std::min(limit, next - from);
    }
    if (limit <= 0) return false;
    int count = std::clamp(m_view.getTextFrom(from, m_lineBuffer, limit), 0, limit);
    // A stored line break ends the line; it belongs to no line.
    const char* end =
        std::find_if(m_lineBuffer, m_lineBuffer + count, [](char c) { return c == '\r' || c == '\n'; });
    count = static_cast<int>(end - m_lineBuffer);
    if (count == 0) return false;
    m_segmentStart += m_segmentLength;
    examine(count);
    return true;
}

void CheckWalker::examine(int count) {
    m_lineContinues = count == kLineCapacity;
    if (m_lineContinues) count = cutAtWordBoundary(m_lineBuffer, count);
    m_segmentLength = count;
    m_lineBuffer[count] = '\0';
    aspell_document_checker_process(m_context.checker(), m_lineBuffer, -1);
}

void CheckWalker::finish() {
    m_state = State::finished;
    collectResult();
    m_owner.endWalk();
}

void CheckWalker::replaceSelection(std::string_view text) {
    const auto [selStart, selEnd] = m_view.getSel();
    m_view.replaceSel(text);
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
