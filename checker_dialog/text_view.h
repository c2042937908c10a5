// What the check walker sees of the text under check: the operations of a
// multi-line edit control. Positions and lengths count bytes of the text.
#pragma once

#include <climits>
#include <string_view>
#include <utility>

namespace checker_dialog {

class TextView {
public:
    virtual ~TextView() = default;

    // EM_GETLINECOUNT: the number of lines; an empty text has 1.
    virtual int getLineCount() = 0;
    // EM_LINEINDEX: position of the line's first byte; -1 past the last line.
    virtual int lineIndex(int line) = 0;
    // EM_GETLINE: copies at most `capacity` bytes of the line, without its break and without
    // a terminator; 0 for an empty line and for every line at or past the end.
    virtual int getLine(int line, char* buffer, int capacity) = 0;
    // EM_GETSEL: start and end (just after the last byte) of the selection.
    virtual std::pair<int, int> getSel() = 0;
    // EM_SETSEL: (0, -1) selects the whole text.
    virtual void setSel(int start, int end) = 0;
    // EM_REPLACESEL, not undoable.
    virtual void replaceSel(std::string_view text) = 0;
    // EM_SCROLLCARET.
    virtual void scrollCaret() = 0;
    // Copies at most capacity - 1 bytes of the whole text and a NUL; the count copied.
    virtual int getText(char* buffer, int capacity) = 0;

    // Copies at most `capacity` bytes of the text from `start`, no terminator; the count
    // copied, 0 past the end. The walker needs it only for lines longer than its buffer;
    // this default reads the text up to there through getText.
    virtual int getTextFrom(int start, char* buffer, int capacity);

    // The longest run of bytes without a space that the view never breaks across lines,
    // for text of the kind plainTextWrapsAtBlanks (whole_text_check.h) accepts; 0 when it
    // cannot say; kNeverBreaks when its lines are the paragraphs themselves, whatever they
    // hold. It lets the owner check such a text whole without the view dividing it.
    static constexpr int kNeverBreaks = INT_MAX;
    virtual int longestUnbrokenRun() { return 0; }
};

}  // namespace checker_dialog
