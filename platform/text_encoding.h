// An 8-bit text encoding other programs read and write (the console's and files' code page
// on Windows), into which the program's UTF-8 text is converted and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class TextEncoding {
public:
    virtual ~TextEncoding() = default;
    // The UTF-8 text in this encoding; nothing when some character has no form of its own
    // here (no substitute, no look-alike) or the text is not valid UTF-8.
    virtual std::optional<std::string> encode(std::string_view utf8) const = 0;
    // Bytes in this encoding as UTF-8; nothing when they cannot be read.
    virtual std::optional<std::string> decode(std::string_view bytes) const = 0;
    // The encoding's name for the user, such as "Windows-1252".
    virtual std::string name() const = 0;
};

}  // namespace platform
