// The walker's text view over the X11 desktop's view state, without the dialog around it,
// for the GTK widget tests.
#pragma once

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
    int longestUnbrokenRun() override { return gtkdesk::textLongestUnbrokenRun(m_s); }

private:
    gtkdesk::TextViewState& m_s;
};

}  // namespace gtk_tests
