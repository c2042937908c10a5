/*
 * Translates labels in a single pass, swapping the mnemonic marks '&' and '_' and doubling
 * whichever character is literal in the target form.
 */
#include "platform/gtk/gtk_mnemonics.h"

namespace gtkdesk {

std::string mnemonicLabel(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '&') {
            // Both characters are consumed, so "A && B" gives "A & B"; a lone '&' at the very end
            // still becomes '_'.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (ch == '_') {
            out += "__";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string windowsMnemonicText(const char* gtkLabel) {
    std::string out;
    for (const char* p = gtkLabel; p && *p; ++p) {
        if (*p == '_' && p[1] == '_') {
            out += '_';
            ++p;
        } else if (*p == '_') {
            out += '&';
        } else if (*p == '&') {
            out += "&&";
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace gtkdesk
