// Text handed to GTK must be valid UTF-8; the program's own bytes may not be.
#pragma once

#include <string>
#include <string_view>

namespace gtkdesk {

// As g_utf8_validate with the length given (a NUL byte is not valid), with runs of ASCII
// passed eight bytes at a time: for a long text mostly of ASCII about three times as fast.
bool isValidUtf8(std::string_view text);

// The text itself when it is valid UTF-8; otherwise a copy with each invalid byte
// sequence replaced by U+FFFD.
std::string validUtf8(const std::string& text);

}  // namespace gtkdesk
