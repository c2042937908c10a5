/*
 * Builds the web address where a word's definition can be looked up, choosing the site by language
 * and percent-encoding the word so that spaces, punctuation and non-ASCII bytes cannot break the
 * address.
 */
#include "checker_dialog/lookup_address.h"

#include <algorithm>

namespace checker_dialog {

std::string percentEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // A plain char may be negative for bytes from 0x80 up, which would index outside kHex. As
        // unsigned, 0xC3 splits into 12 and 3 and becomes %C3.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string lookupAddress(std::string_view word, std::string_view language) {
    // The language goes into the host name unencoded, so only one to three lower-case letters
    // qualify: "de" does, "en_US" does not.
    const bool codeOnly =
        !language.empty() && language.size() <= 3 &&
        std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (codeOnly && language != "en")
        return "https://" + std::string(language) + ".wiktionary.org/wiki/" + percentEncode(word);
    std::string address(lookupSite);
    address += "/cgi-bin/dictionary";
    address += "?";
    address += "book=Dictionary&va=";
    address += percentEncode(word);
    return address;
}

}  // namespace checker_dialog
