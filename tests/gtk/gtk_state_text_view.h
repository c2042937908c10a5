// The walker's text view over the X11 desktop's view state, without the dialog around it,
// for the GTK widget tests.
#pragma once

#include <gtk/gtk.h>

#include <climits>
#include <string>
#include <string_view>
#include <utility>

#include "checker_dialog/text_view.h"
#include "platform/gtk/gtk_text_view.h"

namespace gtk_tests {

class GtkStateTextView final : public checker_dialog::TextView {
public:
    explicit GtkStateTextView(gtkdesk::TextViewState& s) : m_s(s) {}
    int getLineCount() override { return gtkdesk::textLineCount(m_s); }
    int lineIndex(int line) override { return gtkdesk::textLineIndex(m_s, line); }
    int getLine(int line, char* buffer, int capacity) override {
        return gtkdesk::textGetLine(m_s, line, buffer, capacity);
    }
    std::pair<int, int> getSel() override { return gtkdesk::textGetSel(m_s); }
    void setSel(int start, int end) override { gtkdesk::textSetSel(m_s, start, end); }
    void replaceSel(std::string_view text) override { gtkdesk::textReplaceSel(m_s, std::string(text)); }
    void scrollCaret() override {}
    int getText(char* buffer, int capacity) override { return gtkdesk::textGetText(m_s, buffer, capacity); }
    int getTextFrom(int start, char* buffer, int capacity) override {
        return gtkdesk::textGetTextFrom(m_s, start, buffer, capacity);
    }
    // As the X11 desktop's control answers for its text view: a line is a paragraph.
    int longestUnbrokenRun() override { return kNeverBreaks; }

private:
    gtkdesk::TextViewState& m_s;
};

// A top-level window holding a text view `width` pixels wide, laid out at once (no display
// event needed) as the check dialog's is; the caller destroys the window.
inline GtkWidget* laidOutTextView(gtkdesk::TextViewState& s, int width) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* scrolled = nullptr;
    gtkdesk::createTextView(s, &scrolled, true);
    gtk_widget_set_size_request(scrolled, width, 100);
    gtk_container_add(GTK_CONTAINER(window), scrolled);
    gtk_widget_show_all(scrolled);
    gtk_widget_realize(window);
    GtkRequisition minimum{};
    gtk_widget_get_preferred_size(window, &minimum, nullptr);
    GtkAllocation allocation{0, 0, minimum.width, minimum.height};
    gtk_widget_size_allocate(window, &allocation);
    return window;
}

}  // namespace gtk_tests
