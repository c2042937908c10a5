// A TextView over any object with a multi-line edit control's operations, such as the
// simulated desktop's window-free edit: the walker then runs without a window.
#pragma once

#include <string_view>
#include <utility>

#include "checker_dialog/text_view.h"

namespace testing_support {

template <class Edit>
class EditTextView final : public checker_dialog::TextView {
public:
    explicit EditTextView(Edit& edit) : m_edit(edit) {}

    int getLineCount() override { return m_edit.lineCount(); }
    int lineIndex(int line) override { return m_edit.lineIndex(line); }
    int getLine(int line, char* buffer, int capacity) override {
        return m_edit.getLine(line, buffer, capacity);
    }
    std::pair<int, int> getSel() override { return m_edit.getSel(); }
    void setSel(int start, int end) override { m_edit.setSel(start, end); }
    void replaceSel(std::string_view text) override { m_edit.replaceSel(text); }
    void scrollCaret() override { m_edit.scrollCaret(); }
    int getText(char* buffer, int capacity) override { return m_edit.getText(buffer, capacity); }
    int getTextFrom(int start, char* buffer, int capacity) override {
        return m_edit.getTextRange(start, buffer, capacity);
    }

private:
    Edit& m_edit;
};

}  // namespace testing_support
