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

    // Reads line n and hands its first part to the checker; false when it is empty.
    bool readLine(int n);
    // Hands the next part of an overlong line to the checker; false when none is left.
    bool readRestOfLine();
    // Moves on to the next text the checker can work on; false when the walk finished.
    bool advanceLine();
    // Hands the first `count` bytes of the buffer to the checker, up to a word boundary
    // when the buffer was filled and the line may go on.
    void examine(int count);
    void finish();

    std::int32_t m_lineDelta = 0;
    std::unique_ptr<char[]> m_result;
    // The part of the line under examination as it was read, NUL-terminated; one byte
    // larger than the most a line read fetches, for the terminator.
    char m_lineBuffer[kLineCapacity + 1] = {};
    std::int32_t m_lineNumber = 0;
    AspellToken m_misspelling{0, 0};
    std::int32_t m_accepting = 0;

    // Where the buffer's bytes begin within the line, not counting this line's
    // replacements; beyond 0 only for a line longer than the buffer.
    std::int32_t m_segmentStart = 0;
    std::int32_t m_segmentLength = 0;
    bool m_lineContinues = false;
    State m_state = State::notStarted;

    TextView& m_view;
    SpellerContext& m_context;
    CheckWalkerOwner& m_owner;
};

}  // namespace checker_dialog
