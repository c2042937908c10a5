// UTF-8 and UTF-16 conversions, and the position map between them. The seam counts text
// positions in bytes of UTF-8 while Windows' wide controls count UTF-16 units. Platform-free,
// so the host's tests cover it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win32desk {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

// UTF-8 to UTF-16; each ill-formed byte becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// The byte offset of every UTF-16 position of one text (and of its end), so positions
// convert both ways in constant or logarithmic time.
class PositionMap {
public:
    PositionMap() = default;
    explicit PositionMap(std::u16string_view text);

    // UTF-16 units in the text.
    int units() const { return static_cast<int>(m_byteAt.size()) - 1; }
    // UTF-8 bytes in the text.
    int bytes() const { return m_byteAt.back(); }
    // Byte offset of UTF-16 position `unit`, clamped to the text.
    int byteOf(int unit) const;
    // UTF-16 position of byte offset `byte`, clamped to the text; a byte inside a character
    // maps to that character's start.
    int unitOf(int byte) const;
    // The units [start, end) replaced by a text whose own map is `inserted`; the caller keeps
    // surrogate pairs whole at both edges.
    void replace(int start, int end, const PositionMap& inserted);

private:
    std::vector<int> m_byteAt{0};
};

}  // namespace win32desk
