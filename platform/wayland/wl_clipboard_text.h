// What the Wayland clipboards (data-control; Mutter's session) share about text: the types
// asked for and offered, and how the bytes read in one of them become the text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace wldesk {

// The text types, best first; the first three name UTF-8, "STRING" is Latin-1.
inline constexpr std::array<const char*, 5> kTextTypes{"text/plain;charset=utf-8", "UTF8_STRING",
                                                       "text/plain", "TEXT", "STRING"};

// The best of the offered types that is text; nullptr when none is.
const char* bestTextType(const std::vector<std::string>& offered);

// The text in `bytes` read as `type`: Latin-1 converted to UTF-8; anything that is not
// UTF-8 then is undecodable (a NUL inside is the caller's to refuse).
platform::ClipboardText textFromBytes(const char* type, std::string bytes);

}  // namespace wldesk
