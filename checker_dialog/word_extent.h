// Where a word Aspell reported begins and ends in the text. Aspell reads the text in its
// dictionary's character set, and a letter that set cannot hold (ż, ł, ć with the English
// one) ends a word for it: it reports "Zażó" out of "Zażółć". The stop is then the whole
// word, so that a replacement never cuts one.
#pragma once

#include <string_view>

namespace checker_dialog {

struct WordExtent {
    unsigned offset = 0;
    unsigned length = 0;
};

// `reported` widened over the letters that touch it on either side in `text` (UTF-8):
// ASCII letters and the letters of the Latin, Greek and Cyrillic blocks, with combining
// marks; punctuation, digits, spaces and other bytes end it.
WordExtent wholeWordAround(std::string_view text, WordExtent reported);

}  // namespace checker_dialog
