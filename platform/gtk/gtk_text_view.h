// The multi-line read-only edit: a word-wrapping GtkTextView addressed as an edit control
// is, by byte positions into its UTF-8 text and by lines (a stored line break counts in
// positions but belongs to neither line).
//
// Its lines are the buffer's lines, the paragraphs, not the rows GTK wraps them into on
// screen: those exist only once Pango has laid out every paragraph before them (about half
// a microsecond a byte), which would make a stop near the end of a long text wait for the
// layout of all of it. The walker's outcome is the same for any division into lines.
// Positions are found by binary search over the paragraph starts, and a replacement
// patches the starts and the mirrored text where it changed.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

namespace gtkdesk {

struct TextViewState {
    GtkTextView* view = nullptr;
    GtkTextBuffer* buffer = nullptr;
    std::string text;  // the buffer's bytes, patched in place by our own replacements
    bool textValid = false;
    std::vector<int> paragraphs;  // the byte position where each of the buffer's lines starts
    bool paragraphsValid = false;
    bool ownEdit = false;  // a replacement of ours is under way: patch, do not drop
    // The buffer gets a text set only once something needs it (layout, the user's eyes): a
    // text taken as it stands never enters it. Until then the selection is kept here.
    bool filled = true;
    int pendingAnchor = 0;
    int pendingCaret = 0;
};

// A scrolled, wrapping, read-only text view; `state` must outlive the widget.
GtkWidget* createTextView(TextViewState& state, GtkWidget** scrolledOut, bool verticalScrollBar);

void textSet(TextViewState& s, const std::string& text);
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

}  // namespace gtkdesk
