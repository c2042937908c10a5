// The multi-line read-only edit: a word-wrapping GtkTextView addressed as an edit control
// is, by byte positions into its UTF-8 text and by display lines (a wrapped paragraph is
// several lines; a stored line break counts in positions but belongs to neither line).
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

namespace gtkdesk {

struct TextViewState {
    GtkTextView* view = nullptr;
    GtkTextBuffer* buffer = nullptr;
    std::string text;  // the buffer's bytes, refreshed after every change
    bool textValid = false;
    struct Line {
        int start;
        int length;
    };
    std::vector<Line> lines;
    std::vector<int> paragraphStarts;  // byte position of each of GTK's paragraphs (buffer lines)
    bool linesValid = false;
    int layoutWidth = -1;
};

// A scrolled, wrapping, read-only text view; `state` must outlive the widget.
GtkWidget* createTextView(TextViewState& state, GtkWidget** scrolledOut, bool verticalScrollBar);

void textSet(TextViewState& s, const std::string& text);
const std::string& textGet(TextViewState& s);
int textLineCount(TextViewState& s);
int textLineIndex(TextViewState& s, int line);
int textGetLine(TextViewState& s, int line, char* buffer, int capacity);
std::pair<int, int> textGetSel(TextViewState& s);
void textSetSel(TextViewState& s, int start, int end);
void textReplaceSel(TextViewState& s, const std::string& text);
void textScrollCaret(TextViewState& s);
int textGetText(TextViewState& s, char* buffer, int capacity);

}  // namespace gtkdesk
