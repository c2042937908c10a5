#include "checker_external/file_text.h"

#include <algorithm>
#include <cstdio>

namespace checker_external {

namespace {

// Length of the UTF-8 sequence that begins with `lead`; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Whether `one` is a single well-formed UTF-8 character.
bool wellFormed(std::string_view one) {
    const auto lead = static_cast<unsigned char>(one[0]);
    if (lead < 0x80) return one.size() == 1;
    if (lead < 0xC2 || lead > 0xF4 || one.size() != sequenceLength(lead)) return false;
    for (std::size_t i = 1; i < one.size(); ++i)
        if ((static_cast<unsigned char>(one[i]) & 0xC0) != 0x80) return false;
    return true;
}

bool survives(const platform::TextEncoding& encoding, std::string_view utf8, std::string* bytes) {
    std::optional<std::string> encoded = encoding.encode(utf8);
    if (!encoded) return false;
    const std::optional<std::string> back = encoding.decode(*encoded);
    if (!back || *back != utf8) return false;
    if (bytes) *bytes = std::move(*encoded);
    return true;
}

// "U+017C" for a well-formed UTF-8 character: it names the character where a message box
// in the same code page cannot show it.
std::string codePointName(std::string_view one) {
    const auto lead = static_cast<unsigned char>(one[0]);
    unsigned cp = one.size() == 1 ? lead : lead & (0xFFu >> (one.size() + 1));
    for (std::size_t i = 1; i < one.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(one[i]) & 0x3Fu);
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", cp);
    return text;
}

}  // namespace

EncodedText encodeLosslessly(const platform::TextEncoding& encoding, std::string_view utf8) {
    EncodedText result;
    std::string bytes;
    if (survives(encoding, utf8, &bytes)) {
        result.bytes = std::move(bytes);
        return result;
    }
    // Only on failure: find the character to name, one at a time.
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view one = utf8.substr(i, n);
        if (!wellFormed(one)) break;  // not text: nothing to name
        if (!survives(encoding, one, nullptr)) {
            result.firstLost = std::string(one);
            break;
        }
        i += n;
    }
    return result;
}

std::string cannotEncodeMessage(const platform::TextEncoding& encoding, const EncodedText& failed) {
    std::string text = "The Aspell program reads text in this system's code page (" + encoding.name() + "), ";
    if (failed.firstLost.empty())
        text += "and the selected text cannot be converted to it.";
    else
        text += "which has no \"" + failed.firstLost + "\" (" + codePointName(failed.firstLost) +
                ") as found in the selected text.";
    return text + " Nothing is checked or pasted.";
}

}  // namespace checker_external
