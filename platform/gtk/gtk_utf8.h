// Text handed to GTK must be valid UTF-8; the program's own bytes may not be.
#pragma once

#include <string>

namespace gtkdesk {

// The text itself when it is valid UTF-8; otherwise a copy with each invalid byte
// sequence replaced by U+FFFD.
std::string validUtf8(const std::string& text);

}  // namespace gtkdesk
