/*
 * Picks the text type to ask a clipboard owner for and turns the bytes received into UTF-8 text,
 * or reports them undecodable.
 */
#include "platform/wayland/wl_clipboard_text.h"

#include <glib.h>

#include <algorithm>

namespace wldesk {

namespace {

// Valid UTF-8 between the NULs.
bool isUtf8(const std::string& bytes) {
    // g_utf8_validate rejects a NUL within the given length, so each stretch between NULs is
    // checked alone. For "a", NUL, "b" the stretches start at 0 and 2; start then becomes 4, past
    // the size of 3. Empty input passes.
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos) end = bytes.size();
        if (!g_utf8_validate(bytes.data() + start, static_cast<gssize>(end - start), nullptr)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

const char* bestTextType(const std::vector<std::string>& offered) {
    // The outer loop follows kTextTypes, so its order decides, not the owner's.
    for (const char* candidate : kTextTypes)
        if (std::find(offered.begin(), offered.end(), candidate) != offered.end()) return candidate;
    return nullptr;
}

platform::ClipboardText textFromBytes(const char* type, std::string bytes) {
    using Outcome = platform::ClipboardText::Outcome;
    if (std::string(type) == "STRING") {
        gsize written = 0;
        gchar* utf8 = g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", "ISO-8859-1",
                                nullptr, &written, nullptr);
        if (!utf8) return {Outcome::undecodable, {}};
        bytes.assign(utf8, written);
        g_free(utf8);
    }
    if (!isUtf8(bytes)) return {Outcome::undecodable, {}};
    return {Outcome::text, std::move(bytes)};
}

}  // namespace wldesk
