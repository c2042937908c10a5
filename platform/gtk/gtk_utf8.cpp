#include "platform/gtk/gtk_utf8.h"

#include <glib.h>

#include <cstdint>
#include <cstring>

namespace gtkdesk {

bool isValidUtf8(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        // A byte of 0x80 or above, or a NUL: g_utf8_validate goes on from there.
        if ((w & kHighs) || ((w - kOnes) & ~w & kHighs)) break;
    }
    return g_utf8_validate(text.data() + i, static_cast<gssize>(text.size() - i), nullptr);
}

std::string validUtf8(const std::string& text) {
    if (isValidUtf8(text)) return text;
    gchar* fixed = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(fixed);
    g_free(fixed);
    return out;
}

}  // namespace gtkdesk
