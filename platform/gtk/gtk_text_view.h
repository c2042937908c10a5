// The multi-line read-only edit: a word-wrapping GtkTextView addressed as an edit control
// is, by byte positions into its UTF-8 text and by display lines (a wrapped paragraph is
// several lines; a stored line break counts in positions but belongs to neither line).
//
// The display-line table is kept per paragraph (GTK's buffer line) and lazily: a paragraph
// is laid out only when a line in it or after it is asked for, and a replacement re-lays
// out only the paragraphs it touched. Positions are found by binary search over the
// paragraph starts.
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
    struct Paragraph {
        int start = 0;           // byte position of its first character
        int lines = 0;           // its display lines; 0 while it is not laid out
        std::vector<int> wraps;  // where its display lines after the first start, from `start`
    };
    std::vector<Paragraph> paragraphs;
    bool paragraphsValid = false;
    // firstLine[p]: the number of paragraph p's first display line, known for every p up to
    // and including linesKnown (all paragraphs before linesKnown are laid out).
    std::vector<int> firstLine;
    int linesKnown = 0;
    int layoutWidth = -1;
    bool ownEdit = false;  // a replacement of ours is under way: patch, do not drop
    // The buffer gets a text set only once something needs it (layout, the user's eyes): a
    // text taken as it stands never enters it. Until then the selection is kept here.
    bool filled = true;
    int pendingAnchor = 0;
    int pendingCaret = 0;
    long paragraphsLaidOut = 0;  // how much layout work was done (for tests and benchmarks)
    int unbrokenRun = -1;        // textLongestUnbrokenRun at unbrokenRunWidth
    int unbrokenRunWidth = -1;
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
// How many bytes of the widest letter, digit or punctuation the view shows fit on one line
// with room to spare: a run of plain text without a space up to that length is never
// broken. Measures a line of sample characters, never the text.
int textLongestUnbrokenRun(TextViewState& s);

}  // namespace gtkdesk
