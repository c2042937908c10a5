// The multi-line read-only edit: a word-wrapping GtkTextView addressed as an edit control
// is, by byte positions into its UTF-8 text and by lines (a stored line break counts in
// positions but belongs to neither line).
//
// Its lines are the text's paragraphs, found in the bytes as GTK's buffer divides them, not
// the rows GTK wraps them into on screen: those exist only once Pango has laid out every
// paragraph before them (about half a microsecond a byte).
//
// GTK's buffer holds only a window of the text around the selection (a few screens; a short
// text whole), moved when a selection falls outside it: GTK lays out all of its buffer in
// the background, seconds of work for megabytes the user never sees. The whole text, its
// paragraph starts and the selection live here, in bytes of the whole text.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

namespace gtkdesk {

struct TextViewState {
    // A text up to this size is held whole; a longer one as a window of this size that
    // starts this far before the selection, moved once the selection comes nearer than
    // kWindowMargin to one of its inner edges.
    static constexpr int kWindowSize = 64 * 1024;
    static constexpr int kWindowBefore = 16 * 1024;
    static constexpr int kWindowMargin = 4 * 1024;

    GtkTextView* view = nullptr;
    GtkTextBuffer* buffer = nullptr;
    std::string text;             // the whole text
    std::vector<int> paragraphs;  // the byte position where each line starts
    bool paragraphsValid = false;
    // The selection, in the whole text; the buffer shows the part of it inside the window.
    int anchor = 0;
    int caret = 0;
    // The buffer holds text[windowStart, windowEnd) once something needs it (layout, the
    // user's eyes): a text taken as it stands never enters it.
    bool filled = false;
    int windowStart = 0;
    int windowEnd = 0;
    int windowFirstLine = 0;  // the line windowStart lies in
    bool ownEdit = false;     // a change of ours is under way: not the user's selection
};

// A scrolled, wrapping, read-only text view; `state` must outlive the widget.
GtkWidget* createTextView(TextViewState& state, GtkWidget** scrolledOut, bool verticalScrollBar);

void textSet(TextViewState& s, const std::string& text);
// The same, taking the text over: a valid UTF-8 text is not copied.
void textTake(TextViewState& s, std::string&& text);
const std::string& textGet(TextViewState& s);
int textLineCount(TextViewState& s);
int textLineIndex(TextViewState& s, int line);
int textGetLine(TextViewState& s, int line, char* buffer, int capacity);
// Positions inside a character or between the CR and LF of a line break mean the start of
// that character or pair: GTK has no position there.
std::pair<int, int> textGetSel(TextViewState& s);
void textSetSel(TextViewState& s, int start, int end);
void textReplaceSel(TextViewState& s, const std::string& text);
void textScrollCaret(TextViewState& s);
int textGetText(TextViewState& s, char* buffer, int capacity);
// At most `capacity` bytes of the text from `start`, no terminator; the count copied.
int textGetTextFrom(TextViewState& s, int start, char* buffer, int capacity);
// Puts the window around the selection into GTK's buffer now, as mapping the view does.
void textFill(TextViewState& s);

}  // namespace gtkdesk
