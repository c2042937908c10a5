// Walks the text under check line by line and, within a line, from misspelling to
// misspelling: highlights each one in the view, keeps positions right while words are
// replaced, and collects the corrected text at the end.
#pragma once

#include <aspell.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "checker_dialog/speller_context.h"
#include "checker_dialog/text_view.h"

namespace checker_dialog {

// What the walker's owner shows and does for it.
class CheckWalkerOwner {
public:
    virtual ~CheckWalkerOwner() = default;
    // A misspelled word has just been selected in the view; `word` is its text as read.
    virtual void showMisspelling(std::string_view word) = 0;
    // The text is finished and the result collected.
    virtual void endWalk() = 0;
};

class CheckWalker {
public:
    // The most bytes of a line handed to the checker at once.
    static constexpr int kLineCapacity = 4096;

    CheckWalker(TextView& view, SpellerContext& context, CheckWalkerOwner& owner);
    CheckWalker(const CheckWalker&) = delete;
    CheckWalker& operator=(const CheckWalker&) = delete;

    // Starts at line 0; stops at the first misspelling or finishes the walk.
    void startWalk();
    // Moves to the next misspelling, passing any number of lines without one.
    void nextMisspelling();
    // Replaces the view's selection with `text`, selects it and corrects the line's delta.
    void replaceSelection(std::string_view text);
    // Takes the whole text of the view as the result, if the walk is still accepted.
    void collectResult();
    // Empties the result and stops accepting one.
    void cancelResult();

    // The result collected (a NUL-terminated text), or null; the caller takes it over.
    std::unique_ptr<char[]> takeResult() { return std::move(m_result); }
    const char* result() const { return m_result.get(); }

    std::int32_t lineDelta() const { return m_lineDelta; }
    std::int32_t lineNumber() const { return m_lineNumber; }
    bool accepting() const { return m_accepting != 0; }
    bool finished() const { return m_state == State::finished; }

private:
    enum class State { notStarted, walking, finished };

    // Reads from `offset` bytes into display line `line` on, passing lines with nothing
    // left; false when the walk finished.
    bool readFrom(int line, int offset);
    // Fills the buffer from that place and hands it to the checker; false when the line
    // holds nothing there.
    bool readPart(int line, int offset);
    // Copies the rest of a line longer than the buffer from text position `from`; sets
    // `endsLine` when the copy reaches the line's end.
    int readRestOfLongLine(int line, int from, bool& endsLine);
    // Moves on to the next text the checker can work on; false when the walk finished.
    bool advanceLine();
    // The display line that holds text position `pos`, looking near `hint` first.
    int lineContaining(int pos, int hint);
    // Hands the first `count` bytes of the buffer to the checker: up to a NUL byte, and up
    // to a word boundary when the buffer was filled and the line may go on.
    void examine(int count, bool endsLine);
    void finish();

    std::int32_t m_lineDelta = 0;
    std::unique_ptr<char[]> m_result;
    // The part of the text under examination as it was read, NUL-terminated; one byte
    // larger than the most a read fetches, for the terminator.
    char m_lineBuffer[kLineCapacity + 1] = {};
    std::int32_t m_lineNumber = 0;
    AspellToken m_misspelling{0, 0};
    unsigned m_wordEnd = 0;  // in the part: where the last stop's whole word ends
    std::int32_t m_accepting = 0;

    // Where the buffer's first byte stood in the text when it was read. Stops are placed
    // from here and the delta, never from where a display line begins now: a replacement
    // that re-wraps the paragraph moves those.
    std::int32_t m_partStart = 0;
    // How many bytes of the text the buffer covers, and how many the checker got.
    std::int32_t m_partLength = 0;
    std::int32_t m_checkedLength = 0;
    // The last display line the part took bytes from; whether the part ended where that
    // line's text ends, with the position lineIndex gave the line after it then.
    std::int32_t m_lastLine = 0;
    bool m_partEndsLine = false;
    std::int32_t m_nextLineStart = -1;
    bool m_replaced = false;
    State m_state = State::notStarted;

    TextView& m_view;
    SpellerContext& m_context;
    CheckWalkerOwner& m_owner;
};

}  // namespace checker_dialog
