// The online dictionary that Define opens in the browser.
#pragma once

#include <string>
#include <string_view>

namespace checker_dialog {

// Scheme and host of a dictionary that answers "/cgi-bin/dictionary?book=Dictionary&va=WORD".
inline constexpr std::string_view lookupSite = "https://www.merriam-webster.com";

// Every byte outside the URL's unreserved characters as %XX, so that no word can add a
// parameter, a fragment or another path to the address.
std::string percentEncode(std::string_view bytes);

// The dictionary page for `word` in the language with code `language` ("de"): English
// (or none known) on lookupSite, any other on that language's Wiktionary.
std::string lookupAddress(std::string_view word, std::string_view language = "en");

}  // namespace checker_dialog
