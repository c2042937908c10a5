#include "platform/win32/win32_utf.h"

#include <algorithm>

namespace win32desk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one scalar value at `i`; advances `i` past it, or past one byte when ill-formed.
char32_t decodeUtf8(std::string_view s, std::size_t& i, bool& ok) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    ok = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes; anything lower is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        value = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        value = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        value = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ok = false;
        ++i;
        return kReplacement;
    }
    // Checked before the continuation bytes are read, so a character cut off at the end can't
    // cause a read past the text.
    if (i + static_cast<std::size_t>(length) > s.size()) {
        ok = false;
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ok = false;
            // Skipping one byte, not the whole sequence, lets a valid character that follows a
            // broken lead byte still decode: E2 41 42 gives U+FFFD, then A and B.
            ++i;
            return kReplacement;
        }
        value = (value << 6) | (b & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ok = false;
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return value;
}

// The thresholds must stay equal to those in appendUtf8, or the map's offsets drift from the
// converted text.
int utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one scalar value at `i` of UTF-16; advances past it. Sets `units` to 1 or 2.
char32_t decodeUtf16(std::u16string_view s, std::size_t i, int& units) {
    const char16_t u = s[i];
    units = 1;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        units = 2;
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
               (static_cast<char32_t>(s[i + 1]) - 0xDC00);
    }
    // A surrogate that reaches this line has no partner. It counts as one unit and becomes three
    // bytes of UTF-8.
    if (u >= 0xD800 && u <= 0xDFFF) return kReplacement;
    return u;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        bool ok = true;
        decodeUtf8(text, i, ok);
        if (!ok) return false;
    }
    return true;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: a sequence of one to three bytes gives one unit, four bytes
    // give two, and an ill-formed byte gives one.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool ok = true;
        const char32_t c = decodeUtf8(text, i, ok);
        if (c >= 0x10000) {
            // For U+1F600 the remainder is 0xF600: its top bits 0x3D give D83D, its low ten bits
            // 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        int units = 1;
        appendUtf8(out, decodeUtf16(text, i, units));
        i += static_cast<std::size_t>(units);
    }
    return out;
}

PositionMap::PositionMap(std::u16string_view text) {
    // One entry more than there are units, for the end position; empty text gives a single 0.
    m_byteAt.assign(text.size() + 1, 0);
    int byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = decodeUtf16(text, i, units);
        m_byteAt[i] = byte;
        // The second unit of a pair sits inside the character: it maps to its start.
        if (units == 2) m_byteAt[i + 1] = byte;
        byte += utf8Length(c);
        i += static_cast<std::size_t>(units);
    }
    m_byteAt[text.size()] = byte;
}

int PositionMap::byteOf(int unit) const {
    return m_byteAt[static_cast<std::size_t>(std::clamp(unit, 0, units()))];
}

int PositionMap::unitOf(int byte) const {
    if (byte <= 0) return 0;
    if (byte >= bytes()) return units();
    // The last position whose byte offset is not past `byte`, taking the first unit of a pair.
    auto it = std::upper_bound(m_byteAt.begin(), m_byteAt.end(), byte);
    auto unit = static_cast<int>(it - m_byteAt.begin()) - 1;
    // For A, U+1F600, B the table is 0, 1, 1, 5, 6. Byte 3 first lands on unit 2, the second half
    // of the pair, and steps back to unit 1.
    while (unit > 0 &&
           m_byteAt[static_cast<std::size_t>(unit - 1)] == m_byteAt[static_cast<std::size_t>(unit)])
        --unit;
    return unit;
}

void PositionMap::replace(int start, int end, const PositionMap& inserted) {
    const auto s = static_cast<std::size_t>(start);
    const auto e = static_cast<std::size_t>(end);
    const int base = m_byteAt[s];
    const int delta = base + inserted.bytes() - m_byteAt[e];
    for (std::size_t i = e; i < m_byteAt.size(); ++i) m_byteAt[i] += delta;
    // The inserted units' own offsets, moved to the change; its end is the tail's first entry.
    std::vector<int> middle(inserted.m_byteAt.begin(), inserted.m_byteAt.end() - 1);
    for (int& b : middle) b += base;
    m_byteAt.erase(m_byteAt.begin() + static_cast<std::ptrdiff_t>(s),
                   m_byteAt.begin() + static_cast<std::ptrdiff_t>(e));
    m_byteAt.insert(m_byteAt.begin() + static_cast<std::ptrdiff_t>(s), middle.begin(), middle.end());
}

}  // namespace win32desk
